#include "medialinks.h"

#include "foundation/urlhelpers.h"

#include <QUrl>

namespace MediaLinks {

namespace {

const QString kContinuation = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/:$-_.!*%");
const QString kAddress = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789;/?:@=&$-_.+!*(),%\"'\u2019");

bool IsDelimiter(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('=');
}

// A relative address against the scanned document's base; an address with its own scheme stays
// as it is.
QString Resolve(const QString &relative, const QString &base)
{
    const QUrl url(relative);
    if (url.isValid() && !url.scheme().isEmpty() && relative.contains(QLatin1String("://")))
        return relative;
    const QUrl b(base);
    if (!b.isValid() || b.scheme().isEmpty())
        return base + relative;
    return b.resolved(url).toString();
}

// Walks back from the end of `head` (which ends with the extension) to the start of the address;
// empty when there is none.
QString WalkBack(QStringView head, const QString &base)
{
    const qsizetype limit = std::min<qsizetype>(head.size(), kMaxWalkBack);
    qsizetype start = head.size();
    for (qsizetype taken = 0; taken < limit; ++taken) {
        const QChar c = head[head.size() - 1 - taken];
        if (IsDelimiter(c)) {
            const QString s = head.mid(start).toString();
            return Resolve(s, base);
        }
        if (!kAddress.contains(c.toUpper()))
            return {};
        start = head.size() - 1 - taken;
        const QStringView s = head.mid(start);
        if (s.startsWith(QLatin1String("HTTP://"), Qt::CaseInsensitive) ||
            s.startsWith(QLatin1String("HTTPS://"), Qt::CaseInsensitive))
            return s.toString();
    }
    return {};
}

} // namespace

const QList<Extension> &Extensions()
{
    static const QList<Extension> list = {
        { ".FLV", Category::Video, "Video, Flash" },
        { ".AVI", Category::Video, "Video, AVI" },
        { ".MPG", Category::Video, "Video, Mpeg" },
        { ".MPEG", Category::Video, "Video, Mpeg" },
        { ".MPE", Category::Video, "Video, Mpeg" },
        { ".WMV", Category::Video, "Video, Windows Media" },
        { ".MP4", Category::Video, "Video, MP4" },
        { ".F4V", Category::Video, "Video, MP4" },
        { ".MOV", Category::Video, "Video, QuickTime" },
        { ".QT", Category::Video, "Video, QuickTime" },
        { ".ASF", Category::Video, "Video, Streaming" },
        { ".MP3", Category::Audio, "Audio, Mpeg Layer 3" },
        { ".WMA", Category::Audio, "Audio, Windows Media" },
        { ".MPA", Category::Audio, "Audio, Mpeg (various)" },
        { ".MP2", Category::Audio, "Audio, Mpeg Layer 2" },
        { ".M1V", Category::Audio, "Audio/Video, Mpeg-1" },
        { ".WAV", Category::Audio, "Audio, Waveform" },
        { ".MID", Category::Audio, "Audio, Midi" },
        { ".DOC", Category::Document, "Document, MS Word" },
        { ".ZIP", Category::Document, "Document, Zip Archive" },
        { ".RAR", Category::Document, "Document, Rar Archive" },
        { ".PDF", Category::Document, "Document, PDF" },
        { ".XML", Category::Document, "Document, XML" },
        { ".PPS", Category::Document, "Document, Powerpoint Slideshow" },
        { ".PPT", Category::Document, "Document, Powerpoint Presentation" },
        { ".F4P", Category::Video, "Video, MP4 Protected" },
        { ".F4A", Category::Video, "Audio, Flash" },
        { ".F4B", Category::Video, "Audio, Flash (audio book)" },
        { ".RAM", Category::Video, "Video, Realplayer" },
        { ".RM", Category::Video, "Video, Realplayer" },
    };
    return list;
}

QString KindText(const QString &ext)
{
    const QString dotted = QLatin1Char('.') + ext.toUpper();
    for (const Extension &e : Extensions())
        if (e.ext == dotted)
            return e.kind;
    return {};
}

void ScanText(const QString &text, const QString &base, QList<Found> &found, const Switches &switches,
              const std::function<void(const QString &ext)> &progress)
{
    const QString upper = text.toUpper();
    // Upper-casing can change a string's length (rare ligatures); then positions in the two copies
    // no longer match and the text itself is searched without regard to case.
    const bool sameLength = upper.size() == text.size();
    QString previous;
    for (const Extension &e : Extensions()) {
        if (!previous.isEmpty() && progress)
            progress(previous);
        previous = e.ext;
        const bool on = e.category == Category::Video ? switches.video
            : e.category == Category::Audio           ? switches.audio
                                                      : switches.documents;
        if (!on)
            continue;
        qsizetype from = 0;
        for (int hit = 0; hit < kMaxHitsPerExtension; ++hit) {
            const qsizetype p =
                sameLength ? upper.indexOf(e.ext, from) : text.indexOf(e.ext, from, Qt::CaseInsensitive);
            if (p < 0)
                break;
            const qsizetype after = p + e.ext.size();
            if (after < upper.size() && kContinuation.contains(upper[after].toUpper())) {
                // Not a file extension: it and the ten characters after it are skipped.
                from = after + 10;
                continue;
            }
            from = after;
            QString query;
            if (after < text.size() && text[after] == QLatin1Char('?')) {
                const qsizetype dq = text.indexOf(QLatin1Char('"'), after);
                const qsizetype sq = text.indexOf(QLatin1Char('\''), after);
                const qsizetype end = dq < 0 ? sq : sq < 0 ? dq : std::min(dq, sq);
                if (end >= 0)
                    query = text.mid(after, end - after);
            }
            const QString address = WalkBack(QStringView(text).left(after), base);
            if (address.isEmpty())
                continue;
            const QString a = address + query;
            bool listed = false;
            for (const Found &f : found)
                if (f.url == a) {
                    listed = true;
                    break;
                }
            if (!listed)
                found.append({ e.ext.mid(1), a, a });
        }
    }
}

QString ReplaceAmpEntities(QString text)
{
    while (text.contains(QLatin1String("&amp;"))) {
        text.replace(text.indexOf(QLatin1String("&amp;")), 5, QStringLiteral("&"));
        text = text.trimmed();
    }
    return text;
}

QString DocumentScanText(const QString &html)
{
    return QLatin1Char(' ') + ReplaceAmpEntities(ReplaceLonghandHexCharsWithCommonOnes(html.left(kMaxDocumentChars)));
}

} // namespace MediaLinks
