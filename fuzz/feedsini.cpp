// The newsfeed reader's feed list on disk: feeds.ini's records (one section per feed, named by
// its feed line) as TFeedStore reads them, and the changes it writes back (subscribing, a fetch,
// a failed fetch, deleting into dfeeds.ini for the undo ring).
//
// Input: feeds.ini's bytes, then (after 0xFF bytes) a feed's name, its address and its update
// interval.
// Invariants: any file loads; a feed subscribed is found under its feed line with the values
// written (trimmed, without line breaks) and never fetched, and the other feeds stay; a fetch and
// a failed fetch read back as the times recorded; a deleted feed is gone from the list and kept
// in the undo file under the section it had.

#include "fuzzsupport.h"

#include "foundation/inisection.h"
#include "foundation/memini.h"
#include "news/feedstore.h"
#include "news/newsrules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

using namespace NewsRules;

namespace {

// In memory where the system has such a folder: every change is written to disk and flushed.
QString folder()
{
    static const QString base =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/corvalon-fuzz-feedsini-XXXXXX"));
    return dir.path();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A value as the INI writer stores it: without line breaks, trimmed.
QString stored(const QString &value)
{
    QString out = value;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out.trimmed();
}

qsizetype countOf(const std::vector<TFeedRecord> &feeds, const QString &feedLine)
{
    return std::count_if(feeds.begin(), feeds.end(), [&](const TFeedRecord &r) { return r.feedLine == feedLine; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), 4);
    if (folder().isEmpty())
        return 0;
    TFeedStore store(folder());
    QFile::remove(store.DeletedFeedsFile());
    if (!writeFile(store.FeedsFile(), p.at(0)))
        return 0;

    const std::vector<TFeedRecord> before = store.Load();
    for (const TFeedRecord &r : before) {
        FUZZ_CHECK(!(r.lastUpdate.isValid() && LastUpdText(r.lastUpdate) == QLatin1String("0")));
        IsFeedDue(r.lastUpdate, r.lastCheck, r.updFreq, QDateTime(QDate(2026, 12, 1), QTime(9, 15)));
        SplitFeedLine(r.feedLine);
    }

    // Subscribing a feed named from the input.
    TFeedRecord record;
    record.name = Fuzz::text(p.at(1));
    record.url = Fuzz::text(p.at(2));
    record.updFreq = Fuzz::text(p.at(3));
    record.feedLine = ComposeFeedLine(record.name, record.url);
    record.source = QStringLiteral("www.example.com");
    const bool known = store.Find(record.feedLine, nullptr);
    FUZZ_CHECK(store.Subscribe(record, true));
    TFeedRecord found;
    FUZZ_CHECK(store.Find(record.feedLine, &found));
    FUZZ_CHECK(found.feedLine == record.feedLine);
    FUZZ_CHECK(found.name == stored(record.name));
    FUZZ_CHECK(found.url == stored(record.url));
    FUZZ_CHECK(found.updFreq == stored(record.updFreq));
    FUZZ_CHECK(!found.lastUpdate.isValid() && !found.lastCheck.isValid());
    FUZZ_CHECK(found.manuAdd && found.checked);
    const std::vector<TFeedRecord> after = store.Load();
    FUZZ_CHECK(after.size() == before.size() + (known ? 0 : 1));
    for (const TFeedRecord &r : before)
        FUZZ_CHECK(countOf(after, r.feedLine) >= 1);

    // A fetch and a failed fetch.
    const QDateTime when(QDate(2026, 11, 30), QTime(23, 59, 58));
    FUZZ_CHECK(store.RecordCheck(record.feedLine, when));
    FUZZ_CHECK(store.Find(record.feedLine, &found));
    FUZZ_CHECK(LastUpdText(found.lastCheck) == LastUpdText(when));
    FUZZ_CHECK(store.RecordUpdate(record.feedLine, when.addSecs(1)));
    FUZZ_CHECK(store.Find(record.feedLine, &found));
    FUZZ_CHECK(LastUpdText(found.lastUpdate) == LastUpdText(when.addSecs(1)));
    FUZZ_CHECK(!found.lastCheck.isValid());

    // Deleting it: gone from the list (unless an older section names the same feed line), and
    // kept in the undo file.
    QString section;
    FUZZ_CHECK(store.Delete(record.feedLine, &section));
    FUZZ_CHECK(!section.isEmpty());
    FUZZ_CHECK(FeedLineFromSection(section) == record.feedLine);
    if (countOf(after, record.feedLine) == 1)
        FUZZ_CHECK(!store.Find(record.feedLine, nullptr));
    const TMemIniFile undo(store.DeletedFeedsFile());
    FUZZ_CHECK(undo.SectionExists(IniSectionOfKey(section)));
    FUZZ_CHECK(undo.ReadString(IniSectionOfKey(section), QStringLiteral("FeedN"), QString()) == section);
    return 0;
}
