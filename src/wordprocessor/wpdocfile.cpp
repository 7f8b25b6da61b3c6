#include "wpdocfile.h"

#include "documentstable.h"
#include "platform/atomicfile.h"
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
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

#include <memory>

namespace WPDocFile {

namespace {

// No part of a document file is read past this size: a damaged or hostile zip cannot make the
// program claim memory without end.
constexpr qint64 kMaxEntrySize = 256ll * 1024 * 1024;

// An open zip of the documents module, closed when it goes.
struct TZip
{
    const DocumentsTable *module = nullptr;
    void *zip = nullptr;
    TZip(const DocumentsTable *m, const QString &path)
        : module(m)
        , zip(m->zipOpen(path))
    { }
    ~TZip()
    {
        if (zip)
            module->zipClose(zip);
    }
    TZip(const TZip &) = delete;
    TZip &operator=(const TZip &) = delete;
    bool read(const char *name, QByteArray *out) const { return module->zipRead(zip, name, kMaxEntrySize, out); }
};

bool loadCwp(QTextDocument &doc, const QString &path, QString *error)
{
    QString why;
    const DocumentsTable *module = DocumentsModule(&why);
    if (!module) {
        *error = QStringLiteral("CorvalWP documents cannot be read: ") + why;
        return false;
    }
    const TZip z(module, path);
    if (!z.zip) {
        *error = QStringLiteral("The file is not a CorvalWP document.");
        return false;
    }
    QByteArray mime;
    QByteArray meta;
    QByteArray html;
    if (!z.read("mimetype", &mime) || mime.trimmed() != kCwpMimeType || !z.read("meta.json", &meta) ||
        !z.read("content.html", &html)) {
        *error = QStringLiteral("The file is not a CorvalWP document, or it is damaged.");
        return false;
    }
    const QJsonObject m = QJsonDocument::fromJson(meta).object();
    if (m.value(QStringLiteral("version")).toInt() > kCwpVersion) {
        *error = QStringLiteral("The document was written by a newer version of Corvalon.");
        return false;
    }
    doc.setHtml(QString::fromUtf8(html));
    // The pictures the text names.
    for (const QByteArray &name : z.module->zipNames(z.zip)) {
        if (!name.startsWith("Pictures/"))
            continue;
        QByteArray bytes;
        if (!z.read(name.constData(), &bytes)) {
            *error = QStringLiteral("A picture of the document is damaged.");
            return false;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(QString::fromUtf8(name)), QImage::fromData(bytes, "PNG"));
    }
    const QJsonObject margins = m.value(QStringLiteral("margins")).toObject();
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    const QJsonObject background = m.value(QStringLiteral("background")).toObject();
    const QColor colour(background.value(QStringLiteral("color")).toString());
    const QString pictureEntry = background.value(QStringLiteral("picture")).toString();
    const QImage picture = pictureEntry.isEmpty() ? QImage() : PictureOf(doc, pictureEntry);
    if (!picture.isNull() || colour.isValid()) {
        ff.setBackground(picture.isNull() ? QBrush(colour) : QBrush(picture));
        doc.rootFrame()->setFrameFormat(ff);
    }
    if (!margins.isEmpty()) {
        ff.setLeftMargin(margins.value(QStringLiteral("left")).toDouble(ff.leftMargin()));
        ff.setTopMargin(margins.value(QStringLiteral("top")).toDouble(ff.topMargin()));
        ff.setRightMargin(margins.value(QStringLiteral("right")).toDouble(ff.rightMargin()));
        ff.setBottomMargin(margins.value(QStringLiteral("bottom")).toDouble(ff.bottomMargin()));
        doc.rootFrame()->setFrameFormat(ff);
    }
    doc.markContentsDirty(0, doc.characterCount());
    return true;
}

bool saveCwp(const QTextDocument &doc, const QString &path, QString *error)
{
    // A copy of the document whose pictures name their entries in the file.
    std::unique_ptr<QTextDocument> copy(doc.clone());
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
                    continue; // a picture the document cannot show is kept by its name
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
// is handed over as an argument of its own (no shell), by its absolute path.
bool readDoc(QTextDocument &doc, const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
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
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        *error = QStringLiteral("The Word document could not be converted.");
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString why = QString::fromUtf8(p.readAllStandardError()).trimmed();
        *error = QStringLiteral("The Word document could not be converted.") +
            (why.isEmpty() ? QString() : QStringLiteral("\r") + why);
        return false;
    }
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    while (text.endsWith(u'\n'))
        text.chop(1);
    while (text.startsWith(u'\n'))
        text.remove(0, 1);
    doc.setPlainText(text);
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
    QString ignored;
    QString &err = error ? *error : ignored;
    doc.clear();
    if (format == TFormat::Native) {
        const bool ok = loadCwp(doc, path, &err);
        startHistory(doc);
        return ok;
    }
    if (format == TFormat::Doc) {
        const bool read = readDoc(doc, path, &err);
        startHistory(doc);
        return read;
    }
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, &exists, &ok);
    if (!exists || !ok) {
        err = QStringLiteral("The file could not be read.");
        return false;
    }
    const bool read = format == TFormat::Rtf ? ReadRtf(doc, bytes, &err) : (doc.setPlainText(DecodeText(bytes)), true);
    // A document just read cannot be undone.
    startHistory(doc);
    return read;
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
    if (v.metaType().id() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.metaType().id() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.metaType().id() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

} // namespace WPDocFile
