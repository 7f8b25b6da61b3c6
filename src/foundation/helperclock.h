#pragma once

#include <QDateTime>
#include <QtGlobal>

// The clock a helper program's schedule reads: the tick count in ms (32 bits, differences taken
// without sign) and the date and time. Handed to the helper's main form, so a test can drive the
// schedule step by step.
class THelperClock
{
public:
    virtual ~THelperClock() = default;
    virtual quint32 GetTickCount() = 0;
    virtual QDateTime Now() = 0;
};
