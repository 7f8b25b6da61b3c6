#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The platform's open, save and folder dialogs, shown through the modal seam. An empty result
// means the user cancelled.
namespace FileDialogs {

QString openFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
// The open dialog that also returns a name typed for a file that does not exist (an address,
// say), joined to the dialog's folder as any name is.
QString openAnyName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
QStringList openFileNames(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
QString saveFileName(QWidget *parent, const QString &title, const QString &fileOrFolder, const QString &filter);
// The same dialog appending `defaultSuffix` (without the dot) to a name typed without an
// extension, before it asks whether to replace an existing file of that name.
QString saveFileName(QWidget *parent, const QString &title, const QString &fileOrFolder, const QString &filter,
                     const QString &defaultSuffix);
QString folderName(QWidget *parent, const QString &title, const QString &folder);

} // namespace FileDialogs
