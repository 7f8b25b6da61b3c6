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
#include "titlebar.h"
#include "browsercontrols.h"
#include "floatingpanels.h"
#include "windowhost.h"
#include "windowlayout.h"

#include "downloads/downloadsmodule.h"
#include "foundation/controlhost.h"
#include "foundation/inputhelpers.h"
#include "foundation/messagedlg.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "mastertimer.h"
#include "pictures/pagecontentrule.h"
#include "pictures/picturesmodule.h"
#include "platform/system.h"
#include "platform/webbrowser.h"
#include "platform/windirectory.h"
#include "slots/tabslotsmodule.h"
#include "slots/tabdropdownmenu.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QWebEnginePage>
#include <QPointer>
#include <QWindow>

namespace {

TEmbeddedWB *activeBrowserOf(TControlHost &host)
{
    return qobject_cast<TEmbeddedWB *>(host.Slots.pGlobalActiveTabsWB.data());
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

void TBrowserFrame::RememberEditableElementOfActivePage()
{
    rememberedEditableView.clear();
    rememberedEditable = {};
    QPointer<TEmbeddedWB> view = activeBrowserOf(Host);
    if (!view)
        return;
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Focus;
    options.textLimit = 64;
    QPointer<TBrowserFrame> self = this;
    view->RequestSnapshot(options, [self, view](const TDocSnapshot &snapshot) {
        if (!self || !view || self->Host.Run.bShuttingDown || self->Host.Run.bDestroying)
            return;
        const TElementRef editable = FocusedEditableElement(snapshot);
        if (editable.isNull())
            return;
        self->rememberedEditableView = view.data();
        self->rememberedEditable = editable;
    });
}

bool TBrowserFrame::PointOverPageArea(const QPoint &globalPos, bool *overScrollBar)
{
    // The page area of the active tab without the bands its scroll bars take.
    if (overScrollBar)
        *overScrollBar = false;
    TEmbeddedWB *view = activeBrowserOf(Host);
    if (!view || !view->isVisible())
        return false;
    TPageContentProbe probe;
    probe.pointer = view->mapFromGlobal(globalPos);
    probe.area = view->size();
    if (QWidget *master = Host.Widgets.pnlMaster)
        probe.container = QRect(view->mapFromGlobal(master->mapToGlobal(QPoint(0, 0))), master->size());
    probe.address = view->LocationURL();
    if (view->page())
        probe.documentSize = view->page()->contentsSize().toSize();
    probe.scrollBarWidth = Layout.iVScrollWidth;
    return PointerOverPageContent(probe, overScrollBar);
}

bool TBrowserFrame::OwnFloatingWindowActive()
{
    QWidget *navigator = WindowHost.frm3DNavigator();
    if (shownAndActive(navigator))
        return true;
    if (FloatingPanels.frmMultiLoadOverLay && FloatingPanels.frmMultiLoadOverLay->isVisible())
        return true;
    QWidget *active = QApplication::activeWindow();
    if (active && qobject_cast<TfrmMessageDlg *>(active))
        return true;
    if (shownAndActive(qobject_cast<TfrmMySpecialMenu *>(Host.Widgets.frmMySpecialMenu.data())))
        return true;
    if (shownAndActive(Host.Widgets.frmBigThumb))
        return true;
    if (active && active->objectName() == QLatin1String("frmWordTool") && active->isVisible())
        return true;
    return false;
}

bool TBrowserFrame::OwnDialogTookTheActivation() const
{
    QWidget *active = QApplication::activeWindow();
    if (!active || active == &Form || !active->isVisible())
        return false;
    if (active == Host.Widgets.frmBigThumb.data())
        return true;
    return qobject_cast<TfrmMessageDlg *>(active) || qobject_cast<QMessageBox *>(active) ||
        qobject_cast<QFileDialog *>(active) || qobject_cast<QPrintDialog *>(active) ||
        qobject_cast<QColorDialog *>(active) || qobject_cast<QFontDialog *>(active) ||
        qobject_cast<QInputDialog *>(active);
}

void TBrowserFrame::AskForActivationClickIfPageWantsIt()
{
    // Steps c. to e.: a page with something to scroll and no selection is clicked into three
    // ticks later. The page answers later; the answer counts only while the window still wants
    // the click then.
    QPointer<TEmbeddedWB> view = activeBrowserOf(Host);
    if (!view)
        return;
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Selection | TSnapshotOptions::Metrics;
    options.includeFrames = false;
    options.textLimit = 64;
    QPointer<TBrowserFrame> self = this;
    view->RequestSnapshot(options, [self, view](const TDocSnapshot &snapshot) {
        if (!self || !view || self->Host.Run.bShuttingDown || self->Host.Run.bDestroying || !self->Host.Marks.bTitleBarActive ||
            view != self->Host.Slots.pGlobalActiveTabsWB.data())
            return;
        self->ActivationClickDecision(snapshot, view->height());
    });
}

void TBrowserFrame::ActivationClickDecision(const TDocSnapshot &snapshot, int viewHeight)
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

void TBrowserFrame::ApplicationEvents1Activate(QObject *)
{
    if (Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        WindowHost.ShowOrHide3DNavigatorForAppState(false);
        if (!Form.isVisible())
            return;
        QWidget *foreground = QApplication::activeWindow();
        if (foreground == &Form ||
            (Host.Slots.pGlobalActiveTabsWB && AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(12, foreground, Host.Slots.pGlobalActiveTabsWB)) ||
            AnyOfNGenerationsOfGetParentofHandle1IsEqualToHandle2(12, foreground, &Form))
            Host.Marks.bTitleBarActive = true;
        bool pointInside = false;
        const bool noPopOrDownloadWindow = MasterTimer->state.iBrowsePopCount <= 0 &&
            (!Downloads->DownloadWindow() || Downloads->DownloadWindow()->isHidden());
        if (Host.Marks.bTitleBarActive ||
            (!Form.isMinimized() &&
             (noPopOrDownloadWindow || !TitleBar.BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, pointInside))))
            WindowHost.MakeTitleBarActiveIfTrue(true);
        // The activation click, for a window in front with its tabs settled and an unfocused page.
        if (Host.Marks.bTitleBarActive && !Form.isMinimized() && Host.Run.bMultiLoadComplete && !MasterTimer->state.bClosingMultipleTabs &&
            !Host.Run.bClosingAllTabs && !Host.Marks.bModalUIUp) {
            TEmbeddedWB *view = activeBrowserOf(Host);
            // a. The page has the focus, or it loads.
            // b. The pointer is over the page: the user's own click reaches it.
            if (view && !Host.WBDocumentHasFocus(view) && !view->Busy() && !PointOverPageArea(QCursor::pos()))
                AskForActivationClickIfPageWantsIt();
        }
    });
    GuardedStep([&] {
        if (!Form.isVisible())
            return;
        SetAeroGlassEnabledFlag();
        DoNCBorderRedrawNow();
    });
}

void TBrowserFrame::ApplicationEvents1Deactivate(QObject *)
{
    if (Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, kCountdownIdle);
        Host.Marks.iAddressEditPanelNum = 0;
        WindowHost.ShowOrHide3DNavigatorForAppState(false);
        if (!Form.isVisible())
            return;
        if (!bStartingUp)
            WindowHost.MakeTitleBarActiveIfTrue(false);
        // (The process's working set is the system's to manage here.)
        // The application no longer holds the activation: another program's window has it. One
        // of the program's helpers (the cleanup and the thumbnail helper) gets it back at once.
        bool helperTookIt = false;
        const qint64 foreground = PlatformSystem::ForegroundWindowProcessId();
        if (!OwnFloatingWindowActive() && foreground != QCoreApplication::applicationPid()) {
            switch (ActivationTakerFor(HelperWindowClassOfProcess(foreground), bStartingUp)) {
            case TActivationTaker::Foreign:
                if (!bStartingUp)
                    Host.Marks.bTitleBarActive = false;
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

void TBrowserFrame::TakeTheActivationBackFromAHelper(bool startingUp)
{
    TEmbeddedWB *view = activeBrowserOf(Host);
    if (startingUp) {
        // The session question of the start, when it is up, else the main window.
        QWidget *front = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("TfrmRestoreSess") && w->isVisible())
                front = w;
        if (!front && Form.isVisible())
            front = &Form;
        if (front) {
            front->raise();
            front->activateWindow();
        }
        if (view)
            view->SetFocusToDoc();
        return;
    }
    WindowHost.MakeTitleBarActiveIfTrue(true);
    bool pointInside = false;
    const bool noPopOrDownloadWindow =
        MasterTimer->state.iBrowsePopCount <= 0 && (!Downloads->DownloadWindow() || Downloads->DownloadWindow()->isHidden());
    if (Host.Marks.bTitleBarActive ||
        (!Form.isMinimized() &&
         (noPopOrDownloadWindow || !TitleBar.BrowsePopOrDownloadWindowIsOnTopFunc(QPoint(200, 200), false, pointInside)))) {
        Form.raise();
        Form.activateWindow();
        if (view)
            view->SetFocusToDoc();
    }
}

void TBrowserFrame::FormActivate(QObject *)
{
    bMediaURLWindowActive = false;
    Host.Marks.bTitleBarActive = true;
    MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, kCountdownIdle);
    if (Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        WindowHost.MakeTitleBarActiveIfTrue(true);
        if (bWindowUpdateLocked || !Host.ApplicationActive() || QApplication::activeWindow() != &Form || !Form.isVisible() ||
            Form.isMinimized() || !Host.Run.bMultiLoadComplete || Host.Run.bClosingAllTabs || MasterTimer->state.bClosingMultipleTabs)
            return;
        TEmbeddedWB *view = activeBrowserOf(Host);
        if (!Host.Marks.bModalUIUp && view && !Host.WBDocumentHasFocus(view) && !view->Busy()) {
            const QPoint cursor = QCursor::pos();
            const bool popClickRuns = MasterTimer->Ticks(&TCountdowns::iPopClickActivateTicksLeft) > 0;
            const bool outside = !Form.frameGeometry().contains(cursor);
            // The pointer on the page's scroll bars: at the right edge of the tab area, or within
            // a tab row's height of its bottom.
            bool onScrollBar = false;
            if (Host.Widgets.pnlMaster) {
                const QRect area(Host.Widgets.pnlMaster->mapToGlobal(QPoint(0, 0)), Host.Widgets.pnlMaster->size());
                onScrollBar = area.contains(cursor) &&
                    (cursor.x() >= area.right() - Layout.iVScrollWidth || cursor.y() >= area.bottom() - Host.Metrics.iTabRowHeight);
            }
            if (!((outside || PointOverPageArea(cursor)) && popClickRuns) && !onScrollBar)
                AskForActivationClickIfPageWantsIt();
        }
        if (!bStartingUp) {
            RedrawWindowNowUnlessLocked(&Form);
            Form.update();
        }
    });
    GuardedStep([&] {
        SetAeroGlassEnabledFlag();
        DoNCBorderRedrawNow();
    });
}

void TBrowserFrame::FormDeactivate(QObject *)
{
    if (Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, kCountdownIdle);
        Host.Marks.iAddressEditPanelNum = 0;
        if (bStartingUp)
            return;
        WindowHost.MakeTitleBarActiveIfTrue(false);
        if (Host.ApplicationActive() && OwnFloatingWindowActive()) {
            // The program's own message box, menu or floating window took the activation: the
            // window still counts as active.
            Host.Marks.bTitleBarActive = true;
            MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, kCountdownIdle);
            return;
        }
        if (Host.Run.bMultiLoadComplete && MasterTimer->state.iPluginHoverTicks > kCountdownIdle)
            FloatingPanels.bPriorityRestorePending = true;
        MasterTimer->state.iPluginHoverTicks = kCountdownIdle;
        MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, 200);
        Host.Marks.bTitleBarActive = false;
    });
    DoNCBorderRedrawNow();
}

void TBrowserFrame::FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT()
{
    // The activation click, made by focus calls: the page's view takes the keyboard focus as
    // a click at the page area's top-left corner would give it. The message hook is off
    // meanwhile so that the program's own focus change is not taken for the user's input.
    QObject *hook = ApplicationMessageHook();
    if (hook)
        qApp->removeEventFilter(hook);
    GuardedStep([&] {
        Host.Marks.iAddressEditPanelNum = 0;
        iFeuxClickTicks = 10;
        if (TEmbeddedWB *view = activeBrowserOf(Host)) {
            view->activateWindow();
            view->SetFocusToDoc();
            // The editable element the user was in when the application was left takes the
            // focus again, as the click into the page gives it the page's own focus.
            if (rememberedEditableView == view && !rememberedEditable.isNull())
                view->ActOnElement(rememberedEditable, TEmbeddedWB::ElementAction::Focus);
            MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
            if (!Host.Marks.bTimerTHXEnabled)
                QCoreApplication::processEvents();
            view->ClearSelection();
        }
    });
    MasterTimer->state.bSkipActivationClick = false;
    if (hook)
        qApp->installEventFilter(hook);
}

void TBrowserFrame::SetAeroGlassEnabledFlag()
{
    // The window manager composes the desktop; there is nothing to ask it.
    MasterTimer->bracket.bAeroGlassEnabled = true;
}
