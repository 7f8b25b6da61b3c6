// The QuickGroups page's two context menus and keys, and the commands that file tabs and pages
// into groups: the active tab into a new group or the holding tank, tabs into the selected
// group, a page row into a new group, and a copy of a group.
#include "groupsmodule.h"

#include "foundation/controlhost.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/inputbox.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "groups/groupswindowservices.h"
#include "groups/qgpagerules.h"
#include "groups/qgroupfile.h"
#include "groups/qgrouplaunch.h"
#include "groups/qgroupstore.h"
#include "mainwindow/windowhost.h"
#include "platform/modalseam.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kRoleLine = Qt::UserRole; // the page row's line in its group file (groupspage.cpp)
// ShowFilingNotice hands these three values unchanged to ShowNotice, so each filing notice of the
// module shares one code, priority and duration.
constexpr int kNoticeCode = 12;
constexpr int kNoticePriority = 5;
constexpr int kNoticeTicks = 175;
// Passed with each create-if-missing call in these commands, for a new group as well as for the
// holding tank.
const QString kGeneral = QStringLiteral("General");

// An empty result stands for "no group": it covers a list that does not exist, a list without a
// current row and a row whose name is blank. Callers test only isEmpty(). The name is returned as
// a string of its own, so it stays usable after the list has been reloaded.
QString SelectedGroup(const QTreeWidget *groups)
{
    return groups && groups->currentItem() ? groups->currentItem()->text(0).trimmed() : QString();
}

// Asks for a group name with the input box; empty when cancelled or blank.
QString AskGroupName(QWidget *owner, const QString &caption, const QString &prompt, const QString &proposal, int width)
{
    TfrmCorvalInput box(owner);
    box.setWindowTitle(caption);
    box.Label1->setText(prompt);
    box.Edit1->setText(proposal);
    // Only the width is set; long prompts such as the duplicate command's get 600, the others 350.
    box.resize(width, box.height());
    // Any result other than 1 counts as cancelled. The caller then receives the same empty string
    // as for a blank name, so it needs just one test for both.
    if (box.ShowModal() != 1)
        return QString();
    return box.Edit1->text().trimmed();
}

// The object name is the key by which Enable finds the entry again each time the menu opens, so it
// has to be unique within the menu and spelled the same in both places. The menu owns the action;
// the returned pointer is for connecting it.
QAction *AddItem(QMenu *menu, const char *name, const QString &caption, const QString &shortcut = QString())
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    return a;
}

// A name that matches no entry is passed over silently, so a misspelt one leaves its entry in the
// state it had before.
void Enable(QMenu *menu, const char *name, bool enabled)
{
    if (QAction *a = menu->findChild<QAction *>(QLatin1String(name)))
        a->setEnabled(enabled);
}

// Enter in either list of the page.
class TQGListKeys : public QObject
{
public:
    // The list is the parent, so the filter is destroyed with it. The module is held by reference
    // and must outlive the filter.
    TQGListKeys(TGroupsModule &groups, QObject *parent)
        : QObject(parent)
        , m_groups(groups)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Stays false unless the handler reports that it used the key. Returning true stops the
        // event here; false lets the list treat the key as usual.
        bool used = false;
        GuardedStep([&] { used = m_groups.QGListKeyPressed(watched, key->key(), key->modifiers()); });
        return used;
    }

private:
    TGroupsModule &m_groups;
};

} // namespace

// --- Keys and menus of the two lists.

void TGroupsModule::ConnectQGListMenusAndKeys()
{
    // Run this once per pair of lists, after both have been created. A second run would add
    // another connection, and one right click would then ask for the menu twice; a list that is
    // still null is skipped and gets neither keys nor menu.
    for (QTreeWidget *list : { Controls.ListViewQuickGroups, Controls.ListViewItems }) {
        if (!list)
            continue;
        list->installEventFilter(new TQGListKeys(*this, list));
        // With this policy Qt emits customContextMenuRequested instead of handling the context
        // menu itself; without it the connection below would never fire.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        const bool groupList = list == Controls.ListViewQuickGroups;
        // The list is the context object, so the connection ends when the list is destroyed and
        // the captured pointer is not used after that.
        QObject::connect(list, &QWidget::customContextMenuRequested, list, [this, list, groupList](const QPoint &pos) {
            // For scroll areas such as a tree widget the signal gives the position in viewport
            // coordinates. Mapping it from the list itself would shift the menu by the header and
            // frame.
            const QPoint global = list->viewport()->mapToGlobal(pos);
            GuardedStep([&] {
                if (groupList)
                    popupQGTablePopup(global);
                else
                    PopupMenuQGItemsPopup(global);
            });
        });
    }
}

// Returns true only when the key started a launch, which makes the event filter swallow it.
bool TGroupsModule::QGListKeyPressed(QObject *list, int key, Qt::KeyboardModifiers modifiers)
{
    // Enter on the numeric keypad arrives with KeypadModifier set, so that bit is masked out
    // before the test. Keypad Enter alone therefore counts, while Ctrl+Enter still leaves a
    // modifier and is passed on to the list.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Without a current row there is nothing to launch, and the key falls through to the list.
    if (list == Controls.ListViewQuickGroups && Controls.ListViewQuickGroups->currentItem()) {
        btnLoadHighlightedQGClick(true);
        return true;
    }
    if (list == Controls.ListViewItems && Controls.ListViewItems->currentItem()) {
        LaunchSelectedQuickGroupItem();
        return true;
    }
    return false;
}

// The menu is built on the first call and kept for later ones, owned by the main window. Its
// entries never change after that, only their enabled states, which are worked out afresh from the
// selection and the tabs on each call.
void TGroupsModule::popupQGTablePopup(const QPoint &globalPos)
{
    if (!popupQGTable) {
        QMenu *m = popupQGTable = new QMenu(&Window.Window());
        m->setObjectName(QStringLiteral("popupQGTable"));
        // Connects an entry to a handler run inside GuardedStep. The handler receives the module
        // and the action itself, which serves as Sender for the click methods. The menu is the
        // context object, so the connections go when it does.
        auto on = [this, m](QAction *a, auto handler) {
            QObject::connect(a, &QAction::triggered, m, [this, a, handler] { GuardedStep([&] { handler(this, a); }); });
        };
        on(AddItem(m, "LaunchselectedQuickGroup1", QStringLiteral("Launch selected QuickGroup")),
           [](TGroupsModule *g, QObject *) { g->btnLoadHighlightedQGClick(true); });
        on(AddItem(m, "LaunchcheckedQuickGroups1", QStringLiteral("Launch checked QuickGroups"),
                   QStringLiteral("Ctrl+G")),
           [](TGroupsModule *g, QObject *a) { g->btnLoadCheckedQuickGroupsClick(a); });
        m->addSeparator();
        on(AddItem(m, "NewQuickGroup1", QStringLiteral("New...")),
           [](TGroupsModule *g, QObject *a) { g->btnAddNewQGClick(a); });
        on(AddItem(m, "EditQuickGroup1", QStringLiteral("Edit, Rename...")),
           [](TGroupsModule *g, QObject *a) { g->btnEditHighlightedQGClick(a); });
        on(AddItem(m, "DeleteQuickGroup1", QStringLiteral("Delete...")),
           [](TGroupsModule *g, QObject *a) { g->btnDeletedHighlightedQGClick(a); });
        on(AddItem(m, "ChangeQuickGroupIcon1", QStringLiteral("Change icon...")),
           [](TGroupsModule *g, QObject *a) { g->btnChangeQGIconClick(a); });
        // Handled by the main window, not by this module; the action passed along is what tells
        // the window which command was chosen.
        on(AddItem(m, "Addthistabpagesicontothecustomiconlist2",
                   QStringLiteral("Add current web page's icon to the custom icon list")),
           [](TGroupsModule *g, QObject *a) { g->Window.btnGenericButtonClick(a); });
        m->addSeparator();
        on(AddItem(m, "AddcurrenttabtothisQuickGroup1", QStringLiteral("Add current tab to this QuickGroup")),
           [](TGroupsModule *g, QObject *a) { g->AddcurrenttabtothisQuickGroupClick(a); });
        on(AddItem(m, "AddalltabstothisQuickGroup1", QStringLiteral("Add all tabs (current layer) to this QuickGroup")),
           [](TGroupsModule *g, QObject *) { g->AddTabsToThisQuickGroupClick(false); });
        on(AddItem(m, "AddcheckedtabstothisQuickGroup1",
                   QStringLiteral("Add checked tabs (current layer) to this QuickGroup")),
           [](TGroupsModule *g, QObject *) { g->AddTabsToThisQuickGroupClick(true); });
        m->addSeparator();
        on(AddItem(m, "SaveacopyofthisQuickGroupas1", QStringLiteral("Duplicate this QuickGroup as...")),
           [](TGroupsModule *g, QObject *a) { g->SaveacopyofthisQuickGroupas1Click(a); });
        m->addSeparator();
        // Has no handler on purpose: choosing any entry already closes a Qt menu.
        AddItem(m, "CloseQGTableMenu1", QStringLiteral("Close this menu"));
    }
    const bool groupSelected = Controls.ListViewQuickGroups && Controls.ListViewQuickGroups->currentItem();
    // The page argument of ButtonStates is false because this menu acts on groups alone. Whether
    // the "launch checked" button is showing, the number of tabs on the active layer and whether
    // one of them is checked decide the rest.
    const QGPageRules::TGroupMenuState state = QGPageRules::GroupMenuState(
        QGPageRules::ButtonStates(groupSelected, false), btnLaunchCheckQGs && btnLaunchCheckQGs->isVisible(),
        m_services->LayerTabCount(m_services->ActiveLayer()), AnyTabCheckedOnActiveLayer());
    QMenu *m = popupQGTable;
    Enable(m, "LaunchselectedQuickGroup1", state.launchSelected);
    Enable(m, "LaunchcheckedQuickGroups1", state.launchChecked);
    Enable(m, "NewQuickGroup1", state.newGroup);
    Enable(m, "EditQuickGroup1", state.edit);
    Enable(m, "DeleteQuickGroup1", state.remove);
    Enable(m, "ChangeQuickGroupIcon1", state.changeIcon);
    // Adding to "this" group needs a selected group.
    Enable(m, "AddcurrenttabtothisQuickGroup1", state.addCurrentTab && groupSelected);
    // The rule for the state looks at the tabs, so the selected group has to be added to the
    // condition for all three "add" entries.
    Enable(m, "AddalltabstothisQuickGroup1", state.addAllTabs && groupSelected);
    Enable(m, "AddcheckedtabstothisQuickGroup1", state.addCheckedTabs && groupSelected);
    Enable(m, "SaveacopyofthisQuickGroupas1", state.duplicate);
    // Comes last, since the entries must have their new states before the menu is shown.
    PopupMenuThroughSeam(m, globalPos);
}

// Works like popupQGTablePopup, with one menu built on demand and refreshed on each opening, but
// its states depend on two selections: the group on one side and the page row on the other. The
// three "add tabs" entries call the same handlers as in the group menu and carry names ending in 2
// here.
void TGroupsModule::PopupMenuQGItemsPopup(const QPoint &globalPos)
{
    if (!PopupMenuQGItems) {
        QMenu *m = PopupMenuQGItems = new QMenu(&Window.Window());
        m->setObjectName(QStringLiteral("PopupMenuQGItems"));
        // Same wiring as in the group menu: guarded, with the action as Sender, and bound to the
        // life of this menu.
        auto on = [this, m](QAction *a, auto handler) {
            QObject::connect(a, &QAction::triggered, m, [this, a, handler] { GuardedStep([&] { handler(this, a); }); });
        };
        on(AddItem(m, "LaunchselectedQuickGroupPage1", QStringLiteral("Launch selected QuickGroup Page")),
           [](TGroupsModule *g, QObject *) { g->LaunchSelectedQuickGroupItem(); });
        on(AddItem(m, "LaunchcheckedQuickGroupPages1", QStringLiteral("Launch checked QuickGroup Pages"),
                   QStringLiteral("Ctrl+G")),
           [](TGroupsModule *g, QObject *a) { g->btnLaunchQGItemsCheckedClick(a); });
        m->addSeparator();
        on(AddItem(m, "NewQGItem1", QStringLiteral("New...")),
           [](TGroupsModule *g, QObject *a) { g->btnInsertQGItemClick(a); });
        on(AddItem(m, "EditQGItem1", QStringLiteral("Edit, Rename...")),
           [](TGroupsModule *g, QObject *a) { g->btnEditQGItemClick(a); });
        QAction *remove = AddItem(m, "DeleteQGItem1", QStringLiteral("Delete"));
        remove->setToolTip(QStringLiteral("Once deleted you can undelete this item from the Undo Recycler"));
        on(remove, [](TGroupsModule *g, QObject *a) { g->btnDeleteQGItemClick(a); });
        on(AddItem(m, "ChangeQGItemIcon1", QStringLiteral("Change icon...")),
           [](TGroupsModule *g, QObject *a) { g->btnQGDetailIconChangeClick(a); });
        on(AddItem(m, "Addthistabpagesicontothecustomiconlist3",
                   QStringLiteral("Add current web page's icon to the custom icon list")),
           [](TGroupsModule *g, QObject *a) { g->Window.btnGenericButtonClick(a); });
        m->addSeparator();
        on(AddItem(m, "AddcurrenttabtothisQuickGroup2", QStringLiteral("Add current tab to this QuickGroup")),
           [](TGroupsModule *g, QObject *a) { g->AddcurrenttabtothisQuickGroupClick(a); });
        on(AddItem(m, "AddalltabstothisQuickGroup2", QStringLiteral("Add all tabs (current layer) to this QuickGroup")),
           [](TGroupsModule *g, QObject *) { g->AddTabsToThisQuickGroupClick(false); });
        on(AddItem(m, "AddcheckedtabstothisQuickGroup2",
                   QStringLiteral("Add checked tabs (current layer) to this QuickGroup")),
           [](TGroupsModule *g, QObject *) { g->AddTabsToThisQuickGroupClick(true); });
        m->addSeparator();
        // The Sender given here travels on to btnDeleteQGItemClick if the user agrees to remove
        // the original page.
        on(AddItem(m, "MovetoQuickGroup1", QStringLiteral("Move this page to QuickGroup...")),
           [](TGroupsModule *g, QObject *a) { g->MovetoQuickGroup1Click(a); });
        on(AddItem(m, "StartanewQuickGroupwiththisItem1", QStringLiteral("Start a new QuickGroup with this page...")),
           [](TGroupsModule *g, QObject *a) { g->StartanewQuickGroupwiththisItem1Click(a); });
        m->addSeparator();
        AddItem(m, "CloseQGItemsMenu1", QStringLiteral("Close this menu"));
    }
    const bool groupSelected = Controls.ListViewQuickGroups && Controls.ListViewQuickGroups->currentItem();
    const bool pageSelected = Controls.ListViewItems && Controls.ListViewItems->currentItem();
    // Unlike the group menu this one also passes the page selection and the number of rows, which
    // is taken as 0 when the page list does not exist.
    const QGPageRules::TPageMenuState state =
        QGPageRules::PageMenuState(QGPageRules::ButtonStates(groupSelected, pageSelected),
                                   btnLaunchCheckQGDetailItems && btnLaunchCheckQGDetailItems->isVisible(),
                                   Controls.ListViewItems ? Controls.ListViewItems->topLevelItemCount() : 0,
                                   m_services->LayerTabCount(m_services->ActiveLayer()), AnyTabCheckedOnActiveLayer());
    QMenu *m = PopupMenuQGItems;
    Enable(m, "LaunchselectedQuickGroupPage1", state.launchSelected);
    Enable(m, "LaunchcheckedQuickGroupPages1", state.launchChecked);
    // A new page needs the group it goes into.
    Enable(m, "NewQGItem1", state.newPage && groupSelected);
    Enable(m, "EditQGItem1", state.edit);
    Enable(m, "DeleteQGItem1", state.remove);
    Enable(m, "ChangeQGItemIcon1", state.changeIcon);
    Enable(m, "AddcurrenttabtothisQuickGroup2", state.addCurrentTab && groupSelected);
    Enable(m, "AddalltabstothisQuickGroup2", state.addAllTabs && groupSelected);
    Enable(m, "AddcheckedtabstothisQuickGroup2", state.addCheckedTabs && groupSelected);
    // This state and the next are used as they come from PageMenuState; both handlers check the
    // group and the row once more before they act.
    Enable(m, "MovetoQuickGroup1", state.move);
    Enable(m, "StartanewQuickGroupwiththisItem1", state.startNew);
    PopupMenuThroughSeam(m, globalPos);
}

// --- Filing.

void TGroupsModule::ShowFilingNotice(const QString &text)
{
    m_services->ShowNotice(kNoticeCode, kNoticePriority, kNoticeTicks, text);
}

// Takes the group's name first, files the tab, then reloads the list and selects the group again
// by that name. If the store does not take the tab, there is no notice and the list stays as it
// is.
void TGroupsModule::AddcurrenttabtothisQuickGroupClick(QObject *)
{
    const QString group = SelectedGroup(Controls.ListViewQuickGroups);
    TTabFacts tab;
    if (group.isEmpty() || !ActiveTabFacts(tab))
        return;
    if (!Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::Tab, group))
        return;
    ShowFilingNotice(QStringLiteral("Added to ") + QGPageRules::GroupLabel(group));
    LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(group);
}

// Shared by the "all tabs" and "checked tabs" entries of both menus. The group is the one selected
// in the list; the picker is not involved.
void TGroupsModule::AddTabsToThisQuickGroupClick(bool checkedOnly)
{
    const QString group = SelectedGroup(Controls.ListViewQuickGroups);
    if (group.isEmpty())
        return;
    // The store gathers the tabs itself through the window services and returns how many it filed.
    // That number goes into the notice, so 3 with checkedOnly set reads "Added 3 checked tabs to"
    // and the group's label. At 0 or below nothing is announced or reloaded.
    const int count = Store().SaveAllorCheckedIfTrueTPsToExistingQG(checkedOnly, group, false, *m_services);
    if (count <= 0)
        return;
    ShowFilingNotice(QStringLiteral("Added ") + QString::number(count) +
                     (checkedOnly ? QStringLiteral(" checked tabs to ") : QStringLiteral(" tabs to ")) +
                     QGPageRules::GroupLabel(group));
    LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(group);
}

// Files the active tab under a name the user types. The steps are: read the tab, ask for the name,
// clean and check it, create the group if needed, add the tab, then refresh the list and select
// the group.
void TGroupsModule::CreateanewTabsetusingthistab1Click(QObject *)
{
    // Does nothing during startup or while one of the group dialogs is open, so a second dialog
    // cannot be stacked on the first.
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, false);
    // The tab's facts are read before the name is asked for: the caption supplies the proposed
    // name, and without an active tab the user is not asked at all.
    TTabFacts tab;
    if (!ActiveTabFacts(tab))
        return;
    const QString typed = AskGroupName(&Window.Window(), QStringLiteral("  Corvalon - Add a New QuickGroup"),
                                       QStringLiteral("Enter a name for the new QuickGroup"),
                                       QGPageRules::ProposedGroupNameForTab(tab.caption), 350);
    // The cleaned name is what gets checked, created and shown from here on; the typed text is not
    // used again. A cancelled box arrives here as an empty string and goes through the same check.
    const QString name = QGPageRules::CleanGroupName(typed).trimmed();
    if (QGPageRules::CheckGroupName(name) != QGPageRules::TNameProblem::None) {
        m_services->ShowInfoMessage(QStringLiteral("\r\r     (QuickGroup not saved)"));
        return;
    }
    // A group of that name is simply added to.
    const bool created = Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(name, kGeneral);
    Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::Tab, name);
    if (created || Store().GroupExists(name))
        LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(name);
    sSelectedQGName = name;
    ShowFilingNotice(QStringLiteral("Saved in new QuickGroup:  ") + name);
}

// A second entry point to the same command; changes belong in CreateanewTabsetusingthistab1Click.
void TGroupsModule::StartNewQuickGroup1Click(QObject *Sender)
{
    CreateanewTabsetusingthistab1Click(Sender);
}

void TGroupsModule::AddToHoldingTank1Click(QObject *Sender)
{
    btnAddToHoldingTankClick(Sender);
}

// Files the active tab without asking anything, because the target is a group with a fixed name
// that is created the first time it is needed.
void TGroupsModule::btnAddToHoldingTankClick(QObject *)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, false);
    TTabFacts tab;
    if (!ActiveTabFacts(tab))
        return;
    const QString tank = QGroupFile::kHoldingTankName;
    // The group has to exist before the tab is added. The result is kept because a newly created
    // tank calls for a list reload further down.
    const bool created = Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(tank, kGeneral);
    if (!Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::Tab, tank))
        return;
    ShowFilingNotice(QStringLiteral("Added to ") + tank);
    // Reloads when the tank is new, and otherwise only if there is a list to bring up to date.
    if (created || Controls.ListViewQuickGroups)
        LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(tank);
}

// Copies the selected page into a group the user names. The original row stays in its own group;
// MovetoQuickGroup1Click is the command that can remove it.
void TGroupsModule::StartanewQuickGroupwiththisItem1Click(QObject *)
{
    if (Run.bStartingUp)
        return;
    const QString source = SelectedGroup(Controls.ListViewQuickGroups);
    const QTreeWidgetItem *row = Controls.ListViewItems ? Controls.ListViewItems->currentItem() : nullptr;
    if (source.isEmpty() || !row)
        return;
    // The row's line is read twice because each reader supplies part of the record: PageOfLine
    // gives the address, trust level and rediZevu, ReadPageLine the title and the icon's name.
    const TLaunchPage page = QGroupLaunch::PageOfLine(row->data(0, kRoleLine).toString(), source);
    const QGroupFile::TPageLine fields = QGroupFile::ReadPageLine(row->data(0, kRoleLine).toString());
    // Proposes the first 30 characters of the page title, so a title of 45 characters loses its
    // last 15, and then any blanks at either end.
    const QString typed =
        AskGroupName(&Window.Window(), QStringLiteral("  Corvalon - Add a New QuickGroup"),
                     QStringLiteral("Enter a name for the new QuickGroup"), fields.title.left(30).trimmed(), 350);
    const QString name = QGPageRules::CleanGroupName(typed).trimmed();
    if (QGPageRules::CheckGroupName(name) != QGPageRules::TNameProblem::None) {
        m_services->ShowInfoMessage(QStringLiteral("\r\r       (QuickGroup not saved)"));
        return;
    }
    Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(name, kGeneral);
    // The line holds the icon by name, while the store wants its position in slistQGIconNames.
    // indexOf gives -1 for an unknown name, which max turns into 0, so such a page gets the first
    // icon of the list.
    const int iconIndex = std::max(0, int(Store().slistQGIconNames.indexOf(fields.icon)));
    Store().AddThePassedQGItemToQuickGroupNamed(fields.title, page.trustLevel, name, iconIndex, page.url,
                                                page.rediZevu);
    LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(name);
    ShowFilingNotice(QStringLiteral("Saved in new QuickGroup:  ") + name);
}

// Writes the selected group under a second name. The source is only read, and each refusal leaves
// the method before DuplicateGroup is reached.
void TGroupsModule::SaveacopyofthisQuickGroupas1Click(QObject *)
{
    const QString source = SelectedGroup(Controls.ListViewQuickGroups);
    if (Run.bStartingUp || source.isEmpty())
        return;
    // For a group called News the box proposes "News (copy)", so accepting the proposal does not
    // run into the source's own name.
    const QString typed = AskGroupName(&Window.Window(), QStringLiteral("  Save a Copy of Existing QuickGroup    "),
                                       QStringLiteral("Duplicate QuickGroup '") + source + QStringLiteral("' as:"),
                                       source + QStringLiteral(" (copy)"), 600);
    const QString name = QGPageRules::CleanGroupName(typed).trimmed();
    // The source's own name is refused here, ahead of the replace question, because otherwise the
    // user could agree to replace a group with itself. The comparison is exact, including upper
    // and lower case.
    if (QGPageRules::CheckGroupName(name) != QGPageRules::TNameProblem::None || name == source) {
        m_services->ShowInfoMessage(QStringLiteral("\r\r       (QuickGroup not saved)"));
        return;
    }
    // Another group of that name is replaced only when the user says so.
    if (Store().GroupExists(name) &&
        MessageDlgCorval(QStringLiteral("QuickGroup Already Exists"),
                         QStringLiteral("\rA QuickGroup named '") + name + QStringLiteral("' already exists.") +
                             QStringLiteral("\r\r") + QStringLiteral("Do you want to replace it with this copy?"),
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
        return;
    // When the copy fails, the method ends without a message and the list keeps its rows and
    // selection.
    if (!Store().DuplicateGroup(source, name))
        return;
    LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(name);
    m_services->ShowInfoMessage(QStringLiteral("\r\rDuplicated QuickGroup '") + source + QStringLiteral("' as") +
                                QStringLiteral("\r\r") + QStringLiteral("     '") + name + u'\'');
}

// --- Filing into a group chosen in the picker.

bool TGroupsModule::GetQGNameFromQGList(bool withPageTitle, const QString &caption, QString &groupName,
                                        QString &pageTitle)
{
    // Cleared first, so groupName is empty after a cancelled call. pageTitle is written only on
    // success and keeps the caller's text otherwise.
    groupName.clear();
    // The picker is filled from the page's own list, so the groups must have been loaded into it
    // even if the user has not opened the page yet.
    CheckAndLoadQuickGroups1stTimeIfNeededProc();
    // The dialog is created once and reused. Caption, title field and rows are therefore set on
    // each call; anything left out would still show the values of the previous use.
    if (!frmQGList)
        frmQGList = new TfrmQGList(&Window.Window());
    TfrmQGList *d = frmQGList;
    d->setWindowTitle(QStringLiteral("Corvalon - ") +
                      (caption.isEmpty() ? QStringLiteral("Select QuickGroup") : caption));
    d->lblPageTitle->setVisible(withPageTitle);
    d->edtPageTitle->setVisible(withPageTitle);
    d->edtPageTitle->setText(withPageTitle ? pageTitle.trimmed() : QString());
    // Puts the cursor at the start so that a long title shows its beginning and not its end.
    d->edtPageTitle->setCursorPosition(0);
    d->FillFrom(Controls.ListViewQuickGroups, sLastPickedQuickGroup);

    // Describes the dialog for ModalSeam. The group names are copied into options, and the
    // answer's index is later resolved against this same copy, so both must keep the order of
    // Groups().
    ModalRequest request;
    request.kind = QStringLiteral("quickGroupPicker");
    request.title = d->windowTitle();
    request.options = d->Groups();
    request.initial = d->edtPageTitle->text();
    // Stays true exactly while the dialog runs. There is no return between here and the line that
    // clears it; keep it so, or the module would go on believing that its dialog is open.
    bOwnDialogShowing = true;
    if (TModalUIBracket *bracket = InstalledModalUIBracket())
        bracket->WriteSupplementalModelessFlag(false);
    // A scripted answer names the row by its index and may give the page title.
    const ModalAnswer answer = ModalSeam::runDialog(*d, request, QDialog::Rejected, [d](ModalAnswer &a) {
        // Turns the user's choice into the same form as a scripted answer. If the selected name is
        // not among the groups, indexOf gives -1 and the call ends as not accepted.
        a.index = int(d->Groups().indexOf(d->SelectedGroup()));
        a.text = d->edtPageTitle->text();
    });
    // Restores the flag lowered before the dialog. The bracket is looked up again instead of
    // keeping the earlier pointer across the modal loop.
    if (TModalUIBracket *bracket = InstalledModalUIBracket())
        bracket->WriteSupplementalModelessFlag(true);
    bOwnDialogShowing = false;
    // The index has to lie inside the list handed out: with four groups 0 to 3 pass, while -1 and
    // 4 are treated like a cancel.
    if (answer.result != QDialog::Accepted || answer.index < 0 || answer.index >= request.options.size())
        return false;
    groupName = request.options.at(answer.index);
    // Remembered so that the next FillFrom receives this group as the one last picked.
    sLastPickedQuickGroup = groupName;
    // An emptied title field does not produce a page without a title: the title first offered is
    // used again.
    if (withPageTitle)
        pageTitle = (answer.text.isEmpty() ? request.initial : answer.text).trimmed();
    return !groupName.isEmpty();
}

// Files the active tab into a group chosen in the picker, under a title the user can edit there.
void TGroupsModule::FilethistabintoanexistingQuickGroup1Click(QObject *)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    TTabFacts tab;
    if (!ActiveTabFacts(tab))
        return;
    QString group;
    // Goes in as the proposed title and comes back as the one the user settled on.
    QString title = tab.caption.trimmed();
    if (!GetQGNameFromQGList(true, QStringLiteral("Add Current Tab to Existing QuickGroup"), group, title))
        return;
    // Only this local copy of the tab's facts gets the new title, with two blanks in front; the
    // caption of the open tab is not touched.
    tab.caption = QStringLiteral("  ") + title;
    if (!Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::Tab, group))
        return;
    ShowFilingNotice(QStringLiteral("Added to ") + QGPageRules::GroupLabel(group));
    LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(group);
}

// A second entry point to the same command.
void TGroupsModule::AddtothisQuickGroup1Click(QObject *Sender)
{
    FilethistabintoanexistingQuickGroup1Click(Sender);
}

void TGroupsModule::FileallcheckedtabsintoanexistingQuickGroup1Click(QObject *Sender)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, false);
    // The menu's checked-tabs entry files the checked tabs; its all-tabs entry and Ctrl+Alt+A
    // all of them.
    const auto *item = qobject_cast<QAction *>(Sender);
    // The choice hangs on the entry's caption and is case-sensitive, so rewording the menu text
    // also means changing this test. A null Sender, or one that is not an action, files all tabs.
    const bool checkedOnly = item && item->text().contains(QStringLiteral("Checked Tabs"));
    QString group;
    // The picker needs a variable for the title, but with withPageTitle false it neither shows nor
    // writes one.
    QString unused;
    if (!GetQGNameFromQGList(false,
                             checkedOnly ? QStringLiteral("Add Checked Tabs (Current Layer) to QuickGroup")
                                         : QStringLiteral("Add All Tabs (Current Layer) to QuickGroup"),
                             group, unused))
        return;
    m_services->RepaintWindow();
    const int count = Store().SaveAllorCheckedIfTrueTPsToExistingQG(checkedOnly, group, false, *m_services);
    if (count > 0)
        ShowFilingNotice(QStringLiteral("Added ") + QString::number(count) +
                         (checkedOnly ? QStringLiteral(" checked tabs to ") : QStringLiteral(" tabs to ")) +
                         QGPageRules::GroupLabel(group));
    // Reached even when no tab was filed, so the picked group ends up selected in either case;
    // only the notice depends on the count.
    LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(group);
}

// Moves by copying first and deleting afterwards. The page is added to the target, the user is
// asked about the original, and only then is that removed, so a failed or declined step leaves the
// original in place.
void TGroupsModule::MovetoQuickGroup1Click(QObject *Sender)
{
    if (Run.bStartingUp)
        return;
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    QTreeWidget *pages = Controls.ListViewItems;
    const QString source = SelectedGroup(groups);
    const QTreeWidgetItem *row = pages ? pages->currentItem() : nullptr;
    if (source.isEmpty() || !row)
        return;
    // The cast is needed because indexOfTopLevelItem takes a non-const pointer; the row is only
    // looked up. Position and line are saved now because the reload below reads the rows afresh,
    // after which the row pointer must not be used.
    const int pageRow = pages->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(row));
    const QString line = row->data(0, kRoleLine).toString();
    const TLaunchPage page = QGroupLaunch::PageOfLine(line, source);
    const QGroupFile::TPageLine fields = QGroupFile::ReadPageLine(line);
    QString target;
    QString title = fields.title;
    if (!GetQGNameFromQGList(true, QStringLiteral("Move Item to QuickGroup"), target, title))
        return;
    m_services->RepaintWindow();
    const int iconIndex = std::max(0, int(Store().slistQGIconNames.indexOf(fields.icon)));
    // Returning here when the copy fails is what protects the original: the question about
    // deleting it is never reached.
    if (!Store().AddThePassedQGItemToQuickGroupNamed(title, page.trustLevel, target, iconIndex, page.url,
                                                     page.rediZevu))
        return;
    LoadExistingQGroupsIntoListView(false);
    // When the page is filed into its own group the question is skipped, and the group then holds
    // both the old entry and the new one.
    if (target == source) {
        SelectQuickGroupOrFirst(target);
        return;
    }
    const bool removeOriginal =
        MessageDlgCorval(QStringLiteral("QuickGroup Web Page Item Copied"),
                         QStringLiteral("\r\rYou have copied a Web Page Item to the '") + target +
                             QStringLiteral("'.") + QStringLiteral("\r\r") +
                             QStringLiteral("Do you wish to delete the original item from the '") + source +
                             QStringLiteral("')?") + u'\r',
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) == kResultYes;
    if (!removeOriginal) {
        SelectQuickGroupOrFirst(target);
        return;
    }
    // The source's pages are read afresh and the page deleted with its undo entry.
    SelectQuickGroupOrFirst(source);
    // Deletes only if the saved position still holds the very same line. If the list has become
    // shorter, say four rows with pageRow at 4, or another page has moved there, nothing is
    // deleted and the copy simply remains.
    if (pageRow < pages->topLevelItemCount() && pages->topLevelItem(pageRow)->data(0, kRoleLine).toString() == line) {
        // The delete handler is given no row, so the page has to be made the current one first.
        pages->setCurrentItem(pages->topLevelItem(pageRow));
        btnDeleteQGItemClick(Sender);
    }
}

// --- Links of the page menu.

void TGroupsModule::FileLinkIntoChosenQuickGroup(const QString &link, const QString &linkText)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    // The record filed stands for the link: the active tab gives its trust level and the title
    // of the page the link came from.
    TTabFacts tab;
    // A missing active tab does not stop the command, since the link is what is being filed; the
    // title is then built from the link text alone.
    const bool haveTab = ActiveTabFacts(tab);
    // These fields are overwritten after ActiveTabFacts has filled the record; the other way round
    // the tab's own address would replace the link.
    tab.url = link.trimmed();
    tab.rediZevu = false;
    if (tab.url.isEmpty())
        return;
    QString group;
    QString title = QGPageRules::LinkShortcutTitle(linkText, haveTab ? tab.caption : QString());
    if (!GetQGNameFromQGList(true, QStringLiteral("Add Shortcut URL to Existing QuickGroup"), group, title))
        return;
    m_services->RepaintWindow();
    tab.caption = title.trimmed();
    // The link is passed twice, inside the record and as the separate address argument.
    if (!Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::QuickGroupLink, group, tab.url))
        return;
    LoadExistingQGroupsIntoListView(false);
    ScrollIntoViewAndSelectSpecifiedQGroup(group);
}

// Files a link into the holding tank without a dialog, creating the tank when it is missing.
void TGroupsModule::FileLinkIntoHoldingTank(const QString &link)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, false);
    TTabFacts tab;
    // Here an active tab is required, unlike in FileLinkIntoChosenQuickGroup. Its record goes to
    // the store unchanged and the link travels beside it as the last argument, with
    // HoldingTankLink telling the store which case it is.
    if (link.trimmed().isEmpty() || !ActiveTabFacts(tab))
        return;
    const QString tank = QGroupFile::kHoldingTankName;
    const bool created = Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(tank, kGeneral);
    if (!Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::HoldingTankLink, tank, link.trimmed()))
        return;
    ShowFilingNotice(QStringLiteral("Added to ") + tank);
    if (created || Controls.ListViewQuickGroups)
        LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(tank);
}
