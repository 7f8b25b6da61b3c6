// CorvalKindlemaster's hidden window in this process: requests taken into their slots and
// dispatched in order on a driven clock, the heartbeat and the end with the user's last window,
// then real pages of a loopback server captured into the picture files the browser reads.
#include "kindlemaster/kindlemast.h"
#include "kindlemaster/thumbwriter.h"

#include "foundation/thumbnails.h"
#include "foundation/windowsearch.h"
#include "platform/windirectory.h"
#include "support/httpserver.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DrivenClock final : public THelperClock
{
public:
    quint32 tick = 100000;
    quint32 GetTickCount() override { return tick; }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

class RecordingChannel final : public TfrmCorvalKindlemast::TCopyDataChannel
{
public:
    QStringList sent;
    qint64 SendTextByCopyData(const QString &text, WindowHandle) override
    {
        sent << text;
        return 1;
    }
};

bool waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

QString req(int slot, char flag, const QString &url)
{
    return QStringLiteral("CVNTbrec: %1").arg(slot, 3, 10, QLatin1Char('0')) + QLatin1Char(flag) +
        QString(15, QLatin1Char(' ')) + url;
}

class KindlemasterTest : public TempHomeTest
{
protected:
    DrivenClock clock;
    RecordingChannel channel;
    std::unique_ptr<TfrmCorvalKindlemast> form;
    WindowHandle browserWindow = 0;
    int terminations = 0;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        thbDir = tree->path(QStringLiteral("appdata/tester/kvgrf/thb/"));
        QDir().mkpath(thbDir);
    }
    void TearDown() override
    {
        form.reset();
        if (browserWindow)
            WindowDirectory::unregisterWindow(browserWindow);
        TempHomeTest::TearDown();
    }
    void make(bool withPageView)
    {
        TKindlemastFolders folders = KindlemastFoldersFor(tree->installDir() + QStringLiteral("/tester/"),
                                                          tree->path(QStringLiteral("appdata/tester/")));
        form = std::make_unique<TfrmCorvalKindlemast>(folders, clock, channel);
        form->OnTerminate = [this] { ++terminations; };
        ASSERT_TRUE(form->FormCreate(withPageView));
    }
    void openBrowserWindow(const QString &caption = QStringLiteral("Corvalon     (tester)"))
    {
        browserWindow = WindowDirectory::registerWindow(QLatin1String(kClassBrowser), caption, true);
    }
    QString thbDir;
};

TEST_F(KindlemasterTest, RequestsWaitInTheirSlotsAndTheLinkPreviewGoesFirst)
{
    make(false);
    EXPECT_EQ(form->Folders.sUserName, QStringLiteral("tester"));
    EXPECT_TRUE(form->Folders.sUserThbDir.endsWith(QStringLiteral("/tester/kvgrf/thb/")));

    // Malformed texts change nothing; a well-formed one outside the slots only withdraws a
    // waiting link preview.
    form->ParseThumbnailRequest(req(0, '0', QStringLiteral("http://a/first")));
    form->ParseThumbnailRequest(req(0, '0', QStringLiteral("http://a/second")));
    EXPECT_EQ(form->Requests[0].sRequestURL, QStringLiteral("http://a/second"));
    form->ParseThumbnailRequest(req(5, 'x', QStringLiteral("http://a/")));
    form->ParseThumbnailRequest(req(5, '0', QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(form->Requests[5].bRequestPending);
    EXPECT_TRUE(form->Requests[0].bRequestPending);
    form->ParseThumbnailRequest(req(33, '0', QStringLiteral("http://a/")));
    EXPECT_FALSE(form->Requests[0].bRequestPending);

    form->ParseThumbnailRequest(req(7, '2', QStringLiteral("http://a/seven")));
    form->ParseThumbnailRequest(req(3, '0', QStringLiteral("http://a/three")));
    form->ParseThumbnailRequest(req(0, '0', QStringLiteral("http://a/preview")));
    EXPECT_TRUE(form->Requests[7].bRequestFlag);

    // The first tick checks for the user's browser; with none the helper ends.
    form->timerLoadSpreaderTimer();
    EXPECT_EQ(terminations, 1);
    form.reset();
    terminations = 0;

    openBrowserWindow();
    make(false);
    form->ParseThumbnailRequest(req(7, '1', QStringLiteral("http://a/seven")));
    form->ParseThumbnailRequest(req(3, '0', QStringLiteral("http://a/three")));
    form->ParseThumbnailRequest(req(0, '0', QStringLiteral("http://a/preview")));
    form->timerLoadSpreaderTimer(); // the presence check's tick dispatches nothing
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(form->Requests[0].bRequestPending);
    // Then one request per free tick: the link preview, then the slots by number.
    const int order[] = { 0, 3, 7 };
    for (int slot : order) {
        clock.tick += 200;
        form->timerLoadSpreaderTimer();
        EXPECT_FALSE(form->Requests[slot].bRequestPending) << slot;
        EXPECT_EQ(form->Requests[slot].iRequestTicks, -9999999);
    }
    EXPECT_EQ(form->Requests[7].sRenderURL, QStringLiteral("http://a/seven"));
    EXPECT_TRUE(form->Requests[7].bRenderFlag);
    EXPECT_EQ(form->Requests[0].sRenderURL, QStringLiteral("http://a/preview"));
    EXPECT_FALSE(form->Requests[0].bRenderFlag);

    // A browser window waiting to close does not count: the helper ends at the next check.
    WindowDirectory::setCaption(browserWindow, QStringLiteral("Corvalon CVN Waiting...     (tester)"));
    clock.tick += 2000;
    form->timerLoadSpreaderTimer();
    EXPECT_EQ(terminations, 1);
}

TEST_F(KindlemasterTest, HeartbeatGoesToTheUsersCleanupHelperAtMostOnceASecond)
{
    const WindowHandle mine = WindowDirectory::registerWindow(QLatin1String(kClassSweepwarden),
                                                              QStringLiteral("Corval Assist (tester)"), false);
    const WindowHandle other = WindowDirectory::registerWindow(QLatin1String(kClassSweepwarden),
                                                               QStringLiteral("Corval Assist (tester2)"), false);
    make(false);
    form->SendHeartbeatIfDue();
    EXPECT_TRUE(channel.sent.isEmpty()) << "nothing in the first second";
    clock.tick += 1001;
    form->SendHeartbeatIfDue();
    clock.tick += 500;
    form->SendHeartbeatIfDue();
    ASSERT_EQ(channel.sent.size(), 1) << "one window of this user";
    EXPECT_TRUE(channel.sent.first().startsWith(QStringLiteral("b1   ")));
    EXPECT_EQ(channel.sent.first().mid(5).toLongLong(), QCoreApplication::applicationPid());
    // The clock wrapping round the 32-bit tick count still counts the difference.
    clock.tick = 0xFFFFFF00u;
    form->SendHeartbeatIfDue();
    clock.tick = 0x00000400u;
    form->SendHeartbeatIfDue();
    EXPECT_EQ(channel.sent.size(), 3);
    WindowDirectory::unregisterWindow(mine);
    WindowDirectory::unregisterWindow(other);

    // A second helper of the same user does not start.
    TKindlemastFolders folders = form->Folders;
    TfrmCorvalKindlemast second(folders, clock, channel);
    EXPECT_FALSE(second.FormCreate(false));
}

TEST(ThumbWriter, ResamplingAndTheTwoPictureFiles)
{
    // A flat colour stays that colour; a same-size resample is a copy.
    QImage flat(228, 128, QImage::Format_RGB888);
    flat.fill(QColor(10, 200, 30));
    const QImage small = SmoothResample(flat, 57, 32);
    ASSERT_EQ(small.size(), QSize(57, 32));
    EXPECT_EQ(small.pixelColor(20, 20), QColor(10, 200, 30));
    EXPECT_EQ(SmoothResample(flat, 228, 128), flat);

    QTemporaryDir dir;
    QImage capture(800, 580, QImage::Format_RGB888);
    capture.fill(QColor(200, 20, 20));
    TThumbJob job;
    job.thumbDir = dir.path() + QLatin1Char('/');
    job.capture = capture;
    job.url = QStringLiteral("http://site.example/page");
    job.slot = 0;
    ASSERT_TRUE(WriteThumbnailFiles(job));
    const QImage preview(ThumbPicturePath(job.thumbDir, job.url));
    ASSERT_EQ(preview.size(), QSize(684, 384));
    EXPECT_GT(qGray(preview.pixel(0, 0)), 235) << "top row and left column white";
    EXPECT_GT(preview.pixelColor(300, 200).red(), 180);
    EXPECT_FALSE(QFileInfo::exists(job.thumbDir + TempThumbFileName(7))) << "a link preview has no tab picture";

    job.slot = 7;
    job.previewCurrent = true;
    job.url = QStringLiteral("http://site.example/other");
    ASSERT_TRUE(WriteThumbnailFiles(job));
    EXPECT_EQ(QImage(job.thumbDir + TempThumbFileName(7)).size(), QSize(57, 32));
    EXPECT_FALSE(QFileInfo::exists(ThumbPicturePath(job.thumbDir, job.url))) << "the page picture is current";
    // No partial files are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(KindlemasterTest, APageOfTheLoopbackServerBecomesItsPictureFiles)
{
    TestHttpServer server;
    ASSERT_TRUE(server.start());
    server.page("/red",
                "<html><body style='margin:0;background:#d00000'><h1>Red page</h1>"
                "<script>document.body.style.background='#0000d0'</script></body></html>");
    server.page("/file.zip", "PK");
    openBrowserWindow();
    make(true);
    // The real clock's pace for the dispatcher's waits.
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [this] { clock.tick += 50; });
    pace.start(50);

    const QString red = server.url(QStringLiteral("/red")).toString();
    form->ParseThumbnailRequest(req(4, '0', red));
    const QString jpg = ThumbPicturePath(thbDir, red);
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(jpg) && QFileInfo::exists(thbDir + TempThumbFileName(4)); }));
    const QImage picture(jpg);
    ASSERT_EQ(picture.size(), QSize(684, 384));
    // The page's own colour, not the script's: scripts do not run in the helper.
    const QColor middle = picture.pixelColor(340, 300);
    EXPECT_GT(middle.red(), 180);
    EXPECT_LT(middle.blue(), 60);
    EXPECT_GT(QFileInfo(jpg).size(), 0);

    // A link to a file type is not loaded and gives no picture.
    form->ParseThumbnailRequest(req(0, '0', server.url(QStringLiteral("/file.zip")).toString()));
    ASSERT_TRUE(waitFor([&] { return !form->Capturing() && !form->Requests[0].bRequestPending; }));
    QTest::qWait(1500);
    EXPECT_EQ(server.hits("/file.zip"), 0);
    EXPECT_FALSE(QFileInfo::exists(ThumbPicturePath(thbDir, server.url(QStringLiteral("/file.zip")).toString())));
}

// A request whose address the engine never loads (one the request parser refuses now, as an
// older browser could still have sent it) leaves the page on the blank page of the capture
// before: its waiting counts all the same, it ends without a picture, and the next request is
// served.
TEST_F(KindlemasterTest, AnAddressThatNeverLeavesTheBlankPageIsGivenUp)
{
    TestHttpServer server;
    ASSERT_TRUE(server.start());
    server.page("/green", "<html><body style='margin:0;background:#00b000'><h1>Green</h1></body></html>");
    server.page("/red", "<html><body style='margin:0;background:#d00000'><h1>Red</h1></body></html>");
    openBrowserWindow();
    make(true);
    EXPECT_FALSE(ParseThumbRequestText(req(0, '0', QStringLiteral("http://[::1"))).has_value());
    auto paced = std::make_unique<QTimer>();
    QObject::connect(paced.get(), &QTimer::timeout, [this] { clock.tick += 50; });
    paced->start(50);
    const QString green = server.url(QStringLiteral("/green")).toString();
    form->ParseThumbnailRequest(req(0, '0', green));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(ThumbPicturePath(thbDir, green)) && !form->Capturing(); }));
    paced.reset();
    const int passes = form->CapturePasses();

    TfrmCorvalKindlemast::TRequestSlot &stuck = form->Requests[0];
    stuck.bRequestPending = true;
    stuck.iRequestTicks = 1;
    stuck.sRequestURL = QStringLiteral("http://[::1");
    clock.tick += 2000;
    form->timerLoadSpreaderTimer(); // the presence check
    clock.tick += 200;
    form->timerLoadSpreaderTimer();
    ASSERT_TRUE(form->Capturing());
    // A little over the 8 s the wait is allowed (250 ms a look).
    for (int look = 0; look < 40 && form->Capturing(); ++look)
        form->timerCheckUntilCompleteTimer();
    EXPECT_FALSE(form->Capturing());
    EXPECT_EQ(form->CapturePasses(), passes + 1);
    EXPECT_EQ(QDir(thbDir).entryList(QDir::Files).size(), 1)
        << QDir(thbDir).entryList(QDir::Files).join(' ').toStdString();

    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [this] { clock.tick += 50; });
    pace.start(50);
    const QString red = server.url(QStringLiteral("/red")).toString();
    form->ParseThumbnailRequest(req(0, '0', red));
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(ThumbPicturePath(thbDir, red)); }));
}

} // namespace
