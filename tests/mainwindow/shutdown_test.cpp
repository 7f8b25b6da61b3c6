// The close's decisions over plain values: the reminder notice, the pre-started instance and the
// history lists' ages.
#include "favourites/historylists.h"
#include "mainwindow/shutdownrules.h"
#include "support/testenv.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(ShutDownRulesTest, ReminderNoticeNamesTheDayAndTheMessage)
{
    // The first and last alarms fall on this same calendar date and so read "today"; the other two
    // are named by weekday and date.
    const QDateTime now(QDate(2010, 2, 3), QTime(8, 0));
    struct Case
    {
        QDateTime alarm;
        QString message;
        QString expected;
    };
    // Together the rows fix the notice's format: the month has no leading zero but the day has one
    // (2/04/10), 0:30 reads as 12:30 am and 12:00 as 12:00 pm. The message line is left out when
    // the text is "Reminder Alarm", even with blanks around it, while an empty message still gets
    // its line.
    const Case cases[] = {
        { QDateTime(QDate(2010, 2, 3), QTime(9, 5)), QStringLiteral("Call Ann"),
          QStringLiteral("\r\rYou have a reminder alarm set for today at 9:05 am.\r\rReminder Message:  Call Ann\r") },
        { QDateTime(QDate(2010, 2, 4), QTime(0, 30)), QStringLiteral(" Reminder Alarm "),
          QStringLiteral("\r\rYou have a reminder alarm set for Thu 2/04/10 at 12:30 am.") },
        { QDateTime(QDate(2011, 11, 20), QTime(13, 7)), QStringLiteral("Reminder Alarm"),
          QStringLiteral("\r\rYou have a reminder alarm set for Sun 11/20/11 at 1:07 pm.") },
        { QDateTime(QDate(2010, 2, 3), QTime(12, 0)), QString(),
          QStringLiteral("\r\rYou have a reminder alarm set for today at 12:00 pm.\r\rReminder Message:  \r") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShutDownRules::ReminderNoticeText(now, c.alarm, c.message), c.expected)
            << c.alarm.toString().toStdString();
}

TEST(ShutDownRulesTest, PrestartedInstanceOnlyForTheLastWindowWithQuickLoad)
{
    struct Case
    {
        bool quickLoad, otherVisibleAnyUser, otherOfUser, waiting, start;
    };
    // Only the first row starts an instance. Each later row differs from it in one input, which
    // shows that each of the four can prevent the start on its own.
    const Case cases[] = {
        { true, false, false, false, true }, { false, false, false, false, false }, { true, true, false, false, false },
        { true, false, true, false, false }, { true, false, false, true, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShutDownRules::StartPrestartedInstance(c.quickLoad, c.otherVisibleAnyUser, c.otherOfUser, c.waiting),
                  c.start)
            << c.quickLoad << c.otherVisibleAnyUser << c.otherOfUser << c.waiting;
    EXPECT_TRUE(ShutDownRules::WaitingCaption(QStringLiteral("bob")).contains(QLatin1String("CVN Waiting...")));
    EXPECT_TRUE(ShutDownRules::WaitingCaption(QStringLiteral("bob")).endsWith(QLatin1String(" (bob)")));
}

TEST(HistoryListsTest, RecordingTimesOfBothLayouts)
{
    const auto at = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); };
    EXPECT_EQ(HistoryLists::EntryTime(QStringLiteral("www.a.example - A     [02/03/2010 09:05 pm]"), false),
              at(2010, 2, 3, 21, 5));
    EXPECT_EQ(HistoryLists::EntryTime(QStringLiteral("a.example     [12/31/2009 12:00 am]"), false),
              at(2009, 12, 31, 0, 0));
    // The second argument selects the layout: true expects the time in front, after a weekday, and
    // here accepts dots between the date parts as well. 12:15 pm stays 12:15, while 12:00 am above
    // becomes hour 0.
    EXPECT_EQ(HistoryLists::EntryTime(QStringLiteral("[Wed 02.03.2010 12:15 pm]   www.a.example - A"), true),
              at(2010, 2, 3, 12, 15));
    // Anything else has no time.
    for (const char *entry : { "a.example", "a.example [13/45/2010 09:05 pm]", "[Wed 02/03/2010 09:05 pm] x" })
        EXPECT_FALSE(HistoryLists::EntryTime(QLatin1String(entry), false)) << entry;
    // The layout is not guessed from the entry: a well-formed time at the end gives no result when
    // the leading layout is asked for.
    EXPECT_FALSE(HistoryLists::EntryTime(QStringLiteral("x     [02/03/2010 09:05 pm]"), true));
}

TEST(HistoryListsTest, OldEntriesGoAndUnreadableOnesStay)
{
    const QDateTime now(QDate(2010, 2, 10), QTime(12, 0));
    const QStringList visited = {
        QStringLiteral("new.example     [02/09/2010 10:00 am]"),
        QStringLiteral("edge.example     [02/05/2010 12:00 pm]"), // exactly 5 days
        QStringLiteral("old.example     [02/04/2010 12:00 pm]"), // 6 whole days
        QStringLiteral("no time at all"),
        QStringLiteral("late.example     [02/04/2010 01:00 pm]"), // 5 days and 23 hours
    };
    // Ages are counted in whole days and an entry goes only when its age is above the limit: 5
    // days and 23 hours count as 5 and stay, 6 days go. An entry without a readable time has no
    // age to compare, so it is kept in its place.
    EXPECT_EQ(HistoryLists::EntriesNotOlderThan(visited, false, 5, now),
              (QStringList { visited[0], visited[1], visited[3], visited[4] }));
    const QStringList chrono = { QStringLiteral("[Tue 02/09/2010 10:00 am]   new.example"),
                                 QStringLiteral("[Mon 01/04/2010 10:00 am]   old.example") };
    // From 4 January 10:00 to now is 37 whole days, which is over the limit of 5 but within the 90
    // of the next call.
    EXPECT_EQ(HistoryLists::EntriesNotOlderThan(chrono, true, 5, now), QStringList { chrono[0] });
    EXPECT_EQ(HistoryLists::EntriesNotOlderThan(chrono, true, 90, now), chrono);
}

TEST(HistoryListsTest, SavedListReadsBackLineByLine)
{
    TempUserTree tree;
    const QString file = tree.root() + QStringLiteral("listhistvis.dt");
    const QStringList entries = { QStringLiteral("ä.example     [02/09/2010 10:00 am]"), QStringLiteral("b") };
    ASSERT_TRUE(HistoryLists::SaveList(entries, file));
    QFile f(file);
    // Opened without QIODevice::Text, so that "\r\n" arrives as stored and is not turned into "\n"
    // on Windows.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The last entry is followed by a line break too, and the "ä" makes the comparison fail if the
    // file is written in an encoding other than UTF-8.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
