#pragma once

class QObject;
class QWidget;
class TControlHost;
class TProtectionModule;
struct TPanelStack;

#include "foundation/peer.h"

// Offline mode: the whole program works offline (no page, icon or helper request leaves the
// machine; local files and the program's own pages still load) until the user goes online again
// from the tools menu or the status bar's "Click to Connect" panel.
class TOfflineMode
{
public:
    // The active tab's page and level (through the host), the status bar's offline panel and the
    // protection code's zone icon.
    TOfflineMode(TControlHost &host, TPanelStack &panels, TPeer<TProtectionModule> protection);
    TOfflineMode(const TOfflineMode &) = delete;
    TOfflineMode &operator=(const TOfflineMode &) = delete;

    bool WorkingOffline();
    // Switches the program offline or online; the active tab's browser `wb` takes its page's
    // zone level again.
    void SetGlobalOfflineAndShowActiveTabZoneIcon(bool offline, QWidget *wb);
    // The tools menu's entry: "Work Offline" goes offline, its other caption back online.
    void WorkOffline1Click(QObject *sender);
    // The status bar's "Click to Connect" panel goes back online.
    void pnlWorkingOfflineClick(QObject *sender);

private:
    TControlHost &Host;
    TPanelStack &Panels;
    TPeer<TProtectionModule> Protection;
};
