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

// The file name that response headers (as text, lines ended by CR LF) carry after "FILENAME",
// with the first extension of the announced MIME type appended when the name has none of that
// type's extensions at its end; empty when the headers name no file. Not decoded.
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
// and control characters), trimmed; a name longer than 180 characters becomes its first 90
// characters + "-" + its last 90. A name of dots only ("." or "..") gives an empty result.
QString SafeDownloadFileName(const QString &name);
