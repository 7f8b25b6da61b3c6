#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The browser as a citizen of the Linux desktop, by the freedesktop.org means: one desktop
// entry ("corvalon.desktop") that opens web addresses, HTML files and the word processor's two
// document types; a shared-mime-info package that defines those two types; the program's icon
// in the user's icon folder; the desktop's default web browser asked and set through
// xdg-settings, and the default application of our own two document types through xdg-mime.
//
// Everything is written into the user's own data folder ($XDG_DATA_HOME) and configuration
// ($XDG_CONFIG_HOME/mimeapps.list); nothing outside the user's folders is touched. The
// classes-root values of the program's own registry keep a record of the document types
// (".cwp" -> "cwpfile" and so on) for the program's own use.
namespace DesktopIntegration {

inline constexpr const char *kDesktopFileId = "corvalon.desktop";
// The word processor's document extensions, in registration order.
QStringList DocumentExtensions();
// The MIME type of a document extension: "cwp" -> "application/x-corvalon-cwp".
QString DocumentMimeType(const QString &extension);

// --- The files' texts (pure).
// One argument of a desktop entry's Exec key, always in double quotes: inside them '"', '`',
// '$' and '\' get a backslash, and then, as every string value of the file, each '\' is
// doubled; '%' is written "%%".
QString QuoteExecArgument(const QString &argument);
// The name of the program's icon in the user's icon theme folder; the desktop entry names it,
// so that each desktop picks the picture of the size it shows.
inline constexpr const char *kIconName = "corvalon";
// The desktop entry that opens `programPath` with one address or file, showing the icon
// `icon` (a theme icon's name or a picture file).
QString DesktopEntryText(const QString &programPath, const QString &icon);
// The shared-mime-info package of the two document types.
QString MimePackageText();

// --- Where the files go (from the environment at the time of the call).
QString ApplicationsFolder(); // $XDG_DATA_HOME/applications/
QString DesktopEntryFile();
QString MimePackageFile(); // $XDG_DATA_HOME/mime/packages/corvalon.xml
// $XDG_DATA_HOME/icons/hicolor/<size>x<size>/apps/corvalon.png, one for each of the sizes
// desktops ask for (ProgramIcon::Sizes()); the scalable drawing in .../scalable/apps/corvalon.svg.
QString IconFile(int size);
QString ScalableIconFile();

// The browser program that the desktop starts: the install folder's "Corvalon" when it exists
// (the launcher that picks the user), otherwise this running program.
QString BrowserProgramPath();

// --- The classes-root record of the document types (the program's own registry).
// "\"<program>\" \"%1\"": the program path and the document path, both quoted.
QString OpenCommandText(const QString &programPath);
// The icon text: the program that owns the type's icon and ",0". The word processor's
// documents show the cleanup helper's icon; its export documents the browser's own.
QString DocumentIconText(const QString &extension, const QString &programPath);

// --- Writers. Every failure is swallowed: a step that fails leaves the others to run.
// Writes the desktop entry, the icon at every size and the MIME package where their text
// differs from what is there. Answers TRUE when all are in place afterwards.
bool WriteDesktopFiles(const QString &programPath);
// The document-type writer: the classes-root record of `extension`, the desktop files, and
// our desktop entry as the default application of the extension's MIME type (xdg-mime).
void WriteDocumentType(const QString &extension, const QString &programPath);
// Tells the desktop that associations changed: rebuilds the user's MIME database and the
// desktop entries' MIME cache (update-mime-database, update-desktop-database) when the tools
// exist and our files changed since the caches were last built.
void NotifyAssociationsChanged();

// --- The default web browser.
// The desktop id of the desktop's default web browser ("firefox.desktop"): what
// `xdg-settings get default-web-browser` answers, else what
// `xdg-mime query default x-scheme-handler/http` answers; nothing when neither answers.
std::optional<QString> DefaultWebBrowser();
// The id names our desktop entry.
bool NamesOurDesktopEntry(const QString &desktopId);
// Makes the browser the desktop's default web browser: writes the desktop files, then
// `xdg-settings set default-web-browser corvalon.desktop`; where that tool cannot, our entry
// becomes the default application of HTML and of http and https addresses (xdg-mime). TRUE
// when the desktop names our entry as its default web browser afterwards.
bool MakeDefaultWebBrowser(const QString &programPath);

// Runs a tool found on PATH with `arguments`; TRUE when it ran and ended with exit code 0.
// `output` receives its trimmed standard output. A missing tool answers FALSE.
bool RunTool(const QString &tool, const QStringList &arguments, QString *output = nullptr);

} // namespace DesktopIntegration
