/*
 * Advances the program's tick countdowns by one step each. Neither function keeps state: the
 * caller owns the integers, passes them by reference and gets back whether something is due or was
 * held. A countdown about to report TRUE is rewritten first, so the caller can run the action
 * without resetting it.
 */
#include "foundation/countdown.h"

bool StepCountdown(int &value, TCountdownRule rule)
{
    switch (rule) {
    case TCountdownRule::Firing:
    case TCountdownRule::ExactZero:
        if (value > 0) {
            --value;
            return false;
        }
        if (value >= -4) {
            const bool fires = rule == TCountdownRule::Firing || value == 0;
            value = kCountdownIdle;
            return fires;
        }
        value = kCountdownIdle;
        return false;
    case TCountdownRule::ZeroReaching:
        // Counting on below zero is harmless but would wrap after years; idle stays idle.
        if (value <= kCountdownIdle) {
            value = kCountdownIdle;
            return false;
        }
        // A stored 0 becomes -1 here and sinks to -9 over nine ticks without running the action.
        --value;
        if (value == 0) {
            value = kCountdownIdle;
            return true;
        }
        return false;
    case TCountdownRule::Poll:
        if (value < 0)
            return false;
        --value;
        return value == -1;
    case TCountdownRule::CounterFloorIdle:
        if (--value < kCountdownIdle)
            value = kCountdownIdle;
        return false;
    case TCountdownRule::CounterNegativeIdle:
        if (--value < 0)
            value = kCountdownIdle;
        return false;
    case TCountdownRule::CounterOneOrLessIdle:
        if (value < 1)
            value = kCountdownIdle;
        else
            --value;
        return false;
    case TCountdownRule::CounterFloorZero:
        // An idle -9 also ends at 0 here, unlike under the other counter rules.
        if (--value < 0)
            value = 0;
        return false;
    }
    return false;
}

bool StepHold(int &hold, int &held)
{
    if (hold <= 0)
        return false;
    --hold;
    held = kCountdownIdle;
    return true;
}
