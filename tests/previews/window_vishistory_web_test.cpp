// The visual history strip in a real main window with the real thumbnail helper program: five
// loopback pages completed in the tab become five pictures in two rows of the strip that
// btnShowVisHist opens; a click on a picture brings its page back. Without the helper, the
// requests a completed page makes: none for a jump to one of the program's own text highlights,
// the PDF icon for a PDF page's slot.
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

#include <sys/stat.h>

class VisHistoryWebTest : public BrowserPageTest
{
protected:
    // Rests the pointer on `at` until the window records the link there, then clicks it.
    bool clickLink(const QPoint &at, const QString &link)
    {
        if (!restOnLink(at, link))
            return false;
        QTest::mouseClick(surface(), Qt::LeftButton, {}, at + QPoint(8, 0));
        return true;
    }

    // Ticks the master timer until the completed page of slot 1 has had its turn in the strip
    // (the turn leaves its countdown at -9999999), then marks the countdown for the next page.
    bool stripTurnTaken()
    {
        auto &record = browser->Navigation->Slot[1];
        const bool taken = waitFor([&] {
            tick();
            return !record.bThumbDue && record.iThumbDueTicks == -9999999;
        });
        record.iThumbDueTicks = 0;
        return taken;
    }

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

TEST_F(VisHistoryWebTest, AJumpToATextHighlightAsksForNoPictureAndAPdfPageGetsThePdfIcon)
{
    const QByteArray marked = "/marked#CorvalTextTag_17121530000";
    server.page("/start",
                "<html><head><title>Start</title></head><body style='margin:0'>"
                "<a href='/plain' style='position:absolute;display:block;left:0;top:0;width:300px;height:200px'>"
                "plain</a><a href='" +
                    marked +
                    "' style='position:absolute;display:block;left:320px;top:0;width:300px;height:200px'>"
                    "marked</a></body></html>");
    serveNamedPages({ "plain", "marked" });
    // No helper program: the requests stay pending in the window, where they can be read.
    openWindow({ QStringLiteral("GnPgThbs=1") });
    ASSERT_TRUE(browser->TabStrip.bGenerateThumbs);
    sUserThbDir = UserDataFolder(sUserName) + QStringLiteral("kvgrf/thb/");
    sUserKvgrfDir = UserDataFolder(sUserName) + QStringLiteral("kvgrf/");
    QDir().mkpath(sUserThbDir);
    TPicturesModule &pictures = *browser->Pictures;
    // The pointer's look-ups run in the active window.
    browser->activateWindow();
    QCoreApplication::processEvents();
    for (int i = 0; i < 300 && browser->MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0; ++i)
        tick();
    browser->Navigation->iPageMouseMoveIntervalMs = -1;
    const auto backToStart = [&] {
        if (!load(QStringLiteral("/start"), QStringLiteral("  Start ")) || !stripTurnTaken())
            return false;
        pictures.sThumbHelperRequestPending.clear();
        pictures.VisHistPolls[1].GiveUp();
        return true;
    };

    // A plain link: the page it leads to is asked for and its slot watched for the pictures.
    ASSERT_TRUE(backToStart());
    ASSERT_TRUE(clickLink(QPoint(150, 100), url(QStringLiteral("/plain"))));
    ASSERT_TRUE(shows(url(QStringLiteral("/plain")), QStringLiteral("  Page Plain ")));
    ASSERT_TRUE(stripTurnTaken());
    EXPECT_EQ(pictures.sThumbHelperRequestPending, BuildThumbRequestText(1, false, url(QStringLiteral("/plain"))));
    EXPECT_GE(pictures.VisHistPolls[1].ticksLeft, 0);

    // A link to a text highlight: the page it shows gets no request and no watch.
    ASSERT_TRUE(backToStart());
    const QString markedUrl = url(QString::fromLatin1(marked));
    ASSERT_TRUE(clickLink(QPoint(470, 100), markedUrl));
    ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == markedUrl && wb->ReadyState() == READYSTATE_COMPLETE; }))
        << qPrintable(wb->LocationURL());
    ASSERT_TRUE(stripTurnTaken());
    EXPECT_TRUE(pictures.sThumbHelperRequestPending.isEmpty())
        << qPrintable(pictures.sThumbHelperRequestPending) << " under the pointer "
        << qPrintable(browser->Navigation->sHRefUnderMouse);
    EXPECT_LT(pictures.VisHistPolls[1].ticksLeft, 0);

    // A PDF page's slot takes the PDF icon as its site icon, also when its page picture is reused.
    browser->Navigation->ForgetHRefUnderMouse();
    const QString pdf = url(QStringLiteral("/paper.pdf"));
    WriteTestFile(sUserKvgrfDir + QStringLiteral("pdf.ico"), "the pdf icon");
    WriteTestFile(sUserThbDir + QStringLiteral("recentfav2.ico"), "the site's own icon");
    WriteTestFile(ThumbPicturePath(sUserThbDir, pdf), QByteArray(kMinUsableThumbBytes, 'j'));
    pictures.SaveNextVisHistButton(pdf, QStringLiteral("paper"), 2);
    QFile icon(sUserThbDir + QStringLiteral("recentfav2.ico"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_EQ(icon.readAll(), QByteArray("the pdf icon"));
    EXPECT_EQ(pictures.sThumbHelperRequestPending, BuildThumbRequestText(2, true, pdf));
}

// The thumbnail helper writes the stored page pictures into the user's folder; whatever stands
// in a picture's place there (a named pipe, a link to a device) is not read: the picture is
// missing, at once.
TEST_F(VisHistoryWebTest, AStoredPictureThatIsNoRegularFileIsMissing)
{
    openWindow({});
    sUserThbDir = UserDataFolder(sUserName) + QStringLiteral("kvgrf/thb/");
    QDir().mkpath(sUserThbDir);
    ASSERT_EQ(::mkfifo(QFile::encodeName(sUserThbDir + QStringLiteral("pipe.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), sUserThbDir + QStringLiteral("zero.jpg")));
    QImage page(40, 30, QImage::Format_RGB32);
    page.fill(Qt::darkCyan);
    ASSERT_TRUE(page.save(sUserThbDir + QStringLiteral("page.jpg"), "JPEG"));
    EXPECT_TRUE(browser->Pictures->ReadThumbPicture(QStringLiteral("pipe")).isNull());
    EXPECT_TRUE(browser->Pictures->ReadThumbPicture(QStringLiteral("zero")).isNull());
    EXPECT_EQ(browser->Pictures->ReadThumbPicture(QStringLiteral("page")).size(), QSize(40, 30));
}
