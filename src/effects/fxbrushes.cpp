/*
 * Paints brush dabs, clone dabs, shapes and pastes straight onto pictures in memory. BrushFigure
 * supplies the stencil for both brushes; the air brush mixes one colour through it, while the
 * clone brush first fills its mask from a piece of the source and then blends that mask over the
 * canvas. Pure white serves as the "nothing here" mark in the clone mask and in the paste blend,
 * so white pixels are skipped or passed on as white and never mixed. The painting functions first
 * bring a canvas in another format to Format_RGB32, since the pixel loops read rows as QRgb.
 */
#include "effects/fxbrushes.h"

#include "effects/fxpixels.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Fx {

namespace {

constexpr QRgb kWhite = 0xffffffu;

// The alpha byte is masked off, because pictures in this format may carry either 0x00 or 0xff
// there.
bool isWhite(QRgb c)
{
    return (c & 0xffffffu) == kWhite;
}

int mix(int under, int over, double t)
{
    return ClampByte(rnd((1.0 - t) * under + t * over));
}

QRgb mixPixel(QRgb under, QRgb over, double t)
{
    return qRgb(mix(qRed(under), qRed(over), t), mix(qGreen(under), qGreen(over), t),
                mix(qBlue(under), qBlue(over), t));
}

// A linear congruential step that wraps at 32 bits. The low byte is dropped because the low bits
// of such a generator repeat after short periods, which would show as a pattern once the modulo is
// taken. The same seed gives the same drops.
std::uint32_t nextRandom(std::uint32_t &seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

} // namespace

// A size below 1 is raised to 1, so the figure has at least one pixel. Antialiasing stays off,
// which leaves pure black and white, and the callers can treat a byte as inside or outside.
QImage BrushFigure(int size, BrushShape shape)
{
    const int w = std::max(1, size);
    const int h = w;
    const int q = w / 4;
    QImage figure(w, h, QImage::Format_RGB32);
    figure.fill(Qt::black);
    QPainterPath path;
    auto rect = [&path](int x1, int y1, int x2, int y2) { path.addRect(QRectF(x1, y1, x2 - x1, y2 - y1)); };
    switch (shape) {
    case BrushShape::Round:
    case BrushShape::Spray:
        path.addEllipse(QRectF(0, 0, w, h));
        break;
    case BrushShape::Square:
        rect(0, 0, w, h);
        break;
    case BrushShape::LeftSlash:
    case BrushShape::RightSlash:
        break; // drawn pixel by pixel below
    case BrushShape::Horizontal:
        rect(0, h / 4, w - 1, h - 1 - h / 4);
        break;
    case BrushShape::Vertical:
        rect(w / 4, 0, w - 1 - w / 4, h - 1);
        break;
    }
    {
        QPainter p(&figure);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(path);
    }
    if (shape == BrushShape::LeftSlash || shape == BrushShape::RightSlash) {
        // The band between (0, H-1)-(W-1-W/4, 0) and (W/4, H-1)-(W-1, 0), both edges included;
        // the right slash is its mirror.
        for (int y = 0; y < h; ++y) {
            // The left edge of the band in this row. For size 8, q is 2: the top row starts at 5
            // and the bottom row at 0, and both run 2 pixels further, so they cover 5 to 7 and 0
            // to 2. A size of 1 would divide by zero, hence the test.
            const double run = h > 1 ? double(w - 1 - q) * (h - 1 - y) / (h - 1) : 0.0;
            for (int x = 0; x < w; ++x) {
                const int fx = shape == BrushShape::LeftSlash ? x : w - 1 - x;
                if (fx >= run - 1e-9 && fx <= run + q + 1e-9)
                    figure.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
    }
    return figure.convertToFormat(QImage::Format_Grayscale8);
}

void AirBrushDab(QImage &canvas, int x, int y, int size, BrushShape shape, QColor colour, int intensity,
                 std::uint32_t &seed)
{
    if (canvas.isNull() || size < 1)
        return;
    if (canvas.format() != QImage::Format_RGB32)
        canvas = To24(canvas);
    const QImage figure = BrushFigure(size, shape);
    // An even size has no middle pixel: size 4 at x = 10 covers 8 to 11, one pixel more to the
    // left than to the right.
    const int left = x - size / 2;
    const int top = y - size / 2;
    const double t = std::clamp(intensity, 0, 100) / 100.0;
    const QRgb paint = colour.rgb();
    auto dab = [&](int fx, int fy) {
        const int cx = left + fx;
        const int cy = top + fy;
        if (cx < 0 || cy < 0 || cx >= canvas.width() || cy >= canvas.height())
            return;
        if (figure.constScanLine(fy)[fx] == 0)
            return;
        auto *row = reinterpret_cast<QRgb *>(canvas.scanLine(cy));
        row[cx] = mixPixel(row[cx], paint, t);
    };
    // Drops are drawn from the whole square and dab drops those outside the round figure, so fewer
    // than the counted number may land. The same pixel can be hit twice and then moves towards the
    // colour twice. Size 20 makes 40 drops, and sizes up to 3 make one.
    if (shape == BrushShape::Spray) {
        // A spray scatters a tenth of the figure's area in drops.
        const int drops = std::max(1, size * size / 10);
        for (int i = 0; i < drops; ++i) {
            const int fx = int(nextRandom(seed) % std::uint32_t(size));
            const int fy = int(nextRandom(seed) % std::uint32_t(size));
            dab(fx, fy);
        }
        return;
    }
    for (int fy = 0; fy < size; ++fy)
        for (int fx = 0; fx < size; ++fx)
            dab(fx, fy);
}

// --- The clone brush.

TRFCloneBrush::TRFCloneBrush()
{
    // Leaves a plain white mask, so MaskBitmap has the brush's size before the first dab.
    BuildBrushMask(true, QImage());
}

void TRFCloneBrush::SetSize(int size)
{
    if (size < 4 || size > 200)
        return;
    m_size = size;
    BuildBrushMask(true, QImage());
}

void TRFCloneBrush::SetIntensity(int percent)
{
    if (percent < 1 || percent > 100)
        return;
    m_intensity = percent;
}

// Spray is ignored and the former shape stays. The mask is not rebuilt here, because PaintCloneAt
// builds it anew for its dab.
void TRFCloneBrush::SetShape(BrushShape shape)
{
    if (shape != BrushShape::Spray)
        m_shape = shape;
}

void TRFCloneBrush::BuildBrushMask(bool empty, const QImage &pattern)
{
    m_mask = QImage(m_size, m_size, QImage::Format_RGB32);
    m_mask.fill(Qt::white);
    if (empty || pattern.isNull())
        return;
    const QImage figure = BrushFigure(m_size, m_shape);
    const QImage source = To24(pattern);
    // The loops stop at the smaller of brush and pattern, so what a small pattern does not reach
    // stays white and paints nothing.
    for (int y = 0; y < m_size && y < source.height(); ++y) {
        const uchar *inside = figure.constScanLine(y);
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(m_mask.scanLine(y));
        for (int x = 0; x < m_size && x < source.width(); ++x)
            if (inside[x])
                to[x] = from[x] | 0xff000000u;
    }
}

// The result has the size of `under`. Where the mask is smaller, the missing part counts as white.
QImage TRFCloneBrush::BlendThroughMask(const QImage &under, const QImage &mask, double t)
{
    const QImage below = To24(under);
    const QImage through = To24(mask);
    QImage result(below.size(), QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        const auto *u = reinterpret_cast<const QRgb *>(below.constScanLine(y));
        auto *r = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const bool inMask = y < through.height() && x < through.width();
            const QRgb m = inMask ? through.pixel(x, y) : kWhite;
            r[x] = isWhite(m) ? qRgb(255, 255, 255) : mixPixel(u[x], m, t);
        }
    }
    return result;
}

void TRFCloneBrush::PaintCloneAt(QImage &canvas, int x, int y, const QImage &source, int sx, int sy)
{
    if (canvas.isNull())
        return;
    if (canvas.format() != QImage::Format_RGB32)
        canvas = To24(canvas);
    const int h = m_size / 2;
    const QRect target(x - h, y - h, m_size, m_size);
    // QImage::copy accepts a rectangle hanging over the edge and fills the part outside, so
    // `under` has the full brush size even at a corner. Those extra pixels are discarded when the
    // result is written back.
    const QImage under = canvas.copy(target);
    // Outside the source picture there is nothing to copy: white, which is never painted.
    QImage patch(m_size, m_size, QImage::Format_RGB32);
    patch.fill(Qt::white);
    {
        QPainter p(&patch);
        p.drawImage(QPoint(0, 0), To24(source), QRect(sx - h, sy - h, m_size, m_size));
    }
    // The order matters: the mask takes the source pixels inside the figure, the blend mixes them
    // with the canvas, and the white that remains marks the pixels to leave alone. A mix that
    // happens to come out pure white is left alone too.
    BuildBrushMask(false, patch);
    const QImage result = BlendThroughMask(under, m_mask, m_intensity / 100.0);
    for (int ry = 0; ry < m_size; ++ry) {
        const int cy = target.top() + ry;
        if (cy < 0 || cy >= canvas.height())
            continue;
        const auto *from = reinterpret_cast<const QRgb *>(result.constScanLine(ry));
        auto *to = reinterpret_cast<QRgb *>(canvas.scanLine(cy));
        for (int rx = 0; rx < m_size; ++rx) {
            const int cx = target.left() + rx;
            if (cx >= 0 && cx < canvas.width() && !isWhite(from[rx]))
                to[cx] = from[rx];
        }
    }
}

// --- Shapes.

bool ShapeHasOptions(int kind)
{
    return kind == 20 || kind == 4 || kind == 5 || kind == 6;
}

namespace {

QPainterPath shapeOutline(int kind, const QRectF &r)
{
    QPainterPath path;
    // An outline thicker than half the shape leaves an inner rectangle without area. The empty
    // path returned for it makes the subtraction in DrawShape keep the whole shape, which is then
    // solid outline colour.
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    if (kind == 2 || kind == 5)
        path.addEllipse(r);
    else if (kind == 3 || kind == 6)
        path.addRoundedRect(r, 25, 25);
    else
        path.addRect(r);
    return path;
}

} // namespace

void DrawShape(QImage &image, int kind, QPoint anchor, QPoint end, const TShapeStyle &style)
{
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32)
        image = To24(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int width = std::clamp(style.outlineWidth, 1, 100);
    if (kind == 20) {
        p.setPen(QPen(style.outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(anchor, end);
        return;
    }
    // The points may come in either order, as when dragging up and left. Only the right and bottom
    // sides are limited here; what lies left of or above the picture is clipped by the painter.
    const int left = std::min(anchor.x(), end.x());
    const int top = std::min(anchor.y(), end.y());
    const int right = std::min(std::max(anchor.x(), end.x()), image.width());
    const int bottom = std::min(std::max(anchor.y(), end.y()), image.height());
    const QRectF outer(left, top, right - left, bottom - top);
    p.setPen(Qt::NoPen);
    if (kind >= 1 && kind <= 3) {
        p.setBrush(style.fill);
        p.drawPath(shapeOutline(kind, outer));
        return;
    }
    if (kind < 4 || kind > 6)
        return;
    // The outline lies inside the rectangle, `width` pixels thick.
    const QRectF inner = outer.adjusted(width, width, -width, -width);
    const QPainterPath outside = shapeOutline(kind, outer);
    const QPainterPath inside = shapeOutline(kind, inner);
    if (!style.transparent) {
        p.setBrush(style.fill);
        p.drawPath(inside);
    }
    p.setBrush(style.outline);
    // Subtracting the inner path leaves a ring, filled with a brush. A pen would straddle the edge
    // and put half its width outside the rectangle.
    p.drawPath(outside.subtracted(inside));
}

// --- Magic Paste.

QImage BitmapBlender24bit(const QImage &background, const QImage &overlay, double t)
{
    const QImage back = To24(background);
    const QImage over = To24(overlay);
    QImage result(back.size(), QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        const auto *b = reinterpret_cast<const QRgb *>(back.constScanLine(y));
        const auto *o = y < over.height() ? reinterpret_cast<const QRgb *>(over.constScanLine(y)) : nullptr;
        auto *r = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Beyond the overlay the background is kept, whereas a white overlay pixel gives
            // white. Callers can therefore tell "no overlay here" from "overlay without paint
            // here".
            if (!o || x >= over.width())
                r[x] = b[x];
            else if (isWhite(o[x]))
                r[x] = qRgb(255, 255, 255);
            else
                r[x] = mixPixel(b[x], o[x], t);
        }
    }
    return result;
}

QSize MagicPasteShownSize(QSize source, QSize control, bool stretch)
{
    if (source.isEmpty() || control.isEmpty())
        return {};
    if (!stretch && source.width() < control.width() && source.height() < control.height())
        return source;
    // The smaller ratio decides, so neither side exceeds the control. A 400 x 200 picture in a 200
    // x 200 control has ratios 0.5 and 1 and shows at 200 x 100.
    const double rx = double(control.width()) / source.width();
    const double ry = double(control.height()) / source.height();
    if (ry > rx)
        return QSize(control.width(), std::max(1, rnd(source.height() * rx)));
    return QSize(std::max(1, rnd(source.width() * ry)), control.height());
}

QImage PaintPasteOnto(const QImage &picture, const QImage &paste, QPoint at)
{
    // Pasting a 300 x 200 picture at (1100, 50) needs 1400 x 250, which the limit cuts to 1280 x
    // 250.
    const QSize need(std::min(kMaxSide, at.x() + paste.width()), std::min(kMaxSide, at.y() + paste.height()));
    QImage out = EnlargeCanvas(To24(picture), need);
    QPainter p(&out);
    p.drawImage(at, To24(paste));
    return out;
}

} // namespace Fx
