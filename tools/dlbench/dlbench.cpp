// Prints the throughput of the download engine (TIEDownload into a file) and of `curl -o` on the
// same file, served over loopback by python3's http.server from a temporary folder, side by side
// over a few runs. Arguments: the file's size in MB (200) and the number of runs (3).
#include "../common/loopbackport.h"

#include "downloads/iedownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Measures how fast curl and TIEDownload fetch the same file from a local python3 server, and
// prints the rates and their medians. main writes the sample, starts the server and waits for it
// before any timing, then runs timeCurl and timeEngine in each round. Both check the received
// size, delete their file and return milliseconds or -1. A failed download enters the median as a
// rate of 0. The served and received files share one temporary folder, which is removed when main
// ends.
bool writeSample(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    // The xorshift state must not start at zero, or it would stay zero and fill the block with
    // zeros. The fixed seed gives the same bytes in every run.
    quint32 x = 2463534242u;
    for (char &c : block) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    // The one block is written over and over, so memory use stays at 1 MB whatever the size: 200
    // MB takes 200 writes. qMin shortens the last write when the size is not a whole number of
    // blocks.
    for (qint64 written = 0; written < size; written += block.size())
        if (file.write(block.constData(), qMin<qint64>(block.size(), size - written)) < 0)
            return false;
    return true;
}

// Milliseconds for `curl -o`, or -1.
double timeCurl(const QString &url, const QString &target, qint64 size)
{
    QElapsedTimer timer;
    timer.start();
    const int code = QProcess::execute(QStringLiteral("curl"), { QStringLiteral("-s"), QStringLiteral("-o"), target, url });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Without its fail option curl also exits with 0 after an HTTP error, having saved the error
    // page, so the size is compared too.
    const bool ok = code == 0 && QFileInfo(target).size() == size;
    QFile::remove(target);
    return ok ? ms : -1;
}

// Milliseconds for the engine, or -1.
double timeEngine(const QString &url, const QString &target, qint64 size)
{
    TDownloadShared shared;
    shared.sDownloadFolder = QFileInfo(target).absolutePath() + QLatin1Char('/');
    shared.bDLAlwaysShowSaveAs = false;
    TIEDownload engine(shared);
    QEventLoop loop;
    quint32 result = 1;
    // The callback captures locals by reference; it records the result and ends the event loop
    // that holds this function until the download is over.
    engine.OnComplete = [&](TBSCB *, QBuffer *, quint32 r) {
        result = r;
        loop.quit();
    };
    QElapsedTimer timer;
    // Started after the engine is built, so its set-up is not counted, whereas curl's time
    // includes starting its process.
    timer.start();
    engine.Download(url, target, QString());
    loop.exec();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const bool ok = result == DownloadResult::Ok && QFileInfo(target).size() == size;
    QFile::remove(target);
    return ok ? ms : -1;
}

// Takes a copy, so sorting leaves the caller's rates in run order. An even count gives the upper
// of the two middle values: of 4 rates, the third smallest. With no runs the result is 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const qint64 size = megabytes * 1024 * 1024;

    QTemporaryDir temp;
    const QString served = temp.path() + QStringLiteral("/served/");
    const QString received = temp.path() + QStringLiteral("/received/");
    QDir().mkpath(served);
    QDir().mkpath(received);
    if (!writeSample(served + QStringLiteral("sample.bin"), size)) {
        std::fprintf(stderr, "cannot write the sample file\n");
        return 1;
    }
    const quint16 port = freePort();
    QProcess server;
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice()); // its request log
    server.start(QStringLiteral("python3"), { QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                                              QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                              QStringLiteral("--directory"), served });
    // waitForStarted tells only that the process runs, not that it accepts connections yet, hence
    // the second wait before the first download.
    if (!server.waitForStarted() || !waitForServer(port)) {
        std::fprintf(stderr, "python3 -m http.server did not start\n");
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/sample.bin").arg(port);

    std::printf("%lld MB over loopback from python3 -m http.server, %d runs\n", megabytes, runs);
    std::printf("%-5s %14s %14s\n", "run", "curl MB/s", "engine MB/s");
    std::vector<double> curlRates, engineRates;
    for (int run = 1; run <= runs; ++run) {
        // Alternate the order so that neither always meets a warm cache.
        double curlMs, engineMs;
        if (run % 2) {
            curlMs = timeCurl(url, received + QStringLiteral("curl.bin"), size);
            engineMs = timeEngine(url, received + QStringLiteral("engine.bin"), size);
        } else {
            engineMs = timeEngine(url, received + QStringLiteral("engine.bin"), size);
            curlMs = timeCurl(url, received + QStringLiteral("curl.bin"), size);
        }
        // 200 MB in 400 ms gives 200 / 0.4 = 500 MB/s. The test for a positive time turns the -1
        // of a failure into 0 and avoids dividing by zero.
        const double curlRate = curlMs > 0 ? double(megabytes) / (curlMs / 1000.0) : 0;
        const double engineRate = engineMs > 0 ? double(megabytes) / (engineMs / 1000.0) : 0;
        curlRates.push_back(curlRate);
        engineRates.push_back(engineRate);
        std::printf("%-5d %14.1f %14.1f%s\n", run, curlRate, engineRate,
                    curlMs < 0 || engineMs < 0 ? "  (a download failed)" : "");
    }
    std::printf("%-5s %14.1f %14.1f\n", "median", median(curlRates), median(engineRates));
    server.terminate();
    // Gives the server up to 3 seconds to exit; if it is still running then, the QProcess
    // destructor kills it.
    server.waitForFinished(3000);
    return 0;
}
