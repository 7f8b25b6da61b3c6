// The word processor's reduced tool bar in the main window: its two switches swap it with the
// two full bars and the document follows, its buttons do what their full-set twins do, a picture
// handed over by the screen capture tool at first use brings it up, the maximised workspace
// switches to it, and pressing a button that opens a dialog marks the coming activation change
// as the program's own.
#include "wpwindowfixture.h"

#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "mainwindow/windowlayout.h"
#include "pictures/picturesmodule.h"
#include "pictures/screencapture.h"
#include "wordprocessor/biblioforms.h"

#include <QAbstractButton>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <string>

#include <gtest/gtest.h>

class WPReducedSetWindowTest : public WPWindowTest
{
protected:
    void SetUp() override
    {
        WPWindowTest::SetUp();
        ModalSeam::setResponder([this](const ModalRequest &r) {
            shown << r;
            ModalAnswer a;
            if (r.kind == QLatin1String("color")) {
                a.result = 1;
                a.text = QStringLiteral("#ff0000");
            } else if (r.kind == QLatin1String("screenCapture")) {
                a.result = QDialog::Rejected;
                if (TfrmScreenCapMain *tool = browser->Pictures->frmScreenCapMain) {
                    tool->CaptureDesktopItem->click();
                    tool->btnInsertIntoCorvalWP->click();
                }
            } else {
                a.result = messageAnswer;
            }
            return a;
        });
    }
    QAbstractButton *button(const char *name) const
    {
        auto *b = browser->findChild<QAbstractButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // The top of the document area within the page.
    int documentTop() const { return wp->pnlDocBackBehind->mapTo(wp->pnlCorvalWPtsBack, QPoint()).y(); }
    // All the text selected, as the keyboard selects it: the tool bars show its format.
    void selectAll()
    {
        editor()->moveCursor(QTextCursor::Start);
        editor()->selectAll();
    }

    int messageAnswer = kResultNo;
};

TEST_F(WPReducedSetWindowTest, TheSwitchesSwapTheBarsAndTheDocumentTakesTheRoom)
{
    altW();
    ASSERT_TRUE(editor()->isVisible());
    ASSERT_TRUE(wp->ToolBarWPDoc1->isVisible());
    ASSERT_TRUE(wp->ToolBarWPDoc2->isVisible());
    EXPECT_FALSE(wp->pnlToolBarWPDocSimple->isVisible());
    EXPECT_EQ(wp->btnShowReducedSetWPButtons->toolTip(), QStringLiteral("Show Reduced WP Button Set"));
    EXPECT_EQ(wp->btnShowAllWPButtons->toolTip(), QStringLiteral("Show Full WP Button Set"));
    const int fullTop = documentTop();
    const int fullEditorHeight = editor()->height();
    const int fullBars = wp->ToolBarWPDoc1->height() + wp->ToolBarWPDoc2->height();
    const int rowGap = static_cast<QVBoxLayout *>(wp->pnlCorvalWPtsBack->layout())->spacing();

    QTest::mouseClick(wp->btnShowReducedSetWPButtons, Qt::LeftButton);
    ASSERT_TRUE(wp->pnlToolBarWPDocSimple->isVisible());
    EXPECT_FALSE(wp->ToolBarWPDoc1->isVisible());
    EXPECT_FALSE(wp->ToolBarWPDoc2->isVisible());
    // The document moves up by what the two full bars took beyond the reduced one.
    const int reducedBar = wp->pnlToolBarWPDocSimple->height();
    EXPECT_LT(reducedBar, fullBars);
    EXPECT_EQ(documentTop(), fullTop - (fullBars + rowGap - reducedBar));
    EXPECT_EQ(editor()->height(), fullEditorHeight + fullBars + rowGap - reducedBar);
    // Its font list is there with it, showing the caret's font, and every button shows whole.
    ASSERT_NE(wp->cmbFontSimple, nullptr);
    EXPECT_TRUE(wp->cmbFontSimple->isVisible());
    EXPECT_EQ(wp->cmbFontSizeSimple->currentText(), wp->cmbFontSize->currentText());
    int counted = 0;
    for (QAbstractButton *b : wp->ToolBarWPDocSimple->findChildren<QAbstractButton *>()) {
        ++counted;
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
        EXPECT_TRUE(wp->ToolBarWPDocSimple->rect().contains(b->geometry())) << b->objectName().toStdString();
    }
    EXPECT_GT(counted, 20);

    QTest::mouseClick(wp->btnShowAllWPButtons, Qt::LeftButton);
    EXPECT_FALSE(wp->pnlToolBarWPDocSimple->isVisible());
    EXPECT_TRUE(wp->ToolBarWPDoc1->isVisible());
    EXPECT_TRUE(wp->ToolBarWPDoc2->isVisible());
    EXPECT_EQ(documentTop(), fullTop);
    EXPECT_EQ(editor()->height(), fullEditorHeight);
}

TEST_F(WPReducedSetWindowTest, EachTwinDoesWhatItsFullSetButtonDoes)
{
    altW();
    const QString text = QStringLiteral("Alpha beta\ngamma delta");
    // The document after a press of `name`, starting from the same text, all of it selected.
    const auto after = [&](const char *name) {
        editor()->document()->setPlainText(text);
        editor()->document()->setModified(false);
        selectAll();
        QTest::mouseClick(button(name), Qt::LeftButton);
        return editor()->document()->toHtml().toStdString();
    };
    editor()->document()->setPlainText(text);
    const std::string untouched = editor()->document()->toHtml().toStdString();
    struct Case
    {
        const char *full;
        const char *twin;
    };
    const Case cases[] = {
        { "btnBoldWPDoc", "btnBoldWPDocSimple" },
        { "btnUnderlineWPDoc", "btnUnderlineWPDocSimple" },
        { "btnFontColorWPDoc", "btnFontColorWPDocSimple" },
        { "btnDoubleSpacingWPDoc", "btnDoubleSpacingWPDocSimple" },
        { "btnIndentIncreaseWPDoc", "btnIndentIncreaseWPDocSimple" },
        { "btnCutWPDoc", "btnCutWPDocSimple" },
        { "btnNewWPDoc", "btnNewWPDocSimple" },
    };
    for (const Case &c : cases) {
        const std::string byFull = after(c.full);
        QTest::mouseClick(wp->btnShowReducedSetWPButtons, Qt::LeftButton);
        ASSERT_TRUE(button(c.twin)->isVisible()) << c.twin;
        EXPECT_EQ(button(c.twin)->toolTip(), button(c.full)->toolTip()) << c.twin;
        const std::string byTwin = after(c.twin);
        EXPECT_NE(byTwin, untouched) << c.twin;
        EXPECT_EQ(byTwin, byFull) << c.twin;
        QTest::mouseClick(wp->btnShowAllWPButtons, Qt::LeftButton);
    }

    // A toggle shows the state at the caret on both bars.
    QTest::mouseClick(wp->btnShowReducedSetWPButtons, Qt::LeftButton);
    editor()->document()->setPlainText(text);
    selectAll();
    QTest::mouseClick(button("btnItalicWPDocSimple"), Qt::LeftButton);
    EXPECT_TRUE(editor()->textCursor().charFormat().fontItalic());
    EXPECT_TRUE(button("btnItalicWPDoc")->isChecked());
    EXPECT_TRUE(button("btnItalicWPDocSimple")->isChecked());
    QTest::mouseClick(button("btnItalicWPDocSimple"), Qt::LeftButton);
    EXPECT_FALSE(editor()->textCursor().charFormat().fontItalic());
    EXPECT_FALSE(button("btnItalicWPDoc")->isChecked());

    // The size list of the reduced bar sizes the selection; the other list follows.
    selectAll();
    wp->cmbFontSizeSimple->setEditText(QStringLiteral("20"));
    QTest::keyClick(wp->cmbFontSizeSimple->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(QTextCursor(editor()->document()->begin()).block().begin().fragment().charFormat().fontPointSize(), 20);
    EXPECT_EQ(wp->cmbFontSize->currentText(), QStringLiteral("20"));
    // The Open twin offers the recent documents as its full-set button does.
    EXPECT_EQ(static_cast<QToolButton *>(button("btnOpenWPDocSimple"))->menu(), wp->popupRecentDocs);
}

TEST_F(WPReducedSetWindowTest, APictureHandedOverAtFirstUseBringsUpTheReducedBar)
{
    ASSERT_FALSE(wp->bWPInitialized);
    messageAnswer = kResultYes; // go to the word processor
    QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return !requests("message").isEmpty(); }, 20000));
    ASSERT_TRUE(waitFor([&] { return editor()->isVisible(); }, 5000));
    EXPECT_TRUE(wp->bWPInitialized);
    EXPECT_TRUE(wp->pnlToolBarWPDocSimple->isVisible());
    EXPECT_FALSE(wp->ToolBarWPDoc1->isVisible());
    int pictures = 0;
    for (QTextBlock b = editor()->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            pictures += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    EXPECT_EQ(pictures, 1);

    // A later hand-over leaves the bars the user chose.
    QTest::mouseClick(wp->btnShowAllWPButtons, Qt::LeftButton);
    ASSERT_TRUE(browser->Pictures->HandOverPictureToWP(QImage(4, 4, QImage::Format_RGB32)));
    EXPECT_TRUE(wp->ToolBarWPDoc1->isVisible());
    EXPECT_FALSE(wp->pnlToolBarWPDocSimple->isVisible());
}

TEST_F(WPReducedSetWindowTest, TheMaximisedWorkspaceGivesTheDocumentTheReducedBarAndNoRuler)
{
    altW();
    QTest::mouseClick(wp->btnShowHideRuler, Qt::LeftButton);
    ASSERT_EQ(wp->btnShowHideRuler->text(), QStringLiteral(" Hide Ruler "));
    const auto f7 = [&] { QTest::keyClick(editor(), Qt::Key_F7); };
    f7();
    ASSERT_TRUE(browser->Layout->MaxWorkspaceOn());
    EXPECT_TRUE(wp->pnlToolBarWPDocSimple->isVisible());
    EXPECT_FALSE(wp->ToolBarWPDoc1->isVisible());
    EXPECT_EQ(wp->btnShowHideRuler->text(), QStringLiteral(" Show Ruler "));
    // Again, once the user chose the full set: only the bars switch.
    f7();
    ASSERT_FALSE(browser->Layout->MaxWorkspaceOn());
    QTest::mouseClick(wp->btnShowAllWPButtons, Qt::LeftButton);
    f7();
    EXPECT_TRUE(wp->pnlToolBarWPDocSimple->isVisible());
    EXPECT_EQ(wp->btnShowHideRuler->text(), QStringLiteral(" Show Ruler "));
}

TEST_F(WPReducedSetWindowTest, PressingADialogButtonMarksTheActivationChangeAsTheProgramsOwn)
{
    altW();
    // The button as it is pressed, and the mark afterwards; the release lands off the button,
    // so no dialog opens.
    const auto press = [&](QAbstractButton *b, Qt::MouseButton mouse) {
        bOwnWindowOpening = false;
        QTest::mousePress(b, mouse, {}, QPoint(3, 3));
        QTest::mouseRelease(b, mouse, {}, QPoint(-20, -20));
        return bOwnWindowOpening;
    };
    struct Case
    {
        const char *name;
        bool reduced; // on the reduced bar
        bool opensDialog;
    };
    const Case cases[] = {
        { "btnFontColorWPDoc", false, true },     { "btnFindTextWPDoc", false, true },
        { "btnInsertTableWPDoc", false, true },   { "btnParaColorWPDoc", false, true },
        { "btnInsertHyperlinkWPDoc", false, true }, { "btnNewWPDoc", false, true },
        { "btnBoldWPDoc", false, false },         { "btnUndoWPDoc", false, false },
        { "btnFindNextWPDocSimple", true, true }, { "btnFontColorWPDocSimple", true, true },
        { "btnNewWPDocSimple", true, true },      { "btnBoldWPDocSimple", true, false },
    };
    for (const Case &c : cases) {
        if (c.reduced != wp->pnlToolBarWPDocSimple->isVisible())
            QTest::mouseClick(c.reduced ? wp->btnShowReducedSetWPButtons : wp->btnShowAllWPButtons, Qt::LeftButton);
        QAbstractButton *b = button(c.name);
        ASSERT_TRUE(b->isVisible()) << c.name;
        EXPECT_FALSE(press(b, Qt::MiddleButton)) << c.name;
        EXPECT_EQ(press(b, Qt::LeftButton), c.opensDialog) << c.name;
        EXPECT_EQ(press(b, Qt::RightButton), c.opensDialog) << c.name;
    }
    EXPECT_TRUE(requests("color").isEmpty());
    EXPECT_TRUE(requests("input").isEmpty());

    // The bibliography window's Open and Save.
    bool loadMarks = false;
    bool purgeMarks = true;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("dialog") && wp->frmDBiblio) {
            loadMarks = press(wp->frmDBiblio->findChild<QPushButton *>(QStringLiteral("btnLoadBiblio")), Qt::LeftButton);
            purgeMarks =
                press(wp->frmDBiblio->findChild<QPushButton *>(QStringLiteral("btnClearEntries")), Qt::LeftButton);
        }
        return a;
    });
    wp->btnViewBiblioClick(nullptr);
    EXPECT_TRUE(loadMarks);
    EXPECT_FALSE(purgeMarks);
    bOwnWindowOpening = false;
}
