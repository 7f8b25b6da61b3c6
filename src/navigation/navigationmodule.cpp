/*
 * Steers the tabs' browser controls: it starts navigations, vets and records them as the browsers
 * report them, and keeps captions, address box, buttons and trust levels in step. Go prepares a
 * tab and calls Navigate; anyWBBeforeNavigate2 can let a navigation pass, cancel it or move it
 * elsewhere, and anyWBNavigateComplete2 writes the arrived address and caption into the tab. A
 * browser's Tag is its slot number, which links each event to a tab panel and a Slot record. Many
 * fields are one-shot marks that one method sets and a later event uses up, so the order of those
 * steps matters.
 */
#include "navigationmodule.h"

#include "downloads/downloadhandover.h"

#include "downloads/downloadsport.h"
#include "favourites/favouritesport.h"
#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/ellipsislabel.h"
#include "foundation/helpercontrol.h"
#include "foundation/messagedlg.h"
#include "foundation/prefsfile.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/userfolders.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "foundation/prefstore.h"
#include "foundation/imgbtn.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "foundation/prefkeys.h"
#include "foundation/utilityrules.h"
#include "mainwindow/windowhost.h"
#include "minibrowser/minibrowsermodule.h"
#include "docproperties.h"
#include "navdecisions.h"
#include "navpagerules.h"
#include "news/newsport.h"
#include "pictures/picturesport.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/tabslotsport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QWebEngineContextMenuRequest>

#include <utility>

using namespace NavDecisions;

namespace {

const QString sBlankPageText; // the blank page shows no text

} // namespace

TNavigationModule::TNavigationModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefsSnapshot &prf,
                                     TPrefStore &prefStore, const TNavigationWindowFields &fields,
                                     TPeer<TMasterTimerPort> masterTimer, TPeer<TTabSlotsPort> tabSlots,
                                     TPeer<TProtectionPort> protection, TPeer<TPicturesPort> pictures,
                                     TPeer<TGroupsPort> groups, TPeer<TDownloadsPort> downloads,
                                     TPeer<TFavouritesPort> favourites, TPeer<TNewsPort> news,
                                     TPeer<TMiniBrowserModule> miniBrowser, TPeer<TLayoutPort> layout,
                                     TPeer<TFloatingPanelsPort> floatingPanels,
                                     std::function<void()> makePageContextMenu)
    : TNavigationWindowFields(fields)
    , Window(window)
    , Run(run)
    , Slots(slotTable)
    , Prf(prf)
    , PrefStore(prefStore)
    , MasterTimer(masterTimer)
    , TabSlots(tabSlots)
    , Protection(protection)
    , Pictures(pictures)
    , Groups(groups)
    , Downloads(downloads)
    , Favourites(favourites)
    , News(news)
    , MiniBrowser(miniBrowser)
    , Layout(layout)
    , FloatingPanels(floatingPanels)
    , MakePageContextMenu(std::move(makePageContextMenu))
{
    // The timer is a child of the main window and also the context object of its own connection,
    // so the lambda goes when the timer goes. The lambda holds a bare this, so the module has to
    // exist for as long as the timer can fire.
    m_windowsRulePoll = new QTimer(&Window.Window());
    // An interval of 100 ms means about ten passes a second on the window's thread, so the work
    // done in one pass has to stay short.
    m_windowsRulePoll->setInterval(100);
    QObject::connect(m_windowsRulePoll, &QTimer::timeout, m_windowsRulePoll,
                     [this] { ApplyWindowsWithoutClickRuleToTabs(); });
    m_windowsRulePoll->start();
}

void TNavigationModule::BindAddTabPanel()
{
    // The casts give the list one element type, since the three controls are of different classes.
    // Each handler keeps its own copy of part, because btnBlankTabMouseDown tells the home picture
    // from the other two by the sender's object name.
    for (QWidget *part : { static_cast<QWidget *>(Controls.imageAddTab), static_cast<QWidget *>(Controls.lblAddTab),
                           static_cast<QWidget *>(Controls.imageNewTabHome) })
        TClickRelay::OnMouseDown(part, [this, part](Qt::MouseButton button) { btnBlankTabMouseDown(part, button); });
}

void TNavigationModule::ClearPerSlotNavigationState()
{
    // Real slots run from 1 to kSlotCount and 0 means no slot. Record 0 is cleared along with the
    // others, so the Slot array needs kSlotCount + 1 entries.
    for (int n = 0; n <= kSlotCount; ++n) {
        Slot[n].sTabURL.clear();
        Slot[n].sTabTitle.clear();
        Slot[n].bCommandStateMark = false;
        Slot[n].bBeforeNavMark = false;
        Slot[n].bBeforeNavUserMark = false;
    }
}

void TNavigationModule::ForgetContextMenuNewWindow()
{
    bNewWindowByContextMenu = false;
}

void TNavigationModule::SelectAllOnNextAddressClick()
{
    bSelectAllOnAddressClick = true;
}

void TNavigationModule::ForgetVisitedListNavigation()
{
    bNavFromVisitedList = false;
}

// Has to run before the browser moves back or forward. bBackFwdNav makes the before-navigation
// handler skip the download examination and leave before the picture capture and RediZevu steps;
// the completion handler clears it again. The last completed address and its repeat count are
// shared by all tabs, so they are reset even when the slot number is out of range.
void TNavigationModule::StartHistoryNavigation(int slot)
{
    if (slot >= 1 && slot <= kSlotCount) {
        TSlotRecord &s = Slot[slot];
        s.bNavIconReset = true;
        s.bIconRequested = false;
        s.bBackFwdNav = true;
        s.bRefreshingDoc = false;
        s.bRefreshNav = false;
    }
    sLastCompleteURL.clear();
    iSameURLCompleteCount = 0;
}

void TNavigationModule::StopTakingNextTitle(int slot)
{
    if (slot >= 1 && slot <= kSlotCount)
        Slot[slot].bTakeNextTitle = false;
}

// The address, the title and the captured caption are forgotten together. anyWBTitleChange makes a
// new captured caption only while the stored one is empty, so one left behind here would turn up
// again on the slot's next page.
void TNavigationModule::ForgetSlotPage(int slot)
{
    if (slot < 1 || slot > kSlotCount)
        return;
    Slot[slot].sTabURL.clear();
    Slot[slot].sTabTitle.clear();
    Slot[slot].bFirstTitleCaptured = false;
    Slot[slot].sCapturedCaption.clear();
}

// Clears the address only while it is still the one asked about. A later navigation may have
// stored its own by then, and the retry check in anyWBBeforeNavigate2 still needs that one.
void TNavigationModule::ForgetRedirectTo(const QString &address)
{
    if (address == sRedirectedNavURL)
        sRedirectedNavURL.clear();
}

// True hands the caller the right to make one blank tab and the duty to call EndBlankTab
// afterwards. Until that call each further request gets false, so a second press that arrives
// while a tab is being built does not start another.
bool TNavigationModule::BeginBlankTab()
{
    if (bBlankTabInProgress)
        return false;
    bBlankTabInProgress = true;
    return true;
}

void TNavigationModule::EndBlankTab()
{
    bBlankTabInProgress = false;
}

void TNavigationModule::CheckAndSetPiggyPageMouseMoveInterval(const QString &url)
{
    // Heavy pages get fewer of the hook's mouse-move reactions.
    iPageMouseMoveIntervalMs = 100;
    // The 100 ms is assigned first, so it stays in force if the step ends before it yields a value
    // for this address.
    GuardedStep([&] { iPageMouseMoveIntervalMs = UtilityRules::PageMouseMoveIntervalMs(url, slistWebmailHosts); });
}

void TNavigationModule::ForgetHRefUnderMouse()
{
    sHRefUnderMouse.clear();
}

void TNavigationModule::ClearBeforeNavMarks(int slot)
{
    if (slot < 1 || slot > kSlotCount)
        return;
    Slot[slot].bBeforeNavMark = false;
    Slot[slot].bBeforeNavUserMark = false;
}

// A link that is not empty is described at once from what the context menu found. An empty link
// means the page or frame, whose facts the browser hands over through a callback, so the dialog
// can open after this method has returned.
void TNavigationModule::ShowDocumentPropertiesOfLink(const QString &link)
{
    TDocPropertiesFacts facts;
    const QString target = link.trimmed();
    if (!target.isEmpty()) {
        // A link: its target and its text, as the menu over it found them.
        facts.link = true;
        facts.address = target;
        // The stored link text belongs to the link the menu was raised over. For another address
        // it would be a wrong title, so the title then stays unset.
        if (target == sLinkUnderMouse.trimmed())
            facts.title = Ctx.info.linkText;
        ShowDocumentProperties(facts);
        return;
    }
    // The page: the document of the frame the menu was raised over, else the page's own.
    TEmbeddedWB *wb = CtxMenuBrowserWhileServed();
    if (!wb)
        wb = browserOf(activeSlot());
    if (!wb)
        return;
    // The frame counts only when the menu was raised in this same browser; an empty string asks
    // for the page as a whole. For a frame the title starts empty, because LocationName names the
    // page around it, and the callback fills it in.
    const QString frame = Ctx.bOverFrame && Ctx.browser == wb ? Ctx.sCtxFrameURL.trimmed() : QString();
    facts.address = frame.isEmpty() ? wb->LocationURL() : frame;
    facts.title = frame.isEmpty() ? wb->LocationName() : QString();
    QPointer<TEmbeddedWB> browser(wb);
    wb->ReadDocumentFacts(frame, [this, browser, facts, alive = std::weak_ptr<int>(m_alive)](
                                     const TPageDocFacts &page) mutable {
        // The answer can arrive after the tab has closed or the module has been destroyed. The
        // expiry test comes first because windowGoingAway reads members of this object, which must
        // not be touched once the module is gone.
        if (alive.expired() || !browser || windowGoingAway())
            return;
        if (page.found) {
            facts.title = page.title;
            facts.contentType = page.contentType;
            facts.bytes = page.bytes;
            // A value of 0 or less means that no date was reported. Converted all the same, 0
            // would show as the first moment of 1970.
            if (page.modifiedMs > 0)
                facts.modified = QDateTime::fromMSecsSinceEpoch(page.modifiedMs);
        }
        // A page of the user's own files: the file tells its size and dates. The address is the
        // browser's own, not one the page reported.
        const QUrl url(facts.address);
        if (url.isLocalFile()) {
            const QFileInfo file(url.toLocalFile());
            // isFile is false for a folder and for a file that no longer exists, so for those the
            // facts keep what the page itself reported.
            if (file.isFile()) {
                facts.bytes = file.size();
                facts.created = file.birthTime();
                facts.modified = file.lastModified();
            }
        }
        ShowDocumentProperties(facts);
    });
}

void TNavigationModule::ShowDocumentProperties(const TDocPropertiesFacts &facts)
{
    TfrmDocProps form(facts, &Window.Window());
    ModalRequest request;
    request.kind = QStringLiteral("documentProperties");
    request.title = form.windowTitle();
    request.text = facts.address;
    for (const auto &[caption, value] : DocProperties::Rows(facts))
        request.extra.insert(caption, value);
    // The two marks bracket the modal run: one says that a dialog of the program's own is showing,
    // the other tells the window the same in its own terms. Both are turned back right after it,
    // so a return added in between would leave them in the wrong state.
    bOwnDialogShowing = true;
    Window.WriteSupplementalModelessFlag(false);
    ModalSeam::runDialog(form, request, QDialog::Accepted);
    Window.WriteSupplementalModelessFlag(true);
    bOwnDialogShowing = false;
}

// ---- helpers ---------------------------------------------------------------------------------

int TNavigationModule::slotOf(TEmbeddedWB *browser) const
{
    // A result of 0 means no tab: the browser is null or its Tag lies outside 1 to kSlotCount.
    // Each other result can index Slot, so callers have to test for 0 only where they need a real
    // tab.
    if (!browser || browser->Tag < 1 || browser->Tag > kSlotCount)
        return 0;
    return browser->Tag;
}

TEmbeddedWB *TNavigationModule::browserOf(int slot) const
{
    return TabSlots ? TabSlots->GetWBFromPanelNumFunc(slot) : nullptr;
}

int TNavigationModule::activeSlot() const
{
    // Without the slot module the answer is 0, which equals no real slot number, so comparisons
    // with a tab's slot then fail as they should.
    return TabSlots ? TabSlots->iActivePanelNum : 0;
}

bool TNavigationModule::windowGoingAway() const
{
    // Closing all tabs is not part of this test, because the window stays then. Handlers that must
    // also hold back in that state ask for bClosingAllTabs themselves.
    return Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown;
}

// Refuses the navigation and ends its busy display. For the active tab the logo is put back at
// once and ticks goes unused. For a background tab only the countdown is armed, so an animation
// that may be running for the tab in front is not cut off immediately.
void TNavigationModule::cancelWithBusyReset(bool &Cancel, int slot, int ticks)
{
    Cancel = true;
    if (slot == activeSlot())
        Window.ResetToCorvalLogoIfNotShowing(false);
    else if (MasterTimer)
        MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, ticks);
}

void TNavigationModule::setAddressBox(const QString &text)
{
    if (!Controls.editAddress)
        return;
    Controls.editAddress->setText(text);
    Controls.editAddress->setToolTip(text.isEmpty() ? QString() : text);
}

void TNavigationModule::showLocalPathInTab(TTabPanel *tp, const QString &path, bool isActive)
{
    if (!tp)
        return;
    if (isActive)
        setAddressBox(path);
    // The caption is set before the title bar is written, and the title bar reads it back from the
    // label, so both show the same text whatever the label makes of it.
    tp->TitleLabel->setCaption(sTwoSpaces + path);
    SetControlHint(tp->TitleLabel, QStringLiteral("(local or network file/folder)"));
    SetControlHint(tp->PageGlyph, path);
    tp->Tab().sURL = path;
    if (isActive)
        assignTitleBar(tp->TitleLabel->Caption());
}

void TNavigationModule::assignTitleBar(const QString &caption)
{
    if (TabSlots)
        TabSlots->AssignTitleBarCaptionAndHint(caption);
}

void TNavigationModule::assignErrorCaption(int slot)
{
    if (TabSlots && TabSlots->GetTabPanelFromPanelNumFunc(slot) && browserOf(slot))
        TabSlots->AssignTabPanelErrorStrings(slot);
    if (TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(slot))
        Slot[slot].sTabTitle = tp->TitleLabel->Caption().trimmed();
}

QString TNavigationModule::cleanCaption(const QString &caption) const
{
    return GoCleanUpNaughtyCharactersInTheCaptionString(caption, sInterfaceFontName);
}

// ---- the navigation entry ----------------------------------------------------------------------

bool TNavigationModule::Go(TEmbeddedWB *browser, const QString &URL, const QString &Flags,
                           const QString &TargetFrameName, const QString &PostData, const QString &Headers)
{
    // The mark applies to one call only. It is taken and cleared before the first return, so a
    // refused call cannot leave it behind to restrict a later navigation that came from the user.
    const bool fromDataSource = bNextGoFromDataSource;
    bNextGoFromDataSource = false;
    if (windowGoingAway() || !browser)
        return false;
    // Addresses from outside data never run as scripts in the page shown, nor open local files.
    if (fromDataSource && !DataSourceAddressAllowed(URL))
        return false;

    const int n = slotOf(browser);
    if (n != 0 && n == activeSlot() && Controls.pnlFlagger && Controls.pnlFlagger->isVisible())
        Controls.pnlFlagger->hide();
    if (Controls.pnlNxFx && Controls.pnlNxFx->isVisible())
        Controls.pnlNxFx->hide();
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    sLastCompleteURL.clear();
    iSameURLCompleteCount = 0;
    if (n >= 1)
        Slot[n].sLockedPicsURL.clear();
    if (tp && (URL == kAboutBlank || URL == sAboutClicks) && tp->Tab().bSecure)
        tp->Tab().bSecure = false;
    // The page being left loses its unload handlers where the tab's level asks for it.
    if (tp && browser->LocationURL() != kAboutBlank && !IsBlankAddress(tp->Tab().sURL) && browser->ReadyState() >= 1 &&
        browser->ReadyState() <= 4 && tp->Tab().iTrustLevel < 3)
        Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(browser, false, false, 0);
    if (n >= 1) {
        Slot[n].bRefreshingDoc = false;
        Slot[n].bSlotNavResetDone = false;
        Slot[n].bNavIconReset = false; // the same mark under the name the before-navigation handler reads
        Slot[n].bIconFetchStarted = false;
    }
    const bool isActive = tp && tp == Slots.pGlobalActiveTP;

    // Local files and folders: the tab shows the path before the load starts.
    if (IsInDDEModeFunc(URL) && !URL.trimmed().toUpper().startsWith(QStringLiteral("JAVASCRIPT:")))
        showLocalPathInTab(tp, URL, isActive);

    const TGoPlan plan = PlanGo(URL, Headers);
    if (plan.blankBranch) {
        // A blank tab goes back to the default level, unless the caller has just chosen one
        // through bTrustLevelPreset. With the button's Tag at 2 and the tab at 3, the tab changes
        // to 2; a Tag below 1 changes nothing, and without the button the default is 3. The preset
        // is spent below in either case.
        if (tp && !bTrustLevelPreset) {
            const int level = Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3;
            if (level >= 1 && tp->Tab().iTrustLevel != level)
                tp->ChangeTabPanelTrustStatusTo(level, false, QString());
            if (tp->Tab().bRediZevu)
                tp->ChangeRediZevUtatusTo(nullptr, false);
        }
        bTrustLevelPreset = false;
        if (MasterTimer)
            MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
        // A browser that is already blank is not navigated again, so no completion event can be
        // counted on to tidy the tab. That is why address, icon, caption and hints are written
        // here directly.
        if (browser->LocationURL() != kAboutBlank)
            browser->Navigate(kAboutBlank);
        if (tp) {
            tp->Tab().sURL = kAboutBlank;
            tp->Tab().sOpeningURL.clear();
            tp->Tab().iIconIndex = 0;
            tp->TitleLabel->setCaption(QString());
            SetControlHint(tp->TitleLabel, QString());
            SetControlHint(tp->PageGlyph, QString());
            if (isActive) {
                assignTitleBar(QString());
                setAddressBox(QString());
            }
        }
        return true;
    }

    QString shownForScript;
    if (plan.scriptAddress)
        shownForScript = browser->LocationURL();
    // Post data of nothing but white space counts as none and the request goes out without a body.
    // Other data is sent as given, untrimmed, in UTF-8.
    const QByteArray postBytes = PostData.trimmed().isEmpty() ? QByteArray() : PostData.toUtf8();
    if (plan.scriptAddress) {
        // The address box keeps showing the page the script runs in.
        QString shown = shownForScript == kAboutBlank ? QString() : shownForScript;
        // The start page is loaded from a file, and the browser reports that file's address. The
        // box shows the display address in its place, as it does when the user opens that page.
        if (shown.toUpper().contains(QStringLiteral("ABOUTS/CLICKS.HTM")))
            shown = sAboutClicks;
        if (isActive)
            setAddressBox(shown);
    }
    // Marks the next moments as the user's own navigation. The before-navigation handler passes
    // the ticks left to IsUnattendedSelfReload, which uses them among the facts that tell such a
    // navigation from a page reloading itself.
    if (MasterTimer)
        MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
    // Until its page reports, the tab is saved with the page it opens, not with what it shows
    // meanwhile. (A script runs in the page shown; a local file's path is the tab's address
    // already.)
    const bool opensPage = tp && !plan.scriptAddress && !IsInDDEModeFunc(URL);
    if (opensPage)
        tp->Tab().sOpeningURL = plan.url.trimmed();
    // sOpeningURL is written before this call because the completion handler clears it; written
    // afterwards, it could outlive a page that had already reported. If the browser refuses the
    // navigation, the address is taken back here, since no completion will come to do it.
    if (!browser->Navigate(plan.url, Flags.isEmpty() ? QVariant() : QVariant(Flags), TargetFrameName, postBytes,
                           plan.headers)) {
        if (opensPage)
            tp->Tab().sOpeningURL.clear();
        if (!Run.bShuttingDown && MasterTimer)
            MasterTimer->StopAnimationInclResetCorvalLogoAndResetProgBarProc();
        return false;
    }
    return true;
}

// The five fields form one note about a form post, which BeforeNavPOSTBelongsTo matches by slot
// and address. They are cleared together so that no old data can be read under a newer note.
void TNavigationModule::ResetBeforeNavPOSTFlags()
{
    bBeforeNavPOST = false;
    sBeforeNavPostHeaders.clear();
    sBeforeNavPostData.clear();
    iBeforeNavPostSlot = 0;
    sBeforeNavPostURL.clear();
}

// There is one note for all slots. A post in another tab replaces the earlier one, after which the
// first tab's slot and address no longer match and its data is gone.
void TNavigationModule::RememberBeforeNavPOST(int slot, const QString &url, const QString &headers, const QString &data)
{
    bBeforeNavPOST = true;
    iBeforeNavPostSlot = slot;
    sBeforeNavPostURL = url;
    sBeforeNavPostHeaders = headers;
    sBeforeNavPostData = data;
}

// Marks the slot whose link was moved into another tab. The next navigation that reaches the
// pending-stop loop of anyWBBeforeNavigate2, whichever tab it belongs to, stops this slot's
// browser and clears the mark. PhantomClickTheLinkPoint drops the mark without a stop.
void TNavigationModule::KeepSourceOfMovedLink(int n)
{
    if (n < 1 || n > kSlotCount)
        return;
    Slot[n].bStopPendingNav = true;
    Slot[n].bNavIconReset = true;
}

bool TNavigationModule::BeforeNavPOSTBelongsTo(int slot, const QString &url) const
{
    return DownloadHandOverRules::FormPostNoteMatches(bBeforeNavPOST, iBeforeNavPostSlot, sBeforeNavPostURL, slot, url);
}

// No browser gives the answer true, the same as a forbidden type, so a caller that obeys the
// answer leaves a missing page alone.
bool TNavigationModule::PageExtensionIsAnOleAutomationForbiddenType(TEmbeddedWB *browser) const
{
    if (!browser)
        return true;
    return NavDecisions::PageExtensionIsAnOleAutomationForbiddenType(browser->LocationURL());
}

bool TNavigationModule::PictureCaptureClickUnderWay(int n) const
{
    // Collects the state; the decision itself is made in PictureCaptureSuppressesNavigation. A
    // missing checkbox counts as unticked, a missing master timer as the picture store not
    // showing, and a missing picture module as -9 ticks, so each fact has a value whatever exists.
    TPictureCaptureFacts capture;
    capture.pictureStoreShown =
        MasterTimer && MasterTimer->IsPowerToolsPageShowingFunc(QStringLiteral("tsPictureStore"), 2);
    capture.activeSlot = n == activeSlot();
    capture.suppressNavChecked = Controls.cbSuppressNav4PicDL && Controls.cbSuppressNav4PicDL->isChecked();
    capture.clickToCaptureChecked = Controls.cbClick2CapturePic && Controls.cbClick2CapturePic->isChecked();
    capture.captureClickTicks = Pictures ? Pictures->iPicCaptureClickTicks : -9;
    return PictureCaptureSuppressesNavigation(capture);
}

// ---- before navigation -------------------------------------------------------------------------

void TNavigationModule::anyWBBeforeNavigate2(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL,
                                             const QVariant &Flags, const QString &TargetFrameName,
                                             const QByteArray &PostData, const QString &Headers, bool &Cancel)
{
    // The order of the steps below matters, because each early return leaves the later ones
    // undone. Resets that belong to the old page come first, then refusals and replaced addresses,
    // then downloads and moved links, and the recording of the new page last. A return with Cancel
    // untouched lets the navigation go on.
    const int n = slotOf(Sender);
    if (n == 0)
        return;
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    const bool topLevel = pDisp.topLevel;
    if (topLevel && n == activeSlot() && Pictures)
        Pictures->NoteActiveTabNavigation(500);
    // "Show this page's ads once" lasts until the tab goes to another page; a reload keeps it.
    if (topLevel && tp && Flags.toInt() != NAVKIND_RELOAD)
        tp->Tab().bAdPassOff = false;
    const QString urlText = URL;
    const QString sURL = ReplaceLonghandHexCharsWithCommonOnes(urlText).trimmed();
    if (topLevel) {
        RecordTopLevelDomain(n, urlText);
        // The new page's scripts run before the page is reported as arrived: their windows
        // are judged for the page they belong to.
        ApplyWindowsWithoutClickRule(
            Sender, urlText, urlText.trimmed().startsWith(QLatin1String("https:"), Qt::CaseInsensitive));
    }
    const bool localFile = IsInDDEModeFunc(urlText);
    // Only a local path uses the text with its escapes replaced. A web address keeps them, because
    // an escaped character and the plain one can name different pages.
    const QString sNavURL = localFile ? sURL : urlText.trimmed();

    // The one host known to crash the browser control.
    if (IsBlockedHost(QUrl(urlText.trimmed()).host())) {
        // The message page is a navigation of its own in the same browser, so the one under way
        // has to be cancelled for it.
        Cancel = true;
        Sender->Navigate(BlockedHostMessageAddress());
        return;
    }
    // During startup no location is read from the browser and a fixed text takes its place. The
    // self-reload test further down, which compares the two addresses, is skipped during startup
    // as well.
    const QString sLocURL = Run.bStartingUp ? QStringLiteral("n/a") : Sender->LocationURL().trimmed();
    if (!Run.bStartingUp)
        ResetAdStateForNavigation(n, topLevel);
    // Leaves Cancel untouched, so tabs can still be emptied while the program ends. The
    // windowGoingAway test further down would refuse this blank page too.
    if (Run.bShuttingDown && sNavURL == kAboutBlank)
        return;
    bool bActiveTPWasNil = false;
    if (Run.bStartingUp) {
        // The first navigation at startup can arrive before a tab has been made active. The first
        // slot's tab then takes the place, and bActiveTPWasNil carries this to
        // RecordTopLevelNavigationStart near the end of the handler.
        if (!Slots.pGlobalActiveTP) {
            Slots.pGlobalActiveTP = Slots.TP[1];
            bActiveTPWasNil = true;
        }
        if (TabSlots)
            TabSlots->TakeFirstSlotAsActiveBrowserIfNone();
    }
    if (n == activeSlot() && MasterTimer)
        MasterTimer->Arm(&TCountdowns::iDblClickMenuTicksLeft, -9);
    const QString sUpURL = sNavURL.toUpper();
    if (topLevel) {
        ResetPageStateForTopLevelNavigation(n);
        // The start page's display address loads the start-page file.
        if (!sAboutClicks.isEmpty() && sUpURL == sAboutClicks.toUpper()) {
            Cancel = true;
            Sender->Navigate(StartPageFile());
            return;
        }
    }
    // Links of the start page open in a new tab (or open the home page).
    if (tp && !sAboutClicks.isEmpty() && tp->Tab().sURL == sAboutClicks) {
        if (sURL.contains(QLatin1Char('#')) || tp->Tab().bRediZevu) {
            Cancel = true;
            sLinkUnderMouse = sURL.toUpper().contains(QStringLiteral("OPEN YOUR CORVAL HOME PAGE"))
                ? sHomePageURL
                : urlText.left(urlText.size() - 1);
            // The new tab takes its address from sLinkUnderMouse, so that has to be set before the
            // call. The second argument keeps the link from being answered with a replayed click.
            UserWantsNewTabNEW(false, true);
            return;
        }
        if (sURL.toUpper().contains(QStringLiteral("OPEN YOUR CORVAL HOME PAGE"))) {
            Cancel = true;
            if (MasterTimer)
                MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
            Go(Sender, sHomePageURL);
            return;
        }
    }
    // A jump to the page's own top only resets the busy animation.
    {
        const int hash = sNavURL.indexOf(QLatin1Char('#'));
        // This is a hash with nothing after it. In page.htm# the hash is at 8 and the size is 9,
        // so 8 == 9 - 1 holds, and page.htm is then compared with the location. The navigation is
        // not cancelled and still goes through the steps below.
        if ((sNavURL.isEmpty() || hash == sNavURL.size() - 1) &&
            sNavURL.left(qMax(0, sNavURL.size() - 1)) == Sender->LocationURL().trimmed() && MasterTimer) {
            if (n == activeSlot()) {
                Window.ResetToCorvalLogoIfNotShowing(false);
                MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 2);
            } else {
                MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 175);
            }
        }
    }
    if (IsScriptOnlyLink(sUpURL)) {
        Cancel = true;
        if (MasterTimer) {
            if (n == activeSlot())
                Window.ResetToCorvalLogoIfNotShowing(false);
            MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, n == activeSlot() ? 2 : 175);
        }
        return;
    }
    // Find-and-highlight anchors on the page already shown: a followed summary link, which F4
    // then continues from.
    bTagLinkClicked = false;
    if (sNavURL.contains(QStringLiteral("#CorvalTextTag")) && n == activeSlot())
        RecordFollowedHighlightLink(sNavURL, QString());
    // The part before the tag equals the address box, so the page stays and only the position in
    // it changes. The step is put into the back history and the handler ends before the work meant
    // for a new page.
    if (sNavURL.contains(QStringLiteral("#CorvalTextTag")) && Controls.editAddress &&
        sNavURL.left(sNavURL.indexOf(QStringLiteral("#CorvalTextTag"))) == Controls.editAddress->text().trimmed()) {
        RecordBackHistoryIfAllowed(n);
        return;
    }
    const QString ext = AddressExtension(sUpURL);
    if (topLevel && tp) {
        tp->Tab().iScriptErrCount = 0;
        MarkXmlPage(n, ext);
        // The newsfeed offer, on the active tab once a batch of tabs has loaded.
        if (Run.bMultiLoadComplete && n == activeSlot()) {
            const QString candidate = FeedOfferCandidate(sNavURL, ext);
            if (!candidate.isEmpty()) {
                const QString title =
                    ReplaceLonghandHexCharsWithCommonOnes(ReturnDomainFromURL(candidate) + QStringLiteral(" newsfeed"));
                Window.ResetToCorvalLogoIfNotShowing(false);
                if (MasterTimer)
                    MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 2);
                // The dialog holds this handler until it is answered, so the navigation waits
                // meanwhile. Cancel drops the navigation, Yes drops it and opens the form for
                // adding the feed, and No falls through to the ordinary steps.
                const int answer = MessageDlgCorval(
                    QStringLiteral("Probable RSS Newsfeed"),
                    QStringLiteral("\rAdd the following URL to the Corval Newsfeed Reader?\r\rNewsfeed:  ") + title +
                        QStringLiteral("\r\rNewsfeed URL:  \r") + candidate +
                        QStringLiteral("\r\r\r  (Press No to allow normal navigation)\r\r  (Press Cancel to cancel "
                                       "navigation)"),
                    kGlyphQuestion, kButtonsYesNoCancel, 0, TfrmMessageDlg::Variant::MainWindow);
                if (answer == kResultCancel) {
                    Sender->Stop();
                    Cancel = true;
                    return;
                }
                if (answer == kResultYes) {
                    Cancel = true;
                    Sender->Stop();
                    if (News)
                        News->ShowAddRSSFeedForm(false, title, candidate);
                    return;
                }
            }
        }
        ApplyZoneTrustForNavigation(n, Sender, sNavURL);
    }
    // One top-level navigation of the active RediZevu tab at a time.
    if (topLevel && n == activeSlot() && Slots.pGlobalActiveTP && Slots.pGlobalActiveTP->Tab().bRediZevu) {
        // A second navigation that arrives while the first is still being handled, for instance
        // while one of the dialogs below is open, is refused. This return stands before the guard
        // object is made, so the refused call does not release the flag that the running one
        // holds. Until a batch of tabs has loaded nothing is refused here.
        if (Run.bMultiLoadComplete && bRediZevuNavBusy) {
            cancelWithBusyReset(Cancel, n);
            return;
        }
        bRediZevuNavBusy = true;
    }
    // From here on every end of the handler releases that guard.
    struct TGuardRelease
    {
        bool &flag;
        ~TGuardRelease() { flag = false; }
    } rediZevuGuardRelease { bRediZevuNavBusy };
    if (sNavURL.startsWith(QStringLiteral("GetHRefFromAnchor"))) {
        cancelWithBusyReset(Cancel, n);
        return;
    }
    // A page that reloads itself while nobody looks is not let through.
    if (!Run.bStartingUp && topLevel && sNavURL != kAboutBlank && tp && MasterTimer) {
        TSelfReloadFacts reload;
        reload.location = sLocURL;
        reload.navUrl = sNavURL;
        // Go and AnyWBRefresh arm this countdown with 20, so a navigation shortly after either of
        // them is known to be wanted by the user.
        reload.userNavTicksLeft = MasterTimer->Ticks(&TCountdowns::iUserNavTicksLeft);
        reload.userNewWindowTicksLeft = MasterTimer->Ticks(&TCountdowns::iNewWindowTicks);
        reload.secure = tp->Tab().bSecure;
        // Both have to hold for the page to count as looked at: this window is the active one and
        // the application itself has the user's attention.
        reload.inFront =
            Window.Window().isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive;
        if (IsUnattendedSelfReload(reload)) {
            cancelWithBusyReset(Cancel, n);
            return;
        }
    }
    // Closing tabs and a hidden window: only blank pages load.
    if ((Run.bClosingAllTabs && !IsBlankAddress(sNavURL)) || windowGoingAway() ||
        (!Window.Window().isVisible() && !Run.bStartingUp)) {
        cancelWithBusyReset(Cancel, n, 75);
        return;
    }
    if (Run.bClosingAllTabs) {
        // While all tabs are closing, only a blank page gets this far. It may load when the active
        // layer is down to exactly one tab; with any other count it is cancelled.
        if (Slots.iLayerTabCount[Slots.iActiveLayer] != 1)
            cancelWithBusyReset(Cancel, n);
        sHRefUnderMouse.clear();
        if (Pictures)
            Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        return;
    }
    bool bScriptLinkFromMenu = false;
    if (n == activeSlot() && bCtxMenuLinkPending && topLevel) {
        // The link under the pointer is judged here because sLinkUnderMouse is cleared a few steps
        // below for the active tab. The answer is kept for the RediZevu routing near the end, and
        // the pending mark is used up whatever it is.
        bScriptLinkFromMenu = TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(
            sLinkUnderMouse, Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().sURL : QString(), false);
        bCtxMenuLinkPending = false;
    }
    // A navigation that is not the active tab's own script link under the pointer ends a
    // pending user request for a window.
    if (topLevel &&
        !(n == activeSlot() && sNavURL == sLinkUnderMouse &&
          TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(
              sLinkUnderMouse, Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().sURL : QString(), false)))
        bNewWindowUserRequested = false;
    if (n == activeSlot())
        sLinkUnderMouse.clear();
    // Script close links.
    switch (ScriptCloseLinkAction(sUpURL, n == activeSlot(), topLevel)) {
    case TCloseLinkAction::None:
        break;
    case TCloseLinkAction::CancelOnly:
        Cancel = true;
        if (MasterTimer)
            MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 175);
        if (Pictures)
            Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        return;
    case TCloseLinkAction::AskThenClose:
        // Cancel is set before the question is asked. With No the tab stays open and the close
        // link still does not run; with Yes the case below closes the tab.
        Cancel = true;
        if (MessageDlgCorval(QStringLiteral("Confirm"),
                             QStringLiteral("\rA frame of this page asks to close the tab.\r\rClose the tab?"),
                             kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
            return;
        [[fallthrough]];
    case TCloseLinkAction::CloseTab:
        Cancel = true;
        TabSlots->Closethistab2Click(Sender);
        return;
    }
    // Media and document files, and form posts that download a file.
    if (!Slot[n].bBackFwdNav && Downloads &&
        Downloads->ExamineFileAndFormPost(Sender, n, sNavURL, ext, topLevel, PostData, Headers, Cancel))
        return;
    // Neither kind goes through the routing and page bookkeeping below. An FTP address still
    // counts as a place to come back from, whereas a mail link opens no page and leaves no history
    // entry.
    if (sUpURL.startsWith(QStringLiteral("FTP")) || sUpURL.startsWith(QStringLiteral("MAILTO"))) {
        sHRefUnderMouse.clear();
        if (sUpURL.startsWith(QStringLiteral("FTP")))
            RecordBackHistoryIfAllowed(n);
        return;
    }
    if (n == activeSlot() && Slots.pGlobalActiveTP && !Slots.pGlobalActiveTP->Tab().bRediZevu && MasterTimer)
        MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 175);
    // Resets the address kept for a link that is to open in a tab of its own. UserWantsNewTabNEW
    // looks at that address first and turns to the link under the pointer when it is blank, so an
    // old one would win over the user's link.
    if (TabSlots)
        TabSlots->SetPendingTabURL(n, kAboutBlank);
    // A history step ends here: it must not be taken for a moved link or a picture capture.
    // bBackFwdNav stays set, because the completion handler still needs it for the icon and the
    // thumbnail.
    if (Slot[n].bBackFwdNav) {
        sHRefUnderMouse.clear();
        return;
    }
    // The active RediZevu tab trying again the address whose navigation was moved away.
    if (n == activeSlot() && Slots.pGlobalActiveTP && Slots.pGlobalActiveTP->Tab().bRediZevu &&
        sNavURL == sRedirectedNavURL && !IsBlankAddress(sNavURL)) {
        // The address is forgotten together with the refusal, so one try is stopped and the next
        // one for the same address passes this test.
        Cancel = true;
        Sender->Stop();
        cancelWithBusyReset(Cancel, n);
        sRedirectedNavURL.clear();
        sHRefUnderMouse.clear();
        if (Pictures)
            Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        return;
    }
    sRedirectedNavURL.clear();
    // A click that captures a linked picture does not also follow the link.
    if (PictureCaptureClickUnderWay(n)) {
        Cancel = true;
        Sender->Stop();
        cancelWithBusyReset(Cancel, n);
        return;
    }
    if (localFile) {
        PresentLocalFileNavigation(n, sNavURL, topLevel);
        return;
    }
    // Pending stops of other slots (a link moved into a tab of its own).
    for (int k = 1; k <= kSlotCount; ++k) {
        // The mark may belong to any slot, so all of them are searched and not just the one
        // navigating. It is cleared before the stop and therefore works once. A slot whose browser
        // has gone loses its mark without a stop.
        if (!Slot[k].bStopPendingNav)
            continue;
        Slot[k].bStopPendingNav = false;
        if (TEmbeddedWB *wb = browserOf(k))
            wb->Stop();
        // Remembers the address now under way, so that the retry test above recognises it if the
        // active RediZevu tab asks for it again.
        sRedirectedNavURL = sNavURL;
    }
    // A RediZevu tab moves the link the user clicked into a new tab; a script link chosen from
    // the page's menu gets the user's click replayed.
    {
        TRediZevuFacts rz;
        rz.tabRediZevu = tp && tp->Tab().bRediZevu;
        // The next free slot is looked up only for a RediZevu tab. Here 0 therefore stands both
        // for a tab that needs no slot and for a window that has none free.
        rz.freeSlot = rz.tabRediZevu && TabSlots ? TabSlots->GetNextAvailablePanel() : 0;
        rz.bypassOnce = bBypassRediZevuOnce;
        rz.tabIsActive = tp && tp == Slots.pGlobalActiveTP;
        rz.tabSwitchInProgress = MasterTimer && MasterTimer->state.bTabSwitchInProgress;
        rz.userClicked = MasterTimer && MasterTimer->state.bUserClicked;
        rz.scriptLinkFromMenu = bScriptLinkFromMenu;
        rz.navIsScriptLink =
            TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(sNavURL, tp ? tp->Tab().sURL : QString(), false);
        const TRediZevuRoute route = RediZevuRoute(rz);
        // The route says whether the one-time bypass was used. A navigation that had no need of it
        // leaves it in place for the link it was meant for.
        if (route.consumeBypass)
            bBypassRediZevuOnce = false;
        switch (route.action) {
        case TRediZevuAction::Continue:
            break;
        case TRediZevuAction::CancelTabSwitch:
            cancelWithBusyReset(Cancel, n);
            return;
        case TRediZevuAction::ScriptLink:
            if (bScriptLinkFromMenu) {
                // Has to be set before the replayed click below, because the page's script may ask
                // for its window as soon as it gets the click, and that window then counts as
                // requested by the user.
                bNewWindowUserRequested = true;
                iFavButtonsHoverTicks[0] = -9;
                Favourites->ShowHideFavButtonsChecksForOnOffFlags(false);
                bUserClickMark = true;
                PhantomClickTheLinkPoint();
            } else {
                bNewWindowUserRequested = false;
            }
            if (tp)
                tp->Tab().bDocParsed = false;
            if (Pictures)
                Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
            return;
        case TRediZevuAction::MoveToNewTab:
            if (Downloads &&
                Downloads->MoveLinkToNewRediZevuTab(Sender, n, rz.freeSlot, sNavURL, sLocURL, PostData, Cancel))
                return;
            break; // not moved: the link opens in the tab itself
        }
    }
    // A frame's navigation ends here. All that follows changes the tab as a whole, such as its
    // icon state and its captured caption, and the page around the frame stays.
    if (!topLevel) {
        if (TargetFrameName == QStringLiteral("window"))
            RecordBackHistoryIfAllowed(n);
        return;
    }
    RecordTopLevelNavigationStart(n, sNavURL, bActiveTPWasNil);
    // A script link runs in the page already shown, so the icon state and the before-navigation
    // marks are not reset for it. The user is told of possible trouble only in the active tab, and
    // only when its trust level is 1 and the zone's level is below 3.
    if (TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(sNavURL, tp ? tp->Tab().sURL : QString(), false)) {
        if (n == activeSlot() && tp && tp->Tab().iTrustLevel == 1 && tp->Tab().iZoneTrustLevel < 3)
            MessageDlgCorval(sJungleModeName + QStringLiteral(" Mode/Trust Level Alert"),
                             QStringLiteral("\r\rThe link you just clicked may not navigate properly without "
                                            "Javascript activated.\r\r(navigating this link successfully may require a "
                                            "higher page security mode/trust level setting)\r"),
                             kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(Sender, false, false, 0);
        return;
    }
    UpdateCapturedTabState(tp, sNavURL, TargetFrameName);
    // The browser still holds the page being left at this point, so it is that page's handlers
    // that are taken off before the new document replaces it.
    Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(Sender, false, false, 0);
    ResetSlotIconStateOnce(n);
    ClearBeforeNavMarks(n);
}

// ---- navigation complete -----------------------------------------------------------------------

void TNavigationModule::anyWBNavigateComplete2(TEmbeddedWB *Sender, const TWebDispatch &pDisp, const QString &URL)
{
    bNewWindowByContextMenu = false;
    const bool local = IsInDDEModeFunc(URL);
    const QString address = local ? ReplaceLonghandHexCharsWithCommonOnes(URL).trimmed() : URL.trimmed();
    // The page reports an address of its own: from now on the tab is saved with what it shows.
    // A blank page reported meanwhile (the browser's own first page, answered late) is not the
    // page being opened.
    if (pDisp.topLevel && !IsBlankAddress(address))
        if (TTabPanel *reporting = TabSlots->GetTabPanelFromPanelNumFunc(slotOf(Sender)))
            reporting->Tab().sOpeningURL.clear();
    // The opening address has been cleared by now even when tabs are closing, so a tab saved
    // during the closing has the page it really showed. Nothing visible is updated after this
    // point in that state.
    if (Run.bClosingAllTabs || (MasterTimer && MasterTimer->state.bClosingMultipleTabs) || windowGoingAway())
        return;
    // Go has already put a local path into the tab before the load. The steps below work out zone,
    // caption and history from a web address and do not apply to a path.
    if (local)
        return;
    const QString up = address.toUpper();
    if (up.startsWith(QStringLiteral("FTP")) || up.startsWith(QStringLiteral("MAILTO")))
        return;
    const int n = slotOf(Sender);
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (n == 0 || !tp)
        return;
    if (pDisp.topLevel && n == activeSlot() && Pictures)
        Pictures->NoteActiveTabNavigation(500);
    // The hook's mouse-move reactions follow the active tab's new page.
    if (pDisp.topLevel && n == activeSlot())
        CheckAndSetPiggyPageMouseMoveInterval(address);
    if (address.contains(QStringLiteral("#CorvalTextTag")) && Controls.editAddress &&
        address.left(address.indexOf(QStringLiteral("#CorvalTextTag"))) == Controls.editAddress->text().trimmed()) {
        // A summary link moved inside the page (no navigation was announced for it).
        if (n == activeSlot() && !bTagLinkClicked)
            RecordFollowedHighlightLink(address, QString());
        return;
    }
    if (!pDisp.topLevel) {
        // A history step may move only a frame, and then no top-level completion follows to clear
        // the mark. Left set, it would make the slot's next ordinary link skip the download
        // examination.
        Slot[n].bBackFwdNav = false;
        return;
    }
    Slot[n].bIconRequested = false;
    // Each top-level completion that gets this far adds one, so blank pages, reloads and history
    // steps are counted as well as new pages.
    ++iPageCount;
    // The bottom bar's counter of the pages browsed since the start.
    if (Controls.lblPageCount)
        Controls.lblPageCount->setText(QString::number(iPageCount));

    // Trust level from the address's zone (the active tab's zone icon shows it).
    applyZoneTrustOnCompletion(Sender, tp, address);
    if (address == kAboutBlank && Groups)
        Groups->GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(false);

    // The feeds, the base address and the parse mark describe the page that has just been
    // replaced. They are emptied before anything reads the new document, so that its links are not
    // resolved against the old base.
    tp->Tab().bDocParsed = false;
    tp->Tab().slistNewsfeeds.clear();
    tp->Tab().sBaseRef.clear();
    if (n == activeSlot()) {
        if (TabSlots)
            TabSlots->FollowActiveDocument(Sender);
        if (Controls.btnRSSAvailable && Controls.btnRSSAvailable->isVisible()) {
            Controls.btnRSSAvailable->hide();
            Favourites->ChangeEditAddressWidthProcPerbtnRSSVisibility(
                Controls.ImageURLBackMiddle ? Controls.ImageURLBackMiddle->width() : 0, false);
        }
        if (!Run.bStartingUp && Run.bMultiLoadComplete && Controls.pnlControls)
            RedrawWindowNowUnlessLocked(Controls.pnlControls);
    }
    bCtxMenuLinkPending = false;
    // The layer button's tab count is hidden while the layer's only tab is blank.
    if (TabSlots && Slots.iActiveLayer >= 1 && Slots.iActiveLayer <= 3) {
        const int layer = Slots.iActiveLayer;
        if (QLabel *count = TabSlots->lblLayerButton[layer])
            count->setVisible(!(Slots.iLayerTabCount[layer] == 1 && IsBlankAddress(address)));
        TabSlots->AdjustAlignmentOfLayerCountLabels(layer);
    }

    // A new site: generic icon and an empty caption first.
    if (ReturnDomainFromURL(tp->Tab().sURL) != ReturnDomainFromURL(address)) {
        // Only a change of domain gets here, so pages of one site keep their icon. The test above
        // needs the tab's former address, so it has to stay ahead of the line that assigns the new
        // one. A visit from the visited list keeps the icon the tab has.
        if (!bNavFromVisitedList) {
            if (TabSlots)
                TabSlots->SetGlyphsForPassedTabPanel(n, 0);
            tp->Tab().iIconIndex = 0;
        }
        tp->TitleLabel->setCaption(QString());
        SetControlHint(tp->TitleLabel, QString());
        if (tp == Slots.pGlobalActiveTP)
            assignTitleBar(QString());
    }
    bNavFromVisitedList = false;

    // Starts out true for web addresses. NavigationCaption receives a pointer to it and can change
    // it, and the final value goes into bThumbCandidate at the end of this handler.
    bool thumb = address.toUpper().startsWith(QStringLiteral("HTTP"));
    TCaptionFacts facts;
    facts.address = address;
    facts.title = Sender->LocationName();
    facts.fileName = GetFilenameFromUrl(address);
    facts.ext = ReturnTheURLExtFunc(address);
    facts.isPicture = IsImageFileURLFunc(address);
    QString caption = NavigationCaption(facts, sBlankPageText, &thumb);
    caption = FinishNavigationCaption(cleanCaption(caption));
    tp->TitleLabel->setCaption(caption);
    tp->Tab().sURL = address;
    SetControlHint(tp->TitleLabel, ReplaceLonghandHexCharsWithCommonOnes(address));
    SetControlHint(tp->PageGlyph,
                   caption + QStringLiteral("\r") + sFiveSpaces +
                       ReplaceLonghandHexCharsWithCommonOnes(address).trimmed() + sTwoSpaces);
    if (tp == Slots.pGlobalActiveTP)
        assignTitleBar(caption);

    if (!IsBlankAddress(address)) {
        if (TabSlots)
            GuardedStep([&] {
                // The entry is written before the page is tested for being an error page, so a
                // failed address is kept in the tab's history too. It carries the trust level and
                // the RediZevu state along with the address.
                TabSlots->AddURLToWBPanelBackHistory(n, tp->Tab().iTrustLevel, tp->Tab().bRediZevu,
                                                     QDateTime::currentDateTime(), tp->Tab().sURL, caption,
                                                     tp->Tab().iIconIndex);
            });
        // An error page gets the caption for errors and no snapshot, since its text is the
        // browser's message and not the content of the address.
        if (IsErrorPage(address, caption))
            assignErrorCaption(n);
        else {
            // The steps that need the page's text run when the engine hands it over, as long as
            // the slot still shows this page.
            snapshotWhenReady(n, Sender, address, caption, tp->Tab().bIconThreadFlag,
                              (Sender->DownloadOptions & DLCTL_NO_SCRIPTS) != 0, 0);
        }
        Slot[n].bRefreshingDoc = false;
    }

    // Closing steps.
    Slot[n].sTabURL = address;
    if (IsBlankAddress(address)) {
        Slot[n].sTabURL.clear();
        Slot[n].sTabTitle = sBlankPageText;
    } else {
        Slot[n].sTabTitle = tp->TitleLabel->Caption().trimmed();
    }
    if (TabSlots)
        TabSlots->RememberFormerAddress(n, Slot[n].sTabURL);
    // For a blank page sTabURL is empty, so the tab falls back to the reported address. The tab
    // then holds the browser's blank address while the slot record and the address box hold an
    // empty text.
    tp->Tab().sURL = Slot[n].sTabURL.isEmpty() ? address : Slot[n].sTabURL;
    // The box is written only while iAddressEditPanelNum is 0. With any other value a page that
    // arrives does not replace the text in it.
    if (n == activeSlot() && iAddressEditPanelNum == 0)
        setAddressBox(Slot[n].sTabURL);
    if (Slot[n].bBackFwdNav && TabSlots)
        TabSlots->DisplayCacheFavIconSpecifiedTab(Slot[n].sTabURL, n);
    // The flag is good for one page. Its value was already handed to snapshotWhenReady above, so
    // clearing it here does not take it away from that page's delayed steps.
    tp->Tab().bIconThreadFlag = false;
    if (iAddressEditPanelNum == 0 && Controls.editAddress && IsBlankAddress(Controls.editAddress->text()))
        setAddressBox(QString());
    // Both marks are copied before they are cleared, because the thumbnail decision below still
    // needs them. A page qualifies only if NavigationCaption left thumb true and it was reached
    // neither by a history step nor by a refresh.
    const bool backFwd = Slot[n].bBackFwdNav;
    const bool refresh = Slot[n].bRefreshNav;
    Slot[n].bBackFwdNav = false;
    Slot[n].bRefreshNav = false;
    Slot[n].bThumbCandidate = thumb && !backFwd && !refresh;
    Slot[n].bTakeNextTitle = false;
}

// ---- status events -----------------------------------------------------------------------------

void TNavigationModule::anyWBTitleChange(TEmbeddedWB *Sender, const QString &Text)
{
    if (windowGoingAway())
        return;
    const int n = slotOf(Sender);
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!tp)
        return;
    const QString location = Sender->LocationURL();
    QString caption = TitleChangeCaption(Text, location, ReturnTheURLExtFunc(location));
    if (caption.isEmpty())
        return;
    caption = cleanCaption(caption);
    if (caption.trimmed() == kAboutBlank)
        caption = sBlankPageText;
    caption = FinishTitleCaption(caption);
    // The title of an error page often arrives after the navigation completed: the tab then
    // keeps (or gets) its error caption instead of the plain title.
    if (!IsBlankAddress(location) && IsErrorPage(location, caption)) {
        assignErrorCaption(n);
        return;
    }
    // A tab opened for a new window keeps its captured caption until the page's own title comes
    // (the engine names a page without one after its address); the page's completion ends the
    // wait in any case.
    if (Slot[n].bFirstTitleCaptured && TitleIsOnlyTheAddress(Text, location)) {
        // The caption is built from the current time, so it is made once and kept. Further title
        // events of the same wait then show the same caption, where a new one could differ with
        // the clock.
        if (Slot[n].sCapturedCaption.isEmpty())
            Slot[n].sCapturedCaption = CapturedWindowCaption(QTime::currentTime());
        tp->TitleLabel->setCaption(Slot[n].sCapturedCaption);
    } else {
        Slot[n].bFirstTitleCaptured = false;
        tp->TitleLabel->setCaption(caption);
        SetControlHint(tp->PageGlyph,
                       caption + QStringLiteral("\r") + sFiveSpaces + ControlHint(tp->TitleLabel).trimmed() +
                           sTwoSpaces);
    }
    if (n >= 1) {
        // The title is read back from the label and not taken from caption, since the label may be
        // showing the captured caption instead.
        Slot[n].sTabTitle = tp->TitleLabel->Caption().trimmed();
        // The history entry was made at completion with the caption known then, and a real title
        // that comes later replaces it there. Captured captions and blank pages are kept out of
        // the history.
        if (!Slot[n].bFirstTitleCaptured && !IsBlankAddress(location))
            TabSlots->RetitleLatestPanelHistory(n, location, caption);
    }
    if (tp == Slots.pGlobalActiveTP)
        assignTitleBar(tp->TitleLabel->Caption());
}

void TNavigationModule::anyWBCommandStateChange(TEmbeddedWB *Sender, int Command, bool Enable)
{
    const int n = slotOf(Sender);
    if (windowGoingAway() || n == 0 || (Command != CSC_NAVIGATEBACK && Command != CSC_NAVIGATEFORWARD))
        return;
    // Every slot keeps what its browser or its own history allows; the buttons follow the
    // active slot.
    const bool back = Command == CSC_NAVIGATEBACK;
    const TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    // The tab's own history counts beside the browser's. If the browser reports back as disabled
    // but slistBackHist holds one address, the result is still true and the button stays usable.
    const bool on = Enable || (tp && !(back ? tp->Tab().slistBackHist : tp->Tab().slistFwdHist).isEmpty());
    if (TabSlots)
        TabSlots->SetSlotCanGoBackOrForward(n, back, on);
    if (n != activeSlot())
        return;
    QWidget *button = back ? static_cast<QWidget *>(Controls.btnBack) : static_cast<QWidget *>(Controls.btnFwd);
    if (button && button->isEnabled() != on)
        button->setEnabled(on);
}

void TNavigationModule::anyWBProgressChange(TEmbeddedWB *Sender, int Progress, int ProgressMax)
{
    // A maximum of 0 or less gives no ratio to draw, and a progress of -1 carries no position.
    // Such reports leave both the bar and the tab's small indicator as they were.
    if (ProgressMax <= 0 || Progress == -1)
        return;
    const int n = slotOf(Sender);
    if (n == 0)
        return;
    if (n != activeSlot()) {
        if (TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n); tp && tp->ProgressInd) {
            const TIndicatorGeometry g = BackgroundProgressIndicator(Progress, ProgressMax);
            tp->ProgressInd->move(tp->ProgressInd->x(), g.top);
            tp->ProgressInd->resize(tp->ProgressInd->width(), g.height);
        }
        return;
    }
    if (!Controls.ProgressBar1)
        return;
    QProgressBar *bar = Controls.ProgressBar1;
    // The maximum goes in before the value, because QProgressBar ignores a value outside its
    // range. The value is also capped: a report of 120 out of 100 is shown as 100, where 120 would
    // have changed nothing.
    bar->setMaximum(ProgressMax);
    bar->setValue(qMin(Progress, ProgressMax));
    if (Progress <= 1) {
        // Here too the maximum comes first. Against a smaller maximum from the report, 10000 would
        // be out of range and ignored.
        bar->setMaximum(10000);
        bar->setValue(10000);
    }
    if (!bar->isVisible())
        bar->show();
}

void TNavigationModule::anyWBSetSecureLockIcon(TEmbeddedWB *Sender, int SecureLockIcon)
{
    QWidget *padlock = Controls.pnlSecureIcon;
    // While the tabs or the window are closing the padlock is only hidden. The tab's own secure
    // state is left alone, and no slot or panel is looked up any more.
    if (Run.bClosingAllTabs || Run.bShuttingDown || Run.bDestroying) {
        if (padlock)
            padlock->hide();
        return;
    }
    const int n = slotOf(Sender);
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!tp)
        return; // nothing to mark; the next report of the tab's browser sets it
    // The window's padlock follows the active tab only; a background tab keeps its state for the
    // moment it becomes active.
    tp->Tab().bSecure = SecureLockIcon != 0;
    if (!Slots.pGlobalActiveTabsWB) {
        if (padlock)
            padlock->hide();
        return;
    }
    // A tab that turns secure leaves the RediZevu state, so its links are no longer moved into new
    // tabs by the before-navigation handler.
    if (tp->Tab().bSecure && tp->Tab().bRediZevu)
        tp->ChangeRediZevUtatusTo(nullptr, false);
    if (n == activeSlot())
        TabSlots->ShowSecureIconForActiveTab(tp);
}

void TNavigationModule::anyWBWindowClosing(TEmbeddedWB *Sender, bool, bool &Cancel)
{
    Cancel = true; // the control never closes itself
    // A page may close only the tab in front; the request of a background tab is dropped. The test
    // for 0 is needed because activeSlot can be 0 too, and a browser without a tab would otherwise
    // match it.
    if (slotOf(Sender) != 0 && slotOf(Sender) == activeSlot())
        TabSlots->Closethistab2Click(Sender);
}

void TNavigationModule::AnyWBRefresh(TEmbeddedWB *, int CmdID, bool &Cancel)
{
    if (MasterTimer)
        MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
    // For these two commands the browser's own refresh is cancelled and btnRefreshClick does the
    // work, so the reload takes the same path as the button. Other commands go on in the browser,
    // with just the countdown armed.
    if (CmdID == 6041 || CmdID == 6042) {
        Cancel = true;
        btnRefreshClick();
    }
}

// ---- script messages and errors ----------------------------------------------------------------

HRESULT TNavigationModule::anyWBShowMessage(TEmbeddedWB *, const QString &lpstrText, const QString &lpstrCaption,
                                            quint32 dwType, const QString &, quint32, int &plResult)
{
    // Set before any return, so that each way out without a box answers the page with IDCANCEL,
    // while the call itself still reports Ok.
    plResult = WebBox::IDCANCEL;
    TPageMessageFacts route;
    route.closingOrGoingAway =
        Run.bClosingAllTabs || (MasterTimer && MasterTimer->state.bClosingMultipleTabs) || windowGoingAway();
    route.minimized = Window.Window().isMinimized();
    route.suppressed = PageMessageSuppressed(lpstrText);
    switch (PageMessageRoute(route)) {
    case TPageMessageRoute::NoBox:
        return WebResult::Ok;
    case TPageMessageRoute::Test:
        break;
    }
    // The marks go up before the wording is tested, because that test may put a question to the
    // user, which is a window of the program's own. Both ways out below have to take them down
    // again.
    bOwnWindowOpening = true;
    bOwnDialogShowing = true;
    // A page's box is the platform's own and never goes through the popup blocker; its wording
    // may still keep it away. "No" to the question only keeps this one box away: the page, the
    // tab and the program go on.
    const bool suspicious =
        Protection && Protection->TestForMalWareDialogVerbg(lpstrCaption + QStringLiteral(" - ") + lpstrText);
    if (suspicious) {
        bOwnDialogShowing = false;
        bOwnWindowOpening = false;
        return WebResult::Ok;
    }
    const quint32 style = PageMessageBoxStyle(dwType);
    // The lowest four bits of the style carry the buttons and the next four the icon, so 0x31
    // splits into 1 and 0x30. A button set other than OK and Cancel is shown as a lone OK.
    const bool okCancel = (style & 0x0F) == WebBox::MB_OKCANCEL;
    ModalRequest request;
    request.kind = QStringLiteral("message");
    request.title = QStringLiteral("Corvalon");
    request.text = lpstrText;
    request.options = okCancel ? QStringList { QStringLiteral("OK"), QStringLiteral("Cancel") }
                               : QStringList { QStringLiteral("OK") };
    // The answer for a box that is dismissed without a choice. A box with only OK offers the page
    // no way to be refused, so there dismissal counts as OK.
    ModalAnswer cancelled;
    cancelled.result = okCancel ? WebBox::IDCANCEL : WebBox::IDOK;
    QWidget *owner = &Window.Window();
    const ModalAnswer answer = ModalSeam::run(
        request,
        [&] {
            QMessageBox box(owner);
            box.setWindowTitle(request.title);
            // The page's text as written: a page cannot draw headings or pictures into the box.
            box.setTextFormat(Qt::PlainText);
            box.setText(lpstrText);
            const quint32 glyph = style & 0xF0;
            box.setIcon(glyph == 0x10                             ? QMessageBox::Critical
                            : glyph == WebBox::MB_ICONQUESTION    ? QMessageBox::Question
                            : glyph == WebBox::MB_ICONEXCLAMATION ? QMessageBox::Warning
                            : glyph == 0x40                       ? QMessageBox::Information
                                                                  : QMessageBox::NoIcon);
            box.setStandardButtons(okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
            ModalAnswer a;
            a.result = box.exec() == QMessageBox::Ok ? WebBox::IDOK : WebBox::IDCANCEL;
            return a;
        },
        cancelled);
    plResult = answer.result;
    ++iPageMessagesShown;
    bOwnDialogShowing = false;
    bOwnWindowOpening = false;
    return WebResult::Ok;
}

void TNavigationModule::anyWBScriptError(TEmbeddedWB *Sender, const QString &, const QString &, const QString &,
                                         const QString &ErrorMessage, const QString &, bool &ContinueScript,
                                         bool &ShowDialog)
{
    // The answers for an error without a tab are set first: the script goes on and no dialog
    // appears. For a tab, ScriptErrorDecision can still change the first of them.
    ContinueScript = true;
    ShowDialog = false;
    const int n = slotOf(Sender);
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(n);
    if (!tp)
        return;
    // Counts the errors since the tab's last top-level navigation, which sets the count back to 0.
    // The decision below gets the number with this error included.
    tp->Tab().iScriptErrCount += 1;
    TScriptErrorFacts facts;
    facts.count = tp->Tab().iScriptErrCount;
    facts.message = ErrorMessage;
    facts.secure = tp->Tab().bSecure;
    facts.shuttingDown = windowGoingAway();
    facts.closingAllTabs = Run.bClosingAllTabs;
    facts.multiLoadComplete = Run.bMultiLoadComplete;
    facts.activeSlot = n == activeSlot();
    const TScriptErrorAnswer answer = ScriptErrorDecision(facts);
    ContinueScript = answer.continueScript;
    if (answer.notify && MasterTimer) {
        MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 85);
        MasterTimer->ShowNotifyPanel(true, 4, 1, QString());
    }
}

// ---- opening tabs ------------------------------------------------------------------------------

void TNavigationModule::PhantomClickTheLinkPoint()
{
    // One replay at a time: for 250 ms after a click further calls do nothing. This stops a loop
    // in which the replayed click causes a navigation that asks for another replay.
    if (bPhantomClickDone || (MasterTimer && MasterTimer->state.bTabSwitchInProgress))
        return;
    const int n = activeSlot();
    if (TEmbeddedWB *wb = browserOf(n)) {
        // The click goes to the page's own input widget, as a real click would.
        QWidget *target = wb->focusProxy() ? wb->focusProxy() : wb;
        // The point is used as a position inside the target widget and mapped from there to the
        // screen, so ptLinkPoint has to be kept in the page widget's coordinates.
        const QPointF at(ptLinkPoint);
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the two events can live on
        // the stack. Press has to come before release for the pair to count as a click.
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    if (MasterTimer) {
        // Set after the events are sent, so that the navigation they lead to is routed as a click
        // of the user. UserWantsNewTabNEW clears the mark again.
        MasterTimer->state.bUserClicked = true;
        MasterTimer->Arm(&TCountdowns::iUserClickTicksLeft, 30);
    }
    bPhantomClickDone = true;
    // The window is the context object, so the call is dropped if the window is destroyed within
    // the 250 ms.
    QTimer::singleShot(250, &Window.Window(), [this] { bPhantomClickDone = false; });
    bNewWindowByContextMenu = false;
    // A pending stop of any slot would otherwise be carried out by the very navigation that this
    // click starts.
    for (TSlotRecord &slot : Slot)
        slot.bStopPendingNav = false;
    if (n >= 1 && n <= kSlotCount) {
        Slot[n].bNavIconReset = false;
        Slot[n].bIconRequested = false;
    }
}

// Takes the presses on the add-tab panel's parts and is also called with a null sender to make a
// tab for a navigation. The test for a free slot comes before the right button's menu, so with all
// slots in use the message shows for that button too.
void TNavigationModule::btnBlankTabMouseDown(QObject *Sender, Qt::MouseButton Button)
{
    if (Button == Qt::MiddleButton || windowGoingAway())
        return;
    if (!TabSlots || TabSlots->GetNextAvailablePanel() == 0) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\r  There are no free tabs available"),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (Button == Qt::RightButton) {
        TabSlots->ShowPopupNewTabOptions(QCursor::pos());
        return;
    }
    // The home picture goes through the navigation method, which comes back here with a null
    // sender to make the tab. The null sender fails this test, so the two do not call each other
    // endlessly.
    if (Sender && Sender->objectName() == QStringLiteral("imageNewTabHome")) {
        NavToURLInCurrentORNextAvailTabifTRUE(true, sHomePageURL, 3, false, QString(), false);
        return;
    }
    if (!BeginBlankTab())
        return;
    // The address box takes the keyboard only when the user asked for an empty tab. When
    // bNewTabForNavigation is set, an address is loaded into the tab right afterwards and the
    // focus stays where it is.
    if (!bNewTabForNavigation && Window.Window().isVisible() && Controls.editAddress)
        Controls.editAddress->setFocus();
    if (TabSlots)
        TabSlots->MakeNewBlankTabAndSetBlankPageGlyphsAndCaptions();
    EndBlankTab();
}

// Opens a blank tab, or the link in sLinkUnderMouse, in the next free slot of the active layer.
// Script links are refused or replayed first; then address and trust level are chosen, the tab is
// made, put beside its source, and the right tab is brought to the front. With bNoScriptReplay a
// script link is treated like any other address.
void TNavigationModule::UserWantsNewTabNEW(bool bBlank, bool bNoScriptReplay)
{
    // A request from the page menu of a mini browser window: its link is that window's, and the
    // mark is used up by this request however it ends.
    const bool fromMiniBrowser = MasterTimer && MasterTimer->state.iMenuFromBrowsePop;
    struct TMiniBrowserMarkReset
    {
        TPeer<TMasterTimerPort> &timer;
        ~TMiniBrowserMarkReset()
        {
            if (timer)
                timer->state.iMenuFromBrowsePop = false;
        }
    } miniBrowserMarkReset { MasterTimer };
    if (fromMiniBrowser && !bBlank) {
        // A script link runs only in its own page: there is no click of a tab's page to replay.
        if (TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(sLinkUnderMouse, QString(), false)) {
            SimpleCorvalInfoMessage(
                QStringLiteral("\r\rCan't launch a javascript link into a new tab from a popup window."),
                TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        // Each slot's pending address is emptied, because the code below prefers it to
        // sLinkUnderMouse. One left over from a tab would open in place of the mini browser's
        // link.
        if (TabSlots)
            for (int slot = 1; slot <= kSlotCount; ++slot)
                TabSlots->SetPendingTabURL(slot, QString());
    }
    const bool byContextMenu = bNewWindowByContextMenu;
    TProtectionPort *protection = Protection.get();
    // A level of 9 means that none was chosen, and it is also the value without a protection
    // module. Both this and the context menu mark are read before they are cleared, since they
    // feed the trust level decision further down.
    const int chosenLevel = protection ? protection->NewTabTrustLevel() : 9;
    bNewWindowByContextMenu = false;
    if (MasterTimer)
        MasterTimer->state.bUserClicked = false;
    const int source = activeSlot();
    TTabPanel *sourceTab = TabSlots->GetTabPanelFromPanelNumFunc(source);
    // Returns the choices made for one new tab to their neutral state, so the next tab does not
    // inherit them. The replay return below clears only iBlankTabTrustLevel, so the other two
    // outlast the replayed click.
    auto putBack = [&] {
        iBlankTabTrustLevel = 0;
        bNewLinkTabGoesActive = false;
        if (protection)
            protection->ClearNewTabTrustLevel();
    };
    if (!bBlank && !bNoScriptReplay && sourceTab && sourceTab->Tab().iTrustLevel != 1 &&
        sourceTab->Tab().sURL != sAboutClicks &&
        sLinkUnderMouse.trimmed().toUpper().startsWith(QStringLiteral("JAVASCRIPT:"))) {
        // A script link is not made a tab: the user's click is replayed so the page's own
        // script opens its window, which then counts as asked for.
        iBlankTabTrustLevel = 0;
        bNewWindowUserRequested = true;
        bUserClickMark = true;
        PhantomClickTheLinkPoint();
        return;
    }
    bNewWindowUserRequested = false;
    const int n = TabSlots ? TabSlots->GetNextAvailablePanel() : 0;
    if (n == 0) {
        iBlankTabTrustLevel = 0;
        SimpleCorvalInfoMessage(QStringLiteral("\r\rNo free tabs available. (please close a tab or tabs and retry)."),
                                TfrmMessageDlg::Variant::MainWindow);
        putBack();
        return;
    }
    if (!bBlank && sLinkUnderMouse.startsWith(QStringLiteral("GetHRefFromAnchor"))) {
        putBack();
        return;
    }
    // Stays set while the tab is made and placed. In that time PhantomClickTheLinkPoint does
    // nothing and the RediZevu routing is told of the switch. There is no return before it is
    // cleared at the end, and one added in between would leave both held back.
    if (MasterTimer)
        MasterTimer->state.bTabSwitchInProgress = true;
    QString address = kAboutBlank;
    if (!bBlank && TabSlots) {
        // An address noted for this slot comes first, and taking it is meant to use it up. The
        // link under the pointer serves only when the noted one is blank.
        address = TabSlots->TakePendingTabURL(n);
        if (IsBlankAddress(address))
            address = sLinkUnderMouse;
    }
    TNewTabFacts facts;
    facts.blank = bBlank;
    facts.blankTabTrustLevel = iBlankTabTrustLevel;
    facts.newTabTrustLevel = chosenLevel;
    facts.fromMiniBrowserMenu = fromMiniBrowser;
    facts.miniBrowserTrustLevel = MiniBrowser ? MiniBrowser->iBrowsePopTrustLevel : 1;
    facts.sourceTrustLevel = sourceTab ? sourceTab->Tab().iTrustLevel : 3;
    facts.fromContextMenuNoLevel = byContextMenu && chosenLevel == 9;
    facts.defaultTrustLevel = Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3;
    const int level = NewTabTrustLevel(facts);
    if (!bBlank && !IsBlankAddress(address) && !address.trimmed().toUpper().startsWith(QStringLiteral("HTTP")))
        address = TFavouritesPort::ExpandSingleWordToDotComURL(address);
    const int layer = Slots.iActiveLayer;
    const bool goActive = bBlank || bNewLinkTabGoesActive;
    // The positions are noted before the new tab exists, because the slot code appends it to the
    // layer. A value of -1 marks a slot that is empty or belongs to another layer, and such slots
    // keep their index below.
    TSlotPositions before;
    before.fill(-1);
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (TTabPanel *t = Slots.TP[slot]; t && t->Tab().iLayer == layer)
            before[slot] = t->Tab().iTabIndex;
    const int sourcePosition = sourceTab ? sourceTab->Tab().iTabIndex : -1;
    // The slot code makes the tab (appended at the end of the layer) and navigates it.
    if (TabSlots)
        TabSlots->CreateNextWBandNavIt(layer, n, level, false, QString(), goActive, address, QString(), QString(),
                                       QString(), QString(), false, source, TabSlots->bCtxSearchTabPending, false);
    if (TTabPanel *made = Slots.TP[n]) {
        made->Tab().iOpenerSlot = source;
        if (!bBlank && sourceTab && sourceTab->Tab().iLayer == layer && sourcePosition >= 0) {
            // A link tab stands right after its source.
            const TSlotPositions after = PositionsWithTabInsertedAfter(before, n, sourcePosition);
            // With tabs at 0, 1 and 2 and the first as the source, the new tab belongs at 1 and
            // the other two move to 2 and 3. Writing back whole positions keeps the indexes free
            // of gaps and duplicates.
            for (int slot = 1; slot <= kSlotCount; ++slot)
                if (TTabPanel *t = Slots.TP[slot]; t && t->Tab().iLayer == layer && after[slot] >= 0)
                    t->Tab().iTabIndex = after[slot];
        }
        // Making the tab can change which one is active, so the wanted one is worked out and
        // activated if needed. A tab opened in the background gives the front back to its source;
        // without a source tab the new one takes it.
        const int activate = goActive || !sourceTab ? n : source;
        if (activeSlot() != activate && TabSlots)
            TabSlots->MakeTabActiveTabAndSetiActivePageNDX(layer, activate, true);
        if (TabSlots)
            TabSlots->AdjustTabSizesForActiveLayer();
    }
    if (MasterTimer)
        MasterTimer->state.bTabSwitchInProgress = false;
    putBack();
}

// Opens the link at trust level 1 behind the current tab. The level is left with the protection
// module, where UserWantsNewTabNEW reads it and clears it afterwards. A script link is not
// replayed, because the replayed click would run in the source tab at that tab's own level.
void TNavigationModule::UserWantsNewTabJungleNEW()
{
    if (Protection)
        Protection->ChooseNewTabTrustLevel(1);
    bNewLinkTabGoesActive = false;
    UserWantsNewTabNEW(false, true);
}

// Differs from the method above only in bringing the new tab to the front. The mark has to be set
// before the call, which uses it and clears it.
void TNavigationModule::UserWantsNewTabJungleGoNEW()
{
    if (Protection)
        Protection->ChooseNewTabTrustLevel(1);
    bNewLinkTabGoesActive = true;
    UserWantsNewTabNEW(false, true);
}

// An earlier level choice is cleared, so NewTabTrustLevel decides from the remaining facts, such
// as the source tab's level. A script link may be replayed here, as the click stays in its own
// page.
void TNavigationModule::UserWantsNewTabGoNEW()
{
    if (Protection)
        Protection->ClearNewTabTrustLevel();
    bNewLinkTabGoesActive = true;
    UserWantsNewTabNEW(false, false);
}

// Loads an address in the active tab or in a new one, with the given trust level and RediZevu
// state. A new tab is first made blank and active, so the last part is the same for both cases and
// works on whatever tab is then in front.
void TNavigationModule::NavToURLInCurrentORNextAvailTabifTRUE(bool bNextAvailTab, const QString &sURL, int iTrustLevel,
                                                              bool bRediZevu, const QString &sHeaders,
                                                              bool bCacheSiteIcon)
{
    if (windowGoingAway())
        return;
    bNavFromVisitedList = false;
    TEmbeddedWB *active = browserOf(activeSlot());
    TTabPanel *tp = Slots.pGlobalActiveTP;
    if (!active || !tp)
        return;
    const QString current = IsBlankAddress(tp->Tab().sURL) ? kAboutBlank : tp->Tab().sURL;
    bool useActive = !bNextAvailTab;
    const bool freeSlot = TabSlots && TabSlots->GetNextAvailablePanel() != 0;
    // With no free slot a blank active tab is used without asking, since nothing is lost by it. An
    // active tab with a page in it is replaced only after Yes; No gives up the whole request.
    if (bNextAvailTab && !freeSlot) {
        if (current == kAboutBlank)
            useActive = true;
        else if (MessageDlgCorval(QStringLiteral("Confirm"),
                                  QStringLiteral("\rThere are no free tabs available.  Would you like to launch the "
                                                 "requested URL in the active tab?"),
                                  kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
            return;
        else
            useActive = true;
    }
    // A blank last tab takes the address, except the later requests of a search of all engines
    // (each of those opens its own tab).
    if (tp->Tab().iTabIndex == Slots.iLayerTabCount[Slots.iActiveLayer] - 1 && IsBlankAddress(tp->Tab().sURL) &&
        !active->Busy() && Favourites->SearchMayReuseBlankTab())
        useActive = true;
    if (!useActive) {
        // The level and the mark have to be set before the call, because the tab is made inside
        // it. The mark also keeps the address box from taking the keyboard, and it is dropped
        // again at once so that the user's next blank tab behaves normally.
        iBlankTabTrustLevel = iTrustLevel;
        bNewTabForNavigation = true;
        btnBlankTabMouseDown(nullptr, Qt::LeftButton);
        bNewTabForNavigation = false;
    }
    // Making a tab moves the front to it, so the tab and browser read at the top may no longer be
    // the active ones. From here on only the fresh pointers are used.
    tp = Slots.pGlobalActiveTP;
    active = browserOf(activeSlot());
    if (!tp || !active)
        return;
    // The tab hands the flag to its site-icon fetch when the page completes.
    tp->Tab().bIconThreadFlag = bCacheSiteIcon;
    // The level and the RediZevu state are settled before Go, because the before-navigation
    // handler reads both from the tab. A level below 1 leaves the tab with the one it has.
    if (tp->Tab().iTrustLevel != iTrustLevel && iTrustLevel >= 1)
        tp->ChangeTabPanelTrustStatusTo(iTrustLevel, false, QString());
    if (tp->Tab().bRediZevu != bRediZevu)
        tp->ChangeRediZevUtatusTo(nullptr, bRediZevu);
    Go(active, FixUpNavAddress(sURL, sAboutClicks), QString(), QString(), QString(), sHeaders);
}

// The caller must have made sure that a slot is free; neither a question nor a fallback to the
// active tab is offered here. The result is true in each case and does not tell whether the load
// began.
bool TNavigationModule::NavForcedToNewTabAvailabilityAlreadyChecked(const QString &sURL, int iTrustLevel,
                                                                    const QString &sHeaders)
{
    bNavFromVisitedList = false;
    iBlankTabTrustLevel = iTrustLevel;
    bNewTabForNavigation = true;
    btnBlankTabMouseDown(nullptr, Qt::LeftButton);
    bNewTabForNavigation = false;
    if (TEmbeddedWB *wb = browserOf(activeSlot()))
        Go(wb, sURL, QString(), QString(), QString(), sHeaders);
    return true;
}

// --- Handlers of the main window's controls for work not built yet.

void TNavigationModule::btnFindStuffClick(QObject *)
{
    // The full panel cycles its size mode; the medium one grows to the full one first.
    const int mode = iControlPanelMode;
    // The mode is read once at the top, so both blocks below act on the size the panel had at the
    // click. Growing from 2 to 3 therefore still shows the search shelf and moves the keyboard.
    if (mode == 3) {
        Layout->btnCleanScreenToggleUpClick(nullptr);
    } else if (mode == 2) {
        // The lock covers both layout calls, so the window is not repainted between the new
        // metrics and the resized panels.
        TUpdateLockScope lock(&Window.Window(), TUpdateLockForm::MainWindow);
        Layout->SetControlPanelControlMetrics(3, false);
        Layout->ResizeMasterPanels();
        // Keeps the full size in the preferences too, so that the stored mode agrees with the
        // panel on screen.
        PrefStore.Write(prf::lgtpctp, 3);
    }
    // From the smaller sizes the search shelf shows and the search box takes the keyboard.
    if (mode == 1 || mode == 2) {
        GuardedStep([&] { Favourites->ShowUSearchComboAndWebSearchButtons(); });
        Window.Window().activateWindow();
        if (Controls.comboUSearch && !Controls.comboUSearch->hasFocus())
            Controls.comboUSearch->setFocus(Qt::OtherFocusReason);
    }
    // The pointer follows the button where the user wants it to (it can be moved on X11 only).
    if (Prf.boolValue(QStringLiteral("PtrAutoPos")) && Controls.btnFindStuff &&
        QGuiApplication::platformName() == QLatin1String("xcb")) {
        // For a button 24 pixels wide QRect gives the centre as (0 + 23) / 2 = 11, and adding 1
        // makes it 12. The point is in the button's own coordinates, so it is mapped to the screen
        // before the pointer is moved.
        const QRect r = Controls.btnFindStuff->rect();
        QCursor::setPos(Controls.btnFindStuff->mapToGlobal(QPoint(r.center().x() + 1, r.center().y())));
    }
}
