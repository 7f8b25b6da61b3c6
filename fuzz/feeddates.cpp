// The newsfeed reader's date readers: a feed item's Internet (RFC 822) date, the full date of
// stored story lines, feeds.ini's LastUpdDT and LastChkDT, and the texts the lists show of
// them; with the update interval and the due test that read feeds.ini's values.
//
// Input: a date text, then (after a 0xFF byte) an update interval text.
// Invariants: every date read is valid and, written in the form it was read from, reads back as
// the same text; a full date read is the date the list sorts it by; a never-fetched feed is due;
// an interval is one of the dialog's; the lists' texts of any date are made without fail.

#include "fuzzsupport.h"

#include "news/newsrules.h"

#include <algorithm>
#include <iterator>

using namespace NewsRules;

namespace {

void checkShownTexts(const QDateTime &when, const QDateTime &now)
{
    FUZZ_CHECK(!LastUpdateText(when, now, false).isEmpty());
    FUZZ_CHECK(!LastUpdateText(when, now, true).isEmpty());
    if (when.isValid())
        FUZZ_CHECK(!FriendlyDate(when, now).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), 2);
    const QString text = Fuzz::text(p.at(0));
    const QString interval = Fuzz::text(p.at(1));
    const QDateTime now(QDate(2026, 12, 1), QTime(9, 15, 30));

    const QDateTime internet = ParseInternetDate(text);
    if (internet.isValid()) {
        FUZZ_CHECK(internet.timeSpec() == Qt::LocalTime);
        checkShownTexts(internet, now);
        // The full date a story line stores of it reads back as that date, in the same text.
        const QString full = FullDateText(internet);
        const QDateTime back = ParseFullDate(full);
        if (internet.date().year() >= 1000 && internet.date().year() <= 9999) {
            FUZZ_CHECK(back.isValid());
            FUZZ_CHECK(FullDateText(back) == full);
        }
    }

    const QDateTime full = ParseFullDate(text);
    if (full.isValid()) {
        checkShownTexts(full, now);
        FUZZ_CHECK(ParseFullDate(FullDateText(full)).isValid());
        FUZZ_CHECK(FullDateText(ParseFullDate(FullDateText(full))) == FullDateText(full));
        // The sort reads the same date: a text is not before itself, nor after its own date's text.
        FUZZ_CHECK(!DateTextLess(text, text));
        FUZZ_CHECK(!DateTextLess(text, FullDateText(full)) && !DateTextLess(FullDateText(full), text));
    } else {
        // Unreadable dates sort first, equal among themselves.
        FUZZ_CHECK(!DateTextLess(text, QString()) && !DateTextLess(QString(), text));
        FUZZ_CHECK(DateTextLess(text, FullDateText(now)));
    }

    const QDateTime stored = ParseLastUpd(text);
    checkShownTexts(stored, now);
    if (stored.isValid()) {
        const QString written = LastUpdText(stored);
        FUZZ_CHECK(written != QLatin1String("0"));
        const QDateTime again = ParseLastUpd(written);
        if (stored.date().year() >= 1000 && stored.date().year() <= 9999) {
            FUZZ_CHECK(LastUpdText(again) == written);
        }
    } else {
        FUZZ_CHECK(LastUpdText(stored) == QLatin1String("0"));
        FUZZ_CHECK(IsFeedDue(stored, stored, interval, now));
    }

    const int minutes = IntervalMinutes(interval);
    static const int allowed[] = { 2, 5, 10, 20, 30, 60, 120, 240, 480, 720, 1440 };
    FUZZ_CHECK(std::find(std::begin(allowed), std::end(allowed), minutes) != std::end(allowed));
    IsFeedDue(stored, internet, interval, now);
    IsFeedDue(full, stored, interval, now);
    FUZZ_CHECK(!NumberTextLess(text, text));
    return 0;
}
