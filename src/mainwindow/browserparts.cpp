// Parts of the main window that its master timer, creation, show and start-up ask for and that
// are not built yet: the title-bar look, the help page, the multi-load overlay, the
// screen magnifier, the power-tools area, the hover look-ups and pop-out panels, the message
// hook, the clickless scroller, the 3D navigator pad, the display-mode check and the platform
// settings of a session, and the buttons and menu entries of those parts. Each announces itself
// and gives the neutral answer.
#include "browserwindow.h"

#include "foundation/standin.h"

// --- The title-bar look.

void TfrmBrowser::SampleEyedropperColorAtCursor()
{
    CVN_STANDIN("main window", "SampleEyedropperColorAtCursor");
}

int TfrmBrowser::TitleGradientRotation()
{
    CVN_STANDIN("main window", "TitleGradientRotation");
    return 0;
}

void TfrmBrowser::SetTitleGradientRotation(int)
{
    CVN_STANDIN("main window", "SetTitleGradientRotation");
}

bool TfrmBrowser::TitleGradientReverse()
{
    CVN_STANDIN("main window", "TitleGradientReverse");
    return false;
}

void TfrmBrowser::SetTitleGradientReverse(bool)
{
    CVN_STANDIN("main window", "SetTitleGradientReverse");
}

// --- The multi-load overlay, the screen magnifier and the power-tools area.

bool TfrmBrowser::MultiLoadOverlayVisible()
{
    CVN_STANDIN("main window", "MultiLoadOverlayVisible");
    return false;
}

QWidget *TfrmBrowser::frmZoomer()
{
    CVN_STANDIN("main window", "frmZoomer");
    return nullptr;
}

bool TfrmBrowser::MagnifierLiveMovieMode()
{
    CVN_STANDIN("main window", "MagnifierLiveMovieMode");
    return false;
}

void TfrmBrowser::UpdateZoomerImageAtCursor()
{
    CVN_STANDIN("main window", "UpdateZoomerImageAtCursor");
}

bool TfrmBrowser::IsPowerToolsPageShowingFunc(const QString &, int)
{
    CVN_STANDIN("main window", "IsPowerToolsPageShowingFunc");
    return false;
}

bool TfrmBrowser::PowerToolsOpen()
{
    CVN_STANDIN("main window", "PowerToolsOpen");
    return false;
}

bool TfrmBrowser::WPPageActive()
{
    CVN_STANDIN("main window", "WPPageActive");
    return false;
}

bool TfrmBrowser::QGPageActive()
{
    CVN_STANDIN("main window", "QGPageActive");
    return false;
}

// --- Hover look-ups and pop-out panels.

bool TfrmBrowser::PluginHoverLookup()
{
    CVN_STANDIN("main window", "PluginHoverLookup");
    return false;
}

void TfrmBrowser::ControlAreaHover()
{
    CVN_STANDIN("main window", "ControlAreaHover");
}

void TfrmBrowser::AutoHidePopOutPanels()
{
    CVN_STANDIN("main window", "AutoHidePopOutPanels");
}

// --- The message hook, the clickless scroller and the 3D navigator pad.

void TfrmBrowser::ReattachApplicationMessageHook()
{
    CVN_STANDIN("input", "ReattachApplicationMessageHook");
}

void TfrmBrowser::BottomControlsAutoHide()
{
    CVN_STANDIN("input", "BottomControlsAutoHide");
}

bool TfrmBrowser::ClicklessScrollerStep()
{
    CVN_STANDIN("input", "ClicklessScrollerStep");
    return false;
}

QWidget *TfrmBrowser::frm3DNavigator()
{
    CVN_STANDIN("input", "frm3DNavigator");
    return nullptr;
}

void TfrmBrowser::ShowOrHide3DNavigatorForAppState(bool)
{
    CVN_STANDIN("input", "ShowOrHide3DNavigatorForAppState");
}

// --- The display-mode check, the platform settings of a session, the custom frame and the
// tools area's size, as creation, show and start-up ask for them.

bool TfrmBrowser::GoCheckColorDepthAndDimensionsAndForceIfInadequateOrSuperHalt()
{
    // Every screen counts as adequate: the program goes on.
    CVN_STANDIN("main window", "GoCheckColorDepthAndDimensionsAndForceIfInadequateOrSuperHalt");
    return true;
}

void TfrmBrowser::ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings()
{
    CVN_STANDIN("main window", "ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings");
}

void TfrmBrowser::LoadBrowserSettingsINIProc()
{
    CVN_STANDIN("main window", "LoadBrowserSettingsINIProc");
}

void TfrmBrowser::MakeTitleBarActiveIfTrue(bool)
{
    CVN_STANDIN("main window", "MakeTitleBarActiveIfTrue");
}

bool TfrmBrowser::BrowsePopOrDownloadWindowIsOnTopFunc(const QPoint &, bool, bool &pointInside)
{
    // None counts as lying above the main window.
    CVN_STANDIN("main window", "BrowsePopOrDownloadWindowIsOnTopFunc");
    pointInside = false;
    return false;
}

void TfrmBrowser::ShowCorvalHelpPage(QObject *)
{
    CVN_STANDIN("main window", "ShowCorvalHelpPage");
}

void TfrmBrowser::GenericDblClick(QObject *)
{
    CVN_STANDIN("main window", "GenericDblClick");
}

void TfrmBrowser::ResizeObjsForPowerToolsPnlSizeChangeTo(int, bool, QObject *, int)
{
    CVN_STANDIN("main window", "ResizeObjsForPowerToolsPnlSizeChangeTo");
}

// --- Buttons and menu entries of the window whose work is not built yet.

void TfrmBrowser::imageHelpClick(QObject *)
{
    CVN_STANDIN("main window", "imageHelpClick");
}

void TfrmBrowser::btnTitleWaveClick(QObject *)
{
    CVN_STANDIN("main window", "btnTitleWaveClick");
}

void TfrmBrowser::rbAnimSpeedClick(QObject *)
{
    CVN_STANDIN("main window", "rbAnimSpeedClick");
}

void TfrmBrowser::WorkspaceButtonClick(QObject *)
{
    CVN_STANDIN("main window", "WorkspaceButtonClick");
}

void TfrmBrowser::btnMaxMySpaceClick(QObject *)
{
    CVN_STANDIN("main window", "btnMaxMySpaceClick");
}

void TfrmBrowser::btnToolsClick(QObject *)
{
    CVN_STANDIN("main window", "btnToolsClick");
}

void TfrmBrowser::btnUserPrefsClick(QObject *)
{
    CVN_STANDIN("main window", "btnUserPrefsClick");
}

void TfrmBrowser::rbNewWindowChoiceClick(QObject *)
{
    CVN_STANDIN("main window", "rbNewWindowChoiceClick");
}

void TfrmBrowser::spinThumbDelayClick(QObject *)
{
    CVN_STANDIN("main window", "spinThumbDelayClick");
}

void TfrmBrowser::btnCleanScreenToggleClick(QObject *)
{
    CVN_STANDIN("input", "btnCleanScreenToggleClick");
}

void TfrmBrowser::btnControlBottomOnOFFClick(QObject *)
{
    CVN_STANDIN("input", "btnControlBottomOnOFFClick");
}

void TfrmBrowser::popupClicklessClick(QAction *)
{
    CVN_STANDIN("input", "popupClicklessClick");
}

void TfrmBrowser::btnInvoke3DNavClick(QObject *)
{
    CVN_STANDIN("input", "btnInvoke3DNavClick");
}

void TfrmBrowser::btnGenericButtonClick(QObject *)
{
    CVN_STANDIN("main window", "btnGenericButtonClick");
}
