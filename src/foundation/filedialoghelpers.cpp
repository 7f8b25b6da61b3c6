/*
 * Translates the helpers' arguments (a pipe-separated filter, an extension that may begin with
 * dots, a folder kept apart from the name) into what the platform dialogs take, and reports an
 * empty choice as false or blank text.
 */
#include "filehelpers.h"

#include "platform/filedialogs.h"
#include "platform/shellfolders.h"

// The file and folder dialogs of the helpers, apart from the file helpers that need no GUI.

bool OpenSaveFileDialog(QWidget *owner, const QString &defaultExt, const QString &filter, const QString &initialFolder,
                        const QString &title, QString &fileName, bool IsOpenDialog)
{
    QString start = fileName;
    // The initial folder serves only a bare name: "/tmp" and "a.txt" start at "/tmp/a.txt", while
    // a name with a slash keeps its own path.
    if (!initialFolder.isEmpty() && !fileName.contains(QLatin1Char('/')))
        start = ShellFolders::withSlash(initialFolder) + fileName;
    const QString filters = FileDialogFilterFromPipes(filter);
    QString ext = defaultExt;
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    const QString chosen = IsOpenDialog ? FileDialogs::openFileName(owner, title, start, filters)
                                        : FileDialogs::saveFileName(owner, title, start, filters, ext);
    // fileName is both input and result; without a choice it keeps the caller's value.
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

QString ShowBrowseFolderDialogReturnBlankIfNoValid(const QString &title, int browseFlags, QWidget *owner,
                                                   const std::function<void(bool)> &writeSupplementalModelessFlag)
{
    Q_UNUSED(browseFlags);
    // The callback is optional, and calling an empty std::function would throw.
    auto bracket = [&](bool modeless) {
        if (!writeSupplementalModelessFlag)
            return;
        try {
            writeSupplementalModelessFlag(modeless);
        } catch (const std::exception &) {
            // the bracket's errors do not stop the dialog
        }
    };
    bracket(false);
    const QString folder = FileDialogs::folderName(owner, title, ShellFolders::desktop());
    bracket(true);
    return folder;
}
