#include "pagemoverules.h"

#include <cstdlib>

namespace pagemoves {

bool HoverMoveDue(qint64 nowMs, qint64 lastMs, int intervalMs)
{
    return intervalMs < 0 || nowMs - lastMs > intervalMs;
}

int NavSkidPadStep(int d, int pageHeight, int span, bool leftHeld, bool rightHeld)
{
    const int k = span < pageHeight ? pageHeight / qMax(span, 1) : 1;
    if (leftHeld)
        return std::abs(d) * k / 3;
    if (rightHeld)
        return -(std::abs(d) * k / 3);
    return d * k;
}

int BottomSkidPadStep(int d, int range, bool rightHeld)
{
    const int factor = range == 2 ? 5 : range == 3 ? 3 : range == 4 ? 1 : 0;
    const int step = std::abs(d) * factor;
    return rightHeld ? -step : step;
}

} // namespace pagemoves
