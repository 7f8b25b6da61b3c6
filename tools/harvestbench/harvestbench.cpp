// Prints how long the picture harvest's worker takes to store every picture of one page served
// over loopback by python3's http.server, beside `wget -r -l 1 -nd -A jpg,png,gif` on the same
// page, over a few runs. Both fetch the same addresses one after another; the worker's list is
// the one the harvest makes from the page's pictures. Arguments: the number of pictures (200)
// and the number of runs (3). Needs wget and ImageMagick's convert.
#include "../common/loopbackport.h"

#include "pictures/harvestworker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const kTypes[] = { "jpg", "png", "gif" };

// `count` pictures of 160 x 120 noisy pixels (about 15 to 60 KB each) and a page showing them.
bool writeSite(const QString &folder, int count, QStringList *names)
{
    QRandomGenerator random(7);
    QByteArray page = "<html><head><title>Pictures</title></head><body>\n";
    for (int i = 0; i < count; ++i) {
        QImage picture(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 3 + i) % 256, (y * 5) % 256, int(random.bounded(256))));
        const char *type = kTypes[i % 3];
        const QString name = QStringLiteral("p%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(QLatin1String(type));
        // Qt writes no GIF: ImageMagick makes those from a PNG.
        if (qstrcmp(type, "gif") == 0) {
            const QString png = folder + QStringLiteral("gif-source.png");
            if (!picture.save(png) || QProcess::execute(QStringLiteral("convert"), { png, folder + name }) != 0)
                return false;
            QFile::remove(png);
        } else if (!picture.save(folder + name)) {
            return false;
        }
        *names << name;
        page += "<img src='" + name.toUtf8() + "'>\n";
    }
    QFile file(folder + QStringLiteral("page.html"));
    return file.open(QIODevice::WriteOnly) && file.write(page + "</body></html>\n") > 0;
}

int filesIn(const QString &folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

// Milliseconds for wget, or -1 when it stored another number of pictures.
double timeWget(const QString &page, const QString &target, int count)
{
    QElapsedTimer timer;
    timer.start();
    const int code = QProcess::execute(QStringLiteral("wget"),
                                       { QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-nd"), QStringLiteral("-A"),
                                         QStringLiteral("jpg,png,gif"), QStringLiteral("-P"), target, page });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return code == 0 && filesIn(target) == count ? ms : -1;
}

// Milliseconds for the harvest's worker in its own thread, or -1.
double timeWorker(const QString &base, const QStringList &names, const QString &work, int count)
{
    const QString listFolder = work + QStringLiteral("list/");
    const QString target = work + QStringLiteral("pictures/");
    QDir().mkpath(listFolder);
    QDir().mkpath(target);
    QFile list(listFolder + QStringLiteral("dllist.txt"));
    if (!list.open(QIODevice::WriteOnly))
        return -1;
    for (const QString &name : names)
        list.write((base + name + QLatin1Char('\n')).toUtf8());
    list.close();
    THarvestJob job;
    job.listFolder = listFolder;
    job.listName = QStringLiteral("dllist.txt");
    job.targetFolder = target;
    job.harvest = true;
    QThread thread;
    auto *worker = new TImageDLThrx(job);
    worker->moveToThread(&thread);
    QEventLoop loop;
    THarvestResult result;
    QObject::connect(
        worker, &TImageDLThrx::Finished, &loop,
        [&](const THarvestResult &r) {
            result = r;
            loop.quit();
        },
        Qt::QueuedConnection);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    QElapsedTimer timer;
    timer.start();
    thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(worker, &TImageDLThrx::Execute, Qt::QueuedConnection);
    loop.exec();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    thread.quit();
    thread.wait();
    return result.saved == count && filesIn(target) == count ? ms : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qRegisterMetaType<THarvestResult>();
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;

    QTemporaryDir temp;
    const QString site = temp.path() + QStringLiteral("/site/");
    QDir().mkpath(site);
    QStringList names;
    if (!writeSite(site, count, &names)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    const quint16 port = freePort();
    QProcess server;
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice()); // its request log
    server.start(QStringLiteral("python3"),
                 { QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                   QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), site });
    if (!server.waitForStarted() || !waitForServer(port)) {
        std::fprintf(stderr, "python3 -m http.server did not start\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);

    std::printf("%d pictures of one page over loopback from python3 -m http.server, %d runs\n", count, runs);
    std::printf("%-7s %12s %12s\n", "run", "wget ms", "harvest ms");
    std::vector<double> wgetTimes, workerTimes;
    for (int run = 1; run <= runs; ++run) {
        const QString work = temp.path() + QStringLiteral("/run%1/").arg(run);
        // Alternate the order so that neither always meets a warm cache.
        double wgetMs, workerMs;
        if (run % 2) {
            wgetMs = timeWget(base + QStringLiteral("page.html"), work + QStringLiteral("wget/"), count);
            workerMs = timeWorker(base, names, work + QStringLiteral("harvest/"), count);
        } else {
            workerMs = timeWorker(base, names, work + QStringLiteral("harvest/"), count);
            wgetMs = timeWget(base + QStringLiteral("page.html"), work + QStringLiteral("wget/"), count);
        }
        wgetTimes.push_back(wgetMs);
        workerTimes.push_back(workerMs);
        std::printf("%-7d %12.0f %12.0f%s\n", run, wgetMs, workerMs,
                    wgetMs < 0 || workerMs < 0 ? "  (a run stored another number of pictures)" : "");
    }
    std::printf("%-7s %12.0f %12.0f\n", "median", median(wgetTimes), median(workerTimes));
    server.terminate();
    server.waitForFinished(3000);
    return 0;
}
