#pragma once

#include <QLayout>
#include <QList>

// A row of buttons: its items side by side at their preferred sizes, wrapping to a further
// row where the bar is too narrow, so that no button is ever squeezed below its caption.
class TFlowLayout : public QLayout
{
public:
    explicit TFlowLayout(QWidget *parent, int spacing = 1);
    ~TFlowLayout() override;

    // A fixed gap of `width` pixels between two groups of items.
    void addGap(int width);
    // Puts `widget` at `index` among the items (at the end when out of range).
    void insertWidget(int index, QWidget *widget);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int doLayout(const QRect &rect, bool apply) const;
    QList<QLayoutItem *> m_items;
};
