#include "webprint.h"

#include "platform/loadablemodule.h"
#include "webpage.h"
#include "webpdftable.h"

#include <QCoreApplication>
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

bool TWebPrintJob::Available(QString *error)
{
    QString why;
    if (PlatformModules::table<WebPdfTable>("pdf", &why))
        return true;
    if (error)
        *error = QStringLiteral("Printing is not available: ") + why;
    return false;
}

bool TWebPrintJob::DrawPdf(const QByteArray &pdf, QPrinter *printer, const std::atomic_bool &cancel)
{
    const WebPdfTable *t = PlatformModules::table<WebPdfTable>("pdf");
    return t && t->drawPdf(pdf, printer, cancel);
}
