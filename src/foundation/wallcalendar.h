#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>

class QComboBox;
class QSpinBox;

// Month arithmetic of the wall calendar (years 1900 to 2099) and the platform's day serials
// (days since 30 December 1899: 2 is 1 January 1900).
namespace CalendarDates {
int DaysInMonth(int year, int month); // 0 outside 1900-2099
bool PreviousMonth(int &year, int &month); // false outside the range and for January 1900
bool NextMonth(int &year, int &month); // false outside the range and for December 2099
int Serial(const QDate &date);
QDate FromSerial(int serial);
// The serial of a day, or that of 1 January 1900 when the date does not exist.
int MakeDate(int month, int year, int day);
} // namespace CalendarDates

enum TCalWeekDay { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
enum class TCalAlignment { Left, Right, Center };

// One day cell: its day number text, its date serial (0 for an unused cell), colours and note.
struct TCalendarCell
{
    QString text;
    int date = 0;
    QColor back;
    QColor textColor;
    QStringList note;
};

// The month model of the calendar: which day goes into which of the 7 x 6 cells.
class TWallCalendarModel
{
public:
    int month = 1;
    int year = 2000;
    TCalWeekDay startDay = Sunday;
    bool showExtraDays = false;
    QColor cellBack = Qt::white;
    QColor cellText = Qt::black;
    std::array<std::array<TCalendarCell, 6>, 7> cells; // [column][day row]
    int leadFirst = 0, leadLast = 0; // day numbers of the previous month shown, 0-0 when none
    int trailFirst = 0, trailLast = 0; // day numbers of the next month shown, 0-0 when none
    int selColumn = 0, selRow = 0; // the selected day cell

    void Fill();
    bool IsExtraDay(int serial) const;
    // The first cell holding `serial`; false when none does.
    bool FindCell(int serial, int &column, int &row) const;
    int SelectedDate() const { return cells[selColumn][selRow].date; }
};

// A month-view calendar: a navigation row (year and month buttons, a month drop-down and a
// year spin edit), a row of weekday names and six rows of day cells with optional notes.
class TWallCalendar : public QWidget
{
    Q_OBJECT
public:
    explicit TWallCalendar(QWidget *parent = nullptr);

    TWallCalendarModel model;

    // Properties.
    TCalWeekDay StartDayofWeek() const { return model.startDay; }
    void setStartDayofWeek(TCalWeekDay day);
    int CalendarYear() const { return model.year; }
    void setCalendarYear(int year);
    int CalendarMonth() const { return model.month; }
    void setCalendarMonth(int month);
    int FixedRowHeight() const { return m_fixedRowHeight; }
    void setFixedRowHeight(int h);
    int DayCellWidth() const { return m_dayCellWidth; }
    void setDayCellWidth(int w);
    int DayCellHeight() const { return m_dayCellHeight; }
    void setDayCellHeight(int h);
    QString DecreaseCalendarCaption = QStringLiteral("         <");
    QString IncreaseCalendarCaption = QStringLiteral("         >");
    QString DecreaseYearCaption = QStringLiteral("        <-");
    QString IncreaseYearCaption = QStringLiteral("        ->");
    bool ShowMonthImages = false;
    bool StretchMonthImages = false;
    QColor CellTextColor() const { return model.cellText; }
    void setCellTextColor(const QColor &c);
    QColor CellBackGroundColor() const { return model.cellBack; }
    void setCellBackGroundColor(const QColor &c);
    QString Version() const { return QStringLiteral("2.1"); }
    bool ShowDayHighlight = true;
    bool ShowCalendarHeader() const { return m_showHeader; }
    void setShowCalendarHeader(bool on);
    bool ShowExtraDays() const { return model.showExtraDays; }
    void setShowExtraDays(bool on);
    QColor ExtraDayColor = QColor(192, 192, 192);
    bool RetainSelectedDay = false;
    QFont CellTextFont;
    QFont DayofWeekFont;
    QFont NavigationFont() const { return m_navigationFont; }
    void setNavigationFont(const QFont &f);
    QPixmap IncreaseCalendarGlyph() const { return m_glyphs[0]; }
    QPixmap DecreaseCalendarGlyph() const { return m_glyphs[1]; }
    QPixmap IncreaseYearGlyph() const { return m_glyphs[2]; }
    QPixmap DecreaseYearGlyph() const { return m_glyphs[3]; }
    void setIncreaseCalendarGlyph(const QPixmap &p) { setGlyph(0, p); }
    void setDecreaseCalendarGlyph(const QPixmap &p) { setGlyph(1, p); }
    void setIncreaseYearGlyph(const QPixmap &p) { setGlyph(2, p); }
    void setDecreaseYearGlyph(const QPixmap &p) { setGlyph(3, p); }
    bool ShowMonthButtons = true;
    bool ShowYearButtons = false;
    bool ShowDateInHint = false;
    TCalAlignment CellTextAlignment = TCalAlignment::Left;
    TCalAlignment DayNumberAlignment = TCalAlignment::Left;
    bool CellWordWrap = true;
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // The twelve month pictures (index 1..12); none unless set.
    void setMonthImage(int month, const QPixmap &picture);

    // Operations.
    bool GoToDate(int serial);
    bool GoToDate(const QDate &date) { return GoToDate(CalendarDates::Serial(date)); }
    bool SelectDateCell(int serial);
    bool GetSelectedDate(int &serial) const;
    bool IsExtraDay(int serial) const { return model.IsExtraDay(serial); }
    void SetCellNote(int column, int dayRow, const QString &text);
    void SetCellColors(int column, int dayRow, const QColor &back, const QColor &text);
    void PreviousMonth();
    void NextMonth();
    void FillCalendar();
    void LayoutHeaderControls();

    // The rectangle of a grid cell (column 0-6, grid row 0-7) and the cell at a point.
    QRect CellRect(int column, int row) const;
    bool CellAt(const QPoint &pos, int &column, int &row) const;
    QComboBox *monthCombo() const { return m_monthCombo; }
    QSpinBox *yearSpin() const { return m_yearSpin; }
    int HintTag() const { return m_hintTag; }

    // Whether the application counts as active for the change events (tests replace it).
    static bool (*IsApplicationActive)();

Q_SIGNALS:
    void OnClickCalendar(int column, int dayRow, int date);
    void OnDoubleClickCalendar(int column, int dayRow, int date);
    void OnChangeMonth(int previousMonth);
    void OnChangeYear(int previousYear);
    void OnIncreaseCalendar(int previousMonth, int previousYear);
    void OnDecreaseCalendar(int previousMonth, int previousYear);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_fixedRowHeight = 25;
    int m_dayCellWidth = 78;
    int m_dayCellHeight = 64;
    bool m_showHeader = true;
    bool m_autoSize = true;
    bool m_stepping = false; // a month button steps: no change events
    bool m_canPaint = false;
    bool m_inResize = false;
    int m_hintTag = -1;
    QFont m_navigationFont;
    std::array<QPixmap, 4> m_glyphs;
    std::array<QPixmap, 13> m_monthImages;
    QPixmap m_backBuffer;
    QComboBox *m_monthCombo = nullptr;
    QSpinBox *m_yearSpin = nullptr;
    QString m_longDateFormat;

    int rowHeight(int row) const;
    void setGlyph(int index, const QPixmap &p);
    void setMonthCore(int month);
    void setYearCore(int year, bool force);
    void DrawMonthImage();
    void handlePress(QMouseEvent *event, bool isDouble);
    void drawCell(QPainter &p, int column, int row, const QRect &r);
    void sizeFromCells();
};
