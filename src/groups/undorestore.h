#pragma once

#include "groups/undoring.h"

#include <QPoint>
#include <QString>

// What the restorers of the undo ring need of the window: its browser slots, the QuickGroup
// store, the favourite buttons and the feeds. The main window implements it; tests fake it.
class IUndoRestoreServices
{
public:
    virtual ~IUndoRestoreServices() = default;

    // --- Browser slots.
    virtual int ActiveSlot() = 0; // 0 when no tab is active
    virtual int GetNextAvailablePanel() = 0; // the first free slot, 0 when none is
    virtual int ActiveLayerTabCount() = 0;
    virtual QString ActiveLayerSingleTabUrl() = 0; // the URL of the active layer's only tab
    // Fills `slot` on the active layer with a tab (white) that navigates to `url` at once.
    virtual void CreateTab(int slot, const QString &url, int trust, bool rediZevu, int openerSlot, bool activate) = 0;
    // Navigates the active tab (no new slot).
    virtual void NavigateActiveTab(const QString &url, int trust, bool rediZevu) = 0;
    virtual void MakeTabActive(int slot) = 0;
    virtual void AdjustTabSizes() = 0;
    // Locks window updates unless a lock is held; true when this call took the lock, which
    // EndWindowUpdateLock then releases.
    virtual bool BeginWindowUpdateLock() = 0;
    virtual void EndWindowUpdateLock() = 0;
    // A batch of pages opened together: Begin marks the batch incomplete (and clamps a
    // negative page count to 0), CountBatchPage counts one page and shows the multi-load
    // overlay when appropriate, End marks the batch complete and hides the overlay.
    virtual void BeginBatchLoad() = 0;
    virtual void CountBatchPage() = 0;
    virtual void EndBatchLoad() = 0;
    virtual void RepaintWindow() = 0; // skipped while updates are locked

    // --- QuickGroup store.
    virtual bool GroupExists(const QString &name) = 0;
    virtual bool CreateGroup(const QString &name, const QString &category) = 0; // an empty group
    // Inserts a page line as the group's first page; trustCode "01"/"03"/"05", rediZevuCode
    // "TT"/"FF". False when nothing was inserted.
    virtual bool InsertPageAsFirstPage(const QString &group, const QString &title, const QString &url,
                                       const QString &rediZevuCode, const QString &trustCode, const QString &icon) = 0;
    // Brings a deleted group back from name + ".tbk" (rename to ".tbs", backup copy, audit
    // list). Refuses (false) when name + ".tbs" exists.
    virtual bool RestoreTbk(const QString &name) = 0;
    virtual void ReloadGroupListAndSelect(const QString &name) = 0;

    // --- Favourite buttons.
    // Where a new button goes: under the button factory, in the window's client coordinates.
    virtual QPoint FavButtonFactoryPosition() = 0;
    // Shows the button whose section [Fav<number>] of bopt.ini has just been written (its
    // RediZevu switch is not kept in that section, so it is passed along).
    virtual void ShowRestoredFavButton(int number, bool rediZevu) = 0;

    // --- Newsfeeds.
    virtual void LoadFeedsFromINI() = 0;

    // --- The program's information box (title "Message", OK).
    virtual void ShowInfoMessage(const QString &text) = 0;
};

namespace Undo {

inline constexpr const char *kHoldingTankCategory = "General";
inline constexpr int kFavButtonCount = 100;

// Messages.
QString MsgNoFavButtonFree();
QString MsgNoTabFree();
QString MsgGroupNameTaken(const QString &name);
QString MsgGroupPageRestored(const QString &group);
QString MsgGroupPageRedirected(const QString &group);
QString MsgNewsfeedRestored(const QString &feedName);

} // namespace Undo

// What came of choosing an item of the undo menu.
struct TUndoOutcome
{
    bool ringEmpty = false; // nothing listed: the window shows Undo::kNoticeEmpty
    bool restored = false; // the item is back and its entry left the ring
    bool notEnoughTabs = false; // kind 3 ran out of slots: the window shows Undo::kNoticeNotEnoughTabs
};

// The six restorers: each rebuilds a deleted item from its detail record, removes the record
// and returns true; when it cannot, it returns false and the record stays, so the entry can be
// tried again later.
class TUndoRestorers
{
public:
    TUndoRestorers(TUndoRing &ring, IUndoRestoreServices &services);

    bool RestoreDeletedFavIconButton(const QString &key); // kind 1
    bool RestoreClosedTabPage(const QString &key); // kind 2
    bool RestoreClosedQuickGroup(const QString &key); // kind 3
    bool RestoreDeletedTabset(const QString &key); // kind 4
    bool RestoreDeletedDetailRec(const QString &key); // kind 5
    bool RestoreDeletedNewsfeed(const QString &key); // kind 6
    bool Restore(int kind, const QString &key);

    // The undo menu's item Undo<itemIndex> (1..30) was chosen (or the quick-undo spot pressed,
    // itemIndex 1), after the ring's BuildMenu: restores the entry and removes it from the ring
    // when that worked.
    TUndoOutcome UndoItem(int itemIndex);

    // Set by the kind-3 restorer when the browser slots ran out.
    bool bNotEnoughFreeTabs = false;

private:
    QString StorePath(const char *fileName) const;

    TUndoRing &m_ring;
    IUndoRestoreServices &m_services;
};
