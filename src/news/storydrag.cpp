/*
 * Adds row dragging to a tree list through an event filter instead of the toolkit's drag and drop.
 * The filter first watches the list's viewport for a left press on a row and enough movement. It
 * then also installs itself on the application, so that it can follow the pointer anywhere until
 * release or Escape. m_pressed holds the candidate row and m_dragging tells which of the two
 * stages applies. The drop itself runs later, from the event loop.
 */
#include "storydrag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace {

class TRowDrag : public QObject
{
public:
    TRowDrag(QTreeWidget *list, std::function<bool(const QPoint &)> takes,
             std::function<void(QTreeWidgetItem *, const QPoint &)> drop)
        : QObject(list)
        , m_list(list)
        , m_takes(std::move(takes))
        , m_drop(std::move(drop))
    {
        // An item view gets its mouse events through its viewport, so a filter on the list itself
        // would miss them.
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // While the drag runs this filter sees the events of the whole application.
        if (m_dragging)
            return followDrag(event);
        if (watched != m_list->viewport())
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            // A press on empty space gives null, as does another button, and then no drag can
            // start. The press still reaches the list, which selects as usual.
            m_pressed = me->button() == Qt::LeftButton ? m_list->itemAt(me->position().toPoint()) : nullptr;
            m_pressPos = me->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove && m_pressed && !m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (!(me->buttons() & Qt::LeftButton)) {
                // The button came up without this filter seeing it, so the old press must not
                // start a drag now.
                m_pressed = nullptr;
            } else if ((me->globalPosition().toPoint() - m_pressPos).manhattanLength() >=
                       QApplication::startDragDistance()) {
                begin();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && !m_dragging) {
            m_pressed = nullptr;
        }
        return false;
    }

private:
    // begin() and finish() must stay paired: each override cursor pushed here needs one restore,
    // or the application keeps the drag cursor.
    void begin()
    {
        m_dragging = true;
        QApplication::setOverrideCursor(Qt::ForbiddenCursor);
        qApp->installEventFilter(this);
    }

    void finish()
    {
        m_dragging = false;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }

    bool followDrag(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            // The release went elsewhere (another application took the mouse): no drop.
            if (!(me->buttons() & Qt::LeftButton)) {
                finish();
                m_pressed = nullptr;
                return false;
            }
            // This replaces the cursor pushed by begin() rather than stacking another, so the
            // single restore in finish() is enough.
            QApplication::changeOverrideCursor(m_takes(me->globalPosition().toPoint()) ? Qt::DragCopyCursor
                                                                                       : Qt::ForbiddenCursor);
            // The list does not select the rows the pointer crosses meanwhile.
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::LeftButton)
                return false;
            // `takes` is not asked again here: `drop` also gets points it refused and must judge
            // the point itself.
            const QPoint pos = me->globalPosition().toPoint();
            QPointer<QTreeWidget> list = m_list;
            // The row is copied first because m_pressed is cleared before the delayed drop runs.
            // Until the list confirms it still has the row, the pointer is only compared, never
            // followed.
            QTreeWidgetItem *row = m_pressed;
            m_pressed = nullptr;
            finish();
            // The drop runs once the release is delivered: it may load pages and ask questions.
            QTimer::singleShot(0, m_list, [this, list, row, pos] {
                if (!list)
                    return;
                // The row is still the list's (a refill meanwhile took it away).
                if (list->indexOfTopLevelItem(row) >= 0)
                    m_drop(row, pos);
            });
            return false;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                finish();
                // With the press forgotten, further movement with the button still down cannot
                // start the drag again.
                m_pressed = nullptr;
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    QTreeWidget *m_list;
    std::function<bool(const QPoint &)> m_takes;
    std::function<void(QTreeWidgetItem *, const QPoint &)> m_drop;
    QTreeWidgetItem *m_pressed = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
};

} // namespace

void InstallRowDrag(QTreeWidget *list, std::function<bool(const QPoint &globalPos)> takes,
                    std::function<void(QTreeWidgetItem *row, const QPoint &globalPos)> drop)
{
    // The list owns the filter as its child, so both go away together; a null list installs
    // nothing.
    if (list)
        new TRowDrag(list, std::move(takes), std::move(drop));
}
