#pragma once

#include "foundation/peer.h"
#include "framegeometry.h"
#include "platform/webdocument.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QAction;
class QMenu;
class QSessionManager;
class QWidget;
class TControlHost;
class TDownloadsModule;
class TFavouritesModule;
class TFloatingPanels;
class TGroupsModule;
class TMasterTimer;
class TNavigationModule;
class TPicturesModule;
class TPrefsSnapshot;
class TShutDown;
class TTabSlotsModule;
class TTitleBar;
class TWindowHost;
class TWindowLayout;
struct TBrowserControls;
struct TBrowserFrameState;
struct TMinMaxResult;

// The main window's own frame and what the platform's frame messages become on Qt.
//
// The window has no frame of the desktop's. This object paints its border in a margin of
// iSideBorderCX pixels around the client area, turns a press on that border into a resize by
// the window manager (QWindow::startSystemResize) with the matching pointer shapes, keeps the
// window's place when maximised, and hands the window's own title bar, window menu,
// activation, session end and application commands (the multimedia keys and the mouse's back
// and forward buttons) to its handlers (browserframe.cpp, browseractivation.cpp).
//
// It watches the window (paint, mouse, state and activation events), the nick label and the
// application's events (presses on the title bar, the pointer's moves while the title bar is
// held, and the application commands).
// Who took the activation from the application, by the class of the window now in front: a
// foreign window, or one of the program's helpers (the cleanup helper's "TfrmCorvalAssist" or
// the thumbnail helper's "TfrmCorvalKindlemast"), while the program starts up or after it has.
enum class TActivationTaker { Foreign, HelperWhileStartingUp, HelperAfterStartUp };
TActivationTaker ActivationTakerFor(const QString &foregroundClass, bool startingUp);
// The helper window class of a process's windows in the window directory, empty when the
// process has none (or is no helper).
QString HelperWindowClassOfProcess(qint64 processId);

// The editable element (an input field, a text area or content the user can edit) that has the
// focus of a page, followed from the top document into the frames that hold the focus, at most
// nine deep; none when the focus is elsewhere.
TElementRef FocusedEditableElement(const TDocSnapshot &snapshot);

class TBrowserFrame : public QObject
{
    Q_OBJECT
public:
    // The frame works on the window (`window`, its host of the shared controls `host` and its
    // controls), reads the title bar's colours, the layout's scroll-bar width and the floating
    // panels, and hands the window's commands and its session end to the modules and the close.
    TBrowserFrame(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TBrowserFrameState &state,
                  TTitleBar &titleBar, TWindowLayout &layout, TFloatingPanels &floatingPanels, TPrefsSnapshot &prf,
                  TPeer<TMasterTimer> masterTimer, TPeer<TTabSlotsModule> tabSlots,
                  TPeer<TNavigationModule> navigation, TPeer<TFavouritesModule> favourites,
                  TPeer<TDownloadsModule> downloads, TPeer<TPicturesModule> pictures, TPeer<TGroupsModule> groups,
                  TPeer<TShutDown> shutDown);
    ~TBrowserFrame() override;

    // Starts watching: the window, its title bar, the nick label and the application; makes the
    // window menu. Called once the form's controls exist.
    void Attach();

    // --- State of the frame and of the window messages.
    bool bMaximizedNow = false; // the window was maximised at the last maximised-size rule
    bool bTitleDragFrameOn = false; // an own frame drag (resize from the border) runs
    bool bEndSessionHandled = false; // the end of the desktop session has been handled
    bool bEndSessionSaved = false; // the session's query saved what the shut-down saves
    // Flags the window messages clear and the message hook and the mini browsers read.
    bool bMediaFullScreen = false; // the media player went full screen
    bool bShockwaveActive = false; // a plug-in window has the activation
    bool bBrowsePopDeactivated = false; // the main window was left (a mini browser may be next)
    bool bMediaURLWindowActive = false; // the media-address list window is active
    // The editable element of the active page that had the focus when the application lost the
    // activation, and the page's browser: the activation click gives it the focus again.
    QPointer<QWidget> rememberedEditableView;
    TElementRef rememberedEditable;
    // The window menu of the nick label (the desktop's window menu: Restore, Move, Size,
    // Minimise, Maximise, Close).
    QMenu *popupWindowMenu = nullptr;
    QAction *miWindowRestore = nullptr;
    QAction *miWindowMove = nullptr;
    QAction *miWindowSize = nullptr;
    QAction *miWindowMinimize = nullptr;
    QAction *miWindowMaximize = nullptr;
    QAction *miWindowClose = nullptr;

    // The edge under a window point (its own coordinates) that a press there resizes; none
    // while maximised or over the client area.
    Qt::Edges EdgesAt(const QPoint &pos) const;
    // A resize by the window manager from `edges`: the own frame drag is on until the left
    // button is up again (the master timer then ends it with the minimum-size check).
    bool StartFrameDrag(Qt::Edges edges);
    // A move by the window manager (the title bar, the window menu's Move).
    bool StartWindowMove();
    // The title bar was pressed at a screen point: the window follows the pointer from its first
    // move on until the button is released (on a desktop that places windows itself, the window
    // manager moves it).
    void ArmTitleBarMove(const QPoint &globalPos);
    bool TitleBarMovePending() const { return m_movePending; }
    bool TitleBarMoving() const { return m_moving; }
    // Where on the screen the title bar was last pressed.
    QPoint TitleBarPressPos() const { return m_titleBarPressPos; }
    // Sets the window menu's entries for the window's state.
    void UpdateWindowMenu();

    // --- The frame's handlers (browserframe.cpp).
    // The border drawn again (and the margin kept at the border width); nothing while the window
    // shuts down.
    void DoNCBorderRedrawNow();
    // A press on the title bar: the title bar active, and the window moves with the pointer.
    void pnlFeuxTopMouseDown(QObject *sender, Qt::MouseButton button);
    // The nick label: a left press or a right release pops up the window menu.
    void lblUsernameNickOtherTitlebarMouseDown(QObject *sender, Qt::MouseButton button);
    void lblUsernameNickOtherTitlebarMouseUp(QObject *sender, Qt::MouseButton button);
    // The window menu at a screen point, with the title-bar countdowns of its opening.
    void WMPopupSystemMenu(const QPoint &globalPos);
    // The maximised place and size for the screen the window is on; sets iTaskbarEdge and
    // bMaximizedNow.
    TMinMaxResult WMGetMinMaxInfo();
    // A maximised window takes the maximised place and size.
    void ApplyMaximizedPlacement();
    // The window was activated (1), activated by a click (2) or deactivated (0).
    void WMActivate(int how);
    // An application command (1 back, 2 forward, 3 refresh, 4 stop, 5 search, 6 favourites,
    // 7 home, 27 help, 33 print): TRUE when it was taken (not passed on).
    bool WMAppCommand(int command);
    // The window holds the activation again: the flags of media, plug-ins, mini browsers and
    // foreign dialogs that held it are cleared and the navigator pad shows again shortly.
    void MainWindowHoldsTheActivationAgain();
    // The desktop session ends: the query saves (once per process), the real end shuts down.
    void WMQueryEndSession();
    void WMEndSession();
    // The end of a frame drag: the smallest size, the layout and the border drawn again.
    void GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue();

    // --- Activation and deactivation of the application and of the window
    // (browseractivation.cpp).
    void ApplicationEvents1Activate(QObject *sender);
    void ApplicationEvents1Deactivate(QObject *sender);
    void FormActivate(QObject *sender);
    void FormDeactivate(QObject *sender);
    // TRUE when one of the program's own floating windows holds the activation.
    bool OwnFloatingWindowActive();
    // The window that took the activation from the main window is one of the program's dialogs
    // over it: its message box, the enlarged thumbnail, or a file, print, colour, font or input
    // dialog.
    bool OwnDialogTookTheActivation() const;
    // TRUE when a screen point lies over the active page's content (off the bands its scroll bars
    // take); `overScrollBar` (may be null) tells whether, outside it, the point is on such a band.
    bool PointOverPageArea(const QPoint &globalPos, bool *overScrollBar = nullptr);
    // Asks the active page whether it can scroll and holds a selection, and arms the
    // activation click from the answer (ActivationClickDecision).
    void AskForActivationClickIfPageWantsIt();
    void ActivationClickDecision(const TDocSnapshot &snapshot, int viewHeight);
    // Asks the active page for the editable element that has its focus and remembers it
    // (rememberedEditable) for the next activation click.
    void RememberEditableElementOfActivePage();
    // One of the program's helpers took the activation: while starting up the session question or
    // the main window comes to the front, afterwards the main window takes it back unless a mini
    // browser or the download window lies over it; the active page gets the focus.
    void TakeTheActivationBackFromAHelper(bool startingUp);
    // The activation click, made by focus calls on the active page's view.
    void FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT();
    // The desktop's composition state (always on here).
    void SetAeroGlassEnabledFlag();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PaintBorder();
    bool WindowEvent(QEvent *event);
    bool ApplicationEvent(QObject *watched, QEvent *event);
    void CommitDataRequest(QSessionManager &manager);
    bool TitleBarMoveTo(const QPoint &globalPos); // TRUE when the move was taken
    void EndTitleBarMove();
    static bool CanPlaceOwnWindow();

    TWindowHost &WindowHost;
    QWidget &Form; // the main window as a widget
    TControlHost &Host;
    TBrowserControls &Controls;
    TBrowserFrameState &State;
    TTitleBar &TitleBar;
    TWindowLayout &Layout;
    TFloatingPanels &FloatingPanels;
    TPrefsSnapshot &Prf;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TNavigationModule> Navigation;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TDownloadsModule> Downloads;
    TPeer<TPicturesModule> Pictures;
    TPeer<TGroupsModule> Groups;
    TPeer<TShutDown> ShutDown;
    bool m_attached = false;
    bool m_movePending = false; // the title bar was pressed: the first move of the pointer moves the window
    bool m_moving = false; // the window follows the pointer
    QPoint m_movePressPos; // where, on the screen
    QPoint m_moveOrigin; // the window's place at the press
    QPoint m_titleBarPressPos; // the last press on the title bar, on the screen
    QRect m_normalPlace; // the maximised window's normal place, for the restore
    const QEvent *m_lastTitleBarPress = nullptr; // the press last taken as one on the title bar
};
