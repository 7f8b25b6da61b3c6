// Draws the pictures of the shared controls and writes them as PNG files into the folder given
// as the first argument (src/foundation/controlimages/). Run it by hand after changing a
// drawing; the PNG files are kept in the source tree and built into the program as resources.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Paints each control picture into a memory image and writes it as a PNG. The helpers for tabs,
// check boxes, shields and close marks, like the lambdas in main, supply only the drawing steps
// and pass them to save, which owns the image, the painter and the file path. The folder is the
// one piece of shared state: main must set it before the first picture, because save builds each
// path from it. A picture that cannot be written is reported on stderr and the remaining ones are
// still drawn.
QString g_folder;

// Calls `draw` once, before returning, so callers may capture their own arguments by reference.
// The rectangle passed to it covers the whole image, with its origin at the top left.
void save(const char *name, int w, int h, const std::function<void(QPainter &, const QRectF &)> &draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the parts no drawing touches
    // would show garbage instead of being transparent.
    img.fill(Qt::transparent);
    {
        // The inner block destroys the painter before img.save, so painting has ended by the time
        // the pixels are written.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        draw(p, QRectF(0, 0, w, h));
    }
    const QString path = g_folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!img.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void tabBackground(const char *name, QColor top, QColor bottom, QColor edge)
{
    save(name, 64, 27, [&](QPainter &p, const QRectF &r) {
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(r, g);
        p.setPen(edge);
        // Half a pixel up from the bottom is the middle of the last row: with a height of 27 the
        // line lies at 26.5 and covers row 26 only, instead of blurring over two rows.
        p.drawLine(QPointF(0, r.height() - 0.5), QPointF(r.width(), r.height() - 0.5));
    });
}

void checkBox(const char *name, int w, int h, bool ticked)
{
    save(name, w, h, [&](QPainter &p, const QRectF &r) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(98, 112, 130));
        p.setBrush(Qt::white);
        // An outline drawn without antialiasing reaches one pixel past its width, so 11 pixels
        // need a rectangle of 10, which marks columns 0 to 10. The full width would lose the right
        // and bottom edges.
        p.drawRect(QRectF(0, 0, r.width() - 1, r.height() - 1));
        if (!ticked)
            return;
        p.setRenderHint(QPainter::Antialiasing, true);
        // The 11-pixel box gets a stroke of 2.0 and the 9-pixel box 1.6, so the tick does not fill
        // the smaller one.
        QPen pen(QColor(20, 120, 40), w >= 10 ? 2.0 : 1.6);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath tick;
        // The points are fractions of the box, so both sizes share one shape: at 11x11 the tick
        // runs from (2.42, 5.72) through (4.62, 8.14) to (8.8, 2.86). The white brush is still
        // set, but its fill does not show on the white box.
        tick.moveTo(r.width() * 0.22, r.height() * 0.52);
        tick.lineTo(r.width() * 0.42, r.height() * 0.74);
        tick.lineTo(r.width() * 0.80, r.height() * 0.26);
        p.drawPath(tick);
    });
}

// A shield filled with `fill`, with a mark drawn by `mark` in white.
void shield(const char *name, int size, QColor fill, int mark)
{
    save(name, size, size, [&](QPainter &p, const QRectF &r) {
        // Every coordinate below is a fraction of the side, so the 16 and 12 pixel shields have
        // the same outline; only the pen widths change, at 14 pixels.
        const qreal s = r.width();
        QPainterPath path;
        path.moveTo(s * 0.5, s * 0.04);
        path.lineTo(s * 0.92, s * 0.18);
        path.cubicTo(s * 0.92, s * 0.60, s * 0.75, s * 0.82, s * 0.5, s * 0.97);
        path.cubicTo(s * 0.25, s * 0.82, s * 0.08, s * 0.60, s * 0.08, s * 0.18);
        // The path runs clockwise from the top centre to the left shoulder; closing it adds the
        // last slanting edge, so that the outline has no gap there.
        path.closeSubpath();
        p.setPen(QPen(fill.darker(160), s >= 14 ? 1.0 : 0.8));
        QLinearGradient g(0, 0, 0, s);
        g.setColorAt(0, fill.lighter(130));
        g.setColorAt(1, fill);
        p.setBrush(g);
        p.drawPath(path);
        QPen pen(Qt::white, s >= 14 ? 1.8 : 1.3);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Marks 5 and 3 have their own drawing; any other value, such as the 1 that main passes,
        // gets the two bars.
        if (mark == 5) { // trusted: a tick
            QPainterPath t;
            t.moveTo(s * 0.30, s * 0.50);
            t.lineTo(s * 0.46, s * 0.66);
            t.lineTo(s * 0.72, s * 0.34);
            p.setBrush(Qt::NoBrush);
            p.drawPath(t);
        } else if (mark == 3) { // cautious: an exclamation mark
            p.drawLine(QPointF(s * 0.5, s * 0.26), QPointF(s * 0.5, s * 0.56));
            // A point takes the pen's width and cap, so the round cap makes this a dot 1.8 pixels
            // across on the 16-pixel shield.
            p.drawPoint(QPointF(s * 0.5, s * 0.74));
        } else { // jungle-safe: a closed lock bar
            p.drawLine(QPointF(s * 0.30, s * 0.46), QPointF(s * 0.70, s * 0.46));
            p.drawLine(QPointF(s * 0.30, s * 0.62), QPointF(s * 0.70, s * 0.62));
        }
    });
}

void closeMark(const char *name, int w, int h, QColor fill)
{
    save(name, w, h, [&](QPainter &p, const QRectF &r) {
        p.setPen(QPen(fill.darker(150), 1));
        p.setBrush(fill);
        // The half-pixel inset centres the one-pixel border on the outer pixels, so it is not cut
        // off at the image's edge. The corner radius is a fifth of the size: 2.2 at 11 pixels, 6.4
        // at 32.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.width() / 5, r.height() / 5);
        // The cross thickens with the picture, about 1.6 at 11 pixels and 4.6 at 32; the minimum
        // of 1.3 takes over below about 9 pixels.
        QPen pen(Qt::white, qMax<qreal>(1.3, r.width() / 7));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const qreal m = r.width() * 0.30;
        p.drawLine(QPointF(m, r.height() * 0.30), QPointF(r.width() - m, r.height() * 0.70));
        p.drawLine(QPointF(r.width() - m, r.height() * 0.30), QPointF(m, r.height() * 0.70));
    });
}

} // namespace

int main(int argc, char **argv)
{
    // This must come before QGuiApplication is built, as its constructor loads the platform
    // plugin. Offscreen lets the tool run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application is built, because QGuiApplication removes the Qt options it
    // recognises from argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: drawcontrolimages <folder>\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);

    tabBackground("imageInactiveTab", QColor(246, 248, 251), QColor(214, 222, 232), QColor(170, 180, 194));
    tabBackground("imageHottrackTab", QColor(250, 253, 255), QColor(190, 222, 250), QColor(120, 170, 220));
    tabBackground("imageNavigateWarning", QColor(255, 250, 220), QColor(255, 214, 120), QColor(220, 160, 60));

    closeMark("imageTabClose11x11", 11, 11, QColor(196, 64, 52));
    closeMark("imageCloseCapdTab", 32, 32, QColor(196, 64, 52));

    checkBox("imageChecked11x11", 11, 11, true);
    checkBox("imageUnChecked11x11", 11, 11, false);
    checkBox("imageChecked9x9", 9, 9, true);
    checkBox("imageUnChecked9x9", 9, 9, false);

    shield("ImageTRUSTEDBitmap", 16, QColor(30, 110, 220), 5);
    shield("ImageCAUTIOUSBitmap", 16, QColor(230, 170, 20), 3);
    shield("ImageJUNGLEBitmap", 16, QColor(40, 160, 60), 1);
    shield("imageTrusted12x12", 12, QColor(30, 110, 220), 5);
    shield("imageCautious12x12", 12, QColor(230, 170, 20), 3);
    shield("imageJungle12x12", 12, QColor(40, 160, 60), 1);

    save("imageRediZevuActive", 8, 8, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(QColor(150, 30, 0), 1));
        p.setBrush(QColor(255, 90, 20));
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    save("imageRediZevuInactive", 8, 8, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.setBrush(QColor(225, 225, 225));
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    });

    save("imageDragCloner", 7, 11, [](QPainter &p, const QRectF &) {
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int y = 1; y < 11; y += 3)
            for (int x = 1; x < 7; x += 3) {
                // Each grip dot is a 2x2 square whose lower right pixel is then painted white;
                // steps of 3 leave one clear pixel between dots, with columns starting at x = 1
                // and 4.
                p.fillRect(x, y, 2, 2, QColor(90, 110, 140));
                p.fillRect(x + 1, y + 1, 1, 1, Qt::white);
            }
    });
    save("imageArrowCloner", 7, 6, [](QPainter &p, const QRectF &) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 60, 100));
        p.drawPolygon(QPolygonF({ QPointF(0, 1), QPointF(7, 1), QPointF(3.5, 5.5) }));
    });
    // Image 0 of the icon list: the default page icon, a small globe.
    save("ilistCorvalAndSessionICONS_0", 16, 16, [](QPainter &p, const QRectF &r) {
        const QRectF c = r.adjusted(1, 1, -1, -1);
        // The gradient's centre is moved from (8, 8) to (6, 6), so the light spot sits at the
        // upper left and the globe looks round.
        QRadialGradient g(c.center() - QPointF(2, 2), 8);
        g.setColorAt(0, QColor(150, 210, 255));
        g.setColorAt(1, QColor(20, 100, 200));
        p.setPen(QPen(QColor(10, 60, 140), 1));
        p.setBrush(g);
        p.drawEllipse(c);
        p.setPen(QPen(QColor(255, 255, 255, 170), 0.8));
        p.setBrush(Qt::NoBrush);
        // A narrow ellipse of the globe's full height serves as a meridian, and the line after it
        // as the equator.
        p.drawEllipse(QRectF(c.center().x() - 3, c.top(), 6, c.height()));
        p.drawLine(QPointF(c.left(), c.center().y()), QPointF(c.right(), c.center().y()));
    });
    return 0;
}
