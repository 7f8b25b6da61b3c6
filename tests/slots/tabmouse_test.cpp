// The position rules of moving and inserting tabs, over five tabs A0 B1 C2 D3 E4 of layer 1
// (slots 1 to 5) and one tab of layer 2 that no rule may touch.
#include "slots/tabreindex.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TabModel;
using namespace TabReindex;

namespace {

TTabList fiveTabs()
{
    // The slot is the position + 1 and captions run from 'A', so the tests turn a letter into a
    // slot or position by arithmetic.
    TTabList tabs;
    for (int i = 0; i < 5; ++i)
        tabs.append(TTabEntry { i + 1, 1, i, false, QString(QChar('A' + i)), QString() });
    tabs.append(TTabEntry { 6, 2, 0, true, QStringLiteral("Z"), QString() });
    return tabs;
}

// The layer's captions by position, e.g. "ACDBE"; "?" marks a gap or a clash.
QString order(const TTabList &tabs, int layer = 1)
{
    QString s;
    // There are as many positions as tabs, so an index that repeats or lies past the end leaves
    // some position unfilled and shows as "?".
    const int count = TabCountOnLayer(tabs, layer);
    for (int pos = 0; pos < count; ++pos) {
        int hits = 0;
        QString caption;
        for (const TTabEntry &t : tabs)
            if (t.layer == layer && t.tabIndex == pos) {
                ++hits;
                caption = t.caption;
            }
        s += hits == 1 ? caption : QStringLiteral("?");
    }
    return s;
}

TTabEntry &bySlot(TTabList &tabs, int slot)
{
    // Gives a reference into the list for writing. The slot has to be present, as the iterator is
    // dereferenced directly, and the reference must not be used after an append or removal.
    return *std::find_if(tabs.begin(), tabs.end(), [slot](const TTabEntry &t) { return t.slot == slot; });
}

} // namespace

TEST(TabReindexTest, DroppingATabOnTheHalvesOfAnother)
{
    struct Case
    {
        char dragged;
        char target;
        bool leftHalf;
        const char *expected;
    };
    const Case cases[] = {
        { 'B', 'E', true, "ACDBE" },  { 'B', 'E', false, "ACDEB" }, { 'D', 'A', true, "DABCE" },
        { 'D', 'A', false, "ADBCE" }, { 'B', 'C', true, "ABCDE" },  { 'B', 'C', false, "ACBDE" },
        { 'C', 'B', true, "ACBDE" },  { 'C', 'B', false, "ABCDE" }, { 'A', 'E', false, "BCDEA" },
        { 'E', 'A', true, "EABCD" },  { 'E', 'D', false, "ABCDE" }, { 'A', 'B', true, "ABCDE" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((std::string { c.dragged, '>', c.target, c.leftHalf ? 'L' : 'R' }));
        TTabList tabs = fiveTabs();
        const int slot = c.dragged - 'A' + 1;
        // The positions before the move; they have to be taken before the dragged tab is changed
        // below.
        const auto saved = SavedTabIndexes(tabs, 1);
        const int from = bySlot(tabs, slot).tabIndex;
        // The left half means in front of the target, the right half behind it. For B on E's left
        // half, from is 1 and the target 4: B lands at 3, C and D step down to 1 and 2, and E
        // keeps 4.
        const TDropMove move = DropOnTab(from, c.target - 'A', 5, c.leftHalf);
        // The caller places the dragged tab itself; ForRelocatedTab then shifts the others around
        // it.
        bySlot(tabs, slot).tabIndex = move.newPos;
        ForRelocatedTab(tabs, saved, 1, from, move.reindexTo, move.movedRight, move.toIsNewPos, slot);
        EXPECT_EQ(order(tabs), QString::fromLatin1(c.expected));
        EXPECT_EQ(bySlot(tabs, 6).tabIndex, 0);
    }
}

TEST(TabReindexTest, ATabDroppedOnAnotherTabsPageReplacesIt)
{
    struct Case
    {
        char dragged;
        char target;
        const char *expected;
    };
    const Case cases[] = {
        { 'B', 'D', "ACBE" }, { 'D', 'B', "ADCE" }, { 'E', 'A', "EBCD" }, { 'A', 'E', "BCDA" }, { 'C', 'D', "ABCE" }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((std::string { c.dragged, '>', c.target }));
        TTabList tabs = fiveTabs();
        const int slot = c.dragged - 'A' + 1;
        const int targetSlot = c.target - 'A' + 1;
        auto saved = SavedTabIndexes(tabs, 1);
        // Both positions are read while the target still exists, and DropReplacingTab works with
        // these. A on E has 0 and 4: four tabs remain, so A ends at 3. D on B has 3 and 1: D ends
        // at 1, the target's old position.
        const int from = bySlot(tabs, slot).tabIndex;
        const int targetPos = bySlot(tabs, targetSlot).tabIndex;
        // The target closes first: it leaves the layer and the tabs after it close the gap.
        tabs.removeIf([targetSlot](const TTabEntry &t) { return t.slot == targetSlot; });
        // The closed slot must read as having no tab, as SavedTabIndexes would report it.
        saved[targetSlot] = kIdle;
        for (TTabEntry &t : tabs)
            if (t.layer == 1 && t.tabIndex > targetPos)
                --t.tabIndex;
        const TDropMove move = DropReplacingTab(from, targetPos);
        bySlot(tabs, slot).tabIndex = move.newPos;
        ForRelocatedTab(tabs, saved, 1, from, move.reindexTo, move.movedRight, move.toIsNewPos, slot);
        EXPECT_EQ(order(tabs), QString::fromLatin1(c.expected));
    }
}

TEST(TabReindexTest, InsertingATabAtOrAfterAPosition)
{
    struct Case
    {
        int pos;
        bool atPos;
        const char *expected;
    };
    // A new tab F (slot 7) made at the end of the layer is placed at P (atPos) or at P + 1.
    const Case cases[] = { { 2, false, "ABCFDE" },
                           { 2, true, "ABFCDE" },
                           { 0, true, "FABCDE" },
                           { 4, false, "ABCDEF" },
                           { 0, false, "AFBCDE" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pos * 2 + c.atPos);
        TTabList tabs = fiveTabs();
        const auto saved = SavedTabIndexes(tabs, 1);
        // The new tab takes its position first and may share it: for P = 2 with atPos, F and C
        // both stand at 2 until ForInsertedTab moves C, D and E to 3, 4 and 5.
        tabs.append(TTabEntry { 7, 1, c.atPos ? c.pos : c.pos + 1, false, QStringLiteral("F"), QString() });
        ForInsertedTab(tabs, saved, 1, c.pos, c.atPos, 7);
        EXPECT_EQ(order(tabs), QString::fromLatin1(c.expected));
        EXPECT_EQ(bySlot(tabs, 6).tabIndex, 0);
    }
}
