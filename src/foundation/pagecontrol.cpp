#include "pagecontrol.h"

#include <QApplication>
#include <QPainter>

TPageControl::TPageControl(QWidget *parent)
    : QStackedWidget(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
}

TTabSheet *TPageControl::AddPage(const QString &name)
{
    auto *page = new TTabSheet(this);
    page->setObjectName(name);
    addWidget(page);
    return page;
}

TTabSheet *TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet *>(currentWidget());
}

void TPageControl::setActivePage(TTabSheet *page)
{
    if (page && indexOf(page) >= 0)
        setCurrentWidget(page);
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
