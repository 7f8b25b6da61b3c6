#pragma once

#include <QAction>
#include <QColor>
#include <QStackedWidget>

// The program's page control: its pages fill the whole control, with no tab row and no frame
// (the tool pages, information pages and preference pages switch pages from their own buttons).
class TTabSheet;
class TPageControl : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);
    // Adds a page and returns it.
    TTabSheet *AddPage(const QString &name);
    TTabSheet *ActivePage() const;
    void setActivePage(TTabSheet *page);
    int PageCount() const { return count(); }
};

// A page of the page control that paints its own background colour. While iBackColor is the
// button-face colour the page looks exactly like the library's.
class TTabSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TTabSheet(QWidget *parent = nullptr);
    QColor iBackColor;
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
