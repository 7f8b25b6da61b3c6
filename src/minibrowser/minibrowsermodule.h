#pragma once

#include "foundation/peer.h"

#include <QList>
#include <QPointer>

class QString;
class QWidget;
class TEmbeddedWB;
class TfrmBrowsePop;
class TGroupsModule;
class TMasterTimerPort;
class TNavigationPort;
class TPrefsSnapshot;
class TPrefStore;
class TProtectionModule;
class TWindowHost;

// The mini browser windows: small popup browser windows with their own handlers that take
// commands from the main window. The number of open mini browser windows (iBrowsePopCount) and
// the mark of a menu raised in one (iMenuFromBrowsePop) are kept with the master timer's state.
class TMiniBrowserModule
{
public:
    // A mini browser window sits beside the main window, reads and writes the user's settings,
    // hands pages to the tabs' navigation, takes its popup decision, lists and policies from the
    // protection code, its clock and click marks from the master timer, and files pages into the
    // QuickGroups. The three flags say which trust levels the trust menus offer.
    TMiniBrowserModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore, TNavigationPort &navigation,
                       TProtectionModule &protection, TPeer<TMasterTimerPort> masterTimer, TPeer<TGroupsModule> groups,
                       const bool &trustedModeOffered, const bool &cautiousModeOffered, const bool &jungleModeOffered);
    ~TMiniBrowserModule();
    TMiniBrowserModule(const TMiniBrowserModule &) = delete;
    TMiniBrowserModule &operator=(const TMiniBrowserModule &) = delete;
    TWindowHost &Window;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TNavigationPort &Navigation;
    TProtectionModule &Protection;
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TGroupsModule> Groups;
    const bool &bTrustedModeOffered;
    const bool &bCautiousModeOffered;
    const bool &bJungleModeOffered;

    int iBrowsePopTrustLevel = 1; // the level of the mini browser window that raised the menu
    int iActivePopTrustLevel = 1; // the level of the mini browser window active last
    QPointer<QWidget> pGlobalPopWB; // the browser control of the mini browser window active last

    // Opens a mini browser window for a page's new window at `trustLevel`, starting at
    // `startUrl`, with its own "allow 1 set" taken from `allow1` (and armed when `armAllow1`).
    // Answers the window's browser, to be handed the page's window, or null when no window was
    // made (the caller then opens the window in a tab).
    TEmbeddedWB *CreateBrowsePopForNewWindow(int trustLevel, const QString &startUrl, bool allow1, bool armAllow1);
    // The same for a mini browser page's own new window: armed again when "allow 1 set" was
    // armed less than 4 s ago.
    TEmbeddedWB *MakeBrowsePop(int trustLevel, const QString &startUrl, bool openedWithClick);

    // The open mini browser windows, oldest first.
    QList<TfrmBrowsePop *> BrowsePops() const;
    // A window that goes.
    void Forget(TfrmBrowsePop *pop);

private:
    QList<QPointer<TfrmBrowsePop>> m_pops;
};
