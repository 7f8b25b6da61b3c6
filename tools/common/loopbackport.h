#pragma once
// Loopback helpers of the benchmark programs that start a local web server beside them.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// A loopback port that no program listens on now.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Waits up to about 15 s until a server takes connections on the loopback `port`.
inline bool waitForServer(quint16 port)
{
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}
