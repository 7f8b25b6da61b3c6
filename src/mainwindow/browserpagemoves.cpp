// Mouse moves over the window and its pages: the move's direction for the gestures and skid
// pads, the button state a hover move resets, the bottom skid pad's scrolling, the optional
// buttons' refresh, and the record of what lies under the pointer (its tag and link) that the
// master timer's hover look-ups read once the pointer rests.
//
// What lies under the pointer comes from the page's own report (the element the page last saw
// under the pointer); hovered links come from the engine's own signal through the status text.
#include "browserwindow.h"
#include "foundation/guardedstep.h"
#include "foundation/urlhelpers.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "pagemoverules.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>

using namespace gestures;

namespace {

// Tags under the pointer that carry no link of their own.
const QString kPlainTags = QStringLiteral("xBODYxHTMLxOBJECTxTDxDIVxSPANxTEXTAREAxCODExSAMPxKBDxCITExBLOCKQUOTEx"
                                          "BUTTONxSELECTxOPTIONxINPUTxTABLExLIxOLxULxHRxFRAMESETx");
const QString kControlTags = QStringLiteral("xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx");

bool tagIn(const QString &tag, const QString &list)
{
    return list.contains(QLatin1Char('x') + tag + QLatin1Char('x'));
}

} // namespace

void TfrmBrowser::EndFavouriteBarHover()
{
    iFavButtonsHoverTicks[0] = -9;
    ShowHideFavButtonsChecksForOnOffFlags(false);
}

int TfrmBrowser::SkidPadRange() const
{
    if (ClicklessSkidpadRangeLarge1 && ClicklessSkidpadRangeLarge1->isChecked())
        return 2;
    if (ClicklessSkidpadRangeMedium1 && ClicklessSkidpadRangeMedium1->isChecked())
        return 3;
    if (ClicklessSkidpadRangeSmall1 && ClicklessSkidpadRangeSmall1->isChecked())
        return 4;
    return 0;
}

void TfrmBrowser::PageMouseMove(const QPoint &p, const QPoint &globalPos, Qt::MouseButtons buttons,
                                Qt::KeyboardModifiers modifiers)
{
    if (bShuttingDown || bGestureEnding || !MasterTimer)
        return;
    // The taskbar at a screen edge belongs to the desktop's window manager here; it shows the
    // taskbar itself.
    if (bTabButtonMouseDown || bMaxWorkSpace)
        return;
    ClassifyPageMouseMove(p);

    TMasterTimerState &state = MasterTimer->state;
    const bool gesturesOn = MasterTimer->bracket.bGesturesOn;
    const bool inPage = PointIsOnActivePage(p);
    const bool hover = !(buttons & Qt::LeftButton);
    const qint64 now = MasterTimer->input.monotonicMs();
    auto releaseButtonState = [&] {
        bLeftButtonUp = true;
        bScrollDownHeld = bScrollUpHeld = false;
        if (gesturesOn)
            MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
    };

    if (hover && inPage) {
        if (!pagemoves::HoverMoveDue(now, dwLastPageMouseMoveTick, Navigation->iPageMouseMoveIntervalMs)) {
            state.bElementHitTestBusy = false;
            releaseButtonState();
            return;
        }
        dwLastPageMouseMoveTick = now;
    }
    if (hover) {
        releaseButtonState();
        if (state.iPluginHoverTicks > 0 && inPage)
            return;
    } else {
        // The left button is held: a stroke over the page may be a gesture.
        bLeftButtonUp = false;
        if (ptLastDrawn.x() <= 0 && ptLastDrawn.y() <= 0)
            ptLastDrawn = p;
        if (gesturesOn && inPage && !bModalUIUp)
            GestureStrokeMove(p, LeftDragIsGesture(modifiers));
        return;
    }
    if (bScrollDownHeld || bScrollUpHeld)
        return;

    if (!inPage) {
        state.bDblClickMenuSuppressed = false;
        if (!bStartingUp && bMultiLoadComplete && state.iPluginHoverTicks > -9)
            bPriorityRestorePending = true;
        state.iPluginHoverTicks = -9;
    } else {
        if (pnlVisualHistory && pnlVisualHistory->isVisible()) {
            if (!pnlVisualHistory->rect().contains(pnlVisualHistory->mapFromGlobal(globalPos))) {
                pnlVisualHistory->hide();
                GoFocusTheCurrentWBIfConditionsPermit();
            } else {
                dwHoverStartTick = now;
            }
            return;
        }
    }

    if (!isVisible() || isMinimized() || QGuiApplication::applicationState() != Qt::ApplicationActive ||
        !bMultiLoadComplete || MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) > 0)
        return;

    auto *wb = qobject_cast<TEmbeddedWB *>(pGlobalActiveTabsWB.data());
    if (!wb)
        return;
    if (IsBlankAddress(wb->LocationURL())) {
        ShowHideFavButtonsChecksForOnOffFlags(true);
        return;
    }
    if (!wb->isVisible() || wb->ReadyState() < 1 || wb->ReadyState() > 4) {
        iSkidPadMoves = 0;
        return;
    }

    // The bottom skid pad: sweeping sideways over it scrolls the page, from the sixth move on.
    if (imageSkidPad && imageSkidPad->isVisible() && pnlBottomControls && pnlBottomControls->height() > 5) {
        const QRect pad(imageSkidPad->mapToGlobal(QPoint(-10, 0)),
                        QSize(imageSkidPad->width() + 20, imageSkidPad->height()));
        if (pad.contains(globalPos)) {
            if (++iSkidPadMoves >= 6) {
                const int pos = globalPos.x() - pad.left();
                if (iSkidPadAnchor == -1)
                    iSkidPadAnchor = iSkidPadLastPos = pos;
                if ((iLastMoveClass == DirLeft || iLastMoveClass == DirRight) && pos != iSkidPadLastPos) {
                    const int step =
                        pagemoves::BottomSkidPadStep(pos - iSkidPadLastPos, SkidPadRange(), buttons & Qt::RightButton);
                    iSkidPadLastPos = pos;
                    if (step != 0)
                        wb->ScrollBy(0, step);
                    EndFavouriteBarHover();
                }
            }
            return;
        }
        iSkidPadAnchor = -1;
    }
    iSkidPadMoves = 0;

    if (!inPage || !state.bHoverReactionsOn)
        return;
    if (now - dwLastExtraButtonsTick > 1000) {
        ShowOrHideExtraControlPanelButtons(false, 0);
        ShowOrHideExtraBottomPanelButtons(false, 0);
        dwLastExtraButtonsTick = now;
    }
    if (bFavButtonsLoaded && wb->width() - iVScrollWidth <= p.x())
        EndFavouriteBarHover();

    // What lies under the pointer.
    if (state.bElementHitTestBusy)
        return;
    state.bElementHitTestBusy = true;
    GuardedStep([&] {
        const TPointerInfo info = wb->ElementUnderPointer();
        if (!info.valid) {
            Navigation->sHRefUnderMouse.clear();
            sImgSrcUnderMouse.clear();
            bHRefIsHTTP = false;
            return;
        }
        if (std::abs(p.x() - ptLastDrawn.x()) >= 7 || std::abs(p.y() - ptLastDrawn.y()) >= 5)
            dwHoverStartTick = now;
        const QString statusText = lblStatusText ? lblStatusText->text() : QString();
        if (std::abs(p.x() - ptLastDrawn.x()) <= 3 && std::abs(p.y() - ptLastDrawn.y()) <= 3 &&
            info.tag == sLastTagUnderMouse && statusText == sLastStatusTextSeen)
            return; // nothing changed
        ptLastDrawn = p;
        sLastTagUnderMouse = info.tag;
        sLastStatusTextSeen = statusText;
        bHRefIsHTTP = false;
        const QString link = info.href.isEmpty() ? info.anchorHref : info.href;
        if (info.tag != QLatin1String("OBJECT") && tagIn(info.tag, kPlainTags) && link.isEmpty()) {
            if (!tagIn(info.tag, kControlTags)) {
                Navigation->sHRefUnderMouse = QStringLiteral("GetHRefFromAnchor Mousemove (innoc 1)");
                TabSlots->sLinkPreviewURL = QStringLiteral("HakaSomeOtherTag");
            } else {
                Navigation->sHRefUnderMouse =
                    QStringLiteral("GetHRefFromAnchor Mousemove 0 xBUTTONxINPUTxTDxDIVxSELECTxOPTIONx");
            }
            sHRefFromAnchor.clear();
            return;
        }
        // A link, a picture or a frame: its address.
        sHRefFromAnchor = link;
        sImgSrcUnderMouse = info.imageSrc;
        if (!link.isEmpty()) {
            Navigation->sHRefUnderMouse = link;
            bHRefIsHTTP = link.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
        }
    });
    state.bElementHitTestBusy = false;
}

bool TfrmBrowser::LeftDragIsGesture(Qt::KeyboardModifiers modifiers)
{
    if (bNoGestureThisDrag)
        return false;
    if (modifiers == Qt::ControlModifier)
        return true;
    bool gesture = false;
    GuardedStep([&] {
        auto *wb = qobject_cast<TEmbeddedWB *>(pGlobalActiveTabsWB.data());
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
            bNoGestureThisDrag = true;
            break;
        case TDragKind::GestureUnlessSelecting:
            // The page's selection as the engine keeps it: the clipboard is left alone.
            gesture = wb->SelectedText().trimmed().isEmpty();
            bNoGestureThisDrag = !gesture;
            break;
        }
    });
    return gesture;
}
