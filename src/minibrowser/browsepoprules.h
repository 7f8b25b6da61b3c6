#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

// The mini browser window's decisions as plain functions: which controls fit the window's width,
// where a new window goes, the trust level it starts at, what closing it does, the commands the
// main window sends it, its URL-action policy, its zoom steps, its new-window decision and the
// limits of a page's size requests.
namespace BrowsePopRules {

// ---- layout ----------------------------------------------------------------------------------

// The controls that show or hide by the window's width.
struct TButtonVisibility
{
    bool zoom = false; // btnZoomOut, imagePercentSign, lblZoomPercent, btnZoomIn
    bool showWhenReady = false; // cbxShowWhenReady
    bool wordTool = false; // btnWordExplorer1
    bool trust = false; // btnSetSecurityMode
    bool hidePanel = false; // btnHideControlPanel
    bool makeTab = false; // btnMakeItATab
    bool stop = false;
    bool forward = false;
    bool back = false;
};
// `makeTabNow`: whether btnMakeItATab shows now (a secure page leaves it as it is).
TButtonVisibility ButtonsForWidth(int width, bool mainWindowVisible, bool secure, bool makeTabNow);

// Where a new mini browser window goes on a screen of `screen` size: 652 high, 1054 wide on a
// screen wider than 1062 (else 990), 50 from the top on a screen higher than 840 (else 9),
// centred across.
QRect InitialGeometry(QSize screen);

// ---- trust -------------------------------------------------------------------------------------

constexpr int kTrusted = 5;
constexpr int kCautious = 3;
constexpr int kJungle = 1;

// The level of a window a page opens, from its opener's level and zone level: Jungle-safe stays
// Jungle-safe, every other opener gives Cautious.
int NewWindowTrustLevel(int openerTrust, int openerZoneTrust);
// The level the URL-action policy answers for: the zone's 5 or 1 wins, else the window's own.
int PolicyLevel(int trustLevel, int zoneTrustLevel);
// The level scripts run by: the larger of the two.
int ScriptLevel(int trustLevel, int zoneTrustLevel);
// The zone level while the window is Jungle-safe: a Cautious zone counts as Jungle-safe.
int ZoneLevelForWindow(int zoneLevel, int trustLevel);

struct TUrlPolicy
{
    qint32 result = 0; // S_OK, or INET_E_DEFAULT_ACTION: the engine's own setting applies
    quint32 policy = 0;
};
// The window's answer for one URL action at policy level `level` (5, 3 or 1). `secure`: the page
// is secure; `showAds`: ads are shown; `destroying`: the main window is going.
TUrlPolicy PolicyFor(quint32 action, int level, bool secure, bool showAds, bool destroying);

// ---- closing -----------------------------------------------------------------------------------

struct TCloseFacts
{
    bool secure = false; // the page is secure
    int popLevel = 2; // the internal popup level
    bool mainWindowHidden = false;
    QString mainCaption;
    int popsLeft = 0; // mini browser windows still counted after this one
};
struct TCloseDecision
{
    bool neutralize = false; // dying handlers, scripts off, Jungle-safe
    bool blankPage = false; // the page goes to about:blank
    bool resetBlockedCount = false; // the last window of a hidden main window
    bool endWaitingProgram = false; // ask the hidden, waiting main window to end the program
};
TCloseDecision DecideClose(const TCloseFacts &f);

// ---- commands from the main window -------------------------------------------------------------

// The command code of a command text: everything from the fifth character on, trimmed, when the
// text holds "BP: " anywhere; empty otherwise.
QString CommandCode(const QString &text);

// The names of the five text sizes.
QString TextSizeName(int level);

// ---- zoom --------------------------------------------------------------------------------------

// The engine zooms from 25 to 500 percent: the ladder is 25, 50, 75, 100, 150, 200, 300, 500.
constexpr int kZoomMin = 25;
constexpr int kZoomMax = 500;
int ZoomInStep(int percent); // the next rung up from any value
int ZoomOutStep(int percent); // the next rung down from any value
bool ZoomInEnabled(int percent);
bool ZoomOutEnabled(int percent);
int ZoomIn10(int percent); // ten percent more, at most kZoomMax
int ZoomOut10(int percent); // ten percent less, at least kZoomMin

// ---- new windows a mini browser page asks for -------------------------------------------------

// The platform's flags: whether the request counts as the user's, and whether it is the first
// window of the user's action.
struct TUserInitiated
{
    bool userInitiated = false;
    bool first = false;
};
TUserInitiated UserInitiatedByFlags(quint32 flags);

struct TPopNewWindowFacts
{
    bool closing = false; // the window is closing
    bool destroying = false; // the main window is going
    bool secure = false; // the page is secure
    int popLevel = 2;
    bool clicked = false; // user-initiated by flags, or the user clicked in the page
    bool firstUserInitiated = false;
    bool allowOnce = false; // one set of popups is allowed
    int listAnswer = 3; // the permanent lists: 1 allow, 2 block, 3 no rule (or not in use)
    bool linkFound = false; // the element clicked is (inside) a link
    QString tag; // its tag name, upper case ("A", "AREA", "DIV", ...)
    bool bannedElement = false; // what was clicked does not open windows
    bool sameSite = true; // the new address's site is the page's
    bool adLike = false; // the new address looks like an advertisement or a harmful domain
    bool jungleScriptLink = false; // Jungle-safe window, low zone, and the link may be a script
};
enum class TPopNewWindow {
    Open, // a new mini browser window
    Block, // cancelled, nothing shown
    BlockAndNotify, // cancelled, counted and shown as a blocked popup
    AskJungle, // ask whether a script link may open at Jungle-safe; No blocks
};
TPopNewWindow DecidePopNewWindow(const TPopNewWindowFacts &f);

// ---- size requests of the page -----------------------------------------------------------------

// A page's height request V (of its browser) in a window whose frame around the browser is
// `extra` high, on a screen `screenHeight` high less the taskbar allowance `taskbar`.
struct THeightFit
{
    int formHeight = 0; // the window height aimed at
    int wantedWBHeight = 0; // the browser height that follows
    int top = 0; // where the window goes when it does not fit where it is
};
THeightFit FitHeight(int requested, int extra, int screenHeight, int taskbar);
// A requested top or left: never negative.
int ClampedEdge(int value);
// A requested width: at most the screen's.
int ClampedWidth(int requested, int screenWidth);
// The left edge of a window `width` wide at `left`: centred when it would pass the screen's right
// edge, never left of 0.
int ClampedLeft(int left, int width, int screenWidth);

// ---- before a navigation ----------------------------------------------------------------------

struct TNavInput
{
    QString url; // the address asked for, as the engine gives it
    QString location; // the address the window shows now
    bool topLevel = true; // the page itself, not one of its frames
    bool closing = false; // the window is closing
    bool openedByUserAction = false; // the window was opened by a click of the user's
    bool secure = false; // the page shown is secure
    qint64 msSinceCreate = 0; // since the window was made
};
enum class TNavStep {
    Proceed, // a top-level navigation goes ahead: the page's state starts afresh
    BlockHost, // cancelled; the window shows why instead
    Ignore, // goes ahead; nothing is recorded (a closing window)
    SameAnchor, // a jump to the page's own top: goes ahead, nothing else happens
    Cancel, // an empty script link: cancelled
    CloseWindow, // a script link that closes its window: the window closes
    FrameDone // a frame's navigation: goes ahead after the first checks
};
struct TNavVerdict
{
    TNavStep step = TNavStep::Proceed;
    QString address; // the address, percent-decoded and trimmed
    QString navDomain; // top level: its upper-case domain without "WWW." and port
    // The first moments of a window nobody asked for: when the popup blocker would block it and
    // its first host is a harmful one, the window closes.
    bool askHarmfulHost = false;
    int feedState = 0; // 1: the address ends in an XML or RSS extension
    QString feedUrl; // a newsfeed link: the feed's own address, offered before the page loads
};
TNavVerdict DecideBeforeNavigate(const TNavInput &in);

// A top-level navigation that is no newsfeed, once the page's state has started afresh: whether
// it posts a form that fetches a file. The engine gives post data and headers for the program's
// own navigations only; a page's own form reaches the download manager when its answer arrives
// as a download.
struct TFilePostInput
{
    QString address; // the address, percent-decoded and trimmed
    QByteArray postData;
    QString headers;
    QString targetFrame; // the frame named for the navigation ("null": none)
};
struct TFilePostVerdict
{
    // An executable opened in a frame without a name: its window closes once the navigation
    // is complete (the window would stay empty beside the download).
    bool namelessExecutable = false;
    // A URL-encoded form post to a file the download list names (or a nameless executable): with
    // the download manager on for the page, the post is the manager's and the handler ends.
    bool formPostToFile = false;
};
TFilePostVerdict DecideFilePost(const TFilePostInput &in);

// ---- page events -------------------------------------------------------------------------------

// A script error of the window's page, the `count`th of the page: whether the page's scripts go
// on, and whether the status bar marks the error.
struct TScriptErrorVerdict
{
    bool continueScript = true;
    bool showMarker = false;
};
TScriptErrorVerdict ScriptErrorVerdict(int count, const QString &message, bool secure, bool closing, int popLevel);

// A completed page that is an error page: a resource page of the engine ("RES://" in its
// address) or a title naming an HTTP error.
bool IsErrorPage(const QString &address, const QString &title);
// The ad and Flash passes over a completed page, in their order: none while the ads show (the
// blocker is off, the page is secure or its ads are shown once), on a whitelisted page or the
// blank page; a Jungle-safe page gets only the last one.
QList<int> FinalAdPasses(bool showAds, bool secure, bool showAdsOnce, bool whitelisted, bool blankPage, int trustLevel);

// A completed page that may be a newsfeed: an XML document (its text, as the engine has it,
// begins with "<?xml " or its address ends in ".xml") that holds an RSS feed (or shows binary
// data near its start) is offered to the newsfeed reader, once per page.
struct TXmlFeedVerdict
{
    int feedState = 1; // 1 seen, 2 a feed, 3 offered
    bool ask = false; // offer the feed now
    bool rss = false; // an RSS feed, not just an XML file
    QString feedText; // the feed's title when found, else the window's earlier one
    QString name; // the feed's name in the offer
    QString address; // the feed's address in the offer
};
// `feedState` and `feedText` are the window's; `location` the page's address, `text` its
// document text, `title` the page's title.
TXmlFeedVerdict XmlFeedOnCompletion(int feedState, const QString &feedText, const QString &location,
                                    const QString &text, const QString &title);

// The browser size that shows a completed document of `document` size (its scroll height and
// width) in a window whose browser is `browser` now and whose panel is `panel` high: taller when
// the document is taller, up to the screen's usable height less a margin (50 on screens taller
// than 840, else 9); wider when it is wider, up to the screen's width less 8. An unchanged side
// keeps its size.
QSize DocumentFitSize(QSize document, QSize browser, int panel, int usableHeight, QSize screen);

// Whether a page may take the whole screen: never while the window closes, and never from a
// Jungle-safe window in a zone below Cautious.
bool FullScreenAllowed(bool closing, int trustLevel, int zoneTrustLevel);

} // namespace BrowsePopRules
