#pragma once

#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QSize>

// The picture editor's pixel engine. Every picture it works on is a QImage in Format_RGB32
// (three colour channels, the fourth byte ignored); To24 brings any picture into that form.
// Channel arithmetic is integer arithmetic truncating towards zero; rnd() rounds to the nearest
// integer with halves to the even neighbour.
namespace Fx {

// --- Basics.
QImage To24(const QImage &picture); // a Format_RGB32 copy (the same picture when already so)
int ClampByte(int v);
int rnd(double v); // nearest, halves to even
qint64 MulDiv(qint64 a, qint64 b, qint64 c); // a x b / c rounded, -1 when c is 0
// The largest side of a picture the editor keeps.
inline constexpr int kMaxSide = 1280;

// --- Resizing and the size limit.
// Bilinear resize in 16.16 fixed point of `source` into a picture of `size`.
QImage SmoothResizeBitmap(const QImage &source, QSize size);
// The size an incoming picture is kept at: pictures with a side over 1280 shrink, keeping their
// aspect, until the larger side is 1280; an empty picture gives 500 x 500 (filled white).
QSize LimitedPictureSize(QSize size);
// The incoming picture with the limit applied (empty: a white 500 x 500 picture).
QImage ApplyIncomingLimit(const QImage &picture);
// The clean thumbnail: the picture scaled down to fit `box` with its aspect kept, never enlarged.
QImage FitThumbnail(const QImage &picture, QSize box = QSize(202, 182));

// --- The editor's own filters (in place; each brings the picture to 24 bits first).
void Buttonize(QImage &picture, int border, int amount);
void RippleRandom(QImage &picture, int amplitude);
void RippleTooth(QImage &picture, int amplitude);
void RippleTriangle(QImage &picture, int amplitude);
void Wave(QImage &picture, int amplitude, int multiplier, int mode);
void Spray(QImage &picture, int amount);
void Mosaic(QImage &picture, int blockSize);
void BitmapVariableSepia(QImage &picture, int depth);
void KeepRed(QImage &picture, double factor);
void KeepGreen(QImage &picture, double factor);
void KeepBlue(QImage &picture, double factor);
// Thresholds: the named channel becomes 255 when lo < v < hi, else 0; the plain forms also
// clear the other two channels, the x forms leave them.
enum class Channel { Red, Green, Blue };
void ThresholdChannel(QImage &picture, Channel channel, int lo, int hi, bool clearOthers);

// --- Whole-pixel geometry.
void MirrorHorizontal24(QImage &picture);
void FlipVertical24(QImage &picture);
void Rotate90Degrees(QImage &picture); // clockwise
void Rotate270Degrees(QImage &picture); // counter-clockwise
void Rotate180Degrees(QImage &picture);
// The inside of a rubber band from (left, top) to (right, bottom), right and bottom exclusive,
// its one-pixel outline left out and clipped to the picture; null when nothing is inside.
QRect CropInside(int left, int top, int right, int bottom, QSize pictureSize);
// The picture widened and heightened to `size` (never smaller), the added area white.
QImage EnlargeCanvas(const QImage &picture, QSize size);
// The picture moved by `offset` on a white canvas reaching to its new bottom right corner: moved
// right or down it gains white at the top left, moved left or up it loses what went past the
// edge. Null with `outcome` set when the move would leave a side beyond 1280 (TooLarge) or
// nothing of the picture (Gone).
enum class RepositionOutcome { Moved, TooLarge, Gone };
QImage RepositionPicture(const QImage &picture, QPoint offset, RepositionOutcome *outcome);

// --- Colour.
void RGBToHSL(double r, double g, double b, double &h, double &l, double &s);
void HSLToRGB(double h, double l, double s, double &r, double &g, double &b);
// RGB (0..255) to hue (degrees, -1 when undefined), saturation (0..1) and value (0..255), and back.
void RGBToHSV(double r, double g, double b, double &h, double &s, double &v);
bool HSVtoRGB(double h, double s, double v, double &r, double &g, double &b); // false: colour error
// Every pixel takes hue `hue` and its saturation raised by `intensity` / 255.
QImage UpdateHue(const QImage &picture, int hue, int intensity);

// Flood fill from (x, y): neighbours whose channels all lie within 150 x tolerance of `seed`
// are recoloured by `kind` (0 blend with the fill colour keeping `keepWeight` of the old,
// 1 take the fill colour's hue, 2 lighten by `amount`, 3 saturate by `amount`). The seed pixel
// itself is filled only when a neighbour reaches it.
void FloodFill(QImage &picture, int x, int y, QColor fill, QColor seed, double tolerance, int kind, double amount,
               double keepWeight);

// --- Effects of the effects list (in place).
void Lightness(QImage &picture, int amount);
void Darkness(QImage &picture, int amount);
void Contrast(QImage &picture, int amount);
void Saturation(QImage &picture, int amount); // 255 keeps, below greys, above saturates
void GrayScale(QImage &picture);
void Invert(QImage &picture);
void AddColorNoise(QImage &picture, int amount);
void AddMonoNoise(QImage &picture, int amount);
void Posterize(QImage &picture, int step); // channels fall to multiples of `step`
void Solarize(QImage &picture, int threshold);
void Tile(QImage &picture, int tiles);
void Trace(QImage &picture);
void Twist(QImage &picture, int amount);
void FishEye(QImage &picture, double factor);
// The named filters: "Maximum", "Minimum", "Min Max", "Max Min", "Emboss", "Emboss Color",
// "Prewitt Edge", "Sobel Edge", "Degrain", "Unsharp Mask", "Blur", "Blur More", "High Pass".
// False for a name it does not know.
bool RunNamedFilter(QImage &picture, const QString &name);

// --- Transform: scale (per cent), rotation (degrees, positive counter-clockwise), skew
// (degrees); the uncovered area takes `background`. Resampling 0 nearest, 1 and 2 smooth.
struct TTransform
{
    double scaleX = 100;
    double scaleY = 100;
    double rotation = 0;
    double skewX = 0;
    double skewY = 0;
    int resample = 2;
    bool isIdentity() const { return scaleX == 100 && scaleY == 100 && rotation == 0 && skewX == 0 && skewY == 0; }
};
QImage ApplyTransform(const QImage &picture, const TTransform &t, QColor background);

// --- Selections and blends.
// The feather mask of a rectangle (kind 5), rounded rectangle (6) or ellipse (7) over `bounds`,
// or of a closed outline (kind 8, `outline`), `feather` pixels wide (at least 1): rings from
// dark outside to white inside, smoothed once.
QImage BuildFeatherMask(QSize size, int kind, const QRect &bounds, const QPolygon &outline, int feather);
// result = (m x processed + (255 - m) x before) div 255 per channel; null when sizes differ.
QImage BlendThroughMask(const QImage &processed, const QImage &before, const QImage &mask);
// `processed` inside the selection shape, `before` outside (no feather).
QImage PasteInsideSelection(const QImage &processed, const QImage &before, int kind, const QRect &bounds,
                            const QPolygon &outline);

} // namespace Fx
