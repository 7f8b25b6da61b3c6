// What a window shows while one of its long steps runs and lets the event loop turn: `look`
// runs at every turn of the loop while `busy` holds, until `step` returns. TRUE when it ran.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

inline bool WatchWhileBusy(const std::function<void()> &step, const std::function<bool()> &busy,
                           const std::function<void()> &look)
{
    bool seen = false;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!busy())
            return;
        seen = true;
        look();
    });
    probe.start();
    step();
    probe.stop();
    return seen;
}
