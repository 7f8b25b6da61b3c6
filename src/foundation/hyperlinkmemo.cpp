/*
 * Keeps the addresses in a rich-text memo marked as links and reports presses on them. Each text
 * change runs a full pass that clears the old link marks, searches the plain text and formats what
 * it finds as anchors. The mouse handlers rely only on those anchors: a move picks the pointer
 * shape, and a left press selects the whole link and emits its text.
 */
#include "hyperlinkmemo.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TRichEditHyperlink::TRichEditHyperlink(QWidget *parent)
    : TOutsideTextEdit(parent)
{
    setAcceptRichText(true);
    connect(this, &QTextEdit::textChanged, this, &TRichEditHyperlink::DetectURLs);
}

QList<QPair<int, int>> TRichEditHyperlink::FindURLs(const QString &text)
{
    static const QRegularExpression url(
        QStringLiteral("(?:\\b(?:https?|ftp|file|mailto|news|nntp|telnet|gopher|wais|prospero|notes|callto):"
                       "|\\bwww\\.)[^\\s<>\"]+"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QPair<int, int>> found;
    auto it = url.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int length = int(m.capturedLength());
        // Punctuation that ends a sentence does not belong to the address.
        while (length > 0 && QStringLiteral(".,;:!?)]'").contains(text.at(m.capturedStart() + length - 1)))
            --length;
        if (length > 0)
            found << qMakePair(int(m.capturedStart()), length);
    }
    return found;
}

void TRichEditHyperlink::DetectURLs()
{
    // Applying formats makes the text edit emit textChanged again, which would call this method
    // without end. The flag is therefore cleared only after endEditBlock, when the changes are
    // announced.
    if (m_detecting)
        return;
    m_detecting = true;
    QTextDocument *doc = document();
    const QString text = doc->toPlainText();
    QTextCursor c(doc);
    c.beginEditBlock();
    // Take the marks off everything, then mark the addresses found now.
    c.select(QTextCursor::Document);
    // Merging changes only the properties set here, so bold or font size survive. Underlines, text
    // colours and anchors that came with pasted rich text are lost.
    QTextCharFormat plain;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    plain.setFontUnderline(false);
    plain.setForeground(palette().brush(QPalette::Text));
    c.mergeCharFormat(plain);
    const auto urls = FindURLs(text);
    for (const auto &u : urls) {
        // Offsets in the plain text serve as cursor positions, as each document character gives
        // one character of it.
        QTextCursor link(doc);
        link.setPosition(u.first);
        link.setPosition(u.first + u.second, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setAnchor(true);
        f.setAnchorHref(text.mid(u.first, u.second));
        f.setFontUnderline(true);
        f.setForeground(palette().brush(QPalette::Link));
        link.mergeCharFormat(f);
    }
    c.endEditBlock();
    m_detecting = false;
}

void TRichEditHyperlink::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QString href = anchorAt(event->position().toPoint());
        if (!href.isEmpty()) {
            try {
                // Select the whole link and report its text.
                QTextCursor c = cursorForPosition(event->position().toPoint());
                const QString text = document()->toPlainText();
                int start = c.position();
                int end = start;
                // charFormat describes the character before the cursor, so the probe steps over
                // the character at pos to read that one's link.
                const auto hrefAt = [this](int pos) {
                    QTextCursor probe(document());
                    probe.setPosition(pos);
                    probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
                    return probe.charFormat().anchorHref();
                };
                // Grows the range both ways while the target stays the same. For a link at 5 to 15
                // pressed at 8, start goes down to 5 and end up to 15.
                while (start > 0 && hrefAt(start - 1) == href)
                    --start;
                while (end < text.size() && hrefAt(end) == href)
                    ++end;
                QTextCursor sel(document());
                sel.setPosition(start);
                sel.setPosition(end, QTextCursor::KeepAnchor);
                setTextCursor(sel);
                Q_EMIT OnURLClick(sel.selectedText());
            } catch (const std::exception &) { }
        }
    }
    // Reached for every press, on a link or not, and after the signal has been emitted.
    QTextEdit::mousePressEvent(event);
}

void TRichEditHyperlink::mouseMoveEvent(QMouseEvent *event)
{
    viewport()->setCursor(anchorAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    QTextEdit::mouseMoveEvent(event);
}
