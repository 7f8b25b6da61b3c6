#pragma once

#include <QPointer>

class QString;
class QWidget;
class TEmbeddedWB;

// The mini browser windows: small popup browser windows with their own handlers that take
// commands from the main window. The number of open mini browser windows (iBrowsePopCount) and
// the mark of a menu raised in one (iMenuFromBrowsePop) are kept with the master timer's state.
class TMiniBrowserModule
{
public:

    int iBrowsePopTrustLevel = 1; // the level of the mini browser window that raised the menu
    int iActivePopTrustLevel = 1; // the level of the mini browser window active last
    QPointer<QWidget> pGlobalPopWB; // the browser control of the mini browser window active last

    // Opens a mini browser window for a page's new window at `trustLevel`, starting at
    // `startUrl`, with its own "allow 1 set" taken from `allow1` (and armed when `armAllow1`).
    // Answers the window's browser, to be handed the page's window, or null when no window was
    // made (the caller then opens the window in a tab).
    TEmbeddedWB *CreateBrowsePopForNewWindow(int trustLevel, const QString &startUrl, bool allow1, bool armAllow1);
};
