#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Veda Vuzo's word lists as plain values: the file "flagwords.dat", the three preference memos
// and the session-only memo, and the scan of a page text for the flagged words.
//
// The file holds one entry a line: a colour prefix "[[R]]", "[[B]]" or "[[G]]" followed at once
// by a word or phrase as the user typed it; first all red entries, then the blue, then the green.
// A blank memo line is kept as it is, without a prefix. A term beginning with "+" is matched as a
// whole word, any other term anywhere (also inside longer words); case is ignored.
namespace FlagWords {

inline constexpr qsizetype kPrefixLength = 5;
// A page document's text is scanned up to this many characters.
inline constexpr qsizetype kScanTextLimit = 200000;
// A whole-word term is looked at in at most this many places of a text.
inline constexpr int kWholeWordTries = 1001;

QString RedPrefix(); // "[[R]]"
QString BluePrefix(); // "[[B]]"
QString GreenPrefix(); // "[[G]]"

// The lines of a memo's text: a line break after the last line makes no further line.
QStringList MemoLines(const QString &memoText);

// The entries of the file, made from the three memos' texts (in this order): a memo whose whole
// text is blank gives nothing; otherwise each of its lines, a non-blank one with the memo's
// prefix in front.
QStringList EntriesFromMemos(const QString &redText, const QString &blueText, const QString &greenText);

// The memos' lines read back from the file's entries: the text after each prefix; lines
// without one of the three prefixes (the blank ones) are left out.
struct TMemoLines
{
    QStringList red;
    QStringList blue;
    QStringList green;
};
TMemoLines MemosFromEntries(const QStringList &entries);

// The entries in force after an Apply: the session-only memo's non-blank lines as red entries,
// in memo order, before the file's entries.
QStringList WithSessionWords(const QStringList &fileEntries, const QString &sessionText);

// The file's bytes: every line followed by CR LF, in 8-bit text. A line holding a character
// 8-bit text cannot hold makes the whole file UTF-8, so no typed word is lost.
QByteArray FileBytes(const QStringList &entries);
// The file's lines: UTF-8, or 8-bit text when the bytes are not UTF-8; CR LF or LF line ends.
QStringList ParseFile(const QByteArray &bytes);

// The hits of a scan: each a term in lower case, in double quotes when it holds a blank, in the
// order of the entries, without duplicates.
struct THits
{
    QStringList red;
    QStringList blue;
    QStringList green;
    bool isEmpty() const { return red.isEmpty() && blue.isEmpty() && green.isEmpty(); }
};
// Scans one document's text (the first kScanTextLimit characters) for the entries and adds what
// it finds to `hits`; a term already listed (with or without its quotes) is not added again, so
// the documents of one page can be scanned into the same hits.
void ScanText(const QString &text, const QStringList &entries, THits &hits);

// TRUE when `term` (upper case) occurs in `text` (upper case) with no letter A to Z right before
// or right after it, looking at no more than kWholeWordTries occurrences.
bool OccursAsWholeWord(const QString &text, const QString &term);

// The search text of a highlight button: the lists' lines joined by single blanks, line breaks
// and runs of blanks made single blanks, trimmed.
QString HighlightText(const QList<QStringList> &lists);

// The text colour of a list row by its colour letter "R", "B" or "G"; none for another letter.
std::optional<QColor> RowColour(const QString &letter);

} // namespace FlagWords
