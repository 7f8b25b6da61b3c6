// Mouse moves over the window and its pages: the move's direction for the gestures and skid
// pads, the button state a hover move resets, the two skid pads' scrolling, the navigator pad
// that closes once the pointer leaves its surroundings, the optional buttons' refresh, the
// favourite bar's hover, and the record of what lies under the pointer (its tag, its link, the
// frame it lies in and the status link's text) that the master timer's hover look-ups read once
// the pointer rests.
//
// What lies under the pointer comes from the page's own report (the element the page last saw
// under the pointer, already found inside any frame); hovered links come from the engine's own
// signal through the status text. Moves are never swallowed.
#include "pagemoves.h"

#include "browsercontrols.h"
#include "browserframestate.h"
#include "cleanscreen.h"
#include "favourites/favouritesmodule.h"
#include "floatingforms.h"
#include "floatingpanels.h"
#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/guardedstep.h"
#include "foundation/inputhelpers.h"
#include "foundation/pagecontrol.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowupdatelock.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "navigation/vidozidire.h"
#include "navigatorpad.h"
#include "notifypanel.h"
#include "pagemoverules.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "slots/tabdropdownmenu.h"
#include "titlebar.h"
#include "windowhost.h"
#include "windowlayout.h"
#include "zoomer.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QStyle>

using namespace gestures;
using pagemoves::TPadReach;

namespace {

// Tags under the pointer that carry no link of their own.
const QString kPlainTags = QStringLiteral("xBODYxHTMLxOBJECTxTDxDIVxSPANxTEXTAREAxCODExSAMPxKBDxCITExBLOCKQUOTEx"
                                          "BUTTONxSELECTxOPTIONxINPUTxTABLExLIxOLxULxHRxFRAMESETx");
const QString kControlTags = QStringLiteral("xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx");
// Of the control tags, those whose status link also names the domains in their HTML are the
// ones outside this list (table cells and blocks).
const QString kNoDomainSummaryTags = QStringLiteral("xBUTTONxINPUTxSELECTxOPTIONxTEXTAREAx");

bool tagIn(const QString &tag, const QString &list)
{
    return list.contains(QLatin1Char('x') + tag + QLatin1Char('x'));
}

bool under(const QWidget *w, const QPoint &globalPos)
{
    return WidgetShown(w) && w->rect().contains(w->mapFromGlobal(globalPos));
}

} // namespace

TPageMoves::TPageMoves(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TBrowserFrameState &state,
                       TPageMovesPeers peers)
    : TPageMovesPeers(std::move(peers))
    , Window(window)
    , Host(host)
    , Controls(controls)
    , State(state)
{
    m_pendingMove.setSingleShot(true);
    QObject::connect(&m_pendingMove, &QTimer::timeout, &m_pendingMove, [this] {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            PageMouseMove(m_pendingPagePoint, m_pendingGlobalPos, Qt::NoButton, m_pendingModifiers);
    });
}

// --- The gestures' view of the window.

bool TPageMoves::IsModalUIUp() const
{
    return Window.IsModalUIUp();
}

QObject *TPageMoves::GestureSender() const
{
    return State.pGestureSender;
}

QObject *TPageMoves::ShortcutSender() const
{
    return State.pShortcutSender;
}

int TPageMoves::GestureTrailColor() const
{
    return TitleBar->iGestureTrailColor;
}

// --- The labels the moves keep current.

void TPageMoves::BuildPageMoveLabels()
{
    // The status link: the left part of the real-domain strip, before the real domain.
    lblStatusLink = new QLabel(Controls.Panels.pnlNxFx);
    lblStatusLink->setObjectName(QStringLiteral("lblStatusLink"));
    lblStatusLink->setFont(QFont(Host.Metrics.sInterfaceFontName, 8));
    lblStatusLink->setGeometry(3, 0, 288, Controls.Panels.pnlNxFx->height());
    lblStatusLink->show();
    // The picture tool's notices that the picture (or the picture the link names) under the
    // pointer can be captured with a click.
    auto notice = [this](const char *name, int y) {
        auto *label = new QLabel(Controls.ToolsFrame.tsPictureStore);
        label->setObjectName(QLatin1String(name));
        label->setText(QStringLiteral(" available "));
        label->setGeometry(8, y, 70, 16);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
        label->setPalette(palette);
        label->hide();
        return label;
    };
    Host.Widgets.lblImageDisplayedAvail = notice("lblImageDisplayedAvail", 8);
    lblImageDownloadAvail = notice("lblImageDownloadAvail", 28);
}

// --- Small answers the moves ask.

void TPageMoves::EndFavouriteBarHover()
{
    Host.FavButtons.iFavButtonsHoverTicks[0] = -9;
    Host.ShowHideFavButtonsChecksForOnOffFlags(false);
    Favourites->bFavButtonsShownByHover = false;
}

int TPageMoves::SkidPadRange() const
{
    if (Controls.StatusBar.ClicklessSkidpadRangeLarge1 && Controls.StatusBar.ClicklessSkidpadRangeLarge1->isChecked())
        return 2;
    if (Controls.StatusBar.ClicklessSkidpadRangeMedium1 && Controls.StatusBar.ClicklessSkidpadRangeMedium1->isChecked())
        return 3;
    if (Controls.StatusBar.ClicklessSkidpadRangeSmall1 && Controls.StatusBar.ClicklessSkidpadRangeSmall1->isChecked())
        return 4;
    return 0;
}

bool TPageMoves::PointIsInAnyVisibleOverlayPanels(const QPoint &screenPt)
{
    bool on = false;
    GuardedStep([&] {
        for (const QWidget *panel :
             { static_cast<QWidget *>(Host.Widgets.pnlFlagger), static_cast<QWidget *>(Controls.ToolsFrame.pnlURLSearch), Host.Widgets.pnlIconSelect.data(),
               Host.Widgets.pnlHistSelect.data(), Host.Widgets.pnlFavBtnOpts.data(), FloatingPanels->pnlSearchSelect.data() })
            if (under(panel, screenPt)) {
                on = true;
                return;
            }
        if (const QWidget *zoomer = Magnifier->frmZoomer(); zoomer && zoomer->isVisible())
            on = zoomer->frameGeometry().contains(screenPt);
    });
    return on;
}

bool TPageMoves::LinkPreviewShowing() const
{
    return TabSlots->bLinkPreviewActive && Host.Widgets.frmBigThumb && Host.Widgets.frmBigThumb->isVisible();
}

// --- The move.

void TPageMoves::PageMouseMove(const QPoint &p, const QPoint &globalPos, Qt::MouseButtons buttons,
                                Qt::KeyboardModifiers modifiers)
{
    if (Host.Run.bShuttingDown || Gestures->bGestureEnding || !MasterTimer)
        return;
    // The taskbar at a screen edge belongs to the desktop's window manager here; it shows the
    // taskbar itself.
    if (Host.TabStrip.bTabButtonMouseDown || Layout->bMaxWorkSpace)
        return;
    Gestures->ClassifyPageMouseMove(p);

    TMasterTimerState &state = MasterTimer->state;
    const bool gesturesOn = MasterTimer->bracket.bGesturesOn;
    const bool inPage = Gestures->PointIsOnActivePage(p);
    const bool hover = !(buttons & Qt::LeftButton);
    const qint64 now = MasterTimer->input.monotonicMs();
    Tfrm3DNavigator *pad = NavPad->NavigatorPad();
    const bool onPad = under(pad, globalPos);
    auto releaseButtonState = [&] {
        Host.Marks.bLeftButtonUp = true;
        Host.Marks.bScrollDownHeld = Host.Marks.bScrollUpHeld = false;
        if (gesturesOn)
            MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
    };

    if (hover && inPage && !onPad) {
        if (!pagemoves::HoverMoveDue(now, dwLastPageMouseMoveTick, Navigation->iPageMouseMoveIntervalMs)) {
            state.bElementHitTestBusy = false;
            releaseButtonState();
            m_pendingPagePoint = p;
            m_pendingGlobalPos = globalPos;
            m_pendingModifiers = modifiers;
            if (!m_pendingMove.isActive()) {
                const qint64 interval = Navigation->iPageMouseMoveIntervalMs;
                m_pendingMove.start(int(qBound<qint64>(1, dwLastPageMouseMoveTick + interval - now + 1, interval + 1)));
            }
            return;
        }
        m_pendingMove.stop();
        dwLastPageMouseMoveTick = now;
    }
    if (hover) {
        if (MasterTimer->Ticks(&TCountdowns::iHotTabCloseHoldTicks) > 0 && PointIsInAnyVisibleOverlayPanels(globalPos))
            return;
        releaseButtonState();
        if (state.iPluginHoverTicks > 0 && inPage)
            return;
    } else {
        // The left button is held: over the flagger or the navigator pad it works them (the pad's
        // skid pad scrolls below); over the page the stroke may be a gesture.
        Host.Marks.bLeftButtonUp = false;
        if (Gestures->ptLastDrawn.x() <= 0 && Gestures->ptLastDrawn.y() <= 0)
            Gestures->ptLastDrawn = p;
        if (onPad || under(Host.Widgets.pnlFlagger, globalPos)) {
            if (MasterTimer->Ticks(&TCountdowns::i3DNavHoverTicks) < 0)
                MasterTimer->Arm(&TCountdowns::i3DNavHoverTicks, 0);
            MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
            if (onPad) {
                const QPoint at = pad->mapFromGlobal(globalPos);
                if (Tfrm3DNavigator::PartAt(at) == Tfrm3DNavigator::DragBar || at.y() >= Tfrm3DNavigator::kClosedHeight)
                    return; // the drag bar and the options' sliders
            }
        } else {
            auto *wb = qobject_cast<TEmbeddedWB *>(Host.Slots.pGlobalActiveTabsWB.data());
            const int bar = wb ? wb->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
            if (gesturesOn && wb && Host.Marks.bTitleBarActive && !Host.Marks.bModalUIUp &&
                PointInPageExcludingScrollBars(p, wb->size(), bar))
                Gestures->GestureStrokeMove(p, LeftDragIsGesture(modifiers));
            return;
        }
    }
    if (Host.Marks.bScrollDownHeld || Host.Marks.bScrollUpHeld)
        return;

    if (!inPage) {
        state.bDblClickMenuSuppressed = false;
        if (!bStartingUp && Host.Run.bMultiLoadComplete && state.iPluginHoverTicks > -9)
            FloatingPanels->bPriorityRestorePending = true;
        state.iPluginHoverTicks = -9;
    } else {
        if (WidgetShown(Controls.TabArea.pnlVisualHistory)) {
            if (!under(Controls.TabArea.pnlVisualHistory, globalPos)) {
                Controls.TabArea.pnlVisualHistory->hide();
                if (WidgetShown(Host.Widgets.frmBigThumb))
                    Host.Widgets.frmBigThumb->hide();
                Host.GoFocusTheCurrentWBIfConditionsPermit();
                RedrawWindowNowUnlessLocked(&Window.Window());
            } else {
                dwHoverStartTick = now;
            }
            return;
        }
        if (PointIsInAnyVisibleOverlayPanels(globalPos))
            return;
    }

    if (MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0 && LinkPreviewShowing())
        MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, -9);
    const QWidget &window = Window.Window();
    const auto *specialMenu = qobject_cast<TfrmMySpecialMenu *>(Host.Widgets.frmMySpecialMenu.data());
    if (MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0 || !window.isVisible() || window.isMinimized() ||
        QGuiApplication::applicationState() != Qt::ApplicationActive || !Host.Run.bMultiLoadComplete ||
        WidgetShown(FloatingPanels->MultiLoadOverlay()) || state.bTabSwitchInProgress || WidgetShown(specialMenu))
        return;
    if (under(Controls.TabArea.pnlVisualHistory, globalPos)) {
        EndFavouriteBarHover();
        return;
    }

    auto *wb = qobject_cast<TEmbeddedWB *>(Host.Slots.pGlobalActiveTabsWB.data());
    if (!wb)
        return;
    if (IsBlankAddress(wb->LocationURL())) {
        Host.ShowHideFavButtonsChecksForOnOffFlags(true);
        return;
    }
    if (!wb->isVisible() || wb->ReadyState() < 1 || wb->ReadyState() > 4) {
        CleanScreen->iScrollDwellTicks = 0;
        iSkidPadMoves = 0;
        iNavSkidPadMoves = 0;
        return;
    }

    if (!NavigatorSkidPadMove(globalPos, buttons, wb) || !BottomSkidPadMove(globalPos, buttons, wb))
        return;
    // The tab row's scroll-down button.
    if (under(Controls.NavPanels.pnlScrollDown, globalPos)) {
        EndFavouriteBarHover();
        return;
    }

    if (!inPage || !state.bHoverReactionsOn)
        return;
    if (now - dwLastExtraButtonsTick > 1000) {
        Host.ShowOrHideExtraControlPanelButtons(false, 0);
        Host.ShowOrHideExtraBottomPanelButtons(false, 0);
        dwLastExtraButtonsTick = now;
    }
    if (!NavigatorPadReachMove(globalPos))
        return;
    if (Host.FavButtons.bFavButtonsLoaded && wb->width() - Layout->iVScrollWidth <= p.x())
        EndFavouriteBarHover();

    WatchPointerReports(wb);
    m_lookupPagePoint = p;
    m_lookupGlobalPos = globalPos;
    m_lookupModifiers = modifiers;
    m_lookupElement = wb->ElementUnderPointer();
    if (!state.bElementHitTestBusy)
        LookUpElementUnderPointer(p, now, wb);
    else
        AfterPageLookUp(p);
}

void TPageMoves::WatchPointerReports(TEmbeddedWB *wb)
{
    if (m_reportingBrowser == wb)
        return;
    QObject::disconnect(m_reportConnection);
    m_reportingBrowser = wb;
    m_reportConnection =
        QObject::connect(wb, &TEmbeddedWB::pointerInfoChanged, &m_pendingMove, [this] { PointerReported(); });
}

void TPageMoves::PointerReported()
{
    TEmbeddedWB *wb = m_reportingBrowser;
    if (!wb || wb != Host.Slots.pGlobalActiveTabsWB.data() || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // A menu on its way or up (the page's context menu after a right click) has the pointer to
    // itself: the late report is no move over the page, and looking it up would close the menu.
    if (QApplication::activePopupWidget() || (Navigation && Navigation->bContextMenuBuilding))
        return;
    const TPointerInfo info = wb->ElementUnderPointer();
    // Only the answer for the point last looked up: the answer for a later point comes with its
    // own move.
    if (!info.valid || (info.pos - m_lookupPagePoint).manhattanLength() > 2)
        return;
    const TPointerInfo &seen = m_lookupElement;
    const bool same = seen.valid && seen.tag == info.tag && seen.href == info.href &&
        seen.anchorHref == info.anchorHref && seen.imageSrc == info.imageSrc &&
        seen.frames.size() == info.frames.size();
    if (same)
        return;
    // Looked up at once, past the spacing of look-ups: this is the move's own look-up, late.
    dwLastPageMouseMoveTick = 0;
    PageMouseMove(m_lookupPagePoint, m_lookupGlobalPos, Qt::NoButton, m_lookupModifiers);
}

// The navigator pad's skid pad: from the fourth move over it, an up or down move scrolls the page
// (slower and always down with the left button held, up with the right). FALSE when the move was
// the pad's.
bool TPageMoves::NavigatorSkidPadMove(const QPoint &globalPos, Qt::MouseButtons buttons, TEmbeddedWB *wb)
{
    Tfrm3DNavigator *pad = NavPad->NavigatorPad();
    const QRect skid = pad
        ? QRect(pad->mapToGlobal(Tfrm3DNavigator::SkidPadRect().topLeft()), QSize(19, pagemoves::kNavSkidPadSpan))
        : QRect();
    if (!pad || !skid.contains(globalPos))
        iNavSkidPadAnchor = -1;
    if (!WidgetShown(pad) || !skid.contains(globalPos)) {
        iNavSkidPadMoves = 0;
        return true;
    }
    if (MasterTimer->Ticks(&TCountdowns::i3DNavHoverTicks) < 0)
        MasterTimer->Arm(&TCountdowns::i3DNavHoverTicks, 0);
    if (++iNavSkidPadMoves < pagemoves::kNavSkidPadFirstScrollingMove)
        return false;
    if (iNavSkidPadAnchor == -1) {
        iNavSkidPadAnchor = globalPos.y() - skid.top();
        iSkidPadSpan = pagemoves::kNavSkidPadSpan;
        iSkidPadLastPos = iNavSkidPadAnchor;
    }
    if (Gestures->iLastMoveClass != DirUp && Gestures->iLastMoveClass != DirDown)
        return false;
    const int pos = globalPos.y() - skid.top();
    if (pos == iSkidPadLastPos)
        return false;
    const int d = pos - iSkidPadLastPos;
    iSkidPadLastPos = pos;
    const int pageHeight = Host.Widgets.pnlMaster ? Host.Widgets.pnlMaster->height() : wb->height();
    const int step =
        pagemoves::NavSkidPadStep(d, pageHeight, iSkidPadSpan, buttons & Qt::LeftButton, buttons & Qt::RightButton);
    if (step != 0)
        wb->ScrollBy(0, step);
    return false;
}

// The bottom skid pad (its picture widened by 10 pixels on both sides): from the sixth move over
// it, a sideways move scrolls the page by the range's pixels per pixel. FALSE when the move was
// the pad's.
bool TPageMoves::BottomSkidPadMove(const QPoint &globalPos, Qt::MouseButtons buttons, TEmbeddedWB *wb)
{
    const QRect skid = Controls.StatusBar.imageSkidPad
        ? QRect(Controls.StatusBar.imageSkidPad->mapToGlobal(QPoint(-10, 0)), QSize(Controls.StatusBar.imageSkidPad->width() + 20, Controls.StatusBar.imageSkidPad->height()))
        : QRect();
    if (!skid.contains(globalPos))
        iSkidPadAnchor = -1;
    if (!skid.contains(globalPos) || !WidgetShown(Controls.StatusBar.imageSkidPad) || !Controls.Panels.pnlBottomControls ||
        Controls.Panels.pnlBottomControls->height() <= 5) {
        if (!skid.contains(globalPos))
            iSkidPadMoves = 0;
        return true;
    }
    if (++iSkidPadMoves < pagemoves::kBottomSkidPadFirstScrollingMove)
        return false;
    const int pos = globalPos.x() - skid.left();
    if (iSkidPadAnchor == -1)
        iSkidPadAnchor = iSkidPadLastPos = pos;
    if ((Gestures->iLastMoveClass == DirLeft || Gestures->iLastMoveClass == DirRight) && pos != iSkidPadLastPos) {
        const int step = pagemoves::BottomSkidPadStep(pos - iSkidPadLastPos, SkidPadRange(), buttons & Qt::RightButton);
        iSkidPadLastPos = pos;
        if (step != 0)
            wb->ScrollBy(0, step);
        EndFavouriteBarHover();
    }
    return false;
}

// The navigator pad loses its hot look once the pointer is off it; near it the favourite bar's
// hover ends and nothing more happens; far from it a pad the program placed by itself closes.
// FALSE when the move needs nothing more.
bool TPageMoves::NavigatorPadReachMove(const QPoint &globalPos)
{
    Tfrm3DNavigator *pad = NavPad->NavigatorPad();
    if (!WidgetShown(pad))
        return true;
    const TPadReach reach = pagemoves::PadReach(QRect(pad->mapToGlobal(QPoint(0, 0)), pad->size()), globalPos);
    if (reach != TPadReach::On)
        pad->ClearHot3DNavImagesExcept(Tfrm3DNavigator::None);
    if (reach == TPadReach::On || reach == TPadReach::Near) {
        EndFavouriteBarHover();
        return false;
    }
    if (reach == TPadReach::Away && !pad->bUserHasMoved) {
        NavPad->EraseStoredPositionOf3DNavigator();
        pad->hide();
        pad->deleteLater();
        NavPad->m_pad.clear();
    }
    return true;
}

// --- What lies under the pointer.

QString TPageMoves::GetHRefFromAnchor(const TPointerInfo &element)
{
    bHRefLookupBusy = true;
    // A plug-in (an OBJECT with no link around it): its hover starts, at a raised priority, and
    // the master timer's plug-in look-up follows it from here. Not while that look-up waits for
    // its answer, and not while the assistant shows.
    if (element.tag == QLatin1String("OBJECT") && element.anchorHref.isEmpty()) {
        TMasterTimerState &state = MasterTimer->state;
        if (!WidgetShown(Controls.Panels.pnlNxFx)) {
            if (state.iPluginHoverTicks > 0 && !m_pluginLookupBrowser) {
                state.iPluginHoverTicks = 480;
                if (Host.Widgets.lblVidoZidire && !Host.Widgets.lblVidoZidire->Caption().isEmpty())
                    Host.Widgets.lblVidoZidire->setCaption(QString());
                RaisePriorityForPluginHover();
            } else {
                bool inside = false;
                if (!(TitleBar->BrowsePopOrDownloadWindowIsOnTopFunc(Host.CursorPos(), false, inside) && inside)) {
                    state.iPluginHoverTicks = 80;
                    RaisePriorityForPluginHover();
                }
            }
        }
        const QString marker = QStringLiteral("GetHRefFromAnchor (OBJECT) Codebase: ") + element.codeBase;
        if (marker != Navigation->sHRefUnderMouse && LinkPreviewShowing())
            Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
        TabSlots->sLinkPreviewURL = QStringLiteral("HakaHakaHaka");
        Navigation->sHRefUnderMouse = marker;
        Host.UnderMouse.bHRefIsHTTP = false;
        ShowRealDomainOfLink(element, QString());
        bHRefLookupBusy = false;
        return marker;
    }
    const QString link = element.href.isEmpty() ? element.anchorHref : element.href;
    if (element.tag == QLatin1String("IMG")) {
        Host.UnderMouse.sImgSrcUnderMouse = element.imageSrc;
        // The picture tool tells that a click would capture the picture under the pointer.
        if (Host.PictureCaptureOnHover() && Host.Widgets.lblImageDisplayedAvail &&
            Host.Widgets.lblImageDisplayedAvail->isHidden())
            Host.Widgets.lblImageDisplayedAvail->show();
    }
    Navigation->sHRefUnderMouse = link;
    Host.UnderMouse.bHRefIsHTTP = link.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive);
    TabSlots->sLinkPreviewURL = link.isEmpty() ? QStringLiteral("HakaTankaz") : link;
    ShowRealDomainOfLink(element, link);
    bHRefLookupBusy = false;
    return link;
}

void TPageMoves::ShowRealDomainOfLink(const TPointerInfo &element, const QString &link)
{
    TStatusEllipsisLabelLeftAlign *label = Host.Widgets.lblVidoZidire;
    if (!label)
        return;
    // With the assistant hidden, its label keeps no text of an earlier link.
    if (!WidgetShown(Controls.Panels.pnlNxFx)) {
        if (!label->Caption().isEmpty())
            label->setCaption(QString());
        return;
    }
    GuardedStep([&] {
        if (link.isEmpty()) {
            // No link: what the element itself names.
            QString info;
            Protection->GetLinkInfoFromNonAnchorElement(element, element.tag, info);
            label->setCaption(info);
            return;
        }
        VidoZidire::TServices services;
        services.hostsIn = [](const QString &text) {
            return TProtectionPort::ExtractAndReturnNDomainsFromString(text, 0, false);
        };
        services.almostCertainlyScript = [](const QString &url, const QString &current) {
            return TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(url, current, false);
        };
        services.mightBeScript = [](const QString &url) { return TProtectionPort::URLMightBeAJavascriptLinkFunc(url); };
        // The A element around the element gave the link: its HTML names the hosts; the page
        // reports it as the parent's when the element's own HTML names none.
        const QString anchorHtml = element.href.isEmpty() && element.ancestorTags.value(0) == QLatin1String("A")
            ? element.parentOuterHtml
            : QString();
        const TTabPanel *tab = Host.Slots.pGlobalActiveTP;
        const VidoZidire::TText text = VidoZidire::LinkText(services, link, element.tag, element.outerHtml, anchorHtml,
                                                            tab ? tab->Tab().sURL : QString());
        label->setFontColor(colorFromPlatformInt(text.color));
        label->setCaption(text.text);
    });
}

void TPageMoves::DrillToFrameElement(const TPointerInfo &element, bool isIFrame)
{
    // The page's report already names the innermost element: the frame's own offset is not part
    // of it, so the drill offset stays at the top document's.
    ptFrameDrillOffset = QPoint(0, 0);
    pFrameElementUnderMouse = element;
    if (!isIFrame)
        pIFrameUnderMouse = TFrameHop();
    // An IFRAME reported with nothing inside (its document did not answer) is the element itself.
    if (element.frames.isEmpty())
        pFrameElementUnderMouse = TPointerInfo();
    sHRefFromAnchor = GetHRefFromAnchor(element);
}

void TPageMoves::ShowStatusLinkForElement(const TPointerInfo &element, bool withDomains)
{
    if (!lblStatusLink || !WidgetShown(Controls.Panels.pnlNxFx))
        return;
    // The element's own information goes to the assistant's real-domain label; the status link
    // before it shows the domains the element's HTML names, in place of the assistant's captions.
    QString info;
    Protection->GetLinkInfoFromNonAnchorElement(element, element.tag, info);
    if (Host.Widgets.lblVidoZidire)
        Host.Widgets.lblVidoZidire->setCaption(info);
    QString summary;
    if (withDomains)
        summary = pagemoves::DomainSummary(
            TProtectionModule::ExtractAndReturnNDomainsFromString(element.outerHtml, 0, false));
    lblStatusLink->setText(summary);
    for (QLabel *caption : { Controls.StatusBar.lblRDAssist, Controls.StatusBar.lxSpecialMsg })
        if (caption)
            caption->setVisible(summary.isEmpty());
}

void TPageMoves::LookUpElementUnderPointer(const QPoint &p, qint64 now, TEmbeddedWB *wb)
{
    TMasterTimerState &state = MasterTimer->state;
    auto hideDisplayedNotice = [this] {
        if (Host.PictureCaptureOnHover() && WidgetShown(Host.Widgets.lblImageDisplayedAvail))
            Host.Widgets.lblImageDisplayedAvail->hide();
    };
    state.bElementHitTestBusy = true;
    bool lookedUp = false;
    GuardedStep([&] {
        const TPointerInfo info = wb->ElementUnderPointer();
        if (!info.valid) {
            Navigation->sHRefUnderMouse.clear();
            Host.UnderMouse.sImgSrcUnderMouse.clear();
            Host.UnderMouse.bHRefIsHTTP = false;
            hideDisplayedNotice();
            return;
        }
        // The element of the top document: a frame when the element lies inside one.
        const QString tag = info.frames.isEmpty() ? info.tag : info.frames.first().tag;
        const bool moved = pagemoves::HoverPointMoved(p, Gestures->ptLastDrawn);
        if (moved)
            dwHoverStartTick = now;

        // A link preview waits for the pointer to rest on one element.
        bool previewReset = false;
        if (Pictures->bLinkPreviewOn) {
            if (!moved && tag == sLastTagUnderMouse) {
                if (MasterTimer->Ticks(&TCountdowns::iLinkPreviewPollTicks) >= 1)
                    return;
            } else {
                // The hold after a click ends once the page loads on, another page shows, or the
                // page cannot tell.
                if (Pictures->bLinkPreviewSuppressed) {
                    bool samePage = false;
                    GuardedStep([&] {
                        samePage = wb->ReadyState() < 3 && wb->LocationURL().trimmed() == Pictures->sPageURLAtClick;
                    });
                    if (!samePage)
                        Pictures->bLinkPreviewSuppressed = false;
                }
                Pictures->dwLinkPreviewHoverTick = now + 500;
                previewReset = true;
                if (LinkPreviewShowing() ||
                    MasterTimer->notify.pnlNotify->Caption().contains(
                        QStringLiteral("Fetching safe preview (attempt ")))
                    Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
            }
        }
        const QString statusText = Controls.StatusBar.lblStatusText ? Controls.StatusBar.lblStatusText->text() : QString();
        if (!previewReset && pagemoves::HoverPointSteady(p, Gestures->ptLastDrawn) && tag == sLastTagUnderMouse &&
            statusText == sLastStatusTextSeen)
            return; // nothing changed

        Gestures->ptLastDrawn = p;
        sLastTagUnderMouse = tag;
        sLastStatusTextSeen = statusText;
        Host.UnderMouse.bHRefIsHTTP = false;
        hideDisplayedNotice();
        ptDocHitPoint = p;
        ptFrameDrillOffset = QPoint(0, 0);
        lookedUp = true;

        const bool inFrame = !info.frames.isEmpty() || tag == QLatin1String("FRAME") || tag == QLatin1String("IFRAME");
        if (!inFrame && tag != QLatin1String("OBJECT") && tagIn(tag, kPlainTags) && info.href.isEmpty() &&
            info.anchorHref.isEmpty()) {
            // An element of the page that is no link.
            pFrameElementUnderMouse = TPointerInfo();
            if (!tagIn(tag, kControlTags)) {
                Navigation->sHRefUnderMouse = QStringLiteral("GetHRefFromAnchor Mousemove (innoc 1)");
                TabSlots->sLinkPreviewURL = QStringLiteral("HakaSomeOtherTag");
                ShowStatusLinkForElement(info, false);
            } else {
                Navigation->sHRefUnderMouse =
                    QStringLiteral("GetHRefFromAnchor Mousemove 0 xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx");
                ShowStatusLinkForElement(info, !tagIn(tag, kNoDomainSummaryTags));
            }
            sHRefFromAnchor.clear();
            return;
        }
        pFrameElementUnderMouse = TPointerInfo();
        if (!inFrame) {
            // A link, a picture or a plug-in: its address.
            sHRefFromAnchor = GetHRefFromAnchor(info);
            bHRefLookupBusy = false;
            return;
        }
        // The element lies inside a frame: the page found it there.
        const bool isIFrame = tag == QLatin1String("IFRAME");
        pIFrameUnderMouse = isIFrame && !info.frames.isEmpty() ? info.frames.first() : TFrameHop();
        if (isIFrame && info.frames.isEmpty())
            pIFrameUnderMouse.tag = tag;
        ptFrameHitPoint = ptDocHitPoint;
        bFrameDrillMenuMode = false;
        DrillToFrameElement(info, isIFrame);
    });
    state.bElementHitTestBusy = false;
    if (lookedUp)
        AfterPageLookUp(p);
}

// After every look-up (or in place of one while another runs): the thumbnail buttons' hover
// starts again, the favourite bar comes up over the page's body, and the picture tool tells
// whether the link under the pointer names a picture.
void TPageMoves::AfterPageLookUp(const QPoint &p)
{
    MasterTimer->Arm(&TCountdowns::iThumbButtonsQuietTicks, 0);
    MasterTimer->state.bThumbButtonsHoverCounting = false;
    MasterTimer->Arm(&TCountdowns::iThumbButtonsHoverTicks, 20);
    const QWidget *page = Host.Slots.pGlobalActiveTabsWB;
    if (!Favourites->bFavBarShown && Host.Marks.bLeftButtonUp && page && p.x() < page->width() - 23 && p.y() < page->height() - 24)
        Host.ShowHideFavButtonsChecksForOnOffFlags(true);
    if (Host.PictureCaptureOnHover() && lblImageDownloadAvail)
        lblImageDownloadAvail->setVisible(pagemoves::LinkNamesPicture(Navigation->sHRefUnderMouse));
}

bool TPageMoves::LeftDragIsGesture(Qt::KeyboardModifiers modifiers)
{
    if (Gestures->bNoGestureThisDrag)
        return false;
    if (modifiers == Qt::ControlModifier)
        return true;
    bool gesture = false;
    GuardedStep([&] {
        auto *wb = qobject_cast<TEmbeddedWB *>(Host.Slots.pGlobalActiveTabsWB.data());
        if (!wb)
            return;
        const TPointerInfo info = wb->ElementUnderPointer();
        if (!info.valid)
            return;
        QStringList cursors = info.cursors;
        if (cursors.isEmpty())
            cursors << info.cursor;
        switch (GestureDragKind(info.tag, cursors)) {
        case TDragKind::Gesture:
            gesture = true;
            break;
        case TDragKind::NotGesture:
            Gestures->bNoGestureThisDrag = true;
            break;
        case TDragKind::GestureUnlessSelecting:
            // The page's selection as the engine keeps it: the clipboard is left alone.
            gesture = wb->SelectedText().trimmed().isEmpty();
            Gestures->bNoGestureThisDrag = !gesture;
            break;
        }
    });
    return gesture;
}

// --- The master timer's hover look-ups.

void TPageMoves::RaisePriorityForPluginHover()
{
    // The process's priority class high and the main thread's priority highest (a system that
    // refuses the raise leaves them as they are).
    Window.SetThreadPriorities(128);
}

void TPageMoves::PluginHoverEnds()
{
    MasterTimer->state.iPluginHoverTicks = kCountdownIdle;
    FloatingPanels->bPriorityRestorePending = true;
}

bool TPageMoves::PluginHoverLookup()
{
    TMasterTimerState &state = MasterTimer->state;
    int &ticks = state.iPluginHoverTicks;
    // 1. A hover counts down two per tick to 9, then one per tick with a look-up on each.
    bool lookUp = false;
    if (ticks > 0) {
        --ticks;
        if (ticks > 9)
            --ticks;
        else
            lookUp = true;
    }
    // 2. and 3. The element at the pointer, asked of the active page (one question at a time).
    if (lookUp && !m_pluginLookupBrowser) {
        GuardedStep([&] {
            const QPoint cursor = Host.CursorPos();
            QWidget &window = Window.Window();
            const QWidget *master = Host.Widgets.pnlMaster;
            QRect area = master ? QRect(master->mapTo(&window, QPoint(0, 0)), master->size()) : QRect();
            area.setBottom(area.bottom() + Host.Metrics.iTabRowHeight);
            if (!area.contains(window.mapFromGlobal(cursor))) {
                PluginHoverEnds();
                return;
            }
            auto *wb = qobject_cast<TEmbeddedWB *>(Host.Slots.pGlobalActiveTabsWB.data());
            if (!wb || !TabSlots->pGlobalActiveDoc) {
                PluginHoverEnds();
                return;
            }
            ptDocHitPoint = wb->mapFromGlobal(cursor);
            m_pluginLookupBrowser = wb;
            QPointer<QTimer> alive(&m_pendingMove);
            wb->ElementAtPoint(ptDocHitPoint, [this, alive, wb = QPointer<TEmbeddedWB>(wb)](const TPointerInfo &info) {
                if (!alive)
                    return;
                m_pluginLookupBrowser.clear();
                // An answer from a page that is no longer the active one says nothing of the
                // pointer now.
                if (!wb || wb != Host.Slots.pGlobalActiveTabsWB.data() || Host.Run.bShuttingDown)
                    return;
                GuardedStep([&] { PluginHoverElementFound(info); });
            });
        });
    }
    // 6.
    if (ticks <= 0 && ticks >= -4)
        PluginHoverEnds();
    if (ticks > 0 && Host.Marks.bTitleBarActive)
        return true;
    const bool closingTabs = Host.Run.bClosingAllTabs || state.bClosingMultipleTabs;
    if (FloatingPanels->bPriorityRestorePending && ticks == kCountdownIdle && Host.Run.bMultiLoadComplete &&
        !closingTabs) {
        FloatingPanels->bPriorityRestorePending = false;
        Window.SetThreadPriorities(32);
    }
    return Host.Marks.iTimerTHXTicksLeft >= -8 && Host.Marks.bTitleBarActive;
}

void TPageMoves::PluginHoverElementFound(const TPointerInfo &info)
{
    TMasterTimerState &state = MasterTimer->state;
    // 4. Nothing there, or the page could not tell.
    if (!info.valid || info.tag.isEmpty()) {
        PluginHoverEnds();
        Navigation->sHRefUnderMouse.clear();
        Host.UnderMouse.pElementUnderMouse = nullptr;
        Host.UnderMouse.sImgSrcUnderMouse.clear();
        Host.UnderMouse.bHRefIsHTTP = false;
        TabSlots->sLinkPreviewURL = QStringLiteral("HakaLaka");
        if (Host.PictureCaptureOnHover() && WidgetShown(Host.Widgets.lblImageDisplayedAvail))
            Host.Widgets.lblImageDisplayedAvail->hide();
        return;
    }
    // The element of the top document: a frame when the element lies inside one.
    const QString tag = info.frames.isEmpty() ? info.tag : info.frames.first().tag;
    const bool assistantShown = WidgetShown(Controls.Panels.pnlNxFx);
    // 5.1 Still over the plug-in: another 236 ticks at the raised priority.
    if (tag == QLatin1String("OBJECT") && !assistantShown) {
        state.iPluginHoverTicks = 480;
        if (lblStatusLink)
            lblStatusLink->clear();
        RaisePriorityForPluginHover();
        return;
    }
    // 5.2 A plain element with no link around it.
    if (tagIn(tag, kPlainTags) && info.anchorHref.isEmpty()) {
        pFrameElementUnderMouse = TPointerInfo();
        PluginHoverEnds();
        if (tagIn(tag, kControlTags))
            Navigation->sHRefUnderMouse = QStringLiteral("GetHRefFromAnchor");
        if (assistantShown && lblStatusLink) {
            lblStatusLink->setText(QLatin1Char('(') + tag + QLatin1Char(')'));
            QPalette grey = lblStatusLink->palette();
            grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
            lblStatusLink->setPalette(grey);
        }
        TabSlots->sLinkPreviewURL = QStringLiteral("HakaTaka");
        sHRefFromAnchor.clear();
        return;
    }
    // 5.3 A mini browser or the download manager lies in front under the pointer.
    bool inside = false;
    if (TitleBar->BrowsePopOrDownloadWindowIsOnTopFunc(Host.CursorPos(), false, inside) && inside) {
        MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, 200);
        PluginHoverEnds();
        Host.Marks.bTitleBarActive = false;
        return;
    }
    // 5.4 The link of the element, or of the element inside the frame under the pointer.
    MasterTimer->Arm(&TCountdowns::iDeactivatedTicksLeft, kCountdownIdle);
    Host.Marks.bTitleBarActive = true;
    pFrameElementUnderMouse = TPointerInfo();
    const bool isIFrame = tag == QLatin1String("IFRAME");
    if (!isIFrame && tag != QLatin1String("FRAME")) {
        sHRefFromAnchor = GetHRefFromAnchor(info);
        bHRefLookupBusy = false;
        return;
    }
    if (isIFrame)
        FloatingPanels->bPriorityRestorePending = true;
    pIFrameUnderMouse = isIFrame && !info.frames.isEmpty() ? info.frames.first() : TFrameHop();
    ptFrameHitPoint = ptDocHitPoint;
    DrillToFrameElement(info, isIFrame);
    bHRefLookupBusy = false;
}

void TPageMoves::ControlAreaHover()
{
    QWidget *panel = Controls.Panels.pnlControls;
    const QPoint cursor = Host.CursorPos();
    if (!WidgetShown(panel) || !panel->rect().contains(panel->mapFromGlobal(cursor)))
        return;
    // Only once the pointer moved, and not over the address drop-down.
    if (!PointOutsideToleranceFunc(cursor, ptControlsHoverPoint, 2) || under(Controls.ToolsFrame.pnlURLSearch, cursor))
        return;
    Host.TabStrip.iTabThumbTicksLeft = kCountdownIdle;
    if (WidgetShown(Host.Widgets.pnlPortable))
        Host.Widgets.pnlPortable->hide();
    ptControlsHoverPoint = cursor;
    GuardedStep([&] { Layout->ShowOrHideExtraControlPanelButtons(true, panel->mapFromGlobal(cursor).x()); });
    if (Host.PictureCaptureOnHover()) {
        Host.UnderMouse.bHRefIsHTTP = false;
        for (QWidget *notice :
             { Host.Widgets.lblImageDisplayedAvail.data(), static_cast<QWidget *>(lblImageDownloadAvail) })
            if (notice)
                notice->hide();
    }
    if (Tfrm3DNavigator *pad = NavPad->NavigatorPad(); WidgetShown(pad)) {
        pad->ClearHot3DNavImagesExcept(Tfrm3DNavigator::None);
        // A pad the program placed at the pointer goes; one the user placed stays.
        if (!pad->bUserHasMoved) {
            NavPad->EraseStoredPositionOf3DNavigator();
            pad->hide();
            pad->deleteLater();
            NavPad->m_pad.clear();
        }
    }
    GuardedStep([&] { FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, false); });
    GuardedStep([&] {
        Host.TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(0);
        if (TTabPanel *active = Host.Slots.pGlobalActiveTP)
            active->MakeHotNotNowWeOverHotOrActiveTabNum(TabSlots->iActivePanelNum);
    });
    GuardedStep([&] { Host.ShowHideFavButtonsChecksForOnOffFlags(true); });
    if (WidgetShown(Host.Widgets.frmMySpecialMenu))
        Host.Widgets.frmMySpecialMenu->hide();
}
