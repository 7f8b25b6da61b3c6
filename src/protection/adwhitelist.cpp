/*
 * Decides whether a page's address is covered by the user's list of ad-blocker exceptions, and
 * checks what the user types before it joins that list. IsWhitelisted tries the entries one by one
 * through EntryMatches, which treats an entry either as an address prefix or as a domain, as
 * IsUrlEntry tells. The two Accept functions return the text to store, or nothing when it is
 * refused. No state is kept between calls.
 */
#include "adwhitelist.h"

namespace AdWhitelist {

namespace {

// The host of an http or https address in upper case, "" when there is none: what follows the
// scheme, cut at the first "/" and then at the first ":".
QString upperHostOf(const QString &url)
{
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return {};
    const bool secure = url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    QString host = url.mid(secure ? 8 : 7);
    const int slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        host.truncate(slash);
    const int colon = host.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        host.truncate(colon);
    return host.toUpper();
}

} // namespace

bool IsUrlEntry(const QString &entry)
{
    return entry.trimmed().startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive);
}

bool EntryMatches(const QString &rawEntry, const QString &url)
{
    QString entry = rawEntry.trimmed();
    if (entry.isEmpty())
        return false;
    if (IsUrlEntry(entry)) {
        if (entry.count(QLatin1Char('*')) == 1 && entry.endsWith(QLatin1Char('*')))
            entry.chop(1);
        return url.startsWith(entry, Qt::CaseSensitive);
    }
    const QString host = upperHostOf(url);
    if (host.isEmpty())
        return false;
    const QString wanted = QLatin1Char('.') + entry.toUpper();
    const QString dotted = QLatin1Char('.') + host;
    return dotted == wanted || dotted.endsWith(wanted);
}

bool IsWhitelisted(const QStringList &entries, const QString &url)
{
    if (entries.isEmpty() || url == QLatin1String("about:blank") || url == QLatin1String("about:clicks") ||
        url.contains(QLatin1String("/Corvalon/abouts/clicks.htm")))
        return false;
    for (const QString &entry : entries) {
        if (EntryMatches(entry, url))
            return true;
    }
    return false;
}

std::optional<QString> AcceptUrlEntry(const QString &typed)
{
    const QString s = typed.trimmed();
    if (s.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive) && s.contains(QLatin1String("://")) &&
        s.size() >= 12 && s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char(' ')))
        return s;
    return std::nullopt;
}

std::optional<QString> AcceptDomainEntry(const QString &typed)
{
    QString s = typed.trimmed().toLower();
    const auto drop = [&s](QLatin1String prefix) {
        if (s.startsWith(prefix))
            s.remove(0, prefix.size());
    };
    drop(QLatin1String("https"));
    drop(QLatin1String("http"));
    drop(QLatin1String(":"));
    drop(QLatin1String("/"));
    drop(QLatin1String("/"));
    drop(QLatin1String("*"));
    drop(QLatin1String("."));
    s = s.trimmed();
    if (s.size() >= 5 && s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char(':')) &&
        !s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char(' ')))
        return s;
    return std::nullopt;
}

} // namespace AdWhitelist
