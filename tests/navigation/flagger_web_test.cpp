// Veda Vuzo in a real main window and engine: a served page and its frame of another site are
// scanned for the flag words, the panel lists them in their colours, and its controls reach the
// search box's find commands; the lists are applied from the preference page and the panel.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/standin.h"
#include "mainwindow/browsercontrols.h"
#include "navigation/navigationmodule.h"
#include "platform/atomicfile.h"
#include "support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

const QByteArray kFlagWords = "[[R]]+art\r\n\r\n[[B]]red car\r\n[[G]]harbour\r\n[[G]]absent\r\n";

} // namespace

class FlaggerWebTest : public BrowserPageTest
{
protected:
    // A page with a frame of another site; each holds flag words, the red phrase both.
    void openFramedPage(bool vedaVuzoOn)
    {
        WriteTestFile(sUserKvdatDir + QStringLiteral("flagwords.dat"), kFlagWords);
        openWindow({ vedaVuzoOn ? QStringLiteral("AlrWhFlgWFd=1") : QStringLiteral("AlrWhFlgWFd=0") });
        server.page("/inner", "<html><body><p>The old harbour. A red car again.</p></body></html>");
        server.page("/outer",
                    "<html><head><title>Outer</title></head><body><p>Modern art at the party. A Red "
                    "Car.</p><iframe src=\"" +
                        server.otherOriginUrl(QStringLiteral("/inner")).toEncoded() + "\"></iframe></body></html>");
        ASSERT_TRUE(load(QStringLiteral("/outer"), QStringLiteral("  Outer ")));
        // The frame's document is there once the page reads its text.
        ASSERT_TRUE(waitFor(
            [&] {
                bool framed = false;
                bool answered = false;
                TSnapshotOptions options;
                options.parts = TSnapshotOptions::Text;
                wb->RequestSnapshot(options, [&](const TDocSnapshot &s) {
                    answered = true;
                    for (const TDocInfo &doc : s.docs)
                        framed = framed || (doc.crossOrigin && doc.bodyText.contains(QLatin1String("harbour")));
                });
                waitFor([&] { return answered; }, 5000);
                return framed;
            },
            20000));
    }

    TNavigationModule &nav() { return *browser->Navigation; }
    TFlaggerControls &c() { return browser->Navigation->Flagger; }
    QWidget *panel() { return browser->Widgets.pnlFlagger; }

    QStringList rows(int column)
    {
        QStringList out;
        for (int i = 0; i < c().listviewFlagged->topLevelItemCount(); ++i)
            out << c().listviewFlagged->topLevelItem(i)->text(column);
        return out;
    }

    void pressRow(int row, Qt::MouseButton button, bool doubleClick = false)
    {
        QTreeWidget *list = c().listviewFlagged;
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        // A double click is a click followed by the second press.
        QTest::mouseClick(list->viewport(), button, {}, at);
        if (doubleClick)
            QTest::mouseDClick(list->viewport(), button, {}, at);
        QTest::qWait(20);
    }

    // The search box got the term for a find command: the box holds it, or (while find is still
    // a stand-in) the command's stand-in spoke.
    bool findReached(const QString &term, const char *command)
    {
        const QString box = browser->ControlPanel.comboUSearch->currentText();
        return box == term ||
            (StandIn::Announced().contains(QStringLiteral("navigation: PutTextIntoUSearchInFindMode")) &&
             StandIn::Announced().contains(QStringLiteral("navigation: ") + QLatin1String(command)));
    }
};

TEST_F(FlaggerWebTest, APageAndItsFrameOfAnotherSiteAreScannedAndListedInTheirColours)
{
    openFramedPage(true);
    // The panel's controls are made when it first has something to show.
    EXPECT_FALSE(c().listviewFlagged);
    EXPECT_FALSE(c().btnFlagRed);
    // The page parse runs the flagger without a sender: Veda Vuzo is on and words were found.
    nav().RunWordFlaggerOnTabAndFillFlaggedList(nullptr, tp, wb, false);
    ASSERT_TRUE(waitFor([&] { return panel()->isVisible(); }, 10000));
    ASSERT_TRUE(c().listviewFlagged);
    EXPECT_TRUE(c().listviewFlagged->isVisible());
    EXPECT_TRUE(c().memoSessionOnly->isVisible());
    // They get the window's pictures, as the controls it builds do.
    EXPECT_FALSE(c().btnFlagRed->Picture().isNull());
    EXPECT_TRUE(c().imageCloseFlagPanel->hasPicture());

    // "+art" is a whole word in "Modern art" only; the phrase found in both documents is listed
    // once, quoted; the green word comes from the other site's frame.
    EXPECT_EQ(tp->Tab().slistRed, QStringList { "art" });
    EXPECT_EQ(tp->Tab().slistBlu, QStringList { "\"red car\"" });
    EXPECT_EQ(tp->Tab().slistGre, QStringList { "harbour" });
    EXPECT_EQ(rows(0), (QStringList { "art", "\"red car\"", "harbour" }));
    EXPECT_EQ(rows(1), (QStringList { "R", "B", "G" }));
    QTreeWidget *list = c().listviewFlagged;
    EXPECT_EQ(list->topLevelItem(0)->foreground(0).color(), QColor(205, 4, 7));
    EXPECT_EQ(list->topLevelItem(1)->foreground(0).color(), QColor(20, 89, 190));
    EXPECT_EQ(list->topLevelItem(2)->foreground(0).color(), QColor(0, 117, 0));
    for (TImgBtn *b : { c().btnFlagRed, c().btnFlagBlue, c().btnFlagGreen, c().btnHighlightAll })
        EXPECT_TRUE(b->isVisible()) << qPrintable(b->objectName());
    EXPECT_FALSE(c().btnFindFlagged->isEnabled());
    EXPECT_FALSE(c().btnHighlightFlagged->isEnabled());
    // The preference page's memos show the file's lists.
    EXPECT_EQ(c().memoRed->toPlainText(), QStringLiteral("+art"));
    EXPECT_EQ(c().memoGreen->toPlainText(), QStringLiteral("harbour\nabsent"));
}

TEST_F(FlaggerWebTest, WithVedaVuzoOffOnlyTheMenuEntryAndTheButtonScan)
{
    openFramedPage(false);
    nav().RunWordFlaggerOnTabAndFillFlaggedList(nullptr, tp, wb, false);
    QTest::qWait(500);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(tp->Tab().slistRed.isEmpty());

    // The tools menu's " Veda Vuzo" scans the active tab and shows the panel.
    auto *entry = browser->findChild<QAction *>(QStringLiteral("ShowFlaggedWordspanel1"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral(" Veda Vuzo"));
    // A page that does not answer the scan in time (seen once on a loaded 2-core machine) leaves
    // the list empty; the entry is then chosen again, as a person would.
    bool filled = false;
    for (int attempt = 0; attempt < 3 && !filled; ++attempt) {
        entry->trigger();
        filled = waitFor([&] { return panel()->isVisible() && rows(0).size() == 3; }, 15000);
    }
    ASSERT_TRUE(filled) << "panel shown: " << panel()->isVisible()
                        << ", rows: " << rows(0).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(c().memoSessionOnly->hasFocus() || !browser->isActiveWindow());

    // The button hides the shown panel and scans again when it is hidden.
    QTest::mouseClick(browser->ControlPanel.btnWordFlagger, Qt::LeftButton);
    EXPECT_FALSE(panel()->isVisible());
    c().listviewFlagged->clear();
    QTest::mouseClick(browser->ControlPanel.btnWordFlagger, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return panel()->isVisible() && rows(0).size() == 3; }, 10000));

    // The switch's captions follow the preference box.
    EXPECT_EQ(c().miTurnWordFlaggerOnOff->text(), QStringLiteral("Turn on Veda Vuzo"));
    EXPECT_EQ(ControlHint(browser->ControlPanel.btnWordFlagger), browser->State.sVedaVuzoOffHint);
    c().miTurnWordFlaggerOnOff->trigger();
    EXPECT_TRUE(browser->PrefPages.cbxAlertWhenFlaggedWordsFound->isChecked());
    EXPECT_EQ(c().miTurnWordFlaggerOnOff->text(), QStringLiteral("Turn off Veda Vuzo"));
    EXPECT_EQ(ControlHint(browser->ControlPanel.btnWordFlagger), browser->State.sVedaVuzoOnHint);
}

TEST_F(FlaggerWebTest, ThePanelsControlsReachTheFindCommandsAndClose)
{
    openFramedPage(true);
    nav().RunWordFlaggerOnTabAndFillFlaggedList(nullptr, tp, wb, true);
    ASSERT_TRUE(waitFor([&] { return panel()->isVisible() && rows(0).size() == 3; }, 10000));
    QTreeWidget *list = c().listviewFlagged;

    // One row selected: both buttons; two rows: neither.
    pressRow(0, Qt::LeftButton);
    EXPECT_TRUE(c().btnFindFlagged->isEnabled());
    EXPECT_TRUE(c().btnHighlightFlagged->isEnabled());
    list->topLevelItem(1)->setSelected(true);
    EXPECT_FALSE(c().btnFindFlagged->isEnabled());
    EXPECT_FALSE(c().btnHighlightFlagged->isEnabled());
    list->clearSelection();

    // A right press selects the row and finds its term.
    pressRow(1, Qt::RightButton);
    EXPECT_EQ(list->selectedItems().size(), 1);
    EXPECT_TRUE(findReached(QStringLiteral("\"red car\""), "btnFindTextClick"));
    // A double click finds and highlights it.
    pressRow(2, Qt::LeftButton, true);
    EXPECT_TRUE(findReached(QStringLiteral("harbour"), "btnFindAndHighlightTextClick"));
    QTest::mouseClick(c().btnHighlightAll, Qt::LeftButton);
    EXPECT_TRUE(findReached(QStringLiteral("art harbour \"red car\""), "btnFindAndHighlightTextClick"));

    // The close picture: a release away from it leaves the panel open, one on it closes it.
    TImage *close = c().imageCloseFlagPanel;
    QTest::mousePress(close, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(close->y(), 13);
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(close->y(), 12);
    EXPECT_TRUE(panel()->isVisible());
    QTest::mousePress(close, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(FlaggerWebTest, ApplyingTheListsWritesTheFileButNeverTheSessionWords)
{
    openFramedPage(true);
    nav().RunWordFlaggerOnTabAndFillFlaggedList(nullptr, tp, wb, true);
    ASSERT_TRUE(waitFor([&] { return panel()->isVisible() && rows(0).size() == 3; }, 10000));

    // The session-only word "old" (in the frame) is applied from the panel: it closes, scans
    // again and lists the word with the red ones; the word entries put it first.
    c().memoSessionOnly->setPlainText(QStringLiteral("old\n"));
    ASSERT_TRUE(c().btnApplyFlagged2->isEnabled());
    QTest::mouseClick(c().btnApplyFlagged2, Qt::LeftButton);
    EXPECT_FALSE(c().btnApplyFlagged2->isEnabled());
    ASSERT_TRUE(waitFor([&] { return panel()->isVisible() && tp->Tab().slistRed.size() == 2; }, 10000));
    EXPECT_EQ(tp->Tab().slistRed, (QStringList { "art", "old" })); // the page's own text, then its frame's
    EXPECT_EQ(nav().slistFlagWords.first(), QStringLiteral("[[R]]old"));
    // The file is written anew from the memos, without the session word (and without the blank
    // line no memo holds).
    EXPECT_EQ(readWholeFile(sUserKvdatDir + QStringLiteral("flagwords.dat")),
              QByteArray("[[R]]+art\r\n[[B]]red car\r\n[[G]]harbour\r\n[[G]]absent\r\n"));

    // The preference page's lists: a change enables its Apply, which saves the memos.
    c().memoBlue->setPlainText(QStringLiteral("boat\n\nparty"));
    ASSERT_TRUE(c().btnApplyFlagLists->isEnabled());
    QTest::mouseClick(c().btnApplyFlagLists, Qt::LeftButton);
    EXPECT_FALSE(c().btnApplyFlagLists->isEnabled());
    EXPECT_EQ(readWholeFile(sUserKvdatDir + QStringLiteral("flagwords.dat")),
              QByteArray("[[R]]+art\r\n[[B]]boat\r\n\r\n[[B]]party\r\n[[G]]harbour\r\n[[G]]absent\r\n"));
    ASSERT_TRUE(waitFor([&] { return tp->Tab().slistBlu == QStringList { "party" }; }, 10000));
}
