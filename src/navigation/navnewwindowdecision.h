#pragma once

#include <QString>
#include <QtGlobal>

// The answer to a page's request for a new window, as functions over plain values. The
// new-window handlers (navnewwindow.cpp) gather the facts and apply the answer.
namespace NewWindowDecision {

// What the request's flags tell about the user's part in it.
struct TUserFlag
{
    bool userInited = false; // a user action asked for the window
    bool firstUserInited = false; // the first window of that user action
    bool overrideKey = false; // the user held the new-tab key or used the middle button
};
TUserFlag UserFlagFromRequestFlags(quint32 dwFlags);

// TRUE when an element's upper-cased click or key script looks like it opens a window (and not
// like a script of the page's own tabs).
bool ScriptLooksLikeWindowOpener(const QString &upScript);

// The type text of a link: "(area element)" for an image-map area, "JPEG Image" for a link to a
// JPEG picture, otherwise empty.
QString LinkTypeText(const QString &linkUrl, bool area);

// The trust level of a tab opened for a page's window: Jungle-safe stays Jungle-safe, a page of
// the trusted zone gets Cautious, every other the default level for new tabs (0).
int NewWindowTabTrustLevel(int sourceTrustLevel, int sourceZoneTrustLevel);

// The marker of a trust level on a browser's command line.
QString TrustMarker(int trustLevel);
// The one argument of a further browser process for a page's window: the address followed at
// once by the marker of the requesting tab's level. Empty when the address may not be handed on:
// only web addresses (http, https, ftp) go, and a marker the page put into the address is cut
// out first so that the page cannot choose the new process's level.
QString NewProcessArgument(const QString &url, int trustLevel);

// The first of the two events of a request.
struct TFirstEventFacts
{
    bool windowGoingAway = false; // shutting down, being destroyed or starting up
    bool closingAllTabs = false;
    bool secure = false; // the requesting tab shows a secure page
    bool clickFlag = false; // the user flag or a pending user click
    bool allow1 = false; // "allow 1 set of popups" is armed
    int popLevel = 2;
    bool listsInUse = false; // a permanent popup list is in use
    int listAnswer = 3; // the lists' answer for the tab's address: 1 allow, 2 block, 3 no rule
};
struct TGate
{
    bool cancel = false;
    int notifyKind = 0; // 0: no notification
};
TGate FirstEventGate(const TFirstEventFacts &f);

// Where an accepted window goes.
enum class TRoute {
    Cancel, // the request is cancelled
    AskJungleQuestion, // ask the Jungle-safe question, then decide again with the answer
    NewProcess, // cancelled here and opened by a further browser process
    Tab, // a window of this program in a new tab beside the source, with its address
    PopupTab, // a popup caught in a new tab beside the source
    MiniBrowser, // a popup in a mini browser window
    NoFreeTabs // cancelled with the "No free tabs available." box
};

struct TNewWindowFacts
{
    // The program.
    bool windowGoingAway = false; // shutting down, being destroyed or starting up
    bool closingAllTabs = false;
    bool multiLoadComplete = true;
    bool multiLoadOverlayVisible = false;
    bool pictureCaptureClick = false; // a click that captures a picture is under way in the active tab
    // The requesting tab.
    bool fromActiveSlot = true;
    bool secure = false;
    bool activeTabSecure = false;
    int trustLevel = 3;
    int zoneTrustLevel = 3;
    bool rediZevu = false;
    // The user's part.
    bool userInited = false; // the request's flags show a user action
    bool firstUserInited = false;
    bool overrideKey = false; // the new-tab key or the middle button
    bool clickFlag = false; // userInited or a pending click in a page
    bool popUserClicked = false; // a pending click in a mini browser window
    bool byContextMenu = false;
    bool allow1 = false;
    bool catchNext = false; // a replayed script link wants its window in a tab
    qint64 msSinceAllow1Click = -1; // since the last click that used "allow 1 set"; -1 none
    // The settings.
    int popLevel = 2;
    bool popCatcherOn = false;
    bool allNewWindowsToMiniPops = false;
    bool listsInUse = false;
    int listAnswer = 3; // 1 allow, 2 block, 3 no rule
    int newTabTrustLevel = 9; // the level chosen for the next tab, 9 none
    int defaultTrustLevel = 3; // the default level for new tabs
    // What the user acted on.
    bool noElement = false;
    QString tag; // upper case; "A" also for an element inside a link
    bool scriptedOpener = false;
    bool linkFound = false;
    QString linkUrl;
    QString linkTarget;
    QString linkType;
    QString linkKind; // "Anchor", "Area" or empty
    bool focusedScriptHasHistoryGo = false;
    bool bannedElement = true; // the focused-element test
    // The addresses.
    QString newWindowUrl;
    QString locationUrl; // the requesting browser's address
    QString linkUnderMouse; // the link of the page's context menu
    bool sameSite = true;
    bool harmfulDestination = false; // the new address looks like an advertisement or a harmful host
    // Script-link tests of the link address and of the new window's address.
    bool linkAlmostScript = false;
    bool linkMightScript = false;
    bool newUrlAlmostScript = false;
    bool newUrlMightScript = false;
    // Slots.
    bool freeSlot = true;
    // The answer to the Jungle-safe question: 0 not asked, 1 yes, 2 no.
    int jungleAnswer = 0;
};

struct TNewWindowAnswer
{
    TRoute route = TRoute::Cancel;
    int notifyKind = 0; // 1 to 4; 0 none
    bool clearCatchNext = false;
    int destinationKind = 0; // 1 a window of this program, 2 a popup
    QString url; // the address of a tab or a further process; the start address of a mini browser
    int trustLevel = 0; // of the tab (0 the default level) or mini browser window
    bool activateNew = false; // the new tab becomes active
    bool capturedTab = true;
    bool armAllow1 = false; // the mini browser window starts with "allow 1 set" armed
};
TNewWindowAnswer DecideNewWindow(const TNewWindowFacts &f);

} // namespace NewWindowDecision
