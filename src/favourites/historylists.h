#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The address bar's three history lists as stored in the user's data folder, one entry per line:
// visited pages ("listhistvis.dt") and typed addresses ("listhisttyp.dt") end in their recording
// time "[mm/dd/yyyy hh:nn am]"; the chronological history ("listhistchr.dt") starts with it, after
// the day's short name: "[Wed mm/dd/yyyy hh:nn am]   address title".
namespace HistoryLists {

// When the entry was recorded; nothing when the entry holds no recording time it can read.
std::optional<QDateTime> EntryTime(const QString &entry, bool chronological);

// The entries recorded within the last `days` days before `now`, in their order. An entry whose
// time cannot be read is kept: nothing the user has is dropped on a guess.
QStringList EntriesNotOlderThan(const QStringList &entries, bool chronological, int days, const QDateTime &now);

// Writes the list whole (a failed write leaves the old file as it was).
bool SaveList(const QStringList &entries, const QString &fileName);

} // namespace HistoryLists
