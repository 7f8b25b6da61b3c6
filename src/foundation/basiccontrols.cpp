/*
 * Paints the picture, shape and panel widgets and converts the colours and hints used with them.
 * The setters store a value and then ask for a repaint or a resize, and the paint events work out
 * all geometry afresh from the stored values and the current size. Setters can therefore be called
 * in any order, before or after the widget is shown.
 */
#include "basiccontrols.h"

#include "platform/outsidetext.h"

#include <QPainter>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    // Qt erases nothing before a paint, so a transparent picture leaves the parent visible and
    // paintEvent has to fill the background of an opaque one itself.
    setAttribute(Qt::WA_NoSystemBackground, true);
}

void TImage::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // The name is dropped with the picture. Replacing one picture by another keeps the old name
    // until setPictureName is called.
    if (picture.isNull())
        m_pictureName.clear();
    // Sizes are in device-independent pixels: a 64 by 64 pixmap with a pixel ratio of 2 makes the
    // control 32 by 32.
    if (m_autoSize && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    update();
}

void TImage::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void TImage::setProportional(bool on)
{
    m_proportional = on;
    update();
}

void TImage::setCenter(bool on)
{
    m_center = on;
    update();
}

void TImage::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void TImage::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent && parentWidget())
        p.fillRect(rect(), parentWidget()->palette().color(parentWidget()->backgroundRole()));
    if (m_picture.isNull())
        return;
    const QSize pic = m_picture.deviceIndependentSize().toSize();
    QRect target;
    if (m_stretch) {
        QSize s = size();
        // A 100 by 50 picture in a 60 by 60 control becomes 60 by 30 and, centred below, starts at
        // y 15. Proportional centres it even when Center is off.
        if (m_proportional)
            s = pic.scaled(size(), Qt::KeepAspectRatio);
        target = QRect(QPoint(0, 0), s);
        if (m_center || m_proportional)
            target.moveCenter(rect().center());
    } else {
        target = QRect(QPoint(0, 0), pic);
        // The offset turns negative for a picture larger than the control, which crops it evenly
        // on both sides: 100 wide in 60 gives x -20.
        if (m_center)
            target.moveTopLeft(QPoint((width() - pic.width()) / 2, (height() - pic.height()) / 2));
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != pic);
    p.drawPixmap(target, m_picture);
}

TShape::TShape(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground, true);
}

void TShape::setShape(ShapeKind shape)
{
    m_shape = shape;
    update();
}

void TShape::setBrushColor(const QColor &color)
{
    m_brush = color;
    update();
}

void TShape::setPenColor(const QColor &color)
{
    m_pen = color;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    p.setBrush(m_brush);
    if (m_pen.isValid())
        p.setPen(QPen(m_pen, 1));
    else
        p.setPen(Qt::NoPen);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk by one to keep the outline inside the widget. Without a pen the brush fills the
    // full rectangle.
    const QRect r = m_pen.isValid() ? rect().adjusted(0, 0, -1, -1) : rect();
    if (m_shape == RoundRect) {
        p.setRenderHint(QPainter::Antialiasing, true);
        // A quarter of the shorter side: 40 by 20 gives a radius of 5.
        const qreal radius = qMin(width(), height()) / 4.0;
        p.drawRoundedRect(QRectF(r), radius, radius);
    } else {
        p.drawRect(r);
    }
}

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
{
    // This promises Qt that every pixel is painted, which paintPanel keeps by filling the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TPanel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TPanel::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

void TPanel::setBevelOuter(TBevel bevel)
{
    if (m_bevelOuter == bevel)
        return;
    m_bevelOuter = bevel;
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintPanel(p);
}

void TPanel::paintPanel(QPainter &p)
{
    p.fillRect(rect(), m_color);
    if (!m_caption.isEmpty()) {
        p.setPen(m_fontColor);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
    if (m_bevelOuter != TBevel::None && width() > 1 && height() > 1) {
        const QColor light = Qt::white;
        const QColor dark(160, 160, 160);
        const bool raised = m_bevelOuter == TBevel::Raised;
        const int r = width() - 1;
        const int b = height() - 1;
        p.setPen(raised ? light : dark);
        p.drawLine(0, 0, r, 0);
        p.drawLine(0, 0, 0, b);
        // The second colour is drawn last, so it also takes the top right and bottom left corner
        // pixels.
        p.setPen(raised ? dark : light);
        p.drawLine(0, b, r, b);
        p.drawLine(r, 0, r, b);
    }
}

QColor colorFromPlatformInt(int bgr)
{
    // 0x00FF8000 gives red 0, green 128 and blue 255; bits above the lowest 24 are ignored.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int platformIntFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

void SetControlHint(QWidget *w, const QString &hint)
{
    if (!w)
        return;
    // The hint is kept unchanged here, so ControlHint returns it with its "\r" and not the
    // converted tool tip text.
    w->setProperty("corvalonHint", hint);
    QString shown = hint;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Hints show names and texts from outside (a file's name, a page's words): as written,
    // never as markup whose pictures would be read.
    w->setToolTip(OutsideText::PlainTip(shown));
}

QString ControlHint(const QWidget *w)
{
    return w ? w->property("corvalonHint").toString() : QString();
}
