// Without a sound server the media framework and the ALSA library complain on their own: the
// player and the short sounds leave the terminal quiet, and the complaints can still be read in
// the sound log.
#include "platform/loadablemodule.h"
#include "platform/multimedia/multimediatable.h"
#include "support/soundserver.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Logged
{
    QString category;
    QString text;
};
QMutex s_lock;
QList<Logged> s_logged;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker hold(&s_lock);
    s_logged.append({ QString::fromLatin1(context.category ? context.category : "default"), message });
}

// What the process writes to its stderr while `work` runs.
template <class Work>
QByteArray stderrOf(Work work)
{
    std::fflush(stderr);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("stderr")));
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    work();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    QFile f(QString::fromLocal8Bit(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// An ALSA error, reported by the library itself: a device that does not exist is opened.
bool openMissingAlsaDevice()
{
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa)
        return false;
    using Open = int (*)(void **, const char *, int, int);
    auto open = reinterpret_cast<Open>(dlsym(alsa, "snd_pcm_open"));
    void *pcm = nullptr;
    return open && open(&pcm, "corvalon_no_such_device", 0, 0) < 0;
}

bool anyLine(const QList<Logged> &logged, const QString &category, const QString &part)
{
    for (const Logged &l : logged)
        if (l.category.startsWith(category) && l.text.contains(part))
            return true;
    return false;
}

TEST(SoundDiagnostics, WithoutASoundServerTheTerminalStaysQuietAndTheSoundLogHasTheLines)
{
    qunsetenv("CORVALON_ENGINE_LOG");
    qputenv("PULSE_SERVER", "unix:/nonexistent/corvalon-no-sound-server");
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(WriteTestWav(wav, 0.5));

    // The ALSA library's own lines, with the sound log on, before the media framework (which
    // may set a handler of its own) is started.
    QString error;
    const MultimediaModule::Table *table = nullptr;
    QLoggingCategory::setFilterRules(QStringLiteral("corvalon.sound.info=true"));
    bool alsaPresent = false;
    const QByteArray alsaPrinted = stderrOf([&] {
        table = PlatformModules::table<MultimediaModule::Table>(MultimediaModule::kName, &error);
        alsaPresent = openMissingAlsaDevice();
    });
    QLoggingCategory::setFilterRules(QString());
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_FALSE(alsaPrinted.contains("ALSA lib")) << alsaPrinted.constData();
    if (alsaPresent) {
        QMutexLocker hold(&s_lock);
        EXPECT_TRUE(anyLine(s_logged, QStringLiteral("corvalon.sound"), QStringLiteral("ALSA lib")))
            << s_logged.size() << " lines logged";
        EXPECT_TRUE(anyLine(s_logged, QStringLiteral("corvalon.sound"), QStringLiteral("corvalon_no_such_device")));
    }

    // A player and a short sound with no server to play to, the sound log off.
    const QByteArray printed = stderrOf([&] {
        QWidget host;
        MultimediaModule::Player *player = table->createPlayer(&host, {});
        table->setSource(player, QUrl::fromLocalFile(wav));
        table->play(player);
        QObject owner;
        bool finished = false;
        table->playSound(&owner, wav, {}, [&](bool) { finished = true; });
        // The framework says what it misses within a moment; the sound may never finish.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000 && !finished)
            QTest::qWait(50);
        QTest::qWait(300);
        table->destroyPlayer(player);
        openMissingAlsaDevice();
    });
    qInstallMessageHandler(previous);
    for (const char *part : { "ALSA lib", "PulseAudioService", "qt.multimedia", "No audio device" })
        EXPECT_FALSE(printed.contains(part)) << part << " on the terminal:\n" << printed.constData();
    QMutexLocker hold(&s_lock);
    EXPECT_FALSE(anyLine(s_logged, QStringLiteral("qt.multimedia"), QString())) << "passed on unfiltered";
    EXPECT_FALSE(anyLine(s_logged, QStringLiteral("default"), QStringLiteral("PulseAudioService")));
    EXPECT_FALSE(anyLine(s_logged, QStringLiteral("default"), QStringLiteral("No audio device")));
}

} // namespace
