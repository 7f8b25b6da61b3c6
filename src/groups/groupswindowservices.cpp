#include "groupswindowservices.h"

#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/messagedlg.h"
#include "foundation/tabpanel.h"
#include "foundation/windowsearch.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupstore.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/countdown.h"
#include "mainwindow/mastertimer.h"
#include "news/newsmodule.h"
#include "slots/tabslotsmodule.h"

#include <QCoreApplication>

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
    facts.url = tab.sURL;
    facts.caption = tab.TitleLabel ? tab.TitleLabel->Caption() : QString();
    facts.trustLevel = tab.iTrustLevel;
    facts.rediZevu = tab.bRediZevu;
    facts.checked = tab.CheckBx && tab.CheckBx->bChecked;
    facts.isActiveTab = Browser.pGlobalActiveTP == &tab;
    const QStringList &icons = Browser.slistSessionIconFiles;
    facts.iconName =
        tab.iIconIndex >= 0 && tab.iIconIndex < icons.size() ? icons.at(tab.iIconIndex) : QStringLiteral("def_ico");
    return facts;
}

// --- The layers.

int TGroupsWindowServices::ActiveLayer() const
{
    return IsLayer(Browser.iActiveLayer) ? Browser.iActiveLayer : 1;
}

int TGroupsWindowServices::LayerTabCount(int layer) const
{
    return IsLayer(layer) ? Browser.iLayerTabCount[layer] : 0;
}

bool TGroupsWindowServices::TabAt(int layer, int position, TTabFacts &facts) const
{
    if (!IsLayer(layer) || position < 0)
        return false;
    // The tab whose position on the layer this is (first in slot order), as the slots keep it.
    for (int slot = 1; slot <= TTabSlotsModule::kSlotCount; ++slot) {
        const TTabPanel *tab = Browser.TP[slot];
        if (tab && tab->iLayer == layer && tab->iTabIndex == position) {
            facts = FactsOf(*tab);
            return true;
        }
    }
    return false;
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
    return Browser.bShuttingDown || Browser.bDestroying;
}

bool TGroupsWindowServices::StartingUp() const
{
    return Browser.bStartingUp;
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
    return Browser.pGlobalActiveTP ? Browser.pGlobalActiveTP->iSlot : 0;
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
    if (slot >= 1 && slot <= TTabSlotsModule::kSlotCount && Browser.TP[slot])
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
    Browser.bMultiLoadComplete = false;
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
    Browser.bMultiLoadComplete = true;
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
