/*
 * Checks the helpers that save and restore the clipboard, fake keys, clicks and wheel turns,
 * compare pointer positions, wait while handling events, and treat Enter and Escape quietly.
 * Recorders installed as event filters on real widgets show what arrives and when. Many checks
 * depend on timing: posted events must not show before processEvents has run, whereas the fake
 * wheel event must be there as soon as its helper returns. The helpers share globals such as
 * iFeuxClickTicks, bFakeWheelSent and bTimerTHXEnabled, so a test sets the one it needs itself
 * before the call.
 */
#include "foundation/inputhelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Records the events of the kinds asked for that reach a widget.
class EventRecorder : public QObject
{
public:
    // The kinds are fixed at construction; nothing is recorded until the object is installed as an
    // event filter on a widget or on the application.
    explicit EventRecorder(QList<QEvent::Type> kinds)
        : m_kinds(std::move(kinds))
    { }
    // Holds copies of the fields, since an event may be gone once its delivery is over. Fields
    // that do not belong to the recorded kind keep their defaults.
    struct Seen
    {
        QEvent::Type type = QEvent::None;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QPoint pos;
        QPoint angle;
    };
    QList<Seen> seen;

protected:
    // Returns false on each path, so the watched widget still gets the event and reacts to it; a
    // test can check both the record and the effect, such as a moved caret.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_kinds.contains(event->type()))
            return false;
        Seen s;
        s.type = event->type();
        if (auto *k = dynamic_cast<QKeyEvent *>(event)) {
            s.key = k->key();
            s.modifiers = k->modifiers();
        } else if (auto *m = dynamic_cast<QMouseEvent *>(event)) {
            s.pos = m->position().toPoint();
        } else if (auto *w = dynamic_cast<QWheelEvent *>(event)) {
            s.pos = w->position().toPoint();
            s.angle = w->angleDelta();
        }
        seen << s;
        return false;
    }

private:
    QList<QEvent::Type> m_kinds;
};

// A shown, active window with two edits.
struct TwoEdits
{
    // Declared first because the two edits take it as their parent while the members are being
    // built. It also deletes them, so they need no cleanup of their own.
    QWidget window;
    QLineEdit *first = new QLineEdit(QStringLiteral("hello world"), &window);
    QLineEdit *second = new QLineEdit(&window);
    TwoEdits()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.setGeometry(100, 100, 300, 120);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        first->setFocus();
        // Works off the events left by showing and focusing, so that they do not end up in a
        // recorder installed afterwards.
        QCoreApplication::processEvents();
    }
};

// Guards the checks on QCursor::pos(): on other platforms setting the pointer position may have no
// effect, and the checks would fail without a mistake in the helper.
bool pointerMoves()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
}

} // namespace

TEST(InputHelpersTest, ClipboardPairKeepsEveryFormat)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Needs no delete here, as the clipboard takes ownership in setMimeData.
    auto *user = new QMimeData;
    user->setText(QStringLiteral("the user's text"));
    user->setHtml(QStringLiteral("<b>the user's text</b>"));
    // The size is given because the data begins with a zero byte, where a constructor without a
    // size would stop.
    user->setData(QStringLiteral("application/x-corvalon-test"), QByteArray("\x00\x01raw", 5));
    user->setImageData(picture);
    clipboard->setMimeData(user);

    StoreClipboardTextToMemAndClearClipboard();
    EXPECT_TRUE(IsClipboardEmpty());
    // Stands for what the program copies between the two calls; it has to be gone after the
    // restore.
    clipboard->setText(QStringLiteral("the page's selection")); // the program's own copy
    ClearTempClipboardTextAndPutMemBackIn();

    const QMimeData *back = clipboard->mimeData();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("the user's text"));
    EXPECT_EQ(back->html(), QStringLiteral("<b>the user's text</b>"));
    EXPECT_EQ(back->data(QStringLiteral("application/x-corvalon-test")), QByteArray("\x00\x01raw", 5));
    ASSERT_TRUE(back->hasImage());
    // The picture may come back in another pixel format, so it is converted to the original one
    // before the comparison.
    EXPECT_EQ(qvariant_cast<QImage>(back->imageData()).convertToFormat(QImage::Format_ARGB32), picture);
}

TEST(InputHelpersTest, ClipboardPairRestoresExactlyWhatWasThere)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // A long text goes through the pair first, so anything left of its 5000 characters would show
    // when the five of "short" are restored.
    clipboard->setText(QString(5000, QLatin1Char('L')));
    StoreClipboardTextToMemAndClearClipboard();
    ClearTempClipboardTextAndPutMemBackIn();
    clipboard->setText(QStringLiteral("short"));
    StoreClipboardTextToMemAndClearClipboard();
    clipboard->setText(QStringLiteral("selection"));
    ClearTempClipboardTextAndPutMemBackIn();
    EXPECT_EQ(clipboard->text(), QStringLiteral("short"));

    // an empty clipboard comes back empty, never with an earlier text
    clipboard->clear();
    StoreClipboardTextToMemAndClearClipboard();
    clipboard->setText(QStringLiteral("selection"));
    ClearTempClipboardTextAndPutMemBackIn();
    EXPECT_TRUE(IsClipboardEmpty());
    EXPECT_EQ(clipboard->text(), QString());
}

TEST(InputHelpersTest, KeystrokePressesModifiersFirstAndReleasesThemInReverse)
{
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // A modifier's press already carries its own flag and its release no longer does. That is why
    // Shift goes up with only Control set, and Control goes up with none.
    const QList<TSyntheticKey> expected = {
        { true, Qt::Key_Control, Qt::ControlModifier },
        { true, Qt::Key_Shift, ctrlShift },
        { true, Qt::Key_End, ctrlShift },
        { false, Qt::Key_End, ctrlShift },
        { false, Qt::Key_Shift, Qt::ControlModifier },
        { false, Qt::Key_Control, Qt::NoModifier },
    };
    EXPECT_EQ(KeystrokeEventSequence(Qt::Key_End, ctrlShift), expected);
    // One modifier gives four events: two presses and two releases.
    EXPECT_EQ(KeystrokeEventSequence(Qt::Key_Home, Qt::AltModifier).size(), 4);
    EXPECT_EQ(KeystrokeEventSequence(Qt::Key_Home, Qt::AltModifier).first().key, Qt::Key_Alt);

    TwoEdits w;
    ASSERT_EQ(QApplication::focusWidget(), w.first);
    EventRecorder recorder({ QEvent::KeyPress, QEvent::KeyRelease });
    w.first->installEventFilter(&recorder);
    w.first->setCursorPosition(5);
    PostKeystrokeEx32(Qt::Key_Home, Qt::NoModifier, true);
    EXPECT_TRUE(recorder.seen.isEmpty()); // posted: handled by the event loop
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.seen.size(), 2);
    EXPECT_EQ(recorder.seen.at(0).type, QEvent::KeyPress);
    EXPECT_EQ(recorder.seen.at(1).type, QEvent::KeyRelease);
    EXPECT_EQ(w.first->cursorPosition(), 0);
    // The caret stands at 0 after Home, so Shift with End selects the whole text; this shows that
    // the modifier reaches the edit together with the key.
    PostKeystrokeEx32(Qt::Key_End, Qt::ShiftModifier, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.first->selectedText(), QStringLiteral("hello world"));
}

TEST(InputHelpersTest, SyntheticClickFocusesTheWidgetAndPutsEverythingBack)
{
    TwoEdits w;
    EventRecorder clicks({ QEvent::MouseButtonPress, QEvent::MouseButtonRelease });
    w.second->installEventFilter(&clicks);
    EventRecorder hook({ QEvent::User });
    // The recorder is both registered as the hook and installed on the application, because the
    // click helper is expected to take the hook off and attach it again.
    SetApplicationMessageHook(&hook);
    qApp->installEventFilter(&hook);

    const QPoint target = w.second->mapToGlobal(QPoint(10, 5));
    const QPoint back(20, 30);
    // A value the helper would not leave behind, so the 5 checked below must come from the call.
    iFeuxClickTicks = -9;
    FeuxClickOnFirstPTThenMoveCursorBackToOrigPT(target, back, true);
    EXPECT_EQ(iFeuxClickTicks, 5);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    if (pointerMoves()) {
        EXPECT_EQ(QCursor::pos(), back);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(clicks.seen.size(), 2);
    EXPECT_EQ(clicks.seen.at(0).type, QEvent::MouseButtonPress);
    // The global target arrives in the edit's own coordinates, at the point from which mapToGlobal
    // started.
    EXPECT_EQ(clicks.seen.at(0).pos, QPoint(10, 5));
    EXPECT_EQ(QApplication::focusWidget(), w.second);

    // the hook is attached again after the click...
    QEvent probe(QEvent::User);
    QCoreApplication::sendEvent(w.second, &probe);
    EXPECT_EQ(hook.seen.size(), 1);
    // ...but not while the program is still starting
    FeuxClickOnFirstPTThenMoveCursorBackToOrigPT(target, back, true, true);
    // The count stays at 1, which shows that the call with the last argument true left the hook
    // detached.
    QCoreApplication::sendEvent(w.second, &probe);
    EXPECT_EQ(hook.seen.size(), 1);
    // The recorder is a local object, so both the filter and the registered pointer are taken back
    // before it goes out of scope.
    qApp->removeEventFilter(&hook);
    SetApplicationMessageHook(nullptr);

    // Worked out, the first point is (224, 47). The hover point adds 50 and 150 to the origin and
    // the two offsets: 50 + 4 + 50 = 104 and 40 + 2 + 150 = 192.
    EXPECT_EQ(SacredSpotPoint(QPoint(50, 40), 4, 2, 100, 60), QPoint(50 + 4 + 100 + 60 + 10, 40 + 2 + 5));
    EXPECT_EQ(FakeWheelHoverPoint(QPoint(50, 40), 4, 2), QPoint(104, 192));
}

TEST(InputHelpersTest, FakeWheelGoesToThePageWindowAtOnce)
{
    QWidget browser;
    browser.setGeometry(0, 0, 400, 300);
    auto *page = new QWidget(&browser);
    page->setGeometry(0, 0, 400, 300);
    // The helper is given the outer widget, but the event has to reach its focus proxy, where the
    // recorder sits.
    browser.setFocusProxy(page);
    browser.show();
    EventRecorder wheels({ QEvent::Wheel });
    page->installEventFilter(&wheels);
    bFakeWheelSent = false;
    if (pointerMoves())
        QCursor::setPos(QPoint(7, 9));
    FeuxHoverSomewhereOverDocAndFakeMousewheelThenMoveCursorBackToOrigPT(&browser, browser.mapToGlobal(QPoint()), 4, 2);
    EXPECT_TRUE(bFakeWheelSent);
    // No event loop has run since the call, so the event was sent directly and not posted.
    ASSERT_EQ(wheels.seen.size(), 1);
    // The wheel event carries no turn, so it does not scroll the page by itself.
    EXPECT_EQ(wheels.seen.at(0).angle, QPoint());
    // The page fills the browser from (0, 0), so the hover point keeps its numbers: 4 + 50 and 2 +
    // 150.
    EXPECT_EQ(wheels.seen.at(0).pos, QPoint(54, 152));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    if (pointerMoves()) {
        EXPECT_EQ(QCursor::pos(), QPoint(7, 9));
    }
    FeuxHoverSomewhereOverDocAndFakeMousewheelThenMoveCursorBackToOrigPT(nullptr, QPoint(), 0, 0); // no page: nothing
}

TEST(InputHelpersTest, PointerTests)
{
    QWidget button;
    button.resize(40, 20);
    const struct
    {
        int x, y;
        bool out;
    } bounds[] = {
        { -2, 0, false }, { -3, 0, true }, { 42, 0, false }, { 43, 0, true },
        { 0, 22, false }, { 0, 23, true }, { 0, -2, false }, { 0, -3, true },
    };
    for (const auto &b : bounds)
        EXPECT_EQ(XorYOutOfButtonBoundsFunc(b.x, b.y, &button), b.out) << b.x << "," << b.y;

    const QPoint ref(100, 100);
    EXPECT_FALSE(PointOutsideToleranceFunc(QPoint(104, 100), ref, 5));
    EXPECT_TRUE(PointOutsideToleranceFunc(QPoint(105, 100), ref, 5));
    // Each axis is judged alone and a difference equal to the tolerance is already outside. Here
    // both differ by 4, so the point is inside although its straight distance is more than 5.
    EXPECT_FALSE(PointOutsideToleranceFunc(QPoint(96, 96), ref, 5));
    EXPECT_TRUE(PointOutsideToleranceFunc(QPoint(100, 95), ref, 5));

    EXPECT_FALSE(IsMouseButtonDown(1));
    EXPECT_FALSE(IsMouseButtonDown(4));
}

TEST(InputHelpersTest, DelayHandlesEventsButNotWhenNested)
{
    QStringList order;
    // Starts as true, so the false expected below also proves that the queued call ran.
    bool innerSeenB = true;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            order << QStringLiteral("A");
            QMetaObject::invokeMethod(
                qApp, [&] { order << QStringLiteral("B"); }, Qt::QueuedConnection);
            // B is already queued at this point. Were the nested wait to handle events, B would
            // run inside A; instead it has to wait for the outer call.
            DelayAndProcessAppMessagesForNMilliseconds(15); // nested: only waits
            innerSeenB = order.contains(QStringLiteral("B"));
        },
        Qt::QueuedConnection);
    // The outer wait leaves room for the nested one and for B even on a loaded machine.
    QElapsedTimer clock;
    clock.start();
    DelayAndProcessAppMessagesForNMilliseconds(200);
    // Handling events must not cut the wait short, even with a nested wait inside it.
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_FALSE(innerSeenB);
    EXPECT_EQ(order, (QStringList { "A", "B" }));
    EXPECT_FALSE(bInProcessMessages);

    // 0 runs one round at least; so does a negative wait
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    DelayAndProcessAppMessagesForNMilliseconds(0);
    EXPECT_TRUE(ran);
    ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    DelayAndProcessAppMessagesForNMilliseconds(-5);
    EXPECT_TRUE(ran);

    // while the threaded timer runs, nothing is handled
    ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    bTimerTHXEnabled = true;
    DelayAndProcessAppMessagesForNMilliseconds(5);
    bTimerTHXEnabled = false;
    EXPECT_FALSE(ran);
    // Runs the call that was held back while its target, a local variable, still exists, and shows
    // that the event was delayed and not lost.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(InputHelpersTest, CaretToStartAndQuietEnterAndEscape)
{
    QLineEdit edit(QStringLiteral("http://example.com/"));
    edit.setCursorPosition(10);
    MoveEditCaretToTextStart(&edit);
    EXPECT_EQ(edit.cursorPosition(), 10); // posted
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.cursorPosition(), 0);

    int saved = 0;
    const auto save = [&saved] { ++saved; };
    // Enter (13) is cleared to a null character and calls the save function, Escape (27) is
    // cleared without saving, and another character passes unchanged.
    QChar key(13);
    GenericBeepSuppressKeyPress(key, save);
    EXPECT_TRUE(key.isNull());
    EXPECT_EQ(saved, 1);
    key = QChar(27);
    GenericBeepSuppressKeyPress(key, save);
    EXPECT_TRUE(key.isNull());
    EXPECT_EQ(saved, 1);
    key = QLatin1Char('a');
    GenericBeepSuppressKeyPress(key, save);
    EXPECT_EQ(key, QLatin1Char('a'));
}
