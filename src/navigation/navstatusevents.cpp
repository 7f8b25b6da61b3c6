// Status reports of the slot browsers: the status text (with the start page's link texts) and
// the page dialogs' modal state.
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navigationmodule.h"
#include "navpagerules.h"
#include "platform/webbrowser.h"

#include <QLabel>
#include <QProgressBar>

using namespace NavDecisions;

void TNavigationModule::anyWBStatusTextChange(TEmbeddedWB *Sender, const QString &Text)
{
    if (windowGoingAway() || !Run.bMultiLoadComplete)
        return;
    if (MasterTimer && MasterTimer->MultiLoadOverlayVisible())
        return;
    if (Text == sLastRawStatusText && Text.contains(QStringLiteral("Waiting")))
        return;
    sLastRawStatusText = Text;
    if (slotOf(Sender) != activeSlot() || slotOf(Sender) == 0)
        return;
    if ((Text.trimmed() == QStringLiteral("Done") || (Text.trimmed().isEmpty() && Sender->ReadyState() >= 3)) &&
        Controls.ProgressBar1 && Controls.ProgressBar1->value() != 10000 && MasterTimer)
        MasterTimer->StopAnimationInclResetCorvalLogoAndResetProgBarProc();
    QString text = Text;
    // On the start page a link's status tells where it opens.
    if (Slots.pGlobalActiveTP && !sAboutClicks.isEmpty() && Slots.pGlobalActiveTP->Tab().sURL == sAboutClicks)
        text = StartPageStatusText(ReplaceLonghandHexCharsWithCommonOnes(Text).trimmed(), StartPagePartnerLinks());
    if (Controls.lblStatusText && Controls.lblStatusText->text() != QStringLiteral(" ") + text) {
        sLastStatusText = text;
        Controls.lblStatusText->setText(QStringLiteral(" ") + text);
    }
}

HRESULT TNavigationModule::anyWBEnableModeless(TEmbeddedWB *, bool fEnable)
{
    if (Run.bShuttingDown || Run.bDestroying)
        return WebResult::Ok;
    TMasterTimerPort *timer = MasterTimer.get();
    if (timer && timer->bGesturesOn() && bLeftButtonUp)
        timer->ResetDrawingFlagsRedrawIfTrueParam(false);
    TModelessFacts facts;
    facts.enable = fEnable;
    facts.contextMenuBuilding = bContextMenuBuilding;
    facts.modalSetByProgram = timer && timer->bOwnModalUp();
    facts.startingUp = Run.bStartingUp;
    const TModelessPlan plan = EnableModelessPlan(facts);
    if (plan.stop)
        return WebResult::Ok;
    if (plan.clearAddressEdit)
        iAddressEditPanelNum = 0;
    if (plan.clearModalUp)
        bModalUIUp = false;
    if (plan.setModalUp)
        bModalUIUp = true;
    // The user's CorvalSweepwarden learns that the browser waits for the user (and when it
    // stops waiting); nothing is sent when the helper's window does not exist.
    for (int code : plan.helperCodes) {
        if (timer)
            timer->SendTheSweepwardenACopyDataMessage(code);
    }
    if (plan.heartbeat && timer)
        timer->dwLastSweepwardenHeartbeatTick() = timer->monotonicMs();
    if (timer && timer->bVistaOrLater() && !timer->bAeroGlassEnabled() && iSideBorderCX > 4 &&
        Window.Window().isVisible() && !Window.Window().isMinimized())
        timer->DoNCBorderRedrawNow();
    return WebResult::Ok;
}
