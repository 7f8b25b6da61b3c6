// Deleting a group or a page from the QuickGroups page; each deletion leaves an entry in the
// undo ring that puts it back.
#include "groupsmodule.h"

#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "groups/groupswindowservices.h"
#include "groups/qgpagerules.h"
#include "groups/qgroupfile.h"
#include "groups/qgrouplaunch.h"
#include "groups/qgroupstore.h"
#include "groups/undoring.h"

#include <QTreeWidget>

#include <utility>

namespace {
constexpr int kRoleLine = Qt::UserRole; // the page row's line in its group file (groupspage.cpp)
constexpr int kGroupDeleted = 4;
constexpr int kPageDeleted = 5;
} // namespace

void TGroupsModule::btnDeletedHighlightedQGClick(QObject *)
{
    QTreeWidget *list = Controls.ListViewQuickGroups;
    if (Run.bStartingUp || !list)
        return;
    QTreeWidgetItem *row = list->currentItem();
    if (!row) {
        m_services->ShowInfoMessage(
            QStringLiteral("\r\rNo QuickGroup row was selected. (Click on a QuickGroup row to select it)"));
        return;
    }
    const QString name = row->text(0).trimmed();
    // A group row dropped on the undo button is deleted without the question.
    if (!std::exchange(bSkipQGDeleteConfirmOnce, false) &&
        MessageDlgCorval(QStringLiteral("Confirm"),
                         QStringLiteral("\r\rDelete QuickGroup '") + name + QStringLiteral("'?"), 102, 1, 0,
                         TfrmMessageDlg::Variant::MainWindow) != 6)
        return;
    const int index = list->indexOfTopLevelItem(row);
    const bool wasLast = index == list->topLevelItemCount() - 1;
    // The group's file becomes its restorable copy first; only a group really deleted gets its
    // undo entry, so that the undo list never offers a group that is still there.
    if (Store().MoveGroupToTbk(name))
        UndoRing().WriteToMasterUndoList(kGroupDeleted, name);
    else
        m_services->ShowWarningMessage(QStringLiteral("\r\rQuickGroup '") + name +
                                       QStringLiteral("' could not be deleted."));
    LoadExistingQGroupsIntoListView(false);
    const int left = list->topLevelItemCount();
    if (left > 0) {
        QTreeWidgetItem *next = list->topLevelItem(QGPageRules::RowAfterGroupDelete(index, wasLast, left));
        list->setFocus();
        list->setCurrentItem(next);
        list->scrollToItem(next);
    } else if (Controls.ListViewItems) {
        Controls.ListViewItems->clear();
        sSelectedQGName.clear();
    }
    RefreshQuickGroupButtonStates();
}

void TGroupsModule::btnDeleteQGItemClick(QObject *)
{
    QTreeWidget *pages = Controls.ListViewItems;
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    if (Run.bStartingUp || !pages || !groups)
        return;
    QTreeWidgetItem *row = pages->currentItem();
    QTreeWidgetItem *groupRow = groups->currentItem();
    if (!row || !groupRow) {
        m_services->ShowInfoMessage(QStringLiteral("\r\rNo detail item is selected.\r\r(please select an item first)"));
        return;
    }
    const QString group = groupRow->text(0).trimmed();
    const int index = pages->indexOfTopLevelItem(row);
    const QString line = row->data(0, kRoleLine).toString();
    const TLaunchPage page = QGroupLaunch::PageOfLine(line, group);
    const QGroupFile::TPageLine fields = QGroupFile::ReadPageLine(line);

    // The restore record: the undo entry names the page by its address.
    UndoRing().WriteToMasterUndoList(kPageDeleted, page.url);
    TMemIniFile detail(UndoRing().FilePath(QLatin1String(Undo::kDetailFile)));
    const QString section = Undo::DetailSectionName(page.url);
    detail.WriteString(section, QStringLiteral("IconFile"),
                       fields.hasIconField ? fields.icon : QGroupFile::kDefaultPageIcon);
    detail.WriteString(section, QStringLiteral("Title"), page.title);
    detail.WriteInteger(section, QStringLiteral("Trust"), page.trustLevel);
    detail.WriteBool(section, QStringLiteral("RT"), page.rediZevu);
    detail.WriteString(section, QStringLiteral("TabsetName"), group);
    detail.UpdateFile();

    bool groupDeleted = false;
    Store().ModifyAndSaveQGroupDetailRec(index, TQuickGroupStore::DeletePage, QString(), group, &groupDeleted);
    if (groupDeleted) {
        LoadExistingQGroupsIntoListView(false);
        RefreshQuickGroupButtonStates();
        return;
    }
    // The page list shows the group as it is now.
    ListViewQuickGroupsSelectItem(groupRow);
    const int left = pages->topLevelItemCount();
    if (left > 0) {
        QTreeWidgetItem *next = pages->topLevelItem(QGPageRules::RowAfterPageDelete(index, left));
        pages->setFocus();
        pages->setCurrentItem(next);
        pages->scrollToItem(next);
    }
    EnableDisableQGItemButtonsAsNeeded();
}
