// Times the Media Link Downloader's scan of a page of 250,000 characters (or the count given)
// with a few hundred media addresses among ordinary markup, beside `grep -oE` looking for the
// same extensions in the same text, and prints each run and the medians.
//
//     build/tools/linkscanbench/linkscanbench [characters] [runs]
#include "downloads/medialinks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Appends one line per counter value until the text is long enough. Multiples of 7 give a link,
// other multiples of 11 an embed, the rest a paragraph: 14 links file14.xml (14 % 8 = 6), 11
// embeds clip11.mp4 (11 % 8 = 3). Nothing is random, so equal sizes give equal pages.
QString MakePage(int size)
{
    const char *exts[] = { "mp3", "flv", "pdf", "mp4", "wmv", "zip", "xml", "avi" };
    QString page = QStringLiteral("<html><head><title>Bench</title></head><body>");
    for (int i = 0; page.size() < size; ++i) {
        if (i % 7 == 0)
            page += QStringLiteral("<a href=\"/media/file%1.%2\">file %1</a>\n").arg(i).arg(QLatin1String(exts[i % 8]));
        else if (i % 11 == 0)
            page += QStringLiteral("<embed src='http://cdn.example.com/clip%1.%2?id=%1&amp;q=2'>\n")
                        .arg(i)
                        .arg(QLatin1String(exts[i % 8]));
        else
            page += QStringLiteral("<p class=\"text\">Paragraph %1 with some ordinary words, a mp3player "
                                   "mention and a <a href=\"/page%1.html\">link</a>.</p>\n")
                        .arg(i);
    }
    // The last line usually overshoots, so the cut may fall inside a tag or an address.
    return page.left(size);
}

// Sorts its own copy, so the caller's list stays in run order. An even count gives the upper
// middle value: of 4 times, index 2, the third smallest. No runs gives 0.
double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number turns into 0, which means an empty page here and no runs below.
    const int size = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : MediaLinks::kMaxDocumentChars;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 7;
    const QString page = MakePage(size);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.html"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(page.toUtf8());
    // Closing flushes the buffered text, which grep reads from disk as a separate process.
    out.close();
    const QString pattern =
        QStringLiteral("[A-Za-z0-9;/?:@=&$_.+!*(),%-]+\\.(flv|avi|mpg|mpeg|mpe|wmv|mp4|f4v|mov|qt|asf|mp3|wma|mpa|mp2|"
                       "m1v|wav|mid|doc|zip|rar|pdf|xml|pps|ppt|f4p|f4a|f4b|ram|rm)\\b");
    QTextStream print(stdout);
    print << "page: " << page.size() << " characters, " << runs << " runs\n";
    QList<double> scanMs, grepMs;
    qsizetype found = 0, grepped = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        QList<MediaLinks::Found> list;
        // Preparing the scan text is inside the measured time.
        MediaLinks::ScanText(MediaLinks::DocumentScanText(page), QStringLiteral("http://www.example.org/dir/page.html"),
                             list);
        scanMs << t.nsecsElapsed() / 1e6;
        found = list.size();
        QProcess grep;
        // From here the clock covers starting grep, its reading of the file and its exit.
        t.restart();
        grep.start(QStringLiteral("grep"), { QStringLiteral("-ioE"), pattern, file });
        grep.waitForFinished(60000);
        grepMs << t.nsecsElapsed() / 1e6;
        // With -o grep prints each match on its own line, so newlines count the matches.
        grepped = grep.readAllStandardOutput().count('\n');
        print << "run " << r + 1 << ": scan " << scanMs.last() << " ms (" << found << " addresses), grep -oE "
              << grepMs.last() << " ms (" << grepped << " matches)\n";
    }
    print << "median: scan " << Median(scanMs) << " ms, grep -oE " << Median(grepMs) << " ms\n";
    return 0;
}
