#pragma once

class QObject;
class QString;
class QWidget;

// What the feature modules call of the main window's layout (mainwindow/windowlayout.h,
// TWindowLayout): its layout passes, the tools area and the maximised workspace. The layout
// implements it in full; a module holds it as a TPeer<TLayoutPort>, so that it needs only this
// header.
class TLayoutPort
{
public:
    virtual ~TLayoutPort() = default;

    // A layout pass of the control panel in `mode` (1 small, 2 medium, 3 full).
    virtual void SetControlPanelControlMetrics(int mode, bool keepFavouritePictures) = 0;
    // Places the navigation buttons and what stands right of them (the search box's width).
    virtual void AdjustNavAndRightOfNavButtonPlacements() = 0;
    // A layout pass of the window's master panels.
    virtual void ResizeMasterPanels() = 0;
    // A layout pass as the window's resize runs it.
    virtual void FormResize() = 0;
    // A layout pass as if the window had been resized.
    virtual void DoFakeFormResize() = 0;
    // Opens the tools area at `page`.
    virtual void ShowPowerToolsPage(QWidget *page) = 0;
    // Closes the tools area.
    virtual void GenericPowerToolsCloseClick() = 0;
    // The maximised workspace's switch.
    virtual void btnMaxWorkSpaceClick(QObject *sender) = 0;
    // The tools area opened to `height` pixels (see the layout's own description).
    virtual void ResizeObjsForPowerToolsPnlSizeChangeTo(int height, bool lock, QObject *sender, bool onlyGrow) = 0;
    // The tools area shows the page named `page` and is at least `minHeight` pixels high.
    virtual bool IsPowerToolsPageShowingFunc(const QString &page, int minHeight) = 0;
    // The maximised workspace is on.
    virtual bool MaxWorkspaceOn() = 0;
    // Cycles the control panel's size mode (the down toggle 1, 2, 3; otherwise 1, 3, 2).
    virtual void btnCleanScreenToggleUpClick(QObject *sender) = 0;
    // The control panel's size mode (iControlPanelMode: 3 full, 2 medium, 1 small).
    virtual int ControlPanelMode() const = 0;
    // The tools area's full height (iPowerToolsPnlHeight).
    virtual int PowerToolsPnlHeight() const = 0;
    // The height the tools area stands at now: the bottom panel less its bars (0 when closed).
    virtual int PowerToolsAreaHeight() const = 0;
};
