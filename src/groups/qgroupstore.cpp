/*
 * Stores QuickGroups as text files, a header line followed by one line per page, and keeps their
 * backups, audit counts and icon images in step. Group names become paths through GroupPath, which
 * gives an empty path for an invalid name. Edits of an existing group run as a callback inside
 * ChangeGroupLocked, and the caller updates the audit once that has returned TRUE. Saving tabs as
 * a whole group builds all the lines first and then writes them in one go. Icon names and icon
 * images live in two lists that share their indexes, so both must grow together.
 */
#include "groups/qgroupstore.h"

#include "groups/qgpagerules.h"

#include "foundation/messagedlg.h"
#include "foundation/windowhelpers.h"
#include "platform/atomicfile.h"

#include <QColor>

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace QGroupFile;

// Fills the fields common to all sources first, then lets the switch add the URL and icon and
// override title or RediZevu where a link is filed. A link has no known page state of its own, so
// it gets the default icon and RediZevu off, while trust still comes from the tab.
QGroupFile::TPageFields ComposeAddedPage(TQGAddSource source, const QString &group, const TTabFacts &tab,
                                         const QString &linkUnderMouse, const QString &iconFromQGList)
{
    TPageFields fields;
    fields.trust = TrustCode(tab.trustLevel);
    fields.rediZevu = tab.rediZevu;
    // Trimming only decides whether the caption counts as blank; a caption with text keeps its
    // outer blanks.
    fields.title = tab.caption.trimmed().isEmpty() ? kBlankTitle : tab.caption;
    switch (source) {
    case TQGAddSource::HoldingTankLink:
        if (group == kHoldingTankName) {
            fields.url = linkUnderMouse;
            // The blank-caption substitute is already in place here, so HoldingTankLinkTitle is
            // never handed an empty title.
            fields.title = HoldingTankLinkTitle(fields.title);
            fields.icon = kDefaultPageIcon;
            fields.rediZevu = false;
            break;
        }
        // A link sent elsewhere than to the holding tank is filed as the tab's page.
        fields.url = tab.url;
        fields.icon = tab.iconName;
        break;
    case TQGAddSource::QuickGroupLink:
        fields.url = linkUnderMouse;
        fields.icon = kDefaultPageIcon;
        fields.rediZevu = false;
        break;
    case TQGAddSource::FavouriteButton:
        fields.url = tab.url;
        fields.icon = iconFromQGList.isEmpty() ? kDefaultPageIcon : iconFromQGList;
        break;
    case TQGAddSource::Tab:
        fields.url = tab.url;
        fields.icon = tab.iconName;
        break;
    }
    return fields;
}

TQuickGroupStore::TQuickGroupStore(const QString &userKvdatDir, const QString &userUsedDir, const QString &userIconDir,
                                   const QString &userSiteIcoDir, IQGroupHost &host)
    : sUserKvdatDir(userKvdatDir)
    , sUserUsedDir(userUsedDir)
    , sUserIconDir(userIconDir)
    , sUserSiteIcoDir(userSiteIcoDir)
    , slistQGIconNames { kDefaultPageIcon, kDefaultGroupIcon }
    // The window puts its own pictures for "def_ico" and "multi_def" into images 0 and 1.
    , ilistUserIconMaster4QGsEtc { QIcon(), QIcon() }
    , m_host(host)
{ }

// ---------------------------------------------------------------------------------------------
// Paths and file access.

QString TQuickGroupStore::GroupPath(const QString &name, const QString &extension) const
{
    // An empty path stands for a refused name. GroupExists, ChangeGroupLocked and WriteLines test
    // for it, so a new caller that opens the path itself has to do the same.
    if (!IsValidGroupName(name))
        return QString();
    return QDir(sUserKvdatDir).filePath(name + extension);
}

QString TQuickGroupStore::TbsPath(const QString &name) const
{
    return GroupPath(name, QStringLiteral(".tbs"));
}

QString TQuickGroupStore::QgbPath(const QString &name) const
{
    return GroupPath(name, QStringLiteral(".qgb"));
}

QString TQuickGroupStore::TbkPath(const QString &name) const
{
    return GroupPath(name, QStringLiteral(".tbk"));
}

// A folder that happens to be called like the group's file does not count. The answer is taken
// without the lock and may be outdated a moment later, which is why ChangeGroupLocked checks again
// for itself.
bool TQuickGroupStore::GroupExists(const QString &name) const
{
    const QString path = TbsPath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QStringList TQuickGroupStore::ReadLines(const QString &path, bool *exists) const
{
    return ReadGroupFileLines(path, exists);
}

bool TQuickGroupStore::WriteLines(const QString &path, const QStringList &lines) const
{
    // The group files stay in the data folder: a link in their place is replaced, never
    // written through.
    return !path.isEmpty() && writeFileAtomically(path, JoinLines(lines), LinkAtTarget::ReplaceLink);
}

// Reading, changing and writing happen under one lock; releasing it in between would let another
// process save a change that this write then overwrites. A callback that returns FALSE cancels the
// save before the .tbs or the .qgb is touched.
bool TQuickGroupStore::ChangeGroupLocked(const QString &group, bool backup,
                                         const std::function<bool(QStringList &)> &change, int *lineCount)
{
    const QString tbs = TbsPath(group);
    if (tbs.isEmpty())
        return false;
    FileLock lock(tbs);
    if (!lock.isLocked())
        return false;
    bool exists = false;
    QStringList lines = ReadLines(tbs, &exists);
    // The callback does not run for a missing file, so an edit can't create a group by accident.
    // An existing file without lines does reach it, and each callback has to cope with an empty
    // list.
    if (!exists || !change(lines))
        return false;
    if (!WriteLines(tbs, lines))
        return false;
    if (backup)
        WriteLines(QgbPath(group), lines); // a failed backup leaves the old one; the audit copes
    // The count includes the header: a group with 3 pages reports 4. It is left alone on failure,
    // so callers set their variable beforehand and use it only after TRUE.
    if (lineCount)
        *lineCount = int(lines.size());
    return true;
}

// TRUE means that the group is missing and the user has been told, the reverse of GroupExists;
// callers give up on TRUE.
bool TQuickGroupStore::ReportIfMissing(const QString &group) const
{
    if (GroupExists(group))
        return false;
    SimpleCorvalInfoMessage(QStringLiteral("\r\rQuickGroup '") + group + QStringLiteral("' not found."),
                            TfrmMessageDlg::Variant::MainWindow);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Icons.

void TQuickGroupStore::MakeSureThisIconIsSavedTo_sUserUsedDir(const QString &icon)
{
    // The name becomes part of two file paths below, so it is checked before either is built.
    if (!IsSafeIconName(icon))
        return;
    const QString name = icon.trimmed();
    const QString used = QDir(sUserUsedDir).filePath(name);
    // A copy already in the folder wins, so a site icon that changes later does not alter the icon
    // kept for groups.
    if (QFileInfo::exists(used))
        return;
    const QString site = QDir(sUserSiteIcoDir).filePath(name);
    if (!QFileInfo(site).isFile())
        return;
    bool ok = false;
    const QByteArray bytes = readWholeFile(site, nullptr, &ok);
    if (ok)
        writeFileAtomically(used, bytes); // errors are of no consequence: the icon stays a site icon
}

// Looks in the used-icon folder, then the user's icon folder, then the site-icon folder, and loads
// the first file found. With `siteFolder` a site icon is loaded from where it lies; otherwise it
// is copied to the used-icon folder first. Session saves pass TRUE, so autosaving tabs does not
// fill that folder.
void TQuickGroupStore::SaveIListIconAsUserIconAndAddtoUserQGListUnlessAlreadyOnQGList(const QString &icon,
                                                                                      bool siteFolder)
{
    if (!IsSafeIconName(icon))
        return;
    const QString name = icon.trimmed();
    if (name == kDefaultPageIcon || slistQGIconNames.contains(name))
        return;
    QString path = QDir(sUserUsedDir).filePath(name);
    if (!QFileInfo(path).isFile())
        path = QDir(sUserIconDir).filePath(name);
    if (!QFileInfo(path).isFile()) {
        path = QDir(sUserSiteIcoDir).filePath(name);
        if (!QFileInfo(path).isFile())
            return;
        if (!siteFolder) {
            MakeSureThisIconIsSavedTo_sUserUsedDir(name);
            const QString used = QDir(sUserUsedDir).filePath(name);
            // If the copy failed, `path` still names the site icon and the image is loaded from
            // there.
            if (QFileInfo(used).isFile())
                path = used;
        }
    }
    QIcon loaded(path);
    // A file that yields no image adds nothing to either list, so the same name is tried again at
    // the next call.
    if (!CleanThisIconUp(loaded, QColor(Qt::white)) || loaded.isNull())
        return;
    // Image and name are appended as a pair; adding only one would shift the picture of every icon
    // added later.
    ilistUserIconMaster4QGsEtc.append(loaded);
    slistQGIconNames.append(name);
}

// Returns the icon's index, loading the image on first use. The failures differ: 0 for an unsafe
// name or a file that gives no usable image, -1 when no file was found, so that the caller can
// choose its own substitute.
int TQuickGroupStore::ImageIndexForIcon(const QString &icon, bool searchUsedDir)
{
    const qsizetype known = slistQGIconNames.indexOf(icon);
    if (known >= 0)
        return int(known);
    if (!IsSafeIconName(icon))
        return 0;
    QString path;
    if (searchUsedDir && QFileInfo(QDir(sUserUsedDir).filePath(icon)).isFile())
        path = QDir(sUserUsedDir).filePath(icon);
    else if (QFileInfo(QDir(sUserIconDir).filePath(icon)).isFile())
        path = QDir(sUserIconDir).filePath(icon);
    if (path.isEmpty())
        return -1;
    QIcon loaded(path);
    if (!CleanThisIconUp(loaded, QColor(Qt::white)) || loaded.isNull())
        return 0;
    ilistUserIconMaster4QGsEtc.append(loaded);
    slistQGIconNames.append(icon);
    // The new entry is the last one: with just the two built-in names in the list, the first icon
    // loaded gets index 2.
    return int(slistQGIconNames.size() - 1);
}

// ---------------------------------------------------------------------------------------------
// The layer writer.

namespace {

// Mode 3 writes no tab: a model with an empty active layer serves it.
class TNoTabs : public IQGroupLayerModel
{
public:
    int ActiveLayer() const override { return 1; }
    int LayerTabCount(int) const override { return 0; }
    bool TabAt(int, int, TTabFacts &) const override { return false; }
    bool IsLayerSessionDirty(int) const override { return false; }
    void ClearLayerSessionDirty(int) override { }
};

} // namespace

// Builds the complete list of lines for each handled layer and only then touches the group's file.
// A session save takes its group name from the layer and ignores `name`; it also skips layers that
// have not changed since they were last marked clean.
bool TQuickGroupStore::SaveCurrentQGroupAs_TrueIfDidntExist(const QString &name, const QString &ignoredText,
                                                            const QString &category, int ignoredNumber, int mode,
                                                            bool allLayers, bool deleteFirst, IQGroupLayerModel &layers)
{
    Q_UNUSED(ignoredText);
    Q_UNUSED(ignoredNumber);
    const bool session = mode == -1;
    // From here on a session save picks tabs like mode 1; `session` keeps the differences in
    // naming, icons, backup and audit.
    if (session)
        mode = 1;
    if (!session && !IsValidGroupName(name))
        return false; // a name that maps to no file of the data folder: nothing is written

    QList<int> handled;
    if (session && allLayers)
        handled = { 1, 2, 3 };
    else
        handled = { layers.ActiveLayer() };

    bool result = false;
    bool anyPage = false;
    for (const int layer : handled) {
        QString group = name;
        if (session) {
            group = SessionGroupNameForLayer(layer);
            // A window without a session name (no window number) keeps no session.
            if (!IsValidGroupName(group) || !layers.IsLayerSessionDirty(layer))
                continue;
            TTabFacts only;
            // A layer whose one tab is blank has nothing worth restoring, so its session file is
            // deleted instead of being rewritten with a blank page. Without an existing file the
            // layer takes the normal path below.
            if (layers.LayerTabCount(layer) == 1 && layers.TabAt(layer, 0, only) && IsBlankPageUrl(only.url) &&
                QFileInfo(TbsPath(group)).isFile()) {
                FileLock lock(TbsPath(group));
                // A file that could not be deleted keeps the layer dirty for the next autosave.
                if (QFile::remove(TbsPath(group))) {
                    result = true;
                    layers.ClearLayerSessionDirty(layer);
                }
                continue;
            }
        }

        QStringList lines { BuildHeaderLine(category, QDateTime::currentDateTime()) };
        if (mode != 3) {
            const int count = layers.LayerTabCount(layer);
            for (int position = 0; position < count; ++position) {
                TTabFacts tab;
                // An inconsistent layer table ends the whole operation; the group's file (a
                // session file too) stays as it was.
                if (!layers.TabAt(layer, position, tab))
                    return result;
                if (mode == 0 && !tab.isActiveTab)
                    continue;
                if (mode == 2 && !tab.checked)
                    continue;
                TPageFields fields;
                fields.trust = TrustCode(tab.trustLevel);
                fields.rediZevu = tab.rediZevu;
                fields.url = CleanPageUrl(tab.url);
                fields.title = tab.caption.trimmed().isEmpty() ? kBlankTitle : tab.caption;
                fields.icon = SafeIconName(tab.iconName);
                // The default icon is image 0 from the start and needs neither a copy nor a list
                // entry.
                if (fields.icon != kDefaultPageIcon) {
                    if (!session)
                        MakeSureThisIconIsSavedTo_sUserUsedDir(fields.icon);
                    SaveIListIconAsUserIconAndAddtoUserQGListUnlessAlreadyOnQGList(fields.icon, session);
                }
                lines << BuildPageLine(fields);
                anyPage = true;
            }
        }

        const QString tbs = TbsPath(group);
        FileLock lock(tbs);
        const bool existed = QFileInfo(tbs).isFile();
        // Set before anything is written: TRUE says that the file was absent, not that it has been
        // created. A caller that needs to know that must look at the disk afterwards.
        if (!existed)
            result = true;
        // Header-only creation must not replace a group that already has pages.
        if (mode == 3 && existed)
            continue;
        const bool hasPages = lines.size() > 1 && !lines.at(1).trimmed().isEmpty();
        if (hasPages || mode == 3) {
            // The new file replaces the old one in a single rename: the old one stays whole
            // until the new one is complete, so the delete-first flag of the session autosave
            // needs no early delete.
            if (!WriteLines(tbs, lines))
                continue;
            // Session groups get no backup and no audit entry, which matches ReadGroupRows leaving
            // them out of the audit.
            if (!session) {
                WriteLines(QgbPath(group), lines);
                UpdateQGBAuditLog(group, int(lines.size()), true);
            }
        } else if (session && deleteFirst && existed) {
            // The layer is complete and holds no tab: its session is now empty.
            QFile::remove(tbs);
        }
    }

    // `anyPage` records that a tab matched, not that it was saved, so a failed write does not
    // produce this notice. Autosaves and header-only creation stay silent because having no page
    // is normal there.
    if (!anyPage && !session && mode != 3 && !m_host.ShuttingDown() && m_host.MainWindowVisible())
        m_host.ShowNotice(28, 1, 175, QStringLiteral("No tabs matched your request"));
    return result;
}

// ---------------------------------------------------------------------------------------------
// The single-page adders.

bool TQuickGroupStore::AddPageLineAsFirstPage(const QString &group, const TPageFields &given)
{
    // Checked before the icon steps, so a missing group leaves the icon folder and image list
    // unchanged.
    if (!GroupExists(group))
        return false;
    TPageFields fields = given;
    fields.blankReservedNumber = false;
    if (fields.title.trimmed().isEmpty())
        fields.title = kBlankTitle;
    fields.icon = SafeIconName(fields.icon);
    // The copy comes first so that the next call finds the icon in the used-icon folder and loads
    // it from there.
    MakeSureThisIconIsSavedTo_sUserUsedDir(fields.icon);
    SaveIListIconAsUserIconAndAddtoUserQGListUnlessAlreadyOnQGList(fields.icon, false);
    const QString line = BuildPageLine(fields);
    int count = 0;
    const bool written = ChangeGroupLocked(
        group, true,
        [&](QStringList &lines) {
            // An existing but empty file gets a header first; otherwise the insert at index 1
            // would lie beyond the end of the list. The result is then 2 lines, header and page.
            if (lines.isEmpty())
                lines << BuildHeaderLine(QStringLiteral("General"), QDateTime::currentDateTime());
            lines.insert(1, line);
            return true;
        },
        &count);
    // The FALSE replaces the count of the group's audit entry instead of appending a second entry.
    if (written)
        UpdateQGBAuditLog(group, count, false);
    return written;
}

bool TQuickGroupStore::AddThePassedTabpanelOrLinkToQuickGroupNamed(const TTabFacts &tab, TQGAddSource source,
                                                                   const QString &group, const QString &linkUnderMouse)
{
    // The tab's own icon name is handed over as the image-list name, so a favourite button's page
    // gets that icon, or the default one when it is empty.
    return AddPageLineAsFirstPage(group, ComposeAddedPage(source, group, tab, linkUnderMouse, tab.iconName));
}

bool TQuickGroupStore::AddThePassedQGItemToQuickGroupNamed(const QString &title, int trustLevel, const QString &group,
                                                           int iconIndex, const QString &url, bool rediZevu)
{
    TPageFields fields;
    fields.trust = TrustCode(trustLevel);
    fields.rediZevu = rediZevu;
    fields.title = title;
    fields.url = url;
    // An index outside the list, such as -1, falls back to the default icon instead of reading
    // past the end.
    fields.icon =
        iconIndex >= 0 && iconIndex < slistQGIconNames.size() ? slistQGIconNames.at(iconIndex) : kDefaultPageIcon;
    return AddPageLineAsFirstPage(group, fields);
}

// Each tab is filed by its own locked read and write, and always as the first page. The order is
// therefore reversed: tabs A, B, C end up in the group as C, B, A, above the pages already there.
int TQuickGroupStore::SaveAllorCheckedIfTrueTPsToExistingQG(bool checkedOnly, const QString &group, bool allLayers,
                                                            IQGroupLayerModel &layers)
{
    const QList<int> handled = allLayers ? QList<int> { 1, 2, 3 } : QList<int> { layers.ActiveLayer() };
    int qualified = 0;
    int written = 0;
    for (const int layer : handled) {
        const int count = layers.LayerTabCount(layer);
        for (int position = 0; position < count; ++position) {
            TTabFacts tab;
            if (!layers.TabAt(layer, position, tab))
                return 0;
            if (checkedOnly && !tab.checked)
                continue;
            // Counted apart from `written`, so that a failed write is not reported to the user as
            // a lack of checked tabs.
            ++qualified;
            if (AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::Tab, group))
                ++written;
        }
    }
    if (qualified == 0)
        SimpleCorvalInfoMessage(QStringLiteral("\r\rNo checked tabs were found."), TfrmMessageDlg::Variant::MainWindow);
    // Only pages that reached the file are counted.
    return written;
}

bool TQuickGroupStore::CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(const QString &group,
                                                                            const QString &category)
{
    if (!IsValidGroupName(group) || GroupExists(group))
        return false;
    TNoTabs none;
    SaveCurrentQGroupAs_TrueIfDidntExist(group, QString(), category, 0, 3, false, false, none);
    // The result of the save would be TRUE even if the write had failed, so the file itself is
    // checked.
    return GroupExists(group);
}

// ---------------------------------------------------------------------------------------------
// The QuickGroups list.

QList<TQGroupRow> TQuickGroupStore::ReadGroupRows(bool buildAudit)
{
    QList<TQGroupRow> rows;
    if (buildAudit)
        slistQGroupAudit.clear();
    QDir folder(sUserKvdatDir);
    // Sorted by name so that the list and the audit come out the same on every file system. The
    // start reads the list: the files are picked by their ending here, not by a name filter,
    // which the folder listing would match through a regular expression.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(QLatin1String(".tbs")))
            continue;
        const QString name = file.fileName().chopped(4);
        // Only regular files are groups (a named pipe or device of that name is no group).
        if (!IsValidGroupName(name) || !file.isFile())
            continue;
        TQGroupRow row;
        row.name = name;
        const QStringList lines = ReadLines(file.filePath());
        const THeaderLine header = ReadHeaderLine(lines.value(0));
        row.category = header.category;
        row.modified = file.lastModified();
        row.modifiedText = FormatSaveTime(row.modified);
        // The header is not a page: 4 lines give 3 pages, and an empty file gives 0 rather than
        // -1.
        row.pages = qMax(0, int(lines.size()) - 1);
        row.iconName = header.icon;
        // The audit stores the line count with the header, the same measure that ChangeGroupLocked
        // reports, so a group shown with 3 pages is entered with 4.
        if (buildAudit && !IsSessionGroupName(name))
            slistQGroupAudit << AuditEntry(int(lines.size()), name);
        const int index = ImageIndexForIcon(row.iconName, true);
        // A missing icon file gives the group picture, image 1; the 0 for an unsafe name or
        // unusable image is kept. Reading the list can thus also add images to the icon lists.
        row.imageIndex = index < 0 ? 1 : index;
        rows << row;
    }
    return rows;
}

QStringList TQuickGroupStore::EnsureCategoriesFile()
{
    const QString path = QDir(sUserKvdatDir).filePath(QStringLiteral("tabsetcats.txt"));
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, &exists, &ok);
    QStringList categories = SplitLines(bytes);
    if (exists) {
        // A file that exists but cannot be read is never replaced by the defaults.
        categories.removeAll(QString());
        // An existing file that holds only blank lines gives an empty list; the defaults are for a
        // missing file only.
        return categories;
    }
    categories = QStringList { QStringLiteral("General"), QStringLiteral("Personal"), QStringLiteral("Business"),
                               QStringLiteral("Entertainment"), QStringLiteral("Shopping") };
    // The defaults are returned even if they could not be saved.
    WriteLines(path, categories);
    return categories;
}

bool TQuickGroupStore::InsertDroppedPageLine(const QString &group, int beforeRow, const QString &line)
{
    if (ReportIfMissing(group))
        return false;
    int count = 0;
    const bool written = ChangeGroupLocked(
        group, true,
        [&](QStringList &lines) {
            if (lines.isEmpty())
                return false; // no header to insert behind
            const qsizetype at = beforeRow < 0 ? lines.size() : std::clamp<qsizetype>(qsizetype(beforeRow) + 1, 1, lines.size());
            lines.insert(at, line);
            // If the first page line would be blank, the change is refused and the file stays as
            // it was.
            return lines.size() > 1 && !lines.at(1).trimmed().isEmpty();
        },
        &count);
    if (written)
        UpdateQGBAuditLog(group, count, false);
    return written;
}

bool TQuickGroupStore::MoveDroppedPageRow(const QString &group, int fromRow, int targetRow)
{
    if (ReportIfMissing(group))
        return false;
    int count = 0;
    const bool written = ChangeGroupLocked(
        group, true,
        [&](QStringList &lines) {
            if (lines.size() < 2)
                return false;
            // The header is taken off so that the 0-based page rows match the list indexes; it is
            // put back unchanged below.
            const QStringList pages = lines.mid(1);
            const QStringList moved = QGPageRules::MovedRows(pages, fromRow, targetRow);
            // A drop that changes nothing returns FALSE and leaves the file, its backup and the
            // audit untouched.
            if (moved == pages)
                return false;
            lines = QStringList { lines.first() } + moved;
            return true;
        },
        &count);
    if (written)
        UpdateQGBAuditLog(group, count, false);
    return written;
}

bool TQuickGroupStore::DuplicateGroup(const QString &source, const QString &target)
{
    const QString from = TbsPath(source);
    const QString to = TbsPath(target);
    if (from.isEmpty() || to.isEmpty() || source.trimmed() == target.trimmed())
        return false;
    bool exists = false;
    QStringList lines;
    {
        // This lock is released before the target's is taken. Holding both could leave two
        // processes that copy A to B and B to A waiting for each other.
        FileLock lock(from);
        lines = ReadLines(from, &exists);
    }
    // An empty source is refused too, so it can't wipe out an existing target.
    if (!exists || lines.isEmpty())
        return false;
    {
        FileLock lock(to);
        if (!WriteLines(to, lines))
            return false;
        WriteLines(QgbPath(target), lines);
    }
    // The order matters: the first call removes an entry left from a replaced group, the second
    // appends one with the line count of the backup written above. Swapped, the removal could hit
    // the new entry.
    UpdateQGBAuditLog(target, -1, false);
    UpdateQGBAuditLog(target, 99999, true);
    return true;
}

bool TQuickGroupStore::AppendCategory(const QString &category)
{
    const QString path = QDir(sUserKvdatDir).filePath(QStringLiteral("tabsetcats.txt"));
    FileLock lock(path);
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, &exists, &ok);
    if (exists && !ok)
        return false; // an unreadable file is never overwritten
    // EnsureCategoriesFile creates no FileLock of its own, so it can be called while this one is
    // held. For a missing file it supplies the five defaults, and the new category becomes the
    // sixth line.
    QStringList categories = exists ? SplitLines(bytes) : EnsureCategoriesFile();
    categories.removeAll(QString());
    // One line per category: line breaks of the answer become blanks.
    categories << QString(category).replace(u'\r', u' ').replace(u'\n', u' ');
    return WriteLines(path, categories);
}
