/*
 * Keeps rich text from reading files its markup names, and bounds what a paste may bring in. A
 * picture name the document has no resource for ends in loadResource, which decodes "data:"
 * addresses through DecodePicture and answers other names with one shared placeholder. A paste
 * runs through insertFromMimeData: a lone picture is stored in the document first and then
 * inserted, markup goes in once HtmlProblem finds nothing against it, and plain text is the
 * fallback. HtmlProblem relies on NestingDepth, a light scan over a stack of open element names
 * that builds no document.
 */
#include "outsidetext.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <array>
#include <vector>

namespace OutsideText {

namespace {

bool isOneOf(QStringView name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Elements that take no end tag and hold nothing.
bool isEmptyElement(QStringView name)
{
    return isOneOf(name,
                   { "area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img", "input", "isindex",
                     "keygen", "link", "meta", "param", "source", "track", "wbr" });
}

// Elements whose content is text up to their end tag, whatever it looks like.
bool isRawTextElement(QStringView name)
{
    return isOneOf(name, { "script", "style", "textarea", "title", "xmp" });
}

// Blocks whose start ends an open paragraph.
bool endsParagraph(QStringView name)
{
    return isOneOf(name,
                   { "address", "blockquote", "center", "div", "dl", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "p",
                     "pre", "table", "ul" });
}

bool isNameChar(QChar c)
{
    // Letters and digits of any script pass here; NestingDepth itself asks that the first
    // character be a letter, so "<3" stays text.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

QByteArray formatOfMimeType(const QByteArray &mime)
{
    // This table is the full set of types a data address may carry. A type absent from it, such as
    // image/svg+xml, yields an empty format and so no picture. The keys are lower case to match
    // the lowered header.
    static const std::array<std::pair<const char *, const char *>, 6> known { {
        { "image/png", "png" },
        { "image/jpeg", "jpeg" },
        { "image/jpg", "jpeg" },
        { "image/gif", "gif" },
        { "image/bmp", "bmp" },
        { "image/webp", "webp" },
    } };
    for (const auto &[type, format] : known)
        if (mime == type)
            return format;
    return {};
}

// The picture a "data:" address carries; a null image for anything else.
QImage pictureOfDataAddress(const QUrl &address)
{
    // The encoded form keeps percent escapes, so the first bare comma parts header from payload;
    // the payload is unescaped only after the cut.
    const QByteArray encoded = address.toEncoded();
    const qsizetype comma = encoded.indexOf(',');
    // "data:" fills places 0 to 4, so a comma at 5 means an empty header; that passes here and
    // fails below for want of a known type. A missing comma (-1) stops here.
    if (comma < 5)
        return {};
    const QByteArray header = encoded.mid(5, comma - 5).toLower();
    const bool base64 = header.endsWith(";base64");
    // "image/png;base64" is cut at place 9, leaving "image/png".
    const QByteArray format =
        formatOfMimeType(header.left(header.indexOf(';') < 0 ? header.size() : header.indexOf(';')).trimmed());
    if (format.isEmpty())
        return {};
    // Percent escapes are undone before base64, since "+", "/" and "=" may be written as "%2B",
    // "%2F" and "%3D".
    QByteArray payload = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
    if (base64)
        payload = QByteArray::fromBase64(payload);
    return DecodePicture(payload, format);
}

// The text a piece of markup shows, roughly: its tags taken out.
QString visibleText(const QString &html)
{
    // '<img src="a.png">&nbsp;' comes out empty, which is how a picture copied alone is told from
    // text. The content of a style element stays and counts as text.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>|&nbsp;|&#160;"));
    QString text = html;
    text.replace(tags, QString());
    return text.trimmed();
}

} // namespace

QImage RefusedPicture()
{
    // Drawn once and then shared: copies of one QImage have the same cache key, and
    // IsRefusedPicture depends on that. Drawing a new image on each call would break it.
    static const QImage picture = [] {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xe8, 0xe8, 0xe8));
        QPainter p(&image);
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
        // A one-pixel pen covers places 0 to 23, the whole edge of the 24-pixel image.
        // Antialiasing is switched on only afterwards, which keeps the frame sharp.
        p.drawRect(0, 0, 23, 23);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xc0, 0x00, 0x00), 2));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        p.end();
        return image;
    }();
    return picture;
}

bool IsRefusedPicture(const QVariant &resource)
{
    // The type is tested first because value<QImage>() might convert something else or give a null
    // image. The key compares identity, not pixels: another picture that looks the same does not
    // match, nor does a copy that was painted on.
    return resource.metaType().id() == QMetaType::QImage &&
        resource.value<QImage>().cacheKey() == RefusedPicture().cacheKey();
}

QImage DecodePicture(const QByteArray &bytes, const QByteArray &format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    // With a format given only its reader is used, so bytes that do not fit the stated type give a
    // null image instead of being tried as something else.
    reader.setAutoDetectImageFormat(format.isEmpty());
    // With no format named this is what the content tells, otherwise the name given. The prefix
    // test catches "svgz" as well as "svg", before read() draws anything.
    const QByteArray found = reader.format().toLower();
    if (found.isEmpty() || found.startsWith("svg"))
        return {};
    return reader.read();
}

// Goes from "<" to "<" in one pass, with the open names kept as views into `html`. For
// "<div><p>a<p>b</div>" the depths are 1, 2 and 2, as the second p ends the first: the result is 2
// and the sum 5.
int NestingDepth(QStringView html, int stopAbove, qint64 *nesting)
{
    std::vector<QStringView> open; // the names of the elements open, outermost first
    const auto same = [](QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    int deepest = 0;
    qint64 total = 0;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= n)
            break;
        i = lt + 1;
        const QChar c = html[i];
        if (c == u'!') {
            // A comment, or a declaration such as <!DOCTYPE ...>.
            if (html.sliced(i).startsWith(u"!--")) {
                const qsizetype end = html.indexOf(u"-->", i + 3);
                // A comment that is never closed takes the rest of the text with it, so nothing
                // after it is counted.
                i = end < 0 ? n : end + 3;
            } else {
                const qsizetype end = html.indexOf(u'>', i);
                i = end < 0 ? n : end + 1;
            }
            continue;
        }
        if (c == u'?') {
            const qsizetype end = html.indexOf(u'>', i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const bool closing = c == u'/';
        const qsizetype nameStart = closing ? i + 1 : i;
        qsizetype nameEnd = nameStart;
        while (nameEnd < n && isNameChar(html[nameEnd]))
            ++nameEnd;
        // The position already stands just past the "<", so the search resumes there and a real
        // tag later on is still found.
        if (nameEnd == nameStart || !html[nameStart].isLetter())
            continue; // a "<" of the text
        const QStringView name = html.sliced(nameStart, nameEnd - nameStart);
        // The rest of the tag, its quoted values included.
        qsizetype j = nameEnd;
        // Null while outside quotes. Inside them a ">" belongs to the value, as in <a
        // title="a>b">, and so does the other kind of quote.
        QChar quote;
        bool selfClosing = false;
        while (j < n) {
            const QChar d = html[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == u'"' || d == u'\'') {
                quote = d;
            } else if (d == u'>') {
                selfClosing = j > nameEnd && html[j - 1] == u'/';
                break;
            }
            ++j;
        }
        // A start tag cut off by the end of the text is still counted below; the loop then ends.
        i = j < n ? j + 1 : n;
        if (closing) {
            // Searched from the innermost outwards: "</div>" over div, b, i drops all three. An
            // end tag that matches nothing open leaves the stack alone.
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (same(*it, name)) {
                    // base() lies one element past the one a reverse iterator points at; without
                    // next() the matched element would stay open.
                    open.erase(std::next(it).base(), open.end());
                    break;
                }
            }
            continue;
        }
        if (isEmptyElement(name) || selfClosing)
            continue;
        if (isRawTextElement(name)) {
            // Its text runs to its end tag.
            qsizetype end = i;
            for (;;) {
                end = html.indexOf(u"</", end);
                if (end < 0 || html.sliced(end + 2).startsWith(name, Qt::CaseInsensitive))
                    break;
                end += 2;
            }
            // Stops at the end tag, not past it. The next round reads it as a closing tag without
            // a partner, because these elements are never pushed.
            i = end < 0 ? n : end;
            continue;
        }
        // Ends a reader takes as given: the element before of the same kind, or a paragraph that
        // a block follows.
        if (!open.empty()) {
            const QStringView top = open.back();
            const bool sameKind = same(top, name) || (isOneOf(name, { "dt", "dd" }) && isOneOf(top, { "dt", "dd" })) ||
                (isOneOf(name, { "td", "th" }) && isOneOf(top, { "td", "th" }));
            // Only the innermost element is looked at: in <li><ul><li> the top is ul, so the inner
            // li nests and does not end the outer one.
            if ((sameKind && isOneOf(name, { "li", "p", "dt", "dd", "tr", "td", "th", "option" })) ||
                (same(top, u"p") && endsParagraph(name))) {
                open.pop_back();
            } else if (same(name, u"tr") && isOneOf(top, { "td", "th" }) && open.size() >= 2 &&
                       same(open[open.size() - 2], u"tr")) {
                open.resize(open.size() - 2);
            }
        }
        open.push_back(name);
        deepest = std::max(deepest, int(open.size()));
        total += qint64(open.size());
        // Each push adds at most one level, so the result does not exceed the limit by more than
        // one. After this stop the sum covers only the elements read so far.
        if (deepest > stopAbove)
            break;
    }
    if (nesting)
        *nesting = total;
    return deepest;
}

QString HtmlProblem(QStringView html, qsizetype maxChars, qint64 maxNesting)
{
    // Length is tested first, as it costs nothing and spares the scan a text that is refused
    // anyway.
    if (html.size() > maxChars) {
        if (maxChars >= 1024 * 1024)
            return QStringLiteral("The text holds more than %1 million characters.").arg(maxChars / (1024 * 1024));
        return QStringLiteral("The text holds more than %1 characters.").arg(maxChars);
    }
    qint64 nesting = 0;
    if (NestingDepth(html, kMaxNestingDepth, &nesting) > kMaxNestingDepth)
        return QStringLiteral("The text is nested more deeply than %1 levels.").arg(kMaxNestingDepth);
    // A negative limit turns this test off. The scan has not stopped early when control gets here,
    // so the sum is that of the whole text.
    if (maxNesting >= 0 && nesting > maxNesting)
        return QStringLiteral("The text holds too many deeply nested parts.");
    return {};
}

QString PlainTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QString lines = text;
    // Pairs go first; otherwise "a\r\nb" would turn into two line breaks, which the conversion
    // below takes for a new paragraph.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Qt::convertFromPlainText(lines, Qt::WhiteSpaceNormal);
}

} // namespace OutsideText

// ---- The document ---------------------------------------------------------------------------

TOutsideTextDocument::TOutsideTextDocument(QObject *parent)
    : QTextDocument(parent)
{ }

QVariant TOutsideTextDocument::loadResource(int type, const QUrl &name)
{
    // Reached only for names the document holds no resource of (addResource).
    if (type != QTextDocument::ImageResource)
        return {}; // a style sheet the markup names is not read
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        // Failures are cached too, as null images: a broken address is decoded once and shows the
        // placeholder from then on.
        auto it = m_inline.constFind(name);
        if (it == m_inline.constEnd())
            it = m_inline.insert(name, OutsideText::pictureOfDataAddress(name));
        if (!it->isNull())
            return *it;
    }
    // Never empty: Qt reads the named file itself when the document has no picture to give.
    return OutsideText::RefusedPicture();
}

// ---- The editor -----------------------------------------------------------------------------

TOutsideTextEdit::TOutsideTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    // Takes the place of the plain document QTextEdit makes for itself, whose loadResource would
    // read local files. The editor, as parent, owns it.
    setDocument(new TOutsideTextDocument(this));
}

bool TOutsideTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // QTextEdit does not take data that holds just a picture, so that case is added here to match
    // insertFromMimeData.
    return source && (QTextEdit::canInsertFromMimeData(source) || source->hasImage());
}

void TOutsideTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    const bool markup =
        acceptRichText() && (source->hasHtml() || source->hasFormat(QStringLiteral("application/x-qrichtext")));
    // Qt's own rich text format is preferred to HTML. The meta tag tells Qt's reader that the
    // markup was written by Qt.
    const QString html = !markup ? QString()
        : source->hasFormat(QStringLiteral("application/x-qrichtext"))
        ? QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") +
            QString::fromUtf8(source->data(QStringLiteral("application/x-qrichtext")))
        : source->html();

    // A picture copied on its own: the picture the data carries (its markup only names it).
    if (source->hasImage() && source->text().trimmed().isEmpty() &&
        (!markup || (html.size() <= OutsideText::kMaxPastedChars && OutsideText::visibleText(html).isEmpty()))) {
        // Data may announce a picture and deliver none; the paste then goes on with its markup or
        // text.
        const QImage picture = qvariant_cast<QImage>(source->imageData());
        if (!picture.isNull()) {
            static int pasted = 0;
            // The counter parts two pastes within one millisecond; the time parts names from
            // different runs, as the counter starts over with each.
            const QString name = QStringLiteral("pasted:%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++pasted);
            // Stored before it is inserted, so that the layout finds the name in the document and
            // does not get the placeholder from loadResource.
            document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
            QTextImageFormat f;
            f.setName(name);
            f.setWidth(picture.width());
            f.setHeight(picture.height());
            QTextCursor c = textCursor();
            c.insertImage(f);
            setTextCursor(c);
            ensureCursorVisible();
            return;
        }
    }
    if (markup) {
        if (OutsideText::HtmlProblem(html, OutsideText::kMaxPastedChars, OutsideText::kMaxPastedNesting).isEmpty()) {
            // Any pictures it names show as refused, unless they are this document's own.
            QTextCursor c = textCursor();
            // The document is passed as resource provider, so a style sheet the markup links is
            // asked of loadResource, which gives nothing.
            c.insertFragment(QTextDocumentFragment::fromHtml(html, document()));
            setTextCursor(c);
            ensureCursorVisible();
            return;
        }
        // Too long or too deep to read while the window waits: its plain text, where it has one.
        const QString text = source->text();
        if (!text.isEmpty()) {
            QTextCursor c = textCursor();
            c.insertText(text);
            setTextCursor(c);
            ensureCursorVisible();
        }
        // Returns even when there was no text to insert: going on would hand the refused markup to
        // QTextEdit, which reads it without these limits.
        return;
    }
    // Markdown (taken when it is the data's first form) within the same limit of length.
    const QStringList formats = source->formats();
    if (!formats.isEmpty() && formats.first() == QLatin1String("text/markdown") &&
        source->data(QStringLiteral("text/markdown")).size() > OutsideText::kMaxPastedChars) {
        QTextCursor c = textCursor();
        c.insertText(source->text());
        setTextCursor(c);
        ensureCursorVisible();
        return;
    }
    // The markup branch has returned by now, so what remains is plain text or Markdown within the
    // limit.
    QTextEdit::insertFromMimeData(source);
}

void GuardTextView(QTextEdit *view)
{
    // The new document is empty, so this has to come before the view is given its text.
    view->setDocument(new TOutsideTextDocument(view));
}
