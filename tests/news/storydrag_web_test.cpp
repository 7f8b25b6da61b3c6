// Headlines dragged out of the Newsfeeds page with the mouse, in a real main window against a
// loopback server: let go on another tab's page glyph the story loads into that tab, which comes
// to the front; on the add-tab panel it opens in a new tab; either way it is marked read. A story
// whose link is a script is refused and stays unread; a drop elsewhere does nothing.
#include "support/browserpagefixture.h"
#include "support/testenv.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "news/feedstore.h"
#include "news/newsmodule.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QByteArray Item(const QByteArray &title, const QByteArray &link)
{
    return "<item><title>" + title + "</title><link>" + link + "</link><description>about " + title +
        "</description><pubDate>" + InternetDateAgo(2 * 3600) + "</pubDate></item>\n";
}

} // namespace

class StoryDragWebTest : public BrowserPageTest
{
protected:
    QTreeWidgetItem *headline(const QString &title)
    {
        for (int i = 0; i < news->PageControls().ListViewHeadlines->topLevelItemCount(); ++i)
            if (news->PageControls().ListViewHeadlines->topLevelItem(i)->text(1) == title)
                return news->PageControls().ListViewHeadlines->topLevelItem(i);
        return nullptr;
    }

    // Presses on the headline's row, moves the pointer to `target` in steps and lets go there.
    void drag(const QString &title, QWidget *target)
    {
        QTreeWidgetItem *row = headline(title);
        ASSERT_TRUE(row) << title.toStdString();
        QWidget *viewport = news->PageControls().ListViewHeadlines->viewport();
        news->PageControls().ListViewHeadlines->scrollToItem(row);
        const QPoint start = news->PageControls().ListViewHeadlines->visualItemRect(row).center();
        const QPoint end = viewport->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(viewport, start + (end - start) * step / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
    }

    TNewsModule *news = nullptr;
};

TEST_F(StoryDragWebTest, HeadlinesDroppedOnATabOrTheAddTabPanelOpenThere)
{
    serveNamedPages({ "one", "two", "alpha", "beta" });
    server.route("/news.xml", [&] {
        TestHttpServer::Response r;
        r.contentType = "application/rss+xml";
        r.body = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Loop</title>\n" +
            Item("Alpha", url(QStringLiteral("/alpha")).toUtf8()) +
            Item("Beta", url(QStringLiteral("/beta")).toUtf8()) + Item("Sneaky", "javascript:alert(1)") +
            "</channel></rss>";
        return r;
    }());
    openWindow();
    news = browser->News.get();
    TFeedRecord record;
    record.feedLine = QStringLiteral("Loop") + QString(100, ' ') + url(QStringLiteral("/news.xml"));
    record.name = QStringLiteral("Loop");
    record.url = url(QStringLiteral("/news.xml"));
    record.updFreq = QStringLiteral("1 hour");
    record.delAfter = QStringLiteral("2 weeks");
    ASSERT_TRUE(TFeedStore(sUserKvdatDir).Subscribe(record, true));

    // Two tabs: slot 1 with page one, then page two in front.
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    const int second = openTab(QStringLiteral("/two"));
    ASSERT_GT(second, 0);
    ASSERT_NE(browser->Slots.pGlobalActiveTP, tp.data());

    // The Newsfeeds page with the feed's stories.
    QTest::mouseClick(browser->ControlPanel.btnNews, Qt::LeftButton);
    ASSERT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsNewsfeeds);
    ASSERT_TRUE(waitFor([&] { return news->PageControls().ListViewFeedManager->topLevelItemCount() == 1; }));
    news->PageControls().ListViewFeedManager->setCurrentItem(news->PageControls().ListViewFeedManager->topLevelItem(0));
    QTest::mouseClick(news->PageControls().btnUpdateHighlighted, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return news->PageControls().ListViewHeadlines->topLevelItemCount() == 3; }));
    ModalSeam::reset();
    ModalSeam::setScripted(true);

    // Onto the first tab's page glyph: the story loads there and that tab comes to the front.
    ASSERT_TRUE(tp->PageGlyph->isVisible());
    drag(QStringLiteral("Alpha"), tp->PageGlyph);
    ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == url(QStringLiteral("/alpha")); }));
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, tp.data());
    EXPECT_EQ(headline(QStringLiteral("Alpha"))->text(5), QStringLiteral("Read"));
    EXPECT_TRUE(ModalSeam::shown().isEmpty());

    // A script link is refused with a message; nothing loads and the story stays unread.
    drag(QStringLiteral("Sneaky"), tp->PageGlyph);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_TRUE(ModalSeam::shown().first().text.contains(QStringLiteral("cannot be opened")));
    EXPECT_EQ(headline(QStringLiteral("Sneaky"))->text(5), QStringLiteral("Unread"));
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/alpha")));

    // Let go over the headline list itself: nothing happens.
    drag(QStringLiteral("Beta"), news->PageControls().ListViewFeedManager);
    EXPECT_EQ(headline(QStringLiteral("Beta"))->text(5), QStringLiteral("Unread"));

    // Onto the add-tab panel: a new tab opens with the story.
    const int tabs = browser->Slots.iLayerTabCount[browser->ActiveLayer()];
    QWidget *addTab = browser->TabArea.pnlAddTab;
    ASSERT_TRUE(addTab && addTab->isVisible());
    drag(QStringLiteral("Beta"), addTab);
    ASSERT_TRUE(waitFor([&] {
        return browser->Slots.iLayerTabCount[browser->ActiveLayer()] == tabs + 1 && browser->Slots.pGlobalActiveTP &&
            browser->Slots.pGlobalActiveTP->Tab().sURL == url(QStringLiteral("/beta"));
    }));
    EXPECT_EQ(headline(QStringLiteral("Beta"))->text(5), QStringLiteral("Read"));
    EXPECT_EQ(ModalSeam::shown().size(), 1);
}
