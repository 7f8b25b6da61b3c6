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
// $XDG_RUNTIME_DIR. Without it, the folder "corvalon-runtime-<uid>" under temp, made with mode
// 0700 (see preparePrivateFolder): its name is predictable, so another local user may have made
// it first; then the answer is empty and a warning says why.
QString runtime();

// The folder that holds the running program.
QString installFolder();

// The private-folder check of runtime(): what a folder found at the path needs before it may
// hold the user's sockets. Only a real folder (no symbolic link) owned by the user is used; its
// mode is made 0700 when it is anything else.
struct FolderFacts
{
    bool isSymLink = false;
    bool isDir = false;
    uint owner = 0; // user id
    uint mode = 0; // permission bits (07777)
};
enum class PrivateFolderCheck { Use, MakePrivate, Refuse };
PrivateFolderCheck checkPrivateFolder(const FolderFacts &facts, uint userId, QString *why = nullptr);
// Creates the folder with mode 0700 unless it exists, then applies checkPrivateFolder to what is
// there. FALSE, with the reason in `error`, when it is refused or cannot be made private.
bool preparePrivateFolder(const QString &path, QString *error = nullptr);

// Appends "/" unless the path already ends in one.
QString withSlash(const QString &path);

} // namespace ShellFolders
