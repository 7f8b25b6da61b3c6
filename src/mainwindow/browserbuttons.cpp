// The buttons, picture buttons and choice controls of the main window, each connected to its
// handler: the window's own (Home, the title bar's pictures) or the owning feature module's.
#include "browserwindow.h"

#include "cvnform.h"
#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/prefsfile.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/system.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

namespace {

// Connects a picture button's click to a handler that takes the button as its sender.
template<class Handler>
void onClick(TImgBtn *button, QObject *context, Handler handler)
{
    if (button)
        QObject::connect(button, &TImgBtn::clicked, context, [button, handler] { handler(button); });
}

// A check box or radio button: the handler runs when the user changes it.
template<class Handler>
void onToggle(QAbstractButton *button, QObject *context, Handler handler)
{
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, context, [button, handler] { handler(button); });
}

// A spin button: either step runs the handler.
template<class Handler>
void onSpin(TSpinButton *spin, QObject *context, Handler handler)
{
    if (!spin)
        return;
    QObject::connect(spin, &TSpinButton::UpClick, context, [spin, handler] { handler(spin); });
    QObject::connect(spin, &TSpinButton::DownClick, context, [spin, handler] { handler(spin); });
}

} // namespace

void TfrmBrowser::ConnectButtonHandlers()
{
    // Navigation.
    onClick(ControlPanel.btnRefresh, this, [this](QObject *) { Navigation->btnRefreshClick(); });
    onClick(ControlPanel.btnStop, this, [this](QObject *) { Navigation->btnStopClick(); });
    onClick(ControlPanel.btnHome, this, [this](QObject *s) { btnHomeClick(s); });
    onClick(ControlPanel.btnFindAndHighlightText, this, [this](QObject *s) { Navigation->btnFindAndHighlightTextClick(s); });
    onClick(ControlPanel.btnFindText, this, [this](QObject *s) { Navigation->btnFindTextClick(s); });
    onClick(ControlPanel.btnFindStuff, this, [this](QObject *s) { Navigation->btnFindStuffClick(s); });
    onClick(ControlPanel.btnPrint, this, [this](QObject *s) { Navigation->Print1Click(s); });
    onClick(ControlPanel.btnSaveFile, this, [this](QObject *s) { Navigation->btnSaveFileClick(s); });
    onClick(ControlPanel.btnZoomIn, this, [this](QObject *s) { Navigation->btnZoomInClick(s); });
    onClick(ControlPanel.btnZoomOut, this, [this](QObject *s) { Navigation->btnZoomOutClick(s); });
    onClick(ControlPanel.btnWordFlagger, this, [this](QObject *s) { Navigation->btnWordFlaggerClick(s); });

    // The title bar's pictures.
    for (TImage *picture : { TitleStrip.imageFormMinimize, TitleStrip.imageFormRestore, TitleStrip.imageFormClose, TitleStrip.imageFormRelaunch }) {
        TClickRelay::OnMouseDown(picture, [this, picture](Qt::MouseButton b) { SysImageButtonsMouseDown(picture, b); });
        TClickRelay::OnMouseUp(
            picture, [this, picture](Qt::MouseButton b, bool inside) { SysImageButtonsMouseUp(picture, b, inside); });
    }

    // The add-tab button and the floating tab panel's buttons.
    Navigation->BindAddTabPanel();
    TabSlots->BindTabPanelButtons();

    // The window's own work.
    TitleBar->ConnectTitleBarLookHandlers(); // titlebarlookform.cpp
    // The maximised workspace: its switch, and the title bar's buttons that return to the
    // browser or open the tools area's pages as their control-panel buttons do.
    onClick(StatusBar.btnMaxMySpace, this, [this](QObject *s) { btnMaxWorkSpaceClick(s); });
    onClick(ControlPanel.btnReturntoBrowserMode, this, [this](QObject *s) { btnReturntoBrowserModeClick(s); });
    onClick(ControlPanel.btnQ, this, [this](QObject *s) { Groups->btnToggleQGsClick(s); });
    onClick(ControlPanel.btnM, this, [this](QObject *s) { Downloads->btnMediaPlayerClick(s); });
    onClick(ControlPanel.btnW, this, [this](QObject *s) { WordProcessor->btnCorvalWPClick(s); });
    onClick(ControlPanel.btnP, this, [this](QObject *s) { Pictures->btnPicStoreClick(s); });
    onClick(ControlPanel.btnN, this, [this](QObject *s) { News->btnNewsfeedsClick(s); });
    onClick(ControlPanel.btnI, this, [this](QObject *s) { News->btnCalendarClockClick(s); });
    onClick(ControlPanel.btnU, this, [this](QObject *s) { btnUserPrefsClick(s); });
    // The small mode's navigation cluster works as the full one.
    onClick(ToolsFrame.btnRefresh2, this, [this](QObject *) { Navigation->btnRefreshClick(); });
    onClick(ToolsFrame.btnStop2, this, [this](QObject *) { Navigation->btnStopClick(); });
    onClick(ToolsFrame.btnHome2, this, [this](QObject *s) { btnHomeClick(s); });
    onClick(ToolsFrame.btnBack2, this, [this](QObject *s) { TabSlots->btnBackClick(s); });
    onClick(ToolsFrame.btnFwd2, this, [this](QObject *s) { TabSlots->btnFwdClick(s); });
    onClick(ToolsFrame.btnBackHistory, this, [this](QObject *s) { btnGenericButtonClick(s); });
    onClick(ToolsFrame.btnFwdHistory, this, [this](QObject *s) { btnGenericButtonClick(s); });
    // The search box, the search shelf's engines and their selector.
    Favourites->ConnectSearchControls();
    // The favourite-button factory.
    TClickRelay::OnClick(ToolsFrame.imageButtonFactory, [this] { Favourites->imageButtonFactoryClick(ToolsFrame.imageButtonFactory); });
    ConnectLayoutHandlers();
    // The status bar's offline panel goes back online.
    TClickRelay::OnClick(Panels.pnlWorkingOffline, [this] { pnlWorkingOfflineClick(Panels.pnlWorkingOffline); });
    onClick(ControlPanel.btnTools, this, [this](QObject *s) { btnToolsClick(s); });
    onClick(ControlPanel.btnUserPrefs, this, [this](QObject *s) { btnUserPrefsClick(s); });
    for (QRadioButton *radio : { PrefPages.rbAllNewWindowsToMiniPops, PrefPages.rbCorvalDecideCapWinOrTabs })
        onToggle(radio, this, [this](QObject *s) { rbNewWindowChoiceClick(s); });
    onClick(StatusBar.btnCleanScreenToggleUp, this, [this](QObject *s) { btnCleanScreenToggleUpClick(s); });
    onClick(StatusBar.btnCleanScreenToggleDown, this, [this](QObject *s) { btnCleanScreenToggleUpClick(s); });
    onClick(ControlPanel.btnInvoke3DNav, this, [this](QObject *s) { btnInvoke3DNavClick(s); });
    connect(StatusBar.popupClickless, &QMenu::triggered, this, [this](QAction *item) { popupClicklessClick(item); });

    // Protection.
    onClick(StatusBar.btnAdsONOFF, this, [this](QObject *s) { Protection->btnAdsONOFFClick(s); });
    onClick(StatusBar.btnNext1, this, [this](QObject *s) { Protection->btnNext1Click(s); });
    onClick(ControlPanel.btnPopZapper, this, [this](QObject *s) { Protection->btnPopZapperClick(s); });
    onClick(ControlPanel.btnSetSecurityMode, this, [this](QObject *s) { Protection->btnSetSecurityModeClick(s); });
    for (QRadioButton *radio : { FeaturePages.rbTrustLevelTrusted, FeaturePages.rbTrustLevelCautious, FeaturePages.rbTrustLevelJungle })
        onToggle(radio, this, [this](QObject *s) { Protection->rgButtonTrustLevelClick(s); });
    // The popup page: the eight level radio buttons and the permanent lists' buttons.
    for (QRadioButton *radio : { PopupPage.rbInternalAllowAll, PopupPage.rbInternalDisallowUnlessClick, PopupPage.rbInternalDisallowAll,
                                 PopupPage.rbExternalAllowAll, PopupPage.rbExternalKillOnlyIntrusivePops, PopupPage.rbExternalKillAllIntrusiveWindows,
                                 PopupPage.rbExternalKillAllLonePopStyle, PopupPage.rbExternalKillAllIEWindows })
        onToggle(radio, this, [this](QObject *s) { Protection->rbSecurityLevelClick(s); });
    onClick(PopupPage.btnAddPopURL, this, [this](QObject *s) { Protection->btnAddPopURLorDomainClick(s); });
    onClick(PopupPage.btnAddPopDomain, this, [this](QObject *s) { Protection->btnAddPopURLorDomainClick(s); });
    onClick(PopupPage.btnDeleteFromURLAllowedBlockedList, this, [this](QObject *s) { Protection->btnDeletePopURLClick(s); });
    onClick(PopupPage.btnDeleteFromDomainAllowedBlockedList, this,
            [this](QObject *s) { Protection->btnDeletePopDomainClick(s); });

    // QuickGroups and the undo ring.
    onClick(ControlPanel.btnNewQGroup, this, [this](QObject *s) { Groups->btnNewQGroupClick(s); });
    onClick(ControlPanel.btnToggleQGs, this, [this](QObject *s) { Groups->btnToggleQGsClick(s); });
    if (auto *undo = qobject_cast<TImgBtn *>(btnUndoBanger.data())) {
        QObject::connect(undo, &TImgBtn::mouseDownAt, this, [this, undo](Qt::MouseButton button, const QPoint &pos) {
            Groups->btnUndoBangerMouseDown(undo, button, pos);
        });
        onClick(undo, this, [this](QObject *s) { Groups->btnUndoBangerClick(s); });
    }
    onToggle(PrefPages.cbCloseQuickGroupManagerOnLaunch, this,
             [this](QObject *s) { Groups->cbCloseQuickGroupManagerOnLaunchClick(s); });

    // Favourites, the address bar's lists and search.
    onClick(ControlPanel.btnFavoriteButtonsONOFF, this, [this](QObject *s) { Favourites->btnFavoriteButtonsONOFFClick(s); });
    onClick(ControlPanel.btnFavs, this, [this](QObject *s) { Favourites->btnFavsClick(s); });
    onClick(ControlPanel.btnHideSearchShelf, this, [this](QObject *s) { Favourites->btnHideSearchShelfClick(s); });
    onClick(ControlPanel.btnHistory, this, [this](QObject *s) { Favourites->btnHistoryClick(s); });
    onClick(ControlPanel.btnHistoryType, this, [this](QObject *s) { Favourites->btnHistoryTypeClick(s); });
    onClick(ControlPanel.btnOpenURLList, this, [this](QObject *s) { Favourites->btnOpenURLListClick(s); });
    onClick(ControlPanel.btnShowVisHist, this, [this](QObject *s) { Favourites->btnShowVisHistClick(s); });
    onToggle(PrefPages.chkbxIncludeURLsInSearch, this, [this](QObject *s) { Favourites->chkbxIncludeURLsInSearchClick(s); });

    // Downloads and media.
    onClick(ControlPanel.btnDownloadMgr, this, [this](QObject *s) { Downloads->btnDownloadMgrClick(s); });
    connect(StatusBar.EnableDownloadManager1, &QAction::triggered, this,
            [this] { Downloads->EnableDownloadManager1Click(StatusBar.EnableDownloadManager1); });
    // The download manager's switch menu opens on the button's right click.
    ControlPanel.btnDownloadMgr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ControlPanel.btnDownloadMgr, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuThroughSeam(StatusBar.popupDownloadMgr, ControlPanel.btnDownloadMgr->mapToGlobal(at)); });
    connect(ExclusionLists.OpenDownloadsFolder1, &QAction::triggered, this,
            [this] { Downloads->OpenDownloadsFolder1Click(ExclusionLists.OpenDownloadsFolder1); });
    onClick(ExclusionLists.btnAddDomainToDLMgrExcludeList, this,
            [this](QObject *s) { Downloads->btnAddDomainToDLMgrExcludeListClick(s); });
    onClick(ExclusionLists.btnDeleteDomainFromDLMgrExcludeList, this,
            [this](QObject *s) { Downloads->btnDeleteDomainFromDLMgrExcludeListClick(s); });
    onClick(ControlPanel.btnMediaPlayer, this, [this](QObject *s) { Downloads->btnMediaPlayerClick(s); });
    onClick(StatusBar.btnMuteWav, this, [this](QObject *s) { Downloads->btnMuteWavClick(s); });
    for (TImgBtn *button : { StatusBar.btnPlayMP3small, StatusBar.btnStopMP3small, StatusBar.btnPrevMP3small, StatusBar.btnNextMP3small })
        onClick(button, this, [this](QObject *s) { Downloads->btnMP3smallClick(s); });
    onClick(StatusBar.btnPlaylistShowHide, this, [this](QObject *s) { Downloads->btnPlaylistShowHideClick(s); });

    // Word processor and dictionary.
    onClick(ControlPanel.btnCorvalWP, this, [this](QObject *s) { WordProcessor->btnCorvalWPClick(s); });
    onClick(ControlPanel.btnWordExplorer1, this, [this](QObject *s) { WordProcessor->btnWordExplorer1Click(s); });

    // Pictures.
    onClick(ControlPanel.btnPicStore, this, [this](QObject *s) { Pictures->btnPicStoreClick(s); });
    onToggle(PrefPages.cbClick2CapturePic, this, [this](QObject *s) { Pictures->cbClick2CapturePicClick(s); });
    onToggle(PrefPages.cbSuppressNav4PicDL, this, [this](QObject *s) { Pictures->cbSuppressNav4PicDLClick(s); });

    // Newsfeeds and the InfoCenter's clock and reminders.
    onClick(ControlPanel.btnNews, this, [this](QObject *s) { News->btnNewsfeedsClick(s); });
    if (auto *rss = qobject_cast<TImgBtn *>(btnRSSAvailable.data()))
        onClick(rss, this, [this](QObject *s) { News->btnRSSAvailableClick(s); });
    onClick(ControlPanel.btnCalendarClock, this, [this](QObject *s) { News->btnCalendarClockClick(s); });
    onToggle(Reminder.cbAlarmAudible, this, [this](QObject *s) { News->cbAlarmAudibleClick(s); });
    onToggle(Reminder.cbHideInfoCenterOnArm, this, [this](QObject *s) { News->cbHideInfoCenterOnArmClick(s); });
    onToggle(Reminder.cbShowClockCalendar, this, [this](QObject *s) { News->cbShowClockCalendarClick(s); });
    onToggle(Reminder.cbShowReminderStatusPanel, this, [this](QObject *s) { News->cbShowReminderStatusPanelClick(s); });
    onToggle(Reminder.rbClockTime, this, [this](QObject *) { News->ShowClockModeControls(); });
    onToggle(Reminder.rbCountdown, this, [this](QObject *) { News->ShowCountdownModeControls(); });
    onSpin(Reminder.spinMinsFromNow, this, [this](QObject *s) { News->spinMinsFromNowClick(s); });
}

// --- Home.

void TfrmBrowser::btnHomeClick(QObject *)
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown || bStartingUp)
        return;
    bOwnDialogShowing = false;
    iHideHintTicks = 3;
    HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    TTabPanel *tab = Slots.pGlobalActiveTP;
    auto *browser = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    if (!tab || !browser)
        return;
    if (tab->Tab().iTrustLevel > 2)
        Navigation->Go(browser, State.sHomePageURL);
    else
        tab->ChangeTabPanelTrustStatusTo(3, true, State.sHomePageURL);
}

// --- The title bar's pictures.

void TfrmBrowser::SysImageButtonsMouseDown(QObject *sender, Qt::MouseButton)
{
    auto *picture = qobject_cast<QWidget *>(sender);
    if (!picture)
        return;
    TitleBar->dwSysBtnDownTick = PlatformSystem::monotonicMs();
    picture->move(picture->x(), 3); // pressed
    if (sender == TitleStrip.imageFormClose || sender == TitleStrip.imageFormRelaunch)
        Run.bCloseOrRelaunchBtnDown = true;
}

void TfrmBrowser::SysImageButtonsMouseUp(QObject *sender, Qt::MouseButton, bool inside)
{
    auto *picture = qobject_cast<QWidget *>(sender);
    if (!picture)
        return;
    picture->move(picture->x(), 2);
    if (!inside || PlatformSystem::monotonicMs() - TitleBar->dwSysBtnDownTick > 2000) {
        Run.bCloseOrRelaunchBtnDown = false;
        return;
    }
    if (sender == TitleStrip.imageFormMinimize) {
        MasterTimer->Arm(&TCountdowns::iSysButtonClickTicks, 50);
        showMinimized();
        MasterTimer->Arm(&TCountdowns::i3DNavShowTicksLeft, 45);
        if (QWidget *pad = frm3DNavigator(); pad && pad->isVisible())
            pad->hide();
        if (FloatingPanels->frmMultiLoadOverLay)
            FloatingPanels->frmMultiLoadOverLay->hide();
        return;
    }
    if (sender == TitleStrip.imageFormRestore) {
        MaximizeRestoreToggle();
        return;
    }
    if (sender == TitleStrip.imageFormRelaunch || sender == TitleStrip.imageFormClose) {
        // Closes the window (browserframe.cpp); the relaunch picture first asks whether the
        // same tabs are to open at the next start.
        CloseThenRelaunchSameTabs(sender == TitleStrip.imageFormRelaunch);
    }
}

void TfrmBrowser::MaximizeRestoreToggle()
{
    if (bStartingUp || iPostStartupTicksLeft != -9 || bWindowUpdateLocked ||
        MasterTimer->Ticks(&TCountdowns::iFocusDocTicksLeft) > 0)
        return;
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(this);
    TitleStrip.lblUsernameNickOtherTitlebar->hide();
    TitleStrip.lblTitleBarCaption->hide();
    TitleStrip.lblUsernameNickOtherTitlebar->clear();
    const QString caption = windowTitle();
    setWindowTitle(QString());
    GuardedStep([&] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        QApplication::processEvents();
    });
    UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
    const QString nick = Prf.stringValue(QStringLiteral("Unamniktistr"));
    TitleStrip.lblUsernameNickOtherTitlebar->setText(
        Prf.boolValue(QStringLiteral("Unamnicktitl")) && !nick.trimmed().isEmpty() ? nick : QStringLiteral("Corvalon"));
    TitleStrip.lblUsernameNickOtherTitlebar->show();
    setWindowTitle(caption);
    TitleStrip.lblTitleBarCaption->setVisible(PrefPages.cbShowPageTitleOnTitleBar && PrefPages.cbShowPageTitleOnTitleBar->isChecked() &&
                                   TitleStrip.lblTitleBarCaption->width() > 19);
    RedrawWindowNowUnlessLocked(this);
}
