// The document-parse timer, refresh and stop of the active tab.
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/helpercontrol.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/userfolders.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navdecisions.h"
#include "navigationmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/tabslotsport.h"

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
        timerDocParseTimer = new QTimer(&Window.Window());
        timerDocParseTimer->setSingleShot(true);
        QObject::connect(timerDocParseTimer, &QTimer::timeout, &Window.Window(), [this] { timerDocParse(); });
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
    TTabPanel *tp = Slots.pGlobalActiveTP;
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (!tp || !wb) {
        GoFreeTheParseTimer();
        return;
    }
    TParseTickFacts f;
    f.windowGoingAway = windowGoingAway();
    f.activeTabUrl = tp->Tab().sURL;
    f.aboutClicks = sAboutClicks;
    f.location = wb->LocationURL();
    f.docParsed = tp->Tab().bDocParsed;
    f.closingAllTabs = Run.bClosingAllTabs;
    f.parseTimerSlot = iParseTimerSlot;
    f.activeSlot = activeSlot();
    f.leftButtonUp = bLeftButtonUp;
    f.multiLoadComplete = Run.bMultiLoadComplete;
    f.closingMultipleTabs = MasterTimer && MasterTimer->state.bClosingMultipleTabs;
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
        iParseTimerSlot = 777;
        timerDocParseTimer->start(1000);
        return;
    case TParseTick::FreeAndForgetFeeds:
        tp->Tab().slistNewsfeeds.clear();
        tp->Tab().sBaseRef.clear();
        GoFreeTheParseTimer();
        return;
    case TParseTick::Parse:
        iParseTimerSlot = -9;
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
        tab->Tab().bDocParsed = true;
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
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (n == 0 || !tp)
        return;
    iAddressEditPanelNum = 0;
    ResetRecurringPageTextFindAndOrHighlightStuff();
    sLastCompleteURL.clear();
    iSameURLCompleteCount = 0;
    tp->Tab().sAdPassedURL.clear();
    tp->Tab().iAdsBlockedCount = 0;
    tp->Tab().iBackgroundDocCompletes = 0;
    tp->Tab().iDocCompletes = 0;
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
            address = sAboutClicks;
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
        Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(browser, false, false, 0);
        if (MasterTimer)
            MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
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
        if (MasterTimer) {
            MasterTimer->state.bUserClicked = false;
            MasterTimer->StopAnimationInclResetCorvalLogoAndResetProgBarProc();
        }
        CompletionCleanupAndResetFlags(n, n);
    }
    if (Protection)
        Protection->RunAdPassesAfterRefresh(browser, n, address);
    // The zone level of the page (the active slot shows the zone icon) and the scripts.
    if (TTabPanel *t = TabSlots->GetTabPanelFromPanelNumFunc(n)) {
        const bool showIcon = n == activeSlot();
        const QString location = ReplaceLonghandHexCharsWithCommonOnes(browser->LocationURL()).trimmed();
        applyZoneTrust(browser, t, showIcon, location);
    }
}

void TNavigationModule::btnRefreshClick()
{
    if (Run.bStartingUp)
        return;
    bOwnDialogShowing = false;
    if (TEmbeddedWB *wb = browserOf(activeSlot()))
        RefreshDocumentforWB(wb);
}

void TNavigationModule::btnStopClick()
{
    bOwnDialogShowing = false;
    if (MasterTimer)
        MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 0);
    const int n = activeSlot();
    if (TEmbeddedWB *wb = browserOf(n)) {
        for (int i = 0; i < 3; ++i)
            wb->Stop();
        if (Controls.lblStatusText && Controls.lblStatusText->text() != QStringLiteral(" Done"))
            Controls.lblStatusText->setText(QStringLiteral(" Done"));
        const QString address = wb->LocationURL();
        TTabPanel *tp = Slots.pGlobalActiveTP;
        if (tp && tp->TitleLabel->Caption().startsWith(QStringLiteral("  Loading"))) {
            tp->TitleLabel->setCaption(QStringLiteral("  (stopped) "));
            SetControlHint(tp->TitleLabel, ReplaceLonghandHexCharsWithCommonOnes(address));
            SetControlHint(tp->PageGlyph,
                           QStringLiteral("  (stopped) \r") + sFiveSpaces + ControlHint(tp->TitleLabel).trimmed() +
                               sTwoSpaces);
            assignTitleBar(tp->TitleLabel->Caption());
        }
        if (TabSlots)
            TabSlots->DisplayCacheFavIconSpecifiedTab(address, n);
    }
    if (MasterTimer) {
        MasterTimer->state.bUserClicked = false;
        MasterTimer->StopAnimationInclResetCorvalLogoAndResetProgBarProc();
    }
    CompletionCleanupAndResetFlags(n, n);
}
