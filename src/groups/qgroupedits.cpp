// The one-line edits of a QuickGroup file: the page list, a page's icon and fields, inserting
// and deleting a page, the group's icon and its properties (category, icon, name).

#include "groups/qgroupstore.h"

#include "foundation/messagedlg.h"
#include "platform/atomicfile.h"
#include "protection/protectionport.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

using namespace QGroupFile;

namespace {

bool SameFile(const QString &a, const QString &b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), error);
    return !error && same;
}

bool IsTwoDigits(const QString &code)
{
    return code.size() == 2 && code.at(0).isDigit() && code.at(1).isDigit() && code.at(0).unicode() < 128 &&
        code.at(1).unicode() < 128;
}

} // namespace

QList<TQGPageRow> TQuickGroupStore::ReadPageRows(const QString &group)
{
    QList<TQGPageRow> rows;
    const QStringList lines = ReadLines(TbsPath(group));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const TPageLine page = ReadPageLine(lines.at(i));
        TQGPageRow row;
        row.caption = QStringLiteral("  ") +
            QString(page.title.trimmed()).replace(QStringLiteral("&&"), QStringLiteral("&")) + u' ';
        bool ok = false;
        const int trust = page.trust().toInt(&ok);
        row.trustName = ok ? TProtectionPort::ReturnSecurityLevelStringFromInteger(trust) : QString();
        row.rediZevu = page.rediZevu() == QStringLiteral("TT") ? QStringLiteral("ON") : QStringLiteral("off");
        row.url = page.url;
        row.iconName = page.icon;
        row.damaged = !ok || !page.prefixComplete;
        if (page.icon == kDefaultPageIcon) {
            row.imageIndex = 0;
        } else {
            // Page icons are looked for in the user icon folder only; a missing one shows image 0.
            const int index = ImageIndexForIcon(page.icon, false);
            row.imageIndex = index < 0 ? 0 : index;
        }
        rows << row;
    }
    return rows;
}

bool TQuickGroupStore::ModifyAndSaveQGroupDetailRec(int row, int action, const QString &icon, const QString &group,
                                                    bool *groupDeleted)
{
    if (groupDeleted)
        *groupDeleted = false;
    switch (action) {
    case SetIcon:
        return SetPageIconLine(row, icon, group);
    case DeletePage:
        return DeletePageLine(row, group, groupDeleted);
    default:
        // Edit and insert go through the window's page editor (TGroupsModule::OpenPageEditor).
        return false;
    }
}

bool TQuickGroupStore::SetPageIconLine(int row, const QString &icon, const QString &group)
{
    if (ReportIfMissing(group))
        return false;
    const QString safe = SafeIconName(icon);
    const int line = row + 1;
    return ChangeGroupLocked(group, false, [&](QStringList &lines) {
        if (row < 0 || line >= lines.size())
            return false;
        const TPageLine page = ReadPageLine(lines.at(line));
        if (page.iconSeparatorAt < 0)
            lines[line] += kIconSeparator + safe;
        else
            lines[line] = lines.at(line).left(page.iconSeparatorAt + kIconSeparator.size()) + safe;
        return lines.size() > 1;
    });
}

bool TQuickGroupStore::DeletePageLine(int row, const QString &group, bool *groupDeleted)
{
    if (row < 0)
        return false;
    if (ReportIfMissing(group))
        return false;
    const QStringList before = ReadLines(TbsPath(group));
    if (row + 1 >= before.size())
        return false;
    const bool lastPage = before.size() < 3 || before.at(2).trimmed().isEmpty();
    if (lastPage) {
        const int answer =
            MessageDlgCorval(QStringLiteral("Empty QuickGroup"),
                             QStringLiteral("\r\rAfter this deletion the QuickGroup named '") + group +
                                 QStringLiteral("' will be empty.  Would you like to delete this QuickGroup?") + u'\r',
                             kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        // Only Yes deletes the group; No and a closed box keep it, emptied of this page. The
        // group goes only as it was asked about: when another window changed it meanwhile, the
        // single-page delete below takes this page, if it is still where it was.
        bool deleted = false;
        if (answer == kResultYes) {
            FileLock lock(TbsPath(group));
            if (ReadLines(TbsPath(group)) == before) {
                QFile::remove(TbsPath(group));
                QFile::remove(QgbPath(group));
                deleted = true;
            }
        }
        if (deleted) {
            UpdateQGBAuditLog(group, -1, false);
            if (groupDeleted)
                *groupDeleted = true;
            return true;
        }
    }
    const QString removed = before.at(row + 1);
    int count = 0;
    const bool written = ChangeGroupLocked(
        group, true,
        [&](QStringList &lines) {
            // The file is read again under the lock: the page must still be where it was.
            if (row + 1 >= lines.size() || lines.at(row + 1) != removed)
                return false;
            lines.removeAt(row + 1);
            return true;
        },
        &count);
    if (written)
        UpdateQGBAuditLog(group, count, false);
    return written;
}

bool TQuickGroupStore::SaveEditedQGroupDetailRec(const QString &group, int line, const QString &trustCode,
                                                 const QString &rediZevuCode, const QString &url, const QString &title)
{
    if (ReportIfMissing(group))
        return false;
    if (!IsTwoDigits(trustCode))
        return false;
    const QString rediZevu = rediZevuCode == QStringLiteral("TT") ? QStringLiteral("TT") : QStringLiteral("FF");
    return ChangeGroupLocked(group, false, [&](QStringList &lines) {
        if (line < 1 || line >= lines.size())
            return false;
        const QString old = lines.at(line);
        const TPageLine page = ReadPageLine(old);
        if (!page.prefixComplete)
            return false; // a damaged line has no columns to keep
        // Columns 1-21 and 26-69, the free text and the icon stay as they were.
        QString rebuilt = old.left(21) + trustCode + rediZevu + old.mid(25, kPrefixLength - 25);
        rebuilt += page.freeText + kFieldSeparator + NeutraliseUrl(url) + kFieldSeparator + EncodeTitle(title) +
            kIconSeparator + (page.hasIconField ? page.icon : kDefaultPageIcon);
        lines[line] = rebuilt;
        return lines.size() > 1;
    });
}

bool TQuickGroupStore::SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore(const QString &group, int afterLine,
                                                                          const QString &title, const QString &url,
                                                                          const QString &rediZevuCode,
                                                                          const QString &trustCode, const QString &icon)
{
    if (ReportIfMissing(group))
        return false;
    TPageFields fields;
    fields.icon = SafeIconName(icon);
    MakeSureThisIconIsSavedTo_sUserUsedDir(fields.icon);
    SaveIListIconAsUserIconAndAddtoUserQGListUnlessAlreadyOnQGList(fields.icon, false);
    fields.trust = trustCode;
    fields.rediZevu = rediZevuCode == QStringLiteral("TT");
    fields.url = url;
    fields.title = title;
    fields.blankReservedNumber = true;
    const QString pageLine = BuildPageLine(fields);
    const bool session = IsSessionGroupName(group);
    int count = 0;
    const bool written = ChangeGroupLocked(
        group, !session,
        [&](QStringList &lines) {
            const qsizetype at = qBound<qsizetype>(1, qsizetype(afterLine) + 1, qMax<qsizetype>(1, lines.size()));
            if (lines.isEmpty())
                return false; // no header to insert behind
            lines.insert(at, pageLine);
            return lines.size() > 1 && !lines.at(1).trimmed().isEmpty();
        },
        &count);
    if (written && !session)
        UpdateQGBAuditLog(group, count, false);
    return written;
}

bool TQuickGroupStore::ReplaceQGroupIcon(const QString &group, const QString &icon)
{
    if (ReportIfMissing(group))
        return false;
    return ChangeGroupLocked(group, false, [&](QStringList &lines) {
        if (lines.isEmpty())
            return false;
        lines[0] = WithHeaderIcon(lines.at(0), icon);
        return true;
    });
}

bool TQuickGroupStore::SaveEditedQGHeader(const QString &oldName, const QString &givenNewName, const QString &category,
                                          const QString &icon)
{
    const QString newName = givenNewName.trimmed();
    const QString oldTbs = TbsPath(oldName);
    const QString newTbs = TbsPath(newName);
    if (oldTbs.isEmpty() || newTbs.isEmpty())
        return false;
    const QString header =
        BuildHeaderLine(category, QDateTime::currentDateTime(), icon.isEmpty() ? kDefaultGroupIcon : icon);
    const bool sameFile = QFileInfo(newTbs).isFile() && SameFile(oldTbs, newTbs);
    QStringList lines;
    {
        // The pages are read under the lock of the file they come from, and the same file is
        // rewritten inside that lock: a page another window adds meanwhile is not lost.
        FileLock lock(oldTbs);
        lines = ReadLines(oldTbs);
        if (lines.size() < 2)
            return false; // a group with no page is not saved at all
        lines[0] = header;
        if (sameFile)
            return WriteLines(newTbs, lines);
    }
    {
        FileLock lock(newTbs);
        if (!WriteLines(newTbs, lines))
            return false;
    }

    // Another group's file was written. Whatever group of that name was there before is gone:
    // its backup and audit entry would let the audit copy its old pages over this group.
    QFile::remove(QgbPath(newName));
    UpdateQGBAuditLog(newName, -1, false);

    if (QFileInfo(newTbs).isFile() && !SameFile(oldTbs, newTbs)) {
        const int answer = MessageDlgCorval(
            QStringLiteral("QuickGroup Copied"),
            QStringLiteral("\r\rYou have saved a copy of this QuickGroup as '") + newName + QStringLiteral("'.") +
                QStringLiteral("\r\r") + QStringLiteral("Do you wish to delete the original QuickGroup (named '") +
                oldName + QStringLiteral("') at this time?") + u'\r',
            kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer == kResultYes) {
            FileLock lock(oldTbs);
            QFile::remove(oldTbs);
            QFile::remove(QgbPath(oldName));
            UpdateQGBAuditLog(oldName, -1, false);
        }
    }
    return true;
}
