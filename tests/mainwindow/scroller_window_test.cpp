// The clean-screen cycle, the clickless scroller's menu and the 3D navigator pad in a real main
// window: F11 through its modes with the bottom bar, the menu's settings written, the pad put at
// the pointer by F2 and restored at its corner after a restart, F2 again removing it.
#include "support/browserfixture.h"
#include "support/textfit.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/trackbars.h"
#include "mainwindow/clicklessrules.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/navigatorpad.h"
#include "navigation/navigationmodule.h"
#include "slots/tabslotsmodule.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

class ScrollerWindowTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        writePrefs({});
        create();
        showAndFinishStartup();
        placeWindow();
    }
    void placeWindow()
    {
        browser->setWindowState(Qt::WindowNoState);
        browser->setGeometry(40, 30, 780, 560);
        QCoreApplication::processEvents();
    }
    void setWidth(int width)
    {
        browser->setGeometry(40, 30, width, 560);
        QCoreApplication::processEvents();
        browser->Layout->FormResize();
    }
    // The bottom bar's controls that show over the scroller's image.
    QStringList overTheScroller() const
    {
        QStringList names;
        const QRect scroller = browser->StatusBar.imageClicklessScroll->geometry();
        for (QWidget *w : browser->Panels.pnlBottomControls->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != browser->StatusBar.imageClicklessScroll && w != browser->StatusBar.imageBottomControls && !w->isHidden() &&
                w->geometry().intersects(scroller))
                names << w->objectName();
        return names;
    }
    // A mouse move over the bottom bar's picture, as the pointer makes it.
    void moveOverBar(int x)
    {
        browser->CleanScreen->dwLastBottomPanelMoveTick = -1000000;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), browser->StatusBar.imageBottomControls->mapToGlobal(QPointF(x, 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(browser->StatusBar.imageBottomControls, &move);
    }
    QString bopt(const QString &key) const
    {
        TMemIniFile ini(sUserKvdatDir + QStringLiteral("bopt.ini"));
        return ini.ReadString(QStringLiteral("ThreeDeeNav"), key, QStringLiteral("(missing)"));
    }
};

TEST_F(ScrollerWindowTest, F11GoesSmallToFullWithTheBarThenMediumAndSmallWithout)
{
    // Start in the small mode with the bottom bar off.
    browser->Layout->SetControlPanelControlMetrics(1, false);
    if (browser->StatusBar.btnControlBottomOnOFF->Tag() == 1)
        browser->btnControlBottomOnOFFClick(browser->StatusBar.btnControlBottomOnOFF);
    ASSERT_EQ(browser->Layout->iControlPanelMode, 1);
    struct Row
    {
        int mode;
        bool barOn;
    };
    const Row expected[] = { { 3, true }, { 2, false }, { 1, false }, { 3, true } };
    for (const Row &r : expected) {
        browser->CleanScreen->ToggleNextCleanScreenState();
        EXPECT_EQ(browser->Layout->iControlPanelMode, r.mode);
        EXPECT_EQ(browser->StatusBar.btnControlBottomOnOFF->Tag() == 1, r.barOn) << "mode " << r.mode;
        EXPECT_EQ(browser->Panels.pnlBottomControls->height(), r.barOn ? 32 : 0) << "mode " << r.mode;
        EXPECT_EQ(prf(QStringLiteral("lgtpctp")), QString::number(r.mode));
    }
}

TEST_F(ScrollerWindowTest, TheClicklessMenuSetsAndWritesItsSettings)
{
    browser->CleanScreen->popupClicklessClick(browser->StatusBar.Clicklessscrollspeedslowtoveryfast1);
    EXPECT_EQ(browser->CleanScreen->iClicklessScrollSpeed, 4);
    EXPECT_EQ(prf(QStringLiteral("clscrsp")), QStringLiteral("4"));
    EXPECT_FALSE(browser->StatusBar.Clicklessscrollspeedslowtomedium1->isChecked());
    browser->CleanScreen->popupClicklessClick(browser->StatusBar.ClicklessSkidpadRangeSmall1);
    EXPECT_EQ(browser->CleanScreen->iSkidPadRange, 4);
    EXPECT_EQ(prf(QStringLiteral("clskdprg")), QStringLiteral("4"));
    const QString shown = browser->StatusBar.Hideclicklessskidpad1->text();
    browser->CleanScreen->popupClicklessClick(browser->StatusBar.Hideclicklessskidpad1);
    EXPECT_NE(browser->StatusBar.Hideclicklessskidpad1->text(), shown);
    EXPECT_EQ(prf(QStringLiteral("visskpd")), shown == QStringLiteral(" Hide clickless skidpad") ? "0" : "1");
}

TEST_F(ScrollerWindowTest, F2PutsThePadAtThePointerAndARestartRestoresItsCorner)
{
    // Lower right quarter of the window: the pad is kept from the bottom right corner.
    QCursor::setPos(browser->mapToGlobal(QPoint(700, 480)));
    browser->NavPad->Invoke3DNavigatorAtCursor();
    Tfrm3DNavigator *pad = browser->NavPad->NavigatorPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->parentWidget(), browser);
    const QPoint at = PadTopLeftAtPointer(QPoint(700, 480), pad->size());
    EXPECT_EQ(pad->pos(), at);
    EXPECT_EQ(bopt(QStringLiteral("Quad")), QStringLiteral("4"));
    EXPECT_EQ(bopt(QStringLiteral("Left")), QString::number(browser->width() - at.x()));
    EXPECT_EQ(bopt(QStringLiteral("Top")), QString::number(browser->height() - at.y()));
    EXPECT_EQ(bopt(QStringLiteral("UserHasMoved3DNav")), QStringLiteral("1"));
    const QPoint fromCorner(browser->width() - pad->x(), browser->height() - pad->y());

    recreate();
    showAndFinishStartup();
    placeWindow();
    tick(30);
    pad = browser->NavPad->NavigatorPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->pos(), QPoint(browser->width() - fromCorner.x(), browser->height() - fromCorner.y()));

    // F2 on a pad that shows turns it off and erases the section.
    pad->show();
    browser->TabSlots->iTabCycleHoldTicks = -9;
    browser->NavPad->Invoke3DNavigatorAtCursor();
    EXPECT_EQ(browser->NavPad->NavigatorPad(), nullptr);
    EXPECT_EQ(bopt(QStringLiteral("Quad")), QStringLiteral("(missing)"));
}

TEST_F(ScrollerWindowTest, ThePadTurnedOnByItsButtonAloneIsNotRestored)
{
    browser->NavPad->btnInvoke3DNavClick(browser->ControlPanel.btnInvoke3DNav);
    ASSERT_NE(browser->NavPad->NavigatorPad(), nullptr);
    EXPECT_EQ(bopt(QStringLiteral("UserHasMoved3DNav")), QStringLiteral("(missing)"));
    recreate();
    showAndFinishStartup();
    tick(30);
    EXPECT_EQ(browser->NavPad->NavigatorPad(), nullptr);
}

// The pad's options open from the drag bar's arrow; dragging its transparency sliders sets the
// pad's alpha and keeps the values in [prf], from which the next start takes them; a drag to the
// slider's right end makes it opaque.
TEST_F(ScrollerWindowTest, ThePadsTransparencySlidersSetItsAlphaAndAreKept)
{
    browser->NavPad->btnInvoke3DNavClick(browser->ControlPanel.btnInvoke3DNav);
    Tfrm3DNavigator *pad = browser->NavPad->NavigatorPad();
    ASSERT_NE(pad, nullptr);
    pad->show();
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(85, 68));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(85, 68));
    ASSERT_TRUE(pad->OptionsOpen());
    auto *resting = pad->findChild<TCoolTracker *>(QStringLiteral("tbarTransparency"));
    auto *hover = pad->findChild<TCoolTracker *>(QStringLiteral("tbarMouseoverTransparency"));
    ASSERT_TRUE(resting && hover);
    ASSERT_TRUE(resting->isVisible() && hover->isVisible());
    EXPECT_EQ(resting->geometry(), QRect(4, Tfrm3DNavigator::kClosedHeight + 2, 75, 16));
    EXPECT_EQ(resting->iPosValue(), 160);
    EXPECT_EQ(hover->iPosValue(), 225);
    EXPECT_EQ(pad->Alpha(), 160);
    // The two speed choices show their captions whole in the pad's 90 pixels.
    const QList<QRadioButton *> speeds = pad->findChildren<QRadioButton *>();
    ASSERT_EQ(speeds.size(), 2);
    for (QRadioButton *speed : speeds) {
        QString text;
        int needs = 0, has = 0;
        ASSERT_TRUE(TextFit::Measure(speed, text, needs, has));
        EXPECT_LE(needs, has) << qPrintable(text);
    }

    // The slider's thumb runs from x 9 (Minimum) to 66 (255).
    QTest::mousePress(resting, Qt::LeftButton, {}, QPoint(30, 8));
    QTest::mouseMove(resting, QPoint(37, 8));
    EXPECT_EQ(resting->iPosValue(), 135);
    EXPECT_EQ(pad->Alpha(), 135);
    QTest::mouseMove(resting, QPoint(9, 8));
    QTest::mouseRelease(resting, Qt::LeftButton, {}, QPoint(9, 8));
    EXPECT_EQ(pad->Alpha(), 20);
    EXPECT_EQ(browser->MasterTimer->state.i3DNavIdleAlpha, 20);
    EXPECT_EQ(prf(QStringLiteral("3dalphblndv")), QStringLiteral("20"));

    QTest::mousePress(hover, Qt::LeftButton, {}, QPoint(30, 8));
    QTest::mouseMove(hover, QPoint(66, 8));
    QTest::mouseRelease(hover, Qt::LeftButton, {}, QPoint(66, 8));
    EXPECT_EQ(hover->iPosValue(), 255);
    EXPECT_EQ(pad->Alpha(), 255); // the pointer is on the pad while it drags
    EXPECT_EQ(browser->MasterTimer->state.i3DNavHoverAlpha, 255);
    EXPECT_EQ(prf(QStringLiteral("3dmouvertrsplv")), QStringLiteral("255"));

    // After a restart the pad starts from the kept values.
    recreate();
    showAndFinishStartup();
    browser->NavPad->btnInvoke3DNavClick(browser->ControlPanel.btnInvoke3DNav);
    pad = browser->NavPad->NavigatorPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->findChild<TCoolTracker *>(QStringLiteral("tbarTransparency"))->iPosValue(), 20);
    EXPECT_EQ(pad->findChild<TCoolTracker *>(QStringLiteral("tbarMouseoverTransparency"))->iPosValue(), 255);
    EXPECT_EQ(browser->MasterTimer->state.i3DNavIdleAlpha, 20);
    EXPECT_EQ(browser->MasterTimer->state.i3DNavHoverAlpha, 255);
    EXPECT_EQ(pad->Alpha(), 20);
}

// The program's message box comes up over the main window: the pad makes way at once and the
// window counts a dialog over it until it holds the activation again.
TEST_F(ScrollerWindowTest, APadMakesWayForTheProgramsMessageBoxOverTheWindow)
{
    browser->NavPad->btnInvoke3DNavClick(browser->ControlPanel.btnInvoke3DNav);
    Tfrm3DNavigator *pad = browser->NavPad->NavigatorPad();
    ASSERT_NE(pad, nullptr);
    pad->show();
    QApplication::setActiveWindow(browser);
    ASSERT_TRUE(browser->isActiveWindow());
    ASSERT_FALSE(browser->MasterTimer->state.bDialogOverMain);

    TfrmMessageDlg box(false, browser);
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(box.isActiveWindow());
    EXPECT_TRUE(browser->MasterTimer->state.bDialogOverMain);
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::i3DNavShowTicksLeft), 45);
    tick();
    EXPECT_FALSE(pad->isVisible());

    box.hide();
    browser->MasterTimer->Arm(&TCountdowns::iPampQuietTicks, -9);
    QApplication::setActiveWindow(browser);
    EXPECT_FALSE(browser->MasterTimer->state.bDialogOverMain);
}

TEST_F(ScrollerWindowTest, TheScrollerLiesCentredInTheBottomBarWithEveryZoneReachable)
{
    setWidth(780);
    TImage *scroller = browser->StatusBar.imageClicklessScroll;
    QWidget *bar = browser->Panels.pnlBottomControls;
    ASSERT_EQ(scroller->parentWidget(), bar);
    ASSERT_EQ(bar->height(), 32);
    EXPECT_EQ(scroller->width(), kClicklessScrollerWidth);
    EXPECT_EQ(scroller->x(), (bar->width() - kClicklessScrollerWidth) / 2);
    ASSERT_TRUE(scroller->isVisible());
    EXPECT_TRUE(scroller->hasPicture());
    // Nothing lies over it: the pointer finds the image at each of its columns.
    for (int offset = 0; offset < kClicklessScrollerWidth; ++offset)
        ASSERT_EQ(bar->childAt(scroller->x() + offset, scroller->y() + 5), scroller) << offset;
    // The master timer reads the pointer's offset in each zone, from the fastest down to the
    // fastest up; beyond the image's bottom strip it does not.
    for (int offset : { 5, 20, 55, 70, 100, 140, 150 }) {
        QCursor::setPos(scroller->mapToGlobal(QPoint(offset, 5)));
        browser->CleanScreen->ClicklessScrollerStep();
        EXPECT_EQ(browser->CleanScreen->iScrollPointerOffset, offset);
    }
    QCursor::setPos(scroller->mapToGlobal(QPoint(kClicklessScrollerWidth, 5)));
    browser->CleanScreen->ClicklessScrollerStep();
    EXPECT_EQ(browser->CleanScreen->iScrollPointerOffset, -1);
    // The one-set-of-pop-ups button is the control panel's, placed by its layout.
    EXPECT_EQ(browser->StatusBar.btnNext1->parentWidget(), browser->Panels.pnlControls);
}

TEST_F(ScrollerWindowTest, TheRightHandButtonsGiveWayToTheScrollerAndComeBackWithRoom)
{
    const QList<QWidget *> named = { browser->StatusBar.btnAdsONOFF, browser->StatusBar.btnPopCatcherONOFF,
                                     browser->StatusBar.btnLinkPreviewONOFF, browser->StatusBar.btnGesturesONOFF };
    struct Row
    {
        int width;
        bool namedShow;
    };
    for (const Row &r : { Row { 780, false }, Row { 1400, true }, Row { 700, false }, Row { 1300, true } }) {
        setWidth(r.width);
        EXPECT_EQ(overTheScroller(), QStringList()) << r.width;
        for (QWidget *w : named)
            EXPECT_EQ(!w->isHidden(), r.namedShow) << w->objectName().toStdString() << " at " << r.width;
        // The far right of the bar keeps its controls.
        EXPECT_FALSE(browser->StatusBar.btnMaxMySpace->isHidden()) << r.width;
        EXPECT_EQ(browser->StatusBar.btnMaxMySpace->geometry().right() + 1, browser->Panels.pnlBottomControls->width() - 4);
        // A move right of the scroller reveals the on/off buttons only where they have room.
        for (QWidget *w : named)
            w->hide();
        moveOverBar(browser->StatusBar.imageClicklessScroll->geometry().right() + 1 + 30);
        for (QWidget *w : named)
            EXPECT_EQ(!w->isHidden(), r.namedShow) << w->objectName().toStdString() << " at " << r.width;
        EXPECT_EQ(overTheScroller(), QStringList()) << r.width;
    }
}

TEST_F(ScrollerWindowTest, MovesOverTheBarRevealItsExtraControlsByWhereThePointerIs)
{
    setWidth(1300);
    QWidget *volume = browser->FeaturePages.VolumeTrackBar;
    ASSERT_EQ(volume->parentWidget(), browser->Panels.pnlBottomControls);
    const int padLeft = browser->StatusBar.imageSkidPad->x();
    const int scrollerRight = browser->StatusBar.imageClicklessScroll->geometry().right() + 1;
    struct Row
    {
        int x;
        bool volumeShows;
        bool adsShow;
    };
    const Row rows[] = {
        { padLeft - 11, true, false }, // left of the skid pad's margin: the volume
        { padLeft - 10, false, false }, // at the margin: nothing
        { scrollerRight + 20, false, false }, // at the scroller's margin: nothing
        { scrollerRight + 21, false, true }, // right of it: the on/off buttons
    };
    for (const Row &r : rows) {
        volume->hide();
        browser->StatusBar.btnAdsONOFF->hide();
        moveOverBar(r.x);
        EXPECT_EQ(!volume->isHidden(), r.volumeShows) << r.x;
        EXPECT_EQ(!browser->StatusBar.btnAdsONOFF->isHidden(), r.adsShow) << r.x;
    }
    // A move closer than 150 ms to the last one acted on is ignored (here the last one lies
    // ahead of the clock); so is a call that is not a mouse move.
    browser->StatusBar.btnAdsONOFF->hide();
    browser->CleanScreen->dwLastBottomPanelMoveTick = std::numeric_limits<qint64>::max() / 2;
    browser->CleanScreen->pnlBottomControlsMouseMove(scrollerRight + 40);
    EXPECT_TRUE(browser->StatusBar.btnAdsONOFF->isHidden());
    browser->Host->ShowOrHideExtraBottomPanelButtons(false, scrollerRight + 40);
    EXPECT_TRUE(browser->StatusBar.btnAdsONOFF->isHidden());
}

TEST_F(ScrollerWindowTest, ADoubleClickOnTheBarShowsOrHidesThePageCounter)
{
    QWidget *bar = browser->Panels.pnlBottomControls;
    const QPoint free(browser->StatusBar.imageClicklessScroll->x() - 8, 16);
    ASSERT_EQ(bar->childAt(free), browser->StatusBar.imageBottomControls);
    ASSERT_FALSE(browser->StatusBar.lblPageCount->isHidden());
    // It counts the pages browsed since the start (the start-up pages among them).
    ASSERT_GT(browser->Navigation->iPageCount, 0);
    EXPECT_EQ(browser->StatusBar.lblPageCount->text(), QString::number(browser->Navigation->iPageCount));
    QTest::mouseDClick(browser->StatusBar.imageBottomControls, Qt::LeftButton, {}, free);
    EXPECT_TRUE(browser->StatusBar.lblPageCount->isHidden());
    QTest::mouseDClick(browser->StatusBar.imageBottomControls, Qt::LeftButton, {}, free);
    EXPECT_FALSE(browser->StatusBar.lblPageCount->isHidden());
}

TEST_F(ScrollerWindowTest, TheToolsMenusFullScreenEntryCyclesTheScreenModes)
{
    ASSERT_NE(browser->CleanScreen->FullScreen1, nullptr);
    EXPECT_TRUE(browser->popupTools->actions().contains(browser->CleanScreen->FullScreen1));
    browser->Layout->SetControlPanelControlMetrics(1, false);
    if (browser->StatusBar.btnControlBottomOnOFF->Tag() == 1)
        browser->btnControlBottomOnOFFClick(browser->StatusBar.btnControlBottomOnOFF);
    browser->CleanScreen->FullScreen1->trigger();
    EXPECT_EQ(browser->Layout->iControlPanelMode, 3);
    EXPECT_EQ(browser->StatusBar.btnControlBottomOnOFF->Tag(), 1);
    browser->CleanScreen->FullScreen1->trigger();
    EXPECT_EQ(browser->Layout->iControlPanelMode, 2);
    EXPECT_EQ(browser->StatusBar.btnControlBottomOnOFF->Tag(), 0);
}
