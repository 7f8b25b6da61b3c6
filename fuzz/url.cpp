// The URL and domain helpers on any address text (addresses come from pages, links, the
// command line and the lists on disk).
//
// Input: an address, then (after a 0xFF byte) a home-page address.
// Invariants: the hosts contain no character that ends a host; the host without "www." and
// port is part of the host with them, and the allow-list site is its end; extensions are at
// most four characters long, without a lower-case a to z; a file name holds no "/".

#include "fuzzsupport.h"

#include "foundation/urlhelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), 2);
    const QString url = Fuzz::text(p.at(0));
    const QString home = Fuzz::text(p.at(1));

    const QString domain = ReturnDomainFromURL(url);
    const QString bare = ReturnDomainWithoutWWWorPortFromURL(url);
    const QString site = ReturnDomainWithoutWWWorPortFromURLorSubDoms(url);
    const QString allowSite = ReturnSiteDomainForAllowListsFromURL(url);
    const QString unknown = QStringLiteral("(unknown)");
    for (const QString &host : { domain, bare, site, allowSite }) {
        if (host == unknown)
            continue;
        FUZZ_CHECK(host.isEmpty() || host.contains(QLatin1Char('.')));
        for (const QChar c : QStringLiteral("/\" \t\r\n"))
            FUZZ_CHECK(!host.contains(c));
    }
    FUZZ_CHECK(domain.contains(bare));
    FUZZ_CHECK(!bare.contains(QLatin1Char(':')));
    // The allow-list site is the end of the host (trailing dots aside).
    auto withoutTrailingDots = [](QString s) {
        while (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s;
    };
    if (site != unknown && allowSite != unknown)
        FUZZ_CHECK(withoutTrailingDots(bare).endsWith(withoutTrailingDots(allowSite), Qt::CaseInsensitive));
    IsPublicSuffixFunc(url);
    IsPublicSuffixFunc(bare);

    DomainOfUrl(url);
    PageNameOfUrl(url);
    IsBlankAddress(url);
    ContainsLetterOrHyphenFunc(url);
    for (const QString &ext : { ReturnTheURLExtFunc(url), ReturnTheFileExtFunc(url) }) {
        FUZZ_CHECK(ext.size() <= 4);
        for (const QChar c : ext)
            FUZZ_CHECK(!(c >= QLatin1Char('a') && c <= QLatin1Char('z')));
    }
    const QString name = GetFilenameFromUrl(url);
    FUZZ_CHECK(!name.contains(QLatin1Char('/')));
    IsImageFileURLFunc(url);
    CleanLinkURLAndResolveHomePageMarker(url, home);
    return 0;
}
