// The new-window requests of the slot browsers: a page's link with a target, its script's
// window.open or the engine's new-tab gesture. Every request ends cancelled, in a tab beside
// its source, in a mini browser window or in a further browser process; none is left to open a
// window of the engine's own. The choices are NewWindowDecision's; this file gathers the facts
// and applies the answer.
#include "navigationmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "mainwindow/windowhost.h"
#include "minibrowser/minibrowsermodule.h"
#include "navdecisions.h"
#include "navnewwindowdecision.h"
#include "platform/processes.h"
#include "platform/webbrowser.h"
#include "protection/harmfuldomains.h"
#include "protection/popuplists.h"
#include "protection/popuprules.h"
#include "protection/protectionport.h"
#include "slots/tabslotsport.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QUrl>

using namespace NewWindowDecision;

namespace {

void cancelRequest(TEmbeddedWB *&ppDisp, bool &Cancel)
{
    Cancel = true;
    ppDisp = nullptr;
}

// The user's last input to the requesting page was a key press that activated nothing the user
// chose (TEmbeddedWB::LastInputIsAKeyThatActivatesNothing): it is no click.
bool keyActivatesNothing(const TEmbeddedWB *wb)
{
    return wb && wb->LastInputIsAKeyThatActivatesNothing();
}

} // namespace

void TNavigationModule::anyWBNewWindow3(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel, quint32 dwFlags,
                                        const QString &bstrUrlContext, const QString &bstrUrl)
{
    bNewWindowFirstUserInited = false;
    TProtectionPort *protection = Protection.get();
    const bool goingAway = windowGoingAway() || Run.bStartingUp;
    if (Run.bClosingAllTabs || goingAway) {
        cancelRequest(ppDisp, Cancel);
        if (Run.bClosingAllTabs && protection)
            protection->IncrementAndShowPopupNotification(1);
        return;
    }
    bNewWindowUserInited = false;
    sNewWindowURL = bstrUrl;
    sNewWindowOpenerURL = bstrUrlContext;
    if (sNewWindowOpenerURL.isEmpty())
        sNewWindowOpenerURL = Sender ? Sender->LocationURL() : QStringLiteral("error");
    const TUserFlag flag = UserFlagFromRequestFlags(dwFlags);
    bNewWindowUserInited = flag.userInited;
    bNewWindowFirstUserInited = flag.firstUserInited;
    bNewWindowOverrideKey = flag.overrideKey;

    // The early block: a listed page whose window the blocker would stop anyway.
    TMasterTimerPort *timer = MasterTimer.get();
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(slotOf(Sender));
    if (!protection || !timer || !tp)
        return;
    try {
        TFirstEventFacts facts;
        facts.secure = tp->Tab().bSecure;
        facts.clickFlag = bNewWindowUserInited || (timer->state.bUserClicked && !keyActivatesNothing(Sender));
        facts.allow1 = timer->state.bAllow1PopupNextClick;
        facts.popLevel = protection->IntPopZapLevel();
        protection->RefreshPermanentPopupListsIfChanged(); // another process may have written them
        facts.listsInUse = protection->PermPopupURLsInUse() || protection->PermPopupDomainsInUse();
        if (facts.listsInUse)
            facts.listAnswer = protection->WeShouldAllowPopupsThisURLorDomainFunc(Sender, tp->Tab().sURL);
        const TGate gate = FirstEventGate(facts);
        if (gate.cancel) {
            cancelRequest(ppDisp, Cancel);
            if (gate.notifyKind)
                protection->IncrementAndShowPopupNotification(gate.notifyKind);
        }
    } catch (const std::exception &) {
        // The request stays open for the second event.
    }
}

void TNavigationModule::anyWBScriptWindowRefused(TEmbeddedWB *Sender)
{
    // The engine already refused the window (the page's window.open got null): what is left is
    // to count and announce it, as a request the new-window events block.
    TProtectionPort *protection = Protection.get();
    if (!protection || !TabSlots || !TabSlots->GetTabPanelFromPanelNumFunc(slotOf(Sender)))
        return;
    if ((windowGoingAway() || Run.bStartingUp) && !Run.bClosingAllTabs)
        return;
    protection->IncrementAndShowPopupNotification(1);
}

void TNavigationModule::ApplyWindowsWithoutClickRule(TEmbeddedWB *wb, const QString &url, bool secure)
{
    TProtectionPort *protection = Protection.get();
    TMasterTimerPort *timer = MasterTimer.get();
    if (!wb || !protection || !timer)
        return;
    int listAnswer = PopupLists::kNoRule;
    if (protection->PermPopupURLsInUse() || protection->PermPopupDomainsInUse())
        listAnswer = protection->WeShouldAllowPopupsThisURLorDomainFunc(wb, url);
    wb->SetWindowsWithoutUserAction(PopupRules::WindowsWithoutClickAllowed(
        protection->IntPopZapLevel(), timer->state.bAllow1PopupNextClick, secure, listAnswer));
}

void TNavigationModule::ApplyWindowsWithoutClickRuleToTabs()
{
    if (!TabSlots)
        return;
    for (int n = 1; n <= kSlotCount; ++n) {
        TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
        TEmbeddedWB *wb = browserOf(n);
        // A page on its way keeps what its navigation's start set: the tab still names the
        // page before it.
        if (tp && wb && !wb->Busy() && !tp->Tab().sURL.isEmpty())
            ApplyWindowsWithoutClickRule(wb, tp->Tab().sURL, tp->Tab().bSecure);
    }
}

void TNavigationModule::anyWBNewWindow2(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel)
{
    try {
        newWindowDecide(Sender, ppDisp, Cancel);
    } catch (...) {
        // A request that could not be decided is never left to the engine's own window.
        cancelRequest(ppDisp, Cancel);
    }
    // Whatever happened above: a request nobody took is cancelled.
    if (!Cancel && !ppDisp)
        cancelRequest(ppDisp, Cancel);
}

void TNavigationModule::newWindowDecide(TEmbeddedWB *Sender, TEmbeddedWB *&ppDisp, bool &Cancel)
{
    // 1. The context-menu marks are read and cleared.
    const bool byContextMenu = bNewWindowByContextMenu;
    bNewWindowByContextMenu = false;
    bNavigateByContextMenu = false;
    TMasterTimerPort *timer = MasterTimer.get();
    TProtectionPort *protection = Protection.get();
    if (!timer || !protection || !TabSlots) {
        cancelRequest(ppDisp, Cancel);
        return;
    }
    const bool allow1 = timer->state.bAllow1PopupNextClick;

    TNewWindowFacts f;
    f.windowGoingAway = windowGoingAway() || Run.bStartingUp;
    f.closingAllTabs = Run.bClosingAllTabs;
    // 3. The requesting tab.
    const int source = slotOf(Sender);
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(source);
    if (!f.windowGoingAway && !f.closingAllTabs && (!tp || !Sender)) {
        cancelRequest(ppDisp, Cancel); // not a tab's browser
        return;
    }
    if (tp) {
        if (source == activeSlot()) {
            timer->CancelDblClickMenu();
        }
        timer->Arm(&TCountdowns::iBusyAnimTicks, 1);
        if (Controls.ProgressBar1)
            Controls.ProgressBar1->setValue(Controls.ProgressBar1->maximum());
        timer->state.iPluginHoverTicks = kCountdownIdle;
    }

    // 4. The click flag: a click in a page, a replayed script link, or the request's own flags.
    // Enter counts as a click in the window's key handling before the page had the key: where
    // it activated nothing the user chose, it is none.
    f.clickFlag =
        (timer->state.bUserClicked && !keyActivatesNothing(Sender)) || bNewWindowUserInited || bNewWindowUserRequested;
    timer->state.bUserClicked = false;
    bNewWindowUserRequested = false;
    if (f.clickFlag)
        timer->Arm(&TCountdowns::iNewWindowTicks, 200);

    f.multiLoadComplete = Run.bMultiLoadComplete;
    f.multiLoadOverlayVisible = FloatingPanels->MultiLoadOverlayVisible();
    f.pictureCaptureClick = PictureCaptureClickUnderWay(source);
    f.allow1 = allow1;
    f.userInited = bNewWindowUserInited;
    f.firstUserInited = bNewWindowFirstUserInited;
    f.overrideKey = bNewWindowOverrideKey;
    f.popUserClicked = timer->state.bPopUserClicked;
    f.byContextMenu = byContextMenu;
    f.catchNext = bCatchNextNewWindow;
    f.popLevel = protection->IntPopZapLevel();
    f.popCatcherOn = protection->PopCatcherOn();
    f.allNewWindowsToMiniPops = protection->AllNewWindowsToMiniPops();
    protection->RefreshPermanentPopupListsIfChanged(); // another process may have written them
    f.listsInUse = protection->PermPopupURLsInUse() || protection->PermPopupDomainsInUse();
    f.newTabTrustLevel = protection->NewTabTrustLevel();
    f.defaultTrustLevel = Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3;
    f.newWindowUrl = sNewWindowURL;
    f.linkUnderMouse = sLinkUnderMouse;
    if (allow1) {
        // The tick is the time of the last click that used "allow 1 set" once one did.
        const qint64 since = timer->msSince(timer->state.dwAllow1PopupTick);
        f.msSinceAllow1Click = since >= 0 ? since : -1;
    }
    if (TTabPanel *active = Slots.pGlobalActiveTP)
        f.activeTabSecure = active->Tab().bSecure;
    if (tp) {
        f.fromActiveSlot = source == activeSlot();
        f.secure = tp->Tab().bSecure;
        f.trustLevel = tp->Tab().iTrustLevel;
        f.zoneTrustLevel = tp->Tab().iZoneTrustLevel;
        f.rediZevu = tp->Tab().bRediZevu;
        f.locationUrl = Sender->LocationURL();
        if (f.listsInUse) {
            const int answer = protection->WeShouldAllowPopupsThisURLorDomainFunc(Sender, tp->Tab().sURL);
            f.listAnswer = answer == 1 || answer == 2 ? answer : 3;
        }
        f.freeSlot = TabSlots->GetNextAvailablePanel() != 0;

        // What the user acted on: the element the page last reported under the pointer, when it
        // belongs to the page shown now.
        const TPointerInfo pointer = Sender->ElementUnderPointer();
        const bool current = pointer.valid && !pointer.tag.isEmpty() &&
            (!pointer.frames.isEmpty() || pointer.documentUrl == f.locationUrl);
        f.linkUrl = sHRefUnderMouse;
        if (!current) {
            f.noElement = true;
        } else {
            f.tag = pointer.tag.toUpper();
            if ((f.tag == QLatin1String("BODY") || f.tag == QLatin1String("OBJECT")) && !sLastRawStatusText.isEmpty() &&
                TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(sLastRawStatusText, tp->Tab().sURL, true))
                f.scriptedOpener = true;
            const QString href = pointer.href.trimmed();
            if (f.tag == QLatin1String("A") && !href.isEmpty()) {
                f.linkUrl = href;
                f.linkKind = QStringLiteral("Anchor");
                f.linkFound = true;
                f.linkTarget = pointer.anchorTarget;
                f.linkType = LinkTypeText(href, false);
            } else if (f.tag != QLatin1String("AREA") && !pointer.anchorHref.trimmed().isEmpty()) {
                f.tag = QStringLiteral("A");
                f.linkUrl = pointer.anchorHref.trimmed();
                f.linkKind = QStringLiteral("Anchor");
                f.linkFound = true;
                f.linkTarget = pointer.anchorTarget;
                f.linkType = LinkTypeText(f.linkUrl, false);
            } else if (f.tag == QLatin1String("AREA") && !href.isEmpty()) {
                f.linkUrl = href;
                f.linkKind = QStringLiteral("Area");
                f.linkFound = true;
                f.linkTarget = pointer.anchorTarget;
                f.linkType = LinkTypeText(href, true);
            } else if (f.tag == QLatin1String("FRAME") || f.tag == QLatin1String("IFRAME") ||
                       f.tag == QLatin1String("BODY") || f.tag == QLatin1String("OBJECT")) {
                f.scriptedOpener = true;
            } else if (!f.scriptedOpener) {
                f.scriptedOpener =
                    ScriptLooksLikeWindowOpener(ReplaceLonghandHexCharsWithCommonOnes(pointer.onClick).toUpper());
                // The element's onkeypress script is not looked at: the page's report of the
                // element under the pointer carries only its onclick script.
            }
            if (f.linkFound)
                sHRefUnderMouse = f.linkUrl;
            f.focusedScriptHasHistoryGo = pointer.onClick.toUpper().contains(QLatin1String("HISTORY.GO"));
        }
        // The same site: the registrable domains of the new window and of its opener ("a.co.uk"
        // and "b.co.uk" are two sites, not the one "co.uk").
        f.sameSite = HarmfulDomains::SameSite(sNewWindowURL, sNewWindowOpenerURL);
        // A harmful destination: an advertisement's address or a host on the harmful list.
        if (TProtectionPort::ExamineStringHeuristicsForAdVerbiage(sNewWindowURL, false, false)) {
            f.harmfulDestination = true;
        } else {
            const QStringList hosts = TProtectionPort::ExtractAndReturnNDomainsFromString(sNewWindowURL, 1, true);
            f.harmfulDestination = !hosts.isEmpty() && protection->IsDomainInTheDatabaseOfEvil(hosts.first());
        }
        f.linkAlmostScript =
            TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(f.linkUrl, tp->Tab().sURL, true);
        f.linkMightScript = TProtectionPort::URLMightBeAJavascriptLinkFunc(f.linkUrl);
        f.newUrlAlmostScript =
            TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(sNewWindowURL, tp->Tab().sURL, true);
        f.newUrlMightScript = TProtectionPort::URLMightBeAJavascriptLinkFunc(sNewWindowURL);
        f.bannedElement = protection->TheActiveElementIsABannedTagForPopups(Sender);
    }

    TNewWindowAnswer answer = DecideNewWindow(f);
    if (answer.route == TRoute::AskJungleQuestion) {
        const int reply = MessageDlgCorval(
            sJungleModeName + QStringLiteral(" Mode/Trust Level Alert"),
            QStringLiteral("A web page is attempting to launch a new window which may require javascript to properly "
                           "navigate.\r\r(navigating this new window successfully may require a higher page security "
                           "mode/trust level setting)\r\rAllow the browser to attempt the navigation anyway?"),
            kGlyphInformation, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        f.jungleAnswer = reply == kResultYes ? 1 : 2;
        answer = DecideNewWindow(f);
    }
    if (answer.clearCatchNext)
        bCatchNextNewWindow = false;
    // Clickless scrolling starts over: the scroller is idle again.
    Window.ResetClicklessScroller();

    switch (answer.route) {
    case TRoute::AskJungleQuestion:
    case TRoute::Cancel:
        cancelRequest(ppDisp, Cancel);
        if (answer.notifyKind)
            protection->IncrementAndShowPopupNotification(answer.notifyKind);
        return;
    case TRoute::NewProcess:
        cancelRequest(ppDisp, Cancel);
        startNewWindowProcess(answer.url, answer.trustLevel);
        return;
    case TRoute::Tab:
        ppDisp = openNewWindowInFreeSlot(source, answer.trustLevel, answer.url, answer.activateNew, answer.capturedTab,
                                         ReplaceLonghandHexCharsWithCommonOnes(answer.url));
        if (!ppDisp)
            cancelRequest(ppDisp, Cancel);
        return;
    case TRoute::NoFreeTabs:
        cancelRequest(ppDisp, Cancel);
        SimpleCorvalInfoMessage(QStringLiteral("\r\rNo free tabs available.\r\r(please turn off Redizevu/Popup "
                                               "Catcher or close a tab before retrying)"),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    case TRoute::PopupTab:
    case TRoute::MiniBrowser:
        break;
    }

    // A popup: the address bar shows the requesting tab's own page again (only when that tab is
    // the one the address bar belongs to).
    if (source == activeSlot() && Controls.editAddress && tp) {
        Controls.editAddress->setText(tp->Tab().sURL);
        SetControlHint(Controls.editAddress, tp->Tab().sURL);
    }
    if (answer.route == TRoute::MiniBrowser) {
        timer->state.iPluginHoverTicks = kCountdownIdle;
        TEmbeddedWB *pop = MiniBrowser
            ? MiniBrowser->CreateBrowsePopForNewWindow(answer.trustLevel, answer.url, allow1, answer.armAllow1)
            : nullptr;
        if (pop) {
            pop->RegisterAsBrowser = true;
            ppDisp = pop;
            Window.SetTitleBarActive(false);
            return;
        }
        // No mini browser window: the popup is caught in a tab instead, at the level a tab for
        // a page's window gets.
        if (!f.freeSlot) {
            cancelRequest(ppDisp, Cancel);
            return;
        }
        answer.trustLevel = NewWindowTabTrustLevel(f.trustLevel, f.zoneTrustLevel);
    }
    ppDisp = openNewWindowInFreeSlot(source, answer.trustLevel, QString(), answer.activateNew, answer.capturedTab,
                                     QStringLiteral(" (captured popup window)"));
    if (!ppDisp)
        cancelRequest(ppDisp, Cancel);
}

TEmbeddedWB *TNavigationModule::openNewWindowInFreeSlot(int sourceSlot, int trustLevel, const QString &url,
                                                        bool activateNew, bool captured, const QString &captionHint)
{
    TTabSlotsPort *tabSlots = TabSlots.get();
    TTabPanel *sourceTab = TabSlots->GetTabPanelFromPanelNumFunc(sourceSlot);
    if (!tabSlots || !sourceTab)
        return nullptr;
    const int n = tabSlots->GetNextAvailablePanel();
    if (n == 0)
        return nullptr;
    const int layer = sourceTab->Tab().iLayer;
    if (layer == Slots.iActiveLayer)
        tabSlots->StoreCurrentLAYERTPIndexes(layer);
    NavDecisions::TSlotPositions before;
    before.fill(-1);
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (TTabPanel *t = Slots.TP[slot]; t && t->Tab().iLayer == layer)
            before[slot] = t->Tab().iTabIndex;
    const int sourcePosition = sourceTab->Tab().iTabIndex;

    // The tab is made without a navigation of its own: the page's window is loaded into its
    // browser by the engine, with the opener, referrer and form data the page gave it.
    tabSlots->CreateNextWBandNavIt(layer, n, trustLevel, false, QString(), activateNew, url, QString(), QString(),
                                   QString(), QString(), true, sourceSlot, captured, false);
    TTabPanel *made = Slots.TP[n];
    TEmbeddedWB *wb = tabSlots->GetWBFromPanelNumFunc(n);
    if (!made || !wb)
        return nullptr;
    Slot[n].bFirstTitleCaptured = true;
    Slot[n].sCapturedCaption = NavDecisions::CapturedWindowCaption(QTime::currentTime());
    made->TitleLabel->setCaption(Slot[n].sCapturedCaption);
    made->Tab().iOpenerSlot = sourceSlot;
    // The source's own navigation is left alone: the engine never loads the window's address in
    // the requesting page, so there is no navigation of it to stop, and a stop or a skipped
    // reset would hit the source's next page instead.
    SetControlHint(made->TitleLabel, captionHint);
    wb->show();

    // The new tab stands right after its source.
    if (sourcePosition >= 0) {
        const NavDecisions::TSlotPositions after =
            NavDecisions::PositionsWithTabInsertedAfter(before, n, sourcePosition);
        for (int slot = 1; slot <= kSlotCount; ++slot)
            if (TTabPanel *t = Slots.TP[slot]; t && t->Tab().iLayer == layer && after[slot] >= 0)
                t->Tab().iTabIndex = after[slot];
        if (layer == Slots.iActiveLayer)
            tabSlots->StoreCurrentLAYERTPIndexes(layer);
    }
    if (layer == Slots.iActiveLayer) {
        const int activate = activateNew ? n : sourceSlot;
        if (activeSlot() != activate)
            tabSlots->MakeTabActiveTabAndSetiActivePageNDX(layer, activate, false);
        if (activateNew)
            tabSlots->MarkFreshTabActive();
        tabSlots->AdjustTabSizesForActiveLayer();
    }
    if (MasterTimer)
        MasterTimer->state.iPluginHoverTicks = kCountdownIdle;
    return wb;
}

void TNavigationModule::startNewWindowProcess(const QString &url, int trustLevel)
{
    const QString argument = NewProcessArgument(url, trustLevel);
    if (argument.isEmpty())
        return; // not a web address: nothing is handed to another process
    const int answer = Processes::startProgram(sExeDir + QLatin1String(kBrowserProgram), { argument });
    if (Processes::started(answer))
        return;
    QString reason;
    switch (answer) {
    case Processes::StartFileNotFound:
        reason = QStringLiteral("The system cannot find the file specified.");
        break;
    case Processes::StartPathNotFound:
        reason = QStringLiteral("The system cannot find the path specified.");
        break;
    case Processes::StartAccessDenied:
        reason = QStringLiteral("Access is denied.");
        break;
    default:
        reason = QStringLiteral("Not enough memory resources are available to process this command.");
        break;
    }
    MessageDlgCorval(QStringLiteral("Corvalon"), QStringLiteral("\r\r") + reason, kGlyphWarning, kButtonsOK, 0,
                     TfrmMessageDlg::Variant::MainWindow);
}
