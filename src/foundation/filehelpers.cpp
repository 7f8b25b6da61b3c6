/*
 * Cleans and splits file names, tests whether a file is free to use, reserves temporary files and
 * rewrites dialog filters. The functions share little: iTempFileCounter is atomic, so that each
 * attempt at a temporary name takes its own number even across threads. The lock test searches
 * /proc, because on Linux opening a file normally succeeds while another process writes to it.
 */
#include "filehelpers.h"

#include "texthelpers.h"

#include "platform/shellfolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::atomic<int> iTempFileCounter { 0 };

QString CleanIllegalFilenameCharsExceptSlashesAndQMarksIfTRUE(bool KeepSlashes, const QString &text)
{
    const QLatin1String always(":;*\"<>|");
    const QLatin1String slashes("\\/?");
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        // a zero character cannot stand in a file name on any platform
        if (c.isNull() || always.contains(c) || (!KeepSlashes && slashes.contains(c)))
            continue;
        s += c;
    }
    if (s.size() > 70)
        s = TrimLowChars(s.left(s.size() - 30)) + TrimLowChars(s.right(30));
    if (TrimLowChars(s).isEmpty())
        return QStringLiteral("(temporary)");
    // without slashes the result is one name: never the folder itself or its parent
    if (!KeepSlashes && (s == QLatin1String(".") || s == QLatin1String("..")))
        return QStringLiteral("(temporary)");
    return s;
}

QString GetFilenameFromPathFunc(const QString &path)
{
    // Without a slash lastIndexOf gives -1 and the whole text is returned; a path that ends in a
    // slash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void GetFilenameWithoutExt(const QString &name, QString &ext, int &extLength, QString &nameWithoutExt)
{
    ext.clear();
    extLength = 0;
    nameWithoutExt = name;
    if (!name.contains(QLatin1Char('.')))
        return;
    // Only the last five characters are searched, so "a.backup" counts as having no extension.
    // "report.html" gives ext "html", nameWithoutExt "report" and extLength 5, because the length
    // includes the dot.
    const QString tail = name.right(5);
    const qsizetype dot = tail.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const QString dotted = TrimLowChars(tail.mid(dot));
    ext = TrimLowChars(dotted.mid(1));
    extLength = int(dotted.size());
    nameWithoutExt = name.left(name.indexOf(dotted));
}

namespace {

// Whether any process whose open files we may see (ours and the user's others) holds the file
// open for writing, read from /proc: each descriptor's target and its access mode.
bool someProcessWritesTo(const QString &canonicalPath)
{
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString processDir = processes.next();
        bool numeric = false;
        // Skips the six characters of "/proc/"; only folders named by a number belong to
        // processes.
        processDir.mid(6).toInt(&numeric);
        if (!numeric)
            continue;
        QDirIterator descriptors(processDir + QLatin1String("/fd"),
                                 QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        while (descriptors.hasNext()) {
            const QString link = descriptors.next();
            // The kernel gives the resolved path of an open file, so the caller must pass a
            // canonical path or a file reached through a symbolic link would never match.
            if (QFile::symLinkTarget(link) != canonicalPath)
                continue;
            QFile info(processDir + QLatin1String("/fdinfo/") + descriptors.fileName());
            if (!info.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : info.readAll().split('\n')) {
                if (!line.startsWith("flags:"))
                    continue;
                bool ok = false;
                // The kernel writes the flags in octal: "0100002" has access mode 2, read and
                // write, and so counts as a writer.
                const int flags = line.mid(6).trimmed().toInt(&ok, 8);
                if (ok && (flags & O_ACCMODE) != O_RDONLY)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

bool FileExistsAndIsUnlocked(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return !someProcessWritesTo(info.canonicalFilePath());
}

QString GetATemporaryFilenameWithThisExtension(const QString &extension, const QString &userTempDir)
{
    if (userTempDir.isEmpty() || !QDir().mkpath(userTempDir))
        return QString();
    const QString folder = ShellFolders::withSlash(userTempDir);
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const int n = ++iTempFileCounter;
        const QString path = folder + QStringLiteral("cvntemp[%1].").arg(n) + extension;
        // O_CREAT with O_EXCL creates the file or fails in one step, so two processes cannot get
        // the same name. The empty file stays in place to hold the name for the caller.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a name already taken is worth another number; a failure such as a missing
        // permission would recur on each attempt.
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

QString FileDialogFilterFromPipes(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Takes label and pattern in pairs and drops a last part without a partner.
    // "Pages|*.htm;*.html|All|*" becomes "Pages (*.htm *.html);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        entries << parts.at(i) + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QLatin1String(";;"));
}
