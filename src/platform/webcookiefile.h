#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QString>

// The cookies the engine keeps on disk for a profile: its cookie database ("Cookies", SQLite) in
// the profile's storage folder. The engine reports only the cookies that change while it runs
// (set, replaced, removed), never the ones it loads from this file, so the profile reads the file
// once when it opens, before any page runs.
namespace WebCookieFile {

// The database's file in a profile's storage folder.
QString DatabasePath(const QString &storageFolder);

// The cookies held in `database` that the engine will still use at `nowUtc`: expired ones are
// left out, and so are session cookies unless `keepSessionCookies` (the profile keeps them
// across runs). The file is read from a copy, so a database the engine is writing is never
// disturbed; a missing, oversized or unreadable file gives no cookies (`error` says why).
QList<QNetworkCookie> ReadCookies(const QString &database, bool keepSessionCookies, const QDateTime &nowUtc,
                                  QString *error = nullptr);

// The engine's times count microseconds from 1601-01-01 UTC; 0 is none.
QDateTime FromEngineTime(qint64 microseconds);

} // namespace WebCookieFile
