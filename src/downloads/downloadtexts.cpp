/*
 * Turns the download engine's numbers into the words the user reads. Three fixed tables back three
 * lookup functions: progress codes are indexed directly, while result codes and HTTP statuses are
 * searched for from the top. The result lookup tries its own table first, then treats the code as
 * an HTTP status and borrows the reason phrase lookup, and at last falls back to printing the bare
 * number. The functions keep no state, so they can be called in any order.
 */
#include "downloadtexts.h"

#include "downloads/iedownload.h"

#include <array>

namespace {

// Codes 1 to 54, in order.
constexpr std::array<const char *, 54> kBindStatusTexts = {
    "Finding resource...",
    "Connecting...",
    "Server redirecting client...",
    "Beginning to download data...",
    "Downloading data...",
    "Download complete.",
    "Beginning to download components...",
    "Installing components...",
    "Ending component download...",
    "Using cached copy...",
    "Sending request...",
    "CLSID available...",
    "MIME type available...",
    "Cache file name available...",
    "BINDSTATUS_BEGINSYNCOPERATION",
    "BINDSTATUS_ENDSYNCOPERATION",
    "BINDSTATUS_BEGINUPLOADDATA",
    "BINDSTATUS_UPLOADINGDATA",
    "BINDSTATUS_ENDUPLOADDATA",
    "BINDSTATUS_PROTOCOLCLASSID",
    "BINDSTATUS_ENCODING",
    "BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE",
    "BINDSTATUS_CLASSINSTALLLOCATION",
    "BINDSTATUS_DECODING",
    "BINDSTATUS_LOADINGMIMEHANDLER",
    "BINDSTATUS_CONTENTDISPOSITIONATTACH",
    "BINDSTATUS_FILTERREPORTMIMETYPE",
    "BINDSTATUS_CLSIDCANINSTANTIATE",
    "BINDSTATUS_IUNKNOWNAVAILABLE",
    "BINDSTATUS_DIRECTBIND",
    "BINDSTATUS_RAWMIMETYPE",
    "BINDSTATUS_PROXYDETECTING",
    "BINDSTATUS_ACCEPTRANGES",
    "BINDSTATUS_COOKIE_SENT",
    "BINDSTATUS_COMPACT_POLICY_RECEIVED",
    "BINDSTATUS_COOKIE_SUPPRESSED",
    "BINDSTATUS_COOKIE_STATE_UNKNOWN",
    "BINDSTATUS_COOKIE_STATE_ACCEPT",
    "BINDSTATUS_COOKIE_STATE_REJECT",
    "BINDSTATUS_COOKIE_STATE_PROMPT",
    "BINDSTATUS_COOKIE_STATE_LEASH",
    "BINDSTATUS_COOKIE_STATE_DOWNGRADE",
    "BINDSTATUS_POLICY_HREF",
    "BINDSTATUS_P3P_HEADER",
    "BINDSTATUS_SESSION_COOKIE_RECEIVED",
    "BINDSTATUS_PERSISTENT_COOKIE_RECEIVED",
    "BINDSTATUS_SESSION_COOKIES_ALLOWED",
    "BINDSTATUS_CACHECONTROL",
    "BINDSTATUS_CONTENTDISPOSITIONFILENAME",
    "BINDSTATUS_MIMETEXTPLAINMISMATCH",
    "BINDSTATUS_PUBLISHERAVAILABLE",
    "BINDSTATUS_DISPLAYNAMEAVAILABLE",
    "BINDSTATUS_INTRANETREQUESTDENIED",
    "BINDSTATUS_SSLUX_NAVBLOCKE",
};

// One row of the result table: a whole 32-bit result code and the words for it.
struct ResultText
{
    // Unsigned, so that codes with the top bit set, such as 0x80004004, compare equal to the
    // quint32 the lookup is given.
    quint32 code;
    const char *text;
};

// Searched from the top, so the first row with a matching code wins and a second row for the same
// code would never be reached. The rows need no sorting. The texts are read as Latin-1, so they
// must stay within that character set.
constexpr ResultText kResultTexts[] = {
    { 0x00000000, "Done" },
    { 0x80004004, "Canceled" },
    { 0x80030005, "Error: Can't access object" },
    { 0x800401E0, "Error: Server connection problem" },
    { 0x800401E1, "Error: Time limit exceeded" },
    { 0x800401E4, "Error: Invalid URL syntax" },
    { 0x800401E7, "Error: Not supported" },
    { 0x800401ED, "Error: Can't find object on server" },
    { 0x8007000E, "Error: Not enough memory" },
    { 0x80070057, "Error: Invalid parameters" },
    { 0x800C0002, "Error: Bad URL" },
    { 0x800C0003, "Error: Can't establish session" },
    { 0x800C0004, "Error: Can't connect" },
    { 0x800C0005, "Error: Server not found" },
    { 0x800C0006, "Error: Object not found" },
    { 0x800C0007, "Error: Can't retrieve" },
    { 0x800C0008, "Error: Connection interrupted" },
    { 0x800C0009, "Error: Authentication required" },
    { 0x800C000A, "Error: Invalid file type" },
    { 0x800C000B, "Error: Connection timed out" },
    { 0x800C000C, "Error: Invalid request" },
    { 0x800C000D, "Error: Unknown protocol" },
    { 0x800C000E, "Error: Security problem" },
    { 0x800C000F, "Error: Can't load object" },
    { 0x800C0010, "Error: Can't create" },
    { 0x800C0011, "Error: Use default action" },
    { 0x800C0013, "Error: Request not understood" },
    { 0x800C0014, "Redirecting..." },
    { 0x800C0015, "Error: Request redirected" },
    { 0x800C0016, "Error: Can't lock resource" },
    // The engine's own results.
    { DownloadResult::FtpNotSupported, "Error: ftp downloads are not supported; only http and https can be downloaded" },
    { DownloadResult::RangeMismatch, "Error: The server sent another part of the file than the one asked for" },
    { DownloadResult::WriteFailed, "Error: Can't write the file" },
};

// One row of the reason phrase table: an HTTP status and its standard phrase.
struct ReasonPhrase
{
    // The plain status number, such as 404, not the 32-bit result code that carries it in the
    // engine.
    int status;
    const char *text;
};

// Statuses from 300 upwards only, so 200 finds no phrase here. Gaps such as 306 or 418 are
// harmless: the lookup returns an empty string for them and the caller leaves the phrase out.
constexpr ReasonPhrase kReasonPhrases[] = {
    { 300, "Multiple Choices" },
    { 301, "Moved Permanently" },
    { 302, "Found" },
    { 303, "See Other" },
    { 304, "Not Modified" },
    { 305, "Use Proxy" },
    { 307, "Temporary Redirect" },
    { 308, "Permanent Redirect" },
    { 400, "Bad Request" },
    { 401, "Unauthorized" },
    { 402, "Payment Required" },
    { 403, "Forbidden" },
    { 404, "Not Found" },
    { 405, "Method Not Allowed" },
    { 406, "Not Acceptable" },
    { 407, "Proxy Authentication Required" },
    { 408, "Request Timeout" },
    { 409, "Conflict" },
    { 410, "Gone" },
    { 411, "Length Required" },
    { 412, "Precondition Failed" },
    { 413, "Content Too Large" },
    { 414, "URI Too Long" },
    { 415, "Unsupported Media Type" },
    { 416, "Range Not Satisfiable" },
    { 417, "Expectation Failed" },
    { 421, "Misdirected Request" },
    { 422, "Unprocessable Content" },
    { 423, "Locked" },
    { 425, "Too Early" },
    { 426, "Upgrade Required" },
    { 428, "Precondition Required" },
    { 429, "Too Many Requests" },
    { 431, "Request Header Fields Too Large" },
    { 451, "Unavailable For Legal Reasons" },
    { 500, "Internal Server Error" },
    { 501, "Not Implemented" },
    { 502, "Bad Gateway" },
    { 503, "Service Unavailable" },
    { 504, "Gateway Timeout" },
    { 505, "HTTP Version Not Supported" },
    { 507, "Insufficient Storage" },
    { 508, "Loop Detected" },
    { 511, "Network Authentication Required" },
};

} // namespace

// Works by position rather than by search: the table has no codes in it, so moving or dropping an
// entry would shift the text of every code after it.
QString GetBindStatusTextFunc(quint32 statusCode)
{
    // Codes start at 1 and the array at 0: code 5 reads entry 4, "Downloading data...", and code
    // 54 reads the last entry, 53. The lower bound also keeps 0 from wrapping round to a huge
    // unsigned index.
    if (statusCode >= 1 && statusCode <= kBindStatusTexts.size())
        return QString::fromLatin1(kBindStatusTexts[statusCode - 1]);
    return QStringLiteral("Bindstatus Unknown");
}

// Walks the table until the status matches. GetDownloadResultTextFunc relies on the empty answer
// to tell that there is no phrase.
QString HttpReasonPhrase(int status)
{
    for (const ReasonPhrase &r : kReasonPhrases)
        if (r.status == status)
            return QString::fromLatin1(r.text);
    return QString();
}

// The order of the three steps matters: a code listed in kResultTexts gets its own text before the
// HTTP test is tried, and the number is shown only when both have failed.
QString GetDownloadResultTextFunc(quint32 resultCode)
{
    for (const ResultText &r : kResultTexts)
        if (r.code == resultCode)
            return QString::fromLatin1(r.text);
    // Here the code is one that carries a server's answer; the status is taken out of it before
    // the phrase is looked up.
    if (DownloadResult::IsHttpStatus(resultCode)) {
        const int status = DownloadResult::HttpStatusOf(resultCode);
        const QString reason = HttpReasonPhrase(status);
        // The space belongs to the phrase, so none is left hanging without one: 404 gives "Error:
        // Server answered 404 Not Found", and 418, which has no row, gives "Error: Server answered
        // 418".
        return QStringLiteral("Error: Server answered ") + QString::number(status) +
            (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason);
    }
    // The cast shows the code as a signed number: if 0x80004005 reaches this line, it is printed
    // as -2147467259.
    return QStringLiteral("Server Error - code: ") + QString::number(qint32(resultCode));
}
