#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class QObject;
class TEmbeddedWB;
class TWBPanel;
class TTabPanel;
class TfrmBrowser;

// Tabs and browser slots: the 32 slots of the main window (tab button, browser panel,
// web-browser control, security manager), the three layers and the per-slot tables.
//
// The tab buttons TP[1..32], the active layer iActiveLayer, the layers' tab counts
// iLayerTabCount[1..3] and the active tab pGlobalActiveTP / pGlobalActiveTabsWB are kept by the
// main window itself (it is the shared controls' host, foundation/controlhost.h); everything
// else of the slots lives here.
class TTabSlotsModule
{
public:
    static constexpr int kSlotCount = 32;

    explicit TTabSlotsModule(TfrmBrowser &browser);
    TfrmBrowser &Browser;

    // --- Slot table (index 0 unused).
    std::array<QPointer<TEmbeddedWB>, kSlotCount + 1> EWB {};
    std::array<QPointer<TWBPanel>, kSlotCount + 1> PnlWB {};
    std::array<QPointer<QObject>, kSlotCount + 1> SecurityManager {};
    int iActivePanelNum = 0;
    QPointer<QObject> pGlobalActiveDoc;
    std::array<int, 4> iActivePageNDX {}; // [1..3]
    std::array<QString, 4> sActiveTPName; // [1..3]

    // --- Per-slot tables.
    std::array<QString, kSlotCount + 1> sTempThumbFile; // "tempthumb" + n + ".bmp"
    std::array<QString, kSlotCount + 1> sRecentFavIconFile; // "recentfav" + n + ".ico"
    std::array<QString, kSlotCount + 1> sPendingTabURL;
    std::array<QString, kSlotCount + 1> sFormerAddress;
    std::array<bool, kSlotCount + 1> bStartupTab {}; // the slot's tab was made by the window's show

    // --- Tab row and history menus.
    bool bShowPnlPortable = true;
    std::array<int, 3> iTabRowButtonState { 2, 2, 2 };
    int iLayerBitmapSwapValue = 250;
    QStringList slistTabHistMenuURLs; // the tab back-history menu
    QStringList slistTabHistMenuTitles;
    bool bTabHistIsBack = true; // the tab history list shows the Back entries
    int iBackMenuSelected = -1;
    int iFwdMenuSelected = -1;
    QString sBackMenuMarker;
    QString sFwdMenuMarker;

    // Fills the per-slot tables (file names, pending addresses "about:blank", cleared texts);
    // the slots' disposal countdowns are the master timer's.
    void FillPerSlotTables();
    // Layers at their start: layer 1 active, no active page, no tabs, first tab names "TP1",
    // "TP31" and "TP32".
    void InitLayerTabIndexesAndCounts();
    // Slot 1 becomes the active slot (its tab button and control, nil while they do not exist).
    void SetFirstSlotAsActiveAtStartup();

    // A slot's tab button, web-browser control (nil for 0 or an empty slot).
    TTabPanel *GetTabPanelFromPanelNumFunc(int slot) const;
    TEmbeddedWB *GetWBFromPanelNumFunc(int slot) const;

    // Creates slots 2 to 30 ahead of use (browser panel, control, security manager, hidden,
    // showing "about:blank").
    void PreCreateRemainingBrowsersAndWBPanels();
    // Fills slot `slot` on `layer` and navigates it to `url` at `trustLevel`.
    void CreateNextWBandNavIt(int layer, int slot, const QString &url, int trustLevel);
    // The first free slot 1..32, 0 when every slot is in use.
    int GetNextAvailablePanel();
    // Sizes the tab buttons of a layer to share the tab area.
    void AdjustPageTabSizeProc(int layer, int position);
    // Opens an address in the next free tab (TRUE) or the active tab.
    void NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int trustLevel, bool rediZevu,
                                               const QString &headers, bool tabFlag, bool lastFlag);
    // Closes the active tab (the close image of a tab button, gestures, shortcuts).
    void Closethistab2Click(QObject *sender);
    // Restores the floating navigator pad where the user left it.
    void Restore3DNavigatorFromSavedPosition();
    // Toggles which neighbour becomes active when a tab closes (Tag 1 = left) and its look;
    // after start-up it also writes [prf] AcTb2Lf.
    void btnTabDirectionAfterCloseClick(QObject *sender);
};
