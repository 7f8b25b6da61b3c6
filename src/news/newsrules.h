#pragma once

// The newsfeed reader's rules over plain values: feed lines and their INI sections, update
// intervals and the due test, dates as the lists show them, the story line, the item scan of a
// feed document, the text rules of stories, the list comparisons and the reminder's arithmetic.
// Nothing here touches a widget or a file.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace NewsRules {

// The separator behind each field of a story line (and between the fields of a result line).
inline const QString kStorySep = QStringLiteral("<|\\|[>");
inline constexpr int kFeedLineGap = 100; // blanks between a feed's name and its URL

// --- Feed lines and feeds.ini.

// name (trimmed) + 100 blanks + URL (trimmed).
QString ComposeFeedLine(const QString &name, const QString &url);
struct TFeedLineParts
{
    QString name;
    QString url;
};
// The name and URL a feed line was composed of: split at its run of 100 blanks; a line without
// one splits before its first "http://" or "https://" (any case), else it is all URL.
TFeedLineParts SplitFeedLine(const QString &line);

// The INI section (and FeedN value) that stores a feed line: the line as it stands, or, for a
// line the INI format would not give back as itself (an empty name leaves it starting with
// blanks; a line break; a leading "%"), its escaped form (foundation/inisection.h), the same
// naming the undo ring's stores use.
QString FeedSectionName(const QString &feedLine);
// The feed line of a section, of either form feeds.ini has held.
QString FeedLineFromSection(const QString &section);
// The section feeds.ini held a feed line under before: odd lines percent-encoded behind "%!",
// lines beginning with "%" but not "%!" as they stand. Looked up when the current name is absent.
QString OlderFeedSectionName(const QString &feedLine);

// The eleven interval texts in the dialog's order, and their minutes (any other text: 1440).
const QStringList &UpdateIntervalTexts();
int IntervalMinutes(const QString &text);
inline constexpr int kDefaultIntervalRow = 5; // "1 hour"

// LastUpdDT as stored: "0" never, else the fixed form below. An unreadable value reads as
// missing (an invalid date-time), as does "0".
QString LastUpdText(const QDateTime &when);
QDateTime ParseLastUpd(const QString &text);
// A feed is due when it was never fetched (or its time is missing, as after a restore), or when
// the whole minutes since the later of its last update and its last failed fetch reach its
// interval.
bool IsFeedDue(const QDateTime &lastUpdate, const QDateTime &lastCheck, const QString &updFreq, const QDateTime &now);

// The feed list's "Updated" text; `editDialog` gives "(unknown)" for dates before last week.
QString LastUpdateText(const QDateTime &when, const QDateTime &now, bool editDialog);
// The headline list's friendly date.
QString FriendlyDate(const QDateTime &when, const QDateTime &now);
// "m/d/yyyy h:nn:ss AM/PM" and its reading (invalid when it does not read).
QString FullDateText(const QDateTime &when);
QDateTime ParseFullDate(const QString &text);
// An Internet (RFC 822) date with its zone, in local time; invalid when it does not read.
QDateTime ParseInternetDate(const QString &text);

// --- Text rules.

// Decodes the common percent escapes of web addresses.
QString DecodeUrlShortEscapes(const QString &text);
// Line breaks (CR LF, then CR, then LF) become "<br>", the text trimmed after each.
QString ReplaceCRSandLFSwithHTMLBrsFunc(const QString &text);
// "<br><br>" and "<br>" become CR (or a blank for titles); bold and italic marks go.
QString ReplaceNewsBRsWithCRsAndNixBoldsFunc(const QString &text);
QString ReplaceNewsTitleBRsWithSpacesAndNixBoldsFunc(const QString &text);
// Whether two descriptions are close enough to be one story's.
bool TheseStringsAreSimilarEnufFunc(const QString &a, const QString &b);
// Whether a story's link may be opened: http or https only.
bool IsOpenableStoryLink(const QString &link);

// --- Stories.

inline const QString kNoPubDate = QStringLiteral(" (no pub date specified)");
inline const QString kPressEnter = QStringLiteral("(press Enter for full story)");
inline const QString kDoubleClickPrefix = QStringLiteral("(double-click for full story)");

struct TStory
{
    QString link;
    QString status = QStringLiteral("Unread");
    QString displayDate;
    QString headline;
    QString description;
    QString publisher; // the feed's channel title
    QString source; // the feed's domain
    QString fullDate;
    QDateTime pubDate; // the publication date (or the time of the fetch)
};
// The eight fields each followed by the separator; every field but the display date trimmed.
// A field never holds a line end (written as a blank) nor the separator (written with a blank
// before its last character), so the line reads back as its eight fields.
QString StoryLine(const TStory &story);
// The fields of a story line (missing ones empty); pubDate from the full date.
TStory ParseStoryLine(const QString &line);
// The batch's result line: the feed line, then the story's fields, nine in all (each written as
// in a story line).
QString ResultLine(const QString &feedLine, const TStory &story);
// Splits a result line into its feed line and story; false when it has fewer than nine fields.
bool ParseResultLine(const QString &line, QString *feedLine, TStory *story);

// The picture of a status in the headline list (-1: none).
int StatusPicture(const QString &status);

struct TFeedScan
{
    QString channel;
    std::vector<TStory> items;
    // The document is an Atom feed (its root is an Atom <feed>, and it has no RSS items), a form
    // the reader does not read: no stories came, and the update must say why.
    bool atom = false;
};
// Whether a feed document is an Atom feed rather than RSS: an Atom <feed> element (the Atom
// namespace) and no RSS <item>.
bool IsAtomFeedDocument(const QString &documentText);
// What a manual update tells the user of a feed in Atom form.
QString AtomFeedNotReadText(const QString &url);
inline constexpr int kMaxScanPasses = 1000;
// A fetched feed file as text, in the encoding its XML declaration names (else UTF-8).
QString DecodeFeedBytes(const QByteArray &bytes);
// Reads a feed document's items: `domain` names an untitled channel, `now` dates undated items,
// `replaceEntities` is the program's HTML entity rule. The channel and the stories' fields hold
// no line end and no separator, as story lines write them.
TFeedScan ScanFeedDocument(const QString &documentText, const QString &domain, const QDateTime &now,
                           const std::function<QString(const QString &)> &replaceEntities);

// --- Classifying a fresh story against the story list and the archives.

inline constexpr int kClassNew = 2;
inline constexpr int kClassRead = 3;
inline constexpr int kClassListed = 77;
inline constexpr int kClassCleared = 99;
// The answer (2, 3, 4-6, 77, 99); `story` takes the matching status. An older unsaved version
// of the story is removed from `storyList`.
int ClassifyStory(TStory &story, QStringList &storyList, const QStringList &deleted, const QStringList &saved,
                  const QStringList &read);
// The story list's line that carries this headline row (link, full date and description), -1 none.
int FindStoryLine(const QStringList &storyList, const TStory &story);
// Lines of `file` older than `cutoff` removed (unreadable dates stay); whether any went.
bool PruneArchiveLines(QStringList &lines, const QDateTime &cutoff);
// Story lines that pass the filter (headline, description or publisher containing it, ASCII
// case folded) and, with unreadOnly, only unread ones.
bool StoryPassesFilter(const TStory &story, const QString &filter, bool unreadOnly);
// The filter history with `text` put first unless it is there already (ASCII case folded).
bool AddToFilterHistory(QStringList &history, const QString &text);
inline const QString kClearFilterEntry = QStringLiteral(" - clear filter history - ");

// --- Sorting: strict weak orderings (values that do not read sort before all that do, equal
// among themselves), for ascending order.
bool DateTextLess(const QString &a, const QString &b);
bool NumberTextLess(const QString &a, const QString &b);
bool TextLess(const QString &a, const QString &b);

// --- The reminder.

// Clock-time mode: the next time within a day at which `timeText` ("hh:mm:ss AM/PM") falls.
std::optional<QDateTime> ClockAlarmTime(const QString &timeText, const QDateTime &now);
// Minutes mode: now + the whole number of minutes.
std::optional<QDateTime> MinutesAlarmTime(const QString &minutesText, const QDateTime &now);
// Whether an alarm time may be armed: set and within the next day.
bool AlarmTimeValid(const std::optional<QDateTime> &when, const QDateTime &now);
// The minutes box kept valid: not a number "30", over 300 "300", below 1 "1" (else unchanged).
QString FixMinutesFromNow(const QString &text);
// The spin buttons: minutes 1..300, snooze 1..60, wrapping; an unreadable snooze becomes 5.
QString StepMinutesFromNow(const QString &text, bool up);
QString StepSnooze(const QString &text, bool up);
// The snooze minutes a snooze arms (empty or unreadable: 5).
int SnoozeMinutes(const QString &text);
// A time span as "hh:nn:ss".
QString RemainingText(qint64 msecs);

} // namespace NewsRules
