// Switching to the previous or next tab of the active layer (cyclic): the toolbar buttons, the
// keyboard, the navigator pad and the move buttons of the floating tab panel (tabportable.cpp).
#include "tabslotsmodule.h"

#include "foundation/controlhost.h"
#include "foundation/prefkeys.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"

#include <QCursor>

using namespace TabModel;

namespace {

bool shown(const QWidget *w)
{
    return w && w->isVisible();
}

} // namespace

void TTabSlotsModule::btnPreviousTabClick(QObject *Sender)
{
    SwitchToNeighbourTab(Sender, false);
}

void TTabSlotsModule::btnNextTabClick(QObject *Sender)
{
    SwitchToNeighbourTab(Sender, true);
}

bool TTabSlotsModule::MovePointerOntoIfOnTabRow(QWidget *target, const QPoint &at)
{
    if (!target || !Controls.pnlMaster || !Prf.boolValue(QStringLiteral("PtrAutoPos")))
        return false;
    // The tab row is the top of the tab area: its rows 1 to iTabRowHeight below the area's
    // first pixel row.
    const int y = Controls.pnlMaster->mapFromGlobal(QCursor::pos()).y() - 1;
    if (y < 1 || y > iTabRowHeight)
        return false;
    QCursor::setPos(target->mapToGlobal(at));
    return true;
}

void TTabSlotsModule::SwitchToNeighbourTab(QObject *Sender, bool bNext)
{
    // 1.
    if (Run.bStartingUp)
        return;
    if (shown(Controls.pnlFlagger))
        Controls.pnlFlagger->hide();
    const int layer = Slots.iActiveLayer;
    const int count = Slots.iLayerTabCount[layer];
    if (count <= 1)
        return;
    TMasterTimerPort &timer = *MasterTimer;
    const auto hideMenus = [this] {
        GuardedStep([&] {
            if (shown(Controls.frmMySpecialMenu))
                Controls.frmMySpecialMenu->hide();
            if (shown(pnlHistSelect))
                pnlHistSelect->hide();
        });
    };
    // 2.
    hideMenus();
    timer.state.bTabSwitchInProgress = true;
    bool locked = false;
    if (!bWindowUpdateLocked && Controls.pnlMaster) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(Controls.pnlMaster);
        locked = true;
    }
    int slot = -1;
    GuardedStep([&] {
        // 3.
        int &pos = iActivePageNDX[layer];
        if (bNext)
            pos = pos >= count - 1 ? 0 : pos + 1;
        else
            pos = pos <= 0 ? count - 1 : pos - 1;
        slot = GetNumberOfTabPanelAtActivePageIndexFunc(layer, pos);
        // 4. The keyboard and the navigator pad's cross do not show the floating panel's move
        // buttons.
        const QObject *padCross = Window.NavigatorPadCross();
        const bool fromKeysOrPad = Sender && (Sender == pShortcutSender || (padCross && Sender == padCross));
        if (IsSlot(slot)) {
            MakeTabActiveTabAndSetiActivePageNDX(layer, slot, !fromKeysOrPad);
            AdjustTabSizesForActiveLayer();
        }
        // 5. Putting the pointer back on the move button of the new active tab.
        if (!fromKeysOrPad)
            MovePointerOntoIfOnTabRow(bNext ? Controls.pnlButtonMoveRight : Controls.pnlButtonMoveLeft,
                                      QPoint(bNext ? 4 : 5, 9));
    });
    // 6.
    hideMenus();
    if (locked) {
        UnlockWindowUpdateAndClearLockFlag();
        if (Controls.pnlMaster)
            Controls.pnlMaster->repaint();
    }
    timer.state.bTabSwitchInProgress = false;
    // 7.
    GuardedStep([&] {
        TTabPanel *tab = GetTabPanelFromPanelNumFunc(slot);
        if (!tab || Navigation->ParseTimerRunning() || tab->Tab().bDocParsed ||
            tab->Tab().sURL == QLatin1String("about:blank") || tab->Tab().sURL == QLatin1String("about:clicks"))
            return;
        iParseTimerSlot = slot;
        Navigation->GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
    });
}
