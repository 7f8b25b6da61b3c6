#pragma once

class QCheckBox;
class QComboBox;
class QLabel;
class QLCDNumber;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QWidget;
class TImage;
class TImgBtn;
class TNewsPreviewView;
class TPageControl;
class TSpinButton;
class TTabSheet;
class TTimeEdit;
class TWallCalendar;

// The main window's controls the newsfeeds and reminders code shows its state in. The window
// owns them and fills this record once it has built them; a pointer stays null where the
// control does not exist.
struct TNewsControls
{
    TImgBtn *btnNews = nullptr; // the Newsfeeds button: its pictures signal new stories
    // The reminder's time controls: a clock time, or minutes from now.
    TTimeEdit *editTimeFormat = nullptr;
    QLineEdit *editMinsFromNow = nullptr;
    TSpinButton *spinMinsFromNow = nullptr;
    QLabel *lblMinsFromNow1 = nullptr;
    QLabel *lblMinsFromNow2 = nullptr;
    // The tools area and the Newsfeeds page the reader is built on.
    TPageControl *pcPowerTools = nullptr;
    TTabSheet *tsNewsfeeds = nullptr;
    QLabel *lblNewsfeeds = nullptr;
    QWidget *btnRSSAvailable = nullptr; // shows while the active page offers feeds
    TImgBtn *btnSetSecurityMode = nullptr; // Tag: the default trust level for new tabs
    QSpinBox *spineditNewsWeeks = nullptr;
    // The InfoCenter page, the status bar's reminder panels and the reminder's settings.
    TTabSheet *tsInfoCenter = nullptr;
    QWidget *pnlAlarm = nullptr;
    QWidget *pnlReminderIn = nullptr;
    QWidget *pnlClockCalendar = nullptr;
    QLabel *lblDateTime = nullptr;
    TWallCalendar *calendarCorval = nullptr;
    QLineEdit *editSnooze = nullptr;
    QRadioButton *rbClockTime = nullptr;
    QRadioButton *rbCountdown = nullptr;
    QCheckBox *cbHideInfoCenterOnArm = nullptr;
    QCheckBox *cbAlarmAudible = nullptr;
    QCheckBox *cbShowClockCalendar = nullptr;
    QCheckBox *cbShowReminderStatusPanel = nullptr;
};

// The controls the news module makes itself: the InfoCenter page's, made the first time it is
// opened or its alarm is used, and the Newsfeeds page's, made on first use. A pointer stays
// null until its page is made. The module names them as its own; the window and tests read
// them through TNewsModule::PageControls().
struct TNewsPageControls
{
    // --- The InfoCenter: clock, calendar and the reminder alarm.
    QTabWidget *pcCorvalInfoSub = nullptr;
    QWidget *tsCalendar = nullptr;
    QToolButton *btnSetReminder = nullptr;
    QToolButton *btnArmAlarm = nullptr;
    TSpinButton *spinSnooze = nullptr;
    QLineEdit *editReminderMessage = nullptr;
    QPushButton *btnSaveReminderMsg = nullptr;
    QPushButton *btnTextAudible = nullptr;
    QLabel *lblCountdown = nullptr;
    QPushButton *btnShowToday = nullptr;
    QLCDNumber *lcdClock = nullptr;
    QLabel *lblReminder1 = nullptr;
    QLabel *lblReminderIn = nullptr;
    TImage *imageAlarm = nullptr;
    QLabel *lblAlarm = nullptr;
    QLabel *lblAlertCurrTime = nullptr;
    QPushButton *btnSnooze = nullptr;

    // --- The Newsfeeds page.
    QTreeWidget *ListViewFeedManager = nullptr;
    QTreeWidget *ListViewHeadlines = nullptr;
    QTextBrowser *RichEditHyperlink1 = nullptr;
    QWidget *pnlBrowserView = nullptr;
    TNewsPreviewView *WBNewsfeedDisplay = nullptr;
    QPushButton *btnChangeNewsMode = nullptr;
    QLabel *lblModeTitle = nullptr; // "News Reader" / "Preview Newsfeeds"
    QLabel *lblItemsDisplayed = nullptr;
    QLabel *lblNumFeeds = nullptr;
    QLabel *lblNewsFeed = nullptr;
    QComboBox *comboXMLURL = nullptr;
    QPushButton *btnSubscribe = nullptr;
    QPushButton *btnUpdateFeedsNow = nullptr;
    QPushButton *btnUpdateCheckFeedsNow = nullptr;
    QPushButton *btnUpdateHighlighted = nullptr;
    QPushButton *btnAddNewFeedManually = nullptr;
    QPushButton *btnEditFeed = nullptr;
    QPushButton *btnDeleteFeed = nullptr;
    QPushButton *btnCheckAll = nullptr;
    QPushButton *btnUncheckAll = nullptr;
    QRadioButton *rbShowStatusAll = nullptr;
    QRadioButton *rbShowStatusNew = nullptr;
    QRadioButton *rbShowStatusRead = nullptr;
    QRadioButton *rbShowStatusSavedAll = nullptr;
    QRadioButton *rbShowStatusSavedNorm = nullptr;
    QRadioButton *rbShowStatusSavedHiPrio = nullptr;
    QRadioButton *rbShowStatusSavedFollowup = nullptr;
    QCheckBox *chkbxFilterActive = nullptr;
    QComboBox *comboFilter = nullptr;
    QPushButton *btnOpenNewsfeedStoryInTab = nullptr;
    QPushButton *btnSaveStory = nullptr;
    QPushButton *btnSaveHiPrio = nullptr;
    QPushButton *btnSaveFollowup = nullptr;
    QPushButton *btnClear1 = nullptr;
    QPushButton *btnClearAll = nullptr;
    QWidget *pnlNewsStatus = nullptr; // the status buttons and the filter (reader mode)
};
