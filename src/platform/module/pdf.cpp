// The PDF module: the drawing of a PDF onto a printer with Qt Pdf, behind WebPdfTable.
#include "platform/webpdftable.h"

#include "platform/loadablemodule.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

namespace {

bool drawPdf(const QByteArray &pdf, QPrinter *printer, const std::atomic_bool &cancel)
{
    QByteArray data = pdf;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QPdfDocument document;
    document.load(&buffer);
    const int pages = document.pageCount();
    if (document.status() != QPdfDocument::Status::Ready || pages <= 0)
        return false;

    // A printer that makes copies itself is given one; otherwise every copy is drawn here:
    // collated as whole documents one after the other, else each page repeated.
    const int copies = printer->supportsMultipleCopies() ? 1 : qMax(1, printer->copyCount());
    const int documentCopies = printer->collateCopies() ? copies : 1;
    const int pageCopies = printer->collateCopies() ? 1 : copies;
    const bool firstPageFirst = printer->pageOrder() == QPrinter::FirstPageFirst;
    const bool grey = printer->colorMode() == QPrinter::GrayScale;
    const int resolution = printer->resolution();

    QPainter painter;
    const auto fail = [&painter] {
        if (painter.isActive())
            painter.end();
        return false;
    };
    for (int d = 0; d < documentCopies; ++d) {
        for (int k = 0; k < pages; ++k) {
            const int page = firstPageFirst ? k : pages - 1 - k;
            const QSizeF points = document.pagePointSize(page);
            for (int c = 0; c < pageCopies; ++c) {
                if (cancel)
                    return fail();
                // The orientation applies from the next page begun, so it is set first.
                printer->setPageOrientation(points.width() > points.height() ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
                if (!painter.isActive()) {
                    if (!painter.begin(printer))
                        return false;
                } else if (!printer->newPage()) {
                    return fail();
                }
                const QSizeF area = printer->pageLayout().paintRectPixels(resolution).size();
                const QSize size = (points * resolution / 72.0).scaled(area, Qt::KeepAspectRatio).toSize();
                QImage image = document.render(page, size);
                if (image.isNull())
                    return fail();
                if (grey)
                    image = image.convertToFormat(QImage::Format_Grayscale8);
                painter.drawImage(0, 0, image);
            }
        }
    }
    return painter.end();
}

const WebPdfTable table { sizeof(WebPdfTable), &drawPdf };

} // namespace

CORVALON_MODULE_TABLE(table)
