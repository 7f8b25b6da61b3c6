// The visual history strip in a real main window with the real thumbnail helper program: five
// loopback pages completed in the tab become five pictures in two rows of the strip that
// btnShowVisHist opens; a click on a picture brings its page back.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/tabpanel.h"
#include "foundation/thumbnails.h"
#include "foundation/userfolders.h"
#include "foundation/windowsearch.h"
#include "mainwindow/floatingforms.h"
#include "mainwindow/floatingpanels.h"
#include "mainwindow/mastertimer.h"
#include "navigation/navigationmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/windirectory.h"
#include "slots/tabslotsmodule.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>

class VisHistoryWebTest : public BrowserPageTest
{
protected:
    void TearDown() override
    {
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            if (w.className == QLatin1String(kClassKindlemaster) && CaptionHasUserSuffix(w.caption, sUserName))
                ::kill(pid_t(w.processId), SIGKILL);
        BrowserPageTest::TearDown();
    }
};

TEST_F(VisHistoryWebTest, FiveCompletedPagesMakeTwoRowsAndAPictureBringsItsPageBack)
{
    serveNamedPages({ "one", "two", "three", "four", "five" });
    QDir().mkpath(sExeDir);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_KINDLEMASTER_PATH), sExeDir + QLatin1String(kKindlemasterProgram)));
    openWindow({ QStringLiteral("GnPgThbs=1") }); // thumbnails of visited pages on
    ASSERT_TRUE(browser->TabStrip.bGenerateThumbs);
    sUserThbDir = UserDataFolder(sUserName) + QStringLiteral("kvgrf/thb/");
    QDir().mkpath(sUserThbDir);
    TPicturesModule &pictures = *browser->Pictures;

    const char *names[] = { "one", "two", "three", "four", "five" };
    int n = 0;
    for (const char *name : names) {
        const QString title = QStringLiteral("  Page ") + QString::fromLatin1(name).left(1).toUpper() +
            QString::fromLatin1(name).mid(1) + QLatin1Char(' ');
        ASSERT_TRUE(load(QLatin1Char('/') + QString::fromLatin1(name), title)) << name;
        ++n;
        // The master timer asks the helper for the page's pictures and puts them in the strip.
        ASSERT_TRUE(waitFor(
            [&] {
                tick();
                // The top row fills from the left; its fifth page starts a new row.
                for (int b = 1; b <= 4; ++b)
                    if (pictures.VisHist.Button(b).url == url(QLatin1Char('/') + QString::fromLatin1(name)))
                        return true;
                return false;
            },
            60000))
            << name << " due " << browser->Navigation->Slot[1].bThumbDue << " dueTicks "
            << browser->Navigation->Slot[1].iThumbDueTicks << " candidate "
            << browser->Navigation->Slot[1].bThumbCandidate << " poll " << pictures.VisHistPolls[1].ticksLeft << "/"
            << pictures.VisHistPolls[1].tries << " files "
            << QDir(sUserThbDir).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString() << " pending "
            << pictures.sThumbHelperRequestPending.toStdString() << " tabURL "
            << browser->Navigation->Slot[1].sTabURL.toStdString() << " gen " << browser->TabStrip.bGenerateThumbs;
    }
    EXPECT_EQ(pictures.VisHist.RowsUsed(), 2);
    EXPECT_EQ(pictures.VisHist.PanelHeight(), 88);

    // The strip opens below its button, newest first; the four older pages form the second row.
    QWidget *strip = browser->TabArea.pnlVisualHistory;
    ASSERT_FALSE(strip->isVisible());
    QTest::mouseClick(browser->ControlPanel.btnShowVisHist, Qt::LeftButton);
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->height(), 88);
    auto *first = strip->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    auto *fifth = strip->findChild<QToolButton *>(QStringLiteral("SpeedButton5"));
    ASSERT_TRUE(first && fifth);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(strip->findChild<QToolButton *>(QStringLiteral("SpeedButton2"))->isVisible());
    EXPECT_TRUE(first->toolTip().startsWith(url(QStringLiteral("/five")) + QStringLiteral(" \r  Page Five")));
    EXPECT_TRUE(fifth->toolTip().startsWith(url(QStringLiteral("/one"))));
    EXPECT_FALSE(fifth->icon().isNull());
    EXPECT_EQ(fifth->icon().availableSizes().value(0), QSize(57, 32));

    // A click on the oldest page opens it again (no tab shows it any more).
    fifth->click();
    EXPECT_FALSE(strip->isVisible());
    ASSERT_TRUE(waitFor([&] {
        tick();
        for (int slot = 1; slot <= 32; ++slot) {
            const TEmbeddedWB *w = browser->TabSlots->Slot[slot].EWB;
            if (w && w->LocationURL() == url(QStringLiteral("/one")))
                return true;
        }
        return false;
    }));
    QTest::mouseClick(browser->ControlPanel.btnShowVisHist, Qt::LeftButton);
    QTest::mouseClick(browser->ControlPanel.btnShowVisHist, Qt::LeftButton);
    EXPECT_FALSE(strip->isVisible()) << "the button closes it again";

    // Resting on the button of the first tab, no longer the active one, shows its page's picture.
    ASSERT_NE(browser->Slots.pGlobalActiveTP, tp.data());
    ASSERT_TRUE(tp->isVisible());
    TfrmBigThumb *big = browser->FloatingPanels->BigThumb();
    big->hide();
    const QPoint onTab = tp->mapToGlobal(QPoint(tp->width() / 2, tp->height() / 2));
    QCursor::setPos(onTab);
    QEnterEvent enter(QPointF(tp->width() / 2, tp->height() / 2), QPointF(onTab), QPointF(onTab));
    QCoreApplication::sendEvent(tp, &enter);
    QTest::mouseMove(tp, QPoint(tp->width() / 2, tp->height() / 2));
    ASSERT_TRUE(waitFor([&] {
        tick();
        return big->isVisible() && big->imageBigThumb->hasPicture();
    }));
    EXPECT_EQ(browser->TabStrip.sLastHoverThumbName, ChewUpURLandSpitOutThumbNameFunc(url(QStringLiteral("/five"))));
}
