// The main window's own frame: the border it paints, resizing from the border and moving by
// the title bar through the window manager, the maximised place, the window menu of the nick
// label, the title bar's relaunch picture, and the desktop's window messages as Qt gives them
// (activation, session end, application commands).
#include "browserframe.h"

#include "browsercontrols.h"
#include "browserframestate.h"
#include "floatingpanels.h"
#include "shutdown.h"
#include "titlebar.h"
#include "windowhost.h"
#include "windowlayout.h"
#include "foundation/controlhost.h"
#include "foundation/prefkeys.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/prefsfile.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "slots/tabslotsmodule.h"
#include "foundation/warnonce.h"
#include "platform/system.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>

namespace {

// How far along each side the corners of the border reach.
constexpr int kCornerReach = 16;
// How long the window manager is given to maximise the window before its place is checked.
constexpr int kMaximizedPlaceCheckMs = 300;

QWindow *windowOf(QWidget &widget)
{
    return widget.windowHandle();
}

} // namespace

// --- The frame object.

TBrowserFrame::TBrowserFrame(TWindowHost &window, TControlHost &host, TBrowserControls &controls,
                             TBrowserFrameState &state, TTitleBar &titleBar, TWindowLayout &layout,
                             TFloatingPanels &floatingPanels, TPrefsSnapshot &prf, TPeer<TMasterTimer> masterTimer,
                             TPeer<TTabSlotsModule> tabSlots, TPeer<TNavigationModule> navigation,
                             TPeer<TFavouritesModule> favourites, TPeer<TDownloadsModule> downloads,
                             TPeer<TPicturesModule> pictures, TPeer<TGroupsModule> groups, TPeer<TShutDown> shutDown)
    : WindowHost(window)
    , Form(window.Window())
    , Host(host)
    , Controls(controls)
    , State(state)
    , TitleBar(titleBar)
    , Layout(layout)
    , FloatingPanels(floatingPanels)
    , Prf(prf)
    , MasterTimer(std::move(masterTimer))
    , TabSlots(std::move(tabSlots))
    , Navigation(std::move(navigation))
    , Favourites(std::move(favourites))
    , Downloads(std::move(downloads))
    , Pictures(std::move(pictures))
    , Groups(std::move(groups))
    , ShutDown(std::move(shutDown))
{ }

TBrowserFrame::~TBrowserFrame()
{
    if (m_attached && qApp)
        qApp->removeEventFilter(this);
}

void TBrowserFrame::Attach()
{
    if (m_attached)
        return;
    m_attached = true;
    // The user's border colours, when the start read them. The border is painted in the title
    // bar's colours, so a colour the user picks later shows at once.
    if (Prf.contains(QStringLiteral("TWvBdClrLt")))
        TitleBar.iBorderLightColor = Prf.intValue(QStringLiteral("TWvBdClrLt"));
    if (Prf.contains(QStringLiteral("TWvBdClrDk")))
        TitleBar.iBorderDarkColor = Prf.intValue(QStringLiteral("TWvBdClrDk"));
    const int border = Host.Metrics.iSideBorderCX;
    Form.setContentsMargins(border, border, border, border);
    Form.setMouseTracking(true);
    Form.setMinimumSize(kMinFormWidth, kMinFormHeight);
    Form.installEventFilter(this);
    if (Controls.TitleStrip.lblUsernameNickOtherTitlebar)
        Controls.TitleStrip.lblUsernameNickOtherTitlebar->installEventFilter(this);
    qApp->installEventFilter(this);

    // The application gains or loses the activation.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            ApplicationEvents1Activate(qApp);
        else
            ApplicationEvents1Deactivate(qApp);
    });
    // The end of the desktop session: the session manager asks first, then the program quits.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &manager) { CommitDataRequest(manager); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { WMEndSession(); });

    popupWindowMenu = new QMenu(&Form);
    popupWindowMenu->setObjectName(QStringLiteral("popupWindowMenu"));
    auto entry = [this](const char *name, const QString &caption, auto action) {
        QAction *a = popupWindowMenu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    miWindowRestore = entry("miWindowRestore", QStringLiteral("&Restore"), [this] { Form.showNormal(); });
    miWindowMove = entry("miWindowMove", QStringLiteral("&Move"), [this] { StartWindowMove(); });
    miWindowSize =
        entry("miWindowSize", QStringLiteral("&Size"), [this] { StartFrameDrag(Qt::RightEdge | Qt::BottomEdge); });
    miWindowMinimize = entry("miWindowMinimize", QStringLiteral("Mi&nimize"), [this] { Form.showMinimized(); });
    miWindowMaximize = entry("miWindowMaximize", QStringLiteral("Ma&ximize"), [this] { Form.showMaximized(); });
    popupWindowMenu->addSeparator();
    miWindowClose = entry("miWindowClose", QStringLiteral("&Close"), [this] { Form.close(); });
    miWindowClose->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    UpdateWindowMenu();
}

void TBrowserFrame::UpdateWindowMenu()
{
    if (!popupWindowMenu)
        return;
    const bool maximized = Form.isMaximized();
    const bool minimized = Form.isMinimized();
    miWindowRestore->setEnabled(maximized || minimized);
    miWindowMove->setEnabled(!maximized);
    miWindowSize->setEnabled(!maximized);
    miWindowMinimize->setEnabled(!minimized);
    miWindowMaximize->setEnabled(!maximized);
}

Qt::Edges TBrowserFrame::EdgesAt(const QPoint &pos) const
{
    if (Form.isMaximized() || Form.isFullScreen())
        return {};
    return FrameEdgesAt(pos, Form.size(), Host.Metrics.iSideBorderCX, kCornerReach);
}

bool TBrowserFrame::StartFrameDrag(Qt::Edges edges)
{
    QWindow *window = windowOf(Form);
    if (!window || !edges || Form.isMaximized())
        return false;
    bTitleDragFrameOn = true;
    // The master timer ends the drag once the left button is up again.
    MasterTimer->Arm(&TCountdowns::iMinSizeCheckTicksLeft, 1);
    if (window->startSystemResize(edges))
        return true;
    // No window manager to resize it: the drag ends at once.
    MasterTimer->Arm(&TCountdowns::iMinSizeCheckTicksLeft, kCountdownIdle);
    GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue();
    return false;
}

bool TBrowserFrame::StartWindowMove()
{
    QWindow *window = windowOf(Form);
    return window && !Form.isMaximized() && window->startSystemMove();
}

bool TBrowserFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &Form)
        return WindowEvent(event);
    if (watched == Controls.TitleStrip.lblUsernameNickOtherTitlebar) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            lblUsernameNickOtherTitlebarMouseDown(watched, Qt::LeftButton);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            lblUsernameNickOtherTitlebarMouseUp(watched, Qt::RightButton);
            return true;
        }
    }
    return ApplicationEvent(watched, event);
}

bool TBrowserFrame::WindowEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        PaintBorder();
        break;
    case QEvent::MouseMove: {
        // Over the border: the pointer shows the edge it would grab.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges = EdgesAt(mouse->position().toPoint());
        if (edges)
            Form.setCursor(FrameCursorFor(edges));
        else
            Form.unsetCursor();
        break;
    }
    case QEvent::Leave:
        Form.unsetCursor();
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const Qt::Edges edges = EdgesAt(mouse->position().toPoint());
        if (edges && !Host.Run.bShuttingDown && !Host.Run.bDestroying && !Host.Run.bCloseOrRelaunchBtnDown)
            return StartFrameDrag(edges);
        break;
    }
    case QEvent::Show:
        // A window maximised before it was shown is placed once it shows.
        if (Form.isMaximized())
            QTimer::singleShot(kMaximizedPlaceCheckMs, this, [this] { ApplyMaximizedPlacement(); });
        break;
    case QEvent::WindowStateChange: {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        WMGetMinMaxInfo();
        // The window manager places a maximised window in its own time; the place is checked
        // once it had the time to. The normal place is kept for the restore.
        if (Form.isMaximized()) {
            m_normalPlace = Form.normalGeometry();
            QTimer::singleShot(kMaximizedPlaceCheckMs, this, [this] { ApplyMaximizedPlacement(); });
        } else if ((change->oldState() & Qt::WindowMaximized) && !Form.isMinimized() && !Form.isFullScreen()) {
            // A restored window that still covers the maximised place (no window manager put
            // it back) goes back to its normal place.
            QTimer::singleShot(kMaximizedPlaceCheckMs, this, [this] {
                QWindow *native = Form.windowHandle();
                const QScreen *screen = Form.screen();
                if (native && screen && !Form.isMaximized() && !Form.isMinimized() && m_normalPlace.isValid() &&
                    Form.geometry().contains(screen->availableGeometry()))
                    native->setGeometry(m_normalPlace);
            });
        }
        UpdateWindowMenu();
        DoNCBorderRedrawNow();
        break;
    }
    case QEvent::WindowActivate:
        // A press held while the window becomes active made the activation (a click on it).
        WMActivate(QGuiApplication::mouseButtons() != Qt::NoButton ? 2 : 1);
        FormActivate(&Form);
        break;
    case QEvent::WindowDeactivate:
        WMActivate(0);
        FormDeactivate(&Form);
        break;
    default:
        break;
    }
    return false;
}

bool TBrowserFrame::ApplicationEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A press on the title bar or on the gradient that fills it (a press that the gradient
    // leaves goes on to the title bar: it counts once).
    if (type == QEvent::MouseButtonPress && event != m_lastTitleBarPress && Controls.Panels.pnlFeuxTop) {
        auto *pressed = qobject_cast<QWidget *>(watched);
        if (pressed &&
            (pressed == Controls.Panels.pnlFeuxTop ||
             (pressed->parentWidget() == Controls.Panels.pnlFeuxTop && pressed->objectName() == QLatin1String("gradTBar")))) {
            m_lastTitleBarPress = event;
            m_titleBarPressPos = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            pnlFeuxTopMouseDown(watched, static_cast<QMouseEvent *>(event)->button());
            return false;
        }
    }
    if (type == QEvent::MouseButtonRelease)
        m_lastTitleBarPress = nullptr;
    // The title bar was pressed: the window moves once the pointer does.
    if (m_movePending || m_moving) {
        if (type == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (!(mouse->buttons() & Qt::LeftButton)) {
                EndTitleBarMove(); // the release went elsewhere
                return false;
            }
            return TitleBarMoveTo(mouse->globalPosition().toPoint());
        }
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)
            EndTitleBarMove();
    }
    // The application commands: the multimedia keys and the mouse's back and forward buttons,
    // wherever in the main window they come, pages included.
    const int command = AppCommandOfEvent(event);
    if (command == 0)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != &Form)
        return false;
    // The command runs on the press; the release and the engine's own handling of the
    // buttons are swallowed with it.
    if (type == QEvent::MouseButtonRelease)
        return true;
    return WMAppCommand(command);
}

void TBrowserFrame::PaintBorder()
{
    if (Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        const int border = Host.Metrics.iSideBorderCX;
        const QSize size = Form.size();
        const bool activeLook = Host.Marks.bTitleBarActive && Host.ApplicationActive();
        const TBorderColors colors = BorderColorsFor(activeLook, Host.Marks.bTitleBarActive,
                                                     TitleBar.iBorderLightColor,
                                                     TitleBar.iBorderDarkColor);
        QPainter p(&Form);
        p.save();
        const QRect whole(QPoint(0, 0), size);
        // The band around the client area in the outer colour.
        const QRegion band = QRegion(whole) - QRegion(whole.adjusted(border, border, -border, -border));
        for (const QRect &r : band)
            p.fillRect(r, colors.outer);
        // The inner ring of a display without composition.
        p.setPen(colors.ring);
        for (const QRect &r : BorderRingFrames(size, border, MasterTimer->bracket.bAeroGlassEnabled))
            p.drawRect(r.adjusted(0, 0, -1, -1));
        // The two-pixel outer edge, and its shadow along the bottom and the right.
        p.setPen(colors.outer);
        p.drawRect(whole.adjusted(0, 0, -1, -1));
        p.drawRect(whole.adjusted(1, 1, -2, -2));
        p.fillRect(QRect(1, size.height() - 2, size.width() - 3, 2), colors.shadow);
        p.fillRect(QRect(size.width() - 2, 0, 2, size.height() - 1), colors.shadow);
        p.restore();
    });
}

void TBrowserFrame::CommitDataRequest(QSessionManager &manager)
{
    // The session may still be cancelled: what the shut-down saves is saved now, and the
    // program quits only when the session really ends.
    WMQueryEndSession();
    manager.release();
}

// --- The frame's handlers.

void TBrowserFrame::DoNCBorderRedrawNow()
{
    if (Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        // The margin follows the border width of the screen metrics.
        const QMargins margins(Host.Metrics.iSideBorderCX, Host.Metrics.iSideBorderCX, Host.Metrics.iSideBorderCX, Host.Metrics.iSideBorderCX);
        if (Form.contentsMargins() != margins)
            Form.setContentsMargins(margins);
        const QRect whole = Form.rect();
        Form.update(QRegion(whole) - QRegion(whole.adjusted(Host.Metrics.iSideBorderCX, Host.Metrics.iSideBorderCX, -Host.Metrics.iSideBorderCX, -Host.Metrics.iSideBorderCX)));
    });
}

void TBrowserFrame::pnlFeuxTopMouseDown(QObject *, Qt::MouseButton button)
{
    if (Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    Host.Marks.bTitleBarActive = true;
    WindowHost.MakeTitleBarActiveIfTrue(true);
    if (button != Qt::LeftButton || Form.isMaximized() || MasterTimer->Ticks(&TCountdowns::iMainClickActivateTicksLeft) > 0)
        return;
    // The window moves from the first move of the pointer on, so that a double click on the
    // title bar still reaches it.
    ArmTitleBarMove(TitleBarPressPos());
}

void TBrowserFrame::ArmTitleBarMove(const QPoint &globalPos)
{
    m_movePending = true;
    m_moving = false;
    m_movePressPos = globalPos;
    m_moveOrigin = Form.pos();
}

bool TBrowserFrame::TitleBarMoveTo(const QPoint &globalPos)
{
    const QPoint travelled = globalPos - m_movePressPos;
    if (m_movePending) {
        if (travelled.manhattanLength() < QApplication::startDragDistance())
            return false;
        m_movePending = false;
        if (!CanPlaceOwnWindow()) {
            // On a desktop where a program cannot place its own windows the window manager moves
            // it, from where the pointer is now.
            WindowHost.WriteSupplementalModelessFlag(false);
            Host.Marks.bLeftButtonUp = false;
            StartWindowMove();
            Host.Marks.bLeftButtonUp = true;
            WindowHost.WriteSupplementalModelessFlag(true);
            return true;
        }
        m_moving = true;
        WindowHost.WriteSupplementalModelessFlag(false);
        Host.Marks.bLeftButtonUp = false;
    }
    if (!m_moving)
        return false;
    // The window keeps the place under the pointer where the title bar was pressed: its new
    // place follows from where it stood at the press and the pointer's whole way since, so no
    // part of the way is lost, however the moves come.
    Form.move(m_moveOrigin + travelled);
    return true;
}

void TBrowserFrame::EndTitleBarMove()
{
    m_movePending = false;
    if (!m_moving)
        return;
    m_moving = false;
    Host.Marks.bLeftButtonUp = true;
    WindowHost.WriteSupplementalModelessFlag(true);
}

bool TBrowserFrame::CanPlaceOwnWindow()
{
    // Wayland compositors place every window themselves; elsewhere a window can be moved.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TBrowserFrame::lblUsernameNickOtherTitlebarMouseDown(QObject *, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || bStartingUp || Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    MasterTimer->Arm(&TCountdowns::iTitleLabelClickTicks, 1200);
    WMPopupSystemMenu(QCursor::pos());
}

void TBrowserFrame::lblUsernameNickOtherTitlebarMouseUp(QObject *, Qt::MouseButton button)
{
    if (button != Qt::RightButton || bStartingUp || Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    MasterTimer->Arm(&TCountdowns::iTitleLabelClickTicks, 1200);
    WMPopupSystemMenu(QCursor::pos());
}

void TBrowserFrame::WMPopupSystemMenu(const QPoint &globalPos)
{
    MasterTimer->Arm(&TCountdowns::iTitleLabelClickTicks, 1200);
    MasterTimer->Arm(&TCountdowns::iTitleClickReleaseTicks, 35);
    MasterTimer->Arm(&TCountdowns::i3DNavShowTicksLeft, 275);
    if (!popupWindowMenu)
        return;
    UpdateWindowMenu();
    PopupMenuThroughSeam(popupWindowMenu, globalPos);
}

TMinMaxResult TBrowserFrame::WMGetMinMaxInfo()
{
    TMinMaxResult result;
    GuardedStep([&] {
        QScreen *screen = Form.screen() ? Form.screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        TMinMaxInput input;
        input.screen = screen->geometry();
        input.available = screen->availableGeometry();
        input.taskbar = TaskbarRectFromScreen(input.screen, input.available).translated(-input.screen.topLeft());
        input.taskbarAutoHides = IsTaskbarAutoHideChecked();
        input.state = Form.windowState();
        result = WMGetMinMaxInfoRule(input);
        iTaskbarEdge = result.taskbarEdge;
        bMaximizedNow = result.maximizedNow;
    });
    return result;
}

void TBrowserFrame::ApplyMaximizedPlacement()
{
    const TMinMaxResult result = WMGetMinMaxInfo();
    if (!result.placed || !Form.isMaximized() || Host.Run.bDestroying)
        return;
    // A window manager that maximises windows is left to place the window in its own time: on a
    // busy machine its place can come after this check, and the manager takes a maximised window
    // that places itself as asking to be restored. Without such a manager (or where it leaves a
    // frameless window where it was) the window takes the maximised place and size itself.
    if (PlatformSystem::WindowManagerMaximisesWindows())
        return;
    const QScreen *screen = Form.screen();
    if (Form.geometry() == result.maxRect() || (screen && Form.geometry() == screen->availableGeometry()))
        return;
    // The native window is placed, not the widget: a widget given a geometry of its own counts
    // as a window in the normal state from then on, while the window manager keeps the window
    // maximised, and the maximise button and the title bar would then act on the wrong state.
    if (QWindow *native = Form.windowHandle())
        native->setGeometry(result.maxRect());
}

void TBrowserFrame::WMActivate(int how)
{
    switch (how) {
    case 2: // activated by a click
        bMediaFullScreen = false;
        bShockwaveActive = false;
        MasterTimer->Arm(&TCountdowns::iMainClickActivateTicksLeft, 4);
        break;
    case 0: // inactive
        MasterTimer->Arm(&TCountdowns::iSysButtonClickTicks, 50);
        bBrowsePopDeactivated = true;
        WindowHost.WriteSupplementalModelessFlag(false);
        // One of the program's dialogs came up over the main window: the program counts as modal
        // until the main window holds the activation again, and the navigator pad makes way at
        // once (and stays away a while after).
        if (!bStartingUp && OwnDialogTookTheActivation()) {
            MasterTimer->state.bDialogOverMain = true;
            QWidget *pad = WindowHost.frm3DNavigator();
            if (pad && pad->isVisible()) {
                MasterTimer->Arm(&TCountdowns::i3DNavShowTicksLeft, 45);
                pad->hide();
            }
        }
        break;
    default: // active
        if (MasterTimer->Ticks(&TCountdowns::iPampQuietTicks) >= 0)
            break;
        MainWindowHoldsTheActivationAgain();
        break;
    }
}

bool TBrowserFrame::WMAppCommand(int command)
{
    if (!Host.ApplicationActive() || MasterTimer->Ticks(&TCountdowns::iAppCommandQuietTicks) > 0)
        return true;
    MasterTimer->Arm(&TCountdowns::iAppCommandQuietTicks, 5);
    TTabPanel *tab = Host.Slots.pGlobalActiveTP;
    if (tab && tab->Tab().bSecure && Controls.PrefPages.cbxDisableInternetMouseKeybOnSecure &&
        Controls.PrefPages.cbxDisableInternetMouseKeybOnSecure->isChecked()) {
        SimpleCorvalInfoMessage(
            QStringLiteral("\r\rInternet Mouse Navigation Buttons and Internet Keyboard Shortcuts are disabled on "
                           "secure pages for your protection.\r\r(You can turn off this protective feature on the "
                           "'Other Tricks' tab in Corval User Preferences)"),
            TfrmMessageDlg::Variant::MainWindow);
        MasterTimer->Arm(&TCountdowns::iAppCommandQuietTicks, 35);
        return true;
    }
    switch (command) {
    case 1:
        TabSlots->GoBackIfAvailElseCheckIfShouldCloseSpecialCapdTab(State.pShortcutSender);
        return true;
    case 2:
        if (Controls.ControlPanel.btnFwd && Controls.ControlPanel.btnFwd->isEnabled())
            TabSlots->btnFwdClick(State.pShortcutSender);
        return true;
    case 3:
        Navigation->btnRefreshClick();
        return true;
    case 4:
        Navigation->btnStopClick();
        return true;
    case 5:
        Navigation->SetUSearchModeAndFocusForSender(State.pInternalSender);
        return true;
    case 6:
        Favourites->PopupFavoritesMenu1();
        return true;
    case 7:
        WindowHost.btnHomeClick(State.pInternalSender);
        return true;
    case 27:
        FloatingPanels.ShowCorvalHelpPage(State.pInternalSender);
        return true;
    case 33:
        Navigation->Print1Click(State.pInternalSender);
        return true;
    default:
        return false;
    }
}

void TBrowserFrame::MainWindowHoldsTheActivationAgain()
{
    // No media, plug-in, mini browser or foreign dialog holds the activation any more; the
    // navigator pad shows again shortly.
    bMediaFullScreen = false;
    bShockwaveActive = false;
    bBrowsePopDeactivated = false;
    MasterTimer->state.bDialogOverMain = false;
    WindowHost.WriteSupplementalModelessFlag(true);
    MasterTimer->Arm(&TCountdowns::i3DNavHideTicks, 10);
}

void TBrowserFrame::WMQueryEndSession()
{
    // Once per process: a second request passes through.
    if (bEndSessionHandled)
        return;
    bEndSessionHandled = true;
    GuardedStep([&] { ShutDown->EndSessionShutDown(false); });
    bEndSessionSaved = true;
}

void TBrowserFrame::WMEndSession()
{
    // The program quits. After a session's query this is the end of the session: the
    // shut-down runs without its questions, the message hook and the master timer stop and the
    // QuickGroups are audited once more.
    if (!bEndSessionHandled || Host.Run.bDestroying)
        return;
    Form.setProperty("Tag", 5);
    GuardedStep([&] {
        if (QObject *hook = ApplicationMessageHook())
            qApp->removeEventFilter(hook);
    });
    if (MasterTimer)
        MasterTimer->timerMASTER.stop();
    GuardedStep([&] { Groups->AuditQuickGroupsAndRestoreZeroedGroupsIfAny(); });
    GuardedStep([&] { ShutDown->EndSessionShutDown(true); });
}

void TBrowserFrame::GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue()
{
    if (Host.Run.bDestroying)
        return;
    try {
        // 1. The smallest size.
        if (!Form.isMaximized() && !Form.isMinimized()) {
            const QSize least = MinFormSizeCheck(Form.size());
            if (least != Form.size())
                Form.resize(least);
        }
        // 2. The drag is over; the layout follows the new size.
        bTitleDragFrameOn = false;
        Layout.DoFakeFormResize();
        // 3. The right playlist keeps the page area at least 570 pixels wide.
        if (Controls.FeaturePages.pnlPlaylistRight && !Controls.FeaturePages.pnlPlaylistRight->isHidden() && Form.width() - Controls.FeaturePages.pnlPlaylistRight->width() < 570) {
            LockWindowUpdateForHandle(&Form);
            Controls.FeaturePages.pnlPlaylistRight->resize(qMax(50, Form.width() - 532), Controls.FeaturePages.pnlPlaylistRight->height());
            Host.AdjustTabSizesForActiveLayer();
            UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
            RedrawWindowNowUnlessLocked(&Form);
            DoNCBorderRedrawNow();
        }
        // 4. The border and the window are drawn again (the window manager drew the drag
        // frame: no desktop drawing context to release).
        DoNCBorderRedrawNow();
        if (bWindowUpdateLocked)
            UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
        RedrawWindowNowUnlessLocked(&Form);
        // 5. The search box.
        if (Controls.ControlPanel.comboUSearch)
            Controls.ControlPanel.comboUSearch->update();
    } catch (const std::exception &) {
        bTitleDragFrameOn = false;
        UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
        RedrawWindowNowUnlessLocked(&Form);
        DoNCBorderRedrawNow();
    }
}
