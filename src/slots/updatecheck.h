#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// The online update check: the update service's page for this version tells whether a newer
// version is out. Only a page fetched over https that names a newer version than this one
// counts; any other answer (an error page, a network's sign-in page, a failure) means no.

// This version's marker, as the service names versions.
inline constexpr const char *sProgramVersionID = "Version_1.52";
// The update service; its pages are "<base>" + version marker + "-new.html".
inline constexpr const char *kUpdateServiceBase = "https://updates.corvalon.example/";

// Major and minor of a version marker ("Version_" + major + "." + minor); false when it is none.
bool ParseVersion(const QString &text, int &major, int &minor);
// The page's address, or an empty URL when the base is not an https address.
QUrl UpdateServicePageUrl(const QString &base, const QString &versionMarker);
// The page names a version ("Version_" + major + "." + minor) newer than `ourMarker`.
bool PageNamesNewerVersion(const QByteArray &page, const QString &ourMarker);

// Fetches the page without blocking: `done` runs on the calling thread with whether the page
// names a newer version; the page is written whole to `fileName` when it was fetched. Only
// https addresses are fetched, with the system's certificate checks.
void FetchUpdateServicePage(const QUrl &url, const QString &fileName, std::function<void(bool newer)> done,
                            int timeoutMs = 30000);
