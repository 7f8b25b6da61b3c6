// A picture the page has already shown is stored from the web engine's disk cache of the user's
// profile, without asking the server again; a picture the cache does not hold is downloaded.
#include "picturepagetest.h"

#include "cachetool/cacherules.h"
#include "foundation/basiccontrols.h"
#include "pictures/picturesmodule.h"
#include "pictures/picturetoolpage.h"
#include "platform/modalseam.h"
#include "platform/webprofile.h"

#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

#include <atomic>

// Each test runs against a profile with a disk cache of its own. SetUp serves one cacheable
// picture through a counting handler and one plain picture, so a test can tell a copy out of the
// cache from a second download.
class PictureCacheWebTest : public PicturePageTest
{
protected:
    void SetUp() override
    {
        PicturePageTest::SetUp();
        profile = TWebProfile::openForUser(programFolder(QStringLiteral("picture-cache-profile")));
        ASSERT_TRUE(profile->isPersistent());
        const QByteArray png = pictureBytes("PNG", 64, 48, Qt::darkCyan);
        server.route("/img/kept.png", [this, png](const TestHttpServer::Request &) {
            ++asked;
            TestHttpServer::Response r;
            r.contentType = "image/png";
            r.body = png;
            // Lets the engine keep the response and treat it as fresh for an hour, far longer than
            // the test runs.
            r.headers = { { "Cache-Control", "max-age=3600" } };
            return r;
        });
        servePicture("/img/fresh.png", "image/png", pictureBytes("PNG", 20, 10));
        server.page("/shown.html",
                    "<html><head><title>Shown</title></head><body><img src='/img/kept.png'></body></html>");
        ModalSeam::setResponder([](const ModalRequest &) {
            ModalAnswer answer;
            answer.result = kResultOK;
            return answer;
        });
    }
    void TearDown() override
    {
        // The order matters: web pages must be gone before the profile they use. Deferred
        // deletions wait for an event loop, so they are delivered by hand before the profile is
        // closed.
        destroyWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TWebProfile::close();
        PicturePageTest::TearDown();
    }
    // Reads the cache files straight from disk, since an entry counts only once it is written
    // there. An entry without a body is passed over, as it has no picture to copy.
    bool cacheHolds(const QString &address) const
    {
        for (const QString &folder : CacheDataFolders(profile->cachePath()))
            for (const QString &name : QDir(folder).entryList({ QStringLiteral("*_0") }, QDir::Files)) {
                TCacheEntry entry;
                if (ReadCacheEntry(folder + name, entry) && entry.url == address && entry.bodySize > 0)
                    return true;
            }
        return false;
    }

    TWebProfile *profile = nullptr;
    // Raised only by the handler for kept.png, so requests for the page or fresh.png do not
    // disturb the comparison.
    std::atomic<int> asked { 0 };
};

TEST_F(PictureCacheWebTest, AShownPictureComesFromTheCache)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/shown.html")));
    const QString kept = url(QStringLiteral("/img/kept.png"));
    ASSERT_TRUE(waitFor([&] { return cacheHolds(kept); }, 30000)) << "the engine never wrote its cache entry";
    // Taken after the cache entry is on disk, so the page's own request is already counted and any
    // later rise comes from storing the picture.
    const int before = asked;
    ASSERT_GE(before, 1);

    browser->Pictures->StorethisimagetoYourPictures1Click(kept);
    const QString stored = sMyPicturesDir + QStringLiteral("kept.png");
    ASSERT_TRUE(waitFor([&] {
        return QFileInfo::exists(stored) && browser->Pictures->PicStore &&
            browser->Pictures->PicStore->imagePicStore->hasPicture();
    }));
    EXPECT_EQ(QImageReader(stored).size(), QSize(64, 48));
    EXPECT_EQ(int(asked), before); // the server was not asked again
    EXPECT_FALSE(QFileInfo::exists(stored + QStringLiteral(".part")));

    // A picture the cache does not hold is downloaded as before.
    browser->Pictures->StorethisimagetoYourPictures1Click(url(QStringLiteral("/img/fresh.png")));
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(sMyPicturesDir + QStringLiteral("fresh.png")); }));
}
