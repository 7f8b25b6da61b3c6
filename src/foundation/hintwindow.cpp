/*
 * Shows small yellow hint windows: one for menu items and one for drop-down list items too wide
 * for their box. A watcher bound to a combo box sees its list open and close, and starts or stops
 * a shared 50 ms timer. Each tick finds the list item under the pointer and hands its text to the
 * combo item hint, which measures it and either shows itself or stays down. The hint instances and
 * the dropped-down flag live in the control host, so the drop-down functions need that host to
 * exist.
 */
#include "hintwindow.h"

#include "controlhost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QToolTip>

int iApplicationHintPause = 500;

namespace {

// One timer serves every combo box. It is the child of the box that first needed it and dies with
// that box; the QPointer then turns null, and the next drop-down makes a new timer.
QPointer<QTimer> &idleTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

} // namespace

THintWindowBase::THintWindowBase(QWidget *parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setTextFormat(Qt::PlainText);
}

void THintWindowBase::ActivateHint(const QRect &screenRect, const QString &text)
{
    setText(text);
    setGeometry(screenRect);
    show();
    raise();
}

void THintWindowBase::ReleaseHandle()
{
    hide();
}

TMyHintWindow::TMyHintWindow(QWidget *parent)
    : THintWindowBase(parent)
{
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

void TMyHintWindow::InstallAsApplicationHint()
{
    QToolTip::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

TMenuItemHint::TMenuItemHint(QWidget *parent)
    : THintWindowBase(parent)
{
    setTag(99);
}

TMenuItemHint::~TMenuItemHint()
{
    ReleaseHandle();
}

TComboItemHint::TComboItemHint(QWidget *parent)
    : THintWindowBase(parent)
{
    iVScrollWidth = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QFont TComboItemHint::HintFont()
{
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

// A new key takes the old hint down and allows one new placement. The same key changes nothing, so
// repeated ticks over one item do not make the hint flicker or follow the pointer.
void TComboItemHint::SetKey(const QString &key)
{
    if (key == sLastText)
        return;
    ReleaseHandle();
    bRearmed = true;
    sLastText = key;
}

// The key is set before the width test, so moving on to a narrow item also ends the previous
// item's hint. With a list width of 150 and a scroll bar of 16 the limit is 134: a text of 128
// pixels gives 133 and needs no hint, one of 129 gives 134 and gets one.
bool TComboItemHint::ShowIfWider(int listWidth, const QString &key, const QString &text)
{
    const int textWidth = QFontMetrics(HintFont()).horizontalAdvance(text);
    SetKey(key);
    if (textWidth + 5 < listWidth - iVScrollWidth)
        return false;
    setFont(HintFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 185));
    setPalette(pal);
    if (!bRearmed)
        return true;
    const QPoint c = ControlHost().CursorPos();
    // QRect counts both corners in, so the window is the text width plus 8 wide and 17 high. For a
    // pointer at (100, 200) and a text of 129 it runs from (120, 205) to (256, 221).
    ActivateHint(QRect(QPoint(c.x() + 20, c.y() + 5), QPoint(c.x() + textWidth + 27, c.y() + 21)), text);
    bRearmed = false;
    return true;
}

void HideHintIfVisible()
{
    // The hint window is the main window's; without one there is no hint to hide.
    if (!HasControlHost())
        return;
    GuardedStep([] {
        TMenuItemHint *hint = ControlHost().Hints.MenuItemHintWnd;
        if (hint && hint->isVisible())
            hint->HideHint();
    });
}

void StartComboListItemHints(QComboBox *combo)
{
    TControlHost &host = ControlHost();
    host.Hints.bComboDroppedDown = true;
    iApplicationHintPause = 0;
    if (!host.Hints.ComboItemHint)
        host.Hints.ComboItemHint = new TComboItemHint(host.Widgets.mainWindow);
    if (!idleTimer()) {
        auto *timer = new QTimer(combo ? static_cast<QObject *>(combo) : qApp);
        timer->setInterval(50);
        QObject::connect(timer, &QTimer::timeout, timer, [] { ShowComboListItemHintOnIdle(); });
        idleTimer() = timer;
    }
    idleTimer()->start();
}

namespace {

// Child of the combo box, so it needs no other owner and goes when the box goes.
class TComboListWatcher : public QObject
{
public:
    explicit TComboListWatcher(QComboBox *combo)
        : QObject(combo)
        , m_combo(combo)
    {
        // The filter sits on the popup window that holds the list, because that window, not the
        // combo box, gets the Show and Hide events of the list.
        combo->view()->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            StartComboListItemHints(m_combo); // the list drops down
        else if (event->type() == QEvent::Hide)
            StopComboListItemHints(); // it closes up
        // The event is only observed; returning true would keep it from the popup.
        return false;
    }

private:
    QComboBox *m_combo;
};

} // namespace

void BindComboListItemHints(QComboBox *combo)
{
    if (combo)
        new TComboListWatcher(combo);
}

void StopComboListItemHints()
{
    TControlHost &host = ControlHost();
    host.Hints.bComboDroppedDown = false;
    iApplicationHintPause = 500;
    if (idleTimer())
        idleTimer()->stop();
    if (host.Hints.ComboItemHint)
        host.Hints.ComboItemHint->ReleaseHandle();
}

void ShowComboListItemHintOnIdle()
{
    TControlHost &host = ControlHost();
    const QPoint cursor = host.CursorPos();
    QWidget *under = QApplication::widgetAt(cursor);
    if (!under)
        return;
    // Only the drop-down list of a combo box counts.
    QAbstractItemView *list = nullptr;
    QComboBox *combo = nullptr;
    // The walk goes up from the widget under the pointer, usually the list's viewport, through the
    // view and the popup to the combo box. The first item view met is kept, and a view without a
    // combo box above it is ignored.
    for (QWidget *w = under; w; w = w->parentWidget()) {
        if (!list)
            list = qobject_cast<QAbstractItemView *>(w);
        if ((combo = qobject_cast<QComboBox *>(w)))
            break;
    }
    if (!list || !combo)
        return;
    // indexAt expects viewport coordinates, not screen ones.
    const QModelIndex index = list->indexAt(list->viewport()->mapFromGlobal(cursor));
    if (!index.isValid())
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    // The width compared is that of the widget with the keyboard focus, or the combo box's when
    // nothing has it. Its object name is part of the key, so the same text under another named
    // widget counts as a new item.
    QWidget *active = QApplication::focusWidget();
    if (!active)
        active = combo;
    if (!host.Hints.ComboItemHint)
        host.Hints.ComboItemHint = new TComboItemHint(host.Widgets.mainWindow);
    if (!host.Hints.ComboItemHint->ShowIfWider(active->width(), active->objectName() + text, text))
        host.Hints.ComboItemHint->ReleaseHandle();
}
