/*
 * Turns plain values about a page into what the zone icon and the assistant show: a trust level, a
 * picture number, hint texts and a line about a page element. The functions keep no changing
 * state, so their results depend on the arguments and on the URL helper alone. The picture choice
 * splits the icon path first and then tests the two parts. The hint is built in steps: the lock
 * state becomes a sentence, SslStatusPart wraps it, and ZoneHint joins it to the zone's name.
 * NonLinkElementText searches an element's HTML for a link or script and repeats the search once
 * on the parent.
 */
#include "zonerules.h"

#include "foundation/urlhelpers.h"
#include "platform/webbrowser.h"
#include "platform/zonemap.h"

namespace ZoneRules {

int TrustLevelOfZone(int zone)
{
    switch (zone) {
    case ZoneMap::Trusted:
        return 5;
    case ZoneMap::Untrusted:
        return 1;
    default:
        return 3;
    }
}

TZoneIconParts SplitZoneIconPath(const QString &path)
{
    // Only the first "#" divides the path: "a.dll#1#2" gives "a.dll" and "#1#2", so joining the
    // two parts restores the input.
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return { QString(), path };
    return { path.left(hash), path.mid(hash) };
}

int ZonePictureOfIconPath(const QString &path)
{
    const TZoneIconParts parts = SplitZoneIconPath(path);
    // Tested before the numbers, so a file part with this word selects the local picture whatever
    // resource follows it.
    if (parts.file.toUpper().contains(QLatin1String("EXPLORER")))
        return ZonePictureLocal;
    // A substring test, so a sign or leading zeros do not matter: "#-04480" matches. A path
    // without "#" is searched whole, because it is all in the resource part.
    if (parts.resource.contains(QLatin1String("4480")))
        return ZonePictureTrusted;
    if (parts.resource.contains(QLatin1String("1313")))
        return ZonePictureInternet;
    if (parts.resource.contains(QLatin1String("4481")))
        return ZonePictureRestricted;
    return ZonePictureNone;
}

QString SslStatusDescription(bool haveBrowser, int secureLockIcon)
{
    if (!haveBrowser)
        return QStringLiteral("Could not retrieve this page's SSL security status.");
    switch (secureLockIcon) {
    case secureLockIconUnsecure:
        return QStringLiteral("SSL is not enabled on this page.");
    case secureLockIconMixed:
        return QStringLiteral("Refer to the SSL padlock indicator for special document type security status.");
    case secureLockIconSecureUnknownBits:
    case secureLockIconSecure40Bit:
    case secureLockIconSecure56Bit:
    case secureLockIconSecureFortezza:
    case secureLockIconSecure128Bit:
        return QStringLiteral("The web page on the active tab is secured by SSL for privacy and commerce.");
    default:
        return QStringLiteral("Could not retrieve this page's SSL security status.");
    }
}

QString SslStatusPart(const QString &description)
{
    return QStringLiteral("\r SSL Status:  ") + description + QLatin1Char(' ');
}

QString ZoneHint(const QString &displayName, const QString &sslPart, const QString &suffix)
{
    // Only the name is trimmed. The SSL part and the suffix bring their own blanks and line
    // breaks, so an empty SSL part leaves no gap to repair.
    return QStringLiteral(" Current page security zone:  ") + displayName.trimmed() + QLatin1Char(' ') + sslPart +
        suffix;
}

namespace {

// Blanks, quotes, equals signs and line breaks that stand between an attribute's name and its
// value.
QString stripLeading(const QString &text)
{
    // Closing quotes stay: ="go()" becomes go()" here, which is why callers cut at the quote
    // afterwards. A text of nothing but these characters gives an empty string.
    static const QString skipped = QStringLiteral("=\"' \r\n\t");
    qsizetype i = 0;
    while (i < text.size() && skipped.contains(text.at(i)))
        ++i;
    return text.mid(i);
}

// The text before the first `c`, unless the text begins with it.
QString cutBefore(const QString &text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    return at > 0 ? text.left(at) : text;
}

// The script after "ONCLICK" in `html` (whose upper-case copy is `upper`), up to its first
// statement's end.
QString onClickScript(const QString &html, const QString &upper)
{
    // The caller must have found "ONCLICK" already. The position comes from `upper` but is applied
    // to `html`, so both must line up character by character.
    const qsizetype at = upper.indexOf(QLatin1String("ONCLICK"));
    // 7 is the length of "ONCLICK". For onclick="go();return false" the stripping leaves
    // go();return false" and the cut at ";" leaves go().
    QString script = stripLeading(html.mid(at + 7));
    script = cutBefore(script, QLatin1Char(';'));
    return cutBefore(script, QLatin1Char('"'));
}

QString tagPart(const QString &tag)
{
    return kUnknownDomainPrefix + QStringLiteral("(tag: ") + tag + QLatin1Char(')');
}

} // namespace

TNonLinkText NonLinkElementText(const TNonLinkElement &element, const QString &baseRef, const QString &activeUrl)
{
    TNonLinkText out;
    QString tag = element.tag;
    QString source = element.outerHtml;
    // The first pass reads the element, the second its parent.
    for (int pass = 0; pass < 2; ++pass) {
        QString html = source.trimmed().left(1000);
        html.remove(QLatin1Char('\r'));
        html.remove(QLatin1Char('\n'));
        // The fallback when nothing better is found. The second pass overwrites it, so an element
        // without a link or script ends up described by its parent's tag and HTML.
        out.text = tagPart(tag) + QStringLiteral("   HTML: ") + html;
        // Checked before the search, because the body's HTML spans the page and its first link
        // would say nothing about this element.
        if (tag == QLatin1String("BODY")) {
            out.colour = kAssistantGrey;
            out.text = QStringLiteral("(BODY)");
            return out;
        }
        out.colour = kAssistantDarkBlue;
        const QString upper = html.toUpper();
        // The blank in the pattern keeps tags such as "<ABBR" from counting as links.
        const qsizetype anchor = upper.indexOf(QLatin1String("<A "));
        if (anchor >= 0) {
            const QString inAnchor = html.mid(anchor + 2, 1000);
            const QString inAnchorUpper = inAnchor.toUpper();
            // A script outranks the address: an anchor with both attributes shows its script.
            if (inAnchorUpper.contains(QLatin1String("ONCLICK"))) {
                out.text =
                    tagPart(tag) + QStringLiteral("   OnClick Script: ") + onClickScript(inAnchor, inAnchorUpper);
                return out;
            }
            const qsizetype hrefAt = inAnchorUpper.indexOf(QLatin1String("HREF"));
            if (hrefAt >= 0) {
                // For href="/news" class=x the strip and the cut leave /news.
                const QString href = cutBefore(stripLeading(inAnchor.mid(hrefAt + 4, 200)), QLatin1Char('"'));
                // The order matters: a full address names its own domain, then the base address
                // decides for any other href, and only without a base does a leading "/" point to
                // the active page's domain.
                if (href.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive))
                    out.text = ReturnDomainFromURL(href);
                else if (!baseRef.isEmpty())
                    out.text = ReturnDomainFromURL(baseRef) + QStringLiteral("   (from baseref)");
                else if (href.startsWith(QLatin1Char('/')))
                    out.text = QStringLiteral("Probable domain:  ") + ReturnDomainFromURL(activeUrl);
                else {
                    // A relative name such as "page.htm" without a base address ends here.
                    out.colour = kAssistantGrey;
                    out.text = kUnknownDomainPrefix + QStringLiteral("URL: ") + href;
                }
                return out;
            }
            const qsizetype classAt = inAnchorUpper.indexOf(QLatin1String("CLASS"));
            if (classAt >= 0) {
                QString cls = stripLeading(inAnchor.mid(classAt + 5, 200));
                cls = cutBefore(cutBefore(cls, QLatin1Char(' ')), QLatin1Char('"'));
                out.text = kUnknownDomainPrefix + QStringLiteral("script: ") + cls;
            }
            // An anchor ends the search even when it has none of the three attributes; the parent
            // is not tried then.
            return out;
        }
        // Outside an anchor the order is reversed: an address anywhere in the HTML, an image
        // source for instance, wins over a script.
        const qsizetype http = upper.indexOf(QLatin1String("HTTP"));
        if (http >= 0) {
            out.text = ReturnDomainFromURL(html.mid(http, 150));
            return out;
        }
        if (upper.contains(QLatin1String("ONCLICK"))) {
            out.text = tagPart(tag) + QStringLiteral("   OnClick Script: ") + onClickScript(html, upper);
            return out;
        }
        // Nothing in the element itself: its parent is tried once.
        if (pass > 0 || element.parentTag.isEmpty())
            return out;
        tag = element.parentTag;
        source = element.parentOuterHtml;
    }
    return out;
}

} // namespace ZoneRules
