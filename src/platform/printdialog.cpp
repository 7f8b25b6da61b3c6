/*
 * Runs the print dialog as a ModalSeam request and reduces its answer to yes or no, the user's
 * choices being left in the caller's printer.
 */
#include "printdialog.h"

#include "modalseam.h"

#include <QPrintDialog>
#include <QPrinter>

bool RunPrintDialog(QPrinter &printer, QWidget *parent, const QString &title)
{
    ModalRequest request;
    request.kind = QStringLiteral("print");
    request.title = title;
    const ModalAnswer answer = ModalSeam::run(request, [&] {
        QPrintDialog dialog(&printer, parent);
        ModalAnswer a;
        a.result = dialog.exec() == QDialog::Accepted ? 1 : 0;
        return a;
    });
    if (answer.result != 1)
        return false;
    // An accepted answer without a file name leaves the printer's output as it was.
    if (ModalSeam::isScripted() && !answer.text.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer.text);
    }
    return true;
}
