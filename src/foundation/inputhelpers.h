#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <Qt>

class QEvent;

#include <functional>
#include <memory>

class QLineEdit;
class QMimeData;
class QObject;
class QWidget;

// Clipboard save and restore around the program's own copies, synthetic keystrokes, clicks and
// wheel turns, and the small pointer and timing tests the window's handlers share. Everything
// runs on the main thread. Synthetic input goes to the program's own widgets only (it never
// reaches other programs); the pointer itself is moved where the display allows a program to
// move it (X11) and stays where it is elsewhere.

// --- process-wide state shared with the main window's message hook and master timer ---

// The user's clipboard while the program uses the clipboard for its own copies: a copy of every
// format it held, or null when it held none.
extern std::unique_ptr<QMimeData> msSavedClipboardText;
// Master-timer ticks during which the application message hook ignores a click: the synthetic
// clicks set it to 5.
extern int iFeuxClickTicks;
// Set just before a synthetic wheel turn; the message hook clears it on the next wheel event and
// does not answer that one with another synthetic wheel turn.
extern bool bFakeWheelSent;
// A guarded message-processing call is running (shared with the program's other delay loops).
extern bool bInProcessMessages;
// The threaded timer runs (it takes over from the master timer); message processing is skipped.
extern bool bTimerTHXEnabled;

// The application-wide message hook (the main window's event filter on the application) that
// the synthetic clicks detach and attach again. Null in programs without one.
void SetApplicationMessageHook(QObject *hook);
QObject *ApplicationMessageHook();

// --- clipboard ---

// Saves every format on the clipboard into msSavedClipboardText and clears the clipboard.
void StoreClipboardTextToMemAndClearClipboard();
// Clears the clipboard and puts the saved formats back; a clipboard that held nothing when it
// was saved is left empty.
void ClearTempClipboardTextAndPutMemBackIn();
// TRUE when the clipboard holds no format at all.
bool IsClipboardEmpty();

// --- synthetic input ---

// One synthetic key event: press or release of a key with the modifiers held at that moment.
struct TSyntheticKey
{
    bool press = true;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool operator==(const TSyntheticKey &o) const = default;
};
// The events of one keystroke: Ctrl, Shift, Alt pressed (those in `shift`), the key pressed and
// released, then Alt, Shift, Ctrl released.
QList<TSyntheticKey> KeystrokeEventSequence(int key, Qt::KeyboardModifiers shift);
// Posts one keystroke (a Qt key code with Shift, Alt and Ctrl as modifiers) to the widget that
// has the keyboard focus, to be handled by the event loop like typed keys. `SpecialKey` marks the
// navigation-block keys; their codes already tell them apart, so it changes nothing here.
void PostKeystrokeEx32(int key, Qt::KeyboardModifiers shift, bool SpecialKey);

// A left click at a screen point, for the widget of the program under it: detaches the message
// hook (with `Unhook`), hides the pointer, sets iFeuxClickTicks to 5, moves the pointer to the
// point, posts the button press and release there (the widget takes the focus as a real click
// would give it), moves the pointer to `returnPt`, shows it again and attaches the hook again
// unless the program is still starting (`bStartingUp`).
void FeuxClickOnFirstPTThenMoveCursorBackToOrigPT(const QPoint &clickPt, const QPoint &returnPt, bool Unhook,
                                                  bool bStartingUp = false);
// The neutral spot on the main window's title bar: 10 pixels right of the user-name label and 5
// below the top border.
QPoint SacredSpotPoint(const QPoint &windowTopLeft, int iSideBorderCX, int topBorderMetric, int labelLeft,
                       int labelWidth);
// Takes the keyboard focus away from a page by clicking that spot (the hook always detached).
void ClickOnTheSacredSpotThenReturnToOriginalPos(const QPoint &returnPt, const QPoint &windowTopLeft, int iSideBorderCX,
                                                 int topBorderMetric, int labelLeft, int labelWidth,
                                                 bool bStartingUp = false);
// The point over the page area to which the synthetic wheel turn moves the pointer.
QPoint FakeWheelHoverPoint(const QPoint &windowTopLeft, int iSideBorderCX, int topBorderMetric);
// Makes the active page's document window the target of the next wheel turns: moves the hidden
// pointer over the page, sets bFakeWheelSent and sends the page (`activeBrowser`'s focus proxy,
// or the widget itself) a wheel event of no distance at once, then moves the pointer back.
void FeuxHoverSomewhereOverDocAndFakeMousewheelThenMoveCursorBackToOrigPT(QWidget *activeBrowser,
                                                                          const QPoint &windowTopLeft,
                                                                          int iSideBorderCX, int topBorderMetric);

// --- pointer and timing tests ---

// TRUE while the button is down: 1 left, 2 right, 3 middle; any other code gives FALSE.
bool IsMouseButtonDown(int button);
// TRUE when (x, y), in the control's own coordinates, lies more than 2 pixels outside it.
bool XorYOutOfButtonBoundsFunc(int x, int y, const QWidget *control);
// TRUE when the point has moved by `tolerance` pixels or more from `reference` along either axis.
bool PointOutsideToleranceFunc(const QPoint &point, const QPoint &reference, int tolerance);
// The widget exists and is visible.
bool WidgetShown(const QWidget *w);
// `w` is `ancestor` or lies inside it, through any number of parents (other windows included).
bool WidgetIsInside(const QWidget *w, const QWidget *ancestor);
// Waits at least `milliseconds` (one round for 0 or less) while the application handles its
// events. A nested call, or one while the threaded timer runs, only waits.
void DelayAndProcessAppMessagesForNMilliseconds(int milliseconds);
// Puts the edit's caret at the start of its text once the events already queued are handled.
void MoveEditCaretToTextStart(QLineEdit *edit);
// The key-press rule of the single-line edits: a carriage return (13) or Escape (27) is cleared
// so the edit does not beep; for a carriage return `onReturn` runs first (the page editors save
// their changes with it). Other keys pass unchanged.
void GenericBeepSuppressKeyPress(QChar &key, const std::function<void()> &onReturn = {});
// The application command of a key or mouse button (the desktop's command numbers: 1 back,
// 2 forward, 3 refresh, 4 stop, 5 search, 6 favourites, 7 home, 27 help, 33 print), 0 for other
// keys and buttons.
int AppCommandForKey(int key);
int AppCommandForButton(Qt::MouseButton button);
// The application command a key press, or a mouse button's press, release or double click,
// carries; 0 for any other event.
int AppCommandOfEvent(const QEvent *event);
