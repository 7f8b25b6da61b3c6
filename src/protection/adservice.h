// The ad blocker's verdict on the elements of a loaded page and on the requests a page makes.
// A page is serviced in passes, one per kind of element (the service mode): scripts, inline
// frames, objects, embeds and images. Each pass looks at the plain facts the page probe reported
// of an element and decides whether the element goes. The functions here are pure: what a domain
// is on the harmful-domain list comes in as a look-up function, and they keep no state.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace AdService {

// The service modes: one kind of element each. Any other value examines nothing.
enum Mode {
    ModeScripts = 1, // SCRIPT
    ModeObjects = 2, // OBJECT
    ModeEmbeds = 3, // EMBED
    ModeImages = 4, // IMG
    ModeIFrames = 6, // IFRAME
};

// The tag name a mode examines ("SCRIPT" ...); empty for a mode that examines nothing.
QString TagOfMode(int mode);

// What the probe reports of one element. Texts and addresses are as the page gives them.
struct TElementFacts
{
    QString src; // SCRIPT, EMBED: the source address; IMG: the absolute address
    QString text; // SCRIPT: the script's text
    QString htmlFor; // SCRIPT: the "for" attribute
    bool parentIsLink = false; // IMG: the parent element is an A element
    QString parentLink; // IMG: that link's address
    bool gifOfKnownSize = false; // IMG: a GIF picture whose size is known (it has loaded)
    bool hasFrameDocument = false; // IFRAME: the frame holds a document
    QString frameDocumentUrl; // IFRAME: the address of that document
    QString frameMarkupHead; // IFRAME: the first 5,000 characters of that document's markup
    QString classId; // OBJECT: the class id
    QString baseAddress; // OBJECT: the address the object loads its data from
    QString movie; // OBJECT: the movie address a Flash object names
    QString name; // OBJECT: the name attribute
    QString altHtml; // OBJECT: the fallback markup it holds (besides its parameters)
    QString outerHtml; // every kind: the element's outer markup, capped
    QString documentUrl; // the address of the document that holds the element
};

// What every decision of one page needs besides the element.
struct TPageContext
{
    QString pageBaseDomain; // upper case; empty when the page address names no host
    std::function<bool(const QString &domain)> isHarmful; // the harmful-domain look-up; none: FALSE
};

// The base domain of a page address: the registrable domain of its first host, upper case;
// empty when the address names no host.
QString PageBaseDomain(const QString &pageUrl);

// The base domains (registrable domains, upper case) of the http and https addresses in a text,
// in the order found, at most `maxCount`.
QStringList BaseDomains(const QString &text, int maxCount);

// The two class ids of the Flash player.
bool IsFlashClassId(const QString &classId);
// TRUE when markup (any case) names Flash: "SHOCKWAVE", "FLASH", ".SWF", ".FLV" and the like.
bool MentionsFlash(const QString &outerHtml);
// TRUE when an OBJECT is a Flash object: its class id is one of the Flash player's, or it has no
// class id and its markup names Flash. An object without class id is not Flash as such: PDF,
// SVG and video objects have none either.
bool IsFlashObject(const TElementFacts &e);

// The ad-source verdict on one element of a mode: TRUE removes it. An element of a mode that
// examines nothing is kept.
bool AdSourceVerdict(int mode, const TElementFacts &e, const TPageContext &page);

// The Flash verdicts: an OBJECT whose class id is the Flash player's or whose markup names Flash;
// an EMBED whose source ends in ".swf" or ".flv" or whose markup names Flash.
bool FlashObjectVerdict(const TElementFacts &e);
bool FlashEmbedVerdict(const TElementFacts &e);

// What decides one pass besides the elements.
struct TPassSwitches
{
    bool showAds = false; // the ad blocker is off
    bool forceAdService = false; // the user asked for this page's ads to go
    bool flashOnly = false; // the user asked for this page's Flash to go, nothing else
    bool keepFlash = true; // Flash is spared by the ad blocker
};
// Which passes one call runs: the ad-source pass, the Flash pass of mode 2 or 3.
bool RunsAdSourcePass(const TPassSwitches &s);
bool RunsFlashPass(const TPassSwitches &s, int mode);
// The whole verdict of one pass over an element: the ad-source pass, then the Flash pass.
bool PassVerdict(int mode, const TPassSwitches &s, const TElementFacts &e, const TPageContext &page);

// ---- requests ---------------------------------------------------------------------------------
// Kinds of requests the ad blocker judges before they load.
enum class RequestKind { Other, Script, Image, SubFrame, Object };

// What a page's requests are judged by; made once per navigation and never changed afterwards,
// so that requests may be judged on any thread.
struct TRequestGate
{
    bool active = false; // the ad blocker works on this page
    QString pageBaseDomain; // upper case
    QSet<QString> harmfulDomains; // upper case
};
// The page (its base domain and whether its state lets the blocker work on it): the blocker is
// on, the page is not secure, not whitelisted and not showing its ads this one time.
struct TRequestGateFacts
{
    bool showAds = false;
    QString pageUrl;
    bool whitelisted = false;
    bool adsShownOneTime = false;
};
TRequestGate MakeRequestGate(const TRequestGateFacts &facts, const QSet<QString> &harmfulDomains);

// TRUE refuses a request: a script, image, frame or object of another site whose address the
// ad test flags (frames never by the ad test alone, as the passes keep them) or whose site is on
// the harmful-domain list. `firstPartyUrl` is the address of the page the request belongs to: a
// request of another page than the gate's is not judged.
bool RefusesRequest(const TRequestGate &gate, RequestKind kind, const QString &url, const QString &firstPartyUrl);

} // namespace AdService
