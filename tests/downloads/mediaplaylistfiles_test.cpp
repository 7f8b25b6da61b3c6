// The playlist files the player reads, and the kind of a file by its whole extension.
#include "platform/mediaplaylistfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
