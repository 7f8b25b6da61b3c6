// The audit of QuickGroup page counts and the undo store of deleted groups.

#include "groups/qgroupstore.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QFileInfo>

using namespace QGroupFile;

namespace {

// An entry is a five-digit line count followed directly by the name: "00004Work" gives "Work".
QString AuditEntryName(const QString &entry)
{
    return entry.mid(5).trimmed();
}

} // namespace

// The first line is the group's header, so a backup of 4 lines holds 3 pages. A missing backup
// gives -1, which is distinct from the 0 of a header alone.
int TQuickGroupStore::BackupPageCount(const QString &name) const
{
    bool exists = false;
    const QStringList lines = ReadLines(QgbPath(name), &exists);
    return exists ? int(lines.size()) - 1 : -1;
}

// The arguments choose one of three actions: a count of -1 removes the entry whatever add says,
// add appends a new one, and otherwise an existing entry gets the new count. Counts are lines,
// header included.
void TQuickGroupStore::UpdateQGBAuditLog(const QString &name, int count, bool add)
{
    if (!m_host.MainWindowVisible() || IsSessionGroupName(name))
        return;
    m_host.BroadcastQuickGroupsChanged();
    const QString wanted = name.trimmed();
    // Finds the entry by trimmed name, ignoring case, and gives -1 when there is none.
    auto firstEntry = [&]() -> qsizetype {
        for (qsizetype i = 0; i < slistQGroupAudit.size(); ++i)
            if (AuditEntryName(slistQGroupAudit.at(i)).compare(wanted, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    if (count == -1) {
        const qsizetype at = firstEntry();
        if (at >= 0)
            slistQGroupAudit.removeAt(at);
        return;
    }
    if (add) {
        // 99999 asks for the count to be taken from the backup file. Adding 1 puts the header line
        // back: a backup with 3 pages is logged as "00004" plus the name.
        if (count == 99999) {
            const int backupPages = BackupPageCount(name);
            if (backupPages < 0)
                return; // no backup to count
            count = backupPages + 1;
        }
        slistQGroupAudit << AuditEntry(count, name);
        return;
    }
    const qsizetype at = firstEntry();
    // The name is taken from the old entry, so its stored spelling survives and just the count
    // changes.
    if (at >= 0)
        slistQGroupAudit[at] = AuditEntry(count, slistQGroupAudit.at(at).mid(5));
}

// True means the backup should replace the group. With 2 pages shown, 5 expected and 5 in the
// backup it is true; with 6 shown and 5 expected it is false.
bool TQuickGroupStore::AuditVerdict(int shownPages, int expectedPages, int backupPages)
{
    if (shownPages == expectedPages || (shownPages != 0 && shownPages >= expectedPages))
        return false;
    return backupPages > 0 && backupPages > shownPages;
}

bool TQuickGroupStore::AuditQuickGroups(const std::function<int(const QString &)> &shownPagesOf)
{
    if (m_host.StartingUp())
        return false;
    bool restored = false;
    // Looping over a copy keeps the iteration valid even if the callback leads to a change of the
    // log.
    const QStringList entries = slistQGroupAudit;
    for (const QString &entry : entries) {
        bool ok = false;
        const int lineCount = entry.left(5).toInt(&ok);
        if (!ok || entry.size() < 5)
            continue;
        const QString name = AuditEntryName(entry);
        const int shown = shownPagesOf(name);
        if (shown < 0)
            continue;
        // The logged count includes the header, so "00006" means 5 expected pages.
        if (!AuditVerdict(shown, lineCount - 1, BackupPageCount(name)))
            continue;
        const QString tbs = TbsPath(name);
        FileLock lock(tbs);
        bool found = false;
        bool read = false;
        const QByteArray backup = readWholeFile(QgbPath(name), &found, &read);
        // The backup replaces the group in one rename; there is no moment without a file.
        if (found && read && writeFileAtomically(tbs, backup, LinkAtTarget::ReplaceLink))
            restored = true;
    }
    return restored;
}

bool TQuickGroupStore::MoveGroupToTbk(const QString &name)
{
    const QString tbs = TbsPath(name);
    if (tbs.isEmpty() || !QFileInfo(tbs).isFile())
        return false;
    {
        FileLock lock(tbs);
        const QString tbk = TbkPath(name);
        // QFile::rename does not overwrite an existing file, so an earlier deleted group of this
        // name has to make way first.
        QFile::remove(tbk);
        if (!QFile::rename(tbs, tbk))
            return false;
        // A backup left behind could later be copied over a new group of the same name.
        QFile::remove(QgbPath(name));
    }
    UpdateQGBAuditLog(name, -1, false);
    return true;
}

bool TQuickGroupStore::RestoreTbk(const QString &name)
{
    const QString tbs = TbsPath(name);
    const QString tbk = TbkPath(name);
    if (tbs.isEmpty() || !QFileInfo(tbk).isFile())
        return false;
    {
        FileLock lock(tbs);
        // A group of that name made since the delete is never overwritten: the deleted one
        // stays in its .tbk for the caller to keep offering.
        if (QFileInfo::exists(tbs))
            return false;
        if (!QFile::rename(tbk, tbs))
            return false;
        bool read = false;
        const QByteArray bytes = readWholeFile(tbs, nullptr, &read);
        // The delete removed the backup, so it is made anew here. The 99999 call below counts its
        // lines, and adds no entry if there is no backup.
        if (read)
            writeFileAtomically(QgbPath(name), bytes, LinkAtTarget::ReplaceLink);
    }
    UpdateQGBAuditLog(name, 99999, true);
    return true;
}
