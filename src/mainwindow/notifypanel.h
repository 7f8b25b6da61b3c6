#pragma once

#include "foundation/basiccontrols.h"

#include <QColor>
#include <QPointer>
#include <QString>

class TMasterTimer;

// The notification strip of the status bar: one coloured line of transient text ("Added to
// QuickGroup", "Text not found (reached end)"). A feature shows a message by its code and a
// priority and sets the master timer's countdown iNotifyPanelTicksLeft; the tick hides the strip
// when the countdown runs out. While a message shows, one of lower priority neither replaces nor
// hides it. The strip shares its place with the offline indicator.

// The look of one message code: its level, colours and caption.
struct TNotifyLook
{
    int level = 0;
    QColor background;
    QColor font;
    QString caption;
};

// The look of message `code` with the caller's `text`; `previewAttempt` is the number of link
// preview polls made so far (code 1 counts it in its default caption). FALSE for codes that have
// no look of their own (0, 9, 30 and above): such a message shows the strip as it was.
bool NotifyLookForCode(int code, const QString &text, int previewAttempt, TNotifyLook &look);

// The strip itself (pnlNotify): a panel with a caption; a click on it hides it.
class TNotifyPanel : public TPanel
{
    Q_OBJECT
public:
    explicit TNotifyPanel(QWidget *parent = nullptr);

    // As wide as its caption, at the left of the status panel that holds it and never wider than
    // that panel; a caption longer than the panel ends in "...".
    void FitToCaption();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The operations on the strip (TfrmCVN.ShowNotifyPanel and TfrmBrowser.pnlNotifyClick) and the
// priority of the message shown.
class TNotifier
{
public:
    explicit TNotifier(TMasterTimer &timer);

    QPointer<TNotifyPanel> pnlNotify; // shares its place with the window's offline indicator
    int iNotifyLevel = 0; // priority of the message shown; 0 when none shows
    int iPreviewAttemptCount = 0; // link-preview polls made for the preview being fetched

    // Takes the strip made by the window: hidden, with its design caption, its click bound.
    void attach(TNotifyPanel *panel);
    // Makes the strip inside `statusPanel` and attaches it.
    TNotifyPanel *createPanel(QWidget *statusPanel);

    // Shows message `code` at `priority` (show TRUE) or hides the strip (show FALSE; code and
    // text are ignored). Never raises.
    void ShowNotifyPanel(bool show, int code, int priority, const QString &text);
    // A click on the strip hides it at once.
    void pnlNotifyClick();

private:
    TMasterTimer &m_timer;
    void showOfflineIndicatorIfOffline();
    void repaintStatusPanel();
};
