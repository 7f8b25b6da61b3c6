/*
 * Declares a picture container with a change signal and a widget that shows its pictures as timed
 * frames. The widget refers to its list through a guarded pointer, so several widgets can share
 * one list. The animation settings live in the widget, except the tick length, which is kept in
 * the timer itself. A form loader calls BeginLoading first, then the setters, then Loaded.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// A list of pictures of one size (the component library's image list).
class TImageList : public QObject
{
    Q_OBJECT
public:
    explicit TImageList(int width = 16, int height = 16, QObject *parent = nullptr);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }
    int Add(const QPixmap &image);
    void Delete(int index);
    void Clear();
    QPixmap Image(int index) const;

Q_SIGNALS:
    void Changed();

private:
    int m_width;
    int m_height;
    QList<QPixmap> m_images;
};

// Plays the frames of an image list as an animation over its parent's background (the
// animation beside the tab strip).
class TAnimateImage : public QWidget
{
    Q_OBJECT
public:
    explicit TAnimateImage(QWidget *parent = nullptr);

    bool Active() const { return m_active; }
    void setActive(bool on);
    bool Center() const { return m_center; }
    void setCenter(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    // Null while no list is set, and again once the list has been destroyed, so callers must test
    // it.
    TImageList *Images() const { return m_images; }
    void setImages(TImageList *images);
    int FrameIndex() const { return m_frameIndex; }
    void setFrameIndex(int index);
    int StartFrame() const { return m_startFrame; }
    void setStartFrame(int index);
    int StopFrame() const { return m_stopFrame; }
    void setStopFrame(int index);
    int Interval() const { return m_timer.interval(); }
    // Kept only in the timer. Setting it while the timer runs starts the current wait afresh with
    // the new length.
    void setInterval(int ms) { m_timer.setInterval(ms); }
    int NumLoops() const { return m_numLoops; }
    // Only stores the number: a running animation is neither restarted nor repainted by this call.
    void setNumLoops(int loops) { m_numLoops = loops; }
    bool Reverse() const { return m_reverse; }
    void setReverse(bool on) { m_reverse = on; }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);

    // While the control reads its properties (form loading) setters only store.
    void BeginLoading() { m_loading = true; }
    void Loaded();

    // Asks the timer itself and not m_active, so it tells whether ticks are really due.
    bool TimerRunning() const { return m_timer.isActive(); }
    // One step of the animation (the timer's tick; callable directly).
    void TimerTick();

Q_SIGNALS:
    void OnFrame();
    void OnWrap();
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_active = false;
    bool m_center = true;
    bool m_transparent = true;
    QPointer<TImageList> m_images;
    int m_frameIndex = 0;
    int m_startFrame = 0;
    int m_stopFrame = 0;
    int m_numLoops = 0;
    bool m_reverse = false;
    bool m_autoSize = false;
    bool m_loading = false;
    QColor m_color;
    QTimer m_timer;
    int m_wraps = 0;
    QMetaObject::Connection m_changeLink;
    QMetaObject::Connection m_freeLink;

    void UpdateAnimation();
    void ImagesChanged();
    // Differs from QWidget::adjustSize by its capital and does not override it; the two are
    // separate functions.
    void AdjustSize();
};
