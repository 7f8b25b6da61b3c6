#pragma once

#include <QCursor>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

class QObject;
class QWidget;
class TTabPanel;

// State of the main window itself that neither the shared controls' host
// (foundation/controlhost.h), nor the master timer (mastertimerstate.h), nor a feature module
// keeps: the constant texts, the hint texts, the screen metrics, the first page and start-up
// records, the home page and the sender markers. Start values: countdowns -9, flags FALSE,
// texts empty, counts 0; the values that differ are set at creation (browserstartvalues.cpp).
struct TBrowserFrameState
{
    // --- Constant texts kept in variables.
    QString sAboutBlank;
    QString sAboutClicks;
    QString sTwoSpaces;
    QString sFiveSpaces;
    QString sTrustedModeName;
    QString sCautiousModeName;
    QString sJungleModeName;
    QString sUnknown;
    QString sNotDefined;
    QString sEcho123;
    QString sBodyTag;
    QString sVersionMarker; // the version word of the update-check address
    QString sOpenHomePageCaption;
    QString sFilterUnknownDomain;
    QString sFilterOneDomainFound;
    QString sFilterDomainsFound;
    QString sFilterClearHistory;
    QString sNewsFilterFile;
    QString sShortcutAltSuffix;
    QString sSearchEngineExt;
    QString sSearchEngineExt2;
    QString sDeleteOriginalFavButtonPrompt;
    QString sAssimilatedPrompt;
    QString sNewsUpdateInProgress;
    QString sCloseThisMenu;
    // Start markers of the change detection (one per feature that compares addresses).
    QString sChangeMarkerA;
    QString sLinkPreviewURLMarker;
    // Webmail hosts the security manager leaves alone: a host prefix and two domains.
    QStringList slistWebmailHosts;

    // --- Hint and switch texts, put back by the handlers that switch a feature.
    QString sVedaVuzoOnHint;
    QString sVedaVuzoOffHint;
    QString sAllow1PopupArmedHint;
    QString sVidoZidireActivateHint;
    QString sVidoZidireShowHideHint;
    QString sVidoZidireHideHint;
    // The shortcut hints of the main buttons, by button name.
    QHash<QString, QString> MainButtonHints;

    // --- Screen metrics and window geometry.
    int iVScrollWidth = 17;
    int iSideBorderCX2 = 4; // a second copy of the side border
    int iTopBorderMetric = 0;
    int iCaptionHeightMetric = 0;
    int iFeuxTopHeight = 0; // height of the title-bar panel, 0 while it is hidden
    int iTitleMargin = 0; // room kept free at each end of the title label
    int iPowerToolsPnlHeight = 0; // the height the tools area opens with
    int iControlPanelMode = 3; // 1 small, 2 medium, 3 full
    QRect rcDefaultGeometry; // the window's default place and size
    int iMinSizeState = 0;
    int iSavedBigBottomHeight = 0; // the bottom area's height while the workspace is maximised
    bool bScreenModeCycleAllowedWhileStarting = false;

    // --- First page and start-up.
    QString sCommandLineParam; // the program's first command-line parameter
    QString sFirstPageURL;
    int iFirstPageTrustLevel = 3;
    QString sStartupWPDocument;
    bool bSessionLauncherDecided = false;
    bool bSessionLauncherShown = false;
    bool bFirstRunOfUser = false; // [prf] 1xUsStaIns: the first start is still to be recorded
    bool bPostStartupNavReady = false;
    bool bFirstPageStartFailed = false;
    bool bFirstPageStarted = false; // slot 1 went to the first page (the show handler sends it)

    // --- Home page.
    QString sHomePageURL;
    qint64 dwSysBtnDownTick = 0; // when a title-bar picture was pressed (monotonic ms)
    bool bCloseThenRelaunchSameTabs = false; // [prf] URRlncOCl: reopen the tabs of the last close

    // --- Hand-over and tab close.
    bool bTabClosedByClick = false;

    // --- Message hook.
    int iHookMouseOffsetX = 0;
    int iHookMouseOffsetY = 0;
    QPoint ptLastHookMouse;

    // --- Objects of creation.
    // Where a command came from when it is not its own control.
    QPointer<QObject> pShortcutSender;
    QPointer<QObject> pInternalSender;
    QPointer<QObject> pGestureSender;
    QPointer<QObject> pWebSearchModeSender;
    QPointer<QObject> pContextMenuSender;
    QPointer<QObject> pClosingTabSender;
    QPointer<QObject> pUndoRingSender;
    QPointer<QObject> pHoldingTankSender;
    QPointer<QObject> pFavButtonSender;
    // The built-in icons that icon choosers do not offer as user icons.
    QStringList slistSessionIconFiles;
    QStringList slistDefaultIconNames;
    // Every page completed in any tab of the window this session, oldest first (history lines
    // of the tab history); the Home button's session drop-down shows it.
    QStringList slistSessionHistory;
    // The program's own cursors by number (17126 eyedropper, 17127 paint bucket).
    QHash<int, QCursor> Cursors;
    // The eyedropper's one-pixel picture.
    QPixmap bmpEyedropperPixel;
    // The platform's security and zone managers (none on this platform: features that need
    // them do nothing).
    QPointer<QObject> pInternetSecurityManager;
    QPointer<QObject> pInternetZoneManager;
    QPointer<QWidget> frmMultiLoadOverLay;

    // --- Floating utility panels, the application's hints and the floating forms
    // (utilitypanels.cpp, floatingforms.cpp).
    // The search-engine chooser: null until the address bar makes it; the hide routine skips a
    // panel that does not exist.
    QPointer<QWidget> pnlSearchSelect;
    QString sPendingWPLinkHint; // a link hint the word processor left for the next hint event
    QString sLastAppHint; // the hint of the control under the mouse, as last handed on
    qint64 dwLastPanelMoveTick = 0; // monotonic ms of the last control-panel mouse move acted on
    qint64 dwLastUserInputTick = 0; // monotonic ms of the last mouse move over the controls
    bool bPriorityRestorePending = false; // the plug-in hover's raised priority is to go back
    bool bAntifreezeTestMode = false; // the message hook sends CorvalSweepwarden no heartbeat
    bool bMultiLoadCancelled = false; // the overlay's cancel: the message hook stops the batch
    bool bMultiOverlayMoved = false; // the user dragged the overlay: it keeps its place
};
