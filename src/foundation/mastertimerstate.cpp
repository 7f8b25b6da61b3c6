/*
 * Sets the scheduler's state to its start values: all fields return to their defaults first, then
 * the stamps are taken from the caller's clock, so periods count from creation and not from zero.
 */
#include "foundation/mastertimerstate.h"

void TMasterTimerState::resetAtCreation(qint64 nowMs, const QDateTime &now)
{
    *this = TMasterTimerState();
    dwMinimizeTick = dwMagnifierTick = dwMetricsTick = dwLastSweepwardenProbeTick = nowMs;
    dwQuickGroupAuditTick = dwNextMediaAndAdCountTick = dwVisHistThumbTick = nowMs;
    dwControlsHoverTick = dwLastPanelAutoHideTick = dwLastPortableCheckTick = dwAdPassArmTick = nowMs;
    dwAllow1PopupTick = nowMs - 5001; // the one-time popup permission counts as expired
    dwVolumeTestDueTick = nowMs + 60000;
    dtNewsCheckBase = now;
    iNextNewsCheckSecs = 120;
    dAlarmTime = now.addDays(-9);
    dAlarmRemaining = -9999.0;
}
