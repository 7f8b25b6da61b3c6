// The site-icon fetch's reading of a web server's answer: status line, header fields, chunked
// and sized bodies, redirects; and the host and path rules the fetch applies to what it asks.
//
// Input: the first byte chooses the context (alternates left, redirect taken, TLS, connection
// closed); the rest is what the server sent. For the host and path rules, the rest is cut at a
// 0xFF byte into a host and a path.
// Invariants: a complete body is no longer than what arrived and at least the smallest icon;
// a redirect names a usable host and path and is given only once and only to the right scheme;
// a request is built only from a usable host and path and is one well-formed header block.

#include "fuzzsupport.h"

#include "slots/siteiconfetch.h"

using namespace SiteIconFetch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Flagged f = Fuzz::flagged(Fuzz::bytes(data, size));
    TAnswerContext context;
    context.haveAlternates = f.flag(0);
    context.redirectTaken = f.flag(1);
    context.https = f.flag(2);
    const bool closed = f.flag(3);

    const TAnswer answer = EvaluateAnswer(f.rest, closed, context);
    switch (answer.verdict) {
    case Verdict::Complete:
        FUZZ_CHECK(answer.status == 200);
        FUZZ_CHECK(answer.body.size() >= kMinIconBytes);
        FUZZ_CHECK(answer.body.size() <= f.rest.size());
        break;
    case Verdict::Redirect:
        FUZZ_CHECK(!context.redirectTaken);
        FUZZ_CHECK(answer.status == 301 || answer.status == 302);
        FUZZ_CHECK(IsUsableHost(answer.redirectHost));
        FUZZ_CHECK(IsUsablePath(answer.redirectPath));
        FUZZ_CHECK(answer.redirectPath.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive));
        break;
    case Verdict::TryAlternate:
        FUZZ_CHECK(context.haveAlternates);
        break;
    case Verdict::NeedMore:
        FUZZ_CHECK(f.rest.size() <= kMaxReceived);
        FUZZ_CHECK(answer.body.isEmpty());
        break;
    case Verdict::Fail:
        FUZZ_CHECK(answer.body.isEmpty());
        break;
    }
    PassesIconCheck(answer.body);
    PassesIconCheck(f.rest);

    const TChunked chunked = DecodeChunkedBody(f.rest, closed);
    FUZZ_CHECK(!(chunked.complete && chunked.failed));
    FUZZ_CHECK(chunked.body.size() <= f.rest.size());
    FUZZ_CHECK(chunked.body.size() <= kMaxChunkedBytes);

    const QList<QByteArray> p = Fuzz::parts(f.rest, 2);
    const QString host = Fuzz::text(p.at(0));
    const QString path = Fuzz::text(p.at(1));
    const THostPort hp = SplitHostPort(host);
    FUZZ_CHECK(hp.port > 0);
    for (const QString &alternate : AlternateHosts(host)) {
        FUZZ_CHECK(alternate.startsWith(QLatin1String("www.")));
        FUZZ_CHECK(alternate.count(QLatin1Char('.')) >= 2);
    }
    IsNumericHost(host);
    if (IsUsableHost(host) && IsUsablePath(path)) {
        const QByteArray request = BuildRequest(hp.host, path);
        FUZZ_CHECK(request.startsWith("GET " + path.toLatin1() + " HTTP/1.1\r\n"));
        FUZZ_CHECK(request.endsWith("\r\n\r\n"));
        FUZZ_CHECK(request.indexOf("\r\n\r\n") == request.size() - 4);
        FUZZ_CHECK(request.count('\n') == request.count("\r\n"));
    }
    return 0;
}
