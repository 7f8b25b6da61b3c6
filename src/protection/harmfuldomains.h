// The harmful-domain list: domains known for intrusive advertising and malware, shipped with the
// installation as thedoe.dat in its kvdat folder (one domain a line). The browser refuses popups
// from them and removes page elements that come from them.
#pragma once

#include <QSet>
#include <QString>

namespace HarmfulDomains {

// The domains of a list file's text, upper-cased and trimmed. Every line counts, the first one
// too; blank lines and lines holding a blank (a title line such as "... ADVERTISER LIST") name
// no domain and are left out.
QSet<QString> ParseList(const QByteArray &fileText);

// TRUE when the domain (any letter case, surrounding blanks ignored) is on the list in the file
// at `path`. The file is read on the first look-up of the process and read again only when its
// modification time or size has changed; a missing or unreadable file is an empty list.
bool IsListed(const QString &path, const QString &domain);

// The whole list in the file at `path` (upper case), read as IsListed reads it. The set is a
// copy that never changes, so it may be handed to other threads.
QSet<QString> ListedDomains(const QString &path);

// The registrable domain of a host name: the public suffix plus one label ("bbc.co.uk" for
// "news.bbc.co.uk", "example.org" for "a.b.example.org"); a host without a dot and a numeric
// address stay as they are.
QString RegistrableDomainOfHost(const QString &host);

// TRUE when two addresses lie on the same site: their registrable domains are equal, in any
// letter case ("a.example.co.uk" and "b.example.co.uk" are; "a.co.uk" and "b.co.uk" are not).
// Two addresses without a host name (blank, "about:blank") count as the same site.
bool SameSite(const QString &urlA, const QString &urlB);

} // namespace HarmfulDomains
