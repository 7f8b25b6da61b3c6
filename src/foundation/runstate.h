#pragma once

#include "startupglobals.h"

// Where the main window is in its life. The window owns one record; the modules and the shared
// controls are handed it and skip work that must not run while the window starts, closes all
// its tabs, opens a batch of tabs, shuts down or goes.
struct TRunState
{
    // The process's start-up flag (foundation/startupglobals.h) under the window's name: one
    // variable, set when the process starts and cleared when the window's start-up is done.
    bool &bStartingUp = ::bStartingUp;
    bool bShuttingDown = false;
    bool bDestroying = false;
    bool bCloseOrRelaunchBtnDown = false;
    bool bMultiLoadComplete = true; // FALSE while a batch of tabs opens
    bool bClosingAllTabs = false;
};
