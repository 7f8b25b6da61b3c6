#pragma once

#include <exception>

// Every step of a handler guarded, errors swallowed: runs `step` and drops the failure it
// throws (a std::exception), so that the handler goes on with its next step. Nothing else is
// caught, so a crash is never hidden. Answers TRUE when the step ran to its end.
template<class F>
bool GuardedStep(F &&step)
{
    try {
        step();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The same for a step that answers TRUE or FALSE (the master timer's steps): the step's answer,
// or `onFailure` when it threw.
template<class F>
bool GuardedTimerStep(F &&step, bool onFailure = false)
{
    bool answer = onFailure;
    GuardedStep([&] { answer = step(); });
    return answer;
}
