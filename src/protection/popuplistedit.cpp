// Editing of the permanent popup lists: the per-page submenu of the popup blocker menu and the
// Add and Delete buttons of the popup page. Every change is written to the list's file whole,
// under the user's lock on that file, and CorvalSweepwarden is told to read it again.
#include "protectionmodule.h"

#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/listentrydialog.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowsearch.h"
#include "foundation/imgbtn.h"
#include "mainwindow/windowhost.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "protection/popupsettings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The address of the active tab, trimmed; empty when there is none.
QString activeTabUrl(const TSlotTable &table)
{
    const TTabPanel *tab = table.pGlobalActiveTP;
    return tab ? tab->Tab().sURL.trimmed() : QString();
}

// Refilling drops the former selection: the first line becomes current, or none (-1) when the list
// is empty, which the Delete handlers then see as blank text.
void setCombo(QComboBox *combo, const QStringList &lines)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(lines);
    combo->setCurrentIndex(lines.isEmpty() ? -1 : 0);
}

} // namespace

// Shows the lists as they stand in memory, so it has to run again after a change to either;
// ChangePopupList does that.
void TProtectionModule::FillPopupListCombos()
{
    setCombo(Controls.comboURLPops, slistPermPopupURLs);
    setCombo(Controls.comboDomainPops, slistPermPopupDomains);
}

// Brings the submenu in line with the active tab: either the four rule items show, with their
// address and marks, or the invalidURL1 item shows in their place.
void TProtectionModule::PermanentPagePopupSettingsClick(QObject *)
{
    const QString url = activeTabUrl(Slots);
    const bool valid = !url.isEmpty() && !IsBlankAddress(url) && !IsInDDEModeFunc(url);
    for (QAction *a : { ThisURLPermAllow, ThisURLPermBlock, ThisDomainPermAllow, ThisDomainPermBlock })
        a->setVisible(valid);
    invalidURL1->setVisible(!valid);
    // The items keep their old texts and marks here, which does no harm while they are hidden; the
    // next valid address sets them all anew.
    if (!valid)
        return;
    const QString shownUrl = PopupSettings::ShownUrl(url);
    const QString shownDomain = PopupSettings::ShownDomain(ReturnDomainFromURL(url));
    ThisURLPermAllow->setText(QStringLiteral("Allow all popups for this URL   [") + shownUrl + QStringLiteral("]"));
    ThisURLPermBlock->setText(QStringLiteral("Block all popups for this URL   [") + shownUrl + QStringLiteral("]"));
    ThisDomainPermAllow->setText(QStringLiteral("Allow all popups this domain   (except blocked URLs)   [") +
                                 shownDomain + QStringLiteral("]"));
    ThisDomainPermBlock->setText(QStringLiteral("Block all popups this domain   (except allowed URLs)   [") +
                                 shownDomain + QStringLiteral("]"));
    // With a block rule for the URL and an allow rule for its domain, only the URL's block item is
    // marked. With no rule of either kind all four marks are cleared.
    const int byUrl = GetURLPopupsPERMAListStatusFunc(url);
    ThisURLPermAllow->setChecked(byUrl == PopupLists::kAllow);
    ThisURLPermBlock->setChecked(byUrl == PopupLists::kBlock);
    // A URL rule decides before a domain rule: the domain items then show no mark either.
    const int byDomain = byUrl == PopupLists::kNoRule ? GetDomainPopupsPERMAListStatusFunc(url) : PopupLists::kNoRule;
    ThisDomainPermAllow->setChecked(byDomain == PopupLists::kAllow);
    ThisDomainPermBlock->setChecked(byDomain == PopupLists::kBlock);
}

// Serves both URL items: ThisURLPermAllow as sender means allow, another sender means block. The
// address is read again at the click and not taken from the item's text, which holds only its
// shown form.
void TProtectionModule::ThisURLPermAllowORBlockClick(QObject *Sender)
{
    const QString url = activeTabUrl(Slots);
    if (url.isEmpty() || IsBlankAddress(url)) {
        SimpleCorvalInfoMessage(PopupSettings::kNoValidUrlNotice, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    AddPopupListEntry(true, Sender == ThisURLPermAllow, url);
}

void TProtectionModule::ThisDomainPermAllowORBlockClick(QObject *Sender)
{
    const QString url = activeTabUrl(Slots);
    const QString domain = url.isEmpty() ? QString() : ReturnDomainFromURL(url).trimmed();
    // The domain is tested apart from the address, because an address that is neither empty nor
    // blank may still yield no domain, and an empty entry must not reach the list.
    if (url.isEmpty() || IsBlankAddress(url) || domain.isEmpty()) {
        SimpleCorvalInfoMessage(PopupSettings::kNoValidUrlNotice, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    AddPopupListEntry(false, Sender == ThisDomainPermAllow, domain);
}

namespace {

// One change of a list file, done under the user's lock on it: the file is read again first
// when another process rewrote it since this one read it, so that its change is not lost; then
// the change is made and the whole list written. FALSE when the file could not be locked,
// read or written (the list in memory then holds the change all the same).
template<typename TRules, typename TChange>
bool changeListFile(const QString &fileName, QStringList &lines, bool &inUse, TRules &rules,
                    PopupLists::TFileStamp &stamp, TChange change)
{
    // The lock object lives until the function returns, so the stamp check, the read, the write
    // and the new stamp all happen under one lock.
    const QString path = QDir(sUserKvdatDir).filePath(fileName);
    FileLock lock(path);
    bool ok = lock.isLocked();
    if (ok && PopupLists::StampOf(path) != stamp) {
        // Read into a list of its own, so that a failed read leaves the lines in memory as they
        // were.
        QStringList current;
        if (PopupLists::ReadListFile(path, current))
            lines = current;
        else
            ok = false;
    }
    // Done even when the lock or the read failed, so that the user's change takes effect in this
    // process. The flag and the rules are derived from the lines and must be rebuilt after them.
    change(lines);
    inUse = !lines.isEmpty();
    rules = TRules(lines);
    // Writing now could wipe out lines another process has saved and this one has not read.
    if (!ok)
        return false;
    if (!writeFileAtomically(path, PopupLists::ListFileBytes(lines)))
        return false;
    // Taken after the write; with the old stamp the next change would mistake this write for
    // another process's and read the file again. A failed write keeps the old stamp, so if the
    // file stays untouched, the next change saves both changes.
    stamp = PopupLists::StampOf(path);
    return true;
}

} // namespace

bool TProtectionModule::AddPopupListEntry(bool urlList, bool allow, const QString &value)
{
    return ChangePopupList(urlList, [&](QStringList &lines) { PopupSettings::ReplaceOrAppend(lines, allow, value); });
}

bool TProtectionModule::RemovePopupListLine(bool urlList, const QString &line)
{
    return ChangePopupList(urlList, [&](QStringList &lines) { PopupSettings::RemoveLine(lines, line); });
}

// Common path of adding and removing. The file, lines, flag, rules and stamp passed on must all
// belong to the same list, or one list would be written over the other. The result tells whether
// the change reached the file, not whether it was made in memory.
bool TProtectionModule::ChangePopupList(bool urlList, const std::function<void(QStringList &)> &change)
{
    // The loading of the lists must be over before their lines and stamps are used here.
    PopupListsLoad.Wait();
    bool saved = false;
    if (urlList)
        saved = changeListFile(PopupLists::kUrlListFile, slistPermPopupURLs, bPermPopupURLsInUse, PermPopupURLRules,
                               PermPopupURLsStamp, change);
    else
        saved = changeListFile(PopupLists::kDomainListFile, slistPermPopupDomains, bPermPopupDomainsInUse,
                               PermPopupDomainRules, PermPopupDomainsStamp, change);
    // Refilled before the result is looked at, since the lists in memory hold the change even when
    // saving failed.
    FillPopupListCombos();
    if (!saved) {
        SimpleCorvalWarningMessage(
            QStringLiteral("\r\rThe popups allowed/blocked list could not be saved:\r\r") +
                QDir(sUserKvdatDir).filePath(urlList ? PopupLists::kUrlListFile : PopupLists::kDomainListFile),
            TfrmMessageDlg::Variant::MainWindow);
        return false;
    }
    // Sent only after a successful write, because the receiver reads the file; 31 stands for the
    // URL list and 32 for the domain list.
    GuardedStep([&] { SendTheSweepwardenACopyDataMessage(urlList ? 31 : 32); });
    return true;
}

void TProtectionModule::btnAddPopURLorDomainClick(QObject *Sender)
{
    const bool urlList = Sender == Controls.btnAddPopURL;
    if (!urlList && Sender != Controls.btnAddPopDomain)
        return;
    // Stays set through the entry dialog and the warnings that may follow. The returns below leave
    // only the lambda, so the line that clears the flag is still reached after a cancelled or
    // invalid entry.
    bOwnDialogShowing = true;
    GuardedStep([&] {
        TfrmAddAllowBlock form(&Window.Window());
        if (urlList) {
            form.setWindowTitle(QStringLiteral("  Corvalon - Add URL to Popups Allowed/Blocked List"));
            form.lblDomainOrURL->setText(QStringLiteral("URL"));
            form.lblExample->setText(
                QStringLiteral("(example:  http://www.example.com/news/page.html   -  a \"*\" "
                               "wildcard may be used at the end:  http://www.example.com/news/*)"));
        } else {
            form.setWindowTitle(QStringLiteral("  Corvalon - Add Domain to Popups Allowed/Blocked List"));
            form.lblDomainOrURL->setText(QStringLiteral("Domain"));
            form.lblExample->setText(QStringLiteral("(example:  example.com   -  do not precede domains with http://;  "
                                                    "subdomains such as news.example.com must be entered separately)"));
        }
        form.editDomainOrURL->clear();
        ModalRequest request;
        request.kind = QStringLiteral("dialog");
        request.title = form.windowTitle();
        // The callback copies the fields into the answer, and the code below works from the answer
        // alone, not from the form's controls.
        const ModalAnswer answer = ModalSeam::runDialog(form, request, QDialog::Rejected, [&](ModalAnswer &a) {
            a.text = form.editDomainOrURL->text();
            a.checked = form.rbAllow->isChecked();
        });
        const QString value = answer.text.trimmed();
        if (answer.result != QDialog::Accepted || value.isEmpty())
            return;
        const bool valid = urlList ? PopupSettings::IsValidUrlEntry(value) : PopupSettings::IsValidDomainEntry(value);
        // An invalid entry ends the action after the warning; the dialog does not open again and
        // the list stays unchanged.
        if (!valid) {
            SimpleCorvalWarningMessage(urlList ? PopupSettings::InvalidUrlWarning(value)
                                               : PopupSettings::InvalidDomainWarning(value),
                                       TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        // The checked state is that of rbAllow, so an entry without it goes in as a block rule.
        AddPopupListEntry(urlList, answer.checked, value);
    });
    bOwnDialogShowing = false;
}

namespace {

// Asks before a line goes; only Yes deletes (No or closing the box keeps it).
bool confirmDeletion(const QString &line, bool urlList)
{
    return MessageDlgCorval(QStringLiteral("Confirm"), PopupSettings::DeleteQuestion(line, urlList), kGlyphQuestion,
                            kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) == kResultYes;
}

} // namespace

void TProtectionModule::btnDeletePopURLClick(QObject *)
{
    QComboBox *combo = Controls.comboURLPops;
    if (!combo || combo->currentText().trimmed().isEmpty())
        return;
    // Copied before the question is asked, so the line removed is the one the user confirmed. It
    // is passed on untrimmed, as the combo shows it; trimming serves only the test for blank text.
    const QString line = combo->currentText();
    if (!confirmDeletion(line, true))
        return;
    RemovePopupListLine(true, line);
}

void TProtectionModule::btnDeletePopDomainClick(QObject *)
{
    QComboBox *combo = Controls.comboDomainPops;
    if (!combo || combo->currentText().trimmed().isEmpty())
        return;
    // As with the URL list, the confirmed text itself is handed on; the false in both calls picks
    // the domain wording and the domain list and must agree.
    const QString line = combo->currentText();
    if (!confirmDeletion(line, false))
        return;
    RemovePopupListLine(false, line);
}
