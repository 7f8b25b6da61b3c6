#pragma once

// The mouse wheel and the buttons over the page as plain values: where a point lies (the tab
// row, the page), how far a wheel notch scrolls, when the double-click menu pops up, what a
// third press after a double click does and which link a click opens.
#include <QPoint>
#include <QString>
#include <QStringList>

namespace pageclicks {

// The tab row, in page coordinates: -tabRowHeight < y < 0 and 0 <= x < rowWidth - 23 (the
// scroll buttons' corner at its right end does not count).
bool InTabRow(const QPoint &p, int rowWidth, int tabRowHeight);
// The page: 0 < x < pageWidth and 0 < y < pageHeight.
bool InPage(const QPoint &p, int pageWidth, int pageHeight);

// A wheel notch that the program scrolls itself moves the page by a fifth of its height, or by
// 30 pixels on a page 100 pixels high or lower.
int WheelScrollStep(int pageHeight);
// The vertical scroll of one notch: a turn away from the user (positive delta) scrolls up; no
// turn scrolls nothing.
int WheelScrollDy(int delta, int pageHeight);

// Master-timer ticks before the double-click menu pops up: the system's double-click time
// divided by 60, 5 when that time is 2,000 ms or more, and never fewer than 5.
int DblClickMenuTicks(int doubleClickMs);

// A press counts as the third click of a triple click when it comes within the double-click
// time after the last double click and within 3 pixels of its point.
bool IsTripleClickPress(qint64 msSinceDblClick, int doubleClickMs, const QPoint &press, const QPoint &dblClickPoint);
// What the element under a triple click means for the pending double-click menu: an input or
// an editable element leaves it alone; a block of text (a TD, SPAN or DIV, or an element whose
// parent or grandparent is one) cancels it; anything else changes nothing.
enum class TTripleClickTarget { Other, Editable, TextBlock };
TTripleClickTarget TripleClickTarget(const QString &tag, const QStringList &ancestorTags, bool editable);

// The program's own stand-in texts for "no link here" start with this.
bool IsMarkerLink(const QString &link);
// The link a Ctrl, Ctrl+Shift or middle click opens in a new tab, or empty: an empty or marker
// link is replaced by the status text when that begins with "HTTP"; FTP and MAILTO links are
// never opened so.
QString UsableClickLink(const QString &link, const QString &statusText);
// A script link ("javascript:"): the click is replayed on the page instead.
bool IsScriptLink(const QString &link);

// A double click on a page element: whether it is a plain element (not an OBJECT, among the
// tags the double-click menu works on and not inside a link) and the marker text it leaves in
// `sHRefUnderMouse` then (a link's own address is taken otherwise).
struct TDblClickElement
{
    bool plain = false;
    QString hrefMarker; // for plain elements
};
TDblClickElement DoubleClickElement(const QString &tag, bool insideLink);

} // namespace pageclicks
