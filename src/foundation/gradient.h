#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QVector>
#include <QWidget>

// A gradient fill: a control that paints a blend from a start colour to an end colour in one of
// 23 styles. Besides the colours and the style it has
//   - Rotation (roll, -100 to 100): rolls the colours through the blend, as if the blend ran on
//     from the end colour back to the start colour; 100 steps of 1 carry every colour through
//     every place, so stepping it animates the fill;
//   - Shift (colour balance, -100 to 100): moves the middle of the blend, above 0 towards the
//     start of the blend (more of the end colour), below 0 towards its end;
//   - Reverse: the start and end colours change places.
// Rotation and shift are taken as signed bytes and kept within -100 to 100.
//
// The control can fill its parent (FillsParent): it then follows the parent's size itself and
// lies below the parent's other children. It lets the mouse through to what lies below it.
class TGradient : public QWidget
{
    Q_OBJECT
public:
    // The styles, numbered as the style property counts them (1 to 23).
    enum Style {
        RadialCenter = 1,
        RadialTop,
        RadialBottom,
        RadialLeft,
        RadialRight,
        RadialTopLeft,
        RadialTopRight,
        RadialBottomLeft,
        RadialBottomRight,
        LinearHorizontal,
        LinearVertical,
        ReflectedHorizontal,
        ReflectedVertical,
        DiagonalRightBottom,
        DiagonalLeftBottom,
        DiagonalUpToRight,
        DiagonalDownToRight,
        ArrowLeft,
        ArrowRight,
        ArrowUp,
        ArrowDown,
        Diamond,
        Butterfly,
    };
    static constexpr int kStyleCount = 23;
    // The styles' names in style order, as the style chooser lists them.
    static const QStringList &StyleNames();

    explicit TGradient(QWidget *parent = nullptr);

    int GradientStyle() const { return m_style; }
    // A number outside 1 to 23 leaves the style as it is.
    void setGradientStyle(int style);
    QColor ColorBegin() const { return m_begin; }
    void setColorBegin(const QColor &color);
    QColor ColorEnd() const { return m_end; }
    void setColorEnd(const QColor &color);
    int Rotation() const { return m_rotation; }
    void setRotation(int rotation);
    int Shift() const { return m_shift; }
    void setShift(int shift);
    bool Reverse() const { return m_reverse; }
    void setReverse(bool reverse);

    bool FillsParent() const { return m_fillsParent; }
    void setFillsParent(bool fill);

    // The fill of the given size as it is painted.
    QImage Render(const QSize &size) const;
    // The blend's colour at position t (0 start, 1 end) after reverse, shift and rotation.
    QColor ColorAt(double t) const;
    // Where a point of a w x h area lies on the blend, from 0 to 1, for a style (pure geometry).
    static double BlendPosition(int style, double x, double y, double w, double h);
    // A value taken as a signed byte and kept within -100 to 100.
    static int ClampedByte(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed();
    void followParent();

    int m_style = LinearHorizontal;
    QColor m_begin = QColor(0, 0, 255);
    QColor m_end = QColor(0, 0, 0);
    int m_rotation = 0;
    int m_shift = 0;
    bool m_reverse = false;
    bool m_fillsParent = false;
};
