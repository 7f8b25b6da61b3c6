// The editor's air brush, clone brush, lines and shapes and Magic Paste, used through its window
// by the mouse as a person uses them, with its dialogs scripted.
#include "effects/fxeditor.h"
#include "effects/magicpastepanel.h"
#include "foundation/messagedlg.h"
#include "platform/modalseam.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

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

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

class SpecialFXTools : public ::testing::Test
{
protected:
    void open(const QImage &picture)
    {
        TSpecialFXContext context;
        context.pictureSaveDir = folder.path();
        form = std::make_unique<TfrmSpecialFX>(picture, context);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    QWidget *view() const { return form->Controls().ScrollBox1->widget(); }

    void move(QWidget *w, QPoint to, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton, buttons, mods);
        QApplication::sendEvent(w, &e);
    }

    // A stroke over the picture through ten points from `from` to `to`.
    void stroke(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(view(), Qt::LeftButton, mods, from);
        for (int i = 0; i <= 10; ++i)
            move(view(), from + (to - from) * i / 10, Qt::LeftButton, mods);
        QTest::mouseRelease(view(), Qt::LeftButton, mods, to);
    }

    // Picks an item of the shapes menu the Lines and Shapes button pops up.
    void chooseShape(const QString &caption)
    {
        click(form->Controls().btnRectDraw);
        ASSERT_TRUE(form->Controls().btnRectDraw->isChecked());
        QMenu *menu = form->Controls().popupShapeToDraw;
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QAction *item = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                item = a;
        ASSERT_NE(item, nullptr) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
    }

    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<TfrmSpecialFX> form;
};

} // namespace

TEST_F(SpecialFXTools, AirBrushSpraysTheSwatchColourByItsIntensityAndSize)
{
    const QImage white = plain(80, 60, kWhite);
    open(white);
    click(form->Controls().btnAirbrush);
    ASSERT_TRUE(form->Controls().btnAirbrush->isChecked());
    EXPECT_TRUE(form->Controls().comboAirbrushShape->isVisible());
    EXPECT_EQ(form->Controls().lblAmountSlider->text(), QStringLiteral("Intensity"));
    EXPECT_EQ(form->Controls().trackAmountSlider->value(), 7);
    EXPECT_EQ(form->Controls().trackAmountSlider->maximum(), 50);
    EXPECT_EQ(form->Controls().spineditAdjust->value(), 20);
    EXPECT_EQ(form->Controls().spineditAdjust->minimum(), 2);
    EXPECT_FALSE(form->Controls().comboPenType->isVisible());

    form->Controls().comboAirbrushShape->setCurrentIndex(2); // "Square"
    form->Controls().spineditAdjust->setValue(4);
    form->Controls().trackAmountSlider->setValue(50);
    QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(20, 20));
    // One dab: a 4-pixel square half-way to black; nothing beside it.
    EXPECT_EQ(form->MainPicture().pixel(19, 19), qRgb(128, 128, 128));
    EXPECT_EQ(form->MainPicture().pixel(23, 20), kWhite);
    ASSERT_TRUE(form->Controls().btnUndoLast->isEnabled());
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), white);

    stroke(QPoint(10, 40), QPoint(60, 40));
    EXPECT_LT(qRed(form->MainPicture().pixel(35, 40)), 200);
    EXPECT_EQ(form->MainPicture().pixel(35, 10), kWhite);
    // The size and intensity are the air brush's own: the paint brush keeps its own size.
    click(form->Controls().btnPaintbrush);
    EXPECT_EQ(form->Controls().spineditAdjust->value(), 10);
    click(form->Controls().btnAirbrush);
    EXPECT_EQ(form->Controls().spineditAdjust->value(), 4);
    EXPECT_EQ(form->Controls().trackAmountSlider->value(), 50);
    // A second click on the armed air brush makes Crop the tool again.
    click(form->Controls().btnAirbrush);
    EXPECT_TRUE(form->Controls().btnSetCropOn->isChecked());
    EXPECT_FALSE(form->Controls().comboAirbrushShape->isVisible());
}

TEST_F(SpecialFXTools, CloneBrushCopiesFromTheAltClickedOriginAtItsOpacity)
{
    // Red on the left half, blue on the right.
    QImage two = plain(80, 60, kBlue);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            two.setPixel(x, y, kRed);
    open(two);
    click(form->Controls().btnCloneBrush);
    ASSERT_TRUE(form->Controls().btnCloneBrush->isChecked());
    EXPECT_TRUE(form->Controls().lblToolInstructions->isVisible());
    EXPECT_EQ(form->Controls().lblToolInstructions->text(),
              QStringLiteral("Alt+Click to set/reset clone origin point"));
    EXPECT_EQ(form->Controls().lblAmountSlider->text(), QStringLiteral("Opacity"));
    EXPECT_EQ(form->Controls().trackAmountSlider->value(), 15);
    EXPECT_EQ(form->Controls().spineditAdjust->value(), 15);

    // Without an origin a stroke paints nothing.
    stroke(QPoint(60, 30), QPoint(70, 30));
    EXPECT_EQ(form->MainPicture(), two);
    EXPECT_FALSE(form->Controls().btnUndoLast->isEnabled());

    QTest::mouseClick(view(), Qt::LeftButton, Qt::AltModifier, QPoint(10, 30));
    EXPECT_FALSE(form->Controls().lblToolInstructions->isVisible());
    EXPECT_EQ(form->MainPicture(), two);
    form->Controls().comboCloneBrushShape->setCurrentIndex(1); // "Square"
    form->Controls().spineditAdjust->setValue(6);
    form->Controls().trackAmountSlider->setValue(50);
    // One dab: a 6-pixel square, each pixel half-way from blue to the red 50 pixels to the left.
    QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(form->MainPicture().pixel(57, 27), qRgb(128, 0, 128));
    EXPECT_EQ(form->MainPicture().pixel(62, 32), qRgb(128, 0, 128));
    EXPECT_EQ(form->MainPicture().pixel(63, 30), kBlue);
    ASSERT_TRUE(form->Controls().btnUndoLast->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->MainPicture(), two);
    // A stroke keeps the press's offset; dabs over one another build up towards the source.
    stroke(QPoint(60, 30), QPoint(70, 30));
    EXPECT_GT(qRed(form->MainPicture().pixel(70, 30)), 200);
    EXPECT_LT(qBlue(form->MainPicture().pixel(70, 30)), 64);
    EXPECT_EQ(form->MainPicture().pixel(60, 50), kBlue);
    EXPECT_EQ(form->MainPicture().pixel(20, 30), kRed); // the source is left as it was
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), two);
}

TEST_F(SpecialFXTools, LinesAndShapesAreDraggedOutFromTheShapesMenu)
{
    const QImage white = plain(80, 60, kWhite);
    open(white);
    chooseShape(QStringLiteral("Draw Outlined Rectangles"));
    EXPECT_EQ(form->ShapeKind(), 4);
    ASSERT_TRUE(form->Controls().pnlShapeOptions->isVisible());
    EXPECT_EQ(form->Controls().SpinEditOutlineWidth->value(), 2);
    EXPECT_TRUE(form->Controls().rbTransparent->isChecked());
    ModalSeam::pushAnswer(answer(1, QStringLiteral("#0000ff")));
    click(form->Controls().shapeOutlineColor);
    EXPECT_EQ(form->OutlineColour(), QColor(kBlue));

    // Dragged from bottom-right to top-left, through a few moves (each replacing the last).
    stroke(QPoint(50, 40), QPoint(10, 10));
    EXPECT_EQ(form->Controls().lblCoordsWidth->text(), QStringLiteral("w:40"));
    EXPECT_EQ(form->MainPicture().pixel(10, 20), kBlue);
    EXPECT_EQ(form->MainPicture().pixel(11, 20), kBlue);
    EXPECT_EQ(form->MainPicture().pixel(12, 20), kWhite); // transparent inside
    EXPECT_EQ(form->MainPicture().pixel(49, 39), kBlue);
    EXPECT_EQ(form->MainPicture().pixel(50, 40), kWhite);
    EXPECT_EQ(form->MainPicture().pixel(45, 45), kWhite); // earlier moves left nothing behind
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), white);

    // Solid shapes take the swatch colour and no outline settings; a move with Shift draws nothing.
    chooseShape(QStringLiteral("Draw Solid Ellipses"));
    EXPECT_EQ(form->ShapeKind(), 2);
    EXPECT_FALSE(form->Controls().pnlShapeOptions->isVisible());
    stroke(QPoint(10, 10), QPoint(50, 50), Qt::ShiftModifier);
    EXPECT_EQ(form->MainPicture(), white);
    stroke(QPoint(10, 10), QPoint(50, 50));
    EXPECT_EQ(form->MainPicture().pixel(30, 30), qRgb(0, 0, 0));
    EXPECT_EQ(form->MainPicture().pixel(11, 11), kWhite);

    // "Cancel" makes Crop the tool.
    chooseShape(QStringLiteral("Cancel"));
    EXPECT_TRUE(form->Controls().btnSetCropOn->isChecked());
}

TEST_F(SpecialFXTools, MagicPasteBlendsTheClipboardPictureAndPaintsIt)
{
    const QImage grey = plain(300, 300, qRgb(100, 100, 100));
    open(grey);
    TFxMagicPastePanel *panel = form->Controls().pnlMagicPaste;
    QApplication::clipboard()->clear();
    click(form->Controls().btnPasteOptions);
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("There is no picture on the clipboard.")));
    EXPECT_FALSE(panel->isVisible());

    QImage paste = plain(100, 50, kRed);
    for (int y = 0; y < 50; ++y)
        for (int x = 80; x < 100; ++x)
            paste.setPixel(x, y, kWhite);
    QApplication::clipboard()->setImage(paste);
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->trackbarMagicTrans->value(), 100);
    EXPECT_TRUE(panel->cbxSize2Fit->isChecked());
    // Stretched into the picture control with its aspect, and the panel fitted round it.
    const QSize shown = form->MagicPasteShownPicture().size();
    EXPECT_EQ(shown.width(), panel->PictureControlSize().width());
    EXPECT_EQ(shown.height(), Fx::rnd(50.0 * shown.width() / 100));
    EXPECT_EQ(panel->height(), std::max(TFxMagicPastePanel::kMinHeight, shown.height() + 2));

    // At 100 the paste is painted as it is, where the panel lies over the picture.
    const QPoint at = form->MagicPastePosition();
    click(panel->btnPaintMagic);
    EXPECT_TRUE(panel->pnlPainted->isVisible());
    EXPECT_EQ(form->MainPicture().pixel(at.x() + 5, at.y() + 5), kRed);
    EXPECT_EQ(form->MainPicture().pixel(at.x() - 1, at.y() + 5), qRgb(100, 100, 100));
    // The picture grew to hold it.
    EXPECT_EQ(form->MainPicture().size(), QSize(at.x() + shown.width(), at.y() + shown.height()));
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), grey);

    // At 50 each painted pixel is the average; white stays white.
    panel->trackbarMagicTrans->setValue(50);
    EXPECT_FALSE(panel->pnlPainted->isVisible());
    click(panel->btnPaintMagic);
    EXPECT_EQ(form->MainPicture().pixel(at.x() + 5, at.y() + 5), qRgb(178, 50, 50));
    EXPECT_EQ(form->MainPicture().pixel(at.x() + shown.width() - 3, at.y() + 5), kWhite);
    click(form->Controls().btnUndoLast);

    // Dragged by its picture, the panel moves and the paint follows it.
    const QPoint grip(40, 40);
    QTest::mousePress(panel->imageMagicPaste, Qt::LeftButton, {}, grip);
    move(panel->imageMagicPaste, grip + QPoint(-60, -150), Qt::LeftButton);
    QTest::mouseRelease(panel->imageMagicPaste, Qt::LeftButton, {}, grip + QPoint(-60, -150));
    EXPECT_EQ(form->MagicPastePosition(), at + QPoint(-60, -150));
    click(panel->btnPaintMagic);
    EXPECT_EQ(form->MainPicture().pixel(at.x() - 55, at.y() - 145), qRgb(178, 50, 50));

    // Painting needs zoom 1.
    form->Controls().rbZoom200->setChecked(true);
    const QImage before = form->MainPicture();
    click(panel->btnPaintMagic);
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("Zoom Level must be set to '1'")));
    EXPECT_EQ(form->MainPicture(), before);
    form->Controls().rbZoom100->setChecked(true);

    // A second paste asks before it replaces the picture on the panel.
    ModalSeam::pushAnswer(answer(kResultNo));
    click(form->Controls().btnPasteOptions);
    EXPECT_TRUE(ModalSeam::shown().last().title.endsWith(QStringLiteral("SpecialFX - Magic Paste Already Active")));
    EXPECT_EQ(panel->trackbarMagicTrans->value(), 50);
    click(panel->btnCloseMagicPanel);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(SpecialFXTools, AFileOpenedWithNoGoesToMagicPasteAndPaintingKeepsTheLimit)
{
    const QImage wide = plain(1270, 100, kBlue);
    open(wide);
    const QString file = folder.filePath("paste.png");
    ASSERT_TRUE(plain(60, 40, kRed).save(file));
    ModalSeam::pushAnswer(answer(1, file));
    ModalSeam::pushAnswer(answer(kResultNo));
    click(form->Controls().btnOpenPictureFile);
    EXPECT_TRUE(ModalSeam::shown().last().title.endsWith(QStringLiteral("SpecialFX - Picture Options")));
    ASSERT_TRUE(form->Controls().pnlMagicPaste->isVisible());
    EXPECT_EQ(form->MainPicture(), wide); // the picture stays

    // Scrolled to the right edge and dragged there, the panel hangs past the 1280 limit: the
    // paint stops at it.
    form->Controls().ScrollBox1->horizontalScrollBar()->setValue(
        form->Controls().ScrollBox1->horizontalScrollBar()->maximum());
    const int overhang = form->MagicPastePosition().x() + form->MagicPasteShownPicture().width() - 1280;
    QWidget *grip = form->Controls().pnlMagicPaste->imageMagicPaste;
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(30, 30));
    move(grip, QPoint(30 + 20 - overhang, 30), Qt::LeftButton);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(30 + 20 - overhang, 30));
    const QPoint at = form->MagicPastePosition();
    ASSERT_GT(at.x() + form->MagicPasteShownPicture().width(), 1280);
    click(form->Controls().pnlMagicPaste->btnPaintMagic);
    EXPECT_EQ(form->MainPicture().width(), 1280);
    EXPECT_EQ(form->MainPicture().pixel(1279, at.y() + 5), kRed);

    // Opening another file while the panel is open asks to close it first.
    ModalSeam::pushAnswer(answer(kResultNo));
    click(form->Controls().btnOpenPictureFile);
    EXPECT_TRUE(ModalSeam::shown().last().title.endsWith(QStringLiteral("SpecialFX - Warning")));
    EXPECT_TRUE(form->Controls().pnlMagicPaste->isVisible());
}

TEST_F(SpecialFXTools, DragToCopyPutsThePieceOnTheClipboardAndTheMagicPastePanel)
{
    QImage picture(100, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 3, 90));
    open(picture);
    QApplication::clipboard()->clear();
    click(form->Controls().btnDragToCopy);
    ASSERT_TRUE(form->Controls().btnDragToCopy->isChecked());
    stroke(QPoint(10, 10), QPoint(50, 40));
    // The inside of the band, its outline left out; the picture itself stays as it was.
    const QImage piece = picture.copy(11, 11, 38, 28);
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), piece);
    EXPECT_EQ(form->MainPicture(), picture);
    EXPECT_FALSE(form->Controls().btnUndoLast->isEnabled());
    ASSERT_TRUE(form->Controls().pnlMagicPaste->isVisible());
    EXPECT_FALSE(form->Controls().pnlMagicPaste->cbxSize2Fit->isChecked()); // shown at its own size
    EXPECT_EQ(form->MagicPasteShownPicture(), piece);

    // With the panel open, No only puts the new piece on the clipboard.
    ModalSeam::pushAnswer(answer(kResultNo));
    stroke(QPoint(60, 10), QPoint(90, 30));
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture.copy(61, 11, 28, 18));
    EXPECT_EQ(form->MagicPasteShownPicture(), piece);
    // A second click on the armed tool makes Crop the tool again.
    click(form->Controls().btnDragToCopy);
    EXPECT_TRUE(form->Controls().btnSetCropOn->isChecked());
}

// Reposition: the mover over the picture is dragged, and the drop moves the picture on a white
// canvas; a drop past 1280 pixels or off the canvas changes nothing.
TEST_F(SpecialFXTools, RepositionDragsThePictureToANewPlaceOnItsCanvas)
{
    QImage start = plain(200, 100, kRed);
    start.setPixel(0, 0, kBlue);
    start.setPixel(199, 99, kBlue);
    open(start);
    // Drags the mover by `by` with the left button, as the mouse does.
    auto dragMover = [this](QPoint by) {
        QWidget *mover = form->Controls().imageMover;
        const QPoint local = mover->mapFrom(form->Controls().ScrollBox1->viewport(), QPoint(20, 20));
        const QPoint global = mover->mapToGlobal(local);
        QTest::mousePress(mover, Qt::LeftButton, {}, local);
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = global + by * i / 4;
            QMouseEvent e(QEvent::MouseMove, QPointF(mover->mapFromGlobal(at)), QPointF(at), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(mover, &e);
        }
        const QPoint end = global + by;
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(mover->mapFromGlobal(end)), QPointF(end), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(mover, &up);
    };
    auto arm = [this] {
        click(form->Controls().btnRepositionPicture);
        ASSERT_TRUE(form->Controls().btnRepositionPicture->isChecked());
        ASSERT_TRUE(form->Controls().pnlPicMover->isVisible());
        EXPECT_EQ(form->PicMoverOffset(), QPoint(0, 0));
    };

    // A click beside the picture only tells how the tool works.
    arm();
    QTest::mouseClick(form->Controls().ScrollBox1->viewport(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("Click and drag within the picture's")));
    EXPECT_EQ(form->MainPicture(), start);

    // Down and right: white comes in at the top left.
    dragMover(QPoint(30, 20));
    ASSERT_EQ(form->MainPicture().size(), QSize(230, 120));
    EXPECT_EQ(form->MainPicture().pixel(30, 20), kBlue);
    EXPECT_EQ(form->MainPicture().pixel(229, 119), kBlue);
    EXPECT_EQ(form->MainPicture().pixel(10, 10), kWhite);
    EXPECT_EQ(form->Controls().lblSize->text(), QStringLiteral("Image dimensions: 230 w x 120 h"));
    EXPECT_FALSE(form->Controls().pnlPicMover->isVisible());
    EXPECT_TRUE(form->Controls().btnSetCropOn->isChecked());
    ASSERT_TRUE(form->Controls().btnUndoLast->isEnabled());
    click(form->Controls().btnUndoLast);
    EXPECT_EQ(form->MainPicture(), start);

    // Up and left: what went past the edge is cut off.
    arm();
    dragMover(QPoint(-50, -30));
    ASSERT_EQ(form->MainPicture().size(), QSize(150, 70));
    EXPECT_EQ(form->MainPicture().pixel(149, 69), kBlue);
    EXPECT_EQ(form->MainPicture().pixel(0, 0), kRed);
    click(form->Controls().btnUndoLast);
    ASSERT_EQ(form->MainPicture(), start);

    // Refused drops keep the picture, and the mover stays over it for another try.
    const struct
    {
        QPoint by;
        const char *warning;
    } refused[] = { { QPoint(1100, 0), "Current maximum picture size exceeded." },
                    { QPoint(-260, 0), "No action taken." } };
    arm();
    for (const auto &r : refused) {
        dragMover(r.by);
        EXPECT_TRUE(ModalSeam::shown().last().text.contains(QLatin1String(r.warning))) << r.warning;
        EXPECT_EQ(form->MainPicture(), start);
        EXPECT_FALSE(form->Controls().btnUndoLast->isEnabled());
        EXPECT_TRUE(form->Controls().pnlPicMover->isVisible());
        EXPECT_EQ(form->PicMoverOffset(), QPoint(0, 0));
    }
    // The armed button clicked again puts the mover away.
    click(form->Controls().btnRepositionPicture);
    EXPECT_FALSE(form->Controls().pnlPicMover->isVisible());
    EXPECT_TRUE(form->Controls().btnSetCropOn->isChecked());

    // A picture taller than the scroll box: scrolling keeps the mover where it lies on the picture.
    open(plain(300, 1200, kRed));
    arm();
    QScrollBar *bar = form->Controls().ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    EXPECT_EQ(form->PicMoverOffset(), QPoint(0, 0));
    dragMover(QPoint(10, 0));
    EXPECT_EQ(form->MainPicture().size(), QSize(310, 1200));
}

// While it shows, the editor keeps coming to the front of the program's other windows.
TEST_F(SpecialFXTools, TheEditorComesBackToTheFrontWhileItShows)
{
    open(plain(40, 30, kWhite));
    const QTimer *timer = form->BringToFrontTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other))
        GTEST_SKIP() << "the platform does not hand the activation over";
    form->timerBringToFrontTimer();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->hide();
    EXPECT_FALSE(timer->isActive());
}
