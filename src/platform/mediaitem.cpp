#include "mediaitem.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

QString TMediaItem::durationString() const
{
    if (durationMs < 0)
        return {};
    // Rounded to the nearest second without adding to the milliseconds (a playlist may give any).
    const qint64 seconds = durationMs / 1000 + (durationMs % 1000 >= 500 ? 1 : 0);
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

QString TMediaItem::getItemInfo(const QString &attribute) const
{
    if (attribute.compare(QLatin1String("Artist"), Qt::CaseInsensitive) == 0)
        return artist;
    if (attribute.compare(QLatin1String("Album"), Qt::CaseInsensitive) == 0)
        return album;
    if (attribute.compare(QLatin1String("WM/Genre"), Qt::CaseInsensitive) == 0)
        return genre;
    return {};
}

TMediaItem MakeMediaItem(const QString &fileOrUrl)
{
    TMediaItem item;
    item.sourceURL = fileOrUrl.trimmed();
    const QUrl url(item.sourceURL);
    QString path = item.sourceURL;
    if (url.isValid() && url.scheme().size() > 1)
        path = url.isLocalFile() ? url.toLocalFile() : url.path();
    item.name = QFileInfo(path).completeBaseName();
    if (item.name.isEmpty())
        item.name = item.sourceURL;
    return item;
}

QString AddressScheme(const QString &entry)
{
    qsizetype i = 0;
    while (i < entry.size()) {
        const char16_t c = entry[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool more = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!letter && !(i > 0 && more))
            break;
        ++i;
    }
    return i >= 2 && i < entry.size() && entry[i] == QLatin1Char(':') ? entry.left(i).toLower() : QString();
}

bool PlayerPlaysSource(const QString &fileOrUrl)
{
    const QString source = fileOrUrl.trimmed();
    if (source.isEmpty())
        return false;
    const QUrl url(source);
    QString path;
    // An address Qt cannot parse (a port that is no number) is no path and nothing to play.
    if (!AddressScheme(source).isEmpty() && !url.isValid())
        return false;
    // A path: no scheme, or one letter before the colon (a drive letter, "C:\\Music\\a.mp3").
    if (source.indexOf(QLatin1Char(':')) <= 1 || !url.isValid() || url.scheme().size() < 2) {
        path = source;
    } else if (url.isLocalFile()) {
        path = url.toLocalFile();
    } else {
        static const char *const streams[] = { "http", "https", "rtsp", "rtsps", "mms", "mmsh", "mmst" };
        const QString scheme = url.scheme().toLower();
        return std::any_of(std::begin(streams), std::end(streams),
                           [&](const char *s) { return scheme == QLatin1String(s); });
    }
    // A local file that is there is a regular file: a device, a named pipe or a folder is read
    // without end, waits for a writer or is nothing to play. (A file that is not there yet may be
    // on a disc or drive put in later; the engine says so when it plays.)
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

void TMediaPlaylist::insertItem(int index, const TMediaItem &media)
{
    items.insert(std::clamp(index, 0, count()), media);
}

bool TMediaPlaylist::removeItem(int index)
{
    if (index < 0 || index >= count())
        return false;
    items.removeAt(index);
    return true;
}

bool TMediaPlaylist::moveItem(int from, int to)
{
    if (from < 0 || from >= count())
        return false;
    to = std::clamp(to, 0, count() - 1);
    items.move(from, to);
    return true;
}
