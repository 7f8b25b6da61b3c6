// The download engine's rules over plain values: names from response headers and URLs, the MIME
// table, the texts of status and result codes, the response decisions and the progress texts.
#include "downloads/downloadnames.h"
#include "downloads/downloadrules.h"
#include "downloads/downloadtexts.h"
#include "downloads/iedownload.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MimeTableLoaded : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(LoadMimeTableFromFile(QStringLiteral(CORVALON_DATA_DIR "/kvdat/mimeext.dat")), 499);
    }
};

// Headers as the transport gives them: one "Name: value" line each, ended by CR LF.
QString headers(const QString &disposition, const QString &type)
{
    QString text = QStringLiteral("Date: Tue, 15 Dec 2026 08:00:00 GMT\r\n");
    if (!disposition.isEmpty())
        text += QStringLiteral("Content-Disposition: ") + disposition + QStringLiteral("\r\n");
    if (!type.isEmpty())
        text += QStringLiteral("Content-Type: ") + type + QStringLiteral("\r\n");
    return text + QStringLiteral("Content-Length: 10\r\n");
}

TEST_F(MimeTableLoaded, FileNameFromResponseHeaders)
{
    const struct
    {
        const char *disposition;
        const char *type;
        const char *expected;
    } cases[] = {
        { "attachment; filename=\"report.pdf\"", "application/pdf", "report.pdf" }, // already fits
        { "attachment; filename=report", "application/pdf", "report.pdf" }, // ended by CR
        { "attachment; filename=report", "text/plain", "report.txt" },
        { "attachment; filename=\"notes.doc\"", "text/plain", "notes.doc" }, // ".doc" is in text/plain's list
        { "attachment; filename=\"page\"", "text/html; charset=utf-8", "page.html" }, // cut at ";"
        { "attachment; filename=\"page\"", "Text/HTML", "page" }, // types compare with case
        { "attachment; filename=\"setup\"", "application/octet-stream", "setup" },
        { "attachment; filename=\"setup\"", "application/x-msdownload", "setup" },
        { "attachment; filename=\"data\"", "zz-application/zz-winassoc-XYZ", "data.xyz" },
        { "attachment; filename=\"data.XYZ\"", "zz-application/zz-winassoc-XYZ", "data.XYZ" },
        { "attachment; filename=\"data\"", "zz-application/zz-winassoc", "data" }, // "." alone is not appended
        { "", "application/pdf", "" }, // no FILENAME: no name
        { "inline", "application/pdf", "" },
        { "attachment; filename=\"a.pdf.x\"", "application/pdf", "a.pdf.x.pdf" }, // ".pdf" does not end it
        { "attachment; filename=\"photo\"", "image/jpeg", "photo.jpg" }, // the first of the list
        { "attachment; filename=\"photo.JPEG\"", "image/jpeg", "photo.JPEG" }, // any listed one, any case
        { "attachment; filename=\"x\"", "application/unknown-kind", "x" },
        { "attachment; FileName = \"spaced.txt\"", "text/plain", "spaced.txt" }, // blanks around "="
        // Parameters are split at ";" outside quoted strings and matched by their whole name.
        { "attachment; filename=report.pdf; size=1234", "application/pdf", "report.pdf" },
        { "attachment; filename=\"a;b.pdf\"; size=1", "application/pdf", "a;b.pdf" },
        { "attachment; x-filename=\"evil.exe\"", "application/pdf", "" },
        { "attachment; origfilename=\"a.pdf\"; filename=\"b.pdf\"", "application/pdf", "b.pdf" },
        // Quoted strings lose their escapes; one left open runs to the line's end.
        { "attachment; filename=\"say \\\"hi\\\".txt\"", "text/plain", "say \"hi\".txt" },
        { "attachment; filename=\"back\\\\slash.pdf\"", "application/pdf", "back\\slash.pdf" },
        { "attachment; filename=\"open.pdf", "application/pdf", "open.pdf" },
        // The extended form: its charset decodes the name, ";" ends it.
        { "attachment; filename*=UTF-8''na%C3%AFve%20plan.pdf", "application/pdf", "naïve plan.pdf" },
        { "attachment; filename*=utf-8'en'r%C3%A9sum%C3%A9; size=10", "application/pdf", "résumé.pdf" },
        { "attachment; filename*=ISO-8859-1''caf%E9.txt", "text/plain", "café.txt" },
        // The extended form wins over the plain name wherever it stands; a bad one falls back to it.
        { "attachment; filename=\"plain.pdf\"; filename*=UTF-8''other.pdf", "application/pdf", "other.pdf" },
        { "attachment; filename*=UTF-8''caf%E9.pdf; filename=\"cafe.pdf\"", "application/pdf", "cafe.pdf" },
        { "attachment; filename*=KOI8-R''x.pdf; filename=\"y.pdf\"", "application/pdf", "y.pdf" },
        { "attachment; filename*=no-charset.pdf; filename=\"y.pdf\"", "application/pdf", "y.pdf" },
        { "attachment; filename*=UTF-8''bad%2.pdf; filename=\"y.pdf\"", "application/pdf", "y.pdf" },
        { "attachment; filename*=UTF-8''bad%2.pdf", "application/pdf", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileNameFromResponseHeadersFunc(headers(QString::fromUtf8(c.disposition), QString::fromUtf8(c.type))),
                  QString::fromUtf8(c.expected))
            << c.disposition << " / " << c.type;
    // Without a Content-Type header the name stays as it is.
    EXPECT_EQ(FileNameFromResponseHeadersFunc(QStringLiteral("Content-Disposition: attachment; filename=raw\r\n")),
              QStringLiteral("raw"));
    // Only the Content-Disposition header names the file.
    EXPECT_EQ(FileNameFromResponseHeadersFunc(
                  QStringLiteral("X-Filename: evil.exe\r\nContent-Disposition: attachment\r\nContent-Type: text/plain\r\n")),
              QString());
    EXPECT_EQ(FileNameFromResponseHeadersFunc(
                  QStringLiteral("X-Note: filename=a.exe\r\ncontent-disposition: attachment; filename=b.txt\r\n")),
              QStringLiteral("b.txt"));
    // The headers hold the received bytes one to a character: a plain name sent as UTF-8 is read
    // as UTF-8, one in Latin-1 stays.
    EXPECT_EQ(FileNameFromResponseHeadersFunc(headers(QString::fromLatin1(QByteArray("attachment; filename=\"") +
                                                                          QStringLiteral("年度报告.pdf").toUtf8() + "\""),
                                                      QStringLiteral("application/pdf"))),
              QStringLiteral("年度报告.pdf"));
    EXPECT_EQ(FileNameFromResponseHeadersFunc(
                  headers(QString::fromLatin1("attachment; filename=caf\xe9.pdf"), QStringLiteral("application/pdf"))),
              QStringLiteral("café.pdf"));
}

TEST_F(MimeTableLoaded, ExtensionListsOfTypes)
{
    FillExtensionListForMimeType(QStringLiteral("image/jpeg"));
    EXPECT_EQ(slistMimeExtensions, (QStringList { ".jpg", ".jpe", ".jpeg", ".jfif" }));
    FillExtensionListForMimeType(QStringLiteral("Image/JPEG"));
    EXPECT_TRUE(slistMimeExtensions.isEmpty());
    EXPECT_EQ(MimeExtensionsFor(QStringLiteral("text/plain")).size(), 46);
    EXPECT_EQ(MimeExtensionsFor(QStringLiteral("application/exe")).value(0), QStringLiteral(".exe"));
    EXPECT_EQ(MimeExtensionsFor(QStringLiteral("drawing/x-dwf (old)")), QStringList { ".dwf" });
    EXPECT_EQ(MimeExtensionsFor(QStringLiteral("application/x-magic-cap-package-1.0")), QStringList { ".mc$" });
    EXPECT_EQ(MimeTableSize(), 499);
}

TEST(DownloadNames, DecodeCommonUrlEscapes)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        { "my%20file%2528x%2529.zip", "my file(x).zip" }, // "%25" first makes the next escapes decodable
        { "%2528", "(" },
        { "%2525", "%" },
        { "a%7eb%7Ec", "a~b~c" },
        { "a%2fb%2Fc", "a/b/c" },
        { "%20name%20", "name" }, // trimmed after every replacement
        { "%41%42", "%41%42" }, // other escapes stay
        { "..%2F..%2Fx", "../../x" },
        { "plain.txt", "plain.txt" },
        { "%2525252F", "/" }, // each "%25" step makes the next one
        { "%%2525", "%%" },
        { "%2%2F%2", "%2/%2" }, // partial escapes stay
        { "%252%2546", "%2%46" }, // "%25" repeats only where it makes a new "%25"
        { "%20%20a%20b%20%20", "a b" },
        { "%20%21", "!" },
        { "x%2F%20", "x/" },
        { "\u00a0a%2F\t", "a/" }, // any blank at the ends once something was decoded
        { " a\t", " a\t" }, // nothing decoded: nothing trimmed
        { "%2f%2F%7e%7E%5F%5f", "//~~__" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeCommonUrlEscapesFunc(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A name of megabytes of escapes (a hostile header or address) is decoded in one read of it,
// not in one read per escape.
TEST(DownloadNames, DecodeCommonUrlEscapesOfAHugeName)
{
    const qsizetype units = 4 * 1024 * 1024 / 9;
    const QString in = QStringLiteral("%20") + QStringLiteral("a%2f%252F").repeated(units) + QStringLiteral("%20");
    EXPECT_EQ(DecodeCommonUrlEscapesFunc(in), QStringLiteral("a//").repeated(units));
}

TEST(DownloadNames, LastPartAndSafeNames)
{
    EXPECT_EQ(NameAfterLastBackslashFunc(QStringLiteral("C:\\dl\\setup.exe")), QStringLiteral("setup.exe"));
    EXPECT_EQ(NameAfterLastBackslashFunc(QStringLiteral("dl/setup.exe")), QStringLiteral("dl/setup.exe"));
    EXPECT_EQ(NameAfterLastBackslashFunc(QString()), QString());
    EXPECT_EQ(NameAfterLastBackslashFunc(QStringLiteral("dir\\")), QString());

    const QString longName = QString(150, QLatin1Char('a')) + QString(150, QLatin1Char('b')) + QStringLiteral(".zip");
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        { QStringLiteral("../../x"), QStringLiteral("x") },
        { QStringLiteral("..\\..\\x.exe"), QStringLiteral("x.exe") },
        { QStringLiteral("/etc/passwd"), QStringLiteral("passwd") },
        { QStringLiteral(".."), QString() },
        { QStringLiteral("."), QString() },
        { QStringLiteral("a:b*c?d\"e<f>g|h;i.txt"), QStringLiteral("abcdefghi.txt") },
        { QStringLiteral("tab\tname\r\n.txt"), QStringLiteral("tabname.txt") },
        { QStringLiteral("  spaced.txt  "), QStringLiteral("spaced.txt") },
        // A name that would hide the file in its folder loses its leading dots.
        { QStringLiteral(".hidden"), QStringLiteral("hidden") },
        { QStringLiteral(" .. profile"), QStringLiteral("profile") },
        { QStringLiteral("..."), QString() },
        { QStringLiteral("name.with.dots"), QStringLiteral("name.with.dots") },
        { longName, longName.left(90) + QLatin1Char('-') + longName.right(90) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SafeDownloadFileName(c.in), c.out) << c.in.toStdString();
}

// Names longer than the 255 bytes a file system stores are shortened at a character boundary,
// keeping their extension, and the file can then be created.
TEST(DownloadNames, LongNamesFitTheFileSystem)
{
    const QString han = QStringLiteral("报");
    const QString emoji = QStringLiteral("😀");
    const QString accented = QStringLiteral("e\u0301"); // e and a combining acute: one character
    const auto times = [](const QString &part, int count) { return part.repeated(count); };
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        // 100 characters of 3 bytes: the part before ".pdf" keeps 83 (249 + 4 bytes).
        { times(han, 100) + QStringLiteral(".pdf"), times(han, 83) + QStringLiteral(".pdf") },
        // Without an extension the end goes.
        { times(han, 100), times(han, 85) },
        // A hidden name's dot goes, and is no extension.
        { QStringLiteral(".") + times(han, 100), times(han, 85) },
        // Emoji (two UTF-16 units, 4 bytes): the 90/90 rule, then 255 bytes, no emoji split.
        { times(emoji, 100) + QStringLiteral(".zip"), times(emoji, 45) + QLatin1Char('-') + times(emoji, 17) + QStringLiteral(".zip") },
        { times(accented, 120) + QStringLiteral(".txt"), times(accented, 45) + QLatin1Char('-') + times(accented, 38) + QStringLiteral(".txt") },
        // The 90/90 rule never cuts an emoji in two, at either end.
        { times(a, 89) + emoji + times(b, 95), times(a, 89) + QLatin1Char('-') + times(b, 90) },
        { times(a, 95) + emoji + times(b, 89), times(a, 90) + QLatin1Char('-') + times(b, 89) },
        // 255 bytes exactly stay.
        { times(han, 85), times(han, 85) },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        const QString name = SafeDownloadFileName(c.in);
        EXPECT_EQ(name, c.out) << c.in.toStdString();
        EXPECT_LE(name.toUtf8().size(), 255) << c.in.toStdString();
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString() << ": " << file.errorString().toStdString();
    }
}

TEST(DownloadNames, DefaultFolderIsCreated)
{
    QTemporaryDir temp;
    TDownloadShared shared;
    shared.sDesktopDir = temp.path() + QStringLiteral("/Desktop/");
    EXPECT_EQ(GetDefaultDownloadFolderFunc(shared), shared.sDesktopDir);
    EXPECT_TRUE(QFileInfo(shared.sDesktopDir).isDir());
    shared.sDownloadFolder = temp.path() + QStringLiteral("/a/b/Downloads/");
    EXPECT_EQ(GetDefaultDownloadFolderFunc(shared), shared.sDownloadFolder);
    EXPECT_TRUE(QFileInfo(shared.sDownloadFolder).isDir());
}

TEST(DownloadTexts, StatusTexts)
{
    const struct
    {
        quint32 code;
        const char *text;
    } cases[] = {
        { 0, "Bindstatus Unknown" },
        { 1, "Finding resource..." },
        { 3, "Server redirecting client..." },
        { 5, "Downloading data..." },
        { 6, "Download complete." },
        { 14, "Cache file name available..." },
        { 15, "BINDSTATUS_BEGINSYNCOPERATION" },
        { 54, "BINDSTATUS_SSLUX_NAVBLOCKE" },
        { 55, "Bindstatus Unknown" },
        { 60, "Bindstatus Unknown" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetBindStatusTextFunc(c.code), QString::fromLatin1(c.text)) << c.code;
}

TEST(DownloadTexts, ResultTexts)
{
    const struct
    {
        quint32 code;
        const char *text;
    } cases[] = {
        { 0, "Done" },
        { 0x80004004, "Canceled" },
        { 0x80004005, "Server Error - code: -2147467259" },
        { 0x800C0012, "Server Error - code: -2146697198" },
        { 0x800401E4, "Error: Invalid URL syntax" },
        { 0x800C000B, "Error: Connection timed out" },
        { 0x800C0014, "Redirecting..." },
        { 0x800C0016, "Error: Can't lock resource" },
        { DownloadResult::HttpStatus(404), "Error: Server answered 404 Not Found" },
        { DownloadResult::HttpStatus(500), "Error: Server answered 500 Internal Server Error" },
        { DownloadResult::HttpStatus(599), "Error: Server answered 599" },
        { DownloadResult::SecurityProblem, "Error: Security problem" },
        { DownloadResult::ConnectionInterrupted, "Error: Connection interrupted" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetDownloadResultTextFunc(c.code), QString::fromLatin1(c.text)) << std::hex << c.code;
    EXPECT_TRUE(GetDownloadResultTextFunc(DownloadResult::FtpNotSupported).contains(QLatin1String("ftp")));
    EXPECT_TRUE(GetDownloadResultTextFunc(DownloadResult::FtpNotSupported).startsWith(QLatin1String("Error: ")));
}

TEST(DownloadRules, ResumeValidatorOfAnAnswer)
{
    const QByteArray date = "Wed, 01 Jan 2025 10:00:00 GMT";
    const struct
    {
        QByteArray etag, lastModified;
        const char *expected;
    } cases[] = {
        { "\"abc\"", date, "\"abc\"" }, // a strong ETag first
        { " \"abc\" ", "", "\"abc\"" },
        { "W/\"abc\"", date, "Wed, 01 Jan 2025 10:00:00 GMT" }, // a weak one cannot serve a range
        { "W/\"abc\"", "", "" },
        { "abc", date, "Wed, 01 Jan 2025 10:00:00 GMT" }, // no entity tag without its quotes
        { "\"", "", "" },
        { "", date, "Wed, 01 Jan 2025 10:00:00 GMT" },
        { "", "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResumeValidatorOf(c.etag, c.lastModified), QString::fromLatin1(c.expected)) << c.etag.constData();
}

// A file written anew from an answer keeps its validator only where a later resume can continue it.
TEST(DownloadRules, WholeFileValidatorOfAnAnswer)
{
    const std::optional<QString> unknown;
    const std::optional<QString> same = QStringLiteral("\"v1\"");
    const std::optional<QString> other = QStringLiteral("\"v0\"");
    const struct
    {
        const char *what;
        QByteArray acceptRanges;
        bool askedForRest;
        std::optional<QString> part;
        const char *expected;
    } cases[] = {
        { "first answer", "bytes", false, unknown, "\"v1\"" },
        { "first answer, nothing said of ranges", "", false, unknown, "\"v1\"" },
        { "first answer refusing ranges", "none", false, unknown, "" },
        { "refusing ranges, other spelling", " None ", false, unknown, "" },
        { "whole file for the rest of the same file", "", true, same, "" },
        { "whole file for the rest of a part of unknown beginning", "bytes", true, unknown, "" },
        { "whole changed file for the rest of the old one", "bytes", true, other, "\"v1\"" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WholeFileValidatorOf("\"v1\"", "", c.acceptRanges, c.askedForRest, c.part), QString::fromLatin1(c.expected))
            << c.what;
}

TEST(DownloadRules, ResponseDecisions)
{
    using P = TResponsePlan;
    const struct
    {
        int status;
        qint64 rangeBegin;
        const char *contentRange;
        bool location;
        TResponseDecision expected;
    } cases[] = {
        { 200, 0, "", false, { P::Write, 0 } },
        { 204, 0, "", false, { P::Write, 0 } },
        { 0, 0, "", false, { P::Write, 0 } }, // a local file: no statuses
        { 200, 1000, "", false, { P::Write, 0 } }, // the range was ignored: rewrite from byte 0
        { 206, 1000, "bytes 1000-4999/5000", false, { P::Append, 0 } },
        { 206, 1000, "bytes 0-4999/5000", false, { P::Fail, DownloadResult::RangeMismatch } },
        { 206, 1000, "", false, { P::Fail, DownloadResult::RangeMismatch } },
        { 206, 0, "bytes 0-499/5000", false, { P::Write, 0 } }, // a range into memory
        { 302, 0, "", true, { P::Redirect, 0 } },
        { 307, 1000, "", true, { P::Redirect, 0 } },
        { 302, 0, "", false, { P::Fail, DownloadResult::HttpStatus(302) } },
        { 304, 0, "", true, { P::Fail, DownloadResult::HttpStatus(304) } },
        { 404, 0, "", false, { P::Fail, DownloadResult::HttpStatus(404) } },
        { 403, 1000, "", false, { P::Fail, DownloadResult::HttpStatus(403) } },
        { 500, 0, "", false, { P::Fail, DownloadResult::HttpStatus(500) } },
        { 503, 1000, "", false, { P::Fail, DownloadResult::HttpStatus(503) } },
        { 416, 5000, "bytes */5000", false, { P::AlreadyComplete, 0 } },
        { 416, 4000, "bytes */5000", false, { P::Fail, DownloadResult::HttpStatus(416) } },
        { 416, 0, "bytes */0", false, { P::Fail, DownloadResult::HttpStatus(416) } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecideResponse(c.status, c.rangeBegin, QByteArray(c.contentRange), c.location), c.expected)
            << c.status << " from " << c.rangeBegin << " " << c.contentRange;
    EXPECT_EQ(ContentRangeFirst("bytes 3000000000-3999999999/4000000000"), Q_INT64_C(3000000000));
    EXPECT_EQ(ContentRangeTotal("bytes */4000000000"), Q_INT64_C(4000000000));
}

TEST(DownloadRules, ProgressTexts)
{
    const struct
    {
        qint64 progress;
        qint64 progressMax;
        qint64 elapsedMs;
        TProgressTexts expected;
    } cases[] = {
        { 12700, 0, 1000, { "00:00:01", "12 KB/sec", "" } }, // 12.7 bytes per ms; no total: nothing to go
        { 65000, 0, 65000, { "00:01:05", "1 KB/sec", "" } },
        { 1000, 61000, 1000, { "00:00:01", "1 KB/sec", "00:01:00" } },
        { 5000, 1000, 1000, { "00:00:01", "5 KB/sec", "" } }, // total below the progress
        { 0, 1000, 1000, { "00:00:01", "0 KB/sec", "" } }, // speed 0
        { 90000000, 0, Q_INT64_C(90000000), { "25:00:00", "1 KB/sec", "" } }, // hours count past 24
        { Q_INT64_C(3000000000), Q_INT64_C(6000000000), 1000000, { "00:16:40", "3000 KB/sec", "00:16:40" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DownloadProgressTexts(c.progress, c.progressMax, c.elapsedMs), c.expected)
            << c.progress << "/" << c.progressMax << " in " << c.elapsedMs;
}

TEST(DownloadRules, NetworkErrorsAndRedirects)
{
    using E = QNetworkReply::NetworkError;
    const struct
    {
        E error;
        quint32 result;
    } errors[] = {
        { E::NoError, DownloadResult::Ok },
        { E::ConnectionRefusedError, DownloadResult::CannotConnect },
        { E::HostNotFoundError, DownloadResult::ServerNotFound },
        { E::RemoteHostClosedError, DownloadResult::ConnectionInterrupted },
        { E::SslHandshakeFailedError, DownloadResult::SecurityProblem },
        { E::OperationCanceledError, DownloadResult::Abort },
        { E::TooManyRedirectsError, DownloadResult::RedirectFailed },
        { E::ProtocolUnknownError, DownloadResult::UnknownProtocol },
        { E::ContentNotFoundError, DownloadResult::ObjectNotFound },
    };
    for (const auto &c : errors)
        EXPECT_EQ(ResultForNetworkError(c.error), c.result) << int(c.error);

    const struct
    {
        const char *from;
        const char *to;
        bool allowed;
    } redirects[] = {
        { "http://a.example/x", "https://b.example/y", true },  { "https://a.example/x", "https://b.example/y", true },
        { "https://a.example/x", "http://a.example/y", false }, // never down to plain http
        { "http://a.example/x", "ftp://a.example/y", false },   { "http://a.example/x", "file:///etc/passwd", false },
    };
    for (const auto &r : redirects)
        EXPECT_EQ(RedirectAllowed(QUrl(QString::fromLatin1(r.from)), QUrl(QString::fromLatin1(r.to))), r.allowed)
            << r.from << " -> " << r.to;

    EXPECT_EQ(UrlOrigin(QUrl(QStringLiteral("http://127.0.0.1:8080/a"))), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(UrlOrigin(QUrl(QStringLiteral("https://Example.COM/x"))), QStringLiteral("https://example.com:443"));
    EXPECT_EQ(UrlOrigin(QUrl(QStringLiteral("http://example.com"))),
              UrlOrigin(QUrl(QStringLiteral("http://example.com:80/"))));
    EXPECT_NE(UrlOrigin(QUrl(QStringLiteral("http://example.com"))),
              UrlOrigin(QUrl(QStringLiteral("http://other.com"))));
}

} // namespace
