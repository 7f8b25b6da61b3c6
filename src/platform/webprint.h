#pragma once

// Printing a page onto a printer, apart from the browser that asked for it.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class QPrinter;
class QThread;
class TWebPage;

// One print of a page. The engine makes the PDF of the page's current document; the job then
// draws the PDF's pages onto the printer on a thread of its own, as the printer's settings ask
// (resolution, page order, copies and collation, colour or grey). It ends by itself, says how
// with `finished` and deletes itself.
//
// The job and the browser that started it need not end together:
// - While the engine makes the PDF it needs the page: a browser that goes, or replaces its
//   page, hands the page over (KeepPage) and the job deletes it once the engine answered. The
//   engine aborts the program when a page it has just been asked to print is deleted, and never
//   answers for a page deleted later.
// - A job that shares its printer (the browser's printer) goes on drawing when the browser goes.
//   A job that only borrows its printer (the print preview's, which lives with the browser) is
//   cancelled by the browser that goes (BrowserGone), which waits for the page being drawn.
class TWebPrintJob : public QObject
{
    Q_OBJECT
public:
    // Starts printing the page's document. A borrowed printer (`borrowed`) must stay until the
    // job ended or BrowserGone returned.
    TWebPrintJob(TWebPage *page, std::shared_ptr<QPrinter> printer, bool borrowed);
    ~TWebPrintJob() override;

    // The browser lets go of `page`: while the engine still makes the PDF of that page, the job
    // keeps it (the page forgets its browser) and deletes it once the PDF came. True when the
    // job took the page; false leaves the page to the caller.
    bool KeepPage(TWebPage *page);
    // The browser that started the job goes: a job with a borrowed printer is cancelled (one
    // drawing is waited for, at most the page being drawn; one waiting for its PDF draws
    // nothing); a job sharing its printer goes on.
    void BrowserGone();

    bool Drawing() const { return m_phase == Phase::Drawing; }

    // Jobs that have not ended yet, in the whole program.
    static int Underway();

    // Whether printing's PDF module can be loaded (it is, at the first call); false with `error`
    // set.
    static bool Available(QString *error = nullptr);
    // Draws the pages of a PDF onto a printer; false when the PDF is unreadable, the printer
    // cannot be opened, `cancel` was set before the last page or the PDF module is missing.
    static bool DrawPdf(const QByteArray &pdf, QPrinter *printer, const std::atomic_bool &cancel);

Q_SIGNALS:
    // Every page drawn (true), or the print failed or was cancelled (false).
    void finished(bool ok);

private:
    enum class Phase { Pdf, Drawing, Ended };
    void pdfReady(const QByteArray &pdf);
    void end(bool ok);
    static void endAll();

    Phase m_phase = Phase::Pdf;
    std::shared_ptr<QPrinter> m_printer;
    bool m_borrowed = false;
    QPointer<TWebPage> m_page; // the page whose PDF the engine makes
    bool m_ownsPage = false;
    QThread *m_thread = nullptr;
    std::atomic_bool m_cancel { false };
    std::atomic_bool m_drawn { false };
};
