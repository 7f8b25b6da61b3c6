#include "wpdocfile.h"

#include "documentstable.h"
#include "platform/atomicfile.h"
#include "platform/outsidetext.h"
#include "wpreadprogress.h"
#include "wprtf.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

namespace WPDocFile {

namespace {

// The limits of a document file: a damaged or hostile file cannot make the program claim memory
// or time without end. The whole file is read first (regular files only) and refused past its
// format's limit; a .cwp is then unpacked in memory, part by part within limits of its own.
constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kMaxCwpFile = 256 * kMB;
constexpr qint64 kMaxRtfFile = 64 * kMB;
constexpr qint64 kMaxTextFile = 64 * kMB;
constexpr qint64 kMaxDocFile = 64 * kMB; // a Word document, handed to the converter
constexpr qint64 kMaxMimeTypeEntry = 256;
constexpr qint64 kMaxMetaEntry = 64 * 1024;
constexpr qint64 kMaxContentEntry = 16 * kMB; // the document's text as HTML
constexpr qint64 kMaxPictureEntry = 64 * kMB;
constexpr qint64 kMaxPicturesTotal = 256 * kMB;
constexpr int kMaxEntries = 10000;
constexpr double kMaxMargin = 20000 / 15.0; // pixels: 20,000 twips

// An open zip of the documents module over the file's bytes, closed when it goes.
struct TZip
{
    const DocumentsTable *module = nullptr;
    const QByteArray bytes; // the zip reads them where they are
    void *zip = nullptr;
    TZip(const DocumentsTable *m, const QByteArray &fileBytes)
        : module(m)
        , bytes(fileBytes)
        , zip(m->zipOpenBytes(bytes))
    { }
    ~TZip()
    {
        if (zip)
            module->zipClose(zip);
    }
    TZip(const TZip &) = delete;
    TZip &operator=(const TZip &) = delete;
    bool read(const char *name, qint64 maxSize, QByteArray *out) const
    {
        return module->zipRead(zip, name, maxSize, out);
    }
};

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / kMB);
}

bool cancelled(TDocReadProgress *progress, QString *error)
{
    if (!progress || !progress->cancelled())
        return false;
    *error = QStringLiteral("The reading was cancelled.");
    return true;
}

void report(TDocReadProgress *progress, double fraction)
{
    if (progress)
        progress->set(fraction);
}

// The document's text and pictures into `doc`, which the markup cannot make read anything: the
// pictures are its own before the text names them, every other name is refused.
void setCwpContent(TOutsideTextDocument &doc, const QString &html, const QList<QPair<QString, QImage>> &pictures)
{
    for (const auto &[name, picture] : pictures)
        doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    doc.setHtml(html);
}

bool loadCwp(QTextDocument &doc, const QByteArray &file, QString *error, TDocReadProgress *progress)
{
    QString why;
    const DocumentsTable *module = DocumentsModule(&why);
    if (!module) {
        *error = QStringLiteral("CorvalWP documents cannot be read: ") + why;
        return false;
    }
    const TZip z(module, file);
    if (!z.zip) {
        *error = QStringLiteral("The file is not a CorvalWP document.");
        return false;
    }
    const QList<QByteArray> names = z.module->zipNames(z.zip);
    if (names.size() > kMaxEntries) {
        *error = QStringLiteral("The file holds more than %1 parts: it is not a CorvalWP document.").arg(kMaxEntries);
        return false;
    }
    QByteArray mime;
    QByteArray meta;
    QByteArray html;
    if (!z.read("mimetype", kMaxMimeTypeEntry, &mime) || mime.trimmed() != kCwpMimeType) {
        *error = QStringLiteral("The file is not a CorvalWP document, or it is damaged.");
        return false;
    }
    if (!z.read("meta.json", kMaxMetaEntry, &meta)) {
        *error = QStringLiteral("The file is not a CorvalWP document, or it is damaged (its settings are missing or "
                                "larger than %1 KB).")
                     .arg(kMaxMetaEntry / 1024);
        return false;
    }
    if (!z.read("content.html", kMaxContentEntry, &html)) {
        *error = QStringLiteral("The file is not a CorvalWP document, or it is damaged (its text is missing or larger "
                                "than %1 MB).")
                     .arg(megabytes(kMaxContentEntry));
        return false;
    }
    const QJsonObject m = QJsonDocument::fromJson(meta).object();
    if (m.value(QStringLiteral("version")).toInt() > kCwpVersion) {
        *error = QStringLiteral("The document was written by a newer version of Corvalon.");
        return false;
    }
    report(progress, 0.15);
    // The pictures of the archive: the only pictures the text may show.
    QList<QPair<QString, QImage>> pictures;
    qint64 picturesTotal = 0;
    for (const QByteArray &name : names) {
        if (!name.startsWith("Pictures/"))
            continue;
        if (cancelled(progress, error))
            return false;
        QByteArray bytes;
        if (!z.read(name.constData(), kMaxPictureEntry, &bytes)) {
            *error = QStringLiteral("A picture of the document is damaged, or larger than %1 MB.")
                         .arg(megabytes(kMaxPictureEntry));
            return false;
        }
        picturesTotal += bytes.size();
        if (picturesTotal > kMaxPicturesTotal) {
            *error = QStringLiteral("The pictures of the document are larger than %1 MB together.")
                         .arg(megabytes(kMaxPicturesTotal));
            return false;
        }
        // A picture that cannot be read is left out: its place shows the placeholder.
        const QImage picture = OutsideText::DecodePicture(bytes, "png");
        if (!picture.isNull())
            pictures.append({ QString::fromUtf8(name), picture });
    }
    report(progress, 0.4);
    const QString text = QString::fromUtf8(html);
    const QString problem = OutsideText::HtmlProblem(text, kMaxContentEntry);
    if (!problem.isEmpty()) {
        *error = QStringLiteral("The document cannot be shown: ") + problem;
        return false;
    }
    if (cancelled(progress, error))
        return false;
    report(progress, 0.45);
    if (auto *guarded = qobject_cast<TOutsideTextDocument *>(&doc)) {
        setCwpContent(*guarded, text, pictures);
    } else {
        // Read in a document that reads nothing the markup names, then copied over.
        TOutsideTextDocument scratch;
        setCwpContent(scratch, text, pictures);
        if (cancelled(progress, error))
            return false;
        QTextCursor(&doc).insertFragment(QTextDocumentFragment(&scratch));
        doc.rootFrame()->setFrameFormat(scratch.rootFrame()->frameFormat());
        for (const auto &[name, picture] : pictures)
            doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    }
    if (cancelled(progress, error))
        return false;
    report(progress, 0.95);
    const QJsonObject margins = m.value(QStringLiteral("margins")).toObject();
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    // The page's background is the one the settings give: a background the markup names is not
    // the document's.
    ff.clearBackground();
    doc.rootFrame()->setFrameFormat(ff);
    const QJsonObject background = m.value(QStringLiteral("background")).toObject();
    const QColor colour(background.value(QStringLiteral("color")).toString());
    const QString pictureEntry = background.value(QStringLiteral("picture")).toString();
    const QImage picture = pictureEntry.isEmpty() ? QImage() : PictureOf(doc, pictureEntry);
    if (!picture.isNull() || colour.isValid()) {
        ff.setBackground(picture.isNull() ? QBrush(colour) : QBrush(picture));
        doc.rootFrame()->setFrameFormat(ff);
    }
    if (!margins.isEmpty()) {
        // Within what a page can have (as the RTF reader takes them).
        const auto margin = [&](const char *side, qreal now) {
            const double v = margins.value(QLatin1String(side)).toDouble(now);
            return std::isfinite(v) ? std::clamp(v, 0.0, kMaxMargin) : now;
        };
        ff.setLeftMargin(margin("left", ff.leftMargin()));
        ff.setTopMargin(margin("top", ff.topMargin()));
        ff.setRightMargin(margin("right", ff.rightMargin()));
        ff.setBottomMargin(margin("bottom", ff.bottomMargin()));
        doc.rootFrame()->setFrameFormat(ff);
    }
    doc.markContentsDirty(0, doc.characterCount());
    return true;
}

bool saveCwp(const QTextDocument &doc, const QString &path, QString *error)
{
    // A copy of the document whose pictures name their entries in the file. Its parent is the
    // document, which answers for the pictures the copy does not hold.
    std::unique_ptr<QTextDocument> copy(doc.clone(const_cast<QTextDocument *>(&doc)));
    QHash<QString, QString> entryFor; // picture name in the document -> entry name
    QList<QPair<QString, QByteArray>> pictures;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QString name = image.name();
            QString entry = entryFor.value(name);
            if (entry.isEmpty()) {
                const QImage picture = PictureOf(doc, name);
                if (picture.isNull())
                    continue; // a picture the document does not hold (a refused name) is kept by its name only
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                picture.save(&buffer, "PNG");
                entry = QStringLiteral("Pictures/%1.png").arg(pictures.size() + 1);
                entryFor.insert(name, entry);
                pictures.append({ entry, png });
            }
            image.setName(entry);
            QTextCursor c(copy.get());
            c.setPosition(fragment.position());
            c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(image);
        }
    }
    const QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    // The page's background: a colour, or a picture repeated over the page kept beside the text's
    // pictures. The rich text cannot carry it once the page has margins of its own.
    QJsonObject background;
    if (ff.background().style() == Qt::SolidPattern) {
        background.insert(QStringLiteral("color"), ff.background().color().name());
    } else if (ff.background().style() == Qt::TexturePattern) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (ff.background().textureImage().save(&buffer, "PNG")) {
            background.insert(QStringLiteral("picture"), QStringLiteral("Pictures/background.png"));
            pictures.append({ QStringLiteral("Pictures/background.png"), png });
        }
    }
    QJsonObject margins { { QStringLiteral("left"), ff.leftMargin() },
                          { QStringLiteral("top"), ff.topMargin() },
                          { QStringLiteral("right"), ff.rightMargin() },
                          { QStringLiteral("bottom"), ff.bottomMargin() } };
    QJsonObject meta { { QStringLiteral("format"), QStringLiteral("CorvalWP") },
                       { QStringLiteral("version"), kCwpVersion },
                       { QStringLiteral("margins"), margins } };
    if (!background.isEmpty())
        meta.insert(QStringLiteral("background"), background);
    const QByteArray metaBytes = QJsonDocument(meta).toJson();
    const QByteArray html = copy->toHtml().toUtf8();

    // The zip is made in memory and written in one go, so a failed write leaves the old file.
    QString why;
    const DocumentsTable *module = DocumentsModule(&why);
    if (!module) {
        *error = QStringLiteral("CorvalWP documents cannot be written: ") + why;
        return false;
    }
    QList<TZipPackEntry> entries { { QStringLiteral("mimetype"), QByteArray(kCwpMimeType), true },
                                   { QStringLiteral("meta.json"), metaBytes, false },
                                   { QStringLiteral("content.html"), html, false } };
    for (const auto &p : pictures)
        entries.append({ p.first, p.second, true });
    QByteArray bytes;
    if (!module->zipPack(entries, &bytes)) {
        *error = QStringLiteral("The document could not be packed.");
        return false;
    }
    if (!writeFileAtomically(path, bytes)) {
        *error = QStringLiteral("The file could not be written.");
        return false;
    }
    return true;
}

// A Word document's text, one line a paragraph, as the antiword converter reads it. The file
// is handed over as an argument of its own (no shell), by its absolute path, once it is known to
// be a regular file within the limit.
bool readDoc(QTextDocument &doc, const QString &path, QString *error, TDocReadProgress *progress)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("The file does not exist.");
        return false;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened).");
        return false;
    }
    if (info.size() > kMaxDocFile) {
        *error = QStringLiteral("The file is larger than %1 MB.").arg(megabytes(kMaxDocFile));
        return false;
    }
    if (!info.isReadable()) {
        *error = QStringLiteral("The file could not be read.");
        return false;
    }
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("antiword"));
    if (converter.isEmpty()) {
        *error = QStringLiteral("No converter for Word documents (antiword) is installed.");
        return false;
    }
    QProcess p;
    p.start(converter,
            { QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), QStringLiteral("-w"), QStringLiteral("0"),
              info.absoluteFilePath() });
    // A minute at most, and no longer than the reader is wanted.
    bool finished = false;
    for (int waited = 0; waited < 60000 && !finished; waited += 100) {
        if (progress && progress->cancelled())
            break;
        finished = p.waitForFinished(100) || p.state() == QProcess::NotRunning;
    }
    if (!finished) {
        p.kill();
        p.waitForFinished(5000);
        if (cancelled(progress, error))
            return false;
        *error = QStringLiteral("The Word document could not be converted.");
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString why = QString::fromUtf8(p.readAllStandardError()).trimmed();
        *error = QStringLiteral("The Word document could not be converted.") +
            (why.isEmpty() ? QString() : QStringLiteral("\r") + why);
        return false;
    }
    doc.setPlainText(DocConverterText(p.readAllStandardOutput()));
    return true;
}

} // namespace

TFormat FormatForPath(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("cwp"))
        return TFormat::Native;
    if (ext == QLatin1String("rtf"))
        return TFormat::Rtf;
    if (ext == QLatin1String("doc"))
        return TFormat::Doc;
    return TFormat::Text;
}

bool DocConverterAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("antiword")).isEmpty();
}

QString DocConverterText(const QByteArray &output)
{
    QString text = QString::fromUtf8(output);
    while (text.endsWith(u'\n'))
        text.chop(1);
    while (text.startsWith(u'\n'))
        text.remove(0, 1);
    return text;
}

QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (!utf8.hasError())
        return text;
    return Cp1252ToString(bytes);
}

namespace {

// A document just read starts its history here, unmodified. The document tells "modified" by
// comparing its undo position with the position it was last saved at; dropping the history
// moves the one and not the other when the flag is clear already (the RTF reader clears it),
// and the next edit block, even the spell marks' first re-highlighting, then found the document
// modified. Setting the flag and clearing it again puts both at the start of the history.
void startHistory(QTextDocument &doc)
{
    doc.clearUndoRedoStacks();
    doc.setModified(true);
    doc.setModified(false);
}

} // namespace

bool Load(QTextDocument &doc, const QString &path, TFormat format, QString *error)
{
    return Load(doc, path, format, error, nullptr);
}

bool Load(QTextDocument &doc, const QString &path, TFormat format, QString *error, TDocReadProgress *progress)
{
    QString ignored;
    QString &err = error ? *error : ignored;
    doc.clear();
    if (format == TFormat::Doc) {
        const bool read = readDoc(doc, path, &err, progress);
        startHistory(doc);
        return read;
    }
    const qint64 limit = MaxFileSize(format);
    const FileRead file = readOutsideFile(path, limit);
    if (!file.ok()) {
        err = fileReadProblem(file, limit);
        return false;
    }
    if (cancelled(progress, &err))
        return false;
    report(progress, 0.1);
    bool read = false;
    if (format == TFormat::Native) {
        read = loadCwp(doc, file.bytes, &err, progress);
    } else if (format == TFormat::Rtf) {
        read = ReadRtf(doc, file.bytes, &err, progress);
    } else {
        doc.setPlainText(DecodeText(file.bytes));
        read = !cancelled(progress, &err);
    }
    // A document just read cannot be undone.
    startHistory(doc);
    report(progress, 1);
    return read;
}

qint64 MaxFileSize(TFormat format)
{
    switch (format) {
    case TFormat::Native:
        return kMaxCwpFile;
    case TFormat::Rtf:
        return kMaxRtfFile;
    case TFormat::Doc:
        return kMaxDocFile;
    case TFormat::Text:
        break;
    }
    return kMaxTextFile;
}

bool Save(const QTextDocument &doc, const QString &path, TFormat format, QString *error)
{
    QString ignored;
    QString &err = error ? *error : ignored;
    if (format == TFormat::Native)
        return saveCwp(doc, path, &err);
    if (format == TFormat::Doc) {
        err = QStringLiteral("Word documents cannot be written: save the document as a .cwp or .rtf file.");
        return false;
    }
    const QByteArray bytes = format == TFormat::Rtf ? WriteRtf(doc) : doc.toPlainText().toUtf8();
    if (!writeFileAtomically(path, bytes)) {
        err = QStringLiteral("The file could not be written.");
        return false;
    }
    return true;
}

QImage PictureOf(const QTextDocument &doc, const QString &name)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (OutsideText::IsRefusedPicture(v))
        return {};
    if (v.metaType().id() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.metaType().id() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.metaType().id() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

} // namespace WPDocFile
