#include "medialinks.h"

#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"

#include <QSet>
#include <QUrl>

#include <optional>
#include <vector>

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

namespace {

bool Enabled(const Extension &e, const Switches &switches)
{
    return e.category == Category::Video ? switches.video
        : e.category == Category::Audio  ? switches.audio
                                         : switches.documents;
}

// One occurrence of an extension at `p` of the upper-cased text: moves the extension's search
// on (`from`) and gives the address it ends, or nothing.
std::optional<QString> AddressAt(const QString &text, const QString &upper, const Extension &e, qsizetype p,
                                 const QString &base, qsizetype &from)
{
    const qsizetype after = p + e.ext.size();
    if (after < upper.size() && kContinuation.contains(upper[after].toUpper())) {
        // Not a file extension: it and the ten characters after it are skipped.
        from = after + 10;
        return std::nullopt;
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
        return std::nullopt;
    return address + query;
}

void Append(QList<Found> &found, QSet<QString> &listed, const Extension &e, const QString &url)
{
    if (listed.contains(url))
        return;
    listed.insert(url);
    found.append({ e.ext.mid(1), url, url });
}

QSet<QString> UrlsOf(const QList<Found> &found)
{
    QSet<QString> urls;
    for (const Found &f : found)
        urls.insert(f.url);
    return urls;
}

} // namespace

void ScanTextByExtension(const QString &text, const QString &base, QList<Found> &found, const Switches &switches,
                         const std::function<void(const QString &ext)> &progress)
{
    const QString upper = text.toUpper();
    // Upper-casing can change a string's length (rare ligatures); then positions in the two copies
    // no longer match and the text itself is searched without regard to case.
    const bool sameLength = upper.size() == text.size();
    QSet<QString> listed = UrlsOf(found);
    QString previous;
    for (const Extension &e : Extensions()) {
        if (!previous.isEmpty() && progress)
            progress(previous);
        previous = e.ext;
        if (!Enabled(e, switches))
            continue;
        qsizetype from = 0;
        for (int hit = 0; hit < kMaxHitsPerExtension; ++hit) {
            const qsizetype p =
                sameLength ? upper.indexOf(e.ext, from) : text.indexOf(e.ext, from, Qt::CaseInsensitive);
            if (p < 0)
                break;
            if (const std::optional<QString> url = AddressAt(text, upper, e, p, base, from))
                Append(found, listed, e, *url);
        }
    }
}

void ScanText(const QString &text, const QString &base, QList<Found> &found, const Switches &switches,
              const std::function<void(const QString &ext)> &progress)
{
    const QString upper = text.toUpper();
    if (upper.size() != text.size()) {
        ScanTextByExtension(text, base, found, switches, progress);
        return;
    }
    // One walk over the text from dot to dot, where every extension starts, instead of one search
    // of the whole text for each extension: each extension keeps its own place and count, so it
    // finds what its own search would, and the addresses are listed extension by extension, in
    // the order of the extensions, as that search lists them.
    const QList<Extension> &extensions = Extensions();
    const qsizetype count = extensions.size();
    const size_t n = size_t(count);
    std::vector<qsizetype> from(n, 0);
    std::vector<int> hits(n, 0);
    std::vector<bool> on(n, false);
    std::vector<QStringList> addresses(n);
    int searching = 0;
    for (qsizetype i = 0; i < count; ++i) {
        on[size_t(i)] = Enabled(extensions[i], switches);
        searching += on[size_t(i)];
    }
    const QStringView all(upper);
    for (qsizetype p = all.indexOf(QLatin1Char('.')); p >= 0 && searching > 0; p = all.indexOf(QLatin1Char('.'), p + 1)) {
        for (qsizetype i = 0; i < count; ++i) {
            const size_t k = size_t(i);
            const Extension &e = extensions[i];
            if (!on[k] || p < from[k] || !all.sliced(p).startsWith(e.ext))
                continue;
            if (const std::optional<QString> url = AddressAt(text, upper, e, p, base, from[k]))
                addresses[k].append(*url);
            if (++hits[k] == kMaxHitsPerExtension) {
                on[k] = false;
                --searching;
            }
        }
    }
    QSet<QString> listed = UrlsOf(found);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0 && progress)
            progress(extensions[i - 1].ext);
        for (const QString &url : addresses[size_t(i)])
            Append(found, listed, extensions[i], url);
    }
}

QString ReplaceAmpEntities(QString text)
{
    // In one pass over the text, not one search from its start for each "&amp;".
    ReplaceWhilePresent(text, QStringLiteral("&amp;"), QStringLiteral("&"), true);
    return text;
}

QString DocumentScanText(const QString &html)
{
    return QLatin1Char(' ') + ReplaceAmpEntities(ReplaceLonghandHexCharsWithCommonOnes(html.left(kMaxDocumentChars)));
}

} // namespace MediaLinks
