#pragma once

#include "foundation/peer.h"
#include "groups/qgrouphost.h"
#include "groups/qgrouplaunch.h"
#include "groups/undorestore.h"

class TFavouritesPort;
class TFloatingPanelsPort;
class TGroupsModule;
class TMasterTimerPort;
class TNavigationPort;
class TNewsPort;
class TTabPanel;
class TTabSlotsPort;
class TWindowHost;
struct TGroupsControls;
struct TRunState;
struct TSlotTable;

// The main window as the QuickGroup store and the undo ring's restorers see it: its layers and
// tabs, its notices and broadcasts, its browser slots, the favourite-button factory and the
// feed list; and the launcher's view of the slots, the batch counter and its overlay. Made once
// by the QuickGroups module.
class TGroupsWindowServices final : public IQGroupLayerModel,
                                    public IQGroupHost,
                                    public IUndoRestoreServices,
                                    public IQGroupLaunchServices
{
public:
    // The window, its life flags, slot table, controls and the peers come through `groups`;
    // the rest are the window's own fields and peers only these services use.
    TGroupsWindowServices(TGroupsModule &groups, const QStringList &slistSessionIconFiles, const int &iFeuxTopHeight,
                          bool &bMultiOverlayMoved, TPeer<TNavigationPort> navigation,
                          TPeer<TFavouritesPort> favourites, TPeer<TNewsPort> news);

    // What the store needs to know of one tab.
    TTabFacts FactsOf(const TTabPanel &tab) const;

    // --- IQGroupLayerModel
    int ActiveLayer() const override;
    int LayerTabCount(int layer) const override;
    bool TabAt(int layer, int position, TTabFacts &facts) const override;
    bool IsLayerSessionDirty(int layer) const override;
    void ClearLayerSessionDirty(int layer) override;

    // --- IQGroupHost
    bool MainWindowVisible() const override;
    bool ShuttingDown() const override;
    bool StartingUp() const override;
    void ShowNotice(int code, int priority, int ticks, const QString &text) override;
    void BroadcastQuickGroupsChanged() override;

    // --- IUndoRestoreServices
    int ActiveSlot() override;
    int GetNextAvailablePanel() override;
    int ActiveLayerTabCount() override;
    QString ActiveLayerSingleTabUrl() override;
    void CreateTab(int slot, const QString &url, int trust, bool rediZevu, int openerSlot, bool activate) override;
    void NavigateActiveTab(const QString &url, int trust, bool rediZevu) override;
    void MakeTabActive(int slot) override;
    void AdjustTabSizes() override;
    bool BeginWindowUpdateLock() override;
    void EndWindowUpdateLock() override;
    void BeginBatchLoad() override;
    void CountBatchPage() override;
    void EndBatchLoad() override;
    void RepaintWindow() override;
    bool GroupExists(const QString &name) override;
    bool CreateGroup(const QString &name, const QString &category) override;
    bool InsertPageAsFirstPage(const QString &group, const QString &title, const QString &url,
                               const QString &rediZevuCode, const QString &trustCode, const QString &icon) override;
    bool RestoreTbk(const QString &name) override;
    void ReloadGroupListAndSelect(const QString &name) override;
    QPoint FavButtonFactoryPosition() override;
    void ShowRestoredFavButton(int number, bool rediZevu) override;
    void LoadFeedsFromINI() override;
    void ShowInfoMessage(const QString &text) override;

    // --- IQGroupLaunchServices (the methods of the same name above serve it too)
    bool ReadGroupLines(const QString &name, QStringList &lines) override;
    void NavigateActiveTabToPage(const TLaunchPage &page) override;
    // One page of the page list in the next free tab (the active tab when it is blank).
    void OpenPageInNextFreeTab(const TLaunchPage &page);
    void CreatePageTab(int slot, int openerSlot, const TLaunchPage &page) override;
    void SwitchToLayer(int layer) override;
    void SetBusyCursor(bool busy) override;
    void SetLaunchPriorities(bool raised) override;
    int MultiPageCount() override;
    void SetMultiPageCount(int count) override;
    void SetMultiLoadComplete(bool complete) override;
    bool OverlayVisible() override;
    bool ShowOverlayIfAppropriate() override;
    void HideOverlay() override;
    void RefreshOverlay() override;
    void ShowWarningMessage(const QString &text) override;
    void ShowNotEnoughFreeTabsNotification() override;
    void ArmQuickGroupAudit(int ticks) override;

    // The favourites, for the favourite button the options panel shows.
    TFavouritesPort *FavouritesPort() const { return Favourites.get(); }

private:
    TGroupsModule &Groups;
    TWindowHost &Window;
    TRunState &Run;
    TSlotTable &Slots;
    const TGroupsControls &Controls;
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TTabSlotsPort> TabSlots;
    TPeer<TFloatingPanelsPort> FloatingPanels;
    TPeer<TNavigationPort> Navigation;
    TPeer<TFavouritesPort> Favourites;
    TPeer<TNewsPort> News;
    const QStringList &slistSessionIconFiles;
    const int &iFeuxTopHeight;
    bool &bMultiOverlayMoved;
};
