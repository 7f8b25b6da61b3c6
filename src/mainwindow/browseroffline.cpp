/*
 * Switches browsing between online and offline and keeps the active tab's zone in step. The
 * offline flag is held by the web profile, so it is read back from there on each query. Both click
 * handlers end in one method that sets the flag and then rates the page again; the handlers
 * themselves show or hide the offline panel, so a new caller must do that too.
 */
#include "offlinemode.h"

#include "windowcontrols.h"
#include "foundation/controlhost.h"

#include "foundation/basiccontrols.h"
#include "foundation/guardedstep.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "platform/webbrowser.h"
#include "platform/webprofile.h"
#include "protection/protectionmodule.h"

#include <QAction>

TOfflineMode::TOfflineMode(TControlHost &host, TPanelStack &panels, TPeer<TProtectionModule> protection)
    : Host(host)
    , Panels(panels)
    , Protection(std::move(protection))
{
}

bool TOfflineMode::WorkingOffline()
{
    return TWebProfile::IsGlobalOffline();
}

void TOfflineMode::SetGlobalOfflineAndShowActiveTabZoneIcon(bool offline, QWidget *wb)
{
    // Set before the page check, so the mode changes even with no active page, and before the zone
    // look-up, whose answer can depend on it.
    GuardedStep([&] { TWebProfile::SetGlobalOffline(offline); });
    if (!wb)
        return;
    GuardedStep([&] {
        // A page's zone can differ online and offline: the active tab takes its zone's level
        // again, never above its own Jungle-safe level.
        TTabPanel *tab = Host.Slots.pGlobalActiveTP;
        const QString url = ReplaceLonghandHexCharsWithCommonOnes(Host.WBLocationURL(wb)).trimmed();
        int zone = tab ? tab->Tab().iTrustLevel : 3;
        GuardedStep([&] { zone = Protection->ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(true, url); });
        // A tab at level 1 whose look-up gives 3 stays at 1; otherwise the qMax below would apply
        // 3. A tab at 2 with zone 1 gets 2.
        if (tab && zone == 3 && tab->Tab().iTrustLevel == 1)
            zone = 1;
        if (tab)
            tab->Tab().iZoneTrustLevel = zone;
        Host.AdjustScriptsJavaActiveXonWBforTrustLevel(wb, qMax(tab ? tab->Tab().iTrustLevel : zone, zone));
    });
}

void TOfflineMode::WorkOffline1Click(QObject *sender)
{
    const auto *entry = qobject_cast<const QAction *>(sender);
    // The text must match exactly: any other caption goes online. With "Work Offline" or no action
    // as sender, the click toggles the current mode.
    const bool goOnline = (entry && entry->text() != QLatin1String("Work Offline")) || WorkingOffline();
    SetGlobalOfflineAndShowActiveTabZoneIcon(!goOnline, Host.Slots.pGlobalActiveTabsWB.data());
    if (Panels.pnlWorkingOffline)
        Panels.pnlWorkingOffline->setVisible(!goOnline);
}

void TOfflineMode::pnlWorkingOfflineClick(QObject *)
{
    if (Panels.pnlWorkingOffline)
        Panels.pnlWorkingOffline->hide();
    SetGlobalOfflineAndShowActiveTabZoneIcon(false, Host.Slots.pGlobalActiveTabsWB.data());
}
