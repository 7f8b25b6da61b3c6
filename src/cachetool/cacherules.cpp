/*
 * Reads the browser's cache entry files and holds the rules for typing, classing, naming and
 * playing what they contain. ReadCacheEntry comes first: it checks one entry file and stores the
 * offsets and headers in the TCacheEntry that the body readers and CacheContentType then rely on.
 * The type functions work from a name, the first bytes or the content type and yield short codes
 * in capitals, which ClassOfType turns into a class and a description. The naming functions turn a
 * URL or a list caption into a display name and a free path for a copy. The functions share no
 * changeable state; what one finds reaches another only through arguments and results.
 */
#include "cacherules.h"

#include <QRegularExpression>

#include <cstring>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace {

constexpr quint64 kInitialMagic = 0xfcfb6d1ba7725c30ULL;
constexpr quint64 kFinalMagic = 0xf4fa6f45970d41d8ULL;
constexpr qint64 kHeaderSize = 24; // magic, version, key length, key hash, padding
constexpr qint64 kEofSize = 24; // magic, flags, crc, stream size, padding
// When this bit is set in the last end record, a 32-byte key digest lies between the headers and
// that record, and ReadCacheEntry has to step over it.
constexpr quint32 kFlagHasKeySha256 = 2;

// Does no bounds check, so the caller must already hold 8 bytes from `at` on. ReadCacheEntry gets
// that from ReadAt, which fails unless the whole record was read.
quint64 U64(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

quint32 U32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// All or nothing: a read that comes up short counts as a failure, so after true `out` holds
// exactly `count` bytes. A count of 0 succeeds with an empty `out`, which is how an entry without
// stored headers gets through.
bool ReadAt(QFile &file, qint64 at, qint64 count, QByteArray &out)
{
    if (at < 0 || count < 0 || !file.seek(at))
        return false;
    out = file.read(count);
    return out.size() == count;
}

// The dots on both sides make this a match of whole codes: "MP" becomes ".MP." and is not found in
// ".MP4.MPG.". A list must therefore start and end with a dot. Case counts, so the code has to be
// in capitals.
bool InList(const char *list, const QString &code)
{
    return QLatin1String(list).contains(QLatin1Char('.') + code + QLatin1Char('.'));
}

} // namespace

// Works inwards from both ends of the file, which is laid out as header, key, body, end record,
// headers, optional key digest, end record. `entry` is written only after the last check has
// passed, so a false result leaves it as it was.
bool ReadCacheEntry(const QString &entryFile, TCacheEntry &entry)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    QByteArray head;
    // The smallest size that is looked at is 72 bytes: one header and two end records. This also
    // keeps the read of the last end record from starting before the file does.
    if (size < kHeaderSize + 2 * kEofSize || !ReadAt(file, 0, kHeaderSize, head) || U64(head, 0) != kInitialMagic)
        return false;
    const qint64 keyLength = U32(head, 12);
    QByteArray key;
    // The length comes from the file, so it is held against the file size before that many bytes
    // are read.
    if (keyLength <= 0 || kHeaderSize + keyLength > size || !ReadAt(file, kHeaderSize, keyLength, key))
        return false;
    // The last end record: the headers' size, and whether a key digest precedes it.
    QByteArray eof;
    if (!ReadAt(file, size - kEofSize, kEofSize, eof) || U64(eof, 0) != kFinalMagic)
        return false;
    const qint64 headersSize = U32(eof, 16);
    const qint64 digest = (U32(eof, 8) & kFlagHasKeySha256) ? 32 : 0;
    // Counted back from the end, as only the last record tells how long the headers are. With a
    // size of 1000, a digest, 300 bytes of headers and a 40-byte key, the headers start at 1000 -
    // 24 - 32 - 300 = 644, the body ends at 620 and starts at 64, which leaves 556 bytes of body.
    const qint64 headersStart = size - kEofSize - digest - headersSize;
    const qint64 bodyEnd = headersStart - kEofSize;
    const qint64 bodyStart = kHeaderSize + keyLength;
    QByteArray bodyEof;
    // A headers size too large for the file pushes bodyEnd below bodyStart and is caught here,
    // before anything is read. The magic number of the body's own end record then confirms that
    // the computed position is right.
    if (headersSize < 0 || bodyEnd < bodyStart || !ReadAt(file, bodyEnd, kEofSize, bodyEof) ||
        U64(bodyEof, 0) != kFinalMagic)
        return false;
    QByteArray headers;
    if (!ReadAt(file, headersStart, headersSize, headers))
        return false;

    entry.entryFile = entryFile;
    const QString keyText = QString::fromUtf8(key);
    // A key may hold several parts separated by blanks; the last one is the resource's own URL.
    entry.url = keyText.section(QLatin1Char(' '), -1);
    // The key starts with the cache's own marks ("1/0/"): the URL begins with its scheme.
    const qsizetype scheme = entry.url.indexOf(QRegularExpression(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*:")));
    if (scheme > 0)
        entry.url = entry.url.mid(scheme);
    entry.bodyOffset = bodyStart;
    entry.bodySize = bodyEnd - bodyStart;
    // The headers are kept as zero-separated lines from the status line on.
    const qsizetype status = headers.indexOf("HTTP/");
    entry.headers = status >= 0 ? headers.mid(status) : QByteArray();
    // The time comes from the entry file's modification date, not from anything stored inside the
    // entry.
    entry.lastAccess = QFileInfo(entryFile).lastModified();
    return true;
}

// Returns the bytes as they are stored, without undoing a content encoding. The result is shorter
// than `count` for a small body and empty when the file can't be opened or positioned.
QByteArray ReadCacheBodyStart(const TCacheEntry &entry, qint64 count)
{
    QFile file(entry.entryFile);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.bodyOffset))
        return {};
    // Without the limit to bodySize a small body would be followed by its end record and the
    // headers, and type detection would see those as content.
    return file.read(qMin(count, entry.bodySize));
}

// Copies in pieces of at most 1 MiB, so a long video is never held in memory whole. An empty body
// gives an empty file and counts as success.
bool ExtractCacheBody(const TCacheEntry &entry, const QString &target)
{
    QFile source(entry.entryFile);
    if (!source.open(QIODevice::ReadOnly) || !source.seek(entry.bodyOffset))
        return false;
    // QSaveFile writes to a temporary file and puts it in the target's place only at commit, so a
    // copy that breaks off leaves an existing target unchanged.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    qint64 left = entry.bodySize;
    while (left > 0) {
        const QByteArray chunk = source.read(qMin<qint64>(left, 1 << 20));
        // An empty piece while bytes are still due means the entry file ended early or could not
        // be read; the half-made copy is then dropped instead of being kept as a short file.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
        left -= chunk.size();
    }
    return out.commit();
}

// Searches the whole tree below the cache path, since data folders may lie at different depths.
// Symbolic links are not followed. The results end in "/" so that a file name can be added
// directly, and are sorted because the iterator promises no order.
QStringList CacheDataFolders(const QString &cachePath)
{
    QStringList folders;
    // An unset cache path yields an empty list without starting a walk.
    if (cachePath.isEmpty())
        return folders;
    QDirIterator it(cachePath, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString dir = it.next();
        if (QFileInfo(dir).fileName() == QLatin1String("Cache_Data"))
            folders << dir + QLatin1Char('/');
    }
    folders.sort();
    return folders;
}

// One text searched for ".CODE.", so every piece must begin and end with a dot. Where two pieces
// meet there are two dots in a row, which IsKnownExtension has to allow for.
QString KnownExtensionsText()
{
    return QStringLiteral(".FLV.AVI.MPG.MPEG.MPE.WMV.MP4.F4V.F4P.RAM.RM.MOV.QT.ASF.WMD."
                          ".MP3.WMA.MPA.MP2.M1V.WAV.F4A.F4B.MID."
                          ".GIF."
                          ".JPG.JPEG.JPE.JFIF.PNG.BMP.ICO.CUR.PSD.PDD.PSP.EPS.TIF.TIFF."
                          ".DOC.ZIP.RAR.PDF.XML.PPS.PPT.RTF."
                          ".TXT.UTXT."
                          ".HTM.HTML.CSS.HTC.ASP.ASPX.JSP.PHP.PHP3.MHT.MHTML.PHTML.SHTML.SHTM.XHT.XHTM.XHTML.ECE.CFM."
                          ".JS.JSON.ASHX.AXD.VBS."
                          ".EXE.DLL.OCX.SCR.DRV."
                          ".SWF.SCB.DID.");
}

QString ExtensionOfCacheFile(const QString &path)
{
    const QString s = path.trimmed();
    if (s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\')))
        return {};
    QString t = s.left(s.indexOf(QLatin1Char('?')) >= 0 ? s.indexOf(QLatin1Char('?')) : s.size()).toUpper();
    t = t.right(6);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    return dot >= 0 ? t.mid(dot + 1).trimmed() : QString();
}

bool IsKnownExtension(const QString &code)
{
    const QString probe = QLatin1Char('.') + code + QLatin1Char('.');
    // An empty code makes the probe "..", which does occur where the pieces of the known list
    // join; without the first test a name without an extension would pass as known.
    return probe != QLatin1String("..") && KnownExtensionsText().contains(probe);
}

// Tries the signatures in turn and the first match wins, so the order of the tests is part of the
// result. Binary marks come first, then words that hint at a kind of text. Empty input returns the
// default result, while bytes that match nothing end as "OTHER" with "?".
THeaderType DetectHeaderType(const QByteArray &bytes)
{
    THeaderType r;
    const QByteArray b = bytes.left(200);
    if (b.isEmpty())
        return r;
    // The word tests look only at what precedes the first zero byte, while the signature tests use
    // all of the up to 200 bytes.
    const QByteArray text = b.left(b.indexOf('\0') >= 0 ? b.indexOf('\0') : b.size());
    // The length is passed separately because some signatures contain zero bytes, at which a
    // string comparison would stop.
    auto starts = [&b](const char *p, int n) { return b.size() >= n && std::memcmp(b.constData(), p, n) == 0; };
    auto set = [&r](const char *code, const char *description = "") {
        r.code = QString::fromLatin1(code);
        r.description = QString::fromLatin1(description);
        return r;
    };
    if (starts("\xFF\xD8\xFF", 3) || text.contains("Exif"))
        return set("JPG");
    if (starts("GIF", 3))
        return set("GIF");
    if (starts("\x89PNG", 4))
        return set("PNG");
    if (starts("BM", 2))
        return set("BMP");
    if (starts("FLV", 3))
        return set("FLV");
    if (starts("\x30\x26\xB2", 3))
        return set("WMV");
    if (starts("PK", 2))
        return set("ZIP");
    if (starts("Rar", 3))
        return set("RAR");
    if (starts("%PD", 3))
        return set("PDF");
    if (starts(".RM", 3))
        return set("RM");
    if (starts(".sn", 3))
        return set("AU");
    if (starts("DID", 3))
        return set("DID");
    if (starts("CWS", 3) || starts("FWS", 3))
        return set("SWF");
    if (starts("\x00\x00\x01\x00", 4))
        return set("ICO");
    if (starts("\xD0\xCF\x11", 3))
        return set("DOC");
    // An MP4 file opens with the 32-bit size of its first box, high byte first; a size of 24 is
    // stored as 00 00 00 18. An icon has 01 as its third byte, so the two tests don't meet.
    if (starts("\x00\x00\x00", 3))
        return set("MP4");
    if (text.contains("RIFF")) {
        if (text.contains("AVI LIST"))
            return set("AVI");
        if (text.contains("WAVEfmt"))
            return set("WAV");
        return r;
    }
    if (starts("ID3", 3) || starts("\xFF\xF3", 2) || starts("\xFF\xFB", 2))
        return set("MP3");
    // Text with a UTF-8 byte order mark stops here and isn't examined for markup or script words.
    if (starts("\xEF\xBB\xBF", 3))
        return set("UTXT");
    if (text.contains("moov"))
        return set("MOV");
    if (starts("MZ", 2))
        return set("EXE");
    // From here on the comparison ignores case and leading blanks, so the words below have to be
    // written in capitals. Latin-1 gives one character for each byte and so can't fail on any
    // encoding.
    const QString T = QString::fromLatin1(text).toUpper().trimmed();
    auto has = [&T](const char *p) { return T.contains(QLatin1String(p)); };
    auto begins = [&T](const char *p) { return T.startsWith(QLatin1String(p)); };
    if (begins("<HTM") || begins("<!DOCTYPE HTM"))
        return set("HTML");
    if (begins("<?XML"))
        return set("XML");
    // Visual Basic is tried before Javascript, and the form of a call can decide: document.write
    // "x" matches here, while document.write("x") falls through to the bracket tests below.
    if (has("VBSCRIPT") || has(".WRITE \"") || has("CONST ") || has("VBS ") || has("DIM "))
        return set("VBS");
    if (has("JAVASCRIPT LIBRARY"))
        return set("JS", "Javascript Library");
    if (begins("JAVASCRIPT") || begins("VAR ") || has(".WRITE(") || has(".WRITE (") || has("IF (") || has("();") ||
        has("( );") || has("( ) ;") || has("=="))
        return set("JS");
    if (has("FUNCTION")) {
        if (has("{"))
            return set("JS");
        if (has("END FUNCTION"))
            return set("VBS");
        return r;
    }
    // Takes any other text that opens with a tag, so the HTML and <?XML tests must stay ahead of
    // it.
    if (begins("<"))
        return set("XML", "Custom XML");
    if (begins("GA_GOOGLE"))
        return set("HTML", "Google-DoubleClick Ads");
    if (begins("WINDOW.GOOGLE.AC"))
        return set("OTHER", "Google Autosuggest");
    if (begins("WINDOW.YT.WWW"))
        return set("OTHER", "YouTube Autosuggest");
    if (has("CONNECT.FACEBOOK.NET"))
        return set("OTHER", "Facebook Connect");
    if (begins("[{\"") || begins("{\"") || has("{\"ERROR"))
        return set("JSON");
    return set("OTHER", "?");
}

// Goes through the lists in a fixed order and overwrites `description` with the text of the row
// that matches. The incoming description survives only for a code on no list: "Google Autosuggest"
// with OTHER is kept, "Javascript Library" with JS becomes "Script, Javascript". The code must be
// in capitals.
TCacheClass ClassOfType(const QString &code, bool isCookie, QString &description)
{
    struct Row
    {
        const char *codes;
        const char *text;
    };
    static const Row movies[] = { { ".FLV.", "Video, Flash" },
                                  { ".AVI.", "Video, AVI" },
                                  { ".MPG.MPEG.MPE.", "Video, Mpeg" },
                                  { ".WMV.", "Video, Windows Media" },
                                  { ".MP4.F4V.", "Video, MP4" },
                                  { ".F4P.", "Video, MP4 Protected" },
                                  { ".RAM.RM.", "Video, Realplayer" },
                                  { ".MOV.QT.", "Video, QuickTime" },
                                  { ".ASF.", "Video, Streaming" },
                                  { ".WMD.", "Windows Media Download" },
                                  // Codes only CurrentMediaType gives (their extensions are no
                                  // known ones, so a name never gives them).
                                  { ".WEBM.", "Video, WebM" },
                                  { ".MKV.", "Video, Matroska" },
                                  { ".OGV.", "Video, Ogg" } };
    static const Row audio[] = { { ".MP3.", "Audio, Mpeg Layer 3" },
                                 { ".WMA.", "Audio, Windows Media" },
                                 { ".MPA.", "Audio, Mpeg (various)" },
                                 { ".MP2.", "Audio, Mpeg Layer 2" },
                                 { ".M1V.", "Audio/Video, Mpeg-1" },
                                 { ".WAV.", "Audio, Waveform" },
                                 { ".F4A.", "Audio, Flash" },
                                 { ".F4B.", "Audio, Flash (audio book)" },
                                 { ".MID.", "Audio, Midi" },
                                 { ".WEBA.", "Audio, WebM" },
                                 { ".MKA.", "Audio, Matroska" },
                                 { ".OGG.", "Audio, Ogg" },
                                 { ".OPUS.", "Audio, Opus" },
                                 { ".FLAC.", "Audio, FLAC" },
                                 { ".M4A.", "Audio, MP4" },
                                 { ".AAC.", "Audio, AAC" } };
    static const Row pictures[] = { { ".JPG.JPEG.JPE.JFIF.", "Image, JPEG" },
                                    { ".PNG.", "Image, PNG" },
                                    { ".BMP.", "Image, Bitmap" },
                                    { ".ICO.", "Image, Icon" },
                                    { ".CUR.", "Image, Cursor" },
                                    { ".PSD.PDD.", "Image, Photoshop" },
                                    { ".PSP.", "Image, Paint Shop Pro" },
                                    { ".EPS.", "Image, Postscript" },
                                    { ".TIF.TIFF.", "Image, TIFF" } };
    static const Row documents[] = { { ".DOC.", "Document, MS Word" },
                                     { ".ZIP.", "Document, Zip Archive" },
                                     { ".RAR.", "Document, Rar Archive" },
                                     { ".PDF.", "Document, PDF" },
                                     { ".XML.", "Document, XML" },
                                     { ".PPS.", "Document, Powerpoint Slideshow" },
                                     { ".PPT.", "Document, Powerpoint Presentation" },
                                     { ".RTF.", "Document, Rich Text" } };
    static const Row texts[] = { { ".TXT.", "Text" }, { ".UTXT.", "Text/Script, UTF-8" } };
    static const Row scripts[] = { { ".JS.", "Script, Javascript" },
                                   { ".JSON.", "Javascript Object Notation (text)" },
                                   { ".ASHX.AXD.", "Script Resource, Dreamweaver" },
                                   { ".VBS.", "Script, Visual Basic" } };
    static const Row active[] = { { ".SWF.", "Object, Shockwave Flash" },
                                  { ".DID.", "Object, Acrobat Distiller" },
                                  { ".SCB.", "Object, Scribd Asset" },
                                  { ".EXE.DLL.OCX.SCR.DRV.", "Active Content (caution)" } };
    static const Row pages[] = {
        { ".HTM.", "Web Page, HTM" },        { ".HTML.", "Web Page, HTML" },   { ".CSS.", "Cascading Style Sheet" },
        { ".HTC.", "HTML Component" },       { ".ASP.", "Web Page, ASP" },     { ".ASPX.", "Web Page, ASPX" },
        { ".JSP.", "Web Page, JSP" },        { ".PHP.", "Web Page, PHP" },     { ".PHP3.", "Web Page, PHP3" },
        { ".MHT.", "Web Page, MHT" },        { ".MHTML.", "Web Page, MHTML" }, { ".PHTML.", "Web Page, PHTML" },
        { ".SHTML.", "Web Page, SHTML" },    { ".SHTM.", "Web Page, SHTM" },   { ".CFM.", "Web Page, Cold Fusion" },
        { ".ECE.", "Web Page, Oracle App" }, { ".XHT.", "Web Page, XHT" },     { ".XHTM.", "Web Page, XHTM" },
        { ".XHTML.", "Web Page, XHTML" }
    };
    // Takes the table as a generic parameter so that one lambda serves arrays of different
    // lengths.
    auto find = [&code, &description](const auto &rows) {
        for (const Row &row : rows)
            if (InList(row.codes, code)) {
                description = QString::fromLatin1(row.text);
                return true;
            }
        return false;
    };
    if (find(movies))
        return TCacheClass::Movie;
    if (find(audio))
        return TCacheClass::Audio;
    // GIF has a class of its own, apart from the other pictures, and is therefore absent from the
    // picture table.
    if (code == QLatin1String("GIF")) {
        description = QStringLiteral("Image, GIF");
        return TCacheClass::Gif;
    }
    if (find(pictures))
        return TCacheClass::Picture;
    if (find(documents))
        return TCacheClass::Document;
    // The place of this test matters: a cookie whose code is TXT is still a cookie, but a code
    // from the media, picture or document tables has already decided the class above.
    if (isCookie) {
        description = QStringLiteral("Cookie");
        return TCacheClass::Cookie;
    }
    if (find(texts))
        return TCacheClass::Text;
    if (find(scripts))
        return TCacheClass::Script;
    if (find(active))
        return TCacheClass::Active;
    if (find(pages))
        return TCacheClass::WebPage;
    if (description.isEmpty())
        description = QStringLiteral("Other");
    return TCacheClass::Other;
}

// Returns the first Content-Type line without its parameters and in small letters: "Content-Type:
// Video/MP4; codecs=x" gives "video/mp4". CurrentMediaType compares with exactly this form.
// Without such a line the result is empty.
QByteArray CacheContentType(const TCacheEntry &entry)
{
    for (const QByteArray &line : entry.headers.split('\0')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "content-type")
            continue;
        QByteArray value = line.mid(colon + 1);
        const qsizetype semicolon = value.indexOf(';');
        if (semicolon >= 0)
            value.truncate(semicolon);
        return value.trimmed().toLower();
    }
    return {};
}

// Trusts the bytes before the server's content type. The type is used to tell sound from video in
// a container that can hold either, and as the last resort when the bytes name nothing. An empty
// result means neither gave a media type.
QString CurrentMediaType(const QByteArray &contentType, const QByteArray &firstBytes)
{
    const QByteArray b = firstBytes.left(200);
    const bool audioType = contentType.startsWith("audio/");
    // Checks the length first, so bytes too short for a signature simply don't match.
    auto at = [&b](qsizetype offset, const char *p, qsizetype n) {
        return b.size() >= offset + n && std::memcmp(b.constData() + offset, p, size_t(n)) == 0;
    };
    auto code = [](const char *c) { return QString::fromLatin1(c); };

    // Containers that hold sound or pictures: the codec's header (Ogg) or the content type
    // (WebM, Matroska, MP4) tells which.
    if (at(0, "\x1A\x45\xDF\xA3", 4)) { // EBML: WebM or Matroska by its document type
        const bool webm = b.contains("webm") || contentType.endsWith("/webm");
        return webm ? code(audioType ? "WEBA" : "WEBM") : code(audioType ? "MKA" : "MKV");
    }
    if (at(0, "OggS", 4)) {
        // Theora is looked for first because a video file usually carries a sound stream as well,
        // and a Vorbis or Opus header would otherwise make it audio.
        if (b.contains("\x80theora"))
            return code("OGV");
        if (b.contains("OpusHead"))
            return code("OPUS");
        // The F of FLAC is written as \x46 because a plain F after \x7F would be read as another
        // digit of the hex escape.
        if (b.contains("\x01vorbis") || b.contains("\x7F\x46LAC") || b.contains("Speex"))
            return code("OGG");
        return code(contentType.startsWith("video/") ? "OGV" : "OGG");
    }
    if (at(4, "ftyp", 4)) {
        // The four bytes after "ftyp" are the major brand. The three brands listed mean audio
        // whatever the server says; with another brand an audio content type decides.
        if (at(8, "M4A ", 4) || at(8, "M4B ", 4) || at(8, "M4P ", 4) || audioType)
            return code("M4A");
        return code("MP4");
    }
    if (at(0, "fLaC", 4))
        return code("FLAC");
    if (at(0, "RIFF", 4) && at(8, "WAVE", 4))
        return code("WAV");
    if (at(0, "RIFF", 4) && at(8, "AVI ", 4))
        return code("AVI");
    if (at(0, "ID3", 3))
        return code("MP3");
    // An MPEG audio frame starts with eleven set bits. The casts are needed because char may be
    // signed, and 0xFF would then compare as -1.
    if (b.size() >= 2 && quint8(b[0]) == 0xFF && (quint8(b[1]) & 0xE0) == 0xE0) {
        const int layer = (quint8(b[1]) >> 1) & 3; // MPEG audio frame: 1 = layer III, 0 = ADTS (AAC)
        // For FF FB the layer bits are 1 and the version bits 0x18, so it is MP3; 0x08 is the
        // reserved version and is turned down. FF F1 has layer bits 0 and a twelfth sync bit, so
        // it is AAC. A UTF-16 mark, FF FE, has layer bits 3 and matches neither.
        if (layer == 1 && (quint8(b[1]) & 0x18) != 0x08)
            return code("MP3");
        if (layer == 0 && (quint8(b[1]) & 0xF0) == 0xF0)
            return code("AAC");
    }
    if (at(0, "ADIF", 4))
        return code("AAC");

    // Bytes that name nothing: the server's content type.
    static const struct
    {
        const char *type;
        const char *code;
    } types[] = {
        { "video/webm", "WEBM" },      { "audio/webm", "WEBA" },   { "video/x-matroska", "MKV" },
        { "audio/x-matroska", "MKA" }, { "video/ogg", "OGV" },     { "audio/ogg", "OGG" },
        { "application/ogg", "OGG" },  { "audio/opus", "OPUS" },   { "video/mp4", "MP4" },
        { "audio/mp4", "M4A" },        { "audio/x-m4a", "M4A" },   { "audio/m4a", "M4A" },
        { "audio/flac", "FLAC" },      { "audio/x-flac", "FLAC" }, { "audio/wav", "WAV" },
        { "audio/x-wav", "WAV" },      { "audio/wave", "WAV" },    { "audio/vnd.wave", "WAV" },
        { "audio/mpeg", "MP3" },       { "audio/mp3", "MP3" },     { "audio/aac", "AAC" },
        { "audio/aacp", "AAC" },       { "audio/x-aac", "AAC" },
    };
    // The comparison is exact, so parameters such as "; codecs=" must already be gone, as they are
    // in what CacheContentType returns.
    for (const auto &t : types)
        if (contentType == t.type)
            return code(t.code);
    return {};
}

QString LastUrlSegment(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return QStringLiteral("blankname.1");
    if (s.endsWith(QLatin1Char('/')))
        return {};
    return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1);
}

// Removes characters that file systems refuse in names. With `keepSlashes` the slashes and the
// question mark stay, for text that is still a path or a URL. The result is never blank: if
// nothing else is left it is "(temporary)".
QString CleanFileName(const QString &text, bool keepSlashes)
{
    QString r;
    for (const QChar c : text) {
        if (QStringLiteral(":;*\"<>|").contains(c))
            continue;
        if (!keepSlashes && QStringLiteral("\\/?").contains(c))
            continue;
        r += c;
    }
    if (r.size() > 70)
        r = r.left(r.size() - 30).trimmed() + r.right(30).trimmed();
    if (r.trimmed().isEmpty())
        return QStringLiteral("(temporary)");
    return r;
}

QString DropTrailingSlash(const QString &text)
{
    return text.endsWith(QLatin1Char('/')) ? text.left(text.size() - 1) : text;
}

QString DecodePercentForCache(const QString &text)
{
    QString s = text;
    // Percent signs are decoded first, and repeatedly, so that text encoded twice comes out plain:
    // "%253F" becomes "%3F" and then "?" below. Each pass shortens the text by two characters, so
    // the loop ends.
    while (s.contains(QLatin1String("%25")))
        s.replace(s.indexOf(QLatin1String("%25")), 3, QStringLiteral("%"));
    // The replacement respects case, which is why codes with a hex letter are listed in both
    // spellings.
    static const char *const codes[][2] = {
        { "%20", " " }, { "%21", "!" }, { "%22", "\"" }, { "%23", "#" }, { "%24", "$" }, { "%26", "&" }, { "%27", "'" },
        { "%28", "(" }, { "%29", ")" }, { "%40", "@" },  { "%60", "`" }, { "%2A", "*" }, { "%2B", "+" }, { "%2C", "," },
        { "%2D", "-" }, { "%2E", "." }, { "%2F", "/" },  { "%3A", ":" }, { "%3B", ";" }, { "%3C", "<" }, { "%3D", "=" },
        { "%3E", ">" }, { "%3F", "?" }, { "%5B", "[" },  { "%5D", "]" }, { "%5F", "_" }, { "%7E", "~" }, { "%2a", "*" },
        { "%2b", "+" }, { "%2c", "," }, { "%2d", "-" },  { "%2e", "." }, { "%2f", "/" }, { "%3a", ":" }, { "%3b", ";" },
        { "%3c", "<" }, { "%3d", "=" }, { "%3e", ">" },  { "%3f", "?" }, { "%5b", "[" }, { "%5d", "]" }, { "%5f", "_" },
        { "%7e", "~" },
    };
    for (const auto &code : codes) {
        const QString from = QLatin1String(code[0]);
        const QString to = QLatin1String(code[1]);
        // Each code is replaced where it stands; what a replacement forms is not read again.
        s.replace(from, to);
    }
    return s;
}

bool HasLetterOrHyphen(const QString &text)
{
    const QString up = text.toUpper();
    for (const QChar c : up)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-'))
            return true;
    return false;
}

QString DomainForCacheList(const QString &url)
{
    QString s = DecodePercentForCache(url);
    if (s.startsWith(QLatin1String("HTTP://"), Qt::CaseInsensitive))
        s = s.mid(7, 200).trimmed();
    else if (s.startsWith(QLatin1String("HTTPS://"), Qt::CaseInsensitive))
        s = s.mid(8, 200).trimmed();
    // The colon cuts off a port. For a scheme other than the two above it leaves just the scheme,
    // such as "ftp", which has no dot and so ends as an empty result.
    for (const QChar stop : { QLatin1Char('/'), QLatin1Char('"'), QLatin1Char(' '), QLatin1Char('\t'),
                              QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char(':') }) {
        const qsizetype at = s.indexOf(stop);
        if (at >= 0)
            s = s.left(at);
    }
    if (s.startsWith(QLatin1String("WWW."), Qt::CaseInsensitive))
        s = s.mid(4).trimmed();
    for (int i = 0; i < 50; ++i) {
        if (!s.isEmpty() && s.at(0).isDigit() && s.size() < 16 && !HasLetterOrHyphen(s))
            break;
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        const QString rest = dot >= 0 ? s.mid(dot + 1) : QString();
        // Dropping the first label is allowed only while a dot remains in the rest, so two labels
        // are left at the end.
        if (!rest.contains(QLatin1Char('.')))
            break;
        s = rest;
    }
    return s.contains(QLatin1Char('.')) ? s : QString();
}

QString CacheDisplayName(const QString &url, bool isCookie)
{
    QString s = url.contains(QLatin1Char('@')) ? url.mid(url.indexOf(QLatin1Char('@')) + 1).left(260) : url;
    s = DropTrailingSlash(s);
    if (s.contains(QLatin1Char('?')))
        s = s.left(s.indexOf(QLatin1Char('?')));
    if (isCookie)
        return s;
    return CleanFileName(LastUrlSegment(s), false);
}

// Appends the type's extension unless the name already has a known one: "download" with PNG
// becomes "download.png", while "cat.gif" with PNG is left alone. `typeCode` must be in capitals,
// since it is compared with the name's extension in that form.
void AddTypeExtension(const QString &typeCode, QString &name)
{
    const QString tail = name.right(6);
    const qsizetype dot = tail.indexOf(QLatin1Char('.'));
    QString ext = dot >= 0 ? tail.mid(dot + 1).toUpper().trimmed() : QString();
    // Stands for "no extension"; it is not in the known list, so the type's extension gets added.
    if (ext.isEmpty())
        ext = QStringLiteral("UNK");
    if (!KnownExtensionsText().contains(QLatin1Char('.') + ext + QLatin1Char('.')) && ext != typeCode)
        name += QLatin1Char('.') + typeCode.toLower();
}

QString CopyNameForRow(const QString &caption, const QString &typeCode, const QString &description,
                       const QString &localFile)
{
    // Positions count from 1 as the rule states them: d is the first dot's, 0 when none.
    const qsizetype d = caption.indexOf(QLatin1Char('.')) + 1;
    const qsizetype n = caption.size();
    QString name = caption;
    // A first dot close to the end is taken as the start of an extension. "cat.jpg" has d = 4 and
    // n = 7, and 4 < 2 fails, so it stays; "download1" has d = 0 and n = 9, and 0 < 4 holds, so it
    // gets one.
    if (d < n - 5) {
        const qsizetype bracket = localFile.indexOf(QLatin1Char('[')) + 1;
        // A bracket near the end of the local file name is a copy number, and it is carried over
        // with the extension: "photo[1].jpg" adds "[1].jpg".
        if (bracket > 0 && bracket > localFile.size() - 10)
            name += localFile.mid(bracket - 1);
        else
            name += QLatin1Char('.') + typeCode.toLower();
    }
    // Cookies are saved as text: "example.com" becomes "Cookie-example.com.txt". Cleaning is
    // needed here because a cookie's caption can contain the slashes of its path.
    if (description.trimmed() == QLatin1String("Cookie")) {
        name = QStringLiteral("Cookie-") + CleanFileName(name, false);
        if (name.right(4).toUpper() != QLatin1String(".TXT"))
            name += QStringLiteral(".txt");
    }
    return name;
}

// Counts up from 2 until a name is unused: "cat.jpg", "cat (2).jpg", "cat (3).jpg". Nothing is
// created or reserved, so a caller that copies several files must write each one before asking for
// the next path.
QString FreeTargetPath(const QString &folder, const QString &name)
{
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QString path = dir + name;
    if (!QFileInfo::exists(path))
        return path;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place belongs to the stem, so ".profile" becomes ".profile (2)" and not "
    // (2).profile".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int i = 2;; ++i) {
        path = dir + stem + QStringLiteral(" (%1)").arg(i) + ext;
        if (!QFileInfo::exists(path))
            return path;
    }
}

// Turns an encoded blank into an underscore, unlike DecodePercentForCache, which gives a real
// blank.
QString DecodeBlanksAndBrackets(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("%20"), QLatin1String("_"));
    s.replace(QLatin1String("%5B"), QLatin1String("["));
    s.replace(QLatin1String("%5D"), QLatin1String("]"));
    s.replace(QLatin1String("%5b"), QLatin1String("["));
    s.replace(QLatin1String("%5d"), QLatin1String("]"));
    return s;
}

// Puts the size into a name that lacks its type's extension: "clip" with MP4 and "340K" becomes
// "clip-340K.mp4". A caption that already ends in the extension, in any case, is kept.
QString SingleCopyName(const QString &caption, const QString &typeCode, const QString &sizeText)
{
    const QString t = typeCode.trimmed();
    QString name;
    if (!caption.toUpper().endsWith(QLatin1Char('.') + t.toUpper()))
        name = caption + QLatin1Char('-') + sizeText + QLatin1Char('.') + t.toLower();
    else
        name = caption;
    AddTypeExtension(t, name);
    for (const char *code : { "%20", "%5B", "%5D", "%5b", "%5d" })
        if (name.contains(QLatin1String(code)))
            return DecodeBlanksAndBrackets(name);
    return name;
}

// Includes GIF, which ClassOfType keeps as a separate class.
bool IsPictureType(const QString &code)
{
    return InList(".GIF.JPG.JPEG.JPE.JFIF.PNG.BMP.ICO.CUR.PSD.PDD.PSP.EPS.TIF.TIFF.", code.toUpper());
}

// Narrower than TCacheClass::Movie: WEBM, MKV and OGV are movies for ClassOfType but are not
// listed here.
bool IsMovieType(const QString &code)
{
    return InList(".FLV.AVI.MPG.MPEG.MPE.WMV.MP4.F4V.F4P.RAM.RM.MOV.QT.ASF.WMD.", code.toUpper());
}

bool IsMediaPlayerType(const QString &code)
{
    return InList(".MP3.WMV.AVI.MPG.MPEG.WMA.MPA.MP2.M1V.WAV.MID.ASF.ASX.MOV.", code.toUpper());
}

// Has no code in common with IsMediaPlayerType. ChoosePlayer needs that, since a code in both
// lists would be redirected by each player to the other.
bool IsFlashType(const QString &code)
{
    return InList(".FLV.F4V.F4P.F4A.F4B.MP4.", code.toUpper());
}

// `flashPlayer` tells which player is asking. WMV in the flash player gives Redirect, or Play when
// forced; RM is on neither player's list and plays where it is. Forcing lifts only the redirect,
// not the refusal of a type that is no movie. An empty header means the type is unknown, and
// playing is then attempted.
TPlayChoice ChoosePlayer(bool flashPlayer, const QString &header, bool forced)
{
    if (header.isEmpty())
        return TPlayChoice::Play;
    if (!IsMovieType(header))
        return TPlayChoice::Refuse;
    if (!forced && (flashPlayer ? IsMediaPlayerType(header) : IsFlashType(header)))
        return TPlayChoice::Redirect;
    return TPlayChoice::Play;
}

// Either sign is enough: a file typed JPG but named "photo.jpg.sh" counts as runnable, and so does
// one typed EXE under a harmless name. Only the part after the last dot of the name is looked at,
// and case doesn't matter.
bool IsRunnableType(const QString &typeCode, const QString &fileName)
{
    static const char *const runnable = ".EXE.DLL.OCX.SCR.DRV.COM.BAT.CMD.PIF.MSI.HTA.LNK.JS.JSE.VBS.VBE.WSF.WSH.PS1."
                                        "SWF.SH.BASH.CSH.KSH.ZSH.PL.PY.RB.DESKTOP.APPIMAGE.RUN.BIN.JAR.DEB.RPM.";
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    return InList(runnable, typeCode.toUpper()) || (!ext.isEmpty() && InList(runnable, ext));
}
