#pragma once

#include "foundation/peer.h"

#include <QMetaObject>

class QWidget;
class TControlHost;
class TDesktopIntegration;
class TDownloadsModule;
class TMediaModule;
class TFavouritesModule;
class TGroupsModule;
class TMasterTimer;
class TNewsModule;
class TPrefStore;
class TPrefsSnapshot;
class TSessionSettings;
class TTabSlotsModule;
class TWindowHost;
class TWindowLayout;
class TWordProcessorModule;
struct TBrowserControls;
struct TBrowserFrameState;

// The window's close (browsershutdown.cpp): the close query decides (FALSE: the window stays, or
// waits hidden as "CVN Waiting..." for downloads and mini browser windows); the hide saves the
// session's state and frees the browsers; the close ends the message loop; the destruction runs
// as the window is deleted after a close. The window makes it with what the close saves and
// frees, and keeps it as ShutDown.
class TShutDown
{
public:
    TShutDown(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TBrowserFrameState &state,
              TWindowLayout &layout, TPrefsSnapshot &prf, TPrefStore &prefStore, TPeer<TMasterTimer> masterTimer,
              TPeer<TTabSlotsModule> tabSlots, TPeer<TDownloadsModule> downloads, TPeer<TMediaModule> media, TPeer<TGroupsModule> groups,
              TPeer<TFavouritesModule> favourites, TPeer<TWordProcessorModule> wordProcessor,
              TPeer<TNewsModule> news, TDesktopIntegration &desktop, TSessionSettings &sessionSettings);
    TShutDown(const TShutDown &) = delete;
    TShutDown &operator=(const TShutDown &) = delete;

    bool bWaitingToClose = false; // the window hides with "CVN Waiting..." in its caption
    bool bHidingWindow = false; // the hide step runs
    bool bSessionEnded = false; // the session's real end was reached: the process ends

    bool FormCloseQuery();
    // The user's close command (the close picture, the window menu, the desktop's close): asks
    // before closing several tabs unless the user opted out; FALSE refuses the close.
    bool CloseCommandApproved();
    void FormHide();
    void FormClose();
    void FormDestroy();
    // The waiting window ends the process once no download and no mini browser window is left.
    void EndWaitingCloseIfNothingLeft();
    // The desktop session's real end was reached: every close handler ends the process at once.
    bool SessionEnding() const;
    // The close and relaunch pictures' action: `relaunch` asks whether to reopen the same tabs.
    void CloseThenRelaunchSameTabs(bool relaunch);
    // The desktop session ends: what a close would keep is saved without a question; `final`
    // (the session's real end) ends the process.
    void EndSessionShutDown(bool final);
    // The window closed: its deletion runs the destruction.
    bool DestroyWhenDeleted() const { return m_destroyWhenDeleted; }

private:
    void ShowReminderNoticeOnClose();
    void HideForClose();
    void WatchWaitingClose();
    void SaveSettingsOnHide();
    void ClearActiveSlotForClose();
    void SwitchMagnifierOffForClose();
    void saveHistoryListsOnHide();

    TWindowHost &WindowHost;
    QWidget &Form; // the main window as a widget
    TControlHost &Host;
    TBrowserControls &Controls;
    TBrowserFrameState &State;
    TWindowLayout &Layout;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TDownloadsModule> Downloads;
    TPeer<TMediaModule> Media;
    TPeer<TGroupsModule> Groups;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TWordProcessorModule> WordProcessor;
    TPeer<TNewsModule> News;
    TDesktopIntegration &Desktop; // the hide's default-browser offer
    TSessionSettings &SessionSettings; // the session's platform settings, put back at the close
    QMetaObject::Connection m_waitingWatch;
    bool m_destroyWhenDeleted = false; // the window closed: its deletion runs the destruction
};
