// The bibliography's .bbd files: records of 20 lines ended by CR LF, as a user opens one that
// came from someone else.
//
// Input: the file's bytes.
// Invariants: a refused file says why and leaves the bibliography as it was; a read one holds 20
// lines for every key, its keys are the records' first lines, each once (in any letter case),
// and each record's second line is "A"; written out and read again it gives the same records;
// each entry read from a record gives the same record again when recorded, and prints.

#include "fuzzsupport.h"

#include "wordprocessor/bibliorules.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDate today = QDate::currentDate();
    Biblio::TBibliography bib;
    Biblio::TEntry first;
    first.fields[Biblio::Author] = QStringLiteral("Someone");
    first.fields[Biblio::Title] = QStringLiteral("Something");
    first.accessed = today;
    bib.Add(first, QDateTime::currentDateTime());
    const Biblio::TBibliography before = bib;

    QString error;
    if (!bib.Load(Fuzz::bytes(data, size), &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(bib.entries == before.entries && bib.keys == before.keys);
        return 0;
    }
    FUZZ_CHECK(bib.entries.size() == 20 * bib.keys.size());
    QSet<QString> folded;
    QStringList firstLines;
    for (qsizetype i = 0; i < bib.entries.size(); i += 20) {
        FUZZ_CHECK(bib.entries.at(i + 1) == QLatin1String("A"));
        firstLines << bib.entries.at(i);
        folded.insert(bib.entries.at(i).toCaseFolded());
    }
    FUZZ_CHECK(folded.size() == bib.keys.size());
    QStringList keys = bib.keys;
    keys.sort();
    firstLines.sort();
    FUZZ_CHECK(keys == firstLines);

    Biblio::TBibliography again;
    FUZZ_CHECK(again.Load(bib.FileText(), nullptr));
    FUZZ_CHECK(again.entries == bib.entries && again.keys == bib.keys);

    for (int i = 0; i < bib.entries.size() && i < 20 * 20; i += 20) {
        const std::optional<Biblio::TEntry> entry = Biblio::EntryAt(bib.entries, i, QStringLiteral("M/d/yyyy"), today);
        FUZZ_CHECK(entry.has_value());
        const QStringList record = Biblio::Record(*entry, bib.entries.at(i));
        FUZZ_CHECK(record.size() == 20);
        const std::optional<Biblio::TEntry> reread = Biblio::EntryAt(record, 0, QStringLiteral("M/d/yyyy"), today);
        FUZZ_CHECK(reread.has_value());
        FUZZ_CHECK(Biblio::Record(*reread, bib.entries.at(i)) == record);
        Biblio::PlainText(Biblio::FormatEntry(*entry, true));
        Biblio::PlainText(Biblio::FormatEntry(*entry, false));
        Biblio::ValidationMessage(*entry);
    }
    return 0;
}
