// The tab menu and cancel loading in a real main window, its pages from the loopback server:
// the menu's entries and their state, a close command chosen through the menu, inserting a tab
// before or after the active one, the strip colour and stopping the busy tabs of a layer.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/standin.h"
#include "foundation/tabpanel.h"
#include "mainwindow/browsercontrols.h"
#include "navigation/navigationmodule.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QTest>

#include <functional>

class TabMenusWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        for (const char *name : { "one", "two", "three", "four", "five" })
            server.page(QByteArray("/") + name,
                        "<html><head><title>" + QByteArray(name) + "</title></head><body>" + name + "</body></html>");
        openWindow();
        slots_ = browser->TabSlots.get();
    }

    // The index of a visible entry among the visible, non-separator entries of a menu, as the
    // scripted menu counts them.
    static int entryIndex(QMenu *menu, const QString &caption)
    {
        int i = 0;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            if (a->text() == caption)
                return i;
            ++i;
        }
        return -1;
    }

    static ModalAnswer choose(int index)
    {
        ModalAnswer a;
        a.index = index;
        return a;
    }

    TTabSlotsModule *slots_ = nullptr;
};

TEST_F(TabMenusWebTest, CloseAllButThisOneChosenThroughTheTabMenuKeepsOnlyTheActiveTab)
{
    ASSERT_TRUE(load("/one", "  one "));
    const int second = openTab("/two");
    const int third = openTab("/three");
    ASSERT_NE(second, 0);
    ASSERT_NE(third, 0);
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, second, false);
    ASSERT_EQ(browser->Slots.iLayerTabCount[1], 3);

    QMenu *menu = browser->Widgets.PopupTabPanel;
    ASSERT_TRUE(menu);
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions,
              (QStringList { " New Tab",
                             " Close this Tab",
                             "-",
                             " Insert New Tab Before",
                             " Insert New Tab After",
                             " Open a duplicate of this tab...",
                             "-",
                             " Change the active tab color...",
                             " Add this tab page's icon to the custom icon list",
                             "-",
                             " Add Tab Page to an Existing QuickGroup...     ",
                             " Start a New QuickGroup with Current Tab Page...     ",
                             " Add Tab Page to the Holding Tank QuickGroup     ",
                             " Add Tab Page to IE Favorites...",
                             "-",
                             " Close all tabs on this layer",
                             " Close all tabs on all layers",
                             " Close selected tabs (this layer)...",
                             "-",
                             " Close this menu" }));

    // The menu's own pop-up sets the entries first; the submenu is chosen, then its entry.
    slots_->PopupTabPanelPopup(menu);
    auto *closeSome = qobject_cast<QMenu *>(slots_->CloseAllTabsExcept1->parent());
    ASSERT_TRUE(closeSome);
    ModalSeam::pushAnswer(choose(entryIndex(menu, QStringLiteral(" Close selected tabs (this layer)..."))));
    ModalSeam::pushAnswer(choose(entryIndex(closeSome, QStringLiteral("Close ALL tabs except this one"))));
    // A right click on the tab's button opens the menu.
    QTest::mouseClick(browser->Slots.TP[second], Qt::RightButton, {}, QPoint(60, 8));

    ASSERT_TRUE(waitFor([&] { return browser->Slots.iLayerTabCount[1] == 1; }));
    EXPECT_TRUE(browser->Slots.TP[second]);
    EXPECT_FALSE(browser->Slots.TP[1]);
    EXPECT_FALSE(browser->Slots.TP[third]);
    EXPECT_EQ(position(second), 0);
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[second]);

    // With one tab left the close-several entries are disabled; with no checked tab the checked
    // and unchecked entries are hidden.
    slots_->PopupTabPanelPopup(menu);
    EXPECT_FALSE(slots_->CloseAllTabsExcept1->isEnabled());
    EXPECT_FALSE(slots_->CloseAllTabsAfter1->isEnabled());
    EXPECT_FALSE(slots_->CloseAllTabsBefore1->isEnabled());
    EXPECT_FALSE(slots_->PopupCloseAllCheckedTabs->isVisible());
    EXPECT_FALSE(slots_->PopupCloseAllUncheckedTabs->isVisible());
}

TEST_F(TabMenusWebTest, InsertBeforeAndAfterPlaceTheNewActiveTabNextToTheActiveOne)
{
    ASSERT_TRUE(load("/one", "  one "));
    int slot[6] = { 0, 1, 0, 0, 0, 0 };
    for (int i = 2; i <= 5; ++i)
        ASSERT_NE(slot[i] = openTab(QStringLiteral("/") + QStringList { "", "", "two", "three", "four", "five" }[i]),
                  0);
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, slot[3], false);

    slots_->Insertanewblanktab1Click(slots_->Insertanewblanktabbeforethistab1);
    TTabPanel *made = browser->Slots.pGlobalActiveTP;
    ASSERT_TRUE(made);
    ASSERT_NE(made, browser->Slots.TP[slot[3]].data());
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 6);
    EXPECT_EQ(made->Tab().iTabIndex, 2); // the 3rd place, 0-based 2
    EXPECT_EQ(position(slot[1]), 0);
    EXPECT_EQ(position(slot[2]), 1);
    EXPECT_EQ(position(slot[3]), 3);
    EXPECT_EQ(position(slot[4]), 4);
    EXPECT_EQ(position(slot[5]), 5);
    EXPECT_FALSE(browser->Navigation->bBlankTabInProgress);

    // After: right behind the active tab.
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, slot[4], false);
    slots_->Insertanewblanktab1Click(nullptr);
    TTabPanel *after = browser->Slots.pGlobalActiveTP;
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Tab().iTabIndex, position(slot[4]) + 1);
    EXPECT_EQ(position(slot[5]), after->Tab().iTabIndex + 1);
}

TEST_F(TabMenusWebTest, ActiveTabColourIsStoredOnOkAndLeftAloneOnCancel)
{
    ASSERT_TRUE(load("/one", "  one "));
    const int before = browser->Metrics.iActiveTabColor;
    ModalSeam::pushAnswer(ModalAnswer {}); // cancelled
    slots_->Changetheactivetabscolor1Click(nullptr);
    EXPECT_EQ(browser->Metrics.iActiveTabColor, before);
    EXPECT_EQ(slots_->slistColorDialogCustomColors, QStringList { QStringLiteral("ColorA=69E210") });
    EXPECT_EQ(TMemIniFile(prefsPath()).ReadInteger("prf", "actbclri", before), before);

    ModalAnswer ok;
    ok.result = 1;
    ok.text = QStringLiteral("#123456");
    ModalSeam::pushAnswer(ok);
    slots_->Changetheactivetabscolor1Click(nullptr);
    const int chosen = platformIntFromColor(QColor(QStringLiteral("#123456")));
    EXPECT_EQ(browser->Metrics.iActiveTabColor, chosen);
    EXPECT_EQ(slots_->sActiveTabColorName, QStringLiteral("$00563412"));
    EXPECT_EQ(browser->Slots.pGlobalActiveTP->ActiveTabStrip->BrushColor(), QColor(QStringLiteral("#123456")));
    TMemIniFile ini(prefsPath());
    EXPECT_EQ(ini.ReadString("prf", "actbclr", ""), QStringLiteral("$00563412"));
    EXPECT_EQ(ini.ReadInteger("prf", "actbclri", 0), chosen);

    // The next time the user's own colour is offered as the second custom colour; a named
    // colour is not.
    ModalSeam::pushAnswer(ModalAnswer {});
    slots_->Changetheactivetabscolor1Click(nullptr);
    EXPECT_EQ(slots_->slistColorDialogCustomColors, (QStringList { "ColorA=69E210", "ColorB=563412" }));
    EXPECT_EQ(TTabSlotsModule::ColorToString(0x0000FF), QStringLiteral("clRed"));
}

TEST_F(TabMenusWebTest, CancelLoadingStopsOnlyTheBusyTabsOfTheActiveLayerAndTheyKeepWorking)
{
    ASSERT_TRUE(load("/one", "  one "));
    const int busy = openTab(QStringLiteral("/slow?ms=20000&body=late"), false);
    ASSERT_NE(busy, 0);
    ASSERT_TRUE(waitFor([&] { return slots_->Slot[busy].EWB && slots_->Slot[busy].EWB->Busy(); }));
    TEmbeddedWB *idle = slots_->Slot[1].EWB;
    ASSERT_FALSE(idle->Busy());
    const QString idleCaption = browser->Slots.TP[1]->TitleLabel->Caption();

    slots_->StopBusyBrowsersOnLayer(browser->Slots.iActiveLayer);
    // The engine reports the stop a moment later; the tab keeps its caption.
    ASSERT_TRUE(waitFor([&] { return !slots_->Slot[busy].EWB->Busy(); }));
    QTest::qWait(200);
    EXPECT_EQ(browser->Slots.TP[busy]->TitleLabel->Caption(), QStringLiteral("  (user canceled loading)"));
    EXPECT_EQ(browser->Slots.TP[1]->TitleLabel->Caption(), idleCaption);

    // The handlers are bound again: a later page in that tab completes as usual.
    EXPECT_TRUE(slots_->Slot[busy].EWB->OnDocumentComplete);
    EXPECT_TRUE(slots_->Slot[busy].EWB->OnTitleChange);
    slots_->Slot[busy].EWB->Navigate(url("/four"));
    ASSERT_TRUE(waitFor([&] { return browser->Slots.Tab[busy].sURL == url("/four"); }));
}

// The tab menu's "...in a new tab" under " Open a duplicate of this tab..." and the new-tab mode
// menu's "Open about:clicks in a new tab", each chosen through its menu in the real window: a new
// active tab opens in the next free slot with the page.
TEST_F(TabMenusWebTest, DuplicateAndAboutClicksEntriesOpenTheirPageInANewTab)
{
    ASSERT_TRUE(load("/one", "  one "));
    ASSERT_TRUE(browser->TabArea.lblAddTab);
    QMenu *tabMenu = browser->Widgets.PopupTabPanel;
    ASSERT_TRUE(tabMenu);
    auto *duplicate = qobject_cast<QMenu *>(slots_->Openduplicateofthispageinanewtab1->parent());
    ASSERT_TRUE(duplicate);

    struct TCase
    {
        const char *name;
        std::function<void()> press; // scripts the menu and presses what opens it
        std::function<QString()> address; // the page the new tab shows
        int trustLevel;
    };
    // The source tab at Jungle-safe, so that the duplicate's level and the start page's
    // Cautious both differ from the level a new tab gets by default.
    browser->Slots.TP[1]->ChangeTabPanelTrustStatusTo(1, false, QString());
    const int sourceLevel = browser->Slots.Tab[1].iTrustLevel;
    ASSERT_EQ(sourceLevel, 1);
    const TCase cases[] = {
        { "duplicate",
          [&] {
              slots_->PopupTabPanelPopup(tabMenu);
              ModalSeam::pushAnswer(choose(entryIndex(tabMenu, QStringLiteral(" Open a duplicate of this tab..."))));
              ModalSeam::pushAnswer(choose(entryIndex(duplicate, QStringLiteral("...in a new tab"))));
              QTest::mouseClick(browser->Slots.TP[1], Qt::RightButton, {}, QPoint(60, 8));
          },
          [&] { return url("/one"); }, sourceLevel },
        { "about:clicks",
          [&] {
              slots_->popupNewTabOptionsPopup(slots_->popupNewTabOptions);
              ModalSeam::pushAnswer(
                  choose(entryIndex(slots_->popupNewTabOptions, QStringLiteral("Open about:clicks in a new tab"))));
              // A right press on the add-tab panel opens the new-tab mode menu.
              QTest::mousePress(browser->TabArea.lblAddTab, Qt::RightButton);
          },
          [&] { return browser->State.sAboutClicks; }, 3 },
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from slot 1 as the active tab.
        slots_->MakeTabActiveTabAndSetiActivePageNDX(1, 1, false);
        const int tabsBefore = browser->Slots.iLayerTabCount[1];
        const int n = slots_->GetNextAvailablePanel();
        ASSERT_NE(n, 0);
        ASSERT_FALSE(browser->Slots.TP[n]);
        c.press();
        const QString address = c.address();
        // The tab's address (the start page's own file shows as "about:clicks").
        ASSERT_TRUE(waitFor([&] {
            TEmbeddedWB *w = slots_->Slot[n].EWB;
            return browser->Slots.TP[n] && w && browser->Slots.Tab[n].sURL == address &&
                w->ReadyState() == READYSTATE_COMPLETE;
        }));
        EXPECT_EQ(browser->Slots.iLayerTabCount[1], tabsBefore + 1);
        EXPECT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[n]);
        EXPECT_EQ(browser->Slots.Tab[n].iLayer, 1);
        EXPECT_EQ(browser->Slots.Tab[n].iTrustLevel, c.trustLevel);
        // The source tab keeps its page.
        EXPECT_EQ(slots_->Slot[1].EWB->LocationURL(), url("/one"));
    }
}

namespace {

// Whether any receiver is connected to an object's signal (QObject keeps the test protected).
struct TSignalProbe : QObject
{
    static bool connected(const QObject *object, const QMetaMethod &signal)
    {
        return (object->*(&TSignalProbe::isSignalConnected))(signal);
    }
};

} // namespace

// Every entry of the tab menu and of the new-tab mode menu is bound to its handler, except
// "Close this menu"; the entries whose features are not built yet answer through their
// stand-ins, which announce themselves.
TEST_F(TabMenusWebTest, EveryMenuEntryIsBoundToItsHandler)
{
    ASSERT_TRUE(load("/one", "  one "));
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu()) {
                walk(a->menu());
                continue;
            }
            if (a->objectName().startsWith(QLatin1String("Closethismenu")))
                continue;
            EXPECT_TRUE(TSignalProbe::connected(a, triggered)) << a->objectName().toStdString();
        }
    };
    walk(browser->Widgets.PopupTabPanel);
    walk(slots_->popupNewTabOptions);

    // The icon entry adds the page's icon to the user's icons, or says why it cannot.
    ASSERT_TRUE(slots_->AddTabIconToCustomList1);
    const qsizetype shownBefore = ModalSeam::shown().size();
    slots_->AddTabIconToCustomList1->trigger();
    EXPECT_FALSE(StandIn::Announced().contains(QLatin1String("main window: btnGenericButtonClick")));
    EXPECT_GT(ModalSeam::shown().size(), shownBefore);
    // The favourites entry is the favourites menu's own add command (its name box is cancelled).
    ASSERT_TRUE(slots_->AddthistabtoyourIEFavorites1);
    slots_->AddthistabtoyourIEFavorites1->trigger();
    EXPECT_FALSE(StandIn::Announced().contains(QLatin1String("favourites: AddthistabtoyourIEFavorites1Click")));
    // The QuickGroup entries ask for the group to file into or the new group's name (cancelled
    // here).
    for (QAction *entry : { slots_->AddtothisQuickGroup1, slots_->StartNewQuickGroup1 }) {
        ASSERT_TRUE(entry);
        const qsizetype before = ModalSeam::shown().size();
        entry->trigger();
        EXPECT_GT(ModalSeam::shown().size(), before) << entry->objectName().toStdString();
    }
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 1); // none of them opened or closed a tab
}

// The shield of a tab button reloads that tab at the level chosen in its menu, also when the
// tab is not the active one: the page runs without scripts at Jungle-safe and with them again
// at Cautious.
TEST_F(TabMenusWebTest, ShieldEntriesReloadTheTabAtTheChosenLevel)
{
    // The page's script renames it; without scripts it keeps the title it was served with.
    server.page("/script",
                "<html><head><title>served</title></head><body>page"
                "<script>document.title = 'scripted'</script></body></html>");
    ASSERT_TRUE(load("/script", "  scripted "));
    ASSERT_EQ(tp->Tab().iTrustLevel, 3);
    const int other = openTab("/one");
    ASSERT_NE(other, 0);
    ASSERT_NE(browser->Slots.pGlobalActiveTP, tp);

    struct Step
    {
        const char *entry;
        int level;
        const char *caption;
    };
    const Step steps[] = {
        { " Reload this page in:  Jungle-safe mode", 1, "  served " },
        { " Reload this page in:  Cautious mode", 3, "  scripted " },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.entry);
        const int hits = server.hits("/script");
        QMenu *menu = browser->Host->PageSecModeMenu();
        // The entries the menu shows for this tab are set when the shield is pressed; the
        // scripted choice counts the visible entries in their order.
        QStringList shown;
        if (tp->Tab().iTrustLevel != 1)
            shown << QStringLiteral(" Reload this page in:  Jungle-safe mode");
        if (tp->Tab().iTrustLevel != 3)
            shown << QStringLiteral(" Reload this page in:  Cautious mode");
        shown << QStringLiteral(" Reload this page in:  Trusted-site mode");
        ModalSeam::pushAnswer(choose(int(shown.indexOf(QString::fromLatin1(step.entry)))));
        QTest::mouseClick(tp->TrustInd, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(entryIndex(menu, QString::fromLatin1(step.entry)), shown.indexOf(QString::fromLatin1(step.entry)));
        ASSERT_TRUE(waitFor([&] { return server.hits("/script") > hits; })) << "the tab was not reloaded";
        EXPECT_TRUE(shows(url("/script"), QString::fromLatin1(step.caption))) << qPrintable(tp->TitleLabel->Caption());
        EXPECT_EQ(tp->Tab().iTrustLevel, step.level);
        // The other tab keeps its own level and page; the reloaded tab stays in the background.
        EXPECT_EQ(browser->Slots.Tab[other].iTrustLevel, 3);
        EXPECT_NE(browser->Slots.pGlobalActiveTP, tp);
    }
}

// With every slot taken, each way of asking for a new tab says so in the program's information
// box: captioned "Corvalon - Message", its text ending in an empty line.
TEST_F(TabMenusWebTest, NoFreeTabBoxesAreInformationMessagesWithTheirLastLineBreak)
{
    for (int n = 1; n <= 32; ++n) {
        if (browser->Slots.TP[n])
            continue;
        auto *panel = new TTabPanel(browser, &browser->Slots.Tab[n]);
        panel->Tab().iSlot = n;
        panel->Tab().iLayer = 3;
        browser->Slots.TP[n] = panel;
    }
    ASSERT_EQ(slots_->GetNextAvailablePanel(), 0);
    TNavigationModule &nav = *browser->Navigation;
    const QString addTab = QStringLiteral("\r\r  There are no free tabs available");
    const QString newTab = QStringLiteral("\r\rNo free tabs available. (please close a tab or tabs and retry).");
    const struct
    {
        const char *name;
        std::function<void()> ask;
        QString text;
    } cases[] = {
        { "the new-tab button", [&] { nav.btnBlankTabMouseDown(nullptr, Qt::LeftButton); }, addTab },
        { "insert a tab", [&] { slots_->Insertanewblanktab1Click(nullptr); }, addTab },
        { "new tab in a mode", [&] { slots_->OpenNewTabInASpecificModeMIClick(slots_->OpenNewTabCautious); }, addTab },
        { "a new blank tab", [&] { nav.UserWantsNewTabNEW(true, true); }, newTab },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        c.ask();
        const QList<ModalRequest> shown = ModalSeam::shown();
        ASSERT_EQ(shown.size(), 1);
        const ModalRequest &box = shown.first();
        EXPECT_EQ(box.title, QStringLiteral("Corvalon - Message"));
        EXPECT_EQ(box.text, c.text + QStringLiteral("\r\r"));
        EXPECT_EQ(box.extra.value(QStringLiteral("glyph")).toInt(), kGlyphInformation);
        ASSERT_TRUE(frmMessageDlg);
        EXPECT_EQ(frmMessageDlg->MemoLines().last(), QString());
    }
}
