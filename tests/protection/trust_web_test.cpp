// A tab's trust level and its page's security zone decide, in the engine, what the page may do:
// scripts, frames of other hosts, fonts. Pages come from the loopback server (127.0.0.1, and the
// same server as "localhost" for a foreign host).
#include "support/browserpagefixture.h"

#include "platform/zonemap.h"
#include "protection/protectionmodule.h"

class TrustWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        // The page's script renames it and fetches a script file of its own.
        server.page("/js",
                    "<html><head><title>JS off</title><script src='/file.js'></script></head>"
                    "<body>page<script>document.title = 'JS on'</script></body></html>");
        server.page("/file.js", "var fromFile = 1;");
        server.page("/frame", "<html><body>frame</body></html>");
        server.page("/framed",
                    "<html><head><title>framed</title></head><body>"
                    "<iframe src='/frame?same'></iframe></body></html>");
    }

    // Puts slot 1's tab at a level without a reload, then opens a page in it as the address
    // bar does, and waits for its caption.
    bool openAt(int level, const QUrl &url, const char *caption)
    {
        tp->ChangeTabPanelTrustStatusTo(level, false, QString());
        browser->Navigation->Go(wb, url.toString(), QString(), QString(), QString());
        const QString expected = QStringLiteral("  ") + QLatin1String(caption) + QStringLiteral(" ");
        const bool shown = waitFor([&] {
            return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == url.toString() &&
                tp->TitleLabel->Caption() == expected;
        });
        if (!shown)
            ADD_FAILURE() << "caption " << qPrintable(tp->TitleLabel->Caption()) << " for "
                          << qPrintable(url.toString());
        return shown;
    }
};

TEST_F(TrustWebTest, JungleSafeTabsShowPagesWithoutScriptsAndCautiousTabsWithThem)
{
    openWindow();
    const QUrl page = server.url(QStringLiteral("/js"));
    ASSERT_TRUE(openAt(1, page, "JS off"));
    EXPECT_EQ(server.hits("/file.js"), 0) << "a Jungle-safe page fetched its script file";
    EXPECT_EQ(tp->Tab().iZoneTrustLevel, 1);

    ASSERT_TRUE(openAt(3, server.url(QStringLiteral("/js?again")), "JS on"));
    EXPECT_GE(server.hits("/file.js"), 1);
    EXPECT_EQ(tp->Tab().iTrustLevel, 3);
}

TEST_F(TrustWebTest, TheSiteListsLiftOrHoldTheTabsLevel)
{
    openWindow();
    // A host on the trusted list runs scripts in a Jungle-safe tab; the tab keeps its own level.
    ASSERT_TRUE(ZoneMap::AddSite(ZoneMap::Trusted, server.url(QStringLiteral("/")).host()));
    ASSERT_TRUE(openAt(1, server.url(QStringLiteral("/js")), "JS on"));
    EXPECT_EQ(tp->Tab().iTrustLevel, 1);
    EXPECT_EQ(tp->Tab().iZoneTrustLevel, 5);

    // The same host on the restricted list runs none in a Cautious tab.
    ASSERT_TRUE(ZoneMap::AddSite(ZoneMap::Untrusted, server.url(QStringLiteral("/")).host()));
    ASSERT_TRUE(openAt(3, server.url(QStringLiteral("/js?restricted")), "JS off"));
    EXPECT_EQ(tp->Tab().iTrustLevel, 3);
    EXPECT_EQ(tp->Tab().iZoneTrustLevel, 1);
}

TEST_F(TrustWebTest, FramesOfOtherHostsLoadOnlyFromCautiousUp)
{
    // The page frames one page of its own host and one of another.
    const QByteArray foreign = server.otherOriginUrl(QStringLiteral("/frame?foreign")).toString().toUtf8();
    server.page("/frames",
                "<html><head><title>frames</title></head><body><iframe src='/frame?own'></iframe>"
                "<iframe src='" +
                    foreign + "'></iframe></body></html>");
    openWindow();
    const auto frameHits = [&](const char *query) {
        int hits = 0;
        for (const TestHttpServer::Request &r : server.requests())
            if (r.path == "/frame" && r.url.query() == QLatin1String(query))
                ++hits;
        return hits;
    };
    ASSERT_TRUE(openAt(1, server.url(QStringLiteral("/frames")), "frames"));
    EXPECT_TRUE(waitFor([&] { return frameHits("own") == 1; }));
    QTest::qWait(300);
    EXPECT_EQ(frameHits("foreign"), 0) << "a Jungle-safe page loaded a frame of another host";

    ASSERT_TRUE(openAt(3, server.url(QStringLiteral("/frames?cautious")), "frames"));
    EXPECT_TRUE(waitFor([&] { return frameHits("foreign") == 1; }));
}
