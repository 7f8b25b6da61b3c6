// The effects editor's insert into the word processor and its screen eyedropper.
#include "effects/fxeditor.h"

#include "foundation/messagedlg.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

QIcon swatchIcon(const QColor &colour)
{
    QPixmap pixmap(24, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

// --- The word processor.

QSize TfrmSpecialFX::WordProcessorSize(QSize picture)
{
    // Returning early keeps smaller pictures from being enlarged and leaves only widths above the
    // limit for the division below. With a limit of 600, 1200 x 900 becomes 600 x 450, while 3000
    // x 2 gives a height of 0.4, which rounds to 0 and is lifted to 1.
    if (picture.width() <= kWPPictureMaxWidth || picture.height() <= 0)
        return picture;
    // The width is exactly the word processor's; the height follows the proportions, at least 1.
    const int height =
        std::max(1, int(std::lround(double(picture.height()) * kWPPictureMaxWidth / double(picture.width()))));
    return { kWPPictureMaxWidth, height };
}

void TfrmSpecialFX::btnPasteToCorvalWPClick()
{
    if (!Context.insertIntoWordProcessor || PImageOriginal.isNull())
        return;
    // Runs before the size is measured, so that whatever it does to PImageOriginal is already in
    // the picture that gets inserted.
    if (pnlSelectionTools->isVisible())
        SpeedButtonEraseClick();
    QString note;
    const QSize target = WordProcessorSize(PImageOriginal.size());
    if (target != PImageOriginal.size()) {
        // The result stays in a local until it is known to be valid, so a failed resize does not
        // replace the picture.
        const QImage reduced = Fx::SmoothResizeBitmap(PImageOriginal, target);
        if (reduced.isNull()) {
            askMessage(QStringLiteral("SpecialFX - Message"),
                       QStringLiteral("\r\rAn error occurred while resizing the image to fit the word processor."),
                       kGlyphInformation, kButtonsOK);
            return;
        }
        // The reduction is one step Undo takes back, like any other change.
        SaveUndoAndPreviewUndo();
        // The undo copy has to be taken before this assignment, which drops the full-size picture.
        PImageOriginal = reduced;
        PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
        bUndoRestoresUncropped = false;
        btnUndoLast->setEnabled(true);
        btnReset->setEnabled(true);
        ResetInvisibleAndVisiblePreviewImageAndFlags();
        showMainPicture();
        UpdateSizeLabel();
        note = QStringLiteral("\r\r (image was reduced to 600 pixels wide to fit the word processor margins) ");
    }
    // When the insert is refused, a reduction made above stays in the editor and btnUndoLast stays
    // enabled.
    if (!Context.insertIntoWordProcessor(PImageOriginal)) {
        warn(QStringLiteral("\r\rThe image could not be inserted into the word processor."));
        return;
    }
    const int answer = askMessage(QStringLiteral("SpecialFX - Confirm"),
                                  QStringLiteral("\rImage has been inserted into CorvalWP.  ") + note +
                                      QStringLiteral("\r\r     Close Special FX and go there now?\r"),
                                  kGlyphQuestion, kButtonsYesNo);
    if (answer != kResultYes)
        return;
    if (Context.showWordProcessor)
        Context.showWordProcessor();
    // Code 2 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so this exit can be told
    // apart from an ordinary close.
    done(2);
}

// --- The eyedropper.

QColor TfrmSpecialFX::ScreenColorAt(const QPoint &globalPos)
{
    // grabWindow counts from the screen's own corner, so the screen's origin is subtracted: on a
    // screen that starts at x = 1920, global x 2000 is read at 80.
    if (QScreen *screen = QGuiApplication::screenAt(globalPos)) {
        const QRect g = screen->geometry();
        const QImage pixel = screen->grabWindow(0, globalPos.x() - g.x(), globalPos.y() - g.y(), 1, 1).toImage();
        if (!pixel.isNull() && pixel.width() >= 1 && pixel.height() >= 1)
            return pixel.pixelColor(0, 0);
    }
    // Where the screen cannot be read, the program's own window under the pointer is.
    if (QWidget *under = QApplication::widgetAt(globalPos)) {
        QWidget *top = under->window();
        const QImage pixel = top->grab(QRect(top->mapFromGlobal(globalPos), QSize(1, 1))).toImage();
        if (!pixel.isNull())
            return pixel.pixelColor(0, 0);
    }
    // An invalid colour means that nothing could be read; callers test isValid() before using the
    // result.
    return {};
}

void TfrmSpecialFX::btnEyedropColorClick()
{
    if (bEyedropActive)
        return;
    GoCheckOnHueAdjustStatusAndResetOriginalImageEtAlIfAppropriate();
    btnEyedropColor->setEnabled(false);
    bEyedropActive = true;
    // Forgets the sample of an earlier pick, which mousePressEvent would otherwise use when its
    // own reading fails.
    colourDropperSample = QColor();
    // The timer is created and connected once and then reused, so later picks do not add a second
    // connection.
    if (!timerEyedrop) {
        timerEyedrop = new QTimer(this);
        timerEyedrop->setInterval(10);
        connect(timerEyedrop, &QTimer::timeout, this, [this] { sampleEyedropper(); });
    }
    timerEyedrop->start();
    QApplication::setOverrideCursor(Qt::CrossCursor);
    // With the mouse grabbed, the next press arrives in this dialog's mousePressEvent even when
    // the pointer is over another widget. endEyedropper undoes the grab, the override cursor and
    // the timer.
    grabMouse();
}

void TfrmSpecialFX::sampleEyedropper()
{
    const QColor colour = ScreenColorAt(QCursor::pos());
    if (colour.isValid())
        ShowDropperSample(colour);
}

void TfrmSpecialFX::ShowDropperSample(const QColor &color)
{
    // Only the sample and the icon change during the pick; colourSwatch keeps the chosen colour
    // until the pick ends.
    colourDropperSample = color;
    shapeColor->setIcon(swatchIcon(color));
}

void TfrmSpecialFX::mousePressEvent(QMouseEvent *event)
{
    if (!bEyedropActive) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The press that ends the pick takes the colour where it happens and goes nowhere else.
    event->accept();
    QColor colour = ScreenColorAt(event->globalPosition().toPoint());
    // Falls back to the last colour the timer could read, which is itself invalid if no reading
    // succeeded.
    if (!colour.isValid())
        colour = colourDropperSample;
    endEyedropper(colour);
}

void TfrmSpecialFX::endEyedropper(const QColor &color)
{
    bEyedropActive = false;
    if (timerEyedrop)
        timerEyedrop->stop();
    releaseMouse();
    // Override cursors form a stack, so exactly one is taken off for the one that
    // btnEyedropColorClick pushed.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    UpdateColorFromDropperAndEnableButton(color);
}

void TfrmSpecialFX::UpdateColorFromDropperAndEnableButton(const QColor &color)
{
    if (color.isValid())
        colourSwatch = color;
    // Redrawn from colourSwatch even after a failed pick, which removes the live sample that
    // ShowDropperSample left on the icon.
    shapeColor->setIcon(swatchIcon(colourSwatch));
    btnEyedropColor->setEnabled(true);
    // A solid frame being previewed takes the new colour at once.
    if (color.isValid() && spineditFrameWidth->isVisible() && EffectsList->currentItem() &&
        EffectsList->currentItem()->isSelected() &&
        EffectsList->currentItem()->text() == QLatin1String("Frame, Solid")) {
        // The effect is recognised by its list text, so renaming that entry means changing the
        // comparison too. The flag has to be set before EffectsListClick, which runs as if the
        // entry had been clicked again.
        RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1();
        bKeepStrengthOnce = true;
        EffectsListClick();
    }
}
