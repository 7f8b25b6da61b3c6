// The security-zone rules as plain values: the trust level of each zone by its number, the
// picture an icon path selects, the SSL part and the zone hint, and the VidoZidire assistant's
// text for an element that is no link.
#include "platform/webbrowser.h"
#include "platform/zonemap.h"
#include "protection/zonerules.h"

#include <gtest/gtest.h>

using namespace ZoneRules;

// TrustLevelOfZone is given nothing but a zone number, so the test feeds it fixed numbers first
// and then the numbers the zone service hands out. Trusted (5) and Untrusted (1) are the two
// exceptions; the other zones share the middle level 3.
TEST(ZoneRulesTest, TheLevelFollowsTheZoneNumberNotItsName)
{
    // The last two rows, 5 and -1, lie outside the range from LocalMachine to Untrusted. They must
    // give the middle level 3, so an unknown zone is neither raised to 5 nor lowered to 1.
    const struct
    {
        int zone;
        int level;
    } cases[] = {
        { ZoneMap::LocalMachine, 3 },
        { ZoneMap::Intranet, 3 },
        { ZoneMap::Trusted, 5 },
        { ZoneMap::Internet, 3 },
        { ZoneMap::Untrusted, 1 },
        { 5, 3 },
        { -1, 3 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrustLevelOfZone(c.zone), c.level) << c.zone;

    // Every zone the zone service knows gives the level of its number, whatever it is called.
    for (int zone = ZoneMap::LocalMachine; zone <= ZoneMap::Untrusted; ++zone) {
        ZoneMap::TZoneAttributes attributes;
        // An ASSERT, because after a failed lookup the attributes used below would not describe
        // this zone.
        ASSERT_TRUE(ZoneMap::GetZoneAttributes(zone, attributes));
        // Gives each zone the same foreign name, the one that belongs to the trusted zone. The
        // expected levels still differ, since they follow the number.
        attributes.displayName = QStringLiteral("Zone de confiance");
        EXPECT_EQ(TrustLevelOfZone(attributes.zone), zone == ZoneMap::Trusted ? 5 : zone == ZoneMap::Untrusted ? 1 : 3);
    }
}

TEST(ZoneRulesTest, IconPathsSplitAtTheFirstHashAndSelectAPicture)
{
    // The resource part keeps its "#" and everything after it, so "a#b#1313" still selects the
    // Internet picture although its resource is "#b#1313": the number need not be the whole part.
    // The file part matches in any case and behind a folder, as the Explorer.EXE row shows. The
    // bare "explorer" lands in the resource part, where that name selects nothing.
    const struct
    {
        const char *path;
        const char *file;
        const char *resource;
        int picture;
    } cases[] = {
        { "explorer#0100", "explorer", "#0100", ZonePictureLocal },
        { "C:\\WINDOWS\\Explorer.EXE#0100", "C:\\WINDOWS\\Explorer.EXE", "#0100", ZonePictureLocal },
        // The file part wins over a resource number of another zone.
        { "explorer#4480", "explorer", "#4480", ZonePictureLocal },
        { "corvalon-zones#4480", "corvalon-zones", "#4480", ZonePictureTrusted },
        { "corvalon-zones#1313", "corvalon-zones", "#1313", ZonePictureInternet },
        { "corvalon-zones#4481", "corvalon-zones", "#4481", ZonePictureRestricted },
        // The local intranet's icon has none of the known parts: grey.
        { "corvalon-zones#0018", "corvalon-zones", "#0018", ZonePictureNone },
        { "a#b#1313", "a", "#b#1313", ZonePictureInternet },
        // Without a "#" the whole path is the resource part.
        { "4481", "", "4481", ZonePictureRestricted },
        { "explorer", "", "explorer", ZonePictureNone },
        { "", "", "", ZonePictureNone },
    };
    for (const auto &c : cases) {
        const TZoneIconParts parts = SplitZoneIconPath(QString::fromUtf8(c.path));
        EXPECT_EQ(parts.file, QString::fromUtf8(c.file)) << c.path;
        EXPECT_EQ(parts.resource, QString::fromUtf8(c.resource)) << c.path;
        // ZonePictureOfIconPath gets the whole path and not the parts, so its own splitting is
        // covered by the same rows.
        EXPECT_EQ(ZonePictureOfIconPath(QString::fromUtf8(c.path)), c.picture) << c.path;
    }
    // The zone service's own icon paths give each zone its picture.
    const int byZone[] = { ZonePictureLocal, ZonePictureNone, ZonePictureTrusted, ZonePictureInternet,
                           ZonePictureRestricted };
    for (int zone = ZoneMap::LocalMachine; zone <= ZoneMap::Untrusted; ++zone) {
        ZoneMap::TZoneAttributes attributes;
        ASSERT_TRUE(ZoneMap::GetZoneAttributes(zone, attributes));
        EXPECT_EQ(ZonePictureOfIconPath(attributes.iconPath), byZone[zone]) << zone;
    }
    // No marker pair of a special state equals the parts of a real path.
    for (const TZoneIconParts &markers : { kZoneIconStartMarkers, kZoneIconBlankMarkers, kZoneIconUnknownMarkers,
                                           kZoneIconErrorMarkers, kZoneIconNavigatingMarkers }) {
        // Each marker pair is compared with the split path of each zone. If one were equal, a
        // comparison of parts could not tell that special state from an ordinary zone.
        for (int zone = ZoneMap::LocalMachine; zone <= ZoneMap::Untrusted; ++zone) {
            ZoneMap::TZoneAttributes attributes;
            ASSERT_TRUE(ZoneMap::GetZoneAttributes(zone, attributes));
            EXPECT_FALSE(SplitZoneIconPath(attributes.iconPath) == markers) << markers.file.toStdString();
        }
    }
}

TEST(ZoneRulesTest, TheSslPartAndTheZoneHint)
{
    // These four texts are the whole set of answers expected from SslStatusDescription; the table
    // below points at them, so each wording is written once.
    const QString notEnabled = QStringLiteral("SSL is not enabled on this page.");
    const QString secured =
        QStringLiteral("The web page on the active tab is secured by SSL for privacy and commerce.");
    const QString mixed =
        QStringLiteral("Refer to the SSL padlock indicator for special document type security status.");
    const QString unknown = QStringLiteral("Could not retrieve this page's SSL security status.");
    // Without a browser the lock value must not count: even the 128 bit icon then gives the
    // unknown text. With a browser, an undefined value such as 42 gives that same text, while each
    // secure icon, whatever its key length, gives the secured one.
    const struct
    {
        bool haveBrowser;
        int lock;
        // A reference to one of the strings above, which must therefore be declared before the
        // table and outlive it.
        const QString &description;
    } cases[] = {
        { true, secureLockIconUnsecure, notEnabled },       { true, secureLockIconMixed, mixed },
        { true, secureLockIconSecureUnknownBits, secured }, { true, secureLockIconSecure40Bit, secured },
        { true, secureLockIconSecure56Bit, secured },       { true, secureLockIconSecureFortezza, secured },
        { true, secureLockIconSecure128Bit, secured },      { true, 42, unknown },
        { false, secureLockIconSecure128Bit, unknown },     { false, secureLockIconUnsecure, unknown },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SslStatusDescription(c.haveBrowser, c.lock), c.description) << c.haveBrowser << " " << c.lock;

    // The part brings its own separators, a carriage return and a blank in front and a blank
    // behind, so that it can be joined to the zone name without more.
    EXPECT_EQ(SslStatusPart(notEnabled), QStringLiteral("\r SSL Status:  SSL is not enabled on this page. "));
    // The name is passed with two blanks before it and one behind, and the hint shows just that
    // spacing between the colon and the carriage return. The order is label, zone name, SSL part,
    // suffix.
    EXPECT_EQ(ZoneHint(QStringLiteral("  Trusted sites "), SslStatusPart(secured), kZoneHintHideSuffix),
              QStringLiteral(" Current page security zone:  Trusted sites \r SSL Status:  The web page on the active "
                             "tab is secured by SSL for privacy and commerce. \r\r Click to hide the VidoZidire "
                             "Assistant. "));
}

TEST(ZoneRulesTest, TheAssistantsTextForElementsThatAreNoLinks)
{
    const QString grey = QStringLiteral("grey");
    const QString blue = QStringLiteral("blue");
    // Longer than the limit of 1,000 characters, so that the last row really cuts something off.
    const QString longText(1500, QLatin1Char('x'));
    // The rows also fix which source wins. A body gives "(BODY)" even with a link inside, and an
    // onclick script comes before the href of the same anchor. Of several addresses in the text
    // the first counts, not the lowest in the alphabet. The parent is asked only when the element
    // itself yields nothing, but an element holding an anchor that names nothing shows its own
    // HTML, even under a body.
    const struct
    {
        const char *what;
        QString tag;
        QString html;
        QString parentTag;
        QString parentHtml;
        QString baseRef;
        QString text;
        // Holds one of the two labels above, which the loop turns into the real colour constant; a
        // label other than grey counts as dark blue.
        QString colour;
    } cases[] = {
        { "a link's onclick script, up to its first statement", "DIV",
          "<div><a href=\"#\" onclick=\"go('x'); return false\">x</a></div>", "", "", "",
          "Unknown Domain   (tag: DIV)   OnClick Script: go('x')", blue },
        { "an onclick script with blanks and quotes before it", "TD", "<td><A ONCLICK = \t'show()\">x</a></td>", "", "",
          "", "Unknown Domain   (tag: TD)   OnClick Script: show()", blue },
        { "an absolute href: its domain", "TD", "<td><a href=\"http://shop.example/buy\">buy</a></td>", "", "", "",
          "shop.example", blue },
        { "an absolute href in any case", "TD", "<td><a HREF='HTTPS://Shop.Example:8443/x'>x</a></td>", "", "", "",
          "Shop.Example:8443", blue },
        { "a relative href with a base address", "SPAN", "<span><a href=\"page.html\">p</a></span>", "", "",
          "http://base.example/dir/", "base.example   (from baseref)", blue },
        { "a rooted href with a base address", "SPAN", "<span><a href=\"/page.html\">p</a></span>", "", "",
          "http://base.example/dir/", "base.example   (from baseref)", blue },
        { "a rooted href: the active page's domain", "SPAN", "<span><a href=\"/page.html\">p</a></span>", "", "", "",
          "Probable domain:  active.example", blue },
        { "a relative href without a base address", "SPAN", "<span><a href=\"page.html\">p</a></span>", "", "", "",
          "Unknown Domain   URL: page.html", grey },
        { "a class and no link", "LI", "<li><a class=\"menu item\" name=\"m\">m</a></li>", "", "", "",
          "Unknown Domain   script: menu", blue },
        { "a class in quotes only", "LI", "<li><a class=\"menu\">m</a></li>", "", "", "",
          "Unknown Domain   script: menu", blue },
        { "an anchor naming nothing: the HTML", "P", "<p><a name=\"top\">t</a></p>", "BODY", "<body>...</body>", "",
          "Unknown Domain   (tag: P)   HTML: <p><a name=\"top\">t</a></p>", blue },
        { "the page's body", "BODY", "<body><a href=\"http://x.example/\">x</a></body>", "HTML", "<html></html>", "",
          "(BODY)", grey },
        { "an address in the element's text", "DIV", "<div>see https://zeta.example/a and http://alpha.example/</div>",
          "", "", "", "zeta.example", blue },
        { "an onclick on the element itself", "DIV", "<div onclick=\"window.open('x');\">open</div>", "", "", "",
          "Unknown Domain   (tag: DIV)   OnClick Script: window.open('x')", blue },
        { "the parent's address", "DIV", "<div>plain</div>", "TD", "<td><div>plain</div> http://parent.example/p</td>",
          "", "parent.example", blue },
        { "the parent is tried once only", "DIV", "<div>plain</div>", "SPAN", "<span><div>plain</div></span>", "",
          "Unknown Domain   (tag: SPAN)   HTML: <span><div>plain</div></span>", blue },
        { "a parent body", "DIV", "<div>plain</div>", "BODY", "<body><div>plain</div></body>", "", "(BODY)", grey },
        { "no parent", "DIV", "<div>plain</div>", "", "", "", "Unknown Domain   (tag: DIV)   HTML: <div>plain</div>",
          blue },
        { "the HTML trimmed and without line breaks", "DIV", "  <div>\r\nplain\n</div>  ", "", "", "",
          "Unknown Domain   (tag: DIV)   HTML: <div>plain</div>", blue },
        { "the HTML cut to 1,000 characters", "DIV", longText, "", "", "",
          "Unknown Domain   (tag: DIV)   HTML: " + longText.left(1000), blue },
    };
    for (const auto &c : cases) {
        // A new element for each row, so nothing carries over from the row before. An empty parent
        // tag stands for an element without a parent.
        TNonLinkElement e;
        e.tag = c.tag;
        e.outerHtml = c.html;
        e.parentTag = c.parentTag;
        e.parentOuterHtml = c.parentHtml;
        // The page address is the same for all rows but shows up in one result only, the rooted
        // href without a base address; with a base address, the base supplies the domain.
        const TNonLinkText out = NonLinkElementText(e, c.baseRef, QStringLiteral("https://active.example/now"));
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(out.text.toStdString(), c.text.toStdString()) << c.what;
        EXPECT_EQ(out.colour, c.colour == grey ? kAssistantGrey : kAssistantDarkBlue) << c.what;
    }
}
