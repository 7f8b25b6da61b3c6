#include "urlhelpers.h"
#include "urlhostcuts.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QStringList>
#include <QUrl>

#include <exception>

// The site rules that rest on the network library's public-suffix list: apart from the other
// address helpers, which the launcher program uses without the network library.

namespace {

QString hostWithDot(const QString &host)
{
    return host.contains(QLatin1Char('.')) ? host : QString();
}

// Asks the network library's public-suffix list through the cookie rule that refuses cookies
// for a whole public suffix.
class PublicSuffixProbe : public QNetworkCookieJar
{
public:
    bool isPublicSuffix(const QString &aceDomain) const
    {
        QNetworkCookie cookie(QByteArrayLiteral("probe"), QByteArrayLiteral("1"));
        cookie.setDomain(QLatin1Char('.') + aceDomain);
        return !validateCookie(cookie, QUrl(QStringLiteral("http://probe.") + aceDomain + QLatin1Char('/')));
    }
};

} // namespace

bool IsPublicSuffixFunc(const QString &domain)
{
    QString d = domain.toLower();
    while (d.startsWith(QLatin1Char('.')))
        d.remove(0, 1);
    if (d.isEmpty() || d.endsWith(QLatin1Char('.')))
        return false;
    const QByteArray ace = QUrl::toAce(d);
    if (ace.isEmpty())
        return false;
    return PublicSuffixProbe().isPublicSuffix(QString::fromLatin1(ace));
}

QString ReturnSiteDomainForAllowListsFromURL(const QString &url)
{
    QString host = ReturnDomainWithoutWWWorPortFromURL(url);
    // A host written fully qualified, with one dot at its end ("bank.com."), is the same site as
    // without it; the cuts below would take its last two labels as "com." instead. The dot is
    // cut off the host itself: the site stays the end of the host.
    if (host.size() > 1 && host.endsWith(QLatin1Char('.')) && !host.endsWith(QLatin1String("..")))
        host = hostWithDot(host.chopped(1));
    QString site;
    try {
        site = LastTwoLabelsOfHost(host);
    } catch (const std::exception &) {
        return QStringLiteral("(unknown)");
    }
    if (site.isEmpty() || site == host || !host.endsWith(site))
        return site;
    // The longest public suffix of the host decides; the registrable domain is one label more.
    const QStringList labels = host.split(QLatin1Char('.'));
    const qsizetype n = labels.size();
    qsizetype suffixLabels = 1; // the top-level domain counts as a public suffix always
    for (qsizetype k = 2; k <= n; ++k) {
        if (IsPublicSuffixFunc(labels.mid(n - k).join(QLatin1Char('.'))))
            suffixLabels = k;
    }
    if (suffixLabels == 1)
        return site; // the last two labels are the registrable domain already
    if (suffixLabels == n)
        return host; // the host is a public suffix itself: only that very name
    return labels.mid(n - suffixLabels - 1).join(QLatin1Char('.'));
}
