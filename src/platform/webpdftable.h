#pragma once
// The PDF module (corvalon-pdf.so): Qt Pdf, which draws the engine's PDF of a page onto a
// printer. Loaded the first time the user prints (platform/loadablemodule.h).
#include <QByteArray>

#include <atomic>
#include <cstddef>

class QPrinter;

struct WebPdfTable
{
    std::size_t size;
    // As TWebPrintJob::DrawPdf.
    bool (*drawPdf)(const QByteArray &pdf, QPrinter *printer, const std::atomic_bool &cancel);
};
