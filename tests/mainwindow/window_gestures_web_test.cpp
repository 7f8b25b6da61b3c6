// Mouse gestures drawn with the left or the right button over a page of a loopback server in a
// real window.
#include "support/browserpagefixture.h"

#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/mousegestures.h"
#include "mainwindow/notifypanel.h"

#include <QCheckBox>

#include <gtest/gtest.h>

class GesturesWebTest : public BrowserPageTest
{
protected:
    // Draws a stroke with the right button (or `button`) held on the page's surface: from `start`
    // along the legs, in moves of 4 pixels as a hand draws; with `beforeRelease` run before the
    // button comes up.
    void drawStroke(QPoint start, std::initializer_list<QPoint> legs, const std::function<void()> &beforeRelease = {},
                    Qt::MouseButton button = Qt::RightButton)
    {
        QWidget *surface = wb->focusProxy() ? wb->focusProxy() : wb.data();
        QTest::mousePress(surface, button, {}, start);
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
        QTest::mouseRelease(surface, button, {}, p);
    }

    // The pointer rests at `at` until the page reported the element there (a left-button drag
    // asks what it starts on).
    bool restAt(const QPoint &at)
    {
        QWidget *surface = wb->focusProxy() ? wb->focusProxy() : wb.data();
        QTest::mouseMove(surface, at);
        return waitFor([&] {
            const TPointerInfo info = wb->ElementUnderPointer();
            return info.valid && (info.pos - at).manhattanLength() <= 1;
        });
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
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));

    // Switched off: the trail shows while drawing and is gone after, the page stays.
    bool trailShown = false;
    drawStroke(QPoint(300, 100), { QPoint(0, 100), QPoint(-100, 0) },
               [&] { trailShown = trail() && trail()->isVisible(); });
    EXPECT_TRUE(trailShown);
    EXPECT_FALSE(trail() && trail()->isVisible());
    QTest::qWait(300);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/two")));

    // Switched on from its check box: the same stroke goes back and says so.
    browser->PrefPages.cbxGoBack->click();
    ASSERT_TRUE(browser->Gestures->bGestGoBack);
    drawStroke(QPoint(300, 100), { QPoint(0, 100), QPoint(-100, 0) });
    EXPECT_TRUE(shows(url(QStringLiteral("/one")), QStringLiteral("  Page One ")));
    EXPECT_TRUE(browser->MasterTimer->notify.pnlNotify->Caption().contains(QStringLiteral("Go Back")));
}

TEST_F(GesturesWebTest, TheLeftButtonDrawsOnThePagesBackgroundButSelectsText)
{
    serveNamedPages({ "one", "two" });
    server.page("/text",
                "<html><head><title>Text</title></head><body style='margin:0'><p style='font-size:40px;margin:0'>"
                "Words and more words fill this paragraph from its left to its right edge, line after line, "
                "so that a drag over it selects them, words and more words fill this paragraph.</p></body></html>");
    openWindow({ QStringLiteral("gestops=1"), QStringLiteral("cgstGoBack=1") });
    ASSERT_TRUE(browser->Gestures->bGestGoBack);
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    ASSERT_TRUE(load(QStringLiteral("/text"), QStringLiteral("  Text ")));
    // Strokes are recorded while the window's title bar is active.
    browser->activateWindow();
    QCoreApplication::processEvents();
    browser->Marks.bTitleBarActive = true;

    // Over the paragraph the drag selects text: once the page has a selection the drag is no
    // gesture, whatever it drew before.
    ASSERT_TRUE(restAt(QPoint(300, 60)));
    bool selected = false;
    drawStroke(
        QPoint(300, 60), { QPoint(0, 100), QPoint(-100, 0) },
        [&] {
            selected = waitFor([&] { return !wb->SelectedText().trimmed().isEmpty(); });
            QWidget *surface = wb->focusProxy() ? wb->focusProxy() : wb.data();
            QTest::mouseMove(surface, QPoint(196, 160));
            EXPECT_TRUE(browser->Gestures->bNoGestureThisDrag);
        },
        Qt::LeftButton);
    EXPECT_TRUE(selected);
    EXPECT_FALSE(browser->Gestures->bNoGestureThisDrag); // cleared when the button came up
    QTest::qWait(300);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/text")));

    // Over the page's background the same stroke goes back and says so.
    ASSERT_TRUE(load(QStringLiteral("/two"), QStringLiteral("  Page Two ")));
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));
    ASSERT_TRUE(restAt(QPoint(300, 100)));
    bool trailShown = false;
    drawStroke(
        QPoint(300, 100), { QPoint(0, 100), QPoint(-100, 0) }, [&] { trailShown = trail() && trail()->isVisible(); },
        Qt::LeftButton);
    // The released click is replayed away from the page.
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iTitleBarClickTicksLeft), 1);
    EXPECT_TRUE(trailShown);
    EXPECT_TRUE(shows(url(QStringLiteral("/text")), QStringLiteral("  Text ")));
    EXPECT_TRUE(browser->MasterTimer->notify.pnlNotify->Caption().contains(QStringLiteral("Go Back")));
}

TEST_F(GesturesWebTest, TheTrailIsMadeAgainOverTheNextPageWhenThePageItWasDrawnOverHasGone)
{
    serveNamedPages({ "one", "two" });
    openWindow({ QStringLiteral("gestops=1"), QStringLiteral("cgstGoBack=0") });
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    drawStroke(QPoint(300, 100), { QPoint(0, 100), QPoint(-100, 0) });
    ASSERT_TRUE(trail()); // the trail lives in the page view it was drawn over

    // Another tab becomes active, and the first tab's browser goes as its disposal does.
    const int other = openTab(QStringLiteral("/two"));
    ASSERT_GT(other, 1);
    ASSERT_TRUE(waitFor([&] { return browser->Slots.pGlobalActiveTabsWB == browser->TabSlots->Slot[other].EWB; }));
    browser->TabSlots->FreeSlotBrowser(1);
    ASSERT_TRUE(wb.isNull());

    // A stroke over the other page draws its trail there.
    wb = browser->TabSlots->Slot[other].EWB;
    bool trailShown = false;
    drawStroke(QPoint(300, 100), { QPoint(0, 100), QPoint(-100, 0) },
               [&] { trailShown = trail() && trail()->isVisible(); });
    EXPECT_TRUE(trailShown);
    EXPECT_FALSE(trail() && trail()->isVisible());
}
