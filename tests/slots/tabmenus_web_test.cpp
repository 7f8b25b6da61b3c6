// The tab menu and cancel loading in a real main window, its pages from the loopback server:
// the menu's entries and their state, a close command chosen through the menu, inserting a tab
// before or after the active one, the strip colour and stopping the busy tabs of a layer.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/memini.h"
#include "foundation/tabpanel.h"
#include "mainwindow/browsercontrols.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QAction>
#include <QMenu>
#include <QTest>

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
    ASSERT_EQ(browser->iLayerTabCount[1], 3);

    QMenu *menu = browser->PopupTabPanel;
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
    QTest::mouseClick(browser->TP[second], Qt::RightButton, {}, QPoint(60, 8));

    ASSERT_TRUE(waitFor([&] { return browser->iLayerTabCount[1] == 1; }));
    EXPECT_TRUE(browser->TP[second]);
    EXPECT_FALSE(browser->TP[1]);
    EXPECT_FALSE(browser->TP[third]);
    EXPECT_EQ(position(second), 0);
    EXPECT_EQ(browser->pGlobalActiveTP, browser->TP[second]);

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
    TTabPanel *made = browser->pGlobalActiveTP;
    ASSERT_TRUE(made);
    ASSERT_NE(made, browser->TP[slot[3]].data());
    EXPECT_EQ(browser->iLayerTabCount[1], 6);
    EXPECT_EQ(made->iTabIndex, 2); // the 3rd place, 0-based 2
    EXPECT_EQ(position(slot[1]), 0);
    EXPECT_EQ(position(slot[2]), 1);
    EXPECT_EQ(position(slot[3]), 3);
    EXPECT_EQ(position(slot[4]), 4);
    EXPECT_EQ(position(slot[5]), 5);
    EXPECT_FALSE(browser->Navigation->bBlankTabInProgress);

    // After: right behind the active tab.
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, slot[4], false);
    slots_->Insertanewblanktab1Click(nullptr);
    TTabPanel *after = browser->pGlobalActiveTP;
    ASSERT_TRUE(after);
    EXPECT_EQ(after->iTabIndex, position(slot[4]) + 1);
    EXPECT_EQ(position(slot[5]), after->iTabIndex + 1);
}

TEST_F(TabMenusWebTest, ActiveTabColourIsStoredOnOkAndLeftAloneOnCancel)
{
    ASSERT_TRUE(load("/one", "  one "));
    const int before = browser->iActiveTabColor;
    ModalSeam::pushAnswer(ModalAnswer {}); // cancelled
    slots_->Changetheactivetabscolor1Click(nullptr);
    EXPECT_EQ(browser->iActiveTabColor, before);
    EXPECT_EQ(slots_->slistColorDialogCustomColors, QStringList { QStringLiteral("ColorA=69E210") });
    EXPECT_EQ(TMemIniFile(prefsPath()).ReadInteger("prf", "actbclri", before), before);

    ModalAnswer ok;
    ok.result = 1;
    ok.text = QStringLiteral("#123456");
    ModalSeam::pushAnswer(ok);
    slots_->Changetheactivetabscolor1Click(nullptr);
    const int chosen = platformIntFromColor(QColor(QStringLiteral("#123456")));
    EXPECT_EQ(browser->iActiveTabColor, chosen);
    EXPECT_EQ(slots_->sActiveTabColorName, QStringLiteral("$00563412"));
    EXPECT_EQ(browser->pGlobalActiveTP->ActiveTabStrip->BrushColor(), QColor(QStringLiteral("#123456")));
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
    ASSERT_TRUE(waitFor([&] { return slots_->EWB[busy] && slots_->EWB[busy]->Busy(); }));
    TEmbeddedWB *idle = slots_->EWB[1];
    ASSERT_FALSE(idle->Busy());
    const QString idleCaption = browser->TP[1]->TitleLabel->Caption();

    slots_->RequestCancelLoading();
    EXPECT_TRUE(slots_->bCancelLoadingRequested);
    ASSERT_TRUE(waitFor([&] { return !slots_->bCancelLoadingRequested; }));
    // The engine reports the stop a moment later; the tab keeps its caption.
    ASSERT_TRUE(waitFor([&] { return !slots_->EWB[busy]->Busy(); }));
    QTest::qWait(200);
    EXPECT_EQ(browser->TP[busy]->TitleLabel->Caption(), QStringLiteral("  (user canceled loading)"));
    EXPECT_EQ(browser->TP[1]->TitleLabel->Caption(), idleCaption);
    EXPECT_TRUE(browser->bMultiLoadComplete);

    // The handlers are bound again: a later page in that tab completes as usual.
    EXPECT_TRUE(slots_->EWB[busy]->OnDocumentComplete);
    EXPECT_TRUE(slots_->EWB[busy]->OnTitleChange);
    slots_->EWB[busy]->Navigate(url("/four"));
    ASSERT_TRUE(waitFor([&] { return browser->TP[busy]->sURL == url("/four"); }));
}
