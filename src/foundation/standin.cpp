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

QLoggingCategory::CategoryFilter s_previousFilter = nullptr;

// Runs after every change of the logging rules, so later rules cannot switch the category on.
void withoutStandInDebug(QLoggingCategory *category)
{
    // The filter installed before applies the logging rules to every category; without this call
    // they would stop working.
    if (s_previousFilter)
        s_previousFilter(category);
    if (qstrcmp(category->categoryName(), "corvalon.standin") == 0)
        category->setEnabled(QtDebugMsg, false);
}

} // namespace

namespace StandIn {

void Announce(const char *feature, const char *operation)
{
    const QString entry = QString::fromLatin1(feature) + QStringLiteral(": ") + QString::fromLatin1(operation);
    {
        // The lock spans the search and the append, so two threads cannot both add the same entry.
        QMutexLocker lock(&announcedMutex());
        if (announcedList().contains(entry))
            return;
        announcedList() << entry;
    }
    qCDebug(lcStandIn).noquote() << "stand-in:" << entry;
}

void KeepOffTerminalUnlessAsked()
{
    const QByteArray asked = qgetenv("CORVALON_STANDIN_LOG");
    // A non-null s_previousFilter means the filter is in place already; installed twice, it would
    // become its own predecessor and call itself without end.
    if ((!asked.isEmpty() && asked != "0") || s_previousFilter)
        return;
    s_previousFilter = QLoggingCategory::installFilter(withoutStandInDebug);
}

QStringList Announced()
{
    QMutexLocker lock(&announcedMutex());
    return announcedList();
}

} // namespace StandIn
