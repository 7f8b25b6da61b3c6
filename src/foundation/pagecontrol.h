#pragma once

#include <QAction>
#include <QColor>
#include <QStackedWidget>

#include <functional>

class QPainter;

// The program's page control: its pages fill the whole control, with no frame. By default it
// has no tab row (the information and preference pages switch pages from their own buttons);
// with a tab height above 1 it shows a row of owner-drawn tabs above the pages, one per page,
// that switch pages by a click and reorder them by a drag from one tab onto another.
class TTabSheet;
class TPageControl : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);
    // Adds a page (with its tab's caption) and returns it.
    TTabSheet *AddPage(const QString &name, const QString &caption = {});
    TTabSheet *ActivePage() const;
    void setActivePage(TTabSheet *page);
    int PageCount() const { return count(); }

    // The tab row: its height (1 or less: no tabs) and each tab's width.
    void setTabHeight(int height);
    int TabHeight() const { return m_tabHeight; }
    void setTabWidth(int width);
    int TabWidth() const { return m_tabWidth; }
    // The rectangle of tab `index` (the tab control's item-rectangle query); empty without tabs.
    QRect TabRect(int index) const;
    // The tab under `pos`, -1 when none.
    int TabAt(const QPoint &pos) const;
    // Moves page `from` to position `to`; the moved page stays active.
    void MovePage(int from, int to);

    // Paints one tab (the painter, the tab's index, its rectangle, whether it is the active one).
    std::function<void(QPainter &, int, const QRect &, bool)> DrawTab;
    // Asked before a tab click changes the page: FALSE refuses the change.
    std::function<bool()> Changing;
    // A tab dragged from this control and dropped at `pos` (the control's coordinates).
    std::function<void(const QPoint &)> DragDrop;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_tabHeight = 0;
    int m_tabWidth = 80;
    int m_pressedTab = -1;
};

// A page of the page control that paints its own background colour. While iBackColor is the
// button-face colour the page looks exactly like the library's.
class TTabSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TTabSheet(QWidget *parent = nullptr);
    QColor iBackColor;
    QString Caption; // the text of the page's tab
    void setBackColor(const QColor &color);
    // The button-face colour of the style, the pages' default.
    static QColor ButtonFace();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A menu item that carries a value for its menu's click handler (the media player's menus).
class TMenuItemExtended : public QAction
{
    Q_OBJECT
public:
    explicit TMenuItemExtended(const QString &text = {}, QObject *parent = nullptr);
    QString Value;
    QObject *PlaylistPointer = nullptr; // the media player's playlist the item belongs to
};
