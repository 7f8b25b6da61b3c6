// The per-tab history lines: read back from the session files and the tab lists, written from
// page addresses and titles that pages choose.
//
// Input: a history line; cut at 0xFF bytes it also gives an address and a title for a line to
// write, and its first bytes the line's level, icon and time.
// Invariants: a line written reads back with its level, icon, address and title (an address
// without "||" that does not end in "|"); the readers never fail on any line.

#include "fuzzsupport.h"

#include "slots/tabhistory.h"

#include <QDateTime>
#include <QtEndian>

using namespace TabHistory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QString line = Fuzz::text(input);

    UrlOfLine(line);
    TitleOfLine(line);
    const int level = TrustLevelOfLine(line);
    FUZZ_CHECK(level >= -9 && level <= 99);
    IconIndexOfLine(line);
    FUZZ_CHECK(ClockOfLine(line).size() <= 8);
    const int picture = BackFwdListPicture(line);
    FUZZ_CHECK(picture >= 0 && picture <= 2);
    BackFwdListItemText(line);
    PageListItemText(line);
    FUZZ_CHECK(!HintTitle(line).contains(QLatin1Char('|')));
    FUZZ_CHECK(HintTitle(line).size() <= 70);
    QStringList forward { line, line };
    PruneForwardAfterLeaving(forward, TitleOfLine(line));
    FUZZ_CHECK(forward.size() == 1);

    // A line written from the input's fields.
    const QList<QByteArray> p = Fuzz::parts(input, 3);
    const QByteArray head = p.at(0).leftJustified(12, '\0');
    const int trust = static_cast<quint8>(head.at(0)) % 7;
    const bool rediZevu = head.at(1) & 1;
    const int icon = static_cast<int>(qFromLittleEndian<quint32>(head.constData() + 2) % 20000000u);
    const QDate day = QDate(1000, 1, 1).addDays(static_cast<quint16>(qFromLittleEndian<quint16>(head.constData() + 6)) * 50);
    const QTime time = QTime(0, 0).addSecs(qFromLittleEndian<quint32>(head.constData() + 8) % 86400);
    const QString url = Fuzz::text(p.at(1));
    const QString title = Fuzz::text(p.at(2));
    TSeparators separators;
    separators.date = QLatin1Char(head.at(10) & 1 ? '.' : '/');
    const QString written = TabDynamicHistoryRec(trust, rediZevu, icon, QDateTime(day, time), url, title, separators);
    FUZZ_CHECK(TrustLevelOfLine(written) == trust);
    if (icon < 10000000)
        FUZZ_CHECK(IconIndexOfLine(written) == icon);
    FUZZ_CHECK(RecordingTime(QDateTime(day, time), separators).size() == 19);
    if (!url.contains(QLatin1String("||")) && !url.endsWith(QLatin1Char('|'))) {
        FUZZ_CHECK(UrlOfLine(written) == url.trimmed());
        FUZZ_CHECK(TitleOfLine(written) == title.trimmed());
    }
    return 0;
}
