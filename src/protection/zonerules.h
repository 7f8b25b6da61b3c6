#pragma once

#include <QString>

// The plain-value rules behind the security-zone icon and the VidoZidire assistant: the trust
// level a zone implies, the picture a zone's icon path selects, the texts of the icon's hint and
// the assistant's text for an element that is no link. TProtectionModule applies them to the
// main window's controls (securityzones.cpp).
namespace ZoneRules {

// The trust level a page's security zone implies, by the zone's number (never by its display
// name, which another language spells otherwise): trusted sites 5, restricted sites 1, every
// other zone 3.
int TrustLevelOfZone(int zone);

// Pictures of the main window's session and zone icon list that the zone icon shows.
enum ZonePicture : int {
    ZonePictureNone = 7, // grey: no zone, an unknown zone or one without its own icon
    ZonePictureLocal = 8,
    ZonePictureInternet = 9,
    ZonePictureTrusted = 10,
    ZonePictureRestricted = 11,
};

// A zone's icon path "<file>#<resource>" in its two parts: the file part is the text before the
// first "#", the resource part that "#" and the rest. Without a "#" the file part is empty and
// the resource part is the whole path.
struct TZoneIconParts
{
    QString file;
    QString resource;
    bool operator==(const TZoneIconParts &o) const { return file == o.file && resource == o.resource; }
};
TZoneIconParts SplitZoneIconPath(const QString &path);
// The picture an icon path selects: local computer for a file part naming "EXPLORER" (any
// case), then by the resource number: 4480 trusted, 1313 Internet, 4481 restricted; else grey.
int ZonePictureOfIconPath(const QString &path);

// The marker pairs the zone icon keeps in place of a path for its special states; none equals a
// real icon path, so the next real zone always loads its picture.
inline const TZoneIconParts kZoneIconStartMarkers { QStringLiteral("JabaWabaLabaFCr"),
                                                    QStringLiteral("TingTangWalaWalaBingBang") };
inline const TZoneIconParts kZoneIconBlankMarkers { QStringLiteral("JabaWaba"), QStringLiteral("TingTang") };
inline const TZoneIconParts kZoneIconUnknownMarkers { QStringLiteral("JabaWabaHaka"), QStringLiteral("TingTangDoing") };
inline const TZoneIconParts kZoneIconErrorMarkers { QStringLiteral("JabaWabaHabba"), QStringLiteral("TingTangTongy") };
// The before-navigation step's unknown state, while the new page's zone is not known yet.
inline const TZoneIconParts kZoneIconNavigatingMarkers { QStringLiteral("JabaWabaLaka"),
                                                         QStringLiteral("TingTangWalaWalaBingBoing") };

// The sentence about the assistant at the end of the zone icon's hint, as the assistant is
// hidden (at start) or shown.
inline const QString kZoneHintActivateSuffix = QStringLiteral("\r\r Click to activate the VidoZidire Assistant.");
inline const QString kZoneHintActivateAgainSuffix = QStringLiteral("\r\r Click to activate the VidoZidire Assistant. ");
inline const QString kZoneHintHideSuffix = QStringLiteral("\r\r Click to hide the VidoZidire Assistant. ");

// The hints of the special states, before the assistant's sentence.
inline const QString kZoneHintBlank = QStringLiteral("Current page security zone: None (blank page)");
inline const QString kZoneHintUnknown = QStringLiteral("Current page security zone: Unknown");
inline const QString kZoneHintPageError = QStringLiteral("Current page security zone: Unknown (Page Error)");

// The description of the active tab's page security from its browser's lock state
// (secureLockIcon* of platform/webbrowser.h); `haveBrowser` FALSE when there is no active
// browser to ask.
QString SslStatusDescription(bool haveBrowser, int secureLockIcon);
// The SSL part of the zone hint: "\r SSL Status:  " + the description + " ".
QString SslStatusPart(const QString &description);
// The zone hint of a zone that was looked up: " Current page security zone:  " + the trimmed
// display name + " " + the SSL part + the assistant's sentence.
QString ZoneHint(const QString &displayName, const QString &sslPart, const QString &suffix);

// What the assistant shows for an element that is no link.
inline const QString kUnknownDomainPrefix = QStringLiteral("Unknown Domain   ");
inline constexpr int kAssistantGrey = 0x808080; // platform colour values (blue, green, red)
inline constexpr int kAssistantDarkBlue = 0x9D0000;

struct TNonLinkElement
{
    QString tag; // upper case
    QString outerHtml;
    QString parentTag; // empty: the element has no parent element
    QString parentOuterHtml;
};
struct TNonLinkText
{
    QString text;
    int colour = kAssistantDarkBlue;
};
// The element's text: the domain of a link or the script its HTML holds (trying the parent
// element once when the element's own HTML holds neither), else its tag and HTML. `baseRef` is
// the active tab's base address, `activeUrl` its current address; relative links take their
// domain from them.
TNonLinkText NonLinkElementText(const TNonLinkElement &element, const QString &baseRef, const QString &activeUrl);

} // namespace ZoneRules
