/*
 * Draws slider controls and maps a value range onto a pixel range along one axis. Layout derives
 * the rectangles and the pixel range from the sizes and the thumb position. Value changes and
 * resizing go from value to thumb position; dragging goes from mouse position to value and emits
 * onChangedValue. The core holds value, range and layout, and the two subclasses add their
 * painting and call positionFromValue once their sizes are set.
 */
#include "trackbars.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace TrackBarModel {

// Exact halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give 2. floor makes this hold
// below zero too: -1.5 gives -2.
int RoundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower;
    double r;
    if (diff > 0.5)
        r = lower + 1;
    else if (diff < 0.5)
        r = lower;
    else
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
    return static_cast<int>(r);
}

// A thumb of 8 by 12 and a track of 5 in a control of 75 by 16: the thumb centre runs from 8 / 2 +
// 5 = 9 to 66, the track covers 5 to 11 across, the sense area 2 to 14, and a thumb at 9 spans 5
// to 13. The pixel range does not depend on thumbPos.
TTrackBarLayout Layout(bool vertical, int width, int height, int thumbWidth, int thumbHeight, int trackHeight,
                       int thumbPos)
{
    TTrackBarLayout l;
    if (!vertical) {
        l.iMinPix = thumbWidth / 2 + 5;
        l.iMaxPix = width - l.iMinPix;
        const int t = (height - trackHeight) / 2;
        l.rTrack = { l.iMinPix, t, l.iMaxPix, height - t };
        const int widen = (thumbHeight - trackHeight) / 2;
        l.rSense = { l.rTrack.left, l.rTrack.top - widen, l.rTrack.right, l.rTrack.bottom + widen };
        const int s = (height - thumbHeight) / 2;
        l.rThumb = { thumbPos - thumbWidth / 2, s, thumbPos + thumbWidth / 2, height - s };
    } else {
        // The same along y: thumbHeight now lies along the travel, and trackHeight is the track's
        // thickness across the width.
        l.iMinPix = thumbHeight / 2 + 5;
        l.iMaxPix = height - l.iMinPix;
        const int t = (width - trackHeight) / 2;
        l.rTrack = { t, l.iMinPix, width - t, l.iMaxPix };
        const int widen = (thumbWidth - trackHeight) / 2;
        l.rSense = { l.rTrack.left - widen, l.rTrack.top, l.rTrack.right + widen, l.rTrack.bottom };
        const int s = (width - thumbWidth) / 2;
        l.rThumb = { s, thumbPos - thumbHeight / 2, width - s, thumbPos + thumbHeight / 2 };
    }
    return l;
}

bool MovesThumb(const TTrackBarLayout &layout, bool vertical, const QPoint &pos)
{
    TEdgeRect sense = layout.rSense;
    (vertical ? sense.bottom : sense.right) += 1;
    return sense.contains(pos);
}

int ValueToPos(int value, int minimum, int maximum, int minPix, int maxPix)
{
    if (maximum == minimum)
        return minPix;
    // Value 178 in 100..255 on pixels 9..66: 78 / 155 * 57 = 28.7, rounded to 29, gives 38. Pixel
    // 38 converts back to 179, so the value has to be stored and not read from the thumb.
    return minPix + RoundHalfEven(double(value - minimum) / double(maximum - minimum) * double(maxPix - minPix));
}

int PosToValue(int pos, int minimum, int maximum, int minPix, int maxPix)
{
    // A control narrower than its thumb leaves no pixel range: the thumb stands at the low end.
    if (maxPix <= minPix)
        return minimum;
    // Does not clamp: a position outside the pixel range gives a value outside the value range, so
    // the caller tests the position first.
    return RoundHalfEven(double(pos - minPix) / double(maxPix - minPix) * double(maximum - minimum) + minimum);
}

} // namespace TrackBarModel

TTrackBarCore::TTrackBarCore(QWidget *parent)
    : QWidget(parent)
{
    // Qt then clears nothing before painting, so each paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TTrackBarCore::recomputeLayout()
{
    m_layout =
        TrackBarModel::Layout(isVertical(), width(), height(), m_thumbWidth, m_thumbHeight, m_trackHeight, m_thumbPos);
}

void TTrackBarCore::positionFromValue()
{
    // The first pass gets the pixel range for the current sizes; the second moves the thumb
    // rectangle to the position found from it.
    recomputeLayout();
    m_thumbPos = TrackBarModel::ValueToPos(m_value, m_min, m_max, m_layout.iMinPix, m_layout.iMaxPix);
    recomputeLayout();
    update();
}

void TTrackBarCore::setValueCore(int value)
{
    // A value out of range is ignored, not clamped. No signal is sent for values set here.
    if (value < m_min || value > m_max)
        return;
    m_value = value;
    positionFromValue();
}

void TTrackBarCore::setMaximum(int value)
{
    // Keeps m_min below m_max. To move 100..255 up to 300..400 set the maximum first, since
    // setMinimum(300) would be ignored; to move to 0..50 set the minimum first.
    if (value <= m_min)
        return;
    m_max = value;
    if (m_value > m_max)
        m_value = m_max;
    positionFromValue();
}

void TTrackBarCore::setMinimum(int value)
{
    if (value >= m_max)
        return;
    m_min = value;
    if (m_value < m_min)
        m_value = m_min;
    positionFromValue();
}

void TTrackBarCore::setThumbWidthCore(int value)
{
    m_thumbWidth = value;
    recomputeLayout();
    update();
}

void TTrackBarCore::setThumbHeightCore(int value)
{
    if (value >= height())
        return;
    m_thumbHeight = value;
    recomputeLayout();
    update();
}

void TTrackBarCore::setTrackHeight(int value)
{
    if (value >= (isVertical() ? width() : height()))
        return;
    m_trackHeight = value;
    recomputeLayout();
    update();
}

void TTrackBarCore::setBackColor(const QColor &c)
{
    m_backColor = c;
    update();
}

void TTrackBarCore::setBackBorder(bool on)
{
    m_backBorder = on;
    update();
}

void TTrackBarCore::setTrackColor(const QColor &c)
{
    m_trackColor = c;
    update();
}

void TTrackBarCore::setTrackBorder(bool on)
{
    m_trackBorder = on;
    update();
}

void TTrackBarCore::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton) || !TrackBarModel::MovesThumb(m_layout, isVertical(), pos))
        return;
    // The thumb stays on the mouse pixel; positionFromValue would make it jump when whole values
    // lie several pixels apart. The signal goes out last, on every accepted move, even if the
    // value is the same.
    m_thumbPos = isVertical() ? pos.y() : pos.x();
    m_value = TrackBarModel::PosToValue(m_thumbPos, m_min, m_max, m_layout.iMinPix, m_layout.iMaxPix);
    recomputeLayout();
    update();
    Q_EMIT onChangedValue(m_value);
}

void TTrackBarCore::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    positionFromValue();
}

void TTrackBarCore::paintBackground(QPainter &p)
{
    p.setBrush(m_backColor);
    if (m_backBorder)
        p.setPen(QPen(Qt::black, 1));
    else
        p.setPen(Qt::NoPen);
    // A 1-pixel pen draws one pixel beyond the right and bottom of the rectangle, so with a border
    // it is made smaller to stay visible.
    p.drawRect(m_backBorder ? rect().adjusted(0, 0, -1, -1) : rect());
}

// One-pixel frame inside `r`: `topLeft` colour on the top and left edges, `bottomRight` on the
// bottom and right edges.
static void drawFrame3D(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    // An empty or inverted rectangle would otherwise leave stray lines.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

TCorvalBitmapMouseSenseTrackbar::TCorvalBitmapMouseSenseTrackbar(QWidget *parent)
    : TTrackBarCore(parent)
{
    resize(150, 24);
    positionFromValue();
}

void TCorvalBitmapMouseSenseTrackbar::setOrientation(TBmpTBOrientation o)
{
    m_orientation = o;
    positionFromValue();
}

void TCorvalBitmapMouseSenseTrackbar::setBackBitmap(const QPixmap &bitmap)
{
    m_backBitmap = bitmap;
    update();
}

void TCorvalBitmapMouseSenseTrackbar::setThumbColor(const QColor &c)
{
    m_thumbColor = c;
    update();
}

void TCorvalBitmapMouseSenseTrackbar::setThumbBorder(bool on)
{
    m_thumbBorder = on;
    update();
}

void TCorvalBitmapMouseSenseTrackbar::setShowCaption(bool on)
{
    m_showCaption = on;
    update();
}

void TCorvalBitmapMouseSenseTrackbar::setCaptionColor(const QColor &c)
{
    m_captionColor = c;
    update();
}

void TCorvalBitmapMouseSenseTrackbar::setCaptionBold(bool on)
{
    m_captionBold = on;
    update();
}

void TCorvalBitmapMouseSenseTrackbar::paintEvent(QPaintEvent *)
{
    recomputeLayout();
    QPainter p(this);
    // An empty bitmap would also make the divisions below divide by zero.
    if (m_backBitmap.width() > 0 && m_backBitmap.height() > 0) {
        const int bw = m_backBitmap.width(), bh = m_backBitmap.height();
        // The extra row and column cover the remainder: a height of 24 with 10-pixel tiles takes
        // 24 / 10 + 1 = 3 rows.
        for (int row = 0; row < height() / bh + 1; ++row)
            for (int col = 0; col < width() / bw + 1; ++col)
                p.drawPixmap(col * bw, row * bh, m_backBitmap);
    } else {
        paintBackground(p);
    }
    const QRect thumb = m_layout.rThumb.toQRect();
    p.fillRect(thumb, m_thumbColor);
    drawFrame3D(p, thumb, QColor(101, 151, 211), QColor(11, 48, 143));
    if (m_showCaption) {
        QFont f = font();
        f.setBold(m_captionBold);
        p.setFont(f);
        p.setPen(m_captionColor);
        const QString text = QFontMetrics(f).elidedText(QString::number(m_value), Qt::ElideRight, thumb.width());
        p.drawText(thumb, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void TCorvalBitmapMouseSenseTrackbar::mousePressEvent(QMouseEvent *event)
{
    // A press only reports; the value changes when the mouse moves with the left button held.
    Q_EMIT OnMouseDown(event->button(), event->position().toPoint());
}

void TCorvalBitmapMouseSenseTrackbar::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT OnMouseUp(event->button(), event->position().toPoint());
}

TCoolTracker::TCoolTracker(QWidget *parent)
    : TTrackBarCore(parent)
{
    // Set directly, past the checks in the setters, so they must agree with each other: the value
    // within the range, thumb and track smaller than the height of 16.
    m_min = 100;
    m_max = 255;
    m_value = 100;
    m_trackHeight = 5;
    m_thumbWidth = 8;
    m_thumbHeight = 12;
    resize(75, 16);
    positionFromValue();
}

void TCoolTracker::setTumbColor(const QColor &c)
{
    m_thumbColor = c;
    update();
}

void TCoolTracker::setTumbBorder(bool on)
{
    m_thumbBorder = on;
    update();
}

void TCoolTracker::paintEvent(QPaintEvent *)
{
    recomputeLayout();
    QPainter p(this);
    paintBackground(p);
    // The track frame is dark at top left and light at bottom right, which looks sunken; the thumb
    // has the colours the other way round and looks raised.
    const QColor highlight = palette().color(QPalette::Light);
    const QRect track = m_layout.rTrack.toQRect();
    p.fillRect(track, m_trackColor);
    if (m_trackBorder)
        drawFrame3D(p, track, Qt::black, highlight);
    const QRect thumb = m_layout.rThumb.toQRect();
    p.fillRect(thumb, m_thumbColor);
    drawFrame3D(p, thumb, highlight, Qt::black);
}
