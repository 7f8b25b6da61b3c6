// The unfinished downloads file fdip.dat, read at the download window's first showing: lines of
// nine fields joined by " <<-|f|->> ", each record maybe followed by its validator line.
//
// Input: the file's bytes.
// Invariants: the reader never fails; every restored record has the status "Downloading" or
// "Paused"; the records written back into a new list and read again give the same records and
// lines (written-then-read gives back what was written).

#include "fuzzsupport.h"

#include "downloads/inprogresslist.h"

namespace {

// The lines a list holds after each record was saved into it, as the window saves them.
QStringList savedLines(const QList<TDLInProgressRec> &records)
{
    TDLInProgressList list; // no path: nothing is written to disk
    for (const TDLInProgressRec &rec : records)
        list.SaveOrUpdate(rec);
    return list.Lines();
}

QByteArray fileOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    bool pruned = false;
    const QStringList kept = InProgress::KeptLines(Fuzz::bytes(data, size), pruned);
    const QList<TDLInProgressRec> restored = InProgress::RestoredRecords(kept);
    for (const TDLInProgressRec &rec : restored)
        FUZZ_CHECK(rec.Status == QLatin1String("Downloading") || rec.Status == QLatin1String("Paused"));
    for (const QString &line : kept)
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));

    const QStringList written = savedLines(restored);
    bool prunedAgain = false;
    const QStringList keptAgain = InProgress::KeptLines(fileOf(written), prunedAgain);
    FUZZ_CHECK(!prunedAgain);
    FUZZ_CHECK(keptAgain == written);
    const QList<TDLInProgressRec> again = InProgress::RestoredRecords(keptAgain);
    FUZZ_CHECK(savedLines(again) == written);
    return 0;
}
