#pragma once

// The state of the window's close (browsershutdown.cpp). The window makes it with itself and
// keeps it as ShutDown.
class TShutDown
{
public:
    bool bWaitingToClose = false; // the window hides with "CVN Waiting..." in its caption
    bool bHidingWindow = false; // the hide step runs
};
