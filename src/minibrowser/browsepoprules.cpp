/*
 * Answers the mini browser window's questions about layout, zoom, URL policy, popups, navigation
 * and feeds. The functions take plain facts as arguments, keep no state between calls and return a
 * value or verdict that the caller has to carry out. In the longer ones the order of the tests is
 * the rule itself: the first test that applies returns, so moving one changes which reason wins.
 * Several trust functions feed one another's inputs: a window's level and its zone's level are
 * first merged into one level, and PolicyFor then looks that level up in a constant table.
 */
#include "browsepoprules.h"

#include "downloads/downloadhandover.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "navigation/navdecisions.h"

#include <QList>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace BrowsePopRules {

// Buttons drop out one after another as the window narrows. At a width of 430 the zoom,
// show-when-ready, word tool and trust buttons are hidden, while hide-panel, stop, forward and
// back remain.
TButtonVisibility ButtonsForWidth(int w, bool mainWindowVisible, bool secure, bool makeTabNow)
{
    TButtonVisibility v;
    v.zoom = w > 583;
    v.showWhenReady = w > 503;
    v.wordTool = w > 474;
    v.trust = w > 444;
    v.hidePanel = w >= 420;
    // Making a tab needs a visible main window and a width of at least 398. On a secure page the
    // button then keeps the state the caller passed in; on other pages it is shown.
    if (!mainWindowVisible || w < 398)
        v.makeTab = false;
    else
        v.makeTab = secure ? makeTabNow : true;
    v.stop = w > 201;
    v.forward = w >= 180;
    v.back = w >= 150;
    return v;
}

// Centres the window across the screen at a fixed height. On 1920 by 1080 the width is 1054, the
// top 50 and the left edge 960 - 527 = 433.
QRect InitialGeometry(QSize screen)
{
    const int height = 652;
    const int width = screen.width() > 1062 ? 1054 : 990;
    const int top = screen.height() > 840 ? 50 : 9;
    const int left = screen.width() / 2 - width / 2;
    return QRect(left, top, width, height);
}

// A new window never starts above kCautious. If either of the opener's two levels reaches
// kCautious, the result is kCautious; otherwise the opener's own level carries over.
int NewWindowTrustLevel(int openerTrust, int openerZoneTrust)
{
    return std::max(openerTrust, openerZoneTrust) < kCautious ? openerTrust : kCautious;
}

// The zone wins when it is at either end of the scale. For any zone level between, the window's
// own level counts.
int PolicyLevel(int trustLevel, int zoneTrustLevel)
{
    if (zoneTrustLevel == kTrusted)
        return kTrusted;
    if (zoneTrustLevel == kJungle)
        return kJungle;
    return trustLevel;
}

// Unlike PolicyLevel, a trusted zone does not override here: the larger number wins, whichever
// side it comes from.
int ScriptLevel(int trustLevel, int zoneTrustLevel)
{
    return std::max(trustLevel, zoneTrustLevel);
}

// One pair is changed, a cautious zone in a jungle window; any other zone level is returned as it
// came.
int ZoneLevelForWindow(int zoneLevel, int trustLevel)
{
    return zoneLevel == kCautious && trustLevel == kJungle ? kJungle : zoneLevel;
}

namespace {

constexpr qint32 kOk = 0;
// The top bit is set, so the cast is needed and the value is negative as a qint32, like other
// failing HRESULTs.
constexpr qint32 kDefaultAction = static_cast<qint32>(0x800C0011);
constexpr quint32 kNoRow = 0xFFFFFFFF; // the table leaves the action to the engine (level 3)

// PolicyFor finds a row by its action, so the order of rows does not matter as long as no action
// appears twice. A row with kNoRow needs its own branch in PolicyFor, or the marker itself would
// be returned as a policy.
struct TPolicyRow
{
    quint32 action;
    quint32 cautious;
    quint32 jungle;
};

// Answers at the Cautious and Jungle-safe levels. kNoRow marks the rows that depend on the page.
constexpr std::array kPolicyRows {
    TPolicyRow { 0x1001, 0, 3 },
    TPolicyRow { 0x1004, 3, 3 },
    TPolicyRow { 0x1200, 0, 3 },
    TPolicyRow { 0x1201, 3, 3 },
    TPolicyRow { 0x1203, 3, 3 },
    TPolicyRow { 0x1206, 3, 3 },
    TPolicyRow { 0x1209, 3, 3 },
    TPolicyRow { 0x1202, 0, 3 },
    TPolicyRow { 0x1204, 0, 3 },
    TPolicyRow { 0x1208, 0, 3 },
    TPolicyRow { 0x1400, 0, 3 },
    TPolicyRow { 0x1401, 0, 3 },
    TPolicyRow { 0x1405, 0, 3 },
    TPolicyRow { 0x1407, 0, 3 },
    TPolicyRow { 0x1402, 0x10000, 0 },
    TPolicyRow { 0x1406, 3, 3 },
    TPolicyRow { 0x1601, 0, 0 },
    TPolicyRow { 0x1602, 0, 0 },
    TPolicyRow { 0x1603, 0, 0 },
    TPolicyRow { 0x1606, 0, 0 },
    TPolicyRow { 0x1608, 0, 0 },
    TPolicyRow { 0x1604, 0, 1 },
    TPolicyRow { 0x1605, 0, 3 },
    TPolicyRow { 0x1607, 0, 3 },
    TPolicyRow { 0x1609, 0, 3 },
    TPolicyRow { 0x160A, 0, 3 },
    TPolicyRow { 0x1800, 1, 3 },
    TPolicyRow { 0x1804, 1, 3 },
    TPolicyRow { 0x1802, 0, 0 },
    TPolicyRow { 0x180B, 0, 0 },
    TPolicyRow { 0x1803, 0, 3 },
    TPolicyRow { 0x1808, 0, 3 },
    TPolicyRow { 0x1809, 0, 3 },
    TPolicyRow { 0x1805, 3, 3 },
    TPolicyRow { 0x1806, 3, 3 },
    TPolicyRow { 0x1807, kNoRow, 3 },
    TPolicyRow { 0x1A00, 0x20000, 0x10000 },
    TPolicyRow { 0x1A02, 0, 1 },
    TPolicyRow { 0x1A05, 0, 1 },
    TPolicyRow { 0x1A10, 0, 1 },
    TPolicyRow { 0x1A03, 0, 0 },
    TPolicyRow { 0x1A06, 0, 0 },
    TPolicyRow { 0x1A04, 0, 3 },
    TPolicyRow { 0x1C00, 0x10000, 0 },
    TPolicyRow { 0x1E05, 0x20000, 0x10000 },
    TPolicyRow { 0x2000, 0, 3 },
    TPolicyRow { 0x2001, 0, 3 },
    TPolicyRow { 0x2004, 0, 3 },
    TPolicyRow { 0x2100, 0, 3 },
    TPolicyRow { 0x2101, kNoRow, 3 },
    TPolicyRow { 0x2103, 0, 0 },
    TPolicyRow { 0x2106, 0, 3 },
    TPolicyRow { 0x2200, 0, 3 },
    TPolicyRow { 0x2201, 0, 3 },
    TPolicyRow { 0x2400, 0, 3 },
    TPolicyRow { 0x2401, 0, 3 },
    TPolicyRow { 0x2402, 0, 3 },
    TPolicyRow { 0x2600, 0, 3 },
};

} // namespace

// Tests run from the strongest to the weakest: a window being destroyed, then the trusted level,
// then the table, then the fallback for actions the table does not hold.
TUrlPolicy PolicyFor(quint32 action, int level, bool secure, bool showAds, bool destroying)
{
    if (destroying)
        return { kOk, 3 };
    if (level == kTrusted) {
        if (action == 0x1C00 || action == 0x1E05)
            return { kOk, 0x30000 };
        return { kOk, 0 };
    }
    // A level that is neither trusted nor cautious is handled as jungle, so an unexpected number
    // lands in that column.
    const bool jungle = level != kCautious;
    for (const TPolicyRow &row : kPolicyRows) {
        if (row.action != action)
            continue;
        // This comes before the two page-dependent actions, so at the jungle level 0x1807 gives 3
        // even on a secure page.
        if (jungle)
            return { kOk, row.jungle };
        if (action == 0x1807)
            return { kOk, secure ? 0u : 3u };
        if (action == 0x2101)
            return { kOk, showAds || secure ? 0u : 3u };
        return { kOk, row.cautious };
    }
    // An unlisted action is answered with 3 at the jungle level. At the cautious level the code,
    // not the policy value, carries the answer: it leaves the decision to the engine.
    if (jungle)
        return { kOk, 3 };
    return { kDefaultAction, 0 };
}

// A secure page is neither neutralized nor blanked. Popup level 1 spares a page the neutralizing,
// but not the blanking.
TCloseDecision DecideClose(const TCloseFacts &f)
{
    TCloseDecision d;
    d.neutralize = !f.secure && f.popLevel != 1;
    d.blankPage = !f.secure;
    // Ending the waiting program takes three things together: a hidden main window, no popups left
    // and the waiting text in the main caption. The first two are enough to reset the blocked
    // count.
    const bool lastOfHidden = f.mainWindowHidden && f.popsLeft < 1;
    d.resetBlockedCount = lastOfHidden;
    d.endWaitingProgram = lastOfHidden && f.mainCaption.contains(QLatin1String("CVN Waiting..."));
    return d;
}

QString CommandCode(const QString &text)
{
    if (!text.contains(QLatin1String("BP: ")))
        return QString();
    // Blanks and control characters go from both ends.
    QString code = text.mid(4);
    // The second loop stops at b, so text made of blanks alone ends with b equal to e and gives an
    // empty code. "BP: 12" followed by a carriage return gives "12".
    qsizetype b = 0;
    qsizetype e = code.size();
    while (b < e && code.at(b).unicode() <= 32)
        ++b;
    while (e > b && code.at(e - 1).unicode() <= 32)
        --e;
    return code.mid(b, e - b);
}

// The single quotes are part of the returned name. A level outside 0 to 4 gives an empty string
// and never indexes the array.
QString TextSizeName(int level)
{
    static const char *const names[] = { "'Smallest'", "'Smaller'", "'Medium'", "'Larger'", "'Largest'" };
    return level >= 0 && level <= 4 ? QLatin1String(names[level]) : QString();
}

namespace {

// The values must stay in ascending order, because both step functions return the first match they
// meet.
constexpr std::array kRungs { 25, 50, 75, 100, 150, 200, 300, 500 };

} // namespace

// Goes to the next rung strictly above, so 100 and 110 both lead to 150. From 500 up no rung is
// left, and the value is only held within the limits.
int ZoomInStep(int percent)
{
    for (int rung : kRungs)
        if (rung > percent)
            return rung;
    return std::clamp(percent, kZoomMin, kZoomMax);
}

// Walks the rungs from the top down: 110 leads to 100, and 100 leads to 75. At 25 or below the
// value is only held within the limits.
int ZoomOutStep(int percent)
{
    for (auto it = kRungs.rbegin(); it != kRungs.rend(); ++it)
        if (*it < percent)
            return *it;
    return std::clamp(percent, kZoomMin, kZoomMax);
}

bool ZoomInEnabled(int percent)
{
    return percent < kZoomMax;
}

bool ZoomOutEnabled(int percent)
{
    return percent > kZoomMin;
}

// Adds ten to whatever the value is, without snapping to a rung: 115 becomes 125, unless the upper
// limit is lower.
int ZoomIn10(int percent)
{
    return std::min(percent + 10, kZoomMax);
}

int ZoomOut10(int percent)
{
    return std::max(percent - 10, kZoomMin);
}

// Turns the engine's flag bits into two answers. 0x6 sets both userInitiated and first, 0x8 or
// 0x12 sets userInitiated alone, and 0x2 by itself sets neither.
TUserInitiated UserInitiatedByFlags(quint32 flags)
{
    constexpr quint32 unloading = 0x1;
    constexpr quint32 userInited = 0x2;
    constexpr quint32 first = 0x4;
    constexpr quint32 overrideKey = 0x8;
    constexpr quint32 showHelp = 0x10;
    TUserInitiated u;
    // Unloading is tested first, so a window opened while a page goes away does not count as the
    // user's, whatever other bits are set.
    if (flags & unloading)
        return u;
    if ((flags & first) && (flags & userInited)) {
        u.userInitiated = true;
        u.first = true;
    } else if (flags & overrideKey) {
        u.userInitiated = true;
    } else if ((flags & showHelp) && (flags & userInited)) {
        u.userInitiated = true;
    }
    return u;
}

// Block refuses without a word, while BlockAndNotify also lets the user know. Block is used just
// for windows that are being destroyed or closed.
TPopNewWindow DecidePopNewWindow(const TPopNewWindowFacts &f)
{
    if (f.destroying)
        return TPopNewWindow::Block;
    if (f.closing && !f.secure && f.popLevel != 1)
        return TPopNewWindow::Block;
    // A secure page opens its windows from here on, whatever the popup level or the permanent
    // lists say.
    if (f.secure)
        return TPopNewWindow::Open;
    // An answer of 1 means the lists allow the page and 2 means they block it; other values leave
    // the decision to the tests below.
    const bool permAllow = f.listAnswer == 1;
    // The popup level first: at level 2 only a click opens, at level 3 only an allowed set, unless
    // the permanent lists allow the page's popups.
    const bool zap = f.popLevel != 1 && !f.allowOnce && (f.popLevel != 2 || !f.clicked);
    if (zap && !permAllow)
        return TPopNewWindow::BlockAndNotify;
    // Allowing popups once lifts the permanent block as well as the popup level.
    const bool permBlock = f.listAnswer == 2 && !f.allowOnce;
    // A click is not enough here: an ad-like link to another site is still blocked when the
    // first-user-action flag is missing. Any one exemption, such as popup level 1 or the same
    // site, skips the test.
    if (!f.firstUserInitiated && (f.tag == QLatin1String("A") || f.tag == QLatin1String("DIV")) && !f.allowOnce &&
        f.popLevel != 1 && !f.sameSite && !permAllow && f.adLike)
        return TPopNewWindow::BlockAndNotify;
    // Asked after the blocking tests but before the final one, so even a permanently allowed page
    // gets the question.
    if (f.jungleScriptLink)
        return TPopNewWindow::AskJungle;
    // A banned element cancels the effect of a click, but only when no link was found under it.
    const bool banned = !f.linkFound && f.bannedElement;
    // The permanent block outranks a click and popup level 1. With a list answer of 2 and no
    // allow-once the result is BlockAndNotify; with 0, level 2 and a click on an element that is
    // not banned it is Open.
    const bool allowed = permAllow || (!permBlock && ((f.clicked && !banned) || f.allowOnce || f.popLevel == 1));
    return allowed ? TPopNewWindow::Open : TPopNewWindow::BlockAndNotify;
}

// The extra height is the part of the window around the browser. On a screen of 800 with a taskbar
// of 40, 760 is usable: a request of 800 plus 60 is 100 too tall, so the window gets 760, the
// browser 700 and the top is 0.
THeightFit FitHeight(int requested, int extra, int screenHeight, int taskbar)
{
    THeightFit fit;
    const int f = requested + extra;
    const int a = screenHeight - taskbar;
    if (f > a) {
        fit.formHeight = a;
        fit.wantedWBHeight = requested - (f - a);
        fit.top = 0;
    } else {
        fit.formHeight = f;
        fit.wantedWBHeight = requested;
        // Places the window somewhat above the middle of the usable height. With 760 usable, a
        // taskbar of 40 and a window of 460, the top is 380 - 250 = 130.
        fit.top = std::max(0, a / 2 - (taskbar + f) / 2);
        if (fit.top > screenHeight - 100)
            fit.top = 0;
    }
    return fit;
}

int ClampedEdge(int value)
{
    return std::max(0, value);
}

int ClampedWidth(int requested, int screenWidth)
{
    return std::min(requested, screenWidth);
}

// A window that would pass the right edge is centred, not just pushed back. Left 900 and width 600
// on a screen of 1280 give 640 - 300 = 340.
int ClampedLeft(int left, int width, int screenWidth)
{
    if (left + width > screenWidth)
        return std::max(0, screenWidth / 2 - width / 2);
    return std::max(0, left);
}

// ---- before a navigation ----------------------------------------------------------------------

namespace {

// A script link that closes its window: the word after the call is CLOSE itself, not a longer
// name such as CLOSEVIDEOPLAYER.
bool ClosesItsWindow(const QString &up)
{
    // The entries are in capitals and compared with case, so the caller must pass text already in
    // upper case.
    static const char *const calls[] = { "JAVASCRIPT:SELF.CLOSE", "JAVASCRIPT:WINDOW.CLOSE", "JAVASCRIPT: SELF.CLOSE",
                                         "JAVASCRIPT: WINDOW.CLOSE", "CLOSEVIDEOPLAYER(" };
    if (std::none_of(std::begin(calls), std::end(calls),
                     [&up](const char *c) { return up.contains(QLatin1String(c)); }))
        return false;
    // The search starts at the script part, so a CLOSE earlier in the address does not count.
    const qsizetype script = up.indexOf(QLatin1String("JAVASCRIPT:"));
    const QString part = script >= 0 ? up.mid(script) : up;
    const qsizetype close = part.indexOf(QLatin1String("CLOSE"));
    if (close < 0 || close + 5 >= part.size())
        return true;
    // "WINDOW.CLOSE()" has a bracket after the word and closes the window; "WINDOW.CLOSEALL" goes
    // on with a letter and does not.
    return !QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_").contains(part.at(close + 5));
}

} // namespace

// Returns the first step that fits. The blocked-host and closing verdicts come before the address
// is worked out, so the caller finds v.address unset in those two.
TNavVerdict DecideBeforeNavigate(const TNavInput &in)
{
    TNavVerdict v;
    // The host as a URL parser reads it: the window's own notice about the host is no visit.
    if (NavDecisions::IsBlockedHost(QUrl(in.url.trimmed()).host())) {
        v.step = TNavStep::BlockHost;
        return v;
    }
    if (in.closing) {
        v.step = TNavStep::Ignore;
        return v;
    }
    // Escapes are brought to one form first, so the comparisons below do not depend on how the
    // link was written.
    const QString s = ReplaceLonghandHexCharsWithCommonOnes(in.url).trimmed();
    v.address = s;
    if (in.topLevel)
        v.navDomain = ReturnDomainWithoutWWWorPortFromURL(s).toUpper();
    // Set beside the step and not instead of it, so it can be true together with an early return
    // below. It covers the first three seconds of a window the user did not open: 2999 asks, 3000
    // does not, and a negative time never does.
    v.askHarmfulHost =
        !in.openedByUserAction && in.topLevel && !in.secure && in.msSinceCreate >= 0 && in.msSinceCreate < 3000;
    const qsizetype hash = s.indexOf(QLatin1Char('#'));
    // The first # must also be the last character, and the rest must equal the current location,
    // so "page#" on "page" matches and "page#part" does not.
    if (hash >= 0 && hash == s.size() - 1 &&
        s.left(hash) == ReplaceLonghandHexCharsWithCommonOnes(in.location).trimmed()) {
        v.step = TNavStep::SameAnchor;
        return v;
    }
    const QString up = s.toUpper();
    if (NavDecisions::IsScriptOnlyLink(up)) {
        v.step = TNavStep::Cancel;
        return v;
    }
    if (ClosesItsWindow(up)) {
        v.step = TNavStep::CloseWindow;
        return v;
    }
    // Frames stop here, after the script and close tests that apply to them too. Feed detection
    // below is for the page itself.
    if (!in.topLevel) {
        v.step = TNavStep::FrameDone;
        return v;
    }
    // Five characters leave room for one more after the ending, so both "NEWS.XML" and "NEWS.XML/"
    // are recognized.
    const QString e5 = up.right(5);
    if (e5.contains(QLatin1String(".XML")) || e5.contains(QLatin1String(".RSS"))) {
        v.feedState = 1;
        v.feedUrl = NavDecisions::FeedOfferCandidate(s, NavDecisions::AddressExtension(up));
    } else {
        v.feedUrl = NavDecisions::FeedOfferCandidate(s, QString());
    }
    return v;
}

// Finds posts whose address names a file. An empty verdict means this is an ordinary navigation; a
// return from the tests below leaves both flags unset.
TFilePostVerdict DecideFilePost(const TFilePostInput &in)
{
    TFilePostVerdict v;
    const QString up = in.address.trimmed().toUpper();
    const QString e5 = up.right(5);
    // A query's address part may name a media file ("download.php" no, "clip.mp3?x=1" yes).
    bool mediaQuery = false;
    if (in.address.contains(QLatin1Char('?'))) {
        // "CLIP.MP3?X=1" is cut at the question mark, its last five characters are "P.MP3", and
        // "MP3" is looked up in the media list.
        const QString w = up.left(up.indexOf(QLatin1Char('?'))).right(5);
        const qsizetype dot = w.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString q = w.mid(dot + 1).trimmed();
            mediaQuery = !q.isEmpty() && DownloadHandOverRules::IsMediaListExtension(q);
        }
    }
    const qsizetype dot = e5.indexOf(QLatin1Char('.'));
    if (dot < 0 && !mediaQuery)
        return v;
    const QString x = (dot >= 0 ? e5.mid(dot + 1) : e5).trimmed();
    // Only a navigation that carries post data goes on.
    const QString post = QString::fromLatin1(in.postData);
    if (post.trimmed().isEmpty())
        return v;
    const QString target = in.targetFrame;
    v.namelessExecutable =
        x == QLatin1String("EXE") && (target == QLatin1String("null") || target.contains(QLatin1String("_No__Name:")));
    // A nameless executable skips the ending lists; any other file must be in one of them to go
    // on.
    if (!v.namelessExecutable && !DownloadHandOverRules::IsDownloadListExtension(x) &&
        !DownloadHandOverRules::IsExtraDownloadEnding(x))
        return v;
    // The header text is compared with case, so only this exact spelling sets the flag.
    v.formPostToFile = in.headers.contains(QLatin1String("Content-Type: application/x-www-form-urlencoded"));
    return v;
}

// ---- page events -------------------------------------------------------------------------------

TScriptErrorVerdict ScriptErrorVerdict(int count, const QString &message, bool secure, bool closing, int popLevel)
{
    // The count decides how long scripts may go on after errors. Null-object errors on a page that
    // is not secure stop at the 11th, and other errors stop at the 31st.
    TScriptErrorVerdict v;
    const bool nullObject =
        message.contains(QLatin1String("is null or not an object")) || message == QLatin1String("Object required");
    if (nullObject && count > 10 && !secure) {
        v.continueScript = false;
        return v;
    }
    if (count > 30) {
        v.continueScript = false;
        return v;
    }
    // A closing window shows no marker from here; its scripts go on only on a secure page or at
    // popup level 1.
    if (closing) {
        v.continueScript = secure || popLevel == 1;
        return v;
    }
    // Errors 11 to 30 let the script continue but no longer ask for the marker.
    v.showMarker = count <= 10;
    return v;
}

bool IsErrorPage(const QString &address, const QString &title)
{
    if (address.toUpper().contains(QLatin1String("RES://")))
        return true;
    // The blanks around the numbers keep a longer number such as 14045 from matching. A title that
    // begins with "404 Not Found" is still caught by its words.
    static const char *const markers[] = { " 401 ",
                                           " 402 ",
                                           " 403 ",
                                           " 404 ",
                                           " 405 ",
                                           " 406 ",
                                           " 407 ",
                                           " 500 ",
                                           " 502 ",
                                           " 503 ",
                                           "SERVER ERROR",
                                           "BAD GATEWAY",
                                           "SERVICE UNAVAILABLE",
                                           "NOT FOUND",
                                           "UNAUTHORIZED",
                                           "PROXY AUTHENTICATION",
                                           "BAD REQUEST" };
    const QString up = title.toUpper();
    return std::any_of(std::begin(markers), std::end(markers),
                       [&up](const char *m) { return up.contains(QLatin1String(m)); });
}

// Returns the pass numbers in the order of the list. Any single exemption gives an empty list, and
// trust level 1 keeps pass 4 alone.
QList<int> FinalAdPasses(bool showAds, bool secure, bool showAdsOnce, bool whitelisted, bool blankPage, int trustLevel)
{
    if (showAds || secure || showAdsOnce || whitelisted || blankPage)
        return {};
    if (trustLevel == 1)
        return { 4 };
    return { 1, 6, 2, 3, 4 };
}

// Decides whether a finished page is a feed to offer. A page that is not XML returns early with
// its feed text unchanged and its state reduced to 1 or 2.
TXmlFeedVerdict XmlFeedOnCompletion(int feedState, const QString &feedText, const QString &location,
                                    const QString &text, const QString &title)
{
    TXmlFeedVerdict v;
    v.feedText = feedText;
    // State 2 coming in is kept, so an XML page already marked that way is offered even when no
    // RSS tag is found in it.
    v.feedState = feedState == 2 ? 2 : 1;
    const QString address = ReplaceLonghandHexCharsWithCommonOnes(location).trimmed();
    QString t = text.trimmed();
    bool xml = t.toUpper().startsWith(QLatin1String("<?XML "));
    QString ext = address.toUpper().right(5);
    if (const qsizetype dot = ext.indexOf(QLatin1Char('.')); dot >= 0)
        ext = ext.mid(dot + 1).trimmed();
    xml = xml || ext == QLatin1String("XML");
    if (!xml)
        return v;
    QString feedTitle;
    // The RSS tag is searched in the whole text, before the cut to 3000 characters; the title is
    // read from the shortened text.
    bool rss = t.toUpper().contains(QLatin1String("<RSS"));
    t = t.left(3000);
    if (rss && t.toUpper().contains(QLatin1String("<TITLE"))) {
        feedTitle = GetStringContentInsideSimpleTagFunc(QStringLiteral("title"), t).trimmed();
        if (!feedTitle.isEmpty())
            v.feedText = feedTitle;
    }
    const QString u = t.trimmed().toUpper();
    if (u.contains(QLatin1String("<RSS")) && u.contains(QLatin1String("<ITEM")))
        rss = true;
    // A null character among the first 299 also leads to an offer, but it does not set v.rss.
    if (rss || u.left(299).contains(QChar(0)))
        v.feedState = 2;
    v.rss = rss;
    if (v.feedState != 2)
        return v;
    // State 2 lasts only within this call: once the question is due, the caller gets state 3
    // together with ask.
    v.feedState = 3;
    v.ask = true;
    v.address = address;
    const QString domain = ReturnDomainFromURL(address);
    // The first name that is not empty wins: the feed's title, the page's title, the known feed
    // text with the domain, then the domain alone.
    QString name;
    if (!feedTitle.isEmpty())
        name = feedTitle;
    else if (!title.trimmed().isEmpty())
        name = title.trimmed();
    else if (!v.feedText.isEmpty())
        name = v.feedText + QStringLiteral(" (") + domain + QLatin1Char(')');
    else
        name = domain + QStringLiteral(" newsfeed");
    name = ReplaceLonghandHexCharsWithCommonOnes(name);
    // The limit applies before the dots are added, so 80 characters stay whole and 81 become at
    // most 83.
    if (name.size() > 80)
        name = name.left(80).trimmed() + QStringLiteral("...");
    v.name = name;
    return v;
}

// Grows the browser toward the document's size. With a browser of 800 by 600, a document of 900 by
// 2000, a panel of 40, a usable height of 1040 and a screen of 1920 by 1080, the result is 900 by
// 950.
QSize DocumentFitSize(QSize document, QSize browser, int panel, int usableHeight, QSize screen)
{
    QSize fit = browser;
    if (document.height() > browser.height()) {
        const int margin = screen.height() > 840 ? 50 : 9;
        // The outer maximum keeps the present height when the panel and margin leave less room
        // than the browser already has.
        fit.setHeight(std::max(browser.height(), std::min(document.height(), usableHeight - margin - panel)));
    }
    if (document.width() > browser.width())
        fit.setWidth(std::min(document.width(), screen.width() - 8));
    return fit;
}

// Either level is enough by itself: a window level above 1 or a zone level of at least 3. A
// closing window is refused in both cases.
bool FullScreenAllowed(bool closing, int trustLevel, int zoneTrustLevel)
{
    return !closing && (trustLevel > 1 || zoneTrustLevel >= 3);
}

} // namespace BrowsePopRules
