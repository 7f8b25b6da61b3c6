// Click-to-capture in a real window over a loopback page: the switch on the Picture Tool page
// shows its choices only while it is on and stores itself, a click on a linked thumbnail stores
// the linked picture while the page stays where it is, the other choice stores the thumbnail
// itself, and the capture windows leave the switch as they found it.
#include "picturepagetest.h"

#include "foundation/basiccontrols.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "pictures/picturesmodule.h"
#include "pictures/picturetoolpage.h"
#include "platform/modalseam.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

class ClickToCaptureWebTest : public PicturePageTest
{
protected:
    void SetUp() override
    {
        PicturePageTest::SetUp();
        servePicture("/img/thumb.png", "image/png", pictureBytes("PNG", 100, 80));
        servePicture("/img/big.jpg", "image/jpeg", pictureBytes("JPEG", 400, 320, Qt::red));
        server.page("/gallery.html",
                    "<html><head><title>Gallery</title></head><body style='margin:0'>"
                    "<a href='/img/big.jpg'><img src='/img/thumb.png' width='100' height='80'></a></body></html>");
        ModalSeam::setResponder([](const ModalRequest &) {
            ModalAnswer answer;
            answer.result = kResultOK;
            return answer;
        });
    }
    void altP() { QTest::keyClick(surface(), Qt::Key_P, Qt::AltModifier); }
    // A click on the thumbnail as a user makes it: the pointer rests on it until the page
    // reports the picture under it, then the click.
    bool clickThumbnailUntil(const std::function<bool()> &done)
    {
        int step = 0;
        const bool overPicture = waitFor([&] {
            QTest::mouseMove(surface(), QPoint(40 + (step++ % 4), 30));
            return wb->ElementUnderPointer().imageSrc.endsWith(QLatin1String("/img/thumb.png"));
        });
        if (!overPicture)
            return false;
        QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, QPoint(41, 31));
        return waitFor(done, 15000);
    }
    bool storedSetting(const TPrefKey<bool> &key) { return browser->PrefStore.Read(key); }
};

TEST_F(ClickToCaptureWebTest, TheSwitchShowsItsChoicesOnlyWhileOnAndStoresItself)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/gallery.html")));
    altP();
    TPicturesModule &pictures = *browser->Pictures;
    ASSERT_TRUE(waitFor([&] { return pictures.PicStore != nullptr; }));
    TPictureToolPage *page = pictures.PicStore;
    QCheckBox *capture = browser->PrefPages.cbClick2CapturePic;
    QCheckBox *suppress = browser->PrefPages.cbSuppressNav4PicDL;
    // The switch and its companion live on the page now, with the page's captions.
    EXPECT_TRUE(browser->ToolsFrame.tsPictureStore->isAncestorOf(capture));
    EXPECT_TRUE(browser->ToolsFrame.tsPictureStore->isAncestorOf(suppress));
    EXPECT_EQ(capture->text(), QStringLiteral("Image &click-to-capture enabled"));
    EXPECT_EQ(suppress->text(), QStringLiteral("Suppress navigation when capturing hyperlinked images"));
    ASSERT_TRUE(capture->isChecked()); // on by default
    EXPECT_TRUE(page->radioHyperlinkedPic->isVisible());
    EXPECT_TRUE(suppress->isVisible());

    capture->click();
    for (QWidget *w : std::initializer_list<QWidget *> { page->lblSpecifyCapTarget, page->radioPicOnCurrentPage,
                                                         page->radioHyperlinkedPic, suppress })
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(storedSetting(prf::UpCl2C));
    capture->click();
    EXPECT_TRUE(page->radioPicOnCurrentPage->isVisible());
    EXPECT_TRUE(storedSetting(prf::UpCl2C));
    suppress->click();
    EXPECT_FALSE(storedSetting(prf::SupNvNPC));
    suppress->click();
    EXPECT_TRUE(storedSetting(prf::SupNvNPC));

    // A capture window turns the switch off while it is up and on again after it.
    bool offMeanwhile = false;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer answer;
        answer.result = kResultOK;
        if (request.kind == QLatin1String("screenCapture")) {
            offMeanwhile = !capture->isChecked();
            answer.result = QDialog::Rejected;
        }
        return answer;
    });
    page->btnCaptureFromScreen->click();
    EXPECT_TRUE(offMeanwhile);
    EXPECT_TRUE(capture->isChecked());
    EXPECT_TRUE(storedSetting(prf::UpCl2C));
}

TEST_F(ClickToCaptureWebTest, AClickStoresTheLinkedPictureOrThePictureItself)
{
    open();
    const QString gallery = url(QStringLiteral("/gallery.html"));
    ASSERT_TRUE(loadPage(QStringLiteral("/gallery.html")));
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    altP();
    TPicturesModule &pictures = *browser->Pictures;
    ASSERT_TRUE(waitFor([&] { return pictures.PicStore != nullptr && pictures.PictureCaptureOnHover(); }));
    TPictureToolPage *page = pictures.PicStore;
    ASSERT_TRUE(page->radioHyperlinkedPic->isChecked());

    // The linked picture is stored and shown; the page does not follow the link.
    const QString big = sMyPicturesDir + QStringLiteral("big.jpg");
    ASSERT_TRUE(clickThumbnailUntil([&] { return QFileInfo::exists(big); }));
    ASSERT_TRUE(waitFor([&] { return page->imagePicStore->hasPicture(); }));
    EXPECT_EQ(page->imagePicStore->Picture().size(), QSize(400, 320));
    // The notice gives the switch its place back.
    EXPECT_TRUE(waitFor([&] {
        return !browser->PendingPages.pnlSuppressNav->isVisible() && browser->PrefPages.cbClick2CapturePic->isVisible();
    }));
    EXPECT_EQ(wb->LocationURL(), gallery);

    // The other choice takes the thumbnail itself.
    page->radioPicOnCurrentPage->click();
    const QString thumb = sMyPicturesDir + QStringLiteral("thumb.png");
    ASSERT_TRUE(clickThumbnailUntil([&] { return QFileInfo::exists(thumb); }));
    ASSERT_TRUE(waitFor([&] { return page->imagePicStore->Picture().size() == QSize(100, 80); }));
    EXPECT_EQ(wb->LocationURL(), gallery);
    // No run's list file is left behind.
    EXPECT_TRUE(QDir(sMyPicturesDir).entryList({ QStringLiteral("dllist*") }, QDir::Files).isEmpty());
}
