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
#include "foundation/inputhelpers.h"
#include "foundation/messagedlg.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "mastertimer.h"
#include "pictures/picturesmodule.h"
#include "platform/system.h"
#include "platform/webbrowser.h"
#include "platform/windirectory.h"
#include "slots/tabslotsmodule.h"
#include "slots/tabdropdownmenu.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWindow>

namespace {

TEmbeddedWB *activeBrowserOf(TfrmBrowser &browser)
{
    return qobject_cast<TEmbeddedWB *>(browser.Slots.pGlobalActiveTabsWB.data());
}

bool shownAndActive(const QWidget *window)
{
    return window && window->isVisible() && window->isActiveWindow();
}

} // namespace

TActivationTaker ActivationTakerFor(const QString &foregroundClass, bool startingUp)
{
    if (foregroundClass != QLatin1String(kClassSweepwarden) && foregroundClass != QLatin1String(kClassKindlemaster))
        return TActivationTaker::Foreign;
    return startingUp ? TActivationTaker::HelperWhileStartingUp : TActivationTaker::HelperAfterStartUp;
}

QString HelperWindowClassOfProcess(qint64 processId)
{
    if (processId <= 0)
        return {};
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows()) {
        if (w.processId == processId &&
            (w.className == QLatin1String(kClassSweepwarden) || w.className == QLatin1String(kClassKindlemaster)))
            return w.className;
    }
    return {};
}

TElementRef FocusedEditableElement(const TDocSnapshot &snapshot)
{
    // From the top document into the frame that holds the focus, at most nine frames deep.
    int doc = 0;
    for (int depth = 0; depth <= 9 && doc >= 0 && doc < snapshot.docs.size(); ++depth) {
        const TFocusedInfo &focused = snapshot.docs.at(doc).focused;
        if (focused.editable)
            return focused.ref;
        if (focused.tag != QLatin1String("IFRAME") && focused.tag != QLatin1String("FRAME"))
            return {};
        // The frame's document is the child of this one that reports a focused element.
        const int parent = doc;
        doc = -1;
        for (int i = 0; i < snapshot.docs.size(); ++i) {
            if (snapshot.docs.at(i).parent == parent && !snapshot.docs.at(i).focused.tag.isEmpty()) {
                doc = i;
                break;
            }
        }
    }
    return {};
}

void TfrmBrowser::RememberEditableElementOfActivePage()
{
    if (!Frame)
        return;
    Frame->rememberedEditableView.clear();
    Frame->rememberedEditable = {};
    QPointer<TEmbeddedWB> view = activeBrowserOf(*this);
    if (!view)
        return;
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Focus;
    options.textLimit = 64;
    QPointer<TfrmBrowser> self = this;
    view->RequestSnapshot(options, [self, view](const TDocSnapshot &snapshot) {
        if (!self || !view || !self->Frame || self->Run.bShuttingDown || self->Run.bDestroying)
            return;
        const TElementRef editable = FocusedEditableElement(snapshot);
        if (editable.isNull())
            return;
        self->Frame->rememberedEditableView = view.data();
        self->Frame->rememberedEditable = editable;
    });
}

bool TfrmBrowser::PointOverPageArea(const QPoint &globalPos)
{
    // The page area of the active tab without its scroll bars.
    TEmbeddedWB *view = activeBrowserOf(*this);
    if (!view || !view->isVisible())
        return false;
    const QRect page(view->mapToGlobal(QPoint(0, 0)), view->size());
    return page.adjusted(0, 0, -Layout->iVScrollWidth, -Layout->iVScrollWidth).contains(globalPos);
}

bool TfrmBrowser::OwnFloatingWindowActive()
{
    QWidget *navigator = frm3DNavigator();
    if (shownAndActive(navigator))
        return true;
    if (FloatingPanels->frmMultiLoadOverLay && FloatingPanels->frmMultiLoadOverLay->isVisible())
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
        if (!self || !view || self->Run.bShuttingDown || self->Run.bDestroying || !self->bTitleBarActive ||
            view != self->Slots.pGlobalActiveTabsWB.data())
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
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        ShowOrHide3DNavigatorForAppState(false);
        if (!isVisible())
            return;
        QWidget *foreground = QApplication::activeWindow();
        if (foreground == this ||
            (Slots.pGlobalActiveTabsWB && AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(12, foreground, Slots.pGlobalActiveTabsWB)) ||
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
        if (bTitleBarActive && !isMinimized() && Run.bMultiLoadComplete && !MasterTimer->state.bClosingMultipleTabs &&
            !Run.bClosingAllTabs && !bModalUIUp) {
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
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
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
        // The application no longer holds the activation: another program's window has it. One
        // of the program's helpers (the cleanup and the thumbnail helper) gets it back at once.
        bool helperTookIt = false;
        const qint64 foreground = PlatformSystem::ForegroundWindowProcessId();
        if (!OwnFloatingWindowActive() && foreground != QCoreApplication::applicationPid()) {
            switch (ActivationTakerFor(HelperWindowClassOfProcess(foreground), bStartingUp)) {
            case TActivationTaker::Foreign:
                if (!bStartingUp)
                    bTitleBarActive = false;
                if (Pictures->bLinkPreviewOn)
                    Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
                break;
            case TActivationTaker::HelperWhileStartingUp:
                TakeTheActivationBackFromAHelper(true);
                break;
            case TActivationTaker::HelperAfterStartUp:
                helperTookIt = true;
                TakeTheActivationBackFromAHelper(false);
                break;
            }
        }
        // The editable element the user was in, for the page's focus when the window comes
        // back.
        if (!bStartingUp && !helperTookIt)
            RememberEditableElementOfActivePage();
    });
}

void TfrmBrowser::TakeTheActivationBackFromAHelper(bool startingUp)
{
    TEmbeddedWB *view = activeBrowserOf(*this);
    if (startingUp) {
        // The session question of the start, when it is up, else the main window.
        QWidget *front = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("TfrmRestoreSess") && w->isVisible())
                front = w;
        if (!front && isVisible())
            front = this;
        if (front) {
            front->raise();
            front->activateWindow();
        }
        if (view)
            view->SetFocusToDoc();
        return;
    }
    MakeTitleBarActiveIfTrue(true);
    bool pointInside = false;
    const bool noPopOrDownloadWindow =
        MasterTimer->state.iBrowsePopCount <= 0 && (!Downloads->DownloadForm || Downloads->DownloadForm->isHidden());
    if (bTitleBarActive ||
        (!isMinimized() &&
         (noPopOrDownloadWindow || !BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, pointInside)))) {
        raise();
        activateWindow();
        if (view)
            view->SetFocusToDoc();
    }
}

void TfrmBrowser::FormActivate(QObject *)
{
    if (Frame)
        Frame->bMediaURLWindowActive = false;
    bTitleBarActive = true;
    MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, kCountdownIdle);
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        MakeTitleBarActiveIfTrue(true);
        if (bWindowUpdateLocked || !ApplicationActive() || QApplication::activeWindow() != this || !isVisible() ||
            isMinimized() || !Run.bMultiLoadComplete || Run.bClosingAllTabs || MasterTimer->state.bClosingMultipleTabs)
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
                    (cursor.x() >= area.right() - Layout->iVScrollWidth || cursor.y() >= area.bottom() - iTabRowHeight);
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
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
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
        if (Run.bMultiLoadComplete && MasterTimer->state.iPluginHoverTicks > kCountdownIdle && Frame)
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
            // The editable element the user was in when the application was left takes the
            // focus again, as the click into the page gives it the page's own focus.
            if (Frame && Frame->rememberedEditableView == view && !Frame->rememberedEditable.isNull())
                view->ActOnElement(Frame->rememberedEditable, TEmbeddedWB::ElementAction::Focus);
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
