#pragma once

// Mouse gestures over the page: the stroke record fed by the mouse, the trail drawn over the
// page, the nine gesture switches and the nine gesture actions. The main window feeds the
// strokes (its page watch sees the mouse) and hands the module what the actions work through.
#include "foundation/peer.h"
#include "mainwindow/gesturerules.h"

#include <QPoint>
#include <QPointer>

#include <array>

class QCheckBox;
class QObject;
class QWidget;
class TGestureTrailOverlay;
class TMasterTimer;
class TNavigationModule;
class TTabSlotsModule;
struct TSlotTable;

// What the gestures need of the main window itself.
class TGestureWindow
{
public:
    // A modal dialog of the program is up (bModalUIUp): no stroke starts.
    virtual bool IsModalUIUp() const = 0;
    // The screen point lies on a visible drop-down or floating panel over the page.
    virtual bool PointIsInAnyVisibleOverlayPanels(const QPoint &screenPt) = 0;
    // The senders the gesture actions give their commands: a gesture, a shortcut.
    virtual QObject *GestureSender() const = 0;
    virtual QObject *ShortcutSender() const = 0;
    // The trail colour as the platform's colour number ([prf] GGstClri).
    virtual int GestureTrailColor() const = 0;

protected:
    ~TGestureWindow() = default;
};

// The window's controls the gesture actions read and the gesture switches show in; the window
// fills them once it has built them.
struct TMouseGesturesControls
{
    QWidget *btnBack = nullptr; // Back acts when enabled, or when the secure icon shows
    QWidget *btnFwd = nullptr;
    QWidget *pnlSecureIcon = nullptr;
    QWidget *imageNewTabHome = nullptr; // the new-tab-at-home part of the add-tab button
    // The nine gesture switches: go back, forward, top, bottom, new tab, close tab, next tab,
    // previous tab, home page.
    std::array<QCheckBox *, 9> cbxGestures {};
};

class TMouseGestures
{
public:
    TMouseGestures(TGestureWindow &window, TSlotTable &slotTable, TPeer<TMasterTimer> masterTimer,
                   TPeer<TTabSlotsModule> tabSlots, TPeer<TNavigationModule> navigation);
    ~TMouseGestures();
    TMouseGestures(const TMouseGestures &) = delete;
    TMouseGestures &operator=(const TMouseGestures &) = delete;

    TMouseGesturesControls Controls;

    // --- The nine switches ([prf] cgstGoBack ... cgstHomePage).
    bool bGestGoBack = false;
    bool bGestGoFwd = false;
    bool bGestGoTop = false;
    bool bGestGoBottom = false;
    bool bGestNewTab = false;
    bool bGestCloseTab = false;
    bool bGestNextTab = false;
    bool bGestPreviousTab = false;
    bool bGestHomePage = false;

    // --- The stroke. Points are page points: the page view's own coordinates.
    gestures::TGestureMoveClassifier gestureMoves;
    gestures::TGestDir iLastMoveClass = gestures::DirNone;
    QPoint ptLastDrawn; // end of the last trail segment drawn
    bool bGestureEnding = false; // a button-up is being turned into a gesture
    bool bNoGestureThisDrag = false; // this drag selects text or works a page control

    // Every mouse move over the window: the smoothed direction of the move (up, down, left,
    // right or none), kept for the stroke recording and the skid pads.
    gestures::TGestDir ClassifyPageMouseMove(const QPoint &p);
    // A stroke starts at p (the button went down on the page).
    void GestureStrokeStart(const QPoint &p);
    // A move of the drag to p; `isGesture` tells whether this drag may draw a gesture at all (a
    // drag that selects text or works a page control does not).
    void GestureStrokeMove(const QPoint &p, bool isGesture);
    // The button came up at p: the stroke is recognised and run. TRUE when a stroke was drawn.
    bool GestureStrokeEnd(const QPoint &p);
    // The left button went down or came up on the page's surface at p (`globalPos` on the
    // screen): a stroke starts off the scroll bars and the drop-down panels; a drawn stroke is
    // recognised and the released click is replayed away from the page.
    void LeftButtonStrokeStart(const QPoint &p, const QPoint &globalPos);
    void LeftButtonStrokeEnd(const QPoint &p, const QPoint &globalPos);
    // Runs the first gesture that matches the stroke record; TRUE when any direction was drawn.
    bool RecognizeAndRunGesture();
    // Shows the action's name in the notification panel and runs it (1..9).
    void RunGestureAction(int action);
    // The nine switches can be changed only while gestures are on.
    void EnableGestureCheckboxes(bool enable);
    // The point lies on the page area of the active tab.
    bool PointIsOnActivePage(const QPoint &p) const;
    void ClearGestureTrail();

private:
    TGestureWindow &Window;
    TSlotTable &Slots;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TNavigationModule> Navigation;
    // The trail, made on the first segment drawn as a child of the page view it is drawn over (it
    // goes when that view goes, and is made again).
    QPointer<TGestureTrailOverlay> m_gestureOverlay;
};
