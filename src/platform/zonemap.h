#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Security zones: every address belongs to one zone, the platform's URLZONE numbers.
//   0 My Computer     local files and folders, the program's own resources
//   1 Local intranet  single-label host names ("printer", "localhost") not on a site list
//   2 Trusted sites   hosts on the user's trusted-sites list
//   3 Internet        every other address
//   4 Restricted sites hosts on the user's restricted-sites list (wins over the trusted list)
// The two site lists belong to the desktop user, not to one browser user: they are kept in
// the current user's registry hive under "Software\Corvalon\Internet Settings\ZoneMap\Sites",
// one value per entry (its pattern as the name, its zone as the value).
//
// A site entry is a host name, optionally behind "http://" or "https://" (then only addresses
// of that scheme match) and optionally beginning with "*." (then the host itself and every
// host below it match). Host names compare without regard to case, whole labels only: the
// entry "bank.com" never matches "bank.com.evil.net" or "mybank.com". Ports are ignored.
namespace ZoneMap {

enum Zone : int { LocalMachine = 0, Intranet = 1, Trusted = 2, Internet = 3, Untrusted = 4 };

struct TZoneAttributes
{
    int zone = Internet;
    QString displayName; // "Internet", "Trusted sites" ...
    QString description;
    QString iconPath; // "<file>#<resource>", as the zone icon code reads it
};

// The zone of an address. False (zone untouched) for an empty or unparsable address.
bool MapUrlToZone(const QString &url, int &zone);
// The attributes of a zone; false for a number that is no zone.
bool GetZoneAttributes(int zone, TZoneAttributes &attributes);

// The entry a typed site becomes ("HTTPS://WWW.Bank.com/login" -> "https://www.bank.com"), or
// an empty text with `error` set when it names no host.
QString NormalizeSitePattern(const QString &entry, QString *error = nullptr);
// True when an address falls under a (normalised) site entry.
bool SitePatternMatches(const QString &pattern, const QUrl &url);

// The entries of one site list (Trusted or Untrusted), sorted.
QStringList Sites(int zone);
// Adds a typed entry to a list, moving it off the other list. False with `error` set when the
// entry names no host or the registry cannot be written.
bool AddSite(int zone, const QString &entry, QString *error = nullptr);
bool RemoveSite(const QString &pattern);

} // namespace ZoneMap
