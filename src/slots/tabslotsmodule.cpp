/*
 * Looks after the tab slots: it sets their starting state, translates between slots, positions and
 * browsers, finds a free slot and disposes of retired browsers. One slot number indexes both
 * Slots.TP, the tab panels, and Slot, which holds the browser, its panel and its security manager,
 * so a browser can remain in a slot that has no tab. Position look-ups go through TabList, which
 * is rebuilt from the panels. The dispose countdown kept by MasterTimer links the free-slot search
 * with the later clean-up.
 */
#include "tabslotsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/errorlog.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/standin.h"
#include "foundation/tabpanel.h"
#include "foundation/wbpanel.h"
#include "foundation/prefstore.h"
#include "foundation/imgbtn.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "platform/webbrowser.h"
#include "platform/websecurity.h"

#include <QGuiApplication>
#include <QScreen>

using namespace TabModel;

// No peer is called during construction; the per-slot tables and the layer state are set up by
// FillPerSlotTables and InitLayerTabIndexesAndCounts.
TTabSlotsModule::TTabSlotsModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefsSnapshot &prf,
                                 TPrefStore &prefStore, TPeer<TMasterTimerPort> masterTimer,
                                 TPeer<TNavigationPort> navigation, TPeer<TGroupsPort> groups,
                                 TPeer<TProtectionPort> protection, TPeer<TFavouritesPort> favourites,
                                 TPeer<TPicturesPort> pictures, TPeer<TDownloadsPort> downloads,
                                 TPeer<TLayoutPort> layout, TPeer<TFloatingPanelsPort> floatingPanels,
                                 const TTabSlotsShared &shared)
    : TTabSlotsShared(shared)
    , Window(window)
    , Run(run)
    , Slots(slotTable)
    , Prf(prf)
    , PrefStore(prefStore)
    , MasterTimer(masterTimer)
    , Navigation(navigation)
    , Groups(groups)
    , Protection(protection)
    , Favourites(favourites)
    , Pictures(pictures)
    , Downloads(downloads)
    , Layout(layout)
    , FloatingPanels(floatingPanels)
{
    sLinkPreviewURL = QStringLiteral("HakaTankaz");
}

TTabSlotsModule::~TTabSlotsModule() = default;

void TTabSlotsModule::FillPerSlotTables()
{
    // Slots count from 1, which leaves 0 free to mean "no slot" in the look-ups below.
    for (int n = 1; n <= kSlotCount; ++n) {
        Slot[n].sTempThumbFile = TempThumbFileName(n);
        Slot[n].sRecentFavIconFile = RecentFavIconFileName(n);
        Slot[n].sPendingTabURL = sAboutBlank;
        MasterTimer->Arm(&TCountdowns::iSlotDisposeTicksLeft, n, kCountdownIdle);
        Slot[n].sFormerAddress.clear();
        Slot[n].bSlotClosed = false;
        Slot[n].bSlotCanGoBack = false;
        Slot[n].bSlotCanGoForward = false;
        // kIdle marks a slot without a saved position; the reindexing functions pass over such
        // slots.
        Slot[n].iSavedTPIndex = kIdle;
    }
    if (QScreen *screen = QGuiApplication::primaryScreen())
        iDisplayColorDepth = screen->depth();
    // Appended only while the list is empty, so a repeated call does not add the picture twice.
    if (ilistCorvalAndSessionICONS.isEmpty())
        ilistCorvalAndSessionICONS.append(ControlPicture(QStringLiteral("ilistCorvalAndSessionICONS_0")).toImage());
}

void TTabSlotsModule::InitLayerTabIndexesAndCounts()
{
    Slots.iActiveLayer = 1;
    for (int layer = 1; layer <= 3; ++layer) {
        iActivePageNDX[layer] = 0;
        Slots.iLayerTabCount[layer] = 0;
    }
    sActiveTPName[1] = QStringLiteral("TP1");
    sActiveTPName[2] = QStringLiteral("TP31");
    sActiveTPName[3] = QStringLiteral("TP32");
    MakeLayerControls();
    BindCloseControls();
    MakeTabMenus();
}

void TTabSlotsModule::SetFirstSlotAsActiveAtStartup()
{
    TEmbeddedWB *wb = Slot[1].EWB.data();
    Slots.pGlobalActiveTabsWB = wb;
    // Cleared first, so the active document stays null when slot 1 has no browser, when that
    // browser is still uninitialized, or when the guarded step does not get as far as the
    // assignment.
    pGlobalActiveDoc = nullptr;
    GuardedStep([&] {
        if (wb && wb->ReadyState() != READYSTATE_UNINITIALIZED)
            pGlobalActiveDoc = wb;
    });
    iActivePanelNum = 1;
    Slots.pGlobalActiveTP = Slots.TP[1];
}

// Keeps an existing active browser. Otherwise slot 1 becomes the active number even if its browser
// is null; unlike SetFirstSlotAsActiveAtStartup, this leaves the active document and the active
// tab panel as they are.
void TTabSlotsModule::TakeFirstSlotAsActiveBrowserIfNone()
{
    if (Slots.pGlobalActiveTabsWB)
        return;
    Slots.pGlobalActiveTabsWB = Slot[1].EWB.data();
    iActivePanelNum = 1;
}

void TTabSlotsModule::FollowActiveDocument(TEmbeddedWB *wb)
{
    pGlobalActiveDoc = wb && wb->HasEnginePage() ? wb : nullptr;
}

void TTabSlotsModule::RememberFormerAddress(int slot, const QString &address)
{
    if (IsSlot(slot))
        Slot[slot].sFormerAddress = address;
}

void TTabSlotsModule::SetSlotCanGoBackOrForward(int slot, bool back, bool can)
{
    if (!IsSlot(slot))
        return;
    (back ? Slot[slot].bSlotCanGoBack : Slot[slot].bSlotCanGoForward) = can;
    // The floating tab panel's button follows the active slot at once.
    if (slot == iActivePanelNum)
        ShowBackOrForwardPicture(back, can);
}

void TTabSlotsModule::SetPendingTabURL(int slot, const QString &url)
{
    if (IsSlot(slot))
        Slot[slot].sPendingTabURL = url;
}

// Reading uses the address up: a second call returns sAboutBlank until SetPendingTabURL stores
// another one. A number that is not a slot also gives sAboutBlank.
QString TTabSlotsModule::TakePendingTabURL(int slot)
{
    if (!IsSlot(slot))
        return sAboutBlank;
    // The copy has to be taken before the reset on the next line, which overwrites the stored
    // address.
    const QString pending = Slot[slot].sPendingTabURL;
    Slot[slot].sPendingTabURL = sAboutBlank;
    return pending;
}

void TTabSlotsModule::MarkFreshTabActive()
{
    bFreshTabActive = true;
}

// --- Look-ups.

TTabPanel *TTabSlotsModule::GetTabPanelFromPanelNumFunc(int slot) const
{
    return IsSlot(slot) ? Slots.TP[slot].data() : nullptr;
}

TEmbeddedWB *TTabSlotsModule::GetWBFromPanelNumFunc(int slot) const
{
    return IsSlot(slot) ? Slot[slot].EWB.data() : nullptr;
}

TWBPanel *TTabSlotsModule::GetWBPanelFromPanelNumFunc(int slot) const
{
    return IsSlot(slot) ? Slot[slot].PnlWB.data() : nullptr;
}

// Slots without a tab panel are left out, so an entry's place in the list is not its slot number;
// use the entry's own slot field. With tabs in slots 1 and 4, the second entry is slot 4.
TabModel::TTabList TTabSlotsModule::TabList() const
{
    TTabList tabs;
    for (int n = 1; n <= kSlotCount; ++n) {
        const TTabPanel *tp = Slots.TP[n];
        if (!tp)
            continue;
        tabs.append(TTabEntry { n, tp->Tab().iLayer, tp->Tab().iTabIndex, tp->Tab().bIsActiveTab,
                                tp->TitleLabel ? tp->TitleLabel->Caption() : QString(), tp->Tab().sURL });
    }
    return tabs;
}

TTabPanel *TTabSlotsModule::pTabPanelFromTabIndex(int layer, int tabIndex)
{
    const int slot = SlotAtPosition(TabList(), layer, tabIndex);
    // SlotAtPosition answers 0 when no tab of the layer has that position.
    if (slot == 0) {
        LogTheErrorProc(sCurProcName, sErrLogNote, QStringLiteral("Tab index error 1"), QStringLiteral("(ours)"));
        return nullptr;
    }
    return Slots.TP[slot];
}

void TTabSlotsModule::TPNameFromTPNdx(int layer, int tabIndex, QString &name)
{
    const int slot = SlotAtPosition(TabList(), layer, tabIndex);
    if (slot == 0) {
        LogTheErrorProc(sCurProcName, sErrLogNote, QStringLiteral("Tab index error 2"), QStringLiteral("(ours)"));
        // On a miss `name` keeps whatever the caller put in it, so a caller cannot tell a miss
        // from the result alone.
        return;
    }
    name = TabPanelName(slot);
}

int TTabSlotsModule::GetNumberOfTabPanelAtActivePageIndexFunc(int layer, int tabIndex)
{
    const int slot = SlotAtPosition(TabList(), layer, tabIndex);
    // A miss is -1 here, not the 0 used by the other slot look-ups, and it is not logged.
    return slot > 0 ? slot : -1;
}

int TTabSlotsModule::TabNumberStillExistsOnThisLayerOrNotFunc(int layer, int slot)
{
    try {
        return TabNumberStillExistsOnThisLayer(TabList(), layer, slot);
    } catch (const std::exception &) {
        // A failure during the look-up counts as "not on this layer".
        return 0;
    }
}

int TTabSlotsModule::SlotOfBrowser(const QObject *browser) const
{
    const auto *wb = qobject_cast<const TEmbeddedWB *>(browser);
    if (!wb)
        return 0;
    const int slot = SlotFromTag(wb->Tag);
    // The tag only proposes a slot. The slot must also hold this very browser, so an outdated tag
    // yields 0 instead of another browser's slot.
    return slot > 0 && Slot[slot].EWB == wb ? slot : 0;
}

// --- Free-slot search.

namespace {

// The free-slot search over the window's tables.
class TWindowSlotProbe : public TSlotProbe
{
public:
    explicit TWindowSlotProbe(TTabSlotsModule &m)
        : m(m)
    { }
    TTabSlotsModule &m;

    bool HasTab(int n) override { return m.Slots.TP[n] != nullptr; }
    bool HasBrowser(int n) override { return m.Slot[n].EWB != nullptr; }
    // Dereferences the browser unchecked, as SetBrowserTag does, so HasBrowser must have been true
    // for the slot first.
    QString BrowserLocation(int n) override { return m.Slot[n].EWB->LocationURL(); }
    int DisposeTicks(int n) override { return m.MasterTimer->Ticks(&TCountdowns::iSlotDisposeTicksLeft, n); }
    void SetBrowserTag(int n, int tag) override { m.Slot[n].EWB->Tag = tag; }
    void DetachUrlActionHandler(int n) override { m.UnbindSecurityManager(n); }
    void SetDisposeTicks(int n, int ticks) override
    {
        m.MasterTimer->Arm(&TCountdowns::iSlotDisposeTicksLeft, n, ticks);
    }
};

} // namespace

// The probe gives the search setters as well as queries, so treat this as a call that may change
// browser tags, dispose countdowns and security bindings, not as a plain look-up.
int TTabSlotsModule::GetNextAvailablePanel()
{
    TWindowSlotProbe probe(*this);
    // The qualifier is needed: inside this method the bare name finds the method itself, which
    // takes no argument.
    return TabModel::GetNextAvailablePanel(probe);
}

void TTabSlotsModule::ShowNotEnoughFreeTabsNotification()
{
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, kNotEnoughTabsNotifyTicks);
    MasterTimer->ShowNotifyPanel(true, kNotEnoughTabsNotifyCode, 1, QString());
}

// Empties the slot of browser, security manager and page panel but leaves the tab panel in
// Slots.TP alone. Each part is optional, so a second call for the same slot does no harm.
void TTabSlotsModule::FreeSlotBrowser(int slot)
{
    if (!IsSlot(slot))
        return;
    // The browser, its security manager and its panel go.
    if (TEmbeddedWB *wb = Slot[slot].EWB) {
        // The slot lets go of the browser and its events are unbound before the delete, so that
        // code running during destruction neither finds it in the slot nor gets its events. The
        // two global pointers are cleared only if they point to this browser.
        Slot[slot].EWB = nullptr;
        wb->UnbindAllEvents();
        if (Slots.pGlobalActiveTabsWB == wb)
            Slots.pGlobalActiveTabsWB = nullptr;
        if (pGlobalActiveDoc == wb)
            pGlobalActiveDoc = nullptr;
        delete wb;
    }
    Slot[slot].SecurityManager.reset();
    if (TWBPanel *panel = Slot[slot].PnlWB) {
        Slot[slot].PnlWB = nullptr;
        panel->setParent(nullptr);
        delete panel;
    }
}

// Has three outcomes for a slot with a browser: a retired one is freed, one whose tab lives again
// is left untouched, and one in use without a tab stays but has its panel's back list cleared and
// the panel hidden.
void TTabSlotsModule::DisposeOfSlotLeftovers(int slot)
{
    if (!IsSlot(slot))
        return;
    TEmbeddedWB *wb = Slot[slot].EWB;
    if (!wb)
        return;
    if (IsRetiredTag(wb->Tag)) {
        FreeSlotBrowser(slot);
        // FreeSlotBrowser has deleted the browser, so `wb` must not be used past this point.
        return;
    }
    // The browser was taken back into use before its countdown ran out. A slot whose tab lives
    // again keeps its panel and page list; only a tab-less one is tidied.
    if (Slots.TP[slot])
        return;
    if (TWBPanel *panel = Slot[slot].PnlWB) {
        panel->slistURLBackHist.clear();
        if (isShown(panel))
            panel->hide();
    }
}

// --- The direction of activation after a close.

void TTabSlotsModule::btnTabDirectionAfterCloseClick(QObject *)
{
    TImgBtn *button = Controls.btnTabDirectionAfterClose;
    if (!button)
        return;
    // Tag 1 means left and anything else counts as right, so a click on tag 0 gives tag 1, sets
    // bActivateLeftAfterClose and, unless the panel mode is 2, takes the pictures of
    // btnTabDirectionAfterCloseLEFTFull.
    const bool toLeft = button->Tag() != 1;
    button->setTag(toLeft ? 1 : 0);
    bActivateLeftAfterClose = toLeft;
    const QString mode = iControlPanelMode == 2 ? QStringLiteral("Medium") : QStringLiteral("Full");
    const QString templateName = QStringLiteral("btnTabDirectionAfterClose") +
        (toLeft ? QStringLiteral("LEFT") : QStringLiteral("RIGHT")) + mode;
    button->TakePicturesFrom(FindImgBtn(Window.Window(), templateName));
    // During startup the button, its pictures and the flag still change, but no notification
    // appears and the preference is not written.
    if (Run.bStartingUp)
        return;
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, kTabDirectionNotifyTicks);
    MasterTimer->ShowNotifyPanel(true, kTabDirectionNotifyCode, 1,
                                 QStringLiteral("Tab activation on tab close: ") +
                                     (toLeft ? QStringLiteral("Left") : QStringLiteral("Right")));
    PrefStore.Write(prf::AcTb2Lf, toLeft);
}
