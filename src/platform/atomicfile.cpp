#include "atomicfile.h"

#include "asciichars.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kTemporaryMarker(".partial-");
constexpr int kTemporarySuffixLength = 8;

// ".<name>.partial-" and the suffix's lower-case letters and digits: the names temporaryNameFor
// gives. Checked by hand: the start of every window lists its folders, and a pattern would
// bring the regular-expression engine and its compiler in for this alone.
bool isTemporaryFileName(const QString &name)
{
    const qsizetype marker = name.size() - kTemporarySuffixLength - kTemporaryMarker.size();
    if (marker < 2 || name.at(0) != QLatin1Char('.') || !QStringView(name).sliced(marker).startsWith(kTemporaryMarker))
        return false;
    for (const QChar c : QStringView(name).sliced(name.size() - kTemporarySuffixLength)) {
        if (!IsAsciiLower(c) && !IsAsciiDigit(c))
            return false;
    }
    return true;
}

QString temporaryNameFor(const QFileInfo &target)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        suffix += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))]);
    return target.absolutePath() + QLatin1String("/.") + target.fileName() + kTemporaryMarker + suffix;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, LinkAtTarget link)
{
    QFileInfo target(path);
    for (int hops = 0; link == LinkAtTarget::FollowLink && hops < 40 && target.isSymLink(); ++hops)
        target = QFileInfo(target.symLinkTarget());
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    const QByteArray targetNative = QFile::encodeName(target.absoluteFilePath());
    struct stat old
    {
    };
    // A link that is replaced lends the new file nothing: it is made as a new file would be.
    const bool replacing = link == LinkAtTarget::FollowLink
        ? ::stat(targetNative.constData(), &old) == 0
        : ::lstat(targetNative.constData(), &old) == 0 && S_ISREG(old.st_mode);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(temporaryNameFor(target));
        // Private until written; a replaced file's permissions are put on it before the rename.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    if (ok && replacing)
        ::fchmod(fd, old.st_mode & 07777); // as before even when the folder's file system refuses
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.constData(), targetNative.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeFileAtomically(path, bytes, LinkAtTarget::FollowLink);
}

int removeStaleTemporaryFiles(const QString &folder, qint64 minimumAgeSeconds)
{
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    for (const QString &name : names) {
        if (!isTemporaryFileName(name))
            continue;
        const QByteArray native = QFile::encodeName(dir.filePath(name));
        struct stat st
        {
        };
        // Only a plain file of this user, not written to for the given time. A time as far ahead
        // of the clock counts as old as well: the clock was set back after the write was cut
        // off, and such a file would otherwise stay for good.
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
            std::llabs(now - qint64(st.st_mtime)) < minimumAgeSeconds)
            continue;
        if (::unlink(native.constData()) == 0)
            ++removed;
    }
    return removed;
}

namespace {

// Opens, checks and reads a file; `maxBytes` < 0 for no limit.
FileRead readRegularFile(const QString &path, qint64 maxBytes)
{
    FileRead result;
    if (path.isEmpty()) {
        result.outcome = FileRead::Missing;
        return result;
    }
    // Opened without waiting: a named pipe would otherwise hold the open until some writer
    // comes. Its type is then checked on the opened file itself, so nothing can be swapped in
    // between.
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.outcome = (errno == ENOENT || errno == ENOTDIR) ? FileRead::Missing : FileRead::Failed;
        return result;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.outcome = FileRead::NotRegular;
        return result;
    }
    if (maxBytes >= 0 && st.st_size > maxBytes) {
        ::close(fd);
        result.outcome = FileRead::TooLarge;
        return result;
    }
    if (st.st_size > 0 && st.st_size < (qint64(1) << 30))
        result.bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    result.outcome = FileRead::Read;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.outcome = FileRead::Failed;
            break;
        }
        if (n == 0)
            break;
        if (maxBytes >= 0 && result.bytes.size() + n > maxBytes) {
            result.outcome = FileRead::TooLarge;
            break;
        }
        result.bytes.append(buffer, qsizetype(n));
    }
    ::close(fd);
    if (result.outcome != FileRead::Read)
        result.bytes.clear();
    return result;
}

} // namespace

QByteArray readWholeFile(const QString &path, bool *exists, bool *ok)
{
    FileRead read = readRegularFile(path, -1);
    if (exists)
        *exists = read.outcome != FileRead::Missing;
    if (ok)
        *ok = read.outcome == FileRead::Read || read.outcome == FileRead::Missing;
    return std::move(read.bytes);
}

FileRead readOutsideFile(const QString &path, qint64 maxBytes)
{
    return readRegularFile(path, maxBytes < 0 ? 0 : maxBytes);
}

QString fileReadProblem(const FileRead &read, qint64 maxBytes)
{
    switch (read.outcome) {
    case FileRead::Read:
        return {};
    case FileRead::Missing:
        return QStringLiteral("The file does not exist.");
    case FileRead::NotRegular:
        return QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened).");
    case FileRead::TooLarge: {
        const qint64 mb = maxBytes / (1024 * 1024);
        if (mb >= 1)
            return QStringLiteral("The file is larger than %1 MB.").arg(mb);
        return QStringLiteral("The file is larger than %1 KB.").arg(qMax<qint64>(1, maxBytes / 1024));
    }
    case FileRead::Failed:
        break;
    }
    return QStringLiteral("The file could not be read.");
}

QString FileLock::lockPathFor(const QString &protectedFile)
{
    const QFileInfo info(protectedFile);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".lock");
}

FileLock::FileLock(const QString &protectedFile, Mode mode, Wait wait)
{
    const QString lockPath = lockPathFor(protectedFile);
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    const QByteArray native = QFile::encodeName(lockPath);
    m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(m_fd, (mode == Exclusive ? LOCK_EX : LOCK_SH) | (wait == TryOnce ? LOCK_NB : 0));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}
