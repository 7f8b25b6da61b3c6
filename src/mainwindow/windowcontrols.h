#pragma once

// The records of the main window's controls, one per part of the window (browsercontrols.h).

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLCDNumber;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTreeWidget;
class QWidget;
class TAnimateImage;
class TCorvalBitmapMouseSenseTrackbar;
class TImage;
class TImageList;
class TImgBtn;
class TPageControl;
class TSplitterBar;
class TPanel;
class TShape;
class TSpinButton;
class TTimeEdit;
class TStatusEllipsisLabelLeftAlign;
class TTabSheet;
class TTitleBarEllipsisLabelCenterAlign;
class TWallCalendar;

struct TPanelStack
{
    // --- The panel stack.
    QWidget *pnlClient = nullptr; // the client area that holds the stack
    TPanel *pnlFeuxTop = nullptr; // the custom title bar
    TPanel *pnlControls = nullptr; // the control panel
    TPanel *pnlLayerPanel = nullptr; // the three layer buttons
    TPanel *pnlLeftGap = nullptr;
    TPanel *pnlBigBottom = nullptr;
    TPanel *pnlStatus = nullptr;
    TPanel *pnlStatus1 = nullptr;
    TPanel *pnlStatus2 = nullptr;
    TPanel *pnlWorkingOffline = nullptr;
    TPanel *pnlLeftSpacer = nullptr;
    TPanel *pnlBottomControls = nullptr;
    TPanel *pnlNxFx = nullptr; // the real-domain strip
    TPanel *pnlStatusBarCaption = nullptr;
    TPanel *pnlHelpButton = nullptr;
    TPanel *pnlSecMode = nullptr;
    TPanel *pnlForStatButtonsRightAlign = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    TPageControl *pcPowerTools = nullptr;
    TTabSheet *tsQuickSettings = nullptr; // " User Prefs  "
    TTabSheet *tsCorvalWP = nullptr;
    TPageControl *pcUserPrefs = nullptr;
    TTabSheet *tsGeneralPrefs = nullptr;
    TTabSheet *tsFlaggerGestures = nullptr;
    TTabSheet *tsTricks = nullptr;
    TTabSheet *tsMediaFileActions = nullptr;
    TTabSheet *tsPopups = nullptr;
    TTabSheet *tsFoldersAntifreeze = nullptr;
    QWidget *pnlImageTemplates = nullptr; // hidden holder of the picture templates
};

struct TTitleStrip
{
    // --- Title bar.
    TTitleBarEllipsisLabelCenterAlign *lblTitleBarCaption = nullptr;
    TImage *imageHelp = nullptr;
    TImage *imageFormMinimize = nullptr;
    TImage *imageFormRestore = nullptr;
    TImage *imageFormRelaunch = nullptr;
    TImage *imageFormClose = nullptr;
    QLabel *lblUsernameNickOtherTitlebar = nullptr;
    QMenu *popupTitleBar = nullptr;
};

struct TControlPanel
{
    // --- Control panel.
    TPanel *pnlAnimatedProgress = nullptr;
    TImage *imageCorval = nullptr;
    TImage *imageCorvalMedium = nullptr;
    TImageList *ImageListLargeAnim = nullptr;
    TImageList *ImageListMediumAnim = nullptr;
    TPanel *pnlWMPlayer1 = nullptr; // the small docked media window
    TPanel *pnlLittlePlayerNotification = nullptr;
    TImage *imageURLBack = nullptr;
    TImage *imageURLBackRight = nullptr;
    TImage *imageCGActive = nullptr; // the page icon beside the address
    QLineEdit *editAddress = nullptr;
    QComboBox *comboUSearch = nullptr;
    TImgBtn *btnBack = nullptr;
    TImgBtn *btnFwd = nullptr;
    TImgBtn *btnRefresh = nullptr;
    TImgBtn *btnHome = nullptr;
    TImgBtn *btnStop = nullptr;
    TImgBtn *btnGo = nullptr;
    // The address-bar shortcut dialog's buttons: on the "Other Tricks" preference page and on
    // the QuickGroups page.
    TImgBtn *btnAddrBarShortcutSettings = nullptr;
    TImgBtn *btnShortcutsOnQG = nullptr;
    TImgBtn *btnToggleQGs = nullptr;
    TImgBtn *btnNewQGroup = nullptr;
    TImgBtn *btnMediaPlayer = nullptr;
    TImgBtn *btnCorvalWP = nullptr;
    TImgBtn *btnPicStore = nullptr;
    TImgBtn *btnNews = nullptr;
    TImgBtn *btnCalendarClock = nullptr;
    TImgBtn *btnUserPrefs = nullptr;
    TImgBtn *btnFindStuff = nullptr;
    TImgBtn *btnSetSecurityMode = nullptr; // Tag: the default trust level for new tabs
    TImgBtn *btnTabDirectionAfterClose = nullptr; // Tag 1: the left neighbour becomes active
    TImgBtn *btnCloseTab = nullptr; // closes the active tab
    TImgBtn *btnWordExplorer1 = nullptr;
    TImgBtn *btnWordFlagger = nullptr; // Veda Vuzo
    TImgBtn *btnShowVisHist = nullptr;
    TImgBtn *btnSaveFile = nullptr;
    TImgBtn *btnPrint = nullptr;
    TImgBtn *btnTools = nullptr;
    TImgBtn *btnHistoryType = nullptr;
    TImgBtn *btnOpenURLList = nullptr;
    TImgBtn *btnFavs = nullptr;
    TImgBtn *btnHistory = nullptr;
    TImgBtn *btnZoomIn = nullptr;
    TImgBtn *btnZoomOut = nullptr;
    QLabel *lblZoomPercent = nullptr;
    TImage *imagePercentSign = nullptr;
    TImgBtn *btnFindAndHighlightText = nullptr;
    TImgBtn *btnFindText = nullptr;
    TImgBtn *btnHideSearchShelf = nullptr;
    TImgBtn *btnFavoriteButtonsONOFF = nullptr;
    TImgBtn *btnPopZapper = nullptr;
    TImgBtn *btnDownloadMgr = nullptr;
    TImgBtn *btnInvoke3DNav = nullptr;
    TImgBtn *btnReturntoBrowserMode = nullptr;
    TImgBtn *btnQ = nullptr;
    TImgBtn *btnM = nullptr;
    TImgBtn *btnW = nullptr;
    TImgBtn *btnP = nullptr;
    TImgBtn *btnN = nullptr;
    TImgBtn *btnI = nullptr;
    TImgBtn *btnU = nullptr;
    TImage *imageBigThumb = nullptr;
    // The control panel's own menu (a right click on its background) and its entry.
    QMenu *popupTopControlPanel = nullptr;
    QAction *miThumbsForVisited = nullptr;
};

struct TNavPanels
{
    // --- Navigation button panels and their images.
    TPanel *pnlButtonHistBack = nullptr;
    TPanel *pnlBtnBackTabNav = nullptr;
    TPanel *pnlButtonForward = nullptr;
    TPanel *pnlButtonRefresh = nullptr;
    TPanel *pnlButtonCloseExcept = nullptr;
    TPanel *pnlScrollDown = nullptr;
    TPanel *pnlButtonMoveLeft = nullptr;
    TPanel *pnlButtonMoveRight = nullptr;
    TImage *imageHistBack = nullptr;
    TImage *imageBack = nullptr;
    TImage *imageForward = nullptr;
    TImage *imageRefresh = nullptr;
    TImage *imageCloseExcept = nullptr;
    TImage *imageScrollDown = nullptr;
    TImage *imageMoveLeft = nullptr;
    TImage *imageMoveRight = nullptr;
};

struct TTabArea
{
    // --- Tab area and layers.
    TPanel *pnlAddTab = nullptr;
    TImage *imageAddTab = nullptr;
    QLabel *lblAddTab = nullptr;
    TImage *imageNewTabHome = nullptr;
    TShape *shapeAddTabLeft = nullptr; // the add-tab button's two 2-pixel borders
    TShape *shapeAddTabRight = nullptr;
    TImgBtn *btnMasterPanel1 = nullptr;
    TImgBtn *btnMasterPanel2 = nullptr;
    TImgBtn *btnMasterPanelBottom = nullptr;
    TImgBtn *btnCloseLayer1 = nullptr;
    TImgBtn *btnCloseLayer2 = nullptr;
    TImgBtn *btnCloseLayer3 = nullptr;
    TPanel *pnlAesthBack = nullptr;
    TPanel *pnlVisualHistory = nullptr;
};

struct TStatusBar
{
    // --- Status bar and bottom bar.
    // The page's status text ("Done", the link under the pointer). The creation's own status
    // label of that place is lblStatusCaption; the page events write this one.
    QLabel *lblStatusText = nullptr;
    TStatusEllipsisLabelLeftAlign *lblStatusCaption = nullptr;
    TStatusEllipsisLabelLeftAlign *lblStatus1Text = nullptr;
    TImage *imageNetSecurityZoneIcon = nullptr;
    TImage *imageClicklessScroll = nullptr;
    TImage *imageSkidPad = nullptr;
    // The bottom bar's picture (a double click shows or hides the page counter) and the counter.
    TImage *imageBottomControls = nullptr;
    QLabel *lblPageCount = nullptr;
    QLabel *lblDateTime = nullptr;
    QLabel *lblAdsObjsKilled = nullptr;
    QLabel *lblRDAssist = nullptr;
    QLabel *lxSpecialMsg = nullptr;
    TImgBtn *btnAdsONOFF = nullptr;
    TImgBtn *btnPopCatcherONOFF = nullptr;
    TImgBtn *btnLinkPreviewONOFF = nullptr;
    TImgBtn *btnGesturesONOFF = nullptr;
    TImgBtn *btnMuteWav = nullptr;
    TImgBtn *btnNext1 = nullptr; // allow one set of popups
    TImgBtn *btnLayersOnOff = nullptr;
    TImgBtn *btnControlBottomOnOFF = nullptr;
    TImgBtn *btnCleanScreenToggleUp = nullptr;
    TImgBtn *btnCleanScreenToggleDown = nullptr;
    TImgBtn *btnMaxMySpace = nullptr;
    TImgBtn *btnPlayMP3small = nullptr;
    TImgBtn *btnStopMP3small = nullptr;
    TImgBtn *btnPrevMP3small = nullptr;
    TImgBtn *btnNextMP3small = nullptr;
    TImgBtn *btnPlaylistShowHide = nullptr;
    TShape *shpGestColor = nullptr;
    QMenu *popupClickless = nullptr;
    QAction *Hideclicklessskidpad1 = nullptr;
    QAction *ClicklessSkidpadRangeLarge1 = nullptr;
    QAction *ClicklessSkidpadRangeMedium1 = nullptr;
    QAction *ClicklessSkidpadRangeSmall1 = nullptr;
    QAction *Hideclicklessscroller1 = nullptr;
    QAction *Clicklessscrollspeedslowtoveryfast1 = nullptr;
    QAction *Clicklessscrollspeedslowtomedium1 = nullptr;
    QAction *DontactivateclicklessspeedscrolluntilIclick1 = nullptr;
    QMenu *popupDownloadMgr = nullptr;
    QAction *EnableDownloadManager1 = nullptr;
};

struct TExclusionLists
{
    // --- The download manager's switch menu and its exclusion list on the preference page.
    QAction *OpenDownloadsFolder1 = nullptr;
    QLabel *lblDLMgrExcludedDomains = nullptr;
    TImgBtn *btnAddDomainToDLMgrExcludeList = nullptr;
    TImgBtn *btnDeleteDomainFromDLMgrExcludeList = nullptr;
    // --- The ad blocker's whitelist on the preference page "Popup and Ad Blockers".
    QLabel *lblAdWhitelist = nullptr;
    TImgBtn *btnAddAdWhite = nullptr;
    TImgBtn *btnDeleteAdWhite = nullptr;
};

struct TFeaturePages
{
    // --- Pop-out panels and feature pages.
    TPanel *pnlAlarm = nullptr;
    TPanel *pnlReminderIn = nullptr;
    TPanel *pnlClockCalendar = nullptr;
    TPanel *pnlExplorePics = nullptr;
    TPanel *pnlNewsTop = nullptr;
    TPanel *pnlPlaylist = nullptr;
    TPanel *pnlPlaylistRight = nullptr;
    QWidget *gradientPlaylistRight = nullptr;
    QTreeWidget *ListView1 = nullptr; // the media playlist
    TPanel *pnlPicPreviewAndControls = nullptr;
    TPanel *pnlMP3LeftBacker = nullptr;
    TImage *imagePicStore = nullptr;
    TWallCalendar *calendarCorval = nullptr;
    QComboBox *cbMixers = nullptr;
    QComboBox *cmbDLMgrExcludedDomains = nullptr;
    QComboBox *comboAdWhitelist = nullptr;
    TCorvalBitmapMouseSenseTrackbar *VolumeTrackBar = nullptr;
    QSlider *TrackBarBalance = nullptr;
    QTreeWidget *ListViewQuickGroups = nullptr;
    QTreeWidget *ListViewItems = nullptr;
    QListWidget *GFXSearchSelect = nullptr;
    QListWidget *GFXListBoxVisited = nullptr;
    QListWidget *GFXListBoxTyped = nullptr;
    QListWidget *GFXListBoxChrono = nullptr;
    QListWidget *GFXHistList = nullptr;
    QListWidget *GFXHistListBackFwd = nullptr;
    QLabel *lblEditDiscard = nullptr; // the picture store's discard count
    TSpinButton *spinHarvestDiscard = nullptr;
};

struct TReminder
{
    // --- InfoCenter reminder.
    QLineEdit *editSnooze = nullptr;
    TTimeEdit *editTimeFormat = nullptr; // 12-hour clock time of the reminder
    QLineEdit *editMinsFromNow = nullptr;
    TSpinButton *spinMinsFromNow = nullptr;
    QLabel *lblMinsFromNow1 = nullptr;
    QLabel *lblMinsFromNow2 = nullptr;
    QRadioButton *rbCountdown = nullptr;
    QRadioButton *rbClockTime = nullptr;
    QCheckBox *cbHideInfoCenterOnArm = nullptr;
    QCheckBox *cbAlarmAudible = nullptr;
    QCheckBox *cbShowClockCalendar = nullptr;
    QCheckBox *cbShowReminderStatusPanel = nullptr;
};

struct TPrefPages
{
    // --- Preference pages: home page and launch page.
    QLineEdit *lstf27 = nullptr; // the home page
    TImgBtn *btnAHp = nullptr; // " Apply "
    QRadioButton *rbUseAsHomePage = nullptr;
    QRadioButton *rbUseAboutClicksWhenLaunching = nullptr;
    QRadioButton *rbUseBlankWhenLaunching = nullptr;

    // --- Preference pages: title bar.
    QCheckBox *cbShowPageTitleOnTitleBar = nullptr;
    QCheckBox *cbShowUsernameOrNickOnTitlebar = nullptr;
    QLineEdit *editUsernameOrNickname = nullptr;
    QLabel *lblNickName2 = nullptr;
    QComboBox *cmbWaveType = nullptr;
    QRadioButton *rbAnimFast = nullptr;
    QRadioButton *rbAnimMedium = nullptr;
    QRadioButton *rbAnimSlow = nullptr;
    QRadioButton *rbAnimNO = nullptr;
    QCheckBox *cbxReverseAnimDirection = nullptr;
    QCheckBox *cbxOnlyAnimateWhilePageIsLoading = nullptr;
    QCheckBox *cbxReverseGradient = nullptr;
    QLabel *lblRotation = nullptr;
    QLabel *lblRotationAmount = nullptr;
    QSlider *trackRotation = nullptr;
    QSlider *trackIntensity = nullptr;
    TShape *shapeTBarGrad1 = nullptr;
    TShape *shapeTBarGrad2 = nullptr;
    TShape *shapeUsername2 = nullptr;
    TShape *shapeBorderColorLt1 = nullptr;
    TShape *shapeBorderColorLt2 = nullptr;
    TShape *shapeBorderColorDk = nullptr;
    TImgBtn *btnPresetTitleWave1 = nullptr;
    TImgBtn *btnDefaultTitleWave1 = nullptr;

    // --- Preference pages: the check boxes and radio buttons the settings fill.
    QCheckBox *cbClick2CapturePic = nullptr;
    QCheckBox *cbSuppressNav4PicDL = nullptr;
    QCheckBox *cbBringUpDoubleClickImageMenu = nullptr;
    QCheckBox *cbBringUpDoubleClickTextMenu = nullptr;
    QCheckBox *cbGenerateThumbs = nullptr;
    QCheckBox *chkbxIncludeURLsInSearch = nullptr;
    QCheckBox *cbCloseQuickGroupManagerOnLaunch = nullptr;
    QCheckBox *cbUseCorvalDLMgr = nullptr;
    QCheckBox *cbxAlertWhenFlaggedWordsFound = nullptr;
    QCheckBox *cbClosedCapdTabsOnBackBtn1 = nullptr;
    QCheckBox *cbBringPopsToFrontWhenDoneLoading1 = nullptr;
    QCheckBox *cbGoBackAfterClosingCapdPopOrImage1 = nullptr;
    QCheckBox *cbGoBackAfterClosingCapdContextMenuSrch1 = nullptr;
    QCheckBox *cbBringCapdTabsToFrontWhenDone1 = nullptr;
    QCheckBox *cbShowFileActionPrefDlg1 = nullptr;
    QCheckBox *chkbxLaunchNewsfeedInNewTab1 = nullptr;
    QCheckBox *chkbxNewsfeedInCautious = nullptr;
    QSpinBox *spineditNewsWeeks = nullptr;
    QRadioButton *rbAllNewWindowsToMiniPops = nullptr;
    QRadioButton *rbCorvalDecideCapWinOrTabs = nullptr;
    QRadioButton *rbShowPreviewsDelaySpecified = nullptr;
    QRadioButton *rbShowPreviewsInstantly = nullptr;
    QLabel *lblThumbDelay = nullptr;
    TSpinButton *spinThumbDelay = nullptr;
    QCheckBox *cbxStopLoadingOnAddrBarInteraction = nullptr;
    QRadioButton *rbShowLargerFloatingPreviews = nullptr;
    QRadioButton *rbShowSmallMediaWindowPreviews = nullptr;
    QCheckBox *cbxBackOnBackspace = nullptr;
    QCheckBox *cbxDisableInternetMouseKeybOnSecure = nullptr;
    QCheckBox *cbCheckForCorvalUpdates = nullptr;
    QCheckBox *cbxEnableQuickLoad = nullptr;
    QCheckBox *cbEvilInstallIntercept = nullptr;
    QCheckBox *cbKillAllFlashWithAdBlocker = nullptr;
    QCheckBox *cbNonStandardAltKeyShortsDisabled = nullptr;
    QCheckBox *cbNonStandardCtrlKeyShortsDisabled = nullptr;
    QCheckBox *cbNonStandardFuncKeyShortsDisabled = nullptr;
    QCheckBox *cbxNoGestures = nullptr;
    QCheckBox *cbxGoBack = nullptr;
    QCheckBox *cbxGoFwd = nullptr;
    QCheckBox *cbxGoTop = nullptr;
    QCheckBox *cbxGoBottom = nullptr;
    QCheckBox *cbxNewTab = nullptr;
    QCheckBox *cbxCloseTab = nullptr;
    QCheckBox *cbxNextTab = nullptr;
    QCheckBox *cbxPreviousTab = nullptr;
    QCheckBox *cbxHomePage = nullptr;
    QCheckBox *cbShowHints = nullptr;
    QCheckBox *cbPointAutoPosition = nullptr;

    // --- Preference pages: the folder, Antifreeze and file-action settings, the dialog
    // buttons and the menu entries (made by the preference pages, preferencepages.cpp).
    QCheckBox *cbxEnableCorvalAntifreeze = nullptr; // [wonce] DntShwAFrz4Evr, stored as not ticked
    QComboBox *comboInitialAntifreezeMinutes = nullptr; // [prf] InitCAgRspCk
    QComboBox *comboIgnoreAWhileMinutes = nullptr; // [prf] AWhlCAgRspCk
    QLineEdit *edFolderDLMgr = nullptr;
    QLineEdit *edFolderSavePicsAs = nullptr;
    QLineEdit *edFolderCorvalSlideshow = nullptr;
    QLineEdit *edFolderSaveMediaAs = nullptr;
    QLineEdit *edFolderDMedia = nullptr;
    QLineEdit *edFolderPicStore = nullptr;
    QLineEdit *edFolderWPDocs = nullptr;
    TImgBtn *btnBrowseFolderDlgMgr = nullptr;
    TImgBtn *btnBrowseFolderSavePicsAs = nullptr;
    TImgBtn *btnBrowserFolderCorvalSlideshow = nullptr;
    TImgBtn *btnBrowseFolderSaveMediaAs = nullptr;
    TImgBtn *btnBrowseFolderDMedia = nullptr;
    TImgBtn *btnBrowseFolderPicStore = nullptr;
    TImgBtn *btnBrowseFolderWPDocs = nullptr;
    QTreeWidget *ListViewMediaFiles = nullptr; // the file-action list
    TImgBtn *btnOptOutSettings = nullptr; // " Second Chance Warning Settings... "
    TImgBtn *btnSessionLauncherSettings = nullptr; // " Browser Session Launcher Settings... "
    QAction *CorvalUserOptions1 = nullptr; // the tools menu's entry of the preference pages
    QAction *InternetOptions1 = nullptr; // " Internet Options"
};

struct TTemplates
{
    // --- Picture templates whose looks other buttons take (hidden).
    TImgBtn *btnAdsON = nullptr;
    TImgBtn *btnAdsOFF = nullptr;
    TImgBtn *btnPopCatcherON = nullptr;
    TImgBtn *btnPopCatcherOFF = nullptr;
    TImgBtn *btnLinkPreviewON = nullptr;
    TImgBtn *btnLinkPreviewOff = nullptr;
    TImgBtn *btnGesturesOn = nullptr;
    TImgBtn *btnGesturesOff = nullptr;
};

struct TToolsFrame
{
    // --- Control-panel pictures, the second navigation cluster of the small mode, the search
    // shelf and the tools area's frame (placed by the layout passes, browserlayout.cpp).
    TImage *imageMnGrad = nullptr; // the control panel's background picture
    TImage *imageBevelBack = nullptr; // the bevel around the busy animation
    TImage *imageCorvalLogoSmallest = nullptr; // the logo of the small mode
    TImage *imageNavBk = nullptr; // the navigation cluster's background
    TImage *imageNavTopBackground = nullptr;
    TImage *imageButtonFactory = nullptr; // the favourite-button factory picture
    TImgBtn *btnBackHistory = nullptr; // the back list's drop-down
    TImgBtn *btnFwdHistory = nullptr; // the forward list's drop-down
    TImgBtn *btnRefresh2 = nullptr;
    TImgBtn *btnBack2 = nullptr;
    TImgBtn *btnHome2 = nullptr;
    TImgBtn *btnFwd2 = nullptr;
    TImgBtn *btnStop2 = nullptr;
    TImage *imageUSearchBack = nullptr;
    TImage *imageUSearchBackMiddle = nullptr;
    TImage *imageUSearchBackRight = nullptr;
    TImage *imageWebSearch[8] = {}; // imageWebSearch1 to imageWebSearch8
    TImage *imageSearchAll = nullptr;
    TPanel *pnlSecureIcon = nullptr; // the padlock over the animation's corner on secure pages
    TImage *imageSecureLock = nullptr;
    TPanel *pnlURLSearch = nullptr; // the address drop-down
    TSplitterBar *splitterPrimary = nullptr; // between the page area and the tools area
    TPanel *pnlClosePowerTools = nullptr;
    TImage *imageClosePowerTools = nullptr;
    TImage *imagePToolTabActive = nullptr; // the tools area's tab backgrounds (templates)
    TImage *imagePToolTabInactive = nullptr;
    TImgBtn *btnMaxMySpaceUP = nullptr; // the two faces of btnMaxMySpace (templates)
    TImgBtn *btnMaxMySpaceDOWN = nullptr;
    // The tools area's seven pages, in their design order, and their title labels.
    TTabSheet *tsQuickGroups = nullptr; // "   QuickGroups   "
    TTabSheet *tsCorvalMedia = nullptr; // " Media Player  "
    TTabSheet *tsPictureStore = nullptr; // " Picture Tool  "
    TTabSheet *tsNewsfeeds = nullptr; // "Newsfeeds"
    TTabSheet *tsInfoCenter = nullptr; // " InfoCenter"
    QLabel *lblQuickGroups = nullptr;
    QLabel *lblWP = nullptr;
    QLabel *lblPictureStore = nullptr;
    QLabel *lblNewsfeeds = nullptr;
};

struct TPendingPages
{
    // --- Controls of feature pages not built yet that the master timer's periodic work
    // updates. The form does not make them yet; the work skips a control that is null.
    TPanel *pnlSuppressNav = nullptr; // the picture tool's navigation-suppressed notice
    QLabel *lblWPNotifier = nullptr; // the word processor's autosave notice
    QLabel *lblPlayerStatus = nullptr; // the media player's status text
    QAbstractButton *btnArmAlarm = nullptr; // the InfoCenter reminder: armed while down
    QAbstractButton *btnSetReminder = nullptr;
    QLabel *lblCountdown = nullptr; // the time left, on the calendar page
    QLabel *lblReminderIn = nullptr; // the time left, in pnlReminderIn
    QWidget *btnSnooze = nullptr;
    QLabel *lblAlarm = nullptr; // the alarm's message in pnlAlarm
    QLineEdit *editReminderMessage = nullptr;
    QLabel *lblAlertCurrTime = nullptr;
    TImage *imageAlarm = nullptr; // blinks while pnlAlarm shows
    QLCDNumber *lcdClock = nullptr;
};

struct TPopupPage
{
    // --- The popup page's levels and permanent lists (tsPopups).
    QRadioButton *rbInternalAllowAll = nullptr;
    QRadioButton *rbInternalDisallowUnlessClick = nullptr;
    QRadioButton *rbInternalDisallowAll = nullptr;
    QRadioButton *rbExternalAllowAll = nullptr;
    QRadioButton *rbExternalKillOnlyIntrusivePops = nullptr;
    QRadioButton *rbExternalKillAllIntrusiveWindows = nullptr;
    QRadioButton *rbExternalKillAllLonePopStyle = nullptr;
    QRadioButton *rbExternalKillAllIEWindows = nullptr;
    QComboBox *comboURLPops = nullptr;
    QComboBox *comboDomainPops = nullptr;
    TImgBtn *btnAddPopURL = nullptr;
    TImgBtn *btnAddPopDomain = nullptr;
    TImgBtn *btnDeleteFromURLAllowedBlockedList = nullptr;
    TImgBtn *btnDeleteFromDomainAllowedBlockedList = nullptr;
};
