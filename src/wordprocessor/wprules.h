#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QTextDocument;

// The word processor's rules that need no window: the document tests, the names it proposes and
// shows, the recent-documents list, the autosave rotation, the word count, the margin units and
// the date texts of the date edit.
namespace WPRules {

// --- The document.

// The document holds something worth keeping: a line of at least two characters (in any font,
// in a table or a list), a picture, a list, a table, a horizontal line or a page break.
bool DocumentContainsActualStuff(const QTextDocument &doc);
// The text of the document's first line that holds any (pictures left out), among its first 200
// lines; empty when there is none.
QString FirstTextLine(const QTextDocument &doc);
// The name Save As proposes for an untitled document from its first line of text: the line
// without a final ".,:;", without the characters file names cannot hold, at most 35 characters,
// + ".cwp"; "untitled.cwp" when fewer than two characters are left.
QString ProposeDocumentName(const QString &firstLine);
// The document name as its label shows it: a name longer than 70 characters becomes its first
// 25 characters, " ... " and its last 45.
QString ShortenDocLabel(const QString &name);

// --- The view after a drop into the editor.

// Where the caret goes back after a drop: paragraph `block` at `offset` (-1: the paragraph's end).
struct TCaretSpot
{
    int block = 0;
    int offset = -1;
    bool operator==(const TCaretSpot &) const = default;
};
// The caret of a document of `blockCount` paragraphs that was at `savedOffset` in paragraph
// `savedBlock` before the drop: in a one-paragraph document at its end; when the saved paragraph
// is (or lies past) the last one at the saved place, kept inside the document; else at the end
// of the paragraph after the saved one, where the dropped text went.
TCaretSpot DropRestoreCaret(int blockCount, int savedBlock, int savedOffset);

// --- Links typed into the document.

struct TTypedLink
{
    int start = 0; // where the address begins in the text before the caret
    int length = 0; // its characters, without closing punctuation
    QString target; // the address the link opens ("www." addresses get "http://")
};
// The web address ending the text typed before the caret (its last word, starting with
// "http://", "https://", "ftp://", "mailto:" or "www." in any case and holding more than the
// prefix); nullopt when the last word is no address.
std::optional<TTypedLink> TypedLinkBeforeCaret(const QString &textBeforeCaret);
// The hint for a link under the mouse.
QString LinkHint(const QString &target);

// --- recdocs.dat: the twelve documents opened or saved last, most recent first.

inline constexpr int kRecentDocsMax = 12;
// `path` put in front; an entry equal to it after trimming and upper-casing goes; at most 12.
QStringList AddToRecentList(QStringList list, const QString &path);
// The list file's lines (CR LF ended); a missing or unreadable file gives an empty list.
QStringList ReadRecentList(const QString &file);
bool WriteRecentList(const QString &file, const QStringList &list);

// --- Autosave.

inline constexpr int kAutosaveTicks = 5200; // master-timer ticks from the first change
inline constexpr int kAutosaveNoticeTicks = 75;
// The three autosave files, by number 1..3 (index 0..2).
const std::array<QString, 3> &AutosaveFileNames();
// The file number the next autosave writes: after `lastSlot` (1..3) the next in turn; before
// the first autosave of a run (lastSlot < 1) the oldest file, a missing one (invalid date)
// counting oldest, ties to the lower number.
int ChooseAutosaveSlot(int lastSlot, const std::array<QDateTime, 3> &fileDates);

// --- Word count.

struct TWordCount
{
    int words = 0;
    int nonBlankChars = 0;
    int totalChars = 0;
    double averageWordLength = 0;
};
// Counts the trimmed text: words are runs between the delimiters (tab, LF, CR, blank and
// ! " ' * + , - . / : ; ? @ \), characters with and without the blanks (tab, LF, CR, blank).
TWordCount ComprehensiveWordCount(const QString &text);
// A real rounded to two decimals (halves to the even one) in its shortest decimal text.
QString TwoDecimals(double value);
// The word count box's text for the whole document, with the selection's counts when given.
QString WordCountMessage(const TWordCount &doc, int pageCount, const std::optional<TWordCount> &selection);

// --- Margins: a slider position 0..40 stands for 0.5 to 2.5 inches in steps of 0.05.

double RoundTo2(double value);
double SliderToInches(int position);
int InchesToSlider(double inches); // clamped to 0..40
int InchesToPixels(double inches); // 96 pixels an inch

// --- Preset layouts.

struct TPreset
{
    const char *text;
    double leftRight;
    double top;
    double bottom;
    double lineSpacing; // percent: 100, 150, 200
};
// The six items of the preset combo; item 0 changes nothing.
const std::array<TPreset, 6> &Presets();
// The business letter's text, dated `today` ("mmmm d, yyyy"); lines end with '\n'.
QString LetterTemplate(const QDate &today);

// --- Date texts of the date edit.

enum class TDateOrder { DayFirst, MonthFirst, YearFirst };
// The order a short date format gives by its first letter (d, M, else year first).
TDateOrder DateOrderFromFormat(const QString &shortFormat);
// The separator a short date format uses: its first character that is no letter.
QChar DateSeparatorFromFormat(const QString &shortFormat);
// The first year of the 100-year window two-digit years fall into: Round(year / 10) x 10 - 80,
// halves to the even one (2026 gives 1950, 2025 gives 1940).
int CenturyBaseFor(int year);
// The all-zero template of the order with the separator ("00/00/0000", "0000-00-00").
QString DateMask(TDateOrder order, QChar sep);
// The date as the edit shows it ("31/08/2005").
QString FormatDate(const QDate &date, TDateOrder order, QChar sep);
// Reads a typed date. Six or eight digits without separators, or three parts between exactly
// two separators; two-digit years fall into the window from `centuryBase`. An empty text or an
// all-zero date is date 0 (a null QDate), valid only with `zeroDateIsValid`. nullopt: not a date.
std::optional<QDate> ParseDate(const QString &text, TDateOrder order, QChar sep, int centuryBase,
                               bool zeroDateIsValid = true);

} // namespace WPRules
