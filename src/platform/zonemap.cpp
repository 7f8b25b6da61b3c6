/*
 * Sorts addresses into zones and keeps the user's trusted and restricted sites in the registry.
 * AddSite sends the typed text through NormalizeSitePattern and stores the result as a value name,
 * with the zone number as its integer. MapUrlToZone reads these values anew for each web address,
 * tests them with SitePatternMatches and falls back to the intranet or Internet zone when none
 * decides. Hosts are compared as exact lower-case text, so the normalizer and the matcher must
 * spell them alike: IPv6 in brackets, no trailing dot.
 */
#include "zonemap.h"

#include "asciichars.h"
#include "registry.h"

#include <QHostAddress>

namespace ZoneMap {

namespace {

const QString kSitesKey = QStringLiteral("Software\\Corvalon\\Internet Settings\\ZoneMap\\Sites");

// The entries and addresses are checked by hand: the zone of the first page is looked up at every
// start, and patterns would bring the regular-expression engine in for these few rules.
bool isLowerCaseLetterOrDigit(QChar c)
{
    return IsAsciiLower(c) || IsAsciiDigit(c);
}

// Labels of lower-case letters, digits, '-' and '_' between dots, each beginning and ending with a
// letter or digit.
bool isLowerCaseHostName(QStringView text)
{
    qsizetype start = 0;
    // With <= a text that ends in a dot yields one last, empty label and is refused, as are "" and
    // "a..b".
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('.'), start);
        if (end < 0)
            end = text.size();
        const QStringView label = text.sliced(start, end - start);
        if (label.isEmpty() || !isLowerCaseLetterOrDigit(label.front()) || !isLowerCaseLetterOrDigit(label.back()))
            return false;
        for (const QChar c : label) {
            if (!isLowerCaseLetterOrDigit(c) && c != QLatin1Char('-') && c != QLatin1Char('_'))
                return false;
        }
        start = end + 1;
    }
    return true;
}

bool isLocalAddress(const QString &url)
{
    if (url.startsWith(QLatin1Char('/')))
        return true;
    // "C:\..." and "C:/..." as typed on other systems
    return url.size() >= 3 && IsAsciiLetter(url.at(0)) && url.at(1) == QLatin1Char(':') &&
        (url.at(2) == QLatin1Char('\\') || url.at(2) == QLatin1Char('/'));
}

// The entry's scheme ("" for any) and host ("*.x.com" or "x.com"), lower case.
bool splitPattern(const QString &pattern, QString &scheme, QString &host)
{
    const int sep = pattern.indexOf(QStringLiteral("://"));
    scheme = sep < 0 ? QString() : pattern.left(sep);
    host = sep < 0 ? pattern : pattern.mid(sep + 3);
    return !host.isEmpty();
}

bool hostUnder(const QString &host, const QString &domain)
{
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

} // namespace

QString NormalizeSitePattern(const QString &entry, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    QString text = entry.trimmed().toLower();
    if (text.isEmpty())
        return fail(QStringLiteral("Please type the site's address or host name."));
    QString scheme;
    const int sep = text.indexOf(QStringLiteral("://"));
    if (sep >= 0) {
        scheme = text.left(sep);
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return fail(QStringLiteral("Only http:// and https:// addresses can be added to a site list."));
        text = text.mid(sep + 3);
    }
    // Drop any path, query, user part and port: the list holds hosts.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('/') || text.at(i) == QLatin1Char('?') || text.at(i) == QLatin1Char('#')) {
            text.truncate(i);
            break;
        }
    }
    const int at = text.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        text = text.mid(at + 1);
    bool wildcard = false;
    if (text.startsWith(QStringLiteral("*."))) {
        wildcard = true;
        text = text.mid(2);
    }
    // An IPv6 address contains colons, so its port is dropped by cutting after the bracket:
    // "[::1]:8080" becomes "[::1]".
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return fail(QStringLiteral("\"%1\" is not a valid host name.").arg(entry.trimmed()));
        text.truncate(close + 1);
    } else {
        const int colon = text.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            text.truncate(colon);
    }
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    const bool ipv6 = text.startsWith(QLatin1Char('[')) && !QHostAddress(text.mid(1, text.size() - 2)).isNull();
    if (text.isEmpty() || (!ipv6 && !isLowerCaseHostName(text)) || (wildcard && ipv6))
        return fail(QStringLiteral("\"%1\" is not a valid host name.").arg(entry.trimmed()));
    // A single label is refused only with the wildcard: "*.com" fails, "intra" is kept.
    if (wildcard && !text.contains(QLatin1Char('.')))
        return fail(QStringLiteral("\"%1\" covers a whole top-level domain; please name a site.").arg(entry.trimmed()));
    QString pattern = wildcard ? QStringLiteral("*.") + text : text;
    if (!scheme.isEmpty())
        pattern = scheme + QStringLiteral("://") + pattern;
    return pattern;
}

bool SitePatternMatches(const QString &pattern, const QUrl &url)
{
    QString scheme;
    QString host;
    if (!splitPattern(pattern, scheme, host))
        return false;
    const QString urlScheme = url.scheme().toLower();
    const bool webScheme = urlScheme == QLatin1String("http") || urlScheme == QLatin1String("https");
    if (scheme.isEmpty() ? !webScheme : urlScheme != scheme)
        return false;
    // The encoded form gives an international name in its ASCII "xn--" spelling. QUrl returns an
    // IPv6 host without brackets, so they are put back below to match the stored form.
    QString urlHost = url.host(QUrl::FullyEncoded).toLower();
    if (urlHost.contains(QLatin1Char(':')) && !urlHost.startsWith(QLatin1Char('[')))
        urlHost = QLatin1Char('[') + urlHost + QLatin1Char(']');
    while (urlHost.endsWith(QLatin1Char('.')))
        urlHost.chop(1);
    if (urlHost.isEmpty())
        return false;
    if (host.startsWith(QStringLiteral("*.")))
        return hostUnder(urlHost, host.mid(2));
    return urlHost == host;
}

QStringList Sites(int zone)
{
    QStringList sites;
    for (const QString &name : Registry::valueNames(Registry::Hive::CurrentUser, kSitesKey)) {
        // A value that yields no integer counts as -1 and so appears on neither the trusted nor
        // the restricted list.
        if (Registry::readInteger(Registry::Hive::CurrentUser, kSitesKey, name).value_or(-1) == zone)
            sites << name.toLower();
    }
    sites.sort();
    return sites;
}

bool AddSite(int zone, const QString &entry, QString *error)
{
    if (zone != Trusted && zone != Untrusted) {
        if (error)
            *error = QStringLiteral("Sites can only be added to the trusted or the restricted list.");
        return false;
    }
    const QString pattern = NormalizeSitePattern(entry, error);
    if (pattern.isEmpty())
        return false;
    if (!Registry::writeInteger(Registry::Hive::CurrentUser, kSitesKey, pattern, zone)) {
        if (error)
            *error = QStringLiteral("The site list could not be saved.");
        return false;
    }
    return true;
}

bool RemoveSite(const QString &pattern)
{
    return Registry::deleteValue(Registry::Hive::CurrentUser, kSitesKey, pattern);
}

bool MapUrlToZone(const QString &url, int &zone)
{
    const QString text = url.trimmed();
    if (text.isEmpty())
        return false;
    // Must come before the URL is parsed: "C:/docs" would be read as scheme "c" and land in the
    // Internet zone.
    if (isLocalAddress(text)) {
        zone = LocalMachine;
        return true;
    }
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc")) {
        zone = LocalMachine;
        return true;
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (parsed.host().isEmpty())
            return false;
        // The restricted list wins when a site lies on both.
        bool trusted = false;
        for (const QString &name : Registry::valueNames(Registry::Hive::CurrentUser, kSitesKey)) {
            if (!SitePatternMatches(name.toLower(), parsed))
                continue;
            const qint64 listed = Registry::readInteger(Registry::Hive::CurrentUser, kSitesKey, name).value_or(-1);
            if (listed == Untrusted) {
                zone = Untrusted;
                return true;
            }
            trusted = trusted || listed == Trusted;
        }
        if (trusted) {
            zone = Trusted;
            return true;
        }
        const QString host = parsed.host();
        // A bare name such as "intra" counts as intranet. "::1" has no dot either, so the address
        // test is what leaves it to the Internet zone.
        if (!host.contains(QLatin1Char('.')) && QHostAddress(host).isNull()) {
            zone = Intranet;
            return true;
        }
    }
    // Other schemes, such as ftp, also end here, without a look at the site list.
    zone = Internet;
    return true;
}

bool GetZoneAttributes(int zone, TZoneAttributes &attributes)
{
    struct Row
    {
        const char *name;
        const char *description;
        const char *icon;
    };
    // The zone number is the index, so the rows must stay in the order of the zone numbers; the
    // range check below keeps the index inside the table.
    static const Row rows[] = {
        { "My Computer", "Your computer", "explorer#0100" },
        { "Local intranet", "This zone contains all web sites that are on your organization's intranet.",
          "corvalon-zones#0018" },
        { "Trusted sites", "This zone contains web sites that you trust not to damage your computer or data.",
          "corvalon-zones#4480" },
        { "Internet", "This zone is for Internet web sites, except those listed in trusted and restricted zones.",
          "corvalon-zones#1313" },
        { "Restricted sites", "This zone is for web sites that might damage your computer or your data.",
          "corvalon-zones#4481" },
    };
    if (zone < LocalMachine || zone > Untrusted)
        return false;
    attributes.zone = zone;
    attributes.displayName = QLatin1String(rows[zone].name);
    attributes.description = QLatin1String(rows[zone].description);
    attributes.iconPath = QLatin1String(rows[zone].icon);
    return true;
}

} // namespace ZoneMap
