/*
 * Cuts hosts, site domains, page names and extensions out of address texts, and decodes a fixed
 * set of percent escapes. The host functions share one path: hostCut finds the scheme,
 * hostOfAuthority isolates and decodes the authority, and withDot empties a result that has no
 * dot. The Decoder value passed down that path selects between the two decoding variants. The
 * functions keep no state between calls, so they can be called in any order.
 */
#include "urlhelpers.h"
#include "urlhostcuts.h"

#include "texthelpers.h"

#include <QStringList>
#include <QUrl>

#include <exception>

namespace {

struct Escape
{
    const char *what;
    const char *with;
};

// The escapes the decoders know, in their fixed order ("%25" comes first, on its own).
const Escape kUpperEscapes[] = {
    { "%20", " " }, { "%21", "!" }, { "%22", "\"" }, { "%23", "#" }, { "%24", "$" }, { "%26", "&" }, { "%27", "'" },
    { "%28", "(" }, { "%29", ")" }, { "%40", "@" },  { "%60", "`" }, { "%2A", "*" }, { "%2B", "+" }, { "%2C", "," },
    { "%2D", "-" }, { "%2E", "." }, { "%2F", "/" },  { "%3A", ":" }, { "%3B", ";" }, { "%3C", "<" }, { "%3D", "=" },
    { "%3E", ">" }, { "%3F", "?" }, { "%5F", "_" },  { "%7E", "~" },
};
// The same characters as above with lower-case hex digits; escapes made of digits alone, such as
// "%20", need no second form.
const Escape kLowerEscapes[] = {
    { "%2a", "*" }, { "%2b", "+" }, { "%2c", "," }, { "%2d", "-" }, { "%2e", "." }, { "%2f", "/" }, { "%3a", ":" },
    { "%3b", ";" }, { "%3c", "<" }, { "%3d", "=" }, { "%3e", ">" }, { "%3f", "?" }, { "%5f", "_" }, { "%7e", "~" },
};

enum class Decoder { Main, Display };

QString percentDecode(const QString &text, Decoder decoder)
{
    const bool display = decoder == Decoder::Display;
    QString s = text;
    // This has to come before the tables: "%252F" first becomes "%2F", which the table step then
    // turns into "/".
    ReplaceWhilePresent(s, QStringLiteral("%25"), QStringLiteral("%"), display);
    // Every escape below starts with "%": a text without one is done.
    if (!s.contains(QLatin1Char('%')))
        return s;
    for (const Escape &e : kUpperEscapes) {
        // The display variant leaves a quote escaped, so decoding adds no bare quote to the text.
        if (display && qstrcmp(e.what, "%22") == 0)
            continue;
        ReplaceWhilePresent(s, QLatin1String(e.what), QLatin1String(e.with), display);
    }
    for (const Escape &e : kLowerEscapes)
        ReplaceWhilePresent(s, QLatin1String(e.what), QLatin1String(e.with), display);
    return s;
}

// Length of a leading "http://" or "https://" (any case), else 0.
qsizetype httpSchemeLength(const QString &text)
{
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return 7;
    if (text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return 8;
    return 0;
}

qsizetype firstOf(const QString &text, QLatin1String chars)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars.contains(text.at(i)))
            return i;
    return -1;
}

QString cutBeforeFirstOf(const QString &text, QLatin1String chars)
{
    const qsizetype at = firstOf(text, chars);
    return at < 0 ? text : text.left(at);
}

// The cuts that end a host in any text, and the further ones that end an address's authority.
const QLatin1String kHostCuts("/\" \t\r\n");
// "@" is missing here because hostOfAuthority still needs it to find the end of the user
// information. The next set includes it, since a decoded "%40" must not pass as part of a host.
const QLatin1String kAuthorityCuts("/\\?#\" \t\r\n");
const QLatin1String kNotInHost("/\\?#@\" \t\r\n");

// The host of the text after an address's scheme (at most 200 characters, trimmed): its
// authority without user information, percent-decoded. A host that decodes into characters no
// host can hold is no host.
QString hostOfAuthority(const QString &afterScheme, Decoder decoder)
{
    const QString authority = cutBeforeFirstOf(TrimLowChars(afterScheme), kAuthorityCuts);
    const QString host = percentDecode(authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1), decoder);
    return firstOf(host, kNotInHost) < 0 ? host : QString();
}

// The host as the cuts see it, before the dot test.
QString hostCut(const QString &url, Decoder decoder)
{
    if (const qsizetype scheme = httpSchemeLength(url))
        return hostOfAuthority(url.mid(scheme, 200), decoder);
    const QString decoded = percentDecode(url, decoder);
    // an address whose scheme separators are written as escapes ("http%3A%2F%2F...")
    if (const qsizetype scheme = httpSchemeLength(decoded))
        return hostOfAuthority(decoded.mid(scheme, 200), decoder);
    // any other text keeps its scheme and is cut at the first of the host cuts
    return cutBeforeFirstOf(decoded, kHostCuts);
}

QString withDot(const QString &host)
{
    return host.contains(QLatin1Char('.')) ? host : QString();
}

QString hostWithoutWwwOrPort(const QString &url)
{
    QString host = hostCut(url, Decoder::Main);
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        host.truncate(colon);
    if (UpperAscii(host).startsWith(QLatin1String("WWW.")))
        host = TrimLowChars(host.mid(4));
    return withDot(host);
}

} // namespace

QString ReplaceLonghandHexCharsWithCommonOnes(const QString &text)
{
    try {
        return percentDecode(text, Decoder::Main);
    } catch (const std::exception &) {
        return text;
    }
}

QString DecodeUrlForDisplay(const QString &text)
{
    return percentDecode(text, Decoder::Display);
}

QString ReturnDomainFromURL(const QString &url)
{
    return withDot(hostCut(url, Decoder::Main));
}

QString ReturnDomainWithoutWWWorPortFromURL(const QString &url)
{
    return hostWithoutWwwOrPort(url);
}

bool ContainsLetterOrHyphenFunc(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-')
            return true;
    }
    return false;
}

// Drops the leftmost label each round and steps back once no dot is left: "a.b.site.org" becomes
// "b.site.org", "site.org", then "org", and "site.org" is restored. A text without a dot comes
// back unchanged from the loop and is emptied by the last line.
QString LastTwoLabelsOfHost(QString s)
{
    for (int round = 0; round < 50; ++round) {
        const QString remembered = s;
        const bool digitFirst = !s.isEmpty() && s.at(0) >= QLatin1Char('0') && s.at(0) <= QLatin1Char('9');
        if (digitFirst && s.size() < 16 && !ContainsLetterOrHyphenFunc(s))
            break; // a dotted numeric address stays whole
        s = s.mid(s.indexOf(QLatin1Char('.')) + 1);
        if (!s.contains(QLatin1Char('.'))) {
            s = remembered;
            break;
        }
    }
    return withDot(s);
}

QString ReturnDomainWithoutWWWorPortFromURLorSubDoms(const QString &url)
{
    try {
        return LastTwoLabelsOfHost(hostWithoutWwwOrPort(url));
    } catch (const std::exception &) {
        return QStringLiteral("(unknown)");
    }
}

QString DomainOfUrl(const QString &url)
{
    return withDot(hostCut(url, Decoder::Display));
}

bool IsBlankAddress(const QString &address)
{
    const QString trimmed = TrimLowChars(address);
    return trimmed.isEmpty() || trimmed == kAboutBlank;
}

QString PageNameOfUrl(const QString &url)
{
    if (url == kAboutBlank)
        return url;
    const QString trimmed = TrimLowChars(url);
    // Taken from the full address, because the scheme that hostCut looks for is removed from the
    // text below.
    const QString hostA = DomainOfUrl(trimmed);
    QString result;
    try {
        // drop the scheme and its "://" (the first two characters when there is no ":")
        QString rest = TrimLowChars(trimmed.mid(trimmed.indexOf(QLatin1Char(':')) + 3));
        bool embedded = false;
        QString hostB;
        const QString upper = UpperAscii(rest);
        qsizetype at = upper.indexOf(QLatin1String("HTTP:"));
        if (at >= 0) {
            rest = TrimLowChars(rest.mid(at + 7));
            embedded = true;
        } else if ((at = upper.indexOf(QLatin1String("HTTPS:"))) >= 0) {
            rest = TrimLowChars(rest.mid(at + 8));
            embedded = true;
        }
        if (embedded)
            hostB = DomainOfUrl(rest);
        // "site.org" alone is reported as a default page, "site.org/a/" is shown whole, and
        // "site.org/a/b.html" gives "b.html".
        if (!rest.contains(QLatin1Char('/')))
            result = QStringLiteral("(default page at ") + (embedded ? hostB : hostA) + QLatin1Char(')');
        else if (rest.endsWith(QLatin1Char('/')))
            result = rest;
        else
            result = rest.mid(rest.lastIndexOf(QLatin1Char('/')) + 1);
    } catch (const std::exception &) {
        result = QStringLiteral("(couldn't find page name)");
    }
    if (TrimLowChars(result).isEmpty())
        result = QStringLiteral("(hover here for complete URL)");
    return result;
}

namespace {

QString extensionOf(const QString &text, QChar folderMark)
{
    const QString s = TrimLowChars(text);
    if (s.endsWith(folderMark))
        return QString();
    // Five characters hold a dot and up to four letters: "photo.jpeg" gives "JPEG", but
    // "page.xhtml" leaves "xhtml" without a dot and gives an empty text.
    const QString tail = UpperAscii(s.right(5));
    const qsizetype dot = tail.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return TrimLowChars(tail.mid(dot + 1));
}

} // namespace

QString ReturnTheURLExtFunc(const QString &url)
{
    return extensionOf(url, QLatin1Char('/'));
}

QString ReturnTheFileExtFunc(const QString &path)
{
    return extensionOf(path, QLatin1Char('/'));
}

QString GetFilenameFromUrl(const QString &url)
{
    if (IsBlankAddress(url))
        return QString();
    const QString s = TrimLowChars(url);
    if (s.endsWith(QLatin1Char('/')))
        return QString();
    // When there is no "/" the search gives -1, so the whole text is returned.
    return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsImageFileURLFunc(const QString &url)
{
    static const char *const kPictureEndings[] = { ".JPG",  ".GIF", ".BMP",  ".JPEG", ".ICO", ".TIF",
                                                   ".TIFF", ".PNG", ".JFIF", ".DIB",  ".JPE" };
    // The ending may stand anywhere in these five characters: "x.gif?" still counts as a picture,
    // while "a.png?x=1" does not, because only "g?x=1" is looked at.
    const QString tail = TrimLowChars(UpperAscii(url.right(5)));
    for (const char *ending : kPictureEndings)
        if (tail.contains(QLatin1String(ending)))
            return true;
    return false;
}

QString CleanLinkURLAndResolveHomePageMarker(const QString &url, const QString &homePageURL)
{
    // Decoding comes first so that a marker written with "%20" between its words is recognised by
    // the comparison below.
    QString s = ReplaceLonghandHexCharsWithCommonOnes(url);
    if (s.endsWith(QLatin1Char('#')))
        s.chop(1);
    if (UpperAscii(s).contains(QLatin1String("OPEN YOUR CORVAL HOME PAGE")))
        return homePageURL;
    return s;
}
