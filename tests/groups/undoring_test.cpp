// The undo ring without a window: ndo.ini's turning, the captions, the pending queue of closed
// tabs, the menu as data, clearing, closed groups and the names of detail-store sections.
#include "foundation/inisection.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "groups/qgroupfile.h"
#include "groups/undoring.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Tuesday 15 December 2026, 17:05.
const QDateTime kWhen(QDate(2026, 12, 15), QTime(17, 5));

// Fixture that gives each test its own temporary directory, a ring working in it and a clock fixed
// at kWhen. The helpers below read the ring's files through a freshly built TMemIniFile, so they
// check what has reached the disk and not what the ring holds in memory.
class UndoRingTest : public ::testing::Test
{
protected:
    // The order of these members matters: ring is built from dir.path(), so dir must come first,
    // and as members are destroyed in reverse order the directory outlives the ring.
    QTemporaryDir dir;
    QDateTime now = kWhen;
    // The lambda captures this and reads now at the time of the call, so the ring's entries bear
    // the minute that now holds when they are written.
    TUndoRing ring { dir.path(), [this] { return now; } };

    TMemIniFile Ini(const char *file) const { return TMemIniFile(ring.FilePath(QString::fromLatin1(file))); }
    // Gives 0 when the key is missing, which cannot be mistaken for a slot because slots are
    // numbered from 1.
    int Next() const { return Ini(Undo::kRingFile).ReadInteger(QStringLiteral("Next"), QStringLiteral("N"), 0); }
    QString Read(const char *file, const QString &section, const char *key) const
    {
        return Ini(file).ReadString(section, QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // ASSERT_TRUE needs a void function and returns from this helper alone: a failure here is
    // recorded, but the calling test runs on.
    void Touch(const QString &name) const
    {
        QFile f(ring.FilePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
    // The slot of each shown item, Undo1 first.
    std::vector<int> ShownSlots(const TUndoMenu &menu) const
    {
        std::vector<int> shown;
        // Items are numbered from 1 like the slots, so index 0 is left out. A tag is slot * 1000 +
        // kind: 4005 is slot 4 with kind 5, and the integer division gives back the 4.
        for (int i = 1; i <= Undo::kRingSize; ++i)
            if (menu.items[size_t(i)].visible)
                shown.push_back(menu.items[size_t(i)].tag / 1000);
        return shown;
    }
};

} // namespace

TEST(UndoTexts, CaptionsByKindAndTime)
{
    const QString longKey = QStringLiteral("  http://long/") + QString(300, QLatin1Char('a'));
    struct Case
    {
        int kind;
        QString key;
        int count;
        QTime time;
        QString caption;
    };
    // Midnight and noon check the 12-hour clock: 0:07 shows as 12:07 am and 12:00 as 12:00 pm.
    // Kind 3 shows the count in place of its key, a line break in a feed's name shows as two
    // blanks, and the unknown kind 9 gives an empty caption.
    const Case cases[] = {
        { 1, QStringLiteral("http://a/"), 0, QTime(17, 5),
          QStringLiteral("[12-15-26 Tue 05:05 pm]   Restore discarded Favorite Button - http://a/") },
        { 2, QStringLiteral(" http://b/ "), 0, QTime(0, 7),
          QStringLiteral("[12-15-26 Tue 12:07 am]   Restore deleted Webpage/Tab - http://b/") },
        { 3, QStringLiteral("http://c/ deleted 12/15/2026 12:00 pm"), 7, QTime(12, 0),
          QStringLiteral("[12-15-26 Tue 12:00 pm]   Restore deleted Group of 7 Web Pages/Tabs") },
        { 4, QStringLiteral("My Group"), 0, QTime(11, 59),
          QStringLiteral("[12-15-26 Tue 11:59 am]   Restore deleted QuickGroup - My Group") },
        { 5, QStringLiteral("http://e/"), 0, QTime(23, 59),
          QStringLiteral("[12-15-26 Tue 11:59 pm]   Restore deleted QuickGroup Detail - http://e/") },
        { 6, QStringLiteral("Feed   http://f/"), 0, QTime(9, 30),
          QStringLiteral("[12-15-26 Tue 09:30 am]   Restore deleted Newsfeed - Feed   http://f/") },
        // A feed's key is its feeds.ini section: escaped names show as the user wrote them.
        { 6, IniSectionOfKey(QStringLiteral("Caf\u00e9 News   http://g/")), 0, QTime(9, 30),
          QStringLiteral("[12-15-26 Tue 09:30 am]   Restore deleted Newsfeed - Caf\u00e9 News   http://g/") },
        { 6, IniSectionOfKey(QStringLiteral("%Odd\r\nFeed   http://h/")), 0, QTime(9, 30),
          QStringLiteral("[12-15-26 Tue 09:30 am]   Restore deleted Newsfeed - %Odd  Feed   http://h/") },
        // The key is cut to 200 characters, then trimmed.
        { 2, longKey, 0, QTime(17, 5),
          QStringLiteral("[12-15-26 Tue 05:05 pm]   Restore deleted Webpage/Tab - ") + longKey.left(200).trimmed() },
        { 9, QStringLiteral("x"), 0, QTime(17, 5), QString() },
    };
    // English day names and am/pm whatever the locale.
    const QLocale saved;
    // With German as the default, any formatting that followed the default locale would give
    // another day name than "Tue". The default belongs to the whole process, so it has to be put
    // back at the end. The checks between are EXPECT and not ASSERT, because an ASSERT that failed
    // would return early and leave German set for later tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Undo::EntryCaption(c.kind, c.key, c.count, QDateTime(kWhen.date(), c.time)), c.caption);
    }
    // The two formats differ: a save time has slashes, a four-digit year and no day name, while a
    // caption time has dashes, a two-digit year and the day name.
    EXPECT_EQ(QGroupFile::FormatSaveTime(QDateTime(QDate(2027, 1, 3), QTime(0, 0))),
              QStringLiteral("01/03/2027 12:00 am"));
    EXPECT_EQ(Undo::CaptionTime(QDateTime(QDate(2027, 1, 3), QTime(13, 1))), QStringLiteral("[01-03-27 Sun 01:01 pm]"));
    QLocale::setDefault(saved);
}

TEST(UndoTexts, QuickUndoSpotAndClearAnswer)
{
    struct Case
    {
        int x, y;
        bool in;
    };
    // The borders belong to the spot: x runs from 9 to 59 and y from 7 to 17. The two opposite
    // corners are inside, and each rejected point lies one pixel beyond one of the four edges.
    const Case cases[] = { { 9, 7, true },    { 59, 17, true }, { 30, 12, true }, { 8, 10, false },
                           { 60, 10, false }, { 30, 6, false }, { 30, 18, false } };
    for (const Case &c : cases)
        EXPECT_EQ(Undo::IsInQuickUndoSpot(c.x, c.y), c.in) << c.x << "," << c.y;
    // Only Yes clears; No and a box closed without an answer leave the list.
    EXPECT_TRUE(Undo::ClearAnswerGoesOn(kResultYes));
    EXPECT_FALSE(Undo::ClearAnswerGoesOn(kResultNo));
    EXPECT_FALSE(Undo::ClearAnswerGoesOn(kResultCancel));
}

TEST_F(UndoRingTest, EntriesTakeSlotsInTurnAndThe31stOverwritesSlot1)
{
    ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kTabGroup, QStringLiteral("group one"), 4));
    EXPECT_EQ(Next(), 2);
    // The kind is stored as its number, 3 for a group of tabs.
    EXPECT_EQ(Read(Undo::kRingFile, QStringLiteral("1"), "Type"), QStringLiteral("3"));
    EXPECT_EQ(Read(Undo::kRingFile, QStringLiteral("1"), "URL"), QStringLiteral("group one"));
    EXPECT_EQ(Read(Undo::kRingFile, QStringLiteral("1"), "Caption"),
              QStringLiteral("[12-15-26 Tue 05:05 pm]   Restore deleted Group of 4 Web Pages/Tabs"));
    for (int i = 2; i <= 30; ++i)
        ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://p/%1").arg(i)));
    // Together with the group above, the loop makes 30 entries. The last one took slot 30, so
    // "Next" turned round to 1 and not on to 31.
    EXPECT_EQ(Next(), 1);
    // The 31st: slot 1 is erased first, so the old kind's key does not stay behind.
    ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kQuickGroup, QStringLiteral("Group 31")));
    EXPECT_EQ(Next(), 2);
    EXPECT_EQ(Read(Undo::kRingFile, QStringLiteral("1"), "Filename"), QStringLiteral("Group 31"));
    // A QuickGroup stores its key under "Filename" where the group of tabs used "URL". Without the
    // erasing, slot 1 would hold both keys.
    EXPECT_EQ(Read(Undo::kRingFile, QStringLiteral("1"), "URL"), QStringLiteral("<none>"));
    EXPECT_EQ(Read(Undo::kRingFile, QStringLiteral("30"), "URL"), QStringLiteral("http://p/30"));
    EXPECT_FALSE(ring.WriteToMasterUndoList(7, QStringLiteral("x"))); // unknown kind: nothing written
    EXPECT_EQ(Next(), 2);
}

TEST_F(UndoRingTest, ANextOutsideTheRingCountsAsSlot1)
{
    TMemIniFile ini = Ini(Undo::kRingFile);
    ini.WriteInteger(QStringLiteral("Next"), QStringLiteral("N"), 45);
    // The change has to be saved here, since the ring works from the file and not from this
    // object.
    ASSERT_TRUE(ini.UpdateFile());
    ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://a/")));
    // The entry went to slot 1, so "Next" is 2 and the stray 45 is gone from the file.
    EXPECT_EQ(Next(), 2);
    EXPECT_FALSE(Ini(Undo::kRingFile).SectionExists(QStringLiteral("45")));
    EXPECT_EQ(ShownSlots(ring.BuildMenu()), std::vector<int>({ 1 }));
}

TEST_F(UndoRingTest, MenuListsNewestFirstWithTagsAndKeys)
{
    // Odd numbers are web pages and even ones group pages, so neighbouring menu items differ in
    // kind and a tag with the wrong kind would show.
    for (int i = 1; i <= 34; ++i) // slots 1..4 hold entries 31..34, slot 5 the oldest
        ASSERT_TRUE(ring.WriteToMasterUndoList(i % 2 ? Undo::kWebPage : Undo::kGroupPage,
                                               QStringLiteral("http://p/%1").arg(i)));
    const TUndoMenu menu = ring.BuildMenu();
    ASSERT_TRUE(menu.AnyShown());
    // Entry 34 is in slot 34 - 30 = 4 and its kind is 5, which makes the tag 4005. Entry 33 below
    // gives 3002.
    EXPECT_EQ(menu.items[1].tag, 4 * 1000 + Undo::kGroupPage); // entry 34
    EXPECT_EQ(
        menu.items[1].caption,
        QStringLiteral("   <newest>   [12-15-26 Tue 05:05 pm]   Restore deleted QuickGroup Detail - http://p/34"));
    EXPECT_EQ(menu.items[2].tag, 3 * 1000 + Undo::kWebPage);
    EXPECT_EQ(menu.items[2].caption,
              QStringLiteral("[12-15-26 Tue 05:05 pm]   Restore deleted Webpage/Tab - http://p/33"));
    // Entries 5 to 34 survive. The oldest, entry 5 in slot 5, comes last as Undo30.
    EXPECT_EQ(menu.items[30].tag / 1000, 5);
    // sUndoKey is indexed by slot and not by the place in the menu: entry 34 is Undo1 but its key
    // is at index 4.
    EXPECT_EQ(ring.sUndoKey[4], QStringLiteral("http://p/34"));
    EXPECT_EQ(ring.sUndoKey[5], QStringLiteral("http://p/5"));
    EXPECT_EQ(Next(), 5); // building the menu of a sound ring changes nothing
}

TEST_F(UndoRingTest, UndoingNewestStepsBackAndOlderLeavesAGap)
{
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://p/%1").arg(i)));
    // Built for its effect on the ring: AfterUndo checks the slot it is given against the menu
    // built last, so a menu must be built before it is called.
    ring.BuildMenu();
    // The newest (slot 4, Undo1) is undone: the next deletion takes slot 4 again.
    ASSERT_TRUE(ring.AfterUndo(1, 4));
    EXPECT_EQ(Next(), 4);
    EXPECT_EQ(ShownSlots(ring.BuildMenu()), std::vector<int>({ 3, 2, 1 }));
    // An older one (slot 2, Undo2) leaves a gap that the menu skips.
    ASSERT_TRUE(ring.AfterUndo(2, 2));
    // Slot 2 was not the newest, so "Next" must stay. Moving it back would put the next deletion
    // over an entry that is still listed.
    EXPECT_EQ(Next(), 4);
    const TUndoMenu menu = ring.BuildMenu();
    EXPECT_EQ(ShownSlots(menu), std::vector<int>({ 3, 1 }));
    // A place in the menu follows the distance from "Next", and gaps are not closed up: Undo1 is
    // slot 3, Undo2 the erased slot 2 and Undo3 slot 1. The hidden item falls back to the plain
    // caption "Undo".
    EXPECT_FALSE(menu.items[2].visible);
    EXPECT_EQ(menu.items[2].caption, QStringLiteral("Undo"));
    ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://p/new")));
    EXPECT_EQ(ShownSlots(ring.BuildMenu()), std::vector<int>({ 4, 3, 1 }));
    // Undoing the newest entry from slot 30 turns "Next" round to 30.
    for (int i = 5; i <= 30; ++i)
        ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://p/%1").arg(i)));
    // The 26 entries of the loop filled slots 5 to 30, so "Next" has turned round and the newest
    // entry is the one in slot 30, not slot 0.
    EXPECT_EQ(Next(), 1);
    EXPECT_EQ(ring.BuildMenu().items[1].tag / 1000, 30);
    ASSERT_TRUE(ring.AfterUndo(1, 30));
    EXPECT_EQ(Next(), 30);
}

TEST_F(UndoRingTest, EntriesWrittenSinceTheMenuWasBuiltStay)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://p/%1").arg(i)));
    ring.BuildMenu();
    // Another window closes a tab while this menu is up: slot 4 is taken.
    TUndoRing other(dir.path(), [this] { return now; });
    // The two rings share nothing but the directory. The first one can learn of this entry only
    // from the file, where "Next" is now 5.
    ASSERT_TRUE(other.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://other/")));
    // Undo1 (slot 3) is undone: "Next" does not step back over the newer entry.
    ASSERT_TRUE(ring.AfterUndo(1, 3));
    // Stepping back to 3 would send the next two deletions to slots 3 and 4, and the second would
    // overwrite the other window's entry.
    EXPECT_EQ(Next(), 5);
    ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://p/5")));
    // Slot 3 was erased all the same. It stays a gap while the new entry takes slot 5.
    EXPECT_EQ(ShownSlots(ring.BuildMenu()), std::vector<int>({ 5, 4, 2, 1 }));
    // An entry that took a listed slot meanwhile is not erased for the one the menu showed.
    TMemIniFile ini = Ini(Undo::kRingFile);
    ini.WriteString(QStringLiteral("1"), QStringLiteral("URL"), QStringLiteral("http://newer/"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(ring.AfterUndo(4, 1));
    // The refusal must also leave the file alone, so the newer address is still there.
    EXPECT_EQ(Read(Undo::kRingFile, QStringLiteral("1"), "URL"), QStringLiteral("http://newer/"));
    // The same page closed again later: same kind and key, another time.
    ini = Ini(Undo::kRingFile);
    ini.WriteString(QStringLiteral("2"), QStringLiteral("Caption"), QStringLiteral("[12-15-26 Tue 05:09 pm]   later"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(ring.AfterUndo(3, 2));
    EXPECT_TRUE(Ini(Undo::kRingFile).SectionExists(QStringLiteral("2")));
    // Nor is anything done for an item the menu does not show.
    EXPECT_FALSE(ring.AfterUndo(5, 3));
}

TEST_F(UndoRingTest, MissingNewestSectionsAreWalkedBackAndNextSaved)
{
    struct Case
    {
        const char *name;
        std::vector<int> sections;
        // "Next" as written to the file before the menu is built; 0 means that the key is left
        // out.
        int next;
        std::vector<int> shown;
        int savedNext;
    };
    // In the first case "Next" is 6, so the newest entry should be in slot 5. Slots 5 and 4 are
    // missing, slot 3 is found, and 3 + 1 = 4 is saved. In the second, slot 1 is missing and the
    // walk goes on to slot 30, whose successor is 1. When no section is found there is nothing to
    // correct, so 9 stays. Without "Next" the ring counts as empty even though sections exist.
    const Case cases[] = {
        { "newest erased by hand", { 1, 2, 3 }, 6, { 3, 2, 1 }, 4 },
        { "walk crosses from 1 to 30", { 29, 30 }, 2, { 30, 29 }, 1 },
        { "no section at all", {}, 9, {}, 9 },
        { "no Next: empty ring", { 1, 2 }, 0, {}, 0 },
        // A newest section of unknown kind is passed over like a missing one: the newest
        // listed entry heads the menu, so the undo button restores it.
        { "newest of an unknown kind", { 1, 2, -3 }, 4, { 2, 1 }, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, so sections left by the case before would change the
        // walk.
        QFile::remove(ring.FilePath(QString::fromLatin1(Undo::kRingFile)));
        TMemIniFile ini = Ini(Undo::kRingFile);
        if (c.next != 0)
            ini.WriteInteger(QStringLiteral("Next"), QStringLiteral("N"), c.next);
        for (int s : c.sections) {
            // A negative number: that slot's section holds an unknown kind.
            const int slot = std::abs(s);
            // No "Caption" is written for these sections, so the check further down can rely on
            // the "<newest>" mark alone.
            ini.WriteInteger(QString::number(slot), QStringLiteral("Type"), s > 0 ? Undo::kWebPage : 9);
            ini.WriteString(QString::number(slot), QStringLiteral("URL"), QStringLiteral("http://s/%1").arg(slot));
        }
        ASSERT_TRUE(ini.UpdateFile());
        const TUndoMenu menu = ring.BuildMenu();
        EXPECT_EQ(ShownSlots(menu), c.shown);
        // Building the menu is what saves the corrected "Next", so the number is read from the
        // file after BuildMenu.
        EXPECT_EQ(Next(), c.savedNext);
        if (!c.shown.empty()) {
            EXPECT_TRUE(menu.items[1].caption.startsWith(QStringLiteral("   <newest>   ")));
        }
    }
}

TEST_F(UndoRingTest, PendingClosedTabsReachRingAndPageStore)
{
    // The same page closed twice: two entries, one record with the later values.
    EXPECT_TRUE(ring.WritePageDeletionToPendingMemoryQueue(QStringLiteral("http://a/"), QStringLiteral("A one"), 3,
                                                           false, false));
    EXPECT_TRUE(ring.WritePageDeletionToPendingMemoryQueue(QStringLiteral("http://a/"), QStringLiteral("A two"), 5,
                                                           true, false));
    // Blank pages never reach the ring.
    for (const char *blank : { "", "about:blank", "  ABOUT:BLANK  " })
        EXPECT_TRUE(ring.WritePageDeletionToPendingMemoryQueue(QString::fromLatin1(blank), QStringLiteral("blank"), 3,
                                                               false, false));
    EXPECT_FALSE(QFile::exists(ring.FilePath(QString::fromLatin1(Undo::kRingFile)))); // waits for the autosave
    // The result counts the entries written to the ring: both closings of the same page, without
    // the three blank ones.
    EXPECT_EQ(ring.WritePendingPageDeletionsToUndoBangerAndDelFiles(), 2);
    // Writing the queue out must also empty it, or the next autosave would enter the same tabs
    // again.
    for (int i = 1; i <= Undo::kPendingSize; ++i)
        EXPECT_FALSE(ring.PendingPageDeletions()[size_t(i)].used);
    EXPECT_EQ(ShownSlots(ring.BuildMenu()), std::vector<int>({ 2, 1 }));
    // The page store is keyed by address, so the second closing replaced the values of the first
    // and did not add a section.
    EXPECT_EQ(Ini(Undo::kPagesFile).ReadSections(), QStringList({ QStringLiteral("http://a/") }));
    EXPECT_EQ(Read(Undo::kPagesFile, QStringLiteral("http://a/"), "Title"), QStringLiteral("A two"));
    EXPECT_EQ(Read(Undo::kPagesFile, QStringLiteral("http://a/"), "Trust"), QStringLiteral("5"));
    // The fourth argument of the queueing call ends up here, with true stored as 1. It was false
    // for the first closing, so this too is the later value.
    EXPECT_EQ(Read(Undo::kPagesFile, QStringLiteral("http://a/"), "RT"), QStringLiteral("1"));

    // The only tab of a layer is written at once.
    EXPECT_TRUE(ring.WritePageDeletionToPendingMemoryQueue(QStringLiteral("http://only/"), QStringLiteral("Only"), 1,
                                                           false, true));
    // The last argument was true, so the entry took slot 3 without waiting for the queue to be
    // written out. The queue then has nothing left and the next call returns 0.
    EXPECT_EQ(Next(), 4);
    EXPECT_EQ(ring.WritePendingPageDeletionsToUndoBangerAndDelFiles(), 0);
}

TEST_F(UndoRingTest, A33rdPendingTabIsDropped)
{
    for (int i = 1; i <= 32; ++i)
        ASSERT_TRUE(ring.WritePageDeletionToPendingMemoryQueue(QStringLiteral("http://p/%1").arg(i), QString(), 3,
                                                               false, false));
    EXPECT_FALSE(ring.WritePageDeletionToPendingMemoryQueue(QStringLiteral("http://p/33"), QString(), 3, false, false));
    // The refused tab must not push out the one in the last place.
    EXPECT_EQ(ring.PendingPageDeletions()[32].url, QStringLiteral("http://p/32"));
    EXPECT_EQ(ring.WritePendingPageDeletionsToUndoBangerAndDelFiles(), 32);
    // 32 entries in a ring of 30: the first two were overwritten in turn.
    const TUndoMenu menu = ring.BuildMenu();
    // A key is found by going from menu place to slot, then from slot to key. Entry 32 is in slot
    // 32 - 30 = 2, and the oldest one left is entry 3 in slot 3.
    EXPECT_EQ(ring.sUndoKey[size_t(menu.items[1].tag / 1000)], QStringLiteral("http://p/32"));
    EXPECT_EQ(ring.sUndoKey[size_t(menu.items[30].tag / 1000)], QStringLiteral("http://p/3"));
    // The dropped tab leaves no record in the page store either, so the store holds nothing that
    // the ring has no entry for.
    EXPECT_FALSE(Ini(Undo::kPagesFile).SectionExists(QStringLiteral("http://p/33")));
}

TEST_F(UndoRingTest, ClearingKeepsNextAndDeletesStoresAndDeletedGroups)
{
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://p/%1").arg(i)));
    const char *stores[] = { Undo::kFavsFile,   Undo::kDetailFile,     Undo::kPagesFile,
                             Undo::kGroupsFile, Undo::kFeedsStoreFile, Undo::kPeopleFile };
    for (const char *store : stores)
        Touch(QString::fromLatin1(store));
    // The two .tbk files stand for deleted groups and must go with the list. The other three share
    // the directory but are not part of the undo data.
    for (const char *other : { "Old Group.tbk", "b.tbk", "Kept.tbs", "Kept.qgb", "bopt.ini" })
        Touch(QString::fromLatin1(other));
    ASSERT_TRUE(ring.ClearUndoList());
    // Five entries were written, so "Next" was 6 and stays 6. Clearing removes the entries but not
    // the position.
    EXPECT_EQ(Next(), 6);
    EXPECT_FALSE(ring.BuildMenu().AnyShown());
    for (const char *store : stores)
        EXPECT_FALSE(QFile::exists(ring.FilePath(QString::fromLatin1(store)))) << store;
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("*.tbk") }, QDir::Files), QStringList());
    for (const char *kept : { "Kept.tbs", "Kept.qgb", "bopt.ini" })
        EXPECT_TRUE(QFile::exists(ring.FilePath(QString::fromLatin1(kept)))) << kept;
    // The numbering goes on.
    ASSERT_TRUE(ring.WriteToMasterUndoList(Undo::kWebPage, QStringLiteral("http://after/")));
    EXPECT_EQ(ShownSlots(ring.BuildMenu()), std::vector<int>({ 6 }));
}

TEST_F(UndoRingTest, DetailSectionNamesReadBackForAnyAddress)
{
    struct Case
    {
        QString key;
        QString section; // as filed; empty: escaped
    };
    // Brackets, semicolons, equals signs and a "%20" inside the address are filed as they stand.
    // Control characters force the escaped form, and so does a leading percent sign, since that is
    // how an escaped name is recognised. Line breaks are dropped and outer blanks trimmed, not
    // escaped.
    const Case cases[] = {
        { QStringLiteral("http://x/y"), QStringLiteral("http://x/y") },
        { QStringLiteral("http://x/a]b;c=d%20e[f]"), QStringLiteral("http://x/a]b;c=d%20e[f]") },
        { QStringLiteral("  http://x/trimmed  "), QStringLiteral("http://x/trimmed") },
        { QStringLiteral("http://x/a\r\nb"), QStringLiteral("http://x/ab") }, // as ndo.ini gives the key back
        { QStringLiteral("%41 starts with a percent"), QString() },
        { QStringLiteral("http://x/\x01tab\tbell\x07"), QString() },
        { QStringLiteral("http://x/\u00e9\u4e2d\x02"), QString() },
    };
    TMemIniFile ini(ring.FilePath(QStringLiteral("names.ini")));
    for (const Case &c : cases) {
        const QString section = Undo::DetailSectionName(c.key);
        // For the escaped names only the leading "%" is checked. What counts is that they read
        // back, which the next check covers.
        if (!c.section.isEmpty()) {
            EXPECT_EQ(section, c.section);
        } else {
            EXPECT_TRUE(section.startsWith(QLatin1Char('%'))) << section.toStdString();
        }
        EXPECT_EQ(Undo::KeyOfDetailSection(section), Undo::StoredKey(c.key));
        EXPECT_TRUE(ini.WriteString(section, QStringLiteral("Title"), c.key)) << section.toStdString();
    }
    ASSERT_TRUE(ini.UpdateFile());
    // A second object reads the file from disk, so this shows that the names survive being written
    // and parsed, not just that they match in memory.
    const TMemIniFile back(ring.FilePath(QStringLiteral("names.ini")));
    // One section for each case: no two keys ended up under the same name, and none was split or
    // lost in the file.
    EXPECT_EQ(back.ReadSections().size(), qsizetype(std::size(cases)));
    // The titles were written as the raw keys but are compared with the stored form, because
    // values lose outer blanks and line breaks on their way through the file as well.
    for (const Case &c : cases)
        EXPECT_EQ(back.ReadString(Undo::DetailSectionName(c.key), QStringLiteral("Title"), QString()),
                  Undo::StoredKey(c.key));

    // Through the pending queue: an address with "]" and ";" and a title with "]" and a line break.
    const QString url = QStringLiteral("http://x/q]r;s");
    // The last argument is true, so the entry and its record are written at once and no flush is
    // needed before the menu is built.
    ASSERT_TRUE(ring.WritePageDeletionToPendingMemoryQueue(url, QStringLiteral("[Title] one\r\ntwo"), 5, true, true));
    ring.BuildMenu();
    const QString key = ring.sUndoKey[1];
    EXPECT_EQ(key, url);
    // The record must be found from the key that the menu gives, which is the path a restore has
    // to take. The title keeps its brackets but loses the line break, so "one" and "two" run
    // together.
    EXPECT_EQ(Read(Undo::kPagesFile, Undo::DetailSectionName(key), "Title"), QStringLiteral("[Title] onetwo"));
    EXPECT_EQ(Read(Undo::kPagesFile, Undo::DetailSectionName(key), "Trust"), QStringLiteral("5"));
}

TEST_F(UndoRingTest, ClosedGroupRecordAndEntry)
{
    QList<TClosedTab> tabs;
    // 40 tabs are more than a record takes. Odd tabs have level 3 and even ones 5, the flag is set
    // for the second tab alone, and the blanks round the addresses must be trimmed.
    for (int i = 1; i <= 40; ++i)
        tabs.append({ QStringLiteral(" http://g/%1 ").arg(i), i % 2 ? 3 : 5, i == 2 });
    const QString key = ring.WriteClosedTabGroup(tabs);
    // The key is the trimmed address of the first tab, the word "deleted" and the save time, which
    // goes no finer than the minute.
    EXPECT_EQ(key, QStringLiteral("http://g/1 deleted 12/15/2026 05:05 pm"));
    const TMemIniFile groups = Ini(Undo::kGroupsFile);
    EXPECT_EQ(groups.ReadSection(key).size(), 32); // at most 32 tabs
    // A value is the level, then T or F for the flag, then the address. Tab 1 gives "3F", tab 2
    // has the flag and gives "5T", and tab 32, the last one kept, gives "5F".
    EXPECT_EQ(groups.ReadString(key, QStringLiteral("URL1"), QString()), QStringLiteral("3Fhttp://g/1"));
    EXPECT_EQ(groups.ReadString(key, QStringLiteral("URL2"), QString()), QStringLiteral("5Thttp://g/2"));
    EXPECT_EQ(groups.ReadString(key, QStringLiteral("URL32"), QString()), QStringLiteral("5Fhttp://g/32"));
    const TUndoMenu menu = ring.BuildMenu();
    // Slot 1 with kind 3 makes 1003. The caption checked next counts the 32 tabs that were kept,
    // not the 40 handed in.
    EXPECT_EQ(menu.items[1].tag, 1000 + Undo::kTabGroup);
    EXPECT_TRUE(menu.items[1].caption.endsWith(QStringLiteral("Restore deleted Group of 32 Web Pages/Tabs")));
    EXPECT_EQ(ring.sUndoKey[1], key);

    // A second group with the same first page in the same minute keeps its own record.
    const QString second = ring.WriteClosedTabGroup({ { QStringLiteral("http://g/1"), 1, false } });
    // Both groups would get the same key, and writing the second under it would mix its tab with
    // the 32 of the first. The suffix keeps them apart.
    EXPECT_EQ(second, key + QStringLiteral(" #2"));
    EXPECT_EQ(Ini(Undo::kGroupsFile).ReadSection(key).size(), 32);
    EXPECT_EQ(Ini(Undo::kGroupsFile).ReadSection(second).size(), 1);
    // An empty group returns an empty key and takes no slot: "Next" is still 3 after the two real
    // groups.
    EXPECT_EQ(ring.WriteClosedTabGroup({}), QString());
    EXPECT_EQ(Next(), 3);
}
