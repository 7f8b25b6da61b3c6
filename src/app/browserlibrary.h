#pragma once

#include <QString>
#include <QStringList>

// The browser library: everything of the program past the launcher step (the GUI start, the
// hidden first form, the profile, the windows, the message loop and the ordered end) in a
// shared library, so that a launcher that only hands a start over never loads the web engine.
namespace BrowserLibrary {

inline constexpr char kFileName[] = "libcorvalonbrowser.so";
inline constexpr char kEntryName[] = "CorvalonBrowserMain";

// The library's entry: the command line as the launcher step left it (the graphics switches
// taken out) and the drawing the program chose (GpuChoice::Drawing as int). Returns the
// program's exit code.
using Entry = int (*)(int argc, char **argv, int drawing);

// The folders searched for the library, in order: the program's own folder, then its parent
// (a user's copy lives one folder below the install folder). Each ends with a slash.
QStringList searchFolders(const QString &programFolder);

// The library file in the first of the searched folders that holds one; empty when none does.
QString find(const QString &programFolder);

// Loads the library found for `programFolder` and answers its entry. On failure answers null
// and puts in `error` one line naming the folders searched and what the loader said.
Entry load(const QString &programFolder, QString *error);

} // namespace BrowserLibrary
