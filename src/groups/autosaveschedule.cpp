/*
 * Keeps one pending save: Request arms it, Due postpones or ends it, and Cancel disarms it.
 */
#include "autosaveschedule.h"

bool TAutosaveSchedule::Request(qint64 nowMs, const TState &state)
{
    if (!state.anyLayerDirty)
        return false;
    if (state.closingWindow || state.batchLoading || state.closingTabs)
        return false;
    if (m_pending)
        return false; // the pending save is not moved
    m_pending = true;
    m_interval = kFirstDelayMs;
    m_dueAt = nowMs + m_interval;
    return true;
}

TAutosaveSchedule::Fire TAutosaveSchedule::Due(qint64 nowMs, const TState &state)
{
    if (!m_pending || nowMs < m_dueAt)
        return Fire::Wait;
    if (state.closingWindow) {
        m_pending = false; // stopped; a later request arms a new delay
        return Fire::Wait;
    }
    // Tested before the busy flags, so a held button postpones even a save they would drop.
    if (state.leftButtonDown) {
        m_interval = kHeldButtonRetryMs;
        m_dueAt = nowMs + m_interval;
        return Fire::Retry;
    }
    // Cleared for both Drop and Save, so the next Request can arm again.
    m_pending = false;
    m_interval = kFirstDelayMs;
    if (state.autosaveRunning || state.batchLoading || state.closingTabs)
        return Fire::Drop;
    return Fire::Save;
}

void TAutosaveSchedule::Cancel()
{
    // m_dueAt keeps its old value, which Due ignores while nothing is pending.
    m_pending = false;
    m_interval = kFirstDelayMs;
}
