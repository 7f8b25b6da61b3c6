// The Picture Tool in a real window over pages of a loopback server: Alt+P opens and closes the
// page, its harvest button stores a page's pictures under their own types and drops the small
// ones, a second harvest never overwrites the first, and a single picture lands in the preview.
#include "picturepagetest.h"

#include "effects/fxeditor.h"
#include "foundation/basiccontrols.h"
#include "foundation/countdown.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "pictures/camerasource.h"
#include "pictures/picturesmodule.h"
#include "pictures/picturetoolpage.h"
#include "pictures/sanecapture.h"
#include "pictures/screencapture.h"
#include "platform/modalseam.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>

namespace {

// Random pixels hardly compress, which keeps the encoded files above the 10 KB limit of the
// harvest test. The BMP of side 70 has rows of 212 bytes, so 14840 bytes of pixels alone. The
// fixed seed gives the same picture on each run.
QByteArray noisePicture(const char *format, int side)
{
    QImage image(side, side, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() & 0xFFFFFF);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Sorted by name, so a result can be compared with a literal list. "(" sorts before ".", which
// puts anim(2).gif ahead of anim.gif. A folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Serves one page with a known mix of pictures and answers the program's modal boxes by script, so
// a test can click a button whose handler would otherwise wait for a user. Tests that need other
// answers replace the responder in their own body.
class PictureToolWebTest : public PicturePageTest
{
protected:
    void SetUp() override
    {
        // Must come first, since the serving calls below rely on what the base fixture sets up.
        PicturePageTest::SetUp();
        auto picture = [&](const QByteArray &path, const QByteArray &type, const QByteArray &bytes) {
            servePicture(path, type, bytes);
        };
        picture("/img/big.jpg", "image/jpeg", noisePicture("JPEG", 160));
        picture("/img/wide.png", "image/png", noisePicture("PNG", 80));
        // A GIF served under a JPEG name, a bitmap and a 2 KB picture.
        picture("/img/anim.jpg", "image/gif", "GIF89a" + QByteArray(12 * 1024, '\x01'));
        picture("/img/flat.bmp", "image/bmp", noisePicture("BMP", 70));
        // The PNG signature makes this pass as a picture, so its 2 KB size is the only reason for
        // the harvest to drop it.
        picture("/img/tiny.png", "image/png", "\x89PNG\r\n" + QByteArray(2 * 1024, '\x02'));
        // Seven image tags but five harvestable addresses: big.jpg appears twice and q.png carries
        // a query. No content is registered for q.png, as it should not be requested.
        server.page("/pics",
                    "<html><head><title>Pictures</title></head><body>"
                    "<img src='/img/big.jpg'><img src='/img/wide.png'><img src='/img/anim.jpg'>"
                    "<img src='/img/flat.bmp'><img src='/img/tiny.png'><img src='/img/big.jpg'>"
                    "<img src='/img/q.png?x=1'></body></html>");
        // The question is answered Yes, every other box with OK.
        ModalSeam::setResponder([](const ModalRequest &request) {
            ModalAnswer answer;
            answer.result =
                request.text.contains(QLatin1String("Proceed with harvest attempt?")) ? kResultYes : kResultOK;
            return answer;
        });
    }

    void altP() { QTest::keyClick(surface(), Qt::Key_P, Qt::AltModifier); }
    // Visibility alone does not decide it. An area folded to a height of 1 or less counts as
    // closed, and so does one that shows another page.
    bool toolsShowPictures() const
    {
        return browser->Panels.pcPowerTools->isVisible() && browser->Panels.pcPowerTools->height() > 1 &&
            browser->Panels.pcPowerTools->ActivePage() == browser->ToolsFrame.tsPictureStore;
    }
    // Collects the texts of the boxes recorded so far, not just the latest one. A test that waits
    // for the same text twice must reset the record in between.
    QStringList texts() const
    {
        QStringList all;
        for (const ModalRequest &r : ModalSeam::shown())
            all << r.text;
        return all;
    }
    bool shownContaining(const QString &part) const
    {
        for (const QString &text : texts())
            if (text.contains(part))
                return true;
        return false;
    }
    // Ends in a slash, so a file name can be appended directly.
    QString harvested() const { return sMyPicturesDir + QStringLiteral("Corval Harvested/"); }
};

TEST_F(PictureToolWebTest, AltPOpensThePageWithItsFolderViewsAndClosesIt)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pics")));
    altP();
    ASSERT_TRUE(waitFor([&] { return toolsShowPictures(); }));
    TPictureToolPage *page = browser->Pictures->PicStore;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ShellPicList->isVisible());
    // The setting ends in a slash and currentFolder does not, so the path is cleaned before the
    // comparison.
    EXPECT_EQ(page->currentFolder, QDir::cleanPath(sMyPicturesDir));
    EXPECT_TRUE(QFileInfo(sMyPicturesDir).isDir());
    // The folder box names the folder the views show, not the desktop.
    EXPECT_EQ(page->ShellComboPics->currentText(), QStringLiteral("Picture Tool folder"));
    EXPECT_EQ(QDir::cleanPath(page->ShellComboPics->currentData().toString()), page->currentFolder);
    const QString other = sMyPicturesDir + QStringLiteral("Holiday/");
    // The folder is created first so that the views have something real to show.
    ASSERT_TRUE(QDir().mkpath(other));
    browser->Pictures->ShowPictureFolder(other, true);
    EXPECT_EQ(page->ShellComboPics->currentText(), QStringLiteral("Holiday"));
    QTest::mouseClick(page->btnDesktopPic, Qt::LeftButton);
    EXPECT_EQ(page->ShellComboPics->currentText(), QStringLiteral("Desktop"));
    // A second Alt+P closes the area; a third opens it on the same views.
    altP();
    EXPECT_TRUE(waitFor([&] { return !toolsShowPictures(); }));
    altP();
    EXPECT_TRUE(waitFor([&] { return toolsShowPictures(); }));
    // The same pointer shows that closing keeps the page: the third Alt+P brings back the old one
    // and does not build another.
    EXPECT_EQ(browser->Pictures->PicStore, page);
}

TEST_F(PictureToolWebTest, HarvestStoresEachPictureUnderItsTypeAndDropsSmallOnes)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pics")));
    altP();
    ASSERT_TRUE(waitFor([&] { return toolsShowPictures(); }));
    TPictureToolPage *page = browser->Pictures->PicStore;
    ASSERT_NE(page, nullptr);
    // Discarding starts switched off, so one click switches it on. The next line guards against a
    // changed default, which would turn this click into switching off.
    page->cbDiscardFiles->click();
    ASSERT_TRUE(page->cbDiscardFiles->isChecked());
    // The expected texts below name 10 KB, so the test stops here if the preset limit is another.
    ASSERT_EQ(browser->FeaturePages.lblEditDiscard->text(), QStringLiteral("10"));

    page->btnAllPagePicstoPicstore->click();
    // The harvest goes on after the click returns, so its summary box marks the end. On a timeout
    // the boxes shown and the files in both folders are printed.
    ASSERT_TRUE(waitFor([&] { return shownContaining(QStringLiteral("Copied ")); }, 60000))
        << texts().join(QLatin1Char('|')).toStdString() << " | "
        << filesIn(harvested()).join(QLatin1Char(' ')).toStdString() << " | "
        << filesIn(sMyPicturesDir).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(shownContaining(QStringLiteral("Will attempt to harvest 5 images from this page.")));
    EXPECT_TRUE(shownContaining(QStringLiteral("(Images under 10 KB will be discarded per your request)")));
    // Five attempted less the one small picture gives four copied.
    EXPECT_TRUE(
        shownContaining(QStringLiteral("\r\rCopied 4 to the '") + harvested() +
                        QStringLiteral("' folder.\r\r(1 images under 10 KB were discarded upon download, per your "
                                       "request)")));
    // anim.jpg is stored as anim.gif because its bytes start with GIF89a. tiny.png is missing
    // because of its size.
    EXPECT_EQ(filesIn(harvested()),
              (QStringList { QStringLiteral("anim.gif"), QStringLiteral("big.jpg"), QStringLiteral("flat.bmp"),
                             QStringLiteral("wide.png") }));
    // The run's list files are gone; the views show the harvest folder.
    EXPECT_TRUE(filesIn(sMyPicturesDir).filter(QStringLiteral("dllist")).isEmpty())
        << filesIn(sMyPicturesDir).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(page->currentFolder, QDir::cleanPath(harvested()));

    // A second harvest keeps the first one's files and stores beside them.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    ModalSeam::setResponder([](const ModalRequest &request) {
        ModalAnswer answer;
        answer.result = request.text.contains(QLatin1String("Proceed with harvest attempt?")) ? kResultYes : kResultOK;
        return answer;
    });
    page->btnAllPagePicstoPicstore->click();
    ASSERT_TRUE(waitFor([&] { return shownContaining(QStringLiteral("Copied ")); }, 60000));
    // Each new file gets "(2)" beside the first one. The discard box is still ticked, so tiny.png
    // is dropped again.
    EXPECT_EQ(filesIn(harvested()),
              (QStringList { QStringLiteral("anim(2).gif"), QStringLiteral("anim.gif"), QStringLiteral("big(2).jpg"),
                             QStringLiteral("big.jpg"), QStringLiteral("flat(2).bmp"), QStringLiteral("flat.bmp"),
                             QStringLiteral("wide(2).png"), QStringLiteral("wide.png") }));
}

TEST_F(PictureToolWebTest, OnePictureLandsInThePreviewAndAMissingOneIsReported)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pics")));
    browser->Pictures->StorethisimagetoYourPictures1Click(url(QStringLiteral("/img/big.jpg")));
    // Waits for the file and for the preview, since the lines below read both and use PicStore
    // without a further check.
    ASSERT_TRUE(waitFor([&] {
        return QFileInfo::exists(sMyPicturesDir + QStringLiteral("big.jpg")) && browser->Pictures->PicStore &&
            browser->Pictures->PicStore->imagePicStore->hasPicture();
    }));
    TPictureToolPage *page = browser->Pictures->PicStore;
    // The byte count is read from the stored file, because the size of a JPEG depends on the
    // encoder that made it.
    EXPECT_EQ(page->lblSizeDimensions->text(),
              QStringLiteral("JPG: %1 bytes, 160 w x 160 h")
                  .arg(QFileInfo(sMyPicturesDir + QStringLiteral("big.jpg")).size()));
    EXPECT_EQ(page->imagePicStore->Picture().size(), QSize(160, 160));

    // No picture is registered under this address, so the download fails. It must end in a message
    // and leave no file under that name.
    browser->Pictures->StorethisimagetoYourPictures1Click(url(QStringLiteral("/img/none.jpg")));
    EXPECT_TRUE(waitFor([&] { return shownContaining(QStringLiteral("could not be downloaded")); }));
    EXPECT_FALSE(QFileInfo::exists(sMyPicturesDir + QStringLiteral("none.jpg")));

    // The preview takes a file the user picks in the list once the mouse has been over it.
    browser->Pictures->ReinitThePicStoreImageWithThisExtAndThisFullpathFilename(
        QStringLiteral("big.jpg"), sMyPicturesDir + QStringLiteral("big.jpg"));
    // The prefix "loaded as" tells a picture opened from disk from one just downloaded, whose
    // caption above starts with "JPG: ".
    EXPECT_TRUE(page->lblSizeDimensions->text().startsWith(QStringLiteral("loaded as JPG: ")));
    // Emptying the preview here also prepares the loop below: a picture found there afterwards
    // could only come from the refused files.
    page->btnClearPic->click();
    EXPECT_FALSE(page->imagePicStore->hasPicture());

    // A named pipe under a picture's name held the window until some writer came, a link to a
    // device was read without end: each is refused at once and the caption says why.
    const QString outside = tree->path(QStringLiteral("outside/"));
    QDir().mkpath(outside);
    const QString pipe = outside + QStringLiteral("pipe.jpg");
    // Asserted, because without a real pipe the loop would test a missing file and prove nothing
    // about pipes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = outside + QStringLiteral("zero.png");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString &path : { pipe, zero }) {
        browser->Pictures->ReinitThePicStoreImageWithThisExtAndThisFullpathFilename(QFileInfo(path).fileName(), path);
        EXPECT_EQ(page->lblSizeDimensions->text(),
                  QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened)."))
            << path.toStdString();
        EXPECT_FALSE(page->imagePicStore->hasPicture());
    }
}

TEST_F(PictureToolWebTest, CtrlAltCCapturesTheDesktopCropsAtScaleAndQuickSaves)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pics")));
    QSize captured;
    QSize cropped;
    QString saved;
    // The steps run inside the responder because the capture tool exists only while its modal box
    // is open. The results go into the locals above by reference and are checked after the box has
    // closed.
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer answer;
        answer.result = kResultOK;
        TfrmScreenCapMain *tool = browser->Pictures->frmScreenCapMain;
        // Other boxes get a plain OK. The pointer is tested too, since the tool may not be there
        // when a box of another kind comes up.
        if (request.kind != QLatin1String("screenCapture") || !tool)
            return answer;
        EXPECT_TRUE(browser->Pictures->ScreenCaptureToolExists());
        tool->CaptureDesktopItem->click();
        captured = tool->CurrentPicture().size();
        // The scale is set before the selection, because the selection's corners are read in shown
        // pixels at the current scale.
        tool->TrackBar1->setValue(200);
        tool->SetSelection(QPoint(10, 10), QPoint(50, 50));
        tool->CropItem->click();
        cropped = tool->CurrentPicture().size();
        tool->SaveItem->click();
        // After the save the tab bears the file's name, which the test later uses to find the file
        // on disk.
        saved = tool->pcCapture->tabText(tool->pcCapture->currentIndex());
        answer.result = QDialog::Rejected;
        return answer;
    });
    // Key events for a web view have to reach the child that holds its focus, so the focus proxy
    // is used when there is one.
    QTest::keyClick(wb->focusProxy() ? wb->focusProxy() : wb, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    // The name is the last of the three values to be set, so once it is there the sizes are there
    // as well.
    ASSERT_TRUE(waitFor([&] { return !saved.isEmpty(); }));
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(captured, screen->size());
    EXPECT_EQ(cropped, QSize(20, 20)); // shown 10..50 at 200 percent: picture pixels 5..25
    EXPECT_TRUE(saved.startsWith(QStringLiteral("QSaved-")) && saved.endsWith(QStringLiteral(".jpg")))
        << saved.toStdString();
    EXPECT_TRUE(QFileInfo::exists(sMyPicturesDir + saved));
    EXPECT_FALSE(browser->Pictures->ScreenCaptureToolExists());
    // The saved picture shows in the Picture Tool's preview.
    ASSERT_NE(browser->Pictures->PicStore, nullptr);
    // The size is compared and not the pixels, because saving as JPEG changes them slightly.
    EXPECT_EQ(browser->Pictures->PicStore->imagePicStore->Picture().size(), QSize(20, 20));
}

TEST_F(PictureToolWebTest, CaptureFromAScannerKeepsItsPageInTheCapturedFolder)
{
    // SANE sees only its test backend, from this test's own configuration folder.
    const QString config = tree->path(QStringLiteral("sane/"));
    // dll.conf lists the backends SANE loads, so a single line "test" keeps real scanners of the
    // machine out of the run.
    WriteTestFile(config + QStringLiteral("dll.conf"), "test\n");
    // Set before the program first asks SANE for devices. The variable belongs to the whole
    // process and outlives this test, so a test that depends on it has to set its own.
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(config));
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pics")));
    altP();
    ASSERT_TRUE(waitFor([&] { return toolsShowPictures(); }));
    TPictureToolPage *page = browser->Pictures->PicStore;
    ASSERT_NE(page, nullptr);
    QSize scanned;
    QStringList sources;
    // Answers two kinds of box: the choice of a source, where the first entry is taken, and the
    // capture window, where the source button is pressed and the result read.
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer answer;
        answer.result = kResultOK;
        if (request.kind == QLatin1String("choice")) {
            sources = request.options;
            answer.result = QDialog::Accepted;
            answer.index = 0;
        } else if (request.kind == QLatin1String("twainCapture") && browser->Pictures->frmTwainCapture) {
            TfrmTwainCapture *window = browser->Pictures->frmTwainCapture;
            window->btnSelectTwainSource->click();
            scanned = window->Captured.size();
            // Accepts only when something was acquired, so a failed scan does not pass for a
            // picture to keep.
            answer.result = window->bAcquired ? QDialog::Accepted : QDialog::Rejected;
        }
        return answer;
    });
    page->btnCaptureFromTwain->click();
    EXPECT_FALSE(sources.isEmpty());
    // A QSize starts out invalid, so this also catches a capture window that never came up.
    ASSERT_TRUE(scanned.isValid() && !scanned.isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
    const QString captured = sMyPicturesDir + QStringLiteral("Corval Captured/");
    const QStringList files = filesIn(captured);
    // Asserted because first() on an empty list is not allowed.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("cap-")) && files.first().endsWith(QStringLiteral(".bmp")));
    // Reads the stored file back, which shows that the page on disk is complete and has the size
    // seen in the window.
    EXPECT_EQ(QImage(captured + files.first()).size(), scanned);
    EXPECT_EQ(page->imagePicStore->Picture().size(), scanned);
    EXPECT_EQ(page->currentFolder, QDir::cleanPath(captured));
}

// With no scanner and no camera the capture window says so, stays open and keeps nothing.
TEST_F(PictureToolWebTest, CaptureFromWithoutAnySourceSaysSo)
{
    // A camera counts as a capture source as well, so on a machine with one the message expected
    // below would not appear.
    if (!CameraSource::Cameras().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    const QString config = tree->path(QStringLiteral("sane/"));
    // A list with only a blank line names no backend, so SANE finds no device.
    WriteTestFile(config + QStringLiteral("dll.conf"), "\n");
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(config));
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pics")));
    altP();
    ASSERT_TRUE(waitFor([&] { return toolsShowPictures(); }));
    bool stillOpen = false;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer answer;
        answer.result = kResultOK;
        if (request.kind == QLatin1String("twainCapture") && browser->Pictures->frmTwainCapture) {
            TfrmTwainCapture *window = browser->Pictures->frmTwainCapture;
            window->btnSelectTwainSource->click();
            // Read while the window is still up, before Save is pressed, because the window may be
            // gone once the box returns.
            stillOpen = !window->bAcquired;
            window->btnSave->click(); // Save with nothing acquired
            // Accepts on purpose although nothing was acquired. That no folder is created must
            // then come from the capture code and not from a cancelled box.
            answer.result = QDialog::Accepted;
        }
        return answer;
    });
    // The click returns after the modal box has been answered, so the checks below need no wait.
    browser->Pictures->PicStore->btnCaptureFromTwain->click();
    EXPECT_TRUE(shownContaining(QStringLiteral("Can't find any capture sources")));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(QFileInfo::exists(sMyPicturesDir + QStringLiteral("Corval Captured")));
}

// "Insert into WP" puts the preview at the word processor's caret (its page is made then if no
// one opened it before); a picture wider than 600 pixels goes through the effects editor, which
// reduces it; a page picture asked for the word processor arrives there through the master timer.
TEST_F(PictureToolWebTest, InsertIntoWPPutsThePreviewIntoTheDocument)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pics")));
    // Makes sure that the word processor's page is not built yet, so the first insert has to build
    // it.
    EXPECT_FALSE(browser->WordProcessor->PageBuilt());
    // Lists the widths of the document's pictures in reading order. Qt keeps an inline picture as
    // a text fragment with an image format, so each block's fragments are searched. The pictures
    // used here differ in width, which tells them apart.
    auto pictureWidths = [&] {
        QList<int> widths;
        QTextEdit *document = browser->WordProcessor->RichViewEdit1;
        // The editor is null until its page is built, which then counts as no pictures.
        if (!document)
            return widths;
        for (QTextBlock b = document->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    widths << int(it.fragment().charFormat().toImageFormat().width());
        return widths;
    };
    // Replaces the fixture's responder: the questions about resizing and about going to the word
    // processor both need Yes, where the fixture would answer OK.
    ModalSeam::setResponder([](const ModalRequest &) {
        ModalAnswer answer;
        answer.result = kResultYes;
        return answer;
    });
    browser->Pictures->StorethisimagetoYourPictures1Click(url(QStringLiteral("/img/big.jpg")));
    ASSERT_TRUE(waitFor(
        [&] { return browser->Pictures->PicStore && browser->Pictures->PicStore->imagePicStore->hasPicture(); }));
    TPictureToolPage *page = browser->Pictures->PicStore;
    page->btnPasteIntoWP->click();
    EXPECT_EQ(pictureWidths(), QList<int> { 160 });
    EXPECT_EQ(browser->MasterTimer->pnlNotify()->Caption(),
              QStringLiteral("Image copied into CorvalWP (and Picture Tool)"));

    // Wider than the word processor: the question, then the editor inserts it reduced and closes.
    QImage wide(900, 300, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    // Puts the picture straight into the preview without a file, so the insert has to work from
    // what the preview holds.
    page->imagePicStore->setPicture(QPixmap::fromImage(wide));
    page->btnPasteIntoWP->click();
    EXPECT_TRUE(shownContaining(QStringLiteral("must be resized to 600 pixels wide")));
    EXPECT_TRUE(shownContaining(QStringLiteral("Close Special FX and go there now?")));
    // A null result shows that the effects editor closed itself after the insert.
    EXPECT_EQ(OpenSpecialFX(), nullptr);
    // The first picture stays and the new one follows, reduced from 900 to 600 pixels.
    EXPECT_EQ(pictureWidths(), (QList<int> { 160, 600 }));
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->WordProcessor->tsCorvalWP);

    // The page menu's insert: the stored picture goes on to the word processor.
    browser->MasterTimer->Arm(&TCountdowns::iImageToWPTicksLeft, 850);
    browser->Pictures->StorethisimagetoYourPictures1Click(url(QStringLiteral("/img/wide.png")));
    EXPECT_TRUE(waitFor([&] { return pictureWidths().size() == 3; }, 20000));
    // value() gives 0 for a missing entry, so a failed wait above leads to a plain mismatch here
    // and not to a crash.
    EXPECT_EQ(pictureWidths().value(2), 80);
}

// A measurement, run by hand (--gtest_also_run_disabled_tests): a page of 200 loopback pictures
// harvested through the window, from the click to the summary.
TEST_F(PictureToolWebTest, DISABLED_HarvestOfTwoHundredPictures)
{
    QByteArray html = "<html><head><title>Many</title></head><body>";
    const QByteArray jpeg = noisePicture("JPEG", 96);
    for (int i = 0; i < 200; ++i) {
        // The pictures share their bytes but not their paths, because equal addresses would be
        // harvested only once.
        const QByteArray path = "/many/p" + QByteArray::number(i) + ".jpg";
        TestHttpServer::Response r;
        r.contentType = "image/jpeg";
        r.body = jpeg;
        server.route(path, r);
        html += "<img src='" + path + "' width='8' height='8'>";
    }
    server.page("/many.html", html + "</body></html>");
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/many.html")));
    altP();
    ASSERT_TRUE(waitFor([&] { return toolsShowPictures(); }));
    QElapsedTimer clock;
    // Started after the page has loaded and the tool is open, so neither is part of the measured
    // time.
    clock.start();
    browser->Pictures->PicStore->btnAllPagePicstoPicstore->click();
    ASSERT_TRUE(waitFor([&] { return shownContaining(QStringLiteral("Copied ")); }, 120000));
    // Read before the folder is listed, so only the harvest and the polling of the wait are
    // counted.
    const qint64 ms = clock.elapsed();
    // Discarding is left off here, so the size of the pictures does not matter and each of the 200
    // must be stored.
    EXPECT_EQ(filesIn(harvested()).size(), 200);
    std::printf("harvest of 200 pictures of %d bytes: %lld ms\n", int(jpeg.size()), static_cast<long long>(ms));
}
