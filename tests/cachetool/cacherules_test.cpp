// The cache tool's rules: reading an entry of the engine's disk cache, typing it by name or by
// its first bytes, naming and placing its copies.
#include "cachetool/cacherules.h"

#include "support/cacheentryfile.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Fixture for the rules that need real files: TempHomeTest supplies the temporary `tree` they are
// written to. Rules that work on strings and bytes alone are plain TESTs below and need no folder.
class CacheEntries : public TempHomeTest
{
};

TEST_F(CacheEntries, EntriesAreReadAndTheirBodiesCopiedByteForByte)
{
    // The factor 7 is odd, so the pattern runs through all 256 byte values, zero included, before
    // it repeats. A copy that stopped at a zero byte or treated the body as text would differ from
    // it.
    QByteArray body;
    for (int i = 0; i < 300000; ++i)
        body += char(i * 7);
    // The explicit length keeps the embedded zeros, at which a plain literal would end. Four
    // binary bytes stand before the status line; the check below that `headers` starts with
    // "HTTP/1.1 200 OK" means the reader has to drop them.
    const QByteArray headers = QByteArray("\x10\x00\x00\x00HTTP/1.1 200 OK\0Content-Type: image/png\0\0", 44);
    const QString file = tree->path(QStringLiteral("Cache_Data/0123abcd_0"));
    // The same entry is written to the same path twice, without and with the digest. Its presence
    // must change neither the body's size nor where the body is found.
    for (bool digest : { false, true }) {
        SCOPED_TRACE(digest);
        WriteTestFile(file, CacheEntryFile(LoopbackCacheKey("http://127.0.0.1:8080/a/pic.png"), body, headers, digest));
        TCacheEntry entry;
        ASSERT_TRUE(ReadCacheEntry(file, entry));
        EXPECT_EQ(entry.url, QStringLiteral("http://127.0.0.1:8080/a/pic.png"));
        EXPECT_EQ(entry.bodySize, body.size());
        EXPECT_TRUE(entry.headers.startsWith("HTTP/1.1 200 OK"));
        EXPECT_EQ(ReadCacheBodyStart(entry, 4), body.left(4));
        const QString copy = tree->path(QStringLiteral("out/pic.png"));
        QDir().mkpath(tree->path(QStringLiteral("out")));
        ASSERT_TRUE(ExtractCacheBody(entry, copy));
        QFile out(copy);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll(), body);
    }
    // Damaged or foreign files are no entries.
    const QByteArray good = CacheEntryFile("1/0/http://x/y", "body", "HTTP/1.1 200 OK", false);
    // In turn: an empty file, one cut to 30 bytes, one lacking its last byte, one shifted by a
    // leading byte, and one whose four bytes at offset 12 say 100000, far more than so short an
    // entry holds. The last works on a copy because replace() changes its array in place.
    for (const QByteArray &bad : { QByteArray(), good.left(30), good.left(good.size() - 1), QByteArray("x") + good,
                                   QByteArray(good).replace(12, 4, CacheEntryFiles::U32(100000)) }) {
        WriteTestFile(file, bad);
        TCacheEntry entry;
        EXPECT_FALSE(ReadCacheEntry(file, entry));
    }
}

// DetectHeaderType sees nothing but the bytes, with no name or content type to help. It has two
// ways to say it found nothing: an empty code, as for "function go", and "OTHER" with the
// description "?", as for "plain words".
TEST(CacheRules, TheFirstBytesTellTheType)
{
    struct Case
    {
        QByteArray bytes;
        const char *code;
        const char *description;
    };
    // Lengths are given where a literal holds a zero. The "ftyp" literal is split because f is a
    // hex digit and would be read as part of the \x18 escape. Near misses matter as much as hits:
    // "function go" has no bracket or brace and gets no code, while the full function is "JS" even
    // after leading blanks.
    const Case cases[] = {
        { QByteArray("\xFF\xD8\xFF\xE0", 4), "JPG", "" },
        { QByteArray("xxxxExif"), "JPG", "" },
        { QByteArray("GIF89a"), "GIF", "" },
        { QByteArray("\x89PNG\r\n", 6), "PNG", "" },
        { QByteArray("ID3\x03", 4), "MP3", "" },
        { QByteArray("\xFF\xFB\x90", 3), "MP3", "" },
        { QByteArray("%PDF-1.4"), "PDF", "" },
        { QByteArray("RIFF\x10\x20\x00\x00WAVEfmt ", 16), "", "" }, // the zero ends the header text
        { QByteArray("RIFF\x10\x20\x30\x40WAVEfmt ", 16), "WAV", "" },
        { QByteArray("\x00\x00\x00\x18"
                     "ftypmp42",
                     12),
          "MP4", "" },
        { QByteArray("<!DOCTYPE html><html>"), "HTML", "" },
        { QByteArray("  function go(a) { return a; }"), "JS", "" },
        { QByteArray("Function Go()\nEnd Function"), "VBS", "" },
        { QByteArray("function go"), "", "" },
        { QByteArray("{\"a\":1}"), "JSON", "" },
        { QByteArray("<svg>"), "XML", "Custom XML" },
        { QByteArray("MZ\x90"), "EXE", "" },
        { QByteArray("plain words"), "OTHER", "?" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const THeaderType t = DetectHeaderType(c.bytes);
        EXPECT_EQ(t.code, QLatin1String(c.code));
        EXPECT_EQ(t.description, QLatin1String(c.description));
    }
}

// ClassOfType returns the class and writes the description through its last argument, so both are
// compared for each code.
TEST(CacheRules, TypeCodesFallIntoOneClassEach)
{
    struct Case
    {
        const char *code;
        // The cookie flag does not win over each type: "HTML" with the flag becomes a cookie,
        // while "JPG" with the flag stays a picture.
        bool cookie;
        TCacheClass cls;
        const char *description;
    };
    const Case cases[] = {
        { "FLV", false, TCacheClass::Movie, "Video, Flash" },
        { "MP3", false, TCacheClass::Audio, "Audio, Mpeg Layer 3" },
        { "GIF", false, TCacheClass::Gif, "Image, GIF" },
        { "JPEG", false, TCacheClass::Picture, "Image, JPEG" },
        { "PDF", false, TCacheClass::Document, "Document, PDF" },
        { "HTML", true, TCacheClass::Cookie, "Cookie" },
        { "JPG", true, TCacheClass::Picture, "Image, JPEG" },
        { "JSON", false, TCacheClass::Script, "Javascript Object Notation (text)" },
        { "EXE", false, TCacheClass::Active, "Active Content (caution)" },
        { "PHP3", false, TCacheClass::WebPage, "Web Page, PHP3" },
        { "AU", false, TCacheClass::Other, "Other" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        QString description;
        EXPECT_EQ(ClassOfType(QLatin1String(c.code), c.cookie, description), c.cls);
        EXPECT_EQ(description, QLatin1String(c.description));
    }
    // IsKnownExtension takes the extension with its dot. Its list is narrower than the type rules:
    // ".PNG" is not in it although the first bytes of a PNG are recognised above.
    EXPECT_TRUE(IsKnownExtension(QStringLiteral(".MP3")));
    EXPECT_FALSE(IsKnownExtension(QStringLiteral(".PNG")));
    EXPECT_FALSE(IsKnownExtension(QString()));
    // ExtensionOfCacheFile, by contrast, returns capitals without the dot. A query is cut off
    // first, so "a.mpeg?x=1" gives "MPEG", and a path ending in a slash has no extension.
    EXPECT_EQ(ExtensionOfCacheFile(QStringLiteral("photo[1].jpg")), QStringLiteral("JPG"));
    EXPECT_EQ(ExtensionOfCacheFile(QStringLiteral("a.mpeg?x=1")), QStringLiteral("MPEG"));
    EXPECT_EQ(ExtensionOfCacheFile(QStringLiteral("folder/")), QString());
}

// Movies and sounds of today's formats that the type rules leave as "OTHER" are told by their
// bytes, and by the server's content type where the bytes leave it open or say nothing; the
// code they get is one ClassOfType puts among the movies or the sounds.
TEST(CacheRules, TodaysMoviesAndSoundsAreToldByTheirBytesAndContentType)
{
    // Both containers open with the same four bytes, so these cannot tell WebM from Matroska. The
    // name "webm" or "matroska" further in has to be found.
    const QByteArray ebmlWebm = QByteArray("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm\x42\x87", 18);
    const QByteArray ebmlMkv = QByteArray("\x1A\x45\xDF\xA3\xA3\x42\x82\x88matroska\x42\x87", 18);
    // The page header is 6 + 20 + 2 = 28 bytes long, so the codec's mark that each case appends
    // begins at offset 28. It is built in pieces to keep its zeros.
    const QByteArray oggPage = QByteArray("OggS\x00\x02", 6) + QByteArray(20, '\0') + QByteArray("\x01\x1E", 2);
    struct Case
    {
        QByteArray bytes;
        const char *contentType;
        const char *code; // "" : no movie or sound
        TCacheClass cls;
        const char *description;
    };
    // The same bytes appear with different content types to show who decides: "ftypisom" alone is
    // "MP4", but with "audio/mp4" it is "M4A". The F of "\x7F\x46LAC" is written as an escape
    // because a plain F would be taken into the \x7F. The bytes FF FE begin with eleven set bits,
    // as an MPEG audio frame does, yet must not pass for a sound.
    const Case cases[] = {
        { ebmlWebm, "video/webm", "WEBM", TCacheClass::Movie, "Video, WebM" },
        { ebmlWebm, "", "WEBM", TCacheClass::Movie, "Video, WebM" },
        { ebmlWebm, "audio/webm", "WEBA", TCacheClass::Audio, "Audio, WebM" },
        { ebmlMkv, "", "MKV", TCacheClass::Movie, "Video, Matroska" },
        { ebmlMkv, "audio/x-matroska", "MKA", TCacheClass::Audio, "Audio, Matroska" },
        { oggPage + "\x01vorbis", "", "OGG", TCacheClass::Audio, "Audio, Ogg" },
        { oggPage + "OpusHead", "audio/ogg", "OPUS", TCacheClass::Audio, "Audio, Opus" },
        { oggPage + "\x80theora", "", "OGV", TCacheClass::Movie, "Video, Ogg" },
        { oggPage + "\x7F\x46LAC", "", "OGG", TCacheClass::Audio, "Audio, Ogg" },
        { oggPage + "unknown", "video/ogg", "OGV", TCacheClass::Movie, "Video, Ogg" },
        { QByteArray("\x00\x00\x01\x20"
                     "ftypM4A ",
                     12),
          "", "M4A", TCacheClass::Audio, "Audio, MP4" },
        { QByteArray("\x00\x00\x01\x20"
                     "ftypisom",
                     12),
          "", "MP4", TCacheClass::Movie, "Video, MP4" },
        { QByteArray("\x00\x00\x01\x20"
                     "ftypisom",
                     12),
          "audio/mp4", "M4A", TCacheClass::Audio, "Audio, MP4" },
        { QByteArray("fLaC\x00\x00\x00\x22", 8), "", "FLAC", TCacheClass::Audio, "Audio, FLAC" },
        // A length holding a zero byte hides "WAVEfmt" from the header text; the bytes still tell.
        { QByteArray("RIFF\x24\x10\x00\x00WAVEfmt ", 16), "", "WAV", TCacheClass::Audio, "Audio, Waveform" },
        { QByteArray("RIFF\x24\x10\x00\x00"
                     "AVI LIST",
                     16),
          "", "AVI", TCacheClass::Movie, "Video, AVI" },
        { QByteArray("\xFF\xFA\x90\x00", 4), "", "MP3", TCacheClass::Audio, "Audio, Mpeg Layer 3" },
        { QByteArray("\xFF\xF1\x50\x80", 4), "", "AAC", TCacheClass::Audio, "Audio, AAC" },
        { QByteArray("\xFF\xF9\x50\x80", 4), "", "AAC", TCacheClass::Audio, "Audio, AAC" },
        // Bytes that say nothing: the content type decides.
        { QByteArray("plain words"), "audio/mpeg", "MP3", TCacheClass::Audio, "Audio, Mpeg Layer 3" },
        { QByteArray("plain words"), "audio/ogg", "OGG", TCacheClass::Audio, "Audio, Ogg" },
        { QByteArray("plain words"), "video/webm", "WEBM", TCacheClass::Movie, "Video, WebM" },
        { QByteArray("plain words"), "audio/x-wav", "WAV", TCacheClass::Audio, "Audio, Waveform" },
        { QByteArray(), "audio/aac", "AAC", TCacheClass::Audio, "Audio, AAC" },
        // Neither tells a movie or a sound.
        { QByteArray("plain words"), "", "", TCacheClass::Other, "" },
        { QByteArray("plain words"), "text/plain", "", TCacheClass::Other, "" },
        { QByteArray("\xFF\xFE<\x00h\x00", 6), "", "", TCacheClass::Other, "" }, // UTF-16 text
        { QByteArray("\xFF\xFF\xFF\xFF", 4), "application/octet-stream", "", TCacheClass::Other, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString() + " " + c.contentType);
        const QString code = CurrentMediaType(QByteArray(c.contentType), c.bytes);
        EXPECT_EQ(code, QLatin1String(c.code));
        // An empty code has no class to look up, so the class and description in those rows are
        // fillers that are not compared.
        if (code.isEmpty())
            continue;
        QString description;
        // This ties the two functions together: a code that CurrentMediaType can return but
        // ClassOfType does not know would drop the entry out of the movies and sounds.
        EXPECT_EQ(ClassOfType(code, false, description), c.cls);
        EXPECT_EQ(description, QLatin1String(c.description));
    }

    // The content type as the entry's headers give it, any case, without its parameters.
    TCacheEntry entry;
    // Just the headers are set, in the form ReadCacheEntry leaves them, without the leading binary
    // bytes. The mixed case, the double blank and the parameter must all vanish from the result.
    entry.headers = QByteArray("HTTP/1.1 200 OK\0content-TYPE:  Audio/Ogg; codecs=vorbis\0Content-Length: 9\0\0", 75);
    EXPECT_EQ(CacheContentType(entry), QByteArray("audio/ogg"));
    // "X-Content-Type-Options" contains the wanted name. A search that did not hold to the start
    // of a header line and its colon would return a wrong value here.
    entry.headers = QByteArray("HTTP/1.1 200 OK\0X-Content-Type-Options: nosniff\0\0", 49);
    EXPECT_EQ(CacheContentType(entry), QByteArray());
}

TEST(CacheRules, NamesAndDomainsOfEntries)
{
    struct Case
    {
        const char *url;
        bool cookie;
        const char *name;
        const char *domain;
    };
    // The domain is the last two labels whatever they are, hence "co.uk" for the British host; a
    // numeric address stays whole and a host without a dot gives nothing. The port is dropped.
    // Names keep their percent codes but lose characters such as ':', '|' and '*'.
    const Case cases[] = {
        { "http://a.b.example.com:81/dir/my%20file.mp3?x=1", false, "my%20file.mp3", "example.com" },
        { "Cookie:bob@www.example.com/", true, "www.example.com", "example.com" },
        { "https://www.sub.example.co.uk/", false, "www.sub.example.co.uk", "co.uk" },
        { "http://127.0.0.1:8080/a/b.png", false, "b.png", "127.0.0.1" },
        { "http://localhost/x", false, "x", "" },
        { "http://host/a:b|c*.jpg", false, "abc.jpg", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        const QString name = CacheDisplayName(QLatin1String(c.url), c.cookie);
        EXPECT_EQ(name, QLatin1String(c.name));
        // For a cookie the domain is taken from the display name, for other entries from the URL,
        // so a wrong cookie name would show up here too.
        EXPECT_EQ(DomainForCacheList(c.cookie ? name : QLatin1String(c.url)), QLatin1String(c.domain));
    }
    // Decoding goes on past one round: "%2520" becomes "%20" and then a blank.
    EXPECT_EQ(DecodePercentForCache(QStringLiteral("a%2520b%3a%2Fc")), QStringLiteral("a b:/c"));
    // The blank is at index 60, while the last 30 of the 100 characters begin at index 70, so it
    // stays and the size is still 100.
    const QString hundred = QString(60, QLatin1Char('a')) + QStringLiteral(" ") + QString(39, QLatin1Char('b'));
    // Long names keep every character; only blanks where the last 30 characters begin go.
    EXPECT_EQ(CleanFileName(hundred, false).size(), 100);
    // Here the blank is at index 69, directly before the last 30 characters, and is removed: 100
    // characters become 99.
    const QString split = QString(69, QLatin1Char('a')) + QStringLiteral(" ") + QString(30, QLatin1Char('b'));
    EXPECT_EQ(CleanFileName(split, false), QString(69, QLatin1Char('a')) + QString(30, QLatin1Char('b')));
}

TEST_F(CacheEntries, CopiesGetTheirTypesEndingAndNeverReplaceAFile)
{
    struct Case
    {
        const char *caption, *type, *description, *local, *name;
    };
    // The short caption "clip" gets no ending, while "movieclip" does. A local file name that
    // carries the type's ending, "movieclip[1].flv", replaces the caption. The description
    // "Cookie" adds the prefix, and the slash of the path is dropped rather than replaced.
    const Case cases[] = {
        { "clip", "FLV", "Video, Flash", "f_0", "clip" },
        { "movieclip", "FLV", "Video, Flash", "f_0", "movieclip.flv" },
        { "movieclip", "FLV", "Video, Flash", "movieclip[1].flv", "movieclip[1].flv" },
        { "photo.jpg", "JPG", "Image, JPEG", "f_0", "photo.jpg" },
        { "www.example.com/path", "TXT", "Cookie", "f_0", "Cookie-www.example.compath.txt" },
        { "notes.txt", "TXT", "Cookie", "f_0", "Cookie-notes.txt" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(CopyNameForRow(QLatin1String(c.caption), QLatin1String(c.type), QLatin1String(c.description),
                                 QLatin1String(c.local)),
                  QLatin1String(c.name));
    }
    QString name = QStringLiteral("video-400000");
    // AddTypeExtension changes the name in place and leaves one that already has the ending alone,
    // so "song.mp3" does not become "song.mp3.mp3".
    AddTypeExtension(QStringLiteral("FLV"), name);
    EXPECT_EQ(name, QStringLiteral("video-400000.flv"));
    name = QStringLiteral("song.mp3");
    AddTypeExtension(QStringLiteral("MP3"), name);
    EXPECT_EQ(name, QStringLiteral("song.mp3"));

    // The folder ends in a slash because the expected paths are joined to it directly.
    const QString folder = tree->path(QStringLiteral("target/"));
    EXPECT_EQ(FreeTargetPath(folder, QStringLiteral("a.png")), folder + QStringLiteral("a.png"));
    // Each proposed file is written before the next call, which forces the search one step on.
    // Numbering starts at 2 and goes before the extension.
    WriteTestFile(folder + QStringLiteral("a.png"), "1");
    EXPECT_EQ(FreeTargetPath(folder, QStringLiteral("a.png")), folder + QStringLiteral("a (2).png"));
    WriteTestFile(folder + QStringLiteral("a (2).png"), "2");
    EXPECT_EQ(FreeTargetPath(folder, QStringLiteral("a.png")), folder + QStringLiteral("a (3).png"));

    // The name "x" says nothing, so the type code alone must mark these as runnable.
    for (const char *runnable : { "EXE", "JS", "VBS", "SCR", "HTA" })
        EXPECT_TRUE(IsRunnableType(QLatin1String(runnable), QStringLiteral("x"))) << runnable;
    // With the type "OTHER" the ending of the file name decides instead.
    EXPECT_TRUE(IsRunnableType(QStringLiteral("OTHER"), QStringLiteral("setup.sh")));
    EXPECT_TRUE(IsRunnableType(QStringLiteral("OTHER"), QStringLiteral("app.desktop")));
    EXPECT_FALSE(IsRunnableType(QStringLiteral("JPG"), QStringLiteral("photo.jpg")));
}
