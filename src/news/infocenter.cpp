// The InfoCenter page: the month calendar, the clock and the reminder alarm with its snooze, and
// the status bar's reminder panels. The master timer counts the alarm down and rings it.
#include "newsmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/timeedit.h"
#include "foundation/wallcalendar.h"
#include "mainwindow/windowhost.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace NewsRules;

namespace {

// The captions are also the reminder's state, since the click handlers compare the button's text
// with them. The text goes from idle to preparing, then to one of the cancel captions once an
// alarm or a snooze is running. Setting another text on the button, or changing it in one place
// only, breaks these tests.
const QString kIdleCaption = QStringLiteral("Set Reminder Alarm");
const QString kPreparingCaption = QStringLiteral("Setting Reminder...");
const QString kCancelReminder = QStringLiteral("Cancel Reminder");
const QString kCancelSnooze = QStringLiteral("Cancel Snooze");
// For the second button, a text other than this one means that an alarm is armed.
const QString kSetNow = QStringLiteral("Set Now");
const QString kAlarmSet = QStringLiteral("Alarm set.");

// A click (press and release) on a panel or label runs `handler` with the clicked widget.
class TClickFilter : public QObject
{
public:
    // The parent owns the filter, so it goes away together with the panel or label it was made
    // for.
    TClickFilter(QObject *parent, std::function<void(QObject *)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // Qt sends the release to the widget that took the press, so the release is enough to
            // go by.
            m_handler(watched);
            // Taking the event here keeps it from travelling on from a label to its panel, which
            // has a filter of its own; otherwise one click would run the handler twice.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QObject *)> m_handler;
};

// Moves an existing control onto the page; null is accepted and does nothing. Qt hides a widget
// when its parent changes, hence the explicit show afterwards.
void Reparent(QWidget *w, QWidget *parent)
{
    if (w && w->parentWidget() != parent)
        w->setParent(parent);
    if (w)
        w->show();
}

} // namespace

// Fills the InfoCenter tab the first time it is needed. Handlers that use its buttons call this
// first, and once the page is made the call returns at once. Controls that exist elsewhere in the
// window are moved here instead of being made anew, and those that are missing are left out.
void TNewsModule::BuildInfoCenterPage()
{
    QWidget *page = Controls.tsInfoCenter;
    if (m_infoBuilt || !page)
        return;
    // Set before the work starts, so a handler that calls back into this method during the build
    // does not build a second page. Without a tab the flag stays false and a later call can still
    // succeed.
    m_infoBuilt = true;
    // The panels come first because they also connect the minutes box and the mode buttons, which
    // this page then takes over.
    BuildInfoCenterStatusPanels();
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(2, 2, 2, 2);
    pcCorvalInfoSub = new QTabWidget(page);
    pcCorvalInfoSub->setObjectName(QStringLiteral("pcCorvalInfoSub"));
    tsCalendar = new QWidget(pcCorvalInfoSub);
    tsCalendar->setObjectName(QStringLiteral("tsCalendar"));
    pcCorvalInfoSub->addTab(tsCalendar, QStringLiteral(" Calendar and Alarm "));
    outer->addWidget(pcCorvalInfoSub);

    auto *row = new QHBoxLayout(tsCalendar);
    // The calendar at the size the window's layout pass gives it; 6 pixels right of it the
    // clock, and below the clock the Today button, its bottom 9 pixels above the calendar's.
    auto *calendarRow = new QHBoxLayout;
    calendarRow->setSpacing(6);
    if (Controls.calendarCorval) {
        Reparent(Controls.calendarCorval, tsCalendar);
        calendarRow->addWidget(Controls.calendarCorval, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    auto *clockPanel = new QWidget(tsCalendar);
    clockPanel->setObjectName(QStringLiteral("pnlClock"));
    auto *clockLayout = new QVBoxLayout(clockPanel);
    clockLayout->setContentsMargins(0, 0, 0, 0);
    // Five digits are just enough for hh:mm, the colon taking one place.
    lcdClock = new QLCDNumber(5, clockPanel);
    lcdClock->setObjectName(QStringLiteral("lcdClock"));
    lcdClock->setSegmentStyle(QLCDNumber::Flat);
    lcdClock->setMinimumSize(160, 60);
    // Shows the time at once instead of leaving the display at its default until it is next
    // refreshed.
    lcdClock->display(Now().toString(QStringLiteral("hh:mm")));
    clockLayout->addWidget(lcdClock);
    auto *remaining = new QWidget(clockPanel);
    remaining->setObjectName(QStringLiteral("pnlTimeRemaining"));
    auto *remainingLayout = new QVBoxLayout(remaining);
    auto *lblTimeRem = new QLabel(QStringLiteral("Time until Reminder"), remaining);
    lblTimeRem->setObjectName(QStringLiteral("lblTimeRem"));
    lblCountdown = new QLabel(QStringLiteral("(alarm not set)"), remaining);
    lblCountdown->setObjectName(QStringLiteral("lblCountdown"));
    remainingLayout->addWidget(lblTimeRem);
    remainingLayout->addWidget(lblCountdown);
    clockLayout->addWidget(remaining);
    clockLayout->addStretch(1);
    btnShowToday = new QPushButton(QStringLiteral(" Today "), tsCalendar);
    btnShowToday->setObjectName(QStringLiteral("btnShowToday"));
    btnShowToday->setToolTip(QStringLiteral("Set the calendar to the current date"));
    auto *clockColumn = new QVBoxLayout;
    clockColumn->addWidget(clockPanel);
    clockColumn->addStretch(1);
    clockColumn->addWidget(btnShowToday, 0, Qt::AlignLeft);
    clockColumn->addSpacing(9);
    calendarRow->addLayout(clockColumn);
    auto *left = new QVBoxLayout;
    left->addLayout(calendarRow);
    left->addStretch(1);
    row->addLayout(left, 0);
    // The reminder takes the room the calendar and the clock leave: a window too narrow for
    // all of them squeezes it, never the calendar under its Today button.
    auto *rest = new QWidget(tsCalendar);
    rest->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *restRow = new QHBoxLayout(rest);
    restRow->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rest, 1);

    // The reminder.
    auto *alarm = new QGridLayout;
    // This is the next free grid row, raised together with the last widget placed in a row.
    // Optional controls can thus drop out without a fixed numbering to keep up.
    int r = 0;
    btnSetReminder = new QToolButton(tsCalendar);
    btnSetReminder->setObjectName(QStringLiteral("btnSetReminder"));
    btnSetReminder->setCheckable(true);
    btnSetReminder->setText(kIdleCaption);
    btnSetReminder->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnArmAlarm = new QToolButton(tsCalendar);
    btnArmAlarm->setObjectName(QStringLiteral("btnArmAlarm"));
    btnArmAlarm->setCheckable(true);
    btnArmAlarm->setText(kSetNow);
    // Arming is possible only after btnSetReminderClick has put the reminder into its preparing
    // state, so the button starts disabled, like the time boxes below.
    btnArmAlarm->setEnabled(false);
    alarm->addWidget(btnSetReminder, r, 0, 1, 2);
    alarm->addWidget(btnArmAlarm, r++, 2);
    alarm->addWidget(new QLabel(QStringLiteral("Select Mode:"), tsCalendar), r, 0);
    if (Controls.rbClockTime && Controls.rbCountdown) {
        Reparent(Controls.rbClockTime, tsCalendar);
        Reparent(Controls.rbCountdown, tsCalendar);
        Controls.rbClockTime->setText(QStringLiteral(" Clock Time"));
        Controls.rbCountdown->setText(QStringLiteral(" Minutes"));
        alarm->addWidget(Controls.rbClockTime, r, 1);
        alarm->addWidget(Controls.rbCountdown, r++, 2);
    }
    auto *timeRow = new QHBoxLayout;
    // The list's type is spelled out because the controls are of different widget classes, from
    // which the compiler could not deduce a common one.
    for (QWidget *w :
         std::initializer_list<QWidget *> { Controls.editTimeFormat, Controls.editMinsFromNow, Controls.spinMinsFromNow,
                                            Controls.lblMinsFromNow1, Controls.lblMinsFromNow2 }) {
        if (!w)
            continue;
        Reparent(w, tsCalendar);
        timeRow->addWidget(w);
    }
    timeRow->addStretch(1);
    if (Controls.editTimeFormat) {
        Controls.editTimeFormat->setMinimumWidth(110);
        Controls.editTimeFormat->setEnabled(false);
    }
    if (Controls.editMinsFromNow) {
        // Only an empty box gets the 30 minutes; a value that is already there stays.
        if (Controls.editMinsFromNow->text().isEmpty())
            Controls.editMinsFromNow->setText(QStringLiteral("30"));
        Controls.editMinsFromNow->setEnabled(false);
    }
    if (Controls.spinMinsFromNow)
        Controls.spinMinsFromNow->setEnabled(false);
    alarm->addLayout(timeRow, r++, 0, 1, 3);
    auto *snoozeRow = new QHBoxLayout;
    if (Controls.editSnooze) {
        Reparent(Controls.editSnooze, tsCalendar);
        Controls.editSnooze->setMaximumWidth(40);
        snoozeRow->addWidget(Controls.editSnooze);
    }
    // The snooze box's caption moves with it: the one it had on the settings page goes.
    if (auto *oldCaption = Window.Window().findChild<QLabel *>(QStringLiteral("lblSnooze")))
        oldCaption->hide();
    spinSnooze = new TSpinButton(tsCalendar);
    spinSnooze->setObjectName(QStringLiteral("spinSnooze"));
    spinSnooze->setFixedSize(14, 20);
    snoozeRow->addWidget(spinSnooze);
    snoozeRow->addWidget(new QLabel(QStringLiteral("Snooze Mins"), tsCalendar));
    snoozeRow->addStretch(1);
    alarm->addLayout(snoozeRow, r++, 0, 1, 3);
    editReminderMessage = new QLineEdit(tsCalendar);
    editReminderMessage->setObjectName(QStringLiteral("editReminderMessage"));
    // Starts from the message saved as the default. What is typed here later lasts for the session
    // unless the Save button stores it.
    editReminderMessage->setText(PrefStore.Read(prf::sRmMsgStg));
    btnSaveReminderMsg = new QPushButton(QStringLiteral(" Save "), tsCalendar);
    btnSaveReminderMsg->setObjectName(QStringLiteral("btnSaveReminderMsg"));
    btnSaveReminderMsg->setToolTip(
        QStringLiteral("Click to save this reminder message as the default for future sessions"));
    alarm->addWidget(editReminderMessage, r, 0, 1, 2);
    alarm->addWidget(btnSaveReminderMsg, r++, 2);
    auto *soundRow = new QHBoxLayout;
    if (Controls.cbAlarmAudible) {
        Reparent(Controls.cbAlarmAudible, tsCalendar);
        Controls.cbAlarmAudible->setText(QStringLiteral(" Sound an Audible Alarm"));
        soundRow->addWidget(Controls.cbAlarmAudible);
    }
    btnTextAudible = new QPushButton(QStringLiteral("Test"), tsCalendar);
    btnTextAudible->setObjectName(QStringLiteral("btnTextAudible"));
    btnTextAudible->setToolTip(QStringLiteral("Audible alarm sample"));
    soundRow->addWidget(btnTextAudible);
    soundRow->addWidget(new QLabel(QStringLiteral("(otherwise just displays message on status bar)"), tsCalendar));
    soundRow->addStretch(1);
    alarm->addLayout(soundRow, r++, 0, 1, 3);
    // Each box is paired with its caption for this page, and a missing box takes no grid row.
    const std::pair<QCheckBox *, const char *> boxes[] = {
        { Controls.cbShowReminderStatusPanel, " Show reminder countdown on status bar" },
        { Controls.cbShowClockCalendar, " Show clock / calendar on status bar" },
        { Controls.cbHideInfoCenterOnArm, " Close InfoCenter when 'Set Now' is clicked" },
    };
    for (const auto &[box, caption] : boxes) {
        if (!box)
            continue;
        Reparent(box, tsCalendar);
        box->setText(QLatin1String(caption));
        alarm->addWidget(box, r++, 0, 1, 3);
    }
    // The empty row after the last one takes the spare height, which keeps the controls together
    // at the top.
    alarm->setRowStretch(r, 1);
    restRow->addLayout(alarm);

    // The page is the context of these connections, so they end when it is destroyed.
    QObject::connect(btnSetReminder, &QToolButton::clicked, page, [this] { btnSetReminderClick(btnSetReminder); });
    QObject::connect(btnArmAlarm, &QToolButton::clicked, page, [this] { btnArmAlarmClick(btnArmAlarm); });
    QObject::connect(btnShowToday, &QPushButton::clicked, page, [this] { btnShowTodayClick(btnShowToday); });
    QObject::connect(btnSaveReminderMsg, &QPushButton::clicked, page,
                     [this] { btnSaveReminderMsgClick(btnSaveReminderMsg); });
    QObject::connect(btnTextAudible, &QPushButton::clicked, page, [this] { btnTextAudibleClick(btnTextAudible); });
    QObject::connect(spinSnooze, &TSpinButton::UpClick, page, [this] { spinSnoozeUpClick(spinSnooze); });
    QObject::connect(spinSnooze, &TSpinButton::DownClick, page, [this] { spinSnoozeDownClick(spinSnooze); });
    // The mode button already carries its state at this point, so the page opens with the matching
    // controls showing.
    if (Controls.rbCountdown && Controls.rbCountdown->isChecked())
        ShowCountdownModeControls();
    else
        ShowClockModeControls();
    // The panels announce themselves with the same call, so it can run twice during one build of
    // the page. What is attached to it must bear being repeated.
    m_infoCenterBuilt();
}

// Sets up the status bar's panels and the reminder controls' signals, apart from the page, so that
// they work before the InfoCenter is first opened. It runs once: a second run would install the
// click filters and connections again, and each click would count twice.
void TNewsModule::BuildInfoCenterStatusPanels()
{
    if (m_statusPanelsBuilt)
        return;
    m_statusPanelsBuilt = true;
    // The status bar's panels.
    if (QWidget *panel = Controls.pnlReminderIn) {
        auto *layout = new QHBoxLayout(panel);
        layout->setContentsMargins(2, 0, 2, 0);
        lblReminder1 = new QLabel(QStringLiteral("Reminder in"), panel);
        lblReminder1->setObjectName(QStringLiteral("lblReminder1"));
        lblReminderIn = new QLabel(panel);
        lblReminderIn->setObjectName(QStringLiteral("lblReminderIn"));
        layout->addWidget(lblReminder1);
        layout->addWidget(lblReminderIn);
        panel->setToolTip(QStringLiteral("Click here for reminder alarm settings"));
        panel->resize(150, panel->height());
        // An event filter sees only the events of the object it is installed on, so the panel and
        // each label get their own. The clicked widget is passed on because btnInfoCenterClick
        // uses it to recognise a click on the status bar.
        for (QObject *o : std::initializer_list<QObject *> { panel, lblReminder1, lblReminderIn })
            o->installEventFilter(new TClickFilter(panel, [this](QObject *s) { btnInfoCenterClick(s); }));
    }
    if (QWidget *panel = Controls.pnlClockCalendar) {
        panel->setToolTip(QStringLiteral("Click for reminder alarm settings"));
        panel->installEventFilter(new TClickFilter(panel, [this](QObject *s) { btnInfoCenterClick(s); }));
    }
    if (QLabel *label = Controls.lblDateTime)
        label->installEventFilter(new TClickFilter(label, [this](QObject *s) { btnInfoCenterClick(s); }));
    if (QWidget *panel = Controls.pnlAlarm) {
        auto *layout = new QHBoxLayout(panel);
        layout->setContentsMargins(4, 2, 4, 2);
        imageAlarm = new TImage(panel);
        imageAlarm->setObjectName(QStringLiteral("imageAlarm"));
        imageAlarm->setFixedSize(16, 16);
        lblAlarm = new QLabel(panel);
        lblAlarm->setObjectName(QStringLiteral("lblAlarm"));
        auto *label25 = new QLabel(QStringLiteral("Currently:"), panel);
        label25->setObjectName(QStringLiteral("Label25"));
        lblAlertCurrTime = new QLabel(panel);
        lblAlertCurrTime->setObjectName(QStringLiteral("lblAlertCurrTime"));
        btnSnooze = new QPushButton(QStringLiteral("Snooze"), panel);
        btnSnooze->setObjectName(QStringLiteral("btnSnooze"));
        for (QWidget *w : std::initializer_list<QWidget *> { imageAlarm, lblAlarm, label25, lblAlertCurrTime })
            layout->addWidget(w);
        layout->addStretch(1);
        layout->addWidget(btnSnooze);
        panel->setToolTip(QStringLiteral("Click here to acknowledge alarm notification"));
        // The Snooze button is left out on purpose: a click on the other parts acknowledges the
        // alarm, while the button has its own handler.
        for (QObject *o : std::initializer_list<QObject *> { panel, imageAlarm, lblAlarm, label25, lblAlertCurrTime })
            o->installEventFilter(new TClickFilter(panel, [this](QObject *s) { pnlAlarmClick(s); }));
        QObject::connect(btnSnooze, &QPushButton::clicked, panel, [this] { btnSnoozeClick(btnSnooze); });
    }

    // The reminder's own controls (the page shows them once it is made).
    if (Controls.spinMinsFromNow) {
        // Here the control itself is the context, as these connections are made without regard to
        // whether the page exists.
        QObject::connect(Controls.spinMinsFromNow, &TSpinButton::UpClick, Controls.spinMinsFromNow,
                         [this] { spinMinsFromNowUpClick(Controls.spinMinsFromNow); });
        QObject::connect(Controls.spinMinsFromNow, &TSpinButton::DownClick, Controls.spinMinsFromNow,
                         [this] { spinMinsFromNowDownClick(Controls.spinMinsFromNow); });
    }
    // textEdited comes only from typing, not from setText. The correction that
    // editMinsFromNowChange writes back therefore does not call it again, and neither do the steps
    // of the spin button.
    if (Controls.editMinsFromNow)
        QObject::connect(Controls.editMinsFromNow, &QLineEdit::textEdited, Controls.editMinsFromNow, [this] { editMinsFromNowChange(); });
    if (Controls.rbClockTime)
        QObject::connect(Controls.rbClockTime, &QRadioButton::clicked, Controls.rbClockTime,
                         [this] { rbClockTimeClick(Controls.rbClockTime); });
    if (Controls.rbCountdown)
        QObject::connect(Controls.rbCountdown, &QRadioButton::clicked, Controls.rbCountdown,
                         [this] { rbCountdownClick(Controls.rbCountdown); });
    // The master timer sounds the alarm while the box is ticked, however it came to be ticked (the
    // settings tick it at start without a click).
    if (MasterTimer && Controls.cbAlarmAudible) {
        // The present state is copied once, since `toggled` reports only later changes. Unlike
        // `clicked`, `toggled` also reports changes made by the program.
        MasterTimer->state.bAlarmSoundOn = Controls.cbAlarmAudible->isChecked();
        QObject::connect(Controls.cbAlarmAudible, &QCheckBox::toggled, Controls.cbAlarmAudible,
                         [this](bool on) { MasterTimer->state.bAlarmSoundOn = on; });
    }
    // This may run while the page's own widgets are still null, so what is attached to it has to
    // test for them.
    m_infoCenterBuilt();
}

// The checked state of the button is the record of an armed alarm, and a snooze sets it as well. A
// checkable button flips itself before its click handler runs, which is why the handlers below set
// the state explicitly on each way out. Before the page is built the answer is false.
bool TNewsModule::AlarmArmed() const
{
    return btnArmAlarm && btnArmAlarm->isChecked();
}

// --- Opening the page.

void TNewsModule::btnCalendarClockClick(QObject *Sender)
{
    btnInfoCenterClick(Sender);
}

// Opens the InfoCenter, or closes it when it is already the page on view. Clicks are ignored until
// the start and the loading are over and the controls it needs exist.
void TNewsModule::btnInfoCenterClick(QObject *Sender)
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete || !Layout || !Controls.pcPowerTools || !Controls.tsInfoCenter)
        return;
    BuildInfoCenterPage();
    TPageControl *tools = Controls.pcPowerTools;
    // A panel folded down to a height of 1 can still count as visible, so the height is tested
    // too.
    const bool open = tools->isVisible() && tools->height() > 1;
    // A click on the status bar means "show me the alarm settings", so it does not close the page,
    // even when that is the one on view.
    const bool fromStatusBar = Sender &&
        (Sender == Controls.pnlReminderIn || Sender == lblReminder1 || Sender == lblReminderIn ||
         Sender == Controls.pnlClockCalendar || Sender == Controls.lblDateTime);
    if (open && tools->ActivePage() == Controls.tsInfoCenter && !fromStatusBar) {
        // While the workspace is at its maximum the click leaves the page open.
        if (!Layout->MaxWorkspaceOn())
            Layout->GenericPowerToolsCloseClick();
        return;
    }
    Layout->ShowPowerToolsPage(Controls.tsInfoCenter);
    // A hidden panel, or one lower than 300, is given a height of at least 463. A remembered
    // height of 200 becomes 463, while 600 stays 600.
    if (!tools->isVisible() || tools->height() < 300)
        Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(std::max(463, Layout->PowerToolsPnlHeight()), false, nullptr,
                                                       false);
    // The page may have been left on another tab; the reminder settings are on this one.
    if (fromStatusBar)
        pcCorvalInfoSub->setCurrentWidget(tsCalendar);
}

// --- The reminder.

void TNewsModule::btnSetReminderClick(QObject *)
{
    // Steps the reminder on by the button's caption. From idle it unlocks the time boxes and the
    // second button, from preparing it locks them again, and from a cancel caption it clears the
    // running alarm. Unlike the second button, it does not ask before it cancels.
    BuildInfoCenterPage();
    // Turning to the settings puts away an alarm message still on view, whichever branch follows.
    if (Controls.pnlAlarm && Controls.pnlAlarm->isVisible())
        Controls.pnlAlarm->hide();
    const QString caption = btnSetReminder->text();
    if (caption == kIdleCaption) {
        btnSetReminder->setText(kPreparingCaption);
        btnSetReminder->setChecked(true);
        for (QWidget *w : std::initializer_list<QWidget *> { Controls.editTimeFormat, Controls.editMinsFromNow,
                                                             Controls.spinMinsFromNow, btnArmAlarm })
            if (w)
                w->setEnabled(true);
        // Preparing is not yet armed, so AlarmArmed has to stay false until a valid time has been
        // accepted.
        btnArmAlarm->setChecked(false);
        if (Controls.rbCountdown && Controls.rbCountdown->isChecked()) {
            ShowCountdownModeControls();
            Controls.editMinsFromNow->setFocus();
        } else {
            ShowClockModeControls();
            Controls.editTimeFormat->setFocus();
        }
    } else if (caption == kPreparingCaption) {
        btnSetReminder->setText(kIdleCaption);
        btnSetReminder->setChecked(false);
        for (QWidget *w : std::initializer_list<QWidget *> { Controls.editTimeFormat, Controls.editMinsFromNow,
                                                             Controls.spinMinsFromNow, btnArmAlarm })
            if (w)
                w->setEnabled(false);
        btnArmAlarm->setChecked(false);
    } else {
        // The caption here is Cancel Reminder or Cancel Snooze; both are undone by the same reset.
        ResetReminderAlarmToStart(0);
    }
}

// Arms the alarm for the time entered, or cancels the one that is running, depending on the
// button's text. A null Sender means that no user clicked: then nothing is asked and nothing new
// is armed.
void TNewsModule::btnArmAlarmClick(QObject *Sender)
{
    BuildInfoCenterPage();
    if (btnArmAlarm->text() != kSetNow) {
        // Armed: the click asks before it cancels (the window's hiding cancels without asking).
        if (Sender && !Run.bShuttingDown) {
            // The question is made from the other button's caption, so it reads "Cancel Reminder?"
            // or "Cancel Snooze?" to fit what is running.
            const int answer = MessageDlgCorval(QStringLiteral("Confirm"),
                                                QStringLiteral("\r\r") + btnSetReminder->text() + QStringLiteral("?"),
                                                kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
            if (answer != kResultYes) {
                // The click has already unchecked the button. Without putting it back, AlarmArmed
                // would be false while the alarm goes on.
                btnArmAlarm->setChecked(true);
                return;
            }
        }
        ResetReminderAlarmToStart(0);
        return;
    }
    if (!Sender) {
        btnArmAlarm->setChecked(false);
        return;
    }
    if (Controls.cbHideInfoCenterOnArm && Controls.cbHideInfoCenterOnArm->isChecked() && Layout)
        Layout->GenericPowerToolsCloseClick();
    // One reading of the clock serves the calculation, the check and the time remaining, so the
    // three cannot disagree by a moment.
    const QDateTime now = Now();
    const bool minutes = Controls.rbCountdown && Controls.rbCountdown->isChecked();
    // The minutes or the clock time are read according to the mode button. The result may be
    // empty, and it is dereferenced further down only after AlarmTimeValid has accepted it.
    const std::optional<QDateTime> when = minutes ? MinutesAlarmTime(Controls.editMinsFromNow->text(), now)
                                                  : ClockAlarmTime(Controls.editTimeFormat->text(), now);
    if (!AlarmTimeValid(when, now) || !MasterTimer) {
        // The reset comes before the message, so the controls are already back to idle while the
        // warning is showing.
        ResetReminderAlarmToStart(0);
        SimpleCorvalWarningMessage(
            QStringLiteral("\r\rError - Invalid Time Format\r\rTime must be in the following format:   HH:MM:SS PM"),
            TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    MasterTimer->state.dAlarmTime = *when;
    // The remaining time is kept as a fraction of a day, which has 86400000 milliseconds. Thirty
    // minutes are 1800000 milliseconds, or about 0.0208.
    MasterTimer->state.dAlarmRemaining = double(now.msecsTo(*when)) / 86400000.0;
    // The time boxes are locked while the alarm runs, so what they show stays the time it was
    // armed with.
    for (QWidget *w : std::initializer_list<QWidget *> { Controls.editTimeFormat, Controls.editMinsFromNow,
                                                         Controls.spinMinsFromNow })
        if (w)
            w->setEnabled(false);
    btnArmAlarm->setChecked(true);
    btnArmAlarm->setEnabled(true);
    // From here on the text differs from "Set Now", so the next click on this button is taken as a
    // wish to cancel.
    btnArmAlarm->setText(kAlarmSet);
    btnSetReminder->setChecked(false);
    btnSetReminder->setText(kCancelReminder);
    // Fills the countdown right away, from the same reading of the clock as the alarm itself.
    lblCountdown->setText(RemainingText(now.msecsTo(*when)));
}

// Brings the reminder back to idle from whichever state it is in. Cancelling and a refused time
// both end here. The argument is not used.
void TNewsModule::ResetReminderAlarmToStart(int)
{
    BuildInfoCenterPage();
    if (Controls.pnlAlarm && Controls.pnlAlarm->isVisible())
        Controls.pnlAlarm->hide();
    if (MasterTimer) {
        // Both fields are changed together: a time nine days past and a negative remainder, so
        // neither describes an alarm still to come.
        MasterTimer->state.dAlarmTime = Now().addDays(-9);
        MasterTimer->state.dAlarmRemaining = -9999.0;
    }
    if (Controls.pnlReminderIn)
        Controls.pnlReminderIn->hide();
    // The two captions have to go back along with the checked states, since the handlers judge the
    // state by the text.
    btnSetReminder->setText(kIdleCaption);
    btnSetReminder->setChecked(false);
    btnArmAlarm->setChecked(false);
    btnArmAlarm->setEnabled(false);
    btnArmAlarm->setText(kSetNow);
    for (QWidget *w : std::initializer_list<QWidget *> { Controls.editTimeFormat, Controls.editMinsFromNow,
                                                         Controls.spinMinsFromNow })
        if (w)
            w->setEnabled(false);
    lblCountdown->setText(QStringLiteral("(alarm not set)"));
}

// Puts the alarm off by the minutes in the snooze box, counted from now and not from the time it
// was set for. The buttons end up as after arming, except for the caption that names the snooze.
void TNewsModule::btnSnoozeClick(QObject *)
{
    // The buttons changed below exist only once the page is built, and this click comes from the
    // status bar.
    BuildInfoCenterPage();
    if (Controls.pnlAlarm)
        Controls.pnlAlarm->hide();
    if (!MasterTimer)
        return;
    const QDateTime now = Now();
    // Ten minutes give 600 seconds, and a remainder of 600000 / 86400000, about 0.0069 of a day.
    // The product is formed in 64 bits, and without a snooze box SnoozeMinutes gets an empty text.
    const QDateTime when =
        now.addSecs(60 * qint64(SnoozeMinutes(Controls.editSnooze ? Controls.editSnooze->text() : QString())));
    MasterTimer->state.dAlarmTime = when;
    MasterTimer->state.dAlarmRemaining = double(now.msecsTo(when)) / 86400000.0;
    btnArmAlarm->setChecked(true);
    btnArmAlarm->setText(kAlarmSet);
    btnArmAlarm->setEnabled(true);
    btnSetReminder->setChecked(false);
    btnSetReminder->setText(kCancelSnooze);
}

void TNewsModule::pnlAlarmClick(QObject *)
{
    // Acknowledging only hides the message; the timer's values and the buttons stay as they are.
    if (Controls.pnlAlarm)
        Controls.pnlAlarm->hide();
}

void TNewsModule::rbClockTimeClick(QObject *)
{
    // While the program starts, a change comes from the settings being applied and not from the
    // user, so it must not be written back. The countdown button follows the same rule.
    if (Run.bStartingUp)
        return;
    ShowClockModeControls();
    PrefStore.Write(prf::AlCntdnMd, false);
}

void TNewsModule::rbCountdownClick(QObject *)
{
    if (Run.bStartingUp)
        return;
    ShowCountdownModeControls();
    PrefStore.Write(prf::AlCntdnMd, true);
}

void TNewsModule::spinSnoozeUpClick(QObject *)
{
    // The step works on the text of the box, so a value typed by hand is the starting point for
    // the next click.
    if (Controls.editSnooze)
        Controls.editSnooze->setText(StepSnooze(Controls.editSnooze->text(), true));
}

void TNewsModule::spinSnoozeDownClick(QObject *)
{
    if (Controls.editSnooze)
        Controls.editSnooze->setText(StepSnooze(Controls.editSnooze->text(), false));
}

void TNewsModule::spinMinsFromNowUpClick(QObject *)
{
    if (Controls.editMinsFromNow)
        Controls.editMinsFromNow->setText(StepMinutesFromNow(Controls.editMinsFromNow->text(), true));
}

void TNewsModule::spinMinsFromNowDownClick(QObject *)
{
    if (Controls.editMinsFromNow)
        Controls.editMinsFromNow->setText(StepMinutesFromNow(Controls.editMinsFromNow->text(), false));
}

// Corrects the minutes while the user is typing.
void TNewsModule::editMinsFromNowChange()
{
    QLineEdit *edit = Controls.editMinsFromNow;
    if (!edit)
        return;
    const QString fixed = FixMinutesFromNow(edit->text());
    // The text is written back only when the correction changed it, because setText moves the
    // cursor to the end and would disturb typing in the middle.
    if (fixed != edit->text())
        edit->setText(fixed);
}

void TNewsModule::btnSaveReminderMsgClick(QObject *)
{
    PrefStore.Write(prf::sRmMsgStg, editReminderMessage->text());
}

void TNewsModule::btnTextAudibleClick(QObject *)
{
    // The sample plays whether or not the audible alarm is ticked. The player is a hook that may
    // not be set, and then the button does nothing.
    if (PlayNotifySound)
        PlayNotifySound(QDir(sUserKvdatDir).filePath(QStringLiteral("notify.wav")));
}

void TNewsModule::btnShowTodayClick(QObject *)
{
    if (Controls.calendarCorval)
        Controls.calendarCorval->GoToDate(Now().date());
}

void TNewsModule::cbAlarmAudibleClick(QObject *)
{
    if (!Controls.cbAlarmAudible)
        return;
    // The timer gets the value even during the start, while the preference is written only
    // afterwards, so that applying the settings does not save them again.
    if (MasterTimer)
        MasterTimer->state.bAlarmSoundOn = Controls.cbAlarmAudible->isChecked();
    if (!Run.bStartingUp)
        PrefStore.Write(prf::UAuAlm, Controls.cbAlarmAudible->isChecked());
}

void TNewsModule::cbHideInfoCenterOnArmClick(QObject *)
{
    if (Controls.cbHideInfoCenterOnArm && !Run.bStartingUp)
        PrefStore.Write(prf::HdInCtOAr, Controls.cbHideInfoCenterOnArm->isChecked());
}

void TNewsModule::cbShowClockCalendarClick(QObject *)
{
    if (!Controls.cbShowClockCalendar)
        return;
    const bool on = Controls.cbShowClockCalendar->isChecked();
    // The panel follows the box during the start as well; only the saving waits until the start is
    // over.
    if (Controls.pnlClockCalendar)
        Controls.pnlClockCalendar->setVisible(on);
    if (!Run.bStartingUp)
        PrefStore.Write(prf::ShClCldr, on);
}

void TNewsModule::cbShowReminderStatusPanelClick(QObject *)
{
    if (!Controls.cbShowReminderStatusPanel)
        return;
    const bool on = Controls.cbShowReminderStatusPanel->isChecked();
    // The countdown panel needs both the tick and an armed alarm. Ticking the box with no alarm
    // set therefore shows nothing yet, and clearing it hides the panel while the alarm keeps
    // running.
    if (Controls.pnlReminderIn)
        Controls.pnlReminderIn->setVisible(on && AlarmArmed());
    if (!Run.bStartingUp)
        PrefStore.Write(prf::ShRemCtdn, on);
}
