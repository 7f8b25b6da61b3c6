// The ad blocker's element and request verdicts. Texts are compared in upper case by substring
// search, in a fixed order; the first test that decides ends the element's verdict.
#include "adservice.h"

#include "protection/adheuristics.h"
#include "protection/protectionmodule.h"

#include <QUrl>

namespace AdService {

namespace {

// The entries are in upper case because IsFlashClassId trims and upper-cases the class id before
// looking for an equal entry. An entry with lower-case letters would match nothing.
const QStringList &flashClassIds()
{
    static const QStringList ids = { QStringLiteral("CLSID:D27CDB6E-AE6D-11CF-96B8-444553540000"),
                                     QStringLiteral("CLSID:D27CDB6C-AE6D-11CF-96B8-444553540000") };
    return ids;
}

// MentionsFlash searches for these anywhere in an element's upper-cased markup. A file extension
// thus counts even with a query after it, and FLASH counts inside an attribute or a longer word.
const QStringList &flashMarkers()
{
    static const QStringList markers = { QStringLiteral("SHOCKWAVE"), QStringLiteral("FLASH"), QStringLiteral(".SWF"),
                                         QStringLiteral(".FLV"),      QStringLiteral(".F4V"),  QStringLiteral(".F4P"),
                                         QStringLiteral(".SWC"),      QStringLiteral(".SPL") };
    return markers;
}

// Sites where a small linked picture is the site's own share or subscribe button, not an ad:
// social bookmarking, news aggregation and feed readers. The portals among them also serve ads
// through the same kind of picture, so theirs count only with one of their add-to-my-page or
// subscription widgets.
const QSet<QString> &socialAndFeedSites()
{
    // The entries must be upper-case base domains, the form BaseDomains returns. The portals have
    // to stand here as well as in portalSites(), because imageStep() asks about widgets only after
    // this set has matched.
    static const QSet<QString> sites = {
        QStringLiteral("FACEBOOK.COM"),   QStringLiteral("TWITTER.COM"),      QStringLiteral("X.COM"),
        QStringLiteral("LINKEDIN.COM"),   QStringLiteral("PINTEREST.COM"),    QStringLiteral("REDDIT.COM"),
        QStringLiteral("TUMBLR.COM"),     QStringLiteral("DIGG.COM"),         QStringLiteral("FLIPBOARD.COM"),
        QStringLiteral("GETPOCKET.COM"),  QStringLiteral("FEEDLY.COM"),       QStringLiteral("INOREADER.COM"),
        QStringLiteral("NEWSBLUR.COM"),   QStringLiteral("THEOLDREADER.COM"), QStringLiteral("NETVIBES.COM"),
        QStringLiteral("FEEDBURNER.COM"), QStringLiteral("BLOGLOVIN.COM"),    QStringLiteral("MEDIUM.COM"),
        QStringLiteral("SUBSTACK.COM"),   QStringLiteral("YCOMBINATOR.COM"),  QStringLiteral("SLASHDOT.ORG"),
        QStringLiteral("FARK.COM"),       QStringLiteral("MIX.COM"),          QStringLiteral("WHATSAPP.COM"),
        QStringLiteral("T.ME"),           QStringLiteral("MASTODON.SOCIAL"),  QStringLiteral("BSKY.APP"),
        QStringLiteral("THREADS.NET"),    QStringLiteral("VK.COM"),           QStringLiteral("ADDTOANY.COM"),
        QStringLiteral("YAHOO.COM"),      QStringLiteral("MSN.COM"),          QStringLiteral("AOL.COM"),
        QStringLiteral("GOOGLE.COM"),
    };
    return sites;
}

// This set narrows socialAndFeedSites(). A site added here alone changes nothing, since the
// exemption first requires membership in the larger set.
const QSet<QString> &portalSites()
{
    static const QSet<QString> sites = { QStringLiteral("YAHOO.COM"), QStringLiteral("MSN.COM"),
                                         QStringLiteral("AOL.COM"), QStringLiteral("GOOGLE.COM") };
    return sites;
}

// The portals' add-to-my-page and subscription widgets.
const QStringList &portalWidgets()
{
    // These are matched as substrings of the picture's source and link joined together, so a
    // widget is recognised whichever of the two names it.
    static const QStringList widgets = { QStringLiteral("ADD.MY.YAHOO.COM"), QStringLiteral("FUSION.GOOGLE.COM/ADD"),
                                         QStringLiteral("MY.MSN.COM/ADDTOMYMSN"),
                                         QStringLiteral("FEEDS.MY.AOL.COM/ADD"), QStringLiteral("/SUBSCRIBE?") };
    return widgets;
}

// The search engine's image search: its result pages show found pictures from everywhere, each
// linked through the engine.
const QString kImageSearchResultPath = QStringLiteral("GOOGLE.COM/IMGRES");
// These are compared with the start of the link, so each scheme needs its own entry. An
// image-search address that merely appears later in a link does not match.
const QStringList kImageSearchHosts = { QStringLiteral("HTTP://IMAGES.GOOGLE."),
                                        QStringLiteral("HTTPS://IMAGES.GOOGLE.") };
// The portal's redirect links, its picture host, its tracked redirects and its video search.
const QStringList kPortalRedirects = { QStringLiteral("HTTP://R.SEARCH.YAHOO.COM/"),
                                       QStringLiteral("HTTPS://R.SEARCH.YAHOO.COM/") };
const QString kPortalImageHostPath = QStringLiteral("YIMG.COM/");
// These are narrower forms of kPortalRedirects and are tried only after one of those has matched,
// so a change to one list has to be carried over to the other.
const QStringList kPortalTrackedRedirects = { QStringLiteral("HTTP://R.SEARCH.YAHOO.COM/_YLT="),
                                              QStringLiteral("HTTPS://R.SEARCH.YAHOO.COM/_YLT=") };
const QString kPortalVideoSearchHost = QStringLiteral("VIDEO.SEARCH.YAHOO.COM");

// The comparison is case-sensitive, as in containsAny(), so callers pass text that is already
// upper-cased. An empty text matches none of the prefixes used here.
bool startsWithAny(const QString &text, const QStringList &prefixes)
{
    for (const QString &p : prefixes)
        if (text.startsWith(p))
            return true;
    return false;
}

bool containsAny(const QString &text, const QStringList &parts)
{
    for (const QString &p : parts)
        if (text.contains(p))
            return true;
    return false;
}

// Returns an empty string when the text names no domain. Callers must treat that as "no site", not
// as a site that can match.
QString firstBaseDomain(const QString &text)
{
    const QStringList d = BaseDomains(text, 1);
    return d.isEmpty() ? QString() : d.first();
}

bool looksLikeAd(const QString &text, bool tokens, bool strict)
{
    return AdHeuristics::LooksLikeAdOrTracker(text, tokens, strict);
}

// The state of one element's verdict, as the steps of its mode leave it for the decision.
struct TVerdict
{
    // The source and info texts decide() judges. A step clears them to exempt an element, since
    // decide() keeps one that has neither.
    QString src;
    QString info;
    QString srcDom;
    QString dom1;
    QString dom2;
    bool img = false;
    bool script = false;
    // Set only for a picture of known GIF size whose link names two sites. In decide() it stops
    // the harmful look-up from excusing the page's own picture.
    bool gif = false;
    bool remove = false;
    bool evil = false; // the result of the latest harmful-domain look-up
};

// Judges a single element: judge() runs the step of the mode, which fills v, and then decide()
// unless the step has already settled the matter. Because v keeps its values, each element needs a
// new TJudge.
class TJudge
{
public:
    TJudge(const TElementFacts &e, const TPageContext &page)
        : e(e)
        , page(page)
    { }

    bool judge(int mode);

private:
    // Both are references, so the facts and the page context must outlive the judge.
    // AdSourceVerdict meets this by using a temporary within one expression.
    const TElementFacts &e;
    const TPageContext &page;
    TVerdict v;

    // Each call overwrites v.evil, also with FALSE for an empty domain or when no look-up function
    // is set. The order of calls therefore matters to decide(), which reads the latest result.
    bool lookUp(const QString &domain)
    {
        v.evil = !domain.isEmpty() && page.isHarmful && page.isHarmful(domain);
        return v.evil;
    }
    // Keeps the element (FALSE) or sends it to the decision; TRUE: the step removed it.
    enum class Step { Keep, Remove, Decide };
    Step imageStep();
    Step scriptStep();
    Step frameStep();
    Step embedOrObjectDomains();
    bool decide();
};

TJudge::Step TJudge::imageStep()
{
    v.img = true;
    v.src = e.src.toUpper();
    // Any source containing SKIP keeps the picture before its link or its sites are looked at.
    if (v.src.contains(QLatin1String("SKIP")))
        return Step::Keep;
    if (e.parentIsLink) {
        v.info = e.parentLink.toUpper();
        const QStringList l = BaseDomains(v.info, 2);
        if (l.size() == 2) {
            v.dom1 = l.at(0);
            v.dom2 = l.at(1);
            // If a GIF's link names FACEBOOK.COM and then BLOG.COM, the two sites differ and the
            // social test below keeps it. With YAHOO.COM first it is kept there only if the source
            // or link holds a widget such as /SUBSCRIBE?; otherwise it goes on to decide().
            if (e.gifOfKnownSize) {
                v.gif = true;
                v.remove = !v.dom1.isEmpty() && !v.dom2.isEmpty() && v.dom1 != v.dom2;
            }
            if (v.remove) {
                // A GIF linked through a second site: a social or feed site's own button stays,
                // a portal's only with one of its widgets.
                if (socialAndFeedSites().contains(v.dom1) &&
                    !(portalSites().contains(v.dom1) && !containsAny(v.src + v.info, portalWidgets())))
                    return Step::Keep;
            } else {
                if (v.dom1 != page.pageBaseDomain)
                    v.remove = lookUp(v.dom1);
                if (!v.remove && !v.gif && v.dom2 != page.pageBaseDomain)
                    v.remove = lookUp(v.dom2);
            }
        } else if (l.size() == 1) {
            v.dom1 = l.at(0);
            v.remove = lookUp(v.dom1);
        }
    }
    // Image-search results and the portal's own pictures behind its redirects are no ads.
    if (v.src.contains(kImageSearchResultPath))
        v.src.clear();
    // Only the link is dropped here, so the picture's own source is still judged.
    if (startsWithAny(v.info, kImageSearchHosts))
        v.info.clear();
    if (startsWithAny(v.info, kPortalRedirects)) {
        const bool portalPicture = v.src.contains(kPortalImageHostPath);
        const bool videoSearch =
            startsWithAny(v.info, kPortalTrackedRedirects) && e.documentUrl.toUpper().contains(kPortalVideoSearchHost);
        // Clearing both texts makes decide() keep the picture at its first test. Clearing just one
        // would leave the other to be judged.
        if (portalPicture || videoSearch) {
            v.src.clear();
            v.info.clear();
        }
    }
    return Step::Decide;
}

TJudge::Step TJudge::scriptStep()
{
    v.script = true;
    v.src = e.src.toUpper();
    const QString t = e.text.toUpper();
    // A script with neither text nor source goes to decide(), which keeps it because scripts have
    // no info either.
    if ((t + v.src).isEmpty())
        return Step::Decide;
    // The spaces stop the end of one part and the start of the next from forming a false match.
    // The ad tokens are switched on because script text is judged here; htmlFor may keep its case,
    // as the test upper-cases the text itself.
    if (looksLikeAd(v.src + QLatin1Char(' ') + t + QLatin1Char(' ') + e.htmlFor, true, false))
        return Step::Remove;
    // A script that writes a source address into the page: the site of its first address.
    QString head = t.left(1000);
    // Looks only at the first 1000 characters. With SRC at 200 and HTTP at 207, the text is cut at
    // 200, HTTP is then found at 7, and the site is taken from the 150 characters starting there.
    // Without SRC, the first HTTP in the 1000 counts.
    const qsizetype s = head.indexOf(QLatin1String("SRC"));
    if (s >= 0)
        head = head.mid(s);
    const qsizetype h = head.indexOf(QLatin1String("HTTP"));
    if (h >= 0) {
        const QStringList d = BaseDomains(head.mid(h, 150), 1);
        v.remove = !d.isEmpty() && lookUp(d.first());
        if (v.remove)
            return Step::Remove;
    }
    return Step::Decide;
}

TJudge::Step TJudge::frameStep()
{
    // A frame without a document gives no address and no markup, so it is kept. A blank address is
    // skipped too, but the markup is still read below, which covers frames filled in by a script.
    const QString a = e.hasFrameDocument ? e.frameDocumentUrl.trimmed() : QString();
    if (!a.isEmpty() && a.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) != 0) {
        const QStringList d = BaseDomains(a, 1);
        if (d.size() == 1) {
            v.dom1 = d.first();
            v.remove = lookUp(v.dom1);
        }
    }
    if (!v.remove && e.hasFrameDocument) {
        const QStringList d = BaseDomains(e.frameMarkupHead.left(5000), 1);
        if (!d.isEmpty()) {
            // The first site in the markup takes the first free place: dom1 when the address named
            // none, otherwise dom2. Either way it is looked up, so a frame from a harmless address
            // goes if its markup names a harmful site first.
            if (v.dom1.isEmpty()) {
                v.dom1 = d.first();
                v.remove = lookUp(v.dom1);
            } else {
                v.dom2 = d.first();
                v.remove = lookUp(v.dom2);
            }
        }
    }
    // A frame goes for its sites alone; the decision keeps it (no source, no info).
    return v.remove ? Step::Remove : Step::Decide;
}

TJudge::Step TJudge::embedOrObjectDomains()
{
    v.srcDom = firstBaseDomain(v.src);
    QStringList list;
    if (!v.srcDom.isEmpty())
        list << v.srcDom;
    list << BaseDomains(v.info, 2);
    v.dom1 = list.value(0);
    v.dom2 = list.value(1);
    return Step::Decide;
}

bool TJudge::decide()
{
    // A source of just "//:" counts as no source. Objects always get past this test, because their
    // info holds at least the " - " separators.
    if (v.info.isEmpty() && (v.src.isEmpty() || v.src == QLatin1String("//:")))
        return false;
    const QString s = v.src + QLatin1Char(' ') + v.info;
    // The text test comes before the harmful-domain look-ups, which run only when the text does
    // not look like an ad. The separated ad tokens are left out here, unlike in scriptStep().
    if (looksLikeAd(s, false, false)) {
        if (v.img && v.srcDom.isEmpty()) {
            // A picture of the page's own site needs more than promotion or banner words.
            v.srcDom = firstBaseDomain(v.src);
            // On a page of SITE.COM, a picture from OTHER.COM goes on the first hit, while one
            // from SITE.COM must also hit in the strict test. A picture whose source names no site
            // differs from SITE.COM and so counts as foreign.
            v.remove = v.srcDom != page.pageBaseDomain || looksLikeAd(s, false, true);
        } else {
            v.remove = true;
        }
    } else {
        // The source's site is tried first, then up to two sites from the info, stopping at the
        // first hit. When this branch removes something, v.evil is therefore TRUE.
        v.srcDom = firstBaseDomain(v.src);
        v.remove = !v.srcDom.isEmpty() && lookUp(v.srcDom);
        if (!v.remove && !v.info.isEmpty()) {
            const QStringList l = BaseDomains(v.info, 2);
            if (!l.isEmpty()) {
                v.remove = lookUp(l.at(0));
                if (!v.remove && l.size() == 2)
                    v.remove = lookUp(l.at(1));
            }
        }
    }
    // The page's own pictures and scripts that name no other site stay, unless they say "AD".
    const auto ownOrNone = [&](const QString &d) { return d.isEmpty() || d == v.srcDom; };
    if (v.remove && (v.img || v.script) && v.srcDom == page.pageBaseDomain && ownOrNone(v.dom1) && ownOrNone(v.dom2)) {
        // When the page's own site is itself on the harmful list, its pictures and scripts would
        // all go; this keeps them. Known GIFs and hits of the text test go on to the "AD" test, a
        // plain substring search that also matches inside longer words.
        if (v.evil && !v.gif)
            v.remove = false;
        else
            v.remove = (v.src + v.info).contains(QLatin1String("AD"));
    }
    return v.remove;
}

bool TJudge::judge(int mode)
{
    Step step = Step::Decide;
    switch (mode) {
    case ModeImages:
        step = imageStep();
        break;
    case ModeScripts:
        step = scriptStep();
        break;
    case ModeIFrames:
        step = frameStep();
        break;
    case ModeEmbeds:
        v.src = e.src.toUpper();
        v.info = e.outerHtml.toUpper();
        step = embedOrObjectDomains();
        break;
    case ModeObjects: {
        v.src = e.baseAddress.toUpper();
        QString movie;
        if (IsFlashObject(e)) {
            movie = e.movie.toUpper();
            // Such a movie address is left out of the info, so it is neither tested as text nor
            // searched for sites. The object's base address, name and alternative markup still
            // count.
            if (movie.contains(QLatin1String("ADSERVICEADAPTER")))
                movie.clear();
        }
        // The separators keep the three parts from running together into a word that none of them
        // holds.
        v.info = movie + QStringLiteral(" - ") + (e.name + QStringLiteral(" - ") + e.altHtml).toUpper();
        step = embedOrObjectDomains();
        break;
    }
    default:
        return false;
    }
    if (step == Step::Keep)
        return false;
    if (step == Step::Remove)
        return true;
    return decide();
}

} // namespace

// The names must be in upper case, since the pass compares them exactly with the tag the probe
// reports. An unknown mode gives an empty string, on which the pass returns without asking the
// probe.
QString TagOfMode(int mode)
{
    switch (mode) {
    case ModeScripts:
        return QStringLiteral("SCRIPT");
    case ModeObjects:
        return QStringLiteral("OBJECT");
    case ModeEmbeds:
        return QStringLiteral("EMBED");
    case ModeImages:
        return QStringLiteral("IMG");
    case ModeIFrames:
        return QStringLiteral("IFRAME");
    default:
        return QString();
    }
}

// Upper-casing happens here so that page sites, element sites and the site sets can be compared
// directly. Sites to be compared with these results should come through this function too.
QStringList BaseDomains(const QString &text, int maxCount)
{
    if (text.isEmpty())
        return {};
    QStringList domains = TProtectionModule::ExtractAndReturnNDomainsFromString(text, maxCount, true);
    for (QString &d : domains)
        d = d.toUpper();
    return domains;
}

QString PageBaseDomain(const QString &pageUrl)
{
    return firstBaseDomain(pageUrl);
}

bool IsFlashClassId(const QString &classId)
{
    return flashClassIds().contains(classId.trimmed().toUpper());
}

bool MentionsFlash(const QString &outerHtml)
{
    return containsAny(outerHtml.toUpper(), flashMarkers());
}

// Marker words count only when the class id is blank. An object with another class id is not Flash
// here even if its markup names a .SWF file, so judge() does not read its movie;
// FlashObjectVerdict is wider and does count it.
bool IsFlashObject(const TElementFacts &e)
{
    if (IsFlashClassId(e.classId))
        return true;
    return e.classId.trimmed().isEmpty() && MentionsFlash(e.outerHtml);
}

bool AdSourceVerdict(int mode, const TElementFacts &e, const TPageContext &page)
{
    return TJudge(e, page).judge(mode);
}

bool FlashObjectVerdict(const TElementFacts &e)
{
    return IsFlashClassId(e.classId) || MentionsFlash(e.outerHtml);
}

// The suffix test sees only a source that ends in the extension. With MOVIE.SWF?A=1 it fails, and
// the search of the whole markup finds .SWF instead.
bool FlashEmbedVerdict(const TElementFacts &e)
{
    const QString s = e.src.trimmed().toUpper();
    if (s.endsWith(QLatin1String(".SWF")) || s.endsWith(QLatin1String(".FLV")))
        return true;
    return MentionsFlash(e.outerHtml);
}

// Forcing the service overrides the setting that shows ads, but flashOnly switches this pass off
// even then.
bool RunsAdSourcePass(const TPassSwitches &s)
{
    return (!s.showAds || s.forceAdService) && !s.flashOnly;
}

// flashOnly overrides keepFlash. Other modes do no Flash work, so with ads shown and Flash not
// kept, objects and embeds are still serviced while pictures, scripts and frames are left alone.
bool RunsFlashPass(const TPassSwitches &s, int mode)
{
    return (!s.keepFlash || s.flashOnly) && (mode == ModeObjects || mode == ModeEmbeds);
}

// Both passes can apply to one element. An object the ad test keeps can still go as Flash, so a
// FALSE from the first test must not end the verdict.
bool PassVerdict(int mode, const TPassSwitches &s, const TElementFacts &e, const TPageContext &page)
{
    if (RunsAdSourcePass(s) && AdSourceVerdict(mode, e, page))
        return true;
    if (RunsFlashPass(s, mode))
        return mode == ModeObjects ? FlashObjectVerdict(e) : FlashEmbedVerdict(e);
    return false;
}

// ---- requests ---------------------------------------------------------------------------------

TRequestGate MakeRequestGate(const TRequestGateFacts &facts, const QSet<QString> &harmfulDomains)
{
    TRequestGate gate;
    const QUrl url(facts.pageUrl);
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    gate.pageBaseDomain = PageBaseDomain(facts.pageUrl);
    // One failed condition turns off the whole gate for the navigation. Pages loaded over https
    // are not gated, nor is a page without a base domain, because there would be no own site to
    // compare requests with.
    gate.active =
        !facts.showAds && !secure && !facts.whitelisted && !facts.adsShownOneTime && !gate.pageBaseDomain.isEmpty();
    // The gate carries its own set, so RefusesRequest can answer on the engine's thread without
    // calling back into the module as TPageContext::isHarmful does.
    gate.harmfulDomains = harmfulDomains;
    return gate;
}

// May run off the main thread, so it must work from the gate and its arguments alone. The cheap
// tests and those that let a request through come first, then the harmful list, then the text
// test.
bool RefusesRequest(const TRequestGate &gate, RequestKind kind, const QString &url, const QString &firstPartyUrl)
{
    if (!gate.active || kind == RequestKind::Other)
        return false;
    if (PageBaseDomain(firstPartyUrl) != gate.pageBaseDomain)
        return false; // a request of another page than the one the gate was made for
    const QString site = PageBaseDomain(url);
    // Requests to the page's own site are let through whatever their text says; such elements are
    // left to the pass over the loaded page.
    if (site.isEmpty() || site == gate.pageBaseDomain)
        return false;
    if (gate.harmfulDomains.contains(site))
        return true;
    const QString upper = url.toUpper();
    switch (kind) {
    case RequestKind::Image:
        // SKIP excuses a picture from the text test only, as the harmful list has already been
        // tried above. In imageStep() the same word keeps the picture outright.
        return !upper.contains(QLatin1String("SKIP")) && looksLikeAd(upper, false, false);
    case RequestKind::Script:
    case RequestKind::Object:
        return looksLikeAd(upper, false, false);
    default:
        return false; // a frame goes for its site alone
    }
}

} // namespace AdService
