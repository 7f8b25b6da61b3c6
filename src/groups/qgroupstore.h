#pragma once

#include "groups/qgroupfile.h"
#include "groups/qgrouphost.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One row of the QuickGroups list.
struct TQGroupRow
{
    QString name;
    QString category;
    QDateTime modified; // the file's modification time
    QString modifiedText; // "mm/dd/yyyy hh:nn am/pm"
    int pages = 0;
    QString iconName;
    int imageIndex = 1;
};

// One row of a group's page list.
struct TQGPageRow
{
    QString caption; // two blanks + trimmed title + one blank, "&&" shown as "&"
    QString trustName; // empty when the trust field is not a number
    QString rediZevu; // "ON" or "off"
    QString url;
    QString iconName;
    int imageIndex = 0;
    bool damaged = false; // the line could not be read whole
};

// Where a page filed by AddThePassedTabpanelOrLinkToQuickGroupNamed comes from.
enum class TQGAddSource {
    Tab, // the tab's own page
    HoldingTankLink, // the link under the pointer, filed into the holding tank
    QuickGroupLink, // the link under the pointer, filed into another group
    FavouriteButton, // a favourite button standing in for the tab
};

// The fields of the page that AddThePassedTabpanelOrLinkToQuickGroupNamed files for a tab or
// link: trust and RediZevu from the tab; URL, title and icon by the source. `iconFromQGList` is
// the QuickGroup image list's name at the tab's icon index (used for favourite buttons).
QGroupFile::TPageFields ComposeAddedPage(TQGAddSource source, const QString &group, const TTabFacts &tab,
                                         const QString &linkUnderMouse, const QString &iconFromQGList);

// The QuickGroup files of one user: the writers, the list and page readers, the one-line edits,
// the audit of page counts and the undo store of deleted groups. Every .tbs and .qgb is written
// whole and atomically while holding the group's file lock (the lock of its .tbs), and changes
// of single lines re-read the file inside that lock, so the user's other browser processes
// never see half a file nor lose each other's changes.
class TQuickGroupStore
{
public:
    TQuickGroupStore(const QString &userKvdatDir, const QString &userUsedDir, const QString &userIconDir,
                     const QString &userSiteIcoDir, IQGroupHost &host);

    const QString sUserKvdatDir;
    const QString sUserUsedDir;
    const QString sUserIconDir;
    const QString sUserSiteIcoDir;

    // The group's files; empty for a name that is not a valid group name.
    QString TbsPath(const QString &name) const;
    QString QgbPath(const QString &name) const;
    QString TbkPath(const QString &name) const;
    bool GroupExists(const QString &name) const;

    // --- Icons. The names of the images of ilistUserIconMaster4QGsEtc, in the same order;
    // 0 "def_ico", 1 "multi_def".
    QStringList slistQGIconNames;
    QList<QIcon> ilistUserIconMaster4QGsEtc;
    // Copies a site icon into the used-icon folder when it is only in the site-icon folder.
    void MakeSureThisIconIsSavedTo_sUserUsedDir(const QString &icon);
    // Makes sure the icon is an image of the QuickGroup image list (see the .cpp).
    void SaveIListIconAsUserIconAndAddtoUserQGListUnlessAlreadyOnQGList(const QString &icon, bool siteFolder);

    // --- Writers.
    // Writes tabs of a layer into a group. Modes: 0 active tab, 1 all tabs, 2 checked tabs,
    // 3 header only when the group does not exist, -1 session autosave of the layer(s).
    // TRUE when a handled .tbs did not exist or a blank layer's session file was deleted.
    bool SaveCurrentQGroupAs_TrueIfDidntExist(const QString &name, const QString &ignoredText, const QString &category,
                                              int ignoredNumber, int mode, bool allLayers, bool deleteFirst,
                                              IQGroupLayerModel &layers);
    // Inserts one page as the group's first page; saves .tbs, .qgb and the audit count. FALSE
    // when the group's file is missing or could not be written.
    bool AddPageLineAsFirstPage(const QString &group, const QGroupFile::TPageFields &fields);
    bool AddThePassedTabpanelOrLinkToQuickGroupNamed(const TTabFacts &tab, TQGAddSource source, const QString &group,
                                                     const QString &linkUnderMouse = QString());
    bool AddThePassedQGItemToQuickGroupNamed(const QString &title, int trustLevel, const QString &group, int iconIndex,
                                             const QString &url, bool rediZevu);
    // Adds the tabs (all or the checked ones) of the active layer or of all layers as first
    // pages; returns the number written. Shows "No checked tabs were found." when no tab
    // qualified; 0 when a position maps to no tab.
    int SaveAllorCheckedIfTrueTPsToExistingQG(bool checkedOnly, const QString &group, bool allLayers,
                                              IQGroupLayerModel &layers);
    // A dropped page: `line` goes in before page row `beforeRow` (-1: after the last page).
    // FALSE when the group's file is missing or could not be written.
    bool InsertDroppedPageLine(const QString &group, int beforeRow, const QString &line);
    // A page row dragged before another row of its group (see QGPageRules::MovedRows).
    bool MoveDroppedPageRow(const QString &group, int fromRow, int targetRow);
    // Copies the group's file to `target` (replacing a group of that name) with its backup and
    // audit entry; FALSE when the source could not be read or the copy not written.
    bool DuplicateGroup(const QString &source, const QString &target);
    // Creates the group with its header only unless its .tbs exists; TRUE when it created it.
    bool CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(const QString &group, const QString &category);

    // --- The QuickGroups list.
    // One row per "*.tbs" in the data folder, by name; with `buildAudit` the audit list is
    // rebuilt from the files as well.
    QList<TQGroupRow> ReadGroupRows(bool buildAudit);
    // The tabset categories of "tabsetcats.txt", written with the five defaults when missing.
    QStringList EnsureCategoriesFile();
    // Appends a category as the last line of "tabsetcats.txt" (a category already there is
    // appended again); FALSE when the file could not be written.
    bool AppendCategory(const QString &category);

    // --- One-line edits. Each that needs the group's file shows "QuickGroup '<name>' not
    // found." and returns FALSE when it is missing. Rows are 0-based page rows (line = row + 1).
    QList<TQGPageRow> ReadPageRows(const QString &group);
    // One action on page row `row` of `group`: 1 sets the page's icon to `icon`; 4 deletes the
    // page, asking "Empty QuickGroup" before deleting the last one (only Yes deletes the whole
    // group; `groupDeleted` tells the caller to reload the list). Actions 2 (edit) and 3 (insert
    // after the row) belong to the window's page editor, which saves through
    // SaveEditedQGroupDetailRec and SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore; here
    // they change nothing.
    enum TDetailAction { SetIcon = 1, EditPage = 2, InsertPage = 3, DeletePage = 4 };
    bool ModifyAndSaveQGroupDetailRec(int row, int action, const QString &icon, const QString &group,
                                      bool *groupDeleted = nullptr);
    bool SaveEditedQGroupDetailRec(const QString &group, int line, const QString &trustCode,
                                   const QString &rediZevuCode, const QString &url, const QString &title);
    bool SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore(const QString &group, int afterLine, const QString &title,
                                                            const QString &url, const QString &rediZevuCode,
                                                            const QString &trustCode, const QString &icon);
    bool ReplaceQGroupIcon(const QString &group, const QString &icon);
    // Rewrites the header and saves the group under `newName`; asks "QuickGroup Copied" when
    // that is another file. TRUE when the group was saved.
    bool SaveEditedQGHeader(const QString &oldName, const QString &newName, const QString &category,
                            const QString &icon);

    // --- The audit.
    QStringList slistQGroupAudit; // "%05d" line count + group name
    // count -1 removes, 99999 with `add` appends the backup's line count, other counts append
    // (`add`) or replace the first entry's count.
    void UpdateQGBAuditLog(const QString &name, int count, bool add);
    // Whether a group whose list row shows `shownPages`, whose audit entry expects
    // `expectedPages` and whose backup holds `backupPages` (-1: no backup) is restored.
    static bool AuditVerdict(int shownPages, int expectedPages, int backupPages);
    // Checks every audit entry against the list (`shownPagesOf`: the "# Pages" of the first row
    // of that caption, -1 when none) and restores emptied groups from their backups. TRUE when
    // one was restored: the caller reloads the list and tells the other windows.
    bool AuditQuickGroups(const std::function<int(const QString &)> &shownPagesOf);

    // --- The undo store of deleted groups.
    // The group's .tbs becomes its .tbk (replacing an older one), its .qgb goes, audit -1.
    bool MoveGroupToTbk(const QString &name);
    // Gives a deleted group back. FALSE, with the .tbk kept, when a group of that name exists
    // again or the .tbk is missing.
    bool RestoreTbk(const QString &name);

private:
    bool SetPageIconLine(int row, const QString &icon, const QString &group);
    bool DeletePageLine(int row, const QString &group, bool *groupDeleted);
    QString GroupPath(const QString &name, const QString &extension) const;
    QStringList ReadLines(const QString &path, bool *exists = nullptr) const;
    bool WriteLines(const QString &path, const QStringList &lines) const;
    // Reads the group's .tbs under its lock, runs `change` and writes the lines back when it
    // returns TRUE; with `backup` the .qgb is written too. Returns whether the .tbs was written;
    // `lineCount` receives the lines written.
    bool ChangeGroupLocked(const QString &group, bool backup, const std::function<bool(QStringList &)> &change,
                           int *lineCount = nullptr);
    bool ReportIfMissing(const QString &group) const;
    int ImageIndexForIcon(const QString &icon, bool searchUsedDir);
    int BackupPageCount(const QString &name) const;

    IQGroupHost &m_host;
};
