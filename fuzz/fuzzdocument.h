#pragma once

// For the word processor's document targets: a document that reads nothing from outside, and
// the text a document keeps through its writers.

#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace Fuzz {

// A document that takes its pictures from the file alone: nothing is looked up on the disk by
// the name a file gives.
class TFileOnlyDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// The text a document keeps through the writer: what the writer puts out of each character,
// without the blanks, line ends and table and picture marks two documents may set apart.
inline QString keptText(const QTextDocument &doc)
{
    QString out;
    for (const QChar c : doc.toRawText()) {
        const char16_t u = c.unicode();
        if (c.isSpace() || u < 0x20 || u == QChar::ObjectReplacementCharacter || u == 0xFDD0 || u == 0xFDD1 ||
            u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == QChar::Nbsp)
            continue;
        out += c;
    }
    return out;
}

} // namespace Fuzz
