#include "helpercontrol.h"

#include "memini.h"
#include "texthelpers.h"
#include "windowsearch.h"

#include "platform/processes.h"
#include "platform/windirectory.h"

#include <cstdio>
#include <unistd.h>

// The helper-process ends and the trust markers of addresses: needed by the launcher's
// hand-over as well, which runs without any GUI library, so kept apart from the helpers' GUI.

void KillStuckProcessbyProcessID(qint64 processId)
{
    if (processId <= 0)
        return;
    if (processId == Processes::currentProcessId())
        KillOwnProcess();
    Processes::terminateProcess(processId, 0);
}

void KillOwnProcess()
{
    // Like terminating the process on Windows: no handlers run, nothing is saved. Only this
    // process's entry in the window directory is taken away first, so nobody tries to reach it,
    // and a settings file still being written behind the start is finished, not cut short.
    WindowDirectory::prepareForImmediateExit();
    WaitForIniWriters();
    std::fflush(nullptr);
    ::_exit(0);
}

void GoKillANYUsersSweepwardenCauseSometimesTheyGetStuck()
{
    SendTheSweepwardenACopyDataMessage(7488);
}

void GoKillANYUsersKindlemasterCauseSometimesTheyGetStuck()
{
    EnumKindlemastWindows(8388);
}

QString StripTrustMarkers(const QString &address)
{
    QString text = address;
    bool changed = true;
    while (changed) {
        changed = false;
        for (const char *marker : { kTrustMarkerTrusted, kTrustMarkerCautious, kTrustMarkerJungle, kTrustMarkerError })
            changed = ReplaceWhilePresent(text, QLatin1String(marker), QString()) || changed;
    }
    return text;
}
