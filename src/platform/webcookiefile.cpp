/*
 * Loads a profile's stored cookies from the engine's SQLite database into Qt cookie objects.
 * ReadCookies checks the file, copies it with its journal into a temporary folder, queries the
 * copy and drops rows that are expired, oversized or unwanted. FromEngineTime and SameSiteOf
 * translate the engine's numbers on the way. A failure up to the query gives an empty list and a
 * reason.
 */
#include "webcookiefile.h"

#include "sqliteconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace WebCookieFile {

namespace {

// The engine keeps a few thousand cookies at most (about 3,300); a file far beyond that is not
// one of its databases.
constexpr qint64 kMaxDatabaseBytes = 64 * 1024 * 1024;
constexpr int kMaxCookies = 20000;
// A cookie's name and value together may hold 4,096 bytes, its domain and path a little more.
constexpr int kMaxFieldChars = 8192;

// A regular file of a sensible size (no link, no device).
bool IsPlainFile(const QString &path, qint64 maxBytes)
{
    // isFile follows links, so the link itself has to be tested separately.
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isSymLink() && info.size() <= maxBytes;
}

// Numbers outside 0 to 2, such as -1, become Default rather than being taken for None.
QNetworkCookie::SameSite SameSiteOf(int engineValue)
{
    switch (engineValue) {
    case 0:
        return QNetworkCookie::SameSite::None;
    case 1:
        return QNetworkCookie::SameSite::Lax;
    case 2:
        return QNetworkCookie::SameSite::Strict;
    default:
        return QNetworkCookie::SameSite::Default;
    }
}

} // namespace

QString DatabasePath(const QString &storageFolder)
{
    return QDir(storageFolder).filePath(QStringLiteral("Cookies"));
}

QDateTime FromEngineTime(qint64 microseconds)
{
    // An invalid date stands for no time; ReadCookies tests for it with isValid.
    if (microseconds <= 0)
        return {};
    static const QDateTime epoch(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    // The division drops what is below a millisecond: 11644473600000000 becomes 11644473600000 ms,
    // which is 1970-01-01 00:00 UTC.
    return epoch.addMSecs(microseconds / 1000);
}

QList<QNetworkCookie> ReadCookies(const QString &database, bool keepSessionCookies, const QDateTime &nowUtc,
                                  QString *error)
{
    QList<QNetworkCookie> cookies;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QList<QNetworkCookie>();
    };
    // A missing file is an ordinary empty result, so `error` stays untouched here.
    if (!QFileInfo::exists(database))
        return cookies;
    if (!IsPlainFile(database, kMaxDatabaseBytes))
        return fail(QStringLiteral("The cookie database is not a regular file of a sensible size."));

    // The copy takes the journal with it: a transaction the engine left unfinished is rolled
    // back in the copy, as the engine itself would on its next open.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("No scratch folder for the cookie database."));
    const QString copy = scratch.filePath(QStringLiteral("Cookies"));
    if (!QFile::copy(database, copy))
        return fail(QStringLiteral("The cookie database could not be copied."));
    // QFile::copy carries the source's permissions over, and SQLite needs write access to roll the
    // journal back.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString journal = database + QStringLiteral("-journal");
    // SQLite finds a rollback journal by its name beside the database, so the suffix must stay the
    // same. Without a journal the read goes on.
    if (IsPlainFile(journal, kMaxDatabaseBytes) && QFile::copy(journal, copy + QStringLiteral("-journal")))
        QFile::setPermissions(copy + QStringLiteral("-journal"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Declared after `scratch`, so the connection is destroyed before the folder is removed.
    TSqliteConnection connection(copy, false);
    if (!connection.open())
        return fail(connection.error());
    QSqlQuery q(connection.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT host_key, name, value, path, expires_utc, has_expires, is_persistent, "
                               "is_secure, is_httponly, samesite FROM cookies")))
        return fail(q.lastError().text());
    // Skipped rows do not count towards the cap, and reaching it ends the read without an error.
    while (q.next() && cookies.size() < kMaxCookies) {
        const QString host = q.value(0).toString();
        const QByteArray name = q.value(1).toString().toUtf8();
        const QByteArray value = q.value(2).toString().toUtf8();
        const QString path = q.value(3).toString();
        // Name and value share one limit in UTF-8 bytes: 200 and 8,000 make 8,200, so that row is
        // skipped.
        if (host.isEmpty() || host.size() > kMaxFieldChars || path.size() > kMaxFieldChars ||
            name.size() + value.size() > kMaxFieldChars)
            continue;
        const bool persistent = q.value(6).toBool() && q.value(5).toBool();
        const QDateTime expires = persistent ? FromEngineTime(q.value(4).toLongLong()) : QDateTime();
        // A persistent row with time 0 is dropped, as is one that expires exactly at `nowUtc`.
        if (persistent && (!expires.isValid() || expires <= nowUtc))
            continue;
        if (!persistent && !keepSessionCookies)
            continue;
        QNetworkCookie cookie(name, value);
        cookie.setDomain(host);
        cookie.setPath(path.isEmpty() ? QStringLiteral("/") : path);
        if (persistent)
            cookie.setExpirationDate(expires);
        cookie.setSecure(q.value(7).toBool());
        cookie.setHttpOnly(q.value(8).toBool());
        cookie.setSameSitePolicy(SameSiteOf(q.value(9).toInt()));
        cookies << cookie;
    }
    return cookies;
}

} // namespace WebCookieFile
