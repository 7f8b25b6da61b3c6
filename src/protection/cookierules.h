#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QStringList>

// The cookie entries the cookie manager and the privacy cleanup work on, the exemption rule of
// the user's exempted list (exmptdck.dat) and the texts of the manager's rows, as plain values.
namespace CookieRules {

// The name of the exempted list in the user's kvdat folder.
inline const QString kExemptedListFile = QStringLiteral("exmptdck.dat");

// One cookie entry: the cookies the engine keeps for one host and path. Its source name is
// "Cookie:" + the user name + "@" + the host + any path + "/"; removing the entry removes all of
// its cookies.
struct TCookieEntry
{
    QString sSourceName;
    QDateTime dtExpires; // the latest expiry of its cookies; invalid when all end with the session
    QList<QNetworkCookie> Cookies;
};

// The source name of the entry a cookie belongs to (a domain cookie's leading "." is dropped).
QString SourceNameFor(const QNetworkCookie &cookie, const QString &userName);
// The cookies grouped into entries, in the order their first cookie comes.
QList<TCookieEntry> GroupCookieEntries(const QList<QNetworkCookie> &cookies, const QString &userName);

// The exemption key of a cookie (CookieExemptionKey): the source name after its first "@",
// trimmed, its last character (the trailing "/") dropped, in upper case.
QString CookieExemptionKey(const QString &sourceName);
// An exempted line matches a key when the line, trimmed and upper-cased, equals it exactly: a
// domain does not cover its subdomains, nor its paths. A blank line matches nothing.
bool ExemptedLineMatches(const QString &line, const QString &key);
// TRUE when a line of the list spares the entry.
bool IsExempted(const QString &sourceName, const QStringList &exemptedLines);

// The caption of the entry's row: the source name after its first "@", at most 260 characters,
// without one trailing "/".
QString RowCaption(const QString &sourceName);
// The line a row dragged onto the exempted list adds: its caption cut before its first "/".
QString ExemptedLineForCaption(const QString &caption);
// The expiry as the row shows it: local time, the system's short date and long time; a time
// outside 1980 to 2107 shows as "01/01/80 12:00:00 AM"; a session entry as "(end of session)".
QString ExpiryText(const QDateTime &expires);

// The exempted list as the file holds it: one line a domain, case and blanks kept; a missing or
// unreadable file is an empty list. `ok` (when given) is FALSE when the file exists but could not
// be read.
QStringList ReadExemptedList(const QString &path, bool *ok = nullptr);
// Writes the lines whole with CR LF line ends (no lines: an empty file). FALSE when it failed;
// the old file then stays as it was.
bool SaveExemptedList(const QString &path, const QStringList &lines);

// The row facts the manager sorts by.
struct TRowKey
{
    QString sCaption;
    QDateTime dtExpires;
    QString sSourceName;
};
// The order of two rows by the sort code (the column's number + 1 of "Domain of Cookie" 1,
// "Expiration Date" 4, "Cookie Filename" 5; negative: reversed): <0, 0 or >0. Captions compare
// as case-sensitive text, expiry times by time (a session entry before any time); the file name
// column gives no order.
int CompareRows(int sortCode, const TRowKey &a, const TRowKey &b);
// The sort code after a click on a column's header: the same column reverses the order, another
// sorts it ascending.
int NextSortCode(int currentCode, int clickedColumnNumber);

} // namespace CookieRules
