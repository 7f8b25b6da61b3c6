/*
 * Draws the small pictures on the program's buttons and hands them out by name and size. A table
 * of recipes ties a picture name to icon theme names and a drawing function, and a second table
 * ties control names to picture names. Picture() looks in an in-memory store first, which is
 * filled once from a kept file, and otherwise takes the theme's icon or runs the drawing function.
 * AssignButtonPictures() walks the control table over a form, lets the switches copy the look of
 * their state and then saves the store. The icon themes must be set up before the kept file's key
 * is worked out, because the key contains their names and folders.
 */
#include "buttonpictures.h"
#include "controlindex.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/readsahead.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include <dlfcn.h>

namespace ButtonPictures {

namespace {

// The pictures are drawn at the density of the sharpest screen, rounded up to whole pixels per
// point: one on an ordinary screen, where a picture drawn at twice that held four times the
// memory and was scaled down at every paint.
qreal PictureDensity()
{
    // Without an application object there is no screen to ask, so the ratio is taken as 1. A ratio
    // of 1.25 gives a density of 2, and the result is never below 1. The same value goes into the
    // kept file's key, so a change of density makes those pictures anew.
    const qreal screens = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return std::max(1.0, std::ceil(screens));
}
// Turns degrees into radians for the shapes whose corners are worked out with sine and cosine: the
// star, the stop octagon and the gear.
constexpr qreal kPi = 3.14159265358979323846;

// The palette of the drawn pictures, in the colours of the desktop's classic full-colour icons
// so that drawn and theme pictures sit well side by side.
const QColor kSkyLight(0x72, 0x9F, 0xCF);
// Most hues come as a light, a middle and a dark tone: light and middle or dark make the gradient
// of a fill, and the dark one usually serves as the outline.
const QColor kSky(0x34, 0x65, 0xA4);
const QColor kSkyDark(0x20, 0x4A, 0x87);
const QColor kGreenLight(0x8A, 0xE2, 0x34);
const QColor kGreen(0x73, 0xD2, 0x16);
const QColor kGreenDark(0x4E, 0x9A, 0x06);
const QColor kRedLight(0xEF, 0x29, 0x29);
const QColor kRed(0xCC, 0x00, 0x00);
const QColor kRedDark(0xA4, 0x00, 0x00);
const QColor kButterLight(0xFC, 0xE9, 0x4F);
const QColor kButter(0xED, 0xD4, 0x00);
const QColor kButterDark(0xC4, 0xA0, 0x00);
const QColor kOrangeLight(0xFC, 0xAF, 0x3E);
const QColor kOrange(0xF5, 0x79, 0x00);
const QColor kOrangeDark(0xCE, 0x5C, 0x00);
const QColor kPlum(0x75, 0x50, 0x7B);
const QColor kChocolate(0xC1, 0x7D, 0x11);
const QColor kAluLight(0xEE, 0xEE, 0xEC);
const QColor kAlu(0xD3, 0xD7, 0xCF);
const QColor kAluMid(0xBA, 0xBD, 0xB6);
const QColor kAluDark(0x88, 0x8A, 0x85);
const QColor kSlate(0x55, 0x57, 0x53);
const QColor kInk(0x2E, 0x34, 0x36);

// ---- drawing helpers (all in the picture's own units) -------------------------------------------

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    // The gradient is fixed to the coordinates of r and not to the shape it later fills, so r
    // should span the shape's height. Above and below r the end colours simply continue. The x
    // values of r have no effect on the colours, which lets a mirrored shape keep the same fill.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Sets the painter's pen and brush and leaves them set. Code that draws with the painter directly
// afterwards has to choose its own pen and brush first, or it inherits this outline and fill. The
// width is in picture units, so it grows with the picture.
void outlined(QPainter &p, const QPainterPath &path, const QBrush &fill, const QColor &line, qreal width = 1.0)
{
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// The radius is used for both directions, so the corners are quarter circles.
QPainterPath roundRect(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Closing the subpath joins the last point to the first, so the outline gets a proper round join
// there and not two loose line ends.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// Wraps the ellipse in a path so that it can go through outlined() or be mapped like the other
// shapes.
QPainterPath ellipse(const QRectF &r)
{
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

// A glossy round button face of one colour.
void disc(QPainter &p, const QRectF &r, const QColor &light, const QColor &dark)
{
    // The bright centre is moved up and to the left for the gloss. For a face 21 units wide it
    // moves 4.2 left and 5.25 up, and the gradient reaches 15.75 units from there. The radius is
    // taken from the width alone, so r is expected to be about square.
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 4), r.width() * 0.75);
    g.setColorAt(0, light.lighter(125));
    g.setColorAt(0.6, light);
    g.setColorAt(1, dark);
    outlined(p, ellipse(r), g, dark.darker(130));
}

// A page: white sheet with a folded corner.
void page(QPainter &p, const QRectF &r)
{
    // The fold takes 30 percent of the width in both directions: on a page 15 units wide the cut
    // corner measures 4.5 by 4.5. The outline therefore has five points, with the top right corner
    // left out.
    const qreal fold = r.width() * 0.3;
    outlined(p,
             polygon({ r.topLeft(), QPointF(r.right() - fold, r.top()), QPointF(r.right(), r.top() + fold),
                       r.bottomRight(), r.bottomLeft() }),
             vertical(r, Qt::white, kAluLight), kAluDark);
    // The turned-down corner is drawn after the sheet so that its grey triangle and outline lie
    // over the sheet's slanted edge.
    outlined(p,
             polygon({ QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                       QPointF(r.right(), r.top() + fold) }),
             kAlu, kAluDark);
}

// Stands in for text with evenly spaced strokes. The last one stops at 60 percent of the width,
// like the end of a paragraph. A height of 13 with 5 lines gives a step of 2.6, so the first
// stroke lies 1.3 below the top.
void textLines(QPainter &p, const QRectF &r, int lines, const QColor &colour = kAluDark)
{
    p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::FlatCap));
    // The lower bound of one avoids a division by zero. With no lines asked for, the loop below
    // draws nothing.
    const qreal step = r.height() / qMax(1, lines);
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + step * (i + 0.5);
        const qreal right = i == lines - 1 ? r.left() + r.width() * 0.6 : r.right();
        p.drawLine(QPointF(r.left(), y), QPointF(right, y));
    }
}

// A small window with a coloured title bar (the popup windows of the popup switches).
void popupWindow(QPainter &p, const QRectF &r, const QColor &title)
{
    // The title bar is inset by half a unit so that it does not cover the frame's outline. It
    // takes 22 percent of the height, about 3.1 units of a window 14 high, and the text strokes
    // are placed in what remains under it.
    outlined(p, roundRect(r, 1.5), vertical(r, Qt::white, kAluLight), kSlate);
    const QRectF bar(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() * 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(bar, title.lighter(130), title));
    p.drawRect(bar);
    textLines(p, QRectF(r.left() + 2.5, bar.bottom() + 1.5, r.width() - 5, r.bottom() - bar.bottom() - 3), 3);
}

// The red "not allowed" sign.
void prohibition(QPainter &p, const QRectF &r)
{
    // A wider white ring is laid down first as a halo that separates the sign from the picture
    // beneath. At a width of 14 the white stroke is 3.64 and the red one 2.24, which leaves 0.7
    // units of white on either side.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, r.width() * 0.26));
    p.drawEllipse(r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12));
    p.setPen(QPen(kRed, r.width() * 0.16, Qt::SolidLine, Qt::FlatCap));
    const QRectF ring = r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12);
    p.drawEllipse(ring);
    // 0.7071 is the cosine of 45 degrees, so both ends of the slash lie on the ring's circle. At a
    // width of 14 the ring is 10.64 across and d comes to about 3.76. Width alone is used, so the
    // sign expects a square box.
    const qreal d = ring.width() / 2 * 0.7071;
    p.drawLine(ring.center() + QPointF(-d, -d), ring.center() + QPointF(d, d));
}

// A round badge with a short text.
void badge(QPainter &p, const QRectF &r, const QColor &light, const QColor &dark, const QString &text)
{
    disc(p, r, light, dark);
    QFont f(QStringLiteral("DejaVu Sans"));
    // The letter height is given in picture units and the painter's scale enlarges it with the
    // rest. A badge 11.5 high gets round(8.28) = 8. The lower bound keeps the size positive, as a
    // font's pixel size has to be.
    f.setPixelSize(qMax(1, qRound(r.height() * 0.72)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

// Strokes the same three-point mark twice, first thick and darkened and then thinner in the asked
// colour, so the first pass remains as an edge. The points are fractions of r, so the tick fits
// any box.
void tick(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour.darker(140), r.width() * 0.34, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPolygonF mark({ QPointF(r.left() + r.width() * 0.12, r.top() + r.height() * 0.55),
                           QPointF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.82),
                           QPointF(r.left() + r.width() * 0.9, r.top() + r.height() * 0.18) });
    p.drawPolyline(mark);
    p.setPen(QPen(colour, r.width() * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(mark);
}

// The on/off lamp of the bottom bar's switches: green while on, grey while off.
void lamp(QPainter &p, bool on)
{
    // The lamp takes the bottom right corner, from 16 to 23.5 in both directions. The switches
    // call this last so that nothing covers it.
    const QRectF r(16, 16, 7.5, 7.5);
    if (on)
        disc(p, r, kGreenLight, kGreenDark);
    else
        disc(p, r, kAlu, kAluDark);
}

// A thick arrow pointing right, drawn from x0 to x1 at height y.
QPainterPath arrowRight(qreal x0, qreal x1, qreal y, qreal shaft, qreal head)
{
    // The head is 0.9 times as long as its half height, and head counts from the middle line to
    // one barb. For arrowRight(5.5, 18, 12, 5, 6) the neck is at 12.6, the shaft runs from y 9.5
    // to 14.5 and the barbs reach y 6 and 18.
    const qreal neck = x1 - head * 0.9;
    return polygon({ QPointF(x0, y - shaft / 2), QPointF(neck, y - shaft / 2), QPointF(neck, y - head), QPointF(x1, y),
                     QPointF(neck, y + head), QPointF(neck, y + shaft / 2), QPointF(x0, y + shaft / 2) });
}

// Maps x to width minus x, so the path is flipped within a box of that width. In a box of 24 a tip
// at 18.5 lands at 5.5. The width must be that of the whole picture, not of the path, or the
// result is shifted.
QPainterPath mirrored(const QPainterPath &path, qreal width)
{
    return QTransform(-1, 0, 0, 1, width, 0).map(path);
}

QPainterPath rotated(const QPainterPath &path, qreal degrees, const QPointF &centre)
{
    // Each call on the transform takes effect before the ones made earlier. A point is therefore
    // first moved so that the centre is at the origin, then turned, then moved back. As y grows
    // downwards, a positive angle turns clockwise on the screen.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t.map(path);
}

// The handle is drawn first so that the lens covers its inner end. It starts at the rim, since
// 0.72 of the radius along both axes is a distance of about 1.02 radii, and runs out to 1.75. For
// a glass of 13 units at 2.5 it ends near 20.4, inside the box of 24.
void magnifier(QPainter &p, const QRectF &glass)
{
    p.setPen(QPen(kSlate, 3.0, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = glass.center();
    const qreal r = glass.width() / 2;
    p.drawLine(c + QPointF(r * 0.72, r * 0.72), c + QPointF(r * 1.75, r * 1.75));
    QRadialGradient lens(c - QPointF(r / 3, r / 3), r * 1.2);
    lens.setColorAt(0, Qt::white);
    lens.setColorAt(1, kSkyLight.lighter(140));
    outlined(p, ellipse(glass), lens, kSlate, 1.6);
}

void star(QPainter &p, const QPointF &c, qreal outer, const QColor &light, const QColor &dark)
{
    QPolygonF points;
    // Ten corners, 36 degrees apart, alternate between the outer radius and 45 percent of it. The
    // start at -90 degrees puts the first tip straight up. With an outer radius of 11 the inner
    // corners lie at 4.95.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? outer * 0.45 : outer;
        const qreal a = (-90 + i * 36) * kPi / 180;
        points << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    outlined(p, path, vertical(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), light, dark),
             dark.darker(130));
}

// A blue disc with a half-transparent white equator and one meridian. The meridian is an ellipse
// inset by 30 percent on both sides, so on a globe 21 wide it is 8.4 wide.
void globe(QPainter &p, const QRectF &r)
{
    disc(p, r, kSkyLight, kSky);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), r.width() * 0.07));
    p.drawEllipse(r.adjusted(r.width() * 0.3, 0, -r.width() * 0.3, 0));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

// A tab as on the tab rows: a trapezoid with a rounded top.
void tabShape(QPainter &p, const QRectF &r, const QColor &light, const QColor &dark)
{
    // The slanted sides take 3 units and the rounded corners end 6 units in, so r has to be wider
    // than 12 to leave a flat top. For a tab 19 wide starting at 2.5, the flat part runs from 8.5
    // to 15.5.
    QPainterPath path;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left() + 3, r.top() + 2);
    path.quadTo(r.left() + 3.5, r.top(), r.left() + 6, r.top());
    path.lineTo(r.right() - 6, r.top());
    path.quadTo(r.right() - 3.5, r.top(), r.right() - 3, r.top() + 2);
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    outlined(p, path, vertical(r, light, dark), dark.darker(140));
}

// ---- the drawn pictures ---------------------------------------------------------------------------
// Each draws into its picture's unit box (24 x 24 unless the table says otherwise).

void drawBack(QPainter &p)
{
    disc(p, QRectF(1.5, 1.5, 21, 21), kSkyLight, kSkyDark);
    // The arrow is made pointing right and flipped within the box of 24: its tail goes from x 6 to
    // 18 and its tip from 18.5 to 5.5.
    outlined(p, mirrored(arrowRight(6, 18.5, 12, 5, 6), 24), Qt::white, kSkyDark, 0.8);
}

void drawForward(QPainter &p)
{
    disc(p, QRectF(1.5, 1.5, 21, 21), kSkyLight, kSkyDark);
    outlined(p, arrowRight(5.5, 18, 12, 5, 6), Qt::white, kSkyDark, 0.8);
}

void drawRefresh(QPainter &p)
{
    // The arc is stroked twice, dark and thick and then lighter and thinner, which gives the ring
    // an outline. Clearing the brush does not matter to an arc but keeps the state plain for what
    // follows.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGreenDark, 5.2, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // ring runs from 100 through 290 degrees, so a gap of 70 degrees stays open at the upper
    // right, and the arrow head below is placed at the arc's start, pointing into it.
    p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, 290 * 16);
    p.setPen(QPen(kGreen, 3.2, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, 290 * 16);
    outlined(p, polygon({ QPointF(9.5, 0.5), QPointF(16, 4.5), QPointF(9.5, 9.5) }), kGreen, kGreenDark);
}

void drawHome(QPainter &p)
{
    outlined(p, polygon({ QPointF(5, 11), QPointF(19, 11), QPointF(19, 21.5), QPointF(5, 21.5) }),
             vertical(QRectF(5, 11, 14, 11), Qt::white, kAlu), kSlate);
    outlined(p, roundRect(QRectF(10, 14.5, 4, 7), 0.5), kChocolate, kChocolate.darker(150));
    // The roof comes last so that it overlaps the top edge of the walls. Its six points form a
    // thick chevron, with the outer edge first and the inner edge on the way back.
    outlined(p,
             polygon({ QPointF(1.5, 12.5), QPointF(12, 2.5), QPointF(22.5, 12.5), QPointF(20, 13.5), QPointF(12, 6),
                       QPointF(4, 13.5) }),
             vertical(QRectF(1, 2, 22, 12), kRedLight, kRed), kRedDark);
}

void drawStop(QPainter &p)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // The offset of 22.5 degrees turns the octagon so that it has flat sides at the top and
        // bottom and not corners. For instance, the corners at 67.5 and 112.5 degrees have the
        // same height.
        const qreal a = (22.5 + i * 45) * kPi / 180;
        octagon << QPointF(12 + 10.5 * std::cos(a), 12 + 10.5 * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(octagon);
    path.closeSubpath();
    outlined(p, path, vertical(QRectF(1, 1, 22, 22), kRedLight, kRed), kRedDark);
    p.setPen(QPen(Qt::white, 2.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void drawPrint(QPainter &p)
{
    // The order gives the depth: the sheet going in is partly covered by the printer's body, and
    // the printed sheet is laid over the body's front.
    page(p, QRectF(6.5, 1.5, 11, 9));
    outlined(p, roundRect(QRectF(1.5, 8.5, 21, 9), 2), vertical(QRectF(1, 8, 22, 10), kAlu, kAluDark), kSlate);
    QPainterPath out;
    out.addRect(QRectF(5.5, 14.5, 13, 8));
    outlined(p, out, Qt::white, kAluDark);
    textLines(p, QRectF(7.5, 16, 9, 6), 3);
    outlined(p, ellipse(QRectF(18, 10.5, 2, 2)), kGreen, kGreenDark, 0.5);
}

void drawSave(QPainter &p)
{
    // A floppy disk: the body first, then the label at the top, the metal shutter at the bottom
    // and the shutter's slot over it.
    outlined(p, roundRect(QRectF(2.5, 2.5, 19, 19), 2), vertical(QRectF(2, 2, 20, 20), kSkyLight, kSky), kSkyDark);
    QPainterPath label;
    label.addRect(QRectF(6, 2.5, 12, 8));
    outlined(p, label, Qt::white, kAluDark);
    outlined(p, roundRect(QRectF(6.5, 14, 11, 7.5), 0.5), kAlu, kSlate);
    outlined(p, roundRect(QRectF(13.5, 15.5, 2.5, 4.5), 0.3), kSkyDark, kSkyDark);
}

void drawFind(QPainter &p)
{
    magnifier(p, QRectF(2.5, 2.5, 13, 13));
}

void drawSearch(QPainter &p)
{
    // The page is drawn first so that the magnifier lies over its lower right part. The glass is
    // smaller here, and its handle still ends inside the box, near 21.9.
    page(p, QRectF(2.5, 1.5, 14, 18));
    textLines(p, QRectF(5, 5, 9, 11), 4);
    magnifier(p, QRectF(9.5, 9.5, 9, 9));
}

// Shared by both zoom pictures. The lens spans 2.5 to 16.5, so its middle is at 9.5, and the
// strokes of the minus and the plus are centred on that point. Moving the glass means moving these
// strokes as well.
void drawZoom(QPainter &p, bool in)
{
    magnifier(p, QRectF(2.5, 2.5, 14, 14));
    p.setPen(QPen(kSkyDark, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5.5, 9.5), QPointF(13.5, 9.5));
    if (in)
        p.drawLine(QPointF(9.5, 5.5), QPointF(9.5, 13.5));
}

void drawZoomIn(QPainter &p)
{
    drawZoom(p, true);
}

void drawZoomOut(QPainter &p)
{
    drawZoom(p, false);
}

void drawDropDown(QPainter &p)
{
    outlined(p, polygon({ QPointF(4, 8), QPointF(20, 8), QPointF(12, 18) }),
             vertical(QRectF(4, 8, 16, 10), kSkyLight, kSky), kSkyDark);
}

void drawBookmarks(QPainter &p)
{
    star(p, QPointF(12, 12.5), 11, kButterLight, kButterDark);
}

// Draws a clock of any size. The hands are fractions of the box and start at its centre, so the
// same code serves the 20-unit face of the history picture and the 13-unit face of the history
// list kinds. In the larger one the long hand is 6.4 units long.
void drawClock(QPainter &p, const QRectF &r)
{
    outlined(p, ellipse(r), vertical(r, Qt::white, kAluLight), kSlate, 1.4);
    const QPointF c = r.center();
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -r.height() * 0.32));
    p.drawLine(c, c + QPointF(r.width() * 0.24, r.height() * 0.1));
}

void drawHistory(QPainter &p)
{
    drawClock(p, QRectF(2, 2, 20, 20));
    p.setPen(QPen(kSky, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // A blue arc inside the rim, from 150 degrees over 200 more, runs down the left side and along
    // the bottom to just short of three o'clock.
    p.drawArc(QRectF(4.5, 4.5, 15, 15), 150 * 16, 200 * 16);
}

void drawFolder(QPainter &p)
{
    // The grey back with its tab is drawn first, then the yellow front. The front's upper left
    // corner is moved in to 3.5 so that a strip of the back stays in view.
    outlined(p,
             polygon({ QPointF(1.5, 5), QPointF(8, 5), QPointF(10, 7), QPointF(22.5, 7), QPointF(22.5, 20.5),
                       QPointF(1.5, 20.5) }),
             vertical(QRectF(1, 5, 22, 16), kAluMid, kAluDark), kSlate);
    outlined(p, polygon({ QPointF(1.5, 20.5), QPointF(3.5, 10), QPointF(22.5, 10), QPointF(22.5, 20.5) }),
             vertical(QRectF(1, 10, 22, 11), kButterLight.lighter(115), kButterDark), kButterDark.darker(130));
}

void drawDownloads(QPainter &p)
{
    drawFolder(p);
    // The arrow is built from x 3 to 15 on the line y 12. A quarter turn around (12, 12) makes
    // that a downward arrow from y 3 to 15, and the shift of one unit puts it at 4 to 16. Its
    // gradient is given for the turned position.
    outlined(p, rotated(arrowRight(3, 15, 12, 4.2, 5), 90, QPointF(12, 12)).translated(0, 1),
             vertical(QRectF(6, 3, 12, 14), kGreenLight, kGreenDark), kGreenDark.darker(120), 0.9);
}

void drawPlay(QPainter &p)
{
    outlined(p, polygon({ QPointF(6, 3.5), QPointF(20.5, 12), QPointF(6, 20.5) }),
             vertical(QRectF(6, 3, 15, 18), kAluLight, kAluMid), kSlate);
}

void drawPause(QPainter &p)
{
    outlined(p, roundRect(QRectF(5.5, 4, 5, 16), 1), vertical(QRectF(5, 4, 5, 16), kAluLight, kAluMid), kSlate);
    outlined(p, roundRect(QRectF(13.5, 4, 5, 16), 1), vertical(QRectF(13, 4, 5, 16), kAluLight, kAluMid), kSlate);
}

void drawMediaStop(QPainter &p)
{
    outlined(p, roundRect(QRectF(5, 5, 14, 14), 1.5), vertical(QRectF(5, 5, 14, 14), kAluLight, kAluMid), kSlate);
}

// Two triangles and a bar form one path, so that a single outline and gradient cover them. The bar
// lies beyond the tips, at x 20 to 22.2. For the backward direction the whole path is flipped, and
// the fill still fits because it only varies with height.
void drawSkip(QPainter &p, bool forward)
{
    QPainterPath path = polygon({ QPointF(4, 5), QPointF(14, 12), QPointF(4, 19) });
    path.addPath(polygon({ QPointF(11, 5), QPointF(21, 12), QPointF(11, 19) }));
    QPainterPath bar;
    bar.addRect(QRectF(20, 5, 2.2, 14));
    path = path.united(bar);
    if (!forward)
        path = mirrored(path, 24);
    outlined(p, path, vertical(QRectF(3, 5, 19, 14), kAluLight, kAluMid), kSlate);
}

void drawPrevious(QPainter &p)
{
    drawSkip(p, false);
}

void drawNext(QPainter &p)
{
    drawSkip(p, true);
}

// Walks around the rim in 16 steps of 22.5 degrees, alternately at full radius for a tooth and at
// 74 percent for a gap. Each step adds two points at the same radius, and the joins between steps
// form the teeth's flanks. The start at -11 degrees places the first tooth almost exactly around
// the three o'clock direction.
void drawGear(QPainter &p, const QPointF &c, qreal outer)
{
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = (i * 180.0 / teeth - 11) * kPi / 180;
        const qreal b = ((i + 1) * 180.0 / teeth - 11) * kPi / 180;
        const qreal r = i % 2 ? outer * 0.74 : outer;
        const QPointF from = c + QPointF(r * std::cos(a), r * std::sin(a));
        const QPointF to = c + QPointF(r * std::cos(b), r * std::sin(b));
        // The first point has to open the subpath with moveTo. With a lineTo here the outline
        // would begin at the painter path's default position, the origin.
        if (i == 0)
            gear.moveTo(from);
        else
            gear.lineTo(from);
        gear.lineTo(to);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, outer * 0.3, outer * 0.3);
    // The hub is cut out of the shape and not painted over, so whatever lies behind the picture
    // shows through it.
    outlined(p, gear.subtracted(hole),
             vertical(QRectF(c.x() - outer, c.y() - outer, outer * 2, outer * 2), kAlu, kAluDark), kSlate);
}

void drawPrefs(QPainter &p)
{
    drawGear(p, QPointF(12, 12), 10.5);
}

void drawTools(QPainter &p)
{
    // A spanner across a screwdriver.
    QPainterPath spanner;
    // Both tools are built upright around the origin and only then turned and moved into place,
    // which keeps their measures simple. Changing the placement further down does not affect the
    // shapes.
    spanner.addRoundedRect(QRectF(-1.6, -1, 3.2, 16), 1.4, 1.4);
    QPainterPath head;
    head.addEllipse(QPointF(0, -2), 4.6, 4.6);
    QPainterPath jaw;
    jaw.addRect(QRectF(-1.6, -7.5, 3.2, 5));
    // The jaw has to be cut after the head is joined on. Cutting it from the head alone would let
    // the union with the shaft, which reaches up to y -1, be worked out separately and make the
    // order of later changes matter.
    spanner = spanner.united(head).subtracted(jaw);
    QTransform t;
    // A translation followed by a rotation on the same transform turns the shape about its own
    // origin first and moves it afterwards. The spanner's head thus ends up near (14, 9) whatever
    // the angle.
    t.translate(14, 9);
    t.rotate(45);
    outlined(p, t.map(spanner), vertical(QRectF(2, 2, 20, 20), kAluLight, kAluDark), kSlate);
    QPainterPath handle;
    handle.addRoundedRect(QRectF(-2.2, 3, 4.4, 9), 1.5, 1.5);
    QPainterPath blade;
    blade.addRect(QRectF(-0.8, -9, 1.6, 12));
    QTransform s;
    s.translate(11, 11);
    s.rotate(-45);
    // The blade is drawn before the handle so that the handle hides the place where they join.
    outlined(p, s.map(blade), kAlu, kSlate, 0.8);
    outlined(p, s.map(handle), vertical(QRectF(4, 12, 8, 8), kRedLight, kRedDark), kRedDark.darker(130));
}

void drawDocument(QPainter &p)
{
    page(p, QRectF(4.5, 1.5, 15, 21));
    // Five strokes over a height of 13 are 2.6 apart, the first at y 7.3. The last is the short
    // one.
    textLines(p, QRectF(7, 6, 10, 13), 5, kSky);
}

void drawPicture(QPainter &p)
{
    const QRectF frame(1.5, 4.5, 21, 15);
    outlined(p, roundRect(frame, 1), Qt::white, kSlate);
    // The picture area is the frame less two units on every side, which leaves the white border.
    // Hills and sun are measured from this inner rectangle, so they move with the frame.
    const QRectF inner = frame.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(inner, kSkyLight, kSkyLight.lighter(150)));
    p.drawRect(inner);
    p.setBrush(kGreenDark);
    p.drawPath(polygon({ QPointF(inner.left(), inner.bottom()), QPointF(inner.left() + 6, inner.top() + 5),
                         QPointF(inner.left() + 10, inner.top() + 8), QPointF(inner.left() + 13, inner.top() + 4),
                         QPointF(inner.right(), inner.bottom()) }));
    // The sun is painted after the hills and so lies in front where it touches the right-hand
    // peak.
    p.setBrush(kButterLight);
    p.drawEllipse(QRectF(inner.right() - 5, inner.top() + 1.2, 3.2, 3.2));
}

void drawFeed(QPainter &p)
{
    outlined(p, roundRect(QRectF(2.5, 2.5, 19, 19), 4), vertical(QRectF(2, 2, 20, 20), kOrangeLight, kOrangeDark),
             kOrangeDark.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(5.5, 15, 3.6, 3.6));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.3, Qt::SolidLine, Qt::FlatCap));
    // Both arcs share the centre (6, 13), with radii of 7.5 and 12.5, and cover the quarter from
    // three o'clock to twelve. A change to one rectangle needs the matching change in the other or
    // the waves stop being concentric.
    p.drawArc(QRectF(-1.5, 5.5, 15, 15), 0, 90 * 16);
    p.drawArc(QRectF(-6.5, 0.5, 25, 25), 0, 90 * 16);
}

// Used as an overlay on top of the feed picture, whether that came from the theme or from
// drawFeed(). It therefore paints just the star in the upper right corner and leaves the rest
// untouched.
void drawNewsArrived(QPainter &p)
{
    star(p, QPointF(18, 6), 5.8, kButterLight, kOrange);
}

void drawCalendar(QPainter &p)
{
    const QRectF sheet(2.5, 3.5, 19, 18);
    outlined(p, roundRect(sheet, 1.5), vertical(sheet, Qt::white, kAluLight), kSlate);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(QRectF(3, 4, 18, 5), kRedLight, kRed));
    p.drawRect(QRectF(3, 4, 18, 4.5));
    p.setBrush(kAluDark);
    // Twelve day marks in three rows and four columns. The columns start at x 5, 9, 13 and 17, and
    // the rows at y 11, 14.3 and 17.6, which keeps them within the sheet.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(5 + col * 4, 11 + row * 3.3, 2.4, 2));
    p.setPen(QPen(kSlate, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 1.5), QPointF(7, 5.5));
    p.drawLine(QPointF(17, 1.5), QPointF(17, 5.5));
}

// The outline is symmetric about x 12: it goes from the top middle down the right side to the
// point and back up the left. The three security pictures differ in the colours passed here and in
// the sign they draw on top.
void shield(QPainter &p, const QColor &light, const QColor &dark)
{
    QPainterPath path;
    path.moveTo(12, 1.5);
    path.cubicTo(15, 3.5, 18, 4, 21, 4);
    path.cubicTo(21, 13, 18, 19, 12, 22.5);
    path.cubicTo(6, 19, 3, 13, 3, 4);
    path.cubicTo(6, 4, 9, 3.5, 12, 1.5);
    outlined(p, path, vertical(QRectF(3, 1, 18, 22), light, dark), dark.darker(140));
}

void drawTrusted(QPainter &p)
{
    shield(p, kRedLight, kRedDark);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 6.5), QPointF(12, 13));
    // A point drawn with a round-capped pen comes out as a dot as wide as the pen, 2.4 units,
    // which finishes the exclamation mark.
    p.drawPoint(QPointF(12, 16.8));
}

void drawCautious(QPainter &p)
{
    shield(p, kButterLight, kButterDark);
    p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.5, 11.5), QPointF(16.5, 11.5));
}

void drawJungle(QPainter &p)
{
    shield(p, kGreenLight, kGreenDark);
    // The white tick gets a darkened edge from tick(), so it stands out from the light part of the
    // green shield.
    tick(p, QRectF(6.5, 6, 11, 10), Qt::white);
}

void speaker(QPainter &p)
{
    outlined(p,
             polygon({ QPointF(2.5, 8.5), QPointF(7, 8.5), QPointF(12.5, 3.5), QPointF(12.5, 20.5), QPointF(7, 15.5),
                       QPointF(2.5, 15.5) }),
             vertical(QRectF(2, 3, 11, 18), kAluLight, kAluDark), kSlate);
}

void drawSoundOn(QPainter &p)
{
    speaker(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSlate, 1.8, Qt::SolidLine, Qt::RoundCap));
    // The sound waves span 100 degrees centred on three o'clock, from -50 to +50, so they open to
    // the right. Their rightmost points are at x 17 and 21.
    p.drawArc(QRectF(9, 7, 8, 10), -50 * 16, 100 * 16);
    p.drawArc(QRectF(8, 3.5, 13, 17), -50 * 16, 100 * 16);
}

void drawSoundOff(QPainter &p)
{
    speaker(p);
    p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 9), QPointF(21, 15));
    p.drawLine(QPointF(21, 9), QPointF(15, 15));
}

void drawTrash(QPainter &p)
{
    outlined(p, polygon({ QPointF(4.5, 6.5), QPointF(19.5, 6.5), QPointF(18, 22), QPointF(6, 22) }),
             vertical(QRectF(4, 6, 16, 16), kAluLight, kAluMid), kSlate);
    // The vortex that gives the last deleted item back.
    p.setPen(QPen(kSky, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8, 10, 8, 8), 0, 300 * 16);
    p.drawArc(QRectF(10, 12, 4, 4), 90 * 16, 300 * 16);
    // The lid and its knob are drawn after the bin and overlap its top edge.
    outlined(p, roundRect(QRectF(3, 3.5, 18, 3), 1), vertical(QRectF(3, 3, 18, 3), kAlu, kAluDark), kSlate);
    outlined(p, roundRect(QRectF(9.5, 1.5, 5, 2), 0.8), kAlu, kSlate);
}

void drawClose(QPainter &p)
{
    outlined(p, roundRect(QRectF(2, 2, 20, 20), 4), vertical(QRectF(2, 2, 20, 20), kRedLight, kRedDark),
             kRedDark.darker(130));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.5, 7.5), QPointF(16.5, 16.5));
    p.drawLine(QPointF(16.5, 7.5), QPointF(7.5, 16.5));
}

void drawGo(QPainter &p)
{
    outlined(p, arrowRight(3, 21.5, 12, 6.5, 8), vertical(QRectF(3, 4, 19, 16), kGreenLight, kGreenDark),
             kGreenDark.darker(130));
}

void drawMediaPlayer(QPainter &p)
{
    // A film frame with a note.
    outlined(p, roundRect(QRectF(1.5, 3.5, 21, 17), 2), vertical(QRectF(1, 3, 22, 18), kSlate, kInk), kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(kAluLight);
    // Five pairs of sprocket holes, 4 units apart, at x 3.5 to 19.5 along the upper and lower
    // edges of the film.
    for (int i = 0; i < 5; ++i) {
        p.drawRect(QRectF(3.5 + i * 4, 4.6, 2, 1.6));
        p.drawRect(QRectF(3.5 + i * 4, 17.8, 2, 1.6));
    }
    p.setBrush(vertical(QRectF(4, 7.5, 16, 9), kSkyLight, kSky));
    p.drawRect(QRectF(3.5, 7.5, 17, 9));
    outlined(p, polygon({ QPointF(10, 9), QPointF(15.5, 12), QPointF(10, 15) }), Qt::white, Qt::white, 0.5);
}

void drawRestore(QPainter &p)
{
    popupWindow(p, QRectF(7.5, 2.5, 14, 11), kSky);
    // The second window covers the lower left part of the first, which makes the two read as
    // stacked.
    popupWindow(p, QRectF(2.5, 9.5, 14, 12), kSky);
}

// ---- the program's own pictures ---------------------------------------------------------------------

void drawQuickGroups(QPainter &p)
{
    // A group of pages held together: three fanned tab cards.
    const struct
    {
        // The upper left corner of a card's box. The rows are listed from back to front.
        qreal x, y;
        QColor light, dark;
    } cards[] = { { 1.5, 2.5, kOrangeLight, kOrangeDark },
                  { 4.5, 6, kGreenLight, kGreenDark },
                  { 7.5, 9.5, kSkyLight, kSky } };
    // The cards are painted in table order and so later ones overlap earlier ones. Each is 14.5 by
    // 12 with a small tab 3 units high at its upper left. The last one covers 7.5 to 22 across and
    // 9.5 to 21.5 down.
    for (const auto &c : cards) {
        const QRectF r(c.x, c.y, 14.5, 12);
        QPainterPath card;
        card.moveTo(r.left(), r.top() + 3);
        card.lineTo(r.left() + 1, r.top());
        card.lineTo(r.left() + 6, r.top());
        card.lineTo(r.left() + 7, r.top() + 3);
        card.lineTo(r.right(), r.top() + 3);
        card.lineTo(r.right(), r.bottom());
        card.lineTo(r.left(), r.bottom());
        card.closeSubpath();
        outlined(p, card, vertical(r, c.light, c.dark), c.dark.darker(140));
    }
    p.setPen(QPen(QColor(255, 255, 255, 210), 1.2, Qt::SolidLine, Qt::FlatCap));
    // The two text strokes belong to the front card and have to follow the loop, or the cards
    // would cover them.
    p.drawLine(QPointF(10, 16), QPointF(19.5, 16));
    p.drawLine(QPointF(10, 18.5), QPointF(17, 18.5));
}

void drawNewGroup(QPainter &p)
{
    disc(p, QRectF(2, 2, 20, 20), kGreenLight, kGreenDark);
    p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 6.5), QPointF(12, 17.5));
    p.drawLine(QPointF(6.5, 12), QPointF(17.5, 12));
}

void drawWordFlagger(QPainter &p)
{
    page(p, QRectF(1.5, 5.5, 14, 17));
    textLines(p, QRectF(4, 9, 9, 11), 4);
    // The marker stripe is drawn over the page's text strokes and is wide enough, at 3.4 units, to
    // read as highlighting and not as another line.
    p.setPen(QPen(kButterDark, 3.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4, 14.75), QPointF(10.5, 14.75));
    p.setPen(QPen(kChocolate.darker(130), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15.5, 22.5), QPointF(15.5, 1.5));
    QPainterPath flag;
    flag.moveTo(15.5, 2);
    // The upper and lower edges use the same wave, the lower one traced backwards, so the cloth
    // keeps an even height between pole and free end.
    flag.cubicTo(18, 0.5, 19.5, 4, 22.5, 2.5);
    flag.lineTo(22.5, 9);
    flag.cubicTo(19.5, 10.5, 18, 7, 15.5, 8.5);
    flag.closeSubpath();
    outlined(p, flag, vertical(QRectF(15, 1, 8, 9), kRedLight, kRed), kRedDark);
}

// Veda Vuzo's highlight buttons: a flag on its pole in the list's colour; the all-lists button
// carries a red, a blue and a green band.
void flagOnPole(QPainter &p, const QList<QColor> &bands)
{
    // The pole is drawn before the cloth, which begins half a unit to the right of the pole's
    // middle line.
    p.setPen(QPen(kChocolate.darker(130), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 22.5), QPointF(5, 1.5));
    const qreal top = 3;
    // The bands share the cloth's 12 units evenly: one colour fills it, three colours get 4 units
    // each, at y 3, 7 and 11. Dividing by a floating-point 12 keeps counts that do not divide
    // evenly from leaving a gap.
    const qreal height = 12.0 / bands.size();
    for (int i = 0; i < bands.size(); ++i) {
        const QRectF band(5.5, top + i * height, 15, height);
        p.fillRect(band, vertical(band, bands[i].lighter(125), bands[i]));
    }
    // A single frame goes around the whole cloth after the bands, so no lines appear between the
    // colours. The empty brush is needed because drawRect would otherwise fill over them.
    p.setPen(QPen(QColor(0x2E, 0x34, 0x36), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5.5, top, 15, 12));
}

void drawFlagRed(QPainter &p)
{
    flagOnPole(p, { QColor(205, 4, 7) });
}

void drawFlagBlue(QPainter &p)
{
    flagOnPole(p, { QColor(20, 89, 190) });
}

void drawFlagGreen(QPainter &p)
{
    flagOnPole(p, { QColor(0, 117, 0) });
}

void drawFlagAll(QPainter &p)
{
    flagOnPole(p, { QColor(205, 4, 7), QColor(20, 89, 190), QColor(0, 117, 0) });
}

void drawWordExplorer(QPainter &p)
{
    // An open book with a word looked up in it.
    QPainterPath left;
    // One half of the open book. Its right edge lies on x 12, the middle of the box, so the
    // flipped copy below meets it exactly in the spine.
    left.moveTo(12, 6);
    left.cubicTo(9, 4, 5, 4, 1.5, 5.5);
    left.lineTo(1.5, 20);
    left.cubicTo(5, 18.5, 9, 18.5, 12, 20.5);
    left.closeSubpath();
    outlined(p, left, vertical(QRectF(1, 4, 11, 17), Qt::white, kAluLight), kSlate);
    outlined(p, mirrored(left, 24), vertical(QRectF(12, 4, 11, 17), Qt::white, kAluLight), kSlate);
    textLines(p, QRectF(3.5, 8, 6.5, 8), 3, kSky);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kSkyDark);
    p.drawText(QRectF(12.5, 5.5, 10, 13), Qt::AlignCenter, QStringLiteral("A"));
    // The cover's edge is drawn last, over the lower ends of both pages.
    outlined(p, roundRect(QRectF(1, 19.5, 22, 3), 1), vertical(QRectF(1, 19, 22, 3), kSky, kSkyDark), kSkyDark);
}

void drawVisualHistory(QPainter &p)
{
    // A strip of page thumbnails.
    outlined(p, roundRect(QRectF(0.5, 5.5, 23, 13), 1.5), vertical(QRectF(0, 5, 24, 14), kSlate, kInk), kInk);
    const QColor shades[] = { kSkyLight, kGreenLight, kOrangeLight };
    for (int i = 0; i < 3; ++i) {
        // The three thumbnails are 6 wide and start at x 2, 9 and 16, leaving one unit between
        // them on the dark strip. Each gets a coloured heading and two grey text strokes.
        const QRectF thumb(2 + i * 7, 8, 6, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(thumb);
        p.setBrush(shades[i]);
        p.drawRect(QRectF(thumb.left(), thumb.top(), thumb.width(), 2.5));
        p.setBrush(kAlu);
        p.drawRect(QRectF(thumb.left() + 1, thumb.top() + 4, thumb.width() - 2, 1));
        p.drawRect(QRectF(thumb.left() + 1, thumb.top() + 6, thumb.width() - 3, 1));
    }
}

// The arrow runs from 4 to 20, which is symmetric in the box of 24, so flipping it changes its
// direction but not its place under the tab.
void drawTabDirection(QPainter &p, bool left)
{
    tabShape(p, QRectF(2.5, 3.5, 19, 9), Qt::white, kAlu);
    QPainterPath arrow = arrowRight(4, 20, 17.5, 3.6, 4.8);
    if (left)
        arrow = mirrored(arrow, 24);
    outlined(p, arrow, vertical(QRectF(3, 12, 18, 11), kSkyLight, kSky), kSkyDark, 0.9);
}

void drawTabDirectionLeft(QPainter &p)
{
    drawTabDirection(p, true);
}

void drawTabDirectionRight(QPainter &p)
{
    drawTabDirection(p, false);
}

void drawZapperOn(QPainter &p)
{
    popupWindow(p, QRectF(1.5, 1.5, 16, 14), kSky);
    // The sign is drawn over the window's lower right corner. Its white halo keeps the red ring
    // apart from the window's frame.
    prohibition(p, QRectF(9.5, 9.5, 14, 14));
}

void drawZapperOff(QPainter &p)
{
    // The off picture shows two windows and no sign, in contrast to the on picture, which bars a
    // single one.
    popupWindow(p, QRectF(1.5, 1.5, 16, 14), kSky);
    popupWindow(p, QRectF(7.5, 8.5, 15, 13), kOrange);
}

void drawAllow1(QPainter &p)
{
    popupWindow(p, QRectF(1.5, 1.5, 17, 15), kSky);
    badge(p, QRectF(12, 12, 11.5, 11.5), kSkyLight, kSkyDark, QStringLiteral("1"));
}

void drawAllow1Waiting(QPainter &p)
{
    // Differs from drawAllow1() in colour alone: green in place of blue for the window's title bar
    // and the badge.
    popupWindow(p, QRectF(1.5, 1.5, 17, 15), kGreen);
    badge(p, QRectF(12, 12, 11.5, 11.5), kGreenLight, kGreenDark, QStringLiteral("1"));
}

// The clean-screen toggles: 20 x 12 units, an arrow up or down on a small bar.
void drawScreenToggle(QPainter &p, bool up)
{
    QPainterPath arrow = polygon({ QPointF(4, 9.5), QPointF(16, 9.5), QPointF(10, 2.5) });
    // Maps y to 12 minus y, which is right for this picture's own height of 12 and no other. The
    // base moves from 9.5 to 2.5 and the tip the other way. The gradient is applied after the
    // flip, so both arrows are lighter at the top.
    if (!up)
        arrow = QTransform(1, 0, 0, -1, 0, 12).map(arrow);
    outlined(p, arrow, vertical(QRectF(4, 2, 12, 8), kSkyLight, kSky), kSkyDark, 0.9);
}

void drawScreenUp(QPainter &p)
{
    drawScreenToggle(p, true);
}

void drawScreenDown(QPainter &p)
{
    drawScreenToggle(p, false);
}

// Shows the favourites bar with three buttons and a yellow star while on. While off it leaves a
// dashed, unfilled outline and a grey star at the same place, so the two pictures line up when
// they are exchanged.
void favouriteBar(QPainter &p, bool on)
{
    const QRectF bar(1.5, 12.5, 21, 8);
    QPainterPath path = roundRect(bar, 2);
    if (on) {
        outlined(p, path, vertical(bar, Qt::white, kSkyLight), kSky);
        for (int i = 0; i < 3; ++i)
            outlined(p, roundRect(QRectF(3.5 + i * 6.5, 14.5, 5, 4), 1), kSkyLight.lighter(120), kSky, 0.6);
        star(p, QPointF(12, 7), 6.5, kButterLight, kButterDark);
    } else {
        p.setPen(QPen(kAluDark, 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        star(p, QPointF(12, 7), 6.5, kAluLight, kAluDark);
    }
}

void drawFavBarOn(QPainter &p)
{
    favouriteBar(p, true);
}

void drawFavBarOff(QPainter &p)
{
    favouriteBar(p, false);
}

// The favourite-button factory: the face of a favourite button, with its star and caption, and a
// plus beside it that makes one.
void drawButtonFactory(QPainter &p)
{
    // This picture is drawn in a box 58 units wide, as its recipe states. The button's face ends
    // at x 42.5 and the green plus starts at 43.5, so the two stand side by side without
    // overlapping.
    const QRectF face(1.5, 3.5, 41, 17);
    outlined(p, roundRect(face, 3), vertical(face, Qt::white, kAlu), kSkyDark);
    star(p, QPointF(10, 12), 6.5, kButterLight, kButterDark);
    textLines(p, QRectF(19, 8, 20, 8), 2, kSlate);
    disc(p, QRectF(43.5, 5.5, 13, 13), kGreenLight, kGreenDark);
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 8.5), QPointF(50, 15.5));
    p.drawLine(QPointF(46.5, 12), QPointF(53.5, 12));
}

void drawLayers(QPainter &p)
{
    const QColor light[] = { kSkyLight, kGreenLight, kOrangeLight };
    const QColor dark[] = { kSky, kGreenDark, kOrangeDark };
    // Runs from the lowest sheet to the highest, so that the upper ones cover those below. The
    // sheets start at y 14, 9 and 4, and the lowest ends at 23.
    for (int i = 2; i >= 0; --i) {
        const qreal y = 4 + i * 5;
        outlined(p, polygon({ QPointF(12, y), QPointF(22.5, y + 4.5), QPointF(12, y + 9), QPointF(1.5, y + 4.5) }),
                 vertical(QRectF(1, y, 22, 9), light[i], dark[i]), dark[i].darker(140));
    }
}

// A layer button before its layer pictures cover it: the layer's number on a sheet.
void drawLayer(QPainter &p, const QString &number)
{
    // The number is centred in a box of 20 by 20, which shares its middle with the sheet.
    outlined(p, roundRect(QRectF(2.5, 2.5, 19, 19), 2), vertical(QRectF(2, 2, 20, 20), Qt::white, kAlu), kSkyDark);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kSkyDark);
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, number);
}

void drawLayer1(QPainter &p)
{
    drawLayer(p, QStringLiteral("1"));
}

void drawLayer2(QPainter &p)
{
    drawLayer(p, QStringLiteral("2"));
}

void drawLayer3(QPainter &p)
{
    drawLayer(p, QStringLiteral("3"));
}

// The sign on its post, orange or grey. The sign's state is told by colour alone here, and the
// callers add a prohibition sign or a tick on top.
void adSign(QPainter &p, bool muted)
{
    const QRectF sign(1.5, 3.5, 17, 12);
    outlined(p, roundRect(sign, 2), muted ? vertical(sign, kAluLight, kAluMid) : vertical(sign, kOrangeLight, kOrange),
             muted ? kAluDark : kOrangeDark);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(muted ? kAluDark : Qt::white);
    p.drawText(sign, Qt::AlignCenter, QStringLiteral("AD"));
    p.setPen(QPen(kSlate, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(10, 15.5), QPointF(10, 20));
}

// Ads are shown: the ad blocker is off.
void drawAdsOn(QPainter &p)
{
    adSign(p, false);
}

// Ads are held back: the ad blocker is on.
void drawAdsOff(QPainter &p)
{
    adSign(p, true);
    prohibition(p, QRectF(10, 10, 14, 14));
}

void drawAdsWhitelisted(QPainter &p)
{
    adSign(p, false);
    // The green disc with the tick covers the sign's lower right corner and the end of its post.
    disc(p, QRectF(11, 11, 12.5, 12.5), kGreenLight, kGreenDark);
    tick(p, QRectF(13.5, 13.5, 7.5, 7.5), Qt::white);
}

void popCatcher(QPainter &p, bool on)
{
    // A popup falling into a catching net.
    popupWindow(p, QRectF(5.5, 0.5, 12, 9), on ? kSky : kAluDark);
    QPainterPath net;
    net.moveTo(1.5, 10.5);
    net.lineTo(22.5, 10.5);
    net.cubicTo(21, 19, 17, 22.5, 12, 22.5);
    net.cubicTo(7, 22.5, 3, 19, 1.5, 10.5);
    // The net's fill is white at less than half opacity, so the background still shows through.
    // The path is an open-topped bag whose upper edge lies one unit below the popup.
    outlined(p, net, QColor(255, 255, 255, 120), on ? kChocolate.darker(120) : kAluDark, 1.4);
    p.setPen(QPen(on ? kChocolate : kAluMid, 0.8));
    // Four cords start at x 5.7, 9.9, 14.1 and 18.3 on the net's upper edge and meet near its
    // lowest point.
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(1.5 + i * 4.2, 10.5), QPointF(12, 22));
    lamp(p, on);
}

void drawPopCatcherOn(QPainter &p)
{
    popCatcher(p, true);
}

void drawPopCatcherOff(QPainter &p)
{
    popCatcher(p, false);
}

// Both states share one drawing and differ only in colours and lamp, so nothing jumps when the
// switch is pressed. The same holds for the pop catcher and the gestures picture.
void linkPreview(QPainter &p, bool on)
{
    // A link under the pointer and the small page it opens.
    popupWindow(p, QRectF(8.5, 1.5, 14, 12), on ? kSky : kAluDark);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(on ? kSkyDark : kAluDark, 2.0, Qt::SolidLine, Qt::RoundCap));
    // Two rounded links overlap by 3 units, from x 6.5 to 9.5, and so read as a chain. The brush
    // was cleared above to keep them hollow.
    p.drawRoundedRect(QRectF(1.5, 14, 8, 4.5), 2.2, 2.2);
    p.drawRoundedRect(QRectF(6.5, 14, 8, 4.5), 2.2, 2.2);
    lamp(p, on);
}

void drawLinkPreviewOn(QPainter &p)
{
    linkPreview(p, true);
}

void drawLinkPreviewOff(QPainter &p)
{
    linkPreview(p, false);
}

void gestures(QPainter &p, bool on)
{
    // A mouse and the stroke it draws.
    const QRectF body(2.5, 8.5, 10, 14);
    outlined(p, roundRect(body, 5), vertical(body, Qt::white, on ? kAlu : kAluMid), kSlate);
    p.setPen(QPen(kSlate, 0.9));
    p.drawLine(QPointF(7.5, 8.5), QPointF(7.5, 13));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(on ? kGreenDark : kAluDark, 1.8, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke;
    stroke.moveTo(7.5, 7.5);
    stroke.cubicTo(8, 1.5, 17, 0.5, 19, 6.5);
    p.drawPath(stroke);
    // The arrow head is placed over the end of the curve at (19, 6.5) and takes the stroke's
    // colour, so the two look like one line.
    outlined(p, polygon({ QPointF(16.5, 6), QPointF(21.5, 5), QPointF(19.5, 10) }), on ? kGreenDark : kAluDark,
             on ? kGreenDark : kAluDark, 0.5);
    lamp(p, on);
}

void drawGesturesOn(QPainter &p)
{
    gestures(p, true);
}

void drawGesturesOff(QPainter &p)
{
    gestures(p, false);
}

// The history list kinds: 16 x 24 units, the kind above a drop-down arrow.
void historyKind(QPainter &p, int kind)
{
    // The kinds 1, 2 and 3 match the tags that TemplateForButton() reads for the history type
    // button. Kind 3 has no case of its own and falls to the clock, as does any other number.
    switch (kind) {
    case 1: { // visited: a page seen, ticked
        page(p, QRectF(1.5, 1.5, 11, 13));
        tick(p, QRectF(5, 5, 10, 9), kGreen);
        break;
    }
    case 2: { // typed: a caret in a text field
        outlined(p, roundRect(QRectF(0.5, 3.5, 15, 9), 1.5), Qt::white, kSlate);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kSkyDark);
        p.drawText(QRectF(1, 3.5, 10, 9), Qt::AlignCenter, QStringLiteral("ab"));
        p.setPen(QPen(kInk, 1.0));
        p.drawLine(QPointF(12, 5), QPointF(12, 11));
        break;
    }
    default: // chronological: a clock
        drawClock(p, QRectF(1.5, 1.5, 13, 13));
        break;
    }
    // The drop-down arrow belongs to all kinds and lies at y 17 to 22, below the drawings above,
    // which end by about 14.5.
    outlined(p, polygon({ QPointF(3.5, 17), QPointF(12.5, 17), QPointF(8, 22) }), kSlate, kSlate, 0.5);
}

void drawHistoryVisited(QPainter &p)
{
    historyKind(p, 1);
}

void drawHistoryTyped(QPainter &p)
{
    historyKind(p, 2);
}

void drawHistoryChrono(QPainter &p)
{
    historyKind(p, 3);
}

// Shared by both workspace pictures: a window with a green arrow in it, pointing down when
// maximised is true and up when it is false.
void workspace(QPainter &p, bool maximised)
{
    const QRectF window(1.5, 2.5, 21, 19);
    outlined(p, roundRect(window, 1.5), Qt::white, kSlate);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(QRectF(2, 3, 20, 4), kSkyLight, kSky));
    p.drawRect(QRectF(2, 3, 20, 3.5));
    // The arrow is made along the x axis from 0 to 10 and turned about the origin, then moved.
    // Downwards it runs from y 9 to 19, upwards from 19.5 to 9.5, so both versions stay below the
    // title bar.
    QPainterPath arrow = rotated(arrowRight(0, 10, 0, 3.6, 4.4), maximised ? 90 : -90, QPointF(0, 0));
    arrow.translate(12, maximised ? 9 : 19.5);
    outlined(p, arrow, vertical(QRectF(6, 8, 12, 12), kGreenLight, kGreenDark), kGreenDark.darker(120), 0.8);
}

// The workspace is the browser's: clicking gives the tools the whole window.
void drawMaxUp(QPainter &p)
{
    workspace(p, false);
}

void drawMaxDown(QPainter &p)
{
    workspace(p, true);
}

void drawPlaylist(QPainter &p)
{
    outlined(p, roundRect(QRectF(1.5, 2.5, 17, 19), 1.5), vertical(QRectF(1, 2, 18, 20), Qt::white, kAluLight), kSlate);
    p.setPen(QPen(kSky, 1.6, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(4, 6.5 + i * 4), QPointF(14, 6.5 + i * 4));
    p.setPen(Qt::NoPen);
    // The note at the lower right has its head, stem and flag drawn over the sheet's edge.
    p.setBrush(kPlum);
    p.drawEllipse(QRectF(14, 16.5, 5, 4));
    p.setPen(QPen(kPlum, 1.4));
    p.drawLine(QPointF(18.5, 18.5), QPointF(18.5, 9));
    p.drawLine(QPointF(18.5, 9), QPointF(22, 11));
}

void drawBottomBar(QPainter &p)
{
    // A window whose bottom bar comes and goes.
    outlined(p, roundRect(QRectF(2.5, 2.5, 19, 19), 1.5), Qt::white, kSlate);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(QRectF(3, 16, 18, 5), kSkyLight, kSky));
    p.drawRect(QRectF(3, 16, 18, 5));
    outlined(p, polygon({ QPointF(8, 9), QPointF(16, 9), QPointF(12, 13.5) }), kSlate, kSlate, 0.5);
}

void drawCloseLayer(QPainter &p)
{
    disc(p, QRectF(2, 2, 20, 20), kRedLight, kRedDark);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void drawHideShelf(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSkyDark, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two chevrons pointing left, 8 units apart. The cleared brush matters for a reader changing
    // this to a closed shape: a polyline is never filled, but a polygon would be.
    p.drawPolyline(QPolygonF({ QPointF(11, 5), QPointF(4.5, 12), QPointF(11, 19) }));
    p.drawPolyline(QPolygonF({ QPointF(19, 5), QPointF(12.5, 12), QPointF(19, 19) }));
}

void drawNavigator3D(QPainter &p)
{
    disc(p, QRectF(1.5, 1.5, 21, 21), kSkyLight, kSkyDark);
    // One triangle at the top is turned by 0, 90, 180 and 270 degrees about the centre, which
    // gives the four arrow heads. A change to its points therefore changes all four alike.
    for (int i = 0; i < 4; ++i)
        outlined(p, rotated(polygon({ QPointF(12, 3.5), QPointF(15.5, 8), QPointF(8.5, 8) }), i * 90, QPointF(12, 12)),
                 Qt::white, Qt::white, 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10, 10, 4, 4));
}

void drawFindHighlight(QPainter &p)
{
    // A highlighter pen over a marked word.
    p.setPen(Qt::NoPen);
    // The marked area is partly transparent, like real marker ink, and is laid down before the pen
    // so that the pen's tip lies over it.
    p.setBrush(QColor(0xFC, 0xE9, 0x4F, 200));
    p.drawRect(QRectF(1.5, 16, 14, 6));
    QPainterPath pen;
    pen.addRoundedRect(QRectF(-2.5, -9, 5, 14), 1, 1);
    pen.addPolygon(QPolygonF({ QPointF(-2.5, 5), QPointF(2.5, 5), QPointF(1, 9), QPointF(-1, 9) }));
    // The pen is built upright with its tip at (0, 9). Turned by 40 degrees and then moved by (15,
    // 11), the tip lands near (9.2, 17.9), which is inside the marked area. Angle and offset have
    // to be changed together to keep it there.
    QTransform t;
    t.translate(15, 11);
    t.rotate(40);
    outlined(p, t.map(pen), vertical(QRectF(8, 2, 14, 16), kButterLight, kButterDark), kButterDark.darker(140));
}

// The digit is drawn twice: dark and shifted by one unit to the right and down, then white on top.
// The shadow keeps it readable over the globe's light lines.
void websearch(QPainter &p, int slot)
{
    globe(p, QRectF(1.5, 1.5, 21, 21));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QPen(kSkyDark));
    p.drawText(QRectF(1, 1.5, 22, 22), Qt::AlignCenter, QString::number(slot));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0.5, 22, 22), Qt::AlignCenter, QString::number(slot));
}

// A recipe holds a plain function pointer that takes only a painter, so the slot number cannot be
// passed through the table. Each slot therefore has a small function of its own.
void drawWebSearch1(QPainter &p)
{
    websearch(p, 1);
}
void drawWebSearch2(QPainter &p)
{
    websearch(p, 2);
}
void drawWebSearch3(QPainter &p)
{
    websearch(p, 3);
}
void drawWebSearch4(QPainter &p)
{
    websearch(p, 4);
}
void drawWebSearch5(QPainter &p)
{
    websearch(p, 5);
}
void drawWebSearch6(QPainter &p)
{
    websearch(p, 6);
}
void drawWebSearch7(QPainter &p)
{
    websearch(p, 7);
}
void drawWebSearch8(QPainter &p)
{
    websearch(p, 8);
}

void drawSearchAll(QPainter &p)
{
    globe(p, QRectF(0.5, 0.5, 12, 12));
    globe(p, QRectF(11.5, 0.5, 12, 12));
    // The third globe is drawn last and overlaps the two above it slightly.
    globe(p, QRectF(6, 11.5, 12, 12));
}

// Draws either a page or the group cards and then lays a green play button over the lower right
// corner. The button starts at 11 and is the same in both pictures.
void launchChecked(QPainter &p, bool items)
{
    if (items) {
        page(p, QRectF(1.5, 1.5, 13, 17));
        textLines(p, QRectF(4, 5, 8, 10), 4);
    } else {
        drawQuickGroups(p);
    }
    disc(p, QRectF(11, 11, 12.5, 12.5), kGreenLight, kGreenDark);
    outlined(p, polygon({ QPointF(15.5, 14), QPointF(20.5, 17.25), QPointF(15.5, 20.5) }), Qt::white, Qt::white, 0.4);
}

void drawLaunchGroups(QPainter &p)
{
    launchChecked(p, false);
}

void drawLaunchItems(QPainter &p)
{
    launchChecked(p, true);
}

// A pipette lying from the top right to the bottom left: its dark bulb, the glass tube and a
// drop of colour at its tip.
void drawEyedropper(QPainter &p)
{
    // The pieces are laid out upright along the line x 12 and turned by 45 degrees about the
    // centre, which sends their upper end to the right. The tip at (12, 21.5) lands near (5.3,
    // 18.7), just above the loose drop drawn last.
    const QPointF centre(12, 12);
    outlined(p, rotated(roundRect(QRectF(9, 1.5, 6, 7), 2.5), 45, centre), vertical(QRectF(9, 1.5, 6, 7), kSlate, kInk),
             kInk);
    outlined(p, rotated(roundRect(QRectF(7.5, 8, 9, 2.5), 1), 45, centre), kAluDark, kSlate, 0.8);
    outlined(
        p,
        rotated(polygon({ QPointF(10, 10.5), QPointF(14, 10.5), QPointF(13, 19), QPointF(12, 21.5), QPointF(11, 19) }),
                45, centre),
        kAluLight, kAluDark, 0.8);
    outlined(
        p,
        rotated(polygon({ QPointF(10.6, 15), QPointF(13.4, 15), QPointF(13, 19), QPointF(12, 21.5), QPointF(11, 19) }),
                45, centre),
        kSky, kSkyDark, 0.6);
    outlined(p, ellipse(QRectF(2, 19, 3.5, 3.5)), kSky, kSkyDark, 0.6);
}

// ---- the table of pictures --------------------------------------------------------------------------

using Draw = void (*)(QPainter &);

// One row of the table. The rows are filled in by position, so the order of the fields matters: a
// picture with its own units must also name its overlay, with nullptr where it has none.
struct PictureRecipe
{
    // The key by which Picture() finds the recipe. It also becomes part of the names in the kept
    // file.
    const char *name;
    // Standard icon names, tried in order in the icon theme; none for the program's own pictures.
    const char *theme[3] = {};
    // Drawn when no theme offers the picture (always, for the program's own).
    Draw draw;
    // Drawn over the picture, whichever way it was made.
    Draw overlay = nullptr;
    // The picture's own box in units (points at the nominal size).
    QSize units = QSize(24, 24);
};

// The table is built on the first call and stays unchanged afterwards. recipeFor() keeps pointers
// to its elements, so adding or removing rows at run time would leave those pointers dangling.
const std::vector<PictureRecipe> &Recipes()
{
    static const std::vector<PictureRecipe> recipes = {
        // Standard actions.
        { "back", { "go-previous" }, drawBack },
        { "forward", { "go-next" }, drawForward },
        { "refresh", { "view-refresh" }, drawRefresh },
        { "home", { "go-home" }, drawHome },
        { "stop", { "process-stop" }, drawStop },
        { "print", { "document-print" }, drawPrint },
        { "save", { "document-save" }, drawSave },
        { "findtext", { "edit-find" }, drawFind },
        { "search", { "system-search", "edit-find" }, drawSearch },
        { "zoomin", { "zoom-in" }, drawZoomIn },
        { "zoomout", { "zoom-out" }, drawZoomOut },
        { "dropdown", { "go-down" }, drawDropDown },
        { "bookmarks", { "bookmarks", "user-bookmarks", "bookmark-new" }, drawBookmarks },
        { "history", { "view-history", "document-open-recent" }, drawHistory },
        { "downloads", { "folder-download", "emblem-downloads" }, drawDownloads },
        { "play", { "media-playback-start" }, drawPlay },
        { "pause", { "media-playback-pause" }, drawPause },
        { "mediastop", { "media-playback-stop" }, drawMediaStop },
        { "previous", { "media-skip-backward" }, drawPrevious },
        { "next", { "media-skip-forward" }, drawNext },
        { "prefs", { "preferences-system" }, drawPrefs },
        { "tools", { "applications-utilities", "preferences-other" }, drawTools },
        { "document", { "x-office-document" }, drawDocument },
        { "picture", { "image-x-generic" }, drawPicture },
        { "feed", { "application-rss+xml" }, drawFeed },
        { "news", { "application-rss+xml" }, drawFeed },
        { "newsarrived", { "application-rss+xml" }, drawFeed, drawNewsArrived },
        { "calendar", { "x-office-calendar" }, drawCalendar },
        { "trusted", { "security-low" }, drawTrusted },
        { "cautious", { "security-medium" }, drawCautious },
        { "jungle", { "security-high" }, drawJungle },
        { "soundon", { "audio-volume-high" }, drawSoundOn },
        { "soundoff", { "audio-volume-muted" }, drawSoundOff },
        { "trash", { "user-trash" }, drawTrash },
        { "closetab", { "tab-close", "window-close" }, drawClose },
        { "closepanel", { "window-close" }, drawClose },
        { "go", { "go-jump" }, drawGo },
        { "mediaplayer", { "applications-multimedia", "multimedia-player" }, drawMediaPlayer },
        { "restore", { "view-restore" }, drawRestore },
        // The program's own.
        { "quickgroups", {}, drawQuickGroups },
        { "newgroup", {}, drawNewGroup },
        { "wordflagger", {}, drawWordFlagger },
        { "flagred", {}, drawFlagRed },
        { "flagblue", {}, drawFlagBlue },
        { "flaggreen", {}, drawFlagGreen },
        { "flagall", {}, drawFlagAll },
        { "wordexplorer", {}, drawWordExplorer },
        { "vishistory", {}, drawVisualHistory },
        { "tableft", {}, drawTabDirectionLeft },
        { "tabright", {}, drawTabDirectionRight },
        { "zapperon", {}, drawZapperOn },
        { "zapperoff", {}, drawZapperOff },
        { "allow1", {}, drawAllow1 },
        { "allow1waiting", {}, drawAllow1Waiting },
        { "screenup", {}, drawScreenUp, nullptr, QSize(20, 12) },
        { "screendown", {}, drawScreenDown, nullptr, QSize(20, 12) },
        { "favbaron", {}, drawFavBarOn },
        { "favbaroff", {}, drawFavBarOff },
        { "buttonfactory", {}, drawButtonFactory, nullptr, QSize(58, 24) },
        { "layers", {}, drawLayers },
        { "layer1", {}, drawLayer1 },
        { "layer2", {}, drawLayer2 },
        { "layer3", {}, drawLayer3 },
        { "adson", {}, drawAdsOn },
        { "adsoff", {}, drawAdsOff },
        { "adswhitelisted", {}, drawAdsWhitelisted },
        { "popcatcheron", {}, drawPopCatcherOn },
        { "popcatcheroff", {}, drawPopCatcherOff },
        { "linkpreviewon", {}, drawLinkPreviewOn },
        { "linkpreviewoff", {}, drawLinkPreviewOff },
        { "gestureson", {}, drawGesturesOn },
        { "gesturesoff", {}, drawGesturesOff },
        { "historyvisited", {}, drawHistoryVisited, nullptr, QSize(16, 24) },
        { "historytyped", {}, drawHistoryTyped, nullptr, QSize(16, 24) },
        { "historychrono", {}, drawHistoryChrono, nullptr, QSize(16, 24) },
        { "maxup", {}, drawMaxUp },
        { "maxdown", {}, drawMaxDown },
        { "playlist", {}, drawPlaylist },
        { "bottombar", {}, drawBottomBar },
        { "closelayer", {}, drawCloseLayer },
        { "hideshelf", {}, drawHideShelf },
        { "navigator3d", {}, drawNavigator3D },
        { "findhighlight", {}, drawFindHighlight },
        { "websearch1", {}, drawWebSearch1 },
        { "websearch2", {}, drawWebSearch2 },
        { "websearch3", {}, drawWebSearch3 },
        { "websearch4", {}, drawWebSearch4 },
        { "websearch5", {}, drawWebSearch5 },
        { "websearch6", {}, drawWebSearch6 },
        { "websearch7", {}, drawWebSearch7 },
        { "websearch8", {}, drawWebSearch8 },
        { "searchall", {}, drawSearchAll },
        { "launchgroups", {}, drawLaunchGroups },
        { "launchitems", {}, drawLaunchItems },
        { "eyedropper", { "color-picker", "color-select" }, drawEyedropper },
    };
    return recipes;
}

// The lookup is built once from the table. A name not in it gives nullptr, which callers have to
// test. If two rows had the same name, the later one would win.
const PictureRecipe *recipeFor(const QString &name)
{
    static const QHash<QString, const PictureRecipe *> byName = [] {
        QHash<QString, const PictureRecipe *> map;
        for (const PictureRecipe &recipe : Recipes())
            map.insert(QLatin1String(recipe.name), &recipe);
        return map;
    }();
    return byName.value(name, nullptr);
}

// The theme's icon of that exact name. The icon loader answers a name the theme lacks with the
// icon of its more generic name ("folder-download" with "folder"), which would show a plain
// folder for the downloads: such an answer counts as none.
QIcon exactThemeIcon(const QString &name)
{
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return {};
    QString generic = name;
    // Shortens the name at its last dash and tries again: "media-skip-backward" becomes
    // "media-skip" and then "media". A name without a dash skips the loop and its icon is taken as
    // found.
    while (generic.contains(QLatin1Char('-'))) {
        generic.truncate(generic.lastIndexOf(QLatin1Char('-')));
        const QIcon general = QIcon::fromTheme(generic);
        // A shorter name that finds nothing says nothing about the icon, so the next shorter one
        // is tried. The loop ends because each round removes a dash.
        if (general.isNull())
            continue;
        // Both icons are drawn at the same size and ratio and compared pixel by pixel. Equal
        // pictures mean that the theme answered with the general icon, so the specific one counts
        // as missing. A size of 32 is enough to tell them apart and does not affect the picture
        // made later.
        const QSize probe(32, 32);
        if (general.pixmap(probe, 1.0).toImage() == icon.pixmap(probe, 1.0).toImage())
            return {};
        // The first general name that resolves settles the question, so shorter ones are not
        // looked at.
        break;
    }
    return icon;
}

// Names are tried in the order of the row, and the first exact match wins: "search" takes
// "system-search" before "edit-find". An empty icon tells makePicture() to draw the picture
// itself.
QIcon themeIcon(const PictureRecipe &recipe)
{
    for (const char *name : recipe.theme) {
        // Unused places in the array are null, as are all three for the program's own pictures.
        if (!name)
            continue;
        const QIcon icon = exactThemeIcon(QLatin1String(name));
        if (!icon.isNull())
            return icon;
    }
    return {};
}

QPixmap makePicture(const PictureRecipe &recipe, const QSize &points)
{
    // Keeps the recipe's proportions within the asked size. The button factory, 58 by 24 units,
    // asked for at 58 by 28 points, comes out as 58 by 24. The result can thus be smaller than
    // asked, and it is empty when a side of the request is zero.
    const QSize fitted = recipe.units.scaled(points, Qt::KeepAspectRatio);
    if (fitted.isEmpty())
        return {};
    const qreal density = PictureDensity();
    // From here to the end of the painting sizes are in device pixels: 20 by 20 points at a
    // density of 2 give an image of 40 by 40.
    const QSize pixels = (QSizeF(fitted) * density).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved into the pixmap below. An
        // image must not be handed on while a painter is still active on it.
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        const QIcon icon = themeIcon(recipe);
        QPixmap fromTheme;
        // The size already contains the density, so a ratio of 1 is given. Passing the density as
        // well would count it twice.
        if (!icon.isNull())
            fromTheme = icon.pixmap(pixels, 1.0);
        if (!fromTheme.isNull()) {
            // A theme may return an icon smaller than asked for. It is scaled to fit with its
            // proportions kept and then centred. Resetting the ratio to 1 makes one image pixel
            // cover one target pixel.
            const QSize size = fromTheme.size().scaled(pixels, Qt::KeepAspectRatio);
            QImage scaled = fromTheme.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(1.0);
            p.drawImage(QPoint((pixels.width() - size.width()) / 2, (pixels.height() - size.height()) / 2), scaled);
        }
        // The scale is set after the theme's icon, which is placed in pixels, and before the
        // drawing functions, which work in units. For 24 units on 40 pixels it is about 1.67. It
        // is also needed when the theme gave the picture, because the overlay may follow.
        p.scale(qreal(pixels.width()) / recipe.units.width(), qreal(pixels.height()) / recipe.units.height());
        // Tests the pixmap and not the icon, so a theme icon that yields no pixels at this size is
        // replaced by the drawing too.
        if (fromTheme.isNull() && recipe.draw)
            recipe.draw(p);
        if (recipe.overlay)
            recipe.overlay(p);
    }
    QPixmap picture = QPixmap::fromImage(std::move(image));
    // Tells Qt that the picture holds density pixels per point, so that 40 pixels at a density of
    // 2 take up 20 points.
    picture.setDevicePixelRatio(density);
    return picture;
}

// ---- which control shows which picture ---------------------------------------------------------------

const QSize kByName(0, 0);

} // namespace

// Reads the size from the end of the control's name, so "QGMedium" gives the medium size. The
// comparison minds upper and lower case. A name with none of the three endings gets the caller's
// default.
int PointsForTemplateName(const QString &controlName, int otherwise)
{
    if (controlName.endsWith(QLatin1String("Full")))
        return kFullPoints;
    if (controlName.endsWith(QLatin1String("Medium")))
        return kMediumPoints;
    if (controlName.endsWith(QLatin1String("Light")))
        return kLightPoints;
    return otherwise;
}

// The theme used where the desktop names none. UseIconThemes() sets it both as the fallback and,
// if there is no theme at all, as the main one.
QString FallbackThemeName()
{
    return QStringLiteral("Tango");
}

QStringList IconFoldersWorthSearching(const QStringList &folders)
{
    // Programs put their own application icons into a "hicolor" folder of the person's icon
    // folder, mostly without the icon cache the system's folders have. The icon loader then tries
    // every size and kind folder of the hicolor theme there, for every name a theme lacks: tens of
    // thousands of file look-ups at each start. Such a folder holds no action pictures, so it is
    // left out; a folder with a theme of its own, or a cached hicolor, stays.
    QStringList kept;
    // The order of the folders is kept, since the icon loader searches them in that order. Folders
    // that do not exist are dropped.
    for (const QString &folder : folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        // Only subfolders count here, so loose files do not matter. A folder is left out when
        // "hicolor" is its one subfolder and has no cache. A folder with no subfolder at all is
        // kept.
        const QStringList themes = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const bool onlyUncachedAppIcons = themes == QStringList { QStringLiteral("hicolor") } &&
            !QFileInfo::exists(dir.filePath(QStringLiteral("hicolor/icon-theme.cache")));
        if (!onlyUncachedAppIcons)
            kept << folder;
    }
    return kept;
}

void UseIconThemes()
{
    // The themes are set up once per run. Several functions here call this before they look up an
    // icon, and the later calls return at once, so a search path or theme set elsewhere afterwards
    // is not overwritten.
    static bool done = false;
    if (done)
        return;
    done = true;
    QStringList paths = QIcon::themeSearchPaths();
    // The usual system folders are added behind the paths Qt already knows, and only when they
    // exist, so existing paths keep their precedence.
    for (const QString &folder : { QStringLiteral("/usr/local/share/icons"), QStringLiteral("/usr/share/icons") })
        if (!paths.contains(folder) && QFileInfo(folder).isDir())
            paths << folder;
    QIcon::setThemeSearchPaths(IconFoldersWorthSearching(paths));
    // The desktop's own theme stays in use; where it lacks an icon, or where there is no
    // desktop theme (a bare X server, the offscreen platform), the fallback theme answers.
    const QString fallback = QIcon::fallbackThemeName();
    // "hicolor" counts as no fallback, because it holds application icons and would not answer for
    // the action pictures wanted here.
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(FallbackThemeName());
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(FallbackThemeName());
}

// Builds the face of the undo button in pixels, 24 high and at least 40 wide. The bin is drawn
// into a fixed rectangle, so its size does not depend on the density of the pixmap passed in.
QPixmap UndoButtonPicture(const QPixmap &bin, int width)
{
    const int height = 24;
    QImage image(QSize(std::max(width, 40), height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The bin centred over the quick-undo spot (x 9 to 59).
    p.drawPixmap(QRect(22, 0, 24, 24), bin);
    // The divider and the arrow need the space up to x 66: the arrow is centred on 63.5 and
    // reaches 2.5 to either side. On a narrower button both are left out and the bin alone is
    // shown.
    if (image.width() >= 66) {
        p.setPen(QColor(160, 170, 185));
        p.drawLine(QPointF(60.5, 4), QPointF(60.5, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 80, 100));
        const qreal x = 63.5;
        p.drawPolygon(QPolygonF({ QPointF(x - 2.5, 10), QPointF(x + 2.5, 10), QPointF(x, 14) }));
    }
    // The painter is ended before the image is read to make the pixmap.
    p.end();
    return QPixmap::fromImage(image);
}

namespace {

// The pictures made so far, by name and size; the kept file's pictures join them once it is read.
struct MadePictures
{
    // The keys look like "back/24x24". A null pixmap is a valid entry and means that the picture
    // came out empty at that size.
    QHash<QString, QPixmap> pictures;
    // Empty means that no file is read or written. The pictures are then kept in memory only.
    QString cacheFile;
    // True once a read has been tried, whether or not it succeeded, so that a missing file is not
    // tried again for every picture.
    bool cacheRead = false;
    // True while the store holds a picture made since the last read or save. SavePictureCache()
    // does nothing without it.
    bool changed = false;
};

// The store is created on first use and shared by the functions below. There is no lock, so it has
// to be used from one thread. The background read returns its own result and does not touch it.
MadePictures &Made()
{
    static MadePictures made;
    return made;
}

// What the kept pictures were made from: the program code that draws them (the file that holds
// this code, by size and time) and the icon themes they were looked up in (names, folders, and the
// time of each theme's index and icon cache, which a theme's update rewrites). Pictures kept under
// another key are made anew.
QString PictureCacheKey()
{
    // Changing any part of the key, this leading text included, makes earlier kept files count as
    // out of date. The density is included because the stored pixels were drawn for it.
    QStringList parts { QStringLiteral("1"), QString::number(PictureDensity()) };
    Dl_info info {};
    // Asks the dynamic loader which file this function was loaded from, be it the program or a
    // shared library. When that cannot be told, the key simply lacks these three parts.
    if (dladdr(reinterpret_cast<const void *>(&PictureCacheKey), &info) && info.dli_fname) {
        const QFileInfo code(QString::fromLocal8Bit(info.dli_fname));
        parts << code.absoluteFilePath() << QString::number(code.size())
              << QString::number(code.lastModified().toMSecsSinceEpoch());
    }
    const QStringList themes { QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor") };
    parts << themes;
    // For each folder its name is added and then the times of the theme files found in it.
    // Installing another theme folder or changing the order of the paths therefore also changes
    // the key.
    for (const QString &folder : QIcon::themeSearchPaths()) {
        parts << folder;
        for (const QString &theme : themes)
            for (const char *file : { "index.theme", "icon-theme.cache" }) {
                const QFileInfo f(folder + QLatin1Char('/') + theme + QLatin1Char('/') + QLatin1String(file));
                // Files that are absent add nothing, so an icon cache that appears later lengthens
                // the key and retires the kept pictures.
                if (f.exists())
                    parts << QString::number(f.lastModified().toMSecsSinceEpoch());
            }
    }
    return parts.join(QLatin1Char('|'));
}

constexpr quint32 kCacheMagic = 0x43425043; // "CBPC"

// The kept file read into images, by name: `valid` only when the file was whole and kept under
// `expectedKey`. Touches nothing but the file, so it can run on a thread of its own.
struct TCacheRead
{
    // Stays false until the last picture has been read. The images must not be used while it is
    // false.
    bool valid = false;
    // Images and not pixmaps, because Qt allows pixmaps only on the GUI thread while images can be
    // made on any thread.
    QHash<QString, QImage> images;
};

// Expects the layout that SavePictureCache() writes: magic number, key and count, then name,
// width, height and pixel bytes for each picture. A change to one side needs the same change to
// the other. Any early return gives a result that is not valid.
TCacheRead ReadCacheFile(const QString &fileName, const QString &expectedKey)
{
    TCacheRead read;
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return read;
    QDataStream in(&file);
    quint32 magic = 0;
    QString key;
    quint32 count = 0;
    in >> magic >> key >> count;
    // The stream's status is tested first, because after a failed read the values are not
    // meaningful. A file kept under another key is turned down here, before any picture is read.
    if (in.status() != QDataStream::Ok || magic != kCacheMagic || key != expectedKey)
        return read;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        qint32 width = 0, height = 0;
        // The rows' bytes as a byte array writes them: their length (all ones for none), then them.
        quint32 length = 0;
        in >> name >> width >> height >> length;
        // The limits are checked before any memory is taken, so a damaged size cannot ask for a
        // huge image. They also keep the byte count within an int: 4096 by 4096 by 4 is 67108864.
        if (in.status() != QDataStream::Ok || width < 0 || height < 0 || width > 4096 || height > 4096)
            return {}; // a damaged file: every picture is made anew
        const qint64 bytes = qint64(width) * height * 4;
        // The length in the file has to match the size exactly: a picture of 24 by 24 pixels has
        // 2304 bytes. An empty picture may have been written either as an empty or as a null byte
        // array, so both marks are accepted.
        if (bytes == 0 ? (length != 0 && length != 0xFFFFFFFFu) : qint64(length) != bytes)
            return {};
        QImage image;
        if (bytes > 0) {
            // Read straight into the picture: its rows follow one another without a gap.
            image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
            // Reading in one go is right only if the rows have no padding, which the bytesPerLine
            // test confirms. A short read means that the file ends too early, and the whole result
            // is dropped.
            if (image.isNull() || image.bytesPerLine() != qsizetype(width) * 4 ||
                in.readRawData(reinterpret_cast<char *>(image.bits()), int(bytes)) != int(bytes))
                return {};
        }
        // An empty picture goes in as a null image, so that its name is remembered and it is not
        // made again.
        read.images.insert(name, std::move(image));
    }
    // Reached only when every picture counted in the header was read, so a partly read file is
    // never used.
    read.valid = true;
    return read;
}

// Reads of the kept file started ahead, by file and the key they expect.
TReadsAhead<TCacheRead> g_cacheReadsAhead;

// Joins the file name and the key of its pictures, so that a read started ahead is found only for
// the same file under the same key.
QString ReadAheadKey(const QString &file, const QString &key)
{
    return file + QLatin1Char('\n') + key;
}

// Fills the store from the kept file on the first request for a picture. UseIconThemes() must have
// run before, because the key worked out here depends on the theme names and search paths.
void ReadPictureCache(MadePictures &made)
{
    // Set before anything can fail, so that a missing or outdated file costs one attempt and the
    // pictures are then made one by one as they are asked for.
    made.cacheRead = true;
    if (made.cacheFile.isEmpty())
        return;
    const QString key = PictureCacheKey();
    // Hands over the key and a function that reads the file here, so both ways end in the same
    // reader. The function holds references to local variables and is good only during this call.
    TCacheRead read = g_cacheReadsAhead.Take(ReadAheadKey(made.cacheFile, key),
                                             [&] { return ReadCacheFile(made.cacheFile, key); });
    // A read ahead of another file, or under a key no longer in force, is of no use.
    g_cacheReadsAhead.Clear();
    if (!read.valid)
        return;
    // The key holds the density the kept pictures were drawn at.
    const qreal density = PictureDensity();
    for (auto it = read.images.begin(); it != read.images.end(); ++it) {
        QPixmap picture;
        // A null image becomes a null pixmap without a conversion, which keeps empty pictures in
        // the store as empty ones.
        if (!it.value().isNull()) {
            picture = QPixmap::fromImage(std::move(it.value()));
            // The file stores pixels but no ratio, so it is set again here. Without it a picture
            // of 40 pixels would count as 40 points wide on a screen with a density of 2.
            picture.setDevicePixelRatio(density);
        }
        made.pictures.insert(it.key(), picture);
    }
}
} // namespace

// The file name is appended directly, so the folder has to end with a separator. An empty folder
// gives an empty name, which switches the kept file off.
QString PictureCacheFileIn(const QString &graphicsFolder)
{
    return graphicsFolder.isEmpty() ? QString() : graphicsFolder + QStringLiteral("buttonpictures.cache");
}

// Starts reading the kept file before the first picture is asked for. It does not change the
// store: ReadPictureCache() collects the result later, if the file and key are still the same.
void ReadPictureCacheAhead(const QString &file)
{
    if (file.isEmpty())
        return;
    // The key depends on the icon themes, which are set up here, on the GUI thread.
    UseIconThemes();
    // The key is worked out here and passed on by value, so the background read needs nothing from
    // the icon themes. The copies also keep the function usable after this call has returned.
    const QString key = PictureCacheKey();
    g_cacheReadsAhead.Start(ReadAheadKey(file, key), [file, key] { return ReadCacheFile(file, key); });
}

void UsePictureCache(const QString &file)
{
    // The pictures are taken from that file from now on: those in memory are read or made again.
    MadePictures &made = Made();
    // The store is emptied so that pictures made for the previous file are not written to the new
    // one. The flags start afresh, and the file is read only at the next call of Picture(). An
    // empty name leaves the pictures in memory only.
    made.pictures.clear();
    made.cacheFile = file;
    made.cacheRead = false;
    made.changed = false;
}

// Returns true only when a new file was written. False covers a failure as well as the ordinary
// case of nothing to save, so callers cannot take it as an error.
bool SavePictureCache()
{
    MadePictures &made = Made();
    if (made.cacheFile.isEmpty() || !made.changed)
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit. If anything fails
    // before that, the earlier kept file stays as it was.
    QSaveFile file(made.cacheFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // The count is written before the pictures, so the store must not change between here and the
    // end of the loop.
    out << kCacheMagic << PictureCacheKey() << quint32(made.pictures.size());
    for (auto it = made.pictures.cbegin(); it != made.pictures.cend(); ++it) {
        // The reader copies the bytes straight into an image of this format, so any other format
        // has to be converted first or the colours would be misread.
        const QImage image = it.value().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QByteArray bits;
        bits.reserve(qsizetype(image.width()) * image.height() * 4);
        // Copies row by row and takes just the pixels, so that any padding at the end of a row
        // stays out of the file and the length equals width times height times 4.
        for (int y = 0; y < image.height(); ++y)
            bits.append(reinterpret_cast<const char *>(image.constScanLine(y)), qsizetype(image.width()) * 4);
        // Writing the byte array puts its length before its bytes. ReadCacheFile() reads that
        // length by hand, so this has to stay a byte array.
        out << it.key() << qint32(image.width()) << qint32(image.height()) << bits;
    }
    // The stream is checked before the commit, so that a write that failed part of the way does
    // not replace the earlier file. On failure the changed flag stays set and a later call tries
    // again.
    if (out.status() != QDataStream::Ok || !file.commit())
        return false;
    made.changed = false;
    return true;
}

// Returns the picture that fits into the given size in points. An unknown name gives a null pixmap
// and is not stored. A known one is made at most once per size until UsePictureCache() empties the
// store.
QPixmap Picture(const QString &picture, const QSize &points)
{
    const PictureRecipe *recipe = recipeFor(picture);
    if (!recipe)
        return {};
    // Has to come before the kept file is read, since the file's key includes the theme names and
    // folders set here. In the other order the key would not match the one under which the
    // pictures were saved.
    UseIconThemes();
    MadePictures &made = Made();
    if (!made.cacheRead)
        ReadPictureCache(made);
    // The size asked for is part of the key, not the size that results, so two requests that end
    // in equal pictures are stored separately. For example, "refresh/16x16" and "refresh/24x24"
    // are two entries.
    const QString key = picture + QLatin1Char('/') + QString::number(points.width()) + QLatin1Char('x') +
        QString::number(points.height());
    auto it = made.pictures.constFind(key);
    if (it != made.pictures.constEnd())
        return *it;
    const QPixmap pm = makePicture(*recipe, points);
    // Stored even when it came out empty, so that a size for which no picture can be made is not
    // tried at every call.
    made.pictures.insert(key, pm);
    made.changed = true;
    return pm;
}

// Asks the theme anew at each call and ignores the stored pictures. False means either an unknown
// name or a picture that is drawn by this code.
bool PictureComesFromIconTheme(const QString &picture)
{
    const PictureRecipe *recipe = recipeFor(picture);
    if (!recipe)
        return false;
    UseIconThemes();
    return !themeIcon(*recipe).isNull();
}

// The names come in the order of the recipe table, the program's own pictures included.
QStringList PictureNames()
{
    QStringList names;
    for (const PictureRecipe &recipe : Recipes())
        names << QLatin1String(recipe.name);
    return names;
}

// Ties a control's name to a picture name and a size in points. The size kByName is empty and
// tells AssignButtonPictures() to derive a square one from the end of the control's name. Switches
// get a starting picture here, which may then be replaced by the look of their state.
const std::vector<PictureOfControl> &PicturesOfControls()
{
    static const std::vector<PictureOfControl> table = {
        // The control panel's first row, address row and search shelf.
        { "btnSaveFile", "save", kByName },
        { "btnPrint", "print", kByName },
        { "btnTools", "tools", kByName },
        { "btnGo", "go", QSize(24, 24) },
        { "btnFavs", "bookmarks", kByName },
        { "btnHistory", "history", kByName },
        { "btnRSSAvailable", "feed", QSize(16, 16) },
        { "btnHistoryType", "historytyped", QSize(16, 24) },
        { "btnOpenURLList", "dropdown", QSize(20, 20) },
        { "btnFindText", "findtext", QSize(20, 20) },
        { "btnFindAndHighlightText", "findhighlight", QSize(20, 20) },
        { "btnHideSearchShelf", "hideshelf", QSize(16, 16) },
        { "imageWebSearch1", "websearch1", QSize(16, 16) },
        { "imageWebSearch2", "websearch2", QSize(16, 16) },
        { "imageWebSearch3", "websearch3", QSize(16, 16) },
        { "imageWebSearch4", "websearch4", QSize(16, 16) },
        { "imageWebSearch5", "websearch5", QSize(16, 16) },
        { "imageWebSearch6", "websearch6", QSize(16, 16) },
        { "imageWebSearch7", "websearch7", QSize(16, 16) },
        { "imageWebSearch8", "websearch8", QSize(16, 16) },
        { "imageSearchAll", "searchall", QSize(16, 16) },
        // The feature buttons (their pictures are retaken from the templates for each mode).
        { "btnToggleQGs", "quickgroups", kByName },
        { "btnNewQGroup", "newgroup", kByName },
        { "btnMediaPlayer", "mediaplayer", kByName },
        { "btnCorvalWP", "document", kByName },
        { "btnPicStore", "picture", kByName },
        { "btnNews", "news", kByName },
        { "btnCalendarClock", "calendar", kByName },
        { "btnUserPrefs", "prefs", kByName },
        { "btnFindStuff", "search", kByName },
        { "btnSetSecurityMode", "jungle", kByName },
        { "btnFavoriteButtonsONOFF", "favbaroff", kByName },
        { "imageButtonFactory", "buttonfactory", QSize(58, 28) },
        { "btnWordExplorer1", "wordexplorer", kByName },
        { "btnWordFlagger", "wordflagger", kByName },
        { "btnShowVisHist", "vishistory", kByName },
        { "btnTabDirectionAfterClose", "tableft", kByName },
        { "btnPopZapper", "zapperon", kByName },
        { "btnInvoke3DNav", "navigator3d", QSize(18, 18) },
        // The navigation cluster, its history drop-downs and its compact twin of the small mode.
        { "btnBack", "back", kByName },
        { "btnFwd", "forward", kByName },
        { "btnRefresh", "refresh", kByName },
        { "btnHome", "home", kByName },
        { "btnStop", "stop", kByName },
        { "btnBackHistory", "dropdown", QSize(16, 16) },
        { "btnFwdHistory", "dropdown", QSize(16, 16) },
        { "btnRefresh2", "refresh", QSize(kLightPoints, kLightPoints) },
        { "btnBack2", "back", QSize(kLightPoints, kLightPoints) },
        { "btnHome2", "home", QSize(kLightPoints, kLightPoints) },
        { "btnFwd2", "forward", QSize(kLightPoints, kLightPoints) },
        { "btnStop2", "stop", QSize(kLightPoints, kLightPoints) },
        { "btnCloseTab", "closetab", kByName },
        { "btnZoomOut", "zoomout", QSize(20, 20) },
        { "btnZoomIn", "zoomin", QSize(20, 20) },
        // The title bar's buttons of the maximised workspace: back to the browser, then one per
        // tool page.
        { "btnReturntoBrowserMode", "restore", QSize(18, 18) },
        { "btnQ", "quickgroups", QSize(14, 14) },
        { "btnM", "mediaplayer", QSize(14, 14) },
        { "btnW", "document", QSize(14, 14) },
        { "btnP", "picture", QSize(14, 14) },
        { "btnN", "news", QSize(14, 14) },
        { "btnI", "calendar", QSize(14, 14) },
        { "btnU", "prefs", QSize(14, 14) },
        { "imageClosePowerTools", "closepanel", QSize(16, 16) },
        // The Veda Vuzo panel's close picture and highlight buttons.
        { "imageCloseFlagPanel", "closepanel", QSize(12, 12) },
        { "btnFlagRed", "flagred", QSize(22, 22) },
        { "btnFlagBlue", "flagblue", QSize(22, 22) },
        { "btnFlagGreen", "flaggreen", QSize(22, 22) },
        { "btnHighlightAll", "flagall", QSize(22, 22) },
        // The eyedroppers of the title-bar colours and of the gesture trail's colour.
        { "btnEyedrop1", "eyedropper", QSize(16, 16) },
        { "btnEyedrop2", "eyedropper", QSize(16, 16) },
        { "btnEyedropFontColor", "eyedropper", QSize(16, 16) },
        { "btnEyedropBorderColor", "eyedropper", QSize(16, 16) },
        { "btnEyedropGestureColor", "eyedropper", QSize(16, 16) },
        // The tab area's layer buttons and their close buttons.
        { "btnMasterPanel1", "layer1", QSize(20, 20) },
        { "btnMasterPanel2", "layer2", QSize(20, 20) },
        { "btnMasterPanelBottom", "layer3", QSize(20, 20) },
        { "btnCloseLayer1", "closelayer", QSize(14, 14) },
        { "btnCloseLayer2", "closelayer", QSize(14, 14) },
        { "btnCloseLayer3", "closelayer", QSize(14, 14) },
        // The bottom bar and the status bar.
        { "btnAdsONOFF", "adsoff", QSize(24, 24) },
        { "btnPopCatcherONOFF", "popcatcheroff", QSize(24, 24) },
        { "btnNext1", "allow1", QSize(24, 24) },
        { "btnLinkPreviewONOFF", "linkpreviewoff", QSize(24, 24) },
        { "btnGesturesONOFF", "gesturesoff", QSize(24, 24) },
        { "btnMuteWav", "soundon", QSize(24, 24) },
        { "btnDownloadMgr", "downloads", QSize(24, 24) },
        { "btnUndoBanger", "trash", QSize(24, 24) },
        { "btnLayersOnOff", "layers", QSize(24, 24) },
        { "btnMaxMySpace", "maxup", QSize(24, 24) },
        { "btnCleanScreenToggleUp", "screenup", QSize(20, 12) },
        { "btnCleanScreenToggleDown", "screendown", QSize(20, 12) },
        { "btnPlayMP3small", "play", QSize(24, 24) },
        { "btnStopMP3small", "mediastop", QSize(24, 24) },
        { "btnPrevMP3small", "previous", QSize(24, 24) },
        { "btnNextMP3small", "next", QSize(24, 24) },
        { "btnPlaylistShowHide", "playlist", QSize(24, 24) },
        { "btnControlBottomOnOFF", "bottombar", QSize(16, 16) },
        // The hidden templates of the control panel's modes.
        { "QGFull", "quickgroups", kByName },
        { "QGMedium", "quickgroups", kByName },
        { "QGLight", "quickgroups", kByName },
        { "btnNewQGroupFull", "newgroup", kByName },
        { "btnNewQGroupMedium", "newgroup", kByName },
        { "btnNewQGroupLight", "newgroup", kByName },
        { "btnMediaPlayerFull", "mediaplayer", kByName },
        { "btnMediaPlayerMedium", "mediaplayer", kByName },
        { "btnCorvalWPFull", "document", kByName },
        { "btnCorvalWPMedium", "document", kByName },
        { "btnPicStoreFull", "picture", kByName },
        { "btnPicStoreMedium", "picture", kByName },
        { "btnNewsNormalFull", "news", kByName },
        { "btnNewsNormalMedium", "news", kByName },
        { "btnNewsNormalLight", "news", kByName },
        { "btnNewsArrivedFull", "newsarrived", kByName },
        { "btnNewsArrivedMedium", "newsarrived", kByName },
        { "btnNewsArrivedLight", "newsarrived", kByName },
        { "btnCalendarClockFull", "calendar", kByName },
        { "btnCalendarClockMedium", "calendar", kByName },
        { "btnUserPrefsFull", "prefs", kByName },
        { "btnUserPrefsMedium", "prefs", kByName },
        { "btnFindStuffFull", "search", kByName },
        { "btnFindStuffMedium", "search", kByName },
        { "btnFavoriteButtonsONFull", "favbaron", kByName },
        { "btnFavoriteButtonsONMedium", "favbaron", kByName },
        { "btnFavoriteButtonsONLight", "favbaron", kByName },
        { "btnFavoriteButtonsOFFFull", "favbaroff", kByName },
        { "btnFavoriteButtonsOFFMedium", "favbaroff", kByName },
        { "btnFavoriteButtonsOFFLight", "favbaroff", kByName },
        { "btnTabDirectionAfterCloseLEFTFull", "tableft", kByName },
        { "btnTabDirectionAfterCloseLEFTMedium", "tableft", kByName },
        { "btnTabDirectionAfterCloseRIGHTFull", "tabright", kByName },
        { "btnTabDirectionAfterCloseRIGHTMedium", "tabright", kByName },
        { "btnWordExplorerFull", "wordexplorer", kByName },
        { "btnWordExplorerMedium", "wordexplorer", kByName },
        { "btnWordExplorerLight", "wordexplorer", kByName },
        { "btnWordFlaggerFull", "wordflagger", kByName },
        { "btnWordFlaggerMedium", "wordflagger", kByName },
        { "btnShowVisHistFull", "vishistory", kByName },
        { "btnShowVisHistMedium", "vishistory", kByName },
        { "imageButtonFactoryFull", "buttonfactory", QSize(58, 28) },
        { "imageButtonFactoryMedium", "buttonfactory", QSize(58, 24) },
        { "btnTrustedImagesFull", "trusted", kByName },
        { "btnTrustedImagesMedium", "trusted", kByName },
        { "btnTrustedImagesLight", "trusted", kByName },
        { "btnCautiousImagesFull", "cautious", kByName },
        { "btnCautiousImagesMedium", "cautious", kByName },
        { "btnCautiousImagesLight", "cautious", kByName },
        { "btnJungleImagesFull", "jungle", kByName },
        { "btnJungleImagesMedium", "jungle", kByName },
        { "btnJungleImagesLight", "jungle", kByName },
        // The look-holders of the switches.
        { "btnAdsON", "adson", QSize(24, 24) },
        { "btnAdsOFF", "adsoff", QSize(24, 24) },
        { "btnAdsWhitelisted", "adswhitelisted", QSize(24, 24) },
        { "btnPopCatcherON", "popcatcheron", QSize(24, 24) },
        { "btnPopCatcherOFF", "popcatcheroff", QSize(24, 24) },
        { "btnLinkPreviewON", "linkpreviewon", QSize(24, 24) },
        { "btnLinkPreviewOff", "linkpreviewoff", QSize(24, 24) },
        { "btnGesturesOn", "gestureson", QSize(24, 24) },
        { "btnGesturesOff", "gesturesoff", QSize(24, 24) },
        { "btnSoundWavOn", "soundon", QSize(24, 24) },
        { "btnSoundWavOff", "soundoff", QSize(24, 24) },
        { "btnHistoryTypeVisited", "historyvisited", QSize(16, 24) },
        { "btnHistoryTypeTyped", "historytyped", QSize(16, 24) },
        { "btnHistoryTypeChrono", "historychrono", QSize(16, 24) },
        { "btnMaxMySpaceUP", "maxup", QSize(24, 24) },
        { "btnMaxMySpaceDOWN", "maxdown", QSize(24, 24) },
        { "btnPlaySwap", "play", QSize(24, 24) },
        { "btnPauseSwap", "pause", QSize(24, 24) },
        { "btnPopZaprOn", "zapperon", kByName },
        { "btnPopZaprOff", "zapperoff", kByName },
        { "btnAllow1", "allow1", QSize(24, 24) },
        { "btnAllow1Waiting", "allow1waiting", QSize(24, 24) },
        { "btnLaunchCheckQGs", "launchgroups", QSize(24, 24) },
        { "btnLaunchCheckQGDetailItems", "launchitems", QSize(24, 24) },
    };
    return table;
}

// Gives the name of the hidden control whose look a switch should copy for the state held in its
// tag. The names ending in "Full" are the large versions. A control that is no such switch gives a
// null string.
QString TemplateForButton(const QString &control, int tag)
{
    auto is = [&](const char *name) { return control == QLatin1String(name); };
    // The tag 5 gives the trusted look and 3 the cautious one. Every other value falls to the
    // jungle look.
    if (is("btnSetSecurityMode"))
        return tag == 5 ? QStringLiteral("btnTrustedImagesFull")
            : tag == 3  ? QStringLiteral("btnCautiousImagesFull")
                        : QStringLiteral("btnJungleImagesFull");
    // The tags 0 and 1 both mean the normal look. Any other value, 2 for instance, shows the one
    // for arrived news.
    if (is("btnNews"))
        return tag == 1 || tag == 0 ? QStringLiteral("btnNewsNormalFull") : QStringLiteral("btnNewsArrivedFull");
    // From here to the next switch with three states, a tag of 1 selects one look and every other
    // value the opposite one.
    if (is("btnFavoriteButtonsONOFF"))
        return tag == 1 ? QStringLiteral("btnFavoriteButtonsONFull") : QStringLiteral("btnFavoriteButtonsOFFFull");
    if (is("btnTabDirectionAfterClose"))
        return tag == 1 ? QStringLiteral("btnTabDirectionAfterCloseLEFTFull")
                        : QStringLiteral("btnTabDirectionAfterCloseRIGHTFull");
    if (is("btnPopCatcherONOFF"))
        return tag == 1 ? QStringLiteral("btnPopCatcherON") : QStringLiteral("btnPopCatcherOFF");
    if (is("btnLinkPreviewONOFF"))
        return tag == 1 ? QStringLiteral("btnLinkPreviewON") : QStringLiteral("btnLinkPreviewOff");
    if (is("btnGesturesONOFF"))
        return tag == 1 ? QStringLiteral("btnGesturesOn") : QStringLiteral("btnGesturesOff");
    if (is("btnNext1"))
        return tag == 1 ? QStringLiteral("btnAllow1Waiting") : QStringLiteral("btnAllow1");
    // The tags 1 and 3 are tested, and all others, 2 among them, give the typed look. The pictures
    // behind the three names are drawn by historyKind() under the same numbers.
    if (is("btnHistoryType"))
        return tag == 1 ? QStringLiteral("btnHistoryTypeVisited")
            : tag == 3  ? QStringLiteral("btnHistoryTypeChrono")
                        : QStringLiteral("btnHistoryTypeTyped");
    return {};
}

// Works in three passes whose order matters. First the controls of the table get their pictures,
// the hidden look-holders among them. Then the undo button and the play and pause faces are
// finished. Last, the visible switches copy from the look-holders, which must have their pictures
// by then.
void AssignButtonPictures(QWidget &form)
{
    UseIconThemes();
    // Buttons whose caption is only a sign get a word for a hint.
    static const QHash<QString, QString> signHints = {
        { QStringLiteral("btnCleanScreenToggleUp"),
          QStringLiteral("Cycle through screen modes     Alt+T  (F11 toggles clean screen)") },
        { QStringLiteral("btnCleanScreenToggleDown"),
          QStringLiteral("Cycle through screen modes     Alt+T  (F11 toggles clean screen)") },
        { QStringLiteral("btnPlayMP3small"), QStringLiteral("Play") },
        { QStringLiteral("btnStopMP3small"), QStringLiteral("Stop") },
        { QStringLiteral("btnPrevMP3small"), QStringLiteral("Previous") },
        { QStringLiteral("btnNextMP3small"), QStringLiteral("Next") },
        { QStringLiteral("btnControlBottomOnOFF"), QStringLiteral("Bottom controls  (on/off)     Alt+B") },
    };
    // The index is made once for the form, and the lookups below go through it.
    const TControlIndex controls(form);
    for (const PictureOfControl &row : PicturesOfControls()) {
        const QString name = QLatin1String(row.control);
        QWidget *control = controls.find<QWidget>(name);
        // A form need not contain every control of the table, so a missing one is passed over.
        if (!control)
            continue;
        const int nominal = PointsForTemplateName(name, kFullPoints);
        // A size in the table goes before the one from the name. "btnNewsNormalLight" has none and
        // becomes a square of kLightPoints, while "btnHistoryType" is set to 16 by 24. A name
        // without a size ending gets kFullPoints.
        const QSize points = row.points.isEmpty() ? QSize(nominal, nominal) : row.points;
        const QPixmap picture = Picture(QLatin1String(row.picture), points);
        if (auto *button = qobject_cast<TImgBtn *>(control)) {
            button->setPicture(picture);
            // A hint the button already has is left alone. Only an empty one is filled, from the
            // caption or from the list above.
            if (ControlHint(button).isEmpty()) {
                // The caption's words without its arrow signs ("\u25C0 Back" gives "Back").
                QString caption = button->Caption();
                caption.removeIf([](QChar c) { return c.category() == QChar::Symbol_Other; });
                caption = caption.trimmed();
                // One letter or digit is enough for the caption to serve as a hint. If nothing but
                // signs remains, the list above is asked, and a button that is not in it keeps no
                // hint.
                const bool wordy =
                    std::any_of(caption.cbegin(), caption.cend(), [](QChar c) { return c.isLetterOrNumber(); });
                if (wordy)
                    SetControlHint(button, caption);
                else if (signHints.contains(name))
                    SetControlHint(button, signHints.value(name));
            }
        } else if (auto *image = qobject_cast<TImage *>(control)) {
            // An image that already shows a picture keeps it, unlike a button, whose picture is
            // always replaced above.
            if (!image->hasPicture())
                image->setPicture(picture);
        }
    }
    // The undo button shows its bin where a press undoes at once, and a small arrow at its right
    // end, where a press opens the list of deletions.
    if (auto *undo = controls.find<TImgBtn>("btnUndoBanger"))
        undo->setPicture(UndoButtonPicture(Picture(QStringLiteral("trash"), QSize(24, 24)), undo->width()));
    // The play and pause faces hold a disabled picture of their own: the player copies all five.
    for (const char *name : { "btnPlaySwap", "btnPauseSwap" })
        if (auto *face = controls.find<TImgBtn>(name))
            face->setDisabledPicture(face->DisabledLook());
    // The visible switches show the look of their state, taken as their features take it.
    for (const char *name :
         { "btnSetSecurityMode", "btnNews", "btnFavoriteButtonsONOFF", "btnTabDirectionAfterClose",
           "btnPopCatcherONOFF", "btnLinkPreviewONOFF", "btnGesturesONOFF", "btnNext1", "btnHistoryType" }) {
        // A switch missing from the form is skipped, as in the first pass.
        auto *button = controls.find<TImgBtn>(name);
        if (!button)
            continue;
        // The look-holder is chosen by the button's present tag, so the tags have to be set before
        // this function runs if the pictures are to match. A holder that is missing or has no
        // picture leaves the switch with the one from the table.
        if (const TImgBtn *look = controls.find<TImgBtn>(TemplateForButton(button->objectName(), button->Tag())))
            if (!look->Picture().isNull())
                button->TakePicturesFrom(look);
    }
    // The next start reads what was made here.
    SavePictureCache();
}

} // namespace ButtonPictures
