#pragma once

// The rules of the Word Tool and the word commands that need no window: cleaning a selection
// for a look-up, the history of looked-up words, where the word of a request comes from, and
// the thesaurus replacement that keeps the selection's surrounding blanks.

#include <QString>
#include <QStringList>

namespace WordTool {

// Modal results that hand a search back to the browser.
constexpr int kOnlineDictionary = 33;
constexpr int kWebSearch = 34;
constexpr int kImageSearch = 35;
// What the selection of a page stands for when it is longer than 260 characters.
inline const char *const kSelectionTooLargeMarker = "ZXZXZXZXZXZX9";
inline const char *const kSelectionTooLarge = "(text selection too large)";
constexpr int kMaxSelection = 260;

// The selection of a definition with blanks, "!", quotes, apostrophes, brackets, commas, full
// stops, colons and semicolons taken off both ends.
QString CleanSelection(const QString &selection);

// The word a define request looks up, from the trimmed page selection: the marker of a too large
// selection, a selection of at least two characters, or nothing (the Word Tool opens empty).
QString WordFromPageSelection(const QString &selection);

// The page selection as the define command reads it: the marker when it is longer than 260
// characters.
QString MarkLargeSelection(const QString &selection);

// The text that replaces a selection: the chosen word with the blank the selection began with
// and the one it ended with. Empty when nothing was chosen.
QString ThesaurusReplacement(const QString &selection, const QString &chosen);

// The looked-up words, oldest first, each once.
class THistory
{
public:
    QStringList Items;
    int HistoryIndex = 0;
    bool NavigatingHistory = false;
    // A new look-up moves the word to the end; while navigating, the word keeps its place and
    // becomes the current position.
    void Add(const QString &word);
    // The word "Previous" looks up: the one at the current position, or the one before it when
    // that is the current word. Empty when there is none.
    QString Previous(const QString &currentWord) const;
};

} // namespace WordTool
