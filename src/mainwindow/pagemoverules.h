#pragma once

// Mouse moves over the page as plain values: the pause between two handled hover moves, the
// scroll steps of the two skid pads, the navigator pad's reach, the hover record's tolerances and
// the texts the status link shows.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pagemoves {

// A hover move at `nowMs` is handled when more than `intervalMs` passed since `lastMs` (both
// from the same monotonic clock, compared signed, so that a stamp ahead of now never counts as
// long ago); a negative interval handles every move.
bool HoverMoveDue(qint64 nowMs, qint64 lastMs, int intervalMs);

// The page scroll of one move of `d` pixels along the navigator pad's skid pad (`span` pixels
// long) over a page `pageHeight` pixels high: d times (pageHeight div span) with no button, a
// third of its size with the left button, the negative of that with the right button.
int NavSkidPadStep(int d, int pageHeight, int span, bool leftHeld, bool rightHeld);

// The page scroll of one move of `d` pixels along the bottom skid pad: 5, 3 or 1 pixels per
// pixel for the range 2 (large), 3 (medium) or 4 (small), upwards with the right button held.
int BottomSkidPadStep(int d, int range, bool rightHeld);

// The skid pads count the moves over them; the first moves only settle the pointer there.
constexpr int kNavSkidPadFirstScrollingMove = 4;
constexpr int kBottomSkidPadFirstScrollingMove = 6;
constexpr int kNavSkidPadSpan = 56; // the navigator's skid pad is 19 x 56

// Where a point lies against the 3D navigator pad's bounds `pad`: on it; near it (the bounds
// widened by 15 to the left, 5 to the top, 5 to the right and 10 to the bottom); around it (widened
// by 40 to the left and the top, 30 to the right and the bottom); or away from it.
enum class TPadReach { On, Near, Around, Away };
TPadReach PadReach(const QRect &pad, const QPoint &pt);

// The pointer counts as moved (its rest starts again) 7 or more pixels from the last look-up in
// x or 5 or more in y; it stays put within 3 pixels in both.
bool HoverPointMoved(const QPoint &p, const QPoint &lastDrawn);
bool HoverPointSteady(const QPoint &p, const QPoint &lastDrawn);

// The domain summary that follows an element's information on the status link, from the hosts
// named in its HTML as found (repeats allowed): sorted, each once, at most 10. One host gives
// "  (1 domain found)"; two or more give " - " + the count + " domains found:  " + the names
// joined by ", " + " "; none gives nothing.
QString DomainSummary(const QStringList &hostsFound);
constexpr int kMaxSummaryDomains = 10;

// TRUE when the link under the pointer names a picture file: trimmed and in upper case it ends in
// ".JPG", ".JPEG", ".JPE", ".GIF", ".PNG" or ".BMP".
bool LinkNamesPicture(const QString &href);

} // namespace pagemoves
