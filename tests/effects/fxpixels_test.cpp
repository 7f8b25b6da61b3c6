// The picture editor's pixel engine on tiny pictures whose every pixel is known.
#include "effects/effectslist.h"
#include "effects/fxpixels.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <functional>

namespace {

// Builds small RGB32 pictures, runs the Fx functions and the FxEffects list on them, and compares
// sizes and pixels with values worked out by hand. Some functions change the picture passed to
// them, so a test gives those a fresh or copied picture; others return a new picture and leave the
// input alone. The expected numbers also fix rounding, clamping and wrap-around, so a change in
// the engine's arithmetic shows up here even when the result looks the same to the eye. The tests
// share nothing but constants and can run in any order.
QImage picture(int w, int h, QRgb fill)
{
    QImage p(w, h, QImage::Format_RGB32);
    p.fill(fill);
    return p;
}

// A picture from rows of grey values.
QImage greys(const std::vector<std::vector<int>> &rows)
{
    // The first row sets the width and the others are indexed unchecked, so the list must not be
    // empty and no row may be shorter than the first.
    QImage p(int(rows.front().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, qRgb(rows[y][x], rows[y][x], rows[y][x]));
    return p;
}

// Reads back the red channel alone, as rows that compare directly with nested lists. That is
// enough for grey results; where the channels can differ, compare whole pixels instead.
std::vector<std::vector<int>> reds(const QImage &p)
{
    std::vector<std::vector<int>> out(p.height(), std::vector<int>(p.width()));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            out[y][x] = qRed(p.pixel(x, y));
    return out;
}

// The three channels differ within each colour, so a mix-up of channels would show as well as a
// misplaced pixel.
const QRgb L = qRgb(10, 20, 30);
const QRgb R = qRgb(200, 100, 50);

} // namespace

TEST(FxPixels, IncomingPicturesKeepTheirLargerSideAt1280AtMost)
{
    struct Case
    {
        QSize in, out;
    };
    // The smaller side is scaled by the same ratio and rounded: 2000 x 1000 gives 1000 x 1280 /
    // 2000 = 640, and 1281 x 100 gives 99.92, which has to come out as 100. In the last case 1 x
    // 0.64 must stay 1 and not drop to 0.
    const Case cases[] = {
        { { 2000, 1000 }, { 1280, 640 } }, { { 1000, 2000 }, { 640, 1280 } }, { { 1280, 1280 }, { 1280, 1280 } },
        { { 1281, 100 }, { 1280, 100 } }, // the larger side decides, so the width drops to the limit
        { { 0, 0 }, { 500, 500 } },        { { 300, 200 }, { 300, 200 } },    { { 1, 2000 }, { 1, 1280 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Fx::LimitedPictureSize(c.in), c.out) << c.in.width() << "x" << c.in.height();
    // An empty picture becomes a white 500 x 500 one; a one-pixel-wide column resizes without
    // reading beyond its row.
    const QImage blank = Fx::ApplyIncomingLimit(QImage());
    EXPECT_EQ(blank.size(), QSize(500, 500));
    EXPECT_EQ(blank.pixel(250, 250), qRgb(255, 255, 255));
    const QImage column = Fx::ApplyIncomingLimit(picture(1, 2000, qRgb(7, 8, 9)));
    // Stops the test on a wrong size, because the read of row 1279 below would then lie outside
    // the picture.
    ASSERT_EQ(column.size(), QSize(1, 1280));
    EXPECT_EQ(column.pixel(0, 1279), qRgb(7, 8, 9));
}

TEST(FxPixels, SmoothResizeInterpolatesIn16Dot16FixedPoint)
{
    // The source step is (2 - 1) / 3 of a pixel, so the columns sample at 0, 1/3 and 2/3: 200 / 3
    // = 66.7 is cut to 66 and 133.3 to 133. The last column therefore does not reach 200.
    const QImage out = Fx::SmoothResizeBitmap(greys({ { 0, 200 } }), QSize(3, 1));
    EXPECT_EQ(reds(out), (std::vector<std::vector<int>> { { 0, 66, 133 } }));
    // By the step used above this would give 5, 5, so a resize to the same size has to hand back
    // the pixels as they are.
    const QImage same = Fx::SmoothResizeBitmap(greys({ { 5, 6 } }), QSize(2, 1));
    EXPECT_EQ(reds(same), (std::vector<std::vector<int>> { { 5, 6 } }));
}

TEST(FxPixels, RightAngleRotationsMirrorAndFlipMoveWholePixels)
{
    QImage lr = picture(2, 1, L);
    lr.setPixel(1, 0, R);
    // Each turn starts from its own copy, since the rotation changes its argument. After 90
    // degrees the left pixel is on top, which is clockwise; after 270 the right one is.
    QImage r90 = lr;
    Fx::Rotate90Degrees(r90);
    ASSERT_EQ(r90.size(), QSize(1, 2));
    EXPECT_EQ(r90.pixel(0, 0), L);
    EXPECT_EQ(r90.pixel(0, 1), R);
    QImage r270 = lr;
    Fx::Rotate270Degrees(r270);
    ASSERT_EQ(r270.size(), QSize(1, 2));
    EXPECT_EQ(r270.pixel(0, 0), R);
    EXPECT_EQ(r270.pixel(0, 1), L);
    QImage r180 = lr;
    Fx::Rotate180Degrees(r180);
    EXPECT_EQ(r180.pixel(0, 0), R);
    EXPECT_EQ(r180.pixel(1, 0), L);

    QImage abc = greys({ { 1, 2, 3 } });
    Fx::MirrorHorizontal24(abc);
    EXPECT_EQ(reds(abc), (std::vector<std::vector<int>> { { 3, 2, 1 } }));
    // A single row tells the two functions apart: mirroring would reverse it, flipping must not.
    QImage oneRow = greys({ { 1, 2, 3 } });
    Fx::FlipVertical24(oneRow);
    EXPECT_EQ(reds(oneRow), (std::vector<std::vector<int>> { { 1, 2, 3 } }));
    QImage column = greys({ { 1 }, { 2 }, { 3 } });
    Fx::FlipVertical24(column);
    EXPECT_EQ(reds(column), (std::vector<std::vector<int>> { { 3 }, { 2 }, { 1 } }));
    // A 3 x 2 picture turned four times comes back as it was.
    QImage turned = greys({ { 1, 2, 3 }, { 4, 5, 6 } });
    // The sides are unequal, so width and height swap on each turn (3 x 2, 2 x 3 and so on) and a
    // mix-up of the two would not cancel out.
    for (int i = 0; i < 4; ++i)
        Fx::Rotate90Degrees(turned);
    EXPECT_EQ(reds(turned), (std::vector<std::vector<int>> { { 1, 2, 3 }, { 4, 5, 6 } }));
}

TEST(FxPixels, CropKeepsTheInsideOfTheRubberBand)
{
    // The band's outline is left out on all sides: the left edge moves from 10 to 11 and the width
    // is 110 - 10 - 2 = 98. The next line drags the same band from the opposite corner and must
    // give the same rectangle.
    EXPECT_EQ(Fx::CropInside(10, 10, 110, 60, QSize(200, 200)), QRect(11, 11, 98, 48));
    EXPECT_EQ(Fx::CropInside(110, 60, 10, 10, QSize(200, 200)), QRect(11, 11, 98, 48));
    // A click without a drag, or a band with nothing inside its outline, crops nothing.
    EXPECT_TRUE(Fx::CropInside(5, 5, 5, 5, QSize(200, 200)).isEmpty());
    EXPECT_TRUE(Fx::CropInside(5, 5, 7, 7, QSize(200, 200)).isEmpty());
    // The smallest band that still crops something: 8 - 5 - 2 = 1 pixel. One pixel less, as in the
    // line above, leaves 0.
    EXPECT_EQ(Fx::CropInside(5, 5, 8, 8, QSize(200, 200)), QRect(6, 6, 1, 1));
}

TEST(FxPixels, RepositionMovesThePictureOnAWhiteCanvasWithin1280)
{
    // 3 x 2 greys 10 20 30 / 40 50 60; W marks the white canvas.
    const QImage start = greys({ { 10, 20, 30 }, { 40, 50, 60 } });
    const int W = 255;
    struct Case
    {
        QPoint offset;
        Fx::RepositionOutcome outcome;
        std::vector<std::vector<int>> reds;
    };
    // A positive offset adds white at the left or top and enlarges the canvas; a negative one cuts
    // pixels off. The picture is Gone once the offset reaches its full width of 3 or height of 2.
    // The limit counts the enlarged side: 1277 + 3 = 1280 is still allowed, while 1278 + 3 and
    // 1279 + 2 are 1281 and refused.
    const Case cases[] = {
        { { 0, 0 }, Fx::RepositionOutcome::Moved, { { 10, 20, 30 }, { 40, 50, 60 } } },
        { { 1, 1 }, Fx::RepositionOutcome::Moved, { { W, W, W, W }, { W, 10, 20, 30 }, { W, 40, 50, 60 } } },
        { { -1, 0 }, Fx::RepositionOutcome::Moved, { { 20, 30 }, { 50, 60 } } },
        { { -2, -1 }, Fx::RepositionOutcome::Moved, { { 60 } } },
        { { -3, 0 }, Fx::RepositionOutcome::Gone, {} },
        { { 0, -2 }, Fx::RepositionOutcome::Gone, {} },
        { { 1277, 0 }, Fx::RepositionOutcome::Moved, {} },
        { { 1278, 0 }, Fx::RepositionOutcome::TooLarge, {} },
        { { 0, 1279 }, Fx::RepositionOutcome::TooLarge, {} },
    };
    for (const Case &c : cases) {
        Fx::RepositionOutcome outcome = Fx::RepositionOutcome::Moved;
        const QImage moved = Fx::RepositionPicture(start, c.offset, &outcome);
        SCOPED_TRACE(testing::Message() << c.offset.x() << "," << c.offset.y());
        EXPECT_EQ(outcome, c.outcome);
        // A null picture comes back exactly when the move is refused, so a caller may test either
        // the outcome or the picture.
        EXPECT_EQ(moved.isNull(), c.outcome != Fx::RepositionOutcome::Moved);
        // The empty list stands for both the refused moves and the 1280-pixel-wide result, whose
        // pixels are not compared.
        if (!c.reds.empty()) {
            EXPECT_EQ(reds(moved), c.reds);
        }
    }
    // The outcome pointer is optional; a caller that passes nullptr still gets the moved picture.
    EXPECT_EQ(Fx::RepositionPicture(start, { 1277, 0 }, nullptr).size(), QSize(1280, 2));
}

TEST(FxPixels, ButtonizeLightensTopLeftAndDarkensBottomRightCornersTwice)
{
    QImage p =
        greys({ { 100, 100, 100, 100 }, { 100, 100, 100, 100 }, { 100, 100, 100, 100 }, { 100, 100, 100, 100 } });
    // At 255 the changes reach their ends, 100 + 155 = 255 and 100 - 100 = 0, so the result is a
    // map of the light and the dark side. With a border of 1 the inner four pixels change too.
    Fx::Buttonize(p, 1, 255);
    EXPECT_EQ(reds(p),
              (std::vector<std::vector<int>> {
                  { 255, 255, 255, 0 }, { 255, 255, 0, 0 }, { 255, 255, 0, 0 }, { 255, 0, 0, 0 } }));
    // Amount 51 lightens 100 to 100 + 51 x 155 / 255 = 131 and darkens it to 100 - 20 = 80.
    QImage q = greys({ { 100, 100, 100 }, { 100, 100, 100 }, { 100, 100, 100 } });
    Fx::Buttonize(q, 0, 51);
    EXPECT_EQ(q.pixel(0, 0), qRgb(100, 100, 100)); // no border: unchanged
    Fx::Buttonize(q, 1, 51);
    EXPECT_EQ(qRed(q.pixel(1, 0)), 131);
    EXPECT_EQ(qRed(q.pixel(1, 2)), 80);
    // A border far wider than the picture touches nothing outside it.
    QImage wide = picture(100, 80, qRgb(100, 100, 100));
    Fx::Buttonize(wide, 500, 40);
    EXPECT_EQ(wide.size(), QSize(100, 80));
}

TEST(FxPixels, RipplesMovePixelsDownByTheirOffsets)
{
    // Row y holds the grey y x 10, so a value read back names the row it came from.
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < 8; ++y)
        rows.push_back(std::vector<int>(5, y * 10));
    QImage p = greys(rows);
    Fx::RippleTooth(p, 3); // offsets 0, 1, 2, 3, 0 along each row
    const auto out = reds(p);
    std::vector<int> col1, col3, col4;
    for (int y = 0; y < 8; ++y) {
        col1.push_back(out[y][1]);
        col3.push_back(out[y][3]);
        col4.push_back(out[y][4]);
    }
    // The first 8 - 3 = 5 rows of a column move down by its offset and the other places keep their
    // old values. With offset 1, rows 0 to 4 land on 1 to 5 while 60 and 70 stay.
    EXPECT_EQ(col1, (std::vector<int> { 0, 0, 10, 20, 30, 40, 60, 70 }));
    // Moved pixels have to come from the original picture: row 6 shows 30 from row 3, although row
    // 3 itself now holds 0.
    EXPECT_EQ(col3, (std::vector<int> { 0, 10, 20, 0, 10, 20, 30, 40 }));
    EXPECT_EQ(col4, (std::vector<int> { 0, 10, 20, 30, 40, 50, 60, 70 }));
    // Amplitude 0, a one-pixel-high picture, and a wave on a picture too low for it change nothing.
    for (auto run : { +[](QImage &q) { Fx::RippleTooth(q, 0); }, +[](QImage &q) { Fx::RippleRandom(q, 0); },
                      +[](QImage &q) { Fx::Wave(q, 3, 1, 0); } }) {
        // The unary plus in the list turns the lambdas into one function pointer type; without it
        // their types differ and the loop's list could not be deduced.
        QImage same = greys(rows);
        run(same);
        EXPECT_EQ(reds(same), rows);
    }
    QImage flat = greys({ { 1, 2, 3, 4 } });
    Fx::RippleRandom(flat, 20);
    EXPECT_EQ(reds(flat), (std::vector<std::vector<int>> { { 1, 2, 3, 4 } }));
}

TEST(FxPixels, MosaicSprayAndColourZones)
{
    const std::vector<std::vector<int>> rows = { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } };
    QImage one = greys(rows);
    Fx::Mosaic(one, 1);
    EXPECT_EQ(reds(one), rows);
    QImage two = greys(rows);
    Fx::Mosaic(two, 2);
    // Each block takes the colour of its top left pixel, and blocks cut off by the right or bottom
    // edge do the same: the last column shows 3 and 9, the last row 7 and 9.
    EXPECT_EQ(reds(two), (std::vector<std::vector<int>> { { 1, 1, 3 }, { 1, 1, 3 }, { 7, 7, 9 } }));
    QImage big = greys(rows);
    Fx::Mosaic(big, 10);
    EXPECT_EQ(reds(big), (std::vector<std::vector<int>> { { 1, 1, 1 }, { 1, 1, 1 }, { 1, 1, 1 } }));
    QImage sprayed = greys(rows);
    Fx::Spray(sprayed, 1);
    EXPECT_EQ(reds(sprayed), rows);

    // The three calls build on one another. Depth 0 gives the mean, (10 + 20 + 30) / 3 = 20. Depth
    // 50 then adds twice the depth to red, 20 + 100 = 120, and once to green, 20 + 50 = 70. Depth
    // 200 adds 400 to red, which is clamped to 255.
    QImage sepia = picture(1, 1, qRgb(10, 20, 30));
    Fx::BitmapVariableSepia(sepia, 0);
    EXPECT_EQ(sepia.pixel(0, 0), qRgb(20, 20, 20));
    Fx::BitmapVariableSepia(sepia, 50);
    EXPECT_EQ(sepia.pixel(0, 0), qRgb(120, 70, 20));
    Fx::BitmapVariableSepia(sepia, 200);
    EXPECT_EQ(qRed(sepia.pixel(0, 0)), 255);

    // The kept channel is multiplied by the factor and wraps modulo 256 instead of being clamped:
    // 200 x -1 = -200 becomes 56, and for green 100 x -0.5 = -50 becomes 206. The other two
    // channels go to 0.
    QImage red = picture(1, 1, qRgb(200, 90, 40));
    Fx::KeepRed(red, -1.0);
    EXPECT_EQ(red.pixel(0, 0), qRgb(56, 0, 0));
    QImage green = picture(1, 1, qRgb(200, 100, 40));
    Fx::KeepGreen(green, -0.5);
    EXPECT_EQ(green.pixel(0, 0), qRgb(0, 206, 0));
    QImage blue = picture(1, 1, qRgb(200, 100, 40));
    Fx::KeepBlue(blue, 1.0);
    EXPECT_EQ(blue.pixel(0, 0), qRgb(0, 0, 40));

    QImage t = picture(1, 1, qRgb(100, 50, 200));
    // With the last argument false, a match sets just the tested channel to 255. With true, as in
    // the second call, the whole pixel turns black; its green of 50 equals the lower bound.
    Fx::ThresholdChannel(t, Fx::Channel::Red, 99, 101, false);
    EXPECT_EQ(t.pixel(0, 0), qRgb(255, 50, 200));
    Fx::ThresholdChannel(t, Fx::Channel::Green, 50, 60, true);
    EXPECT_EQ(t.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(FxPixels, FloodFillRecoloursTheConnectedAreaByItsKind)
{
    // One colour, tolerance 0: every pixel matches the seed and takes the fill colour.
    QImage all = picture(4, 3, qRgb(9, 9, 9));
    Fx::FloodFill(all, 1, 1, QColor(250, 0, 0), QColor(9, 9, 9), 0, 0, 0.5, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(all.pixel(x, y), qRgb(250, 0, 0));
    // A seed none of whose neighbours matches is left alone, and so is everything else.
    QImage lonely = greys({ { 0, 0, 0 }, { 0, 200, 0 }, { 0, 0, 0 } });
    Fx::FloodFill(lonely, 1, 1, QColor(255, 0, 0), QColor(200, 200, 200), 0, 0, 0.5, 0);
    EXPECT_EQ(reds(lonely), (std::vector<std::vector<int>> { { 0, 0, 0 }, { 0, 200, 0 }, { 0, 0, 0 } }));
    // The fill stops at pixels beyond the tolerance (150 x 0.5 = 75 from the seed).
    QImage wall = greys({ { 100, 170, 180, 100 } });
    // The distance is measured from the seed, not from the neighbour: 170 is 70 away and fills,
    // 180 is 80 away and stops the fill although it is only 10 from 170. The last pixel equals the
    // seed but cannot be reached.
    Fx::FloodFill(wall, 0, 0, QColor(0, 0, 0), QColor(100, 100, 100), 0.5, 0, 0.5, 0);
    EXPECT_EQ(reds(wall), (std::vector<std::vector<int>> { { 0, 0, 180, 100 } }));

    struct Kind
    {
        int kind;
        int in;
        double keep;
        int out;
    };
    // The last three kinds run with keep 0, so the fill's full effect shows. For Saturate, 1.5 x
    // 101 - 127.5 = 24, while 51 gives -51 and is clamped to 0.
    const Kind kinds[] = {
        { 0, 100, 0.99, 99 }, // 0.99 x 100 + 0.01 x 0
        { 2, 200, 0, 255 }, // + Lighten: 1.5 x 200 clamped
        { 2, 100, 0, 150 },   { 3, 101, 0, 24 }, // + Saturate: 1.5 x c - 127.5
        { 3, 51, 0, 0 },      { 1, 120, 0, 120 }, // Hue on grey stays grey
    };
    for (const Kind &k : kinds) {
        // Two equal pixels are needed, because a seed without a matching neighbour is left alone.
        QImage p = greys({ { k.in, k.in } });
        Fx::FloodFill(p, 0, 0, QColor(0, 0, 255), QColor(k.in, k.in, k.in), 0, k.kind, 0.5, k.keep);
        EXPECT_EQ(qRed(p.pixel(0, 0)), k.out) << "kind " << k.kind << " from " << k.in;
        EXPECT_EQ(qRed(p.pixel(1, 0)), k.out) << "kind " << k.kind << " from " << k.in;
    }
    // A large one-colour picture fills to its last pixel.
    QImage large = picture(1280, 1280, qRgb(1, 2, 3));
    Fx::FloodFill(large, 640, 640, QColor(4, 5, 6), QColor(1, 2, 3), 0, 0, 0.5, 0);
    EXPECT_EQ(large.pixel(0, 0), qRgb(4, 5, 6));
    EXPECT_EQ(large.pixel(1279, 1279), qRgb(4, 5, 6));
}

TEST(FxPixels, HueSlidesEveryPixelToOneHue)
{
    // Hue 282 lies 42/60 = 0.7 of the way from blue to magenta. Saturation 30 lowers the weakest
    // channel to 255 - 30 = 225, and red comes to 225 + 0.7 x 30 = 246. Black has no brightness to
    // colour and stays black.
    const QImage white = Fx::UpdateHue(picture(2, 1, qRgb(255, 255, 255)), 282, 30);
    EXPECT_EQ(white.pixel(0, 0), qRgb(246, 225, 255)); // pale violet
    const QImage black = Fx::UpdateHue(picture(2, 1, qRgb(0, 0, 0)), 282, 30);
    EXPECT_EQ(black.pixel(1, 0), qRgb(0, 0, 0));

    double h, l, s, r, g, b;
    // The results come back as hue, lightness, saturation, and HSLToRGB takes them in that same
    // order. All are doubles, so swapping the last two would still compile.
    Fx::RGBToHSL(1.0, 0.0, 0.0, h, l, s);
    EXPECT_DOUBLE_EQ(h, 0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_DOUBLE_EQ(s, 1);
    Fx::RGBToHSL(0.2, 0.4, 0.6, h, l, s);
    Fx::HSLToRGB(h, l, s, r, g, b);
    EXPECT_NEAR(r, 0.2, 1e-9);
    EXPECT_NEAR(g, 0.4, 1e-9);
    EXPECT_NEAR(b, 0.6, 1e-9);
    EXPECT_FALSE(Fx::HSVtoRGB(120, 0, 100, r, g, b)); // saturation 0 with a hue: colour error
}

TEST(FxPixels, FeatherMaskFadesTheEdgeAndBlendsBetweenTheTwoPictures)
{
    const QImage before = picture(3, 1, qRgb(0, 0, 0));
    const QImage after = picture(3, 1, qRgb(200, 100, 50));
    // The mask is the weight of the first picture: 255 shows it alone, 0 shows the second alone,
    // and 128 mixes about half, 200 x 128 / 255 = 100.
    const QImage mask = greys({ { 255, 128, 0 } });
    const QImage blended = Fx::BlendThroughMask(after, before, mask);
    EXPECT_EQ(blended.pixel(0, 0), qRgb(200, 100, 50));
    EXPECT_EQ(blended.pixel(1, 0), qRgb(100, 50, 25));
    EXPECT_EQ(blended.pixel(2, 0), qRgb(0, 0, 0));
    // Pictures of unequal size are refused with a null picture.
    EXPECT_TRUE(Fx::BlendThroughMask(after, picture(2, 1, 0), mask).isNull());

    // A 5-pixel feather of a rectangle selection: white inside (the whole inside, the smoothing
    // does not wear it down), black well outside, grey across the edge.
    const QImage feathered = Fx::BuildFeatherMask(QSize(60, 60), 5, QRect(20, 20, 20, 20), {}, 5);
    EXPECT_EQ(qRed(feathered.pixel(30, 30)), 255);
    EXPECT_EQ(qRed(feathered.pixel(24, 24)), 255);
    EXPECT_EQ(qRed(feathered.pixel(5, 30)), 0);
    // Column 17 lies 3 pixels outside the selection, which starts at 20, so the fade reaches
    // outwards. The grey is checked only as a range, not as an exact value.
    const int edge = qRed(feathered.pixel(17, 30));
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    // The pasted selection without feather: the processed picture exactly inside the rectangle.
    const QImage pasted = Fx::PasteInsideSelection(picture(10, 10, qRgb(9, 9, 9)), picture(10, 10, qRgb(1, 1, 1)), 5,
                                                   QRect(2, 2, 3, 3), {});
    // The rectangle covers 2 to 4 in both directions, so 4 is the last pixel pasted while 5 and 1
    // keep the old colour.
    EXPECT_EQ(pasted.pixel(2, 2), qRgb(9, 9, 9));
    EXPECT_EQ(pasted.pixel(4, 4), qRgb(9, 9, 9));
    EXPECT_EQ(pasted.pixel(5, 5), qRgb(1, 1, 1));
    EXPECT_EQ(pasted.pixel(1, 2), qRgb(1, 1, 1));
}

TEST(FxPixels, TransformScalesAndRotatesOntoTheSwatchColour)
{
    Fx::TTransform half;
    // Scales are percentages: 50 turns 8 x 6 into 4 x 3.
    half.scaleX = half.scaleY = 50;
    EXPECT_EQ(Fx::ApplyTransform(picture(8, 6, qRgb(1, 2, 3)), half, Qt::white).size(), QSize(4, 3));
    Fx::TTransform turn;
    turn.rotation = 45;
    const QImage rotated = Fx::ApplyTransform(picture(8, 8, qRgb(200, 0, 0)), turn, QColor(0, 0, 255));
    // The canvas grows to hold the turned square, whose diagonal is 8 x 1.41 = 11.3 pixels.
    EXPECT_GT(rotated.width(), 10);
    EXPECT_EQ(rotated.pixel(0, 0), qRgb(0, 0, 255)); // the corners take the swatch colour
    EXPECT_EQ(rotated.pixel(rotated.width() / 2, rotated.height() / 2), qRgb(200, 0, 0));
    Fx::TTransform quarter;
    quarter.rotation = 90;
    EXPECT_EQ(Fx::ApplyTransform(picture(8, 4, 0), quarter, Qt::white).size(), QSize(4, 8));
}

TEST(FxEffectsList, FortyOneEntriesFoundByTextEachRunning)
{
    // The count is fixed, so adding or removing an effect means changing this number too.
    ASSERT_EQ(FxEffects::Entries().size(), 41);
    const FxEffects::TEffectEntry *zone = FxEffects::Find(QStringLiteral("Zone Red"));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->minStrength, -10);
    EXPECT_EQ(zone->maxStrength, 10);
    // The search is case-sensitive and yields nullptr for an unknown text, so callers have to
    // check before using the entry.
    EXPECT_EQ(FxEffects::Find(QStringLiteral("zone red")), nullptr);
    // Every entry runs on a small picture at its default strength and keeps it 24-bit.
    QImage base(16, 12, QImage::Format_RGB32);
    // The factors keep each channel below 256 (at most 225, 220 and 208), so the gradients do not
    // wrap.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            base.setPixel(x, y, qRgb(x * 15, y * 20, (x + y) * 8));
    for (const FxEffects::TEffectEntry &e : FxEffects::Entries()) {
        QImage p = base;
        EXPECT_TRUE(FxEffects::RunEffect(p, QLatin1String(e.name), e.defaultStrength, 4, Qt::black)) << e.name;
        EXPECT_EQ(p.format(), QImage::Format_RGB32) << e.name;
        EXPECT_EQ(p.size(), base.size()) << e.name;
    }
    // Posterize at 45 steps channels down to multiples of 115; a second run changes nothing more.
    QImage poster = greys({ { 0, 114, 115, 240 } });
    FxEffects::RunEffect(poster, QStringLiteral("Posterize"), 45, 4, Qt::black);
    // Each value drops to the multiple of 115 at or below it: 114 to 0, 240 to 230.
    EXPECT_EQ(reds(poster), (std::vector<std::vector<int>> { { 0, 0, 115, 230 } }));
    // The negative of a negative is the picture.
    QImage twice = base;
    FxEffects::RunEffect(twice, QStringLiteral("Negative"), 0, 4, Qt::black);
    FxEffects::RunEffect(twice, QStringLiteral("Negative"), 0, 4, Qt::black);
    EXPECT_EQ(twice, base);
    // The solid frame paints its width in the swatch colour inside the edge.
    QImage framed = picture(10, 10, qRgb(255, 255, 255));
    FxEffects::RunEffect(framed, QStringLiteral("Frame, Solid"), 0, 2, QColor(1, 2, 3));
    // A width of 2 paints columns 0 and 1; column 2 is the first one left white.
    EXPECT_EQ(framed.pixel(1, 5), qRgb(1, 2, 3));
    EXPECT_EQ(framed.pixel(2, 5), qRgb(255, 255, 255));
}

// Timings of the engine on a 1280 x 960 picture, for comparing with other tools; run by hand
// with --gtest_also_run_disabled_tests.
TEST(FxPixels, DISABLED_TimingsOnA1280x960Picture)
{
    QImage base(1280, 960, QImage::Format_RGB32);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            base.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
    // Saves the input so that another tool can be timed on the same pixels.
    base.save(QStringLiteral("/tmp/fxbench.png"));
    auto time = [&](const char *what, const std::function<void(QImage &)> &run) {
        // The deep copy is made before the clock starts. A plain assignment would share the pixels
        // with base, and the first write would then copy them inside the measured time.
        QImage p = base.copy();
        QElapsedTimer t;
        t.start();
        run(p);
        std::printf("%-12s %6lld ms\n", what, static_cast<long long>(t.elapsed()));
    };
    time("Blur", [](QImage &p) { Fx::RunNamedFilter(p, QStringLiteral("Blur")); });
    time("Sepia", [](QImage &p) { Fx::BitmapVariableSepia(p, 34); });
    time("Rotate 45", [](QImage &p) {
        Fx::TTransform t;
        t.rotation = 45;
        // ApplyTransform returns a new picture, so the time includes creating it.
        p = Fx::ApplyTransform(p, t, Qt::white);
    });
    time("Scale 50 %", [](QImage &p) {
        Fx::TTransform t;
        t.scaleX = t.scaleY = 50;
        p = Fx::ApplyTransform(p, t, Qt::white);
    });
}
