#pragma once

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "navigation/flaggercontrols.h"
#include "navigation/navigationcontrols.h"
#include "navigation/navigationport.h"
#include "navigation/navigationwindowfields.h"
#include "platform/webbrowser.h"
#include "platform/websecurity.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWidget;
class TEmbeddedWB;
class TTabPanel;
class QObject;
class TDownloadsPort;
class TFavouritesPort;
class TFloatingPanelsPort;
class TGroupsPort;
class TMasterTimerPort;
class TMiniBrowserModule;
class TNewsPort;
class TPicturesPort;
class TPrefsSnapshot;
class TPrefStore;
class TProtectionPort;
class TRunState;
class TSlotTable;
class TTabSlotsPort;
class TWindowHost;
struct TContextMenuInfo;
struct TDocPropertiesFacts;
struct TWebDispatch;

// Navigation, page events and page commands: the navigation entry, the browser controls' event
// handlers, the document parse, find and highlight, the word flagger and the page commands.
//
// The handlers below have the signatures of the web-browser control's events
// (platform/webbrowser.h); the slot code binds each slot browser's events to them. Their choices
// are made by the functions of navdecisions.h.
// The window's texts and shared values (TNavigationWindowFields) are read under their own names
// through the base.
class TNavigationModule : public TNavigationWindowFields, public TNavigationPort
{
public:
    static constexpr int kSlotCount = 32;

    TNavigationModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefsSnapshot &prf,
                      TPrefStore &prefStore, const TNavigationWindowFields &fields, TPeer<TMasterTimerPort> masterTimer,
                      TPeer<TTabSlotsPort> tabSlots, TPeer<TProtectionPort> protection, TPeer<TPicturesPort> pictures,
                      TPeer<TGroupsPort> groups, TPeer<TDownloadsPort> downloads, TPeer<TFavouritesPort> favourites,
                      TPeer<TNewsPort> news, TPeer<TMiniBrowserModule> miniBrowser, TPeer<TLayoutPort> layout,
                      TPeer<TFloatingPanelsPort> floatingPanels, std::function<void()> makePageContextMenu);
    TWindowHost &Window;
    TRunState &Run; // where the window is in its life
    TSlotTable &Slots; // the tab buttons, the active layer and the active tab
    TPrefsSnapshot &Prf; // the window's preference values
    TPrefStore &PrefStore; // the user's settings file
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TTabSlotsPort> TabSlots;
    TPeer<TProtectionPort> Protection;
    TPeer<TPicturesPort> Pictures;
    TPeer<TGroupsPort> Groups;
    TPeer<TDownloadsPort> Downloads;
    TPeer<TFavouritesPort> Favourites;
    TPeer<TNewsPort> News;
    TPeer<TMiniBrowserModule> MiniBrowser;
    TPeer<TLayoutPort> Layout;
    TPeer<TFloatingPanelsPort> FloatingPanels; // the batch-load overlay
    // Makes the window's page context menu (`Controls.popCtx`), which the window builds as it
    // first paints: a right click into a page before asks for it.
    const std::function<void()> MakePageContextMenu;
    // The window's controls the navigation shows its state in; the window fills them once built.
    TNavigationControls Controls;

    // The command group of the document's own commands.
    QUuid CGID_MSHTML;
    // The word flagger's words and the find-and-highlight terms.
    QStringList slistFlagWords;
    QStringList slistHighlightTerms;
    // How often mouse moves over a page are handled; raised for heavy pages.
    int iPageMouseMoveIntervalMs = 50;

    // --- Window-wide navigation state.
    int iPageCount = 0; // pages browsed since the start
    QString sRedirectedNavURL;
    QString sLinkUnderMouse; // the link last taken from under the mouse
    QString sHRefUnderMouse;
    QString sLastRawStatusText;
    QString sLastStatusText;
    bool bTrustLevelPreset = false; // one blank navigation keeps the tab's trust level
    void KeepTrustLevelForNextBlankNavigation() override { bTrustLevelPreset = true; }
    bool bNewWindowByContextMenu = false;
    bool bCtxMenuLinkPending = false;
    bool bNewWindowUserRequested = false;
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
    void ForgetContextMenuNewWindow() override;
    // The next click into the address box selects its text.
    void SelectAllOnNextAddressClick() override;
    // The next navigation does not come from a visited-pages list.
    void ForgetVisitedListNavigation() override;
    // A Back or Forward step of `slot` begins: the slot's icon and refresh marks start again and
    // its navigation counts as a history step; the same-address completion count starts again.
    void StartHistoryNavigation(int slot) override;
    // The slot's next title no longer waits for its site icon.
    void StopTakingNextTitle(int slot) override;
    // The slot's tab closed: its last address and title are forgotten.
    void ForgetSlotPage(int slot) override;
    // A closing browser at `address`: a redirect to that address is forgotten.
    void ForgetRedirectTo(const QString &address) override;
    // The add-tab action runs at most once at a time: TRUE when it was idle and now runs,
    // FALSE when one is already under way; EndBlankTab ends it.
    bool BeginBlankTab() override;
    void EndBlankTab() override;
    // A tab switch: the link under the mouse is forgotten.
    void ForgetHRefUnderMouse() override;
    // The interval at which page mouse moves are handled on the page at `url` (by its host;
    // 50 ms by default).
    void CheckAndSetPiggyPageMouseMoveInterval(const QString &url) override;

    // The Veda Vuzo button's hint and menu caption follow the alert setting ([prf] AlrWhFlgWFd).
    void UpdateVedaVuzoButtonHintAndMenuCaption();
    // Loads "flagwords.dat" of the user's data folder into slistFlagWords and the three memos
    // of the Veda Vuzo preference page and sets bFlagWordsLoaded; a missing or unreadable file
    // switches Veda Vuzo off.
    void LoadVedaVuzoFlagWordsFile();
    bool bFlagWordsLoaded = false;

    // --- The navigation entry.
    // Asks a slot browser to load an address (see navdecisions.h PlanGo for the headers);
    // FALSE when the window is going away or the browser refused.
    bool Go(TEmbeddedWB *browser, const QString &URL, const QString &Flags = QString(),
            const QString &TargetFrameName = QString(), const QString &PostData = QString(),
            const QString &Headers = QString()) override;
    // Forgets a form post handed to the download manager.
    void ResetBeforeNavPOSTFlags() override;
    // The form post (its flag, headers and slot are the port's): its data and the address it
    // posted to.
    QString sBeforeNavPostData;
    QString sBeforeNavPostURL;
    void RememberBeforeNavPOST(int slot, const QString &url, const QString &headers, const QString &data) override;
    bool BeforeNavPOSTBelongsTo(int slot, const QString &url) const override;
    // A link clicked in slot `n` moved into a tab of its own: the slot's browser is stopped again
    // at the next navigation event of any slot, and its site-icon state is not reset.
    void KeepSourceOfMovedLink(int n) override;
    // TRUE when the browser shows a PDF document (or its address cannot be read).
    bool PageExtensionIsAnOleAutomationForbiddenType(TEmbeddedWB *browser) const;

    // --- Opening tabs.
    // A blank tab (bBlank) or a tab for sLinkUnderMouse beside the active tab.
    void UserWantsNewTabNEW(bool bBlank, bool bNoScriptReplay) override;
    void UserWantsNewTabJungleNEW();
    void UserWantsNewTabJungleGoNEW();
    void UserWantsNewTabGoNEW();
    // Opens an address in the next free tab (TRUE) or the active tab.
    void NavToURLInCurrentORNextAvailTabifTRUE(bool bNextAvailTab, const QString &sURL, int iTrustLevel, bool bRediZevu,
                                               const QString &sHeaders, bool bCacheSiteIcon) override;
    bool NavForcedToNewTabAvailabilityAlreadyChecked(const QString &sURL, int iTrustLevel, const QString &sHeaders);
    // Replays the user's left click at the link point (a script link meant for a new tab); the
    // replay counts as a user click.
    void PhantomClickTheLinkPoint();
    QPoint ptLinkPoint; // the link's point in the active browser, as the context menu found it
    bool bPhantomClickDone = false; // a replayed click is under way (about 250 ms)
    // The add-tab action: the add-tab panel's parts, or any caller with no sender and the left
    // button. A right press offers the new-tab modes.
    void btnBlankTabMouseDown(QObject *Sender, Qt::MouseButton Button) override;
    bool bBlankTabInProgress = false;
    // Lets presses on the add-tab panel's parts run the add-tab action.
    void BindAddTabPanel();

    // --- Handlers of the slot browsers' events.
    void anyWBBeforeNavigate2(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL, const QVariant &Flags,
                              const QString &TargetFrameName, const QByteArray &PostData, const QString &Headers,
                              bool &Cancel) override;
    void anyWBNavigateComplete2(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL) override;
    void anyWBDocumentComplete(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL) override;
    void anyWBTitleChange(TEmbeddedWB *Sender, const QString &Text) override;
    void anyWBStatusTextChange(TEmbeddedWB *Sender, const QString &Text) override;
    void anyWBCommandStateChange(TEmbeddedWB *Sender, int Command, bool Enable) override;
    void anyWBProgressChange(TEmbeddedWB *Sender, int Progress, int ProgressMax) override;
    void anyWBSetSecureLockIcon(TEmbeddedWB *Sender, int SecureLockIcon) override;
    void anyWBWindowClosing(TEmbeddedWB *Sender, bool IsChildWindow, bool &Cancel) override;
    HRESULT anyWBEnableModeless(TEmbeddedWB *Sender, bool fEnable) override;
    void AnyWBRefresh(TEmbeddedWB *Sender, int CmdID, bool &Cancel) override;
    HRESULT anyWBShowMessage(TEmbeddedWB *Sender, const QString &lpstrText, const QString &lpstrCaption, quint32 dwType,
                             const QString &lpstrHelpFile, quint32 dwHelpContext, int &plResult) override;
    void anyWBScriptError(TEmbeddedWB *Sender, const QString &ErrorLine, const QString &ErrorCharacter,
                          const QString &ErrorCode, const QString &ErrorMessage, const QString &ErrorUrl,
                          bool &ContinueScript, bool &ShowDialog) override;
    // The page's context menu (kind dwID at the screen point ppt): Ok when the program showed its
    // own menu, False to let the engine show its menu.
    HRESULT anyWBShowContextMenu(TEmbeddedWB *Sender, quint32 dwID, const QPoint &ppt,
                                 const TContextMenuInfo &Info) override;
    // The properties of a link (its target and text), or with an empty link those of the page the
    // menu was raised on (of the frame it was raised over): title, type, address, size, dates.
    void ShowDocumentPropertiesOfLink(const QString &link) override;
    // The properties dialog, modal.
    void ShowDocumentProperties(const TDocPropertiesFacts &facts);
    // What the last right click found, for the menu's commands (navcontextmenu.cpp).
    struct TCtxMenuState
    {
        QPointer<TEmbeddedWB> browser; // the browser that raised the menu
        quint32 kind = 0;
        TContextMenuInfo info; // the engine's request
        TPointerInfo element; // the element under the pointer
        QString sImgSrcUnderMouse;
        bool bContextMenuOnLink = false;
        bool bCtxLinkElementFound = false;
        bool bOverFrame = false;
        QString sCtxFrameURL;
        QString sCtxFrameName;
        QString sCtxLinkExt;
        int iCopyTag = 1; // 2: " Copy" copies the picture
        bool bCommandChosen = false; // an item of the menu was clicked
        // A window of its own (a mini browser window) that raised the menu for its page: what
        // its page can do, and the items it runs itself (`command`, given the item and the link
        // under the menu, answers TRUE for those).
        struct TOwner
        {
            bool canGoBack = false;
            bool canGoForward = false;
            bool secure = false;
            bool adsBlocked = false; // the menu offers the page's ads once
            std::function<bool(const QString &item, const QString &link)> command;
        };
        std::optional<TOwner> owner;
    };
    TCtxMenuState Ctx;
    // The browser the page menu was raised on while that menu is up or one of its commands runs;
    // null otherwise: once the menu has gone, the page of its right click is no longer the page a
    // command is for.
    TEmbeddedWB *CtxMenuBrowserWhileServed() const;
    // A command of the menu runs (the window's menu handler holds one while it works); when the
    // last one ends, the mark of a mini browser window's menu is used up with it.
    class TCtxMenuCommandRun
    {
    public:
        explicit TCtxMenuCommandRun(TNavigationModule &nav);
        ~TCtxMenuCommandRun();
        TCtxMenuCommandRun(const TCtxMenuCommandRun &) = delete;
        TCtxMenuCommandRun &operator=(const TCtxMenuCommandRun &) = delete;

    private:
        TNavigationModule &m_nav;
    };
    // Connects the window's menu once it is made (Controls.popCtx).
    void BindPageContextMenu();
    // The menu closed: the modal marks end, and without a command the context-menu marks of the
    // next new window and navigation are dropped, so no later script window counts as the user's.
    void PageContextMenuClosed();
    // Shows the menu for the element the page reported under the pointer (at screen point ppt).
    void ShowPageContextMenu(const TPointerInfo &element, const QPoint &ppt);
    // The page menu raised by a window of its own for its page: the tabs' items are left out and
    // the items `owner` runs itself go to it.
    HRESULT ShowPageContextMenuForWindow(TEmbeddedWB *Sender, quint32 dwID, const QPoint &ppt,
                                         const TContextMenuInfo &Info, const TCtxMenuState::TOwner &owner);

    // --- New-window requests of the slot browsers (navnewwindow.cpp).
    QString sNewWindowURL; // the requested window's address
    QString sNewWindowOpenerURL; // the requesting page's address ("error" when unreadable)
    bool bNewWindowUserInited = false; // the request's flags show a user action
    bool bNewWindowFirstUserInited = false;
    bool bNewWindowOverrideKey = false; // the new-tab key or the middle button opened it
    bool bNavigateByContextMenu = false;
    bool bCatchNextNewWindow = false; // a replayed script link: its window opens in a tab
    void anyWBNewWindow3(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel, quint32 dwFlags,
                         const QString &bstrUrlContext, const QString &bstrUrl) override;
    void anyWBNewWindow2(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel) override;
    void anyWBScriptWindowRefused(TEmbeddedWB *Sender) override;
    // Whether the scripts of slot browser `wb` may open windows without the user's action, by
    // the popup blocker's level, "allow 1 set" and lists for the page `url` (secure or not):
    // where they may not, the engine refuses such windows at once, so the page's window.open
    // gets null. Set for a page as its navigation starts, and again for every tab whenever the
    // blocker's settings change (a short poll: the settings change in many places).
    void ApplyWindowsWithoutClickRule(TEmbeddedWB *wb, const QString &url, bool secure);
    void ApplyWindowsWithoutClickRuleToTabs();
    QTimer *m_windowsRulePoll = nullptr;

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
    void ChangePageZoomIfNeeded(TEmbeddedWB *browser, int zoomPct, bool force) override;
    void ResetControlsTo100OnBadOrOtherZoomReset(bool repaint);

    // --- Find text and find-and-highlight of the search box (navfind.cpp; the decisions in
    // pagefind.h). The box's mode (iUSearchMode, bFindTextMode), its normal colour
    // (iSearchBoxColor) and its colour countdown (iSearchColorTicksLeft) are the master timer's.
    // Senders: pShortcutSender a keyboard shortcut, pInternalSender the web-search shortcut
    // (Ctrl+E, also passed with Ctrl+H), pWebSearchModeSender web search without the focus.
    void btnFindAndHighlightTextClick(QObject *Sender);
    void btnFindTextClick(QObject *Sender) override;
    // The right button opens the engine's own find.
    void btnFindTextMouseUp(QObject *Sender, Qt::MouseButton Button);
    void FindNext1Click(QObject *Sender); // F3
    void FindText1Click(QObject *Sender) override; // Ctrl+F
    void FindNextHighlighted1Click(QObject *Sender); // F4
    // The user changed the box's text: a page mode searches while typing.
    void comboUSearchChange();
    // The find itself (Sender null for F3).
    void FindSearchBoxTextInActivePage(QObject *Sender);
    // F4: the next occurrence of the highlighted term whose summary link was followed.
    void FindNextOccurrenceOfHighlightedTextTagClicked();
    // Gives the box the focus without a selection; the find state stays.
    void FocusUSearchWithoutSelection();
    // Shows the box in the mode the sender stands for, focused; TRUE when it took the page's
    // selected text (2 to 100 characters) as its text. The page's selection is read from the
    // engine, never through the clipboard.
    bool SetUSearchModeAndFocusForSender(QObject *Sender);
    // Puts `text` into the search box in a page mode: find-and-highlight for the shortcut sender,
    // find text for any other (the Veda Vuzo list keeps the box's colour and notice).
    void PutTextIntoUSearchInFindMode(QObject *Sender, const QString &text);
    // Forgets a recurring find or highlight of the page text (a tab switch, a history step or a
    // refresh ends it).
    void ResetRecurringPageTextFindAndOrHighlightStuff() override;
    // The box was entered by the user: the find state is forgotten, unless the find itself gave it
    // the focus.
    void comboUSearchEnter() override;
    // A navigation of `address` in the active tab follows a summary link: F4 then walks that
    // term's occurrences. `linkText` is the text of the link the user followed.
    void RecordFollowedHighlightLink(const QString &address, const QString &linkText);
    void ForgetFindNextByShortcut() override { bFindNextByShortcut = false; }

    bool bFindNextByShortcut = false; // the current find came from a keyboard shortcut
    bool bTagLinkClicked = false; // a summary link was just followed (F4 takes three passes)
    QString sLastFindPageKey; // page key of the last find (F3 and F4)
    qint64 dtLastFindMs = 0; // monotonic time of the last find, 0: none
    QString sHighlightTermClicked; // the term of the followed summary link
    // The document of the last match (the probe's key) and its address.
    QString sLastFoundDocKey;
    QString sLastFoundDocURL;
    // Find-and-highlight.
    QString sLastHighlightPageURL;
    QString sLastHighlightSearchText;
    int iHighlightTermSerial = 0;
    int iHighlightTotalCount = 0;
    qint64 iLastHighlightStampMs = 0; // the time of the last anchor: anchors never share a stamp
    bool bHighlightRunning = false; // a run is under way (its steps answer asynchronously)
    bool bFindRunning = false;
    bool bFindPending = false; // a find was asked for while one ran
    QPointer<QObject> pFindPendingSender;
    // Steps of the above.
    bool bUSearchEnterDetached = false; // the find focuses the box: its enter handler waits
    QString sUSearchChangedText; // the box's text when its change was last handled
    void setSearchBoxColor(int rgb, int ticks);
    void searchNotice(const QString &text, int ticks);
    void forgetFindMatch();
    // Remembers the page and time of this find: TRUE when it continues the last one (the same
    // page within `minutes` whole minutes).
    bool rememberFindPage(const QString &address, int minutes);
    void findPasses(QPointer<TEmbeddedWB> wb, const QString &text, bool cont, int passesLeft, bool anyFound,
                    std::function<void(bool)> done);
    void highlightTerm(QPointer<TEmbeddedWB> wb, const QString &address, QStringList terms, QString summary,
                       QString exclusion, bool topDocument, QString target, bool firstFrame, bool rowsStarStar);
    void finishHighlight();

    // --- Veda Vuzo, the word flagger (navflagger.cpp; the word lists' rules in flagwords.h).
    // Scans the tab's page and frames for the flag words, fills the tab's hit lists and the
    // panel's list, and shows the panel (always for the shortcut sender, else when something was
    // found). `force` scans also while Veda Vuzo is switched off. The page answers later: the
    // answer is used only while the tab still shows the same address and is not closing, and
    // only the latest scan's answer fills the panel.
    void RunWordFlaggerOnTabAndFillFlaggedList(QObject *Sender, TTabPanel *tab, TEmbeddedWB *browser, bool force);
    // The controls of Veda Vuzo: the panel's, the preference page's memos and the button's menu.
    // The module makes them on the window's panel, page and button (BuildVedaVuzoControls).
    TFlaggerControls Flagger;
    void BuildVedaVuzoControls(const TFlaggerPlaces &places);
    // The switch ([prf] AlrWhFlgWFd, the preference page's box): the flagger runs after page
    // parses only while it is on.
    bool bAlertWhenFlaggedWordsFound() const;
    // Switches Veda Vuzo off (a load or save error) until the box is ticked again or the next
    // start, without writing the setting.
    void SwitchVedaVuzoOffAfterError();
    // Session-only words were applied with the panel's Apply button.
    bool bSessionWordsApplied = false;
    // Saves the three memos to "flagwords.dat" and applies them with the session-only words
    // (Sender: the preference page's or the panel's Apply button).
    void btnApplyFlagListsClick(QObject *Sender);
    // A memo of the preference page changed: its Apply button is enabled.
    void memoRedChange();
    // The tools menu's " Veda Vuzo": scans the active tab and shows the panel.
    void ShowFlaggedWordspanel1Click();
    // The panel: show and hide, the close picture, the list and its buttons, the session memo.
    void btnWordFlaggerClick(QObject *Sender);
    void btnWordFlaggerMouseDown(Qt::MouseButton Button);
    void miTurnWordFlaggerOnOffClick();
    void imageCloseFlagPanelMouseDown();
    void imageCloseFlagPanelMouseUp(const QPoint &at);
    // The Veda Vuzo panel's own controls, made the first time the panel has something to show.
    void BuildFlaggerPanel();
    void listviewFlaggedSelectItem();
    void listviewFlaggedMouseDown(Qt::MouseButton Button);
    void listviewFlaggedDblClick();
    void listviewFlaggedKeyPress(int key);
    void btnHighlightFlaggedClick();
    void btnFindFlaggedClick();
    void btnFlagRedClick(QObject *Sender);
    void memoSessionOnlyChange();
    // The panel at its place beside the page's right edge until the user moves it.
    void PlaceFlaggerPanel();
    bool bFlaggerPanelMoved = false;
    int iFlagScanGeneration = 0; // the latest scan; older answers are dropped

    // --- The document-parse timer (500 ms, made on demand), refresh and stop.
    QTimer *timerDocParseTimer = nullptr;
    bool ParseTimerRunning() const override;
    void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() override;
    void GoFreeTheParseTimer();
    void timerDocParse();
    // The final parse of the active tab's page.
    void DoFinalOnDemandDocParsing(TTabPanel *tab, TEmbeddedWB *browser);
    // Reloads a slot's page, waiting up to 2 s for the reload to begin.
    void RefreshDocumentforWB(TEmbeddedWB *browser);
    // Clears the slot's refresh and travel marks after a completion, refresh or stop.
    void CompletionCleanupAndResetFlags(int slot, int activeSlotNum);
    void btnRefreshClick() override;
    void btnStopClick();

    // --- Handlers of the main window's controls for work not built yet: each announces itself
    // as a stand-in (foundation/standin.h) and does nothing more.
    void btnFindStuffClick(QObject *Sender); // the find menu
    void btnSaveFileClick(QObject *Sender); // save the page
    void btnZoomInClick(QObject *Sender); // zoom the page in
    void btnZoomOutClick(QObject *Sender); // zoom the page out
    // --- Open, save, print and folder commands of the active tab (navfilecommands.cpp): the
    // page menu's and the print menu's items, their buttons and keys.
    void btnPrintClick(QObject *Sender); // the print button and " Print Menu": shows popupPrint
    void Opendocumentincurrenttab1Click(QObject *Sender); // a local file or typed address, in a new tab
    void Savecurrenttabsdocument1Click(QObject *Sender); // the active page, through the save dialog
    void Browsealocalfolder1Click(QObject *Sender); // a chosen folder's listing in the active tab
    // Quick Print asks first only when `Sender` is the keyboard-shortcut sender.
    void Quickprintofcurrentpage1Click(QObject *Sender);
    void Print1Click(QObject *Sender); // the print dialog
    void PreviewPrint1Click(QObject *Sender);
    void PageSetup1Click(QObject *Sender);
    // --- The double-click menus over a page that the master timer's tick pops up
    // (navdblclickmenus.cpp): the picture menu popupImageDblClickMenu, the word menu
    // popupDictionaryThesaurus and its spelling item Spellling1.
    void PopupImageDblClickMenu(const QPoint &at);
    void PopupDictionaryThesaurus(const QPoint &at);
    void SetSpellingItemVisible(bool visible);

    // --- The document parse's feeds, page zoom and the page commands (navigationparse.cpp,
    // navpagecommands.cpp; their choices in pageparse.h).
    // The zoom kept for the browsing session (1.0 = 100 %): new tabs and re-applied pages take it
    // while bKeepSessionZoom is set.
    bool bKeepSessionZoom = false;
    double fSessionZoom = 1.0;
    int NewTabZoomPct() const override;
    // The page text size 0..4 of every tab ([prf] "txzmlvl").
    int iTextSizeLevel = 2;
    // The zoom commands of the active tab: the two buttons along their scale, the 10-point
    // commands of the zoom label's menu, the keys and the wheel.
    void btnSpinZoomInClick(QObject *Sender);
    void btnSpinZoomOutClick(QObject *Sender);
    // The zoom label's menu: keep the shown zoom for the session, or return to 100 %.
    void Maintaincurrentpercentzoomthissession1Click(QObject *Sender);
    void Returnto100default1Click(QObject *Sender);
    // The page menu: text sizes, the clipboard commands and the page's source.
    void Medium1Click(QObject *Sender);
    void TextSize1Click();
    void ChangeTextZoomOnActiveTabDoc(bool increase);
    void Cut1Click(QObject *Sender);
    void ViewSource1Click();
    // Scrolls a page and all its frames by (dx, dy) pixels.
    void WorkThruOleFrames4ScrollingWindowBy(TEmbeddedWB *browser, int dx, int dy);

private:
    // The parse's steps once the page's text has been read.
    void finishDocParsing(TTabPanel *tab, TEmbeddedWB *browser, const QString &pageURL, const QString &source);
    void showFeedButton(bool shown);
    void offerFeedSubscription(TTabPanel *tab, const QString &pageURL, const QString &rssTitle, bool isRSS);
    void runParseAdPasses(TTabPanel *tab, TEmbeddedWB *browser);
    // The zoom label and buttons show `pct`.
    void showZoomPercent(int pct);
    // Changes the active tab's zoom to `pct`; `toLeftEdge` scrolls the page to its left edge.
    void zoomActiveTabTo(int pct, bool toLeftEdge);

    // Lives as long as the module: late engine answers test it before they touch the module.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    quint64 m_ctxRequest = 0; // counts the page menu's right clicks
    int m_ctxCommandsRunning = 0; // commands of the page menu under way (TCtxMenuCommandRun)
    // The page menu's commands are over: a mini browser window's menu mark goes with them.
    void EndOfPageMenuService();
    int slotOf(TEmbeddedWB *browser) const;
    TEmbeddedWB *browserOf(int slot) const;
    int activeSlot() const;
    bool windowGoingAway() const;
    // The picture page captures clicked pictures and a capture click of slot n is under way:
    // its link is not followed and its new window does not open.
    bool PictureCaptureClickUnderWay(int n) const;
    void cancelWithBusyReset(bool &Cancel, int slot, int ticks = 175);
    void setAddressBox(const QString &text);
    // A local file or folder path in a tab: caption, hints, address and (active tab) title bar.
    void showLocalPathInTab(TTabPanel *tp, const QString &path, bool isActive);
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
