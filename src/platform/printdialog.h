#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The print dialog for `printer` over `parent`, asked through the modal seam (kind "print",
// `title`): TRUE when the user chose to print. A scripted answer that names a file makes the
// printer print into that PDF file.
bool RunPrintDialog(QPrinter &printer, QWidget *parent, const QString &title = QStringLiteral("Print"));
