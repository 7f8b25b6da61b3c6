/*
 * Watches the event loop with a 5 ms timer and appends a line to a trace file when a tick comes
 * more than 20 ms late. Mark writes its events with the same monotonic clock, so they can be lined
 * up with the stalls. Without a usable trace file, no timer starts and nothing is written.
 */
#include "looptrace.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <memory>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace LoopTrace {
namespace {

constexpr int kIntervalMs = 5;
constexpr double kReportedLateMs = 20;

double nowMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

int traceFile()
{
    // Opened once, on first use; later changes to the variable have no effect.
    static const int fd = [] {
        const QByteArray path = qgetenv(kEnvironmentVariable);
        return path.isEmpty() ? -1 : ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }();
    return fd;
}

void writeLine(const QByteArray &line)
{
    const int fd = traceFile();
    if (fd < 0)
        return;
    const QByteArray whole = line + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, whole.constData(), size_t(whole.size()));
}

} // namespace

bool Enabled()
{
    return traceFile() >= 0;
}

void Start()
{
    static bool started = false;
    // A call made before the application object exists leaves started false, so a later call can
    // still succeed.
    if (started || !Enabled() || !QCoreApplication::instance())
        return;
    started = true;
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kIntervalMs);
    auto last = std::make_shared<double>(nowMs());
    QObject::connect(timer, &QTimer::timeout, timer, [last] {
        const double now = nowMs();
        // With the last tick at 100 and this one at 160, late is 55 and "160.0 stall 55.0" is
        // written.
        const double late = now - *last - kIntervalMs;
        *last = now;
        if (late > kReportedLateMs)
            writeLine(QByteArray::number(now, 'f', 1) + " stall " + QByteArray::number(late, 'f', 1));
    });
    timer->start();
}

void Mark(const char *what, const QString &detail)
{
    if (!Enabled())
        return;
    QByteArray line = QByteArray::number(nowMs(), 'f', 1) + ' ' + what;
    if (!detail.isEmpty())
        line += ' ' + detail.toUtf8();
    writeLine(line);
}

} // namespace LoopTrace
