#include "mediaplaylistfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

namespace PlaylistFiles {

namespace {

bool HasScheme(const QString &entry)
{
    const int colon = entry.indexOf(QLatin1Char(':'));
    // "C:..." style drive letters are not schemes; a scheme has at least two letters.
    return colon > 1 && QUrl(entry).isValid() && !QUrl(entry).scheme().isEmpty();
}

// A local path or URL for one entry of a playlist in `baseFolder`.
QString Resolve(const QString &raw, const QString &baseFolder)
{
    QString entry = raw.trimmed();
    if (entry.isEmpty())
        return {};
    if (HasScheme(entry)) {
        const QUrl url(entry);
        return url.isLocalFile() ? url.toLocalFile() : entry;
    }
    entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(entry) || baseFolder.isEmpty())
        return QDir::cleanPath(entry);
    return QDir::cleanPath(QDir(baseFolder).filePath(entry));
}

bool Is(const QXmlStreamReader &xml, const char *name)
{
    return xml.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString Attribute(const QXmlStreamReader &xml, const char *name)
{
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return a.value().toString();
    return {};
}

ReadResult ReadM3U(const QByteArray &text, const QString &baseFolder)
{
    ReadResult r;
    r.ok = true;
    QString pendingTitle;
    QString pendingArtist;
    qint64 pendingDuration = -1;
    const QString all = QString::fromUtf8(text);
    for (QString line : all.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
            const QString info = line.mid(8);
            const int comma = info.indexOf(QLatin1Char(','));
            bool ok = false;
            const qint64 seconds = info.left(comma).trimmed().toLongLong(&ok);
            pendingDuration = ok && seconds >= 0 ? seconds * 1000 : -1;
            const QString display = comma >= 0 ? info.mid(comma + 1).trimmed() : QString();
            const int dash = display.indexOf(QLatin1String(" - "));
            if (dash > 0) {
                pendingArtist = display.left(dash).trimmed();
                pendingTitle = display.mid(dash + 3).trimmed();
            } else {
                pendingArtist.clear();
                pendingTitle = display;
            }
            continue;
        }
        if (line.startsWith(QLatin1Char('#')))
            continue;
        TMediaItem item = MakeMediaItem(Resolve(line, baseFolder));
        if (!pendingTitle.isEmpty())
            item.name = pendingTitle;
        item.artist = pendingArtist;
        item.durationMs = pendingDuration;
        r.playlist.items.append(item);
        pendingTitle.clear();
        pendingArtist.clear();
        pendingDuration = -1;
    }
    return r;
}

ReadResult Fail(const QXmlStreamReader &xml)
{
    ReadResult r;
    r.error = QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
    return r;
}

// Windows Media playlists: <smil><head><title/></head><body><seq><media src="..."/></seq>.
ReadResult ReadWPL(const QByteArray &text, const QString &baseFolder)
{
    ReadResult r;
    QXmlStreamReader xml(text);
    bool sawRoot = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!sawRoot) {
            sawRoot = true;
            if (!Is(xml, "smil")) {
                r.error = QStringLiteral("not a Windows Media playlist");
                return r;
            }
        } else if (Is(xml, "title") && r.playlist.name.isEmpty()) {
            r.playlist.name = xml.readElementText().trimmed();
        } else if (Is(xml, "media")) {
            const QString src = Resolve(Attribute(xml, "src"), baseFolder);
            if (!src.isEmpty())
                r.playlist.items.append(MakeMediaItem(src));
        }
    }
    if (xml.hasError() || !sawRoot)
        return sawRoot ? Fail(xml) : ReadResult { false, QStringLiteral("empty file"), {} };
    r.ok = true;
    return r;
}

// ASX: <asx><title/><entry><title/><author/><ref href="..."/></entry></asx>, names in any case.
ReadResult ReadASX(const QByteArray &text, const QString &baseFolder)
{
    ReadResult r;
    QXmlStreamReader xml(text);
    bool sawRoot = false;
    bool inEntry = false;
    TMediaItem entry;
    QString entryTitle;
    QString entryAuthor;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!sawRoot) {
                sawRoot = true;
                if (!Is(xml, "asx")) {
                    r.error = QStringLiteral("not an ASX playlist");
                    return r;
                }
            } else if (Is(xml, "entry")) {
                inEntry = true;
                entry = {};
                entryTitle.clear();
                entryAuthor.clear();
            } else if (Is(xml, "title")) {
                const QString title = xml.readElementText().trimmed();
                if (inEntry)
                    entryTitle = title;
                else if (r.playlist.name.isEmpty())
                    r.playlist.name = title;
            } else if (Is(xml, "author") && inEntry) {
                entryAuthor = xml.readElementText().trimmed();
            } else if (Is(xml, "ref") && inEntry && entry.isEmpty()) {
                const QString href = Resolve(Attribute(xml, "href"), baseFolder);
                if (!href.isEmpty())
                    entry = MakeMediaItem(href);
            }
        } else if (token == QXmlStreamReader::EndElement && Is(xml, "entry")) {
            inEntry = false;
            if (!entry.isEmpty()) {
                if (!entryTitle.isEmpty())
                    entry.name = entryTitle;
                entry.artist = entryAuthor;
                r.playlist.items.append(entry);
            }
        }
    }
    if (xml.hasError() || !sawRoot)
        return sawRoot ? Fail(xml) : ReadResult { false, QStringLiteral("empty file"), {} };
    r.ok = true;
    return r;
}

// XSPF: <playlist><title/><trackList><track><location/><title/><creator/><album/><duration/>.
ReadResult ReadXSPF(const QByteArray &text, const QString &baseFolder)
{
    ReadResult r;
    QXmlStreamReader xml(text);
    bool sawRoot = false;
    bool inTrack = false;
    TMediaItem track;
    QString title;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!sawRoot) {
                sawRoot = true;
                if (!Is(xml, "playlist")) {
                    r.error = QStringLiteral("not an XSPF playlist");
                    return r;
                }
            } else if (Is(xml, "track")) {
                inTrack = true;
                track = {};
                title.clear();
            } else if (inTrack && Is(xml, "location") && track.isEmpty()) {
                const QString location = Resolve(xml.readElementText(), baseFolder);
                if (!location.isEmpty()) {
                    const TMediaItem made = MakeMediaItem(location);
                    track.sourceURL = made.sourceURL;
                    if (track.name.isEmpty())
                        track.name = made.name;
                }
            } else if (inTrack && Is(xml, "title")) {
                title = xml.readElementText().trimmed();
            } else if (inTrack && Is(xml, "creator")) {
                track.artist = xml.readElementText().trimmed();
            } else if (inTrack && Is(xml, "album")) {
                track.album = xml.readElementText().trimmed();
            } else if (inTrack && Is(xml, "duration")) {
                bool ok = false;
                const qint64 ms = xml.readElementText().trimmed().toLongLong(&ok);
                track.durationMs = ok ? ms : -1;
            } else if (!inTrack && Is(xml, "title") && r.playlist.name.isEmpty()) {
                r.playlist.name = xml.readElementText().trimmed();
            }
        } else if (token == QXmlStreamReader::EndElement && Is(xml, "track")) {
            inTrack = false;
            if (!track.isEmpty()) {
                if (!title.isEmpty())
                    track.name = title;
                r.playlist.items.append(track);
            }
        }
    }
    if (xml.hasError() || !sawRoot)
        return sawRoot ? Fail(xml) : ReadResult { false, QStringLiteral("empty file"), {} };
    r.ok = true;
    return r;
}

} // namespace

Kind KindOfFile(const QString &fileName)
{
    const QString name = QFileInfo(fileName.trimmed()).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return Kind::None;
    const QString ext = name.mid(dot + 1).toLower();
    if (ext == QLatin1String("m3u") || ext == QLatin1String("m3u8"))
        return Kind::M3U;
    if (ext == QLatin1String("wpl"))
        return Kind::WPL;
    if (ext == QLatin1String("asx") || ext == QLatin1String("wax") || ext == QLatin1String("wvx") ||
        ext == QLatin1String("wmx"))
        return Kind::ASX;
    if (ext == QLatin1String("xspf"))
        return Kind::XSPF;
    return Kind::None;
}

ReadResult ReadText(Kind kind, const QByteArray &text, const QString &baseFolder, const QString &fallbackName)
{
    ReadResult r;
    switch (kind) {
    case Kind::M3U:
        r = ReadM3U(text, baseFolder);
        break;
    case Kind::WPL:
        r = ReadWPL(text, baseFolder);
        break;
    case Kind::ASX:
        r = ReadASX(text, baseFolder);
        break;
    case Kind::XSPF:
        r = ReadXSPF(text, baseFolder);
        break;
    case Kind::None:
        r.error = QStringLiteral("not a playlist file");
        return r;
    }
    if (r.ok && r.playlist.name.isEmpty())
        r.playlist.name = fallbackName;
    return r;
}

ReadResult Read(const QString &fileName)
{
    const Kind kind = KindOfFile(fileName);
    if (kind == Kind::None)
        return { false, QStringLiteral("not a playlist file"), {} };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return { false, file.errorString(), {} };
    const QFileInfo info(fileName);
    return ReadText(kind, file.readAll(), info.absolutePath(), info.completeBaseName());
}

QList<TMediaPlaylist> ReadLibrary(const QString &folder)
{
    QList<TMediaPlaylist> library;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        if (!IsPlaylistFile(info.fileName()))
            continue;
        const ReadResult r = Read(info.absoluteFilePath());
        if (r.ok)
            library.append(r.playlist);
    }
    return library;
}

} // namespace PlaylistFiles
