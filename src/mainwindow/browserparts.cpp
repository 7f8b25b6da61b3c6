// Parts of the main window that its master timer, creation, show and start-up ask for and that
// are not built yet: the hover look-ups and pop-out panels, the message hook, the clickless
// scroller and the 3D navigator pad, and the buttons and menu entries of those parts. Each
// announces itself and gives the neutral answer.
#include "browserwindow.h"

#include "foundation/standin.h"
#include "imgbtn.h"
#include "slots/tabslotsmodule.h"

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

// --- The gesture colour's default.

void TfrmBrowser::btnDefaultGestColorClick(QObject *)
{
    CVN_STANDIN("input", "btnDefaultGestColorClick");
}

// --- Buttons and menu entries of the window whose work is not built yet.

void TfrmBrowser::rbNewWindowChoiceClick(QObject *)
{
    CVN_STANDIN("main window", "rbNewWindowChoiceClick");
}

void TfrmBrowser::popupClicklessClick(QAction *)
{
    CVN_STANDIN("input", "popupClicklessClick");
}

void TfrmBrowser::btnInvoke3DNavClick(QObject *)
{
    CVN_STANDIN("input", "btnInvoke3DNavClick");
}

void TfrmBrowser::btnGenericButtonClick(QObject *sender)
{
    // The back and forward lists' drop-down buttons drop the active tab's list.
    if (sender == btnBackHistory || sender == btnFwdHistory) {
        TabSlots->ShowTabSpecificBackOrFwdHistory(sender, sender == btnBackHistory);
        return;
    }
    CVN_STANDIN("main window", "btnGenericButtonClick");
}

// --- What the message hook hands on: mouse moves over pages, the gesture buttons and the
// clean-screen key.

void TfrmBrowser::MouseMoveOverPages(const QPoint &, bool)
{
    CVN_STANDIN("input", "MouseMoveOverPages");
}

void TfrmBrowser::GestureButtonDown(const QPoint &, Qt::MouseButton)
{
    CVN_STANDIN("input", "GestureButtonDown");
}

void TfrmBrowser::GestureButtonUp(const QPoint &, Qt::MouseButton)
{
    CVN_STANDIN("input", "GestureButtonUp");
}

void TfrmBrowser::ToggleNextCleanScreenState()
{
    CVN_STANDIN("input", "ToggleNextCleanScreenState");
}
