/*
 * Turns plain values about pages, links and browser events into decisions, without touching a
 * browser, tab or window itself. The event handlers fill a facts structure, call one function and
 * carry out the returned plan or route, as anyWBEnableModeless does with EnableModelessPlan. The
 * text functions work the same way on strings: icon links, titles and status texts go in, and the
 * result comes back by value. No changing state is shared, so calls need no particular order.
 * Within a plan, however, the order of listed modes and codes matters, because callers are meant
 * to follow it.
 */
#include "navpagerules.h"

namespace NavDecisions {

namespace {

// Positions of `what` in `text` without regard to case (-1 when absent).
int find(const QString &text, const QString &what, int from = 0)
{
    return text.indexOf(what, from, Qt::CaseInsensitive);
}

// Covers what may stand between HREF and its value, so that href = "/a.ico" and href=/a.ico both
// start at the slash.
bool isLeadingFiller(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char(' ') ||
        c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
}

// Characters that cannot stand in an icon path that is sent as part of a request line.
bool unusableInPath(QChar c)
{
    // The range below 0x20 includes carriage return and line feed, which would end the request
    // line early. Characters above 0x7F pass.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char(' ') || c == QLatin1Char('"') ||
        c == QLatin1Char('\'') || c == QLatin1Char('<') || c == QLatin1Char('>');
}

const QString kBackgroundTab = QStringLiteral("     (in a background tab)");
// StartPageStatusText compares its result with this text, trimmed and with "Done" in front, so a
// change of wording must be made there too.
const QString kOpenHere = QStringLiteral("     (open here)");

} // namespace

QString DocumentHead(const QString &text)
{
    const QString marker = QStringLiteral("</head>");
    const int at = text.indexOf(marker); // exact lower case
    // For "<head>x</head><body>" the marker is at 7 and is 7 long, so the first 14 characters are
    // kept.
    return at < 0 ? text : text.left(at + marker.size());
}

bool IsEmptyDocumentSkeleton(const QString &text)
{
    QString bare;
    bare.reserve(text.size());
    // White space is dropped everywhere, so line breaks and indentation do not matter, but a
    // doctype, an attribute or any body text makes the comparison fail.
    for (const QChar c : text)
        if (!c.isSpace())
            bare += c;
    return bare.compare(QStringLiteral("<html><head></head><body></body></html>"), Qt::CaseInsensitive) == 0;
}

// Each early return hands back a link with found still false. The fields are filled only after the
// last check, so a failed search never leaves a half-filled result.
TIconLink ParseIconLink(const QString &head, const std::function<QString(const QString &)> &domainOf)
{
    TIconLink link;
    const QString ico = QStringLiteral(".ICO");
    const QString href = QStringLiteral("HREF");
    const QString linkTag = QStringLiteral("<LINK");
    if (find(head, ico) < 0 || find(head, href) < 0 || find(head, linkTag) < 0)
        return link;
    // The order is a priority: the first key present anywhere in the head wins, even if another
    // stands earlier. The loosest, " ICON", comes last because it also matches inside other texts.
    static const QString keys[] = { QStringLiteral("SHORTCUT ICON"), QStringLiteral("'ICON'"),
                                    QStringLiteral("\"ICON\""), QStringLiteral(" ICON") };
    QString key;
    for (const QString &k : keys)
        if (find(head, k) >= 0) {
            key = k;
            break;
        }
    if (key.isEmpty())
        return link;

    // Skip to the <link> element that carries the key: drop everything up to each "<link" as
    // long as the next "<link" still comes before the key (at most 11 times).
    QString rest = head;
    // With a stylesheet link followed by an icon link, the first pass cuts through the first
    // "<link"; the next one still precedes the key, so a second pass cuts through it too. The
    // search then stops inside the icon's element, whether its href comes before or after the key.
    for (int removals = 0; removals < 11;) {
        const int at = find(rest, linkTag);
        if (at < 0)
            break;
        rest = rest.mid(at + linkTag.size());
        ++removals;
        const int nextLink = find(rest, linkTag);
        const int keyAt = find(rest, key);
        if (nextLink < 0 || keyAt < 0 || nextLink >= keyAt)
            break;
    }
    const int hrefAt = find(rest, href);
    if (hrefAt < 0)
        return link;
    rest = rest.mid(hrefAt + href.size());
    int skip = 0;
    while (skip < rest.size() && isLeadingFiller(rest.at(skip)))
        ++skip;
    rest = rest.mid(skip);
    const int icoAt = find(rest, ico);
    if (icoAt < 0)
        return link;
    // The path ends with the first ".ico", so a closing quote or a query is dropped: /a.ico?v=2
    // gives /a.ico.
    QString path = rest.left(icoAt + ico.size());
    // This also rejects an href that is no icon itself: if the ".ico" found belongs to a later
    // element, the text in between holds a quote or angle bracket.
    for (const QChar c : path)
        if (unusableInPath(c))
            return link;

    if (path.startsWith(QStringLiteral("HTTP"), Qt::CaseInsensitive)) {
        link.absolute = true;
        link.host = domainOf ? domainOf(path) : QString();
        const int slashes = path.indexOf(QStringLiteral("//"));
        path = slashes < 0 ? path : path.mid(slashes + 2);
        const int slash = path.indexOf(QLatin1Char('/'));
        path = slash < 0 ? QString() : path.mid(slash + 1);
    }
    // ../../img/a.ico becomes img/a.ico here and /img/a.ico below.
    while (path.startsWith(QStringLiteral("../")))
        path = path.mid(3);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    link.found = true;
    link.path = path;
    return link;
}

QString LocalDocumentTitle(const QString &title, const QString &address, bool activeSlot)
{
    const QString up = title.toUpper();
    // This test has to come first: an about: title holds a colon, and the next test would replace
    // it with the address, as it does for a background slot.
    if (activeSlot && up.contains(QStringLiteral("ABOUT:")) && !up.contains(QStringLiteral("ABOUT:BLANK")))
        return title.trimmed();
    if (title.trimmed().isEmpty() || title.contains(QLatin1Char(':')))
        return address;
    return title.trimmed();
}

const QList<TPartnerLink> &StartPagePartnerLinks()
{
    // Placeholders of our own: the start page names no partner sites yet. Each identifier is a
    // number followed by "."; the addresses are example.org pages.
    static const QList<TPartnerLink> links = {
        { QStringLiteral("70101."), QStringLiteral("https://example.org/corvalon/partner-1") },
        { QStringLiteral("70102."), QStringLiteral("https://example.org/corvalon/partner-2") },
        { QStringLiteral("70103."), QStringLiteral("https://example.org/corvalon/partner-3") },
        { QStringLiteral("70104."), QStringLiteral("https://example.org/corvalon/partner-4") },
        { QStringLiteral("70105."), QStringLiteral("https://example.org/corvalon/partner-5") },
    };
    // The list is built once, on the first call, and lives until the program ends, so callers may
    // keep the reference.
    return links;
}

QString StartPageStatusText(const QString &text, const QList<TPartnerLink> &partners)
{
    QString r = text;
    // The trailing "#" marks a link that opens in a background tab. It is kept in the replacement
    // text so that the test below still sees it.
    if (r.toUpper().contains(QStringLiteral("OPEN YOUR CORVAL HOME PAGE")))
        r = r.endsWith(QLatin1Char('#')) ? QStringLiteral("Your Home Page#") : QStringLiteral("Your Home Page");
    const bool background = r.endsWith(QLatin1Char('#'));
    QString shown;
    const TPartnerLink *partner = nullptr;
    for (const TPartnerLink &p : partners)
        if (!p.identifier.isEmpty() && r.contains(p.identifier)) {
            partner = &p;
            break;
        }
    // A partner's address replaces the whole text. Otherwise the "#" is cut off: "News#" becomes
    // "News" with the background note, "News" gets the open-here note.
    if (partner)
        shown = partner->address + (background ? kBackgroundTab : kOpenHere);
    else
        shown = background ? r.chopped(1) + kBackgroundTab : r + kOpenHere;
    // An empty status text leaves only the note, which would tell of a link that is not there, so
    // nothing is shown.
    if (shown.trimmed() == QStringLiteral("(open here)"))
        return QString();
    // "Done" reports a finished load and is no link, so the note is taken off again.
    if (shown == QStringLiteral("Done") + kOpenHere)
        return QStringLiteral("Done");
    return shown;
}

int DeferredAdPassTicks(const QString &address, bool frame)
{
    // The name counts anywhere in the address, in the path or query as well as in the host.
    const bool yahoo = address.toUpper().contains(QStringLiteral("YAHOO"));
    if (frame)
        return yahoo ? 135 : 110;
    return yahoo ? 35 : 10;
}

TAdButtonLook ServicedAdButtonLook(bool whitelisted, bool activeSlot, int adButtonTag)
{
    // The tag test means a change is asked for only when the button shows the other picture; a
    // whitelisted page with Tag 1 gives Unchanged.
    if (activeSlot && whitelisted && adButtonTag == 0)
        return TAdButtonLook::Whitelisted;
    if (activeSlot && !whitelisted && adButtonTag == 1)
        return TAdButtonLook::AdsOff;
    return TAdButtonLook::Unchanged;
}

TAdServicePlan TopLevelAdService(const TAdServiceFacts &f)
{
    TAdServicePlan plan;
    // Any one of these returns the default plan: not serviced, no modes and armTicks at -9.
    if (f.showAds || f.address == QStringLiteral("about:blank") || f.secure || f.adsShownOneTime)
        return plan;
    plan.serviced = true;
    plan.look = ServicedAdButtonLook(f.whitelisted, f.activeSlot, f.adButtonTag);
    // A whitelisted page counts as serviced and may change the button, but gets no modes and no
    // countdown.
    if (f.whitelisted)
        return plan;
    if (!f.hasDocument)
        return plan;
    // The active tab gets at most mode 1 now and a countdown for the rest. A background tab gets
    // no countdown and takes its modes at once: 1, 6, 2, 3, 4, or only 4 at trust level 1.
    if (f.activeSlot) {
        if (f.trustLevel != 1)
            plan.modes << 1;
        plan.armTicks = DeferredAdPassTicks(f.address, false);
    } else {
        plan.countBackgroundCompletion = true;
        if (f.trustLevel != 1)
            plan.modes << 1 << 6 << 2 << 3;
        plan.modes << 4;
    }
    return plan;
}

bool CapturedTabToFront(const TCapturedFrontFacts &f)
{
    // All ten conditions must hold. Facts left at their defaults give false, since the option and
    // both capture marks start out false.
    return f.optionOn && f.captured && f.capturedRecentClick && !f.capturedTabVisited && !f.isActiveTab &&
        !f.activeTabSecure && f.leftButtonUp && !f.minimized && f.applicationActive && f.onActiveLayer;
}

TRediZevuRoute RediZevuRoute(const TRediZevuFacts &f)
{
    TRediZevuRoute route;
    // With no free slot there is nowhere to move a link, so the navigation is treated like a
    // bypassed one: rapiNav stays false and the bypass is used up.
    if (f.freeSlot == 0 || f.bypassOnce)
        route.consumeBypass = true;
    else
        route.rapiNav = f.tabRediZevu && f.tabIsActive;
    // Tested before the click, so such a navigation is cancelled during a tab switch even if the
    // user did not click.
    if (f.tabSwitchInProgress && route.rapiNav) {
        route.action = TRediZevuAction::CancelTabSwitch;
        return route;
    }
    // Without rapiNav only a script link chosen from the menu gets through, so MoveToNewTab can
    // result only from a user click in an active RediZevu tab.
    if ((route.rapiNav && f.userClicked) || (!route.rapiNav && f.scriptLinkFromMenu && f.navIsScriptLink))
        route.action = f.navIsScriptLink ? TRediZevuAction::ScriptLink : TRediZevuAction::MoveToNewTab;
    return route;
}

bool PictureCaptureSuppressesNavigation(const TPictureCaptureFacts &f)
{
    // The ticks must be above 0: at 0, or at the default of -9, no capture click is under way and
    // the link navigates.
    return f.pictureStoreShown && f.activeSlot && f.suppressNavChecked && f.clickToCaptureChecked &&
        f.captureClickTicks > 0;
}

TPageMessageRoute PageMessageRoute(const TPageMessageFacts &f)
{
    if (f.closingOrGoingAway || f.minimized || f.suppressed)
        return TPageMessageRoute::NoBox;
    return TPageMessageRoute::Test;
}

TModelessPlan EnableModelessPlan(const TModelessFacts &f)
{
    TModelessPlan plan;
    // Only the closing call is stopped while a context menu is being built; anyWBEnableModeless
    // then returns without changing any mark. An opening call goes on as usual.
    if (f.enable && f.contextMenuBuilding) {
        plan.stop = true;
        return plan;
    }
    if (f.enable) {
        // While one of the program's own dialogs is up, the modal mark stays and no codes are
        // sent. The plan is then empty but not stopped, so the caller still goes on to its border
        // redraw.
        if (!f.modalSetByProgram) {
            plan.clearModalUp = true;
            plan.helperCodes << 3 << 1;
            plan.heartbeat = true;
        }
        return plan;
    }
    plan.clearAddressEdit = true;
    // During startup the modal mark is not raised, but the address edit is still cleared and code
    // 2 still goes out unless the program's own dialog is up.
    plan.setModalUp = !f.startingUp;
    if (!f.modalSetByProgram)
        plan.helperCodes << 2;
    return plan;
}

} // namespace NavDecisions
