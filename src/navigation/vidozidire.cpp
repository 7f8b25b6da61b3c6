/*
 * Builds the label text and colour that tell where a link, Flash object or frame leads. LinkText
 * sorts a link into web address, script, Flash object or other element, and the two frame
 * functions describe frames from their markup. They share DomainList, which gathers host names
 * through the TServices callbacks, and mostly CountSuffix, which words the result. Nothing is kept
 * between calls apart from the constant texts.
 */
#include "vidozidire.h"

#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"

namespace VidoZidire {

const QString &UnknownDomainPrefix()
{
    // A local static is made on first use and lives on, so the returned reference stays valid.
    static const QString s = QStringLiteral("Unknown Domain   ");
    return s;
}

const QString &OneDomainFoundText()
{
    static const QString s = QStringLiteral("  (1 domain found)");
    return s;
}

const QString &DomainsFoundText()
{
    static const QString s = QStringLiteral(" domains found:  ");
    return s;
}

// Keeps the first ten different hosts in the order found and sorts them afterwards, so a host
// further on in the text is dropped even if it would sort first. Hosts that differ only in case
// count once, in the spelling met first. Without a hostsIn service the list is empty.
QStringList DomainList(const TServices &s, const QString &text)
{
    QStringList hosts;
    if (!s.hostsIn)
        return hosts;
    for (const QString &h : s.hostsIn(text)) {
        if (hosts.size() >= 10)
            break;
        if (!hosts.contains(h, Qt::CaseInsensitive))
            hosts << h;
    }
    hosts.sort(Qt::CaseInsensitive);
    return hosts;
}

QString CountSuffix(const QStringList &hosts)
{
    if (hosts.isEmpty())
        return QString();
    if (hosts.size() == 1)
        return OneDomainFoundText();
    // Two hosts give " - 2 domains found:  a.com, b.com ".
    return QStringLiteral(" - ") + QString::number(hosts.size()) + DomainsFoundText() +
        hosts.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

namespace {

// Searches without regard to case but returns the position in the text as given, so callers can
// cut the original spelling from it; -1 when the word is absent.
qsizetype upperIndex(const QString &text, QLatin1String word)
{
    return text.indexOf(word, 0, Qt::CaseInsensitive);
}

// The limit counts raw characters, before trimming and before line breaks are removed, so the
// result can be shorter.
QString cleanHtml(const QString &html, qsizetype from, qsizetype limit)
{
    return RemoveCRsAndLFsFunc(html.mid(from, limit).trimmed());
}

// The frame description from a frame element's own markup: the domain its SRC address names, or
// the markup itself.
QString frameDescription(const QString &frameHtml)
{
    QString desc = UnknownDomainPrefix() + QStringLiteral("(tag: IFRAME)");
    QString x = frameHtml.left(1000).trimmed();
    // Starting at SRC keeps an address in an earlier attribute from being taken for the frame's
    // own. Without SRC the whole excerpt is searched.
    const qsizetype src = upperIndex(x, QLatin1String("SRC"));
    if (src >= 0)
        x = x.mid(src);
    // A relative source such as src="/a.html" with no later HTTP gives no domain, so the markup
    // itself is shown.
    const qsizetype http = upperIndex(x, QLatin1String("HTTP"));
    if (http >= 0)
        desc = ReturnDomainFromURL(x.mid(http, 150)) +
            QStringLiteral("   (IFRAME - Possible embedded domains and redirects)");
    else
        desc = UnknownDomainPrefix() + QStringLiteral("(tag: IFRAME)   HTML: ") + frameHtml.left(1000);
    return RemoveCRsAndLFsFunc(desc);
}

// The click target a Flash object's markup names.
QString flashText(const TServices &s, const QString &elementHtml, const QString &decoded)
{
    QString r = decoded;
    QString body;
    QString suffix;
    bool clickTarget = false;
    int rescans = 0;
    // Each pass returns, switches to the plain CLICK search or moves on past a download address.
    // The switch happens once and the moves are limited to three, so the loop ends.
    for (;;) {
        body = UnknownDomainPrefix() + QStringLiteral("(Flash Object)");
        const qsizetype p = upperIndex(r, QLatin1String("CLICKTAG"));
        // After the switch, CLICK is searched for even if CLICKTAG is present, since that route
        // has already failed.
        if (clickTarget || p < 0) {
            const qsizetype q = upperIndex(r, QLatin1String("CLICK"));
            if (q < 0) {
                const qsizetype h = upperIndex(r, QLatin1String("HTTP"));
                if (h >= 0) {
                    r = r.mid(h, 200);
                    body = ReturnDomainFromURL(r) + QStringLiteral("   (Flash Object URL)");
                }
            } else {
                // Skips the 5 letters of CLICK and keeps a 200-character window. The domain count
                // below then covers this window, not the whole markup.
                r = r.mid(q + 5, 200);
                const qsizetype h = upperIndex(r, QLatin1String("HTTP"));
                r = r.mid(h < 0 ? 0 : h, 200);
                body = ReturnDomainFromURL(r) + QStringLiteral("   (Flash Click Target)");
            }
            return body + CountSuffix(DomainList(s, r));
        }
        QString tail = r.mid(p + 8, 200);
        suffix = CountSuffix(DomainList(s, r));
        const qsizetype j = upperIndex(tail, QLatin1String("JAVASCRIPT:"));
        const qsizetype h = upperIndex(tail, QLatin1String("HTTP"));
        // Whichever comes first after CLICKTAG wins: a script at 3 with HTTP at 20 is reported as
        // script, a script at 30 with HTTP at 5 as a domain. With neither, the search starts again
        // on the element's raw markup.
        if (h < 0 || (j >= 0 && j <= h)) {
            if (j >= 0)
                return QStringLiteral("(javascript in Flash)   script: ") + tail.mid(j + 11).trimmed() + suffix;
            clickTarget = true;
            r = cleanHtml(elementHtml, 0, 2000);
            continue;
        }
        body = ReturnDomainFromURL(tail.mid(h, 200)) + QStringLiteral("   (Flash ClickTag)");
        // The plug-in maker's download page is no click target: look further on, a few times.
        if (!body.contains(QLatin1String("MACROMEDIA"), Qt::CaseInsensitive) || ++rescans > 3)
            return body + suffix;
        r = cleanHtml(elementHtml, h + p + 101, 2000);
    }
}

} // namespace

TText LinkText(const TServices &s, const QString &link, const QString &tag, const QString &elementHtml,
               const QString &anchorHtml, const QString &activeTabUrl)
{
    TText t;
    const QString upper = link.trimmed().toUpper();
    // An address that starts with "www" counts as a web link even without a scheme.
    if (upper.startsWith(QLatin1String("HTTP")) || upper.startsWith(QLatin1String("WWW"))) {
        // The link is searched together with the markup, so a host present in both counts once,
        // while a second host in the markup raises the count.
        const QString suffix = CountSuffix(DomainList(s, link + (anchorHtml.isEmpty() ? elementHtml : anchorHtml)));
        QString note;
        // The stronger test goes first, and the weaker one is asked only if it says no. A service
        // that is not set counts as no.
        if (s.almostCertainlyScript && s.almostCertainlyScript(link, activeTabUrl))
            note = QStringLiteral("  (likely javascript)  URL: ") + link;
        else if (s.mightBeScript && s.mightBeScript(link))
            note = QStringLiteral("  (possible javascript)  URL: ") + link;
        t.color = kDarkBlue;
        t.text = ReturnDomainFromURL(link) + suffix + note;
        return t;
    }
    if (link.toUpper().startsWith(QLatin1String("JAVASCRIPT"))) {
        t.color = kBlue;
        t.text =
            QStringLiteral("(javascript)   script: ") + ReplaceLonghandHexCharsWithCommonOnes(link.mid(11).trimmed());
        return t;
    }
    const QString h = ReplaceLonghandHexCharsWithCommonOnes(cleanHtml(elementHtml, 0, 10000));
    if (tag != QLatin1String("OBJECT")) {
        t.color = kBlue;
        t.text = UnknownDomainPrefix() + QStringLiteral("(tag: ") + tag + QStringLiteral(")   HTML: ") + h;
        return t;
    }
    const QString up = h.toUpper();
    // The upper-case copy serves the test alone; the label shows `h` in its own case.
    if (!up.contains(QLatin1String("FLASH")) && !up.contains(QLatin1String("SHOCKWAVE"))) {
        t.color = kRed;
        t.text = UnknownDomainPrefix() + QStringLiteral("(tag: OBJECT)   HTML: ") + h;
        return t;
    }
    t.color = kBlue;
    t.text = flashText(s, elementHtml, h);
    return t;
}

TText UnreachableIFrameText(const TServices &s, const QString &activeElementHtml, const QString &documentUrl,
                            const QString &iframeHtml)
{
    TText t;
    QString source;
    // The best known source wins: the active element with the address, then the address with the
    // frame's markup, then the markup alone. The blank keeps the address from running into the
    // element's markup.
    if (!activeElementHtml.isEmpty())
        source = activeElementHtml + QLatin1Char(' ') + documentUrl;
    else if (!documentUrl.isEmpty())
        source = documentUrl + iframeHtml;
    else
        source = iframeHtml;
    const QStringList hosts = DomainList(s, source);
    // The count opens the label here, so CountSuffix with its leading " - " is not used.
    if (hosts.size() == 1)
        t.text = OneDomainFoundText();
    else if (hosts.size() > 1)
        t.text =
            QString::number(hosts.size()) + DomainsFoundText() + hosts.join(QStringLiteral(", ")) + QLatin1Char(' ');
    else
        t.text = frameDescription(iframeHtml);
    return t;
}

TText InnerFrameText(const TServices &s, const QString &frameHtml)
{
    TText t;
    // The description reads at most the first 1000 characters, while the host count covers the
    // whole markup.
    t.text = frameDescription(frameHtml) + CountSuffix(DomainList(s, frameHtml));
    return t;
}

} // namespace VidoZidire
