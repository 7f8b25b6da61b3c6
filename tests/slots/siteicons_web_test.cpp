// Tabs get their site icons in a real main window: pages of the loopback server with and
// without an icon link, the cache files, and the fall-back when the icon is missing.
#include "support/browserpagefixture.h"

#include "foundation/startupglobals.h"
#include "foundation/wbpanel.h"
#include "mainwindow/browsercontrols.h"
#include "slots/siteicons.h"
#include "slots/tabhistory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QListWidget>

#include "iconbytes.h"

namespace {

QColor colourOfFile(const QString &path)
{
    const QImage image = SiteIcons::LoadIconFile(path);
    return image.isNull() ? QColor() : image.pixelColor(8, 8);
}

} // namespace

class SiteIconsWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        sUserKvgrfDir = tree->path(QStringLiteral("data/kvgrf/"));
        sUserThbDir = sUserKvgrfDir + QStringLiteral("thb/");
        sUserSiteIcoDir = sUserKvgrfDir + QStringLiteral("siteico/");
        sUserUsedDir = sUserKvgrfDir + QStringLiteral("userico/cached/");
        for (const QString &dir : { sUserThbDir, sUserSiteIcoDir, sUserUsedDir })
            QDir().mkpath(dir);
        server.page("/plain", "<html><head><title>Plain</title></head><body>no icon link</body></html>");
        server.page("/linked",
                    "<html><head><title>Linked</title>\n<link rel=\"stylesheet\" href=\"/s.css\">\n"
                    "<link rel=\"shortcut icon\" href=\"/img/blue.ico\"></head><body>x</body></html>");
        server.page("/broken",
                    "<html><head><title>Broken</title><link rel=\"icon\" href=\"/none.ico\"></head>"
                    "<body>x</body></html>");
        TestHttpServer::Response blue;
        blue.contentType = "image/x-icon";
        blue.body = IconFileOf(Qt::blue);
        server.route("/img/blue.ico", blue);
        openWindow();
        slots_ = browser->TabSlots.get();
    }

    // The colour in the middle of the tab's icon in the icon list.
    QColor tabIconColour() const { return slots_->IconOfList(tp->Tab().iIconIndex).pixelColor(8, 8); }
    QString chronoTop() const
    {
        QListWidget *list = browser->FeaturePages.GFXListBoxChrono;
        return list && list->count() > 0 ? list->item(0)->text() : QString();
    }

    // Requests of the program's own icon fetch, told apart by its user agent.
    int fetchHits(const QByteArray &path) const
    {
        int hits = 0;
        for (const TestHttpServer::Request &r : server.requests())
            if (r.path == path && r.header("User-Agent").endsWith("Netscape/7.1 (ax)"))
                ++hits;
        return hits;
    }

    TTabSlotsModule *slots_ = nullptr;
};

TEST_F(SiteIconsWebTest, PageWithoutIconLinkGetsTheSitesFaviconAndCacheFiles)
{
    ASSERT_TRUE(load("/plain", "  Plain "));
    ASSERT_TRUE(waitFor([&] { return tp->Tab().iIconIndex > 0; }));
    EXPECT_GE(fetchHits("/favicon.ico"), 1);
    // The engine does not ask for the icon itself: every request for it is the program's.
    int allHits = 0;
    for (const TestHttpServer::Request &r : server.requests())
        allHits += r.path == "/favicon.ico" ? 1 : 0;
    EXPECT_EQ(allHits, fetchHits("/favicon.ico"));
    EXPECT_EQ(browser->State.slistSessionIconFiles.value(tp->Tab().iIconIndex), "127.0.0.1.ico");
    // (The icon writer leaves padding bytes undefined: the files are compared as pictures.)
    EXPECT_EQ(colourOfFile(sUserSiteIcoDir + "127.0.0.1.ico"), QColor(200, 40, 40));
    EXPECT_EQ(colourOfFile(sUserThbDir + "recentfav1.ico"), QColor(200, 40, 40));
    EXPECT_EQ(tabIconColour(), QColor(200, 40, 40));
    // The page's own domain keeps the port and gets its copy too.
    EXPECT_TRUE(QFile::exists(sUserSiteIcoDir + server.host() + ".ico"));
    EXPECT_EQ(slots_->ilistCorvalAndSessionICONS.size(), browser->State.slistSessionIconFiles.size());
    // The visit is in the address bar's lists with its icon.
    if (browser->FeaturePages.GFXListBoxChrono) {
        EXPECT_TRUE(chronoTop().contains(server.host() + "/plain     (Plain)")) << chronoTop().toStdString();
    }
    if (browser->FeaturePages.GFXListBoxVisited) {
        const auto found = browser->FeaturePages.GFXListBoxVisited->findItems(server.host() + "/plain", Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->data(Qt::UserRole + 1).toInt(), tp->Tab().iIconIndex);
    }

    // The same icon again is not added a second time.
    const int index = tp->Tab().iIconIndex;
    const qsizetype icons = slots_->ilistCorvalAndSessionICONS.size();
    ASSERT_TRUE(load("/plain?again", "  Plain "));
    ASSERT_TRUE(waitFor([&] { return chronoTop().contains("/plain?again") || !browser->FeaturePages.GFXListBoxChrono; }));
    QTest::qWait(300);
    EXPECT_EQ(tp->Tab().iIconIndex, index);
    EXPECT_EQ(slots_->ilistCorvalAndSessionICONS.size(), icons);
    // Each page is listed once in the slot's page list, its record carrying the icon.
    const QStringList pages = slots_->Slot[1].PnlWB->slistURLBackHist;
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(TabHistory::UrlOfLine(pages[0]), url("/plain"));
    EXPECT_EQ(TabHistory::IconIndexOfLine(pages[0]), index);
    EXPECT_EQ(TabHistory::UrlOfLine(browser->State.slistSessionHistory.last()), url("/plain?again"));
}

TEST_F(SiteIconsWebTest, IconLinkIsFetchedAndMissingIconFallsBackToTheGenericIcon)
{
    // A link to an icon that is not there: the tab keeps the generic icon, nothing is cached.
    ASSERT_TRUE(load("/broken", "  Broken "));
    ASSERT_TRUE(waitFor([&] { return fetchHits("/none.ico") >= 1; }));
    if (browser->FeaturePages.GFXListBoxChrono)
        ASSERT_TRUE(waitFor([&] { return chronoTop().contains("/broken"); }));
    else
        QTest::qWait(1000);
    EXPECT_EQ(tp->Tab().iIconIndex, 0);
    EXPECT_EQ(fetchHits("/favicon.ico"), 0);
    EXPECT_TRUE(QDir(sUserSiteIcoDir).entryList(QDir::Files).isEmpty());

    // The page's own icon link is followed.
    ASSERT_TRUE(load("/linked", "  Linked "));
    ASSERT_TRUE(waitFor([&] { return tp->Tab().iIconIndex > 0; }));
    EXPECT_EQ(fetchHits("/img/blue.ico"), 1);
    EXPECT_EQ(fetchHits("/favicon.ico"), 0);
    EXPECT_EQ(tabIconColour(), QColor(Qt::blue));
    EXPECT_EQ(colourOfFile(sUserSiteIcoDir + "127.0.0.1.ico"), QColor(Qt::blue));

    // The same page again: its fetch fails as before, but the host now has an icon in the cache.
    browser->Navigation->Go(wb, url("/broken"));
    ASSERT_TRUE(shows(url("/broken"), "  Broken "));
    ASSERT_TRUE(waitFor([&] { return fetchHits("/none.ico") >= 2; }));
    // The failed fetch now finds the host's icon in the cache under the page's domain name.
    ASSERT_TRUE(waitFor([&] { return tp->Tab().iIconIndex > 0; }));
    EXPECT_EQ(tabIconColour(), QColor(Qt::blue));
}
