#pragma once

#include <QRect>

// The window's layout state: the screen metrics the layout pass uses, the control panel's size
// mode, the window's default place and minimum-size state, the tools area's height and the
// maximised workspace (browserlayout.cpp). The window makes it with itself and keeps it as
// Layout; the shared controls and feature modules read its fields through the window's
// queries and their records.
class TWindowLayout
{
public:
    int iVScrollWidth = 17;
    int iPowerToolsPnlHeight = 0; // the height the tools area opens with
    int iControlPanelMode = 3; // 1 small, 2 medium, 3 full
    QRect rcDefaultGeometry; // the window's default place and size
    int iMinSizeState = 0;
    int iSavedBigBottomHeight = 0; // the bottom area's height while the workspace is maximised
    bool bScreenModeCycleAllowedWhileStarting = false;
    bool bUserSizedPowerTools = false;
    bool bMaxWorkSpace = false;
    bool bBottomControlsHiddenForMaxSpace = false;
    bool bResizingMasterPanels = false;
};
