// Status reports of the slot browsers: the status text (with the start page's link texts) and
// the page dialogs' modal state.
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/mastertimer.h"
#include "navigationmodule.h"
#include "navpagerules.h"
#include "platform/webbrowser.h"

#include <QLabel>
#include <QProgressBar>

using namespace NavDecisions;

void TNavigationModule::anyWBStatusTextChange(TEmbeddedWB *Sender, const QString &Text)
{
    if (windowGoingAway() || !Browser.Run.bMultiLoadComplete)
        return;
    if (Browser.MasterTimer && Browser.MasterTimer->jobs.MultiLoadOverlayVisible())
        return;
    if (Text == sLastRawStatusText && Text.contains(QStringLiteral("Waiting")))
        return;
    sLastRawStatusText = Text;
    if (slotOf(Sender) != activeSlot() || slotOf(Sender) == 0)
        return;
    if ((Text.trimmed() == QStringLiteral("Done") || (Text.trimmed().isEmpty() && Sender->ReadyState() >= 3)) &&
        Browser.ProgressBar1 && Browser.ProgressBar1->value() != 10000 && Browser.MasterTimer)
        Browser.MasterTimer->bracket.StopAnimationInclResetCorvalLogoAndResetProgBarProc();
    QString text = Text;
    // On the start page a link's status tells where it opens.
    if (Browser.Slots.pGlobalActiveTP && !Browser.sAboutClicks.isEmpty() &&
        Browser.Slots.pGlobalActiveTP->sURL == Browser.sAboutClicks)
        text = StartPageStatusText(ReplaceLonghandHexCharsWithCommonOnes(Text).trimmed(), StartPagePartnerLinks());
    if (Browser.lblStatusText && Browser.lblStatusText->text() != QStringLiteral(" ") + text) {
        sLastStatusText = text;
        Browser.lblStatusText->setText(QStringLiteral(" ") + text);
    }
}

HRESULT TNavigationModule::anyWBEnableModeless(TEmbeddedWB *, bool fEnable)
{
    if (Browser.Run.bShuttingDown || Browser.Run.bDestroying)
        return WebResult::Ok;
    TMasterTimer *timer = Browser.MasterTimer.get();
    if (timer && timer->bracket.bGesturesOn && Browser.bLeftButtonUp)
        timer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
    TModelessFacts facts;
    facts.enable = fEnable;
    facts.contextMenuBuilding = bContextMenuBuilding;
    facts.modalSetByProgram = timer && timer->bracket.bOwnModalUp;
    facts.startingUp = Browser.Run.bStartingUp;
    const TModelessPlan plan = EnableModelessPlan(facts);
    if (plan.stop)
        return WebResult::Ok;
    if (plan.clearAddressEdit)
        Browser.iAddressEditPanelNum = 0;
    if (plan.clearModalUp)
        Browser.bModalUIUp = false;
    if (plan.setModalUp)
        Browser.bModalUIUp = true;
    // The user's CorvalSweepwarden learns that the browser waits for the user (and when it
    // stops waiting); nothing is sent when the helper's window does not exist.
    for (int code : plan.helperCodes) {
        if (timer)
            timer->jobs.SendTheSweepwardenACopyDataMessage(code);
    }
    if (plan.heartbeat && timer)
        timer->bracket.dwLastSweepwardenHeartbeatTick = timer->input.monotonicMs();
    if (timer && timer->bracket.bVistaOrLater && !timer->bracket.bAeroGlassEnabled && Browser.iSideBorderCX > 4 &&
        Browser.isVisible() && !Browser.isMinimized())
        timer->jobs.DoNCBorderRedrawNow();
    return WebResult::Ok;
}
