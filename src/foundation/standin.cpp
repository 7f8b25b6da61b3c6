#include "standin.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcStandIn, "corvalon.standin")

namespace {

QMutex &announcedMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList &announcedList()
{
    static QStringList list;
    return list;
}

} // namespace

namespace StandIn {

void Announce(const char *feature, const char *operation)
{
    const QString entry = QString::fromLatin1(feature) + QStringLiteral(": ") + QString::fromLatin1(operation);
    {
        QMutexLocker lock(&announcedMutex());
        if (announcedList().contains(entry))
            return;
        announcedList() << entry;
    }
    qCDebug(lcStandIn).noquote() << "stand-in:" << entry;
}

QStringList Announced()
{
    QMutexLocker lock(&announcedMutex());
    return announcedList();
}

} // namespace StandIn
