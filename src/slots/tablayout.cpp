/*
 * Computes sizes, places and looks of tabs from plain values and returns plain values, without
 * touching a widget. The strip is laid out in passes: two widths are derived, each tab receives
 * one of them, left edges are dealt out by position, and the tab at the last position is fitted to
 * the add-tab button. The remaining functions work independently of it. No state is kept between
 * calls; the repair counters belong to the caller and are advanced in place.
 */
#include "tablayout.h"

#include "tabmodel.h"

#include <QStringList>

#include <algorithm>

namespace TabLayout {

TStripLayout LayOutTabStrip(const TStripInput &in)
{
    TStripLayout out;
    int a = in.activeSlot;
    // During start a missing active slot counts as slot 1; later it means that no layout is made.
    if (in.startingUp && a < 1)
        a = 1;
    if (a < 1)
        return out;
    out.done = true;

    // Widths.
    const int M = in.masterWidth;
    const int A = in.addTabWidth;
    const int n = in.tabCount;
    const int d = std::max(n, 1);
    int W = (M - A) / d;
    int V = W;
    if (W < TabModel::kMinActiveTabWidth) {
        V = TabModel::kMinActiveTabWidth;
        // With M 1022, A 22 and four tabs the even share is 250, so the active tab gets 323 and
        // the others 677 / 3 = 225. A single tab is handled apart to avoid dividing by zero.
        W = n >= 2 ? (M - A - TabModel::kMinActiveTabWidth) / (n - 1) : M - A;
    }
    out.W = W;
    out.V = V;

    for (const TStripTab &t : in.tabs) {
        TStripTabGeometry g;
        g.slot = t.slot;
        g.width = t.slot == a ? V : W;
        g.buttonImageWidth = g.width - 3;
        out.tabs.append(g);
    }

    // Places, in the order of the positions.
    const auto indexAt = [&](int position) {
        for (int i = 0; i < in.tabs.size(); ++i)
            if (in.tabs[i].tabIndex == position)
                return i; // the lowest slot when several claim the position
        return -1;
    };
    int x = kFirstTabLeft;
    int last = -1;
    for (int position = 0; position < d; ++position) {
        const int i = indexAt(position);
        if (i < 0) {
            x += W; // a gap the re-indexing should not have left: keep the others in line
            continue;
        }
        out.tabs[i].placed = true;
        out.tabs[i].left = x;
        x += in.tabs[i].slot == a ? V : W;
        // Stays -1 when the last position is a gap, and then no tab is stretched.
        if (position == d - 1)
            last = i;
    }

    if (in.startingUp && !in.layerIsFirst)
        return out;

    out.addTabPlaced = true;
    out.addTabLeft = M - A;
    out.addTabWidth = A + 1;

    // The last tab reaches the add-tab button.
    if (last >= 0) {
        TStripTabGeometry &g = out.tabs[last];
        // With three tabs in the same strip the widths are 333 and the lefts 2, 335 and 668, so
        // the last tab is cut to 332.
        const int target = out.addTabLeft - g.left;
        if (g.width != target) {
            g.metricsWidthPending = true;
            g.metricsWidth = in.tabs[last].isActiveTab ? target : W;
        }
        g.width = target;
        g.buttonImageWidth = target - 2;
        g.stretched = true;
    }
    return out;
}

int ProvisionalTabWidth(int masterWidth, int addTabWidth, int newCount)
{
    return newCount > 0 ? (masterWidth - addTabWidth) / newCount : masterWidth - addTabWidth;
}

int CaptionWidth(const TCaptionInputs &c, int captionLeft)
{
    int right = c.tabWidth;
    // A ticked check box counts even when hidden. With only a close button at 180 and the caption
    // at 47, the width is 128.
    if (c.progressVisible && !c.checkVisible && !c.checkTicked)
        right = c.progressLeft;
    else if (c.progressVisible || c.checkVisible || c.checkTicked)
        right = c.checkLeft;
    else if (c.closeVisible)
        right = c.closeLeft;
    const int width = right - captionLeft - 5;
    return width < 20 ? 0 : width;
}

const QStringList &OpaqueGlyphSites()
{
    // Seven sites whose icons carry a coloured or white background of their own that looks
    // broken when its corner colour is cut out (two fragments name one site).
    static const QStringList sites = { QStringLiteral("WIKIPEDIA.ORG"), QStringLiteral("WIKIMEDIA.ORG"),
                                       QStringLiteral("YOUTUBE.COM"),   QStringLiteral("GITHUB.COM"),
                                       QStringLiteral("DEBIAN.ORG"),    QStringLiteral("KDE.ORG"),
                                       QStringLiteral("QT.IO"),         QStringLiteral("MOZILLA.ORG") };
    return sites;
}

QString ColorDepthGlyphSite()
{
    // A site whose icon has soft edges that only look right with enough colours.
    return QStringLiteral("GNOME.ORG");
}

bool GlyphDrawnTransparent(QRgb bottomLeftPixel, const QString &url, int displayColorDepth)
{
    const QRgb rgb = bottomLeftPixel & 0xFFFFFF;
    bool transparent = rgb == 0 || rgb == 0xFFFFFF;
    const QString upper = url.toUpper();
    // This rule replaces the pixel test, and the opaque list after it overrides both.
    if (upper.contains(ColorDepthGlyphSite()))
        transparent = displayColorDepth >= 24;
    for (const QString &site : OpaqueGlyphSites())
        if (upper.contains(site))
            transparent = false;
    return transparent;
}

bool AdvanceRepairCounters(int &navPictureTicks, int &highlightTicks)
{
    bool ended = false;
    if (navPictureTicks < 45) {
        ++navPictureTicks;
        // From 0, the 45th call answers TRUE and parks the counter, so it answers only once until
        // reset.
        if (navPictureTicks == 45) {
            ended = true;
            navPictureTicks = 100;
        }
    } else {
        navPictureTicks = 100;
    }
    if (highlightTicks < 50)
        ++highlightTicks;
    else
        highlightTicks = 100;
    return ended;
}

} // namespace TabLayout
