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

// State of the main window that neither the shared controls' host (foundation/controlhost.h),
// nor the master timer (mastertimerstate.h), nor the title bar (titlebar.h), nor a feature
// module keeps: the constant texts, the hint texts, the home page, the message hook's pointer
// offsets and the sender markers. The window holds it as State. Start values: countdowns -9,
// flags FALSE, texts empty, counts 0; the values that differ are set at creation
// (browserstartvalues.cpp).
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

    // --- Home page.
    QString sHomePageURL;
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
};
