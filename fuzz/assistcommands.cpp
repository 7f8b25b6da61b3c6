// The rescue helper CorvalSweepwarden's input: the command texts the browsers and the thumbnail
// helper send its window (heartbeats, modal marks, process drops, the outside popup level, list
// reloads), and the user's permanent popup lists (PrmPpUrl.dt, PrmPpDom.dt) it reads again on
// the reload commands.
//
// Input: a popup list file's bytes, then (after 0xFF bytes) up to 64 command texts, sent one
// after another a second apart.
// Invariants: a list's lines hold no line end and a list written of them reads back the same;
// every command has the effect its word names and no other; the tables keep one entry per
// process and no negative process; the outside popup level stays 11 to 15; the helper's window
// reads the lists from its folder on the reload commands as the rule reads their bytes.

#include "fuzzsupport.h"

#include "foundation/prefstore.h"
#include "sweepwarden/assistwatch.h"
#include "sweepwarden/corvalassist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace {

class StillClock : public THelperClock
{
public:
    quint32 tick = 100000;
    quint32 GetTickCount() override { return tick; }
    QDateTime Now() override { return QDateTime(QDate(2026, 12, 1), QTime(9, 15)); }
};

class NoCounters : public TfrmCorvalAssist::TProcessList
{
public:
    bool ReadProcessCounters(const QString &, QList<TfrmCorvalAssist::TProcessCounters> &processes) override
    {
        processes.clear();
        return true;
    }
};

class NoDesktop : public TfrmCorvalAssist::TDesktop
{
public:
    bool ended = false;
    QList<WindowDirectory::WindowInfo> Windows() override { return {}; }
    bool KillProcess(qint64, const QString &) override { return false; }
    bool StartProgram(const QString &) override { return false; }
    void EndProgram() override { ended = true; }
};

// The helper's form starts timers: one application for the run.
void needApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_assistcommands";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
}

QString folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvalon-fuzz-assist-XXXXXX"));
    return dir.path();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

template<typename Table>
void checkTable(const Table &table)
{
    std::set<qint64> seen;
    for (const auto &e : table) {
        FUZZ_CHECK(e.iPID >= 0);
        if (e.iPID != 0)
            FUZZ_CHECK(seen.insert(e.iPID).second);
    }
}

// The command word as the helper reads it: the first three characters of the text before its
// zero, trimmed.
QString wordOf(const QByteArray &command)
{
    const qsizetype zero = command.indexOf('\0');
    return QString::fromLatin1(zero >= 0 ? command.left(zero) : command).left(3).trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    needApplication();
    QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), 1);
    const QByteArray list = p.takeFirst();
    const QList<QByteArray> commands = p.mid(0, 64);

    // The popup list rule.
    const QStringList lines = AssistListLines(list);
    for (const QString &line : lines)
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
    const QByteArray written = lines.isEmpty() ? QByteArray() : (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8();
    FUZZ_CHECK(AssistListLines(written) == lines);

    // The commands on the watch tables.
    TAssistWatch watch;
    quint32 tick = 100000;
    for (const QByteArray &command : commands) {
        tick += 1000;
        const TAssistCommandEffect effect = watch.ParseAssistCommand(command, tick);
        const QString word = wordOf(command);
        TAssistCommandEffect expected = TAssistCommandEffect::None;
        if (word == QLatin1String("dru"))
            expected = TAssistCommandEffect::ReloadUrlList;
        else if (word == QLatin1String("drd"))
            expected = TAssistCommandEffect::ReloadDomainList;
        else if (word == QLatin1String("dp"))
            expected = TAssistCommandEffect::StartBrowserDropDelay;
        else if (word == QLatin1String("bp"))
            expected = TAssistCommandEffect::StartKindlerDropDelay;
        FUZZ_CHECK(effect == expected);
        FUZZ_CHECK(watch.iOutsidePopupLevel >= 11 && watch.iOutsidePopupLevel <= 15);
        FUZZ_CHECK(watch.iPendingDropPID >= 0);
        checkTable(watch.BrowserWatchTable);
        checkTable(watch.KindlerWatchTable);
        if (word == QLatin1String("d1")) {
            for (const TBrowserWatchEntry &e : watch.BrowserWatchTable)
                if (e.iPID != 0 && e.dwLastTick == tick)
                    FUZZ_CHECK(e.iAlive == 1);
        }
        if (effect == TAssistCommandEffect::StartBrowserDropDelay)
            watch.DropProcessFromTables(watch.iPendingDropPID, 1);
        if (effect == TAssistCommandEffect::StartKindlerDropDelay)
            watch.DropProcessFromTables(watch.iPendingDropPID, 2);
        if (watch.iPendingDropPID != 0 && effect == TAssistCommandEffect::StartBrowserDropDelay) {
            for (const TBrowserWatchEntry &e : watch.BrowserWatchTable)
                FUZZ_CHECK(e.iPID != watch.iPendingDropPID);
        }
    }

    // The helper's window: the lists are read from its folder on the reload commands.
    if (folder().isEmpty())
        return 0;
    const TAssistFolders folders = TAssistFolders::ForProgram(folder() + QStringLiteral("/install/u/CorvalSweepwarden"),
                                                              folder() + QStringLiteral("/data"));
    QDir().mkpath(folders.sUserKvdatDir);
    if (!writeFile(folders.sUserKvdatDir + QStringLiteral("PrmPpUrl.dt"), list) ||
        !writeFile(folders.sUserKvdatDir + QStringLiteral("PrmPpDom.dt"), list))
        return 0;
    StillClock clock;
    NoCounters counters;
    NoDesktop desktop;
    TPrefStore prefs(folders.sUserKvdatDir + QStringLiteral("uprf.ini"));
    TfrmCorvalAssist form(folders, prefs, clock, counters, desktop);
    for (const QByteArray &command : commands) {
        clock.tick += 1000;
        CopyDataMessage message;
        message.data = command;
        FUZZ_CHECK(form.WMCopyData(message) == 0);
        const QString word = wordOf(command);
        if (word == QLatin1String("dru")) {
            FUZZ_CHECK(form.slistPopupURLs == lines);
            FUZZ_CHECK(form.bURLPopupsPermaListInUse == !lines.isEmpty());
        } else if (word == QLatin1String("drd")) {
            FUZZ_CHECK(form.slistPopupDomains == lines);
            FUZZ_CHECK(form.bDomainPopupsPermaListInUse == !lines.isEmpty());
        }
    }
    FUZZ_CHECK(!desktop.ended);
    return 0;
}
