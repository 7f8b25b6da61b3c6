// Page zoom and the commands on the active tab's page: text size, clipboard, source, scrolling.
#include "foundation/controlhost.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/mastertimerport.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/utilityrules.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/windowhost.h"
#include "navigationmodule.h"
#include "pageparse.h"
#include "platform/blankpage.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>

// ---- zoom ---------------------------------------------------------------------------------------

void TNavigationModule::ChangePageZoomIfNeeded(TEmbeddedWB *browser, int zoomPct, bool)
{
    // Without a browser nothing happens at all, not even the refresh of the zoom controls at the
    // end.
    if (!browser)
        return;
    const int slot = slotOf(browser);
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(slot);
    // A page that is not there yet, or the blank page, is left alone.
    if (tp && browser->HasEnginePage() && !tp->Tab().sURL.trimmed().isEmpty() &&
        tp->Tab().sURL.trimmed() != kAboutBlank) {
        // A percentage sets the tab's zoom; 0 re-applies what the session keeps (else 100 %).
        // The tab keeps what the engine shows (25 to 500 %), and the label says so.
        const int pct = std::clamp(zoomPct != 0 ? zoomPct : PageParse::ReappliedZoomPct(bKeepSessionZoom, fSessionZoom),
                                   UtilityRules::kPageZoomMinPct, UtilityRules::kPageZoomMaxPct);
        // The clamped value is stored, not the requested one: a request for 10 is kept and shown
        // as 25, so the next step starts from what the page really has.
        tp->Tab().iZoomPct = pct;
        // This mark is set only for a zoom other than 100, so a return to 100 clears it.
        tp->Tab().bZoomApplied = pct != 100;
        browser->SetZoomFactor(PageParse::EngineZoomFactor(pct));
        // The label shows the active tab's zoom: a background page completing leaves it alone.
        if (slot == activeSlot())
            showZoomPercent(pct);
    }
    // This runs even when the page was skipped above, so the controls are refreshed for a blank or
    // missing page too.
    if (FloatingPanels)
        FloatingPanels->EnableDisableOpticalZoomInZoomOutControlsBasedOnCurrentPct();
}

// Writes the bare number, without a percent sign. The zoom buttons read this label back with
// toInt(), which yields 0 for a text such as "125%", so any decoration here would break their next
// step.
void TNavigationModule::showZoomPercent(int pct)
{
    if (Controls.lblZoomPercent)
        Controls.lblZoomPercent->setText(QString::number(pct));
}

// Resets only the controls: the label goes to 100 and the zoom buttons and menu actions are
// enabled. The tab's iZoomPct and the engine's zoom factor are not touched here, so the caller
// must see to those.
void TNavigationModule::ResetControlsTo100OnBadOrOtherZoomReset(bool notify)
{
    showZoomPercent(100);
    for (QWidget *w : { static_cast<QWidget *>(Controls.btnZoomIn), static_cast<QWidget *>(Controls.btnZoomOut) })
        if (w)
            w->setEnabled(true);
    for (QAction *a : { Controls.btnSpinZoomIn, Controls.btnSpinZoomOut })
        if (a)
            a->setEnabled(true);
    // The countdown is armed for 350 ticks here, against 100 for the text size notices, which use
    // the same counter; a later notice therefore replaces the time left of an earlier one.
    if (notify && MasterTimer) {
        MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 350);
        MasterTimer->ShowNotifyPanel(true, 14, 5, QString());
    }
}

// Takes the same value that ChangePageZoomIfNeeded uses for a request of 0, but without its
// clamping to the page zoom limits.
int TNavigationModule::NewTabZoomPct() const
{
    return PageParse::ReappliedZoomPct(bKeepSessionZoom, fSessionZoom);
}

// Common end of the four zoom commands. They differ in where the new percentage comes from and in
// the scroll: zooming in also moves the page to its left edge, zooming out leaves the position
// alone.
void TNavigationModule::zoomActiveTabTo(int pct, bool toLeftEdge)
{
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (!wb)
        return;
    // The page area is repainted once, after the zoom and the scroll.
    const bool lock = toLeftEdge && !bWindowUpdateLocked;
    // The lock is taken only when a scroll follows and nobody holds it yet. If it is already held,
    // the outer holder keeps it and does the release, so this call must not end it early.
    if (lock) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(&Window.Window());
    }
    // The zoom comes before the scroll, because the page's width, and with it the scroll range,
    // changes with the zoom.
    ChangePageZoomIfNeeded(wb, pct, true);
    // The huge negative distance stands for "as far left as possible"; dy is 0, so the vertical
    // position is not asked to change.
    if (toLeftEdge)
        WorkThruOleFrames4ScrollingWindowBy(wb, -100000000, 0);
    // Only the call that took the lock gives it back. The repaint follows the release, since it is
    // meant to be skipped while the window is locked.
    if (lock) {
        UnlockWindowUpdateAndClearLockFlag();
        RedrawWindowNowUnlessLocked(&Window.Window());
    }
}

void TNavigationModule::btnZoomInClick(QObject *)
{
    if (bStartingUp)
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    // The step starts from the number on the label, not from the tab's iZoomPct. A missing label
    // counts as 100; a label without a number counts as 0.
    const int shown = Controls.lblZoomPercent ? Controls.lblZoomPercent->text().trimmed().toInt() : 100;
    zoomActiveTabTo(PageParse::ZoomInStepPct(shown), true);
}

void TNavigationModule::btnZoomOutClick(QObject *)
{
    if (bStartingUp)
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    const int shown = Controls.lblZoomPercent ? Controls.lblZoomPercent->text().trimmed().toInt() : 100;
    // Passing false skips both the scroll to the left edge and the window lock that goes with it.
    zoomActiveTabTo(PageParse::ZoomOutStepPct(shown), false);
}

void TNavigationModule::btnSpinZoomInClick(QObject *)
{
    if (bStartingUp || !Slots.pGlobalActiveTP)
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    // Unlike btnZoomInClick, this starts from the percentage stored in the tab. An empty result
    // means there is no step to take, and the page is left as it is.
    if (const std::optional<int> pct = PageParse::SpinZoomInPct(Slots.pGlobalActiveTP->Tab().iZoomPct))
        zoomActiveTabTo(*pct, true);
}

void TNavigationModule::btnSpinZoomOutClick(QObject *)
{
    if (bStartingUp || !Slots.pGlobalActiveTP)
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    if (const std::optional<int> pct = PageParse::SpinZoomOutPct(Slots.pGlobalActiveTP->Tab().iZoomPct))
        zoomActiveTabTo(*pct, false);
}

void TNavigationModule::Maintaincurrentpercentzoomthissession1Click(QObject *)
{
    if (bStartingUp)
        return;
    // Only the session state changes here. The current page already has this zoom; the kept value
    // takes effect when a zoom is re-applied or a new tab asks for its percentage.
    bKeepSessionZoom = true;
    fSessionZoom =
        PageParse::SessionZoomFromLabel(Controls.lblZoomPercent ? Controls.lblZoomPercent->text() : QString());
}

void TNavigationModule::Returnto100default1Click(QObject *)
{
    if (bStartingUp)
        return;
    // The kept zoom is dropped before the double click is passed on, so from here a re-applied
    // zoom falls back to 100 %. Without the label or the panels only this session state is reset.
    bKeepSessionZoom = false;
    fSessionZoom = 1.0;
    // As a double click on the zoom label: the active page back to 100 %.
    if (Controls.lblZoomPercent && FloatingPanels)
        FloatingPanels->GenericDblClick(Controls.lblZoomPercent);
}

// ---- text size ----------------------------------------------------------------------------------

void TNavigationModule::Medium1Click(QObject *Sender)
{
    // One handler serves the text size items: the clicked action carries its level as data. Before
    // the page is at least interactive the click is ignored, and neither the check marks nor the
    // preference change.
    auto *item = qobject_cast<QAction *>(Sender);
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (!item || !wb || !Controls.TextSize1 || wb->ReadyState() < READYSTATE_INTERACTIVE)
        return;
    // The check marks are set by hand, so choosing one item clears the others in the menu.
    for (QAction *a : Controls.TextSize1->actions())
        a->setChecked(a == item);
    const int level = item->data().toInt();
    iTextSizeLevel = level;
    wb->SetTextSize(level);
    if (MasterTimer) {
        MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 100);
        MasterTimer->ShowNotifyPanel(true, 24, 9, PageParse::TextSizeNoticeText(level));
    }
    PrefStore.Write(prf::txzmlvl, level);
}

void TNavigationModule::TextSize1Click()
{
    if (!Controls.TextSize1)
        return;
    TEmbeddedWB *wb = browserOf(activeSlot());
    // With no browser the level is -1, which matches no item holding 0 or more, so those all end
    // up unchecked.
    const int level = wb ? wb->TextSize() : -1;
    for (QAction *a : Controls.TextSize1->actions())
        a->setChecked(a->data().toInt() == level);
}

void TNavigationModule::ChangeTextZoomOnActiveTabDoc(bool increase)
{
    TEmbeddedWB *wb = browserOf(activeSlot());
    TTabPanel *tp = Slots.pGlobalActiveTP;
    if (!wb || !tp || !wb->HasEnginePage())
        return;
    const QString address = tp->Tab().sURL.trimmed();
    if (address.isEmpty() || address == kAboutBlank)
        return;
    // The step starts from the size the browser reports, not from iTextSizeLevel, so it stays
    // right if the two differ.
    const PageParse::TTextSizeStep step = PageParse::TextSizeStep(wb->TextSize(), increase);
    if (step.changed) {
        iTextSizeLevel = step.level;
        wb->SetTextSize(step.level);
        PrefStore.Write(prf::txzmlvl, step.level);
    }
    // The notice is shown even when the step changed nothing, so the user still gets an answer to
    // the command.
    if (MasterTimer) {
        MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 100);
        MasterTimer->ShowNotifyPanel(true, 24, 9, step.notice);
    }
}

// ---- the page menu ------------------------------------------------------------------------------

void TNavigationModule::btnSaveFileClick(QObject *)
{
    if (bStartingUp || !Controls.popupSaveOpen || !Controls.btnSaveFile)
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    // Set before the browser is looked up, so it holds even when no menu opens for lack of a
    // browser.
    bSelectAllOnAddressClick = true;
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (!wb)
        return;
    // Paste needs something on the clipboard; cut and copy need a selection in the page.
    const bool page = wb->HasEnginePage();
    // The selection is asked for only when there is a page; otherwise cut and copy are simply
    // disabled.
    const bool selected = page && !wb->SelectedText().isEmpty();
    if (Controls.Paste1)
        Controls.Paste1->setEnabled(page && !IsClipboardEmpty());
    if (Controls.Cut1)
        Controls.Cut1->setEnabled(selected);
    if (Controls.Copy1)
        Controls.Copy1->setEnabled(selected);
    if (Controls.Browsealocalfolder1)
        Controls.Browsealocalfolder1->setVisible(true);
    TextSize1Click();
    // The flag is lowered for the popup call and raised right after it. A return added between the
    // two writes would leave it lowered.
    Window.WriteSupplementalModelessFlag(false);
    PopupMenuThroughSeam(Controls.popupSaveOpen,
                         Controls.btnSaveFile->mapToGlobal(QPoint(0, Controls.btnSaveFile->height())));
    Window.WriteSupplementalModelessFlag(true);
}

// ---- clipboard, source and scrolling ------------------------------------------------------------

void TNavigationModule::Cut1Click(QObject *Sender)
{
    RedrawWindowNowUnlessLocked(&Window.Window());
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (!wb || !Sender)
        return;
    // The sender decides the command. A null Sender has to be refused first: it would equal a menu
    // item pointer that is null and run that item's command.
    if (Sender == Controls.Cut1)
        wb->ExecWB(OLECMDID_CUT, OLECMDEXECOPT_DONTPROMPTUSER);
    else if (Sender == Controls.Copy1)
        wb->ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DONTPROMPTUSER);
    else if (Sender == Controls.Paste1)
        wb->ExecWB(OLECMDID_PASTE, OLECMDEXECOPT_DONTPROMPTUSER);
    else if (Sender == Controls.SelectAll1)
        wb->ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT);
}

void TNavigationModule::ViewSource1Click()
{
    if (TEmbeddedWB *wb = browserOf(activeSlot()))
        wb->ViewSource();
}

void TNavigationModule::WorkThruOleFrames4ScrollingWindowBy(TEmbeddedWB *browser, int dx, int dy)
{
    // bModalUIUp is raised by anyWBEnableModeless while a page dialog is open. A zoom in during
    // that time still changes the zoom, but its scroll to the left edge is dropped here.
    if (bStartingUp || bModalUIUp || windowGoingAway() || !browser || !browser->HasEnginePage())
        return;
    browser->ScrollBy(dx, dy, true);
}
