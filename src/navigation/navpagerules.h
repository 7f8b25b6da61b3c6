#pragma once

#include <QList>
#include <QString>

#include <functional>

// More choices of the page-event handlers, as functions over plain values: the page head's icon
// link, the start page's status texts, the ad service of a completed document, the RediZevu
// route of a navigation, page messages and the page dialogs' modal marks.
namespace NavDecisions {

// --- The document snapshot of a completed navigation.

// The head of a page text: the text up to and including the first "</head>" (exact lower
// case), or all of it when there is none.
QString DocumentHead(const QString &text);

// The text is the engine's empty stand-in document (an html element with an empty head and
// body, blanks aside), which it shows before a page's own document replaces it.
bool IsEmptyDocumentSkeleton(const QString &text);

// The page's own icon link as its head names it.
struct TIconLink
{
    bool found = false; // a usable icon link was found
    bool absolute = false; // the link names a host of its own ("http..." address)
    QString host; // the absolute link's domain (may be empty for a host without a ".")
    QString path; // the icon's path on its host, beginning with "/"
};
// Finds a shortcut-icon link ending in ".ico" in a page head. A site-relative or relative
// address becomes a path on the page's own host (leading "../" dropped, "/" in front); an
// absolute address gives its host and the path below it. `domainOf` gives the domain of an
// address. A path that holds quotes, blanks, angle brackets or control characters is no usable
// link (it would reach the icon request as is): the site's "/favicon.ico" is used instead.
TIconLink ParseIconLink(const QString &head, const std::function<QString(const QString &)> &domainOf);

// The title of a completed local file or folder document: for the active slot a title naming
// an about: page (not the blank page) is kept; otherwise an empty title, or one holding ":",
// gives the document's address.
QString LocalDocumentTitle(const QString &title, const QString &address, bool activeSlot);

// --- Status texts of the start page.

// The start page's partner links: an identifier (a number followed by ".") found in the link
// address, and the address shown for it.
struct TPartnerLink
{
    QString identifier;
    QString address;
};
// The five built-in partner links.
const QList<TPartnerLink> &StartPagePartnerLinks();
// The status text shown for a link under the pointer on the start page. `text` is the status
// text percent-decoded and trimmed.
QString StartPageStatusText(const QString &text, const QList<TPartnerLink> &partners);

// --- The ad service of a completed top-level document.

struct TAdServiceFacts
{
    bool showAds = true; // the ad blocker is off
    QString address; // the event's address
    bool secure = false;
    bool adsShownOneTime = false;
    bool whitelisted = false; // the browser's location is on the ad-block whitelist
    bool activeSlot = false;
    int adButtonTag = 0; // 0 ads-off picture shown, 1 whitelisted picture shown
    int trustLevel = 3;
    bool hasDocument = true;
};
enum class TAdButtonLook { Unchanged, AdsOff, Whitelisted };
struct TAdServicePlan
{
    bool serviced = false; // the ad service ran at all
    TAdButtonLook look = TAdButtonLook::Unchanged;
    QList<int> modes; // the document special service's modes, in order
    int armTicks = -9; // the deferred pass's countdown for the active slot; -9 none
    bool countBackgroundCompletion = false; // a background tab's completion counters go up
};
TAdServicePlan TopLevelAdService(const TAdServiceFacts &facts);
// The ad button's look on a serviced page: the whitelisted look when the page is whitelisted and
// the button still shows ads off (Tag 0), the ads-off look back on a page that is not (Tag 1);
// only for the active slot.
TAdButtonLook ServicedAdButtonLook(bool whitelisted, bool activeSlot, int adButtonTag);

// The deferred ad pass's countdown: 10 after the active tab's top-level document (35 for a
// Yahoo address), 110 after a repeated frame completion (135).
int DeferredAdPassTicks(const QString &address, bool frame);

// A captured tab (a page's new window caught into a tab) that a user click opened comes to the
// front when its page is complete, unless the user is busy elsewhere.
struct TCapturedFrontFacts
{
    bool optionOn = false; // bring captured tabs to the front when done
    bool captured = false;
    bool capturedRecentClick = false; // captured right after a user click
    bool capturedTabVisited = false; // the user already made it active
    bool isActiveTab = false;
    bool activeTabSecure = false;
    bool leftButtonUp = true;
    bool minimized = false;
    bool applicationActive = true;
    bool onActiveLayer = true;
};
bool CapturedTabToFront(const TCapturedFrontFacts &facts);

// --- The RediZevu route of a navigation (a tab with RediZevu on moves clicked links into new
// tabs), and the script link chosen from the page's menu.
struct TRediZevuFacts
{
    int freeSlot = 0; // the next free slot, 0 when none
    bool bypassOnce = false; // the program's own command navigates the RediZevu tab this once
    bool tabRediZevu = false; // the navigating tab has RediZevu on
    bool tabIsActive = false; // ... and is the active tab
    bool tabSwitchInProgress = false;
    bool userClicked = false;
    bool scriptLinkFromMenu = false;
    bool navIsScriptLink = false; // the address is almost certainly a script link
};
enum class TRediZevuAction {
    Continue, // the navigation goes on in the tab
    CancelTabSwitch, // a RediZevu navigation while tabs switch: cancelled
    ScriptLink, // a script link: the menu's click is replayed (or the window request is not the user's)
    MoveToNewTab // the clicked link moves into a new tab beside the RediZevu tab
};
struct TRediZevuRoute
{
    bool rapiNav = false;
    bool consumeBypass = false; // the one-time bypass is used up
    TRediZevuAction action = TRediZevuAction::Continue;
};
TRediZevuRoute RediZevuRoute(const TRediZevuFacts &facts);

// A link clicked while the picture page captures clicked pictures (both of its check boxes on,
// a capture click under way) does not navigate.
struct TPictureCaptureFacts
{
    bool pictureStoreShown = false; // the tools area is open on the picture page
    bool activeSlot = false;
    bool suppressNavChecked = false; // "Suppress navigation when capturing hyperlinked images"
    bool clickToCaptureChecked = false; // "Image click-to-capture enabled"
    int captureClickTicks = -9; // ticks left of the capture click
};
bool PictureCaptureSuppressesNavigation(const TPictureCaptureFacts &facts);

// --- Page messages.
enum class TPageMessageRoute {
    NoBox, // nothing is shown
    Test // the text is tested for a fake security alert, then shown in the program's box
};
struct TPageMessageFacts
{
    bool closingOrGoingAway = false;
    bool minimized = false;
    bool suppressed = false; // the text is on the list of messages never shown
};
TPageMessageRoute PageMessageRoute(const TPageMessageFacts &facts);

// --- Page dialogs (enable-modeless): the modal marks and the cleanup helper's messages.
struct TModelessFacts
{
    bool enable = false; // TRUE: the page dialog closed; FALSE: it opens
    bool contextMenuBuilding = false;
    bool modalSetByProgram = false; // one of the program's own modal dialogs is up
    bool startingUp = false;
};
struct TModelessPlan
{
    bool stop = false; // nothing more is done
    bool clearModalUp = false;
    bool setModalUp = false;
    bool clearAddressEdit = false;
    QList<int> helperCodes; // cleanup-helper codes sent, in order (1 "d1", 2 "d+", 3 "d-")
    bool heartbeat = false; // the heartbeat time is taken
};
TModelessPlan EnableModelessPlan(const TModelessFacts &facts);

} // namespace NavDecisions
