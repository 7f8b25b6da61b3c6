// A completed page in a mini browser window, in a real main window and engine against the
// loopback server: the window takes the user's text size and locked pictures with its page,
// grows to show its first document, offers an XML newsfeed to the newsfeed reader, shows a
// page's ads once from its page menu, warns of script-like links while Jungle-safe, and the
// first Jungle-safe window of the run says once why its pages may not work.
#include "browsepopfixture.h"

#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "pictures/pagepictures.h"
#include "platform/modalseam.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

TestHttpServer::Response typed(const QByteArray &type, const QByteArray &body)
{
    TestHttpServer::Response r;
    r.contentType = type;
    r.body = body;
    return r;
}

TestHttpServer::Response gif()
{
    return typed("image/gif", QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"));
}

} // namespace

class BrowsePopPageWebTest : public BrowsePopWebTest
{
protected:
    // Opens `path` in a mini browser window from the source tab, by a click on a button that
    // asks for a window of `features`.
    TfrmBrowsePop *openPopAt(const QByteArray &path, const QByteArray &features = "width=400,height=300")
    {
        server.page("/opener", titled("Source", opener("window.open('" + path + "', '', '" + features + "')")));
        if (!loadSource(QStringLiteral("/opener")))
            return nullptr;
        clickAt(sourceWB(), QPoint(40, 40));
        return waitForPop(QString::fromLatin1(path));
    }

    // The value of a script expression in the window's page.
    static QString eval(TfrmBrowsePop *pop, const QString &script)
    {
        QVariant value;
        bool done = false;
        pop->WB->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
            value = v;
            done = true;
        });
        waitFor([&] { return done; });
        return value.toString();
    }

    // The messages the program showed with `title` (after the program's name).
    static QList<ModalRequest> shownTitled(const QString &title)
    {
        QList<ModalRequest> found;
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.title.endsWith(title))
                found << r;
        return found;
    }

    void TearDown() override
    {
        ModalSeam::reset();
        BrowsePopWebTest::TearDown();
    }
};

TEST_F(BrowsePopPageWebTest, FirstPageTakesTheUsersTextSizeAndLockedPictures)
{
    // The user chose the largest text size, and locked an edited copy of the page's cat picture
    // to the page.
    browser->PrefStore.Write(prf::txzmlvl, 4);
    server.page("/pictured", titled("Pictured", "<img id=\"cat\" src=\"/pics/cat.gif\"><p id=\"t\">text</p>"));
    server.route("/pics/cat.gif", gif());
    sUserTempDir = QDir::home().filePath(QStringLiteral("usertemp/"));
    const QString page = server.url(QStringLiteral("/pictured")).toString();
    const QString key = PagePictures::PageKey(page);
    ASSERT_FALSE(key.isEmpty());
    const QDir folder(QDir(sUserTempDir).filePath(key));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    QImage copy(8, 6, QImage::Format_RGB32);
    copy.fill(Qt::red);
    ASSERT_TRUE(copy.save(folder.filePath(QStringLiteral("]-cat[,]gif-[.jpg")), "JPG"));

    TfrmBrowsePop *pop = openPopAt("/pictured");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->WB->TextSize(), 4);
    EXPECT_TRUE(waitFor([&] {
        return eval(pop, QStringLiteral("getComputedStyle(document.getElementById('t')).fontSize")) ==
            QLatin1String("23px");
    })) << "the page does not show the largest text";
    EXPECT_TRUE(waitFor([&] {
        return eval(pop, QStringLiteral("document.getElementById('cat').src")).startsWith(QLatin1String("cvnpicture:"));
    })) << "the locked picture did not replace the page's";

    // The user's own choice in the window stays over the next pages.
    pop->HandleCopyDataString(QStringLiteral("BP: DecFtSz"));
    EXPECT_EQ(pop->WB->TextSize(), 3);
    pop->btnRefresh->click();
    ASSERT_TRUE(waitFor([&] { return pop->WB->ReadyState() == READYSTATE_COMPLETE; }));
    QTest::qWait(200);
    EXPECT_EQ(pop->WB->TextSize(), 3);
}

TEST_F(BrowsePopPageWebTest, WindowGrowsToShowItsFirstDocument)
{
    // Asked for 400 x 300, the page's content is 560 x 450: the window shows it whole.
    server.page("/big", titled("Big", "<div style=\"width:560px;height:450px;background:#8c8\">big</div>"));
    TfrmBrowsePop *pop = openPopAt("/big");
    ASSERT_TRUE(pop);
    EXPECT_TRUE(waitFor([&] { return pop->WB->size() == QSize(560, 450); }))
        << pop->WB->width() << "x" << pop->WB->height();
    EXPECT_EQ(pop->height(), 450 + pop->pnlControls->height());
    EXPECT_GE(pop->x(), 0);
    EXPECT_GE(pop->y(), 0);
    // Once per window: a later, smaller page keeps the window's size.
    pop->WB->Navigate(server.url(QStringLiteral("/popped")).toString());
    ASSERT_TRUE(waitForPop(QStringLiteral("/popped")));
    QTest::qWait(300);
    EXPECT_EQ(pop->WB->size(), QSize(560, 450));
}

TEST_F(BrowsePopPageWebTest, XmlNewsfeedIsOfferedWhenItsPageCompletes)
{
    const QByteArray rss = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Loopback Daily</title>"
                           "<item><title>First</title><link>http://example.com/1</link></item></channel></rss>";
    server.route("/daily", typed("text/xml", rss));
    server.route("/settings.xml", typed("text/xml", "<?xml version=\"1.0\"?><settings><a>1</a></settings>"));
    const QString title = QStringLiteral("Probable RSS Newsfeed (XML File)");
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.title.endsWith(title))
            a.result = kResultYes;
        return a;
    });
    // An RSS feed at an address without an XML extension: known by its text, offered once, and
    // handed to the newsfeed reader under its own title.
    TfrmBrowsePop *pop = openPopAt("/daily");
    ASSERT_TRUE(pop);
    ASSERT_TRUE(waitFor([&] { return !shownTitled(title).isEmpty(); })) << "the feed was not offered";
    const ModalRequest offer = shownTitled(title).first();
    const QString daily = server.url(QStringLiteral("/daily")).toString();
    EXPECT_TRUE(offer.text.contains(QStringLiteral("Newsfeed:  Loopback Daily"))) << qPrintable(offer.text);
    EXPECT_TRUE(offer.text.contains(daily)) << qPrintable(offer.text);
    EXPECT_TRUE(waitFor([&] {
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.kind == QLatin1String("feedDetails"))
                return r.extra.value(QStringLiteral("name")).toString() == QLatin1String("Loopback Daily") &&
                    r.extra.value(QStringLiteral("url")).toString() == daily;
        return false;
    })) << "the newsfeed reader was not given the feed";
    EXPECT_EQ(pop->iFeedState, 3);

    // An XML file that holds no feed is not offered.
    pop->WB->Navigate(server.url(QStringLiteral("/settings.xml")).toString());
    ASSERT_TRUE(waitForPop(QStringLiteral("/settings.xml")));
    QTest::qWait(300);
    EXPECT_EQ(shownTitled(title).size(), 1);
    EXPECT_TRUE(shownTitled(QStringLiteral("Possible RSS Newsfeed (XML File)")).isEmpty());
}

TEST_F(BrowsePopPageWebTest, PageMenuShowsThePagesAdsOnce)
{
    server.page("/adpop", titled("Ads", "<img src=\"/ads/own.gif\"><img src=\"/pics/cat.gif\">"));
    server.route("/ads/own.gif", gif());
    server.route("/pics/cat.gif", gif());
    const auto images = [&](TfrmBrowsePop *pop) {
        return eval(pop, QStringLiteral("Array.from(document.images).map(i => new URL(i.src).pathname).join(',')"));
    };
    browser->MasterTimer->state.bShowAds = false; // the ad blocker is on
    TfrmBrowsePop *pop = openPopAt("/adpop");
    ASSERT_TRUE(pop);
    ASSERT_TRUE(waitFor([&] { return images(pop) == QLatin1String("/pics/cat.gif"); }))
        << "the blocker left the ad: " << qPrintable(images(pop));

    // The window's page menu offers the page's ads; chosen, the page shows them until the next
    // navigation.
    QWidget *surface = pop->WB->focusProxy() ? pop->WB->focusProxy() : pop->WB;
    QMenu *menu = browser->popCtx;
    QTest::mouseMove(surface, QPoint(200, 150));
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
        QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, QPoint(200, 150));
        shown = waitFor([&] { return menu->isVisible(); }, 6000);
    }
    ASSERT_TRUE(shown) << "no page menu";
    QAction *showAds = menu->findChild<QAction *>(QStringLiteral("Showthispagesads1"));
    ASSERT_TRUE(showAds);
    ASSERT_TRUE(showAds->isVisible());
    const int adHits = server.hits("/ads/own.gif");
    showAds->trigger();
    menu->hide();
    EXPECT_TRUE(pop->bShowAdsOnce);
    EXPECT_EQ(pop->StatusBar1Panel0->text(), QStringLiteral(" (showing ads until next navigation)"));
    ASSERT_TRUE(waitFor([&] { return server.hits("/ads/own.gif") > adHits; })) << "the page was not loaded again";
    ASSERT_TRUE(waitFor([&] { return pop->WB->ReadyState() == READYSTATE_COMPLETE; }));
    QTest::qWait(500);
    EXPECT_EQ(images(pop), QStringLiteral("/ads/own.gif,/pics/cat.gif"));

    // The next page is blocked again.
    server.page("/adpop2", titled("Ads again", "<img src=\"/ads/own.gif\"><img src=\"/pics/cat.gif\">"));
    pop->WB->Navigate(server.url(QStringLiteral("/adpop2")).toString());
    ASSERT_TRUE(waitForPop(QStringLiteral("/adpop2")));
    EXPECT_FALSE(pop->bShowAdsOnce);
    EXPECT_TRUE(waitFor([&] { return images(pop) == QLatin1String("/pics/cat.gif"); })) << qPrintable(images(pop));
}

TEST_F(BrowsePopPageWebTest, ScriptLikeLinksAlertOnlyWhileJungleSafe)
{
    server.page("/links",
                titled("Links", "<a href=\"/second#\" style=\"display:block;width:300px;height:150px\">go</a>"));
    const QString title = QStringLiteral("Jungle-safe Mode Trust Level Alert");
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    TfrmBrowsePop *pop = openPopAt("/links");
    ASSERT_TRUE(pop);
    const QString second = server.url(QStringLiteral("/second")).toString();
    // Cautious: the link goes without a word.
    clickAt(pop->WB, QPoint(40, 40));
    ASSERT_TRUE(waitFor([&] { return pop->WB->LocationURL().startsWith(second); }))
        << qPrintable(pop->WB->LocationURL());
    EXPECT_TRUE(shownTitled(title).isEmpty());

    // Jungle-safe: the same link warns that it may need scripts, and still goes.
    pop->WB->Navigate(server.url(QStringLiteral("/links")).toString());
    ASSERT_TRUE(waitForPop(QStringLiteral("/links")));
    pop->ChangeTrustLevelButtonAndLevelTo(1);
    ASSERT_TRUE(waitFor([&] {
        return pop->WB->ReadyState() == READYSTATE_COMPLETE && !pop->WB->AppliedPolicy().scripts &&
            pop->WB->AppliedPolicy().url.contains(QLatin1String("/links"));
    }));
    const auto linkAlerts = [&] {
        int count = 0;
        for (const ModalRequest &r : shownTitled(title))
            count += r.text.contains(
                QStringLiteral("The link you just clicked may not navigate properly without Javascript activated."));
        return count;
    };
    clickAt(pop->WB, QPoint(40, 40));
    ASSERT_TRUE(waitFor([&] { return linkAlerts() == 1; })) << "no alert";
    EXPECT_TRUE(waitFor([&] { return pop->WB->LocationURL().startsWith(second); }))
        << qPrintable(pop->WB->LocationURL());
}

TEST_F(BrowsePopPageWebTest, TheFirstJungleSafeWindowOfTheRunSaysSoOnce)
{
    server.page("/scripted", titled("Quiet", "scripted"));
    server.page("/linker",
                titled("Linker",
                       "<a href=\"/scripted\" target=\"_blank\" "
                       "style=\"display:block;width:300px;height:150px\">link</a>"));
    const QString title = QStringLiteral("Jungle-safe Mode Trust Level Alert");
    const QString text = QStringLiteral(
        "\rThis popup window is currently set to Jungle-safe mode.\r\rPopup windows with web pages that use "
        "javascript or other active content will not function properly in this security mode.\r\rTo set this "
        "popup to a higher security mode/trust level click on the Jungle-safe button located at the lower right of "
        "this popup's control panel.  A trust level setting of 'Cautious Mode' is recommended to enable most safe "
        "active content.");
    const auto modeAlerts = [&] {
        int count = 0;
        for (const ModalRequest &r : shownTitled(title))
            count += r.text.contains(QLatin1String("currently set to"));
        return count;
    };
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    // A Cautious window says nothing.
    TfrmBrowsePop *pop = openPopAt("/linker", "width=500,height=400");
    ASSERT_TRUE(pop);
    QTest::qWait(300);
    EXPECT_EQ(modeAlerts(), 0);

    // The user makes it Jungle-safe in its trust menu: its page comes again, and the box says why
    // pages may not work there.
    QAction *toJungle = pop->popupPageSecMode->findChild<QAction *>(QStringLiteral("SwitchToJunglePage"));
    ASSERT_TRUE(toJungle);
    toJungle->trigger();
    ASSERT_TRUE(waitFor([&] { return modeAlerts() == 1; })) << "no alert";
    const QList<ModalRequest> shown = shownTitled(title);
    EXPECT_EQ(shown.first().text, text + QLatin1Char('\r'));
    EXPECT_EQ(shown.first().extra.value(QStringLiteral("glyph")).toInt(), kGlyphInformation);
    EXPECT_EQ(shown.first().extra.value(QStringLiteral("buttons")).toInt(), kButtonsOK);
    EXPECT_FALSE(shown.first().extra.contains(QStringLiteral("dontShowCaption")));
    ASSERT_TRUE(waitFor([&] {
        return pop->WB->ReadyState() == READYSTATE_COMPLETE && !pop->WB->AppliedPolicy().scripts &&
            pop->WB->AppliedPolicy().url.contains(QLatin1String("/linker"));
    }));

    // Once per run: the next Jungle-safe window, and the next page of this one, stay quiet.
    clickAt(pop->WB, QPoint(40, 40));
    TfrmBrowsePop *child = waitForPop(QStringLiteral("/scripted"));
    ASSERT_TRUE(child) << "the link's window did not open";
    EXPECT_EQ(child->iTrustLevel, 1);
    pop->btnRefresh->click();
    ASSERT_TRUE(waitFor([&] { return pop->WB->ReadyState() == READYSTATE_COMPLETE; }));
    QTest::qWait(300);
    EXPECT_EQ(modeAlerts(), 1);
}
