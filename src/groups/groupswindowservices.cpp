#include "groupswindowservices.h"

#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/inputhelpers.h"
#include "foundation/messagedlg.h"
#include "foundation/tabpanel.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupstore.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/countdown.h"
#include "mainwindow/floatingforms.h"
#include "mainwindow/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "news/newsmodule.h"
#include "platform/atomicfile.h"
#include "platform/processes.h"
#include "slots/tabslotsmodule.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTreeWidget>

#include <stdexcept>

namespace {

bool IsLayer(int layer)
{
    return layer >= 1 && layer <= 3;
}

} // namespace

TGroupsWindowServices::TGroupsWindowServices(TfrmBrowser &browser)
    : Browser(browser)
{ }

TTabFacts TGroupsWindowServices::FactsOf(const TTabPanel &tab) const
{
    TTabFacts facts;
    facts.url = tab.SavedURL();
    facts.caption = tab.TitleLabel ? tab.TitleLabel->Caption() : QString();
    facts.trustLevel = tab.iTrustLevel;
    facts.rediZevu = tab.bRediZevu;
    facts.checked = tab.CheckBx && tab.CheckBx->bChecked;
    facts.isActiveTab = Browser.Slots.pGlobalActiveTP == &tab;
    const QStringList &icons = Browser.slistSessionIconFiles;
    facts.iconName =
        tab.iIconIndex >= 0 && tab.iIconIndex < icons.size() ? icons.at(tab.iIconIndex) : QStringLiteral("def_ico");
    return facts;
}

// --- The layers.

int TGroupsWindowServices::ActiveLayer() const
{
    return IsLayer(Browser.Slots.iActiveLayer) ? Browser.Slots.iActiveLayer : 1;
}

int TGroupsWindowServices::LayerTabCount(int layer) const
{
    return IsLayer(layer) ? Browser.Slots.iLayerTabCount[layer] : 0;
}

bool TGroupsWindowServices::TabAt(int layer, int position, TTabFacts &facts) const
{
    if (!IsLayer(layer) || position < 0 || !Browser.TabSlots)
        return false;
    const int slot = Browser.TabSlots->GetNumberOfTabPanelAtActivePageIndexFunc(layer, position);
    if (slot < 1 || !Browser.Slots.TP[slot])
        return false;
    facts = FactsOf(*Browser.Slots.TP[slot]);
    return true;
}

bool TGroupsWindowServices::IsLayerSessionDirty(int layer) const
{
    return IsLayer(layer) && Browser.Groups->bLayerSessionDirty[layer];
}

void TGroupsWindowServices::ClearLayerSessionDirty(int layer)
{
    if (IsLayer(layer))
        Browser.Groups->bLayerSessionDirty[layer] = false;
}

// --- The window.

bool TGroupsWindowServices::MainWindowVisible() const
{
    return Browser.isVisible();
}

bool TGroupsWindowServices::ShuttingDown() const
{
    return Browser.Run.bShuttingDown || Browser.Run.bDestroying;
}

bool TGroupsWindowServices::StartingUp() const
{
    return Browser.Run.bStartingUp;
}

void TGroupsWindowServices::ShowNotice(int code, int priority, int ticks, const QString &text)
{
    if (!Browser.MasterTimer)
        return;
    Browser.MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, ticks);
    Browser.MasterTimer->ShowNotifyPanel(true, code, priority, text);
}

void TGroupsWindowServices::BroadcastQuickGroupsChanged()
{
    EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(248);
}

// --- The browser slots, for the restorers.

int TGroupsWindowServices::ActiveSlot()
{
    return Browser.Slots.pGlobalActiveTP ? Browser.Slots.pGlobalActiveTP->iSlot : 0;
}

int TGroupsWindowServices::GetNextAvailablePanel()
{
    return Browser.TabSlots->GetNextAvailablePanel();
}

int TGroupsWindowServices::ActiveLayerTabCount()
{
    return LayerTabCount(ActiveLayer());
}

QString TGroupsWindowServices::ActiveLayerSingleTabUrl()
{
    TTabFacts facts;
    return TabAt(ActiveLayer(), 0, facts) ? facts.url : QString();
}

void TGroupsWindowServices::CreateTab(int slot, const QString &url, int trust, bool rediZevu, int openerSlot,
                                      bool activate)
{
    Browser.TabSlots->CreateNextWBandNavIt(ActiveLayer(), slot, trust, rediZevu, QString(), activate, url, QString(),
                                           QString(), QString(), QString(), false, openerSlot, false, true);
}

void TGroupsWindowServices::NavigateActiveTab(const QString &url, int trust, bool rediZevu)
{
    Browser.NavToURLInCurrentORNextAvailTabifTRUE(false, url, trust, rediZevu, QString(), true, false);
}

void TGroupsWindowServices::MakeTabActive(int slot)
{
    if (slot >= 1 && slot <= TTabSlotsModule::kSlotCount && Browser.Slots.TP[slot])
        Browser.TabSlots->MakeTabActiveTabAndSetiActivePageNDX(ActiveLayer(), slot, false);
}

void TGroupsWindowServices::AdjustTabSizes()
{
    Browser.TabSlots->AdjustTabSizesForActiveLayer();
}

bool TGroupsWindowServices::BeginWindowUpdateLock()
{
    if (bWindowUpdateLocked)
        return false;
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(&Browser);
    return true;
}

void TGroupsWindowServices::EndWindowUpdateLock()
{
    UnlockWindowUpdateAndClearLockFlag();
}

void TGroupsWindowServices::BeginBatchLoad()
{
    Browser.Run.bMultiLoadComplete = false;
    if (Browser.MasterTimer && Browser.MasterTimer->state.iMultiPageCount < 0)
        Browser.MasterTimer->state.iMultiPageCount = 0;
}

void TGroupsWindowServices::CountBatchPage()
{
    if (!Browser.MasterTimer)
        return;
    int &count = Browser.MasterTimer->state.iMultiPageCount;
    ++count;
    if (count > 3) {
        if (Browser.ShowMultiLoadFormIfAppropriate())
            Browser.Groups->GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(true);
        Browser.bMultiOverlayMoved = false;
    }
}

void TGroupsWindowServices::EndBatchLoad()
{
    Browser.Run.bMultiLoadComplete = true;
    if (Browser.MultiLoadOverlayVisible())
        Browser.HideMultiLoadFormIfAppropriate(true);
}

void TGroupsWindowServices::RepaintWindow()
{
    RedrawWindowNowUnlessLocked(&Browser);
}

// --- The QuickGroup store.

bool TGroupsWindowServices::GroupExists(const QString &name)
{
    return Browser.Groups->Store().GroupExists(name);
}

bool TGroupsWindowServices::CreateGroup(const QString &name, const QString &category)
{
    return Browser.Groups->Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(name, category);
}

bool TGroupsWindowServices::InsertPageAsFirstPage(const QString &group, const QString &title, const QString &url,
                                                  const QString &rediZevuCode, const QString &trustCode,
                                                  const QString &icon)
{
    return Browser.Groups->Store().SaveNewQGItemRecFromQGDetailInterfaceOrItemRestore(group, 0, title, url,
                                                                                      rediZevuCode, trustCode, icon);
}

bool TGroupsWindowServices::RestoreTbk(const QString &name)
{
    return Browser.Groups->Store().RestoreTbk(name);
}

void TGroupsWindowServices::ReloadGroupListAndSelect(const QString &name)
{
    Browser.Groups->LoadExistingQGroupsIntoListView(false);
    Browser.Groups->ScrollIntoViewAndSelectSpecifiedQGroup(name);
}

// --- Favourite buttons and feeds.

QPoint TGroupsWindowServices::FavButtonFactoryPosition()
{
    // Under the button factory; its width is that of a favourite button, so the new button's
    // centre is the factory's centre.
    const TImage *factory = Browser.imageButtonFactory;
    if (!factory)
        return QPoint(0, 9 + Browser.iFeuxTopHeight);
    return QPoint(factory->x() + 1, factory->y() + 9 + Browser.iFeuxTopHeight);
}

void TGroupsWindowServices::ShowRestoredFavButton(int number, bool rediZevu)
{
    Browser.Favourites->ShowRestoredFavButton(number, rediZevu);
}

void TGroupsWindowServices::LoadFeedsFromINI()
{
    Browser.News->LoadFeedsFromINI();
}

void TGroupsWindowServices::ShowInfoMessage(const QString &text)
{
    SimpleCorvalInfoMessage(text, TfrmMessageDlg::Variant::MainWindow);
}

// --- Launching QuickGroups.

bool TGroupsWindowServices::ReadGroupLines(const QString &name, QStringList &lines)
{
    bool readable = false;
    lines = QGroupFile::ReadGroupFileLines(Browser.Groups->Store().TbsPath(name), &readable);
    return readable;
}

void TGroupsWindowServices::NavigateActiveTabToPage(const TLaunchPage &page)
{
    Browser.NavToURLInCurrentORNextAvailTabifTRUE(false, page.url, page.trustLevel, page.rediZevu, QString(),
                                                  page.ordinary, false);
}

void TGroupsWindowServices::CreatePageTab(int slot, int openerSlot, const TLaunchPage &page)
{
    Browser.TabSlots->CreateNextWBandNavIt(ActiveLayer(), slot, page.trustLevel, page.rediZevu, page.freeText,
                                           page.activate, page.url, QString(), QString(), QString(), QString(), false,
                                           openerSlot, false, page.ordinary);
    TTabPanel *tab = slot >= 1 && slot <= TTabSlotsModule::kSlotCount ? Browser.Slots.TP[slot].data() : nullptr;
    if (!tab)
        throw std::runtime_error("the page's tab was not made");
    // The stored title shows until the page brings its own.
    if (tab->TitleLabel)
        tab->TitleLabel->setCaption(page.caption);
    tab->iQGReservedNum = page.reservedNumber;
}

void TGroupsWindowServices::SwitchToLayer(int layer)
{
    if (!IsLayer(layer) || !Browser.TabSlots)
        return;
    if (!bTimerTHXEnabled)
        QCoreApplication::processEvents();
    TTabSlotsModule &tabSlots = *Browser.TabSlots;
    TImgBtn *button = layer == 1 ? Browser.btnMasterPanel1
        : layer == 2             ? Browser.btnMasterPanel2
                                 : Browser.btnMasterPanelBottom;
    // The layer switch is refused while a batch loads unless the recovery asks for it.
    tabSlots.bRecoveringSessions = true;
    try {
        if (button) {
            tabSlots.LayerButtonMouseDown(button, Qt::LeftButton);
        } else if (Browser.Slots.iActiveLayer != layer) {
            tabSlots.SwapLayerBitmapsAndFontsForActiveLayer(layer);
            Browser.Slots.iActiveLayer = layer;
            tabSlots.MakeLayerActive(layer);
        }
    } catch (const std::exception &) { }
    tabSlots.bRecoveringSessions = false;
}

void TGroupsWindowServices::SetBusyCursor(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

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

int TGroupsWindowServices::MultiPageCount()
{
    return Browser.MasterTimer ? Browser.MasterTimer->state.iMultiPageCount : 0;
}

void TGroupsWindowServices::SetMultiPageCount(int count)
{
    if (Browser.MasterTimer)
        Browser.MasterTimer->state.iMultiPageCount = count;
}

void TGroupsWindowServices::SetMultiLoadComplete(bool complete)
{
    Browser.Run.bMultiLoadComplete = complete;
}

bool TGroupsWindowServices::OverlayVisible()
{
    return Browser.MultiLoadOverlayVisible();
}

bool TGroupsWindowServices::ShowOverlayIfAppropriate()
{
    // Shown again by a launch, the overlay is placed over the page area even if it was dragged.
    Browser.bMultiOverlayMoved = false;
    const bool shown = Browser.ShowMultiLoadFormIfAppropriate();
    if (shown)
        if (TfrmMultiLoadOverLay *overlay = Browser.MultiLoadOverlay())
            overlay->repaint();
    return shown;
}

void TGroupsWindowServices::HideOverlay()
{
    // The overlay's hide ends the batch; a launch that hides it goes on with its own.
    const bool complete = Browser.Run.bMultiLoadComplete;
    Browser.HideMultiLoadFormIfAppropriate(true);
    Browser.Run.bMultiLoadComplete = complete;
}

void TGroupsWindowServices::RefreshOverlay()
{
    Browser.Groups->GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(true);
}

void TGroupsWindowServices::ShowWarningMessage(const QString &text)
{
    SimpleCorvalWarningMessage(text, TfrmMessageDlg::Variant::MainWindow);
}

void TGroupsWindowServices::ShowNotEnoughFreeTabsNotification()
{
    if (Browser.TabSlots && Browser.MasterTimer)
        Browser.TabSlots->ShowNotEnoughFreeTabsNotification();
}

void TGroupsWindowServices::ArmQuickGroupAudit(int ticks)
{
    if (Browser.MasterTimer)
        Browser.MasterTimer->Arm(&TCountdowns::iQuickGroupAuditTicksLeft, ticks);
}
