#include "webprint.h"

#include "webpage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QThread>

namespace {

QList<TWebPrintJob *> &underway()
{
    static QList<TWebPrintJob *> jobs;
    return jobs;
}

} // namespace

TWebPrintJob::TWebPrintJob(TWebPage *page, std::shared_ptr<QPrinter> printer, bool borrowed)
    : m_printer(std::move(printer))
    , m_borrowed(borrowed)
    , m_page(page)
{
    // Jobs still there when the application object goes end before the engine does (routines
    // run last-added first; the engine added its own when it started).
    static const bool teardown = [] {
        qAddPostRoutine(&TWebPrintJob::endAll);
        return true;
    }();
    Q_UNUSED(teardown);
    underway().append(this);

    // A page that goes, or whose renderer ends, before its PDF came gets no answer.
    connect(page, &QObject::destroyed, this, [this] {
        if (m_phase == Phase::Pdf)
            end(false);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (m_phase == Phase::Pdf)
            end(false);
    });
    const QPointer<TWebPrintJob> self(this);
    page->printToPdf(
        [self](const QByteArray &pdf) {
            if (self)
                self->pdfReady(pdf);
        },
        m_printer->pageLayout(), m_printer->pageRanges());
}

TWebPrintJob::~TWebPrintJob()
{
    underway().removeOne(this);
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

int TWebPrintJob::Underway()
{
    return int(underway().size());
}

void TWebPrintJob::endAll()
{
    const QList<TWebPrintJob *> jobs = underway();
    for (TWebPrintJob *job : jobs)
        delete job;
}

bool TWebPrintJob::KeepPage(TWebPage *page)
{
    if (m_phase != Phase::Pdf || !page || page != m_page)
        return false;
    page->forgetBrowser();
    page->setParent(this);
    m_ownsPage = true;
    return true;
}

void TWebPrintJob::BrowserGone()
{
    if (!m_borrowed)
        return;
    m_cancel = true;
    if (m_phase != Phase::Drawing)
        return; // the PDF still to come ends the job, cancelled
    m_thread->wait();
    end(false);
}

void TWebPrintJob::pdfReady(const QByteArray &pdf)
{
    if (m_phase != Phase::Pdf)
        return;
    m_phase = Phase::Drawing;
    if (m_page) {
        m_page->disconnect(this);
        // Called from inside the page: it goes once the engine is done with the call.
        if (m_ownsPage)
            m_page->deleteLater();
    }
    if (pdf.isEmpty() || m_cancel) {
        end(false);
        return;
    }
    m_thread = QThread::create([this, pdf] { m_drawn = DrawPdf(pdf, m_printer.get(), m_cancel); });
    connect(m_thread, &QThread::finished, this, [this] { end(m_drawn); });
    m_thread->start();
}

void TWebPrintJob::end(bool ok)
{
    if (m_phase == Phase::Ended)
        return;
    m_phase = Phase::Ended;
    underway().removeOne(this);
    Q_EMIT finished(ok);
    deleteLater();
}

bool TWebPrintJob::DrawPdf(const QByteArray &pdf, QPrinter *printer, const std::atomic_bool &cancel)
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
