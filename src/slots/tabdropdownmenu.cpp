/*
 * Builds nine rows once and reuses them at each show: FormShow, run from showEvent, fits the form
 * to iItemCount and to the width of Panel[1], so both must be set beforehand. Presses go out
 * through SetRowMouseDown, while mouse moves over a panel or label come in through eventFilter and
 * recolour the rows. Leaving the form closes it.
 */
#include "tabdropdownmenu.h"

#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/utilityrules.h"
#include "mainwindow/windowhost.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

const QColor kHighlight(206, 215, 222);

} // namespace

// Keeps a reference to the border width, so a later change counts at the next show; that int must
// outlive the menu.
TfrmMySpecialMenu::TfrmMySpecialMenu(TWindowHost &owner, const int &sideBorderCX)
    : QWidget(&owner.Window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , Window(owner)
    , SideBorderCX(sideBorderCX)
{
    setObjectName(QStringLiteral("frmMySpecialMenu"));
    // The menu floats over the window without taking the activation from it.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Index 0 of both arrays stays null, so that row number, tag and index agree. Row 3 gets y = 2
    // + 2 * 21 = 44.
    for (int row = 1; row <= kRowCount; ++row) {
        auto *panel = new TPanel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(row));
        panel->setTag(row);
        panel->setColor(Qt::white);
        panel->setGeometry(2, 2 + (row - 1) * kRowHeight, kRowWidth, kRowHeight);
        // Without tracking, moves would arrive only while a button is held, and hovering would
        // highlight nothing.
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
        auto *label = new QLabel(panel);
        label->setObjectName(QStringLiteral("Label%1").arg(row));
        label->move(10, 4);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        Panel[row] = panel;
        Label[row] = label;
    }
    resize(kRowWidth + 5, kRowHeight + 5);
    hide();
}

void TfrmMySpecialMenu::SetAllMenuPanelsToWidth(int width)
{
    for (int row = 1; row <= kRowCount; ++row)
        Panel[row]->resize(width, Panel[row]->height());
}

void TfrmMySpecialMenu::SetRowMouseDown(int row, std::function<void(QObject *, Qt::MouseButton)> handler)
{
    if (row < 1 || row > kRowCount)
        return;
    for (QWidget *control : { static_cast<QWidget *>(Panel[row]), static_cast<QWidget *>(Label[row]) })
        TClickRelay::OnMouseDown(control, [handler, control](Qt::MouseButton button) {
            if (handler)
                handler(control, button);
        });
}

int TfrmMySpecialMenu::RowOf(const QObject *control) const
{
    for (int row = 1; row <= kRowCount; ++row)
        if (control && (control == Panel[row] || control == Label[row]))
            return row;
    return 0;
}

void TfrmMySpecialMenu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMySpecialMenu::FormShow()
{
    resize(UtilityRules::SpecialMenuSize(iItemCount, Panel[1]->width()));
    for (int row = 1; row <= kRowCount; ++row) {
        // Row 1 keeps its visibility here, even with iItemCount at 0.
        if (row >= 2)
            Panel[row]->setVisible(iItemCount >= Panel[row]->Tag());
        Panel[row]->setColor(Qt::white);
    }
    // The menu stays inside the main window's right edge.
    const QRect main = Window.Window().frameGeometry();
    const int overhang = UtilityRules::SpecialMenuLeftShift(x(), width(), SideBorderCX, main.x() + main.width());
    if (overhang > 0)
        move(x() - overhang, y());
}

// WA_DeleteOnClose is not set, so close() only hides the form and it can be shown again.
void TfrmMySpecialMenu::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Moving onto a row or a label is no leaving; only the cursor outside the form is.
    if (!frameGeometry().contains(Window.CursorPos()))
        close();
}

void TfrmMySpecialMenu::paintEvent(QPaintEvent *)
{
    // White, with a raised frame around the rows.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A one-pixel drawRect reaches one pixel beyond the size it is given, hence the minus one.
    const int r = width() - 1;
    const int b = height() - 1;
    p.setPen(QColor(160, 160, 160));
    p.drawRect(0, 0, r, b);
    p.setPen(QColor(228, 228, 228));
    p.drawLine(1, 1, r - 1, 1);
    p.drawLine(1, 1, 1, b - 1);
}

bool TfrmMySpecialMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && RowOf(watched) != 0)
        PanelMouseMove(watched);
    // The base filter returns false, so the move still reaches the panel or label.
    return QWidget::eventFilter(watched, event);
}

void TfrmMySpecialMenu::PanelMouseMove(QObject *over)
{
    const int hot = RowOf(over);
    for (int row = 1; row <= qMin(iItemCount, kRowCount); ++row)
        Panel[row]->setColor(row == hot ? kHighlight : QColor(Qt::white));
}
