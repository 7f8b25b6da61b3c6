/*
 * Pure decisions on points, tags, times and link texts for the wheel and mouse button handlers;
 * nothing here keeps state or touches a widget. The handlers place the pointer first, then ask
 * what the press or notch means. Tag tests go through one lookup in x-separated lists, and link
 * tests share one marker prefix.
 */
#include "pageclickrules.h"

#include <cstdlib>

namespace pageclicks {

namespace {

bool tagIn(const QString &tag, const char *list)
{
    // The separators on both sides force whole-tag matches: "T" is not found in "xTDxSPANxDIVx",
    // but "TD" is. The match is case-sensitive, so tags must arrive in upper case.
    return !tag.isEmpty() && QLatin1String(list).contains(QLatin1Char('x') + tag + QLatin1Char('x'));
}

// The tags the double-click menu works on (anything else is left to the page's own link).
constexpr const char *kDblClickTags = "xBODYxHTMLxOBJECTxTDxDIVxSPANxTEXTAREAxCODExSAMPxKBDxCITExBLOCKQUOTExBUTTONx"
                                      "SELECTxOPTIONxINPUTxTABLExLIxOLxULxHRxFRAMESETx";
// Controls and cells: their marker says so.
constexpr const char *kControlTags = "xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx";
constexpr const char *kTextBlockTags = "xTDxSPANxDIVx";

} // namespace

bool InTabRow(const QPoint &p, int rowWidth, int tabRowHeight)
{
    // With a row 1000 wide, x = 976 is the last that counts. y = 0 belongs to neither the row nor
    // the page.
    return p.y() > -tabRowHeight && p.y() < 0 && p.x() >= 0 && p.x() < rowWidth - 23;
}

bool InPage(const QPoint &p, int pageWidth, int pageHeight)
{
    return p.x() > 0 && p.x() < pageWidth && p.y() > 0 && p.y() < pageHeight;
}

int WheelScrollStep(int pageHeight)
{
    return pageHeight <= 100 ? 30 : pageHeight / 5;
}

int WheelScrollDy(int delta, int pageHeight)
{
    if (delta == 0)
        return 0;
    const int step = WheelScrollStep(pageHeight);
    // Only the sign of delta counts: on a page 600 high, 120 and 240 both give -120.
    return delta > 0 ? -step : step;
}

int DblClickMenuTicks(int doubleClickMs)
{
    if (doubleClickMs >= 2000)
        return 5;
    // Integer division: 500 ms gives 8 ticks, and anything below 360 ms gives 5.
    return qMax(5, doubleClickMs / 60);
}

bool IsTripleClickPress(qint64 msSinceDblClick, int doubleClickMs, const QPoint &press, const QPoint &dblClickPoint)
{
    // The distance is checked per axis, so a press 3 pixels off both ways still counts.
    return msSinceDblClick >= 0 && msSinceDblClick <= doubleClickMs && std::abs(press.x() - dblClickPoint.x()) <= 3 &&
        std::abs(press.y() - dblClickPoint.y()) <= 3;
}

TTripleClickTarget TripleClickTarget(const QString &tag, const QStringList &ancestorTags, bool editable)
{
    // Tested before the text blocks, so an editable DIV stays Editable.
    if (tag == QLatin1String("INPUT") || editable)
        return TTripleClickTarget::Editable;
    if (tagIn(tag, kTextBlockTags))
        return TTripleClickTarget::TextBlock;
    // Ancestors must be listed nearest first; shorter lists are fine.
    for (int i = 0; i < 2 && i < ancestorTags.size(); ++i)
        if (tagIn(ancestorTags.at(i), kTextBlockTags))
            return TTripleClickTarget::TextBlock;
    return TTripleClickTarget::Other;
}

bool IsMarkerLink(const QString &link)
{
    return link.startsWith(QLatin1String("GetHRefFromAnchor"));
}

QString UsableClickLink(const QString &link, const QString &statusText)
{
    QString chosen = link.trimmed();
    if (chosen.isEmpty() || IsMarkerLink(chosen)) {
        const QString status = statusText.trimmed();
        // Status text that is not a web address yields an empty result, which callers take as no
        // usable link.
        chosen = status.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive) ? status : QString();
    }
    if (chosen.startsWith(QLatin1String("FTP"), Qt::CaseInsensitive) ||
        chosen.startsWith(QLatin1String("MAILTO"), Qt::CaseInsensitive))
        return {};
    return chosen;
}

bool IsScriptLink(const QString &link)
{
    return link.trimmed().startsWith(QLatin1String("JAVASCRIPT:"), Qt::CaseInsensitive);
}

TDblClickElement DoubleClickElement(const QString &tag, bool insideLink)
{
    TDblClickElement e;
    e.plain = tag != QLatin1String("OBJECT") && tagIn(tag, kDblClickTags) && !insideLink;
    if (!e.plain)
        return e;
    // Both markers begin with the prefix IsMarkerLink tests, so they never pass for an address.
    e.hrefMarker = tagIn(tag, kControlTags)
        ? QStringLiteral("GetHRefFromAnchor dblclick xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx")
        : QStringLiteral("GetHRefFromAnchor dblclick (innoc 3)");
    return e;
}

} // namespace pageclicks
