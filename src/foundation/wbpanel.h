#pragma once

#include "basiccontrols.h"

#include <QPointer>
#include <QStringList>
#include <QWindow>

// The panel that holds one browser slot's web-browser control in the tab area. Its text and
// emergency close image show when the browser is hidden or empty (a captured popup whose page
// the popup blocker stopped). Entering the page area takes the hover look off the tab strip,
// closes floating panels near the top edge and may give the page the keyboard focus.
//
// The browser control is any widget for now (setBrowser); it fills the panel.
class TWBPanel : public TPanel
{
    Q_OBJECT
public:
    explicit TWBPanel(QWidget *owner = nullptr);
    ~TWBPanel() override;

    QStringList slistURLBackHist;
    TImage *killButton = nullptr;
    int iSlot = 0;

    // Parents the slot's browser control on the panel, filling it (null takes it away). A shown
    // control follows the panel's size once the current pass of the event loop is over, in a
    // window not on screen yet once the window shows.
    void setBrowser(QWidget *browser);
    QWidget *browser() const { return m_browser; }

    void EmergCloseCapdMouseDown(Qt::MouseButton button);
    void MouseEnter();
    void MouseLeave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointer<QWidget> m_browser;
    QPointer<QWidget> m_alignParent;
    bool m_browserResizePending = false;
    QPointer<QWindow> m_exposeWatch; // the window a shown view waits for (applyBrowserSize)
    void applyBrowserSize();
    void waitForExpose(QWindow *top);
    void stopWaitingForExpose();
    void alignToBottom();
    bool guardsPass() const;
};
