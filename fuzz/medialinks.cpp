// The Media Link Downloader's scan of a page's HTML (or a downloaded XML file) for the addresses
// of movies, sounds and documents.
//
// Input: one byte of flags (0 to 2: no videos, no sounds, no documents; 3: the text is a page's
// HTML, made ready as the downloader makes a page's markup ready), the text, then (after a 0xFF
// byte) the page's base address.
// Invariants: the text made ready holds no "&amp;" and is no longer than the page's first
// 250,000 characters and a blank; every address found is listed once, after those found before,
// names an extension of a kind asked for, holds that extension and is what was found; no more
// than the limit of addresses an extension; the progress hears of each extension after the first.

#include "fuzzsupport.h"

#include "downloads/medialinks.h"

#include <QHash>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Flagged in = Fuzz::flagged(Fuzz::bytes(data, size));
    const QList<QByteArray> p = Fuzz::parts(in.rest, 2);
    QString text = Fuzz::text(p.at(0));
    const QString base = Fuzz::text(p.at(1));
    if (in.flag(3)) {
        const QString html = text;
        text = MediaLinks::DocumentScanText(html);
        FUZZ_CHECK(!text.contains(QLatin1String("&amp;")));
        FUZZ_CHECK(text.size() <= std::min<qsizetype>(html.size(), MediaLinks::kMaxDocumentChars) + 1);
    }
    MediaLinks::Switches switches;
    switches.video = !in.flag(0);
    switches.audio = !in.flag(1);
    switches.documents = !in.flag(2);

    const MediaLinks::Found before { QStringLiteral("MP3"), QStringLiteral("http://a.example/x.mp3"),
                                     QStringLiteral("http://a.example/x.mp3") };
    QList<MediaLinks::Found> found { before };
    int heard = 0;
    MediaLinks::ScanText(text, base, found, switches, [&heard](const QString &) { ++heard; });
    FUZZ_CHECK(heard == MediaLinks::Extensions().size() - 1);
    FUZZ_CHECK(!found.isEmpty() && found.first() == before);
    QHash<QString, int> perExtension;
    for (qsizetype i = 1; i < found.size(); ++i) {
        const MediaLinks::Found &f = found.at(i);
        for (qsizetype j = 0; j < i; ++j)
            FUZZ_CHECK(found.at(j).url != f.url);
        FUZZ_CHECK(f.asFound == f.url);
        FUZZ_CHECK(f.url.contains(QLatin1Char('.') + f.ext, Qt::CaseInsensitive));
        bool known = false;
        for (const MediaLinks::Extension &e : MediaLinks::Extensions()) {
            if (e.ext != QLatin1Char('.') + f.ext)
                continue;
            known = true;
            FUZZ_CHECK(e.category == MediaLinks::Category::Video       ? switches.video
                           : e.category == MediaLinks::Category::Audio ? switches.audio
                                                                       : switches.documents);
        }
        FUZZ_CHECK(known);
        FUZZ_CHECK(++perExtension[f.ext] <= MediaLinks::kMaxHitsPerExtension);
        FUZZ_CHECK(!MediaLinks::KindText(f.ext).isEmpty());
    }
    return 0;
}
