// cachescanbench: how long the cache and media tool takes to read and type a disk cache of 5,000
// entries (or the count given), beside `file --mime-type` typing the same 5,000 bodies. The
// entries are written in the engine's format into a temporary folder: pictures, sounds,
// documents, scripts and pages of 2 to 200 KB. Prints the figures; never fails on them.
#include "cachetool/cacherules.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>

namespace {

QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray U64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray EndRecord(quint32 size)
{
    return U64(0xf4fa6f45970d41d8ULL) + U32(1) + U32(0) + U32(size) + U32(0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 5000;
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/Cache/Cache_Data/");
    const QString bodies = dir.path() + QStringLiteral("/bodies/");
    QDir().mkpath(data);
    QDir().mkpath(bodies);
    const QByteArray heads[] = {
        QByteArray("\xFF\xD8\xFF\xE0", 4), "\x89PNG\r\n\x1a\n", "GIF89a",   "ID3\x03", "%PDF-1.4\n",
        "<!DOCTYPE html><html>",           "var x = 1;",        "{\"a\":1}"
    };
    const char *names[] = { "photo.jpg", "pic.png", "anim.gif", "song.mp3", "paper.pdf", "page", "app.js", "data" };
    QRandomGenerator random(42);
    for (int i = 0; i < count; ++i) {
        const int kind = i % 8;
        QByteArray body = heads[kind];
        body += QByteArray(2000 + int(random.bounded(198000)), char('a' + kind));
        const QByteArray key = "1/0/http://host" + QByteArray::number(i % 50) + ".example/d/" + QByteArray::number(i) +
            (kind == 5 || kind == 7 ? "/" : "") + names[kind];
        const QByteArray headers = "HTTP/1.1 200 OK";
        QFile f(data + QStringLiteral("%1_0").arg(i, 16, 16, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(U64(0xfcfb6d1ba7725c30ULL) + U32(5) + U32(quint32(key.size())) + U32(0) + U32(0) + key + body +
                EndRecord(0) + headers + EndRecord(quint32(headers.size())));
        QFile b(bodies + QString::number(i));
        b.open(QIODevice::WriteOnly);
        b.write(body);
    }

    // The tool's scan: every entry read, named and typed (the first bytes read where the name
    // has no known extension).
    QElapsedTimer timer;
    timer.start();
    int typed = 0;
    for (const QString &folder : CacheDataFolders(dir.path())) {
        for (QDirIterator it(folder, { QStringLiteral("*_0") }, QDir::Files); it.hasNext();) {
            TCacheEntry entry;
            if (!ReadCacheEntry(it.next(), entry))
                continue;
            QString code = ExtensionOfCacheFile(CacheDisplayName(entry.url, false));
            if (code.isEmpty() || !IsKnownExtension(code))
                code = DetectHeaderType(ReadCacheBodyStart(entry, 200)).code;
            QString description;
            ClassOfType(code, false, description);
            ++typed;
        }
    }
    const qint64 scanMs = timer.elapsed();

    // `file --mime-type` over the same bodies, in batches as a shell would hand them over.
    timer.restart();
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << bodies + QString::number(i);
    int fileTyped = 0;
    for (int at = 0; at < files.size(); at += 500) {
        QProcess file;
        file.start(QStringLiteral("file"),
                   QStringList { QStringLiteral("--mime-type"), QStringLiteral("-b") } + files.mid(at, 500));
        if (!file.waitForFinished(120000)) {
            std::printf("file --mime-type did not finish\n");
            return 0;
        }
        fileTyped += file.readAllStandardOutput().count('\n');
    }
    const qint64 fileMs = timer.elapsed();
    std::printf("entries: %d\n", count);
    std::printf("tool scan (read, name, type): %lld ms for %d entries (%.1f us each)\n", static_cast<long long>(scanMs),
                typed, typed ? scanMs * 1000.0 / typed : 0.0);
    std::printf("file --mime-type:             %lld ms for %d bodies (%.1f us each)\n", static_cast<long long>(fileMs),
                fileTyped, fileTyped ? fileMs * 1000.0 / fileTyped : 0.0);
    return 0;
}
