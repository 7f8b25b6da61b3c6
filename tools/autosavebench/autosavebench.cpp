// Measures the session autosave the way the window runs it after a change: the three layers'
// session files written in session mode (whole file to a temporary, flushed to disk, renamed
// over the old one, under the file's lock). Beside it, for scale, the same bytes written with a
// plain truncate-and-write that neither flushes nor renames (what an unsafe writer would do).
// Prints the median and the slowest of the runs in milliseconds.
//
//   build/tools/autosavebench/autosavebench [runs] [folder]   (the files go to a temporary
//   folder inside `folder`, removed at the end)
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTabsPerLayer = 32;

// Three layers of 32 tabs with realistic addresses and titles; every layer changed.
class Layers : public IQGroupLayerModel
{
public:
    int round = 0;
    int ActiveLayer() const override { return 1; }
    int LayerTabCount(int) const override { return kTabsPerLayer; }
    bool TabAt(int layer, int position, TTabFacts &facts) const override
    {
        facts.url = QStringLiteral("https://www.example-news-site.com/section/%1/article-%2-%3?ref=front&id=%4")
                        .arg(layer)
                        .arg(position)
                        .arg(round)
                        .arg(layer * 1000 + position);
        facts.caption =
            QStringLiteral("Layer %1, tab %2: a headline of ordinary length for a news page").arg(layer).arg(position);
        facts.trustLevel = 3;
        return true;
    }
    bool IsLayerSessionDirty(int) const override { return true; }
    void ClearLayerSessionDirty(int) override { }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 50;
    // A folder given (to measure that disk) holds a temporary folder of the run, removed after
    // it: a user's data folder given by mistake keeps its own sessions.
    QString parent;
    if (argc > 2) {
        parent = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
        QDir().mkpath(parent);
    }
    QTemporaryDir temp(parent.isEmpty() ? QString() : parent + QStringLiteral("/autosavebench-XXXXXX"));
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder in %s\n", qPrintable(parent));
        return 1;
    }
    const QString folder = temp.path() + QLatin1Char('/');
    TWindowlessQGroupHost host;
    TQuickGroupStore store(folder, folder, folder, folder, host);
    Layers layers;

    std::vector<double> autosave;
    std::vector<double> plain;
    qint64 bytes = 0;
    for (int i = 0; i < runs; ++i) {
        layers.round = i;
        QElapsedTimer t;
        t.start();
        store.SaveCurrentQGroupAs_TrueIfDidntExist(QGroupFile::SessionGroupNameForLayer(1), QString(),
                                                   QStringLiteral("General"), 0, -1, true, false, layers);
        autosave.push_back(t.nsecsElapsed() / 1e6);

        // The same three files' bytes, written plainly.
        QList<QByteArray> files;
        for (int layer = 1; layer <= 3; ++layer) {
            QFile f(store.TbsPath(QGroupFile::SessionGroupNameForLayer(layer)));
            if (f.open(QIODevice::ReadOnly))
                files << f.readAll();
        }
        t.restart();
        for (int layer = 1; layer <= 3; ++layer) {
            QFile f(folder + QStringLiteral("plain %1.tbs").arg(layer));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(files.value(layer - 1));
        }
        plain.push_back(t.nsecsElapsed() / 1e6);
        bytes = 0;
        for (const QByteArray &b : files)
            bytes += b.size();
    }
    std::printf("session autosave of 96 tabs (3 layers x %d), %d runs, %lld bytes per save, folder %s\n", kTabsPerLayer,
                runs, static_cast<long long>(bytes), qPrintable(folder));
    std::printf("  %-44s median %7.2f ms   slowest %7.2f ms\n", "autosave (atomic, flushed, locked)", Median(autosave),
                *std::max_element(autosave.begin(), autosave.end()));
    std::printf("  %-44s median %7.2f ms   slowest %7.2f ms\n", "plain write of the same bytes (unsafe)", Median(plain),
                *std::max_element(plain.begin(), plain.end()));
    return 0;
}
