// The answer to a page's request for a new window, as tables over plain facts.
#include "navigation/navnewwindowdecision.h"
#include "protection/popuprules.h"

#include <gtest/gtest.h>

using namespace NewWindowDecision;

namespace {

// Stands in for the link's own address and, in the _blank facts, for the new window's address too.
// Its host differs from the source page's host, in keeping with sameSite being false.
const QString kLink = QStringLiteral("http://other.example/page.html");

// A left click on a link with target "_blank" in the active Cautious tab of an ordinary page.
TNewWindowFacts clickedBlankLink()
{
    // Fields not set here keep the struct's defaults, and many rows below lean on them. The popup
    // level, for instance, is set only where a row needs something other than level 2, so changing
    // a default changes what those rows test.
    TNewWindowFacts f;
    f.userInited = true;
    f.firstUserInited = true;
    f.clickFlag = true;
    f.tag = QStringLiteral("A");
    f.linkFound = true;
    f.linkUrl = kLink;
    f.linkKind = QStringLiteral("Anchor");
    f.linkTarget = QStringLiteral("_blank");
    f.bannedElement = false;
    f.newWindowUrl = kLink;
    f.locationUrl = QStringLiteral("http://source.example/");
    // The site comparison is handed in as a finished fact. A later row turns it to true while both
    // addresses still name different hosts, and expects the answer to change with the flag.
    f.sameSite = false;
    return f;
}

// A script's window.open while the page loads: no user action, no element acted on.
TNewWindowFacts unrequestedScriptPopup()
{
    TNewWindowFacts f;
    // Says that nothing on the page was acted on. The user flags and the click flag are left at
    // their defaults, so no sign of a user action reaches the decision.
    f.noElement = true;
    f.newWindowUrl = QStringLiteral("http://ads.example/pop");
    f.locationUrl = QStringLiteral("http://source.example/");
    f.sameSite = false;
    return f;
}

// A button whose click script opens a window.
TNewWindowFacts clickedScriptButton()
{
    TNewWindowFacts f;
    f.userInited = true;
    f.firstUserInited = true;
    f.clickFlag = true;
    f.tag = QStringLiteral("BUTTON");
    // Marks the element's script as one that opens windows. With the click it makes the request a
    // popup (destination kind 2), where the clicked _blank link gives a plain window (kind 1).
    f.scriptedOpener = true;
    f.bannedElement = false;
    f.newWindowUrl = QStringLiteral("http://source.example/popup.html");
    f.locationUrl = QStringLiteral("http://source.example/");
    return f;
}

} // namespace

// The rows pin how the bits combine. 0x2 needs a partner: with 0x4 it gives both user flags, with
// 0x10 only userInited. 0x8 suffices alone for userInited and overrideKey. 0x1 cancels the rest,
// so 0x1 | 0x2 | 0x4 yields nothing although 0x2 | 0x4 would count as the user's.
TEST(NewWindowFlags, UserFlagFromTheRequestFlags)
{
    struct Row
    {
        quint32 flags;
        bool user;
        bool first;
        bool overrideKey;
    };
    const Row rows[] = {
        { 0x0, false, false, false },
        { 0x2 | 0x4, true, true, false }, // user-initiated, first window
        { 0x2, false, false, false }, // user-initiated alone is not enough
        { 0x8, true, false, true }, // the new-tab key
        { 0x2 | 0x4 | 0x8, true, true, true }, // the engine's new-tab gesture
        { 0x10 | 0x2, true, false, false },
        { 0x10, false, false, false },
        { 0x1 | 0x2 | 0x4, false, false, false }, // a page being unloaded
        { 0x40, false, false, false }, // from a dialog's child
    };
    for (const Row &r : rows) {
        const TUserFlag flag = UserFlagFromRequestFlags(r.flags);
        // The flags are streamed as a decimal number, so a failure in the row 0x10 | 0x2 is
        // reported as 18. EXPECT keeps the loop going, and one run shows all the rows that differ.
        EXPECT_EQ(flag.userInited, r.user) << r.flags;
        EXPECT_EQ(flag.firstUserInited, r.first) << r.flags;
        EXPECT_EQ(flag.overrideKey, r.overrideKey) << r.flags;
    }
}

TEST(NewWindowFlags, ClickScriptWordsAndLinkTypes)
{
    // The sample scripts are all upper case, so these checks do not settle how lower-case script
    // is treated.
    EXPECT_TRUE(ScriptLooksLikeWindowOpener(QStringLiteral("WINDOW.OPEN('X.HTML')")));
    EXPECT_TRUE(ScriptLooksLikeWindowOpener(QStringLiteral("SHOWPOP(3)")));
    // A window size in the arguments is enough, even when the function's name says nothing about
    // opening a window.
    EXPECT_TRUE(ScriptLooksLikeWindowOpener(QStringLiteral("F(WIDTH=300)")));
    // This text begins with WINDOW.OPEN, so a bare search for those letters would take it for an
    // opener. The match has to tell the two calls apart.
    EXPECT_FALSE(ScriptLooksLikeWindowOpener(QStringLiteral("WINDOW.OPENNEWTAB('X')"))); // the page's own tabs
    EXPECT_FALSE(ScriptLooksLikeWindowOpener(QStringLiteral("SUBMITFORM()")));
    EXPECT_FALSE(ScriptLooksLikeWindowOpener(QString()));

    // The file ending is matched without regard to case, and in the next check a query after it
    // does not hide it: p.JPG and p.jpeg?x=1 give the same text.
    EXPECT_EQ(LinkTypeText(QStringLiteral("http://a.example/p.JPG"), false), QStringLiteral("JPEG Image"));
    EXPECT_EQ(LinkTypeText(QStringLiteral("http://a.example/p.jpeg?x=1"), false), QStringLiteral("JPEG Image"));
    // QString compares null and empty as equal, so this accepts either form of "no type text".
    EXPECT_EQ(LinkTypeText(QStringLiteral("http://a.example/p.html"), false), QString());
    EXPECT_EQ(LinkTypeText(QStringLiteral("http://a.example/map"), true), QStringLiteral("(area element)"));
}

TEST(NewWindowFlags, TabTrustLevelAndProcessArgument)
{
    // The first argument is the requesting tab's level, the second that of its page's zone. A
    // result of 0 is no level of its own but asks for the default for new tabs.
    EXPECT_EQ(NewWindowTabTrustLevel(1, 3), 1); // Jungle-safe stays Jungle-safe
    EXPECT_EQ(NewWindowTabTrustLevel(3, 3), 0); // the default level for new tabs
    EXPECT_EQ(NewWindowTabTrustLevel(5, 3), 0); // a Trusted tab's window is not trusted
    EXPECT_EQ(NewWindowTabTrustLevel(3, 5), 3); // a page of the trusted zone: Cautious
    // The zone outranks the tab here: level 1 is kept with zone 3 but becomes 3 with zone 5.
    EXPECT_EQ(NewWindowTabTrustLevel(1, 5), 3);

    const QString url = QStringLiteral("http://a.example/x?y=1");
    // The level travels as a marker appended to the address: T for 5, C for 3, J for 1.
    EXPECT_EQ(NewProcessArgument(url, 5), url + QStringLiteral(":::<<<T>>>:::"));
    EXPECT_EQ(NewProcessArgument(url, 3), url + QStringLiteral(":::<<<C>>>:::"));
    EXPECT_EQ(NewProcessArgument(QStringLiteral("  ") + url, 1), url + QStringLiteral(":::<<<J>>>:::"));
    // A level without a letter still yields an argument, with ERROR in the marker, whereas an
    // address that is refused yields an empty string.
    EXPECT_EQ(NewProcessArgument(url, 0), url + QStringLiteral(":::<<<ERROR>>>:::"));
    EXPECT_EQ(NewProcessArgument(QStringLiteral("https://a.example/"), 3),
              QStringLiteral("https://a.example/:::<<<C>>>:::"));
    // The page cannot choose the new process's level through its address.
    EXPECT_EQ(NewProcessArgument(url + QStringLiteral(":::<<<T>>>:::"), 1), url + QStringLiteral(":::<<<J>>>:::"));
    // Only web addresses are handed on; nothing that reads as a command or a file.
    EXPECT_EQ(NewProcessArgument(QStringLiteral("file:///etc/passwd"), 3), QString());
    EXPECT_EQ(NewProcessArgument(QStringLiteral("javascript:alert(1)"), 3), QString());
    EXPECT_EQ(NewProcessArgument(QStringLiteral("[sfl]"), 3), QString());
    // A blank inside the address refuses it, while the leading blanks in the earlier check are
    // merely trimmed. The same holds for a line break, which could otherwise begin a second entry.
    EXPECT_EQ(NewProcessArgument(QStringLiteral("http://a.example/x y"), 3), QString());
    EXPECT_EQ(NewProcessArgument(QStringLiteral("http://a.example/x\n[sfl]"), 3), QString());
    EXPECT_EQ(NewProcessArgument(QString(), 3), QString());
}

TEST(NewWindowFlags, PopupBlockDecisionAndFocusedElement)
{
    using PopupRules::ShouldZapPop;
    // The arguments are the popup level, whether the user clicked, and whether "allow 1 set" is
    // armed. Level 1 lets the window through without a click, level 2 wants a click, and level 3
    // blocks even that.
    EXPECT_FALSE(ShouldZapPop(1, false, false));
    EXPECT_TRUE(ShouldZapPop(2, false, false));
    EXPECT_FALSE(ShouldZapPop(2, true, false));
    EXPECT_TRUE(ShouldZapPop(3, true, false)); // block all, also a click
    EXPECT_FALSE(ShouldZapPop(3, true, true)); // unless "allow 1 set" is armed
    // A level outside 1..3 blocks as the strictest level: also a click, unless "allow 1 set".
    for (const int level : { 0, -1, 4, 7 }) {
        EXPECT_TRUE(ShouldZapPop(level, false, false)) << level;
        EXPECT_TRUE(ShouldZapPop(level, true, false)) << level;
        EXPECT_FALSE(ShouldZapPop(level, true, true)) << level;
        // Out-of-range levels are not clamped to the nearest valid one: 0 and -1 lie next to the
        // permissive level 1 and still become 3.
        EXPECT_EQ(PopupRules::ValidPopupLevel(level), 3) << level;
    }

    using PopupRules::ElementIsABannedTagForPopups;
    struct Row
    {
        const char *tag;
        const char *markup;
        bool banned;
    };
    // Several rows come in pairs that differ in one respect. INPUT is banned for a HISTORY.GO
    // script but not for OPENIT, and P is banned with a click script but not without one.
    const Row rows[] = {
        { "", "", true }, // no element
        { "BODY", "<BODY>", true },
        { "A", "<A HREF=\"X\" ONCLICK=\"F();\">", false }, // neutral, script or not
        { "INPUT", "<INPUT TYPE=BUTTON ONCLICK=\"HISTORY.GO(-1)\">", true },
        { "INPUT", "<INPUT TYPE=BUTTON ONCLICK=\"OPENIT();\">", false },
        { "LI", "<LI>", true }, // structural
        { "P", "<P ONCLICK=\"OPENIT();\">", true }, // not neutral, script-like
        { "P", "<P>TEXT</P>", false },
        { "SPAN", "<SPAN ONCLICK=\"HISTORY.GO(1)\">", true },
    };
    for (const Row &r : rows)
        EXPECT_EQ(ElementIsABannedTagForPopups(QString::fromLatin1(r.tag), QString::fromLatin1(r.markup)), r.banned)
            << r.tag << " " << r.markup;
}

// The gate gives two separate answers, whether to cancel and which notice to raise. Closing all
// tabs cancels with notice 1, while a window going away cancels with notice 0, so neither value
// can be derived from the other.
TEST(NewWindowGate, FirstEventBlocksOnlyListedPagesAndClosingWindows)
{
    struct Row
    {
        const char *name;
        TFirstEventFacts facts;
        bool cancel;
        int notify;
    };
    TFirstEventFacts plain;
    TFirstEventFacts listed = plain;
    // listAnswer stays at its default here, which means the lists do not allow the page. The
    // listed variants below copy these facts and change one field each, so each shows a single
    // reason for passing.
    listed.listsInUse = true;
    TFirstEventFacts listedAllowed = listed;
    listedAllowed.listAnswer = 1;
    TFirstEventFacts listedClick = listed;
    listedClick.clickFlag = true;
    TFirstEventFacts listedSecure = listed;
    listedSecure.secure = true;
    TFirstEventFacts closing;
    closing.closingAllTabs = true;
    TFirstEventFacts goingAway;
    goingAway.windowGoingAway = true;
    const Row rows[] = {
        { "no lists: left to the second event", plain, false, 0 },
        { "lists in use, blocked without a click", listed, true, 1 },
        { "lists allow the page", listedAllowed, false, 0 },
        { "a click passes level 2", listedClick, false, 0 },
        { "secure page", listedSecure, false, 0 },
        { "closing all tabs", closing, true, 1 },
        { "going away", goingAway, true, 0 },
    };
    for (const Row &r : rows) {
        const TGate gate = FirstEventGate(r.facts);
        EXPECT_EQ(gate.cancel, r.cancel) << r.name;
        EXPECT_EQ(gate.notifyKind, r.notify) << r.name;
    }
}

TEST(NewWindowDecide, OutcomesOfTheRequests)
{
    struct Row
    {
        const char *name;
        TNewWindowFacts facts;
        // In this table the route and the kind agree: Tab and NewProcess go with kind 1, while
        // MiniBrowser, PopupTab and NoFreeTabs go with kind 2. Cancelled requests leave the kind
        // unchecked.
        TRoute route;
        int notify;
        int kind; // -1: not checked
    };
    // push_back copies the facts into the row, so a block may go on changing f after a push and
    // add a second row without disturbing the first.
    std::vector<Row> rows;
    rows.push_back({ "clicked _blank link: a tab", clickedBlankLink(), TRoute::Tab, 0, 1 });
    {
        TNewWindowFacts f = clickedBlankLink();
        f.byContextMenu = true;
        f.linkUnderMouse = kLink;
        rows.push_back({ "from the page's menu: a further process", f, TRoute::NewProcess, 0, 1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        f.freeSlot = false;
        rows.push_back({ "all slots in use, plain link: a further process", f, TRoute::NewProcess, 0, 1 });
    }
    rows.push_back({ "unrequested script popup, level 2", unrequestedScriptPopup(), TRoute::Cancel, 1, -1 });
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        f.popLevel = 3;
        rows.push_back({ "unrequested script popup, level 3", f, TRoute::Cancel, 1, -1 });
    }
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        f.popLevel = 1;
        rows.push_back({ "unrequested script popup, level 1: a plain window", f, TRoute::Tab, 0, 1 });
    }
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        // The level stays at its default, which cancels the same request above; "allow 1 set"
        // alone turns it into a tab.
        f.allow1 = true;
        rows.push_back({ "unrequested popup with allow 1 set", f, TRoute::Tab, 0, 1 });
    }
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        f.noElement = false;
        f.tag = QStringLiteral("BODY");
        // A scripted opener under the pointer does not replace a click: the request is still
        // cancelled and reported.
        f.scriptedOpener = true;
        rows.push_back({ "script popup, pointer over the page body", f, TRoute::Cancel, 1, -1 });
    }
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        f.fromActiveSlot = false;
        rows.push_back({ "background tab without a click", f, TRoute::Cancel, 1, -1 });
    }
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        f.fromActiveSlot = false;
        // Level 1 would let this window through, so the cancel comes from the secure active tab.
        // Notice 4 sets it apart from an ordinary blocked popup, which gives 1.
        f.popLevel = 1;
        f.activeTabSecure = true;
        rows.push_back({ "background tab, level 1, active tab secure", f, TRoute::Cancel, 4, -1 });
    }
    rows.push_back({ "clicked script button: a popup", clickedScriptButton(), TRoute::MiniBrowser, 0, 2 });
    {
        TNewWindowFacts f = clickedScriptButton();
        f.popCatcherOn = true;
        rows.push_back({ "clicked script button, Pop Catcher on", f, TRoute::PopupTab, 0, 2 });
    }
    {
        TNewWindowFacts f = clickedScriptButton();
        f.popCatcherOn = true;
        // Catching a popup needs a slot, so a full set ends in NoFreeTabs. The next row has no
        // slot either, but its mini browser window does not need one.
        f.freeSlot = false;
        rows.push_back({ "Pop Catcher on, no free slot", f, TRoute::NoFreeTabs, 0, 2 });
    }
    {
        TNewWindowFacts f = clickedScriptButton();
        f.freeSlot = false;
        rows.push_back({ "no free slot, Pop Catcher off: a mini browser", f, TRoute::MiniBrowser, 0, 2 });
    }
    {
        TNewWindowFacts f = clickedScriptButton();
        // Has the effect of Pop Catcher for this request although Pop Catcher itself is not
        // switched on.
        f.catchNext = true;
        rows.push_back({ "a replayed script link is caught in a tab", f, TRoute::PopupTab, 0, 2 });
    }
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        f.secure = true;
        f.activeTabSecure = true;
        rows.push_back({ "secure active tab: no popup rule, a mini browser", f, TRoute::MiniBrowser, 0, 2 });
    }
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        f.secure = true;
        f.fromActiveSlot = false;
        f.popCatcherOn = true;
        rows.push_back({ "secure background tab, Pop Catcher on: a tab", f, TRoute::PopupTab, 0, 2 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        f.listsInUse = true;
        // An answer of 2 stands for the blocked list and 1 for the allowed list. The click that
        // opens a tab elsewhere does not outweigh the 2, but "allow 1 set" in the second row does.
        f.listAnswer = 2;
        rows.push_back({ "page on the blocked list, even with a click", f, TRoute::Cancel, 1, -1 });
        f.allow1 = true;
        rows.push_back({ "blocked list with allow 1 set: the click rules", f, TRoute::Tab, 0, 1 });
    }
    {
        TNewWindowFacts f = unrequestedScriptPopup();
        f.listsInUse = true;
        f.listAnswer = 1;
        f.noElement = false;
        f.tag = QStringLiteral("DIV");
        rows.push_back({ "page on the allowed list", f, TRoute::Tab, 0, 1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        // userInited and clickFlag remain set, so the row shows a harmful destination being
        // cancelled despite signs of a user action.
        f.firstUserInited = false;
        f.harmfulDestination = true;
        rows.push_back({ "link to a harmful site", f, TRoute::Cancel, 1, -1 });
        f.sameSite = true;
        rows.push_back({ "harmful-looking link on its own site", f, TRoute::Tab, 0, 1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        // All three marks of a user action are cleared together, so that no click is left to speak
        // for the banned element.
        f.clickFlag = false;
        f.userInited = false;
        f.firstUserInited = false;
        f.bannedElement = true;
        f.linkFound = false;
        f.tag = QStringLiteral("P");
        rows.push_back({ "no click, focused element banned", f, TRoute::Cancel, 1, -1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        // clickFlag remains true here while both user flags are cleared, so the click flag alone
        // does not carry a history.go script through.
        f.focusedScriptHasHistoryGo = true;
        f.userInited = false;
        f.firstUserInited = false;
        rows.push_back({ "history.go script without a user action", f, TRoute::Cancel, 1, -1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        f.multiLoadComplete = false;
        f.clickFlag = false;
        f.userInited = false;
        f.firstUserInited = false;
        rows.push_back({ "while a batch of tabs loads, no click", f, TRoute::Cancel, 1, -1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        // Notice 0: the click is cancelled without being reported as a blocked popup.
        f.pictureCaptureClick = true;
        rows.push_back({ "a picture-capture click", f, TRoute::Cancel, 0, -1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        f.closingAllTabs = true;
        rows.push_back({ "closing all tabs", f, TRoute::Cancel, 1, -1 });
        // Reset first, so that the second row tests the shutdown flag by itself. The two differ in
        // their notice: 1 for closing all tabs, 0 for shutting down.
        f.closingAllTabs = false;
        f.windowGoingAway = true;
        rows.push_back({ "shutting down", f, TRoute::Cancel, 0, -1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        f.linkUrl = QStringLiteral("http://a.example/p.jpg");
        f.newWindowUrl = f.linkUrl;
        f.linkType = QStringLiteral("JPEG Image");
        // A named target instead of _blank; together with the JPEG type text the request still
        // opens a plain tab.
        f.linkTarget = QStringLiteral("pics");
        rows.push_back({ "JPEG picture with target pics", f, TRoute::Tab, 0, 1 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        f.newWindowUrl = QStringLiteral("about:blank"); // a window the script fills itself
        // With no target and no window address, the link's own address decides: a query makes it a
        // popup, a plain page a tab. The last row restores _blank to show that the target does not
        // rescue an ftp address.
        f.linkTarget.clear();
        f.linkUrl = QStringLiteral("http://other.example/search?q=1");
        rows.push_back({ "link with a query, window without an address", f, TRoute::MiniBrowser, 0, 2 });
        f.linkUrl = kLink;
        rows.push_back({ "plain anchor, window without an address", f, TRoute::Tab, 0, 1 });
        f.linkTarget = QStringLiteral("_blank");
        f.linkUrl = QStringLiteral("ftp://other.example/file");
        rows.push_back({ "_blank link that is no web address", f, TRoute::MiniBrowser, 0, 2 });
    }
    {
        TNewWindowFacts f = clickedBlankLink();
        f.allNewWindowsToMiniPops = true;
        rows.push_back({ "every new window to a mini browser", f, TRoute::MiniBrowser, 0, 2 });
    }

    for (const Row &r : rows) {
        const TNewWindowAnswer a = DecideNewWindow(r.facts);
        EXPECT_EQ(int(a.route), int(r.route)) << r.name;
        EXPECT_EQ(a.notifyKind, r.notify) << r.name;
        // The kind is compared only where a row names one; -1 skips it.
        if (r.kind >= 0) {
            EXPECT_EQ(a.destinationKind, r.kind) << r.name;
        }
    }
}

TEST(NewWindowDecide, TabLevelActivationAndAddresses)
{
    // A clicked link: the new tab at the default level, activated, with the window's address.
    TNewWindowAnswer a = DecideNewWindow(clickedBlankLink());
    EXPECT_EQ(a.url, kLink);
    // The source is a Cautious tab, yet the answer is 0, the request for the default level, and
    // not a copied 3.
    EXPECT_EQ(a.trustLevel, 0);
    EXPECT_TRUE(a.activateNew);
    EXPECT_TRUE(a.capturedTab);

    // The engine's new-tab gesture leaves the source active.
    TNewWindowFacts f = clickedBlankLink();
    f.overrideKey = true;
    a = DecideNewWindow(f);
    EXPECT_EQ(a.route, TRoute::Tab);
    EXPECT_FALSE(a.activateNew);

    // An active RediZevu tab keeps the focus, and the tab is no captured tab.
    f = clickedBlankLink();
    // f was assigned afresh just before, as for most cases here, so the override key set earlier
    // does not account for the new tab staying inactive.
    f.rediZevu = true;
    a = DecideNewWindow(f);
    EXPECT_FALSE(a.activateNew);
    EXPECT_FALSE(a.capturedTab);

    // A Jungle-safe source keeps its level; a trusted-zone page gets Cautious.
    f = clickedBlankLink();
    f.trustLevel = 1;
    EXPECT_EQ(DecideNewWindow(f).trustLevel, 1);
    f.trustLevel = 5;
    f.zoneTrustLevel = 5;
    EXPECT_EQ(DecideNewWindow(f).trustLevel, 3);

    // A further process gets the requesting tab's own level and the menu's link.
    f = clickedBlankLink();
    f.trustLevel = 3;
    f.byContextMenu = true;
    // Differs from linkUrl and newWindowUrl, which both hold kLink, so the check on the address
    // can tell which of the three was passed on.
    f.linkUnderMouse = QStringLiteral("http://menu.example/");
    a = DecideNewWindow(f);
    EXPECT_EQ(a.route, TRoute::NewProcess);
    EXPECT_EQ(a.trustLevel, 3);
    EXPECT_EQ(a.url, QStringLiteral("http://menu.example/"));

    // A popup caught for a replayed script link takes the chosen level, else Jungle-safe for a
    // Jungle-safe source, else the default level.
    f = clickedScriptButton();
    f.catchNext = true;
    f.newTabTrustLevel = 5;
    a = DecideNewWindow(f);
    EXPECT_EQ(a.trustLevel, 5);
    EXPECT_TRUE(a.clearCatchNext);
    // 9 is not a trust level, so the choice is ignored and the default of 3 set below is used.
    f.newTabTrustLevel = 9;
    f.defaultTrustLevel = 3;
    EXPECT_EQ(DecideNewWindow(f).trustLevel, 3);

    // A mini browser window: Cautious at most from a Cautious or trusted page, the window's
    // address, "allow 1 set" armed within 4 s of the click that used it.
    f = clickedScriptButton();
    f.trustLevel = 5;
    // The limit is exclusive: 3999 ms still arms "allow 1 set", 4000 ms no longer does.
    f.msSinceAllow1Click = 3999;
    a = DecideNewWindow(f);
    EXPECT_EQ(a.route, TRoute::MiniBrowser);
    EXPECT_EQ(a.trustLevel, 3);
    EXPECT_EQ(a.url, f.newWindowUrl);
    EXPECT_TRUE(a.armAllow1);
    f.msSinceAllow1Click = 4000;
    EXPECT_FALSE(DecideNewWindow(f).armAllow1);
    f.trustLevel = 1;
    EXPECT_EQ(DecideNewWindow(f).trustLevel, 3); // its page's zone allows scripts
    // Level 1 survives only when the page's zone is also 1; with the zone left at its default the
    // same tab's window got 3.
    f.zoneTrustLevel = 1;
    EXPECT_EQ(DecideNewWindow(f).trustLevel, 1);
}

// The question takes two passes. With jungleAnswer unset the route is AskJungleQuestion and
// nothing is settled; the same facts are then decided again with 1 for Yes or 2 for No.
TEST(NewWindowDecide, JungleSafeQuestionForScriptLinks)
{
    TNewWindowFacts f = clickedBlankLink();
    f.trustLevel = 1;
    f.zoneTrustLevel = 1;
    f.linkUrl = QStringLiteral("javascript:openIt()");
    f.linkAlmostScript = true;
    f.linkMightScript = true;
    f.catchNext = true;
    EXPECT_EQ(DecideNewWindow(f).route, TRoute::AskJungleQuestion);
    f.jungleAnswer = 2; // No: cancelled without counting a blocked popup
    TNewWindowAnswer a = DecideNewWindow(f);
    EXPECT_EQ(a.route, TRoute::Cancel);
    EXPECT_EQ(a.notifyKind, 0);
    // Catching is dropped on a No as well, so the refused link does not leave it set for a later
    // window.
    EXPECT_TRUE(a.clearCatchNext);
    f.jungleAnswer = 1; // Yes: a script link's window is a popup, caught in a tab here
    a = DecideNewWindow(f);
    EXPECT_EQ(a.route, TRoute::PopupTab);
    EXPECT_EQ(a.destinationKind, 2);
    // Not asked on a page whose zone allows scripts.
    f.jungleAnswer = 0;
    // The answer was put back to 0 first, otherwise the question would count as answered and this
    // check would pass for the wrong reason. It rules out the question but does not fix which
    // route is taken instead.
    f.zoneTrustLevel = 3;
    EXPECT_NE(DecideNewWindow(f).route, TRoute::AskJungleQuestion);
}
