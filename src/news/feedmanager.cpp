// The subscribed feeds: the newsfeed-details dialog's three routes (add, subscribe from a page's
// preview, edit), deleting a feed, and the feed manager's list.
#include "newsmodule.h"

#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/urlhelpers.h"
#include "groups/undoring.h"
#include "mainwindow/windowhost.h"
#include "news/addrssform.h"
#include "platform/modalseam.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace NewsRules;

namespace {

// These are column indexes counted from 0, so kFdData is 7, and a value inserted in the middle
// moves each column after it. The feed line sits in the last column, and edit, delete and the
// update time all use it to get from a row back to its feed.
enum FeedColumn { kFdName, kFdSource, kFdUpdated, kFdFreq, kFdDelAfter, kFdUrl, kFdManual, kFdData };

} // namespace

namespace {
// Shows the dialog modally with the program's modal marks around it; true for "Save".
bool RunFeedDialog(TWindowHost &window, TfrmAddRSS &form)
{
    // Mode 2 edits a stored feed, 3 adds one from the preview and 9 adds one typed by hand. The
    // form is reused, so with another mode the label would keep the heading of the last showing.
    static const char *headings[] = { "Edit Newsfeed", "Add Newsfeed", "Add Newsfeed (Manually)" };
    if (form.iFeedDialogMode == 2)
        form.lblAddSubscription->setText(QLatin1String(headings[0]));
    else if (form.iFeedDialogMode == 3)
        form.lblAddSubscription->setText(QLatin1String(headings[1]));
    else if (form.iFeedDialogMode == 9)
        form.lblAddSubscription->setText(QLatin1String(headings[2]));
    // The flag goes down here and up again straight after the dialog, so nothing between the two
    // calls may return early.
    window.WriteSupplementalModelessFlag(false);
    // The request copies the heading and the fields as they stand now, so the callers fill the
    // form before they call this.
    ModalRequest request;
    request.kind = QStringLiteral("feedDetails");
    request.title = form.windowTitle();
    request.text = form.lblAddSubscription->text();
    request.extra = QVariantMap { { QStringLiteral("mode"), form.iFeedDialogMode },
                                  { QStringLiteral("name"), form.editFeedName->text() },
                                  { QStringLiteral("url"), form.editRSSURL->text() },
                                  { QStringLiteral("source"), form.editFeedSource->text() } };
    const int result = ModalSeam::runDialog(form, request, QDialog::Rejected).result;
    window.WriteSupplementalModelessFlag(true);
    // Closing the dialog in another way than by accepting it counts as no save, and the callers
    // then leave the store alone.
    return result == QDialog::Accepted;
}
} // namespace

// Opens the dialog for a feed typed by hand, blank or filled from the arguments, and subscribes to
// it on Save. The feed line, which is the feed's lasting identity, is composed only after the
// dialog, from what the user left in the name and address boxes.
void TNewsModule::ShowAddRSSFeedForm(bool blank, const QString &name, const QString &url)
{
    // The form is made at first use and kept for all three routes. Each route must therefore set
    // every field before showing it, or the values of the feed shown last come through.
    if (!m_frmAddRSS)
        m_frmAddRSS = std::make_unique<TfrmAddRSS>(&Window.Window());
    TfrmAddRSS &form = *m_frmAddRSS;
    form.iFeedDialogMode = 9;
    form.editFeedName->setText(blank ? QString() : name.trimmed());
    form.editRSSURL->setText(blank ? QString() : url.trimmed());
    form.editFeedSource->setText(blank ? QString() : ReturnDomainFromURL(url));
    form.lblFeedAddedMethod->setText(QStringLiteral("(newsfeed added manually by user)"));
    form.lblLastUpdate->setText(QStringLiteral("(new)"));
    form.comboFreqMins->setCurrentIndex(kDefaultIntervalRow);
    if (RunFeedDialog(Window, form)) {
        TFeedRecord r;
        r.feedLine = ComposeFeedLine(form.editFeedName->text(), form.editRSSURL->text());
        r.name = form.editFeedName->text();
        r.url = form.editRSSURL->text();
        r.source = form.editFeedSource->text();
        r.updFreq = form.comboFreqMins->currentText();
        // A name and address that compose to the line of an existing feed land in that feed's
        // section and overwrite its keys. The true marks the feed as added by hand, which the edit
        // dialog shows later.
        Store().Subscribe(r, true);
        // The list is rebuilt from the file instead of being patched, so it shows the values as
        // the store trimmed them.
        LoadFeedsFromINI();
    }
}

// Subscribes to the feed chosen in the preview's address box. The text of the box is the whole
// feed line, not just an address.
void TNewsModule::btnSubscribeClick(QObject *)
{
    if (!comboXMLURL || comboXMLURL->count() == 0)
        return;
    const QString line = comboXMLURL->currentText().trimmed();
    TFeedRecord existing;
    // A feed already in the store is not subscribed again, since that would set its last update
    // back to never and overwrite its settings. The user is offered the edit dialog instead.
    if (Store().Find(line, &existing)) {
        // A feed stored without a name is shown by its feed line, so the question does not quote
        // an empty name.
        const QString name = existing.name.isEmpty() ? line : existing.name;
        const int answer =
            MessageDlgCorval(QStringLiteral("Already Added"),
                             QStringLiteral("\rYou have already added '") + name + QStringLiteral("' (source: ") +
                                 existing.source + QStringLiteral(")") + QStringLiteral("\r\r") +
                                 QStringLiteral("Do you wish to edit this newsfeed's settings?"),
                             kGlyphWarning, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer == kResultYes)
            EditFeedProc(nullptr, line);
        return;
    }
    const TFeedLineParts parts = SplitFeedLine(line);
    if (!m_frmAddRSS)
        m_frmAddRSS = std::make_unique<TfrmAddRSS>(&Window.Window());
    TfrmAddRSS &form = *m_frmAddRSS;
    form.iFeedDialogMode = 3;
    form.editFeedName->setText(parts.name);
    form.editRSSURL->setText(parts.url);
    form.editFeedSource->setText(ReturnDomainFromURL(parts.url));
    form.lblFeedAddedMethod->setText(QStringLiteral("(newsfeed added via preview)"));
    form.lblLastUpdate->setText(QStringLiteral("(new)"));
    form.comboFreqMins->setCurrentIndex(kDefaultIntervalRow);
    if (!RunFeedDialog(Window, form))
        return;
    TFeedRecord r;
    // The line from the box stays the identity even when the user changed the name or address in
    // the dialog. The next click on the same entry then finds this feed and offers to edit it.
    r.feedLine = line;
    r.name = form.editFeedName->text();
    r.url = form.editRSSURL->text();
    r.source = form.editFeedSource->text();
    r.updFreq = form.comboFreqMins->currentText();
    Store().Subscribe(r, false);
    LoadFeedsFromINI();
}

// Edits the one selected row; none or several selected gives a message and changes nothing.
void TNewsModule::btnEditFeedClick(QObject *Sender)
{
    BuildNewsPage();
    const QList<QTreeWidgetItem *> rows = ListViewFeedManager->selectedItems();
    if (rows.isEmpty()) {
        showMessage(QStringLiteral("\r\r  Please select a newsfeed to edit."));
        return;
    }
    if (rows.size() > 1) {
        showMessage(QStringLiteral("\r\r  Please select only one newsfeed to edit."));
        return;
    }
    EditFeedProc(Sender, rows.first()->data(kFdData, Qt::UserRole).toString());
}

// Shows a stored feed in the dialog and saves the changed fields. A line that the store does not
// know ends it without a message.
void TNewsModule::EditFeedProc(QObject *, const QString &feedLine)
{
    TFeedRecord r;
    if (!Store().Find(feedLine, &r))
        return;
    if (!m_frmAddRSS)
        m_frmAddRSS = std::make_unique<TfrmAddRSS>(&Window.Window());
    TfrmAddRSS &form = *m_frmAddRSS;
    form.iFeedDialogMode = 2;
    form.editFeedName->setText(r.name);
    form.editFeedSource->setText(r.source);
    form.editRSSURL->setText(r.url);
    form.lblFeedAddedMethod->setText(r.manuAdd ? QStringLiteral("(newsfeed added manually by user)")
                                               : QStringLiteral("(newsfeed added via preview)"));
    form.lblLastUpdate->setText(LastUpdateText(r.lastUpdate, Now(), true));
    const qsizetype row = UpdateIntervalTexts().indexOf(r.updFreq);
    // An interval text that is not in the list, or an empty one, gives -1 and falls back to the
    // default row. Pressing Save then stores the default's text in its place.
    form.comboFreqMins->setCurrentIndex(row < 0 ? kDefaultIntervalRow : int(row));
    if (!RunFeedDialog(Window, form))
        return;
    // The feed line passed is the old one: it is the key, and a new name or address does not alter
    // it.
    Store().Edit(feedLine, form.editFeedName->text(), form.editRSSURL->text(), form.editFeedSource->text(),
                 form.comboFreqMins->currentText());
    LoadFeedsFromINI();
}

// Deletes the selected feed, records it for undo and selects a neighbouring row, so that the
// keyboard can go on from there.
void TNewsModule::btnDeleteFeedClick(QObject *)
{
    BuildNewsPage();
    const QList<QTreeWidgetItem *> rows = ListViewFeedManager->selectedItems();
    if (rows.isEmpty()) {
        showMessage(QStringLiteral("\r\r  Please select a newsfeed to delete."));
        return;
    }
    if (rows.size() > 1) {
        showMessage(QStringLiteral("\r\r  Please select only one newsfeed to delete."));
        return;
    }
    const QString line = rows.first()->data(kFdData, Qt::UserRole).toString();
    // The position has to be read before the row is deleted, as it decides below which row is
    // selected next.
    const int index = ListViewFeedManager->indexOfTopLevelItem(rows.first());
    QString section;
    // When the store reports failure, the row stays and nothing enters the undo list. On success
    // `section` holds the key that the undo record needs.
    if (!Store().Delete(line, &section))
        return;
    delete rows.first();
    // The ring keeps the feed's section: unlike the line, it has no blanks at its ends to lose.
    TUndoRing(sUserKvdatDir).WriteToMasterUndoList(6, section, 0);
    LoadFeedsFromINI();
    const int left = ListViewFeedManager->topLevelItemCount();
    if (left == 0) {
        ClearTheRSSStoriesAndNewsfeedPalette();
    } else {
        // The row above the deleted one is selected. Deleting row 3 of five leaves four rows and
        // selects row 2, and deleting row 0 selects the new row 0. The old index still fits
        // because the reload sorts by the same rule.
        QTreeWidgetItem *select = ListViewFeedManager->topLevelItem(left == 1 ? 0 : std::max(0, index - 1));
        ListViewFeedManager->setCurrentItem(select);
        ListViewFeedManager->scrollToItem(select);
    }
    if (!ListViewFeedManager->hasFocus())
        ListViewFeedManager->setFocus();
}

void TNewsModule::LoadFeedsFromINI()
{
    BuildNewsPage();
    if (!ListViewFeedManager)
        return;
    // Clearing deletes the row items, so pointers to rows and the selection do not outlive a call
    // of this method.
    ListViewFeedManager->clear();
    // One time serves all rows, so their update texts are measured from the same moment.
    const QDateTime now = Now();
    QList<QTreeWidgetItem *> rows;
    for (const TFeedRecord &r : Store().Load()) {
        auto *item = new QTreeWidgetItem;
        item->setText(kFdName, r.name);
        item->setText(kFdSource, r.source);
        item->setText(kFdUpdated, LastUpdateText(r.lastUpdate, now, false));
        item->setText(kFdFreq, r.updFreq);
        item->setText(kFdDelAfter, r.delAfter);
        item->setText(kFdUrl, r.url);
        item->setText(kFdManual, r.manuAdd ? QStringLiteral("Yes") : QStringLiteral("No"));
        item->setText(kFdData, r.feedLine);
        item->setData(kFdData, Qt::UserRole, r.feedLine); // the text column shows it; the role keeps it whole
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kFdName, r.checked ? Qt::Checked : Qt::Unchecked);
        rows << item;
    }
    // The sort is stable, so feeds whose names compare equal keep the order of the file. It runs
    // on the loose items, before the widget owns them.
    std::stable_sort(rows.begin(), rows.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return TextLess(a->text(kFdName), b->text(kFdName));
    });
    ListViewFeedManager->addTopLevelItems(rows);
}

// Also false before the page is built, when there is no list yet.
bool TNewsModule::FeedManagerHasItems()
{
    return ListViewFeedManager && ListViewFeedManager->topLevelItemCount() > 0;
}

// Stores the time of a fetch and then changes the one matching row, without a reload, so the
// selection and the scroll position stay. The store is written even when the list does not exist.
void TNewsModule::UpdateFeedWithNewUpdateTime(const QString &feedLine)
{
    const QDateTime now = Now();
    Store().RecordUpdate(feedLine, now);
    if (!ListViewFeedManager)
        return;
    for (int i = 0; i < ListViewFeedManager->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ListViewFeedManager->topLevelItem(i);
        if (row->data(kFdData, Qt::UserRole).toString() == feedLine) {
            row->setText(kFdUpdated, LastUpdateText(now, now, false));
            break;
        }
    }
}

void TNewsModule::btnCheckAllClick(QObject *)
{
    // The list is tested in the loop condition, so nothing happens before the page is built. Only
    // the ticks in the list change here; this method writes nothing to the store.
    for (int i = 0; ListViewFeedManager && i < ListViewFeedManager->topLevelItemCount(); ++i)
        ListViewFeedManager->topLevelItem(i)->setCheckState(kFdName, Qt::Checked);
}

void TNewsModule::btnUncheckAllClick(QObject *)
{
    for (int i = 0; ListViewFeedManager && i < ListViewFeedManager->topLevelItemCount(); ++i)
        ListViewFeedManager->topLevelItem(i)->setCheckState(kFdName, Qt::Unchecked);
}
