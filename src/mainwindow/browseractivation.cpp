// Activation and deactivation of the main window and of the application: the title bar's
// active flag, the program's own floating windows that keep it, and the activation "click"
// that gives an unfocused, scrollable page the keyboard focus when the window comes back.
//
// The page lives in a web view that keeps its own focus, so a window activated by its frame or
// by task switching often holds a page on which the keyboard does not scroll. The activation
// click gives the view the focus by focus calls inside the program (no input is made up for the
// desktop); it is asked for only when the page can scroll and nothing on it is selected, so no
// link is followed and no selection is lost.
#include "browserframe.h"
#include "browserwindow.h"

#include "downloads/downloadsmodule.h"
#include "pictures/picturesmodule.h"
#include "foundation/messagedlg.h"
#include "foundation/inputhelpers.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowupdatelock.h"
#include "mastertimer.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"
#include "tabdropdownmenu.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWindow>

namespace {

TEmbeddedWB *activeBrowserOf(TfrmBrowser &browser)
{
    return qobject_cast<TEmbeddedWB *>(browser.pGlobalActiveTabsWB.data());
}

bool shownAndActive(const QWidget *window)
{
    return window && window->isVisible() && window->isActiveWindow();
}

} // namespace

bool TfrmBrowser::PointOverPageArea(const QPoint &globalPos)
{
    // The page area of the active tab without its scroll bars.
    TEmbeddedWB *view = activeBrowserOf(*this);
    if (!view || !view->isVisible())
        return false;
    const QRect page(view->mapToGlobal(QPoint(0, 0)), view->size());
    return page.adjusted(0, 0, -iVScrollWidth, -iVScrollWidth).contains(globalPos);
}

bool TfrmBrowser::OwnFloatingWindowActive()
{
    QWidget *navigator = frm3DNavigator();
    if (shownAndActive(navigator))
        return true;
    if (frmMultiLoadOverLay && frmMultiLoadOverLay->isVisible())
        return true;
    QWidget *active = QApplication::activeWindow();
    if (active && qobject_cast<TfrmMessageDlg *>(active))
        return true;
    if (shownAndActive(SpecialMenu()))
        return true;
    if (shownAndActive(frmBigThumb))
        return true;
    if (active && active->objectName() == QLatin1String("frmWordTool") && active->isVisible())
        return true;
    return false;
}

void TfrmBrowser::AskForActivationClickIfPageWantsIt()
{
    // Steps c. to e.: a page with something to scroll and no selection is clicked into three
    // ticks later. The page answers later; the answer counts only while the window still wants
    // the click then.
    QPointer<TEmbeddedWB> view = activeBrowserOf(*this);
    if (!view)
        return;
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Selection | TSnapshotOptions::Metrics;
    options.includeFrames = false;
    options.textLimit = 64;
    QPointer<TfrmBrowser> self = this;
    view->RequestSnapshot(options, [self, view](const TDocSnapshot &snapshot) {
        if (!self || !view || self->bShuttingDown || self->bDestroying || !self->bTitleBarActive ||
            view != self->pGlobalActiveTabsWB.data())
            return;
        self->ActivationClickDecision(snapshot, view->height());
    });
}

void TfrmBrowser::ActivationClickDecision(const TDocSnapshot &snapshot, int viewHeight)
{
    const TDocInfo *top = snapshot.top();
    if (!snapshot.ok || !top)
        return; // the page could not be read: no click
    // c. Nothing to scroll: the engine reports a document at least as high as its view, so a
    // page no higher than the view has nothing to scroll.
    if (top->scrollHeight <= viewHeight)
        return;
    // d. A selection on the page must survive.
    MasterTimer->state.bSkipActivationClick = !top->selection.isEmpty();
    // e. The click three ticks from now.
    MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, 3);
}

void TfrmBrowser::ApplicationEvents1Activate(QObject *)
{
    if (bShuttingDown || bDestroying || bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        ShowOrHide3DNavigatorForAppState(false);
        if (!isVisible())
            return;
        QWidget *foreground = QApplication::activeWindow();
        if (foreground == this ||
            (pGlobalActiveTabsWB && AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(12, foreground, pGlobalActiveTabsWB)) ||
            AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(12, foreground, this))
            bTitleBarActive = true;
        bool pointInside = false;
        const bool noPopOrDownloadWindow = MasterTimer->state.iBrowsePopCount <= 0 &&
            (!Downloads->DownloadForm || Downloads->DownloadForm->isHidden());
        if (bTitleBarActive ||
            (!isMinimized() &&
             (noPopOrDownloadWindow || !BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, pointInside))))
            MakeTitleBarActiveIfTrue(true);
        // The activation click, for a window in front with its tabs settled and an unfocused page.
        if (bTitleBarActive && !isMinimized() && bMultiLoadComplete && !MasterTimer->state.bClosingMultipleTabs &&
            !bClosingAllTabs && !bModalUIUp) {
            TEmbeddedWB *view = activeBrowserOf(*this);
            // a. The page has the focus, or it loads.
            // b. The pointer is over the page: the user's own click reaches it.
            if (view && !WBDocumentHasFocus(view) && !view->Busy() && !PointOverPageArea(QCursor::pos()))
                AskForActivationClickIfPageWantsIt();
        }
    });
    GuardedStep([&] {
        if (!isVisible())
            return;
        SetAeroGlassEnabledFlag();
        DoNCBorderRedrawNow();
    });
}

void TfrmBrowser::ApplicationEvents1Deactivate(QObject *)
{
    if (bShuttingDown || bDestroying || bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, kCountdownIdle);
        iAddressEditPanelNum = 0;
        ShowOrHide3DNavigatorForAppState(false);
        if (!isVisible())
            return;
        if (!bStartingUp)
            MakeTitleBarActiveIfTrue(false);
        // (The process's working set is the system's to manage here.)
        // The application no longer holds the activation: another program's window has it. The
        // program's helper windows (the cleanup and thumbnail helpers) are programs of their
        // own whose windows this process cannot see; the title bar goes inactive for any.
        if (!OwnFloatingWindowActive()) {
            if (!bStartingUp)
                bTitleBarActive = false;
            if (Pictures->bLinkPreviewOn)
                Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        }
        // Otherwise the page's active element would be checked for being editable; the answer
        // is not used here.
    });
}

void TfrmBrowser::FormActivate(QObject *)
{
    if (Frame)
        Frame->bMediaURLWindowActive = false;
    bTitleBarActive = true;
    MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, kCountdownIdle);
    if (bShuttingDown || bDestroying || bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        MakeTitleBarActiveIfTrue(true);
        if (bWindowUpdateLocked || !ApplicationActive() || QApplication::activeWindow() != this || !isVisible() ||
            isMinimized() || !bMultiLoadComplete || bClosingAllTabs || MasterTimer->state.bClosingMultipleTabs)
            return;
        TEmbeddedWB *view = activeBrowserOf(*this);
        if (!bModalUIUp && view && !WBDocumentHasFocus(view) && !view->Busy()) {
            const QPoint cursor = QCursor::pos();
            const bool popClickRuns = MasterTimer->Ticks(&TCountdowns::iPopClickActivateTicksLeft) > 0;
            const bool outside = !frameGeometry().contains(cursor);
            // The pointer on the page's scroll bars: at the right edge of the tab area, or within
            // a tab row's height of its bottom.
            bool onScrollBar = false;
            if (pnlMaster) {
                const QRect area(pnlMaster->mapToGlobal(QPoint(0, 0)), pnlMaster->size());
                onScrollBar = area.contains(cursor) &&
                    (cursor.x() >= area.right() - iVScrollWidth || cursor.y() >= area.bottom() - iTabRowHeight);
            }
            if (!((outside || PointOverPageArea(cursor)) && popClickRuns) && !onScrollBar)
                AskForActivationClickIfPageWantsIt();
        }
        if (!bStartingUp) {
            RedrawWindowNowUnlessLocked(this);
            update();
        }
    });
    GuardedStep([&] {
        SetAeroGlassEnabledFlag();
        DoNCBorderRedrawNow();
    });
}

void TfrmBrowser::FormDeactivate(QObject *)
{
    if (bShuttingDown || bDestroying || bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, kCountdownIdle);
        iAddressEditPanelNum = 0;
        if (bStartingUp)
            return;
        MakeTitleBarActiveIfTrue(false);
        if (ApplicationActive() && OwnFloatingWindowActive()) {
            // The program's own message box, menu or floating window took the activation: the
            // window still counts as active.
            bTitleBarActive = true;
            MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, kCountdownIdle);
            return;
        }
        if (bMultiLoadComplete && MasterTimer->state.iPluginHoverTicks > kCountdownIdle && Frame)
            Frame->bPriorityRestorePending = true;
        MasterTimer->state.iPluginHoverTicks = kCountdownIdle;
        MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, 200);
        bTitleBarActive = false;
    });
    DoNCBorderRedrawNow();
}

void TfrmBrowser::FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT()
{
    // The activation click, made by focus calls: the page's view takes the keyboard focus as
    // a click at the page area's top-left corner would give it. The message hook is off
    // meanwhile so that the program's own focus change is not taken for the user's input.
    QObject *hook = ApplicationMessageHook();
    if (hook)
        qApp->removeEventFilter(hook);
    GuardedStep([&] {
        iAddressEditPanelNum = 0;
        iFeuxClickTicks = 10;
        if (TEmbeddedWB *view = activeBrowserOf(*this)) {
            view->activateWindow();
            view->SetFocusToDoc();
            MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
            if (!bTimerTHXEnabled)
                QCoreApplication::processEvents();
            view->ClearSelection();
        }
    });
    MasterTimer->state.bSkipActivationClick = false;
    if (hook)
        qApp->installEventFilter(hook);
}

void TfrmBrowser::SetAeroGlassEnabledFlag()
{
    // The window manager composes the desktop; there is nothing to ask it.
    MasterTimer->bracket.bAeroGlassEnabled = true;
}
