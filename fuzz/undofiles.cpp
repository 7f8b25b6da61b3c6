// The undo files: the ring ndo.ini and the detail stores that the undo menu and the restorers
// read, in a folder of their own, behind a window that accepts everything.
//
// Input: cut at 0xFF bytes, the files ndo.ini, dpages.ini, dgroups.ini, ddetail.ini, dfavs.ini,
// dfeeds.ini and feeds.ini, the bytes of every deleted group (".tbk") the ring names, and a key.
// Invariants: the menu lists only entries of the six kinds, each slot once, the newest first;
// restoring the newest entry opens tabs and pages only at trust levels 1, 3 or 5, and a restored
// entry leaves the ring; a key filed under its detail section name is found again under it.

#include "fuzzsupport.h"

#include "foundation/memini.h"
#include "groups/undorestore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

QString folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvalon-fuzz-undo-XXXXXX"));
    return dir.path();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool isTrustLevel(int trust)
{
    return trust == 1 || trust == 3 || trust == 5;
}

class AcceptingWindow : public IUndoRestoreServices
{
public:
    explicit AcceptingWindow(const QString &dir)
        : m_dir(dir)
    { }
    int freeSlots = 3;

    int ActiveSlot() override { return 1; }
    int GetNextAvailablePanel() override { return freeSlots > 0 ? 10 - freeSlots : 0; }
    int ActiveLayerTabCount() override { return 1; }
    QString ActiveLayerSingleTabUrl() override { return QStringLiteral("about:blank"); }
    void CreateTab(int, const QString &, int trust, bool, int, bool) override
    {
        FUZZ_CHECK(isTrustLevel(trust));
        --freeSlots;
    }
    void NavigateActiveTab(const QString &, int trust, bool) override { FUZZ_CHECK(isTrustLevel(trust)); }
    void MakeTabActive(int) override { }
    void AdjustTabSizes() override { }
    bool BeginWindowUpdateLock() override { return true; }
    void EndWindowUpdateLock() override { }
    void BeginBatchLoad() override { }
    void CountBatchPage() override { }
    void EndBatchLoad() override { }
    void RepaintWindow() override { }
    bool GroupExists(const QString &name) override { return name == QStringLiteral("News"); }
    bool CreateGroup(const QString &, const QString &) override { return true; }
    bool InsertPageAsFirstPage(const QString &, const QString &, const QString &, const QString &rediZevuCode,
                               const QString &trustCode, const QString &) override
    {
        FUZZ_CHECK(rediZevuCode == QStringLiteral("TT") || rediZevuCode == QStringLiteral("FF"));
        FUZZ_CHECK(isTrustLevel(trustCode.toInt()) && trustCode.size() == 2);
        return true;
    }
    bool RestoreTbk(const QString &name) override
    {
        const QDir dir(m_dir);
        return QFile::rename(dir.filePath(name + QStringLiteral(".tbk")), dir.filePath(name + QStringLiteral(".tbs")));
    }
    void ReloadGroupListAndSelect(const QString &) override { }
    QPoint FavButtonFactoryPosition() override { return QPoint(5, 5); }
    void ShowRestoredFavButton(int number, bool) override
    {
        FUZZ_CHECK(number >= 1 && number <= Undo::kFavButtonCount);
    }
    void LoadFeedsFromINI() override { }
    void ShowInfoMessage(const QString &) override { }

private:
    QString m_dir;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const files[] = { Undo::kRingFile,   Undo::kPagesFile,     Undo::kGroupsFile, Undo::kDetailFile,
                                         Undo::kFavsFile,   Undo::kFeedsStoreFile, "feeds.ini" };
    constexpr int kFiles = int(sizeof files / sizeof *files);
    const QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), kFiles + 2);

    // The key round trip needs no files.
    const QString key = Undo::StoredKey(Fuzz::text(p.at(kFiles + 1)));
    FUZZ_CHECK(Undo::KeyOfDetailSection(Undo::DetailSectionName(key)) == key);

    const QString dirPath = folder();
    if (dirPath.isEmpty())
        return 0;
    QDir dir(dirPath);
    for (const QString &old : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(old);
    for (int i = 0; i < kFiles; ++i)
        if (!writeFile(dir.filePath(QString::fromLatin1(files[i])), p.at(i)))
            return 0;

    TUndoRing ring(dirPath, [] { return QDateTime(QDate(2026, 3, 5), QTime(13, 7)); });
    const TUndoMenu menu = ring.BuildMenu();
    QSet<int> taken;
    for (int i = 1; i <= Undo::kRingSize; ++i) {
        const TUndoMenuItem &item = menu.items[size_t(i)];
        if (!item.visible)
            continue;
        FUZZ_CHECK(item.Kind() >= 1 && item.Kind() <= 6);
        FUZZ_CHECK(item.Slot() >= 1 && item.Slot() <= Undo::kRingSize);
        FUZZ_CHECK(!taken.contains(item.Slot()));
        taken.insert(item.Slot());
        // The deleted groups the ring names get a file.
        if (item.Kind() == Undo::kQuickGroup) {
            const QString name = ring.sUndoKey[size_t(item.Slot())].trimmed();
            if (!name.isEmpty() && !name.contains(QLatin1Char('/')))
                writeFile(dir.filePath(name + QStringLiteral(".tbk")), p.at(kFiles));
        }
    }
    FUZZ_CHECK(menu.AnyShown() == menu.items[1].visible);
    if (!menu.AnyShown())
        return 0;

    AcceptingWindow window(dirPath);
    TUndoRestorers restorers(ring, window);
    const int slot = menu.items[1].Slot();
    const TUndoOutcome outcome = restorers.UndoItem(1);
    FUZZ_CHECK(!outcome.ringEmpty);
    if (outcome.restored) {
        const TMemIniFile after(dir.filePath(QString::fromLatin1(Undo::kRingFile)));
        FUZZ_CHECK(!after.SectionExists(QString::number(slot)));
    }
    return 0;
}
