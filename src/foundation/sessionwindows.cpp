#include "sessionwindows.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace SessionWindows {

namespace {

const QRegularExpression &SessionNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^zz session - layer ([123])(?: \\(window (\\d{1,2})\\))?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString InFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The file whose lock stands for a window's number (the lock itself is a hidden sibling).
QString ClaimFile(const QString &kvdatDir, int window)
{
    return InFolder(kvdatDir, QStringLiteral("zz session window %1").arg(window));
}

QString SessionFile(const QString &kvdatDir, int layer, int window)
{
    return InFolder(kvdatDir, SessionNameFor(layer, window) + QStringLiteral(".tbs"));
}

bool HasSessionFiles(const QString &kvdatDir, int window)
{
    for (int layer = 1; layer <= 3; ++layer)
        if (QFile::exists(SessionFile(kvdatDir, layer, window)))
            return true;
    return false;
}

std::unique_ptr<FileLock> TryLock(const QString &kvdatDir, int window)
{
    auto lock = std::make_unique<FileLock>(ClaimFile(kvdatDir, window), FileLock::Exclusive, FileLock::TryOnce);
    if (!lock->isLocked())
        return nullptr;
    return lock;
}

bool RemoveFiles(const QString &kvdatDir, int window)
{
    bool removed = true;
    for (int layer = 1; layer <= 3; ++layer) {
        const QString file = SessionFile(kvdatDir, layer, window);
        if (QFile::exists(file) && !QFile::remove(file))
            removed = false;
    }
    return removed;
}

// The claim of this process: one browser window per process.
struct TOwnClaim
{
    int window = kPrimaryWindow;
    QString kvdatDir;
    std::unique_ptr<FileLock> lock;
};

TOwnClaim &OwnClaim()
{
    static TOwnClaim claim;
    return claim;
}

} // namespace

QString SessionNameFor(int layer, int window)
{
    const QString name = QStringLiteral("zz session - layer %1").arg(layer);
    return window <= kPrimaryWindow ? name : name + QStringLiteral(" (window %1)").arg(window);
}

int WindowOfSessionName(const QString &name)
{
    const QRegularExpressionMatch match = SessionNamePattern().match(name.trimmed());
    if (!match.hasMatch())
        return 0;
    if (!match.hasCaptured(2))
        return kPrimaryWindow;
    const int window = match.captured(2).toInt();
    // Only the spelling the program writes: no leading zero, no number out of range.
    if (window < kFirstSecondaryWindow || window > kLastWindow || match.captured(2).startsWith(u'0'))
        return 0;
    return window;
}

int LayerOfSessionName(const QString &name)
{
    if (WindowOfSessionName(name) == 0)
        return 0;
    return SessionNamePattern().match(name.trimmed()).captured(1).toInt();
}

QString PreviousSessionNameFor(int layer, int window)
{
    const QString name = QStringLiteral("zz session, previous - layer %1").arg(layer);
    return window <= kPrimaryWindow ? name : name + QStringLiteral(" (window %1)").arg(window);
}

bool IsPreviousSessionName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^zz session, previous - layer [123](?: \\(window ([2-9]|[1-9]\\d)\\))?$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name.trimmed()).hasMatch();
}

int OwnWindow()
{
    return OwnClaim().window;
}

int ClaimOwnWindow(const QString &kvdatDir, int wanted)
{
    ReleaseOwnWindow();
    TOwnClaim &claim = OwnClaim();
    const auto take = [&](int window, std::unique_ptr<FileLock> lock) {
        claim.window = window;
        claim.kvdatDir = kvdatDir;
        claim.lock = std::move(lock);
        return window;
    };
    if (wanted >= kFirstSecondaryWindow && wanted <= kLastWindow)
        if (auto lock = TryLock(kvdatDir, wanted))
            return take(wanted, std::move(lock));
    for (int window = kFirstSecondaryWindow; window <= kLastWindow; ++window) {
        auto lock = TryLock(kvdatDir, window);
        // A free number with session files left belongs to a window that ended abnormally:
        // those files wait for the recovery and are never overwritten by a new window.
        if (lock && !HasSessionFiles(kvdatDir, window))
            return take(window, std::move(lock));
    }
    claim.window = 0;
    return 0;
}

void ReleaseOwnWindow()
{
    TOwnClaim &claim = OwnClaim();
    claim.lock.reset();
    claim.kvdatDir.clear();
    claim.window = kPrimaryWindow;
}

bool WindowIsRunning(const QString &kvdatDir, int window)
{
    const TOwnClaim &claim = OwnClaim();
    if (claim.lock && claim.window == window && claim.kvdatDir == kvdatDir)
        return true;
    return !TryLock(kvdatDir, window);
}

QList<int> AbandonedWindows(const QString &kvdatDir)
{
    QList<int> windows;
    for (int window = kFirstSecondaryWindow; window <= kLastWindow; ++window)
        if (HasSessionFiles(kvdatDir, window) && !WindowIsRunning(kvdatDir, window))
            windows << window;
    return windows;
}

int CountSessionPages(const QString &kvdatDir, int window)
{
    int pages = 0;
    for (int layer = 1; layer <= 3; ++layer) {
        const QByteArray bytes = readWholeFile(SessionFile(kvdatDir, layer, window));
        if (bytes.isEmpty())
            continue;
        // Every line after the header holds a page.
        int lines = int(bytes.count('\n'));
        if (!bytes.endsWith('\n'))
            ++lines;
        pages += std::max(0, lines - 1);
    }
    return pages;
}

bool RemoveSessionFiles(const QString &kvdatDir, int window)
{
    if (window < kFirstSecondaryWindow || window > kLastWindow)
        return false;
    const TOwnClaim &claim = OwnClaim();
    if (claim.lock && claim.window == window && claim.kvdatDir == kvdatDir)
        return RemoveFiles(kvdatDir, window);
    const auto lock = TryLock(kvdatDir, window);
    return lock && RemoveFiles(kvdatDir, window);
}

bool EndOwnSessions(const QString &kvdatDir)
{
    TOwnClaim &claim = OwnClaim();
    if (!claim.lock || claim.kvdatDir != kvdatDir || claim.window < kFirstSecondaryWindow)
        return false;
    bool moved = true;
    for (int layer = 1; layer <= 3; ++layer) {
        const QString current = SessionFile(kvdatDir, layer, claim.window);
        const QString previous =
            InFolder(kvdatDir, PreviousSessionNameFor(layer, claim.window) + QStringLiteral(".tbs"));
        bool exists = false;
        bool ok = false;
        const QByteArray bytes = readWholeFile(current, &exists, &ok);
        if (!exists) {
            QFile::remove(previous); // from an earlier window of this number
            continue;
        }
        // The copy is complete before the session goes.
        if (!ok || !writeFileAtomically(previous, bytes) || !QFile::remove(current))
            moved = false;
    }
    claim.window = 0;
    return moved;
}

QString RecoveryArgument(int window)
{
    return QStringLiteral("[rsw]%1").arg(window);
}

int WindowOfRecoveryArgument(const QString &argument)
{
    static const QRegularExpression pattern(QStringLiteral("^\\[rsw\\]([1-9]\\d?)$"));
    const QRegularExpressionMatch match = pattern.match(argument.trimmed());
    if (!match.hasMatch())
        return 0;
    const int window = match.captured(1).toInt();
    return window >= kFirstSecondaryWindow && window <= kLastWindow ? window : 0;
}

} // namespace SessionWindows
