#pragma once

// A fixture for the message conventions: a private home, the process-wide state of the
// messages at its start values, the services of later parts at their defaults, and helpers to
// run corvalon_ipcpeer.
#include "foundation/copydatamessages.h"
#include "foundation/handoverreceivers.h"
#include "foundation/handoverseams.h"
#include "foundation/helpercontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/windowsearch.h"
#include "platform/windirectory.h"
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
        m_services = HandOverServices();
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
        bBeforeNavPOST = false;
        sBeforeNavPostHeaders.clear();
        sBeforeNavPostData.clear();
    }
    void TearDown() override
    {
        for (const auto &w : WindowDirectory::ownWindows())
            WindowDirectory::unregisterWindow(w.handle);
        HandOverServices() = m_services;
        TempHomeTest::TearDown();
    }

private:
    THandOverServices m_services;
};
