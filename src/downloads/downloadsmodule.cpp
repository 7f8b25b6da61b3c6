/*
 * Connects the main window and its browsers with the download manager. A download the browser
 * reports enters through DownloadManagerFor, an address the user picks through
 * DownloadThisURLWithCorvalDLManager, and a navigation to a file or a form post through
 * ExamineFileAndFormPost. The download window is made on first need, so code here reaches it
 * through Form() or DownloadForm and allows for null. The list of excluded domains steers the
 * hand-over of downloads and posts; it is loaded by a separate task, so checks and edits wait for
 * that task first.
 */
#include "downloadsmodule.h"
#include "downloads/downloadform.h"
#include "downloads/downloadnames.h"
#include "platform/webdownload.h"

#include "foundation/listentrydialog.h"
#include "downloads/downloadform.h"
#include "downloads/downloadhandover.h"
#include "downloads/enginedownloaddialog.h"
#include "downloads/iedownloadmgr.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "pictures/picturesport.h"
#include "slots/tabslotsport.h"
#include "foundation/mastertimerport.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/modalseam.h"
#include "platform/processes.h"
#include "platform/webbrowser.h"
#include "platform/webprofile.h"

#include <QWebEngineDownloadRequest>

#include "downloads/medialaunch.h"
#include "downloads/mediaurlsform.h"
#include "foundation/basiccontrols.h"
#include "foundation/helpercontrol.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "platform/atomicfile.h"
#include "platform/registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookieJar>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// A cookie jar that takes the pages' cookies whole.
class TPageCookieJar : public QNetworkCookieJar
{
public:
    // setAllCookies is protected in QNetworkCookieJar, so this subclass opens it. It replaces the
    // whole content of the jar, and no cookie is checked against a URL as setCookiesFromUrl would
    // do.
    void TakeCookies(const QList<QNetworkCookie> &cookies) { setAllCookies(cookies); }
};

} // namespace

// DownloadMgr and EngineDownloadDialogs are handed this object while it is still being built, so
// their constructors must not rely on the body below having run.
TDownloadsModule::TDownloadsModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore, TTabSlotsPort &tabSlots,
                                   TNavigationPort &navigation, TProtectionPort &protection,
                                   TPicturesPort &pictures, TMasterTimerPort &masterTimer)
    : Window(window)
    , Prf(prf)
    , PrefStore(prefStore)
    , TabSlots(tabSlots)
    , Navigation(navigation)
    , Protection(protection)
    , Pictures(pictures)
    , MasterTimer(masterTimer)
    , DownloadMgr(std::make_unique<TIEDownloadMgr>(*this, navigation))
    , EngineDownloadDialogs(std::make_unique<TEngineDownloadDialogs>(window, *this))
    , HandOverCookieJar(std::make_unique<TPageCookieJar>())
{
    // The download folder is shown on the download window and on the preference page; whoever
    // changes it, both follow the stored value.
    m_prefsFollowed = QObject::connect(&PrefStore, &TPrefStore::PrefChanged, [this](const TPrefKeyId &key) {
        if (key.Is(prf::defsvfdr))
            DownloadFolderChanged();
    });
}

TDownloadsModule::~TDownloadsModule()
{
    // The connection was made without a receiver object, so Qt does not end it when this module
    // goes. Left in place, a later PrefChanged would run the lambda on a destroyed module.
    QObject::disconnect(m_prefsFollowed);
    // The download window was handed this module and DownloadShared, so it has to go before they
    // do. Deleting is harmless when a window was never made, since the pointer is then null.
    delete DownloadForm.data();
    delete frmMediaURLs.data();
}

void TDownloadsModule::TakeMediaOpeners(std::function<void(const QString &url)> playInDockedPlayer,
                                        std::function<void(const QString &url)> openInNewTab)
{
    PlayInDockedPlayer = std::move(playInDockedPlayer);
    OpenInNewTab = std::move(openInNewTab);
}

void TDownloadsModule::TakeStartValues()
{
    bDownloadFormOption1 = true;
    bDownloadFormOption2 = true;
    bMayAskFileAction = true;
}

void TDownloadsModule::SetDownloadManagerHints(const QString &on, const QString &off)
{
    sDownloadMgrOnHint = on;
    sDownloadMgrOffHint = off;
}

void TDownloadsModule::StoreDownloadFolder(const QString &folder)
{
    // The snapshot is set before the store, so whoever reacts to the store's change already finds
    // the new folder in Prf.
    Prf.set(QStringLiteral("defsvfdr"), folder);
    PrefStore.Write(prf::defsvfdr, folder);
}

TfrmMediaURLs *TDownloadsModule::MediaURLsWindow() const
{
    return frmMediaURLs;
}

void TDownloadsModule::ForgetDLMgrExcludedDomains()
{
    slistDLMgrExcludedDomains.clear();
    bDLMgrExcludedDomainsInUse = false;
}

void TDownloadsModule::TakeDLMgrExcludedDomains(const QStringList &domains)
{
    slistDLMgrExcludedDomains = domains;
    // The flag tells whether the list has entries. Code here that changes the list also refreshes
    // the flag, directly or through SaveDLMgrExcludedDomains; a new way of changing the list has
    // to do the same.
    bDLMgrExcludedDomainsInUse = !slistDLMgrExcludedDomains.isEmpty();
}

// --- The download manager window.

TDownloadForm *TDownloadsModule::Form() const
{
    // Null until CreateDownloadForm has run, so callers test the result before they use it.
    return qobject_cast<TDownloadForm *>(DownloadForm.data());
}

void TDownloadsModule::CreateDownloadForm()
{
    if (DownloadForm)
        return;
    // The desktop folder is the fallback of GetDefaultDownloadFolderFunc, which reads it from this
    // record. It is filled in before the window is built, because the window receives the record.
    DownloadShared.sDesktopDir = sDesktopDir;
    // A window of its own, owned by the application: it outlives a hidden main window that
    // waits for its downloads.
    DownloadForm = new TDownloadForm(Window, *this, Protection, MasterTimer, DownloadShared);
}

int TDownloadsModule::DownloadFormRequestMethod()
{
    const TDownloadForm *form = Form();
    // 1 stands for a post. 0 covers both a GET and a download window that does not exist yet, so
    // the result alone does not prove there is a window.
    return form && form->IEDownload1()->Method == TBindVerbOption::Post ? 1 : 0;
}

void TDownloadsModule::SetDownloadFormRequestMethod(int method)
{
    if (TDownloadForm *form = Form())
        form->IEDownload1()->Method = method == 1 ? TBindVerbOption::Post : TBindVerbOption::Get;
}

void TDownloadsModule::ShowDownloadFolderOnDownloadForm()
{
    if (TDownloadForm *form = Form())
        form->ShowDefaultFolderInLabel();
}

void TDownloadsModule::DownloadFolderChanged()
{
    ShowDownloadFolderOnDownloadForm();
    // setText moves the cursor and clears the undo history of the field, so it is skipped when the
    // field already shows the folder, as it does when the change came from there.
    if (QLineEdit *edit = Controls.edFolderDLMgr; edit && edit->text() != sDownloadFolder)
        edit->setText(sDownloadFolder);
}

bool TDownloadsModule::DownloadManagerHoldsDownloads()
{
    const TDownloadForm *form = Form();
    // Rows in a hidden window do not count, nor does a visible window without rows.
    return form && form->isVisible() && form->RowCount() > 0;
}

void TDownloadsModule::btnDownloadMgrClick(QObject *)
{
    if (bStartingUp || MasterTimer.state.bPostStartupLoading)
        return;
    // A post remembered by ExamineFileAndFormPost is dropped here, so it cannot be mixed into what
    // the user starts from the window.
    ClearPendingPostDownloadData();
    // Read before the window is created or shown below; afterwards the answer could no longer tell
    // a newly opened window from one that was already there.
    const bool wasVisible = DownloadForm && DownloadForm->isVisible();
    if (!Check4AndCreateDLFormIfNeeded(0))
        return;
    TDownloadForm *form = Form();
    if (!form)
        return;
    if (!form->isVisible())
        form->show();
    // A window that was already visible and not minimized keeps its place among the other windows.
    // Activation waits for the application to be the active one, so the focus is not taken from
    // another program.
    if (!wasVisible || form->isMinimized()) {
        if (form->isMinimized())
            form->showNormal();
        form->raise();
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            form->activateWindow();
    }
}

void TDownloadsModule::GoSetMiscDownloadManagerCaptionsIncDownloadForm()
{
    GuardedStep([&] {
        if (Controls.btnDownloadMgr)
            SetControlHint(Controls.btnDownloadMgr, bEnableDownloadManager ? sDownloadMgrOnHint : sDownloadMgrOffHint);
        // The button's hint describes the present state, while the menu item names the action a
        // click would take: with the manager on it reads "Disable the Download Manager".
        if (Controls.EnableDownloadManager1)
            Controls.EnableDownloadManager1->setText(bEnableDownloadManager
                                                         ? QStringLiteral("Disable the Download Manager")
                                                         : QStringLiteral("Enable the Download Manager"));
        // The download window's status label and switch follow it too once it exists.
        if (TDownloadForm *form = Form())
            form->SetManagerSwitchTexts(bEnableDownloadManager, false);
    });
}

bool TDownloadsModule::GetDefaultDownloadDirectory(QString &folder)
{
    DownloadShared.sDesktopDir = sDesktopDir;
    folder = GetDefaultDownloadFolderFunc(DownloadShared);
    // False also when the folder could not be created, but `folder` then still carries its path.
    // OpenDownloadsFolder1Click relies on that to name the folder in its message.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool TDownloadsModule::ReadCorvalUserMediaFilePreferenceFromRegistry(const QString &userName, const QString &ext,
                                                                     int &action, QString &program)
{
    if (userName.isEmpty() || ext.isEmpty())
        return false;
    const QString key =
        QStringLiteral("Software\\Corvalon\\") + userName + QStringLiteral("\\FileAssociations\\") + ext;
    try {
        if (!Registry::keyExists(Registry::Hive::CurrentUser, key))
            return false;
        const std::optional<qint64> stored = Registry::readInteger(Registry::Hive::CurrentUser, key, QString());
        // Without a stored action both outputs keep the caller's values. A missing "p" further
        // down is no failure: the result is true with an empty program. After a false result
        // caused by an exception, `action` may already have been changed, so callers should use
        // the outputs only when the result is true.
        if (!stored)
            return false;
        action = int(*stored);
        program = Registry::readString(Registry::Hive::CurrentUser, key, QStringLiteral("p")).value_or(QString());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString TDownloadsModule::GetCommonNameOfViewerEXEIfAvailable(const QString &programPath)
{
    QString name = QFileInfo(programPath).fileName();
    // A path that ends in a slash has no file name, so the whole path is shown instead of an empty
    // text.
    if (name.isEmpty())
        name = programPath;
    const QString lower = name.toLower();
    if (lower == QLatin1String("wmplayer.exe"))
        return QStringLiteral("Windows Media Player");
    if (lower == QLatin1String("quicktimeplayer.exe"))
        return QStringLiteral("Quicktime Player");
    // Matched as a part of the name, so that "AcroRd32.exe" and names with another number are
    // found too.
    if (lower.contains(QLatin1String("acrord")))
        return QStringLiteral("Adobe Acrobat Reader");
    return name;
}

void TDownloadsModule::LoadDLMgrExcludedDomains(const QString &kvdatDir)
{
    // An earlier load has to be finished before the list is emptied; otherwise its late result
    // could overwrite that of the load started here.
    WaitForDLMgrExcludedDomains();
    slistDLMgrExcludedDomains.clear();
    bDLMgrExcludedDomainsInUse = false;
    const QString fileName = kvdatDir + QStringLiteral("ExclDom.dt");
    // The first function captures just the file name and touches no member, while the second one
    // changes the list, the flag and the combo box. Keep that split, since the reading may run
    // apart from the window's code. A missing or unreadable file counts as an empty list.
    DLMgrExcludedDomainsLoad.Start(
        &Window.Window(),
        [fileName] {
            bool exists = false;
            bool ok = false;
            const QByteArray bytes = readWholeFile(fileName, &exists, &ok);
            return exists && ok ? DownloadHandOverRules::ParseExcludedDomainsFile(bytes) : QStringList();
        },
        [this](QStringList &&lines) {
            slistDLMgrExcludedDomains = std::move(lines);
            bDLMgrExcludedDomainsInUse = !slistDLMgrExcludedDomains.isEmpty();
            if (bDLMgrExcludedDomainsInUse && Controls.cmbDLMgrExcludedDomains) {
                Controls.cmbDLMgrExcludedDomains->clear();
                Controls.cmbDLMgrExcludedDomains->addItems(slistDLMgrExcludedDomains);
                Controls.cmbDLMgrExcludedDomains->setCurrentIndex(0);
            }
        });
}

void TDownloadsModule::WaitForDLMgrExcludedDomains()
{
    // Without this wait, a check made soon after LoadDLMgrExcludedDomains could meet the list it
    // has just emptied and treat an excluded domain as a permitted one.
    DLMgrExcludedDomainsLoad.Wait();
}

bool TDownloadsModule::MoveLinkToNewRediZevuTab(TEmbeddedWB *Sender, int n, int freeSlot, const QString &sNavURL,
                                                const QString &sLocURL, const QByteArray &PostData, bool &Cancel)
{
    TTabSlotsPort *tabs = &TabSlots;
    TTabPanel *source = TabSlots.GetTabPanelFromPanelNumFunc(n);
    // The slot must be 1 to 32 and the source tab must exist. This refusal comes before anything
    // is changed, so the caller can let the navigation go on as usual.
    if (!source || freeSlot < 1 || freeSlot > 32)
        return false;
    // Noted now because the steps below change which tab is active, and the answer is needed again
    // near the end.
    const bool active = n == tabs->iActivePanelNum;
    // The new tab's request: the post (one character per byte) and the headers of a link click.
    tabs->sPendingNewTabHeaders.clear();
    // Latin-1 maps each byte 0 to 255 to one character and back, so binary post data survives the
    // way through a QString.
    tabs->sPendingNewTabPostData = QString::fromLatin1(PostData);
    const auto headersWithReferrer = [&](const QString &referrer) {
        QString headers = QStringLiteral("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                                         "application/x-shockwave-flash, application/vnd.ms-excel, "
                                         "application/vnd.ms-powerpoint, application/msword, */*\r\nReferer: ") +
            referrer + QStringLiteral("\r\n");
        if (!tabs->sPendingNewTabPostData.isEmpty())
            headers += QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n");
        return headers;
    };
    const QString referrer = sLocURL.isEmpty() || sLocURL == QLatin1String("n/a") ? source->Tab().sURL : sLocURL;
    // The lambda looks at sPendingNewTabPostData to decide on the Content-Type line, so the post
    // data has to be stored before this call.
    tabs->sPendingNewTabHeaders = headersWithReferrer(referrer);
    // Only a move from the active tab cancels the navigation here; for a background tab `Cancel`
    // stays as the caller passed it.
    if (active) {
        MasterTimer.state.bUserClicked = false;
        Cancel = true;
        GuardedStep([&] {
            if (Sender)
                Sender->Stop();
        });
        Window.ResetToCorvalLogoIfNotShowing(false);
    }
    // The source browser is stopped again at the next navigation event, and keeps its icon.
    Navigation.KeepSourceOfMovedLink(n);
    // Remembers whether this call took the lock. When an outer caller already holds it, the lock
    // is neither taken again nor released here, so the outer caller's painting stays held back.
    const bool lockedHere = !bWindowUpdateLocked;
    if (lockedHere) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(Controls.pnlMaster);
    }
    GuardedStep([&] {
        const int layer = Window.ActiveLayer();
        tabs->StoreCurrentLAYERTPIndexes(layer);
        tabs->CreateNextWBandNavIt(layer, freeSlot, source->Tab().iTrustLevel == 1 ? 1 : 0, false, QString(), false,
                                   sNavURL, QString(), QString(), tabs->sPendingNewTabPostData,
                                   tabs->sPendingNewTabHeaders, false, n, false, false);
        // The new tab stands right after its source.
        const int k = Window.LayerTabCount(layer) - 1;
        // The new tab is the last one, at index k. With 5 tabs and the source at index 1, k is 4
        // and the new tab gets index 2; the reindexing then makes room for it. A source index that
        // would lead past the end leaves the tab at k.
        if (k != 0) {
            if (TTabPanel *made = tabs->pTabPanelFromTabIndex(layer, k)) {
                const int wanted = source->Tab().iTabIndex + 1;
                made->Tab().iTabIndex = wanted < Window.LayerTabCount(layer) ? wanted : k;
                tabs->ReindexTPsOnLAYERforInsertedTab(layer, source->Tab().iTabIndex, false, made->objectName());
            }
        }
        tabs->MakeTabActiveTabAndSetiActivePageNDX(layer, n, true);
        tabs->AdjustTabSizesForActiveLayer();
    });
    if (lockedHere)
        UnlockWindowUpdateAndClearLockFlag();
    if (tabs->bLinkPreviewActive && active)
        Pictures.ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
    Pictures.ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
    return true;
}

int TDownloadsModule::OwnDownloadsRunning() const
{
    return TRunningDownloads::instance().count();
}

void TDownloadsModule::CancelOwnDownloads()
{
    TRunningDownloads::instance().cancelAll();
}

// --- The browser's hand-over of downloads to the download manager.

IDownloadManager *TDownloadsModule::DownloadManagerFor(int, TEmbeddedWB *browser)
{
    bBrowserDownloadSeen = true;
    // Becomes true as the last act of the step below, so each early return, for a disabled
    // manager, a missing browser, an excluded domain or a window that could not be made, leads to
    // the engine's own dialogs. The caller gets a manager in either case, and this module keeps
    // ownership of it.
    bool handOver = false;
    GuardedStep([&] {
        if (!bEnableDownloadManager || !browser)
            return;
        if (IsDomainInTheDLMgrExclusionList(browser->LocationURL()))
            return;
        // The window's engine keeps its request method until the download itself is handed over.
        if (!Check4AndCreateDLFormIfNeeded(-1) || !DownloadForm)
            return;
        if (DownloadForm->isHidden())
            DownloadForm->show();
        handOver = true;
    });
    if (handOver)
        return DownloadMgr.get();
    return EngineDownloadDialogs.get();
}

bool TDownloadsModule::TakeMiniBrowserFormPost(TEmbeddedWB *Sender)
{
    bMayAskFileAction = true;
    if (!bEnableDownloadManager)
        return false;
    // Starts as true, so that a check that ends before its assignment counts as excluded and the
    // post is left to the browser.
    bool excluded = true;
    GuardedStep([&] { excluded = IsDomainInTheDLMgrExclusionList(Sender ? Sender->LocationURL() : QString()); });
    if (excluded)
        return false;
    // The engine posts the form itself and hands its answer over as a download of that post; no
    // note of the post is needed for it. A mini browser's page is never the active tab's: the
    // main window's busy picture runs for a while.
    MasterTimer.Arm(&TCountdowns::iBusyAnimTicks, 175);
    return true;
}

bool TDownloadsModule::MakeDownloadFormVisibleBringToFrontNormalizeCreateIfNeeded(int method)
{
    // Set only once the window has been shown. DownloadThisURLWithCorvalDLManager gives up on
    // false, before it stores anything on the form.
    bool ok = false;
    GuardedStep([&] {
        const bool wasVisible = DownloadForm && DownloadForm->isVisible();
        if (!Check4AndCreateDLFormIfNeeded(method) || !DownloadForm)
            return;
        QWidget *form = DownloadForm.data();
        if (form->isHidden())
            form->show();
        form->update();
        // A window that was already on view is not raised again, so a series of downloads does not
        // keep pushing it to the front.
        if (!wasVisible) {
            if (form->isMinimized())
                form->showNormal();
            if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
                form->raise();
                form->activateWindow();
            }
        }
        ok = true;
    });
    return ok;
}

void TDownloadsModule::DownloadThisURLWithCorvalDLManager(const QString &URL, bool AskSaveAs, bool ForceOpen)
{
    GuardedStep([&] {
        const QString address = DownloadHandOverRules::HandOverAddress(URL);
        Navigation.ResetBeforeNavPOSTFlags();
        if (!MakeDownloadFormVisibleBringToFrontNormalizeCreateIfNeeded(0))
            return;
        TDownloadForm *form = Form();
        if (!form)
            return;
        // The address and both options are placed on the form before its click handler is called
        // directly. The handler gets no more than a null sender, so these fields are how the
        // request reaches it.
        form->sDLMgrHandOverURL = address;
        form->Shared.bSaveAsRequested = AskSaveAs;
        form->bForceOpenAfterDownload = ForceOpen;
        form->btnAddURLClick(nullptr);
    });
}

void TDownloadsModule::UserDownloadMgrSmartSorterForLinkURLorSelectedTextThenDownload(TEmbeddedWB *browser, bool onLink,
                                                                                      const QString &link)
{
    QString selected;
    GuardedStep([&] { selected = browser ? browser->SelectedText().trimmed() : QString(); });
    // On a link only the link counts: when it is empty, selected text is not tried in its place
    // and the message appears.
    const QString address = (onLink ? link : selected).trimmed();
    if (!address.isEmpty())
        DownloadThisURLWithCorvalDLManager(address, false, false);
    else
        SimpleCorvalInfoMessage(QStringLiteral("\r\r  No valid link or selected text to download."),
                                TfrmMessageDlg::Variant::MainWindow);
}

bool TDownloadsModule::IsDomainInTheDLMgrExclusionList(const QString &text)
{
    WaitForDLMgrExcludedDomains();
    return DownloadHandOverRules::IsExcludedByList(text, slistDLMgrExcludedDomains);
}

void TDownloadsModule::SaveDLMgrExcludedDomains()
{
    QByteArray bytes;
    // One UTF-8 line per entry, ended by CR LF: "a.com" and "b.org" give "a.com\r\nb.org\r\n". An
    // empty list is written too, so that deleting the last domain also reaches the file.
    for (const QString &line : slistDLMgrExcludedDomains)
        bytes += line.toUtf8() + "\r\n";
    // A failed write leaves the list in memory as it is.
    writeFileAtomically(sUserKvdatDir + QStringLiteral("ExclDom.dt"), bytes);
    bDLMgrExcludedDomainsInUse = !slistDLMgrExcludedDomains.isEmpty();
}

void TDownloadsModule::btnAddDomainToDLMgrExcludeListClick(QObject *)
{
    WaitForDLMgrExcludedDomains();
    // Stays set while the entry dialog and its warning are open. The returns in the step below
    // leave just the lambda, so the flag is still cleared after it.
    bOwnDialogShowing = true;
    bool alreadyListed = false;
    GuardedStep([&] {
        TfrmAddDLExcludeDom form(&Window.Window());
        form.editDomainOrURL->clear();
        ModalRequest request;
        request.kind = QStringLiteral("dialog");
        request.title = form.windowTitle();
        // Copies the typed text into the answer; the code after the dialog reads the answer and no
        // longer the field.
        const ModalAnswer answer = ModalSeam::runDialog(form, request, QDialog::Rejected, [&](ModalAnswer &a) {
            a.text = form.editDomainOrURL->text();
        });
        const QString entry = answer.text.trimmed();
        if (answer.result != QDialog::Accepted || entry.isEmpty())
            return;
        switch (DownloadHandOverRules::CheckNewExcludedDomain(entry, slistDLMgrExcludedDomains)) {
        case DownloadHandOverRules::TExcludedDomainCheck::Invalid:
            SimpleCorvalWarningMessage(
                QStringLiteral("\r\rNot a valid Domain  (no 'http' prefix allowed, must include a '.':\r\r") + entry,
                TfrmMessageDlg::Variant::MainWindow);
            return;
        case DownloadHandOverRules::TExcludedDomainCheck::AlreadyListed:
            // Only noted here, so that the message comes after the entry dialog is gone and
            // bOwnDialogShowing is cleared.
            alreadyListed = true;
            return;
        case DownloadHandOverRules::TExcludedDomainCheck::Valid:
            break;
        }
        slistDLMgrExcludedDomains.append(entry);
        SaveDLMgrExcludedDomains();
        if (QComboBox *combo = Controls.cmbDLMgrExcludedDomains) {
            combo->clear();
            combo->addItems(slistDLMgrExcludedDomains);
            combo->setCurrentIndex(0);
        }
    });
    bOwnDialogShowing = false;
    if (alreadyListed)
        SimpleCorvalInfoMessage(QStringLiteral("\r\r  That domain is already on the list."),
                                TfrmMessageDlg::Variant::MainWindow);
}

void TDownloadsModule::btnDeleteDomainFromDLMgrExcludeListClick(QObject *)
{
    WaitForDLMgrExcludedDomains();
    QComboBox *combo = Controls.cmbDLMgrExcludedDomains;
    if (!combo || combo->currentIndex() < 0 || combo->currentText().trimmed().isEmpty())
        return;
    const int answer = MessageDlgCorval(QStringLiteral("Confirm"),
                                        QStringLiteral("\rConfirm deletion of \r\r") + combo->currentText() +
                                            QStringLiteral("\r\r") +
                                            QStringLiteral("from the download manager domain exclusion list?") +
                                            QStringLiteral("\r"),
                                        kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    // Only an explicit No keeps the entry; any other result goes on to the deletion.
    if (answer == kResultNo)
        return;
    combo->removeItem(combo->currentIndex());
    // -1 is Qt's index for no selection, needed when the last entry has been removed.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    combo->update();
    // The list is rebuilt from the combo box, so the box must hold the complete list at this
    // point: an entry missing there would be lost from memory and from the file.
    slistDLMgrExcludedDomains.clear();
    for (int i = 0; i < combo->count(); ++i)
        slistDLMgrExcludedDomains.append(combo->itemText(i));
    SaveDLMgrExcludedDomains();
}

void TDownloadsModule::OpenDownloadsFolder1Click(QObject *)
{
    QString folder;
    // The result is not needed: a folder that is no directory is still tried, and a failure to
    // open it ends in the message with its path.
    GetDefaultDownloadDirectory(folder);
    if (folder.isEmpty() || !Processes::started(Processes::openWithDesktop(folder)))
        MessageDlgCorval(QStringLiteral("Message"),
                         QStringLiteral("\r\rThe download folder could not be opened:\r\r") + folder, kGlyphWarning,
                         kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
}

void TDownloadsModule::ClearPendingPostDownloadData()
{
    Navigation.ResetBeforeNavPOSTFlags();
}

void TDownloadsModule::CopyPageCookiesForHandOver()
{
    // The cast holds because the constructor fills HandOverCookieJar with a TPageCookieJar; a
    // change of type there has to be made here as well.
    auto *jar = static_cast<TPageCookieJar *>(HandOverCookieJar.get());
    // Without a profile the jar is emptied, so cookies of an earlier hand-over do not stay in it.
    jar->TakeCookies(TWebProfile::instance() ? TWebProfile::instance()->cookies() : QList<QNetworkCookie>());
    if (TDownloadForm *form = Form())
        if (TIEDownload *engine = form->IEDownload1())
            engine->setCookieJar(jar);
}

void TDownloadsModule::RestorePlainGetAfterPostStart()
{
    TDownloadForm *form = Form();
    TIEDownload *engine = form ? form->IEDownload1() : nullptr;
    if (!engine)
        return;
    // Method and data are reset together, so that the next download of this engine does not send
    // the former post again.
    engine->Method = TBindVerbOption::Get;
    engine->PostData.clear();
}

void TDownloadsModule::EnableDownloadManager1Click(QObject *)
{
    if (bStartingUp || !Controls.cbUseCorvalDLMgr)
        return;
    // The preference box's click handler switches, stores "DoDMgAct" and refreshes the texts.
    Controls.cbUseCorvalDLMgr->click();
}

// Sorts a navigation to a listed file type. Without post data, true means that the user's choice
// takes over and `Cancel` is set. With post data, true means that the post was noted for the
// download manager while the navigation goes on, with `Cancel` unchanged. False leaves the
// navigation to its normal course.
bool TDownloadsModule::ExamineFileAndFormPost(TEmbeddedWB *Sender, int n, const QString &sNavURL, const QString &ext,
                                              bool topLevel, const QByteArray &PostData, const QString &Headers,
                                              bool &Cancel)
{
    TNavigationPort *nav = &Navigation;
    // A post noted for this slot belonged to its former navigation.
    if (nav && nav->bBeforeNavPOST && nav->iBeforeNavPostSlot == n)
        nav->ResetBeforeNavPOSTFlags();
    // Off for each navigation examined, and turned on again below only for a listed type: with a
    // post, or for a top-level link while the preference "ShwActFlDlg" is set.
    bMayAskFileAction = false;
    // One character per byte of the post data.
    const QString sPost = QString::fromLatin1(PostData);
    const QString sHdr = Headers;
    const QString queryExt = DownloadHandOverRules::QueryPartExtension(sNavURL);
    const bool bQueryExt = !queryExt.isEmpty() && DownloadHandOverRules::IsMediaListExtension(queryExt);
    if (!DownloadHandOverRules::IsMediaListExtension(ext) && !bQueryExt)
        return false;
    // Post data made up of blanks alone is treated as no post.
    if (sPost.trimmed().isEmpty()) {
        // A link to a media or document file: while the user wants to be asked, the choice for its
        // type decides what becomes of it.
        if (!topLevel || !Prf.boolValue(QStringLiteral("ShwActFlDlg")))
            return false;
        // The three values are cleared before the user's choice is looked up, so a link that needs
        // no special handling does not leave those of an earlier link behind.
        sMediaActionURL.clear();
        iMediaActionCode = 5;
        sMediaActionProgram.clear();
        bMayAskFileAction = true;
        QString program;
        int action = 0;
        // The extension passed in wins when it is listed; that of the query part is used only when
        // the first is not.
        const QString found = DownloadHandOverRules::IsMediaListExtension(ext) ? ext : queryExt;
        if (!GoSeeIfUserWantsSpecialMediaLaunchableFileHandlingThatShouldWeCancelThisNav(sNavURL, n, found, program,
                                                                                         action))
            return false;
        Cancel = true;
        sMediaActionURL = sNavURL;
        iMediaActionCode = action;
        sMediaActionProgram = program;
        // Started last, when the address, the action and the program of this link are in place.
        GoTurnOnTheMediaActionTimerIfNotNilAndNotEnabled();
        return true;
    }
    bMayAskFileAction = true;
    if (!bEnableDownloadManager)
        return false;
    bool excluded = true;
    GuardedStep([&] { excluded = IsDomainInTheDLMgrExclusionList(Sender ? Sender->LocationURL() : QString()); });
    // The header text is matched exactly, case included, so a multipart/form-data post, for
    // example, is not taken over.
    if (excluded || !sHdr.contains(QStringLiteral("Content-Type: application/x-www-form-urlencoded")))
        return false;
    // Which element of the page has the focus cannot be read while the engine asks about a
    // navigation, so a submit button's caption never decides here: the post goes on and its
    // answer, when the browser hands it over as a download, comes to the download manager.
    if (!DownloadHandOverRules::IsDownloadListExtension(ext) && !DownloadHandOverRules::IsExtraDownloadEnding(ext))
        return false;
    GuardedStep([&] {
        if (n == TabSlots.iActivePanelNum)
            Window.ResetToCorvalLogoIfNotShowing(false);
        else
            MasterTimer.Arm(&TCountdowns::iBusyAnimTicks, 175);
        // The note carries slot n, by which the next call for the same slot recognizes it and
        // drops it at the top of this method.
        if (nav)
            nav->RememberBeforeNavPOST(n, sNavURL, sHdr, sPost);
    });
    return true;
}
