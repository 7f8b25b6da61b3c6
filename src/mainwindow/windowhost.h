#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QObject;
class QPoint;
class QTimer;
class QString;
class QWidget;
class Tfrm3DNavigator;

// What a feature module needs of the main window itself: the window as a widget, its modal
// mark, its title bar, its close-while-waiting step and its view of the active layer. The main
// window implements every operation; modules are handed a reference at construction and never
// see the whole window.
class TWindowHost
{
public:
    // The main window as a widget: the parent of dialogs and the screen that places windows.
    virtual QWidget &Window() = 0;
    // One of the program's button pictures by name, drawn for a button of `points` size.
    virtual QPixmap ButtonPicture(const QString &name, QSize points) const = 0;
    // Controls a module makes after the window's build (a panel built when first needed) get what
    // the build gives the controls of those names: their pictures (and the hints that come with
    // them where a control has none).
    virtual void AdoptControls(QWidget &root) = 0;
    // A modal dialog of the program is up (bModalUIUp).
    virtual bool IsModalUIUp() const = 0;
    // Notes whether the main window's title bar counts as active (bTitleBarActive), without
    // painting it.
    virtual void SetTitleBarActive(bool active) = 0;
    // The title bar painted with the user's look (TRUE) or inactive (FALSE).
    virtual void MakeTitleBarActiveIfTrue(bool active) = 0;
    // FALSE just before something modal goes up, TRUE when the program's own modeless window
    // takes over: keeps the modal mark and tells the other browser processes.
    virtual void WriteSupplementalModelessFlag(bool modeless) = 0;
    // A main window that waits hidden to close ends the process once no download and no mini
    // browser window is left.
    virtual void EndWaitingCloseIfNothingLeft() = 0;
    // End of the busy state: the master timer shows the logo again a little later.
    virtual void ResetToCorvalLogoIfNotShowing(bool flag) = 0;
    // The layer whose tabs show (1..3), and how many tabs a layer holds.
    virtual int ActiveLayer() const = 0;
    virtual int LayerTabCount(int layer) const = 0;

    // --- What the tabs (src/slots) ask of the window.
    // The threaded timer runs instead of the master timer (TRUE) or stops.
    virtual void EnableTimerTHXIfTrue(bool enable) = 0;
    // The master timer's clock.
    virtual QTimer &timerMASTER() = 0;
    // The priority of the window's worker threads (32 normal, 128 high).
    virtual void SetThreadPriorities(int code) = 0;
    // The pointer's screen position.
    virtual QPoint CursorPos() = 0;
    // The 3D navigator pad as a widget; null while it is off.
    virtual QWidget *frm3DNavigator() = 0;
    // The pad's cross (image3DNavMain), a sender of tab cycling; null while the pad is off.
    virtual QObject *NavigatorPadCross() const = 0;
    // The home button's command.
    virtual void btnHomeClick(QObject *sender) = 0;
    // The shared handler of the window's generic buttons and menu entries.
    virtual void btnGenericButtonClick(QObject *sender) = 0;
    // The program works offline.
    virtual bool IsGlobalOffline() = 0;
    // --- What the protection module needs of the window.
    // A click on the real-domain strip hides it.
    virtual void pnlNxFxClick(QObject *sender) = 0;
    // The heights of the window's top border (iTopBorderMetric, iTopBorderCY) and of its title
    // bar (iFeuxTopHeight).
    virtual int TopBorderMetric() const = 0;
    virtual int TopBorderCY() const = 0;
    virtual int FeuxTopHeight() const = 0;
    // The slot whose tab trust indicator opened its menu (iSecModeMenuSlot).
    virtual int SecModeMenuSlot() const = 0;
    // --- What the navigation code asks of the window.
    // The clickless scroller idle again.
    virtual void ResetClicklessScroller() = 0;

    // --- The pictures code (pictures/).

    // --- The navigator pad, the magnifier and the desktop integration (navigatorpad.cpp,
    // zoomer.cpp, browserdesktop.cpp).
    // The window holds the activation again: the flags of what held it are cleared.
    virtual void MainWindowHoldsTheActivationAgain() = 0;
    // The main window was left and a mini browser may be next (the frame's bBrowsePopDeactivated).
    virtual bool BrowsePopDeactivated() const = 0;
    // The home page's Apply.
    virtual void btnAHpClick(QObject *sender) = 0;

    // --- The frame and activation (TBrowserFrame).
    // The navigator pad shown or hidden as the application's activation says.
    virtual void ShowOrHide3DNavigatorForAppState(bool refocus) = 0;

    // --- The close (TShutDown).
    // The magnifier window, null while none is made.
    virtual QWidget *frmZoomer() = 0;

    // --- The floating panels and the window's buttons (floatingpanels.h, browserbuttons.h).
    // The colour buttons' handler (the title bar's two colours and the gesture trail's).
    virtual void btnDefaultGestColorClick(QObject *sender) = 0;
    // The program works offline, and the tools menu's entry that switches it.
    virtual bool WorkingOffline() = 0;
    virtual void WorkOffline1Click(QObject *sender) = 0;
    // Closes the window; with `relaunch`, first asks whether the same tabs open at the next start.
    virtual void CloseThenRelaunchSameTabs(bool relaunch) = 0;

    // --- The layout and the clean screen (windowlayout.h, cleanscreen.h).
    // The bottom bar on (Tag 1) or off (Tag 0) as its switch was clicked.
    virtual void btnControlBottomOnOFFClick(QObject *sender) = 0;
    // The application message hook attached again after a page change of the tools area.
    virtual void ReattachApplicationMessageHook() = 0;
    // The screen metrics the layout reads, read again.
    virtual void UpdateGlobalWindowsSystemMetrics() = 0;
    // The window's border painted again at once.
    virtual void DoNCBorderRedrawNow() = 0;
    // How many times the window was shown (0 before its first show).
    virtual int ShowCount() const = 0;

    // --- A mini browser window's application commands (minibrowser).
    // Home and Help while the main window shows: a new tab at the home page, or the help page,
    // then the main window in front. FALSE, with nothing done, while the main window is hidden.
    virtual bool PopupHomeInNewTab() = 0;
    virtual bool PopupShowHelpPage() = 0;
    // The user's home page.
    virtual QString HomePageURL() const = 0;
    // The user turned the multimedia keys and the mouse's back and forward buttons off on secure
    // pages.
    virtual bool AppCommandsOffOnSecurePages() const = 0;

    // --- The page moves and gestures (pagemoves.h).
    // The button press that ends a running eyedropper pick: the colour is taken.
    virtual void EndEyedropperPickOnClick() = 0;

protected:
    ~TWindowHost() = default;
};
