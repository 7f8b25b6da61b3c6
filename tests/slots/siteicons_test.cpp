// The site-icon fetch's rules over bytes and host names, its client against a loopback server
// that answers canned bytes, and the icon choice and history entries of the tabs' icons.
#include "slots/siteiconfetch.h"
#include "slots/siteicons.h"
#include "support/testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "iconbytes.h"

#include <gtest/gtest.h>

#include <thread>

using namespace SiteIconFetch;
using namespace SiteIcons;

namespace {

// Builds a body that opens with the four bytes 00 00 01 00 and goes on without a further zero: at
// length 4 the loop appends 5, and the values stay within 1 to 200. The result is exactly `size`
// bytes long.
QByteArray iconBody(int size = 64)
{
    // The length is passed because a QByteArray made from a plain C string would stop at the first
    // zero byte and come out empty.
    QByteArray body("\x00\x00\x01\x00", 4);
    while (body.size() < size)
        body += char(body.size() % 200 + 1);
    return body.left(size);
}

// Frames a body as an answer with a Content-Length. A negative `announced` takes the real size;
// another value lets the header promise a different length, such as 90 for a body of 60 bytes.
QByteArray plain(const QByteArray &body, const QByteArray &status = "200 OK", const QByteArray &type = "image/x-icon",
                 qsizetype announced = -1)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
        "\r\nContent-Length: " + QByteArray::number(announced < 0 ? body.size() : announced) + "\r\n\r\n" + body;
}

// Frames each list item as one chunk with its size in hexadecimal, so 30 bytes go out under "1e".
// An empty item would come out as "0" and two line ends, which is the final chunk itself.
QByteArray chunked(const QList<QByteArray> &chunks, bool final = true, const QByteArray &status = "200 OK")
{
    QByteArray out = "HTTP/1.1 " + status + "\r\nContent-Type: image/x-icon\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (const QByteArray &c : chunks)
        out += QByteArray::number(c.size(), 16) + "\r\n" + c + "\r\n";
    // With `final` false the zero-size chunk is left out, so the data is all there but the answer
    // has not said that it is finished.
    if (final)
        out += "0\r\n\r\n";
    return out;
}

// A length of 0 makes the answer complete at its header, so no body has to be awaited.
QByteArray redirect(const QByteArray &location, const QByteArray &status = "302 Found")
{
    return "HTTP/1.1 " + status + "\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

// Gives the verdicts as text so that a failed comparison prints their names.
const char *verdictName(Verdict v)
{
    switch (v) {
    case Verdict::NeedMore:
        return "NeedMore";
    case Verdict::Complete:
        return "Complete";
    case Verdict::TryAlternate:
        return "TryAlternate";
    case Verdict::Redirect:
        return "Redirect";
    case Verdict::Fail:
        return "Fail";
    }
    return "?";
}

} // namespace

TEST(SiteIconHosts, AlternatesAreParentDomainsUnderWwwWithAtLeastTwoLabels)
{
    const struct
    {
        const char *host;
        QStringList alternates;
    } cases[] = {
        { "a.b.c.example.com", { "www.b.c.example.com", "www.c.example.com", "www.example.com" } },
        { "www.example.com", {} },
        { "wwwa.example.com", {} }, // "www" plus one character is read like "www."
        { "shop.example.com", { "www.example.com" } },
        { "www.shop.example.co.uk", { "www.example.co.uk", "www.co.uk" } },
        { "127.0.0.1", {} },
        { "10.0.0.x", { "www.0.0.x", "www.0.x" } }, // not numeric: the last character is a letter
        { "localhost", {} },
        { "", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(AlternateHosts(QString::fromLatin1(c.host)), c.alternates) << c.host;
    EXPECT_TRUE(IsNumericHost("192.168.1.1"));
    // A leading digit does not make a host numeric.
    EXPECT_FALSE(IsNumericHost("1host.com"));
}

// An explicit port wins over the default, which is 80 unless the caller passes another. Spaces
// around the number are ignored.
TEST(SiteIconHosts, PortSplitUsableHostsAndPaths)
{
    EXPECT_EQ(SplitHostPort("example.com:8080").host, "example.com");
    EXPECT_EQ(SplitHostPort("example.com:8080").port, 8080);
    EXPECT_EQ(SplitHostPort("example.com: 81 ").port, 81);
    EXPECT_EQ(SplitHostPort("example.com:").host, "example.com:"); // a last ":" stays
    EXPECT_EQ(SplitHostPort("example.com:").port, 80);
    // A port that is no number falls back to the default instead of failing the split.
    EXPECT_EQ(SplitHostPort("example.com:abc").port, 80);
    EXPECT_EQ(SplitHostPort("example.com", 443).port, 443);

    for (const char *good : { "example.com", "127.0.0.1:8080", "my-site_1.example.org" })
        EXPECT_TRUE(IsUsableHost(good)) << good;
    // Refused here are an empty name, a port separator with nothing after it, slashes, an empty
    // label, a space and line ends. A host goes into the Host header, where a line end would begin
    // another header line.
    for (const char *bad : { "", "example.com:", "../etc", "a/b.com", "a..b", "ex ample.com", "a.com\r\nX: y" })
        EXPECT_FALSE(IsUsableHost(bad)) << bad;
    for (const char *good : { "/favicon.ico", "/img/site.ico", "/a%20b.ico" })
        EXPECT_TRUE(IsUsablePath(good)) << good;
    // A path must begin with "/" and may not hold a raw space, a line end, a quote or angle
    // brackets. The space would split the request line in the wrong place; written as %20 it
    // passes.
    for (const char *bad : { "", "favicon.ico", "/a b.ico", "/x.ico\r\nHost: evil", "/\"x.ico", "/<x>.ico" })
        EXPECT_FALSE(IsUsablePath(bad)) << bad;
}

TEST(SiteIconRequest, LinesAndHostWithoutPort)
{
    const QByteArray request = BuildRequest("example.com", "/favicon.ico");
    EXPECT_TRUE(request.startsWith("GET /favicon.ico HTTP/1.1\r\nHost: example.com\r\nUser-Agent: Mozilla/5.0 "));
    EXPECT_TRUE(request.contains("\r\nAccept-Language: en-us,en;q=0.5\r\n"));
    EXPECT_TRUE(request.endsWith("Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\n\r\n"));
    // Seven line ends are the request line, five header lines and the empty line that closes the
    // header. Adding or dropping a header changes this count.
    EXPECT_EQ(request.count("\r\n"), 7);
}

TEST(SiteIconAnswer, VerdictsOverByteStrings)
{
    const QByteArray icon = iconBody(64);
    // The trailing comment brings the page from 47 to 71 bytes. Below 50 bytes a body fails for
    // its length, and the cases about HTML pages would no longer test the content type.
    const QByteArray html = "<html><head></head><body>not here</body></html><!-- padding padding -->";
    const struct
    {
        const char *name;
        QByteArray bytes;
        // Whether the server has closed the connection, which turns waiting into failure. The
        // first 80 bytes of the plain answer are 67 of header and 13 of the 64 body bytes:
        // NeedMore while open, Fail once closed.
        bool closed;
        // Whether other hosts are left to ask. It turns a 404 or an HTML page into TryAlternate;
        // without it the 404 fails, while the HTML page completes and is left to the later icon
        // check.
        bool alternates;
        // Whether a redirect has been followed already; a second one fails, so a chain of
        // redirects cannot go on.
        bool redirected;
        Verdict verdict;
        // Compared only for Complete; the other rows leave it empty.
        QByteArray body;
    } cases[] = {
        { "plain complete", plain(icon), false, false, false, Verdict::Complete, icon },
        { "plain with extra bytes", plain(icon) + "junk", false, false, false, Verdict::Complete, icon },
        { "header not yet complete", "HTTP/1.1 200 OK\r\nContent-Le", false, false, false, Verdict::NeedMore, {} },
        { "body still coming", plain(icon).left(80), false, false, false, Verdict::NeedMore, {} },
        { "closed before the length", plain(icon).left(80), true, false, false, Verdict::Fail, {} },
        { "49 bytes", plain(iconBody(49)), false, false, false, Verdict::Fail, {} },
        { "50 bytes", plain(iconBody(50)), false, false, false, Verdict::Complete, iconBody(50) },
        { "length not a number",
          "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\n" + icon,
          false,
          false,
          false,
          Verdict::Fail,
          {} },
        { "no length, closed", "HTTP/1.1 200 OK\r\n\r\n" + icon, true, false, false, Verdict::Fail, {} },
        { "over 48,000 bytes", plain(iconBody(48001)), false, false, false, Verdict::Fail, {} },
        { "chunked", chunked({ icon.left(30), icon.mid(30) }), false, false, false, Verdict::Complete, icon },
        { "chunked, final chunk missing", chunked({ icon }, false), false, false, false, Verdict::NeedMore, {} },
        { "chunked, closed early", chunked({ icon }, false), true, false, false, Verdict::Fail, {} },
        { "chunked 404 with alternates",
          chunked({ icon }, true, "404 Not Found"),
          false,
          true,
          false,
          Verdict::TryAlternate,
          {} },
        { "404 without alternates", plain(html, "404 Not Found", "text/html"), false, false, false, Verdict::Fail, {} },
        { "404 with alternates",
          plain(html, "404 Not Found", "text/html"),
          false,
          true,
          false,
          Verdict::TryAlternate,
          {} },
        { "HTML page with alternates",
          plain(html, "200 OK", "text/html; charset=utf-8"),
          false,
          true,
          false,
          Verdict::TryAlternate,
          {} },
        { "HTML page without alternates", plain(html, "200 OK", "text/html"), false, false, false, Verdict::Complete,
          html },
        { "500", plain(icon, "500 Oops"), false, false, false, Verdict::Fail, {} },
        { "redirect to an icon",
          redirect("http://cdn.example.com/img/site.ico?v=2"),
          false,
          false,
          false,
          Verdict::Redirect,
          {} },
        { "second redirect", redirect("http://cdn.example.com/site.ico"), false, false, true, Verdict::Fail, {} },
        { "redirect to https",
          redirect("https://cdn.example.com/site.ico", "301 Moved"),
          false,
          false,
          false,
          Verdict::Fail,
          {} },
        { "redirect not to an icon",
          redirect("http://cdn.example.com/page.html"),
          false,
          false,
          false,
          Verdict::Fail,
          {} },
        { "redirect with a bad path",
          redirect("http://cdn.example.com/a b.ico"),
          false,
          false,
          false,
          Verdict::Fail,
          {} },
    };
    for (const auto &c : cases) {
        // A new context for each row, so that no flag carries over from the row before. `https`
        // keeps its default here.
        TAnswerContext context;
        context.haveAlternates = c.alternates;
        context.redirectTaken = c.redirected;
        const TAnswer answer = EvaluateAnswer(c.bytes, c.closed, context);
        EXPECT_STREQ(verdictName(answer.verdict), verdictName(c.verdict)) << c.name;
        if (c.verdict == Verdict::Complete) {
            EXPECT_EQ(answer.body, c.body) << c.name;
        }
    }
    // The port stays with the redirect host, while the query "?v=2" is cut from the path.
    const TAnswer moved = EvaluateAnswer(redirect("http://cdn.example.com:8080/img/site.ico?v=2"), false, {});
    EXPECT_EQ(moved.redirectHost, "cdn.example.com:8080");
    EXPECT_EQ(moved.redirectPath, "/img/site.ico");
    // Over TLS only a TLS redirect is followed.
    TAnswerContext tls;
    // This flag reverses the rule of the table above, where the context without it refuses the
    // https target and takes the http one.
    tls.https = true;
    EXPECT_EQ(EvaluateAnswer(redirect("https://cdn.example.com/s.ico"), false, tls).verdict, Verdict::Redirect);
    EXPECT_EQ(EvaluateAnswer(redirect("http://cdn.example.com/s.ico"), false, tls).verdict, Verdict::Fail);
}

TEST(SiteIconAnswer, ChunkDecodingStaysInsideTheData)
{
    // Sizes in either case, with an extension.
    TChunked c = DecodeChunkedBody("a;x=1\r\n0123456789\r\n1A\r\n" + QByteArray(26, 'z') + "\r\n0\r\n\r\n", false);
    EXPECT_TRUE(c.complete);
    // "a" is 10 bytes and "1A" is 26, so 36 bytes come out; the extension ";x=1" is skipped and
    // leaves no trace in the body.
    EXPECT_EQ(c.body, "0123456789" + QByteArray(26, 'z'));
    // A chunk that claims more than arrived waits, and fails once nothing more comes.
    const QByteArray lying = "FFFF\r\nshort\r\n0\r\n\r\n";
    // FFFF claims 65,535 bytes, which is still below the limit of 70,000, so the size alone is no
    // reason to fail. The "0" line further on lies inside the claimed data and must not be taken
    // for the final chunk.
    EXPECT_FALSE(DecodeChunkedBody(lying, false).complete);
    EXPECT_FALSE(DecodeChunkedBody(lying, false).failed);
    EXPECT_TRUE(DecodeChunkedBody(lying, true).failed);
    // A huge size, a size that is not hexadecimal, data without its closing line end.
    EXPECT_TRUE(DecodeChunkedBody("7FFFFFFFFFFF\r\nx\r\n", false).failed);
    EXPECT_TRUE(DecodeChunkedBody("zz\r\nx\r\n", false).failed);
    // The chunk claims 3 bytes, "abc", so the decoder finds "d" where the closing line end has to
    // be.
    EXPECT_TRUE(DecodeChunkedBody("3\r\nabcd\r\n0\r\n\r\n", false).failed);
    // More than 70,000 bytes of data.
    QByteArray big;
    // 3E8 is 1000, so the 80 chunks add up to 80,000 bytes. Each chunk is well formed and the
    // final one is present, which leaves the total as the reason to fail.
    for (int i = 0; i < 80; ++i)
        big += "3E8\r\n" + QByteArray(1000, 'q') + "\r\n";
    EXPECT_TRUE(DecodeChunkedBody(big + "0\r\n\r\n", false).failed);
}

// The check turns away bodies it recognises as something else and does not ask for proof of an
// icon, so plain text of no known kind passes. Whether the bytes can be read as a picture shows
// only in LoadIconFile.
TEST(SiteIconAnswer, IconCheck)
{
    const struct
    {
        QByteArray body;
        // The icon bodies pass because they start with a zero byte: the text looked at is empty,
        // and the "<html>PNG" behind it in the 13-byte body is not seen.
        bool passes;
    } cases[] = {
        { iconBody(64), true },
        { QByteArray("\x00\x00\x01\x00<html>PNG", 13), true }, // text ends at the first zero byte
        { "\x89PNG\r\n\x1a\n" + QByteArray(60, '\0'), false },
        { "GIF89a" + QByteArray(60, 'x'), false },
        { "GIF87a" + QByteArray(60, 'x'), false },
        { "<HTML><body>hello</body></html>", false },
        { "<script>x()</script>", false },
        { "File Not Found", false },
        { "BMxxxx BMP", false },
        { "\xff\xd8\xff\xe0JFIF", false },
        { "plain text of no kind", true },
    };
    // The bodies hold zero and other unprintable bytes, so a failure shows the first 20 of them in
    // hexadecimal.
    for (const auto &c : cases)
        EXPECT_EQ(PassesIconCheck(c.body), c.passes) << c.body.left(20).toHex().constData();
}

// Gives each test its own directories and a filled-in fetch input, which the tests change before
// they store or fetch.
class SiteIconStoreTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // Must come first: the lines below need the `tree` that the base class provides.
        TempHomeTest::SetUp();
        for (const char *dir : { "thb/", "siteico/", "used/" })
            QDir().mkpath(tree->path(dir));
        input.tempFile = "recentfav3.ico";
        input.slot = 3;
        input.pageURL = "http://news.example.com/today";
        input.pageDomain = "news.example.com";
        input.thbDir = tree->path("thb/");
        input.siteIcoDir = tree->path("siteico/");
        input.usedDir = tree->path("used/");
    }
    // Gives an empty array for a missing file as well as for an empty one, so a test that needs a
    // file to be absent has to ask exists().
    QByteArray read(const QString &rel) const
    {
        QFile f(tree->path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString &rel) const { return QFile::exists(tree->path(rel)); }
    TFetchInput input;
};

TEST_F(SiteIconStoreTest, IconGoesToTheTemporaryFileAndTheCaches)
{
    const QByteArray body = iconBody(80);
    input.cacheSiteIcon = true;
    QFile old(tree->path("siteico/www.example.com.ico"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing writes the buffered bytes out, so the store meets a finished file and not an empty
    // one.
    old.close();
    // The same name as in the site-icon directory but with the opposite rule: there the old file
    // is replaced, here it has to survive.
    QFile kept(tree->path("used/www.example.com.ico"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();

    const TFetchResult result = StoreFetchedBody(input, "www.example.com", body);
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(result.bodyReached);
    // The name reported is that of the host asked, even though a second copy is filed under the
    // page's domain.
    EXPECT_EQ(result.iconFile, "www.example.com.ico");
    EXPECT_EQ(read("thb/recentfav3.ico"), body);
    EXPECT_EQ(read("siteico/www.example.com.ico"), body); // replaced
    EXPECT_EQ(read("siteico/news.example.com.ico"), body); // the page's domain differs
    EXPECT_EQ(read("used/www.example.com.ico"), "kept"); // an icon in use is never replaced
}

// The page is 75 bytes long, so it is refused for what it says and not for its length.
// `bodyReached` without `success` tells this apart from a fetch that got no body.
TEST_F(SiteIconStoreTest, RejectedBodyOnlyFillsTheTemporaryFile)
{
    const QByteArray page = "<html><body>Not Found</body></html>" + QByteArray(40, ' ');
    const TFetchResult result = StoreFetchedBody(input, "news.example.com", page);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.bodyReached);
    EXPECT_TRUE(result.iconFile.isEmpty());
    // The temporary file is written even for a refused body, so its presence does not mean that an
    // icon was found.
    EXPECT_EQ(read("thb/recentfav3.ico"), page);
    EXPECT_FALSE(exists("siteico/news.example.com.ico"));
}

TEST_F(SiteIconStoreTest, BlogHostIconIsFiledUnderThePagesDomainAndOddNamesAreNotFiles)
{
    input.pageURL = "http://diary.example.org/post";
    input.pageDomain = "diary.example.org";
    // The host asked here serves many pages, so its name would give them all one icon file; the
    // page's own domain names the file instead.
    TFetchResult result = StoreFetchedBody(input, "www.blogspot.com", iconBody(64));
    EXPECT_EQ(result.iconFile, "diary.example.org.ico");
    EXPECT_FALSE(exists("siteico/www.blogspot.com.ico"));

    input.pageDomain = "../../evil";
    // Neither the host nor the page's domain can serve as a file name now, so no name is reported.
    result = StoreFetchedBody(input, "../x", iconBody(64));
    EXPECT_TRUE(result.iconFile.isEmpty());
    // From the site-icon directory "../x.ico" would lead to this place, one level up.
    EXPECT_FALSE(QFile::exists(tree->path("x.ico")));
    EXPECT_FALSE(QFile::exists(tree->path("evil.ico")));
    // The whole listing is compared, so the second store may not have added a file under some
    // other name either.
    EXPECT_EQ(QDir(tree->path("siteico/")).entryList(QDir::Files), QStringList { "diary.example.org.ico" });
}

// A loopback server that answers each connection with the next canned answer and records
// what it was asked.
class CannedServer
{
public:
    explicit CannedServer(QList<QByteArray> answers)
        : m_answers(std::move(answers))
    {
        // Without a port number the system picks a free one, so tests must read port() before they
        // can build an address or a redirect to this server.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces. They are gathered per socket, and nothing is
                    // answered until the empty line that ends the header is there.
                    m_pending[s] += s->readAll();
                    if (!m_pending[s].contains("\r\n\r\n"))
                        return;
                    requests << m_pending[s];
                    // With no answers left the connection closes without a byte, just as it does
                    // for an empty canned answer.
                    s->write(m_answers.isEmpty() ? QByteArray() : m_answers.takeFirst());
                    // Closes only after the written bytes have gone out, so the client gets the
                    // whole answer and then sees the end of the connection.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // Holds only requests whose header was complete. Its size tells a test how often this server
    // was asked.
    QList<QByteArray> requests;

private:
    QTcpServer m_server;
    QList<QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

class SiteIconClientTest : public SiteIconStoreTest
{
protected:
    // Runs the blocking fetch on its own thread while this thread serves.
    TFetchResult fetch()
    {
        TFetchResult result;
        // Set after `result` has been assigned; being atomic, it can be polled from this thread
        // while the worker runs.
        std::atomic<bool> done { false };
        std::thread worker([&] {
            result = RunFetch(input);
            done = true;
        });
        // Waiting this way keeps the event loop turning, and the canned servers live on it.
        // Calling RunFetch directly on this thread would block the loop, and no server could
        // answer.
        const bool finished = QTest::qWaitFor([&] { return done.load(); }, 40000);
        // Needed even after a timeout: destroying a thread that was not joined ends the program,
        // and `result` may be read only once the worker has stopped writing to it.
        worker.join();
        // An ASSERT cannot stand here because it returns without a value, and this function
        // returns a result.
        EXPECT_TRUE(finished);
        return result;
    }
};

TEST_F(SiteIconClientTest, FollowsOneRedirectAndDecodesAChunkedIcon)
{
    const QByteArray icon = IconFileOf(Qt::blue);
    // The second server comes first because its port has to be written into the redirect that the
    // first one sends.
    CannedServer second({ chunked({ icon.left(100), icon.mid(100) }) });
    const QByteArray other = "127.0.0.1:" + QByteArray::number(second.port());
    CannedServer first({ redirect("http://" + other + "/img/blue.ico") });
    input.host = "127.0.0.1:" + QString::number(first.port());
    input.pageDomain = input.host;
    input.iconPath = "/site/icon.ico";

    const TFetchResult result = fetch();
    // Stops the test when the count is wrong, since the next line reads the first request.
    ASSERT_EQ(first.requests.size(), 1);
    // The server listens on a port of its own, yet the Host header names the bare address.
    EXPECT_TRUE(first.requests[0].startsWith("GET /site/icon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    ASSERT_EQ(second.requests.size(), 1);
    EXPECT_TRUE(second.requests[0].startsWith("GET /img/blue.ico HTTP/1.1\r\n"));
    EXPECT_TRUE(result.success);
    // The page's domain was given with its port, but the file name carries none.
    EXPECT_EQ(result.iconFile, "127.0.0.1.ico");
    EXPECT_EQ(read("siteico/127.0.0.1.ico"), icon);
    EXPECT_EQ(read("thb/recentfav3.ico"), icon);
    EXPECT_FALSE(LoadIconFile(tree->path("siteico/127.0.0.1.ico")).isNull());
}

// Covers failures at different stages: status, icon check, a redirect that cannot connect, a body
// of 60 bytes where 90 were announced, and a connection closed without an answer.
TEST_F(SiteIconClientTest, FailuresReportNothingStored)
{
    const struct
    {
        const char *name;
        QList<QByteArray> answers;
    } cases[] = {
        { "404", { plain("<html>gone</html>" + QByteArray(50, ' '), "404 Not Found", "text/html") } },
        { "PNG picture", { plain("\x89PNG\r\n\x1a\n" + QByteArray(80, 'p'), "200 OK", "image/png") } },
        { "redirect to a closed port", { redirect("http://127.0.0.1:1/a.ico") } },
        { "short body", { plain(iconBody(60), "200 OK", "image/x-icon", 90) } },
        { "nothing", { QByteArray() } },
    };
    for (const auto &c : cases) {
        CannedServer server(c.answers);
        // A numeric host has no alternates, so the 404 ends the fetch and no further host is
        // looked up.
        input.host = "127.0.0.1:" + QString::number(server.port());
        // The temporary file can be filled even by a refused body, so it is cleared before the
        // next case.
        QFile::remove(tree->path("thb/recentfav3.ico"));
        const TFetchResult result = fetch();
        EXPECT_FALSE(result.success) << c.name;
        EXPECT_TRUE(result.iconFile.isEmpty()) << c.name;
        // The directory is shared by all the cases, so an icon stored by one of them would fail
        // the later ones too.
        EXPECT_EQ(QDir(tree->path("siteico/")).entryList(QDir::Files).size(), 0) << c.name;
    }
    // A host that is not a plain name is never asked.
    input.host = "evil.com/../x";
    // The list of hosts asked stays empty, so the refusal comes before a connection is tried; no
    // server is set up for this host.
    EXPECT_TRUE(fetch().hostsAsked.isEmpty());
    input.host = "about:blank";
    EXPECT_TRUE(fetch().hostsAsked.isEmpty());
}

TEST(SiteIconDisplay, DisplayAddressesTitlesAndEntries)
{
    const struct
    {
        const char *url;
        const char *display;
        // The prefix that was cut off, in its own spelling, so that it can be put back; empty when
        // there was none or when its case was mixed.
        const char *www;
    } cases[] = {
        { "http://www.example.com/", "example.com", "www." }, { "HTTP://WWW.Example.com/a/", "Example.com/a/", "WWW." },
        { "https://Www.example.com/x", "example.com/x", "" }, // mixed case is dropped
        { "https://example.com/", "example.com", "" },        { "http://example.com/a/b", "example.com/a/b", "" },
        { "  http://example.com  ", "example.com", "" },      { "about:blank", "about:blank", "" },
    };
    for (const auto &c : cases) {
        QString www;
        EXPECT_EQ(DisplayAddress(c.url, &www), c.display) << c.url;
        EXPECT_EQ(www, c.www) << c.url;
    }
    EXPECT_EQ(DisplayAddressWithWww("http://WWW.example.com/"), "WWW.example.com");

    // The tag after "#" is cut off, and "&" is doubled because Qt menu and button texts take a
    // single one as the mark of a shortcut letter.
    EXPECT_EQ(TitlePart("Tom & Jerry#CorvalTextTag_12345678901", false, false), "     (Tom && Jerry)");
    EXPECT_EQ(TitlePart("", true, false), "     (pdf file)");
    // A title of blanks counts as empty, and the kind of content takes its place.
    EXPECT_EQ(TitlePart(" ", false, true), "     (picture)");
    EXPECT_EQ(TitlePart("", false, false), "     (web page)");

    const QDateTime when(QDate(2009, 3, 7), QTime(21, 5));
    EXPECT_EQ(TypedOrVisitedEntry("example.com", "     (Home)", when),
              "example.com     (Home)     [03/07/2009 09:05 pm]");
    EXPECT_EQ(ChronoEntry("example.com", "     (Home)", when), "[Sat 03/07/2009 09:05 pm]   example.com     (Home)");
    EXPECT_TRUE(EntryMatches(" Example.COM     (Home)     [x]", "example.com"));
    // The whole address has to agree, not just its beginning: "example.com/a" is another entry
    // than "example.com".
    EXPECT_FALSE(EntryMatches("example.com/a     (Home)", "example.com"));
}

TEST(SiteIconDisplay, CacheLookUpOrder)
{
    // These directories need not exist, because the choice asks only the `exists` function it is
    // given.
    const QString site = "/c/siteico/";
    const QString gfx = "/c/kvgrf/";
    const struct
    {
        const char *name;
        QString host;
        QStringList files;
        bool pdf;
        bool picture;
        QString file;
        // The name to record. For an icon borrowed from a parent domain this is already the host's
        // own file name, not the name of the file found.
        QString recorded;
        // Filled only for an icon borrowed from a parent domain, so that the next look-up finds it
        // under the host's own name.
        QString copyTo;
    } cases[] = {
        { "own name",
          "news.example.com",
          { "news.example.com.ico", "www.news.example.com.ico" },
          false,
          false,
          site + "news.example.com.ico",
          "news.example.com.ico",
          "" },
        { "www name",
          "news.example.com",
          { "www.news.example.com.ico" },
          false,
          false,
          site + "www.news.example.com.ico",
          "www.news.example.com.ico",
          "" },
        { "bare name of a www host",
          "www.example.com",
          { "example.com.ico" },
          false,
          false,
          site + "example.com.ico",
          "example.com.ico",
          "" },
        { "parent domain, copied",
          "a.news.example.com",
          { "www.news.example.com.ico" },
          false,
          false,
          site + "www.news.example.com.ico",
          "a.news.example.com.ico",
          site + "a.news.example.com.ico" },
        { "no parent with one dot", "example.com", { "www.com.ico" }, false, false, "", "def_ico", "" },
        { "pdf", "x.example.com", { "pdf.ico", "camera.ico" }, true, false, gfx + "pdf.ico", "pdf.ico", "" },
        { "picture", "x.example.com", { "camera.ico" }, false, true, gfx + "camera.ico", "camera.ico", "" },
        { "pdf without its icon", "x.example.com", {}, true, false, "", "def_ico", "" },
        { "no host requested", "", { ".ico", "www..ico" }, false, false, "", "def_ico", "" },
    };
    for (const auto &c : cases) {
        // Answers yes for a listed file in either directory, so the expected path also proves that
        // the right directory was chosen.
        const FileExists exists = [&](const QString &path) {
            for (const QString &f : c.files)
                if (path == site + f || path == gfx + f)
                    return true;
            return false;
        };
        const TIconChoice choice = ChooseCachedIcon(c.host, c.pdf, c.picture, site, gfx, exists);
        EXPECT_EQ(choice.file, c.file) << c.name;
        EXPECT_EQ(choice.name, c.recorded) << c.name;
        EXPECT_EQ(choice.copyTo, c.copyTo) << c.name;
    }
    const FileExists wwwOnly = [&](const QString &path) { return path == site + "www.example.com.ico"; };
    EXPECT_EQ(ChooseIconForAddress("https://example.com/a/b", site, gfx, wwwOnly).name, "www.example.com.ico");
    EXPECT_EQ(ChooseIconForAddress("http://other.com/", site, gfx, wwwOnly).name, "def_ico");
}

TEST_F(SiteIconStoreTest, IconFilesAreReadSafely)
{
    auto write = [&](const QString &rel, const QByteArray &bytes) {
        // The file closes when the helper returns, so its bytes are on disk before LoadIconFile
        // opens it.
        QFile f(tree->path(rel));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("good.ico", IconFileOf(Qt::red));
    // Starts like an icon file, but the two bytes after that, 5 and 6, announce 1,541 pictures,
    // far more than 200 bytes can hold.
    write("garbage.ico", iconBody(200));
    write("huge.ico", QByteArray(70 * 1024, 'x'));
    const QImage good = LoadIconFile(tree->path("good.ico"));
    // Stops here if the icon could not be read, since the size of a null image would say nothing
    // more.
    ASSERT_FALSE(good.isNull());
    EXPECT_EQ(good.size(), QSize(16, 16));
    EXPECT_TRUE(LoadIconFile(tree->path("garbage.ico")).isNull());
    EXPECT_TRUE(LoadIconFile(tree->path("huge.ico")).isNull());
    EXPECT_TRUE(LoadIconFile(tree->path("missing.ico")).isNull());
}

// The limit is strict: three days after the start of the stored date, 00:00 is not yet due and
// 00:01 is. An invalid date, as when no check was recorded, is due at once, and the switch being
// off outweighs any age.
TEST(SiteIconUpdateCheck, DueAfterMoreThanThreeDaysWhenOn)
{
    // The stored date counts from its start: on the third day after it the check is due at any
    // hour, not a day later.
    const QDate today = QDate::currentDate();
    const struct
    {
        bool on;
        QDate last;
        // The time of day of the check, joined with today's date below and passed in, so the
        // result does not hang on the hour at which the test runs.
        QTime at;
        bool due;
    } cases[] = {
        { true, today.addDays(-4), QTime(0, 30), true },
        { true, today.addDays(-3), QTime(0, 1), true },
        { true, today.addDays(-3), QTime(23, 59), true },
        { true, today.addDays(-3), QTime(0, 0), false },
        { true, today.addDays(-2), QTime(23, 59), false },
        { true, today, QTime(12, 0), false },
        { true, QDate(), QTime(12, 0), true },
        { false, today.addDays(-30), QTime(12, 0), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdateCheckDue(c.on, c.last, QDateTime(today, c.at)), c.due)
            << c.last.toString(Qt::ISODate).toStdString() << " " << c.at.toString().toStdString();
}
