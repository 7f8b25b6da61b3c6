// The address bar's history lists (listhistvis.dt, listhisttyp.dt, listhistchr.dt), read from
// the user's data folder at start, and the lines in them, which hold addresses and titles that
// pages chose.
//
// Input: a list file's bytes.
// Invariants: the readers never fail; the lines written back read as the same lines; sorting
// puts them in the lists' order and keeps them all; the age trim keeps at most the lines it got;
// a line's trust level is one of the three.

#include "fuzzsupport.h"

#include "favourites/historylists.h"

#include <QDateTime>

#include <algorithm>

using namespace HistoryLists;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QStringList lines = ParseListFile(input);
    QByteArray written;
    for (const QString &line : lines)
        written += line.toUtf8() + "\r\n";
    FUZZ_CHECK(ParseListFile(written) == lines);

    QStringList sorted = lines;
    SortLines(sorted);
    FUZZ_CHECK(sorted.size() == lines.size());
    FUZZ_CHECK(std::is_sorted(sorted.begin(), sorted.end(), LineSortsBefore));

    const QDateTime now(QDate(2026, 12, 1), QTime(9, 15));
    for (const bool chronological : { false, true })
        FUZZ_CHECK(EntriesNotOlderThan(lines, chronological, 5, now).size() <= lines.size());
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
        const QString &line = lines.at(i);
        EntryTime(line, false);
        EntryTime(line, true);
        for (int kind = Visited; kind <= PanelBackFwd; ++kind)
            LineAddress(line, kind);
        LineTitle(line, Visited);
        LineTitle(line, Chrono);
        AddressPart(line);
        OpenableAddress(line);
        const int level = PagesLineTrustLevel(line, QStringLiteral("Trusted-site"), QStringLiteral("Cautious"));
        FUZZ_CHECK(level == 1 || level == 3 || level == 5);
    }
    BuildMenuTree(lines.mid(0, 256));
    return 0;
}
