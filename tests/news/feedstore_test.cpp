// feeds.ini and dfeeds.ini through the feed store: a feed saved twice is one section; an edited
// feed keeps its feed line but is fetched from its new address; a deleted feed keeps its settings
// (not its update time) for the undo ring; fetches and failed fetches are recorded.
#include "news/feedstore.h"
#include "news/newsrules.h"

#include "foundation/memini.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FeedStoreTest, SubscribeEditDeleteAndRecord)
{
    QTemporaryDir dir;
    TFeedStore store(dir.path());
    TFeedRecord r;
    r.feedLine = NewsRules::ComposeFeedLine(QStringLiteral("Daily"), QStringLiteral("http://d.example/rss"));
    r.name = QStringLiteral("Daily");
    r.url = QStringLiteral("http://d.example/rss");
    r.source = QStringLiteral("d.example");
    r.updFreq = QStringLiteral("2 hours");
    ASSERT_TRUE(store.Subscribe(r, true));
    ASSERT_TRUE(store.Subscribe(r, true));
    ASSERT_EQ(store.Load().size(), 1u);
    EXPECT_EQ(TMemIniFile(store.FeedsFile()).ReadSection(r.feedLine),
              (QStringList { "FeedN", "FeedName", "URL", "FeedSrc", "UpdFreq", "LastUpdDT", "ManuAdd", "Checked" }));

    // A feed subscribed with an empty name is still found by its line.
    TFeedRecord unnamed = r;
    unnamed.feedLine = NewsRules::ComposeFeedLine(QString(), QStringLiteral("https://u.example/feed"));
    unnamed.name.clear();
    ASSERT_TRUE(store.Subscribe(unnamed, false));
    TFeedRecord back;
    ASSERT_TRUE(store.Find(unnamed.feedLine, &back));
    EXPECT_EQ(back.feedLine, unnamed.feedLine);
    EXPECT_FALSE(back.manuAdd);

    ASSERT_TRUE(store.Edit(r.feedLine, QStringLiteral("Renamed"), QStringLiteral("https://new.example/rss"),
                           QStringLiteral("new.example"), QStringLiteral("12 hours")));
    ASSERT_TRUE(store.Find(r.feedLine, &back));
    EXPECT_EQ(back.name, QStringLiteral("Renamed"));
    EXPECT_EQ(back.url, QStringLiteral("https://new.example/rss"));
    EXPECT_FALSE(back.lastUpdate.isValid());

    const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(9, 30));
    ASSERT_TRUE(store.RecordCheck(r.feedLine, now));
    ASSERT_TRUE(store.Find(r.feedLine, &back));
    EXPECT_EQ(back.lastCheck, now);
    ASSERT_TRUE(store.RecordUpdate(r.feedLine, now.addSecs(60)));
    ASSERT_TRUE(store.Find(r.feedLine, &back));
    EXPECT_EQ(back.lastUpdate, now.addSecs(60));
    EXPECT_FALSE(back.lastCheck.isValid());

    ASSERT_TRUE(store.Delete(r.feedLine));
    EXPECT_FALSE(store.Find(r.feedLine, nullptr));
    EXPECT_EQ(store.Load().size(), 1u);
    const TMemIniFile deleted(store.DeletedFeedsFile());
    EXPECT_EQ(deleted.ReadSection(r.feedLine),
              (QStringList { "FeedN", "FeedName", "URL", "FeedSrc", "UpdFreq", "DelAfter", "ManuAdd", "Checked" }));
    EXPECT_EQ(deleted.ReadString(r.feedLine, QStringLiteral("URL"), QString()),
              QStringLiteral("https://new.example/rss"));
    EXPECT_FALSE(store.Delete(r.feedLine));
}
