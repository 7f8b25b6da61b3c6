// The window's own buttons: Home and the title bar's pictures.
#include "browserbuttons.h"

#include "browserframestate.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/mastertimerport.h"
#include "foundation/prefkeys.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationmodule.h"
#include "platform/system.h"
#include "platform/webbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

TWindowButtons::TWindowButtons(TWindowHost &window, TControlHost &host, TBrowserControls &controls,
                               TBrowserFrameState &state, TPrefsSnapshot &prf, qint64 &dwSysBtnDownTick,
                               QPointer<QWidget> &frmMultiLoadOverLay,
                               TPeer<TMasterTimerPort> masterTimer, TPeer<TNavigationModule> navigation)
    : Window(window)
    , Host(host)
    , Controls(controls)
    , State(state)
    , Prf(prf)
    , dwSysBtnDownTick(dwSysBtnDownTick)
    , frmMultiLoadOverLay(frmMultiLoadOverLay)
    , MasterTimer(std::move(masterTimer))
    , Navigation(std::move(navigation))
{ }

// --- Home.

void TWindowButtons::btnHomeClick(QObject *)
{
    TRunState &Run = Host.Run;
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown || bStartingUp)
        return;
    bOwnDialogShowing = false;
    Host.Marks.iHideHintTicks = 3;
    Host.HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    TTabPanel *tab = Host.Slots.pGlobalActiveTP;
    auto *browser = qobject_cast<TEmbeddedWB *>(Host.Slots.pGlobalActiveTabsWB.data());
    if (!tab || !browser)
        return;
    // A tab at level 3 or more loads the home page where it is. At 2 or less the address goes
    // along with the change to level 3, and Go is not called here.
    if (tab->Tab().iTrustLevel > 2)
        Navigation->Go(browser, State.sHomePageURL);
    else
        tab->ChangeTabPanelTrustStatusTo(3, true, State.sHomePageURL);
}

// --- The title bar's pictures.

void TWindowButtons::SysImageButtonsMouseDown(QObject *sender, Qt::MouseButton)
{
    auto *picture = qobject_cast<QWidget *>(sender);
    if (!picture)
        return;
    dwSysBtnDownTick = PlatformSystem::monotonicMs();
    picture->move(picture->x(), 3); // pressed
    // While this is set, btnHomeClick and the application's activation and deactivation handlers
    // return at once, so a press on close or relaunch sets off none of their work.
    if (sender == Controls.TitleStrip.imageFormClose || sender == Controls.TitleStrip.imageFormRelaunch)
        Host.Run.bCloseOrRelaunchBtnDown = true;
}

// Settles a press begun in SysImageButtonsMouseDown: the picture goes back up first, whatever
// follows, and then the sender picks the action. Only a release over the picture within two
// seconds acts.
void TWindowButtons::SysImageButtonsMouseUp(QObject *sender, Qt::MouseButton, bool inside)
{
    auto *picture = qobject_cast<QWidget *>(sender);
    if (!picture)
        return;
    picture->move(picture->x(), 2);
    // Exactly 2000 ms still counts, 2001 cancels. A cancelled press has to drop the flag, or Home
    // and the activation handlers would stay switched off.
    if (!inside || PlatformSystem::monotonicMs() - dwSysBtnDownTick > 2000) {
        Host.Run.bCloseOrRelaunchBtnDown = false;
        return;
    }
    if (sender == Controls.TitleStrip.imageFormMinimize) {
        MasterTimer->Arm(&TCountdowns::iSysButtonClickTicks, 50);
        Window.Window().showMinimized();
        MasterTimer->Arm(&TCountdowns::i3DNavShowTicksLeft, 45);
        // Minimizing the main window is not relied on to take the floating pad and the overlay
        // along, so both are hidden here.
        if (QWidget *pad = Window.frm3DNavigator(); pad && pad->isVisible())
            pad->hide();
        if (frmMultiLoadOverLay)
            frmMultiLoadOverLay->hide();
        return;
    }
    if (sender == Controls.TitleStrip.imageFormRestore) {
        MaximizeRestoreToggle();
        return;
    }
    if (sender == Controls.TitleStrip.imageFormRelaunch || sender == Controls.TitleStrip.imageFormClose) {
        // Closes the window; the relaunch picture first asks whether the same tabs are to open
        // at the next start.
        Window.CloseThenRelaunchSameTabs(sender == Controls.TitleStrip.imageFormRelaunch);
    }
}

// Switches between maximized and normal size behind a lock on window updates. The title bar's
// labels are hidden and the window title emptied first; after the unlock they are rebuilt from the
// preferences and the saved caption.
void TWindowButtons::MaximizeRestoreToggle()
{
    // The lock flag also keeps out a second toggle: processEvents below can deliver another click
    // while this one is still running.
    if (bStartingUp || Host.Marks.iPostStartupTicksLeft != -9 || bWindowUpdateLocked ||
        MasterTimer->Ticks(&TCountdowns::iFocusDocTicksLeft) > 0)
        return;
    QWidget &window = Window.Window();
    TBrowserControls::TTitleStrip &TitleStrip = Controls.TitleStrip;
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(&window);
    TitleStrip.lblUsernameNickOtherTitlebar->hide();
    TitleStrip.lblTitleBarCaption->hide();
    TitleStrip.lblUsernameNickOtherTitlebar->clear();
    const QString caption = window.windowTitle();
    window.setWindowTitle(QString());
    GuardedStep([&] {
        if (window.isMaximized())
            window.showNormal();
        else
            window.showMaximized();
        // Pending resize and layout events run while updates are still locked, so the caption
        // label's width is tested below only after they have been handled.
        QApplication::processEvents();
    });
    UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    const QString nick = Prf.stringValue(QStringLiteral("Unamniktistr"));
    // A nickname made only of blanks counts as none, but one that is used keeps its outer blanks,
    // because the trimmed text serves the test alone.
    TitleStrip.lblUsernameNickOtherTitlebar->setText(
        Prf.boolValue(QStringLiteral("Unamnicktitl")) && !nick.trimmed().isEmpty() ? nick : QStringLiteral("Corvalon"));
    TitleStrip.lblUsernameNickOtherTitlebar->show();
    window.setWindowTitle(caption);
    TBrowserControls::TPrefPages &PrefPages = Controls.PrefPages;
    // The checkbox decides, not whether the label was visible before. At 19 pixels wide or less it
    // stays hidden, at 20 it appears.
    TitleStrip.lblTitleBarCaption->setVisible(PrefPages.cbShowPageTitleOnTitleBar && PrefPages.cbShowPageTitleOnTitleBar->isChecked() &&
                                   TitleStrip.lblTitleBarCaption->width() > 19);
    RedrawWindowNowUnlessLocked(&window);
}
