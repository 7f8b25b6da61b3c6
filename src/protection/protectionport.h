#pragma once

#include <QString>
#include <QStringList>

#include "platform/websecurity.h"

class QObject;
class QUuid;
class TEmbeddedWB;

// What the other modules call of the popup, ad and security protection
// (protection/protectionmodule.h, which implements it): they hold a peer of this interface and
// need no more of the module.
class TProtectionPort
{
public:
    // The Pop Catcher is on: a page's new window is caught into a mini browser window.
    virtual bool PopCatcherOn() const = 0;
    // The level chosen for the next tab or window a link opens; 9: none chosen.
    virtual int NewTabTrustLevel() const = 0;
    // The permanent popup lists hold entries (PrmPpUrl.dt, PrmPpDom.dt).
    virtual bool PermPopupURLsInUse() const = 0;
    virtual bool PermPopupDomainsInUse() const = 0;
    // The internal popup level: 1 allow all, 2 block unless clicked, 3 block all.
    virtual int IntPopZapLevel() const = 0;
    // Every new window a page opens goes to a mini browser window ([prf] AlNwWn2MiniPps).
    virtual bool AllNewWindowsToMiniPops() const = 0;
    // TRUE when an address is almost certainly a script link ("javascript:" and the like); with a
    // current page address, a bare "#" link counts only when it leads to that same page
    // (AdHeuristics::AlmostCertainlyScriptLink).
    static bool URLIsAlmostCertainlyAJavascriptLinkFunc(const QString &url, const QString &currentUrl,
                                                        bool checkExtension);
    // TRUE when an address might run a script instead of loading a page.
    static bool URLMightBeAJavascriptLinkFunc(const QString &url);
    // TRUE when a text looks like an advertisement or a tracker; flag1 also tries the separated
    // ad tokens, flag2 is the strict look at a picture of the page's own site
    // (AdHeuristics::LooksLikeAdOrTracker).
    static bool ExamineStringHeuristicsForAdVerbiage(const QString &text, bool flag1, bool flag2);
    // The host names of the http and https addresses in a text, in the order found, without a
    // leading "www.", percent-escapes decoded first; at most `maxCount` (0: 1,000); with
    // `baseDomainsOnly` the registrable domain of each ("bbc.co.uk", "example.org").
    static QStringList ExtractAndReturnNDomainsFromString(const QString &text, int maxCount, bool baseDomainsOnly);
    // The name of a trust level in messages, hints and menus: 5 "Trusted-site", 3 "Cautious",
    // any other value "Jungle-safe".
    static QString ReturnSecurityLevelStringFromInteger(int level);

    virtual void AdjustScriptsJavaActiveXonWBforTrustLevel(TEmbeddedWB *wb, int trustLevel) = 0;
    // The level of the next tab or window a link opens (a one-shot request; the opener clears it
    // when done).
    virtual void ChooseNewTabTrustLevel(int level) = 0;
    virtual void ClearNewTabTrustLevel() = 0;
    // After a tab's page has loaded (the document-complete handler): below Cautious by both
    // levels, the page window's unload handlers go as well.
    virtual void DeNatureWorstParentWindowOnHandlersIfNotTrusted(TEmbeddedWB *WB) = 0;
    // The browser control's script, Java and ActiveX switches for a trust level (3 and 5 allow
    // them, any other level forbids them), and switching them all off. Until these are built the
    // slots' security managers apply the tab's level when a page loads.
    virtual void DisableScriptsJavaActiveXThisWB(TEmbeddedWB *wb) = 0;
    // What slot `slot`'s browser is handed when it asks for a service: its security manager
    // (none for a webmail page), or the download manager; nothing while the window closes.
    virtual HRESULT EWBQueryService(int slot, const QUuid &rsid, const QUuid &iid, TServiceObject &obj) = 0;
    // The ad-blocker button shows whether the browser's page is on the ad-block whitelist.
    virtual void GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(TEmbeddedWB *wb) = 0;
    // Counts one blocked popup and shows it (kind 3: from a popup window, 4: from a background
    // tab, others the default text).
    virtual void IncrementAndShowPopupNotification(int iKind) = 0;
    // Gives slot `slot`'s browser the ad blocker's request gate: while the blocker works on its
    // page, scripts, pictures, frames and objects of other sites that look like ads or come from
    // harmful domains are refused before they load, and counted on the tab.
    virtual void InstallAdRequestBlocker(TEmbeddedWB *wb, int slot) = 0;
    // TRUE when a domain is on the harmful-domain list, the installation's kvdat/thedoe.dat (any
    // letter case; re-read when the file changed).
    virtual bool IsDomainInTheDatabaseOfEvil(const QString &domain) = 0;
    // TRUE when the address or its domain is on the ad-block whitelist.
    virtual bool IsDomainOrURLOnAdblockWhitelistFunc(const QString &url) = 0;
    // The document special service: runs one ad or Flash pass (`mode`) over the browser's
    // document and its frames for slot `slot`'s page at `address`.
    virtual void LoopThruThisDocsFramesForSpecialAdAndOrFlashService(TEmbeddedWB *wb, bool forced, bool flashOnly,
                                                                     bool pumpMessages, int mode, int slot,
                                                                     const QString &address) = 0;
    // Before WB leaves or drops its page. A tab's browser passes FALSE, FALSE, 0 (or TRUE, FALSE,
    // 0 when its slot closes: the tab becomes Jungle-safe first); a browser of no tab passes
    // bNotATab TRUE and its own level.
    virtual void NeutralizeSelectedWindowAndDocumentEventHandlers(TEmbeddedWB *WB, bool bForceJungleSafe, bool bNotATab,
                                                                  int iTrustLevel) = 0;
    // Reads a list file again when another process of the user rewrote it since it was read
    // (after the first load at start-up); the look-ups and the new-window decision call it first.
    virtual void RefreshPermanentPopupListsIfChanged() = 0;
    // After a refresh of slot `slot`'s page at `address`: the whitelist test, the ad button's
    // picture and the document special service's passes, at once or armed for later.
    virtual void RunAdPassesAfterRefresh(TEmbeddedWB *wb, int slot, const QString &address) = 0;
    // The URL-action handler of slot `slot`'s security manager (its three events share it):
    // ProcessUrlActionPolicyForTab for the slot's tab.
    virtual HRESULT SecurityManagerProcessUrlAction(int slot, const QString &url, quint32 action, quint8 *pPolicy,
                                                    quint32 cbPolicy, quint32 *pdwOutFlags) = 0;
    // The Trusted-site warning with its don't-warn box (warn-once code 590); TRUE when the user
    // agreed or had opted out. `phrase` ends the question ("in the new browser window").
    virtual bool ShowTrustedLevelWONCEWarningIfNotOptedOut(const QString &phrase) = 0;
    // The trust level of the address's security zone (5 trusted, 1 restricted, 3 otherwise);
    // with `showIcon` the zone icon of the main window shows the zone, with a hint naming it
    // and the active tab's SSL status.
    virtual int ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(bool showIcon, const QString &url) = 0;
    // The wording test of a page's message box ("caption - text"): when the wording looks like a
    // fake security product the user is asked whether the box may show. TRUE: do not show it
    // (the user answered "No"); FALSE: show it as asked.
    virtual bool TestForMalWareDialogVerbg(const QString &text) = 0;
    // TRUE when the element of the user's last click or key press in WB's page (or in its frames,
    // as the page last reported them) does not look like something clicked to open a window
    // (PopupRules::FocusedElementIsBannedForPopups). The focus is not asked: a script moves it.
    virtual bool TheActiveElementIsABannedTagForPopups(TEmbeddedWB *WB) const = 0;
    // The permanent lists' rule for a page: 1 allow, 2 block, 3 no rule.
    virtual int WeShouldAllowPopupsThisURLorDomainFunc(TEmbeddedWB *Sender, const QString &url) = 0;
    // TRUE blocks a page's new window (PopupRules::ShouldZapPop at the internal level).
    virtual bool ShouldZapPop_PassTRUEifaClick(bool bIsAClick, bool bAllowAnyway) const = 0;

protected:
    TProtectionPort() = default;
    ~TProtectionPort() = default;
};
