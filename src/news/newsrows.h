#pragma once

#include <QStyledItemDelegate>

class QTreeWidget;

// The rows of the headline list and of the feed manager, drawn by the list itself: a light
// background (pale red when selected), black text on one line with an ellipsis where it does
// not fit. The headline list starts its first cell with the story's status picture; the feed
// manager with the feed's tick, which a click on it turns.
class TNewsRowDelegate : public QStyledItemDelegate
{
public:
    enum class Kind { Headlines, FeedManager };
    TNewsRowDelegate(Kind kind, QTreeWidget *list);

    // The item data role that holds a headline's status picture number (2 to 7; none: no picture).
    static constexpr int kRolePicture = Qt::UserRole + 1;
    // The status picture of number `index`, null when there is none.
    static QPixmap StatusPicture(int index);
    // Where the feed manager's tick lies in a row.
    static QRect CheckRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    Kind m_kind;
};
