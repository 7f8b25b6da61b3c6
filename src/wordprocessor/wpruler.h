#pragma once

#include <QWidget>

#include <functional>

// The ruler above the document: a scale in inches over the page, with the left and right page
// margins as markers the user drags. It keeps all four margins in inches; the top and bottom
// ones are not drawn.
class TWPRuler : public QWidget
{
public:
    explicit TWPRuler(QWidget *parent = nullptr);

    enum TSide { Left, Top, Bottom, Right };
    double Margin(TSide side) const { return m_margins[side]; }
    // Sets one margin; `OnMarginChanged` runs when it changed and the handler is attached.
    void SetMargin(TSide side, double inches);
    // The page's width in inches: the width of the editor's page.
    double PageWidth() const { return m_pageWidth; }
    // The ruler spans the page that `page` (the editor's viewport) shows: its left edge is the
    // ruler's zero and its width the page's width, followed as it is resized.
    void FollowPage(QWidget *page);

    // Runs after a margin changed, set by the program or dragged by the user; empty: detached.
    std::function<void()> OnMarginChanged;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takePageGeometry();
    int xOfInches(double inches) const;
    double inchesAt(int x) const;
    double m_margins[4] = { 1, 1, 1, 1 };
    double m_pageWidth = 8.5;
    int m_origin = 0;
    QWidget *m_page = nullptr;
    int m_dragging = -1; // the side being dragged
};
