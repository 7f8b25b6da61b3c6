/*
 * Runs a private pulseaudio process for a test and writes the tone files to play on it. start()
 * writes a configuration, launches the server, waits for its socket and only then points
 * PULSE_SERVER at it; stop() ends the process and puts the variable back. The variable belongs to
 * the whole process, so start() must come before the code under test connects to a sound server.
 */
#pragma once

// A sound server of the test's own: `pulseaudio` with a null sink, reached through a socket in a
// temporary folder; the media player's audio output goes there (PULSE_SERVER) and nothing is
// heard. The server ends with the object.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

class TestSoundServer
{
public:
    TestSoundServer() = default;
    TestSoundServer(const TestSoundServer &) = delete;
    TestSoundServer &operator=(const TestSoundServer &) = delete;
    // stop() may already have been called; a second call finds no process and no changed variable,
    // and does nothing.
    ~TestSoundServer() { stop(); }

    // FALSE (with `error`) when the server did not come up.
    bool start(QString *error = nullptr)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty() || !m_dir.isValid()) {
            if (error)
                *error = QStringLiteral("pulseaudio is not installed");
            return false;
        }
        const QString socket = m_dir.filePath(QStringLiteral("native"));
        const QString config = m_dir.filePath(QStringLiteral("default.pa"));
        QFile pa(config);
        if (!pa.open(QIODevice::WriteOnly))
            return false;
        // Anonymous access is needed because the server's home is the temporary folder, so it
        // shares no cookie with the client.
        pa.write("load-module module-null-sink sink_name=corvalon_test_sink\n"
                 "set-default-sink corvalon_test_sink\n"
                 "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                 socket.toUtf8() + "\n");
        // Closing flushes the script to disk before the server reads it.
        pa.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // -n skips the installed start script and -F loads the one written above. Staying in the
        // foreground keeps the server a child that stop() can end, and the idle time of -1 keeps
        // it up while nothing plays.
        m_process.start(program,
                        { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                          QStringLiteral("--disallow-module-loading=no"), QStringLiteral("-F"), config });
        if (!m_process.waitForStarted(5000)) {
            if (error)
                *error = m_process.errorString();
            return false;
        }
        QElapsedTimer t;
        t.start();
        // The socket file is the sign of readiness. The loop also ends when the process dies, so a
        // bad start does not cost the full ten seconds.
        while (!QFileInfo::exists(socket) && t.elapsed() < 10000 && m_process.state() == QProcess::Running)
            QThread::msleep(20);
        if (!QFileInfo::exists(socket)) {
            if (error)
                *error = QString::fromUtf8(m_process.readAll());
            // m_running is still false here, so this ends the process and leaves PULSE_SERVER
            // alone.
            stop();
            return false;
        }
        m_saved = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + socket.toUtf8());
        m_running = true;
        return true;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(3000);
            }
        }
        if (m_running) {
            // A variable that was unset or empty before start() is unset again.
            if (m_saved.isEmpty())
                qunsetenv("PULSE_SERVER");
            else
                qputenv("PULSE_SERVER", m_saved);
            m_running = false;
        }
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_saved;
    // True while PULSE_SERVER holds this server's address, not merely while the process lives.
    bool m_running = false;
};

// A WAV file of a quiet tone: `seconds` long, 8 kHz, 16-bit mono.
inline bool WriteTestWav(const QString &path, double seconds)
{
    const quint32 rate = 8000;
    // A fraction of a sample is cut off. Half a second gives 4000 samples and 8000 data bytes.
    const quint32 samples = static_cast<quint32>(rate * seconds);
    const quint32 dataBytes = samples * 2;
    QByteArray wav;
    // WAV numbers are little-endian; writing byte by byte gives that order on any host.
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](quint16 v) {
        wav.append(static_cast<char>(v & 0xFF));
        wav.append(static_cast<char>(v >> 8));
    };
    wav.append("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + dataBytes);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(dataBytes);
    // The sign changes every 10 samples, so a period is 20 samples: a 400 Hz square wave at 8000
    // samples a second.
    for (quint32 i = 0; i < samples; ++i)
        u16(static_cast<quint16>((i / 10) % 2 ? 600 : -600));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(wav) == wav.size();
}
