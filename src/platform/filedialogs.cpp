/*
 * The dialog functions describe their dialog twice: as a ModalRequest of plain data, and as a
 * callable that runs the QFileDialog and packs the outcome into a ModalAnswer. ModalSeam::run
 * receives both, and the function returns the text or paths of the answer that comes back. The
 * callables set result to 1 when a name was picked and to 0 when none was, so it agrees with the
 * text or paths. They capture the arguments by reference and are valid only until the function
 * returns.
 */
#include "filedialogs.h"

#include "modalseam.h"

#include <QFileDialog>

namespace FileDialogs {

static ModalRequest request(const char *kind, const QString &title, const QString &initial, const QString &filter)
{
    ModalRequest r;
    r.kind = QLatin1String(kind);
    r.title = title;
    r.initial = initial;
    // An empty filter leaves options empty, where splitting it would give a list holding one empty
    // string. "Images (*.png);;All (*)" becomes two options.
    if (!filter.isEmpty())
        r.options = filter.split(QStringLiteral(";;"));
    return r;
}

QString openFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return ModalSeam::run(request("openFile", title, folder, filter),
                          [&] {
                              ModalAnswer a;
                              a.text = QFileDialog::getOpenFileName(parent, title, folder, filter);
                              a.result = a.text.isEmpty() ? 0 : 1;
                              return a;
                          })
        .text;
}

QString openAnyName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    // The request is the same as openFileName's, kind included, so nothing in it tells the two
    // dialogs apart.
    return ModalSeam::run(request("openFile", title, folder, filter),
                          [&] {
                              QFileDialog dialog(parent, title, folder, filter);
                              dialog.setAcceptMode(QFileDialog::AcceptOpen);
                              // AnyFile is what lets a name without a file behind it be accepted.
                              // The static getOpenFileName insists on an existing file, so the
                              // dialog is built by hand here.
                              dialog.setFileMode(QFileDialog::AnyFile);
                              ModalAnswer a;
                              if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                                  a.text = dialog.selectedFiles().constFirst();
                              a.result = a.text.isEmpty() ? 0 : 1;
                              return a;
                          })
        .text;
}

QStringList openFileNames(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    const ModalAnswer a = ModalSeam::run(request("openFiles", title, folder, filter), [&] {
        ModalAnswer r;
        r.paths = QFileDialog::getOpenFileNames(parent, title, folder, filter);
        r.result = r.paths.isEmpty() ? 0 : 1;
        return r;
    });
    // The callable above fills only paths, so an answer with text alone was not made by it. That
    // text counts as a selection of one file.
    if (a.paths.isEmpty() && !a.text.isEmpty())
        return { a.text };
    return a.paths;
}

QString saveFileName(QWidget *parent, const QString &title, const QString &fileOrFolder, const QString &filter)
{
    return ModalSeam::run(request("saveFile", title, fileOrFolder, filter),
                          [&] {
                              ModalAnswer a;
                              a.text = QFileDialog::getSaveFileName(parent, title, fileOrFolder, filter);
                              a.result = a.text.isEmpty() ? 0 : 1;
                              return a;
                          })
        .text;
}

QString saveFileName(QWidget *parent, const QString &title, const QString &fileOrFolder, const QString &filter,
                     const QString &defaultSuffix)
{
    ModalRequest r = request("saveFile", title, fileOrFolder, filter);
    // The suffix goes into the request as well as into the dialog below, so that both descriptions
    // stay equal.
    r.extra.insert(QStringLiteral("defaultSuffix"), defaultSuffix);
    return ModalSeam::run(r,
                          [&] {
                              QFileDialog dialog(parent, title, fileOrFolder, filter);
                              dialog.setAcceptMode(QFileDialog::AcceptSave);
                              dialog.setFileMode(QFileDialog::AnyFile);
                              // This has to be set before exec, which completes the name while the
                              // dialog is still open: with "txt", "report" comes back as
                              // "report.txt" and "report.csv" is left alone.
                              dialog.setDefaultSuffix(defaultSuffix);
                              ModalAnswer a;
                              if (dialog.exec() == QDialog::Accepted)
                                  a.text = dialog.selectedFiles().value(0);
                              a.result = a.text.isEmpty() ? 0 : 1;
                              return a;
                          })
        .text;
}

QString folderName(QWidget *parent, const QString &title, const QString &folder)
{
    // Folders have no filter, so options stays empty.
    return ModalSeam::run(request("folder", title, folder, {}),
                          [&] {
                              ModalAnswer a;
                              a.text = QFileDialog::getExistingDirectory(parent, title, folder);
                              a.result = a.text.isEmpty() ? 0 : 1;
                              return a;
                          })
        .text;
}

} // namespace FileDialogs
