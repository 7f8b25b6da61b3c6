#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>

// The picture editor's brushes, shapes and the Magic Paste blend, on Format_RGB32 pictures.
namespace Fx {

// The brush figures shared by the air brush and the clone brush (the air brush also sprays).
enum class BrushShape { Round, Square, LeftSlash, RightSlash, Horizontal, Vertical, Spray };

// The figure of a `size` x `size` brush as a mask: true where the brush paints. Spray paints
// the round figure.
QImage BrushFigure(int size, BrushShape shape); // Format_Grayscale8, 255 inside, 0 outside

// One air-brush dab centred on (x, y): every pixel of the figure moves `intensity` per cent of
// the way towards `colour`; a spray dab does so on scattered pixels of the round figure, chosen
// from `seed` (which advances).
void AirBrushDab(QImage &canvas, int x, int y, int size, BrushShape shape, QColor colour, int intensity,
                 std::uint32_t &seed);

// The clone brush: copies a piece of a source picture onto a canvas through the brush figure,
// at an opacity. White in the source is never copied.
class TRFCloneBrush
{
public:
    TRFCloneBrush();

    int Size() const { return m_size; }
    void SetSize(int size); // 4..200; other values are ignored
    int Intensity() const { return m_intensity; }
    void SetIntensity(int percent); // 1..100; other values are ignored
    BrushShape Shape() const { return m_shape; }
    void SetShape(BrushShape shape);
    const QImage &MaskBitmap() const { return m_mask; }

    // The mask: white, with the figure filled from `pattern` unless `empty`.
    void BuildBrushMask(bool empty, const QImage &pattern);
    // One dab centred on (x, y) of `canvas`, taken from the piece of `source` centred on (sx, sy).
    void PaintCloneAt(QImage &canvas, int x, int y, const QImage &source, int sx, int sy);
    // Each pixel: white where the mask is pure white, else rnd((1 - t) x under + t x mask).
    static QImage BlendThroughMask(const QImage &under, const QImage &mask, double t);

private:
    int m_size = 40;
    int m_intensity = 10;
    BrushShape m_shape = BrushShape::Round;
    QImage m_mask;
};

// The Lines and Shapes tool. Kinds: 20 straight line, 1 solid rectangle, 2 solid ellipse,
// 3 solid rounded rectangle, 4 outlined rectangle, 5 outlined ellipse, 6 outlined rounded
// rectangle.
struct TShapeStyle
{
    QColor fill = Qt::black; // the swatch: solid shapes and the fill of outlined ones
    QColor outline = Qt::black; // lines and outlines
    int outlineWidth = 2; // 1..100
    bool transparent = true; // outlined shapes keep the picture inside
};
bool ShapeHasOptions(int kind); // the line and the outlined kinds use the outline settings
// Draws the shape of `kind` from `anchor` to `end` on `image`. Shapes fill the rectangle the two
// points span (right and bottom exclusive, kept within the picture); outlines lie inside it;
// rounded rectangles have corners of 50 x 50.
void DrawShape(QImage &image, int kind, QPoint anchor, QPoint end, const TShapeStyle &style);

// --- Magic Paste.
// Each pixel: white where the overlay is pure white, else rnd((1 - t) x background + t x overlay).
QImage BitmapBlender24bit(const QImage &background, const QImage &overlay, double t);
// The size a paste picture of `source` size shows at in a control of `control` size: its own size
// when it is smaller both ways and not stretched, else fitted into the control keeping its aspect.
QSize MagicPasteShownSize(QSize source, QSize control, bool stretch);
// `picture` with `paste` painted at `at`, the picture grown to hold it but never beyond 1280
// either way (what lies beyond is cut off).
QImage PaintPasteOnto(const QImage &picture, const QImage &paste, QPoint at);

} // namespace Fx
