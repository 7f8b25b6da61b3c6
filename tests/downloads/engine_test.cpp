// The download engine against the loopback server: a large file with its progress reports, a
// broken-off download resumed to an identical file, pause and resume, error statuses, ranges the
// server ignores, names the server proposes, existing targets, and the request headers and body
// that belong to one download only.
#include "downloads/downloadnames.h"
#include "downloads/downloadtexts.h"
#include "downloads/iedownload.h"
#include "httpserver.h"
#include "tlsserver.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QRegularExpression>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The text for a file that cannot be opened keeps a missing file apart from an empty one. The
// tables below use "<missing>" as an expected content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT leaves only this function, not the test that called it. The file is closed on
// return, so the bytes are on hand for the engine's next look.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QPair<QByteArray, QByteArray> header(const QByteArray &name, const QByteArray &value)
{
    return { name, value };
}

// A whole file served as an attachment named `name`, byte ranges allowed.
TestHttpServer::Response attachment(const QByteArray &body, const QByteArray &name)
{
    TestHttpServer::Response r;
    r.contentType = "application/octet-stream";
    r.body = body;
    // Needed wherever a test continues a kept part: the resume asks this route for the rest of
    // `body`.
    r.acceptRanges = true;
    r.headers.append(header("Content-Disposition", "attachment; filename=\"" + name + "\""));
    return r;
}

// Comparing digests keeps a failure readable: 64 hex digits are printed in place of megabytes of
// content.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One OnProgress call. The text argument that follows the status is not kept.
struct Progress
{
    qint64 progress;
    qint64 progressMax;
    quint32 status;
    QString elapsed;
    QString speed;
    QString estimated;
};

// One OnComplete call. `sender` belongs to the engine, so it may be read only while that engine
// lives.
struct Completion
{
    TBSCB *sender;
    quint32 result;
};

// Runs one engine against a loopback server and records its events in `progress`, `completions`
// and `memory`. Most tests go through download(), which starts a transfer and turns its completion
// event into a return value; tests that act in mid-transfer call the engine directly and wait on
// the file or the list.
class DownloadEngine : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadMimeTableFromFile(QStringLiteral(CORVALON_DATA_DIR "/kvdat/mimeext.dat")); }

    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(temp.isValid());
        // Two levels below the temporary folder. A name such as "../../evil1.txt" that got through
        // would land in `temp` itself, where a test can find it and where it is still cleaned up.
        folder = temp.path() + QStringLiteral("/dl/inner/");
        ASSERT_TRUE(QDir().mkpath(folder));
        shared.sDownloadFolder = folder;
        shared.sDesktopDir = folder;
        // No save dialog handler is set here, and with this flag on a download without one is
        // refused with Abort.
        shared.bDLAlwaysShowSaveAs = false;
        makeEngine();
    }

    // The handlers write into the fixture, so the engine must not run longer than the fixture
    // lives. `shared` has to be filled in before this call.
    void makeEngine()
    {
        engine = std::make_unique<TIEDownload>(shared);
        engine->OnProgress = [this](TBSCB *, qint64 p, qint64 m, quint32 status, const QString &, const QString &e,
                                    const QString &s, const QString &est) {
            progress.append({ p, m, status, e, s, est });
        };
        engine->OnComplete = [this](TBSCB *sender, QBuffer *stream, quint32 result) {
            completions.append({ sender, result });
            // Only a download without a file name brings a stream. After a file download `memory`
            // still holds what an earlier one left there.
            if (stream)
                memory = stream->readAll();
        };
    }

    // `n` is the total in the list since it was last cleared, not the number still to come. False
    // after 60 seconds without reaching it.
    bool waitForCompletions(int n = 1)
    {
        return QTest::qWaitFor([&] { return completions.size() >= n; }, 60000);
    }

    QString url(const QString &pathAndQuery) const { return server.url(pathAndQuery).toString(); }

    // Downloads and waits for its end; the result.
    quint32 download(const QString &address, const QString &fileName, const QString &marker = QString())
    {
        // Counted before the start because some addresses fail inside Download itself. With 2
        // completions before, the wait is for the third, and if that is already there it returns
        // at once.
        const qsizetype before = completions.size();
        engine->Download(address, fileName, marker);
        // No completion in time gives a value of its own, so the caller's comparison fails instead
        // of reading an older result.
        if (!waitForCompletions(int(before) + 1))
            return 0xFFFFFFFF;
        return completions.last().result;
    }

    QByteArray lastRangeHeader(const QByteArray &path) const
    {
        const auto requests = server.requests();
        // Searched from the end, so the newest request for the path answers. An empty result means
        // it was sent without a Range header, "<no request>" that the path was not asked for at
        // all.
        for (qsizetype i = requests.size() - 1; i >= 0; --i)
            if (requests.at(i).path == path)
                return requests.at(i).header("Range");
        return "<no request>";
    }

    TestHttpServer server;
    QTemporaryDir temp;
    QString folder;
    // The engine works on this very object: a test may change a setting after makeEngine and the
    // next download follows it. Declared before `engine`, so it is destroyed after it.
    TDownloadShared shared;
    std::unique_ptr<TIEDownload> engine;
    QList<Progress> progress;
    QList<Completion> completions;
    QByteArray memory;
};

// Follows one download through its reports: begin first, then data with a growing count, then the
// end with the full size. The size is announced as the maximum in the data reports too.
TEST_F(DownloadEngine, LargeFileArrivesWithProgressReports)
{
    const qint64 size = 5 * 1024 * 1024;
    const QString file = folder + QStringLiteral("big.bin");
    ASSERT_EQ(download(url(QStringLiteral("/download/big.bin?size=%1").arg(size)), file), DownloadResult::Ok);
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(sha256(readFile(file)), sha256(TestHttpServer::downloadBytes(size)));

    TBSCB *t = completions.first().sender;
    EXPECT_EQ(t->StatusCode, 200);
    EXPECT_EQ(t->DisplayName, QStringLiteral("big.bin"));
    EXPECT_EQ(t->Folder, folder);
    EXPECT_EQ(engine->TransferForURL(t->URL), t);

    // One begin, at least one data and one end report are the fewest a file with content can give.
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.first().status, DownloadStatus::BeginDownloadData);
    EXPECT_EQ(progress.last().status, DownloadStatus::EndDownloadData);
    EXPECT_EQ(progress.last().progress, size);
    EXPECT_EQ(progress.last().progressMax, size);
    qint64 previous = 0;
    int dataReports = 0;
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (const Progress &p : std::as_const(progress)) {
        if (p.status != DownloadStatus::DownloadingData)
            continue;
        ++dataReports;
        // Equal counts may follow each other, but the count never goes back.
        EXPECT_GE(p.progress, previous);
        EXPECT_EQ(p.progressMax, size);
        EXPECT_TRUE(time.match(p.elapsed).hasMatch()) << p.elapsed.toStdString();
        EXPECT_TRUE(p.speed.endsWith(QLatin1String(" KB/sec"))) << p.speed.toStdString();
        previous = p.progress;
    }
    EXPECT_GE(dataReports, 1);
    // The last data report already shows all bytes; the end report does not have to make up for a
    // missing rest.
    EXPECT_EQ(previous, size);
}

TEST_F(DownloadEngine, BrokenOffDownloadResumesToAnIdenticalFile)
{
    const qint64 size = 3 * 1000 * 1000;
    const qint64 cut = 1000 * 1000;
    const QString file = folder + QStringLiteral("part.bin");
    EXPECT_EQ(download(url(QStringLiteral("/download/part.bin?size=%1&cut=%2").arg(size).arg(cut)), file),
              DownloadResult::ConnectionInterrupted);
    // Bytes under way when the connection breaks may be lost, so the size is bounded by the cut
    // and not expected to equal it. The resume is then measured against what is really on disk.
    const qint64 kept = QFileInfo(file).size();
    ASSERT_GT(kept, 0);
    ASSERT_LE(kept, cut);
    // The kept part must be an exact beginning of the file, or appending the rest would give a
    // file of the right size with wrong content.
    EXPECT_EQ(readFile(file), TestHttpServer::downloadBytes(size).left(kept));

    progress.clear();
    // The address now lacks the cut and so differs from the first one. The part is found by its
    // file name and the "Resume" marker, not by the address.
    EXPECT_EQ(download(url(QStringLiteral("/download/part.bin?size=%1").arg(size)), file, QStringLiteral("Resume")),
              DownloadResult::Ok);
    // The offset is the size on disk: with all 1000000 bytes kept the header reads
    // "bytes=1000000-".
    EXPECT_EQ(lastRangeHeader("/download/part.bin"), "bytes=" + QByteArray::number(kept) + '-');
    EXPECT_EQ(sha256(readFile(file)), sha256(TestHttpServer::downloadBytes(size)));
    // The progress counts from the start of the file.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().progress, size);
    EXPECT_EQ(progress.last().progressMax, size);
}

TEST_F(DownloadEngine, PausedTransferStopsSilentlyAndResumes)
{
    const qint64 size = 2 * 1000 * 1000;
    const qint64 cut = 600 * 1000;
    const QString file = folder + QStringLiteral("paused.bin");
    // 600000 of 2000000 bytes come, then silence on an open connection. The transfer is surely
    // still running when it is stopped.
    const QString stalled = url(QStringLiteral("/download/paused.bin?size=%1&cut=%2&stall=1").arg(size).arg(cut));
    engine->Download(stalled, file, QString());
    // The size is read from disk, so this also needs the engine to write out what it received
    // while the transfer is still open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(file).size() == cut; }, 30000));

    // The window's stop step.
    TBSCB *t = engine->TransferForURL(stalled);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->HasFileStream());
    t->bAborted = true;
    t->ResumeMarker.clear();
    // Has to be set before DropFileStream, or the stop could be reported as a completion.
    t->bCompletionSuppressed = true;
    t->DropFileStream();
    EXPECT_FALSE(t->HasFileStream());
    // Gives the event loop a chance to deliver a completion that was queued in spite of the
    // suppression.
    QTest::qWait(50);
    EXPECT_TRUE(completions.isEmpty());

    const QString resume = url(QStringLiteral("/download/paused.bin?size=%1").arg(size));
    EXPECT_EQ(download(resume, file, QStringLiteral("Resume")), DownloadResult::Ok);
    // The only completion is the one of the resume; the paused transfer never adds its own, not
    // even later.
    EXPECT_EQ(completions.size(), 1);
    EXPECT_EQ(sha256(readFile(file)), sha256(TestHttpServer::downloadBytes(size)));
    EXPECT_EQ(lastRangeHeader("/download/paused.bin"), "bytes=" + QByteArray::number(cut) + '-');
}

// Two failed downloads of one address both stay in the engine's list, and a search by address
// picks the newer. An address never started gives null.
TEST_F(DownloadEngine, TransferOfAURLIsTheOneStartedLast)
{
    const QString address = url(QStringLiteral("/status/404"));
    download(address, folder + QStringLiteral("a"));
    download(address, folder + QStringLiteral("b"));
    ASSERT_EQ(completions.size(), 2);
    EXPECT_EQ(engine->TransferForURL(address), completions.last().sender);
    EXPECT_EQ(engine->Transfers().size(), 2);
    EXPECT_EQ(engine->TransferForURL(url(QStringLiteral("/nothing"))), nullptr);
}

TEST_F(DownloadEngine, ErrorStatusesEndAsErrorsAndLeaveNoErrorPage)
{
    const struct
    {
        // A row with `existing` starts with a part on disk and resumes it, a row without starts
        // from nothing. Neither may end up with the body of the error answer in the file.
        const char *path;
        const char *existing; // the target's content before; null: no target file
        const char *marker;
        int status;
    } cases[] = {
        { "/status/404", nullptr, "", 404 },         { "/status/500", nullptr, "", 500 },
        { "/status/503", nullptr, "", 503 },         { "/status/401", nullptr, "", 401 },
        { "/status/500", "partial", "Resume", 500 }, { "/status/403", "partial", "Resume", 403 },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString file = folder + QStringLiteral("err%1.bin").arg(++n);
        if (c.existing)
            writeFile(file, c.existing);
        progress.clear();
        const quint32 result = download(url(QString::fromLatin1(c.path)), file, QString::fromLatin1(c.marker));
        // The result carries the HTTP status in itself, which is why the text made from it can
        // name the number, as "404" in the first row.
        EXPECT_EQ(result, DownloadResult::HttpStatus(c.status));
        EXPECT_TRUE(GetDownloadResultTextFunc(result).contains(QString::number(c.status)));
        // A failed resume leaves "partial" byte for byte, so it can be tried again. A failed first
        // download leaves no file, not even an empty one.
        if (c.existing)
            EXPECT_EQ(readFile(file), QByteArray(c.existing));
        else
            EXPECT_FALSE(QFileInfo::exists(file));
        for (const Progress &p : std::as_const(progress))
            EXPECT_NE(p.status, DownloadStatus::EndDownloadData); // never shown "Done"
    }
    // The same result with no file name, where the answer would go to memory.
    EXPECT_EQ(download(url(QStringLiteral("/status/404")), QString()), DownloadResult::HttpStatus(404));
}

// Three answers to a request for the bytes from 1000 on: the whole file, a part that begins
// elsewhere, and "nothing there". Only a part that begins at the asked byte may be appended.
TEST_F(DownloadEngine, ResumeAppendsOnlyToTheAskedPart)
{
    const QByteArray whole = TestHttpServer::downloadBytes(2000);
    TestHttpServer::Response ignoring;
    ignoring.contentType = "application/octet-stream";
    ignoring.body = whole; // 200 with the whole file, "Accept-Ranges: bytes" announced all the same
    ignoring.headers.append(header("Accept-Ranges", "bytes"));
    server.route("/ignoring", ignoring);
    TestHttpServer::Response wrong;
    wrong.status = 206;
    wrong.contentType = "application/octet-stream";
    wrong.body = whole;
    // Begins at 0, though 1000 was asked for. Appended to the 1000 bytes on disk it would give
    // 3000 bytes with a wrong start.
    wrong.headers.append(header("Content-Range", "bytes 0-1999/2000"));
    server.route("/wrongpart", wrong);
    TestHttpServer::Response complete;
    complete.status = 416;
    // The total given, 1000, equals the size on disk. That turns the error status 416 into a
    // finished download.
    complete.headers.append(header("Content-Range", "bytes */1000"));
    server.route("/complete", complete);

    const struct
    {
        const char *path;
        quint32 result;
        QByteArray after;
    } cases[] = {
        { "/ignoring", DownloadResult::Ok, whole }, // rewritten from byte 0, never appended
        { "/wrongpart", DownloadResult::RangeMismatch, QByteArray(1000, 'z') }, // left as it was
        { "/complete", DownloadResult::Ok, QByteArray(1000, 'z') }, // nothing more to fetch
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString file = folder + QStringLiteral("resume.bin");
        // Written anew for each row, as the first one replaces it. The filler shows in the result
        // which bytes are old.
        writeFile(file, QByteArray(1000, 'z'));
        EXPECT_EQ(download(url(QString::fromLatin1(c.path)), file, QStringLiteral("Resume")), c.result);
        EXPECT_EQ(lastRangeHeader(c.path), "bytes=1000-");
        EXPECT_EQ(readFile(file), c.after);
    }
}

// A download broken off, then resumed after the server's file may have changed: the resume asks
// for the rest only of the file it began (If-Range with the first answer's strong ETag, else its
// Last-Modified date), and the whole new file the server then sends is written anew, never
// appended to the old part. Without a usable validator the file is fetched anew.
TEST_F(DownloadEngine, ResumeOfAChangedFileStartsOver)
{
    const QByteArray date1 = "Wed, 01 Jan 2025 10:00:00 GMT";
    const QByteArray date2 = "Thu, 02 Jan 2025 11:00:00 GMT";
    const struct
    {
        const char *what;
        QByteArray etag1, etag2; // the ETag before and after; empty: none
        QByteArray date1, date2; // the Last-Modified date before and after; empty: none
        bool changed;
        // The same value is expected as the validator stored after the first answer, since that is
        // what the resume sends back.
        QByteArray ifRange; // sent with the resume; empty: none
        bool ranged; // the resume asked for the rest
    } cases[] = {
        { "strong ETag, file changed", "\"v1\"", "\"v2\"", date1, date2, true, "\"v1\"", true },
        { "strong ETag, same file", "\"v1\"", "\"v1\"", date1, date1, false, "\"v1\"", true },
        { "weak ETag and date, file changed", "W/\"v1\"", "W/\"v2\"", date1, date2, true, date1, true },
        { "date only, same file", "", "", date1, date1, false, date1, true },
        { "weak ETag only, file changed", "W/\"v1\"", "W/\"v2\"", "", "", true, "", false },
        { "no validator, same file", "", "", "", "", false, "", false },
    };
    const QByteArray oldBody = TestHttpServer::downloadBytes(1000 * 1000);
    // Differs from the old body in length and content, so a mixture of the two cannot pass for
    // either.
    const QByteArray newBody = QByteArray(1200 * 1000, 'Z');
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A path of its own for each row. The route refers to variables of this round, so a later
        // round must not call it.
        const QByteArray path = "/changing/" + QByteArray::number(++n);
        const QByteArray name = "changing" + QByteArray::number(n) + ".bin";
        bool changedNow = false;
        server.route(path, [&](const TestHttpServer::Request &) {
            TestHttpServer::Response r = attachment(changedNow && c.changed ? newBody : oldBody, name);
            r.etag = changedNow ? c.etag2 : c.etag1;
            r.lastModified = changedNow ? c.date2 : c.date1;
            if (!changedNow)
                r.cutAfter = 300 * 1000; // the first answer breaks off
            return r;
        });
        const QString file = folder + QString::fromLatin1(name);
        // The answer announces 1000000 bytes and breaks off after 300000, which leaves a part and
        // a validator for the resume.
        ASSERT_EQ(download(url(QString::fromLatin1(path)), file), DownloadResult::ConnectionInterrupted);
        const qint64 kept = QFileInfo(file).size();
        ASSERT_GT(kept, 0);
        // An unset validator and an empty one are different: after an answer that offers none the
        // transfer holds an empty string. "<unset>" makes a missing value fail in those rows.
        EXPECT_EQ(completions.last().sender->Validator.value_or(QStringLiteral("<unset>")),
                  QString::fromLatin1(c.ifRange));

        // Switched only after the first download has ended; from here on the route gives the
        // second ETag, date and, where the row says so, body.
        changedNow = true;
        // Handed over before the start, and the empty string counts too: it says that the first
        // answer had no validator, so no rest may be asked for. The resume tests that leave it
        // unset do send a Range.
        engine->ResumeValidator = completions.last().sender->Validator;
        EXPECT_EQ(download(url(QString::fromLatin1(path)), file, QStringLiteral("Resume")), DownloadResult::Ok);
        const TestHttpServer::Request resume = server.requests().last();
        EXPECT_EQ(resume.header("If-Range"), c.ifRange);
        // With 300000 bytes kept a ranged row sends "bytes=300000-". The last two rows send no
        // Range and take the whole file, even where it had not changed.
        EXPECT_EQ(resume.header("Range"), c.ranged ? "bytes=" + QByteArray::number(kept) + '-' : QByteArray());
        EXPECT_EQ(readFile(file), c.changed ? newBody : oldBody);
        // The transfer now holds the validator of the second answer. A strong ETag begins with a
        // quote and is taken; W/"v2" does not, so the date is expected, which is empty in the last
        // two rows.
        EXPECT_EQ(completions.last().sender->Validator.value_or(QStringLiteral("<unset>")),
                  QString::fromLatin1(c.etag2.startsWith('"') ? c.etag2 : c.date2));
    }
}

TEST_F(DownloadEngine, ResumeOffsetsBeyondFourGigabytes)
{
    // Above 2^32 = 4294967296. An offset cut to 32 bits would come out as 705032704 and show in
    // the Range header.
    const qint64 size = Q_INT64_C(5000000000);
    TestHttpServer::Response complete;
    complete.status = 416;
    // The total equals the size on disk, so the download ends well without a byte being sent.
    complete.headers.append(header("Content-Range", "bytes */" + QByteArray::number(size)));
    server.route("/huge", complete);
    const QString file = folder + QStringLiteral("huge.bin");
    {
        // The inner block closes the file before the engine opens it.
        QFile sparse(file);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(size)); // a sparse file: no disk space used
    }
    EXPECT_EQ(download(url(QStringLiteral("/huge")), file, QStringLiteral("Resume")), DownloadResult::Ok);
    EXPECT_EQ(lastRangeHeader("/huge"), "bytes=5000000000-");
    EXPECT_EQ(QFileInfo(file).size(), size);
}

// No data arrives, yet the file must be created. The download starts under "empty" and takes the
// name "empty.txt" from the header.
TEST_F(DownloadEngine, EmptyAnswerSavesAnEmptyFile)
{
    TestHttpServer::Response empty;
    empty.contentType = "text/plain";
    empty.headers.append(header("Content-Disposition", "attachment; filename=\"empty.txt\""));
    server.route("/empty", empty);
    EXPECT_EQ(download(url(QStringLiteral("/empty")), folder + QStringLiteral("empty")), DownloadResult::Ok);
    const QFileInfo saved(folder + QStringLiteral("empty.txt"));
    // Asked separately, because QFileInfo also gives size 0 for a file that does not exist.
    EXPECT_TRUE(saved.exists());
    EXPECT_EQ(saved.size(), 0);
    EXPECT_EQ(completions.last().sender->FileName, saved.filePath());
}

TEST_F(DownloadEngine, ServerNamedFilesStayInsideTheFolder)
{
    const struct
    {
        // Path parts are dropped whether written with slashes, as %2F or with backslashes; in the
        // third row the header itself holds doubled backslashes, the escaped form inside quotes.
        // Of "a:b*c.txt" only the two special characters go.
        const char *disposition;
        const char *saved;
    } cases[] = {
        { "attachment; filename=\"../../evil1.txt\"", "evil1.txt" },
        { "attachment; filename=\"..%2F..%2Fevil2.txt\"", "evil2.txt" },
        { "attachment; filename=\"..\\\\..\\\\evil3.txt\"", "evil3.txt" },
        { "attachment; filename=\"a:b*c.txt\"", "abc.txt" },
        { "attachment; filename=\"..\"", "fromurl" }, // nothing usable: the URL's name
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.disposition);
        TestHttpServer::Response r;
        r.contentType = "application/octet-stream"; // no extension is added to the names
        r.body = "payload";
        r.headers.append(header("Content-Disposition", c.disposition));
        // Set again in each round, so the same address answers with the next header.
        server.route("/fromurl", r);
        EXPECT_EQ(download(url(QStringLiteral("/fromurl")), folder + QStringLiteral("fromurl")), DownloadResult::Ok);
        EXPECT_EQ(readFile(folder + QString::fromLatin1(c.saved)), QByteArray("payload"));
        EXPECT_EQ(completions.last().sender->Folder, folder);
        // Removed so that no later round meets an existing file and its question.
        QFile::remove(folder + QString::fromLatin1(c.saved));
    }
    // Nothing landed above the download folder.
    const QStringList above =
        QDir(temp.path()).entryList(QDir::Files) + QDir(temp.path() + "/dl").entryList(QDir::Files);
    // Looks in both folders on the way up: "dl" for a name that climbed one level, the temporary
    // folder for one that climbed two.
    EXPECT_TRUE(above.isEmpty()) << above.join(QLatin1Char(',')).toStdString();
}

// Names as servers send them: parameters after the name, the extended form, raw UTF-8 and names
// longer than a file system stores; each download is saved under the name shown.
TEST_F(DownloadEngine, ServerNamesAreReadAsTheHeaderMeansThem)
{
    const QString han = QStringLiteral("报");
    // Each character takes 3 bytes in UTF-8, so this name has 300 before its extension. 83 of them
    // and ".bin" make 249 + 4 = 253 bytes; one more would pass the usual limit of 255.
    const QByteArray longHan = han.repeated(100).toUtf8();
    // 4 bytes each, 400 in all. The saved name keeps 45 from the start and 17 from the end: 62 * 4
    // + 1 for the dash + 4 for ".bin" = 253 bytes, with no character cut in two.
    const QByteArray longEmoji = QUrl::toPercentEncoding(QStringLiteral("😀").repeated(100));
    const struct
    {
        QByteArray disposition;
        // Expected twice: as the name shown and as the name on disk. A name shortened only when
        // the file is created would fail.
        QString saved;
    } cases[] = {
        { "attachment; filename=report.bin; size=1234", QStringLiteral("report.bin") },
        { "attachment; filename=\"plain.bin\"; filename*=UTF-8''r%C3%A9sum%C3%A9.bin", QStringLiteral("résumé.bin") },
        { "attachment; filename=\"" + longHan + ".bin\"", han.repeated(83) + QStringLiteral(".bin") },
        { "attachment; filename*=UTF-8''" + longEmoji + ".bin",
          QStringLiteral("😀").repeated(45) + QLatin1Char('-') + QStringLiteral("😀").repeated(17) + QStringLiteral(".bin") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.disposition.toStdString());
        TestHttpServer::Response r;
        r.contentType = "application/octet-stream";
        r.body = "payload";
        r.headers.append(header("Content-Disposition", c.disposition));
        server.route("/named", r);
        EXPECT_EQ(download(url(QStringLiteral("/named")), folder + QStringLiteral("named")), DownloadResult::Ok);
        EXPECT_EQ(completions.last().sender->DisplayName, c.saved);
        EXPECT_EQ(readFile(folder + c.saved), QByteArray("payload"));
        QFile::remove(folder + c.saved);
    }
}

// The name comes with the answer, so the question about the existing file can be put only after
// the request is made. The handler's answer decides between stopping, overwriting, continuing and
// another name.
TEST_F(DownloadEngine, ExistingServerNamedFileIsNeverOverwrittenSilently)
{
    const QByteArray whole = TestHttpServer::downloadBytes(3000);
    server.route("/named", attachment(whole, "report.bin"));
    const QString existing = folder + QStringLiteral("report.bin");
    const QString saveAs = folder + QStringLiteral("other.bin");
    const struct
    {
        quint32 action;
        quint32 result;
        QByteArray existingAfter;
        QByteArray saveAsAfter;
        // The first answer starts at byte 0. To continue, the engine needs a second request for
        // the bytes from 1200 on.
        int requests; // a continued file asks again for the rest
    } cases[] = {
        { 2, DownloadResult::Abort, whole.left(1200), "<missing>", 1 },
        { 1, DownloadResult::Ok, whole, "<missing>", 1 },
        { 0, DownloadResult::Ok, whole, "<missing>", 2 }, // continued: nothing of the kept part lost
        { 5, DownloadResult::Ok, whole, "<missing>", 2 }, // any other answer continues too
        { 3, DownloadResult::Ok, whole.left(1200), whole, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        // The existing file is the true beginning of the served one: 1200 of 3000 bytes.
        // Continuing it can therefore give the same content as overwriting it.
        writeFile(existing, whole.left(1200));
        QFile::remove(saveAs);
        // The number of hits is compared for each row alone.
        server.clearLog();
        QStringList asked;
        engine->OnResume = [&](TBSCB *sender, const QString &fileName, quint32 &action) {
            asked.append(fileName);
            action = c.action;
            // With answer 3 the handler itself has to leave the new target on the transfer before
            // it returns.
            if (c.action == 3)
                sender->SaveAsName = saveAs;
        };
        EXPECT_EQ(download(url(QStringLiteral("/named")), folder + QStringLiteral("named")), c.result);
        // Asked once, and about the server's "report.bin", not about "named", under which the
        // download was started.
        EXPECT_EQ(asked, QStringList { existing });
        EXPECT_EQ(readFile(existing), c.existingAfter);
        EXPECT_EQ(readFile(saveAs), c.saveAsAfter);
        EXPECT_EQ(server.hits("/named"), c.requests);
        if (c.requests == 2) {
            EXPECT_EQ(lastRangeHeader("/named"), "bytes=1200-");
        }
    }
}

// Here the target is known at the start, so the question comes before anything is sent. Continuing
// needs just one request, and refusing none.
TEST_F(DownloadEngine, ExistingTargetAskedBeforeTheRequest)
{
    const QString file = folder + QStringLiteral("asked.bin");
    const QString address = url(QStringLiteral("/download/asked.bin?size=4000"));
    const struct
    {
        quint32 action;
        quint32 result;
        // "" is a request without a Range header, "<no request>" one that was never sent.
        const char *range;
        QByteArray after;
    } cases[] = {
        { 0, DownloadResult::Ok, "bytes=1500-", TestHttpServer::downloadBytes(4000) },
        { 1, DownloadResult::Ok, "", TestHttpServer::downloadBytes(4000) },
        { 2, DownloadResult::Abort, "<no request>", TestHttpServer::downloadBytes(1500) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        writeFile(file, TestHttpServer::downloadBytes(1500));
        server.clearLog();
        int asked = 0;
        engine->OnResume = [&](TBSCB *, const QString &fileName, quint32 &action) {
            EXPECT_EQ(fileName, file);
            ++asked;
            action = c.action;
        };
        EXPECT_EQ(download(address, file), c.result);
        // Once only: the arriving answer belongs to the same existing file but must not raise the
        // question again.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(lastRangeHeader("/download/asked.bin"), QByteArray(c.range));
        EXPECT_EQ(readFile(file), c.after);
    }
}

// A link with the wanted name may point outside the folder. Answer 0 saves under a free name
// beside it, answer 1 puts a real file in its place, and what the link points to stays as it was
// in both.
TEST_F(DownloadEngine, SymbolicLinkInTheFolderIsNeverWrittenThrough)
{
    const QByteArray whole = TestHttpServer::downloadBytes(3000);
    server.route("/served", attachment(whole, "served.bin"));
    const QString outside = temp.path() + QStringLiteral("/outside.bin");
    const struct
    {
        const char *address;
        // In the "/served" rows this name is not the link's: the link is met only when the header
        // brings "served.bin".
        const char *asked; // the file name the download is started with
        const char *link; // the name the link takes in the download folder
        bool outsideExists; // false: the link dangles
        quint32 action;
        const char *savedAs;
    } cases[] = {
        { "/download/linked.bin?size=3000", "linked.bin", "linked.bin", false, 0, "linked (2).bin" },
        { "/download/linked.bin?size=3000", "linked.bin", "linked.bin", true, 0, "linked (2).bin" },
        { "/download/linked.bin?size=3000", "linked.bin", "linked.bin", false, 1, "linked.bin" },
        { "/download/linked.bin?size=3000", "linked.bin", "linked.bin", true, 1, "linked.bin" },
        { "/served", "anything", "served.bin", false, 0, "served (2).bin" },
        { "/served", "anything", "served.bin", true, 0, "served (2).bin" },
        { "/served", "anything", "served.bin", false, 1, "served.bin" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << ' ' << c.outsideExists << ' ' << c.action);
        // QDir::System is what lists dangling links. Without it a link from the round before would
        // stay, and creating the new one would fail.
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(folder + name);
        QFile::remove(outside);
        if (c.outsideExists)
            writeFile(outside, "outside");
        const QString link = folder + QString::fromLatin1(c.link);
        ASSERT_TRUE(QFile::link(outside, link));
        QStringList asked;
        engine->OnResume = [&](TBSCB *, const QString &fileName, quint32 &action) {
            asked.append(fileName);
            action = c.action;
        };
        EXPECT_EQ(download(url(QString::fromLatin1(c.address)), folder + QString::fromLatin1(c.asked)),
                  DownloadResult::Ok);
        // The link's name counts as taken: the owner is asked as for an existing file.
        EXPECT_EQ(asked, QStringList { link });
        const QString saved = folder + QString::fromLatin1(c.savedAs);
        EXPECT_FALSE(QFileInfo(saved).isSymLink());
        EXPECT_EQ(readFile(saved), whole);
        EXPECT_EQ(completions.last().sender->FileName, saved);
        // Catches a write in either form: 3000 bytes over the word "outside", or a file created
        // where there was none.
        EXPECT_EQ(readFile(outside), c.outsideExists ? QByteArray("outside") : QByteArray("<missing>"));
        // Still a link when the file went to a "(2)" name; no longer one when the saved name is
        // the link's own.
        EXPECT_EQ(QFileInfo(link).isSymLink(), saved != link);
    }
}

// The dialog appears if the setting always asks for it or if it was requested for this one
// download, unless an overwrite was just confirmed. What it returns becomes the target; a refusal
// or a missing handler ends in Abort.
TEST_F(DownloadEngine, SaveDialogChoosesTheTarget)
{
    const QString chosenFolder = temp.path() + QStringLiteral("/chosen/");
    const struct
    {
        bool always;
        bool requested;
        int overwriteTicks;
        // False leaves the engine without a handler, which counts as a refusal and not as consent
        // to the default place.
        bool assigned;
        bool accept;
        int dialogs;
        quint32 result;
        const char *savedAs; // in chosenFolder; null: in the download folder as named
    } cases[] = {
        { true, false, -9, true, true, 1, DownloadResult::Ok, "mine.bin" },
        { false, true, -9, true, true, 1, DownloadResult::Ok, "mine.bin" }, // asked once, for this download
        { true, false, -9, true, false, 1, DownloadResult::Abort, nullptr }, // refused: nothing written
        { true, false, -9, false, false, 0, DownloadResult::Abort, nullptr }, // nobody to ask: refused
        { true, false, 0, true, true, 0, DownloadResult::Ok, nullptr }, // an overwrite was just confirmed
        { false, false, -9, true, true, 0, DownloadResult::Ok, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.always << c.requested << c.overwriteTicks << c.assigned << c.accept);
        // The folder is gone when the dialog names it, so a row that saves there needs the engine
        // to create it.
        QDir(chosenFolder).removeRecursively();
        QFile::remove(folder + QStringLiteral("dialog.bin"));
        shared.bDLAlwaysShowSaveAs = c.always;
        shared.bSaveAsRequested = c.requested;
        shared.iOverwriteConfirmedTicks = c.overwriteTicks;
        int dialogs = 0;
        QString proposed, extension;
        // Cleared first, or the row without a handler would still find the one of the round
        // before.
        engine->OnSaveDialog = nullptr;
        if (c.assigned)
            engine->OnSaveDialog = [&](TBSCB *, const QString &proposal, const QString &defaultExt, QString &chosen) {
                ++dialogs;
                proposed = proposal;
                extension = defaultExt;
                // Filled in on a refusal as well. Only the returned value decides, so "mine.bin"
                // must not appear in that row.
                chosen = chosenFolder + QStringLiteral("mine.bin");
                return c.accept;
            };
        const quint32 result =
            download(url(QStringLiteral("/download/dialog.bin?size=700")), folder + QStringLiteral("dialog.bin"));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialogs, c.dialogs);
        // The request is good for one dialog: the second row starts with the flag set and must
        // find it cleared after being asked.
        EXPECT_FALSE(shared.bSaveAsRequested && dialogs > 0);
        if (dialogs > 0) {
            // The dialog is offered the bare file name and the extension without its dot, not the
            // full path.
            EXPECT_EQ(proposed, QStringLiteral("dialog.bin"));
            EXPECT_EQ(extension, QStringLiteral("bin"));
        }
        TBSCB *t = completions.last().sender;
        if (c.savedAs) {
            EXPECT_EQ(readFile(chosenFolder + QString::fromLatin1(c.savedAs)), TestHttpServer::downloadBytes(700));
            EXPECT_EQ(t->SaveAsName, chosenFolder + QString::fromLatin1(c.savedAs));
            EXPECT_EQ(t->Folder, chosenFolder);
            // The file goes straight to the chosen place; none may be left under the first name.
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("dialog.bin")));
        } else if (c.result == DownloadResult::Ok) {
            EXPECT_EQ(readFile(folder + QStringLiteral("dialog.bin")), TestHttpServer::downloadBytes(700));
        } else {
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("dialog.bin")));
            EXPECT_FALSE(QFileInfo::exists(chosenFolder + QStringLiteral("mine.bin")));
            // A refused transfer carries the same mark as one that was stopped.
            EXPECT_TRUE(t->bAborted);
        }
    }
}

TEST_F(DownloadEngine, HeadersAndBodyBelongToTheirOneDownload)
{
    const QString defaultLine = QStringLiteral("Content-Type: application/x-www-form-urlencoded");
    engine->Method = TBindVerbOption::Post;
    engine->AdditionalHeader.append(QStringLiteral("X-Secret: one"));
    // "%26" must reach the server as written, neither decoded nor encoded a second time.
    engine->PostData = "a=1&b=%26";
    engine->Download(url(QStringLiteral("/echo")), QString(), QString());
    // The start took them: the next download begins with the one default line and no body.
    EXPECT_EQ(engine->AdditionalHeader, QStringList { defaultLine });
    EXPECT_TRUE(engine->PostData.isEmpty());
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(completions.last().result, DownloadResult::Ok);
    TestHttpServer::Request first = server.requests().last();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.body, "a=1&b=%26"); // exactly the data: no terminating zero byte
    EXPECT_EQ(first.header("X-Secret"), "one");
    EXPECT_TRUE(memory.startsWith("POST /echo"));

    // Set by hand for the next request; the lines above show only the headers and the body going
    // back to their defaults.
    engine->Method = TBindVerbOption::Get;
    EXPECT_EQ(download(url(QStringLiteral("/echo")), QString()), DownloadResult::Ok);
    EXPECT_EQ(server.requests().last().method, "GET");
    EXPECT_TRUE(server.requests().last().header("X-Secret").isEmpty());

    // A redirect asks with GET and without body; the headers go only to the host they were given for.
    const struct
    {
        QString target;
        // What the server sees after the redirect: the header goes along to the same origin and is
        // left out for another one.
        QByteArray secret;
    } redirects[] = {
        { server.url(QStringLiteral("/echo")).toString(), "two" },
        { server.otherOriginUrl(QStringLiteral("/echo")).toString(), "" },
    };
    for (const auto &r : redirects) {
        SCOPED_TRACE(r.target.toStdString());
        engine->Method = TBindVerbOption::Post;
        engine->AdditionalHeader.append(QStringLiteral("X-Secret: two"));
        engine->PostData = "p=1";
        progress.clear();
        // Leaves exactly this round's requests in the log: the first is the redirecting one, the
        // last the one that followed it.
        server.clearLog();
        EXPECT_EQ(
            download(url(QStringLiteral("/redirect?to=")) + QString::fromLatin1(QUrl::toPercentEncoding(r.target)),
                     QString()),
            DownloadResult::Ok);
        const TestHttpServer::Request followed = server.requests().last();
        EXPECT_EQ(followed.path, "/echo");
        EXPECT_EQ(followed.method, "GET");
        EXPECT_TRUE(followed.body.isEmpty());
        EXPECT_EQ(followed.header("X-Secret"), r.secret);
        EXPECT_EQ(server.requests().first().header("X-Secret"), "two");
        EXPECT_EQ(server.requests().first().body, "p=1");
        // The redirect is reported before any begin of data.
        EXPECT_EQ(progress.first().status, DownloadStatus::Redirecting);
    }
}

TEST_F(DownloadEngine, FileBytesArriveUncompressed)
{
    // A server that compresses whenever the client allows it.
    const QByteArray whole = TestHttpServer::downloadBytes(100000);
    server.route("/packed", [whole](const TestHttpServer::Request &request) {
        TestHttpServer::Response r;
        r.contentType = "application/octet-stream";
        r.body = whole;
        // Compresses only if the request offers deflate, so the same route serves both kinds of
        // client.
        if (request.header("Accept-Encoding").contains("deflate")) {
            // qCompress puts 4 bytes with the length in front of the zlib data; they are not part
            // of the "deflate" coding and have to go.
            r.body = qCompress(whole).mid(4); // a zlib stream
            r.headers.append(header("Content-Encoding", "deflate"));
        }
        return r;
    });
    const QString file = folder + QStringLiteral("packed.bin");
    EXPECT_EQ(download(url(QStringLiteral("/packed")), file), DownloadResult::Ok);
    EXPECT_EQ(readFile(file), whole);
    // The progress counted the file's bytes, so a resume would ask for the right offset.
    ASSERT_FALSE(progress.isEmpty());
    for (const Progress &p : std::as_const(progress)) {
        if (p.status == DownloadStatus::DownloadingData) {
            // The length of a compressed answer would show here as a maximum other than 100000.
            EXPECT_EQ(p.progressMax, whole.size());
        }
    }
    EXPECT_EQ(progress.last().progress, whole.size());
}

TEST_F(DownloadEngine, CookiesComeFromTheJarGiven)
{
    QNetworkCookieJar jar;
    QNetworkCookie cookie("session", "abc");
    // Domain and path have to fit the loopback address, or the jar would not give the cookie out
    // for it.
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/"));
    jar.insertCookie(cookie);
    engine->setCookieJar(&jar);
    // QNetworkAccessManager makes itself the parent of a jar it is given. A parent would later
    // delete this one, which lives on the stack.
    EXPECT_EQ(jar.parent(), nullptr); // still the caller's
    EXPECT_EQ(download(url(QStringLiteral("/echo")), QString()), DownloadResult::Ok);
    EXPECT_EQ(server.requests().last().header("Cookie"), "session=abc");
    // Without this the jar would be destroyed at the end of the test, before the fixture lets its
    // engine go.
    engine.reset(); // the engine goes before the jar
}

// Each address is turned down before a connection is tried, with a result that tells the reason: a
// scheme known but not supported, an unusable address or an unknown scheme. The capital "FTP"
// counts as the same scheme.
TEST_F(DownloadEngine, AddressesTheEngineCannotFetchEndAtOnce)
{
    const struct
    {
        const char *address;
        quint32 result;
    } cases[] = {
        { "ftp://127.0.0.1/pub/file.zip", DownloadResult::FtpNotSupported },
        { "FTP://example.com/x", DownloadResult::FtpNotSupported },
        { "http://", DownloadResult::InvalidUrl },
        { "no address", DownloadResult::InvalidUrl },
        { "gopher://example.com/x", DownloadResult::UnknownProtocol },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        completions.clear();
        engine->Download(QString::fromLatin1(c.address), folder + QStringLiteral("x"), QString());
        // No event loop runs between the start and this line, so a completion that was only queued
        // would be missing.
        ASSERT_EQ(completions.size(), 1); // reported within the start
        EXPECT_EQ(completions.first().result, c.result);
    }
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("x")));
}

TEST_F(DownloadEngine, UntrustedCertificateStopsTheDownload)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    // Nobody trusts its certificate; a client that accepted it would get a short file.
    LoopbackTlsServer tls("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret");
    ASSERT_TRUE(tls.start());
    const QString file = folder + QStringLiteral("secret.bin");
    // The port is the one the server got when it started, so start() has to come first.
    EXPECT_EQ(download(QStringLiteral("https://127.0.0.1:%1/secret.bin").arg(tls.serverPort()), file),
              DownloadResult::SecurityProblem);
    // An accepted certificate would leave the 6 bytes "secret" here.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(GetDownloadResultTextFunc(completions.last().result), QStringLiteral("Error: Security problem"));
}

TEST_F(DownloadEngine, RangeIntoMemory)
{
    engine->RangeBegin = 0;
    // The last byte is included: 0 to 499 are 500 bytes, as the comparison below expects.
    engine->RangeEnd = 499;
    EXPECT_EQ(download(url(QStringLiteral("/download/r.bin?size=2000")), QString()), DownloadResult::Ok);
    EXPECT_EQ(lastRangeHeader("/download/r.bin"), "bytes=0-499");
    // Without a file name the bytes come through the completion's stream, which the fixture copies
    // to `memory`.
    EXPECT_EQ(memory, TestHttpServer::downloadBytes(2000).left(500));
}

TEST_F(DownloadEngine, SilentServerEndsWithTimeOut)
{
    engine->TimeOut = 300;
    const QString file = folder + QStringLiteral("silent.bin");
    // 1000 of 5000 bytes come and the connection stays open. The server never ends it, so only the
    // engine's own time limit can.
    EXPECT_EQ(download(url(QStringLiteral("/download/silent.bin?size=5000&cut=1000&stall=1")), file),
              DownloadResult::ConnectionTimeout);
    EXPECT_EQ(readFile(file), TestHttpServer::downloadBytes(1000)); // kept for a resume
}

TEST_F(DownloadEngine, EngineGoesWhileATransferRuns)
{
    const QString file = folder + QStringLiteral("gone.bin");
    engine->Download(url(QStringLiteral("/download/gone.bin?size=5000&cut=1000&stall=1")), file, QString());
    // Waits until the part is on disk, so that the engine is destroyed in the middle of a transfer
    // and not before it began.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(file).size() == 1000; }, 30000));
    // Destroying the engine ends the transfer without a completion. The handlers may not be called
    // any more after this.
    engine.reset();
    // Lets late network events run, in case one still reaches for the engine or reports an end.
    QTest::qWait(50);
    EXPECT_TRUE(completions.isEmpty());
    // What was received stays on disk as a part that can be resumed.
    EXPECT_EQ(readFile(file), TestHttpServer::downloadBytes(1000));
}

} // namespace
