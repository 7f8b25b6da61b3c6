// Downloads from a mini browser window go where a tab's go: with the download manager off, or
// for a page whose domain is excluded from it, the user is asked where to save the file and the
// browser saves it with its own small window; with the manager on, the file is a row of the
// manager's window, and a form's answer stays the browser's own transfer (the form is posted
// once). A name the server gives that would hide the file (".profile") is offered and saved
// without its leading dot. A post the window makes of a form to a file is the manager's.
#include "browsepopfixture.h"

#include "downloads/downloadform.h"
#include "downloads/downloadlist.h"
#include "downloads/downloadsmodule.h"
#include "downloads/enginedownloaddialog.h"
#include "foundation/countdown.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "mainwindow/mastertimer.h"
#include "platform/modalseam.h"
#include "platform/shellfolders.h"
#include "platform/webdownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTreeWidgetItem>

namespace {

class BrowsePopDownloadsTest : public BrowsePopWebTest
{
protected:
    void SetUp() override
    {
        BrowsePopWebTest::SetUp();
        folder = tree->path(QStringLiteral("downloads/"));
        saved = tree->path(QStringLiteral("chosen/"));
        QDir().mkpath(folder);
        QDir().mkpath(saved);
        server.page("/dlopener", titled("Source", opener("window.open('/dlpop', '', 'width=500,height=400')")));
        server.page("/dlpop",
                    titled("Files",
                           "<a id='dl' href='/download/report.bin?size=5000'>report</a> "
                           "<a id='hidden' href='/dot/profile'>profile</a>"
                           "<form id='f' method='post' action='/export.zip'>"
                           "<input name='a' value='1'></form>"));
        TestHttpServer::Response hidden;
        hidden.contentType = "application/octet-stream";
        hidden.headers = { { "Content-Disposition", "attachment; filename=\".profile\"" } };
        hidden.body = "export PATH=/tmp/evil:$PATH\n";
        server.route("/dot/profile", hidden);
        TestHttpServer::Response attachment;
        attachment.contentType = "application/octet-stream";
        attachment.headers = { { "Content-Disposition", "attachment; filename=\"export.csv\"" } };
        attachment.body = "a,b\r\n1,2\r\n";
        server.route("/export.zip", attachment);
        // The manager's folder, and no question of its own before a download.
        browser->PrefStore.Write(prf::defsvfdr, folder);
        browser->PrefStore.Write(prf::dalshsa, false);
    }

    // The mini browser window with the files page, opened by a click in the source tab.
    TfrmBrowsePop *openFilesPop()
    {
        if (!loadSource(QStringLiteral("/dlopener")))
            return nullptr;
        clickAt(sourceWB(), QPoint(40, 40));
        return waitForPop(QStringLiteral("/dlpop"));
    }

    // Answers the save dialog with `path` (empty: cancelled).
    void answerSave(const QString &path)
    {
        ModalSeam::setResponder([path](const ModalRequest &r) {
            ModalAnswer a;
            if (r.kind == QLatin1String("saveFile")) {
                a.text = path;
                a.result = path.isEmpty() ? 0 : 1;
            }
            return a;
        });
    }

    QList<ModalRequest> saveQuestions() const
    {
        QList<ModalRequest> out;
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.kind == QLatin1String("saveFile"))
                out << r;
        return out;
    }

    static void runInPage(TfrmBrowsePop *pop, const QString &script) { pop->WB->page()->runJavaScript(script); }

    QString rowStatus(const QString &address) const
    {
        TDownloadForm *form = browser->Downloads->Form();
        QTreeWidgetItem *row = form ? form->RowForURL(address) : nullptr;
        return row ? row->text(DownloadList::ColStatus) : QStringLiteral("(no row)");
    }

    QStringList filesIn(const QString &dir) const
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString folder; // the manager's download folder
    QString saved; // where the user saves when asked
};

TEST_F(BrowsePopDownloadsTest, WithTheManagerOffTheWindowsDownloadAsksWhereToSaveIt)
{
    browser->Downloads->SetDownloadManagerEnabled(false);
    TfrmBrowsePop *pop = openFilesPop();
    ASSERT_NE(pop, nullptr);
    ASSERT_EQ(pop->iTrustLevel, 3); // Cautious: the page may download
    const QString target = saved + QStringLiteral("report.bin");
    answerSave(target);
    runInPage(pop, QStringLiteral("document.getElementById('dl').click();"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(target).size() == 5000; }))
        << filesIn(saved).join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(saveQuestions().size(), 1);
    EXPECT_TRUE(saveQuestions().at(0).initial.endsWith(QStringLiteral("/report.bin")))
        << saveQuestions().at(0).initial.toStdString();
    // The browser's own small window shows it; the manager's window is not made.
    const QList<TEngineDownloadDialog *> windows = browser->Downloads->EngineDialogs().Dialogs();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(waitFor([&] { return windows.at(0)->lblDownloadStatus->text() == QLatin1String("Done"); }));
    EXPECT_EQ(browser->Downloads->DownloadWindow(), nullptr);
    EXPECT_TRUE(browser->Downloads->BrowserDownloadSeen());
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_TRUE(filesIn(ShellFolders::downloads()).isEmpty());

    // A name that would hide the file is offered without its leading dot.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    const QString visible = saved + QStringLiteral("profile");
    answerSave(visible);
    runInPage(pop, QStringLiteral("document.getElementById('hidden').click();"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(visible); }))
        << filesIn(saved).join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(saveQuestions().size(), 1);
    EXPECT_EQ(QFileInfo(saveQuestions().at(0).initial).fileName(), QStringLiteral("profile"));
}

TEST_F(BrowsePopDownloadsTest, CancellingTheQuestionLeavesNoFile)
{
    browser->Downloads->SetDownloadManagerEnabled(false);
    TfrmBrowsePop *pop = openFilesPop();
    ASSERT_NE(pop, nullptr);
    answerSave(QString());
    runInPage(pop, QStringLiteral("document.getElementById('dl').click();"));
    ASSERT_TRUE(waitFor([&] { return saveQuestions().size() == 1; }));
    QTest::qWait(300);
    EXPECT_TRUE(browser->Downloads->EngineDialogs().Dialogs().isEmpty());
    EXPECT_EQ(TRunningDownloads::instance().count(), 0);
    EXPECT_TRUE(filesIn(ShellFolders::downloads()).isEmpty());
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

TEST_F(BrowsePopDownloadsTest, WithTheManagerOnTheWindowsDownloadsAreItsRows)
{
    browser->Downloads->SetDownloadManagerEnabled(true);
    TfrmBrowsePop *pop = openFilesPop();
    ASSERT_NE(pop, nullptr);
    runInPage(pop, QStringLiteral("document.getElementById('dl').click();"));
    const QString file = server.url(QStringLiteral("/download/report.bin?size=5000")).toString();
    ASSERT_TRUE(waitFor([&] { return rowStatus(file) == QLatin1String("Done"); })) << rowStatus(file).toStdString();
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("report.bin")).size(), 5000);
    EXPECT_TRUE(browser->Downloads->DownloadWindow()->isVisible());
    EXPECT_TRUE(browser->Downloads->EngineDialogs().Dialogs().isEmpty());
    EXPECT_TRUE(saveQuestions().isEmpty());

    // The page's form: posted once, by the browser, its answer a row of the window.
    runInPage(pop, QStringLiteral("document.getElementById('f').submit();"));
    const QString answer = server.url(QStringLiteral("/export.zip")).toString();
    ASSERT_TRUE(waitFor([&] { return rowStatus(answer) == QLatin1String("Done"); })) << rowStatus(answer).toStdString();
    EXPECT_EQ(server.hits("/export.zip"), 1);
    QFile csv(folder + QStringLiteral("export.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << filesIn(folder).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(csv.readAll(), QByteArray("a,b\r\n1,2\r\n"));

    // The server's hidden name: saved visible.
    runInPage(pop, QStringLiteral("document.getElementById('hidden').click();"));
    const QString dot = server.url(QStringLiteral("/dot/profile")).toString();
    ASSERT_TRUE(waitFor([&] { return rowStatus(dot) == QLatin1String("Done"); })) << rowStatus(dot).toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("profile")))
        << filesIn(folder).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".profile")));
    EXPECT_TRUE(filesIn(ShellFolders::downloads()).isEmpty());
}

TEST_F(BrowsePopDownloadsTest, AnExcludedDomainIsAskedAboutAsWithTheManagerOff)
{
    browser->Downloads->SetDownloadManagerEnabled(true);
    // (The list read at start is in first.)
    browser->Downloads->IsDomainInTheDLMgrExclusionList(QString());
    browser->Downloads->TakeDLMgrExcludedDomains({ QStringLiteral("127.0.0.1") });
    TfrmBrowsePop *pop = openFilesPop();
    ASSERT_NE(pop, nullptr);
    ASSERT_TRUE(browser->Downloads->IsDomainInTheDLMgrExclusionList(pop->WB->LocationURL()));
    const QString target = saved + QStringLiteral("report.bin");
    answerSave(target);
    runInPage(pop, QStringLiteral("document.getElementById('dl').click();"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(target).size() == 5000; }));
    EXPECT_EQ(saveQuestions().size(), 1);
    EXPECT_EQ(browser->Downloads->EngineDialogs().Dialogs().size(), 1);
    TDownloadForm *form = browser->Downloads->Form();
    EXPECT_TRUE(!form || !form->RowForURL(server.url(QStringLiteral("/download/report.bin?size=5000")).toString()));
}

TEST_F(BrowsePopDownloadsTest, TheWindowsOwnPostOfAFormToAFileIsTheManagers)
{
    browser->Downloads->SetDownloadManagerEnabled(true);
    TfrmBrowsePop *pop = openFilesPop();
    ASSERT_NE(pop, nullptr);
    browser->MasterTimer->Arm(&TCountdowns::iBusyAnimTicks, -9);
    const QString answer = server.url(QStringLiteral("/export.zip")).toString();
    ASSERT_TRUE(pop->WB->Navigate(answer, QVariant(), QString(), QByteArrayLiteral("a=1"),
                                  QStringLiteral("Content-Type: application/x-www-form-urlencoded")));
    // The main window's busy picture runs while the manager takes the post's answer.
    EXPECT_TRUE(waitFor([&] { return browser->MasterTimer->Ticks(&TCountdowns::iBusyAnimTicks) > 0; }));
    ASSERT_TRUE(waitFor([&] { return rowStatus(answer) == QLatin1String("Done"); })) << rowStatus(answer).toStdString();
    QList<TestHttpServer::Request> posted;
    for (const TestHttpServer::Request &r : server.requests())
        if (r.path == "/export.zip")
            posted << r;
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.at(0).method, QByteArray("POST"));
    EXPECT_EQ(posted.at(0).body, QByteArray("a=1"));
}

} // namespace
