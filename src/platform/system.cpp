/*
 * Reads the monotonic clock and the user's login name from the operating system, and hands out a
 * fixed version record.
 */
#include "system.h"

#include <QByteArray>

#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace PlatformSystem {

qint64 monotonicMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

quint32 GetTickCount()
{
    // Keeps the low 32 bits: 4294967297 ms reads as 1.
    return static_cast<quint32>(static_cast<quint64>(monotonicMs()) & 0xFFFFFFFFu);
}

PlatformVersion platformVersion()
{
    return PlatformVersion {};
}

QString loginName()
{
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    // Reached when the user database gives no name for the uid.
    const QByteArray user = qgetenv("USER");
    return user.isEmpty() ? QStringLiteral("user") : QString::fromLocal8Bit(user);
}

} // namespace PlatformSystem
