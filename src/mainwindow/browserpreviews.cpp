/*
 * Answers what the link, tab and history-strip previews ask about the window, and carries out what
 * they want shown, by going to the window's own members on each call. The one value kept here is
 * the end of the recent-navigation period. Notices, polling and the strip's pauses run on
 * countdowns of the master timer that are armed here, while moments in time are compared on its
 * input object's monotonic clock. Link, tab and strip pictures share one enlarged-thumbnail form,
 * so each method that shows it sets the picture, the place and the flags it depends on before
 * bringing it to the front.
 */
#include "browserpreviews.h"

#include "browserframe.h"
#include "browserhost.h"
#include "browserwindow.h"
#include "floatingforms.h"
#include "floatingpanels.h"
#include "mastertimer.h"
#include "notifypanel.h"
#include "pagemoves.h"
#include "windowlayout.h"

#include "foundation/basiccontrols.h"
#include "foundation/countdown.h"
#include "foundation/imgbtn.h"
#include "foundation/tabpanel.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/tabslotsmodule.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>

namespace {

// Gives null both when no tab is active and when the active object is not a TEmbeddedWB, so
// callers need a single null check.
TEmbeddedWB *activeBrowser(TfrmBrowser &b)
{
    return qobject_cast<TEmbeddedWB *>(b.Slots.pGlobalActiveTabsWB.data());
}

} // namespace

// Every test can only refuse. The browser is checked before the address tests because those read
// from it.
bool TBrowserPreviewHost::PreviewStepMayRun()
{
    if (Browser.Layout->MaxWorkspaceOn() || Browser.IsModalUIUp())
        return false;
    TEmbeddedWB *wb = activeBrowser(Browser);
    if (!wb || !Browser.Frame->PointOverPageArea(Browser.MasterTimer->input.cursorPos()))
        return false;
    const QString address = wb->LocationURL().trimmed();
    if (Browser.Navigation->PageExtensionIsAnOleAutomationForbiddenType(wb) || address == Browser.State.sAboutClicks)
        return false;
    // A secure page shows previews only while Ctrl is held.
    const TTabPanel *tab = Browser.Slots.pGlobalActiveTP;
    // Without an active tab panel there is no secure flag to read, so this test does not refuse.
    if (tab && tab->Tab().bSecure && !(Browser.MasterTimer->input.keyboardModifiers() & Qt::ControlModifier))
        return false;
    // The marker may stand anywhere in the link's address; one occurrence is enough to refuse.
    if (Browser.Navigation->sHRefUnderMouse.contains(QLatin1String("#CorvalTextTag")))
        return false;
    return true;
}

TLinkHoverView TBrowserPreviewHost::HoverView()
{
    TLinkHoverView v;
    TMasterTimer &timer = *Browser.MasterTimer;
    v.now = timer.input.monotonicMs();
    v.inPage = Browser.Frame->PointOverPageArea(timer.input.cursorPos());
    v.href = Browser.Navigation->sHRefUnderMouse;
    // The label may be absent, in which case the view carries an empty status text.
    v.status = Browser.StatusBar.lblStatusText ? Browser.StatusBar.lblStatusText->text().trimmed() : QString();
    v.ctrl = timer.input.keyboardModifiers() & Qt::ControlModifier;
    TEmbeddedWB *wb = activeBrowser(Browser);
    // The link is judged against the address of the page it stands on, or against an empty address
    // when no browser is active.
    v.scriptLink =
        TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(v.href, wb ? wb->LocationURL() : QString(), false);
    v.bigThumbShown = PreviewFormVisible();
    return v;
}

// Looks only at the application, the window and the timer, not at the page or the pointer's place,
// so it gives an answer even when no browser is active.
bool TBrowserPreviewHost::PreviewBlocked()
{
    TMasterTimer &timer = *Browser.MasterTimer;
    return !timer.input.applicationActive() || timer.input.IsMouseButtonDown(1) || Browser.IsModalUIUp() ||
        Browser.Run.bShuttingDown || timer.state.bTabSwitchInProgress || !Browser.Run.bMultiLoadComplete ||
        Browser.isMinimized() || !Browser.isVisible();
}

bool TBrowserPreviewHost::ControlsActiveSincePageActivity()
{
    // Equal ticks count as no control activity: with the page noted at 5000, input at 5000 gives
    // false and at 5001 gives true.
    return Browser.FloatingPanels->dwLastUserInputTick > Browser.PageMoves->dwHoverStartTick;
}

bool TBrowserPreviewHost::JustNavigatedTo(const QString &url)
{
    // Only the browser's address is trimmed, so url must arrive trimmed to match. A page still
    // below the interactive state counts as just navigated to even after the noted period has run
    // out.
    TEmbeddedWB *wb = activeBrowser(Browser);
    return wb && wb->LocationURL().trimmed() == url &&
        (Browser.MasterTimer->input.monotonicMs() < m_recentNavUntil || wb->ReadyState() < READYSTATE_INTERACTIVE);
}

void TBrowserPreviewHost::NoteActiveTabNavigation(int ticks)
{
    // Master-timer ticks of 10 ms.
    m_recentNavUntil = Browser.MasterTimer->input.monotonicMs() + qint64(ticks) * 10;
}

void TBrowserPreviewHost::ShowNotice(int code, int ticks, const QString &text)
{
    TMasterTimer &timer = *Browser.MasterTimer;
    timer.notify.ShowNotifyPanel(true, code, 1, text);
    timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, ticks);
}

void TBrowserPreviewHost::HideNotice()
{
    // Asks for the panel to be hidden only when it is showing; the notice countdown is left as it
    // is.
    TNotifyPanel *panel = Browser.MasterTimer->notify.pnlNotify;
    if (panel && panel->isVisible())
        Browser.MasterTimer->notify.ShowNotifyPanel(false, 0, 1, QString());
}

QString TBrowserPreviewHost::NoticeText()
{
    // A missing panel, a hidden one and an empty caption all give the same empty string.
    TNotifyPanel *panel = Browser.MasterTimer->notify.pnlNotify;
    return panel && panel->isVisible() ? panel->Caption() : QString();
}

void TBrowserPreviewHost::ShowPreviewPicture(const QPixmap &picture)
{
    TfrmBigThumb *form = Browser.FloatingPanels->BigThumb();
    if (!form)
        return;
    const QPoint cursor = Browser.MasterTimer->input.cursorPos();
    // A point between monitors belongs to no screen, so the primary one stands in, and a fixed
    // area serves when there is no screen at all.
    const QScreen *screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    // The placement works relative to the screen's corner. On a screen starting at x 1920, a
    // cursor at 2500 is passed as 580, and 1920 is added back to the result before the form moves.
    const TPlacement at = PlaceBigThumbAtCursor(cursor.x() - area.left(), cursor.y() - area.top(), area.width(),
                                                area.height(), form->width(), form->height());
    form->move(area.left() + at.left, area.top() + at.top);
    form->imageBigThumb->setPicture(picture);
    // ShowTabThumbnailForm sets this flag to true on the same form, so it has to be cleared here
    // for a link picture.
    form->bBigThumbForTab = false;
    form->show();
    form->raise();
}

bool TBrowserPreviewHost::PreviewFormVisible()
{
    const TfrmBigThumb *form = Browser.FloatingPanels->BigThumb();
    return form && form->isVisible();
}

void TBrowserPreviewHost::HidePreviewForm()
{
    if (TfrmBigThumb *form = Browser.FloatingPanels->BigThumb(); form && form->isVisible())
        form->hide();
}

void TBrowserPreviewHost::SetLinkPreviewActive(bool active)
{
    Browser.TabSlots->bLinkPreviewActive = active;
}

bool TBrowserPreviewHost::LinkPreviewActive()
{
    return Browser.TabSlots->bLinkPreviewActive;
}

void TBrowserPreviewHost::FocusCurrentPage()
{
    Browser.Host->GoFocusTheCurrentWBIfConditionsPermit();
}

int TBrowserPreviewHost::PollTicks()
{
    return Browser.MasterTimer->Ticks(&TCountdowns::iLinkPreviewPollTicks);
}

void TBrowserPreviewHost::SetPollTicks(int ticks)
{
    Browser.MasterTimer->Arm(&TCountdowns::iLinkPreviewPollTicks, ticks);
}

// Slots run from 1 to 32. The outputs are written only when the answer is true, and both pointers
// must then be valid. The recorded address must still equal the browser's trimmed one, so a page
// that has moved on from its record is refused.
bool TBrowserPreviewHost::SlotShowsItsPage(int slot, QString *url, QString *title)
{
    if (slot < 1 || slot > 32)
        return false;
    const TEmbeddedWB *wb = Browser.TabSlots->Slot[slot].EWB;
    if (!Browser.Slots.TP[slot] || !wb || wb->ReadyState() < 3)
        return false;
    const auto &record = Browser.Navigation->Slot[slot];
    if (record.sTabURL.isEmpty() || record.sTabURL != wb->LocationURL().trimmed())
        return false;
    *url = record.sTabURL;
    *title = record.sTabTitle;
    return true;
}

bool TBrowserPreviewHost::StripMayTakePictures()
{
    return Browser.isVisible() && !Browser.Run.bShuttingDown && !Browser.Run.bDestroying &&
        !Browser.MasterTimer->input.IsMouseButtonDown(1);
}

void TBrowserPreviewHost::NoteVisHistRequest()
{
    Browser.MasterTimer->state.dwVisHistThumbTick = Browser.MasterTimer->input.monotonicMs();
}

QWidget *TBrowserPreviewHost::VisualHistoryPanel()
{
    return Browser.TabArea.pnlVisualHistory;
}

QWidget *TBrowserPreviewHost::ShowVisHistButton()
{
    return Browser.ControlPanel.btnShowVisHist;
}

void TBrowserPreviewHost::OpenPageFromStrip(const QString &url)
{
    const QString wanted = url.trimmed();
    // The search does not stop at a match, so the last one wins: with the page in slot 7 of layer
    // 1 and slot 2 of layer 3, slot 2 is chosen. Zero means not found, which works because slots
    // start at 1.
    int found = 0;
    for (int layer = 1; layer <= 3; ++layer)
        for (int slot = 1; slot <= 32; ++slot) {
            const TTabPanel *tab = Browser.Slots.TP[slot];
            const TEmbeddedWB *wb = Browser.TabSlots->Slot[slot].EWB;
            if (tab && wb && tab->Tab().iLayer == layer && wb->LocationURL().trimmed() == wanted)
                found = slot;
        }
    if (found) {
        const int layer = Browser.Slots.TP[found]->Tab().iLayer;
        // The layer is switched before its tab is activated, and only when it is not the active
        // one already.
        if (layer != Browser.Slots.iActiveLayer)
            Browser.TabSlots->MakeLayerActive(layer);
        Browser.TabSlots->MakeTabActiveTabAndSetiActivePageNDX(layer, found, false);
        return;
    }
    // The security level comes from the button's tag, or is 3 without the button. The address is
    // passed on as received; the trimmed copy serves the search alone.
    const TImgBtn *level = Browser.ControlPanel.btnSetSecurityMode;
    Browser.Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, url, level ? level->Tag() : 3, false, QString(),
                                                              false);
}

bool TBrowserPreviewHost::HoveredTab(QString *thumbName, bool *active)
{
    const int slot = Browser.TabStrip.iHoverTabSlot;
    if (slot < 1 || slot > 32 || !Browser.Slots.TP[slot])
        return false;
    const TTabPanel *tab = Browser.Slots.TP[slot];
    const QPoint cursor = Browser.MasterTimer->input.cursorPos();
    // The noted slot is not enough by itself: the tab must be visible and the pointer must lie
    // within its rectangle on the screen at this moment.
    if (!tab->isVisible() || !QRect(tab->mapToGlobal(QPoint(0, 0)), tab->size()).contains(cursor))
        return false;
    // A successful look-up also records the tab's address for the enlarged thumbnail, so this call
    // is more than a query. A refusal leaves this and both outputs untouched.
    Browser.Widgets.sBigThumbURL = tab->Tab().sURL;
    *thumbName = Browser.TabStrip.sHoverThumbName;
    *active = tab == Browser.Slots.pGlobalActiveTP;
    return true;
}

// Returns the tab strip's own string by reference, so the caller can compare with it and store the
// new name in place.
QString &TBrowserPreviewHost::LastHoverThumbName()
{
    return Browser.TabStrip.sLastHoverThumbName;
}

bool TBrowserPreviewHost::FloatingTabPreviews()
{
    const QRadioButton *larger = Browser.PrefPages.rbShowLargerFloatingPreviews;
    // The radio button decides only outside control panel mode 1; when it is missing the answer is
    // true.
    return Browser.Layout->iControlPanelMode == 1 || !larger || larger->isChecked();
}

bool TBrowserPreviewHost::AnyPageLoading()
{
    for (int n = 1; n <= 32; ++n) {
        const TEmbeddedWB *wb = Browser.TabSlots->Slot[n].EWB;
        // A browser without an engine page is passed over, so it cannot hold the answer at true.
        if (wb && wb->HasEnginePage() && wb->ReadyState() < READYSTATE_INTERACTIVE)
            return true;
    }
    return false;
}

void TBrowserPreviewHost::ShowDockedThumbnail(const QPixmap &picture)
{
    TImage *image = Browser.ControlPanel.imageBigThumb;
    if (!image || picture.isNull())
        return;
    TThreadedTimer &thx = Browser.MasterTimer->thx;
    // Puts the countdown to idle before the new picture goes in, so a count left from before does
    // not run on against it.
    Browser.Marks.iTimerTHXTicksLeft = kCountdownIdle;
    image->setStretch(false);
    image->setPicture(picture);
    image->move(0, 0);
    if (Browser.Widgets.pnlHDTVThumb)
        Browser.Widgets.pnlHDTVThumb->show();
    if (Browser.Widgets.AnimateImage1)
        Browser.Widgets.AnimateImage1->hide();
    // The threaded timer grows the picture out of the panel, holds it and then brings the logo back.
    thx.bThumbHoverIdle = false;
    // Both flags are set before the timer is enabled, so its first run finds them. A timer that is
    // already running is not enabled again and learns of the picture from the flag.
    thx.bNewBigThumb = true;
    if (!thx.Enabled())
        thx.EnableTimerTHXIfTrue(true);
}

void TBrowserPreviewHost::ShowTabThumbnailForm(const QPixmap &picture)
{
    TfrmBigThumb *form = Browser.FloatingPanels->BigThumb();
    if (!form)
        return;
    // A null picture keeps the image the form already has; the form is still marked as a tab's and
    // shown.
    if (!picture.isNull())
        form->imageBigThumb->setPicture(picture);
    form->bBigThumbForTab = true;
    // The place is worked out only for a hidden form, so one that is already up stays put while
    // the pointer goes from tab to tab.
    if (!form->isVisible()) {
        const QRect frame = Browser.frameGeometry();
        const int clientTop = Browser.mapToGlobal(QPoint(0, 0)).y();
        // Adds the visible panels above the tabs to the client top: from 100, panels of 60 and 40
        // give 200, and hiding the second gives 160.
        int tabRowTop = clientTop;
        for (const QWidget *panel : { static_cast<const QWidget *>(Browser.Panels.pnlFeuxTop),
                                      static_cast<const QWidget *>(Browser.Panels.pnlControls) })
            if (panel && panel->isVisible())
                tabRowTop += panel->height();
        const QWidget *layers = Browser.Panels.pnlLayerPanel;
        // The pages begin to the right of the layer panel, whose width counts only while it is
        // visible.
        const int pagesLeft =
            Browser.mapToGlobal(QPoint(0, 0)).x() + (layers && layers->isVisible() ? layers->width() : 0);
        const TPlacement at = PlaceTabThumbnailForm(frame.left(), frame.width(), pagesLeft, tabRowTop, form->width());
        form->move(at.left, at.top);
    }
    // Resting on a tab counts as activity over the page: the form always comes to the front.
    form->show();
    form->raise();
}

void TBrowserPreviewHost::EndFavouriteBarHover()
{
    Browser.PageMoves->EndFavouriteBarHover();
}

void TBrowserPreviewHost::LetFavouriteBarShow()
{
    Browser.Host->ShowHideFavButtonsChecksForOnOffFlags(true);
}

void TBrowserPreviewHost::HideUtilityPanels(QWidget *keep)
{
    Browser.FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(keep, true);
}

void TBrowserPreviewHost::NotePageActivity()
{
    // Sets the page side of the comparison in ControlsActiveSincePageActivity, on the same
    // monotonic clock.
    Browser.PageMoves->dwHoverStartTick = Browser.MasterTimer->input.monotonicMs();
}

bool TBrowserPreviewHost::StripHoverHeldBack()
{
    TMasterTimer &timer = *Browser.MasterTimer;
    // The hover wait is tested before the click pause, so the counting flag is set even when both
    // are running. Asking therefore changes state while the hover wait lasts.
    if (timer.Ticks(&TCountdowns::iThumbButtonsHoverTicks) > 0) {
        timer.state.bThumbButtonsHoverCounting = true;
        return true;
    }
    return timer.Ticks(&TCountdowns::iThumbButtonsQuietTicks) > 0;
}

void TBrowserPreviewHost::StartStripClickPause()
{
    // At 10 ms a tick this is five seconds.
    Browser.MasterTimer->Arm(&TCountdowns::iThumbButtonsQuietTicks, 500);
}

void TBrowserPreviewHost::StripBackgroundCrossed()
{
    TMasterTimer &timer = *Browser.MasterTimer;
    // Crossing the background ends the pause after a click at once and starts a new hover wait of
    // 20 ticks, or 200 ms. The counting flag stays clear until StripHoverHeldBack is next asked.
    timer.Arm(&TCountdowns::iThumbButtonsQuietTicks, 0);
    timer.state.bThumbButtonsHoverCounting = false;
    timer.Arm(&TCountdowns::iThumbButtonsHoverTicks, 20);
}

void TBrowserPreviewHost::ShowStripThumbnailForm(const QPixmap &picture)
{
    TfrmBigThumb *form = Browser.FloatingPanels->BigThumb();
    if (!form)
        return;
    if (!picture.isNull())
        form->imageBigThumb->setPicture(picture);
    if (!form->isVisible()) {
        // Just left of the strip, at the top of the window's client area.
        const QWidget *strip = Browser.TabArea.pnlVisualHistory;
        const QPoint client = Browser.mapToGlobal(QPoint(0, 0));
        // Without the strip its left edge is taken as 267 pixels in from the client's right. With
        // the client at 100 and 1200 wide that is 1033, and a form 300 wide goes to 731.
        const int stripLeft = strip ? strip->mapToGlobal(QPoint(0, 0)).x() : client.x() + Browser.width() - 267;
        form->move(stripLeft - form->width() - 2, client.y());
    }
    // Cleared before the activity test, so the link preview is off even when that test keeps the
    // form from being shown.
    SetLinkPreviewActive(false);
    if (ControlsActiveSincePageActivity())
        return;
    form->show();
    form->raise();
}
