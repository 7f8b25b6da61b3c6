// The QuickGroups page of the tools area: the list of groups beside the pages of the selected
// group, their check boxes and floating launch buttons, and the launch commands.
#include "groupsmodule.h"

#include "foundation/flowlayout.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/layoutport.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "groups/groupswindowservices.h"
#include "groups/qgpagerules.h"
#include "groups/qgroupfile.h"
#include "groups/qgrouplaunch.h"
#include "groups/qgroupstore.h"
#include "mainwindow/windowhost.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Column positions in the group list. The name column also carries the check box, so the check
// handling looks at column 0 only.
enum GroupColumn { kColName, kColCategory, kColUpdated, kColPages };
// The last enumerator is the number of page columns, 4. PreparePageColumns compares it with the
// list's column count to tell whether the list has been set up.
enum PageColumn { kColTitle, kColTrust, kColRediZevu, kColUrl, kPageColumnCount };

constexpr int kRoleLine = Qt::UserRole; // the page row's line in its group file
constexpr int kButtonSpacing = 4;

// Makes a button owned by its parent. It starts disabled, because most of these commands need a
// selected row; the enabling methods switch it on once there is one.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setEnabled(false);
    return b;
}

// Makes a small launch button that no layout manages, so that it can be moved beside the row just
// checked. It stays hidden until a row is checked.
QToolButton *MakeFloatingButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setText(QStringLiteral("\u25B6"));
    b->setGeometry(0, 0, 19, 19);
    b->hide();
    return b;
}

// Sets the page list up once. It is called again at each group selection, and the early return
// then keeps the widths the user has dragged.
void PreparePageColumns(QTreeWidget *list)
{
    if (list->columnCount() == kPageColumnCount)
        return;
    list->setColumnCount(kPageColumnCount);
    list->setHeaderLabels({ QStringLiteral("            Page Title"), QStringLiteral("Trust Level"),
                            QStringLiteral("Redizevu"), QStringLiteral("URL") });
    list->setColumnWidth(kColTitle, 260);
    list->setColumnWidth(kColTrust, 85);
    list->setColumnWidth(kColRediZevu, 54);
    list->setColumnWidth(kColUrl, 2000);
}

// Collects the fully checked top-level rows from top to bottom; a null list gives an empty result.
// The returned list is a snapshot, so callers may uncheck rows while looping over it, but the rows
// still belong to the tree.
QList<QTreeWidgetItem *> CheckedRows(const QTreeWidget *list)
{
    QList<QTreeWidgetItem *> rows;
    if (!list)
        return rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows.append(list->topLevelItem(i));
    return rows;
}

// Accepts null, so callers can pass buttons that BuildQuickGroupsPage has not made yet.
void SetVisible(QWidget *w, bool visible)
{
    if (w && w->isVisible() != visible)
        w->setVisible(visible);
}

void SetEnabled(QWidget *w, bool enabled)
{
    if (w && w->isEnabled() != enabled)
        w->setEnabled(enabled);
}

// Draws the rows of the two lists in the page's colours: selected, checked, marked by the
// search (group list) and the others; session groups and the holding tank in blue.
class TQGRowDelegate : public QStyledItemDelegate
{
public:
    TQGRowDelegate(const QPointer<QLineEdit> &search, bool groupList, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_search(search)
        , m_groupList(groupList)
    { }

protected:
    // Every cell takes its colours from the data of column 0 in its row, so the whole row is
    // painted alike whichever column is being drawn.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QModelIndex first = index.siblingAtColumn(0);
        const QString caption = first.data(Qt::DisplayRole).toString();
        const bool checked = first.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Search marks apply to the group list only, and only while the search box exists; the
        // guarded pointer turns null when the box is destroyed.
        const bool match = m_groupList && m_search && QGPageRules::SearchMarksCaption(m_search->text(), caption);
        const bool special = m_groupList && QGPageRules::IsSpecialGroupCaption(caption);
        const QGPageRules::TRowColours c =
            QGPageRules::RowColours(option->state & QStyle::State_Selected, checked, match, special);
        const QColor brush = QColor::fromRgb(c.brush);
        const QColor font = QColor::fromRgb(c.font);
        // The same colour goes into the background and the highlight, and the same font colour
        // into both text roles. Otherwise the style would paint selected rows in its own selection
        // colours.
        option->backgroundBrush = brush;
        option->palette.setColor(QPalette::Highlight, brush);
        option->palette.setColor(QPalette::Text, font);
        option->palette.setColor(QPalette::HighlightedText, font);
        // Trims the title for painting only; the text stored in the row keeps its spaces.
        if (!m_groupList && index.column() == kColTitle)
            option->text = option->text.trimmed();
    }

private:
    // A reference to the module's own pointer, not a copy, so the delegate sees the search box
    // come and go. That pointer has to outlive the delegate.
    const QPointer<QLineEdit> &m_search;
    bool m_groupList;
};

} // namespace

void TGroupsModule::BuildQuickGroupsPage()
{
    // Builds the page once, around the two lists that already exist in Controls, and connects
    // their signals. If the tab or either list is missing it returns without setting m_pageBuilt,
    // so a later call can still build the page.
    QWidget *page = Controls.tsQuickGroups;
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    QTreeWidget *pages = Controls.ListViewItems;
    if (m_pageBuilt || !page || !groups || !pages)
        return;
    // Set before the work starts, because GoSizeQGControls at the end calls this method again;
    // without the flag the two would call each other endlessly.
    m_pageBuilt = true;

    pnlQGsAndItemsBack = new QWidget(page);
    pnlQGsAndItemsBack->setObjectName(QStringLiteral("pnlQGsAndItemsBack"));
    auto *backLayout = new QHBoxLayout(pnlQGsAndItemsBack);
    backLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, pnlQGsAndItemsBack);
    splitter->setObjectName(QStringLiteral("splitterQGs"));
    splitter->setHandleWidth(6);
    splitter->setChildrenCollapsible(false);
    backLayout->addWidget(splitter);

    // The groups, with the floating "launch checked groups" button in the margin at their left.
    auto *groupsBack = new QWidget(splitter);
    groupsBack->setObjectName(QStringLiteral("pnlQGsBack"));
    groupsBack->setMinimumWidth(150);
    auto *groupsLayout = new QVBoxLayout(groupsBack);
    // The left margin of 19 pixels is the strip in which the 19 pixel wide floating button moves
    // up and down.
    groupsLayout->setContentsMargins(19, 0, 0, 0);
    groupsLayout->setSpacing(3);
    groups->setParent(groupsBack);
    groups->setGeometry(19, 0, 10, 10);
    // Changing a widget's parent hides it in Qt, so the list has to be shown again. The same holds
    // for the shortcuts button and the page list below.
    groups->show();
    groupsLayout->addWidget(groups, 1);
    // The button rows wrap where the page is narrow, so that every caption stays readable.
    auto *groupButtons = new TFlowLayout(nullptr, kButtonSpacing);
    btnLoadHighlightedQG = MakeButton(groupsBack, "btnLoadHighlightedQG", QStringLiteral("Launch Group"),
                                      QStringLiteral("Launch selected QuickGroup   (or double-click group name)"));
    btnAddNewQG = MakeButton(groupsBack, "btnAddNewQG", QStringLiteral("New"), QStringLiteral("Add a new QuickGroup"));
    // Adding a group needs no selection, so this button is enabled from the start and the enabling
    // methods leave it alone.
    btnAddNewQG->setEnabled(true);
    btnEditHighlightedQG = MakeButton(groupsBack, "btnEditHighlightedQG", QStringLiteral("Edit"),
                                      QStringLiteral("Rename selected QuickGroup or edit other properties"));
    btnDeletedHighlightedQG =
        MakeButton(groupsBack, "btnDeletedHighlightedQG", QStringLiteral("Delete"), QStringLiteral("Delete"));
    groupButtons->addWidget(btnLoadHighlightedQG);
    groupButtons->addWidget(btnAddNewQG);
    groupButtons->addWidget(btnEditHighlightedQG);
    groupButtons->addWidget(btnDeletedHighlightedQG);
    btnChangeQGIcon = MakeButton(groupsBack, "btnChangeQGIcon", QStringLiteral("Change Icon"),
                                 QStringLiteral("Choose your own icon for the selected group"));
    groupButtons->addWidget(btnChangeQGIcon);
    // The address bar's shortcut settings button, made with the page's tab, joins the row. It is
    // an image button with no size of its own to offer the row: it takes the height of the
    // buttons beside it and the width of its caption.
    if (QWidget *shortcuts = Controls.tsQuickGroups
            ? Controls.tsQuickGroups->findChild<QWidget *>(QStringLiteral("btnShortcutsOnQG"))
            : nullptr) {
        shortcuts->setParent(groupsBack);
        const auto *image = qobject_cast<TImgBtn *>(shortcuts);
        const QString caption = image ? image->Caption() : QString();
        // The caption gets 16 pixels of room, and a button that is already larger keeps its size.
        // With a width of 20 and a caption of 80 pixels, the minimum width becomes 96.
        shortcuts->setMinimumSize(
            std::max(shortcuts->width(), shortcuts->fontMetrics().horizontalAdvance(caption) + 16),
            std::max(shortcuts->height(), btnAddNewQG->sizeHint().height()));
        groupButtons->addWidget(shortcuts);
        shortcuts->show();
    }
    groupsLayout->addLayout(groupButtons);
    btnLaunchCheckQGs = MakeFloatingButton(groupsBack, "btnLaunchCheckQGs",
                                           QStringLiteral("Launch all checked QuickGroups     Ctrl+G"));

    // The pages of the selected group, with their own floating launch button.
    pnlQGItems = new QWidget(splitter);
    pnlQGItems->setObjectName(QStringLiteral("pnlQGItems"));
    auto *itemsLayout = new QVBoxLayout(pnlQGItems);
    // The margin here is 17 pixels while the floating button is 19 wide, so the button overlaps
    // the list's edge; raising it when it is shown keeps it in front.
    itemsLayout->setContentsMargins(17, 0, 0, 0);
    itemsLayout->setSpacing(3);
    pages->setParent(pnlQGItems);
    pages->show();
    itemsLayout->addWidget(pages, 1);
    auto *pageButtons = new TFlowLayout(nullptr, kButtonSpacing);
    btnLaunchQGItemSelected =
        MakeButton(pnlQGItems, "btnLaunchQGItemSelected", QStringLiteral("Launch Page"),
                   QStringLiteral("Launch selected page in a new tab   (or double-click page name)"));
    btnInsertQGItem = MakeButton(
        pnlQGItems, "btnInsertQGItem", QStringLiteral("New"),
        QStringLiteral("Manually add a QuickGroup page  (you can also drag-and-drop web pages or tabs here)"));
    btnEditQGItem = MakeButton(pnlQGItems, "btnEditQGItem", QStringLiteral("Edit"),
                               QStringLiteral("Rename selected QuickGroup page or edit other properties"));
    btnDeleteQGItem = MakeButton(pnlQGItems, "btnDeleteQGItem", QStringLiteral("Delete"),
                                 QStringLiteral("Once deleted you can undelete this item from the Undo Recycler"));
    pageButtons->addWidget(btnLaunchQGItemSelected);
    pageButtons->addWidget(btnInsertQGItem);
    pageButtons->addWidget(btnEditQGItem);
    pageButtons->addWidget(btnDeleteQGItem);
    btnQGDetailIconChange = MakeButton(pnlQGItems, "btnQGDetailIconChange", QStringLiteral("Change Icon"),
                                       QStringLiteral("Choose your own icon for the selected page"));
    pageButtons->addWidget(btnQGDetailIconChange);
    itemsLayout->addLayout(pageButtons);
    btnLaunchCheckQGDetailItems = MakeFloatingButton(pnlQGItems, "btnLaunchCheckQGDetailItems",
                                                     QStringLiteral("Launch all checked QuickGroup Pages     Ctrl+G"));
    // When the window grows, the extra width goes to the page side and the group side keeps its
    // width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 500, 700 });

    for (QTreeWidget *list : { groups, pages }) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setRootIsDecorated(false);
    }
    PreparePageColumns(pages);
    groups->setColumnWidth(kColName, 215);
    groups->setColumnWidth(kColCategory, 86);
    groups->setColumnWidth(kColUpdated, 135);
    groups->setColumnWidth(kColPages, 52);

    // The list is the context object, so the connection ends with the list. The row is null when
    // no row is current any more, and the handler ignores that.
    QObject::connect(groups, &QTreeWidget::currentItemChanged, groups,
                     [this](QTreeWidgetItem *row) { GuardedStep([&] { ListViewQuickGroupsSelectItem(row); }); });
    QObject::connect(pages, &QTreeWidget::currentItemChanged, pages, [this](QTreeWidgetItem *) {
        ShowHideLaunchCheckedQGItemsButton();
        EnableDisableQGItemButtonsAsNeeded();
        ShowOrHideLaunchCheckedButtonBasedOnCriteria();
    });
    // This signal comes for a change in any cell, for example a new page count. Only the name
    // column holds a check box, so the other columns are left out.
    QObject::connect(groups, &QTreeWidget::itemChanged, groups, [this](QTreeWidgetItem *row, int column) {
        if (column == kColName)
            QGRowCheckChanged(row, true);
    });
    QObject::connect(pages, &QTreeWidget::itemChanged, pages, [this](QTreeWidgetItem *row, int column) {
        if (column == kColTitle)
            QGRowCheckChanged(row, false);
    });
    // The casts hold because MakeButton and MakeFloatingButton created these widgets with exactly
    // these types. A member that is given another kind of widget needs its cast changed too.
    QObject::connect(static_cast<QPushButton *>(btnLoadHighlightedQG.data()), &QPushButton::clicked, groups,
                     [this] { LoadHighlightedQuickGroup(); });
    QObject::connect(static_cast<QPushButton *>(btnLaunchQGItemSelected.data()), &QPushButton::clicked, pages,
                     [this] { LaunchSelectedQuickGroupItem(); });
    QObject::connect(static_cast<QPushButton *>(btnDeletedHighlightedQG.data()), &QPushButton::clicked, groups,
                     [this, b = btnDeletedHighlightedQG] { btnDeletedHighlightedQGClick(b); });
    QObject::connect(static_cast<QPushButton *>(btnDeleteQGItem.data()), &QPushButton::clicked, pages,
                     [this, b = btnDeleteQGItem] { btnDeleteQGItemClick(b); });
    QObject::connect(static_cast<QPushButton *>(btnChangeQGIcon.data()), &QPushButton::clicked, groups,
                     [this, b = btnChangeQGIcon] { GuardedStep([&] { btnChangeQGIconClick(b); }); });
    QObject::connect(static_cast<QPushButton *>(btnQGDetailIconChange.data()), &QPushButton::clicked, pages,
                     [this, b = btnQGDetailIconChange] { GuardedStep([&] { btnQGDetailIconChangeClick(b); }); });
    QObject::connect(static_cast<QPushButton *>(btnAddNewQG.data()), &QPushButton::clicked, groups,
                     [this, b = btnAddNewQG] { GuardedStep([&] { btnAddNewQGClick(b); }); });
    QObject::connect(static_cast<QPushButton *>(btnEditHighlightedQG.data()), &QPushButton::clicked, groups,
                     [this, b = btnEditHighlightedQG] { GuardedStep([&] { btnEditHighlightedQGClick(b); }); });
    QObject::connect(static_cast<QPushButton *>(btnInsertQGItem.data()), &QPushButton::clicked, pages,
                     [this, b = btnInsertQGItem] { GuardedStep([&] { btnInsertQGItemClick(b); }); });
    QObject::connect(static_cast<QPushButton *>(btnEditQGItem.data()), &QPushButton::clicked, pages,
                     [this, b = btnEditQGItem] { GuardedStep([&] { btnEditQGItemClick(b); }); });
    QObject::connect(static_cast<QToolButton *>(btnLaunchCheckQGs.data()), &QToolButton::clicked, groups,
                     [this, b = btnLaunchCheckQGs] { btnLoadCheckedQuickGroupsClick(b); });
    QObject::connect(static_cast<QToolButton *>(btnLaunchCheckQGDetailItems.data()), &QToolButton::clicked, pages,
                     [this, b = btnLaunchCheckQGDetailItems] { btnLaunchQGItemsCheckedClick(b); });
    ConnectQGListMenusAndKeys();
    ConnectQGListDrags();
    BuildQuickGroupsSearchBar();
    // A view does not take ownership of its delegate, so each delegate is made a child of its list
    // and is deleted with it.
    groups->setItemDelegate(new TQGRowDelegate(editSearchQG, true, groups));
    pages->setItemDelegate(new TQGRowDelegate(editSearchQG, false, pages));
    if (Controls.cbCloseQuickGroupManagerOnLaunch)
        bCloseQGManagerOnLaunch = Controls.cbCloseQuickGroupManagerOnLaunch->isChecked();
    GoSizeQGControls();
}

// --- Opening and closing the page.

void TGroupsModule::btnToggleQGsClick(QObject *Sender)
{
    btnOpenQGClick(Sender);
}

void TGroupsModule::btnOpenQGClick(QObject *)
{
    // Works as a toggle: it opens the tools area on this page, or closes the area when the page is
    // already in front. Clicks during start-up are ignored.
    if (Run.bStartingUp || !Layout || !Controls.pcPowerTools || !Controls.tsQuickGroups)
        return;
    BuildQuickGroupsPage();
    // The request to keep the page open counts for one click. It is read and cleared here even
    // when the page turns out to be closed, so it cannot affect a later click.
    const bool keepOpen = std::exchange(bKeepQGPageOpenOnce, false);
    TPageControl *tools = Controls.pcPowerTools;
    // The area can be visible and yet collapsed, so a height of 1 pixel or less counts as closed.
    const bool open = tools->isVisible() && tools->height() > 1;
    if (open && tools->ActivePage() == Controls.tsQuickGroups) {
        if (Layout->MaxWorkspaceOn() || keepOpen)
            return;
        // The selected name is remembered before closing, so that the next opening can select the
        // same group; with no current row, the next opening falls back to the first group.
        if (QTreeWidgetItem *row = Controls.ListViewQuickGroups->currentItem())
            sSelectedQGName = row->text(kColName).trimmed();
        else
            sSelectedQGName.clear();
        Layout->GenericPowerToolsCloseClick();
        return;
    }
    // The page change loads the groups when they are not loaded yet, lays the page out and
    // selects the remembered group.
    Layout->ShowPowerToolsPage(Controls.tsQuickGroups);
    // An area lower than 115 pixels is raised to its set height, but to no less than 231: a set
    // height of 80 gives 231, one of 300 gives 300.
    if (!tools->isVisible() || tools->height() < 115)
        Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(std::max(231, Layout->PowerToolsPnlHeight()), false, nullptr,
                                                       false);
    // Loading has to come before selecting, because SelectQuickGroupOrFirst does nothing on an
    // empty list.
    CheckAndLoadQuickGroups1stTimeIfNeededProc();
    GoSizeQGControls();
    SelectQuickGroupOrFirst(sSelectedQGName);
}

void TGroupsModule::cbCloseQuickGroupManagerOnLaunchClick(QObject *Sender)
{
    auto *box = qobject_cast<QCheckBox *>(Sender);
    if (!box)
        return;
    // The flag follows the box even during start-up; only the writing to the preferences is left
    // out then.
    bCloseQGManagerOnLaunch = box->isChecked();
    // The choice is kept at once, so that another window started meanwhile follows it.
    if (!Run.bStartingUp)
        UserPrefStore().Write(prf::ClQMgOnG, bCloseQGManagerOnLaunch);
}

// --- Layout.

void TGroupsModule::GoSizeQGControls()
{
    // Places the page's panel inside the tab and builds the page first if that has not happened
    // yet, so it can be called on any resize.
    BuildQuickGroupsPage();
    GuardedStep([&] {
        QWidget *page = Controls.tsQuickGroups;
        if (!page || !pnlQGsAndItemsBack)
            return;
        // The panel starts 33 pixels down and ends 5 above the bottom, with 4 free at each side. A
        // page of 1000 by 400 gives a panel of 992 by 362; a page 60 pixels high or lower gives
        // height 0, never a negative one.
        const int height = page->height() > 60 ? page->height() - 38 : 0;
        const QRect wanted(4, 33, std::max(0, page->width() - 8), height);
        if (pnlQGsAndItemsBack->geometry() != wanted)
            pnlQGsAndItemsBack->setGeometry(wanted);
        SetVisible(pnlQGsAndItemsBack, true);
        // In a low area the floating buttons are hidden whatever is checked; the check marks
        // themselves are not touched.
        if (Controls.pcPowerTools && Controls.pcPowerTools->height() < 115) {
            SetVisible(btnLaunchCheckQGs, false);
            SetVisible(btnLaunchCheckQGDetailItems, false);
        }
    });
}

// --- Selecting groups and pages.

void TGroupsModule::SelectQuickGroupOrFirst(const QString &caption)
{
    // Selects the named group, or the first one when the name is blank or no row has it. The match
    // is on the full name, including upper and lower case.
    QTreeWidget *list = Controls.ListViewQuickGroups;
    if (!list || list->topLevelItemCount() == 0)
        return;
    const QString name = caption.trimmed();
    if (!name.isEmpty()) {
        const auto found = list->findItems(name, Qt::MatchExactly, kColName);
        if (!found.isEmpty()) {
            ScrollIntoViewAndSelectSpecifiedQGroup(name);
            return;
        }
    }
    list->setFocus();
    // The list reports a change only when the current row really changes. If the first row is
    // current already, the handler is called directly, so the pages are reloaded in either case.
    if (list->currentItem() != list->topLevelItem(0))
        list->setCurrentItem(list->topLevelItem(0));
    else
        ListViewQuickGroupsSelectItem(list->topLevelItem(0));
    list->scrollToItem(list->topLevelItem(0));
}

void TGroupsModule::ListViewQuickGroupsSelectItem(QTreeWidgetItem *row)
{
    // Refills the page list from the group's file and brings the group's own row up to date. A
    // null row leaves the pages shown and the remembered name as they are.
    QTreeWidget *pages = Controls.ListViewItems;
    if (!row || !pages || Run.bDestroying)
        return;
    const QString name = row->text(kColName).trimmed();
    // The launch methods take the group of the shown pages from this member, so it must change
    // together with the page list.
    sSelectedQGName = name;
    ResetCheckedQGItemsTracking();
    // Clearing and filling would otherwise raise a current-row or check-change signal for nearly
    // every step, each running the button logic on a half-filled list. The blocker lasts until the
    // method returns.
    const QSignalBlocker block(pages);
    PreparePageColumns(pages);
    pages->clear();
    TQuickGroupStore &store = Store();
    QStringList lines;
    // If the group cannot be read, the page list stays empty and the group's date is left as it
    // was.
    const bool read = m_services->ReadGroupLines(name, lines);
    if (read) {
        const QList<TQGPageRow> rows = store.ReadPageRows(name);
        for (int i = 0; i < rows.size(); ++i) {
            const TQGPageRow &r = rows.at(i);
            auto *item = new QTreeWidgetItem(pages);
            item->setText(kColTitle, r.caption);
            item->setText(kColTrust, r.trustName);
            item->setText(kColRediZevu, r.rediZevu);
            item->setText(kColUrl, r.url);
            item->setData(kColTitle, kRoleLine, i + 1 < lines.size() ? lines.at(i + 1) : QString());
            item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            item->setCheckState(kColTitle, Qt::Unchecked);
            // An index outside the icon list leaves the row without an icon.
            if (r.imageIndex >= 0 && r.imageIndex < store.ilistUserIconMaster4QGsEtc.size())
                item->setIcon(kColTitle, store.ilistUserIconMaster4QGsEtc.at(r.imageIndex));
        }
    }
    {
        const QSignalBlocker blockGroups(Controls.ListViewQuickGroups);
        // The first line is not counted: 6 lines give 5 pages. No lines at all give 0 instead of
        // -1.
        row->setText(kColPages, QString::number(std::max(0, int(lines.size()) - 1)));
        if (read) {
            const QList<TQGroupRow> info = store.ReadGroupRows(false);
            for (const TQGroupRow &g : info)
                if (g.name == name)
                    row->setText(kColUpdated, g.modifiedText);
        }
    }
    // The new rows are all unchecked, so the page launch button goes. The calls after it do the
    // work of the signals held back above.
    SetVisible(btnLaunchCheckQGDetailItems, false);
    ShowOrHideLaunchCheckedButtonBasedOnCriteria();
    ShowHideLaunchCheckedQGItemsButton();
    EnableDisableQGItemButtonsAsNeeded();
}

// --- Check boxes and the floating launch buttons.

void TGroupsModule::QGRowCheckChanged(QTreeWidgetItem *row, bool inGroupList)
{
    // Handles a check mark changed by the user in either list. While the module changes marks
    // itself, m_syncingChecks is set and the signal is ignored; otherwise clearing one list would
    // start the handling of the other.
    if (m_syncingChecks || !row)
        return;
    QTreeWidget *list = inGroupList ? Controls.ListViewQuickGroups : Controls.ListViewItems;
    if (!list)
        return;
    // The marks are counted afresh each time rather than added up, so the count cannot drift from
    // what the list shows.
    const int checked = int(CheckedRows(list).size());
    const int index = list->indexOfTopLevelItem(row);
    // Each list has its own four tracking members. They are copied into one structure so that the
    // same rule serves both, then written back.
    QGPageRules::TCheckTracking t;
    if (inGroupList)
        t = { iCheckedQGroupsCount, iPrevCheckedQGroupsCount, bQGroupJustChecked, iQGroupJustCheckedRow };
    else
        t = { iCheckedQGItemsCount, iPrevCheckedQGItemsCount, bQGItemJustChecked, iQGItemJustCheckedRow };
    QGPageRules::Recount(t, checked, index);
    if (inGroupList) {
        // The write-back must come before the button methods are called, because they place the
        // button by the row just checked.
        iCheckedQGroupsCount = t.count;
        iPrevCheckedQGroupsCount = t.prevCount;
        bQGroupJustChecked = t.justChecked;
        iQGroupJustCheckedRow = t.justCheckedRow;
        ShowOrHideLaunchCheckedButtonBasedOnCriteria();
    } else {
        iCheckedQGItemsCount = t.count;
        iPrevCheckedQGItemsCount = t.prevCount;
        bQGItemJustChecked = t.justChecked;
        iQGItemJustCheckedRow = t.justCheckedRow;
        // The order matters. If a group is checked and the user now checks a page, this call
        // unchecks the group and the next finds no group checked. The other way round, the group
        // would still count and the new page mark would be cleared.
        ShowHideLaunchCheckedQGItemsButton();
        ShowOrHideLaunchCheckedButtonBasedOnCriteria();
    }
    ShowCheckedCounts(inGroupList);
}

void TGroupsModule::ShowCheckedCounts(bool groupsFocused)
{
    // Updates the status text with the pages that the check marks stand for and the tab slots
    // still free. The page counts are taken as text from the group rows, so they are as recent as
    // those cells.
    QStringList cells;
    for (QTreeWidgetItem *row : CheckedRows(Controls.ListViewQuickGroups))
        cells.append(row->text(kColPages));
    const int pages = QGPageRules::CheckedPageSum(groupsFocused ? QGPageRules::TFocusedList::Groups
                                                                : QGPageRules::TFocusedList::Pages,
                                                  cells, int(CheckedRows(Controls.ListViewItems).size()));
    const int free =
        QGPageRules::FreeTabSlots(Window.LayerTabCount(1), Window.LayerTabCount(2), Window.LayerTabCount(3));
    // The label is looked up by name at each call; a window without it is simply skipped.
    if (auto *label = Window.Window().findChild<QLabel *>(QStringLiteral("lblStatusText")))
        label->setText(QGPageRules::CountsText(pages, free));
}

void TGroupsModule::ShowOrHideLaunchCheckedButtonBasedOnCriteria()
{
    // Shows, places or hides the launch button for checked groups, then sets the group buttons. In
    // this method checked groups win over checked pages.
    if (Run.bShuttingDown || Run.bDestroying || !Controls.ListViewQuickGroups)
        return;
    const QGPageRules::TPageState state { Run.bStartingUp, Controls.pcPowerTools ? Controls.pcPowerTools->height() : 0,
                                          Controls.pcPowerTools &&
                                              Controls.pcPowerTools->ActivePage() == Controls.tsQuickGroups };
    if (!QGPageRules::FloatingButtonsAllowed(state)) {
        // Only the button is hidden here. Marks and tracking stay, so the button can return when
        // the page is in front again.
        SetVisible(btnLaunchCheckQGs, false);
    } else if (CheckedRows(Controls.ListViewQuickGroups).isEmpty()) {
        SetVisible(btnLaunchCheckQGs, false);
        ResetCheckedQGroupsTracking();
    } else {
        QTreeWidget *list = Controls.ListViewQuickGroups;
        // The button moves only when a row has just been checked; at other calls it keeps its
        // place.
        if (bQGroupJustChecked && btnLaunchCheckQGs) {
            // Finds the first row in view, so that the position allows for scrolling. If there is
            // no row at that point, row 0 is assumed.
            const QTreeWidgetItem *top = list->itemAt(0, 1);
            const int topRow = top ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(top)) : 0;
            // Turns a position among the rows into one in the surrounding panel: the header's
            // height plus the list's own top, less 1. A header of 24 pixels in a list at 0 gives
            // 23.
            const int extra = list->header()->height() + list->y() - 1;
            btnLaunchCheckQGs->move(0, QGPageRules::FloatingButtonTop(iQGroupJustCheckedRow, topRow, extra));
        }
        SetVisible(btnLaunchCheckQGs, true);
        if (btnLaunchCheckQGs)
            btnLaunchCheckQGs->raise();
        // Checked groups and checked pages never stay together.
        const QList<QTreeWidgetItem *> pages = CheckedRows(Controls.ListViewItems);
        if (!pages.isEmpty()) {
            // The flag keeps each unchecking from coming back through QGRowCheckChanged. Since
            // that handler is skipped, the page tracking is reset and the page button hidden by
            // hand.
            m_syncingChecks = true;
            for (QTreeWidgetItem *row : pages)
                row->setCheckState(kColTitle, Qt::Unchecked);
            m_syncingChecks = false;
            ResetCheckedQGItemsTracking();
            SetVisible(btnLaunchCheckQGDetailItems, false);
        }
    }
    // This part runs in all the cases above, as it depends on the selected group and not on check
    // marks. The buttons that need a selected page are set in EnableDisableQGItemButtonsAsNeeded.
    const bool selected = Controls.ListViewQuickGroups->currentItem() != nullptr;
    const QGPageRules::TButtonStates b = QGPageRules::ButtonStates(selected, false);
    SetEnabled(btnLoadHighlightedQG, b.groupButtons);
    SetEnabled(btnEditHighlightedQG, b.groupButtons);
    SetEnabled(btnDeletedHighlightedQG, b.groupButtons);
    SetEnabled(btnChangeQGIcon, b.groupButtons);
    SetEnabled(btnInsertQGItem, b.pageNew);
}

void TGroupsModule::ShowHideLaunchCheckedQGItemsButton()
{
    // The counterpart for checked pages. Here the pages win: as soon as one is checked and the
    // button may be shown, all group marks are cleared.
    if (Run.bShuttingDown || Run.bDestroying || !Controls.ListViewItems)
        return;
    const QGPageRules::TPageState state { Run.bStartingUp, Controls.pcPowerTools ? Controls.pcPowerTools->height() : 0,
                                          Controls.pcPowerTools &&
                                              Controls.pcPowerTools->ActivePage() == Controls.tsQuickGroups };
    if (!QGPageRules::FloatingButtonsAllowed(state)) {
        SetVisible(btnLaunchCheckQGDetailItems, false);
        return;
    }
    if (CheckedRows(Controls.ListViewItems).isEmpty()) {
        SetVisible(btnLaunchCheckQGDetailItems, false);
        ResetCheckedQGItemsTracking();
        return;
    }
    QTreeWidget *list = Controls.ListViewItems;
    if (bQGItemJustChecked && btnLaunchCheckQGDetailItems) {
        const QTreeWidgetItem *top = list->itemAt(0, 1);
        const int topRow = top ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(top)) : 0;
        btnLaunchCheckQGDetailItems->move(
            0, QGPageRules::FloatingButtonTop(iQGItemJustCheckedRow, topRow, list->header()->height() + list->y()));
    }
    SetVisible(btnLaunchCheckQGDetailItems, true);
    if (btnLaunchCheckQGDetailItems)
        btnLaunchCheckQGDetailItems->raise();
    UnCheckAnyCheckedQuickGroupsAndHideLaunchCheckQGButton();
}

void TGroupsModule::UnCheckAnyCheckedQuickGroupsAndHideLaunchCheckQGButton()
{
    // Clears the group marks under the flag, so that no unchecking runs the check handling, then
    // resets by hand what the handler would have tracked.
    m_syncingChecks = true;
    for (QTreeWidgetItem *row : CheckedRows(Controls.ListViewQuickGroups))
        row->setCheckState(kColName, Qt::Unchecked);
    m_syncingChecks = false;
    SetVisible(btnLaunchCheckQGs, false);
    ResetCheckedQGroupsTracking();
}

void TGroupsModule::EnableDisableQGItemButtonsAsNeeded()
{
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || !Controls.ListViewItems)
        return;
    // These four commands act on one page and so need a current row. The button for a new page is
    // missing here because it depends on the selected group.
    const bool selected = Controls.ListViewItems->currentItem() != nullptr;
    SetEnabled(btnLaunchQGItemSelected, selected);
    SetEnabled(btnEditQGItem, selected);
    SetEnabled(btnDeleteQGItem, selected);
    SetEnabled(btnQGDetailIconChange, selected);
}

void TGroupsModule::RefreshQuickGroupButtonStates()
{
    // With marks in both lists and the buttons allowed, this order keeps the groups: the first
    // call clears the page marks, and the second then finds none.
    ShowOrHideLaunchCheckedButtonBasedOnCriteria();
    ShowHideLaunchCheckedQGItemsButton();
    EnableDisableQGItemButtonsAsNeeded();
}

// --- Launching.

void TGroupsModule::PrepareWindowForMultiPageLaunch()
{
    // Brings the window into shape before several pages are opened: it leaves the maximised
    // workspace, then closes the tools area if the user has chosen that.
    if (!Layout)
        return;
    if (Layout->MaxWorkspaceOn())
        Layout->btnMaxWorkSpaceClick(nullptr);
    // The box is read again, so the choice shown on screen decides even if the member has fallen
    // behind it.
    if (Controls.cbCloseQuickGroupManagerOnLaunch)
        bCloseQGManagerOnLaunch = Controls.cbCloseQuickGroupManagerOnLaunch->isChecked();
    if (bCloseQGManagerOnLaunch)
        Layout->GenericPowerToolsCloseClick();
    m_services->RepaintWindow();
}

void TGroupsModule::LoadHighlightedQuickGroup()
{
    btnLoadHighlightedQGClick(true);
}

void TGroupsModule::btnLoadHighlightedQGClick(bool fromControl)
{
    // Launches the current group. The window is prepared only when the command comes from a
    // control; other callers pass false and keep the window as it is.
    if (Run.bStartingUp)
        return;
    QTreeWidgetItem *row = Controls.ListViewQuickGroups ? Controls.ListViewQuickGroups->currentItem() : nullptr;
    if (!row) {
        m_services->ShowInfoMessage(
            QStringLiteral("\r\rNo QuickGroup row was selected. (Click on a QuickGroup row to select it)"));
        return;
    }
    // Name and page count are copied before the window is prepared, so the row is not needed after
    // the tools area may have closed.
    const QString name = row->text(kColName).trimmed();
    bool ok = false;
    // A cell that is not a number announces 0 pages: "12" gives 12, an empty cell gives 0.
    const int pages = row->text(kColPages).trimmed().toInt(&ok);
    if (fromControl)
        PrepareWindowForMultiPageLaunch();
    sSelectedQGName = name;
    m_launcher->LaunchAnnouncedGroup(name, ok ? pages : 0);
}

void TGroupsModule::btnLoadCheckedQuickGroupsClick(QObject *)
{
    // Launches all checked groups in list order. The callback below uses these row pointers during
    // the launch, so the group list must not be refilled until it has ended.
    const QList<QTreeWidgetItem *> checked = CheckedRows(Controls.ListViewQuickGroups);
    if (checked.isEmpty())
        return;
    PrepareWindowForMultiPageLaunch();
    QStringList names;
    for (QTreeWidgetItem *row : checked)
        names.append(row->text(kColName).trimmed());
    // Stays in force for the whole launch and has to be ended by the matching call with false
    // below.
    m_services->SetLaunchPriorities(true);
    // Each group opened whole loses its check mark; those after a failed launch keep theirs.
    m_launcher->LoadLaunchQuickGroups(names, [&](const QString &name) {
        // The rows are found by name, so rows with the same name lose their marks together. The
        // flag keeps this from being taken for a change by the user.
        m_syncingChecks = true;
        for (QTreeWidgetItem *row : checked)
            if (row->text(kColName).trimmed() == name)
                row->setCheckState(kColName, Qt::Unchecked);
        m_syncingChecks = false;
        m_services->RepaintWindow();
    });
    m_services->SetLaunchPriorities(false);
    ResetCheckedQGroupsTracking();
    // The button stays when some groups are still checked: if the second of three fails, the
    // second and third keep their marks and can be launched again.
    SetVisible(btnLaunchCheckQGs, !CheckedRows(Controls.ListViewQuickGroups).isEmpty());
}

void TGroupsModule::btnLaunchQGItemsCheckedClick(QObject *)
{
    // Launches part of a group: the checked rows become a set of keys, and the launcher goes
    // through the group with a filter that accepts only pages in that set.
    const QList<QTreeWidgetItem *> checked = CheckedRows(Controls.ListViewItems);
    if (checked.isEmpty()) {
        m_services->ShowWarningMessage(QStringLiteral("\r\rNo detail items were checked."));
        return;
    }
    // The pages belong to the group whose pages the list shows.
    const QString group = sSelectedQGName.trimmed();
    if (group.isEmpty())
        return;
    QSet<QString> wanted;
    for (QTreeWidgetItem *row : checked) {
        // The page is read from the stored file line and not from the visible cells, and its title
        // goes through ShownTitle to have the form the filter is compared with.
        const TLaunchPage page = QGroupLaunch::PageOfLine(row->data(kColTitle, kRoleLine).toString(), group);
        // The line break keeps title and address apart; without it "ab" with "c" and "a" with "bc"
        // would give the same key. Rows with equal title and address share one key.
        wanted.insert(QGroupLaunch::ShownTitle(page.title) + QLatin1Char('\n') + page.url);
    }
    PrepareWindowForMultiPageLaunch();
    // The filter refers to the local set, so the launcher may use it only until this call returns.
    // The number announced is that of the checked rows, not of the whole group.
    m_launcher->LaunchAnnouncedGroup(group, int(checked.size()), true,
                                     [&wanted](const QString &title, const QString &url) {
                                         return wanted.contains(title + QLatin1Char('\n') + url);
                                     });
    ResetCheckedQGItemsTracking();
}

void TGroupsModule::LaunchSelectedQuickGroupItem()
{
    // Opens the current page alone in the next free tab. Nothing is announced, and no check mark
    // is read or changed.
    if (Run.bStartingUp)
        return;
    QTreeWidgetItem *row = Controls.ListViewItems ? Controls.ListViewItems->currentItem() : nullptr;
    if (!row) {
        m_services->ShowInfoMessage(QStringLiteral("\r\rNo detail item is selected.\r\r(please select an item "
                                                   "first)\r\r(You can also double-click on an item to launch it)"));
        return;
    }
    // Only the maximised workspace is left here. The choice to close the tools area on launch
    // applies to launches through PrepareWindowForMultiPageLaunch, so the page list stays open for
    // the next pick.
    if (Layout && Layout->MaxWorkspaceOn())
        Layout->btnMaxWorkSpaceClick(nullptr);
    const TLaunchPage page = QGroupLaunch::PageOfLine(row->data(kColTitle, kRoleLine).toString(), sSelectedQGName);
    m_services->OpenPageInNextFreeTab(page);
}
