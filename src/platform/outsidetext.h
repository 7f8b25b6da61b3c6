#pragma once

// Rich text from outside: a document file, what the clipboard or a drop brings, a feed's story.
// Its markup names pictures and style sheets by path or address, and Qt's text document reads
// whatever local file is so named when it lays the text out or parses it: a device that never
// ends (/dev/zero), a named pipe that never answers, a private file of the user, which a save
// then puts into the document. The document here reads none of them: a picture comes only from
// the document's own store (addResource: the pictures of a document's archive, the picture the
// user chose, a picture the clipboard carries itself) or from the markup itself (a "data:"
// address of a PNG, JPEG, GIF, BMP or WebP picture); every other name shows a placeholder, and
// style sheets named in the markup are not read.
#include <QImage>
#include <QString>
#include <QStringView>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

class QMimeData;

namespace OutsideText {

// Markup nested more deeply is refused: Qt's HTML reader spends time on every element that grows
// with its depth (100,000 nested <div> held the window for minutes), as the RTF reader stops.
inline constexpr int kMaxNestingDepth = 500;
// The most markup taken from the clipboard or a drop, which is read while the window waits (a
// page's script may put what it likes there when the user copies): the number of characters,
// and the depths of all its elements added up (the reader's time grows with both; at these
// limits it reads in under a second).
inline constexpr qsizetype kMaxPastedChars = 2 * 1024 * 1024;
inline constexpr qint64 kMaxPastedNesting = 8 * 1000 * 1000;

// The picture shown where the text names a picture it does not hold: a grey frame, a red cross.
QImage RefusedPicture();
// `resource` (a document's answer for a picture's name) is that placeholder: the name was refused
// and no picture of the document's own stands behind it.
bool IsRefusedPicture(const QVariant &resource);

// A picture from bytes that came from outside, in the format `format` names (or, empty, the one
// the bytes tell). Vector formats, whose files may name further files to draw, are not read.
QImage DecodePicture(const QByteArray &bytes, const QByteArray &format = {});

// The depth to which the elements of `html` nest, counted no further than `stopAbove` + 1.
// Elements that need no end tag (br, img, ...) and ends a reader takes as given (a new <li>
// ends the one before) are counted as HTML readers count them. `nesting`, when given, receives
// the depths of all elements counted, added up.
int NestingDepth(QStringView html, int stopAbove = kMaxNestingDepth, qint64 *nesting = nullptr);
// Why `html` is not read ("" when it is): more than `maxChars` characters, nested more deeply
// than kMaxNestingDepth, or (when `maxNesting` is given) with more nesting than that in all.
QString HtmlProblem(QStringView html, qsizetype maxChars, qint64 maxNesting = -1);

// `text` as a tool tip or label shows it word for word, whatever markup it holds: text that
// begins like markup ("<img src=...>") would otherwise be shown as rich text, and its pictures read.
QString PlainTip(const QString &text);

} // namespace OutsideText

// A text document that reads no file and no address a picture or style sheet of its markup names.
class TOutsideTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit TOutsideTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHash<QUrl, QImage> m_inline; // pictures of "data:" addresses, decoded once
};

// A text editor over such documents (its own, and any TOutsideTextDocument set on it). What is
// pasted or dropped into it is taken with the same rule: a picture the data carries itself goes
// in as a picture of the document; markup past the limits above goes in as its plain text.
class TOutsideTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TOutsideTextEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

// Gives `view` (a text browser showing text of outside origin) a document of the kind above.
void GuardTextView(QTextEdit *view);
