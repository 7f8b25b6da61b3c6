// The ad blocker on a page of the loopback server. Host names under ".localhost" all reach the
// loopback server, each a site of its own: the page is on news.example.localhost, its ads on
// adnet.localhost (addresses that look like ads) and evilnet.localhost (on the harmful-domain
// list).
#include "support/browserpagefixture.h"

#include "foundation/startupglobals.h"
#include "mainwindow/mastertimer.h"
#include "protection/protectionmodule.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>

class AdPassesWebTest : public BrowserPageTest
{
protected:
    QString at(const char *host, const char *path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(QLatin1String(host)).arg(server.port()).arg(QLatin1String(path));
    }

    void SetUp() override
    {
        BrowserPageTest::SetUp();
        const QByteArray adScript = at("cdn.adnet.localhost", "/js/adserver.js").toUtf8();
        const QByteArray adGif = at("img.adnet.localhost", "/ads/banner.gif").toUtf8();
        const QByteArray adLink = at("click.adnet.localhost", "/go?u=http://shop.other.localhost/").toUtf8();
        const QByteArray evilFrame = at("www.evilnet.localhost", "/evilframe").toUtf8();
        const QByteArray nest2 = at("mid.other.localhost", "/nest2").toUtf8();
        const QByteArray nest3 = at("deep.third.localhost", "/nest3").toUtf8();
        const QByteArray deepAd1 = at("img.adnet.localhost", "/ads/deep1.gif").toUtf8();
        const QByteArray deepAd2 = at("img.adnet.localhost", "/ads/deep2.gif").toUtf8();
        server.page("/adpage",
                    "<html><head><title>Ad page</title><script src='" + adScript +
                        "'></script></head><body><p>news</p>"
                        "<a href='" +
                        adLink + "'><img src='" + adGif +
                        "'></a>"
                        "<img src='/pics/cat.gif'><img src='/ads/own.gif'>"
                        "<iframe src='" +
                        evilFrame +
                        "'></iframe>"
                        "<object id='svg' data='/pic.svg' type='image/svg+xml' width='20' height='20'></object>"
                        "<object id='other' classid='clsid:0000-1111' width='20' height='20'></object>"
                        "<object id='flash' classid='clsid:D27CDB6E-AE6D-11CF-96B8-444553540000' width='20' "
                        "height='20'><param name='movie' value='/m.swf'></object>"
                        "<iframe src='/nest1'></iframe></body></html>");
        server.page("/js/adserver.js", "document.title = 'ad ran';");
        server.route("/ads/banner.gif", gif());
        server.route("/ads/deep1.gif", gif());
        server.route("/ads/deep2.gif", gif());
        server.route("/ads/own.gif", gif());
        server.route("/pics/cat.gif", gif());
        server.page("/evilframe", "<html><body>evil</body></html>");
        server.route("/pic.svg",
                     content("image/svg+xml",
                             "<svg xmlns='http://www.w3.org/2000/svg' width='20' "
                             "height='20'><rect width='20' height='20'/></svg>"));
        server.page("/nest1", "<html><body>one<iframe src='" + nest2 + "'></iframe></body></html>");
        server.page("/nest2", "<html><body>two<iframe src='" + nest3 + "'></iframe></body></html>");
        // Two adjacent ads three frames deep.
        server.page("/nest3",
                    "<html><body>three<img src='" + deepAd1 + "'><img src='" + deepAd2 +
                        "'><img src='/pics/cat.gif'></body></html>");
    }

    static TestHttpServer::Response content(const QByteArray &type, const QByteArray &body)
    {
        TestHttpServer::Response r;
        r.contentType = type;
        r.body = body;
        return r;
    }

    static TestHttpServer::Response gif()
    {
        return content("image/gif", QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"));
    }

    // The harmful-domain list of the installation names evilnet.localhost.
    void writeHarmfulList()
    {
        QDir().mkpath(sInstallKvdatDir);
        QFile f(sInstallKvdatDir + QStringLiteral("thedoe.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("EVILNET.LOCALHOST\n");
    }

    // The addresses of the pictures and the frames of every document, and the ids of the objects.
    struct TPageElements
    {
        QStringList images;
        QStringList frames;
        QStringList objects;
    };
    TPageElements elements()
    {
        TPageElements found;
        bool done = false;
        TSnapshotOptions o;
        o.parts = TSnapshotOptions::Images | TSnapshotOptions::Frames | TSnapshotOptions::Embeds;
        wb->RequestSnapshot(o, [&](const TDocSnapshot &s) {
            for (const TDocInfo &d : s.docs) {
                for (const TImageInfo &i : d.images)
                    found.images << QUrl(i.src).path();
                for (const TFrameInfo &f : d.frames)
                    found.frames << QUrl(f.src).path();
                for (const TEmbedInfo &e : d.embeds)
                    found.objects << e.classId + QLatin1Char('|') + QUrl(e.src).path();
            }
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return found;
    }

    bool openAdPage()
    {
        const QString address = at("news.example.localhost", "/adpage");
        browser->Navigation->Go(wb, address, QString(), QString(), QString());
        return waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == address; });
    }
};

TEST_F(AdPassesWebTest, WithTheBlockerOnTheAdsAreGoneAndCounted)
{
    openWindow();
    writeHarmfulList();
    browser->MasterTimer->state.bShowAds = false;
    ASSERT_TRUE(browser->PrefPages.cbKillAllFlashWithAdBlocker);
    browser->PrefPages.cbKillAllFlashWithAdBlocker->setChecked(true); // Flash goes with the ads
    ASSERT_TRUE(openAdPage());

    // Refused before they load: the ad script did not run, the ad pictures and the harmful
    // frame were never fetched.
    EXPECT_EQ(server.hits("/js/adserver.js"), 0);
    EXPECT_EQ(server.hits("/ads/banner.gif"), 0);
    EXPECT_EQ(server.hits("/evilframe"), 0);
    EXPECT_EQ(server.hits("/ads/deep1.gif"), 0);
    EXPECT_EQ(server.hits("/ads/deep2.gif"), 0);

    // Removed from the page and its frames: the ad script, the linked GIF, the page's own ad
    // picture, the harmful frame, the two adjacent ads three frames deep and the Flash object.
    // The picture object without class id and the object of another class stay.
    const int expected = 7;
    EXPECT_TRUE(waitFor([&] { return tp->Tab().iAdsBlockedCount >= expected; })) << tp->Tab().iAdsBlockedCount;
    TPageElements left;
    EXPECT_TRUE(waitFor([&] {
        left = elements();
        return !left.images.contains(QStringLiteral("/ads/deep2.gif")) &&
            !left.images.contains(QStringLiteral("/ads/own.gif"));
    }));
    EXPECT_EQ(left.images, QStringList({ QStringLiteral("/pics/cat.gif"), QStringLiteral("/pics/cat.gif") }));
    EXPECT_FALSE(left.frames.contains(QStringLiteral("/evilframe")));
    EXPECT_TRUE(left.frames.contains(QStringLiteral("/nest1")));
    EXPECT_TRUE(left.frames.contains(QStringLiteral("/nest3")));
    EXPECT_EQ(left.objects, QStringList({ QStringLiteral("|/pic.svg"), QStringLiteral("clsid:0000-1111|") }));
    EXPECT_NE(wb->LocationName(), QStringLiteral("ad ran"));

    // Each ad counts once, whether refused, removed or both; the active tab's count shows.
    tick(50);
    QTest::qWait(300);
    EXPECT_EQ(tp->Tab().iAdsBlockedCount, expected);
    EXPECT_EQ(browser->StatusBar.lblAdsObjsKilled->text(), QString::number(expected));
}

TEST_F(AdPassesWebTest, WithTheBlockerOffTheAdsStay)
{
    openWindow();
    writeHarmfulList();
    browser->MasterTimer->state.bShowAds = true;
    browser->PrefPages.cbKillAllFlashWithAdBlocker->setChecked(true);
    ASSERT_TRUE(openAdPage());
    EXPECT_TRUE(waitFor([&] { return server.hits("/ads/deep2.gif") > 0; }));
    EXPECT_GE(server.hits("/js/adserver.js"), 1);
    EXPECT_GE(server.hits("/evilframe"), 1);
    tick(50);
    QTest::qWait(300);
    const TPageElements left = elements();
    EXPECT_TRUE(left.images.contains(QStringLiteral("/ads/banner.gif")));
    EXPECT_TRUE(left.images.contains(QStringLiteral("/ads/deep1.gif")));
    EXPECT_TRUE(left.images.contains(QStringLiteral("/ads/own.gif")));
    EXPECT_TRUE(left.frames.contains(QStringLiteral("/evilframe")));
    EXPECT_EQ(left.objects.size(), 3);
    EXPECT_EQ(tp->Tab().iAdsBlockedCount, 0);
}
