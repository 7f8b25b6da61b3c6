#pragma once

// Waiting in a test for something another process or the event loop brings about: the
// condition is tested every `stepMs` while events are served, until it holds or `ms` ran out.

#include <QElapsedTimer>
#include <QTest>

#include <functional>

inline bool waitFor(const std::function<bool()> &condition, int ms = 60000, int stepMs = 50)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(stepMs);
    }
    return true;
}
