// The cookies a profile kept on disk, read from a database laid out as the engine lays out its
// own, over files of a temporary home.
#include "platform/webcookiefile.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The engine's time for `t` (microseconds from 1601-01-01 UTC).
qint64 EngineTime(const QDateTime &t)
{
    // Milliseconds since the epoch times 1000 give microseconds, so the last three digits are
    // always zero: one second past the epoch is 1000 ms and becomes 1000000. Both sides must be
    // UTC instants, or the stored times shift by the zone's offset.
    static const QDateTime epoch(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    return epoch.msecsTo(t) * 1000;
}

struct TRow
{
    const char *host;
    const char *name;
    const char *path;
    qint64 expiresInSecs; // 0: a session cookie
    bool secure = false;
    bool httpOnly = false;
    // Bound unchanged into the samesite column. The reading test pins two values of it: 1 must
    // come back as Lax and 2 as Strict.
    int sameSite = -1;
};

// Writes the engine's table with `rows` into `file`.
bool WriteDatabase(const QString &file, const QList<TRow> &rows, const QDateTime &now)
{
    // Once false it stays false: every later step is guarded by it, so a failed open, table or row
    // makes the whole fixture fail, and the tests stop at their ASSERT_TRUE.
    bool ok = true;
    {
        // The connection and its query live in this inner block so that both are gone before
        // removeDatabase runs below; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok &&
            q.exec(QStringLiteral(
                "CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,top_frame_site_key TEXT "
                "NOT NULL,name TEXT NOT NULL,value TEXT NOT NULL,encrypted_value BLOB NOT NULL,path TEXT NOT NULL,"
                "expires_utc INTEGER NOT NULL,is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,"
                "last_access_utc INTEGER NOT NULL,has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,"
                "priority INTEGER NOT NULL,samesite INTEGER NOT NULL,source_scheme INTEGER NOT NULL,source_port "
                "INTEGER NOT NULL,is_same_party INTEGER NOT NULL)"));
        for (const TRow &r : rows) {
            // Eighteen columns, twelve of them placeholders. The list below is bound by position,
            // so its order has to follow the columns with the fixed ones left out:
            // top_frame_site_key and encrypted_value are empty, and priority, source_scheme,
            // source_port and is_same_party are constants.
            q.prepare(QStringLiteral(
                "INSERT INTO cookies VALUES (?, ?, '', ?, ?, x'', ?, ?, ?, ?, ?, ?, ?, 1, ?, 1, 80, 0)"));
            // Only zero means a session cookie. A negative offset is still persistent: -3600
            // stores an expiry one hour before `now`, which is how a test gets an expired row.
            const bool persistent = r.expiresInSecs != 0;
            for (const QVariant &v :
                 QVariantList { EngineTime(now), QString::fromLatin1(r.host), QString::fromLatin1(r.name),
                                QStringLiteral("v-") + QLatin1String(r.name), QString::fromLatin1(r.path),
                                persistent ? EngineTime(now.addSecs(r.expiresInSecs)) : 0, r.secure, r.httpOnly,
                                EngineTime(now), persistent, persistent, r.sameSite })
                q.addBindValue(v);
            ok = ok && q.exec();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

// Sorted, so that a comparison does not depend on the order in which the reader returns the rows.
QStringList Names(const QList<QNetworkCookie> &cookies)
{
    QStringList names;
    for (const QNetworkCookie &c : cookies)
        names << QString::fromUtf8(c.name());
    names.sort();
    return names;
}

} // namespace

class WebCookieFileTest : public TempHomeTest
{
protected:
    QString database() const { return WebCookieFile::DatabasePath(tree->path(QStringLiteral("webdata"))); }
};

TEST_F(WebCookieFileTest, ReadsTheCookiesTheEngineWillStillUse)
{
    // The same instant writes the rows and is handed to the reader, so no expiry moves between the
    // two steps however slowly the test runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDir().mkpath(tree->path(QStringLiteral("webdata")));
    // One row for each outcome: two cookies still valid, one expired an hour ago, and one session
    // cookie with an empty path.
    ASSERT_TRUE(WriteDatabase(database(),
                              { { "127.0.0.1", "login", "/", 86400, false, true, 1 },
                                { ".example.com", "wide", "/shop", 3600, true, false, 2 },
                                { "example.com", "old", "/", -3600 },
                                { "example.com", "visit", "", 0 } },
                              now));

    struct Case
    {
        bool keepSessionCookies;
        QStringList names;
    };
    // "old" is missing from both lists because its expiry has passed; "visit" appears only when
    // session cookies are kept.
    for (const Case &c : { Case { false, { "login", "wide" } }, Case { true, { "login", "visit", "wide" } } }) {
        QString error;
        const QList<QNetworkCookie> cookies = WebCookieFile::ReadCookies(database(), c.keepSessionCookies, now, &error);
        EXPECT_EQ(Names(cookies), c.names) << c.keepSessionCookies;
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        for (const QNetworkCookie &cookie : cookies) {
            if (cookie.name() == "login") {
                EXPECT_EQ(cookie.domain(), QStringLiteral("127.0.0.1"));
                EXPECT_EQ(cookie.path(), QStringLiteral("/"));
                EXPECT_EQ(cookie.value(), QByteArray("v-login"));
                // Compared with a second of tolerance rather than exactly.
                EXPECT_LE(qAbs(cookie.expirationDate().secsTo(now.addSecs(86400))), 1);
                EXPECT_TRUE(cookie.isHttpOnly());
                EXPECT_FALSE(cookie.isSecure());
                EXPECT_EQ(cookie.sameSitePolicy(), QNetworkCookie::SameSite::Lax);
            } else if (cookie.name() == "wide") {
                EXPECT_EQ(cookie.domain(), QStringLiteral(".example.com"));
                EXPECT_EQ(cookie.path(), QStringLiteral("/shop"));
                EXPECT_TRUE(cookie.isSecure());
                EXPECT_EQ(cookie.sameSitePolicy(), QNetworkCookie::SameSite::Strict);
            } else {
                // With the expected names this branch sees only "visit", whose empty stored path
                // must be read as "/".
                EXPECT_TRUE(cookie.isSessionCookie());
                EXPECT_EQ(cookie.path(), QStringLiteral("/"));
            }
        }
    }
}

TEST_F(WebCookieFileTest, GivesNoCookiesForAFileThatIsNotTheEnginesDatabase)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString elsewhere = tree->path(QStringLiteral("elsewhere/Cookies"));
    QDir().mkpath(tree->path(QStringLiteral("elsewhere")));
    ASSERT_TRUE(WriteDatabase(elsewhere, { { "127.0.0.1", "login", "/", 86400 } }, now));
    // Proves that this database is readable where it lies, so the link case below can fail only
    // because it is reached through a link.
    ASSERT_EQ(Names(WebCookieFile::ReadCookies(elsewhere, false, now)), QStringList { "login" });

    struct Case
    {
        const char *what;
        std::function<void(const QString &)> make;
        // Whether an error text is expected. A missing file gives an empty list without one; the
        // other cases give an empty list and a reason.
        bool error;
    };
    const QList<Case> cases {
        { "missing", [](const QString &) {}, false },
        { "a folder", [](const QString &p) { QDir().mkpath(p); }, true },
        { "a link", [&](const QString &p) { QFile::link(elsewhere, p); }, true },
        { "not a database", [](const QString &p) { WriteTestFile(p, QByteArray(4096, 'x')); }, true },
        { "another table",
          [](const QString &p) {
              // A real SQLite file that lacks the cookies table, so opening it succeeds and only
              // the query for cookies can fail.
              QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
              db.setDatabaseName(p);
              if (db.open())
                  QSqlQuery(db).exec(QStringLiteral("CREATE TABLE meta(key TEXT)"));
              db.close();
              // Drops this handle's hold on the connection before its name is removed.
              db = QSqlDatabase();
              QSqlDatabase::removeDatabase(QStringLiteral("other"));
          },
          true },
    };
    int n = 0;
    for (const Case &c : cases) {
        // A folder for each case, case1 to case5, because DatabasePath takes only the folder: in a
        // shared one, the file made by one case would stand in the way of the next.
        const QString folder = tree->path(QStringLiteral("case%1").arg(++n));
        QDir().mkpath(folder);
        const QString file = WebCookieFile::DatabasePath(folder);
        c.make(file);
        QString error;
        EXPECT_TRUE(WebCookieFile::ReadCookies(file, false, now, &error).isEmpty()) << c.what;
        EXPECT_EQ(!error.isEmpty(), c.error) << c.what << ": " << error.toStdString();
    }
}
