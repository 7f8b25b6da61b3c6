/*
 * Turns the rows of a SQLite cookie table into text groups and deletes one such group again.
 * Reading works on a temporary copy that is removed before the groups are returned, while deletion
 * opens the database itself. A group's host has lost its leading dots, so deletion has to look for
 * the host both with and without one.
 */
#include "cookierows.h"

#include "platform/sqliteconnection.h"

#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The engine counts microseconds from 1601-01-01 UTC.
QDateTime FromEngineTime(qint64 us)
{
    if (us <= 0)
        return {};
    // Whole milliseconds are kept: 11644473600000000 microseconds become 11644473600000 ms after
    // 1601, which is 1970-01-01 UTC.
    static const QDateTime epoch(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    return epoch.addMSecs(us / 1000).toLocalTime();
}

} // namespace

QList<TCookieGroup> ReadCookieGroups(const QString &cookieDb, const QString &copyPath, QString *error)
{
    QList<TCookieGroup> groups;
    if (!QFile::exists(cookieDb))
        return groups;
    // QFile::copy refuses to overwrite, so a copy left from an earlier run would make it fail.
    QFile::remove(copyPath);
    if (!QFile::copy(cookieDb, copyPath)) {
        if (error)
            *error = QStringLiteral("The cookie database could not be copied.");
        return groups;
    }
    QFile::setPermissions(copyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // The enclosing block destroys the query and the connection before the copy is removed.
        TSqliteConnection db(copyPath, true);
        if (!db.open()) {
            if (error)
                *error = db.error();
        } else {
            QSqlQuery q(db.db());
            if (!q.exec(QStringLiteral("SELECT host_key, path, name, value, last_access_utc FROM cookies ORDER BY "
                                       "host_key, path, name"))) {
                if (error)
                    *error = q.lastError().text();
            }
            // Maps the stored host and path to an index in groups; an index stays valid when
            // append moves the list's elements.
            QMap<QPair<QString, QString>, int> at;
            while (q.next()) {
                QString host = q.value(0).toString();
                while (host.startsWith(QLatin1Char('.')))
                    host.remove(0, 1);
                const QString path = q.value(1).toString().isEmpty() ? QStringLiteral("/") : q.value(1).toString();
                const auto key = qMakePair(q.value(0).toString(), path);
                if (!at.contains(key)) {
                    at.insert(key, int(groups.size()));
                    groups.append({ host, path, QString(), QDateTime() });
                }
                TCookieGroup &g = groups[at.value(key)];
                // Values the engine keeps encrypted are not shown.
                const QString value = q.value(3).toString();
                // A cookie "sid" with value "abc" adds the lines "sid", "abc", ".example.com/" and
                // "*"; the host keeps its dot here.
                g.text += q.value(2).toString() + QLatin1Char('\n') +
                    (value.isEmpty() ? QStringLiteral("(encrypted)") : value) + QLatin1Char('\n') +
                    q.value(0).toString() + path + QStringLiteral("\n*\n");
                const QDateTime used = FromEngineTime(q.value(4).toLongLong());
                // The group keeps its latest valid time; a zero time converts to an invalid one
                // and is passed over.
                if (used.isValid() && (!g.lastAccess.isValid() || used > g.lastAccess))
                    g.lastAccess = used;
            }
        }
    }
    QFile::remove(copyPath);
    return groups;
}

bool DeleteCookieGroup(const QString &cookieDb, const QString &host, const QString &path)
{
    if (!QFile::exists(cookieDb))
        return false;
    TSqliteConnection db(cookieDb, false);
    if (!db.open())
        return false;
    QSqlQuery q(db.db());
    q.prepare(QStringLiteral("DELETE FROM cookies WHERE (host_key = ? OR host_key = ?) AND path = ?"));
    q.addBindValue(host);
    q.addBindValue(QLatin1Char('.') + host);
    q.addBindValue(path);
    // True means the statement ran, even if no row matched.
    return q.exec();
}
