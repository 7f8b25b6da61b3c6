// The pointer over a page's content: the page area less the bands its scroll bars take, by the
// page's address and the size of its document.
#include "pictures/pagecontentrule.h"

#include <gtest/gtest.h>

// Checks two rules from tables of plain values, with no window: which addresses name a document
// that is no web page, and whether a pointer lies on page content, on a scroll-bar band or on
// neither. The second gets all it needs from one probe. The address decides there too: with the
// document's size unknown, a web page is given both bands and a PDF none.
TEST(PageContent, DocumentsThatAreNoWebPageAreKnownByTheirAddress)
{
    // Letter case and a #fragment do not matter, but a query does: paper.PDF#page=2 is a document,
    // x.pdf?a=1 is not. A file: address counts whatever its ending, even .html.
    const struct
    {
        const char *address;
        bool nonHtml;
    } cases[] = {
        { "http://example.com/paper.pdf", true },   { "http://example.com/paper.PDF#page=2", true },
        { "http://example.com/song.mpeg", true },   { "http://example.com/a.aiff", true },
        { "file:///home/me/page.html", true },      { "FILE:///home/me/notes.txt", true },
        { "http://example.com/dir.", true }, // the list's empty entries
        { "http://example.com/index.html", false }, { "http://example.com/page", false },
        { "http://example.com/x.pdf?a=1", false },  { "http://example.com/", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNonHtmlDocumentAddress(QString::fromLatin1(c.address)), c.nonHtml) << c.address;
}

TEST(PageContent, ScrollBarBandsFollowWhatTheDocumentScrolls)
{
    // A 400 x 300 page view under a 26-pixel tab row, with 17-pixel scroll bars.
    const QSize area(400, 300);
    // In the view's coordinates the tab row has negative y: -5 is inside the container, -40 above
    // it.
    const QRect container(0, -26, 400, 326);
    // A bar takes 17 pixels from the other direction: 400 - 17 = 383 and 300 - 17 = 283.
    const QSize fits(400, 300), tall(383, 2000), wide(1000, 283), both(1000, 2000);
    const QString web = QStringLiteral("http://example.com/page.html");
    const QString pdf = QStringLiteral("http://example.com/paper.pdf");
    // The right band starts at x 383, so 382 is still content. The wide margin gives a band even
    // to a page that fits, and on a tall page it reaches at least to 380. QSize() stands for a
    // size not known.
    const struct
    {
        const char *what;
        QString address;
        QSize document;
        bool wide;
        QPoint pointer;
        bool content;
        bool band;
    } cases[] = {
        { "middle", web, tall, false, { 200, 150 }, true, false },
        { "right band of a tall page", web, tall, false, { 390, 150 }, false, true },
        { "just left of the right band", web, tall, false, { 382, 150 }, true, false },
        { "bottom of a tall page is content", web, tall, false, { 200, 295 }, true, false },
        { "bottom band of a wide page", web, wide, false, { 200, 290 }, false, true },
        { "right of a wide page is content", web, wide, false, { 390, 150 }, true, false },
        { "corner of a page scrolling both ways", web, both, false, { 395, 295 }, false, true },
        { "no bands on a page that fits", web, fits, false, { 395, 295 }, true, false },
        { "wide margin keeps a right band", web, fits, true, { 383, 150 }, false, true },
        { "wide margin left of it", web, fits, true, { 381, 150 }, true, false },
        { "wide margin grows the band", web, tall, true, { 380, 150 }, false, true },
        { "unknown document: both bands", web, QSize(), false, { 200, 290 }, false, true },
        { "unknown document: middle", web, QSize(), false, { 200, 150 }, true, false },
        { "pdf: the whole area", pdf, QSize(), false, { 395, 295 }, true, false },
        { "pdf: tab row is no content and no band", pdf, QSize(), false, { 395, -5 }, false, false },
        { "tab row above the right band", web, tall, false, { 390, -5 }, false, true },
        { "tab row elsewhere", web, tall, false, { 200, -5 }, false, false },
        { "outside the container", web, tall, false, { 390, -40 }, false, false },
        { "beside the view", web, tall, false, { 420, 150 }, false, false },
    };
    for (const auto &c : cases) {
        TPageContentProbe probe;
        probe.pointer = c.pointer;
        probe.area = area;
        probe.container = container;
        probe.address = c.address;
        probe.documentSize = c.document;
        probe.scrollBarWidth = 17;
        probe.wideMargin = c.wide;
        // Starts at the wrong answer, so the rule has to set it in every case, also when the
        // pointer is outside.
        bool band = !c.band;
        EXPECT_EQ(PointerOverPageContent(probe, &band), c.content) << c.what;
        EXPECT_EQ(band, c.band) << c.what;
    }
}
