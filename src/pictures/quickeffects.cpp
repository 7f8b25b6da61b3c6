/*
 * Applies one-click picture edits chosen by the name of a menu item, and works out the size at
 * which the result is shown. Apply makes the new picture, ShownSizeAfter does the matching sum for
 * the size on the page, and both take their scale factors from percentOf, so picture and page grow
 * by the same share. No state is kept between calls, and the picture passed in is left as it was.
 */
#include "quickeffects.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace QuickEffects {

namespace {

// Gives the new side length as a percentage of the old one; 0 means the item does not scale, which
// callers test with "> 0". At 150 a side of 200 pixels becomes 300.
int percentOf(const QString &item)
{
    if (item == QLatin1String("PictureFXEnlarge501"))
        return 150;
    if (item == QLatin1String("PictureFXEnlarge1001"))
        return 200;
    if (item == QLatin1String("PictureFXReduceto751"))
        return 75;
    if (item == QLatin1String("PictureFXReduceto501"))
        return 50;
    return 0;
}

bool isTurn(const QString &item)
{
    return item == QLatin1String("RotatePictureRight90Degrees1") ||
        item == QLatin1String("RotatePictureLeft90Degrees1");
}

QImage sharpen(const QImage &in)
{
    // Unsharp: the centre weighs 5, the four neighbours -1 each.
    const QImage src = in.convertToFormat(QImage::Format_RGB888);
    // `out` shares its pixels with `src` until the first scanLine call detaches it. The sums below
    // therefore read unsharpened neighbours even after the rows above have been written.
    QImage out = src;
    const int w = src.width();
    const int h = src.height();
    for (int y = 0; y < h; ++y) {
        uchar *line = out.scanLine(y);
        const uchar *mid = src.constScanLine(y);
        // At the border the missing neighbour is replaced by the edge pixel itself, so no row or
        // column outside the picture is read.
        const uchar *up = src.constScanLine(std::max(0, y - 1));
        const uchar *down = src.constScanLine(std::min(h - 1, y + 1));
        for (int x = 0; x < w; ++x) {
            const int left = std::max(0, x - 1) * 3;
            const int right = std::min(w - 1, x + 1) * 3;
            for (int c = 0; c < 3; ++c) {
                // The weights add up to 1, so a flat area stays as it is: 5 * 100 - 400 = 100. A
                // pixel of 120 among neighbours of 100 becomes 200; one of 200 would reach 600 and
                // is cut to 255.
                const int v = 5 * mid[x * 3 + c] - up[x * 3 + c] - down[x * 3 + c] - mid[left + c] - mid[right + c];
                line[x * 3 + c] = uchar(std::clamp(v, 0, 255));
            }
        }
    }
    return out;
}

QImage brighten(const QImage &in)
{
    // A dim photo gets lighter: a gamma of 0.7 lifts the dark tones most and keeps white white.
    QImage out = in.convertToFormat(QImage::Format_RGB888);
    // One entry for each byte value saves a pow call per pixel: 0 stays 0, 64 becomes 97 and 255
    // stays 255.
    uchar table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uchar(std::lround(255.0 * std::pow(i / 255.0, 0.7)));
    for (int y = 0; y < out.height(); ++y) {
        uchar *line = out.scanLine(y);
        for (int x = 0; x < out.width() * 3; ++x)
            line[x] = table[line[x]];
    }
    return out;
}

} // namespace

bool IsQuickEffect(const QString &item)
{
    return isTurn(item) || percentOf(item) > 0 || item == QLatin1String("PictureFXMirror1") ||
        item == QLatin1String("PictureFXSharpen1") || item == QLatin1String("PictureFXBrightenItUp1");
}

QImage Apply(const QString &item, const QImage &picture)
{
    if (picture.isNull())
        return {};
    if (item == QLatin1String("RotatePictureRight90Degrees1"))
        return picture.transformed(QTransform().rotate(90));
    if (item == QLatin1String("RotatePictureLeft90Degrees1"))
        return picture.transformed(QTransform().rotate(-90));
    if (item == QLatin1String("PictureFXMirror1"))
        return MirrorHorizontal24(picture);
    if (item == QLatin1String("PictureFXSharpen1"))
        return sharpen(picture);
    if (item == QLatin1String("PictureFXBrightenItUp1"))
        return brighten(picture);
    if (const int percent = percentOf(item); percent > 0) {
        const QSize size(std::max(1, int(std::lround(picture.width() * percent / 100.0))),
                         std::max(1, int(std::lround(picture.height() * percent / 100.0))));
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {};
}

QImage MirrorHorizontal24(const QImage &picture)
{
    QImage out = picture.convertToFormat(QImage::Format_RGB888);
    const int w = out.width();
    for (int y = 0; y < out.height(); ++y) {
        uchar *line = out.scanLine(y);
        // Whole three-byte pixels are swapped, which keeps the colour order. With a width of 5,
        // column 0 swaps with 4 and 1 with 3.
        for (int j = 0; j < w / 2; ++j)
            std::swap_ranges(line + j * 3, line + j * 3 + 3, line + (w - 1 - j) * 3);
    }
    return out;
}

QSize ShownSizeAfter(const QString &item, const QSize &shown)
{
    if (isTurn(item))
        return shown.transposed();
    if (const int percent = percentOf(item); percent > 0)
        return QSize(int(std::lround(shown.width() * percent / 100.0)),
                     int(std::lround(shown.height() * percent / 100.0)));
    return shown;
}

} // namespace QuickEffects
