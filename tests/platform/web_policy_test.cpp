// Per-browser policy, new windows, downloads and cookies of the web-browser control.
#include "webtestkit.h"

#include "platform/shellfolders.h"
#include "platform/webdownload.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebEngineDownloadRequest>
#include <QWebEngineUrlRequestInfo>
#include <QtEndian>

namespace {

// A security manager that answers from a table and records what it was asked.
struct TableManager
{
    // The stub handed to browsers; its one handler, set in the constructor, is what reads
    // `answers` and fills `asked` and `urls`.
    TSecurityManager manager { QStringLiteral("SecurityManager1") };
    // Maps an action to the policy to report for it. An action without an entry is left to the
    // browser's default, which is different from an entry that refuses it.
    QMap<quint32, quint32> answers;
    // Actions in the order they were asked, repeats included, and also those the table has no
    // answer for.
    QList<quint32> asked;
    // Runs parallel to `asked`: the address at index i belongs to the action at index i.
    QStringList urls;

    // The handler captures `this`, so a table must stay at the address where it was built: a
    // copied or moved one would still write into the old object.
    TableManager()
    {
        manager.OnProcessUrlActionEx2 = [this](TSecurityManager *, const QString &url, quint32 action, quint8 *policy,
                                               quint32 size, const quint8 *, quint32, quint32, quint32, quint32 *) {
            // Recorded before any early return, so a test sees the question even when the table
            // leaves it to the default.
            asked << action;
            urls << url;
            if (!answers.contains(action))
                return WebResult::DefaultAction;
            // The answer takes four bytes; a smaller buffer is turned down before anything is
            // written into it.
            if (size < 4)
                return WebResult::False;
            // `policy` is a plain byte buffer, so the value is written in a fixed byte order and
            // without needing alignment.
            qToLittleEndian<quint32>(answers.value(action), policy);
            return WebResult::Ok;
        };
    }

    // Makes this table the browser's security manager by taking over its OnQueryService handler; a
    // handler set there earlier is replaced.
    void attach(TEmbeddedWB *b)
    {
        b->OnQueryService = [this](TEmbeddedWB *, const QUuid &rsid, const QUuid &iid, TServiceObject &obj) {
            // Answers only when service and interface are both the security manager's. Any other
            // service, such as a download manager, is reported as not available.
            if (rsid != IID_IInternetSecurityManager || iid != rsid)
                return WebResult::NoInterface;
            // Passes a pointer to the member, so the manager lives exactly as long as this table.
            obj.SecurityManager = &manager;
            return WebResult::Ok;
        };
    }
};

} // namespace

TEST_F(WebTest, ScriptsFollowTheBrowsersSecurityManager)
{
    // The title is the probe: the markup sets "JS off" and only a running script turns it into "JS
    // on". The picture gives the last part of the test a request to look for.
    server.page("/js",
                "<html><head><title>JS off</title><script>document.title = 'JS on';</script></head>"
                "<body><img src='/icon.ico?pic'></body></html>");
    const struct
    {
        const char *name;
        bool manager;
        quint32 scriptPolicy;
        quint32 downloadOptions;
        // The expected outcome. Scripts need both sides to agree: the last case has a manager that
        // allows them, yet the DLCTL_NO_SCRIPTS flag alone turns them off, while having no manager
        // at all leaves them on.
        bool scripts;
    } cases[] = {
        { "disallowed", true, URLPOLICY_DISALLOW, DLCTL_DLIMAGES, false },
        { "allowed", true, URLPOLICY_ALLOW, DLCTL_DLIMAGES, true },
        { "query counts as refused", true, URLPOLICY_QUERY, DLCTL_DLIMAGES, false },
        { "no manager", false, 0, DLCTL_DLIMAGES, true },
        { "no-scripts flag", true, URLPOLICY_ALLOW, DLCTL_DLIMAGES | DLCTL_NO_SCRIPTS, false },
    };
    // Held by pointer because the vector grows while browsers already refer to earlier tables;
    // storing the tables by value would move them on reallocation.
    std::vector<std::unique_ptr<TableManager>> managers;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh browser, with flags and manager in place before its first load,
        // so no policy carries over from the case before.
        TEmbeddedWB *b = newBrowser(false);
        b->DownloadOptions = c.downloadOptions;
        if (c.manager) {
            managers.push_back(std::make_unique<TableManager>());
            managers.back()->answers.insert(URLACTION_SCRIPT_RUN, c.scriptPolicy);
            managers.back()->answers.insert(URLACTION_JAVA_PERMISSIONS, URLPOLICY_JAVA_PROHIBIT);
            managers.back()->attach(b);
        }
        // Gives each case its own address, for example "/js?query-counts-as-refused", which the
        // check on the recorded address below relies on.
        const QString url = server.url("/js?" + QString::fromLatin1(c.name).replace(' ', '-')).toString();
        ASSERT_TRUE(load(b, url));
        // The probe still runs in its own world when the page's scripts are off.
        EXPECT_EQ(pageTitle(b), c.scripts ? QStringLiteral("JS on") : QStringLiteral("JS off"));
        EXPECT_EQ(b->AppliedPolicy().scripts, c.scripts);
        EXPECT_EQ(b->AppliedPolicy().hasManager, c.manager);
        if (c.manager) {
            // Checks only that these actions are among those asked; their order, repeats and
            // further actions do not matter.
            const QList<quint32> asked = managers.back()->asked;
            for (quint32 action : { URLACTION_SCRIPT_RUN, URLACTION_ACTIVEX_RUN, URLACTION_JAVA_PERMISSIONS,
                                    URLACTION_SHELL_POPUPMGR, URLACTION_SHELL_FILE_DOWNLOAD })
                EXPECT_TRUE(asked.contains(action)) << action;
            // value(0) yields an empty string if nothing was asked, so the check fails normally
            // instead of reading past the end. The first question has to be about the page being
            // loaded.
            EXPECT_EQ(managers.back()->urls.value(0), url);
            EXPECT_EQ(b->AppliedPolicy().javaPolicy, URLPOLICY_JAVA_PROHIBIT);
        }
    }

    // Pictures follow the download-control flag.
    TEmbeddedWB *b = newBrowser(false);
    // Zero clears DLCTL_DLIMAGES, and DLCTL_NO_SCRIPTS is not set either, so pictures are the only
    // thing switched off here.
    b->DownloadOptions = 0;
    // The cases above loaded the same picture with images allowed, so the count is compared with
    // its value before this load and not with zero.
    const int before = server.hits("/icon.ico");
    ASSERT_TRUE(load(b, server.url("/js?nopictures").toString()));
    EXPECT_FALSE(b->AppliedPolicy().images);
    snapshot(b);
    EXPECT_EQ(server.hits("/icon.ico"), before);
}

TEST_F(WebTest, NewWindowGivesTheAddressAndIsRefusedOrTaken)
{
    // The link fills 300 by 200 pixels from the corner, with the body margin removed, so the
    // clicks at (50, 50), (60, 60) and (70, 70) all land on it.
    server.page("/opener",
                "<html><head><title>Opener</title></head><body style='margin:0'>"
                "<a target='_blank' href='/by-click' style='display:block;width:300px;height:200px'>open</a>"
                "<script>window.onload = function () { window.open('/by-script'); };</script></body></html>");
    server.page("/by-script", "<html><head><title>Script window</title></head><body>s</body></html>");
    server.page("/by-click", "<html><head><title>Click window</title></head><body>c</body></html>");
    TEmbeddedWB *b = newBrowser();
    // Made second, so its events are found in logs[1], while those of `b` go to logs[0].
    TEmbeddedWB *other = newBrowser(false);
    QStringList requests;
    // Read by the handler at each event. Once it is false, a click leaves both `cancel` and
    // `ppDisp` untouched, which passes the decision on to OnNewWindow2.
    bool takeClicks = true;
    b->OnNewWindow3 = [&](TEmbeddedWB *, TEmbeddedWB *&ppDisp, bool &cancel, quint32 flags, const QString &context,
                          const QString &url) {
        // One entry per request in the form "address|opener|flags", logged before the decision so
        // that refused windows are counted too.
        requests << QStringLiteral("%1|%2|%3").arg(url, context).arg(flags);
        if (url.endsWith(QLatin1String("/by-script")))
            cancel = true; // a window the page opened by itself: refused
        else if (takeClicks)
            ppDisp = other;
    };
    ASSERT_TRUE(load(b, server.url("/opener").toString()));
    ASSERT_TRUE(waitFor([&] { return !requests.isEmpty(); }));
    // The trailing 0 means that a window opened by the page's script carries no flags, unlike the
    // one opened by a click further down.
    EXPECT_EQ(requests[0],
              QStringLiteral("%1|%2|0").arg(server.url("/by-script").toString(), server.url("/opener").toString()));

    // The user's click opens in the other browser, which raises its own events for it.
    QTest::mouseClick(b->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_TRUE(waitFor(
        [&] { return logs[1]->count(QStringLiteral("doccomplete|") + server.url("/by-click").toString()) == 1; }));
    // Entry 1 is the first click; value() gives an empty string if it is missing. The flags now
    // mark a window started by the user.
    EXPECT_EQ(requests.value(1),
              QStringLiteral("%1|%2|%3")
                  .arg(server.url("/by-click").toString(), server.url("/opener").toString())
                  .arg(NWMF_USERINITED | NWMF_FIRST));
    EXPECT_TRUE(logs[1]->lines.contains(
                    QStringLiteral("before|%1|top|%2||").arg(server.url("/by-click").toString()).arg(NAVKIND_OTHER)) ||
                logs[1]->count(QStringLiteral("before|") + server.url("/by-click").toString()) == 1);
    // Refusing the window has to stop the request itself, not just hide the result.
    EXPECT_EQ(server.hits("/by-script"), 0);
    // The opener must stay on its page although another browser loaded the link's target.
    EXPECT_EQ(b->LocationURL(), server.url("/opener").toString());

    // Refused in the second event, nothing loads; taken by nobody, a window of its own opens.
    b->OnNewWindow2 = [&](TEmbeddedWB *, TEmbeddedWB *&, bool &cancel) { cancel = true; };
    takeClicks = false;
    // The first click already fetched "/by-click". Emptying the log lets the checks below count
    // from zero: 0 after the refusal, then 1 once the window opens.
    server.clearLog();
    QTest::mouseClick(b->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    // Three in all: the script's window, the first click and this one. OnNewWindow3 is therefore
    // still raised when OnNewWindow2 does the refusing.
    ASSERT_TRUE(waitFor([&] { return requests.size() == 3; }));
    snapshot(b);
    EXPECT_EQ(server.hits("/by-click"), 0);

    b->OnNewWindow2 = nullptr;
    // Taken before the click, so that the new window can be recognised as the browser missing from
    // this list.
    const QWidgetList before = QApplication::topLevelWidgets();
    QTest::mouseClick(b->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
    ASSERT_TRUE(waitFor([&] { return server.hits("/by-click") == 1; }));
    // Stays null if no new top-level window appears, which the assertion after the loop turns into
    // a clear failure.
    TEmbeddedWB *own = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            own = qobject_cast<TEmbeddedWB *>(w);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(waitFor([&] { return own->LocationURL() == server.url("/by-click").toString(); }));
    // This window was not made through newBrowser(), so the test closes it itself.
    own->close();
}

TEST_F(WebTest, DownloadsArriveAsTheFileDownloadEvent)
{
    TEmbeddedWB *b = newBrowser(false);
    // File names are appended to this directly, so the checks below count on it ending with a
    // separator.
    const QString downloads = ShellFolders::downloads();
    struct Seen
    {
        QString url;
        QString name;
        bool active = false;
    };
    // Address, name and state are copied during the event, so the later checks do not depend on
    // the download object still existing.
    QList<Seen> seen;
    // Steers the handler, which holds it by reference: empty means cancel, anything else is the
    // path to accept into. Changing it between navigations switches the behaviour without a new
    // handler.
    QString acceptTo;
    b->OnFileDownload = [&](TEmbeddedWB *, bool active, bool &cancel, TWebDownload &d) {
        seen << Seen { d.url().toString(), d.suggestedFileName(), active };
        if (acceptTo.isEmpty())
            cancel = true;
        else
            d.accept(acceptTo);
    };

    // Cancelled: nothing is written anywhere.
    ASSERT_TRUE(b->Navigate(server.url("/download/report.bin?size=5000").toString()));
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0].url, server.url("/download/report.bin?size=5000").toString());
    EXPECT_EQ(seen[0].name, QStringLiteral("report.bin"));
    EXPECT_TRUE(seen[0].active);
    // The file's absence says something only once the browser has finished with the navigation.
    EXPECT_TRUE(waitFor([&] { return !b->Busy(); }));
    EXPECT_FALSE(QFile::exists(downloads + QStringLiteral("report.bin")));

    // Accepted by the handler into a path of its choice.
    acceptTo = tree->path("saved/copy.bin");
    ASSERT_TRUE(b->Navigate(server.url("/download/report.bin?size=5000").toString()));
    // A new QFileInfo on every poll avoids a cached size. A missing file has size 0, so the wait
    // covers both its creation and its last byte.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(acceptTo).size() == 5000; }));
    QFile f(acceptTo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The body repeats the alphabet. The 29 letters compared run past "z" into "abc", so the wrap
    // after byte 26 is checked as well.
    EXPECT_TRUE(f.readAll().startsWith("abcdefghijklmnopqrstuvwxyzabc"));

    // Handed to the host's download manager when the event leaves it open.
    struct Manager : IDownloadManager
    {
        QStringList got;
        HRESULT Download(TEmbeddedWB *, TWebDownload &d) override
        {
            got << d.url().toString();
            // The manager takes the download and ends it at once; the test is only about the
            // hand-over, so no file is expected.
            d.cancel();
            return WebResult::Ok;
        }
    } manager;
    // With the event handler gone nobody accepts or cancels there, and the download manager is
    // asked next.
    b->OnFileDownload = nullptr;
    b->OnQueryService = [&](TEmbeddedWB *, const QUuid &rsid, const QUuid &, TServiceObject &obj) {
        // Only the service id is compared. A question for the security manager gets NoInterface,
        // so this browser has no manager of its own to set a policy.
        if (rsid != IID_IDownloadManager)
            return WebResult::NoInterface;
        obj.DownloadManager = &manager;
        return WebResult::Ok;
    };
    ASSERT_TRUE(b->Navigate(server.url("/download/managed.bin").toString()));
    ASSERT_TRUE(waitFor([&] { return manager.got.size() == 1; }));

    // Nobody decides: the platform saves it in the download folder under a free name.
    b->OnQueryService = nullptr;
    // The folder may not exist yet, and opening a file for writing does not create missing
    // directories.
    QDir().mkpath(downloads);
    // An empty file takes the name "plain.bin", which forces the download of 10 bytes to end up as
    // "plain (2).bin".
    QFile taken(downloads + QStringLiteral("plain.bin"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ASSERT_TRUE(b->Navigate(server.url("/download/plain.bin?size=10").toString()));
    EXPECT_TRUE(waitFor([&] { return QFileInfo(downloads + QStringLiteral("plain (2).bin")).size() == 10; }));
}

TEST_F(WebTest, DownloadsRefusedByPolicyAreCancelledWithANotice)
{
    TableManager table;
    // The only entry in the table; all other actions fall back to the default, so the page policy
    // differs in downloads alone.
    table.answers.insert(URLACTION_SHELL_FILE_DOWNLOAD, URLPOLICY_DISALLOW);
    TEmbeddedWB *b = newBrowser(false);
    table.attach(b);
    int events = 0;
    b->OnFileDownload = [&](TEmbeddedWB *, bool, bool &, TWebDownload &) { ++events; };
    QStringList statuses;
    b->OnStatusTextChange = [&](TEmbeddedWB *, const QString &text) { statuses << text; };
    ASSERT_TRUE(b->Navigate(server.url("/download/refused.bin").toString()));
    // Both conditions are needed: Busy() alone could be false before the navigation starts, and
    // the hit alone does not show that it has ended. The hit also shows that the refusal comes
    // after the request was sent.
    ASSERT_TRUE(waitFor([&] { return server.hits("/download/refused.bin") == 1 && !b->Busy(); }));
    EXPECT_FALSE(b->AppliedPolicy().downloads);
    // The person who clicked is told why nothing arrives.
    EXPECT_TRUE(waitFor([&] {
        // All status texts are joined and searched, because another text may come before or after
        // the notice.
        return statuses.join(QLatin1Char('|')).contains(QStringLiteral("Downloads are off at this trust level"));
    })) << qPrintable(statuses.join(QLatin1Char('|')));
    // The policy decides before the event, so the host's handler gets no chance to accept the
    // file.
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(QFile::exists(ShellFolders::downloads() + QStringLiteral("refused.bin")));
}

TEST_F(WebTest, CookiesCanBeListedAndDeleted)
{
    // Cookies are read from the shared profile and not from the browser that received them.
    TWebProfile *profile = TWebProfile::instance();
    TEmbeddedWB *b = newBrowser(false);
    ASSERT_TRUE(load(b, server.url("/cookie?name=first&value=1").toString()));
    ASSERT_TRUE(load(b, server.url("/cookie?name=second&value=2").toString()));
    // Returns a default cookie, whose name is empty, when there is no match; the waits below use
    // the empty name as the sign of absence.
    const auto find = [&](const QByteArray &name) {
        for (const QNetworkCookie &c : profile->cookies())
            if (c.name() == name)
                return c;
        return QNetworkCookie();
    };
    // Polled, because a finished load does not by itself mean that the profile already lists the
    // cookie.
    ASSERT_TRUE(waitFor([&] { return !find("first").name().isEmpty() && !find("second").name().isEmpty(); }));
    EXPECT_EQ(find("second").value(), QByteArray("2"));
    profile->deleteCookie(find("first"));
    ASSERT_TRUE(waitFor([&] { return find("first").name().isEmpty(); }));
    // Deleting one cookie must leave the other; it is also what deleteAllCookies() then has to
    // remove.
    EXPECT_FALSE(find("second").name().isEmpty());
    profile->deleteAllCookies();
    EXPECT_TRUE(waitFor([&] { return find("second").name().isEmpty(); }));
}

TEST_F(WebTest, LoopbackServerAnswersRangesRedirectsAndSlowPages)
{
    QNetworkAccessManager net;
    // Fetches without a browser and returns status, body and one header text. An empty `range`
    // sends no Range header at all.
    const auto get = [&](const QString &path, const QByteArray &range = QByteArray()) {
        QNetworkRequest r(server.url(path));
        // Without this a redirect could be followed, and the 301 and its Location header would not
        // be visible to the test.
        r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!range.isEmpty())
            r.setRawHeader("Range", range);
        QNetworkReply *reply = net.get(r);
        // The result of the wait is not checked: after a timeout the status attribute is missing,
        // reads as 0 and fails the comparison.
        waitFor([&] { return reply->isFinished(); }, 10000);
        // Deletion waits for the event loop, so the reply can still be read in the next statement.
        reply->deleteLater();
        return std::make_tuple(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                               reply->rawHeader("Content-Range") + reply->rawHeader("Location"));
    };
    const struct
    {
        QString path;
        QByteArray range;
        int status;
        // Empty means "not compared", as for the 404 and the slow page. For the ranges, size=30
        // holds bytes 0 to 29: "26-" gives four bytes starting again at "a", "2-4" includes both
        // ends and gives "cde", and a start of 30 lies just past the end, hence 416.
        QByteArray body;
        // Content-Range and Location joined together. No case expects both, so the text equals
        // whichever one is present, or is empty.
        QByteArray header;
    } cases[] = {
        { QStringLiteral("/download/f.bin?size=30"), "bytes=26-", 206, "abcd", "bytes 26-29/30" },
        { QStringLiteral("/download/f.bin?size=30"), "bytes=2-4", 206, "cde", "bytes 2-4/30" },
        { QStringLiteral("/download/f.bin?size=30"), "bytes=30-", 416, "", "bytes */30" },
        { QStringLiteral("/redirect?to=/x&code=301"), "", 301, "<html><body>moved</body></html>", "/x" },
        { QStringLiteral("/nothing-here"), "", 404, "", "" },
        { QStringLiteral("/slow?ms=300&body=late"), "", 200, "", "" },
    };
    for (const auto &c : cases) {
        const auto [status, body, header] = get(c.path, c.range);
        EXPECT_EQ(status, c.status) << c.path.toStdString();
        if (!c.body.isEmpty()) {
            EXPECT_EQ(body, c.body) << c.path.toStdString();
        }
        EXPECT_EQ(header, c.header) << c.path.toStdString();
    }
    EXPECT_TRUE(std::get<1>(get(QStringLiteral("/slow?ms=300&body=late"))).contains("late"));
    EXPECT_FALSE(std::get<1>(get(QStringLiteral("/favicon.ico"))).isEmpty());
}

TEST_F(WebTest, RequestBlockerRefusesRequestsOfItsBrowserOnly)
{
    server.page("/pics",
                "<html><head><title>Pictures</title></head><body><img src='/icon.ico?from=' "
                "onerror=\"document.title='refused'\"></body></html>");
    // Both browsers load the same page, but only this one gets a blocker, so any difference comes
    // from that.
    TEmbeddedWB *blocking = newBrowser(false);
    TEmbeddedWB *open = newBrowser(false);
    QList<int> types;
    // Sees every request as it is made, notes its type and returns true to refuse. Comparing the
    // path alone ignores the "?from=" query of the picture.
    blocking->RequestBlocker = [&](const TEmbeddedWB::TWebRequest &r) {
        types << r.resourceType;
        return r.url.path() == QLatin1String("/icon.ico");
    };
    ASSERT_TRUE(load(blocking, server.url("/pics").toString()));
    // The page's own onerror handler changes the title, so the refusal is seen from inside the
    // page as a failed picture.
    ASSERT_TRUE(waitFor([&] { return pageTitle(blocking) == QLatin1String("refused"); }));
    EXPECT_EQ(server.hits("/icon.ico"), 0);
    EXPECT_TRUE(types.contains(QWebEngineUrlRequestInfo::ResourceTypeMainFrame));
    EXPECT_TRUE(types.contains(QWebEngineUrlRequestInfo::ResourceTypeImage));
    ASSERT_TRUE(load(open, server.url("/pics").toString()));
    // Exactly one hit in total, and it comes from the browser without a blocker.
    EXPECT_TRUE(waitFor([&] { return server.hits("/icon.ico") == 1; }));
}

TEST_F(WebTest, WindowClosingAndRetiredBrowsers)
{
    server.page("/closing",
                "<html><head><title>Closing</title></head><body>"
                "<script>setTimeout(function () { window.close(); }, 0);</script></body></html>");
    TEmbeddedWB *b = newBrowser();
    // Lets the handler show which browser sent the event.
    b->Tag = 7;
    QList<int> closing;
    b->OnWindowClosing = [&](TEmbeddedWB *sender, bool child, bool &cancel) {
        // Adds two numbers per event, the sender's tag and whether it is a child window. The
        // expected { 7, 0 } thus also means that the event was raised once.
        closing << sender->Tag << (child ? 1 : 0);
        // Without this the window could close; the visibility check below depends on the refusal.
        cancel = true;
    };
    ASSERT_TRUE(load(b, server.url("/closing").toString()));
    ASSERT_TRUE(waitFor([&] { return !closing.isEmpty(); }));
    EXPECT_EQ(closing, QList<int>({ 7, 0 }));
    EXPECT_TRUE(b->isVisible());

    // A retired browser answers nothing: every handler is gone, the page still loads.
    b->UnbindAllEvents();
    b->Tag = 7000;
    // Drops what the first load logged, so that an empty log afterwards means no event came from
    // the second one.
    logs[0]->clear();
    server.page("/after", "<html><head><title>After</title></head><body>a</body></html>");
    b->Navigate(server.url("/after").toString());
    // With the handlers gone, the end of the load is read from the server's count and Busy(),
    // which need no events.
    ASSERT_TRUE(waitFor([&] { return server.hits("/after") == 1 && !b->Busy(); }));
    EXPECT_TRUE(logs[0]->lines.isEmpty());
    EXPECT_EQ(b->LocationURL(), server.url("/after").toString());
}

// What a page's policy refuses among its requests, by resource and navigation type.
TEST(WebPolicyRequests, RefusedRequestsFollowThePolicy)
{
    using Info = QWebEngineUrlRequestInfo;
    const QUrl page("https://news.example/a");
    const QUrl plainPage("http://news.example/a");
    // The default policy, which must let every case through; the loop checks it against the same
    // requests as the closed one.
    TWebPolicy open;
    TWebPolicy closed;
    // Turns off all the permissions that the cases exercise. Style sheets have no switch among
    // them, so a style sheet can be refused only as mixed content.
    closed.scripts = closed.images = closed.foreignFrames = closed.forms = closed.fonts = closed.mixedContent = false;
    const struct
    {
        const char *name;
        const char *url;
        // A reference, so `page` and `plainPage` have to outlive the table.
        const QUrl &page;
        int type;
        int navigation;
        bool refusedWhenClosed;
    } cases[] = {
        { "frame of another host", "https://ads.example/f", page, Info::ResourceTypeSubFrame, Info::NavigationTypeOther,
          true },
        { "frame of the page's host", "https://www.news.example/f", page, Info::ResourceTypeSubFrame,
          Info::NavigationTypeOther, false },
        { "script file", "https://news.example/s.js", page, Info::ResourceTypeScript, Info::NavigationTypeOther, true },
        { "worker", "https://news.example/w.js", page, Info::ResourceTypeWorker, Info::NavigationTypeOther, true },
        { "picture", "https://news.example/p.png", page, Info::ResourceTypeImage, Info::NavigationTypeOther, true },
        { "font", "https://news.example/f.woff", page, Info::ResourceTypeFontResource, Info::NavigationTypeOther,
          true },
        { "style sheet", "https://news.example/s.css", page, Info::ResourceTypeStylesheet, Info::NavigationTypeOther,
          false },
        { "plain-http style sheet of an https page", "http://news.example/s.css", page, Info::ResourceTypeStylesheet,
          Info::NavigationTypeOther, true },
        { "plain-http style sheet of a plain page", "http://news.example/s.css", plainPage,
          Info::ResourceTypeStylesheet, Info::NavigationTypeOther, false },
        { "form sent by the page", "https://news.example/post", page, Info::ResourceTypeMainFrame,
          Info::NavigationTypeFormSubmitted, true },
        { "form sent by a frame", "https://news.example/post", page, Info::ResourceTypeSubFrame,
          Info::NavigationTypeFormSubmitted, true },
        { "page followed by a link", "http://other.example/", page, Info::ResourceTypeMainFrame,
          Info::NavigationTypeLink, false },
    };
    for (const auto &c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        // Called without a browser: the answer depends only on the policy, the two addresses and
        // the two types.
        EXPECT_FALSE(TEmbeddedWB::PolicyRefusesRequest(open, url, c.page, c.type, c.navigation)) << c.name;
        EXPECT_EQ(TEmbeddedWB::PolicyRefusesRequest(closed, url, c.page, c.type, c.navigation), c.refusedWhenClosed)
            << c.name;
    }
}

// A refused form is not sent, and an address with a user name and password is not opened.
TEST_F(WebTest, RefusedFormsAndAddressesWithCredentialsNeverReachTheServer)
{
    // The page sends its form as soon as it has loaded.
    server.page("/form",
                "<html><head><title>form</title></head><body onload='document.forms[0].submit()'>"
                "<form method='post' action='/post'><input name='q' value='x'></form></body></html>");
    server.page("/post", "<html><head><title>posted</title></head><body>posted</body></html>");
    TableManager table;
    table.answers.insert(URLACTION_HTML_SUBMIT_FORMS, URLPOLICY_DISALLOW);
    TEmbeddedWB *b = newBrowser(false);
    table.attach(b);
    ASSERT_TRUE(load(b, server.url("/form").toString()));
    EXPECT_FALSE(b->AppliedPolicy().forms);
    // Something that must not happen cannot be waited for, so the form gets a fixed time to
    // arrive. The allowed case afterwards shows that the same page does send it.
    QTest::qWait(800);
    EXPECT_EQ(server.hits("/post"), 0);
    // Allowed, the same form is sent.
    TableManager allowing;
    allowing.answers.insert(URLACTION_HTML_SUBMIT_FORMS, URLPOLICY_ALLOW);
    TEmbeddedWB *d = newBrowser(false);
    allowing.attach(d);
    // The page leaves for "/post" by itself once loaded, so the test waits for that request and
    // not for this address to settle.
    d->Navigate(server.url("/form?allowed").toString());
    EXPECT_TRUE(waitFor([&] { return server.hits("/post") == 1; }));

    QString status;
    TEmbeddedWB *c = newBrowser(false);
    // Keeps only the latest text, so the notice must be the last status set when the wait ends.
    c->OnStatusTextChange = [&](TEmbeddedWB *, const QString &text) { status = text; };
    QUrl withCredentials = server.url("/form?credentials");
    withCredentials.setUserInfo(QStringLiteral("bob:secret"));
    c->Navigate(withCredentials.toString());
    QTest::qWait(800);
    // The two hits are the refusing and the allowing browser's loads; queries are not counted
    // apart. The address with credentials would have made it three.
    EXPECT_EQ(server.hits("/form"), 2);
    EXPECT_TRUE(status.contains(QStringLiteral("user name or password"))) << qPrintable(status);
    // The notice explains the refusal without repeating the password on screen.
    EXPECT_FALSE(status.contains(QStringLiteral("secret")));
}
