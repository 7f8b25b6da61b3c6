#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The ad-blocker whitelist as plain values: the matching rule, the checks of the two entry
// prompts and the file format of abwlst.dat. Nothing here touches a window or a file.
namespace AdWhitelist {

// TRUE when an entry begins with "HTTP" in any letter case: an address prefix; any other entry
// is a domain.
bool IsUrlEntry(const QString &entry);

// TRUE when one entry covers the page address `url`.
// - An address prefix matches when `url` begins with it, letter case counting; a single "*" at
//   its end is ignored.
// - A domain matches the page's host, its "www." host and every other subdomain on http and
//   https pages (a port does not matter), never a longer name that merely ends in the same
//   letters.
bool EntryMatches(const QString &entry, const QString &url);

// TRUE when the page at `url` keeps its ads: some entry matches. The program's own pages
// (about:blank, about:clicks, the local start page) never do.
bool IsWhitelisted(const QStringList &entries, const QString &url);

// The address-prefix prompt: the text to add (trimmed, case kept), or nothing when the text is
// not a well-formed address ("http..." with "://", a ".", 12 characters or more, no blank).
std::optional<QString> AcceptUrlEntry(const QString &typed);

// The domain prompt: the bare lower-case domain to add (a leading scheme, ":", "//", "*" and "."
// are dropped), or nothing when what is left is shorter than 5 characters, has no "." or holds
// ":", "/" or a blank.
std::optional<QString> AcceptDomainEntry(const QString &typed);

} // namespace AdWhitelist
