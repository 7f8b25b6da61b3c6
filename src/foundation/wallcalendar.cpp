/*
 * Shows one month as a grid of eight rows and seven columns that the widget paints itself, with a
 * combo box and a spin box laid over the middle of the top row. The model turns year, month and
 * first weekday into 42 day cells, and painting, clicks and hints read those cells. Month and year
 * changes, whether from the controls, the buttons or a caller, go through setMonthCore and
 * setYearCore, where m_stepping holds back the change signals. Dates travel as serial day numbers,
 * with 0 for no date. Each refill wipes the notes and colours set on single cells, so they must be
 * set again afterwards.
 */
#include "wallcalendar.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolTip>

namespace {

const char *const kMonthNames[] = { "January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December" };
const char *const kDayNames[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

// Day 0 of the serial numbers: 1 January 1900 is 2 and 31 December 2099 is 73050, the limits
// GoToDate checks.
const QDate kSerialBase(1899, 12, 30);

bool inRange(int year)
{
    return year >= 1900 && year <= 2099;
}

// A raised edge around `r` grown by one pixel.
void raisedEdge(QPainter &p, const QRect &cell)
{
    // Grows up and left only, onto the grid line, while the dark lines fall on the cell's own last
    // row and column. The clip in paintEvent leaves room for exactly this.
    const QRect r = cell.adjusted(-1, -1, 0, 0);
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// A bump edge: a raised line inside a sunken one.
void bumpEdge(QPainter &p, const QRect &r)
{
    // drawRect's outline reaches one pixel past the given width and height, hence the extra -1;
    // both outlines stay inside the cell.
    p.setPen(QColor(128, 128, 128));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

int alignFlags(TCalAlignment a)
{
    switch (a) {
    case TCalAlignment::Right:
        return Qt::AlignRight;
    case TCalAlignment::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

bool defaultApplicationActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace

// Shared by all calendars and replaceable, as it is a plain function pointer. OnChangeMonth and
// OnChangeYear are emitted only while it answers true.
bool (*TWallCalendar::IsApplicationActive)() = defaultApplicationActive;

namespace CalendarDates {

// Answers 0 for a month or year out of range. The leap rule is the Gregorian one: February 1900
// has 28 days, February 2000 has 29.
int DaysInMonth(int year, int month)
{
    if (!inRange(year) || month < 1 || month > 12)
        return 0;
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && QDate::isLeapYear(year))
        return 29;
    return days[month - 1];
}

// Steps the caller's values in place, so January 2000 becomes December 1999. At January 1900 it
// answers false and leaves both untouched; NextMonth does the same at December 2099.
bool PreviousMonth(int &year, int &month)
{
    if (!inRange(year) || (year == 1900 && month == 1))
        return false;
    if (month == 1) {
        month = 12;
        --year;
    } else {
        --month;
    }
    return true;
}

bool NextMonth(int &year, int &month)
{
    if (!inRange(year) || (year == 2099 && month == 12))
        return false;
    if (month == 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
    return true;
}

// An invalid date gives 0, which no date from 1900 on can have, so 0 is free to mean "no date".
int Serial(const QDate &date)
{
    return date.isValid() ? int(kSerialBase.daysTo(date)) : 0;
}

QDate FromSerial(int serial)
{
    return kSerialBase.addDays(serial);
}

// Mind the order month, year, day. A date that does not exist, such as 30 February, becomes 1
// January 1900, serial 2.
int MakeDate(int month, int year, int day)
{
    const QDate d(year, month, day);
    return d.isValid() ? Serial(d) : Serial(QDate(1900, 1, 1));
}

} // namespace CalendarDates

// ---------------------------------------------------------------- the month model

void TWallCalendarModel::Fill()
{
    using namespace CalendarDates;
    // 1.
    for (auto &column : cells)
        for (TCalendarCell &c : column) {
            // The selected column and row are not reset here, so after a refill the same cell is
            // selected but may hold another date.
            c.back = cellBack;
            c.textColor = cellText;
            c.date = 0;
            c.note.clear();
            c.text.clear();
        }
    // 2.
    const QDate first(year, month, 1);
    // Qt counts Monday 1 to Sunday 7; the remainder moves Sunday to 0, the numbering kDayNames
    // uses.
    const int firstWeekday = first.dayOfWeek() % 7; // Sunday 0 .. Saturday 6
    // The number of cells before the 1st; adding 7 keeps the difference from going negative. June
    // 2023 begins on a Thursday (4), so with weeks from Monday (1) j is 3; a month beginning on
    // Sunday gives 6.
    const int j = (firstWeekday - int(startDay) + 7) % 7;
    int cell = 0;
    // Cells fill week by week although the array is indexed by column first: cell 9 is column 2,
    // row 1.
    const auto put = [this, &cell](int dayNumber, int serial) {
        TCalendarCell &c = cells[cell % 7][cell / 7];
        c.text = QString::number(dayNumber);
        c.date = serial;
        ++cell;
    };
    // 3.
    int py = year, pm = month;
    leadFirst = leadLast = 0;
    // Without an earlier month (January 1900) the leading cells stay empty and the range stays 0.
    // For June 2023 with j = 3 the days 29 to 31 of May go in.
    if (showExtraDays && j > 0 && PreviousMonth(py, pm)) {
        const int prevDays = DaysInMonth(py, pm);
        for (int d = prevDays - j + 1; d <= prevDays; ++d)
            put(d, MakeDate(pm, py, d));
        leadFirst = prevDays - j + 1;
        leadLast = prevDays;
    }
    // 4.
    cell = j;
    const int days = DaysInMonth(year, month);
    for (int d = 1; d <= days; ++d)
        put(d, MakeDate(month, year, d));
    // 5.
    int ny = year, nm = month;
    trailFirst = trailLast = 0;
    if (showExtraDays && NextMonth(ny, nm)) {
        int d = 1;
        // A month takes at most 6 + 31 = 37 cells, so it fits and some always remain. June 2023
        // ends at cell 33, leaving room for 1 to 9 July.
        while (cell < 42) {
            put(d, MakeDate(nm, ny, d));
            ++d;
        }
        if (d > 1) {
            trailFirst = 1;
            trailLast = d - 1;
        }
    }
}

// Judges by date, not by cell: the serial must lie in a neighbouring month and within the day
// range the last Fill recorded. A range starting at 0 means that no such days were put in.
bool TWallCalendarModel::IsExtraDay(int serial) const
{
    if (!showExtraDays)
        return false;
    const QDate d = CalendarDates::FromSerial(serial);
    int py = year, pm = month;
    if (CalendarDates::PreviousMonth(py, pm) && d.year() == py && d.month() == pm && d.day() >= leadFirst &&
        d.day() <= leadLast && leadFirst > 0)
        return true;
    int ny = year, nm = month;
    if (CalendarDates::NextMonth(ny, nm) && d.year() == ny && d.month() == nm && d.day() >= trailFirst &&
        d.day() <= trailLast && trailFirst > 0)
        return true;
    return false;
}

// Searches week by week and leaves column and row unset on failure. Serial 0 would match the first
// empty cell.
bool TWallCalendarModel::FindCell(int serial, int &column, int &row) const
{
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            if (cells[c][r].date == serial) {
                column = c;
                row = r;
                return true;
            }
    return false;
}

// ---------------------------------------------------------------- the control

TWallCalendar::TWallCalendar(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, mouse moves would arrive only while a button is held, and the notes' hints
    // would not follow the mouse.
    setMouseTracking(true);
    // paintEvent covers the whole widget itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    CellTextFont = font();
    DayofWeekFont = font();
    m_navigationFont = font();
    m_longDateFormat = QLocale::system().dateFormat(QLocale::LongFormat);
    model.Fill();
    m_canPaint = true;

    // The window's creation: header controls, layout, the month and its 1st selected.
    m_monthCombo = new QComboBox(this);
    for (const char *name : kMonthNames)
        m_monthCombo->addItem(QString::fromLatin1(name));
    m_monthCombo->setMaxVisibleItems(12);
    m_monthCombo->setFont(m_navigationFont);
    m_monthCombo->setCurrentIndex(model.month - 1);
    // `activated` reports only the user's choice, so the setCurrentIndex in setMonthCore does not
    // come back here.
    connect(m_monthCombo, &QComboBox::activated, this, [this](int index) { setCalendarMonth(index + 1); });

    m_yearSpin = new QSpinBox(this);
    m_yearSpin->setRange(1900, 2099);
    m_yearSpin->setFont(m_navigationFont);
    m_yearSpin->setValue(model.year);
    // valueChanged also fires when code sets the value; the m_stepping test and the comparison
    // with the model stop such a change from setting the year a second time.
    connect(m_yearSpin, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_stepping && inRange(value) && value != model.year)
            setCalendarYear(value);
    });
    connect(m_yearSpin, &QSpinBox::editingFinished, this, [this] {
        const QString text = m_yearSpin->cleanText().trimmed();
        if (text.isEmpty()) {
            // An emptied field means 1900, and the force flag refills the calendar even when the
            // year already is 1900.
            setYearCore(1900, true);
            return;
        }
        // Values in range have already arrived through valueChanged, so only those outside are
        // handled here; text that is no number converts to 0 and counts as below 1900.
        const int value = text.toInt();
        if (value < 1900)
            setCalendarYear(1900);
        else if (value > 2099)
            setCalendarYear(2099);
    });
    sizeFromCells();
    LayoutHeaderControls();
    FillCalendar();
    // Has to follow the fill, since the selection looks the date up in the filled cells.
    SelectDateCell(CalendarDates::MakeDate(model.month, model.year, 1));
}

// Rows 0 and 1 are the navigation bar and the weekday names, rows 2 to 7 the weeks.
int TWallCalendar::rowHeight(int row) const
{
    if (row <= 1)
        return m_showHeader ? m_fixedRowHeight : 0;
    return m_dayCellHeight;
}

QRect TWallCalendar::CellRect(int column, int row) const
{
    int y = 0;
    // Each row above adds its grid line even when its height is 0: with header rows of 25 the
    // first week starts at y = 52, with the header hidden at y = 2.
    for (int r = 0; r < row; ++r)
        y += rowHeight(r) + 1;
    return QRect(column * (m_dayCellWidth + 1), y, m_dayCellWidth, rowHeight(row));
}

// A point on a grid line belongs to no cell and answers false, as does one in a hidden header row,
// whose rectangle is empty.
bool TWallCalendar::CellAt(const QPoint &pos, int &column, int &row) const
{
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 7; ++c)
            if (CellRect(c, r).contains(pos)) {
                column = c;
                row = r;
                return true;
            }
    return false;
}

void TWallCalendar::sizeFromCells()
{
    // With automatic sizing the cells follow the widget, in resizeEvent, and not the widget the
    // cells.
    if (m_autoSize)
        return;
    // resize() can deliver its event at once; the flag makes resizeEvent leave early, as it would
    // otherwise call LayoutHeaderControls and so come back here.
    m_inResize = true;
    resize(7 * m_dayCellWidth + 8 + 3, 6 * m_dayCellHeight + 2 * m_fixedRowHeight + 7 + 4);
    m_inResize = false;
}

void TWallCalendar::LayoutHeaderControls()
{
    // Setters and resize events may come before the constructor has made the controls.
    if (!m_monthCombo)
        return;
    sizeFromCells();
    const QRect monthCell = CellRect(2, 0);
    // The combo box spans columns 2 and 3, the spin box takes column 4; drawCell paints just a
    // plain background beneath them.
    m_monthCombo->setGeometry(monthCell.x(), monthCell.y(), monthCell.width() * 2, monthCell.height());
    const QRect yearCell = CellRect(4, 0);
    m_yearSpin->setGeometry(yearCell.x(), yearCell.y(), yearCell.width(), qMax(0, yearCell.height() - 1));
    m_monthCombo->setVisible(m_showHeader);
    m_yearSpin->setVisible(m_showHeader);
}

void TWallCalendar::FillCalendar()
{
    model.Fill();
    update();
}

void TWallCalendar::setStartDayofWeek(TCalWeekDay day)
{
    model.startDay = day;
    FillCalendar();
}

void TWallCalendar::setShowExtraDays(bool on)
{
    model.showExtraDays = on;
    FillCalendar();
}

void TWallCalendar::setCellTextColor(const QColor &c)
{
    model.cellText = c;
    FillCalendar();
}

void TWallCalendar::setCellBackGroundColor(const QColor &c)
{
    model.cellBack = c;
    FillCalendar();
}

void TWallCalendar::setFixedRowHeight(int h)
{
    // Zero or less stands for the usual 25.
    m_fixedRowHeight = h <= 0 ? 25 : h;
    LayoutHeaderControls();
    update();
}

void TWallCalendar::setDayCellWidth(int w)
{
    m_dayCellWidth = w;
    LayoutHeaderControls();
    update();
}

void TWallCalendar::setDayCellHeight(int h)
{
    m_dayCellHeight = h;
    setFixedRowHeight(m_fixedRowHeight);
}

void TWallCalendar::setShowCalendarHeader(bool on)
{
    m_showHeader = on;
    // Showing the header sets its rows to 25, whatever height was set before.
    m_fixedRowHeight = on ? 25 : 0;
    LayoutHeaderControls();
    update();
}

void TWallCalendar::setNavigationFont(const QFont &f)
{
    m_navigationFont = f;
    if (m_monthCombo) {
        m_monthCombo->setFont(f);
        m_yearSpin->setFont(f);
    }
    update();
}

void TWallCalendar::setAutoSize(bool on)
{
    m_autoSize = on;
    LayoutHeaderControls();
}

void TWallCalendar::setGlyph(int index, const QPixmap &p)
{
    QPixmap glyph = p;
    // An oversized glyph is cut to its top left part, not scaled, by the cell size at this moment.
    // drawCell uses index 0 for the next month, 1 for the previous month, 2 for the next year and
    // 3 for the previous year.
    if (!glyph.isNull() && (glyph.width() > m_dayCellWidth || glyph.height() > m_fixedRowHeight))
        glyph = glyph.copy(0, 0, qMin(glyph.width(), m_dayCellWidth), qMin(glyph.height(), m_fixedRowHeight));
    m_glyphs[index] = glyph;
    update();
}

void TWallCalendar::setMonthImage(int month, const QPixmap &picture)
{
    if (month < 1 || month > 12)
        return;
    m_monthImages[month] = picture;
    DrawMonthImage();
    update();
}

void TWallCalendar::setCalendarMonth(int month)
{
    if (month < 1 || month > 12)
        return;
    setMonthCore(month);
}

void TWallCalendar::setMonthCore(int month)
{
    // The shown month returns early, without a refill, so the notes in the cells survive.
    if (month == model.month)
        return;
    // The day must be read before the model changes, because the refill gives the selected cell
    // another date. 0 means there is nothing to restore.
    int retained = 0;
    if (RetainSelectedDay && model.SelectedDate() != 0)
        retained = CalendarDates::FromSerial(model.SelectedDate()).day();
    const int previous = model.month;
    model.month = month;
    if (m_monthCombo)
        m_monthCombo->setCurrentIndex(month - 1);
    FillCalendar();
    DrawMonthImage();
    // A press on a month button sets m_stepping and emits its own signal instead. The argument is
    // the month left behind; the new one is already in the model.
    if (IsApplicationActive() && !m_stepping)
        Q_EMIT OnChangeMonth(previous);
    // The day is cut to the new month's length: the 31st of January goes to the 28th in February
    // 2023.
    if (retained > 0)
        SelectDateCell(CalendarDates::MakeDate(model.month, model.year,
                                               qMin(retained, CalendarDates::DaysInMonth(model.year, model.month))));
}

void TWallCalendar::setCalendarYear(int year)
{
    setYearCore(year, false);
}

void TWallCalendar::setYearCore(int year, bool force)
{
    if (year == model.year && !force)
        return;
    int retained = 0;
    if (RetainSelectedDay && model.SelectedDate() != 0)
        retained = CalendarDates::FromSerial(model.SelectedDate()).day();
    // A year out of range moves to the nearer limit: 1850 gives 1900, 2150 gives 2099.
    if (!inRange(year))
        year = year > 1899 ? 2099 : 1900;
    const int previous = model.year;
    model.year = year;
    if (m_yearSpin && m_yearSpin->value() != year) {
        // Saved and put back, not simply cleared, because a month button that crosses a year's end
        // has already set it.
        const bool wasStepping = m_stepping;
        m_stepping = true; // the spin box's own change must not set the year again
        m_yearSpin->setValue(year);
        m_stepping = wasStepping;
    }
    FillCalendar();
    if (IsApplicationActive() && !m_stepping)
        Q_EMIT OnChangeYear(previous);
    // Only 29 February can shrink here: from 2024 to 2023 it becomes the 28th.
    if (retained > 0)
        SelectDateCell(CalendarDates::MakeDate(model.month, model.year,
                                               qMin(retained, CalendarDates::DaysInMonth(model.year, model.month))));
}

void TWallCalendar::PreviousMonth()
{
    // The step is tried on copies, so at January 1900 nothing changes. The year is set before the
    // month: from January 2023 the calendar passes through January 2022 to December 2022.
    int y = model.year, m = model.month;
    if (!CalendarDates::PreviousMonth(y, m))
        return;
    if (y != model.year)
        setCalendarYear(y);
    setCalendarMonth(m);
}

void TWallCalendar::NextMonth()
{
    int y = model.year, m = model.month;
    if (!CalendarDates::NextMonth(y, m))
        return;
    if (y != model.year)
        setCalendarYear(y);
    setCalendarMonth(m);
}

bool TWallCalendar::GoToDate(int serial)
{
    if (serial < 2 || serial > 73050)
        return false;
    const QDate d = CalendarDates::FromSerial(serial);
    setCalendarMonth(d.month());
    setCalendarYear(d.year());
    // Comes last because SelectDateCell accepts only dates of the shown month, and because the two
    // setters may have reselected a retained day.
    SelectDateCell(serial);
    return true;
}

bool TWallCalendar::SelectDateCell(int serial)
{
    const QDate d = CalendarDates::FromSerial(serial);
    // Refuses the neighbouring months' days although FindCell could find them in the grid. On
    // false the old selection stays.
    if (d.year() != model.year || d.month() != model.month)
        return false;
    int c, r;
    if (!model.FindCell(serial, c, r))
        return false;
    model.selColumn = c;
    model.selRow = r;
    update();
    return true;
}

// Leaves `serial` untouched when the selected cell is empty. A click can select a neighbouring
// month's day, so the date need not lie in the shown month.
bool TWallCalendar::GetSelectedDate(int &serial) const
{
    const int date = model.SelectedDate();
    if (date == 0)
        return false;
    serial = date;
    return true;
}

// Day rows count from 0 at the first week, without the two header rows. The note belongs to the
// cell and not to its date.
void TWallCalendar::SetCellNote(int column, int dayRow, const QString &text)
{
    if (column < 0 || column > 6 || dayRow < 0 || dayRow > 5)
        return;
    model.cells[column][dayRow].note = text.split(QLatin1Char('\n'));
    update();
}

void TWallCalendar::SetCellColors(int column, int dayRow, const QColor &back, const QColor &text)
{
    if (column < 0 || column > 6 || dayRow < 0 || dayRow > 5)
        return;
    model.cells[column][dayRow].back = back;
    model.cells[column][dayRow].textColor = text;
    update();
}

void TWallCalendar::DrawMonthImage()
{
    const QPixmap &picture = m_monthImages[model.month];
    // The buffer shows only under a month's picture; a month without one keeps none (the
    // cells fill themselves), which spares a calendar that never shows a picture its size
    // in pixels.
    if (picture.isNull()) {
        m_backBuffer = QPixmap();
        return;
    }
    const QSize dayArea(7 * (m_dayCellWidth + 1), 6 * (m_dayCellHeight + 1));
    // The spare pixels cover cells read beyond the day area: with a header height of 0 the last
    // week reaches one pixel below it.
    m_backBuffer = QPixmap(dayArea + QSize(20, 20));
    m_backBuffer.fill(model.cellBack);
    if (!ShowMonthImages)
        return;
    QPainter p(&m_backBuffer);
    // Stretched, the picture fills the day area. Otherwise one too large in either direction is
    // cut from its top left corner, and a smaller one is centred: 200 pixels in an area of 287
    // start at 43.
    if (StretchMonthImages) {
        p.drawPixmap(QRect(QPoint(0, 0), dayArea), picture);
    } else if (picture.width() > dayArea.width() || picture.height() > dayArea.height()) {
        p.drawPixmap(0, 0, picture, 0, 0, dayArea.width(), dayArea.height());
    } else {
        p.drawPixmap((dayArea.width() - picture.width()) / 2, (dayArea.height() - picture.height()) / 2, picture);
    }
}

void TWallCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_inResize)
        return;
    if (m_autoSize) {
        // Reverses the sum in sizeFromCells: a height of 300 with header rows of 25 leaves 239,
        // cut to 234, so each week gets 39. Sizes too small for one pixel per cell leave the old
        // cell size.
        int n = height() - 2 * m_fixedRowHeight - 7 - 4;
        if (n >= 6) {
            n -= n % 6;
            m_dayCellHeight = n / 6;
            int m = width() - 8 - 3;
            if (m >= 7) {
                m -= m % 7;
                m_dayCellWidth = m / 7;
            }
        }
    }
    // Follows the new cell size, on which the buffer's dimensions depend.
    DrawMonthImage();
    LayoutHeaderControls();
}

void TWallCalendar::handlePress(QMouseEvent *event, bool isDouble)
{
    int column, row;
    if (!CellAt(event->position().toPoint(), column, row))
        return;
    // Kept from before the step, as the month buttons' signals report the month that was left.
    const int shownMonth = model.month, shownYear = model.year;
    if (row == 0) {
        if (column == 1 && ShowMonthButtons) {
            // Holds back OnChangeMonth and OnChangeYear during the step, so a receiver hears only
            // OnDecreaseCalendar. That one is emitted even at January 1900, where the month stays.
            m_stepping = true;
            PreviousMonth();
            m_stepping = false;
            Q_EMIT OnDecreaseCalendar(shownMonth, shownYear);
        } else if (column == 5 && ShowMonthButtons) {
            m_stepping = true;
            NextMonth();
            m_stepping = false;
            Q_EMIT OnIncreaseCalendar(shownMonth, shownYear);
        } else if (column == 0 && ShowYearButtons) {
            // m_stepping stays off for the year buttons, so the change is reported through
            // OnChangeYear.
            if (model.year != 1900)
                setCalendarYear(model.year - 1);
        } else if (column == 6 && ShowYearButtons) {
            if (model.year != 2099)
                setCalendarYear(model.year + 1);
        }
        return;
    }
    if (row >= 2 && event->button() == Qt::LeftButton) {
        const int dayRow = row - 2;
        const int date = model.cells[column][dayRow].date;
        model.selColumn = column; // the grid's own handling selects the cell
        model.selRow = dayRow;
        update();
        // An empty cell becomes selected but emits nothing.
        if (date == 0)
            return;
        // Qt sends the first press of a double click as an ordinary one, so OnClickCalendar has
        // already been emitted for it.
        if (isDouble)
            Q_EMIT OnDoubleClickCalendar(column, dayRow, date);
        else
            Q_EMIT OnClickCalendar(column, dayRow, date);
    }
}

void TWallCalendar::mousePressEvent(QMouseEvent *event)
{
    handlePress(event, false);
}

void TWallCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    handlePress(event, true);
}

void TWallCalendar::mouseMoveEvent(QMouseEvent *event)
{
    int column, row;
    QString hint;
    int tag = -1;
    if (CellAt(event->position().toPoint(), column, row) && row >= 2) {
        const TCalendarCell &cell = model.cells[column][row - 2];
        const QString note = cell.note.join(QLatin1Char('\n')).trimmed();
        if (!note.isEmpty()) {
            hint = note;
            if (ShowDateInHint && cell.date != 0)
                hint = QLocale::system().toString(CalendarDates::FromSerial(cell.date), m_longDateFormat) +
                    QLatin1Char('\n') + note;
            // Distinct for each cell, as rows stay far below 65535; -1 is left for "no hint".
            tag = row + column * 65535;
        }
    }
    if (hint.isEmpty()) {
        m_hintTag = -1;
        setToolTip(QString());
        return;
    }
    // Moving within a cell keeps its tip; a note changed meanwhile gives a different text and
    // passes on.
    if (tag == m_hintTag && hint == toolTip())
        return;
    // Takes down the tip of the cell just left, so its text does not linger over the new one.
    QToolTip::hideText();
    m_hintTag = tag;
    setToolTip(hint);
}

void TWallCalendar::drawCell(QPainter &p, int column, int row, const QRect &r)
{
    const QColor fixedColor = palette().color(QPalette::Button);
    if (row == 0 && column >= 2 && column <= 4) {
        p.fillRect(r, fixedColor);
        raisedEdge(p, r);
        return;
    }
    if (row >= 2) {
        const TCalendarCell &cell = model.cells[column][row - 2];
        const QPixmap &picture = m_monthImages[model.month];
        if (ShowMonthImages && !picture.isNull() && !m_backBuffer.isNull()) {
            QRect src = r;
            if (m_fixedRowHeight != 0)
                src.translate(0, -(2 * m_fixedRowHeight + 1));
            p.drawPixmap(r, m_backBuffer, src);
        } else {
            p.fillRect(r, cell.back);
        }
        if (!cell.text.isEmpty()) {
            p.setFont(CellTextFont);
            // The extra-day colour takes precedence over a colour set for the cell.
            p.setPen(model.showExtraDays && model.IsExtraDay(cell.date) ? ExtraDayColor : cell.textColor);
            const QRect textRect = r.adjusted(3, 0, -3, 0);
            p.drawText(textRect, alignFlags(DayNumberAlignment) | Qt::AlignTop | Qt::TextSingleLine, cell.text);
            const QString note = cell.note.join(QLatin1Char('\n')).trimmed();
            if (!note.isEmpty()) {
                int flags = alignFlags(CellTextAlignment) | Qt::AlignTop;
                if (CellWordWrap)
                    flags |= Qt::TextWordWrap;
                // The leading line break leaves the first line to the day number, which is drawn
                // in the same rectangle.
                p.drawText(textRect, flags, QStringLiteral("\n") + note);
            }
        }
    } else {
        p.fillRect(r, fixedColor);
        QPixmap glyph;
        QString text;
        bool shown = true;
        if (row == 1) {
            // With weeks from Monday (1), column 6 gives (1 + 6) % 7 = 0, Sunday.
            text = QString::fromLatin1(kDayNames[(int(model.startDay) + column) % 7]);
            p.setFont(DayofWeekFont);
        } else {
            p.setFont(m_navigationFont);
            switch (column) {
            case 0:
                shown = ShowYearButtons;
                glyph = m_glyphs[3];
                text = DecreaseYearCaption;
                break;
            case 1:
                shown = ShowMonthButtons;
                glyph = m_glyphs[1];
                text = DecreaseCalendarCaption;
                break;
            case 5:
                shown = ShowMonthButtons;
                glyph = m_glyphs[0];
                text = IncreaseCalendarCaption;
                break;
            // Only column 6 gets here, since columns 2 to 4 of the top row returned at the start.
            default:
                shown = ShowYearButtons;
                glyph = m_glyphs[2];
                text = IncreaseYearCaption;
                break;
            }
        }
        if (shown) {
            if (!glyph.isNull()) {
                p.drawPixmap(r.x() + (r.width() - glyph.width()) / 2, r.y() + (r.height() - glyph.height()) / 2, glyph);
            } else {
                p.setPen(Qt::black);
                p.drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            }
        }
        raisedEdge(p, r);
    }
    // Drawn last so that neither the picture nor the text covers it.
    if (ShowDayHighlight && row >= 2 && column == model.selColumn && row - 2 == model.selRow)
        bumpEdge(p, r);
}

void TWallCalendar::paintEvent(QPaintEvent *)
{
    if (!m_canPaint)
        return;
    QPainter p(this);
    // The cells leave one pixel free between them, and this colour shows through there as the
    // grid.
    p.fillRect(rect(), QColor(160, 160, 160)); // the grid lines
    for (int row = 0; row < 8; ++row) {
        if (rowHeight(row) <= 0)
            continue;
        for (int column = 0; column < 7; ++column) {
            const QRect r = CellRect(column, row);
            p.save();
            // One pixel more above and to the left admits raisedEdge's white lines, while long
            // text cannot run into the next cell. The save and restore around it also undo the
            // font and pen that drawCell sets.
            p.setClipRect(r.adjusted(-1, -1, 0, 0));
            drawCell(p, column, row, r);
            p.restore();
        }
    }
}
