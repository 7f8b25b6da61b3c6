#include "windowupdatelock.h"

#include "controlhost.h"

bool bWindowUpdateLocked = false;
QPointer<QWidget> hLockedWindow;

namespace {

// The window whose painting is switched off by us; the stand-in for the platform's single
// locked window.
QPointer<QWidget> &frozenWindow()
{
    static QPointer<QWidget> w;
    return w;
}

bool platformUnlock()
{
    QPointer<QWidget> &frozen = frozenWindow();
    if (!frozen)
        return false;
    QWidget *w = frozen;
    frozen = nullptr;
    w->setUpdatesEnabled(true);
    return true;
}

// The process's start-up state, and the main window's when there is one (a program without a
// main window, or the start before the window exists, has no second stage and no main window).
TUpdateLockContext currentContext()
{
    TUpdateLockContext c;
    c.bStartingUp = bStartingUp;
    if (HasControlHost()) {
        const TControlHost &host = ControlHost();
        c.iPostStartupTicksLeft = host.Marks.iPostStartupTicksLeft;
        c.mainWindow = host.Widgets.mainWindow;
    }
    return c;
}

} // namespace

void LockWindowUpdateForHandle(QWidget *handle)
{
    hLockedWindow = handle;
    if (!handle) {
        platformUnlock();
        return;
    }
    if (frozenWindow())
        return; // one frozen window at a time: the platform refuses the second
    frozenWindow() = handle;
    handle->setUpdatesEnabled(false);
}

void UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm form)
{
    if (form == TUpdateLockForm::SharedControls && currentContext().bStartingUp)
        return;
    struct ClearFlag
    {
        ~ClearFlag() { bWindowUpdateLocked = false; }
    } clearFlag;
    platformUnlock();
}

bool RedrawIsSkipped(TUpdateLockForm form, const QWidget *handle, const TUpdateLockContext &c)
{
    const bool isLocked = handle && handle == hLockedWindow.data();
    const bool isMain = handle && handle == c.mainWindow;
    const bool postStartupOther = c.iPostStartupTicksLeft > 0 && !isMain;
    switch (form) {
    case TUpdateLockForm::MainWindow:
        return (!c.bStartingUp && bWindowUpdateLocked && isLocked) || postStartupOther;
    case TUpdateLockForm::SharedOperations:
        return (!c.bStartingUp && bWindowUpdateLocked && (isLocked || isMain)) || postStartupOther;
    case TUpdateLockForm::SharedControls:
        return bWindowUpdateLocked && (isLocked || isMain);
    }
    return false;
}

bool RedrawWindowNowUnlessLocked(QWidget *handle, TUpdateLockForm form)
{
    if (!handle || RedrawIsSkipped(form, handle, currentContext()))
        return false;
    if (!handle->updatesEnabled())
        return false; // still frozen by the platform: RedrawWindow would paint nothing either
    handle->repaint();
    return true;
}

QWidget *WindowWithFrozenUpdates()
{
    return frozenWindow();
}

TUpdateLockScope::TUpdateLockScope(QWidget *window, TUpdateLockForm form, QWidget *redrawTarget, bool redraw)
    : m_redraw(redraw)
    , m_form(form)
    , m_window(window)
    , m_redrawTarget(redrawTarget ? redrawTarget : window)
{
    if (!bWindowUpdateLocked && window) {
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(window);
        m_took = true;
    }
}

TUpdateLockScope::~TUpdateLockScope()
{
    if (!m_took)
        return;
    UnlockWindowUpdateAndClearLockFlag(m_form);
    if (m_redraw && m_redrawTarget)
        RedrawWindowNowUnlessLocked(m_redrawTarget, m_form);
}
