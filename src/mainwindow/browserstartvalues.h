#pragma once

#include <QString>

#include <functional>
#include <variant>
#include <vector>

class TfrmBrowser;

// The start values of the main window's state that differ from the general rule (countdowns
// idle at -9, flags FALSE, texts empty, counts 0, time stamps at the moment of creation), as one
// table. The creation handler applies it.

// A time stamp relative to the moment of creation, in milliseconds.
struct TNowOffset
{
    qint64 ms = 0;
};

using TStartRef = std::variant<int *, bool *, double *, qint64 *, QString *>;
using TStartValueData = std::variant<int, bool, double, QString, TNowOffset>;

struct TStartValue
{
    const char *name;
    std::function<TStartRef(TfrmBrowser &)> ref;
    TStartValueData value;
};

const std::vector<TStartValue> &BrowserStartValues();

// Stores one row's value (stamps relative to `nowMs`).
void ApplyStartValue(TfrmBrowser &browser, const TStartValue &row, qint64 nowMs);
