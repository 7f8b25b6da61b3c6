// Offline mode: the whole program works offline (no page, icon or helper request leaves the
// machine; local files and the program's own pages still load) until the user goes online
// again from the tools menu or the status bar's "Click to Connect" panel.
#include "browserwindow.h"

#include "foundation/basiccontrols.h"
#include "foundation/guardedstep.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "platform/webbrowser.h"
#include "platform/webprofile.h"
#include "protection/protectionmodule.h"

#include <QAction>

bool TfrmBrowser::WorkingOffline()
{
    return TWebProfile::IsGlobalOffline();
}

void TfrmBrowser::SetGlobalOfflineAndShowActiveTabZoneIcon(bool offline, QWidget *wb)
{
    GuardedStep([&] { TWebProfile::SetGlobalOffline(offline); });
    if (!wb)
        return;
    GuardedStep([&] {
        // A page's zone can differ online and offline: the active tab takes its zone's level
        // again, never above its own Jungle-safe level.
        TTabPanel *tab = Slots.pGlobalActiveTP;
        const QString url = ReplaceLonghandHexCharsWithCommonOnes(WBLocationURL(wb)).trimmed();
        int zone = tab ? tab->Tab().iTrustLevel : 3;
        GuardedStep([&] { zone = Protection->ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(true, url); });
        if (tab && zone == 3 && tab->Tab().iTrustLevel == 1)
            zone = 1;
        if (tab)
            tab->Tab().iZoneTrustLevel = zone;
        AdjustScriptsJavaActiveXonWBforTrustLevel(wb, qMax(tab ? tab->Tab().iTrustLevel : zone, zone));
    });
}

void TfrmBrowser::WorkOffline1Click(QObject *sender)
{
    const auto *entry = qobject_cast<const QAction *>(sender);
    const bool goOnline = (entry && entry->text() != QLatin1String("Work Offline")) || WorkingOffline();
    SetGlobalOfflineAndShowActiveTabZoneIcon(!goOnline, Slots.pGlobalActiveTabsWB.data());
    if (Panels.pnlWorkingOffline)
        Panels.pnlWorkingOffline->setVisible(!goOnline);
}

void TfrmBrowser::pnlWorkingOfflineClick(QObject *)
{
    if (Panels.pnlWorkingOffline)
        Panels.pnlWorkingOffline->hide();
    SetGlobalOfflineAndShowActiveTabZoneIcon(false, Slots.pGlobalActiveTabsWB.data());
}
