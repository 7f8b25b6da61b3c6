#pragma once

// A frozen picture where every pixel tells its place, for the capture windows' tests.
#include <QImage>

inline QImage placeCoded(const QSize &size)
{
    QImage p(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            p.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return p;
}
