#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Whether the pointer is over the content of the active page: inside the page area and off the
// bands its scroll bars take.
struct TPageContentProbe
{
    QPoint pointer; // in the page view's coordinates
    QSize area; // the page view's size
    // The page's container (the view and the tab row above it) in the view's coordinates; a
    // pointer outside it is nowhere on the page. Null: the view itself.
    QRect container;
    QString address; // the page's address
    // The size of the page's document as the page reports it; empty when the page has none (yet).
    QSize documentSize;
    int scrollBarWidth = 17;
    // Counts three pixels more beside a scroll bar, and a right band even on a page that does not
    // scroll.
    bool wideMargin = false;
};

// True when the pointer lies over the page's content. `overScrollBar` (may be null) tells, when
// it does not, whether it lies on a scroll-bar band of the page: a document that is no web page
// (by its address) has none, a web page whose document is unknown is taken to have both.
bool PointerOverPageContent(const TPageContentProbe &probe, bool *overScrollBar);

// A local file, or an address ending in one of the media, office and archive types the page
// shows as a document of its own (".pdf", ".mp3", ".zip" ...; also an address ending in ".").
bool IsNonHtmlDocumentAddress(const QString &address);
