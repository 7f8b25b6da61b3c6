// The shortcut keys in a real window over a served page: the keys reach the commands of their
// features, a row whose condition fails hands its key on to the later rows, Enter in a page
// counts as the user's click, and the keys of the tools area's pages.
#include "support/browserpagefixture.h"

#include "downloads/downloadsmodule.h"
#include "downloads/mediaurlsform.h"
#include "favourites/favouritesmodule.h"
#include "foundation/favib.h"

#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/standin.h"
#include "foundation/tabpanel.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"
#include "platform/modalseam.h"
#include "protection/protectionmodule.h"
#include "wordprocessor/biblioforms.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier kAlt = Qt::AltModifier;

} // namespace

class ShortcutsWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two" });
    }

    void open(const QStringList &prefs = {})
    {
        openWindow(prefs);
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
    }
    bool loadPage(const QString &path)
    {
        return browser->Navigation->Go(wb, url(path)) &&
            waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == url(path); });
    }
    int count() const { return browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer]; }
    QWidget *page() { return browser->TabSlots->Slot[browser->TabSlots->iActivePanelNum].EWB->focusProxy(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(page(), Qt::Key(k), mods); }
    static bool announced(const char *standIn) { return StandIn::Announced().contains(QLatin1String(standIn)); }
    QString notice() const
    {
        TNotifyPanel *panel = browser->MasterTimer->notify.pnlNotify;
        return panel && panel->isVisible() ? panel->Caption() : QString();
    }
    // Opens the tools area on `sheet`, 300 pixels high.
    void openTools(TTabSheet *sheet)
    {
        browser->Layout->ShowPowerToolsPage(sheet);
        browser->Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(300, false, nullptr, false);
    }
    static void fill(QTreeWidget *list, const QStringList &rows)
    {
        list->clear();
        for (const QString &text : rows)
            list->addTopLevelItem(new QTreeWidgetItem(QStringList { text }));
    }
};

TEST_F(ShortcutsWebTest, KeysReachTheCommandsOfTheirFeatures)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    // Ctrl+Alt+M looks for the page's media links: this page has none.
    page()->setFocus();
    key(Qt::Key_M, kCtrl | kAlt);
    EXPECT_TRUE(waitFor([&] {
        return browser->MasterTimer->notify.pnlNotify->Caption() == QLatin1String("No media URLs discovered.");
    }));
    EXPECT_FALSE(browser->Downloads->MediaURLsWindow());
    // The bibliography's window and its entry form.
    page()->setFocus();
    key(Qt::Key_S, kCtrl | kAlt);
    bool bibliography = false;
    for (const ModalRequest &r : ModalSeam::shown())
        bibliography = bibliography || r.title == QLatin1String("Corvalon - Bibliography");
    EXPECT_TRUE(bibliography);
    page()->setFocus();
    key(Qt::Key_B, kCtrl | kAlt);
    ASSERT_NE(browser->WordProcessor->frmAddBiblioItem, nullptr);
    EXPECT_TRUE(browser->WordProcessor->frmAddBiblioItem->isVisible());
    browser->WordProcessor->frmAddBiblioItem->close();
    // Ctrl+Alt+C runs the screen capture tool.
    page()->setFocus();
    key(Qt::Key_C, kCtrl | kAlt);
    EXPECT_TRUE(shownTitles().contains(QStringLiteral("Corval Screen Capture Tool")));
    // Ctrl+B makes a favourite button of the active tab's page.
    page()->setFocus();
    key(Qt::Key_B, kCtrl);
    EXPECT_TRUE(waitFor([&] { return !browser->Favourites->FavIB[1].isNull(); }));
    // The QuickGroup filing keys ask for a new group's name or for the group to file into
    // (cancelled here).
    const std::pair<std::pair<int, Qt::KeyboardModifiers>, const char *> filing[] = {
        { { Qt::Key_Q, kCtrl | kAlt }, "input" },
        { { Qt::Key_Q, kCtrl }, "quickGroupPicker" },
        { { Qt::Key_A, kCtrl | kAlt }, "quickGroupPicker" },
    };
    for (const auto &[k, kind] : filing) {
        const qsizetype before = ModalSeam::shown().size();
        page()->setFocus();
        key(k.first, k.second);
        ASSERT_GT(ModalSeam::shown().size(), before) << kind;
        EXPECT_EQ(ModalSeam::shown().at(before).kind, QLatin1String(kind));
    }
    // The page's open, print and save keys ask through their dialogs (all cancelled here).
    const std::pair<int, const char *> dialogs[] = { { Qt::Key_O, "openFile" },
                                                     { Qt::Key_P, "Corvalon - Confirm" },
                                                     { Qt::Key_S, "saveFile" } };
    for (const auto &[k, shown] : dialogs) {
        const qsizetype before = ModalSeam::shown().size();
        page()->setFocus();
        key(k, kCtrl);
        ASSERT_EQ(ModalSeam::shown().size(), before + 1) << shown;
        const ModalRequest &r = ModalSeam::shown().last();
        EXPECT_EQ(r.kind == QLatin1String("message") ? r.title : r.kind, QLatin1String(shown));
    }
    // The popup blocker's keys: Ctrl+Alt+1 arms "allow 1 set of popups", Ctrl+Alt+P switches
    // between allowing and blocking all popups.
    page()->setFocus();
    key(Qt::Key_1, kCtrl | kAlt);
    EXPECT_EQ(browser->StatusBar.btnNext1->Tag(), 1);
    EXPECT_TRUE(browser->MasterTimer->state.bAllow1PopupNextClick);
    page()->setFocus();
    key(Qt::Key_P, kCtrl | kAlt);
    EXPECT_EQ(browser->Protection->IntPopZapLevel(), 1);
    EXPECT_FALSE(browser->MasterTimer->state.bAllow1PopupNextClick);
    // The one-time ad commands act on the active tab: Ctrl+Alt+F5 shows its ads this once,
    // Alt+F6 removes only its plug-in objects (the page keeps showing its ads), Alt+F5 removes
    // its ads.
    TTabPanel *tab = browser->Slots.pGlobalActiveTP;
    ASSERT_TRUE(tab);
    struct AdCase
    {
        int key;
        Qt::KeyboardModifiers mods;
        bool adsShownOneTime;
    };
    for (const AdCase &c : { AdCase { Qt::Key_F5, kCtrl | kAlt, true }, AdCase { Qt::Key_F6, kAlt, true },
                             AdCase { Qt::Key_F5, kAlt, false } }) {
        page()->setFocus();
        key(c.key, c.mods);
        EXPECT_EQ(tab->Tab().bAdPassOff, c.adsShownOneTime) << c.key;
    }
    // Alt+3 (the search box's text with the third engine, tested with engines in the search
    // tests) armed the third engine's click countdown and put the search box in web-search mode.
    page()->setFocus();
    key(Qt::Key_3, kAlt);
    EXPECT_GT(browser->MasterTimer->Ticks(&TCountdowns::iSearchClickTicks, 3), 0);
    EXPECT_EQ(browser->MasterTimer->state.iUSearchMode, 1);
}

TEST_F(ShortcutsWebTest, AltLettersAreCommandsThatTextFieldsDoNotType)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    QLineEdit *address = browser->ControlPanel.editAddress;
    QLineEdit *search = browser->ControlPanel.comboUSearch->lineEdit();
    address->setText(QStringLiteral("http://example.org/"));
    search->setText(QStringLiteral("words"));
    struct Case
    {
        QWidget *field;
        int key;
        Qt::KeyboardModifiers mods;
        const char *command; // a stand-in the key reaches, or nullptr
    };
    const Case cases[] = {
        { address, Qt::Key_W, kAlt, nullptr }, // a shortcut of the window: the word processor
        { address, Qt::Key_Z, kAlt, nullptr }, // no shortcut: still no letter
        { browser->ControlPanel.comboUSearch, Qt::Key_Q, kAlt | Qt::ShiftModifier, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        c.field->setFocus();
        QTest::keyClick(c.field, Qt::Key(c.key), c.mods);
        if (c.command) {
            EXPECT_TRUE(announced(c.command));
        }
        if (c.key == Qt::Key_W) {
            EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->Panels.tsCorvalWP);
        }
        EXPECT_EQ(address->text(), QStringLiteral("http://example.org/"));
        EXPECT_EQ(search->text(), QStringLiteral("words"));
    }
    // Plain letters still type.
    address->setFocus();
    address->setCursorPosition(address->text().size());
    QTest::keyClick(address, Qt::Key_X);
    EXPECT_EQ(address->text(), QStringLiteral("http://example.org/x"));
}

TEST_F(ShortcutsWebTest, SearchBoxKeysFindTheNextMatchOfItsText)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    ASSERT_TRUE(browser->ControlPanel.comboUSearch->isVisible());
    // F3 with the prompt as the text finds nothing; with a word it finds the next match.
    const auto searched = [&] { return browser->Navigation->dtLastFindMs != 0; };
    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("(enter text to find)"));
    key(Qt::Key_F3);
    EXPECT_FALSE(searched());
    key(Qt::Key_F3, kShift); // one modifier: not F3's
    browser->ControlPanel.comboUSearch->setEditText(QStringLiteral("one"));
    key(Qt::Key_F3, kShift);
    EXPECT_FALSE(searched());
    key(Qt::Key_F3);
    EXPECT_TRUE(searched());
    EXPECT_TRUE(waitFor([&] { return notice() == QLatin1String("Text found, F3 for next"); })) << qPrintable(notice());
}

TEST_F(ShortcutsWebTest, ARowWhoseConditionFailsHandsTheKeyOnAndASwitchedOffCtrlClassLeavesCtrlB)
{
    open({ QStringLiteral("NnStCtrKSx2=0") });
    ASSERT_TRUE(loadPage("/one"));
    ASSERT_NE(openTab(QStringLiteral("/two")), 0);
    ASSERT_EQ(count(), 2);
    // Ctrl+Shift+F12 is Ctrl+F12's: in the full control panel it steps the screen mode (the
    // Ctrl class is off: its notice shows instead)...
    for (int i = 0; i < 3 && browser->Layout->iControlPanelMode != 3; ++i)
        browser->Layout->btnCleanScreenToggleUpClick(nullptr);
    ASSERT_EQ(browser->Layout->iControlPanelMode, 3);
    key(Qt::Key_F12, kCtrl | kShift);
    EXPECT_EQ(notice(), QStringLiteral("(User disabled non-standard Ctrl-key shortcuts)"));
    EXPECT_EQ(browser->Layout->iControlPanelMode, 3);
    EXPECT_EQ(count(), 2);
    browser->PrefPages.cbNonStandardCtrlKeyShortsDisabled->setChecked(false);
    key(Qt::Key_F12, kCtrl | kShift);
    EXPECT_NE(browser->Layout->iControlPanelMode, 3);
    EXPECT_EQ(count(), 2);
    // ... in any other mode it goes on to F12 (two modifiers), which closes the tab.
    key(Qt::Key_F12, kCtrl | kShift);
    EXPECT_TRUE(waitFor([&] { return count() == 1; }));

    // Ctrl+B with the Ctrl class off shows the notice and makes no favourite button.
    browser->PrefPages.cbNonStandardCtrlKeyShortsDisabled->setChecked(true);
    key(Qt::Key_B, kCtrl);
    EXPECT_EQ(notice(), QStringLiteral("(User disabled non-standard Ctrl-key shortcuts)"));
    EXPECT_TRUE(browser->Favourites->FavIB[2].isNull());
}

TEST_F(ShortcutsWebTest, EnterInThePageCountsAsTheUsersClick)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    TMasterTimerState &state = browser->MasterTimer->state;
    state.bUserPressedEnter = false;
    state.bUserClickForNewTab = false;
    // Exactly one modifier: not a form's submission.
    key(Qt::Key_Return, kShift);
    EXPECT_FALSE(state.bUserPressedEnter);
    // Enter outside the page is not the page's.
    QTest::keyClick(browser->ControlPanel.lblZoomPercent, Qt::Key_Return);
    EXPECT_FALSE(state.bUserPressedEnter);
    key(Qt::Key_Return);
    EXPECT_TRUE(state.bUserPressedEnter);
    EXPECT_TRUE(state.bUserClickForNewTab);
    EXPECT_TRUE(state.bUserClicked);
    EXPECT_GT(browser->MasterTimer->Ticks(&TCountdowns::iUserClickTicksLeft), 0);
}

TEST_F(ShortcutsWebTest, TheToolPagesKeysMoveBetweenListsDeleteAndCapture)
{
    open();
    ASSERT_TRUE(loadPage("/one"));
    // Alt+C toggles click-to-capture only while the picture tool shows.
    const bool capture = browser->PrefPages.cbClick2CapturePic->isChecked();
    key(Qt::Key_C, kAlt);
    EXPECT_EQ(browser->PrefPages.cbClick2CapturePic->isChecked(), capture);

    openTools(browser->ToolsFrame.tsQuickGroups);
    ASSERT_GT(browser->Panels.pcPowerTools->height(), 170);
    QTreeWidget *groups = browser->FeaturePages.ListViewQuickGroups;
    QTreeWidget *items = browser->FeaturePages.ListViewItems;
    fill(groups, { QStringLiteral("News"), QStringLiteral("Work") });
    fill(items, { QStringLiteral("a page"), QStringLiteral("another") });
    // The page's lists show (laying them out is the groups module's).
    groups->show();
    items->show();
    items->setCurrentItem(items->topLevelItem(1));
    // Tab from the group list: the first page of the group; Shift+Tab back: the first group.
    groups->setFocus();
    QTest::keyClick(groups, Qt::Key_Tab);
    EXPECT_TRUE(items->hasFocus());
    EXPECT_EQ(items->currentItem(), items->topLevelItem(0));
    QTest::keyClick(items, Qt::Key_Backtab, kShift);
    EXPECT_TRUE(groups->hasFocus());
    EXPECT_EQ(groups->currentItem(), groups->topLevelItem(0));
    // Delete: the focused list's selection. (Selecting a group above refilled the page list.)
    fill(items, { QStringLiteral("a page"), QStringLiteral("another") });
    items->setFocus();
    items->setCurrentItem(items->topLevelItem(0));
    items->topLevelItem(0)->setSelected(true);
    QTest::keyClick(items, Qt::Key_Delete);
    // The rows stand for no group file: the page list shows the group as it is, empty.
    EXPECT_EQ(items->topLevelItemCount(), 0);
    groups->setFocus();
    groups->topLevelItem(0)->setSelected(true);
    QTest::keyClick(groups, Qt::Key_Delete, kShift); // exactly one modifier: not the key's
    EXPECT_EQ(groups->topLevelItemCount(), 2);

    openTools(browser->ToolsFrame.tsPictureStore);
    key(Qt::Key_C, kAlt);
    EXPECT_EQ(browser->PrefPages.cbClick2CapturePic->isChecked(), !capture);
}
