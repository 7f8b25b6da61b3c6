#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// The desktop's programs that open a kind of file, read from their desktop entries, and the
// chooser the cache tool's "Open With..." shows. A chosen program is started with an argument
// list: the file's name is one argument and never passes through a shell.

struct TDesktopApp
{
    QString name; // the entry's Name
    QString exec; // its Exec line
    QString entryFile; // the .desktop file it came from
};

// The programs whose entries name `mimeType` or one of its parent types, each once (an entry in
// an earlier folder hides one of the same file name in a later folder), sorted by name. Hidden
// and NoDisplay entries and entries without Exec are left out. `dataDirs` are the desktop's data
// folders (each holding "applications/"), most important first.
QList<TDesktopApp> DesktopAppsForMime(const QString &mimeType, const QStringList &dataDirs);
// The desktop's data folders: $XDG_DATA_HOME then $XDG_DATA_DIRS (with their defaults).
QStringList DesktopDataDirs();

// The argument list of an Exec line for one local file: the line split as desktop entries quote
// it, %f %F %u %U replaced by the file (as one argument), %c by the program's name, %% by "%",
// and the other field codes dropped. When the line names no file, the file is added at the end.
// Empty when the line cannot be read.
QStringList DesktopExecArguments(const QString &exec, const QString &file, const QString &name);

// Asks which program should open `file` and starts it. False when there was none to choose, the
// person cancelled, or the program could not be started (`error` says why).
bool OpenWithChooser(QWidget *owner, const QString &file, QString *error = nullptr);
