// A test-only program: rewrites one QuickGroup file with the store's layer writer over and over,
// with a page count that changes every time, until it is killed. It prints "ready" once the
// first version is on disk. Arguments: the data folder and the largest page count.
#include "groups/qgroupstore.h"

#include <QString>

#include <cstdio>

namespace {

class HiddenHost : public IQGroupHost
{
public:
    bool MainWindowVisible() const override { return false; }
    bool ShuttingDown() const override { return false; }
    bool StartingUp() const override { return false; }
    void ShowNotice(int, int, int, const QString &) override { }
    void BroadcastQuickGroupsChanged() override { }
};

class Pages : public IQGroupLayerModel
{
public:
    int count = 1;
    int ActiveLayer() const override { return 1; }
    int LayerTabCount(int) const override { return count; }
    bool TabAt(int, int position, TTabFacts &facts) const override
    {
        facts.url = QStringLiteral("http://example.com/%1/%2").arg(count).arg(position);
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
    HiddenHost host;
    TQuickGroupStore store(folder, folder, folder, folder, host);
    Pages pages;
    for (long version = 0;; ++version) {
        pages.count = int(version % largest) + 1;
        store.SaveCurrentQGroupAs_TrueIfDidntExist(QStringLiteral("Killed"), QString(), QStringLiteral("General"), 0, 1,
                                                   false, false, pages);
        if (version == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}
