// The per-tab history line and the moves of the back and forward lists, without a window.
#include "slots/tabhistory.h"

#include <gtest/gtest.h>

using namespace TabHistory;

namespace {

const TSeparators kSlashColon { QLatin1Char('/'), QLatin1Char(':') };

QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

QString line(const QString &url, const QString &title, int trust = 3)
{
    return TabDynamicHistoryRec(trust, false, 0, at(2009, 3, 7, 21, 5), url, title, kSlashColon);
}

} // namespace

TEST(TabHistoryLine, FieldsRunTogetherWithTheAddressAtCharacter31)
{
    struct Case
    {
        int trust;
        bool redi;
        int icon;
        QDateTime when;
        TSeparators seps;
        QString url;
        QString title;
        QString expected;
    };
    const Case cases[] = {
        // The worked example: Cautious, RediZevu off, icon 12, 7 March 2009 21:05.
        { 3, false, 12, at(2009, 3, 7, 21, 5), kSlashColon, "about:clicks", "Start",
          "03F 000001203/07/2009 09:05 pmabout:clicks||Start" },
        // Only the last 7 digits of a large icon index; RediZevu on; Trusted-site.
        { 5, true, 123456789, at(2010, 12, 31, 9, 59), kSlashColon, "http://a.b/", "T",
          "05T 345678912/31/2010 09:59 amhttp://a.b/||T" },
        // Midnight and noon read 12; the user's own separators.
        { 1,
          false,
          0,
          at(2011, 1, 2, 0, 30),
          { QLatin1Char('.'), QLatin1Char('.') },
          "u",
          "",
          "01F 000000001.02.2011 12.30 amu||" },
        { 1, false, 9999999, at(2011, 1, 2, 12, 0), kSlashColon, "u", " t ", "01F 999999901/02/2011 12:00 pmu|| t " },
    };
    for (const Case &c : cases) {
        const QString got = TabDynamicHistoryRec(c.trust, c.redi, c.icon, c.when, c.url, c.title, c.seps);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(got.mid(kUrlIndex, c.url.size()), c.url) << qPrintable(got);
        EXPECT_EQ(RecordingTime(c.when, c.seps).size(), 19);
    }
}

TEST(TabHistoryLine, ReadersTakeEachFieldBack)
{
    const QString example =
        TabDynamicHistoryRec(3, false, 12, at(2009, 3, 7, 21, 5), "about:clicks", "Start", kSlashColon);
    EXPECT_EQ(UrlOfLine(example), "about:clicks");
    EXPECT_EQ(TitleOfLine(example), "Start");
    EXPECT_EQ(TrustLevelOfLine(example), 3);
    EXPECT_EQ(IconIndexOfLine(example), 12);
    EXPECT_EQ(ClockOfLine(example), "09:05 pm");

    // The address ends at the first "||"; the title keeps any later ones; both are trimmed.
    const QString spaced = line(" http://x.test/a b ", "  Tom || Jerry  ");
    EXPECT_EQ(UrlOfLine(spaced), "http://x.test/a b");
    EXPECT_EQ(TitleOfLine(spaced), "Tom || Jerry");
    // Lines too short for their fields.
    EXPECT_EQ(UrlOfLine("03F 0000012"), "");
    EXPECT_EQ(TitleOfLine("03F 0000012"), "");
    EXPECT_EQ(IconIndexOfLine("03"), 0);
    EXPECT_EQ(TrustLevelOfLine(""), 0);
    // A new title keeps every other field; a line without the title field is left as it is.
    EXPECT_EQ(LineWithTitle(spaced, "Spike"), line(" http://x.test/a b ", "Spike"));
    EXPECT_EQ(LineWithTitle("03F 0000012", "Spike"), "03F 0000012");
    // A line without "||" is all address.
    EXPECT_EQ(UrlOfLine(QString(30, QLatin1Char('x')) + "http://y"), "http://y");
}

TEST(TabHistoryLine, HintsCutTheTitleAndReplacePipes)
{
    EXPECT_EQ(BackHint("  Page | Two  "), "Back to Page - Two     (Ctrl+Click goes to first)     Alt+Left");
    EXPECT_EQ(ForwardHint("Three"), "Forward to Three     (Ctrl+Click goes to last)     Alt+Right");
    const QString longTitle = QString(69, QLatin1Char('a')) + QStringLiteral(" bcd");
    EXPECT_EQ(HintTitle(longTitle), QString(69, QLatin1Char('a')));
    EXPECT_EQ(HintTitle(QStringLiteral("   ") + QString(80, QLatin1Char('z'))), QString(70, QLatin1Char('z')));
}

TEST(TabHistoryLists, RecordingMovesThePageBetweenTheLists)
{
    // Back with a back list of one line: the page shown goes forward, the back list empties.
    QStringList back { line("http://one/", "One") };
    QStringList forward;
    RecordLine(false, back, forward, line("http://two/", "Two"));
    EXPECT_TRUE(back.isEmpty());
    ASSERT_EQ(forward.size(), 1);
    EXPECT_EQ(UrlOfLine(forward.first()), "http://two/");

    // Forward: the page shown goes to the head of the back list, the forward head is dropped.
    RecordLine(true, back, forward, line("http://one/", "One"));
    EXPECT_TRUE(forward.isEmpty());
    ASSERT_EQ(back.size(), 1);
    // Newest first.
    RecordLine(true, back, forward, line("http://two/", "Two"));
    EXPECT_EQ(TitleOfLine(back.first()), "Two");
    EXPECT_EQ(TitleOfLine(back.last()), "One");
}

TEST(TabHistoryLists, LeavingAPageByANewNavigationPrunesTheForwardList)
{
    struct Case
    {
        const char *leftCaption;
        TForwardPrune result;
        int remaining;
    };
    // Three forward lines B, C, D; recording the page left drops B; C is then compared.
    const Case cases[] = {
        { "  C ", TForwardPrune::DroppedHead, 1 }, // the same title: C goes too, D remains
        { "  Other ", TForwardPrune::Emptied, 0 },
    };
    for (const Case &c : cases) {
        QStringList back;
        QStringList forward { line("http://b/", "B"), line("http://c/", "C"), line("http://d/", "D") };
        RecordLine(true, back, forward, line("http://left/", QString::fromLatin1(c.leftCaption).trimmed()));
        ASSERT_EQ(forward.size(), 2);
        EXPECT_EQ(PruneForwardAfterLeaving(forward, QString::fromLatin1(c.leftCaption)), c.result);
        EXPECT_EQ(forward.size(), c.remaining) << c.leftCaption;
        if (c.remaining == 1) {
            EXPECT_EQ(TitleOfLine(forward.first()), "D");
        }
    }
    QStringList none;
    EXPECT_EQ(PruneForwardAfterLeaving(none, "x"), TForwardPrune::Untouched);
}

TEST(TabHistoryLists, DropDownTexts)
{
    const QString longTitle = QString(61, QLatin1Char('t'));
    const QString item = BackFwdListItemText(line("http://x/", longTitle, 5));
    EXPECT_TRUE(
        item.startsWith(QString(60, QLatin1Char('t')) + QStringLiteral("...") + QString(600, QLatin1Char(' '))));
    EXPECT_TRUE(item.endsWith(" - URL: http://x/"));
    EXPECT_EQ(BackFwdListItemText(line("u", QString(60, QLatin1Char('t')))).indexOf("..."), -1);
    EXPECT_EQ(BackFwdListPicture(line("u", "", 5)), 0);
    EXPECT_EQ(BackFwdListPicture(line("u", "", 3)), 1);
    EXPECT_EQ(BackFwdListPicture(line("u", "", 1)), 2);
    // Highlight anchors stay out of the titles shown; ampersands stay single.
    EXPECT_EQ(PageListItemText(line("http://x/", "Tom & Jerry#CorvalTextTag_01", 1)),
              "09:05 pm - (Jungle-safe) - Tom & Jerry - URL: http://x/");
    EXPECT_EQ(PageListItemText(line("http://x/", "T", 5)), "09:05 pm - (Trusted-site) - T - URL: http://x/");
}

TEST(TabHistoryLists, ARowOfTheDropDownStepsSeveralPagesAtOnce)
{
    // Back list newest first: b2 is the page just left, b0 the tab's first page.
    const struct
    {
        bool back;
        int steps;
        QStringList backAfter;
        QStringList forwardAfter;
        QString target;
    } cases[] = {
        { true, 1, { "b1", "b0" }, { "cur", "f0" }, "b2" },
        { true, 3, {}, { "b1", "b2", "cur", "f0" }, "b0" },
        { false, 1, { "cur", "b2", "b1", "b0" }, {}, "f0" },
        { true, 4, { "b2", "b1", "b0" }, { "f0" }, "" }, // more steps than pages: nothing moves
        { true, 0, { "b2", "b1", "b0" }, { "f0" }, "" },
    };
    for (const auto &c : cases) {
        QStringList back = { "b2", "b1", "b0" };
        QStringList forward = { "f0" };
        EXPECT_EQ(StepThroughLists(c.back, c.steps, back, forward, "cur"), c.target) << c.back << c.steps;
        EXPECT_EQ(back, c.backAfter) << c.back << c.steps;
        EXPECT_EQ(forward, c.forwardAfter) << c.back << c.steps;
    }
}
