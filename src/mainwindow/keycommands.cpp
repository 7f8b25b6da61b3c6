// The commands the message hook and its shortcut table run for keys and the wheel over pages.
#include "mainwindow/keycommands.h"

#include "floatingpanels.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/browserframestate.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "notifypanel.h"
#include "platform/webbrowser.h"
#include "platform/webdocument.h"
#include "shortcuttable.h"
#include "slots/tabslotsmodule.h"
#include "windowhost.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A text field of the program's own has the focus (the address bar, the search box, ...).
bool ownEditFocused(QWidget *focus)
{
    // With no focus widget there is no text to protect, so the key may act as a browser command.
    if (!focus)
        return false;
    // A spin box is asked for by itself because Qt makes it the focus proxy of its inner line
    // edit: the focus widget is then the spin box, not a QLineEdit.
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus) ||
        qobject_cast<QAbstractSpinBox *>(focus))
        return true;
    // An editable combo box also holds the focus in place of its inner edit. One that is not
    // editable takes no typed text and does not block Backspace.
    auto *combo = qobject_cast<QComboBox *>(focus);
    return combo && combo->isEditable();
}

} // namespace

// Binds the window's parts and does no work with them yet. MessageHook is a reference to the
// window's pointer, not a copy of it, so a hook made after this object is still found.
TKeyCommands::TKeyCommands(TWindowHost &window, TControlHost &host, TBrowserControls::TPanelStack &panels,
                           TBrowserControls::TControlPanel &controlPanel, TBrowserControls::TTabArea &tabArea,
                           TBrowserControls::TToolsFrame &toolsFrame, TBrowserControls::TPrefPages &prefPages,
                           TBrowserFrameState &state, TFloatingPanels &floatingPanels, TMessageHook *&messageHook,
                           TPeer<TMasterTimer> masterTimer, TPeer<TTabSlotsModule> tabSlots,
                           TPeer<TNavigationModule> navigation, TPeer<TLayoutPort> layout)
    : Window(window)
    , Host(host)
    , Panels(panels)
    , ControlPanel(controlPanel)
    , TabArea(tabArea)
    , ToolsFrame(toolsFrame)
    , PrefPages(prefPages)
    , State(state)
    , FloatingPanels(floatingPanels)
    , MessageHook(messageHook)
    , MasterTimer(std::move(masterTimer))
    , TabSlots(std::move(tabSlots))
    , Navigation(std::move(navigation))
    , Layout(std::move(layout))
{ }

// The check boxes say "disabled", so a checked box means the class is off. The result is false
// only in that case, after the notice was put up; a class without a box counts as on.
bool TKeyCommands::ShortcutClassAllowed(TShortcutClass shortcutClass)
{
    QCheckBox *off = nullptr;
    switch (shortcutClass) {
    case TShortcutClass::Alt:
        off = PrefPages.cbNonStandardAltKeyShortsDisabled;
        break;
    case TShortcutClass::Ctrl:
        off = PrefPages.cbNonStandardCtrlKeyShortsDisabled;
        break;
    case TShortcutClass::Func:
        off = PrefPages.cbNonStandardFuncKeyShortsDisabled;
        break;
    case TShortcutClass::None:
        return true;
    }
    if (!off || !off->isChecked())
        return true;
    // A notice still up is closed first. repaint() draws at once, while update() would wait for
    // the event loop and merge this change with the next notice.
    if (WidgetShown(MasterTimer->notify.pnlNotify)) {
        MasterTimer->ShowNotifyPanel(false, 7, 5, QString());
        MasterTimer->notify.pnlNotify->repaint();
    }
    // 250 ticks of the 10 ms master timer make 2.5 s. Arming again on a repeated key restarts the
    // count, so the latest notice gets its full time.
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 250);
    MasterTimer->ShowNotifyPanel(true, 7, 5, ShortcutClassDisabledNotice(shortcutClass));
    return false;
}

// n counts from 1 and page positions from 0: Ctrl+3 looks up position 2. A result of 0 or less
// means no tab there, and the tab already active is left alone.
void TKeyCommands::ActivateTabAtPositionByKey(int n)
{
    const int layer = Host.Slots.iActiveLayer;
    const int slot = Host.GetNumberOfTabPanelAtActivePageIndexFunc(layer, n - 1);
    if (slot <= 0 || slot == TabSlots->iActivePanelNum)
        return;
    // `lock` remembers whether this call took the update lock. If a caller further out holds it,
    // it must stay held after this returns, so the release below depends on `lock` and not on the
    // global flag.
    const bool lock = !bWindowUpdateLocked && Host.Widgets.pnlMaster;
    if (lock) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(Host.Widgets.pnlMaster);
    }
    GuardedStep([&] {
        TabSlots->MakeTabActiveTabAndSetiActivePageNDX(layer, slot, false);
        TabSlots->AdjustPageTabSizeProc(layer, n - 1);
    });
    if (lock)
        UnlockWindowUpdateAndClearLockFlag();
}

// Returns false to leave the key to whoever has the focus. True means taken, though with the focus
// in the page the decision comes later, and ReplayKey may still hand the key back to the page.
bool TKeyCommands::BackspaceBackOrForward(int key, Qt::KeyboardModifiers held)
{
    Q_UNUSED(key);
    const bool ctrl = held & Qt::ControlModifier;
    const bool forward = ctrl && (held & Qt::ShiftModifier);
    QWidget *focus = QApplication::focusWidget();
    if (Layout->MaxWorkspaceOn() || ownEditFocused(focus))
        return false;
    // Plain Backspace has to pass all the tests in this block. With Ctrl held only the workspace
    // and text field tests above apply.
    if (!ctrl) {
        TTabPanel *tab = Host.Slots.pGlobalActiveTP;
        if (!PrefPages.cbxBackOnBackspace || !PrefPages.cbxBackOnBackspace->isChecked() || !tab || tab->Tab().bSecure)
            return false;
        if (Host.Marks.bModalUIUp || bOwnDialogShowing || MasterTimer->state.iPluginHoverTicks >= 0)
            return false;
        // A power-tools pane less than 50 pixels high does not count as open: at 49 the key goes
        // on, at 50 it is refused.
        if (Panels.pcPowerTools && Panels.pcPowerTools->isVisible() && Panels.pcPowerTools->height() >= 50)
            return false;
        for (QWidget *panel :
             { static_cast<QWidget *>(ToolsFrame.pnlURLSearch), Host.Widgets.pnlHistSelect.data(), FloatingPanels.pnlSearchSelect.data(), Host.Widgets.pnlFavBtnOpts.data(),
               static_cast<QWidget *>(TabArea.pnlVisualHistory), Window.Window().findChild<QWidget *>(QStringLiteral("pnlIconSelect")) })
            if (WidgetShown(panel))
                return false;
    }
    // Captures `forward` by value because it may run from the snapshot callback, after this method
    // has returned.
    const auto go = [this, forward] {
        if (forward) {
            if (ControlPanel.btnFwd && ControlPanel.btnFwd->isEnabled())
                TabSlots->btnFwdClick(State.pShortcutSender);
        } else {
            TabSlots->GoBackIfAvailElseCheckIfShouldCloseSpecialCapdTab(State.pShortcutSender);
        }
    };
    auto *wb = qobject_cast<TEmbeddedWB *>(Host.Slots.pGlobalActiveTabsWB.data());
    if (!wb || !WidgetIsInside(focus, wb)) {
        go();
        return true;
    }
    // The page has the focus: the key waits until the page told what its focused element is.
    // An edit field (in any frame), a plug-in object or an embed keeps the key.
    QPointer<QWidget> keyTarget = focus;
    // QPointers turn null if the view or the focused widget is destroyed while the snapshot is
    // under way.
    QPointer<TEmbeddedWB> view = wb;
    const Qt::KeyboardModifiers mods = held;
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Focus;
    wb->RequestSnapshot(options, [this, keyTarget, view, mods, go](const TDocSnapshot &s) {
        // The user may have changed tabs before the answer came; moving the new tab back for an
        // old key would be wrong, so the key is dropped.
        if (!view || view != Host.Slots.pGlobalActiveTabsWB)
            return;
        // A failed snapshot counts as an edit field: better no navigation than losing text being
        // typed.
        bool keep = !s.ok;
        for (const TDocInfo &doc : s.docs)
            if (doc.focused.editable || doc.focused.tag == QLatin1String("OBJECT") ||
                doc.focused.tag == QLatin1String("EMBED"))
                keep = true;
        if (!keep) {
            GuardedStep(go);
            return;
        }
        if (!keyTarget || !MessageHook)
            return;
        // The event may live on the stack, since sendEvent() delivers it before returning and does
        // not take ownership.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, mods);
        ReplayKey(keyTarget, press);
    });
    return true;
}

// The flag covers just the synchronous delivery. A posted event would arrive after the flag was
// down again and be taken for a new key press.
void TKeyCommands::ReplayKey(QWidget *target, QKeyEvent &event)
{
    bReplayingKey = true;
    QCoreApplication::sendEvent(target, &event);
    bReplayingKey = false;
}
