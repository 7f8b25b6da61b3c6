#pragma once

#include "platform/blankpage.h"

#include <QString>

// The URL and domain helpers: host, host without "www." and port, site domain, page name, last
// path element and extension of an address, and the two percent-decoders. Every feature that
// files, compares, shows or filters an address by its site goes through them, and lists written
// by one feature are compared with values computed by another, so each one is a fixed sequence
// of cuts on the text; none of them touches the network. Texts follow the conventions of
// texthelpers.h (trimming of codes 32 and below, ASCII upper-casing, Windows-1252 characters).
//
// The host of an "http://" or "https://" address is always taken from the address's own
// authority: the part after the scheme up to the first "/", "\", "?" or "#", without any user
// information before an "@", percent-decoded only after that cut. So "http://good.com%2F@evil.com/"
// and "http://good.com:x@evil.com/" both have the host "evil.com", the host the browser goes to.

// A blank address: nothing, or the blank page "about:blank" (kAboutBlank, the main window's
// sAboutBlank), once characters of code 32 and below are trimmed from both ends. The blank page
// in other letter case, or with anything after it, is an address like any other.
bool IsBlankAddress(const QString &address);

// Percent-decoding of a fixed set of escapes (the "%25" step runs first and repeats, so a doubly
// escaped sequence ends decoded). Letters, digits, bytes above 127 and most brackets stay
// escaped; "+" stays "+"; the result is not trimmed.
QString ReplaceLonghandHexCharsWithCommonOnes(const QString &text);
// The start-up decoder for showing a launch argument: the same escapes except "%22", and the
// text is trimmed after every replacement.
QString DecodeUrlForDisplay(const QString &text);

// The host of an address with any "www." and port, in its own letter case; empty when the
// address is not an "http" or "https" address with a dotted host (other texts go through the
// same cuts and usually give empty).
QString ReturnDomainFromURL(const QString &url);
// The host without port and without a leading "www.", or empty.
QString ReturnDomainWithoutWWWorPortFromURL(const QString &url);
// The site domain: the last two labels of the host, or a dotted numeric host whole; empty, or
// "(unknown)". A host under a two-part country ending gives that ending alone ("co.uk"): use
// ReturnSiteDomainForAllowListsFromURL wherever the value decides what a site may do.
QString ReturnDomainWithoutWWWorPortFromURLorSubDoms(const QString &url);
// TRUE when the text holds a letter A to Z (either case) or "-".
bool ContainsLetterOrHyphenFunc(const QString &text);

// The site domain by which security allow lists (popups, ads, trust) store and compare sites.
// It is the site domain above, except where that would name a public suffix, a whole ending
// under which unrelated owners have their sites ("co.uk", "com.au", "github.io"): then it is the
// host's registrable domain, the suffix plus one label ("bbc.co.uk"). Both the writer of an
// allow entry and every comparison must use it, so an entry never covers more than the site the
// user named. A host with one dot at its end ("bank.com.") names the same site as without it.
QString ReturnSiteDomainForAllowListsFromURL(const QString &url);
// TRUE when the domain is a public suffix (a top-level domain or an ending such as "co.uk" or
// "github.io" under which unrelated owners register names).
bool IsPublicSuffixFunc(const QString &domain);

// The start-up copy of ReturnDomainFromURL, decoding with DecodeUrlForDisplay.
QString DomainOfUrl(const QString &url);
// The page name the user chooser shows: "(default page at <host>)" for an address without a
// path (naming the host of a second address embedded after the first one's path), the host and
// path for an address ending in "/", the last path element otherwise, and "(hover here for
// complete URL)" when that is empty.
QString PageNameOfUrl(const QString &url);

// The upper-case extension of an address without the dot ("JPEG", "GZ", "COM"), taken from its
// last five characters; empty for an address ending in "/" or without a dot at its end.
QString ReturnTheURLExtFunc(const QString &url);
// The same for a file path (empty for a path ending in "/").
QString ReturnTheFileExtFunc(const QString &path);
// The last path element of an address with its query, empty for an address ending in "/",
// empty for a blank page (sBlankPageText).
QString GetFilenameFromUrl(const QString &url);
// TRUE when the last five characters of an address or file name hold a picture extension.
bool IsImageFileURLFunc(const QString &url);
// A link taken from under the mouse on the program's own start page: decoded, without a closing
// "#", or `homePageURL` (sHomePageURL) for the start page's home-page link.
QString CleanLinkURLAndResolveHomePageMarker(const QString &url, const QString &homePageURL);
