#include "sessionwindows.h"

#include "platform/asciichars.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace SessionWindows {

namespace {

bool IsWindowNumber(int window)
{
    return window >= kPrimaryWindow && window <= kLastWindow;
}

// " (window <w>)" for a further window, nothing for the primary.
QString WindowSuffix(int window)
{
    return window == kPrimaryWindow ? QString() : QStringLiteral(" (window %1)").arg(window);
}

// The layer and window of a session name; {0, 0} for another name. Only the spelling the program
// writes counts: no leading zero, no number out of range, no "(window 1)".
struct TSessionName
{
    int layer = 0;
    int window = 0;
};

// A further window's number as the program writes it, "2" to "99" with no leading zero; 0 for
// any other text. The names are read at every start, so they are matched by hand rather than by
// a pattern that would bring the regular-expression engine in.
int FurtherWindowNumber(QStringView digits)
{
    const auto digit = [](QChar c) { return IsAsciiDigit(c) ? c.unicode() - '0' : -1; };
    if (digits.isEmpty() || digits.size() > 2 || digit(digits[0]) < 1)
        return 0;
    int window = digit(digits[0]);
    if (digits.size() == 2) {
        if (digit(digits[1]) < 0)
            return 0;
        window = window * 10 + digit(digits[1]);
    }
    return window >= 2 ? window : 0;
}

TSessionName ParseSessionName(const QString &name, bool previous)
{
    const QString text = name.trimmed();
    const QLatin1String head = previous ? QLatin1String("zz session, previous - layer ") : QLatin1String("zz session - layer ");
    if (!text.startsWith(head, Qt::CaseInsensitive) || text.size() == head.size())
        return {};
    const QChar layer = text.at(head.size());
    if (layer < QLatin1Char('1') || layer > QLatin1Char('3'))
        return {};
    const QStringView rest = QStringView(text).sliced(head.size() + 1);
    if (rest.isEmpty())
        return { layer.unicode() - '0', kPrimaryWindow };
    const QLatin1String open(" (window ");
    if (!rest.startsWith(open, Qt::CaseInsensitive) || !rest.endsWith(QLatin1Char(')')))
        return {};
    const int window = FurtherWindowNumber(rest.sliced(open.size(), rest.size() - open.size() - 1));
    if (!window)
        return {};
    return { layer.unicode() - '0', window };
}

// The file whose lock stands for a window's number (the lock itself is a hidden sibling).
QString ClaimFile(const QString &kvdatDir, int window)
{
    return QDir(kvdatDir).filePath(QStringLiteral("zz session window %1").arg(window));
}

QString SessionFile(const QString &kvdatDir, int layer, int window)
{
    return QDir(kvdatDir).filePath(SessionNameFor(layer, window) + QStringLiteral(".tbs"));
}

// The page lines of a session file: every line after the header.
int PagesInFile(const QString &path)
{
    const QByteArray bytes = readWholeFile(path);
    if (bytes.isEmpty())
        return 0;
    int lines = int(bytes.count('\n'));
    if (!bytes.endsWith('\n'))
        ++lines;
    return std::max(0, lines - 1);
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

// This process holds `window` of `kvdatDir` and still saves under it.
bool HeldHere(const QString &kvdatDir, int window)
{
    const TOwnClaim &claim = OwnClaim();
    return claim.lock && claim.window == window && claim.kvdatDir == kvdatDir;
}

} // namespace

QString SessionNameFor(int layer, int window)
{
    if (!IsWindowNumber(window))
        return QString();
    return QStringLiteral("zz session - layer %1").arg(layer) + WindowSuffix(window);
}

int WindowOfSessionName(const QString &name)
{
    return ParseSessionName(name, false).window;
}

int LayerOfSessionName(const QString &name)
{
    return ParseSessionName(name, false).layer;
}

QString PreviousSessionNameFor(int layer, int window)
{
    if (!IsWindowNumber(window))
        return QString();
    return QStringLiteral("zz session, previous - layer %1").arg(layer) + WindowSuffix(window);
}

bool IsPreviousSessionName(const QString &name)
{
    return ParseSessionName(name, true).window != 0;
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
    return HeldHere(kvdatDir, window) || !TryLock(kvdatDir, window);
}

QList<int> AbandonedWindows(const QString &kvdatDir)
{
    // The windows that left session files, from one listing of the folder (read without a name
    // filter, which the folder listing would match through a regular expression).
    QList<int> windows;
    const QStringList files = QDir(kvdatDir).entryList(QDir::Files);
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".tbs"), Qt::CaseInsensitive))
            continue;
        const int window = WindowOfSessionName(file.chopped(4));
        if (window >= kFirstSecondaryWindow && !windows.contains(window))
            windows << window;
    }
    std::sort(windows.begin(), windows.end());
    windows.removeIf([&kvdatDir](int window) { return WindowIsRunning(kvdatDir, window); });
    return windows;
}

int SessionFilePages(const QString &kvdatDir, int layer, int window)
{
    return IsWindowNumber(window) ? PagesInFile(SessionFile(kvdatDir, layer, window)) : 0;
}

int CountSessionPages(const QString &kvdatDir, int window)
{
    int pages = 0;
    for (int layer = 1; layer <= 3; ++layer)
        pages += SessionFilePages(kvdatDir, layer, window);
    return pages;
}

bool RemoveSessionFiles(const QString &kvdatDir, int window)
{
    if (window < kFirstSecondaryWindow || window > kLastWindow)
        return false;
    if (HeldHere(kvdatDir, window))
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
            QDir(kvdatDir).filePath(PreviousSessionNameFor(layer, claim.window) + QStringLiteral(".tbs"));
        if (!QFile::exists(current)) {
            QFile::remove(previous); // from an earlier window of this number
            continue;
        }
        // One rename: the previous file is replaced whole, the session is never lost on the way.
        if (std::rename(QFile::encodeName(current).constData(), QFile::encodeName(previous).constData()) != 0)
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
    const QString text = argument.trimmed();
    const QLatin1String head("[rsw]");
    return text.startsWith(head) ? FurtherWindowNumber(QStringView(text).sliced(head.size())) : 0;
}

} // namespace SessionWindows
