#pragma once

#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "slots/tabmodel.h"
#include "slots/tabslotscontrols.h"
#include "slots/tabslotsport.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QListWidget;
class QObject;
class QPoint;
class QWidget;
class TEmbeddedWB;
class TImage;
class TMenuItemHint;
class TSecurityManager;
class TWBPanel;
class TTabPanel;
class TWindowHost;
class TMasterTimerPort;
class TNavigationPort;
class TGroupsPort;
class TProtectionPort;
class TFavouritesPort;
class TPicturesPort;
class TDownloadsPort;
class TFloatingPanelsPort;
struct TRunState;
struct TSlotTable;
struct TPrefsSnapshot;
class TPrefStore;
namespace SiteIconFetch {
struct TFetchInput;
}

// The main window's fields the tabs share with the window, its other modules and the shared
// controls (foundation/controlhost.h); the window hands them over by reference.
struct TTabSlotsShared
{
    QPointer<QWidget> &pnlHistSelect; // the history drop-down panel, made by the tabs on first use
    QPointer<TMenuItemHint> &MenuItemHintWnd;
    QPointer<QObject> &pShortcutSender; // the sender of commands given by keyboard shortcut
    QPointer<QObject> &pGestureSender; // the sender of commands given by mouse gesture
    QStringList &slistSessionHistory; // the pages visited in this session
    QStringList &slistSessionIconFiles; // the site icons of this session, by file name
    int &iActiveTabColor; // the active tab's strip colour
    int &iTabRowHeight;
    int &iTabMoveClickTicksLeft;
    int &iTabCloseClickTicksLeft;
    int &iControlPanelMode; // 1 small, 2 medium, 3 full
    int &iParseTimerSlot;
    int &iHideHintTicks;
    int &iAddressEditPanelNum;
    int &iTimerTHXTicksLeft;
    bool &bScrollUpHeld;
    bool &bScrollDownHeld;
    bool &bFocusWBAfterTabClick;
    bool &bTitleBarActive;
    bool &bLeftButtonUp;
    bool &bModalUIUp;
    bool &bMaxWorkSpace;
    bool &bTrustedModeOffered;
    bool &bJungleModeOffered;
    bool &bCautiousModeOffered;
    // The window's fixed texts.
    const QString &sAboutBlank; // "about:blank"
    const QString &sAboutClicks; // "about:clicks"
    const QString &sTwoSpaces;
};

// Tabs and browser slots: the 32 slots of the main window (tab button, browser panel,
// web-browser control, security manager, tab icon holder), the three layers, the tab strip and
// the activation of tabs.
//
// The tab buttons TP[1..32], the active layer iActiveLayer, the layers' tab counts
// iLayerTabCount[1..3] and the active tab pGlobalActiveTP / pGlobalActiveTabsWB are kept by the
// main window itself (it is the shared controls' host, foundation/controlhost.h); the master
// timer keeps the slots' disposal countdowns, the tab-switch flag and the layer-hint countdown;
// everything else of the slots lives here. The rules that need no widget are in tabmodel.h and
// tablayout.h.
//
// The operations are spread over files by topic: tabslotsmodule.cpp (tables, look-ups,
// free-slot search, disposal), slotcreation.cpp (making a slot's objects and binding its
// events), tabactivation.cpp, tablayers.cpp and tabstrip.cpp (layout, glyphs, captions).
// The window's shared fields (TTabSlotsShared) are read under their own names through the base.
class TTabSlotsModule : public TTabSlotsShared, public TTabSlotsPort
{
public:
    static constexpr int kSlotCount = TabModel::kSlotCount;

    TTabSlotsModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefsSnapshot &prf,
                    TPrefStore &prefStore, TPeer<TMasterTimerPort> masterTimer, TPeer<TNavigationPort> navigation,
                    TPeer<TGroupsPort> groups, TPeer<TProtectionPort> protection, TPeer<TFavouritesPort> favourites,
                    TPeer<TPicturesPort> pictures, TPeer<TDownloadsPort> downloads, TPeer<TLayoutPort> layout,
                    TPeer<TFloatingPanelsPort> floatingPanels, const TTabSlotsShared &shared);
    ~TTabSlotsModule();
    TWindowHost &Window;
    TRunState &Run; // where the window is in its life
    TSlotTable &Slots; // the tab buttons, the active layer and the active tab
    TPrefsSnapshot &Prf; // the window's preference values
    TPrefStore &PrefStore; // the user's settings file
    TPeer<TMasterTimerPort> MasterTimer;
    TPeer<TNavigationPort> Navigation;
    TPeer<TGroupsPort> Groups;
    TPeer<TProtectionPort> Protection;
    TPeer<TFavouritesPort> Favourites;
    TPeer<TPicturesPort> Pictures;
    TPeer<TDownloadsPort> Downloads;
    TPeer<TLayoutPort> Layout;
    TPeer<TFloatingPanelsPort> FloatingPanels; // the overlay and the utility panels
    // The window's controls the tabs show in; the window fills them once built.
    TTabSlotsControls Controls;
    // --- Slot table: what the module keeps for each slot, Slot[1..32] (index 0 unused), and the
    // active slot iActivePanelNum are the port's (slots/tabslotsport.h), as other modules read them.
    // The active browser while it has a document (the control stands for its document).
    QPointer<QObject> pGlobalActiveDoc;
    std::array<int, 4> iActivePageNDX {}; // [1..3]
    std::array<QString, 4> sActiveTPName; // [1..3]
    std::array<int, 4> iLayerTabWidth {}; // [1..3]

    // --- Tab switching and focus.
    bool bFreshTabActive = false; // the active tab was just opened by a new-tab action
    QPointer<TTabPanel> pLastMouseTP; // the tab button the mouse last moved over
    bool bWBFindDialogUsed = false; // the browser's own find was opened since the start
    bool bFindDialogsClosed = false;
    bool bRestoreNormalPriority = false;
    bool bTabCycleHold = false;
    // Ticks left in which the active page may take the focus although the mouse button is down
    // (20 after a layer switch; counted by the clock), -9 when none.
    int LayerSwitchFocusTicks() const;
    void SetLayerSwitchFocusTicks(int ticks);
    QString sLastCapturedImageSrc;
    QString sLinkPreviewURL; // "HakaTankaz": no preview

    // --- The floating tab-button panel (pnlPortable): picture states of its buttons, 0 dormant,
    // 1 hot, 2 disabled.
    int iHistBackBtnState = 0;
    int iBackBtnState = 0;
    int iFwdBtnState = 0;
    int iCloseExceptBtnState = 0;
    int iRefreshBtnState = 0;
    int iScrollDownBtnState = 0;
    bool bYellowsUpdating = false;
    int iDisplayColorDepth = 24;

    // --- The site icons (index 0: the generic page icon "def_ico"); icons are only appended.
    QList<QImage> ilistCorvalAndSessionICONS;

    // --- Layer button parts made by the slots (inside the main window's layer buttons).
    std::array<QPointer<TImage>, 4> imageLB {}; // [1..3] the layer pictures
    std::array<QPointer<TImage>, 4> imageLayerTop {}; // [1..3]
    std::array<QPointer<TImage>, 3> imageLayerBottom {}; // [1..2]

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

    // ================================================================== tabslotsmodule.cpp
    // Fills the per-slot tables (file names, pending addresses "about:blank", cleared texts);
    // the slots' disposal countdowns are the master timer's.
    void FillPerSlotTables();
    // Layers at their start: layer 1 active, no active page, no tabs, first tab names "TP1",
    // "TP31" and "TP32". Also makes the layer buttons' parts and binds them.
    void InitLayerTabIndexesAndCounts();
    // Slot 1 becomes the active slot (its tab button and control, nil while they do not exist).
    void SetFirstSlotAsActiveAtStartup();

    // --- What other modules and the window report about a slot (they do not write the
    // tables above themselves).
    // During start-up, slot 1's browser becomes the active browser when there is none yet.
    void TakeFirstSlotAsActiveBrowserIfNone() override;
    // The active browser completed a document: it stands for the active document while it has
    // one, else there is none.
    void FollowActiveDocument(TEmbeddedWB *wb) override;
    // The address the slot's page was last at.
    void RememberFormerAddress(int slot, const QString &address) override;
    // Whether the slot's browser or its own history can go back (TRUE) or forward; for the
    // active slot the floating tab panel's Back or Forward picture follows.
    void SetSlotCanGoBackOrForward(int slot, bool back, bool can) override;
    // The address waiting for the slot's next tab; "about:blank" stands for none.
    void SetPendingTabURL(int slot, const QString &url) override;
    // The address waiting for the slot ("about:blank" when none), which is then none again.
    QString TakePendingTabURL(int slot) override;
    // The tab just made active was opened by a new-tab action.
    void MarkFreshTabActive() override;

    // Look-ups by slot number: nil for a number outside 1..32 or an empty entry.
    TTabPanel *GetTabPanelFromPanelNumFunc(int slot) const override;
    TEmbeddedWB *GetWBFromPanelNumFunc(int slot) const override;
    TWBPanel *GetWBPanelFromPanelNumFunc(int slot) const;
    // The tab at a position of a layer (first in slot order); nil, logging "Tab index error 1",
    // when none is there.
    TTabPanel *pTabPanelFromTabIndex(int layer, int tabIndex) override;
    // The name "TP" + n of that tab; logs "Tab index error 2" and leaves the name when none.
    void TPNameFromTPNdx(int layer, int tabIndex, QString &name);
    // The slot of the tab at a position of a layer, -1 when none.
    int GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int tabIndex) override;
    // `slot` when it holds a tab on `layer`, else 0.
    int TabNumberStillExistsOnThisLayerOrNotFunc(int layer, int slot);
    // The slot a browser belongs to by its tag, 0 for a retired or foreign one.
    int SlotOfBrowser(const QObject *browser) const override;
    // The tabs as the tab model sees them, in slot order.
    TabModel::TTabList TabList() const;

    // The first free slot, 0 when none; retires tab-less browsers that still show a page.
    int GetNextAvailablePanel() override;
    // Tells the user that a request needs more tabs than are free.
    void ShowNotEnoughFreeTabsNotification() override;
    // The master timer's disposal of a closed slot's leftovers once its countdown ran out.
    void DisposeOfSlotLeftovers(int slot);
    // Frees slot `slot`'s browser, its security manager and its panel (the window's close).
    void FreeSlotBrowser(int slot);

    // ===================================================================== slotcreation.cpp
    // Makes a tab in slot `iSlot` on `iLayer`, re-using the slot's browser, panel and security
    // manager when they exist, binds the browser's events, navigates it and activates it (or its
    // opener). Returns 0.
    int CreateNextWBandNavIt(int iLayer, int iSlot, int iTrustLevel, bool bRediZevu, const QString &sQGNote,
                             bool bActivate, const QString &sURL, const QString &sFlags,
                             const QString &sTargetFrameName, const QString &sPostData, const QString &sHeaders,
                             bool bNoNavigate, int iOpenerSlot, bool bCaptured, bool bCacheSiteIcon) override;
    // A layer's first tab (the window's show makes the three with it): activated, navigated to
    // `url` at `trustLevel`, then hot; the slot is marked as a start-up tab (bStartupTab).
    void CreateNextWBandNavIt(int layer, int slot, const QString &url, int trustLevel) override;
    // A layer's first tab made at start-up: marked as such, and hot.
    void MarkStartupTab(int slot);
    // A hidden layer's first tab made at start-up as the overload above makes it, its page held
    // back: the window's first page goes to the engine alone. SendHeldStartupPages asks for the
    // held pages, where nothing else has sent the tab's browser somewhere meanwhile.
    void CreateStartupTabHoldingItsPage(int layer, int slot, const QString &url, int trustLevel);
    void SendHeldStartupPages();
    void MakeTabPanelPropertyAssignments(TTabPanel *TabPanel, const QString &sName, int iTop, int iLeft, int iTabIndex,
                                         int iSlot, const QString &sURL, int iTrustLevel, bool bRediZevu,
                                         const QString &sQGNote, bool bIsActiveTab, bool bVisible, int iOpenerSlot,
                                         bool bCaptured, int iLayer);
    // Makes the slot's invisible 17 x 17 site-icon holder when it has none.
    void EnsureTabIconImage(int iSlot);
    // The start page "about:clicks" in the next free tab or in the active tab.
    void NavToClicksPageInNewOrCurrentTab(bool bInNewTab);
    // Binds the page events of a slot's browser to the navigation handlers.
    void BindPageEvents(TEmbeddedWB *wb);
    // Binds the URL-action handlers of a slot's security manager and the browser's service
    // query (which hands that manager out).
    void BindSecurityManager(int slot);
    // A retired browser's manager loses its handlers and answers from its own options
    // (everything refused) until the slot is used again.
    void UnbindSecurityManager(int slot);

    // ==================================================================== tabactivation.cpp
    // Makes the tab of `iSlot` (on the active layer `iLayer`) the active tab, and everything
    // that follows the active tab follow it.
    void MakeTabActiveTabAndSetiActivePageNDX(int iLayer, int iSlot, bool bShowTabMoveButtons) override;
    // The window's padlock for the active tab: shown while its page is secure, unless the
    // workspace covers the page.
    void ShowSecureIconForActiveTab(const TTabPanel *tab) override;
    void ResetTheActiveTabsStuff(bool bBusyGuard) override;
    void RefreshBackForwardHintsForActiveTab();
    bool GoFocusTheCurrentWBIfConditionsPermit() override;
    void GoFocusTheCurrentDocForEZScrollingIfAppropriate();
    void TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int iExcept);
    void EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount();

    // ======================================================================== tablayers.cpp
    void MakeLayerActive(int iLayer) override;
    // A press on a layer button or one of its parts (the layer key and drops call it with the
    // layer button panel).
    void LayerButtonMouseDown(QObject *Sender, Qt::MouseButton Button) override;
    // The layer key: shows hidden layer buttons, then presses the next layer's button.
    void CycleToNextLayerByKey();
    void SwapLayerBitmapsAndFontsForActiveLayer(int iLayer) override;
    void StoreCurrentLAYERTPIndexes(int iLayer) override;
    void AdjustAlignmentOfLayerCountLabels(int iLayer) override;
    void ShowHideLayerButtons(bool bShow);
    void btnLayersOnOffClick(QObject *Sender);
    int LayerPanelAdjWidthFunc() const;
    void AdjustTabSizesForActiveLayer() override;
    void AssembleLAYERHintStringsProc();
    // Applies the count-label rule to one layer's label.
    void ApplyCountLabelRule(int layer);

    // ======================================================================== tabstrip.cpp
    void AdjustPageTabSizeProc(int iLayer, int position = 0);
    void HideAllUncheckedTabPanelCheckBoxes();
    void HideAllTabPanelCloseButtons();
    void SetGlyphsForPassedTabPanel(int iSlot, int iIconIndex) override;
    void SetGlyphsForActiveTabPanelIfNeeded(int iIconIndex) override;
    void ShowGenericGlyphForPanelNumber(int iSlot) override;
    void ChangeToTabGlyphAndResetTabStuff(int iSlot);
    // The floating tab panel's Back (TRUE) or Forward picture and state for whether it can step:
    // dormant (0) or disabled (2).
    void ShowBackOrForwardPicture(bool back, bool can);
    void AssignTitleBarCaptionAndHint(const QString &sText) override;
    void AssignTabPanelErrorStrings(int iSlot) override;
    void MakeNewBlankTabAndSetBlankPageGlyphsAndCaptions() override;
    void GoAdjustHeightofAnyPnlWBs1to32AsNeeded();
    void HidePnlPortableAndResetItsButtonPositions();
    void imagePnlButtonMouseMove(QObject *Sender);
    void pnlPortableMouseMove(QObject *Sender);
    void btnMasterPanel1MouseMove(QObject *Sender);
    void GoUpdateAnyPendingYellows(int iRounds);
    // The icon of the list (index 0 for one out of range).
    QImage IconOfList(int index) const override;
    QString IconFileOfList(int index) const override;

    // ======================================================================== tabhistory.cpp
    // Per-tab back and forward history (the line format is in tabhistory.h). A Back or Forward
    // the browser refused and the program made itself by navigating to the remembered page:
    // the document-complete handler consumes the marker (idle: FALSE, -1, "zZz").
    bool bBackFallbackNav = false;
    int iBackFallbackSlot = -1;
    QString sBackFallbackURL = QStringLiteral("zZz");
    bool bFwdFallbackNav = false;
    int iFwdFallbackSlot = -1;
    QString sFwdFallbackURL = QStringLiteral("zZz");
    // The browser whose travel log ConnectToTravelLogForThisWB connected last.
    QPointer<TEmbeddedWB> pTravelLogStg;

    // Records one page at the head of the tab's back list (TRUE) or forward list.
    void AddPageToTabDynamicHistoryBackOrFwd(bool bBackHistList, TTabPanel *TP, int iTrustLevel, bool bRediZevu,
                                             const QString &sURL, const QString &sTitle, int iIconIndex);
    // Records the page a tab is leaving by a new navigation and prunes its forward list.
    void AddBackBtnHistAndUpdateBtnHint(TTabPanel *TP) override;
    // Appends a completed page to the window's session list and to the slot's page list.
    void AddURLToWBPanelBackHistory(int iSlot, int iTrustLevel, bool bRediZevu, const QDateTime &dtWhen,
                                    const QString &sURL, const QString &sTitle, int iIconIndex) override;
    void RetitleLatestPanelHistory(int iSlot, const QString &sURL, const QString &sTitle) override;
    // The Back and Forward commands (Sender: the button, pGestureSender, pShortcutSender or none).
    void btnBackClick(QObject *Sender);
    void btnFwdClick(QObject *Sender);
    void GoBackIfAvailElseCheckIfShouldCloseSpecialCapdTab(QObject *Sender);
    void ResetSlotStateForHistoryNavigation();
    // Drops down the active tab's back or forward list under the button pressed.
    void ShowTabSpecificBackOrFwdHistory(QObject *Sender, bool bBackHistList);
    // A row of the back (TRUE) or forward drop-down chosen: the active tab goes that many pages
    // back or forward in its own history, keeping the pages on the other side.
    void GoToTabHistoryRow(bool bBackHistList, int iRow);
    // Fills the page-list drop-down from the session list or from a slot's page list.
    bool PopulateTabBackHistMenu(QObject *Sender, int iSlot, bool bWholeSession) override;
    // Shows a filled history drop-down (`list` in `panel`, `otherList` hidden), scrolled to the
    // entry chosen before, with the keyboard focus.
    void RevealHistoryList(QWidget *panel, QListWidget *list, QListWidget *otherList);
    bool ConnectToTravelLogForThisWB(TEmbeddedWB *WB);
    void ClearHistoryForThisWB();
    // The shared mouse-down of the Back and Forward buttons (a right click drops down the list).
    void GenericMultiUseMouseDown(QObject *Sender, Qt::MouseButton Button);
    // The Back and Forward hints on every control that shows them.
    void SetBackButtonsHint(const QString &hint);
    void SetForwardButtonsHint(const QString &hint);
    // The document-complete handler's part: a fallback page that arrived in the active tab
    // disables its button; both markers go back to idle.
    void ConsumeHistoryFallbackOnDocumentComplete(int iSlot, const QString &sURL) override;
    // Makes the drop-down panel when the form has none and binds the Back and Forward buttons.
    void BindHistoryControls();
    // Back on a captured tab with nothing to go back to closes it ([prf] ClsCpdTbOnBk).
    bool CloseCapturedTabOnBack() const;

    // ======================================================================== tabclosing.cpp
    // Closing tabs. A closed tab's browser is retired (tag slot * 1000, the retired-browser
    // handlers, the blank page) and freed by the master timer a few ticks after its blank page
    // completed; a layer's last tab is blanked in place instead.
    bool bClosingTab = false; // a single close runs
    bool bSessionRewritePending = false; // the next session autosave rewrites the layer's file
    // The session autosave takes the rewrite request (it is then clear).
    bool TakeSessionRewritePending() override
    {
        const bool pending = bSessionRewritePending;
        bSessionRewritePending = false;
        return pending;
    }
    bool bNoPointerMoveOnNextClose = false; // one-shot: the next single close leaves the pointer
    bool bActivateLeftAfterClose = true; // [prf] AcTb2Lf: the left neighbour becomes active

    // Closes the active tab of the active layer, or blanks it when it is the layer's last tab.
    // Sender: pGestureSender or pShortcutSender ask first on a secure page; the master timer,
    // the navigator pad's close image, a tab's close button and none close at once.
    void Closethistab2Click(QObject *Sender) override;
    // The tab menu's " Close this Tab".
    void Closethistab1Click(QObject *Sender);
    // Retires slot iSlot; with bSingle also closes the gap on its layer and activates the next
    // tab (iTabIndex < 0: the layer's active position).
    void DestroyBrowserNumber(QObject *Sender, int iSlot, bool bSingle, int iTabIndex, bool bMovePointer);
    // Closes a set of tabs of the active layer (iMode 9 before, 10 all, 11 after the active tab;
    // iWhich 1 every, 2 checked, 3 unchecked tab; bKeepActive keeps the active tab).
    void CloseMultipleTabsProc(int iLayer, int iMode, int iWhich, bool bKeepActive);
    // Closes every tab of layers 3, 2 and 1; each keeps one blank tab.
    void CloseAllTabsOnAllLayers();
    // Closes the gap left at position iTabIndex of layer iLayer.
    void ReindexTPsOnLAYERforDeletedOrMovedTabIndex(int iLayer, int iTabIndex);
    // The check marks of the active layer's tabs in position order (FALSE where no tab stands).
    QList<bool> ActiveLayerCheckMarks();
    bool ThereAreCheckedTabsBeforeActiveTabFunc();
    bool ThereAreCheckedTabsAfterActiveTabFunc();
    // The close-all commands (with the warn-once question).
    void btnKillAllTClick(QObject *Sender);
    void Closealltabsonalllayers1Click(QObject *Sender);
    // The tab menu's multi-close entries.
    void CloseAllTabsExcept1Click(QObject *Sender);
    void CloseAllTabsAfter1Click(QObject *Sender);
    void CloseAllTabsBefore1Click(QObject *Sender);
    void PopupCloseAllCheckedTabsClick(QObject *Sender);
    void PopupCloseAllUncheckedTabsClick(QObject *Sender);
    // The rows of the close-all-others drop-down menu.
    void GenerMenuItemCloseAllTabs_MouseDown(QObject *Sender, Qt::MouseButton Button);
    void GenerMenuItemCloseAllTabsBefore_MouseDown(QObject *Sender, Qt::MouseButton Button);
    void GenerMenuItemCloseAllTabsAfter_MouseDown(QObject *Sender, Qt::MouseButton Button);
    void GenerMenuItemCLOSECHECKEDTABS_MouseDown(QObject *Sender, Qt::MouseButton Button);
    void GenerMenuItemCLOSEUNCHECKEDTABS_MouseDown(QObject *Sender, Qt::MouseButton Button);
    void GenerMenuItemClose_MouseDown(QObject *Sender, Qt::MouseButton Button);
    // Event handlers of retired browsers.
    void DyingWBBeforeNavigate2(TEmbeddedWB *Sender, const QString &URL, bool &Cancel);
    void DyingWBDocumentComplete(TEmbeddedWB *Sender, bool topLevel);
    int DyingWBShowMessage(TEmbeddedWB *Sender, int &plResult); // 0: handled
    void DyingWBNewWindow2(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel);
    void DyingBPopDocumentComplete(TEmbeddedWB *Sender);
    // Binds the close buttons of the control panel and the layers and the close keys.
    void BindCloseControls();

    // ========================================================================= tabmouse.cpp
    // Correct the positions of a layer's other tabs from the snapshot iSavedTPIndex after a tab
    // was inserted at (bAtPos) or after iInsertPos, or moved from iFromPos (its end position is
    // iToPos when bToIsNewPos, else iToPos - 1). The named tab itself is left alone.
    void ReindexTPsOnLAYERforInsertedTab(int iLayer, int iInsertPos, bool bAtPos, const QString &sNewTabName) override;
    void ReindexTPsOnLAYERforRelocatedTab(int iLayer, int iFromPos, int iToPos, bool bMovedRight, bool bToIsNewPos,
                                          const QString &sMovedTabName);
    // Dragging a tab button: the drag follows the pointer until the left button is released and
    // then drops the tab on the control under it.
    void BeginTabDrag(TTabPanel *tab);
    bool TabDragActive() const;
    // The control at a screen point that takes a dragged tab (a tab of the active layer, a tab's
    // page glyph, a browser of the active layer or a layer button), with the point in its
    // coordinates; null when none does.
    QObject *TabDropTargetAt(const QPoint &globalPos, QPoint &local) const;
    void DropDraggedTabAt(TTabPanel *source, const QPoint &globalPos);
    bool FromTabPanelOrEWBDragOverAccept(QObject *Source) const;
    bool PageRowDropTargetAt(const QPoint &globalPos) const override;
    bool DropPageRowAt(const TDroppedPageRow &row, const QPoint &globalPos) override;
    // A QuickGroup page let go on a tab's body: a new tab with the page right before or after it.
    bool OpenPageRowBesideTab(const TDroppedPageRow &row, const QPoint &globalPos);
    // A tab dropped on a tab (X, Y in Sender's coordinates): it goes right before that tab when
    // dropped on its left half, right after it on its right half, and becomes active.
    void TPDragDropOnTP(QObject *Sender, QObject *Source, int X, int Y);
    // A tab dropped on another tab's page glyph (after a question) or browser replaces that tab.
    void TPDragDropOnPageGlyphOrEWB(QObject *Sender, QObject *Source, int X, int Y);
    // A tab dropped on a layer button moves to that button's layer.
    void btnMasterPanelDragDrop(QObject *Sender, QObject *Source, int X, int Y);
    bool DropQuickGroupRowAt(bool groupRow, const QPoint &globalPos) override;
    // A QuickGroup row dropped on a layer button: its layer becomes the active one and the
    // selected group or page opens there.
    void QuickGroupRowDropOnLayerButton(QObject *Sender, bool groupRow);
    // Drops on the layer buttons are ignored while the window starts, closes tabs in numbers,
    // loads a batch or shuts down.
    bool LayerButtonDropsIgnored() const;

    // ========================================================================= tabcycle.cpp
    // The previous and next tab of the active layer, cyclic (Sender: the button pressed,
    // pShortcutSender or the navigator pad).
    void btnPreviousTabClick(QObject *Sender);
    void btnNextTabClick(QObject *Sender);
    int iTabCycleHoldTicks = -9; // ticks the page focus is held after a previous/next press

    // ====================================================================== tabportable.cpp
    // The buttons of the floating tab-button panel (the eight pictures, and the panels of the
    // six that have one). A press gives a button its pressed look, holds the page scroll or
    // switches to the previous or next tab; the release runs the button's command: home or the
    // slot's page list, back, forward (or their lists), refresh, the close menu, the end of the
    // scroll; a right release elsewhere opens the tab menu.
    void TabPanelButtonsMouseDown(QObject *Sender, Qt::MouseButton Button);
    // `At`: the release point in Sender's own coordinates.
    void TabPanelButtonsMouseUp(QObject *Sender, Qt::MouseButton Button, const QPoint &At);
    // Binds the presses and releases of the panel's buttons (once).
    void BindTabPanelButtons();
    // Fills the close menu (frmMySpecialMenu) for the active tab and shows it under the
    // close-several button.
    void ShowTabCloseMenu();
    // The master timer's check each second: the panel hides once the pointer left the tab row.
    void PortablePanelCheck();

    // ========================================================================= tabmenus.cpp
    // The tab menu (the host's PopupTabPanel, filled here), the new-tab mode menu and the stop
    // of a multi-page load.
    QPointer<QMenu> popupNewTabOptions;
    QPointer<QAction> OpenNewTabCautious, OpenNewTabJungle, OpenNewTabTrusted, Openaboutclicksinanewtab1;
    QPointer<QAction> Newblanktab1, Closethistab1, Insertanewblanktabbeforethistab1, Insertanewblanktab1;
    QPointer<QAction> Openduplicateofthispageinanewtab1, Openaduplicateofthiswebpageinanewbrowser1;
    QPointer<QAction> Changetheactivetabscolor1, AddTabIconToCustomList1, AddtothisQuickGroup1, StartNewQuickGroup1,
        AddToHoldingTank1, AddthistabtoyourIEFavorites1, CloseAllTabsOnThisLayer1, Closealltabsonalllayers1,
        CloseAllTabsExcept1, CloseAllTabsAfter1, CloseAllTabsBefore1, PopupCloseAllCheckedTabs,
        PopupCloseAllUncheckedTabs;
    // The active tab's strip colour by name: "cl..." for a named colour, else "$" and 8 hex
    // digits (uprf.ini [prf] actbclr); the number is the host's iActiveTabColor.
    QString sActiveTabColorName;
    // The custom colour lines the colour dialog was given last ("ColorA=69E210", ...).
    QStringList slistColorDialogCustomColors;

    // Makes both menus and binds their entries (once), and takes the strip colour from the
    // settings.
    void MakeTabMenus();
    // Opens the tab menu at a screen point (a right click on a tab button or the floating tab
    // panel); a chosen submenu opens in turn.
    void ShowPopupTabPanel(const QPoint &globalPos);
    // Opens the new-tab mode menu at a screen point (a right click on the add-tab buttons).
    void ShowPopupNewTabOptions(const QPoint &globalPos) override;
    void popupNewTabOptionsPopup(QObject *Sender);
    void OpenNewTabInASpecificModeMIClick(QObject *Sender);
    void PopupTabPanelPopup(QObject *Sender);
    void Newblanktab1Click(QObject *Sender);
    void Insertanewblanktab1Click(QObject *Sender);
    void Openduplicateofthispageinanewtab1Click(QObject *Sender);
    void Openaduplicateofthiswebpageinanewbrowser1Click(QObject *Sender);
    void Changetheactivetabscolor1Click(QObject *Sender);
    // The colour's name as the settings keep it (see sActiveTabColorName).
    static QString ColorToString(int color);
    // Cancel loading: stops every busy tab of a layer, each through StopTabBrowserLoading (the
    // message hook runs it once the multi-load overlay's cancel was pressed).
    void StopBusyBrowsersOnLayer(int iLayer);
    void StopTabBrowserLoading(TEmbeddedWB *WB, TTabPanel *TP);

    // ================================ site icons, the update check, the 3D navigator pad
    // The site-icon fetch of a completed page: the worker asks `host` for the icon at
    // `iconPath` (the site's "/favicon.ico" when empty), saves it as `tempFile` in the thumbnail
    // folder and reports back through DisplayTheFetchedIcon. The caller fills the page's part of
    // the request; the scheme and the cache folders are set here. FALSE when no worker was made.
    bool StartSiteIconFetchThread(SiteIconFetch::TFetchInput request) override;
    // Puts the fetched icon (`fetched`) or the fall-back icon on the slot's tab.
    void DisplayTheFetchedIcon(int slot, bool fetched, const QString &url, const QString &title,
                               const QString &iconFile) override;
    // Puts the cached icon of an address on the slot's tab at once.
    void DisplayCacheFavIconSpecifiedTab(const QString &url, int slot) override;
    // The index of a named icon in the icon list, appending `loaded` (cleaned to 16 x 16) under
    // that name the first time; "def_ico", an empty picture or any failure give 0.
    int IconIndexOfName(const QString &name, const QImage &loaded);
    // After a fetch took a body: the periodic online update check, at most every three days
    // while the user's automatic check is on ([prf] CkdUdtsAu, dLsVupCk3, nVrAv4DlgTu).
    void RunSiteIconUpdateCheckIfDue();
    // Fetches the update service's page for this version into `fileName`; when it names a newer
    // version, [prf] nVrAv4DlgTu is set (cleared otherwise) once the answer is in.
    void DownloadUpdateServicePage(const QString &fileName);
    // Toggles which neighbour becomes active when a tab closes (Tag 1 = left) and its look;
    // after start-up it also writes [prf] AcTb2Lf.
    void btnTabDirectionAfterCloseClick(QObject *sender);

private:
    // Lives as long as the module: an update check that answers later finds out whether it may
    // still write.
    std::shared_ptr<int> m_updateCheckAlive = std::make_shared<int>(0);
    // Reports of site-icon fetches that arrive after the module is gone are dropped.
    std::shared_ptr<int> m_siteIconsAlive = std::make_shared<int>(0);
    bool m_layerControlsMade = false;
    QPointer<QObject> m_tabDrag; // the watch of a tab drag under way
    bool m_tabPanelButtonsBound = false;
    // The start-up tabs whose page waits (CreateStartupTabHoldingItsPage), with that page.
    QList<std::pair<int, QString>> m_heldStartupPages;
    // A layer's first tab made at start-up, its page asked for at once or held back.
    void CreateStartupTab(int layer, int slot, const QString &url, int trustLevel, bool holdPage);
    void SwitchToNeighbourTab(QObject *Sender, bool bNext);
    // The home/history button's right release: the active slot's own page list drops down.
    void ShowSlotPageListUnderHistoryButton(QObject *Sender);
    // The pointer auto-position ([prf] PtrAutoPos): when the pointer lies on the tab row, it
    // moves onto `at` of `target` (after a tab command moved the button it was on). TRUE when it
    // moved.
    bool MovePointerOntoIfOnTabRow(QWidget *target, const QPoint &at);
    void ApplyTabIndexes(const TabModel::TTabList &tabs);
    // The positions last stored by StoreCurrentLAYERTPIndexes, by slot.
    std::array<int, kSlotCount + 1> SavedTPIndexes() const;
    qint64 m_layerSwitchFocusUntilMs = 0;
    void MakeLayerControls();
    void RunMultiCloseCommand(int iMode, int iWhich, bool bKeepActive);
    bool RefuseCloseAll() const;
    bool m_closeControlsBound = false;
    void PlaceEdgePictures();
    void ApplyBrowserSettings(TEmbeddedWB *wb, bool isNew);
    TSecurityManager *CreateSecurityManager(int slot);
    void DrawGlyph(TImage *target, int iconIndex, const QString &url, int fill, bool markTransparent);
    void LayOutCaption(TTabPanel *tab);
    void RepairColours();
    int DefaultTrustLevel() const;
};
