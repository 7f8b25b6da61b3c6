// Link previews in a real main window against a loopback server, with the real thumbnail helper
// program: switched on by the status bar's preview button, a link the pointer rests on for a
// second shows the helper's picture of the page behind it; a helper that is killed is started
// again and the next preview comes. A link to the page the tab is just going to shows no stored
// picture of it, while a stored picture of another page shows. A preview goes when the pointer
// glides off its link onto the page, though the page tells what lies under the pointer only after
// the last move; and the picture shows the top of the page behind the link.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/thumbnails.h"
#include "foundation/userfolders.h"
#include "foundation/windowsearch.h"
#include "mainwindow/browserframe.h"
#include "mainwindow/floatingforms.h"
#include "mainwindow/floatingpanels.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/windowlayout.h"
#include "navigation/navigationmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/windirectory.h"
#include "slots/tabslotsmodule.h"
#include "support/ipcpeerlauncher.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

// Two big links side by side, each a block of the page: to a red page and to a green one.
const QByteArray kLinksPage =
    "<html><head><title>Links</title></head><body style='margin:0'>"
    "<a href='/red' style='position:absolute;display:block;left:0;top:0;width:300px;height:200px'>red</a>"
    "<a href='/green' style='position:absolute;display:block;left:320px;top:0;width:300px;height:200px'>green</a>"
    "<a href='/halves' style='position:absolute;display:block;left:0;top:250px;width:300px;height:100px'>halves</a>"
    "</body></html>";
// (Words at their left edges make the picture more than a blank one.)
QByteArray halvesPage()
{
    const QByteArray words = QByteArray("<p style='margin:0;width:200px;color:#fff'>") +
        QByteArray("preview words ").repeated(60) + "</p>";
    return "<html><head><title>Halves</title></head><body style='margin:0'>"
           "<div style='height:50vh;overflow:hidden;background:#d00000'>" +
        words + "</div><div style='height:50vh;overflow:hidden;background:#0000d0'>" + words + "</div></body></html>";
}
const QPoint kRedLink(150, 100);
const QPoint kGreenLink(470, 100);
// A third link, below the two, to a page whose top half is red and whose bottom half is blue.
const QPoint kHalvesLink(150, 300);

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
        server.page("/halves", halvesPage());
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
    ASSERT_TRUE(restOnLink(kRedLink, red));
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
    ASSERT_TRUE(restOnLink(kGreenLink, green));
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

TEST_F(LinkPreviewWebTest, ALinkToThePageTheTabHasJustGoneToShowsNoStoredPicture)
{
    // A page that links to itself and to the green page; its picture keeps it from completing
    // while the test runs.
    server.page("/going",
                "<html><head><title>Going</title></head><body style='margin:0'>"
                "<a href='/going' style='position:absolute;display:block;left:0;top:0;width:300px;height:200px'>"
                "self</a><a href='/green' style='position:absolute;display:block;left:320px;top:0;width:300px;"
                "height:200px'>green</a><img src='/late.gif' style='position:absolute;top:300px'></body></html>");
    TestHttpServer::Response late;
    late.contentType = "image/gif";
    late.body = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    late.delayMs = 120000;
    server.route("/late.gif", late);
    ASSERT_TRUE(openLinks());
    // Both pages have a fresh stored picture: a preview needs no helper.
    const QString self = url(QStringLiteral("/going"));
    const QString green = url(QStringLiteral("/green"));
    QImage noise(340, 196, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    for (const QString &address : { self, green })
        ASSERT_TRUE(noise.save(ThumbPicturePath(sUserThbDir, address), "JPG", 95));
    ASSERT_GE(QFileInfo(ThumbPicturePath(sUserThbDir, self)).size(), kMinUsableThumbBytes);
    QTest::mouseClick(browser->StatusBar.btnLinkPreviewONOFF, Qt::LeftButton);
    ASSERT_TRUE(browser->Pictures->bLinkPreviewOn);

    // Just after the tab went to the page, the link to it: the rest runs out and the stored
    // picture is found, but the preview is dropped. "Just" is 5 s of the clock from the
    // navigation; a machine too loaded to rest and look within that gets another try.
    TLinkPreviewRules &rules = browser->Pictures->LinkRules;
    TMasterTimerInput &clock = browser->MasterTimer->input;
    qint64 tookMs = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (bigThumb()->isVisible()) {
            browser->Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
            ASSERT_TRUE(restPointerAt(QPoint(700, 400), true));
            // The test's platform gave the preview the activation, which a desktop never does (it
            // shows without activating): the main window, inactive, counts a dialog as up, and
            // the preview's hover step does not run. It takes the activation back here.
            QApplication::setActiveWindow(browser);
            ASSERT_TRUE(waitFor([&] {
                tick();
                return !browser->IsModalUIUp();
            }));
        }
        // A later try goes to the page anew from the links page: sent to the address the tab
        // stands at, the wait below could end on the document still there (its picture keeps it
        // interactive) before the new one came, and the rest would fall on the old one.
        if (wb->LocationURL() == self) {
            ASSERT_TRUE(restPointerAt(QPoint(700, 400), true)); // off the links of both pages
            ASSERT_TRUE(load(QStringLiteral("/links"), QStringLiteral("  Links ")));
        }
        const qint64 start = clock.monotonicMs();
        ASSERT_TRUE(browser->Navigation->Go(wb, self));
        ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == self && wb->ReadyState() == READYSTATE_INTERACTIVE; }));
        ASSERT_TRUE(restOnLink(kRedLink, self));
        // What the preview's hover step looks at, for a wait that runs out.
        const auto hoverState = [&] {
            const QPoint cursor = clock.cursorPos();
            return "watched " + rules.sLinkPreviewURL.toStdString() + ", href " +
                browser->Navigation->sHRefUnderMouse.toStdString() + ", over the page " +
                std::to_string(browser->Frame->PointOverPageArea(cursor)) + ", active " +
                std::to_string(clock.applicationActive()) + ", modal " + std::to_string(browser->IsModalUIUp()) +
                ", whole workspace " + std::to_string(browser->Layout->MaxWorkspaceOn()) + ", attempt " +
                std::to_string(attempt);
        };
        ASSERT_TRUE(waitFor([&] {
            tick();
            return rules.sLinkPreviewURL == self;
        })) << hoverState();
        ASSERT_TRUE(waitFor([&] {
            tick();
            return rules.sLinkPreviewURL != self || bigThumb()->isVisible();
        }));
        tookMs = clock.monotonicMs() - start;
        if (!bigThumb()->isVisible() || tookMs < 4500)
            break;
    }
    EXPECT_FALSE(bigThumb()->isVisible()) << "the page the tab has just gone to was shown, " << tookMs
                                          << " ms after the tab went there";
    EXPECT_EQ(rules.sLinkPreviewURL, QString::fromLatin1(kNoPreviewReset));

    // The link to another page shows that page's stored picture.
    ASSERT_TRUE(restOnLink(kGreenLink, green));
    ASSERT_TRUE(previewShows());
    EXPECT_EQ(server.hits("/green"), 0) << "the stored picture was not used";
    EXPECT_EQ(wb->ReadyState(), READYSTATE_INTERACTIVE);
}

TEST_F(LinkPreviewWebTest, ThePreviewGoesWhenThePointerLeavesTheLinkForThePage)
{
    ASSERT_TRUE(openLinks());
    QTest::mouseClick(browser->StatusBar.btnLinkPreviewONOFF, Qt::LeftButton);
    ASSERT_TRUE(browser->Pictures->bLinkPreviewOn);
    const QString red = url(QStringLiteral("/red"));
    ASSERT_TRUE(restOnLink(kRedLink, red));
    ASSERT_TRUE(previewShows());
    browser->activateWindow();
    ASSERT_TRUE(waitFor([&] {
        tick();
        return browser->isActiveWindow() && !browser->IsModalUIUp();
    }));

    // The pointer glides down off the link onto the page below it in small steps, as a hand
    // moves it, and comes to rest just past the link's edge; nothing is clicked. The page tells
    // what lies under the pointer a moment after each move, so the last move is handled while
    // the page still reports the link.
    const auto onTheLink = [&] {
        const TPointerInfo info = wb->ElementUnderPointer();
        return !info.href.isEmpty() || !info.anchorHref.isEmpty();
    };
    QPoint at = kRedLink + QPoint(8, 0);
    ASSERT_TRUE(onTheLink());
    for (int step = 0; step < 100 && onTheLink(); ++step) {
        at.ry() += 2;
        QCursor::setPos(surface()->mapToGlobal(at));
        QTest::mouseMove(surface(), at);
        ASSERT_TRUE(waitFor([&] {
            const TPointerInfo info = wb->ElementUnderPointer();
            return info.valid && (info.pos - at).manhattanLength() <= 1;
        }));
    }
    ASSERT_FALSE(onTheLink()) << "the pointer rests off the link";
    // The preview goes within a few ticks of the master timer.
    int ticks = 0;
    for (; ticks < 100 && bigThumb()->isVisible(); ++ticks) {
        tick();
        QTest::qWait(10);
    }
    EXPECT_FALSE(bigThumb()->isVisible()) << "link under the pointer as the window has it: "
                                          << browser->Navigation->sHRefUnderMouse.toStdString();
    EXPECT_LE(ticks, 10);
}

TEST_F(LinkPreviewWebTest, ThePreviewShowsTheTopOfThePage)
{
    ASSERT_TRUE(openLinks());
    QTest::mouseClick(browser->StatusBar.btnLinkPreviewONOFF, Qt::LeftButton);
    ASSERT_TRUE(browser->Pictures->bLinkPreviewOn);
    ASSERT_TRUE(restOnLink(kHalvesLink, url(QStringLiteral("/halves"))));
    ASSERT_TRUE(previewShows());
    // The page's top half is red: the picture shows it from its top rows down past its middle.
    const QImage picture = bigThumb()->imageBigThumb->Picture().toImage();
    ASSERT_FALSE(picture.isNull());
    for (const int row : { 8, picture.height() / 4, picture.height() / 2 }) {
        const QColor c = picture.pixelColor(picture.width() / 2, row);
        EXPECT_GT(c.red(), 150) << "row " << row;
        EXPECT_LT(c.blue(), 80) << "row " << row;
    }
}

// A link whose address does not parse ("http://[::1") gives no preview and asks the helper
// nothing, so the helper that would have waited on it for good serves the next link at once.
TEST_F(LinkPreviewWebTest, ALinkThatDoesNotParseLeavesTheHelperFreeForTheNext)
{
    ASSERT_TRUE(openLinks());
    server.page("/badlinks",
                "<html><head><title>Bad</title></head><body style='margin:0'>"
                "<a href='http://[::1' style='position:absolute;display:block;left:0;top:0;width:300px;"
                "height:200px'>bad</a><a href='/green' style='position:absolute;display:block;left:320px;top:0;"
                "width:300px;height:200px'>green</a></body></html>");
    QTest::mouseClick(browser->StatusBar.btnLinkPreviewONOFF, Qt::LeftButton);
    ASSERT_TRUE(browser->Pictures->bLinkPreviewOn);
    ASSERT_TRUE(waitFor([] { return !helperPids().isEmpty(); }, 20000)) << "the helper runs";
    const QList<qint64> helper = helperPids();
    ASSERT_TRUE(load(QStringLiteral("/badlinks"), QStringLiteral("  Bad ")));
    browser->activateWindow();
    // (The page reports the link as the engine reads it: "http://[::1/".)
    ASSERT_TRUE(restPointerAt(kRedLink, true));
    ASSERT_TRUE(waitFor([&] {
        tick();
        return browser->Navigation->sHRefUnderMouse.startsWith(QLatin1String("http://[::1"));
    })) << browser->Navigation->sHRefUnderMouse.toStdString();
    // Longer than the rest a preview waits for before it asks.
    ASSERT_FALSE(waitFor(
        [&] {
            tick();
            return bigThumb() && bigThumb()->isVisible();
        },
        3000));
    EXPECT_TRUE(browser->Pictures->sThumbHelperRequestPending.isEmpty());

    const QString green = url(QStringLiteral("/green"));
    ASSERT_TRUE(restOnLink(kGreenLink, green));
    ASSERT_TRUE(previewShows());
    EXPECT_GT(shownColour().green(), 120);
    // The same helper made it: it was not found stuck and replaced.
    EXPECT_EQ(helperPids(), helper);
}

// The request for a preview goes to the helper without the window waiting for it: a helper that
// takes a second over each message has not even taken the request when the tick that sent it is
// over. The request comes to it all the same.
TEST_F(LinkPreviewWebTest, TheWindowDoesNotWaitForASlowHelper)
{
    const QString log = tree->path(QStringLiteral("helper.log"));
    auto helper = startIpcPeer(*tree,
                               { QStringLiteral("--window"), QLatin1String(kClassKindlemaster),
                                 QStringLiteral("Corval Kindle Master     (") + sUserName + QLatin1Char(')'),
                                 QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("--delay"),
                                 QStringLiteral("1000"), QStringLiteral("--log"), log });
    ASSERT_TRUE(helper);
    ASSERT_TRUE(openLinks());
    QTest::mouseClick(browser->StatusBar.btnLinkPreviewONOFF, Qt::LeftButton);
    ASSERT_TRUE(browser->Pictures->bLinkPreviewOn);
    const QString red = url(QStringLiteral("/red"));
    ASSERT_TRUE(restOnLink(kRedLink, red));
    const auto received = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The tick in which the request goes out: the poll for its picture starts then.
    bool sent = false;
    for (int i = 0; i < 600 && !sent; ++i) {
        tick();
        sent = browser->MasterTimer->Ticks(&TCountdowns::iLinkPreviewPollTicks) >= 0;
        if (!sent)
            QTest::qWait(10);
    }
    ASSERT_TRUE(sent);
    EXPECT_TRUE(received().isEmpty()) << "the window waited for the helper";
    const QByteArray request = BuildThumbRequestText(0, false, red).toUtf8().toHex();
    EXPECT_TRUE(waitFor([&] { return received().contains(request); })) << received().toStdString();
    // The tests' real helper is not started beside the stand-in.
    EXPECT_EQ(helperPids(), QList<qint64> { helper->pid });
}
