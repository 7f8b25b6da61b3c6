/*
 * Carries out what another launch or window has left for this one: a command word that reloads the
 * quick groups, a document for the word processor, or an address for a tab. The pending action and
 * text are members that are consumed here, so each request runs once. An address first goes
 * through PrepareHandOverTarget, which settles its final form and trust level and may ask the
 * person, before the host navigates to it. Closing the hot tab is a separate path that shares only
 * the window's state.
 */
#include "handovers.h"

#include "browserframestate.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "windowcontrols.h"
#include "windowhost.h"

#include "foundation/handoverreceivers.h"
#include "foundation/helpercontrol.h"
#include "foundation/messagedlg.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "platform/looptrace.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QGuiApplication>
#include <QWidget>

THandOvers::THandOvers(TWindowHost &window, TControlHost &host, TPanelStack &panels, TControlPanel &controlPanel,
                       TBrowserFrameState &state, TPeer<TMasterTimer> masterTimer, TPeer<TTabSlotsModule> tabSlots,
                       TPeer<TGroupsModule> groups, TPeer<TWordProcessorModule> wordProcessor,
                       TPeer<TLayoutPort> layout)
    : Window(window)
    , Form(window.Window())
    , Host(host)
    , Panels(panels)
    , ControlPanel(controlPanel)
    , State(state)
    , MasterTimer(std::move(masterTimer))
    , TabSlots(std::move(tabSlots))
    , Groups(std::move(groups))
    , WordProcessor(std::move(wordProcessor))
    , Layout(std::move(layout))
{
}

// The trust level is 1 for Jungle-safe and 3 for Cautious. The address is complete before the
// level is chosen, because the question shows it to the person.
THandOvers::THandOverTarget THandOvers::PrepareHandOverTarget(const QString &target)
{
    THandOverTarget result;
    // A local path with percent escapes opens decoded; "FILE:/x" without three slashes gets them.
    const QString decoded = ReplaceLonghandHexCharsWithCommonOnes(target);
    if (IsInDDEModeFunc(decoded)) {
        result.address = decoded;
        const QString upper = UpperAscii(decoded);
        if (upper.startsWith(QLatin1String("FILE:/")) && !upper.contains(QLatin1String("FILE:///")))
            result.address = QStringLiteral("file:///") + decoded.mid(6);
    } else {
        // The decoded text served only for the test; this address goes on with its escapes as
        // received.
        result.address = target;
    }
    // The level: web addresses open Cautious. A local file opens at the default level for new
    // tabs when that is Jungle-safe, and is never raised above it; otherwise the person is asked.
    if (UpperAscii(TrimLowChars(target)).startsWith(QLatin1String("HTTP"))) {
        result.trustLevel = 3;
    } else if (ControlPanel.btnSetSecurityMode->Tag() == 1) {
        result.trustLevel = 1;
    } else {
        const QString text = QStringLiteral("\rFilename:  ") + result.address + QStringLiteral("\r\r") +
            QStringLiteral("If this is an html file originally saved from a web page it may open much faster in "
                           "Jungle-safe mode!") +
            QStringLiteral("\r\r") +
            QStringLiteral("(Jungle-safe mode circumvents active web page content, time-consuming online "
                           "redirects, etc.)") +
            QStringLiteral("\r\r") +
            QStringLiteral("Important Note 1: If required web page functionality is not present after loading a "
                           "page in Jungle-safe mode you can reload the page in 'Cautious Mode' by clicking on the "
                           "tab's Jungle leaf icon.") +
            QStringLiteral("\r\r") +
            QStringLiteral("Important Note 2: If you choose Yes be aware that any pages subsequently browsed on "
                           "the new tab may not enjoy full functionality until the tab is reloaded in 'Cautious "
                           "Mode'.") +
            QStringLiteral("\r\r") + QStringLiteral("Would you like to open this file in Jungle-safe mode?");
        const int answer = MessageDlgCorval(QStringLiteral("Jungle-safe Mode Recommended"), text, kGlyphQuestion,
                                            kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        // Any answer other than Yes gives level 3.
        result.trustLevel = answer == kResultYes ? 1 : 3;
    }
    return result;
}

// The command word is handled first and doesn't stop a launch in the same call. The result is
// false on every path.
bool THandOvers::RunHandOverActions()
{
    TMasterTimerState &state = MasterTimer->state;
    // The command word of another window of the user.
    if (bPendingCopyDataWord && sPendingCopyDataWord == QLatin1String("updQGA")) {
        bPendingCopyDataWord = false;
        Groups->ReloadQuickGroupsWhenNeeded();
        GuardedStep([&] { Groups->CheckAndLoadQuickGroups1stTimeIfNeededProc(); });
        sPendingCopyDataWord.clear();
    }

    // A launch needs both an action above 0 and a target. If either is missing, both are reset, so
    // half a request can't pair up with a later one.
    if (iPendingLaunchAction <= 0 || sPendingLaunchTarget.isEmpty()) {
        sPendingLaunchTarget.clear();
        iPendingLaunchAction = 0;
        return false;
    }
    const int action = iPendingLaunchAction;
    // Taken before the work starts, so a further call doesn't run the same launch again.
    iPendingLaunchAction = 0;
    GuardedStep([&] {
        if (Form.isMinimized())
            Form.showNormal();
        FlashTheTaskBarButton(&Form, 2, 5, 1000);
    });

    if (action == kLaunchActionDocument) {
        state.bTimerStepBusy = true;
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(&Form);
        GuardedStep([&] {
            // A showing page is only ever enlarged: with controls of 30 and a status bar of 20
            // pixels, a bottom panel under 512 is resized.
            if (!WordProcessor->WPPageShowing(6)) {
                WordProcessor->btnCorvalWPClick(nullptr);
            } else if (Panels.pnlBigBottom->height() < Panels.pnlBottomControls->height() + Panels.pnlStatus->height() + 462) {
                Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(462, false, nullptr, true);
            }
        });
        GuardedStep([&] { WordProcessor->OpenDocumentFile(sPendingLaunchTarget, 0); });
        // Cleared only now, since the opening step reads the member itself.
        sPendingLaunchTarget.clear();
        GuardedStep([&] {
            WordProcessor->FitWPToolBars();
            WordProcessor->SizeWPDocAndRulerPanels();
        });
        // Comes after the tool bars and panels have their sizes, so the steps between aren't drawn
        // one by one; the editor gets the focus once the window updates again.
        UnlockWindowUpdateAndClearLockFlag();
        GuardedStep([&] { WordProcessor->FocusEditor(); });
        state.bTimerStepBusy = false;
        return false;
    }

    state.bTimerStepBusy = true;
    LoopTrace::Mark("handover-taken", sPendingLaunchTarget);
    GuardedStep([&] {
        const THandOverTarget target = PrepareHandOverTarget(sPendingLaunchTarget);
        Host.NavToURLInCurrentORNextAvailTabifTRUE(true, target.address, target.trustLevel, false, QString(), false, false);
    });
    state.bTimerStepBusy = false;
    sPendingLaunchTarget.clear();
    return false;
}

void THandOvers::CloseHotTab()
{
    if (!Host.TabStrip.pHotTabPanel)
        return;
    State.bTabClosedByClick = true;
    // The pointer stays where the user left it.
    if (TabSlots)
        TabSlots->bNoPointerMoveOnNextClose = true;
    // Read once, because override cursors stack and each set needs its own restore, even if the
    // shutting-down flag changes during the close.
    const bool busyCursor = !Host.Run.bShuttingDown;
    if (busyCursor)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    GuardedStep([&] { Host.TabStrip.pHotTabPanel->CloseBtnImageMouseDown(Qt::LeftButton); });
    // The start-up cursor shows while the close runs; it does not outlive it.
    if (busyCursor)
        QGuiApplication::restoreOverrideCursor();
    // With no hot panel left, another call returns at the top instead of closing the same panel
    // twice.
    Host.TabStrip.pHotTabPanel = nullptr;
}
