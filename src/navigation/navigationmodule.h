#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include "foundation/peer.h"
#include "navigation/navigationcontrols.h"
#include "navigation/navigationwindowfields.h"
#include "platform/websecurity.h"

#include <array>
#include <memory>

class QTimer;
class QWidget;
class TEmbeddedWB;
class TTabPanel;
class QObject;
class TDownloadsModule;
class TFavouritesModule;
class TGroupsModule;
class TMasterTimerPort;
class TMiniBrowserModule;
class TNewsModule;
class TPicturesModule;
class TPrefsSnapshot;
class TPrefStore;
class TProtectionModule;
class TRunState;
class TSlotTable;
class TTabSlotsModule;
class TWindowHost;
struct TContextMenuInfo;
struct TWebDispatch;

// Navigation, page events and page commands: the navigation entry, the browser controls' event
// handlers, the document parse, find and highlight, the word flagger and the page commands.
//
// The handlers below have the signatures of the web-browser control's events
// (platform/webbrowser.h); the slot code binds each slot browser's events to them. Their choices
// are made by the functions of navdecisions.h.
// The window's texts and shared values (TNavigationWindowFields) are read under their own names
// through the base.
class TNavigationModule : public TNavigationWindowFields
{
public:
    static constexpr int kSlotCount = 32;

    TNavigationModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefsSnapshot &prf, TPrefStore &prefStore,
                      const TNavigationWindowFields &fields, TPeer<TMasterTimerPort> masterTimer,
                      TPeer<TTabSlotsModule> tabSlots, TPeer<TProtectionModule> protection,
                      TPeer<TPicturesModule> pictures, TPeer<TGroupsModule> groups, TPeer<TDownloadsModule> downloads,
                      TPeer<TFavouritesModule> favourites, TPeer<TNewsModule> news,
                      TPeer<TMiniBrowserModule> miniBrowser);
    TWindowHost &Window;
    TRunState &Run; // where the window is in its life
    TSlotTable &Slots; // the tab buttons, the active layer and the active tab
    TPrefsSnapshot &Prf; // the window's preference values
    TPrefStore &PrefStore; // the user's settings file
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TProtectionModule> Protection;
    TPeer<TPicturesModule> Pictures;
    TPeer<TGroupsModule> Groups;
    TPeer<TDownloadsModule> Downloads;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TNewsModule> News;
    TPeer<TMiniBrowserModule> MiniBrowser;
    // The window's controls the navigation shows its state in; the window fills them once built.
    TNavigationControls Controls;

    // The command group of the document's own commands.
    QUuid CGID_MSHTML;
    // What the module keeps for each slot, Slot[1..32] (index 0 unused).
    struct TSlotRecord
    {
        // Address and title of the document last completed in the slot.
        QString sTabURL;
        QString sTabTitle;
        // Marks of the new-window decision: one set by the command-state handler, two by the
        // before-navigation handler (cleared by navigation complete).
        bool bCommandStateMark = false;
        bool bBeforeNavMark = false;
        bool bBeforeNavUserMark = false;
        // Navigation flags: one navigation from start to end.
        bool bNavIconReset = false;
        bool bIconRequested = false;
        bool bBackFwdNav = false;
        bool bRefreshNav = false;
        bool bRefreshingDoc = false;
        bool bThumbCandidate = false;
        bool bTakeNextTitle = false;
        bool bSlotNavResetDone = false;
        bool bIconFetchStarted = false;
        bool bFirstTitleCaptured = false; // the tab holds a new window whose page's title is still to come
        QString sCapturedCaption; // its caption meanwhile, with the time of the capture
        bool bStopPendingNav = false;
        // Upper-cased domain of the slot's top-level navigation (read by the security managers).
        QString sSlotTopDomain;
        // A completed page whose slot is a thumbnail candidate (bThumbCandidate, set by
        // navigation complete) gets its thumbnail saved when iThumbDueTicks (100 ms steps) has
        // run out and the tab still shows the same address.
        bool bThumbDue = false;
        int iThumbDueTicks = -9;
        // The address whose locked pictures were last put into the slot's page.
        QString sLockedPicsURL;
        // The host the slot's site icon is fetched from.
        QString sIconHost;
    };
    std::array<TSlotRecord, kSlotCount + 1> Slot;
    // The word flagger's words and the find-and-highlight terms.
    QStringList slistFlagWords;
    QStringList slistHighlightTerms;
    // How often mouse moves over a page are handled; raised for heavy pages.
    int iPageMouseMoveIntervalMs = 50;
    // The search box's own colour, remembered for its highlighting.
    int iUSearchNormalColor = 0xFFFFFF;

    // --- Window-wide navigation state.
    int iPageCount = 0; // pages browsed since the start
    QString sLastCompleteURL;
    int iSameURLCompleteCount = 0;
    QString sRedirectedNavURL;
    QString sLinkUnderMouse; // the link last taken from under the mouse
    QString sHRefUnderMouse;
    QString sLastRawStatusText;
    QString sLastStatusText;
    bool bTrustLevelPreset = false; // one blank navigation keeps the tab's trust level
    void KeepTrustLevelForNextBlankNavigation() { bTrustLevelPreset = true; }
    bool bNewWindowByContextMenu = false;
    bool bCtxMenuLinkPending = false;
    bool bNewWindowUserRequested = false;
    bool bUserClickMark = false;
    bool bNavFromVisitedList = false;
    // One-shot requests of a new tab (set right before the call, put back by it).
    bool bNewLinkTabGoesActive = false;
    int iBlankTabTrustLevel = 0; // 0 = the default level
    bool bNewTabForNavigation = false;
    // Set by a caller whose address comes from outside data (a newsfeed story, a dropped
    // headline) right before it calls Go: such an address never runs a script in the page
    // shown. Go consumes it.
    bool bNextGoFromDataSource = false;
    // The page messages shown through the program's box, and the script errors reported
    // (for the notification strip's code 4).
    int iPageMessagesShown = 0;

    // Clears the 32 per-slot texts and marks.
    void ClearPerSlotNavigationState();
    // Clears the two before-navigation marks of one slot.
    void ClearBeforeNavMarks(int slot);

    // --- What the tab code and the window ask of the navigation state (they do not write the
    // fields themselves).
    // A switch or close of tabs ends the new window the page's context menu asked for.
    void ForgetContextMenuNewWindow();
    // The next click into the address box selects its text.
    void SelectAllOnNextAddressClick();
    // The next navigation does not come from a visited-pages list.
    void ForgetVisitedListNavigation();
    // A Back or Forward step of `slot` begins: the slot's icon and refresh marks start again and
    // its navigation counts as a history step; the same-address completion count starts again.
    void StartHistoryNavigation(int slot);
    // The slot's next title no longer waits for its site icon.
    void StopTakingNextTitle(int slot);
    // The slot's tab closed: its last address and title are forgotten.
    void ForgetSlotPage(int slot);
    // A closing browser at `address`: a redirect to that address is forgotten.
    void ForgetRedirectTo(const QString &address);
    // The add-tab action runs at most once at a time: TRUE when it was idle and now runs,
    // FALSE when one is already under way; EndBlankTab ends it.
    bool BeginBlankTab();
    void EndBlankTab();
    // A tab switch: the link under the mouse is forgotten.
    void ForgetHRefUnderMouse();
    // The interval at which page mouse moves are handled on the page at `url` (by its host;
    // 50 ms by default).
    void CheckAndSetPiggyPageMouseMoveInterval(const QString &url);

    // The Veda Vuzo button's hint and menu caption follow the alert setting ([prf] AlrWhFlgWFd).
    void UpdateVedaVuzoButtonHintAndMenuCaption();
    // Loads "flagwords.dat" of the user's data folder into the three flagged-word lists of the
    // Veda Vuzo preference page and sets bFlagWordListsLoaded.
    void LoadVedaVuzoFlagWordsFile();
    bool bFlagWordListsLoaded = false;

    // --- The navigation entry.
    // Asks a slot browser to load an address (see navdecisions.h PlanGo for the headers);
    // FALSE when the window is going away or the browser refused.
    bool Go(TEmbeddedWB *browser, const QString &URL, const QString &Flags = QString(),
            const QString &TargetFrameName = QString(), const QString &PostData = QString(),
            const QString &Headers = QString());
    // Forgets a form post handed to the download manager.
    void ResetBeforeNavPOSTFlags();
    bool bBeforeNavPOST = false;
    QString sBeforeNavPostHeaders;
    QString sBeforeNavPostData;
    // The form post belongs to one navigation: the slot that made it and the address it posted
    // to. Only a download of that address by that slot is its answer.
    int iBeforeNavPostSlot = 0;
    QString sBeforeNavPostURL;
    void RememberBeforeNavPOST(int slot, const QString &url, const QString &headers, const QString &data);
    bool BeforeNavPOSTBelongsTo(int slot, const QString &url) const;
    // A link clicked in slot `n` moved into a tab of its own: the slot's browser is stopped again
    // at the next navigation event of any slot, and its site-icon state is not reset.
    void KeepSourceOfMovedLink(int n);
    // TRUE when the browser shows a PDF document (or its address cannot be read).
    bool PageExtensionIsAnOleAutomationForbiddenType(TEmbeddedWB *browser) const;

    // --- Opening tabs.
    // A blank tab (bBlank) or a tab for sLinkUnderMouse beside the active tab.
    void UserWantsNewTabNEW(bool bBlank, bool bNoScriptReplay);
    void UserWantsNewTabJungleNEW();
    void UserWantsNewTabJungleGoNEW();
    void UserWantsNewTabGoNEW();
    // Opens an address in the next free tab (TRUE) or the active tab.
    void NavToURLInCurrentORNextAvailTabifTRUE(bool bNextAvailTab, const QString &sURL, int iTrustLevel, bool bRediZevu,
                                               const QString &sHeaders, bool bCacheSiteIcon);
    bool NavForcedToNewTabAvailabilityAlreadyChecked(const QString &sURL, int iTrustLevel, const QString &sHeaders);
    // Replays the user's left click at the link point (a script link meant for a new tab); the
    // replay counts as a user click.
    void PhantomClickTheLinkPoint();
    QPoint ptLinkPoint; // the link's point in the active browser, as the context menu found it
    bool bPhantomClickDone = false; // a replayed click is under way (about 250 ms)
    // The add-tab action: the add-tab panel's parts, or any caller with no sender and the left
    // button. A right press offers the new-tab modes.
    void btnBlankTabMouseDown(QObject *Sender, Qt::MouseButton Button);
    bool bBlankTabInProgress = false;
    // Lets presses on the add-tab panel's parts run the add-tab action.
    void BindAddTabPanel();

    // --- Handlers of the slot browsers' events.
    void anyWBBeforeNavigate2(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL, const QVariant &Flags,
                              const QString &TargetFrameName, const QByteArray &PostData, const QString &Headers,
                              bool &Cancel);
    void anyWBNavigateComplete2(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL);
    void anyWBDocumentComplete(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL);
    void anyWBTitleChange(TEmbeddedWB *Sender, const QString &Text);
    void anyWBStatusTextChange(TEmbeddedWB *Sender, const QString &Text);
    void anyWBCommandStateChange(TEmbeddedWB *Sender, int Command, bool Enable);
    void anyWBProgressChange(TEmbeddedWB *Sender, int Progress, int ProgressMax);
    void anyWBSetSecureLockIcon(TEmbeddedWB *Sender, int SecureLockIcon);
    void anyWBWindowClosing(TEmbeddedWB *Sender, bool IsChildWindow, bool &Cancel);
    HRESULT anyWBEnableModeless(TEmbeddedWB *Sender, bool fEnable);
    void AnyWBRefresh(TEmbeddedWB *Sender, int CmdID, bool &Cancel);
    HRESULT anyWBShowMessage(TEmbeddedWB *Sender, const QString &lpstrText, const QString &lpstrCaption, quint32 dwType,
                             const QString &lpstrHelpFile, quint32 dwHelpContext, int &plResult);
    void anyWBScriptError(TEmbeddedWB *Sender, const QString &ErrorLine, const QString &ErrorCharacter,
                          const QString &ErrorCode, const QString &ErrorMessage, const QString &ErrorUrl,
                          bool &ContinueScript, bool &ShowDialog);
    // The page's context menu (kind dwID at the screen point ppt): Ok when the program showed its
    // own menu, False to let the engine show its menu.
    HRESULT anyWBShowContextMenu(TEmbeddedWB *Sender, quint32 dwID, const QPoint &ppt, const TContextMenuInfo &Info);
    // The document's own properties dialog of a link (the page command "properties").
    void ShowDocumentPropertiesOfLink(const QString &link);

    // --- New-window requests of the slot browsers (navnewwindow.cpp).
    QString sNewWindowURL; // the requested window's address
    QString sNewWindowOpenerURL; // the requesting page's address ("error" when unreadable)
    bool bNewWindowUserInited = false; // the request's flags show a user action
    bool bNewWindowFirstUserInited = false;
    bool bNewWindowOverrideKey = false; // the new-tab key or the middle button opened it
    bool bNavigateByContextMenu = false;
    bool bCatchNextNewWindow = false; // a replayed script link: its window opens in a tab
    void anyWBNewWindow3(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel, quint32 dwFlags,
                         const QString &bstrUrlContext, const QString &bstrUrl);
    void anyWBNewWindow2(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel);

    // --- Bookkeeping at the start of a navigation of slot n.
    void RecordTopLevelDomain(int n, const QString &address);
    void ResetAdStateForNavigation(int n, bool topLevel);
    void ResetPageStateForTopLevelNavigation(int n);
    void MarkXmlPage(int n, const QString &ext);
    void ApplyZoneTrustForNavigation(int n, TEmbeddedWB *Sender, const QString &sNavURL);
    void RecordBackHistoryIfAllowed(int n);
    void PresentLocalFileNavigation(int n, const QString &sNavURL, bool topLevel);
    void RecordTopLevelNavigationStart(int n, const QString &sNavURL, bool bActiveTPWasNil);
    // A captured tab that navigates elsewhere loses its opener and, unless the navigation is the
    // one its capturing click asked for, its captured mark.
    void UpdateCapturedTabState(TTabPanel *TP, const QString &sNavURL, const QString &TargetFrameName);
    void ResetSlotIconStateOnce(int n);

    // --- Completed pages: thumbnails, site icons, ads, zoom and text size.
    // The text size (setting "txzmlvl") is put on the first completed page of the run only.
    bool bTextSizeApplied = false;
    // The next completion leaves the address box without the focus (set by the address-bar code).
    bool bSkipAddressFocusOnComplete = false;
    // The next click into the address box selects its text.
    bool bSelectAllOnAddressClick = false;
    // The page's context menu is being built (its own modal state is handled there).
    bool bContextMenuBuilding = false;
    // A top-level navigation of the active RediZevu tab is being handled; a second one arriving
    // meanwhile is cancelled.
    bool bRediZevuNavBusy = false;
    // The next navigation of the active RediZevu tab stays in that tab (the program's own
    // command navigates it).
    bool bBypassRediZevuOnce = false;
    // Steps of a completed top-level navigation that need the page's text: the immediate-refresh
    // test, the icon link and the start of the site-icon fetch.
    void NavigateCompleteSnapshotSteps(int n, const QString &address, const QString &caption, bool cacheSiteIcon,
                                       bool scriptsForbidden, const QString &text);
    // Page zoom: the tab's zoom on its browser, and the zoom controls back at 100 %.
    void ChangePageZoomIfNeeded(TEmbeddedWB *browser, int zoomPct, bool force);
    void ResetControlsTo100OnBadOrOtherZoomReset(bool repaint);

    // --- Find and highlight.
    // Forgets a recurring find or highlight of the page text (a tab switch, a history step or a
    // refresh ends it).
    void ResetRecurringPageTextFindAndOrHighlightStuff();

    // --- The document-parse timer (500 ms, made on demand), refresh and stop.
    QTimer *timerDocParseTimer = nullptr;
    bool ParseTimerRunning() const;
    void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
    void GoFreeTheParseTimer();
    void timerDocParse();
    // The final parse of the active tab's page.
    void DoFinalOnDemandDocParsing(TTabPanel *tab, TEmbeddedWB *browser);
    // Reloads a slot's page, waiting up to 2 s for the reload to begin.
    void RefreshDocumentforWB(TEmbeddedWB *browser);
    // Clears the slot's refresh and travel marks after a completion, refresh or stop.
    void CompletionCleanupAndResetFlags(int slot, int activeSlotNum);
    void btnRefreshClick();
    void btnStopClick();

    // --- Handlers of the main window's controls for work not built yet: each announces itself
    // as a stand-in (foundation/standin.h) and does nothing more.
    void btnFindAndHighlightTextClick(QObject *Sender); // find and highlight in the page
    void btnFindTextClick(QObject *Sender); // find in the page
    void btnFindStuffClick(QObject *Sender); // the find menu
    void Print1Click(QObject *Sender); // print the page
    void btnSaveFileClick(QObject *Sender); // save the page
    void btnZoomInClick(QObject *Sender); // zoom the page in
    void btnZoomOutClick(QObject *Sender); // zoom the page out
    void btnWordFlaggerClick(QObject *Sender); // the word flagger
    // --- The page commands the keyboard shortcuts run (not built yet: stand-ins).
    void FindNext1Click(QObject *Sender); // the next match of the search box's text
    void FindText1Click(QObject *Sender); // find the search box's text in the page
    void FindNextHighlighted1Click(QObject *Sender); // the next highlighted word
    void Opendocumentincurrenttab1Click(QObject *Sender); // open a file in the active tab
    void Quickprintofcurrentpage1Click(QObject *Sender); // print the active page without a dialog
    void Savecurrenttabsdocument1Click(QObject *Sender); // save the active page
    // --- The double-click menus over a page that the master timer's tick pops up
    // (navdblclickmenus.cpp): the picture menu popupImageDblClickMenu, the word menu
    // popupDictionaryThesaurus and its spelling item Spellling1.
    void PopupImageDblClickMenu(const QPoint &at);
    void PopupDictionaryThesaurus(const QPoint &at);
    void SetSpellingItemVisible(bool visible);

private:
    // Lives as long as the module: late engine answers test it before they touch the module.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    int slotOf(TEmbeddedWB *browser) const;
    TEmbeddedWB *browserOf(int slot) const;
    int activeSlot() const;
    bool windowGoingAway() const;
    // The picture page captures clicked pictures and a capture click of slot n is under way:
    // its link is not followed and its new window does not open.
    bool PictureCaptureClickUnderWay(int n) const;
    void cancelWithBusyReset(bool &Cancel, int slot, int ticks = 175);
    void setAddressBox(const QString &text);
    QString cleanCaption(const QString &caption) const;
    // The title bar and the tab captions are the slot code's.
    void assignTitleBar(const QString &caption);
    void assignErrorCaption(int slot);
    // The new-window decision's steps that act on the window (navnewwindow.cpp).
    void newWindowDecide(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel);
    TEmbeddedWB *openNewWindowInFreeSlot(int sourceSlot, int trustLevel, const QString &url, bool activateNew,
                                         bool captured, const QString &captionHint);
    void startNewWindowProcess(const QString &url, int trustLevel);
    // The ad button's picture: ads off, or the page is whitelisted.
    void applyAdButtonLook(int look);
    // Runs the document special service's passes on a browser, bracketed by the busy flag.
    void runAdPasses(TEmbeddedWB *browser, const QList<int> &modes, int slot, const QString &address);
    // Reads the page's text for the steps of a completed navigation once the engine has parsed it.
    void snapshotWhenReady(int n, TEmbeddedWB *browser, const QString &address, const QString &caption,
                           bool cacheSiteIcon, bool scriptsForbidden, int attempt);
    void documentCompleteLocal(TEmbeddedWB *Sender, TTabPanel *tp, int n, const QString &address);
    // A completed navigation or document of `tp`'s browser: the zone's level of `address` is
    // recorded (on the active tab, with its zone icon, when `Sender` is the active browser) and
    // the browser's switches follow the larger of that tab's two levels.
    void applyZoneTrustOnCompletion(TEmbeddedWB *Sender, TTabPanel *tp, const QString &address);
    // Records the zone's level of `address` on `tp` (showing the zone icon and the offline panel
    // when `showIcon`) and lets `wb`'s switches follow the larger of the tab's two levels.
    void applyZoneTrust(TEmbeddedWB *wb, TTabPanel *tp, bool showIcon, const QString &address);
};
