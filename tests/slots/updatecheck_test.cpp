// The online update check: only a page fetched over https that names a newer version counts.
#include "slots/updatecheck.h"

#include "support/testenv.h"
#include "support/tlsserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSslConfiguration>
#include <QTest>

#include <gtest/gtest.h>

// Tests the update check in two stages: first the pure functions that judge a page's text and
// build its address, then whole fetches against loopback TLS servers. The fetch tests go through a
// fixture helper that sets the TLS trust, starts the request and runs the event loop until the
// callback has answered. A yes needs an https address, a trusted certificate, a good status and a
// newer version in the body; the failing fetches each take one of these away.
TEST(UpdateCheck, OnlyANewerVersionNamedOnThePageCounts)
{
    struct Case
    {
        QByteArray page;
        bool newer;
    };
    // The rows depend on sProgramVersionID: 1.52 must not count as newer and 1.53 must, so raising
    // the program's version means revising them. 1.520 counts as newer than 1.52, so the numbers
    // are not compared as decimal fractions.
    const Case cases[] = {
        { "<p>Version_1.53 is out</p>", true },
        { "Version_2.0", true },
        { "Version_1.52", false },
        { "Version_1.5 and Version_0.99", false },
        { "Version_1.520", true },
        { "<html>Welcome to the hotel network. Sign in.</html>", false },
        { "", false },
        { "version_1.60", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(PageNamesNewerVersion(c.page, QLatin1String(sProgramVersionID)), c.newer);
    }
    EXPECT_EQ(UpdateServicePageUrl(QStringLiteral("https://u.example/"), QStringLiteral("Version_1.52")),
              QUrl(QStringLiteral("https://u.example/Version_1.52-new.html")));
    EXPECT_TRUE(UpdateServicePageUrl(QStringLiteral("http://u.example/"), QStringLiteral("Version_1.52")).isEmpty());
    // An empty QUrl is not valid, so this fails if the built-in base is one that the function
    // refuses, as it does the http one above.
    EXPECT_TRUE(UpdateServicePageUrl(QLatin1String(kUpdateServiceBase), QLatin1String(sProgramVersionID)).isValid());
}

class UpdateFetch : public TempHomeTest
{
protected:
    // The answer of one fetch of `url` (waits for it).
    bool Fetch(const QUrl &url, const QString &file, bool trustTheServer)
    {
        // The test's certificate is trusted only when asked.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // An empty list drops the system's authorities too, so no certificate can be verified.
        tls.setCaCertificates(trustTheServer ? TestCertificate() : QList<QSslCertificate> {});
        // The default is process-wide and has to be in place before the request starts; setting it
        // on every call keeps one fetch's trust out of the next.
        QSslConfiguration::setDefaultConfiguration(tls);
        bool answered = false, newer = false;
        FetchUpdateServicePage(
            url, file,
            [&](bool n) {
                answered = true;
                newer = n;
            },
            20000);
        QElapsedTimer t;
        t.start();
        while (!answered && t.elapsed() < 30000)
            QTest::qWait(20);
        // Without this check a fetch that never answered would return the initial false and pass
        // as a genuine no.
        EXPECT_TRUE(answered);
        return newer;
    }

    static QList<QSslCertificate> TestCertificate()
    {
        QFile cert(QStringLiteral(CORVALON_TEST_CERT_DIR "/loopback-cert.pem"));
        return cert.open(QIODevice::ReadOnly) ? QList<QSslCertificate> { QSslCertificate(cert.readAll()) }
                                              : QList<QSslCertificate> {};
    }
};

TEST_F(UpdateFetch, TheServicesPageIsReadOverHttpsOnly)
{
    const QByteArray page = "<html><body>Version_1.53 is here</body></html>";
    LoopbackTlsServer server("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                             QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
    ASSERT_TRUE(server.start());
    const QString file = tree->path(QStringLiteral("updch.tmp"));
    const QUrl url(server.url(QStringLiteral("/Version_1.52-new.html")));

    EXPECT_TRUE(Fetch(url, file, true));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), page);

    // A certificate nobody vouches for, and plain http, give no.
    EXPECT_FALSE(Fetch(url, QString(), false));
    QUrl plain = url;
    // Host, port and path stay the same and the certificate is trusted, so the scheme alone
    // accounts for the no.
    plain.setScheme(QStringLiteral("http"));
    EXPECT_FALSE(Fetch(plain, QString(), true));

    LoopbackTlsServer portal("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nPlease pay.");
    ASSERT_TRUE(portal.start());
    EXPECT_FALSE(Fetch(QUrl(portal.url(QStringLiteral("/Version_1.52-new.html"))), QString(), true));
    // The body does name a newer version, so only the 404 status can make the answer no.
    LoopbackTlsServer missing("HTTP/1.1 404 Not Found\r\nContent-Length: 12\r\nConnection: close\r\n\r\nVersion_9.99");
    ASSERT_TRUE(missing.start());
    EXPECT_FALSE(Fetch(QUrl(missing.url(QStringLiteral("/x"))), QString(), true));
}
