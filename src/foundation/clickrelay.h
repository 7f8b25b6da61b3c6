#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// Turns the mouse on a plain control (a picture, a label, a panel) into a handler call, as a
// button's signals would: a press (any button, with the button pressed) or a click (the left
// button released over the control it went down on). The relay is a child of the control and
// goes with it; setting a kind again replaces its handler. The control takes the presses and
// releases as a button does (they do not go on to its parent).
class TClickRelay : public QObject
{
    Q_OBJECT
public:
    static TClickRelay *OnClick(QWidget *control, std::function<void()> handler);
    // `doubleClickPresses`: the second press of a double click counts as a press too (for
    // buttons pressed in quick succession, such as stepping through tabs).
    static TClickRelay *OnMouseDown(QWidget *control, std::function<void(Qt::MouseButton)> handler,
                                    bool doubleClickPresses = false);
    // A release of a button pressed on the control, with whether the pointer is still over it.
    static TClickRelay *OnMouseUp(QWidget *control, std::function<void(Qt::MouseButton, bool inside)> handler);
    // The same with the release point in the control's own coordinates, for controls that judge
    // the point themselves (a button that still counts a release just beside it).
    static TClickRelay *OnMouseUpAt(QWidget *control, std::function<void(Qt::MouseButton, const QPoint &at)> handler);
    // The control carries a relay, so a press or a click on it reaches a handler.
    static bool IsWired(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TClickRelay(QWidget *control);
    // The control's relay, made on first use: one relay serves all three kinds, so that each
    // sees every press and release.
    static TClickRelay *relayOf(QWidget *control);
    std::function<void()> m_onClick;
    std::function<void(Qt::MouseButton)> m_onDown;
    std::function<void(Qt::MouseButton, bool)> m_onUp;
    std::function<void(Qt::MouseButton, const QPoint &)> m_onUpAt;
    bool m_leftDown = false;
    bool m_doubleClickPresses = false;
};
