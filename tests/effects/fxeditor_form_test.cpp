// The special-effects editor's window driven as a person drives it: clicks on the effects list,
// the buttons and the picture, with its dialogs scripted.
#include "effects/fxeditor.h"
#include "effects/fxpixels.h"
#include "foundation/messagedlg.h"
#include "platform/modalseam.h"
#include "platform/picturefile.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

namespace {

QImage gradient(int w, int h)
{
    QImage p(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return p;
}

QImage plain(int w, int h, QRgb colour)
{
    QImage p(w, h, QImage::Format_RGB32);
    p.fill(colour);
    return p;
}

ModalAnswer answer(int result, const QString &text = {})
{
    ModalAnswer a;
    a.result = result;
    a.text = text;
    return a;
}

class SpecialFXForm : public ::testing::Test
{
protected:
    void open(const QImage &picture, TFxOpener opener = TFxOpener::PictureTool)
    {
        TSpecialFXContext context;
        context.opener = opener;
        context.pictureSaveDir = folder.path();
        open(picture, context);
    }
    void open(const QImage &picture, TSpecialFXContext context)
    {
        if (context.pictureSaveDir.isEmpty())
            context.pictureSaveDir = folder.path();
        form = std::make_unique<TfrmSpecialFX>(picture, context);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void clickEffect(const QString &name)
    {
        const QList<QListWidgetItem *> items = form->Controls().EffectsList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        form->Controls().EffectsList->scrollToItem(items.front());
        const QRect r = form->Controls().EffectsList->visualItemRect(items.front());
        QTest::mouseClick(form->Controls().EffectsList->viewport(), Qt::LeftButton, {}, r.center());
    }

    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A stroke over the picture through ten points from `from` to `to`.
    void stroke(QPoint from, QPoint to)
    {
        QWidget *view = form->Controls().ScrollBox1->widget();
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        for (int i = 0; i <= 10; ++i) {
            const QPointF p = QPointF(from + (to - from) * i / 10);
            QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }

    // A drag on the picture from `from` to `to` (picture control coordinates).
    void drag(QPoint from, QPoint to)
    {
        QWidget *view = form->Controls().ScrollBox1->widget();
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }

    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<TfrmSpecialFX> form;
};

} // namespace

TEST_F(SpecialFXForm, OpensWithinTheLimitAppliesAnEffectUndoesAndResets)
{
    const QImage opening = gradient(2000, 1000);
    open(opening);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Special FX   "));
    // A picture larger than the picture area makes the window grow, within the screen.
    EXPECT_GE(form->width(), 1006);
    EXPECT_GT(form->height(), 715);
    EXPECT_LE(form->height(), form->screen()->availableGeometry().height());
    ASSERT_EQ(form->MainPicture().size(), QSize(1280, 640));
    EXPECT_EQ(form->Controls().lblSize->text(), QStringLiteral("Image dimensions: 1280 w x 640 h"));
    EXPECT_FALSE(form->Controls().btnInsertBackIntoWebPage->isVisible());
    const QImage start = form->MainPicture();
    EXPECT_FALSE(form->Controls().btnApplyFX->isEnabled());
    EXPECT_FALSE(form->Controls().btnUndoLast->isEnabled());

    clickEffect(QStringLiteral("Negative"));
    EXPECT_TRUE(form->ProEffectPending());
    EXPECT_NE(form->PreviewPicture(), Fx::FitThumbnail(start)); // the preview shows the effect
    ASSERT_TRUE(form->Controls().btnApplyFX->isEnabled());
    click(form->Controls().btnApplyFX);
    EXPECT_EQ(qRed(form->MainPicture().pixel(10, 3)), 255 - qRed(start.pixel(10, 3)));
    ASSERT_TRUE(form->Controls().btnUndoLast->isEnabled());

    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), start);
    EXPECT_FALSE(form->Controls().btnUndoLast->isEnabled()); // one level only

    click(form->Controls().btnApplyFX); // the effect stays selected
    EXPECT_NE(form->MainPicture(), start);
    ModalSeam::pushAnswer(answer(kResultNo));
    click(form->Controls().btnReset);
    EXPECT_NE(form->MainPicture(), start);
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    EXPECT_TRUE(ModalSeam::shown().last().title.endsWith(QStringLiteral("SpecialFX - Confirm Reset")));
    ModalSeam::pushAnswer(answer(kResultYes));
    form->Controls().rbZoom200->setChecked(true);
    click(form->Controls().btnReset);
    EXPECT_EQ(form->MainPicture(), start);
    EXPECT_EQ(form->ZoomPercent(), 100);
    EXPECT_FALSE(form->Controls().btnUndoLast->isEnabled());
    EXPECT_FALSE(form->Controls().btnApplyFX->isEnabled());
    EXPECT_EQ(form->Controls().EffectsList->selectedItems().size(), 0);
}

TEST_F(SpecialFXForm, RepeatedClicksCountByTheEffectsRule)
{
    open(gradient(120, 90));
    EXPECT_EQ(form->size(), QSize(1006, 715)); // a small picture keeps the designed size
    const QImage start = form->MainPicture();
    // Posterize three times: counted three times, Apply posterizes three times.
    for (int i = 0; i < 3; ++i)
        clickEffect(QStringLiteral("Posterize"));
    EXPECT_EQ(form->EffectRepeatCount(), 3);
    EXPECT_EQ(form->Controls().TrackBar->value(), 45);
    EXPECT_TRUE(form->Controls().TrackBar->isVisible());
    click(form->Controls().btnApplyFX);
    QImage expected = start;
    for (int i = 0; i < 3; ++i)
        Fx::Posterize(expected, 45 * 255 / 100 + 1);
    EXPECT_EQ(form->MainPicture(), expected);
    // Grayscale never counts a repeat.
    clickEffect(QStringLiteral("Grayscale"));
    clickEffect(QStringLiteral("Grayscale"));
    EXPECT_EQ(form->EffectRepeatCount(), 1);
    EXPECT_FALSE(form->Controls().TrackBar->isVisible());
    // Pixelate twice accumulates on the preview, but Apply pixelates once.
    click(form->Controls().btnUndoLast);
    clickEffect(QStringLiteral("Pixelate"));
    clickEffect(QStringLiteral("Pixelate"));
    EXPECT_EQ(form->EffectRepeatCount(), 2);
    click(form->Controls().btnApplyFX);
    QImage once = start;
    Fx::Mosaic(once, 5);
    EXPECT_EQ(form->MainPicture(), once);
    // "Zone Red" has a strength from -10 to 10 and "Frame, Beveled" shows the frame width.
    clickEffect(QStringLiteral("Zone Red"));
    EXPECT_EQ(form->Controls().TrackBar->minimum(), -10);
    EXPECT_EQ(form->Controls().TrackBar->maximum(), 10);
    clickEffect(QStringLiteral("Frame, Beveled"));
    EXPECT_TRUE(form->Controls().spineditFrameWidth->isVisible());
    EXPECT_EQ(form->Controls().spineditFrameWidth->value(), 4);
}

TEST_F(SpecialFXForm, CropByDraggingOnThePictureAndUndo)
{
    open(gradient(300, 200));
    const QImage start = form->MainPicture();
    ASSERT_TRUE(form->Controls().btnSetCropOn->isChecked()); // Crop is the tool when no other is chosen
    drag(QPoint(10, 10), QPoint(110, 60));
    ASSERT_EQ(form->MainPicture().size(), QSize(98, 48));
    EXPECT_EQ(form->MainPicture().pixel(0, 0), start.pixel(11, 11));
    EXPECT_EQ(form->Controls().lblSize->text(), QStringLiteral("Image dimensions: 98 w x 48 h"));
    EXPECT_TRUE(form->UndoRestoresUncropped());
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), start);
    // A click without a drag crops nothing.
    QTest::mouseClick(form->Controls().ScrollBox1->widget(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(form->MainPicture(), start);
    // At zoom 2 the picture coordinates are the control's halved.
    form->Controls().rbZoom200->setChecked(true);
    drag(QPoint(20, 20), QPoint(220, 120));
    EXPECT_EQ(form->MainPicture().size(), QSize(98, 48));
    EXPECT_EQ(form->MainPicture().pixel(0, 0), start.pixel(11, 11));
}

TEST_F(SpecialFXForm, ColourBucketFillsTheClickedAreaAndUndoRestoresIt)
{
    QImage two = plain(60, 40, qRgb(255, 255, 255));
    for (int y = 0; y < 40; ++y)
        two.setPixel(30, y, qRgb(0, 0, 0)); // a black line splits the picture
    open(two);
    ModalSeam::pushAnswer(answer(1, QStringLiteral("#ff0000")));
    click(form->Controls().shapeColor);
    EXPECT_EQ(form->SwatchColour(), QColor(255, 0, 0));
    click(form->Controls().btnFloodFill);
    ASSERT_TRUE(form->Controls().btnFloodFill->isChecked());
    EXPECT_FALSE(form->Controls().btnSetCropOn->isChecked());
    EXPECT_EQ(form->Controls().trackAmountSlider->value(), 70);
    EXPECT_EQ(form->Controls().trackAmountTransparency->value(), 25);
    form->Controls().trackAmountTransparency->setValue(0); // the fill colour exactly
    QTest::mouseClick(form->Controls().ScrollBox1->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(form->MainPicture().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(form->MainPicture().pixel(30, 5), qRgb(0, 0, 0));
    EXPECT_EQ(form->MainPicture().pixel(50, 5), qRgb(255, 255, 255));
    ASSERT_TRUE(form->Controls().btnUndoLast->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->MainPicture(), two);
    // A second click on the armed bucket turns it off: Crop again.
    click(form->Controls().btnFloodFill);
    EXPECT_TRUE(form->Controls().btnSetCropOn->isChecked());
}

TEST_F(SpecialFXForm, SaveAsWritesTheFinalExtensionsFormatAndOpenReadsItBack)
{
    open(gradient(64, 48));
    clickEffect(QStringLiteral("Sepia Tone"));
    click(form->Controls().btnApplyFX);
    const QImage saved = form->MainPicture();

    struct Case
    {
        QString name, written, format;
    };
    // The typed extension chooses the format wherever the editor writes that format; only a
    // name without one (or with one no writer knows) gets ".jpg".
    const Case cases[] = {
        { "holiday", "holiday.jpg", "jpeg" },
        { "holiday.jpg.txt", "holiday.jpg.txt.jpg", "jpeg" },
        { "photo.bmp", "photo.bmp", "bmp" },
        { "photo.bmp.jpg", "photo.bmp.jpg", "jpeg" }, // the final extension decides
        { "x.png", "x.png", "png" },
        { "shout.PNG", "shout.PNG", "png" },
        { "long.jpeg", "long.jpeg", "jpeg" },
        { "x.jpg.png", "x.jpg.png", "png" },
        { "anim.gif", "anim.gif.jpg", "jpeg" }, // Qt reads GIF but writes none
    };
    for (const Case &c : cases) {
        ModalSeam::pushAnswer(answer(1, folder.filePath(c.name)));
        click(form->Controls().btnStoreModifiedImage);
        EXPECT_EQ(ModalSeam::shown().last().title, QStringLiteral("SpecialFX - Save Picture As"));
        QImageReader reader(folder.filePath(c.written));
        EXPECT_EQ(reader.format(), c.format.toLatin1()) << c.name.toStdString();
        if (c.format == QLatin1String("png")) { // lossless: exactly the edited picture
            EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), saved.convertToFormat(QImage::Format_RGB32))
                << c.name.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("x.png.jpg")));
    EXPECT_TRUE(ModalSeam::shown().last().options.join(';').contains(QStringLiteral("*.png")));

    // Reopening the JPEG through " Open a File... " replaces the picture (Yes) with one very
    // close to what was saved (quality 95).
    ModalSeam::pushAnswer(answer(1, folder.filePath("holiday.jpg")));
    ModalSeam::pushAnswer(answer(kResultYes));
    click(form->Controls().btnOpenPictureFile);
    const QImage reopened = form->MainPicture();
    ASSERT_EQ(reopened.size(), saved.size());
    int worst = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            worst = std::max(worst, std::abs(qGreen(reopened.pixel(x, y)) - qGreen(saved.pixel(x, y))));
    EXPECT_LT(worst, 24);
    EXPECT_FALSE(form->Controls().btnUndoLast->isEnabled());

    // Copy puts the picture on the clipboard (nothing else does) and disables Reset.
    click(form->Controls().btnCopyToClipboard);
    EXPECT_EQ(QApplication::clipboard()->image().size(), reopened.size());
    EXPECT_FALSE(form->Controls().btnReset->isEnabled());

    // A folder that cannot be written: the failure is reported, not passed over.
    QFile blocker(folder.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModalSeam::pushAnswer(answer(1, folder.filePath("blocked/inside.jpg")));
    click(form->Controls().btnStoreModifiedImage);
    EXPECT_EQ(ModalSeam::shown().last().kind, QStringLiteral("message"));
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("could not be saved")));
}

// A picture file chosen to open that is a named pipe held the window until some writer came (a
// link to a device passed over without a word); a file over the picture limit was taken in
// whole. Each is refused at once with the reason, and the picture being edited stays.
TEST_F(SpecialFXForm, OpeningAPipeADeviceOrAnOverlongFileSaysWhyAndKeepsThePicture)
{
    const QImage picture = gradient(40, 30);
    open(picture);
    const QString pipe = folder.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = folder.filePath("zero.jpg");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString big = folder.filePath("big.png");
    ASSERT_TRUE(picture.save(big, "PNG"));
    ASSERT_TRUE(QFile::resize(big, kMaxPictureFileBytes + 1));
    const QString notRegular =
        QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened).");
    const struct
    {
        QString path;
        QString why;
    } cases[] = { { pipe, notRegular },
                  { zero, notRegular },
                  { big, QStringLiteral("The file is larger than 128 MB.") } };
    for (const auto &c : cases) {
        const qsizetype shown = ModalSeam::shown().size();
        ModalSeam::pushAnswer(answer(1, c.path));
        click(form->Controls().btnOpenPictureFile);
        ASSERT_EQ(ModalSeam::shown().size(), shown + 2) << c.path.toStdString(); // the dialog and the message
        EXPECT_EQ(ModalSeam::shown().last().kind, QStringLiteral("message"));
        EXPECT_TRUE(ModalSeam::shown().last().text.contains(c.why)) << ModalSeam::shown().last().text.toStdString();
        EXPECT_EQ(form->MainPicture().convertToFormat(QImage::Format_RGB32), picture);
    }
}

TEST_F(SpecialFXForm, PrintsIntoAPdfAndFitsThePage)
{
    EXPECT_EQ(TfrmSpecialFX::PrintSize(QSize(100, 50), QSize(4000, 3000)), QSize(4000, 2000));
    EXPECT_EQ(TfrmSpecialFX::PrintSize(QSize(5000, 1000), QSize(4000, 3000)), QSize(4000, 800));
    EXPECT_EQ(TfrmSpecialFX::PrintSize(QSize(50, 100), QSize(4000, 3000)), QSize(1500, 3000));
    open(gradient(80, 60));
    const QString pdf = folder.filePath("picture.pdf");
    ModalSeam::pushAnswer(answer(1, pdf));
    click(form->Controls().btnPrint);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "%PDF");
    EXPECT_FALSE(form->ModalUp());
}

TEST_F(SpecialFXForm, APagePictureCanGoBackToThePage)
{
    open(QImage(), TFxOpener::PagePicture);
    EXPECT_EQ(form->MainPicture().size(), QSize(500, 500)); // no picture: a white one
    EXPECT_EQ(form->MainPicture().pixel(499, 499), qRgb(255, 255, 255));
    ASSERT_TRUE(form->Controls().btnInsertBackIntoWebPage->isVisible());
    click(form->Controls().btnInsertBackIntoWebPage);
    EXPECT_EQ(form->result(), kFxResultBackToPage);
}

TEST_F(SpecialFXForm, SelectionOnlyModeAppliesInsideTheSelectionWithAFeatheredEdge)
{
    const QImage start = plain(120, 100, qRgb(200, 40, 40));
    open(start);
    click(form->Controls().btnApplyEffectToRegionOnly);
    ASSERT_TRUE(form->Controls().pnlSelectionTools->isVisible());
    EXPECT_EQ(form->Controls().btnApplyFX->text(), QStringLiteral(" Apply to Selection Only "));
    EXPECT_EQ(form->Controls().btnApplyEffectToRegionOnly->text(), QStringLiteral(" Go to Full Mode "));
    EXPECT_TRUE(form->Controls().SpeedButtonRectangle->isChecked());

    // Without a selection the effect is refused with the selector hint.
    clickEffect(QStringLiteral("Sepia Tone"));
    form->Controls().btnApplyFX->setEnabled(true);
    click(form->Controls().btnApplyFX);
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("First choose a Selector Shape")));
    EXPECT_EQ(form->MainPicture(), start);

    // Feather 0: the effect lands exactly inside the rectangle dragged from (30, 20) to (70, 60).
    drag(QPoint(30, 20), QPoint(70, 60));
    ASSERT_TRUE(form->HasSelection());
    EXPECT_EQ(form->MainPicture().size(), start.size()); // a selection drag crops nothing
    form->Controls().spineditFeatherPixels->setValue(0);
    clickEffect(QStringLiteral("Sepia Tone"));
    ASSERT_TRUE(form->Controls().btnApplyFX->isEnabled());
    click(form->Controls().btnApplyFX);
    QImage sepia = plain(1, 1, qRgb(200, 40, 40));
    Fx::BitmapVariableSepia(sepia, 34);
    EXPECT_EQ(form->MainPicture().pixel(50, 40), sepia.pixel(0, 0));
    EXPECT_EQ(form->MainPicture().pixel(30, 20), sepia.pixel(0, 0));
    EXPECT_EQ(form->MainPicture().pixel(29, 40), start.pixel(0, 0));
    EXPECT_EQ(form->MainPicture().pixel(50, 61), start.pixel(0, 0));

    // Feather 5: the edge fades over the pixels just outside, the far picture stays.
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), start);
    form->Controls().spineditFeatherPixels->setValue(5);
    click(form->Controls().btnApplyFX);
    EXPECT_EQ(form->MainPicture().pixel(50, 40), sepia.pixel(0, 0));
    const QRgb edge = form->MainPicture().pixel(27, 40);
    EXPECT_NE(edge, start.pixel(0, 0));
    EXPECT_NE(edge, sepia.pixel(0, 0));
    EXPECT_EQ(form->MainPicture().pixel(5, 5), start.pixel(0, 0));

    // "Frame, Solid" frames the rectangle selection inside its edge, in the swatch colour.
    click(form->Controls().btnUndoLast);
    clickEffect(QStringLiteral("Frame, Solid"));
    click(form->Controls().btnApplyFX);
    EXPECT_EQ(form->MainPicture().pixel(31, 40), qRgb(0, 0, 0));
    EXPECT_EQ(form->MainPicture().pixel(50, 21), qRgb(0, 0, 0));
    EXPECT_EQ(form->MainPicture().pixel(50, 40), start.pixel(0, 0));
    EXPECT_EQ(form->MainPicture().pixel(28, 40), start.pixel(0, 0));

    // "Frame, Beveled" cannot work on a selection; Del erases the selection.
    clickEffect(QStringLiteral("Frame, Beveled"));
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("cannot be applied to selections")));
    EXPECT_EQ(form->Controls().EffectsList->selectedItems().size(), 0);
    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_FALSE(form->HasSelection());

    // A small drag (8 pixels together) makes no selection; a freehand outline needs three points.
    drag(QPoint(10, 10), QPoint(14, 14));
    EXPECT_FALSE(form->HasSelection());
    click(form->Controls().SpeedButtonPolyTest);
    drag(QPoint(10, 10), QPoint(20, 10));
    EXPECT_FALSE(form->HasSelection());
    QWidget *view = form->Controls().ScrollBox1->widget();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 10));
    for (QPoint p : { QPoint(60, 10), QPoint(60, 60) }) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), view->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(form->HasSelection());
    EXPECT_EQ(form->FreehandOutline().size(), 3);

    // Leaving the mode deletes the selection and the Apply caption returns.
    click(form->Controls().btnApplyEffectToRegionOnly);
    EXPECT_FALSE(form->Controls().pnlSelectionTools->isVisible());
    EXPECT_FALSE(form->HasSelection());
    EXPECT_EQ(form->Controls().btnApplyFX->text(), QStringLiteral(" Apply to Main Picture "));
}

TEST_F(SpecialFXForm, TextIsWrittenWhereItsPanelLiesAndUndoTakesItAway)
{
    const QImage start = plain(500, 300, qRgb(255, 255, 255));
    open(start);
    click(form->Controls().btnText);
    ASSERT_TRUE(form->Controls().pnlTextPlace->isVisible());
    EXPECT_EQ(form->Controls().edTextOut->text(), QStringLiteral("Enter Text Here"));
    EXPECT_EQ(form->Controls().pnlTextPlace->size(), QSize(411, 35));
    // Dragging the panel by its hint label moves it: the text goes where the panel is.
    const QPoint grab = form->Controls().Label5->rect().center();
    QTest::mousePress(form->Controls().Label5, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(40, 60)),
                     form->Controls().Label5->mapToGlobal(QPointF(grab + QPoint(40, 60))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form->Controls().Label5, &move);
    QTest::mouseRelease(form->Controls().Label5, Qt::LeftButton, {}, grab + QPoint(40, 60));
    EXPECT_EQ(form->Controls().pnlTextPlace->pos(), QPoint(70, 90));
    // The panel never gets lower than 35 pixels.
    form->Controls().pnlTextPlace->resize(411, 20);
    EXPECT_EQ(form->Controls().pnlTextPlace->height(), 35);

    form->Controls().edTextOut->setText(QStringLiteral("HELLO"));
    form->Controls().Painttextonpicturetransparent1->trigger();
    ASSERT_FALSE(form->Controls().pnlTextPlace->isVisible());
    const QImage written = form->MainPicture();
    int dark = 0, darkOutside = 0;
    const QRect textArea(form->TextPosition(), QSize(200, 40));
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            if (qRed(written.pixel(x, y)) < 128)
                (textArea.contains(x, y) ? dark : darkOutside) += 1;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(darkOutside, 0);
    EXPECT_TRUE(form->Controls().btnSetCropOn->isChecked());
    // Ctrl+Z while typing in the text field does not undo the picture.
    click(form->Controls().btnText);
    form->Controls().edTextOut->setFocus();
    QTest::keyClick(form->Controls().edTextOut, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->MainPicture(), written);
    click(form->Controls().btnText);
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), start);
}

TEST_F(SpecialFXForm, HueSliderRecoloursUntilAppliedOrDropped)
{
    const QImage white = plain(40, 30, qRgb(255, 255, 255));
    open(white);
    click(form->Controls().btnHue);
    ASSERT_TRUE(form->Controls().btnApplyHue->isVisible());
    EXPECT_EQ(form->Controls().trackAmountSlider->value(), 282);
    EXPECT_EQ(form->Controls().spineditAdjust->value(), 30);
    // Apply without touching the controls recolours once: white turns pale violet.
    click(form->Controls().btnApplyHue);
    EXPECT_EQ(form->MainPicture().pixel(3, 3), qRgb(246, 225, 255));
    EXPECT_TRUE(form->Controls().btnSetCropOn->isChecked()); // the tool ends
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), white);
    // A change shown but not applied goes when another tool is chosen.
    click(form->Controls().btnHue);
    form->Controls().trackAmountSlider->setValue(120);
    EXPECT_NE(form->MainPicture(), white);
    click(form->Controls().btnFloodFill);
    EXPECT_EQ(form->MainPicture(), white);
}

TEST_F(SpecialFXForm, EnlargeCanvasGrowsThePictureToTheClickedPoint)
{
    const QImage start = plain(500, 400, qRgb(10, 20, 30));
    open(start);
    click(form->Controls().btnEnlargeCanvas);
    ASSERT_TRUE(form->Controls().btnEnlargeCanvas->isChecked());
    QWidget *viewport = form->Controls().ScrollBox1->viewport();
    ASSERT_GT(viewport->width(), 600);
    // Inside the picture: the hint to use Crop instead; nothing changes.
    QTest::mouseClick(form->Controls().ScrollBox1->widget(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("within the current picture's canvas")));
    EXPECT_EQ(form->MainPicture(), start);
    // Beside it, in the scroll box: the canvas grows to the point, the picture stays at the top left.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(600, 300));
    ASSERT_EQ(form->MainPicture().size(), QSize(600, 400));
    EXPECT_EQ(form->MainPicture().pixel(499, 399), start.pixel(0, 0));
    EXPECT_EQ(form->MainPicture().pixel(550, 10), qRgb(255, 255, 255));
    EXPECT_EQ(form->Controls().lblSize->text(), QStringLiteral("Image dimensions: 600 w x 400 h"));
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), start);
}

TEST_F(SpecialFXForm, APagePictureSentBackIsSavedAsJpegForThePage)
{
    QString fileName = folder.filePath(QStringLiteral("edited-picture"));
    bool sent = false;
    QTimer::singleShot(0, [&] {
        TfrmSpecialFX *editor = OpenSpecialFX();
        ASSERT_NE(editor, nullptr);
        const QList<QListWidgetItem *> items =
            editor->Controls().EffectsList->findItems(QStringLiteral("Mirror"), Qt::MatchExactly);
        editor->Controls().EffectsList->scrollToItem(items.front());
        QTest::mouseClick(editor->Controls().EffectsList->viewport(), Qt::LeftButton, {},
                          editor->Controls().EffectsList->visualItemRect(items.front()).center());
        QTest::mouseClick(editor->Controls().btnApplyFX, Qt::LeftButton);
        QTest::mouseClick(editor->Controls().btnInsertBackIntoWebPage, Qt::LeftButton);
    });
    QImage page = plain(30, 20, qRgb(0, 0, 0));
    for (int y = 0; y < 20; ++y)
        page.setPixel(0, y, qRgb(255, 255, 255));
    TSpecialFXContext context;
    sent = InvokeSpecialFXForPagePicture(page, context, nullptr, fileName);
    ASSERT_TRUE(sent);
    EXPECT_EQ(fileName, folder.filePath(QStringLiteral("edited-picture.jpg")));
    const QImage saved(fileName);
    ASSERT_EQ(saved.size(), QSize(30, 20));
    EXPECT_GT(qRed(saved.pixel(29, 10)), 200); // mirrored: the white column is now on the right
    EXPECT_LT(qRed(saved.pixel(0, 10)), 60);

    // Closed without sending back: nothing is saved.
    QTimer::singleShot(0, [] { QTest::mouseClick(OpenSpecialFX()->Controls().btnCloseFX, Qt::LeftButton); });
    QString other = folder.filePath(QStringLiteral("other.jpg"));
    EXPECT_FALSE(InvokeSpecialFXForPagePicture(page, context, nullptr, other));
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(SpecialFXForm, PaintBrushStrokesInTheSwatchColourByBrushType)
{
    const QImage white = plain(80, 60, qRgb(255, 255, 255));
    open(white);
    click(form->Controls().btnPaintbrush);
    ASSERT_TRUE(form->Controls().comboPenType->isVisible());
    EXPECT_EQ(form->Controls().spineditAdjust->value(), 10);
    form->Controls().spineditAdjust->setValue(4);
    stroke(QPoint(10, 10), QPoint(50, 10));
    EXPECT_EQ(form->MainPicture().pixel(30, 10), qRgb(0, 0, 0)); // the swatch starts black
    EXPECT_EQ(form->MainPicture().pixel(30, 30), qRgb(255, 255, 255));
    ASSERT_TRUE(form->Controls().btnUndoLast->isEnabled());
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), white);
    // "Art Tint" merges black into white (nothing shows); "Deep Tint" masks it (black shows).
    form->Controls().comboPenType->setCurrentIndex(1);
    stroke(QPoint(10, 20), QPoint(50, 20));
    EXPECT_EQ(form->MainPicture(), white);
    form->Controls().comboPenType->setCurrentIndex(2);
    stroke(QPoint(10, 20), QPoint(50, 20));
    EXPECT_EQ(form->MainPicture().pixel(30, 20), qRgb(0, 0, 0));
}

// The word processor takes pictures up to 600 pixels wide: a wider one is reduced to exactly 600
// with its proportions, as one change Undo takes back.
TEST_F(SpecialFXForm, InsertIntoTheWordProcessorReducesAWidePictureTo600)
{
    struct Case
    {
        QSize picture, inserted;
    } sizes[] = {
        { { 1000, 500 }, { 600, 300 } },
        { { 1234, 617 }, { 600, 300 } }, // never wider than 600
        { { 600, 900 }, { 600, 900 } },
        { { 5000, 1 }, { 600, 1 } },
    };
    for (const Case &c : sizes)
        EXPECT_EQ(TfrmSpecialFX::WordProcessorSize(c.picture), c.inserted) << c.picture.width();

    QList<QImage> inserted;
    TSpecialFXContext context;
    context.insertIntoWordProcessor = [&](const QImage &picture) {
        inserted << picture;
        return true;
    };
    open(plain(1000, 500, qRgb(200, 30, 30)), context);
    ASSERT_TRUE(form->Controls().btnPasteToCorvalWP->isVisible());
    ModalSeam::pushAnswer(answer(kResultNo)); // stay in the editor
    click(form->Controls().btnPasteToCorvalWP);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.first().size(), QSize(600, 300));
    EXPECT_EQ(inserted.first().pixel(300, 150), qRgb(200, 30, 30));
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("reduced to 600 pixels wide")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->MainPicture().size(), QSize(600, 300));
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture().size(), QSize(1000, 500));

    // Yes closes the editor; a picture that fits goes in as it is, with no word of reducing.
    form.reset();
    open(plain(300, 200, qRgb(0, 90, 0)), context);
    ModalSeam::pushAnswer(answer(kResultYes));
    click(form->Controls().btnPasteToCorvalWP);
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted.last().size(), QSize(300, 200));
    EXPECT_FALSE(ModalSeam::shown().last().text.contains(QStringLiteral("reduced")));
    EXPECT_EQ(form->result(), 2);
    EXPECT_FALSE(form->isVisible());

    // Without a word processor the editor offers no insert.
    form.reset();
    open(plain(30, 20, qRgb(0, 0, 0)));
    EXPECT_FALSE(form->Controls().btnPasteToCorvalWP->isVisible());
}

// The eyedropper takes the colour under the press that ends it, wherever it is, into the swatch.
TEST_F(SpecialFXForm, EyedropperTakesTheColourUnderThePress)
{
    open(plain(200, 150, qRgb(10, 200, 60)));
    form->activateWindow();
    QWidget *view = form->Controls().ScrollBox1->widget();
    ASSERT_TRUE(form->Controls().btnEyedropColor->isEnabled());
    click(form->Controls().btnEyedropColor);
    EXPECT_TRUE(form->EyedropperArmed());
    EXPECT_FALSE(form->Controls().btnEyedropColor->isEnabled());
    // The press goes to the editor, which holds the mouse while the pick runs.
    const QPoint onPicture = form->mapFromGlobal(view->mapToGlobal(QPoint(50, 40)));
    QTest::mousePress(form.get(), Qt::LeftButton, {}, onPicture);
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, onPicture);
    EXPECT_FALSE(form->EyedropperArmed());
    EXPECT_TRUE(form->Controls().btnEyedropColor->isEnabled());
    EXPECT_EQ(form->SwatchColour(), QColor(10, 200, 60));
    // The picture itself is untouched by the pick.
    EXPECT_EQ(form->MainPicture().pixel(50, 40), qRgb(10, 200, 60));
}
