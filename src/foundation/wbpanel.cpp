#include "wbpanel.h"

#include "controlhost.h"
#include "controlimages.h"
#include "platform/blankpage.h"
#include "tabpanel.h"
#include "windowupdatelock.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

TWBPanel::TWBPanel(QWidget *owner)
    : TPanel(ControlHost().Widgets.pnlMaster ? ControlHost().Widgets.pnlMaster.data() : owner)
{
    TControlHost &host = ControlHost();
    // 1.
    setTag(99);
    setColor(Qt::white);
    resize(800, 600);
    setFontColor(Qt::blue);
    setCaption(QStringLiteral(
        "You may need to turn off the Corval Pop Catcher to view this popup.  (Close this tab by clicking below)"));
    // 2. The emergency close image, below the middle of the 800 x 600 panel.
    killButton = new TImage(this);
    killButton->setAutoSize(true);
    killButton->setPicture(ControlPicture(QStringLiteral("imageCloseCapdTab")));
    killButton->setPictureName(QStringLiteral("imageCloseCapdTab"));
    killButton->move(width() / 2 - killButton->width() / 2, height() / 2 + 20);
    // 3. Along the bottom of the tab area, below the tab row.
    m_alignParent = parentWidget();
    if (m_alignParent) {
        m_alignParent->installEventFilter(this);
        resize(m_alignParent->width(), m_alignParent->height() - host.Metrics.iTabRowHeight - 1);
        alignToBottom();
    }
    // 4.
    killButton->installEventFilter(this);
}

TWBPanel::~TWBPanel()
{
    stopWaitingForExpose();
    if (m_alignParent)
        m_alignParent->removeEventFilter(this);
}

void TWBPanel::alignToBottom()
{
    if (!m_alignParent)
        return;
    setGeometry(0, m_alignParent->height() - height(), m_alignParent->width(), height());
}

void TWBPanel::setBrowser(QWidget *browser)
{
    if (m_browser && m_browser != browser && m_browser->parentWidget() == this)
        m_browser->setParent(nullptr);
    m_browser = browser;
    if (browser) {
        browser->setParent(this);
        browser->setGeometry(rect());
        browser->show();
    }
}

void TWBPanel::resizeEvent(QResizeEvent *event)
{
    TPanel::resizeEvent(event);
    if (!m_browser)
        return;
    // A shown page view draws itself anew at every size it is given (the software renderer makes
    // a new picture of the whole view), and one pass of the window's layout can resize the panel
    // several times: the view takes the last size once the pass is over. A hidden view costs
    // nothing and follows at once.
    if (!m_browser->isVisible()) {
        m_browser->setGeometry(rect());
        return;
    }
    if (m_browserResizePending)
        return;
    m_browserResizePending = true;
    QMetaObject::invokeMethod(this, &TWBPanel::applyBrowserSize, Qt::QueuedConnection);
}

void TWBPanel::applyBrowserSize()
{
    m_browserResizePending = false;
    if (!m_browser)
        return;
    // A window not on screen yet has still to be placed by the window manager (a maximised start
    // is laid out at the normal size first): a shown view waits for the window to show, and then
    // draws itself once, at the size the window shows it at.
    QWindow *top = window()->windowHandle();
    if (top && !top->isExposed() && m_browser->isVisible()) {
        waitForExpose(top);
        return;
    }
    m_browser->setGeometry(rect());
}

void TWBPanel::waitForExpose(QWindow *top)
{
    if (m_exposeWatch == top)
        return;
    stopWaitingForExpose();
    m_exposeWatch = top;
    top->installEventFilter(this);
    // A window made anew in the meantime is looked at again.
    connect(top, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(this, &TWBPanel::applyBrowserSize, Qt::QueuedConnection);
    });
}

void TWBPanel::stopWaitingForExpose()
{
    if (!m_exposeWatch)
        return;
    m_exposeWatch->removeEventFilter(this);
    disconnect(m_exposeWatch, nullptr, this, nullptr);
    m_exposeWatch = nullptr;
}

bool TWBPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_exposeWatch && event->type() == QEvent::Expose) {
        if (m_exposeWatch->isExposed()) {
            stopWaitingForExpose();
            // After the window's own handling of its showing (its size is in by then).
            QMetaObject::invokeMethod(this, &TWBPanel::applyBrowserSize, Qt::QueuedConnection);
        }
        return false;
    }
    if (watched == m_alignParent && event->type() == QEvent::Resize)
        alignToBottom();
    else if (watched == killButton && event->type() == QEvent::MouseButtonPress) {
        EmergCloseCapdMouseDown(static_cast<QMouseEvent *>(event)->button());
        return true;
    }
    return TPanel::eventFilter(watched, event);
}

void TWBPanel::enterEvent(QEnterEvent *event)
{
    TPanel::enterEvent(event);
    MouseEnter();
}

void TWBPanel::leaveEvent(QEvent *event)
{
    TPanel::leaveEvent(event);
    MouseLeave();
}

void TWBPanel::EmergCloseCapdMouseDown(Qt::MouseButton)
{
    GuardedStep([] { ControlHost().Closethistab2Click(nullptr); });
}

bool TWBPanel::guardsPass() const
{
    const TControlHost &host = ControlHost();
    return !host.Run.bStartingUp && !host.Run.bShuttingDown && !host.Run.bDestroying && !host.Run.bClosingAllTabs &&
        host.Run.bMultiLoadComplete && !host.Run.bCloseOrRelaunchBtnDown;
}

void TWBPanel::MouseEnter()
{
    TControlHost &host = ControlHost();
    try {
        // 1.
        const bool leftUp = host.Marks.bLeftButtonUp && !(QGuiApplication::mouseButtons() & Qt::LeftButton);
        if (!guardsPass() || !isVisible() || !leftUp)
            return;
        // 2.
        TTabPanel *active = host.Slots.pGlobalActiveTP;
        if (active)
            GuardedStep([&] { active->MakeHotNotNowWeOverHotOrActiveTabNum(-1); });
        host.TabStrip.iHoverTabSlot = 0;
        host.TabStrip.iTabThumbTicksLeft = -9;
        if (host.Marks.iBottomControlsHideTicks > 0)
            host.Marks.iBottomControlsHideTicks = 140;
        // 3.
        const QPoint p = mapFromGlobal(host.CursorPos());
        const int h = height();
        if (p.y() < h / 8) {
            host.ShowOrHideExtraControlPanelButtons(false, 0);
            host.SetNeutralImageButtonsTop();
            GuardedStep([&] { host.TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(0); });
            if (host.Widgets.pnlPortable && isShown(host.Widgets.pnlPortable))
                host.HidePnlPortableAndResetItsButtonPositions();
            if (host.Widgets.frmMySpecialMenu && host.Widgets.frmMySpecialMenu->isVisible())
                host.Widgets.frmMySpecialMenu->hide();
            host.TabStrip.sLastHoverThumbName.clear();
            host.ResetToCorvalLogoIfNotShowing(false);
            if (active)
                GuardedStep([&] { active->MakeHotNotNowWeOverHotOrActiveTabNum(active->Tab().iSlot); });
        } else if (p.y() > h - h / 8) {
            host.ShowOrHideExtraBottomPanelButtons(false, 0);
        }
        // 4. The focus rule.
        QWidget *wb = host.Slots.pGlobalActiveTabsWB;
        if (wb && host.WBLocationURL(wb) != kAboutBlank && host.WBHasDocument(wb)) {
            if (host.WBDocumentHasFocus(wb))
                return;
            const QString activeUrl = active ? active->Tab().sURL : QString();
            if (host.ApplicationActive() && host.PictureCaptureOnHover() && !host.MaxWorkspaceOn() &&
                activeUrl != kAboutBlank && !activeUrl.isEmpty() && host.Run.bMultiLoadComplete &&
                !bWindowUpdateLocked && host.Marks.iAddressEditPanelNum == 0)
                GuardedStep([&] { host.GoFocusTheCurrentWBIfConditionsPermit(); });
        }
    } catch (const std::exception &) { }
}

void TWBPanel::MouseLeave()
{
    TControlHost &host = ControlHost();
    try {
        // 1.
        if (host.Widgets.lblVidoZidire && !host.Widgets.lblVidoZidire->Caption().isEmpty())
            host.Widgets.lblVidoZidire->setCaption(QString());
        // 2.
        if (!guardsPass() || !host.ApplicationActive() || !host.Marks.bTitleBarActive)
            return;
        // 3.
        const QPoint p = mapFromGlobal(host.CursorPos());
        if (!(p.x() > 0 && p.y() > 0 && p.x() < width() && p.y() < height()))
            return;
        // 4.
        host.UnderMouse.pElementUnderMouse = nullptr;
        host.UnderMouse.sImgSrcUnderMouse.clear();
        host.UnderMouse.bHRefIsHTTP = false;
        // 5.
        if (host.PictureCaptureOnHover() && !host.MaxWorkspaceOn() && host.Widgets.lblImageDisplayedAvail &&
            host.Widgets.lblImageDisplayedAvail->isVisible())
            host.Widgets.lblImageDisplayedAvail->hide();
    } catch (const std::exception &) { }
}
