#pragma once

#include <QPointer>
#include <QWidget>

// The window-update lock. Operations that change many controls at once freeze the painting of
// one window (the tab area or the main window), do their work, unfreeze it and repaint once.
// Only one window can be frozen at a time; a caller locks only when bWindowUpdateLocked is FALSE
// and then remembers that it took the lock, so nested callers neither lock nor unlock.

// A window of the program is frozen. Callers set it TRUE just before they lock; many handlers
// test it to skip their own repaints.
extern bool bWindowUpdateLocked;
// The window passed to the last lock.
extern QPointer<QWidget> hLockedWindow;

// The three code groups keep their own rule for when a redraw is skipped and whether the unlock
// works during start-up.
enum class TUpdateLockForm {
    MainWindow, // the main window's own operations
    SharedOperations, // the shared operations object
    SharedControls // the tab button, browser panel and favourite button
};

// What the rules look at besides the lock itself; the main window supplies it (see
// controlhost.h: bStartingUp, iPostStartupTicksLeft and the main window).
struct TUpdateLockContext
{
    bool bStartingUp = false;
    int iPostStartupTicksLeft = -9;
    const QWidget *mainWindow = nullptr;
};

// Remembers the window and freezes its painting. It does not touch bWindowUpdateLocked. When
// another window is still frozen the freeze fails, as the platform allows only one, but the
// window is remembered all the same. A null window unfreezes.
void LockWindowUpdateForHandle(QWidget *handle);
// Unfreezes whatever window is frozen and clears bWindowUpdateLocked, the flag even when the
// unfreeze fails. The shared controls' form does nothing at all while the program starts.
void UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm form = TUpdateLockForm::MainWindow);
// Paints the window and all its children at once, unless the form's rule says it is frozen.
// Returns whether it painted.
bool RedrawWindowNowUnlessLocked(QWidget *handle, TUpdateLockForm form = TUpdateLockForm::MainWindow);

// The skip rule of each form, on explicit inputs.
bool RedrawIsSkipped(TUpdateLockForm form, const QWidget *handle, const TUpdateLockContext &context);

// The window whose painting is frozen now, null when none (for tests and diagnostics).
QWidget *WindowWithFrozenUpdates();

// A guard for the common pattern: takes the lock on `window` when no one holds it and, when it
// took it, unlocks and redraws `redrawTarget` (or the window) when it goes out of scope.
class TUpdateLockScope
{
public:
    explicit TUpdateLockScope(QWidget *window, TUpdateLockForm form = TUpdateLockForm::SharedControls,
                              QWidget *redrawTarget = nullptr, bool redraw = true);
    ~TUpdateLockScope();
    TUpdateLockScope(const TUpdateLockScope &) = delete;
    TUpdateLockScope &operator=(const TUpdateLockScope &) = delete;
    bool tookLock() const { return m_took; }

private:
    bool m_took = false;
    bool m_redraw = true;
    TUpdateLockForm m_form;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_redrawTarget;
};
