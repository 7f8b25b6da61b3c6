#include "floatingforms.h"

#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/windowupdatelock.h"
#include "foundation/mastertimerport.h"
#include "foundation/utilityrules.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {

// The overlay's background: white fading into a pale blue at the bottom, with a thin frame.
QPixmap overlayBackground(int w, int h)
{
    QPixmap pm(w, h);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xDC, 0xE8, 0xF6));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(0x3A, 0x81, 0xCD));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3.5, 3.5);
    return pm;
}

// The close image: a small cross on a square.
QPixmap closeGlyph()
{
    QPixmap pm(13, 13);
    pm.fill(QColor(0x3A, 0x81, 0xCD));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.6));
    p.drawLine(QPointF(3.5, 3.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 3.5), QPointF(3.5, 9.5));
    return pm;
}

// The cancel image: a rounded button face reading "Cancel".
QPixmap cancelFace()
{
    QPixmap pm(109, 26);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 26);
    g.setColorAt(0, QColor(0xF4, 0xF9, 0xFF));
    g.setColorAt(1, QColor(0xB9, 0xCF, 0xEC));
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, 108, 25), 4, 4);
    p.fillPath(path, g);
    p.setPen(QColor(0x5C, 0x84, 0xBE));
    p.drawPath(path);
    p.setPen(QColor(0x12, 0x2E, 0x5C));
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Cancel"));
    return pm;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

// ---- the multi-load overlay ---------------------------------------------------------------------

TfrmMultiLoadOverLay::TfrmMultiLoadOverLay(QWidget &owner, TControlHost &host, TBrowserControls::TPanelStack &panels,
                                           TPeer<TMasterTimerPort> masterTimer, bool &bMultiOverlayMoved,
                                           bool &bMultiLoadCancelled)
    : QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , Owner(owner)
    , Host(host)
    , Panels(panels)
    , MasterTimer(std::move(masterTimer))
    , bMultiOverlayMoved(bMultiOverlayMoved)
    , bMultiLoadCancelled(bMultiLoadCancelled)
{
    setObjectName(QStringLiteral("frmMultiLoadOverLay"));
    setWindowTitle(QStringLiteral("Corvalon Message"));
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(kWidth, kHeight);

    Image3 = new TImage(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(0, 0, kWidth, kHeight);
    // The background, the cancel button's face and the bold captions are made when the overlay
    // first shows: most windows never load a batch.

    Label2 = label(this, "Label2", QStringLiteral("Loading multiple tabs, please wait...."), 124, 22);
    // The count ends where "pages remaining" begins.
    lblPgCount = label(this, "lblPgCount", QStringLiteral("0"), 128, 47);
    lblPgCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPgCount->setGeometry(108, 47, 60, lblPgCount->height());
    Label1 = label(this, "Label1", QStringLiteral("pages remaining"), 181, 47);

    Image2 = new TImage(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(404, 22, 13, 13);
    Image2->setPicture(closeGlyph());
    btnCancelLoading = new TImage(this);
    btnCancelLoading->setObjectName(QStringLiteral("btnCancelLoading"));
    btnCancelLoading->setGeometry(171, 76, 109, 26);

    for (QWidget *w : { static_cast<QWidget *>(Image3), static_cast<QWidget *>(Label2),
                        static_cast<QWidget *>(lblPgCount), static_cast<QWidget *>(Label1) })
        w->installEventFilter(this);
    TClickRelay::OnMouseDown(Image2, [this](Qt::MouseButton) { Image2MouseDown(); });
    TClickRelay::OnMouseDown(btnCancelLoading, [this](Qt::MouseButton) { btnCancelLoadingMouseDown(); });

    FormCreate();
    hide();
}

void TfrmMultiLoadOverLay::FormCreate()
{
    ClipToRoundedShape();
    // Alpha blend 220 of 255.
    setWindowOpacity(220.0 / 255.0);
}

void TfrmMultiLoadOverLay::ClipToRoundedShape()
{
    // A rounded rectangle over the client area with corners of 7 x 7.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 3.5, 3.5);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfrmMultiLoadOverLay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ClipToRoundedShape();
}

void TfrmMultiLoadOverLay::showEvent(QShowEvent *event)
{
    if (Image3->Picture().isNull()) {
        Image3->setPicture(overlayBackground(kWidth, kHeight));
        btnCancelLoading->setPicture(cancelFace());
        // The caption and the count in bold, the caption centred: its width comes from the bold
        // font, which loads here.
        QFont bold = Label2->font();
        bold.setBold(true);
        Label2->setFont(bold);
        Label2->adjustSize();
        // Centred over the form, its design place being the left edge of a centred caption.
        Label2->move(qMax(124, (kWidth - Label2->width()) / 2), 22);
        lblPgCount->setFont(bold);
    }
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMultiLoadOverLay::FormShow()
{
    RePositionTheMultiOverlayPanel();
}

void TfrmMultiLoadOverLay::RePositionTheMultiOverlayPanel()
{
    if (bMultiOverlayMoved)
        return;
    GuardedStep([&] {
        UtilityRules::TOverlayPlacement p;
        p.mainWindow = Owner.frameGeometry();
        p.sideBorder = Host.Metrics.iSideBorderCX;
        p.titleBarHeight = Panels.pnlFeuxTop ? Panels.pnlFeuxTop->height() : 0;
        p.controlPanelHeight = Panels.pnlControls ? Panels.pnlControls->height() : 0;
        if (QWidget *master = Host.Widgets.pnlMaster) {
            p.masterTop = master->mapTo(&Owner, QPoint(0, 0)).y();
            p.masterWidth = master->width();
            p.masterHeight = master->height();
        }
        p.overlay = size();
        move(UtilityRules::MultiOverlayPosition(p));
    });
}

void TfrmMultiLoadOverLay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TfrmMultiLoadOverLay::FormHide()
{
    m_dragging = false;
    if (Host.Run.bDestroying)
        return;
    if (MasterTimer)
        MasterTimer->state.iMultiPageCount = 0;
    Host.Run.bMultiLoadComplete = true;
    if (!bWindowUpdateLocked)
        RedrawWindowNowUnlessLocked(&Owner);
}

void TfrmMultiLoadOverLay::Shape1MouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    bMultiOverlayMoved = true;
    Host.Marks.bLeftButtonUp = false;
    // The window system moves the form while the button is held (the window menu's Move). It
    // returns at once; nothing released the update lock meanwhile, so there is none to restore.
    QWindow *window = windowHandle();
    if (window && window->startSystemMove()) {
        Host.Marks.bLeftButtonUp = true;
        return;
    }
    // Without a system move the form follows the mouse itself until the button comes up.
    m_dragging = true;
    m_dragOffset = m_pressGlobal - pos();
}

void TfrmMultiLoadOverLay::Image2MouseDown()
{
    if (MasterTimer)
        MasterTimer->state.iMultiPageCount = 0;
    Host.Run.bMultiLoadComplete = true;
    close();
}

void TfrmMultiLoadOverLay::btnCancelLoadingMouseDown()
{
    if (MasterTimer)
        MasterTimer->state.iMultiPageCount = 0;
    // The message hook stops the batch when it sees the request.
    bMultiLoadCancelled = true;
    close();
}

bool TfrmMultiLoadOverLay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressGlobal = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        Shape1MouseDown(static_cast<QMouseEvent *>(event)->button());
        return true;
    case QEvent::MouseMove:
        if (m_dragging) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            Host.Marks.bLeftButtonUp = true;
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the big thumbnail --------------------------------------------------------------------------

TfrmBigThumb::TfrmBigThumb(QWidget &owner, TControlHost &host)
    : QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , Owner(owner)
    , Host(host)
{
    setObjectName(QStringLiteral("frmBigThumb"));
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    resize(kWidth, kHeight);
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());
    Panel1->setColor(QColor(7, 90, 216));
    Panel2 = new TPanel(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(6, 7, 663, 381);
    Panel2->setColor(QColor(0xC0, 0xC0, 0xC0));
    Panel2->setBevelOuter(TPanel::TBevel::Lowered);
    imageBigThumb = new TImage(Panel2);
    imageBigThumb->setObjectName(QStringLiteral("imageBigThumb"));
    imageBigThumb->setGeometry(Panel2->rect());
    imageBigThumb->setStretch(true);
    imageBigThumb->setMouseTracking(true);
    imageBigThumb->installEventFilter(this);
    // Painting is double-buffered by the toolkit.
    hide();
}

bool TfrmBigThumb::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imageBigThumb && event->type() == QEvent::MouseMove)
        imageBigThumbMouseMove();
    return QWidget::eventFilter(watched, event);
}

void TfrmBigThumb::imageBigThumbMouseMove()
{
    hide();
    // The page gets the keyboard back (UI activation); a failure leaves it where it was.
    GuardedStep([&] { Host.GoFocusTheCurrentWBIfConditionsPermit(); });
    Owner.update();
}

void TfrmBigThumb::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TfrmBigThumb::FormHide()
{
    bBigThumbStaysOpen = false;
    bBigThumbForTab = false;
    sBigThumbShownName.clear();
    imageBigThumb->clearPicture();
}
