// Launching QuickGroups over a fake window: blank-tab re-use, running out of slots, the batch
// page counter and its overlay, checked-only launches, the start-up launch and the recovery of
// the layers' sessions.
#include "groups/qgroupfile.h"
#include "groups/qgrouplaunch.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

struct Tab
{
    int layer = 1;
    QString url;
};

struct Notice
{
    int code, priority, ticks;
    QString text;
};

// Three layers of tabs in 32 slots, the batch counter with the overlay's rules, the messages.
class FakeWindow : public IQGroupLaunchServices
{
public:
    FakeWindow()
    {
        for (int layer = 1; layer <= 3; ++layer) {
            tabs[layer] = { layer, QStringLiteral("about:blank") };
            active[layer] = layer;
        }
    }

    QMap<QString, QStringList> files;
    QMap<int, Tab> tabs; // by slot
    std::array<int, 4> active {}; // the active slot of each layer
    int activeLayer = 1;
    int freeLeft = 29; // free slots left
    QSet<int> failingSlots; // making a tab in these slots fails
    QList<int> activations; // every slot made active, in order
    QList<int> layerSwitches;
    QList<int> openers; // the opener of each tab made
    bool lockHeld = false;
    int locksTaken = 0;
    int busyDepth = 0;
    int multiPageCount = 0;
    bool multiLoadComplete = true;
    bool overlayVisible = false;
    bool windowActive = true;
    int overlayShows = 0;
    bool prioritiesRaised = false;
    QStringList infos, warnings;
    QList<Notice> notices;
    int notEnoughShown = 0;
    bool startingUp = false;
    int auditTicks = -9;

    // The URLs of a layer's tabs in slot order.
    QStringList layerUrls(int layer) const
    {
        QStringList urls;
        for (auto it = tabs.begin(); it != tabs.end(); ++it)
            if (it->layer == layer)
                urls << it->url;
        return urls;
    }
    int activeSlotOf(int layer) const { return active[layer]; }
    // One page of the batch finished loading (the navigation-complete handler's count).
    void pageLoaded()
    {
        multiPageCount = std::max(0, multiPageCount - 1);
        overlayRule();
    }

    bool ReadGroupLines(const QString &name, QStringList &lines) override
    {
        if (!files.contains(name))
            return false;
        lines = files.value(name);
        return true;
    }
    int ActiveSlot() override { return active[activeLayer]; }
    int GetNextAvailablePanel() override
    {
        if (freeLeft <= 0)
            return 0;
        for (int slot = 1; slot <= 32; ++slot)
            if (!tabs.contains(slot))
                return slot;
        return 0;
    }
    int ActiveLayerTabCount() override { return int(layerUrls(activeLayer).size()); }
    QString ActiveLayerSingleTabUrl() override { return layerUrls(activeLayer).value(0); }
    void NavigateActiveTabToPage(const TLaunchPage &page) override { tabs[active[activeLayer]].url = page.url; }
    void CreatePageTab(int slot, int openerSlot, const TLaunchPage &page) override
    {
        if (tabs.contains(slot))
            throw std::logic_error("slot taken");
        if (failingSlots.contains(slot)) {
            failingSlots.remove(slot); // the next try of that slot works
            throw std::runtime_error("no tab");
        }
        tabs[slot] = { activeLayer, page.url };
        --freeLeft;
        openers << openerSlot;
        if (page.activate)
            MakeTabActive(slot);
    }
    void MakeTabActive(int slot) override
    {
        activations << slot;
        active[tabs.value(slot).layer] = slot;
    }
    void AdjustTabSizes() override { }
    void SwitchToLayer(int layer) override
    {
        layerSwitches << layer;
        activeLayer = layer;
    }
    bool BeginWindowUpdateLock() override
    {
        if (lockHeld)
            return false;
        lockHeld = true;
        ++locksTaken;
        return true;
    }
    void EndWindowUpdateLock() override { lockHeld = false; }
    void RepaintWindow() override { }
    void SetBusyCursor(bool busy) override { busyDepth += busy ? 1 : -1; }
    void SetLaunchPriorities(bool raised) override { prioritiesRaised = raised; }
    int MultiPageCount() override { return multiPageCount; }
    void SetMultiPageCount(int count) override { multiPageCount = count; }
    void SetMultiLoadComplete(bool complete) override { multiLoadComplete = complete; }
    bool OverlayVisible() override { return overlayVisible; }
    bool ShowOverlayIfAppropriate() override
    {
        if (overlayVisible)
            return true;
        if (multiPageCount < 4 || !windowActive)
            return false;
        overlayVisible = true;
        ++overlayShows;
        return true;
    }
    void HideOverlay() override
    {
        overlayVisible = false;
        multiPageCount = 0;
    }
    void RefreshOverlay() override { overlayRule(); }
    void ShowInfoMessage(const QString &text) override { infos << text; }
    void ShowWarningMessage(const QString &text) override { warnings << text; }
    void ShowNotice(int code, int priority, int ticks, const QString &text) override
    {
        notices.append({ code, priority, ticks, text });
    }
    void ShowNotEnoughFreeTabsNotification() override { ++notEnoughShown; }
    bool StartingUp() const override { return startingUp; }
    void ArmQuickGroupAudit(int ticks) override { auditTicks = ticks; }

private:
    // The batch is over once fewer than 4 pages are left of a complete batch, or at most one.
    void overlayRule()
    {
        if ((multiLoadComplete && multiPageCount < 4) || multiPageCount <= 1) {
            multiPageCount = 0;
            overlayVisible = false;
        }
    }
};

QString Header()
{
    return QStringLiteral("General||12/15/2026 09:15 am||uIco||multi_def");
}

QString Page(const QString &url, const QString &title = QStringLiteral("A page"), bool activate = false)
{
    QGroupFile::TPageFields f;
    f.url = url;
    f.title = title;
    f.activate = activate ? QStringLiteral("TT") : QStringLiteral("FF");
    return QGroupFile::BuildPageLine(f);
}

// A group of `n` pages "http://p<i>/" titled "Page <i>".
QStringList Group(int n)
{
    QStringList lines { Header() };
    for (int i = 1; i <= n; ++i)
        lines << Page(QStringLiteral("http://p%1/").arg(i), QStringLiteral("Page %1").arg(i));
    return lines;
}

QStringList Urls(int from, int to)
{
    QStringList urls;
    for (int i = from; i <= to; ++i)
        urls << QStringLiteral("http://p%1/").arg(i);
    return urls;
}

class QGroupLaunchTest : public ::testing::Test
{
protected:
    FakeWindow window;
    TQGroupLauncher launcher { window };

    // Layer 1's only tab (slot 1) shows a page, so nothing re-uses it.
    void OccupyFirstTab() { window.tabs[1].url = QStringLiteral("http://open/"); }
};

} // namespace

TEST(QGroupLaunchPage, PageLineFieldsReachTheTab)
{
    QGroupFile::TPageFields f;
    f.url = QStringLiteral("http://example.org/a");
    f.title = QStringLiteral("An && B");
    f.trust = QStringLiteral("05");
    f.rediZevu = true;
    f.activate = QStringLiteral("TT");
    f.freeText = QStringLiteral("note");
    QString line = QGroupFile::BuildPageLine(f);
    line.replace(35, 8, QStringLiteral("00000042")); // the number in columns 36-43

    const TLaunchPage page = QGroupLaunch::PageOfLine(line, QStringLiteral("Reading"));
    EXPECT_EQ(page.url, f.url);
    EXPECT_EQ(page.caption, QStringLiteral("  An && B "));
    EXPECT_EQ(page.freeText, QStringLiteral("note"));
    EXPECT_EQ(page.trustLevel, 5);
    EXPECT_TRUE(page.rediZevu);
    EXPECT_TRUE(page.activate);
    EXPECT_EQ(page.reservedNumber, 42);
    EXPECT_EQ(QGroupLaunch::ShownTitle(page.title), QStringLiteral("An & B"));

    struct Case
    {
        const char *group;
        bool ordinary;
    };
    const Case cases[] = {
        { "Reading", true },           { "zz session - layer 2", false }, { "zz session, previous - layer 3", false },
        { "( Holding Tank )", false }, { "zz session - layer 4", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QGroupLaunch::PageOfLine(line, QString::fromLatin1(c.group)).ordinary, c.ordinary) << c.group;
}

TEST_F(QGroupLaunchTest, TheLayersOnlyBlankTabTakesTheFirstPage)
{
    struct Case
    {
        const char *what;
        QString firstTabUrl;
        bool secondTab; // layer 1 holds another tab
        bool reused;
    };
    const Case cases[] = {
        { "about:blank", QStringLiteral("about:blank"), false, true },
        { "empty address", QString(), false, true },
        { "a page", QStringLiteral("http://open/"), false, false },
        { "blank but not alone", QStringLiteral("about:blank"), true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow w;
        w.files[QStringLiteral("Five")] = Group(5);
        w.tabs[1].url = c.firstTabUrl;
        if (c.secondTab)
            w.tabs[20] = { 1, QStringLiteral("http://other/") };
        TQGroupLauncher l(w);

        EXPECT_TRUE(l.LaunchQGroupDetailRecs(QStringLiteral("Five"), 0, false));
        QStringList expected { c.reused ? QStringLiteral("http://p1/") : c.firstTabUrl };
        expected << Urls(c.reused ? 2 : 1, 5);
        if (c.secondTab)
            expected.insert(expected.size(), QStringLiteral("http://other/")); // slot 20 sorts last
        EXPECT_EQ(w.layerUrls(1), expected);
        // Every new tab was opened from slot 1, which is the active tab again.
        EXPECT_EQ(w.openers, QList<int>(c.reused ? 4 : 5, 1));
        EXPECT_EQ(w.activeSlotOf(1), 1);
        // Five pages load; the lock and the cursor are given back.
        EXPECT_EQ(w.multiPageCount, 5);
        EXPECT_TRUE(w.overlayVisible);
        EXPECT_FALSE(w.lockHeld);
        EXPECT_EQ(w.busyDepth, 0);
        EXPECT_FALSE(l.bNotEnoughFreeTabs);
    }
}

TEST_F(QGroupLaunchTest, RunningOutOfSlotsCountsOnlyThePagesOpened)
{
    // Counting itself, or announced by a launch command: the counter holds no more than the
    // pages that really load, so the overlay goes once they have loaded instead of waiting for
    // those that never opened.
    struct Case
    {
        int pages, freeSlots;
        bool announced;
    };
    const Case cases[] = { { 5, 2, false }, { 5, 2, true }, { 10, 6, false }, { 10, 6, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 pages, %2 slots, %3")
                         .arg(c.pages)
                         .arg(c.freeSlots)
                         .arg(c.announced ? "announced" : "counting itself")
                         .toStdString());
        FakeWindow w;
        w.files[QStringLiteral("G")] = Group(c.pages);
        w.tabs[1].url = QStringLiteral("http://open/");
        w.freeLeft = c.freeSlots;
        TQGroupLauncher l(w);

        bool whole = true;
        if (c.announced) {
            whole = l.LaunchAnnouncedGroup(QStringLiteral("G"), c.pages);
            // The command tells the user and is done with the flag; the batch is over.
            EXPECT_EQ(w.notEnoughShown, 1);
            EXPECT_FALSE(l.bNotEnoughFreeTabs);
            EXPECT_TRUE(w.multiLoadComplete);
            EXPECT_FALSE(w.prioritiesRaised);
        } else {
            whole = l.LaunchQGroupDetailRecs(QStringLiteral("G"), 0, false);
            EXPECT_TRUE(l.bNotEnoughFreeTabs);
            EXPECT_EQ(w.notEnoughShown, 0);
        }
        EXPECT_FALSE(whole);
        EXPECT_EQ(w.layerUrls(1), (QStringList { QStringLiteral("http://open/") } << Urls(1, c.freeSlots)));
        EXPECT_EQ(w.activeSlotOf(1), 1);
        EXPECT_FALSE(w.lockHeld);
        // From 4 pending pages on the overlay shows them; fewer end the batch at once.
        if (c.freeSlots >= 4) {
            EXPECT_EQ(w.multiPageCount, c.freeSlots);
            EXPECT_TRUE(w.overlayVisible);
        } else {
            EXPECT_LE(w.multiPageCount, c.freeSlots);
            EXPECT_FALSE(w.overlayVisible);
        }
        for (int i = 0; i < c.freeSlots; ++i)
            w.pageLoaded();
        EXPECT_EQ(w.multiPageCount, 0);
        EXPECT_FALSE(w.overlayVisible);
    }
}

TEST_F(QGroupLaunchTest, SearchResultsOpenUntilTheSlotsRunOut)
{
    // 40 results and 25 free slots: 25 tabs open in order, then the notice, once.
    OccupyFirstTab();
    window.freeLeft = 25;
    QList<TLaunchPage> pages;
    for (int i = 1; i <= 40; ++i)
        pages << QGroupLaunch::PageOfLine(Page(QStringLiteral("http://p%1/").arg(i), QStringLiteral("R %1").arg(i)),
                                          QStringLiteral("G"));
    EXPECT_EQ(launcher.LaunchPages(pages), 25);
    EXPECT_EQ(window.layerUrls(1), (QStringList { QStringLiteral("http://open/") } << Urls(1, 25)));
    EXPECT_EQ(window.notEnoughShown, 1);
    EXPECT_EQ(window.activeSlotOf(1), 1);
    EXPECT_FALSE(window.lockHeld);
    EXPECT_TRUE(window.multiLoadComplete);
    EXPECT_EQ(window.multiPageCount, 25);
    for (int i = 0; i < 25; ++i)
        window.pageLoaded();
    EXPECT_EQ(window.multiPageCount, 0);
    EXPECT_FALSE(window.overlayVisible);
}

TEST_F(QGroupLaunchTest, ATabThatCannotBeMadeIsLeftOutAndNotWaitedFor)
{
    window.files[QStringLiteral("Six")] = Group(6);
    OccupyFirstTab();
    window.failingSlots = { 5 };
    int opened = 0;
    EXPECT_TRUE(launcher.LaunchQGroupDetailRecs(QStringLiteral("Six"), 0, false, {}, &opened));
    // The second page failed in slot 5; the third took it on the next try.
    EXPECT_EQ(window.layerUrls(1),
              (QStringList { QStringLiteral("http://open/"), QStringLiteral("http://p1/") } << Urls(3, 6)));
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(window.multiPageCount, 5);
}

TEST_F(QGroupLaunchTest, TheOverlayShowsFromFourPendingPages)
{
    struct Case
    {
        const char *what;
        int pending; // pages of another batch still loading
        bool visibleBefore;
        int pages;
        bool visibleAfter;
        int countAfter;
    };
    const Case cases[] = {
        { "2 pages", 0, false, 2, false, 2 },
        { "3 pages", 0, false, 3, false, 3 },
        { "4 pages", 0, false, 4, true, 4 },
        { "2 pages beside 2 pending", 2, false, 2, true, 4 },
        // A stale overlay hides (emptying the counter) before the small group is counted.
        { "2 pages, overlay left showing", 0, true, 2, false, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow w;
        w.files[QStringLiteral("G")] = Group(c.pages);
        w.tabs[1].url = QStringLiteral("http://open/");
        w.multiPageCount = c.pending;
        w.overlayVisible = c.visibleBefore;
        TQGroupLauncher l(w);
        EXPECT_TRUE(l.LaunchQGroupDetailRecs(QStringLiteral("G"), 0, false));
        EXPECT_EQ(w.overlayVisible, c.visibleAfter);
        EXPECT_EQ(w.multiPageCount, c.countAfter);
    }
}

TEST_F(QGroupLaunchTest, CheckedOnlyOpensTheCheckedRows)
{
    QStringList lines = Group(5);
    lines[4] = Page(QStringLiteral("http://p4/"), QStringLiteral("Tom && Jerry"));
    window.files[QStringLiteral("Five")] = lines;
    OccupyFirstTab();

    struct Case
    {
        const char *what;
        QSet<QString> checked; // "title|url" of the checked rows, as the rows show them
        int freeSlots;
        QStringList opened;
        bool whole;
        bool warned;
    };
    const Case cases[] = {
        { "two of five",
          { "Page 2|http://p2/", "Tom & Jerry|http://p4/" },
          29,
          { "http://p2/", "http://p4/" },
          true,
          false },
        // A row of the same title but another address is not the page.
        { "title matches, address does not", { "Page 2|http://elsewhere/" }, 29, {}, true, true },
        { "none", {}, 29, {}, true, true },
        // Unchecked pages need no slot: two slots are enough for the two checked pages.
        { "as many slots as checked pages",
          { "Page 1|http://p1/", "Page 3|http://p3/" },
          2,
          { "http://p1/", "http://p3/" },
          true,
          false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow w;
        w.files = window.files;
        w.tabs[1].url = QStringLiteral("http://open/");
        w.freeLeft = c.freeSlots;
        TQGroupLauncher l(w);
        const QSet<QString> checked = c.checked;
        const auto isChecked = [&](const QString &title, const QString &url) {
            return checked.contains(title + QLatin1Char('|') + url);
        };
        EXPECT_EQ(l.LaunchQGroupDetailRecs(QStringLiteral("Five"), 0, true, isChecked), c.whole);
        EXPECT_EQ(w.layerUrls(1), QStringList { QStringLiteral("http://open/") } + c.opened);
        EXPECT_EQ(w.multiPageCount, int(c.opened.size()));
        EXPECT_EQ(w.warnings,
                  c.warned ? QStringList { QStringLiteral("\r\rNo web page items were checked.") } : QStringList {});
        EXPECT_FALSE(l.bNotEnoughFreeTabs);
    }
}

TEST_F(QGroupLaunchTest, CheckedRowsAnnouncedByTheCommandAreSettled)
{
    // The command announces its three checked rows; one of them no longer is a page of the group.
    window.files[QStringLiteral("Five")] = Group(5);
    OccupyFirstTab();
    const auto isChecked = [](const QString &title, const QString &) {
        return title == QLatin1String("Page 1") || title == QLatin1String("Page 5");
    };
    EXPECT_TRUE(launcher.LaunchAnnouncedGroup(QStringLiteral("Five"), 3, true, isChecked));
    EXPECT_EQ(window.layerUrls(1).size(), 3);
    EXPECT_EQ(window.multiPageCount, 2);
}

TEST_F(QGroupLaunchTest, AnActivatePageIsActiveWhileOpenedThenTheOpenerAgain)
{
    QStringList lines = Group(3);
    lines[2] = Page(QStringLiteral("http://p2/"), QStringLiteral("Page 2"), true);
    window.files[QStringLiteral("G")] = lines;
    OccupyFirstTab();
    EXPECT_TRUE(launcher.LaunchQGroupDetailRecs(QStringLiteral("G"), 0, false));
    // p1 went to slot 4, p2 ("TT") to slot 5.
    ASSERT_EQ(window.activations.size(), 2);
    EXPECT_EQ(window.activations[0], 5);
    EXPECT_EQ(window.activations[1], 1);
    EXPECT_EQ(window.activeSlotOf(1), 1);
}

TEST_F(QGroupLaunchTest, FailuresBeforeAnyTab)
{
    window.files[QStringLiteral("Empty")] = { Header() };
    window.files[QStringLiteral("Two")] = Group(2);

    struct Case
    {
        const char *what;
        const char *group;
        bool noActiveTab;
        QStringList infos;
        bool audit;
    };
    const Case cases[] = {
        { "missing file", "Nope", false, { "\r\rQuickGroup 'Nope' not found." }, true },
        { "header only", "Empty", false, {}, true },
        { "no active tab", "Two", true, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow w;
        w.files = window.files;
        if (c.noActiveTab)
            w.active[1] = 0;
        TQGroupLauncher l(w);
        EXPECT_FALSE(l.LaunchQGroupDetailRecs(QString::fromLatin1(c.group), 0, false));
        EXPECT_EQ(w.layerUrls(1), QStringList { QStringLiteral("about:blank") });
        EXPECT_EQ(w.infos, c.infos);
        EXPECT_EQ(w.multiPageCount, 0);
        EXPECT_EQ(w.busyDepth, 0);
        EXPECT_EQ(w.auditTicks, c.audit ? 300 : -9);
    }
}

TEST_F(QGroupLaunchTest, TheAuditFollowsALaunchExceptDuringStartUp)
{
    for (const bool startingUp : { false, true }) {
        FakeWindow w;
        w.files[QStringLiteral("Two")] = Group(2);
        w.startingUp = startingUp;
        TQGroupLauncher l(w);
        EXPECT_TRUE(l.LaunchQGroupDetailRecs(QStringLiteral("Two"), 0, false));
        EXPECT_EQ(w.auditTicks, startingUp ? -9 : 300) << startingUp;
    }
}

TEST_F(QGroupLaunchTest, TheStartUpLaunchStopsAtAnEmptyGroup)
{
    window.files[QStringLiteral("First")] = Group(5);
    window.files[QStringLiteral("Second")] = { Header() };
    QStringList third { Header() };
    for (int i = 1; i <= 4; ++i)
        third << Page(QStringLiteral("http://t%1/").arg(i));
    window.files[QStringLiteral("Third")] = third;
    OccupyFirstTab();

    launcher.LoadLaunchQuickGroups(
        { QStringLiteral("Missing"), QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third") });
    EXPECT_EQ(window.layerUrls(1), (QStringList { QStringLiteral("http://open/") } << Urls(1, 5)));
    // Nine pages were announced; the four of the group after the stop are taken back, so the
    // overlay goes when the five have loaded.
    EXPECT_EQ(window.multiPageCount, 5);
    EXPECT_TRUE(window.multiLoadComplete);
    for (int i = 0; i < 5; ++i)
        window.pageLoaded();
    EXPECT_FALSE(window.overlayVisible);
    EXPECT_TRUE(window.infos.isEmpty()); // a listed group without file is passed over silently
    EXPECT_EQ(window.notEnoughShown, 0);
}

TEST_F(QGroupLaunchTest, TheStartUpLaunchOpensEveryGroupInOrder)
{
    window.files[QStringLiteral("First")] = Group(2);
    QStringList second { Header() };
    second << Page(QStringLiteral("http://s1/")) << Page(QStringLiteral("http://s2/"));
    window.files[QStringLiteral("Second")] = second;

    launcher.LoadLaunchQuickGroups({ QStringLiteral("First"), QStringLiteral("Second") });
    // Layer 1's blank tab took the first page.
    EXPECT_EQ(window.layerUrls(1), (Urls(1, 2) << QStringLiteral("http://s1/") << QStringLiteral("http://s2/")));
    EXPECT_EQ(window.multiPageCount, 4);
    EXPECT_TRUE(window.overlayVisible);
    EXPECT_EQ(window.overlayShows, 1);
}

TEST_F(QGroupLaunchTest, RecoveryOpensEachSessionIntoItsLayerWithoutBlankPages)
{
    // Layer 1's session holds only a blank page; layer 2 two pages among blank ones; layer 3 one.
    window.files[QStringLiteral("zz session - layer 1")] = { Header(), Page(QStringLiteral("about:blank")) };
    window.files[QStringLiteral("zz session - layer 2")] = {
        Header(), Page(QStringLiteral("http://a/")), Page(QStringLiteral("about:blank")), Page(QStringLiteral("  ")),
        Page(QStringLiteral("http://b/"), QStringLiteral("about:blank in the title"))
    };
    window.files[QStringLiteral("zz session - layer 3")] = { Header(), Page(QStringLiteral("http://c/")) };

    launcher.RecoverReloadAutosavedSessions();
    EXPECT_EQ(window.layerSwitches, (QList<int> { 2, 3, 1 }));
    EXPECT_EQ(window.activeLayer, 1);
    EXPECT_EQ(window.layerUrls(1), QStringList { QStringLiteral("about:blank") });
    EXPECT_EQ(window.layerUrls(2), (QStringList { QStringLiteral("http://a/"), QStringLiteral("http://b/") }));
    EXPECT_EQ(window.layerUrls(3), QStringList { QStringLiteral("http://c/") });
    // Each layer's tab that was active stays so.
    EXPECT_EQ(window.activeSlotOf(2), 2);
    EXPECT_EQ(window.activeSlotOf(3), 3);
    // Only the three real pages are waited for.
    EXPECT_EQ(window.multiPageCount, 3);
    EXPECT_TRUE(window.multiLoadComplete);
    EXPECT_FALSE(window.lockHeld);
    EXPECT_FALSE(launcher.bRecoverSessionPending);
    EXPECT_TRUE(window.notices.isEmpty());
    // A launch after the recovery opens blank pages again.
    window.files[QStringLiteral("Blank")] = { Header(), Page(QStringLiteral("about:blank")) };
    int opened = 0;
    EXPECT_TRUE(launcher.LaunchQGroupDetailRecs(QStringLiteral("Blank"), 0, false, {}, &opened));
    EXPECT_EQ(opened, 1);
}

TEST_F(QGroupLaunchTest, RecoveryWithNothingToOpenOnlySaysSo)
{
    window.files[QStringLiteral("zz session - layer 2")] = { Header(), Page(QStringLiteral("about:blank")) };
    window.files[QStringLiteral("zz session - layer 3")] = { Header() };
    window.multiPageCount = 2; // another batch

    launcher.RecoverReloadAutosavedSessions();
    ASSERT_EQ(window.notices.size(), 1);
    EXPECT_EQ(window.notices[0].code, 12);
    EXPECT_EQ(window.notices[0].priority, 5);
    EXPECT_EQ(window.notices[0].ticks, 175);
    EXPECT_EQ(window.notices[0].text, QStringLiteral("(no session pages to recover)"));
    EXPECT_TRUE(window.layerSwitches.isEmpty());
    EXPECT_EQ(window.multiPageCount, 2);
    EXPECT_FALSE(launcher.bRecoverSessionPending);
}

TEST_F(QGroupLaunchTest, RecoveryStopsWhenTheSlotsRunOut)
{
    window.files[QStringLiteral("zz session - layer 2")] = { Header(), Page(QStringLiteral("http://a/")),
                                                             Page(QStringLiteral("http://b/")) };
    window.files[QStringLiteral("zz session - layer 3")] = { Header(), Page(QStringLiteral("http://c/")),
                                                             Page(QStringLiteral("http://d/")) };
    window.freeLeft = 0;

    launcher.RecoverReloadAutosavedSessions();
    // Layer 2's blank tab took its first page; its second found no slot, and layer 3 was left.
    EXPECT_EQ(window.layerUrls(2), QStringList { QStringLiteral("http://a/") });
    EXPECT_EQ(window.layerUrls(3), QStringList { QStringLiteral("about:blank") });
    EXPECT_EQ(window.layerSwitches, (QList<int> { 2, 1 }));
    EXPECT_EQ(window.notEnoughShown, 1);
    EXPECT_FALSE(launcher.bNotEnoughFreeTabs);
    // Four pages were announced and one opened: the overlay does not wait for the other three.
    EXPECT_LE(window.multiPageCount, 1);
    EXPECT_FALSE(window.overlayVisible);
    EXPECT_TRUE(window.multiLoadComplete);
}
