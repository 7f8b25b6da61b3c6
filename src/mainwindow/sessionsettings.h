#pragma once

#include "foundation/peer.h"

#include <QString>

class TProtectionModule;
class TWindowHost;

// The platform settings of a session (sessionsettings.cpp): what the show read and switched
// off, to be put back at the close. The window makes it with what it works through and keeps it
// as SessionSettings.
class TSessionSettings
{
public:
    TSessionSettings(TWindowHost &window, TPeer<TProtectionModule> protection);

    QString sBrowserVersion; // the web engine's version text ("118.0.5993.220"), empty when unknown
    int iBrowserVersion = 0; // its major number, 0 when unknown
    QString sPlatformProductName; // the system's product name ("Debian GNU/Linux 12 (bookworm)")
    bool bMenuEffectsSwitchedOff = false; // the show switched the application's menu effects off
    bool bMenuAnimateWasOn = false; // the menu effects as they were before
    bool bMenuFadeWasOn = false;

    // What the show sets for the session (the application's menu effects off; the web engine's
    // version and the system's product name read), what the creation sets (the default trust
    // level for new tabs), and the restore when no browser or mini browser window of any user
    // is visible any more.
    void ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings();
    void LoadBrowserSettingsINIProc();
    void RestoModRegistryFlagsOnCLOSEIfNoVisibleCorvalsInOceanAnyUser();

private:
    TWindowHost &Window;
    TPeer<TProtectionModule> Protection;
};
