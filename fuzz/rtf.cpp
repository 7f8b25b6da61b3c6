// The word processor's Rich Text Format reader on any file, and its writer on what was read.
//
// Input: the bytes of an RTF file.
// Invariants: a refused file says why; a read document holds no more than a few characters for
// each byte (a table row of up to 63 cells is the most a few bytes make); the document written
// as RTF reads back, with the same text (blanks, line and paragraph ends aside: the writer puts
// out no control characters) and pictures, and from then on it stays the same: the document
// read back and written again gives the same RTF (each picture's PNG bytes aside).

#include "fuzzapp.h"
#include "fuzzdocument.h"
#include "fuzzsupport.h"

#include "wordprocessor/wprtf.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <cctype>

namespace {

using Fuzz::keptText;
using Fuzz::TFileOnlyDocument;

// The RTF without the pictures' bytes (the lines of hexadecimal digits the writer puts them in):
// a picture read back is the same picture, not always the same PNG bytes.
QByteArray withoutPictureBytes(const QByteArray &rtf)
{
    QByteArray out;
    for (const QByteArray &line : rtf.split('\n')) {
        bool hex = !line.isEmpty();
        for (const char c : line)
            hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (!hex)
            out += line + '\n';
    }
    return out;
}

// The document's pictures in their order, as 32-bit images.
QList<QImage> pictures(const QTextDocument &doc)
{
    QList<QImage> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out << doc.resource(QTextDocument::ImageResource,
                                    QUrl(it.fragment().charFormat().toImageFormat().name()))
                           .value<QImage>()
                           .convertToFormat(QImage::Format_ARGB32);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::guiApp();
    const QByteArray rtf = Fuzz::bytes(data, size);
    TFileOnlyDocument doc;
    QString error;
    if (!ReadRtf(doc, rtf, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(doc.characterCount() <= 8 * rtf.size() + 64);

    // The writer leaves out what RTF cannot say (control characters, say), so the RTF of the
    // document read back is the one to stay the same.
    const QByteArray written = WriteRtf(doc);
    TFileOnlyDocument again;
    QString againError;
    FUZZ_CHECK(ReadRtf(again, written, &againError));
    FUZZ_CHECK(keptText(again) == keptText(doc));
    FUZZ_CHECK(pictures(again) == pictures(doc));
    const QByteArray rewritten = WriteRtf(again);
    TFileOnlyDocument third;
    FUZZ_CHECK(ReadRtf(third, rewritten, &againError));
    FUZZ_CHECK(withoutPictureBytes(WriteRtf(third)) == withoutPictureBytes(rewritten));
    return 0;
}
