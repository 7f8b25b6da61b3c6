#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class TfrmBrowser;
class TEmbeddedWB;
class TfrmBrowsePop;

// The application message hook: one event filter on the application that sees every key, button,
// wheel and move event of the process before its widget does (the page views' focus proxies
// included, so page keys reach the program before the engine consumes them). It runs the
// housekeeping steps on every event, then hands keys to the shortcut table, wheel turns and
// button presses to the page mouse handling, and moves to the move and gesture handlers.
// Attached once the start-up is over (ReattachApplicationMessageHook), detached around the
// program's own synthetic clicks and for good at shut-down.
class TMessageHook : public QObject
{
public:
    explicit TMessageHook(TfrmBrowser &browser);
    ~TMessageHook() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The left button last went down on a picture of the active tab's page, at this address (a
    // drag from there into the word processor brings the picture).
    bool bMouseDownOnPageImage = false;
    QString sLastImgSrcUnderMouse;

private:
    // Tells the cleanup helper that this browser is alive, at most every 3.5 s.
    void SendHeartbeatIfDue();
    TfrmBrowser &Browser;

    bool KeyDown(QWidget *target, QKeyEvent *key);
    bool Wheel(QWidget *target, QWheelEvent *wheel);
    // A key or Ctrl+wheel turn in a mini browser window: its command, sent to that window.
    bool MiniBrowserInput(TfrmBrowsePop &pop, QEvent::Type type, QEvent *event);
    bool ButtonDown(QWidget *target, QMouseEvent *mouse);
    bool ButtonUp(QWidget *target, QMouseEvent *mouse);
    // The view of the active tab when `target` is that view or a widget inside it (its focus
    // proxy), else null.
    TEmbeddedWB *ActivePageUnder(QWidget *target) const;
    // A letter held with Alt is a command, never text: the window's text fields do not type it
    // (Qt's would), whether a shortcut of the window took the key or not.
    static bool AltLetterForTextField(const QWidget *target, const QKeyEvent *key);

    // The event last seen and its first receiver (see eventFilter).
    QEvent *m_seenEvent = nullptr;
    int m_seenType = 0;
    QPointer<QObject> m_seenReceiver;

    // --- The wheel and the buttons over the page (pageclicks.cpp).
    // Where a screen point lies: the tab area, its tab row, the page, the navigator pad and the
    // word-flagger panel (`page` in page coordinates).
    struct TPlace
    {
        bool inMaster = false;
        bool inTabRow = false;
        bool inPage = false;
        bool onPad = false;
        bool onFlagger = false;
        QPoint page;
    };
    TPlace PlaceOf(const QPoint &global) const;
    bool OnFindOrBackForwardButtons(const QPoint &global) const;
    bool EasyScrollFocus(TEmbeddedWB *wb, const TPlace &place);
    bool EndEyedropper();
    bool LeftDown(QWidget *target, QMouseEvent *mouse);
    bool DoubleClick(QWidget *target, QMouseEvent *mouse);
    bool RightDown(QMouseEvent *mouse);
    // A click in the page holds link previews back until the page loads on (link previews on).
    void HoldLinkPreviewsAfterClick(TEmbeddedWB *wb, const QPoint &global);
    bool MiddleDown(QWidget *target, QMouseEvent *mouse);
    void OpenMiddleClickLink(const QString &link, const QPoint &at);
    bool bSwallowLeftUp = false;
    bool bSwallowMiddleUp = false;
    bool bWheelRedirected = false; // the wheel being handled was handed on to the page
    qint64 dtLastDblClick = -1; // monotonic ms of the last double click; -1 none yet
    int dwDblClickTime = 400; // the system's double-click time then (ms)

    // --- The multi-load housekeeping run on every event.
    // The overlay's cancel was pressed: stops the batch. TRUE when it ran.
    bool EndCancelledMultiLoad();
    // Every 250 ms: shows or hides the multi-load overlay and counts down the images of a
    // multi-image download on the notification panel.
    void PollMultiLoadAndImageCounter();
    qint64 dwLastMultiLoadCheckTick = 0;
};
