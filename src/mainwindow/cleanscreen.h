#pragma once

// The clean screen: the screen-mode command, the bottom bar's places, its pop-up from the status
// bar and its auto-hide, and the bottom bar's clickless scroller and skid pad
// (browserscroller.cpp). The window makes it with what it works on and keeps it as CleanScreen;
// the control panel's mode and the layout passes it asks the window for.
#include "foundation/controlhost.h"
#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "mainwindow/browsercontrols.h"

#include <QObject>
#include <QtGlobal>

class QAction;
class QMenu;
class TFavouritesModule;
class TFloatingPanelsPort;
class TPrefStore;
class TPrefsSnapshot;
class TWindowHost;

class TCleanScreen
{
public:
    TCleanScreen(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TPrefsSnapshot &prf,
                 TPrefStore &prefStore, QMenu *&popupTools, TPeer<TFavouritesModule> favourites,
                 TPeer<TLayoutPort> layout, TPeer<TFloatingPanelsPort> floatingPanels);
    TCleanScreen(const TCleanScreen &) = delete;
    TCleanScreen &operator=(const TCleanScreen &) = delete;

    int iScrollPointerOffset = -1; // pointer x over the scroller's image; -1 when away
    int iScrollDwellTicks = 0; // ticks the pointer has rested over the scroller
    int iScrollCycle = 1; // the slow zones' cycle
    bool bClicklessScrollClicked = false;
    int iClicklessScrollSpeed = 2; // [prf] clscrsp: 4 slow to very fast, 2 slow to medium
    int iSkidPadRange = 2; // [prf] clskdprg: 2 large, 3 medium, 4 small
    bool bClicklessScrollerVisible = true; // [prf] visclscr
    bool bSkidPadVisible = true; // [prf] visskpd
    qint64 dwLastBottomPanelMoveTick = 0; // monotonic ms of the last bottom-bar move acted on
    QAction *FullScreen1 = nullptr; // the tools menu's screen-mode entry

    void BuildClicklessScroller(); // connects the scroller, the status bar and the bottom bar
    // F11 and the tools menu's full-screen entry: the bottom bar and the control panel's mode
    // together (small -> full with the bar, full -> medium and medium -> small without it).
    void ToggleNextCleanScreenState();
    void FullScreen1Click(QObject *sender); // the tools menu's screen-mode entry
    void StatusBarControlsForBottomShowMouseMove(QObject *sender, int x);
    void RestoreCollapsedBottomControlsBar();
    void pnlBottomControlsMouseMove(int x);
    void BottomControlsAutoHide();
    bool ClicklessScrollerStep(); // TRUE when the tick ends here (a slow zone's wait)
    void imageClicklessScrollClick();
    void ResetClicklessScroller(); // the scroller idle again: no offset, no dwell, no click
    void popupClicklessClick(QAction *item); // the clickless scroller's menu
    // The bottom bar's places for its width (the scroller centred, the on/off buttons at the
    // right end) and its room rules (what runs into the scroller hides).
    void LayOutBottomControls();
    void DrawBottomBarPictures(); // the scroller's and the skid pad's pictures
    bool ApplyBottomBarRoomRules(); // TRUE when a control was shown or hidden
    void ShowOrHideExtraBottomPanelButtons(bool mouseMove, int x);
    void imageBottomControlsDblClick(); // shows or hides the page counter
    void imageBottomControlsClick(); // the shared button handler's: the search box's selection goes

    // The controls the scroller's mouse filter tells apart.
    TBrowserControls::TPanelStack &Panels;
    TBrowserControls::TStatusBar &StatusBar;

private:
    TWindowHost &Host;
    TControlHost &Shared;
    TBrowserControls::TControlPanel &ControlPanel;
    TBrowserControls::TFeaturePages &FeaturePages;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    QMenu *&popupTools;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TLayoutPort> Layout;
    TPeer<TFloatingPanelsPort> FloatingPanels; // notes the user's mouse moves
    // The shared fields of the window the clean screen reads and writes.
    TRunState &Run;
    TSlotTable &Slots;
    QPointer<QWidget> &btnUndoBanger;
    int &iBottomControlsHideTicks;
    std::array<int, 2> &iFavButtonsHoverTicks;
    // The context of the clean screen's connections and the owner of its mouse filter: they end
    // when the clean screen goes.
    QObject m_context;
};
