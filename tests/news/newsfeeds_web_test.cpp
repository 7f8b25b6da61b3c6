// The newsfeed reader in a real main window against loopback servers: a page's feed is previewed
// from the address bar's feed button and subscribed, its stories are fetched into the headline
// list, filtered, previewed as plain text or as HTML that runs no script, and launched in a tab
// (feed links that are not web addresses are refused); the timed batch fills the story list from
// several feeds, http and https, records each feed once, and lets a failing feed wait.
#include "support/browserpagefixture.h"
#include "support/testenv.h"
#include "support/tlsserver.h"

#include "foundation/imgbtn.h"
#include "foundation/mastertimerstate.h"
#include "foundation/memini.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "mainwindow/mastertimer.h"
#include "news/addrssform.h"
#include "news/feedstore.h"
#include "news/newsmodule.h"
#include "news/newspreview.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWebEnginePage>

#include <memory>

namespace {

QByteArray Rss(const QByteArray &title, const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>" + title + "</title>\n" +
        items + "\n</channel></rss>";
}

// Stories published two hours ago: the reader keeps only stories younger than its age limit.
QByteArray Item(const QByteArray &title, const QByteArray &link, const QByteArray &description,
                const QByteArray &date = InternetDateAgo(2 * 3600))
{
    return "<item><title>" + title + "</title><link>" + link + "</link><description>" + description +
        "</description><pubDate>" + date + "</pubDate></item>\n";
}

// An Atom feed with one entry: a form the reader does not read.
QByteArray Atom()
{
    const QByteArray updated = QDateTime::currentDateTimeUtc().addSecs(-2 * 3600).toString(Qt::ISODate).toLatin1();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Atomic</title>"
           "<entry><title>An entry</title><link href=\"http://a.example/e\"/><updated>" +
        updated + "</updated></entry></feed>";
}

TestHttpServer::Response Xml(const QByteArray &body)
{
    TestHttpServer::Response r;
    r.contentType = "application/rss+xml";
    r.body = body;
    return r;
}

} // namespace

class NewsfeedsWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        openWindow();
        news = browser->News.get();
    }

    QStringList headlines()
    {
        QStringList titles;
        for (int i = 0; i < news->PageControls().ListViewHeadlines->topLevelItemCount(); ++i)
            titles << news->PageControls().ListViewHeadlines->topLevelItem(i)->text(1);
        return titles;
    }

    QTreeWidgetItem *headline(const QString &title)
    {
        for (int i = 0; i < news->PageControls().ListViewHeadlines->topLevelItemCount(); ++i)
            if (news->PageControls().ListViewHeadlines->topLevelItem(i)->text(1) == title)
                return news->PageControls().ListViewHeadlines->topLevelItem(i);
        return nullptr;
    }

    TNewsModule *news = nullptr;
};

TEST_F(NewsfeedsWebTest, APagesFeedIsPreviewedSubscribedReadFilteredAndLaunched)
{
    const QString story = url(QStringLiteral("/story"));
    server.page("/story", "<html><head><title>Story</title></head><body>the story</body></html>");
    server.route("/news.xml",
                 Xml(Rss("Loop News",
                         Item("Fish &amp; Chips", story.toUtf8(), "Plain words about lunch") +
                             Item("Picture", story.toUtf8() + "?p",
                                  "<![CDATA[<p>Look <IMG src=\"http://127.0.0.1:1/x.png\">"
                                  "<script>document.title='ran'</script></p>]]>") +
                             Item("Sneaky", "javascript:alert(1)", "Script link story"))));
    server.page("/blog",
                "<html><head><title>Blog</title><link rel=\"alternate\" type=\"application/rss+xml\" "
                "title=\"Loop News\" href=\"/news.xml\"></head><body>blog</body></html>");
    ASSERT_TRUE(load(QStringLiteral("/blog"), QStringLiteral("  Blog ")));
    QWidget *feedButton = browser->Widgets.btnRSSAvailable;
    ASSERT_TRUE(waitFor([&] { return tp->Tab().slistNewsfeeds.size() == 1 && !feedButton->isHidden(); }));

    // The feed button opens the page in preview mode on the offered feed.
    QTest::mouseClick(feedButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return news->PageControls().ListViewHeadlines && news->PageControls().ListViewHeadlines->topLevelItemCount() == 3; }));
    EXPECT_TRUE(news->NewsPreviewMode());
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsNewsfeeds);
    EXPECT_EQ(news->PageControls().lblNumFeeds->text(), QStringLiteral("(1 feed available)"));
    EXPECT_EQ(headline(QStringLiteral("Fish & Chips"))->text(5), QStringLiteral("Preview"));
    EXPECT_EQ(news->PageControls().lblItemsDisplayed->text(), QStringLiteral("Preview items loaded: 3"));

    // Subscribing from the preview: the dialog is answered with Save.
    ModalSeam::pushAnswer(ModalAnswer { QDialog::Accepted, {}, {}, -1, false });
    QTest::mouseClick(news->PageControls().btnSubscribe, Qt::LeftButton);
    TFeedRecord saved;
    const QString line = QStringLiteral("Loop News") + QString(100, ' ') + url(QStringLiteral("/news.xml"));
    ASSERT_TRUE(TFeedStore(sUserKvdatDir).Find(line, &saved));
    EXPECT_EQ(saved.url, url(QStringLiteral("/news.xml")));
    EXPECT_EQ(saved.updFreq, QStringLiteral("1 hour"));
    EXPECT_FALSE(saved.manuAdd);
    ASSERT_EQ(news->PageControls().ListViewFeedManager->topLevelItemCount(), 1);
    EXPECT_EQ(news->PageControls().ListViewFeedManager->topLevelItem(0)->text(6), QStringLiteral("No"));

    // Reader mode, and the feed updated by "Selected": its stories come in as unread.
    QTest::mouseClick(news->PageControls().btnChangeNewsMode, Qt::LeftButton);
    EXPECT_FALSE(news->NewsPreviewMode());
    news->PageControls().ListViewFeedManager->setCurrentItem(news->PageControls().ListViewFeedManager->topLevelItem(0));
    QTest::mouseClick(news->PageControls().btnUpdateHighlighted, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !news->NewsFetchBusy() && !news->NewsUpdateBusy(); }));
    ASSERT_EQ(headlines().size(), 3);
    EXPECT_EQ(news->NewsStories().size(), 3);
    EXPECT_EQ(headline(QStringLiteral("Picture"))->text(5), QStringLiteral("Unread"));
    ASSERT_TRUE(TFeedStore(sUserKvdatDir).Find(line, &saved));
    EXPECT_TRUE(saved.lastUpdate.isValid());

    // A plain story shows as text with its link; a story with a picture as HTML, scripts off.
    news->PageControls().ListViewHeadlines->setCurrentItem(headline(QStringLiteral("Fish & Chips")));
    EXPECT_FALSE(news->PageControls().RichEditHyperlink1->isHidden());
    EXPECT_TRUE(news->PageControls().RichEditHyperlink1->toPlainText().contains(QStringLiteral("Plain words about lunch")));
    news->PageControls().ListViewHeadlines->setCurrentItem(headline(QStringLiteral("Picture")));
    ASSERT_FALSE(news->PageControls().pnlBrowserView->isHidden());
    QWebEnginePage *page = news->PageControls().WBNewsfeedDisplay->page();
    auto text = std::make_shared<QString>();
    ASSERT_TRUE(waitFor([&] {
        page->toPlainText([text](const QString &t) { *text = t; });
        return text->contains(QStringLiteral("Look"));
    }));
    QTest::qWait(200);
    EXPECT_NE(page->title(), QStringLiteral("ran"));

    // The filter keeps the matching story and remembers the word once.
    QTest::mouseClick(news->PageControls().chkbxFilterActive, Qt::LeftButton);
    ASSERT_FALSE(news->PageControls().comboFilter->isHidden());
    for (int i = 0; i < 2; ++i) {
        news->PageControls().comboFilter->setEditText(QStringLiteral("chips"));
        QTest::keyClick(news->PageControls().comboFilter->lineEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(headlines(), QStringList { QStringLiteral("Fish & Chips") });
    QFile history(QDir(sUserKvdatDir).filePath(QStringLiteral("newsfilter.dt")));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_EQ(history.readAll(), QByteArray("chips\r\n"));
    QTest::mouseClick(news->PageControls().chkbxFilterActive, Qt::LeftButton);
    ASSERT_EQ(headlines().size(), 3);

    // A story whose link is a script is refused; a web story opens and is marked read.
    const int tabsBefore = browser->Slots.iLayerTabCount[browser->ActiveLayer()];
    news->PageControls().ListViewHeadlines->setCurrentItem(headline(QStringLiteral("Sneaky")));
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    QTest::mouseClick(news->PageControls().btnOpenNewsfeedStoryInTab, Qt::LeftButton);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_TRUE(ModalSeam::shown().first().text.contains(QStringLiteral("cannot be opened")));
    EXPECT_EQ(headline(QStringLiteral("Sneaky"))->text(5), QStringLiteral("Unread"));
    news->PageControls().ListViewHeadlines->setCurrentItem(headline(QStringLiteral("Fish & Chips")));
    QTest::mouseClick(news->PageControls().btnOpenNewsfeedStoryInTab, Qt::LeftButton);
    EXPECT_EQ(headline(QStringLiteral("Fish & Chips"))->text(5), QStringLiteral("Read"));
    ASSERT_TRUE(waitFor([&] {
        return browser->Slots.iLayerTabCount[browser->ActiveLayer()] == tabsBefore + 1 &&
            browser->Slots.pGlobalActiveTP && browser->Slots.pGlobalActiveTP->Tab().sURL == story;
    }));
    QFile read(QDir(sUserKvdatDir).filePath(QStringLiteral("newsread.dt")));
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll().count("\r\n"), 1);
}

// An update by hand does not hold the window while the feed's server answers: the button's
// click is over at once, the window takes the user's input meanwhile (a second update is told
// that one runs), and the stories come in with the answer, the notice and the busy mark gone
// after it.
TEST_F(NewsfeedsWebTest, AnUpdateByHandLeavesTheWindowFreeWhileTheFeedIsFetched)
{
    TestHttpServer::Response slow =
        Xml(Rss("Slow News",
                Item("Late one", "http://s.example/1", "First") + Item("Late two", "http://s.example/2", "Second")));
    slow.delayMs = 1500;
    server.route("/slow.xml", slow);
    TFeedRecord r;
    r.feedLine = QStringLiteral("Slow") + QString(100, ' ') + url(QStringLiteral("/slow.xml"));
    r.name = QStringLiteral("Slow");
    r.url = url(QStringLiteral("/slow.xml"));
    r.updFreq = QStringLiteral("1 hour");
    ASSERT_TRUE(TFeedStore(sUserKvdatDir).Subscribe(r, true));
    QTest::mouseClick(browser->ControlPanel.btnNews, Qt::LeftButton);
    ASSERT_TRUE(
        waitFor([&] { return news->PageControls().ListViewFeedManager && news->PageControls().ListViewFeedManager->topLevelItemCount() == 1; }));
    news->PageControls().ListViewFeedManager->setCurrentItem(news->PageControls().ListViewFeedManager->topLevelItem(0));

    QTest::mouseClick(news->PageControls().btnUpdateHighlighted, Qt::LeftButton);
    // The click is over while the server still holds its answer.
    EXPECT_TRUE(news->NewsFetchBusy());
    EXPECT_TRUE(news->NewsUpdateBusy());
    // The window answers the user meanwhile: "Update All" is refused with the busy text.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    QTest::mouseClick(news->PageControls().btnUpdateFeedsNow, Qt::LeftButton);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_TRUE(ModalSeam::shown().first().text.contains(news->NewsUpdateBusyText()));
    EXPECT_TRUE(news->NewsFetchBusy());

    ASSERT_TRUE(waitFor([&] { return !news->NewsFetchBusy() && !news->NewsUpdateBusy(); }));
    EXPECT_EQ(headlines().size(), 2);
    EXPECT_EQ(news->PageControls().lblItemsDisplayed->text(), QStringLiteral("Stories loaded: 2"));
    EXPECT_EQ(server.hits("/slow.xml"), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(NewsfeedsWebTest, TheTimedBatchFillsStoriesRecordsEachFeedOnceAndLetsAFailingFeedWait)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    // An https feed with a certificate this test trusts.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile cert(QStringLiteral(CORVALON_TEST_CERT_DIR "/loopback-cert.pem"));
    ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
    tls.addCaCertificates(QSslCertificate::fromData(cert.readAll()));
    QSslConfiguration::setDefaultConfiguration(tls);
    const QByteArray secureBody = Rss("Secure", Item("Over TLS", "https://127.0.0.1/tls", "Sent encrypted"));
    LoopbackTlsServer secure("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                             QByteArray::number(secureBody.size()) + "\r\nConnection: close\r\n\r\n" + secureBody);
    ASSERT_TRUE(secure.start());

    server.route("/a.xml",
                 Xml(Rss("Feed A",
                         Item("A one", "http://a.example/1", "First of A") +
                             Item("A two", "http://a.example/2", "Second of A"))));
    const QStringList lines { QStringLiteral("Feed A") + QString(100, ' ') + url(QStringLiteral("/a.xml")),
                              QStringLiteral("Secure") + QString(100, ' ') + secure.url(QStringLiteral("/s.xml")),
                              QStringLiteral("Broken") + QString(100, ' ') + url(QStringLiteral("/status/500")),
                              QStringLiteral("Atomic") + QString(100, ' ') + url(QStringLiteral("/atom.xml")) };
    server.route("/atom.xml", Xml(Atom()));
    TFeedStore store(sUserKvdatDir);
    for (const QString &l : lines) {
        TFeedRecord r;
        r.feedLine = l;
        r.name = l.section(QLatin1Char(' '), 0, 0);
        r.url = l.mid(l.lastIndexOf(QLatin1Char(' ')) + 1);
        r.updFreq = QStringLiteral("1 hour");
        ASSERT_TRUE(store.Subscribe(r, true));
    }
    // The master timer's news step (its two minutes run out) hands the due feeds to the worker.
    news->LoadFeedsFromINI();
    browser->MasterTimer->state.iNextNewsCheckSecs = 0;
    for (int i = 0; i < 100 && !news->BatchRunning(); ++i)
        tick();
    ASSERT_TRUE(news->BatchRunning());
    ASSERT_TRUE(waitFor([&] { return !news->NewsUpdateBusy() && !news->BatchRunning(); }, 60000));

    QStringList titles;
    for (const QString &l : news->NewsStories())
        titles << NewsRules::ParseStoryLine(l).headline;
    EXPECT_EQ(titles, (QStringList { QStringLiteral("A one"), QStringLiteral("A two"), QStringLiteral("Over TLS") }));
    TFeedRecord a, s, broken, atom;
    ASSERT_TRUE(store.Find(lines[0], &a) && store.Find(lines[1], &s) && store.Find(lines[2], &broken) &&
                store.Find(lines[3], &atom));
    // An Atom feed brings no stories and is not counted as updated.
    EXPECT_FALSE(atom.lastUpdate.isValid());
    EXPECT_TRUE(atom.lastCheck.isValid());
    EXPECT_TRUE(a.lastUpdate.isValid());
    EXPECT_TRUE(s.lastUpdate.isValid());
    EXPECT_FALSE(broken.lastUpdate.isValid());
    EXPECT_TRUE(broken.lastCheck.isValid());
    // The failing feed waits for its hour like the others; nothing is due a moment later.
    const QDateTime soon = QDateTime::currentDateTime().addSecs(120);
    for (const TFeedRecord &r : { a, s, broken })
        EXPECT_FALSE(NewsRules::IsFeedDue(r.lastUpdate, r.lastCheck, r.updFreq, soon)) << r.name.toStdString();
    EXPECT_TRUE(NewsRules::IsFeedDue(broken.lastUpdate, broken.lastCheck, broken.updFreq, soon.addSecs(3600)));
    // The batch's own files are gone.
    EXPECT_TRUE(QDir(sUserKvdatDir).entryList({ QStringLiteral("newsupd*") }).isEmpty());
    EXPECT_EQ(news->PageControls().ListViewHeadlines->topLevelItemCount(), 3);
}

// Delete on the focused feed list (a tall Newsfeeds page) removes the selected feed and keeps it
// for the undo ring; the undo menu names the feed as the user wrote it (a name that feeds.ini
// keeps escaped) and its entry brings the feed back into feeds.ini and the list, due at once.
TEST_F(NewsfeedsWebTest, DeleteOnTheFeedListKeepsTheFeedForTheUndoMenu)
{
    const QString feedUrl = url(QStringLiteral("/loop.xml"));
    const QString name = QStringLiteral("Caf\u00e9 Loop");
    const QString line = name + QString(100, ' ') + feedUrl;
    TFeedRecord record;
    record.feedLine = line;
    record.name = name;
    record.url = feedUrl;
    record.source = QStringLiteral("Loop");
    record.updFreq = QStringLiteral("1 hour");
    record.delAfter = QStringLiteral("2 weeks");
    ASSERT_TRUE(TFeedStore(sUserKvdatDir).Subscribe(record, true));

    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    ASSERT_TRUE(waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    QTest::mouseClick(browser->ControlPanel.btnNews, Qt::LeftButton);
    ASSERT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsNewsfeeds);
    ASSERT_GT(browser->Panels.pcPowerTools->height(), 170);
    ASSERT_TRUE(waitFor([&] { return news->PageControls().ListViewFeedManager->topLevelItemCount() == 1; }));
    news->PageControls().ListViewFeedManager->setFocus();
    news->PageControls().ListViewFeedManager->setCurrentItem(news->PageControls().ListViewFeedManager->topLevelItem(0));
    news->PageControls().ListViewFeedManager->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(waitFor([&] { return news->PageControls().ListViewFeedManager->hasFocus(); }));
    QTest::keyClick(news->PageControls().ListViewFeedManager, Qt::Key_Delete);
    EXPECT_EQ(news->PageControls().ListViewFeedManager->topLevelItemCount(), 0);
    EXPECT_FALSE(TFeedStore(sUserKvdatDir).Find(line, nullptr));

    // The undo menu (a click beside the quick spot) names the feed; its entry restores it.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    ModalAnswer restore;
    restore.index = 1; // the newest entry, below "Clear the undo list"
    ModalSeam::pushAnswer(restore);
    QWidget *undo = browser->Widgets.btnUndoBanger.data();
    QTest::mouseClick(undo, Qt::LeftButton, {}, QPoint(undo->width() - 3, undo->height() - 3));
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    const QStringList entries = ModalSeam::shown().first().options;
    ASSERT_GT(entries.size(), 1);
    EXPECT_TRUE(entries.at(1).endsWith(QStringLiteral("Restore deleted Newsfeed - ") + line.left(200).trimmed()))
        << entries.at(1).toStdString();
    TFeedRecord back;
    ASSERT_TRUE(waitFor([&] { return TFeedStore(sUserKvdatDir).Find(line, &back); }));
    EXPECT_EQ(back.url, feedUrl);
    EXPECT_EQ(back.updFreq, QStringLiteral("1 hour"));
    EXPECT_FALSE(back.lastUpdate.isValid());
    ASSERT_TRUE(waitFor([&] { return news->PageControls().ListViewFeedManager->topLevelItemCount() == 1; }));
    EXPECT_EQ(news->PageControls().ListViewFeedManager->topLevelItem(0)->text(0), name);
}

// A subscribed feed that turns out to be an Atom feed: "Selected" says that the reader does not
// read that form, and the feed is not marked as updated (the update brought no stories).
TEST_F(NewsfeedsWebTest, AnAtomFeedsUpdateSaysTheReaderDoesNotReadItAndMarksNothingUpdated)
{
    server.route("/atom.xml", Xml(Atom()));
    const QString line = QStringLiteral("Atomic") + QString(100, ' ') + url(QStringLiteral("/atom.xml"));
    TFeedStore store(sUserKvdatDir);
    TFeedRecord r;
    r.feedLine = line;
    r.name = QStringLiteral("Atomic");
    r.url = url(QStringLiteral("/atom.xml"));
    r.updFreq = QStringLiteral("1 hour");
    ASSERT_TRUE(store.Subscribe(r, true));
    news->LoadFeedsFromINI();
    QTest::keyClick(browser, Qt::Key_N, Qt::AltModifier);
    if (news->NewsPreviewMode())
        QTest::mouseClick(news->PageControls().btnChangeNewsMode, Qt::LeftButton);
    ASSERT_EQ(news->PageControls().ListViewFeedManager->topLevelItemCount(), 1);
    news->PageControls().ListViewFeedManager->setCurrentItem(news->PageControls().ListViewFeedManager->topLevelItem(0));
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    QTest::mouseClick(news->PageControls().btnUpdateHighlighted, Qt::LeftButton);
    // The fetch answers later; the run is over once the update is no longer busy.
    ASSERT_TRUE(waitFor([&] { return !news->NewsFetchBusy() && !news->NewsUpdateBusy(); }));
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_TRUE(ModalSeam::shown().first().text.contains(QStringLiteral("Atom feed"))) << ModalSeam::shown().first().text.toStdString();
    EXPECT_TRUE(headlines().isEmpty());
    TFeedRecord saved;
    ASSERT_TRUE(TFeedStore(sUserKvdatDir).Find(line, &saved));
    EXPECT_FALSE(saved.lastUpdate.isValid());
    EXPECT_TRUE(saved.lastCheck.isValid());
    ModalSeam::reset();
}
