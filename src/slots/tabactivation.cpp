// Making a tab the active tab, and everything that follows the active tab: the tab faces, the
// browser panels, the floating tab-button panel, the Back and Forward hints, the zoom
// indicator, the title bar and the keyboard focus.
#include "tabslotsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/errorlog.h"
#include "foundation/imagelistanim.h"
#include "foundation/inputhelpers.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/utilityrules.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "foundation/imgbtn.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "pictures/picturesport.h"
#include "platform/system.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/slotpictures.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>

using namespace TabModel;

namespace {

// A browser that is still uninitialized counts as having no document, just like a null one.
bool hasDocument(const TEmbeddedWB *wb)
{
    return wb && wb->ReadyState() != READYSTATE_UNINITIALIZED;
}

} // namespace

// Turns the stored deadline into the ticks of 10 ms that are left, rounded up so that a running
// period does not read as idle: 25 ms left gives (25 + 9) / 10 = 3, and 1 ms gives 1. A deadline
// of 0 means none is set.
int TTabSlotsModule::LayerSwitchFocusTicks() const
{
    if (m_layerSwitchFocusUntilMs == 0)
        return kIdle;
    const qint64 left = m_layerSwitchFocusUntilMs - PlatformSystem::monotonicMs();
    return left > 0 ? int((left + 9) / 10) : kIdle;
}

// Stores a point in time rather than a counter, so nothing has to count it down: 5 ticks become
// now plus 50 ms. Zero or a negative count clears the deadline.
void TTabSlotsModule::SetLayerSwitchFocusTicks(int ticks)
{
    m_layerSwitchFocusUntilMs = ticks > 0 ? PlatformSystem::monotonicMs() + 10 * qint64(ticks) : 0;
}

// Runs in two parts. The numbered steps inside the try block make the switch; the closing steps C1
// to C4 run after it, also when a std::exception broke the switch off. A refused call returns from
// the whole method and skips both. A return inside a GuardedStep lambda leaves only that step.
// Later steps read the shared state set by earlier ones, so the order matters. MasterTimer must be
// set before the call.
void TTabSlotsModule::MakeTabActiveTabAndSetiActivePageNDX(int iLayer, int iSlot, bool bShowTabMoveButtons)
{
    TMasterTimerPort &timer = *MasterTimer;
    try {
        // 1. Find dialogs of the browser control do not exist here: the program's own find bar
        // stays; only the once-per-opening mark is kept.
        GuardedStep([&] {
            if (bWBFindDialogUsed && !bFindDialogsClosed)
                bFindDialogsClosed = true;
        });

        // 2. Only a tab of the active layer, and not while the window shuts down. A slot without
        // a tab on that layer is refused before anything changes.
        if (iLayer != Slots.iActiveLayer || Run.bShuttingDown)
            return;
        TTabPanel *tab = GetTabPanelFromPanelNumFunc(iSlot);
        if (!tab || tab->Tab().iLayer != iLayer)
            return;

        // 3.
        Navigation->ForgetFindNextByShortcut();
        bOwnDialogShowing = false;
        bModalUIUp = false;
        // These four are hidden for the length of the switch; C2 decides whether they come back.
        for (QWidget *w : std::initializer_list<QWidget *> { Controls.imagePercentSign, Controls.lblZoomPercent,
                                                             Controls.btnZoomIn, Controls.btnZoomOut })
            if (w && isShown(w))
                w->hide();

        // 4. The tab that was active gives its close button its plain hint back.
        GuardedStep([&] {
            // Has to run before Slots.pGlobalActiveTP is overwritten below, while it still points
            // at the tab being left. Choosing the tab that is already active changes nothing here.
            // C1 gives the new tab's button its longer hint.
            if (TTabPanel *previous = Slots.pGlobalActiveTP; previous && previous != tab && previous->CloseBtnImage)
                SetControlHint(previous->CloseBtnImage, QStringLiteral("Close this tab"));
        });

        // 5.
        timer.state.bTabSwitchInProgress = true;
        if (Controls.lblStatusCaption)
            Controls.lblStatusCaption->setCaption(QString());
        bScrollDownHeld = false;
        bScrollUpHeld = false;
        if (bTimerTHXEnabled)
            Window.EnableTimerTHXIfTrue(false);

        // 6.
        if (!Run.bStartingUp && Run.bMultiLoadComplete && timer.state.iPluginHoverTicks > kIdle)
            bRestoreNormalPriority = true;
        timer.state.iPluginHoverTicks = kIdle;

        // 7.
        bFreshTabActive = false;
        // Qt keeps override cursors on a stack and each restore removes one, so the loop runs
        // until the stack is empty.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        QToolTip::hideText();

        // 8.
        GuardedStep([&] {
            TPanel *notify = timer.pnlNotify();
            // Only a notice about ads or trackers is taken down; one with another caption stays
            // up.
            if (notify && notify->isVisible() && notify->Caption().contains(QLatin1String("ads/trackers")))
                timer.ShowNotifyPanel(false, 0, 9, QString());
        });

        // 9.
        for (int n = 1; n <= kSlotCount; ++n)
            if (TTabPanel *tp = Slots.TP[n]; tp && tp->Tab().iLayer == Slots.iActiveLayer)
                tp->Tab().bIsActiveTab = false;

        // 10. to 12.
        const QString name = TabPanelName(iSlot);
        Slots.pGlobalActiveTP = tab;
        // May be null for a slot without a browser. The steps below allow for that, and C1 then
        // withdraws the active tab.
        TEmbeddedWB *wb = Slot[iSlot].EWB;
        GuardedStep([&] { pLastMouseTP = tab; });
        if (TabBecomesSeen(PlatformSystem::GetTickCount(), tab->Tab().dwCreateTick, tab->Tab().bFrontOnLoadDone,
                           tab->Tab().bCapturedByClick))
            tab->Tab().bFrontOnLoadDone = true;

        // 14. and 15.
        GuardedStep([&] {
            tab->Tab().bDocFocused = false;
            const QColor strip = colorFromPlatformInt(iActiveTabColor);
            tab->ActiveTabStrip->setBrushColor(strip);
            tab->ActiveTabStrip->setPenColor(strip);
            tab->Tab().iScriptErrCount = 0;
        });
        // ResetTheActiveTabsStuff compares this name and iActivePanelNum with each slot, so both
        // have to be stored before step 26 calls it.
        sActiveTPName[iLayer] = name;
        timer.ForgetDblClickMenuSlot();
        Slots.pGlobalActiveTabsWB = wb;
        iActivePanelNum = iSlot;

        // 16.
        GuardedStep([&] { pGlobalActiveDoc = hasDocument(wb) ? wb : nullptr; });

        // 17.
        RefreshBackForwardHintsForActiveTab();

        // 18. The busy animation follows the page's state.
        GuardedStep([&] {
            if (!wb)
                return;
            // A page that is interactive or further arms the countdown with 1. One still loading
            // starts the animation and arms it with 30, unless the animation is already running. A
            // browser that is neither leaves the countdown alone.
            if (wb->ReadyState() >= READYSTATE_INTERACTIVE) {
                timer.Arm(&TCountdowns::iBusyAnimTicks, 1);
            } else if (wb->Busy()) {
                auto *anim = qobject_cast<TAnimateImage *>(Controls.AnimateImage1.data());
                if (anim && !anim->Active()) {
                    if (Controls.pnlHDTVThumb)
                        Controls.pnlHDTVThumb->hide();
                    anim->show();
                    anim->setActive(true);
                    timer.Arm(&TCountdowns::iBusyAnimTicks, 30);
                }
            }
        });

        // 19. The tab's face.
        if (tab->Color() != QColor(Qt::white))
            tab->setColor(Qt::white);
        tab->Tab().bHot = false;
        tab->Tab().bIsActiveTab = true;
        tab->ButtonImage->hide();
        tab->ProgressInd->hide();
        if (!bWindowUpdateLocked)
            tab->ActiveTabStrip->repaint();
        tab->CloseBtnImage->show();

        // 20. The window's padlock shows while the tab's page is secure, unless the workspace
        // covers the page.
        ShowSecureIconForActiveTab(tab);

        // 21. The zoom percentage and its buttons.
        if (Controls.lblZoomPercent)
            Controls.lblZoomPercent->setText(QString::number(tab->Tab().iZoomPct));
        const UtilityRules::TZoomButtonStates zoom =
            UtilityRules::ZoomButtonStates(QString::number(tab->Tab().iZoomPct));
        if (Controls.btnZoomIn)
            Controls.btnZoomIn->setEnabled(zoom.zoomInEnabled);
        if (Controls.btnZoomOut)
            Controls.btnZoomOut->setEnabled(zoom.zoomOutEnabled);

        // 22.
        iActivePageNDX[Slots.iActiveLayer] = tab->Tab().iTabIndex;
        tab->CheckBx->show();

        // 23. The floating tab-button panel moves onto the new tab, left of its check box.
        HidePnlPortableAndResetItsButtonPositions();
        if (QWidget *portable = Controls.pnlPortable) {
            // Qt hides a widget when it gets a new parent. The panel stays hidden after this step
            // and shows again only if step 24 is asked for it.
            portable->setParent(tab);
            const int buttonHeight = Controls.pnlBtnBackTabNav ? Controls.pnlBtnBackTabNav->height() : 20;
            portable->resize(portable->width(), buttonHeight + 2);
            // The check box moves first because the panel is placed from its x. In a tab 200 wide
            // the box goes to 168, and a panel 60 wide goes to 168 - 60 - 1 = 107, one pixel clear
            // of it.
            tab->CheckBx->move(tab->width() - 32, tab->CheckBx->y());
            portable->move(tab->CheckBx->x() - portable->width() - 1, 4);
            portable->hide();
        }

        // 24.
        if (bShowTabMoveButtons) {
            EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount();
            if (Controls.pnlPortable) {
                Controls.pnlPortable->show();
                Controls.pnlPortable->raise();
            }
        }

        // 25. Only the active tab's page shows; the other tabs of the layer get their picture.
        for (int n = 1; n <= kSlotCount; ++n) {
            TTabPanel *tp = Slots.TP[n];
            if (!tp || tp->Tab().iLayer != Slots.iActiveLayer)
                continue;
            // Done for each slot of the layer, so one pass both shows the new page and hides the
            // one being left.
            if (TWBPanel *panel = Slot[n].PnlWB)
                panel->setVisible(n == iSlot);
            // A hidden ButtonImage marks a tab that may have lost its active state. It gets the
            // inactive picture, but the picture is shown only if the face is still white, as step
            // 19 leaves it.
            if (n != iSlot && tp->ButtonImage->isHidden()) {
                tp->ButtonImage->setPicture(ControlPicture(QStringLiteral("imageInactiveTab")));
                tp->ButtonImage->setPictureName(QStringLiteral("imageInactiveTab"));
                if (tp->Color() == QColor(Qt::white))
                    tp->ButtonImage->show();
            }
        }
        if (TWBPanel *panel = Slot[iSlot].PnlWB)
            panel->raise();

        // 26.
        HideAllUncheckedTabPanelCheckBoxes();
        HideAllTabPanelCloseButtons();
        // Passes false because this method holds bTabSwitchInProgress itself. With true the call
        // would lower the flag while the switch is still going on.
        ResetTheActiveTabsStuff(false);

        // 27. The address for the error log; the page's mouse-move interval.
        sErrLogNote = tab->Tab().sURL;
        GuardedStep([&] {
            if (Navigation)
                Navigation->CheckAndSetPiggyPageMouseMoveInterval(tab->Tab().sURL);
        });

        // 28. A link preview in progress ends with the switch.
        if (bLinkPreviewActive && Controls.frmBigThumb && Controls.frmBigThumb->isVisible()) {
            if (Pictures)
                Pictures->ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();
            Controls.frmBigThumb->hide();
            bLinkPreviewActive = false;
        } else {
            sLinkPreviewURL = QStringLiteral("HakaTankaz");
        }
        // Comes last in the switch because it needs the active tab, its browser, the document mark
        // and a page that is already showing.
        GoFocusTheCurrentDocForEZScrollingIfAppropriate();
    } catch (const std::exception &) {
        // the closing steps still run
    }

    // C1.
    TEmbeddedWB *wb = Slot[iSlot].EWB;
    GuardedStep([&] {
        timer.state.bTabSwitchInProgress = false;
        sLastCapturedImageSrc.clear();
        if (Controls.pnlNxFx && isShown(Controls.pnlNxFx))
            Controls.pnlNxFx->hide();
        if (timer.bGesturesOn())
            timer.ResetDrawingFlagsRedrawIfTrueParam(false);
    });
    GuardedStep([&] {
        // A slot without a browser ends with no active tab at all. The steps after this one read
        // Slots.pGlobalActiveTP again and so see null: the title bar gets an empty caption and the
        // zone icon the text "nil".
        if (!wb) {
            Slots.pGlobalActiveTabsWB = nullptr;
            Slots.pGlobalActiveTP = nullptr;
            iActivePanelNum = 0;
            sErrLogNote = QStringLiteral("pGlobalActiveTabsWB=nil");
        }
    });
    sLinkPreviewURL = QStringLiteral("HakaTankaz");
    if (Navigation)
        Navigation->ForgetHRefUnderMouse();
    GuardedStep([&] {
        if (Protection) {
            const TTabPanel *tp = Slots.pGlobalActiveTP;
            Protection->ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(
                true, wb && tp ? tp->Tab().sURL : QStringLiteral("nil"));
        }
    });
    GuardedStep([&] {
        TTabPanel *tp = Slots.pGlobalActiveTP;
        if (!tp) {
            AssignTitleBarCaptionAndHint(QString());
        } else {
            SetControlHint(tp->CloseBtnImage, QStringLiteral("Close current tab     F12 or Ctrl+W"));
            AssignTitleBarCaptionAndHint(tp->TitleLabel->Caption());
        }
    });
    GuardedStep([&] {
        if (Controls.pnlWorkingOffline && Window.IsGlobalOffline())
            Controls.pnlWorkingOffline->show();
        Window.ResetToCorvalLogoIfNotShowing(true);
    });

    // C2. The zoom indicator shows unless the page is at 100 %.
    if (iControlPanelMode != 1) {
        const QList<QWidget *> zoom = { Controls.imagePercentSign, Controls.lblZoomPercent, Controls.btnZoomIn,
                                        Controls.btnZoomOut };
        const TTabPanel *tp = Slots.pGlobalActiveTP;
        const bool hide = tp && tp->Tab().iZoomPct == 100;
        if (tp && Controls.lblZoomPercent && !hide)
            Controls.lblZoomPercent->setText(QString::number(tp->Tab().iZoomPct));
        for (QWidget *w : zoom)
            if (w)
                w->setVisible(!hide);
    }

    // C3.
    GuardedStep([&] {
        // Repeats the resets of steps 3 and 5, so they also hold if the switch broke off early or
        // something set them again on the way.
        bModalUIUp = false;
        bOwnDialogShowing = false;
        if (bTimerTHXEnabled)
            Window.EnableTimerTHXIfTrue(false);
    });

    // C4.
    GuardedStep([&] {
        if (Protection)
            Protection->GoCheckAndSetAdBlockerButtonGraphicForThisActiveWB(wb);
    });
}

// Resets the active tab of the current layer, but only if the remembered name and iActivePanelNum
// point to the same slot; if they disagree, no slot is touched. bBusyGuard makes the method raise
// and lower bTabSwitchInProgress itself. It does not restore an earlier value, so a caller that
// already holds the flag must pass false.
void TTabSlotsModule::ResetTheActiveTabsStuff(bool bBusyGuard)
{
    TMasterTimerPort &timer = *MasterTimer;
    if (bBusyGuard)
        timer.state.bTabSwitchInProgress = true;
    try {
        auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
        if (!Run.bDestroying && wb) {
            const QString name = sActiveTPName[Slots.iActiveLayer];
            for (int n = 1; n <= kSlotCount; ++n) {
                if (Slots.TP[n] && TabPanelName(n) == name && iActivePanelNum == n) {
                    ChangeToTabGlyphAndResetTabStuff(n);
                    break;
                }
            }
        }
        // Runs even if no slot matched above. An address that carries the tag keeps its page-text
        // find and highlight state.
        if (wb && !wb->LocationURL().contains(QLatin1String("#CorvalTextTag")) && Navigation)
            Navigation->ResetRecurringPageTextFindAndOrHighlightStuff();
    } catch (const std::exception &) { }
    // Placed after the catch, so the flag is lowered after a std::exception too.
    if (bBusyGuard)
        timer.state.bTabSwitchInProgress = false;
}

// Builds one hint for each direction from the active tab's own history lists and gives it to three
// controls. Without an active tab the old hints stay.
void TTabSlotsModule::RefreshBackForwardHintsForActiveTab()
{
    GuardedStep([&] {
        const TTabPanel *tp = Slots.pGlobalActiveTP;
        if (!tp)
            return;
        const QString back = BackHintFromHistory(tp->Tab().slistBackHist);
        for (QWidget *w :
             std::initializer_list<QWidget *> { Controls.btnBack, Controls.imageBack, Controls.pnlBtnBackTabNav })
            if (w)
                SetControlHint(w, back);
        const QString forward = ForwardHintFromHistory(tp->Tab().slistFwdHist);
        for (QWidget *w :
             std::initializer_list<QWidget *> { Controls.btnFwd, Controls.imageForward, Controls.pnlButtonForward })
            if (w)
                SetControlHint(w, forward);
    });
}

// Collects the current state into one TFocusConditions value and lets FocusConditionsPermit
// decide. True means that the conditions were met, not that the focus moved: without a document
// the focus call is skipped and the result is still true. An exception gives false.
bool TTabSlotsModule::GoFocusTheCurrentWBIfConditionsPermit()
{
    try {
        auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
        const TTabPanel *tp = Slots.pGlobalActiveTP;
        TFocusConditions c;
        c.titleBarActive = bTitleBarActive;
        c.maxWorkspace = Layout->MaxWorkspaceOn();
        c.haveBrowser = wb != nullptr;
        // A missing browser is passed on as height 0 and not busy, so the rule can judge it
        // without a null pointer being followed.
        c.browserHeight = wb ? wb->height() : 0;
        c.leftButtonUp = bLeftButtonUp;
        c.focusAfterTabClick = bFocusWBAfterTabClick;
        c.layerSwitchFocusTicks = LayerSwitchFocusTicks();
        c.addressEditPanelNum = iAddressEditPanelNum;
        c.browserBusy = wb && wb->Busy();
        c.pageSecure = tp && tp->Tab().bSecure;
        if (!FocusConditionsPermit(c))
            return false;
        // The request from a tab click is used up only once the focus is permitted. After a
        // refusal it stays set for a later attempt.
        bFocusWBAfterTabClick = false;
        GuardedStep([&] {
            if (pGlobalActiveDoc)
                wb->SetFocusToDoc();
        });
        // The page takes wheel input with the keyboard focus.
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Screens out the plain cases before the finer rule in GoFocusTheCurrentWBIfConditionsPermit: an
// inactive title bar, a blank address, startup, loading, shutdown, closing of all tabs, a held tab
// cycle. isVisible is false while a parent widget is hidden, so the page has to be showing
// already.
void TTabSlotsModule::GoFocusTheCurrentDocForEZScrollingIfAppropriate()
{
    GuardedStep([&] {
        auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
        const TTabPanel *tp = Slots.pGlobalActiveTP;
        if (!bTitleBarActive || !wb || !wb->isVisible() || !tp)
            return;
        if (IsBlankAddress(tp->Tab().sURL))
            return;
        if (Run.bStartingUp || !Run.bMultiLoadComplete || Run.bShuttingDown || Run.bDestroying || Run.bClosingAllTabs ||
            !hasDocument(wb) || bTabCycleHold)
            return;
        GoFocusTheCurrentWBIfConditionsPermit();
    });
}

// Sets each lit button back to its dormant look, except the one whose code is iExcept. The codes
// are those in the table (1, 2, 3, 5, 8, 10); a value outside it, such as 0, spares none.
void TTabSlotsModule::TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int iExcept)
{
    struct Button
    {
        int code;
        int *state;
        TImage *image;
        const char *dormant;
    };
    // Built anew on each call, so it picks up the current Controls pointers. The picture names
    // must match keys in SlotPicture's tables, or the button gets a null pixmap.
    const Button buttons[] = {
        { 1, &iHistBackBtnState, Controls.imageHistBack, "imageHistBackDormant" },
        { 2, &iBackBtnState, Controls.imageBack, "imageBackDormant" },
        { 3, &iFwdBtnState, Controls.imageForward, "imageForwardDormant" },
        { 5, &iRefreshBtnState, Controls.imageRefresh, "imageRefreshDormant" },
        { 8, &iCloseExceptBtnState, Controls.imageCloseExcept, "imageCloseExceptDormant" },
        { 10, &iScrollDownBtnState, Controls.imageScrollDown, "imageScrollDownDormant" },
    };
    for (const Button &b : buttons) {
        // State 0 is already dormant, so its picture is not set again.
        if (*b.state == 0 || b.code == iExcept)
            continue;
        if ((b.code == 2 || b.code == 3) && *b.state == 2)
            continue; // a disabled Back or Forward stays disabled
        *b.state = 0;
        setPicture(b.image, QLatin1String(b.dormant));
    }
}

void TTabSlotsModule::EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount()
{
    BindTabPanelButtons(); // the buttons take their presses from their first look on
    // A layer with 0 or 1 tabs has no place to move a tab to, so both arrows turn grey; from 2
    // tabs on both are lit, wherever the active tab stands.
    const bool enabled = Slots.iLayerTabCount[Slots.iActiveLayer] >= 2;
    setPicture(Controls.imageMoveLeft,
               enabled ? QStringLiteral("imageMoveLeftEnabled") : QStringLiteral("imageMoveLeftDisabled"));
    setPicture(Controls.imageMoveRight,
               enabled ? QStringLiteral("imageMoveRightEnabled") : QStringLiteral("imageMoveRightDisabled"));
}

// Sets the icon both ways, so a call with a null tab, an insecure page or a maximised workspace
// hides it.
void TTabSlotsModule::ShowSecureIconForActiveTab(const TTabPanel *tab)
{
    if (Controls.pnlSecureIcon)
        Controls.pnlSecureIcon->setVisible(tab && tab->Tab().bSecure && !bMaxWorkSpace);
}
