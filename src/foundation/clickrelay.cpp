/*
 * Lets a plain widget react to the mouse through stored handlers. The static functions find or
 * create the relay of a control and put a handler in it; from then on the event filter sees the
 * control's events first, calls the matching handlers and keeps presses and releases from going
 * further. A handler may destroy the control, so the filter checks that the relay still exists
 * after each call.
 */
#include "clickrelay.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

// The control must not be null. As parent it owns the relay, and relayOf and eventFilter both
// depend on that link.
TClickRelay::TClickRelay(QWidget *control)
    : QObject(control)
{
    setObjectName(QStringLiteral("clickRelay"));
    control->installEventFilter(this);
}

TClickRelay *TClickRelay::relayOf(QWidget *control)
{
    if (!control)
        return nullptr;
    // Only direct children count, so a relay belonging to a widget nested in the control is not
    // taken for its own.
    if (auto *relay = control->findChild<TClickRelay *>(QString(), Qt::FindDirectChildrenOnly))
        return relay;
    return new TClickRelay(control);
}

TClickRelay *TClickRelay::OnClick(QWidget *control, std::function<void()> handler)
{
    TClickRelay *relay = relayOf(control);
    if (relay)
        relay->m_onClick = std::move(handler);
    return relay;
}

TClickRelay *TClickRelay::OnMouseDown(QWidget *control, std::function<void(Qt::MouseButton)> handler,
                                      bool doubleClickPresses)
{
    TClickRelay *relay = relayOf(control);
    if (relay) {
        relay->m_onDown = std::move(handler);
        relay->m_doubleClickPresses = doubleClickPresses;
    }
    return relay;
}

TClickRelay *TClickRelay::OnMouseUp(QWidget *control, std::function<void(Qt::MouseButton, bool inside)> handler)
{
    TClickRelay *relay = relayOf(control);
    if (relay)
        relay->m_onUp = std::move(handler);
    return relay;
}

TClickRelay *TClickRelay::OnMouseUpAt(QWidget *control, std::function<void(Qt::MouseButton, const QPoint &at)> handler)
{
    TClickRelay *relay = relayOf(control);
    if (relay)
        relay->m_onUpAt = std::move(handler);
    return relay;
}

bool TClickRelay::IsWired(const QWidget *control)
{
    return control && control->findChild<TClickRelay *>(QString(), Qt::FindDirectChildrenOnly);
}

bool TClickRelay::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || control != parent())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Qt sends press, release, double click, release. When the double click is swallowed here
        // m_leftDown stays false, so its release makes no click and the pair counts as one; with
        // m_doubleClickPresses it counts as two.
        if (event->type() == QEvent::MouseButtonDblClick && !m_doubleClickPresses)
            return true;
        if (mouse->button() == Qt::LeftButton)
            m_leftDown = true;
        if (m_onDown) {
            // The handler may close the control, and this relay with it.
            const QPointer<TClickRelay> self(this);
            // The copy keeps the callable alive while it runs, even if it replaces the stored
            // handler or destroys the relay.
            const auto handler = m_onDown;
            handler(mouse->button());
            if (!self)
                return true;
        }
        // Taken, as a button takes its press: the release then comes back to this control.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The state is saved and cleared before any handler runs, because afterwards the relay may
        // be gone.
        const bool wasDown = m_leftDown;
        if (mouse->button() == Qt::LeftButton)
            m_leftDown = false;
        const QPoint at = mouse->position().toPoint();
        // In a control 20 pixels wide, x 19 is still inside and x 20 is not.
        const bool inside = control->rect().contains(at);
        // The release handlers run before the click handler, and each can end the sequence by
        // closing the control.
        if (m_onUpAt) {
            const QPointer<TClickRelay> self(this);
            const auto handler = m_onUpAt;
            handler(mouse->button(), at);
            if (!self)
                return true;
        }
        if (m_onUp) {
            const QPointer<TClickRelay> self(this);
            const auto handler = m_onUp;
            handler(mouse->button(), inside);
            if (!self)
                return true;
        }
        // A click ends over the control it started on; one dragged off it is no click.
        if (m_onClick && wasDown && mouse->button() == Qt::LeftButton && inside) {
            const QPointer<TClickRelay> self(this);
            const auto handler = m_onClick;
            handler();
            if (!self)
                return true;
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
