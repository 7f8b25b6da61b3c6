#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "foundation/backgroundload.h"
#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "platform/websecurity.h"
#include "platform/zonemap.h"
#include "protection/popuplists.h"
#include "protection/protectionport.h"
#include "protection/protectioncontrols.h"

#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QObject;
class QPoint;
class QUuid;
class TDownloadsPort;
class TFloatingPanelsPort;
class TEmbeddedWB;
class TMasterTimerPort;
class TNavigationPort;
class TTabSlotsPort;
class TPrefStore;
class TWindowHost;
struct TPointerInfo;
struct TRunState;
struct TSlotTable;

// Popup, ad and security protection: the popup blocker, the ad blocker and its whitelist, the
// trust levels and the default level for new tabs, the browser control's process-wide feature
// switches and the Trusted-site warning.
//
// Whether ads are shown (bShowAds) is kept with the master timer's state, which reads it on
// every tick.
class TProtectionModule : public TProtectionPort
{
public:
    // `aboutBlank` and `aboutClicks` are the window's fixed addresses of the blank page and of the
    // program's start page.
    TProtectionModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefStore &prefStore,
                      TPeer<TMasterTimerPort> masterTimer, TPeer<TTabSlotsPort> tabSlots,
                      TPeer<TNavigationPort> navigation, TPeer<TDownloadsPort> downloads, TPeer<TLayoutPort> layout,
                      TPeer<TFloatingPanelsPort> floatingPanels, const QString &aboutBlank, const QString &aboutClicks);

    // --- What the window, the other modules and the tests ask and tell.
    // The window's controls, handed over once the window has built them.
    void TakeWindowControls(const TProtectionControls &controls) { Controls = controls; }
    const TProtectionControls &WindowControls() const { return Controls; }
    // Where the window is in its life (the mini browser windows ask whether it is going away).
    const TRunState &RunState() const { return Run; }
    // The start values the window's creation sets: no level chosen for the next tab, all trust
    // levels offered, the harmful-domain list read on first use.
    void TakeStartValues();
    // At the window's creation, before the lists are read: every list empty and not in use, and
    // the zone icon showing no zone yet (the next zone loads its picture).
    void StartWithEmptyLists();
    void ForgetShownZoneIcon();
    bool PopCatcherOn() const override { return bPopCatcherOn; }
    int NewTabTrustLevel() const override { return iNewTabTrustLevel; }
    bool PermPopupURLsInUse() const override { return bPermPopupURLsInUse; }
    bool PermPopupDomainsInUse() const override { return bPermPopupDomainsInUse; }
    int IntPopZapLevel() const override { return iIntPopZapLevel; }
    // Sets the internal popup level the new-window decision goes by, neither saved nor shown on
    // the button (the popup menu and page set it through rbSecurityLevelClick).
    void SetInternalPopupLevel(int level) { iIntPopZapLevel = level; }
    bool AllNewWindowsToMiniPops() const override { return bAllNewWindowsToMiniPops; }
    // The preference "All new windows to mini browser windows" as read or chosen.
    void SendAllNewWindowsToMiniPops(bool on) { bAllNewWindowsToMiniPops = on; }
    int ExtIEPopLevel() const { return iExtIEPopLevel; }
    int TrustLevelsOffered() const { return iTrustLevelsOffered; }
    bool HarmfulDomainsLoadPending() const { return bHarmfulDomainsLoadPending; }
    // The permanent popup lists and the ad blocker's whitelist, in their files' order.
    const QStringList &PermPopupURLs() const { return slistPermPopupURLs; }
    const QStringList &PermPopupDomains() const { return slistPermPopupDomains; }
    const QStringList &AdWhitelist() const { return slistAdWhitelist; }
    bool AdblockWhitelistInUse() const { return bAdblockWhitelistInUse; }
    // A list file is still being read off the window's thread.
    bool PopupListsLoading() const { return PopupListsLoad.Pending(); }
    bool AdWhitelistLoading() const { return AdWhitelistLoad.Pending(); }
    // Popups blocked in this process; a mini browser window starts the count again.
    int PopupsBlockedCount() const { return iPopupsBlockedCount; }
    void ResetPopupsBlockedCount() { iPopupsBlockedCount = 0; }
    // The zone icon's hint ending, its picture loads and the picture file shown last.
    const QString &ZoneHintSuffix() const { return sZoneHintSuffix; }
    int ZoneIconLoads() const { return iZoneIconLoads; }
    const QString &LastZoneIconFile() const { return sLastZoneIconFile; }
    // btnNext1's hint while nothing is armed, set at the window's creation.
    void SetAllow1PopupHint(const QString &hint) { sAllow1PopupHint = hint; }
    const QString &Allow1PopupHint() const { return sAllow1PopupHint; }
    // The popup blocker menu's entries and the ad blocker menu's "show ads this once".
    QAction *PopZaprOnOffItem() const { return popitemPopZaprOnOff; }
    QAction *ControlInternalPopupsItem() const { return ControlInternalPopups1; }
    QAction *ControlExternalIEPopupsItem() const { return ControlExternalIEPopups1; }
    QAction *PermanentPagePopupSettingsItem() const { return PermanentPagePopupSettings; }
    const QList<QAction *> &InternalLevelMenuItems() const { return InternalLevelItems; }
    const QList<QAction *> &ExternalLevelMenuItems() const { return ExternalLevelItems; }
    QAction *ThisURLPermAllowItem() const { return ThisURLPermAllow; }
    QAction *ThisURLPermBlockItem() const { return ThisURLPermBlock; }
    QAction *ThisDomainPermAllowItem() const { return ThisDomainPermAllow; }
    QAction *ThisDomainPermBlockItem() const { return ThisDomainPermBlock; }
    QAction *InvalidURLItem() const { return invalidURL1; }
    QAction *EditPopupSettingsAndListsItem() const { return EditPopupSettingsAndLists; }
    QAction *ShowAdsThisPageOneTimeItem() const { return miShowAdsThisPageOneTime; }

    // The level of the next tab or window a link opens (a one-shot request; the opener clears it
    // when done).
    void ChooseNewTabTrustLevel(int level) override;
    void ClearNewTabTrustLevel() override; // 9: none chosen

    // --- Script links.

    // --- Popup blocker and the new-window decision's tests (popupblocker.cpp).
    // TRUE blocks a page's new window (PopupRules::ShouldZapPop at the internal level).
    bool ShouldZapPop_PassTRUEifaClick(bool bIsAClick, bool bAllowAnyway) const override;
    // TRUE when the element of the user's last click or key press in WB's page (or in its frames,
    // as the page last reported them) does not look like something clicked to open a window
    // (PopupRules::FocusedElementIsBannedForPopups). The focus is not asked: a script moves it.
    bool TheActiveElementIsABannedTagForPopups(TEmbeddedWB *WB) const override;
    // Counts one blocked popup and shows it (kind 3: from a popup window, 4: from a background
    // tab, others the default text).
    void IncrementAndShowPopupNotification(int iKind) override;

    // The permanent lists' rule for a page: 1 allow, 2 block, 3 no rule.
    int WeShouldAllowPopupsThisURLorDomainFunc(TEmbeddedWB *Sender, const QString &url) override;
    // TRUE when a domain is on the harmful-domain list, the installation's kvdat/thedoe.dat (any
    // letter case; re-read when the file changed).
    bool IsDomainInTheDatabaseOfEvil(const QString &domain) override;

    // --- Trust levels.
    // Sets the default level for new tabs: btnSetSecurityMode's Tag, its pictures for the
    // control-panel mode and its hint.
    void ChangeTrustLevelButtonAndLevelTo(int level);
    // The Trusted-site warning with its don't-warn box (warn-once code 590); TRUE when the user
    // agreed or had opted out. `phrase` ends the question ("in the new browser window").
    bool ShowTrustedLevelWONCEWarningIfNotOptedOut(const QString &phrase) override;

    // --- The slots' security managers.
    // The URL-action handler of slot `slot`'s security manager (its three events share it):
    // ProcessUrlActionPolicyForTab for the slot's tab.
    HRESULT SecurityManagerProcessUrlAction(int slot, const QString &url, quint32 action, quint8 *pPolicy,
                                            quint32 cbPolicy, quint32 *pdwOutFlags) override;
    // What slot `slot`'s browser is handed when it asks for a service: its security manager
    // (none for a webmail page), or the download manager; nothing while the window closes.
    HRESULT EWBQueryService(int slot, const QUuid &rsid, const QUuid &iid, TServiceObject &obj) override;
    // The ad-blocker button shows whether the browser's page is on the ad-block whitelist.
    void GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(TEmbeddedWB *wb) override;
    // TRUE when the address or its domain is on the ad-block whitelist.
    bool IsDomainOrURLOnAdblockWhitelistFunc(const QString &url) override;
    // The document special service: runs one ad or Flash pass (`mode`) over the browser's
    // document and its frames for slot `slot`'s page at `address`.
    void LoopThruThisDocsFramesForSpecialAdAndOrFlashService(TEmbeddedWB *wb, bool forced, bool flashOnly,
                                                             bool pumpMessages, int mode, int slot,
                                                             const QString &address) override;
    // The wording test of a page's message box ("caption - text"): when the wording looks like a
    // fake security product the user is asked whether the box may show. TRUE: do not show it
    // (the user answered "No"); FALSE: show it as asked.
    bool TestForMalWareDialogVerbg(const QString &text) override;

    // --- Security zones, the zone icon and the VidoZidire assistant (securityzones.cpp).
    // The zone of an address (the program's start page "about:clicks" is on this computer) and
    // the zone's attributes; FALSE when the address maps to no zone or the zone has no
    // attributes.
    bool GetZoneAttributes(const QString &url, ZoneMap::TZoneAttributes &attributes) const;
    // The trust level of the address's security zone (5 trusted, 1 restricted, 3 otherwise);
    // with `showIcon` the zone icon of the main window shows the zone, with a hint naming it
    // and the active tab's SSL status.
    int ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(bool showIcon, const QString &url) override;
    // The zone icon shows the picture of a zone's icon path ("<file>#<resource>"); nothing is
    // loaded when the path's parts are the ones shown last.
    void GetZoneIcon(const QString &iconPath);
    // The assistant's text for an element that is no link (its tag, HTML, onclick script,
    // probable domain and address, from its parent when the element holds none), into `info`;
    // the real-domain label takes the text's colour.
    void GetLinkInfoFromNonAnchorElement(const TPointerInfo &element, const QString &tagName, QString &info);
    // The zone icon's presses: a press pushes pnlSecMode down a pixel, the release lifts it and,
    // over the icon, shows or hides the VidoZidire assistant. Right presses do nothing.
    void imageNetSecurityZoneIconMouseDown(Qt::MouseButton button);
    void imageNetSecurityZoneIconMouseUp(Qt::MouseButton button, const QPoint &at);
    // The assistant's two captions, "VidoZidire" and its hover hint, at the left of its strip,
    // before the real-domain label. Their fonts and widths are set when the strip first shows.
    void BuildVidoZidireCaptions();
    void LayOutVidoZidireCaptions();
    // Binds the zone icon's presses and the assistant's labels to their handlers.
    void WireZoneIconAndAssistant();
    // The active tab's zone on the icon again (after the site lists changed).
    void RefreshActiveTabZoneIcon();
    // --- end of the zones' block.

    // --- Trust levels (trustlevels.cpp).
    // The level a name stands for: "Trusted-site" or "Trusted" 5, "Cautious" 3, anything else 1.
    // The comparison is exact: case and blanks count.
    static int ReturnSecurityLevelIntegerFromString(const QString &name);

    void BuildSecModesMenu(); // made once, with the module
    // Pops popupSecModes up below the button (nothing while starting up), bracketed as modal.
    void btnSetSecurityModeClick(QObject *Sender);
    // SwitchtoCautious1 makes Cautious the default for new tabs, SwitchtoJungle1 Jungle-safe.
    void SwitchDefaulttoTrustLevelClick(QObject *Sender);
    // The width the menu's placement counts with: the caption's width in the menu font plus 69;
    // 321 when the caption could not be measured (a width of 0 or less).
    static int SecModesMenuWidth(int captionWidth);
    // Where popupSecModes opens, from the window's left edge, width and top, the screen's width,
    // the menu's width, the control panel's size mode, the button's top and height and the heights
    // of the window's top border and title bar: the menu keeps inside the screen's right edge.
    struct TSecModesMenuPlace
    {
        int windowLeft = 0;
        int windowWidth = 0;
        int windowTop = 0;
        int screenWidth = 0;
        int menuWidth = 0;
        int controlPanelMode = 3; // 3 full, 2 medium, any other small
        int buttonTop = 0;
        int buttonHeight = 0;
        int topBorderCY = 0;
        int feuxTopHeight = 0;
    };
    static QPoint SecModesMenuPosition(const TSecModesMenuPlace &place);

    // --- Clearing a page's window handlers.
    // What is known when a browser is about to leave or drop its page.
    struct TLeavingPageFacts
    {
        bool startingUp = false;
        bool allPopupsAllowed = false; // the internal popup level is 1
        bool allow1PopupArmed = false; // "allow 1 set of popups" is armed
        bool hasBrowser = true;
        bool browserGoingAway = false; // the control is being destroyed
        bool notATab = false; // a browser of no tab (newsfeed display, mini browser window)
        int passedLevel = 0; // the level the caller gives for a browser of no tab
        bool hasTab = false; // the control's slot has a tab
        bool forceJungleSafe = false;
        int tabLevel = 1; // the tab's iTrustLevel
        int tabZoneLevel = 1; // the tab's iZoneTrustLevel
        QString url; // the control's address, decoded for display and trimmed
        int readyState = 0;
        bool hasDocument = false;
    };
    struct TLeavingPageVerdict
    {
        bool setTabJungleSafe = false; // the tab's iTrustLevel becomes 1 first
        bool clearHandlers = false; // onbeforeunload, onerror and onscroll are cleared
    };
    static TLeavingPageVerdict LeavingPageHandlersVerdict(const TLeavingPageFacts &facts);
    // TRUE when a page that has just loaded loses its onbeforeunload, onunload, onerror and
    // onscroll handlers: it has a document and a tab whose own and zone levels are both below 3.
    static bool LoadedPageHandlersToClear(bool hasDocument, bool hasTab, int tabLevel, int tabZoneLevel);
    // Before WB leaves or drops its page. A tab's browser passes FALSE, FALSE, 0 (or TRUE, FALSE,
    // 0 when its slot closes: the tab becomes Jungle-safe first); a browser of no tab passes
    // bNotATab TRUE and its own level.
    void NeutralizeSelectedWindowAndDocumentEventHandlers(TEmbeddedWB *WB, bool bForceJungleSafe, bool bNotATab,
                                                          int iTrustLevel) override;
    // After a tab's page has loaded (the document-complete handler): below Cautious by both
    // levels, the page window's unload handlers go as well.
    void DeNatureWorstParentWindowOnHandlersIfNotTrusted(TEmbeddedWB *WB) override;
    // --- end of the trust levels' block.

    // --- The URL-action policy (urlpolicy.cpp).
    // The hosts whose pages get no security manager from their slot (webmail pages, which need
    // their scripts whatever the tab's level): upper case; one ending in "." stands for that
    // name under any top-level domain.
    static const QStringList &WebmailHostPrefixes();
    static bool IsWebmailHost(const QString &upperHost);
    // The answer of the one policy to a URL action for a tab (nil: the slot has none): Ok with
    // the policy written into the buffer, False when the buffer is smaller than 4 bytes,
    // DefaultAction when the platform is to decide.
    HRESULT ProcessUrlActionPolicyForTab(const class TTabPanel *tab, const QString &url, quint32 action,
                                         quint8 *pPolicy, quint32 cbPolicy);
    // --- end of the policy's block.

    // --- Pop Catcher.
    // Tag 1: the Pop Catcher goes off, otherwise on; the button takes the look of
    // btnPopCatcherOFF or btnPopCatcherON. After start-up switching it on asks first (a No
    // changes nothing) and the choice is written ([prf] ppctonof).
    void btnPopCatcherONOFFClick(QObject *sender);
    // The Pop Catcher's warning (unless opted out of): TRUE when it may go on.
    bool ShowPopCatcherWarningIfNotOptedOut();
    // TRUE when the popup zapper stands at least at its recommended level.
    bool IsThePopZaprAtMinimumRecommendedLevelFunc();
    void SetPopZaprButtonBmpsAndHint(bool on);
    // The popup blocker button's hint: both levels and the session's count of blocked popups.
    QString ConstructThePopupZapperHintFunc();

    // --- Lists.
    // Reads abwlst.dat on a thread of its own; the whitelist and its combo box take it when it
    // has been read. Every use of the whitelist waits for a load still running, so a page is
    // never judged by the list before it is there.
    void LoadAdBlockerWhitelistFile();
    void WaitForAdWhitelist();
    // Read one list file now (a load started by StartLoadingPermanentPopupLists is taken first).
    void LoadPermanentPopupURLListFile();
    void LoadPermanentPopupDomainListFile();
    // Reads both popup list files and builds their look-ups on a thread of their own; the lists
    // and their combo boxes take them when read. The look-ups, the new-window decision and the
    // edits wait for a load still running, so no popup is judged without its list.
    void StartLoadingPermanentPopupLists();

    // --- The permanent popup lists (PrmPpUrl.dt, PrmPpDom.dt in the user's kvdat folder).
    // The URL list's rule for an address: 1 allow, 2 block, 3 no rule.
    int GetURLPopupsPERMAListStatusFunc(const QString &url);
    // The domain list's rule for an address's domain: 1 allow, 2 block, 3 no rule.
    int GetDomainPopupsPERMAListStatusFunc(const QString &url);
    // Reads a list file again when another process of the user rewrote it since it was read
    // (after the first load at start-up); the look-ups and the new-window decision call it first.
    void RefreshPermanentPopupListsIfChanged() override;
    // One popup list file as read off the window's thread: its lines, their look-up and the
    // file's stamp; `read` is FALSE when the file could not be read.
    template<typename TRules>
    struct TReadPopupList
    {
        bool read = false;
        QStringList lines;
        TRules rules;
        PopupLists::TFileStamp stamp;
    };
    struct TReadPopupLists
    {
        TReadPopupList<PopupLists::TUrlRules> urls;
        TReadPopupList<PopupLists::TDomainRules> domains;
    };
    // The popup preference page's radio buttons and lists from the current popup levels and
    // lists (when that page is chosen).
    void SetUserPrefPopupPageControls();

    // --- The popup blocker's levels, menu and preference page (popupsettings.cpp).
    // The levels as read at start-up ([prf] IntPopZapL, ExtIEPopL; values out of range take the
    // defaults' strictness), with the button, the toggle's caption and the page's radio buttons.
    void ApplyPopupLevelsFromPrefs(int internalLevel, int externalLevel);
    void BuildPopupKillerMenu(); // made once, with the module; binds the page's controls too
    // Check marks of the level submenus from the two levels.
    void SetPopupLevelMenuBulletsClick(QObject *Sender);
    // A level item or radio button: sets its level, saves it and updates the button and page.
    void rbSecurityLevelClick(QObject *Sender);
    // Either routing radio button of the popup page.
    void rbCorvalDecideCapWinOrTabsClick(QObject *Sender);
    // Opens the tools area on the preferences (the popup page for the popup entries).
    void EditQuickSettingsClick(QObject *Sender);
    // The level of a level item or radio button (0: none).
    int PopupLevelOfControl(const QObject *control) const;
    // --- end of the popup levels' block.

    // --- Editing of the permanent popup lists (popuplistedit.cpp).
    // The per-page submenu as it opens: captions, check marks, or the "no valid URL" item.
    void PermanentPagePopupSettingsClick(QObject *Sender);
    void ThisURLPermAllowORBlockClick(QObject *Sender);
    void ThisDomainPermAllowORBlockClick(QObject *Sender);
    void btnAddPopURLorDomainClick(QObject *Sender);
    void btnDeletePopURLClick(QObject *Sender);
    void btnDeletePopDomainClick(QObject *Sender);
    // Puts the line for `value` into a list (replacing that value's line in place) and saves the
    // list; FALSE with an error box when the file could not be written.
    bool AddPopupListEntry(bool urlList, bool allow, const QString &value);
    // Removes one line from a list and saves it; FALSE when the file could not be written.
    bool RemovePopupListLine(bool urlList, const QString &line);
    // Changes one list under the file lock, saves it whole, refills the page's lists, and
    // sends CorvalSweepwarden its reload notice; a failed save is reported and sends none.
    bool ChangePopupList(bool urlList, const std::function<void(QStringList &)> &change);
    // Fills the page's two list boxes from the lists.
    void FillPopupListCombos();
    // --- end of the list editing's block.

    // --- The browser control's process-wide feature switches.
    // The 28 features by their number, as the platform lists them ("FEATURE_OBJECT_CACHING"...).
    static const std::array<const char *, 28> &FeatureNames();
    // TRUE for the features the web engine has a setting of its own for, which a switch applies
    // (FEATURE_WEBOC_POPUPMANAGEMENT: whether pages may open windows by script). Every other
    // feature belongs to the platform's URL-moniker library, which this system does not have.
    static bool FeatureHasEngineCounterpart(int feature);
    // Sets feature `feature` (flags SET_FEATURE_ON_PROCESS and the like). Whatever the answer,
    // the value asked for is recorded, under the user's registry key
    // "Software\Corvalon\<user>\ProcessFeatures" as the 32-bit BOOL the platform takes (-1 on,
    // 0 off) and for FeatureEnabled. Answers 0 (S_OK) when the engine applied it (for the whole
    // process), and E_NOTIMPL (0x80004001) otherwise, for every feature it has no counterpart for
    // above all: the engine is left as it is, so no protection of the engine is ever switched off
    // through here.
    HRESULT CoInternetSetFeatureEnabled(int feature, int flags, bool enable);
    // Every one of the 28 features at once, each as CoInternetSetFeatureEnabled sets it, recorded
    // in one change of the registry.
    void CoInternetSetFeaturesEnabled(int flags, const std::array<bool, 28> &enable);
    // Whether a feature is on: 0 (S_OK) on, 1 (S_FALSE) off, by the state recorded for a feature
    // the engine applies; E_NOTIMPL for a feature never set and for one the engine has no
    // counterpart for.
    HRESULT CoInternetIsFeatureEnabled(int feature, int flags) const;
    // The same for one address and a security manager: the engine decides nothing per address,
    // so always E_NOTIMPL.
    HRESULT CoInternetIsFeatureEnabledForUrl(int feature, int flags, const QString &url,
                                             TSecurityManager *securityManager) const;
    // Whether moving from one address to another counts as a zone elevation: E_NOTIMPL (the
    // engine has no zones).
    HRESULT CoInternetIsFeatureZoneElevationEnabled(const QString &fromUrl, const QString &toUrl,
                                                    TSecurityManager *securityManager, int flags) const;
    // The state last set for a feature (FALSE when never set).
    bool FeatureEnabled(int feature) const;

    // --- Handlers of the main window's controls.
    void btnAdsONOFFClick(QObject *Sender); // the ad blocker switch
    void btnNext1Click(QObject *Sender); // "allow 1 set of popups", as Allow1PopupNextClickClick
    void btnPopZapperClick(QObject *Sender); // the popup blocker menu under its button
    // --- The commands the keyboard shortcuts run.
    // Arms "allow 1 set of popups" for 180 s (or until 5 s after the click that used it), or
    // cancels it when armed.
    void Allow1PopupNextClickClick(QObject *Sender);
    // Allows all popups (levels 1 and 11) or blocks them (3 and 13), by the toggle item's caption.
    void popitemPopZaprOnOffClick(QObject *Sender);
    void miRemoveAdsOnThisPageOneTimeClick(QObject *Sender); // remove the page's ads this once
    void Removealltheflashobjectsonthispagethisonce1Click(QObject *Sender); // remove its plug-in objects
    void miShowAdsThisPageOneTimeClick(QObject *Sender); // show the page's ads this once
    // --- Ad passes of a refreshed page.
    // After a refresh of slot `slot`'s page at `address`: the whitelist test, the ad button's
    // picture and the document special service's passes, at once or armed for later.
    void RunAdPassesAfterRefresh(TEmbeddedWB *wb, int slot, const QString &address) override;
    // --- Work the master timer's tick hands to this module.
    // The one-time popup permission: its button btnNext1 carries Tag 1 while it is armed.
    bool Allow1PopupButtonArmed() const;
    // The permission expired: btnNext1 gets Tag 0, the pictures of btnAllow1 and its resting
    // hint (sAllow1PopupHint).
    void ResetAllow1PopupButton();
    // A mini browser window armed the permission: btnNext1 gets Tag 1, the pictures of
    // btnAllow1Waiting and its armed hint.
    void ShowAllow1PopupButtonArmed();
    // The ad pass the tick runs on a slot some ticks after its page completed.
    void DoAdPassOnSlot(int slot);
    // --- The trust change of one tab, as the shared controls reach it through the main window.
    // The entries of a tab trust indicator's menu: the tab of the main window's iSecModeMenuSlot
    // reloads its page at the entry's level (SwitchToTrustedPage 5 after the Trusted-site
    // warning "on this tab", SwitchToCautiousPage 3, SwitchToJunglePage 1). Failures are dropped.
    void SwitchPageTrustLevelClick(QAction *item);
    // The browser control's script, Java and ActiveX switches for a trust level (3 and 5 allow
    // them, any other level forbids them), and switching them all off. Until these are built the
    // slots' security managers apply the tab's level when a page loads.
    void DisableScriptsJavaActiveXThisWB(TEmbeddedWB *wb) override;
    void AdjustScriptsJavaActiveXonWBforTrustLevel(TEmbeddedWB *wb, int trustLevel) override;

    // --- The document special service's passes and the ad request gate (adpasses.cpp).
    // Adds `count` removed or refused ads to the count of slot `slot`'s tab (slot 0 or no tab:
    // nothing is counted); the active tab's count shows in lblAdsObjsKilled at once.
    void CountRemovedAds(int slot, int count);
    // Gives slot `slot`'s browser the ad blocker's request gate: while the blocker works on its
    // page, scripts, pictures, frames and objects of other sites that look like ads or come from
    // harmful domains are refused before they load, and counted on the tab.
    void InstallAdRequestBlocker(TEmbeddedWB *wb, int slot) override;
    // --- end of the passes' block.
    // --- The ad blocker's switch, its whitelist and the one-time page commands (adblocker.cpp).
    // Builds popupAdKiller and binds the right click of btnAdsONOFF and the whitelist's buttons
    // on the preference page (once, when the window is created).
    void WireAdBlockerControls();
    // The ad blocker's part of btnGenericButtonClick: TRUE when `sender` was one of its commands.
    bool AdBlockerButtonClick(QObject *sender);
    // abwlst.dat in the user's kvdat folder.
    static QString AdWhitelistFileName();
    // Appends one entry and saves the list; FALSE (after telling the user) when the file could
    // not be written, in which case the list is left as it was.
    bool AddAGoodStringToTheAdBlockerWhitelistAndReloadIt(const QString &entry);
    // The prompts of the right-click menu: one domain (and its subdomains) or one address prefix.
    void AskForAdWhitelistEntry(bool domain);
    // The preference page's buttons: add an entry typed in the list-entry window; delete the
    // chosen entry after the user confirmed with Yes.
    void btnAddAdWhiteClick();
    void btnDeleteAdWhiteClick();
    // Removes the active page's ads (or only its plug-in objects) this once.
    void RemoveActivePageAdsOneTime(bool flashOnly);
    // --- end of the ad blocker's block.

private:
    bool bPopCatcherOn = false;
    int iNewTabTrustLevel = 9; // 9: no level chosen for the next tab or window
    bool bPermPopupURLsInUse = false;
    bool bPermPopupDomainsInUse = false;
    int iIntPopZapLevel = 2; // 1 allow all, 2 block unless clicked, 3 block all
    bool bAllNewWindowsToMiniPops = false;
    TWindowHost &Window;
    TRunState &Run; // where the window is in its life
    TSlotTable &Slots; // the active tab and its browser
    TPrefStore &PrefStore; // the user's settings file
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TTabSlotsPort> TabSlots;
    TPeer<TNavigationPort> Navigation;
    TPeer<TDownloadsPort> Downloads;
    TPeer<TLayoutPort> Layout;
    TPeer<TFloatingPanelsPort> FloatingPanels; // the utility panels
    const QString &sAboutBlank;
    const QString &sAboutClicks;
    // The window's controls this module shows its state in; the window fills them once built.
    TProtectionControls Controls;
    int iTrustLevelsOffered = 3; // 3: the trust buttons offer all levels; below 3 they toggle
    bool bHarmfulDomainsLoadPending = true; // the harmful-domain list loads on first use
    QStringList slistPermPopupURLs;
    QStringList slistPermPopupDomains;
    QStringList slistAdWhitelist; // the ad blocker's whitelist, in the file's order
    bool bAdblockWhitelistInUse = false;
    int iPopupsBlockedCount = 0; // popups blocked in this process
    // The sentence about the assistant at the end of the zone icon's hint (activate or hide).
    QString sZoneHintSuffix = QStringLiteral("\r\r Click to activate the VidoZidire Assistant.");
    // How many times the zone icon loaded a picture (an unchanged zone loads none).
    int iZoneIconLoads = 0;
    // The two parts of the zone icon path last shown (ZoneRules::SplitZoneIconPath), or the
    // marker pair of a special state: an unchanged zone does not load its picture again.
    QString sLastZoneIconFile;
    QString sLastZoneIconResource;
    // The menu of btnSetSecurityMode, the default level for new tabs: it offers the one of
    // Cautious and Jungle-safe that is not the default now (never Trusted-site).
    QMenu *popupSecModes = nullptr;
    QAction *SwitchtoJungle1 = nullptr;
    QAction *SwitchtoCautious1 = nullptr;
    QAction *Closemenu1 = nullptr;
    PopupLists::TUrlRules PermPopupURLRules; // slistPermPopupURLs as a look-up
    PopupLists::TDomainRules PermPopupDomainRules; // slistPermPopupDomains as a look-up
    PopupLists::TFileStamp PermPopupURLsStamp; // the URL file as last read
    PopupLists::TFileStamp PermPopupDomainsStamp; // the domain file as last read
    bool bPermPopupListsLoaded = false; // the start-up load ran
    TBackgroundLoad<TReadPopupLists> PopupListsLoad;
    TBackgroundLoad<QStringList> AdWhitelistLoad;
    int iExtIEPopLevel = 13; // the outside level CorvalSweepwarden applies, 11..15
    QMenu *popupPopupKiller = nullptr;
    QAction *popitemPopZaprOnOff = nullptr;
    QAction *Allow1setofpopupsonnextclick1 = nullptr;
    QAction *ControlInternalPopups1 = nullptr;
    QAction *ControlExternalIEPopups1 = nullptr;
    QAction *PermanentPagePopupSettings = nullptr;
    QAction *OtherPopupSettings = nullptr;
    QList<QAction *> InternalLevelItems; // levels 1..3
    QList<QAction *> ExternalLevelItems; // levels 11..15
    QAction *ThisURLPermAllow = nullptr;
    QAction *ThisURLPermBlock = nullptr;
    QAction *ThisDomainPermAllow = nullptr;
    QAction *ThisDomainPermBlock = nullptr;
    QAction *invalidURL1 = nullptr;
    QAction *EditPopupSettingsAndLists = nullptr;
    QString sAllow1PopupHint; // btnNext1's hint while nothing is armed
    // The addresses the request gate refused on each slot's current page, counted already: an
    // element of such an address that a pass removes is not counted again.
    QHash<int, QSet<QString>> RefusedAdAddresses;
    // The deferred pass a refresh armed: re-armed while the page still loads.
    bool bAdPassAfterRefresh = false;
    qint64 dwRefreshTick = 0;
    // The right-click menu of btnAdsONOFF; its entries run through the main window's
    // btnGenericButtonClick (ManageAdBlockerWhitelist1 opens the preferences' blocker page).
    QMenu *popupAdKiller = nullptr;
    QAction *miShowAdsThisPageOneTime = nullptr;
    QAction *miRemoveAdsOnThisPageOneTime = nullptr;
    QAction *Removealltheflashobjectsonthispagethisonce1 = nullptr;
    QAction *Allowadswithinthisdomain1 = nullptr;
    QAction *AllowadsthisURL1 = nullptr;
    QAction *ManageAdBlockerWhitelist1 = nullptr;

    // The zone icon path's two parts (or a special state's marker pair) as shown now.
    void RememberZoneIconShown(const QString &file, const QString &resource);
    // Writes the whole list to abwlst.dat; FALSE when that failed (the user is told).
    bool SaveAdWhitelist(const QStringList &entries);
    // comboAdWhitelist and bAdblockWhitelistInUse from slistAdWhitelist.
    void ShowAdWhitelistInControls();
    // One feature's state and, where the engine has its counterpart, the engine's setting.
    HRESULT ApplyFeature(int feature, int flags, bool enable);
    std::array<signed char, 28> m_features {}; // -1 never set, 0 off, 1 on
    // Goes with the module: the answers that come back from a page later test it first.
    QObject m_lifetime;
};

inline constexpr int SET_FEATURE_ON_PROCESS = 0x00000002;
inline constexpr int GET_FEATURE_FROM_PROCESS = 0x00000002;
// The answer of a feature switch the system does not have.
inline constexpr HRESULT E_NOTIMPL_HRESULT = static_cast<HRESULT>(0x80004001);
