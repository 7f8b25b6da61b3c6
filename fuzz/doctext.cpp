// The word processor's text readers: a text file's bytes as text (UTF-8, UTF-16 with its mark,
// else Windows-1252), and a Word document's text as the converter puts it out.
//
// Input: the bytes of a text file, or of the converter's output.
// Invariants: text with a UTF-16 mark gives at most a character for every two bytes after it;
// other text a character for each byte at most, exactly one each when it is no UTF-8 (each byte
// is a Windows-1252 character); UTF-8 text gives back its bytes, without the mark (and a second
// mark right after it), when it is written as UTF-8 again. The converter's text has no empty
// line before or after it and is a part of its output.

#include "fuzzsupport.h"

#include "wordprocessor/wpdocfile.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const QString text = WPDocFile::DecodeText(bytes);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        FUZZ_CHECK(text.size() <= (bytes.size() - 2 + 1) / 2);
    } else {
        FUZZ_CHECK(text.size() <= bytes.size());
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(body);
        if (utf8.hasError())
            FUZZ_CHECK(text.size() == bytes.size());
        else
            FUZZ_CHECK(text == decoded && text.toUtf8() == (body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body));
    }

    const QString converted = WPDocFile::DocConverterText(bytes);
    FUZZ_CHECK(!converted.startsWith(QLatin1Char('\n')) && !converted.endsWith(QLatin1Char('\n')));
    FUZZ_CHECK(QString::fromUtf8(bytes).contains(converted));
    return 0;
}
