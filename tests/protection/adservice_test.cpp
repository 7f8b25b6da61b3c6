// The ad blocker's verdicts on a page's elements and requests, as tables of cases.
#include "protection/adservice.h"

#include <gtest/gtest.h>

using namespace AdService;

namespace {

// Feeds hand-filled element and request facts to the ad blocker's verdict functions and compares
// the answers with tables of expected results. Small builders fill in only the fields that one
// kind of element needs, pageAt supplies the page side, and each test loops over its table with
// EXPECT checks, so a failing row is named by its text and the rows after it still run. Element
// and request tests share this harmful list. Its entries are upper-case base domains, the form
// PageBaseDomain returns, and an entry spelled otherwise would match nothing.
const QSet<QString> kHarmful = { QStringLiteral("EVILHOST.NET"), QStringLiteral("BADTRACK.ORG") };

TPageContext pageAt(const char *url)
{
    TPageContext page;
    page.pageBaseDomain = PageBaseDomain(QString::fromUtf8(url));
    // An exact, case-sensitive lookup, so the caller has to pass an upper-case base domain:
    // "EVILHOST.NET" is found, "cdn.evilhost.net" is not. The set has namespace scope and nothing
    // is captured, so the function stays valid after pageAt returns.
    page.isHarmful = [](const QString &d) { return kHarmful.contains(d); };
    return page;
}

struct Case
{
    const char *what;
    // A plain int, so that a row can also hold a value that examines nothing, such as 5.
    int mode;
    TElementFacts facts;
    bool remove;
    // Stays last so that rows can leave it out. The rows that set it put the page itself on a
    // harmful site, to show that a page's own content is not removed merely because its site is
    // listed.
    const char *page = "http://news.example.com/story";
};

// A null link means the picture does not sit inside a link at all.
TElementFacts img(const char *src, const char *link = nullptr, bool gif = false)
{
    TElementFacts e;
    e.src = QString::fromUtf8(src);
    // Taken from the pointer, not the text: an empty string would still make a link, one without
    // an address.
    e.parentIsLink = link != nullptr;
    e.parentLink = link ? QString::fromUtf8(link) : QString();
    // Set by the caller and not worked out from the address, so "banner.gif" leaves it false
    // unless the row passes true.
    e.gifOfKnownSize = gif;
    // The same for each picture, even in a row that names another page; only the page context
    // changes there.
    e.documentUrl = QStringLiteral("http://news.example.com/story");
    return e;
}

// An inline script has an empty address and some text, a loaded one has an address and the default
// empty text. With both empty the verdict is expected to be "keep".
TElementFacts script(const char *src, const char *text = "")
{
    TElementFacts e;
    e.src = QString::fromUtf8(src);
    e.text = QString::fromUtf8(text);
    return e;
}

// Always marks the frame as having a document, so the case without one is written as a bare
// TElementFacts(). The markup matters for "about:blank", where the address names no site and the
// harmful one has to be found in the markup.
TElementFacts frame(const char *docUrl, const char *markup = "")
{
    TElementFacts e;
    e.hasFrameDocument = true;
    e.frameDocumentUrl = QString::fromUtf8(docUrl);
    e.frameMarkupHead = QString::fromUtf8(markup);
    return e;
}

TElementFacts embed(const char *src, const char *html)
{
    TElementFacts e;
    e.src = QString::fromUtf8(src);
    e.outerHtml = QString::fromUtf8(html);
    return e;
}

// An object is described by its class id and base address; src keeps its default, unlike in the
// other builders that take an address.
TElementFacts object(const char *classId, const char *base, const char *html, const char *movie = "")
{
    TElementFacts e;
    e.classId = QString::fromUtf8(classId);
    e.baseAddress = QString::fromUtf8(base);
    e.outerHtml = QString::fromUtf8(html);
    e.movie = QString::fromUtf8(movie);
    return e;
}

// Many neighbouring rows differ in a single fact, which shows what decides the verdict. For
// example, ads/banner.gif from a foreign site goes but ads/skip.gif stays, and the same harmful
// GIF goes behind yahoo.com/r but stays behind add.my.yahoo.com. Keep such pairs together when
// changing a rule.
TEST(AdServiceTest, ElementVerdictsOfTheAdSourcePass)
{
    const Case cases[] = {
        // pictures
        { "own picture", ModeImages, img("http://example.com/pics/cat.jpg"), false },
        { "foreign ad picture", ModeImages, img("http://cdn.other.net/ads/banner.gif"), true },
        { "skip in the address", ModeImages, img("http://cdn.other.net/ads/skip.gif"), false },
        { "own banner: promotion words alone", ModeImages, img("http://example.com/banner/top.jpg"), false },
        { "own tracker picture without AD", ModeImages, img("http://example.com/track.gif"), false },
        { "own picture that says AD", ModeImages, img("http://example.com/ads/x.gif"), true },
        { "own picture on the harmful list", ModeImages, img("http://evilhost.net/pic.jpg"), false,
          "http://www.evilhost.net/" },
        { "own picture linking to a harmful site", ModeImages,
          img("http://example.com/pic.jpg", "http://evilhost.net/landing"), true },
        { "harmful GIF linked through a social site", ModeImages,
          img("http://evilhost.net/share.gif", "http://reddit.com/submit?url=http://example.com/story", true), false },
        { "harmful GIF linked through a portal without widget", ModeImages,
          img("http://evilhost.net/share.gif", "http://yahoo.com/r?u=http://example.com/story", true), true },
        { "harmful GIF linked through a portal's widget", ModeImages,
          img("http://evilhost.net/share.gif", "http://add.my.yahoo.com/rss?u=http://example.com/feed", true), false },
        { "image search result", ModeImages, img("http://www.google.com/imgres?imgurl=http://cdn.other.net/ads/x.jpg"),
          false },
        { "portal picture behind its redirect", ModeImages,
          img("http://s.yimg.com/ads/pic.jpg", "https://r.search.yahoo.com/abc"), false },
        // scripts
        { "ad script text", ModeScripts, script("", "google_ad_client = 'pub-1'; show_ads();"), true },
        { "script writing a harmful source", ModeScripts,
          script("", "var s = document.createElement('script'); s.src = 'http://evilhost.net/x.js';"), true },
        { "script writing a harmless source", ModeScripts,
          script("", "var s = document.createElement('script'); s.src = 'http://cdn.other.net/x.js';"), false },
        { "plain inline script", ModeScripts, script("", "document.title = 'x';"), false },
        { "empty script", ModeScripts, script(""), false },
        { "foreign script of a harmful site", ModeScripts, script("http://cdn.evilhost.net/lib.js"), true },
        { "own script on the harmful list", ModeScripts, script("http://evilhost.net/app.js"), false,
          "http://www.evilhost.net/" },
        // inline frames
        { "frame of a harmful site", ModeIFrames, frame("http://evilhost.net/frame.html"), true },
        { "blank frame naming a harmful site", ModeIFrames, frame("about:blank", "<img src='http://evilhost.net/x'>"),
          true },
        { "blank frame naming a harmless site", ModeIFrames, frame("about:blank", "<img src='http://other.net/x'>"),
          false },
        { "frame that looks like an ad only", ModeIFrames, frame("http://ads.other.net/ads/banner.html"), false },
        { "frame without document", ModeIFrames, TElementFacts(), false },
        // embeds and objects
        { "ad embed", ModeEmbeds, embed("http://other.net/ads/banner.swf", "<embed src='x'>"), true },
        { "plain embed", ModeEmbeds, embed("http://example.com/movie.mp4", "<embed src='movie.mp4'>"), false },
        { "object of a harmful site", ModeObjects, object("", "http://evilhost.net/x", "<object></object>"), true },
        { "plain object", ModeObjects, object("", "http://example.com/doc.pdf", "<object></object>"), false },
        // a mode that examines nothing
        { "mode 5", 5, img("http://cdn.other.net/ads/banner.gif"), false },
    };
    // Each row gets a fresh page context, so no row depends on the one before it.
    for (const Case &c : cases)
        EXPECT_EQ(AdSourceVerdict(c.mode, c.facts, pageAt(c.page)), c.remove) << c.what;
}

TEST(AdServiceTest, BaseDomainsOfPages)
{
    const struct
    {
        const char *url;
        const char *base;
    } cases[] = {
        { "http://news.example.com/story", "EXAMPLE.COM" },
        { "https://www.shop.bbc.co.uk/", "BBC.CO.UK" },
        { "http://10.0.0.1:8080/", "10.0.0.1" }, // a numeric address is a site of its own
        { "http://192.168.0.1/", "192.168.0.1" },
        { "about:blank", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageBaseDomain(QString::fromUtf8(c.url)), QString::fromUtf8(c.base)) << c.url;
}

// The class id alone does not settle the matter: an object with no class id, or with a foreign
// one, still counts as Flash when its address or markup names a movie or Shockwave.
TEST(AdServiceTest, FlashObjectsAndEmbeds)
{
    const char *flashId = "clsid:d27cdb6e-ae6d-11cf-96b8-444553540000";
    struct FlashCase
    {
        const char *what;
        // Picks the function under test: FlashObjectVerdict when true, FlashEmbedVerdict when
        // false.
        bool isObject;
        TElementFacts facts;
        bool flash;
    };
    const FlashCase cases[] = {
        // An object without class id is not Flash as such: documents and videos have none either.
        { "object without class id: a PDF", true,
          object("", "http://example.com/doc.pdf", "<object data='doc.pdf' type='application/pdf'></object>"), false },
        { "object without class id naming a movie", true,
          object("", "http://example.com/m.swf", "<object data='m.swf'></object>"), true },
        { "object with the Flash class id", true, object(flashId, "", "<object></object>"), true },
        { "object with another class id", true, object("clsid:0000-1111", "", "<object></object>"), false },
        { "object with another class id naming Shockwave", true,
          object("clsid:0000-1111", "", "<object><param name='x' value='shockwave'></object>"), true },
        { "embed of an .flv, any case, blanks around", false, embed(" http://x.example/clip.FLV ", "<embed>"), true },
        { "embed naming .swf in the middle", false,
          embed("http://x.example/a.swf?v=1", "<embed src='http://x.example/a.swf?v=1'>"), true },
        { "video embed", false, embed("http://x.example/v.mp4", "<embed src='v.mp4'>"), false },
    };
    for (const FlashCase &c : cases)
        EXPECT_EQ(c.isObject ? FlashObjectVerdict(c.facts) : FlashEmbedVerdict(c.facts), c.flash) << c.what;
    // Puts a PDF object to IsFlashObject directly, as the loop above goes only through the two
    // verdict functions.
    EXPECT_FALSE(IsFlashObject(object("", "http://example.com/doc.pdf", "<object type='application/pdf'></object>")));
}

// Each row is tried on a Flash element without ad wording and on an ad that is not Flash, so the
// two results tell which pass ran. With { true, true, false, true } the forced ad command
// overrides showAds and the ad goes, while the kept Flash stays.
TEST(AdServiceTest, WhichPassesTheSwitchesRun)
{
    const TElementFacts flashObject = object("", "http://example.com/m.swf", "<object data='m.swf'></object>");
    // An .mp4 on purpose: a .swf here could be removed by the Flash pass too, and the ad column
    // would no longer speak for the ad pass alone.
    const TElementFacts adEmbed = embed("http://other.net/ads/banner.mp4", "<embed src='banner.mp4'>");
    const TPageContext page = pageAt("http://news.example.com/");
    struct PassCase
    {
        const char *what;
        TPassSwitches sw;
        int mode;
        bool flashGoes;
        bool adGoes;
    };
    // showAds, forceAdService, flashOnly, keepFlash
    const PassCase cases[] = {
        { "automatic, Flash kept", { false, false, false, true }, ModeObjects, false, true },
        { "automatic, Flash removed", { false, false, false, false }, ModeObjects, true, true },
        { "one-time Flash command, Flash kept", { false, false, true, true }, ModeObjects, true, false },
        { "one-time Flash command, blocker off", { true, false, true, true }, ModeEmbeds, true, false },
        { "one-time ad command, blocker off", { true, true, false, true }, ModeEmbeds, false, true },
        { "blocker off", { true, false, false, true }, ModeEmbeds, false, false },
        { "Flash pass only for objects and embeds", { false, false, true, false }, ModeImages, false, false },
    };
    for (const PassCase &c : cases) {
        // Every mode but ModeObjects gets an embed, including the ModeImages row, where Flash is
        // expected to stay although the Flash switch is on.
        const TElementFacts flash =
            c.mode == ModeObjects ? flashObject : embed("http://example.com/clip.swf", "<embed src='clip.swf'>");
        EXPECT_EQ(PassVerdict(c.mode, c.sw, flash, page), c.flashGoes) << c.what << ": Flash";
        const TElementFacts ad =
            c.mode == ModeObjects ? object("", "http://other.net/ads/banner.mp4", "<object></object>") : adEmbed;
        EXPECT_EQ(PassVerdict(c.mode, c.sw, ad, page), c.adGoes) << c.what << ": ad";
    }
}

TEST(AdServiceTest, RequestsRefusedBeforeTheyLoad)
{
    // Only the page address is filled in; the other facts keep their defaults, which must leave
    // the blocker on.
    TRequestGateFacts on;
    on.pageUrl = QStringLiteral("http://news.example.com/story");
    const TRequestGate gate = MakeRequestGate(on, kHarmful);
    // Ends the test if the gate is off, because the rows below only mean something for an active
    // one.
    ASSERT_TRUE(gate.active);
    const QString page = on.pageUrl;
    struct RequestCase
    {
        const char *what;
        RequestKind kind;
        const char *url;
        bool refused;
    };
    // What counts depends on the kind of request: ad wording is enough to refuse a foreign script,
    // picture or object, but a frame has to come from a harmful site. static.example.com passes
    // because it shares the page's base domain, EXAMPLE.COM.
    const RequestCase cases[] = {
        { "foreign ad script", RequestKind::Script, "http://cdn.other.net/ads/show.js", true },
        { "own ad script", RequestKind::Script, "http://static.example.com/ads/show.js", false },
        { "foreign plain script", RequestKind::Script, "http://cdn.other.net/lib/jquery.js", false },
        { "foreign ad picture", RequestKind::Image, "http://cdn.other.net/ads/banner.gif", true },
        { "foreign ad picture marked skip", RequestKind::Image, "http://cdn.other.net/ads/skip.gif", false },
        { "harmful picture", RequestKind::Image, "http://img.evilhost.net/a.jpg", true },
        { "frame that only looks like an ad", RequestKind::SubFrame, "http://other.net/ads/frame.html", false },
        { "harmful frame", RequestKind::SubFrame, "http://evilhost.net/frame.html", true },
        { "ad object", RequestKind::Object, "http://other.net/ads/banner.swf", true },
        { "stylesheet", RequestKind::Other, "http://cdn.other.net/ads/ads.css", false },
    };
    for (const RequestCase &c : cases)
        EXPECT_EQ(RefusesRequest(gate, c.kind, QString::fromUtf8(c.url), page), c.refused) << c.what;
    // A request of another page than the one the gate was made for is not judged.
    EXPECT_FALSE(RefusesRequest(gate, RequestKind::Image, QStringLiteral("http://evilhost.net/a.jpg"),
                                QStringLiteral("http://other.org/")));

    struct GateCase
    {
        const char *what;
        TRequestGateFacts facts;
    };
    // Each row departs in one fact from the set that gives an active gate, so an inactive result
    // can be put down to that fact. The values are positional and must follow the field order of
    // TRequestGateFacts.
    const GateCase off[] = {
        { "blocker off", { true, on.pageUrl, false, false } },
        { "secure page", { false, QStringLiteral("https://news.example.com/"), false, false } },
        { "whitelisted", { false, on.pageUrl, true, false } },
        { "ads shown one time", { false, on.pageUrl, false, true } },
        { "no host", { false, QStringLiteral("about:blank"), false, false } },
    };
    for (const GateCase &c : off)
        EXPECT_FALSE(MakeRequestGate(c.facts, kHarmful).active) << c.what;
}

} // namespace
