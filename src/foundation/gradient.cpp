/*
 * Paints a two-colour blend by splitting the work in two: BlendPosition turns a pixel into a place
 * from 0 to 1 by geometry alone, and ColorAt turns such a place into a colour. Render joins them
 * through a colour table, and paintEvent draws the result anew each time, with no image kept
 * between paints. The setters drop unchanged values and otherwise ask for a repaint through
 * changed(). When filling the parent, an event filter on it keeps size and stacking in step.
 */
#include "gradient.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

// Colours of the blend: enough steps that a bar of a few thousand pixels shows no bands.
constexpr int kSteps = 1024;

double fold(double u)
{
    // A triangle wave of period 2: 0..1 rises, 1..2 falls back, so rolling the blend past its
    // end runs the colours back towards the start without a jump.
    u = std::fmod(u, 2.0);
    // fmod keeps the sign of its argument, so a negative roll needs lifting: -0.25 becomes 1.75,
    // which folds to 0.25.
    if (u < 0)
        u += 2.0;
    return u > 1.0 ? 2.0 - u : u;
}

double radial(double nx, double ny, double ox, double oy)
{
    // Dividing by the distance to the farthest corner makes the blend end exactly there. From the
    // top middle (0.5, 0) that distance is about 1.118, so the centre of the area lies at 0.5 /
    // 1.118, about 0.447.
    double farthest = 0;
    for (double cx : { 0.0, 1.0 })
        for (double cy : { 0.0, 1.0 })
            farthest = std::max(farthest, std::hypot(cx - ox, cy - oy));
    return farthest > 0 ? std::hypot(nx - ox, ny - oy) / farthest : 0;
}

} // namespace

const QStringList &TGradient::StyleNames()
{
    // The order must follow the Style enum, since style s has its name at index s - 1.
    static const QStringList names = {
        QStringLiteral("Radial from Center"),
        QStringLiteral("Radial from Top"),
        QStringLiteral("Radial from Bottom"),
        QStringLiteral("Radial from Left"),
        QStringLiteral("Radial from Right"),
        QStringLiteral("Radial from Top Left"),
        QStringLiteral("Radial from Top Right"),
        QStringLiteral("Radial from Bottom Left"),
        QStringLiteral("Radial from Bottom Right"),
        QStringLiteral("Linear Horizontal"),
        QStringLiteral("Linear Vertical"),
        QStringLiteral("Reflected Horizontal"),
        QStringLiteral("Reflected Vertical"),
        QStringLiteral("Diagonal Right Bottom"),
        QStringLiteral("Diagonal Left Bottom"),
        QStringLiteral("Diagonal Up to Right"),
        QStringLiteral("Diagonal Down to Right"),
        QStringLiteral("Arrow Left"),
        QStringLiteral("Arrow Right"),
        QStringLiteral("Arrow Up"),
        QStringLiteral("Arrow Down"),
        QStringLiteral("Diamond"),
        QStringLiteral("Butterfly"),
    };
    return names;
}

TGradient::TGradient(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt need not erase the background first, because the painted image covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TGradient::ClampedByte(int value)
{
    // The cast wraps before the bounds apply: 120 gives 100, but 200 wraps to -56 and stays -56.
    return qBound(-100, int(static_cast<qint8>(value)), 100);
}

void TGradient::setGradientStyle(int style)
{
    if (style < 1 || style > kStyleCount || style == m_style)
        return;
    m_style = style;
    changed();
}

void TGradient::setColorBegin(const QColor &color)
{
    if (color == m_begin)
        return;
    m_begin = color;
    changed();
}

void TGradient::setColorEnd(const QColor &color)
{
    if (color == m_end)
        return;
    m_end = color;
    changed();
}

void TGradient::setRotation(int rotation)
{
    // Clamped before the comparison, so an outside value that lands on the current one causes no
    // repaint.
    rotation = ClampedByte(rotation);
    if (rotation == m_rotation)
        return;
    m_rotation = rotation;
    changed();
}

void TGradient::setShift(int shift)
{
    shift = ClampedByte(shift);
    if (shift == m_shift)
        return;
    m_shift = shift;
    changed();
}

void TGradient::setReverse(bool reverse)
{
    if (reverse == m_reverse)
        return;
    m_reverse = reverse;
    changed();
}

void TGradient::setFillsParent(bool fill)
{
    if (fill == m_fillsParent)
        return;
    m_fillsParent = fill;
    // Without a parent only the flag is stored. Switching off stops the following but leaves the
    // present geometry and stacking as they are.
    if (QWidget *parent = parentWidget()) {
        if (fill) {
            parent->installEventFilter(this);
            followParent();
        } else {
            parent->removeEventFilter(this);
        }
    }
}

void TGradient::followParent()
{
    if (QWidget *parent = parentWidget()) {
        setGeometry(parent->rect());
        lower();
    }
}

bool TGradient::eventFilter(QObject *watched, QEvent *event)
{
    if (m_fillsParent && watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
            followParent();
            break;
        case QEvent::ChildAdded:
            // A control added later still lies over the fill.
            lower();
            break;
        default:
            break;
        }
    }
    // The event is only observed, so the parent still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void TGradient::changed()
{
    update();
}

double TGradient::BlendPosition(int style, double x, double y, double w, double h)
{
    // Working in fractions of width and height stretches each style with the area; points outside
    // are pulled to the edge, and a zero dimension gives 0 instead of a division by zero.
    const double nx = w > 0 ? qBound(0.0, x / w, 1.0) : 0;
    const double ny = h > 0 ? qBound(0.0, y / h, 1.0) : 0;
    const double ax = std::abs(2 * nx - 1); // 0 on the middle column, 1 at the sides
    const double ay = std::abs(2 * ny - 1);
    constexpr double kArrow = 0.5; // how far the arrows' tips lead
    double t = 0;
    switch (style) {
    case RadialCenter: t = radial(nx, ny, 0.5, 0.5); break;
    case RadialTop: t = radial(nx, ny, 0.5, 0); break;
    case RadialBottom: t = radial(nx, ny, 0.5, 1); break;
    case RadialLeft: t = radial(nx, ny, 0, 0.5); break;
    case RadialRight: t = radial(nx, ny, 1, 0.5); break;
    case RadialTopLeft: t = radial(nx, ny, 0, 0); break;
    case RadialTopRight: t = radial(nx, ny, 1, 0); break;
    case RadialBottomLeft: t = radial(nx, ny, 0, 1); break;
    case RadialBottomRight: t = radial(nx, ny, 1, 1); break;
    case LinearHorizontal: t = nx; break;
    case LinearVertical: t = ny; break;
    // The reflected blends start at both edges and meet in the middle.
    case ReflectedHorizontal: t = 1 - ax; break;
    case ReflectedVertical: t = 1 - ay; break;
    // The four diagonals, each starting at its own corner: top left, top right, bottom left and
    // bottom right.
    case DiagonalRightBottom: t = (nx + ny) / 2; break;
    case DiagonalLeftBottom: t = (1 - nx + ny) / 2; break;
    case DiagonalUpToRight: t = (nx + 1 - ny) / 2; break;
    case DiagonalDownToRight: t = (2 - nx - ny) / 2; break;
    // The arrows start at their tip, in the middle of the edge they point to.
    case ArrowLeft: t = (nx + kArrow * ay) / (1 + kArrow); break;
    case ArrowRight: t = (1 - nx + kArrow * ay) / (1 + kArrow); break;
    case ArrowUp: t = (ny + kArrow * ax) / (1 + kArrow); break;
    case ArrowDown: t = (1 - ny + kArrow * ax) / (1 + kArrow); break;
    // The diamond starts in the middle; the butterfly's wings open to the left and right.
    case Diamond: t = (ax + ay) / 2; break;
    // The centre gives 0.5, the middles of the left and right edges 1, and those of the top and
    // bottom edges 0.
    case Butterfly: t = (ax - ay + 1) / 2; break;
    default: t = nx; break;
    }
    return qBound(0.0, t, 1.0);
}

QColor TGradient::ColorAt(double t) const
{
    t = qBound(0.0, t, 1.0);
    // Colour balance: the blend's middle moves to m.
    const double m = qBound(0.01, 0.5 - m_shift / 200.0, 0.99);
    // Two straight pieces meet at m, where the result is 0.5. A shift of 50 gives m = 0.25, so t =
    // 0.25 becomes 0.5 and t = 0.625 becomes 0.75. Keeping m within 0.01 to 0.99 avoids dividing
    // by zero at shifts of 100 and -100.
    t = t < m ? 0.5 * t / m : 0.5 + 0.5 * (t - m) / (1 - m);
    // Roll.
    t = fold(t + m_rotation / 100.0);
    // Reverse swaps the colours after shift and roll have settled the place, so both still work on
    // the unreversed blend.
    const QColor &a = m_reverse ? m_end : m_begin;
    const QColor &b = m_reverse ? m_begin : m_end;
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QImage TGradient::Render(const QSize &size) const
{
    QImage image(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return image;
    // ColorAt runs once per table entry, not per pixel. Dividing by kSteps - 1 puts places 0 and 1
    // exactly on the first and last entries.
    QVector<QRgb> lut(kSteps);
    for (int i = 0; i < kSteps; ++i)
        lut[i] = ColorAt(double(i) / (kSteps - 1)).rgb();
    const double w = size.width();
    const double h = size.height();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Sampling at pixel centres keeps the blend symmetric; a width of one pixel samples
            // the middle.
            const double t = BlendPosition(m_style, x + 0.5, y + 0.5, w, h);
            // BlendPosition stays within 0 to 1, so the index stays within 0 to 1023.
            line[x] = lut[int(std::lround(t * (kSteps - 1)))];
        }
    }
    return image;
}

void TGradient::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, Render(size()));
}
