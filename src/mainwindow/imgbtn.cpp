/*
 * Draws and runs two small mouse-driven controls, a picture button and a pair of up and down
 * arrows. In TImgBtn the mouse handlers set m_state and request a repaint, and paintEvent shows
 * the picture for that state or, without one, a drawn face with the caption. The state is 1 under
 * the mouse, 2 while pressed, 3 after a release inside and 0 otherwise. TSpinButton paints the
 * same in every state and sends its signals on the press.
 */
#include "imgbtn.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TImgBtn::TImgBtn(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void TImgBtn::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void TImgBtn::setOverPicture(const QPixmap &picture)
{
    m_over = picture;
    update();
}

void TImgBtn::setUpPicture(const QPixmap &picture)
{
    m_up = picture;
    update();
}

void TImgBtn::setDownPicture(const QPixmap &picture)
{
    m_down = picture;
    update();
}

// Copies the four pictures only; caption and state stay as they are. A null source changes
// nothing.
void TImgBtn::TakePicturesFrom(const TImgBtn *source)
{
    if (!source)
        return;
    m_picture = source->m_picture;
    m_over = source->m_over;
    m_up = source->m_up;
    m_down = source->m_down;
    update();
}

// Makes the hover and released looks equal to the normal picture. The pressed picture is left
// alone.
void ResetImgBtnPicturesToCurrent(TImgBtn *button)
{
    if (!button)
        return;
    button->setOverPicture(button->Picture());
    button->setUpPicture(button->Picture());
}

void TImgBtn::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

// A state without a picture of its own falls back to the normal one, so setting just that is
// enough.
QPixmap TImgBtn::currentPicture() const
{
    switch (m_state) {
    case 1:
        return m_over.isNull() ? m_picture : m_over;
    case 2:
        return m_down.isNull() ? m_picture : m_down;
    case 3:
        return m_up.isNull() ? m_picture : m_up;
    default:
        return m_picture;
    }
}

void TImgBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap picture = currentPicture();
    if (!picture.isNull()) {
        // Drawn unscaled from the top left corner, and the caption is left out.
        p.drawPixmap(0, 0, picture);
        return;
    }
    // A plain face: a rounded, softly shaded rectangle with the caption.
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps its straight
    // sides sharp under antialiasing.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    const bool pressed = m_state == 2;
    const bool hot = m_state == 1 || m_state == 3;
    face.setColorAt(0, pressed ? QColor(0x9F, 0xBF, 0xE6) : hot ? QColor(0xF4, 0xF9, 0xFF) : QColor(0xE8, 0xF0, 0xFA));
    face.setColorAt(1, pressed ? QColor(0xC9, 0xDC, 0xF3) : QColor(0xB9, 0xCF, 0xEC));
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    p.fillPath(path, face);
    p.setPen(QColor(0x5C, 0x84, 0xBE));
    p.drawPath(path);
    if (!m_caption.isEmpty()) {
        // A caption colour given to the button (its palette's button text) replaces the face's own.
        const QColor text = testAttribute(Qt::WA_SetPalette) ? palette().color(QPalette::ButtonText)
                                                             : QColor(0x12, 0x2E, 0x5C);
        p.setPen(isEnabled() ? text : QColor(0x90, 0x98, 0xA4));
        QFont f = font();
        // The text follows the button's height between 8 and 11 pixels: a height of 15 gives 9,
        // and 24 gives 11.
        f.setPixelSize(qMax(8, qMin(11, height() - 6)));
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, m_caption);
    }
}

void TImgBtn::enterEvent(QEnterEvent *event)
{
    m_state = 1;
    update();
    QWidget::enterEvent(event);
}

void TImgBtn::leaveEvent(QEvent *event)
{
    m_state = 0;
    update();
    QWidget::leaveEvent(event);
}

// Any mouse button shows the pressed look and emits mouseDown. The base class is not called, so
// the event stays accepted and does not travel on to the parent.
void TImgBtn::mousePressEvent(QMouseEvent *event)
{
    m_state = 2;
    update();
    Q_EMIT mouseDown(event->button());
}

void TImgBtn::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the pressed widget even when the pointer has left it, so the
    // position decides between a click and a cancelled press.
    const bool inside = rect().contains(event->position().toPoint());
    m_state = inside ? 3 : 0;
    update();
    // mouseUp goes out before clicked, and for a cancelled press too. As isEnabled is read
    // afterwards, a directly connected slot that disables the button here suppresses the click.
    Q_EMIT mouseUp(event->button());
    if (inside && event->button() == Qt::LeftButton && isEnabled())
        Q_EMIT clicked();
}

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent)
{ }

void TSpinButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = height() / 2;
    p.fillRect(rect(), QColor(0xE8, 0xF0, 0xFA));
    p.setPen(QColor(0x5C, 0x84, 0xBE));
    // One pixel less each way, because a drawn outline extends one pixel past its rectangle's
    // width and height.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawLine(0, h, width(), h);
    p.setBrush(QColor(0x12, 0x2E, 0x5C));
    const int cx = width() / 2;
    // Both arrows are placed from the dividing line: at a height of 24 it lies at 12, the up arrow
    // spans y 5 to 9 and the down arrow 15 to 19.
    const QPointF up[3] = { { cx - 3.0, h - 3.0 }, { cx + 3.0, h - 3.0 }, { double(cx), h - 7.0 } };
    const QPointF down[3] = { { cx - 3.0, h + 3.0 }, { cx + 3.0, h + 3.0 }, { double(cx), h + 7.0 } };
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
}

void TSpinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // A press exactly on the middle counts as down. Each press sends one signal, and holding the
    // button does not repeat it.
    if (event->position().y() < height() / 2.0)
        Q_EMIT UpClick();
    else
        Q_EMIT DownClick();
}
