/*
 * Supplies the pixel work of a picture editor: resizing, filters, geometry, colour conversion,
 * flood fill, free transform and selection masks, on 32-bit RGB images. The filters bring the
 * picture they are handed into that one format and then change it in place, while resizing,
 * canvas, hue, transform and selection functions hand back an image instead. Simple filters are
 * small lambdas run by shared loops over pixels, channels or 3 x 3 neighbourhoods, and warps give
 * a mapping from destination to source. For an effect on a selection, the whole picture is
 * processed first; the result is then blended with the earlier picture through a feather mask, or
 * clipped to the selection's path. Nothing is kept between calls except the state of the global
 * random generator.
 */
#include "effects/fxpixels.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Fx {

namespace {

// The cast holds for 32-bit pixels alone, so a picture has to pass through make24 or To24 first.
// scanLine also gives an image that shares its pixels its own copy before the write, which keeps
// other QImage copies unchanged.
inline QRgb *row(QImage &p, int y)
{
    return reinterpret_cast<QRgb *>(p.scanLine(y));
}

// Reads through constScanLine, which does not detach, so looking at a shared image costs no copy.
inline const QRgb *crow(const QImage &p, int y)
{
    return reinterpret_cast<const QRgb *>(p.constScanLine(y));
}

// Builds a pixel from results that may lie outside 0..255. Plain qRgb keeps the low eight bits, so
// 260 would turn into 4 instead of 255.
inline QRgb rgb(int r, int g, int b)
{
    return qRgb(ClampByte(r), ClampByte(g), ClampByte(b));
}

// Converts in place and leaves an RGB32 picture alone, so the filters can call it first at no
// cost, even when one filter runs inside another.
void make24(QImage &picture)
{
    if (picture.format() != QImage::Format_RGB32)
        picture = To24(picture);
}

// random(n): 0..n-1, 0 when n is 0 or less.
int random(int n)
{
    return n <= 0 ? 0 : static_cast<int>(QRandomGenerator::global()->bounded(n));
}

// Replaces each pixel by f of its old value. f sees no neighbours, so the picture can be
// overwritten while it is being read.
template<typename F>
void eachPixel(QImage &picture, F f)
{
    make24(picture);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *line = row(picture, y);
        for (int x = 0; x < picture.width(); ++x)
            line[x] = f(line[x]);
    }
}

// Runs the same f on red, green and blue in turn. f may return values outside 0..255, because
// rgb() clamps them; the arithmetic filters below rely on that.
template<typename F>
void eachChannel(QImage &picture, F f)
{
    eachPixel(picture, [&f](QRgb p) { return rgb(f(qRed(p)), f(qGreen(p)), f(qBlue(p))); });
}

// Applies a 3 x 3 neighbourhood operation per channel; edge pixels read their nearest neighbours.
template<typename F>
void neighbourhood(QImage &picture, F f)
{
    // The conversion must come before src is taken, since src is read as 32-bit pixels.
    make24(picture);
    // This copy shares its pixels with picture until the first row() call below detaches picture.
    // From then on src holds the old values, so rows already written do not leak into later
    // neighbourhoods.
    const QImage src = picture;
    const int w = src.width();
    const int h = src.height();
    for (int y = 0; y < h; ++y) {
        const QRgb *rows[3] = { crow(src, std::max(0, y - 1)), crow(src, y), crow(src, std::min(h - 1, y + 1)) };
        QRgb *out = row(picture, y);
        for (int x = 0; x < w; ++x) {
            const int xs[3] = { std::max(0, x - 1), x, std::min(w - 1, x + 1) };
            // The nine values run row by row from the top left, so index 4 is the pixel itself.
            // Kernels handed to kernel() use the same order.
            std::array<int, 9> r {}, g {}, b {};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const QRgb p = rows[j][xs[i]];
                    r[j * 3 + i] = qRed(p);
                    g[j * 3 + i] = qGreen(p);
                    b[j * 3 + i] = qBlue(p);
                }
            out[x] = rgb(f(r), f(g), f(b));
        }
    }
}

// Returns the plain weighted sum; the caller divides by the total weight or adds an offset where
// the filter needs one.
int kernel(const std::array<int, 9> &v, const std::array<int, 9> &k)
{
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += v[i] * k[i];
    return sum;
}

} // namespace

// May return the same shared pixels when the format already fits. Code that needs a separate image
// adds copy() or relies on the detach at the first write.
QImage To24(const QImage &picture)
{
    if (picture.format() == QImage::Format_RGB32)
        return picture;
    if (picture.hasAlphaChannel()) {
        // Transparent parts show white, as they do on the page.
        QImage out(picture.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(0, 0, picture);
        return out;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

int ClampByte(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Rounds by the current floating-point mode, by default to nearest with halves going to the even
// number: 2.5 gives 2 and 3.5 gives 4.
int rnd(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Computes a * b / c rounded to nearest, halves away from zero, by adding half the divisor to the
// magnitude and restoring the sign afterwards. MulDiv(-5, 1, 2) gives -3. A zero divisor answers
// -1 instead of dividing.
qint64 MulDiv(qint64 a, qint64 b, qint64 c)
{
    if (c == 0)
        return -1;
    const qint64 n = a * b;
    const qint64 q = (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c);
    return ((n < 0) != (c < 0)) ? -q : q;
}

// --- Resizing.

QImage SmoothResizeBitmap(const QImage &sourceIn, QSize size)
{
    // Bilinear scaling in 16.16 fixed point: the high part of a position picks a source pixel, the
    // low 16 bits say how far it lies towards the next one. Each result mixes four source pixels,
    // so a strong reduction skips source pixels rather than averaging them.
    const QImage source = To24(sourceIn);
    if (source.isNull() || size.isEmpty())
        return {};
    if (source.size() == size)
        return source.copy();
    const int sw = source.width();
    const int sh = source.height();
    const int dw = size.width();
    const int dh = size.height();
    QImage dest(size, QImage::Format_RGB32);
    // Dividing by the destination size spreads the source's last index over all columns. From 5 to
    // 10 pixels the step is 4 * 65536 / 10 = 26214, and column 9 reads at about 3.6. A source one
    // pixel wide gives step 0 and repeats that pixel.
    const qint64 xStep = MulDiv(sw - 1, 65536, dw);
    const qint64 yStep = MulDiv(sh - 1, 65536, dh);
    qint64 yPos = 0;
    for (int y = 0; y < dh; ++y, yPos += yStep) {
        const int upperRow = static_cast<int>(yPos >> 16);
        const int lowerRow = upperRow < sh - 1 ? upperRow + 1 : upperRow;
        const QRgb *upper = crow(source, upperRow);
        const QRgb *lower = crow(source, lowerRow);
        // The two row weights add up to 65537, not 65536. The extra one makes up for the
        // truncating shift in mix, so an area of one colour keeps its value: 255 * 65537 >> 16 is
        // still 255.
        const qint64 wy = (yPos & 0xFFFF) + 1;
        const qint64 iy = ((~yPos) & 0xFFFF) + 1;
        QRgb *out = row(dest, y);
        qint64 xPos = 0;
        for (int x = 0; x < dw; ++x, xPos += xStep) {
            const int c = static_cast<int>(xPos >> 16);
            // The right-hand neighbour stays inside the row (a one-pixel-wide source has none).
            const int c1 = std::min(c + 1, sw - 1);
            const qint64 f = xPos & 0xFFFF;
            // Only w2 and w4 are rounded; w1 and w3 are taken as remainders, so the four weights
            // keep the exact sum of iy and wy.
            const qint64 w2 = MulDiv(f, iy, 65536);
            const qint64 w1 = iy - w2;
            const qint64 w4 = MulDiv(f, wy, 65536);
            const qint64 w3 = wy - w4;
            auto mix = [&](int (*ch)(QRgb)) {
                return static_cast<int>(
                    (ch(upper[c]) * w1 + ch(upper[c1]) * w2 + ch(lower[c]) * w3 + ch(lower[c1]) * w4) >> 16);
            };
            out[x] = rgb(mix(qRed), mix(qGreen), mix(qBlue));
        }
    }
    return dest;
}

// Scales the larger side down to kMaxSide and the other in proportion. The lower clamp of 1 keeps
// a very thin strip from losing its short side altogether. A size without area becomes 500 x 500.
QSize LimitedPictureSize(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return QSize(500, 500);
    const int w = size.width();
    const int h = size.height();
    if (w <= kMaxSide && h <= kMaxSide)
        return size;
    // The larger side decides, so neither side stays above the limit.
    if (w >= h)
        return QSize(kMaxSide, std::clamp(rnd(double(h) * kMaxSide / w), 1, kMaxSide));
    return QSize(std::clamp(rnd(double(w) * kMaxSide / h), 1, kMaxSide), kMaxSide);
}

// Ensures that an editable picture comes back: a null or empty input becomes a white 500 x 500
// canvas, an oversized one is reduced, and another is merely brought to RGB32.
QImage ApplyIncomingLimit(const QImage &picture)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        QImage blank(500, 500, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    const QSize limited = LimitedPictureSize(picture.size());
    if (limited == picture.size())
        return To24(picture);
    return SmoothResizeBitmap(picture, limited);
}

// Shrinks to fit the box with proportions kept but does not enlarge a smaller picture. copy()
// separates the thumbnail's pixels from the source, and expandedTo keeps a long thin picture at
// least one pixel in its short direction.
QImage FitThumbnail(const QImage &picture, QSize box)
{
    if (picture.isNull())
        return {};
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return To24(picture).copy();
    const QSize fitted = picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return SmoothResizeBitmap(picture, fitted);
}

// --- Own filters.

void Buttonize(QImage &picture, int border, int amount)
{
    make24(picture);
    if (border <= 0)
        return;
    const int w = picture.width();
    const int h = picture.height();
    // The strength k runs from 0 (no change) to 255 (pure white or black). With k = 51 a channel
    // of 100 is lightened to 100 + 51 * 155 / 255 = 131 or darkened to 100 - 51 * 100 / 255 = 80.
    const int k = amount;
    auto lighten = [k](QRgb p) {
        auto l = [k](int v) { return ClampByte(v + k * (255 - v) / 255); };
        return qRgb(l(qRed(p)), l(qGreen(p)), l(qBlue(p)));
    };
    auto darken = [k](QRgb p) {
        auto d = [k](int v) { return ClampByte(v - k * v / 255); };
        return qRgb(d(qRed(p)), d(qGreen(p)), d(qBlue(p)));
    };
    // Places outside the picture (a border as wide as the picture or wider) are skipped.
    auto at = [&](int x, int y, bool light) {
        if (x < 0 || x >= w || y < 0 || y >= h)
            return;
        QRgb &p = row(picture, y)[x];
        p = light ? lighten(p) : darken(p);
    };
    // Light falls from the top left: top and left edges are lightened, bottom and right darkened.
    // r runs through border itself, so the bevel is border + 1 pixels wide. The c loop fills the
    // side strips of these rows up to the diagonal, and the diagonal pixel is touched by both
    // loops.
    for (int r = 0; r <= border; ++r) {
        const int top = r;
        const int bottom = h - 1 - r;
        for (int x = r; x <= w - 1 - r; ++x)
            at(x, top, true);
        for (int x = r; x <= w - 1 - r; ++x)
            at(x, bottom, false);
        for (int c = 0; c <= r; ++c) {
            at(c, top, true);
            at(w - 1 - c, top, false);
            at(c, bottom, true);
            at(w - 1 - c, bottom, false);
        }
    }
    // The rows between the top and bottom bands still lack their side strips. Starting at border +
    // 1 avoids treating the band rows a second time.
    for (int y = border + 1; y <= h - border - 2; ++y)
        for (int c = 0; c <= border; ++c) {
            at(c, y, true);
            at(w - 1 - c, y, false);
        }
}

namespace {

enum class Ripple { Random, Tooth, Triangle };

// Shifts each column's pixel down by d, which changes from column to column by the chosen pattern.
// Places that receive no pixel keep their old content.
void ripple(QImage &picture, int amplitude, Ripple kind)
{
    make24(picture);
    const int w = picture.width();
    const int h = picture.height();
    // Limiting the amplitude to half the height leaves rows to move, and y + d stays within the
    // picture because y starts at h - 1 - a and d does not exceed a.
    const int a = std::min(h / 2, amplitude);
    if (a <= 0)
        return;
    // Working upwards makes the in-place move possible: a write lands on row y or below it, and
    // the rows below have already been read. Going downwards would read pixels that were just
    // moved.
    for (int y = h - 1 - a; y >= 0; --y) {
        int d = 0;
        bool rising = true;
        for (int x = 0; x < w; ++x) {
            row(picture, y + d)[x] = crow(picture, y)[x];
            switch (kind) {
            case Ripple::Random:
                d = random(a);
                break;
            case Ripple::Tooth:
                // A sawtooth: with a = 3 the shifts run 0, 1, 2, 3, 0, 1 and so on.
                d = d + 1 > a ? 0 : d + 1;
                break;
            case Ripple::Triangle:
                // Climbs to a and comes back without repeating the turning points: with a = 3 the
                // shifts run 0, 1, 2, 3, 2, 1, 0, 1.
                if (rising) {
                    ++d;
                    if (d > a) {
                        rising = false;
                        d = a - 1;
                    }
                } else if (d == 0) {
                    rising = true;
                    d = 1;
                } else {
                    --d;
                }
                break;
            }
        }
    }
}

} // namespace

void RippleRandom(QImage &picture, int amplitude)
{
    ripple(picture, amplitude, Ripple::Random);
}

void RippleTooth(QImage &picture, int amplitude)
{
    ripple(picture, amplitude, Ripple::Tooth);
}

void RippleTriangle(QImage &picture, int amplitude)
{
    ripple(picture, amplitude, Ripple::Triangle);
}

void Wave(QImage &picture, int amplitude, int multiplier, int mode)
{
    make24(picture);
    const int a = amplitude;
    if (a <= 0)
        return;
    // Unlike the ripples, a wave moves pixels both up and down relative to its middle line, so the
    // reads come from an untouched copy.
    const QImage source = picture.copy();
    const int w = picture.width();
    const int h = picture.height();
    // A quarter wave spans a columns, a full one 4 * a. With a = 10 in plain sine mode the offset
    // is 10 at x = 10 and -10 at x = 30.
    const double step = (M_PI / 2) / a;
    // The offset a + r lies in 0..2a, so these bounds keep the target row between a and h - 1.
    // When 3 * a exceeds h - 1 the loop does not run and the picture stays as it is.
    for (int y = h - 1 - 2 * a; y >= a; --y) {
        int r = 0;
        const QRgb *src = crow(source, y);
        for (int x = 0; x < w; ++x) {
            row(picture, y + a + r)[x] = src[x];
            double s = std::sin(x * step);
            if (mode == 1)
                s = s * std::cos(x * step);
            else if (mode == 2)
                s = s * std::sin(multiplier * step * x);
            // The offset found at column x is applied to column x + 1; column 0 uses 0.
            r = rnd(a * s);
        }
    }
}

// Gives each pixel the colour of a random one nearby, with a reach r drawn anew per pixel. It
// works in place, so a source may already have been replaced. A source outside the picture leaves
// the pixel unchanged.
void Spray(QImage &picture, int amount)
{
    make24(picture);
    const int w = picture.width();
    const int h = picture.height();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int r = random(amount);
            const int dx = random(2 * r);
            const int dy = random(2 * r);
            // dx runs from 0 to 2r - 1, so the source column lies between x - r + 1 and x + r.
            // With r = 0 random() answers 0 and the pixel reads itself.
            const int sx = x + r - dx;
            const int sy = y + r - dy;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                row(picture, y)[x] = crow(picture, sy)[sx];
        }
}

// Paints n x n blocks in the colour of their top left pixel, not their average. Only the first row
// of a band is worked out; the rest are copies of it. Blocks at the right and bottom edges are cut
// to the picture.
void Mosaic(QImage &picture, int n)
{
    make24(picture);
    if (n <= 1)
        return;
    const int w = picture.width();
    const int h = picture.height();
    for (int band = 0; band < h; band += n) {
        QRgb *first = row(picture, band);
        for (int bx = 0; bx < w; bx += n) {
            const QRgb colour = first[bx];
            for (int x = bx; x < std::min(w, bx + n); ++x)
                first[x] = colour;
        }
        for (int y = band + 1; y < std::min(h, band + n); ++y)
            std::copy(first, first + w, row(picture, y));
    }
}

void BitmapVariableSepia(QImage &picture, int depth)
{
    eachPixel(picture, [depth](QRgb p) {
        const int gray = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
        // Red is raised twice as much as green and blue stays at the grey level: grey 100 with
        // depth 20 becomes 140, 120, 100.
        return qRgb(std::min(255, gray + 2 * depth), std::min(255, gray + depth), gray);
    });
}

namespace {

void keep(QImage &picture, double factor, Channel channel)
{
    eachPixel(picture, [factor, channel](QRgb p) {
        // A product above 255 wraps round instead of stopping at white: 200 with factor 2 is 400,
        // which leaves 144.
        auto wrap = [factor](int v) { return rnd(factor * v) & 0xFF; };
        switch (channel) {
        case Channel::Red:
            return qRgb(wrap(qRed(p)), 0, 0);
        case Channel::Green:
            return qRgb(0, wrap(qGreen(p)), 0);
        case Channel::Blue:
            break;
        }
        return qRgb(0, 0, wrap(qBlue(p)));
    });
}

} // namespace

void KeepRed(QImage &picture, double factor)
{
    keep(picture, factor, Channel::Red);
}

void KeepGreen(QImage &picture, double factor)
{
    keep(picture, factor, Channel::Green);
}

void KeepBlue(QImage &picture, double factor)
{
    keep(picture, factor, Channel::Blue);
}

void ThresholdChannel(QImage &picture, Channel channel, int lo, int hi, bool clearOthers)
{
    eachPixel(picture, [=](QRgb p) {
        // Both limits are exclusive: with 100 and 200, the values 101 to 199 become 255 while 100
        // and 200 become 0.
        auto t = [lo, hi](int v) { return (lo < v && v < hi) ? 255 : 0; };
        int r = clearOthers ? 0 : qRed(p);
        int g = clearOthers ? 0 : qGreen(p);
        int b = clearOthers ? 0 : qBlue(p);
        if (channel == Channel::Red)
            r = t(qRed(p));
        else if (channel == Channel::Green)
            g = t(qGreen(p));
        else
            b = t(qBlue(p));
        return qRgb(r, g, b);
    });
}

// --- Geometry.

void MirrorHorizontal24(QImage &picture)
{
    make24(picture);
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *line = row(picture, y);
        // Swapping up to half the width is enough; going further would swap the pixels back. With
        // an odd width the middle column stays in place.
        for (int j = 0; j < w / 2; ++j)
            std::swap(line[j], line[w - 1 - j]);
    }
}

void FlipVertical24(QImage &picture)
{
    make24(picture);
    const int h = picture.height();
    const int w = picture.width();
    for (int i = 0; i < h / 2; ++i)
        std::swap_ranges(row(picture, i), row(picture, i) + w, row(picture, h - 1 - i));
}

// Turns clockwise: the source's left column, read from the bottom up, becomes the top row. Width
// and height change places, which is why a new image is built.
void Rotate90Degrees(QImage &picture)
{
    make24(picture);
    const int w = picture.width();
    const int h = picture.height();
    QImage out(h, w, QImage::Format_RGB32);
    for (int ny = 0; ny < w; ++ny) {
        QRgb *line = row(out, ny);
        for (int nx = 0; nx < h; ++nx)
            line[nx] = crow(picture, h - 1 - nx)[ny];
    }
    picture = out;
}

// Turns counter-clockwise: the source's right column, read from the top down, becomes the top row.
void Rotate270Degrees(QImage &picture)
{
    make24(picture);
    const int w = picture.width();
    const int h = picture.height();
    QImage out(h, w, QImage::Format_RGB32);
    for (int ny = 0; ny < w; ++ny) {
        QRgb *line = row(out, ny);
        for (int nx = 0; nx < h; ++nx)
            line[nx] = crow(picture, nx)[w - 1 - ny];
    }
    picture = out;
}

void Rotate180Degrees(QImage &picture)
{
    make24(picture);
    const int w = picture.width();
    const int h = picture.height();
    QImage out(w, h, QImage::Format_RGB32);
    for (int r = 0; r < h; ++r)
        for (int i = 0; i < w; ++i)
            row(out, h - 1 - r)[w - 1 - i] = crow(picture, r)[i];
    picture = out;
}

// Accepts corners dragged in either direction. A band from 10 to 50 keeps 38 columns, 11 to 48. A
// band two pixels wide or less, or one wholly off the picture, yields an empty rectangle.
QRect CropInside(int left, int top, int right, int bottom, QSize pictureSize)
{
    // The rubber band runs from left to right (exclusive); its one-pixel outline is left out.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const int w = right - left - 2;
    const int h = bottom - top - 2;
    if (w <= 0 || h <= 0)
        return {};
    return QRect(left + 1, top + 1, w, h).intersected(QRect(QPoint(0, 0), pictureSize));
}

// Adds white to the right and below, with the picture at the top left. A requested side smaller
// than the picture's is raised to it, so nothing is cut off.
QImage EnlargeCanvas(const QImage &picture, QSize size)
{
    const QSize target = size.expandedTo(picture.size());
    QImage out(target, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

// Builds a canvas that reaches from the origin to the moved picture's right and bottom edges. A
// 100 x 80 picture moved by (-30, 20) gives 70 x 100: 30 columns lost on the left, 20 white rows
// on top. A refused move returns a null image, and outcome, when given, tells why.
QImage RepositionPicture(const QImage &picture, QPoint offset, RepositionOutcome *outcome)
{
    const int right = offset.x() + picture.width();
    const int bottom = offset.y() + picture.height();
    RepositionOutcome result = RepositionOutcome::Moved;
    if (right > kMaxSide || bottom > kMaxSide)
        result = RepositionOutcome::TooLarge;
    else if (right < 1 || bottom < 1)
        result = RepositionOutcome::Gone;
    if (outcome)
        *outcome = result;
    if (result != RepositionOutcome::Moved)
        return {};
    QImage out(right, bottom, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(offset, picture);
    return out;
}

// --- Colour.

void RGBToHSL(double r, double g, double b, double &h, double &l, double &s)
{
    // Takes channels in 0..1 and gives the hue in degrees, 0 to below 360. The results come in the
    // order hue, lightness, saturation. Grey returns early with hue and saturation 0, which also
    // avoids dividing by a zero spread.
    const double mx = std::max({ r, g, b });
    const double mn = std::min({ r, g, b });
    l = (mx + mn) / 2;
    if (mx == mn) {
        h = 0;
        s = 0;
        return;
    }
    const double d = mx - mn;
    s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    // These tests are not exclusive, but when two channels share the maximum both formulas give
    // the same hue: equal red and green give 60 either way.
    if (r == mx)
        h = (g - b) / d;
    if (g == mx)
        h = 2 + (b - r) / d;
    if (b == mx)
        h = 4 + (r - g) / d;
    h *= 60;
    if (h < 0)
        h += 360;
}

namespace {

// Gives one channel's level on the hue circle: rising over 60 degrees, flat at m2 up to 180,
// falling to m1 at 240. It corrects by one turn at most, enough for a hue in 0..360 shifted by
// 120.
double HueToRGB(double m1, double m2, double h)
{
    if (h >= 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    if (h < 60)
        return m1 + (m2 - m1) * h / 60;
    if (h < 180)
        return m2;
    if (h < 240)
        return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

} // namespace

void HSLToRGB(double h, double l, double s, double &r, double &g, double &b)
{
    if (s == 0 && h == 0) {
        r = g = b = l;
        return;
    }
    // With saturation 0 both m1 and m2 equal l, so a grey with a hue other than 0 also comes out
    // as plain grey.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    r = HueToRGB(m1, m2, h + 120);
    g = HueToRGB(m1, m2, h);
    b = HueToRGB(m1, m2, h - 120);
}

// Saturation comes out in 0..1, while v keeps the scale of the input. A grey has no hue and gets
// -1, the mark HSVtoRGB expects for it.
void RGBToHSV(double r, double g, double b, double &h, double &s, double &v)
{
    const double mx = std::max({ r, g, b });
    const double mn = std::min({ r, g, b });
    v = mx;
    s = mx > 0 ? (mx - mn) / mx : 0;
    if (s == 0) {
        h = -1;
        return;
    }
    const double d = mx - mn;
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    h *= 60;
    if (h < 0)
        h += 360;
}

// Answers false, with r, g and b left unset, when a colour without saturation still carries a hue,
// so the result has to be tested before they are used. Grey is passed with a negative hue.
bool HSVtoRGB(double h, double s, double v, double &r, double &g, double &b)
{
    if (s < 0.0002) {
        if (h >= 0)
            return false; // S = 0 and H has a value
        r = g = b = v;
        return true;
    }
    if (h >= 360)
        h = 0;
    // The circle has six sectors of 60 degrees, and f is the place within one. p is the lowest
    // channel, q falls and t rises through the sector.
    const double sector = h / 60;
    const int i = static_cast<int>(std::floor(sector));
    const double f = sector - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        r = v, g = t, b = p;
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    default:
        r = v, g = p, b = q;
        break;
    }
    return true;
}

QImage UpdateHue(const QImage &picture, int hue, int intensity)
{
    // The copy keeps the caller's picture unchanged, as To24 may hand back the same pixels.
    QImage out = To24(picture).copy();
    eachPixel(out, [hue, intensity](QRgb p) {
        double h, s, v;
        RGBToHSV(qRed(p), qGreen(p), qBlue(p), h, s, v);
        // The pixel's own hue is dropped and its brightness kept, while intensity shifts the
        // saturation. White with hue 0 and intensity 51 gets saturation 0.2 and becomes 255, 204,
        // 204.
        s = std::clamp(s + intensity / 255.0, 0.0, 1.0);
        double r, g, b;
        if (!HSVtoRGB(hue, s, v, r, g, b))
            return qRgb(0, 0, 0);
        return rgb(rnd(r), rnd(g), rnd(b));
    });
    return out;
}

// --- Flood fill.

void FloodFill(QImage &picture, int x, int y, QColor fill, QColor seed, double tolerance, int kind, double amount,
               double keepWeight)
{
    make24(picture);
    const int w = picture.width();
    const int h = picture.height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    // The tolerance is a limit per channel, measured against the seed colour and not against the
    // neighbouring pixel, so the fill does not drift along a gradient. A tolerance of 0.2 accepts
    // differences up to 30.
    const double limit = 150 * tolerance;
    const int sr = seed.red(), sg = seed.green(), sb = seed.blue();
    const int fr = fill.red(), fg = fill.green(), fb = fill.blue();
    double fillHue = 0, fillL = 0, fillS = 0;
    RGBToHSL(fr / 255.0, fg / 255.0, fb / 255.0, fillHue, fillL, fillS);

    auto recolour = [&](QRgb p) -> QRgb {
        switch (kind) {
        case 1: {
            double hh, l, s, r, g, b;
            RGBToHSL(qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0, hh, l, s);
            // Takes the hue of the fill colour but the pixel's own lightness and saturation, so
            // shading survives and greys stay grey.
            HSLToRGB(fillHue, l, s, r, g, b);
            return rgb(rnd(r * 255), rnd(g * 255), rnd(b * 255));
        }
        case 2:
        case 3: {
            auto f = [&](int c) {
                const double v = c / 255.0;
                // Kind 2 brightens in proportion to the value: 100 with amount 0.5 becomes 150.
                // Kind 3 darkens in proportion to the distance from white: 200 with amount 0.2
                // becomes 200 - 0.2 * 55 = 189.
                const double n = kind == 2 ? v + v * amount : v - amount * (1 - v);
                return rnd(std::clamp(n, 0.0, 1.0) * 255);
            };
            return rgb(f(qRed(p)), f(qGreen(p)), f(qBlue(p)));
        }
        default: {
            // keepWeight is the share of the old colour that stays: 100 under a fill of 200 with
            // weight 0.25 becomes 25 + 150 = 175.
            auto f = [&](int c, int fc) { return rnd(c * keepWeight + (1 - keepWeight) * fc); };
            return rgb(f(qRed(p), fr), f(qGreen(p), fg), f(qBlue(p), fb));
        }
        }
    };

    // Every pixel enters the queue at most once (its visited flag is set as it enters), so the
    // queue never holds more than the picture's pixels.
    std::vector<unsigned char> visited(size_t(w) * size_t(h), 0);
    std::vector<QPoint> queue;
    queue.reserve(std::min<size_t>(size_t(w) * size_t(h), 80001));
    queue.push_back(QPoint(x, y));
    for (size_t i = 0; i < queue.size(); ++i) {
        // Copied by value because push_back below may move the queue's storage, which would leave
        // a reference dangling.
        const QPoint pt = queue[i];
        const QPoint neighbours[4] = {
            { pt.x() + 1, pt.y() }, { pt.x() - 1, pt.y() }, { pt.x(), pt.y() + 1 }, { pt.x(), pt.y() - 1 }
        };
        for (const QPoint &n : neighbours) {
            if (n.x() < 0 || n.x() >= w || n.y() < 0 || n.y() >= h)
                continue;
            // The flag is needed as well as the colour test: a recoloured pixel can still lie
            // within the limit of the seed colour and would otherwise be recoloured and queued
            // again.
            unsigned char &seen = visited[size_t(n.y()) * size_t(w) + size_t(n.x())];
            if (seen)
                continue;
            QRgb &p = row(picture, n.y())[n.x()];
            if (std::abs(qRed(p) - sr) > limit || std::abs(qGreen(p) - sg) > limit || std::abs(qBlue(p) - sb) > limit)
                continue;
            p = recolour(p);
            seen = 1;
            queue.push_back(n);
        }
    }
}

// --- Effects of the list.

void Lightness(QImage &picture, int amount)
{
    eachChannel(picture, [amount](int v) { return v + amount; });
}

void Darkness(QImage &picture, int amount)
{
    eachChannel(picture, [amount](int v) { return v - amount; });
}

void Contrast(QImage &picture, int amount)
{
    // Stretches the distance from mid grey 128: with amount 50, 200 becomes 236 and 100 becomes
    // 86. At -100 the whole picture turns to 128.
    eachChannel(picture, [amount](int v) { return 128 + (v - 128) * (100 + amount) / 100; });
}

void Saturation(QImage &picture, int amount)
{
    eachPixel(picture, [amount](QRgb p) {
        // The weights add up to 256, so the shift by 8 divides exactly by their total and white
        // stays 255.
        const int grey = (qRed(p) * 77 + qGreen(p) * 151 + qBlue(p) * 28) >> 8;
        // An amount of 255 leaves the colour as it is, 0 gives grey and more than 255 strengthens
        // it. For grey 100 and channel 200, amount 128 gives 150.
        auto s = [grey, amount](int v) { return grey + (v - grey) * amount / 255; };
        return rgb(s(qRed(p)), s(qGreen(p)), s(qBlue(p)));
    });
}

void GrayScale(QImage &picture)
{
    eachPixel(picture, [](QRgb p) {
        const int grey = (qRed(p) * 77 + qGreen(p) * 151 + qBlue(p) * 28) >> 8;
        return qRgb(grey, grey, grey);
    });
}

void Invert(QImage &picture)
{
    eachChannel(picture, [](int v) { return 255 - v; });
}

void AddColorNoise(QImage &picture, int amount)
{
    // The range 2 * amount + 1 includes both ends, so the change runs from -amount to +amount. It
    // is drawn per channel, which tints the noise.
    eachChannel(picture, [amount](int v) { return v + random(2 * amount + 1) - amount; });
}

void AddMonoNoise(QImage &picture, int amount)
{
    eachPixel(picture, [amount](QRgb p) {
        // One draw serves all three channels, so the noise changes brightness and not hue, except
        // where a channel is clamped.
        const int n = random(2 * amount + 1) - amount;
        return rgb(qRed(p) + n, qGreen(p) + n, qBlue(p) + n);
    });
}

// Rounds each channel down to a multiple of step: with 50, 130 becomes 100 and 255 becomes 250. A
// step of 1 would change nothing and 0 would divide by zero, so both stop after the format
// conversion.
void Posterize(QImage &picture, int step)
{
    if (step <= 1) {
        make24(picture);
        return;
    }
    eachChannel(picture, [step](int v) { return v - v % step; });
}

void Solarize(QImage &picture, int threshold)
{
    // Only values above the threshold are inverted: at 128, 200 becomes 55 and 100 stays.
    eachChannel(picture, [threshold](int v) { return v > threshold ? 255 - v : v; });
}

void Tile(QImage &picture, int tiles)
{
    make24(picture);
    if (tiles <= 1)
        return;
    const int w = picture.width();
    const int h = picture.height();
    // The sides divide as integers, so leftover pixels start a further copy: 100 columns in 3
    // tiles give copies 33 wide and one column of a fourth. The lower limit of 1 keeps the modulo
    // below from dividing by zero.
    const QImage small = SmoothResizeBitmap(picture, QSize(std::max(1, w / tiles), std::max(1, h / tiles)));
    for (int y = 0; y < h; ++y) {
        const QRgb *src = crow(small, y % small.height());
        QRgb *out = row(picture, y);
        for (int x = 0; x < w; ++x)
            out[x] = src[x % small.width()];
    }
}

void Trace(QImage &picture)
{
    make24(picture);
    const QImage src = picture.copy();
    const int w = src.width();
    const int h = src.height();
    for (int y = 0; y < h; ++y) {
        const QRgb *line = crow(src, y);
        const QRgb *below = crow(src, std::min(h - 1, y + 1));
        QRgb *out = row(picture, y);
        for (int x = 0; x < w; ++x) {
            // Any difference at all from the right or lower neighbour counts as an edge. The last
            // column and row compare with themselves in the direction where no neighbour exists.
            const bool edge = line[x] != line[std::min(w - 1, x + 1)] || line[x] != below[x];
            out[x] = edge ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
}

namespace {

// Moves every pixel by a mapping from the destination point to its source point (nearest).
template<typename F>
void remap(QImage &picture, F sourceOf)
{
    // Going from destination to source fills every pixel exactly once, without holes. Source
    // points outside the picture are clamped, which repeats the border pixels. f is handed no
    // pixels, just coordinates.
    make24(picture);
    const QImage src = picture.copy();
    const int w = src.width();
    const int h = src.height();
    for (int y = 0; y < h; ++y) {
        QRgb *out = row(picture, y);
        for (int x = 0; x < w; ++x) {
            const QPointF s = sourceOf(double(x), double(y));
            const int sx = std::clamp(static_cast<int>(std::lround(s.x())), 0, w - 1);
            const int sy = std::clamp(static_cast<int>(std::lround(s.y())), 0, h - 1);
            out[x] = crow(src, sy)[sx];
        }
    }
}

} // namespace

void Twist(QImage &picture, int amount)
{
    const double cx = (picture.width() - 1) / 2.0;
    const double cy = (picture.height() - 1) / 2.0;
    const double radius = std::max(1.0, std::hypot(cx, cy));
    // The amount divides the turn, so larger amounts twist less; 0 counts as 1 to avoid dividing
    // by zero.
    const double strength = amount == 0 ? 1 : amount;
    remap(picture, [=](double x, double y) {
        const double dx = x - cx;
        const double dy = y - cy;
        const double r = std::hypot(dx, dy);
        // The turn is strongest at the centre, 20 / strength radians, and fades to 0 at the
        // corners. An amount of 20 turns the centre by one radian.
        const double turn = (radius - r) / radius * (20.0 / strength);
        const double a = std::atan2(dy, dx) + turn;
        return QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    });
}

void FishEye(QImage &picture, double factor)
{
    const double cx = (picture.width() - 1) / 2.0;
    const double cy = (picture.height() - 1) / 2.0;
    const double radius = std::max(1.0, std::min(cx, cy));
    remap(picture, [=](double x, double y) {
        const double dx = x - cx;
        const double dy = y - cy;
        const double r = std::hypot(dx, dy);
        // Beyond the largest circle that fits, pixels stay put. The centre is left out as well,
        // since a negative factor would raise 0 to a negative power.
        if (r >= radius || r == 0)
            return QPointF(x, y);
        // The scale approaches 1 at the rim, so the lens joins its surroundings without a step.
        // With radius 100 and factor 1, a point 50 from the centre reads from 25, which magnifies
        // the middle; factor 0 changes nothing.
        const double scale = std::pow(r / radius, factor);
        return QPointF(cx + dx * scale, cy + dy * scale);
    });
}

// Picks the filter by its exact, case-sensitive name. An unknown name answers false and leaves the
// picture untouched.
bool RunNamedFilter(QImage &picture, const QString &name)
{
    using V = std::array<int, 9>;
    auto maxOf = [](const V &v) { return *std::max_element(v.begin(), v.end()); };
    auto minOf = [](const V &v) { return *std::min_element(v.begin(), v.end()); };
    auto box = [](const V &v) { return kernel(v, { 1, 1, 1, 1, 1, 1, 1, 1, 1 }) / 9; };
    if (name == QLatin1String("Maximum")) {
        neighbourhood(picture, maxOf);
    } else if (name == QLatin1String("Minimum")) {
        neighbourhood(picture, minOf);
    } else if (name == QLatin1String("Min Max")) {
        // The spread within the neighbourhood: flat areas turn black and edges bright.
        neighbourhood(picture, [&](const V &v) { return maxOf(v) - minOf(v); });
    } else if (name == QLatin1String("Max Min")) {
        // Two full passes: the first spreads bright areas, the second shrinks them again. Small
        // dark specks are filled on the way; the reverse order would remove bright specks instead.
        neighbourhood(picture, maxOf);
        neighbourhood(picture, minOf);
    } else if (name == QLatin1String("Emboss")) {
        GrayScale(picture);
        // The weights add up to 0, so a flat area gives the offset 128, and slopes turn lighter or
        // darker than this grey according to their direction.
        neighbourhood(picture, [](const V &v) { return 128 + kernel(v, { -1, -1, 0, -1, 0, 1, 0, 1, 1 }); });
    } else if (name == QLatin1String("Emboss Color")) {
        neighbourhood(picture, [](const V &v) { return 128 + kernel(v, { -1, -1, 0, -1, 0, 1, 0, 1, 1 }); });
    } else if (name == QLatin1String("Prewitt Edge") || name == QLatin1String("Sobel Edge")) {
        // The two edge filters differ only in the weight of the middle row and column: 2 for
        // Sobel, 1 for Prewitt. The result is the length of the horizontal and vertical gradients
        // taken together.
        const int m = name == QLatin1String("Sobel Edge") ? 2 : 1;
        neighbourhood(picture, [m](const V &v) {
            const int gx = kernel(v, { -1, 0, 1, -m, 0, m, -1, 0, 1 });
            const int gy = kernel(v, { -1, -m, -1, 0, 0, 0, 1, m, 1 });
            return static_cast<int>(std::sqrt(double(gx * gx + gy * gy)));
        });
    } else if (name == QLatin1String("Degrain")) {
        // Takes the median, which drops single stray pixels. The array comes by value because
        // nth_element reorders it.
        neighbourhood(picture, [](V v) {
            std::nth_element(v.begin(), v.begin() + 4, v.end());
            return v[4];
        });
    } else if (name == QLatin1String("Unsharp Mask")) {
        // Adds the pixel's difference from the local mean once more: 120 in surroundings averaging
        // 100 becomes 140.
        neighbourhood(picture, [&](const V &v) { return v[4] + (v[4] - box(v)); });
    } else if (name == QLatin1String("Blur")) {
        neighbourhood(picture, [](const V &v) { return kernel(v, { 1, 2, 1, 2, 4, 2, 1, 2, 1 }) / 16; });
    } else if (name == QLatin1String("Blur More")) {
        neighbourhood(picture, box);
        neighbourhood(picture, box);
    } else if (name == QLatin1String("High Pass")) {
        neighbourhood(picture, [&](const V &v) { return 128 + v[4] - box(v); });
    } else {
        return false;
    }
    return true;
}

// --- Transform.

QImage ApplyTransform(const QImage &pictureIn, const TTransform &t, QColor background)
{
    const QImage picture = To24(pictureIn);
    if (t.isIdentity() || picture.isNull())
        return picture.copy();
    // Qt applies the last added step to a point first, so the picture is skewed, then scaled, and
    // the product with r turns it at the end. Changing this order changes the shape of the result.
    QTransform m;
    m.scale(t.scaleX / 100.0, t.scaleY / 100.0);
    m.shear(std::tan(t.skewX * M_PI / 180), std::tan(t.skewY * M_PI / 180));
    QTransform r;
    r.rotate(-t.rotation); // positive turns counter-clockwise
    m = m * r;
    // The canvas takes the size of the transformed outline, so a 200 x 100 picture turned by 90
    // degrees gives 100 x 200. The clamp bounds it at four times kMaxSide; whatever reaches
    // further is cut off.
    const QRectF bounds = m.mapRect(QRectF(picture.rect()));
    const QSize size(std::clamp(static_cast<int>(std::lround(bounds.width())), 1, 4 * kMaxSide),
                     std::clamp(static_cast<int>(std::lround(bounds.height())), 1, 4 * kMaxSide));
    QImage out(size, QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, t.resample != 0);
    // The transformed outline can start at negative coordinates; the shift brings its top left
    // corner to the origin of the canvas.
    p.setTransform(m * QTransform::fromTranslate(-bounds.left(), -bounds.top()));
    p.drawImage(0, 0, picture);
    p.end();
    return out;
}

// --- Selections.

namespace {

// Turns a selection kind into a path: 6 rounded rectangle, 7 ellipse, 8 closed outline, any other
// value a rectangle. Only kind 8 reads outline, and it ignores bounds. With odd-even filling, an
// outline that crosses itself can leave unselected holes.
QPainterPath selectionPath(int kind, const QRectF &bounds, const QPolygon &outline)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    switch (kind) {
    case 6:
        path.addRoundedRect(bounds, 25, 25);
        break;
    case 7:
        path.addEllipse(bounds);
        break;
    case 8:
        path.addPolygon(QPolygonF(outline));
        path.closeSubpath();
        break;
    default:
        path.addRect(bounds);
        break;
    }
    return path;
}

} // namespace

// Makes a mask that is white inside the selection, black far outside and stepped grey between. The
// fade lies outside the selection's edge. For kind 8 the bounds serve only to find the centre the
// outline grows from.
QImage BuildFeatherMask(QSize size, int kind, const QRect &bounds, const QPolygon &outline, int feather)
{
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(Qt::black);
    const int f = std::max(1, feather);
    const QPoint centre((bounds.left() + bounds.right()) / 2, (bounds.top() + bounds.bottom()) / 2);
    {
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        // Paints from the largest, darkest shape to the selection itself in white, each covering
        // the middle of the one before, so the order matters. With a feather of 4 the levels are
        // 64, 128, 191 and 255, grown by 3, 2, 1 and 0 pixels.
        for (int i = 1; i <= f; ++i) {
            const int g = static_cast<int>(MulDiv(255, i, f));
            const int grow = f - i;
            p.setBrush(QColor(g, g, g));
            if (kind == 8) {
                QPolygon moved;
                for (const QPoint &pt : outline)
                    moved << QPoint(pt.x() + (pt.x() < centre.x() ? -grow : (pt.x() > centre.x() ? grow : 0)),
                                    pt.y() + (pt.y() < centre.y() ? -grow : (pt.y() > centre.y() ? grow : 0)));
                p.drawPath(selectionPath(8, {}, moved));
            } else {
                p.drawPath(selectionPath(kind, QRectF(bounds.adjusted(-grow, -grow, grow, grow)), {}));
            }
        }
    }
    // One 3 x 3 box smoothing in place, row by row, over the pixels with eight neighbours.
    for (int y = 1; y < mask.height() - 1; ++y) {
        for (int x = 1; x < mask.width() - 1; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb q = crow(mask, y + dy)[x + dx];
                    r += qRed(q);
                    g += qGreen(q);
                    b += qBlue(q);
                }
            // Rounded, so that a uniform area keeps its value: truncating would let 254 creep in
            // from the edge and leave the inside of every feathered selection short of the effect.
            row(mask, y)[x] = qRgb((r + 4) / 9, (g + 4) / 9, (b + 4) / 9);
        }
    }
    return mask;
}

// Mixes by the mask: 255 takes the processed pixel, 0 keeps the earlier one. At 128, processed 200
// over 100 gives 38300 / 255 = 150. The three images must have the same size, otherwise a null
// image comes back.
QImage BlendThroughMask(const QImage &processedIn, const QImage &beforeIn, const QImage &maskIn)
{
    if (processedIn.size() != beforeIn.size() || processedIn.size() != maskIn.size())
        return {};
    const QImage processed = To24(processedIn);
    const QImage before = To24(beforeIn);
    const QImage mask = To24(maskIn);
    QImage out(processed.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb *pp = crow(processed, y);
        const QRgb *bp = crow(before, y);
        const QRgb *mp = crow(mask, y);
        QRgb *o = row(out, y);
        for (int x = 0; x < out.width(); ++x) {
            auto mix = [](int m, int a, int b) { return (m * a + (255 - m) * b) / 255; };
            o[x] = qRgb(mix(qRed(mp[x]), qRed(pp[x]), qRed(bp[x])), mix(qGreen(mp[x]), qGreen(pp[x]), qGreen(bp[x])),
                        mix(qBlue(mp[x]), qBlue(pp[x]), qBlue(bp[x])));
        }
    }
    return out;
}

QImage PasteInsideSelection(const QImage &processed, const QImage &before, int kind, const QRect &bounds,
                            const QPolygon &outline)
{
    // Starts from a separate copy of the earlier picture and lets the clip path admit the
    // processed one inside the selection, with no fade at the edge. Both are drawn from the top
    // left corner, so processed must be the whole picture and not a cut-out piece.
    QImage out = To24(before).copy();
    QPainter p(&out);
    p.setClipPath(selectionPath(kind, QRectF(bounds), outline));
    p.drawImage(0, 0, To24(processed));
    return out;
}

} // namespace Fx
