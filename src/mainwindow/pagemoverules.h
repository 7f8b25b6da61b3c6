#pragma once

// Mouse moves over the page as plain values: the pause between two handled hover moves and
// the scroll steps of the two skid pads.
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

} // namespace pagemoves
