#pragma once

class QObject;
class QWidget;
class TTabPanel;

// What a feature module needs of the main window itself: the window as a widget, its modal
// mark, its title bar, its close-while-waiting step and its view of the active layer. The main
// window implements every operation; modules are handed a reference at construction and never
// see the whole window.
class TWindowHost
{
public:
    // The main window as a widget: the parent of dialogs and the screen that places windows.
    virtual QWidget &Window() = 0;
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
    // The tab panel of slot `slot`, or null.
    virtual TTabPanel *GetTabPanelFromPanelNumFunc(int slot) = 0;
    // The layer whose tabs show (1..3), and how many tabs a layer holds.
    virtual int ActiveLayer() const = 0;
    virtual int LayerTabCount(int layer) const = 0;

    // --- What the navigation code asks of the window.
    // Takes a browser's page handlers away before it leaves or drops its page.
    virtual void NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *wb, bool bForceJungleSafe, bool bNotATab,
                                                                  int iTrustLevel) = 0;
    // A browser's scripts and plug-ins follow a trust level.
    virtual void AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *wb, int trustLevel) = 0;
    // Closes the tab of `sender`'s browser (the tab's close command).
    virtual void Closethistab2Click(QObject *sender) = 0;
    // The clean-screen toggle, released.
    virtual void btnCleanScreenToggleUpClick(QObject *sender) = 0;
    // The favourite bar's buttons and check boxes shown or hidden.
    virtual void ShowHideFavButtonsChecksForOnOffFlags(bool show) = 0;
    // A layout pass of the control panel in `mode` (1 small, 2 medium, 3 full).
    virtual void SetControlPanelControlMetrics(int mode, bool keepFavouritePictures) = 0;
    // A layout pass of the window's master panels.
    virtual void ResizeMasterPanels() = 0;
    // The clickless scroller idle again.
    virtual void ResetClicklessScroller() = 0;
    // The overlay of a multi-page load shows.
    virtual bool MultiLoadOverlayVisible() = 0;
    // Gives the active tab's browser the focus when nothing else should keep it.
    virtual bool GoFocusTheCurrentWBIfConditionsPermit() = 0;
    // The address box's width follows the feed button's visibility.
    virtual void ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible) = 0;

protected:
    ~TWindowHost() = default;
};
