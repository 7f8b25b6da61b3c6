// A test-only program: rewrites one QuickGroup file with the store's layer writer over and over,
// with a page count that changes every time, until it is killed. It prints "ready" once the
// first version is on disk. Arguments: the data folder, the largest page count and, to write the
// layers' sessions as the autosave does instead, "session": layers 2 and 3 then hold the tabs
// (layer 3 twice as many as layer 2, up to the largest count) and layer 1 a single blank tab.
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"

#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

class Pages : public IQGroupLayerModel
{
public:
    int count = 1;
    bool sessions = false;
    int ActiveLayer() const override { return 1; }
    int LayerTabCount(int layer) const override
    {
        if (!sessions)
            return count;
        return layer == 1 ? 1 : layer == 2 ? count : count * 2;
    }
    bool TabAt(int layer, int position, TTabFacts &facts) const override
    {
        if (sessions && layer == 1) {
            facts.url = QStringLiteral("about:blank");
            return true;
        }
        const int pages = LayerTabCount(layer);
        facts.url = sessions ? QStringLiteral("http://example.com/layer%1/%2/%3").arg(layer).arg(pages).arg(position)
                             : QStringLiteral("http://example.com/%1/%2").arg(count).arg(position);
        facts.caption = QStringLiteral("Page %1 of %2 ").arg(position).arg(count) + QString(120, u'x');
        return true;
    }
    bool IsLayerSessionDirty(int) const override { return true; }
    void ClearLayerSessionDirty(int) override { }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int largest = QString::fromLocal8Bit(argv[2]).toInt();
    if (largest < 1)
        return 2;
    TWindowlessQGroupHost host;
    TQuickGroupStore store(folder, folder, folder, folder, host);
    Pages pages;
    pages.sessions = argc > 3 && QString::fromLocal8Bit(argv[3]) == QLatin1String("session");
    for (long version = 0;; ++version) {
        if (pages.sessions) {
            pages.count = int(version % std::max(1, largest / 2)) + 1;
            // What the autosave writes after a tab was closed: every layer anew.
            store.SaveCurrentQGroupAs_TrueIfDidntExist(QGroupFile::SessionGroupNameForLayer(1), QString(),
                                                       QStringLiteral("General"), 0, -1, true, true, pages);
        } else {
            pages.count = int(version % largest) + 1;
            store.SaveCurrentQGroupAs_TrueIfDidntExist(QStringLiteral("Killed"), QString(), QStringLiteral("General"),
                                                       0, 1, false, false, pages);
        }
        if (version == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}
