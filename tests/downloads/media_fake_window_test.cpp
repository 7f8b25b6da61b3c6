// The media player's window rules over a player that plays nothing: the labels for media with
// odd names, the volume the first player gets, the small player that shows only while it plays
// and tells while it buffers, the media menu for a playlist of two and from the control panel's
// pictures, the "Building..." notices while My Playlists is built, the message naming the entries
// an opened playlist left out, and the playlist column's splitter.
#include "support/browserfixture.h"
#include "support/busywatch.h"
#include "support/fakemediaplayer.h"
#include "support/openwatch.h"

#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "mainwindow/browsercontrols.h"
#include "platform/modalseam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// Drives the media page, the small player and the playlist column of a real browser window by
// clicks, menu actions and direct calls, and checks the labels, tool tips, visibility and message
// texts that follow. The player behind them is a fake whose status, state and playlist the tests
// set themselves. It comes into being only when a test first loads the player, so `fake` is null
// until then and tests assert it before use. Answers for dialogs go into ModalSeam before the
// click that asks for them, and ModalSeam's growing list of shown requests is what message checks
// read afterwards.
class MediaFakeWindowTest : public BrowserWindowTest
{
protected:
    // The order matters: the window must exist before its media module can be fetched, and the
    // factory must be in place before a test loads a player. The start-up flag is cleared by hand
    // because some behaviour, such as sizing the playlist column, is switched off while it is set.
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        writePrefs({});
        create();
        showAndFinishStartup();
        browser->Run.bStartingUp = false;
        media = browser->Media.get();
        // The module asks this for its player instead of making a real one. The raw pointer is
        // taken before the unique_ptr is returned, since ownership leaves with the return and
        // `fake` only borrows.
        media->UsePlayerFactory([this](QWidget *parent) {
            auto p = std::make_unique<FakeMediaPlayer>(parent);
            fake = p.get();
            return p;
        });
    }

    // Opens `media` as a single file from the media page's button.
    void open(const TMediaItem &item)
    {
        // This command toggles the media page, so a test that wants the player in its small place
        // calls it once more after open().
        media->btnMediaPlayerClick(nullptr);
        // The fake has to exist before the next line writes to it, and loading the player is what
        // makes the factory run. A player already loaded is kept, so settings such as its volume
        // carry over between calls.
        if (!media->Player())
            media->DoInitialMediaPlayerLoad();
        // The names under test come from `item`. The path in the dialog's answer is the same for
        // every call and serves only to get the dialog accepted.
        fake->nextMedia = item;
        ModalAnswer a;
        a.result = 1;
        a.text = QStringLiteral("/media/file.mp3");
        // The answer is queued before the click because the dialog is asked for while the click is
        // being handled.
        ModalSeam::pushAnswer(a);
        QTest::mouseClick(media->PageControls().btnOpenMediaFile, Qt::LeftButton);
    }

    // Three playlists of two entries in the music folder's "My Playlists/".
    void writeMyPlaylists()
    {
        // The global music folder is pointed into the test's own tree, so the menu builder finds
        // these three files and not the user's.
        sMyMusicDir = tree->path(QStringLiteral("music/"));
        const QString dir = sMyMusicDir + QStringLiteral("My Playlists/");
        QDir().mkpath(dir);
        // The files are written out of alphabetical order on purpose of the menu test, which
        // expects Evening, Morning, Night.
        for (const char *name : { "Morning", "Evening", "Night" }) {
            QFile f(dir + QLatin1String(name) + QStringLiteral(".m3u"));
            // A failed ASSERT leaves only this helper, not the test that called it; the failure is
            // still recorded.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#EXTM3U\n/m/a.mp3\n/m/b.mp3\n");
        }
    }

    // Borrowed from the browser window, which owns the module.
    TMediaModule *media = nullptr;
    // Borrowed from the module, which owns the player; null until the factory has run.
    FakeMediaPlayer *fake = nullptr;
};

// The same names go to four places under different rules. The two labels double an ampersand,
// because a QLabel can take a single one as a shortcut mark, while the status line and the tool
// tip keep it single. A missing name also reads differently in each: "n/a", "Unknown Title" and
// "unknown media title".
TEST_F(MediaFakeWindowTest, LabelsForOddMedia)
{
    struct Case
    {
        // The first row is what the medium says of itself; the second is what the window must make
        // of it.
        const char *name, *artist;
        const char *title, *artistLabel, *statusLine, *playHint;
    } cases[] = {
        { "Rock & Roll", "A & B", "Title:  Rock && Roll", "Artist:  A && B", " Playing: Rock & Roll (A & B)",
          "Pause 'Rock & Roll'" },
        { "Solo", "", "Title:  Solo", "Artist:  n/a", " Playing: Solo ", "Pause 'Solo'" },
        { "", "Band", "Title:  n/a", "Artist:  Band", " Playing: Unknown Title (Band)", "Pause 'unknown media title'" },
    };
    for (const Case &c : cases) {
        TMediaItem item;
        item.name = QLatin1String(c.name);
        item.artist = QLatin1String(c.artist);
        item.sourceURL = QStringLiteral("/media/file.mp3");
        open(item);
        ASSERT_TRUE(fake);
        EXPECT_EQ(media->PageControls().lblPlayingSongTitle->text(), QLatin1String(c.title)) << c.name;
        EXPECT_EQ(media->PageControls().lblPlayingArtistName->text(), QLatin1String(c.artistLabel)) << c.name;
        EXPECT_EQ(media->PageControls().lblStatusMediaLine->text(), QLatin1String(c.statusLine)) << c.name;
        EXPECT_EQ(browser->StatusBar.btnPlayMP3small->toolTip(), QLatin1String(c.playHint)) << c.name;
        // A single file shows this fixed caption; a named playlist shows its name here instead, as
        // the menu test for a playlist of two checks.
        EXPECT_EQ(media->PageControls().lblNowPlaying->text(), QStringLiteral("Now Playing"));
    }
    // The first player's volume is raised to a level that can be heard.
    EXPECT_EQ(fake->volume(), 35);
    // Loop mode is on without the test having asked for it.
    EXPECT_TRUE(fake->getMode(QStringLiteral("loop")));
}

// The names a medium gives itself (its tags) show as written: markup in them is not markup, and
// the pictures it names are not read, in the labels nor in their tool tips.
TEST_F(MediaFakeWindowTest, MarkupInAMediumsNamesShowsAsWrittenAndReadsNothing)
{
    // The picture is a real, readable PNG, so if any label took the markup as markup there would
    // be a file to open and the watch would notice.
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("private.png"));
    QImage green(20, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(picture, "PNG"));
    // The watch starts only after the picture is saved; otherwise the test's own write could count
    // as an opening.
    TOpenWatch watch(dir.path());
    ASSERT_TRUE(watch.valid());
    TMediaItem item;
    item.name = QStringLiteral("<img src=\"%1\">Song").arg(picture);
    item.artist = QStringLiteral("<b>Band</b><img src=\"%1\">").arg(picture);
    item.album = QStringLiteral("<img src=\"%1\">").arg(picture);
    item.genre = QStringLiteral("<img src=\"%1\">").arg(picture);
    item.sourceURL = QStringLiteral("/media/file.mp3");
    open(item);
    ASSERT_TRUE(fake);
    // The text must hold the tag character for character, neither escaped nor stripped.
    EXPECT_EQ(media->PageControls().lblPlayingSongTitle->text(), QStringLiteral("Title:  ") + item.name);
    // The tips of the small play and stop controls are collected first; the labels' own tips join
    // them in the loop below.
    QStringList tips { browser->StatusBar.btnPlayMP3small->toolTip(), media->PageControls().miPlayMP3small->toolTip(),
                       media->PageControls().miStopMP3Small->toolTip() };
    // Grabbing a label makes it lay out and paint its text, the point at which rich text would
    // load its pictures. Reading text() alone would not show that.
    for (QLabel *label : { media->PageControls().lblPlayingSongTitle, media->PageControls().lblPlayingArtistName,
                           media->PageControls().lblPlayingAlbum, media->PageControls().lblPlayingGenre,
                           media->PageControls().lblStatusMediaLine, media->PageControls().lblNowPlaying }) {
        (void)label->grab();
        tips << label->toolTip();
    }
    // The tool tips as Qt's tip label shows them.
    for (const QString &text : tips) {
        // A fresh QLabel guesses the format from the text, so a tip that still looks like rich
        // text would be drawn as such here and would open the picture.
        QLabel tip;
        tip.setText(text);
        (void)tip.grab();
    }
    // Comparing with an empty list rather than testing for emptiness makes a failure print the
    // paths that were opened.
    EXPECT_EQ(watch.opened(), QStringList());
}

TEST_F(MediaFakeWindowTest, SmallPlayerShowsOnlyWhileItPlays)
{
    TMediaItem item;
    item.name = QStringLiteral("Song");
    item.sourceURL = QStringLiteral("/media/file.mp3");
    open(item);
    ASSERT_TRUE(fake);
    // One panel hosts the player in both places. Its width tells which: above 140 on the media
    // page, at most 140 in the corner.
    TPanel *host = browser->ControlPanel.pnlWMPlayer1;
    EXPECT_TRUE(host->isVisible());
    EXPECT_GT(host->width(), 140) << "the big player on the media page";
    // Alt+M's command again closes the page: the small player keeps playing at the corner.
    media->btnMediaPlayerClick(nullptr);
    // The move to the corner may need events to run, so the width is waited for before anything
    // about the small place is checked.
    ASSERT_TRUE(waitFor([&] { return host->width() <= 140; }));
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(fake->uiMode(), QStringLiteral("none"));
    // Each round ends with the player playing and visible again, so the second status also starts
    // from a shown panel. The status text is set before the state, so that whatever reacts to the
    // state change already reads the new text. The checks follow without a wait: the panel must
    // change within setState.
    for (const char *status : { "stopped", "READY" }) {
        fake->fakeStatus = QLatin1String(status);
        fake->setState(IMediaPlayer::Stopped);
        EXPECT_FALSE(host->isVisible()) << status;
        fake->fakeStatus = QStringLiteral("Playing");
        fake->setState(IMediaPlayer::Playing);
        EXPECT_TRUE(host->isVisible()) << status;
    }
}

TEST_F(MediaFakeWindowTest, MediaMenuForAPlaylistOfTwo)
{
    // Without a player the menu offers docking only.
    media->BuildMediaPage();
    // Emitting the signal lets the menu bring its entries up to date without popping up, so their
    // texts and visibility can be read with no open menu to dismiss.
    Q_EMIT media->PageControls().popupHDMedia->aboutToShow();
    EXPECT_EQ(media->PageControls().miChangeDocked->text(), QStringLiteral("Dock Media Player"));
    EXPECT_FALSE(media->PageControls().miPlayMP3small->isVisible());
    EXPECT_FALSE(media->PageControls().miStretchToFit->isVisible());
    // Full screen, stretch and shuffle without a player say it is not docked.
    for (auto command : { &TMediaModule::btnShufflePlayClick, &TMediaModule::btnStretchToFitClick,
                          &TMediaModule::btnPlayFullscreenClick }) {
        (media->*command)();
        // The list keeps every request shown so far, so the last entry is the one to read after
        // each command.
        ASSERT_FALSE(ModalSeam::shown().isEmpty());
        EXPECT_TRUE(ModalSeam::shown().constLast().text.contains(QStringLiteral("The media player is not docked.")));
    }

    media->DoInitialMediaPlayerLoad();
    ASSERT_TRUE(fake);
    TMediaPlaylist two;
    two.name = QStringLiteral("Pair");
    two.items = { MakeMediaItem(QStringLiteral("/m/a.mp3")), MakeMediaItem(QStringLiteral("/m/b.mp3")) };
    // The playlist is put straight into the player, past the window's own way of opening one; the
    // next call then has the window take it over.
    fake->setCurrentPlaylist(two);
    media->LoadCurrentWindowsMediaPlayerPlaylistIntoCorvalPlaylistIfNotNil();
    EXPECT_EQ(media->PageControls().lblNowPlaying->text(), QStringLiteral("Playlist:  Pair"));
    // With two entries there is somewhere to go, so the next button is enabled and the menu gains
    // its next and previous entries.
    EXPECT_TRUE(browser->StatusBar.btnNextMP3small->isEnabled());
    Q_EMIT media->PageControls().popupHDMedia->aboutToShow();
    EXPECT_TRUE(media->PageControls().miNextMP3Small->isVisible());
    EXPECT_TRUE(media->PageControls().miPrevMP3Small->isVisible());
    EXPECT_TRUE(media->PageControls().miStretchToFit->isVisible());
    // Shuffle and stretch: the three places agree after each toggle.
    media->PageControls().btnShufflePlay->click();
    EXPECT_EQ(media->PageControls().btnShufflePlay->text(), QStringLiteral("Shuffle Play is On"));
    EXPECT_EQ(media->PageControls().btnShufflePlay2->text(), media->PageControls().btnShufflePlay->text());
    EXPECT_EQ(media->PageControls().miShufflePlay->text(), media->PageControls().btnShufflePlay->text());
    EXPECT_TRUE(fake->getMode(QStringLiteral("shuffle")));
    // The old value is read first, so the check holds whichever way stretching starts out.
    const bool stretched = fake->stretchToFit();
    media->btnStretchToFitClick();
    EXPECT_NE(fake->stretchToFit(), stretched);
    EXPECT_EQ(media->PageControls().miStretchToFit->text(), media->PageControls().btnStretchToFit->text());
}

TEST_F(MediaFakeWindowTest, ControlPanelPicturesOpenTheMediaMenu)
{
    media->BuildMediaPage();
    struct Case
    {
        QWidget *picture;
        const char *name;
    } cases[] = {
        { browser->ToolsFrame.imageCorvalLogoSmallest, "logo" },
        { browser->Widgets.AnimateImage1, "busy animation" },
        { browser->ControlPanel.imageBigThumb, "big thumbnail" },
    };
    // Sends a press with no release, straight to the widget, so the menu has to open on the press
    // itself.
    auto press = [](QWidget *w, Qt::MouseButton button) {
        const QPoint at(5, 5);
        QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.picture) << c.name;
        // The middle button goes first, while the menu is known to be closed.
        press(c.picture, Qt::MiddleButton);
        EXPECT_FALSE(media->PageControls().popupHDMedia->isVisible()) << c.name << ": the middle button opens nothing";
        press(c.picture, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return media->PageControls().popupHDMedia->isVisible(); })) << c.name;
        media->PageControls().popupHDMedia->hide();
        // The menu must be gone before the next picture is tried. If it were still up, the
        // middle-button check would fail and the left-button check would pass without that picture
        // having done anything.
        ASSERT_TRUE(waitFor([&] { return !media->PageControls().popupHDMedia->isVisible(); }));
    }
    EXPECT_EQ(browser->ControlPanel.imageBigThumb->toolTip(),
              QStringLiteral("Click for media player docking and playlist options"));
}

TEST_F(MediaFakeWindowTest, SmallPlayerTellsWhileItBuffers)
{
    TMediaItem item;
    item.name = QStringLiteral("Stream");
    item.sourceURL = QStringLiteral("http://127.0.0.1:1/stream.mp3");
    open(item);
    ASSERT_TRUE(fake);
    TPanel *notice = browser->ControlPanel.pnlLittlePlayerNotification;
    ASSERT_NE(browser->Panels.pnlControls->height(), 32);
    // The big player on the open media page shows its own state: no notice.
    fake->fakeStatus = QStringLiteral("Buffering");
    // The status and state here are the same as in the loop below; only the player's place
    // differs, and that alone decides whether the notice shows.
    fake->setState(IMediaPlayer::Paused);
    EXPECT_FALSE(notice->isVisible());
    // In its small place it tells while it connects or buffers, and stops telling after.
    media->btnMediaPlayerClick(nullptr);
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.pnlWMPlayer1->width() <= 140; }));
    // Both statuses come with the Paused state, and both lead to the same wording. Returning to
    // Playing must hide the notice and empty its text too, and each round leaves it ready for the
    // next.
    for (const char *status : { "Buffering", "Connecting..." }) {
        fake->fakeStatus = QLatin1String(status);
        fake->setState(IMediaPlayer::Paused);
        EXPECT_TRUE(notice->isVisible()) << status;
        EXPECT_EQ(media->PageControls().lblPlayerNotification->text(), QStringLiteral("Downloading...")) << status;
        fake->fakeStatus = QStringLiteral("Playing");
        fake->setState(IMediaPlayer::Playing);
        EXPECT_FALSE(notice->isVisible()) << status;
        EXPECT_TRUE(media->PageControls().lblPlayerNotification->text().isEmpty()) << status;
    }
}

// A playlist file that is a link to /dev/zero was read without end, a named pipe held the window
// until some writer came: each is refused at once, the message says why, and the playlist the
// player had stays.
TEST_F(MediaFakeWindowTest, APlaylistThatIsNoRegularFileIsRefusedAtOnceWithItsReason)
{
    media->btnMediaPlayerClick(nullptr);
    media->DoInitialMediaPlayerLoad();
    ASSERT_TRUE(fake);
    TMediaPlaylist two;
    two.name = QStringLiteral("Pair");
    two.items = { MakeMediaItem(QStringLiteral("/m/a.mp3")), MakeMediaItem(QStringLiteral("/m/b.mp3")) };
    // This playlist is there to be kept: after each refusal the player must still hold "Pair".
    fake->setCurrentPlaylist(two);
    const QString zero = tree->path(QStringLiteral("zero.m3u"));
    // Following the link leads to a device that never reports an end, so reading until the end
    // would not return.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString pipe = tree->path(QStringLiteral("pipe.xspf"));
    // Nothing ever opens the pipe for writing, so an ordinary blocking open for reading would wait
    // forever and hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : { zero, pipe }) {
        ModalAnswer a;
        a.result = 1;
        a.text = path;
        ModalSeam::pushAnswer(a);
        // Requests from earlier rounds stay in the list, so the count before the click tells
        // whether this round added something.
        const qsizetype shownBefore = ModalSeam::shown().size();
        QTest::mouseClick(media->PageControls().btnOpenPlaylist, Qt::LeftButton);
        ASSERT_GT(ModalSeam::shown().size(), shownBefore) << path.toStdString();
        // The file dialog is recorded as a request as well; the last entry is therefore the one
        // that must hold the refusal.
        const QString text = ModalSeam::shown().constLast().text;
        EXPECT_TRUE(text.contains(QStringLiteral("The playlist could not be read:"))) << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("(This is not a regular file (a folder, device or pipe cannot be "
                                                 "opened).)")))
            << text.toStdString();
        ASSERT_TRUE(fake->currentPlaylist());
        EXPECT_EQ(fake->currentPlaylist()->name, QStringLiteral("Pair"));
    }
}

// The entries a playlist's reader leaves out (a scheme the player does not play, an address that
// does not parse, a device) were dropped without a word: opening the playlist from either button
// now says once how many were left out and why, and the entries it kept are the playlist.
TEST_F(MediaFakeWindowTest, OpeningAPlaylistSaysOnceWhichEntriesWereLeftOut)
{
    media->btnMediaPlayerClick(nullptr);
    media->DoInitialMediaPlayerLoad();
    ASSERT_TRUE(fake);
    // One playable entry and twelve that are not. The message counts all twelve but lists ten,
    // void(0) to void(9), and sums up the rest as "(and 2 more)"; so void(10) must not appear in
    // it.
    QByteArray twelve = "#EXTM3U\n/m/a.mp3\n";
    for (int i = 0; i < 12; ++i)
        twelve += "javascript:void(" + QByteArray::number(i) + ")\n";
    // In "mixed.m3u", for example, five entries go in: the script, the address with port 99x and
    // the device are left out, which gives the message's 3, while a.mp3 and c.mp3 stay, which
    // gives `kept` as 2.
    const struct
    {
        const char *name;
        QByteArray text;
        // A pointer to a member of the page controls, so each case can name the button it is
        // opened with; both buttons must report alike.
        QPushButton *TMediaPageControls::*button;
        int kept; // entries in the playlist afterwards
        QStringList shown; // what the one message holds; empty: no message
        QStringList notShown;
    } cases[] = {
        { "mixed.m3u",
          "#EXTM3U\n/m/a.mp3\njavascript:alert(1)\nhttp://example.com:99x/b.mp3\n/dev/zero\n/m/c.mp3\n",
          &TMediaPageControls::btnOpenPlaylist,
          2,
          { QStringLiteral("3 entries of the playlist were left out:"),
            QStringLiteral("javascript:alert(1) (the player does not play it)"),
            QStringLiteral("http://example.com:99x/b.mp3 (not a valid address)"),
            QStringLiteral("/dev/zero (the player does not play it)") },
          {} },
        { "one.xspf",
          "<?xml version=\"1.0\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>"
          "<track><location>data:audio/wav;base64,UklGRg==</location></track>"
          "<track><location>/m/a.mp3</location></track></trackList></playlist>",
          &TMediaPageControls::btnOpenMediaFile,
          1,
          { QStringLiteral("1 entry of the playlist was left out:"),
            QStringLiteral("data:audio/wav;base64,UklGRg== (the player does not play it)") },
          {} },
        { "twelve.m3u",
          twelve,
          &TMediaPageControls::btnOpenPlaylist,
          1,
          { QStringLiteral("12 entries of the playlist were left out:"), QStringLiteral("javascript:void(9)"),
            QStringLiteral("(and 2 more)") },
          { QStringLiteral("javascript:void(10)") } },
        { "whole.m3u",
          "#EXTM3U\n/m/a.mp3\nhttp://example.com/b.mp3\n",
          &TMediaPageControls::btnOpenMediaFile,
          2,
          {},
          {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tree->path(QLatin1String(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        // Closing writes the text out to disk before the window reads the file.
        f.close();
        ModalAnswer a;
        a.result = 1;
        a.text = path;
        ModalSeam::pushAnswer(a);
        const qsizetype shownBefore = ModalSeam::shown().size();
        QTest::mouseClick(media->PageControls().*c.button, Qt::LeftButton);
        ASSERT_TRUE(fake->currentPlaylist());
        EXPECT_EQ(fake->currentPlaylist()->count(), c.kept);
        // The visible list must agree with the player's playlist, with no row for an entry that
        // was left out.
        EXPECT_EQ(browser->FeaturePages.ListView1->topLevelItemCount(), c.kept);
        // Only what this case added is looked at; earlier cases' messages are still in the full
        // list.
        const QList<ModalRequest> shown = ModalSeam::shown().mid(shownBefore);
        // The file dialog, then the one message (or none).
        QStringList messages;
        // Picking by wording drops the file dialog and leaves just the notices, so that "exactly
        // one" can be checked.
        for (const auto &m : shown)
            if (m.text.contains(QStringLiteral("left out")))
                messages << m.text;
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(path)) << messages[0].toStdString();
        for (const QString &part : c.shown)
            EXPECT_TRUE(messages[0].contains(part)) << part.toStdString() << " in " << messages[0].toStdString();
        for (const QString &part : c.notShown)
            EXPECT_FALSE(messages[0].contains(part)) << part.toStdString() << " in " << messages[0].toStdString();
    }
}

// The same from My Playlists: playing a playlist of the user's folder says once what its reader
// left out; one that left out nothing says nothing.
TEST_F(MediaFakeWindowTest, PlayingOneOfMyPlaylistsSaysOnceWhichEntriesWereLeftOut)
{
    writeMyPlaylists();
    QFile f(sMyMusicDir + QStringLiteral("My Playlists/Evening.m3u"));
    // Opening for writing alone empties the file first, so Evening now holds these three entries
    // in place of the two written by the helper. Two of them can be kept.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#EXTM3U\n/m/a.mp3\nv4l2:///dev/video0\n/m/b.mp3\n");
    f.close();
    media->btnMediaPlayerClick(nullptr);
    QTest::mouseClick(media->PageControls().btnMyPlaylists, Qt::LeftButton);
    ASSERT_TRUE(media->MyPlaylistsMenu());
    // The menu object stays usable while hidden; its actions are triggered directly below.
    media->MyPlaylistsMenu()->hide();
    // Finds the playlist's submenu by its caption, triggers its play entry and returns the texts
    // of the requests shown meanwhile. An empty result means nothing was said.
    const auto play = [&](const QString &name) {
        for (QAction *a : media->MyPlaylistsMenu()->actions())
            if (a->text() == name && a->menu())
                for (QAction *b : a->menu()->actions())
                    if (b->text() == QStringLiteral("Play this playlist")) {
                        const qsizetype before = ModalSeam::shown().size();
                        b->trigger();
                        QStringList told;
                        for (const ModalRequest &m : ModalSeam::shown().mid(before))
                            told << m.text;
                        return told;
                    }
        // Without this failure a playlist missing from the menu would look the same as one that
        // played silently, as both give an empty list.
        ADD_FAILURE() << "no " << name.toStdString();
        return QStringList();
    };
    const QStringList evening = play(QStringLiteral("Evening"));
    ASSERT_EQ(evening.size(), 1);
    EXPECT_TRUE(evening[0].contains(QStringLiteral("1 entry of the playlist was left out:")))
        << evening[0].toStdString();
    EXPECT_TRUE(evening[0].contains(QStringLiteral("Evening"))) << evening[0].toStdString();
    EXPECT_TRUE(evening[0].contains(QStringLiteral("v4l2:///dev/video0 (the player does not play it)")))
        << evening[0].toStdString();
    ASSERT_TRUE(fake->currentPlaylist());
    EXPECT_EQ(fake->currentPlaylist()->count(), 2);
    EXPECT_EQ(play(QStringLiteral("Morning")), QStringList());
    // Shows that the silence came from a playlist that really was played, and not from a command
    // that did nothing.
    EXPECT_EQ(fake->currentPlaylist()->name, QStringLiteral("Morning"));
}

TEST_F(MediaFakeWindowTest, MyPlaylistsButtonShowsBuildingWhileTheMenuIsBuilt)
{
    writeMyPlaylists();
    media->btnMediaPlayerClick(nullptr);
    // What the page shows while the build lets events run.
    bool labelShown = false, dockShown = true;
    // The click starts the build, the second function tells whether it is running, and the third
    // takes down what is visible meanwhile. Both flags start with the opposite of what is
    // expected, so they can pass only if the sample was taken.
    ASSERT_TRUE(WatchWhileBusy([&] { QTest::mouseClick(media->PageControls().btnMyPlaylists, Qt::LeftButton); },
                               [&] { return media->BuildingPlaylistsMenu(); },
                               [&] {
                                   labelShown = media->PageControls().lblPlayerNotification3->isVisible();
                                   dockShown = media->PageControls().btnChangeDocked->isVisible();
                               }));
    EXPECT_TRUE(labelShown);
    // The text is read after the build, when the label is already hidden; hiding it does not clear
    // it.
    EXPECT_EQ(media->PageControls().lblPlayerNotification3->text(), QStringLiteral("Building playlist menu..."));
    EXPECT_FALSE(dockShown);
    // After the build: the labels go, the dock button is back and the menu drops down.
    EXPECT_FALSE(media->PageControls().lblPlayerNotification3->isVisible());
    EXPECT_TRUE(media->PageControls().btnChangeDocked->isVisible());
    EXPECT_FALSE(media->BuildingPlaylistsMenu());
    ASSERT_TRUE(media->MyPlaylistsMenu());
    EXPECT_TRUE(waitFor([&] { return media->MyPlaylistsMenu()->isVisible(); }));
    QStringList captions;
    for (QAction *a : media->MyPlaylistsMenu()->actions())
        captions << a->text();
    // The playlists come sorted by name, followed by an entry without text and the closing one.
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(captions, (QStringList { "Evening", "Morning", "Night", "", "Close this menu" }));
    media->MyPlaylistsMenu()->hide();
}

TEST_F(MediaFakeWindowTest, MyPlaylistsFromTheMediaMenuCoversTheSmallPlayerWhileBuilding)
{
    writeMyPlaylists();
    TMediaItem item;
    item.name = QStringLiteral("Song");
    item.sourceURL = QStringLiteral("/media/file.mp3");
    open(item);
    ASSERT_TRUE(fake);
    media->btnMediaPlayerClick(nullptr); // the page closes; the player plays in its small place
    TPanel *host = browser->ControlPanel.pnlWMPlayer1;
    // Both conditions matter: the panel must be small and still shown, or there would be nothing
    // for the notice to cover.
    ASSERT_TRUE(waitFor([&] { return host->width() <= 140 && host->isVisible(); }));
    bool noticeShown = false, playerShown = true;
    // Triggered from the media menu with the page closed, the build reports through a different
    // label than the page's button does, and the player itself is hidden until the build ends.
    ASSERT_TRUE(WatchWhileBusy([&] { media->PageControls().miMyPlaylists->trigger(); },
                               [&] { return media->BuildingPlaylistsMenu(); },
                               [&] {
                                   noticeShown = media->PageControls().lblPlayerNotification2->isVisible();
                                   playerShown = media->MediaPlayerControl()->isVisible();
                               }));
    EXPECT_TRUE(noticeShown);
    EXPECT_FALSE(playerShown);
    EXPECT_FALSE(media->PageControls().lblPlayerNotification2->isVisible());
    EXPECT_TRUE(media->MediaPlayerControl()->isVisible());
    ASSERT_TRUE(media->MyPlaylistsMenu());
    EXPECT_TRUE(waitFor([&] { return media->MyPlaylistsMenu()->isVisible(); }));
    media->MyPlaylistsMenu()->hide();
}

TEST_F(MediaFakeWindowTest, PlaylistColumnSplitterSizesTheColumn)
{
    // The width is fixed because the column's upper limit depends on it: 1200 - 532 = 668 in the
    // cases below.
    browser->resize(1200, 860);
    ASSERT_TRUE(waitFor([&] { return browser->width() == 1200; }, 5000));
    TPanel *column = browser->FeaturePages.pnlPlaylistRight;
    QTreeWidget *list = browser->FeaturePages.ListView1;
    media->btnPlaylistShowHideClick(nullptr); // Alt+L's command
    ASSERT_TRUE(column->isVisible());
    ASSERT_EQ(column->width(), 352);
    QWidget *handle = media->PageControls().splitterPlaylist;
    ASSERT_TRUE(handle->isVisible());
    EXPECT_EQ(handle->mapTo(column, QPoint(0, 0)).x(), 0) << "at the column's left edge";
    // Drags the handle by `dx` pixels.
    auto drag = [&](int dx) {
        const QPoint from = handle->rect().center();
        const QPoint global = handle->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        // The target is kept in screen coordinates, since the handle itself moves with the column
        // during the drag.
        const QPoint to = global + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        // The local position is worked out again here because the move may already have shifted
        // the handle.
        QMouseEvent release(QEvent::MouseButtonRelease, handle->mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
    };
    struct Case
    {
        int dx, width;
        bool listShown;
        const char *what;
    } cases[] = {
        { -100, 452, true, "wider by 100" },
        { 200, 252, true, "narrower by 200" },
        { -500, 668, true, "so wide that the pages keep less than 570: window width - 532" },
        { 2000, 1, false, "to nothing: the list goes" },
    };
    // Each drag starts from the width the one before it left: 352 + 100 = 452, then 452 - 200 =
    // 252, then 252 + 500 = 752 held to 668. The last asks for far less than nothing and ends at
    // 1, where the list is hidden.
    for (const Case &c : cases) {
        drag(c.dx);
        EXPECT_EQ(column->width(), c.width) << c.what;
        EXPECT_EQ(list->isVisible(), c.listShown) << c.what;
        // QRect::right() is the last column inside the rectangle, so one is added to get the edge
        // where the playlist column must begin, with neither gap nor overlap.
        EXPECT_EQ(browser->Widgets.pnlMaster->geometry().right() + 1, column->x()) << c.what << ": the pages follow";
    }
    // Alt+L brings a parked column back with its list.
    media->btnPlaylistShowHideClick(nullptr);
    // The column returns at its starting width of 352, not at the last width it was dragged to.
    EXPECT_EQ(column->width(), 352);
    EXPECT_TRUE(list->isVisible());
    // No sizing while the program starts up.
    browser->Run.bStartingUp = true;
    // Outside start-up this drag would give 452; the width must stay as it was.
    drag(-100);
    browser->Run.bStartingUp = false;
    EXPECT_EQ(column->width(), 352);
}

TEST_F(MediaFakeWindowTest, ToolsMenuOpensTheDownloadWindowAndTheMediaPage)
{
    // Chooses `caption` when the tools button drops its menu.
    auto choose = [](const QString &caption) {
        // The caption is captured by value because the responder is called later, after choose()
        // has returned.
        ModalSeam::setResponder([caption](const ModalRequest &r) {
            ModalAnswer a;
            // A menu is answered with the position of the wanted caption, which must match
            // exactly, leading space included. A caption that is not offered gives -1, the same
            // answer as any other kind of request gets.
            a.index = r.kind == QLatin1String("menu") ? static_cast<int>(r.options.indexOf(caption)) : -1;
            return a;
        });
    };
    choose(QStringLiteral(" Download Manager"));
    QTest::mouseClick(browser->ControlPanel.btnTools, Qt::LeftButton);
    ASSERT_TRUE(browser->Downloads->DownloadWindow());
    EXPECT_TRUE(waitFor([&] { return browser->Downloads->DownloadWindow()->isVisible(); }));
    browser->Downloads->DownloadWindow()->hide();

    choose(QStringLiteral(" Media Player"));
    QTest::mouseClick(browser->ControlPanel.btnTools, Qt::LeftButton);
    // Checked without waiting: the media page must be the active one by the time the click
    // returns.
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsCorvalMedia);
    EXPECT_TRUE(waitFor([&] { return media->PageControls().btnMyPlaylists->isVisible(); }));
    // The responder is held by ModalSeam and not by the fixture, so it is taken out here to keep
    // it from answering later requests.
    ModalSeam::setResponder(nullptr);
}

} // namespace
