/*
 * Paints a caption on a single line and cuts it with an ellipsis only while painting, so the
 * stored text stays whole and a new width needs no extra bookkeeping. The caption and colour
 * setters store their value and request a repaint; paintEvent then asks elidedCaption for the text
 * that fits the present width. The three subclasses differ only in the alignment they hand to the
 * base.
 */
#include "ellipsislabel.h"

#include <QPainter>

TEllipsisLabelBase::TEllipsisLabelBase(Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent)
    , m_alignment(alignment)
{
    setAttribute(Qt::WA_NoSystemBackground, true);
}

void TEllipsisLabelBase::setCaption(const QString &caption)
{
    // An equal caption returns early, so captionChanged is emitted only for a real change.
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
    emit captionChanged(m_caption);
}

void TEllipsisLabelBase::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

QString TEllipsisLabelBase::elidedCaption() const
{
    // A single line: line breaks of the caption are painted as blanks.
    QString single = m_caption;
    single.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fontMetrics().elidedText(single, Qt::ElideRight, width());
}

void TEllipsisLabelBase::paintEvent(QPaintEvent *)
{
    if (m_caption.isEmpty() || width() <= 0)
        return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_fontColor);
    // Plain drawText without Qt::TextShowMnemonic paints "&" literally.
    p.drawText(rect(), int(m_alignment | Qt::AlignTop) | Qt::TextSingleLine, elidedCaption());
}

TTabEllipsisLabel::TTabEllipsisLabel(QWidget *parent)
    : TEllipsisLabelBase(Qt::AlignLeft, parent)
{ }

TTitleBarEllipsisLabelCenterAlign::TTitleBarEllipsisLabelCenterAlign(QWidget *parent)
    : TEllipsisLabelBase(Qt::AlignHCenter, parent)
{ }

TStatusEllipsisLabelLeftAlign::TStatusEllipsisLabelLeftAlign(QWidget *parent)
    : TEllipsisLabelBase(Qt::AlignLeft, parent)
{ }
