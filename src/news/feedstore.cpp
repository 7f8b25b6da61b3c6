/*
 * Keeps the feeds as sections of an ini file, and finds each feed by turning its feed line into a
 * section name. Lookups go through SectionIn, which also accepts the older form of the name, so a
 * feed keeps the section it already has. Reading builds records from a copy of the file in memory,
 * while each change runs as a function inside ChangeIniFileLocked, which looks up the section
 * afresh. Deleting touches two files in turn: the record is read and erased in the first, then
 * written to the second for undo.
 */
#include "feedstore.h"

#include "foundation/inisection.h"
#include "foundation/memini.h"
#include "news/newsrules.h"

#include <QDir>

using namespace NewsRules;

namespace {
const QString kFeedN = QStringLiteral("FeedN");
const QString kFeedName = QStringLiteral("FeedName");
const QString kURL = QStringLiteral("URL");
const QString kFeedSrc = QStringLiteral("FeedSrc");
const QString kUpdFreq = QStringLiteral("UpdFreq");
const QString kDelAfter = QStringLiteral("DelAfter");
const QString kLastUpdDT = QStringLiteral("LastUpdDT");
const QString kLastChkDT = QStringLiteral("LastChkDT");
const QString kManuAdd = QStringLiteral("ManuAdd");
const QString kChecked = QStringLiteral("Checked");

// Missing keys are no error: texts come back empty, the times go through ParseLastUpd as empty
// text, ManuAdd counts as false and Checked as true.
TFeedRecord ReadRecord(const TMemIniFile &ini, const QString &section)
{
    TFeedRecord r;
    // The feed line is worked out from the section's name; the stored FeedN value is not read.
    r.feedLine = FeedLineFromSection(section);
    r.name = ini.ReadString(section, kFeedName, QString());
    r.url = ini.ReadString(section, kURL, QString());
    r.source = ini.ReadString(section, kFeedSrc, QString());
    r.updFreq = ini.ReadString(section, kUpdFreq, QString());
    r.delAfter = ini.ReadString(section, kDelAfter, QString());
    r.lastUpdate = ParseLastUpd(ini.ReadString(section, kLastUpdDT, QString()));
    r.lastCheck = ParseLastUpd(ini.ReadString(section, kLastChkDT, QString()));
    r.manuAdd = ini.ReadBool(section, kManuAdd, false);
    r.checked = ini.ReadBool(section, kChecked, true);
    return r;
}

// The section that holds the feed line: its current name, or the name an older file gave it;
// the current name for a feed not there yet.
QString SectionIn(const TMemIniFile &ini, const QString &feedLine)
{
    const QString section = FeedSectionName(feedLine);
    if (ini.SectionExists(section))
        return section;
    const QString older = OlderFeedSectionName(feedLine);
    // The older name counts only if it reads back as exactly this feed line. Without that test, a
    // section belonging to a different line could be taken for this feed.
    if (older != section && ini.SectionExists(older) && FeedLineFromSection(older) == feedLine)
        return older;
    return section;
}
} // namespace

TFeedStore::TFeedStore(QString kvdatDir)
    : m_dir(std::move(kvdatDir))
{ }

QString TFeedStore::FeedsFile() const
{
    return QDir(m_dir).filePath(QStringLiteral("feeds.ini"));
}

QString TFeedStore::DeletedFeedsFile() const
{
    return QDir(m_dir).filePath(QStringLiteral("dfeeds.ini"));
}

std::vector<TFeedRecord> TFeedStore::Load() const
{
    const TMemIniFile ini(FeedsFile());
    std::vector<TFeedRecord> feeds;
    for (const QString &section : ini.ReadSections())
        feeds.push_back(ReadRecord(ini, section));
    return feeds;
}

bool TFeedStore::Find(const QString &feedLine, TFeedRecord *record) const
{
    const TMemIniFile ini(FeedsFile());
    const QString section = SectionIn(ini, feedLine);
    // SectionIn returns a name for an unknown feed too, so existence has to be tested again here
    // and in the methods that must not create a feed.
    if (!ini.SectionExists(section))
        return false;
    // The record may be null when only the existence matters; it is left untouched when the feed
    // is not found.
    if (record)
        *record = ReadRecord(ini, section);
    return true;
}

bool TFeedStore::Subscribe(const TFeedRecord &r, bool manuallyAdded)
{
    return ChangeIniFileLocked(FeedsFile(), [&](TMemIniFile &ini) {
        const QString section = SectionIn(ini, r.feedLine);
        // After a first failed write `ok` stops the writes that follow, and the function reports
        // false.
        bool ok = ini.WriteString(section, kFeedN, section);
        ok = ok && ini.WriteString(section, kFeedName, r.name.trimmed());
        ok = ok && ini.WriteString(section, kURL, r.url.trimmed());
        ok = ok && ini.WriteString(section, kFeedSrc, r.source.trimmed());
        ok = ok && ini.WriteString(section, kUpdFreq, r.updFreq);
        ok = ok && ini.WriteString(section, kLastUpdDT, QStringLiteral("0"));
        // A failure noted for an earlier subscription must not delay the first fetch of the new
        // one. The key is normally absent, so the result is not looked at.
        ini.DeleteKey(section, kLastChkDT);
        // Written only when true: subscribing again from the preview leaves an existing ManuAdd as
        // it was. DelAfter is likewise not touched here.
        if (manuallyAdded)
            ok = ok && ini.WriteBool(section, kManuAdd, true);
        ok = ok && ini.WriteBool(section, kChecked, true);
        return ok;
    });
}

bool TFeedStore::Edit(const QString &feedLine, const QString &name, const QString &url, const QString &source,
                      const QString &updFreq)
{
    return ChangeIniFileLocked(FeedsFile(), [&](TMemIniFile &ini) {
        const QString section = SectionIn(ini, feedLine);
        if (!ini.SectionExists(section))
            return false;
        // Only the four fields of the dialog are written. The section's name stays, so the feed
        // line remains valid as a key, and the times and the tick are kept.
        return ini.WriteString(section, kUpdFreq, updFreq) && ini.WriteString(section, kFeedName, name.trimmed()) &&
            ini.WriteString(section, kFeedSrc, source.trimmed()) && ini.WriteString(section, kURL, url.trimmed());
    });
}

bool TFeedStore::Delete(const QString &feedLine, QString *removedSection)
{
    // These live outside the function below because it fills them under the first file's lock, and
    // the second file's change needs them after that lock is released.
    QString section;
    TFeedRecord r;
    bool found = false;
    const bool removed = ChangeIniFileLocked(FeedsFile(), [&](TMemIniFile &ini) {
        section = SectionIn(ini, feedLine);
        if (!ini.SectionExists(section))
            return false;
        // The record has to be read before the section is erased, as it is the only source for the
        // copy kept for undo.
        r = ReadRecord(ini, section);
        found = true;
        ini.EraseSection(section);
        return true;
    });
    if (!removed || !found)
        return false;
    if (removedSection)
        *removedSection = section;
    // Kept under the section's own name, as the undo ring files its records by key.
    const QString kept = IniSectionOfKey(section);
    return ChangeIniFileLocked(DeletedFeedsFile(), [&](TMemIniFile &ini) {
        // An earlier deletion of the same feed may have left a section here; erasing it first
        // keeps its old keys from mixing with the new ones.
        ini.EraseSection(kept);
        // FeedN keeps the section name as it was in feeds.ini, which may differ from `kept`. The
        // two times are not copied.
        return ini.WriteString(kept, kFeedN, section) && ini.WriteString(kept, kFeedName, r.name) &&
            ini.WriteString(kept, kURL, r.url) && ini.WriteString(kept, kFeedSrc, r.source) &&
            ini.WriteString(kept, kUpdFreq, r.updFreq) && ini.WriteString(kept, kDelAfter, r.delAfter) &&
            ini.WriteBool(kept, kManuAdd, r.manuAdd) && ini.WriteBool(kept, kChecked, r.checked);
    });
}

bool TFeedStore::RecordUpdate(const QString &feedLine, const QDateTime &when)
{
    return ChangeIniFileLocked(FeedsFile(), [&](TMemIniFile &ini) {
        const QString section = SectionIn(ini, feedLine);
        if (!ini.SectionExists(section))
            return false;
        // A success ends the wait that a failed fetch started, so the time of the failure goes.
        ini.DeleteKey(section, kLastChkDT);
        return ini.WriteString(section, kLastUpdDT, LastUpdText(when));
    });
}

bool TFeedStore::RecordCheck(const QString &feedLine, const QDateTime &when)
{
    return ChangeIniFileLocked(FeedsFile(), [&](TMemIniFile &ini) {
        const QString section = SectionIn(ini, feedLine);
        if (!ini.SectionExists(section))
            return false;
        // LastUpdDT is left alone, so the time of the last success survives a failed try.
        return ini.WriteString(section, kLastChkDT, LastUpdText(when));
    });
}
