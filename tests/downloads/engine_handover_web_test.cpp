// A download the page engine runs itself (a form post whose answer is a file), handed to the
// download engine: its progress and completion arrive through the engine's events, and the
// window's stop step pauses it while a later resume continues it.
#include "../platform/webtestkit.h"

#include "downloads/iedownload.h"
#include "platform/webdownload.h"
#include "platform/websecurity.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

namespace {

// The host's download manager: hands every engine download to the download engine, accepted by
// the host first (`acceptFirst`) or left to the engine to accept.
struct HandingManager : IDownloadManager
{
    // Borrowed from the fixture, whose SetUp fills it in. Download uses it without a null test, so
    // it has to be set before a page can start a download.
    TIEDownload *engine = nullptr;
    // Full path of the file. It serves both the host's own accept and the hand-over, so a test
    // sets it before it navigates.
    QString target;
    bool acceptFirst = false;
    int handed = 0;
    HRESULT Download(TEmbeddedWB *, TWebDownload &d) override
    {
        // In this order the request already has its file when the engine receives it. Without it
        // the request arrives unaccepted, and the file must still end up at the same path.
        if (acceptFirst)
            d.accept(target);
        TDownloadHandOver context;
        context.BindVerb = 1;
        // The page engine's own request travels in the context. It is what lets the engine follow
        // this very answer, as an address alone would not carry the posted form.
        context.EngineDownload = d.request();
        ++handed;
        engine->DownloadHandedOver(d.url().toString(), target, QString(), context);
        return WebResult::Ok;
    }
};

// Joins a browser, the manager its service query returns and the engine whose events fill
// `statuses`, `results` and `lastProgress`. A test sets the "/formpost" route and
// `manager.target`, navigates to "/form" and then waits on those lists.
class EngineHandOver : public WebTest
{
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        folder = tree->path("handed/");
        QDir().mkpath(folder);
        shared.sDownloadFolder = folder;
        shared.bDLAlwaysShowSaveAs = false;
        engine = std::make_unique<TIEDownload>(shared);
        engine->OnProgress = [this](TBSCB *, qint64 p, qint64, quint32 status, const QString &, const QString &,
                                    const QString &, const QString &) {
            statuses << status;
            lastProgress = p;
        };
        engine->OnComplete = [this](TBSCB *, QBuffer *stream, quint32 result) {
            results << result;
            // These downloads have a file as target, so no memory buffer may come with the
            // completion.
            EXPECT_EQ(stream, nullptr);
        };
        manager.engine = engine.get();
        // The page submits its form while loading: one Navigate to "/form" leads to the POST whose
        // answer becomes the download.
        server.page("/form",
                    "<html><body><form method='post' action='/formpost'><input name='a' value='1'></form>"
                    "<script>document.forms[0].submit()</script></body></html>");
    }

    void TearDown() override
    {
        // The engine goes before the base class takes down its part. `manager.engine` points
        // nowhere from here on, so no download may be handed over any more.
        engine.reset();
        WebTest::TearDown();
    }

    TEmbeddedWB *browserHandingDownloads()
    {
        TEmbeddedWB *b = newBrowser(false);
        b->OnQueryService = [this](TEmbeddedWB *, const QUuid &rsid, const QUuid &, TServiceObject &obj) {
            // Only the download manager is supplied; a query for another service is answered with
            // NoInterface.
            if (rsid != IID_IDownloadManager)
                return WebResult::NoInterface;
            obj.DownloadManager = &manager;
            return WebResult::Ok;
        };
        return b;
    }

    QString folder;
    TDownloadShared shared;
    std::unique_ptr<TIEDownload> engine;
    HandingManager manager;
    QList<quint32> statuses;
    QList<quint32> results;
    qint64 lastProgress = 0;
};

TEST_F(EngineHandOver, FormPostAnswerArrivesThroughTheEnginesEvents)
{
    const QByteArray body = TestHttpServer::downloadBytes(300000);
    server.route("/formpost", [body](const TestHttpServer::Request &) {
        TestHttpServer::Response r;
        r.contentType = "application/octet-stream";
        r.body = body;
        r.headers.append(
            qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"answer.bin\"")));
        return r;
    });
    for (const bool acceptFirst : { false, true }) {
        SCOPED_TRACE(acceptFirst);
        // Both rounds share one fixture. Left-over results would end the wait of the second round
        // at once and break the comparison with a one-element list.
        statuses.clear();
        results.clear();
        manager.acceptFirst = acceptFirst;
        // Each round has its own file, so the second does not meet the first one's as an existing
        // target. "first.bin" also differs from the "answer.bin" in the header: the host's target
        // wins.
        manager.target = folder + (acceptFirst ? QStringLiteral("first.bin") : QStringLiteral("answer.bin"));
        TEmbeddedWB *b = browserHandingDownloads();
        ASSERT_TRUE(b->Navigate(server.url("/form").toString()));
        ASSERT_TRUE(waitFor([&] { return !results.isEmpty(); }, 60000));
        EXPECT_EQ(results, QList<quint32> { DownloadResult::Ok });
        EXPECT_EQ(server.requests().last().method, "POST");
        QFile saved(manager.target);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), body);
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.last(), DownloadStatus::EndDownloadData);
        EXPECT_EQ(lastProgress, body.size());
        TBSCB *t = engine->Transfers().last();
        EXPECT_EQ(t->FileName, manager.target);
        EXPECT_EQ(t->Folder, folder);
    }
}

TEST_F(EngineHandOver, LinkHoldingTheAnswersNameIsNeverWrittenThrough)
{
    const QByteArray body = TestHttpServer::downloadBytes(3000);
    server.route("/formpost", [body](const TestHttpServer::Request &) {
        TestHttpServer::Response r;
        r.contentType = "application/octet-stream";
        r.body = body;
        return r;
    });
    const QString outside = tree->path("outside.bin");
    const QString link = folder + QStringLiteral("answer.bin");
    // Nothing was created at `outside`, so the link dangles. A plain existence test follows links
    // and would call the name free.
    ASSERT_TRUE(QFile::link(outside, link));
    QStringList asked;
    engine->OnResume = [&](TBSCB *, const QString &fileName, quint32 &action) {
        asked << fileName;
        // For an ordinary file 0 means to continue it. A link holds no part to continue, so a new
        // name is expected instead.
        action = 0;
    };
    manager.target = link;
    TEmbeddedWB *b = browserHandingDownloads();
    ASSERT_TRUE(b->Navigate(server.url("/form").toString()));
    ASSERT_TRUE(waitFor([&] { return !results.isEmpty(); }, 60000));
    EXPECT_EQ(results, QList<quint32> { DownloadResult::Ok });
    // The dangling link counts as an existing file: the answer gets a free name beside it.
    EXPECT_EQ(asked, QStringList { link });
    const QString saved = folder + QStringLiteral("answer (2).bin");
    EXPECT_EQ(engine->Transfers().last()->FileName, saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
    // Both ends are looked at: the link itself was not replaced, and no file appeared where it
    // points.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(outside));
}

TEST_F(EngineHandOver, StopStepPausesThePageEnginesTransferAndResumeContinuesIt)
{
    server.route("/formpost", [](const TestHttpServer::Request &) {
        TestHttpServer::Response r;
        r.contentType = "application/octet-stream";
        r.body = TestHttpServer::downloadBytes(400000);
        // 100000 of the 400000 bytes are sent, then the connection stays open and silent. The
        // transfer can neither finish nor fail by itself while the test pauses it.
        r.cutAfter = 100000;
        r.stallAfterCut = true;
        r.headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"slow.bin\"")));
        return r;
    });
    manager.target = folder + QStringLiteral("slow.bin");
    TEmbeddedWB *b = browserHandingDownloads();
    ASSERT_TRUE(b->Navigate(server.url("/form").toString()));
    ASSERT_TRUE(waitFor([&] { return statuses.contains(DownloadStatus::DownloadingData); }, 60000));
    TBSCB *t = engine->Transfers().last();
    ASSERT_TRUE(t->HasFileStream());
    const QString url = t->URL;

    // The window's stop step.
    t->bAborted = true;
    t->ResumeMarker.clear();
    // Set before the stream is dropped, so the end of the transfer finds it and no completion is
    // reported.
    t->bCompletionSuppressed = true;
    t->DropFileStream();
    // The state is waited for here, not read right after the call as in the engine's own network
    // downloads.
    ASSERT_TRUE(waitFor([&] { return !t->HasFileStream(); }));
    EXPECT_TRUE(results.isEmpty());

    // Resume: the same transfer goes on, no new request is made.
    const int requests = server.hits("/formpost");
    // The address and the "Resume" marker lead the engine back to the paused transfer. A fresh
    // request for the address could not repeat the form post.
    engine->Download(url, manager.target, QStringLiteral("Resume"));
    EXPECT_TRUE(waitFor([&] { return t->HasFileStream(); }));
    EXPECT_EQ(engine->TransferForURL(url), t);
    EXPECT_EQ(server.hits("/formpost"), requests);
    // Still the one hand-over from the start: the resume did not pass through the host's manager
    // again.
    EXPECT_EQ(manager.handed, 1);
}

} // namespace
