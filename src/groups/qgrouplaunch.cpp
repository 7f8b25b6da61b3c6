/*
 * Turns the lines of stored QuickGroups into tabs of the active layer and keeps the pending-page
 * counter, and the overlay that shows it, in step with the tabs opened. The public commands share
 * one bracket: AnnouncePages adds the expected pages, the launch opens tabs and reports how many,
 * SettleCountedPages takes back the difference, and EndBatch marks the batch complete.
 * LaunchQGroupDetailRecs does the work for a single group, and PageWanted decides both what is
 * counted and what is opened. The two public flags carry state between these steps, so the order
 * of calls matters.
 */
#include "qgrouplaunch.h"

#include "groups/qgroupfile.h"

#include <algorithm>
#include <exception>

namespace QGroupLaunch {

QString MsgGroupNotFound(const QString &name)
{
    return QStringLiteral("\r\rQuickGroup '") + name + QStringLiteral("' not found.");
}

QString MsgNoItemsChecked()
{
    return QStringLiteral("\r\rNo web page items were checked.");
}

QString NoSessionPagesNotice()
{
    return QStringLiteral("(no session pages to recover)");
}

// Replacement runs once from left to right, so "a && b" becomes "a & b" and four ampersands in a
// row become two.
QString ShownTitle(const QString &title)
{
    QString shown = title.trimmed();
    shown.replace(QLatin1String("&&"), QLatin1String("&"));
    return shown;
}

// Fields the line is too short to hold arrive empty, so a truncated line still gives a page: its
// numbers fall back to 0 and its flags to false. A trust field of "03" gives 3.
TLaunchPage PageOfLine(const QString &line, const QString &groupName)
{
    const QGroupFile::TPageLine fields = QGroupFile::ReadPageLine(line);
    TLaunchPage page;
    page.url = fields.url;
    page.title = fields.title;
    page.caption = QStringLiteral("  ") + fields.title + QLatin1Char(' ');
    page.freeText = fields.freeText;
    bool isNumber = false;
    const int trust = fields.trust().trimmed().toInt(&isNumber);
    page.trustLevel = isNumber ? trust : 0;
    page.rediZevu = fields.rediZevu() == QLatin1String("TT");
    page.activate = fields.activate() == QLatin1String("TT");
    const int number = fields.reservedNumber().trimmed().toInt(&isNumber);
    page.reservedNumber = isNumber ? number : 0;
    const QString group = groupName.trimmed();
    page.ordinary =
        !QGroupFile::IsSessionGroupName(group) && group.compare(QGroupFile::kHoldingTankName, Qt::CaseInsensitive) != 0;
    return page;
}

} // namespace QGroupLaunch

using namespace QGroupLaunch;

TQGroupLauncher::TQGroupLauncher(IQGroupLaunchServices &services)
    : m_services(services)
{ }

// With checkedOnly set, an empty isChecked means that no page is wanted. The test gets the title
// as shown, so a stored "A && B" is looked up as "A & B".
bool TQGroupLauncher::PageWanted(const TLaunchPage &page, bool checkedOnly, const TCheckedRowTest &isChecked) const
{
    if (checkedOnly && !(isChecked && isChecked(ShownTitle(page.title), page.url)))
        return false;
    // A recovered session leaves its layers' blank tabs out.
    if (bRecoverSessionPending && QGroupFile::IsBlankPageUrl(page.url))
        return false;
    return true;
}

// Uses the same PageWanted test as the launch loop; if the two differed, the counter would expect
// pages that are never opened. Index 0 is the header line and is skipped.
int TQGroupLauncher::CountablePages(const QStringList &lines, const QString &groupName, bool checkedOnly,
                                    const TCheckedRowTest &isChecked) const
{
    int count = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (PageWanted(PageOfLine(lines[i], groupName), checkedOnly, isChecked))
            ++count;
    return count;
}

// The threshold applies to old and new pages together: 1 pending and 3 announced make 4 and bring
// up the overlay, while 1 and 2 stay below it.
void TQGroupLauncher::AnnouncePages(int pages)
{
    pages = std::max(0, pages);
    const int pending = std::max(0, m_services.MultiPageCount());
    if (pending + pages >= kOverlayThreshold) {
        // The counter is written first because both overlay calls below work from its value.
        m_services.SetMultiPageCount(pending + pages);
        if (m_services.OverlayVisible())
            m_services.RefreshOverlay();
        else
            m_services.ShowOverlayIfAppropriate();
        return;
    }
    // Hiding the overlay empties the counter; the announced pages are counted after it.
    if (m_services.OverlayVisible())
        m_services.HideOverlay();
    // The counter is read again here, not taken from `pending`, since HideOverlay may just have
    // reset it.
    m_services.SetMultiPageCount(std::max(0, m_services.MultiPageCount()) + pages);
}

// Works by difference because pages may already have loaded and left the counter. With 5 counted,
// 3 opened and the counter down to 4, it becomes 4 + 3 - 5 = 2.
void TQGroupLauncher::SettleCountedPages(int counted, int opened)
{
    if (counted == opened)
        return;
    m_services.SetMultiPageCount(std::max(0, m_services.MultiPageCount() + opened - counted));
    if (m_services.OverlayVisible())
        m_services.RefreshOverlay();
}

void TQGroupLauncher::EndBatch()
{
    // Completion is set before the refresh, which hides the overlay only when the batch is over.
    m_services.SetMultiLoadComplete(true);
    if (m_services.OverlayVisible())
        m_services.RefreshOverlay();
    TellNotEnoughTabsIfNeeded();
}

void TQGroupLauncher::TellNotEnoughTabsIfNeeded()
{
    if (!bNotEnoughFreeTabs)
        return;
    // Cleared before the notification, so one shortage is told once and does not carry over into
    // the next batch.
    bNotEnoughFreeTabs = false;
    m_services.ShowNotEnoughFreeTabsNotification();
}

bool TQGroupLauncher::LaunchQGroupDetailRecs(const QString &groupName, int pagesCounted, bool checkedOnly,
                                             const TCheckedRowTest &isChecked, int *opened)
{
    if (opened)
        *opened = 0;
    const int openerSlot = m_services.ActiveSlot();
    if (openerSlot == 0)
        return false;
    // However the launch ends from here on, the audit looks at the groups a little later.
    struct TAuditAfterwards
    {
        IQGroupLaunchServices &services;
        ~TAuditAfterwards()
        {
            // An exception leaving a destructor would end the program, so it is swallowed here.
            try {
                if (!services.StartingUp())
                    services.ArmQuickGroupAudit(kAuditTicksAfterLaunch);
            } catch (const std::exception &) { }
        }
    } auditAfterwards { m_services };

    QStringList lines;
    if (!m_services.ReadGroupLines(groupName, lines)) {
        m_services.ShowInfoMessage(MsgGroupNotFound(groupName));
        return false;
    }
    if (lines.size() < 2)
        return false;

    m_services.SetBusyCursor(true);
    m_services.RepaintWindow();

    // Counting the pages itself, the launch counts those it means to open and takes back at
    // the end those it could not.
    const bool countsItself = pagesCounted == 0;
    // Counted before any tab is made, so the overlay can appear ahead of the loading.
    const int expected = countsItself ? CountablePages(lines, groupName, checkedOnly, isChecked) : 0;
    if (countsItself)
        AnnouncePages(expected);

    // The layer's only tab, when blank, takes the first page opened.
    bool blankTabFree =
        m_services.ActiveLayerTabCount() == 1 && QGroupFile::IsBlankPageUrl(m_services.ActiveLayerSingleTabUrl());
    bool tookLock = false;
    bool anyWanted = false;
    int openedCount = 0;
    bool whole = true;
    try {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const TLaunchPage page = PageOfLine(lines[i], groupName);
            if (!PageWanted(page, checkedOnly, isChecked))
                continue;
            // Set before the page is opened: a wanted page that fails to open must not lead to the
            // "no items checked" warning below.
            anyWanted = true;
            if (m_services.OverlayVisible())
                m_services.RefreshOverlay();
            if (blankTabFree) {
                // Given up before the attempt, so if the navigation throws, the next page gets a
                // new tab.
                blankTabFree = false;
                try {
                    m_services.NavigateActiveTabToPage(page);
                    ++openedCount;
                } catch (const std::exception &) { }
                continue;
            }
            const int slot = m_services.GetNextAvailablePanel();
            if (slot == 0) {
                // Only recorded here; EndBatch of the launching command reads the flag and tells
                // the user.
                bNotEnoughFreeTabs = true;
                whole = false;
                break;
            }
            // Taken at the first new tab, so a group that only fills the blank tab never locks.
            // When a caller already holds the lock this stays false, and the release below is left
            // to that caller.
            if (!tookLock)
                tookLock = m_services.BeginWindowUpdateLock();
            // A tab that could not be made is left out; the next page follows.
            try {
                m_services.CreatePageTab(slot, openerSlot, page);
                ++openedCount;
            } catch (const std::exception &) { }
        }
    } catch (const std::exception &) {
        whole = false;
    }

    // The tab that was active before is the active tab again.
    try {
        m_services.MakeTabActive(openerSlot);
        m_services.AdjustTabSizes();
    } catch (const std::exception &) { }
    if (tookLock) {
        // Released before the repaint, which is skipped while updates are locked.
        m_services.EndWindowUpdateLock();
        m_services.RepaintWindow();
    }
    m_services.SetBusyCursor(false);
    if (countsItself)
        SettleCountedPages(expected, openedCount);
    if (opened)
        *opened = openedCount;
    if (checkedOnly && !anyWanted)
        m_services.ShowWarningMessage(MsgNoItemsChecked());
    return whole;
}

// Unlike a group launch, this does not reuse a blank tab: each page needs a free slot. An empty
// list or a missing active tab returns before the counter is touched.
int TQGroupLauncher::LaunchPages(const QList<TLaunchPage> &pages)
{
    const int openerSlot = m_services.ActiveSlot();
    if (pages.isEmpty() || openerSlot == 0)
        return 0;
    AnnouncePages(int(pages.size()));
    m_services.SetMultiLoadComplete(false);
    const bool tookLock = m_services.BeginWindowUpdateLock();
    int opened = 0;
    try {
        for (const TLaunchPage &page : pages) {
            const int slot = m_services.GetNextAvailablePanel();
            if (slot == 0) {
                bNotEnoughFreeTabs = true;
                break;
            }
            try {
                m_services.CreatePageTab(slot, openerSlot, page);
                ++opened;
            } catch (const std::exception &) { }
        }
    } catch (const std::exception &) { }
    try {
        m_services.MakeTabActive(openerSlot);
        m_services.AdjustTabSizes();
    } catch (const std::exception &) { }
    if (tookLock)
        m_services.EndWindowUpdateLock();
    m_services.RepaintWindow();
    SettleCountedPages(int(pages.size()), opened);
    EndBatch();
    return opened;
}

// If the launch throws or returns early, `opened` is still 0 and the whole announced number is
// taken back.
bool TQGroupLauncher::LaunchAnnouncedGroup(const QString &groupName, int announcedPages, bool checkedOnly,
                                           const TCheckedRowTest &isChecked)
{
    announcedPages = std::max(0, announcedPages);
    AnnouncePages(announcedPages);
    m_services.SetMultiLoadComplete(false);
    m_services.SetLaunchPriorities(true);
    int opened = 0;
    bool whole = false;
    try {
        whole = LaunchQGroupDetailRecs(groupName, announcedPages, checkedOnly, isChecked, &opened);
    } catch (const std::exception &) { }
    // Stands after the catch so that the priorities also drop back when the launch throws.
    m_services.SetLaunchPriorities(false);
    // Announcing none, the launch counted its pages itself.
    if (announcedPages > 0)
        SettleCountedPages(announcedPages, opened);
    EndBatch();
    return whole;
}

void TQGroupLauncher::LoadLaunchQuickGroups(const QStringList &groupsToLaunch,
                                            const std::function<void(const QString &)> &launched)
{
    m_services.SetMultiLoadComplete(false);
    // Every page of the groups that exist is announced at once.
    QStringList existing;
    int total = 0;
    for (const QString &name : groupsToLaunch) {
        QStringList lines;
        if (!m_services.ReadGroupLines(name, lines))
            continue;
        existing.append(name);
        // The header is not a page, so files of 4 and 6 lines announce 3 + 5 = 8 pages; the max
        // keeps an empty file from counting as -1.
        total += std::max(0, int(lines.size()) - 1);
    }
    AnnouncePages(total);

    int opened = 0;
    for (const QString &name : existing) {
        int n = 0;
        bool whole = false;
        try {
            // Passing the total, not this group's share, tells the launch that its pages are
            // already counted.
            whole = LaunchQGroupDetailRecs(name, total, false, {}, &n);
        } catch (const std::exception &) { }
        opened += n;
        if (!whole)
            break;
        if (launched)
            launched(name);
    }
    // Pages of groups after a failed launch, and those it left, are not waited for.
    if (total > 0)
        SettleCountedPages(total, opened);
    EndBatch();
}

void TQGroupLauncher::RecoverReloadAutosavedSessions()
{
    // Must be set before the counting below, as PageWanted reads it both there and in the
    // launches.
    bRecoverSessionPending = true;
    m_services.RepaintWindow();
    // The pages each layer's session opens: every page line but the blank ones.
    int pagesOfLayer[4] = { 0, 0, 0, 0 };
    int total = 0;
    for (int layer = 1; layer <= 3; ++layer) {
        QStringList lines;
        const QString name = QGroupFile::SessionGroupNameForLayer(layer);
        if (!m_services.ReadGroupLines(name, lines))
            continue;
        pagesOfLayer[layer] = CountablePages(lines, name, false, {});
        total += pagesOfLayer[layer];
    }

    if (total == 0) {
        m_services.ShowNotice(kNoSessionNoticeCode, kNoSessionNoticePriority, kNoSessionNoticeTicks,
                              NoSessionPagesNotice());
    } else {
        AnnouncePages(total);
        m_services.SetMultiLoadComplete(false);
        int opened = 0;
        for (int layer = 1; layer <= 3; ++layer) {
            // Besides saving a needless switch, this keeps 0 from being passed as pagesCounted,
            // which would make the launch do its own counting.
            if (pagesOfLayer[layer] == 0)
                continue;
            bool whole = false;
            try {
                // The switch comes first because a launch fills whichever layer is active.
                m_services.SwitchToLayer(layer);
                // The layer is filled under the update lock and drawn once.
                const bool locked = m_services.BeginWindowUpdateLock();
                int n = 0;
                try {
                    whole = LaunchQGroupDetailRecs(QGroupFile::SessionGroupNameForLayer(layer), pagesOfLayer[layer],
                                                   false, {}, &n);
                } catch (const std::exception &) { }
                opened += n;
                // Outside the inner try, so a launch that throws cannot leave the window locked.
                if (locked)
                    m_services.EndWindowUpdateLock();
                m_services.RepaintWindow();
            } catch (const std::exception &) { }
            if (!whole)
                break;
        }
        try {
            m_services.SwitchToLayer(1);
        } catch (const std::exception &) { }
        // Also takes back the pages of layers not reached: with 4, 3 and 2 announced and a stop
        // after 5 opened, 4 are removed.
        SettleCountedPages(total, opened);
    }

    m_services.RepaintWindow();
    bRecoverSessionPending = false;
    EndBatch();
}
