/*
 * Runs an Xvfb process for as long as the object lives. start() walks the display numbers 120 to
 * 179, launches the server on one that looks free and polls it with real xcb connections; when a
 * server does not come up, stop() clears it away and the next number is tried. After a successful
 * start(), name() is the display string to hand to X clients. The destructor calls stop(), so
 * clients should be gone before the object is.
 */
#pragma once

// A virtual X server of the test's own (Xvfb, 1280x1024, 24 bits), on the first free display
// number from :120 on; it ends with the object.
#include "support/waitfor.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

class VirtualXServer
{
public:
    VirtualXServer() = default;
    VirtualXServer(const VirtualXServer &) = delete;
    VirtualXServer &operator=(const VirtualXServer &) = delete;
    ~VirtualXServer() { stop(); }

    // Ended in order, the server removes its socket and lock file.
    void stop()
    {
        // Makes stop() repeatable: start() calls it after a failed attempt and the destructor
        // calls it again.
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        // A server that has to be killed can leave its lock and socket behind, and start() then
        // skips that number.
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        for (int number = 120; number < 180; ++number) {
            // Either trace marks the number as taken, even if its server is long dead.
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            m_server.setProgram(xvfb);
            m_server.setArguments({ QStringLiteral(":%1").arg(number), QStringLiteral("-nolisten"),
                                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                    QStringLiteral("1280x1024x24") });
            m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_server.start();
            if (!m_server.waitForStarted())
                return false;
            m_name = QStringLiteral(":%1").arg(number);
            // An ended process also stops the wait, so a server that quits at once does not cost
            // the full 20 seconds. `up` alone therefore proves nothing, and the state is asked
            // again below.
            const bool up = waitFor(
                [&] {
                    if (m_server.state() == QProcess::NotRunning)
                        return true;
                    xcb_connection_t *connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
                    const bool ok = !xcb_connection_has_error(connection);
                    // xcb_connect returns an object even on failure, so it is released in both
                    // cases.
                    xcb_disconnect(connection);
                    return ok;
                },
                20000);
            if (up && m_server.state() != QProcess::NotRunning)
                return true;
            stop();
        }
        return false;
    }

    QString name() const { return m_name; }
    qint64 processId() const { return m_server.processId(); }

private:
    QProcess m_server;
    QString m_name;
};
