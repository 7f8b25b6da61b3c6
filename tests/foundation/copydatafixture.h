#pragma once

// A fixture for the message conventions: a private home, the process-wide state of the
// messages at its start values, fakes of the main window's and the start's services, and helpers
// to run corvalon_ipcpeer.
#include "foundation/copydatamessages.h"
#include "foundation/handoverreceivers.h"
#include "foundation/helpercontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/windowsearch.h"
#include "platform/windirectory.h"
#include "servicefakes.h"
#include "support/ipcpeerlauncher.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

class CopyDataTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        sUserName = QStringLiteral("bob");
        sExeDir = tree->installDir() + QStringLiteral("/bob/");
        sUserKvdatDir = tree->path(QStringLiteral("data/bob/kvdat/"));
        QDir().mkpath(sExeDir);
        QDir().mkpath(sUserKvdatDir);
        bIsPrimaryInstance = true;
        bStartingUp = false;
        bLauncherMode = false;
        bLastSessionAbnormal = false;
        hCorvalonMainWnd = hBrowserMainWnd = 0;
        hPrestartedInstanceWnd = hUserBrowserWnd = 0;
        sRunningBrowserUser.clear();
        bSweepwardenWindowFound = bKindlemastWindowFound = false;
        bOtherBrowserOfUser = bOtherVisibleBrowserOfUser = bOtherVisibleBrowserAnyUser = false;
        iSweepwardenWalkPid = iKindlemastWalkPid = 0;
        sThumbHelperRequest.clear();
        sPendingLaunchTarget.clear();
        iPendingLaunchAction = 0;
        bPendingCopyDataWord = bPendingSflFirstPage = false;
        sPendingCopyDataWord.clear();
        iKindlemastLaunchHoldTicks = 0;
        bCreatingDownloadForm = false;
    }
    void TearDown() override
    {
        for (const auto &w : WindowDirectory::ownWindows())
            WindowDirectory::unregisterWindow(w.handle);
        TempHomeTest::TearDown();
    }

    // The main window as the receivers and the helper control see it, and the start's services.
    FakeHandOverServices window;
    FakeStartupServices startup;
};
