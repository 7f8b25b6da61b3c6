// Text tests that judge an address or a piece of page text without loading anything: does it
// look like an advertisement or a tracker, and is a link address really a script call.
// Pure functions over strings; they keep no state.
#pragma once

#include <QString>

namespace AdHeuristics {

// TRUE when the text (an address, an element's attributes or a script text) looks like an
// advertisement, an ad server, a tracker or a counter. The text is percent-decoded and
// upper-cased once, then tried against the word groups in a fixed order; the first group that
// hits decides.
//  - checkAdTokens also tries the separated ad tokens ("ADS_", " AD-", "ADV(" ...), meant for
//    script texts and element attributes;
//  - sameSiteStrict is the second look at a picture from the page's own site: promotion and
//    banner words alone do not make it an ad.
bool LooksLikeAdOrTracker(const QString &text, bool checkAdTokens, bool sameSiteStrict);

// The loose test: TRUE when a link address may be a script call. For an http(s) address only
// the part after the host is looked at, so a host name holding "javascript" does not count.
bool MightBeScriptLink(const QString &url);

// The strict test: TRUE when a link address is almost certainly a script call. With a current
// page address, an address holding "#" counts only when it is that very page followed by a bare
// "#"; checkScriptExtensions also counts addresses naming ".js" or ".jhtm" files.
bool AlmostCertainlyScriptLink(const QString &url, const QString &currentUrl, bool checkScriptExtensions);

} // namespace AdHeuristics
