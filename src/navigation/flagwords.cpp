/*
 * Converts flagged words between memo text, prefixed entries and file bytes, and searches page
 * text for them. Entries are the common form: memos and session words are turned into them,
 * FileBytes and ParseFile carry them to and from bytes, and ScanText takes colour and term out of
 * each one. These steps depend on the prefix layout, with the colour letter at index 2 and the
 * word from index 5. Nothing is kept between calls; hits gather in the caller's THits.
 */
#include "flagwords.h"

#include "foundation/texthelpers.h"

#include <QStringDecoder>

namespace FlagWords {

namespace {

// A position outside the text counts as no letter, so a term at the very start or end can still be
// a whole word.
bool IsLetterAtoZ(const QString &text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return false;
    const char16_t c = text.at(at).unicode();
    return c >= u'A' && c <= u'Z';
}

// The hit as it is listed: lower case, in double quotes when it holds a blank.
QString HitOf(const QString &term)
{
    const QString lower = term.toLower();
    return lower.contains(QLatin1Char(' ')) ? QLatin1Char('"') + lower + QLatin1Char('"') : lower;
}

// Compares the hit as given, without quotes and with them, so that red car and "red car" count as
// one.
void AddHit(QStringList &list, const QString &hit)
{
    QString bare = hit;
    if (bare.size() >= 2 && bare.startsWith(QLatin1Char('"')) && bare.endsWith(QLatin1Char('"')))
        bare = bare.mid(1, bare.size() - 2);
    for (const QString &listed : list) {
        if (listed == hit || listed == bare || listed == QLatin1Char('"') + bare + QLatin1Char('"'))
            return;
    }
    list << hit;
}

bool FitsInLatin1(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

QString RedPrefix()
{
    return QStringLiteral("[[R]]");
}

QString BluePrefix()
{
    return QStringLiteral("[[B]]");
}

QString GreenPrefix()
{
    return QStringLiteral("[[G]]");
}

QStringList MemoLines(const QString &memoText)
{
    if (memoText.isEmpty())
        return {};
    QStringList lines = memoText.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // "a\nb\n" splits into "a", "b" and an empty string, which is dropped here. Just one goes, so
    // "a\n\n" keeps its blank line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList EntriesFromMemos(const QString &redText, const QString &blueText, const QString &greenText)
{
    QStringList entries;
    const std::pair<const QString &, QString> memos[] = { { redText, RedPrefix() },
                                                          { blueText, BluePrefix() },
                                                          { greenText, GreenPrefix() } };
    for (const auto &[text, prefix] : memos) {
        if (text.trimmed().isEmpty())
            continue;
        // A blank line gets no prefix, which is how MemosFromEntries later tells it apart and
        // leaves it out.
        for (const QString &line : MemoLines(text))
            entries << (line.trimmed().isEmpty() ? line : prefix + line);
    }
    return entries;
}

TMemoLines MemosFromEntries(const QStringList &entries)
{
    TMemoLines memos;
    for (const QString &entry : entries) {
        if (entry.startsWith(RedPrefix()))
            memos.red << entry.mid(kPrefixLength);
        else if (entry.startsWith(BluePrefix()))
            memos.blue << entry.mid(kPrefixLength);
        else if (entry.startsWith(GreenPrefix()))
            memos.green << entry.mid(kPrefixLength);
    }
    return memos;
}

QStringList WithSessionWords(const QStringList &fileEntries, const QString &sessionText)
{
    QStringList entries;
    if (!sessionText.trimmed().isEmpty()) {
        for (const QString &line : MemoLines(sessionText))
            if (!line.trimmed().isEmpty())
                entries << RedPrefix() + line;
    }
    return entries + fileEntries;
}

QByteArray FileBytes(const QStringList &entries)
{
    // The encoding is chosen once for the whole list, because ParseFile decodes all the bytes in
    // one way and could not read a mixture.
    const bool eightBit = std::all_of(entries.begin(), entries.end(), FitsInLatin1);
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += (eightBit ? entry.toLatin1() : entry.toUtf8()) + "\r\n";
    return bytes;
}

QStringList ParseFile(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The decoding takes place when the result becomes a QString, so the error state can be asked
    // only after that line. A lone byte 0xE9, for example, is not valid UTF-8 and leads to the
    // 8-bit reading.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return MemoLines(text);
}

bool OccursAsWholeWord(const QString &text, const QString &term)
{
    if (term.isEmpty())
        return false;
    qsizetype at = text.indexOf(term);
    for (int tries = 0; at >= 0 && tries < kWholeWordTries; ++tries) {
        if (!IsLetterAtoZ(text, at - 1) && !IsLetterAtoZ(text, at + term.size()))
            return true;
        // Moves on by one character and not by the term's length, so overlapping occurrences are
        // tried too.
        at = text.indexOf(term, at + 1);
    }
    return false;
}

void ScanText(const QString &text, const QStringList &entries, THits &hits)
{
    const QString upper = QLatin1Char(' ') + text.left(kScanTextLimit).toUpper();
    if (upper.trimmed().isEmpty())
        return;
    for (const QString &entry : entries) {
        const QString e = entry.trimmed().toUpper();
        // Guards the read of the colour letter at index 2; blank entries end here.
        if (e.size() < 3)
            continue;
        const QChar colour = e.at(2);
        QString term = e.mid(kPrefixLength).trimmed();
        const bool wholeWord = term.startsWith(QLatin1Char('+'));
        if (wholeWord)
            term = term.mid(1).trimmed();
        if (term.isEmpty() || !upper.contains(term))
            continue;
        // With "[[R]]+cat" the term is "CAT": "CONCATENATE" is refused for the letters N and E
        // around it, while "CAT5" passes because a digit is not a letter.
        if (wholeWord && !OccursAsWholeWord(upper, term))
            continue;
        QStringList *list = colour == u'R' ? &hits.red
            : colour == u'B'               ? &hits.blue
            : colour == u'G'               ? &hits.green
                                           : nullptr;
        if (list)
            AddHit(*list, HitOf(term));
    }
}

QString HighlightText(const QList<QStringList> &lists)
{
    QStringList parts;
    for (const QStringList &list : lists)
        parts << list.join(QStringLiteral("\r\n"));
    return ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(parts.join(QLatin1Char(' '))).trimmed();
}

std::optional<QColor> RowColour(const QString &letter)
{
    if (letter == QLatin1String("R"))
        return QColor(205, 4, 7);
    if (letter == QLatin1String("B"))
        return QColor(20, 89, 190);
    if (letter == QLatin1String("G"))
        return QColor(0, 117, 0);
    return std::nullopt;
}

} // namespace FlagWords
