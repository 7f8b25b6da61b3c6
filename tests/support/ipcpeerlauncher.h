#pragma once

// Starting the corvalon_ipcpeer program that the window-directory and copy-data tests talk to.
// The test target defines CORVALON_IPCPEER as the peer's path.

#include "platform/windirectory.h"
#include "support/testenv.h"
#include "support/waitfor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

// One running corvalon_ipcpeer with its windows; killed when the test ends.
struct IpcPeer
{
    QProcess process;
    qint64 pid = 0;
    QList<WindowHandle> windows;
    ~IpcPeer()
    {
        if (process.state() != QProcess::NotRunning)
            kill();
    }
    void kill()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    bool waitForEnd(int ms = 10000) { return process.state() == QProcess::NotRunning || process.waitForFinished(ms); }
};

// Starts the peer with `arguments` and waits until it has registered its windows; nullptr when
// it did not come up.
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
