#pragma once

#include "tabstate.h"

#include <QPointer>
#include <QWidget>

#include <array>

class TTabPanel;

// The tab slots as the window shows them: the tab button of each slot and its tab's facts, the
// layer whose tabs show, how many tabs each layer holds, and the active tab with its page. The
// tab code keeps it; the shared controls and the modules that ask "which tab" are handed it.
struct TSlotTable
{
    std::array<QPointer<TTabPanel>, 33> TP {}; // TP[1..32]; index 0 unused
    // The facts of each slot's tab, Tab[1..32]; the slot's button draws them. A slot's record is
    // started afresh when the slot makes its button and means nothing while TP[n] is empty.
    std::array<TTabState, 33> Tab {};
    int iActiveLayer = 1;
    std::array<int, 4> iLayerTabCount {}; // [1..3]
    QPointer<TTabPanel> pGlobalActiveTP;
    QPointer<QWidget> pGlobalActiveTabsWB;
};
