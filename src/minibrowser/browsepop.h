#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QByteArray;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;
class TEmbeddedWB;
struct TContextMenuInfo;
class TMiniBrowserModule;
class TSecurityManager;

// A mini browser window: a small top-level browser window of its own (with its own taskbar
// entry) that shows one page another page opened as a new window. It has its own trust level,
// zoom and popup controls and a control panel at the bottom, and frees itself when closed.
class TfrmBrowsePop : public QWidget
{
    Q_OBJECT
public:
    // Made hidden; the page's request to be shown (WBVisible) shows it.
    explicit TfrmBrowsePop(TMiniBrowserModule &module);
    ~TfrmBrowsePop() override;

    static QString CaptionTail(); // "     (" + sUserName + ")"

    // ---- controls ----------------------------------------------------------------------------
    TEmbeddedWB *WB = nullptr;
    QWidget *pnlControls = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLineEdit *editURL = nullptr;
    QWidget *pnlButtonBack = nullptr;
    QLabel *StatusBar1Panel0 = nullptr;
    QLabel *StatusBar1Panel1 = nullptr;
    QToolButton *btnMuteWav = nullptr;
    QToolButton *btnRefresh = nullptr;
    QToolButton *btnBack = nullptr;
    QToolButton *btnFwd = nullptr;
    QToolButton *btnStop = nullptr;
    QToolButton *btnSaveFile = nullptr;
    QToolButton *btnPrint = nullptr;
    QToolButton *btnFavs = nullptr;
    QToolButton *btnAddToExistingQG = nullptr;
    QToolButton *btnPopZapper = nullptr;
    QToolButton *btnNext1 = nullptr;
    QToolButton *btnZoomOut = nullptr;
    QLabel *lblZoomPercent = nullptr;
    QToolButton *btnZoomIn = nullptr;
    QToolButton *btnWordExplorer1 = nullptr;
    QToolButton *btnSetSecurityMode = nullptr;
    QToolButton *btnHideControlPanel = nullptr;
    QLabel *imageLocked = nullptr;
    QToolButton *btnMakeItATab = nullptr;
    QCheckBox *cbxShowWhenReady = nullptr;
    QMenu *popupPageSecMode = nullptr;
    QTimer *timerUpperLeftCheck = nullptr;
    QTimer *timerExtremeKill = nullptr;

    // ---- state -------------------------------------------------------------------------------
    int iTrustLevel = 1;
    int iZoneTrustLevel = 1;
    QString sOpenedURL;
    bool bOpenedWithClick = false;
    bool bOpenedByUserAction = false;
    qint64 dwCreateTick = 0;
    int iZoomPct = 100;
    bool bCountedOut = false;
    bool bClosing = false;
    bool bInResize = false;
    bool bPageUIShown = false;
    int iWantedWBHeight = 0;
    bool bPanelHiddenByUser = false;
    bool bWidthFitted = false;
    bool bNavigationSeen = false;
    bool bExtremeKillPending = false; // close the window 2 s after its navigation completes
    int iScriptErrorCount = 0; // script errors of the page shown
    QString sNavDomain; // the domain of the page loading, upper case, without "WWW." and port
    QString sZoneCheckedURL; // the address whose zone was looked up last
    int iFeedState = 0; // 1: the page's address ends in an XML or RSS extension; 2 a feed; 3 offered
    QString sFeedText; // the title of the feed the page holds
    bool bShowUIDocChecked = false; // the window was sized to its first document
    bool bTextSizeApplied = false; // the user's text size went to the window's browser
    bool bShowAdsOnce = false; // the page's ads are shown this once
    bool bFullScreen = false; // the page took the whole screen
    qint64 dwLastPopupNoticeTick = 0;
    int iNext1Tag = 0; // btnNext1's Tag: 1 while this window armed "allow 1 set of popups"
    int iSecurityModeTag = 3; // btnSetSecurityMode's Tag: the level the button shows

    // ---- operations --------------------------------------------------------------------------
    // A command text from the main window ("BP: " + code).
    void HandleCopyDataString(const QString &text);
    void btnBackClick();
    void btnFwdClick();
    void btnRefreshClick();
    void btnStopClick();
    void btnZoomInClick();
    void btnZoomOutClick();
    void ZoomIn10Percent();
    void ZoomOut10Percent();
    void lblZoomPercentDblClick();
    // Applies `percent` to the page (0: the zoom a new document gets); with `showError` a zoom
    // that failed says so.
    void ChangePageZoomIfNeeded(int percent, bool showError);
    void ResetControlsTo100OnBadZoom(bool showMessage);
    void btnNext1Click(QObject *Sender);
    void btnSetSecurityModeClick();
    void ChangeTrustLevelButtonAndLevelTo(int level);
    void UpdateTrustLevelButtonOnly(int level);
    // The level a new window starts at (its zone level the same until its page is known).
    void SetTrustLevels(int level);
    void ToggleControlPanelOnOff();
    void btnHideControlPanelClick();
    void btnMakeItATabClick();
    // The file menu (save, open, text size, new window, source, editing) and the print menu.
    void btnSaveFileClick();
    void btnPrintClick();
    void Savecurrenttabsdocument1Click();
    void Medium1Click(int level); // a text size of the file menu's "Text Size"
    void Quickprintofcurrentpage1Click(bool byKey);
    // The page in a new browser process, with the window's trust level.
    void Openaduplicateofthiswebpageinanewbrowser1Click();
    // Files the page (at the window's trust level, with `title`) as the first page of `group`.
    bool AddTheWBPageToQuickGroupNamed(const QString &group, const QString &title);
    void btnAddToExistingQGClick();
    // The page's sound off or on again.
    void btnMuteWavClick();
    void ShowMutedSpeakerIfTrue(bool muted);
    // The favourites menu for this window's page; a chosen favourite opens here.
    void btnFavsClick();
    void FavoritesMenu1URLSelected(const QString &url);
    // The Word Tool with the word selected in this window's page.
    void btnWordExplorer1Click();
    // The page menu's items that concern this window's page (the history, filing it into
    // QuickGroups, the favourites); FALSE for the items the main window runs.
    bool RunPageMenuCommand(const QString &item, const QString &link);
    // A double click in the page: once the double-click time is over, the picture menu or the
    // word menu shows for what was double-clicked.
    void PageDoubleClicked(const QPoint &global);
    void TestThenInvokeDoubleClickMenuIfApplicable();
    // Files `link` (the page itself when empty) into the holding tank QuickGroup.
    void btnAddToHoldingTankClick(const QString &link);
    // A new QuickGroup, named by the user, whose first page is this window's page.
    void CreateanewQuickGroupUsingThisWB();
    // A local file or an address, chosen or typed in the open dialog, in this window.
    void Opendocumentincurrenttab1Click();
    // The popup zapper's menu: all popups on or off, one set allowed, the popup levels.
    void btnPopZapperClick();
    // The zapper menu's submenu of this page's permanent popup rules (by its URL or domain).
    void AddPagePopupRulesMenu(QMenu &menu);
    void AdjustButtonVisibilityBasedOnWidthOfPopup();
    // The panel's buttons show their captions where the whole row fits the window, else their
    // pictures only (the hint still names them).
    void FitButtonCaptionsToWidth();
    // The popup-zapper button's picture follows the program's popup blocking level.
    void ShowPopZapperState();
    void IncrementAndShowPopupNotification(int iKind);
    // The page again with its ads, until the next navigation.
    void ShowThisBPopsAdsOnce();
    void BlackNormalTheStatusBarText();
    void RedBoldTheStatusBarText();

    // The page is secure (the lock shows).
    bool PageSecure() const;
    // An application command (a multimedia key or the mouse's back or forward button) in this
    // window: TRUE when the window took it (handled, or swallowed as too soon after the last).
    bool WMAppCommand(int command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void WatchAppCommands(); // the application commands that come in this window
    void BindEvents();
    void FormHide();
    void FormClose();
    void FormActivate();
    void CountOut();
    void layoutControls();
    void setClientSizeForBrowser(int browserWidth, int browserHeight);
    int panelHeight() const;
    void applyScriptSwitches();
    void neutralizePage(int level);

    // The browser control's events.
    void WBNewWindow3(TEmbeddedWB *&ppDisp, bool &Cancel, quint32 dwFlags, const QString &bstrUrlContext,
                      const QString &bstrUrl);
    void WBNewWindow2(TEmbeddedWB *&ppDisp, bool &Cancel);
    void WBClientToHostWindow(int &CX, int &CY);
    void WBVisible(bool visible);
    void WBWindowSetLeft(int value);
    void WBWindowSetTop(int value);
    void WBWindowSetWidth(int value);
    void WBWindowSetHeight(int value);
    void WBWindowClosing();
    void WBTitleChange(const QString &title);
    qint32 WBShowMessage(const QString &text, const QString &caption, quint32 dwType, int &plResult);
    void WBStatusTextChange(const QString &text);
    void WBProgressChange(int progress, int progressMax);
    void WBCommandStateChange(int command, bool enable);
    void WBSetSecureLockIcon(int state);
    void WBNavigateComplete2(const QString &url);
    void WBDocumentComplete(const QString &url);
    void WBScriptError(const QString &message, bool &ContinueScript, bool &ShowDialog);
    void WBFullScreen(bool FullScreen, bool &Accept);
    qint32 WBShowContextMenu(quint32 dwID, const QPoint &ppt, const TContextMenuInfo &Info);
    void WBBeforeNavigate2(const QString &url, bool topLevel, bool reload, const QString &targetFrame,
                           const QByteArray &postData, const QString &headers, bool &Cancel);
    // A document of the window is up: the first Jungle-safe window of the run says once why its
    // pages may not work.
    void WBShowUI();
    // The window grows (once) to show its first document whole, as far as the screen allows.
    void SizeToDocumentOnce();
    void FitToDocument(QSize document);
    // The completed page's newsfeed test, then the last ad passes unless a feed was offered.
    void FinishCompletion(const QString &location, const QString &text);
    void RunFinalAdPasses(const QString &location);
    // A newsfeed link: offers the feed to the newsfeed reader; FALSE when the navigation ends here.
    void HandFeedToReader(const QString &name, const QString &address);
    bool OfferFeedBeforeNavigation(const QString &feedUrl);
    void closeSoon();
    void timerUpperLeftCheckTimer();

    TMiniBrowserModule &Module;
    std::unique_ptr<TSecurityManager> SecuritymanagerGenericForPopup;
    bool m_secure = false;
    // The page's input surface, watched for double clicks; the double click waiting for its menu
    // (a navigation or new window in between drops it).
    QPointer<QWidget> m_dblClickWatched;
    QPoint m_dblClickPoint;
    quint64 m_dblClickSerial = 0;
    bool m_leftButtonDown = false;
    void WatchPageDoubleClicks();
    bool m_panelBeforeFullScreen = true; // the panel showed when the page took the screen
    QString m_openDialogFolder; // where the open dialog starts
    bool m_endWaitingWhenGone = false; // the last window of a main window that waits hidden
    // The new-window request under decision (between WBNewWindow3 and WBNewWindow2).
    bool m_requestUserInitiated = false;
    bool m_requestFirstUserInitiated = false;
    QString m_requestUrl;
};
