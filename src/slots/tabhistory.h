#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The per-tab history lines and the moves of the tab's back and forward lists, without a
// window. One line per page, fixed-width fields run together:
//   characters 1-2   trust level "01", "03" or "05"
//   characters 3-4   "T " or "F " (RediZevu on or off)
//   characters 5-11  the icon index, zero-padded to 7 digits (only the last 7 digits kept)
//   characters 12-30 the recording time "mm/dd/yyyy hh:nn am/pm" with the user's separators
//   character 31 on  the page address, then "||" and the page title
namespace TabHistory {

// 0-based index of the address in a line (its 31st character).
inline constexpr int kUrlIndex = 30;

// The user's date and time separators (one character each).
struct TSeparators
{
    QChar date = QLatin1Char('/');
    QChar time = QLatin1Char(':');
};
// The separators of the system locale's short date and time formats ('/' and ':' when a
// format has none).
TSeparators LocaleSeparators();

// The 19-character recording time: month, day, four-digit year, hour 01-12, minutes and a
// lower-case "am"/"pm".
QString RecordingTime(const QDateTime &when, TSeparators separators);
// The 7-digit icon field.
QString IconField(int iconIndex);
// One history line (the title as given: the tab's lists pass it trimmed, the page lists not).
QString TabDynamicHistoryRec(int trustLevel, bool rediZevu, int iconIndex, const QDateTime &when, const QString &url,
                             const QString &title, TSeparators separators);
QString TabDynamicHistoryRec(int trustLevel, bool rediZevu, int iconIndex, const QDateTime &when, const QString &url,
                             const QString &title);

// Readers. The address runs from character 31 up to the first "||" (trimmed); the title is the
// trimmed text after that "||". A line too short for a field gives empty text or 0.
QString UrlOfLine(const QString &line);
QString TitleOfLine(const QString &line);
// The line with its title replaced; a line without the "||" field comes back as it is.
QString LineWithTitle(const QString &line, const QString &title);
int TrustLevelOfLine(const QString &line);
int IconIndexOfLine(const QString &line);
QString ClockOfLine(const QString &line); // characters 23-30: "hh:nn am"

// Button hints. The title is trimmed, cut to 70 characters, trimmed again, and its "|" become
// "-". An empty title still gives the full hint; callers clear a hint by setting "".
QString HintTitle(const QString &title);
QString BackHint(const QString &title);
QString ForwardHint(const QString &title);

// Records a line at the head of the back list (TRUE) or the forward list; the head of the other
// list is dropped (the page recorded is left towards it).
void RecordLine(bool backList, QStringList &back, QStringList &forward, const QString &line);

// Steps `steps` pages back (TRUE) or forward at once, as choosing a row of the back or forward
// drop-down does: the page shown now (`currentLine`) and the pages stepped over go to the head of
// the other list, nearest first, and the target line leaves its list. Returns the target line;
// empty (lists unchanged) when the list holds fewer than `steps` lines.
QString StepThroughLists(bool back, int steps, QStringList &backList, QStringList &forwardList,
                         const QString &currentLine);

// What leaving a page by a new navigation does to the forward list once the page left has been
// recorded: the nearest forward page is kept only when it is the page left (same trimmed title);
// then it is dropped as well. Anything else empties the list.
enum class TForwardPrune {
    Untouched, // the list was empty
    Emptied,
    DroppedHead, // the head was the page left; the list may still have lines
};
TForwardPrune PruneForwardAfterLeaving(QStringList &forward, const QString &leftCaption);

// The drop-down of a tab's back or forward list: the item text (title of at most 60 characters
// plus "...", 600 blanks that push the address out of view, " - URL: " and the address) and the
// trust picture (0 Trusted-site, 1 Cautious, 2 Jungle-safe).
QString BackFwdListItemText(const QString &line);
int BackFwdListPicture(const QString &line);
// The drop-down of a slot's or the session's page list: "hh:nn am - (level name) - title -
// URL: address".
QString PageListItemText(const QString &line);

} // namespace TabHistory
