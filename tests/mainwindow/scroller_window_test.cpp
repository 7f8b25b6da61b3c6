// The clean-screen cycle, the clickless scroller's menu and the 3D navigator pad in a real main
// window: F11 through its modes with the bottom bar, the menu's settings written, the pad put at
// the pointer by F2 and restored at its corner after a restart, F2 again removing it.
#include "support/browserfixture.h"

#include "foundation/memini.h"
#include "mainwindow/imgbtn.h"
#include "mainwindow/navigatorpad.h"
#include "slots/tabslotsmodule.h"

#include <QAction>
#include <QCursor>

#include <gtest/gtest.h>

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
    QString bopt(const QString &key) const
    {
        TMemIniFile ini(sUserKvdatDir + QStringLiteral("bopt.ini"));
        return ini.ReadString(QStringLiteral("ThreeDeeNav"), key, QStringLiteral("(missing)"));
    }
};

TEST_F(ScrollerWindowTest, F11GoesSmallToFullWithTheBarThenMediumAndSmallWithout)
{
    // Start in the small mode with the bottom bar off.
    browser->SetControlPanelControlMetrics(1, false);
    if (browser->btnControlBottomOnOFF->Tag() == 1)
        browser->btnControlBottomOnOFFClick(browser->btnControlBottomOnOFF);
    ASSERT_EQ(browser->iControlPanelMode, 1);
    struct Row
    {
        int mode;
        bool barOn;
    };
    const Row expected[] = { { 3, true }, { 2, false }, { 1, false }, { 3, true } };
    for (const Row &r : expected) {
        browser->ToggleNextCleanScreenState();
        EXPECT_EQ(browser->iControlPanelMode, r.mode);
        EXPECT_EQ(browser->btnControlBottomOnOFF->Tag() == 1, r.barOn) << "mode " << r.mode;
        EXPECT_EQ(browser->pnlBottomControls->height(), r.barOn ? 32 : 0) << "mode " << r.mode;
        EXPECT_EQ(prf(QStringLiteral("lgtpctp")), QString::number(r.mode));
    }
}

TEST_F(ScrollerWindowTest, TheClicklessMenuSetsAndWritesItsSettings)
{
    browser->popupClicklessClick(browser->Clicklessscrollspeedslowtoveryfast1);
    EXPECT_EQ(browser->iClicklessScrollSpeed, 4);
    EXPECT_EQ(prf(QStringLiteral("clscrsp")), QStringLiteral("4"));
    EXPECT_FALSE(browser->Clicklessscrollspeedslowtomedium1->isChecked());
    browser->popupClicklessClick(browser->ClicklessSkidpadRangeSmall1);
    EXPECT_EQ(browser->iSkidPadRange, 4);
    EXPECT_EQ(prf(QStringLiteral("clskdprg")), QStringLiteral("4"));
    const QString shown = browser->Hideclicklessskidpad1->text();
    browser->popupClicklessClick(browser->Hideclicklessskidpad1);
    EXPECT_NE(browser->Hideclicklessskidpad1->text(), shown);
    EXPECT_EQ(prf(QStringLiteral("visskpd")), shown == QStringLiteral(" Hide clickless skidpad") ? "0" : "1");
}

TEST_F(ScrollerWindowTest, F2PutsThePadAtThePointerAndARestartRestoresItsCorner)
{
    // Lower right quarter of the window: the pad is kept from the bottom right corner.
    QCursor::setPos(browser->mapToGlobal(QPoint(700, 480)));
    browser->Invoke3DNavigatorAtCursor();
    Tfrm3DNavigator *pad = browser->NavigatorPad();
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
    pad = browser->NavigatorPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->pos(), QPoint(browser->width() - fromCorner.x(), browser->height() - fromCorner.y()));

    // F2 on a pad that shows turns it off and erases the section.
    pad->show();
    browser->TabSlots->iTabCycleHoldTicks = -9;
    browser->Invoke3DNavigatorAtCursor();
    EXPECT_EQ(browser->NavigatorPad(), nullptr);
    EXPECT_EQ(bopt(QStringLiteral("Quad")), QStringLiteral("(missing)"));
}

TEST_F(ScrollerWindowTest, ThePadTurnedOnByItsButtonAloneIsNotRestored)
{
    browser->btnInvoke3DNavClick(browser->btnInvoke3DNav);
    ASSERT_NE(browser->NavigatorPad(), nullptr);
    EXPECT_EQ(bopt(QStringLiteral("UserHasMoved3DNav")), QStringLiteral("(missing)"));
    recreate();
    showAndFinishStartup();
    tick(30);
    EXPECT_EQ(browser->NavigatorPad(), nullptr);
}
