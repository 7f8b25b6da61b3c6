// The ad and script-link heuristics: fixed lists of substring tests on one upper-case copy of
// the text, tried in order with an early exit (they run for every examined element of every
// page while the ad blocker is on).
#include "adheuristics.h"

#include "foundation/urlhelpers.h"

#include <QLatin1String>
#include <QStringList>

namespace AdHeuristics {

namespace {

using L = QLatin1String;

// TRUE when `test` holds for the text and any of the words.
template<class Test>
bool anyWord(const QString &t, std::initializer_list<L> words, Test test)
{
    for (const L &w : words)
        if (test(t, w))
            return true;
    return false;
}

bool containsAny(const QString &t, std::initializer_list<L> words)
{
    return anyWord(t, words, [](const QString &text, L w) { return text.contains(w); });
}

bool startsWithAny(const QString &t, std::initializer_list<L> words)
{
    return anyWord(t, words, [](const QString &text, L w) { return text.startsWith(w); });
}

bool endsWithAny(const QString &t, std::initializer_list<L> words)
{
    return anyWord(t, words, [](const QString &text, L w) { return text.endsWith(w); });
}

// Every pattern followed by one digit 0 to 9.
bool containsFollowedByDigit(const QString &t, std::initializer_list<L> stems)
{
    for (const L &stem : stems) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = t.indexOf(stem, from);
            if (at < 0)
                break;
            const qsizetype next = at + stem.size();
            if (next < t.size() && t.at(next) >= QLatin1Char('0') && t.at(next) <= QLatin1Char('9'))
                return true;
            from = at + 1;
        }
    }
    return false;
}

// Separated ad tokens: "AD", "ADS" and "ADV" as a word of their own between blanks, quotes,
// underscores, hyphens or a call's parenthesis.
bool separatedAdTokens(const QString &t)
{
    if (!t.contains(L("AD")))
        return false;
    if (containsAny(t, { L(" AD_"), L(" AD-"), L(" ADS "), L(" ADS_"), L(" ADS-"), L(" ADV "), L(" ADV_") }))
        return true;
    static const std::initializer_list<L> leading = { L("AD "),  L("AD_"),  L("AD-"),  L("ADS "),
                                                      L("ADS_"), L("ADS-"), L("ADV "), L("ADV_") };
    if (startsWithAny(t, leading))
        return true;
    for (const L &w : leading)
        if (t.contains(QLatin1Char('"') + QString(w)))
            return true;
    for (const L &w : { L(" AD"), L("_AD"), L("-AD"), L(" ADS"), L("_ADS"), L("-ADS") })
        if (t.contains(QString(w) + QLatin1Char('"')))
            return true;
    if (containsAny(t,
                    { L(" AD("), L("_AD("), L("-AD("), L(" ADS("), L("_ADS("), L("-ADS("), L(" ADV("), L("_ADV("),
                      L("-ADV(") }))
        return true;
    // A text ending in a separated "AD" or "ADS". A bare "ADS" at the end is not taken: it
    // would make every text ending in "...LOADS" or "...HEADS" an advertisement.
    return endsWithAny(t, { L(" AD"), L("_AD"), L("-AD"), L(" ADS"), L("_ADS"), L("-ADS") });
}

// Ad servers and ad products of particular networks (each holds "AD"); any current list of the
// same kind may replace it.
const std::initializer_list<L> kAdNetworkFragments = {
    L("GOOGLEADSERVICES"), L("PAGEAD2."),   L("ADNXS.COM"),       L("ADSRVR.ORG"),      L("ADFORM.NET"),
    L("ADROLL.COM"),       L("ADZERK.NET"), L("TRADEDOUBLER"),    L("ADTECH."),         L("ADITION."),
    L("SMARTADSERVER"),    L("ADCOLONY"),   L("ADSAFEPROTECTED"), L("ADVERTISING.COM"), L("ADBLADE."),
    L("MOATADS"),          L("POPADS."),    L("PROPELLERADS"),    L("ADSYMPTOTIC"),     L("ADMOB."),
};

bool adWords(const QString &t)
{
    if (!t.contains(L("AD")))
        return false;
    if (containsAny(t,
                    { L("&ADID"),      L("/ADID"),      L("=ADID"),    L(";ADID="),     L("?ADID="),     L(";ADVID="),
                      L("?ADVID="),    L("&ADVID"),     L("=AD;"),     L("&AD_ID"),     L("_AD'"),       L("_AD\""),
                      L("_AD/"),       L("_AD_"),       L("_AD."),     L(".AD_"),       L("/AD."),       L("/AD_"),
                      L("/AD/"),       L("/ADV."),      L("/ADV_"),    L("/ADV/"),      L("-AD-"),       L("-AD."),
                      L("\"AD."),      L("\"AD_"),      L("'AD."),     L("'AD_"),       L("-ADS."),      L("-ADS-"),
                      L("/ADS"),       L("_ADS"),       L("POPUPAD"),  L(".AD."),       L(".ADS."),      L("ADSPOT"),
                      L("ADSERV"),     L("ADSRV"),      L("ADVERT"),   L("ADUNIT"),     L("/ADMANAG"),   L("ADTAG"),
                      L("ADREMOTE"),   L("ADBOT."),     L("ADMEDIA"),  L("/ADFEAT"),    L("/ADTYPE"),    L("&ADTYPE"),
                      L("/ADPOS"),     L("&ADPOS"),     L("_ADLINK"),  L("_ADPROD"),    L("/ADLINK"),    L("&ADLINK"),
                      L("?ADLINK"),    L("/ADCLICK"),   L("/ADGRA"),   L("PAGEAD/"),    L("PAGEAD."),    L("PAGEADS"),
                      L("PAGE-ADS"),   L("CURRENTADS"), L("WEBAD/"),   L("WEBAD."),     L("REFRESHADS"), L("ADCOUNTER"),
                      L("ADCREATIVE"), L("/ADBLOCK"),   L("-ADBLOCK"), L("BANNERAD"),   L("BANNER_AD"),  L("ADBANNER"),
                      L("AD_BANNER"),  L("FLASHAD"),    L("FLASH_AD"), L("DIRECTADS"),  L("/ADIMG."),    L(".ADIMG."),
                      L("/ADIMAGE"),   L("/ADLOG."),    L(".ADLOG."),  L("SHOPPINGAD"), L("FETCHAD"),    L("RENDER_AD"),
                      L("/ADTRACK") }))
        return true;
    if (containsFollowedByDigit(t, { L("/AD"), L("_AD"), L(".ADS"), L(".AD") }))
        return true;
    return containsAny(t, kAdNetworkFragments);
}

bool campaignAndTrackerWords(const QString &t)
{
    return containsAny(t, { L("CAMPAIGN_ID"),  L("CAMPAIGNID"), L("_CAMPAIGN="),  L("VENDORID"),     L("VENDOR_ID"),
                            L("?PARTNER="),    L("/PARTNER"),   L(".PARTNER."),   L(".PARTNERS."),   L("/OFFERS"),
                            L("/OFFER/"),      L("OFFERID"),    L("BANNER_ID"),   L("BANNERID"),     L("/MARKETPLACE"),
                            L("MARKETPLACE/"), L("/AFFILIATE"), L(".AFFILIATE."), L(".AFFILIATES."), L("/POPUP."),
                            L("/TRACK."),      L("/TRACKER."),  L("/TRACKING."),  L(".TRACK."),      L(".TRACKER."),
                            L(".TRACKING."),   L("LINKTRACK"),  L("/TE.") });
}

// Hosts and host fragments of ad networks, trackers and hit counters; any current list of the
// same kind may replace it.
const std::initializer_list<L> kTrackerFragments = {
    L("DOUBLECLICK."), L("GOOGLESYNDICATION"), L("GOOGLE-ANALYTICS"), L("GOOGLETAGMANAGER"), L("SCORECARDRESEARCH"),
    L("QUANTSERVE"),   L("TABOOLA."),          L("OUTBRAIN."),        L("CRITEO."),          L("RUBICONPROJECT"),
    L("PUBMATIC"),     L("OPENX.NET"),         L("CASALEMEDIA"),      L("STATCOUNTER"),      L("SITEMETER"),
    L("CHARTBEAT"),    L("HOTJAR."),           L("MIXPANEL."),        L("OMTRDC.NET"),       L(".2O7.NET"),
    L("REVCONTENT"),   L("MGID.COM"),          L("EXOCLICK"),         L("ZEDO.COM"),         L("YIELDMANAGER"),
    L("ATDMT.COM"),    L("BIDSWITCH"),         L("CONTEXTWEB"),       L("LIJIT.COM"),        L("COUNTER.YADRO"),
    L("HITSLINK"),     L("NEDSTAT"),
};

bool countersPopupsAndServices(const QString &t)
{
    return containsAny(t,
                       { L("/STATS."), L("/TOOLBAR."), L(".POP."), L(".POPUP."), L(".TE."), L("STATS."), L(".TOOLBAR."),
                         L("POPUNDER"), L("CLICKTRACK"), L("/COUNTER."), L("-COUNTER."), L("_COUNTER."),
                         L("WEBCOUNTER"), L("DIALER"), L("ENTRY-STATS"), L("GGV2ID") }) ||
        containsAny(t, kTrackerFragments);
}

bool promotionWords(const QString &t)
{
    return containsAny(t,
                       { L("/PROMO"), L("_PROMO."), L("-PROMO."), L("PROMO"), L("/BANNER"), L("_BANNERS"),
                         L(".BANNER."), L(".BANNERS.") });
}

// The part of an http(s) address after its host: from after the "/" that ends the host, or
// from a "?" or "#" that ends it; empty when the host ends the address.
QString afterHttpHost(const QString &s)
{
    const qsizetype slashes = s.indexOf(L("//"));
    const QString rest = slashes < 0 ? s.mid(1) : s.mid(slashes + 2);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (c == QLatin1Char('/'))
            return rest.mid(i + 1);
        if (c == QLatin1Char('?') || c == QLatin1Char('#'))
            return rest.mid(i);
    }
    return QString();
}

bool endsWithItsOnlyHash(const QString &s)
{
    return s.endsWith(QLatin1Char('#')) && s.count(QLatin1Char('#')) == 1;
}

// One trailing "#" and then one trailing "/" removed.
QString withoutBareAnchor(QString s)
{
    if (s.endsWith(QLatin1Char('#')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

} // namespace

bool LooksLikeAdOrTracker(const QString &text, bool checkAdTokens, bool sameSiteStrict)
{
    const QString t = ReplaceLonghandHexCharsWithCommonOnes(text).toUpper();
    if (checkAdTokens && separatedAdTokens(t))
        return true;
    if (adWords(t) || campaignAndTrackerWords(t) || countersPopupsAndServices(t))
        return true;
    if (promotionWords(t))
        return !sameSiteStrict;
    return false;
}

bool MightBeScriptLink(const QString &url)
{
    QString s = url.trimmed();
    if (s.isEmpty())
        return false;
    if (s.startsWith(L("HTTP"), Qt::CaseInsensitive)) {
        s = afterHttpHost(s).trimmed();
        if (s.isEmpty())
            return false;
    }
    return endsWithAny(s, { L(");"), L("')"), L("\")") }) || s.contains(L("JAVASCRIPT"), Qt::CaseInsensitive) ||
        s.contains(L("POPUP"), Qt::CaseInsensitive) || endsWithItsOnlyHash(s);
}

bool AlmostCertainlyScriptLink(const QString &url, const QString &currentUrl, bool checkScriptExtensions)
{
    const QString s = url.trimmed();
    if (s.isEmpty())
        return false;
    const bool candidate = endsWithAny(s, { L(");"), L("')") }) || s.startsWith(L("JAVASCRIPT"), Qt::CaseInsensitive) ||
        endsWithItsOnlyHash(s) ||
        (checkScriptExtensions &&
         (s.contains(L(".JHTM"), Qt::CaseInsensitive) || s.contains(L(".JS"), Qt::CaseInsensitive)));
    if (!candidate)
        return false;
    if (currentUrl.isEmpty())
        return true;
    if (!s.contains(QLatin1Char('#')) || s == L("#"))
        return true;
    if (endsWithItsOnlyHash(s))
        return withoutBareAnchor(s) == withoutBareAnchor(currentUrl.trimmed());
    return false;
}

} // namespace AdHeuristics
