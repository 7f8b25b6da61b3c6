// Reading and looking up the harmful-domain list. The ad-source pass looks up several domains
// of every examined element, so the list is held in a hash set and the file is only read again
// when it has changed on disk.
#include "harmfuldomains.h"

#include "foundation/urlhelpers.h"
#include "platform/atomicfile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHostAddress>

namespace HarmfulDomains {

QSet<QString> ParseList(const QByteArray &fileText)
{
    QSet<QString> domains;
    for (const QByteArray &raw : fileText.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed().toUpper();
        if (line.isEmpty())
            continue;
        bool hasBlank = false;
        for (const QChar c : line)
            if (c.isSpace()) {
                hasBlank = true;
                break;
            }
        if (!hasBlank)
            domains.insert(line);
    }
    return domains;
}

namespace {

// The list as last read, with what identified the file then.
struct TLoadedList
{
    bool loaded = false;
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QSet<QString> domains;
};

TLoadedList &loadedList()
{
    static TLoadedList list;
    return list;
}

void refresh(TLoadedList &list, const QString &path)
{
    const QFileInfo info(path);
    const bool exists = info.exists();
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    if (list.loaded && list.path == path && list.modified == modified && list.size == size)
        return;
    list.loaded = true;
    list.path = path;
    list.modified = modified;
    list.size = size;
    list.domains.clear();
    if (!exists)
        return;
    // The install folder's list; only a regular file is read.
    list.domains = ParseList(readWholeFile(path));
}

} // namespace

bool IsListed(const QString &path, const QString &domain)
{
    const QString key = domain.trimmed().toUpper();
    if (key.isEmpty())
        return false;
    TLoadedList &list = loadedList();
    refresh(list, path);
    return list.domains.contains(key);
}

QSet<QString> ListedDomains(const QString &path)
{
    TLoadedList &list = loadedList();
    refresh(list, path);
    return list.domains;
}

QString RegistrableDomainOfHost(const QString &host)
{
    // A numeric address is a site of its own: "10.0.0.1" and "192.168.0.1" are not one site.
    if (!host.contains(QLatin1Char('.')) || !QHostAddress(host).isNull())
        return host;
    const QString site = ReturnSiteDomainForAllowListsFromURL(QStringLiteral("http://") + host + QLatin1Char('/'));
    return site.isEmpty() || site == QLatin1String("(unknown)") ? host : site;
}

bool SameSite(const QString &urlA, const QString &urlB)
{
    return ReturnSiteDomainForAllowListsFromURL(urlA).compare(ReturnSiteDomainForAllowListsFromURL(urlB),
                                                              Qt::CaseInsensitive) == 0;
}

} // namespace HarmfulDomains
