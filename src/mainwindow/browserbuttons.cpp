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
    onClick(btnRefresh, this, [this](QObject *) { Navigation->btnRefreshClick(); });
    onClick(btnStop, this, [this](QObject *) { Navigation->btnStopClick(); });
    onClick(btnHome, this, [this](QObject *s) { btnHomeClick(s); });
    onClick(btnFindAndHighlightText, this, [this](QObject *s) { Navigation->btnFindAndHighlightTextClick(s); });
    onClick(btnFindText, this, [this](QObject *s) { Navigation->btnFindTextClick(s); });
    onClick(btnFindStuff, this, [this](QObject *s) { Navigation->btnFindStuffClick(s); });
    onClick(btnPrint, this, [this](QObject *s) { Navigation->Print1Click(s); });
    onClick(btnSaveFile, this, [this](QObject *s) { Navigation->btnSaveFileClick(s); });
    onClick(btnZoomIn, this, [this](QObject *s) { Navigation->btnZoomInClick(s); });
    onClick(btnZoomOut, this, [this](QObject *s) { Navigation->btnZoomOutClick(s); });
    onClick(btnWordFlagger, this, [this](QObject *s) { Navigation->btnWordFlaggerClick(s); });

    // The title bar's pictures.
    for (TImage *picture : { imageFormMinimize, imageFormRestore, imageFormClose, imageFormRelaunch }) {
        TClickRelay::OnMouseDown(picture, [this, picture](Qt::MouseButton b) { SysImageButtonsMouseDown(picture, b); });
        TClickRelay::OnMouseUp(
            picture, [this, picture](Qt::MouseButton b, bool inside) { SysImageButtonsMouseUp(picture, b, inside); });
    }

    // The add-tab button and the floating tab panel's buttons.
    Navigation->BindAddTabPanel();
    TabSlots->BindTabPanelButtons();

    // The window's own work.
    ConnectTitleBarLookHandlers(); // titlebarlookform.cpp
    // The maximised workspace: its switch, and the title bar's buttons that return to the
    // browser or open the tools area's pages as their control-panel buttons do.
    onClick(btnMaxMySpace, this, [this](QObject *s) { btnMaxWorkSpaceClick(s); });
    onClick(btnReturntoBrowserMode, this, [this](QObject *s) { btnReturntoBrowserModeClick(s); });
    onClick(btnQ, this, [this](QObject *s) { Groups->btnToggleQGsClick(s); });
    onClick(btnM, this, [this](QObject *s) { Downloads->btnMediaPlayerClick(s); });
    onClick(btnW, this, [this](QObject *s) { WordProcessor->btnCorvalWPClick(s); });
    onClick(btnP, this, [this](QObject *s) { Pictures->btnPicStoreClick(s); });
    onClick(btnN, this, [this](QObject *s) { News->btnNewsfeedsClick(s); });
    onClick(btnI, this, [this](QObject *s) { News->btnCalendarClockClick(s); });
    onClick(btnU, this, [this](QObject *s) { btnUserPrefsClick(s); });
    // The small mode's navigation cluster works as the full one.
    onClick(btnRefresh2, this, [this](QObject *) { Navigation->btnRefreshClick(); });
    onClick(btnStop2, this, [this](QObject *) { Navigation->btnStopClick(); });
    onClick(btnHome2, this, [this](QObject *s) { btnHomeClick(s); });
    onClick(btnBack2, this, [this](QObject *s) { TabSlots->btnBackClick(s); });
    onClick(btnFwd2, this, [this](QObject *s) { TabSlots->btnFwdClick(s); });
    onClick(btnBackHistory, this, [this](QObject *s) { btnGenericButtonClick(s); });
    onClick(btnFwdHistory, this, [this](QObject *s) { btnGenericButtonClick(s); });
    // The search box, the search shelf's engines and their selector.
    Favourites->ConnectSearchControls();
    // The favourite-button factory.
    TClickRelay::OnClick(imageButtonFactory, [this] { Favourites->imageButtonFactoryClick(imageButtonFactory); });
    ConnectLayoutHandlers();
    // The status bar's offline panel goes back online.
    TClickRelay::OnClick(pnlWorkingOffline, [this] { pnlWorkingOfflineClick(pnlWorkingOffline); });
    onClick(btnTools, this, [this](QObject *s) { btnToolsClick(s); });
    onClick(btnUserPrefs, this, [this](QObject *s) { btnUserPrefsClick(s); });
    for (QRadioButton *radio : { rbAllNewWindowsToMiniPops, rbCorvalDecideCapWinOrTabs })
        onToggle(radio, this, [this](QObject *s) { rbNewWindowChoiceClick(s); });
    onClick(btnCleanScreenToggleUp, this, [this](QObject *s) { btnCleanScreenToggleUpClick(s); });
    onClick(btnCleanScreenToggleDown, this, [this](QObject *s) { btnCleanScreenToggleUpClick(s); });
    onClick(btnInvoke3DNav, this, [this](QObject *s) { btnInvoke3DNavClick(s); });
    connect(popupClickless, &QMenu::triggered, this, [this](QAction *item) { popupClicklessClick(item); });

    // Protection.
    onClick(btnAdsONOFF, this, [this](QObject *s) { Protection->btnAdsONOFFClick(s); });
    onClick(btnNext1, this, [this](QObject *s) { Protection->btnNext1Click(s); });
    onClick(btnPopZapper, this, [this](QObject *s) { Protection->btnPopZapperClick(s); });
    onClick(btnSetSecurityMode, this, [this](QObject *s) { Protection->btnSetSecurityModeClick(s); });
    for (QRadioButton *radio : { rbTrustLevelTrusted, rbTrustLevelCautious, rbTrustLevelJungle })
        onToggle(radio, this, [this](QObject *s) { Protection->rgButtonTrustLevelClick(s); });
    // The popup page: the eight level radio buttons and the permanent lists' buttons.
    for (QRadioButton *radio : { rbInternalAllowAll, rbInternalDisallowUnlessClick, rbInternalDisallowAll,
                                 rbExternalAllowAll, rbExternalKillOnlyIntrusivePops, rbExternalKillAllIntrusiveWindows,
                                 rbExternalKillAllLonePopStyle, rbExternalKillAllIEWindows })
        onToggle(radio, this, [this](QObject *s) { Protection->rbSecurityLevelClick(s); });
    onClick(btnAddPopURL, this, [this](QObject *s) { Protection->btnAddPopURLorDomainClick(s); });
    onClick(btnAddPopDomain, this, [this](QObject *s) { Protection->btnAddPopURLorDomainClick(s); });
    onClick(btnDeleteFromURLAllowedBlockedList, this, [this](QObject *s) { Protection->btnDeletePopURLClick(s); });
    onClick(btnDeleteFromDomainAllowedBlockedList, this,
            [this](QObject *s) { Protection->btnDeletePopDomainClick(s); });

    // QuickGroups and the undo ring.
    onClick(btnNewQGroup, this, [this](QObject *s) { Groups->btnNewQGroupClick(s); });
    onClick(btnToggleQGs, this, [this](QObject *s) { Groups->btnToggleQGsClick(s); });
    if (auto *undo = qobject_cast<TImgBtn *>(btnUndoBanger.data())) {
        QObject::connect(undo, &TImgBtn::mouseDownAt, this, [this, undo](Qt::MouseButton button, const QPoint &pos) {
            Groups->btnUndoBangerMouseDown(undo, button, pos);
        });
        onClick(undo, this, [this](QObject *s) { Groups->btnUndoBangerClick(s); });
    }
    onToggle(cbCloseQuickGroupManagerOnLaunch, this,
             [this](QObject *s) { Groups->cbCloseQuickGroupManagerOnLaunchClick(s); });

    // Favourites, the address bar's lists and search.
    onClick(btnFavoriteButtonsONOFF, this, [this](QObject *s) { Favourites->btnFavoriteButtonsONOFFClick(s); });
    onClick(btnFavs, this, [this](QObject *s) { Favourites->btnFavsClick(s); });
    onClick(btnHideSearchShelf, this, [this](QObject *s) { Favourites->btnHideSearchShelfClick(s); });
    onClick(btnHistory, this, [this](QObject *s) { Favourites->btnHistoryClick(s); });
    onClick(btnHistoryType, this, [this](QObject *s) { Favourites->btnHistoryTypeClick(s); });
    onClick(btnOpenURLList, this, [this](QObject *s) { Favourites->btnOpenURLListClick(s); });
    onClick(btnShowVisHist, this, [this](QObject *s) { Favourites->btnShowVisHistClick(s); });
    onToggle(chkbxIncludeURLsInSearch, this, [this](QObject *s) { Favourites->chkbxIncludeURLsInSearchClick(s); });

    // Downloads and media.
    onClick(btnDownloadMgr, this, [this](QObject *s) { Downloads->btnDownloadMgrClick(s); });
    connect(EnableDownloadManager1, &QAction::triggered, this,
            [this] { Downloads->EnableDownloadManager1Click(EnableDownloadManager1); });
    // The download manager's switch menu opens on the button's right click.
    btnDownloadMgr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnDownloadMgr, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuThroughSeam(popupDownloadMgr, btnDownloadMgr->mapToGlobal(at)); });
    connect(OpenDownloadsFolder1, &QAction::triggered, this,
            [this] { Downloads->OpenDownloadsFolder1Click(OpenDownloadsFolder1); });
    onClick(btnAddDomainToDLMgrExcludeList, this,
            [this](QObject *s) { Downloads->btnAddDomainToDLMgrExcludeListClick(s); });
    onClick(btnDeleteDomainFromDLMgrExcludeList, this,
            [this](QObject *s) { Downloads->btnDeleteDomainFromDLMgrExcludeListClick(s); });
    onClick(btnMediaPlayer, this, [this](QObject *s) { Downloads->btnMediaPlayerClick(s); });
    onClick(btnMuteWav, this, [this](QObject *s) { Downloads->btnMuteWavClick(s); });
    for (TImgBtn *button : { btnPlayMP3small, btnStopMP3small, btnPrevMP3small, btnNextMP3small })
        onClick(button, this, [this](QObject *s) { Downloads->btnMP3smallClick(s); });
    onClick(btnPlaylistShowHide, this, [this](QObject *s) { Downloads->btnPlaylistShowHideClick(s); });

    // Word processor and dictionary.
    onClick(btnCorvalWP, this, [this](QObject *s) { WordProcessor->btnCorvalWPClick(s); });
    onClick(btnWordExplorer1, this, [this](QObject *s) { WordProcessor->btnWordExplorer1Click(s); });

    // Pictures.
    onClick(btnPicStore, this, [this](QObject *s) { Pictures->btnPicStoreClick(s); });
    onToggle(cbClick2CapturePic, this, [this](QObject *s) { Pictures->cbClick2CapturePicClick(s); });
    onToggle(cbSuppressNav4PicDL, this, [this](QObject *s) { Pictures->cbSuppressNav4PicDLClick(s); });

    // Newsfeeds and the InfoCenter's clock and reminders.
    onClick(btnNews, this, [this](QObject *s) { News->btnNewsfeedsClick(s); });
    if (auto *rss = qobject_cast<TImgBtn *>(btnRSSAvailable.data()))
        onClick(rss, this, [this](QObject *s) { News->btnRSSAvailableClick(s); });
    onClick(btnCalendarClock, this, [this](QObject *s) { News->btnCalendarClockClick(s); });
    onToggle(cbAlarmAudible, this, [this](QObject *s) { News->cbAlarmAudibleClick(s); });
    onToggle(cbHideInfoCenterOnArm, this, [this](QObject *s) { News->cbHideInfoCenterOnArmClick(s); });
    onToggle(cbShowClockCalendar, this, [this](QObject *s) { News->cbShowClockCalendarClick(s); });
    onToggle(cbShowReminderStatusPanel, this, [this](QObject *s) { News->cbShowReminderStatusPanelClick(s); });
    onToggle(rbClockTime, this, [this](QObject *) { News->ShowClockModeControls(); });
    onToggle(rbCountdown, this, [this](QObject *) { News->ShowCountdownModeControls(); });
    onSpin(spinMinsFromNow, this, [this](QObject *s) { News->spinMinsFromNowClick(s); });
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
    if (sender == imageFormClose || sender == imageFormRelaunch)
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
    if (sender == imageFormMinimize) {
        MasterTimer->Arm(&TCountdowns::iSysButtonClickTicks, 50);
        showMinimized();
        MasterTimer->Arm(&TCountdowns::i3DNavShowTicksLeft, 45);
        if (QWidget *pad = frm3DNavigator(); pad && pad->isVisible())
            pad->hide();
        if (FloatingPanels->frmMultiLoadOverLay)
            FloatingPanels->frmMultiLoadOverLay->hide();
        return;
    }
    if (sender == imageFormRestore) {
        MaximizeRestoreToggle();
        return;
    }
    if (sender == imageFormRelaunch || sender == imageFormClose) {
        // Closes the window (browserframe.cpp); the relaunch picture first asks whether the
        // same tabs are to open at the next start.
        CloseThenRelaunchSameTabs(sender == imageFormRelaunch);
    }
}

void TfrmBrowser::MaximizeRestoreToggle()
{
    if (bStartingUp || iPostStartupTicksLeft != -9 || bWindowUpdateLocked ||
        MasterTimer->Ticks(&TCountdowns::iFocusDocTicksLeft) > 0)
        return;
    bWindowUpdateLocked = true;
    LockWindowUpdateForHandle(this);
    lblUsernameNickOtherTitlebar->hide();
    lblTitleBarCaption->hide();
    lblUsernameNickOtherTitlebar->clear();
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
    lblUsernameNickOtherTitlebar->setText(
        Prf.boolValue(QStringLiteral("Unamnicktitl")) && !nick.trimmed().isEmpty() ? nick : QStringLiteral("Corvalon"));
    lblUsernameNickOtherTitlebar->show();
    setWindowTitle(caption);
    lblTitleBarCaption->setVisible(cbShowPageTitleOnTitleBar && cbShowPageTitleOnTitleBar->isChecked() &&
                                   lblTitleBarCaption->width() > 19);
    RedrawWindowNowUnlessLocked(this);
}
