// The search of all QuickGroups from the QuickGroups page: the search bar above the lists, the
// results dialog and the opening of the pages found.
#include "groupsmodule.h"

#include "foundation/guardedstep.h"
#include "foundation/layoutport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "groups/groupswindowservices.h"
#include "groups/qgpagerules.h"
#include "groups/qgrouplaunch.h"
#include "groups/qgroupstore.h"
#include "groups/qgsearch.h"
#include "mainwindow/windowhost.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// Enter in the search box runs the search.
class TGroupsModule::TSearchBoxKeys : public QObject
{
public:
    // Owned by `parent`; BuildQuickGroupsSearchBar passes the search box itself, so the filter
    // lives exactly as long as the box it watches.
    TSearchBoxKeys(TGroupsModule &groups, QObject *parent)
        : QObject(parent)
        , m_groups(groups)
    { }

protected:
    // Returning true swallows the key, so the box gets no Enter of its own; false lets the event
    // go on to the box as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast below is valid only for key events, so this test has to come first.
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt names the main key Key_Return and the keypad's Key_Enter; both start the search.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (m_groups.btnGoSearchQG)
            m_groups.btnGoSearchQG->setFocus();
        GuardedStep([&] { m_groups.btnGoSearchQGClick(watched); });
        return true;
    }

private:
    TGroupsModule &m_groups;
};

// Builds the bar once: an existing editSearchQG marks it as built, so a later call returns without
// adding a second set of controls or connections. The page owns the widgets and is also the
// context of the connections, which end with it.
void TGroupsModule::BuildQuickGroupsSearchBar()
{
    QWidget *page = Controls.tsQuickGroups;
    if (!page || editSearchQG)
        return;
    editSearchQG = new QLineEdit(page);
    editSearchQG->setObjectName(QStringLiteral("editSearchQG"));
    editSearchQG->setToolTip(QStringLiteral(
        "Enter keyword to search QuickGroups     (Ctrl+F to focus here when QuickGroups are open and focused)"));
    editSearchQG->setGeometry(130, 5, 200, 22);
    editSearchQG->show();
    auto *go = new QPushButton(QStringLiteral(" Search "), page);
    go->setObjectName(QStringLiteral("btnGoSearchQG"));
    go->setToolTip(QStringLiteral("Highlight matching QuickGroups and list matching QuickGroup pages by keyword"));
    go->setGeometry(334, 4, 70, 24);
    go->show();
    btnGoSearchQG = go;
    chkbxIncludeURLsInSearch = new QCheckBox(QStringLiteral("Include URLs in search"), page);
    chkbxIncludeURLsInSearch->setObjectName(QStringLiteral("chkbxIncludeURLsInSearchQG"));
    chkbxIncludeURLsInSearch->setGeometry(412, 6, 170, 20);
    // Set before the handlers below are connected, so this first value runs none of them. The box
    // then stays hidden until editSearchQGChange finds text in the search box.
    chkbxIncludeURLsInSearch->setChecked(bIncludeURLsInQGSearch);
    chkbxIncludeURLsInSearch->hide();
    editSearchQG->installEventFilter(new TSearchBoxKeys(*this, editSearchQG));
    QObject::connect(editSearchQG, &QLineEdit::textChanged, page, [this] { editSearchQGChange(); });
    QObject::connect(go, &QPushButton::clicked, page, [this, go] { GuardedStep([&] { btnGoSearchQGClick(go); }); });
    // `toggled` also comes from setChecked in code, so both boxes of this setting stay equal
    // whichever one changes. Each side compares isChecked() before setting the other, which stops
    // the two handlers from calling each other in turn.
    QObject::connect(chkbxIncludeURLsInSearch, &QCheckBox::toggled, page, [this](bool on) {
        bIncludeURLsInQGSearch = on;
        // The preferences' box of the same setting follows.
        if (Controls.chkbxIncludeURLsInSearch && Controls.chkbxIncludeURLsInSearch->isChecked() != on)
            Controls.chkbxIncludeURLsInSearch->setChecked(on);
    });
    // The user's choice is kept at once, as the preferences' box keeps it.
    QObject::connect(chkbxIncludeURLsInSearch, &QCheckBox::clicked, page, [this](bool on) {
        // `clicked` comes from the user only, unlike `toggled`, so values copied over from the
        // preferences' box are not written from here.
        if (!Run.bStartingUp)
            UserPrefStore().Write(prf::URnQSch, on);
    });
    // Where the preferences' box exists, its state replaces the value the bar started with. The
    // `toggled` handler above is already connected, but it finds both boxes equal and changes
    // nothing more.
    if (QCheckBox *pref = Controls.chkbxIncludeURLsInSearch) {
        bIncludeURLsInQGSearch = pref->isChecked();
        chkbxIncludeURLsInSearch->setChecked(bIncludeURLsInQGSearch);
        QObject::connect(pref, &QCheckBox::toggled, page, [this](bool on) {
            bIncludeURLsInQGSearch = on;
            if (chkbxIncludeURLsInSearch && chkbxIncludeURLsInSearch->isChecked() != on)
                chkbxIncludeURLsInSearch->setChecked(on);
        });
    }
}

// Text of spaces only counts as empty, just as in btnGoSearchQGClick, so the URL option shows only
// when a search could run.
void TGroupsModule::editSearchQGChange()
{
    const bool any = editSearchQG && !editSearchQG->text().trimmed().isEmpty();
    if (chkbxIncludeURLsInSearch)
        chkbxIncludeURLsInSearch->setVisible(any);
    if (Controls.ListViewQuickGroups)
        Controls.ListViewQuickGroups->viewport()->update();
}

// TRUE only when the focus has really arrived. In a window that is not active Qt merely remembers
// the wish, and the answer is then FALSE.
bool TGroupsModule::FocusEditSearchQG()
{
    if (!editSearchQG || !editSearchQG->isVisible())
        return false;
    editSearchQG->setFocus();
    return editSearchQG->hasFocus() || QApplication::focusWidget() == editSearchQG;
}

// Runs the whole search: reads the text, fills the results dialog from the stored groups, shows
// it, and opens what the user chose there. The sender is ignored, so the button and the Enter key
// share this path.
void TGroupsModule::btnGoSearchQGClick(QObject *)
{
    QTreeWidget *groups = Controls.ListViewQuickGroups;
    if (!editSearchQG || !groups)
        return;
    const QString text = editSearchQG->text().trimmed();
    if (text.isEmpty()) {
        groups->viewport()->update();
        m_services->ShowWarningMessage(QStringLiteral("\r\rPlease enter some search text and try again."));
        return;
    }
    // The box is read again, so the search goes by what the user sees ticked.
    if (chkbxIncludeURLsInSearch)
        bIncludeURLsInQGSearch = chkbxIncludeURLsInSearch->isChecked();
    // Override cursors stack in Qt: this one is paired with the restore after the loop, which must
    // come before a message or the dialog appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog is made at the first search and used again later, so the two callbacks are set
    // once and the old rows have to be cleared each time.
    if (!frmQGSearchResults) {
        frmQGSearchResults = new TfrmQGSearchResults(&Window.Window());
        frmQGSearchResults->freeSlots = [this] {
            return QGPageRules::FreeTabSlots(Window.LayerTabCount(1), Window.LayerTabCount(2), Window.LayerTabCount(3));
        };
        frmQGSearchResults->launchRow = [this](int row) {
            // topLevelItem gives null for a row number out of range, and then nothing opens.
            const QTreeWidgetItem *item = frmQGSearchResults->ListViewItems->topLevelItem(row);
            if (!item)
                return;
            TLaunchPage page;
            page.url = item->text(TfrmQGSearchResults::kColUrl).trimmed();
            page.title = item->text(TfrmQGSearchResults::kColTitle).trimmed();
            page.caption = item->text(TfrmQGSearchResults::kColTitle);
            // The rows hold only text, so the page is put together from the columns again: the
            // trust name is turned back into its level, and only the exact text "ON" switches the
            // flag on.
            page.trustLevel = QGSearch::TrustLevelOfName(item->text(TfrmQGSearchResults::kColTrust));
            page.rediZevu = item->text(TfrmQGSearchResults::kColRediZevu) == QStringLiteral("ON");
            page.ordinary = false; // its site icon is not kept among the used icons
            m_services->OpenPageInNextFreeTab(page);
        };
    }
    TfrmQGSearchResults *d = frmQGSearchResults;
    d->Clear();
    TQuickGroupStore &store = Store();
    QStringList captions;
    {
        // Filling the rows would send change signals for each text and check mark; the blocker
        // holds them back until the end of this block.
        const QSignalBlocker quiet(d->ListViewItems);
        for (int i = 0; i < groups->topLevelItemCount(); ++i) {
            const QString group = groups->topLevelItem(i)->text(0).trimmed();
            // The list on screen can name a group the store no longer has; such a row is passed
            // over.
            if (!store.GroupExists(group))
                continue;
            for (const TQGPageRow &r : store.ReadPageRows(group)) {
                if (!QGSearch::Matches(text, { r.caption, r.url }, bIncludeURLsInQGSearch))
                    continue;
                auto *row = new QTreeWidgetItem(d->ListViewItems);
                row->setText(TfrmQGSearchResults::kColTitle, r.caption);
                row->setText(TfrmQGSearchResults::kColTrust, r.trustName);
                row->setText(TfrmQGSearchResults::kColRediZevu, r.rediZevu);
                row->setText(TfrmQGSearchResults::kColUrl, r.url);
                row->setText(TfrmQGSearchResults::kColGroup, group);
                // The title column carries the check mark that LoadAllSearchResultsInNewTabs(true)
                // reads; editing is off because the texts are read back as launch data.
                row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                row->setCheckState(TfrmQGSearchResults::kColTitle, Qt::Unchecked);
                // An index outside the image list, such as -1, leaves the row without an icon;
                // `at` must not be called with it.
                if (r.imageIndex >= 0 && r.imageIndex < store.ilistUserIconMaster4QGsEtc.size())
                    row->setIcon(TfrmQGSearchResults::kColTitle, store.ilistUserIconMaster4QGsEtc.at(r.imageIndex));
                // One caption per row in the same order: page "News " of group "Daily" gives "News
                // (Daily)".
                captions << r.caption.trimmed() + QStringLiteral(" (") + group + u')';
            }
        }
    }
    groups->viewport()->update();
    QApplication::restoreOverrideCursor();
    if (d->ListViewItems->topLevelItemCount() == 0) {
        m_services->ShowInfoMessage(QStringLiteral("\r\rNo detail items were found matching '") + text + u'\'');
        return;
    }
    ModalRequest request;
    request.kind = QStringLiteral("qgSearchResults");
    request.title = d->windowTitle();
    request.text = text;
    request.options = captions;
    // This flag and the modeless flag are switched before the dialog and set back after it, and
    // before any page is opened.
    bOwnDialogShowing = true;
    if (TModalUIBracket *bracket = InstalledModalUIBracket())
        bracket->WriteSupplementalModelessFlag(false);
    const ModalAnswer answer = ModalSeam::runDialog(*d, request, TfrmQGSearchResults::kClosed);
    m_services->RepaintWindow();
    bOwnDialogShowing = false;
    if (TModalUIBracket *bracket = InstalledModalUIBracket())
        bracket->WriteSupplementalModelessFlag(true);
    // The rows outlive the closed dialog, since Clear runs only at the next search, so they can
    // still be read here. Any other result opens nothing.
    if (answer.result == TfrmQGSearchResults::kOpenAll)
        LoadAllSearchResultsInNewTabs(false);
    else if (answer.result == TfrmQGSearchResults::kOpenChecked)
        LoadAllSearchResultsInNewTabs(true);
}

// Copies the wanted rows into a list first and launches that list as one batch; with `checkedOnly`
// the unticked rows are left out.
void TGroupsModule::LoadAllSearchResultsInNewTabs(bool checkedOnly)
{
    TfrmQGSearchResults *d = frmQGSearchResults;
    if (!d)
        return;
    QList<TLaunchPage> pages;
    for (int i = 0; i < d->ListViewItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = d->ListViewItems->topLevelItem(i);
        if (checkedOnly && item->checkState(TfrmQGSearchResults::kColTitle) != Qt::Checked)
            continue;
        TLaunchPage page;
        page.url = item->text(TfrmQGSearchResults::kColUrl).trimmed();
        page.title = item->text(TfrmQGSearchResults::kColTitle).trimmed();
        page.caption = item->text(TfrmQGSearchResults::kColTitle);
        page.trustLevel = QGSearch::TrustLevelOfName(item->text(TfrmQGSearchResults::kColTrust));
        page.rediZevu = item->text(TfrmQGSearchResults::kColRediZevu) == QStringLiteral("ON");
        pages << page;
    }
    // With nothing ticked the method ends here, before the QuickGroups panel would be closed.
    if (pages.isEmpty())
        return;
    // Without the check box the value set earlier stays in force.
    if (Controls.cbCloseQuickGroupManagerOnLaunch)
        bCloseQGManagerOnLaunch = Controls.cbCloseQuickGroupManagerOnLaunch->isChecked();
    // The pages are already copied, so closing the panel takes nothing away from the launch.
    if (bCloseQGManagerOnLaunch && Layout)
        Layout->GenericPowerToolsCloseClick();
    m_launcher->LaunchPages(pages);
}
