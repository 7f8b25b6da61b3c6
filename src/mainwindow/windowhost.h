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

    // --- What the protection module needs of the window.
    // Hides the utility panels (all of them with `hideAll`) except `panelToKeep`, repainting
    // where that is needed.
    virtual void HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll) = 0;
    // Opens the tools area at `page`.
    virtual void ShowPowerToolsPage(QWidget *page) = 0;
    // The tools area opened to `height` pixels (see the window's own description).
    virtual void ResizeObjsForPowerToolsPnlSizeChangeTo(int height, bool lock, QObject *sender, bool onlyGrow) = 0;
    // The window's shared handler of buttons and menu entries.
    virtual void btnGenericButtonClick(QObject *sender) = 0;
    // A click on the real-domain strip hides it.
    virtual void pnlNxFxClick(QObject *sender) = 0;
    // The control panel's size mode (iControlPanelMode: 3 full, 2 medium, 1 small).
    virtual int ControlPanelMode() const = 0;
    // The heights of the window's top border (iTopBorderMetric, iTopBorderCY) and of its title
    // bar (iFeuxTopHeight), and the tools area's full height (iPowerToolsPnlHeight).
    virtual int TopBorderMetric() const = 0;
    virtual int TopBorderCY() const = 0;
    virtual int FeuxTopHeight() const = 0;
    virtual int PowerToolsPnlHeight() const = 0;
    // The slot whose tab trust indicator opened its menu (iSecModeMenuSlot).
    virtual int SecModeMenuSlot() const = 0;

protected:
    ~TWindowHost() = default;
};
