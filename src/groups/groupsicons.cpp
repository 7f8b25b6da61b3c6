// The icons of QuickGroups and their pages: "Change Icon" under either list (and the lists'
// "Change icon..." entries) opens the icon chooser just above the selected row; the icon chosen
// there goes into the group's file.
#include "groupsmodule.h"

#include "foundation/controlhost.h"
#include "foundation/runstate.h"
#include "groups/groupswindowservices.h"
#include "groups/qgroupstore.h"

#include <QTreeWidget>

#include <algorithm>

namespace {

// The target tells QuickGroupIconChosen what the picked icon is for. It is stored in the host when
// the chooser opens, so opening and choosing must agree on these two values.
constexpr int kPageIconTarget = 2;
constexpr int kGroupIconTarget = 3;
constexpr int kChooserOpenTicks = 150;

QString SelectedGroupName(const QTreeWidget *groups)
{
    return groups && groups->currentItem() ? groups->currentItem()->text(0).trimmed() : QString();
}

// Both commands call this before checking the selection, so a chooser opened earlier for another
// row does not stay up beside the "please select" message.
void HideIconChooser()
{
    if (QWidget *panel = ControlHost().Widgets.pnlIconSelect; panel && panel->isVisible())
        panel->hide();
}

// Shows the chooser with its bottom 27 pixels below the top of `row`, `indent` pixels right of
// the list's left edge, for `target`.
void OpenIconChooserAbove(QTreeWidget *list, QTreeWidgetItem *row, int indent, int target)
{
    TControlHost &host = ControlHost();
    QWidget *panel = host.Widgets.pnlIconSelect;
    if (!panel || !list || !row)
        return;
    // The icons are loaded on the first opening and again only if the selector is found empty.
    if (host.IsGFXIconSelectEmpty())
        host.ClearAndReloadGFXIconSelector();
    if (QWidget *parent = panel->parentWidget()) {
        const QRect rowRect = list->visualItemRect(row);
        // visualItemRect is relative to the viewport, so the position is mapped from there to the
        // panel's parent, in whose coordinates move() works.
        const int rowTop = list->viewport()->mapTo(parent, rowRect.topLeft()).y();
        const int left = list->mapTo(parent, QPoint(0, 0)).x() + indent;
        // The inner max keeps the upper bound from dropping below 0 when the panel is wider than
        // its parent; std::clamp requires the lower bound not to exceed the upper.
        const int x = std::clamp(left, 0, std::max(0, parent->width() - panel->width()));
        // With the row at 300 and a panel 200 high, y is 300 + 27 - 200 = 127 if the parent has
        // room. A row at 50 would give -123, so the panel is held at 0 and covers the row.
        const int y = std::clamp(rowTop + 27 - panel->height(), 0, std::max(0, parent->height() - panel->height()));
        panel->move(x, y);
    }
    // Set before the panel is shown, so the target and the time left already belong to this
    // opening when the user can first click.
    host.FavButtons.iIconSelectTarget = target;
    host.FavButtons.iIconSelectTicksLeft = kChooserOpenTicks;
    panel->show();
    panel->raise();
    if (QWidget *chooser = host.Widgets.GFXIconSelect; chooser && chooser->isVisible())
        chooser->setFocus();
}

} // namespace

void TGroupsModule::btnQGDetailIconChangeClick(QObject *)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    // Comes before the selection test, so the old chooser closes even when only the message
    // follows.
    HideIconChooser();
    QTreeWidget *pages = Controls.ListViewItems;
    QTreeWidgetItem *row = pages ? pages->currentItem() : nullptr;
    if (!row || SelectedGroupName(Controls.ListViewQuickGroups).isEmpty()) {
        m_services->ShowInfoMessage(QStringLiteral("\r\rNo detail item is selected.\r\r(please select an item first)"));
        return;
    }
    OpenIconChooserAbove(pages, row, 3, kPageIconTarget);
}

void TGroupsModule::btnChangeQGIconClick(QObject *)
{
    if (Run.bStartingUp)
        return;
    // Stands ahead of the dialog check here, so the chooser is closed even if an open group dialog
    // then ends the command.
    HideIconChooser();
    if (GroupDialogVisible())
        return;
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    QTreeWidgetItem *row = groups ? groups->currentItem() : nullptr;
    if (!row) {
        m_services->ShowInfoMessage(
            QStringLiteral("\r\rPlease select a QuickGroup from the table at the left, then try again."));
        return;
    }
    OpenIconChooserAbove(groups, row, 19, kGroupIconTarget);
}

// Applies the chosen icon to whatever is selected now, not to the row the chooser was opened for.
// A blank file name, no selected group or an unknown target changes nothing.
void TGroupsModule::QuickGroupIconChosen(int target, const QString &iconFile)
{
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    QTreeWidget *pages = Controls.ListViewItems;
    const QString group = SelectedGroupName(groups);
    if (group.isEmpty() || iconFile.trimmed().isEmpty())
        return;
    if (target == kPageIconTarget) {
        QTreeWidgetItem *row = pages ? pages->currentItem() : nullptr;
        if (!row)
            return;
        // The row's position serves twice: it tells the store which page record to change, and it
        // finds the page again after the reload has replaced the rows.
        const int index = pages->indexOfTopLevelItem(row);
        if (!Store().ModifyAndSaveQGroupDetailRec(index, TQuickGroupStore::SetIcon, iconFile, group))
            return;
        // The list and the group's pages are read afresh; the same page stays selected.
        LoadExistingQGroupsIntoListView(false);
        ScrollIntoViewAndSelectSpecifiedQGroup(group);
        // Guards against a list that came back shorter; the selection is then left as the reload
        // made it.
        if (index < pages->topLevelItemCount())
            pages->setCurrentItem(pages->topLevelItem(index));
    } else if (target == kGroupIconTarget) {
        if (!Store().ReplaceQGroupIcon(group, iconFile))
            return;
        LoadExistingQGroupsIntoListView(false);
        ScrollIntoViewAndSelectSpecifiedQGroup(group);
    }
}
