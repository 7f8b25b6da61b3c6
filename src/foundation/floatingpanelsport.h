#pragma once

#include <QtGlobal>

class QObject;
class QWidget;

// What the feature modules call of the main window's floating panels (mainwindow/floatingpanels.h,
// TFloatingPanels): the batch-load overlay, the utility panels, the help page and the note of the
// user's mouse moves. The floating panels implement it in full; a module holds it as a
// TPeer<TFloatingPanelsPort>, so that it needs only this header.
class TFloatingPanelsPort
{
public:
    // Shows the batch-load overlay when enough pages load and the window is active; TRUE when it
    // shows.
    virtual bool ShowMultiLoadFormIfAppropriate() = 0;
    // Hides the batch-load overlay when the window is minimised or inactive, or when `force`.
    virtual void HideMultiLoadFormIfAppropriate(bool force) = 0;
    // The batch-load overlay is showing.
    virtual bool MultiLoadOverlayVisible() = 0;
    // The batch-load overlay as a widget, or null while it is not made.
    virtual QWidget *MultiLoadOverlayForm() = 0;
    // The batch-load overlay's count of pages still to load shows `count`, painted at once.
    virtual void ShowMultiLoadPageCount(int count) = 0;
    // The help page for the help command.
    virtual void ShowCorvalHelpPage(QObject *sender) = 0;
    // Hides the window's utility panels except `panelToKeep` (all with `hideAll`) and repaints.
    virtual void HideUtilityPanelsAndRepaintIfNeeded(QWidget *panelToKeep, bool hideAll) = 0;
    // The window's shared double-click handler (the zoom label's: the active page back to 100 %).
    virtual void GenericDblClick(QObject *sender) = 0;
    // The zoom buttons follow the zoom label's percentage (in: below 500, out: above 25).
    virtual void EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct() = 0;
    // A mouse move over the window's controls: notes the user's input (now, returned).
    virtual qint64 NoteUserMoveOverControls() = 0;

protected:
    ~TFloatingPanelsPort() = default;
};
