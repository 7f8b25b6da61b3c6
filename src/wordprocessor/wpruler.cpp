/*
 * Draws an inch scale with two margin markers and turns mouse drags into margin values. The
 * followed page supplies the geometry: when it resizes or moves, the origin and width are taken
 * again, and xOfInches and inchesAt use that origin to convert between inches and the ruler's own
 * pixels. A press near a marker stores its side in m_dragging, moves hand the snapped position to
 * SetMargin, and a release clears the side. Drags and program changes both go through SetMargin,
 * so repainting and the handler call happen there.
 */
#include "wpruler.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPixelsPerInch = 96.0;
constexpr double kSmallestText = 1.0; // inches of text the margins always leave
} // namespace

TWPRuler::TWPRuler(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RVRuler1"));
    // With tracking off, move events arrive only while a button is held.
    setMouseTracking(false);
    setCursor(Qt::SizeHorCursor);
    setToolTip(QStringLiteral("Drag the markers to change the left and right margins"));
}

QSize TWPRuler::sizeHint() const
{
    return QSize(int(m_pageWidth * kPixelsPerInch), 24);
}

void TWPRuler::SetMargin(TSide side, double inches)
{
    inches = std::max(0.0, inches);
    // An unchanged value ends here, so a drag that stays within the same sixteenth neither
    // repaints nor calls the handler again.
    if (m_margins[side] == inches)
        return;
    m_margins[side] = inches;
    update();
    if (OnMarginChanged)
        OnMarginChanged();
}

void TWPRuler::FollowPage(QWidget *page)
{
    m_page = page;
    page->installEventFilter(this);
    takePageGeometry();
}

bool TWPRuler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        takePageGeometry();
    return QWidget::eventFilter(watched, event);
}

void TWPRuler::takePageGeometry()
{
    if (!m_page || !parentWidget())
        return;
    // Both positions are in the parent's coordinates, so their difference is in the ruler's: a
    // page at 40 and a ruler at 10 give an origin of 30. mapTo needs the parent to be an ancestor
    // of the page.
    m_origin = m_page->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    m_pageWidth = std::max(1.0, m_page->width() / kPixelsPerInch);
    update();
}

int TWPRuler::xOfInches(double inches) const
{
    return m_origin + int(std::lround(inches * kPixelsPerInch));
}

double TWPRuler::inchesAt(int x) const
{
    return double(x - m_origin) / kPixelsPerInch;
}

void TWPRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int left = xOfInches(m_margins[Left]);
    const int right = xOfInches(m_pageWidth - m_margins[Right]);
    p.fillRect(QRect(xOfInches(0), 4, xOfInches(m_pageWidth) - xOfInches(0), height() - 8), QColor(235, 235, 235));
    p.fillRect(QRect(left, 4, right - left, height() - 8), Qt::white);
    p.setPen(palette().color(QPalette::WindowText));
    QFont f = font();
    f.setPointSizeF(std::max(6.0, f.pointSizeF() - 2));
    p.setFont(f);
    // A page of 8.5 inches gives steps 0 to 68. Whole inches get a number, except zero; halves,
    // quarters and eighths get ticks of 6, 4 and 2 pixels.
    for (int eighth = 0; eighth <= int(m_pageWidth * 8); ++eighth) {
        const int x = xOfInches(eighth / 8.0);
        if (eighth % 8 == 0) {
            if (eighth > 0)
                p.drawText(QRect(x - 10, 4, 20, height() - 8), Qt::AlignCenter, QString::number(eighth / 8));
        } else {
            const int tick = eighth % 4 == 0 ? 6 : eighth % 2 == 0 ? 4 : 2;
            p.drawLine(x, height() / 2 - tick / 2, x, height() / 2 + tick / 2);
        }
    }
    // The margin markers: triangles on the bottom edge.
    p.setBrush(QColor(60, 90, 160));
    p.setPen(Qt::NoPen);
    for (const int x : { left, right }) {
        const QPoint tri[3] = { QPoint(x - 5, height() - 1), QPoint(x + 5, height() - 1), QPoint(x, height() - 7) };
        p.drawPolygon(tri, 3);
    }
}

void TWPRuler::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = int(event->position().x());
    const int left = xOfInches(m_margins[Left]);
    const int right = xOfInches(m_pageWidth - m_margins[Right]);
    if (std::abs(x - left) <= 6)
        m_dragging = Left;
    else if (std::abs(x - right) <= 6)
        m_dragging = Right;
}

void TWPRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging < 0)
        return;
    // To the nearest sixteenth of an inch, leaving the page some text width.
    double at = std::round(inchesAt(int(event->position().x())) * 16.0) / 16.0;
    if (m_dragging == Left) {
        at = std::clamp(at, 0.0, m_pageWidth - m_margins[Right] - kSmallestText);
        SetMargin(Left, at);
    } else {
        // The right margin counts from the page's right edge: the pointer at 7.25 on an 8.5 inch
        // page means 1.25.
        at = std::clamp(m_pageWidth - at, 0.0, m_pageWidth - m_margins[Left] - kSmallestText);
        SetMargin(Right, at);
    }
}

void TWPRuler::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = -1;
}
