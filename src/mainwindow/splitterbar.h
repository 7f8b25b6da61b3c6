#pragma once

#include <QWidget>

#include <functional>

// A horizontal splitter bar between the page area above it and a panel below it: dragging it
// follows the pointer and, on release, gives the panel below the height the drop leaves it
// (at least MinSize pixels). CanResize may refuse a drag before it starts; Moved runs after
// the panel took its new height.
class TSplitterBar : public QWidget
{
    Q_OBJECT
public:
    explicit TSplitterBar(QWidget *parent = nullptr);

    QWidget *Control = nullptr; // the panel below the bar that the bar resizes
    int MinSize = 26;
    std::function<bool()> CanResize;
    std::function<void()> Moved;

    // The height the panel below gets for a drop with the bar's top at `barTop` (parent
    // coordinates).
    int HeightForDrop(int barTop) const;
    // Ends a drag with the bar's top at `barTop`, as a release of the mouse there does.
    void DropAt(int barTop);
    bool Dragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_dragging = false;
    int m_pressOffset = 0;
    int m_restTop = 0;
};
