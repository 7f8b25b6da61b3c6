#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One page of a QuickGroup as the launch opens it.
struct TLaunchPage
{
    QString url; // trimmed
    QString title; // trimmed, as stored
    QString caption; // the tab's first caption: two blanks + trimmed title + one blank
    QString freeText; // as stored
    int trustLevel = 0; // the two trust digits as a number; 0 when they are none
    bool rediZevu = false; // "TT" in the RediZevu columns
    bool activate = false; // "TT" in the activate columns: the page's tab becomes active
    int reservedNumber = 0; // columns 36-43 as a number
    bool ordinary = true; // FALSE for pages of the session groups and the holding tank
};

// What launching QuickGroups needs of the main window. The window implements it; tests fake it.
class IQGroupLaunchServices
{
public:
    virtual ~IQGroupLaunchServices() = default;

    // --- The group files.
    // The lines of the group's file (header first); FALSE when the group has no file.
    virtual bool ReadGroupLines(const QString &name, QStringList &lines) = 0;

    // --- Tabs of the active layer and the browser slots.
    virtual int ActiveSlot() = 0; // 0 when no tab is active
    virtual int GetNextAvailablePanel() = 0; // the first free slot, 0 when none is
    virtual int ActiveLayerTabCount() = 0;
    virtual QString ActiveLayerSingleTabUrl() = 0; // the URL of the active layer's only tab
    // Opens the page in the active tab (the layer's blank tab is re-used).
    virtual void NavigateActiveTabToPage(const TLaunchPage &page) = 0;
    // Fills `slot` on the active layer with a tab (white) for the page, opened from
    // `openerSlot`. May throw when the tab could not be made.
    virtual void CreatePageTab(int slot, int openerSlot, const TLaunchPage &page) = 0;
    virtual void MakeTabActive(int slot) = 0;
    virtual void AdjustTabSizes() = 0;
    // Switches the active layer during a batch (the switch is otherwise refused while pages
    // load); pending window messages run first.
    virtual void SwitchToLayer(int layer) = 0;

    // --- Drawing.
    // Locks window updates unless a lock is held; TRUE when this call took the lock, which
    // EndWindowUpdateLock then releases.
    virtual bool BeginWindowUpdateLock() = 0;
    virtual void EndWindowUpdateLock() = 0;
    virtual void RepaintWindow() = 0; // skipped while updates are locked
    virtual void SetBusyCursor(bool busy) = 0;
    // The launch commands' raised process and thread priorities (`raised` FALSE: normal).
    virtual void SetLaunchPriorities(bool raised) = 0;

    // --- The batch page counter and the multi-load overlay.
    virtual int MultiPageCount() = 0;
    virtual void SetMultiPageCount(int count) = 0;
    virtual void SetMultiLoadComplete(bool complete) = 0;
    virtual bool OverlayVisible() = 0;
    // Shows the overlay when appropriate (4 or more pages pending, the window active and not
    // minimised), redraws it and lets it be placed again over the page area; TRUE when it shows.
    virtual bool ShowOverlayIfAppropriate() = 0;
    // Hides the overlay (which resets the counter); the batch's completion flag is kept.
    virtual void HideOverlay() = 0;
    // Brings the overlay up to date with the counter, hiding it when the batch is over.
    virtual void RefreshOverlay() = 0;

    // --- Messages and notices.
    virtual void ShowInfoMessage(const QString &text) = 0;
    virtual void ShowWarningMessage(const QString &text) = 0;
    virtual void ShowNotice(int code, int priority, int ticks, const QString &text) = 0;
    virtual void ShowNotEnoughFreeTabsNotification() = 0;

    // --- The program's state.
    virtual bool StartingUp() const = 0;
    // Starts the countdown after which the QuickGroup audit runs.
    virtual void ArmQuickGroupAudit(int ticks) = 0;
};

namespace QGroupLaunch {

inline constexpr int kAuditTicksAfterLaunch = 300;
inline constexpr int kOverlayThreshold = 4; // the overlay shows while this many pages are pending
inline constexpr int kNoSessionNoticeCode = 12;
inline constexpr int kNoSessionNoticePriority = 5;
inline constexpr int kNoSessionNoticeTicks = 175;

QString MsgGroupNotFound(const QString &name);
QString MsgNoItemsChecked();
QString NoSessionPagesNotice();

// The page of a page line of group `groupName`.
TLaunchPage PageOfLine(const QString &line, const QString &groupName);
// A page's title as the rows of the page lists show it (trimmed, each "&&" as "&").
QString ShownTitle(const QString &title);

} // namespace QGroupLaunch

// Opens QuickGroups as tabs of the active layer: single groups, the groups chosen for the
// start-up, and the three layers' autosaved sessions.
//
// The batch page counter (iMultiPageCount) holds the pages that are still to load; each loaded
// page takes one off. A launch counts only pages it really opens: pages passed over (unchecked
// rows, blank pages of a session) and pages left when the browser slots run out are never
// counted or are taken back, so the multi-load overlay never waits for pages that will not load.
class TQGroupLauncher
{
public:
    explicit TQGroupLauncher(IQGroupLaunchServices &services);

    // Whether a page row of the page list is checked, given the page's title as the rows show
    // it (QGroupLaunch::ShownTitle) and its trimmed URL.
    using TCheckedRowTest = std::function<bool(const QString &title, const QString &url)>;

    // A session recovery runs: launches pass over blank pages.
    bool bRecoverSessionPending = false;
    // A launch ran out of free browser slots; the launching command clears it and tells the
    // user.
    bool bNotEnoughFreeTabs = false;

    // Opens the pages of `groupName` (with `checkedOnly`, those whose row `isChecked`) as tabs of
    // the active layer; the tab active before stays active. TRUE when the whole group was gone
    // through; FALSE without an active tab, when the group's file is missing (the user is
    // told) or holds no page, or when the browser slots ran out (bNotEnoughFreeTabs set).
    //
    // `pagesCounted` 0: the launch adds the pages it opens to the batch counter itself and
    // shows or hides the overlay. Otherwise the caller has already added that many pages
    // (for several groups, their total) and settles the counter afterwards with `opened`
    // (see SettleCountedPages).
    bool LaunchQGroupDetailRecs(const QString &groupName, int pagesCounted, bool checkedOnly,
                                const TCheckedRowTest &isChecked = {}, int *opened = nullptr);

    // A launch command's whole bracket around one group: the announced pages are added to the
    // counter (overlay shown from 4 on), the batch runs with raised priorities, the counter is
    // settled with the pages opened, and the not-enough-tabs notice follows when needed.
    bool LaunchAnnouncedGroup(const QString &groupName, int announcedPages, bool checkedOnly = false,
                              const TCheckedRowTest &isChecked = {});

    // Opens these pages (the QuickGroup search's results) in new tabs as one batch, in order,
    // until no slot is free (then the not-enough-free-tabs notice); the tab active before is
    // active again afterwards. Returns the number opened.
    int LaunchPages(const QList<TLaunchPage> &pages);

    // The launch of the chosen groups as one batch, in order; stops at the first launch that
    // fails. `launched` hears of each group opened whole.
    void LoadLaunchQuickGroups(const QStringList &groupsToLaunch,
                               const std::function<void(const QString &)> &launched = {});

    // Reopens each layer's autosaved session ("zz session - layer <n>") into its own layer and
    // ends with layer 1 active. Blank pages are passed over; "(no session pages to recover)"
    // shows when no page is left to open.
    void RecoverReloadAutosavedSessions();

    // Corrects the counter after a launch that `counted` pages were added for and that opened
    // `opened`: the difference is taken back (or added), never below 0.
    void SettleCountedPages(int counted, int opened);

    // Adds announced pages to the counter and shows the overlay from 4 pending pages on, else
    // hides it.
    void AnnouncePages(int pages);

private:
    // The pages of the group's lines that a launch would open (checked-only and recovery rules
    // applied).
    int CountablePages(const QStringList &lines, const QString &groupName, bool checkedOnly,
                       const TCheckedRowTest &isChecked) const;
    bool PageWanted(const TLaunchPage &page, bool checkedOnly, const TCheckedRowTest &isChecked) const;
    void TellNotEnoughTabsIfNeeded();
    // The end of a batch: the counter's batch is complete, the overlay shows it, and the
    // not-enough-tabs notice follows when the slots ran out.
    void EndBatch();

    IQGroupLaunchServices &m_services;
};
