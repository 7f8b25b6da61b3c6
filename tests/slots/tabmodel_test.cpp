// The tab model: the free-slot search, look-ups, the layer switch's choice, the layer buttons'
// hints, count labels and look, and the activation's small rules.
#include "slots/tabmodel.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <stdexcept>

using namespace TabModel;

namespace {

// A window's slots as the free-slot search sees them.
struct FakeSlot
{
    // tab and browser are independent flags. With neither set the slot is free at once; a browser
    // without a tab is the case the search has to judge by its address.
    bool tab = false;
    bool browser = false;
    QString location;
    int disposeTicks = kIdle;
    // Equals the slot number while the browser is in service and slot * 1000 once the search
    // retires it, e.g. 7 becomes 7000.
    int tag = 0;
    bool locationThrows = false;
    bool detachThrows = false;
    bool detached = false;
};

class FakeProbe : public TSlotProbe
{
public:
    FakeProbe()
    {
        for (int n = 1; n <= kSlotCount; ++n)
            states[n].tag = n;
    }
    // One element more than there are slots, so that a slot number indexes it directly; element 0
    // is never a slot.
    std::array<FakeSlot, kSlotCount + 1> states;
    // Holds only the calls that change a slot, in order. Queries leave no entry, so an empty list
    // shows that a search changed nothing.
    QStringList calls;

    bool HasTab(int n) override { return states[n].tab; }
    bool HasBrowser(int n) override { return states[n].browser; }
    QString BrowserLocation(int n) override
    {
        if (states[n].locationThrows)
            throw std::runtime_error("no address");
        return states[n].location;
    }
    int DisposeTicks(int n) override { return states[n].disposeTicks; }
    void SetBrowserTag(int n, int tag) override
    {
        calls << QStringLiteral("tag %1 %2").arg(n).arg(tag);
        states[n].tag = tag;
    }
    void DetachUrlActionHandler(int n) override
    {
        // Recorded before the throw, so a failing detach still shows up in the expected calls.
        calls << QStringLiteral("detach %1").arg(n);
        if (states[n].detachThrows)
            throw std::runtime_error("gone");
        states[n].detached = true;
    }
    void SetDisposeTicks(int n, int ticks) override
    {
        calls << QStringLiteral("ticks %1 %2").arg(n).arg(ticks);
        states[n].disposeTicks = ticks;
    }

    // Every slot holds a tab: a full window.
    void fillTabs()
    {
        for (int n = 1; n <= kSlotCount; ++n) {
            states[n].tab = true;
            states[n].browser = true;
            // If the search ignored the tab flag, an address other than the blank page would make
            // it retire this browser, and calls would show it.
            states[n].location = QStringLiteral("http://x/%1").arg(n);
        }
    }
    // The slot is re-usable only with the default address; another one makes the browser a
    // candidate for retiring. Tag and countdown are left as they were.
    void ready(int n, const QString &location = QStringLiteral("about:blank"))
    {
        states[n].tab = false;
        states[n].browser = true;
        states[n].location = location;
    }
    void empty(int n) { states[n] = FakeSlot { false, false, {}, kIdle, n, false, false, false }; }
};

} // namespace

TEST(FreeSlotSearch, FreshStartHandsOutTheReadySlotsInOrder)
{
    FakeProbe probe;
    for (int n = 2; n <= 30; ++n)
        probe.ready(n);
    for (int n : { 1, 31, 32 }) {
        probe.states[n].tab = true;
        probe.states[n].browser = true;
    }
    EXPECT_EQ(GetNextAvailablePanel(probe), 2);
    // The search returns a number and writes nothing to the slot, so the test marks slot 2 as
    // taken itself before searching again.
    probe.states[2].tab = true;
    EXPECT_EQ(GetNextAvailablePanel(probe), 3);
    EXPECT_TRUE(probe.calls.isEmpty());

    // Slot 31 comes only when 1..30 are taken and layer 2's first tab was closed (its browser
    // freed).
    for (int n = 3; n <= 30; ++n)
        probe.states[n].tab = true;
    EXPECT_EQ(GetNextAvailablePanel(probe), 0);
    probe.empty(31);
    EXPECT_EQ(GetNextAvailablePanel(probe), 31);
}

// Each row starts from a full window, opens up a few slots and checks both the slot returned and
// the exact sequence of changes made on the way to it.
TEST(FreeSlotSearch, TableOfTablessBrowsers)
{
    // Slots 1..5 are the interesting ones; every later slot holds a tab.
    struct Row
    {
        const char *name;
        std::function<void(FakeProbe &)> setUp;
        int expected;
        QStringList calls;
    };
    const QList<Row> rows = {
        { "empty slot is free", [](FakeProbe &p) { p.empty(3); }, 3, {} },
        { "idle blank browser is re-used", [](FakeProbe &p) { p.ready(4); }, 4, {} },
        { "blank in other letter case is retired",
          [](FakeProbe &p) {
              // The address is compared with case. Slot 2 fails, gets tag 2 * 1000 = 2000 and a
              // countdown of 3, and the search goes on to slot 5.
              p.ready(2, QStringLiteral("About:Blank"));
              p.empty(5);
          },
          5,
          { "tag 2 2000", "detach 2", "ticks 2 3" } },
        { "blank with a fragment is retired",
          [](FakeProbe &p) {
              p.ready(1, QStringLiteral("about:blank#top"));
              p.ready(3);
          },
          3,
          { "tag 1 1000", "detach 1", "ticks 1 3" } },
        { "not yet blank (empty address) is retired",
          [](FakeProbe &p) {
              // Neither an empty address nor one with a leading space passes as blank, so nothing
              // is trimmed here. One search retires both browsers and still returns 0, as a
              // retired slot is not free yet.
              p.ready(1, QString());
              p.ready(2, QStringLiteral(" about:blank"));
          },
          0,
          { "tag 1 1000", "detach 1", "ticks 1 3", "tag 2 2000", "detach 2", "ticks 2 3" } },
        { "disposal pending: left alone",
          [](FakeProbe &p) {
              // A countdown already at 2 keeps the search from retiring the browser again, which
              // would set it back to 3 and delay the disposal.
              p.ready(1, QStringLiteral("http://a/"));
              p.states[1].disposeTicks = 2;
              p.states[1].tag = 1000;
              p.empty(2);
          },
          2,
          {} },
        { "unreadable address skips the slot",
          [](FakeProbe &p) {
              // The exception has to stay inside the search: slot 1 is neither handed out nor
              // retired, and slot 2 is tried next.
              p.ready(1);
              p.states[1].locationThrows = true;
              p.ready(2);
          },
          2,
          {} },
        { "failing detach still starts the countdown",
          [](FakeProbe &p) {
              // The throw comes between the tag and the countdown. The countdown has to start
              // regardless, or a browser already tagged as retired would have no disposal
              // scheduled.
              p.ready(1, QStringLiteral("http://a/"));
              p.states[1].detachThrows = true;
          },
          0,
          { "tag 1 1000", "detach 1", "ticks 1 3" } },
    };
    for (const Row &row : rows) {
        FakeProbe probe;
        probe.fillTabs();
        row.setUp(probe);
        EXPECT_EQ(GetNextAvailablePanel(probe), row.expected) << row.name;
        EXPECT_EQ(probe.calls, row.calls) << row.name;
    }
}

TEST(FreeSlotSearch, FullWindowAndSecondSearchChangeNothing)
{
    FakeProbe probe;
    probe.fillTabs();
    EXPECT_EQ(GetNextAvailablePanel(probe), 0);
    EXPECT_TRUE(probe.calls.isEmpty());

    // A retired browser that the master timer has not freed yet stays as it is on a second
    // search.
    probe.ready(7, QStringLiteral("http://page/"));
    EXPECT_EQ(GetNextAvailablePanel(probe), 0);
    EXPECT_EQ(probe.states[7].tag, 7000);
    probe.calls.clear();
    EXPECT_EQ(GetNextAvailablePanel(probe), 0);
    EXPECT_TRUE(probe.calls.isEmpty());
    // Still 3: searching neither counts down nor restarts the countdown.
    EXPECT_EQ(probe.states[7].disposeTicks, 3);
}

TEST(SlotIdentity, TagsNamesAndFiles)
{
    EXPECT_EQ(SlotFromTag(7), 7);
    EXPECT_EQ(SlotFromTag(32), 32);
    // Numbers outside 1..32 give 0. That includes retired tags such as 7000, so a retired browser
    // is not taken for slot 7.
    for (int tag : { 0, -1, 33, 1000, 7000, 32000 })
        EXPECT_EQ(SlotFromTag(tag), 0) << tag;
    EXPECT_TRUE(IsRetiredTag(7000));
    EXPECT_FALSE(IsRetiredTag(999));
    EXPECT_EQ(TabPanelName(7), QStringLiteral("TP7"));
    EXPECT_EQ(SecurityManagerName(32), QStringLiteral("SecurityManager32"));
    EXPECT_EQ(RecentFavIconFileName(7), QStringLiteral("recentfav7.ico"));
    EXPECT_EQ(TempThumbFileName(12), QStringLiteral("tempthumb12.bmp"));
    EXPECT_EQ(SlotFromTabPanelName(QStringLiteral("TP31")), 31);
    // Only the exact form that TabPanelName makes is accepted: range 1..32, capital letters, no
    // leading zero. "TP07" therefore gives 0, not 7.
    for (const char *name : { "TP0", "TP33", "TP07", "tp3", "TP", "X3" })
        EXPECT_EQ(SlotFromTabPanelName(QLatin1String(name)), 0) << name;
}

namespace {

TTabEntry tab(int slot, int layer, int index, bool active = false, const QString &caption = QString(),
              const QString &url = QString())
{
    return TTabEntry { slot, layer, index, active, caption, url };
}

} // namespace

TEST(TabLookups, PositionsAndLayers)
{
    // Layer 2 holds slots 5 (position 0) and 3 (position 1); slot 9 claims position 0 too.
    const TTabList tabs = { tab(1, 1, 0), tab(3, 2, 1), tab(5, 2, 0), tab(9, 2, 0) };
    EXPECT_EQ(SlotAtPosition(tabs, 2, 1), 3);
    EXPECT_EQ(SlotAtPosition(tabs, 2, 0), 5); // the lowest slot wins a tie
    EXPECT_EQ(SlotAtPosition(tabs, 2, 2), 0);
    EXPECT_EQ(SlotAtPosition(tabs, 3, 0), 0);
    // Returns the slot itself if it holds a tab on the layer, else 0. Below, 0 and 33 are outside
    // the slot range, 4 holds no tab and 1 sits on layer 1.
    EXPECT_EQ(TabNumberStillExistsOnThisLayer(tabs, 2, 3), 3);
    for (int slot : { 0, 33, 4, 1 })
        EXPECT_EQ(TabNumberStillExistsOnThisLayer(tabs, 2, slot), 0) << slot;
    EXPECT_EQ(TabCountOnLayer(tabs, 2), 3);

    const auto saved = SavedTabIndexes(tabs, 2);
    // The result is indexed by slot. Slot 1 is on another layer and slot 2 has no tab, so both
    // read kIdle, which stays distinct from the valid position 0.
    EXPECT_EQ(saved[3], 1);
    EXPECT_EQ(saved[5], 0);
    EXPECT_EQ(saved[1], kIdle);
    EXPECT_EQ(saved[2], kIdle);
}

TEST(TabLookups, SeveralTabsOpenAtTheClose)
{
    const auto at = [](int slot, int layer, const char *url) {
        TTabEntry t = tab(slot, layer, 0);
        t.url = QString::fromLatin1(url);
        return t;
    };
    struct Row
    {
        const char *name;
        TTabList tabs;
        bool several;
    };
    // Two tabs on one layer are enough, whatever they show. Across layers only tabs with a page
    // count, that is, a trimmed address that is neither empty nor about:blank. The comparison
    // keeps case, so "about:blank " is blank but "ABOUT:BLANK" is a page.
    const Row rows[] = {
        { "no tab", {}, false },
        { "one page", { at(1, 1, "http://a.example/") }, false },
        { "two tabs on one layer, both blank", { at(1, 1, ""), at(2, 1, "about:blank") }, true },
        { "a page on each of two layers", { at(1, 1, "http://a.example/"), at(31, 2, "http://b.example/") }, true },
        { "a page and a blank tab", { at(1, 1, "http://a.example/"), at(31, 2, "about:blank") }, false },
        { "a page and a tab of spaces", { at(1, 1, "http://a.example/"), at(31, 2, "  \t ") }, false },
        { "a page and the blank page in capitals", { at(1, 1, "http://a.example/"), at(31, 2, "ABOUT:BLANK") }, true },
        { "three layers, one page", { at(1, 1, "x"), at(31, 2, ""), at(32, 3, "about:blank ") }, false },
    };
    for (const Row &row : rows)
        EXPECT_EQ(SeveralTabsOpen(row.tabs), row.several) << row.name;
}

TEST(LayerSwitch, ChoiceOfTheTabToActivate)
{
    struct Row
    {
        const char *name;
        TTabList tabs;
        int slot;
        int position;
    };
    // Among the layer's marked tabs the highest slot wins and its own position is returned.
    // Without a mark the lowest slot is taken with position 0, whatever its index: slot 5 has
    // index 3, yet the result is 0. Slot 0 means there is nothing to activate.
    const QList<Row> rows = {
        { "one marked tab at its position", { tab(2, 1, 0), tab(4, 1, 2, true), tab(6, 1, 1) }, 4, 2 },
        { "two marked: the higher slot", { tab(2, 1, 1, true), tab(4, 1, 2), tab(8, 1, 0, true) }, 8, 0 },
        { "none marked: lowest slot at position 0", { tab(2, 2, 0), tab(5, 1, 3), tab(7, 1, 1) }, 5, 0 },
        { "marks of other layers do not count", { tab(3, 2, 0, true), tab(9, 1, 1) }, 9, 0 },
        { "no tab on the layer", { tab(3, 2, 0, true) }, 0, 0 },
    };
    for (const Row &row : rows) {
        const TLayerChoice c = ChooseLayerActiveTab(row.tabs, 1);
        EXPECT_EQ(c.slot, row.slot) << row.name;
        EXPECT_EQ(c.position, row.position) << row.name;
    }
}

TEST(LayerSwitch, KeyCycleAndControls)
{
    EXPECT_EQ(NextLayer(1), 2);
    EXPECT_EQ(NextLayer(2), 3);
    EXPECT_EQ(NextLayer(3), 1);
    EXPECT_EQ(NextLayer(0), 1);
    // Some of layer 3's controls carry "Bottom" instead of a number. imageLayerBottom3 is not
    // among the layer controls and gives 0, like an unknown name.
    const QList<QPair<const char *, int>> controls = {
        { "btnMasterPanel1", 1 },   { "imageLB1", 1 },
        { "lblLayerButton1", 1 },   { "imageLayerBottom1", 1 },
        { "btnMasterPanel2", 2 },   { "imageLayerTop2", 2 },
        { "imageLayerBottom2", 2 }, { "btnMasterPanelBottom", 3 },
        { "imageLBBottom", 3 },     { "lblLayerButton3", 3 },
        { "imageLayerTop3", 3 },    { "imageLayerBottom3", 0 },
        { "pnlLayerPanel", 0 },     { "", 0 },
    };
    for (const auto &[name, layer] : controls)
        EXPECT_EQ(LayerForControlName(QLatin1String(name)), layer) << name;
}

TEST(LayerHints, TextsOfTheLayerButtons)
{
    struct Row
    {
        const char *name;
        TTabList tabs;
        int layer;
        QString hint;
    };
    // The text is a header ending in "\r", then "\r - " and the caption for each tab. A lone tab
    // whose caption is empty once bars are dropped would show only a dash, so the "no pages" text
    // replaces it; with two tabs the bare dash stays.
    const QList<Row> rows = {
        { "slot order, not tab order",
          { tab(3, 1, 1, false, QStringLiteral("Three")), tab(7, 1, 0, false, QStringLiteral("Seven")) },
          1,
          QStringLiteral("Pages on Layer 1 - \r\r - Three\r - Seven") },
        { "bars dropped, doubled ampersands single",
          { tab(2, 2, 0, false, QStringLiteral("A|B && C")) },
          2,
          QStringLiteral("Pages on Layer 2 - \r\r - AB & C") },
        { "one tab with an empty caption", { tab(31, 2, 0) }, 2, QStringLiteral(" (no pages on layer 2) ") },
        { "one tab whose caption is a bar only",
          { tab(32, 3, 0, false, QStringLiteral("|")) },
          3,
          QStringLiteral(" (no pages on layer 3) ") },
        { "no tab at all keeps the header",
          { tab(1, 1, 0, false, QStringLiteral("x")) },
          2,
          QStringLiteral("Pages on Layer 2 - \r") },
        { "two tabs, one of them blank",
          { tab(1, 3, 0, false, QStringLiteral("Page")), tab(4, 3, 1) },
          3,
          QStringLiteral("Pages on Layer 3 - \r\r - Page\r - ") },
    };
    for (const Row &row : rows) {
        const auto texts = AssembleLayerHintTexts(row.tabs);
        EXPECT_EQ(FinalLayerHint(row.layer, texts[row.layer]), row.hint) << row.name;
    }
}

TEST(LayerButtons, CountLabelRule)
{
    // Hidden only for a single tab whose trimmed address is empty or about:blank; with two tabs
    // the count shows even over a blank page.
    EXPECT_TRUE(CountLabelHidden(1, QStringLiteral("about:blank")));
    EXPECT_TRUE(CountLabelHidden(1, QStringLiteral("  ")));
    EXPECT_TRUE(CountLabelHidden(1, QStringLiteral(" about:blank ")));
    EXPECT_FALSE(CountLabelHidden(1, QStringLiteral("about:clicks")));
    EXPECT_FALSE(CountLabelHidden(2, QStringLiteral("about:blank")));
    EXPECT_EQ(CountLabelLeft(2), 7);
    // 9 is the last one-digit count; from 10 on the label starts 3 pixels further left.
    EXPECT_EQ(CountLabelLeft(9), 7);
    EXPECT_EQ(CountLabelLeft(10), 4);
}

TEST(LayerButtons, LookByPageAreaHeightAndButtonHeight)
{
    // Full layout from a page area 250 pixels high.
    TLayerLook full = LayerButtonLook(2, 250, 100, 14, 12);
    EXPECT_FALSE(full.reduced);
    EXPECT_FALSE(full.labelByRule);
    // Half the button less half the 14-pixel label: 100 / 2 - 14 / 2 = 43.
    EXPECT_EQ(full.labelTop, 50 - 7);
    // Thirds in whole pixels: 100 / 3 = 33, doubled, less half of 12, plus 2, gives 62.
    EXPECT_EQ(full.closeTop, 33 * 2 - 6 + 2);
    EXPECT_EQ(full.edgePictures[0], QStringLiteral("imageLayerTop1Inactive"));
    EXPECT_EQ(full.edgePictures[1], QStringLiteral("imageBottomInactivetoActive"));
    EXPECT_EQ(full.edgePictures[4], QStringLiteral("imageTopActiveToInactive"));

    // Reduced below 250, by button height.
    TLayerLook small = LayerButtonLook(1, 249, 29, 14, 12);
    EXPECT_TRUE(small.reduced);
    EXPECT_FALSE(small.labelPlaced);
    EXPECT_EQ(small.closeTop, 14 - 6);
    EXPECT_EQ(small.edgePictures[0], QStringLiteral("imageLayerTop1ActiveReduced"));
    TLayerLook mid = LayerButtonLook(3, 100, 30, 14, 12);
    EXPECT_TRUE(mid.labelByRule);
    // Sevenths in whole pixels: 30 / 7 = 4, so the label top is 12 - 7 = 5 and the close top 20 -
    // 6 + 1 = 15.
    EXPECT_EQ(mid.labelTop, 4 * 3 - 7);
    EXPECT_EQ(mid.closeTop, 4 * 5 - 6 + 1);
    EXPECT_EQ(mid.edgePictures[3], QStringLiteral("imageBottomInactivetoActiveReduced"));
    TLayerLook tall = LayerButtonLook(3, 100, 63, 14, 12);
    // At this height the label counts in ninths, 63 / 9 = 7, and is raised by a third of its
    // height, 14 / 3 = 4, giving 24. The close top still uses sevenths, 63 / 7 = 9, giving 40.
    EXPECT_EQ(tall.labelTop, 7 * 4 - 14 / 3);
    EXPECT_EQ(tall.closeTop, 9 * 5 - 6 + 1);
}

TEST(Activation, ClickCapturedTabBecomesSeenAfterTwoSeconds)
{
    // The wait has to exceed 2000: 12000 - 10000 is exactly 2000 and not enough, one tick more is.
    EXPECT_FALSE(TabBecomesSeen(12000, 10000, false, true));
    EXPECT_TRUE(TabBecomesSeen(12001, 10000, false, true));
    EXPECT_FALSE(TabBecomesSeen(50000, 10000, false, false)); // not captured by a click
    EXPECT_FALSE(TabBecomesSeen(50000, 10000, true, true)); // already seen: nothing to do
    // The tick count wrapped between creation and activation.
    EXPECT_FALSE(TabBecomesSeen(500, 0xFFFFFF00u, false, true));
    // 0xFFFFFF00 lies 256 ticks before the wrap. Unsigned subtraction gives 500 + 256 = 756 above,
    // too short, and 2000 + 256 = 2256 here, long enough.
    EXPECT_TRUE(TabBecomesSeen(2000, 0xFFFFFF00u, false, true));
}

TEST(Activation, BackAndForwardHints)
{
    const QString line1 = QStringLiteral("03F 0000012 03/07/2009 09:05 pmhttp://a.example/||Page A");
    const QString line2 = QStringLiteral("03F 0000000 03/07/2009 09:04 pmhttp://b.example/||Page B");
    EXPECT_EQ(BackHintFromHistory({}), QString());
    EXPECT_EQ(BackHintFromHistory({ line1 }), QString()); // one line gives no Back hint
    // The Back hint needs two lines yet names the first of them; the Forward hint below manages
    // with one.
    EXPECT_EQ(BackHintFromHistory({ line1, line2 }),
              QStringLiteral("Back to Page A     (Ctrl+Click goes to first)     Alt+Left"));
    EXPECT_EQ(ForwardHintFromHistory({ line2 }),
              QStringLiteral("Forward to Page B     (Ctrl+Click goes to last)     Alt+Right"));
    EXPECT_EQ(ForwardHintFromHistory({}), QString());

    // The title is cut to 70 characters before trimming; bars become hyphens.
    const QString longTitle = QString(69, QLatin1Char('x')) + QStringLiteral(" yz");
    EXPECT_EQ(HistoryLineHintTitle(QStringLiteral("u||") + longTitle), QString(69, QLatin1Char('x')));
    // Only the first double bar separates the title; later bars belong to it and are replaced one
    // by one.
    EXPECT_EQ(HistoryLineHintTitle(QStringLiteral("u|| A|B||C ")), QStringLiteral("A-B--C"));
    EXPECT_EQ(HistoryLineHintTitle(QStringLiteral("no bars")), QString());
}

TEST(Activation, FocusConditions)
{
    TFocusConditions base;
    base.browserHeight = 400;
    EXPECT_TRUE(FocusConditionsPermit(base));
    struct Row
    {
        const char *name;
        std::function<void(TFocusConditions &)> change;
        bool permit;
    };
    // The height limit is exclusive: 100 is refused, 101 permitted.
    const QList<Row> rows = {
        { "window inactive", [](auto &c) { c.titleBarActive = false; }, false },
        { "max workspace", [](auto &c) { c.maxWorkspace = true; }, false },
        { "no browser", [](auto &c) { c.haveBrowser = false; }, false },
        { "browser 100 high", [](auto &c) { c.browserHeight = 100; }, false },
        { "browser 101 high", [](auto &c) { c.browserHeight = 101; }, true },
        { "left button down", [](auto &c) { c.leftButtonUp = false; }, false },
        { "button down after tab click",
          [](auto &c) {
              // A held button refuses focus by itself; either the tab-click flag or running
              // layer-switch ticks lifts that.
              c.leftButtonUp = false;
              c.focusAfterTabClick = true;
          },
          true },
        { "button down after layer switch",
          [](auto &c) {
              c.leftButtonUp = false;
              c.layerSwitchFocusTicks = 5;
          },
          true },
        { "address being typed", [](auto &c) { c.addressEditPanelNum = 3; }, false },
        { "page busy", [](auto &c) { c.browserBusy = true; }, false },
        { "page secure", [](auto &c) { c.pageSecure = true; }, false },
    };
    for (const Row &row : rows) {
        TFocusConditions c = base;
        row.change(c);
        EXPECT_EQ(FocusConditionsPermit(c), row.permit) << row.name;
    }
}

TEST(Captions, TitleBarAndWindowCaption)
{
    // The text from the first "#" on is cut if that "#" is the last character or begins the text
    // tag; otherwise it belongs to the title. What is left is trimmed.
    const QList<QPair<QString, QString>> titles = {
        { QStringLiteral("Page#"), QStringLiteral("Page") },
        { QStringLiteral("A#B#"), QStringLiteral("A#B#") }, // the first "#" is not the last character
        { QStringLiteral(" News #CorvalTextTag_12345678901 "), QStringLiteral("News") },
        { QStringLiteral("#"), QString() },
        { QString(), QString() },
    };
    for (const auto &[title, caption] : titles)
        EXPECT_EQ(TitleBarCaptionText(title), caption) << title.toStdString();

    EXPECT_EQ(MainWindowCaptionText(QString(), QStringLiteral("ann")), QStringLiteral("Corvalon     (ann)"));
    EXPECT_EQ(MainWindowCaptionText(QStringLiteral(" Page "), QStringLiteral("ann")),
              QStringLiteral("Corvalon - Page     (ann)"));
    const QString title150 = QString(150, QLatin1Char('t'));
    // Only the title is cut, from 150 to 100 characters; the bracketed name follows whole.
    EXPECT_EQ(MainWindowCaptionText(title150, QStringLiteral("ann")),
              QStringLiteral("Corvalon - ") + QString(100, QLatin1Char('t')) + QStringLiteral("     (ann)"));
    EXPECT_EQ(ErrorCaptionText(QStringLiteral("Not Found")), QStringLiteral("  Error Not Found"));
    EXPECT_EQ(LayerNotificationText(3), QStringLiteral("Working on 3D Layer 3"));
}
