// The gradient fill: every style paints its own picture, the blend runs from the start to the
// end colour, roll and colour balance move it, reverse swaps the colours, and a fill of its
// parent follows the parent's size and lies below the parent's controls.
#include "foundation/gradient.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <set>

namespace {

int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

TEST(GradientTest, EveryStyleLooksDifferent)
{
    TGradient g;
    g.setColorBegin(QColor(0, 0, 255));
    g.setColorEnd(QColor(255, 255, 0));
    ASSERT_EQ(TGradient::StyleNames().size(), TGradient::kStyleCount);
    std::set<QByteArray> pictures;
    for (int style = 1; style <= TGradient::kStyleCount; ++style) {
        g.setGradientStyle(style);
        ASSERT_EQ(g.GradientStyle(), style);
        const QImage image = g.Render(QSize(96, 32));
        pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), size_t(TGradient::kStyleCount));
    // A number outside the styles leaves the style alone.
    g.setGradientStyle(0);
    g.setGradientStyle(24);
    EXPECT_EQ(g.GradientStyle(), TGradient::kStyleCount);
}

TEST(GradientTest, WhereEachStyleStartsAndEnds)
{
    struct Case
    {
        int style;
        QPointF start; // where the blend position is 0 (normalised)
        QPointF end; // where it is 1
    };
    const Case cases[] = {
        { TGradient::RadialCenter, { 0.5, 0.5 }, { 0, 0 } },
        { TGradient::RadialTopLeft, { 0, 0 }, { 1, 1 } },
        { TGradient::RadialBottomRight, { 1, 1 }, { 0, 0 } },
        { TGradient::LinearHorizontal, { 0, 0.5 }, { 1, 0.5 } },
        { TGradient::LinearVertical, { 0.5, 0 }, { 0.5, 1 } },
        { TGradient::ReflectedHorizontal, { 0, 0.5 }, { 0.5, 0.5 } },
        { TGradient::ReflectedVertical, { 0.5, 1 }, { 0.5, 0.5 } },
        { TGradient::DiagonalRightBottom, { 0, 0 }, { 1, 1 } },
        { TGradient::DiagonalLeftBottom, { 1, 0 }, { 0, 1 } },
        { TGradient::DiagonalUpToRight, { 0, 1 }, { 1, 0 } },
        { TGradient::DiagonalDownToRight, { 1, 1 }, { 0, 0 } },
        { TGradient::ArrowLeft, { 0, 0.5 }, { 1, 0 } },
        { TGradient::ArrowDown, { 0.5, 1 }, { 0, 0 } },
        { TGradient::Diamond, { 0.5, 0.5 }, { 1, 1 } },
        { TGradient::Butterfly, { 0.5, 0 }, { 0, 0.5 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_NEAR(TGradient::BlendPosition(c.style, c.start.x() * 200, c.start.y() * 20, 200, 20), 0.0, 1e-9);
        EXPECT_NEAR(TGradient::BlendPosition(c.style, c.end.x() * 200, c.end.y() * 20, 200, 20), 1.0, 1e-9);
    }
}

TEST(GradientTest, RollBalanceAndReverseMoveTheColours)
{
    TGradient g;
    const QColor a(0, 0, 0), b(200, 100, 50);
    g.setColorBegin(a);
    g.setColorEnd(b);
    EXPECT_EQ(g.ColorAt(0), a);
    EXPECT_EQ(g.ColorAt(1), b);
    EXPECT_EQ(g.ColorAt(0.5), QColor(100, 50, 25));

    g.setReverse(true);
    EXPECT_EQ(g.ColorAt(0), b);
    EXPECT_EQ(g.ColorAt(1), a);
    g.setReverse(false);

    // A full roll either way runs the blend back from the end colour: both ends meet the same
    // colour, so an animation wrapping from 100 to -100 does not jump.
    g.setRotation(100);
    const QColor rolledUp = g.ColorAt(0.25);
    g.setRotation(-100);
    EXPECT_EQ(g.ColorAt(0.25), rolledUp);
    EXPECT_EQ(g.ColorAt(0), b);
    g.setRotation(50);
    EXPECT_EQ(g.ColorAt(0), QColor(100, 50, 25));
    g.setRotation(0);

    // Colour balance: above 0 more of the end colour, below 0 more of the start colour.
    g.setShift(50);
    EXPECT_GT(g.ColorAt(0.4).red(), 100);
    g.setShift(-50);
    EXPECT_LT(g.ColorAt(0.6).red(), 100);

    // Roll and balance are signed bytes kept within -100 to 100.
    const std::pair<int, int> bytes[] = { { 5, 5 }, { -100, -100 }, { 127, 100 }, { 200, -56 }, { 300, 44 }, { -129, 100 } };
    for (const auto &[in, out] : bytes) {
        g.setRotation(in);
        EXPECT_EQ(g.Rotation(), out) << in;
        g.setShift(in);
        EXPECT_EQ(g.Shift(), out) << in;
    }
}

TEST(GradientTest, FillsItsParentBelowTheParentsControls)
{
    QWidget panel;
    panel.resize(300, 16);
    auto *label = new QLabel(QStringLiteral("title"), &panel);
    auto *fill = new TGradient(&panel);
    fill->setFillsParent(true);
    EXPECT_EQ(fill->geometry(), panel.rect());
    panel.show();
    panel.resize(640, 20);
    EXPECT_EQ(fill->geometry(), QRect(0, 0, 640, 20));
    auto *later = new QLabel(&panel);
    const QObjectList children = panel.children();
    EXPECT_LT(children.indexOf(fill), children.indexOf(label));
    EXPECT_LT(children.indexOf(fill), children.indexOf(later));
    EXPECT_TRUE(fill->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The painted fill is the blend.
    fill->setGradientStyle(TGradient::LinearHorizontal);
    fill->setColorBegin(Qt::red);
    fill->setColorEnd(Qt::blue);
    const QImage shot = fill->grab().toImage();
    EXPECT_LT(distance(shot.pixelColor(0, 10), Qt::red), 6);
    EXPECT_LT(distance(shot.pixelColor(639, 10), Qt::blue), 6);
}
