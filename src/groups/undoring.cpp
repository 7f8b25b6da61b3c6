/*
 * Keeps the list of recent deletions as a ring of numbered sections in one ini file, with the
 * details needed for a restore in separate store files. A deletion saves its record under a
 * section name made from the key, then WriteToMasterUndoList puts an entry into the slot that
 * "Next" names and moves "Next" on. BuildMenu reads the ring back, newest first, and keeps the
 * keys and captions by slot. AfterUndo compares that snapshot with the file before it drops an
 * entry, because other windows write to the same ring. Changes to ini files go through
 * ChangeIniFileLocked.
 */
#include "groups/undoring.h"

#include "foundation/inisection.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "groups/qgroupfile.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// Section and key that hold the slot the next deletion will be written to, so the newest entry is
// normally the slot before it.
const QString kNextSection = QStringLiteral("Next");
const QString kNextKey = QStringLiteral("N");

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// 12-hour "hh:nn am/pm".
QString clockText(const QTime &t)
{
    // Hours 0 and 12 both leave 0 here and are shown as 12: 00:05 becomes "12:05 am", 12:05
    // becomes "12:05 pm" and 13:30 becomes "01:30 pm".
    int hour = t.hour() % 12;
    if (hour == 0)
        hour = 12;
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(t.minute()) + QLatin1Char(' ') +
        (t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

// The slot an "N" stands for: 1..30, anything else (a hand-edited file) counts as 1.
int ringSlot(int n)
{
    return (n >= 1 && n <= Undo::kRingSize) ? n : 1;
}

QString slotSection(int slot)
{
    return QString::number(slot);
}

} // namespace

namespace Undo {

// Clearing needs an explicit Yes; any other result of the box counts as a refusal.
bool ClearAnswerGoesOn(int messageDlgResult)
{
    return messageDlgResult == kResultYes;
}

// Name of the ini key under which an entry of this kind keeps its key. Writing, menu building and
// AfterUndo all ask here, so a changed name would leave existing entries unreadable. An empty
// result marks an unknown kind.
QString KeyName(int kind)
{
    switch (kind) {
    case kFavButton:
    case kWebPage:
    case kTabGroup:
    case kGroupPage:
        return QStringLiteral("URL");
    case kQuickGroup:
        return QStringLiteral("Filename");
    case kNewsfeed:
        return QStringLiteral("FeedN");
    default:
        return QString();
    }
}

// Shortens a key for display. Two long keys may look alike once cut, which does no harm because
// the ring stores the full key beside the caption.
QString CutKey(const QString &key)
{
    return key.left(200).trimmed();
}

QString CaptionTime(const QDateTime &when)
{
    static const char *const days[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    const QDate d = when.date();
    const int dow = d.dayOfWeek(); // 1 = Monday
    // An invalid date has day of week 0, which is outside the table, and gets no day name.
    const QString day = (dow >= 1 && dow <= 7) ? QString::fromLatin1(days[dow - 1]) : QString();
    return QLatin1Char('[') + twoDigits(d.month()) + QLatin1Char('-') + twoDigits(d.day()) + QLatin1Char('-') +
        twoDigits(d.year() % 100) + QLatin1Char(' ') + day + QLatin1Char(' ') + clockText(when.time()) +
        QLatin1Char(']');
}

// Builds the menu text of an entry. The count matters for a tab group alone, and an unknown kind
// gives an empty text. The result is stored with the entry and later helps AfterUndo recognise it,
// so it is not rebuilt when the menu is shown.
QString EntryCaption(int kind, const QString &key, int count, const QDateTime &when)
{
    QString text;
    switch (kind) {
    case kFavButton:
        text = QStringLiteral("discarded Favorite Button - ") + CutKey(key);
        break;
    case kWebPage:
        text = QStringLiteral("deleted Webpage/Tab - ") + CutKey(key);
        break;
    case kTabGroup:
        text = QStringLiteral("deleted Group of ") + QString::number(count) + QStringLiteral(" Web Pages/Tabs");
        break;
    case kQuickGroup:
        text = QStringLiteral("deleted QuickGroup - ") + key;
        break;
    case kGroupPage:
        text = QStringLiteral("deleted QuickGroup Detail - ") + CutKey(key);
        break;
    case kNewsfeed: {
        // The key is the feed's section in feeds.ini: the caption shows the feed line as the user
        // wrote it, not its escaped section name; line breaks in it show as blanks.
        QString line = KeyOfIniSection(key);
        for (QChar &c : line)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char(' ');
        text = QStringLiteral("deleted Newsfeed - ") + CutKey(line);
        break;
    }
    default:
        return QString();
    }
    return CaptionTime(when) + QStringLiteral("   Restore ") + text;
}

// Makes a key fit for one line of an ini file: a line break inside it would split the entry.
// Breaks are removed, not replaced, so two parts on separate lines join up. Applying it twice
// gives the same text, so callers may pass a key that has already been through it.
QString StoredKey(const QString &key)
{
    QString k = key;
    k.remove(QLatin1Char('\r'));
    k.remove(QLatin1Char('\n'));
    return k.trimmed();
}

// The writers here and the restorers both get their section name from this function, which is how
// a ring entry finds its record. The two sides must go on using the same encoding.
QString DetailSectionName(const QString &key)
{
    return IniSectionOfKey(StoredKey(key));
}

QString KeyOfDetailSection(const QString &section)
{
    return KeyOfIniSection(section);
}

// Favourite buttons have their own encoding so that two addresses that differ just in capitals
// keep separate records.
QString FavRecordSectionName(const QString &key)
{
    return CaseSafeIniSectionOfKey(StoredKey(key));
}

// The borders belong to the spot, which makes it 51 wide and 11 high: (59, 17) is inside, (60, 17)
// is not.
bool IsInQuickUndoSpot(int x, int y)
{
    return x >= 9 && x <= 59 && y >= 7 && y <= 17;
}

} // namespace Undo

// Items are numbered from 1 like the menu, so element 0 is left out here and in the other loops.
bool TUndoMenu::AnyShown() const
{
    for (int i = 1; i <= Undo::kRingSize; ++i)
        if (items[size_t(i)].visible)
            return true;
    return false;
}

TUndoRing::TUndoRing(const QString &userKvdatDir, Clock clock)
    : sUserKvdatDir(userKvdatDir)
    , m_clock(std::move(clock))
{ }

QString TUndoRing::FilePath(const QString &fileName) const
{
    return QDir(sUserKvdatDir).filePath(fileName);
}

// A clock given to the constructor replaces the system time, which makes captions and group keys
// predictable in tests.
QDateTime TUndoRing::Now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// Puts one entry into the ring and returns whether that worked. An unknown kind is refused before
// the file is touched, so it uses up no slot.
bool TUndoRing::WriteToMasterUndoList(int kind, const QString &key, int count)
{
    const QString keyName = Undo::KeyName(kind);
    if (keyName.isEmpty())
        return false;
    const QString caption = Undo::EntryCaption(kind, key, count, Now());
    // Every browser window of the user writes to the ring: each change is made under the file's lock.
    return ChangeIniFileLocked(FilePath(QString::fromLatin1(Undo::kRingFile)), [&](TMemIniFile &ini) {
        // Read under the lock, so two windows deleting at once get different slots. A new file has
        // no "Next" and starts at slot 1.
        const int slot = ringSlot(ini.ReadInteger(kNextSection, kNextKey, 1));
        // After slot 7 comes 8, and after slot 30 the ring starts again at 1.
        ini.WriteInteger(kNextSection, kNextKey, slot == Undo::kRingSize ? 1 : slot + 1);
        // The oldest entry gives way.
        const QString section = slotSection(slot);
        // The whole section goes, not just the values written below, because the key's name
        // depends on the kind: an old "FeedN" would otherwise remain beside a new "URL".
        ini.EraseSection(section);
        ini.WriteInteger(section, QStringLiteral("Type"), kind);
        ini.WriteString(section, keyName, key);
        ini.WriteString(section, QStringLiteral("Caption"), caption);
        return true;
    });
}

bool TUndoRing::WriteFavButtonDeletion(const QString &url, const QString &title, int trust, bool rediZevu,
                                       const QString &icon)
{
    const QString key = Undo::StoredKey(url);
    const bool recorded = ChangeIniFileLocked(FilePath(QString::fromLatin1(Undo::kFavsFile)), [&](TMemIniFile &ini) {
        const QString section = Undo::FavRecordSectionName(key);
        // A record left from an earlier deletion of the same address is dropped first, so the new
        // one holds no old values.
        ini.EraseSection(section);
        ini.WriteString(section, QStringLiteral("Title"), title);
        ini.WriteInteger(section, QStringLiteral("Trust"), trust);
        ini.WriteBool(section, QStringLiteral("RT"), rediZevu);
        ini.WriteString(section, QStringLiteral("Icon"), icon);
        return true;
    });
    // The ring write stands first so that it runs even when the record could not be saved; with
    // the operands swapped, && would skip it. The result is true when both succeeded.
    return WriteToMasterUndoList(Undo::kFavButton, key) && recorded;
}

// Holds a closed page in memory until the queue is written out, at once when writeNow is set. The
// result says whether the page found a place in the queue, not whether files were written; with
// all places taken it is false.
bool TUndoRing::WritePageDeletionToPendingMemoryQueue(const QString &url, const QString &title, int trust,
                                                      bool rediZevu, bool writeNow)
{
    bool recorded = false;
    for (int i = 1; i <= Undo::kPendingSize; ++i) {
        TPendingPageDeletion &p = m_pending[size_t(i)];
        if (p.used)
            continue;
        p = TPendingPageDeletion { true, url, title, trust, rediZevu };
        recorded = true;
        break;
    }
    if (writeNow)
        WritePendingPageDeletionsToUndoBangerAndDelFiles();
    return recorded;
}

// Empties the queue into the page store and the ring, and returns how many ring entries were
// written. Blank pages give up their place without leaving an entry.
int TUndoRing::WritePendingPageDeletionsToUndoBangerAndDelFiles()
{
    QList<TPendingPageDeletion> records;
    for (int i = 1; i <= Undo::kPendingSize; ++i) {
        TPendingPageDeletion &slot = m_pending[size_t(i)];
        if (!slot.used)
            continue;
        if (!QGroupFile::IsBlankPageUrl(slot.url))
            records.append(slot);
        // The place is freed before any file is touched, so a page is written out at most once.
        // The copy in records carries its data from here on.
        slot = TPendingPageDeletion {};
    }
    if (records.isEmpty())
        return 0;
    // The records first, then the entries: an entry never waits for its record. A store that
    // cannot be written leaves the entries without records; the restorer then opens the page
    // with the default trust level.
    ChangeIniFileLocked(FilePath(QString::fromLatin1(Undo::kPagesFile)), [&](TMemIniFile &pages) {
        // Pages with the same address share one section, where the last one's values stand, yet
        // each of them gets its own ring entry below.
        for (const TPendingPageDeletion &p : records) {
            const QString section = Undo::DetailSectionName(p.url);
            pages.WriteString(section, QStringLiteral("Title"), p.title);
            pages.WriteInteger(section, QStringLiteral("Trust"), p.trust);
            pages.WriteBool(section, QStringLiteral("RT"), p.rediZevu);
        }
        return true;
    });
    int written = 0;
    // Entries follow the order of the queue, so the page in the last place becomes the newest.
    for (const TPendingPageDeletion &p : records)
        if (WriteToMasterUndoList(Undo::kWebPage, Undo::StoredKey(p.url)))
            ++written;
    return written;
}

// Reads the ring file into a fresh menu, newest entry first, and fills sUndoKey and the captions
// by slot. UndoItem and AfterUndo rely on this state, so it must run before an item is chosen.
TUndoMenu TUndoRing::BuildMenu()
{
    m_menu = TUndoMenu {};
    for (int i = 1; i <= Undo::kRingSize; ++i)
        m_menu.items[size_t(i)].caption = QString::fromLatin1(Undo::kMenuItemUnfilled);
    sUndoKey.fill(QString());
    m_entryCaption.fill(QString());

    const QString path = FilePath(QString::fromLatin1(Undo::kRingFile));
    if (!QFile::exists(path))
        return m_menu;
    TMemIniFile ini(path);
    // Read with default 0, unlike in the writer, so that a missing "Next" means an empty list.
    const int n = ini.ReadInteger(kNextSection, kNextKey, 0);
    int newest = 0;
    if (n == 0)
        newest = 0;
    else if (n < 1 || n > Undo::kRingSize)
        newest = Undo::kRingSize; // a hand-edited "Next": the walk below finds the real newest
    else
        newest = n == 1 ? Undo::kRingSize : n - 1;

    // An entry is listed when its section exists with a known kind.
    const auto listed = [&ini](int s) {
        // The kinds run from 1 to 6. Both the type and the section are checked, so an erased or
        // damaged slot is passed over.
        const int type = ini.ReadInteger(slotSection(s), QStringLiteral("Type"), 0);
        return ini.SectionExists(slotSection(s)) && type >= 1 && type <= 6;
    };
    // The slot before "Next" can be empty after entries were restored out of order. With 7 the
    // newest, restoring 6 and then 7 leaves "Next" at 7, which points back to the erased 6.
    if (newest > 0 && !listed(newest)) {
        int s = newest;
        int found = 0;
        // Steps backwards from the start and wraps from 1 to 30. In the case above it finds slot
        // 5, and "Next" is then set to 6 so the next deletion follows straight on. With nothing
        // listed, found stays 0 and the menu stays empty.
        for (int step = 0; step < Undo::kRingSize; ++step) {
            s = s == 1 ? Undo::kRingSize : s - 1;
            if (listed(s)) {
                found = s;
                break;
            }
        }
        newest = found;
        if (found > 0)
            ChangeIniFileLocked(path, [&](TMemIniFile &ring) {
                return ring.WriteInteger(kNextSection, kNextKey, found == Undo::kRingSize ? 1 : found + 1);
            });
    }
    if (newest == 0)
        return m_menu;

    for (int s = 1; s <= Undo::kRingSize; ++s) {
        // The menu position is the age of the slot plus one. With newest 3, slot 3 gets position
        // 1, slot 1 gets 3, and slot 30 gives -27, then 3, then position 4. Adding the ring size
        // is needed because % keeps the negative sign in C++.
        const int i = 1 + (((newest - s) % Undo::kRingSize) + Undo::kRingSize) % Undo::kRingSize;
        const QString section = slotSection(s);
        // A gap is not closed up: the position of an empty slot remains hidden and the older
        // entries keep theirs.
        if (!listed(s))
            continue;
        const int type = ini.ReadInteger(section, QStringLiteral("Type"), 0);
        TUndoMenuItem &item = m_menu.items[size_t(i)];
        const QString caption = ini.ReadString(section, QStringLiteral("Caption"), QString());
        item.caption = s == newest ? QString::fromLatin1(Undo::kNewestMark) + caption : caption;
        // Kept without the newest mark, because AfterUndo compares it with the caption in the
        // file.
        m_entryCaption[size_t(s)] = caption;
        item.visible = true;
        // Packs slot and kind into one number: slot 7 with kind 2 gives 7002.
        item.tag = s * 1000 + type;
        sUndoKey[size_t(s)] = ini.ReadString(section, Undo::KeyName(type), QString());
    }
    return m_menu;
}

// Takes a restored entry out of the ring. The position and the slot must match the menu last
// built, and the entry in the file must still be the one that menu showed; otherwise nothing is
// erased and the result is false.
bool TUndoRing::AfterUndo(int itemIndex, int slot)
{
    if (itemIndex < 1 || itemIndex > Undo::kRingSize || slot < 1 || slot > Undo::kRingSize)
        return false;
    const TUndoMenuItem &item = m_menu.items[size_t(itemIndex)];
    if (!item.visible || item.Slot() != slot)
        return false;
    const int kind = item.Kind();
    const QString key = sUndoKey[size_t(slot)];
    const QString caption = m_entryCaption[size_t(slot)];
    // Set inside the lambda, so the result shows that the entry was really erased and not just
    // that the file call went well.
    bool erased = false;
    const bool saved = ChangeIniFileLocked(FilePath(QString::fromLatin1(Undo::kRingFile)), [&](TMemIniFile &ini) {
        // Another window may have written to the ring since the menu was built: an entry that
        // took the slot meanwhile stays, and "Next" steps back only while it still points just
        // past the restored entry, so no newer entry is overwritten by the next deletion.
        const QString section = slotSection(slot);
        if (ini.ReadInteger(section, QStringLiteral("Type"), 0) != kind ||
            ini.ReadString(section, Undo::KeyName(kind), QString()) != key ||
            ini.ReadString(section, QStringLiteral("Caption"), QString()) != caption)
            return false;
        // Restoring slot 7 as the newest while "Next" is 8 sets it back to 7; for slot 30 the
        // matching value is 1. An older entry leaves "Next" alone, because the slots after it are
        // still in use.
        if (itemIndex == 1 && ini.ReadInteger(kNextSection, kNextKey, 2) == (slot == Undo::kRingSize ? 1 : slot + 1))
            ini.WriteInteger(kNextSection, kNextKey, slot);
        ini.EraseSection(section);
        erased = true;
        return true;
    });
    return saved && erased;
}

// Empties the ring and removes the stores and the kept group files, after which the deletions
// listed so far cannot be undone. The result speaks for the ring file; a missing one counts as
// success.
bool TUndoRing::ClearUndoList()
{
    bool ok = true;
    const QString ring = FilePath(QString::fromLatin1(Undo::kRingFile));
    if (QFile::exists(ring))
        ok = ChangeIniFileLocked(ring, [](TMemIniFile &ini) {
            // The slots are erased but "Next" is kept, so later deletions carry on from the same
            // number.
            for (int s = 1; s <= Undo::kRingSize; ++s)
                ini.EraseSection(slotSection(s));
            return true;
        });
    for (const char *store : { Undo::kFavsFile, Undo::kDetailFile, Undo::kPagesFile, Undo::kGroupsFile,
                               Undo::kFeedsStoreFile, Undo::kPeopleFile })
        QFile::remove(FilePath(QString::fromLatin1(store)));
    const QDir dir(sUserKvdatDir);
    // These are the deleted QuickGroups themselves, hidden ones included, since a group restore
    // works from its ".tbk" file.
    for (const QString &tbk : dir.entryList({ QStringLiteral("*.tbk") }, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(tbk));
    return ok;
}

// Saves the pages of a closed tab group as one record and adds one ring entry for it. It returns
// the key of the record, or an empty string when there were no tabs or the record could not be
// saved.
QString TUndoRing::WriteClosedTabGroup(const QList<TClosedTab> &tabs)
{
    QStringList lines;
    for (const TClosedTab &t : tabs) {
        // Tabs beyond the limit are left out of the record, and the count in the caption is that
        // of the recorded lines.
        if (lines.size() == Undo::kMaxGroupTabs)
            break;
        // One digit for trust, one letter for RediZevu, then the address: trust 3 with the switch
        // on starts with "3T". RestoreClosedQuickGroup reads by these positions, so the two must
        // change together.
        lines.append(QString::number(t.trust) + (t.rediZevu ? QLatin1Char('T') : QLatin1Char('F')) + t.url.trimmed());
    }
    if (lines.isEmpty())
        return QString();
    const QString base =
        Undo::StoredKey(tabs.first().url.trimmed() + QStringLiteral(" deleted ") + QGroupFile::FormatSaveTime(Now()));
    QString key = base;
    // The record first: an entry without its record would restore nothing.
    bool recorded = true;
    const bool saved = ChangeIniFileLocked(FilePath(QString::fromLatin1(Undo::kGroupsFile)), [&](TMemIniFile &groups) {
        // Two groups may share their first address and save time. The second then gets " #2" at
        // the end, the third " #3". The search runs under the lock, so another window cannot take
        // the same key in between.
        for (int n = 2; groups.SectionExists(Undo::DetailSectionName(key)); ++n)
            key = base + QStringLiteral(" #") + QString::number(n);
        const QString section = Undo::DetailSectionName(key);
        for (int i = 0; i < lines.size() && recorded; ++i)
            recorded = groups.WriteString(section, QStringLiteral("URL") + QString::number(i + 1), lines[i]);
        return recorded; // a refused line: nothing is written
    });
    if (!saved || !recorded)
        return QString();
    WriteToMasterUndoList(Undo::kTabGroup, key, int(lines.size()));
    return key;
}
