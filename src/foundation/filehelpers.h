#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// File-name and file helpers: safe names made from titles and addresses, names split at their
// extension, the readable test, free temporary names, and the Open, Save As and folder dialogs
// (shown through the scriptable dialog seam, platform/filedialogs.h).

// Removes the characters that are not allowed in file names: ":", ";", "*", double quote, "<",
// ">" and "|", and with `KeepSlashes` FALSE also "\", "/" and "?" (TRUE serves partial paths and
// addresses whose slashes must stay). A name longer than 70 characters loses the blanks around
// the seam before its last 30 characters. A name that is empty after trimming, or (without
// slashes) one that is just "." or "..", becomes "(temporary)".
QString CleanIllegalFilenameCharsExceptSlashesAndQMarksIfTRUE(bool KeepSlashes, const QString &text);

// The part of a path after its last "/"; the whole path when it has none.
QString GetFilenameFromPathFunc(const QString &path);

// Splits an extension of one to four characters off a name ("photo.jpeg": "jpeg", length 5 with
// the dot, "photo"). A name without a dot among its last five characters has no extension: the
// extension is empty, its length 0 and the name comes back whole. The name is cut at the first
// occurrence of the dotted extension.
void GetFilenameWithoutExt(const QString &name, QString &ext, int &extLength, QString &nameWithoutExt);

// TRUE when the file exists and can be read, and no process holds it open for writing (a
// writer still at work on it).
bool FileExistsAndIsUnlocked(const QString &path);

// The process-wide counter of temporary names; each attempt takes the next number.
extern std::atomic<int> iTempFileCounter;

// A free temporary file "cvntemp[N].<extension>" in `userTempDir` (sUserTempDir, created with
// its parents when missing). The name is reserved by creating the file empty, atomically, so two
// processes never get the same one; files that exist already are passed over, never deleted.
// The caller writes the file. Empty when no name is free after 10,000 attempts or on an error.
QString GetATemporaryFilenameWithThisExtension(const QString &extension, const QString &userTempDir);

// The Open (IsOpenDialog TRUE) or Save As dialog. `filter` is "description|pattern|description|
// pattern" (patterns separated by ";"); `defaultExt` (without the dot) is appended to a name
// typed without an extension; an empty title shows the platform's own. `fileName` is proposed
// as the name (in `initialFolder` unless it holds a folder itself) and receives the chosen full
// path. FALSE, with `fileName` unchanged, when the user cancels.
bool OpenSaveFileDialog(QWidget *owner, const QString &defaultExt, const QString &filter, const QString &initialFolder,
                        const QString &title, QString &fileName, bool IsOpenDialog);

// The folder dialog, starting at the desktop. `writeSupplementalModelessFlag` is the program's
// modal bracket (TfrmCVN.WriteSupplementalModelessFlag: FALSE before the dialog, TRUE after it),
// so the cleanup helper knows the browser waits for the user; companion programs pass none.
// `browseFlags` are kept for the callers' sake; the dialog always offers folders only. The
// chosen folder's path, or empty when the user cancels.
QString ShowBrowseFolderDialogReturnBlankIfNoValid(const QString &title, int browseFlags, QWidget *owner,
                                                   const std::function<void(bool)> &writeSupplementalModelessFlag = {});

// The dialog filter "description|pattern|..." in the dialogs' own form
// ("description (pattern pattern);;...").
QString FileDialogFilterFromPipes(const QString &filter);
