#pragma once

class QCheckBox;
class QLabel;
class QRadioButton;
class TWallCalendar;
class QLineEdit;
class QSpinBox;
class QWidget;
class TImgBtn;
class TPageControl;
class TSpinButton;
class TTabSheet;
class TTimeEdit;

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
