#pragma once

#include <QString>

// A link to a web page on the user's desktop: a freedesktop.org desktop entry of the Link type,
// named after the page's title, which the desktop opens with its web browser.
namespace DesktopLink {

// The file name for a page: the title without path separators, control characters and leading
// dots, shortened to 80 characters; the address's host, else "Web Page", when nothing is left.
// Always ends in ".desktop".
QString FileNameFor(const QString &title, const QString &url);
// The entry's text.
QString EntryText(const QString &title, const QString &url);
// Writes the entry into `folder` (which must exist) without replacing a file there: a taken
// name gets " (2)", " (3)" ... before its extension. Answers the file written, empty on failure.
QString Create(const QString &folder, const QString &title, const QString &url);

} // namespace DesktopLink
