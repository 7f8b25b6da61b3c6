#pragma once

#include "foundation/peer.h"
#include "protection/privacyrules.h"

#include <QString>
#include <QStringList>

class QAction;
class QListWidget;
class QMenu;
class QWidget;
class TDownloadsModule;
class TFavouritesModule;
class TFloatingPanelsPort;
class TGroupsModule;
class TMasterTimerPort;
class TNavigationModule;
class TWebProfile;
class TWindowHost;

// The window's list boxes the cleanup empties; the window fills the record once built.
struct TPrivacyControls
{
    QListWidget *GFXHistListBackFwd = nullptr; // the tab's back and forward history
    QListWidget *GFXHistList = nullptr; // the session's pages
    QListWidget *GFXListBoxChrono = nullptr;
    QListWidget *GFXListBoxVisited = nullptr;
    QListWidget *GFXListBoxTyped = nullptr;
};

// The cookie manager and the quick privacy cleanup of the tools menu. The module owns the two
// menu entries and the cleanup's work on the user's web profile and the program's own files;
// the lists of other features are emptied through their modules.
class TPrivacyModule
{
public:
    TPrivacyModule(TWindowHost &window, QStringList &slistSessionHistory, TPeer<TMasterTimerPort> masterTimer,
                   TPeer<TFavouritesModule> favourites, TPeer<TGroupsModule> groups, TPeer<TDownloadsModule> downloads,
                   TPeer<TNavigationModule> navigation, TPeer<TFloatingPanelsPort> floatingPanels);
    ~TPrivacyModule();

    TWindowHost &Window;
    QStringList &slistSessionHistory; // the session's consolidated history (the window's)
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TGroupsModule> Groups;
    TPeer<TDownloadsModule> Downloads;
    TPeer<TNavigationModule> Navigation;
    TPeer<TFloatingPanelsPort> FloatingPanels;
    TPrivacyControls Controls;

    // The tools menu's entries " Cookie Manager..." and " Privacy Cleanup...".
    QAction *CookieManager1 = nullptr;
    QAction *QuickPrivacyCleanup1 = nullptr;
    void BuildToolsEntries(QMenu *popupTools);

    void CookieManager1Click();
    void QuickPrivacyCleanup1Click();

    // --- What the cleanup window runs.
    // The cookie manager, modal over `parent`.
    void ShowCookieManager(QWidget *parent);
    // 7 for the current engine (its version class once a page told it).
    int EngineVersion() const;
    // Another browser, mini browser or visible download manager window of the user is open.
    bool OtherWindowOfUserOpen() const;
    // The engine's items of the letters ("PC_" + letters): handed to the outside cleanup program
    // when the user's program folder holds one, else cleared here through the profile. Answers
    // TRUE when the outside program took them.
    bool ClearEngineItems(const QString &letters);
    // The jobs of the letters done here, through the profile's own calls.
    void ClearEngineItemsHere(const QString &letters);
    // The engine's cache, visited links and cookies at once (the older engine's way).
    void ClearEngineCacheHistoryAndCookies();
    // The program's error log, when there is one.
    void DeleteErrorLog();
    // Deletes every cookie entry whose key no line of exmptdck.dat matches.
    void DeleteAllCookiesButExempted();
    // The program's own items, then the items every cleanup deletes.
    void CleanProgramItems(const QList<PrivacyRules::ProgramItem> &items);
    // The program's own temporary folder emptied, subfolders included (in place of the shared
    // temporary folders, which belong to every program of the user).
    void EmptyProgramTempFolders();
    // The folders the cleanup works in (the user's, at the time of the call).
    static PrivacyRules::TUserFolders UserFolders();
    // Where the outside cleanup program would be.
    static QString HelperProgramPath();

private:
    void CleanProgramItem(PrivacyRules::ProgramItem item);
    TWebProfile *Profile() const;
};
