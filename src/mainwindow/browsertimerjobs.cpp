/*
 * Gives timer code one object through which it can act on the main window and question it. Most
 * methods pass the call straight to the window or to one of its modules, and the few with logic of
 * their own turn a missing browser, slider or form into a neutral answer or no action. Page
 * questions go through activeBrowser() or dblClickBrowser(), which look the browser up afresh on
 * each call. The object keeps no state besides the window it was given, which must outlive it, and
 * the modules a method uses must exist before that method is called.
 */
#include "browsertimerjobs.h"
#include "handovers.h"

#include "browserframe.h"
#include "browserwindow.h"
#include "browserhost.h"
#include "pagemoves.h"
#include "zoomer.h"
#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/helpercontrol.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowsearch.h"
#include "groups/groupsmodule.h"
#include "minibrowser/minibrowsermodule.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/processes.h"
#include "platform/webbrowser.h"
#include "platform/webprofile.h"
#include "platform/windirectory.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QLabel>
#include <QSlider>
#include <QWebEnginePage>
#include <QWebEngineProfile>

// The window is taken by reference and not owned; a Qt widget cannot be copied, so the jobs act on
// the real window.
TBrowserTimerJobs::TBrowserTimerJobs(TfrmBrowser &browser)
    : Browser(browser)
{ }

TEmbeddedWB *TBrowserTimerJobs::activeBrowser() const
{
    // qobject_cast gives null both for a null pointer and for an object of another class, so
    // callers need just one null test to cover no active tab and a wrong type.
    return qobject_cast<TEmbeddedWB *>(Browser.Slots.pGlobalActiveTabsWB.data());
}

TEmbeddedWB *TBrowserTimerJobs::dblClickBrowser(bool fromBrowsePop) const
{
    // The mini browser keeps its page in a pointer of its own, so a double click there must not be
    // answered from the active tab. Either way the result may be null.
    if (fromBrowsePop)
        return qobject_cast<TEmbeddedWB *>(Browser.MiniBrowser->pGlobalPopWB.data());
    return activeBrowser();
}

// --- The main window.

bool TBrowserTimerJobs::MainWindowVisible()
{
    // Qt counts a minimized window as visible, so true here does not mean that the person can see
    // it; MainWindowMinimized() settles that.
    return Browser.isVisible();
}

bool TBrowserTimerJobs::MainWindowMinimized()
{
    return Browser.isMinimized();
}

void TBrowserTimerJobs::StartFirstPage()
{
    // Opens the first page only if it has not been started yet, and arms the countdown for
    // BringToFront() at 5 ticks if a page was started.
    Browser.StartFirstPage();
}

void TBrowserTimerJobs::BringToFront()
{
    Browser.BringToFront();
}

void TBrowserTimerJobs::RunStartupStage1()
{
    // Stage 1 clears bStartupStage1Pending before its other work and holds bStartupStage1Running
    // true until near its end. It also sets iPostStartupTicksLeft to 30, in place of the 20000
    // from the start table.
    Browser.RunStartupStage1();
}

void TBrowserTimerJobs::RunStartupStage2()
{
    // Stage 2 keeps bPostStartupLoading true while its loading steps run, then sets
    // iPostStartupTicksLeft to -9, the idle value of a countdown.
    Browser.RunStartupStage2();
}

void TBrowserTimerJobs::UpdateGlobalWindowsSystemMetrics()
{
    Browser.UpdateGlobalWindowsSystemMetrics();
}

bool TBrowserTimerJobs::RunHandOverActions()
{
    return Browser.HandOvers->RunHandOverActions();
}

void TBrowserTimerJobs::CloseHotTab()
{
    Browser.HandOvers->CloseHotTab();
}

void TBrowserTimerJobs::GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue()
{
    Browser.Frame->GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue();
}

void TBrowserTimerJobs::FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT()
{
    Browser.Frame->FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT();
}

void TBrowserTimerJobs::SetMainWindowTag(int tag)
{
    // Kept as the Qt property "Tag" rather than in a field, so a reader has to ask property() for
    // exactly this name; property names are case-sensitive.
    Browser.setProperty("Tag", tag);
}

void TBrowserTimerJobs::InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url)
{
    // Without the frmCVN form the request is dropped, and the caller is not told.
    if (frmCVN)
        frmCVN->InvokeCorvalHomePageDlgForThisOwnerThisURL(owner, url);
}

bool TBrowserTimerJobs::MultiLoadOverlayVisible()
{
    return Browser.FloatingPanels->MultiLoadOverlayVisible();
}

void TBrowserTimerJobs::SetWorkingSetSize()
{
    // Takes no size, despite the name: it asks for the process's working set to be trimmed, as the
    // last step of RunStartupStage2() does.
    Processes::trimWorkingSet();
}

void TBrowserTimerJobs::SampleEyedropperColorAtCursor()
{
    Browser.TitleBar->SampleEyedropperColorAtCursor();
}

void TBrowserTimerJobs::ReattachApplicationMessageHook()
{
    Browser.ReattachApplicationMessageHook();
}

QWidget *TBrowserTimerJobs::frmZoomer()
{
    return Browser.frmZoomer();
}

bool TBrowserTimerJobs::MagnifierLiveMovieMode()
{
    return Browser.Magnifier->MagnifierLiveMovieMode();
}

int TBrowserTimerJobs::TitleGradientRotation()
{
    return Browser.TitleBar->TitleGradientRotation();
}

void TBrowserTimerJobs::SetTitleGradientRotation(int angle)
{
    // This method addresses only the title bar; the slider and its label are written by
    // SetRotationTrackBar().
    Browser.TitleBar->SetTitleGradientRotation(angle);
}

bool TBrowserTimerJobs::TitleGradientReverse()
{
    return Browser.TitleBar->TitleGradientReverse();
}

void TBrowserTimerJobs::SetTitleGradientReverse(bool reverse)
{
    Browser.TitleBar->SetTitleGradientReverse(reverse);
}

int TBrowserTimerJobs::RotationTrackBarPosition()
{
    // 0 stands for a missing slider as well as for a slider at 0, so the result does not tell
    // whether the control exists.
    return Browser.PrefPages.trackRotation ? Browser.PrefPages.trackRotation->value() : 0;
}

void TBrowserTimerJobs::SetRotationTrackBar(int position)
{
    // The label beside the bar reads the bar's position.
    if (Browser.PrefPages.trackRotation)
        Browser.PrefPages.trackRotation->setValue(position);
    // The text comes from the argument, not from the slider. QSlider limits a value to its range,
    // so bar and label agree only for positions inside that range. The two controls are tested
    // separately, as either may be absent.
    if (Browser.PrefPages.lblRotation)
        Browser.PrefPages.lblRotation->setText(QString::number(position));
}

bool TBrowserTimerJobs::IsPowerToolsPageShowingFunc(const QString &page, int minHeight)
{
    return Browser.Layout->IsPowerToolsPageShowingFunc(page, minHeight);
}

bool TBrowserTimerJobs::PowerToolsOpen()
{
    return Browser.Layout->PowerToolsOpen();
}

bool TBrowserTimerJobs::IsGlobalOffline()
{
    // Asked of the profile class and not of this window, so the answer is not tied to one tab or
    // browser.
    return TWebProfile::IsGlobalOffline();
}

void TBrowserTimerJobs::PlayNotifySound(const QString &file)
{
    Browser.Media->PlayNotifySound(file);
}

// The call inside needs its leading ::, because the method's own name hides the free function of
// the same name. The free function also takes the window, which is filled in here.
void TBrowserTimerJobs::FlashTheTaskBarButton(int flags, int count, int timeoutMs)
{
    ::FlashTheTaskBarButton(&Browser, flags, count, timeoutMs);
}

void TBrowserTimerJobs::DoNCBorderRedrawNow()
{
    Browser.DoNCBorderRedrawNow();
}

void TBrowserTimerJobs::SetThreadPriorities(int code)
{
    Browser.SetThreadPriorities(code);
}

int TBrowserTimerJobs::ControlPanelMode()
{
    return Browser.Layout->iControlPanelMode;
}

// --- Hover services and page follow-up.

void TBrowserTimerJobs::DoAdPassOnSlot(int slot)
{
    Browser.Protection->DoAdPassOnSlot(slot);
}

bool TBrowserTimerJobs::PluginHoverLookup()
{
    return Browser.PageMoves->PluginHoverLookup();
}

void TBrowserTimerJobs::ShowHoveredTabThumbnail()
{
    Browser.Pictures->ShowHoveredTabThumbnail();
}

bool TBrowserTimerJobs::LinkPreviewHover()
{
    return Browser.Pictures->LinkPreviewHover();
}

void TBrowserTimerJobs::LinkPreviewPoll()
{
    Browser.Pictures->LinkPreviewPoll();
}

void TBrowserTimerJobs::ControlAreaHover()
{
    Browser.PageMoves->ControlAreaHover();
}

void TBrowserTimerJobs::AutoHidePopOutPanels()
{
    Browser.FloatingPanels->AutoHidePopOutPanels();
}

void TBrowserTimerJobs::PortablePanelCheck()
{
    Browser.TabSlots->PortablePanelCheck();
}

void TBrowserTimerJobs::FavOnOffHover()
{
    Browser.Favourites->FavOnOffHover();
}

void TBrowserTimerJobs::FavButtonsAutoHide()
{
    Browser.Favourites->FavButtonsAutoHide();
}

void TBrowserTimerJobs::VisualHistoryThumbs(bool nextThumbDue)
{
    Browser.Pictures->VisualHistoryThumbs(nextThumbDue);
}

void TBrowserTimerJobs::BottomControlsAutoHide()
{
    Browser.CleanScreen->BottomControlsAutoHide();
}

bool TBrowserTimerJobs::ClicklessScrollerStep()
{
    return Browser.CleanScreen->ClicklessScrollerStep();
}

// --- Tabs and browser slots.

QWidget *TBrowserTimerJobs::frm3DNavigator()
{
    return Browser.frm3DNavigator();
}

void TBrowserTimerJobs::ShowOrHide3DNavigatorForAppState(bool refocus)
{
    Browser.ShowOrHide3DNavigatorForAppState(refocus);
}

void TBrowserTimerJobs::GoFocusTheCurrentDocForEZScrollingIfAppropriate()
{
    Browser.TabSlots->GoFocusTheCurrentDocForEZScrollingIfAppropriate();
}

void TBrowserTimerJobs::DisposeOfSlotLeftovers(int slot)
{
    Browser.TabSlots->DisposeOfSlotLeftovers(slot);
}

void TBrowserTimerJobs::GoUpdateAnyPendingYellows(int rounds)
{
    Browser.TabSlots->GoUpdateAnyPendingYellows(rounds);
}

int TBrowserTimerJobs::ActiveSlot()
{
    return Browser.TabSlots->iActivePanelNum;
}

int TBrowserTimerJobs::ActiveBrowserReadyState()
{
    // -1 means that there is no active browser, which keeps that case apart from the states 0 and
    // up.
    return Browser.Slots.pGlobalActiveTabsWB ? Browser.Host->WBReadyState(Browser.Slots.pGlobalActiveTabsWB) : -1;
}

bool TBrowserTimerJobs::ActiveBrowserBusy()
{
    const int state = ActiveBrowserReadyState();
    // States 0 to 3 count as busy. A state of 2 gives true, 4 gives false, and the -1 of a missing
    // browser gives false too, so waiting for "not busy" also ends when there is no browser.
    return state >= 0 && state < 4;
}

bool TBrowserTimerJobs::HaveActiveDocument()
{
    // Reads the document pointer in TabSlots, not the browser pointer behind activeBrowser(), so
    // true here is no promise that activeBrowser() returns a browser.
    return Browser.TabSlots->pGlobalActiveDoc != nullptr;
}

void TBrowserTimerJobs::ScrollActiveDocumentBy(int dy)
{
    // Scrolls vertically only; with no active browser the step is skipped.
    if (TEmbeddedWB *wb = activeBrowser())
        wb->ScrollBy(0, dy);
}

// --- Navigation, page events and page commands.

QString TBrowserTimerJobs::ActiveDocumentUserAgent(bool &ok)
{
    const TEmbeddedWB *wb = activeBrowser();
    // ok is set on every path, and page() is reached only when the browser has an engine page.
    // Callers should test ok rather than the text, which is empty on failure.
    ok = wb && wb->HasEnginePage();
    // The user agent belongs to the profile, so pages that share a profile report the same one.
    return ok ? wb->page()->profile()->httpUserAgent() : QString();
}

bool TBrowserTimerJobs::DblClickBrowserHasDocument(bool fromBrowsePop)
{
    // A missing browser is passed on as null, so the answer for that case is the one
    // WBHasDocument() gives.
    return Browser.Host->WBHasDocument(dblClickBrowser(fromBrowsePop));
}

QString TBrowserTimerJobs::ElementUnderMouseTag()
{
    const TEmbeddedWB *wb = activeBrowser();
    if (!wb)
        return {};
    const TPointerInfo pointer = wb->ElementUnderPointer();
    // An empty tag covers both cases without an answer: no active browser, and pointer information
    // that is not valid.
    return pointer.valid ? pointer.tag : QString();
}

QString TBrowserTimerJobs::NewCheck4TextSelectedIncFramesFunc()
{
    const TEmbeddedWB *wb = activeBrowser();
    const QString text = wb ? wb->SelectedText() : QString();
    // The result is never empty: a fixed marker text stands for no browser and for no selection.
    // Callers must compare with that marker, since isEmpty() would never be true.
    return text.isEmpty() ? QStringLiteral("ZXZXZXZXZXZX9") : text;
}

QString TBrowserTimerJobs::DblClickBrowserSelectedText(bool fromBrowsePop)
{
    const TEmbeddedWB *wb = dblClickBrowser(fromBrowsePop);
    // Unlike NewCheck4TextSelectedIncFramesFunc(), this returns an empty text when there is no
    // browser or nothing is selected.
    return wb ? wb->SelectedText() : QString();
}

void TBrowserTimerJobs::PopupDblClickMenu(TDblClickMenu menu, const QPoint &at)
{
    // Only Picture is tested, so any other menu kind, including one added later, opens the
    // dictionary and thesaurus menu.
    if (menu == TDblClickMenu::Picture)
        Browser.Navigation->PopupImageDblClickMenu(at);
    else
        Browser.Navigation->PopupDictionaryThesaurus(at);
}

void TBrowserTimerJobs::SetSpellingItemVisible(bool visible)
{
    Browser.Navigation->SetSpellingItemVisible(visible);
}

// --- Popup, ad and security protection.

bool TBrowserTimerJobs::Allow1PopupButtonArmed()
{
    return Browser.Protection->Allow1PopupButtonArmed();
}

void TBrowserTimerJobs::ResetAllow1PopupButton()
{
    Browser.Protection->ResetAllow1PopupButton();
}

// --- QuickGroups.

void TBrowserTimerJobs::AuditQuickGroupsAndRestoreZeroedGroupsIfAny()
{
    Browser.Groups->AuditQuickGroupsAndRestoreZeroedGroupsIfAny();
}

void TBrowserTimerJobs::GoSizeQGControls()
{
    Browser.Groups->GoSizeQGControls();
}

// --- Favourites, address bar and search.

QList<TFavIB *> TBrowserTimerJobs::FavouriteButtons()
{
    // The list holds plain pointers to the buttons, so it is good only as long as those buttons
    // exist; fetch it again rather than keep it.
    return Browser.Favourites->FavouriteButtons();
}

void TBrowserTimerJobs::ShowUSearchComboAndWebSearchButtons()
{
    Browser.Favourites->ShowUSearchComboAndWebSearchButtons();
}

// --- Downloads and media.

void TBrowserTimerJobs::DoInitialVolumeTestAndResetIfZero()
{
    // On platforms where bVistaOrLater is false, stage 2 runs this test itself; on the others it
    // sets dwVolumeTestDueTick 3000 ms ahead instead.
    Browser.Media->DoInitialVolumeTestAndResetIfZero();
}

void TBrowserTimerJobs::BuildPopMenuFromPlaylistCollection()
{
    Browser.Media->BuildPopMenuFromPlaylistCollection();
}

bool TBrowserTimerJobs::MediaPlayerExists()
{
    return Browser.Media->MediaPlayerControl() != nullptr;
}

QWidget *TBrowserTimerJobs::MediaPlayerControl()
{
    return Browser.Media->MediaPlayerControl();
}

bool TBrowserTimerJobs::MediaPlayerHasCurrentItem()
{
    return Browser.Media->MediaPlayerHasCurrentItem();
}

QString TBrowserTimerJobs::MediaPlayerStatusText()
{
    return Browser.Media->MediaPlayerStatusText();
}

QString TBrowserTimerJobs::CurrentMediaName(bool &ok)
{
    // ok is handed through by reference and not set here, so its value comes from Media.
    return Browser.Media->CurrentMediaName(ok);
}

QStringList TBrowserTimerJobs::PlaylistCaptions()
{
    return Browser.Media->PlaylistCaptions();
}

void TBrowserTimerJobs::SelectPlaylistRow(int row)
{
    Browser.Media->SelectPlaylistRow(row);
}

// --- Word processor.

void TBrowserTimerJobs::RestoreWPView(int scrollPos, int itemNo, int itemOffs)
{
    Browser.WordProcessor->RestoreWPView(scrollPos, itemNo, itemOffs);
}

void TBrowserTimerJobs::DoWPDoubleClickActionForSelection()
{
    Browser.WordProcessor->DoWPDoubleClickActionForSelection();
}

int TBrowserTimerJobs::WPDocumentItemCount()
{
    return Browser.WordProcessor->WPDocumentItemCount();
}

QString TBrowserTimerJobs::WPDocStatusText()
{
    return Browser.WordProcessor->WPDocStatusText();
}

void TBrowserTimerJobs::AutosaveWPDocumentToNextBackup()
{
    Browser.WordProcessor->AutosaveWPDocumentToNextBackup();
}

void TBrowserTimerJobs::SizeWPDocAndRulerPanels()
{
    Browser.WordProcessor->SizeWPDocAndRulerPanels();
}

bool TBrowserTimerJobs::WPPageActive()
{
    // Which page is active is known to Layout, not to the word processor; QGPageActive() asks the
    // same module.
    return Browser.Layout->WPPageActive();
}

bool TBrowserTimerJobs::QGPageActive()
{
    return Browser.Layout->QGPageActive();
}

void TBrowserTimerJobs::OpenWPPageForPaste()
{
    Browser.WordProcessor->OpenWPPageForPaste();
}

void TBrowserTimerJobs::btnPasteIntoWPClick()
{
    // Handled by Pictures although it pastes into the word processor; OpenWPPageForPaste() is the
    // separate call that goes to WordProcessor.
    Browser.Pictures->btnPasteIntoWPClick();
}

// --- Pictures, capture and special effects.

void TBrowserTimerJobs::HideApplyHueButton()
{
    Browser.Pictures->HideApplyHueButton();
}

void TBrowserTimerJobs::GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem()
{
    Browser.Pictures->GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem();
}

void TBrowserTimerJobs::UpdateZoomerImageAtCursor()
{
    Browser.Magnifier->UpdateZoomerImageAtCursor();
}

// --- Newsfeeds and reminders.

void TBrowserTimerJobs::ResetReminderAlarmToStart(int mode)
{
    Browser.News->ResetReminderAlarmToStart(mode);
}

void TBrowserTimerJobs::LoadFeedsFromINI()
{
    Browser.News->LoadFeedsFromINI();
}

void TBrowserTimerJobs::InitializeNewsFilterCombo()
{
    Browser.News->InitializeNewsFilterCombo();
}

bool TBrowserTimerJobs::FeedManagerHasItems()
{
    return Browser.News->FeedManagerHasItems();
}

void TBrowserTimerJobs::Check4AndPerformNewsUpdatesDue()
{
    Browser.News->Check4AndPerformNewsUpdatesDue();
}

// --- Helper processes.

void TBrowserTimerJobs::SendTheSweepwardenACopyDataMessage(int code)
{
    ::SendTheSweepwardenACopyDataMessage(code);
}

int TBrowserTimerJobs::StartCleanupHelper()
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::StartCleanupHelper();
}

bool TBrowserTimerJobs::FindBrowsePopWindow(bool &visible)
{
    // Set before the search so that visible has a defined value when no window matches.
    visible = false;
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows()) {
        // The class name must match exactly, and the first match ends the search. The return value
        // tells that the window exists, visible whether it is shown: a hidden one gives true with
        // visible false.
        if (w.className == QLatin1String(kClassBrowsePop)) {
            visible = w.visible;
            return true;
        }
    }
    return false;
}
