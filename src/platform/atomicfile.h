#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file safely: the bytes go to a temporary file in the same folder, are flushed
// to disk and the temporary file is renamed over the target. A crash or power loss leaves
// either the old file or the new one, never half of one. Missing parent folders are created;
// a replaced file keeps its permissions. A symbolic link at `path` has the file it names replaced
// (FollowLink), or is itself replaced by the new regular file and whatever it names is left alone
// (ReplaceLink: for files that must stay inside their folder, whatever a link there points at).
// Returns false (and leaves the old file untouched) when anything fails.
// The temporary file is hidden and named after the target: "." + name + ".partial-" and eight
// letters or digits. A process killed while writing leaves it behind; see below.
enum class LinkAtTarget { FollowLink, ReplaceLink };
bool writeFileAtomically(const QString &path, const QByteArray &bytes, LinkAtTarget link);
bool writeFileAtomically(const QString &path, const QByteArray &bytes); // FollowLink

// Removes from `folder` (not below it) the temporary files of writeFileAtomically that are
// older than `minimumAgeSeconds` (or dated as far ahead of the clock): those an interrupted write
// left. A younger one may belong to a write that is still going on in another process, and is
// kept, as is anything else.
// Returns how many files were removed.
int removeStaleTemporaryFiles(const QString &folder, qint64 minimumAgeSeconds = 10 * 60);

// Reads a whole file. A missing file gives an empty array with `exists` false. Only regular
// files are read: anything else (a named pipe, a device, a folder; a link to one of them) gives
// an empty array with `ok` false, without waiting for a writer or reading without end.
QByteArray readWholeFile(const QString &path, bool *exists = nullptr, bool *ok = nullptr);

// Reads a whole file that came from outside (a document, playlist, picture, feed or list the
// user or a page handed over), with the checks of readWholeFile and a limit: a file longer than
// `maxBytes` is not read (nor is a file that grows past it while it is read). `outcome` says why
// nothing came, for a message the user understands (fileReadProblem).
struct FileRead
{
    enum Outcome { Read, Missing, NotRegular, TooLarge, Failed };
    Outcome outcome = Failed;
    QByteArray bytes;
    bool ok() const { return outcome == Read; }
};
FileRead readOutsideFile(const QString &path, qint64 maxBytes);
// What went wrong, in words for the user ("" when the file was read), e.g. "The file is larger
// than 64 MB." `maxBytes` is the limit the file was read with.
QString fileReadProblem(const FileRead &read, qint64 maxBytes);

// An advisory lock shared by every process of the user that rewrites one file. It locks a
// hidden sibling file ("." + name + ".lock"), not the file itself, because the file is replaced
// by rename on every write. The lock is released by the destructor or when the process dies.
class FileLock
{
public:
    enum Mode { Shared, Exclusive };
    enum Wait { WaitForLock, TryOnce };
    // With TryOnce the lock is taken only when nobody holds it; isLocked() tells.
    explicit FileLock(const QString &protectedFile, Mode mode = Exclusive, Wait wait = WaitForLock);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_fd >= 0; }
    static QString lockPathFor(const QString &protectedFile);

private:
    int m_fd = -1;
};
