// Mouse gestures drawn with the right button over a page of a loopback server in a real window.
#include "support/browserpagefixture.h"

#include "mainwindow/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"

#include <QCheckBox>

#include <gtest/gtest.h>

class GesturesWebTest : public BrowserPageTest
{
protected:
    // Draws a stroke with the right button held on the page's surface: from `start` along the
    // legs, in moves of 4 pixels as a hand draws; with `beforeRelease` run before the button
    // comes up.
    void drawStroke(QPoint start, std::initializer_list<QPoint> legs, const std::function<void()> &beforeRelease = {})
    {
        QWidget *surface = wb->focusProxy() ? wb->focusProxy() : wb.data();
        QTest::mousePress(surface, Qt::RightButton, {}, start);
        QPoint p = start;
        for (const QPoint &leg : legs) {
            const QPoint from = p;
            const int steps = std::max(std::abs(leg.x()), std::abs(leg.y())) / 4;
            for (int i = 1; i <= steps; ++i) {
                p = from + leg * i / steps;
                QTest::mouseMove(surface, p);
            }
        }
        if (beforeRelease)
            beforeRelease();
        QTest::mouseRelease(surface, Qt::RightButton, {}, p);
    }

    const QWidget *trail() const { return wb->findChild<QWidget *>(QStringLiteral("GestureTrailOverlay")); }
};

TEST_F(GesturesWebTest, DownThenLeftWithTheRightButtonGoesBackWhenItsSwitchIsOn)
{
    serveNamedPages({ "one", "two" });
    openWindow({ QStringLiteral("gestops=1"), QStringLiteral("cgstGoBack=0") });
    ASSERT_TRUE(browser->MasterTimer->bracket.bGesturesOn);
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    ASSERT_TRUE(load(QStringLiteral("/two"), QStringLiteral("  Page Two ")));
    ASSERT_TRUE(waitFor([&] { return browser->btnBack->isEnabled(); }));

    // Switched off: the trail shows while drawing and is gone after, the page stays.
    bool trailShown = false;
    drawStroke(QPoint(300, 100), { QPoint(0, 100), QPoint(-100, 0) },
               [&] { trailShown = trail() && trail()->isVisible(); });
    EXPECT_TRUE(trailShown);
    EXPECT_FALSE(trail() && trail()->isVisible());
    QTest::qWait(300);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/two")));

    // Switched on from its check box: the same stroke goes back and says so.
    browser->cbxGoBack->click();
    ASSERT_TRUE(browser->bGestGoBack);
    drawStroke(QPoint(300, 100), { QPoint(0, 100), QPoint(-100, 0) });
    EXPECT_TRUE(shows(url(QStringLiteral("/one")), QStringLiteral("  Page One ")));
    EXPECT_TRUE(browser->MasterTimer->notify.pnlNotify->Caption().contains(QStringLiteral("Go Back")));
}
