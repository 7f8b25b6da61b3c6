#pragma once

// The search engines and the requests of the search box, as plain values: an engine's
// definition file, the escaping of a search term, the five fixed look-ups of the page menus and
// the word tool, and the search history of the box.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace SearchEngines {

// One engine slot: the request address is prefix + escaped term + suffix, sent with the extra
// header lines (each ending in CR LF).
struct TSearchEngine
{
    QString sSearchPrefix;
    QString sSearchSuffix;
    QString sSearchSpaceMode; // "NP", "PL" or "HP"
    QString sSearchHeaders;
    bool operator==(const TSearchEngine &) const = default;
};

// A definition file's lines: 1 prefix, 2 suffix, 3 space mode (each as written), every further
// line a request header, trimmed and ended by CR LF. Missing lines read as empty.
TSearchEngine ParseEngineDefinition(const QStringList &lines);
// The definition file's text split into lines (CR LF or LF ends; a final line end adds no line).
QStringList DefinitionLines(const QByteArray &fileText);

// The word of the one short-message service whose search takes "+" for blanks even in a quoted
// term (compared with the upper-cased address prefix).
inline constexpr const char *kMicroblogMarker = "TWITTER";

// The term as it goes into the engine's address. Every character but letters, digits and
// "-._~" is percent-encoded as UTF-8, so "&", "#", "%", "+", "=" and non-ASCII text reach the
// engine as typed; the space mode only chooses what a blank becomes:
//   "NP": "%20";  "HP": "-";
//   "PL": "+", except "%20" when the term holds a double quote and the prefix does not name
//         the short-message service.
// Any other mode sends blanks as "%20".
QString EscapeSearchTerm(const QString &term, const QString &spaceMode, const QString &prefix);

// The five fixed look-ups, in the order a search takes them when several are pending.
enum class TLookup { Picture, Web, Dictionary, Map, Encyclopedia };
inline constexpr int kLookupCount = 5;

// The terms the page menus and the word tool leave for the next search; empty when none.
struct TPendingLookups
{
    std::array<QString, kLookupCount> terms; // indexed by TLookup
    QString &operator[](TLookup kind) { return terms[static_cast<int>(kind)]; }
};

struct TPendingTake
{
    TLookup kind;
    QString term; // trimmed
};
// Takes the first pending look-up whose trimmed term is not empty (in TLookup order) and
// clears it; the others wait for the next search.
std::optional<TPendingTake> TakePendingLookup(TPendingLookups &pending);

struct TRequest
{
    QString address;
    QString headers; // each line ends in CR LF
    bool operator==(const TRequest &) const = default;
};
// The request of a fixed look-up (over https, the term escaped as a query value).
TRequest FixedLookupRequest(TLookup kind, const QString &term);
// The request of an engine slot for the term (trimmed first).
TRequest EngineRequest(const TSearchEngine &engine, const QString &term);

// --- The search history of the box (searchcrit.dt: newest first).
inline constexpr const char *kClearHistoryItem = "--Clear search history--";
// sLastSearchBoxText when nothing has been entered since the list was filled.
inline constexpr const char *kNoLastSearch = "Z1w04[-b7";
// The find prompt of the box, never kept.
inline constexpr const char *kFindPrompt = "(enter text to find)";

struct THistoryUpdate
{
    bool changed = false; // the drop-down is refilled (items, selected)
    bool writeFile = false; // fileLines is the new content of searchcrit.dt
    QStringList fileLines;
    QStringList items; // the drop-down: the clear item, then the history
    int selected = -1;
    QString lastText; // the new sLastSearchBoxText
};
// Entering the box text `boxText` (as typed) into the history `fileLines`. Nothing changes for
// an empty text, the find prompt, or a trimmed text equal to `lastText`. A text already in the
// history (ignoring case) is only selected; a new one goes to the front of the file.
THistoryUpdate EnterIntoHistory(const QStringList &fileLines, const QString &boxText, const QString &lastText);

} // namespace SearchEngines
