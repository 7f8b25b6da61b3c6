/*
 * Paints small interface pictures in code and hands them out by name. A request enters through
 * SlotPicture, which looks in a cache kept for the life of the program and calls draw for a name
 * it has not met before. draw turns the name into parameters for one of three painters: layer
 * faces, edges between layer buttons, or button glyphs. setPicture puts the result on a picture
 * holder together with its name. Names are case-sensitive keys, so a caller's spelling has to
 * match the tables exactly. The cache has no lock and QPixmap belongs to the GUI thread, so calls
 * have to come from there.
 */
#include "slotpictures.h"

#include "foundation/basiccontrols.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

const QColor kActiveFace(0xFF, 0xFF, 0xFF);
const QColor kInactiveFace(0xB9, 0xCF, 0xEA);
const QColor kEdgeLine(0x7A, 0x9C, 0xC8);

QPixmap layerPicture(bool active)
{
    QPixmap p(21, 64);
    QPainter g(&p);
    // The gradient runs from left to right and fills the whole pixmap, which is needed because a
    // new QPixmap has undefined contents. lighter(108) makes the left side of an inactive layer 8
    // percent brighter than its right side.
    QLinearGradient fill(0, 0, 21, 0);
    fill.setColorAt(0, active ? kActiveFace : kInactiveFace.lighter(108));
    fill.setColorAt(1, active ? QColor(0xEE, 0xF4, 0xFC) : kInactiveFace);
    g.fillRect(p.rect(), fill);
    g.setPen(kEdgeLine);
    g.drawLine(0, 0, 0, 63);
    return p;
}

// An edge between two layer buttons: the upper half in the look of the button above, the lower
// half in the look of the one below, a slanted line between them.
QPixmap edgePicture(bool upperActive, bool lowerActive, bool reduced)
{
    const int h = reduced ? 4 : 8;
    QPixmap p(21, h);
    QPainter g(&p);
    // Full size gives two halves of 4 rows, reduced two halves of 2. The second height is h - h /
    // 2, so the halves would still cover every row if h became odd.
    g.fillRect(0, 0, 21, h / 2, upperActive ? kActiveFace : kInactiveFace);
    g.fillRect(0, h / 2, 21, h - h / 2, lowerActive ? kActiveFace : kInactiveFace);
    g.setPen(kEdgeLine);
    g.drawLine(0, h / 2, 20, h / 2);
    return p;
}

enum class Glyph { HistBack, Back, Forward, Refresh, CloseExcept, ScrollDown, MoveLeft, MoveRight, Padlock };
enum class Look { Dormant, Hot, Disabled };

// Paints in layers: a transparent ground, a plate for the hot look, then the glyph on top. The two
// move arrows have a field only 10 pixels wide, so their points must stay below x = 10.
QPixmap buttonPicture(Glyph glyph, Look look)
{
    const bool narrow = glyph == Glyph::MoveLeft || glyph == Glyph::MoveRight;
    QPixmap p(narrow ? 10 : 16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor ink = look == Look::Disabled ? QColor(0xB0, 0xB0, 0xB0)
        : look == Look::Hot                   ? QColor(0x1E, 0x6F, 0xD9)
                                              : QColor(0x44, 0x55, 0x6A);
    // The plate has to come before the glyph or it would cover it. The half-pixel inset keeps its
    // antialiased edge inside the pixmap: 15 wide on a 16 pixel picture, 9 on a narrow one.
    if (look == Look::Hot) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0xDD, 0xEB, 0xFB));
        g.drawRoundedRect(QRectF(0.5, 0.5, p.width() - 1, 15), 3, 3);
    }
    // Sets pen and brush again, because the hot plate has switched the pen off and left its own
    // pale brush.
    g.setPen(QPen(ink, 1.6));
    g.setBrush(ink);
    switch (glyph) {
    case Glyph::Back:
    case Glyph::HistBack:
        g.drawPolygon(QPolygonF({ QPointF(3, 8), QPointF(9, 3), QPointF(9, 13) }));
        g.drawLine(QPointF(9, 8), QPointF(13, 8));
        if (glyph == Glyph::HistBack)
            g.drawLine(QPointF(12, 3), QPointF(12, 13));
        break;
    case Glyph::Forward:
        g.drawPolygon(QPolygonF({ QPointF(13, 8), QPointF(7, 3), QPointF(7, 13) }));
        g.drawLine(QPointF(3, 8), QPointF(7, 8));
        break;
    case Glyph::Refresh: {
        g.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc starts at 60 and sweeps 280 degrees to 340, which leaves a gap of 80 degrees on
        // the right by the arrowhead.
        g.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
        g.setBrush(ink);
        g.drawPolygon(QPolygonF({ QPointF(10, 1), QPointF(14, 4), QPointF(10, 6) }));
        break;
    }
    case Glyph::CloseExcept:
        g.drawLine(QPointF(4, 4), QPointF(12, 12));
        g.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Glyph::ScrollDown:
        g.drawPolygon(QPolygonF({ QPointF(8, 13), QPointF(3, 7), QPointF(13, 7) }));
        g.drawLine(QPointF(8, 2), QPointF(8, 7));
        break;
    case Glyph::MoveLeft:
        g.drawPolygon(QPolygonF({ QPointF(2, 8), QPointF(8, 3), QPointF(8, 13) }));
        break;
    case Glyph::MoveRight:
        g.drawPolygon(QPolygonF({ QPointF(8, 8), QPointF(2, 3), QPointF(2, 13) }));
        break;
    // The padlock brings its own colours, so ink has no effect on it.
    case Glyph::Padlock: {
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(0x8A, 0x6D, 0x1E), 1.6));
        g.drawArc(QRectF(4, 1.5, 8, 9), 0, 180 * 16);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0xE8, 0xB9, 0x2E));
        g.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
        break;
    }
    }
    return p;
}

// Tries the two layer names, then the edges, then the buttons. Only the edge lookup uses the name
// without its suffix; the button lookup takes the full name, so a button name ending in "Reduced"
// finds nothing and gives a null pixmap.
QPixmap draw(const QString &name)
{
    if (name == QLatin1String("imageActiveLayer"))
        return layerPicture(true);
    if (name == QLatin1String("imageInactiveLayer"))
        return layerPicture(false);

    // Edges: "<which>" + optional "Reduced".
    QString edge = name;
    const bool reduced = edge.endsWith(QLatin1String("Reduced"));
    // 7 is the length of "Reduced". "imageTopInactiveToActiveReduced" becomes
    // "imageTopInactiveToActive", found as { false, true }, and is painted 4 pixels high.
    if (reduced)
        edge.chop(7);
    // Each pair is { upper active, lower active }, in the order edgePicture takes them.
    static const QHash<QString, QPair<bool, bool>> edges = {
        { QStringLiteral("imageLayerTop1Active"), { true, true } },
        { QStringLiteral("imageLayerTop1Inactive"), { false, false } },
        { QStringLiteral("imageBottomActiveToInactive"), { true, false } },
        { QStringLiteral("imageBottomInactivetoActive"), { false, true } },
        { QStringLiteral("imageBottomInactivetoInactive"), { false, false } },
        { QStringLiteral("imageTopActiveToInactive"), { true, false } },
        { QStringLiteral("imageTopInactiveToActive"), { false, true } },
        { QStringLiteral("imageTopInactiveToInactive"), { false, false } },
    };
    if (edges.contains(edge))
        return edgePicture(edges[edge].first, edges[edge].second, reduced);

    static const QHash<QString, QPair<Glyph, Look>> buttons = {
        { QStringLiteral("imageHistBackDormant"), { Glyph::HistBack, Look::Dormant } },
        { QStringLiteral("imageHistBackHot"), { Glyph::HistBack, Look::Hot } },
        { QStringLiteral("imageBackDormant"), { Glyph::Back, Look::Dormant } },
        { QStringLiteral("imageBackHot"), { Glyph::Back, Look::Hot } },
        { QStringLiteral("imageBackDisabled"), { Glyph::Back, Look::Disabled } },
        { QStringLiteral("imageForwardDormant"), { Glyph::Forward, Look::Dormant } },
        { QStringLiteral("ImageForwardHot"), { Glyph::Forward, Look::Hot } },
        { QStringLiteral("imageForwardDisabled"), { Glyph::Forward, Look::Disabled } },
        { QStringLiteral("imageRefreshDormant"), { Glyph::Refresh, Look::Dormant } },
        { QStringLiteral("imageRefreshHot"), { Glyph::Refresh, Look::Hot } },
        { QStringLiteral("imageCloseExceptDormant"), { Glyph::CloseExcept, Look::Dormant } },
        { QStringLiteral("imageCloseExceptHot"), { Glyph::CloseExcept, Look::Hot } },
        { QStringLiteral("imageScrollDownDormant"), { Glyph::ScrollDown, Look::Dormant } },
        { QStringLiteral("imageScrollDownHot"), { Glyph::ScrollDown, Look::Hot } },
        { QStringLiteral("imageMoveLeftEnabled"), { Glyph::MoveLeft, Look::Dormant } },
        { QStringLiteral("imageMoveLeftDisabled"), { Glyph::MoveLeft, Look::Disabled } },
        { QStringLiteral("imageMoveRightEnabled"), { Glyph::MoveRight, Look::Dormant } },
        { QStringLiteral("imageMoveRightDisabled"), { Glyph::MoveRight, Look::Disabled } },
        { QStringLiteral("imagePadlockBMP"), { Glyph::Padlock, Look::Dormant } },
    };
    if (buttons.contains(name))
        return buttonPicture(buttons[name].first, buttons[name].second);
    return {};
}

} // namespace

QPixmap SlotPicture(const QString &name)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(name);
    // A null pixmap for an unknown name is cached too, so a misspelt name is looked up in the
    // tables once and stays null. Callers get a copy that shares its pixels with the cache;
    // painting on that copy detaches it and leaves the cache as it was.
    if (it == cache.end())
        it = cache.insert(name, draw(name));
    return *it;
}

void setPicture(TImage *image, const QString &name)
{
    if (!image)
        return;
    image->setPicture(SlotPicture(name));
    image->setPictureName(name);
}
