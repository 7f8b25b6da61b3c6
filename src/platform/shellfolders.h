#pragma once

#include <QString>

// Where the desktop keeps the user's standard folders. Every path returned ends in "/".
// The folders come from the XDG base and user-dirs settings through QStandardPaths, so tests
// that point HOME and XDG_* elsewhere see their own tree.
namespace ShellFolders {

QString applicationData(); // $XDG_DATA_HOME (~/.local/share)
QString localApplicationData(); // same as applicationData on Linux
QString config(); // $XDG_CONFIG_HOME (~/.config)
QString documents();
QString pictures();
QString videos();
QString music();
QString desktop();
QString downloads();
QString temp();
QString runtime(); // $XDG_RUNTIME_DIR, falling back to a private folder under temp

// The folder that holds the running program.
QString installFolder();

// Appends "/" unless the path already ends in one.
QString withSlash(const QString &path);

} // namespace ShellFolders
