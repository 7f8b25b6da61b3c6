// The playlist files the player reads, and the kind of a file by its whole extension.
#include "platform/mediaplaylistfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace PlaylistFiles;

TEST(PlaylistFiles, KindByTheWholeExtension)
{
    struct Case
    {
        const char *name;
        Kind kind;
    } cases[] = {
        { "a.m3u", Kind::M3U },
        { "A.M3U", Kind::M3U },
        { "b.m3u8", Kind::M3U },
        { "c.wpl", Kind::WPL },
        { "d.asx", Kind::ASX },
        { "e.WAX", Kind::ASX },
        { "f.wvx", Kind::ASX },
        { "g.wmx", Kind::ASX },
        { "h.xspf", Kind::XSPF },
        { "x.x", Kind::None },
        { "song.m", Kind::None },
        { "song.3", Kind::None },
        { "song.mp3", Kind::None },
        { "m3u", Kind::None },
        { ".m3u", Kind::None },
        { "list.m3ux", Kind::None },
        { "dir.m3u/song.wav", Kind::None },
    };
    for (const Case &c : cases)
        EXPECT_EQ(KindOfFile(QLatin1String(c.name)), c.kind) << c.name;
}

TEST(PlaylistFiles, ReadersOfEachKind)
{
    const QString base = QStringLiteral("/music/lists");
    const ReadResult m3u = ReadText(Kind::M3U,
                                    "#EXTM3U\r\n#EXTINF:125,The Band - First Song\r\none.wav\r\n"
                                    "../two.wav\r\n\r\n/abs/three.mp3\r\nhttp://radio.example/stream.mp3\r\n",
                                    base, QStringLiteral("mix"));
    ASSERT_TRUE(m3u.ok);
    EXPECT_EQ(m3u.playlist.name, QStringLiteral("mix"));
    ASSERT_EQ(m3u.playlist.count(), 4);
    EXPECT_EQ(m3u.playlist.item(0).sourceURL, QStringLiteral("/music/lists/one.wav"));
    EXPECT_EQ(m3u.playlist.item(0).name, QStringLiteral("First Song"));
    EXPECT_EQ(m3u.playlist.item(0).artist, QStringLiteral("The Band"));
    EXPECT_EQ(m3u.playlist.item(0).durationString(), QStringLiteral("02:05"));
    EXPECT_EQ(m3u.playlist.item(1).sourceURL, QStringLiteral("/music/two.wav"));
    EXPECT_EQ(m3u.playlist.item(1).name, QStringLiteral("two"));
    EXPECT_EQ(m3u.playlist.item(2).sourceURL, QStringLiteral("/abs/three.mp3"));
    EXPECT_EQ(m3u.playlist.item(3).sourceURL, QStringLiteral("http://radio.example/stream.mp3"));
    EXPECT_EQ(m3u.playlist.item(3).name, QStringLiteral("stream"));

    const ReadResult asx = ReadText(Kind::ASX,
                                    "<ASX version=\"3.0\"><TITLE>Evening</TITLE>"
                                    "<Entry><Title>Night &amp; Day</Title><Author>Cole</Author>"
                                    "<Ref HREF=\"songs\\night.wma\"/></Entry>"
                                    "<entry><ref href=\"file:///srv/m/day.mp3\"/></entry></ASX>",
                                    base, QStringLiteral("fallback"));
    ASSERT_TRUE(asx.ok);
    EXPECT_EQ(asx.playlist.name, QStringLiteral("Evening"));
    ASSERT_EQ(asx.playlist.count(), 2);
    EXPECT_EQ(asx.playlist.item(0).name, QStringLiteral("Night & Day"));
    EXPECT_EQ(asx.playlist.item(0).artist, QStringLiteral("Cole"));
    EXPECT_EQ(asx.playlist.item(0).sourceURL, QStringLiteral("/music/lists/songs/night.wma"));
    EXPECT_EQ(asx.playlist.item(1).sourceURL, QStringLiteral("/srv/m/day.mp3"));

    const ReadResult xspf = ReadText(Kind::XSPF,
                                     "<?xml version=\"1.0\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
                                     "<title>Road</title><trackList><track><location>file:///srv/a%20b.ogg</location>"
                                     "<title>Open Road</title><creator>Duo</creator><album>Trips</album>"
                                     "<duration>61000</duration></track>"
                                     "<track><location>c.ogg</location></track></trackList></playlist>",
                                     base, QStringLiteral("fallback"));
    ASSERT_TRUE(xspf.ok);
    EXPECT_EQ(xspf.playlist.name, QStringLiteral("Road"));
    ASSERT_EQ(xspf.playlist.count(), 2);
    EXPECT_EQ(xspf.playlist.item(0).sourceURL, QStringLiteral("/srv/a b.ogg"));
    EXPECT_EQ(xspf.playlist.item(0).name, QStringLiteral("Open Road"));
    EXPECT_EQ(xspf.playlist.item(0).artist, QStringLiteral("Duo"));
    EXPECT_EQ(xspf.playlist.item(0).album, QStringLiteral("Trips"));
    EXPECT_EQ(xspf.playlist.item(0).durationString(), QStringLiteral("01:01"));
    EXPECT_EQ(xspf.playlist.item(1).sourceURL, QStringLiteral("/music/lists/c.ogg"));

    const ReadResult wpl = ReadText(Kind::WPL,
                                    "<?wpl version=\"1.0\"?><smil><head><title>Work</title></head><body><seq>"
                                    "<media src=\"..\\a.mp3\"/><media src=\"b.mp3\"/></seq></body></smil>",
                                    base, QStringLiteral("fallback"));
    ASSERT_TRUE(wpl.ok);
    EXPECT_EQ(wpl.playlist.name, QStringLiteral("Work"));
    ASSERT_EQ(wpl.playlist.count(), 2);
    EXPECT_EQ(wpl.playlist.item(0).sourceURL, QStringLiteral("/music/a.mp3"));
}

// An entry that names no file is left out, in every kind of playlist: an M3U line "file:", and a
// file URL of blanks in an M3U or Windows Media playlist, made an entry without a source, which
// the player could not play.
TEST(PlaylistFiles, EntriesThatNameNoFileAreLeftOut)
{
    const struct
    {
        Kind kind;
        QByteArray text;
    } cases[] = {
        { Kind::M3U, "#EXTINF:5,Nothing\nfile:\nfile://\nfile:%20\nreal.mp3\n" },
        { Kind::WPL,
          "<smil><body><seq><media src=\"file:\"/><media src=\"\"/><media src=\"file:%20%09\"/>"
          "<media src=\"real.mp3\"/></seq></body></smil>" },
        { Kind::ASX,
          "<asx><entry><ref href=\"file://\"/></entry><entry><ref href=\"file:%20\"/></entry>"
          "<entry><ref href=\"real.mp3\"/></entry></asx>" },
        { Kind::XSPF,
          "<playlist><trackList><track><location>file:</location></track>"
          "<track><location>file:%20</location></track>"
          "<track><location>real.mp3</location></track></trackList></playlist>" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ReadResult r = ReadText(c.kind, c.text, QStringLiteral("/music"), QStringLiteral("list"));
        EXPECT_TRUE(r.ok);
        QStringList sources;
        for (const TMediaItem &item : r.playlist.items)
            sources << item.sourceURL;
        EXPECT_EQ(sources.join(QLatin1Char('|')).toStdString(), "/music/real.mp3");
    }
}

// A duration of any size is read without overflow: seconds past what milliseconds can count are
// not known, and the longest duration in milliseconds is shown rounded to its second (both
// overflowed: an M3U entry of 18,446,744,073,709,552 seconds came out as 0.384 seconds).
TEST(PlaylistFiles, DurationsOfAnySizeAreReadWithoutOverflow)
{
    const struct
    {
        Kind kind;
        QByteArray text;
        const char *duration;
    } cases[] = {
        { Kind::M3U, "#EXTINF:18446744073709552,Long\na.mp3\n", "" },
        { Kind::M3U, "#EXTINF:9223372036854776,Long\na.mp3\n", "" },
        { Kind::M3U, "#EXTINF:9223372036854775,Longest\na.mp3\n", "2562047788015:12:55" },
        { Kind::M3U, "#EXTINF:-5,Negative\na.mp3\n", "" },
        { Kind::XSPF,
          "<playlist><trackList><track><location>a.mp3</location><duration>9223372036854775807</duration>"
          "</track></trackList></playlist>",
          "2562047788015:12:56" },
        { Kind::XSPF,
          "<playlist><trackList><track><location>a.mp3</location><duration>1499</duration>"
          "</track></trackList></playlist>",
          "00:01" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ReadResult r = ReadText(c.kind, c.text, QStringLiteral("/music"), QStringLiteral("list"));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.playlist.count(), 1);
        EXPECT_EQ(r.playlist.item(0).durationString().toStdString(), c.duration);
    }
}

TEST(PlaylistFiles, UnreadableFilesSaySo)
{
    EXPECT_FALSE(ReadText(Kind::ASX, "<asx><entry><ref href=\"a.mp3\"></asx>", {}, {}).ok);
    EXPECT_FALSE(ReadText(Kind::XSPF, "<html><body/></html>", {}, {}).ok);
    EXPECT_FALSE(ReadText(Kind::WPL, "", {}, {}).ok);
    const ReadResult missing = Read(QStringLiteral("/nonexistent/list.m3u"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_FALSE(Read(QStringLiteral("x.x")).ok);
}

TEST(PlaylistFiles, LibraryReadsThePlaylistsOfAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("b.m3u"), "one.wav\ntwo.wav\n");
    write(QStringLiteral("a.xspf"),
          "<playlist><trackList><track><location>x.ogg</location></track></trackList></playlist>");
    write(QStringLiteral("broken.asx"), "<asx><entry>");
    write(QStringLiteral("notes.txt"), "one.wav\n");
    const QList<TMediaPlaylist> library = ReadLibrary(dir.path());
    ASSERT_EQ(library.size(), 2);
    EXPECT_EQ(library[0].name, QStringLiteral("a"));
    EXPECT_EQ(library[1].name, QStringLiteral("b"));
    EXPECT_EQ(library[1].item(1).sourceURL, QDir(dir.path()).filePath(QStringLiteral("two.wav")));
}

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
}

QStringList sources(const TMediaPlaylist &list)
{
    QStringList out;
    for (const TMediaItem &item : list.items)
        out << item.sourceURL;
    return out;
}

} // namespace

// A playlist that is a link to /dev/zero would be read without end, a named pipe would hold the
// window until some writer came: both are refused at once, with the reason for the user.
TEST(PlaylistFiles, AFileThatIsNoRegularFileOrTooLongIsRefusedAtOnceWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString zero = dir.filePath(QStringLiteral("zero.m3u"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString pipe = dir.filePath(QStringLiteral("pipe.xspf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.asx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A readable playlist followed by more bytes than the limit allows (a sparse file).
    const QString big = writeFile(dir, QStringLiteral("big.m3u"), "one.wav\n");
    ASSERT_TRUE(QFile::resize(big, kMaxPlaylistFileBytes + 1));
    const QString notRegular =
        QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened).");
    const struct
    {
        QString path;
        QString error;
    } cases[] = {
        { zero, notRegular },
        { pipe, notRegular },
        { folder, notRegular },
        { big, QStringLiteral("The file is larger than 8 MB.") },
        { dir.filePath(QStringLiteral("none.wpl")), QStringLiteral("The file does not exist.") },
    };
    for (const auto &c : cases) {
        const ReadResult r = Read(c.path);
        EXPECT_FALSE(r.ok) << c.path.toStdString();
        EXPECT_EQ(r.error, c.error) << c.path.toStdString();
        EXPECT_EQ(r.playlist.count(), 0) << c.path.toStdString();
    }
    // A file at the limit is read.
    ASSERT_TRUE(QFile::resize(big, kMaxPlaylistFileBytes));
    EXPECT_TRUE(Read(big).ok);
    // The library leaves them out and reads the rest.
    writeFile(dir, QStringLiteral("good.m3u"), "a.wav\n");
    QFile::remove(big);
    const QList<TMediaPlaylist> library = ReadLibrary(dir.path());
    ASSERT_EQ(library.size(), 1);
    EXPECT_EQ(library[0].name, QStringLiteral("good"));
}

// The player's engine would take far more than files and streams: data: and javascript:
// addresses, fd:// (the process's open files), v4l2:// (a camera), udp:// (a port it listens
// on), cdda://, and a device or pipe as a "file". A playlist's entries that name any of them are
// left out; those that name a file (there or not yet) or an http, https, rtsp or mms stream stay.
TEST(PlaylistFiles, EntriesThePlayerDoesNotPlayAreLeftOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString song = writeFile(dir, QStringLiteral("song.mp3"), "ID3");
    const QStringList refused = {
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("JavaScript:alert(document.cookie)"),
        QStringLiteral("data:audio/wav;base64,UklGRgAAAABXQVZF"),
        QStringLiteral("fd://0"),
        QStringLiteral("v4l2:///dev/video0"),
        QStringLiteral("udp://0.0.0.0:5004"),
        QStringLiteral("cdda://1"),
        QStringLiteral("appsrc://"),
        QStringLiteral("file:///dev/zero"),
        QStringLiteral("/dev/zero"),
        QStringLiteral("file://") + pipe,
        dir.path(),
        // An address that does not parse is no path to a file that is not there yet.
        QStringLiteral("http://radio.example:80a/live.mp3"),
        QStringLiteral("mms://media example/news.wmv"),
    };
    const QStringList kept = {
        song,
        QStringLiteral("/not/there/yet.ogg"),
        QStringLiteral("http://radio.example/live.mp3"),
        QStringLiteral("HTTPS://radio.example/live.ogg"),
        QStringLiteral("rtsp://cam.example/stream"),
        QStringLiteral("mms://media.example/news.wmv"),
    };
    for (const QString &s : refused)
        EXPECT_FALSE(PlayerPlaysSource(s)) << s.toStdString();
    for (const QString &s : kept)
        EXPECT_TRUE(PlayerPlaysSource(s)) << s.toStdString();

    // The same entries in each kind of playlist, every refused one before a kept one; an
    // #EXTINF title belongs to its own entry only.
    QByteArray m3u = "#EXTM3U\n";
    QByteArray asx = "<asx version=\"3.0\">";
    QByteArray wpl = "<?wpl version=\"1.0\"?><smil><body><seq>";
    QByteArray xspf = "<playlist version=\"1\"><trackList>";
    for (qsizetype i = 0; i < refused.size(); ++i) {
        const QByteArray bad = refused[i].toHtmlEscaped().toUtf8();
        const QByteArray good = kept[i % kept.size()].toHtmlEscaped().toUtf8();
        m3u += "#EXTINF:10,Bad " + QByteArray::number(i) + "\n" + refused[i].toUtf8() + "\n" +
            kept[i % kept.size()].toUtf8() + "\n";
        asx += "<entry><ref href=\"" + bad + "\"/></entry><entry><ref href=\"" + good + "\"/></entry>";
        wpl += "<media src=\"" + bad + "\"/><media src=\"" + good + "\"/>";
        xspf += "<track><location>" + bad + "</location></track><track><location>" + good + "</location></track>";
    }
    asx += "</asx>";
    wpl += "</seq></body></smil>";
    xspf += "</trackList></playlist>";
    QStringList expected;
    for (qsizetype i = 0; i < refused.size(); ++i)
        expected << kept[i % kept.size()];
    const struct
    {
        Kind kind;
        QByteArray text;
    } lists[] = { { Kind::M3U, m3u }, { Kind::ASX, asx }, { Kind::WPL, wpl }, { Kind::XSPF, xspf } };
    for (const auto &l : lists) {
        const ReadResult r = ReadText(l.kind, l.text, dir.path(), QStringLiteral("mix"));
        ASSERT_TRUE(r.ok) << int(l.kind) << " " << r.error.toStdString();
        EXPECT_EQ(sources(r.playlist), expected) << int(l.kind);
        if (l.kind == Kind::M3U) {
            for (const TMediaItem &item : r.playlist.items)
                EXPECT_FALSE(item.name.startsWith(QLatin1String("Bad"))) << item.name.toStdString();
        }
    }
}

// Qt's XML reader never fetches an outside entity, but it drops the reference without a word: an
// .xspf whose entries were entities came out as an empty playlist. A playlist that declares or
// uses entities is not read, and says why; the entity's file is never read.
TEST(PlaylistFiles, AnXmlPlaylistWithEntitiesSaysWhyItIsNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString secret = writeFile(dir, QStringLiteral("secret.txt"), "/home/someone/private-marker.ogg");
    const QByteArray secretUrl = QUrl::fromLocalFile(secret).toEncoded();
    const QByteArray external = "<!DOCTYPE playlist [<!ENTITY e SYSTEM \"" + secretUrl + "\">]>";
    const struct
    {
        Kind kind;
        QByteArray text;
        const char *why;
    } cases[] = {
        { Kind::XSPF,
          "<?xml version=\"1.0\"?>" + external +
              "<playlist><trackList><track><location>&e;</location></track></trackList></playlist>",
          "declares entities" },
        { Kind::XSPF,
          "<!DOCTYPE playlist [<!ENTITY in \"/music/a.ogg\">]>"
          "<playlist><trackList><track><location>&in;</location></track></trackList></playlist>",
          "declares entities" },
        { Kind::XSPF,
          "<!DOCTYPE playlist [<!ENTITY % p SYSTEM \"" + secretUrl +
              "\"> %p;]>"
              "<playlist><trackList><track><location>a.ogg</location></track></trackList></playlist>",
          "declares entities" },
        // An outside document type is never fetched; an entity it would declare is refused where it
        // is used.
        { Kind::XSPF,
          "<!DOCTYPE playlist SYSTEM \"http://127.0.0.1:9/playlist.dtd\">"
          "<playlist><title>&name;</title><trackList><track><location>a.ogg</location></track></trackList>"
          "</playlist>",
          "entity \"name\"" },
        { Kind::ASX, external + "<asx><entry><ref href=\"&e;\"/></entry></asx>", "declares entities" },
        { Kind::WPL, external + "<smil><body><seq><media src=\"a.mp3\"/></seq></body></smil>", "declares entities" },
    };
    for (const auto &c : cases) {
        const ReadResult r = ReadText(c.kind, c.text, dir.path(), QStringLiteral("list"));
        EXPECT_FALSE(r.ok) << c.text.constData();
        EXPECT_TRUE(r.error.contains(QLatin1String(c.why))) << r.error.toStdString();
        EXPECT_EQ(r.playlist.count(), 0) << c.text.constData();
        EXPECT_FALSE(r.error.contains(QLatin1String("private-marker"))) << r.error.toStdString();
    }
    // Read from disk, the message says the same.
    const QString file = writeFile(dir, QStringLiteral("hostile.xspf"), cases[0].text);
    const ReadResult r = Read(file);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QLatin1String("The playlist declares entities"))) << r.error.toStdString();

    // A document type that only names itself, or an outside one nothing refers to, is read.
    for (const QByteArray &doctype :
         { QByteArray("<!DOCTYPE playlist>"), QByteArray("<!DOCTYPE playlist SYSTEM \"http://127.0.0.1:9/p.dtd\">") }) {
        const ReadResult plain =
            ReadText(Kind::XSPF,
                     doctype + "<playlist><trackList><track><location>a.ogg</location></track></trackList></playlist>",
                     QStringLiteral("/m"), QStringLiteral("list"));
        ASSERT_TRUE(plain.ok) << plain.error.toStdString();
        EXPECT_EQ(sources(plain.playlist), QStringList { QStringLiteral("/m/a.ogg") });
    }
}

// A playlist of more than kMaxPlaylistEntries entries, or an XML playlist nested deeper than
// kMaxPlaylistDepth, is refused with the reason; one at the limits is read.
TEST(PlaylistFiles, EntriesAndNestingHaveTheirLimits)
{
    QByteArray lines;
    for (int i = 0; i < kMaxPlaylistEntries; ++i)
        lines += "a.mp3\n";
    const ReadResult most = ReadText(Kind::M3U, lines, QStringLiteral("/m"), QStringLiteral("list"));
    ASSERT_TRUE(most.ok);
    EXPECT_EQ(most.playlist.count(), kMaxPlaylistEntries);
    const ReadResult tooMany = ReadText(Kind::M3U, lines + "b.mp3\n", QStringLiteral("/m"), QStringLiteral("list"));
    EXPECT_FALSE(tooMany.ok);
    EXPECT_EQ(tooMany.error, QStringLiteral("The playlist has more than 100000 entries."));

    QByteArray tracks;
    for (int i = 0; i <= kMaxPlaylistEntries; ++i)
        tracks += "<track><location>a.ogg</location></track>";
    const ReadResult manyTracks =
        ReadText(Kind::XSPF, "<playlist><trackList>" + tracks + "</trackList></playlist>", {}, {});
    EXPECT_FALSE(manyTracks.ok);
    EXPECT_TRUE(manyTracks.error.startsWith(QLatin1String("The playlist has more than 100000 entries.")))
        << manyTracks.error.toStdString();

    // <playlist> and <extension> are two levels; the elements in the extension the rest.
    const auto nested = [](int depth) {
        const int inner = depth - 2;
        return "<playlist><trackList><track><location>a.ogg</location></track></trackList><extension>" +
            QByteArray("<n>").repeated(inner) + QByteArray("</n>").repeated(inner) + "</extension></playlist>";
    };
    const ReadResult deepest = ReadText(Kind::XSPF, nested(kMaxPlaylistDepth), QStringLiteral("/m"), {});
    ASSERT_TRUE(deepest.ok) << deepest.error.toStdString();
    EXPECT_EQ(deepest.playlist.count(), 1);
    const ReadResult tooDeep = ReadText(Kind::XSPF, nested(kMaxPlaylistDepth + 1), QStringLiteral("/m"), {});
    EXPECT_FALSE(tooDeep.ok);
    EXPECT_TRUE(tooDeep.error.startsWith(QLatin1String("The playlist's elements are nested more than 256 deep.")))
        << tooDeep.error.toStdString();
}

// An entry with a scheme is an address even when Qt cannot parse it (a port that is no number, a
// space in the host): it was joined to the playlist's folder as if it were a file name. It is
// left out, and the result says which entry and why; paths, drive letters and good addresses
// are read as before.
TEST(PlaylistFiles, AnAddressThatDoesNotParseIsLeftOutNotTakenForAPath)
{
    const QString base = QStringLiteral("/music/lists");
    const struct
    {
        const char *entry;
        const char *source; // "" when left out
        const char *why;
    } cases[] = {
        { "http://radio.example:80a/live.mp3", "", "not a valid address" },
        { "https://radio.example:99999/live.ogg", "", "not a valid address" },
        { "mms://media example/news.wmv", "", "not a valid address" },
        { "rtsp://[::1/stream", "", "not a valid address" },
        { "fd://0", "", "the player does not play it" },
        { "http://radio.example:8000/live.mp3", "http://radio.example:8000/live.mp3", "" },
        { "file:///srv/m/a.ogg", "/srv/m/a.ogg", "" },
        { "songs/a.mp3", "/music/lists/songs/a.mp3", "" },
    };
    for (const auto &c : cases) {
        const QString entry = QLatin1String(c.entry);
        const QByteArray escaped = entry.toHtmlEscaped().toUtf8();
        const struct
        {
            Kind kind;
            QByteArray text;
        } lists[] = {
            { Kind::M3U, entry.toUtf8() + "\n" },
            { Kind::ASX, "<asx><entry><ref href=\"" + escaped + "\"/></entry></asx>" },
            { Kind::WPL, "<smil><body><seq><media src=\"" + escaped + "\"/></seq></body></smil>" },
            { Kind::XSPF,
              "<playlist><trackList><track><location>" + escaped + "</location></track></trackList></playlist>" },
        };
        for (const auto &l : lists) {
            const ReadResult r = ReadText(l.kind, l.text, base, QStringLiteral("list"));
            ASSERT_TRUE(r.ok) << c.entry << " " << r.error.toStdString();
            if (*c.source) {
                EXPECT_EQ(sources(r.playlist), QStringList { QLatin1String(c.source) }) << c.entry << int(l.kind);
                EXPECT_TRUE(r.leftOut.isEmpty()) << c.entry << int(l.kind);
            } else {
                EXPECT_EQ(r.playlist.count(), 0)
                    << c.entry << " " << int(l.kind) << " " << sources(r.playlist).join(QLatin1Char(' ')).toStdString();
                EXPECT_EQ(r.leftOut,
                          QStringList { entry + QStringLiteral(" (") + QLatin1String(c.why) + QLatin1Char(')') })
                    << c.entry << int(l.kind);
            }
        }
    }
}

// ASX files are written by players that take names in any case and text in the system's code
// page: one in Latin-1 without a declaration came out as "empty file", one that ends
// <Abstract> with </abstract> as a tag mismatch. They are read in the encoding of their
// byte-order mark, else the declared one, else UTF-8 when they are valid UTF-8, else
// Windows-1252; element names in any case, text (also in CDATA) as it is.
TEST(PlaylistFiles, AsxIsReadAsItsPlayersWriteIt)
{
    const auto utf16le = [](const QString &text) {
        QByteArray bytes("\xFF\xFE");
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return bytes;
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString title; // the playlist's
        QString name; // the entry's
        QString source;
    } cases[] = {
        { "Latin-1 without a declaration",
          "<asx version=\"3.0\"><title>Caf\xe9</title><entry><title>\xc9t\xe9</title>"
          "<ref href=\"caf\xe9.mp3\"/></entry></asx>",
          QStringLiteral("Caf\u00e9"), QStringLiteral("\u00c9t\u00e9"), QStringLiteral("/m/caf\u00e9.mp3") },
        { "Windows-1252 without a declaration",
          "<asx><title>5 \x80 \x93live\x94</title><entry><ref href=\"a.mp3\"/></entry></asx>",
          QStringLiteral("5 \u20ac \u201clive\u201d"), QStringLiteral("a"), QStringLiteral("/m/a.mp3") },
        { "mixed-case names",
          "<ASX version=\"3.0\"><Abstract>An evening</abstract><Title>Evening</TITLE>"
          "<Entry><Title>Night</title><Ref HREF=\"night.wma\"></REF></ENTRY></Asx>",
          QStringLiteral("Evening"), QStringLiteral("Night"), QStringLiteral("/m/night.wma") },
        { "text and comments keep their case",
          "<asx><!-- <B>not an element</b> --><title><![CDATA[<B>Bold</b>]]></title>"
          "<entry><ref href=\"Song.MP3\"/></entry></asx>",
          QStringLiteral("<B>Bold</b>"), QStringLiteral("Song"), QStringLiteral("/m/Song.MP3") },
        { "a declared encoding",
          "<?xml version=\"1.0\" encoding=\"windows-1251\"?><asx><title>\xcc\xee\xe9</title>"
          "<entry><ref href=\"a.mp3\"/></entry></asx>",
          QStringLiteral("\u041c\u043e\u0439"), QStringLiteral("a"), QStringLiteral("/m/a.mp3") },
        { "UTF-8 without a declaration", "<asx><title>Caf\xc3\xa9</title><entry><ref href=\"a.mp3\"/></entry></asx>",
          QStringLiteral("Caf\u00e9"), QStringLiteral("a"), QStringLiteral("/m/a.mp3") },
        { "UTF-8 with a byte-order mark",
          "\xEF\xBB\xBF<asx><title>Caf\xc3\xa9</title><entry><ref href=\"a.mp3\"/></entry></asx>",
          QStringLiteral("Caf\u00e9"), QStringLiteral("a"), QStringLiteral("/m/a.mp3") },
        { "UTF-16 with a byte-order mark",
          utf16le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><ASX><TITLE>\u00c9t\u00e9</TITLE>"
                                 "<ENTRY><REF HREF=\"a.mp3\"/></ENTRY></ASX>")),
          QStringLiteral("\u00c9t\u00e9"), QStringLiteral("a"), QStringLiteral("/m/a.mp3") },
    };
    for (const auto &c : cases) {
        const ReadResult r = ReadText(Kind::ASX, c.bytes, QStringLiteral("/m"), QStringLiteral("fallback"));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(r.playlist.name, c.title) << c.what;
        ASSERT_EQ(r.playlist.count(), 1) << c.what;
        EXPECT_EQ(r.playlist.item(0).name, c.name) << c.what;
        EXPECT_EQ(r.playlist.item(0).sourceURL, c.source) << c.what;
    }
    // The limits hold as before: an entity is refused, and so is nesting past the limit.
    const ReadResult entity =
        ReadText(Kind::ASX, "<!DOCTYPE ASX [<!ENTITY E \"a.mp3\">]><ASX><ENTRY><REF HREF=\"&E;\"/></ENTRY></ASX>",
                 QStringLiteral("/m"), {});
    EXPECT_FALSE(entity.ok);
    EXPECT_TRUE(entity.error.contains(QLatin1String("declares entities"))) << entity.error.toStdString();
    const ReadResult deep = ReadText(Kind::ASX,
                                     "<ASX>" + QByteArray("<N>").repeated(kMaxPlaylistDepth) +
                                         QByteArray("</n>").repeated(kMaxPlaylistDepth) + "</asx>",
                                     QStringLiteral("/m"), {});
    EXPECT_FALSE(deep.ok);
    EXPECT_TRUE(deep.error.startsWith(QLatin1String("The playlist's elements are nested more than 256 deep.")))
        << deep.error.toStdString();
}

// A playlist saved without an extension, or with another one (a web server's "list.php", an ASX
// file named .m3u), is known by its content; its name decides only when the content does not.
TEST(PlaylistFiles, APlaylistIsKnownByItsContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *name;
        QByteArray text;
        Kind kind; // by the content
        QString first; // the first entry read from the file, "" when it is no playlist
    } cases[] = {
        { "radio", "#EXTM3U\n#EXTINF:-1,Live\nhttp://radio.example/live.mp3\n", Kind::M3U,
          QStringLiteral("http://radio.example/live.mp3") },
        { "list.php", "\xEF\xBB\xBF  #extm3u\r\na.mp3\r\n", Kind::M3U, QStringLiteral("a.mp3") },
        { "work", "<?wpl version=\"1.0\"?><smil><body><seq><media src=\"b.mp3\"/></seq></body></smil>", Kind::WPL,
          QStringLiteral("b.mp3") },
        { "evening.m3u", "<ASX version=\"3.0\"><entry><ref href=\"c.wma\"/></entry></ASX>", Kind::ASX,
          QStringLiteral("c.wma") },
        { "stream.asp",
          "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<asx><entry><ref href=\"d.wma\"/></entry></asx>", Kind::ASX,
          QStringLiteral("d.wma") },
        { "road",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><playlist version=\"1\" xmlns='http://xspf.org/ns/0/'>"
          "<trackList><track><location>e.ogg</location></track></trackList></playlist>",
          Kind::XSPF, QStringLiteral("e.ogg") },
        // A plain M3U has no mark: its name says what it is.
        { "plain.m3u", "f.mp3\n", Kind::None, QStringLiteral("f.mp3") },
        // Not playlists: a <playlist> of another kind, an <asxfoo> element, a song, text.
        { "other", "<playlist xmlns=\"http://example.com/ns\"><a/></playlist>", Kind::None, {} },
        { "asxfoo", "<asxfoo/>", Kind::None, {} },
        { "song", "ID3\x03\x01#EXTM3U", Kind::None, {} },
        { "notes", "a.mp3\nb.mp3\n", Kind::None, {} },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KindOfContent(c.text), c.kind) << c.name;
        const QString path = writeFile(dir, QLatin1String(c.name), c.text);
        const ReadResult r = Read(path);
        EXPECT_EQ(IsPlaylist(path), !c.first.isEmpty()) << c.name;
        if (c.first.isEmpty()) {
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_EQ(r.error, QStringLiteral("not a playlist file")) << c.name;
            continue;
        }
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        ASSERT_GE(r.playlist.count(), 1) << c.name;
        const QString expected = c.first.contains(QLatin1String("://")) ? c.first : QDir(dir.path()).filePath(c.first);
        EXPECT_EQ(r.playlist.item(0).sourceURL, expected) << c.name;
    }
    // A pipe or a device is never opened to look at its content.
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(IsPlaylist(pipe));
    EXPECT_FALSE(IsPlaylist(QStringLiteral("/dev/zero")));
    EXPECT_FALSE(IsPlaylist(dir.filePath(QStringLiteral("missing"))));
}
