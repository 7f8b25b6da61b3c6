// Prints how fast CorvalKindlemaster's window turns loopback pages into picture files, and how
// its resampling compares with ImageMagick's "convert -resize" on the same picture.
#include "kindlemaster/kindlemast.h"
#include "kindlemaster/thumbwriter.h"

#include "foundation/thumbnails.h"
#include "foundation/windowsearch.h"
#include "httpserver.h"
#include "platform/webengineenv.h"
#include "platform/windirectory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Gives the form real time, so its waits last as long in the benchmark as they say. The tick count
// is cut to 32 bits and starts again from zero after about 49.7 days.
class Clock final : public THelperClock
{
public:
    Clock() { t.start(); }
    quint32 GetTickCount() override { return quint32(t.elapsed()); }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    QElapsedTimer t;
};

// Drops each message and answers 0, so the form runs without a partner to talk to.
class NoChannel final : public TfrmCorvalKindlemast::TCopyDataChannel
{
public:
    qint64 SendTextByCopyData(const QString &, WindowHandle) override { return 0; }
};

} // namespace

int main(int argc, char **argv)
{
    // Runs before QApplication is constructed, so what it prepares is in place when Qt starts.
    WebEngineEnv::prepare(WebEngineEnv::Use::Test);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString thb = dir.path() + QStringLiteral("/thb/");
    QDir().mkpath(thb);
    // Set before the window is registered, so code that asks for the runtime folder from here on
    // gets the temporary one and not the user's session.
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    const WindowHandle browser =
        WindowDirectory::registerWindow(QLatin1String(kClassBrowser), QStringLiteral("Corvalon     (bench)"), true);

    TestHttpServer server;
    server.start();
    const int pages = 10;
    // Each page gets its own background: 0x101010 is added per page, from 203040 for page 0 to
    // b0c0d0 for page 9, so the colour keeps its six digits.
    for (int i = 0; i < pages; ++i)
        server.page(QByteArray("/p") + QByteArray::number(i),
                    "<html><body style='background:#" + QByteArray::number(0x203040 + i * 0x101010, 16) +
                        "'><h1>Page " + QByteArray::number(i) + "</h1>" + QByteArray(3000, 'x') + "</body></html>");

    Clock clock;
    NoChannel channel;
    TKindlemastFolders folders;
    folders.sUserName = QStringLiteral("bench");
    folders.sUserThbDir = thb;
    TfrmCorvalKindlemast form(folders, clock, channel);
    // An empty function, so a call from the form does not end the benchmark.
    form.OnTerminate = [] {};
    form.FormCreate(true);

    QElapsedTimer t;
    t.start();
    int next = 0;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        // Looked at every 20 ms. The next page is handed over once the form captures nothing, its
        // first request slot is free and the picture of the page before is on disk, so one page is
        // in work at a time.
        if (next < pages && !form.Capturing() && !form.Requests[0].bRequestPending) {
            const QString url = server.url(QStringLiteral("/p%1").arg(next)).toString();
            if (next == 0 ||
                QFileInfo::exists(ThumbPicturePath(thb, server.url(QStringLiteral("/p%1").arg(next - 1)).toString()))) {
                form.ParseThumbnailRequest(BuildThumbRequestText(0, false, url));
                ++next;
            }
        }
        // After the last request next equals pages, and the loop ends when the picture of page 9
        // exists. The total can thus include up to 20 ms of polling.
        if (next == pages &&
            QFileInfo::exists(ThumbPicturePath(thb, server.url(QStringLiteral("/p%1").arg(pages - 1)).toString())))
            app.quit();
    });
    feed.start(20);
    app.exec();
    const double seconds = t.elapsed() / 1000.0;
    std::printf("helper: %d pages in %.1f s = %.2f pages/s (dispatch waits 1 s after each capture)\n", pages, seconds,
                pages / seconds);

    // Resampling 228 x 128 -> 57 x 32, and the page picture's JPEG, beside ImageMagick.
    const QImage small(ThumbPicturePath(thb, server.url(QStringLiteral("/p0")).toString()));
    // A third of 684 x 384 in each direction. The resampling below then shrinks it by four: 228 /
    // 4 = 57 and 128 / 4 = 32.
    const QImage third = small.scaled(228, 128);
    t.restart();
    const int rounds = 2000;
    for (int i = 0; i < rounds; ++i)
        SmoothResample(third, 57, 32);
    std::printf("SmoothResample 228x128 -> 57x32: %.3f ms each\n", t.nsecsElapsed() / 1e6 / rounds);
    t.restart();
    for (int i = 0; i < 50; ++i)
        EncodeJpeg(small, 70);
    std::printf("JPEG 684x384 quality 70 (libjpeg): %.2f ms each\n", t.nsecsElapsed() / 1e6 / 50);
    const QString in = dir.path() + QStringLiteral("/in.bmp");
    third.save(in);
    t.restart();
    const int runs = 20;
    // execute() waits for each process, so its start-up and the reading and writing of the files
    // are in the figure. The "!" makes convert take exactly 57x32, whatever the picture's
    // proportions.
    for (int i = 0; i < runs; ++i)
        QProcess::execute(
            QStringLiteral("convert"),
            { in, QStringLiteral("-resize"), QStringLiteral("57x32!"), dir.path() + QStringLiteral("/out.bmp") });
    std::printf("convert -resize 57x32 (one process each): %.1f ms each\n", t.nsecsElapsed() / 1e6 / runs);
    WindowDirectory::unregisterWindow(browser);
    return 0;
}
