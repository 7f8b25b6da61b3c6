#include "historylists.h"

#include "platform/atomicfile.h"

#include <QRegularExpression>

namespace HistoryLists {

std::optional<QDateTime> EntryTime(const QString &entry, bool chronological)
{
    // Month, day, year, hour and minutes with any one-character separators, then am or pm.
    static const QRegularExpression visitedTime(
        QStringLiteral("\\[(\\d{2})\\D(\\d{2})\\D(\\d{4}) (\\d{2})\\D(\\d{2}) ([ap]m)\\]\\s*$"));
    static const QRegularExpression chronoTime(
        QStringLiteral("^\\[[A-Za-z]{3} (\\d{2})\\D(\\d{2})\\D(\\d{4}) (\\d{2})\\D(\\d{2}) ([ap]m)\\]"));
    const QRegularExpressionMatch m = (chronological ? chronoTime : visitedTime).match(entry);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    int hour = m.captured(4).toInt();
    if (hour < 1 || hour > 12)
        return std::nullopt;
    hour %= 12;
    if (m.captured(6) == QLatin1String("pm"))
        hour += 12;
    const QTime time(hour, m.captured(5).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QStringList EntriesNotOlderThan(const QStringList &entries, bool chronological, int days, const QDateTime &now)
{
    const QDateTime cutoff = now.addDays(-days);
    QStringList kept;
    kept.reserve(entries.size());
    for (const QString &entry : entries) {
        const std::optional<QDateTime> when = EntryTime(entry, chronological);
        if (!when || *when >= cutoff)
            kept << entry;
    }
    return kept;
}

bool SaveList(const QStringList &entries, const QString &fileName)
{
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += entry.toUtf8() + "\r\n";
    return writeFileAtomically(fileName, bytes);
}

} // namespace HistoryLists
