// The cache tool's window over a cache folder laid out as the engine writes it: the list's
// right-click menu, single copies, the picture repair, the full-screen view, the players, the
// automatic refresh and "Open With...".
#include "cachetool/cachemanager.h"
#include "cachetool/openwith.h"
#include "foundation/prefstore.h"
#include "platform/loadablemodule.h"
#include "platform/mediaplayer.h"
#include "platform/modalseam.h"
#include "platform/picturefile.h"
#include "support/cacheentryfile.h"
#include "support/testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <functional>

#include <sys/stat.h>

namespace {

// Polls the condition until it holds or `ms` milliseconds have passed. The condition is tested
// before the time, so it gets at least one try. A timeout is returned as false, not reported,
// which is why callers wrap the call in ASSERT_TRUE.
bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        // qWait runs the event loop while it waits. A plain sleep would hold up the window, which
        // lives in this same thread, and the awaited change could not happen.
        QTest::qWait(20);
    }
    return true;
}

// Encodes a one-coloured picture in memory. Tests keep the returned bytes and compare copies with
// them, so the picture is encoded once and not again for the comparison.
QByteArray Picture(const char *format, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(40, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The tick count moves when a test changes `ticks`, so waiting periods can be passed without real
// waiting. The date and time stay real.
class FakeClock : public THelperClock
{
public:
    quint32 ticks = 1000000;
    quint32 GetTickCount() override { return ticks; }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

} // namespace

// Fixture that builds the folder layout and then the window. A test first lays down entries with
// cache(), then calls open(), which creates the tool and lists them; entries added later show up
// after the list is read again.
class CacheToolActions : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        folders.sExeDir = tree->path(QStringLiteral("install/bob/"));
        WriteTestFile(folders.sExeDir + QStringLiteral("Corvalon"), "");
        WriteTestFile(folders.sExeDir + QStringLiteral("CorvalSweepwarden"), "");
        folders.sUserName = QStringLiteral("bob");
        folders.sUserDataDir = tree->path(QStringLiteral("data/bob/"));
        folders.sUserKvdatDir = folders.sUserDataDir + QStringLiteral("kvdat/");
        folders.sVideosDir = tree->path(QStringLiteral("Videos/"));
        folders.sPicturesDir = tree->path(QStringLiteral("Pictures/"));
        folders.sCacheDir = folders.sUserDataDir + QStringLiteral("webcache/");
        // The preferences file lies in the folder set above, so the store is made after the paths
        // are filled in.
        prefs = std::make_unique<TPrefStore>(folders.sUserKvdatDir + QStringLiteral("uprf.ini"));
    }
    void TearDown() override
    {
        // The tool was given a reference to the preferences, so it has to go first. The base class
        // is torn down last, after the objects that use its folders.
        tool.reset();
        prefs.reset();
        TempHomeTest::TearDown();
    }

    void cache(const QByteArray &url, const QByteArray &body,
               const QByteArray &headers = QByteArrayLiteral("HTTP/1.1 200 OK"))
    {
        // The counter gives each entry a new file name of 16 hex digits, padded with zeros, plus
        // "_0": the first is 0000000000000001_0. Without it a second call would overwrite the
        // first entry.
        WriteTestFile(folders.sCacheDir + QStringLiteral("Cache/Cache_Data/%1_0").arg(++entries, 16, 16, QChar('0')),
                      CacheEntryFile(LoopbackCacheKey(url), body, headers));
    }

    // The tool, every type listed whatever its size.
    void open()
    {
        // A second open() in one test builds the new window before the old one is destroyed,
        // because the assignment happens after construction.
        tool = std::make_unique<TfrmCacheMgr>(folders, *prefs, clock);
        // An ASSERT inside a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(tool->FormCreate());
        tool->show();
        // The three size floors would hide the small bodies most tests use, so they are set to 0.
        for (QComboBox *combo :
             { &tool->comboMinMovieSizeCache, &tool->comboMinAudioSizeCache, &tool->comboMinImageSizeCache })
            combo->setCurrentText(QStringLiteral("0"));
        // Tests count rows straight after open(), so the list must be complete once this click
        // returns.
        QTest::mouseClick(&tool->btnCheckAllTypesCache, Qt::LeftButton);
    }

    // Finds a row by the caption in column 0 and returns null when there is none. Fetch the row
    // again after the list has been read again, since its items may have been replaced.
    QTreeWidgetItem *row(const QString &caption)
    {
        for (int i = 0; i < tool->CacheListView.topLevelItemCount(); ++i)
            if (tool->CacheListView.topLevelItem(i)->text(0) == caption)
                return tool->CacheListView.topLevelItem(i);
        return nullptr;
    }

    void select(const QString &caption)
    {
        QTreeWidgetItem *item = row(caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        // Clearing first makes the selection change even when the row is already the current one;
        // otherwise selecting it twice would send no signal and the preview would not run again.
        tool->CacheListView.clearSelection();
        tool->CacheListView.setCurrentItem(item);
    }

    // Right-clicks the selected row and chooses `entry` from the menu that opens.
    void chooseFromMenu(const QString &entry)
    {
        // The menu acts on the current row, so select() or setCurrentItem() must have been called
        // before.
        QTreeWidgetItem *item = tool->CacheListView.currentItem();
        ASSERT_NE(item, nullptr);
        // A point 60 pixels in and 4 down from the row's corner lies on the row's caption area,
        // away from the check box at its left edge.
        const QPoint at = tool->CacheListView.visualItemRect(item).topLeft() + QPoint(60, 4);
        QWidget *viewport = tool->CacheListView.viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        // The event goes to the viewport, where a scroll area receives its mouse and menu events.
        // sendEvent returns after the handler has finished, so the menu has to open without
        // blocking or the wait below would not be reached.
        QApplication::sendEvent(viewport, &click);
        ASSERT_TRUE(waitFor([&] { return tool->popmenuCacheList.isVisible(); }));
        for (QAction *a : tool->popmenuCacheList.actions())
            if (a->text() == entry) {
                // A hidden action is still in the menu's list, so visibility is checked before it
                // is chosen.
                ASSERT_TRUE(a->isVisible()) << entry.toStdString();
                // The entry is made active and confirmed with Return, which goes through the menu
                // as a person's choice does and also closes it.
                tool->popmenuCacheList.setActiveAction(a);
                QTest::keyClick(&tool->popmenuCacheList, Qt::Key_Return);
                return;
            }
        FAIL() << "no menu entry " << entry.toStdString();
    }

    // The tool's folder for files it takes out of the cache.
    static QString toolTempFolder()
    {
        // The process number is part of the name, so the tests of one process share this folder. A
        // test that leaves something in it has to remove it.
        return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
            .filePath(QStringLiteral("cvncache-%1").arg(QCoreApplication::applicationPid()));
    }

    bool menuEntryVisible(const QString &entry)
    {
        // Calls the handler that prepares the menu directly, so the entries are shown or hidden
        // for the current row without opening anything. The result is false both for a hidden
        // entry and for a text the menu does not hold.
        tool->popmenuCacheListPopup();
        for (QAction *a : tool->popmenuCacheList.actions())
            if (a->text() == entry)
                return a->isVisible();
        return false;
    }

    // Members are destroyed in reverse order, so `tool`, declared after the folders, preferences
    // and clock it was built with, goes before them.
    TCacheMgrFolders folders;
    std::unique_ptr<TPrefStore> prefs;
    FakeClock clock;
    std::unique_ptr<TfrmCacheMgr> tool;
    int entries = 0;
};

TEST_F(CacheToolActions, TheRightClickMenuCopiesShowsFullScreenAndDeletes)
{
    const QByteArray jpeg = Picture("JPEG", 800, 600);
    // The body is 5 + 30000 = 30005 bytes, the number that appears later in the copy's name,
    // "clip-30005.flv".
    QByteArray flv = QByteArray("FLV\x01\x05", 5) + QByteArray(30000, 'v');
    cache("http://127.0.0.1:8080/p/photo.jpg", jpeg);
    cache("http://127.0.0.1:8080/v/clip", flv);
    cache("http://127.0.0.1:8080/d/paper.pdf", "%PDF-1.4\n%%EOF\n");
    open();
    ASSERT_EQ(tool->CacheListView.topLevelItemCount(), 3);

    // A picture: small preview resampled into the panel, its size named; full screen from the menu.
    select(QStringLiteral("photo.jpg"));
    EXPECT_EQ(tool->lblSizeDimensionsCache.text(), QStringLiteral("800w x 600h"));
    // The preview keeps the picture's shape: 800 by 600 reduced to a height of 72 gives a width of
    // 96.
    EXPECT_EQ(tool->imagePicCache.pixmap().size(), QSize(96, 72));
    EXPECT_TRUE(menuEntryVisible(QStringLiteral("Fullscreen Preview")));
    chooseFromMenu(QStringLiteral("Fullscreen Preview"));
    ASSERT_TRUE(waitFor([&] { return tool->FullScreenView() && tool->FullScreenView()->isVisible(); }));
    QTest::keyClick(tool->FullScreenView(), Qt::Key_Escape);
    // The view must be let go of, not merely hidden, after Escape. This can happen in a later turn
    // of the event loop, hence the wait.
    ASSERT_TRUE(waitFor([&] { return tool->FullScreenView() == nullptr; }));

    // Copy to the group target folder: a name that says its type, never over another file.
    chooseFromMenu(QStringLiteral("Copy to Group Target Folder"));
    EXPECT_EQ(tool->lblFilesCopiedCache.text(), QStringLiteral("File copied to Group Target Folder."));
    select(QStringLiteral("clip"));
    // A movie row must not offer the picture view. The row was selected just above, and the menu
    // is prepared afresh for it.
    EXPECT_FALSE(menuEntryVisible(QStringLiteral("Fullscreen Preview")));
    chooseFromMenu(QStringLiteral("Copy to Group Target Folder"));
    chooseFromMenu(QStringLiteral("Copy to Group Target Folder"));
    // The group target is the videos folder, also for the picture. "photo.jpg" already tells its
    // type and keeps its name; "clip" does not and gets its size and ending. The second copy of
    // the clip finds that name taken and becomes "(2)".
    for (const auto &[name, bytes] :
         { std::pair { QStringLiteral("photo.jpg"), jpeg }, std::pair { QStringLiteral("clip-30005.flv"), flv },
           std::pair { QStringLiteral("clip-30005 (2).flv"), flv } }) {
        QFile copy(folders.sVideosDir + name);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(copy.readAll(), bytes) << name.toStdString();
    }

    // Delete: the entry goes and the list is read again (no browser holds the cache).
    select(QStringLiteral("paper.pdf"));
    chooseFromMenu(QStringLiteral("Delete"));
    // The count is read without waiting, so deleting and reading the list again must both be done
    // when the menu choice returns.
    EXPECT_EQ(tool->CacheListView.topLevelItemCount(), 2);
    EXPECT_EQ(row(QStringLiteral("paper.pdf")), nullptr);
}

TEST_F(CacheToolActions, APictureUnderAWrongExtensionIsRepairedOnlyWhenAsked)
{
    const QByteArray png = Picture("PNG", 60, 40);
    cache("http://127.0.0.1:8080/p/logo.gif", png);
    open();
    // The row is listed as a GIF by its name, so the GIF filter has to be off before the scan.
    tool->cbxExcludeGIFsCache.setChecked(false);
    tool->ScanCache(-9);
    select(QStringLiteral("logo.gif"));
    EXPECT_EQ(tool->lblSizeDimensionsCache.text(), QStringLiteral("error - possible .ext mismatch"));
    // With the repair switched off the mismatch is reported but no repaired file may be written.
    EXPECT_FALSE(QFile::exists(folders.sVideosDir + QStringLiteral("TempImageExtFixed.png")));

    tool->cbxAutofixBadPicExts.setChecked(true);
    // The row is already current, so the selection is cleared to make the preview run again with
    // the new setting.
    tool->CacheListView.clearSelection();
    select(QStringLiteral("logo.gif"));
    EXPECT_EQ(tool->lblFixedExtCache.text(), QStringLiteral("fixed bad extension (to PNG)"));
    EXPECT_TRUE(tool->lblFixedExtCache.isVisible());
    EXPECT_EQ(tool->lblSizeDimensionsCache.text(), QStringLiteral("60w x 40h"));
    QFile fixed(folders.sVideosDir + QStringLiteral("TempImageExtFixed.png"));
    ASSERT_TRUE(fixed.open(QIODevice::ReadOnly));
    // The repair changes the extension of a copy, not the data: the new file holds the same bytes
    // as the entry.
    EXPECT_EQ(fixed.readAll(), png);

    // The large preview takes the movie area and shows the picture again; the small one returns.
    QTest::mouseClick(&tool->cbxPreviewImagesCacheLarge, Qt::LeftButton);
    // The same panel is moved into the movie area rather than a second one being shown, so code
    // that places it must not assume a fixed parent.
    EXPECT_EQ(tool->pnlPicCache.parentWidget(), &tool->pnlVideoCache);
    EXPECT_EQ(tool->pnlPicCache.size(), tool->pnlVideoCache.size());
    // The picture is smaller than the large area and is not enlarged: it stays 60 by 40.
    EXPECT_EQ(tool->imagePicCache.pixmap().size(), QSize(60, 40));
    QTest::mouseClick(&tool->cbxPreviewImagesCacheSmall, Qt::LeftButton);
    EXPECT_EQ(tool->pnlPicCache.size(), QSize(110, 74));
    EXPECT_EQ(tool->lblSizeDimensionsCache.text(), QStringLiteral("60w x 40h"));
}

// The window's two players are made with it; Qt Multimedia comes with the first movie played.
TEST_F(CacheToolActions, QtMultimediaIsLoadedWithTheFirstMovieNotWithTheWindow)
{
    // A loaded library stays loaded for the life of the process, so the check for "not yet loaded"
    // means something just in a process where no earlier test played a movie.
    if (PlatformModules::isLoaded("multimedia"))
        GTEST_SKIP() << "an earlier test of this process loaded it (ctest runs each on its own)";
    ScriptedDialogs dialogs;
    // The name says Flash, but the first four bytes send the entry to WMPlayer1, the player that
    // needs Qt Multimedia.
    cache("http://127.0.0.1:8080/v/talk.flv", QByteArray("\x30\x26\xB2\x75", 4) + QByteArray(100000, 'w'));
    open();
    // The Flash player object exists as soon as the window does, yet creating it must not load the
    // library.
    ASSERT_TRUE(tool->ShockwaveFlash1);
    EXPECT_FALSE(PlatformModules::isLoaded("multimedia"));
    select(QStringLiteral("talk.flv"));
    // WMPlayer1 is null until something is played in it, and selecting the row is enough to create
    // it.
    ASSERT_NE(tool->WMPlayer1, nullptr);
    EXPECT_TRUE(PlatformModules::isLoaded("multimedia"));
}

TEST_F(CacheToolActions, MoviesAndSoundsGoToTheirPlayersAfterTheirHeadersAreChecked)
{
    // Puts the dialogs under the test's control, so a message is recorded and does not wait for a
    // person to close it.
    ScriptedDialogs dialogs;
    QByteArray wmv = QByteArray("\x30\x26\xB2\x75", 4) + QByteArray(100000, 'w');
    QByteArray mp3 = QByteArray("ID3\x03", 4) + QByteArray(100000, 'm');
    cache("http://127.0.0.1:8080/v/talk.flv", wmv);
    cache("http://127.0.0.1:8080/a/tune.mp3", mp3);
    open();

    // A small sound is no movie: refused with what its header says.
    select(QStringLiteral("tune.mp3"));
    // ASSERT rather than EXPECT, because the next lines read element 0 of the list.
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_EQ(ModalSeam::shown().at(0).title, QStringLiteral("Corvalon Stashprobe and Media Tool - Not a Movie File"));
    EXPECT_TRUE(ModalSeam::shown().at(0).text.contains(QStringLiteral("is actually \"MP3\"")));
    EXPECT_EQ(tool->WMPlayer1, nullptr);

    // A movie row whose bytes are the media player's: played there, from a file of its own.
    select(QStringLiteral("talk.flv"));
    // Still one message in total: handing the movie to the other player happens without asking.
    EXPECT_EQ(ModalSeam::shown().size(), 1);
    ASSERT_NE(tool->WMPlayer1, nullptr);
    const QString played = tool->WMPlayer1->URL();
    // The row says "talk.flv", but the extracted file is named after what the bytes are, so the
    // player is given a matching ending.
    EXPECT_TRUE(played.endsWith(QStringLiteral(".wmv"))) << played.toStdString();
    // The player may report a plain path or a file URL. The converted form is used when it yields
    // a local path, otherwise the text as it stands.
    QFile extract(QUrl::fromUserInput(played).toLocalFile().isEmpty() ? played
                                                                      : QUrl::fromUserInput(played).toLocalFile());
    ASSERT_TRUE(extract.open(QIODevice::ReadOnly)) << played.toStdString();
    EXPECT_EQ(extract.readAll(), wmv);
    // The Flash player must hold nothing, or both players would be working on the same row.
    EXPECT_TRUE(tool->ShockwaveFlash1->URL().isEmpty());

    // The larger player: on a screen too low for it, the person is told and nothing changes.
    const int before = int(ModalSeam::shown().size());
    QTest::mouseClick(&tool->lblLargePlayerCache, Qt::LeftButton);
    // Which half runs depends on the machine's screen, so both outcomes are covered. On a tall
    // enough screen a second click must bring back exactly the starting size, 482 by 392.
    if (tool->screen()->size().height() < 768) {
        ASSERT_EQ(ModalSeam::shown().size(), before + 1);
        EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("at least 1024w x 768h")));
        EXPECT_EQ(tool->pnlVideoCache.size(), QSize(482, 392));
    } else {
        EXPECT_EQ(tool->pnlVideoCache.size(), QSize(860, 514));
        EXPECT_EQ(tool->lblLargePlayerCache.text(), QStringLiteral("switch to small player"));
        QTest::mouseClick(&tool->lblLargePlayerCache, Qt::LeftButton);
        EXPECT_EQ(tool->pnlVideoCache.size(), QSize(482, 392));
    }

    // Selecting another row stops the player and lets go of its media.
    select(QStringLiteral("tune.mp3"));
    // An empty URL shows that the player has released the extracted file, not just paused it.
    EXPECT_TRUE(tool->WMPlayer1->URL().isEmpty());
}

// "Open a non-cache file..." on a named pipe held the window until some writer came, on a link to
// a device read it without end, and read a picture of any length whole; an .asx playlist that is
// one of them was not opened without a word. Each is refused at once with the reason.
TEST_F(CacheToolActions, AnOpenedFileThatIsNoRegularFileOrTooLongIsRefusedWithItsReason)
{
    ScriptedDialogs dialogs;
    open();
    const QString folder = tree->path(QStringLiteral("outside/"));
    QDir().mkpath(folder);
    const QString pipe = folder + QStringLiteral("pipe.jpg");
    // The pipe has no writer, and opening it for reading in the usual way would block. It must
    // therefore be recognised before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = folder + QStringLiteral("zero.png");
    // The link has a picture's name and its target delivers bytes without end, so the check has to
    // follow the link to what it points at.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString big = folder + QStringLiteral("big.png");
    ASSERT_TRUE(QImage(60, 40, QImage::Format_RGB32).save(big, "PNG"));
    // The file starts as a good PNG and is then stretched to one byte over the limit. Its
    // beginning is valid, so nothing but the length can be the reason for refusing it.
    ASSERT_TRUE(QFile::resize(big, kMaxPictureFileBytes + 1));
    const QString list = folder + QStringLiteral("list.asx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    const QString notRegular =
        QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened).");
    const auto choose = [&](const QString &path) {
        ModalAnswer a;
        a.result = 1;
        a.text = path;
        // The answer is queued before the click, because the file dialog asks for it while the
        // click is still being handled.
        ModalSeam::pushAnswer(a);
        QTest::mouseClick(&tool->btnOpenFileCache, Qt::LeftButton);
    };
    const struct
    {
        QString path;
        QString why;
    } pictures[] = { { pipe, notRegular },
                     { zero, notRegular },
                     { big, QStringLiteral("The file is larger than 128 MB.") } };
    for (const auto &c : pictures) {
        choose(c.path);
        // The label is read directly after the click. The reason must be there by then, and a
        // reader that blocked would stop the test here.
        EXPECT_EQ(tool->lblSizeDimensionsCache.text(), c.why) << c.path.toStdString();
    }
    // A playlist's failure is told in a message and not in the label, so the messages are counted
    // from here.
    const qsizetype shown = ModalSeam::shown().size();
    choose(list);
    ASSERT_EQ(ModalSeam::shown().size(), shown + 2); // the file dialog and the message
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("The playlist could not be read:")));
    // The reason is the same text as for the pictures, set in parentheses after the general
    // sentence.
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QLatin1Char('(') + notRegular + QLatin1Char(')')))
        << ModalSeam::shown().last().text.toStdString();
}

TEST_F(CacheToolActions, TheWindowShowsTheProgramsIcon)
{
    open();
    EXPECT_FALSE(tool->windowIcon().isNull());
    // The icon is expected to carry a 48 by 48 size of its own; a non-null icon alone would not
    // prove that.
    EXPECT_TRUE(tool->windowIcon().availableSizes().contains(QSize(48, 48)));
}

TEST_F(CacheToolActions, WebmAndOggEntriesAreListedAsMoviesAndSoundsUnderTheDefaultFilters)
{
    // The literal is cut at 30 bytes: 15 for the status line, one zero and 14 for "Content-Type:
    // ". The type follows, and two zeros end the block.
    auto headers = [](const char *type) {
        return QByteArray("HTTP/1.1 200 OK\0Content-Type: ", 30) + type + QByteArray("\0\0", 2);
    };
    const QByteArray webm = QByteArray("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm\x42\x87", 18);
    const QByteArray ogg = QByteArray("OggS\x00\x02", 6) + QByteArray(20, '\0') + QByteArray("\x01\x1E\x01vorbis", 9);
    cache("http://127.0.0.1:8080/v/clip.webm", webm + QByteArray(600000, 'v'), headers("video/webm"));
    cache("http://127.0.0.1:8080/a/song.ogg", ogg + QByteArray(60000, 'a'), headers("audio/ogg"));
    // A sound stream without an extension, its bytes plain: its content type tells.
    cache("http://127.0.0.1:8080/stream?id=7", QByteArray(60000, 's'), headers("audio/webm"));
    // Bytes and content type of no movie or sound: still among the others, which the default
    // filters leave out.
    cache("http://127.0.0.1:8080/blob.bin", QByteArray(600000, 'b'), headers("application/octet-stream"));

    // The tool as it starts, with its own type boxes and minimum sizes.
    tool = std::make_unique<TfrmCacheMgr>(folders, *prefs, clock);
    // open() is not used here because it sets the size floors to 0 and checks all the types, which
    // would hide what the default filters do.
    ASSERT_TRUE(tool->FormCreate());
    tool->show();
    // These state the defaults the test rests on. If a default changes, it stops here with a clear
    // cause instead of at a wrong row count.
    ASSERT_TRUE(tool->cbxCacheMovieFiles.isChecked());
    ASSERT_TRUE(tool->cbxCacheMusicFiles.isChecked());
    ASSERT_FALSE(tool->cbxAllOthersCache.isChecked());
    tool->ScanCache(-9);
    EXPECT_EQ(tool->lblCacheFilesFound.text(), QStringLiteral("Matching Files in Cache:"));
    // Four entries were written, and the one of no known type is left out.
    EXPECT_EQ(tool->lblNumCacheFiles.text(), QStringLiteral("3"));
    struct Row
    {
        const char *caption, *code, *description;
    };
    // The caption of the third row is "stream": the query "?id=7" is not part of it, so neither
    // name nor bytes help and the code comes from the content type.
    for (const Row &r : { Row { "clip.webm", "WEBM", "Video, WebM" }, Row { "song.ogg", "OGG", "Audio, Ogg" },
                          Row { "stream", "WEBA", "Audio, WebM" } }) {
        QTreeWidgetItem *item = row(QLatin1String(r.caption));
        ASSERT_NE(item, nullptr) << r.caption;
        EXPECT_EQ(item->text(1), QLatin1String(r.code)) << r.caption;
        EXPECT_EQ(item->text(2), QLatin1String(r.description)) << r.caption;
    }
    EXPECT_EQ(row(QStringLiteral("blob.bin")), nullptr);

    // The size floors hold for them as for every movie and sound: the movie is below 1000 KB.
    tool->comboMinMovieSizeCache.setCurrentText(QStringLiteral("1000"));
    // The movie has 600000 + 18 bytes, about 586 KB, which is under the new floor of 1000. The
    // sound has just 60035 bytes but stays, because sounds have a floor of their own.
    tool->ScanCache(-9);
    EXPECT_EQ(row(QStringLiteral("clip.webm")), nullptr);
    EXPECT_NE(row(QStringLiteral("song.ogg")), nullptr);

    // With every type shown, the plain entry is the one left among the others.
    open();
    ASSERT_NE(row(QStringLiteral("blob.bin")), nullptr);
    EXPECT_EQ(row(QStringLiteral("blob.bin"))->text(1), QStringLiteral("OTHER"));
}

TEST_F(CacheToolActions, AutomaticRefreshWaitsWhileThePersonWorksInTheList)
{
    cache("http://127.0.0.1:8080/d/one.pdf", "%PDF-1.4 one");
    open();
    // The click switches on both the period box and the timer.
    tool->cbxAutoRefreshCache.click();
    EXPECT_TRUE(tool->comboAutoRefCacheSecs.isEnabled());
    EXPECT_TRUE(tool->timerAutoRefresh.isActive());
    tool->comboAutoRefCacheSecs.setCurrentText(QStringLiteral("15"));
    EXPECT_EQ(tool->iRefreshPeriodMs, 15000);
    // Written after the list was read, so its appearance as a second row is the sign that a
    // refresh took place.
    cache("http://127.0.0.1:8080/d/two.pdf", "%PDF-1.4 two");

    // A click in the list every 10 s: no refresh.
    for (int i = 0; i < 4; ++i) {
        // Each round moves the clock 10 s, less than the 15 s period, and the click that follows
        // starts the period anew. After four rounds 40 s have gone by without a refresh, which
        // would not hold if the clicks were not counted.
        clock.ticks += 10000;
        // The timer's handler is called by hand. A real timeout in between does no harm, since it
        // would see the same tick count.
        tool->timerAutoRefreshTimer();
        EXPECT_EQ(tool->CacheListView.topLevelItemCount(), 1) << i;
        QTest::mouseClick(tool->CacheListView.viewport(), Qt::LeftButton, {},
                          tool->CacheListView.visualItemRect(tool->CacheListView.topLevelItem(0)).topLeft() +
                              QPoint(60, 4));
    }
    // 5 s after the last click leave 15 - 5 = 10 s, the number in the text.
    clock.ticks += 5000;
    tool->timerAutoRefreshTimer();
    EXPECT_EQ(tool->lblAutoRefreshCountDown.text(), QStringLiteral("Auto refresh in 10 seconds"));

    // Left alone for the period: the list is read again.
    clock.ticks += 10000;
    // Exactly 15 s have now passed since the last click, so reaching the period is enough; it need
    // not be exceeded.
    tool->timerAutoRefreshTimer();
    EXPECT_EQ(tool->lblAutoRefreshCountDown.text(), QStringLiteral("Auto refresh complete."));
    EXPECT_EQ(tool->CacheListView.topLevelItemCount(), 2);

    tool->cbxAutoRefreshCache.click();
    EXPECT_FALSE(tool->timerAutoRefresh.isActive());
    EXPECT_FALSE(tool->lblAutoRefreshCountDown.isVisible());
}

TEST_F(CacheToolActions, OpenWithStartsTheChosenProgramWithTheFileAsOneArgument)
{
    // A desktop entry for PNG pictures whose program writes down the arguments it was given.
    const QString record = tree->path(QStringLiteral("args.txt"));
    const QString program = tree->path(QStringLiteral("bin/record-args"));
    // The script writes each argument on a line of its own, so the number of lines shows whether
    // the file's path arrived in one piece.
    WriteTestFile(
        program,
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(record).toUtf8());
    // A written file is not executable by itself, and without this permission the program could
    // not be started.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString apps = tree->path(QStringLiteral("share/"));
    WriteTestFile(apps + QStringLiteral("applications/viewer.desktop"),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=A Picture Viewer\nExec=\"%1\" --view %f\n"
                                 "MimeType=image/png;\n")
                      .arg(program)
                      .toUtf8());
    // This entry handles PNG as well, but NoDisplay=true must keep it out of the choice.
    WriteTestFile(
        apps + QStringLiteral("applications/hidden.desktop"),
        "[Desktop Entry]\nType=Application\nName=Hidden\nExec=true %f\nMimeType=image/png;\nNoDisplay=true\n");
    // Desktop entries are looked for in "applications" below this folder. It is set before the
    // menu entry is used, so the viewer above is among those found.
    qputenv("XDG_DATA_HOME", apps.toUtf8());

    const QByteArray png = Picture("PNG", 30, 30);
    // The name holds a quote, a percent code, a semicolon and a command substitution. These would
    // break or change the argument if the command line went through a shell.
    cache("http://127.0.0.1:8080/p/it's%20a;$(pic).png", png);
    open();
    ScriptedDialogs dialogs;
    ModalAnswer first;
    // Answers the choice dialog with its first option, which the check below proves to be the
    // viewer.
    first.index = 0;
    ModalSeam::pushAnswer(first);
    ASSERT_EQ(tool->CacheListView.topLevelItemCount(), 1);
    tool->CacheListView.setCurrentItem(tool->CacheListView.topLevelItem(0));
    chooseFromMenu(QStringLiteral("Open With..."));
    ASSERT_GE(ModalSeam::shown().size(), 1);
    EXPECT_EQ(ModalSeam::shown().at(0).kind, QStringLiteral("choice"));
    EXPECT_EQ(ModalSeam::shown().at(0).options.value(0), QStringLiteral("A Picture Viewer"));
    EXPECT_FALSE(ModalSeam::shown().at(0).options.contains(QStringLiteral("Hidden")));
    // The viewer runs as a separate process, so its record appears some time later. The shell
    // creates the file empty before writing, hence the test for size and not for existence.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(record).size() > 0; }));
    QFile args(record);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList given = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two arguments, the option and the path: nothing in the name was split or expanded. The
    // semicolon is gone because the tool leaves it out of the file's name.
    ASSERT_EQ(given.size(), 2);
    EXPECT_EQ(given.at(0), QStringLiteral("--view"));
    EXPECT_TRUE(given.at(1).endsWith(QStringLiteral("it's%20a$(pic).png"))) << given.at(1).toStdString();
    QFile opened(given.at(1));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), png);
    opened.close();

    // The file given to the viewer outlives the tool; nothing else of the tool's is left.
    tool.reset();
    EXPECT_TRUE(QFileInfo::exists(given.at(1)));
    // Hidden entries are listed too, and the names are joined, so a single leftover of any kind
    // makes the texts differ and is named in the failure.
    EXPECT_EQ(QDir(toolTempFolder())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .join(u'|')
                  .toStdString(),
              QFileInfo(given.at(1)).fileName().toStdString());
    // The tool leaves this file on purpose, so the test clears it away. Another test of the same
    // process would otherwise find the shared folder still there.
    QDir(toolTempFolder()).removeRecursively();
}

TEST_F(CacheToolActions, CookiesAreRowsOfTheirHostAndPathCopiedAsTextAndDeleted)
{
    const QString db = folders.sUserDataDir + QStringLiteral("webdata/Cookies");
    QDir().mkpath(folders.sUserDataDir + QStringLiteral("webdata"));
    {
        // The block ends the lives of the connection and the query before removeDatabase, which Qt
        // requires to be called when nothing uses the connection any more. Its own name keeps it
        // apart from connections the tool opens.
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        sql.setDatabaseName(db);
        ASSERT_TRUE(sql.open());
        QSqlQuery q(sql);
        ASSERT_TRUE(q.exec("CREATE TABLE cookies (host_key TEXT, path TEXT, name TEXT, value TEXT, "
                           "last_access_utc INTEGER)"));
        ASSERT_TRUE(q.exec("INSERT INTO cookies VALUES ('.www.example.com', '/', 'sid', 'abc', 13300000000000000), "
                           "('.www.example.com', '/', 'lang', 'en', 13300000000000000), "
                           "('shop.example.org', '/cart', 'c', '', 13300000000000000)"));
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    cache("http://127.0.0.1:8080/d/one.pdf", "%PDF-1.4 one");
    open();
    // With the other types unchecked, the PDF entry written above must not be listed, so the count
    // shows the filter as well as the grouping.
    QTest::mouseClick(&tool->btnUncheckAllTypesCache, Qt::LeftButton);
    tool->cbxCookiesCache.click();
    ASSERT_EQ(tool->CacheListView.topLevelItemCount(), 2);
    QTreeWidgetItem *www = row(QStringLiteral("www.example.com"));
    ASSERT_NE(www, nullptr);
    EXPECT_EQ(www->text(2), QStringLiteral("Cookie"));
    EXPECT_EQ(www->text(5), QStringLiteral("example.com"));
    // The address is made of the user's name from the folders, "bob", and the host without its
    // leading dot. The caption leaves off a path that is just "/", while the shop's "/cart" is
    // kept.
    EXPECT_EQ(www->text(6), QStringLiteral("Cookie:bob@www.example.com/"));
    ASSERT_NE(row(QStringLiteral("shop.example.org/cart")), nullptr);

    www->setCheckState(0, Qt::Checked);
    QTest::mouseClick(&tool->btnCopyCheckedCacheTo, Qt::LeftButton);
    QFile copy(folders.sVideosDir + QStringLiteral("Cookie-www.example.com.txt"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Each cookie takes four lines: name, value, host with path, and a star. "lang" comes before
    // "sid" although it was inserted later, and the host keeps its leading dot here, unlike in the
    // caption.
    EXPECT_EQ(copy.readAll(), QByteArray("lang\nen\n.www.example.com/\n*\nsid\nabc\n.www.example.com/\n*\n"));

    // Deleting the row deletes its cookies, and only those.
    row(QStringLiteral("www.example.com"))->setCheckState(0, Qt::Checked);
    QTest::mouseClick(&tool->btnRemoveCheckedCache, Qt::LeftButton);
    ASSERT_EQ(tool->CacheListView.topLevelItemCount(), 1);
    EXPECT_NE(row(QStringLiteral("shop.example.org/cart")), nullptr);

    // The cookies' texts, in the clear, go with the tool.
    ASSERT_FALSE(QDir(toolTempFolder() + QStringLiteral("/cookies")).isEmpty());
    tool.reset();
    EXPECT_FALSE(QFileInfo::exists(toolTempFolder()));
}

// Copying the checked rows goes on past a row whose entry cannot be read, and names the rows
// that failed once at the end, instead of calling each failure a cancelled copy.
TEST_F(CacheToolActions, CopyingCheckedRowsNamesTheFailedOnesOnceAndCopiesTheRest)
{
    cache("http://127.0.0.1:8080/d/one.pdf", "%PDF-1.4 one");
    cache("http://127.0.0.1:8080/d/two.pdf", "%PDF-1.4 two");
    cache("http://127.0.0.1:8080/d/three.pdf", "%PDF-1.4 three");
    open();
    ASSERT_EQ(tool->CacheListView.topLevelItemCount(), 3);
    // The rows are checked while the entries are still whole; the damage below happens behind the
    // list's back.
    for (int i = 0; i < 3; ++i)
        tool->CacheListView.topLevelItem(i)->setCheckState(0, Qt::Checked);
    // Two entries lose their bodies after the list was read.
    int truncated = 0;
    for (const QFileInfo &entry :
         QDir(folders.sCacheDir + QStringLiteral("Cache/Cache_Data")).entryInfoList(QDir::Files)) {
        QFile f(entry.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        // The entry files have numbers for names, so the right ones are found by the URL stored
        // inside them. The file of "two.pdf" is passed over and stays whole.
        if (!bytes.contains("one.pdf") && !bytes.contains("three.pdf"))
            continue;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first 40 bytes are too little for an entry, so the row is still in the list but
        // reading it again fails.
        f.write(bytes.left(40));
        ++truncated;
    }
    // Guards the set-up: if the search had missed an entry, the counts below would fail for the
    // wrong reason.
    ASSERT_EQ(truncated, 2);
    // Forgets earlier messages, so the single one expected after the copy is certain to come from
    // it.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    QTest::mouseClick(&tool->btnCopyCheckedCacheTo, Qt::LeftButton);
    EXPECT_EQ(tool->lblFilesCopiedCache.text(), QStringLiteral("1 file(s) copied from cache."));
    QFile two(folders.sVideosDir + QStringLiteral("two.pdf"));
    ASSERT_TRUE(two.open(QIODevice::ReadOnly));
    EXPECT_EQ(two.readAll(), QByteArray("%PDF-1.4 two"));
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    const QString text = ModalSeam::shown().at(0).text;
    EXPECT_TRUE(text.contains(QStringLiteral("2 file(s) could not be copied from cache:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("one.pdf")) && text.contains(QStringLiteral("three.pdf")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("canceled")));
    // A failed copy must not leave an empty or partial file under the target name.
    EXPECT_FALSE(QFileInfo::exists(folders.sVideosDir + QStringLiteral("one.pdf")));
}

// DesktopExecArguments splits the Exec line itself and returns a list, so the file's path can hold
// blanks, quotes and "$(x)" and still be one argument.
TEST(CacheToolOpenWith, ExecLinesBecomeArgumentLists)
{
    const QString f = QStringLiteral("/tmp/a b \"c\" $(x).png");
    struct Case
    {
        const char *exec;
        // The codes %f, %U and %F all become the path, %c the program's name and %% a percent
        // sign, while %i and %k vanish. A line without a file code gets the path at its end, as in
        // "viewer --rate=100%%". An unclosed quote or an empty line gives an empty list, meaning
        // there is nothing to start.
        QStringList args;
    } cases[] = {
        { "viewer %f", { "viewer", f } },
        { "viewer %U --new", { "viewer", f, "--new" } },
        { "\"/opt/my app/run\" --title=%c %F", { "/opt/my app/run", "--title=Viewer", f } },
        { "viewer %i %k", { "viewer", f } },
        { "viewer --rate=100%%", { "viewer", "--rate=100%", f } },
        { "sh -c \"echo \\\"hi\\\"\" %f", { "sh", "-c", "echo \"hi\"", f } },
        { "viewer \"unclosed %f", {} },
        { "", {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesktopExecArguments(QString::fromLatin1(c.exec), f, QStringLiteral("Viewer")), c.args) << c.exec;
}

TEST(CacheToolRules, SingleCopiesAndPlayersFollowTheType)
{
    // The size goes into the name just when the caption lacks the type's ending: "song.php" as
    // "MP3" becomes "song.php-5000.mp3", keeping the old ending inside. Percent codes are decoded
    // here, and a decoded blank becomes an underscore.
    struct Name
    {
        const char *caption, *type, *size, *name;
    } names[] = {
        { "photo.jpg", "JPG", "3000", "photo.jpg" },
        { "clip", "FLV", "400000", "clip-400000.flv" },
        { "song.php", "MP3", "5000", "song.php-5000.mp3" },
        { "my%20clip%5B1%5D.flv", "FLV", "10", "my_clip[1].flv" },
    };
    for (const Name &n : names)
        EXPECT_EQ(
            SingleCopyName(QString::fromLatin1(n.caption), QString::fromLatin1(n.type), QString::fromLatin1(n.size)),
            QString::fromLatin1(n.name))
            << n.caption;

    // `header` is the type told by the first bytes and may contradict the player picked for the
    // row. Redirect hands the file to the other player: "WMV" leaves the Flash player, "MP4" goes
    // to it. `forced` overrides that and plays "WMV" where it is. "MP3" is refused by both.
    struct Play
    {
        bool flash;
        const char *header;
        bool forced;
        TPlayChoice choice;
    } plays[] = {
        { true, "", false, TPlayChoice::Play }, // large files are not examined
        { true, "FLV", false, TPlayChoice::Play },    { true, "WMV", false, TPlayChoice::Redirect },
        { true, "WMV", true, TPlayChoice::Play },     { true, "MP3", false, TPlayChoice::Refuse },
        { false, "MP3", false, TPlayChoice::Refuse }, { false, "MP4", false, TPlayChoice::Redirect },
        { false, "?", false, TPlayChoice::Refuse },   { false, "AVI", false, TPlayChoice::Play },
    };
    for (const Play &p : plays)
        EXPECT_EQ(ChoosePlayer(p.flash, QString::fromLatin1(p.header), p.forced), p.choice)
            << p.flash << p.header << p.forced;
}
