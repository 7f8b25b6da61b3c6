// The document-parse timer, refresh and stop of the active tab.
#include "favourites/favouritesport.h"
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/userfolders.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/windowhost.h"
#include "navdecisions.h"
#include "navigationmodule.h"
#include "news/newsport.h"
#include "pageparse.h"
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

// A single-shot timer goes inactive as soon as it fires, so this is true only while a countdown is
// pending. A timer object that has already fired still exists but counts as not running.
bool TNavigationModule::ParseTimerRunning() const
{
    return timerDocParseTimer && timerDocParseTimer->isActive();
}

// Starts a fresh 500 ms countdown. A timer still counting is kept and simply restarted, while one
// that has fired is thrown away and built anew.
void TNavigationModule::GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled()
{
    if (timerDocParseTimer && !timerDocParseTimer->isActive())
        GoFreeTheParseTimer();
    if (!timerDocParseTimer) {
        // The window is the timer's parent, so Qt destroys the timer with the window if nothing
        // frees it sooner.
        timerDocParseTimer = new QTimer(&Window.Window());
        timerDocParseTimer->setSingleShot(true);
        QObject::connect(timerDocParseTimer, &QTimer::timeout, &Window.Window(), [this] { timerDocParse(); });
    }
    timerDocParseTimer->start(500);
}

// Does nothing when there is no timer, so callers need not check first.
void TNavigationModule::GoFreeTheParseTimer()
{
    if (!timerDocParseTimer)
        return;
    timerDocParseTimer->stop();
    // Deletion is deferred because this can run inside the timer's own timeout handler, through
    // timerDocParse, where deleting the sender at once would be unsafe. Clearing the pointer lets
    // the next start build a new timer.
    timerDocParseTimer->deleteLater();
    timerDocParseTimer = nullptr;
}

// One tick: gathers the state of the active tab into facts, lets ParseTimerTick decide, then frees
// the timer, restarts it with a longer delay, or goes on to parse.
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
        // The timer object stays but is stopped, so ParseTimerRunning reports false and the next
        // turn-on replaces it.
        return;
    case TParseTick::Free:
        GoFreeTheParseTimer();
        return;
    case TParseTick::WaitForMouse:
        // The next tick, 2 s later, gathers all the facts again, so the decision never rests on
        // the old mouse state.
        timerDocParseTimer->start(2000);
        return;
    case TParseTick::WaitForBatch:
        // The marker goes back into the decision as f.parseTimerSlot on the next tick, one second
        // later.
        iParseTimerSlot = 777;
        timerDocParseTimer->start(1000);
        return;
    case TParseTick::FreeAndForgetFeeds:
        tp->Tab().slistNewsfeeds.clear();
        tp->Tab().sBaseRef.clear();
        GoFreeTheParseTimer();
        return;
    case TParseTick::Parse:
        // Resets the marker a batch wait may have left. The parse frees the timer itself once it
        // is past its own guards.
        iParseTimerSlot = -9;
        DoFinalOnDemandDocParsing(tp, wb);
        return;
    }
}

// Marks the tab as parsed, then finishes either at once, for pages with nothing to read, or later,
// when the browser hands over the page's source.
void TNavigationModule::DoFinalOnDemandDocParsing(TTabPanel *tab, TEmbeddedWB *browser)
{
    if (windowGoingAway() || !Run.bMultiLoadComplete || !tab || !browser)
        return;
    GoFreeTheParseTimer();
    // The engine's page that says the address could not be shown is left unparsed.
    if (UpperAscii(tab->TitleLabel->Caption()).contains(QLatin1String("CANNOT DISPLAY THE WEBPAGE")))
        return;
    // Set before the source is asked for, so a tick that comes while the request is pending
    // already sees the tab as parsed.
    tab->Tab().bDocParsed = true;
    const QString tabURL = tab->Tab().sURL.trimmed();
    const QString location = browser->LocationURL();
    if (tabURL.isEmpty() || tabURL == kAboutBlank || tabURL == sAboutClicks ||
        UpperAscii(location).contains(QLatin1String("RES://"))) {
        tab->Tab().slistNewsfeeds.clear();
        tab->Tab().sBaseRef.clear();
        // The empty address tells finishDocParsing to read no text, yet the steps after the
        // reading still take place.
        finishDocParsing(tab, browser, QString(), QString());
        return;
    }
    // The page's source comes later: it is used only while the tab still shows this page.
    const int slot = slotOf(browser);
    // A QPointer turns null when its object is destroyed, so the callback can tell that the tab or
    // browser has gone in the meantime.
    QPointer<TTabPanel> tabGuard(tab);
    QPointer<TEmbeddedWB> browserGuard(browser);
    const std::weak_ptr<int> moduleAlive = m_alive;
    browser->DocumentSource(12000, [=, this](const QString &source) {
        // The module's own lifetime must be tested first: the checks after it, here and below,
        // reach members through the captured this.
        if (moduleAlive.expired() || !tabGuard || !browserGuard || windowGoingAway())
            return;
        // The slot may have been closed or given to another tab, or the browser may have moved on.
        // If it went from page a to page b while the source was fetched, the text of a is dropped
        // rather than recorded against b.
        if (slotOf(browserGuard) != slot || TabSlots->GetTabPanelFromPanelNumFunc(slot) != tabGuard ||
            TabSlots->Slot[slot].bSlotClosed || browserGuard->LocationURL() != location)
            return;
        finishDocParsing(tabGuard, browserGuard, ReplaceLonghandHexCharsWithCommonOnes(location.trimmed()), source);
    });
}

// Last stage for both routes of the parse: updates the tab's feed state and links, then either
// offers a subscription or runs the ad passes. With an empty pageURL the page stays empty and the
// feed reading is skipped.
void TNavigationModule::finishDocParsing(TTabPanel *tab, TEmbeddedWB *browser, const QString &pageURL,
                                         const QString &source)
{
    using namespace PageParse;
    TPageText page;
    TFeedVerdict verdict;
    if (!pageURL.isEmpty()) {
        // The engine serialises an XML file as its text, which is what its body shows.
        page = ReadPageText(pageURL, source, true, source, QString());
        RunWordFlaggerOnTabAndFillFlaggedList(nullptr, tab, browser, false);
        if (!page.rssTitle.isEmpty())
            tab->Tab().sFeedTitle = page.rssTitle;
    }
    // A background tab only has its own data updated; the shared feed button follows the active
    // slot alone.
    const bool active = slotOf(browser) == activeSlot();
    if (!page.text.isEmpty() || !page.headText.isEmpty()) {
        verdict = JudgeFeedState(tab->Tab().iFeedState, page);
        // Stored at once because the subscription test further down reads the state from the tab,
        // not from the verdict.
        tab->Tab().iFeedState = verdict.feedState;
        if (verdict.readLinks) {
            // Emptied first so that the list holds this page's links only. The button is hidden
            // along with it and comes back only if the extraction finds something.
            tab->Tab().slistNewsfeeds.clear();
            if (active)
                showFeedButton(false);
            const QString documentBase = DocumentBaseAddress(page.headText, browser->LocationURL());
            for (const TFeedLink &link : ExtractFeedLinks(page.text, documentBase))
                tab->Tab().slistNewsfeeds.append(FeedListLine(link));
            if (active && !tab->Tab().slistNewsfeeds.isEmpty())
                showFeedButton(true);
            tab->Tab().sBaseRef = PageBaseAddress(page.headText, browser->LocationURL());
        }
    }
    // A feed the user looks at is offered once; otherwise the page's ads are seen to.
    if (active && Slots.pGlobalActiveTP == tab && tab->Tab().iFeedState == 2) {
        // Moved on from 2 before the question opens, so the stored state no longer asks for an
        // offer while the dialog waits. The return after it means that no ad passes run from this
        // parse.
        tab->Tab().iFeedState = 3;
        offerFeedSubscription(tab, pageURL, page.rssTitle, verdict.isRSS);
        return;
    }
    runParseAdPasses(tab, browser);
}

// Besides the button itself, the address box has to change width to fit, and the control panel is
// redrawn unless the program is starting up or window updates are locked.
void TNavigationModule::showFeedButton(bool shown)
{
    if (!Controls.btnRSSAvailable)
        return;
    Controls.btnRSSAvailable->setVisible(shown);
    if (Favourites)
        Favourites->ChangeEditAddressWidthProcPerbtnRSSVisibility(
            Controls.ImageURLBackMiddle ? Controls.ImageURLBackMiddle->width() : 0, shown);
    if (!Run.bStartingUp && !bWindowUpdateLocked && Controls.pnlControls)
        RedrawWindowNowUnlessLocked(Controls.pnlControls);
}

void TNavigationModule::offerFeedSubscription(TTabPanel *tab, const QString &pageURL, const QString &rssTitle,
                                              bool isRSS)
{
    const QString domain = ReturnDomainFromURL(pageURL);
    const QString name =
        PageParse::SubscribePromptName(rssTitle, tab->TitleLabel->Caption(), tab->Tab().sFeedTitle, domain);
    const int answer =
        MessageDlgCorval(PageParse::SubscribePromptTitle(isRSS), PageParse::SubscribePromptText(name, pageURL),
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    if (answer != kResultYes || !News)
        return;
    TPageControl *tools = Controls.pcPowerTools;
    // The click is made only when the tools panel is absent, collapsed to a height of 1 or less,
    // or on another page. If the newsfeeds page is already open, the form is shown directly.
    if (!tools || tools->height() <= 1 || tools->ActivePage() != Controls.tsNewsfeeds)
        News->btnNewsfeedsClick(nullptr);
    News->ShowAddRSSFeedForm(false, name, pageURL);
}

// Collects facts about the tab and slot, lets ParseAdPasses turn them into a button look and a
// list of passes, then carries both out.
void TNavigationModule::runParseAdPasses(TTabPanel *tab, TEmbeddedWB *browser)
{
    if (!MasterTimer || !Protection)
        return;
    const int slot = slotOf(browser);
    TMasterTimerPort &timer = *MasterTimer;
    PageParse::TParseAdFacts facts;
    facts.adsAllowedForPage = tab->Tab().bAdPassOff;
    // A countdown matters only when it belongs to this slot: one running for slot 3 does not hold
    // back slot 5.
    facts.deferredPassPending =
        timer.Ticks(&TCountdowns::iAdPassTicksLeft) != kCountdownIdle && timer.AdPassSlot() == slot;
    facts.alreadyPassed = tab->Tab().sAdPassedURL == tab->Tab().sURL;
    facts.showAds = timer.state.bShowAds;
    facts.secure = tab->Tab().bSecure;
    facts.activeSlot = slot == activeSlot();
    facts.adButtonTag = Controls.btnAdsONOFF ? Controls.btnAdsONOFF->Tag() : 0;
    facts.trustLevel = tab->Tab().iTrustLevel;
    const QString url = browser->LocationURL();
    // The whitelist is consulted only when none of the facts tested here is set; otherwise
    // whitelisted keeps its default.
    if (!facts.adsAllowedForPage && !facts.deferredPassPending && !facts.alreadyPassed && !facts.showAds &&
        !facts.secure)
        facts.whitelisted = Protection->IsDomainOrURLOnAdblockWhitelistFunc(url);
    const NavDecisions::TAdServicePlan plan = PageParse::ParseAdPasses(facts);
    // Applied before the test for an empty plan, so the button is updated even when no pass
    // follows.
    applyAdButtonLook(int(plan.look));
    if (plan.modes.isEmpty())
        return;
    // The reloaded page's completions count afresh, and the page is passed once.
    sLastCompleteURL.clear();
    iSameURLCompleteCount = 0;
    // Recorded before the passes run, so a later parse of the same address sees alreadyPassed.
    // RefreshDocumentforWB clears it to let the passes run again.
    tab->Tab().sAdPassedURL = tab->Tab().sURL;
    runAdPasses(browser, plan.modes, slot, url);
}

// Clears the navigation flags of one slot. The context-menu flag belongs to the module as a whole,
// so it is cleared only when the slot given is the active one.
void TNavigationModule::CompletionCleanupAndResetFlags(int slot, int activeSlotNum)
{
    if (slot == activeSlotNum)
        bNewWindowByContextMenu = false;
    // Valid slots run from 1 to kSlotCount; anything else must not index the array.
    if (slot < 1 || slot > kSlotCount)
        return;
    Slot[slot].bRefreshingDoc = false;
    Slot[slot].bRefreshNav = false;
    Slot[slot].bBackFwdNav = false;
}

// Reloads a tab in order: forget the per-page counters, work out the address to show, reload and
// wait briefly, then run the ad passes and set the zone trust.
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
    // With this empty, the comparison with the tab's sURL in runParseAdPasses no longer matches a
    // page passed earlier, so the reloaded page can be passed again.
    tp->Tab().sAdPassedURL.clear();
    tp->Tab().iAdsBlockedCount = 0;
    tp->Tab().iBackgroundDocCompletes = 0;
    tp->Tab().iDocCompletes = 0;
    Slot[n].sLockedPicsURL.clear();

    QString address = browser->LocationURL();
    const int tag = address.indexOf(QStringLiteral("#CorvalTextTag"));
    // Cuts off the marker and all that follows it: page.htm#CorvalTextTag5 becomes page.htm.
    if (tag >= 0)
        address.truncate(tag);
    // Drops a # only when the first one is also the last character: a.htm# becomes a.htm, while
    // a.htm#top stays. The empty test is needed because a failed search gives -1, which equals
    // size minus 1 for an empty string.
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
    // A blank page is not reloaded, but the ad passes and zone check below still run for it.
    if (IsBlankAddress(address)) {
        if (active)
            setAddressBox(QString());
    } else {
        // Both flags go up before Refresh, so handlers run by the event loop below see a refresh
        // in progress. CompletionCleanupAndResetFlags takes them down afterwards.
        Slot[n].bRefreshingDoc = true;
        Slot[n].bRefreshNav = true;
        Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(browser, false, false, 0);
        if (MasterTimer)
            MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
        QPointer<TEmbeddedWB> guard(browser);
        browser->Refresh();
        // Up to 2 s for the reload to begin; the tab may close meanwhile.
        for (int i = 0; i < 20 && guard && (guard->ReadyState() < 2 || guard->ReadyState() > 4); ++i) {
            // Each round handles events for 100 ms, which keeps the window responsive and lets the
            // load advance; 20 rounds make the 2 s limit. The wait ends early once ReadyState lies
            // between 2 and 4.
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 100)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Everything below uses the browser, so nothing more can be done if it was destroyed
        // during the wait.
        if (!guard)
            return;
        if (MasterTimer) {
            MasterTimer->state.bUserClicked = false;
            MasterTimer->StopAnimationInclResetCorvalLogoAndResetProgBarProc();
        }
        // Passing n twice makes the slot count as active, so the context-menu flag is cleared even
        // when a background tab was refreshed.
        CompletionCleanupAndResetFlags(n, n);
    }
    if (Protection)
        Protection->RunAdPassesAfterRefresh(browser, n, address);
    // The zone level of the page (the active slot shows the zone icon) and the scripts.
    if (TTabPanel *t = TabSlots->GetTabPanelFromPanelNumFunc(n)) {
        // The active slot is read again, and the tab looked up again, because the user may have
        // switched or closed tabs while events were handled.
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

// Stops the active tab's load and puts the status text, captions and animation back to rest. The
// animation and flag resets at the end run even when the slot has no browser.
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
        // Only a tab still captioned as loading is marked as stopped; one that already has its
        // title keeps it.
        if (tp && tp->TitleLabel->Caption().startsWith(QStringLiteral("  Loading"))) {
            tp->TitleLabel->setCaption(QStringLiteral("  (stopped) "));
            SetControlHint(tp->TitleLabel, ReplaceLonghandHexCharsWithCommonOnes(address));
            // Built from the hint just set on the title label, so that one must be set first.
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
