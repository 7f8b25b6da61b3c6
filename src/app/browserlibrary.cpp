#include "browserlibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace BrowserLibrary {

QStringList searchFolders(const QString &programFolder)
{
    const QString own = QDir::cleanPath(QDir(programFolder).absolutePath());
    QStringList folders { own };
    const QString parent = QFileInfo(own).path();
    if (parent != own)
        folders << parent;
    for (QString &folder : folders)
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
    return folders;
}

namespace {

QString findIn(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QFileInfo file(folder + QLatin1String(kFileName));
        if (file.isFile())
            return file.filePath();
    }
    return {};
}

} // namespace

QString find(const QString &programFolder)
{
    return findIn(searchFolders(programFolder));
}

Entry load(const QString &programFolder, QString *error)
{
    const QStringList folders = searchFolders(programFolder);
    const QString searched = folders.join(QStringLiteral(", "));
    const QString path = findIn(folders);
    if (path.isEmpty()) {
        *error = QStringLiteral("Corvalon: %1 was not found in %2").arg(QLatin1String(kFileName), searched);
        return nullptr;
    }
    // Functions are bound when first called, as in any program: binding all of the library's
    // function imports here (about two thousand) held the start up by about 4 ms, and a start
    // calls fewer than half of them. A library that does not fit still fails here, with the
    // loader's reason: the loader checks the symbol versions it needs (Qt's public "Qt_6" set,
    // whose symbols stay) and resolves every data symbol, vtables and type information included,
    // as it loads.
    void *library = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    void *entry = library ? ::dlsym(library, kEntryName) : nullptr;
    if (!entry) {
        const char *reason = ::dlerror();
        *error = QStringLiteral("Corvalon: %1 (searched %2) could not be loaded: %3")
                     .arg(path, searched, reason ? QString::fromLocal8Bit(reason) : QStringLiteral("unknown error"));
        return nullptr;
    }
    return reinterpret_cast<Entry>(entry);
}

} // namespace BrowserLibrary
