#pragma once

#include <QDateTime>
#include <QString>

// The decisions of the window's close that depend on plain values only.
namespace ShutDownRules {

// The caption of a window that waits hidden for its downloads and mini browser windows before
// the process ends; other programs recognise it by "CVN Waiting...".
QString WaitingCaption(const QString &userName);
// The caption while the window closes for good.
QString ClosingCaption();

// The notice about a reminder alarm that is still set as the browser closes: the alarm's day
// (" today at 9:05 am" or " Wed 2/03/10 at 9:05 am") and, unless the message is the default
// "Reminder Alarm", the reminder's own message.
QString ReminderNoticeText(const QDateTime &now, const QDateTime &alarm, const QString &message);

// Whether the closing window starts the hidden pre-started instance for the next launch: Quick
// Load is on, no browser window of any user is visible, no other main window of this user exists
// and this window does not wait for downloads.
bool StartPrestartedInstance(bool quickLoad, bool otherVisibleBrowserAnyUser, bool otherMainWindowOfUser,
                             bool waitingCaption);

} // namespace ShutDownRules
