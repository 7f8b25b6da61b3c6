// The QuickGroups list of the main window and the audit that puts back emptied groups.
#include "groupsmodule.h"

#include "foundation/guardedstep.h"
#include "foundation/runstate.h"
#include "groups/groupswindowservices.h"
#include "groups/qgroupstore.h"
#include "foundation/mastertimerport.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

// The order matches the header labels set in PrepareColumns; kColumnCount has to stay last, since
// its value (4) serves as the number of columns.
enum Column { kColName, kColCategory, kColUpdated, kColPages, kColumnCount };

void PrepareColumns(QTreeWidget *list)
{
    // A list that already has its four columns was prepared by an earlier load, so refills leave
    // the header as it stands.
    if (list->columnCount() == kColumnCount)
        return;
    list->setColumnCount(kColumnCount);
    list->setHeaderLabels({ QStringLiteral("            QuickGroup Name"), QStringLiteral("Category"),
                            QStringLiteral("Last Updated "), QStringLiteral("# Pages") });
    list->setRootIsDecorated(false);
}

} // namespace

void TGroupsModule::LoadExistingQGroupsIntoListView(bool buildAudit)
{
    QTreeWidget *list = Controls.ListViewQuickGroups;
    if (!list)
        return;
    PrepareColumns(list);
    // Sorting stays off while rows are added; otherwise the tree could move a row as soon as its
    // text is set. It is turned on again once the list is full.
    list->setSortingEnabled(false);
    list->clear();
    // Clearing the list drops its check boxes and the new rows start unchecked, so the counts have
    // to return to zero with it.
    ResetCheckedQGroupsTracking();
    ResetCheckedQGItemsTracking();
    TQuickGroupStore &store = Store();
    const QList<TQGroupRow> rows = store.ReadGroupRows(buildAudit);
    for (const TQGroupRow &row : rows) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(kColName, row.name);
        item->setText(kColCategory, row.category);
        item->setText(kColUpdated, row.modifiedText);
        item->setText(kColPages, QString::number(row.pages));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kColName, Qt::Unchecked);
        // An index outside the icon list, such as -1, leaves the row without an icon.
        if (row.imageIndex >= 0 && row.imageIndex < store.ilistUserIconMaster4QGsEtc.size())
            item->setIcon(kColName, store.ilistUserIconMaster4QGsEtc.at(row.imageIndex));
    }
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        list->viewport()->update();
    }
    list->setSortingEnabled(true);
    list->sortByColumn(kColName, Qt::AscendingOrder);
}

// Does nothing unless a load is pending. The pending flag is cleared only after the list has been
// filled, so a load ended by a std::exception stays pending and the next call tries again.
void TGroupsModule::CheckAndLoadQuickGroups1stTimeIfNeededProc()
{
    if (!bQuickGroupsLoadPending)
        return;
    bLoadingQuickGroups = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    try {
        Store().slistQGroupAudit.clear();
        // The tabset categories file is made with its defaults on the first load.
        Store().EnsureCategoriesFile();
        LoadExistingQGroupsIntoListView(true);
        bQuickGroupsLoadPending = false;
    } catch (const std::exception &) { }
    // This runs after a caught exception as well. Override cursors stack, so the one set above
    // needs exactly one restore, and a flag left set would keep the audit from running.
    bLoadingQuickGroups = false;
    QApplication::restoreOverrideCursor();
}

void TGroupsModule::ScrollIntoViewAndSelectSpecifiedQGroup(const QString &name)
{
    QTreeWidget *list = Controls.ListViewQuickGroups;
    if (!list || name.isEmpty())
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        // The match is exact, including case and spaces, unlike the lookup in ShownPagesOfGroup.
        if (row->text(kColName) != name)
            continue;
        // Selecting the selected row again must reach the selection handler.
        if (list->currentItem() == row)
            list->setCurrentItem(i > 0 ? list->topLevelItem(i - 1) : nullptr);
        list->setFocus();
        list->setCurrentItem(row);
        list->scrollToItem(row);
        return;
    }
}

int TGroupsModule::ShownPagesOfGroup(const QString &name) const
{
    const QTreeWidget *list = Controls.ListViewQuickGroups;
    if (!list)
        return -1;
    const QString wanted = name.trimmed();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        // Spaces at the ends and letter case are ignored, so " work " finds "Work". A listed group
        // without pages gives 0, which callers can tell from the -1 of a group not in the list.
        if (row->text(kColName).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return row->text(kColPages).trimmed().toInt();
    }
    return -1;
}

void TGroupsModule::AuditQuickGroupsAndRestoreZeroedGroupsIfAny()
{
    if (bLoadingQuickGroups)
        return;
    // The countdown is set idle before the start-up check, so a call during start-up also stops it
    // and notes the time, though it audits nothing.
    if (MasterTimer) {
        MasterTimer->Arm(&TCountdowns::iQuickGroupAuditTicksLeft, kCountdownIdle);
        MasterTimer->state.dwQuickGroupAuditTick = MasterTimer->monotonicMs();
    }
    if (Run.bStartingUp)
        return;
    // The store asks back through this callback for the page count the list shows, so the audit
    // relies on the rows of the last load.
    const bool restored = Store().AuditQuickGroups([this](const QString &group) { return ShownPagesOfGroup(group); });
    if (!restored)
        return;
    GuardedStep([&] {
        // Without this flag the load below would return at once and the list would keep its old
        // rows. The broadcast comes last, when the list has been read again.
        bQuickGroupsLoadPending = true;
        CheckAndLoadQuickGroups1stTimeIfNeededProc();
        m_services->BroadcastQuickGroupsChanged();
    });
}
