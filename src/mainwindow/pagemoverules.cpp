/*
 * Turns pointer positions, button states and link texts into scroll steps, yes/no answers and
 * label text. Each function works from its arguments alone and keeps no state, so the caller holds
 * the last times, points and counts, and the calls need no order. Distances are whole pixels and
 * divisions drop the remainder.
 */
#include "pagemoverules.h"

#include "foundation/texthelpers.h"

#include <cstdlib>

namespace pagemoves {

bool HoverMoveDue(qint64 nowMs, qint64 lastMs, int intervalMs)
{
    return intervalMs < 0 || nowMs - lastMs > intervalMs;
}

int NavSkidPadStep(int d, int pageHeight, int span, bool leftHeld, bool rightHeld)
{
    // For a page of 1000 and a span of 56, k is 17; a move of 4 then scrolls 68, or 22 with the
    // left button. A span of 0 is divided as 1.
    const int k = span < pageHeight ? pageHeight / qMax(span, 1) : 1;
    if (leftHeld)
        return std::abs(d) * k / 3;
    if (rightHeld)
        return -(std::abs(d) * k / 3);
    return d * k;
}

int BottomSkidPadStep(int d, int range, bool rightHeld)
{
    // An unlisted range gives factor 0, so the page stays put.
    const int factor = range == 2 ? 5 : range == 3 ? 3 : range == 4 ? 1 : 0;
    const int step = std::abs(d) * factor;
    return rightHeld ? -step : step;
}

TPadReach PadReach(const QRect &pad, const QPoint &pt)
{
    // The areas nest, so the smallest is tested first.
    if (pad.contains(pt))
        return TPadReach::On;
    if (pad.adjusted(-15, -5, 5, 10).contains(pt))
        return TPadReach::Near;
    if (pad.adjusted(-40, -40, 30, 30).contains(pt))
        return TPadReach::Around;
    return TPadReach::Away;
}

bool HoverPointMoved(const QPoint &p, const QPoint &lastDrawn)
{
    // A shift of 5 in x alone is neither moved nor steady.
    return std::abs(p.x() - lastDrawn.x()) >= 7 || std::abs(p.y() - lastDrawn.y()) >= 5;
}

bool HoverPointSteady(const QPoint &p, const QPoint &lastDrawn)
{
    return std::abs(p.x() - lastDrawn.x()) <= 3 && std::abs(p.y() - lastDrawn.y()) <= 3;
}

QString DomainSummary(const QStringList &hostsFound)
{
    QStringList hosts = hostsFound;
    hosts.removeAll(QString());
    hosts.sort();
    hosts.removeDuplicates();
    // The cut follows the removal of repeats, so ten different names can remain.
    if (hosts.size() > kMaxSummaryDomains)
        hosts = hosts.mid(0, kMaxSummaryDomains);
    if (hosts.isEmpty())
        return {};
    if (hosts.size() == 1)
        return QStringLiteral("  (1 domain found)");
    return QStringLiteral(" - ") + QString::number(hosts.size()) + QStringLiteral(" domains found:  ") +
        SpacesToCommaSeparatedListFunc(hosts.join(QLatin1Char(' '))) + QLatin1Char(' ');
}

bool LinkNamesPicture(const QString &href)
{
    // Only the end counts: "a.jpg?x=1" is no match.
    const QString upper = href.trimmed().toUpper();
    for (const char *ext : { ".JPG", ".JPEG", ".JPE", ".GIF", ".PNG", ".BMP" })
        if (upper.endsWith(QLatin1String(ext)))
            return true;
    return false;
}

} // namespace pagemoves
