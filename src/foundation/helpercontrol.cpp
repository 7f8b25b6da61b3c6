#include "helpercontrol.h"

#include "controlhost.h"
#include "handoverseams.h"
#include "memini.h"
#include "messagedlg.h"
#include "prefstore.h"
#include "startupglobals.h"
#include "tabpanel.h"
#include "texthelpers.h"
#include "windowsearch.h"

#include "platform/processes.h"
#include "platform/windirectory.h"

#include <QCheckBox>
#include <QLabel>

#include <cstdio>
#include <exception>
#include <unistd.h>

namespace {

int startFromExeDir(const char *program, const QStringList &arguments = {})
{
    try {
        return Processes::startProgram(sExeDir + QLatin1String(program), arguments);
    } catch (const std::exception &) {
        return Processes::StartOutOfResources;
    }
}

} // namespace

int StartCleanupHelper()
{
    // The helper keeps its own window hidden; nothing is shown or activated here.
    return startFromExeDir(kSweepwardenProgram);
}

void LaunchCorvalKindlemasterForThisUserIfNotInMemory()
{
    if (iKindlemastLaunchHoldTicks >= 1)
        return;
    bKindlemastWindowFound = false;
    EnumKindlemastWindows(1);
    if (!bKindlemastWindowFound) {
        iKindlemastLaunchHoldTicks = 200;
        startFromExeDir(kKindlemasterProgram);
    }
}

void GoKillThisUsersKindlemasterCauseItsNotMakingThumbsOrOnAppHideClose()
{
    if (iKindlemastLaunchHoldTicks > 0)
        return;
    bKindlemastWindowFound = false;
    iKindlemastWalkPid = 0;
    EnumKindlemastWindows(5);
    if (bKindlemastWindowFound && iKindlemastWalkPid != 0)
        KillStuckProcessbyProcessID(iKindlemastWalkPid);
    iKindlemastWalkPid = 0;
}

void GoKillThisUsersSweepwardenCauseSometimesTheyGetStuck()
{
    bSweepwardenWindowFound = false;
    iSweepwardenWalkPid = 0;
    SendTheSweepwardenACopyDataMessage(7471);
    if (bSweepwardenWindowFound && iSweepwardenWalkPid != 0)
        KillStuckProcessbyProcessID(iSweepwardenWalkPid);
    iSweepwardenWalkPid = 0;
}

int LaunchStashprobeMediaTool()
{
    try {
        TPrefStore &prefs = UserPrefStore();
        const bool optedOut = !sUserKvdatDir.isEmpty() && prefs.Read(wonce::StshPrbRqs);
        if (!bStartingUp && !optedOut) {
            if (!frmMessageDlg)
                CreateMessageDlgForm();
            frmMessageDlg->lblDontShow->setText(QStringLiteral(" Don't show me this again"));
            MessageDlgCorval(QStringLiteral("Feature Requirements"),
                             QStringLiteral("\rThe Corvalon Stashprobe plays cached movies and mp3/audio files through "
                                            "the desktop's media framework (GStreamer), which Corvalon installs with "
                                            "it. Flash objects are not played: their bytes are shown instead."),
                             kGlyphInformation, kButtonsOK, 780, TfrmMessageDlg::Variant::MainWindow);
            if (frmMessageDlg->chkBoxDontShow->isChecked() && !sUserKvdatDir.isEmpty())
                prefs.Write(wonce::StshPrbRqs, true);
        }
    } catch (const std::exception &) {
        // the tool starts all the same
    }
    return startFromExeDir(kCacheMediaToolProgram);
}

int OpenThisURLInANewBrowserSameTrustLevelAsActiveTab(const QString &address)
{
    try {
        const TControlHost &host = ControlHost();
        if (!host.Slots.pGlobalActiveTabsWB || !host.Slots.pGlobalActiveTP)
            return 0;
        const char *marker = kTrustMarkerError;
        switch (host.Slots.pGlobalActiveTP->Tab().iTrustLevel) {
        case 5: {
            // The warning is the main window's; without it the level is not passed on.
            THandOverServices *window = HandOverServices();
            if (!window ||
                !window->ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("in the new browser window")))
                return 0;
            marker = kTrustMarkerTrusted;
            break;
        }
        case 3:
            marker = kTrustMarkerCautious;
            break;
        case 1:
            marker = kTrustMarkerJungle;
            break;
        default:
            break;
        }
        // One argument: the address and the marker with nothing between. A marker inside the
        // address itself is dropped, or a page could pick the level of the new window.
        return startFromExeDir(kBrowserProgram, { StripTrustMarkers(address) + QLatin1String(marker) });
    } catch (const std::exception &) {
        return 0;
    }
}

bool IsInDDEModeFunc(const QString &text)
{
    const QString s = UpperAscii(TrimLowChars(text));
    return s.indexOf(QLatin1Char(':')) == 1 || s.contains(QLatin1String(":\\")) || s.contains(QLatin1String("C:/")) ||
        s.contains(QLatin1String("D:/")) ||
        s.startsWith(QLatin1String("FILE:/"))
        // An absolute path, this platform's form of a path with a drive letter.
        || s.startsWith(QLatin1Char('/'));
}

bool Check4AndCreateDLFormIfNeeded(int method)
{
    // The download manager belongs to the main window: without one there is none to make.
    THandOverServices *window = HandOverServices();
    if (!window)
        return false;
    // A creation is under way (this is a call from inside it): the window is usable only if it
    // already exists.
    if (bCreatingDownloadForm)
        return window->DownloadFormExists();
    bCreatingDownloadForm = true;
    bool ok = false;
    try {
        if (!window->DownloadFormExists())
            window->CreateDownloadForm();
        if (method == 1) {
            if (window->DownloadFormRequestMethod() != 1)
                window->SetDownloadFormRequestMethod(1);
        } else if (method == 0) {
            window->ResetBeforeNavPOSTFlags();
            if (window->DownloadFormRequestMethod() != 0)
                window->SetDownloadFormRequestMethod(0);
        }
        ok = window->DownloadFormExists();
    } catch (const std::exception &) {
        ok = false;
    }
    bCreatingDownloadForm = false;
    return ok;
}
