#include "loadablemodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>

namespace PlatformModules {
namespace {

QMutex gLock;
QHash<QByteArray, void *> &handles()
{
    static QHash<QByteArray, void *> h;
    return h;
}

QString fileName(const char *name)
{
    return QStringLiteral("corvalon-%1.so").arg(QString::fromLatin1(name));
}

// The file this code was linked into: the browser library, or a program of its own.
QString ownFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&ownFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

} // namespace

QString folder(const char *name)
{
    const QString env = qEnvironmentVariable("CORVALON_MODULE_DIR");
    if (!env.isEmpty())
        return env;
    // Installed, modules lie beside the programs and the browser library. A program run from
    // the build tree (a tool, a test) lies elsewhere and finds them in the tree's module folder.
    const QString own = ownFolder();
#ifdef CORVALON_BUILD_MODULE_DIR
    // Only code that itself lies in the build tree looks there; an installed copy never does.
    const QString tree = QStringLiteral(CORVALON_BUILD_TREE);
    if (own.startsWith(tree + QLatin1Char('/')) && name && !QDir(own).exists(fileName(name)))
        return QStringLiteral(CORVALON_BUILD_MODULE_DIR);
#endif
    // A user's copy of a program lies in a folder of the install folder and uses the install
    // folder's modules, as it uses its browser library.
    if (name && !own.isEmpty() && !QDir(own).exists(fileName(name))) {
        const QString up = QFileInfo(own + QStringLiteral("/..")).absoluteFilePath();
        if (QDir(up).exists(fileName(name)))
            return up;
    }
    return own;
}

void *entry(const char *name, const char *symbol, QString *error)
{
    QMutexLocker locker(&gLock);
    void *handle = handles().value(QByteArray(name));
    if (!handle) {
        const QString path = QDir(folder(name)).filePath(fileName(name));
        handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            if (error) {
                const char *why = ::dlerror();
                *error = QStringLiteral("Could not load %1: %2")
                             .arg(path, why ? QString::fromLocal8Bit(why) : QStringLiteral("unknown error"));
            }
            return nullptr;
        }
        handles().insert(QByteArray(name), handle);
    }
    ::dlerror();
    void *address = ::dlsym(handle, symbol);
    if (!address && error)
        *error = QStringLiteral("The module %1 has no entry %2.")
                     .arg(fileName(name), QString::fromLatin1(symbol));
    return address;
}

bool isLoaded(const char *name)
{
    QMutexLocker locker(&gLock);
    return handles().contains(QByteArray(name));
}

} // namespace PlatformModules
