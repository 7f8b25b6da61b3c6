// Opens a WAV and an MP4 file in the media player (Qt Multimedia, GStreamer) several times and
// prints the median time from setURL() to the first playing position, beside the median time of
// `gst-discoverer-1.0` on the same file. Sound goes to a private PulseAudio null sink.
#include "platform/mediaplayer.h"
#include "support/soundserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Works on its own copy, so the caller's list keeps its order. With an even count it takes the
// upper of the two middle values: for 10, 20, 30, 40 the index is 4 / 2 = 2 and the result 30. A
// run that failed enters as -1 and sorts to the front.
double Median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds from opening `file` to its first position above zero; -1 on a failure.
double OpenToFirstPosition(const QString &file)
{
    QWidget host;
    host.resize(320, 240);
    host.show();
    std::unique_ptr<IMediaPlayer> player = MakeMediaPlayer(&host);
    QEventLoop loop;
    double ms = -1;
    QElapsedTimer t;
    // Connected before setURL() so that an early position is not missed. Position zero does not
    // count as playing, and the test on ms lets just the first later position set the time. With
    // the loop as context object the connection ends when the loop is destroyed, which is before
    // the player goes.
    QObject::connect(player.get(), &IMediaPlayer::PositionChange, &loop, [&](qint64 pos) {
        if (pos > 0 && ms < 0) {
            ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    // Ends the wait after 15 seconds if no position above zero comes; ms is then still -1, the
    // sign of a failure.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    // Started after the window and the player exist, so their construction is not part of the
    // figure.
    t.start();
    if (!player->setURL(file))
        return -1;
    player->play();
    loop.exec();
    player->stop();
    return ms;
}

double Discoverer(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gst-discoverer-1.0"));
    if (tool.isEmpty())
        return -1;
    // The search for the program is done by now, but starting its process counts towards the time.
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(tool, { file });
    // waitForFinished() also returns false when the process could not start, so that case ends
    // here too.
    if (!p.waitForFinished(15000) || p.exitCode() != 0)
        return -1;
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

bool MakeMp4(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (tool.isEmpty())
        return false;
    // 75 frames at 25 a second make a clip of 3 seconds, as long as the WAV file. "mux." at the
    // end joins the sound branch to the muxer named in the picture branch.
    const QString pipeline =
        QStringLiteral("videotestsrc num-buffers=75 ! video/x-raw,width=320,height=240,framerate=25/1 ! avenc_mpeg4 ! "
                       "avmux_mp4 name=mux ! filesink location=%1 audiotestsrc num-buffers=130 ! audioconvert ! "
                       "avenc_aac ! mux.")
            .arg(path);
    QProcess p;
    // No shell takes part, so each word of the pipeline must be an argument of its own. The path
    // is put in before the split and therefore must hold no blank.
    p.start(tool,
            QStringList { QStringLiteral("-q"), QStringLiteral("-e") } +
                pipeline.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // atoi() gives 0 for text that is no number, and max() lifts that to one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    TestSoundServer sound;
    QString error;
    if (!sound.start(&error)) {
        std::fprintf(stderr, "mediabench: no sound server: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    const QString mp4 = dir.filePath(QStringLiteral("clip.mp4"));
    WriteTestWav(wav, 3.0);
    const bool haveMp4 = MakeMp4(mp4);
    if (!haveMp4)
        std::fprintf(stderr,
                     "mediabench: no MP4 (gst-launch-1.0 with avenc_mpeg4, avenc_aac and avmux_mp4 is needed)\n");

    std::printf("%d runs each, medians in ms\n", runs);
    std::printf("%-6s %28s %24s\n", "file", "player: open to position", "gst-discoverer-1.0");
    for (const auto &[label, file] : { std::pair { "WAV", wav }, std::pair { "MP4", mp4 } }) {
        // Leaves the MP4 row out when the clip could not be made, instead of timing a file that is
        // not there.
        if (file == mp4 && !haveMp4)
            continue;
        QList<double> player;
        QList<double> discoverer;
        // The two measurements take turns, so a slow spell of the machine falls on both columns
        // and not on one.
        for (int i = 0; i < runs; ++i) {
            player << OpenToFirstPosition(file);
            discoverer << Discoverer(file);
        }
        std::printf("%-6s %28.1f %24.1f\n", label, Median(player), Median(discoverer));
    }
    return 0;
}
