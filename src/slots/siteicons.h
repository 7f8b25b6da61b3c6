#pragma once

// The rules of the tabs' site icons that need no window: the display address of a visit, the
// history list entries, the order in which the site-icon cache is searched, the safe reading of
// an icon file, and when the periodic update check is due.
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>

namespace SiteIcons {

// The address without "http://" or "https://" (any case) and without a "www." that followed
// the scheme, trimmed, with a single trailing "/" removed when it is its first "/". `www` gets
// the "www." to put back: "www." or "WWW." as written, empty for none or a mixed-case one.
QString DisplayAddress(const QString &url, QString *www = nullptr);
// The display address with its "www." put back.
QString DisplayAddressWithWww(const QString &url);

// The title part of a history entry: "     (" + title + ")" with "&" doubled and the text cut
// before "#CorvalTextTag"; without a title "     (pdf file)", "     (picture)" or
// "     (web page)".
QString TitlePart(const QString &title, bool pdf, bool picture);
// "display address + title part + "     [" + date + "]"" (typed and visited lists).
QString TypedOrVisitedEntry(const QString &display, const QString &titlePart, const QDateTime &when);
// "[" + "ddd mm/dd/yyyy hh:nn am/pm" + "]   " + display address + title part.
QString ChronoEntry(const QString &display, const QString &titlePart, const QDateTime &when);
// An entry matches an address when its text before the first "     (" equals the display
// address, both trimmed, without regard to case.
bool EntryMatches(const QString &entry, const QString &display);

// Which cached icon a tab gets after a failed fetch.
struct TIconChoice
{
    QString file; // the file to load (full path); empty: none
    QString name; // the name the icon list records ("def_ico": index 0)
    QString copyTo; // a cache file to create from `file` (the parent-domain case)
};
using FileExists = std::function<bool(const QString &)>;
// The cache look-up of a failed fetch for `host` ("" when no icon was requested): host.ico,
// "www." + host.ico, the host without its "www.", then the "www." parent; otherwise the
// "pdf.ico" / "camera.ico" fall-backs, else "def_ico".
TIconChoice ChooseCachedIcon(const QString &host, bool pdf, bool picture, const QString &siteIcoDir,
                             const QString &kvgrfDir, const FileExists &exists);
// The cache look-up of Back, Forward and Stop: host.ico, "www." + host.ico, then the fall-backs.
TIconChoice ChooseIconForAddress(const QString &url, const QString &siteIcoDir, const QString &kvgrfDir,
                                 const FileExists &exists);

// Reads an icon file safely: at most 64 KB, decoded with an allocation limit; a null image when
// the file is missing, too large or not a picture.
QImage LoadIconFile(const QString &fileName);

// The update check runs when the user's automatic check is on and more than 3.0 days have passed
// since the last one by `now`: the date is stored without its hour and counts from its start
// (an unknown date counts as long ago).
bool UpdateCheckDue(bool autoCheck, const QDate &lastCheck, const QDateTime &now);

} // namespace SiteIcons
