/*
 * Paints the rows of the two news lists and turns a feed's tick when it is clicked. Painting takes
 * the text, the tick and the picture number from the item data; the delegate itself holds just the
 * kind of list. CheckRect places the tick for both paint and editorEvent, so both must pass it a
 * row whose left edge is 0. A click writes the new state into the model, where the next paint
 * finds it.
 */
#include "newsrows.h"

#include "foundation/controlimages.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

namespace {

const QColor kSelected(253, 223, 213);
const QColor kFeedManagerBack(254, 248, 245);

} // namespace

TNewsRowDelegate::TNewsRowDelegate(Kind kind, QTreeWidget *list)
    : QStyledItemDelegate(list)
    , m_kind(kind)
{ }

// Loads a picture on first use and keeps it for the program's life, so that painting many rows
// does not load it again. Numbers outside 2 to 7 give a null pixmap, which paint treats as zero
// wide.
QPixmap TNewsRowDelegate::StatusPicture(int index)
{
    static QHash<int, QPixmap> pictures;
    if (index < 2 || index > 7)
        return {};
    auto it = pictures.find(index);
    if (it == pictures.end())
        it = pictures.insert(index, ControlPicture(QStringLiteral("ilistCorvalAndSessionICONS_%1").arg(index)));
    return *it;
}

QRect TNewsRowDelegate::CheckRect(const QRect &row)
{
    return QRect(row.left() + 5, row.top() + 3, 11, 11);
}

void TNewsRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QColor back = selected ? kSelected : (m_kind == Kind::FeedManager ? kFeedManagerBack : QColor(Qt::white));
    QRect cell = option.rect;
    int textLeft = cell.left() + 6;
    painter->save();
    if (index.column() == 0) {
        // The first cell reaches from the row's left edge.
        cell.setLeft(0);
        if (m_kind == Kind::Headlines) {
            const QPixmap picture = StatusPicture(index.data(kRolePicture).toInt());
            const int width = picture.isNull() ? 0 : picture.width();
            // Background and text start 3 and 6 pixels after the picture: a picture 16 wide puts
            // them at 19 and 22. Without a picture the text starts at 6.
            painter->fillRect(cell.adjusted(width + 3, 0, 0, 0), back);
            if (!picture.isNull())
                painter->drawPixmap(2, cell.top() + (cell.height() - picture.height()) / 2, picture);
            textLeft = width + 6;
        } else {
            painter->fillRect(cell.adjusted(21, 0, 0, 0), back);
            const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            painter->drawPixmap(
                CheckRect(cell).topLeft(),
                ControlPicture(ticked ? QStringLiteral("imageChecked11x11") : QStringLiteral("imageUnChecked11x11")));
            textLeft = 24;
        }
    } else {
        painter->fillRect(cell, back);
    }
    const QRect textRect(textLeft, cell.top(), qMax(0, cell.right() - textLeft), cell.height());
    // Line ends and runs of blanks become single blanks first, so that the text stays on one line.
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString().simplified(),
                                                       Qt::ElideRight, textRect.width());
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QSize TNewsRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The tick ends 14 pixels below the row's top, and its click margin takes 3 more.
    size.setHeight(qMax(size.height(), 17));
    return size;
}

bool TNewsRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (m_kind != Kind::FeedManager || index.column() != 0 || !(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonPress)
        return false; // the press selects the row as anywhere else
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QRect row = option.rect;
        // The same left edge as in paint, so the click area lies on the drawn tick: with its
        // margin it spans x 2 to 18.
        row.setLeft(0);
        // A little room around the small tick.
        if (mouse->button() != Qt::LeftButton ||
            !CheckRect(row).adjusted(-3, -3, 3, 3).contains(mouse->position().toPoint()))
            return false;
        if (event->type() == QEvent::MouseButtonDblClick)
            return true; // the second click of a double click ticks nothing more
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
