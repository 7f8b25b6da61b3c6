// Processor counters of running programs and checked kills.
#include "platform/proccounters.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

TEST(ProcCounters, OwnProgramIsFoundAndOnlyTheNamedProgramIsKilled)
{
    // Some processor time of our own first.
    volatile double x = 0;
    // The volatile variable keeps the compiler from removing the loop, so the processor time
    // checked below is above zero.
    for (int i = 0; i < 20000000; ++i)
        x = x + i * 0.5;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QList<ProcCounters::Counters> counters;
    ASSERT_TRUE(ProcCounters::countersOfProgram(self, counters));
    bool found = false;
    // Other processes may run under the same program name, so the own one is picked by its pid.
    for (const ProcCounters::Counters &c : counters)
        if (c.pid == QCoreApplication::applicationPid()) {
            found = true;
            EXPECT_GT(c.cpuTime, 0);
            EXPECT_GT(c.timestamp, c.startTime);
        }
    EXPECT_TRUE(found);

    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(sleeper.waitForStarted());
    const qint64 pid = sleeper.processId();
    // The pid is right but the name is not, so the kill is refused. This protects a stranger that
    // was given a reused pid.
    EXPECT_FALSE(ProcCounters::killProcess(pid, QStringLiteral("Corvalon")));
    EXPECT_EQ(sleeper.state(), QProcess::Running);
    EXPECT_TRUE(ProcCounters::killProcess(pid, QStringLiteral("sleep")));
    EXPECT_TRUE(sleeper.waitForFinished(5000));
    // Pid 0 must be refused: to the POSIX kill call it means the caller's whole process group.
    EXPECT_FALSE(ProcCounters::killProcess(0, QString()));
}
