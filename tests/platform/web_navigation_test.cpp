// The web-browser control in a real engine: navigation, its events and the travel log.
#include "webtestkit.h"

#include "platform/modalseam.h"
#include "platform/webengineenv.h"
#include "platform/webpage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QWebEnginePage>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray titled(const QByteArray &title, const QByteArray &body = QByteArray())
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

} // namespace

TEST_F(WebTest, NeverUsedBrowserAnswersBlankWithoutEnginePage)
{
    TEmbeddedWB *b = newBrowser(false);
    EXPECT_EQ(b->LocationURL(), QString());
    ASSERT_TRUE(load(b, QStringLiteral("about:blank")));
    EXPECT_FALSE(b->HasEnginePage());
    EXPECT_EQ(b->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_EQ(b->ReadyState(), READYSTATE_COMPLETE);
    EXPECT_FALSE(b->Busy());
    const QStringList events = logs[0]->lines;
    EXPECT_EQ(events.value(0), QStringLiteral("before|about:blank|top|1||"));
    EXPECT_EQ(logs[0]->count(QStringLiteral("navcomplete|about:blank")), 1);
    EXPECT_EQ(logs[0]->count(QStringLiteral("doccomplete|about:blank")), 1);
    EXPECT_FALSE(b->GoBack());

    // The first real navigation makes the engine page.
    server.page("/a", titled("A"));
    ASSERT_TRUE(load(b, server.url("/a").toString()));
    EXPECT_TRUE(b->HasEnginePage());
    EXPECT_EQ(b->LocationURL(), server.url("/a").toString());

    // A used browser loads its blank page in the engine and completes it like any page.
    logs[0]->clear();
    ASSERT_TRUE(load(b, QStringLiteral("about:blank")));
    EXPECT_EQ(b->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_EQ(logs[0]->count(QStringLiteral("doccomplete|about:blank")), 1);
    EXPECT_TRUE(b->CanGoBack());
}

// A new browser is told to show its blank page and, before that is done, a real address (a tab
// made and filled at once): the real page stays, the blank page is dropped. The same holds for
// two addresses asked for inside one of the browser's events: the later one loads.
TEST_F(WebTest, ANavigationAskedForMeanwhileReplacesTheOneWaiting)
{
    for (const char *p : { "/real", "/first", "/second", "/trigger" })
        server.page(p, titled(QByteArray(p).mid(1)));
    TEmbeddedWB *b = newBrowser(false);
    EventLog &log = *logs.back();
    ASSERT_TRUE(b->Navigate(QStringLiteral("about:blank")));
    ASSERT_TRUE(b->Navigate(server.url("/real").toString()));
    ASSERT_TRUE(waitFor([&] { return log.count("doccomplete|" + server.url("/real").toString()) == 1; }));
    QTest::qWait(300);
    EXPECT_EQ(b->LocationURL(), server.url("/real").toString());
    EXPECT_EQ(log.count(QStringLiteral("doccomplete|about:blank")), 0) << log.lines.join(u'\n').toStdString();

    // Asked for inside the browser's own event, both wait for the event loop.
    b->OnBeforeNavigate2 = [&](TEmbeddedWB *s, const TWebDispatch &, const QString &url, const QVariant &,
                               const QString &, const QByteArray &, const QString &, bool &cancel) {
        if (!url.endsWith(QLatin1String("/trigger")))
            return;
        cancel = true;
        s->Navigate(server.url("/first").toString());
        s->Navigate(server.url("/second").toString());
    };
    ASSERT_TRUE(b->Navigate(server.url("/trigger").toString()));
    ASSERT_TRUE(waitFor([&] { return log.count("doccomplete|" + server.url("/second").toString()) == 1; }));
    QTest::qWait(300);
    EXPECT_EQ(server.hits("/first"), 0);
    EXPECT_EQ(b->LocationURL(), server.url("/second").toString());
}

// A browser whose engine page began with the blank page: its first real page has no Back,
// while a blank page visited between pages stays in the history.
TEST_F(WebTest, LeadingBlankPageIsNoHistory)
{
    for (const char *p : { "/a", "/b" })
        server.page(p, titled(QByteArray(p).mid(1)));
    TEmbeddedWB *b = newBrowser();
    ASSERT_TRUE(load(b, QStringLiteral("about:blank")));
    ASSERT_TRUE(b->HasEnginePage());
    ASSERT_TRUE(load(b, server.url("/a").toString()));
    EXPECT_FALSE(b->CanGoBack());
    EXPECT_EQ(b->TravelLog().size(), 1);
    // Back was never offered on the way.
    EXPECT_EQ(logs[0]->count(QStringLiteral("command|%1|1").arg(CSC_NAVIGATEBACK)), 0)
        << logs[0]->lines.join(u'\n').toStdString();

    ASSERT_TRUE(load(b, QStringLiteral("about:blank")));
    ASSERT_TRUE(load(b, server.url("/b").toString()));
    EXPECT_TRUE(b->CanGoBack());
    EXPECT_EQ(b->TravelLog().size(), 3);
}

// The first tab's browser, prepared before the window: its page process is up before any
// navigation, and the first page loads in that same process with the events and the history of
// any browser's first page. It is handed out once; one nobody took goes with the discard.
TEST_F(WebTest, ThePreparedBrowserStartsItsPageProcessAheadAndLoadsTheFirstPageInIt)
{
    server.page("/first", titled("First"));
    TEmbeddedWB::PrepareFirstBrowser();
    TEmbeddedWB *b = TEmbeddedWB::TakePreparedBrowser();
    browsers.emplace_back(b);
    logs.push_back(std::make_unique<EventLog>(b));
    ASSERT_TRUE(b->HasEnginePage());
    ASSERT_TRUE(waitFor([&] { return b->enginePage()->renderProcessPid() > 0; }));
    const qint64 pageProcess = b->enginePage()->renderProcessPid();
    EXPECT_FALSE(b->enginePage()->used());
    EXPECT_TRUE(logs[0]->lines.isEmpty()) << logs[0]->lines.join(u'\n').toStdString();

    b->resize(800, 600);
    b->show();
    const QString first = server.url("/first").toString();
    ASSERT_TRUE(load(b, first));
    EXPECT_EQ(b->enginePage()->renderProcessPid(), pageProcess);
    EXPECT_EQ(logs[0]->lines.value(0), QStringLiteral("before|%1|top|%2||").arg(first).arg(NAVKIND_TYPED));
    EXPECT_EQ(logs[0]->count("navcomplete|" + first), 1);
    EXPECT_EQ(logs[0]->count("doccomplete|" + first), 1);
    EXPECT_EQ(logs[0]->count(QStringLiteral("title|First")), 1) << logs[0]->lines.join(u'\n').toStdString();
    EXPECT_FALSE(b->CanGoBack());
    EXPECT_EQ(b->TravelLog().size(), 1);

    // Taken once: the next browser asked for is a new, never-used one.
    std::unique_ptr<TEmbeddedWB> next(TEmbeddedWB::TakePreparedBrowser());
    EXPECT_NE(next.get(), b);
    EXPECT_FALSE(next->HasEnginePage());
    // A prepared browser nobody took is deleted by the discard.
    TEmbeddedWB::PrepareFirstBrowser();
    TEmbeddedWB::DiscardPreparedBrowser();
    std::unique_ptr<TEmbeddedWB> after(TEmbeddedWB::TakePreparedBrowser());
    EXPECT_FALSE(after->HasEnginePage());
}

TEST_F(WebTest, BeforeNavigateCancelsTopAndFrameNavigations)
{
    server.page("/start",
                titled("Start",
                       "<a href='/blocked-link' style='display:block;width:300px;height:150px'>x</a>"
                       "<iframe src='/blocked-frame'></iframe><iframe src='/frame'></iframe>"));
    server.page("/frame", titled("Frame"));
    for (const char *p : { "/blocked-top", "/blocked-link", "/blocked-frame" })
        server.page(p, titled("Blocked"));
    TEmbeddedWB *b = newBrowser();
    QStringList seen;
    b->OnBeforeNavigate2 = [&](TEmbeddedWB *, const TWebDispatch &d, const QString &url, const QVariant &flags,
                               const QString &, const QByteArray &, const QString &, bool &cancel) {
        seen << QStringLiteral("%1 %2 %3")
                    .arg(url, d.topLevel ? QStringLiteral("top") : QStringLiteral("frame"))
                    .arg(flags.toInt());
        cancel = url.contains(QLatin1String("/blocked"));
    };
    ASSERT_TRUE(load(b, server.url("/start").toString()));
    ASSERT_TRUE(waitFor([&] { return server.hits("/frame") == 1; }));
    // Frames reach the hook with their own addresses; the cancelled one never loads.
    EXPECT_TRUE(seen.contains(server.url("/blocked-frame").toString() + QStringLiteral(" frame %1").arg(NAVKIND_OTHER)))
        << seen.join('\n').toStdString();
    EXPECT_TRUE(seen.contains(server.url("/frame").toString() + QStringLiteral(" frame %1").arg(NAVKIND_OTHER)));

    // A top-level navigation of the program and a link the user clicks are both refused.
    b->Navigate(server.url("/blocked-top").toString());
    ASSERT_TRUE(waitFor([&] {
        return seen.contains(server.url("/blocked-top").toString() + QStringLiteral(" top %1").arg(NAVKIND_TYPED));
    }));
    ASSERT_TRUE(waitFor([&] { return !b->Busy(); }));
    const QString link = server.url("/blocked-link").toString() + QStringLiteral(" top %1").arg(NAVKIND_LINK);
    QTest::mouseClick(b->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    ASSERT_TRUE(waitFor([&] { return seen.contains(link); }));
    snapshot(b); // a round trip through the page after the refusals
    EXPECT_EQ(server.hits("/blocked-top"), 0);
    EXPECT_EQ(server.hits("/blocked-link"), 0);
    EXPECT_EQ(server.hits("/blocked-frame"), 0);
    EXPECT_EQ(b->LocationURL(), server.url("/start").toString());
}

TEST_F(WebTest, OwnNavigationCarriesHeadersAndPostData)
{
    TEmbeddedWB *b = newBrowser();
    const QString headers = QStringLiteral("Accept: image/gif, */*\r\nX-Corval-Test: yes\r\nBroken Header: no\r\n");
    ASSERT_TRUE(b->Navigate(server.url("/echo").toString(), QVariant(), QString(), QByteArray("a=1&b=two"), headers));
    ASSERT_TRUE(waitFor([&] { return logs[0]->count(QStringLiteral("doccomplete|")) == 1; }));
    const TestHttpServer::Request r = server.requests().value(0);
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.body, QByteArray("a=1&b=two"));
    EXPECT_EQ(r.header("X-Corval-Test"), QByteArray("yes"));
    EXPECT_EQ(r.header("Accept"), QByteArray("image/gif, */*"));
    EXPECT_TRUE(r.header("Broken Header").isEmpty());
    // The before-navigate event of our own navigation carries them.
    const QStringList before = logs[0]->matching(QStringLiteral("before|"));
    ASSERT_EQ(before.size(), 1);
    EXPECT_TRUE(before[0].startsWith(
        QStringLiteral("before|%1|top|%2|a=1&b=two|").arg(server.url("/echo").toString()).arg(NAVKIND_TYPED)));
    EXPECT_TRUE(before[0].contains(QLatin1String("X-Corval-Test")));
}

TEST_F(WebTest, DocumentCompleteOncePerLoadWithFrames)
{
    server.page("/frames", titled("Frames", "<iframe src='/f1'></iframe><iframe src='/f2'></iframe>"));
    server.page("/f1", titled("F1", "<iframe src='/f3'></iframe>"));
    server.page("/f2", titled("F2"));
    server.page("/f3", titled("F3"));
    TEmbeddedWB *b = newBrowser();
    ASSERT_TRUE(load(b, server.url("/frames").toString()));
    ASSERT_TRUE(waitFor([&] { return server.hits("/f3") == 1; }));
    const TDocSnapshot s = snapshot(b); // a round trip: every frame has loaded and answered
    EXPECT_EQ(s.docs.size(), 4);
    b->Refresh();
    ASSERT_TRUE(waitFor([&] { return logs[0]->count(QStringLiteral("doccomplete|")) == 2; }));
    snapshot(b);
    const QString url = server.url("/frames").toString();
    EXPECT_EQ(logs[0]->matching(QStringLiteral("doccomplete|")),
              QStringList({ QStringLiteral("doccomplete|") + url, QStringLiteral("doccomplete|") + url }));
    EXPECT_EQ(logs[0]->count(QStringLiteral("navcomplete|")), 2);
    // Each load: begin, committed, done, completed, in this order.
    const QStringList order = logs[0]->lines.filter(
        QRegularExpression(QStringLiteral("^(downloadbegin|navcomplete|downloadcomplete|doccomplete)")));
    EXPECT_EQ(order.mid(0, 4),
              QStringList({ QStringLiteral("downloadbegin"), QStringLiteral("navcomplete|") + url,
                            QStringLiteral("downloadcomplete"), QStringLiteral("doccomplete|") + url }));
}

// The page's messages can lag behind the engine: the ready-state report of the page being left
// may arrive after the next load started. It is not taken for the next page, which is reported
// once, when it is there. (The next page is held back by the server, so the report comes first.)
TEST_F(WebTest, LateReadyStateOfThePageLeftIsNotTakenForTheNextPage)
{
    server.page("/left", titled("Left"));
    TEmbeddedWB *b = newBrowser();
    ASSERT_TRUE(load(b, server.url("/left").toString()));
    const QString left = b->enginePage()->url().toString();
    const QString next = server.url("/slow?ms=1500&body=next").toString();
    ASSERT_TRUE(b->Navigate(next));
    ASSERT_TRUE(waitFor([&] { return b->Busy(); }));
    logs[0]->clear();
    b->bridgeReadyState(QStringLiteral("interactive"), left);
    EXPECT_EQ(logs[0]->count(QStringLiteral("navcomplete|")), 0);
    EXPECT_EQ(b->ReadyState(), READYSTATE_LOADING);

    ASSERT_TRUE(waitFor([&] { return logs[0]->count(QStringLiteral("doccomplete|")) == 1; }));
    EXPECT_EQ(logs[0]->matching(QStringLiteral("navcomplete|")),
              QStringList({ QStringLiteral("navcomplete|") + next }));
    EXPECT_EQ(b->LocationURL(), next);
}

// A navigation begun while a load still runs (the page's picture is held back by the server, or
// the page itself is) is reported when its page arrives, as any other.
TEST_F(WebTest, ANavigationBegunWhileALoadStillRunsIsReportedWhenItsPageArrives)
{
    TestHttpServer::Response heldPicture;
    heldPicture.contentType = "image/png";
    heldPicture.delayMs = 3600 * 1000; // for as long as the test runs
    server.route("/held.png", heldPicture);
    TestHttpServer::Response heldPage;
    heldPage.body = titled("Held");
    heldPage.delayMs = 3600 * 1000;
    server.route("/heldpage", heldPage);
    server.page("/picture", titled("Picture", "<img src=\"/held.png\">"));
    server.page("/next", titled("Next"));
    struct Case
    {
        const char *what;
        const char *first;
        bool firstArrives;
    };
    const Case cases[] = {
        { "its picture still on its way", "/picture", true },
        { "the page itself still on its way", "/heldpage", false },
    };
    const QString next = server.url("/next").toString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TEmbeddedWB *b = newBrowser();
        EventLog &log = *logs.back();
        const QString first = server.url(QString::fromLatin1(c.first)).toString();
        ASSERT_TRUE(b->Navigate(first));
        ASSERT_TRUE(waitFor([&] {
            return b->Busy() && (!c.firstArrives || log.count("navcomplete|" + first) == 1) &&
                server.hits(c.firstArrives ? "/held.png" : c.first) == 1;
        }));
        ASSERT_TRUE(b->Navigate(next));
        EXPECT_TRUE(waitFor([&] { return log.count("doccomplete|" + next) == 1; }));
        EXPECT_EQ(log.count("navcomplete|" + next), 1) << log.lines.join(u'\n').toStdString();
        EXPECT_EQ(b->LocationURL(), next);
        EXPECT_EQ(b->ReadyState(), READYSTATE_COMPLETE);
        EXPECT_FALSE(b->Busy());
    }
}

TEST_F(WebTest, TitleStatusAndCommandStateArrive)
{
    server.page("/one",
                titled("Page One", "<a id='next' href='/two' style='display:block;width:400px;height:300px'>next</a>"));
    server.page("/two", titled("Page Two"));
    TEmbeddedWB *b = newBrowser();
    ASSERT_TRUE(load(b, server.url("/one").toString()));
    EXPECT_TRUE(logs[0]->lines.contains(QStringLiteral("title|Page One")));
    EXPECT_TRUE(logs[0]->lines.contains(QStringLiteral("status|Done")));
    EXPECT_EQ(logs[0]->matching(QStringLiteral("command|")).value(0),
              QStringLiteral("command|%1|0").arg(CSC_NAVIGATEBACK));
    EXPECT_EQ(b->LocationName(), QStringLiteral("Page One"));

    // The link under the pointer becomes the status text.
    QWidget *surface = b->focusProxy();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(waitFor([&] {
        QTest::mouseMove(surface, QPoint(100, 100));
        return logs[0]->lines.contains(QStringLiteral("status|") + server.url("/two").toString());
    }));

    ASSERT_TRUE(load(b, server.url("/two").toString()));
    EXPECT_TRUE(logs[0]->lines.contains(QStringLiteral("title|Page Two")));
    // A page's title follows its navigate-complete, however early the engine reads the title.
    EXPECT_LT(logs[0]->lines.indexOf(QStringLiteral("navcomplete|") + server.url("/two").toString()),
              logs[0]->lines.indexOf(QStringLiteral("title|Page Two")));
    EXPECT_EQ(logs[0]->matching(QStringLiteral("command|%1|").arg(CSC_NAVIGATEBACK)).last(),
              QStringLiteral("command|%1|1").arg(CSC_NAVIGATEBACK));
    ASSERT_TRUE(b->GoBack());
    ASSERT_TRUE(
        waitFor([&] { return logs[0]->lines.contains(QStringLiteral("command|%1|1").arg(CSC_NAVIGATEFORWARD)); }));
    EXPECT_TRUE(waitFor([&] { return b->LocationURL() == server.url("/one").toString() && !b->Busy(); }));
}

// The title may come before the page script reports the new document (it goes through the
// channel); the arrival is still reported first, once, with the title after it: for a page whose
// picture never comes, for one opened over another, back in the history, and reloaded (where the
// history does not change and the report is waited for).
TEST_F(WebTest, ATitleFollowsItsPagesArrivalOnceHoweverThePageCame)
{
    TestHttpServer::Response heldPicture;
    heldPicture.contentType = "image/png";
    heldPicture.delayMs = 3600 * 1000;
    server.route("/held.png", heldPicture);
    server.page("/held", titled("Held", "<img src=\"/held.png\">"));
    server.page("/plain", titled("Plain"));
    TEmbeddedWB *b = newBrowser();
    EventLog &log = *logs.back();
    const auto arrived = [&](const QString &address, const QString &title) {
        const QString complete = QStringLiteral("navcomplete|") + address;
        const QString named = QStringLiteral("title|") + title;
        return waitFor([&] { return log.count(complete) == 1 && log.lines.contains(named); }) &&
            log.lines.indexOf(complete) < log.lines.indexOf(named);
    };
    const QString held = server.url("/held").toString();
    const QString plain = server.url("/plain").toString();
    ASSERT_TRUE(b->Navigate(held));
    EXPECT_TRUE(arrived(held, QStringLiteral("Held"))) << log.lines.join(u'\n').toStdString();
    EXPECT_TRUE(b->Busy());
    log.clear();
    ASSERT_TRUE(load(b, plain));
    EXPECT_TRUE(arrived(plain, QStringLiteral("Plain"))) << log.lines.join(u'\n').toStdString();
    log.clear();
    ASSERT_TRUE(b->GoBack());
    EXPECT_TRUE(arrived(held, QStringLiteral("Held"))) << log.lines.join(u'\n').toStdString();
    ASSERT_TRUE(load(b, plain));
    log.clear();
    b->Refresh();
    EXPECT_TRUE(waitFor([&] { return log.count(QStringLiteral("doccomplete|") + plain) == 1; }));
    // The engine names the reloaded page again only where its title changed meanwhile.
    EXPECT_EQ(log.count(QStringLiteral("navcomplete|") + plain), 1) << log.lines.join(u'\n').toStdString();
    const qsizetype title = log.lines.indexOf(QStringLiteral("title|Plain"));
    EXPECT_TRUE(title < 0 || log.lines.indexOf(QStringLiteral("navcomplete|") + plain) < title);
}

TEST_F(WebTest, TravelLogGoesBackAndForward)
{
    for (const char *p : { "/p1", "/p2", "/p3" })
        server.page(p, titled(QByteArray(p).mid(1)));
    TEmbeddedWB *b = newBrowser();
    EXPECT_FALSE(b->GoBack());
    EXPECT_FALSE(b->GoForward());
    for (const char *p : { "/p1", "/p2", "/p3" })
        ASSERT_TRUE(load(b, server.url(QString::fromLatin1(p)).toString()));
    ASSERT_EQ(b->TravelLog().size(), 3);
    EXPECT_EQ(b->TravelLogIndex(), 2);
    EXPECT_EQ(b->TravelLog().at(0).url, server.url("/p1").toString());
    EXPECT_FALSE(b->GoForward());

    const auto step = [&](bool back, const char *expected) {
        logs[0]->clear();
        const bool ok = back ? b->GoBack() : b->GoForward();
        return ok && waitFor([&] { return logs[0]->count(QStringLiteral("doccomplete|")) > 0; }) &&
            b->LocationURL() == server.url(QString::fromLatin1(expected)).toString();
    };
    EXPECT_TRUE(step(true, "/p2"));
    EXPECT_TRUE(step(true, "/p1"));
    EXPECT_FALSE(b->GoBack());
    EXPECT_TRUE(step(false, "/p2"));
    EXPECT_EQ(b->TravelLogIndex(), 1);
    logs[0]->clear();
    ASSERT_TRUE(b->TravelTo(1));
    ASSERT_TRUE(waitFor([&] { return logs[0]->count(QStringLiteral("doccomplete|")) > 0; }));
    EXPECT_EQ(b->LocationURL(), server.url("/p3").toString());
    EXPECT_FALSE(b->TravelTo(1));

    b->ClearTravelLog();
    EXPECT_FALSE(b->CanGoBack());
    EXPECT_LE(b->TravelLog().size(), 1);
}

TEST_F(WebTest, ErrorsRedirectsAndOfflineState)
{
    server.page("/target", titled("Target"));
    TEmbeddedWB *b = newBrowser();

    // A redirect raises no event of its own; the page ends at the target.
    ASSERT_TRUE(load(b, server.url("/redirect?to=" + server.url("/target").toString()).toString()));
    EXPECT_EQ(b->LocationURL(), server.url("/target").toString());
    EXPECT_EQ(logs[0]->count(QStringLiteral("before|")), 1);
    EXPECT_EQ(logs[0]->count(QStringLiteral("error|")), 0);

    // Missing pages and refused connections report their error, then complete.
    logs[0]->clear();
    ASSERT_TRUE(load(b, server.url("/status/404").toString()));
    EXPECT_EQ(logs[0]->matching(QStringLiteral("error|")),
              QStringList(QStringLiteral("error|%1|404").arg(server.url("/status/404").toString())));

    // Offline: nothing leaves the machine; the load fails with the engine's error.
    TWebProfile::SetGlobalOffline(true);
    logs[0]->clear();
    const int before = server.requests().size();
    ASSERT_TRUE(load(b, server.url("/target?offline").toString()));
    EXPECT_EQ(server.requests().size(), before);
    const QStringList errors = logs[0]->matching(QStringLiteral("error|"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_LT(errors[0].section(QLatin1Char('|'), 2).toInt(), 0);
    TWebProfile::SetGlobalOffline(false);
    ASSERT_TRUE(load(b, server.url("/target?online").toString()));
    EXPECT_EQ(server.hits("/target"), 2);
}

TEST_F(WebTest, InternalPagesShowAsAboutAddresses)
{
    const QString folder = tree->path("install/abouts/");
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("clicks.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(titled("Clicks", "<p id='x'>start page</p>"));
    f.close();
    TWebProfile::instance()->setInternalPagesFolder(folder);
    TEmbeddedWB *b = newBrowser();
    ASSERT_TRUE(load(b, QStringLiteral("about:clicks")));
    EXPECT_EQ(b->LocationURL(), QStringLiteral("about:clicks"));
    EXPECT_TRUE(logs[0]->lines.contains(QStringLiteral("before|about:clicks|top|%1||").arg(NAVKIND_TYPED)));
    TSnapshotOptions o;
    o.parts = TSnapshotOptions::Text;
    EXPECT_EQ(snapshot(b, o).top()->bodyText.trimmed(), QStringLiteral("start page"));

    // Other about: addresses show their own text, as text; names cannot leave the folder.
    ASSERT_TRUE(load(b, QStringLiteral("about:<b>bold</b> & more")));
    EXPECT_EQ(b->LocationURL(), QStringLiteral("about:<b>bold</b> & more"));
    o.parts = TSnapshotOptions::Text | TSnapshotOptions::Markup;
    const TDocSnapshot s = snapshot(b, o);
    EXPECT_EQ(s.top()->bodyText.trimmed(), QStringLiteral("<b>bold</b> & more"));
    EXPECT_FALSE(s.top()->bodyMarkup.contains(QLatin1String("<b>")));
    QFile outside(tree->path("install/secret.htm"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(titled("Secret", "secret text"));
    outside.close();
    ASSERT_TRUE(load(b, QStringLiteral("about:../secret")));
    EXPECT_FALSE(snapshot(b, o).top()->bodyText.contains(QLatin1String("secret text")));
    TWebProfile::instance()->setInternalPagesFolder(QString());
}

TEST_F(WebTest, ScriptBoxesGetTheProgramsAnswer)
{
    server.page("/boxes",
                titled("Boxes", "<script>alert('hello'); document.title = confirm('sure?') ? 'yes' : 'no';</script>"));
    TEmbeddedWB *b = newBrowser();
    QStringList shown;
    int answer = WebBox::IDOK;
    b->OnShowMessage = [&](TEmbeddedWB *, const QString &text, const QString &caption, quint32 type, const QString &,
                           quint32, int &result) {
        shown << QStringLiteral("%1|%2|%3").arg(text, caption).arg(type);
        if (type & WebBox::MB_OKCANCEL)
            result = answer;
        return WebResult::Ok;
    };
    ASSERT_TRUE(load(b, server.url("/boxes").toString()));
    ASSERT_TRUE(waitFor([&] { return logs[0]->lines.contains(QStringLiteral("title|yes")); }));
    EXPECT_EQ(
        shown,
        QStringList(
            { QStringLiteral("hello|Message from webpage|%1").arg(WebBox::MB_OK | WebBox::MB_ICONEXCLAMATION),
              QStringLiteral("sure?|Message from webpage|%1").arg(WebBox::MB_OKCANCEL | WebBox::MB_ICONQUESTION) }));
    answer = WebBox::IDCANCEL;
    ASSERT_TRUE(load(b, server.url("/boxes?again").toString()));
    EXPECT_TRUE(waitFor([&] { return logs[0]->lines.contains(QStringLiteral("title|no")); }));

    // Without a handler the platform's own box is shown through the modal seam.
    b->OnShowMessage = nullptr;
    ModalAnswer ok;
    ok.result = WebBox::IDOK;
    ModalSeam::pushAnswer(ok); // the alert
    ModalSeam::pushAnswer(ok); // the confirm
    ASSERT_TRUE(load(b, server.url("/boxes?seam").toString()));
    EXPECT_TRUE(
        waitFor([&] { return logs[0]->matching(QStringLiteral("title|")).last() == QStringLiteral("title|yes"); }));
    EXPECT_EQ(ModalSeam::shown().size(), 2);
}

TEST_F(WebTest, ScriptErrorsAreReportedAndCanStopScripts)
{
    server.page("/errors",
                titled("Errors",
                       "<script>window.onload = function () { missingFunction(); };"
                       "setTimeout(function () { document.title = 'still running'; }, 2000);</script>"));
    TEmbeddedWB *b = newBrowser();
    QStringList errors;
    b->OnScriptError = [&](TEmbeddedWB *, const QString &line, const QString &, const QString &, const QString &message,
                           const QString &url, bool &continueScript, bool &) {
        errors << line + QLatin1Char('|') + message + QLatin1Char('|') + url;
        continueScript = false;
    };
    ASSERT_TRUE(load(b, server.url("/errors").toString()));
    ASSERT_TRUE(waitFor([&] { return !errors.isEmpty(); }));
    EXPECT_TRUE(errors[0].contains(QLatin1String("missingFunction"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(server.url("/errors").toString()));
    // Scripts are off for the rest of the page: the timer's change never comes.
    EXPECT_FALSE(waitFor([&] { return pageTitle(b) == QLatin1String("still running"); }, 3500));
}

TEST_F(WebTest, UserProfileKeepsItsDataInTheUsersFolder)
{
    const QString folder = programFolder(QStringLiteral("someone"));
    TWebProfile *profile = TWebProfile::openForUser(folder);
    ASSERT_TRUE(profile->isPersistent());
    EXPECT_EQ(QDir(profile->storagePath()).absolutePath(), QDir(folder + "webdata").absolutePath());
    EXPECT_EQ(QDir(profile->cachePath()).absolutePath(), QDir(folder + "webcache").absolutePath());
    {
        TEmbeddedWB *b = newBrowser();
        ASSERT_TRUE(load(b, server.url("/cookie?name=kept&value=1").toString()));
        ASSERT_TRUE(waitFor([&] {
            for (const QNetworkCookie &c : profile->cookies())
                if (c.name() == "kept")
                    return true;
            return false;
        }));
        profile->deleteAllCookies();
        EXPECT_TRUE(waitFor([&] { return profile->cookies().isEmpty(); }));
    }
    browsers.clear();
    logs.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TWebProfile::close();
    EXPECT_FALSE(TWebProfile::instance()->isPersistent());
    EXPECT_TRUE(QDir(folder + "webdata").exists());
}

// The engine's storage is not shared between processes: while another process keeps a user's
// profile (its lock file is held), a browser of the same user gets one that keeps nothing on
// disk; once the other lets go, the user's own opens.
TEST_F(WebTest, UserProfileIsKeptByOneProcessAtATime)
{
    const QString folder = programFolder(QStringLiteral("someone"));
    QDir().mkpath(folder);
    const int other = ::open(QFile::encodeName(folder + "webdata.lock").constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(TWebProfile::openForUser(folder)->isPersistent());
    EXPECT_FALSE(TWebProfile::openForUser(folder, 200)->isPersistent());
    ::close(other);
    EXPECT_TRUE(TWebProfile::openForUser(folder)->isPersistent());
    // The open profile holds the lock itself.
    const int again = ::open(QFile::encodeName(folder + "webdata.lock").constData(), O_RDWR);
    ASSERT_GE(again, 0);
    EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0);
    TWebProfile::close();
    EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);
}

TEST_F(WebTest, PageCommandsZoomSavePrintAndRefresh)
{
    server.page("/doc", titled("Document", "<p>Some text to keep.</p>"));
    TEmbeddedWB *b = newBrowser();
    EXPECT_FALSE(b->ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DONTPROMPTUSER)); // no document yet
    ASSERT_TRUE(load(b, server.url("/doc").toString()));

    // Optical zoom in percent, clamped to what the engine can show; text size 0..4.
    QVariant out;
    EXPECT_TRUE(b->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 150, &out));
    EXPECT_EQ(out.toInt(), 150);
    b->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 1000, &out);
    EXPECT_EQ(out.toInt(), 500);
    b->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 7, &out);
    EXPECT_EQ(out.toInt(), 4);
    b->SetZoomFactor(1.0);

    // Save without prompting writes the page; with a prompt it asks through the modal seam.
    // The file is written in parts: wait for the page's text, not for the file.
    const QString saved = tree->path("saved/page.htm");
    ASSERT_TRUE(b->ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DONTPROMPTUSER, saved));
    EXPECT_TRUE(waitFor([&] {
        QFile page(saved);
        return page.open(QIODevice::ReadOnly) && page.readAll().contains("Some text to keep.");
    }));
    EXPECT_FALSE(b->ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT)); // the scripted dialog is cancelled
    EXPECT_EQ(ModalSeam::shown().value(0).kind, QStringLiteral("saveFile"));

    // Printing without a prompt goes to the browser's printer (here a PDF file, at a resolution
    // that keeps the drawing quick); the end is told by the view's signal.
    const QString pdf = tree->path("printed.pdf");
    b->PrinterSettings()->setOutputFormat(QPrinter::PdfFormat);
    b->PrinterSettings()->setOutputFileName(pdf);
    b->PrinterSettings()->setResolution(150);
    std::optional<bool> printed;
    QObject::connect(b, &QWebEngineView::printFinished, b, [&](bool ok) { printed = ok; });
    ASSERT_TRUE(b->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER));
    TWebPrintJob *job = b->PrintJob();
    ASSERT_TRUE(job);
    b->Print(false); // one print at a time on a printer
    EXPECT_EQ(b->PrintJob(), job);
    ASSERT_TRUE(waitFor([&] { return printed.has_value(); }, 120000));
    EXPECT_TRUE(*printed);
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // The engine's own reload asks the program first; the program's refresh does not.
    QList<int> refreshIds;
    b->OnRefresh = [&](TEmbeddedWB *, int id, bool &cancel) {
        refreshIds << id;
        cancel = true;
    };
    b->enginePage()->triggerAction(QWebEnginePage::Reload);
    EXPECT_EQ(refreshIds, QList<int>({ 6041 }));
    // (The saved page may still fetch the document: the reload is told by its completion.)
    const int loads = server.hits("/doc");
    const int completes = logs[0]->count(QStringLiteral("doccomplete|"));
    b->Refresh();
    ASSERT_TRUE(waitFor([&] { return logs[0]->count(QStringLiteral("doccomplete|")) > completes; }));
    EXPECT_GT(server.hits("/doc"), loads);
    EXPECT_EQ(refreshIds.size(), 1);
}
