// A page finishes: the document-complete handler, and the steps of a completed navigation
// that need the page's text (immediate refresh, icon link, site-icon fetch).
#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/prefkeys.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/userfolders.h"
#include "groups/groupsport.h"
#include "mainwindow/windowhost.h"
#include "navdecisions.h"
#include "navigationmodule.h"
#include "navpagerules.h"
#include "pictures/picturesport.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/siteiconfetch.h"
#include "slots/tabslotsport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace NavDecisions;

namespace {

// The start-page file of the installation, upper-cased, as addresses are compared with it.
QString startPageFileUpper()
{
    return StartPageFile().toUpper();
}

} // namespace

// ---- navigation complete: the steps on the page's text ----------------------------------------

void TNavigationModule::NavigateCompleteSnapshotSteps(int n, const QString &address, const QString &caption,
                                                      bool cacheSiteIcon, bool scriptsForbidden, const QString &text)
{
    if (n < 1 || n > kSlotCount)
        return;
    const QString snapshot = text.trimmed();
    // A page that replaces itself at once gets its icon with the next navigation.
    if (IsImmediateRefresh(snapshot, scriptsForbidden)) {
        Slot[n].bNavIconReset = false;
        Slot[n].bIconRequested = false;
        return;
    }
    const TIconLink link =
        ParseIconLink(DocumentHead(snapshot), [](const QString &u) { return ReturnDomainFromURL(u); });
    const bool absoluteLink = link.found && link.absolute;
    if (absoluteLink)
        Slot[n].sIconHost = link.host;
    Slot[n].bRefreshingDoc = false;
    Slot[n].bIconRequested = true;

    const QString domain = absoluteLink ? link.host : ReturnDomainFromURL(address);
    if (domain.isEmpty() || !TabSlots)
        return;
    if (!absoluteLink)
        Slot[n].sIconHost = domain;
    TTabSlotsPort &tabSlots = *TabSlots;
    if (!sUserThbDir.isEmpty() && !tabSlots.Slot[n].sRecentFavIconFile.isEmpty())
        QFile::remove(sUserThbDir + tabSlots.Slot[n].sRecentFavIconFile);
    SiteIconFetch::TFetchInput request;
    request.host = Slot[n].sIconHost;
    request.slot = n;
    request.tempFile = tabSlots.Slot[n].sRecentFavIconFile;
    request.pageURL = address.trimmed();
    request.pageTitle = caption.trimmed();
    request.pageDomain = domain;
    request.iconPath = link.found ? link.path : QString();
    request.cacheSiteIcon = cacheSiteIcon;
    if (!tabSlots.StartSiteIconFetchThread(request))
        tabSlots.DisplayTheFetchedIcon(n, false, address.trimmed(), caption.trimmed(), QString());
}

void TNavigationModule::snapshotWhenReady(int n, TEmbeddedWB *browser, const QString &address, const QString &caption,
                                          bool cacheSiteIcon, bool scriptsForbidden, int attempt)
{
    QPointer<TEmbeddedWB> guard(browser);
    auto stillShown = [this, guard, n, address] {
        return guard && slotOf(guard) == n && guard->LocationURL().trimmed() == address &&
            !(TabSlots && TabSlots->Slot[n].bSlotClosed);
    };
    if (!stillShown())
        return;
    // The engine reports the new address before it has parsed the page: its head is read once
    // the document is interactive (for at most 10 s; then whatever it has).
    if (guard->HasEnginePage() && guard->ReadyState() < READYSTATE_INTERACTIVE && attempt < 100) {
        const std::weak_ptr<int> moduleAlive = m_alive;
        QTimer::singleShot(100, &Window.Window(), [=, this] {
            if (!moduleAlive.expired())
                snapshotWhenReady(n, guard, address, caption, cacheSiteIcon, scriptsForbidden, attempt + 1);
        });
        return;
    }
    // The engine also answers (with no text) while it tears the page down, when the browser or
    // the whole window may be half destroyed: such an answer is dropped.
    const std::weak_ptr<int> moduleAlive = m_alive;
    const auto synchronous = std::make_shared<bool>(true);
    guard->DocumentSource(10000, [=, this](const QString &text) {
        if (moduleAlive.expired() || (text.isNull() && !*synchronous))
            return;
        if (!stillShown())
            return;
        // Right after the new document reported itself interactive the engine can still hand
        // out the empty document it replaced: while the page loads, that answer is asked again.
        if (IsEmptyDocumentSkeleton(text) && guard->Busy() && attempt < 100) {
            QTimer::singleShot(100, &Window.Window(), [=, this] {
                if (!moduleAlive.expired())
                    snapshotWhenReady(n, guard, address, caption, cacheSiteIcon, scriptsForbidden, attempt + 1);
            });
            return;
        }
        NavigateCompleteSnapshotSteps(n, address, caption, cacheSiteIcon, scriptsForbidden, text);
    });
    *synchronous = false;
}

// ---- ads ----------------------------------------------------------------------------------------

void TNavigationModule::applyAdButtonLook(int look)
{
    TImgBtn *button = Controls.btnAdsONOFF;
    if (!button)
        return;
    if (look == int(TAdButtonLook::Whitelisted)) {
        if (auto *source = FindImgBtn(Window.Window(), QStringLiteral("btnAdsWhitelisted"))) {
            button->TakePicturesFrom(source);
            SetControlHint(button, ControlHint(source));
        }
        button->setTag(1);
    } else if (look == int(TAdButtonLook::AdsOff)) {
        if (Controls.btnAdsOFF) {
            button->TakePicturesFrom(Controls.btnAdsOFF);
            SetControlHint(button, ControlHint(Controls.btnAdsOFF));
        }
        button->setTag(0);
    }
}

void TNavigationModule::runAdPasses(TEmbeddedWB *browser, const QList<int> &modes, int slot, const QString &address)
{
    if (!Protection || !MasterTimer || modes.isEmpty())
        return;
    bool &busy = MasterTimer->state.bAdFlashFrameLoopBusy;
    QPointer<TEmbeddedWB> guard(browser);
    for (int mode : modes) {
        if (!guard)
            break;
        busy = true;
        Protection->LoopThruThisDocsFramesForSpecialAdAndOrFlashService(guard, false, false, false, mode, slot,
                                                                        address);
        busy = false;
    }
}

// ---- zone level --------------------------------------------------------------------------------

void TNavigationModule::applyZoneTrustOnCompletion(TEmbeddedWB *Sender, TTabPanel *tp, const QString &address)
{
    const bool activeBrowser = Slots.pGlobalActiveTabsWB && Slots.pGlobalActiveTabsWB == Sender;
    TTabPanel *zoneTab = activeBrowser && Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP.data() : tp;
    applyZoneTrust(Sender, zoneTab, activeBrowser, address);
}

void TNavigationModule::applyZoneTrust(TEmbeddedWB *wb, TTabPanel *tp, bool showIcon, const QString &address)
{
    const int zone = Protection
        ? Protection->ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(showIcon, address)
        : tp->Tab().iTrustLevel;
    tp->Tab().iZoneTrustLevel = ZoneTrustForTab(zone, tp->Tab().iTrustLevel);
    if (showIcon && Controls.pnlWorkingOffline && MasterTimer && MasterTimer->IsGlobalOffline())
        Controls.pnlWorkingOffline->show();
    Protection->AdjustScriptsJavaActiveXonWBforTrustLevel(
        wb, EffectiveTrustLevel(tp->Tab().iTrustLevel, tp->Tab().iZoneTrustLevel));
}

// ---- document complete --------------------------------------------------------------------------

void TNavigationModule::documentCompleteLocal(TEmbeddedWB *Sender, TTabPanel *tp, int n, const QString &address)
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    const bool active = n == activeSlot();
    if (active && Protection)
        Protection->GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(Sender);
    QString title = LocalDocumentTitle(Sender->LocationName(), address, active);
    if (address.toUpper().contains(startPageFileUpper())) {
        tp->Tab().sURL = sAboutClicks;
        title = sAboutClicks;
    } else {
        tp->Tab().sURL = address;
    }
    if (active && Controls.editAddress)
        setAddressBox(tp->Tab().sURL);
    tp->TitleLabel->setCaption(sTwoSpaces + title);
    SetControlHint(tp->TitleLabel, QStringLiteral("(local or network file/folder)"));
    SetControlHint(tp->PageGlyph, title);
    if (TabSlots)
        TabSlots->SetGlyphsForPassedTabPanel(n, 0);
    if (active) {
        assignTitleBar(tp->TitleLabel->Caption());
        if (TabSlots)
            TabSlots->ResetTheActiveTabsStuff(true);
        if (Controls.pnlWorkingOffline && MasterTimer && MasterTimer->IsGlobalOffline())
            Controls.pnlWorkingOffline->show();
        if (Controls.lblStatusText && Controls.lblStatusText->text() != QStringLiteral(" Done"))
            Controls.lblStatusText->setText(QStringLiteral(" Done"));
        if (MasterTimer)
            MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 5);
    }
    applyZoneTrust(Sender, tp, active, address);
}

void TNavigationModule::anyWBDocumentComplete(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL)
{
    bNewWindowByContextMenu = false;
    const QString raw = URL.trimmed();
    const bool local = IsInDDEModeFunc(raw);
    const QString address = local ? ReplaceLonghandHexCharsWithCommonOnes(raw).trimmed() : raw;
    if (Run.bClosingAllTabs || windowGoingAway() || !Sender)
        return;
    if (MasterTimer && !MasterTimer->state.bMainFormShown)
        return;
    const int n = slotOf(Sender);
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (n == 0 || !tp)
        return;
    if (local) {
        documentCompleteLocal(Sender, tp, n, address);
        return;
    }
    const QString up = address.toUpper();
    if (up.startsWith(QStringLiteral("FTP")) || up.startsWith(QStringLiteral("MAILTO")))
        return;
    TMasterTimerPort *timer = MasterTimer.get();
    // The engine's version class, once.
    if (timer && timer->state.iIEVersion == 0 && Sender->HasEnginePage())
        timer->state.iIEVersion = TMasterTimerPort::EngineVersionClass(Sender->page()->profile()->httpUserAgent());
    // A jump to a find-and-highlight marker of the page already shown.
    if (address.contains(QStringLiteral("#CorvalTextTag")) && Controls.editAddress &&
        address.left(address.indexOf(QStringLiteral("#CorvalTextTag"))) == Controls.editAddress->text().trimmed())
        return;
    const bool active = n == activeSlot();
    if (active && pDisp.topLevel && Pictures)
        Pictures->NoteActiveTabNavigation(250);
    const QString location = Sender->LocationURL();
    // The user's locked pictures go into the active page once per address.
    const bool lockedPicsPage = active && !tp->Tab().bSecure && location != kAboutBlank && location != sAboutClicks;
    if (lockedPicsPage && location != Slot[n].sLockedPicsURL && timer) {
        Slot[n].sLockedPicsURL = location;
        timer->GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem();
    }
    if (!pDisp.topLevel) {
        // Frames complete silently on this engine; a frame report only ends the travel marks.
        Slot[n].bBackFwdNav = false;
        Slot[n].bRefreshNav = false;
        return;
    }

    // --- The top-level document.
    tp->Tab().iScriptErrCount = 0;
    // A captured window's page that completed without a title of its own shows the name the
    // engine gives it.
    if (Slot[n].bFirstTitleCaptured && !IsBlankAddress(location)) {
        Slot[n].bFirstTitleCaptured = false;
        anyWBTitleChange(Sender, Sender->LocationName());
    }
    if (active && !tp->Tab().bSecure && location != kAboutBlank && timer) {
        Slot[n].sLockedPicsURL = location;
        timer->GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem();
    }
    // The ad service, or the deferred pass of the active page.
    if (timer && Protection) {
        TAdServiceFacts ads;
        ads.showAds = timer->state.bShowAds;
        ads.address = address;
        ads.secure = tp->Tab().bSecure;
        ads.adsShownOneTime = tp->Tab().bAdPassOff;
        ads.activeSlot = active;
        ads.adButtonTag = Controls.btnAdsONOFF ? Controls.btnAdsONOFF->Tag() : 0;
        ads.trustLevel = tp->Tab().iTrustLevel;
        ads.hasDocument = Sender->HasEnginePage();
        if (!ads.showAds && address != kAboutBlank && !ads.secure && !ads.adsShownOneTime)
            ads.whitelisted = Protection->IsDomainOrURLOnAdblockWhitelistFunc(location);
        const TAdServicePlan plan = TopLevelAdService(ads);
        applyAdButtonLook(int(plan.look));
        if (plan.countBackgroundCompletion) {
            tp->Tab().iBackgroundDocCompletes += 1;
            tp->Tab().iDocCompletes += 1;
        }
        runAdPasses(Sender, plan.modes, n, address);
        if (plan.armTicks > 0) {
            timer->ArmAdPass(activeSlot(), plan.armTicks);
        }
    }
    const bool activeBrowser = Slots.pGlobalActiveTabsWB && Slots.pGlobalActiveTabsWB == Sender;
    if (activeBrowser) {
        if (timer)
            timer->Arm(&TCountdowns::iPageLoadQuietTicks, 250); // the active page settles
        if (timer && timer->bGesturesOn())
            timer->ResetDrawingFlagsRedrawIfTrueParam(false);
        if (TabSlots)
            TabSlots->FollowActiveDocument(Sender);
        // A Back or Forward the program made itself ends when its page arrives.
        if (TabSlots)
            TabSlots->ConsumeHistoryFallbackOnDocumentComplete(n, address);
    }
    tp->Tab().bZoomApplied = false;
    bNavFromVisitedList = false;
    if (activeBrowser) {
        if (Controls.lblStatusText && Controls.lblStatusText->text() != QStringLiteral(" Done"))
            Controls.lblStatusText->setText(QStringLiteral(" Done"));
        if (timer)
            timer->Arm(&TCountdowns::iBusyAnimTicks, 20);
    } else if (tp->Tab().iYellowTicks < 45) {
        tp->Tab().iYellowTicks = 43; // a background tab's navigate picture ends two rounds from now
    }
    applyZoneTrustOnCompletion(Sender, tp, address);
    bNavigateByContextMenu = false;
    if (address != kAboutBlank && Groups)
        Groups->GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(false);

    // The address box of the active tab.
    if (active && iAddressEditPanelNum == 0) {
        QString shown = address;
        const int tag = shown.indexOf(QStringLiteral("#CorvalTextTag"));
        if (tag >= 0)
            shown.truncate(tag);
        if (shown.indexOf(QLatin1Char('#')) == shown.size() - 1 && !shown.isEmpty())
            shown.chop(1);
        setAddressBox(shown == kAboutBlank ? QString() : shown);
    }
    Slot[n].sTabURL = address;
    if (TabSlots)
        TabSlots->RememberFormerAddress(n, address);
    SetControlHint(tp->TitleLabel, address);
    tp->Tab().sURL = address;
    if (Slot[n].bRefreshingDoc)
        return;
    if (activeBrowser) {
        bNewWindowByContextMenu = false;
        bSelectAllOnAddressClick = true;
        if (timer)
            timer->StopAnimationInclResetCorvalLogoAndResetProgBarProc();
        // The page is parsed half a second after it completed.
        if (!ParseTimerRunning() && Run.bMultiLoadComplete && tp->Tab().sURL != kAboutBlank &&
            tp->Tab().sURL != sAboutClicks && !tp->Tab().bDocParsed && tp->Tab().bIsActiveTab &&
            Sender->HasEnginePage()) {
            iParseTimerSlot = activeSlot();
            GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled();
        }
    }
    if (IsBlankAddress(address)) {
        // A blank tab: the address box takes the focus for the next address.
        if (activeBrowser && Window.Window().isVisible() && Controls.editAddress && !bSkipAddressFocusOnComplete)
            Controls.editAddress->setFocus();
        bSkipAddressFocusOnComplete = false;
        return;
    }
    bSkipAddressFocusOnComplete = false;
    // A page below Cautious loses its window handlers whatever its title says: an error-page
    // title must not keep a hostile page's handlers alive.
    GuardedStep([&] { Protection->DeNatureWorstParentWindowOnHandlersIfNotTrusted(Sender); });
    CompletionCleanupAndResetFlags(n, activeSlot());
    if (location.toUpper().contains(QStringLiteral("RES://")))
        return;
    if (IsErrorPage(address, QStringLiteral(" ") + Sender->LocationName() + QStringLiteral(" "))) {
        if (Window.Window().isVisible() && Controls.editAddress)
            Controls.editAddress->setFocus();
        return;
    }
    // The page's thumbnail is saved two seconds later if the tab still shows it: the master
    // timer's visual-history pass (TPicturesModule::VisualHistoryThumbs) counts it down and asks
    // the thumbnail helper for the picture.
    if (bGenerateThumbs && !tp->Tab().bSecure && Slot[n].bThumbCandidate) {
        Slot[n].bThumbDue = true;
        Slot[n].iThumbDueTicks = 20;
    }
    // A captured tab that a click opened comes to the front once its page is ready.
    {
        TCapturedFrontFacts front;
        front.optionOn =
            Controls.cbBringCapdTabsToFrontWhenDone1 && Controls.cbBringCapdTabsToFrontWhenDone1->isChecked();
        front.captured = tp->Tab().bCaptured;
        front.capturedRecentClick = tp->Tab().bCapturedByClick;
        front.capturedTabVisited = tp->Tab().bFrontOnLoadDone;
        front.isActiveTab = tp->Tab().bIsActiveTab;
        front.activeTabSecure = Slots.pGlobalActiveTP && Slots.pGlobalActiveTP->Tab().bSecure;
        front.leftButtonUp = bLeftButtonUp;
        front.minimized = Window.Window().isMinimized();
        front.applicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        front.onActiveLayer = tp->Tab().iLayer == Slots.iActiveLayer;
        if (CapturedTabToFront(front) && TabSlots) {
            TabSlots->MakeTabActiveTabAndSetiActivePageNDX(Slots.iActiveLayer, n, true);
            TabSlots->AdjustTabSizesForActiveLayer();
            if (timer) {
                timer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
                timer->ShowNotifyPanel(true, 6, 9, QString());
            }
        }
    }
    // The page takes the focus when nothing else claims it.
    if (activeBrowser && !Sender->Busy() && !tp->Tab().bSecure && Run.bMultiLoadComplete && iAddressEditPanelNum == 0)
        TabSlots->GoFocusTheCurrentWBIfConditionsPermit();
    // Zoom and text size.
    tp->Tab().bZoomApplied = false;
    const int engineVersion = timer ? timer->state.iIEVersion : 7;
    if (engineVersion < 7) {
        tp->Tab().iZoomPct = 100;
        ResetControlsTo100OnBadOrOtherZoomReset(false);
    }
    if (bLeftButtonUp && Sender->HasEnginePage() && engineVersion >= 7)
        ChangePageZoomIfNeeded(Sender, tp->Tab().iZoomPct, false);
    if (!bTextSizeApplied) {
        bTextSizeApplied = true;
        const QString key = QStringLiteral("txzmlvl");
        const int level = Prf.contains(key) ? Prf.intValue(key) : 2;
        Sender->SetTextSize(qBound(0, level, 4));
    }
}
