// The search box and the search shelf in a shown main window: engines read from the install
// folder and bopt.ini, Enter in the box, the shelf's clicks, search-all, the engine selector,
// the history's clear item, the page menu's web search and the box's width. The engines point
// at the loopback server.
#include "support/browserpagefixture.h"

#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/urlhelpers.h"
#include "mainwindow/browsercontrols.h"
#include "mainwindow/mastertimer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QUrl>

namespace {

class SearchWindowTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        sInstallSrchDir = tree->installDir() + QStringLiteral("/kvdat/srch/");
        sUserSrchDir = sUserKvdatDir + QStringLiteral("srch/");
        QDir().mkpath(sInstallSrchDir);
        QDir().mkpath(sUserSrchDir);
        for (int n = 1; n <= 8; ++n)
            writeEngine(QStringLiteral("E%1").arg(n), n);
        writeEngine(QStringLiteral("Extra"), 9);
        for (int n = 1; n <= 9; ++n)
            server.page(QByteArray("/e") + QByteArray::number(n),
                        "<html><head><title>Found</title></head><body>found</body></html>");
        server.page("/start", "<html><head><title>Start</title></head><body>start</body></html>");
    }

    // An engine of the install folder: its icon and a definition sending "/e<n>?q=" with an
    // "X-Engine: <n>" header.
    void writeEngine(const QString &name, int n)
    {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(QColor::fromHsv(n * 36, 200, 200));
        QImageWriter writer(sInstallSrchDir + name + QStringLiteral(".srch"), "ico");
        ASSERT_TRUE(writer.write(icon)) << qPrintable(writer.errorString());
        QFile sch(sInstallSrchDir + name + QStringLiteral(".sch"));
        ASSERT_TRUE(sch.open(QIODevice::WriteOnly));
        sch.write(url(QStringLiteral("/e%1?q=").arg(n)).toUtf8() +
                  "\r\n\r\nPL\r\n  X-Engine: " + QByteArray::number(n) + "  \r\n");
    }

    void writeShelf()
    {
        ChangeIniFileLocked(sUserKvdatDir + QStringLiteral("bopt.ini"), [](TMemIniFile &ini) {
            ini.WriteString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("kept"));
            for (int n = 1; n <= 8; ++n)
                ini.WriteString(QStringLiteral("SRCH%1").arg(n), QStringLiteral("Name"), QStringLiteral("E%1").arg(n));
            return true;
        });
    }

    // The requests the engines received: engine number, the decoded term, its header.
    struct Hit
    {
        int engine;
        QString term;
        QByteArray rawQuery;
        QByteArray header;
    };
    QList<Hit> hits() const
    {
        QList<Hit> found;
        for (const TestHttpServer::Request &r : server.requests()) {
            if (!r.path.startsWith("/e"))
                continue;
            const QByteArray raw = r.target.mid(r.target.indexOf('?') + 1);
            // The query as a form reads it: "+" is a blank, "%2B" a plus sign.
            QByteArray value = raw.startsWith("q=") ? raw.mid(2) : QByteArray();
            value.replace('+', ' ');
            found << Hit { r.path.mid(2).toInt(), QUrl::fromPercentEncoding(value), raw, r.header("X-Engine") };
        }
        return found;
    }
    bool hitCount(int count)
    {
        return waitFor([&] { return hits().size() >= count; }) && hits().size() == count;
    }

    TFavouritesModule &fav() { return *browser->Favourites; }
    QLineEdit *boxLine() { return browser->ControlPanel.comboUSearch->lineEdit(); }

    void click(QWidget *w, Qt::MouseButton button, QPoint at = QPoint(4, 4))
    {
        QTest::mousePress(w, button, Qt::NoModifier, at);
        QTest::mouseRelease(w, button, Qt::NoModifier, at);
    }

    int openTabs() const { return browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer]; }
};

TEST_F(SearchWindowTest, EnterInTheBoxSearchesWithSlotOneInANewTabAndKeepsTheText)
{
    writeShelf();
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/start"), QStringLiteral("  Start ")));
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(browser->ToolsFrame.imageWebSearch[n - 1]->toolTip(),
                  QStringLiteral("Search in new tab using E%1     Alt+%1  (right-click to customize)").arg(n));
    const int tabs = openTabs();

    // A click into the box makes it the web search's.
    QTest::mouseClick(boxLine(), Qt::LeftButton);
    EXPECT_EQ(browser->MasterTimer->state.iUSearchMode, 1);
    QTest::keyClicks(boxLine(), QStringLiteral("fish & chips #1 "));
    boxLine()->insert(QStringLiteral("ü=+")); // the test keyboard types ASCII only
    QTest::keyClick(boxLine(), Qt::Key_Return);
    ASSERT_TRUE(hitCount(1));
    const Hit hit = hits().first();
    EXPECT_EQ(hit.engine, 1);
    // The term arrives as typed: "&", "#", "=", "+" and the umlaut are not split off or changed.
    EXPECT_EQ(hit.term, QStringLiteral("fish & chips #1 ü=+")) << hit.rawQuery.constData();
    EXPECT_EQ(hit.header, QByteArray("1"));
    EXPECT_TRUE(waitFor([&] { return openTabs() == tabs + 1; }));
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/start"))); // the page the user was on stays

    // The history: newest first, case-insensitive; the drop-down starts with the clear item.
    QFile history(sUserKvdatDir + QStringLiteral("searchcrit.dt"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_EQ(history.readAll(), QStringLiteral("fish & chips #1 ü=+\r\n").toUtf8());
    history.close();
    EXPECT_EQ(browser->ControlPanel.comboUSearch->itemText(0), QStringLiteral("--Clear search history--"));
    EXPECT_EQ(browser->ControlPanel.comboUSearch->itemText(1), QStringLiteral("fish & chips #1 ü=+"));

    // Clearing: No keeps the file and empties the box; Yes deletes it.
    ModalAnswer no;
    no.result = kResultNo;
    ModalSeam::pushAnswer(no);
    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("--Clear search history--"));
    fav().LoadOrReinitTheSearchComboAsNeeded();
    EXPECT_TRUE(QFile::exists(history.fileName()));
    EXPECT_TRUE(browser->ControlPanel.comboUSearch->currentText().isEmpty());
    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("--Clear search history--"));
    fav().LoadOrReinitTheSearchComboAsNeeded();
    EXPECT_FALSE(QFile::exists(history.fileName()));
    EXPECT_EQ(browser->ControlPanel.comboUSearch->count(), 1);

    // Alt+2 in the box searches with engine 2; the digit is not typed into the box.
    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("pears"));
    boxLine()->setFocus();
    QTest::keyClick(boxLine(), Qt::Key_2, Qt::AltModifier);
    ASSERT_TRUE(hitCount(2));
    EXPECT_EQ(hits().last().engine, 2);
    EXPECT_EQ(hits().last().term, QStringLiteral("pears"));
    EXPECT_EQ(browser->ControlPanel.comboUSearch->currentText(), QStringLiteral("pears"));
}

TEST_F(SearchWindowTest, TheBoxStartsInWebSearchModeSoEnterSearchesWithoutAClickFirst)
{
    writeShelf();
    openWindow();
    EXPECT_NE(browser->MasterTimer->state.iUSearchMode, 2);
    EXPECT_EQ(browser->ControlPanel.comboUSearch->toolTip(),
              QStringLiteral("Enter text to search the web or find in current page  (right-click for options)"));
    // Reached with the keyboard, not clicked: Enter still searches the web.
    boxLine()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(boxLine(), QStringLiteral("cats"));
    QTest::keyClick(boxLine(), Qt::Key_Return);
    ASSERT_TRUE(hitCount(1));
    EXPECT_EQ(hits().first().engine, 1);
    EXPECT_EQ(hits().first().term, QStringLiteral("cats"));
}

TEST_F(SearchWindowTest, ShelfClickSearchesWithItsEngineOnlyWhenReleasedOnItWithinASecond)
{
    writeShelf();
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/start"), QStringLiteral("  Start ")));
    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("one two"));
    TImage *third = browser->ToolsFrame.imageWebSearch[2];

    // Released too far away, then held for longer than a second: nothing.
    QTest::mousePress(third, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseRelease(third, Qt::LeftButton, Qt::NoModifier, QPoint(third->width() + 3, 4));
    QTest::mousePress(third, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    tick(101);
    QTest::mouseRelease(third, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    tick(5);
    EXPECT_TRUE(hits().isEmpty());

    // A quick click just beside the picture counts.
    QTest::mousePress(third, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseRelease(third, Qt::LeftButton, Qt::NoModifier, QPoint(third->width() + 1, 4));
    ASSERT_TRUE(hitCount(1));
    EXPECT_EQ(hits().first().engine, 3);
    EXPECT_EQ(hits().first().rawQuery, QByteArray("q=one+two"));
    EXPECT_EQ(fav().iSearchShelfSlotInUse, 3);
    EXPECT_EQ(browser->MasterTimer->state.iUSearchMode, 1);
}

TEST_F(SearchWindowTest, SearchAllSendsEveryEngineAndOnlyTheFirstTakesTheBlankTab)
{
    writeShelf();
    openWindow();
    ASSERT_TRUE(IsBlankAddress(tp->Tab().sURL));
    const int tabs = openTabs();
    // With nothing (or only blanks) in the box there is nothing to search.
    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("   "));
    click(browser->ToolsFrame.imageSearchAll, Qt::LeftButton, QPoint(2, 2));
    tick(5);
    EXPECT_TRUE(hits().isEmpty());
    EXPECT_EQ(openTabs(), tabs);
    EXPECT_TRUE(IsBlankAddress(tp->Tab().sURL));

    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("all"));
    click(browser->ToolsFrame.imageSearchAll, Qt::LeftButton, QPoint(2, 2));
    ASSERT_TRUE(hitCount(8));
    QList<int> engines;
    for (const Hit &h : hits()) {
        engines << h.engine;
        EXPECT_EQ(h.term, QStringLiteral("all"));
        EXPECT_EQ(h.header, QByteArray::number(h.engine));
    }
    std::sort(engines.begin(), engines.end());
    EXPECT_EQ(engines, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(openTabs(), tabs + 7);
    EXPECT_TRUE(waitFor([&] { return wb->LocationURL() == url(QStringLiteral("/e1?q=all")); }));
    EXPECT_FALSE(fav().bSearchAllRunning);
}

TEST_F(SearchWindowTest, SelectorOffersTheInstalledEnginesAndStoresOnlyTheChosenSlot)
{
    openWindow(); // no bopt.ini: the default engines, which this install folder lacks
    EXPECT_EQ(browser->ToolsFrame.imageWebSearch[1]->toolTip(),
              QStringLiteral("Search in new tab using ") + TFavouritesModule::DefaultEngineName(2) +
                  QStringLiteral("     Alt+2  (right-click to customize)"));
    // The user's own engine is not offered while the install folder has engines.
    QFile::copy(sInstallSrchDir + QStringLiteral("E1.srch"), sUserSrchDir + QStringLiteral("Mine.srch"));
    TImage *second = browser->ToolsFrame.imageWebSearch[1];
    click(second, Qt::RightButton);
    QWidget *panel = browser->FloatingPanels->pnlSearchSelect;
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->isVisible());
    QListWidget *list = browser->FeaturePages.GFXSearchSelect;
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->item(i)->text();
    offered.sort();
    EXPECT_EQ(offered, (QStringList { "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "Extra" }));
    // A second right click closes it, a third opens it again.
    click(second, Qt::RightButton);
    EXPECT_FALSE(panel->isVisible());
    click(second, Qt::RightButton);
    ASSERT_TRUE(panel->isVisible());

    const QList<QListWidgetItem *> extra = list->findItems(QStringLiteral("Extra"), Qt::MatchExactly);
    ASSERT_EQ(extra.size(), 1);
    list->setCurrentItem(extra.first());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(second->toolTip(), QStringLiteral("Search in new tab using Extra     Alt+2  (right-click to customize)"));
    const TMemIniFile ini(sUserKvdatDir + QStringLiteral("bopt.ini"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SRCH2"), QStringLiteral("Name"), QString()), QStringLiteral("Extra"));
    for (int n : { 1, 3, 4, 5, 6, 7, 8 })
        EXPECT_FALSE(ini.SectionExists(QStringLiteral("SRCH%1").arg(n))) << n;

    // The slot now searches with the chosen engine.
    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("x"));
    click(second, Qt::LeftButton);
    ASSERT_TRUE(hitCount(1));
    EXPECT_EQ(hits().first().engine, 9);
}

TEST_F(SearchWindowTest, PageMenuSearchWithNothingSelectedLeavesTabsAndClipboardAlone)
{
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/start"), QStringLiteral("  Start ")));
    QApplication::clipboard()->setText(QStringLiteral("the user's own copy"));
    const int tabs = openTabs();
    fav().Websearchinnewtab1Click(nullptr);
    tick(5);
    EXPECT_EQ(openTabs(), tabs);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/start")));
    EXPECT_TRUE(fav().PendingLookups[SearchEngines::TLookup::Web].isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's own copy"));
}

TEST_F(SearchWindowTest, BoxWidthComesFromItsMenuAndIsStoredOnlyWhenItChanges)
{
    openWindow({ QStringLiteral("SrBoSzeWdt=123") });
    ASSERT_TRUE(fav().popupSearchOpts);
    auto item = [&](const char *name) { return fav().popupSearchOpts->findChild<QAction *>(QLatin1String(name)); };
    ASSERT_TRUE(item("MediumSearchBox1"));
    item("MediumSearchBox1")->trigger();
    EXPECT_EQ(prf(QStringLiteral("SrBoSzeWdt")), QStringLiteral("221"));
    EXPECT_EQ(fav().SearchBoxWidth(), 221);
    if (browser->Layout->iControlPanelMode == 3) {
        EXPECT_EQ(browser->ControlPanel.comboUSearch->width(), 221 + 191);
    }
    // The same width again writes nothing.
    ChangeIniFileLocked(prefsPath(), [](TMemIniFile &ini) {
        ini.DeleteKey(QStringLiteral("prf"), QStringLiteral("SrBoSzeWdt"));
        return true;
    });
    item("MediumSearchBox1")->trigger();
    EXPECT_EQ(prf(QStringLiteral("SrBoSzeWdt")), QStringLiteral("(missing)"));
    item("LargeSearchBox1")->trigger();
    EXPECT_EQ(prf(QStringLiteral("SrBoSzeWdt")), QStringLiteral("343"));
}

} // namespace
