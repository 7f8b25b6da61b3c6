// The cache and media tool over the real engine's disk cache: pages with pictures, a sound and a
// document are loaded from the loopback server on a user's persistent profile; the tool lists
// them by type and copies the checked rows byte for byte as the server sent them.
#include "cachetool/cachemanager.h"
#include "foundation/prefstore.h"
#include "platform/webprofile.h"
#include "support/httpserver.h"
#include "support/testenv.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <functional>

namespace {

// Polls every 50 ms, and qTest's event processing between checks lets page loading go on. The
// condition is tested before the clock, so one that already holds returns true at once even with a
// zero limit. When the time runs out the result is false, and the caller decides what that means.
bool waitFor(const std::function<bool()> &condition, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

QByteArray Picture(const char *format, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Each pixel depends on its position, so the encoded files have real content rather than one
    // flat colour. Red needs no mask because qRgb keeps the low 8 bits: at x = 20, y = 0 the value
    // 260 becomes 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 13) ^ y, (y * 7) & 255, (x * y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The tick count stands still at 0, so a difference between two readings is 0, while Now still
// gives the real time.
class NullClock : public THelperClock
{
public:
    quint32 GetTickCount() override { return 0; }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

} // namespace

class CacheToolWeb : public TempHomeTest
{
};

TEST_F(CacheToolWeb, CachedPicturesSoundAndDocumentAreListedAndCopiedByteForByte)
{
    TestHttpServer server;
    ASSERT_TRUE(server.start());
    // Keyed by request path. The same map feeds the server routes and, at the end, gives the bytes
    // each copy must equal.
    QMap<QByteArray, QByteArray> files;
    files["/a/photo.jpg"] = Picture("JPEG", 300, 200);
    files["/a/drawing.png"] = Picture("PNG", 120, 90);
    // The length is given because the header holds zero bytes; without it the array would stop
    // after the first 4 bytes.
    QByteArray mp3 = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x0a", 10);
    // Each turn adds 4 header bytes and 60 filler bytes, so the body is 10 + 4000 * 64 = 256010
    // bytes long.
    for (int i = 0; i < 4000; ++i)
        mp3 += QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(60, char(i));
    files["/a/song.mp3"] = mp3;
    files["/a/paper.pdf"] = QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
    const QMap<QByteArray, QByteArray> types { { "/a/photo.jpg", "image/jpeg" },
                                               { "/a/drawing.png", "image/png" },
                                               { "/a/song.mp3", "audio/mpeg" },
                                               { "/a/paper.pdf", "application/pdf" } };
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // The handler runs after this loop has moved on, so it captures its own copies of the body
        // and type, not the iterator.
        const QByteArray body = it.value();
        const QByteArray type = types.value(it.key());
        server.route(it.key(), [body, type](const TestHttpServer::Request &) {
            TestHttpServer::Response r;
            r.contentType = type;
            r.body = body;
            // An explicit lifetime of one hour makes the response plainly cacheable.
            r.headers << qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600"));
            return r;
        });
    }
    server.route("/page.html", [](const TestHttpServer::Request &) {
        TestHttpServer::Response r;
        // The title changes only after both fetched bodies have been read to their end. It says
        // nothing about the two pictures, and a failed fetch leaves it unchanged, so the wait for
        // it runs out.
        r.body = "<html><body><img src='/a/photo.jpg'><img src='/a/drawing.png'><script>"
                 "Promise.all(['/a/song.mp3','/a/paper.pdf'].map(u => fetch(u).then(x => x.arrayBuffer())))"
                 ".then(() => document.title = 'fetched');</script></body></html>";
        return r;
    });

    const QString user = programFolder(QStringLiteral("bob"));
    TWebProfile *profile = TWebProfile::openForUser(user);
    ASSERT_TRUE(profile->isPersistent());
    {
        // The inner block destroys the page as soon as loading is done, because a page must not
        // outlive its engine profile.
        QWebEnginePage page(profile->engineProfile());
        page.load(server.url(QStringLiteral("/page.html")));
        ASSERT_TRUE(waitFor([&] { return page.title() == QLatin1String("fetched"); }, 60000))
            << page.title().toStdString();
    }
    // The engine writes its entries a moment after it used them.
    auto cachedUrls = [&] {
        // Counts the files named *_0 that parse as cache entries and whose address contains /a/,
        // so page.html is left out. A file that cannot be read yet is skipped and gets another
        // chance at the next poll.
        int found = 0;
        for (const QString &folder : CacheDataFolders(profile->cachePath()))
            for (QDirIterator it(folder, { QStringLiteral("*_0") }, QDir::Files); it.hasNext();) {
                TCacheEntry entry;
                if (ReadCacheEntry(it.next(), entry) && entry.url.contains(QLatin1String("/a/")))
                    ++found;
            }
        return found;
    };
    // Used only as the failure message of the wait below: each file's path with its first 48 bytes
    // in hex.
    auto cacheFiles = [&] {
        QString list;
        for (QDirIterator it(profile->cachePath(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString f = it.next();
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            list += f + QLatin1Char(' ') + QString::fromLatin1(file.read(48).toHex()) + QLatin1Char('\n');
        }
        return list.toStdString();
    };
    ASSERT_TRUE(waitFor([&] { return cachedUrls() >= 4; }, 60000)) << cacheFiles();

    // The tool, installed beside the browser, over the user's cache.
    TCacheMgrFolders folders;
    // Folder names here end in a slash because file names are appended to them directly; the cache
    // path gets its slash added below.
    folders.sExeDir = tree->path(QStringLiteral("install/bob/"));
    WriteTestFile(folders.sExeDir + QStringLiteral("Corvalon"), "");
    WriteTestFile(folders.sExeDir + QStringLiteral("CorvalSweepwarden"), "");
    folders.sUserName = QStringLiteral("bob");
    folders.sUserDataDir = user;
    folders.sUserKvdatDir = user + QStringLiteral("kvdat/");
    folders.sVideosDir = tree->path(QStringLiteral("Videos/"));
    folders.sPicturesDir = tree->path(QStringLiteral("Pictures/"));
    folders.sCacheDir = profile->cachePath() + QLatin1Char('/');
    // The preferences and the clock are declared before the tool, so they are destroyed after it.
    TPrefStore prefs(folders.sUserKvdatDir + QStringLiteral("uprf.ini"));
    NullClock clock;
    TfrmCacheMgr tool(folders, prefs, clock);
    ASSERT_TRUE(tool.FormCreate());
    EXPECT_EQ(tool.sGroupTargetFolder, folders.sVideosDir);
    EXPECT_EQ(prefs.Read(prf::UFd4sMasCacheGrab), folders.sVideosDir);
    tool.show();

    // With the minimum sizes at 0, small files such as the 120 by 90 drawing are not held back by
    // a size limit.
    for (QComboBox *combo :
         { &tool.comboMinMovieSizeCache, &tool.comboMinAudioSizeCache, &tool.comboMinImageSizeCache })
        combo->setCurrentText(QStringLiteral("0"));
    QTest::mouseClick(&tool.btnCheckAllTypesCache, Qt::LeftButton);
    // Maps a row's name to its second and third columns joined by a bar. A name that was not
    // listed later reads as an empty string, so the comparison fails cleanly.
    QMap<QString, QString> typeOfName;
    QTreeWidgetItem *pngRow = nullptr;
    for (int i = 0; i < tool.CacheListView.topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tool.CacheListView.topLevelItem(i);
        typeOfName[row->text(0)] = row->text(1) + QLatin1Char('|') + row->text(2);
        if (row->text(0) == QLatin1String("drawing.png"))
            pngRow = row;
        // Only the four served files are checked here, whatever else is listed; the count of 4
        // copied files below relies on that. Column 5 shows the host without the server's port.
        if (QStringList { "photo.jpg", "drawing.png", "song.mp3", "paper.pdf" }.contains(row->text(0))) {
            EXPECT_EQ(row->text(5), QStringLiteral("127.0.0.1")) << row->text(0).toStdString();
            row->setCheckState(0, Qt::Checked);
        }
    }
    EXPECT_EQ(typeOfName.value(QStringLiteral("photo.jpg")), QStringLiteral("JPG|Image, JPEG"));
    EXPECT_EQ(typeOfName.value(QStringLiteral("drawing.png")), QStringLiteral("PNG|Image, PNG"));
    EXPECT_EQ(typeOfName.value(QStringLiteral("song.mp3")), QStringLiteral("MP3|Audio, Mpeg Layer 3"));
    EXPECT_EQ(typeOfName.value(QStringLiteral("paper.pdf")), QStringLiteral("PDF|Document, PDF"));

    // A picture row previews the picture.
    ASSERT_NE(pngRow, nullptr);
    tool.CacheListView.setCurrentItem(pngRow);
    EXPECT_EQ(tool.lblSizeDimensionsCache.text(), QStringLiteral("120w x 90h"));
    ASSERT_TRUE(tool.imagePicCache.pixmap().size().isValid());

    // Copy the checked rows twice: the second copies get new names, nothing is overwritten.
    ASSERT_TRUE(tool.btnCopyCheckedCacheTo.isEnabled());
    QTest::mouseClick(&tool.btnCopyCheckedCacheTo, Qt::LeftButton);
    EXPECT_EQ(tool.lblFilesCopiedCache.text(), QStringLiteral("4 file(s) copied from cache."));
    QTest::mouseClick(&tool.btnCopyCheckedCacheTo, Qt::LeftButton);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Dropping the 3 characters of "/a/" turns "/a/photo.jpg" into "photo.jpg", and the second
        // copy is then "photo (2).jpg". Reading both after the second click also proves that the
        // first copy was left intact. Pictures are looked for in the videos folder too, as that is
        // the target set at creation.
        const QString name = QString::fromLatin1(it.key().mid(3));
        const QString stem = name.section(QLatin1Char('.'), 0, 0), ext = name.section(QLatin1Char('.'), 1);
        for (const QString &copy : { name, stem + QStringLiteral(" (2).") + ext }) {
            QFile file(folders.sVideosDir + copy);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << copy.toStdString();
            EXPECT_EQ(file.readAll(), it.value()) << copy.toStdString();
        }
    }

    // While the browser's profile is open, entries are not deleted.
    tool.btnCheckAllCacheClick(true);
    // Remembered before the removal click, so that the list can be shown to keep its rows as well
    // as the disk its entries.
    const int rows = tool.CacheListView.topLevelItemCount();
    {
        ScriptedDialogs dialogs;
        QTest::mouseClick(&tool.btnRemoveCheckedCache, Qt::LeftButton);
    }
    EXPECT_EQ(cachedUrls(), 4);
    EXPECT_EQ(tool.CacheListView.topLevelItemCount(), rows);
    // Closed last, since the removal check above needs the profile to be open.
    TWebProfile::close();
}
