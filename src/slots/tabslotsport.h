#pragma once

#include "slots/tabmodel.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QDateTime;
class QLabel;
class QObject;
class TEmbeddedWB;
class TImage;
class TSecurityManager;
class TTabPanel;
class TWBPanel;
namespace SiteIconFetch {
struct TFetchInput;
}

// What the other modules call of the tabs and browser slots (slots/tabslotsmodule.h, which
// implements it): they hold a peer of this interface and need no more of the module.
class TTabSlotsPort
{
public:
    static constexpr int kSlotCount = TabModel::kSlotCount;

    // --- Slot table: what the module keeps for each slot, Slot[1..32] (index 0 unused).
    struct TSlotRecord
    {
        QPointer<TEmbeddedWB> EWB;
        QPointer<TWBPanel> PnlWB;
        std::unique_ptr<TSecurityManager> SecurityManager;
        QPointer<TImage> TabIconImage;
        QString sTempThumbFile; // "tempthumb" + n + ".bmp"
        QString sRecentFavIconFile; // "recentfav" + n + ".ico"
        QString sPendingTabURL;
        QString sFormerAddress;
        bool bStartupTab = false; // the slot's tab was made by the window's show
        bool bSlotClosed = false; // a late site icon for the slot is dropped
        bool bSlotCanGoBack = false;
        bool bSlotCanGoForward = false;
        int iSavedTPIndex = TabModel::kIdle; // the tab's position on its layer last stored
    };
    std::array<TSlotRecord, kSlotCount + 1> Slot;
    int iActivePanelNum = 0;
    bool bLinkPreviewActive = false;
    bool bCtxSearchTabPending = false; // a context-menu web search opens its tab
    QString sPendingNewTabHeaders;
    QString sPendingNewTabPostData;
    bool bRecoveringSessions = false; // the autosaved sessions are being reloaded
    std::array<QPointer<QLabel>, 4> lblLayerButton {}; // [1..3] the tab count labels

    // Records the page a tab is leaving by a new navigation and prunes its forward list.
    virtual void AddBackBtnHistAndUpdateBtnHint(TTabPanel *TP) = 0;
    // Appends a completed page to the window's session list and to the slot's page list.
    virtual void AddURLToWBPanelBackHistory(int iSlot, int iTrustLevel, bool bRediZevu, const QDateTime &dtWhen,
                                            const QString &sURL, const QString &sTitle, int iIconIndex) = 0;
    // A page's title came after its completion was recorded: the slot's latest page line (and the
    // same line of the session list) takes it when it is still about that address.
    virtual void RetitleLatestPanelHistory(int iSlot, const QString &sURL, const QString &sTitle) = 0;
    virtual void AdjustAlignmentOfLayerCountLabels(int iLayer) = 0;
    virtual void AdjustTabSizesForActiveLayer() = 0;
    virtual void AssignTabPanelErrorStrings(int iSlot) = 0;
    virtual void AssignTitleBarCaptionAndHint(const QString &sText) = 0;
    // Closes the active tab of the active layer, or blanks it when it is the layer's last tab.
    // Sender: pGestureSender or pShortcutSender ask first on a secure page; the master timer,
    // the navigator pad's close image, a tab's close button and none close at once.
    virtual void Closethistab2Click(QObject *Sender) = 0;
    // The document-complete handler's part: a fallback page that arrived in the active tab
    // disables its button; both markers go back to idle.
    virtual void ConsumeHistoryFallbackOnDocumentComplete(int iSlot, const QString &sURL) = 0;
    // Makes a tab in slot `iSlot` on `iLayer`, re-using the slot's browser, panel and security
    // manager when they exist, binds the browser's events, navigates it and activates it (or its
    // opener). Returns 0.
    virtual int CreateNextWBandNavIt(int iLayer, int iSlot, int iTrustLevel, bool bRediZevu, const QString &sQGNote,
                                     bool bActivate, const QString &sURL, const QString &sFlags,
                                     const QString &sTargetFrameName, const QString &sPostData, const QString &sHeaders,
                                     bool bNoNavigate, int iOpenerSlot, bool bCaptured, bool bCacheSiteIcon) = 0;
    // A layer's first tab (the window's show makes the three with it): activated, navigated to
    // `url` at `trustLevel`, then hot; the slot is marked as a start-up tab (bStartupTab).
    virtual void CreateNextWBandNavIt(int layer, int slot, const QString &url, int trustLevel) = 0;
    // Puts the cached icon of an address on the slot's tab at once.
    virtual void DisplayCacheFavIconSpecifiedTab(const QString &url, int slot) = 0;
    // Puts the fetched icon (`fetched`) or the fall-back icon on the slot's tab.
    virtual void DisplayTheFetchedIcon(int slot, bool fetched, const QString &url, const QString &title,
                                       const QString &iconFile) = 0;
    // The active browser completed a document: it stands for the active document while it has
    // one, else there is none.
    virtual void FollowActiveDocument(TEmbeddedWB *wb) = 0;
    // The first free slot, 0 when none; retires tab-less browsers that still show a page.
    virtual int GetNextAvailablePanel() = 0;
    // The slot of the tab at a position of a layer, -1 when none.
    virtual int GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int tabIndex) = 0;
    // Look-ups by slot number: nil for a number outside 1..32 or an empty entry.
    virtual TTabPanel *GetTabPanelFromPanelNumFunc(int slot) const = 0;
    virtual TEmbeddedWB *GetWBFromPanelNumFunc(int slot) const = 0;
    virtual bool GoFocusTheCurrentWBIfConditionsPermit() = 0;
    // A press on a layer button or one of its parts (the layer key and drops call it with the
    // layer button panel).
    virtual void LayerButtonMouseDown(QObject *Sender, Qt::MouseButton Button) = 0;
    virtual void MakeLayerActive(int iLayer) = 0;
    virtual void MakeNewBlankTabAndSetBlankPageGlyphsAndCaptions() = 0;
    // Makes the tab of `iSlot` (on the active layer `iLayer`) the active tab, and everything
    // that follows the active tab follow it.
    virtual void MakeTabActiveTabAndSetiActivePageNDX(int iLayer, int iSlot, bool bShowTabMoveButtons) = 0;
    // The tab just made active was opened by a new-tab action.
    virtual void MarkFreshTabActive() = 0;
    // The address the slot's page was last at.
    virtual void RememberFormerAddress(int slot, const QString &address) = 0;
    virtual void ResetTheActiveTabsStuff(bool bBusyGuard) = 0;
    virtual void SetGlyphsForPassedTabPanel(int iSlot, int iIconIndex) = 0;
    // The slot's tab shows the generic page icon (failures are ignored).
    virtual void ShowGenericGlyphForPanelNumber(int iSlot) = 0;
    // The address waiting for the slot's next tab; "about:blank" stands for none.
    virtual void SetPendingTabURL(int slot, const QString &url) = 0;
    // Whether the slot's browser or its own history can go back (TRUE) or forward; for the
    // active slot the floating tab panel's Back or Forward picture follows.
    virtual void SetSlotCanGoBackOrForward(int slot, bool back, bool can) = 0;
    // Tells the user that a request needs more tabs than are free.
    virtual void ShowNotEnoughFreeTabsNotification() = 0;
    // Opens the new-tab mode menu at a screen point (a right click on the add-tab buttons).
    virtual void ShowPopupNewTabOptions(const QPoint &globalPos) = 0;
    // The window's padlock for the active tab: shown while its page is secure, unless the
    // workspace covers the page.
    virtual void ShowSecureIconForActiveTab(const TTabPanel *tab) = 0;
    // The slot a browser belongs to by its tag, 0 for a retired or foreign one.
    virtual int SlotOfBrowser(const QObject *browser) const = 0;
    // The site-icon fetch of a completed page: the worker asks `host` for the icon at
    // `iconPath` (the site's "/favicon.ico" when empty), saves it as `tempFile` in the thumbnail
    // folder and reports back through DisplayTheFetchedIcon. The caller fills the page's part of
    // the request; the scheme and the cache folders are set here. FALSE when no worker was made.
    virtual bool StartSiteIconFetchThread(SiteIconFetch::TFetchInput request) = 0;
    virtual void StoreCurrentLAYERTPIndexes(int iLayer) = 0;
    virtual void SwapLayerBitmapsAndFontsForActiveLayer(int iLayer) = 0;
    // tables above themselves).
    // During start-up, slot 1's browser becomes the active browser when there is none yet.
    virtual void TakeFirstSlotAsActiveBrowserIfNone() = 0;
    // The address waiting for the slot ("about:blank" when none), which is then none again.
    virtual QString TakePendingTabURL(int slot) = 0;
    // The session autosave takes the rewrite request (it is then clear).
    virtual bool TakeSessionRewritePending() = 0;
    // The tab at a position of a layer (first in slot order); nil, logging "Tab index error 1",
    // when none is there.
    virtual TTabPanel *pTabPanelFromTabIndex(int layer, int tabIndex) = 0;
    // Correct the positions of a layer's other tabs from the snapshot iSavedTPIndex after a tab
    // was inserted at (bAtPos) or after iInsertPos, or moved from iFromPos (its end position is
    // iToPos when bToIsNewPos, else iToPos - 1). The named tab itself is left alone.
    virtual void ReindexTPsOnLAYERforInsertedTab(int iLayer, int iInsertPos, bool bAtPos,
                                                 const QString &sNewTabName) = 0;
    // The icon of the list (index 0 for one out of range).
    virtual QImage IconOfList(int index) const = 0;
    // The file name of session icon `index` (its site icon's name; "def_ico" for an index outside the list).
    virtual QString IconFileOfList(int index) const = 0;
    virtual void SetGlyphsForActiveTabPanelIfNeeded(int iIconIndex) = 0;
    // Fills the page-list drop-down from the session list or from a slot's page list.
    virtual bool PopulateTabBackHistMenu(QObject *Sender, int iSlot, bool bWholeSession) = 0;
    // A row of the QuickGroups page's lists let go at a screen point: on a layer button the
    // selected group (`groupRow`) or page opens on that button's layer, on "+" on the active
    // layer. TRUE when one of those took it.
    virtual bool DropQuickGroupRowAt(bool groupRow, const QPoint &globalPos) = 0;

    // A page row dragged out of a list of the tools area (a newsfeed story, a QuickGroup page):
    // the address it opens at its trust level.
    struct TDroppedPageRow
    {
        QString address;
        int trustLevel = 3;
        bool rediZevu = false;
        // Let go on a tab's body (not its page glyph), the page opens in a new tab right before
        // (left half) or after (right half) that tab. QuickGroup pages only.
        bool besideTab = false;
    };
    // A page row may be let go at this screen point: on a tab's page glyph or browser of the
    // active layer (the page loads into that tab) or on the add-tab panel (a new tab).
    virtual bool PageRowDropTargetAt(const QPoint &globalPos) const = 0;
    // Lets the row go there; TRUE when a tab took it.
    virtual bool DropPageRowAt(const TDroppedPageRow &row, const QPoint &globalPos) = 0;

protected:
    TTabSlotsPort() = default;
    ~TTabSlotsPort() = default;
};
