// Moving tabs with the mouse in a real main window, its pages from the loopback server:
// dragging a tab button onto another tab, dropping a tab on another tab's page or glyph or on a
// layer button, and the pointer following the floating panel's move buttons.
#include "support/browserpagefixture.h"

#include "foundation/imgbtn.h"
#include "foundation/messagedlg.h"
#include "foundation/tabpanel.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QCursor>
#include <QTest>
#include <QWindow>

class TabMouseWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        for (const char *name : { "one", "two", "three" })
            server.page(QByteArray("/") + name,
                        "<html><head><title>" + QByteArray(name) + "</title></head><body>" + name + "</body></html>");
        openWindow();
        slots_ = browser->TabSlots.get();
        ASSERT_TRUE(load("/one", "  one "));
        second = openTab("/two");
        third = openTab("/three");
        ASSERT_NE(second, 0);
        ASSERT_NE(third, 0);
        ASSERT_EQ(browser->Slots.iLayerTabCount[1], 3);
    }

    // A point of a tab in the window's coordinates.
    QPoint inWindow(TTabPanel *tab, QPoint local) const { return tab->mapTo(browser->window(), local); }

    TTabSlotsModule *slots_ = nullptr;
    int second = 0;
    int third = 0;
};

TEST_F(TabMouseWebTest, DraggingTheThirdTabOntoTheFirstMakesItFirstAndActive)
{
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, second, false);
    ASSERT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[second]);
    TTabPanel *from = browser->Slots.TP[third];
    TTabPanel *onto = browser->Slots.TP[1];
    ASSERT_TRUE(from && onto && from->isVisible() && onto->isVisible());
    QWindow *window = browser->window()->windowHandle();
    ASSERT_TRUE(window);

    // Press on the third tab, move past the drag distance and over the left half of the first.
    const QPoint start = inWindow(from, QPoint(from->width() / 2, from->height() / 2));
    const QPoint drop = inWindow(onto, QPoint(onto->width() / 4, onto->height() / 2));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(-30, 0));
    ASSERT_TRUE(slots_->TabDragActive());
    QTest::mouseMove(window, drop);
    QTest::mouseRelease(window, Qt::LeftButton, {}, drop);
    EXPECT_FALSE(slots_->TabDragActive());

    ASSERT_TRUE(waitFor([&] { return position(third) == 0; }, 5000));
    EXPECT_EQ(position(1), 1);
    EXPECT_EQ(position(second), 2);
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[third]);
    EXPECT_EQ(slots_->iActivePanelNum, third);
    EXPECT_EQ(slots_->iActivePageNDX[1], 0);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The strip shows the new order from left to right.
    EXPECT_LT(browser->Slots.TP[third]->x(), browser->Slots.TP[1]->x());
    EXPECT_LT(browser->Slots.TP[1]->x(), browser->Slots.TP[second]->x());
}

TEST_F(TabMouseWebTest, ADropOnItselfOrOnTheRightHalfOfTheLastTabIsHandledInPlace)
{
    TTabPanel *first = browser->Slots.TP[1];
    // On itself, its glyph or its own page: nothing changes.
    slots_->TPDragDropOnTP(first->TitleLabel, first, 1, 1);
    slots_->TPDragDropOnPageGlyphOrEWB(slots_->Slot[1].EWB, first, 1, 1);
    EXPECT_EQ(position(1), 0);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 3);
    // The first tab dropped on the right half of the last one (a part of it as the receiver)
    // becomes the last.
    TTabPanel *last = browser->Slots.TP[third];
    slots_->TPDragDropOnTP(last, first, last->width() - 2, 1);
    EXPECT_EQ(position(second), 0);
    EXPECT_EQ(position(third), 1);
    EXPECT_EQ(position(1), 2);
    EXPECT_EQ(slots_->iActivePanelNum, 1);
    EXPECT_EQ(slots_->iActivePageNDX[1], 2);
}

TEST_F(TabMouseWebTest, ATabDroppedOnAnotherTabsPageReplacesItTheGlyphAsksFirst)
{
    ScriptedDialogs dialogs;
    TTabPanel *first = browser->Slots.TP[1];
    // On the second tab's glyph: "No" keeps everything.
    ModalAnswer no;
    no.result = kResultNo;
    ModalSeam::pushAnswer(no);
    slots_->TPDragDropOnPageGlyphOrEWB(browser->Slots.TP[second]->PageGlyph, first, 1, 1);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 3);
    EXPECT_TRUE(browser->Slots.TP[second]);
    // On the third tab's page: no question; the first tab takes the third's place.
    slots_->TPDragDropOnPageGlyphOrEWB(slots_->Slot[third].EWB, first, 1, 1);
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 2);
    EXPECT_FALSE(browser->Slots.TP[third] && browser->Slots.Tab[third].iLayer == 1);
    EXPECT_EQ(position(second), 0);
    EXPECT_EQ(position(1), 1);
    EXPECT_EQ(slots_->iActivePanelNum, 1);
    EXPECT_EQ(slots_->iActivePageNDX[1], 1);
    EXPECT_EQ(ModalSeam::shown().size(), 1);
}

TEST_F(TabMouseWebTest, PreviousAndNextWrapAroundTheLayer)
{
    ASSERT_EQ(slots_->iActivePanelNum, third);
    slots_->btnNextTabClick(browser->State.pShortcutSender);
    EXPECT_EQ(slots_->iActivePanelNum, 1);
    EXPECT_EQ(slots_->iActivePageNDX[1], 0);
    slots_->btnPreviousTabClick(nullptr);
    EXPECT_EQ(slots_->iActivePanelNum, third);
    EXPECT_EQ(slots_->iActivePageNDX[1], 2);
    EXPECT_FALSE(browser->MasterTimer->state.bTabSwitchInProgress);
    // A press on the floating panel's "previous" button, then the settle countdown holds.
    QTest::mousePress(browser->NavPanels.imageMoveLeft, Qt::LeftButton);
    EXPECT_EQ(slots_->iActivePanelNum, second);
    EXPECT_EQ(browser->TabStrip.iTabMoveClickTicksLeft, 3);
    EXPECT_TRUE(slots_->bTabCycleHold);
    EXPECT_TRUE(waitFor([&] { return !slots_->bTabCycleHold; }, 3000));
    // One tab on the layer: nothing happens.
    browser->Slots.iLayerTabCount[1] = 1;
    slots_->btnNextTabClick(nullptr);
    EXPECT_EQ(slots_->iActivePanelNum, second);
}

TEST_F(TabMouseWebTest, ThePointerFollowsTheMoveButtonOnlyFromTheTabRow)
{
    browser->Prf.set(QStringLiteral("PtrAutoPos"), true);
    TTabPanel *first = browser->Slots.TP[1];
    const QPoint onRow = first->mapToGlobal(QPoint(first->width() / 2, first->height() / 2));
    const QPoint onPage = slots_->Slot[1].EWB->mapToGlobal(QPoint(40, 40));
    // From the tab row: onto the button that moved with the active tab.
    QCursor::setPos(onRow);
    slots_->btnNextTabClick(nullptr);
    ASSERT_EQ(slots_->iActivePanelNum, 1);
    EXPECT_EQ(QCursor::pos(), browser->NavPanels.pnlButtonMoveRight->mapToGlobal(QPoint(4, 9)));
    QCursor::setPos(onRow);
    slots_->btnPreviousTabClick(nullptr);
    ASSERT_EQ(slots_->iActivePanelNum, third);
    EXPECT_EQ(QCursor::pos(), browser->NavPanels.pnlButtonMoveLeft->mapToGlobal(QPoint(5, 9)));
    // Not from the keyboard, not from over the page, not with the option off.
    QCursor::setPos(onRow);
    slots_->btnNextTabClick(browser->State.pShortcutSender);
    EXPECT_EQ(QCursor::pos(), onRow);
    QCursor::setPos(onPage);
    slots_->btnNextTabClick(nullptr);
    EXPECT_EQ(QCursor::pos(), onPage);
    browser->Prf.set(QStringLiteral("PtrAutoPos"), false);
    QCursor::setPos(onRow);
    slots_->btnNextTabClick(nullptr);
    EXPECT_EQ(QCursor::pos(), onRow);
}

TEST_F(TabMouseWebTest, ATabDroppedOnALayerButtonMovesToThatLayerAndOnTheUndoButtonCloses)
{
    TImgBtn *layer2 = browser->TabArea.btnMasterPanel2;
    ASSERT_TRUE(layer2 && layer2->isVisible());
    const QPoint at = layer2->mapToGlobal(QPoint(layer2->width() / 2, layer2->height() / 2));
    QPoint local;
    EXPECT_EQ(slots_->TabDropTargetAt(at, local), layer2);
    // Layer 2 holds at most its blank tab, which the moved tab replaces.
    const int before2 = browser->Slots.iLayerTabCount[2];
    ASSERT_LE(before2, 1);
    slots_->DropDraggedTabAt(browser->Slots.TP[second], at);
    ASSERT_TRUE(waitFor([&] { return browser->Slots.Tab[second].iLayer == 2; }, 5000));
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 2);
    EXPECT_EQ(browser->Slots.iLayerTabCount[2], 1);
    EXPECT_EQ(browser->Slots.Tab[second].iTabIndex, 0);
    EXPECT_FALSE(browser->Slots.TP[second]->isVisible());
    // Layer 1 closed the gap: "one" then "three", and a tab of layer 1 is active.
    EXPECT_EQ(position(1), 0);
    EXPECT_EQ(position(third), 1);
    ASSERT_TRUE(browser->Slots.pGlobalActiveTP);
    EXPECT_EQ(browser->Slots.pGlobalActiveTP->Tab().iLayer, 1);
    // A tab dropped on the button of its own layer stays.
    TImgBtn *layer1 = browser->TabArea.btnMasterPanel1;
    slots_->DropDraggedTabAt(browser->Slots.TP[third], layer1->mapToGlobal(QPoint(layer1->width() / 2, 5)));
    EXPECT_EQ(browser->Slots.Tab[third].iLayer, 1);
    // Switching to layer 2 shows the moved page there.
    slots_->LayerButtonMouseDown(layer2, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return browser->Slots.iActiveLayer == 2; }));
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[second]);

    // Back on layer 1, the active tab dragged onto the undo button closes.
    slots_->LayerButtonMouseDown(layer1, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return browser->Slots.iActiveLayer == 1; }));
    slots_->MakeTabActiveTabAndSetiActivePageNDX(1, third, false);
    QWidget *undo = browser->Host->Widgets.btnUndoBanger;
    ASSERT_TRUE(undo && undo->isVisible());
    slots_->DropDraggedTabAt(browser->Slots.TP[third],
                             undo->mapToGlobal(QPoint(undo->width() / 2, undo->height() / 2)));
    ASSERT_TRUE(waitFor([&] { return browser->Slots.iLayerTabCount[1] == 1; }, 5000));
    EXPECT_EQ(browser->Slots.TP[third], nullptr);
}
