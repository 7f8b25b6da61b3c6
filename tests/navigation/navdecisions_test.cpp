/*
 * Checks the navigation decisions as plain functions, with no window, engine or network: a test
 * fills in facts or strings, calls a function and compares the answer. String rules run through
 * tables of input and expected result, with near misses beside the hits. Where a rule takes a
 * struct of facts, a baseline is often copied and changed in one place, so that a different answer
 * points to that fact. Some functions work in pairs, as with trust levels and captions, where the
 * result of the first goes into the second.
 */
#include "navigation/navdecisions.h"

#include <gtest/gtest.h>

using namespace NavDecisions;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TEST(NavGoPlan, BlankAddressesHeadersAndReferrerMarker)
{
    // The line is taken from the code under test, so the rows check where it stands, not its
    // wording.
    const QString accept = AcceptLine();
    struct Row
    {
        const char *url;
        const char *headers;
        bool blank;
        const char *expectUrl;
        QString expectHeaders;
    };
    const Row rows[] = {
        { "", "", true, "", QString() },
        { "about:blank", "", true, "about:blank", QString() },
        { "  ", " ", true, "  ", QString() },
        // Headers given: the blank branch is skipped and the Accept line is put in front.
        { "about:blank", "X-A: 1\r\n", false, "about:blank", accept + QStringLiteral("X-A: 1\r\n") },
        // Headers that already hold the Accept line are sent unchanged.
        { "http://a.example/", nullptr, false, "http://a.example/", accept + QStringLiteral("X-B: 2\r\n") },
        // The marker at character 11 or later becomes a Referer line.
        { "http://abc[REF:http://r.example/", "", false, "http://abc",
          accept + QStringLiteral("Referer: http://r.example/") + kCrLf },
        { "http://a.example/page[REF:HTTP://r.example/x", "", false, "http://a.example/page",
          accept + QStringLiteral("Referer: HTTP://r.example/x") + kCrLf },
        // At character 10 it stays in the address.
        { "http://ab[REF:http://r.example/", "", false, "http://ab[REF:http://r.example/", accept },
        // With caller headers the marker is not looked at.
        { "http://abc[REF:http://r.example/", "X-C: 3\r\n", false, "http://abc[REF:http://r.example/",
          accept + QStringLiteral("X-C: 3\r\n") },
        // A referrer with a line break would add header lines: it is dropped with the marker.
        { "http://abc[REF:http://r.example/\r\nCookie: x=1", "", false, "http://abc", accept },
    };
    for (const Row &r : rows) {
        const QString headers = r.headers ? QString::fromUtf8(r.headers) : accept + QStringLiteral("X-B: 2\r\n");
        const TGoPlan plan = PlanGo(QString::fromUtf8(r.url), headers);
        SCOPED_TRACE(r.url);
        EXPECT_EQ(plan.blankBranch, r.blank);
        // For a blank plan only the flag is checked; the row's address and headers are not
        // compared.
        if (r.blank)
            continue;
        EXPECT_EQ(plan.url, QString::fromUtf8(r.expectUrl));
        EXPECT_EQ(plan.headers, r.expectHeaders);
    }
    EXPECT_TRUE(PlanGo(QStringLiteral(" JavaScript:go()"), QString()).scriptAddress);
    EXPECT_FALSE(PlanGo(QStringLiteral("http://x.example/"), QString()).scriptAddress);
}

TEST(NavGoPlan, PdfPagesAreNotAutomated)
{
    // One character after ".pdf", a blank or an "x", still counts; with the three of "?ab" the
    // address no longer does. Case is ignored.
    const std::pair<const char *, bool> rows[] = {
        { "http://x.example/a.pdf", true },   { "http://x.example/A.PDF ", true },
        { "http://x.example/a.pdfx", true },  { "http://x.example/a.pdf?ab", false },
        { "http://x.example/a.html", false }, { "", false },
    };
    for (const auto &[url, expect] : rows)
        EXPECT_EQ(PageExtensionIsAnOleAutomationForbiddenType(QString::fromUtf8(url)), expect) << url;
}

TEST(NavBeforeNavigate, ScriptOnlyLinks)
{
    // After the scheme only blanks, a colon, a semicolon or a VOID of 0 or NULL may follow. A call
    // such as GO(), or the lone X behind the semicolon, makes it more than an empty script link.
    const std::pair<const char *, bool> rows[] = {
        { "JAVASCRIPT:VOID(0)", true }, { "JAVASCRIPT:VOID(0);", true }, { "JAVASCRIPT: VOID(NULL)", true },
        { "JAVASCRIPT:", true },        { "JAVASCRIPT ;", true },        { "JAVASCRIPT : ;", true },
        { "JAVASCRIPT", true },         { "JAVASCRIPT:GO()", false },    { "JAVASCRIPT:;X", false },
        { "HTTP://X.EXAMPLE/", false },
    };
    for (const auto &[url, expect] : rows)
        EXPECT_EQ(IsScriptOnlyLink(QString::fromUtf8(url)), expect) << url;
}

TEST(NavBeforeNavigate, ScriptCloseLinksAndWhoMayCloseTheTab)
{
    // The name must end after CLOSE: brackets, a semicolon or nothing may follow, but CLOSEALL and
    // CLOSE_X are other names. The same words in an http address do not count.
    const std::pair<const char *, bool> rows[] = {
        { "JAVASCRIPT:WINDOW.CLOSE()", true },      { "JAVASCRIPT:SELF.CLOSE", true },
        { "JAVASCRIPT: PARENT.CLOSE();", true },    { "JAVASCRIPT:WINDOW.CLOSEALL()", false },
        { "JAVASCRIPT:WINDOW.CLOSE_X()", false },   { "JAVASCRIPT:DOCLOSE()", false },
        { "HTTP://X.EXAMPLE/WINDOW.CLOSE", false },
    };
    for (const auto &[url, expect] : rows)
        EXPECT_EQ(IsScriptCloseLink(QString::fromUtf8(url)), expect) << url;

    const QString close = QStringLiteral("JAVASCRIPT:WINDOW.CLOSE()");
    // The two flags decide together: both true closes at once, the first alone asks, and the
    // second alone only cancels the link.
    EXPECT_EQ(ScriptCloseLinkAction(close, true, true), TCloseLinkAction::CloseTab);
    // A frame of the active tab (an advertisement) does not close the tab without asking.
    EXPECT_EQ(ScriptCloseLinkAction(close, true, false), TCloseLinkAction::AskThenClose);
    EXPECT_EQ(ScriptCloseLinkAction(close, false, true), TCloseLinkAction::CancelOnly);
    EXPECT_EQ(ScriptCloseLinkAction(QStringLiteral("JAVASCRIPT:GO()"), true, true), TCloseLinkAction::None);
}

TEST(NavBeforeNavigate, FeedOffers)
{
    const std::pair<const char *, const char *> rows[] = {
        { "feed:http://f.example/rss.xml", "http://f.example/rss.xml" },
        { "feed://f.example/rss.xml", "" },
        { "feed:javascript:alert(1)", "" },
        { "http://s.example/add?feedurl=http://f.example/a.xml&x=1", "http://f.example/a.xml&x=1" },
        { "http://s.example/x?rssurl=http://f.example/b", "http://f.example/b" },
        { "http://f.example/news.rss", "http://f.example/news.rss" },
        { "http://f.example/a.html", "" },
    };
    for (const auto &[url, expect] : rows) {
        const QString u = QString::fromUtf8(url);
        EXPECT_EQ(FeedOfferCandidate(u, AddressExtension(u.toUpper())), QString::fromUtf8(expect)) << url;
    }
    // At most five characters are kept, counted from the end: TORRENT becomes RRENT. A dot with
    // nothing behind it gives an empty extension.
    EXPECT_EQ(AddressExtension(QStringLiteral("HTTP://X/A.TORRENT")), QStringLiteral("RRENT"));
    EXPECT_EQ(AddressExtension(QStringLiteral("HTTP://X/A.")), QString());
    EXPECT_EQ(AddressExtension(QStringLiteral("HTTP://X/A.RSS")), QStringLiteral("RSS"));
}

TEST(NavTrust, ZoneAndTabLevels)
{
    struct Row
    {
        int zone, tab, zoneForTab, effective;
    };
    const Row rows[] = {
        { 3, 1, 1, 1 }, // a Jungle-safe tab stays Jungle-safe on an ordinary page
        { 5, 1, 5, 5 }, // ... but runs a trusted site's scripts
        { 1, 3, 1, 3 }, // a Cautious tab is never lowered by its zone
        { 3, 3, 3, 3 }, { 1, 1, 1, 1 }, { 3, 5, 3, 5 },
    };
    for (const Row &r : rows) {
        // The first result goes into the second call. In every row the effective level is the
        // larger of the tab's level and the adjusted zone level: zone 3 with tab 1 gives 1, then
        // 1; zone 1 with tab 3 gives 1, then 3.
        const int z = ZoneTrustForTab(r.zone, r.tab);
        EXPECT_EQ(z, r.zoneForTab) << r.zone << "/" << r.tab;
        EXPECT_EQ(EffectiveTrustLevel(r.tab, z), r.effective) << r.zone << "/" << r.tab;
    }
}

TEST(NavComplete, ErrorPagesAndImmediateRefresh)
{
    // A res: address is an error page even with a meaningless caption. Elsewhere the caption
    // decides, and 404 counts only as a number of its own: "Error 404 here" does, "404x" does not.
    const std::tuple<const char *, const char *, bool> errors[] = {
        { "http://x.example/", "  Page Not Found ", true }, { "res://ieframe.dll/dnserror.htm", "  x ", true },
        { "http://x.example/", "  Error 404 here ", true }, { "http://x.example/", "  404x ", false },
        { "http://x.example/", "  Welcome ", false },       { "http://x.example/", "  Bad Gateway ", true },
    };
    for (const auto &[url, caption, expect] : errors)
        EXPECT_EQ(IsErrorPage(QString::fromUtf8(url), QString::fromUtf8(caption)), expect) << caption;
    EXPECT_EQ(ErrorCaption(QStringLiteral("Not Found")), QStringLiteral("  Error Not Found"));

    auto meta = [](const char *delay) {
        return QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"%1; url=http://y.example/\">")
            .arg(QString::fromUtf8(delay));
    };
    EXPECT_TRUE(IsImmediateRefresh(meta("0"), false));
    EXPECT_TRUE(IsImmediateRefresh(meta("1"), false));
    EXPECT_FALSE(IsImmediateRefresh(meta("2"), false));
    // Ten begins with the digit 1 but is no delay of 0 or 1, so the whole number has to be read.
    EXPECT_FALSE(IsImmediateRefresh(meta("10"), false));
    EXPECT_FALSE(IsImmediateRefresh(QStringLiteral("<meta name=x content=y> url"), false));
    const QString inNoscript = QStringLiteral("<head><noscript><meta http-equiv=refresh content=\"0;url=/x\">"
                                              "</noscript></head>");
    EXPECT_FALSE(IsImmediateRefresh(inNoscript, false)); // scripts run: the block is ignored
    EXPECT_TRUE(IsImmediateRefresh(inNoscript, true));
}

TEST(NavComplete, CaptionsOfCompletedNavigations)
{
    // One set of facts is changed step by step through the test, so the order of the checks
    // matters: the title stays empty once cleared, and the file name a.pdf is still there for the
    // TXT and the blank page.
    TCaptionFacts f;
    f.address = QStringLiteral("http://x.example/a.html");
    f.title = QStringLiteral(" Hello ");
    f.ext = QStringLiteral("HTML");
    bool thumb = true;
    EXPECT_EQ(FinishNavigationCaption(NavigationCaption(f, QString(), &thumb)), QStringLiteral("  Hello "));
    EXPECT_TRUE(thumb);
    f.title.clear();
    EXPECT_EQ(NavigationCaption(f, QString()), QStringLiteral("  (web page) "));
    f.address = QStringLiteral("http://x.example/d/a.pdf");
    f.fileName = QStringLiteral("a.pdf");
    f.ext = QStringLiteral("pdf");
    // The flag was true after the ordinary page and must come back false for the pdf.
    EXPECT_EQ(NavigationCaption(f, QString(), &thumb), QStringLiteral("  (pdf file) a.pdf"));
    EXPECT_FALSE(thumb);
    f.ext = QStringLiteral("TXT");
    EXPECT_EQ(NavigationCaption(f, QString()), QStringLiteral("  (text file) a.pdf"));
    f.address = QStringLiteral("about:blank");
    EXPECT_EQ(FinishNavigationCaption(NavigationCaption(f, QString())), QStringLiteral("  "));

    // A single "#" before the closing blank goes, two stay, and one inside the text stays. The
    // text tag is cut off with everything behind it, the closing blank too. A caption without
    // leading blanks gets two.
    const std::pair<const char *, const char *> finish[] = {
        { "  Title# ", "  Title " }, { "  Title## ", "  Title## " },
        { "  A#B ", "  A#B " },      { "  Page#CorvalTextTag_123 ", "  Page" },
        { "Plain", "  Plain" },
    };
    for (const auto &[in, out] : finish)
        EXPECT_EQ(FinishNavigationCaption(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(NavStatus, TitleChangeCaptions)
{
    const QString page = QStringLiteral("http://x.example/a.html");
    EXPECT_EQ(TitleChangeCaption(QStringLiteral(" Hello "), page, QStringLiteral("HTML")), QStringLiteral("  Hello "));
    // An empty answer means there is no new caption: for the picture and the pdf file, for a title
    // that begins with the text tag and for one of blanks.
    EXPECT_EQ(TitleChangeCaption(QStringLiteral("Hi"), QStringLiteral("http://x.example/p.jpg"), QStringLiteral("JPG")),
              QString());
    EXPECT_EQ(TitleChangeCaption(QStringLiteral("Hi"), QStringLiteral("http://x.example/d.pdf"), QStringLiteral("PDF")),
              QString());
    EXPECT_EQ(TitleChangeCaption(QStringLiteral("#CorvalTextTag_1"), page, QString()), QString());
    EXPECT_EQ(TitleChangeCaption(QStringLiteral("  "), page, QString()), QString());

    // Unlike with the captions of completed navigations, a run of "#" goes from the end here:
    // three leave none, ten leave one. With another "#" inside the text, as in "A#B#", none goes.
    const std::pair<const char *, const char *> finish[] = {
        { "  T### ", "  T " },
        { "  A#B# ", "  A#B# " },
        { "  T#", "  T" },
        { "  T########## ", "  T# " }, // at most nine go
        { "  T#CorvalTextTag_9 ", "  T" },
    };
    for (const auto &[in, out] : finish)
        EXPECT_EQ(FinishTitleCaption(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// The engine names a page without a title after its address; only a real title ends a captured
// window's caption.
TEST(NavStatus, TitleThatIsOnlyTheAddress)
{
    const QString page = QStringLiteral("http://127.0.0.1:8765/linked");
    // Scheme and closing slash may differ, so both spellings of the page's address count as no
    // title, like an empty one and about:blank. Another path on the same host is taken as a real
    // title.
    const std::pair<const char *, bool> cases[] = {
        { "", true },
        { "about:blank", true },
        { "127.0.0.1:8765/linked", true },
        { "http://127.0.0.1:8765/linked/", true },
        { "Linked", false },
        { "127.0.0.1:8765/other", false },
    };
    for (const auto &[title, onlyAddress] : cases)
        EXPECT_EQ(TitleIsOnlyTheAddress(QString::fromUtf8(title), page), onlyAddress) << title;
    EXPECT_EQ(CapturedWindowCaption(QTime(9, 5, 7)), QStringLiteral("  captured new window (at 09:05:07)"));
}

TEST(NavScriptMessages, SuppressionAndTheBoxStyleAPageMayChoose)
{
    EXPECT_TRUE(PageMessageSuppressed(QStringLiteral("Stack overflow at line 3")));
    EXPECT_TRUE(PageMessageSuppressed(QStringLiteral("Do you want to close this window?")));
    EXPECT_FALSE(PageMessageSuppressed(QStringLiteral("DO YOU WANT TO CLOSE THIS WINDOW?"))); // exact case
    EXPECT_FALSE(PageMessageSuppressed(QStringLiteral("Hello")));

    // Only the low part with the buttons and the icon is left: 0x1031 is 0x1000 plus 0x31 and
    // becomes 0x31.
    const std::pair<quint32, quint32> styles[] = {
        { 0x0, 0x0 },           { 0x1, 0x1 }, { 0x30, 0x30 }, { 0x1031, 0x31 }, // system-modal dropped
        { 0x40000, 0x0 }, // topmost dropped
        { 0x200000, 0x0 }, // service notification dropped
        { 0x80000 | 0x4, 0x4 }, // right-aligned text dropped
    };
    for (const auto &[in, out] : styles)
        EXPECT_EQ(PageMessageBoxStyle(in), out) << std::hex << in;
}

TEST(NavScriptMessages, ScriptErrorsAreCountedAndLimited)
{
    // The baseline is an ordinary error in the active slot; its first occurrence is notified and
    // lets the script go on.
    auto facts = [](int count, const char *message = "x is undefined") {
        TScriptErrorFacts f;
        f.count = count;
        f.message = QString::fromUtf8(message);
        f.activeSlot = true;
        return f;
    };
    TScriptErrorAnswer a = ScriptErrorDecision(facts(1));
    EXPECT_TRUE(a.continueScript);
    EXPECT_TRUE(a.notify);
    a = ScriptErrorDecision(facts(11));
    EXPECT_TRUE(a.continueScript);
    EXPECT_FALSE(a.notify);
    // The message matters at this count: the eleventh "Object required" stops the script, while
    // the eleventh ordinary error above only goes without a notice. The tenth still lets the
    // script run.
    EXPECT_FALSE(ScriptErrorDecision(facts(11, "Object required")).continueScript);
    EXPECT_TRUE(ScriptErrorDecision(facts(10, "Object required")).continueScript);
    TScriptErrorFacts secure = facts(11, "Object required");
    secure.secure = true;
    EXPECT_TRUE(ScriptErrorDecision(secure).continueScript);
    // At 31 the count alone stops the script, though the message is the ordinary one.
    EXPECT_FALSE(ScriptErrorDecision(facts(31)).continueScript);
    TScriptErrorFacts background = facts(1);
    background.activeSlot = false;
    EXPECT_FALSE(ScriptErrorDecision(background).notify);
    TScriptErrorFacts batch = facts(1);
    batch.multiLoadComplete = false;
    EXPECT_FALSE(ScriptErrorDecision(batch).notify);
    EXPECT_TRUE(ScriptErrorDecision(batch).continueScript);
    TScriptErrorFacts closing = facts(1);
    closing.shuttingDown = true;
    EXPECT_FALSE(ScriptErrorDecision(closing).continueScript);
}

TEST(NavNewTabs, TrustLevelOfANewTab)
{
    struct Row
    {
        bool blank;
        int blankLevel, chosen;
        bool mini;
        int miniLevel, source;
        bool ctxNoLevel;
        int expect;
    };
    // A blank tab takes its own level, even 0, whatever was chosen. Otherwise a chosen level other
    // than 9 counts. With 9 the level comes from the mini browser, or is the default 3 for a
    // context menu without a level, and else comes from the source tab. A mini browser or source
    // level equal to the default gives 0: source 3 yields 0, source 1 yields 1.
    const Row rows[] = {
        { true, 5, 9, false, 0, 3, false, 5 },  { true, 0, 1, false, 0, 1, false, 0 },
        { false, 0, 5, false, 0, 1, false, 5 }, { false, 0, 9, true, 1, 3, false, 1 },
        { false, 0, 9, true, 3, 1, false, 0 },  { false, 0, 9, false, 0, 1, true, 3 },
        { false, 0, 9, false, 0, 1, false, 1 }, { false, 0, 9, false, 0, 3, false, 0 },
    };
    int i = 0;
    for (const Row &r : rows) {
        TNewTabFacts f;
        f.blank = r.blank;
        f.blankTabTrustLevel = r.blankLevel;
        f.newTabTrustLevel = r.chosen;
        f.fromMiniBrowserMenu = r.mini;
        f.miniBrowserTrustLevel = r.miniLevel;
        f.sourceTrustLevel = r.source;
        f.fromContextMenuNoLevel = r.ctxNoLevel;
        f.defaultTrustLevel = 3;
        EXPECT_EQ(NewTabTrustLevel(f), r.expect) << "row " << i++;
    }
}

TEST(NavNewTabs, AddressFixUpAndAddressesFromOutsideData)
{
    const QString clicks = QStringLiteral("about:clicks");
    const std::pair<const char *, const char *> fix[] = {
        { "example.com", "http://example.com" },
        { "http://x.example", "http://x.example" },
        { "JavaScript:go()", "JavaScript:go()" },
        { "file:///tmp/a", "file:///tmp/a" },
        { "C:\\a", "C:\\a" },
        { "/home/a", "/home/a" },
        { "About:Blank", "About:Blank" },
        { "about:clicks", "about:clicks" },
        { "", "" },
    };
    for (const auto &[in, out] : fix)
        EXPECT_EQ(FixUpNavAddress(QString::fromUtf8(in), clicks), QString::fromUtf8(out)) << in;

    // "localhost:8080" passes although its colon looks like that of a scheme. A leading blank,
    // capitals or a tab inside the word do not hide a script address. The refusal has to come from
    // this check, as the fix-up above passes "JavaScript:go()" on unchanged.
    const std::pair<const char *, bool> data[] = {
        { "http://x.example/story", true },
        { "https://x.example/", true },
        { "example.com/a", true },
        { "localhost:8080/x", true },
        { "javascript:alert(1)", false },
        { " JAVASCRIPT:alert(1)", false },
        { "java\tscript:alert(1)", false },
        { "vbscript:x", false },
        { "file:///etc/passwd", false },
        { "data:text/html,x", false },
        { "", false },
    };
    for (const auto &[in, out] : data)
        EXPECT_EQ(DataSourceAddressAllowed(QString::fromUtf8(in)), out) << in;
}

TEST(NavBeforeNavigate, BlockedHostAndLookAlikes)
{
    EXPECT_TRUE(IsBlockedHost(BlockedHost()));
    EXPECT_TRUE(IsBlockedHost(QStringLiteral("www.") + BlockedHost().toUpper()));
    EXPECT_FALSE(IsBlockedHost(QStringLiteral("not") + BlockedHost()));
    EXPECT_FALSE(IsBlockedHost(BlockedHost() + QStringLiteral(".example")));
    EXPECT_TRUE(
        BlockedHostMessageAddress().startsWith(QStringLiteral("about:Corvalon prevented the malicious website \"")));
}

TEST(NavBeforeNavigate, UnattendedSelfReloads)
{
    TSelfReloadFacts f;
    // One address in both fields makes this a self reload; the other facts keep their defaults,
    // and each single change below is enough to turn the answer.
    f.location = f.navUrl = QStringLiteral("http://x.example/");
    EXPECT_TRUE(IsUnattendedSelfReload(f));
    TSelfReloadFacts front = f;
    front.inFront = true;
    EXPECT_FALSE(IsUnattendedSelfReload(front));
    TSelfReloadFacts user = f;
    user.userNavTicksLeft = 12;
    EXPECT_FALSE(IsUnattendedSelfReload(user));
    TSelfReloadFacts window = f;
    window.userNewWindowTicksLeft = 150;
    EXPECT_FALSE(IsUnattendedSelfReload(window));
    TSelfReloadFacts secure = f;
    secure.secure = true;
    EXPECT_FALSE(IsUnattendedSelfReload(secure));
    TSelfReloadFacts other = f;
    other.navUrl = QStringLiteral("http://x.example/next");
    EXPECT_FALSE(IsUnattendedSelfReload(other));
}

TEST(NavBeforeNavigate, BackHistoryRecordOfThePageLeft)
{
    // The baseline goes from page a to page b with a real caption, which earns a line in the
    // history; each case below takes away one condition.
    TBackRecordFacts f;
    f.navUrl = QStringLiteral("http://x.example/b");
    f.tabUrl = QStringLiteral("http://x.example/a");
    f.caption = QStringLiteral("  A ");
    EXPECT_TRUE(ShouldRecordBackHistory(f));
    TBackRecordFacts same = f;
    same.navUrl = QStringLiteral("HTTP://x.example/a/"); // the same page modulo case and one "/"
    EXPECT_FALSE(ShouldRecordBackHistory(same));
    TBackRecordFacts newest = f;
    newest.newestBackUrl = QStringLiteral("http://x.example/a/"); // already the newest line
    EXPECT_FALSE(ShouldRecordBackHistory(newest));
    TBackRecordFacts blank = f;
    blank.caption = QStringLiteral("  ");
    EXPECT_FALSE(ShouldRecordBackHistory(blank));
    // Each flag is reached through a pointer to member and set on a fresh copy, so it has to block
    // the record on its own.
    for (bool TBackRecordFacts::*flag :
         { &TBackRecordFacts::startingUp, &TBackRecordFacts::activeTPWasNil, &TBackRecordFacts::backFwdNav,
           &TBackRecordFacts::refreshNav, &TBackRecordFacts::scriptLink }) {
        TBackRecordFacts g = f;
        g.*flag = true;
        EXPECT_FALSE(ShouldRecordBackHistory(g));
    }
}

// A captured tab's marks as its pages come and go: the first page of a tab a click captured is
// the captured address; leaving the page loses the opener, and the captured mark unless a marked
// click sends the tab to the captured address in the recorded frame; a tab opened without an
// address keeps its mark until it has a page of its own.
TEST(NavCapturedTab, MarksFollowTheTabsNavigations)
{
    const QString a = QStringLiteral("http://a.example/");
    const QString b = QStringLiteral("http://b.example/");
    const QString blank = QStringLiteral("about:blank");
    // In the marks this word takes the place of an address the tab does not have yet.
    const QString noUrl = QStringLiteral("capdNoURL");
    TCapturedTabMarks popup; // a page's window captured by a click, no address yet
    popup.captured = popup.byClick = true;
    popup.capturedUrl = noUrl;
    popup.openerSlot = 2;
    // The sets are built by copying, so link also has the capture, the click and opener 2 of
    // popup. A change to popup reaches the four sets derived from it, but not newTab.
    TCapturedTabMarks link = popup; // a link captured by a click
    link.capturedUrl = a;
    TCapturedTabMarks marked = link; // ... by a marked click
    marked.byMarkedClick = true;
    TCapturedTabMarks unclicked = popup; // a window no click asked for
    unclicked.byClick = false;
    TCapturedTabMarks unclickedLink = link;
    unclickedLink.byClick = false;
    TCapturedTabMarks newTab; // a tab opened beside its source, not captured
    newTab.openerSlot = 2;

    struct Row
    {
        const char *what;
        TCapturedTabMarks before;
        QString tabUrl, navUrl, frame;
        bool fromVisitedList;
        bool captured, byClick;
        QString capturedUrl, capturedFrame;
        int opener;
        bool genericGlyph;
    };
    // Leaving page a for b drops the capture, the click and the opener (2 becomes 0) but keeps the
    // captured address. The generic glyph then shows, except when the visited list was used or the
    // tab had no page yet. A first page aimed at frame "f" keeps the mark and leaves capdNoURL in
    // place. A marked click back to a keeps the capture, yet still loses the opener.
    const Row rows[] = {
        { "popup's first page", popup, QString(), a, QString(), false, true, true, a, QString(), 2, false },
        { "popup's first page into a frame", popup, blank, a, QStringLiteral("f"), false, true, true, noUrl, QString(),
          2, false },
        { "popup's blank page", popup, QString(), blank, QString(), false, true, true, noUrl, QString(), 2, false },
        { "unclicked window's first page", unclicked, QString(), a, QString(), false, true, false, noUrl, QString(), 2,
          false },
        { "link reloads its page", link, a, a, QString(), false, true, true, a, QString(), 2, false },
        { "link leaves its page", link, a, b, QString(), false, false, false, a, QString(), 0, true },
        { "chosen in the visited list", link, a, b, QString(), true, false, false, a, QString(), 0, false },
        { "marked click to the captured page", marked, b, a, QString(), false, true, true, a, QString(), 0, true },
        { "marked click elsewhere", marked, a, b, QString(), false, false, false, a, QString(), 0, true },
        { "no click, no page, another address", unclickedLink, QString(), b, QString(), false, false, false, a,
          QString(), 0, false },
        { "no page, the blank page", link, blank, blank, QString(), false, false, false, a, QString(), 0, false },
        { "new tab's first page", newTab, a, a, QString(), false, false, false, QString(), QString(), 2, false },
        { "new tab leaves its page", newTab, a, b, QString(), false, false, false, QString(), QString(), 0, true },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const TCapturedTabStep step =
            CapturedTabMarksForNavigation(r.before, r.tabUrl, r.navUrl, r.frame, r.fromVisitedList);
        EXPECT_EQ(step.marks.captured, r.captured);
        EXPECT_EQ(step.marks.byClick, r.byClick);
        EXPECT_EQ(step.marks.capturedUrl, r.capturedUrl);
        EXPECT_EQ(step.marks.capturedFrameName, r.capturedFrame);
        EXPECT_EQ(step.marks.openerSlot, r.opener);
        EXPECT_EQ(step.showGenericGlyph, r.genericGlyph);
    }
}

TEST(NavStatus, BackgroundProgressIndicator)
{
    // Only the share counts: 4500 of 10000 gives the same as 45 of 100. Below 10 percent nothing
    // shows, and at 10 the top moves while the height is still 0. From 20 percent on top and
    // height add up to 19, so the lower edge stays put while the bar grows. A maximum of 0 counts
    // as no progress.
    const std::tuple<int, int, int, int> rows[] = {
        // progress, max, top, height
        { 0, 100, 18, 0 },      { 9, 100, 18, 0 },  { 10, 100, 17, 0 }, { 20, 100, 16, 3 },  { 45, 100, 14, 5 },
        { 4500, 10000, 14, 5 }, { 89, 100, 10, 9 }, { 90, 100, 8, 11 }, { 100, 100, 8, 11 }, { 5, 0, 18, 0 },
    };
    for (const auto &[p, m, top, height] : rows) {
        const TIndicatorGeometry g = BackgroundProgressIndicator(p, m);
        EXPECT_EQ(g.top, top) << p << "/" << m;
        EXPECT_EQ(g.height, height) << p << "/" << m;
    }
}

TEST(NavParseTimer, TickDecisions)
{
    // This baseline is ready to parse: the slots match and no fact stands against it. The cases go
    // back to it with f = page, so that earlier changes do not pile up.
    TParseTickFacts page;
    page.activeTabUrl = QStringLiteral("http://x.example/");
    page.aboutClicks = QStringLiteral("about:clicks");
    page.location = page.activeTabUrl;
    page.activeSlot = 4;
    page.parseTimerSlot = 4;
    EXPECT_EQ(ParseTimerTick(page), TParseTick::Parse);

    TParseTickFacts f = page;
    f.windowGoingAway = true;
    EXPECT_EQ(ParseTimerTick(f), TParseTick::StayDisabled);
    f = page;
    f.docParsed = true;
    EXPECT_EQ(ParseTimerTick(f), TParseTick::Free);
    f = page;
    f.activeTabUrl = QStringLiteral("about:blank");
    f.parseTimerSlot = 2; // armed for another slot
    EXPECT_EQ(ParseTimerTick(f), TParseTick::Free);
    f.parseTimerSlot = 777; // armed during a batch: goes on
    EXPECT_EQ(ParseTimerTick(f), TParseTick::Parse);
    f = page;
    f.location = QStringLiteral("res://ieframe.dll/x");
    f.parseTimerSlot = 1;
    EXPECT_EQ(ParseTimerTick(f), TParseTick::Free);
    f = page;
    f.leftButtonUp = false;
    EXPECT_EQ(ParseTimerTick(f), TParseTick::WaitForMouse);
    // A batch still loading and several tabs being closed give the same answer: the parse is put
    // off, and the timer is not freed.
    f = page;
    f.multiLoadComplete = false;
    EXPECT_EQ(ParseTimerTick(f), TParseTick::WaitForBatch);
    f = page;
    f.closingMultipleTabs = true;
    EXPECT_EQ(ParseTimerTick(f), TParseTick::WaitForBatch);
    f = page;
    f.readyState = 0;
    EXPECT_EQ(ParseTimerTick(f), TParseTick::FreeAndForgetFeeds);
}

TEST(NavNewTabs, LinkTabLandsBesideItsSource)
{
    TSlotPositions before;
    // A slot without a tab has position -1. Slots count from 1 and positions from 0, so slot 1
    // stands at position 0.
    before.fill(-1);
    for (int slot = 1; slot <= 5; ++slot)
        before[slot] = slot - 1; // five tabs in slot order
    // A link from the third tab (position 2) opens in slot 6.
    const TSlotPositions after = PositionsWithTabInsertedAfter(before, 6, 2);
    // Position 3 is the one right after the source. The tabs that stood at 3 and 4 move up to 4
    // and 5, those before them stay, and the empty slot 7 keeps its -1.
    EXPECT_EQ(after[6], 3);
    EXPECT_EQ(after[1], 0);
    EXPECT_EQ(after[2], 1);
    EXPECT_EQ(after[3], 2);
    EXPECT_EQ(after[4], 4);
    EXPECT_EQ(after[5], 5);
    EXPECT_EQ(after[7], -1);
    // From the last tab the new one simply follows it.
    const TSlotPositions last = PositionsWithTabInsertedAfter(before, 9, 4);
    // Slot number and position are independent: slot 9 follows at position 5 although slots 6 to 8
    // are empty.
    EXPECT_EQ(last[9], 5);
    EXPECT_EQ(last[5], 4);
}
