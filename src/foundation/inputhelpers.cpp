/*
 * Helpers that make keyboard, mouse and wheel input inside the application, set the clipboard
 * aside and put it back, wait while events are handled, and turn special keys and buttons into
 * command numbers. Made-up clicks and keystrokes are queued and arrive when the event loop next
 * runs, whereas the wheel event is delivered at once. The global flags are shared state:
 * bInProcessMessages keeps the waiting function from handling events within itself, and
 * bTimerTHXEnabled makes it only sleep. The application's event filter, remembered as a hook, can
 * be taken off around a click.
 */
#include "inputhelpers.h"

#include "platform/system.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <exception>

// A copy of the whole clipboard content, not only its text; null when the clipboard was empty at
// the last store.
std::unique_ptr<QMimeData> msSavedClipboardText;
int iFeuxClickTicks = -9;
bool bFakeWheelSent = false;
bool bInProcessMessages = false;
bool bTimerTHXEnabled = false;

namespace {

// Returns a reference so that the setter can assign through it. The guarded pointer turns null by
// itself when the hook object is destroyed.
QPointer<QObject> &hookSlot()
{
    static QPointer<QObject> hook;
    return hook;
}

// A copy of every format of the mime data, pictures and colours included.
std::unique_ptr<QMimeData> copyOfMimeData(const QMimeData &source)
{
    auto copy = std::make_unique<QMimeData>();
    for (const QString &format : source.formats())
        copy->setData(format, source.data(format));
    // Pictures and colours can be held as variants rather than bytes, so they are copied through
    // their own accessors as well.
    if (source.hasImage())
        copy->setImageData(source.imageData());
    if (source.hasColor())
        copy->setColorData(source.colorData());
    return copy;
}

// Only X11 lets a program put the pointer somewhere (and the offscreen platform keeps a
// pointer of its own); elsewhere the pointer stays where the user left it.
bool displayLetsUsMovePointer()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
}

void movePointer(const QPoint &screenPt)
{
    if (displayLetsUsMovePointer())
        QCursor::setPos(screenPt);
}

// Hides the pointer for the life of the guard, also when a step fails.
class HiddenPointer
{
public:
    // Override cursors form a stack, so each push needs exactly one pop. Copying is forbidden
    // because a copy would pop once more.
    HiddenPointer() { QGuiApplication::setOverrideCursor(Qt::BlankCursor); }
    ~HiddenPointer() { QGuiApplication::restoreOverrideCursor(); }
    HiddenPointer(const HiddenPointer &) = delete;
    HiddenPointer &operator=(const HiddenPointer &) = delete;
};

// A real click gives the focus to the first enabled widget under it, from the widget up to its
// window, that takes the focus by clicking.
void giveFocusAsAClickWould(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        // The whole flag is compared: StrongFocus contains ClickFocus and passes, TabFocus alone
        // does not.
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        // Stops at the window, so a click in a dialog never gives the focus to the window that
        // owns it.
        if (w->isWindow())
            return;
    }
}

void postLeftClickAt(const QPoint &screenPt)
{
    // The widget is picked now, but the click is delivered later, hence the guarded pointer.
    const QPointer<QWidget> target = QApplication::widgetAt(screenPt);
    if (!target)
        return;
    QMetaObject::invokeMethod(
        qApp,
        [target, screenPt] {
            if (!target)
                return;
            giveFocusAsAClickWould(target);
            const QPointF global(screenPt);
            // Worked out at delivery, so it fits the widget's position at that time; the global
            // point stays the one asked for.
            const QPointF local = target->mapFromGlobal(global);
            QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            // The press handler may have destroyed the widget.
            if (!target)
                return;
            // The left button is the one that changed, but it is no longer held, so the set of
            // held buttons is empty.
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
}

// The text a key event carries. With Ctrl or Alt held there is none. Letters follow Shift:
// Qt::Key_C is 67, so without Shift it gives 67 - 65 + 97 = 99, "c".
QString keyText(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return QString();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(modifiers & Qt::ShiftModifier ? key : key - Qt::Key_A + 'a'));
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return QString(QChar(key));
    return QString();
}

} // namespace

// Only remembers the object; installing it as an event filter is left to the caller.
void SetApplicationMessageHook(QObject *hook)
{
    hookSlot() = hook;
}

QObject *ApplicationMessageHook()
{
    return hookSlot().data();
}

void StoreClipboardTextToMemAndClearClipboard()
{
    // Emptied first, so that an empty clipboard does not leave an older copy to be restored.
    msSavedClipboardText.reset();
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    if (data && !data->formats().isEmpty())
        msSavedClipboardText = copyOfMimeData(*data);
    // Must come after the copy, because the clipboard owns the data just read.
    clipboard->clear();
}

// Puts back a fresh copy, so the saved one stays and can be restored again. The clipboard takes
// ownership of what it is given, hence the release. With nothing saved the clipboard is left
// empty.
void ClearTempClipboardTextAndPutMemBackIn()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (msSavedClipboardText)
        clipboard->setMimeData(copyOfMimeData(*msSavedClipboardText).release());
}

bool IsClipboardEmpty()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return !data || data->formats().isEmpty();
}

// Modifiers go down in the table's order and come up in reverse. For C with Ctrl and Shift this
// gives six events: Ctrl down, Shift down, C down, C up, Shift up, Ctrl up. Each event carries the
// modifiers held after it, so Shift up still carries Ctrl and Ctrl up carries none.
QList<TSyntheticKey> KeystrokeEventSequence(int key, Qt::KeyboardModifiers shift)
{
    struct Modifier
    {
        Qt::KeyboardModifier flag;
        int key;
    };
    static const Modifier order[] = { { Qt::ControlModifier, Qt::Key_Control },
                                      { Qt::ShiftModifier, Qt::Key_Shift },
                                      { Qt::AltModifier, Qt::Key_Alt } };
    QList<TSyntheticKey> events;
    Qt::KeyboardModifiers held;
    for (const Modifier &m : order) {
        if (shift & m.flag) {
            held |= m.flag;
            events.append({ true, m.key, held });
        }
    }
    events.append({ true, key, held });
    events.append({ false, key, held });
    // Starts at the last index of the table above, so a longer table needs a higher start here.
    for (int i = 2; i >= 0; --i) {
        if (shift & order[i].flag) {
            held &= ~Qt::KeyboardModifiers(order[i].flag);
            events.append({ false, order[i].key, held });
        }
    }
    return events;
}

void PostKeystrokeEx32(int key, Qt::KeyboardModifiers shift, bool SpecialKey)
{
    Q_UNUSED(SpecialKey);
    // Chosen once: all the events go to this widget even if the focus moves before they are
    // handled. Without a focused widget nothing is sent.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    for (const TSyntheticKey &k : KeystrokeEventSequence(key, shift)) {
        // The event queue takes ownership of each event and deletes it after delivery.
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(k.press ? QEvent::KeyPress : QEvent::KeyRelease, k.key, k.modifiers,
                                                  keyText(k.key, k.modifiers)));
    }
}

void FeuxClickOnFirstPTThenMoveCursorBackToOrigPT(const QPoint &clickPt, const QPoint &returnPt, bool Unhook,
                                                  bool bStartingUp)
{
    // Stays null when the caller wants no unhooking or no hook is known; both filter steps are
    // then skipped.
    QObject *hook = Unhook ? ApplicationMessageHook() : nullptr;
    if (hook)
        qApp->removeEventFilter(hook);
    {
        HiddenPointer hidden;
        iFeuxClickTicks = 5;
        try {
            movePointer(clickPt);
            // The click carries its own coordinates, so it still hits clickPt although the pointer
            // is moved on before the click is delivered.
            postLeftClickAt(clickPt);
            movePointer(returnPt);
        } catch (const std::exception &) {
            // the pointer is shown and the hook attached again all the same
        }
    }
    // During start-up the filter stays off. Otherwise it is now the last one installed, which Qt
    // runs first.
    if (hook && !bStartingUp)
        qApp->installEventFilter(hook);
}

// A point 10 to the right of the label's end and 5 below the top border. A window at (100, 200)
// with side border 8, top border 30 and a label at 20 of width 60 gives (198, 235).
QPoint SacredSpotPoint(const QPoint &windowTopLeft, int iSideBorderCX, int topBorderMetric, int labelLeft,
                       int labelWidth)
{
    return QPoint(windowTopLeft.x() + iSideBorderCX + labelLeft + labelWidth + 10,
                  windowTopLeft.y() + topBorderMetric + 5);
}

void ClickOnTheSacredSpotThenReturnToOriginalPos(const QPoint &returnPt, const QPoint &windowTopLeft, int iSideBorderCX,
                                                 int topBorderMetric, int labelLeft, int labelWidth, bool bStartingUp)
{
    FeuxClickOnFirstPTThenMoveCursorBackToOrigPT(
        SacredSpotPoint(windowTopLeft, iSideBorderCX, topBorderMetric, labelLeft, labelWidth), returnPt, true,
        bStartingUp);
}

// A fixed offset into the window: top left (100, 200), side border 8 and top border 30 give (158,
// 380).
QPoint FakeWheelHoverPoint(const QPoint &windowTopLeft, int iSideBorderCX, int topBorderMetric)
{
    return QPoint(windowTopLeft.x() + iSideBorderCX + 50, windowTopLeft.y() + topBorderMetric + 150);
}

void FeuxHoverSomewhereOverDocAndFakeMousewheelThenMoveCursorBackToOrigPT(QWidget *activeBrowser,
                                                                          const QPoint &windowTopLeft,
                                                                          int iSideBorderCX, int topBorderMetric)
{
    if (!activeBrowser)
        return;
    // A view can pass its focus to an inner widget; that widget then gets the wheel event.
    QWidget *document = activeBrowser->focusProxy() ? activeBrowser->focusProxy() : activeBrowser;
    const QPoint original = QCursor::pos();
    HiddenPointer hidden;
    try {
        const QPoint hover = FakeWheelHoverPoint(windowTopLeft, iSideBorderCX, topBorderMetric);
        movePointer(hover);
        // Set before the event goes out, so handlers running inside sendEvent already see it.
        bFakeWheelSent = true;
        // Both deltas are zero, so the event asks for no scrolling.
        QWheelEvent wheel(document->mapFromGlobal(QPointF(hover)), QPointF(hover), QPoint(), QPoint(), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(document, &wheel);
        // sendEvent returns only after the event has been handled, so the pointer goes back after
        // that.
        movePointer(original);
    } catch (const std::exception &) {
        // the pointer is shown again all the same
    }
}

// Takes 1 for left, 2 for right and 3 for middle. The state is the one Qt knows from the events
// handled so far.
bool IsMouseButtonDown(int button)
{
    const Qt::MouseButtons down = QGuiApplication::mouseButtons();
    switch (button) {
    case 1:
        return down & Qt::LeftButton;
    case 2:
        return down & Qt::RightButton;
    case 3:
        return down & Qt::MiddleButton;
    default:
        return false;
    }
}

// The point is in the control's own coordinates, with a margin of 2 on every side: for a width of
// 100, x from -2 to 102 is still inside. No control counts as outside.
bool XorYOutOfButtonBoundsFunc(int x, int y, const QWidget *control)
{
    if (!control)
        return true;
    return x < -2 || x > control->width() + 2 || y < -2 || y > control->height() + 2;
}

bool PointOutsideToleranceFunc(const QPoint &point, const QPoint &reference, int tolerance)
{
    // A tolerance of 5 accepts a distance of up to 4 on each axis, and 1 accepts only the
    // reference point itself. With 0 every point is outside.
    const int t = tolerance - 1;
    return point.x() < reference.x() - t || point.x() > reference.x() + t || point.y() < reference.y() - t ||
        point.y() > reference.y() + t;
}

void DelayAndProcessAppMessagesForNMilliseconds(int milliseconds)
{
    const quint32 start = PlatformSystem::GetTickCount();
    for (;;) {
        // False when this call runs inside an event handled by another such wait; the nested wait
        // then only sleeps.
        const bool mayProcess = !bInProcessMessages;
        if (mayProcess) {
            bInProcessMessages = true;
            try {
                if (!bTimerTHXEnabled)
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
            } catch (const std::exception &) {
                // a failing handler does not end the wait
            }
            bInProcessMessages = false;
        }
        const qint32 elapsed = PlatformSystem::tickDiff(PlatformSystem::GetTickCount(), start);
        // Tested after a round of event handling, so even a wait of zero handles events once, if
        // it may.
        if (elapsed > milliseconds)
            return;
        // Wait for the rest of the time without keeping a processor busy: handling events as
        // they come, or, nested or under the threaded timer, only sleeping.
        const int remaining = int(qMin<qint64>(qint64(milliseconds) - elapsed + 1, 1000));
        // With 250 asked for and 100 gone, the loop runs for 151. Longer waits go in rounds of at
        // most 1000, and the timer flag is read anew in each.
        if (mayProcess && !bTimerTHXEnabled) {
            bInProcessMessages = true;
            QEventLoop loop;
            // The loop is also the timer's context, so the call is dropped if the loop is gone
            // first.
            QTimer::singleShot(remaining, Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
            bInProcessMessages = false;
        } else {
            QThread::msleep(1);
        }
    }
}

void MoveEditCaretToTextStart(QLineEdit *edit)
{
    if (!edit)
        return;
    const QPointer<QLineEdit> target = edit;
    // Queued, so the caret moves after the event now being handled, which might itself set the
    // caret.
    QMetaObject::invokeMethod(
        edit,
        [target] {
            if (target)
                target->setCursorPosition(0);
        },
        Qt::QueuedConnection);
}

// Return (13) runs the callback and Escape (27) does not; both are then replaced by a null
// character, which the caller sees through the reference. Other keys pass unchanged.
void GenericBeepSuppressKeyPress(QChar &key, const std::function<void()> &onReturn)
{
    if (key == QChar(13)) {
        if (onReturn)
            onReturn();
        key = QChar();
    } else if (key == QChar(27)) {
        key = QChar();
    }
}

bool WidgetShown(const QWidget *w)
{
    return w && w->isVisible();
}

// A widget counts as inside itself. The walk goes on through window borders, so a dialog is inside
// its parent widget. A null on either side gives false.
bool WidgetIsInside(const QWidget *w, const QWidget *ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// Keys without a command give 0, so callers can test the result as a condition.
int AppCommandForKey(int key)
{
    switch (key) {
    case Qt::Key_Back:
        return 1;
    case Qt::Key_Forward:
        return 2;
    case Qt::Key_Refresh:
        return 3;
    case Qt::Key_Stop:
        return 4;
    case Qt::Key_Search:
        return 5;
    case Qt::Key_Favorites:
        return 6;
    case Qt::Key_HomePage:
        return 7;
    case Qt::Key_Help:
        return 27;
    case Qt::Key_Print:
    case Qt::Key_Printer:
        return 33;
    default:
        return 0;
    }
}

// Uses the same numbers as the keys, so a back button and a back key both give 1.
int AppCommandForButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::BackButton:
        return 1;
    case Qt::ForwardButton:
        return 2;
    default:
        return 0;
    }
}

// The event's type decides the cast. A mouse button gives its command on press, release and double
// click alike, a key only on press, so a caller that must act once per click has to choose one of
// the mouse events.
int AppCommandOfEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return AppCommandForKey(static_cast<const QKeyEvent *>(event)->key());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return AppCommandForButton(static_cast<const QMouseEvent *>(event)->button());
    default:
        return 0;
    }
}
