/*
 * Answers navigation questions from plain values: how an address is loaded, what a link or script
 * error leads to, which caption a tab shows, what trust level a new tab gets and whether a visit
 * enters the back history. The functions keep no state between calls, so each result depends on
 * the arguments alone. Captions take two steps: NavigationCaption and TitleChangeCaption build a
 * text, while FinishNavigationCaption and FinishTitleCaption cut markers off one and see to its
 * two leading blanks. The link tests that take upUrl compare against upper-case text without
 * changing case themselves, so the caller must pass upper case.
 */
#include "navdecisions.h"

#include "foundation/urlhelpers.h"

#include <QStringList>

namespace NavDecisions {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTextTag = QStringLiteral("#CorvalTextTag");

bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Splits off the blanks at the end of a caption, so that rules about its last character see
// the text and the blanks can be put back.
QString splitTrailingBlanks(QString &text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    const QString tail = text.mid(end);
    text.truncate(end);
    return tail;
}

// Cuts the tag together with everything after it; a caption without the tag is returned whole.
QString cutBeforeTextTag(const QString &caption)
{
    const int at = caption.indexOf(kTextTag);
    return at >= 0 ? caption.left(at) : caption;
}

// A caption that already starts with two blanks is left alone, trailing blanks included. Any other
// is trimmed at both ends first, so " News " becomes "  News" and loses its last blank.
QString withTwoBlankPrefix(const QString &caption)
{
    if (caption.startsWith(QStringLiteral("  ")))
        return caption;
    return QStringLiteral("  ") + caption.trimmed();
}

} // namespace

// The line ends in CR LF, so PlanGo can put further header lines directly behind it.
QString AcceptLine()
{
    return QStringLiteral("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                          "application/x-shockwave-flash, application/vnd.ms-excel, "
                          "application/vnd.ms-powerpoint, application/msword, */*") +
        kCrLf;
}

// Chooses between the blank branch and a load with headers. A blank address takes the blank branch
// only when the caller gave no headers; that plan returns early, with neither headers nor the
// script mark filled in.
TGoPlan PlanGo(const QString &url, const QString &callerHeaders)
{
    TGoPlan plan;
    plan.url = url;
    if (callerHeaders.trimmed().isEmpty() && IsBlankAddress(url)) {
        plan.blankBranch = true;
        return plan;
    }
    plan.scriptAddress = url.trimmed().toUpper().startsWith(QStringLiteral("JAVASCRIPT:"));
    QString headers = callerHeaders;
    if (headers.trimmed().isEmpty()) {
        const int at = url.toUpper().indexOf(QStringLiteral("[REF:HTTP"));
        if (at >= 10) { // character 11 or later
            const QString referrer = url.mid(at + 5).trimmed();
            // The marker is cut off whether or not the referrer is accepted below, so a refused
            // one does not stay in the address.
            plan.url = url.left(at);
            // A referrer with line breaks would add header lines of its own choosing.
            if (!hasControlCharacters(referrer))
                headers = QStringLiteral("Referer: ") + referrer + kCrLf;
        }
    }
    const QString accept = AcceptLine();
    // Headers that already hold exactly this line are kept as they are, which avoids sending it
    // twice; otherwise it goes in front of them.
    plan.headers = headers.contains(accept) ? headers : accept + headers;
    return plan;
}

// Searches the last five characters for the ending instead of requiring it at the very end, so one
// further character is tolerated: "report.pdf#" still matches through ".PDF#".
bool PageExtensionIsAnOleAutomationForbiddenType(const QString &address)
{
    return address.trimmed().right(5).toUpper().contains(QStringLiteral(".PDF"));
}

// Recognises script links that do nothing. The void forms may be followed by more text, while the
// bare forms must be the whole address: "JAVASCRIPT:" taken as a prefix would match every script
// link.
bool IsScriptOnlyLink(const QString &upUrl)
{
    static const QStringList prefixes { QStringLiteral("JAVASCRIPT:VOID(NULL)"), QStringLiteral("JAVASCRIPT:VOID(0)"),
                                        QStringLiteral("JAVASCRIPT: VOID(NULL)"),
                                        QStringLiteral("JAVASCRIPT: VOID(0)") };
    static const QStringList whole { QStringLiteral("JAVASCRIPT"),    QStringLiteral("JAVASCRIPT:;"),
                                     QStringLiteral("JAVASCRIPT:"),   QStringLiteral("JAVASCRIPT;"),
                                     QStringLiteral("JAVASCRIPT: ;"), QStringLiteral("JAVASCRIPT : ;"),
                                     QStringLiteral("JAVASCRIPT :"),  QStringLiteral("JAVASCRIPT ;") };
    for (const QString &p : prefixes)
        if (upUrl.startsWith(p))
            return true;
    return whole.contains(upUrl);
}

// Looks for one of the close calls and then makes sure that the name really ends after "CLOSE", so
// a function with a longer name is not mistaken for it.
bool IsScriptCloseLink(const QString &upUrl)
{
    static const QStringList calls {
        QStringLiteral("JAVASCRIPT:SELF.CLOSE"),    QStringLiteral("JAVASCRIPT:WINDOW.CLOSE"),
        QStringLiteral("JAVASCRIPT:PARENT.CLOSE"),  QStringLiteral("JAVASCRIPT: SELF.CLOSE"),
        QStringLiteral("JAVASCRIPT: WINDOW.CLOSE"), QStringLiteral("JAVASCRIPT: PARENT.CLOSE")
    };
    bool any = false;
    for (const QString &c : calls)
        any = any || upUrl.contains(c);
    if (!any)
        return false;
    // Both searches succeed here, because each entry of the list holds "JAVASCRIPT:" with "CLOSE"
    // behind it. For "JAVASCRIPT:WINDOW.CLOSE()" the word is at 18 and the character at 23 is "(",
    // which gives true; in "JAVASCRIPT:WINDOW.CLOSEPOPUP()" it is "P", which gives false.
    const QString part = upUrl.mid(upUrl.indexOf(QStringLiteral("JAVASCRIPT:")));
    const int close = part.indexOf(QStringLiteral("CLOSE"));
    const int next = close + 5;
    if (next >= part.size())
        return true;
    static const QString nameChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_");
    return !nameChars.contains(part.at(next));
}

TCloseLinkAction ScriptCloseLinkAction(const QString &upUrl, bool activeSlot, bool topLevel)
{
    if (!IsScriptCloseLink(upUrl))
        return TCloseLinkAction::None;
    // Asked before the frame level, so a close link in a tab that is not active is just cancelled,
    // even when it comes from the top-level page.
    if (!activeSlot)
        return TCloseLinkAction::CancelOnly;
    // A frame (an advertisement, say) must not close the user's tab on its own.
    return topLevel ? TCloseLinkAction::CloseTab : TCloseLinkAction::AskThenClose;
}

// Looks at the last five characters alone and takes what follows the first dot among them:
// "/X.HTML" gives "HTML" and "/X.PDF" gives "PDF". With no dot the five characters themselves come
// back, so "/HOME" gives "/HOME" and callers cannot take the result for a real extension without
// comparing it.
QString AddressExtension(const QString &upUrl)
{
    const QString last = upUrl.right(5);
    const int dot = last.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return last;
    return last.mid(dot + 1).trimmed();
}

QString FeedOfferCandidate(const QString &navUrl, const QString &ext)
{
    const QString up = navUrl.toUpper();
    const QString trimmedUp = navUrl.trimmed().toUpper();
    int start = -1;
    QString source = navUrl;
    if (trimmedUp.startsWith(QStringLiteral("FEED:"))) {
        // The index 5 counts from the trimmed text, so the source has to be trimmed too; the other
        // branches find their index in the untrimmed address and cut that.
        source = navUrl.trimmed();
        start = 5;
    } else if (up.contains(QStringLiteral("URL=HTTP://FEEDS.FEEDBURNER.COM/"))) {
        start = up.indexOf(QStringLiteral("URL=HTTP://FEEDS.FEEDBURNER.COM/")) + 4;
    } else if (up.contains(QStringLiteral("FEEDURL="))) {
        start = up.indexOf(QStringLiteral("FEEDURL=")) + 8;
    } else if (up.contains(QStringLiteral("ADDFEED"))) {
        start = up.indexOf(QStringLiteral("ADDFEED")) + 7;
    } else if (up.contains(QStringLiteral("RSSURL="))) {
        start = up.indexOf(QStringLiteral("RSSURL=")) + 7;
    } else if (ext == QStringLiteral("RSS")) {
        const int http = up.indexOf(QStringLiteral("HTTP://"), 4); // the fifth character or later
        start = http >= 0 ? http : 0;
    }
    if (start < 0)
        return QString();
    QString candidate = source.mid(start).trimmed();
    // Whatever stands between the marker and the address, such as "?u=" after "ADDFEED", is
    // dropped with this search.
    const int http = candidate.toUpper().indexOf(QStringLiteral("HTTP://"));
    if (http < 0)
        return QString();
    return candidate.mid(http).trimmed();
}

// Lowers zone level 3 to 1 for a tab of level 1 and leaves every other pair as it is. It matters
// when the result goes into EffectiveTrustLevel, which takes the larger number: for zone 3 and tab
// 1 that gives 1, where the unchanged zone level would give 3.
int ZoneTrustForTab(int zoneLevel, int tabTrustLevel)
{
    return (zoneLevel == 3 && tabTrustLevel == 1) ? 1 : zoneLevel;
}

int EffectiveTrustLevel(int tabTrustLevel, int zoneTrustLevel)
{
    return qMax(tabTrustLevel, zoneTrustLevel);
}

// The address is tested first, then the caption without regard to case. The status numbers carry a
// blank on both sides so that "Route 4040" does not count as an error; a number at the very start
// or end of the caption is therefore not recognised by itself.
bool IsErrorPage(const QString &address, const QString &caption)
{
    if (address.toUpper().contains(QStringLiteral("RES://")))
        return true;
    static const QStringList words { QStringLiteral(" 401 "),
                                     QStringLiteral(" 402 "),
                                     QStringLiteral(" 403 "),
                                     QStringLiteral(" 404 "),
                                     QStringLiteral(" 405 "),
                                     QStringLiteral(" 406 "),
                                     QStringLiteral(" 407 "),
                                     QStringLiteral(" 500 "),
                                     QStringLiteral(" 502 "),
                                     QStringLiteral(" 503 "),
                                     QStringLiteral("CANNOT FIND SERVER"),
                                     QStringLiteral("SERVER ERROR"),
                                     QStringLiteral("BAD GATEWAY"),
                                     QStringLiteral("SERVICE UNAVAILABLE"),
                                     QStringLiteral("NOT FOUND"),
                                     QStringLiteral("CANNOT BE FOUND"),
                                     QStringLiteral("UNAUTHORIZED"),
                                     QStringLiteral("PROXY AUTHENTICATION"),
                                     QStringLiteral("BAD REQUEST") };
    const QString up = caption.toUpper();
    for (const QString &w : words)
        if (up.contains(w))
            return true;
    return false;
}

QString ErrorCaption(const QString &cleanedTitle)
{
    return QStringLiteral("  Error ") + cleanedTitle;
}

// True for a refresh tag whose delay is a single digit below 2, thus 0 or 1. The four words are a
// quick test first; the delay is then read from behind the first "CONTENT" that follows "REFRESH".
bool IsImmediateRefresh(const QString &text, bool scriptsForbidden)
{
    const QString up = text.toUpper();
    for (const char *word : { "REFRESH", "META", "CONTENT", "URL" })
        if (!up.contains(QLatin1String(word)))
            return false;
    // Positions counted from 1; a missing marker counts as 0.
    const int refresh = up.indexOf(QStringLiteral("REFRESH")) + 1;
    const int noscriptEnd = up.indexOf(QStringLiteral("</NOSCRIPT>")) + 1;
    const int noscriptStart = up.indexOf(QStringLiteral("<NOSCRIPT>")) + 1;
    // A refresh between the first noscript tags counts only where scripts are forbidden, as
    // otherwise the block does not apply. With no such tags both positions are 0 and the test
    // passes.
    if (!(scriptsForbidden || refresh >= noscriptEnd || refresh <= noscriptStart))
        return false;
    // The position counts from 1, so taking 1 off and adding 7 lands just behind the word
    // "REFRESH"; one more passes over the character after it, normally the closing quote.
    QString s = text.mid(refresh - 1 + 7 + 1);
    const int content = s.indexOf(QStringLiteral("CONTENT"), 0, Qt::CaseInsensitive);
    if (content < 0)
        return false;
    s = s.mid(content + 7 + 1);
    // For CONTENT="0; URL=x" the equals sign has already been passed, the quote is skipped here
    // and the digits read are "0", which gives true. "10" has two digits and a missing number has
    // none, so both give false.
    int i = 0;
    static const QString skip = QStringLiteral("=\"' \r\n\t");
    while (i < s.size() && skip.contains(s.at(i)))
        ++i;
    QString digits;
    while (i < s.size() && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9'))
        digits += s.at(i++);
    return digits.size() == 1 && digits.toInt() < 2;
}

// Picks the caption by the first rule that fits: blank page, file type, picture, then the page
// title. For a PDF it also sets *thumbAllowed to false; it writes nothing there in other cases, so
// the caller must set a starting value. The pointer may be null.
QString NavigationCaption(const TCaptionFacts &facts, const QString &blankPageText, bool *thumbAllowed)
{
    if (facts.address == QStringLiteral("about:blank"))
        return blankPageText;
    const QString ext = facts.ext.toUpper();
    if (ext == QStringLiteral("PDF")) {
        if (thumbAllowed)
            *thumbAllowed = false;
        return QStringLiteral("  (pdf file) ") + facts.fileName;
    }
    if (ext == QStringLiteral("TXT"))
        return QStringLiteral("  (text file) ") + facts.fileName;
    if (ext == QStringLiteral("XML"))
        return QStringLiteral("  (xml file) ") + facts.fileName;
    if (facts.isPicture)
        return QStringLiteral("  (picture) ") + facts.fileName;
    const QString title = facts.title.trimmed();
    if (title.isEmpty())
        return QStringLiteral("  (web page) ");
    return QStringLiteral("  ") + title + QStringLiteral(" ");
}

QString FinishNavigationCaption(const QString &cleanedCaption)
{
    QString caption = cutBeforeTextTag(cleanedCaption);
    const QString tail = splitTrailingBlanks(caption);
    // One "#" is removed if it is the last character and the only one: "News#" becomes "News", but
    // "C# news#" stays. An empty caption gives -1 on both sides of the comparison, hence the test
    // for first >= 0 before the chop.
    const int first = caption.indexOf(QLatin1Char('#'));
    if (first >= 0 && first == caption.size() - 1)
        caption.chop(1);
    return withTwoBlankPrefix(caption + tail);
}

// Returns an empty string when the title gives no caption: when it is blank or starts with the
// text tag, and for pictures and PDFs, which NavigationCaption names by their file name.
QString TitleChangeCaption(const QString &title, const QString &location, const QString &ext)
{
    const QString t = title.trimmed();
    if (t.isEmpty() || t.startsWith(kTextTag))
        return QString();
    static const QStringList pictures { QStringLiteral(".JPG"),  QStringLiteral(".GIF"), QStringLiteral(".BMP"),
                                        QStringLiteral(".JPEG"), QStringLiteral(".ICO"), QStringLiteral(".TIF"),
                                        QStringLiteral(".TIFF"), QStringLiteral(".PNG"), QStringLiteral(".JFIF"),
                                        QStringLiteral(".DIB"),  QStringLiteral(".JPE") };
    // The longest endings in the list have five characters with their dot, so this piece can hold
    // any of them.
    const QString last = location.trimmed().right(5).toUpper();
    for (const QString &p : pictures)
        if (last.contains(p))
            return QString();
    if (ext.toUpper() == QStringLiteral("PDF"))
        return QString();
    return QStringLiteral("  ") + t + QStringLiteral(" ");
}

bool TitleIsOnlyTheAddress(const QString &title, const QString &location)
{
    const auto bare = [](QString text) {
        text = text.trimmed();
        const int scheme = text.indexOf(QStringLiteral("://"));
        if (scheme > 0)
            text = text.mid(scheme + 3);
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
        return text.toLower();
    };
    const QString t = bare(title);
    return t.isEmpty() || t == QLatin1String("about:blank") || t == bare(location);
}

QString CapturedWindowCaption(const QTime &when)
{
    return QStringLiteral("  captured new window (at ") + when.toString(QStringLiteral("hh:mm:ss")) +
        QStringLiteral(")");
}

// Differs from FinishNavigationCaption in removing a whole run of "#" at the end, up to nine
// characters. Trailing blanks are set aside first, as they would hide the run.
QString FinishTitleCaption(const QString &cleanedCaption)
{
    QString caption = cutBeforeTextTag(cleanedCaption);
    const QString tail = splitTrailingBlanks(caption);
    int run = 0;
    while (run < caption.size() && caption.at(caption.size() - 1 - run) == QLatin1Char('#'))
        ++run;
    // The first "#" must be where the closing run begins. In "News###" the run is 3 and the first
    // one is at 7 - 3 = 4, so all three go; in "C# news##" the first is at 1 and nothing is
    // removed.
    if (run > 0 && caption.indexOf(QLatin1Char('#')) == caption.size() - run)
        caption.chop(qMin(run, 9));
    return withTwoBlankPrefix(caption + tail);
}

// The first list is matched in any case and the second exactly as written, so a new phrase for the
// first list must be in upper case or it will not match.
bool PageMessageSuppressed(const QString &text)
{
    static const QStringList upper { QStringLiteral("OBJECT ERROR"), QStringLiteral("STACK OVERFLOW"),
                                     QStringLiteral("OUT OF MEMORY") };
    static const QStringList exact { QStringLiteral("want to close this window"),
                                     QStringLiteral("is trying to close the window"),
                                     QStringLiteral("Internet Explorer cannot open the Internet site"),
                                     QStringLiteral("Your current security settings prohibit"),
                                     QStringLiteral("this page may not display as intended"),
                                     QStringLiteral("the page may not display correctly"),
                                     QStringLiteral("An ActiveX control on this page") };
    const QString up = text.toUpper();
    for (const QString &w : upper)
        if (up.contains(w))
            return true;
    for (const QString &w : exact)
        if (text.contains(w))
            return true;
    return false;
}

// Keeps the low eight bits of the page's style, the buttons and the glyph, and drops all others:
// 0x1134 becomes 0x34. A page therefore cannot choose any further behaviour of the box.
quint32 PageMessageBoxStyle(quint32 pageStyle)
{
    constexpr quint32 buttonBits = 0x0000000F;
    constexpr quint32 glyphBits = 0x000000F0;
    return pageStyle & (buttonBits | glyphBits);
}

TScriptErrorAnswer ScriptErrorDecision(const TScriptErrorFacts &f)
{
    TScriptErrorAnswer a;
    const bool nullKind = f.message.contains(QStringLiteral("is null or not an object")) ||
        f.message == QStringLiteral("Object required");
    // An error of the null kind stops the script once the count passes 10, unless the page is
    // secure; any error stops it past 30. So a count of 11 with "Object required" ends the script
    // on an ordinary page, while a secure page goes on up to 30. Closing down stops it at any
    // count.
    if ((nullKind && f.count > 10 && !f.secure) || f.count > 30 || f.shuttingDown || f.closingAllTabs) {
        a.continueScript = false;
        return a;
    }
    // While several pages are still loading the answer keeps its default values, and the
    // notification below is not decided.
    if (!f.multiLoadComplete)
        return a;
    a.notify = f.activeSlot && f.count <= 10;
    return a;
}

// The rules are ordered by rank: a blank tab has its own level, then a level set for the new tab,
// then the mini browser's menu, then the level of the source tab. Moving one changes which of them
// wins.
int NewTabTrustLevel(const TNewTabFacts &f)
{
    if (f.blank)
        return f.blankTabTrustLevel > 0 ? f.blankTabTrustLevel : 0;
    // Any value other than 9 is used as it stands; 9 is what lets the later rules decide.
    if (f.newTabTrustLevel != 9)
        return f.newTabTrustLevel;
    if (f.fromMiniBrowserMenu)
        return f.miniBrowserTrustLevel == 1 ? 1 : 0;
    // A source tab of level 1 passes that level on, except when the context menu opened the tab
    // without naming a level, where the default applies. Other source levels give 0.
    if (f.sourceTrustLevel == 1)
        return f.fromContextMenuNoLevel ? f.defaultTrustLevel : 1;
    return 0;
}

QString FixUpNavAddress(const QString &url, const QString &aboutClicks)
{
    const QString up = url.toUpper();
    if (url.isEmpty() || up.startsWith(QStringLiteral("JAVASCRIPT:")) || up.startsWith(QStringLiteral("HTTP")) ||
        up.startsWith(QStringLiteral("FILE:///")) || url.indexOf(QStringLiteral(":\\")) == 1 ||
        url.startsWith(QLatin1Char('/')) || url.compare(QStringLiteral("about:blank"), Qt::CaseInsensitive) == 0 ||
        url.compare(aboutClicks, Qt::CaseInsensitive) == 0)
        return url;
    return QStringLiteral("http://") + url;
}

bool DataSourceAddressAllowed(const QString &url)
{
    // The engine ignores tabs, line breaks and leading control characters in an address, so
    // they are dropped before the scheme is looked at ("java\tscript:" is a script address).
    QString s;
    // The ordinary blank, 0x20, is dropped too, wherever it stands. The cleaned copy serves the
    // decision alone; the caller's address is not changed.
    for (const QChar c : url)
        if (c.unicode() > 0x20 && c.unicode() != 0x7F)
            s += c;
    s = s.toLower();
    if (s.isEmpty())
        return false;
    if (s.startsWith(QStringLiteral("http://")) || s.startsWith(QStringLiteral("https://")) ||
        s.startsWith(QStringLiteral("ftp://")))
        return true;
    const int colon = s.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return true; // a bare host name; the fix-up makes it an http address
    // Decides whether the text before the colon can be a scheme. "mailto:a" can, and with no digit
    // after the colon it is refused; so is "host:", where nothing follows. The dot in
    // "host.example:8080" rules a scheme out, and the address is accepted.
    const QString scheme = s.left(colon);
    for (const QChar c : scheme)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-')))
            return true; // "host.example:8080/..." has no scheme of its own
    // "host:8080" (digits after the colon) is a host with a port, not a scheme.
    return colon + 1 < s.size() && s.at(colon + 1).isDigit();
}

// Both the host test and the message address take the name from here, so a change applies to the
// two together.
QString BlockedHost()
{
    return QStringLiteral("crashsafari.com");
}

// Matches the host itself and its subdomains. The dot put in front for the second test keeps out a
// different host whose name merely ends in the same letters.
bool IsBlockedHost(const QString &host)
{
    const QString up = host.trimmed().toUpper();
    const QString blocked = BlockedHost().toUpper();
    return up == blocked || up.endsWith(QLatin1Char('.') + blocked);
}

QString BlockedHostMessageAddress()
{
    return QStringLiteral("about:Corvalon prevented the malicious website \"") + BlockedHost() +
        QStringLiteral("\" from crashing your browsing session.");
}

// All the conditions must hold together. userNavTicksLeft has to be exactly -9, whereas any
// negative value will do for userNewWindowTicksLeft, so the two counts are not interchangeable.
bool IsUnattendedSelfReload(const TSelfReloadFacts &f)
{
    return f.location == f.navUrl && f.userNavTicksLeft == -9 && f.userNewWindowTicksLeft < 0 && !f.secure &&
        !f.inFront;
}

namespace {
QString withoutOneTrailingSlash(QString s)
{
    // Takes off a single slash, which makes "a.com/" equal to "a.com" but leaves "a.com//"
    // different from both.
    if (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}
} // namespace

bool ShouldRecordBackHistory(const TBackRecordFacts &f)
{
    const QString sNew = withoutOneTrailingSlash(f.navUrl.trimmed().toLower());
    const QString sCur = withoutOneTrailingSlash(f.tabUrl.trimmed().toLower());
    const QString sLast = withoutOneTrailingSlash(f.newestBackUrl.trimmed());
    // The tab's address must differ from the newest back entry, which prevents a double entry, and
    // from the new address, as going to the same page is no step. Startup, a missing active tab,
    // back, forward and refresh moves, script links and tabs without a caption are ruled out too.
    return sLast != sCur && sNew != sCur && !f.startingUp && !f.activeTPWasNil && !f.backFwdNav && !f.refreshNav &&
        !f.caption.trimmed().isEmpty() && !f.scriptLink;
}

TCapturedTabStep CapturedTabMarksForNavigation(const TCapturedTabMarks &marks, const QString &tabUrl,
                                               const QString &navUrl, const QString &targetFrame,
                                               bool navFromVisitedList)
{
    static const QString kBlank = QStringLiteral("about:blank");
    // A captured address with this value is not compared with the new one below, so a mismatch
    // does not clear the tab's marks.
    static const QString kNoURL = QStringLiteral("capdNoURL");
    TCapturedTabStep step;
    TCapturedTabMarks &m = step.marks;
    // The work is done on a copy inside the result; the caller's marks stay as they were until it
    // takes over step.marks.
    m = marks;
    const bool noPage = tabUrl.isEmpty() || tabUrl == kBlank;
    // A tab that a click captured and that has no page yet: its first page is the one it was
    // captured for, in the frame it was recorded for or, with no frame, any page but the blank
    // one (an empty target names no frame, so the blank page a new window starts with is not
    // taken for the captured page).
    if (m.byClick && noPage &&
        ((!targetFrame.isEmpty() && targetFrame == m.capturedFrameName) ||
         (m.capturedFrameName.isEmpty() && targetFrame.isEmpty() && navUrl != kBlank))) {
        m.capturedFrameName = targetFrame;
        m.capturedUrl = navUrl;
    }
    if (!noPage && navUrl != tabUrl) {
        // The tab leaves its page: it loses its opener, and its captured mark unless a marked
        // click sends it to the captured address in the recorded frame.
        m.captured = m.byMarkedClick && targetFrame == m.capturedFrameName && navUrl == m.capturedUrl;
        if (!m.captured)
            m.byClick = false;
        // The opener goes even when the captured mark was kept just above, because the page that
        // was opened from it is being left.
        m.openerSlot = 0;
        step.showGenericGlyph = !navFromVisitedList;
    } else if (!m.capturedUrl.isEmpty() && m.capturedUrl != kNoURL &&
               (navUrl == kBlank || navUrl.isEmpty() || navUrl != m.capturedUrl)) {
        // A captured tab whose first page is not the captured one. (A tab that was not captured
        // has no captured address: a new tab keeps the opener it was opened from.)
        m.captured = false;
        m.byClick = false;
        m.openerSlot = 0;
    }
    return step;
}

// Turns progress into the top and height of a bar. From the third row on, top plus height is 19,
// so the bar grows upwards from a fixed lower edge. A maximum of 0 or less counts as no progress
// and avoids the division; 25 of 100 is 0.25, which picks the row below 0.3: top 16, height 3.
TIndicatorGeometry BackgroundProgressIndicator(int progress, int progressMax)
{
    const float r = progressMax > 0 ? float(progress) / float(progressMax) : 0.0f;
    static const struct
    {
        float below;
        int top, height;
    } rows[] = { { 0.1f, 18, 0 }, { 0.2f, 17, 0 }, { 0.3f, 16, 3 }, { 0.4f, 15, 4 }, { 0.5f, 14, 5 },
                 { 0.6f, 13, 6 }, { 0.7f, 12, 7 }, { 0.8f, 11, 8 }, { 0.9f, 10, 9 } };
    // The first row whose limit lies above the ratio wins, so the rows must stay in rising order;
    // from 0.9 on the full bar is returned.
    for (const auto &row : rows)
        if (r < row.below)
            return { row.top, row.height };
    return { 8, 11 };
}

// The checks run from final to temporary. A window going away comes first, then the reasons to
// free the timer, then the reasons to wait, so a document already parsed is freed even while a
// mouse button is held down.
TParseTick ParseTimerTick(const TParseTickFacts &f)
{
    if (f.windowGoingAway)
        return TParseTick::StayDisabled;
    const bool nothingToParse = IsBlankAddress(f.activeTabUrl) || f.activeTabUrl.trimmed() == f.aboutClicks ||
        f.location.toUpper().contains(QStringLiteral("RES://"));
    // The nothing-to-parse test looks at the active tab, so it frees the timer only if
    // parseTimerSlot is neither that tab's slot nor 777. In those two cases the later checks
    // decide.
    if (f.docParsed || f.closingAllTabs ||
        (nothingToParse && f.parseTimerSlot != 777 && f.parseTimerSlot != f.activeSlot))
        return TParseTick::Free;
    if (!f.leftButtonUp)
        return TParseTick::WaitForMouse;
    if (!f.multiLoadComplete || f.closingMultipleTabs)
        return TParseTick::WaitForBatch;
    if (f.readyState == 0)
        return TParseTick::FreeAndForgetFeeds;
    return TParseTick::Parse;
}

// The index is the slot and the value its position; slot 0 is left alone. With slots 1 to 3 at
// positions 1, 2, 3, putting slot 4 after position 1 moves slots 2 and 3 to 3 and 4 and gives slot
// 4 position 2.
TSlotPositions PositionsWithTabInsertedAfter(const TSlotPositions &positions, int newSlot, int sourcePosition)
{
    TSlotPositions result = positions;
    // The new slot is passed over because its old value is replaced afterwards; the others behind
    // the source move up by one to leave the gap it fills.
    for (int slot = 1; slot < int(result.size()); ++slot)
        if (slot != newSlot && result[slot] > sourcePosition)
            ++result[slot];
    if (newSlot >= 1 && newSlot < int(result.size()))
        result[newSlot] = sourcePosition + 1;
    return result;
}

} // namespace NavDecisions
