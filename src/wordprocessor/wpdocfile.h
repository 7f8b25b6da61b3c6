#pragma once

#include <QString>

class QImage;
class QTextDocument;
struct TDocReadProgress;

// The word processor's document files.
//
// The program's own format (".cwp") is a zip file: "mimetype" ("application/x-corvalwp"),
// "meta.json" (format name, format version, the page margins in pixels), "content.html" (the
// document as Qt's rich text keeps it) and the pictures as PNG files under "Pictures/". A file
// of a later format version is refused rather than read in part.
namespace WPDocFile {

// Word documents (".doc") are only read: their text, through the antiword converter.
enum class TFormat { Native = 0, Rtf = 1, Text = 4, Doc = 5 };

inline constexpr int kCwpVersion = 1;
inline constexpr const char *kCwpMimeType = "application/x-corvalwp";

// The format a path opens with: ".cwp" native, ".rtf" RTF, ".doc" Word, anything else text.
TFormat FormatForPath(const QString &path);

// Reads the file into `doc` (which is cleared first). On failure `doc` holds no usable document
// and `error` says why; the caller loads into a scratch document and keeps its own on failure.
// Only a regular file is read, and none larger than MaxFileSize. The document's pictures come
// from the file itself; a picture the text names by a path or an address is refused (a
// TOutsideTextDocument shows the placeholder in its place, and a save leaves it out). A .cwp
// whose parts exceed their limits, or whose text nests more than 500 deep, is refused.
bool Load(QTextDocument &doc, const QString &path, TFormat format, QString *error);
// The same, reporting its progress into `progress` and stopping when told to (on any thread:
// the document is then the thread's own).
bool Load(QTextDocument &doc, const QString &path, TFormat format, QString *error, TDocReadProgress *progress);
// The largest file of `format` that is read: 256 MB for a .cwp (its pictures included), 64 MB
// for the others.
qint64 MaxFileSize(TFormat format);
// Writes the document; the old file stays whole when anything fails.
bool Save(const QTextDocument &doc, const QString &path, TFormat format, QString *error);

// The converter that reads Word documents is installed.
bool DocConverterAvailable();
// A picture resource of a document (kept as an image, a pixmap or the file's bytes) as an image;
// a null image when the document holds none by that name (a refused name among them).
QImage PictureOf(const QTextDocument &doc, const QString &name);

// A Word document's text as the converter puts it out (UTF-8), without the empty lines it sets
// before and after the text.
QString DocConverterText(const QByteArray &output);

// Text as a text file holds it: UTF-8 (with or without its mark), UTF-16 with its mark, else
// Windows-1252 as older documents were written.
QString DecodeText(const QByteArray &bytes);

} // namespace WPDocFile
