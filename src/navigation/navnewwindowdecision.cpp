/*
 * Turns the facts about a page's request for a new window into an answer, without touching tabs,
 * settings or windows itself. An early gate can cancel on the few facts known at the first event;
 * the full decision then runs its refusals, classes the destination as program window or popup,
 * and picks a route. In both steps the first matching rule wins, so the order of the tests is part
 * of the behaviour. No state is kept between calls: a question to the user is a returned route,
 * and the caller decides again with the answer filled in.
 */
#include "navnewwindowdecision.h"

#include "protection/popuprules.h"

#include <QStringList>
#include <QUrl>

namespace NewWindowDecision {

namespace {

// Flags of a new-window request (as platform/webbrowser.h raises them).
constexpr quint32 kUnloading = 0x1;
constexpr quint32 kUserInited = 0x2;
constexpr quint32 kFirst = 0x4;
constexpr quint32 kOverrideKey = 0x8;
constexpr quint32 kShowHelp = 0x10;

// A prefix test only, so https addresses pass as well.
bool startsWithHttp(const QString &text)
{
    return text.trimmed().toUpper().startsWith(QLatin1String("HTTP"));
}

// Case-sensitive: callers must pass text that is already upper-cased.
bool hasPopupMark(const QString &upType)
{
    return upType.contains(QLatin1String("POPUP=TRUE"));
}

TNewWindowAnswer cancelled(int notifyKind)
{
    TNewWindowAnswer a;
    a.route = TRoute::Cancel;
    a.notifyKind = notifyKind;
    return a;
}

// The destination kind: 1 a window of this program, 2 a popup. `linkUrl` is the link address
// after the plain-link step.
int destinationKind(const TNewWindowFacts &f, bool plainLink, const QString &linkUrl, bool linkAlmostScript,
                    bool linkMightScript)
{
    const QString target = f.linkTarget.trimmed().toUpper();
    const QString type = f.linkType.toUpper();
    const QString upLink = linkUrl.trimmed().toUpper();
    const bool http = startsWithHttp(linkUrl);
    const bool typeBlank = type.trimmed().isEmpty();
    if (f.allNewWindowsToMiniPops)
        return 2;
    if (f.scriptedOpener)
        return 2;
    if (linkAlmostScript)
        return 2;
    // A secure page's window counts as a popup even when its address is a plain link.
    if (f.secure)
        return 2;
    // Matches the upper-cased "JPEG Image" of LinkTypeText. Target PICS needs this early test:
    // with a type text present, the later tests would class it as 2 unless the request is a plain
    // link.
    if ((target == QLatin1String("_BLANK") || target == QLatin1String("NEW") || target == QLatin1String("PICS")) &&
        http && !linkMightScript && !hasPopupMark(type) && type.startsWith(QLatin1String("JPEG IMAGE")))
        return 1;
    if (!typeBlank && hasPopupMark(type))
        return 2;
    if (plainLink)
        return 1;
    if ((target == QLatin1String("_BLANK") || target == QLatin1String("NEW")) && http && !hasPopupMark(type) &&
        !linkMightScript)
        return 1;
    // A _BLANK target still here has a link that is not http or might be a script.
    if (target == QLatin1String("_BLANK"))
        return 2;
    if (!typeBlank)
        return http && !linkMightScript && target == QLatin1String("NEW") ? 1 : 2;
    if (http) {
        if (f.linkKind.isEmpty() || upLink.contains(QLatin1Char('?')) || upLink == f.locationUrl.trimmed().toUpper() ||
            linkMightScript)
            return 2;
        return 1;
    }
    return 2;
}

} // namespace

TUserFlag UserFlagFromRequestFlags(quint32 dwFlags)
{
    TUserFlag flag;
    flag.overrideKey = (dwFlags & kOverrideKey) != 0;
    // During unloading only the override key is reported; user action bits are ignored.
    if (dwFlags & kUnloading)
        return flag;
    if ((dwFlags & kUserInited) && (dwFlags & kFirst)) {
        flag.userInited = true;
        flag.firstUserInited = true;
        return flag;
    }
    if (dwFlags & kOverrideKey) {
        flag.userInited = true;
        return flag;
    }
    // kUserInited alone (0x2) is not accepted as a user action; it needs kFirst (0x6), the
    // override key, or kShowHelp (0x12).
    if ((dwFlags & kShowHelp) && (dwFlags & kUserInited))
        flag.userInited = true;
    return flag;
}

bool ScriptLooksLikeWindowOpener(const QString &upScript)
{
    static const QStringList openerWords {
        QStringLiteral("WINDOW.OPEN"), QStringLiteral("POP"),        QStringLiteral("PLAYER"),
        QStringLiteral("HEIGHT"),      QStringLiteral("WIDTH"),      QStringLiteral("VIDEO"),
        QStringLiteral("RESIZABLE"),   QStringLiteral("SCROLLBARS"), QStringLiteral("WINDOW"),
        QStringLiteral("REQWIN"),
    };
    static const QStringList tabWords { QStringLiteral("TAB("), QStringLiteral("OPENTAB"), QStringLiteral("OPENNEWTAB"),
                                        QStringLiteral("NEWTAB") };
    bool opener = false;
    for (const QString &w : openerWords)
        opener = opener || upScript.contains(w);
    if (!opener)
        return false;
    // Tab words veto an opener match: OPENTAB('VIDEO') contains VIDEO but still yields false.
    for (const QString &w : tabWords)
        if (upScript.contains(w))
            return false;
    return true;
}

QString LinkTypeText(const QString &linkUrl, bool area)
{
    if (area)
        return QStringLiteral("(area element)");
    // Only the path is tested, so a.jpg?x=1 is a JPEG while show?f=a.jpg is not.
    const QString path = QUrl(linkUrl.trimmed()).path().toLower();
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg")) ||
        path.endsWith(QLatin1String(".jpe")))
        return QStringLiteral("JPEG Image");
    return QString();
}

int NewWindowTabTrustLevel(int sourceTrustLevel, int sourceZoneTrustLevel)
{
    // The zone is tested first: a source at level 1 in zone 5 gives 3, not 1.
    if (sourceZoneTrustLevel == 5)
        return 3;
    return sourceTrustLevel == 1 ? 1 : 0;
}

QString TrustMarker(int trustLevel)
{
    switch (trustLevel) {
    case 5:
        return QStringLiteral(":::<<<T>>>:::");
    case 3:
        return QStringLiteral(":::<<<C>>>:::");
    case 1:
        return QStringLiteral(":::<<<J>>>:::");
    default:
        return QStringLiteral(":::<<<ERROR>>>:::");
    }
}

QString NewProcessArgument(const QString &url, int trustLevel)
{
    QString address = url.trimmed();
    // A page's address cannot bring a level of its own.
    for (const char *marker : { ":::<<<T>>>:::", ":::<<<C>>>:::", ":::<<<J>>>:::", ":::<<<ERROR>>>:::" })
        address.remove(QLatin1String(marker));
    // Cutting a marker out can expose blanks at the ends, which the whitespace test below would
    // reject.
    address = address.trimmed();
    const QUrl parsed(address, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp")))
        return QString();
    for (const QChar c : address)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSpace())
            return QString();
    return address + TrustMarker(trustLevel);
}

TGate FirstEventGate(const TFirstEventFacts &f)
{
    TGate gate;
    if (f.closingAllTabs || f.windowGoingAway) {
        gate.cancel = true;
        gate.notifyKind = f.closingAllTabs ? 1 : 0;
        return gate;
    }
    // Without lists in use the request passes here even if the popup level would block it;
    // DecideNewWindow judges it later with more facts.
    if (!f.secure && PopupRules::ShouldZapPop(f.popLevel, f.clickFlag, f.allow1) && f.listsInUse && f.listAnswer != 1) {
        gate.cancel = true;
        gate.notifyKind = 1;
    }
    return gate;
}

TNewWindowAnswer DecideNewWindow(const TNewWindowFacts &f)
{
    using PopupRules::ShouldZapPop;
    if (f.closingAllTabs || f.windowGoingAway)
        return cancelled(f.closingAllTabs ? 1 : 0);

    // Background tabs and the start-up batch (a secure active tab is spared these rules).
    if (!(f.fromActiveSlot && f.secure)) {
        // Background tabs are judged by userInited, so a merely pending click does not let their
        // window through.
        if (!f.fromActiveSlot && !f.secure && ShouldZapPop(f.popLevel, f.userInited, f.allow1))
            return cancelled(1);
        if (f.multiLoadComplete && !f.fromActiveSlot && (f.popLevel == PopupRules::kAllowAll || f.allow1) &&
            f.activeTabSecure)
            return cancelled(4);
    }

    bool catchOnce = false;
    if (!f.secure) {
        // This runs before the lists are consulted, so a list's allow answer cannot rescue a
        // window during the start-up batch.
        if ((!f.multiLoadComplete || f.multiLoadOverlayVisible) && ShouldZapPop(f.popLevel, f.clickFlag, f.allow1))
            return cancelled(1);
        if (f.pictureCaptureClick && f.fromActiveSlot)
            return cancelled(0);
        const bool levelGuards = !f.allow1 && f.popLevel != PopupRules::kAllowAll;
        // A link to another site that looks harmful, not asked for by the first user action.
        if (!f.firstUserInited && (f.tag == QLatin1String("A") || f.tag == QLatin1String("DIV")) && levelGuards &&
            !f.sameSite && f.harmfulDestination)
            return cancelled(1);
        // A script opening a window without any user action.
        if (!f.userInited && (f.noElement || f.focusedScriptHasHistoryGo) && levelGuards)
            return cancelled(1);
        // A Jungle-safe tab whose page wants a script to open the window.
        if ((f.clickFlag || f.byContextMenu) && f.linkMightScript && f.trustLevel == 1 && f.zoneTrustLevel < 3) {
            // The caller repeats the decision with jungleAnswer 1 or 2; all earlier refusals are
            // then tested again.
            if (f.jungleAnswer == 0) {
                TNewWindowAnswer ask;
                ask.route = TRoute::AskJungleQuestion;
                return ask;
            }
            if (f.jungleAnswer != 1) {
                TNewWindowAnswer no = cancelled(0);
                no.clearCatchNext = true;
                return no;
            }
        }
        // Read only for pages that are not secure; for a secure page clearCatchNext stays false.
        catchOnce = f.catchNext;
        int verdict = 0; // 1 allow, 2 block, 0 none
        if (f.listsInUse && (f.listAnswer == 1 || f.listAnswer == 2))
            verdict = f.listAnswer;
        // An armed allow1 lifts a list's block, but only to "no rule", so the general test below
        // still applies.
        if (verdict == 2 && f.allow1)
            verdict = 0;
        const bool banned = f.linkFound ? false : f.bannedElement;
        if (verdict == 2)
            return cancelled(1);
        // Three things bypass the popup level: a list's allow, the context menu, or a click on an
        // element that is not banned, with no click pending in a mini browser window.
        if (!(verdict == 1 || f.byContextMenu) && !(f.clickFlag && !banned && !f.popUserClicked) &&
            ShouldZapPop(f.popLevel, f.clickFlag, f.allow1))
            return cancelled(1);
    }

    // The destination.
    TNewWindowAnswer a;
    a.clearCatchNext = catchOnce;
    QString linkUrl = f.linkUrl;
    bool linkAlmostScript = f.linkAlmostScript;
    bool linkMightScript = f.linkMightScript;
    bool plainLink = false;
    // The new window's address replaces the link address together with its own script tests;
    // mixing the two would class one address by the other's results.
    if (!f.scriptedOpener && startsWithHttp(f.newWindowUrl) && !f.linkAlmostScript &&
        !hasPopupMark(f.linkType.toUpper())) {
        plainLink = true;
        linkUrl = f.newWindowUrl;
        linkAlmostScript = f.newUrlAlmostScript;
        linkMightScript = f.newUrlMightScript;
    }
    a.destinationKind = destinationKind(f, plainLink, linkUrl, linkAlmostScript, linkMightScript);

    const bool activeRediZevu = f.fromActiveSlot && f.rediZevu;
    a.activateNew = !activeRediZevu && (f.clickFlag || f.byContextMenu) && !f.overrideKey;
    a.capturedTab = !activeRediZevu;
    const int tabLevel = NewWindowTabTrustLevel(f.trustLevel, f.zoneTrustLevel);
    const QString kindOneUrl = f.byContextMenu ? f.linkUnderMouse : linkUrl;

    if (a.destinationKind == 1) {
        a.url = kindOneUrl;
        // The new process gets the source's own level, not tabLevel, which can be 0, a value
        // TrustMarker has no level marker for.
        if (f.byContextMenu || !f.freeSlot) {
            a.route = TRoute::NewProcess;
            a.trustLevel = f.trustLevel;
            return a;
        }
        a.route = TRoute::Tab;
        a.trustLevel = tabLevel;
        return a;
    }

    if (f.popCatcherOn && !f.freeSlot) {
        a.route = TRoute::NoFreeTabs;
        return a;
    }
    // catchOnce catches the window even with the popup catcher off. With no free slot and the
    // catcher off, the popup falls through to a mini browser.
    if ((f.popCatcherOn || catchOnce) && f.freeSlot && !(f.activeTabSecure && f.fromActiveSlot)) {
        a.route = TRoute::PopupTab;
        a.trustLevel = tabLevel;
        if (catchOnce && f.clickFlag) {
            a.trustLevel = f.newTabTrustLevel;
            // 9 means no level was chosen: a source at level 1 passes on 1, others take the
            // default.
            if (a.trustLevel == 9)
                a.trustLevel = f.trustLevel == 1 ? 1 : f.defaultTrustLevel;
        }
        return a;
    }
    a.route = TRoute::MiniBrowser;
    // Capped at 3: levels 1 and 5 give 3, while 1 and 2 keep the tab's 1.
    a.trustLevel = qMax(f.trustLevel, f.zoneTrustLevel) >= 3 ? 3 : f.trustLevel;
    a.url = !f.newWindowUrl.isEmpty() ? f.newWindowUrl : (!kindOneUrl.isEmpty() ? kindOneUrl : linkUrl);
    // Arms from 0 to 3999 ms after the click; -1 (no click) fails the first test.
    a.armAllow1 = f.msSinceAllow1Click >= 0 && f.msSinceAllow1Click < 4000;
    return a;
}

} // namespace NewWindowDecision
