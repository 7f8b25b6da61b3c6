// Dragging on the QuickGroups page: tabs dropped on the page list or a group row, page rows moved
// within their group or copied to another, page rows opened in or beside a tab, and page or group
// rows dropped on the undo button.
#include "groupsmodule.h"

#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/tabpanel.h"
#include "groups/groupswindowservices.h"
#include "groups/qgroupfile.h"
#include "groups/qgrouplaunch.h"
#include "groups/qgroupstore.h"
#include "slots/tabslotsport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

constexpr int kRoleLine = Qt::UserRole; // the page row's line in its group file (groupspage.cpp)

// The widget is what shows at that screen point (not only under another widget there).
bool ContainsGlobal(const QWidget *w, const QPoint &globalPos)
{
    if (!w || !w->isVisible() || !w->rect().contains(w->mapFromGlobal(globalPos)))
        return false;
    const QWidget *top = QApplication::widgetAt(globalPos);
    return !top || top == w || w->isAncestorOf(top);
}

// The row of a list under a screen point, null when none.
QTreeWidgetItem *RowAt(QTreeWidget *list, const QPoint &globalPos)
{
    if (!ContainsGlobal(list->viewport(), globalPos))
        return nullptr;
    return list->itemAt(list->viewport()->mapFromGlobal(globalPos));
}

// A page row as it opens in a tab: its address, trust level and Redizevu state.
TTabSlotsPort::TDroppedPageRow PageRowOf(const QTreeWidgetItem *row)
{
    const TLaunchPage page = QGroupLaunch::PageOfLine(row->data(0, kRoleLine).toString(), QString());
    TTabSlotsPort::TDroppedPageRow dropped;
    dropped.address = page.url;
    dropped.trustLevel = page.trustLevel;
    dropped.rediZevu = page.rediZevu;
    dropped.besideTab = true;
    return dropped;
}

} // namespace

// Follows a press on a row of either list: let go far enough from where it started, the row is
// dropped where the pointer is.
class TGroupsModule::TQGRowDrag : public QObject
{
public:
    TQGRowDrag(TGroupsModule &groups, QTreeWidget *list)
        : QObject(list)
        , m_groups(groups)
        , m_list(list)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            m_row = me->button() == Qt::LeftButton ? m_list->itemAt(me->position().toPoint()) : nullptr;
            m_start = me->globalPosition().toPoint();
            m_started = false;
        } else if (event->type() == QEvent::MouseMove && m_row && !m_started) {
            auto *me = static_cast<QMouseEvent *>(event);
            if ((me->buttons() & Qt::LeftButton) &&
                (me->globalPosition().toPoint() - m_start).manhattanLength() >= QApplication::startDragDistance())
                GuardedStep([&] { DragStarted(); });
        } else if (event->type() == QEvent::MouseButtonRelease && m_row) {
            auto *me = static_cast<QMouseEvent *>(event);
            QTreeWidgetItem *row = std::exchange(m_row, nullptr);
            if (std::exchange(m_started, false) && m_groups.MasterTimer)
                m_groups.MasterTimer->state.bDragStarted = false;
            const QPoint at = me->globalPosition().toPoint();
            if (me->button() != Qt::LeftButton || (at - m_start).manhattanLength() < QApplication::startDragDistance())
                return false;
            GuardedStep([&] { Drop(row, at); });
        }
        return false;
    }

private:
    // A row leaves its place: the drag countdown runs and the undo button, which takes rows,
    // shows.
    void DragStarted()
    {
        m_started = true;
        TControlHost &host = ControlHost();
        host.TabStrip.iDragTicksLeft = 700;
        if (m_groups.MasterTimer)
            m_groups.MasterTimer->state.bDragStarted = true;
        if (QWidget *undo = m_groups.Controls.btnUndoBanger; undo && undo->isHidden())
            undo->show();
    }

    void Drop(QTreeWidgetItem *row, const QPoint &at)
    {
        const TGroupsControls &c = m_groups.Controls;
        const bool fromPages = m_list == c.ListViewItems;
        // The row dragged is the selected one.
        if (m_list->indexOfTopLevelItem(row) < 0)
            return;
        if (m_list->currentItem() != row)
            m_list->setCurrentItem(row);
        if (ContainsGlobal(c.btnUndoBanger, at)) {
            m_groups.DropRowOnUndoButton(!fromPages);
            return;
        }
        // The tabs' layer buttons and "+" open the row.
        if (m_groups.TabSlots && m_groups.TabSlots->DropQuickGroupRowAt(!fromPages, at))
            return;
        if (!fromPages)
            return; // a group row goes nowhere else
        const int fromRow = c.ListViewItems->indexOfTopLevelItem(row);
        if (ContainsGlobal(c.ListViewItems->viewport(), at) || ContainsGlobal(c.ListViewQuickGroups->viewport(), at)) {
            if (QTreeWidgetItem *target = RowAt(c.ListViewItems, at))
                m_groups.DropPageRowOnPageList(fromRow, c.ListViewItems->indexOfTopLevelItem(target));
            else if (QTreeWidgetItem *group = RowAt(c.ListViewQuickGroups, at))
                m_groups.DropPageRowOnGroup(fromRow, group);
            return;
        }
        // A tab's page glyph or browser loads the page there; the rest of a tab opens it in a new
        // tab beside that one.
        if (m_groups.TabSlots)
            m_groups.TabSlots->DropPageRowAt(PageRowOf(row), at);
    }

    TGroupsModule &m_groups;
    QTreeWidget *m_list;
    QTreeWidgetItem *m_row = nullptr;
    QPoint m_start;
    bool m_started = false;
};

void TGroupsModule::ConnectQGListDrags()
{
    for (QTreeWidget *list : { Controls.ListViewQuickGroups, Controls.ListViewItems })
        if (list)
            list->viewport()->installEventFilter(new TQGRowDrag(*this, list));
}

bool TGroupsModule::DropTabOnQuickGroupLists(TTabPanel *tab, const QPoint &globalPos)
{
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    QTreeWidget *pages = Controls.ListViewItems;
    if (!tab || !groups || !pages || Run.bStartingUp)
        return false;
    const bool onPages = ContainsGlobal(pages->viewport(), globalPos);
    QTreeWidgetItem *groupRow = RowAt(groups, globalPos);
    if (!onPages && !ContainsGlobal(groups->viewport(), globalPos))
        return false;
    // The tab's page as a page line: its place, marks, trust and Redizevu, address and title.
    const TTabFacts facts = m_services->FactsOf(*tab);
    QGroupFile::TPageFields fields;
    fields.dragPosition = QStringLiteral("%1").arg(std::clamp(tab->Tab().iTabIndex, 0, 999), 3, 10, QLatin1Char('0'));
    fields.activate = tab->Tab().bIsActiveTab ? QStringLiteral("TT") : QStringLiteral("FF");
    fields.trust = QStringLiteral("%1").arg(std::clamp(facts.trustLevel, 0, 99), 2, 10, QLatin1Char('0'));
    fields.rediZevu = facts.rediZevu;
    fields.checked = facts.checked ? QStringLiteral("TT") : QStringLiteral("FF");
    fields.url = tab->Tab().sURL;
    fields.title = facts.caption.trimmed().isEmpty() ? QGroupFile::kBlankTitle : facts.caption;
    fields.icon = facts.iconName;
    TQuickGroupStore &store = Store();
    auto addIcon = [&] {
        store.MakeSureThisIconIsSavedTo_sUserUsedDir(fields.icon);
        store.SaveIListIconAsUserIconAndAddtoUserQGListUnlessAlreadyOnQGList(fields.icon, false);
    };
    if (onPages) {
        const QTreeWidgetItem *selected = groups->currentItem();
        if (!selected) {
            m_services->ShowInfoMessage(
                QStringLiteral("\r\rPlease select a QuickGroup from the table at the left, then try again."));
            return true;
        }
        const QString group = selected->text(0).trimmed();
        QTreeWidgetItem *under = RowAt(pages, globalPos);
        // Before the row under the pointer, or the first page.
        const int before = under ? pages->indexOfTopLevelItem(under) : 0;
        addIcon();
        store.InsertDroppedPageLine(group, before, QGroupFile::BuildPageLine(fields));
        ScrollIntoViewAndSelectSpecifiedQGroup(group);
        return true;
    }
    if (!groupRow)
        return true; // no group under the pointer: nothing is written
    const QString target = groupRow->text(0).trimmed();
    addIcon();
    store.InsertDroppedPageLine(target, -1, QGroupFile::BuildPageLine(fields));
    ScrollIntoViewAndSelectSpecifiedQGroup(target);
    return true;
}

void TGroupsModule::DropPageRowOnPageList(int fromRow, int targetRow)
{
    const QTreeWidgetItem *groupRow =
        Controls.ListViewQuickGroups ? Controls.ListViewQuickGroups->currentItem() : nullptr;
    if (!groupRow) {
        m_services->ShowInfoMessage(
            QStringLiteral("\r\rPlease select a QuickGroup from the table at the left, then try again."));
        return;
    }
    if (fromRow == targetRow)
        return;
    const QString group = groupRow->text(0).trimmed();
    if (Store().MoveDroppedPageRow(group, fromRow, targetRow)) {
        ScrollIntoViewAndSelectSpecifiedQGroup(group);
        if (QTreeWidget *pages = Controls.ListViewItems; pages && targetRow < pages->topLevelItemCount())
            pages->setCurrentItem(pages->topLevelItem(targetRow));
    }
}

void TGroupsModule::DropPageRowOnGroup(int fromRow, QTreeWidgetItem *groupRow)
{
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    QTreeWidget *pages = Controls.ListViewItems;
    if (Run.bStartingUp || !groups || !pages || !groupRow || !groups->currentItem())
        return;
    const QString source = groups->currentItem()->text(0).trimmed();
    const QString target = groupRow->text(0).trimmed();
    const QTreeWidgetItem *row = pages->topLevelItem(fromRow);
    if (!row)
        return;
    const QString line = row->data(0, kRoleLine).toString();
    const TLaunchPage page = QGroupLaunch::PageOfLine(line, source);
    const QGroupFile::TPageLine read = QGroupFile::ReadPageLine(line);
    QGroupFile::TPageFields fields;
    fields.trust = read.trust().size() == 2 ? read.trust() : QStringLiteral("03");
    fields.rediZevu = page.rediZevu;
    fields.url = page.url;
    fields.title = read.title;
    fields.icon = read.icon;
    Store().MakeSureThisIconIsSavedTo_sUserUsedDir(fields.icon);
    Store().SaveIListIconAsUserIconAndAddtoUserQGListUnlessAlreadyOnQGList(fields.icon, false);
    if (!Store().InsertDroppedPageLine(target, -1, QGroupFile::BuildPageLine(fields)))
        return;
    if (target == source) {
        ScrollIntoViewAndSelectSpecifiedQGroup(target);
        return;
    }
    const bool removeOriginal =
        MessageDlgCorval(QStringLiteral("QuickGroup Web Page Item Copied"),
                         QStringLiteral("\r\rYou have copied a Web Page Item to the '") + target +
                             QStringLiteral("'.") + QStringLiteral("\r\r") +
                             QStringLiteral("Do you wish to delete the original item from the '") + source +
                             QStringLiteral("')?") + u'\r',
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) == kResultYes;
    if (removeOriginal) {
        // The source's pages are read afresh; the page goes with its undo entry.
        ScrollIntoViewAndSelectSpecifiedQGroup(source);
        if (fromRow < pages->topLevelItemCount() &&
            pages->topLevelItem(fromRow)->data(0, kRoleLine).toString() == line) {
            pages->setCurrentItem(pages->topLevelItem(fromRow));
            btnDeleteQGItemClick(nullptr);
        }
        return;
    }
    ScrollIntoViewAndSelectSpecifiedQGroup(target);
}

void TGroupsModule::LaunchDroppedQuickGroupRow(bool groupRow)
{
    if (groupRow)
        btnLoadHighlightedQGClick(false);
    else
        LaunchSelectedQuickGroupItem();
}

void TGroupsModule::DropRowOnUndoButton(bool groupRow)
{
    if (groupRow) {
        bSkipQGDeleteConfirmOnce = true;
        btnDeletedHighlightedQGClick(Controls.btnUndoBanger);
        bSkipQGDeleteConfirmOnce = false;
    } else {
        btnDeleteQGItemClick(Controls.btnUndoBanger);
    }
}
