/*
 * Decides from addresses, names and leading bytes what counts as a picture, what a download is
 * called and how the outcome is worded. The functions keep no state between calls, and most work
 * on text alone; the exceptions are the search for a free file name and the check of a finished
 * download, which touch the disk. An address is first planned into a download address, a name and
 * an extension. Once the file is stored, its first two bytes settle the real type, and the file is
 * renamed or deleted accordingly. Extension tests are made on upper-cased copies, so the spelling
 * in the address does not matter.
 */
#include "picturerules.h"

#include "foundation/filehelpers.h"
#include "foundation/urlhelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace PictureRules {

namespace {

// Five characters are enough for the longest ending looked for, ".JPEG". A shorter text comes back
// whole.
QString lastFive(const QString &u)
{
    return u.right(5);
}

// Without a slash, lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned. A
// text ending in a slash gives an empty part.
QString lastPart(const QString &u)
{
    return u.mid(u.lastIndexOf(QLatin1Char('/')) + 1);
}

// The comparison is case-sensitive, so the caller must pass upper-cased text and an upper-case
// pattern.
bool holds(const QString &upper, const char *what)
{
    return upper.contains(QLatin1String(what));
}

} // namespace

// Gives an extension in every case, with .jpg as the last resort. The end of the address is tried
// before the whole of it, so "a.gif.png" yields .png although .GIF also occurs.
QString UsableExtension(const QString &url)
{
    const QString l5 = lastFive(url);
    const QString L5 = l5.toUpper();
    const QString U = url.toUpper();
    if (holds(L5, ".JPG") || holds(L5, ".JPEG") || holds(L5, ".JPE"))
        return QStringLiteral(".jpg");
    // Cut from the original text, so the case of the address is kept; PlanLine lowers it
    // afterwards.
    if (holds(L5, ".GIF") || holds(L5, ".PNG") || holds(L5, ".BMP"))
        return l5.mid(l5.indexOf(QLatin1Char('.'))).trimmed();
    if (holds(U, ".JPG") || holds(U, ".JPEG") || holds(U, ".JPE"))
        return QStringLiteral(".jpg");
    if (holds(U, ".GIF"))
        return QStringLiteral(".gif");
    if (holds(U, ".PNG"))
        return QStringLiteral(".png");
    if (holds(U, ".BMP"))
        return QStringLiteral(".bmp");
    return QStringLiteral(".jpg");
}

// Unlike UsableExtension, this returns an empty string when no known kind occurs, and it keeps
// .jpeg and .jpe distinct from .jpg. ".JPEG" must stand before ".JPE" in the table, or "a.jpeg"
// would be reported as .jpe.
QString ActualExtension(const QString &url)
{
    static const char *const kinds[] = { ".JPG", ".JPEG", ".JPE", ".GIF", ".PNG", ".BMP" };
    for (const QString &where : { lastFive(url).toUpper(), url.toUpper() }) {
        for (const char *kind : kinds) {
            if (holds(where, kind))
                return QString::fromLatin1(kind).toLower();
        }
    }
    return {};
}

// Looks at the first two bytes only. That is enough to tell these four kinds apart, but says
// nothing about whether the rest can be decoded. Fewer than two bytes count as no picture.
TPictureKind KindOfSignature(const QByteArray &firstBytes)
{
    if (firstBytes.size() < 2)
        return TPictureKind::None;
    const auto b0 = static_cast<unsigned char>(firstBytes.at(0));
    const auto b1 = static_cast<unsigned char>(firstBytes.at(1));
    if (b0 == 0xFF && b1 == 0xD8)
        return TPictureKind::Jpeg;
    if (b0 == 'G' && b1 == 'I')
        return TPictureKind::Gif;
    if (b0 == 0x89 && b1 == 0x50)
        return TPictureKind::Png;
    if (b0 == 'B' && b1 == 'M')
        return TPictureKind::Bmp;
    return TPictureKind::None;
}

QString ProperExtension(TPictureKind kind)
{
    switch (kind) {
    case TPictureKind::Jpeg:
        return QStringLiteral(".jpg");
    case TPictureKind::Gif:
        return QStringLiteral(".gif");
    case TPictureKind::Png:
        return QStringLiteral(".png");
    case TPictureKind::Bmp:
        return QStringLiteral(".bmp");
    case TPictureKind::None:
        break;
    }
    return {};
}

// Checks a stored file against the extension it was meant to have. isPicture stays false both for
// a file that cannot be opened, which is left in place, and for one with an unknown signature,
// which is deleted. In the other cases check.path tells where the file is now.
TTypeCheck VerifyFileFormatOrDeleteBadDownload(const QString &path, const QString &wantedExt)
{
    TTypeCheck check;
    check.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return check;
    const QByteArray first = file.read(2);
    // Closed before the steps below, because Windows normally refuses to delete or rename a file
    // that is still open.
    file.close();
    const TPictureKind kind = KindOfSignature(first);
    if (kind == TPictureKind::None) {
        QFile::remove(path);
        return check;
    }
    check.isPicture = true;
    const QString proper = ProperExtension(kind);
    // An exact comparison: ".jpeg" or ".JPG" differs from ".jpg", so such a file is renamed too.
    if (wantedExt == proper)
        return check;
    // The extension the file was stored under is replaced whole, however long it is.
    const QFileInfo info(path);
    // For "cat.gif" holding JPEG data, the base becomes "cat" and the new name "cat.jpg", or
    // "cat(2).jpg" if that is taken. A dot at the very start is not treated as the beginning of an
    // extension.
    QString base = info.fileName();
    if (!wantedExt.isEmpty() && base.endsWith(wantedExt))
        base.chop(wantedExt.size());
    else if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot > 0)
        base.truncate(dot);
    const QString target = FreeTargetName(info.absolutePath() + QLatin1Char('/'), base, proper);
    // If no name is free or the rename fails, the file keeps its old name and still counts as a
    // picture.
    if (!target.isEmpty() && QFile::rename(path, target)) {
        check.path = target;
        check.moved = true;
    }
    return check;
}

// Returns the extension without a dot. A known ending of the address decides first, then the file
// name or the kind text, and "jpg" is the fallback.
QString ExtensionForAddressAndKind(const QString &url, const QString &kindText)
{
    const QString U = url.trimmed().toUpper();
    static const std::pair<const char *, const char *> endings[] = {
        { ".JPG", "jpg" },  { ".JPE", "jpg" }, { ".JPEG", "jpg" }, { ".GIF", "gif" },
        { ".PNG", "png" },  { ".BMP", "bmp" }, { ".ICO", "ico" },  { ".TIF", "tif" },
        { ".TIFF", "tif" }, { ".PSD", "psd" }, { ".PDD", "pdd" },
    };
    for (const auto &[ending, ext] : endings) {
        if (U.endsWith(QLatin1String(ending)))
            return QLatin1String(ext);
    }
    const QString N = CleanIllegalFilenameCharsExceptSlashesAndQMarksIfTRUE(
                          false, ReplaceLonghandHexCharsWithCommonOnes(GetFilenameFromUrl(url)))
                          .toUpper();
    const QString K = kindText.toUpper();
    struct Row
    {
        const char *name;
        std::initializer_list<const char *> kinds;
        const char *ext;
    };
    // The first matching row wins, by name or by kind: a name holding .PNG with the kind "JPEG
    // image" gives jpg. The trailing blanks require a further word, so "GIF image" matches but
    // "GIF" alone does not.
    static const Row rows[] = {
        { ".JPG", { "JPEG " }, "jpg" },
        { ".JPE", { "JPEG " }, "jpg" },
        { ".GIF", { "GIF " }, "gif" },
        { ".PNG", { "PNG " }, "png" },
        { ".BMP", { "BITMAP ", "BMP " }, "bmp" },
        { ".ICO", { "ICON ", "ICO " }, "ico" },
        { ".TIF", { "TIFF ", "TIF " }, "tif" },
        { ".PSD", { "PHOTOSHOP", "PSD " }, "psd" },
        { ".PDD", { "PDD " }, "pdd" },
        { ".PSP", { "PSP " }, "psp" },
    };
    for (const Row &row : rows) {
        bool match = holds(N, row.name);
        for (const char *k : row.kinds)
            match = match || holds(K, k);
        if (match)
            return QLatin1String(row.ext);
    }
    return QStringLiteral("jpg");
}

// Drops characters that cannot stand in a file name, shortens long names, and returns a
// placeholder if nothing usable remains.
QString CleanFileName(const QString &name)
{
    QString s;
    s.reserve(name.size());
    for (const QChar c : name) {
        if (!QStringLiteral("\\/:;*?\"<>|").contains(c) && !c.isNull())
            s += c;
    }
    // Each pass keeps the last 30 characters and thins out the part before them, so the end of the
    // name stays readable. A name of 200 characters shrinks to 117, then 75, then 54. The part
    // being thinned has at least 41 characters, so each pass makes progress.
    while (s.size() > 70) {
        const QString tail = s.right(30);
        const QString rest = s.left(s.size() - 30);
        QString kept;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            // Positions 1 to 4 and every even position from 6 on (counting from 1).
            if (i < 4 || (i >= 5 && i % 2 == 1))
                kept += rest.at(i);
        }
        s = kept + tail;
    }
    // "." and ".." mean directories to the file system and cannot serve as file names.
    if (s.trimmed().isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
        return QStringLiteral("(temporary)");
    return s;
}

// Derives the three things a download needs from one address: what to request, the base name and
// the extension. The name carries no extension, as FreeTargetName adds that itself.
TLinePlan PlanLine(const QString &url)
{
    TLinePlan plan;
    const QString last = lastPart(url);
    plan.ext = UsableExtension(url).toLower();
    const QString actual = ActualExtension(url);
    const QString U = url.toUpper();
    const QString A = actual.toUpper();
    // Text after a known extension is cut off: "a.jpg?w=9" is requested as "a.jpg" and marked as
    // cut. An address without a known extension stays whole.
    if (!actual.isEmpty() && !U.endsWith(A) && U.contains(A)) {
        plan.downloadUrl = url.left(U.indexOf(A) + A.size());
        plan.cut = true;
    } else {
        plan.downloadUrl = url;
    }
    QString name;
    // The normalised extension need not occur in the name: "photo.jpeg" gives .jpg, which is not
    // found, so the name is cut at the dot instead. Searching from index 1 keeps a leading dot
    // from leaving an empty name.
    const qsizetype extAt = last.toUpper().indexOf(plan.ext.toUpper());
    const qsizetype dot = last.indexOf(QLatin1Char('.'), 1);
    if (extAt >= 0)
        name = last.left(extAt);
    else if (dot > 0)
        name = last.left(dot);
    else
        name = last;
    name = CleanFileName(DecodeUrlForDisplay(name));
    // A name of one character gets a prefix, so "7.jpg" is stored under "image-7".
    if (name.trimmed().size() < 2)
        name.prepend(QStringLiteral("image-"));
    plan.name = name;
    return plan;
}

// Tries the plain name first and then "(2)", "(3)" and so on, up to kMaxCandidates; an empty
// result means all were taken. The extension must include its dot. Nothing is created here, so
// repeated calls give the same name until the caller stores a file.
QString FreeTargetName(const QString &folder, const QString &name, const QString &ext)
{
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    for (int n = 1; n <= kMaxCandidates; ++n) {
        const QString candidate =
            dir + name + (n == 1 ? QString() : QLatin1Char('(') + QString::number(n) + QLatin1Char(')')) + ext;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

// Works by exclusion: an address with a query, a trailing slash, an https scheme, no dot in its
// last part or a web page ending is refused. Unknown extensions pass.
bool HarvestTakes(const QString &url)
{
    const QString U = url.trimmed().toUpper();
    if (U.contains(QLatin1Char('?')) || U.endsWith(QLatin1Char('/')) || U.contains(QLatin1String("HTTPS:")))
        return false;
    if (!lastPart(U).contains(QLatin1Char('.')))
        return false;
    static const char *const pages[] = { ".HTML", ".PHP3", ".ASPX", ".XHTM", ".SHTM",  ".HTM",  ".PHP",
                                         ".ASP",  ".JSP",  ".XHT",  ".SHT",  ".XHTML", ".SHTML" };
    return std::none_of(std::begin(pages), std::end(pages),
                        [&](const char *p) { return U.endsWith(QLatin1String(p)); });
}

QStringList HarvestList(const QStringList &candidates)
{
    QStringList sorted = candidates;
    // std::unique removes only neighbouring duplicates, so the sort must come first. The result is
    // therefore in sorted order, not in the order of the page.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QStringList kept;
    for (const QString &url : sorted) {
        if (HarvestTakes(url))
            kept << url;
    }
    return kept;
}

// Searches the page source for the word "background" and takes the text up to the next double
// quote as an address. Relative values are completed with the given domain.
QStringList BackgroundPictures(const QString &source, const QString &domain)
{
    QStringList found;
    // The limits of 200000 characters and 200 rounds bound the work, since each round makes an
    // upper-cased copy of the remaining text.
    QString text = source.left(200000);
    for (int round = 0; round < 200; ++round) {
        const QString upper = text.toUpper();
        const qsizetype at = upper.indexOf(QLatin1String("BACKGROUND"));
        if (at < 0 || !upper.contains(QLatin1String("HTTP")))
            break;
        // Moves past the ten letters of the word before any continue, so the same occurrence is
        // not found again.
        text = text.mid(at + 10);
        QString copy = text;
        qsizetype lead = 0;
        while (lead < copy.size() && QStringLiteral("=\"' \r\n\t").contains(copy.at(lead)))
            ++lead;
        copy = copy.mid(lead).trimmed();
        const qsizetype quote = copy.indexOf(QLatin1Char('"'));
        if (quote < 0)
            continue;
        QString value = copy.left(quote);
        if (!value.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive)) {
            // A colon marks style text or another scheme rather than a relative path, so the value
            // is skipped.
            if (value.startsWith(QLatin1Char(' ')) || value.contains(QLatin1Char(':')))
                continue;
            // For "../img/b.gif" the leading step is removed and a slash added, which gives
            // "/img/b.gif" directly under the domain.
            while (value.startsWith(QLatin1String("../")))
                value.remove(0, 3);
            if (!value.startsWith(QLatin1Char('/')))
                value.prepend(QLatin1Char('/'));
            value = QStringLiteral("http://") + domain + value;
        }
        found << value;
    }
    return found;
}

// The stamp resolves to one second, so two runs within the same second get the same text. As the
// month comes first, stamps do not sort by time across years.
QString RunStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("MMddyyHHmmss"));
}

QString HarvestQuestion(int count, bool discarding, const QString &discardText)
{
    const QString note = discarding ? QStringLiteral("(Images under ") + discardText.trimmed() +
            QStringLiteral(" KB will be discarded per your request)")
                                    : QStringLiteral("(no images will be discarded for size per your request)");
    return QStringLiteral("\rWill attempt to harvest ") + QString::number(count) +
        QStringLiteral(" images from this page.") + QStringLiteral("\r\r") + note + QStringLiteral("\r\r") +
        QStringLiteral("Proceed with harvest attempt?");
}

// The saved count includes the discarded files: 12 saved and 5 discarded is reported as 7 copied.
QString HarvestSummary(int saved, int discarded, const QString &harvestFolder, int discardKB)
{
    return QStringLiteral("\r\rCopied ") + QString::number(saved - discarded) + QStringLiteral(" to the '") +
        harvestFolder + QStringLiteral("' folder.") + QStringLiteral("\r\r") + QLatin1Char('(') +
        QString::number(discarded) + QStringLiteral(" images under ") + QString::number(discardKB) +
        QStringLiteral(" KB were discarded upon download, per your request)");
}

// An unchecked box gives 0. Blanks around the number are ignored, and text that is not a whole
// number gives 3.
int DiscardKB(bool boxChecked, const QString &discardText)
{
    if (!boxChecked)
        return 0;
    bool ok = false;
    const int kb = discardText.trimmed().toInt(&ok);
    return ok ? kb : 3;
}

// The link is taken only if it ends in a picture extension; "a.jpg?x=1" does not, so the shown
// image is used. The result is empty if that address is blank too, and CaptureClickedPicture then
// stops.
QString ClickCaptureTarget(bool linkedFirst, const QString &linkedAddress, const QString &imageSrc)
{
    const QString link = linkedAddress.trimmed();
    if (linkedFirst && !link.isEmpty()) {
        const QString U = link.toUpper();
        static const char *const endings[] = { ".JPG", ".JPE", ".JPEG", ".GIF", ".PNG", ".BMP" };
        if (std::any_of(std::begin(endings), std::end(endings),
                        [&](const char *e) { return U.endsWith(QLatin1String(e)); }))
            return link;
    }
    return imageSrc.trimmed();
}

bool PreviewTakes(const QString &fileName)
{
    const QString U = fileName.toUpper();
    static const char *const endings[] = { ".JPG", ".JPE", ".JPEG", ".GIF", ".BMP", ".PNG",
                                           ".PSD", ".PDD", ".PSP",  ".EPS", ".TIF", ".TIFF" };
    return std::any_of(std::begin(endings), std::end(endings),
                       [&](const char *e) { return U.endsWith(QLatin1String(e)); });
}

// The colon and blank belong to the returned label. LoadedCaption compares against these exact
// texts, so both must be changed together.
QString PreviewKind(const QByteArray &format)
{
    const QByteArray f = format.toLower();
    if (f == "jpeg" || f == "jpg")
        return QStringLiteral("JPG: ");
    if (f == "gif")
        return QStringLiteral("GIF: ");
    if (f == "png")
        return QStringLiteral("PNG: ");
    if (f == "bmp" || f == "dib")
        return QStringLiteral("BMP: ");
    if (f == "tif" || f == "tiff")
        return QStringLiteral("TIFF: ");
    if (f == "psd")
        return QStringLiteral("PSD/PDD: ");
    return QStringLiteral("unknown: ");
}

QString PreviewCaption(const QByteArray &format, qint64 bytes, int width, int height)
{
    return QStringLiteral("loaded as ") + PreviewKind(format) + QString::number(bytes) + QStringLiteral(" bytes, ") +
        QString::number(width) + QStringLiteral(" w x ") + QString::number(height) + QStringLiteral(" h");
}

// Names only JPG, GIF, PNG and BMP and treats the rest as unknown: a TIFF of 2048 bytes at 10 by
// 20 reads "unknown type: 2048 bytes, 10 w x 20 h".
QString LoadedCaption(const QByteArray &format, qint64 bytes, int width, int height)
{
    QString kind = PreviewKind(format);
    if (kind != QLatin1String("JPG: ") && kind != QLatin1String("GIF: ") && kind != QLatin1String("PNG: ") &&
        kind != QLatin1String("BMP: "))
        kind = QStringLiteral("unknown type: ");
    return kind + QString::number(bytes) + QStringLiteral(" bytes, ") + QString::number(width) +
        QStringLiteral(" w x ") + QString::number(height) + QStringLiteral(" h");
}

} // namespace PictureRules
