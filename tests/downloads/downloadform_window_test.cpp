// The download manager window in a real main window, its engine fetching from the loopback
// server: the status-bar button shows it; Add a URL downloads a file with its progress to
// "Done"; an unfinished download comes back after a restart as "Paused" and Resume completes it
// byte for byte; the commands keep to their rules (a duplicate URL, Open/Play of an unfinished
// file, the clean-up when the window closes).
#include "support/browserpagefixture.h"

#include "downloads/downloadform.h"
#include "downloads/downloadlist.h"
#include "downloads/downloadsmodule.h"
#include "downloads/inprogresslist.h"
#include "foundation/messagedlg.h"
#include "mainwindow/browsercontrols.h"
#include "foundation/imgbtn.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "platform/registry.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

using namespace DownloadList;

namespace {

class DownloadWindowTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        downloads = tree->path(QStringLiteral("downloads/"));
        QDir().mkpath(downloads);
        // Files the window opens go to a recording opener instead of the desktop's.
        const QString bin = tree->path(QStringLiteral("bin/"));
        QDir().mkpath(bin);
        opened = tree->path(QStringLiteral("opened.txt"));
        QFile script(bin + QStringLiteral("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + savedPath);
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        BrowserPageTest::TearDown();
    }

    void openDownloadWindow()
    {
        openWindow({ QStringLiteral("dalshsa=0"), QStringLiteral("defsvfdr=") + downloads });
        browser->Downloads->btnDownloadMgrClick(nullptr);
        form = browser->Downloads->Form();
        ASSERT_NE(form, nullptr);
    }

    QTreeWidgetItem *row(const QString &url) const { return form->RowForURL(url); }
    QString status(const QString &url) const
    {
        return row(url) ? row(url)->text(ColStatus) : QStringLiteral("(no row)");
    }
    QString fdip() const { return QString::fromUtf8(readWholeFile(sUserKvdatDir + QStringLiteral("fdip.dat"))); }
    QStringList openedFiles() const
    {
        return QString::fromUtf8(readWholeFile(opened)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static ModalAnswer answer(int result, const QString &text = {})
    {
        ModalAnswer a;
        a.result = result;
        a.text = text;
        return a;
    }
    // An unfinished download as a restart finds it: the first `have` bytes in the folder and its
    // paused line in fdip.dat.
    void leaveUnfinishedDownload(const QString &url, const QString &name, qsizetype have, qsizetype size,
                                 const std::optional<QString> &validator = std::nullopt)
    {
        ASSERT_TRUE(writeFileAtomically(downloads + name, TestHttpServer::downloadBytes(size).left(have)));
        TDLInProgressRec rec { kPaused,
                               name,
                               QString::number(size),
                               QString::number(have * 100 / size) + QLatin1Char('%'),
                               QStringLiteral("00:00:02"),
                               QStringLiteral("00:00:03"),
                               QStringLiteral("50 KB/sec"),
                               url,
                               downloads,
                               validator };
        TDLInProgressList list(sUserKvdatDir + QStringLiteral("fdip.dat"));
        list.Load();
        list.SaveOrUpdate(rec);
    }

    // The message box puts the program's name before a title: the titles as the caller gave them.
    bool shownTitle(const QString &title) const
    {
        for (const QString &t : shownTitles())
            if (t.endsWith(title))
                return true;
        return false;
    }
    QString lastTitle() const { return shownTitles().isEmpty() ? QString() : shownTitles().last(); }

    QString downloads;
    QString opened;
    QByteArray savedPath;
    TDownloadForm *form = nullptr;
};

TEST_F(DownloadWindowTest, TheStatusBarButtonShowsTheWindow)
{
    openWindow({ QStringLiteral("dalshsa=0"), QStringLiteral("defsvfdr=") + downloads });
    EXPECT_EQ(browser->Downloads->Form(), nullptr);
    QTest::mouseClick(browser->ControlPanel.btnDownloadMgr, Qt::LeftButton);
    form = browser->Downloads->Form();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Download Manager - Corvalon     (tester)"));
    // It opens in the middle of the browser window's screen, not in its corner.
    ASSERT_NE(browser->screen(), nullptr);
    EXPECT_LE((form->geometry().center() - browser->screen()->availableGeometry().center()).manhattanLength(), 8)
        << form->x() << "," << form->y();
    QStringList captions;
    for (int c = 0; c < ColumnCount; ++c)
        captions << form->ListViewEx1->headerItem()->text(c);
    EXPECT_EQ(captions,
              (QStringList { "Status", "Filename", "File Size", "Progress", "%", "Elapsed", "To Go", "Speed", "URL",
                             "Folder", "Force Open/Play?" }));
    EXPECT_TRUE(form->ListViewEx1->isColumnHidden(ColForceOpen));
    EXPECT_EQ(form->lblDefaultSaveFolder->text(), downloads);
    EXPECT_FALSE(form->cbDLAlwaysShowSaveAs->isChecked());
    // Nothing selected: only Add a URL and the clean-up act on the list.
    EXPECT_TRUE(form->btnAddURL->isEnabled());
    EXPECT_FALSE(form->btnPauseDownload->isEnabled());
    EXPECT_FALSE(form->btnRunOpen->isEnabled());
    // The switch button turns the manager off and on through the preference box.
    const bool wasOn = browser->Downloads->DownloadManagerEnabled();
    form->btnTurnOffDLMgr->click();
    EXPECT_EQ(browser->Downloads->DownloadManagerEnabled(), !wasOn);
    EXPECT_EQ(form->lblDLMgrStatus->text(),
              wasOn ? QStringLiteral("Download Manager is OFF") : QStringLiteral("Can't download a file?"));
    form->btnTurnOffDLMgr->click();
    EXPECT_EQ(browser->Downloads->DownloadManagerEnabled(), wasOn);
    // A second click keeps the one window.
    form->hide();
    QTest::mouseClick(browser->ControlPanel.btnDownloadMgr, Qt::LeftButton);
    EXPECT_EQ(browser->Downloads->Form(), form);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(DownloadWindowTest, EveryPartOfTheBrowserUsesOneDownloadFolder)
{
    openDownloadWindow();
    const QString desktop = tree->path(QStringLiteral("home/Desktop/"));
    QDir().mkpath(desktop);
    ModalAnswer chosen = answer(1, desktop);
    // Chosen on the preference page, twice: the window names the desktop each time.
    for (int i = 0; i < 2; ++i) {
        ModalSeam::pushAnswer(chosen);
        QTest::mouseClick(browser->PrefPages.btnBrowseFolderDlgMgr, Qt::LeftButton);
        EXPECT_EQ(form->lblDefaultSaveFolder->text(), QStringLiteral("Desktop")) << i;
    }
    QString folder;
    ASSERT_TRUE(browser->Downloads->GetDefaultDownloadDirectory(folder));
    EXPECT_EQ(folder, desktop);
    EXPECT_EQ(form->Shared.sDownloadFolder, desktop);
    const QString url = server.url(QStringLiteral("/download/f.txt?size=10")).toString();
    form->GoStartDownloadOfThisURL(url, QString(), TDownloadHandOver {});
    EXPECT_EQ(row(url)->text(ColFolder), desktop);

    // Chosen in the window: the preference page's folder and the setting follow.
    const QString other = tree->path(QStringLiteral("other/"));
    QDir().mkpath(other);
    ModalSeam::pushAnswer(answer(1, other));
    form->btnChangeDefaultSaveFolder->click();
    EXPECT_EQ(form->lblDefaultSaveFolder->text(), other);
    ASSERT_TRUE(browser->Downloads->GetDefaultDownloadDirectory(folder));
    EXPECT_EQ(folder, other);
    EXPECT_EQ(prf(QStringLiteral("defsvfdr")), other);
    EXPECT_EQ(browser->PrefPages.edFolderDLMgr->text(), other);
}

TEST_F(DownloadWindowTest, AddAURLDownloadsTheFileToDone)
{
    openDownloadWindow();
    const QString url = server.url(QStringLiteral("/download/data.bin?size=200000")).toString();
    ModalSeam::pushAnswer(answer(1, url)); // the URL box
    ModalSeam::pushAnswer(answer(kResultNo)); // "Open Downloaded File?"
    form->btnAddURL->click();
    ASSERT_TRUE(waitFor([&] { return status(url) == kDone; })) << status(url).toStdString();
    QTreeWidgetItem *r = row(url);
    EXPECT_EQ(r->text(ColFileName), QStringLiteral("data.bin"));
    EXPECT_EQ(r->text(ColFileSize), QStringLiteral("200000"));
    EXPECT_EQ(r->text(ColPercent), QStringLiteral("100%"));
    EXPECT_EQ(r->text(ColToGo), QStringLiteral("00:00:00"));
    EXPECT_EQ(r->text(ColFolder), downloads);
    EXPECT_EQ(r->data(ColProgress, TDownloadForm::BarPositionRole).toInt(), 100);
    EXPECT_EQ(readWholeFile(downloads + QStringLiteral("data.bin")), TestHttpServer::downloadBytes(200000));
    // A finished download leaves no line behind; the user was asked about opening it.
    EXPECT_FALSE(fdip().contains(url));
    ASSERT_TRUE(waitFor([&] { return shownTitle(QStringLiteral("Open Downloaded File?")); }));
    EXPECT_TRUE(openedFiles().isEmpty());

    // The same URL again is refused and starts nothing.
    ModalSeam::pushAnswer(answer(kResultOK));
    form->GoStartDownloadOfThisURL(url, QString(), TDownloadHandOver {});
    EXPECT_EQ(form->RowCount(), 1);
    EXPECT_EQ(ModalSeam::shown().last().text.trimmed(),
              QStringLiteral("Requested URL is already on the current download list."));
}

TEST_F(DownloadWindowTest, AForcedOpenOpensTheFinishedFileWithoutAsking)
{
    openDownloadWindow();
    const QString url = server.url(QStringLiteral("/download/song.mp3?size=5000")).toString();
    form->bForceOpenAfterDownload = true;
    form->GoStartDownloadOfThisURL(url, QString(), TDownloadHandOver {});
    EXPECT_FALSE(form->bForceOpenAfterDownload); // one-shot
    ASSERT_TRUE(waitFor([&] { return !openedFiles().isEmpty(); }));
    EXPECT_EQ(openedFiles(), QStringList { downloads + QStringLiteral("song.mp3") });
    EXPECT_FALSE(shownTitle(QStringLiteral("Open Downloaded File?")));
}

TEST_F(DownloadWindowTest, AnUnfinishedDownloadSurvivesARestartAndResumesByteForByte)
{
    const QString url = server.url(QStringLiteral("/download/big.zip?size=300000")).toString();
    leaveUnfinishedDownload(url, QStringLiteral("big.zip"), 120000, 300000);
    openDownloadWindow();
    ASSERT_EQ(form->RowCount(), 1);
    QTreeWidgetItem *r = row(url);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text(ColStatus), kPaused);
    EXPECT_EQ(r->text(ColPercent), QStringLiteral("40%"));
    EXPECT_EQ(r->text(ColFileSize), QStringLiteral("300000"));
    EXPECT_EQ(r->data(ColProgress, TDownloadForm::BarPositionRole).toInt(), 40);
    EXPECT_TRUE(r->data(ColProgress, TDownloadForm::BarVisibleRole).toBool());
    EXPECT_TRUE(r->text(ColForceOpen).isEmpty());

    r->setSelected(true);
    EXPECT_TRUE(form->btnResumeDownload->isEnabled());
    EXPECT_FALSE(form->btnPauseDownload->isEnabled());
    ModalSeam::pushAnswer(answer(kResultNo)); // "Open Downloaded File?"
    form->btnResumeDownload->click();
    ASSERT_TRUE(waitFor([&] { return status(url) == kDone; })) << status(url).toStdString();
    ASSERT_TRUE(waitFor([&] { return shownTitle(QStringLiteral("Open Downloaded File?")); }));
    EXPECT_EQ(readWholeFile(downloads + QStringLiteral("big.zip")), TestHttpServer::downloadBytes(300000));
    // The resume asked for the missing part only.
    bool ranged = false;
    for (const TestHttpServer::Request &req : server.requests())
        if (req.path.startsWith("/download/big.zip"))
            ranged = ranged || req.header("Range") == "bytes=120000-";
    EXPECT_TRUE(ranged);
    EXPECT_FALSE(fdip().contains(url));
}

// A row's progress bar lives in its "Progress" cell: widening that column widens the bar, and
// widening a column before it moves the bar along.
TEST_F(DownloadWindowTest, AColumnResizeCarriesTheProgressBarsAlong)
{
    const QString url = server.url(QStringLiteral("/download/big.zip?size=300000")).toString();
    leaveUnfinishedDownload(url, QStringLiteral("big.zip"), 120000, 300000);
    openDownloadWindow();
    QTreeWidgetItem *r = row(url);
    ASSERT_NE(r, nullptr);
    QTreeWidget *list = form->ListViewEx1;
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    list->clearSelection();
    list->setCurrentItem(nullptr);
    QHeaderView *header = list->header();
    // The left and right ends of the bar's filled part in the row (pixels of the highlight hue).
    const int hue = list->palette().color(QPalette::Highlight).hslHue();
    auto filledSpan = [&] {
        const QImage shot = list->viewport()->grab().toImage();
        const QRect band = list->visualItemRect(r);
        int left = -1, right = -1;
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, band.center().y());
            if (c.hslSaturation() > 80 && std::abs(c.hslHue() - hue) < 15) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        return std::pair { left, right };
    };
    auto expectBarInCell = [&](const char *what) {
        const int cellLeft = header->sectionViewportPosition(ColProgress);
        const int width = header->sectionSize(ColProgress);
        const auto [left, right] = filledSpan();
        ASSERT_GE(left, cellLeft) << what;
        EXPECT_LE(left, cellLeft + 4) << what;
        EXPECT_NEAR(right - left + 1, width * 40 / 100, 6) << what << ": 40 % of a cell " << width << " wide";
    };
    header->resizeSection(ColProgress, 100);
    expectBarInCell("at 100 pixels");
    header->resizeSection(ColProgress, 240); // what a drag on the divider ends with
    expectBarInCell("widened to 240");
    header->resizeSection(0, header->sectionSize(0) + 60);
    expectBarInCell("after the first column widened");
}

// The server's files change while two downloads wait: one left unfinished by an earlier run (its
// validator kept in fdip.dat), one paused now. Resume asks each for its rest only if the file is
// still the one begun; the server sends the whole new files, and they are written anew.
TEST_F(DownloadWindowTest, AResumeAfterTheServerChangedTheFileFetchesItAnew)
{
    const QByteArray oldBody = TestHttpServer::downloadBytes(300000);
    const QByteArray newBody(200000, 'Z');
    bool changed = false;
    auto changing = [&](const QByteArray &etag, bool breakOff) {
        return [&, etag, breakOff](const TestHttpServer::Request &) {
            TestHttpServer::Response r;
            r.contentType = "application/octet-stream";
            r.acceptRanges = true;
            r.body = changed ? newBody : oldBody;
            r.etag = changed ? "\"new\"" : etag;
            if (breakOff && !changed) {
                r.cutAfter = 100000;
                r.stallAfterCut = true;
            }
            return r;
        };
    };
    server.route("/changed/old.zip", changing("\"old\"", false));
    server.route("/changed/live.bin", changing("\"live\"", true));
    const QString restoredUrl = server.url(QStringLiteral("/changed/old.zip")).toString();
    const QString liveUrl = server.url(QStringLiteral("/changed/live.bin")).toString();
    leaveUnfinishedDownload(restoredUrl, QStringLiteral("old.zip"), 120000, 300000, QStringLiteral("\"old\""));
    openDownloadWindow();
    ASSERT_EQ(form->RowCount(), 1);

    form->GoStartDownloadOfThisURL(liveUrl, QString(), TDownloadHandOver {});
    const QString liveFile = downloads + QStringLiteral("live.bin");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(liveFile).size() == 100000; })) << QFileInfo(liveFile).size();
    row(liveUrl)->setSelected(true);
    form->btnPauseDownload->click();
    ASSERT_EQ(status(liveUrl), kPaused);
    // The paused line keeps the validator for a later run.
    EXPECT_TRUE(fdip().contains(QStringLiteral("\r\nIf-Range <<-|f|->> \"live\"\r\n"))) << fdip().toStdString();

    changed = true;
    row(restoredUrl)->setSelected(true);
    ModalSeam::pushAnswer(answer(kResultNo)); // "Open Downloaded File?", twice
    ModalSeam::pushAnswer(answer(kResultNo));
    form->btnResumeDownload->click();
    for (const QString &url : { restoredUrl, liveUrl })
        ASSERT_TRUE(waitFor([&] { return status(url) == kDone; })) << status(url).toStdString();
    EXPECT_EQ(readWholeFile(downloads + QStringLiteral("old.zip")), newBody);
    EXPECT_EQ(readWholeFile(liveFile), newBody);
    QList<QByteArray> sent;
    for (const TestHttpServer::Request &req : server.requests())
        if (!req.header("Range").isEmpty())
            sent << req.path + ' ' + req.header("Range") + ' ' + req.header("If-Range");
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (QList<QByteArray> { "/changed/live.bin bytes=100000- \"live\"",
                                         "/changed/old.zip bytes=120000- \"old\"" }));
    EXPECT_FALSE(fdip().contains(restoredUrl));
    EXPECT_FALSE(fdip().contains(liveUrl));
}

// A download paused at a fifth of its file and resumed with the window's buttons: from a server
// that answers ranges and names its file by an ETag or by its Last-Modified date the rest only is
// asked for (Range with If-Range) and the file grows on from where it stopped. A file that cannot
// be continued safely or at all (the server names neither, or says "Accept-Ranges: none") has its
// row say from the first answer on that Pause will start it again, and the resume fetches the
// whole file anew. A server that says nothing of ranges but answers a resume with the whole file
// has its file written anew from byte 0, and from then on the row says so too, and the next
// resume asks for the whole file.
TEST_F(DownloadWindowTest, PauseAndResumeContinueWhereTheServerNamesItsFileAndElseSaySo)
{
    const QByteArray body = TestHttpServer::downloadBytes(3000000);
    const qsizetype cut = 600000;
    const QByteArray date =
        QLocale::c().toString(QDateTime::currentDateTimeUtc().addDays(-1), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
    const QByteArray rest = "bytes=" + QByteArray::number(cut) + "- | ";
    struct Case
    {
        const char *name;
        QByteArray etag, lastModified;
        bool serverRanges; // the server answers ranges
        QByteArray acceptRanges; // an Accept-Ranges header of the server's own
        QList<bool> notices; // the row's notice before each pause; one pause each
        QList<QByteArray> sent; // Range | If-Range of each resume
        bool continues; // the last resume went on from where the file stopped
    };
    const Case cases[] = {
        { "etag", "\"v1\"", "", true, "", { false }, { rest + "\"v1\"" }, true },
        { "dated", "", date, true, "", { false }, { rest + date }, true },
        { "none", "", "", true, "", { true }, { " | " }, false },
        { "refused", "\"v1\"", "", false, "none", { true }, { " | " }, false },
        { "ignored", "\"v1\"", "", false, "", { false, true }, { rest + "\"v1\"", " | " }, false },
    };
    openDownloadWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = "/resumable/" + QByteArray(c.name) + ".bin";
        auto answered = std::make_shared<int>(0);
        // The answers before each pause break off after a fifth of the file and then stay silent.
        const qsizetype pauses = c.notices.size();
        server.route(path, [&body, c, answered, pauses](const TestHttpServer::Request &) {
            TestHttpServer::Response r;
            r.contentType = "application/octet-stream";
            r.acceptRanges = c.serverRanges;
            if (!c.acceptRanges.isEmpty())
                r.headers.append({ "Accept-Ranges", c.acceptRanges });
            r.body = body;
            r.etag = c.etag;
            r.lastModified = c.lastModified;
            if ((*answered)++ < pauses) {
                r.cutAfter = cut;
                r.stallAfterCut = true;
            }
            return r;
        });
        const QString url = server.url(QString::fromLatin1(path)).toString();
        const QString file = downloads + QString::fromLatin1(c.name) + QStringLiteral(".bin");
        server.clearLog();
        form->GoStartDownloadOfThisURL(url, QString(), TDownloadHandOver {});
        qint64 smallest = cut;
        for (qsizetype pause = 0; pause < pauses; ++pause) {
            // Before the pause the row tells whether Pause will lose what has arrived.
            const QString notice = c.notices[pause] ? kCannotResumeNotice : QString();
            ASSERT_TRUE(waitFor([&] {
                smallest = qMin(smallest, QFileInfo(file).size());
                return *answered > pause && QFileInfo(file).size() == cut && row(url) &&
                    row(url)->toolTip(ColFileName) == notice;
            })) << QFileInfo(file).size() << " " << pause;
            ASSERT_EQ(status(url), kDownloading);
            for (int column : { int(ColStatus), int(ColFileName), int(ColProgress), int(ColFolder) })
                EXPECT_EQ(row(url)->toolTip(column).toStdString(), notice.toStdString()) << column;
            EXPECT_EQ(row(url)->icon(ColFileName).isNull(), notice.isEmpty());

            form->ListViewEx1->clearSelection();
            row(url)->setSelected(true);
            form->btnPauseDownload->click();
            ASSERT_EQ(status(url), kPaused);
            EXPECT_EQ(QFileInfo(file).size(), cut);
            EXPECT_EQ(row(url)->toolTip(ColFileName).toStdString(), notice.toStdString());

            if (pause + 1 == pauses)
                ModalSeam::pushAnswer(answer(kResultNo)); // "Open Downloaded File?"
            smallest = cut;
            form->btnResumeDownload->click();
        }
        ASSERT_TRUE(waitFor([&] {
            smallest = qMin(smallest, QFileInfo(file).size());
            return status(url) == kDone;
        })) << status(url).toStdString();
        EXPECT_EQ(readWholeFile(file), body);
        QList<QByteArray> sent;
        for (const TestHttpServer::Request &req : server.requests())
            if (req.path == path)
                sent << req.header("Range") + " | " + req.header("If-Range");
        EXPECT_EQ(sent.mid(1), c.sent);
        if (c.continues) {
            EXPECT_EQ(smallest, cut) << "the file went on from where it stopped";
        }
        EXPECT_FALSE(fdip().contains(url));
    }
}

TEST_F(DownloadWindowTest, OpenPlayOfAnUnfinishedFileStopsAfterTheWarningUnlessItPlays)
{
    const QString zip = server.url(QStringLiteral("/download/tool.zip?size=1000")).toString();
    const QString mp3 = server.url(QStringLiteral("/download/tune.mp3?size=1000")).toString();
    leaveUnfinishedDownload(zip, QStringLiteral("tool.zip"), 400, 1000);
    leaveUnfinishedDownload(mp3, QStringLiteral("tune.mp3"), 400, 1000);
    openDownloadWindow();
    ASSERT_EQ(form->RowCount(), 2);

    row(zip)->setSelected(true);
    ModalSeam::pushAnswer(answer(kResultOK));
    form->btnRunOpen->click();
    EXPECT_TRUE(lastTitle().endsWith(QStringLiteral("Selected file is not complete"))) << qPrintable(lastTitle());

    row(zip)->setSelected(false);
    row(mp3)->setSelected(true);
    form->btnRunOpen->click();
    ASSERT_TRUE(waitFor([&] { return !openedFiles().isEmpty(); }));
    EXPECT_EQ(openedFiles(), QStringList { downloads + QStringLiteral("tune.mp3") });
}

// A running download paused from the window stops writing, keeps its line as "Paused" and can
// be resumed; a confirmed cancel then ends it. The server sends part of the file and then waits,
// so the download is caught while it runs.
TEST_F(DownloadWindowTest, PauseStopsARunningDownloadAndKeepsItForResume)
{
    openDownloadWindow();
    const QString url = server.url(QStringLiteral("/download/live.bin?size=300000&cut=100000&stall=1")).toString();
    form->GoStartDownloadOfThisURL(url, QString(), TDownloadHandOver {});
    const QString file = downloads + QStringLiteral("live.bin");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file).size() == 100000; })) << QFileInfo(file).size();
    EXPECT_EQ(status(url), kDownloading);
    row(url)->setSelected(true);
    EXPECT_TRUE(form->btnPauseDownload->isEnabled());
    EXPECT_FALSE(form->btnResumeDownload->isEnabled());

    form->btnPauseDownload->click();
    EXPECT_EQ(status(url), kPaused);
    EXPECT_TRUE(fdip().contains(url));
    EXPECT_TRUE(fdip().startsWith(kPaused));
    EXPECT_FALSE(form->btnPauseDownload->isEnabled());
    EXPECT_TRUE(form->btnResumeDownload->isEnabled());
    QTest::qWait(300);
    EXPECT_EQ(status(url), kPaused); // no late report of the stopped transfer turns the row
    EXPECT_EQ(QFileInfo(file).size(), 100000);

    ModalSeam::pushAnswer(answer(kResultYes));
    form->btnCancelHighlighted->click();
    EXPECT_EQ(status(url), kCanceled);
    EXPECT_FALSE(fdip().contains(url));
}

// A cancelled download takes its partly written file with it, whether it was running or paused;
// under its final name the file would pass for the whole download.
TEST_F(DownloadWindowTest, CancelRemovesThePartlyWrittenFile)
{
    openDownloadWindow();
    for (const bool pauseFirst : { false, true }) {
        const QString name = pauseFirst ? QStringLiteral("paused.bin") : QStringLiteral("running.bin");
        const QString url =
            server.url(QStringLiteral("/download/") + name + QStringLiteral("?size=300000&cut=100000&stall=1")).toString();
        form->GoStartDownloadOfThisURL(url, QString(), TDownloadHandOver {});
        const QString file = downloads + name;
        ASSERT_TRUE(waitFor([&] { return QFileInfo(file).size() == 100000; })) << name.toStdString();
        form->ListViewEx1->clearSelection();
        row(url)->setSelected(true);
        if (pauseFirst) {
            form->btnPauseDownload->click();
            ASSERT_EQ(status(url), kPaused);
        }
        ModalSeam::pushAnswer(answer(kResultYes));
        form->btnCancelHighlighted->click();
        EXPECT_EQ(status(url), kCanceled) << name.toStdString();
        EXPECT_FALSE(QFile::exists(file)) << name.toStdString();
    }
    EXPECT_EQ(QDir(downloads).entryList(QDir::Files), QStringList {});
}

// Add a URL names the schemes the engine downloads.
TEST_F(DownloadWindowTest, AddAURLRefusesAnAddressWithoutADownloadableScheme)
{
    openDownloadWindow();
    for (const char *typed : { "www.example.org/file.zip", "gopher://example.org/file.zip" }) {
        ModalSeam::pushAnswer(answer(1, QString::fromUtf8(typed))); // the URL box
        ModalSeam::pushAnswer(answer(kResultOK));
        form->btnAddURL->click();
        EXPECT_TRUE(lastTitle().endsWith(QStringLiteral("Corval Download Manager Message - Invalid URL"))) << typed;
        EXPECT_EQ(ModalSeam::shown().last().text.trimmed(),
                  QStringLiteral("The URL is invalid.\r\r(URL must begin with http://, https://, or file:///)"))
            << typed;
        EXPECT_EQ(form->RowCount(), 0) << typed;
    }
}

TEST_F(DownloadWindowTest, CancelAndClearOfARestoredRow)
{
    const QString keep = server.url(QStringLiteral("/download/k.zip?size=1000")).toString();
    const QString drop = server.url(QStringLiteral("/download/d.zip?size=1000")).toString();
    leaveUnfinishedDownload(keep, QStringLiteral("k.zip"), 400, 1000);
    leaveUnfinishedDownload(drop, QStringLiteral("d.zip"), 400, 1000);
    openDownloadWindow();
    // A restored row has no transfer; a confirmed cancel still cancels it and drops its line.
    row(drop)->setSelected(true);
    EXPECT_TRUE(form->btnCancelHighlighted->isEnabled());
    ModalSeam::pushAnswer(answer(kResultYes));
    form->btnCancelHighlighted->click();
    EXPECT_EQ(status(drop), kCanceled);
    EXPECT_FALSE(fdip().contains(drop));
    EXPECT_TRUE(fdip().contains(keep));
    // Its partly written file goes; the other row's stays for its resume.
    EXPECT_FALSE(QFile::exists(downloads + QStringLiteral("d.zip")));
    EXPECT_EQ(QFileInfo(downloads + QStringLiteral("k.zip")).size(), 400);
    EXPECT_FALSE(form->btnCancelHighlighted->isEnabled());
    EXPECT_TRUE(form->btnRemoveItem->isEnabled());
    // Clearing the cancelled row leaves the other paused row and its line.
    form->btnRemoveItem->click();
    EXPECT_EQ(form->RowCount(), 1);
    EXPECT_EQ(status(keep), kPaused);
    EXPECT_TRUE(fdip().contains(keep));
}

TEST_F(DownloadWindowTest, ClosingWithOnlyFinishedRowsClearsThemAndTheFile)
{
    openDownloadWindow();
    const QString url = server.url(QStringLiteral("/download/a.txt?size=100")).toString();
    ModalSeam::pushAnswer(answer(kResultNo)); // "Open Downloaded File?"
    form->GoStartDownloadOfThisURL(url, QString(), TDownloadHandOver {});
    ASSERT_TRUE(waitFor([&] { return shownTitle(QStringLiteral("Open Downloaded File?")); }));
    ASSERT_TRUE(writeFileAtomically(sUserKvdatDir + QStringLiteral("fdip.dat"), "stale\r\n"));
    const int shownBefore = int(ModalSeam::shown().size());
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->RowCount(), 0);
    EXPECT_EQ(int(ModalSeam::shown().size()), shownBefore); // no question
    EXPECT_FALSE(QFile::exists(sUserKvdatDir + QStringLiteral("fdip.dat")));
    // The downloaded file itself stays.
    EXPECT_TRUE(QFile::exists(downloads + QStringLiteral("a.txt")));
}

TEST_F(DownloadWindowTest, ClosingWithAPausedRowAsksAndCancelKeepsTheWindowOpen)
{
    const QString url = server.url(QStringLiteral("/download/p.zip?size=1000")).toString();
    leaveUnfinishedDownload(url, QStringLiteral("p.zip"), 400, 1000);
    openDownloadWindow();
    ModalSeam::pushAnswer(answer(kResultCancel));
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(lastTitle().endsWith(QStringLiteral("Incomplete Download(s) Found"))) << qPrintable(lastTitle());
    EXPECT_FALSE(form->bCloseRefused);
    // No: the paused row and its line stay for the next start; the window hides.
    ModalSeam::pushAnswer(answer(kResultNo));
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(status(url), kPaused);
    EXPECT_TRUE(fdip().contains(url));
}

TEST_F(DownloadWindowTest, AStoredProgramGetsThePathAsOneArgument)
{
    openDownloadWindow();
    // Programs that write each argument they get on a line of their own.
    struct Case
    {
        QString program;
        QString name;
        QStringList arguments;
    };
    const QString folder = downloads + QStringLiteral("it's \"odd\" $(x)/");
    QDir().mkpath(folder);
    const Case cases[] = {
        { QStringLiteral("player"), QStringLiteral("a b.mp3"), { folder + QStringLiteral("a b.mp3") } },
        { QStringLiteral("QuickTimePlayer.exe"),
          QStringLiteral("c.mov"),
          { QStringLiteral("-u"), folder + QStringLiteral("c.mov") } },
    };
    for (const Case &c : cases) {
        const QString program = tree->path(QStringLiteral("bin/")) + c.program;
        const QString record = tree->path(QStringLiteral("args-")) + c.program + QStringLiteral(".txt");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.toUtf8() + "'; done\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString ext = c.name.mid(c.name.lastIndexOf(QLatin1Char('.')));
        const QString key = QStringLiteral("Software\\Corvalon\\tester\\FileAssociations\\") + ext;
        ASSERT_TRUE(Registry::writeInteger(Registry::Hive::CurrentUser, key, QString(), 100));
        ASSERT_TRUE(Registry::writeString(Registry::Hive::CurrentUser, key, QStringLiteral("p"), program));
        form->OpenOrPlayFileCauseUserAskedToThatsWhy(folder, c.name);
        ASSERT_TRUE(waitFor([&] { return QFile::exists(record); })) << qPrintable(c.program);
        ASSERT_TRUE(waitFor([&] {
            return QString::fromUtf8(readWholeFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >=
                c.arguments.size();
        }));
        EXPECT_EQ(QString::fromUtf8(readWholeFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.arguments)
            << qPrintable(c.program);
    }
    EXPECT_TRUE(openedFiles().isEmpty());
}

} // namespace
