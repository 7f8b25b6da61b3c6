#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include "platform/websecurity.h"

#include <array>
#include <memory>

class QTimer;
class QWidget;
class TEmbeddedWB;
class TTabPanel;
class TfrmBrowser;
struct TWebDispatch;

// Navigation, page events and page commands: the navigation entry, the browser controls' event
// handlers, the document parse, find and highlight, the word flagger and the page commands.
//
// The handlers below have the signatures of the web-browser control's events
// (platform/webbrowser.h); the slot code binds each slot browser's events to them. Their choices
// are made by the functions of navdecisions.h.
class TNavigationModule
{
public:
    static constexpr int kSlotCount = 32;

    explicit TNavigationModule(TfrmBrowser &browser);
    TfrmBrowser &Browser;

    // The command group of the document's own commands.
    QUuid CGID_MSHTML;
    // Address and title of the document last completed in each slot (index 0 unused).
    std::array<QString, kSlotCount + 1> sTabURL;
    std::array<QString, kSlotCount + 1> sTabTitle;
    // Marks of the new-window decision: one set by the command-state handler, two by the
    // before-navigation handler (cleared by navigation complete).
    std::array<bool, kSlotCount + 1> bCommandStateMark {};
    std::array<bool, kSlotCount + 1> bBeforeNavMark {};
    std::array<bool, kSlotCount + 1> bBeforeNavUserMark {};
    // The word flagger's words and the find-and-highlight terms.
    QStringList slistFlagWords;
    QStringList slistHighlightTerms;
    // How often mouse moves over a page are handled; raised for heavy pages.
    int iPageMouseMoveIntervalMs = 50;
    // The search box's own colour, remembered for its highlighting.
    int iUSearchNormalColor = 0xFFFFFF;

    // --- Per-slot navigation flags (index = slot 1..32): one navigation from start to end.
    std::array<bool, kSlotCount + 1> bNavIconReset {};
    std::array<bool, kSlotCount + 1> bIconRequested {};
    std::array<bool, kSlotCount + 1> bBackFwdNav {};
    std::array<bool, kSlotCount + 1> bRefreshNav {};
    std::array<bool, kSlotCount + 1> bRefreshingDoc {};
    std::array<bool, kSlotCount + 1> bThumbCandidate {};
    std::array<bool, kSlotCount + 1> bTakeNextTitle {};
    std::array<bool, kSlotCount + 1> bSlotNavResetDone {};
    std::array<bool, kSlotCount + 1> bIconFetchStarted {};
    std::array<bool, kSlotCount + 1> bFirstTitleCaptured {};
    std::array<bool, kSlotCount + 1> bStopPendingNav {};
    // Upper-cased domain of each slot's top-level navigation (read by the security managers).
    std::array<QString, kSlotCount + 1> sTabDomain;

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
    bool bNewWindowByContextMenu = false;
    bool bCtxMenuLinkPending = false;
    bool bNewWindowUserRequested = false;
    bool bUserClickMark = false;
    bool bNavFromVisitedList = false;
    bool bMalwareDialogSeen = false;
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

    // The Veda Vuzo button's hint and menu caption follow the alert setting ([prf] AlrWhFlgWFd).
    void UpdateVedaVuzoButtonHintAndMenuCaption();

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
    void ResetSlotIconStateOnce(int n);

    // --- Completed pages: thumbnails, site icons, ads, zoom and text size.
    // A completed page whose slot is a thumbnail candidate (bThumbCandidate, set by navigation
    // complete) gets its thumbnail saved when iThumbDueTicks (100 ms steps) has run out and the
    // tab still shows the same address.
    std::array<bool, kSlotCount + 1> bThumbDue {};
    std::array<int, kSlotCount + 1> iThumbDueTicks = [] {
        std::array<int, kSlotCount + 1> a {};
        a.fill(-9);
        return a;
    }();
    // The address whose locked pictures were last put into each slot's page.
    std::array<QString, kSlotCount + 1> sLockedPicsURL;
    // The host each slot's site icon is fetched from.
    std::array<QString, kSlotCount + 1> sIconHost;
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
};
