#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>

#include "platform/websecurity.h"

#include <array>

class QObject;
class TEmbeddedWB;
struct TContextMenuInfo;
struct TWebDispatch;

// What the other modules call of the navigation module (navigation/navigationmodule.h, which
// implements it): they hold a peer of this interface and need no more of the module.
class TNavigationPort
{
public:
    static constexpr int kSlotCount = 32;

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
    QString sLastCompleteURL;
    int iSameURLCompleteCount = 0;
    bool bUserClickMark = false;
    bool bNavFromVisitedList = false;
    // The next click into the address box selects its text.
    bool bSelectAllOnAddressClick = false;

    virtual void AnyWBRefresh(TEmbeddedWB *Sender, int CmdID, bool &Cancel) = 0;
    // The add-tab action runs at most once at a time: TRUE when it was idle and now runs,
    // FALSE when one is already under way; EndBlankTab ends it.
    virtual bool BeginBlankTab() = 0;
    // Page zoom: the tab's zoom on its browser, and the zoom controls back at 100 %.
    virtual void ChangePageZoomIfNeeded(TEmbeddedWB *browser, int zoomPct, bool force) = 0;
    // The zoom a new tab starts with: the session's kept zoom, else 100.
    virtual int NewTabZoomPct() const = 0;
    // The interval at which page mouse moves are handled on the page at `url` (by its host;
    // 50 ms by default).
    virtual void CheckAndSetPiggyPageMouseMoveInterval(const QString &url) = 0;
    virtual void EndBlankTab() = 0;
    // fields themselves).
    // A switch or close of tabs ends the new window the page's context menu asked for.
    virtual void ForgetContextMenuNewWindow() = 0;
    // A tab switch: the link under the mouse is forgotten.
    virtual void ForgetHRefUnderMouse() = 0;
    // A closing browser at `address`: a redirect to that address is forgotten.
    virtual void ForgetRedirectTo(const QString &address) = 0;
    // The slot's tab closed: its last address and title are forgotten.
    virtual void ForgetSlotPage(int slot) = 0;
    // The next navigation does not come from a visited-pages list.
    virtual void ForgetVisitedListNavigation() = 0;
    // Asks a slot browser to load an address (see navdecisions.h PlanGo for the headers);
    // FALSE when the window is going away or the browser refused.
    virtual bool Go(TEmbeddedWB *browser, const QString &URL, const QString &Flags = QString(),
                    const QString &TargetFrameName = QString(), const QString &PostData = QString(),
                    const QString &Headers = QString()) = 0;
    virtual void GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() = 0;
    virtual void KeepTrustLevelForNextBlankNavigation() = 0;
    // Opens an address in the next free tab (TRUE) or the active tab.
    virtual void NavToURLInCurrentORNextAvailTabifTRUE(bool bNextAvailTab, const QString &sURL, int iTrustLevel,
                                                       bool bRediZevu, const QString &sHeaders,
                                                       bool bCacheSiteIcon) = 0;
    virtual bool ParseTimerRunning() const = 0;
    // Forgets a recurring find or highlight of the page text (a tab switch, a history step or a
    // refresh ends it).
    virtual void ResetRecurringPageTextFindAndOrHighlightStuff() = 0;
    // The next click into the address box selects its text.
    virtual void SelectAllOnNextAddressClick() = 0;
    // A Back or Forward step of `slot` begins: the slot's icon and refresh marks start again and
    // its navigation counts as a history step; the same-address completion count starts again.
    virtual void StartHistoryNavigation(int slot) = 0;
    // The slot's next title no longer waits for its site icon.
    virtual void StopTakingNextTitle(int slot) = 0;
    // A blank tab (bBlank) or a tab for sLinkUnderMouse beside the active tab.
    virtual void UserWantsNewTabNEW(bool bBlank, bool bNoScriptReplay) = 0;
    virtual void anyWBBeforeNavigate2(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL,
                                      const QVariant &Flags, const QString &TargetFrameName, const QByteArray &PostData,
                                      const QString &Headers, bool &Cancel) = 0;
    virtual void anyWBCommandStateChange(TEmbeddedWB *Sender, int Command, bool Enable) = 0;
    virtual void anyWBDocumentComplete(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL) = 0;
    virtual HRESULT anyWBEnableModeless(TEmbeddedWB *Sender, bool fEnable) = 0;
    virtual void anyWBNavigateComplete2(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL) = 0;
    virtual void anyWBNewWindow2(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel) = 0;
    virtual void anyWBNewWindow3(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel, quint32 dwFlags,
                                 const QString &bstrUrlContext, const QString &bstrUrl) = 0;
    // A script's window the engine refused at once (TEmbeddedWB::OnScriptWindowRefused).
    virtual void anyWBScriptWindowRefused(TEmbeddedWB *Sender) = 0;
    virtual void anyWBProgressChange(TEmbeddedWB *Sender, int Progress, int ProgressMax) = 0;
    virtual void anyWBScriptError(TEmbeddedWB *Sender, const QString &ErrorLine, const QString &ErrorCharacter,
                                  const QString &ErrorCode, const QString &ErrorMessage, const QString &ErrorUrl,
                                  bool &ContinueScript, bool &ShowDialog) = 0;
    virtual void anyWBSetSecureLockIcon(TEmbeddedWB *Sender, int SecureLockIcon) = 0;
    // The page's context menu (kind dwID at the screen point ppt): Ok when the program showed its
    // own menu, False to let the engine show its menu.
    virtual HRESULT anyWBShowContextMenu(TEmbeddedWB *Sender, quint32 dwID, const QPoint &ppt,
                                         const TContextMenuInfo &Info) = 0;
    virtual HRESULT anyWBShowMessage(TEmbeddedWB *Sender, const QString &lpstrText, const QString &lpstrCaption,
                                     quint32 dwType, const QString &lpstrHelpFile, quint32 dwHelpContext,
                                     int &plResult) = 0;
    virtual void anyWBStatusTextChange(TEmbeddedWB *Sender, const QString &Text) = 0;
    virtual void anyWBTitleChange(TEmbeddedWB *Sender, const QString &Text) = 0;
    virtual void anyWBWindowClosing(TEmbeddedWB *Sender, bool IsChildWindow, bool &Cancel) = 0;
    // The add-tab action: the add-tab panel's parts, or any caller with no sender and the left
    // button. A right press offers the new-tab modes.
    virtual void btnBlankTabMouseDown(QObject *Sender, Qt::MouseButton Button) = 0;
    virtual void btnRefreshClick() = 0;
    // The properties of a link (its target and text), or with an empty link those of the page the
    // page menu was raised on (its title, type, address, size and dates).
    virtual void ShowDocumentPropertiesOfLink(const QString &link) = 0;
    // A link clicked in slot `n` moved into a tab of its own: the slot's browser is stopped again
    // at the next navigation event of any slot, and its site-icon state is not reset.
    virtual void KeepSourceOfMovedLink(int n) = 0;
    virtual void FindText1Click(QObject *Sender) = 0;
    // Finds the search box's text in the active page: the first match, or the next one while
    // the same page is searched (what Enter in the box does in its find modes).
    virtual void btnFindTextClick(QObject *Sender) = 0;
    // The user entered the search box: a recurring find starts again.
    virtual void comboUSearchEnter() = 0;
    // A tab switch: the find no longer counts as started by a shortcut.
    virtual void ForgetFindNextByShortcut() = 0;
    // Forgets a form post handed to the download manager.
    virtual void ResetBeforeNavPOSTFlags() = 0;

    // A form post handed to the download manager. It belongs to one navigation: the slot that
    // made it and the address it posted to. Only a download of that address by that slot is its
    // answer.
    bool bBeforeNavPOST = false;
    QString sBeforeNavPostHeaders;
    int iBeforeNavPostSlot = 0;

    virtual void RememberBeforeNavPOST(int slot, const QString &url, const QString &headers, const QString &data) = 0;
    virtual bool BeforeNavPOSTBelongsTo(int slot, const QString &url) const = 0;

protected:
    TNavigationPort() = default;
    ~TNavigationPort() = default;
};
