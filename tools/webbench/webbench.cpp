// webbench: figures of the web-browser control on this machine. Not a test: it prints.
//
//   webbench [--runs N] [--browsers N]
//
// 1. create a browser and load a small local page (median of N runs, each a new browser)
// 2. snapshot the links of a page of 5,000 links (median of N runs)
// 3. memory of N idle browsers (this process and its engine processes): never used, answering
//    "about:blank" themselves, and after each loaded a small page
#include "platform/webbrowser.h"
#include "platform/webengineenv.h"
#include "platform/webprofile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Keeps the event loop running while it waits, as the engine's answers arrive as events. The
// condition is tested first, so one that already holds returns at once. processEvents() comes back
// when nothing is pending, so this polls and does not sleep.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Sorts its own copy, so the caller's front() is still the first run. An even count gives the mean
// of the two middle values: 1, 2, 4, 10 gives 3. An empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Resident memory (KiB) of a process and everything it started.
qint64 treeRssKiB(qint64 root)
{
    // Parent process to its children, filled in one pass over /proc, because a process's stat file
    // names its parent but the walk below goes downwards.
    QMap<qint64, QList<qint64>> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        // A process can end between the listing and this open; it is then left out.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        // The program name stands in parentheses and may itself hold blanks or parentheses, so the
        // split starts after the last ")". From "42 (a b) S 7 1" that leaves "S 7 1", where field
        // 1 is the parent, 7.
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        children[fields.value(1).toLongLong()] << pid;
    }
    qint64 total = 0;
    QList<qint64> todo { root };
    while (!todo.isEmpty()) {
        const qint64 pid = todo.takeFirst();
        // The children are queued before the status file is opened, so they still count if this
        // process has just ended.
        todo += children.value(pid);
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            // A line such as "VmRSS:   1234 kB" adds 1234. Pages that several processes share are
            // counted in each of them.
            if (line.startsWith("VmRSS:"))
                total += line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return total;
}

// The handler is set before Navigate() so that a quick completion is not missed. It is taken off
// again after the wait, also after a timeout, because it refers to the local flag and a late call
// would write to a variable that is gone.
bool loadAndWait(TEmbeddedWB *b, const QString &url)
{
    bool done = false;
    b->OnDocumentComplete = [&](TEmbeddedWB *, const TWebDispatch &, const QString &) { done = true; };
    b->Navigate(url);
    const bool ok = waitFor([&] { return done; });
    b->OnDocumentComplete = nullptr;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    WebEngineEnv::prepare(WebEngineEnv::Use::Test);
    QApplication app(argc, argv);
    int runs = 7;
    int browsers = 10;
    const QStringList args = QCoreApplication::arguments();
    // Stops one short of the end, so a value follows each switch it looks at; a switch given last
    // without a value is ignored. Text that is no number reads as 0 and becomes 1.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--browsers"))
            browsers = qMax(1, args[i + 1].toInt());
    }

    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.htm"));
    const QString links = dir.filePath(QStringLiteral("links.htm"));
    {
        // Both files are closed at the end of this block, so their contents are on disk before a
        // browser loads them.
        QFile f(small);
        f.open(QIODevice::WriteOnly);
        f.write("<html><head><title>small</title></head><body><p>A small local page.</p></body></html>");
        QFile g(links);
        g.open(QIODevice::WriteOnly);
        QByteArray html = "<html><head><title>links</title></head><body>";
        for (int i = 0; i < 5000; ++i)
            html += "<a href='page" + QByteArray::number(i) + ".htm'>link number " + QByteArray::number(i) + "</a><br>";
        g.write(html + "</body></html>");
    }
    const QString smallUrl = QUrl::fromLocalFile(small).toString();
    const QString linksUrl = QUrl::fromLocalFile(links).toString();
    // Called ahead of the first timing, so that what the first call sets up is not counted in a
    // run.
    TWebProfile::instance();

    // 1. Create a browser and load a local page.
    std::vector<double> loadMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // A new browser for each run, destroyed at the end of the turn, after the time has been
        // taken. Its construction counts and its destruction does not.
        auto b = std::make_unique<TEmbeddedWB>();
        b->resize(800, 600);
        b->show();
        if (!loadAndWait(b.get(), smallUrl)) {
            std::printf("load of the local page timed out\n");
            return 1;
        }
        loadMs.push_back(t.nsecsElapsed() / 1e6);
    }
    // The first run is also shown alone, since it can include start-up work that later runs are
    // spared. There is at least one run, so front() is valid.
    std::printf("create a browser and load a local page: median %.1f ms (%d runs, first %.1f ms)\n", median(loadMs),
                runs, loadMs.front());

    // 2. Snapshot the links of a page of 5,000 links.
    {
        // One browser serves all the snapshots, and its page is loaded before the clock starts, so
        // the figure holds no loading time.
        TEmbeddedWB b;
        b.resize(800, 600);
        b.show();
        if (!loadAndWait(&b, linksUrl))
            return 1;
        std::vector<double> snapMs;
        int count = 0;
        for (int i = 0; i < runs; ++i) {
            TSnapshotOptions o;
            o.parts = TSnapshotOptions::Links;
            bool done = false;
            QElapsedTimer t;
            t.start();
            // The answer comes later through the event loop. The callback writes to locals of this
            // turn, which is why the wait follows directly. A snapshot that failed reports -1
            // links.
            b.RequestSnapshot(o, [&](const TDocSnapshot &s) {
                count = s.ok ? int(s.allLinks().size()) : -1;
                done = true;
            });
            if (!waitFor([&] { return done; }))
                return 1;
            snapMs.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("snapshot of a page of 5,000 links: median %.1f ms (%d runs, %d links reported)\n", median(snapMs),
                    runs, count);
    }

    // 3. Memory of idle browsers.
    QCoreApplication::processEvents();
    const qint64 pid = QCoreApplication::applicationPid();
    // Taken after the runs above, so an engine they have already started belongs to the base and
    // is not charged to the idle browsers.
    const qint64 base = treeRssKiB(pid);
    std::vector<std::unique_ptr<TEmbeddedWB>> idle;
    for (int i = 0; i < browsers; ++i) {
        idle.push_back(std::make_unique<TEmbeddedWB>());
        loadAndWait(idle.back().get(), QStringLiteral("about:blank"));
    }
    const qint64 blank = treeRssKiB(pid);
    for (auto &b : idle)
        loadAndWait(b.get(), smallUrl);
    // The condition does not come true, so this just runs the event loop for one second.
    waitFor([] { return false; }, 1000); // let the engine processes settle before measuring
    const qint64 loaded = treeRssKiB(pid);
    // Both increases are measured from the same base. With 300 MiB before, 320 on blank pages and
    // 500 after loading, 10 browsers show +20, +200 and 20 per browser.
    std::printf("memory, process tree: %.1f MiB before; %d never-used browsers on about:blank: +%.1f MiB; "
                "the same after each loaded a small page: +%.1f MiB (%.1f MiB per browser)\n",
                base / 1024.0, browsers, (blank - base) / 1024.0, (loaded - base) / 1024.0,
                (loaded - base) / 1024.0 / browsers);
    idle.clear();
    return 0;
}
