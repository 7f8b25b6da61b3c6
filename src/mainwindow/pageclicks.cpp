// The mouse wheel and the mouse buttons as the application message hook sees them before their
// widget does.
//
// The wheel: a notch over the tab row, the find buttons or the back and forward pair is handed
// on to the active page, which scrolls by a fifth of its height; Ctrl+wheel over the page
// zooms; the first notch while the search box has the focus moves the focus to the address
// bar; a notch over the page while one of the program's own text fields has the focus gives
// the page the focus instead, so that the following notches and keys scroll it.
//
// The buttons: the user's click (which lets a following popup or new window through), Ctrl,
// Ctrl+Shift and middle clicks on links (a new tab; a "javascript:" link gets its click replayed
// instead), the middle click on the tab row (the hovered tab closes), the program's own
// double-click menu (the master timer pops it once the double-click time is over), the double
// click on a blank page (home), the triple click that selects a block of text instead of
// popping that menu, click-to-capture in the picture tool, and the screen eyedropper's end.
//
// Page coordinates are those of the active tab's view, which fills the tab area (`pnlMaster`)
// below the tab row.
#include "browserwindow.h"
#include "browserhost.h"
#include "foundation/guardedstep.h"
#include "foundation/inputhelpers.h"
#include "foundation/pagecontrol.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/imgbtn.h"
#include "keycommands.h"
#include "mastertimer.h"
#include "messagehook.h"
#include "mousegestures.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pageclickrules.h"
#include "pagemoves.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "shortcuttable.h"
#include "slots/tabslotsmodule.h"
#include "splitterbar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleHints>
#include <QWheelEvent>

using namespace pageclicks;

namespace {

// The widget's bounds in screen coordinates.
QRect screenRect(const QWidget *w)
{
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}

// The screen rectangle from the left edge of `from` to the right edge of `to`, as high as `to`.
QRect spanRect(const QWidget *from, const QWidget *to)
{
    if (!WidgetShown(from) || !WidgetShown(to))
        return {};
    const QRect a = screenRect(from);
    const QRect b = screenRect(to);
    return QRect(QPoint(a.left(), b.top()), QPoint(b.right(), b.bottom()));
}

// The tab button a widget belongs to: the tab itself, or the active tab when the widget is on
// the floating panel of the active tab.
TTabPanel *tabButtonOf(QWidget *w, const TfrmBrowser &browser)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *tab = qobject_cast<TTabPanel *>(p))
            return tab;
        if (p == browser.Widgets.pnlPortable.data())
            return browser.Slots.pGlobalActiveTP;
    }
    return nullptr;
}

} // namespace

// --- Where the pointer is.

TMessageHook::TPlace TMessageHook::PlaceOf(const QPoint &global) const
{
    TPlace place;
    QWidget *master = Browser.Widgets.pnlMaster;
    QWidget *view = Browser.Slots.pGlobalActiveTabsWB;
    if (master && master->isVisible())
        place.inMaster = master->rect().contains(master->mapFromGlobal(global));
    if (view) {
        // The page is the active tab's view; the tab row is the band right above it.
        place.page = view->mapFromGlobal(global);
        const int rowWidth = master ? master->width() : view->width();
        place.inTabRow = InTabRow(place.page, rowWidth, Browser.Metrics.iTabRowHeight);
        place.inPage = InPage(place.page, view->width(), view->height());
    }
    QWidget *pad = Browser.frm3DNavigator();
    place.onPad = WidgetShown(pad) && screenRect(pad).contains(global);
    place.onFlagger = WidgetShown(Browser.Widgets.pnlFlagger) && screenRect(Browser.Widgets.pnlFlagger).contains(global);
    return place;
}

bool TMessageHook::OnFindOrBackForwardButtons(const QPoint &global) const
{
    // The find pair: vertically inside the find button, from the highlight button's left to
    // the find button's right.
    if (spanRect(Browser.ControlPanel.btnFindAndHighlightText, Browser.ControlPanel.btnFindText).contains(global))
        return true;
    // The back and forward pair of the control panel's current size (only that one shows).
    return spanRect(Browser.ToolsFrame.btnBack2, Browser.ToolsFrame.btnFwd2).contains(global) ||
        spanRect(Browser.ControlPanel.btnBack, Browser.ControlPanel.btnFwd).contains(global);
}

// --- Wheel.

bool TMessageHook::Wheel(QWidget *target, QWheelEvent *wheel)
{
    TMasterTimer &timer = *Browser.MasterTimer;
    const QPoint global = wheel->globalPosition().toPoint();
    const int delta = wheel->angleDelta().y();
    Browser.FloatingPanels->dwLastUserInputTick = timer.input.monotonicMs();
    Browser.TabStrip.iTabThumbTicksLeft = -9;
    Browser.Marks.iAddressEditPanelNum = 0;
    timer.Arm(&TCountdowns::iPampQuietTicks, 2);

    // Position flags: the wheel over one of these scrolls the page.
    const TPlace place = PlaceOf(global);
    bool positionFlag = false;
    GuardedStep(
        [&] { positionFlag = place.inTabRow || place.onPad || place.onFlagger || OnFindOrBackForwardButtons(global); });

    // The search box hands the first notch's focus to the address bar.
    QWidget *focus = QApplication::focusWidget();
    if (!Browser.Hints.bComboDroppedDown && Browser.ControlPanel.comboUSearch && WidgetIsInside(focus, Browser.ControlPanel.comboUSearch) &&
        Browser.isVisible() && Browser.ControlPanel.editAddress) {
        Browser.ControlPanel.editAddress->setFocus(Qt::OtherFocusReason);
        Browser.ControlPanel.editAddress->setCursorPosition(0);
        if (!positionFlag)
            return true;
    }
    bool ownWheel = false;
    if (!Browser.Hints.bComboDroppedDown) {
        ownWheel = bFakeWheelSent;
        bFakeWheelSent = false;
        Browser.Marks.bLeftButtonUp = true;
        Browser.Navigation->bNewWindowByContextMenu = false;
        timer.Arm(&TCountdowns::iHotTabCloseHoldTicks, 3);
        Browser.Marks.bScrollDownHeld = Browser.Marks.bScrollUpHeld = false;
    }
    Browser.Marks.bTitleBarActive = true;
    if (!Browser.isVisible() || Browser.isMinimized() || timer.state.bTabSwitchInProgress || Browser.Layout->MaxWorkspaceOn())
        return false;
    Browser.Marks.iHideHintTicks = 6;

    auto *wb = qobject_cast<TEmbeddedWB *>(Browser.Slots.pGlobalActiveTabsWB.data());
    QWidget *surface = wb ? (wb->focusProxy() ? wb->focusProxy() : static_cast<QWidget *>(wb)) : nullptr;
    const bool atPage = wb && WidgetIsInside(target, wb);
    if (wb && !atPage) {
        // The wheel went to a toolbar, the tab row or the frame: over the places that scroll
        // the page it goes on to the page, which scrolls by its own step (below).
        if (!positionFlag || ownWheel)
            return false;
        if (!surface->hasFocus())
            surface->setFocus(Qt::MouseFocusReason);
        bWheelRedirected = true;
        const QPointF at = surface->mapFromGlobal(wheel->globalPosition());
        QWheelEvent redirected(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                               wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        GuardedStep([&] { QApplication::sendEvent(surface, &redirected); });
        bWheelRedirected = false;
        return true;
    }
    if (atPage) {
        const int dy = WheelScrollDy(delta, Browser.Widgets.pnlMaster ? Browser.Widgets.pnlMaster->height() : wb->height());
        if (bWheelRedirected) {
            bWheelRedirected = false;
            if (!ownWheel && dy != 0)
                wb->ScrollBy(0, dy);
            return true;
        }
        if (positionFlag) {
            if (!surface->hasFocus())
                surface->setFocus(Qt::MouseFocusReason);
            if (!ownWheel && dy != 0)
                wb->ScrollBy(0, dy);
            return true;
        }
    }

    // Ctrl+wheel over the page (its scroll bars excluded) zooms by 10 % a notch.
    if (atPage && !ownWheel && delta != 0 && (wheel->modifiers() & Qt::ControlModifier)) {
        const QPoint at = wb->mapFromGlobal(global);
        const int bar = wb->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (gestures::PointInPageExcludingScrollBars(at, wb->size(), bar)) {
            if (delta > 0)
                Browser.Navigation->btnSpinZoomInClick(Browser.State.pInternalSender);
            else
                Browser.Navigation->btnSpinZoomOutClick(Browser.State.pInternalSender);
            return true;
        }
    }
    return atPage && EasyScrollFocus(wb, place);
}

bool TMessageHook::EasyScrollFocus(TEmbeddedWB *wb, const TPlace &place)
{
    if (!place.inMaster)
        return false;
    TMasterTimer &timer = *Browser.MasterTimer;
    TTabPanel *tab = Browser.Slots.pGlobalActiveTP;
    // One of the program's own text fields has the focus: this notch gives the page the focus
    // for scrolling instead.
    QWidget *focus = QApplication::focusWidget();
    const QWidget *ownFields[] = { Browser.ControlPanel.comboUSearch,
                                   Browser.ControlPanel.editAddress,
                                   Browser.findChild<QWidget *>(QStringLiteral("editSearchQG")),
                                   Browser.findChild<QWidget *>(QStringLiteral("RichViewEdit1")),
                                   Browser.News->PageControls().comboFilter,
                                   Browser.findChild<QWidget *>(QStringLiteral("comboXMLURL")) };
    for (const QWidget *field : ownFields)
        if (field && focus && WidgetIsInside(focus, field)) {
            if (tab)
                tab->Tab().bDocFocused = false;
            Browser.TabSlots->GoFocusTheCurrentDocForEZScrollingIfAppropriate();
            return true;
        }
    if (!Browser.Host->PictureCaptureOnHover()) {
        timer.state.bHoverReactionsOn = false;
        timer.Arm(&TCountdowns::iHoverReactionsOffTicks, 3);
    }
    if (!Browser.Host->WBHasDocument(wb))
        return false;
    // The next notches reach the page under the pointer by themselves: giving the page the
    // focus once is enough for its keys to scroll it too.
    if (tab && !tab->Tab().bDocFocused && !wb->hasFocus() && !(wb->focusProxy() && wb->focusProxy()->hasFocus()) &&
        Browser.Run.bMultiLoadComplete) {
        wb->SetFocusToDoc();
        tab->Tab().bDocFocused = true;
    }
    return false;
}

// --- Buttons.

bool TMessageHook::EndEyedropper()
{
    if (!Browser.MasterTimer->state.bEyedropperActive)
        return false;
    Browser.EndEyedropperPickOnClick();
    return true;
}

void TfrmBrowser::EndEyedropperPickOnClick()
{
    // The click that ends the pick takes the colour and goes nowhere else; the navigator pad
    // comes back after 35 ticks.
    MasterTimer->state.bEyedropperActive = false;
    MasterTimer->Arm(&TCountdowns::i3DNavHideTicks, 35);
    TitleBar->FinishEyedropperPick();
}

bool TMessageHook::ButtonDown(QWidget *target, QMouseEvent *mouse)
{
    if (iFeuxClickTicks >= 0)
        return false; // the program's own click
    Browser.FloatingPanels->dwLastUserInputTick = Browser.MasterTimer->input.monotonicMs();
    Browser.TabStrip.iTabThumbTicksLeft = -9;
    switch (mouse->button()) {
    case Qt::LeftButton:
        if (mouse->type() == QEvent::MouseButtonDblClick)
            return DoubleClick(target, mouse);
        return LeftDown(target, mouse);
    case Qt::RightButton:
        return RightDown(mouse);
    case Qt::MiddleButton:
        return MiddleDown(target, mouse);
    default:
        return false; // the back and forward buttons are the frame's application commands
    }
}

bool TMessageHook::LeftDown(QWidget *target, QMouseEvent *mouse)
{
    TMasterTimer &timer = *Browser.MasterTimer;
    const QPoint global = mouse->globalPosition().toPoint();
    if (EndEyedropper())
        return true;
    Browser.Marks.iAddressEditPanelNum = 0;
    TEmbeddedWB *wb = ActivePageUnder(target);
    const TPlace place = PlaceOf(global);
    // A click on the page outside the word-flagger panel puts the panel away.
    if (wb && place.inPage && !place.onFlagger && WidgetShown(Browser.Widgets.pnlFlagger))
        Browser.Widgets.pnlFlagger->hide();
    if (wb && place.inPage)
        HoldLinkPreviewsAfterClick(wb, global);
    // A press on a picture of the page: a drag into the word processor that may follow brings it.
    {
        const TPointerInfo under = wb && place.inPage ? wb->ElementUnderPointer() : TPointerInfo();
        const bool onPicture =
            under.valid && !under.imageSrc.isEmpty() && (under.pos - wb->mapFromGlobal(global)).manhattanLength() <= 3;
        bMouseDownOnPageImage = onPicture;
        sLastImgSrcUnderMouse = onPicture ? under.imageSrc : QString();
    }
    if (!Browser.Layout->MaxWorkspaceOn()) {
        // A click while "allow one set of popups" is armed lets the popups it opens through.
        if (Browser.Protection->Allow1PopupButtonArmed())
            timer.state.dwAllow1PopupTick = timer.input.monotonicMs();
        // A press on the splitter holds the page's hover reactions while it is dragged.
        if (Browser.Marks.bTitleBarActive && Browser.ToolsFrame.splitterPrimary && Browser.ToolsFrame.splitterPrimary->isVisible()) {
            const QRect bar(Browser.ToolsFrame.splitterPrimary->mapToGlobal(QPoint(0, 0)), Browser.ToolsFrame.splitterPrimary->size());
            Browser.TabStrip.bTabButtonMouseDown = bar.adjusted(-3, -3, 3, 3).contains(global);
        }
    }
    Browser.MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, -9);
    if (!Browser.Marks.bTitleBarActive) {
        timer.state.bPopUserClicked = false;
        Browser.Marks.bTitleBarActive = true;
        Browser.MakeTitleBarActiveIfTrue(true);
    }
    timer.state.iMenuFromBrowsePop = false;
    timer.state.bDblClickMenuSuppressed = false;
    Browser.Navigation->bNewWindowByContextMenu = false;
    Browser.Marks.iHideHintTicks = 3;

    // The third press of a triple click on a block of text selects it instead of popping the
    // double-click menu.
    if (wb && place.inPage && dtLastDblClick >= 0 &&
        IsTripleClickPress(timer.input.monotonicMs() - dtLastDblClick, dwDblClickTime, global,
                           timer.state.ptDblClickPT)) {
        const TPointerInfo under = wb->ElementUnderPointer();
        if (under.valid &&
            TripleClickTarget(under.tag, under.ancestorTags, under.editable) == TTripleClickTarget::TextBlock) {
            timer.CancelDblClickMenu();
            timer.state.bDblClickMenuSuppressed = true;
            return false; // the page selects the text block itself
        }
    }

    if (!wb) {
        if (place.inTabRow) {
            // A click on the tab row is no click in a page.
            timer.state.bUserClicked = false;
            Browser.Navigation->sLinkUnderMouse.clear();
        }
        return false;
    }
    Browser.Marks.bLeftButtonUp = false;
    const Qt::KeyboardModifiers mods = mouse->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const auto userClick = [&timer](int ticks) {
        timer.state.bUserClicked = true;
        timer.Arm(&TCountdowns::iUserClickTicksLeft, ticks);
    };

    if (ctrl) {
        // Ctrl+click (Ctrl+Shift: in front) on the link the page last reported under the
        // pointer opens it in a new tab.
        const TPointerInfo under = wb->ElementUnderPointer();
        if (!under.valid || (under.pos - wb->mapFromGlobal(global)).manhattanLength() > 3)
            return false;
        // A link with an empty address names none: the status text's address (the page's own) is
        // not its link.
        const QString status =
            Browser.StatusBar.lblStatusText && !under.emptyLink ? Browser.StatusBar.lblStatusText->text() : QString();
        const QString raw = under.href.isEmpty() ? under.anchorHref : under.href;
        const QString link = UsableClickLink(raw, status);
        if (link.isEmpty() && (raw.trimmed().isEmpty() || IsMarkerLink(raw))) {
            // No link of its own: whatever the page opens from this click (its script's
            // navigation) goes to a new tab, for 30 ticks. A tab that has that switch on
            // already keeps it.
            TTabPanel *tab = Browser.Slots.pGlobalActiveTP;
            if (place.inPage && tab && !tab->Tab().bRediZevu) {
                tab->Tab().bRediZevu = true;
                timer.state.pTabFlagPanel = tab;
                timer.Arm(&TCountdowns::iTabFlagResetTicks, 30);
                userClick(30);
            }
            return false;
        }
        if (link.isEmpty())
            return false;
        Browser.Protection->ChooseNewTabTrustLevel((mods & Qt::AltModifier) ? 1 : 9);
        Browser.Navigation->ptLinkPoint = wb->mapFromGlobal(global);
        Browser.Navigation->sLinkUnderMouse = link;
        Browser.Navigation->bNewLinkTabGoesActive = shift;
        if (IsScriptLink(link)) {
            userClick(30);
            return false;
        }
        bSwallowLeftUp = true;
        Browser.Navigation->UserWantsNewTabNEW(false, false);
        return true;
    }
    if (shift) {
        // Shift+click: the page's new window is let through.
        userClick(30);
        return false;
    }
    if (timer.state.iPluginHoverTicks > 0) {
        userClick(80);
        Browser.Navigation->sLinkUnderMouse.clear();
        return false;
    }
    Browser.Marks.iBottomControlsHideTicks = 1;
    if (Browser.FloatingPanels->MultiLoadOverlayVisible()) {
        Browser.Navigation->sLinkUnderMouse.clear();
        return false;
    }
    TTabPanel *tab = Browser.Slots.pGlobalActiveTP;
    const bool realPage =
        tab && !IsBlankAddress(tab->Tab().sURL) && wb->LocationName() != QLatin1String("(blank page)");
    if (realPage) {
        if (Browser.Host->PictureCaptureOnHover() && place.inPage) {
            const TPointerInfo under = wb->ElementUnderPointer();
            if (under.valid && !under.imageSrc.isEmpty())
                Browser.Pictures->CaptureClickedPicture(under.anchorHref, under.imageSrc);
        } else {
            userClick(30);
            timer.state.bUserClickForNewTab = true;
            timer.state.bHoverReactionsOn = false;
            timer.Arm(&TCountdowns::iHoverReactionsOffTicks, 32);
            for (int slot = 1; slot <= TNavigationModule::kSlotCount; ++slot)
                Browser.Navigation->Slot[slot].bCommandStateMark = false;
            Browser.Navigation->ClearBeforeNavMarks(Browser.TabSlots->iActivePanelNum);
        }
    }
    timer.state.bElementHitTestBusy = false;
    Browser.Navigation->SelectAllOnNextAddressClick();
    return false;
}

bool TMessageHook::DoubleClick(QWidget *target, QMouseEvent *mouse)
{
    TMasterTimer &timer = *Browser.MasterTimer;
    const QPoint global = mouse->globalPosition().toPoint();
    timer.state.bPopupClickGrace = false;
    if (Browser.TabStrip.iIndicatorClickTicksLeft > 0)
        return true; // an indicator was just clicked
    timer.state.bDblClickMenuSuppressed = false;
    timer.bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
    timer.state.ptDblClickPT = global;
    dwDblClickTime = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    dtLastDblClick = timer.input.monotonicMs();
    // The program's own drop-down panels and the word processor's editor keep their double
    // clicks.
    if (Browser.Marks.bModalUIUp || Browser.Layout->MaxWorkspaceOn() || WordProcessorEditorFocused(Browser) ||
        Browser.PageMoves->PointIsInAnyVisibleOverlayPanels(global))
        return false;
    timer.state.ptLinkPoint = global;
    const TPlace place = PlaceOf(global);

    // A double click on the tab row where no tab lies opens a new tab.
    if (place.inTabRow && Browser.Marks.bTitleBarActive && !tabButtonOf(target, Browser)) {
        Browser.Navigation->btnBlankTabMouseDown(nullptr, Qt::LeftButton);
        return true;
    }
    TEmbeddedWB *wb = ActivePageUnder(target);
    TTabPanel *tab = Browser.Slots.pGlobalActiveTP;
    if (!wb || !tab || !place.inPage)
        return false;
    if (IsBlankAddress(tab->Tab().sURL) || tab->Tab().sURL == Browser.State.sAboutBlank) {
        // A blank page goes home.
        Browser.btnHomeClick(Browser.State.pInternalSender);
        return true;
    }
    // What lies under the double click, as the page last reported it; the master timer pops
    // the double-click menu for it once the double-click time is over.
    const TPointerInfo under = wb->ElementUnderPointer();
    if (under.valid && (under.pos - wb->mapFromGlobal(global)).manhattanLength() <= 3) {
        const QString link = under.href.isEmpty() ? under.anchorHref : under.href;
        const TDblClickElement e = DoubleClickElement(under.tag, !link.isEmpty());
        if (e.plain) {
            Browser.Navigation->sHRefUnderMouse = e.hrefMarker;
        } else {
            Browser.Navigation->sHRefUnderMouse = link;
        }
        Browser.UnderMouse.sImgSrcUnderMouse = under.imageSrc;
    }
    timer.ArmDblClickMenu(Browser.TabSlots->iActivePanelNum, DblClickMenuTicks(dwDblClickTime));
    return false;
}

bool TMessageHook::RightDown(QMouseEvent *mouse)
{
    if (EndEyedropper())
        return true;
    const QPoint global = mouse->globalPosition().toPoint();
    Browser.Marks.iAddressEditPanelNum = 0;
    // A right press on the page outside the navigator pad puts the pad away for a while.
    const TPlace place = PlaceOf(global);
    QWidget *pad = Browser.frm3DNavigator();
    if (pad && place.inPage && !place.onPad && !place.onFlagger) {
        Browser.MasterTimer->Arm(&TCountdowns::i3DNavHideTicks, 35);
        pad->hide();
    }
    return false; // a gesture stroke or the page's menu: the gesture filter takes it
}

void TMessageHook::HoldLinkPreviewsAfterClick(TEmbeddedWB *wb, const QPoint &global)
{
    TPicturesModule &pictures = *Browser.Pictures;
    if (!pictures.bLinkPreviewOn)
        return;
    pictures.dwLinkPreviewHoverTick = Browser.MasterTimer->input.monotonicMs() + 2000;
    Browser.Gestures->ptLastDrawn = wb->mapFromGlobal(global);
    pictures.bLinkPreviewSuppressed = true;
    GuardedStep([&] { pictures.ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded(); });
    pictures.sPageURLAtClick.clear();
    GuardedStep([&] { pictures.sPageURLAtClick = wb->LocationURL().trimmed(); });
}

bool TMessageHook::MiddleDown(QWidget *target, QMouseEvent *mouse)
{
    TMasterTimer &timer = *Browser.MasterTimer;
    if (EndEyedropper())
        return true;
    const QPoint global = mouse->globalPosition().toPoint();
    Browser.Navigation->bNewWindowByContextMenu = false;
    timer.state.bDblClickMenuSuppressed = false;
    Browser.Marks.iHideHintTicks = 3;
    Browser.Marks.bLeftButtonUp = true;
    Browser.Marks.bScrollDownHeld = Browser.Marks.bScrollUpHeld = false;
    Browser.Marks.bTitleBarActive = true;
    timer.bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
    if (TTabPanel *tab = Browser.Slots.pGlobalActiveTP)
        tab->Tab().bDocFocused = false;
    const TPlace place = PlaceOf(global);
    if (TEmbeddedWB *page = ActivePageUnder(target); page && place.inPage)
        HoldLinkPreviewsAfterClick(page, global);
    if (Browser.Layout->MaxWorkspaceOn())
        return false;

    // On the tab row the tab under the pointer closes (unless a close was just made there).
    if (place.inTabRow) {
        if (timer.Ticks(&TCountdowns::iHotTabCloseHoldTicks) > 0)
            return false;
        TTabPanel *tab = tabButtonOf(target, Browser);
        if (!tab)
            return false;
        Browser.TabStrip.pHotTabPanel = tab;
        bSwallowMiddleUp = true;
        timer.Arm(&TCountdowns::iHotTabCloseTicksLeft, 4);
        return true;
    }
    TEmbeddedWB *wb = ActivePageUnder(target);
    if (!wb || !place.inPage)
        return false;
    Browser.Marks.iBottomControlsHideTicks = 1;
    const QPoint at = wb->mapFromGlobal(global);
    // The link at the point opens in a new tab behind the active one; a script link gets the
    // click replayed in place, so that the page's own script opens its window. The page's own
    // report is used when it is about this point of the document shown now (the report of a
    // page that was replaced under a pointer that has not moved since names that page's link),
    // else the page is asked.
    const TPointerInfo under = wb->ElementUnderPointer();
    const bool current = !under.frames.isEmpty() || under.documentUrl == wb->LocationURL();
    if (under.valid && current && (under.pos - at).manhattanLength() <= 3) {
        const QString status =
            Browser.StatusBar.lblStatusText && !under.emptyLink ? Browser.StatusBar.lblStatusText->text() : QString();
        const QString link = UsableClickLink(under.href.isEmpty() ? under.anchorHref : under.href, status);
        if (link.isEmpty()) {
            // No link: the page has the press (the navigator pad makes way).
            if (QWidget *pad = Browser.frm3DNavigator())
                pad->hide();
            return false;
        }
        OpenMiddleClickLink(link, at);
        return true;
    }
    QPointer<TEmbeddedWB> view = wb;
    QPointer<TMessageHook> self = this;
    wb->ElementAtPoint(at, [view, self, at](const TPointerInfo &info) {
        if (!view || !self || view != self->Browser.Slots.pGlobalActiveTabsWB)
            return;
        const QString link = UsableClickLink(info.href.isEmpty() ? info.anchorHref : info.href, QString());
        if (!link.isEmpty())
            GuardedStep([&] { self->OpenMiddleClickLink(link, at); });
    });
    bSwallowMiddleUp = true;
    return true;
}

void TMessageHook::OpenMiddleClickLink(const QString &link, const QPoint &at)
{
    TNavigationModule &nav = *Browser.Navigation;
    Browser.Protection->ClearNewTabTrustLevel();
    nav.bNewLinkTabGoesActive = false;
    nav.sLinkUnderMouse = link;
    nav.ptLinkPoint = at;
    if (IsScriptLink(link)) {
        // The press and release are replayed as a left click where they were made.
        nav.PhantomClickTheLinkPoint();
        return;
    }
    bSwallowMiddleUp = true;
    nav.UserWantsNewTabNEW(false, false);
}

bool TMessageHook::ButtonUp(QWidget *target, QMouseEvent *mouse)
{
    if (iFeuxClickTicks >= 0)
        return false;
    TMasterTimer &timer = *Browser.MasterTimer;
    Browser.FloatingPanels->dwLastUserInputTick = timer.input.monotonicMs();
    Browser.TabStrip.iTabThumbTicksLeft = -9;
    Browser.Marks.bLeftButtonUp = true;
    Browser.Marks.bScrollDownHeld = Browser.Marks.bScrollUpHeld = false;
    switch (mouse->button()) {
    case Qt::LeftButton:
        Browser.Gestures->bNoGestureThisDrag = false;
        Browser.TabStrip.bTabButtonMouseDown = false;
        Browser.TabStrip.bFocusWBAfterTabClick = false;
        if (bSwallowLeftUp) {
            bSwallowLeftUp = false;
            return true;
        }
        return false;
    case Qt::RightButton: {
        // The right button's release: hover reactions pause and the page's focus mark is
        // reset (the gesture filter ends the stroke itself).
        timer.state.bDblClickMenuSuppressed = false;
        timer.state.bHoverReactionsOn = false;
        timer.Arm(&TCountdowns::iHoverReactionsOffTicks, 10);
        Browser.Marks.bTitleBarActive = true;
        if (TTabPanel *tab = Browser.Slots.pGlobalActiveTP)
            tab->Tab().bDocFocused = false;
        const QPoint global = mouse->globalPosition().toPoint();
        if (TEmbeddedWB *page = ActivePageUnder(target); page && PlaceOf(global).inPage)
            HoldLinkPreviewsAfterClick(page, global);
        return false;
    }
    case Qt::MiddleButton:
        if (bSwallowMiddleUp) {
            bSwallowMiddleUp = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}
