/*
 * Works out answers for the editor from the values passed in: whether a document has content, what
 * to call it, where the caret goes, which autosave slot is next, and how counts, margins and dates
 * read. The functions keep no state beyond constant tables, so callers hold the last slot, the
 * recent list and the century base between calls. Only the reading and writing of the recent list
 * touch files. RoundTo2 serves both the margins and the word count, and the date functions share
 * one order and separator, so that text from FormatDate can go back through ParseDate.
 */
#include "wprules.h"

#include "platform/atomicfile.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <cmath>

namespace WPRules {

namespace {

// Pictures stand in the text as the object replacement character.
QString withoutObjects(QString text)
{
    return text.remove(QChar::ObjectReplacementCharacter);
}

} // namespace

// Looks for one sign of content and stops at the first. Paragraphs are tested one by one,
// including those in table cells, since the block chain runs through the whole document; tables
// themselves are looked for afterwards among the root frame's children.
bool DocumentContainsActualStuff(const QTextDocument &doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            return true;
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            return true;
        if (bf.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            return true;
        // A single character does not count as content. Pictures are taken out first, so they are
        // found by their format in the loop below and not by their placeholder.
        if (withoutObjects(block.text()).trimmed().size() > 1)
            return true;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return true;
    }
    // A table counts even while its cells are empty.
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (qobject_cast<QTextTable *>(frame))
            return true;
    return false;
}

QString FirstTextLine(const QTextDocument &doc)
{
    int n = 0;
    // Blank paragraphs use up the limit too, which bounds the work on a long empty document.
    for (QTextBlock block = doc.begin(); block.isValid() && n <= 200; block = block.next(), ++n) {
        const QString text = withoutObjects(block.text()).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString ProposeDocumentName(const QString &firstLine)
{
    const QString untitled = QStringLiteral("untitled.cwp");
    QString t = firstLine.trimmed();
    if (t.size() < 2)
        return untitled;
    // One mark goes at most: "Notes:" becomes "Notes", while "Wait..." keeps two of its dots.
    if (QStringLiteral(".,:;").contains(t.back()))
        t.chop(1);
    static const QString illegal = QStringLiteral("\\/:;*?\"<>|");
    QString clean;
    for (const QChar c : t)
        if (!illegal.contains(c) && c.unicode() >= 32)
            clean += c;
    // The second trim is needed because the cut at 35 can fall just after a blank.
    clean = clean.left(35).trimmed();
    if (clean.isEmpty())
        clean = QStringLiteral("untitled");
    // A single character left over is treated like none, so "a?" also gives the untitled name.
    if (clean.size() < 2)
        return untitled;
    return clean.left(100) + QStringLiteral(".cwp");
}

QString ShortenDocLabel(const QString &name)
{
    if (name.size() <= 70)
        return name;
    return name.left(25) + QStringLiteral(" ... ") + name.right(45);
}

// With five paragraphs the last index is 4: a caret saved in paragraph 2 goes to the end of 3, one
// saved in 4 keeps its offset there, and one saved in 6 goes to the end of 4.
TCaretSpot DropRestoreCaret(int blockCount, int savedBlock, int savedOffset)
{
    const int last = std::max(blockCount, 1) - 1;
    if (last == 0)
        return { 0, -1 };
    savedBlock = std::max(savedBlock, 0);
    if (savedBlock < last)
        return { savedBlock + 1, -1 };
    // The paragraph the caret was in went with a drop that moved text: the document's end.
    if (savedBlock > last)
        return { last, -1 };
    // The offset is only raised to zero here, as the paragraph's length is not known to this
    // function.
    return { last, std::max(savedOffset, 0) };
}

std::optional<TTypedLink> TypedLinkBeforeCaret(const QString &textBeforeCaret)
{
    // Walks back from the caret to the nearest white space, then narrows the word from both ends.
    // With "see (" typed before the address, start moves from 4 to 5, past the bracket. If the
    // caret follows a blank, the word is empty and no prefix matches.
    int start = int(textBeforeCaret.size());
    while (start > 0 && !textBeforeCaret[start - 1].isSpace())
        --start;
    int end = int(textBeforeCaret.size());
    static const QString opening = QStringLiteral("(<\"'");
    static const QString closing = QStringLiteral(".,;:!?)>\"'");
    while (start < end && opening.contains(textBeforeCaret[start]))
        ++start;
    while (end > start && closing.contains(textBeforeCaret[end - 1]))
        --end;
    const QString word = textBeforeCaret.mid(start, end - start);
    static const char *const prefixes[] = { "http://", "https://", "ftp://", "mailto:", "www." };
    for (const char *prefix : prefixes) {
        const QLatin1String p(prefix);
        // The word must be longer than the prefix, so a prefix typed alone is not yet a link.
        if (word.size() > p.size() && word.startsWith(p, Qt::CaseInsensitive)) {
            const bool bare = p == QLatin1String("www.");
            // Start and length describe the typed text; the target can be longer because of the
            // added scheme.
            return TTypedLink { start, int(word.size()), bare ? QStringLiteral("http://") + word : word };
        }
    }
    return std::nullopt;
}

QString LinkHint(const QString &target)
{
    return QStringLiteral("Ctrl+Click to launch ") + target.trimmed();
}

QStringList AddToRecentList(QStringList list, const QString &path)
{
    // Paths that differ only in case or outer blanks count as one document; the new spelling
    // replaces the old one.
    const QString key = path.trimmed().toUpper();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].trimmed().toUpper() == key) {
            list.removeAt(i);
            break;
        }
    }
    list.prepend(path);
    // A loop and not a single removal, because a list read from a file may hold far more entries
    // than the limit.
    while (list.size() > kRecentDocsMax)
        list.removeLast();
    return list;
}

QStringList ReadRecentList(const QString &file)
{
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(file, &exists, &ok);
    if (!exists || !ok)
        return {};
    // Splitting at LF and then dropping a trailing CR reads files with either line ending. The
    // empty piece after the last line end is skipped with the other empty lines.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QStringList list;
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            list << line;
    }
    return list;
}

bool WriteRecentList(const QString &file, const QStringList &list)
{
    QByteArray bytes;
    for (const QString &line : list)
        bytes += line.toUtf8() + "\r\n";
    return writeFileAtomically(file, bytes);
}

const std::array<QString, 3> &AutosaveFileNames()
{
    // The names differ only in where blanks and underscores stand, and that alone keeps the three
    // files apart. The index is the slot number less one.
    static const std::array<QString, 3> names { QStringLiteral("Autosaved_backup_document.cwp"),
                                                QStringLiteral("Autosaved_backup document.cwp"),
                                                QStringLiteral("Autosaved backup_document.cwp") };
    return names;
}

int ChooseAutosaveSlot(int lastSlot, const std::array<QDateTime, 3> &fileDates)
{
    // The turn runs 1 to 2, 2 to 3 and 3 back to 1, without looking at the dates.
    if (lastSlot >= 1)
        return lastSlot % 3 + 1;
    // A missing file is older than any file.
    const auto ms = [&](int i) { return fileDates[i].isValid() ? fileDates[i].toMSecsSinceEpoch() : LLONG_MIN; };
    // A slot wins when no other is strictly older, so equal dates go to the lower number and three
    // missing files give slot 1. If neither of the first two wins, the third must be the oldest
    // and needs no test.
    for (int i = 0; i < 2; ++i) {
        bool oldest = true;
        for (int j = 0; j < 3; ++j)
            if (j != i && ms(i) > ms(j))
                oldest = false;
        if (oldest)
            return i + 1;
    }
    return 3;
}

// Splits at every delimiter, the apostrophe and hyphen included: "don't stop" counts as don, t and
// stop, which is 3 words of 8 letters, with 10 characters in all and 9 without the blank.
TWordCount ComprehensiveWordCount(const QString &text)
{
    static const QString delimiters = QStringLiteral("\t\n\r !\"'*+,-./:;?@\\");
    static const QString blanks = QStringLiteral("\t\n\r ");
    TWordCount c;
    const QString t = text.trimmed();
    c.totalChars = int(t.size());
    int letters = 0;
    int i = 0;
    const int n = int(t.size());
    while (i < n) {
        while (i < n && delimiters.contains(t[i]))
            ++i;
        // Text ending in delimiters arrives here with no word left, and going on would count one
        // too many.
        if (i >= n)
            break;
        ++c.words;
        while (i < n && !delimiters.contains(t[i])) {
            ++letters;
            ++i;
        }
    }
    // Text of punctuation alone has characters but no words, so the division must be guarded.
    c.averageWordLength = c.words > 0 ? double(letters) / c.words : 0.0;
    for (const QChar ch : t)
        if (!blanks.contains(ch))
            ++c.nonBlankChars;
    return c;
}

double RoundTo2(double value)
{
    // In the default rounding mode nearbyint takes halves to the even neighbour: 0.125 becomes
    // 12.5, then 12, then 0.12, while 0.375 becomes 0.38.
    return std::nearbyint(value * 100.0) / 100.0;
}

QString TwoDecimals(double value)
{
    // The 'g' format drops trailing zeros, so 4.5 shows as "4.5" and 4 as "4"; 15 digits hide the
    // binary remainder of the rounded value.
    return QString::number(RoundTo2(value), 'g', 15);
}

QString WordCountMessage(const TWordCount &doc, int pageCount, const std::optional<TWordCount> &selection)
{
    // Shared by both sections so that their lines stay alike. Lines are parted by a lone CR, which
    // whoever shows the text has to expect.
    const auto counts = [](const TWordCount &c) {
        return QStringLiteral("Word Count:   ") + QString::number(c.words) + QStringLiteral("\r") +
            QStringLiteral("Character Count (no spaces):   ") + QString::number(c.nonBlankChars) +
            QStringLiteral("\r") + QStringLiteral("Character Count (with spaces):   ") + QString::number(c.totalChars) +
            QStringLiteral("\r") + QStringLiteral("Average Word Length:   ") + TwoDecimals(c.averageWordLength);
    };
    QString text = QStringLiteral("\rEntire Document      Page count:  ") + QString::number(pageCount) +
        QStringLiteral("\r\r") + counts(doc);
    if (selection)
        text += QStringLiteral("\r\r(Selected Area Only)\r\r") + counts(*selection);
    return text;
}

double SliderToInches(int position)
{
    // Position 10 gives 1.0 inch and position 40 gives 2.5; InchesToSlider is the inverse.
    return RoundTo2(position * 0.05 + 0.5);
}

int InchesToSlider(double inches)
{
    // Rounding to the nearest step matters, since the product can land just below a whole number
    // and a plain cast would lose a step. An input of 3 inches gives 50, which is then held at 40.
    const int p = int(std::nearbyint((RoundTo2(inches) - 0.5) * 20.0));
    return std::clamp(p, 0, 40);
}

int InchesToPixels(double inches)
{
    return int(std::nearbyint(inches * 96.0));
}

const std::array<TPreset, 6> &Presets()
{
    // The numbers are the side margins, top, bottom and line spacing, in that order; the letter
    // has 1.25 at the sides, 0.75 at the top and 1.0 at the bottom.
    static const std::array<TPreset, 6> presets { {
        { "(click to choose a preset layout)", 0, 0, 0, 0 },
        { "Homework 1\" margin 1.0 sp TNR12", 1.0, 1.0, 1.0, 100 },
        { "Homework 1\" margin 1.5 sp TNR12", 1.0, 1.0, 1.0, 150 },
        { "Homework 1\" margin 2.0 sp TNR12", 1.0, 1.0, 1.0, 200 },
        { "Note Taking - 0.5\" margins", 0.5, 0.5, 0.5, 100 },
        { "Business Letter Template", 1.25, 0.75, 1.0, 100 },
    } };
    return presets;
}

QString LetterTemplate(const QDate &today)
{
    // The C locale keeps the month name in English whatever the system's language, to match the
    // rest of the letter.
    QString text = QStringLiteral("Your Company Name\r(company return address)\r(city, ST, zip)\r\r\r\r\r") +
        QLocale::c().toString(today, QStringLiteral("MMMM d, yyyy")) + QStringLiteral("\r\r\r") +
        QStringLiteral("Recipient Company or Name") + QStringLiteral("\r") + QStringLiteral("(recipient address)") +
        QStringLiteral("\r") + QStringLiteral("(city, ST, zip)") + QStringLiteral("\r\r") +
        QStringLiteral("Dear Sir (or Madam):") + QStringLiteral("\r\r") +
        QStringLiteral("Type the body of your letter here.  Business letters usually use left-justification and "
                       "12-point type.  Try to keep your letter short and concise.  Be sure to use the Corval spell "
                       "checker before printing or e-mailing your letter.") +
        QStringLiteral("\r\r") + QStringLiteral("Sincerely,") + QStringLiteral("\r\r") + QStringLiteral("Your Name") +
        QStringLiteral("\r") + QStringLiteral("Your Company Title");
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TDateOrder DateOrderFromFormat(const QString &shortFormat)
{
    // An empty format counts as year first. Only the first letter matters, in either case:
    // "dd/MM/yyyy" is day first.
    const QChar first = shortFormat.trimmed().isEmpty() ? QLatin1Char('y') : shortFormat.trimmed().at(0).toUpper();
    if (first == QLatin1Char('D'))
        return TDateOrder::DayFirst;
    if (first == QLatin1Char('M'))
        return TDateOrder::MonthFirst;
    return TDateOrder::YearFirst;
}

QChar DateSeparatorFromFormat(const QString &shortFormat)
{
    // "dd.MM.yyyy" gives the dot; a format of letters alone falls back to the slash.
    for (const QChar c : shortFormat)
        if (!c.isLetter())
            return c;
    return QLatin1Char('/');
}

int CenturyBaseFor(int year)
{
    // The division must keep its fraction for the rounding to work: 2024 gives 202.4, then 202,
    // then 2020 - 80 = 1940, a window of 1940 to 2039.
    return int(std::nearbyint(year / 10.0)) * 10 - 80;
}

QString DateMask(TDateOrder order, QChar sep)
{
    // The mask has the widths FormatDate uses, and ParseDate reads it as the zero date.
    if (order == TDateOrder::YearFirst)
        return QStringLiteral("0000") + sep + QStringLiteral("00") + sep + QStringLiteral("00");
    return QStringLiteral("00") + sep + QStringLiteral("00") + sep + QStringLiteral("0000");
}

QString FormatDate(const QDate &date, TDateOrder order, QChar sep)
{
    // A null date becomes empty text, which ParseDate turns back into a null date where zero dates
    // are allowed.
    if (!date.isValid())
        return {};
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    switch (order) {
    case TDateOrder::DayFirst:
        return two(date.day()) + sep + two(date.month()) + sep + year;
    case TDateOrder::MonthFirst:
        return two(date.month()) + sep + two(date.day()) + sep + year;
    case TDateOrder::YearFirst:
        break;
    }
    return year + sep + two(date.month()) + sep + two(date.day());
}

// Checks the characters and finds the separators in one pass, then picks the parts by position,
// settles the zero date, widens a short year and lets QDate judge the calendar.
std::optional<QDate> ParseDate(const QString &text, TDateOrder order, QChar sep, int centuryBase, bool zeroDateIsValid)
{
    const int len = int(text.size());
    if (len == 0)
        return zeroDateIsValid ? std::optional<QDate>(QDate()) : std::nullopt;
    // The longest form has eight digits and two separators.
    if (len > 10)
        return std::nullopt;
    int s1 = 0; // 1-based positions of the two separators
    int s2 = 0;
    // Rejects a leading separator, two in a row and a third one, so the first two parts hold at
    // least one digit each.
    for (int i = 1; i <= len; ++i) {
        const QChar c = text[i - 1];
        if (c == sep) {
            if (i == 1)
                return std::nullopt;
            if (s1 == 0) {
                s1 = i;
            } else if (s2 == 0) {
                if (i == s1 + 1)
                    return std::nullopt;
                s2 = i;
            } else {
                return std::nullopt;
            }
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    if (s1 == 0) {
        if (len != 6 && len != 8)
            return std::nullopt;
    } else if (s2 == 0 || s2 - s1 > 3 || s2 == len) {
        return std::nullopt;
    }
    const bool fourDigitYear = (s1 == 0 && len == 8) || (order == TDateOrder::YearFirst && s1 == 5) ||
        (order != TDateOrder::YearFirst && s1 != 0 && len - s2 == 4);
    // A run of digits read as the program always read it: 16-bit unsigned.
    const auto digits = [&](int index, int count) -> int {
        quint16 v = 0;
        for (int i = 0; i < count; ++i)
            v = quint16(v * 10 + (text[index - 1 + i].unicode() - '0'));
        return v;
    };
    int day = 0;
    int month = 0;
    int year = 0;
    if (order == TDateOrder::YearFirst) {
        // For "2005-8-31" the separators stand at 5 and 7, so the year is 4 digits from 1, the
        // month 1 digit from 6 and the day 2 digits from 8.
        if (s1 != 0) {
            // A separator at 4 means a three-digit year, which is neither a short nor a full one.
            if (s1 == 4)
                return std::nullopt;
            year = digits(1, s1 - 1);
            month = digits(s1 + 1, s2 - s1 - 1);
            day = digits(s2 + 1, len - s2);
        } else if (len == 8) {
            year = digits(1, 4);
            month = digits(5, 2);
            day = digits(7, 2);
        } else {
            year = digits(1, 2);
            month = digits(3, 2);
            day = digits(5, 2);
        }
    } else {
        int first = 0;
        int second = 0;
        if (s1 != 0) {
            if (len - s2 == 3)
                return std::nullopt;
            first = digits(1, s1 - 1);
            second = digits(s1 + 1, s2 - s1 - 1);
            year = digits(s2 + 1, len - s2);
        } else {
            first = digits(1, 2);
            second = digits(3, 2);
            year = digits(5, len - 4);
        }
        // The first two parts are read alike for both orders and only here become day and month.
        day = order == TDateOrder::DayFirst ? first : second;
        month = order == TDateOrder::DayFirst ? second : first;
    }
    // Must come before the century is added, or a zero date with a short year would no longer be
    // all zero.
    if (day == 0 && month == 0 && year == 0)
        return zeroDateIsValid ? std::optional<QDate>(QDate()) : std::nullopt;
    // With a base of 1950, 75 becomes 1975, while 5 first becomes 1905 and, being below 50, then
    // 2005.
    if (!fourDigitYear) {
        const int twoDigits = year;
        year += (centuryBase / 100) * 100;
        if (twoDigits < centuryBase % 100)
            year += 100;
    }
    // Refuses days the month does not have, such as 31 February, and a year of 0000 beside a real
    // day or month.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

} // namespace WPRules
