// The Media Link Downloader over the loopback server: Ctrl+Alt+M lists the media addresses of a
// page and of its frame (each resolved against its own document's address), a double-click
// hands one to the download manager, and a listed XML file is fetched and mined for more.
#include "support/browserpagefixture.h"

#include "downloads/downloadform.h"
#include "downloads/downloadlist.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediaurlsform.h"
#include "foundation/countdown.h"
#include "mainwindow/mastertimer.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Fixture with one small site for the tests here. SetUp registers the responses and opens the
// browser window, showPage() brings a page up, and form() and rows() read what the downloader
// listed.
class MediaLinksWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        // The base setup goes first because the lines below already use the inherited tree and
        // server.
        BrowserPageTest::SetUp();
        // The tests append a bare file name to this path, so it has to keep its trailing slash.
        downloads = tree->path(QStringLiteral("downloads/"));
        QDir().mkpath(downloads);
        server.page("/page",
                    "<html><head><title>Media</title></head><body>"
                    "<a href='/files/guide.pdf'>guide</a> <a href=\"/lists/feed.xml\">feed</a>"
                    "<iframe src='/sub/frame'></iframe></body></html>");
        // The frame sits one folder down on purpose. Its relative "song.mp3" becomes /sub/song.mp3
        // against the frame's own address, but would become /song.mp3 against /page.
        server.page("/sub/frame",
                    "<html><body><a href='song.mp3'>song</a>"
                    "<embed src=\"clip.flv?id=7&amp;q=1\"></body></html>");
        server.page("/plain", "<html><head><title>Plain</title></head><body>nothing here</body></html>");
        TestHttpServer::Response xml;
        xml.contentType = "text/xml";
        // The addresses are absolute and built at run time from the server's own URL. One stands
        // in double quotes and the other in single quotes, so both delimiters are exercised.
        xml.body = "<list><item url=\"" + server.url(QStringLiteral("/x/one.mp3")).toString().toUtf8() +
            "\"/><item url='" + server.url(QStringLiteral("/x/two.mp3")).toString().toUtf8() + "'/></list>";
        server.route("/lists/feed.xml", xml);
        TestHttpServer::Response mp3;
        mp3.contentType = "audio/mpeg";
        // The download test compares the saved file with this length of 3000 bytes.
        mp3.body = QByteArray(3000, 'a');
        server.route("/sub/song.mp3", mp3);
        openWindow({ QStringLiteral("dalshsa=0"), QStringLiteral("defsvfdr=") + downloads });
    }
    // Gives each row as "kind|address" in list order. It dereferences form() unchecked, so call it
    // only once the window exists.
    QStringList rows() const
    {
        QStringList out;
        QTreeWidget *list = form()->ListViewMediaItems;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(TfrmMediaURLs::ColKind) + QLatin1Char('|') +
                    list->topLevelItem(i)->text(TfrmMediaURLs::ColURL);
        return out;
    }
    // Waits for the address as well as the complete state, since the state alone could still
    // belong to the page shown before. A navigation that Go() refuses returns false without
    // waiting.
    bool showPage(const QString &path)
    {
        const QString page = url(path);
        return browser->Navigation->Go(wb, page) &&
            waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == page; });
    }
    // Null as long as no results window was made, which is why the tests check it before they use
    // it.
    TfrmMediaURLs *form() const { return browser->Downloads->MediaURLsWindow(); }
    QString downloads;
};

} // namespace

TEST_F(MediaLinksWebTest, CtrlAltMListsThePageAndItsFrameAndADoubleClickDownloads)
{
    ASSERT_TRUE(showPage(QStringLiteral("/page")));
    QTest::keyClick(browser, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return form() && form()->isVisible(); }));
    // The page's own links come before the frame's. Within the frame the clip precedes the song
    // although the song is first in the HTML, because video extensions are searched before audio
    // ones.
    EXPECT_EQ(rows(),
              (QStringList { "Document, PDF|" + url("/files/guide.pdf"), "Document, XML|" + url("/lists/feed.xml"),
                             "Video, Flash|" + url("/sub/clip.flv?id=7&q=1"),
                             "Audio, Mpeg Layer 3|" + url("/sub/song.mp3") }));
    EXPECT_EQ(form()->lblNumberOfResults->text(), QStringLiteral("Number of media URLs found: 4"));
    QTreeWidget *list = form()->ListViewMediaItems;
    EXPECT_EQ(list->topLevelItem(3)->text(TfrmMediaURLs::ColName), QStringLiteral("song.mp3"));
    // The referer is the top page, even though the song was found in the frame at /sub/frame.
    EXPECT_EQ(list->topLevelItem(3)->text(TfrmMediaURLs::ColReferer), url("/page"));

    // The PDF row: no XML to mine. No row selected: neither command.
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(form()->btnDownloadSelected->isEnabled());
    EXPECT_FALSE(form()->btnProcessSelectedXMLFile->isEnabled());
    list->clearSelection();
    EXPECT_FALSE(form()->btnDownloadSelected->isEnabled());

    // A double-click on the song hands it to the download manager.
    QTreeWidgetItem *song = list->topLevelItem(3);
    // The row must be scrolled into view first: its rectangle is in viewport coordinates, and the
    // clicks below are sent to the viewport at that point.
    list->scrollToItem(song);
    const QPoint at = list->visualItemRect(song).center();
    // The single click comes first because an item view takes a double-click only on the item that
    // was last pressed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QString address = url("/sub/song.mp3");
    // The download window and its row may not exist yet at the first polls, so both are checked
    // for null. Waiting for "Done" keeps the size check below from seeing a partial file.
    ASSERT_TRUE(waitFor([&] {
        TDownloadForm *dl = browser->Downloads->Form();
        QTreeWidgetItem *row = dl ? dl->RowForURL(address) : nullptr;
        return row && row->text(DownloadList::ColStatus) == QLatin1String("Done");
    }));
    EXPECT_EQ(QFileInfo(downloads + QStringLiteral("song.mp3")).size(), 3000);

    // A second search refills the window.
    QTest::keyClick(browser, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return form()->ListViewMediaItems->topLevelItemCount() == 4; }));
}

TEST_F(MediaLinksWebTest, AListedXmlFileIsMinedForMore)
{
    ASSERT_TRUE(showPage(QStringLiteral("/page")));
    browser->Downloads->MediaLinkDownloader1Click(nullptr);
    ASSERT_TRUE(waitFor([&] { return form() && form()->isVisible(); }));
    QTreeWidget *list = form()->ListViewMediaItems;
    list->setCurrentItem(list->topLevelItem(1));
    ASSERT_TRUE(form()->btnProcessSelectedXMLFile->isEnabled());
    const QString done =
        QStringLiteral("2 additional media URLs were discovered in the XML file and added to the list below.");
    // Mining the same file twice adds its two addresses again, as duplicates are not dropped: 4 +
    // 2 rows after the first round, 4 + 4 after the second.
    for (int round = 1; round <= 2; ++round) {
        QTest::mouseClick(form()->btnProcessSelectedXMLFile, Qt::LeftButton);
        // The row count alone is not enough: the label is read next, so mining has to be over too.
        ASSERT_TRUE(waitFor([&] { return list->topLevelItemCount() == 4 + 2 * round && !form()->Mining(); }));
        EXPECT_EQ(form()->lblNumberOfResults->text(), done);
    }
    // Rows 4 and 5 are those of the first round, appended behind the four found on the page.
    EXPECT_EQ(rows().mid(4, 2),
              (QStringList { "Audio, Mpeg Layer 3|" + url("/x/one.mp3"), "Audio, Mpeg Layer 3|" + url("/x/two.mp3") }));
    // The temporary files are gone.
    EXPECT_FALSE(QFileInfo::exists(form()->TempDir + QStringLiteral("tmpdtprs1.tmp")));
}

// The XML file of a row is the page's address: a file: address had Qt's network access read the
// file from the disk (a named pipe held the window, a device was read without end), and a file
// of any length was taken in whole. Only an http or https address is fetched, and only up to
// the window's limit.
TEST_F(MediaLinksWebTest, AnXmlFileThatIsNoWebAddressOrIsTooLongIsNotMined)
{
    const QString local = tree->path(QStringLiteral("private/list.xml"));
    // The file holds a media address, so reading it would show up as a third row.
    WriteTestFile(local, "<list><item url=\"http://private.example/secret.mp3\"/></list>");
    TestHttpServer::Response huge;
    huge.contentType = "text/xml";
    huge.body = "<list><item url=\"" + server.url(QStringLiteral("/x/three.mp3")).toString().toUtf8() + "\"/>";
    // The padding alone is as long as the limit, so the markup around it takes the file over. The
    // address stands before the padding, so mining just the first part would still add a row.
    huge.body += QByteArray(TfrmMediaURLs::kMaxXmlFileBytes, ' ') + "</list>";
    server.route("/lists/huge.xml", huge);
    server.page("/hostile",
                "<html><body><a href=\"" + QUrl::fromLocalFile(local).toEncoded() +
                    "\">mine</a> <a href=\"/lists/huge.xml\">huge</a></body></html>");
    ASSERT_TRUE(showPage(QStringLiteral("/hostile")));
    browser->Downloads->MediaLinkDownloader1Click(nullptr);
    ASSERT_TRUE(waitFor([&] { return form() && form()->isVisible(); }));
    QTreeWidget *list = form()->ListViewMediaItems;
    // Both addresses are listed, the file: one included; the refusal comes only when the row is
    // processed.
    ASSERT_EQ(list->topLevelItemCount(), 2) << rows().join(QLatin1Char(' ')).toStdString();
    for (const QString &address : { QUrl::fromLocalFile(local).toString(), url("/lists/huge.xml") }) {
        // Rows are looked up by address, so the test does not depend on their order.
        const QList<QTreeWidgetItem *> found = list->findItems(address, Qt::MatchExactly, TfrmMediaURLs::ColURL);
        ASSERT_EQ(found.size(), 1) << address.toStdString();
        list->clearSelection();
        list->setCurrentItem(found.first());
        ASSERT_TRUE(form()->btnProcessSelectedXMLFile->isEnabled());
        QTest::mouseClick(form()->btnProcessSelectedXMLFile, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !form()->Mining(); }));
        EXPECT_EQ(form()->lblNumberOfResults->text(), QStringLiteral("Couldn't download the XML file."))
            << address.toStdString();
        EXPECT_EQ(list->topLevelItemCount(), 2) << rows().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(MediaLinksWebTest, APageWithoutMediaOpensNoWindow)
{
    ASSERT_TRUE(showPage(QStringLiteral("/plain")));
    browser->Downloads->MediaLinkDownloader1Click(nullptr);
    // With no window to wait for, the running countdown of the notify panel serves as the sign
    // that the search has ended.
    ASSERT_TRUE(waitFor([&] { return browser->MasterTimer->Ticks(&TCountdowns::iNotifyPanelTicksLeft) > 0; }));
    // Leaves time for a window that would open late, which an immediate check would miss.
    QTest::qWait(300);
    EXPECT_FALSE(form());
}
