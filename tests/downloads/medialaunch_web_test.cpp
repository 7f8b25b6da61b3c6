// The media-launch decision in a real window over the loopback server: with "ask what to do with
// media files" on, a click on an .mp3 link asks once; "always" with "Play URL in Corval's Media
// Window" stores the choice and plays the link in the docked player, and the next click plays it
// without asking. The page itself stays where it was.
#include "support/browserpagefixture.h"
#include "support/fakemediaplayer.h"

#include "downloads/downloadsmodule.h"
#include "downloads/medialaunch.h"
#include "downloads/mediamodule.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "mainwindow/browsercontrols.h"
#include "platform/modalseam.h"

#include <QDialog>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Serves a page with a single .mp3 link and puts a fake player behind the media module, so that a
// test can compare the address handed to the player with the dialogs shown and the page left in
// the window.
class MediaLaunchWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        // The tests open the registry store under this name to check what was kept, so it must not
        // be empty.
        if (sUserName.isEmpty())
            sUserName = QStringLiteral("tester");
        server.page("/links",
                    "<html><head><title>Links</title></head><body>"
                    "<a id='s' href='/m/song.mp3'>song</a></body></html>");
        // The link has a working answer, so zero hits on it later mean that the file was not
        // requested, not that the route was missing.
        TestHttpServer::Response mp3;
        mp3.contentType = "audio/mpeg";
        mp3.body = QByteArray(2000, 'a');
        server.route("/m/song.mp3", mp3);
    }
    void open(bool ask)
    {
        openWindow({ QStringLiteral("ShwActFlDlg=") + (ask ? QStringLiteral("1") : QStringLiteral("0")) });
        browser->Media->UsePlayerFactory([this](QWidget *parent) {
            auto p = std::make_unique<FakeMediaPlayer>(parent);
            // The module owns the player; this pointer only watches it. It stays null until the
            // factory is called, which lets a test see that no player was made.
            fake = p.get();
            return p;
        });
        const QString page = url(QStringLiteral("/links"));
        ASSERT_TRUE(browser->Navigation->Go(wb, page));
        // Both conditions are needed: a complete state alone could still belong to the page before
        // this one.
        ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == page; }));
    }
    // The script runs asynchronously in the page, so callers must wait for the effect of the
    // click.
    void clickSong() { wb->page()->runJavaScript(QStringLiteral("document.getElementById('s').click();")); }
    int asked() const
    {
        int n = 0;
        // Only requests of the file action kind count, so another message box does not disturb the
        // number.
        for (const ModalRequest &r : ModalSeam::shown())
            n += r.kind == QLatin1String("fileAction");
        return n;
    }
    FakeMediaPlayer *fake = nullptr;
};

} // namespace

TEST_F(MediaLaunchWebTest, AskedOnceThenAlwaysPlayedDocked)
{
    open(true);
    ModalAnswer play;
    play.result = MediaLaunch::kPlayDocked;
    play.checked = true; // always do this
    ModalSeam::pushAnswer(play);
    const QString song = url(QStringLiteral("/m/song.mp3"));
    clickSong();
    // The player may not exist until the click has been handled, hence the null check before its
    // address is read.
    ASSERT_TRUE(waitFor([&] { return fake && fake->URL() == song; }));
    EXPECT_EQ(asked(), 1);
    const QList<ModalRequest> shown = ModalSeam::shown();
    EXPECT_EQ(shown.last().text, QStringLiteral("What would you like to do with this MP3 Audio file?"));
    EXPECT_EQ(shown.last().initial, QStringLiteral("song.mp3"));
    // The choice is kept for the file type.
    MediaLaunch::TRegistryFileActionStore store(sUserName);
    const auto stored = store.Read(QStringLiteral(".mp3"));
    ASSERT_TRUE(stored.has_value());
    // The literal pins the code that is kept in the registry, where a changed kPlayDocked would no
    // longer match choices stored earlier.
    EXPECT_EQ(stored->action, 110);
    // The page stays.
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/links")));
    EXPECT_EQ(server.hits("/m/song.mp3"), 0);

    // The next click plays without asking.
    fake->stop();
    // Moves the player off the song first. Its address would otherwise still be the one from the
    // first click, and the wait below would pass before the second click did anything.
    browser->Media->OpenMediaURLInPanel(url(QStringLiteral("/links#other")));
    ASSERT_NE(fake->URL(), song);
    clickSong();
    ASSERT_TRUE(waitFor([&] { return fake->URL() == song; }));
    // The count covers both clicks, so a dialog on the second one would make it 2.
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/links")));
}

TEST_F(MediaLaunchWebTest, CancelStopsTheLinkAndKeepsNothing)
{
    open(true);
    ModalAnswer cancel;
    cancel.result = MediaLaunch::kCancelled;
    ModalSeam::pushAnswer(cancel);
    clickSong();
    ASSERT_TRUE(waitFor([&] { return asked() == 1; }));
    // Nothing signals that a player was not made, so a wrongly started one gets some time to
    // appear before the checks.
    QTest::qWait(300);
    EXPECT_FALSE(fake);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/links")));
    MediaLaunch::TRegistryFileActionStore store(sUserName);
    EXPECT_FALSE(store.Read(QStringLiteral(".mp3")).has_value());
}

TEST_F(MediaLaunchWebTest, TheFileTypeEditorChangesAndResetsAChoice)
{
    // Asking is off here: the editor changes stored choices whatever that setting is.
    open(false);
    QTest::mouseClick(browser->ControlPanel.btnUserPrefs, Qt::LeftButton, {},
                      browser->ControlPanel.btnUserPrefs->rect().center());
    TPageControl *pages = browser->Panels.pcUserPrefs;
    // The tab is found by its page's object name, so the order of the preference pages may change
    // without breaking the test.
    for (int i = 0; i < pages->PageCount(); ++i)
        if (pages->widget(i)->objectName() == QLatin1String("tsMediaFileActions"))
            QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(i).center());
    QTreeWidget *list = browser->PrefPages.ListViewMediaFiles;
    ASSERT_EQ(list->topLevelItemCount(), 46);
    auto *edit = browser->findChild<TImgBtn *>(QStringLiteral("btnEditSelectedFileType"));
    ASSERT_TRUE(edit);
    const auto click = [&] { QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center()); };

    // Nothing selected: the editor says so.
    list->clearSelection();
    click();
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("Please select a file type and try again.")))
        << ModalSeam::shown().last().text.toStdString();

    QTreeWidgetItem *mp3 = list->findItems(QStringLiteral("mp3"), Qt::MatchExactly, 0).value(0);
    ASSERT_TRUE(mp3);
    list->setCurrentItem(mp3);
    ModalAnswer play;
    play.result = QDialog::Accepted;
    // The index is a row of the action list, not a code: row 2 stands for code 110, which is what
    // the store must hold afterwards.
    play.index = 2; // "Play URL in Corval's Media Window"
    ModalSeam::pushAnswer(play);
    click();
    EXPECT_EQ(ModalSeam::shown().last().kind, QStringLiteral("fileTypeEdit"));
    EXPECT_EQ(mp3->text(2), QStringLiteral("Play URL in Corval's Media Window"));
    MediaLaunch::TRegistryFileActionStore store(sUserName);
    ASSERT_TRUE(store.Read(QStringLiteral(".mp3")).has_value());
    EXPECT_EQ(store.Read(QStringLiteral(".mp3"))->action, 110);

    // "(not specified)" removes the choice.
    ModalAnswer reset;
    reset.result = QDialog::Accepted;
    // The last row, whose code is 0, so the store must end up with no entry at all, not one
    // holding 0.
    reset.index = 5;
    ModalSeam::pushAnswer(reset);
    click();
    EXPECT_EQ(mp3->text(2), QStringLiteral("(not specified)"));
    EXPECT_EQ(mp3->text(4), QString());
    EXPECT_FALSE(store.Read(QStringLiteral(".mp3")).has_value());

    // Cancel changes nothing.
    ModalAnswer cancel;
    cancel.result = QDialog::Rejected;
    // The seam is reset before the new answer is pushed, and scripted mode is set again, so that
    // the next dialog takes this Cancel.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    ModalSeam::pushAnswer(cancel);
    click();
    EXPECT_EQ(mp3->text(2), QStringLiteral("(not specified)"));
    EXPECT_FALSE(store.Read(QStringLiteral(".mp3")).has_value());
}
