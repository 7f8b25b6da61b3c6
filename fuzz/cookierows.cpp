// The cache tool's cookie rows, read from a copy of the engine's cookie database, whose hosts,
// paths, names and values pages set.
//
// Input: one byte of flags, then either (flag 0) the bytes of the database file itself, or
// cookies of five fields each (host, path, name, value, last use in the engine's microseconds)
// cut at 0xFF bytes, written here into a database of the engine's layout.
// Invariants: nothing but the rows' text comes out: no group's host starts with a dot, every
// group has a path; each cookie written shows in a group of its host and path with its name, its
// value (or "(encrypted)") and its host and path, and there are no more groups than cookies; the
// copy is gone afterwards.

#include "fuzzapp.h"
#include "fuzzsupport.h"

#include "cachetool/cookierows.h"
#include "platform/sqliteconnection.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>

namespace {

struct TRow
{
    QString host, path, name, value;
    qint64 lastAccess = 0;
};

// A field's text as the database keeps it: SQLite reads U+FFFE and U+FFFF as U+FFFD.
QString stored(const QByteArray &bytes)
{
    QString text = Fuzz::text(bytes);
    text.replace(QChar(0xFFFE), QChar::ReplacementCharacter);
    text.replace(QChar(0xFFFF), QChar::ReplacementCharacter);
    return text;
}

QList<TRow> rowsOf(const QByteArray &bytes)
{
    const QList<QByteArray> p = bytes.split('\xFF');
    QList<TRow> rows;
    for (qsizetype i = 0; i + 4 < p.size() && rows.size() < 50; i += 5)
        rows.append({ stored(p.at(i)), stored(p.at(i + 1)), stored(p.at(i + 2)), stored(p.at(i + 3)),
                      p.at(i + 4).toLongLong() });
    return rows;
}

bool writeDatabase(const QString &path, const QList<TRow> &rows)
{
    QFile::remove(path);
    TSqliteConnection db(path, false);
    if (!db.open())
        return false;
    QSqlQuery q(db.db());
    // Written in one go and not flushed: the database is the test's own, not the reader's.
    if (!q.exec(QStringLiteral("PRAGMA synchronous = OFF")) || !q.exec(QStringLiteral("PRAGMA journal_mode = OFF")) ||
        !db.db().transaction())
        return false;
    if (!q.exec(QStringLiteral("CREATE TABLE cookies (creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL, "
                               "name TEXT NOT NULL, value TEXT NOT NULL, path TEXT NOT NULL, "
                               "last_access_utc INTEGER NOT NULL)")))
        return false;
    for (const TRow &r : rows) {
        q.prepare(QStringLiteral("INSERT INTO cookies VALUES (0, ?, ?, ?, ?, ?)"));
        q.addBindValue(r.host);
        q.addBindValue(r.name);
        q.addBindValue(r.value);
        q.addBindValue(r.path);
        q.addBindValue(r.lastAccess);
        if (!q.exec())
            return false;
    }
    return db.db().commit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::guiApp();
    const Fuzz::Flagged in = Fuzz::flagged(Fuzz::bytes(data, size));
    const QString database = Fuzz::scratchFolder() + QStringLiteral("/Cookies");
    const QString copy = Fuzz::scratchFolder() + QStringLiteral("/cookies-copy.db");
    QList<TRow> rows;
    if (in.flag(0)) {
        Fuzz::scratchFile(QStringLiteral("Cookies"), in.rest);
    } else {
        rows = rowsOf(in.rest);
        FUZZ_CHECK(writeDatabase(database, rows));
    }

    QString error;
    const QList<TCookieGroup> groups = ReadCookieGroups(database, copy, &error);
    FUZZ_CHECK(!QFile::exists(copy));
    for (const TCookieGroup &g : groups) {
        FUZZ_CHECK(!g.host.startsWith(QLatin1Char('.')));
        FUZZ_CHECK(!g.path.isEmpty());
        FUZZ_CHECK(!g.text.isEmpty());
    }
    if (in.flag(0))
        return 0;
    FUZZ_CHECK(groups.size() <= rows.size());
    for (const TRow &r : rows) {
        QString host = r.host;
        while (host.startsWith(QLatin1Char('.')))
            host.remove(0, 1);
        const QString path = r.path.isEmpty() ? QStringLiteral("/") : r.path;
        const QString shown = r.name + QLatin1Char('\n') +
            (r.value.isEmpty() ? QStringLiteral("(encrypted)") : r.value) + QLatin1Char('\n') + r.host + path +
            QStringLiteral("\n*\n");
        bool found = false;
        for (const TCookieGroup &g : groups)
            found = found || (g.host == host && g.path == path && g.text.contains(shown));
        FUZZ_CHECK(found);
    }
    return 0;
}
