// The ad blocker's user side: its switch and button pictures, the whitelist (abwlst.dat, its
// prompts and its list on the preference page) and the one-time commands of the button's menu.
// The removal of a page's ads is the document special service's.
#include "protectionmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/inputbox.h"
#include "foundation/listentrydialog.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefsfile.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/prefstore.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/warnonce.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "protection/adwhitelist.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {

// The same code goes to the opt-out query, the check box label lookup and the message box itself,
// so the three have to stay on one value.
constexpr int kAdBlockerWarnCode = 600;
// Bounds the prompt loop of AskForAdWhitelistEntry: after ten rejected entries it ends and nothing
// is added.
constexpr int kPromptTries = 10;

const QString kWhitelistedNotice = QStringLiteral("Whitelisted. (Refresh to view blocked ads)");

// The cast gives null when there is no active browser or the object is of another class, so
// callers test the result before they read an address from it.
TEmbeddedWB *activeBrowser(const TSlotTable &table)
{
    return qobject_cast<TEmbeddedWB *>(table.pGlobalActiveTabsWB.data());
}

// Gives `button` the pictures and hint of `look`.
void takeLook(TImgBtn *button, const TImgBtn *look)
{
    // Either control may be missing, which lets callers pass a looked-up button straight in; the
    // button then keeps its present look.
    if (!button || !look)
        return;
    button->TakePicturesFrom(look);
    SetControlHint(button, ControlHint(look));
}

} // namespace

QString TProtectionModule::AdWhitelistFileName()
{
    return QDir(sUserKvdatDir).filePath(QStringLiteral("abwlst.dat"));
}

// --- The switch.

void TProtectionModule::btnAdsONOFFClick(QObject *)
{
    // The master timer holds the switch state, so without it there is nothing to toggle. Clicks
    // during start-up are dropped as well.
    if (Run.bStartingUp || !MasterTimer)
        return;
    // A reference, so the assignments below change the timer's own state at once. The sense is
    // inverted against the blocker: true means ads are shown and the blocker is off.
    bool &showAds = MasterTimer->state.bShowAds;
    if (showAds) {
        TPrefStore &prefs = PrefStore;
        if (!UserHasOptedOutOfWarningForFunc(prefs, kAdBlockerWarnCode)) {
            // The form has to exist before its check box label can be set, and the same form is
            // read again after the box closes.
            if (!frmMessageDlg)
                CreateMessageDlgForm();
            if (const WarnOnceInfo *info = WarnOnceForCode(kAdBlockerWarnCode))
                frmMessageDlg->lblDontShow->setText(QLatin1String(info->checkBoxLabel));
            const QString text = QStringLiteral(
                "\rImportant:  Blocking advertisements may disable the occasional web page's functionality (except "
                "SSL-secured pages, which are exempted).\r\rTo allow ads for any domain or URL you can right-click the "
                "Ad Blocker button to add the URL or domain to the Ad Blocker exempted list (whitelist).\r\rIf you "
                "press Yes most ads will be blocked on non-whitelisted pages until you click this button again.");
            const int answer = MessageDlgCorval(QStringLiteral("Warning - Advanced User Feature"), text, kGlyphWarning,
                                                kButtonsYesNo, kAdBlockerWarnCode, TfrmMessageDlg::Variant::MainWindow);
            // The tick is stored before the answer is looked at, so it counts whichever button
            // closed the box.
            if (frmMessageDlg->chkBoxDontShow->isChecked())
                prefs.Write(wonce::AdblkrWrn, true);
            // Anything but Yes leaves here, before the picture, the state or the stored preference
            // has changed.
            if (answer != kResultYes)
                return;
        }
        takeLook(Controls.btnAdsONOFF, Controls.btnAdsOFF);
        // Tag 0 stands for the normal look and 1 for the whitelisted look. It must be reset along
        // with the picture: a leftover 1 would make the check below believe that the whitelisted
        // picture is already in place and skip it.
        if (Controls.btnAdsONOFF)
            Controls.btnAdsONOFF->setTag(0);
        // Has to come before the graphic check below, which returns at once while ads are still
        // shown.
        showAds = false;
        if (Controls.lblAdsObjsKilled)
            Controls.lblAdsObjsKilled->setVisible(true);
        GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(activeBrowser(Slots));
    } else {
        takeLook(Controls.btnAdsONOFF, Controls.btnAdsON);
        if (Controls.btnAdsONOFF)
            Controls.btnAdsONOFF->setTag(0);
        // No graphic check follows in this branch, because the whitelisted look is only put on
        // while the blocker is on.
        showAds = true;
        if (Controls.lblAdsObjsKilled)
            Controls.lblAdsObjsKilled->setVisible(false);
    }
    // Reached only after a real change of the switch, in either direction; a declined warning has
    // already returned.
    PrefStore.Write(prf::gfsnfrnt1, showAds);
}

// --- The whitelist.

bool TProtectionModule::IsDomainOrURLOnAdblockWhitelistFunc(const QString &url)
{
    // The list is loaded separately from the code that asks about it. Both the flag and the list
    // are filled in when that load completes, so the wait has to come before either is read.
    WaitForAdWhitelist();
    // The flag is tested first, so an empty list answers false without any matching.
    return bAdblockWhitelistInUse && AdWhitelist::IsWhitelisted(slistAdWhitelist, url);
}

// Swaps the button between its normal and its whitelisted look according to the address of the
// given browser. It works only while the blocker is on and the list has entries, and a null
// browser or an empty address leaves the button alone. Call it after anything that can change the
// answer, such as a new entry or the switch.
void TProtectionModule::GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(TEmbeddedWB *wb)
{
    TImgBtn *button = Controls.btnAdsONOFF;
    if (!button || !MasterTimer || MasterTimer->state.bShowAds)
        return;
    WaitForAdWhitelist();
    if (!bAdblockWhitelistInUse)
        return;
    const QString address = wb ? wb->LocationURL() : QString();
    if (address.isEmpty())
        return;
    // The down picture stays: the button keeps the press look of the switched-on blocker.
    if (IsDomainOrURLOnAdblockWhitelistFunc(address)) {
        // The tag remembers which look is on, so repeated calls for pages of the same kind do not
        // copy the pictures again.
        if (button->Tag() == 0) {
            takeLook(button, FindImgBtn(Window.Window(), QStringLiteral("btnAdsWhitelisted")));
            button->setTag(1);
        }
    } else if (button->Tag() == 1) {
        takeLook(button, Controls.btnAdsOFF);
        button->setTag(0);
    }
}

// Reloads the list in two steps. The first function receives only a copy of the file name and
// returns the entries; the second one alone touches the module's members. Until it has run, the
// list is empty and the in-use flag is false, which is why readers call WaitForAdWhitelist first.
void TProtectionModule::LoadAdBlockerWhitelistFile()
{
    slistAdWhitelist.clear();
    ShowAdWhitelistInControls();
    const QString fileName = AdWhitelistFileName();
    AdWhitelistLoad.Start(
        &Window.Window(),
        [fileName] {
            QStringList entries;
            PopupLists::ReadListFile(fileName, entries);
            return entries;
        },
        [this](QStringList &&entries) {
            slistAdWhitelist = std::move(entries);
            ShowAdWhitelistInControls();
        });
}

void TProtectionModule::WaitForAdWhitelist()
{
    AdWhitelistLoad.Wait();
}

// Derives the in-use flag and the combo box from the list, so it has to follow every change to
// slistAdWhitelist. The combo box keeps the order of the list, and the delete command relies on
// that when it uses the combo index as a list index.
void TProtectionModule::ShowAdWhitelistInControls()
{
    bAdblockWhitelistInUse = !slistAdWhitelist.isEmpty();
    if (QComboBox *combo = Controls.comboAdWhitelist) {
        combo->clear();
        combo->addItems(slistAdWhitelist);
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    }
}

// Writes the given entries as the whole file and leaves the list in memory to the caller, who may
// replace it only when this returns true. On failure the user has already been told, so callers
// just stop.
bool TProtectionModule::SaveAdWhitelist(const QStringList &entries)
{
    const QString fileName = AdWhitelistFileName();
    bool written = false;
    {
        // The folder may not exist yet, and it is needed before the file can be written there.
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        FileLock lock(fileName);
        written = writeFileAtomically(fileName, PopupLists::ListFileBytes(entries));
    }
    // The warning waits until the block above has ended, so the file lock is not held while a
    // message box is open.
    if (!written)
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe Ad Blocker whitelist could not be saved to\r\r   ") +
                                       QDir::toNativeSeparators(fileName) +
                                       QStringLiteral("\r\rThe whitelist was left as it was."),
                                   TfrmMessageDlg::Variant::MainWindow);
    return written;
}

bool TProtectionModule::AddAGoodStringToTheAdBlockerWhitelistAndReloadIt(const QString &entry)
{
    WaitForAdWhitelist();
    // The entry is added to a copy, so a failed save leaves the list in use untouched.
    QStringList entries = slistAdWhitelist;
    entries << entry;
    // The list in memory changes only together with the file, so what the user sees is what the
    // next start loads.
    if (!SaveAdWhitelist(entries))
        return false;
    slistAdWhitelist = entries;
    ShowAdWhitelistInControls();
    return true;
}

// Prompts for an entry, offering the active page's domain or its full address as the starting
// text, and asks again while the entry is not accepted. Cancel or a blank text ends it without
// adding anything.
void TProtectionModule::AskForAdWhitelistEntry(bool domain)
{
    TEmbeddedWB *wb = activeBrowser(Slots);
    const QString address = wb ? wb->LocationURL() : QString();
    QString initial = address;
    if (domain) {
        const QStringList hosts = ExtractAndReturnNDomainsFromString(address, 1, false);
        // Without a domain in the address, the domain command ends before any dialog opens. The
        // URL command has no such test and opens with whatever address there is, even an empty
        // one.
        if (hosts.isEmpty())
            return;
        initial = hosts.first().toLower();
    }
    bool added = false;
    // Set for as long as the prompt and its warnings can be open. The inner block destroys the
    // prompt before the flag is cleared; a return from inside that block would leave the flag set.
    bOwnDialogShowing = true;
    {
        TfrmCorvalInput prompt(&Window.Window());
        prompt.resize(700, prompt.height());
        if (domain) {
            prompt.setWindowTitle(QStringLiteral("  Corvalon - Add Domain or Subdomain to the Ad Blocker Whitelist"));
            prompt.Label1->setText(QStringLiteral("Example:  entering example-search.com allows ads on all URLs in "
                                                  "its subdomains, like images.example-search.com"));
        } else {
            prompt.setWindowTitle(QStringLiteral("  Corvalon - Add a URL to the Ad Blocker Whitelist"));
            prompt.Label1->setText(QStringLiteral("Precede URLs with http://    A wildcard (*) may be used to end "
                                                  "URLs, like this: http://www.example-news.com/video*"));
        }
        prompt.Edit1->setText(initial);
        for (int attempt = 0; attempt < kPromptTries; ++attempt) {
            if (prompt.ShowModal() != 1 || prompt.Edit1->text().trimmed().isEmpty())
                break;
            const QString typed = prompt.Edit1->text();
            // The accept function returns the entry to store, or nothing when the typed text does
            // not have the required form, and it is that returned text that gets saved.
            const std::optional<QString> entry =
                domain ? AdWhitelist::AcceptDomainEntry(typed) : AdWhitelist::AcceptUrlEntry(typed);
            if (entry) {
                // The loop ends here even when saving fails: the save has shown its own warning,
                // and the false result suppresses the notice below.
                added = AddAGoodStringToTheAdBlockerWhitelistAndReloadIt(*entry);
                break;
            }
            SimpleCorvalWarningMessage(
                domain ? QStringLiteral("\r\rEnter one single, complete domain without additional punctuation in the "
                                        "following format:  example.com  or  news.example.com")
                       : QStringLiteral("\r\rEnter one properly formed URL in one of the following formats:  "
                                        "http://www.example.com/folder/page.htm  or  http://www.example.com/folder*"),
                TfrmMessageDlg::Variant::MainWindow);
            // A rejected text is replaced by the original suggestion, so each new try starts from
            // the page's own address or domain.
            prompt.Edit1->setText(initial);
        }
    }
    bOwnDialogShowing = false;
    // The active browser is looked up afresh, not taken from the pointer read before the dialog
    // ran.
    if (MasterTimer && !MasterTimer->state.bShowAds)
        GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(activeBrowser(Slots));
    if (added && MasterTimer) {
        MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        MasterTimer->ShowNotifyPanel(true, 7, 9, kWhitelistedNotice);
    }
}

void TProtectionModule::btnAddAdWhiteClick()
{
    bOwnDialogShowing = true;
    {
        TfrmAdWhitelist form(&Window.Window());
        form.editDomainOrURL->clear();
        ModalRequest request;
        request.kind = QStringLiteral("input");
        request.title = form.windowTitle();
        request.text = form.lblDomainOrURL ? form.lblDomainOrURL->text() : QString();
        // The function passed last copies the edit field into the answer, so the text is read from
        // there and not from the form.
        const ModalAnswer answer = ModalSeam::runDialog(
            form, request, kResultCancel, [&form](ModalAnswer &a) { a.text = form.editDomainOrURL->text(); });
        const QString typed = answer.text.trimmed();
        // Needs an accepted dialog and at least five characters after trimming: "a.io" has four
        // and is dropped without a message, while "ab.io" has five and is added.
        if (answer.result == QDialog::Accepted && typed.size() > 4)
            AddAGoodStringToTheAdBlockerWhitelistAndReloadIt(typed);
    }
    bOwnDialogShowing = false;
    if (MasterTimer && !MasterTimer->state.bShowAds)
        GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(activeBrowser(Slots));
}

void TProtectionModule::btnDeleteAdWhiteClick()
{
    // A load that finished later would refill the combo box, so the wait comes before the selected
    // index is read.
    WaitForAdWhitelist();
    QComboBox *combo = Controls.comboAdWhitelist;
    if (!combo)
        return;
    const int index = combo->currentIndex();
    const QString item = combo->currentText();
    if (index < 0 || item.trimmed().isEmpty())
        return;
    const int answer =
        MessageDlgCorval(QStringLiteral("Confirm"),
                         QStringLiteral("\r     Confirm deletion of \r\r       ") + item + QStringLiteral("\r\r") +
                             QStringLiteral("     from the Ad Blocker Whitelist?") + QStringLiteral("\r"),
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    // Only a plain Yes deletes: closing the box keeps the entry.
    if (answer != kResultYes)
        return;
    QStringList entries = slistAdWhitelist;
    // Removal goes by position, not by text, so of two equal entries only the selected one is
    // deleted. The bounds test covers a combo box that holds more rows than the list.
    if (index < entries.size())
        entries.removeAt(index);
    if (!SaveAdWhitelist(entries))
        return;
    // As when adding, memory follows the file: a failed save has returned above with the list and
    // the combo box unchanged.
    slistAdWhitelist = entries;
    ShowAdWhitelistInControls();
    combo->repaint();
    if (MasterTimer && !MasterTimer->state.bShowAds)
        GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(activeBrowser(Slots));
}

// --- The one-time page commands.

void TProtectionModule::RemoveActivePageAdsOneTime(bool flashOnly)
{
    TTabPanel *tab = Slots.pGlobalActiveTP;
    if (!tab || !MasterTimer)
        return;
    // Lifts the one-time permission that miShowAdsThisPageOneTimeClick sets on the tab. Removing
    // only the flash objects leaves that permission as it is.
    if (!flashOnly)
        tab->Tab().bAdPassOff = false;
    // A guarded pointer that turns null if the browser is destroyed during a pass; the loop tests
    // it before each further pass.
    QPointer<TEmbeddedWB> wb(activeBrowser(Slots));
    const QString address = wb ? wb->LocationURL() : QString();
    // The passes run in list order: 1, 6, 2, 3, 4 for an ordinary page, and 4 alone at trust level
    // 1.
    QList<int> modes;
    // Jungle-safe pages have no plug-ins or scripted ads running: only the last pass applies.
    if (tab->Tab().iTrustLevel != 1)
        modes << 1 << 6 << 2 << 3;
    modes << 4;
    bool &busy = MasterTimer->state.bAdFlashFrameLoopBusy;
    // The slot, like the address above, is read once before the first pass, so the loop never goes
    // back to the tab.
    const int slot = tab->Tab().iSlot;
    for (int mode : modes) {
        if (!wb)
            break;
        // Raised only around the call itself, so leaving the loop early because the browser is
        // gone cannot leave it set.
        busy = true;
        LoopThruThisDocsFramesForSpecialAdAndOrFlashService(wb, !flashOnly, flashOnly, true, mode, slot, address);
        busy = false;
    }
}

void TProtectionModule::miRemoveAdsOnThisPageOneTimeClick(QObject *)
{
    RemoveActivePageAdsOneTime(false);
}

void TProtectionModule::Removealltheflashobjectsonthispagethisonce1Click(QObject *)
{
    RemoveActivePageAdsOneTime(true);
}

void TProtectionModule::miShowAdsThisPageOneTimeClick(QObject *)
{
    TTabPanel *tab = Slots.pGlobalActiveTP;
    if (!tab)
        return;
    // Must be set before the refresh, so that the page is already marked when it loads again.
    tab->Tab().bAdPassOff = true;
    if (Navigation)
        Navigation->btnRefreshClick();
    if (MasterTimer) {
        MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        MasterTimer->ShowNotifyPanel(true, 7, 9, QStringLiteral("Restoring ads. Ads allowed until next navigation."));
    }
}

// --- The menu and the shared click handler's ad branches.

void TProtectionModule::WireAdBlockerControls()
{
    popupAdKiller = new QMenu(&Window.Window());
    popupAdKiller->setObjectName(QStringLiteral("popupAdKiller"));
    // Builds a menu entry whose click goes to the window's shared click handler with the action as
    // sender. AdBlockerButtonClick then recognises the action by its pointer, so an entry made
    // here also needs a branch there.
    const auto entry = [this](const char *name, const QString &caption) {
        QAction *a = popupAdKiller->addAction(caption);
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, &Window.Window(), [this, a] { Window.btnGenericButtonClick(a); });
        return a;
    };
    miShowAdsThisPageOneTime =
        entry("miShowAdsThisPageOneTime", QStringLiteral("Show this page's ads                        (one time)"));
    miRemoveAdsOnThisPageOneTime = entry("miRemoveAdsOnThisPageOneTime",
                                         QStringLiteral("Remove this page's ads                    (one time)     "));
    Removealltheflashobjectsonthispagethisonce1 =
        entry("Removealltheflashobjectsonthispagethisonce1",
              QStringLiteral("Remove this page's flash objects     (one time)     "));
    popupAdKiller->addSeparator();
    Allowadswithinthisdomain1 =
        entry("Allowadswithinthisdomain1", QStringLiteral("Allow ads (whitelist) this domain..."));
    AllowadsthisURL1 = entry("AllowadsthisURL1", QStringLiteral("Allow ads (whitelist) this URL/page..."));
    popupAdKiller->addSeparator();
    // Made without the helper because its click goes directly to the quick settings;
    // AdBlockerButtonClick has no branch for it.
    ManageAdBlockerWhitelist1 = popupAdKiller->addAction(QStringLiteral("Ad Blocker whitelist, settings..."));
    ManageAdBlockerWhitelist1->setObjectName(QStringLiteral("ManageAdBlockerWhitelist1"));
    QObject::connect(ManageAdBlockerWhitelist1, &QAction::triggered, &Window.Window(),
                     [this] { EditQuickSettingsClick(ManageAdBlockerWhitelist1); });
    popupAdKiller->addSeparator();
    // Needs no handler, since choosing any entry closes a QMenu.
    popupAdKiller->addAction(QStringLiteral("Close this menu"))->setObjectName(QStringLiteral("CloseAdKillerMenu1"));

    if (TImgBtn *button = Controls.btnAdsONOFF) {
        // Qt emits customContextMenuRequested only under this policy. The position arrives in the
        // button's own coordinates and is mapped to the screen for the menu.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(
            button, &QWidget::customContextMenuRequested, &Window.Window(),
            [this, button](const QPoint &at) { PopupMenuThroughSeam(popupAdKiller, button->mapToGlobal(at)); });
    }
    // Either button may be absent, hence the test. The lambda copies the pointer, because the loop
    // variable is gone by the time of a click.
    for (TImgBtn *button : { Controls.btnAddAdWhite, Controls.btnDeleteAdWhite }) {
        if (button)
            QObject::connect(button, &TImgBtn::clicked, &Window.Window(),
                             [this, button] { Window.btnGenericButtonClick(button); });
    }
}

// Runs the ad blocker command that belongs to the sender and returns true, or returns false when
// the sender is none of its controls. True means only that the sender was recognised, not that the
// command changed anything.
bool TProtectionModule::AdBlockerButtonClick(QObject *sender)
{
    // Without this test a null sender would compare equal to a control pointer that is itself null
    // and start that control's command.
    if (!sender)
        return false;
    if (sender == AllowadsthisURL1 || sender == Allowadswithinthisdomain1)
        AskForAdWhitelistEntry(sender == Allowadswithinthisdomain1);
    else if (sender == miShowAdsThisPageOneTime)
        miShowAdsThisPageOneTimeClick(sender);
    else if (sender == Controls.btnAddAdWhite)
        btnAddAdWhiteClick();
    else if (sender == Controls.btnDeleteAdWhite)
        btnDeleteAdWhiteClick();
    else if (sender == miRemoveAdsOnThisPageOneTime)
        RemoveActivePageAdsOneTime(false);
    else if (sender == Removealltheflashobjectsonthispagethisonce1)
        RemoveActivePageAdsOneTime(true);
    else
        return false;
    return true;
}
