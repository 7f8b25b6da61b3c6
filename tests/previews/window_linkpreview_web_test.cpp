// Link previews in a real main window against a loopback server, with the real thumbnail helper
// program: switched on by the status bar's preview button, a link the pointer rests on for a
// second shows the helper's picture of the page behind it; a helper that is killed is started
// again and the next preview comes.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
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
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Two big links side by side, each a block of the page: to a red page and to a green one.
const QByteArray kLinksPage =
    "<html><head><title>Links</title></head><body style='margin:0'>"
    "<a href='/red' style='position:absolute;display:block;left:0;top:0;width:300px;height:200px'>red</a>"
    "<a href='/green' style='position:absolute;display:block;left:320px;top:0;width:300px;height:200px'>green</a>"
    "</body></html>";
const QPoint kRedLink(150, 100);
const QPoint kGreenLink(470, 100);

QByteArray colourPage(const char *colour)
{
    return QByteArray("<html><head><title>") + colour + "</title></head><body style='margin:0;background:" + colour +
        "'><h1>" + colour + " page</h1><p>" + QByteArray(400, 'x') + "</p></body></html>";
}

} // namespace

class LinkPreviewWebTest : public BrowserPageTest
{
protected:
    void TearDown() override
    {
        // The helper this test started ends with it.
        for (qint64 pid : helperPids())
            ::kill(pid_t(pid), SIGKILL);
        BrowserPageTest::TearDown();
    }

    static QList<qint64> helperPids()
    {
        QList<qint64> pids;
        for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
            if (w.className == QLatin1String(kClassKindlemaster) && CaptionHasUserSuffix(w.caption, sUserName))
                pids << w.processId;
        return pids;
    }

    // The window on the links page, with the user's copy of the helper in the program folder.
    bool openLinks()
    {
        server.page("/links", kLinksPage);
        server.page("/red", colourPage("#d00000"));
        server.page("/green", colourPage("#00b000"));
        QDir().mkpath(sExeDir);
        QFile::remove(sExeDir + QLatin1String(kKindlemasterProgram));
        if (!QFile::copy(QStringLiteral(CORVALON_KINDLEMASTER_PATH), sExeDir + QLatin1String(kKindlemasterProgram)))
            return false;
        openWindow();
        // The helper writes where its user's data lies; the window looks there.
        sUserThbDir = UserDataFolder(sUserName) + QStringLiteral("kvgrf/thb/");
        QDir().mkpath(sUserThbDir);
        if (!load(QStringLiteral("/links"), QStringLiteral("  Links ")))
            return false;
        browser->activateWindow();
        QCoreApplication::processEvents();
        for (int i = 0; i < 300 && browser->MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0; ++i)
            tick();
        browser->Navigation->iPageMouseMoveIntervalMs = -1;
        return true;
    }

    QWidget *surface() const { return wb->focusProxy() ? wb->focusProxy() : wb.data(); }

    // Rests the pointer on `at` until the window records the link there: the page reports the
    // element under the pointer, and a second move beside it makes the window look it up.
    bool restOn(const QPoint &at, const QString &link)
    {
        QCursor::setPos(surface()->mapToGlobal(at));
        QTest::mouseMove(surface(), at);
        const bool reported = waitFor([&] {
            const TPointerInfo info = wb->ElementUnderPointer();
            return info.valid && (info.pos - at).manhattanLength() <= 1;
        });
        QCursor::setPos(surface()->mapToGlobal(at + QPoint(8, 0)));
        QTest::mouseMove(surface(), at + QPoint(8, 0));
        return reported && waitFor([&] {
                   tick();
                   return browser->Navigation->sHRefUnderMouse == link;
               });
    }

    TfrmBigThumb *bigThumb() const { return browser->FloatingPanels->BigThumb(); }

    // Ticks the master timer in real time until the enlarged-thumbnail form shows a picture.
    bool previewShows(int timeoutMs = 40000)
    {
        return waitFor(
            [&] {
                tick();
                return bigThumb() && bigThumb()->isVisible() && bigThumb()->imageBigThumb->hasPicture();
            },
            timeoutMs);
    }

    QColor shownColour() const
    {
        const QImage picture = bigThumb()->imageBigThumb->Picture().toImage();
        return picture.pixelColor(picture.width() / 2, picture.height() - 40);
    }
};

TEST_F(LinkPreviewWebTest, ARestingPointerShowsTheHelpersPictureAndAKilledHelperComesBack)
{
    ASSERT_TRUE(openLinks());
    // The status bar's button switches previews on, starts the helper and keeps the choice.
    TImgBtn *onOff = browser->StatusBar.btnLinkPreviewONOFF;
    ASSERT_NE(onOff, nullptr);
    ASSERT_FALSE(browser->Pictures->bLinkPreviewOn);
    QTest::mouseClick(onOff, Qt::LeftButton);
    ASSERT_TRUE(browser->Pictures->bLinkPreviewOn);
    EXPECT_EQ(prf(QStringLiteral("lkprvonof")), QStringLiteral("1"));
    ASSERT_TRUE(waitFor([] { return !helperPids().isEmpty(); }, 20000)) << "the helper runs";

    const QString red = url(QStringLiteral("/red"));
    ASSERT_TRUE(restOn(kRedLink, red));
    ASSERT_TRUE(previewShows());
    const QColor colour = shownColour();
    EXPECT_GT(colour.red(), 150);
    EXPECT_LT(colour.green(), 80);
    EXPECT_TRUE(QFileInfo::exists(ThumbPicturePath(sUserThbDir, red)));
    EXPECT_EQ(server.hits("/red"), 1) << "only the helper loaded the page";
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/links")));

    // (The offscreen platform gives the shown form the activation; a window manager would not.)
    browser->activateWindow();
    ASSERT_TRUE(waitFor([&] {
        tick();
        return browser->isActiveWindow() && !browser->Marks.bModalUIUp;
    }));

    // The helper dies; the next preview starts a new one and shows its picture.
    const QList<qint64> first = helperPids();
    ASSERT_EQ(first.size(), 1);
    ::kill(pid_t(first.first()), SIGKILL);
    ASSERT_TRUE(waitFor([] { return helperPids().isEmpty(); }));
    const QString green = url(QStringLiteral("/green"));
    ASSERT_TRUE(restOn(kGreenLink, green));
    ASSERT_TRUE(previewShows()) << "helpers " << helperPids().size() << " pending "
                                << browser->Pictures->sThumbHelperRequestPending.toStdString() << " watched "
                                << browser->Pictures->LinkRules.sLinkPreviewURL.toStdString() << " poll "
                                << browser->MasterTimer->Ticks(&TCountdowns::iLinkPreviewPollTicks) << " files "
                                << QDir(sUserThbDir).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString()
                                << " href " << browser->Navigation->sHRefUnderMouse.toStdString() << " dialogs "
                                << shownTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(shownColour().green(), 120);
    EXPECT_LT(shownColour().red(), 80);
    const QList<qint64> second = helperPids();
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second.first(), first.first());
}
