/*
 * Reads clocks, mouse, keyboard and activation from Qt and the platform; only wall clock and
 * pointer are kept, from first request until a tick scope begins or ends.
 */
#include "mastertimerjobs.h"

#include "foundation/inputhelpers.h"
#include "platform/system.h"

#include <QCursor>
#include <QGuiApplication>

qint64 TMasterTimerInput::monotonicMs()
{
    return PlatformSystem::monotonicMs();
}

QDateTime TMasterTimerInput::now()
{
    if (m_tickDepth == 0)
        return QDateTime::currentDateTime();
    if (!m_now)
        m_now = QDateTime::currentDateTime();
    return *m_now;
}

bool TMasterTimerInput::IsMouseButtonDown(int button)
{
    // Without the leading :: this method would call itself endlessly.
    return ::IsMouseButtonDown(button);
}

Qt::KeyboardModifiers TMasterTimerInput::keyboardModifiers()
{
    // Queries the keys held now, not the state left by Qt's last handled event.
    return QGuiApplication::queryKeyboardModifiers();
}

QPoint TMasterTimerInput::cursorPos()
{
    if (m_tickDepth == 0)
        return QCursor::pos();
    if (!m_cursor)
        m_cursor = QCursor::pos();
    return *m_cursor;
}

bool TMasterTimerInput::applicationActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
