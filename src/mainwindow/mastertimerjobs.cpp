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
    return QDateTime::currentDateTime();
}

bool TMasterTimerInput::IsMouseButtonDown(int button)
{
    return ::IsMouseButtonDown(button);
}

Qt::KeyboardModifiers TMasterTimerInput::keyboardModifiers()
{
    return QGuiApplication::queryKeyboardModifiers();
}

QPoint TMasterTimerInput::cursorPos()
{
    return QCursor::pos();
}

bool TMasterTimerInput::applicationActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
