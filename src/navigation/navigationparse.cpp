// The document-parse timer, refresh and stop of the active tab.
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/helpercontrol.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/userfolders.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/mastertimer.h"
#include "navdecisions.h"
#include "navigationmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace NavDecisions;

bool TNavigationModule::ParseTimerRunning() const
{
    return timerDocParseTimer && timerDocParseTimer->isActive();
}

void TNavigationModule::GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled()
{
    if (timerDocParseTimer && !timerDocParseTimer->isActive())
        GoFreeTheParseTimer();
    if (!timerDocParseTimer) {
        timerDocParseTimer = new QTimer(&Browser);
        timerDocParseTimer->setSingleShot(true);
        QObject::connect(timerDocParseTimer, &QTimer::timeout, &Browser, [this] { timerDocParse(); });
    }
    timerDocParseTimer->start(500);
}

void TNavigationModule::GoFreeTheParseTimer()
{
    if (!timerDocParseTimer)
        return;
    timerDocParseTimer->stop();
    timerDocParseTimer->deleteLater();
    timerDocParseTimer = nullptr;
}

void TNavigationModule::timerDocParse()
{
    if (!timerDocParseTimer)
        return;
    timerDocParseTimer->stop();
    TTabPanel *tp = Browser.Slots.pGlobalActiveTP;
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (!tp || !wb) {
        GoFreeTheParseTimer();
        return;
    }
    TParseTickFacts f;
    f.windowGoingAway = windowGoingAway();
    f.activeTabUrl = tp->sURL;
    f.aboutClicks = Browser.sAboutClicks;
    f.location = wb->LocationURL();
    f.docParsed = tp->bDocParsed;
    f.closingAllTabs = Browser.Run.bClosingAllTabs;
    f.parseTimerSlot = Browser.iParseTimerSlot;
    f.activeSlot = activeSlot();
    f.leftButtonUp = Browser.bLeftButtonUp;
    f.multiLoadComplete = Browser.Run.bMultiLoadComplete;
    f.closingMultipleTabs = Browser.MasterTimer && Browser.MasterTimer->state.bClosingMultipleTabs;
    f.readyState = wb->ReadyState();
    switch (ParseTimerTick(f)) {
    case TParseTick::StayDisabled:
        return;
    case TParseTick::Free:
        GoFreeTheParseTimer();
        return;
    case TParseTick::WaitForMouse:
        timerDocParseTimer->start(2000);
        return;
    case TParseTick::WaitForBatch:
        Browser.iParseTimerSlot = 777;
        timerDocParseTimer->start(1000);
        return;
    case TParseTick::FreeAndForgetFeeds:
        tp->slistNewsfeeds.clear();
        tp->sBaseRef.clear();
        GoFreeTheParseTimer();
        return;
    case TParseTick::Parse:
        Browser.iParseTimerSlot = -9;
        DoFinalOnDemandDocParsing(tp, wb);
        return;
    }
}

void TNavigationModule::DoFinalOnDemandDocParsing(TTabPanel *tab, TEmbeddedWB *)
{
    GoFreeTheParseTimer();
    // The parse itself (feeds, word flagger, highlights) comes with the page commands.
    CVN_STANDIN("navigation", "DoFinalOnDemandDocParsing");
    if (tab)
        tab->bDocParsed = true;
}

void TNavigationModule::CompletionCleanupAndResetFlags(int slot, int activeSlotNum)
{
    if (slot == activeSlotNum)
        bNewWindowByContextMenu = false;
    if (slot < 1 || slot > kSlotCount)
        return;
    Slot[slot].bRefreshingDoc = false;
    Slot[slot].bRefreshNav = false;
    Slot[slot].bBackFwdNav = false;
}

void TNavigationModule::RefreshDocumentforWB(TEmbeddedWB *browser)
{
    const int n = slotOf(browser);
    TTabPanel *tp = Browser.GetTabPanelFromPanelNumFunc(n);
    if (n == 0 || !tp)
        return;
    Browser.iAddressEditPanelNum = 0;
    ResetRecurringPageTextFindAndOrHighlightStuff();
    sLastCompleteURL.clear();
    iSameURLCompleteCount = 0;
    tp->sAdPassedURL.clear();
    tp->iAdsBlockedCount = 0;
    tp->iBackgroundDocCompletes = 0;
    tp->iDocCompletes = 0;
    Slot[n].sLockedPicsURL.clear();

    QString address = browser->LocationURL();
    const int tag = address.indexOf(QStringLiteral("#CorvalTextTag"));
    if (tag >= 0)
        address.truncate(tag);
    if (!address.isEmpty() && address.indexOf(QLatin1Char('#')) == address.size() - 1)
        address.chop(1);
    if (IsInDDEModeFunc(address)) {
        address = ReplaceLonghandHexCharsWithCommonOnes(address).trimmed();
        if (address.toUpper().contains(StartPageFile().toUpper()))
            address = Browser.sAboutClicks;
    }
    const bool active = n == activeSlot();
    if (active)
        setAddressBox(address);
    if (IsBlankAddress(address)) {
        if (active)
            setAddressBox(QString());
    } else {
        Slot[n].bRefreshingDoc = true;
        Slot[n].bRefreshNav = true;
        Browser.NeutralizeSelectedWindowAndDocumentEventHandlers(browser, false, false, 0);
        if (Browser.MasterTimer)
            Browser.MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
        QPointer<TEmbeddedWB> guard(browser);
        browser->Refresh();
        // Up to 2 s for the reload to begin; the tab may close meanwhile.
        for (int i = 0; i < 20 && guard && (guard->ReadyState() < 2 || guard->ReadyState() > 4); ++i) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 100)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (!guard)
            return;
        if (Browser.MasterTimer) {
            Browser.MasterTimer->state.bUserClicked = false;
            Browser.MasterTimer->bracket.StopAnimationInclResetCorvalLogoAndResetProgBarProc();
        }
        CompletionCleanupAndResetFlags(n, n);
    }
    if (Browser.Protection)
        Browser.Protection->RunAdPassesAfterRefresh(browser, n, address);
    // The zone level of the page (the active slot shows the zone icon) and the scripts.
    if (TTabPanel *t = Browser.GetTabPanelFromPanelNumFunc(n)) {
        const bool showIcon = n == activeSlot();
        const QString location = ReplaceLonghandHexCharsWithCommonOnes(browser->LocationURL()).trimmed();
        applyZoneTrust(browser, t, showIcon, location);
    }
}

void TNavigationModule::btnRefreshClick()
{
    if (Browser.Run.bStartingUp)
        return;
    bOwnDialogShowing = false;
    if (TEmbeddedWB *wb = browserOf(activeSlot()))
        RefreshDocumentforWB(wb);
}

void TNavigationModule::btnStopClick()
{
    bOwnDialogShowing = false;
    if (Browser.MasterTimer)
        Browser.MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 0);
    const int n = activeSlot();
    if (TEmbeddedWB *wb = browserOf(n)) {
        for (int i = 0; i < 3; ++i)
            wb->Stop();
        if (Browser.lblStatusText && Browser.lblStatusText->text() != QStringLiteral(" Done"))
            Browser.lblStatusText->setText(QStringLiteral(" Done"));
        const QString address = wb->LocationURL();
        TTabPanel *tp = Browser.Slots.pGlobalActiveTP;
        if (tp && tp->TitleLabel->Caption().startsWith(QStringLiteral("  Loading"))) {
            tp->TitleLabel->setCaption(QStringLiteral("  (stopped) "));
            SetControlHint(tp->TitleLabel, ReplaceLonghandHexCharsWithCommonOnes(address));
            SetControlHint(tp->PageGlyph,
                           QStringLiteral("  (stopped) \r") + Browser.sFiveSpaces +
                               ControlHint(tp->TitleLabel).trimmed() + Browser.sTwoSpaces);
            assignTitleBar(tp->TitleLabel->Caption());
        }
        if (Browser.TabSlots)
            Browser.TabSlots->DisplayCacheFavIconSpecifiedTab(address, n);
    }
    if (Browser.MasterTimer) {
        Browser.MasterTimer->state.bUserClicked = false;
        Browser.MasterTimer->bracket.StopAnimationInclResetCorvalLogoAndResetProgBarProc();
    }
    CompletionCleanupAndResetFlags(n, n);
}
