#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QWidget>

// The two owner-drawn track bars: a track between two pixel limits, a thumb that follows the
// mouse while the left button is held, and a value mapped linearly between Minimum and Maximum.

// A rectangle as left, top, right, bottom with the right and bottom edges outside it.
struct TEdgeRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(const QPoint &p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const TEdgeRect &) const = default;
};

// The layout of a track bar, computed from its size and its thumb and track sizes.
struct TTrackBarLayout
{
    int iMinPix = 0; // pixel range of the thumb centre
    int iMaxPix = 0;
    TEdgeRect rTrack;
    TEdgeRect rSense; // where the mouse moves the thumb
    TEdgeRect rThumb;
};

namespace TrackBarModel {
// Pixel range, track, sensing rectangle and thumb at thumb centre `thumbPos`.
TTrackBarLayout Layout(bool vertical, int width, int height, int thumbWidth, int thumbHeight, int trackHeight,
                       int thumbPos);
// Whether a point moves the thumb: inside rSense, or on the track's last pixel, where the thumb
// centre stands at Maximum (rSense ends just before it, which would leave Maximum out of reach
// of the mouse).
bool MovesThumb(const TTrackBarLayout &layout, bool vertical, const QPoint &pos);
// Value to thumb centre and back, rounded to the nearest integer with halves to the even
// neighbour. An empty pixel or value range maps to its low end instead of dividing by zero.
int ValueToPos(int value, int minimum, int maximum, int minPix, int maxPix);
int PosToValue(int pos, int minimum, int maximum, int minPix, int maxPix);
// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double x);
} // namespace TrackBarModel

// The common part of both track bars: range, value, thumb and track sizes, dragging.
class TTrackBarCore : public QWidget
{
    Q_OBJECT
public:
    explicit TTrackBarCore(QWidget *parent = nullptr);

    int Minimum() const { return m_min; }
    void setMinimum(int value);
    int Maximum() const { return m_max; }
    void setMaximum(int value);

    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &c);
    bool BackBorder() const { return m_backBorder; }
    void setBackBorder(bool on);
    QColor TrackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &c);
    bool TrackBorder() const { return m_trackBorder; }
    void setTrackBorder(bool on);
    int TrackHeight() const { return m_trackHeight; }
    void setTrackHeight(int value);

    const TTrackBarLayout &layoutState() const { return m_layout; }
    int iThumbPos() const { return m_thumbPos; }

Q_SIGNALS:
    // Fired when the user drags the thumb; setting the value in code does not fire it.
    void onChangedValue(int NewValue);

protected:
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    int m_thumbWidth = 20;
    int m_thumbHeight = 16;
    int m_trackHeight = 6;
    QColor m_backColor = QColor(192, 192, 192);
    bool m_backBorder = false;
    QColor m_trackColor = QColor(128, 128, 128);
    bool m_trackBorder = true;
    QColor m_thumbColor = QColor(192, 192, 192);
    bool m_thumbBorder = false;
    int m_thumbPos = 0;
    TTrackBarLayout m_layout;

    virtual bool isVertical() const { return false; }
    void setValueCore(int value);
    void setThumbWidthCore(int value);
    void setThumbHeightCore(int value);
    void recomputeLayout(); // pixel range, track, sense and thumb at the current thumb position
    void positionFromValue(); // thumb position from the value, then layout
    void paintBackground(QPainter &p);

    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

enum class TBmpTBOrientation { BmpTBHorizontal, BmpTBVertical };

// The volume slider: horizontal or vertical, a tiled background picture, a framed thumb that
// shows the value.
class TCorvalBitmapMouseSenseTrackbar : public TTrackBarCore
{
    Q_OBJECT
public:
    explicit TCorvalBitmapMouseSenseTrackbar(QWidget *parent = nullptr);

    int Value() const { return m_value; }
    void setValue(int value) { setValueCore(value); }
    TBmpTBOrientation Orientation() const { return m_orientation; }
    void setOrientation(TBmpTBOrientation o);
    QPixmap BackBitmap() const { return m_backBitmap; }
    void setBackBitmap(const QPixmap &bitmap);
    QColor ThumbColor() const { return m_thumbColor; }
    void setThumbColor(const QColor &c);
    bool ThumbBorder() const { return m_thumbBorder; }
    void setThumbBorder(bool on);
    int ThumbWidth() const { return m_thumbWidth; }
    void setThumbWidth(int value) { setThumbWidthCore(value); }
    int ThumbHeight() const { return m_thumbHeight; }
    void setThumbHeight(int value) { setThumbHeightCore(value); }
    bool ShowCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    QColor CaptionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor &c);
    bool CaptionBold() const { return m_captionBold; }
    void setCaptionBold(bool on);

Q_SIGNALS:
    void OnMouseDown(Qt::MouseButton button, const QPoint &pos);
    void OnMouseUp(Qt::MouseButton button, const QPoint &pos);

protected:
    bool isVertical() const override { return m_orientation == TBmpTBOrientation::BmpTBVertical; }
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TBmpTBOrientation m_orientation = TBmpTBOrientation::BmpTBHorizontal;
    QPixmap m_backBitmap;
    bool m_showCaption = true;
    QColor m_captionColor = Qt::black;
    bool m_captionBold = false;
};

// The transparency and margin sliders: horizontal only, a sunken track and a raised thumb.
class TCoolTracker : public TTrackBarCore
{
    Q_OBJECT
public:
    explicit TCoolTracker(QWidget *parent = nullptr);

    int iPosValue() const { return m_value; }
    void setiPosValue(int value) { setValueCore(value); }
    QColor TumbColor() const { return m_thumbColor; }
    void setTumbColor(const QColor &c);
    bool TumbBorder() const { return m_thumbBorder; }
    void setTumbBorder(bool on);
    int TumbWidth() const { return m_thumbWidth; }
    void setTumbWidth(int value) { setThumbWidthCore(value); }
    int TumbHeight() const { return m_thumbHeight; }
    void setTumbHeight(int value) { setThumbHeightCore(value); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
