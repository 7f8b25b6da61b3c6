/*
 * Builds the texts a closing window shows and answers one yes-or-no question from its arguments
 * alone; the caller passes in the current time and the conditions, so equal input gives equal
 * results.
 */
#include "shutdownrules.h"

#include <QLocale>

namespace ShutDownRules {

QString WaitingCaption(const QString &userName)
{
    return QStringLiteral("Corvalon CVN Waiting...     (") + userName + QLatin1Char(')');
}

QString ClosingCaption()
{
    return QStringLiteral("Corvalon Closing down...");
}

QString ReminderNoticeText(const QDateTime &now, const QDateTime &alarm, const QString &message)
{
    const QLocale english(QLocale::English);
    const QTime t = alarm.time();
    // Hours 0 and 12 both leave remainder 0 and are written as 12: 00:05 gives "12:05 am", 13:05
    // gives "1:05 pm".
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const QString time = QString::number(hour12) + QLatin1Char(':') +
        QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) +
        (t.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
    QString when;
    if (alarm.date() == now.date()) {
        when = QStringLiteral(" today at ") + time;
    } else {
        const QDate d = alarm.date();
        // The day and the two-digit year are padded, the month is not; the English locale keeps
        // the day name independent of the system language.
        when = QLatin1Char(' ') + english.dayName(d.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') +
            QString::number(d.month()) + QLatin1Char('/') + QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) +
            QLatin1Char('/') + QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')) +
            QStringLiteral(" at ") + time;
    }
    QString text = QStringLiteral("\r\rYou have a reminder alarm set for") + when + QLatin1Char('.');
    // Trimming serves the comparison only: the message is added as given, and an empty one still
    // gets its heading.
    if (message.trimmed() != QLatin1String("Reminder Alarm"))
        text += QStringLiteral("\r\rReminder Message:  ") + message + QLatin1Char('\r');
    return text;
}

bool StartPrestartedInstance(bool quickLoad, bool otherVisibleBrowserAnyUser, bool otherMainWindowOfUser,
                             bool waitingCaption)
{
    return quickLoad && !otherVisibleBrowserAnyUser && !otherMainWindowOfUser && !waitingCaption;
}

} // namespace ShutDownRules
