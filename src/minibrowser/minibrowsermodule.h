#pragma once

#include "foundation/peer.h"
#include "platform/websecurity.h"

#include <QList>
#include <QPoint>
#include <QPointer>

#include <functional>

class QString;
class QWidget;
class TDictionaryModule;
class TDownloadsPort;
class TEmbeddedWB;
struct TContextMenuInfo;
class TFavouritesModule;
class TfrmBrowsePop;
class TGroupsModule;
class TNewsPort;
class TMasterTimerPort;
class TNavigationPort;
class TPicturesModule;
class TPrefsSnapshot;
class TPrefStore;
class TProtectionModule;
class TWindowHost;

// What the page menu of a mini browser window needs of the window: its page's history and
// security, and the items it runs itself (`command` answers TRUE for those; `link` is the link
// under the menu, empty over none).
struct TPageMenuOwner
{
    bool canGoBack = false;
    bool canGoForward = false;
    bool secure = false;
    bool adsBlocked = false; // the ad blocker is on: the menu offers the page's ads once
    std::function<bool(const QString &item, const QString &link)> command;
};

// The mini browser windows: small popup browser windows with their own handlers that take
// commands from the main window. The number of open mini browser windows (iBrowsePopCount) and
// the mark of a menu raised in one (iMenuFromBrowsePop) are kept with the master timer's state.
class TMiniBrowserModule
{
public:
    // A mini browser window sits beside the main window, reads and writes the user's settings,
    // hands pages to the tabs' navigation, takes its popup decision, lists and policies from the
    // protection code, its clock and click marks from the master timer, files pages into the
    // QuickGroups, the favourites, the Word Tool and the newsfeed reader, shows the user's locked
    // pictures in its pages and hands its downloads to the download manager or to the save
    // dialogs, as a tab does. The three flags say which trust levels the trust menus offer.
    TMiniBrowserModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore, TNavigationPort &navigation,
                       TProtectionModule &protection, TPeer<TMasterTimerPort> masterTimer, TPeer<TGroupsModule> groups,
                       TPeer<TFavouritesModule> favourites, TPeer<TDictionaryModule> dictionary, TPeer<TNewsPort> news,
                       TPeer<TPicturesModule> pictures, TPeer<TDownloadsPort> downloads, const bool &trustedModeOffered,
                       const bool &cautiousModeOffered, const bool &jungleModeOffered);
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
    TPeer<TFavouritesModule> Favourites;
    TPeer<TDictionaryModule> Dictionary;
    TPeer<TNewsPort> News;
    TPeer<TPicturesModule> Pictures;
    TPeer<TDownloadsPort> Downloads;
    const bool &bTrustedModeOffered;
    const bool &bCautiousModeOffered;
    const bool &bJungleModeOffered;

    int iBrowsePopTrustLevel = 1; // the level of the mini browser window that raised the menu
    int iActivePopTrustLevel = 1; // the level of the mini browser window active last
    QPointer<QWidget> pGlobalPopWB; // the browser control of the mini browser window active last
    // The first Jungle-safe window of the run told the user why its pages may not work; later
    // ones stay quiet.
    bool bPopJungleAlertShown = false;

    // Opens a mini browser window for a page's new window at `trustLevel`, starting at
    // `startUrl`, with its own "allow 1 set" taken from `allow1` (and armed when `armAllow1`).
    // Answers the window's browser, to be handed the page's window, or null when no window was
    // made (the caller then opens the window in a tab).
    TEmbeddedWB *CreateBrowsePopForNewWindow(int trustLevel, const QString &startUrl, bool allow1, bool armAllow1);
    // The same for a mini browser page's own new window: armed again when "allow 1 set" was
    // armed less than 4 s ago.
    TEmbeddedWB *MakeBrowsePop(int trustLevel, const QString &startUrl, bool openedWithClick);

    // The main window's page menu for a mini browser window's page, set by the main window: it
    // pops up the menu for browser `wb` at screen point `ppt`.
    std::function<HRESULT(TEmbeddedWB *wb, quint32 dwID, const QPoint &ppt, const TContextMenuInfo &info,
                          const TPageMenuOwner &owner)>
        PageContextMenu;

    // The main window's double-click menus for a mini browser window's page, set by the main
    // window: the picture menu (for the picture at `imageSrc`) or the word menu, at screen point
    // `at`; the items that need the main window show only while it is visible.
    std::function<void(bool picture, const QString &imageSrc, const QPoint &at)> PopupDoubleClickMenu;

    // The open mini browser windows, oldest first.
    QList<TfrmBrowsePop *> BrowsePops() const;
    // A window that goes.
    void Forget(TfrmBrowsePop *pop);

private:
    QList<QPointer<TfrmBrowsePop>> m_pops;
};
