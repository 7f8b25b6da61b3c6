// Downloads the browser hands to the download manager, end to end over the loopback server: a
// link's file is fetched again by the manager's engine with the pages' cookies and lands in the
// download folder as a row of the window; a form's answer stays the browser's own transfer (the
// form is posted once) and is shown in the list; a post's noted headers go with that one
// download; a single-URL hand-over downloads the link itself, whatever address its query holds.
#include "support/browserpagefixture.h"

#include "downloads/downloadform.h"
#include "downloads/downloadlist.h"
#include "downloads/downloadsmodule.h"
#include "downloads/enginedownloaddialog.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "platform/webprofile.h"

#include <QFileInfo>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

class HandOverManagerTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        downloads = tree->path(QStringLiteral("downloads/"));
        QDir().mkpath(downloads);
        server.page("/links", "<html><head><title>Links</title></head><body>"
                              "<a id='dl' href='/download/report.bin?size=5000'>report</a>"
                              "<form id='f' method='post' action='/export'><input name='a' value='1'></form>"
                              "</body></html>");
        TestHttpServer::Response attachment;
        attachment.contentType = "application/octet-stream";
        attachment.headers = { { "Content-Disposition", "attachment; filename=\"export.csv\"" } };
        attachment.body = "a,b\r\n1,2\r\n";
        server.route("/export", attachment);
        server.route("/export.zip", attachment);
    }
    void openManager()
    {
        openWindow({ QStringLiteral("DoDMgAct=1"), QStringLiteral("dalshsa=0"),
                     QStringLiteral("defsvfdr=") + downloads });
        browser->Downloads->SetDownloadManagerEnabled(true);
    }
    void showPage(const QString &path)
    {
        const QString page = url(path);
        ASSERT_TRUE(browser->Navigation->Go(wb, page));
        ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == page; }));
    }
    QString status(const QString &address) const
    {
        TDownloadForm *form = browser->Downloads->Form();
        QTreeWidgetItem *row = form ? form->RowForURL(address) : nullptr;
        return row ? row->text(DownloadList::ColStatus) : QStringLiteral("(no row)");
    }
    QList<TestHttpServer::Request> requestsFor(const QByteArray &path) const
    {
        QList<TestHttpServer::Request> out;
        for (const TestHttpServer::Request &r : server.requests())
            if (r.path == path)
                out << r;
        return out;
    }
    QString downloads;
};

TEST_F(HandOverManagerTest, ALinksFileIsFetchedAgainByTheManagerWithThePagesCookies)
{
    openManager();
    showPage(QStringLiteral("/cookie?name=session&value=abc123"));
    ASSERT_TRUE(waitFor([&] {
        for (const QNetworkCookie &c : TWebProfile::instance()->cookies())
            if (c.name() == "session")
                return true;
        return false;
    }));
    showPage(QStringLiteral("/links"));
    wb->page()->runJavaScript(QStringLiteral("document.getElementById('dl').click();"));
    const QString file = url(QStringLiteral("/download/report.bin?size=5000"));
    ASSERT_TRUE(waitFor([&] { return status(file) == QLatin1String("Done"); })) << status(file).toStdString();
    EXPECT_EQ(QFileInfo(downloads + QStringLiteral("report.bin")).size(), 5000);
    EXPECT_TRUE(browser->Downloads->DownloadWindow()->isVisible());
    // The manager's own request carried the page's cookie.
    const QList<TestHttpServer::Request> fetched = requestsFor("/download/report.bin");
    ASSERT_FALSE(fetched.isEmpty());
    EXPECT_TRUE(fetched.last().header("Cookie").contains("session=abc123")) << fetched.last().header("Cookie").data();
    // The browser saved nothing itself.
    EXPECT_TRUE(browser->Downloads->EngineDialogs().Dialogs().isEmpty());
}

TEST_F(HandOverManagerTest, AFormsAnswerStaysTheBrowsersTransferShownInTheList)
{
    openManager();
    showPage(QStringLiteral("/links"));
    wb->page()->runJavaScript(QStringLiteral("document.getElementById('f').submit();"));
    const QString answer = url(QStringLiteral("/export"));
    ASSERT_TRUE(waitFor([&] { return status(answer) == QLatin1String("Done"); })) << status(answer).toStdString();
    // Saved under the name the server gave it.
    EXPECT_EQ(readWholeFile(downloads + QStringLiteral("export.csv")), QByteArray("a,b\r\n1,2\r\n"))
        << QDir(downloads).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    const QList<TestHttpServer::Request> posted = requestsFor("/export");
    ASSERT_EQ(posted.size(), 1); // posted once, by the browser
    EXPECT_EQ(posted.at(0).method, QByteArray("POST"));
}

TEST_F(HandOverManagerTest, APostsNotedHeadersGoWithThatOneDownloadOnly)
{
    openManager();
    showPage(QStringLiteral("/links"));
    // The program's own post of a form to a file address: noted for the download it answers.
    const QString posted = url(QStringLiteral("/export.zip"));
    ASSERT_TRUE(browser->Navigation->Go(
        wb, posted, QString(), QString(), QStringLiteral("a=1"),
        QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\nX-Saved: secret")));
    ASSERT_TRUE(waitFor([&] { return status(posted) == QLatin1String("Done"); })) << status(posted).toStdString();
    EXPECT_FALSE(browser->Navigation->bBeforeNavPOST);
    TIEDownload *engine = browser->Downloads->Form()->IEDownload1();
    EXPECT_EQ(engine->Method, TBindVerbOption::Get);
    EXPECT_TRUE(engine->PostData.isEmpty());
    EXPECT_FALSE(engine->AdditionalHeader.join(QLatin1Char('\n')).contains(QStringLiteral("X-Saved")));
    // The next download (the page stays: a download is no page) is a plain GET without them.
    wb->page()->runJavaScript(QStringLiteral("document.getElementById('dl').click();"));
    const QString file = url(QStringLiteral("/download/report.bin?size=5000"));
    ASSERT_TRUE(waitFor([&] { return status(file) == QLatin1String("Done"); })) << status(file).toStdString();
    for (const TestHttpServer::Request &r : requestsFor("/download/report.bin")) {
        EXPECT_EQ(r.method, QByteArray("GET"));
        EXPECT_TRUE(r.header("X-Saved").isEmpty());
        EXPECT_TRUE(r.body.isEmpty());
    }
}

TEST_F(HandOverManagerTest, ASingleURLHandOverDownloadsTheLinkItself)
{
    openManager();
    const QString link = url(QStringLiteral("/download/a.bin?size=10&next=http://other.invalid/x.exe"));
    browser->Downloads->DownloadThisURLWithCorvalDLManager(QStringLiteral("  ") + link, false, false);
    ASSERT_TRUE(waitFor([&] { return status(link) == QLatin1String("Done"); })) << status(link).toStdString();
    EXPECT_EQ(requestsFor("/download/a.bin").size(), 1);
    EXPECT_EQ(QFileInfo(downloads + QStringLiteral("a.bin")).size(), 10);
}

} // namespace
