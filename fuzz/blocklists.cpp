// The user's block and exclusion lists, read from the files in the data folder: the permanent
// popup lists (PrmPpUrl.dt, PrmPpDom.dt), the ad-blocker whitelist (abwlst.dat), the
// harmful-domain list (thedoe.dat) and the download exclusion list (ExclDom.dt).
//
// Input: a list file's bytes; cut at 0xFF bytes, the second part is a page address to look up.
// Invariants: the readers never fail; a list written back reads as the same lines; a look-up
// answers allow, block or no rule; an entry of the domain list answers for its own domain; the
// harmful domains are upper case, blank-free and not empty; the exclusion entries are not blank.

#include "fuzzsupport.h"

#include "downloads/downloadhandover.h"
#include "protection/adwhitelist.h"
#include "protection/harmfuldomains.h"
#include "protection/popuplists.h"

using namespace PopupLists;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QList<QByteArray> p = Fuzz::parts(input, 2);
    const QByteArray &file = p.at(0);
    const QString page = Fuzz::text(p.at(1));

    // The popup lists and the whitelist share one file format.
    const QStringList lines = ParseListFile(file);
    FUZZ_CHECK(ParseListFile(ListFileBytes(lines)) == lines);
    const TUrlRules urls(lines);
    const TDomainRules domains(lines);
    const auto answer = [](int a) { return a == kAllow || a == kBlock || a == kNoRule; };
    FUZZ_CHECK(answer(urls.Lookup(page)));
    FUZZ_CHECK(answer(domains.Lookup(page)));
    FUZZ_CHECK(answer(CombinedLookup(urls, domains, page)));
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
        const TPopupRule rule = ParseLine(lines.at(i));
        FUZZ_CHECK(rule.verdict == kAllow || rule.verdict == kBlock);
        FUZZ_CHECK(answer(urls.Lookup(rule.value)));
        if (!rule.value.isEmpty())
            FUZZ_CHECK(domains.LookupDomain(rule.value) != kNoRule);
        AdWhitelist::EntryMatches(lines.at(i), page);
    }
    AdWhitelist::IsWhitelisted(lines, page);

    for (const QString &domain : HarmfulDomains::ParseList(file)) {
        FUZZ_CHECK(!domain.isEmpty());
        FUZZ_CHECK(domain == domain.toUpper());
        for (const QChar c : domain)
            FUZZ_CHECK(!c.isSpace());
    }

    const QStringList excluded = DownloadHandOverRules::ParseExcludedDomainsFile(file);
    for (const QString &entry : excluded)
        FUZZ_CHECK(!entry.trimmed().isEmpty() && !entry.contains(QLatin1Char('\n')));
    DownloadHandOverRules::IsExcludedByList(page, excluded);
    return 0;
}
