// New and edit of groups and pages from the QuickGroups page: the new-group dialog, the group
// properties dialog and the page editor, and the QuickGroups button's menu.
#include "groupsmodule.h"

#include "foundation/controlhost.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/handoverseams.h"
#include "foundation/inputbox.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "groups/groupswindowservices.h"
#include "groups/qgpagerules.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "mainwindow/windowhost.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

namespace {

constexpr int kRoleLine = Qt::UserRole; // the page row's line in its group file (groupspage.cpp)
// Column 0 of a group row holds the group's name (see RowCaption) and this column its category,
// which the edit dialog and the replace path of the new-group dialog read back from the row.
constexpr int kColCategory = 1;
constexpr int kNoticeCode = 12;
constexpr int kNoticeTicks = 175;

// A null row gives an empty string, so callers that need a real group test the row themselves
// before they use the caption.
QString RowCaption(const QTreeWidgetItem *row)
{
    return row ? row->text(0).trimmed() : QString();
}

} // namespace

// Without a timer object the answer is false, so the commands that ask this are not held back by a
// missing timer.
bool TGroupsModule::PostStartupLoading() const
{
    return MasterTimer && MasterTimer->state.bPostStartupLoading;
}

// Either dialog counts, and one not yet created counts as not visible. The page editor is not
// looked at here, so an open page editor does not make this true.
bool TGroupsModule::GroupDialogVisible() const
{
    return (frmEditTabsetMaster && frmEditTabsetMaster->isVisible()) ||
        (frmAddTabsetMaster && frmAddTabsetMaster->isVisible());
}

// The two dialogs are tested separately and built at most once while their pointers stay set. The
// connections belong inside the creation blocks: made on every call, one click would run its
// handler several times. The dialog is also the context object of its connections, so they end
// when it is destroyed.
void TGroupsModule::CreateQuickGroupDialogsIfNeeded()
{
    QWidget *owner = &Window.Window();
    if (!frmEditTabsetMaster) {
        frmEditTabsetMaster = new TfrmEditTabsetMaster(owner);
        TfrmEditTabsetMaster *d = frmEditTabsetMaster;
        QObject::connect(d->btnOK, &QPushButton::clicked, d,
                         [this] { GuardedStep([&] { EditTabsetMasterSaveClick(); }); });
        QObject::connect(d->btnAddCategory, &QPushButton::clicked, d,
                         [this, d] { GuardedStep([&] { AddCategoryClick(d, d->comboCategory, d->btnOK); }); });
        // The number passed on picks what is added: 0 the current tab, 2 the checked tabs, 1 all
        // tabs. EditTabsetMasterAddTabsClick tests for 0 and 2 and treats other values as all
        // tabs.
        QObject::connect(d->btnAddCurrentTab, &QPushButton::clicked, d,
                         [this] { GuardedStep([&] { EditTabsetMasterAddTabsClick(0); }); });
        QObject::connect(d->btnAddCheckedTabs, &QPushButton::clicked, d,
                         [this] { GuardedStep([&] { EditTabsetMasterAddTabsClick(2); }); });
        QObject::connect(d->btnAddAllTabs, &QPushButton::clicked, d,
                         [this] { GuardedStep([&] { EditTabsetMasterAddTabsClick(1); }); });
    }
    if (!frmAddTabsetMaster) {
        frmAddTabsetMaster = new TfrmAddTabsetMaster(owner);
        TfrmAddTabsetMaster *d = frmAddTabsetMaster;
        QObject::connect(d->btnSaveNewTabSet, &QPushButton::clicked, d,
                         [this] { GuardedStep([&] { AddTabsetSaveClick(false); }); });
        QObject::connect(d->btnReplaceExistingTabset, &QPushButton::clicked, d,
                         [this] { GuardedStep([&] { AddTabsetSaveClick(true); }); });
        QObject::connect(d->btnAddCategory, &QPushButton::clicked, d,
                         [this, d] { GuardedStep([&] { AddCategoryClick(d, d->comboCategory, d->rgTabsToSave); }); });
    }
}

// --- Facts of the window's tabs.

bool TGroupsModule::ActiveTabFacts(TTabFacts &facts) const
{
    // Walks the active layer by position and skips positions for which TabAt fails. The result
    // goes through a local copy, so facts is left untouched when false is returned; callers must
    // test the return value before they use it.
    const int layer = m_services->ActiveLayer();
    for (int position = 0; position < m_services->LayerTabCount(layer); ++position) {
        TTabFacts tab;
        if (m_services->TabAt(layer, position, tab) && tab.isActiveTab) {
            facts = tab;
            return true;
        }
    }
    return false;
}

bool TGroupsModule::AnyTabCheckedOnActiveLayer() const
{
    const int layer = m_services->ActiveLayer();
    for (int position = 0; position < m_services->LayerTabCount(layer); ++position) {
        TTabFacts tab;
        if (m_services->TabAt(layer, position, tab) && tab.checked)
            return true;
    }
    return false;
}

// --- Messages of the dialogs.

bool TGroupsModule::AskYesNo(TTabsetToolWindow *dialog, const QString &title, const QString &text)
{
    // The flag is up exactly as long as the box is open, so it must be lowered before this
    // returns. Anything but an explicit Yes, closing the box included, counts as a refusal, and
    // the callers then leave their data unchanged.
    dialog->bMessageUp = true;
    const int answer =
        MessageDlgCorval(title, text, kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    dialog->bMessageUp = false;
    return answer == kResultYes;
}

void TGroupsModule::TellFromDialog(TTabsetToolWindow *dialog, const QString &text, bool warning)
{
    dialog->bMessageUp = true;
    if (warning)
        SimpleCorvalWarningMessage(text, TfrmMessageDlg::Variant::MainWindow);
    else
        SimpleCorvalInfoMessage(text, TfrmMessageDlg::Variant::MainWindow);
    dialog->bMessageUp = false;
}

// --- Categories.

void TGroupsModule::LoadCategoriesInto(QComboBox *categories, const QString &preset)
{
    // Reads the list again on each call, so a category added through one dialog shows up the next
    // time the other one is opened. The old entries are cleared first; otherwise they would appear
    // twice.
    const QStringList list = Store().EnsureCategoriesFile();
    categories->clear();
    categories->addItems(list);
    // A preset that is not in the list falls back to the first entry, and an empty list leaves
    // nothing selected. With three categories and a preset matching the third, the index is 2;
    // with an unknown preset it is 0.
    const int at = categories->findText(preset, Qt::MatchExactly);
    categories->setCurrentIndex(at >= 0 ? at : (categories->count() > 0 ? 0 : -1));
}

// Asks for a name, has it confirmed, and adds it to the stored categories. The dialog's combo box
// changes only after the store reports success, so a cancel or a failed write leaves the earlier
// choice in place.
void TGroupsModule::AddCategoryClick(TTabsetToolWindow *dialog, QComboBox *categories, QWidget *focusAfter)
{
    TfrmCorvalInput box(dialog);
    box.setWindowTitle(QStringLiteral("Add a New Category"));
    box.Label1->setText(QStringLiteral("Name the new category"));
    box.Edit1->clear();
    dialog->bMessageUp = true;
    const int result = box.ShowModal();
    dialog->bMessageUp = false;
    const QString answer = box.Edit1->text();
    if (result != 1 || answer.isEmpty())
        return;
    if (!AskYesNo(dialog, QStringLiteral("Confirm Add New Category"),
                  QStringLiteral("\r\r  Add '") + answer + QStringLiteral("' as a new QuickGroup category?")))
        return;
    if (!Store().AppendCategory(answer)) {
        TellFromDialog(dialog, QStringLiteral("\r\rThe new category could not be saved."), true);
        return;
    }
    LoadCategoriesInto(categories, QString());
    // The last entry is taken to be the new category, which holds as long as the store appends at
    // the end and the list keeps the file's order. A store that sorted the names would make this
    // select the wrong one.
    categories->setCurrentIndex(categories->count() - 1);
    if (focusAfter && focusAfter->isVisible())
        focusAfter->setFocus();
}

// --- New group.

void TGroupsModule::btnAddNewQGClick(QObject *)
{
    // Refuses to open while either group dialog is visible, because both work on the same group
    // list and its highlighted row.
    if (Run.bStartingUp || GroupDialogVisible() || PostStartupLoading())
        return;
    CreateQuickGroupDialogsIfNeeded();
    TfrmAddTabsetMaster *d = frmAddTabsetMaster;
    // The preset of the tab choice depends on whether a tab is checked on the active layer at this
    // moment, so it is worked out anew at every opening and not kept from the last use.
    GuardedStep([&] { d->SetTabChoice(QGPageRules::PresetTabChoice(AnyTabCheckedOnActiveLayer())); });
    LoadCategoriesInto(d->comboCategory, QString());
    d->bFocusNameOnActivate = true;
    d->show();
    d->raise();
    d->activateWindow();
    d->editTabsetName->setFocus();
}

// Both save buttons of the new-group dialog end here. Without replace, the typed name and the
// chosen category are used, with a question first if the group exists. With replace, the
// highlighted group is overwritten. Every refusal before the dialog is hidden leaves it open with
// the typing intact.
void TGroupsModule::AddTabsetSaveClick(bool replace)
{
    TfrmAddTabsetMaster *d = frmAddTabsetMaster;
    if (!d)
        return;
    const QString typed = d->editTabsetName->text().trimmed();
    // The name is checked before the replace branch, so the field must hold a valid name even when
    // the highlighted row's name is the one used afterwards.
    const QGPageRules::TNameProblem problem = QGPageRules::CheckGroupName(typed);
    if (problem != QGPageRules::TNameProblem::None) {
        QString text = QGPageRules::NameProblemText(problem, true);
        if (replace && problem == QGPageRules::TNameProblem::Blank)
            text = QStringLiteral("    Please enter a QuickGroup name to proceed.");
        // A blank name is shown as a warning, other name problems as information.
        TellFromDialog(d, text, problem == QGPageRules::TNameProblem::Blank);
        return;
    }
    QString name = typed;
    QString category = d->comboCategory->currentText().trimmed();
    if (replace) {
        // The highlighted group takes the chosen tabs under its own name and category.
        const QTreeWidgetItem *row =
            Controls.ListViewQuickGroups ? Controls.ListViewQuickGroups->currentItem() : nullptr;
        if (!row) {
            TellFromDialog(
                d, QStringLiteral("\r\rNo QuickGroup row was selected. (Click on a QuickGroup row to select it)"),
                false);
            return;
        }
        // From here on the typed name and the dialog's category no longer count. With "News" typed
        // and the row "Work" highlighted, it is "Work" that is replaced, and it keeps the category
        // shown in its row.
        name = RowCaption(row);
        category = row->text(kColCategory).trimmed();
        if (!AskYesNo(d, QStringLiteral("QuickGroup Already Exists"),
                      QStringLiteral("\r\r  Replace '") + name + QStringLiteral("' with the new QuickGroup?")))
            return;
    } else if (Store().GroupExists(name)) {
        if (!AskYesNo(d, QStringLiteral("QuickGroup Already Exists"),
                      QStringLiteral("\rA QuickGroup named '") + name + QStringLiteral("' already exists.") +
                          QStringLiteral("\r\r") +
                          QStringLiteral("Do you want to replace it with this new QuickGroup?")))
            return;
    }
    const int choice = d->TabChoice();
    d->hide();
    GuardedStep([&] {
        // An empty group replacing one that exists: the old pages go to its restorable copy
        // first, since the writer leaves an existing group alone when it has no tab to write.
        if (choice == 3 && Store().GroupExists(name))
            Store().MoveGroupToTbk(name);
        Store().SaveCurrentQGroupAs_TrueIfDidntExist(name, QString(), category, 0, choice, false, false, *m_services);
    });
    // The dialog object is reused, so the name is cleared here for the next opening;
    // btnAddNewQGClick does not clear it.
    d->editTabsetName->clear();
    // The list is rebuilt before the selection, because a new group has no row to select until
    // then. The buttons come last, since their state is to match the row that ends up selected.
    LoadExistingQGroupsIntoListView(false);
    SelectQuickGroupOrFirst(name);
    RefreshQuickGroupButtonStates();
}

// --- Edit group.

void TGroupsModule::btnEditHighlightedQGClick(QObject *)
{
    if (Run.bStartingUp || GroupDialogVisible() || PostStartupLoading())
        return;
    QTreeWidgetItem *row = Controls.ListViewQuickGroups ? Controls.ListViewQuickGroups->currentItem() : nullptr;
    if (!row) {
        m_services->ShowInfoMessage(QStringLiteral("\r\r  Please select a QuickGroup and try again."));
        return;
    }
    CreateQuickGroupDialogsIfNeeded();
    TfrmEditTabsetMaster *d = frmEditTabsetMaster;
    const QString name = RowCaption(row);
    QStringList lines;
    // The icon has no field in this dialog. It is read from the group's header line and carried in
    // sGroupIcon, so that saving a new name or category writes the same icon back.
    if (m_services->ReadGroupLines(name, lines) && !lines.isEmpty())
        d->sGroupIcon = QGroupFile::ReadHeaderLine(lines.first()).icon;
    else
        m_services->ShowInfoMessage(QStringLiteral("\r\r  QuickGroup '") + name + QStringLiteral("' not found."));
    d->editTabsetName->setText(name);
    // The name at opening identifies the stored group for as long as the dialog is up, whatever is
    // typed in the name field. Both the save and the add-tabs buttons rely on it.
    d->sNameAtOpen = name;
    LoadCategoriesInto(d->comboCategory, row->text(kColCategory).trimmed());
    d->btnAddCurrentTab->setEnabled(true);
    d->btnAddCheckedTabs->setEnabled(true);
    d->btnAddAllTabs->setEnabled(true);
    d->bFocusNameOnActivate = true;
    d->show();
    d->raise();
    d->activateWindow();
    d->editTabsetName->setFocus();
}

// Writes the name, category and icon through SaveEditedQGHeader. The dialog closes only after a
// successful save; a bad name, a declined replacement or a failed write keeps it open with the
// typing.
void TGroupsModule::EditTabsetMasterSaveClick()
{
    TfrmEditTabsetMaster *d = frmEditTabsetMaster;
    if (!d)
        return;
    const QString name = d->editTabsetName->text().trimmed();
    const QGPageRules::TNameProblem problem = QGPageRules::CheckGroupName(name);
    if (problem != QGPageRules::TNameProblem::None) {
        TellFromDialog(d, QGPageRules::NameProblemText(problem, false), problem == QGPageRules::TNameProblem::Blank);
        return;
    }
    // An unchanged name skips the question, since the group that exists is then the one being
    // edited. Changing "Work" to "News" asks first if "News" is already there, because the rename
    // would replace it.
    if (name != d->sNameAtOpen && Store().GroupExists(name) &&
        !AskYesNo(d, QStringLiteral("QuickGroup Already Exists"),
                  QStringLiteral("\rA QuickGroup named '") + name + QStringLiteral("' already exists.") +
                      QStringLiteral("\r\r") +
                      QStringLiteral("Do you want to replace it with this renamed QuickGroup?")))
        return;
    // Starts as false, so a guarded step that ends before the assignment counts as a failed save
    // and is reported below.
    bool saved = false;
    GuardedStep([&] {
        saved =
            Store().SaveEditedQGHeader(d->sNameAtOpen, name, d->comboCategory->currentText().trimmed(), d->sGroupIcon);
    });
    if (!saved) {
        TellFromDialog(
            d,
            QStringLiteral("\r\rQuickGroup '") + d->sNameAtOpen +
                QStringLiteral("' could not be saved.\r\r(A QuickGroup needs at least one page to be renamed.)"),
            true);
        return;
    }
    LoadExistingQGroupsIntoListView(false);
    // Selects the group under its new name if the store now has it, and otherwise under the name
    // it had at opening.
    SelectQuickGroupOrFirst(Store().GroupExists(name) ? name : d->sNameAtOpen);
    RefreshQuickGroupButtonStates();
    d->close();
}

void TGroupsModule::EditTabsetMasterAddTabsClick(int mode)
{
    TfrmEditTabsetMaster *d = frmEditTabsetMaster;
    if (!d)
        return;
    // Tabs go to the group under the name it had at opening, not the text in the name field. A
    // rename still being typed has not reached the store, so no group may exist under that text
    // yet.
    const QString group = d->sNameAtOpen;
    QString notice;
    if (mode == 0) {
        TTabFacts tab;
        if (!ActiveTabFacts(tab) || !Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(tab, TQGAddSource::Tab, group))
            return;
        notice = QStringLiteral("Added tab to ") + group;
    } else {
        const bool checkedOnly = mode == 2;
        const int count = Store().SaveAllorCheckedIfTrueTPsToExistingQG(checkedOnly, group, false, *m_services);
        // Zero or less means nothing was added; the method then ends without a notice and without
        // reloading the list. With mode 2 and three tabs added to "Work", the notice reads "Added
        // 3 checked tabs to Work".
        if (count <= 0)
            return;
        notice = QStringLiteral("Added ") + QString::number(count) +
            (checkedOnly ? QStringLiteral(" checked tabs to ") : QStringLiteral(" tabs to ")) + group;
    }
    m_services->ShowNotice(kNoticeCode, 1, kNoticeTicks, notice);
    LoadExistingQGroupsIntoListView(false);
    // Reloading rebuilds the rows, so the group is selected again by name. The dialog stays open
    // and further tabs can be added.
    SelectQuickGroupOrFirst(group);
}

// --- Pages.

void TGroupsModule::btnInsertQGItemClick(QObject *)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    const QTreeWidgetItem *groupRow =
        Controls.ListViewQuickGroups ? Controls.ListViewQuickGroups->currentItem() : nullptr;
    if (!groupRow || !Controls.ListViewItems) {
        m_services->ShowInfoMessage(QStringLiteral("\r\r  Please select a QuickGroup and try again."));
        return;
    }
    QTreeWidget *pages = Controls.ListViewItems;
    const int row =
        pages->currentItem() ? pages->indexOfTopLevelItem(pages->currentItem()) : pages->topLevelItemCount() - 1;
    OpenPageEditor(row, TfrmEditTabsetDetail::kInsertMode, RowCaption(groupRow));
}

void TGroupsModule::btnEditQGItemClick(QObject *)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    QTreeWidget *pages = Controls.ListViewItems;
    const QTreeWidgetItem *groupRow =
        Controls.ListViewQuickGroups ? Controls.ListViewQuickGroups->currentItem() : nullptr;
    if (!pages || !pages->currentItem() || !groupRow) {
        m_services->ShowInfoMessage(QStringLiteral("\r\rNo detail item is selected.\r\r(please select an item first)"));
        return;
    }
    OpenPageEditor(pages->indexOfTopLevelItem(pages->currentItem()), TfrmEditTabsetDetail::kEditMode,
                   RowCaption(groupRow));
}

// Shared by insert and edit. The group, row and mode are stored in the dialog because show()
// returns at once and the saving happens later in EditTabsetDetailOKClick, which works from these
// stored values. The dialog is built and connected once, then refilled at each opening.
void TGroupsModule::OpenPageEditor(int row, int mode, const QString &group)
{
    if (!frmEditTabsetDetail) {
        frmEditTabsetDetail = new TfrmEditTabsetDetail(&Window.Window());
        TfrmEditTabsetDetail *d = frmEditTabsetDetail;
        QObject::connect(d->btnOK, &QPushButton::clicked, d,
                         [this] { GuardedStep([&] { EditTabsetDetailOKClick(); }); });
        QObject::connect(d->btnGetInfoFromCurrPage, &QPushButton::clicked, d,
                         [this] { GuardedStep([&] { GetInfoFromCurrPageClick(); }); });
        QObject::connect(d->trustChoices, &QButtonGroup::idClicked, d,
                         [this](int id) { GuardedStep([&] { TrustChoiceClicked(id); }); });
    }
    TfrmEditTabsetDetail *d = frmEditTabsetDetail;
    d->sDetailGroupName = group;
    d->iDetailRow = row;
    d->iDetailMode = mode;
    d->lblForQuickGroup->setText(QStringLiteral("Page from QuickGroup:  ") + group);
    if (mode == TfrmEditTabsetDetail::kEditMode) {
        const QTreeWidgetItem *item = Controls.ListViewItems ? Controls.ListViewItems->topLevelItem(row) : nullptr;
        // The row's data is the text of the page's line, not a line number, so it can be parsed
        // here without opening the group file. A missing item yields an empty line to parse.
        const QGroupFile::TPageLine page =
            QGroupFile::ReadPageLine(item ? item->data(0, kRoleLine).toString() : QString());
        d->setWindowTitle(QStringLiteral("Edit QuickGroup Detail Record    "));
        d->editTitle->setText(page.title);
        d->editURL->setText(page.url);
        // "TT" ticks the box and any other stored value leaves it clear; the OK handler writes
        // "TT" or "FF" back.
        d->cboxRedizevu->setChecked(page.rediZevu() == QStringLiteral("TT"));
        d->SetTrustChoice(QGPageRules::TrustChoiceForStoredCode(page.trust()));
    } else {
        d->setWindowTitle(QStringLiteral("Insert QuickGroup Detail Record   "));
        d->editTitle->clear();
        d->editURL->clear();
        d->cboxRedizevu->setChecked(false);
        // A new page starts at trust choice 1, the same choice TrustChoiceClicked falls back to
        // when choice 0 is not confirmed.
        d->SetTrustChoice(1);
    }
    d->show();
    d->raise();
    d->activateWindow();
    d->editTitle->setFocus();
}

// Saves either a new or a changed page, depending on the mode stored at opening. After a good save
// the lists are refreshed and the page's row is made current. If the group has gone the dialog
// closes even though nothing was saved.
void TGroupsModule::EditTabsetDetailOKClick()
{
    TfrmEditTabsetDetail *d = frmEditTabsetDetail;
    if (!d)
        return;
    if (d->editTitle->text().trimmed().isEmpty() || d->editURL->text().trimmed().isEmpty()) {
        TellFromDialog(d, QStringLiteral("Title and URL cannot be blank."), false);
        return;
    }
    const QString caption = QGPageRules::PageCaptionText(d->editTitle->text());
    const QString rediZevu = d->cboxRedizevu->isChecked() ? QStringLiteral("TT") : QStringLiteral("FF");
    const QString trust = QGPageRules::TrustCodeForChoice(d->TrustChoice());
    const QString group = d->sDetailGroupName;
    const int line = d->iDetailRow + 1; // the page rows follow the header line
    bool saved = false;
    if (d->iDetailMode == TfrmEditTabsetDetail::kInsertMode) {
        saved = Store().SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore(
            group, line, caption, d->editURL->text().trimmed(), rediZevu, trust, QGroupFile::kDefaultPageIcon);
        if (saved) {
            ScrollIntoViewAndSelectSpecifiedQGroup(group);
            if (QTreeWidget *pages = Controls.ListViewItems; pages && line < pages->topLevelItemCount() + 1)
                pages->setCurrentItem(pages->topLevelItem(line));
        }
    } else {
        saved = Store().SaveEditedQGroupDetailRec(group, line, trust, rediZevu, d->editURL->text(), caption);
        if (saved) {
            // The pages are refreshed only if the edited group is still the highlighted one, since
            // the user may have moved to another group while the editor was open. The row is made
            // current afterwards, because the refresh can lose the selection.
            if (QTreeWidget *groups = Controls.ListViewQuickGroups;
                groups && groups->currentItem() && RowCaption(groups->currentItem()) == group)
                ListViewQuickGroupsSelectItem(groups->currentItem());
            if (QTreeWidget *pages = Controls.ListViewItems; pages && d->iDetailRow < pages->topLevelItemCount())
                pages->setCurrentItem(pages->topLevelItem(d->iDetailRow));
        }
    }
    // A group that is gone has been reported by the store; any other failure keeps the typing.
    if (!saved && Store().GroupExists(group)) {
        TellFromDialog(
            d, QStringLiteral("\r\rThe page could not be saved to QuickGroup '") + group + QStringLiteral("'."), true);
        return;
    }
    d->close();
}

// Fills the fields from the active tab and saves nothing; the values reach the group file only
// through OK. With no active tab or a blank page the fields keep what they had.
void TGroupsModule::GetInfoFromCurrPageClick()
{
    TfrmEditTabsetDetail *d = frmEditTabsetDetail;
    TTabFacts tab;
    if (!d || !ActiveTabFacts(tab) || QGroupFile::IsBlankPageUrl(tab.url))
        return;
    // The browser's own error pages are no page to keep.
    if (tab.url.toUpper().contains(QStringLiteral("RES://")))
        return;
    d->editURL->setText(tab.url);
    d->editTitle->setText(tab.caption.trimmed().isEmpty() ? QStringLiteral("(couldn't retrieve page title)")
                                                          : tab.caption.trimmed());
    d->SetTrustChoice(QGPageRules::TrustChoiceForTabLevel(tab.trustLevel));
    d->cboxRedizevu->setChecked(tab.rediZevu);
}

void TGroupsModule::TrustChoiceClicked(int choice)
{
    TfrmEditTabsetDetail *d = frmEditTabsetDetail;
    // Only choice 0 needs confirming. While bSettingTrust is set the dialog itself is changing the
    // choice, and that must not bring up the question.
    if (!d || d->bSettingTrust || choice != 0)
        return;
    THandOverServices *services = HandOverServices();
    d->bMessageUp = true;
    // If no service is installed the question cannot be asked, and that counts as a refusal: the
    // choice goes back to 1 instead of staying at 0.
    const bool accepted =
        services && services->ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("for this QuickGroup page"));
    d->bMessageUp = false;
    if (!accepted)
        d->SetTrustChoice(1);
}

// --- The QuickGroups button.

void TGroupsModule::btnNewQGroupClick(QObject *Sender)
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete || PostStartupLoading() || GroupDialogVisible())
        return;
    QWidget *button = qobject_cast<QWidget *>(Sender);
    // A menu action is not a widget, so the cast gives null and fromButton is false. That is how
    // the menu's first entry, which calls this method again, reaches the dialog instead of opening
    // the menu a second time.
    const bool fromButton = button && button->objectName() == QStringLiteral("btnNewQGroup");
    if (!fromButton) {
        bKeepQGPageOpenOnce = true;
        btnOpenQGClick(Sender);
        btnAddNewQGClick(Sender);
        return;
    }
    if (!popupPlusSign) {
        popupPlusSign = new QMenu(&Window.Window());
        popupPlusSign->setObjectName(QStringLiteral("popupPlusSign"));
        // The helper captures by reference and must not be used beyond this block. The connected
        // lambda outlives it and therefore copies the action and the handler. The action is handed
        // on as Sender.
        auto add = [&](const QString &caption, const QString &shortcut, auto handler) {
            QAction *a = popupPlusSign->addAction(caption);
            if (!shortcut.isEmpty())
                a->setShortcut(QKeySequence(shortcut));
            QObject::connect(a, &QAction::triggered, popupPlusSign,
                             [this, a, handler] { GuardedStep([&] { handler(a); }); });
        };
        add(QStringLiteral(" Add a New QuickGroup..."), QString(), [this](QObject *a) { btnNewQGroupClick(a); });
        add(QStringLiteral(" Add Current Page to an Existing QuickGroup..."), QStringLiteral("Ctrl+Q"),
            [this](QObject *a) { FilethistabintoanexistingQuickGroup1Click(a); });
        add(QStringLiteral(" Start a New QuickGroup with Current Page..."), QStringLiteral("Ctrl+Alt+Q"),
            [this](QObject *a) { CreateanewTabsetusingthistab1Click(a); });
        add(QStringLiteral(" Add Current Page to the Holding Tank QuickGroup"), QStringLiteral("Alt+A"),
            [this](QObject *a) { btnAddToHoldingTankClick(a); });
        add(QStringLiteral(" Add All Tabs (this layer) to an Existing QuickGroup..."), QStringLiteral("Ctrl+Alt+A"),
            [this](QObject *a) { FileallcheckedtabsintoanexistingQuickGroup1Click(a); });
        // Calls the same handler as the entry above; the action passed as Sender is what differs
        // between the two calls.
        add(QStringLiteral(" Add Checked Tabs (this layer) to an Existing QuickGroup...      "), QString(),
            [this](QObject *a) { FileallcheckedtabsintoanexistingQuickGroup1Click(a); });
        popupPlusSign->addSeparator();
        // Has no handler, since choosing any entry closes a menu.
        popupPlusSign->addAction(QStringLiteral(" Close this menu"));
    }
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, false);
    // The flag is lowered before the menu and raised again after the call returns, so the two
    // writes must stay paired. The bracket is fetched anew each time and may be absent.
    if (TModalUIBracket *bracket = InstalledModalUIBracket())
        bracket->WriteSupplementalModelessFlag(false);
    // The menu is placed 25 pixels left of the button's left edge and level with its bottom edge.
    // The button cannot be null here, because fromButton was true.
    PopupMenuThroughSeam(popupPlusSign, button->mapToGlobal(QPoint(-25, button->height())));
    if (TModalUIBracket *bracket = InstalledModalUIBracket())
        bracket->WriteSupplementalModelessFlag(true);
}
