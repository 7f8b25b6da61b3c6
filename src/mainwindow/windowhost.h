#pragma once

class QString;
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

    // --- The QuickGroups, sessions and undo code (groups/).
    // Hides the utility panels but `panelToKeep` (all of them when `hideAll`), repainting the
    // window where one was shown.
    virtual void HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll) = 0;
    // The batch-load overlay shows.
    virtual bool MultiLoadOverlayVisible() = 0;
    // Shows the batch-load overlay when enough pages load and the window is active; TRUE when it
    // shows.
    virtual bool ShowMultiLoadFormIfAppropriate() = 0;
    // Hides the batch-load overlay when the window is minimised or inactive, or when `force`.
    virtual void HideMultiLoadFormIfAppropriate(bool force) = 0;
    // The batch-load overlay as a widget, or null while it is not made.
    virtual QWidget *MultiLoadOverlayForm() = 0;
    // The batch-load overlay's count of pages still to load shows `count`, painted at once.
    virtual void ShowMultiLoadPageCount(int count) = 0;

    // --- The newsfeeds and reminders code (news/).
    // The tools area shows the page named `page` and is at least `minHeight` pixels high.
    virtual bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight) = 0;

    // --- The pictures code (pictures/).
    // The maximised workspace is on.
    virtual bool MaxWorkspaceOn() = 0;

protected:
    ~TWindowHost() = default;
};
