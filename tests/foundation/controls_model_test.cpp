// Table tests of the shared controls' value models: track-bar geometry and mapping, time-edit
// stepping and key filter, the calendar's month fill, the tab button's width classes, the
// radio group's arrangement, the favourite button's colours and chooser placement, and the
// window-update lock's redraw rules.
#include "foundation/favib.h"
#include "foundation/hyperlinkmemo.h"
#include "foundation/tabpanel.h"
#include "foundation/timeedit.h"
#include "foundation/trackbars.h"
#include "foundation/transparentcontrols.h"
#include "foundation/wallcalendar.h"
#include "foundation/windowupdatelock.h"

#include <gtest/gtest.h>

// ---------------------------------------------------------------- track bars

TEST(TrackBarModel, LayoutOfTheDefaultHorizontalBar)
{
    // The arguments are the control's width and height, the thumb's width and height, the track's
    // thickness and the thumb's position. Along the bar each end keeps half a thumb plus 5 pixels
    // free: 20/2 + 5 = 15, and 150 - 15 = 135. Across it things are centred: the track at (24 -
    // 6)/2 = 9, the sensing band at (24 - 16)/2 = 4.
    const TTrackBarLayout l = TrackBarModel::Layout(false, 150, 24, 20, 16, 6, 75);
    EXPECT_EQ(l.iMinPix, 15);
    EXPECT_EQ(l.iMaxPix, 135);
    EXPECT_EQ(l.rTrack, (TEdgeRect { 15, 9, 135, 15 }));
    EXPECT_EQ(l.rSense, (TEdgeRect { 15, 4, 135, 20 }));
    // The thumb is centred on its position, 75 - 10 to 75 + 10. The right and bottom edges are
    // exclusive, so this thumb covers x 65 to 84.
    EXPECT_EQ(l.rThumb, (TEdgeRect { 65, 4, 85, 20 }));
}

TEST(TrackBarModel, LayoutOfAVerticalBar)
{
    // The thumb's width and height are not swapped for a vertical bar: it stays 20 wide and 16
    // high. So it is the height that sets the end margin, 16/2 + 5 = 13 and 110 - 13 = 97, and the
    // width that is centred across the control, (30 - 20)/2 = 5.
    const TTrackBarLayout l = TrackBarModel::Layout(true, 30, 110, 20, 16, 6, 50);
    EXPECT_EQ(l.iMinPix, 13);
    EXPECT_EQ(l.iMaxPix, 97);
    EXPECT_EQ(l.rTrack, (TEdgeRect { 12, 13, 18, 97 }));
    EXPECT_EQ(l.rSense, (TEdgeRect { 5, 13, 25, 97 }));
    EXPECT_EQ(l.rThumb, (TEdgeRect { 5, 42, 25, 58 }));
}

// The mouse moves the thumb inside the sensing rectangle and on the track's last pixel, where
// the value is Maximum; not past it, not above or below the band.
TEST(TrackBarModel, WhereThePointerMovesTheThumb)
{
    const TTrackBarLayout h = TrackBarModel::Layout(false, 150, 24, 20, 16, 6, 75); // x 15..135, y 4..19
    const TTrackBarLayout v = TrackBarModel::Layout(true, 30, 110, 20, 16, 6, 50); // y 13..97, x 5..24
    const struct
    {
        // A reference to h or v above, which must outlive the table.
        const TTrackBarLayout &layout;
        bool vertical;
        QPoint at;
        bool moves;
    } rows[] = {
        { h, false, { 15, 12 }, true },  { h, false, { 135, 12 }, true }, { h, false, { 136, 12 }, false },
        { h, false, { 14, 12 }, false }, { h, false, { 75, 4 }, true },   { h, false, { 75, 19 }, true },
        { h, false, { 75, 3 }, false },  { h, false, { 75, 20 }, false }, { h, false, { 135, 20 }, false },
        { v, true, { 15, 13 }, true },   { v, true, { 15, 97 }, true },   { v, true, { 15, 98 }, false },
        { v, true, { 24, 50 }, true },   { v, true, { 25, 50 }, false },  { v, true, { 25, 97 }, false },
    };
    // The far end is inclusive along the bar only. At (135, 12) the thumb still moves, while (135,
    // 20) is already off the band, so the extra pixel must not loosen the test across the bar.
    for (const auto &r : rows)
        EXPECT_EQ(TrackBarModel::MovesThumb(r.layout, r.vertical, r.at), r.moves)
            << (r.vertical ? "vertical " : "horizontal ") << r.at.x() << "," << r.at.y();
}

// Both directions scale linearly and round a tie to the even number. Value 50 of 0..100 on pixels
// 15..135 gives 15 + 50 * 120 / 100 = 75. Back again, pixel 1 of 0..4 on the range -10..10 gives
// -10 + 1 * 20 / 4 = -5.
TEST(TrackBarModel, ValueAndPositionMapBothWaysWithHalvesToEven)
{
    struct Row
    {
        // Both tables share this field order. In the first, value is the input and pos the
        // expected result; in the second it is the other way round.
        int min, max, minPix, maxPix, value, pos;
    };
    // value -> pos
    const Row toPos[] = {
        { 0, 100, 15, 135, 0, 15 },  { 0, 100, 15, 135, 100, 135 },
        { 0, 100, 15, 135, 50, 75 }, { 0, 4, 0, 2, 1, 0 }, // 0.5 -> 0
        { 0, 4, 0, 2, 3, 2 }, // 1.5 -> 2
        { 100, 255, 9, 66, 100, 9 },
    };
    for (const Row &r : toPos)
        EXPECT_EQ(TrackBarModel::ValueToPos(r.value, r.min, r.max, r.minPix, r.maxPix), r.pos) << r.value;
    // pos -> value
    const Row toValue[] = {
        { 0, 100, 15, 135, 50, 75 }, // the documented case
        { 0, 100, 15, 135, 0, 15 },  { 0, 100, 15, 135, 100, 135 }, { 0, 3, 0, 2, 2, 1 }, // 1.5 -> 2
        { 0, 1, 0, 2, 0, 1 }, // 0.5 -> 0
        { -10, 10, 0, 4, -5, 1 },
    };
    for (const Row &r : toValue)
        EXPECT_EQ(TrackBarModel::PosToValue(r.pos, r.min, r.max, r.minPix, r.maxPix), r.value) << r.pos;
}

TEST(TrackBarModel, AnEmptyPixelOrValueRangeGivesTheLowEndInsteadOfDividingByZero)
{
    // A control no wider than its thumb: iMaxPix <= iMinPix.
    const TTrackBarLayout narrow = TrackBarModel::Layout(false, 20, 24, 20, 16, 6, 0);
    // Guards the premise of the next check: with a 20 pixel thumb in a 20 pixel control the ends
    // cross, 15 at the low end and 20 - 15 = 5 at the high one.
    ASSERT_LE(narrow.iMaxPix, narrow.iMinPix);
    EXPECT_EQ(TrackBarModel::PosToValue(narrow.iMinPix, 0, 100, narrow.iMinPix, narrow.iMaxPix), 0);
    // With no pixels between the ends the pointer's place does not matter: 7 lies left of 15 and
    // still gives the minimum, 10.
    EXPECT_EQ(TrackBarModel::PosToValue(7, 10, 20, 15, 15), 10);
    // The same rule the other way: a range from 5 to 5 has no span to scale by, so the thumb rests
    // on the low pixel.
    EXPECT_EQ(TrackBarModel::ValueToPos(5, 5, 5, 15, 135), 15);
}

TEST(TrackBarModel, RoundHalfEven)
{
    // Ties go to the even neighbour on both sides of zero, so 1.5 and 2.5 both give 2. Rounding
    // halves away from zero would give 3 for 2.5 and break the mappings tested above.
    const std::pair<double, int> rows[] = { { 0.5, 0 },   { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 },
                                            { -1.5, -2 }, { 2.4, 2 }, { 2.6, 3 }, { -2.6, -3 } };
    for (const auto &[x, expected] : rows)
        EXPECT_EQ(TrackBarModel::RoundHalfEven(x), expected) << x;
}

// ---------------------------------------------------------------- time edit

TEST(TimeEditModel, SteppingByFieldWithoutCarry)
{
    struct Row
    {
        const char *text;
        // Index into the text: 0 and 1 are the hours, 3 and 4 the minutes, 6 and 7 the seconds.
        int caret;
        bool up;
        TTimeFormat format;
        const char *result;
        // From the tens digit of the minutes or seconds the caret moves to the units digit, 3 to 4
        // and 6 to 7. In the hours it stays where it was.
        int caretAfter;
    };
    // A step changes the whole field by one, whichever of its digits the caret is on: 10:19 with
    // the caret on the tens digit becomes 10:20, not 10:29. Each field wraps within its own range
    // and leaves the other fields alone, apart from the AM or PM mark of a 12-hour time.
    const Row rows[] = {
        { "10:59:00", 3, true, HOUR_24, "10:00:00", 4 }, // no carry into the hours
        { "10:59:00", 4, true, HOUR_24, "10:00:00", 4 },
        { "10:00:00", 4, false, HOUR_24, "10:59:00", 4 },
        { "10:19:00", 3, true, HOUR_24, "10:20:00", 4 },
        { "10:20:00", 3, false, HOUR_24, "10:19:00", 4 },
        { "10:00:59", 6, true, HOUR_24, "10:00:00", 7 },
        { "10:00:00", 7, false, HOUR_24, "10:00:59", 7 },
        { "20:00:00", 0, false, HOUR_24, "19:00:00", 0 },
        { "00:00:00", 1, false, HOUR_24, "23:00:00", 1 },
        { "23:00:00", 0, true, HOUR_24, "00:00:00", 0 },
        { "09:00:00", 1, true, HOUR_24, "10:00:00", 1 },
        // 12-hour clock: the half of the day changes between 11 and 12.
        { "11:30:00 AM", 0, true, HOUR_12, "12:30:00 PM", 0 },
        { "11:30:00 PM", 1, true, HOUR_12, "12:30:00 AM", 1 },
        { "12:30:00 PM", 0, true, HOUR_12, "01:30:00 PM", 0 },
        { "12:30:00 PM", 0, false, HOUR_12, "11:30:00 AM", 0 },
        { "01:30:00 AM", 0, false, HOUR_12, "12:30:00 AM", 0 },
        { "09:15:00 AM", 0, true, HOUR_12, "10:15:00 AM", 0 },
        { "10:15:00 AM", 0, false, HOUR_12, "09:15:00 AM", 0 },
        { "05:00:00 PM", 1, true, HOUR_12, "06:00:00 PM", 1 },
        { "05:00:59 PM", 7, true, HOUR_12, "05:00:00 PM", 7 },
    };
    for (const Row &r : rows) {
        const auto s = TimeEditModel::Step(QString::fromLatin1(r.text), r.caret, r.up, r.format);
        EXPECT_TRUE(s.changed) << r.text;
        EXPECT_EQ(s.text, QString::fromLatin1(r.result)) << r.text << " caret " << r.caret << " up " << r.up;
        EXPECT_EQ(s.caret, r.caretAfter) << r.text;
    }
}

TEST(TimeEditModel, SteppingOutsideAFieldChangesNothing)
{
    // Positions 2 and 5 are the colons, 8 is the end of the short text and 9 is the A of AM, so
    // the half of the day cannot be stepped directly. An empty text has no hours field even though
    // the caret is at 0.
    const std::pair<const char *, int> rows[] = {
        { "10:59:00", 2 }, { "10:59:00", 5 }, { "10:59:00", 8 }, { "10:59:00 AM", 9 }, { "", 0 }
    };
    for (const auto &[text, caret] : rows) {
        const auto s = TimeEditModel::Step(QString::fromLatin1(text), caret, true, HOUR_12);
        EXPECT_FALSE(s.changed) << text << " " << caret;
        EXPECT_EQ(s.text, QString::fromLatin1(text));
    }
}

TEST(TimeEditModel, KeyFilterByPosition)
{
    using KR = TimeEditModel::KeyResult;
    struct Row
    {
        const char *text;
        int caret;
        QChar key;
        TTimeFormat format;
        // Replace overwrites the character at the caret, Insert adds one where the text ends, and
        // Refuse drops the key.
        KR::Action action;
        // The character that reaches the text, which can differ from the key: a lower-case a is
        // written as A, and a key at a colon's place writes the colon.
        QChar written;
    };
    // What is accepted depends on the caret. Digit places take only digits that fit there, so 6 is
    // refused as the tens of the minutes while 5 passes as the tens of the seconds. At places 2, 5
    // and 8 the separator is written whatever was typed, Backspace included. Place 9 takes only A
    // or P in either case.
    const Row rows[] = {
        { "10:52:37", 0, QLatin1Char('7'), HOUR_24, KR::Refuse, QChar() },
        { "10:52:37", 0, QLatin1Char('2'), HOUR_24, KR::Replace, QLatin1Char('2') },
        { "10:52:37 PM", 0, QLatin1Char('2'), HOUR_12, KR::Refuse, QChar() }, // no 2x hours on a 12-hour clock
        { "10:52:37 PM", 0, QLatin1Char('1'), HOUR_12, KR::Replace, QLatin1Char('1') },
        { "10:52:37", 1, QLatin1Char('9'), HOUR_24, KR::Replace, QLatin1Char('9') },
        { "10:52:37", 1, QLatin1Char('x'), HOUR_24, KR::Refuse, QChar() },
        { "10:52:37", 1, QChar(8), HOUR_24, KR::Refuse, QChar() }, // Backspace at a digit
        { "10:52:37", 2, QLatin1Char('x'), HOUR_24, KR::Replace, QLatin1Char(':') },
        { "10:52:37", 5, QChar(8), HOUR_24, KR::Replace, QLatin1Char(':') },
        { "10:52:37", 3, QLatin1Char('6'), HOUR_24, KR::Refuse, QChar() },
        { "10:52:37", 6, QLatin1Char('5'), HOUR_24, KR::Replace, QLatin1Char('5') },
        { "10:52:37 PM", 8, QLatin1Char('z'), HOUR_12, KR::Replace, QLatin1Char(' ') },
        { "10:52:37 PM", 9, QLatin1Char('a'), HOUR_12, KR::Replace, QLatin1Char('A') },
        { "10:52:37 AM", 9, QLatin1Char('P'), HOUR_12, KR::Replace, QLatin1Char('P') },
        { "10:52:37 AM", 9, QLatin1Char('q'), HOUR_12, KR::Refuse, QChar() },
        { "10:52:37 AM", 10, QLatin1Char('m'), HOUR_12, KR::Replace, QLatin1Char('M') },
        { "10:52:37 A", 10, QLatin1Char('m'), HOUR_12, KR::Insert, QLatin1Char('M') }, // at the end: inserted
        { "10:52:37", 8, QLatin1Char('q'), HOUR_24, KR::Insert, QLatin1Char(' ') },
        { "10:52:37 AM", 11, QLatin1Char('x'), HOUR_12, KR::Refuse, QChar() }, // longer than 10: dropped
    };
    for (const Row &r : rows) {
        const KR k = TimeEditModel::FilterKey(QString::fromLatin1(r.text), r.caret, r.key, r.format);
        EXPECT_EQ(k.action, r.action) << r.text << " caret " << r.caret << " key " << int(r.key.unicode());
        // A refused key writes nothing, so its key field is left unchecked and callers should not
        // rely on it.
        if (r.action != KR::Refuse) {
            EXPECT_EQ(k.key, r.written) << r.text << " caret " << r.caret;
        }
    }
}

TEST(TimeEditModel, TextOfATimeAndBack)
{
    // On the 12-hour clock hour 22 becomes 22 - 12 = 10 PM, and hour 0 is written as 12 AM, not
    // 00.
    EXPECT_EQ(TimeEditModel::FormatTime(QTime(22, 52, 37), HOUR_12), QStringLiteral("10:52:37 PM"));
    EXPECT_EQ(TimeEditModel::FormatTime(QTime(0, 5, 0), HOUR_12), QStringLiteral("12:05:00 AM"));
    EXPECT_EQ(TimeEditModel::FormatTime(QTime(22, 52, 37), HOUR_24), QStringLiteral("22:52:37"));
    // ParseTime is given no clock format: the PM in the text is what turns 10 into 22, and a text
    // without a mark is read as a 24-hour time.
    EXPECT_EQ(TimeEditModel::ParseTime(QStringLiteral("10:52:37 PM")), QTime(22, 52, 37));
    EXPECT_EQ(TimeEditModel::ParseTime(QStringLiteral("07:00:01")), QTime(7, 0, 1));
    // Out-of-range fields and an empty text both give an invalid QTime, so callers must test
    // isValid() before using the result.
    EXPECT_FALSE(TimeEditModel::ParseTime(QStringLiteral("25:99:00")).isValid());
    EXPECT_FALSE(TimeEditModel::ParseTime(QString()).isValid());
}

// ---------------------------------------------------------------- calendar

TEST(CalendarDates, MonthArithmeticAndSerials)
{
    // Zero days is the answer for a month outside 1900 to 2099.
    EXPECT_EQ(CalendarDates::DaysInMonth(1899, 12), 0);
    EXPECT_EQ(CalendarDates::DaysInMonth(2100, 1), 0);
    EXPECT_EQ(CalendarDates::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(CalendarDates::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(CalendarDates::DaysInMonth(2015, 4), 30);
    // PreviousMonth and NextMonth change the year and month passed in, and return false where the
    // step would leave the supported years.
    int y = 1900, m = 1;
    EXPECT_FALSE(CalendarDates::PreviousMonth(y, m));
    y = 2099, m = 12;
    EXPECT_FALSE(CalendarDates::NextMonth(y, m));
    y = 2014, m = 12;
    EXPECT_TRUE(CalendarDates::NextMonth(y, m));
    // Packs both results into one number, 2015 * 100 + 1 = 201501, so a single check covers the
    // new year and the wrap to month 1.
    EXPECT_EQ(y * 100 + m, 201501);
    // Serials count days from 30 December 1899 as day 0, which makes 1 January 1900 day 2. The 200
    // supported years hold 200 * 365 + 49 leap days = 73049 days, so the last one is 2 + 73048 =
    // 73050.
    EXPECT_EQ(CalendarDates::Serial(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(CalendarDates::Serial(QDate(2099, 12, 31)), 73050);
    EXPECT_EQ(CalendarDates::FromSerial(2), QDate(1900, 1, 1));
    EXPECT_EQ(CalendarDates::MakeDate(2, 1901, 30), 2); // no such day: 1 January 1900
}

namespace {

// The day numbers of a filled month, row by row ("" for an empty cell).
QStringList dayTexts(const TWallCalendarModel &m)
{
    // Cells are indexed by column first, then row. The row loop is the outer one, so entry i of
    // the list is cells[i % 7][i / 7].
    QStringList out;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            out << m.cells[c][r].text;
    return out;
}

} // namespace

// 1 February 2015 is a Sunday and the month has 28 days, so it takes exactly four rows of seven
// with nothing before it. The start day is not set here, so the test also relies on Sunday being
// the model's default.
TEST(WallCalendarModel, February2015WithSundayFirstFillsFourRows)
{
    TWallCalendarModel m;
    m.year = 2015;
    m.month = 2;
    m.Fill();
    const QStringList texts = dayTexts(m);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(texts.at(i), QString::number(i + 1));
    // Extra days are off until switched on, so the last two rows stay empty.
    for (int i = 28; i < 42; ++i)
        EXPECT_TRUE(texts.at(i).isEmpty()) << i;
    EXPECT_EQ(m.cells[0][0].date, CalendarDates::Serial(QDate(2015, 2, 1)));

    // The same model is filled again: changing a setting has no effect on the cells until Fill()
    // runs.
    m.showExtraDays = true;
    m.Fill();
    // Zero in the lead or trail fields means that there are no such days. Here 42 - 28 = 14 cells
    // are left over, and they take 1 to 14 March.
    EXPECT_EQ(m.leadFirst, 0);
    EXPECT_EQ(m.leadLast, 0);
    EXPECT_EQ(m.trailFirst, 1);
    EXPECT_EQ(m.trailLast, 14);
    EXPECT_EQ(m.cells[0][4].date, CalendarDates::Serial(QDate(2015, 3, 1)));
    EXPECT_EQ(m.cells[6][5].date, CalendarDates::Serial(QDate(2015, 3, 14)));
    EXPECT_TRUE(m.IsExtraDay(CalendarDates::Serial(QDate(2015, 3, 14))));
    EXPECT_FALSE(m.IsExtraDay(CalendarDates::Serial(QDate(2015, 3, 15))));
    // A day of the month itself is not an extra day, even though it is on the grid.
    EXPECT_FALSE(m.IsExtraDay(CalendarDates::Serial(QDate(2015, 2, 14))));
}

TEST(WallCalendarModel, LeadingDaysFollowTheFirstWeekday)
{
    struct Row
    {
        TCalWeekDay start;
        // The number of cells before the 1st. With Friday first the row runs Friday to Wednesday
        // before it reaches Thursday, which makes 6.
        int leading;
    };
    // 1 January 2015 is a Thursday.
    const Row rows[] = { { Sunday, 4 }, { Monday, 3 }, { Thursday, 0 }, { Friday, 6 } };
    for (const Row &r : rows) {
        TWallCalendarModel m;
        m.year = 2015;
        m.month = 1;
        m.startDay = r.start;
        m.showExtraDays = true;
        m.Fill();
        EXPECT_EQ(m.cells[r.leading][0].text, QStringLiteral("1")) << int(r.start);
        if (r.leading > 0) {
            // With Sunday first there are 4 leading cells, so the first is 31 - 4 + 1 = 28
            // December 2014 and the last the 31st.
            EXPECT_EQ(m.leadFirst, 31 - r.leading + 1);
            EXPECT_EQ(m.leadLast, 31);
            EXPECT_EQ(m.cells[0][0].date, CalendarDates::Serial(QDate(2014, 12, 31 - r.leading + 1)));
            EXPECT_TRUE(m.IsExtraDay(CalendarDates::Serial(QDate(2014, 12, 31))));
            // The day just before the first cell, 27 December for a Sunday start, is not on the
            // grid and so is no extra day.
            EXPECT_FALSE(m.IsExtraDay(CalendarDates::Serial(QDate(2014, 12, 31 - r.leading))));
        } else {
            EXPECT_EQ(m.leadFirst, 0);
        }
    }
}

TEST(WallCalendarModel, NoNeighbourDaysBeyondTheSupportedYears)
{
    TWallCalendarModel m;
    m.showExtraDays = true;
    m.year = 2099;
    m.month = 12;
    m.Fill();
    // January 2100 is out of range, so the cells after the 31st stay empty although extra days are
    // on.
    EXPECT_EQ(m.trailFirst, 0);
    EXPECT_EQ(m.trailLast, 0);
    int used = 0;
    for (const QString &t : dayTexts(m))
        used += !t.isEmpty();
    // 1 December 2099 is a Tuesday, so 29 and 30 November lead: 31 + 30 - 29 + 1 = 33 cells in
    // use. The sum needs at least one leading day; with both lead fields at 0 it would come out
    // one too high.
    EXPECT_EQ(used, 31 + m.leadLast - m.leadFirst + 1);

    m.year = 1900;
    m.month = 1; // a Monday: one cell before it with Sunday first, but no December 1899
    m.Fill();
    EXPECT_EQ(m.leadFirst, 0);
    // This cell held 29 November after the previous fill, so Fill() has to clear the cells it does
    // not use.
    EXPECT_TRUE(m.cells[0][0].text.isEmpty());
    EXPECT_EQ(m.cells[1][0].text, QStringLiteral("1"));
}

// The six rows of a month with the neighbouring months' days: the days before the 1st from the
// previous month's end, the month's own days (29 in February of a leap year, 28 in 1900), and
// the next month's days from its 1st to the last cell, except past December 2099.
TEST(WallCalendarModel, TheDayGridOfAMonthWithItsNeighboursDays)
{
    const struct
    {
        int year, month;
        TCalWeekDay start;
        // The three counts add up to the 42 cells of the grid, except in the last row, where 1 +
        // 31 leaves 10 cells empty.
        int leading, own, trailing;
    } rows[] = {
        { 2016, 2, Sunday, 1, 29, 12 }, // a leap year, the 1st a Monday
        { 2016, 2, Monday, 0, 29, 13 },
        { 2000, 2, Sunday, 2, 29, 11 }, // divisible by 400: a leap year
        { 1900, 2, Sunday, 4, 28, 10 }, // divisible by 100 only: not one
        { 1900, 2, Saturday, 5, 28, 9 },
        { 2015, 3, Sunday, 0, 31, 11 },
        { 2000, 1, Sunday, 6, 31, 5 }, // the days of December 1999 before it
        { 2000, 1, Saturday, 0, 31, 11 },
        { 2026, 12, Wednesday, 6, 31, 5 },
        { 2099, 12, Monday, 1, 31, 0 }, // no January 2100
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.year << "-" << r.month << " from weekday " << int(r.start));
        TWallCalendarModel m;
        m.year = r.year;
        m.month = r.month;
        m.startDay = r.start;
        m.showExtraDays = true;
        m.Fill();
        const QDate first(r.year, r.month, 1);
        int py = r.year, pm = r.month;
        // Holds for each row because none is January 1900. The neighbour's length is needed to
        // number the leading days.
        ASSERT_TRUE(CalendarDates::PreviousMonth(py, pm));
        const int prevDays = CalendarDates::DaysInMonth(py, pm);
        for (int i = 0; i < 42; ++i) {
            const TCalendarCell &c = m.cells[i % 7][i / 7];
            // Stays an invalid date when none of the branches below applies, which stands for an
            // empty cell. For February 2016 with Sunday first, cell 0 is 31 - 1 + 1 + 0 = 31
            // January, cell 1 is 1 February and cell 30 is 1 March.
            QDate expected;
            if (i < r.leading)
                expected = QDate(py, pm, prevDays - r.leading + 1 + i);
            else if (i < r.leading + r.own)
                expected = first.addDays(i - r.leading);
            else if (i < r.leading + r.own + r.trailing)
                expected = first.addMonths(1).addDays(i - r.leading - r.own);
            SCOPED_TRACE(i);
            if (!expected.isValid()) {
                // An empty cell has date 0, which is below the first real serial, 2, and so cannot
                // be mistaken for a day.
                EXPECT_EQ(c.date, 0);
                EXPECT_TRUE(c.text.isEmpty());
                continue;
            }
            EXPECT_EQ(c.date, CalendarDates::Serial(expected));
            EXPECT_EQ(c.text, QString::number(expected.day()));
            EXPECT_EQ(m.IsExtraDay(c.date), expected.month() != r.month);
        }
        EXPECT_EQ(m.leadFirst, r.leading ? prevDays - r.leading + 1 : 0);
        EXPECT_EQ(m.leadLast, r.leading ? prevDays : 0);
        EXPECT_EQ(m.trailFirst, r.trailing ? 1 : 0);
        // Trailing days start at 1, so the last day number equals their count, and 0 again means
        // none.
        EXPECT_EQ(m.trailLast, r.trailing);
        EXPECT_EQ(CalendarDates::DaysInMonth(r.year, r.month), r.own);
    }
}

// ---------------------------------------------------------------- tab button layout

TEST(TabPanelModel, EachBoundaryWidthFallsIntoTheRowStartingThere)
{
    // The widths come in pairs, the smallest of one row and the largest of the next: 82 is still
    // row 1, 81 already row 2. Row 7 has no lower limit and takes everything from 26 down to 0.
    const std::pair<int, int> rows[] = { { 200, 1 }, { 82, 1 }, { 81, 2 }, { 70, 2 }, { 69, 3 }, { 56, 3 }, { 55, 4 },
                                         { 47, 4 },  { 46, 5 }, { 38, 5 }, { 37, 6 }, { 27, 6 }, { 26, 7 }, { 0, 7 } };
    for (const auto &[W, row] : rows)
        EXPECT_EQ(TabPanelModel::MetricsFor(W, W).row, row) << W;
}

TEST(TabPanelModel, PlacesOfTheChildrenPerRow)
{
    // The first argument of MetricsFor picks the row and this second one places the children at
    // the right edge. Holding it at 100 lets the table state those places as distances from the
    // right.
    const int w = 100;
    struct Row
    {
        int W;
        bool trustShown;
        QRect trust;
        int trustSet;
        // Not the same as a 16 pixel place: the 12 pixel places have it false, while the 8 pixel
        // ones have it true again.
        bool set16;
        bool redi;
        QRect glyph;
        int progressWidth, progressLeft;
        QRect check;
        bool check11;
        QRect close;
    };
    const Row rows[] = {
        { 82,
          true,
          { 3, 5, 16, 16 },
          1,
          true,
          true,
          { 32, 5, 16, 16 },
          8,
          w - 14,
          { w - 32, 8, 11, 11 },
          true,
          { w - 17, 8, 11, 11 } },
        { 70,
          true,
          { 2, 5, 16, 16 },
          1,
          true,
          false,
          { 21, 5, 16, 16 },
          7,
          w - 14,
          { w - 32, 8, 11, 11 },
          true,
          { w - 17, 8, 11, 11 } },
        { 56,
          true,
          { 2, 7, 12, 12 },
          2,
          false,
          false,
          { 15, 5, 16, 16 },
          6,
          w - 12,
          { w - 24, 9, 9, 9 },
          false,
          { w - 13, 9, 9, 9 } },
        { 47,
          true,
          { 2, 7, 12, 12 },
          2,
          false,
          false,
          { 15, 7, 12, 12 },
          5,
          w - 12,
          { w - 22, 9, 7, 9 },
          false,
          { w - 13, 9, 9, 9 } },
        { 38,
          true,
          { 3, 9, 8, 8 },
          2,
          true,
          false,
          { 12, 7, 12, 12 },
          5,
          w - 11,
          { w - 22, 9, 7, 9 },
          false,
          { w - 13, 9, 9, 9 } },
        { 27,
          true,
          { 3, 9, 8, 8 },
          2,
          true,
          false,
          { 12, 7, 12, 12 },
          4,
          w - 9,
          { w - 20, 9, 7, 9 },
          false,
          { w - 11, 9, 7, 9 } },
        { 26, false, {}, 0, true, false, { 3, 7, 12, 12 }, 4, w - 8, { w - 18, 9, 7, 9 }, false, { w - 10, 9, 7, 9 } },
    };
    for (const Row &r : rows) {
        const TTabPanelMetrics m = TabPanelModel::MetricsFor(r.W, w);
        EXPECT_EQ(m.trustShown, r.trustShown) << r.W;
        // Where the trust picture is hidden its rectangle carries no promise, so only the flag is
        // checked. The picture size below is likewise compared only when a set is chosen.
        if (r.trustShown) {
            EXPECT_EQ(m.trust, r.trust) << r.W;
        }
        EXPECT_EQ(m.trustSet, r.trustSet) << r.W;
        if (r.trustSet) {
            EXPECT_EQ(m.trustPictures16, r.set16) << r.W;
        }
        EXPECT_EQ(m.rediShown, r.redi) << r.W;
        EXPECT_EQ(m.glyph, r.glyph) << r.W;
        EXPECT_EQ(m.progressWidth, r.progressWidth) << r.W;
        EXPECT_EQ(m.progressLeft, r.progressLeft) << r.W;
        EXPECT_EQ(m.check, r.check) << r.W;
        EXPECT_EQ(m.checkPictures11, r.check11) << r.W;
        EXPECT_EQ(m.close, r.close) << r.W;
    }
    // The title's left edge depends on the row as well: 47 in row 1 and 36 in row 2. At 50, in row
    // 4, the title is not placed at all, so titleLeft should not be used there.
    EXPECT_EQ(TabPanelModel::MetricsFor(90, w).titleLeft, 47);
    EXPECT_EQ(TabPanelModel::MetricsFor(75, w).titleLeft, 36);
    EXPECT_FALSE(TabPanelModel::MetricsFor(50, w).titlePlaced);
}

TEST(TabPanelModel, TitleWidth)
{
    // check or progress shown: check left - 52; else close left - 52; else width - 52; below 20: 0
    EXPECT_EQ(TabPanelModel::TitleWidth(true, false, true, 168, 183, 200), 116);
    // The second flag alone is enough to measure from the check's left edge, 168 - 52 = 116, just
    // as the first one is. That edge also wins over the close button's when both apply.
    EXPECT_EQ(TabPanelModel::TitleWidth(false, true, false, 168, 183, 200), 116);
    EXPECT_EQ(TabPanelModel::TitleWidth(false, false, true, 168, 183, 200), 131);
    EXPECT_EQ(TabPanelModel::TitleWidth(false, false, false, 168, 183, 200), 148);
    // 72 - 52 = 20 is the narrowest title kept. One pixel less gives 19 and drops to 0, and so
    // does the negative 20 - 52 = -32, so the result is not below zero.
    EXPECT_EQ(TabPanelModel::TitleWidth(false, false, false, 0, 0, 72), 20);
    EXPECT_EQ(TabPanelModel::TitleWidth(false, false, false, 0, 0, 71), 0);
    EXPECT_EQ(TabPanelModel::TitleWidth(false, false, false, 0, 0, 20), 0);
}

// ---------------------------------------------------------------- radio group

TEST(RadioGroupModel, FiveItemsInTwoColumns)
{
    // Items run down the first column before the second one starts. Five items in two columns need
    // three rows, so the second column holds only two.
    const QList<QRect> rects = RadioGroupModel::ButtonRects(5, 2, 250, 118, 16);
    // Has to stop the test on a wrong count, since at() below must not be given an index past the
    // end.
    ASSERT_EQ(rects.size(), 5);
    // width (250-10)/2 = 120; 3 per column; I = 97; height 32; top margin 16 + 1/2 + 1 = 17
    const QRect expected[] = {
        { 8, 17, 120, 32 }, { 8, 49, 120, 32 }, { 8, 81, 120, 32 }, { 128, 17, 120, 32 }, { 128, 49, 120, 32 }
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rects.at(i), expected[i]) << i;
    // The column count is held to 1..16, so it can be used as a divisor. The item index is held
    // between -1 and the last item, which is 2 for three items.
    EXPECT_EQ(RadioGroupModel::ClampColumns(0), 1);
    EXPECT_EQ(RadioGroupModel::ClampColumns(20), 16);
    EXPECT_EQ(RadioGroupModel::ClampItemIndex(7, 3), 2);
    EXPECT_EQ(RadioGroupModel::ClampItemIndex(-4, 3), -1);
}

// ---------------------------------------------------------------- favourite button

TEST(FavButtonModel, HoverColourByTrustLevel)
{
    EXPECT_EQ(FavButtonHoverColor(1), QColor(57, 195, 35));
    EXPECT_EQ(FavButtonHoverColor(3), QColor(255, 255, 0));
    EXPECT_EQ(FavButtonHoverColor(5), QColor(3, 134, 255));
    // An invalid colour is the signal for no change, so a caller has to test isValid() before
    // painting with it.
    EXPECT_FALSE(FavButtonHoverColor(4).isValid()); // keeps its resting colour
    EXPECT_FALSE(FavButtonHoverColor(0).isValid());
}

// The arguments are the window's size, the chooser's size, and the button's left, top and height.
// The chooser goes above the button when window height less chooser height is smaller than top +
// height + 35, and below it otherwise.
TEST(FavButtonModel, IconChooserPlacement)
{
    // 600 high window, 200 high chooser, button at top 380 and 21 high: above it
    EXPECT_EQ(IconChooserPlacement(1024, 600, 300, 200, 100, 380, 21), QPoint(100, 180));
    // room below: at the button's bottom less one pixel
    EXPECT_EQ(IconChooserPlacement(1024, 600, 300, 200, 100, 100, 21), QPoint(100, 120));
    // 600 - 200 = 400 < 344 + 21 + 35 exactly fails: still below at 343
    EXPECT_EQ(IconChooserPlacement(1024, 600, 300, 200, 100, 343, 21).y(), 363);
    // 345 + 21 + 35 = 401 is more than 600 - 200 = 400, so the chooser goes above, at 345 - 200 =
    // 145.
    EXPECT_EQ(IconChooserPlacement(1024, 600, 300, 200, 100, 345, 21).y(), 145);
    // near the right edge: 32 pixels inside
    EXPECT_EQ(IconChooserPlacement(1024, 600, 300, 200, 700, 100, 21).x(), 692);
    // The rightmost place allowed is 1024 - 300 - 32 = 692. A button exactly there is not shifted.
    EXPECT_EQ(IconChooserPlacement(1024, 600, 300, 200, 692, 100, 21).x(), 692);
}

// ---------------------------------------------------------------- window-update lock

TEST(WindowUpdateLock, RedrawSkipRulesOfTheThreeForms)
{
    // Only the addresses of these widgets matter and none is shown, but creating a QWidget still
    // needs a QApplication to exist.
    QWidget mainWindow, tabArea, other;
    using F = TUpdateLockForm;
    struct Row
    {
        F form;
        bool locked;
        QWidget *lockedWindow;
        QWidget *handle;
        bool startingUp;
        // Ticks left of the countdown after start-up. The rows use 5 for a running countdown and
        // -9 for one that is not.
        int postStartup;
        bool skipped;
    };
    // The forms differ in what a lock covers. MainWindow skips only the locked window itself,
    // while the two shared forms skip any handle as long as the flag is up. The countdown works
    // without a lock, and SharedControls ignores it.
    const Row rows[] = {
        // the frozen window is skipped while the flag is up
        { F::MainWindow, true, &tabArea, &tabArea, false, -9, true },
        { F::MainWindow, false, &tabArea, &tabArea, false, -9, false },
        { F::MainWindow, true, &tabArea, &other, false, -9, false },
        { F::MainWindow, true, &tabArea, &mainWindow, false, -9, false },
        { F::SharedOperations, true, &tabArea, &mainWindow, false, -9, true },
        { F::SharedControls, true, &tabArea, &mainWindow, false, -9, true },
        // during start-up the two main forms paint, the shared controls do not
        { F::MainWindow, true, &tabArea, &tabArea, true, -9, false },
        { F::SharedOperations, true, &tabArea, &tabArea, true, -9, false },
        { F::SharedControls, true, &tabArea, &tabArea, true, -9, true },
        // while the post-start-up countdown runs only the main window is painted
        { F::MainWindow, false, nullptr, &other, false, 5, true },
        { F::MainWindow, false, nullptr, &mainWindow, false, 5, false },
        { F::SharedOperations, false, nullptr, &other, false, 5, true },
        { F::SharedControls, false, nullptr, &other, false, 5, false },
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row &r = rows[i];
        // The lock lives in two globals that RedrawIsSkipped reads beside the context, so both are
        // set afresh for each row.
        bWindowUpdateLocked = r.locked;
        hLockedWindow = r.lockedWindow;
        TUpdateLockContext c;
        c.bStartingUp = r.startingUp;
        c.iPostStartupTicksLeft = r.postStartup;
        c.mainWindow = &mainWindow;
        EXPECT_EQ(RedrawIsSkipped(r.form, r.handle, c), r.skipped) << "row " << i;
    }
    // Puts the globals back for the tests that follow. The pointer would otherwise still refer to
    // tabArea, which is destroyed when this test ends.
    bWindowUpdateLocked = false;
    hLockedWindow = nullptr;
}

// ---------------------------------------------------------------- hyperlink memo

TEST(HyperlinkMemo, FindsAddressesWithoutTrailingPunctuation)
{
    // Each address is followed by a different mark, a full stop, a comma and an exclamation mark,
    // and none of them may end up in the match. The question mark inside the first one belongs to
    // it and has to stay.
    const QString text = QStringLiteral("See https://a.example/x?y=1. Or www.example.org, or mailto:me@example.org!");
    const auto found = TRichEditHyperlink::FindURLs(text);
    // Stops here on a wrong count, because the lines below index three entries. Each entry is a
    // start and a length, in the order mid() takes them.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(text.mid(found[0].first, found[0].second), QStringLiteral("https://a.example/x?y=1"));
    EXPECT_EQ(text.mid(found[1].first, found[1].second), QStringLiteral("www.example.org"));
    EXPECT_EQ(text.mid(found[2].first, found[2].second), QStringLiteral("mailto:me@example.org"));
    // The bare scheme name without anything after it is not an address.
    EXPECT_TRUE(TRichEditHyperlink::FindURLs(QStringLiteral("no links here: http")).isEmpty());
}
