#include "mediaplaylistfiles.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace PlaylistFiles {

namespace {

// A local path or URL for one entry of a playlist in `baseFolder`; empty for an entry the player
// does not play (javascript:, data:, an address that does not parse and every other address that
// is no file or stream of it), with the reason in `why`. An address is never taken for a path.
QString Resolve(const QString &raw, const QString &baseFolder, QString *why = nullptr)
{
    QString entry = raw.trimmed();
    if (entry.isEmpty())
        return {};
    const auto refuse = [&](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    if (!AddressScheme(entry).isEmpty()) {
        const QUrl url(entry);
        if (!url.isValid())
            return refuse(QStringLiteral("not a valid address"));
        // Trimmed as the entry itself: a file URL may name no file, or only blanks ("file:%20").
        entry = url.isLocalFile() ? url.toLocalFile().trimmed() : entry;
        if (entry.isEmpty())
            return {};
    } else {
        entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry = QDir::isAbsolutePath(entry) || baseFolder.isEmpty() ? QDir::cleanPath(entry)
                                                                    : QDir::cleanPath(QDir(baseFolder).filePath(entry));
    }
    return PlayerPlaysSource(entry) ? entry : refuse(QStringLiteral("the player does not play it"));
}

// Resolve() for a reader that keeps what it leaves out: each entry left out goes to the result's
// list with its reason.
QString Resolve(const QString &raw, const QString &baseFolder, ReadResult &r)
{
    QString why;
    const QString source = Resolve(raw, baseFolder, &why);
    // A long entry is cut for the list; the list is as long as a playlist may be.
    if (source.isEmpty() && !why.isEmpty() && r.leftOut.size() < kMaxPlaylistEntries)
        r.leftOut.append(QStringLiteral("%1 (%2)").arg(raw.trimmed().left(200), why));
    return source;
}

QString TooManyEntries()
{
    return QStringLiteral("The playlist has more than %1 entries.").arg(kMaxPlaylistEntries);
}

// The reader of an XML playlist (WPL, ASX, XSPF) with its limits: elements nest at most
// kMaxPlaylistDepth deep, and a document type that declares entities, or text that refers to
// an entity other than XML's own (&amp; and the like), stops the reading with the reason.
// Qt's reader never fetches an outside entity, but it drops its reference without a word, and
// a playlist would come out empty or short for no reason the user could see.
class PlaylistXml
{
public:
    explicit PlaylistXml(const QByteArray &text)
        : m_xml(text)
    { }
    // Text already decoded: an encoding its XML declaration names is not read again.
    explicit PlaylistXml(const QString &text)
        : m_xml(text)
    { }

    QXmlStreamReader::TokenType next()
    {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaxPlaylistDepth)
                m_xml.raiseError(
                    QStringLiteral("The playlist's elements are nested more than %1 deep.").arg(kMaxPlaylistDepth));
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            break;
        case QXmlStreamReader::DTD:
            if (!m_xml.entityDeclarations().isEmpty())
                m_xml.raiseError(QStringLiteral("The playlist declares entities (in its document type), "
                                                "which are not read."));
            break;
        case QXmlStreamReader::EntityReference:
            m_xml.raiseError(QStringLiteral("The playlist refers to the entity \"%1\", which is not read.")
                                 .arg(m_xml.name().toString()));
            break;
        default:
            break;
        }
        return token;
    }

    // The text of the element that just started, as QXmlStreamReader::readElementText() gives it
    // (an element inside it is an error); the reading goes on after its end. It is read token by
    // token, so that an entity in it is refused as everywhere else.
    QString elementText()
    {
        QString text;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Characters)
                text += m_xml.text();
            else if (token == QXmlStreamReader::EndElement)
                break;
            else if (token == QXmlStreamReader::StartElement)
                m_xml.raiseError(QStringLiteral("Expected character data."));
        }
        return text;
    }

    // Reads no further, with the reason.
    void stop(const QString &why) { m_xml.raiseError(why); }

    bool atEnd() const { return m_xml.atEnd(); }
    bool hasError() const { return m_xml.hasError(); }
    const QXmlStreamReader &xml() const { return m_xml; }

private:
    QXmlStreamReader m_xml;
    int m_depth = 0;
};

bool Is(const PlaylistXml &xml, const char *name)
{
    return xml.xml().name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString Attribute(const PlaylistXml &xml, const char *name)
{
    for (const QXmlStreamAttribute &a : xml.xml().attributes())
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
            // A duration past what milliseconds can count is not known.
            pendingDuration =
                ok && seconds >= 0 && seconds <= std::numeric_limits<qint64>::max() / 1000 ? seconds * 1000 : -1;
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
        // A line that names no file ("file:", "file://") is no entry: the player could play nothing.
        const QString source = Resolve(line, baseFolder, r);
        if (!source.isEmpty()) {
            if (r.playlist.count() == kMaxPlaylistEntries)
                return { false, TooManyEntries(), {}, {} };
            TMediaItem item = MakeMediaItem(source);
            if (!pendingTitle.isEmpty())
                item.name = pendingTitle;
            item.artist = pendingArtist;
            item.durationMs = pendingDuration;
            r.playlist.items.append(item);
        }
        pendingTitle.clear();
        pendingArtist.clear();
        pendingDuration = -1;
    }
    return r;
}

// The result of an XML playlist read to its end: `r` when it was read whole, else why not. A
// limit or refusal of PlaylistXml is said as such also before the first element.
ReadResult Finish(const PlaylistXml &xml, bool sawRoot, ReadResult &r)
{
    if (!sawRoot && xml.xml().error() != QXmlStreamReader::CustomError)
        return { false, QStringLiteral("empty file"), {}, {} };
    if (xml.hasError()) {
        return {
            false, QStringLiteral("%1 (line %2)").arg(xml.xml().errorString()).arg(xml.xml().lineNumber()), {}, {}
        };
    }
    r.ok = true;
    return r;
}

// One more item of an XML playlist; FALSE (and the reading stopped) past kMaxPlaylistEntries.
bool Append(PlaylistXml &xml, ReadResult &r, const TMediaItem &item)
{
    if (r.playlist.count() == kMaxPlaylistEntries) {
        xml.stop(TooManyEntries());
        return false;
    }
    r.playlist.items.append(item);
    return true;
}

// Windows Media playlists: <smil><head><title/></head><body><seq><media src="..."/></seq>.
ReadResult ReadWPL(const QByteArray &text, const QString &baseFolder)
{
    ReadResult r;
    PlaylistXml xml(text);
    bool sawRoot = false;
    while (!xml.atEnd()) {
        if (xml.next() != QXmlStreamReader::StartElement)
            continue;
        if (!sawRoot) {
            sawRoot = true;
            if (!Is(xml, "smil")) {
                r.error = QStringLiteral("not a Windows Media playlist");
                return r;
            }
        } else if (Is(xml, "title") && r.playlist.name.isEmpty()) {
            r.playlist.name = xml.elementText().trimmed();
        } else if (Is(xml, "media")) {
            const QString src = Resolve(Attribute(xml, "src"), baseFolder, r);
            if (!src.isEmpty())
                Append(xml, r, MakeMediaItem(src));
        }
    }
    return Finish(xml, sawRoot, r);
}

// ASX text as the players that write it mean it: in the encoding of its byte-order mark, else
// the one its XML declaration names, else UTF-8 when it is valid UTF-8, else Windows-1252 (what
// those players write without a word). An encoding that is not known is read as Windows-1252.
QString DecodeAsx(const QByteArray &bytes)
{
    // A byte-order mark, or UTF-16 or UTF-32 without one (the text begins with "<").
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes, u'<')) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    static const QRegularExpression declared(
        QStringLiteral("^\\s*<\\?xml[^>]*?\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]{1,40})[\"']"));
    const QRegularExpressionMatch m = declared.match(QString::fromLatin1(bytes.left(512)));
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows("windows-1252");
    return windows.decode(bytes);
}

// The element names of ASX text in small letters: its writers take names in any case and end an
// element in another case than they began it ("<Abstract>...</abstract>"), which XML does not
// allow. Comments, CDATA sections, processing instructions and declarations are left as they
// are, and so are attribute names and values and all text.
void LowerCaseElementNames(QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipTo = [&](QLatin1String end) {
        const qsizetype at = text.indexOf(end, i);
        i = at < 0 ? n : at + end.size();
    };
    while (i < n) {
        i = text.indexOf(QLatin1Char('<'), i);
        if (i < 0)
            return;
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            skipTo(QLatin1String("-->"));
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            skipTo(QLatin1String("]]>"));
        } else if (rest.startsWith(QLatin1String("<?"))) {
            skipTo(QLatin1String("?>"));
        } else {
            ++i;
            if (i < n && text[i] == QLatin1Char('/'))
                ++i;
            if (i < n && text[i] == QLatin1Char('!'))
                continue;
            for (; i < n; ++i) {
                const QChar c = text[i];
                if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('>') || c == QLatin1Char('<'))
                    break;
                text[i] = c.toLower();
            }
        }
    }
}

// ASX (and its .wax, .wvx and .wmx): <asx><title/><entry><title/><author/><ref href="..."/>
// </entry></asx>, names in any case, in the encoding DecodeAsx() finds.
ReadResult ReadASX(const QByteArray &bytes, const QString &baseFolder)
{
    ReadResult r;
    QString text = DecodeAsx(bytes);
    LowerCaseElementNames(text);
    PlaylistXml xml(text);
    bool sawRoot = false;
    bool inEntry = false;
    TMediaItem entry;
    QString entryTitle;
    QString entryAuthor;
    while (!xml.atEnd()) {
        const auto token = xml.next();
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
                const QString title = xml.elementText().trimmed();
                if (inEntry)
                    entryTitle = title;
                else if (r.playlist.name.isEmpty())
                    r.playlist.name = title;
            } else if (Is(xml, "author") && inEntry) {
                entryAuthor = xml.elementText().trimmed();
            } else if (Is(xml, "ref") && inEntry && entry.isEmpty()) {
                const QString href = Resolve(Attribute(xml, "href"), baseFolder, r);
                if (!href.isEmpty())
                    entry = MakeMediaItem(href);
            }
        } else if (token == QXmlStreamReader::EndElement && Is(xml, "entry")) {
            inEntry = false;
            if (!entry.isEmpty()) {
                if (!entryTitle.isEmpty())
                    entry.name = entryTitle;
                entry.artist = entryAuthor;
                Append(xml, r, entry);
            }
        }
    }
    return Finish(xml, sawRoot, r);
}

// XSPF: <playlist><title/><trackList><track><location/><title/><creator/><album/><duration/>.
ReadResult ReadXSPF(const QByteArray &text, const QString &baseFolder)
{
    ReadResult r;
    PlaylistXml xml(text);
    bool sawRoot = false;
    bool inTrack = false;
    TMediaItem track;
    QString title;
    while (!xml.atEnd()) {
        const auto token = xml.next();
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
                const QString location = Resolve(xml.elementText(), baseFolder, r);
                if (!location.isEmpty()) {
                    const TMediaItem made = MakeMediaItem(location);
                    track.sourceURL = made.sourceURL;
                    if (track.name.isEmpty())
                        track.name = made.name;
                }
            } else if (inTrack && Is(xml, "title")) {
                title = xml.elementText().trimmed();
            } else if (inTrack && Is(xml, "creator")) {
                track.artist = xml.elementText().trimmed();
            } else if (inTrack && Is(xml, "album")) {
                track.album = xml.elementText().trimmed();
            } else if (inTrack && Is(xml, "duration")) {
                bool ok = false;
                const qint64 ms = xml.elementText().trimmed().toLongLong(&ok);
                track.durationMs = ok ? ms : -1;
            } else if (!inTrack && Is(xml, "title") && r.playlist.name.isEmpty()) {
                r.playlist.name = xml.elementText().trimmed();
            }
        } else if (token == QXmlStreamReader::EndElement && Is(xml, "track")) {
            inTrack = false;
            if (!track.isEmpty()) {
                if (!title.isEmpty())
                    track.name = title;
                Append(xml, r, track);
            }
        }
    }
    return Finish(xml, sawRoot, r);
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

Kind KindOfContent(const QByteArray &bytes)
{
    // The beginning of the text: in the encoding of its byte-order mark (or UTF-16 without one),
    // else byte for byte, which is enough for the marks looked for.
    const QByteArray head = bytes.left(4096);
    QString text;
    if (const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForData(head, u'<')) {
        QStringDecoder decoder(*e);
        text = decoder.decode(head);
    } else {
        text = QString::fromLatin1(head);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringView rest = QStringView(text).trimmed();
    if (rest.startsWith(QLatin1String("#EXTM3U"), Qt::CaseInsensitive))
        return Kind::M3U;
    // The XML declaration, processing instructions (WPL's own among them), comments and a
    // document type before the first element.
    for (;;) {
        rest = rest.trimmed();
        qsizetype end = -1;
        if (rest.startsWith(QLatin1String("<?wpl"), Qt::CaseInsensitive))
            return Kind::WPL;
        if (rest.startsWith(QLatin1String("<?")))
            end = rest.indexOf(QLatin1String("?>")) + 2;
        else if (rest.startsWith(QLatin1String("<!--")))
            end = rest.indexOf(QLatin1String("-->")) + 3;
        else if (rest.startsWith(QLatin1String("<!")))
            end = rest.indexOf(QLatin1Char('>')) + 1;
        else
            break;
        if (end <= 0)
            return Kind::None;
        rest = rest.mid(end);
    }
    const auto startTag = [&](const char *name) {
        const QLatin1String open(name);
        if (!rest.startsWith(open, Qt::CaseInsensitive) || rest.size() == open.size())
            return false;
        const QChar after = rest[open.size()];
        return after.isSpace() || after == QLatin1Char('>') || after == QLatin1Char('/');
    };
    if (startTag("<asx"))
        return Kind::ASX;
    if (startTag("<playlist")) {
        static const QRegularExpression xspf(
            QStringLiteral("^<playlist[^>]*\\sxmlns\\s*=\\s*([\"'])http://xspf\\.org/ns/0/\\1"));
        if (xspf.match(rest.toString()).hasMatch())
            return Kind::XSPF;
    }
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
    const FileRead file = readOutsideFile(fileName, kMaxPlaylistFileBytes);
    if (!file.ok())
        return { false, fileReadProblem(file, kMaxPlaylistFileBytes), {}, {} };
    // What the file says it is goes before its name, which may be missing or wrong.
    Kind kind = KindOfContent(file.bytes);
    if (kind == Kind::None)
        kind = KindOfFile(fileName);
    if (kind == Kind::None)
        return { false, QStringLiteral("not a playlist file"), {}, {} };
    const QFileInfo info(fileName);
    return ReadText(kind, file.bytes, info.absolutePath(), info.completeBaseName());
}

bool IsPlaylist(const QString &fileName)
{
    if (IsPlaylistFile(fileName))
        return true;
    // Only the beginning of a regular file, opened without waiting (a named pipe would hold the
    // open until some writer came) and checked on the opened file itself.
    int fd;
    do {
        fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    QByteArray head;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPlaylistFileBytes) {
        head.resize(4096);
        ssize_t n;
        do {
            n = ::read(fd, head.data(), head.size());
        } while (n < 0 && errno == EINTR);
        head.resize(n > 0 ? qsizetype(n) : 0);
    }
    ::close(fd);
    return KindOfContent(head) != Kind::None;
}

QList<TMediaPlaylist> ReadLibrary(const QString &folder, QList<QStringList> *leftOut)
{
    QList<TMediaPlaylist> library;
    if (leftOut)
        leftOut->clear();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        if (!IsPlaylistFile(info.fileName()))
            continue;
        const ReadResult r = Read(info.absoluteFilePath());
        if (!r.ok)
            continue;
        library.append(r.playlist);
        if (leftOut)
            leftOut->append(r.leftOut);
    }
    return library;
}

} // namespace PlaylistFiles
