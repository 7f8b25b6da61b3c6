#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The browser's cookies as rows of the cache tool: one row for each host and path, read from a
// copy of the engine's cookie database (SQLite), so a running browser is never disturbed.
struct TCookieGroup
{
    QString host; // without a leading dot
    QString path;
    QString text; // the cookies of the group, one "name", "value", "host/path" and "*" line each
    QDateTime lastAccess;
};

// The cookie groups of the database `cookieDb`, read from a copy made at `copyPath`. Empty when
// there is no database or it cannot be read (`error` says why).
QList<TCookieGroup> ReadCookieGroups(const QString &cookieDb, const QString &copyPath, QString *error = nullptr);
// Deletes the cookies of one host and path from the database (only while no browser has it
// open). False when it could not.
bool DeleteCookieGroup(const QString &cookieDb, const QString &host, const QString &path);
