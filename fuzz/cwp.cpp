// The word processor's own document files (.cwp): a zip of "mimetype", "meta.json" (version,
// margins, background), "content.html" and the pictures under "Pictures/", as a double-click on
// a downloaded file opens them.
//
// Input: one byte of flags, then either (flag 0) the bytes of the file itself, or its entries
// cut at 0xFF bytes: meta.json, content.html and pictures "Pictures/1.png", "Pictures/2.png"...
// packed into a zip here (flag 1: the mimetype entry names another type; flag 2: no
// content.html; flag 3: the first picture is "Pictures/background.png").
// Invariants: a refused file says why; a document that was read is saved, and the saved file
// opens again with the same text (blanks, line ends and picture marks aside).

#include "fuzzapp.h"
#include "fuzzdocument.h"
#include "fuzzsupport.h"

#include "wordprocessor/documentstable.h"
#include "wordprocessor/wpdocfile.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {

using Fuzz::keptText;
using Fuzz::TFileOnlyDocument;

QByteArray packed(const Fuzz::Flagged &in)
{
    const DocumentsTable *module = DocumentsModule();
    FUZZ_CHECK(module);
    const QList<QByteArray> p = Fuzz::parts(in.rest, 2);
    QList<TZipPackEntry> entries {
        { QStringLiteral("mimetype"), in.flag(1) ? QByteArray("text/plain") : QByteArray(WPDocFile::kCwpMimeType),
          true },
        { QStringLiteral("meta.json"), p.at(0), false },
    };
    if (!in.flag(2))
        entries.append({ QStringLiteral("content.html"), p.at(1), false });
    for (qsizetype i = 2; i < p.size(); ++i) {
        const QString name = in.flag(3) && i == 2 ? QStringLiteral("Pictures/background.png")
                                                  : QStringLiteral("Pictures/%1.png").arg(i - 1);
        entries.append({ name, p.at(i), true });
    }
    QByteArray zip;
    FUZZ_CHECK(module->zipPack(entries, &zip));
    return zip;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::guiApp();
    const Fuzz::Flagged in = Fuzz::flagged(Fuzz::bytes(data, size));
    const QString path = Fuzz::scratchFile(QStringLiteral("document.cwp"), in.flag(0) ? in.rest : packed(in));

    TFileOnlyDocument doc;
    QString error;
    if (!WPDocFile::Load(doc, path, WPDocFile::TFormat::Native, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    const QString saved = Fuzz::scratchFolder() + QStringLiteral("/saved.cwp");
    QString saveError;
    FUZZ_CHECK(WPDocFile::Save(doc, saved, WPDocFile::TFormat::Native, &saveError));
    TFileOnlyDocument again;
    QString againError;
    FUZZ_CHECK(WPDocFile::Load(again, saved, WPDocFile::TFormat::Native, &againError));
    FUZZ_CHECK(keptText(again) == keptText(doc));
    return 0;
}
