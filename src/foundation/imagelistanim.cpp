/*
 * Plays a list of equally sized pictures as a timed animation in a widget. The image list
 * announces each change, and the widget answers by resetting its frame range to the whole list and
 * deciding anew whether its timer should run. Each tick moves one frame on, or back in reverse,
 * and counts the wraps towards the loop limit. While the loading flag is set, the frame setters
 * store values unchecked and the timer is left alone; Loaded() ends that state.
 */
#include "imagelistanim.h"

#include <QPainter>

TImageList::TImageList(int width, int height, QObject *parent)
    : QObject(parent)
    , m_width(width)
    , m_height(height)
{ }

// The picture is already in the list when Changed goes out, so receivers see the new count.
int TImageList::Add(const QPixmap &image)
{
    m_images << image;
    Q_EMIT Changed();
    return int(m_images.size()) - 1;
}

void TImageList::Delete(int index)
{
    if (index < 0 || index >= m_images.size())
        return;
    m_images.removeAt(index);
    Q_EMIT Changed();
}

void TImageList::Clear()
{
    m_images.clear();
    Q_EMIT Changed();
}

// An index out of range gives a null pixmap, which the painting code takes as nothing to draw.
QPixmap TImageList::Image(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : QPixmap();
}

TAnimateImage::TAnimateImage(QWidget *parent)
    : QWidget(parent)
    , m_color(palette().color(QPalette::Button))
{
    resize(100, 100);
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &TAnimateImage::TimerTick);
}

// Frame values stored during loading are used as they stand; the range is not derived from the
// list again here.
void TAnimateImage::Loaded()
{
    m_loading = false;
    UpdateAnimation();
}

// Runs only when active and with at least two frames in the range: 0 to 3 runs, 2 to 2 does not. A
// timer already running is left alone, so its position and wrap count survive; a fresh start
// resets both.
void TAnimateImage::UpdateAnimation()
{
    if (m_loading)
        return;
    const bool run = m_active && m_stopFrame - m_startFrame > 0;
    const bool wasRunning = m_timer.isActive();
    if (run && !wasRunning) {
        m_timer.start();
        m_wraps = 0;
        m_frameIndex = m_reverse ? m_stopFrame : m_startFrame;
        update();
    } else if (!run && wasRunning) {
        m_timer.stop();
    }
}

// With frames 0 to 3, forward play goes from 3 to 0 and reverse from 0 to 3, and each such jump
// counts as a wrap. A loop count of 0 means endless.
void TAnimateImage::TimerTick()
{
    int next;
    bool wrapped = false;
    if (m_reverse) {
        next = m_frameIndex - 1;
        if (next < m_startFrame) {
            next = m_stopFrame;
            wrapped = true;
        }
    } else {
        next = m_frameIndex + 1;
        if (next > m_stopFrame) {
            next = m_startFrame;
            wrapped = true;
        }
    }
    if (wrapped) {
        ++m_wraps;
        Q_EMIT OnWrap();
        if (m_numLoops != 0 && m_wraps >= m_numLoops)
            setActive(false);
    }
    // The loop limit or a receiver of OnWrap may have switched the animation off just above. The
    // last frame then stays on screen instead of jumping to the first one.
    if (m_active) {
        setFrameIndex(next);
        Q_EMIT OnFrame();
    }
}

void TAnimateImage::ImagesChanged()
{
    if (m_loading)
        return;
    // Any change to the list discards a range set by hand. Five pictures give 0 to 4, and a
    // current frame of 6 becomes 4; none or one gives 0 to 0, which stops the timer. A frame of -1
    // stays.
    m_startFrame = 0;
    const int count = m_images ? m_images->Count() : 0;
    m_stopFrame = count < 2 ? 0 : count - 1;
    if (m_frameIndex >= 0 && (m_frameIndex < m_startFrame || m_frameIndex > m_stopFrame))
        m_frameIndex = qBound(m_startFrame, m_frameIndex, m_stopFrame);
    if (m_autoSize)
        AdjustSize();
    update();
    UpdateAnimation();
}

void TAnimateImage::setImages(TImageList *images)
{
    if (m_changeLink)
        disconnect(m_changeLink);
    if (m_freeLink)
        disconnect(m_freeLink);
    m_images = images;
    if (images) {
        m_changeLink = connect(images, &TImageList::Changed, this, &TAnimateImage::ImagesChanged);
        // The widget does not own the list. When the list is destroyed first, this drops the
        // pointer before it can be used again.
        m_freeLink = connect(images, &QObject::destroyed, this, [this] { setImages(nullptr); });
    }
    ImagesChanged();
}

// An index of -1 means no frame, leaving only the background; lower values become -1. Once loaded,
// an index outside the range is ignored, not clamped.
void TAnimateImage::setFrameIndex(int index)
{
    if (index < -1)
        index = -1;
    if (m_loading) {
        m_frameIndex = index;
        return;
    }
    if (index != m_frameIndex && (index < 0 || (index >= m_startFrame && index <= m_stopFrame))) {
        m_frameIndex = index;
        update();
    }
}

// A start beyond the stop frame is ignored, so the order of calls matters. To move from 0 to 3 up
// to 5 to 8, set the stop frame first; to move back down, set the start frame first.
void TAnimateImage::setStartFrame(int index)
{
    if (index < 0)
        index = 0;
    if (m_loading) {
        m_startFrame = index;
        return;
    }
    if (index == m_startFrame || index > m_stopFrame)
        return;
    m_startFrame = index;
    if (m_frameIndex >= 0 && m_frameIndex < m_startFrame) {
        m_frameIndex = m_startFrame;
        update();
    }
    UpdateAnimation();
}

// Unlike the start frame, this also needs a list that holds the index. A current frame past the
// new stop is pulled back to it.
void TAnimateImage::setStopFrame(int index)
{
    if (index < 0)
        index = 0;
    if (m_loading) {
        m_stopFrame = index;
        return;
    }
    if (index == m_stopFrame || index < m_startFrame || !m_images || index >= m_images->Count())
        return;
    m_stopFrame = index;
    if (m_frameIndex > m_stopFrame) {
        m_frameIndex = m_stopFrame;
        update();
    }
    UpdateAnimation();
}

void TAnimateImage::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    UpdateAnimation();
}

void TAnimateImage::setCenter(bool on)
{
    if (on == m_center)
        return;
    m_center = on;
    update();
}

void TAnimateImage::setTransparent(bool on)
{
    if (on == m_transparent)
        return;
    m_transparent = on;
    update();
}

void TAnimateImage::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TAnimateImage::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        AdjustSize();
}

void TAnimateImage::AdjustSize()
{
    if (m_images)
        resize(m_images->Width(), m_images->Height());
}

void TAnimateImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), m_color);
    if (!m_images || m_frameIndex < 0)
        return;
    const QPixmap frame = m_images->Image(m_frameIndex);
    if (frame.isNull())
        return;
    // Centring uses the list's picture size, not the pixmap's own. A width of 100 with pictures of
    // 32 gives an offset of 34; a widget smaller than the picture gives a negative one and crops
    // both sides.
    if (m_center)
        p.drawPixmap((width() - m_images->Width()) / 2, (height() - m_images->Height()) / 2, frame);
    else
        p.drawPixmap(0, 0, frame);
}

void TAnimateImage::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Q_EMIT OnMouseEnter();
}

void TAnimateImage::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT OnMouseLeave();
}
