// Prints how many look-ups per second the popup blocker's lists answer, for a list of 10 entries
// and one of 100,000 (or the count given as the first argument) side by side: the permanent
// popup lists by address and by domain, and the harmful-domain list as the new-window decision
// asks it (with its file check on every look-up). A look-up should cost the same on both.
#include "protection/harmfuldomains.h"
#include "protection/popuplists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Runs `lookup` over the probe texts for about a quarter of a second and gives the rate. A first
// round before the clock starts reads any list file that is not loaded yet.
double lookupsPerSecond(const QStringList &probes, const std::function<int(const QString &)> &lookup)
{
    int sink = 0;
    for (const QString &p : probes)
        sink += lookup(p);
    QElapsedTimer timer;
    timer.start();
    qint64 done = 0;
    while (timer.elapsed() < 250) {
        for (const QString &p : probes)
            sink += lookup(p);
        done += probes.size();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (sink == -1)
        std::puts(""); // keeps the look-ups from being optimised away
    return seconds > 0 ? double(done) / seconds : 0;
}

struct Lists
{
    PopupLists::TUrlRules urls;
    PopupLists::TDomainRules domains;
    QString harmfulFile;
};

Lists makeLists(int entries, const QString &dir)
{
    QStringList urlLines, domainLines;
    QByteArray harmful = "HARMFUL DOMAIN LIST\n";
    for (int i = 0; i < entries; ++i) {
        const bool allow = i % 2 == 0;
        urlLines << PopupLists::MakeLine(allow, QStringLiteral("http://www.site%1.example.com/page%2").arg(i).arg(i % 7));
        if (i % 3 == 0)
            urlLines << PopupLists::MakeLine(allow, QStringLiteral("http://shop%1.example.net/*").arg(i));
        domainLines << PopupLists::MakeLine(allow, QStringLiteral("site%1.example.org").arg(i));
        harmful += QStringLiteral("ads%1.example.biz\n").arg(i).toLatin1();
    }
    Lists lists { PopupLists::TUrlRules(urlLines), PopupLists::TDomainRules(domainLines),
                  dir + QStringLiteral("/thedoe%1.dat").arg(entries) };
    QFile f(lists.harmfulFile);
    if (f.open(QIODevice::WriteOnly))
        f.write(harmful);
    return lists;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int large = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "listbench: no temporary folder\n");
        return 1;
    }
    const Lists small = makeLists(10, dir.path());
    const Lists big = makeLists(large, dir.path());

    // Addresses and domains that are found early, late, through a "*" entry and not at all.
    const QStringList urls { QStringLiteral("http://www.site2.example.com/page2"),
                             QStringLiteral("http://www.site9.example.com/page2"),
                             QStringLiteral("http://shop3.example.net/basket?id=1"),
                             QStringLiteral("http://nowhere.example.com/") };
    const QStringList pageUrls { QStringLiteral("http://site2.example.org/a"),
                                 QStringLiteral("http://www.site9.example.org/b"),
                                 QStringLiteral("http://nowhere.example.org/") };
    const QStringList domains { QStringLiteral("ads2.example.biz"), QStringLiteral("ads9.example.biz"),
                                QStringLiteral("nowhere.example.biz") };

    struct Row
    {
        const char *what;
        std::function<int(const Lists &, const QString &)> lookup;
        QStringList probes;
    };
    const Row rows[] = {
        { "popup URL list", [](const Lists &l, const QString &u) { return l.urls.Lookup(u); }, urls },
        { "popup domain list", [](const Lists &l, const QString &u) { return l.domains.Lookup(u); }, pageUrls },
        { "harmful domains",
          [](const Lists &l, const QString &d) { return HarmfulDomains::IsListed(l.harmfulFile, d) ? 1 : 0; },
          domains },
    };
    std::printf("%-20s %18s %18s\n", "look-ups per second", "10 entries",
                qPrintable(QStringLiteral("%1 entries").arg(large)));
    for (const Row &row : rows) {
        // The harmful-domain list keeps one file loaded: each rate is taken on its own list.
        const double few = lookupsPerSecond(row.probes, [&](const QString &p) { return row.lookup(small, p); });
        const double many = lookupsPerSecond(row.probes, [&](const QString &p) { return row.lookup(big, p); });
        std::printf("%-20s %18.0f %18.0f\n", row.what, few, many);
    }
    return 0;
}
