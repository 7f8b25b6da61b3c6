// The tabs' site icons: the rules over addresses and cache files, and the main-window
// operations that put a fetched or cached icon on a tab.
#include "siteicons.h"

#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "platform/atomicfile.h"
#include "slots/tabhistory.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

namespace SiteIcons {

namespace {

// EntryMatches cuts an entry at the first occurrence of this marker, so the fixed texts in
// TitlePart have to begin with the same five spaces and bracket; otherwise stored entries stop
// matching their address.
const QString kTitleMarker = QStringLiteral("     (");

} // namespace

QString DisplayAddress(const QString &url, QString *www)
{
    QString rest = url.trimmed();
    QString keep;
    static const struct
    {
        const char *prefix;
        bool withWww;
    } schemes[] = { { "HTTP://WWW.", true }, { "HTTP://", false }, { "HTTPS://WWW.", true }, { "HTTPS://", false } };
    for (const auto &scheme : schemes) {
        const QString prefix = QLatin1String(scheme.prefix);
        if (!rest.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (scheme.withWww) {
            const QString written = rest.mid(prefix.size() - 4, 4);
            if (written == QLatin1String("www.") || written == QLatin1String("WWW."))
                keep = written;
        }
        rest = rest.mid(prefix.size()).trimmed();
        break;
    }
    // Testing the first slash spares addresses with a path: "a.com/" becomes "a.com", while
    // "a.com/b/" keeps both slashes because its first one is not the last character.
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0 && slash == rest.size() - 1)
        rest.chop(1);
    if (www)
        *www = keep;
    return rest;
}

QString DisplayAddressWithWww(const QString &url)
{
    QString www;
    const QString display = DisplayAddress(url, &www);
    return www + display;
}

QString TitlePart(const QString &title, bool pdf, bool picture)
{
    if (!title.trimmed().isEmpty())
        return kTitleMarker + DoubleAmpersandsAndCorvalBookmarkTagsEtAlFunc(title) + QLatin1Char(')');
    if (pdf)
        return QStringLiteral("     (pdf file)");
    if (picture)
        return QStringLiteral("     (picture)");
    return QStringLiteral("     (web page)");
}

QString TypedOrVisitedEntry(const QString &display, const QString &titlePart, const QDateTime &when)
{
    return display + titlePart + QStringLiteral("     [") + TabHistory::RecordingTime(when, TabHistory::TSeparators()) +
        QLatin1Char(']');
}

QString ChronoEntry(const QString &display, const QString &titlePart, const QDateTime &when)
{
    // The English locale is fixed so that the day name does not change with the system's language.
    const QString day = QLocale(QLocale::English).dayName(when.date().dayOfWeek(), QLocale::ShortFormat);
    return QLatin1Char('[') + day + QLatin1Char(' ') + TabHistory::RecordingTime(when, TabHistory::TSeparators()) +
        QStringLiteral("]   ") + display + titlePart;
}

bool EntryMatches(const QString &entry, const QString &display)
{
    // "a.com     (News)     [...]" gives the head "a.com". A ChronoEntry text has its date in
    // front, so its head does not equal the bare display address.
    const qsizetype at = entry.indexOf(kTitleMarker);
    const QString head = at < 0 ? entry : entry.left(at);
    return head.trimmed().compare(display.trimmed(), Qt::CaseInsensitive) == 0;
}

namespace {

TIconChoice fallBack(bool pdf, bool picture, const QString &kvgrfDir, const FileExists &exists)
{
    TIconChoice choice;
    choice.name = QStringLiteral("def_ico");
    // A pdf without its icon file stays at "def_ico" and does not try the camera. An empty `file`
    // tells the caller that there is nothing to load.
    if (pdf && exists(kvgrfDir + QStringLiteral("pdf.ico"))) {
        choice.file = kvgrfDir + QStringLiteral("pdf.ico");
        choice.name = QStringLiteral("pdf.ico");
    } else if (!pdf && picture && exists(kvgrfDir + QStringLiteral("camera.ico"))) {
        choice.file = kvgrfDir + QStringLiteral("camera.ico");
        choice.name = QStringLiteral("camera.ico");
    }
    return choice;
}

// A name that may be looked up as a file of the cache: no folder parts.
bool plainName(const QString &host)
{
    // The host is joined to the folder as plain text, so a separator in it would point into
    // another folder. A refused host, the empty one included, leads callers to the fall-backs.
    return !host.isEmpty() && !host.contains(QLatin1Char('/')) && !host.contains(QLatin1Char('\\')) &&
        host != QLatin1String(".") && host != QLatin1String("..");
}

// The host's icon in the site-icon folder under its own name, or under "www." + its name.
bool cachedUnderOwnName(const QString &host, const QString &siteIcoDir, const FileExists &exists, TIconChoice &choice)
{
    const QString own = host + QStringLiteral(".ico");
    for (const QString &name : { own, QStringLiteral("www.") + own }) {
        // The folder and the name are joined without a separator, so `siteIcoDir` has to end with
        // one. `choice` is written only on a hit.
        if (exists(siteIcoDir + name)) {
            choice.file = siteIcoDir + name;
            choice.name = name;
            return true;
        }
    }
    return false;
}

} // namespace

TIconChoice ChooseCachedIcon(const QString &host, bool pdf, bool picture, const QString &siteIcoDir,
                             const QString &kvgrfDir, const FileExists &exists)
{
    if (plainName(host) && !siteIcoDir.isEmpty()) {
        TIconChoice choice;
        const QString own = host + QStringLiteral(".ico");
        if (cachedUnderOwnName(host, siteIcoDir, exists, choice))
            return choice;
        QString bare = host;
        if (host.startsWith(QLatin1String("WWW."), Qt::CaseInsensitive)) {
            bare = host.mid(4).trimmed();
            // The file found under the bare name is recorded under the name of that file, so
            // that later look-ups find what was loaded.
            const QString bareName = bare + QStringLiteral(".ico");
            if (plainName(bare) && exists(siteIcoDir + bareName)) {
                choice.file = siteIcoDir + bareName;
                choice.name = bareName;
                return choice;
            }
        }
        const qsizetype dot = bare.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString parent = bare.mid(dot + 1);
            if (parent.contains(QLatin1Char('.'))) {
                const QString parentName = QStringLiteral("www.") + parent + QStringLiteral(".ico");
                if (exists(siteIcoDir + parentName)) {
                    choice.file = siteIcoDir + parentName;
                    // The icon is recorded under the host's own name although the file is the
                    // parent's. DisplayTheFetchedIcon copies the file to `copyTo` once it has
                    // decoded, so the next look-up finds it through cachedUnderOwnName.
                    choice.name = own;
                    choice.copyTo = siteIcoDir + own;
                    return choice;
                }
            }
        }
    }
    return fallBack(pdf, picture, kvgrfDir, exists);
}

TIconChoice ChooseIconForAddress(const QString &url, const QString &siteIcoDir, const QString &kvgrfDir,
                                 const FileExists &exists)
{
    const bool pdf = ReturnTheURLExtFunc(url) == QLatin1String("PDF");
    const bool picture = IsImageFileURLFunc(url);
    QString host = url.trimmed();
    for (const QString &scheme : { QStringLiteral("HTTP://"), QStringLiteral("HTTPS://") })
        if (host.startsWith(scheme, Qt::CaseInsensitive)) {
            host = host.mid(scheme.size()).trimmed();
            break;
        }
    const qsizetype slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        host.truncate(slash);
    if (plainName(host) && !siteIcoDir.isEmpty()) {
        TIconChoice choice;
        if (cachedUnderOwnName(host, siteIcoDir, exists, choice))
            return choice;
    }
    return fallBack(pdf, picture, kvgrfDir, exists);
}

QImage LoadIconFile(const QString &fileName)
{
    constexpr qint64 kMaxIconFile = 64 * 1024;
    bool exists = false;
    bool ok = false;
    QFileInfo info(fileName);
    // The size is tested before reading, so that a huge file is not brought into memory, and again
    // on the bytes read, as the file can change in between.
    if (!info.isFile() || info.size() > kMaxIconFile)
        return {};
    QByteArray bytes = readWholeFile(fileName, &exists, &ok);
    if (!exists || !ok || bytes.isEmpty() || bytes.size() > kMaxIconFile)
        return {};
    // The buffer works on `bytes` itself, not on a copy, so `bytes` must outlive the reader and
    // stay unchanged.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(4); // megabytes: a 16 x 16 .. 256 x 256 icon needs far less
    // The size comes from the picture's header, before the pixels are decoded. A format that
    // cannot tell it gives an invalid size and goes on to the read, where the allocation limit
    // still holds.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 512 || size.height() > 512))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

bool UpdateCheckDue(bool autoCheck, const QDate &lastCheck, const QDateTime &now)
{
    if (!autoCheck)
        return false;
    // The user's switch is tested first, so an unknown date makes the check due only when
    // automatic checks are on.
    if (!lastCheck.isValid())
        return true;
    // The stored date counts from its start: more than 3.0 days after it, whatever the hour.
    constexpr qint64 kThreeDaysMs = 3LL * 24 * 60 * 60 * 1000;
    // With 1 March stored, midnight at the start of 4 March is exactly three days and not yet due;
    // a millisecond later it is. A stored date in the future gives a negative span, so no check is
    // due.
    return QDateTime(lastCheck, QTime(0, 0)).msecsTo(now) > kThreeDaysMs;
}

} // namespace SiteIcons
