// The editor's brushes, shapes and Magic Paste blend on small pictures whose pixels are known.
#include "effects/fxbrushes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace {

QImage plain(int w, int h, QRgb fill)
{
    QImage p(w, h, QImage::Format_RGB32);
    p.fill(fill);
    return p;
}

// The picture as rows of characters: '#' where the pixel is `ink`, '.' where it is `paper`,
// '?' elsewhere.
std::string rows(const QImage &p, QRgb ink, QRgb paper = qRgb(255, 255, 255))
{
    std::string out;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const QRgb c = p.pixel(x, y) & 0xffffff;
            out += c == (ink & 0xffffff) ? '#' : c == (paper & 0xffffff) ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

std::string figure(int size, Fx::BrushShape shape)
{
    const QImage f = Fx::BrushFigure(size, shape).convertToFormat(QImage::Format_RGB32);
    return rows(f, qRgb(255, 255, 255), qRgb(0, 0, 0));
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

} // namespace

TEST(FxBrushes, FiguresFollowTheirShapes)
{
    EXPECT_EQ(figure(4, Fx::BrushShape::Square), "####\n####\n####\n####\n");
    // The bars of 8: rows 2 to 4 across, columns 2 to 4 down (the right and bottom edges left out).
    EXPECT_EQ(figure(8, Fx::BrushShape::Horizontal),
              "........\n........\n#######.\n#######.\n#######.\n"
              "........\n........\n........\n");
    EXPECT_EQ(figure(8, Fx::BrushShape::Vertical),
              "..###...\n..###...\n..###...\n..###...\n..###...\n"
              "..###...\n..###...\n........\n");
    const std::string round = figure(8, Fx::BrushShape::Round);
    EXPECT_EQ(round.substr(0, 9), "..####..\n"); // the corners stay out
    EXPECT_EQ(round.substr(27, 9), "########\n");
    // The slashes run corner to corner, each the other's mirror.
    const QImage left = Fx::BrushFigure(8, Fx::BrushShape::LeftSlash);
    const QImage right = Fx::BrushFigure(8, Fx::BrushShape::RightSlash);
    EXPECT_EQ(left.mirrored(true, false), right);
    auto in = [&left](int x, int y) { return left.constScanLine(y)[x] != 0; };
    EXPECT_TRUE(in(0, 7));
    EXPECT_TRUE(in(7, 0));
    EXPECT_TRUE(in(4, 3));
    EXPECT_FALSE(in(0, 0));
    EXPECT_FALSE(in(7, 7));
}

TEST(FxBrushes, AirBrushDabsMoveTheFigureTowardsTheColourByTheIntensity)
{
    std::uint32_t seed = 1;
    QImage p = plain(8, 8, kWhite);
    Fx::AirBrushDab(p, 4, 4, 4, Fx::BrushShape::Square, QColor(0, 0, 0), 50, seed);
    // A square of 4 centred on (4, 4) covers 2..5 each way; white moves half-way to black
    // (127.5 rounds to the even 128).
    EXPECT_EQ(rows(p, qRgb(128, 128, 128)),
              "........\n........\n..####..\n..####..\n..####..\n..####..\n"
              "........\n........\n");
    Fx::AirBrushDab(p, 4, 4, 4, Fx::BrushShape::Square, QColor(0, 0, 0), 50, seed);
    EXPECT_EQ(p.pixel(3, 3), qRgb(64, 64, 64)); // dabs build up
    // A dab at the edge paints what lies on the picture only.
    QImage edge = plain(4, 4, kWhite);
    Fx::AirBrushDab(edge, 0, 0, 4, Fx::BrushShape::Square, QColor(0, 0, 0), 100, seed);
    EXPECT_EQ(rows(edge, qRgb(0, 0, 0)), "##..\n##..\n....\n....\n");
    // A spray paints scattered drops inside the round figure only.
    QImage spray = plain(20, 20, kWhite);
    Fx::AirBrushDab(spray, 10, 10, 20, Fx::BrushShape::Spray, QColor(0, 0, 0), 100, seed);
    int drops = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            drops += spray.pixel(x, y) != kWhite;
    EXPECT_GT(drops, 5);
    EXPECT_LT(drops, 100);
    EXPECT_EQ(spray.pixel(0, 0), kWhite);
    EXPECT_EQ(spray.pixel(19, 0), kWhite);
}

TEST(FxBrushes, CloneBrushKeepsItsRangesAndBlendsThroughItsMask)
{
    Fx::TRFCloneBrush brush;
    EXPECT_EQ(brush.Size(), 40);
    EXPECT_EQ(brush.Intensity(), 10);
    struct Case
    {
        int size, intensity, keptSize, keptIntensity;
    };
    const Case cases[] = { { 3, 0, 40, 10 }, { 201, 101, 40, 10 }, { 4, 1, 4, 1 }, { 200, 100, 200, 100 } };
    for (const Case &c : cases) {
        Fx::TRFCloneBrush b;
        b.SetSize(c.size);
        b.SetIntensity(c.intensity);
        EXPECT_EQ(b.Size(), c.keptSize) << c.size;
        EXPECT_EQ(b.Intensity(), c.keptIntensity) << c.intensity;
        EXPECT_EQ(b.MaskBitmap().size(), QSize(c.keptSize, c.keptSize));
    }

    // The blend: half-way at 0.5, 5 % at 0.05, white where the mask is white.
    QImage under = plain(3, 1, qRgb(100, 0, 200));
    QImage mask = plain(3, 1, qRgb(200, 100, 0));
    mask.setPixel(2, 0, kWhite);
    const QImage half = Fx::TRFCloneBrush::BlendThroughMask(under, mask, 0.5);
    EXPECT_EQ(half.pixel(0, 0), qRgb(150, 50, 100));
    EXPECT_EQ(half.pixel(2, 0), kWhite);
    EXPECT_EQ(Fx::TRFCloneBrush::BlendThroughMask(under, mask, 0.05).pixel(0, 0), qRgb(105, 5, 190));
}

TEST(FxBrushes, CloneDabsCopyTheSourceAtTheOpacityExceptWhite)
{
    // Source: red, with a white column at x = 5.
    QImage source = plain(8, 8, kRed);
    for (int y = 0; y < 8; ++y)
        source.setPixel(5, y, kWhite);
    QImage canvas = plain(8, 8, kBlue);
    Fx::TRFCloneBrush brush;
    brush.SetSize(4);
    brush.SetShape(Fx::BrushShape::Square);
    brush.SetIntensity(100);
    brush.PaintCloneAt(canvas, 4, 4, source, 4, 4);
    // The dab covers 2..5 each way; the white source column leaves the canvas blue.
    EXPECT_EQ(rows(canvas, kRed, kBlue),
              "........\n........\n..###...\n..###...\n..###...\n..###...\n"
              "........\n........\n");
    // At 50 % each pixel goes half-way; a round brush leaves its corners alone.
    QImage round = plain(8, 8, kBlue);
    brush.SetShape(Fx::BrushShape::Round);
    brush.SetSize(8);
    brush.SetIntensity(50);
    brush.PaintCloneAt(round, 4, 4, plain(8, 8, kRed), 4, 4);
    EXPECT_EQ(round.pixel(4, 4), qRgb(128, 0, 128));
    EXPECT_EQ(round.pixel(0, 0), kBlue);
    // A source piece reaching past the source's edge copies nothing from beyond it.
    QImage edge = plain(8, 8, kBlue);
    brush.SetShape(Fx::BrushShape::Square);
    brush.SetSize(4);
    brush.SetIntensity(100);
    brush.PaintCloneAt(edge, 4, 4, plain(8, 8, kRed), 0, 0);
    EXPECT_EQ(rows(edge, kRed, kBlue),
              "........\n........\n........\n........\n....##..\n....##..\n"
              "........\n........\n");
}

TEST(FxBrushes, ShapesFillOrOutlineTheDraggedRectangle)
{
    const QRgb ink = qRgb(0, 0, 0);
    const QRgb fill = qRgb(0, 128, 0);
    Fx::TShapeStyle style;
    style.fill = QColor(fill);
    style.outline = QColor(ink);
    struct Case
    {
        int kind, width;
        bool transparent;
        QPoint from, to;
        std::string expected; // '#' outline, '.' picture, '?' fill
    };
    const Case cases[] = {
        // A solid rectangle in the swatch colour, right and bottom exclusive.
        { 1, 2, true, { 1, 1 }, { 5, 4 }, "......\n.????.\n.????.\n.????.\n......\n" },
        // Dragged the other way it is the same rectangle.
        { 1, 2, true, { 5, 4 }, { 1, 1 }, "......\n.????.\n.????.\n.????.\n......\n" },
        // An outline of 1 is one pixel round the edge; transparent keeps the picture inside.
        { 4, 1, true, { 0, 0 }, { 6, 5 }, "######\n#....#\n#....#\n#....#\n######\n" },
        // An outline of 2 lies inside the rectangle; filled shows the swatch inside.
        { 4, 2, false, { 0, 0 }, { 6, 6 }, "######\n######\n##??##\n##??##\n######\n######\n" },
        // Points beyond the picture keep the shape within it.
        { 4, 1, true, { 2, 2 }, { 50, 50 }, "......\n......\n..####\n..#..#\n..####\n" },
    };
    for (const Case &c : cases) {
        const int h = int(std::count(c.expected.begin(), c.expected.end(), '\n'));
        const int w = int(c.expected.find('\n'));
        QImage p = plain(w, h, kWhite);
        style.outlineWidth = c.width;
        style.transparent = c.transparent;
        Fx::DrawShape(p, c.kind, c.from, c.to, style);
        std::string got = rows(p, ink);
        std::string want = c.expected;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (p.pixel(x, y) == fill)
                    got[size_t(y * (w + 1) + x)] = '?';
        EXPECT_EQ(got, want) << "kind " << c.kind << " width " << c.width;
    }
    // A line dragged from right to left joins the two points as given.
    QImage line = plain(6, 3, kWhite);
    style.outlineWidth = 1;
    Fx::DrawShape(line, 20, QPoint(5, 1), QPoint(0, 1), style);
    EXPECT_EQ(rows(line, ink), "......\n######\n......\n");
    // An outlined ellipse keeps the picture at its centre and its corners.
    QImage ellipse = plain(20, 20, kWhite);
    style.outlineWidth = 2;
    style.transparent = true;
    Fx::DrawShape(ellipse, 5, QPoint(0, 0), QPoint(20, 20), style);
    EXPECT_EQ(ellipse.pixel(10, 10), kWhite);
    EXPECT_EQ(ellipse.pixel(0, 0), kWhite);
    EXPECT_EQ(ellipse.pixel(10, 0), ink);
    EXPECT_EQ(ellipse.pixel(0, 10), ink);
}

TEST(FxBrushes, MagicPasteBlendsSizesAndPaintsWithinTheLimit)
{
    // The blend: 100 paints the paste as it is, 50 averages, white stays white at every weight.
    QImage back = plain(3, 1, qRgb(100, 100, 100));
    QImage over = plain(3, 1, qRgb(200, 0, 51));
    over.setPixel(2, 0, kWhite);
    for (double t : { 0.01, 0.5, 1.0 })
        EXPECT_EQ(Fx::BitmapBlender24bit(back, over, t).pixel(2, 0), kWhite) << t;
    EXPECT_EQ(Fx::BitmapBlender24bit(back, over, 1.0).pixel(0, 0), qRgb(200, 0, 51));
    EXPECT_EQ(Fx::BitmapBlender24bit(back, over, 0.5).pixel(0, 0), qRgb(150, 50, 76)); // 75.5 to the even 76

    struct Size
    {
        QSize source, control;
        bool stretch;
        QSize shown;
    };
    const Size sizes[] = {
        { { 100, 50 }, { 400, 300 }, false, { 100, 50 } }, // small, not stretched: as it is
        { { 100, 50 }, { 400, 300 }, true, { 400, 200 } }, // stretched: fitted, aspect kept
        { { 800, 100 }, { 400, 300 }, false, { 400, 50 } }, // larger: fitted
        { { 100, 400 }, { 400, 300 }, false, { 75, 300 } },
        { { 400, 50 }, { 400, 300 }, false, { 400, 50 } }, // as wide as the control: fitted
    };
    for (const Size &s : sizes)
        EXPECT_EQ(Fx::MagicPasteShownSize(s.source, s.control, s.stretch), s.shown)
            << s.source.width() << "x" << s.source.height();

    // Painting beyond the picture grows it, never past 1280; what lies beyond is cut off.
    const QImage picture = plain(10, 10, kBlue);
    const QImage grown = Fx::PaintPasteOnto(picture, plain(4, 4, kRed), QPoint(8, 2));
    ASSERT_EQ(grown.size(), QSize(12, 10));
    EXPECT_EQ(grown.pixel(11, 5), kRed);
    EXPECT_EQ(grown.pixel(0, 0), kBlue);
    const QImage capped = Fx::PaintPasteOnto(plain(1270, 20, kBlue), plain(30, 30, kRed), QPoint(1260, 5));
    EXPECT_EQ(capped.size(), QSize(1280, 35));
    EXPECT_EQ(capped.pixel(1279, 10), kRed);
}
