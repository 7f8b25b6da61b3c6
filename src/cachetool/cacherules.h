#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The web engine's disk cache as the cache and media tool reads it, and the rules that name,
// type and sort its entries.
//
// The engine keeps one file "<hash>_0" per entry in its cache folder ".../Cache/Cache_Data/":
// a header (magic 0xfcfb6d1ba7725c30, version, key length, key hash), the key (the URL is its
// last blank-separated part), the body, an end record (magic 0xf4fa6f45970d41d8), the response
// headers and a last end record giving their size (an optional 32-byte key digest precedes it).

// One entry of the cache, as read from its file.
struct TCacheEntry
{
    QString entryFile; // the cache's file of the entry
    QString url; // the source URL
    qint64 bodyOffset = 0;
    qint64 bodySize = 0;
    QByteArray headers; // the response headers, one line per zero-separated piece
    QDateTime lastAccess;
    // A cookie row's host and path (its body is the cookies' text in a file of the tool's own).
    QString cookieHost;
    QString cookiePath;
};

// Reads one cache file; false when it is no complete cache entry.
bool ReadCacheEntry(const QString &entryFile, TCacheEntry &entry);
// The first `count` bytes of the entry's body (fewer when it is shorter).
QByteArray ReadCacheBodyStart(const TCacheEntry &entry, qint64 count);
// Writes the entry's body, byte for byte, to `target` (written whole under a temporary name and
// then renamed, so a failed copy leaves no half file). False when it could not.
bool ExtractCacheBody(const TCacheEntry &entry, const QString &target);
// The cache folders of a profile's cache path ("<cache path>/Cache/Cache_Data/" and any other
// "Cache_Data" folder below it).
QStringList CacheDataFolders(const QString &cachePath);

// --- The naming and typing rules of the list.

// The text of known extensions: ".FLV.AVI....SWF.SCB.DID." pieces joined.
QString KnownExtensionsText();
// The type code of a file name's extension (upper case, up to 5 characters after the first dot
// of the name's last six); empty when none.
QString ExtensionOfCacheFile(const QString &path);
bool IsKnownExtension(const QString &code);

struct THeaderType
{
    QString code; // empty when the bytes could not be read
    QString description;
};
// The type of a file from its first bytes (at most 200 are looked at).
THeaderType DetectHeaderType(const QByteArray &firstBytes);

// The class of a type code and its "File Type" text.
enum class TCacheClass { Movie, Audio, Gif, Picture, Document, Cookie, Text, Script, Active, WebPage, Other };
TCacheClass ClassOfType(const QString &code, bool isCookie, QString &description);

// The entry's content type as its response headers name it: lower case, without parameters;
// empty when the headers name none.
QByteArray CacheContentType(const TCacheEntry &entry);
// The type code of a movie or sound of today's formats that the type rules above leave among
// the others (WebM and Matroska, Ogg with Vorbis, Opus, FLAC or Theora, MP4 and M4A, FLAC, WAV,
// MP3 and AAC), told by its first bytes and, where the bytes leave it open or say nothing, by
// its content type: "WEBM" "WEBA" "MKV" "MKA" "OGV" "OGG" "OPUS" "FLAC" "MP4" "M4A" "WAV" "AVI"
// "MP3" "AAC", each of which ClassOfType puts among the movies or the sounds. Empty when neither
// tells a movie or a sound.
QString CurrentMediaType(const QByteArray &contentType, const QByteArray &firstBytes);

QString LastUrlSegment(const QString &text);
QString CleanFileName(const QString &text, bool keepSlashes);
QString DropTrailingSlash(const QString &text);
QString DecodePercentForCache(const QString &text);
QString DomainForCacheList(const QString &url);
bool HasLetterOrHyphen(const QString &text);
// The display name of an entry's URL (the list's first column).
QString CacheDisplayName(const QString &url, bool isCookie);

// The name a checked row is copied under: the caption with an ending for its type, the cookie
// rule applied. `localFile` is the cached file's name.
QString CopyNameForRow(const QString &caption, const QString &typeCode, const QString &description,
                       const QString &localFile);
// Appends "." + type in lower case when the name's own extension is no known one and differs.
void AddTypeExtension(const QString &typeCode, QString &name);
// `folder` + `name`, or, when that file exists, the name numbered " (2)", " (3)"... before its
// extension: a copy never overwrites a file.
QString FreeTargetPath(const QString &folder, const QString &name);
// The name the selected row is copied under into the group target folder: the caption when it
// ends in the row's type, else caption + "-" + size + "." + type; the type's extension added when
// the name lacks a known one; escaped blanks and brackets decoded.
QString SingleCopyName(const QString &caption, const QString &typeCode, const QString &sizeText);
// "%20" becomes "_", "%5B" and "%5b" "[", "%5D" and "%5d" "]".
QString DecodeBlanksAndBrackets(const QString &text);
// Picture, movie and player types, matched as "." + code + ".".
bool IsPictureType(const QString &code);
bool IsMovieType(const QString &code);
bool IsMediaPlayerType(const QString &code); // sound and video the media player plays
bool IsFlashType(const QString &code); // video the movie player plays
// What selecting a movie or sound row of `typeCode` plays, from its first bytes' type `header`
// (empty when the file is 250,000 bytes or larger and was not examined) and the forced type of a
// redirected call. Refused: the header names no movie; Redirect: the header names the other
// player's type, and `typeCode` should be tried as `header` once.
enum class TPlayChoice { Play, Refuse, Redirect };
TPlayChoice ChoosePlayer(bool flashPlayer, const QString &header, bool forced);

// An executable or script a click must never run from the cache.
bool IsRunnableType(const QString &typeCode, const QString &fileName);
