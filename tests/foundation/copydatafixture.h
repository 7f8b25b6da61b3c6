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

inline bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// One running corvalon_ipcpeer with its windows; killed when the test ends.
struct IpcPeer
{
    QProcess process;
    qint64 pid = 0;
    QList<WindowHandle> windows;
    ~IpcPeer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool waitForEnd(int ms = 10000) { return process.state() == QProcess::NotRunning || process.waitForFinished(ms); }
};

inline std::unique_ptr<IpcPeer> startIpcPeer(const TempUserTree &tree, const QStringList &arguments)
{
    static int count = 0;
    auto peer = std::make_unique<IpcPeer>();
    const QString ready = tree.path(QStringLiteral("peer-ready-%1").arg(++count));
    peer->process.setProcessChannelMode(QProcess::ForwardedChannels);
    peer->process.start(QStringLiteral(CORVALON_IPCPEER), arguments + QStringList { QStringLiteral("--ready"), ready });
    if (!peer->process.waitForStarted(10000) || !waitFor([&] { return QFile::exists(ready); }, 20000))
        return nullptr;
    QFile f(ready);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    peer->pid = lines.value(0).toLongLong();
    for (qsizetype i = 1; i < lines.size(); ++i)
        peer->windows << lines.at(i).toULongLong();
    return peer;
}
