// Parts of the main window that its master timer, creation, show and start-up ask for and that
// are not built yet: the hover look-ups and pop-out panels, the message hook, and the buttons
// and menu entries of those parts. Each announces itself and gives the neutral answer.
#include "browserwindow.h"

#include "foundation/standin.h"
#include "foundation/imgbtn.h"
#include "protection/protectionmodule.h"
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

// --- Buttons and menu entries of the window whose work is not built yet.

void TfrmBrowser::rbNewWindowChoiceClick(QObject *sender)
{
    Protection->rbCorvalDecideCapWinOrTabsClick(sender);
}

void TfrmBrowser::btnGenericButtonClick(QObject *sender)
{
    // The back and forward lists' drop-down buttons drop the active tab's list.
    if (sender == ToolsFrame.btnBackHistory || sender == ToolsFrame.btnFwdHistory) {
        TabSlots->ShowTabSpecificBackOrFwdHistory(sender, sender == ToolsFrame.btnBackHistory);
        return;
    }
    // The ad blocker's commands (its menu entries and the whitelist's buttons).
    if (Protection && Protection->AdBlockerButtonClick(sender))
        return;
    CVN_STANDIN("main window", "btnGenericButtonClick");
}
