#pragma once

#include <QPointer>

class QString;
class QWidget;
class TEmbeddedWB;
class TNavigationPort;
class TPrefsSnapshot;
class TPrefStore;
class TProtectionPort;
class TWindowHost;

// The mini browser windows: small popup browser windows with their own handlers that take
// commands from the main window. The number of open mini browser windows (iBrowsePopCount) and
// the mark of a menu raised in one (iMenuFromBrowsePop) are kept with the master timer's state.
class TMiniBrowserModule
{
public:
    // A mini browser window sits over the main window, reads and writes the user's settings,
    // hands pages and links to the tabs' navigation and takes its trust level, popup decision and
    // policies from the protection code.
    TMiniBrowserModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore, TNavigationPort &navigation,
                       TProtectionPort &protection);
    TMiniBrowserModule(const TMiniBrowserModule &) = delete;
    TMiniBrowserModule &operator=(const TMiniBrowserModule &) = delete;
    TWindowHost &Window;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TNavigationPort &Navigation;
    TProtectionPort &Protection;

    int iBrowsePopTrustLevel = 1; // the level of the mini browser window that raised the menu
    int iActivePopTrustLevel = 1; // the level of the mini browser window active last
    QPointer<QWidget> pGlobalPopWB; // the browser control of the mini browser window active last

    // Opens a mini browser window for a page's new window at `trustLevel`, starting at
    // `startUrl`, with its own "allow 1 set" taken from `allow1` (and armed when `armAllow1`).
    // Answers the window's browser, to be handed the page's window, or null when no window was
    // made (the caller then opens the window in a tab).
    TEmbeddedWB *CreateBrowsePopForNewWindow(int trustLevel, const QString &startUrl, bool allow1, bool armAllow1);
};
