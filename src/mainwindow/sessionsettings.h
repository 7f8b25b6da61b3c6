#pragma once

#include <QString>

// The platform settings of a session (sessionsettings.cpp): what the show read and switched
// off, to be put back at the close. The window makes it with itself and keeps it as
// SessionSettings.
class TSessionSettings
{
public:
    QString sBrowserVersion; // the web engine's version text ("118.0.5993.220"), empty when unknown
    int iBrowserVersion = 0; // its major number, 0 when unknown
    QString sPlatformProductName; // the system's product name ("Debian GNU/Linux 12 (bookworm)")
    bool bMenuEffectsSwitchedOff = false; // the show switched the application's menu effects off
    bool bMenuAnimateWasOn = false; // the menu effects as they were before
    bool bMenuFadeWasOn = false;
};
