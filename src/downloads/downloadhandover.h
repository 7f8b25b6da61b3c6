#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The rules by which the browser hands a download to the download manager: which pages are
// excluded from it, which address a single-URL hand-over downloads, which address a browser's
// download is fetched from, and which file types the before-navigation handler looks at. Pure
// functions over plain values; the download module applies them.
namespace DownloadHandOverRules {

// --- The exclusion list ("ExclDom.dt").

// The entries of the list's file: its non-blank lines as they are (UTF-8, CR LF or LF between
// lines).
QStringList ParseExcludedDomainsFile(const QByteArray &bytes);

// The host an address or a typed domain names, in small letters, without a leading "www.", a
// trailing dot, user name, port or path; empty when there is none. The host is read by the
// address parser, so "http://good.example@evil.example/" names evil.example.
QString HostOfAddressOrDomain(const QString &text);
// TRUE when the page `addressOrDomain` lies under one of `entries`: its host equals an entry or
// ends with "." + the entry (ignoring letter case, a leading "www." and surrounding blanks), so an
// entry covers its own host and every sub-domain of it, and nothing beside it.
bool IsExcludedByList(const QString &addressOrDomain, const QStringList &entries);

enum class TExcludedDomainCheck {
    Valid, // append it
    Invalid, // no ".", an address with its scheme ("http://..."), or shorter than 6 characters
    AlreadyListed, // an entry equals it (ignoring letter case and blanks)
};
// The check of a domain the user enters on the preference page.
TExcludedDomainCheck CheckNewExcludedDomain(const QString &entry, const QStringList &entries);

// --- Addresses.

// The address a single-URL hand-over downloads: the text trimmed. A text that begins with its
// own scheme ("https://...") is downloaded as it stands, whatever its query carries, so a page
// link cannot name another host in its query. A text that does not (a selected "get it at
// http://..." or "<http://...>") hands over the address that starts at its first "http:" or
// "https:" from the third character on.
QString HandOverAddress(const QString &text);
// The address a browser's download is fetched from: the redirect address when it is given and
// begins with "http" (any letter case), else the download's own address.
QString DownloadAddress(const QString &redirectURL, const QString &ownURL);

// --- File types the before-navigation handler looks at (extensions upper-cased, no dot).

bool IsMediaListExtension(const QString &ext);
bool IsDownloadListExtension(const QString &ext);
// "AVEME", "CLASS", "USTAR", "RRENT": endings of longer extensions that download.
bool IsExtraDownloadEnding(const QString &ext);
// The extension of an address's part before its first "?" (percent-decoded, upper-cased), by
// the address-extension rule; empty when the address holds no "?".
QString QueryPartExtension(const QString &navURL);

// --- The form post that a download repeats.

// A POST navigation the before-navigation handler let go on, so that the download manager sends
// its request as that POST, belongs to one navigation: the slot that made it (`noteSlot`) and the
// address it posted to (`noteURL`). TRUE when a download of `url` made by slot `slot` is its
// answer.
bool FormPostNoteMatches(bool noted, int noteSlot, const QString &noteURL, int slot, const QString &url);

} // namespace DownloadHandOverRules
