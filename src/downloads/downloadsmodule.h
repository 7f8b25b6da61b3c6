#pragma once

#include "downloads/downloadscontrols.h"
#include "downloads/downloadsport.h"
#include "downloads/iedownload.h"
#include "foundation/backgroundload.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IDownloadManager;
class QNetworkCookieJar;
class QObject;
class QTimer;
class QTreeWidget;
class QWidget;
class TDownloadForm;
class TEmbeddedWB;
class TEngineDownloadDialogs;
class TIEDownloadMgr;
class TMasterTimerPort;
class TNavigationPort;
class TPicturesPort;
class TPrefsSnapshot;
class TPrefStore;
class TProtectionPort;
class TTabSlotsPort;
class TfrmMediaURLs;
namespace MediaLaunch {
class IFileActionStore;
struct AskAnswer;
struct AskInput;
} // namespace MediaLaunch
class TWindowHost;

// Downloads: the download engine and manager, and the per-file-type decision to play, launch or
// download (the media player and the mixer are the media module's, mediamodule.h).
class TDownloadsModule : public TDownloadsPort
{
public:
    TDownloadsModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore, TTabSlotsPort &tabSlots,
                     TNavigationPort &navigation, TProtectionPort &protection, TPicturesPort &pictures,
                     TMasterTimerPort &masterTimer);
    // The download manager window goes with the main window's modules.
    ~TDownloadsModule();

    // --- What the window and the other modules ask and tell.
    // The window's controls, handed over once the window has built them.
    void TakeWindowControls(const TDownloadsControls &controls) { Controls = controls; }
    const TDownloadsControls &WindowControls() const { return Controls; }
    // Plays an address in the docked media player; opens one in a new tab at the toolbar's trust
    // level (the window binds both).
    void TakeMediaOpeners(std::function<void(const QString &url)> playInDockedPlayer,
                          std::function<void(const QString &url)> openInNewTab);
    // The start values the window's creation sets: the download window's two options on, the
    // file-action question allowed.
    void TakeStartValues();
    // The status-bar button's hints while the download manager is on, and while it is off.
    void SetDownloadManagerHints(const QString &on, const QString &off);
    // The download manager's switch ([prf] DoDMgAct); the texts follow through
    // GoSetMiscDownloadManagerCaptionsIncDownloadForm.
    bool DownloadManagerEnabled() const { return bEnableDownloadManager; }
    void SetDownloadManagerEnabled(bool on) { bEnableDownloadManager = on; }
    // DownloadForm, the download manager window; null until created.
    QWidget *DownloadWindow() const { return DownloadForm; }
    // The next media or document link may ask the user what to do with its file type.
    void AllowFileActionQuestion() { bMayAskFileAction = true; }
    bool MayAskFileAction() const { return bMayAskFileAction; }
    bool DownloadFormOption1() const { return bDownloadFormOption1; }
    bool DownloadFormOption2() const { return bDownloadFormOption2; }
    // A browser control has asked for a download manager.
    bool BrowserDownloadSeen() const { return bBrowserDownloadSeen; }
    // The chosen download folder ([prf] defsvfdr), ending in "/"; empty: none.
    const QString &DownloadFolder() const { return sDownloadFolder; }
    void SetDownloadFolder(const QString &folder) { sDownloadFolder = folder; }
    // The download folder the user chose in a dialog, stored and announced: the download window
    // and the preference page follow the stored value.
    void StoreDownloadFolder(const QString &folder);
    // The user's settings file, as the download window reads and writes its own options.
    TPrefStore &SettingsStore() const { return PrefStore; }
    // The exclusion list ("ExclDom.dt"): its entries; a load of it still running.
    const QStringList &DLMgrExcludedDomains() const { return slistDLMgrExcludedDomains; }
    bool DLMgrExcludedDomainsLoading() const { return DLMgrExcludedDomainsLoad.Pending(); }
    // The list emptied, not in use (its file is left alone).
    void ForgetDLMgrExcludedDomains();
    // The list replaced by `domains` (its file is left alone; SaveDLMgrExcludedDomains writes it).
    void TakeDLMgrExcludedDomains(const QStringList &domains);
    // The dialogs that save a browser's download when the manager does not take it.
    TEngineDownloadDialogs &EngineDialogs() const { return *EngineDownloadDialogs; }
    // The media link window; null until a search found something.
    TfrmMediaURLs *MediaURLsWindow() const;
    // Downloads the browser controls save themselves, as the platform's own downloads (no
    // download manager took them), still running; and their cancel.
    int OwnDownloadsRunning() const;
    void CancelOwnDownloads();
    // The download manager window shows with downloads in its list.
    bool DownloadManagerHoldsDownloads();

    // Creates DownloadForm, the download manager window (owner the application).
    void CreateDownloadForm();
    // The download component's request method: 1 POST, 0 GET.
    int DownloadFormRequestMethod();
    void SetDownloadFormRequestMethod(int method);

    // The download manager's hint, menu caption and window captions follow
    // bEnableDownloadManager.
    void GoSetMiscDownloadManagerCaptionsIncDownloadForm();
    // Loads "ExclDom.dt" of the user's data folder into slistDLMgrExcludedDomains and, when it
    // has entries, into cmbDLMgrExcludedDomains. The file is read on a thread of its own; the
    // list's look-up and edits wait for a load still running.
    void LoadDLMgrExcludedDomains(const QString &kvdatDir);
    void WaitForDLMgrExcludedDomains();

    // Moves the link the user clicked in slot `n`'s RediZevu tab into a new background tab in
    // `freeSlot` beside it (the navigation in `Sender` is cancelled). FALSE when the link was not
    // moved: the navigation then goes on in the tab.
    bool MoveLinkToNewRediZevuTab(TEmbeddedWB *Sender, int n, int freeSlot, const QString &sNavURL,
                                  const QString &sLocURL, const QByteArray &PostData, bool &Cancel) override;

    // --- The download manager window and the values its engine shares with the browser.
    // DownloadForm as the window it is; null until created.
    TDownloadForm *Form() const;
    // The download manager window shows its default folder again (the folder changed).
    void ShowDownloadFolderOnDownloadForm();
    // The stored download folder changed: the download window and the preference page show it.
    void DownloadFolderChanged();

    // --- The download folder and the per-user file-type preferences, as the preference pages
    // read them.
    // The download folder: sDownloadFolder, else the desktop folder; created with its missing
    // parents. TRUE when it exists afterwards. Every part of the browser that needs the folder
    // of downloads asks this one rule.
    bool GetDefaultDownloadDirectory(QString &folder);
    // The stored choice for a file type (`ext`: "." + the extension in small letters) under the
    // user's registry key "Software\Corvalon\<user>\FileAssociations\<ext>": its default value
    // is the action (an integer), its value "p" the program. TRUE when the key exists and its
    // action reads as an integer; any failure gives FALSE.
    static bool ReadCorvalUserMediaFilePreferenceFromRegistry(const QString &userName, const QString &ext, int &action,
                                                              QString &program);
    // The everyday name of a viewer program: a known viewer's name, else the program's file name.
    static QString GetCommonNameOfViewerEXEIfAvailable(const QString &programPath);

    // --- The browser's hand-over of downloads to the download manager.
    // A browser control of slot `slot` (`browser`) asks for a download manager: the download
    // manager while it is on and the page's domain is not excluded (the window is created and
    // shown), else the dialogs that let the browser save it itself.
    IDownloadManager *DownloadManagerFor(int slot, TEmbeddedWB *browser) override;
    bool TakeMiniBrowserFormPost(TEmbeddedWB *Sender) override;
    // Creates the download window when needed and brings it up; `method` 1 prepares its engine
    // for a POST, 0 for a GET (forgetting a remembered post). FALSE when there is no window.
    bool MakeDownloadFormVisibleBringToFrontNormalizeCreateIfNeeded(int method);
    // Hands one address to the download manager (a link, a selection, a media address).
    void DownloadThisURLWithCorvalDLManager(const QString &URL, bool AskSaveAs, bool ForceOpen);
    // The page menu's " Download as a URL with the Download Manager": hands over the menu's link
    // when the menu was raised on one (`onLink`), else the text selected in `browser`'s page
    // taken as an address (read from the page, never through the clipboard); with neither, says
    // so.
    void UserDownloadMgrSmartSorterForLinkURLorSelectedTextThenDownload(TEmbeddedWB *browser, bool onLink,
                                                                        const QString &link);
    // The page's domain (of an address or a domain) is in the exclusion list.
    bool IsDomainInTheDLMgrExclusionList(const QString &text);
    // Writes the exclusion list to "ExclDom.dt" (CR LF lines, in the order added).
    void SaveDLMgrExcludedDomains();
    void btnAddDomainToDLMgrExcludeListClick(QObject *Sender);
    void btnDeleteDomainFromDLMgrExcludeListClick(QObject *Sender);
    void OpenDownloadsFolder1Click(QObject *Sender);
    // Forgets a pending form post for the download manager.
    void ClearPendingPostDownloadData();
    // Copies the pages' cookies into HandOverCookieJar for a download fetched again.
    void CopyPageCookiesForHandOver();
    // After a POST download has started, the window's engine is set back to a plain GET without
    // post data, so that no later download repeats that post. (The headers noted with a post go
    // with that one download only; they never reach the engine's own header lines.)
    void RestorePlainGetAfterPostStart();
    // The status-bar button, Alt+G and " Download Manager": shows the download window (a pending
    // form post for it is forgotten).
    void btnDownloadMgrClick(QObject *Sender);
    // The status-bar button's menu item: the download manager on or off (through the
    // preference box, whose click handler does the rest).
    void EnableDownloadManager1Click(QObject *Sender);
    // The before-navigation handler's look at a navigation of slot `n` to a media or document
    // file (extension `ext`) or at a top-level navigation and its form post: a post that
    // downloads a file is noted for the download manager, which then keeps the browser's own
    // answer to that post. TRUE when that ends the handler (with Cancel set or not), FALSE when
    // the navigation goes on.
    bool ExamineFileAndFormPost(TEmbeddedWB *Sender, int n, const QString &sNavURL, const QString &ext, bool topLevel,
                                const QByteArray &PostData, const QString &Headers, bool &Cancel) override;

    // --- The commands the keyboard shortcuts run.
    // Ctrl+Alt+M and the page menu's Media Link Downloader: the media links of the active tab's
    // page and its frames, listed in the media link window for download.
    void MediaLinkDownloader1Click(QObject *Sender);
    // The media links of `browser`'s page and its frames: the media link window lists them, or the
    // notification says none were found.
    void ParseAndShowMediaURLS(TEmbeddedWB *browser);

    // --- The media-launch decision: a link to a media or document file is taken from the
    // browser and launched, played, opened in a tab or downloaded as the user chose for its type.
    // TRUE: cancel the navigation and carry out `action` with `program` shortly.
    bool GoSeeIfUserWantsSpecialMediaLaunchableFileHandlingThatShouldWeCancelThisNav(const QString &url, int slot,
                                                                                     const QString &ext,
                                                                                     QString &program, int &action);
    void GoTurnOnTheMediaActionTimerIfNotNilAndNotEnabled();
    void timerMediaActionExecute();
    void GoPerformTheMostRecentlyRequestedMediaAction();
    // "Edit or Reset Selected File Type..." and a double-click in the preference page's list.
    void btnEditSelectedFileTypeClick(QTreeWidget *list);

private:
    // --- What the module works through.
    TWindowHost &Window;
    TPrefsSnapshot &Prf; // the window's preference values
    TPrefStore &PrefStore; // the user's settings file
    TTabSlotsPort &TabSlots;
    TNavigationPort &Navigation;
    TProtectionPort &Protection;
    TPicturesPort &Pictures;
    TMasterTimerPort &MasterTimer;
    // The window's controls this module shows its state in; the window fills them once built.
    TDownloadsControls Controls;

    // --- State.
    bool bEnableDownloadManager = false; // [prf] DoDMgAct
    // The status-bar button's hint while the download manager is on, and while it is off.
    QString sDownloadMgrOnHint;
    QString sDownloadMgrOffHint;
    QPointer<QWidget> DownloadForm; // the download manager window, nil until created
    bool bMayAskFileAction = true;
    // Two options of the download window that start switched on.
    bool bDownloadFormOption1 = true;
    bool bDownloadFormOption2 = true;
    QStringList slistDLMgrExcludedDomains; // "ExclDom.dt"
    bool bDLMgrExcludedDomainsInUse = false;

    TBackgroundLoad<QStringList> DLMgrExcludedDomainsLoad;

    // The chosen download folder, the save-as options and the overwrite countdown.
    TDownloadShared DownloadShared;
    // The chosen download folder ([prf] defsvfdr), ending in "/"; empty: none. It is the shared
    // record's own field, so the preference pages and the engine see one value.
    QString &sDownloadFolder = DownloadShared.sDownloadFolder;

    // --- The browser's hand-over of downloads to the download manager.
    // The download-manager object handed to every browser control while the manager is on.
    std::unique_ptr<TIEDownloadMgr> DownloadMgr;
    // The dialogs that save a browser's download when the manager does not take it.
    std::unique_ptr<TEngineDownloadDialogs> EngineDownloadDialogs;
    // The page cookies the download engine sends with a download it fetches again.
    std::unique_ptr<QNetworkCookieJar> HandOverCookieJar;
    bool bBrowserDownloadSeen = false; // a browser control has asked for a download manager

    // The media link window, made at the first search that finds something.
    QPointer<TfrmMediaURLs> frmMediaURLs;

    // --- The media-launch decision.
    // Plays an address in the docked media player; opens one in a new tab at the toolbar's trust
    // level (the window binds both).
    std::function<void(const QString &url)> PlayInDockedPlayer;
    std::function<void(const QString &url)> OpenInNewTab;
    // Where the choices are kept (the user's registry).
    std::unique_ptr<MediaLaunch::IFileActionStore> FileActionStore;
    // The File Action Preference dialog (TfrmMediaChoice, modal).
    std::function<MediaLaunch::AskAnswer(const MediaLaunch::AskInput &)> AskFileAction;
    // The pending action, carried out by the media-action timer.
    QString sMediaActionURL;
    int iMediaActionCode = 5;
    QString sMediaActionProgram;
    QTimer *timerMediaAction = nullptr;

    // The File Action Preference dialog, modal, through the modal seam.
    MediaLaunch::AskAnswer AskWithDialog(const MediaLaunch::AskInput &in);
    QMetaObject::Connection m_prefsFollowed; // the store's announcements this module follows
};
