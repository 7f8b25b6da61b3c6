// Printing a page: the drawing of the engine's PDF onto a printer, and a browser that goes while
// its print is under way.
#include "webtestkit.h"

#include "platform/webprint.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>

#include <optional>

namespace {

// A page whose print runs to `pages` pages.
QByteArray longPage(int pages)
{
    QByteArray body;
    for (int i = 1; i <= pages; ++i)
        body += "<p style='page-break-after:always'>Page " + QByteArray::number(i) + " of a long document</p>";
    return "<html><head><title>Long</title></head><body>" + body + "</body></html>";
}

// The orientation of each page of a PDF file: 'P' portrait, 'L' landscape.
QString orientations(const QString &path)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return QStringLiteral("unreadable");
    QString result;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QSizeF size = doc.pagePointSize(i);
        result += size.width() > size.height() ? u'L' : u'P';
    }
    return result;
}

// A printer writing a PDF file at a resolution that keeps the tests quick.
void printToFile(QPrinter *printer, const QString &path)
{
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(150);
}

} // namespace

// The pages of the engine's PDF reach the printer in its page order, as many copies as it asks,
// collated or not, each page turned as it was made; a cancelled drawing reports failure.
TEST(WebPrintDrawing, PagesFollowThePrintersOrderCopiesAndOrientation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The source: a portrait page, then a landscape one.
    QByteArray source;
    {
        QBuffer buffer(&source);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.drawText(20, 20, QStringLiteral("one"));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.newPage();
        painter.drawText(20, 20, QStringLiteral("two"));
    }

    struct Case
    {
        const char *name;
        QPrinter::PageOrder order;
        int copies;
        bool collate;
        bool cancelled;
        const char *pages; // orientations in the printout
    };
    const Case cases[] = {
        { "first page first", QPrinter::FirstPageFirst, 1, false, false, "PL" },
        { "last page first", QPrinter::LastPageFirst, 1, false, false, "LP" },
        { "two collated copies", QPrinter::FirstPageFirst, 2, true, false, "PLPL" },
        { "two copies of each page", QPrinter::FirstPageFirst, 2, false, false, "PPLL" },
        { "cancelled", QPrinter::FirstPageFirst, 1, false, true, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printToFile(&printer, out);
        printer.setPageOrder(c.order);
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        const std::atomic_bool cancel { c.cancelled };
        EXPECT_EQ(TWebPrintJob::DrawPdf(source, &printer, cancel), !c.cancelled);
        if (!c.cancelled) {
            EXPECT_EQ(orientations(out), QString::fromLatin1(c.pages));
        }
    }
    const std::atomic_bool go { false };
    QPrinter printer;
    printToFile(&printer, dir.filePath(QStringLiteral("broken.pdf")));
    EXPECT_FALSE(TWebPrintJob::DrawPdf("%PDF-1.4 broken", &printer, go));
}

// A print outlives the browser that started it. The browser goes in the very turn the print
// began (the engine has yet to make the PDF, and needs the page for it) or while the pages are
// being drawn (the printer is in use on the print's thread): the program goes on, the print
// ends by itself and its output is whole.
TEST_F(WebTest, PrintEndsCleanlyWhenItsBrowserGoes)
{
    constexpr int kPages = 40;
    server.page("/long", longPage(kPages));
    struct Case
    {
        const char *name;
        bool whileDrawing;
    };
    const Case cases[] = { { "in the turn the print began", false }, { "while the pages are drawn", true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TEmbeddedWB *b = newBrowser();
        ASSERT_TRUE(load(b, server.url("/long").toString()));
        const QString pdf = tree->path(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        printToFile(b->PrinterSettings(), pdf);
        b->Print(false);
        QPointer<TWebPrintJob> job = b->PrintJob();
        ASSERT_TRUE(job);
        std::optional<bool> ended;
        QObject::connect(job, &TWebPrintJob::finished, job, [&](bool ok) { ended = ok; });
        // The file appears when the first page is begun.
        if (c.whileDrawing) {
            ASSERT_TRUE(waitFor([&] { return job && job->Drawing() && QFileInfo::exists(pdf); }));
        }

        // The browser goes, as a closed tab's browser does when its countdown runs out.
        logs.pop_back();
        browsers.pop_back();
        ASSERT_TRUE(waitFor([&] { return TWebPrintJob::Underway() == 0; }, 120000));
        ASSERT_TRUE(waitFor([&] { return !job; })); // it deletes itself once it ended
        EXPECT_EQ(ended, std::optional<bool>(true));
        EXPECT_EQ(orientations(pdf), QString(kPages, u'P'));
    }
    // The engine still answers a browser made afterwards.
    server.page("/after", "<html><head><title>After</title></head><body>after</body></html>");
    TEmbeddedWB *next = newBrowser();
    ASSERT_TRUE(load(next, server.url("/after").toString()));
    EXPECT_EQ(pageTitle(next), QStringLiteral("After"));
}
