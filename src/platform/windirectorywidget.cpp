#include "windirectory.h"

#include <QEvent>
#include <QWidget>

// A widget as a window of the directory. Apart from the directory itself, which the launcher
// program uses without any GUI library.

namespace {

// Keeps a widget's registration in step with its title and visibility.
class WidgetWatcher : public QObject
{
public:
    WidgetWatcher(QWidget *widget, WindowHandle handle)
        : QObject(widget)
        , m_widget(widget)
        , m_handle(handle)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            switch (event->type()) {
            case QEvent::WindowTitleChange:
                WindowDirectory::setCaption(m_handle, m_widget->windowTitle());
                break;
            case QEvent::Show:
            case QEvent::Hide:
                WindowDirectory::setVisible(m_handle, m_widget->isVisible());
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QWidget *m_widget;
    WindowHandle m_handle;
};

} // namespace

namespace WindowDirectory {

WindowHandle attachWidget(QWidget *widget, const QString &className, CopyDataHandler handler)
{
    if (!widget)
        return 0;
    const QString cls = className.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : className;
    const WindowHandle handle = registerWindow(cls, widget->windowTitle(), widget->isVisible(), std::move(handler));
    new WidgetWatcher(widget, handle);
    QObject::connect(widget, &QObject::destroyed, [handle] { unregisterWindow(handle); });
    return handle;
}

} // namespace WindowDirectory
