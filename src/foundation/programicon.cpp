/*
 * Draws the globe twice from one set of measures and colours, once with QPainter as pixels and
 * once as SVG text. The constants are in units of a 16-unit square: Picture scales them to the
 * wanted size, while Svg writes them unscaled and leaves the scaling to the viewBox. Icon gathers
 * one Picture for each entry of Sizes. Only the constants are shared, so a change to the shapes or
 * their order must be made in both Picture and Svg.
 */
#include "programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace ProgramIcon {
namespace {

// The globe, in the units of a 16-pixel picture: a disc one unit inside the picture's edge with a
// light spot up and to the left, a dark outline, a meridian and the equator in white.
constexpr double kUnits = 16.0;
constexpr double kInset = 1.0;
constexpr double kSpotShift = 2.0; // the light spot's distance from the centre, up and left
constexpr double kSpotRadius = 8.0;
constexpr double kOutlineWidth = 1.0;
constexpr double kMeridianHalfWidth = 3.0;
constexpr double kLineWidth = 0.8;
constexpr QRgb kSpot = 0xff96d2ff;
constexpr QRgb kDeep = 0xff1464c8;
constexpr QRgb kOutline = 0xff0a3c8c;
constexpr int kLineAlpha = 170;

// The alpha byte is dropped, so 0xff96d2ff becomes "#96d2ff", the form SVG colours take.
QString hex(QRgb rgb)
{
    return QColor(rgb).name(QColor::HexRgb);
}

} // namespace

QList<int> Sizes()
{
    return { 16, 22, 24, 32, 48, 64, 128, 256 };
}

QImage Picture(int size)
{
    // A size of 0 or less gives a null image, which is returned below before a painter is opened
    // on it.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size <= 0)
        return image;
    // Pixels per unit: at size 32 this is 2, so the disc runs from 2 to 30.
    const double s = size / kUnits;
    const QRectF disc = QRectF(0, 0, size, size).adjusted(kInset * s, kInset * s, -kInset * s, -kInset * s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // At 16 pixels the spot sits at (6, 6). The disc's lower right edge lies beyond the radius of
    // 8 and keeps the last colour.
    QRadialGradient spot(disc.center() - QPointF(kSpotShift * s, kSpotShift * s), kSpotRadius * s);
    spot.setColorAt(0, QColor(kSpot));
    spot.setColorAt(1, QColor(kDeep));
    p.setPen(QPen(QColor(kOutline), kOutlineWidth * s));
    p.setBrush(spot);
    p.drawEllipse(disc);
    p.setPen(QPen(QColor(255, 255, 255, kLineAlpha), kLineWidth * s));
    // Without this the meridian's ellipse would be filled with the gradient too.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(
        QRectF(disc.center().x() - kMeridianHalfWidth * s, disc.top(), 2 * kMeridianHalfWidth * s, disc.height()));
    p.drawLine(QPointF(disc.left(), disc.center().y()), QPointF(disc.right(), disc.center().y()));
    return image;
}

QByteArray Svg()
{
    const double centre = kUnits / 2;
    const double radius = centre - kInset;
    // Six significant digits without trailing zeros, and a decimal point in every locale: 16 gives
    // "16", 0.8 gives "0.8".
    auto num = [](double v) { return QString::number(v, 'g', 6); };
    // SVG takes opacity from 0 to 1, so 170 of 255 becomes "0.667".
    const QString lineOpacity = QString::number(kLineAlpha / 255.0, 'f', 3);
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 ") +
        num(kUnits) + QLatin1Char(' ') + num(kUnits) + QStringLiteral("\">\n");
    svg += QStringLiteral("  <defs>\n    <radialGradient id=\"spot\" gradientUnits=\"userSpaceOnUse\" cx=\"") +
        num(centre - kSpotShift) + QStringLiteral("\" cy=\"") + num(centre - kSpotShift) + QStringLiteral("\" r=\"") +
        num(kSpotRadius) + QStringLiteral("\">\n");
    svg += QStringLiteral("      <stop offset=\"0\" stop-color=\"") + hex(kSpot) + QStringLiteral("\"/>\n");
    svg += QStringLiteral("      <stop offset=\"1\" stop-color=\"") + hex(kDeep) + QStringLiteral("\"/>\n");
    svg += QStringLiteral("    </radialGradient>\n  </defs>\n");
    svg += QStringLiteral("  <circle cx=\"") + num(centre) + QStringLiteral("\" cy=\"") + num(centre) +
        QStringLiteral("\" r=\"") + num(radius) + QStringLiteral("\" fill=\"url(#spot)\" stroke=\"") + hex(kOutline) +
        QStringLiteral("\" stroke-width=\"") + num(kOutlineWidth) + QStringLiteral("\"/>\n");
    svg += QStringLiteral("  <g fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"") + lineOpacity +
        QStringLiteral("\" stroke-width=\"") + num(kLineWidth) + QStringLiteral("\">\n");
    svg += QStringLiteral("    <ellipse cx=\"") + num(centre) + QStringLiteral("\" cy=\"") + num(centre) +
        QStringLiteral("\" rx=\"") + num(kMeridianHalfWidth) + QStringLiteral("\" ry=\"") + num(radius) +
        QStringLiteral("\"/>\n");
    svg += QStringLiteral("    <line x1=\"") + num(kInset) + QStringLiteral("\" y1=\"") + num(centre) +
        QStringLiteral("\" x2=\"") + num(kUnits - kInset) + QStringLiteral("\" y2=\"") + num(centre) +
        QStringLiteral("\"/>\n");
    svg += QStringLiteral("  </g>\n</svg>\n");
    return svg.toUtf8();
}

// QPixmap needs the GUI application object to exist before this is called.
QIcon Icon()
{
    QIcon icon;
    for (int size : Sizes())
        icon.addPixmap(QPixmap::fromImage(Picture(size)));
    return icon;
}

} // namespace ProgramIcon
