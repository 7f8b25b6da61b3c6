#pragma once

#include "sweepwarden/corvalassist.h"

#include <QHash>

// The real clock, processor counters and desktop of CorvalSweepwarden.
class TSystemHelperClock : public THelperClock
{
public:
    quint32 GetTickCount() override;
    QDateTime Now() override;
};

class TSystemProcessList : public TfrmCorvalAssist::TProcessList
{
public:
    bool ReadProcessCounters(const QString &programName, QList<TfrmCorvalAssist::TProcessCounters> &processes) override;
};

// The window directory of the user's programs, as the helper needs it: a program that does not
// answer (a frozen or stopped browser) still has its windows on the desktop, as it would on a
// desktop that keeps every window itself, so the windows it showed last are listed for it while
// its process lives on.
class TSystemAssistDesktop : public TfrmCorvalAssist::TDesktop
{
public:
    QList<WindowDirectory::WindowInfo> Windows() override;
    bool KillProcess(qint64 pid, const QString &programName) override;
    bool StartProgram(const QString &programFile) override;
    void EndProgram() override;

private:
    struct TKnownProcess
    {
        quint64 startTicks = 0;
        QList<WindowDirectory::WindowInfo> windows;
    };
    QHash<qint64, TKnownProcess> m_known;
};
