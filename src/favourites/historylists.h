#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The address bar's three history lists as stored in the user's data folder, one entry per line:
// visited pages ("listhistvis.dt") and typed addresses ("listhisttyp.dt") end in their recording
// time "[mm/dd/yyyy hh:nn am]"; the chronological history ("listhistchr.dt") starts with it, after
// the day's short name: "[Wed mm/dd/yyyy hh:nn am]   address title".
namespace HistoryLists {

// The kinds of list the history drop-down and its popup work on. 1 to 3 are also the tag of the
// list-type button; 4 and 5 are the two lists of the tab-history panel.
enum Kind { Visited = 1, Typed = 2, Chrono = 3, PanelPages = 4, PanelBackFwd = 5 };

// The item role under which a line of the three lists keeps its picture index (an index into
// the program's icon list; -1 or nothing for none). Kept in memory only, never saved.
inline constexpr int kPictureIndexRole = Qt::UserRole + 1;

// The order of the visited and typed lists: alphabetical without regard to case. The start-up
// sort and every line added later use this same order.
bool LineSortsBefore(const QString &a, const QString &b);
// Where a new line goes in lines kept in that order: after every line that does not sort after
// it.
qsizetype SortedInsertPosition(const QStringList &lines, const QString &line);

// When the entry was recorded; nothing when the entry holds no recording time it can read. The
// time is read by its written pattern (month first), never through the user's locale.
std::optional<QDateTime> EntryTime(const QString &entry, bool chronological);

// Whether an entry recorded at `when` has run out: the whole days between it and `now` (either
// way: a date in the future counts too) are more than `days`.
bool IsExpired(const QDateTime &when, int days, const QDateTime &now);
// Whether the entry has run out by `now`; an entry whose time cannot be read has not.
bool EntryExpired(const QString &entry, bool chronological, int days, const QDateTime &now);

// The entries not run out by `now`, in their order; trailing blank lines are dropped. An entry
// whose time cannot be read is kept: nothing the user has is dropped on a guess.
QStringList EntriesNotOlderThan(const QStringList &entries, bool chronological, int days, const QDateTime &now);

// The lines of a list file: UTF-8 text, CR LF or LF between lines; the break after the last line
// starts no line of its own.
QStringList ParseListFile(const QByteArray &bytes);

// Sorts the lines of a visited or typed list into their order (LineSortsBefore); lines that
// compare equal keep their order.
void SortLines(QStringList &lines);

// The three lists as read from the user's data folder, ready to show: visited and typed sorted.
// A list whose file is missing or unreadable is not read and stays as it is.
struct LoadedLists
{
    std::optional<QStringList> visited;
    std::optional<QStringList> typed;
    std::optional<QStringList> chrono;
};
LoadedLists ReadListFiles(const QString &kvdatDir);

// Writes the list whole (a failed write leaves the old file as it was).
bool SaveList(const QStringList &entries, const QString &fileName);

// The address as a history line records it: "http://" (with a "www." right behind it) is taken
// off, a single "/" that ends the host is dropped and the "www." written in one case is put
// back. A secure address keeps "https://", so that choosing it later never opens it over http.
// Other schemes stay as they are.
QString AddressPart(const QString &url);

// The address a line of a list of the given kind stands for: for the two panel lists the text
// after " - URL: "; for a chronological line the text four characters after its first "]" up to
// the first "     ("; for a visited or typed line the text before the first "     (".
QString LineAddress(const QString &line, int kind);

// The trust level a line of the session or tab page list carries: 5 when "(" + trusted + ")"
// stands at character 12, 3 for the cautious name, else 1.
int PagesLineTrustLevel(const QString &line, const QString &trustedName, const QString &cautiousName);

// The next kind of the list-type button: visited, typed, chronological, visited again.
int NextKind(int kind);

// The height of a drop-down of `lines` rows of `rowHeight` pixels, showing at most `maxRows`.
int DropDownHeight(int lines, int rowHeight, int maxRows);

// The status-bar text of a visited, typed or chronological line: the title (or kind word) in
// its parentheses, with doubled "&" made single.
QString LineTitle(const QString &line, int kind);

// The history menu built from the chronological list: one entry per day (newest first, in the
// order of the list), each holding its sites in the order met, each holding its pages.
struct MenuPage
{
    QString address; // as recorded (without "http://")
    QString caption; // the title or kind word
};
struct MenuSite
{
    QString host;
    QList<MenuPage> pages;
};
struct MenuDay
{
    QString caption; // "Wed 02/03/2010"
    QList<MenuSite> sites;
};
QList<MenuDay> BuildMenuTree(const QStringList &chronoLines);

// The address a page of the history menu opens: "http://" is put in front of an address that has
// no scheme of its own.
QString OpenableAddress(const QString &address);

} // namespace HistoryLists
