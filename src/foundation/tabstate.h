#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The facts of one tab: its place, address, title, trust level, icon, flags, counters and
// histories. The slot table keeps one per slot (TSlotTable::Tab[1..32]), started afresh when the
// slot makes its tab button; the button draws from it. An operation that needs one page's facts
// without a tab keeps a record of its own.
struct TTabState
{
    QStringList slistNewsfeeds;
    QStringList slistRed;
    QStringList slistBlu;
    QStringList slistGre;

    int iTabIndex = -1;
    int iSlot = 0;
    int iLayer = 0;
    int iOpenerSlot = 0;
    quint32 dwCreateTick = 0;
    bool bFrontOnLoadDone = false;
    // A captured tab: it holds a page window or a link the user opened from another tab and
    // still shows that page. Whether a click of the user opened it (the user-click countdown
    // ran), whether that click was marked (bUserClickMark), the address it was opened with
    // ("capdNoURL" when it had none yet) and the frame its first page was asked for.
    bool bCaptured = false;
    bool bCapturedByClick = false;
    bool bCapturedByMarkedClick = false;
    QString sCapturedURL;
    QString sCapturedFrameName;
    int iFeedState = 0;
    QString sFeedTitle;
    int iTrustLevel = 1;
    int iPrevTrustLevel = 0;
    bool bRediZevu = false;
    QString sQGReservedText;
    int iQGReservedNum = 0;
    QString sQGNote;
    bool bIsActiveTab = false;
    bool bZoomApplied = false;
    bool bUseTabWidth = false;
    int iTabWidth = 99;
    QString sURL;
    // The address the program is opening in this tab, until the tab's page reports an address
    // of its own: a tab being opened or reopened may show the blank page meanwhile, and may even
    // hear its browser's own blank page report late.
    QString sOpeningURL;
    QString sBaseRef;
    bool bHot = false;
    int iIconIndex = 0;
    int iYellowArmTicks = 0;
    int iYellowTicks = 100;
    int iScriptErrCount = 0;
    int iTrustIndSize = 1;
    QString sDocCompleteURL;
    QString sAdPassedURL;
    bool bAdPassOff = false;
    int iAdsBlockedCount = 0;
    bool bAdsAnnounced = false;
    int iBackgroundDocCompletes = 0;
    int iDocCompletes = 0;
    bool bRefreshedPage = false;
    bool bAddressTyped = false;
    bool bSecure = false;
    int iZoomPct = 100;
    bool bDocParsed = false;
    bool bIconThreadFlag = false;
    bool bDocFocused = false;
    int iZoneTrustLevel = 3;
    QStringList slistBackHist;
    QStringList slistFwdHist;

    // The address a saved session or group keeps for this tab.
    QString SavedURL() const { return sOpeningURL.isEmpty() ? sURL : sOpeningURL; }
};
