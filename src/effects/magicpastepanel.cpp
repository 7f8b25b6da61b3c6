/*
 * Lets the user move and size a floating panel with the mouse and lays out its two children, the
 * picture and the column of controls. The children cover the panel except for a one-pixel border,
 * so an event filter on them does the mouse work. A press stores the edges, the pointer and the
 * geometry; moves compute a new geometry from these, and the release ends the drag and emits a
 * signal. Between drags m_dragEdges is -1, and moves then only choose the cursor.
 */
#include "effects/magicpastepanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// The corner sums are tested first, because a corner also matches the single-edge masks below.
// Left + top is 1 + 4 = 5 and right + bottom 2 + 8 = 10, which share one diagonal; right + top is
// 6 and left + bottom 9, which share the other.
Qt::CursorShape EdgeResizeCursor(int edges)
{
    if (edges == 5 || edges == 10)
        return Qt::SizeFDiagCursor;
    if (edges == 6 || edges == 9)
        return Qt::SizeBDiagCursor;
    if (edges & 3)
        return Qt::SizeHorCursor;
    if (edges & 12)
        return Qt::SizeVerCursor;
    return Qt::SizeAllCursor;
}

TFxMagicPastePanel::TFxMagicPastePanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlMagicPaste"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xad, 0xd8, 0xe6)); // light blue
    setPalette(pal);
    imageMagicPaste = new QLabel(this);
    imageMagicPaste->setObjectName(QStringLiteral("imageMagicPaste"));
    imageMagicPaste->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, move events come only while a button is held, and the cursor could not
    // change on hovering.
    imageMagicPaste->setMouseTracking(true);
    pnlMagicControls = new QWidget(this);
    pnlMagicControls->setObjectName(QStringLiteral("pnlMagicControls"));
    pnlMagicControls->setMouseTracking(true);
    auto *column = new QVBoxLayout(pnlMagicControls);
    column->setContentsMargins(1, 2, 1, 2);
    column->setSpacing(2);
    cbxSize2Fit = new QCheckBox(QStringLiteral("Stretch"), pnlMagicControls);
    cbxSize2Fit->setObjectName(QStringLiteral("cbxSize2Fit"));
    cbxSize2Fit->setChecked(true);
    cbxSize2Fit->setToolTip(
        QStringLiteral("check to force smaller images to stretch to the size of the Magic Paste panel"));
    trackbarMagicTrans = new QSlider(Qt::Vertical, pnlMagicControls);
    trackbarMagicTrans->setObjectName(QStringLiteral("trackbarMagicTrans"));
    trackbarMagicTrans->setRange(1, 100);
    trackbarMagicTrans->setValue(50);
    trackbarMagicTrans->setPageStep(5);
    btnPaintMagic = new QPushButton(QStringLiteral("Paint"), pnlMagicControls);
    btnPaintMagic->setObjectName(QStringLiteral("btnPaintMagic"));
    btnCloseMagicPanel = new QPushButton(QStringLiteral("Close"), pnlMagicControls);
    btnCloseMagicPanel->setObjectName(QStringLiteral("btnCloseMagicPanel"));
    pnlPainted = new QLabel(QStringLiteral("Done"), pnlMagicControls);
    pnlPainted->setObjectName(QStringLiteral("pnlPainted"));
    pnlPainted->setAlignment(Qt::AlignCenter);
    pnlPainted->setVisible(false);
    column->addWidget(cbxSize2Fit);
    column->addWidget(trackbarMagicTrans, 1, Qt::AlignHCenter);
    column->addWidget(pnlPainted);
    column->addWidget(btnPaintMagic);
    column->addWidget(btnCloseMagicPanel);
    for (QWidget *w : { static_cast<QWidget *>(imageMagicPaste), pnlMagicControls })
        w->installEventFilter(this);
    // The drag code in eventFilter clamps to these same two limits; change them together.
    setMinimumSize(kControlsWidth + 10, kMinHeight);
    ResetMagicPastePanelPlacement();
}

QSize TFxMagicPastePanel::PictureControlSize() const
{
    return imageMagicPaste->size();
}

void TFxMagicPastePanel::ResetMagicPastePanelPlacement()
{
    // At 460 x 280, resizeEvent gives the picture 460 - 2 - 49 = 409 by 278 pixels and starts the
    // controls at x = 410.
    setGeometry(100, 200, 460, 280);
}

void TFxMagicPastePanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Two pixels go to the border, one on each side; the lower bound of 1 keeps the size positive
    // on a very small panel.
    const int pictureWidth = std::max(1, width() - 2 - kControlsWidth);
    imageMagicPaste->setGeometry(1, 1, pictureWidth, std::max(1, height() - 2));
    pnlMagicControls->setGeometry(1 + pictureWidth, 1, kControlsWidth, std::max(1, height() - 2));
}

int TFxMagicPastePanel::EdgesAt(QPoint local) const
{
    int edges = 0;
    // At a width of 460, x from 0 to 3 is the left zone and 457 to 459 the right one. The else
    // keeps opposite edges from being set together, while one horizontal and one vertical bit may
    // combine into a corner.
    if (local.x() <= 3)
        edges |= 1;
    else if (local.x() > width() - 4)
        edges |= 2;
    if (local.y() <= 3)
        edges |= 4;
    else if (local.y() > height() - 4)
        edges |= 8;
    return edges;
}

bool TFxMagicPastePanel::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return QFrame::eventFilter(watched, event);
    // The press point in the panel's terms: a press a few pixels into the controls or the
    // picture counts as inside, so that only the panel's outer edges size it.
    auto panelPoint = [this, w](QPoint local) {
        // Both children start at y = 1, hence the + 1 in the result. With a picture 409 wide, x =
        // 47 in the controls maps to 47 + 409 + 1 = 457, the right zone of a 460 panel. The value
        // 9 becomes 10, which is clear of both side zones even at the minimum width of 59.
        int x = local.x();
        if (w == pnlMagicControls)
            x = x < 5 ? 9 : x + imageMagicPaste->width();
        else if (x > 5)
            x = 9;
        return QPoint(x + 1, local.y() + 1);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        emit touched();
        // Only a left press with no other button held starts a drag; touched() has gone out for
        // the other presses as well.
        if (e->button() != Qt::LeftButton || e->buttons() != Qt::LeftButton)
            return false;
        // A press over one of the controls, such as one the "Done" label did not accept, must not
        // drag the panel.
        if (w == pnlMagicControls && pnlMagicControls->childAt(e->position().toPoint()))
            return false;
        m_dragEdges = EdgesAt(panelPoint(e->position().toPoint()));
        // Global coordinates are needed because the panel moves under the pointer, which would
        // shift local ones during the drag.
        m_dragStart = e->globalPosition().toPoint();
        m_dragGeometry = geometry();
        if (m_dragEdges == 0)
            w->setCursor(Qt::SizeAllCursor);
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragEdges < 0) {
            if (w == imageMagicPaste)
                emit touched();
            const int edges = EdgesAt(panelPoint(e->position().toPoint()));
            w->setCursor(EdgeResizeCursor(edges));
            return false;
        }
        // Measured from the press and not from the last move, so the edge meets the pointer again
        // after being held at a limit.
        const QPoint d = e->globalPosition().toPoint() - m_dragStart;
        QRect g = m_dragGeometry;
        if (m_dragEdges == 0) {
            g.translate(d);
        } else {
            // The panel keeps room for its controls and at least 215 pixels of height.
            const int minW = kControlsWidth + 10;
            // QRect::right() is left + width - 1, hence the 1 in these limits. With left 100 and
            // width 460, right is 559 and left stops at 559 + 1 - 59 = 501, exactly 59 wide.
            // Clamping the dragged edge here keeps the opposite edge in place, which the minimum
            // size alone would not do.
            if (m_dragEdges & 1)
                g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - minW));
            if (m_dragEdges & 2)
                g.setRight(std::max(g.right() + d.x(), g.left() + minW - 1));
            if (m_dragEdges & 4)
                g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - kMinHeight));
            if (m_dragEdges & 8)
                g.setBottom(std::max(g.bottom() + d.y(), g.top() + kMinHeight - 1));
        }
        setGeometry(g);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragEdges < 0)
            return false;
        // Cleared before the signal, so that a slot connected to dragged() finds the drag
        // finished.
        m_dragEdges = -1;
        w->setCursor(Qt::ArrowCursor);
        emit dragged();
        return true;
    default:
        return false;
    }
}
