/*
 * Turns a mouse drag into a new height for the widget below the bar. The press records the grip
 * and the starting top, moves shift the bar alone, and the release passes its top to DropAt, which
 * resizes the panel once. The sums need bar and panel to share one parent.
 */
#include "splitterbar.h"

#include <QMouseEvent>
#include <QPainter>

TSplitterBar::TSplitterBar(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitVCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TSplitterBar::HeightForDrop(int barTop) const
{
    if (!Control)
        return 0;
    // The panel ends where it ends now; the bar's bottom becomes the panel's top.
    const int panelBottom = Control->geometry().bottom() + 1;
    // With the panel's bottom at 600 and a bar 6 high, a drop at 400 gives 194; one at 590 leaves
    // 4, raised to the default 26.
    return qMax(MinSize, panelBottom - (barTop + height()));
}

void TSplitterBar::DropAt(int barTop)
{
    m_dragging = false;
    if (!Control)
        return;
    const int newHeight = HeightForDrop(barTop);
    const int panelBottom = Control->geometry().bottom() + 1;
    Control->setGeometry(Control->x(), panelBottom - newHeight, Control->width(), newHeight);
    // MinSize may have put the panel's top above the drop, so the bar is placed again from where
    // the panel now starts.
    move(x(), Control->y() - height());
    if (Moved)
        Moved();
}

void TSplitterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_dragging ? QColor(0x33, 0x66, 0xCC) : QColor(0xB8, 0xC8, 0xE0));
}

void TSplitterBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || (CanResize && !CanResize()))
        return;
    m_dragging = true;
    m_pressOffset = event->position().toPoint().y();
    m_restTop = y();
    raise();
    update();
}

void TSplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !parentWidget())
        return;
    const int top = mapToParent(event->position().toPoint()).y() - m_pressOffset;
    move(x(), qBound(0, top, parentWidget()->height() - height()));
}

void TSplitterBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    const int top = y();
    // A click without movement must neither resize the panel nor run Moved.
    if (top == m_restTop) {
        m_dragging = false;
        update();
        return;
    }
    DropAt(top);
    update();
}
