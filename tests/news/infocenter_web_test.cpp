// The InfoCenter and the Newsfeeds page in a real main window: Alt+I and Alt+N open them; a
// reminder set for a minute from now counts down, rings on the status bar (the clock moved on
// past it) with notify.wav played through the test's own sound server, snoozes for the snooze minutes, asks before
// it is cancelled, and a clock time that does not read leaves the alarm idle with a warning.
#include "support/browserpagefixture.h"
#include "support/soundserver.h"

#include "downloads/mediamodule.h"

#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/timeedit.h"
#include "foundation/wallcalendar.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/panelgeometry.h"
#include "news/newsmodule.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTime>
#include <QToolButton>
#include <QTreeWidget>

class InfoCenterWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        QString error;
        ASSERT_TRUE(sound.start(&error)) << error.toStdString();
        serveNamedPages({ "one" });
        openWindow();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        news = browser->News.get();
        ASSERT_TRUE(browser->Navigation->Go(wb, url(QStringLiteral("/one"))));
        ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE; }));
    }

    QWidget *page() { return browser->TabSlots->Slot[browser->TabSlots->iActivePanelNum].EWB->focusProxy(); }
    TPageControl *tools() { return browser->Panels.pcPowerTools; }
    bool toolsShow(QWidget *sheet) { return tools()->height() > 1 && tools()->ActivePage() == sheet; }
    TMasterTimerState &timer() { return browser->MasterTimer->state; }

    TNewsModule *news = nullptr;
    TestSoundServer sound;
};

TEST_F(InfoCenterWebTest, AltIAndAltNOpenTheirPages)
{
    page()->setFocus();
    QTest::keyClick(page(), Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(toolsShow(browser->ToolsFrame.tsInfoCenter));
    EXPECT_TRUE(news->PageControls().btnSetReminder->isVisible());
    page()->setFocus();
    QTest::keyClick(page(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(toolsShow(browser->ToolsFrame.tsNewsfeeds));
    EXPECT_TRUE(news->PageControls().ListViewFeedManager->isVisible());
    EXPECT_FALSE(news->NewsPreviewMode()); // opened by its key: the reader
    // The same key again closes the tools area.
    page()->setFocus();
    QTest::keyClick(page(), Qt::Key_N, Qt::AltModifier);
    EXPECT_FALSE(toolsShow(browser->ToolsFrame.tsNewsfeeds));
}

// Alt+I shows the month calendar whole, at the size the window's width gives it, with the
// Today button beside it: the days of the neighbouring months fill its six rows in silver, its
// own days on light blue; the year buttons step the year and Today comes back to today.
TEST_F(InfoCenterWebTest, TheCalendarShowsWholeAndItsYearButtonsAndTodayMoveIt)
{
    page()->setFocus();
    QTest::keyClick(page(), Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(toolsShow(browser->ToolsFrame.tsInfoCenter));
    TWallCalendar *calendar = browser->FeaturePages.calendarCorval;
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(waitFor([&] { return calendar->isVisible() && news->PageControls().btnShowToday->isVisible(); }));
    QCoreApplication::processEvents();
    QWidget *sheet = calendar->parentWidget();
    EXPECT_EQ(sheet->objectName(), QStringLiteral("tsCalendar"));
    EXPECT_EQ(calendar->size(), PanelGeometry::CalendarSize(browser->width(), sheet->height()));
    EXPECT_TRUE(sheet->rect().contains(calendar->geometry()));
    // The day cells follow the size: the last one ends inside the control, less than a cell
    // (and its grid line) short of its edges.
    const QRect last = calendar->CellRect(6, 7);
    EXPECT_TRUE(calendar->rect().contains(last));
    EXPECT_LT(calendar->width() - last.right(), 7 + 8 + 3);
    EXPECT_LT(calendar->height() - last.bottom(), 6 + 2 + 7 + 4);
    const QRect today = news->PageControls().btnShowToday->geometry();
    EXPECT_EQ(today.left(), calendar->geometry().right() + 1 + 6);
    EXPECT_EQ(today.bottom(), calendar->geometry().bottom() - 9);
    EXPECT_TRUE(sheet->rect().contains(today));

    const QDate now = browser->MasterTimer->input.now().date();
    news->PageControls().btnShowToday->click();
    ASSERT_EQ(calendar->CalendarYear(), now.year());
    ASSERT_EQ(calendar->CalendarMonth(), now.month());
    // Six full rows: the month's own days and those of its neighbours (before it only when it
    // does not start the week).
    const TWallCalendarModel &m = calendar->model;
    EXPECT_NE(m.cells[6][5].date, 0);
    EXPECT_EQ(m.cells[0][0].date == CalendarDates::Serial(QDate(now.year(), now.month(), 1)), m.leadFirst == 0);
    EXPECT_TRUE(calendar->IsExtraDay(m.cells[6][5].date));
    const QImage shot = calendar->grab().toImage();
    const QRect ownDay = calendar->CellRect(3, 4); // always a day of the month itself
    EXPECT_EQ(shot.pixelColor(ownDay.bottomRight() - QPoint(2, 2)), QColor(0xDC, 0xE3, 0xF5));
    EXPECT_EQ(calendar->ExtraDayColor, QColor(192, 192, 192));

    const auto press = [&](int column) {
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->CellRect(column, 0).center());
    };
    press(6); // "       >>"
    EXPECT_EQ(calendar->CalendarYear(), now.year() + 1);
    EXPECT_EQ(calendar->CalendarMonth(), now.month());
    press(0); // "      <<"
    press(0);
    EXPECT_EQ(calendar->CalendarYear(), now.year() - 1);
    press(5); // the next month
    QTest::mouseClick(news->PageControls().btnShowToday, Qt::LeftButton);
    EXPECT_EQ(calendar->CalendarYear(), now.year());
    EXPECT_EQ(calendar->CalendarMonth(), now.month());
    int selected = 0;
    ASSERT_TRUE(calendar->GetSelectedDate(selected));
    EXPECT_EQ(selected, CalendarDates::Serial(now));
}

TEST_F(InfoCenterWebTest, AReminderAMinuteAheadRingsSnoozesAndAsksBeforeItIsCancelled)
{
    page()->setFocus();
    QTest::keyClick(page(), Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(toolsShow(browser->ToolsFrame.tsInfoCenter));
    QRadioButton *minutes = browser->Reminder.rbCountdown;
    QCheckBox *audible = browser->Reminder.cbAlarmAudible;
    QTest::mouseClick(news->PageControls().btnSetReminder, Qt::LeftButton);
    EXPECT_EQ(news->PageControls().btnSetReminder->text(), QStringLiteral("Setting Reminder..."));
    QTest::mouseClick(minutes, Qt::LeftButton, {}, QPoint(4, minutes->height() / 2));
    ASSERT_TRUE(minutes->isChecked());
    ASSERT_TRUE(browser->Reminder.editMinsFromNow->isVisible());
    browser->Reminder.editMinsFromNow->setText(QStringLiteral("1"));
    news->PageControls().editReminderMessage->clear();
    if (!audible->isChecked())
        QTest::mouseClick(audible, Qt::LeftButton, {}, QPoint(4, audible->height() / 2));
    ASSERT_TRUE(audible->isChecked());

    // The user's alarm sound, and its Test button.
    QFile::remove(sUserKvdatDir + QStringLiteral("notify.wav"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_DATA_DIR "/kvdat/notify.wav"),
                            sUserKvdatDir + QStringLiteral("notify.wav")));
    QSignalSpy sounds(browser->Media->NotifySoundPlayer(), &TSoundPlayer::started);
    QTest::mouseClick(news->PageControls().btnTextAudible, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sounds.size() == 1; }, 10000));
    sounds.clear();

    const QDateTime before = QDateTime::currentDateTime();
    QTest::mouseClick(news->PageControls().btnArmAlarm, Qt::LeftButton);
    EXPECT_TRUE(news->PageControls().btnArmAlarm->isChecked());
    EXPECT_EQ(news->PageControls().btnArmAlarm->text(), QStringLiteral("Alarm set."));
    EXPECT_EQ(news->PageControls().btnSetReminder->text(), QStringLiteral("Cancel Reminder"));
    EXPECT_NEAR(before.secsTo(timer().dAlarmTime), 60, 2);
    EXPECT_FALSE(toolsShow(browser->ToolsFrame.tsInfoCenter)); // "Set Now" closes the InfoCenter
    EXPECT_TRUE(waitFor([&] {
        tick();
        // The countdown on the status bar: the tick that shows the panel writes it the next time.
        return !browser->FeaturePages.pnlReminderIn->isHidden() && !news->PageControls().lblReminderIn->text().isEmpty();
    }));
    // The countdown reads what is left of the minute (a loaded machine may be seconds behind).
    const QTime left = QTime::fromString(news->PageControls().lblReminderIn->text(), QStringLiteral("hh:mm:ss"));
    EXPECT_TRUE(left.isValid() && left <= QTime(0, 1, 0)) << news->PageControls().lblReminderIn->text().toStdString();

    // The minute passes: the alarm rings once on the status bar, with its sound.
    timer().dAlarmTime = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(waitFor([&] {
        tick();
        return !browser->FeaturePages.pnlAlarm->isHidden();
    }));
    EXPECT_EQ(news->PageControls().lblAlarm->text(), QStringLiteral("Reminder Alarm"));
    EXPECT_FALSE(news->PageControls().btnArmAlarm->isChecked());
    EXPECT_EQ(news->PageControls().btnSetReminder->text(), QStringLiteral("Set Reminder Alarm"));
    ASSERT_TRUE(waitFor([&] { return !sounds.isEmpty(); }, 10000));
    EXPECT_TRUE(sounds.first().first().toString().endsWith(QStringLiteral("/kvdat/notify.wav")));

    // Snooze: five minutes from now, and the reminder's button offers to cancel the snooze.
    browser->Reminder.editSnooze->setText(QStringLiteral("5"));
    QTest::mouseClick(news->PageControls().btnSnooze, Qt::LeftButton);
    EXPECT_TRUE(browser->FeaturePages.pnlAlarm->isHidden());
    EXPECT_EQ(news->PageControls().btnSetReminder->text(), QStringLiteral("Cancel Snooze"));
    EXPECT_TRUE(news->PageControls().btnArmAlarm->isChecked());
    EXPECT_NEAR(QDateTime::currentDateTime().secsTo(timer().dAlarmTime), 300, 2);
    EXPECT_TRUE(waitFor([&] {
        tick();
        return news->PageControls().lblReminderIn->text().startsWith(QStringLiteral("00:0"));
    })) << news->PageControls().lblReminderIn->text().toStdString();

    // "Alarm set." asks first: No keeps it armed, Yes cancels.
    ModalSeam::pushAnswer(ModalAnswer { kResultNo, {}, {}, -1, false });
    QTest::mouseClick(news->PageControls().btnArmAlarm, Qt::LeftButton);
    EXPECT_TRUE(ModalSeam::shown().last().text.startsWith(QStringLiteral("\r\rCancel Snooze?")));
    EXPECT_TRUE(news->PageControls().btnArmAlarm->isChecked());
    ModalSeam::pushAnswer(ModalAnswer { kResultYes, {}, {}, -1, false });
    QTest::mouseClick(news->PageControls().btnArmAlarm, Qt::LeftButton);
    EXPECT_FALSE(news->PageControls().btnArmAlarm->isChecked());
    EXPECT_EQ(news->PageControls().lblCountdown->text(), QStringLiteral("(alarm not set)"));
    tick(3);
    EXPECT_TRUE(browser->FeaturePages.pnlReminderIn->isHidden()); // hidden by the cancel itself
}

TEST_F(InfoCenterWebTest, AClockTimeThatDoesNotReadLeavesTheAlarmIdle)
{
    news->btnInfoCenterClick(nullptr);
    QTest::mouseClick(news->PageControls().btnSetReminder, Qt::LeftButton);
    QRadioButton *clock = browser->Reminder.rbClockTime;
    QTest::mouseClick(clock, Qt::LeftButton, {}, QPoint(4, clock->height() / 2));
    browser->Reminder.editTimeFormat->setText(QStringLiteral("half past nine"));
    QTest::mouseClick(news->PageControls().btnArmAlarm, Qt::LeftButton);
    EXPECT_FALSE(news->PageControls().btnArmAlarm->isChecked());
    EXPECT_EQ(news->PageControls().btnSetReminder->text(), QStringLiteral("Set Reminder Alarm"));
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("Invalid Time Format")));
}
