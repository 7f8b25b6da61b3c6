#pragma once

#include "browsercontrols.h"
#include "foundation/peer.h"
#include "navigatorpadrules.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QRadioButton;
class TControlHost;
class TCoolTracker;
class TMasterTimer;
class TNavigationModule;
class TNavigatorPad;
class TPrefStore;
class TPrefsSnapshot;
class TStartRecords;
class TTabSlotsModule;
class TWindowHost;

// The 3D navigator pad: a small frameless, semi-transparent pad over the main window with the
// most used tab and page commands (Refresh, Back, Forward, Close tab / new tab, a four-way cross
// for the previous and next tab and the layers above and below, scroll up and down while held,
// top or bottom of the page, a skid pad) and a drag bar that hides it, moves it and opens its
// options (resting and mouse-over transparency, the mouse-over delay, the scroll speed).
//
// It is a child of the main window, placed in the window's coordinates. The pad performs no
// command itself: each part calls the command of the window or of the module that owns it.
class Tfrm3DNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm3DNavigator(TNavigatorPad &navPad);

    // The pad's parts, numbered as the hot-picture bookkeeping counts them; 0 is none.
    enum Part {
        None = 0,
        CrossLeft = 1,
        CrossUp,
        CrossRight,
        CrossDown,
        ScrollUp,
        ScrollDown,
        TopOfPage,
        Refresh,
        Back,
        Forward,
        CloseTab,
        SkidPad = 20,
        DragBar,
    };
    // The part under a point of the closed pad (90 x 73).
    static Part PartAt(const QPoint &pos);
    static QRect PartRect(Part part);
    // The skid pad's rectangle in the pad.
    static QRect SkidPadRect() { return PartRect(SkidPad); }

    static constexpr int kClosedHeight = 73;
    static constexpr int kOpenHeight = 152;

    // The four-way cross, as the sender of its tab commands: a tab switched from the cross
    // shows no move buttons and leaves the pointer where it is.
    QObject *image3DNavMain = nullptr;

    bool bUserHasMoved = true; // every pad that exists has been placed
    bool bLoadingSettings = false;
    TPadCorner corner; // iQuad, iStoredLeft, iStoredTop

    // Alpha, 0 transparent to 255 opaque, as the pad is drawn.
    int Alpha() const { return m_alpha; }
    void SetAlpha(int alpha);
    // Puts every hot part but `part` back to its resting look (None: all).
    void ClearHot3DNavImagesExcept(int part);
    int HotPart() const { return m_hot; }
    bool OptionsOpen() const { return height() > kClosedHeight; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void BuildOptions();
    void PartRelease(Part part, Qt::MouseButton button, const QPoint &pos);
    TNavigatorPad &m_navPad;
    int m_alpha = 160;
    int m_hot = None;
    Part m_pressed = None;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    QPoint m_dragOffset; // the drag bar's thumb: where the press hit the pad
    bool m_dragging = false;
    TCoolTracker *tbarTransparency = nullptr;
    TCoolTracker *tbarMouseoverTransparency = nullptr;
    QLabel *lblMouseoverDelay = nullptr;
    QRadioButton *rbFast = nullptr;
    QRadioButton *rbFaster = nullptr;
};

// The window's navigator-pad feature: turning the pad on and off, placing it at the pointer,
// keeping its corner in bopt.ini [ThreeDeeNav] and restoring it at the next start, showing and
// hiding it with the application's state, and the pad's own settings. The window makes it with
// what it works through and keeps it as NavPad.
class TNavigatorPad
{
public:
    TNavigatorPad(TWindowHost &window, TControlHost &host, TPrefsSnapshot &prf, TPrefStore &prefStore,
                  TStartRecords &startRecords, TBrowserControls::TPanelStack &panels,
                  TBrowserControls::TControlPanel &controlPanel, TBrowserControls::TTabArea &tabArea,
                  TBrowserControls::TStatusBar &statusBar, TPeer<TMasterTimer> masterTimer,
                  TPeer<TTabSlotsModule> tabSlots, TPeer<TNavigationModule> navigation);
    TNavigatorPad(const TNavigatorPad &) = delete;
    TNavigatorPad &operator=(const TNavigatorPad &) = delete;

    // The pad, a child of the main window; null while it is off.
    QPointer<Tfrm3DNavigator> m_pad;
    int i3DNavHoverDelay = 0; // [prf] 3DtrspDLay100: ticks before the mouse-over alpha

    Tfrm3DNavigator *NavigatorPad() const { return m_pad.data(); }
    // The pad's cross (image3DNavMain), a sender of tab cycling; null while the pad is off.
    QObject *NavigatorPadCross() const;
    void BuildNavigatorPad(); // its settings from [prf]
    // The control panel's button: turns a pad off, or makes one at its default place.
    void btnInvoke3DNavClick(QObject *sender);
    // F2: turns a shown pad off, otherwise makes one at the pointer and saves its place.
    void Invoke3DNavigatorAtCursor();
    // The page menu's " 3D Navigator": the pad (made when there is none) goes to the pointer.
    void Menu3DNavigatorAtCursor();
    void Move3DNavigatorToCursorAndSavePosition();
    void Save3DNavigatorPosition(); // bopt.ini [ThreeDeeNav]: Quad, Left, Top, UserHasMoved3DNav
    void EraseStoredPositionOf3DNavigator();
    void Restore3DNavigatorFromSavedPosition(); // at the delayed start-up
    void Place3DNavigatorByCorner(); // keeps the pad's distances from its corner
    // Shows the pad while the application is up and nothing holds it back; hides it otherwise.
    void ShowOrHide3DNavigatorForAppState(bool refocus);
    void Show3DNavigatorPad(bool refocus);
    void Start3DNavigatorHoverDelay();
    bool Is3DNavigatorBlockedFunc();
    void Go3DNavLayerUp();
    void Go3DNavLayerDown();
    void image3DNavDragBarMouseDown(Qt::MouseButton button, int y);

private:
    friend class Tfrm3DNavigator; // the pad's parts call the commands these reach
    void Go3DNavLayer(int layer);
    TWindowHost &Window;
    TControlHost &Host;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TStartRecords &StartRecords;
    TBrowserControls::TPanelStack &Panels;
    TBrowserControls::TControlPanel &ControlPanel;
    TBrowserControls::TTabArea &TabArea;
    TBrowserControls::TStatusBar &StatusBar;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TNavigationModule> Navigation;
};
