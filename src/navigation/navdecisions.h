#pragma once

#include <QString>
#include <QTime>
#include <QtGlobal>

#include <array>

// The choices of the navigation entry and the page-event handlers, as functions over plain
// values. The handlers in navigationmodule.cpp gather the values and apply the answers.
namespace NavDecisions {

// The Accept line every navigation of the program sends (ended by CR LF).
QString AcceptLine();

// What Go sends for an address and the caller's header text.
struct TGoPlan
{
    bool blankBranch = false; // the blank page is handled without a request
    bool scriptAddress = false; // a "javascript:" address: the address box keeps the current page
    QString url; // the address loaded (a referrer marker cut off)
    QString headers; // the Accept line first, then a Referer line or the caller's lines
};
// Plans Go: blank addresses with empty headers take the blank branch; a "[REF:HTTP" marker at
// character 11 or later (only looked at when the caller has no headers) is cut from the
// address and becomes a Referer line, unless the referrer holds control characters (then the
// marker is cut and no line is sent); the Accept line is put in front unless already present.
TGoPlan PlanGo(const QString &url, const QString &callerHeaders);

// TRUE when the address (trimmed, upper-cased) holds ".PDF" within its last five characters.
bool PageExtensionIsAnOleAutomationForbiddenType(const QString &address);

// The script-only links that are cancelled silently ("javascript:void(0)" and the bare forms).
bool IsScriptOnlyLink(const QString &upUrl);

// The closing test: the address runs self.close, window.close or parent.close (not, say,
// window.closeAll).
bool IsScriptCloseLink(const QString &upUrl);

// What a script close link does to the tab.
enum class TCloseLinkAction {
    None, // not a close link
    CancelOnly, // a background tab: the navigation is cancelled, the tab stays
    CloseTab, // the active tab's own page: the tab closes through the close command
    AskThenClose // a frame of the active tab: the user is asked before the tab closes
};
TCloseLinkAction ScriptCloseLinkAction(const QString &upUrl, bool activeSlot, bool topLevel);

// The feed address a navigation offers for subscription, or empty when it offers none.
// `ext` is the address's extension as the before-navigation handler computes it. Only http://
// and https:// addresses are offered.
QString FeedOfferCandidate(const QString &navUrl, const QString &ext);
// The extension of an upper-cased address: its last five characters; when they hold a ".",
// the trimmed text after the first "." among them.
QString AddressExtension(const QString &upUrl);

// The level a tab's page zone implies for the tab: a Jungle-safe tab (1) stays at 1 on an
// ordinary page (zone level 3); otherwise the zone's level.
int ZoneTrustForTab(int zoneLevel, int tabTrustLevel);
// The level scripts run at: the larger of the tab's own level and its zone level.
int EffectiveTrustLevel(int tabTrustLevel, int zoneTrustLevel);

// An internal error page ("RES://" in the address) or a caption that names an HTTP error.
bool IsErrorPage(const QString &address, const QString &caption);
// The error caption of a tab: "  Error " + the cleaned title.
QString ErrorCaption(const QString &cleanedTitle);

// TRUE when the page text asks to be replaced at once (a meta refresh with the delay 0 or 1)
// and the refresh counts (scripts off, or the instruction lies outside a no-script block).
bool IsImmediateRefresh(const QString &text, bool scriptsForbidden);

// The tab caption of a completed navigation before cleaning: "  (pdf file) " + name and the
// like, else two blanks + the title + one blank, "  (web page) " without a title.
struct TCaptionFacts
{
    QString address;
    QString title; // the document's title (or the location name when it could not be read)
    QString fileName; // the address's file name
    QString ext; // the address's extension, upper-cased
    bool isPicture = false;
};
QString NavigationCaption(const TCaptionFacts &facts, const QString &blankPageText, bool *thumbAllowed = nullptr);
// Cuts a caption before "#CorvalTextTag"; drops a lone "#" at its end; gives it the two-blank
// prefix. (Used when a navigation completes.)
QString FinishNavigationCaption(const QString &cleanedCaption);
// The caption of a title change (before cleaning), or an empty text when the title is to be
// ignored (empty, a find anchor, or a picture or PDF page).
QString TitleChangeCaption(const QString &title, const QString &location, const QString &ext);
// Cuts before "#CorvalTextTag", drops up to nine "#" of a trailing run when no other "#" stands
// before the run, and gives the caption its two-blank prefix. (Used by the title change.)
QString FinishTitleCaption(const QString &cleanedCaption);
// TRUE when a reported title is only the engine's stand-in for a page without a title of its
// own: empty, the blank page, or the page's address (with or without its scheme and final "/").
bool TitleIsOnlyTheAddress(const QString &title, const QString &location);
// The caption of a tab opened to hold a new window, shown until its page's own title arrives.
QString CapturedWindowCaption(const QTime &when);

// Page messages (alert, confirm): TRUE when the text is one of the messages never shown.
bool PageMessageSuppressed(const QString &text);
// The style the program's box takes from a page: only the button set and the glyph; the page
// never chooses modality, placement or the program's own box kinds.
quint32 PageMessageBoxStyle(quint32 pageStyle);

// What a script error does.
struct TScriptErrorFacts
{
    int count = 0; // the tab's error count including this error
    QString message;
    bool secure = false;
    bool shuttingDown = false; // shutting down, destroying or the close button held
    bool closingAllTabs = false;
    bool multiLoadComplete = true;
    bool activeSlot = false;
};
struct TScriptErrorAnswer
{
    bool continueScript = true;
    bool notify = false; // "[error on page]" in the notification strip
};
TScriptErrorAnswer ScriptErrorDecision(const TScriptErrorFacts &facts);

// The trust level of a new tab.
struct TNewTabFacts
{
    bool blank = false;
    int blankTabTrustLevel = 0; // iBlankTabTrustLevel
    int newTabTrustLevel = 9; // iNewTabTrustLevel, 9 = none chosen
    bool fromMiniBrowserMenu = false;
    int miniBrowserTrustLevel = 0;
    int sourceTrustLevel = 3;
    bool fromContextMenuNoLevel = false;
    int defaultTrustLevel = 3; // the Tag of btnSetSecurityMode
};
int NewTabTrustLevel(const TNewTabFacts &facts); // 0 = the default level

// The address fix-up of an address opened in a tab: "http://" in front unless it is a
// script, http(s), file or drive address, "about:blank", "about:clicks" or empty.
QString FixUpNavAddress(const QString &url, const QString &aboutClicks);

// Addresses that came from outside data (newsfeed stories and the like) and may be loaded
// into a tab: no scripts, no local files, no data or view-source addresses.
bool DataSourceAddressAllowed(const QString &url);

// The one built-in host known to crash the browser control (any of its sub-domains too, not a
// host that merely ends in the same letters). `host` is the address's host as a URL parser
// reads it.
QString BlockedHost();
bool IsBlockedHost(const QString &host);
// The about: text a blocked address is replaced by.
QString BlockedHostMessageAddress();

// A top-level page that asks to load its own address again while nobody navigates: cancelled
// unless the program is in front, a user navigation or user-requested window is under way, or
// the tab is secure.
struct TSelfReloadFacts
{
    QString location; // the address the browser shows now
    QString navUrl;
    int userNavTicksLeft = -9;
    int userNewWindowTicksLeft = -9;
    bool secure = false;
    bool inFront = false; // the main window is in the foreground and the application active
};
bool IsUnattendedSelfReload(const TSelfReloadFacts &facts);

// Whether a top-level navigation records the page being left in the tab's back history.
struct TBackRecordFacts
{
    QString navUrl; // the address being loaded
    QString tabUrl; // the tab's address (the page being left)
    QString newestBackUrl; // the address of the newest back-history line, empty when none
    bool startingUp = false;
    bool activeTPWasNil = false;
    bool backFwdNav = false;
    bool refreshNav = false;
    QString caption; // the tab's caption
    bool scriptLink = false; // the address is almost certainly a script link
};
bool ShouldRecordBackHistory(const TBackRecordFacts &facts);

// A captured tab's marks as its page navigates: the tab's captured facts before and after a
// top-level navigation to navUrl into the frame targetFrame (empty: the tab itself).
struct TCapturedTabMarks
{
    bool captured = false;
    bool byClick = false;
    bool byMarkedClick = false;
    QString capturedUrl; // "capdNoURL" while the tab was opened without an address
    QString capturedFrameName;
    int openerSlot = 0;
};
struct TCapturedTabStep
{
    TCapturedTabMarks marks;
    bool showGenericGlyph = false; // the tab left its page: its icon is the generic one again
};
TCapturedTabStep CapturedTabMarksForNavigation(const TCapturedTabMarks &marks, const QString &tabUrl,
                                               const QString &navUrl, const QString &targetFrame,
                                               bool navFromVisitedList);

// The progress indicator of a background tab for progress / maximum: its top and height.
struct TIndicatorGeometry
{
    int top = 18;
    int height = 0;
};
TIndicatorGeometry BackgroundProgressIndicator(int progress, int progressMax);

// What one tick of the document-parse timer does.
enum class TParseTick {
    StayDisabled, // the window is going away: the timer stays, disabled
    Free, // nothing to parse (any more): the timer is freed
    WaitForMouse, // the left button is down: again in 2000 ms
    WaitForBatch, // a batch load or a multi-close runs: again in 1000 ms, slot 777
    FreeAndForgetFeeds, // the browser has no document: feeds and base address cleared, timer freed
    Parse // the final parse of the active tab's page
};
struct TParseTickFacts
{
    bool windowGoingAway = false;
    QString activeTabUrl;
    QString aboutClicks;
    QString location; // the active browser's location
    bool docParsed = false;
    bool closingAllTabs = false;
    int parseTimerSlot = 0;
    int activeSlot = 0;
    bool leftButtonUp = true;
    bool multiLoadComplete = true;
    bool closingMultipleTabs = false;
    int readyState = 4;
};
TParseTick ParseTimerTick(const TParseTickFacts &facts);

// Positions of a layer's tabs after a new tab was put right after its source tab (position
// P): the new tab takes P + 1 and every tab that stood after the source moves one place right.
// `positions` holds each slot's position before the new tab came (index = slot 1..32, -1 for a
// slot that is not on the layer).
using TSlotPositions = std::array<int, 33>;
TSlotPositions PositionsWithTabInsertedAfter(const TSlotPositions &positions, int newSlot, int sourcePosition);

} // namespace NavDecisions
