// The six restorers of the undo ring and the undo menu's flow, over a fake window that records
// what was asked of it.
#include "foundation/memini.h"
#include "groups/qgroupfile.h"
#include "groups/undorestore.h"
#include "news/feedstore.h"
#include "news/newsrules.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct OpenedTab
{
    int slot; // 0: the active tab navigated
    QString url;
    int trust;
    bool rediZevu;
    int opener;
    bool activate;
};

struct InsertedPage
{
    QString group, title, url, rediZevuCode, trustCode, icon;
};

class FakeWindow : public IUndoRestoreServices
{
public:
    int active = 1;
    QList<int> freeSlots { 5, 6, 7 };
    int layerTabCount = 2;
    QString singleTabUrl = QStringLiteral("http://open/");
    QList<OpenedTab> opened;
    QList<int> activated;
    int pagesCounted = 0;
    bool batchOpen = false;
    bool lockHeld = false;
    QSet<QString> groups;
    bool insertWorks = true;
    QList<InsertedPage> inserted;
    QStringList created; // "name|category"
    QStringList restoredTbk;
    QStringList selected;
    QList<QPair<int, bool>> favShown;
    int feedLoads = 0;
    QStringList messages;

    int ActiveSlot() override { return active; }
    int GetNextAvailablePanel() override { return freeSlots.isEmpty() ? 0 : freeSlots.first(); }
    int ActiveLayerTabCount() override { return layerTabCount; }
    QString ActiveLayerSingleTabUrl() override { return singleTabUrl; }
    void CreateTab(int slot, const QString &url, int trust, bool rediZevu, int openerSlot, bool activate) override
    {
        freeSlots.removeOne(slot);
        opened.append({ slot, url, trust, rediZevu, openerSlot, activate });
        if (activate)
            active = slot;
    }
    void NavigateActiveTab(const QString &url, int trust, bool rediZevu) override
    {
        opened.append({ 0, url, trust, rediZevu, 0, false });
    }
    void MakeTabActive(int slot) override
    {
        activated.append(slot);
        active = slot;
    }
    void AdjustTabSizes() override { }
    bool BeginWindowUpdateLock() override
    {
        if (lockHeld)
            return false;
        lockHeld = true;
        return true;
    }
    void EndWindowUpdateLock() override { lockHeld = false; }
    void BeginBatchLoad() override { batchOpen = true; }
    void CountBatchPage() override { ++pagesCounted; }
    void EndBatchLoad() override { batchOpen = false; }
    void RepaintWindow() override { }
    bool GroupExists(const QString &name) override { return groups.contains(name); }
    bool CreateGroup(const QString &name, const QString &category) override
    {
        created.append(name + QLatin1Char('|') + category);
        groups.insert(name);
        return true;
    }
    bool InsertPageAsFirstPage(const QString &group, const QString &title, const QString &url,
                               const QString &rediZevuCode, const QString &trustCode, const QString &icon) override
    {
        if (!insertWorks)
            return false;
        inserted.append({ group, title, url, rediZevuCode, trustCode, icon });
        return true;
    }
    bool RestoreTbk(const QString &name) override
    {
        restoredTbk.append(name);
        groups.insert(name);
        return true;
    }
    void ReloadGroupListAndSelect(const QString &name) override { selected.append(name); }
    QPoint FavButtonFactoryPosition() override { return { 512, 41 }; }
    void ShowRestoredFavButton(int number, bool rediZevu) override { favShown.append({ number, rediZevu }); }
    void LoadFeedsFromINI() override { ++feedLoads; }
    void ShowInfoMessage(const QString &text) override { messages.append(text); }
};

class UndoRestoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    TUndoRing ring { dir.path(), [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 15)); } };
    FakeWindow window;
    TUndoRestorers restorers { ring, window };

    QString Path(const QString &name) const { return ring.FilePath(name); }
    TMemIniFile Ini(const QString &name) const { return TMemIniFile(Path(name)); }
    void Write(const QString &file, const QString &section, const QList<QPair<QString, QString>> &values) const
    {
        TMemIniFile ini = Ini(file);
        for (const auto &v : values)
            ASSERT_TRUE(ini.WriteString(section, v.first, v.second));
        ASSERT_TRUE(ini.UpdateFile());
    }
    void Touch(const QString &name) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool HasRecord(const char *store, const QString &key) const
    {
        return Ini(QString::fromLatin1(store)).SectionExists(Undo::DetailSectionName(key));
    }
};

} // namespace

TEST_F(UndoRestoreTest, ClosedTabOpensActiveWithItsTrustOrDefaults)
{
    const QString url = QStringLiteral("http://x/a]b;c");
    ring.WritePageDeletionToPendingMemoryQueue(url, QStringLiteral("T]itle"), 5, true, true);
    ASSERT_TRUE(restorers.RestoreClosedTabPage(url));
    ASSERT_EQ(window.opened.size(), 1);
    EXPECT_EQ(window.opened[0].slot, 5);
    EXPECT_EQ(window.opened[0].url, url);
    EXPECT_EQ(window.opened[0].trust, 5);
    EXPECT_TRUE(window.opened[0].rediZevu);
    EXPECT_EQ(window.opened[0].opener, 1);
    EXPECT_TRUE(window.opened[0].activate);
    EXPECT_FALSE(window.lockHeld);
    EXPECT_FALSE(HasRecord(Undo::kPagesFile, url));

    // The record is gone (restored once already): trust 1, RediZevu off.
    ASSERT_TRUE(restorers.RestoreClosedTabPage(url));
    EXPECT_EQ(window.opened[1].trust, 1);
    EXPECT_FALSE(window.opened[1].rediZevu);
    EXPECT_EQ(window.opened[1].opener, 5);

    // No free slot: the message, false, the record stays.
    Write(QString::fromLatin1(Undo::kPagesFile), url, { { QStringLiteral("Trust"), QStringLiteral("3") } });
    window.freeSlots.clear();
    EXPECT_FALSE(restorers.RestoreClosedTabPage(url));
    EXPECT_EQ(window.messages,
              QStringList({ QStringLiteral(
                  "\r\rNot enough free tabs available to restore the tab.\r\r(close an open tab and try again)") }));
    EXPECT_TRUE(HasRecord(Undo::kPagesFile, url));
}

TEST_F(UndoRestoreTest, ClosedGroupOpensInBackgroundReusingASingleBlankTab)
{
    struct Case
    {
        const char *name;
        int tabCount;
        const char *singleUrl;
        bool reuse;
    };
    const Case cases[] = {
        { "one blank tab is reused", 1, "about:blank", true },
        { "one empty tab is reused", 1, "", true },
        { "one tab with a page", 1, "http://open/", false },
        { "two tabs", 2, "about:blank", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window = FakeWindow {};
        window.layerTabCount = c.tabCount;
        window.singleTabUrl = QString::fromLatin1(c.singleUrl);
        const QString key = ring.WriteClosedTabGroup(
            { { QStringLiteral("http://g/1"), 5, true }, { QStringLiteral("http://g/2"), 3, false } });
        ASSERT_FALSE(key.isEmpty());
        ASSERT_TRUE(restorers.RestoreClosedQuickGroup(key));
        ASSERT_EQ(window.opened.size(), 2);
        EXPECT_EQ(window.opened[0].slot, c.reuse ? 0 : 5);
        EXPECT_EQ(window.opened[0].url, QStringLiteral("http://g/1"));
        EXPECT_EQ(window.opened[0].trust, 5);
        EXPECT_TRUE(window.opened[0].rediZevu);
        EXPECT_EQ(window.opened[1].slot, c.reuse ? 5 : 6);
        EXPECT_EQ(window.opened[1].trust, 3);
        EXPECT_FALSE(window.opened[1].activate);
        EXPECT_EQ(window.opened[1].opener, 1);
        EXPECT_EQ(window.pagesCounted, 2);
        EXPECT_EQ(window.activated, QList<int>({ 1 })); // the tab that was active stays active
        EXPECT_FALSE(window.batchOpen);
        EXPECT_FALSE(window.lockHeld);
        EXPECT_FALSE(HasRecord(Undo::kGroupsFile, key));
        EXPECT_FALSE(restorers.bNotEnoughFreeTabs);
    }
}

TEST_F(UndoRestoreTest, ClosedGroupShortOfSlotsKeepsItsRecordAndEntry)
{
    const QString key = ring.WriteClosedTabGroup({ { QStringLiteral("http://g/1"), 3, false },
                                                   { QStringLiteral("http://g/2"), 3, false },
                                                   { QStringLiteral("http://g/3"), 3, false } });
    window.freeSlots = { 8, 9 };
    ring.BuildMenu();
    const TUndoOutcome outcome = restorers.UndoItem(1);
    EXPECT_FALSE(outcome.restored);
    EXPECT_TRUE(outcome.notEnoughTabs);
    EXPECT_EQ(window.opened.size(), 2); // the pages opened so far stay open
    EXPECT_EQ(window.activated, QList<int>({ 1 }));
    EXPECT_FALSE(window.batchOpen);
    EXPECT_TRUE(HasRecord(Undo::kGroupsFile, key));
    EXPECT_TRUE(ring.BuildMenu().items[1].visible); // the entry stays listed

    // No active tab: nothing is opened.
    window = FakeWindow {};
    window.active = 0;
    EXPECT_FALSE(restorers.RestoreClosedQuickGroup(key));
    EXPECT_TRUE(window.opened.isEmpty());
    EXPECT_TRUE(HasRecord(Undo::kGroupsFile, key));
}

TEST_F(UndoRestoreTest, QuickGroupComesBackOnlyUnderAFreeName)
{
    // Missing ".tbk", or a name that would reach outside the data folder.
    EXPECT_FALSE(restorers.RestoreDeletedTabset(QStringLiteral("Gone")));
    Touch(QStringLiteral("x.tbk"));
    EXPECT_FALSE(restorers.RestoreDeletedTabset(QStringLiteral("../") + QFileInfo(dir.path()).fileName() +
                                                QStringLiteral("/x")));
    EXPECT_TRUE(window.restoredTbk.isEmpty());

    // The name was used again since the deletion: failure, the ".tbk" and the entry stay.
    Touch(QStringLiteral("News.tbk"));
    window.groups.insert(QStringLiteral("News"));
    ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kQuickGroup, QStringLiteral("News")));
    ring.BuildMenu();
    EXPECT_FALSE(restorers.UndoItem(1).restored);
    EXPECT_TRUE(window.restoredTbk.isEmpty());
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("News.tbk"))));
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_TRUE(window.messages[0].contains(QStringLiteral("'News'")));
    EXPECT_TRUE(ring.BuildMenu().items[1].visible);

    // Once the name is free again.
    window.groups.clear();
    EXPECT_TRUE(restorers.UndoItem(1).restored);
    EXPECT_EQ(window.restoredTbk, QStringList({ QStringLiteral("News") }));
    EXPECT_EQ(window.selected, QStringList({ QStringLiteral("News") }));
    EXPECT_FALSE(ring.BuildMenu().AnyShown());
}

TEST_F(UndoRestoreTest, GroupPageGoesToItsGroupOrTheHoldingTank)
{
    const QString holdingTank = QGroupFile::kHoldingTankName;
    struct Case
    {
        const char *name;
        QString tabset;
        QStringList groups;
        QString target;
        bool redirected;
        QStringList created;
    };
    const Case cases[] = {
        { "its group exists", QStringLiteral("Work"), { QStringLiteral("Work") }, QStringLiteral("Work"), false, {} },
        { "its group is gone",
          QStringLiteral("Gone"),
          { QStringLiteral("zz session - layer 1") },
          holdingTank,
          true,
          { holdingTank + QStringLiteral("|General") } },
        { "it was a session page",
          QStringLiteral("zz session, previous - layer 2"),
          { QStringLiteral("zz session, previous - layer 2"), holdingTank },
          holdingTank,
          true,
          {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window = FakeWindow {};
        for (const QString &g : c.groups)
            window.groups.insert(g);
        const QString url = QStringLiteral("http://d/1");
        Write(QString::fromLatin1(Undo::kDetailFile), url,
              { { QStringLiteral("IconFile"), QStringLiteral("right.ico") },
                { QStringLiteral("Title"), QStringLiteral("Page") },
                { QStringLiteral("Trust"), QStringLiteral("3") },
                { QStringLiteral("RT"), QStringLiteral("1") },
                { QStringLiteral("TabsetName"), c.tabset } });
        ASSERT_TRUE(restorers.RestoreDeletedDetailRec(url));
        ASSERT_EQ(window.inserted.size(), 1);
        const InsertedPage &p = window.inserted[0];
        EXPECT_EQ(p.group, c.target);
        EXPECT_EQ(p.title, QStringLiteral("Page"));
        EXPECT_EQ(p.url, url);
        EXPECT_EQ(p.rediZevuCode, QStringLiteral("TT"));
        EXPECT_EQ(p.trustCode, QStringLiteral("03"));
        EXPECT_EQ(p.icon, QStringLiteral("def_ico"));
        EXPECT_EQ(window.created, c.created);
        EXPECT_EQ(window.selected, QStringList({ c.target }));
        EXPECT_EQ(window.messages,
                  QStringList({ c.redirected ? Undo::MsgGroupPageRedirected(c.target)
                                             : QStringLiteral("\r\rQuickGroup detail item restored to the '") +
                                        c.target + QStringLiteral("' QuickGroup.") }));
        EXPECT_FALSE(HasRecord(Undo::kDetailFile, url));
    }

    // Without its record: the key as title, trust 01, off; a failed insertion keeps everything.
    window = FakeWindow {};
    window.groups.insert(holdingTank);
    ASSERT_TRUE(restorers.RestoreDeletedDetailRec(QStringLiteral("http://d/2")));
    EXPECT_EQ(window.inserted[0].title, QStringLiteral("http://d/2"));
    EXPECT_EQ(window.inserted[0].trustCode, QStringLiteral("01"));
    EXPECT_EQ(window.inserted[0].rediZevuCode, QStringLiteral("FF"));
    Write(QString::fromLatin1(Undo::kDetailFile), QStringLiteral("http://d/3"),
          { { QStringLiteral("TabsetName"), QStringLiteral("Work") } });
    window.groups.insert(QStringLiteral("Work"));
    window.insertWorks = false;
    EXPECT_FALSE(restorers.RestoreDeletedDetailRec(QStringLiteral("http://d/3")));
    EXPECT_TRUE(HasRecord(Undo::kDetailFile, QStringLiteral("http://d/3")));
}

TEST_F(UndoRestoreTest, FavouriteButtonTakesTheLowestFreeNumber)
{
    const QString url = QStringLiteral("http://fav/");
    Write(QString::fromLatin1(Undo::kFavsFile), url,
          { { QStringLiteral("Title"), QStringLiteral(" A|B ") },
            { QStringLiteral("Trust"), QStringLiteral("5") },
            { QStringLiteral("RT"), QStringLiteral("1") },
            { QStringLiteral("Icon"), QStringLiteral("right.ico") } });
    Write(QStringLiteral("bopt.ini"), QStringLiteral("Fav1"), { { QStringLiteral("Active"), QStringLiteral("1") } });
    Write(QStringLiteral("bopt.ini"), QStringLiteral("Fav2"),
          { { QStringLiteral("Active"), QStringLiteral("0") }, { QStringLiteral("Quad"), QStringLiteral("4") } });
    Write(QStringLiteral("bopt.ini"), QStringLiteral("SRCH1"), { { QStringLiteral("Name"), QStringLiteral("x") } });
    ASSERT_TRUE(restorers.RestoreDeletedFavIconButton(url));
    const TMemIniFile bopt = Ini(QStringLiteral("bopt.ini"));
    const QString fav = QStringLiteral("Fav2");
    const QList<QPair<const char *, const char *>> expected = {
        { "Active", "1" },        { "Quad", "1" },       { "Name", "A-B" },
        { "URL", "http://fav/" }, { "TrustLevel", "5" }, { "UserIconFile", "def_ico" },
        { "Left", "512" },        { "Top", "41" },
    };
    for (const auto &e : expected)
        EXPECT_EQ(bopt.ReadString(fav, QString::fromLatin1(e.first), QString()), QString::fromLatin1(e.second))
            << e.first;
    EXPECT_EQ(bopt.ReadString(QStringLiteral("SRCH1"), QStringLiteral("Name"), QString()), QStringLiteral("x"));
    EXPECT_EQ(window.favShown, (QList<QPair<int, bool>>({ { 2, true } })));
    EXPECT_FALSE(HasRecord(Undo::kFavsFile, url));

    // All 100 in use.
    TMemIniFile full = Ini(QStringLiteral("bopt.ini"));
    for (int n = 1; n <= 100; ++n)
        full.WriteBool(QStringLiteral("Fav%1").arg(n), QStringLiteral("Active"), true);
    ASSERT_TRUE(full.UpdateFile());
    Write(QString::fromLatin1(Undo::kFavsFile), url, { { QStringLiteral("Title"), QStringLiteral("A") } });
    EXPECT_FALSE(restorers.RestoreDeletedFavIconButton(url));
    EXPECT_EQ(window.messages,
              QStringList({ QStringLiteral("\r\rNo more Favorite Buttons available (100 already in "
                                           "use)\r\r(you may delete an existing button and try again)") }));
    EXPECT_TRUE(HasRecord(Undo::kFavsFile, url));
    EXPECT_EQ(window.favShown.size(), 1);
}

TEST_F(UndoRestoreTest, NewsfeedSectionIsWrittenBack)
{
    const QString feed = QStringLiteral("Daily") + QString(100, QLatin1Char(' ')) + QStringLiteral("http://feed/rss");
    Write(QString::fromLatin1(Undo::kFeedsStoreFile), feed,
          { { QStringLiteral("FeedN"), feed },
            { QStringLiteral("FeedName"), QStringLiteral("Daily") },
            { QStringLiteral("URL"), QStringLiteral("http://feed/rss") },
            { QStringLiteral("FeedSrc"), QStringLiteral("RSS") },
            { QStringLiteral("UpdFreq"), QStringLiteral("1 hour") },
            { QStringLiteral("ManuAdd"), QStringLiteral("1") } });
    ASSERT_TRUE(restorers.RestoreDeletedNewsfeed(feed));
    const TMemIniFile feeds = Ini(QStringLiteral("feeds.ini"));
    EXPECT_EQ(feeds.ReadSection(feed),
              QStringList({ QStringLiteral("FeedN"), QStringLiteral("FeedName"), QStringLiteral("URL"),
                            QStringLiteral("FeedSrc"), QStringLiteral("UpdFreq"), QStringLiteral("DelAfter"),
                            QStringLiteral("ManuAdd"), QStringLiteral("Checked") }));
    EXPECT_EQ(feeds.ReadSectionValues(feed),
              QStringList({ feed, QStringLiteral("Daily"), QStringLiteral("http://feed/rss"), QStringLiteral("RSS"),
                            QStringLiteral("1 hour"), QString(), QStringLiteral("1"), QStringLiteral("1") }));
    EXPECT_EQ(window.feedLoads, 1);
    EXPECT_EQ(window.messages,
              QStringList({ QStringLiteral("\r\rNewsfeed 'Daily' restored (see Newsfeed Manager).") }));
    EXPECT_FALSE(HasRecord(Undo::kFeedsStoreFile, feed));
    // Its record gone: no empty feed is made.
    EXPECT_FALSE(restorers.RestoreDeletedNewsfeed(QStringLiteral("Other")));
    EXPECT_FALSE(Ini(QStringLiteral("feeds.ini")).SectionExists(QStringLiteral("Other")));
}

TEST_F(UndoRestoreTest, UndoFlowRemovesOnlyRestoredEntries)
{
    ring.BuildMenu();
    EXPECT_TRUE(restorers.UndoItem(1).ringEmpty);

    ring.WritePageDeletionToPendingMemoryQueue(QStringLiteral("http://a/"), QString(), 3, false, false);
    ring.WritePageDeletionToPendingMemoryQueue(QStringLiteral("http://b/"), QString(), 3, false, true);
    ring.BuildMenu();
    window.freeSlots.clear();
    const TUndoOutcome refused = restorers.UndoItem(1);
    EXPECT_FALSE(refused.restored);
    EXPECT_FALSE(refused.notEnoughTabs);
    EXPECT_EQ(ring.BuildMenu().items[1].tag, 2000 + Undo::kWebPage);

    window.freeSlots = { 4 };
    EXPECT_TRUE(restorers.UndoItem(1).restored);
    EXPECT_EQ(window.opened[0].url, QStringLiteral("http://b/"));
    const TUndoMenu menu = ring.BuildMenu();
    EXPECT_EQ(menu.items[1].tag, 1000 + Undo::kWebPage);
    EXPECT_FALSE(menu.items[2].visible);
    EXPECT_EQ(TMemIniFile(ring.FilePath(QStringLiteral("ndo.ini")))
                  .ReadInteger(QStringLiteral("Next"), QStringLiteral("N"), 0),
              2);
}

TEST_F(UndoRestoreTest, ADeletedFeedComesBackUnderItsOwnLineAndIsDue)
{
    // A feed line with an empty name starts with blanks, which the ring's values drop; a name
    // beginning with "%" or holding a tab needs the escaped section form.
    const QString url = QStringLiteral("http://feed.example/rss");
    const QStringList lines { NewsRules::ComposeFeedLine(QStringLiteral("Daily"), url),
                              NewsRules::ComposeFeedLine(QString(), url + QStringLiteral("?unnamed")),
                              NewsRules::ComposeFeedLine(QStringLiteral("%20 off"), url + QStringLiteral("?pct")),
                              NewsRules::ComposeFeedLine(QStringLiteral("a\tb"), url + QStringLiteral("?tab")) };
    TFeedStore store(dir.path());
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        TFeedRecord r;
        r.feedLine = line;
        r.name = NewsRules::SplitFeedLine(line).name;
        r.url = NewsRules::SplitFeedLine(line).url;
        r.updFreq = QStringLiteral("1 hour");
        ASSERT_TRUE(store.Subscribe(r, true));
        ASSERT_TRUE(store.RecordUpdate(line, QDateTime(QDate(2026, 12, 15), QTime(9, 0))));
        QString section;
        ASSERT_TRUE(store.Delete(line, &section)) << i;
        ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kNewsfeed, section)) << i;
        ring.BuildMenu();
        // The key as the ring gives it back restores the feed.
        ASSERT_TRUE(restorers.RestoreDeletedNewsfeed(ring.sUndoKey[size_t(i + 1)])) << i;
        TFeedRecord back;
        ASSERT_TRUE(store.Find(line, &back)) << i;
        EXPECT_EQ(back.feedLine, line);
        EXPECT_EQ(back.url, r.url);
        EXPECT_FALSE(back.lastUpdate.isValid()) << "a restored feed is due at once";
    }
    ASSERT_EQ(store.Load().size(), size_t(lines.size()));
    EXPECT_TRUE(Ini(QString::fromLatin1(Undo::kFeedsStoreFile)).ReadSections().isEmpty());
}
