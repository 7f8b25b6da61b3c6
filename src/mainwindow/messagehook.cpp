#include "messagehook.h"

#include "browserframe.h"
#include "browserhost.h"
#include "browserwindow.h"
#include "favourites/favouritesmodule.h"
#include "floatingforms.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "keycommands.h"
#include "mastertimer.h"
#include "minibrowser/browsepop.h"
#include "navigation/navigationmodule.h"
#include "notifypanel.h"
#include "platform/webbrowser.h"
#include "platform/webdocument.h"
#include "protection/protectionmodule.h"
#include "shortcuttable.h"
#include "shutdown.h"
#include "slots/tabslotsmodule.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

// The heartbeat to the cleanup helper: at most once per 3.5 s, on any event.
constexpr qint64 kHeartbeatMs = 3500;
constexpr int kHeartbeatCode = 1; // "d1"

} // namespace

TMessageHook::TMessageHook(TfrmBrowser &browser)
    : QObject(&browser)
    , Browser(browser)
{ }

TMessageHook::~TMessageHook()
{
    if (ApplicationMessageHook() == this)
        SetApplicationMessageHook(nullptr);
}

bool TMessageHook::AltLetterForTextField(const QWidget *target, const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::AltModifier || key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    const auto *combo = qobject_cast<const QComboBox *>(target);
    return qobject_cast<const QLineEdit *>(target) || qobject_cast<const QTextEdit *>(target) ||
        qobject_cast<const QPlainTextEdit *>(target) || qobject_cast<const QAbstractSpinBox *>(target) ||
        (combo && combo->isEditable());
}

TEmbeddedWB *TMessageHook::ActivePageUnder(QWidget *target) const
{
    auto *wb = qobject_cast<TEmbeddedWB *>(Browser.Slots.pGlobalActiveTabsWB.data());
    return wb && WidgetIsInside(target, wb) ? wb : nullptr;
}

void TMessageHook::SendHeartbeatIfDue()
{
    if (!Browser.MasterTimer || !Browser.FloatingPanels)
        return;
    TMasterTimer &timer = *Browser.MasterTimer;
    // Signed differences of the monotonic clock: a stamp set ahead never counts as long ago.
    if (timer.msSince(timer.bracket.dwLastSweepwardenHeartbeatTick) > kHeartbeatMs &&
        !Browser.FloatingPanels->bAntifreezeTestMode) {
        timer.bracket.dwLastSweepwardenHeartbeatTick = timer.input.monotonicMs();
        timer.jobs.SendTheSweepwardenACopyDataMessage(kHeartbeatCode);
    }
}

bool TMessageHook::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Close:
        break;
    case QEvent::Timer:
        // Timers keep firing while the window's thread runs, with input or without: they carry
        // the heartbeat while the user only reads.
        m_seenEvent = nullptr;
        GuardedStep([&] { SendHeartbeatIfDue(); });
        return false;
    default:
        m_seenEvent = nullptr;
        return false; // the common path
    }
    // An input event its widget ignored goes on to the widget's parents, through this filter
    // each time: only the first delivery counts.
    const bool propagated = event == m_seenEvent && type == m_seenType && m_seenReceiver && watched != m_seenReceiver &&
        WidgetIsInside(qobject_cast<QWidget *>(m_seenReceiver.data()), qobject_cast<QWidget *>(watched));
    m_seenEvent = event;
    m_seenType = type;
    if (propagated)
        return false;
    m_seenReceiver = watched;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    bool handled = false;
    GuardedStep([&] {
        TMasterTimer &timer = *Browser.MasterTimer;
        SendHeartbeatIfDue();
        if (EndCancelledMultiLoad())
            return;
        PollMultiLoadAndImageCounter();
        if (Browser.Run.bStartingUp)
            return;
        // While the threaded timer runs only closes, the wheel and button presses go on; a move
        // over the page ends the busy state.
        if (bTimerTHXEnabled) {
            if (type == QEvent::MouseMove) {
                QWidget *pad = Browser.frm3DNavigator();
                if (!(WidgetShown(pad) && WidgetIsInside(target, pad)) && ActivePageUnder(target))
                    Browser.ResetToCorvalLogoIfNotShowing(true);
                return;
            }
            if (type == QEvent::KeyPress || type == QEvent::NonClientAreaMouseMove)
                return;
        }
        // The main window's close command: the question before closing several tabs. A refused
        // close never reaches the close query.
        if (type == QEvent::Close) {
            if (target == &Browser && !Browser.Run.bDestroying && !Browser.ShutDown->CloseCommandApproved()) {
                event->ignore();
                handled = true;
            }
            return;
        }
        // The program's own dialogs and modal state let their input pass untouched.
        if (bOwnDialogShowing)
            return;
        if (Browser.Marks.bModalUIUp && !timer.state.bDialogOverMain &&
            !(Browser.Frame && Browser.Frame->bBrowsePopDeactivated))
            return;
        if (Browser.Run.bShuttingDown || Browser.Run.bDestroying)
            return;
        // A mini browser window's keys and Ctrl+wheel turns become its commands ("BP: ...").
        if (auto *pop = qobject_cast<TfrmBrowsePop *>(target->window())) {
            handled = MiniBrowserInput(*pop, type, event);
            return;
        }
        // Input for other top-level windows (the magnifier, dialogs) is theirs: the magnifier's
        // keys are its own shortcuts.
        if (target->window() != &Browser)
            return;
        switch (type) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            handled = KeyDown(target, key) || AltLetterForTextField(target, key);
            break;
        }
        case QEvent::Wheel:
            handled = Wheel(target, static_cast<QWheelEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            handled = ButtonDown(target, static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonRelease:
            handled = ButtonUp(target, static_cast<QMouseEvent *>(event));
            break;
        // Mouse moves and the gesture strokes over the page pass on to the gesture filter
        // (browsergestures.cpp), which sees every event after this hook.
        default:
            break;
        }
    });
    return handled;
}

// --- A mini browser window's input.

bool TMessageHook::MiniBrowserInput(TfrmBrowsePop &pop, QEvent::Type type, QEvent *event)
{
    if (!pop.isVisible() || pop.isMinimized())
        return false;
    QString command;
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Whether the page's focus is in a text field cannot be asked at once: Backspace and
        // Ctrl+Backspace stay with the page.
        const bool backspaceGoesBack =
            Browser.PrefPages.cbxBackOnBackspace && Browser.PrefPages.cbxBackOnBackspace->isChecked();
        command = MiniBrowserCommandForKey(key->key(), key->modifiers(), true, backspaceGoesBack);
    } else if (type == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0)
            command = wheel->angleDelta().y() > 0 ? QStringLiteral("BP: ZmIn10p") : QStringLiteral("BP: ZmOut10p");
    }
    if (command.isEmpty())
        return false;
    pop.HandleCopyDataString(command);
    return true;
}

// --- The multi-load housekeeping.

bool TMessageHook::EndCancelledMultiLoad()
{
    if (!Browser.FloatingPanels->bMultiLoadCancelled)
        return false;
    Browser.FloatingPanels->bMultiLoadCancelled = false;
    // The batch's pages stop at once: the window works at the highest priority meanwhile.
    Browser.SetThreadPriorities(256);
    GuardedStep([&] { Browser.TabSlots->StopBusyBrowsersOnLayer(Browser.Slots.iActiveLayer); });
    Browser.Run.bMultiLoadComplete = true;
    GuardedStep([&] {
        if (Browser.StatusBar.lblStatusText && Browser.StatusBar.lblStatusText->text() != QStringLiteral(" Done"))
            Browser.StatusBar.lblStatusText->setText(QStringLiteral(" Done"));
    });
    Browser.MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, 1);
    if (bWindowUpdateLocked)
        UnlockWindowUpdateAndClearLockFlag();
    Browser.update();
    Browser.SetThreadPriorities(32);
    return true;
}

void TMessageHook::PollMultiLoadAndImageCounter()
{
    TMasterTimer &timer = *Browser.MasterTimer;
    if (timer.msSince(dwLastMultiLoadCheckTick) <= 250)
        return;
    if (timer.state.iMultiPageCount > 3) {
        dwLastMultiLoadCheckTick = timer.input.monotonicMs();
        GuardedStep([&] {
            if (Browser.FloatingPanels->ShowMultiLoadFormIfAppropriate()) {
                if (QWidget *overlay = Browser.FloatingPanels->MultiLoadOverlay())
                    overlay->update();
                Browser.update();
            } else {
                Browser.FloatingPanels->HideMultiLoadFormIfAppropriate(false);
            }
        });
    }
    // Without a batch the image counter is looked at on every event (the stamp stays).
    TMasterTimerState &state = timer.state;
    if (state.iImageDLTotal <= 0)
        return;
    if (state.iImageDLLeft < state.iImageDLLeftShown) {
        state.iImageDLLeftShown = state.iImageDLLeft;
        timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 850);
        timer.ShowNotifyPanel(true, 4, 1,
                              QString::number(state.iImageDLLeft) + QStringLiteral(" of ") +
                                  QString::number(state.iImageDLTotal) + QStringLiteral(" images remaining"));
        if (timer.notify.pnlNotify)
            timer.notify.pnlNotify->repaint();
    } else {
        // The panel hides 1.75 s after the last change.
        timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    }
}

// --- Keys.

bool TMessageHook::KeyDown(QWidget *target, QKeyEvent *event)
{
    if (Browser.KeyCommands->bReplayingKey)
        return false;
    const int key = event->key();
    TMasterTimer &timer = *Browser.MasterTimer;
    timer.state.bDblClickMenuSuppressed = false;
    Browser.Marks.iAddressEditPanelNum = 0;
    Browser.Navigation->bNewWindowByContextMenu = false;
    if (key != Qt::Key_Control) {
        // The user is at work: the tab thumbnail waits.
        Browser.FloatingPanels->dwLastUserInputTick = timer.input.monotonicMs();
        Browser.TabStrip.iTabThumbTicksLeft = -9;
    }
    if (!Browser.Host->ApplicationActive())
        return false;
    if (TTabPanel *tab = Browser.Slots.pGlobalActiveTP)
        tab->Tab().bDocFocused = false;
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    const Qt::KeyboardModifiers held = ShortcutModifiers(event->modifiers());
    // Ctrl+Enter completes the typed word in the address bar and goes.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::ControlModifier) {
        Browser.Favourites->btnGoClick();
        return true;
    }
    // Enter in the active tab's page (a form being submitted) counts as the user's click, so
    // that a popup that follows counts as requested; the key goes on to the page.
    if (EnterCountsAsUserClick(key, held)) {
        if (Browser.Protection->Allow1PopupButtonArmed())
            timer.state.dwAllow1PopupTick = timer.input.monotonicMs();
        if (Browser.isVisible() && !Browser.isMinimized() && ActivePageUnder(target)) {
            timer.state.bUserClicked = true;
            timer.state.bUserClickForNewTab = true;
            timer.Arm(&TCountdowns::iUserClickTicksLeft, 60);
            timer.state.bUserPressedEnter = true;
            Browser.Marks.bTitleBarActive = true;
        }
        return false;
    }
    Browser.Marks.bTitleBarActive = true;
    timer.Arm(&TCountdowns::iDeactivatedTicksLeft, -9);
    if (!Browser.isVisible() || Browser.isMinimized())
        return false;
    const bool altTable = (held & Qt::AltModifier) && !(held & Qt::ControlModifier);
    const std::vector<TShortcutRow> &table = altTable ? AltKeyShortcuts() : MainWindowShortcuts();
    // A mouse button held with the keys defeats the rows that want an exact set of modifiers.
    const TShortcutRow *row = FindApplyingShortcut(table, Browser, key, held, QGuiApplication::mouseButtons());
    // Ctrl+N never reaches the engine (it never opens a window of its own).
    const bool ctrlN = ShortcutKey(key) == Qt::Key_N && (held & Qt::ControlModifier);
    if (!row)
        return ctrlN;
    if (!Browser.KeyCommands->ShortcutClassAllowed(row->shortcutClass))
        return ctrlN;
    bool swallow = false;
    GuardedStep([&] { swallow = row->command(Browser, ShortcutKey(key), held); });
    if (swallow || ctrlN)
        return true;
    // An Alt+letter command that hands its key on: the focused field (a page's text box, an edit
    // of the window) gets the key without its character, as the key of a menu command. Qt gives
    // the event the letter as text, and the web engine and the edit fields would type it.
    if (altTable && !event->text().isEmpty() && target && !Browser.KeyCommands->bReplayingKey) {
        QKeyEvent withoutText(QEvent::KeyPress, key, event->modifiers(), event->nativeScanCode(),
                              event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                              event->isAutoRepeat(), event->count());
        Browser.KeyCommands->ReplayKey(target, withoutText);
        return true;
    }
    return false;
}

// --- The window's side: attaching the hook and the commands the table runs.

void TfrmBrowser::ReattachApplicationMessageHook()
{
    if (!MessageHook)
        MessageHook = new TMessageHook(*this);
    qApp->removeEventFilter(MessageHook);
    qApp->installEventFilter(MessageHook);
    SetApplicationMessageHook(MessageHook);
}

// The handlers the hook hands moves, gesture buttons and the clean-screen key to live with their
// features (browserparts.cpp while those are not built).
