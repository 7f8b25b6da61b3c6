// The window's close as a person meets it: the title bar's close picture, what the close keeps
// for the next start, a download that keeps the process waiting hidden, and the pre-started
// instance left for the next launch.
#include "support/browserpagefixture.h"

#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/userfolders.h"
#include "mainwindow/terminatesignal.h"
#include "platform/webdownload.h"
#include "slots/tabmodel.h"

#include <QFile>
#include <QListWidget>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Serves one file whose body comes in two parts: the first at once, the rest when the test says.
// Until then the engine's download runs.
class HeldDownloadServer : public QObject
{
public:
    static constexpr int kSize = 200000;
    bool start()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n") || m_socket)
                    return;
                m_socket = socket;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                              "Content-Disposition: attachment; filename=\"held.bin\"\r\nContent-Length: " +
                              QByteArray::number(kSize) + "\r\nConnection: close\r\n\r\n" + QByteArray(1000, 'a'));
            });
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/held.bin").arg(m_server.serverPort()); }
    void finish()
    {
        if (!m_socket)
            return;
        m_socket->write(QByteArray(kSize - 1000, 'b'));
        m_socket->disconnectFromHost();
    }

private:
    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
};

} // namespace

class WindowShutDownTest : public BrowserPageTest
{
protected:
    void closeByTitleBar()
    {
        TImage *close = browser->TitleStrip.imageFormClose;
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    }

    QByteArray fileText(const QString &name) const
    {
        QFile f(sUserKvdatDir + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // Slot 1 shows the served "/one".
    bool loadOne()
    {
        const QString address = url(QStringLiteral("/one"));
        return browser->Navigation->Go(wb, address) &&
            waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == address; });
    }

    // Pages open on two layers: "/one" in slot 1 and "/two" in the first tab of layer 2.
    void openPagesOnTwoLayers()
    {
        serveNamedPages({ "one", "two" });
        openWindow({ QStringLiteral("DpQkLdIon=0") });
        ASSERT_TRUE(loadOne());
        int second = 0;
        for (const TabModel::TTabEntry &t : browser->TabSlots->TabList())
            if (t.layer == 2)
                second = t.slot;
        ASSERT_GT(second, 0) << "layer 2 has no tab";
        TEmbeddedWB *other = browser->TabSlots->Slot[second].EWB;
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(browser->Navigation->Go(other, url(QStringLiteral("/two"))));
        ASSERT_TRUE(waitFor([&] { return browser->Slots.Tab[second].sURL == url(QStringLiteral("/two")); }));
    }

    QString warnOnceValue(const QString &key) const
    {
        return TMemIniFile(prefsPath()).ReadString(QStringLiteral("wonce"), key, QStringLiteral("(missing)"));
    }

    QString today(int daysBack) const
    {
        return QDateTime::currentDateTime().addDays(-daysBack).toString(QStringLiteral("MM/dd/yyyy hh:mm ap"));
    }
};

TEST_F(WindowShutDownTest, CloseKeepsPlacementAndRecentHistoryForTheNextStart)
{
    openWindow({ QStringLiteral("DpQkLdIon=0") });
    browser->showNormal();
    browser->setGeometry(40, 30, 700, 500);
    browser->FeaturePages.GFXListBoxVisited->addItem(QStringLiteral("new.example     [") + today(1) + QLatin1Char(']'));
    browser->FeaturePages.GFXListBoxVisited->addItem(QStringLiteral("old.example     [") + today(6) + QLatin1Char(']'));
    browser->FeaturePages.GFXListBoxTyped->addItem(QStringLiteral("typed.example     [") + today(30) + QLatin1Char(']'));

    closeByTitleBar();
    ASSERT_TRUE(waitFor([&] { return !browser->isVisible(); }, 5000)) << "the window did not close";
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Corvalon Closing down..."));
    EXPECT_EQ(startupServices.quits, 1) << "the message loop was not ended";
    EXPECT_EQ(startupServices.endings, 0);
    EXPECT_EQ(prf(QStringLiteral("mXdOneX")), QStringLiteral("0"));
    EXPECT_EQ(prf(QStringLiteral("iWDonExi")), QStringLiteral("700"));
    EXPECT_EQ(prf(QStringLiteral("iHTonExi")), QStringLiteral("500"));
    EXPECT_EQ(TMemIniFile(prefsPath()).ReadString(QStringLiteral("absesstrm"), QStringLiteral("prim"), {}),
              QStringLiteral("0"));
    EXPECT_TRUE(fileText(QStringLiteral("listhistvis.dt")).contains("new.example"));
    EXPECT_FALSE(fileText(QStringLiteral("listhistvis.dt")).contains("old.example"));
    EXPECT_TRUE(fileText(QStringLiteral("listhisttyp.dt")).contains("typed.example"));
    EXPECT_EQ(browser->TabSlots->Slot[1].EWB, nullptr) << "the browsers were not freed";

    // The next start comes back where the window was, with the kept history.
    recreate();
    showAndFinishStartup();
    EXPECT_FALSE(browser->isMaximized());
    EXPECT_EQ(browser->geometry(), QRect(40, 30, 700, 500));
    ASSERT_TRUE(waitFor([&] { return !browser->Favourites->HistoryLoad.Pending(); }));
    ASSERT_EQ(browser->FeaturePages.GFXListBoxVisited->count(), 1);
    EXPECT_TRUE(browser->FeaturePages.GFXListBoxVisited->item(0)->text().startsWith(QLatin1String("new.example")));
}

TEST_F(WindowShutDownTest, ASecondInstanceKeepsThePrimarysPlacement)
{
    openWindow({ QStringLiteral("DpQkLdIon=0"), QStringLiteral("iWDonExi=640") });
    bIsPrimaryInstance = false;
    browser->showNormal();
    browser->setGeometry(10, 10, 900, 600);
    browser->close();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(prf(QStringLiteral("iWDonExi")), QStringLiteral("640"));
    EXPECT_EQ(TMemIniFile(prefsPath()).ReadString(QStringLiteral("absesstrm"), QStringLiteral("prim"), {}), QString());
}

TEST_F(WindowShutDownTest, ARunningDownloadKeepsTheProcessWaitingHiddenUntilItEnds)
{
    HeldDownloadServer held;
    ASSERT_TRUE(held.start());
    // The download manager is off: the browser saves the download itself, where the user says.
    openWindow({ QStringLiteral("DpQkLdIon=0"), QStringLiteral("DoDMgAct=0") });
    ModalAnswer saveAs;
    saveAs.result = 1;
    saveAs.text = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + QStringLiteral("/held.bin");
    ModalSeam::pushAnswer(saveAs);
    wb->Navigate(held.url());
    ASSERT_TRUE(waitFor([&] { return browser->Downloads->OwnDownloadsRunning() == 1; }, 20000))
        << "the download did not start";

    // Cancel at the question keeps the window as it was.
    ModalAnswer cancel;
    cancel.result = kResultCancel;
    ModalSeam::pushAnswer(cancel);
    EXPECT_FALSE(browser->close());
    EXPECT_TRUE(shownTitles().contains(QStringLiteral("Corvalon - Download in Progress")));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->property("Tag").toInt(), 0);
    EXPECT_FALSE(browser->Run.bShuttingDown);

    // Yes: the window hides and waits for the download, named so other programs see it.
    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    EXPECT_FALSE(browser->close());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_TRUE(browser->windowTitle().startsWith(QLatin1String("Corvalon CVN Waiting...")));
    EXPECT_TRUE(browser->windowTitle().endsWith(QLatin1String("(tester)")));
    EXPECT_EQ(startupServices.quits, 0);
    EXPECT_EQ(browser->Downloads->OwnDownloadsRunning(), 1);

    // The download's end ends the program, and the file is whole.
    held.finish();
    EXPECT_TRUE(waitFor([&] { return startupServices.quits == 1; }, 20000)) << "the waiting window never ended";
    EXPECT_EQ(browser->Downloads->OwnDownloadsRunning(), 0);
    EXPECT_EQ(
        QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + QStringLiteral("/held.bin"))
            .size(),
        HeldDownloadServer::kSize);
}

TEST_F(WindowShutDownTest, TheLastWindowLeavesAPrestartedInstanceWithQuickLoad)
{
    // The program folder's browser, as a script that notes how it was started.
    const QString marker = tree->path(QStringLiteral("started.txt"));
    QDir().mkpath(sExeDir);
    QFile program(sExeDir + QLatin1String(kBrowserProgramFile));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\necho \"$@\" > '" + marker.toUtf8() + "'\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    openWindow({ QStringLiteral("DpQkLdIon=1") });
    closeByTitleBar();
    ASSERT_TRUE(waitFor([&] { return !browser->isVisible(); }, 5000));
    destroyWindows(); // the message loop ended: the window goes, as the program's entry deletes it
    EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }, 10000)) << "no pre-started instance was started";
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll().trimmed(), QByteArray("[sfl]"));
}

// Closing the window with pages open on several layers asks first; No keeps everything, Yes with
// the box ticked closes and is not asked again.
TEST_F(WindowShutDownTest, ClosingSeveralTabsAsksFirst)
{
    openPagesOnTwoLayers();
    if (HasFatalFailure())
        return;

    ModalAnswer no;
    no.result = kResultNo;
    no.checked = true; // the box counts only with Yes
    ModalSeam::pushAnswer(no);
    closeByTitleBar();
    ASSERT_TRUE(waitFor([&] { return shownTitles().contains(QStringLiteral("Corvalon - Confirm")); }, 5000));
    QTest::qWait(50);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_FALSE(browser->Run.bShuttingDown);
    EXPECT_EQ(browser->property("Tag").toInt(), 0);
    EXPECT_FALSE(browser->Run.bCloseOrRelaunchBtnDown);
    EXPECT_EQ(startupServices.quits, 0);
    EXPECT_EQ(warnOnceValue(QStringLiteral("CloseMultTabsOnExit")), QStringLiteral("(missing)"));
    const ModalRequest asked = ModalSeam::shown().constLast();
    EXPECT_TRUE(asked.text.contains(QLatin1String("Multiple tabs are currently open.")));
    EXPECT_EQ(asked.extra.value(QStringLiteral("warnOnceCode")).toInt(), 502);

    ModalAnswer yes;
    yes.result = kResultYes;
    yes.checked = true;
    ModalSeam::pushAnswer(yes);
    EXPECT_TRUE(browser->close());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(startupServices.quits, 1);
    EXPECT_EQ(warnOnceValue(QStringLiteral("CloseMultTabsOnExit")), QStringLiteral("1"));
    EXPECT_EQ(shownTitles().count(QStringLiteral("Corvalon - Confirm")), 2);
}

// The system's request to end (a terminate signal) closes the window with pages on several layers
// without the question, which would keep the program from ending.
TEST_F(WindowShutDownTest, TheSystemsEndClosesSeveralTabsWithoutAsking)
{
    openPagesOnTwoLayers();
    if (HasFatalFailure())
        return;

    CloseOnTerminateSignal(browser);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(waitFor([&] { return !browser->isVisible(); }, 10000)) << "the window stayed open";
    EXPECT_EQ(startupServices.quits, 1);
    EXPECT_FALSE(shownTitles().contains(QStringLiteral("Corvalon - Confirm")));
}

TEST_F(WindowShutDownTest, OnePageAndBlankTabsCloseWithoutAsking)
{
    serveNamedPages({ "one" });
    openWindow({ QStringLiteral("DpQkLdIon=0") });
    ASSERT_TRUE(loadOne());
    EXPECT_TRUE(browser->close());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_FALSE(shownTitles().contains(QStringLiteral("Corvalon - Confirm")));
}
