/*
 * Shows one page at a time under a row of equally wide tabs that the control paints itself in its
 * top contents margin. TabRect is the one source of tab positions, shared by painting and by TabAt
 * for the mouse. A press switches pages, if the Changing callback agrees, and remembers the tab; a
 * release over another tab is passed to the DragDrop callback. A tab height of 1 or less turns the
 * row off.
 */
#include "pagecontrol.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

TPageControl::TPageControl(QWidget *parent)
    : QStackedWidget(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
}

TTabSheet *TPageControl::AddPage(const QString &name, const QString &caption)
{
    auto *page = new TTabSheet(this);
    page->setObjectName(name);
    page->Caption = caption;
    addWidget(page);
    return page;
}

TTabSheet *TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet *>(currentWidget());
}

// Ignores null and pages of another control. Changing is not asked here, only for mouse presses.
void TPageControl::setActivePage(TTabSheet *page)
{
    if (page && indexOf(page) >= 0)
        setCurrentWidget(page);
}

void TPageControl::setTabHeight(int height)
{
    m_tabHeight = height;
    setContentsMargins(0, height > 1 ? height : 0, 0, 0);
    update();
}

void TPageControl::setTabWidth(int width)
{
    m_tabWidth = qMax(1, width);
    update();
}

// With a tab width of 80, tab 2 starts at x = 160. The empty rectangle returned for hidden tabs or
// a bad index contains no point, so TabAt then finds nothing.
QRect TPageControl::TabRect(int index) const
{
    if (m_tabHeight <= 1 || index < 0 || index >= count())
        return {};
    return QRect(index * m_tabWidth, 0, m_tabWidth, m_tabHeight);
}

int TPageControl::TabAt(const QPoint &pos) const
{
    for (int i = 0; i < count(); ++i)
        if (TabRect(i).contains(pos))
            return i;
    return -1;
}

// The target is the place after removal: with A, B, C, moving 0 to 2 gives B, C, A.
void TPageControl::MovePage(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    QWidget *page = widget(from);
    const bool wasActive = currentWidget() == page;
    // Taking out the active page makes another one current for a moment; listeners must not see
    // that as a page change.
    const QSignalBlocker quiet(this);
    removeWidget(page);
    insertWidget(to, page);
    if (wasActive)
        setCurrentWidget(page);
    update();
}

void TPageControl::paintEvent(QPaintEvent *event)
{
    QStackedWidget::paintEvent(event);
    if (m_tabHeight <= 1)
        return;
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
        const QRect r = TabRect(i);
        const bool active = i == currentIndex();
        if (DrawTab) {
            // Keeps pens, fonts or clipping set by the callback from reaching the next tab.
            p.save();
            DrawTab(p, i, r, active);
            p.restore();
        } else {
            const auto *sheet = qobject_cast<const TTabSheet *>(widget(i));
            p.fillRect(r.adjusted(0, 0, -1, 0),
                       active ? palette().color(QPalette::Window) : palette().color(QPalette::Button));
            p.drawText(r, Qt::AlignCenter, sheet ? sheet->Caption : QString());
        }
    }
}

void TPageControl::mousePressEvent(QMouseEvent *event)
{
    m_pressedTab = -1;
    const int tab = TabAt(event->position().toPoint());
    if (tab < 0 || event->button() != Qt::LeftButton) {
        QStackedWidget::mousePressEvent(event);
        return;
    }
    if (tab != currentIndex()) {
        // A refusal leaves m_pressedTab at -1, so the release that follows cannot start a drop.
        if (Changing && !Changing())
            return;
        setCurrentIndex(tab);
    }
    m_pressedTab = tab;
}

void TPageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressedTab;
    // Cleared before the callback runs, so each press leads to one drop at most.
    m_pressedTab = -1;
    if (pressed < 0 || event->button() != Qt::LeftButton) {
        QStackedWidget::mouseReleaseEvent(event);
        return;
    }
    // A tab dragged onto another: the drop is this control's own.
    const QPoint pos = event->position().toPoint();
    // Pages are not moved here; the handler gets the position in this control's coordinates, ready
    // for TabAt.
    if (TabAt(pos) >= 0 && TabAt(pos) != pressed && DragDrop)
        DragDrop(pos);
}

TTabSheet::TTabSheet(QWidget *parent)
    : QWidget(parent)
    , iBackColor(ButtonFace())
{ }

QColor TTabSheet::ButtonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

void TTabSheet::setBackColor(const QColor &color)
{
    iBackColor = color;
    update();
}

// The button colour stands for "no colour of its own"; setting it again brings back the default
// look.
void TTabSheet::paintEvent(QPaintEvent *event)
{
    if (iBackColor == ButtonFace()) {
        QWidget::paintEvent(event); // the library's own look
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), iBackColor);
}

TMenuItemExtended::TMenuItemExtended(const QString &text, QObject *parent)
    : QAction(text, parent)
{ }
