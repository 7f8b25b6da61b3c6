/*
 * Checks a preference store from three sides: the values it reads back, the keys it announces
 * through PrefChanged, and the bytes it leaves in an INI file under a temporary home. The rows of
 * a table hold lambdas, so keys of different value types run through one loop. Writes that must
 * fail are held to the same standard: false comes back, nothing is announced and no file appears.
 * The last test changes the global user folder and has to put it back.
 */
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a missing file
// still fails a comparison with expected text.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys a store announced, as "section/key".
struct Announced
{
    // The connection captures this and has no context object to end it, so the store must not
    // announce anything once this object is gone. Declare it after its store and do not copy it: a
    // copy would receive no keys.
    explicit Announced(TPrefStore &store)
    {
        QObject::connect(&store, &TPrefStore::PrefChanged, [this](const TPrefKeyId &key) {
            keys.push_back(QLatin1String(key.section) + QLatin1Char('/') + QLatin1String(key.key));
        });
    }
    std::vector<QString> keys;
};

class PrefStoreTest : public TempHomeTest
{
protected:
    // Only builds the name. A test that expects a write to succeed must create the folder first.
    QString path() const { return tree->path(QStringLiteral("kvdat/uprf.ini")); }
};

} // namespace

TEST_F(PrefStoreTest, EachKindWritesItsTextReadsBackAndIsAnnounced)
{
    static constexpr TPrefKey<QString> kNick { kPrefsSection, "Unamniktistr" };
    const struct
    {
        const char *name;
        std::function<bool(TPrefStore &)> write;
        std::function<bool(TPrefStore &, bool *)> readsBack;
        // A fragment looked for anywhere in the file. The date row stops at the equals sign, so
        // the date's text form is not pinned, while the warn-once row includes the header to prove
        // the section.
        QByteArray line;
        QString announced;
    } rows[] = {
        { "bool", [](TPrefStore &s) { return s.Write(prf::bctls, false); },
          [](TPrefStore &s, bool *e) { return s.Read(prf::bctls, e) == false; }, "bctls=0", "prf/bctls" },
        { "int", [](TPrefStore &s) { return s.Write(prf::SrBoSzeWdt, 221); },
          [](TPrefStore &s, bool *e) { return s.Read(prf::SrBoSzeWdt, e) == 221; }, "SrBoSzeWdt=221",
          "prf/SrBoSzeWdt" },
        { "string", [](TPrefStore &s) { return s.Write(kNick, QStringLiteral("Bo Lind")); },
          [](TPrefStore &s, bool *e) { return s.Read(kNick, e) == QStringLiteral("Bo Lind"); },
          "Unamniktistr=Bo Lind", "prf/Unamniktistr" },
        { "date", [](TPrefStore &s) { return s.Write(prf::dLsVupCk3, QDate(2026, 12, 14)); },
          [](TPrefStore &s, bool *e) { return s.Read(prf::dLsVupCk3, e) == QDate(2026, 12, 14); }, "dLsVupCk3=",
          "prf/dLsVupCk3" },
        { "warn-once", [](TPrefStore &s) { return s.Write(wonce::CloseMultTabs, true); },
          [](TPrefStore &s, bool *e) { return s.Read(wonce::CloseMultTabs, e); }, "[wonce]\r\nCloseMultTabs=1",
          "wonce/CloseMultTabs" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts without a file, so the bytes checked below come from its own write.
        QFile::remove(path());
        QDir().mkpath(QFileInfo(path()).absolutePath());
        TPrefStore store(path());
        Announced announced(store);
        bool exists = true;
        // The left side runs first and sets exists; a missing key may read as any default, so the
        // value counts only if the key is claimed to be there. Starting exists at true proves that
        // Read clears it.
        EXPECT_TRUE(row.readsBack(store, &exists) || !exists);
        EXPECT_FALSE(exists);
        EXPECT_TRUE(row.write(store));
        EXPECT_TRUE(row.readsBack(store, &exists));
        EXPECT_TRUE(exists);
        EXPECT_TRUE(fileBytes(path()).contains(row.line)) << fileBytes(path()).constData();
        // Exactly one entry: the write announces its key once and the reads before and after it
        // add none.
        EXPECT_EQ(announced.keys, std::vector<QString> { row.announced });
    }
}

TEST_F(PrefStoreTest, AWriteThatFailsReportsFalseAndAnnouncesNothing)
{
    // These names would break the INI text: an equals sign ends the key early, a leading semicolon
    // makes the line a comment, and a line break splits the section header.
    static constexpr TPrefKey<bool> kEquals { kPrefsSection, "x=y" };
    static constexpr TPrefKey<int> kComment { kPrefsSection, ";x" };
    static constexpr TPrefKey<QDate> kBadSection { "p\nrf", "x" };
    // With the folder in place, the refused rows fail because of their names and not for want of a
    // folder. The last row also needs it, as it uses the folder itself as the file name.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const struct
    {
        const char *name;
        QString file;
        std::function<bool(TPrefStore &)> write;
    } rows[] = {
        { "refused key", path(), [](TPrefStore &s) { return s.Write(kEquals, true); } },
        { "refused comment key", path(), [](TPrefStore &s) { return s.Write(kComment, 5); } },
        { "refused date section", path(), [](TPrefStore &s) { return s.Write(kBadSection, QDate(2026, 1, 2)); } },
        { "no file", QString(), [](TPrefStore &s) { return s.Write(prf::bctls, true); } },
        { "file is a folder", QFileInfo(path()).absolutePath(),
          [](TPrefStore &s) { return s.Write(prf::lgtpctp, 3); } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TPrefStore store(row.file);
        Announced announced(store);
        EXPECT_FALSE(row.write(store));
        EXPECT_TRUE(announced.keys.empty());
    }
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(PrefStoreTest, TwoStoresOnOneFileKeepBothKeys)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    TPrefStore first(path());
    TPrefStore second(path());
    EXPECT_TRUE(first.Write(prf::lbts, false));
    EXPECT_TRUE(second.Write(prf::clscrsp, 4));
    // The first store writes again after the second added clscrsp. If it wrote back only what it
    // knew from its own earlier write, clscrsp=4 would be lost.
    EXPECT_TRUE(first.Write(prf::actbclr, QStringLiteral("$0069E210")));
    // Pins the whole layout: keys in the order they were first written, false as 0, CRLF line ends
    // and a blank line closing the section.
    EXPECT_EQ(fileBytes(path()), QByteArray("[prf]\r\nlbts=0\r\nclscrsp=4\r\nactbclr=$0069E210\r\n\r\n"));
    bool exists = false;
    EXPECT_EQ(second.Read(prf::clscrsp, &exists), 4);
    EXPECT_FALSE(first.Read(prf::lbts, &exists));
    EXPECT_TRUE(exists);
}

TEST_F(PrefStoreTest, TheUserStoreFollowsTheUserFolder)
{
    const QString saved = sUserKvdatDir;
    sUserKvdatDir.clear();
    TPrefStore store;
    // An empty user folder gives an empty file name, and the write below then fails.
    EXPECT_EQ(store.FileName(), QString());
    EXPECT_FALSE(store.Write(prf::bctls, true));
    // The same store object must pick up the new folder, so the name cannot be fixed at
    // construction. The folder is given with its closing slash.
    sUserKvdatDir = QFileInfo(path()).absolutePath() + QLatin1Char('/');
    QDir().mkpath(sUserKvdatDir);
    EXPECT_EQ(store.FileName(), path());
    EXPECT_TRUE(store.Write(prf::bctls, true));
    EXPECT_EQ(fileBytes(path()), QByteArray("[prf]\r\nbctls=1\r\n\r\n"));
    // The folder is global to the process, so later tests would see the change. The checks above
    // are EXPECT and not ASSERT, so a failed one still reaches this line.
    sUserKvdatDir = saved;
}
