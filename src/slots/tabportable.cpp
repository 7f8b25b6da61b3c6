// The floating tab-button panel pnlPortable on the active tab: the presses and releases of its
// buttons, the close menu under its close-several button and the check that hides it once the
// pointer left the tab row. Where it sits and its hover pictures are tabactivation.cpp's,
// tabstrip.cpp's and the tab button's (foundation/tabpanel.cpp).
#include "tabslotsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/mastertimerport.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "slots/tabclose.h"
#include "tabdropdownmenu.h"

#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

using namespace TabModel;

namespace {

enum class TPanelButton { None, HistBack, Back, Forward, Refresh, CloseExcept, ScrollDown, MoveLeft, MoveRight };

// A button of the panel with its picture's places at rest and pressed (left, top).
struct TButtonParts
{
    TPanel *panel = nullptr;
    TImage *image = nullptr;
    QPoint rest;
    QPoint pressed;
};

TPanelButton buttonOf(const TTabSlotsControls &b, const QObject *sender)
{
    if (!sender)
        return TPanelButton::None;
    const auto is = [sender](const QObject *panel, const QObject *image) { return sender == panel || sender == image; };
    if (is(b.pnlButtonHistBack, b.imageHistBack))
        return TPanelButton::HistBack;
    if (is(b.pnlBtnBackTabNav, b.imageBack))
        return TPanelButton::Back;
    if (is(b.pnlButtonForward, b.imageForward))
        return TPanelButton::Forward;
    if (is(b.pnlButtonRefresh, b.imageRefresh))
        return TPanelButton::Refresh;
    if (is(b.pnlButtonCloseExcept, b.imageCloseExcept))
        return TPanelButton::CloseExcept;
    if (is(b.pnlScrollDown, b.imageScrollDown))
        return TPanelButton::ScrollDown;
    if (sender == b.imageMoveLeft)
        return TPanelButton::MoveLeft;
    if (sender == b.imageMoveRight)
        return TPanelButton::MoveRight;
    return TPanelButton::None;
}

TButtonParts partsOf(const TTabSlotsControls &b, TPanelButton button)
{
    switch (button) {
    case TPanelButton::HistBack:
        return { b.pnlButtonHistBack, b.imageHistBack, QPoint(2, 2), QPoint(2, 3) };
    case TPanelButton::Back:
        return { b.pnlBtnBackTabNav, b.imageBack, QPoint(1, 1), QPoint(1, 2) };
    case TPanelButton::Forward:
        return { b.pnlButtonForward, b.imageForward, QPoint(1, 1), QPoint(1, 2) };
    case TPanelButton::Refresh:
        return { b.pnlButtonRefresh, b.imageRefresh, QPoint(1, 1), QPoint(1, 2) };
    case TPanelButton::CloseExcept:
        return { b.pnlButtonCloseExcept, b.imageCloseExcept, QPoint(1, 1), QPoint(1, 2) };
    case TPanelButton::ScrollDown:
        return { b.pnlScrollDown, b.imageScrollDown, QPoint(1, 2), QPoint(1, 3) };
    default:
        return {};
    }
}

void pressLook(const TButtonParts &parts)
{
    if (parts.image)
        parts.image->move(parts.pressed);
    if (parts.panel)
        parts.panel->setBevelOuter(TPanel::TBevel::Lowered);
}

void restLook(const TButtonParts &parts)
{
    if (parts.image)
        parts.image->move(parts.rest);
    if (parts.panel)
        parts.panel->setBevelOuter(TPanel::TBevel::Raised);
}

bool enabledButton(const QWidget *w)
{
    return w && w->isEnabled();
}

} // namespace

void TTabSlotsModule::BindTabPanelButtons()
{
    if (m_tabPanelButtonsBound)
        return;
    const std::initializer_list<QWidget *> buttons {
        Controls.imageHistBack,        Controls.imageBack,        Controls.imageForward,     Controls.imageRefresh,
        Controls.imageCloseExcept,     Controls.imageScrollDown,  Controls.imageMoveLeft,    Controls.imageMoveRight,
        Controls.pnlButtonHistBack,    Controls.pnlBtnBackTabNav, Controls.pnlButtonForward, Controls.pnlButtonRefresh,
        Controls.pnlButtonCloseExcept, Controls.pnlScrollDown
    };
    for (QWidget *w : buttons)
        if (!w)
            return;
    m_tabPanelButtonsBound = true;
    for (QWidget *w : buttons) {
        // Quick presses on the move buttons each step a tab, the second of a double click too.
        TClickRelay::OnMouseDown(
            w, [this, w](Qt::MouseButton button) { TabPanelButtonsMouseDown(w, button); }, true);
        TClickRelay::OnMouseUpAt(
            w, [this, w](Qt::MouseButton button, const QPoint &at) { TabPanelButtonsMouseUp(w, button, at); });
    }
}

void TTabSlotsModule::TabPanelButtonsMouseDown(QObject *Sender, Qt::MouseButton Button)
{
    TMasterTimerPort &timer = *MasterTimer;
    if (Button == Qt::MiddleButton || timer.state.bClosingMultipleTabs || Run.bClosingAllTabs || Run.bShuttingDown ||
        Run.bDestroying || Run.bStartingUp || Run.bCloseOrRelaunchBtnDown)
        return;
    const TPanelButton button = buttonOf(Controls, Sender);
    if (button == TPanelButton::None)
        return;

    // The move buttons switch the tab at once, without waiting for an earlier switch to settle.
    if (button == TPanelButton::MoveLeft || button == TPanelButton::MoveRight) {
        if (Button != Qt::LeftButton)
            return;
        // The page keeps off the focus for ten master-timer ticks.
        bTabCycleHold = true;
        iTabCycleHoldTicks = 10;
        QTimer::singleShot(iTabCycleHoldTicks * qMax(1, Window.timerMASTER().interval()), &Window.Window(), [this] {
            bTabCycleHold = false;
            iTabCycleHoldTicks = kIdle;
        });
        iTabMoveClickTicksLeft = 3;
        if (button == TPanelButton::MoveLeft)
            btnPreviousTabClick(Sender);
        else
            btnNextTabClick(Sender);
        return;
    }

    if (iTabMoveClickTicksLeft > 0 || FloatingPanels->MultiLoadOverlayVisible() || timer.state.bTabSwitchInProgress)
        return;
    const TButtonParts parts = partsOf(Controls, button);
    // Scroll-down: the page scrolls (up with the right button) while the button is held.
    if (button == TPanelButton::ScrollDown) {
        pressLook(parts);
        if (Button == Qt::RightButton)
            bScrollUpHeld = true;
        else
            bScrollDownHeld = true;
        if (!bTimerTHXEnabled)
            Window.EnableTimerTHXIfTrue(true);
        return;
    }
    // The other buttons act on the release; the right button has no pressed look.
    if (Button == Qt::RightButton)
        return;
    switch (button) {
    case TPanelButton::HistBack:
        if (iHistBackBtnState != 2)
            pressLook(parts);
        break;
    case TPanelButton::Back:
        if (iBackBtnState != 2)
            pressLook(parts);
        break;
    case TPanelButton::Forward:
        if (iFwdBtnState != 2)
            pressLook(parts);
        break;
    case TPanelButton::Refresh:
        pressLook(parts);
        break;
    case TPanelButton::CloseExcept:
        if (Slots.iLayerTabCount[Slots.iActiveLayer] > 1)
            pressLook(parts);
        break;
    default:
        break;
    }
}

void TTabSlotsModule::TabPanelButtonsMouseUp(QObject *Sender, Qt::MouseButton Button, const QPoint &At)
{
    TMasterTimerPort &timer = *MasterTimer;
    if (Button == Qt::MiddleButton || timer.state.bClosingMultipleTabs || Run.bClosingAllTabs || Run.bShuttingDown ||
        Run.bDestroying || Run.bStartingUp || Run.bCloseOrRelaunchBtnDown || iTabCloseClickTicksLeft > 0)
        return;
    const TPanelButton button = buttonOf(Controls, Sender);
    auto *senderWidget = qobject_cast<QWidget *>(Sender);
    if (button == TPanelButton::None || !senderWidget)
        return;

    // 1. A right release opens the tab menu, except on the buttons with a right-button command of
    // their own: scroll-down, home/history, and back and forward while they can step.
    if (Button == Qt::RightButton) {
        const bool ownRightCommand = button == TPanelButton::ScrollDown || button == TPanelButton::HistBack ||
            (button == TPanelButton::Back && enabledButton(Controls.btnBack)) ||
            (button == TPanelButton::Forward && enabledButton(Controls.btnFwd));
        if (!ownRightCommand) {
            const QPoint at = Window.CursorPos();
            GuardedStep([&] { Window.WriteSupplementalModelessFlag(false); });
            GuardedStep([&] { ShowPopupTabPanel(at); });
            GuardedStep([&] { Window.WriteSupplementalModelessFlag(true); });
            return;
        }
    }

    // The move buttons did their work on the press; their release starts the settle time again.
    if (button == TPanelButton::MoveLeft || button == TPanelButton::MoveRight) {
        iTabMoveClickTicksLeft = 3;
        if (Controls.frmMySpecialMenu && Controls.frmMySpecialMenu->isVisible())
            Controls.frmMySpecialMenu->hide();
        return;
    }

    // 2. The button comes back up; a release beside it (more than 2 pixels out) or while a tab
    // switch settles runs nothing.
    const TButtonParts parts = partsOf(Controls, button);
    const bool outside = XorYOutOfButtonBoundsFunc(At.x(), At.y(), senderWidget);
    if (button == TPanelButton::ScrollDown) {
        GuardedStep([&] {
            if (MasterTimer->THXEnabled() && iTimerTHXTicksLeft <= kIdle)
                Window.EnableTimerTHXIfTrue(false);
        });
        restLook(parts);
        bScrollDownHeld = false;
        bScrollUpHeld = false;
        bLeftButtonUp = true;
        // The pointer goes back onto the button.
        if (!outside)
            QCursor::setPos(
                senderWidget->mapToGlobal(QPoint(senderWidget->width() / 2 - 3, senderWidget->height() / 2 + 1)));
        return;
    }
    restLook(parts);
    if (outside || iTabMoveClickTicksLeft > 0)
        return;
    const bool busy = FloatingPanels->MultiLoadOverlayVisible() || timer.state.bTabSwitchInProgress;
    switch (button) {
    case TPanelButton::HistBack:
        if (Button == Qt::LeftButton)
            Window.btnHomeClick(nullptr);
        else if (!busy)
            ShowSlotPageListUnderHistoryButton(Sender);
        break;
    case TPanelButton::Back:
        if (busy || iBackBtnState == 2 || !enabledButton(Controls.btnBack))
            break;
        if (Button == Qt::RightButton)
            GenericMultiUseMouseDown(Controls.imageBack, Qt::RightButton);
        else
            btnBackClick(Sender);
        break;
    case TPanelButton::Forward:
        if (busy || iFwdBtnState == 2 || !enabledButton(Controls.btnFwd))
            break;
        if (Button == Qt::RightButton)
            GenericMultiUseMouseDown(Controls.imageForward, Qt::RightButton);
        else
            btnFwdClick(Sender);
        break;
    case TPanelButton::Refresh:
        if (!busy && Navigation)
            Navigation->btnRefreshClick();
        break;
    case TPanelButton::CloseExcept: {
        // Only while the pointer is still over the button.
        QWidget *closeButton = Controls.pnlButtonCloseExcept;
        const bool over =
            closeButton && closeButton->rect().contains(closeButton->mapFromGlobal(senderWidget->mapToGlobal(At)));
        if (!busy && Slots.iLayerTabCount[Slots.iActiveLayer] > 1 && over)
            ShowTabCloseMenu();
        break;
    }
    default:
        break;
    }
}

void TTabSlotsModule::ShowSlotPageListUnderHistoryButton(QObject *Sender)
{
    if (iHistBackBtnState == 2 || !Slots.pGlobalActiveTabsWB)
        return;
    QWidget *panel = pnlHistSelect;
    QListWidget *list = Controls.GFXHistList;
    if (!panel || !list)
        return;
    panel->hide();
    if (!PopulateTabBackHistMenu(Sender, iActivePanelNum, false))
        return;
    const int itemHeight = qMax(1, list->sizeHintForRow(0));
    panel->resize(panel->width(), qMin(list->count(), 24) * itemHeight + 2);
    RevealHistoryList(panel, list, Controls.GFXHistListBackFwd);
}

void TTabSlotsModule::ShowTabCloseMenu()
{
    TfrmMySpecialMenu *menu = qobject_cast<TfrmMySpecialMenu *>(Controls.frmMySpecialMenu.data());
    QWidget *closeButton = Controls.pnlButtonCloseExcept;
    if (!menu || !closeButton)
        return;
    menu->hide();
    // Its left edge 10 pixels left of the button's, its top one pixel above the button's bottom.
    menu->move(closeButton->mapToGlobal(QPoint(-10, closeButton->height() - 1)));

    using Handler = void (TTabSlotsModule::*)(QObject *, Qt::MouseButton);
    const auto handlerOf = [](TabClose::TCloseMenuCommand command) -> Handler {
        switch (command) {
        case TabClose::kMenuCloseAll:
            return &TTabSlotsModule::GenerMenuItemCloseAllTabs_MouseDown;
        case TabClose::kMenuCloseBefore:
            return &TTabSlotsModule::GenerMenuItemCloseAllTabsBefore_MouseDown;
        case TabClose::kMenuCloseAfter:
            return &TTabSlotsModule::GenerMenuItemCloseAllTabsAfter_MouseDown;
        case TabClose::kMenuCloseUnchecked:
            return &TTabSlotsModule::GenerMenuItemCLOSEUNCHECKEDTABS_MouseDown;
        case TabClose::kMenuCloseChecked:
            return &TTabSlotsModule::GenerMenuItemCLOSECHECKEDTABS_MouseDown;
        case TabClose::kMenuCloseMenu:
            break;
        }
        return &TTabSlotsModule::GenerMenuItemClose_MouseDown;
    };
    const QList<TabClose::TCloseMenuRow> rows =
        TabClose::CloseMenuRows(ActiveLayerCheckMarks(), iActivePageNDX[Slots.iActiveLayer]);
    int menuWidth = 0;
    int row = 0;
    for (const TabClose::TCloseMenuRow &r : rows) {
        if (++row > TfrmMySpecialMenu::kRowCount)
            break;
        QLabel *label = menu->Label[row];
        label->setText(r.caption);
        label->adjustSize();
        const Handler handler = handlerOf(r.command);
        menu->SetRowMouseDown(row,
                              [this, handler](QObject *sender, Qt::MouseButton b) { (this->*handler)(sender, b); });
        // The menu is as wide as its first row's caption, or a longer "(including this one)".
        if (row == 1 || r.caption.contains(QLatin1String("(including this one)")))
            menuWidth = qMax(menuWidth, label->width() + 30);
    }
    menu->iItemCount = qMin(row, int(TfrmMySpecialMenu::kRowCount));
    menu->SetAllMenuPanelsToWidth(menuWidth - 6);
    menu->show();
}

void TTabSlotsModule::PortablePanelCheck()
{
    QWidget *portable = Controls.pnlPortable;
    QWidget *master = Controls.pnlMaster;
    if (!portable || !master || !portable->isVisible())
        return;
    // The pointer against the tab row: x from the tab area's left edge, y from the row's bottom.
    const QPoint p = master->mapFromGlobal(Window.CursorPos());
    const int y = p.y() - iTabRowHeight;
    if (y <= 1 - iTabRowHeight || y >= 0 || p.x() < 0 || p.x() >= master->width() - 23)
        HidePnlPortableAndResetItsButtonPositions();
}
