// The tab strip's geometry and looks: widths and places for window widths against tab counts,
// the caption width, the glyph's transparency and the inactive-tab repair counters.
#include "slots/tablayout.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace TabLayout;

namespace {

// `count` tabs on layer 1 in slots 1..count, at positions given by `order` (slot of each
// position), the tab in `activeSlot` marked active.
TStripInput strip(int width, int count, int activeSlot, QList<int> order = {})
{
    TStripInput in;
    in.masterWidth = width;
    in.tabCount = count;
    in.activeSlot = activeSlot;
    if (order.isEmpty())
        for (int s = 1; s <= count; ++s)
            order << s;
    for (int s = 1; s <= count; ++s)
        in.tabs.append(TStripTab { s, int(order.indexOf(s)), s == activeSlot });
    return in;
}

const TStripTabGeometry &geometryOf(const TStripLayout &l, int slot)
{
    for (const TStripTabGeometry &g : l.tabs)
        if (g.slot == slot)
            return g;
    static TStripTabGeometry none;
    return none;
}

} // namespace

TEST(TabStripLayout, WorkedExamples)
{
    // One tab in 600 pixels: given 578, stretched to end at the add-tab button at 578.
    TStripLayout one = LayOutTabStrip(strip(600, 1, 1));
    ASSERT_TRUE(one.done);
    EXPECT_EQ(one.W, 578);
    EXPECT_EQ(geometryOf(one, 1).left, 2);
    EXPECT_EQ(geometryOf(one, 1).width, 576);
    EXPECT_EQ(geometryOf(one, 1).buttonImageWidth, 574);
    EXPECT_TRUE(geometryOf(one, 1).metricsWidthPending);
    EXPECT_EQ(geometryOf(one, 1).metricsWidth, 576); // the active tab lays out at its real width
    EXPECT_EQ(one.addTabLeft, 578);
    EXPECT_EQ(one.addTabWidth, 23);

    // Four tabs in 1000 pixels, the second active: 323 for it, 218 for the others.
    TStripLayout four = LayOutTabStrip(strip(1000, 4, 2));
    EXPECT_EQ(four.V, 323);
    EXPECT_EQ(four.W, 218);
    EXPECT_EQ(geometryOf(four, 1).left, 2);
    EXPECT_EQ(geometryOf(four, 2).left, 220);
    EXPECT_EQ(geometryOf(four, 2).width, 323);
    EXPECT_EQ(geometryOf(four, 3).left, 543);
    EXPECT_EQ(geometryOf(four, 3).width, 218);
    EXPECT_EQ(geometryOf(four, 4).left, 761);
    EXPECT_EQ(geometryOf(four, 4).width, 978 - 761);
    EXPECT_TRUE(geometryOf(four, 4).metricsWidthPending);
    EXPECT_EQ(geometryOf(four, 4).metricsWidth, 218); // an inactive last tab keeps its class

    // Two tabs in 2000 pixels: both 989, the second at 991 and stretched to 987.
    TStripLayout two = LayOutTabStrip(strip(2000, 2, 1));
    EXPECT_EQ(two.V, 989);
    EXPECT_EQ(two.W, 989);
    EXPECT_EQ(geometryOf(two, 2).left, 991);
    EXPECT_EQ(geometryOf(two, 2).width, 987);
    EXPECT_EQ(two.addTabLeft, 1978);
}

TEST(TabStripLayout, WindowWidthsAgainstTabCounts)
{
    // For each width and count: the tabs stand side by side from x = 2 in position order, the
    // active tab is max(323, share) wide, every other tab but the last has the common width, and
    // the last one ends exactly at the add-tab button.
    for (int width : { 600, 1000, 2000 }) {
        for (int count : { 1, 2, 3, 4, 7, 10, 20, 32 }) {
            for (int activePos : { 0, count / 2, count - 1 }) {
                QList<int> order; // positions hold the slots in reverse order
                for (int s = count; s >= 1; --s)
                    order << s;
                const int activeSlot = order[activePos];
                const TStripLayout l = LayOutTabStrip(strip(width, count, activeSlot, order));
                const QString where =
                    QStringLiteral("width %1 count %2 active position %3").arg(width).arg(count).arg(activePos);
                const int share = (width - 22) / count;
                EXPECT_EQ(l.V, std::max(323, share)) << where.toStdString();
                if (share >= 323) {
                    EXPECT_EQ(l.W, share) << where.toStdString();
                } else if (count >= 2) {
                    EXPECT_EQ(l.W, (width - 22 - 323) / (count - 1)) << where.toStdString();
                }
                int x = 2;
                for (int pos = 0; pos < count; ++pos) {
                    const TStripTabGeometry &g = geometryOf(l, order[pos]);
                    ASSERT_TRUE(g.placed) << where.toStdString();
                    EXPECT_EQ(g.left, x) << where.toStdString() << " pos " << pos;
                    if (pos < count - 1) {
                        EXPECT_EQ(g.width, pos == activePos ? l.V : l.W) << where.toStdString();
                        EXPECT_FALSE(g.stretched);
                    } else {
                        EXPECT_TRUE(g.stretched);
                        EXPECT_EQ(g.left + g.width, width - 22) << where.toStdString();
                    }
                    x += pos == activePos ? l.V : l.W;
                }
                EXPECT_EQ(l.addTabLeft, width - 22);
                EXPECT_EQ(l.addTabWidth, 23);
            }
        }
    }
}

TEST(TabStripLayout, LayersStartUpAndMissingActiveTab)
{
    // A layer that is not the active one has no active slot among its tabs: all get W.
    TStripLayout background = LayOutTabStrip(strip(1000, 4, 31));
    EXPECT_EQ(background.W, 218);
    EXPECT_EQ(geometryOf(background, 1).width, 218);
    EXPECT_EQ(geometryOf(background, 2).left, 220);

    // No active browser: nothing is laid out, except while starting up (slot 1 counts).
    EXPECT_FALSE(LayOutTabStrip(strip(1000, 2, -1)).done);
    TStripInput starting = strip(1000, 1, -1);
    starting.startingUp = true;
    EXPECT_TRUE(LayOutTabStrip(starting).done);
    // While starting up only layer 1 places the add-tab button and stretches its last tab.
    starting.layerIsFirst = false;
    const TStripLayout layer2 = LayOutTabStrip(starting);
    EXPECT_FALSE(layer2.addTabPlaced);
    EXPECT_FALSE(geometryOf(layer2, 1).stretched);
    EXPECT_EQ(geometryOf(layer2, 1).width, 978);
}

TEST(TabStripLayout, ProvisionalPlaceOfANewTab)
{
    EXPECT_EQ(ProvisionalTabWidth(1000, 22, 4), 244);
    EXPECT_EQ(ProvisionalTabLeft(244, 4), 733);
    EXPECT_EQ(ProvisionalTabLeft(978, 1), 1);
    EXPECT_EQ(BrowserPanelHeight(600), 573);
}

TEST(TabStripLooks, CaptionWidthRule)
{
    struct Row
    {
        const char *name;
        TCaptionInputs in;
        int width;
    };
    const QList<Row> rows = {
        { "progress alone", { true, false, false, true, 150, 200, 250, 300 }, 98 },
        { "progress and check box", { true, true, false, true, 150, 200, 250, 300 }, 148 },
        { "ticked hidden check box", { false, false, true, true, 150, 200, 250, 300 }, 148 },
        { "close button", { false, false, false, true, 150, 200, 250, 300 }, 198 },
        { "nothing shown", { false, false, false, false, 150, 200, 250, 300 }, 248 },
        { "narrower than 20", { false, false, false, true, 0, 0, 71, 300 }, 0 },
        { "exactly 20", { false, false, false, true, 0, 0, 72, 300 }, 20 },
    };
    for (const Row &row : rows)
        EXPECT_EQ(CaptionWidth(row.in), row.width) << row.name;
}

TEST(TabStripLooks, GlyphTransparency)
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb blue = qRgb(0, 0, 200);
    EXPECT_TRUE(GlyphDrawnTransparent(black, QStringLiteral("http://a.example/"), 24));
    EXPECT_TRUE(GlyphDrawnTransparent(white, QStringLiteral("http://a.example/"), 16));
    EXPECT_FALSE(GlyphDrawnTransparent(blue, QStringLiteral("http://a.example/"), 24));
    const QString opaqueSite = QStringLiteral("https://www.") + OpaqueGlyphSites().first().toLower() + QLatin1Char('/');
    EXPECT_FALSE(GlyphDrawnTransparent(white, opaqueSite, 32));
    const QString depthSite = QStringLiteral("http://") + ColorDepthGlyphSite().toLower() + QLatin1Char('/');
    EXPECT_TRUE(GlyphDrawnTransparent(blue, depthSite, 24));
    EXPECT_FALSE(GlyphDrawnTransparent(black, depthSite, 16));
    EXPECT_EQ(OpaqueGlyphSites().size(), 8);
}

TEST(TabStripLooks, RepairCountersAtThreeRoundsPerTick)
{
    // The navigate-warning picture of a background tab ends on the 15th tick.
    int nav = 0;
    int highlight = 100;
    int endedOnTick = 0;
    for (int tick = 1; tick <= 20 && endedOnTick == 0; ++tick)
        for (int round = 0; round < 3; ++round)
            if (AdvanceRepairCounters(nav, highlight))
                endedOnTick = tick;
    EXPECT_EQ(endedOnTick, 15);
    EXPECT_EQ(nav, 100);
    EXPECT_EQ(highlight, 100);

    // A page that completed raised the counter to 43: two more rounds end it.
    nav = 43;
    EXPECT_FALSE(AdvanceRepairCounters(nav, highlight));
    EXPECT_TRUE(AdvanceRepairCounters(nav, highlight));
    // Parked counters stay parked; a highlight below 50 counts up.
    nav = 100;
    highlight = 49;
    EXPECT_FALSE(AdvanceRepairCounters(nav, highlight));
    EXPECT_EQ(highlight, 50);
    AdvanceRepairCounters(nav, highlight);
    EXPECT_EQ(highlight, 100);
}
