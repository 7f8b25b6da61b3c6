/*
 * Gives the groups code its access to the rest of the window: tab slots, layers, navigation, the
 * loading overlay, messages and the group store. Most methods check their arguments or a peer,
 * then pass the call on to the module, port or shared state that does the work. A batch launch
 * runs through several of them: BeginBatchLoad marks the load as running, CountBatchPage raises
 * the shared page count and brings up the overlay, and EndBatchLoad ends it. That count lives in
 * the master timer's state, where the groups module lowers it as pages finish loading.
 */
#include "groupswindowservices.h"

#include "favourites/favouritesport.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/inputhelpers.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupstore.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "news/newsport.h"
#include "platform/atomicfile.h"
#include "platform/processes.h"
#include "slots/tabslotsport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTreeWidget>

#include <stdexcept>

namespace {

// Layers are numbered 1 to 3. The per-layer methods test this before they index an array or call
// the module.
bool IsLayer(int layer)
{
    return layer >= 1 && layer <= 3;
}

} // namespace

// Shares the window, state and ports of `groups`, so those members must be set up before this
// object is made. In the initialiser list the name before each parenthesis is the member and the
// one inside is the parameter, even where both are spelled alike.
TGroupsWindowServices::TGroupsWindowServices(TGroupsModule &groups, const QStringList &slistSessionIconFiles,
                                             const int &iFeuxTopHeight, bool &bMultiOverlayMoved,
                                             TPeer<TNavigationPort> navigation, TPeer<TFavouritesPort> favourites,
                                             TPeer<TNewsPort> news)
    : Groups(groups)
    , Window(groups.Window)
    , Run(groups.Run)
    , Slots(groups.Slots)
    , Controls(groups.Controls)
    , MasterTimer(groups.MasterTimer)
    , TabSlots(groups.TabSlots)
    , FloatingPanels(groups.FloatingPanels)
    , Navigation(navigation)
    , Favourites(favourites)
    , News(news)
    , slistSessionIconFiles(slistSessionIconFiles)
    , iFeuxTopHeight(iFeuxTopHeight)
    , bMultiOverlayMoved(bMultiOverlayMoved)
{ }

// Takes a snapshot of a tab for saving; later changes of the tab do not reach it.
TTabFacts TGroupsWindowServices::FactsOf(const TTabPanel &tab) const
{
    TTabFacts facts;
    facts.url = tab.Tab().SavedURL();
    facts.caption = tab.TitleLabel ? tab.TitleLabel->Caption() : QString();
    facts.trustLevel = tab.Tab().iTrustLevel;
    facts.rediZevu = tab.Tab().bRediZevu;
    facts.checked = tab.CheckBx && tab.CheckBx->bChecked;
    facts.isActiveTab = Slots.pGlobalActiveTP == &tab;
    const QStringList &icons = slistSessionIconFiles;
    // An icon index outside the session's list falls back to "def_ico": with 5 icons, -1 and 5
    // both give it, while 4 gives the last icon.
    facts.iconName = tab.Tab().iIconIndex >= 0 && tab.Tab().iIconIndex < icons.size() ? icons.at(tab.Tab().iIconIndex)
                                                                                      : QStringLiteral("def_ico");
    return facts;
}

// --- The layers.

int TGroupsWindowServices::ActiveLayer() const
{
    // An active layer out of range is read as layer 1, so callers can use the result as an index.
    return IsLayer(Slots.iActiveLayer) ? Slots.iActiveLayer : 1;
}

int TGroupsWindowServices::LayerTabCount(int layer) const
{
    return IsLayer(layer) ? Slots.iLayerTabCount[layer] : 0;
}

// FALSE leaves `facts` untouched. Positions count from 0 along the layer's tabs, slots from 1.
bool TGroupsWindowServices::TabAt(int layer, int position, TTabFacts &facts) const
{
    if (!IsLayer(layer) || position < 0 || !TabSlots)
        return false;
    // The position is turned into a slot number first; a result below 1 means there is no tab at
    // that position.
    const int slot = TabSlots->GetNumberOfTabPanelAtActivePageIndexFunc(layer, position);
    if (slot < 1 || !Slots.TP[slot])
        return false;
    facts = FactsOf(*Slots.TP[slot]);
    return true;
}

// A layer out of range counts as unchanged.
bool TGroupsWindowServices::IsLayerSessionDirty(int layer) const
{
    return IsLayer(layer) && Groups.LayerSessionDirty(layer);
}

// Uses the module's own marking call with `write` false, so the flag is kept in one place.
void TGroupsWindowServices::ClearLayerSessionDirty(int layer)
{
    if (IsLayer(layer))
        Groups.MarkLayerSessionForAutosave(layer, false);
}

// --- The window.

bool TGroupsWindowServices::MainWindowVisible() const
{
    return Window.Window().isVisible();
}

bool TGroupsWindowServices::ShuttingDown() const
{
    return Run.bShuttingDown || Run.bDestroying;
}

bool TGroupsWindowServices::StartingUp() const
{
    return Run.bStartingUp;
}

void TGroupsWindowServices::ShowNotice(int code, int priority, int ticks, const QString &text)
{
    if (!MasterTimer)
        return;
    // The countdown sets how long the notice stays, so it is armed together with showing the
    // panel.
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, ticks);
    MasterTimer->ShowNotifyPanel(true, code, priority, text);
}

void TGroupsWindowServices::BroadcastQuickGroupsChanged()
{
    EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(248);
}

// --- The browser slots, for the restorers.

int TGroupsWindowServices::ActiveSlot()
{
    // 0 stands for no active tab, as slot numbers start at 1.
    return Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().iSlot : 0;
}

int TGroupsWindowServices::GetNextAvailablePanel()
{
    return TabSlots->GetNextAvailablePanel();
}

int TGroupsWindowServices::ActiveLayerTabCount()
{
    return LayerTabCount(ActiveLayer());
}

// Looks only at the first position; an empty string means there is no tab there. That it is the
// layer's single tab is for the caller to check with ActiveLayerTabCount.
QString TGroupsWindowServices::ActiveLayerSingleTabUrl()
{
    TTabFacts facts;
    return TabAt(ActiveLayer(), 0, facts) ? facts.url : QString();
}

// The tab goes to the active layer, so a caller that wants another layer has to switch first.
void TGroupsWindowServices::CreateTab(int slot, const QString &url, int trust, bool rediZevu, int openerSlot,
                                      bool activate)
{
    TabSlots->CreateNextWBandNavIt(ActiveLayer(), slot, trust, rediZevu, QString(), activate, url, QString(), QString(),
                                   QString(), QString(), false, openerSlot, false, true);
}

// The leading `false` keeps the page in the current tab; OpenPageInNextFreeTab passes `true` for a
// free one.
void TGroupsWindowServices::NavigateActiveTab(const QString &url, int trust, bool rediZevu)
{
    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(false, url, trust, rediZevu, QString(), true);
}

void TGroupsWindowServices::MakeTabActive(int slot)
{
    // The range is tested before TP is indexed; an empty slot is ignored.
    if (slot >= 1 && slot <= TTabSlotsPort::kSlotCount && Slots.TP[slot])
        TabSlots->MakeTabActiveTabAndSetiActivePageNDX(ActiveLayer(), slot, false);
}

void TGroupsWindowServices::AdjustTabSizes()
{
    TabSlots->AdjustTabSizesForActiveLayer();
}

// TRUE means this call took the lock, FALSE that it was already held. Only a caller that got TRUE
// should end it, or it would release a lock another step still needs.
bool TGroupsWindowServices::BeginWindowUpdateLock()
{
    if (bWindowUpdateLocked)
        return false;
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(&Window.Window());
    return true;
}

void TGroupsWindowServices::EndWindowUpdateLock()
{
    UnlockWindowUpdateAndClearLockFlag();
}

// Marks the batch as running, which also holds back the delayed autosave. A negative page count is
// brought up to 0, but a positive one stays, so pages still loading from an earlier batch go on
// counting.
void TGroupsWindowServices::BeginBatchLoad()
{
    Run.bMultiLoadComplete = false;
    if (MasterTimer && MasterTimer->state.iMultiPageCount < 0)
        MasterTimer->state.iMultiPageCount = 0;
}

// Counts one more page under way. The first three show no overlay; the fourth takes the count from
// 3 to 4 and asks for it, and each later page does so again.
void TGroupsWindowServices::CountBatchPage()
{
    if (!MasterTimer)
        return;
    int &count = MasterTimer->state.iMultiPageCount;
    ++count;
    if (count > 3) {
        // `true` refreshes the number shown without lowering the count: at 4 pages the overlay
        // reads 4.
        if (FloatingPanels->ShowMultiLoadFormIfAppropriate())
            Groups.GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(true);
        bMultiOverlayMoved = false;
    }
}

void TGroupsWindowServices::EndBatchLoad()
{
    // Set before the overlay is hidden, so whatever runs during the hide already sees the batch as
    // complete.
    Run.bMultiLoadComplete = true;
    if (FloatingPanels->MultiLoadOverlayVisible())
        FloatingPanels->HideMultiLoadFormIfAppropriate(true);
}

void TGroupsWindowServices::RepaintWindow()
{
    RedrawWindowNowUnlessLocked(&Window.Window());
}

// --- The QuickGroup store.

bool TGroupsWindowServices::GroupExists(const QString &name)
{
    return Groups.Store().GroupExists(name);
}

bool TGroupsWindowServices::CreateGroup(const QString &name, const QString &category)
{
    return Groups.Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(name, category);
}

bool TGroupsWindowServices::InsertPageAsFirstPage(const QString &group, const QString &title, const QString &url,
                                                  const QString &rediZevuCode, const QString &trustCode,
                                                  const QString &icon)
{
    // The 0 is the place in the group: the page goes in front of the others.
    return Groups.Store().SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore(group, 0, title, url, rediZevuCode,
                                                                             trustCode, icon);
}

bool TGroupsWindowServices::RestoreTbk(const QString &name)
{
    return Groups.Store().RestoreTbk(name);
}

void TGroupsWindowServices::ReloadGroupListAndSelect(const QString &name)
{
    // The list is reloaded first, as a group just restored has no row to select until then.
    Groups.LoadExistingQGroupsIntoListView(false);
    Groups.ScrollIntoViewAndSelectSpecifiedQGroup(name);
}

// --- Favourite buttons and feeds.

QPoint TGroupsWindowServices::FavButtonFactoryPosition()
{
    // Under the button factory; its width is that of a favourite button, so the new button's
    // centre is the factory's centre.
    const TImage *factory = Controls.imageButtonFactory;
    if (!factory)
        return QPoint(0, 9 + iFeuxTopHeight);
    // A factory at (40, 6) with a top height of 30 gives (41, 45).
    return QPoint(factory->x() + 1, factory->y() + 9 + iFeuxTopHeight);
}

void TGroupsWindowServices::ShowRestoredFavButton(int number, bool rediZevu)
{
    Favourites->ShowRestoredFavButton(number, rediZevu);
}

void TGroupsWindowServices::LoadFeedsFromINI()
{
    News->LoadFeedsFromINI();
}

void TGroupsWindowServices::ShowInfoMessage(const QString &text)
{
    SimpleCorvalInfoMessage(text, TfrmMessageDlg::Variant::MainWindow);
}

// --- Launching QuickGroups.

bool TGroupsWindowServices::ReadGroupLines(const QString &name, QStringList &lines)
{
    bool readable = false;
    lines = QGroupFile::ReadGroupFileLines(Groups.Store().TbsPath(name), &readable);
    return readable;
}

void TGroupsWindowServices::NavigateActiveTabToPage(const TLaunchPage &page)
{
    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(false, page.url, page.trustLevel, page.rediZevu, QString(),
                                                      page.ordinary);
}

// Differs from NavigateActiveTabToPage only in its first argument, which asks for the next free
// tab.
void TGroupsWindowServices::OpenPageInNextFreeTab(const TLaunchPage &page)
{
    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, page.url, page.trustLevel, page.rediZevu, QString(),
                                                      page.ordinary);
}

// Makes the tab in the active layer and then finishes it from the page's data. Throws when no tab
// stands in the slot afterwards, so the caller must be ready for an exception.
void TGroupsWindowServices::CreatePageTab(int slot, int openerSlot, const TLaunchPage &page)
{
    TabSlots->CreateNextWBandNavIt(ActiveLayer(), slot, page.trustLevel, page.rediZevu, page.freeText, page.activate,
                                   page.url, QString(), QString(), QString(), QString(), false, openerSlot, false,
                                   page.ordinary);
    // The slot is checked before TP is indexed, so a number out of range ends in the same
    // exception as a tab that was not made.
    TTabPanel *tab = slot >= 1 && slot <= TTabSlotsPort::kSlotCount ? Slots.TP[slot].data() : nullptr;
    if (!tab)
        throw std::runtime_error("the page's tab was not made");
    // The stored title shows until the page brings its own.
    if (tab->TitleLabel)
        tab->TitleLabel->setCaption(page.caption);
    // Written last because the tab's data exists only once the tab has been made.
    tab->Tab().iQGReservedNum = page.reservedNumber;
}

// Switches as a click on the layer's button would. Exceptions derived from std::exception are
// swallowed, so a caller that must know the outcome has to ask ActiveLayer afterwards.
void TGroupsWindowServices::SwitchToLayer(int layer)
{
    if (!IsLayer(layer) || !TabSlots)
        return;
    // Waiting events are handled here, so their handlers may change tabs or layers before the
    // switch goes on.
    if (!bTimerTHXEnabled)
        QCoreApplication::processEvents();
    TTabSlotsPort &tabSlots = *TabSlots;
    QWidget *button = layer == 1 ? Controls.btnMasterPanel1
        : layer == 2             ? Controls.btnMasterPanel2
                                 : Controls.btnMasterPanelBottom;
    // The layer switch is refused while a batch loads unless the recovery asks for it.
    tabSlots.bRecoveringSessions = true;
    try {
        // With a button the ordinary mouse handler does all the work. Without one the same change
        // is made by hand, in three steps, and only when the layer is not already active.
        if (button) {
            tabSlots.LayerButtonMouseDown(button, Qt::LeftButton);
        } else if (Slots.iActiveLayer != layer) {
            tabSlots.SwapLayerBitmapsAndFontsForActiveLayer(layer);
            Slots.iActiveLayer = layer;
            tabSlots.MakeLayerActive(layer);
        }
    } catch (const std::exception &) { }
    // Stands after the catch so that it also runs when the switch failed; left set, it would let
    // later switches through during a batch load.
    tabSlots.bRecoveringSessions = false;
}

// Override cursors stack, so each call with TRUE needs one with FALSE.
void TGroupsWindowServices::SetBusyCursor(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// Raises the process before the thread and lowers them in the reverse order. A launch that raised
// them has to call this again with FALSE, also when it fails.
void TGroupsWindowServices::SetLaunchPriorities(bool raised)
{
    if (raised) {
        Processes::setPriorityClass(Processes::PriorityClass::High);
        Processes::setCurrentThreadPriority(Processes::ThreadPriority::Highest);
    } else {
        Processes::setCurrentThreadPriority(Processes::ThreadPriority::Normal);
        Processes::setPriorityClass(Processes::PriorityClass::Normal);
    }
}

// Without a master timer the count reads as 0, and SetMultiPageCount does nothing.
int TGroupsWindowServices::MultiPageCount()
{
    return MasterTimer ? MasterTimer->state.iMultiPageCount : 0;
}

void TGroupsWindowServices::SetMultiPageCount(int count)
{
    if (MasterTimer)
        MasterTimer->state.iMultiPageCount = count;
}

void TGroupsWindowServices::SetMultiLoadComplete(bool complete)
{
    Run.bMultiLoadComplete = complete;
}

bool TGroupsWindowServices::OverlayVisible()
{
    return FloatingPanels->MultiLoadOverlayVisible();
}

bool TGroupsWindowServices::ShowOverlayIfAppropriate()
{
    // Shown again by a launch, the overlay is placed over the page area even if it was dragged.
    bMultiOverlayMoved = false;
    const bool shown = FloatingPanels->ShowMultiLoadFormIfAppropriate();
    // Repainted at once, because a launch that keeps the event loop busy would delay an ordinary
    // paint.
    if (shown)
        if (QWidget *overlay = FloatingPanels->MultiLoadOverlayForm())
            overlay->repaint();
    return shown;
}

void TGroupsWindowServices::HideOverlay()
{
    // The overlay's hide ends the batch; a launch that hides it goes on with its own.
    const bool complete = Run.bMultiLoadComplete;
    // The flag is saved before this call and put back after it, so hiding the overlay does not end
    // the caller's batch.
    FloatingPanels->HideMultiLoadFormIfAppropriate(true);
    Run.bMultiLoadComplete = complete;
}

// Counts no page, but can still hide the overlay and set the count to 0: with 3 pages left it does
// so once the batch is complete, while during loading it just shows 3.
void TGroupsWindowServices::RefreshOverlay()
{
    Groups.GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(true);
}

void TGroupsWindowServices::ShowWarningMessage(const QString &text)
{
    SimpleCorvalWarningMessage(text, TfrmMessageDlg::Variant::MainWindow);
}

void TGroupsWindowServices::ShowNotEnoughFreeTabsNotification()
{
    if (TabSlots && MasterTimer)
        TabSlots->ShowNotEnoughFreeTabsNotification();
}

// Starts the countdown again with `ticks`; nothing is audited in this call itself.
void TGroupsWindowServices::ArmQuickGroupAudit(int ticks)
{
    if (MasterTimer)
        MasterTimer->Arm(&TCountdowns::iQuickGroupAuditTicksLeft, ticks);
}
