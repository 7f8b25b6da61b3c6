#pragma once

#include <QString>
#include <QStringList>

struct TDownloadShared;

// The names and places of downloaded files: the default download folder, the file name a
// response's headers carry (completed with the extension of its MIME type), the decoding of the
// common URL escapes in names, the last part of a path, and the reduction of a name a server
// proposes to a safe base name.

// The folder for downloads: the chosen download folder, else the desktop folder; the folder and
// its missing parents are created (a failure to create them is ignored).
QString GetDefaultDownloadFolderFunc(const TDownloadShared &shared);

// The file name the Content-Disposition header of response headers (as text, one received byte a
// character, lines ended by CR LF) carries: its parameters split at ";" outside quoted strings,
// names matched whole and without regard to case, quoted strings unescaped; "filename*"
// (charset'language'percent-encoded, UTF-8 or ISO-8859-1) when it decodes, else "filename" (read
// as UTF-8 when its bytes are valid UTF-8). The first extension of the announced MIME type is
// appended when the name has none of that type's extensions at its end; empty when the headers
// name no file. Common URL escapes are not decoded.
QString FileNameFromResponseHeadersFunc(const QString &headers);

// The extensions (each with its leading dot, in table order) of the MIME type looked up last by
// FillExtensionListForMimeType.
extern QStringList slistMimeExtensions;
// Replaces the content of slistMimeExtensions with the extensions of `mimeType` (compared
// exactly, case included); empty when the type is not in the table.
void FillExtensionListForMimeType(const QString &mimeType);
// The extensions of `mimeType`, without touching slistMimeExtensions.
QStringList MimeExtensionsFor(const QString &mimeType);

// The MIME table lives in the data file "mimeext.dat" of the install folder's "kvdat/", read once
// on first use. Each line: a MIME type, a tab, its extensions separated by blanks; lines starting
// with "#" are notes. Loads another file in its place (the number of types read; 0 when it cannot
// be read, which leaves the table empty).
int LoadMimeTableFromFile(const QString &path);
// The number of types in the table (reads the install folder's file on first use).
int MimeTableSize();

// Decodes "%25" first (repeatedly), then the common escapes "%20" space, "!", "#", "$", "&", "'",
// "(", ")", "@", "`", "*", "+", ",", "-", ".", "/", ":", ";", "<", "=", ">", "?", "_", "~" (the
// letters of the last fourteen in either case), trimming the text after every replacement. Other
// escapes stay.
QString DecodeCommonUrlEscapesFunc(const QString &text);

// The part after the last backslash; the whole text when it has none.
QString NameAfterLastBackslashFunc(const QString &path);

// A name a server or a URL proposes, made safe to create inside the download folder: its last
// part after any "/" or "\", without the characters a file name cannot hold (\ / : ; * ? " < > |
// and control characters), trimmed, without leading dots (UnhiddenFileName), shortened by
// ShortenLongFileName. A name of dots only ("." or "..") gives an empty result.
QString SafeDownloadFileName(const QString &name);

// A name that begins with a dot makes a file the folder hides (".profile", ".bashrc"): a name a
// server proposes loses its leading dots and the blanks among them ("profile"). A name without a
// leading dot stays as it is.
QString UnhiddenFileName(const QString &name);

// A name longer than 180 characters becomes its first 90 characters + "-" + its last 90 (a
// character of two UTF-16 units is never split); a name still over kMaxFileNameBytes is then
// shortened by FitFileNameToBytes.
QString ShortenLongFileName(const QString &name);

// The longest name a Linux file system stores, in bytes of UTF-8.
constexpr qsizetype kMaxFileNameBytes = 255;
// The longest extension (with its dot, in bytes) kept whole when a name is shortened.
constexpr qsizetype kMaxExtensionBytes = 32;

// `name` shortened to at most `maxBytes` bytes of UTF-8, cut at a character boundary (never inside
// a surrogate pair, a combining sequence or a joined emoji). An extension (from the last dot not
// starting the name, up to kMaxExtensionBytes) is kept and the part before it is shortened; a name
// without one is cut at its end. A name that fits is returned as it is.
QString FitFileNameToBytes(const QString &name, qsizetype maxBytes);
