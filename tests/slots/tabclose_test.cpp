// The choices of closing tabs without a window: the tab activated after a close, the tabs a
// multi-close takes, the closed-tab lines, the checked-tab tests and the close menu's rows.
#include "slots/tabclose.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace TabClose;

// These tests feed small tables of cases to functions that decide what closing tabs does, given
// only positions, slot numbers and check marks. Each table row holds the inputs and the expected
// answer, and a loop runs the rows with non-fatal checks, so one wrong row does not hide the
// others. Single closes and the check-mark tests work on positions counted from 0, while a
// multi-close works on slot numbers listed in tab order. The menu test first reduces the rows to a
// short text, so content and order are compared together.
TEST(TabCloseChoice, NeighbourActivatedAfterAClose)
{
    // The position is the closed tab's place before the close, but the count is taken after it.
    // Position 4 with 4 tabs left is therefore one past the new end, and both directions must give
    // 3.
    struct Case
    {
        int position;
        int countAfter;
        bool left;
        int expected;
    };
    // Five tabs, one closed: four stay.
    const Case cases[] = {
        { 2, 4, true, 1 }, // the left neighbour
        { 0, 4, true, 0 }, // the first closed: the new first
        { 4, 4, true, 3 }, // the rightmost closed: the new rightmost
        { 2, 4, false, 2 }, // the right neighbour moved into the closed position
        { 0, 4, false, 0 }, { 4, 4, false, 3 }, { 1, 1, true, 0 }, // two tabs, the second closed
        { 0, 1, false, 0 }, { -1, 3, true, 0 }, // no position: the first
    };
    // The failure message adds one to the count to show how many tabs there were before the close.
    for (const Case &c : cases)
        EXPECT_EQ(ActivePositionAfterClose(c.position, c.countAfter, c.left), c.expected)
            << c.position << " of " << c.countAfter + 1 << (c.left ? " left" : " right");
}

namespace {

// Slots 3, 5, 7, 9, 11 at positions 0..4; `checked` names the checked slots.
QList<TCloseTab> layerOf(const QList<int> &order, const QList<int> &checked = {})
{
    // The order of the slot numbers sets the tab positions. A checked number matters only if it is
    // also in the order list.
    QList<TCloseTab> tabs;
    for (int s : order)
        tabs.append({ s, checked.contains(s) });
    return tabs;
}

} // namespace

TEST(TabCloseChoice, MultiCloseTakesTheRightTabs)
{
    const QList<int> five { 3, 5, 7, 9, 11 };
    // Slot 0 stands for none here: a keep of 0 spares no particular tab, and a blanked of 0 means
    // that every closed tab is destroyed.
    struct Case
    {
        const char *what;
        QList<int> order;
        QList<int> checked;
        int mode;
        int which;
        int keep;
        QList<int> closed;
        QList<int> destroyed;
        int blanked;
        int active;
    };
    // A layer must not end up empty. With slots 3 and 5 both checked and none kept, both count as
    // closed, but only 3 is destroyed; 5 is blanked and becomes active. A kept tab survives even
    // when its check state matches: keeping 9 while closing the unchecked tabs takes 5, 7 and 11.
    // With no kept tab, the active slot has to come from those that remain, such as 7 out of 3, 5
    // and 7.
    const Case cases[] = {
        { "all but the active one", five, {}, kCloseAll, kEveryTab, 7, { 3, 5, 9, 11 }, { 3, 5, 9, 11 }, 0, 7 },
        { "all before it", five, {}, kCloseBefore, kEveryTab, 7, { 3, 5 }, { 3, 5 }, 0, 7 },
        { "all after it", five, {}, kCloseAfter, kEveryTab, 7, { 9, 11 }, { 9, 11 }, 0, 7 },
        { "after the rightmost", five, {}, kCloseAfter, kEveryTab, 11, {}, {}, 0, 11 },
        { "before the first", five, {}, kCloseBefore, kEveryTab, 3, {}, {}, 0, 3 },
        { "every tab of the layer: the last is blanked",
          { 3, 5, 7, 9 },
          {},
          kCloseAll,
          kEveryTab,
          0,
          { 3, 5, 7, 9 },
          { 3, 5, 7 },
          9,
          9 },
        { "checked, none checked, kept", five, {}, kCloseAll, kCheckedTabs, 7, {}, {}, 0, 7 },
        { "checked right of the active unchecked tab",
          five,
          { 9, 11 },
          kCloseAll,
          kCheckedTabs,
          0,
          { 9, 11 },
          { 9, 11 },
          0,
          7 },
        { "unchecked, one checked stays",
          five,
          { 5 },
          kCloseAll,
          kUncheckedTabs,
          0,
          { 3, 7, 9, 11 },
          { 3, 7, 9, 11 },
          0,
          5 },
        { "checked before the kept tab", { 3, 5, 7, 9 }, { 3, 9 }, kCloseBefore, kCheckedTabs, 7, { 3 }, { 3 }, 0, 7 },
        { "checked, all checked, none kept", { 3, 5 }, { 3, 5 }, kCloseAll, kCheckedTabs, 0, { 3, 5 }, { 3 }, 5, 5 },
        { "unchecked with the kept tab unchecked",
          five,
          { 3 },
          kCloseAll,
          kUncheckedTabs,
          9,
          { 5, 7, 11 },
          { 5, 7, 11 },
          0,
          9 },
        { "one tab: nothing", { 4 }, {}, kCloseAll, kEveryTab, 0, {}, {}, 0, 4 },
    };
    for (const Case &c : cases) {
        const TMultiClosePlan plan = PlanMultiClose(layerOf(c.order, c.checked), c.mode, c.which, c.keep);
        // List equality depends on order, so the plan must name the slots in tab order, not just
        // the right set.
        EXPECT_EQ(plan.closedSlots, c.closed) << c.what;
        EXPECT_EQ(plan.destroyedSlots, c.destroyed) << c.what;
        EXPECT_EQ(plan.blankedSlot, c.blanked) << c.what;
        EXPECT_EQ(plan.activeSlot, c.active) << c.what;
    }
}

TEST(TabCloseChoice, CheckedTabsBeforeAndAfterTheActiveOne)
{
    // The only check mark sits at one end of each list, so every answer depends on which side of
    // the given position that end lies.
    const QList<bool> firstChecked { true, false, false, false };
    const QList<bool> lastChecked { false, false, false, true };
    EXPECT_TRUE(CheckedTabsBefore(firstChecked, 2));
    EXPECT_FALSE(CheckedTabsBefore(firstChecked, 0)); // nothing before the first
    EXPECT_FALSE(CheckedTabsBefore(lastChecked, 3)); // the active tab itself does not count
    EXPECT_FALSE(CheckedTabsBefore({ true }, 0));
    EXPECT_FALSE(CheckedTabsBefore(firstChecked, 32));
    EXPECT_FALSE(CheckedTabsBefore(firstChecked, 4)); // one past the last tab: out of range
    EXPECT_TRUE(CheckedTabsAfter(lastChecked, 1));
    EXPECT_FALSE(CheckedTabsAfter(lastChecked, 3)); // the last position
    // The only check mark is on the active tab itself, which does not count as after it.
    EXPECT_FALSE(CheckedTabsAfter(firstChecked, 0));
    EXPECT_FALSE(CheckedTabsAfter({ true }, 0));
    // Position -1 means no tab. The mark at position 3 must not count as lying after it.
    EXPECT_FALSE(CheckedTabsAfter(lastChecked, -1));
}

TEST(TabCloseChoice, CloseMenuRowsFollowThePositionAndTheCheckMarks)
{
    // Captions, shortened to their command words: A all others, B before, F after, U unchecked,
    // U+ unchecked with the active tab, C checked, C+ checked with the active tab, M the menu.
    const auto words = [](const QList<TCloseMenuRow> &rows) {
        QStringList w;
        for (const TCloseMenuRow &r : rows) {
            // Only the two check-mark commands vary their caption, so this flag becomes the plus
            // sign in their code words.
            const bool including = r.caption.contains(QLatin1String("(including this one)"));
            switch (r.command) {
            case kMenuCloseAll:
                EXPECT_EQ(r.caption, QStringLiteral("Close ALL tabs (except this one)"));
                w << QStringLiteral("A");
                break;
            case kMenuCloseBefore:
                EXPECT_EQ(r.caption, QStringLiteral("Close all BEFORE this tab"));
                w << QStringLiteral("B");
                break;
            case kMenuCloseAfter:
                EXPECT_EQ(r.caption, QStringLiteral("Close all AFTER this tab"));
                w << QStringLiteral("F");
                break;
            case kMenuCloseUnchecked:
                // Only the start is compared because the ending depends on whether the active tab
                // is included.
                EXPECT_TRUE(r.caption.startsWith(QLatin1String("Close UNCHECKED tabs")));
                w << (including ? QStringLiteral("U+") : QStringLiteral("U"));
                break;
            case kMenuCloseChecked:
                EXPECT_TRUE(r.caption.startsWith(QLatin1String("Close CHECKED tabs")));
                w << (including ? QStringLiteral("C+") : QStringLiteral("C"));
                break;
            case kMenuCloseMenu:
                EXPECT_EQ(r.caption, QStringLiteral("Close this menu"));
                w << QStringLiteral("M");
                break;
            }
        }
        return w.join(QLatin1Char(' '));
    };
    struct Case
    {
        const char *what;
        QList<bool> checked;
        int active;
        const char *rows;
    };
    const QList<bool> none { false, false, false };
    // A row for checked or unchecked tabs needs a check mark on some tab other than the active
    // one: with only the active tab checked, the menu stays at A B F M. The plus goes to the group
    // the active tab belongs to, so marks true, false, false with position 1 active give U+ and a
    // plain C.
    const Case cases[] = {
        { "first of three, none checked", none, 0, "A F M" },
        { "middle of three", none, 1, "A B F M" },
        { "last of three", none, 2, "A B M" },
        { "two tabs, the first", { false, false }, 0, "A F M" },
        { "a checked tab before, active unchecked", { true, false, false }, 1, "A B F U+ C M" },
        { "a checked tab after, active checked", { false, true, true }, 1, "A B F U C+ M" },
        { "only the active tab checked", { false, true, false }, 1, "A B F M" },
        { "checked before the last, active checked", { true, false, true }, 2, "A B U C+ M" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(words(CloseMenuRows(c.checked, c.active)), QLatin1String(c.rows)) << c.what;
}
