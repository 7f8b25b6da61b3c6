// The popup blocker's settings as plain values: the status hint, the recommended-level test, the
// shortened captions of the per-page menu, the checks of a typed entry, the editing of list lines
// and the menu's place.
#include "protection/popuplists.h"
#include "protection/popupsettings.h"

#include <gtest/gtest.h>

using namespace PopupSettings;

TEST(PopupSettings, HintNamesBothLevelsAndCountsThePopupsOfTheSession)
{
    // The tail is the same for every level and count, so it is kept out of the table.
    const QString tail = QStringLiteral("     Ctrl+Alt+P to switch between Allow all/Block all popups  ");
    struct Case
    {
        int internal, external, count;
        const char *internalLine, *externalLine, *countText;
    };
    // The counts 0, 1 and 2 cover the wording: only 1 takes the singular "popup". The rows use the
    // outside levels 11, 13 and 15; 12 and 14 are checked on their own after the loop.
    const Case cases[] = {
        { 1, 11, 0, "       Internal Popups:  Allow all", "       External Popups:  Allow all IE windows  ",
          "     (0 popups blocked this session)" },
        { 3, 15, 1,
          "       Internal Popups:  Block all                         (press OK to allow 1 set of popups on next "
          "click) ",
          "       External Popups:  Block ALL IE windows  ", "     (1 popup blocked this session)" },
        { 2, 13, 2,
          "       Internal Popups:  Allow user-requested     (if still blocked, press OK to allow popups on next "
          "click) ",
          "       External Popups:  Block IE windows from pesky domains  ", "     (2 popups blocked this session)" },
        { 2, 99, 7, // an outside level out of range has no line
          "       Internal Popups:  Allow user-requested     (if still blocked, press OK to allow popups on next "
          "click) ",
          "", "     (7 popups blocked this session)" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        // The whole text is compared, so spaces and the \r line breaks count too. For level 99 the
        // external line is empty but its line break stays, and the line about secure pages follows
        // as usual.
        EXPECT_EQ(ZapperHint(c.internal, c.external, c.count),
                  QStringLiteral("  Popup Blocker Status: \r\r") + QLatin1String(c.internalLine) +
                      QStringLiteral("\r") + QLatin1String(c.externalLine) +
                      QStringLiteral("\r     Secure/SSL Pages:  (never blocked)\r\r") + QLatin1String(c.countText) +
                      tail);
    }
    EXPECT_EQ(ExternalHintLine(12), QStringLiteral("       External Popups:  Block IE popups from pesky domains  "));
    EXPECT_EQ(ExternalHintLine(14), QStringLiteral("       External Popups:  Block all lone IE popups  "));
}

TEST(PopupSettings, RecommendedLevelsAndStoredLevelsOutOfRange)
{
    struct Case
    {
        int internal, external;
        bool recommended;
    };
    // Both levels must reach their minimum, 2 inside and 13 outside. { 1, 13 } and { 2, 12 } each
    // miss just one of them by one step and already fail.
    for (const Case &c : { Case { 2, 13, true }, Case { 3, 15, true }, Case { 1, 13, false }, Case { 2, 12, false },
                           Case { 1, 11, false } })
        EXPECT_EQ(AtMinimumRecommendedLevel(c.internal, c.external), c.recommended) << c.internal << "/" << c.external;
    // A stored level outside 11 to 15 becomes 13 and is not moved to the nearest end: 10 does not
    // give 11, and 16 does not give 15. Only the first pair names its type, because the element
    // type of the list is deduced from it.
    for (const auto &[stored, used] : { std::pair { 11, 11 }, { 15, 15 }, { 10, 13 }, { 16, 13 }, { 0, 13 } })
        EXPECT_EQ(ValidExternalLevel(stored), used) << stored;
}

TEST(PopupSettings, LongAddressesAndDomainsAreShortenedInTheMiddle)
{
    // The names give the lengths: 7 + 74 = 81 and 19 + 60 + 3 = 82. 81 characters is the longest
    // address shown whole.
    const QString url81 = QStringLiteral("http://") + QString(74, QLatin1Char('a'));
    const QString url82 = QStringLiteral("http://example.com/") + QString(60, QLatin1Char('b')) + QStringLiteral("END");
    EXPECT_EQ(ShownUrl(url81), url81);
    // One character over the limit already shortens the text: 39 + 3 + 39 gives 81 again, so the
    // result never exceeds the limit. Four characters of the 82 are lost in the middle, and the
    // closing "END" stays visible.
    EXPECT_EQ(ShownUrl(url82), url82.left(39) + QStringLiteral("...") + url82.right(39));
    EXPECT_EQ(ShownUrl(url82).size(), 81);
    const QString domain51 = QString(47, QLatin1Char('d')) + QStringLiteral(".com");
    const QString domain52 = QStringLiteral("x") + domain51;
    EXPECT_EQ(ShownDomain(domain51), domain51);
    // The same scheme with the limit 51: 24 + 3 + 24.
    EXPECT_EQ(ShownDomain(domain52), domain52.left(24) + QStringLiteral("...") + domain52.right(24));
}

TEST(PopupSettings, TypedEntriesAreCheckedBeforeTheyGoOnAList)
{
    struct Case
    {
        const char *entry;
        bool url, domain;
    };
    const Case cases[] = {
        { "http://a.com/", true, false },
        { "HTTPS://site.org/x*", true, false },
        { "http://localhost/", false, false }, // no dot
        { "www.a/", false, true },
        { "a.com", false, false }, // five characters
        { "ab.com", false, true },
        { "httpbin.org", false, false }, // begins with "http"
        { "site.org", false, true },
        { "http:/", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(IsValidUrlEntry(QLatin1String(c.entry)), c.url);
        EXPECT_EQ(IsValidDomainEntry(QLatin1String(c.entry)), c.domain);
    }
    EXPECT_EQ(InvalidUrlWarning(QStringLiteral("abc")), QStringLiteral("\r\rNot a valid URL:\r\rabc"));
    EXPECT_EQ(InvalidDomainWarning(QStringLiteral("a.b")),
              QStringLiteral("\r\rNot a valid Domain  (no 'http' prefix allowed, must include a '.':\r\ra.b"));
}

TEST(PopupSettings, AListLineIsReplacedInPlaceOrAppended)
{
    // The last two values differ only in the case of one letter, which lets the rows below tell an
    // exact comparison from a loose one.
    const QStringList start = {
        QStringLiteral("[popups allowed]  http://a.com/"),
        QStringLiteral("[popups blocked]  http://b.com/x*"),
        QStringLiteral("[popups allowed]  http://B.com/x*"),
    };
    struct Case
    {
        const char *what;
        bool allow;
        const char *value;
        int index;
        QStringList after;
    };
    const Case cases[] = {
        { "the other tag replaces the line in place",
          false,
          "http://a.com/",
          0,
          { QStringLiteral("[popups blocked]  http://a.com/"), start[1], start[2] } },
        { "letter case counts",
          true,
          "http://b.com/X*",
          3,
          { start[0], start[1], start[2], QStringLiteral("[popups allowed]  http://b.com/X*") } },
        { "the first equal line is the one replaced",
          true,
          "http://b.com/x*",
          1,
          { start[0], QStringLiteral("[popups allowed]  http://b.com/x*"), start[2] } },
        { "a new value is appended",
          false,
          "c.org",
          3,
          { start[0], start[1], start[2], QStringLiteral("[popups blocked]  c.org") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // ReplaceOrAppend edits the list it is given, so each row starts from a fresh copy. It
        // returns the index of the line it wrote, which for an appended line is the old size, 3.
        QStringList lines = start;
        EXPECT_EQ(ReplaceOrAppend(lines, c.allow, QLatin1String(c.value)), c.index);
        EXPECT_EQ(lines, c.after);
    }
    QStringList lines = start;
    // RemoveLine is given the complete line with its tag. The second call finds nothing, because
    // the remaining B.com line differs in tag and letter case, and it reports that by returning
    // false.
    EXPECT_TRUE(RemoveLine(lines, start[1]));
    EXPECT_EQ(lines, (QStringList { start[0], start[2] }));
    EXPECT_FALSE(RemoveLine(lines, start[1]));
    // Every line ends with CR LF, the last one included, which is the form ReadListFile takes
    // without adding an empty line. An empty list gives no bytes at all, not a lone line break.
    EXPECT_EQ(PopupLists::ListFileBytes(lines),
              QByteArray("[popups allowed]  http://a.com/\r\n[popups allowed]  http://B.com/x*\r\n"));
    EXPECT_TRUE(PopupLists::ListFileBytes({}).isEmpty());
}

TEST(PopupSettings, TheMenuOpensLeftOfTheButtonOrAgainstTheScreensEdge)
{
    TMenuPlace p;
    p.windowLeft = 100;
    p.windowTop = 50;
    p.buttonLeft = 700;
    p.buttonTop = 30;
    p.buttonHeight = 26;
    p.topBorderHeight = 4;
    p.titleBarHeight = 20;
    p.menuWidth = 400;
    p.screenWidth = 1920;
    // The menu's top is the sum of the window's top, both bar heights and the button's top and
    // height: 50 + 4 + 20 + 30 + 26 = 130.
    EXPECT_EQ(MenuPosition(p), QPoint(600, 130));
    p.screenWidth = 1000; // 1000 - 400 < 620
    // Only the horizontal place changes. The menu now ends at 595 + 400 = 995, five pixels short
    // of the screen's right edge.
    EXPECT_EQ(MenuPosition(p), QPoint(595, 130));
    // The argument 0 gives a wider menu than 200 does, so the width is not simply proportional to
    // it.
    EXPECT_EQ(MenuWidth(0), 321);
    EXPECT_EQ(MenuWidth(200), 284);
}
