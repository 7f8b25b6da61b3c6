#include "imgbtn.h"

#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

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

void TImgBtn::setDisabledPicture(const QPixmap &picture)
{
    m_disabled = picture;
    update();
}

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

namespace {

// Runs f over every pixel of the picture as non-premultiplied ARGB; the result keeps the
// picture's device pixel ratio.
template<class F>
QImage mapPixels(const QImage &normal, F f)
{
    QImage image = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = f(line[x]);
    }
    image.setDevicePixelRatio(normal.devicePixelRatio());
    return image;
}

} // namespace

QImage ImgBtnHotLook(const QImage &normal)
{
    if (normal.isNull())
        return {};
    return mapPixels(normal, [](QRgb c) {
        auto up = [](int v) { return v + (255 - v) / 3; };
        return qRgba(up(qRed(c)), up(qGreen(c)), up(qBlue(c)), qAlpha(c));
    });
}

QImage ImgBtnDownLook(const QImage &normal)
{
    if (normal.isNull())
        return {};
    const QImage darker = mapPixels(
        normal, [](QRgb c) { return qRgba(qRed(c) * 4 / 5, qGreen(c) * 4 / 5, qBlue(c) * 4 / 5, qAlpha(c)); });
    // One point in the picture's own pixels: a picture drawn at twice the density moves by two.
    const int shift = qMax(1, qRound(normal.devicePixelRatio()));
    QImage moved(darker.size(), QImage::Format_ARGB32);
    moved.fill(Qt::transparent);
    for (int y = shift; y < moved.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(darker.constScanLine(y - shift));
        auto *to = reinterpret_cast<QRgb *>(moved.scanLine(y));
        for (int x = shift; x < moved.width(); ++x)
            to[x] = from[x - shift];
    }
    moved.setDevicePixelRatio(normal.devicePixelRatio());
    return moved;
}

QImage ImgBtnDisabledLook(const QImage &normal)
{
    if (normal.isNull())
        return {};
    return mapPixels(normal, [](QRgb c) {
        const int luma = (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
        const int grey = luma + (255 - luma) * 2 / 5;
        return qRgba(grey, grey, grey, qAlpha(c) / 2);
    });
}

QRect ImgBtnFitRect(const QSize &picture, const QRect &into)
{
    if (picture.isEmpty() || into.isEmpty())
        return {};
    const QSize fitted = picture.scaled(into.size(), Qt::KeepAspectRatio);
    return QRect(into.x() + (into.width() - fitted.width()) / 2, into.y() + (into.height() - fitted.height()) / 2,
                 fitted.width(), fitted.height());
}

QPixmap TImgBtn::derived(QPixmap &cache, qint64 &cacheKey, QImage (*look)(const QImage &)) const
{
    if (m_picture.isNull())
        return {};
    if (cache.isNull() || cacheKey != m_picture.cacheKey()) {
        cache = QPixmap::fromImage(look(m_picture.toImage()));
        cacheKey = m_picture.cacheKey();
    }
    return cache;
}

QPixmap TImgBtn::HotLook() const
{
    return m_over.isNull() ? derived(m_derivedHot, m_derivedHotKey, ImgBtnHotLook) : m_over;
}

QPixmap TImgBtn::DownLook() const
{
    return m_down.isNull() ? derived(m_derivedDown, m_derivedDownKey, ImgBtnDownLook) : m_down;
}

QPixmap TImgBtn::UpLook() const
{
    // After a release the mouse is still over the button: without an up picture it looks hot.
    return m_up.isNull() ? HotLook() : m_up;
}

QPixmap TImgBtn::DisabledLook() const
{
    return m_disabled.isNull() ? derived(m_derivedDisabled, m_derivedDisabledKey, ImgBtnDisabledLook) : m_disabled;
}

QPixmap TImgBtn::ShownPicture() const
{
    if (!isEnabled())
        return DisabledLook();
    switch (m_state) {
    case 1:
        return HotLook();
    case 2:
        return DownLook();
    case 3:
        return UpLook();
    default:
        return m_picture;
    }
}

void TImgBtn::ShowNormalPicture()
{
    if (m_state == 0)
        return;
    m_state = 0;
    update();
}

void TImgBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap picture = ShownPicture();
    if (!picture.isNull()) {
        // Scaled to fit, aspect kept, centred; the scaled copy is kept until the picture or the
        // size changes, so repaints under the mouse cost nothing.
        const QRect target = ImgBtnFitRect(picture.deviceIndependentSize().toSize(), rect());
        if (target.isEmpty())
            return;
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
        if (picture.size() == pixels) {
            QPixmap same = picture;
            same.setDevicePixelRatio(ratio);
            p.drawPixmap(target.topLeft(), same);
            return;
        }
        if (m_scaled.isNull() || m_scaledKey != picture.cacheKey() || m_scaledSize != pixels) {
            m_scaled =
                QPixmap::fromImage(picture.toImage().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_scaledKey = picture.cacheKey();
            m_scaledSize = pixels;
        }
        QPixmap scaled = m_scaled;
        scaled.setDevicePixelRatio(ratio);
        p.drawPixmap(target.topLeft(), scaled);
        return;
    }
    // A plain face: a rounded, softly shaded rectangle with the caption.
    p.setRenderHint(QPainter::Antialiasing);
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
        const QColor text =
            testAttribute(Qt::WA_SetPalette) ? palette().color(QPalette::ButtonText) : QColor(0x12, 0x2E, 0x5C);
        p.setPen(isEnabled() ? text : QColor(0x90, 0x98, 0xA4));
        QFont f = font();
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

void TImgBtn::mousePressEvent(QMouseEvent *event)
{
    m_state = 2;
    update();
    Q_EMIT mouseDown(event->button());
    Q_EMIT mouseDownAt(event->button(), event->position().toPoint());
}

void TImgBtn::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    m_state = inside ? 3 : 0;
    update();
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
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawLine(0, h, width(), h);
    p.setBrush(QColor(0x12, 0x2E, 0x5C));
    const int cx = width() / 2;
    const QPointF up[3] = { { cx - 3.0, h - 3.0 }, { cx + 3.0, h - 3.0 }, { double(cx), h - 7.0 } };
    const QPointF down[3] = { { cx - 3.0, h + 3.0 }, { cx + 3.0, h + 3.0 }, { double(cx), h + 7.0 } };
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
}

void TSpinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    if (event->position().y() < height() / 2.0)
        Q_EMIT UpClick();
    else
        Q_EMIT DownClick();
}

namespace {

// The image buttons of `parent`'s tree in the order findChild tests them: an object's direct
// children first, then each child's tree.
template<class Visit>
void visitImgBtns(const QObject &parent, Visit &&visit)
{
    const QObjectList &children = parent.children();
    for (QObject *child : children)
        if (auto *button = qobject_cast<TImgBtn *>(child))
            visit(button);
    for (QObject *child : children)
        visitImgBtns(*child, visit);
}

} // namespace

TImgBtn *FindImgBtn(const QWidget &window, const QString &name)
{
    // A remembered button that still exists, still has the name and lies in this window's tree is
    // the one findChild gives: a window makes its templates once, and no two of its buttons share
    // a name a look-up asks for. A name not remembered yet has the window's tree walked once for
    // every button in it, each name's first in findChild's order, where a findChild per name
    // walked the tree again for each of the templates a start asks for.
    static QHash<QString, QPointer<TImgBtn>> found;
    auto holds = [&window](const TImgBtn *button, const QString &buttonName) {
        return button && button->objectName() == buttonName && window.isAncestorOf(button);
    };
    if (TImgBtn *button = found.value(name).data(); holds(button, name))
        return button;
    visitImgBtns(window, [&](TImgBtn *button) {
        const QString buttonName = button->objectName();
        if (buttonName.isEmpty())
            return;
        QPointer<TImgBtn> &kept = found[buttonName];
        if (!holds(kept.data(), buttonName))
            kept = button;
    });
    TImgBtn *button = found.value(name).data();
    return holds(button, name) ? button : nullptr;
}
