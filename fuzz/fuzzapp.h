#pragma once

// For the targets whose readers need them: the Qt application that documents, pictures and
// fonts ask for, and a scratch folder for the readers that take a path instead of bytes.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

namespace Fuzz {

// The application object, made once, on the offscreen platform unless another is asked for.
inline void guiApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
}

// A folder of this process's own; it goes when the process ends normally (a crashed run leaves
// it behind). It lies in memory where the system has a folder there: the readers' saves and
// copies are flushed to the disk, which on a disk would take most of a run's time.
inline QString scratchFolder()
{
    static QTemporaryDir dir([] {
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        const QString parent = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
        return parent + QStringLiteral("/corvalon-fuzz-XXXXXX");
    }());
    return dir.path();
}

// `bytes` written as the file `name` (which may name a sub-folder) of the scratch folder; its path.
inline QString scratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

} // namespace Fuzz
