/*
 * Holds a clock time as text with fixed character positions and edits it in place. The key filter,
 * the field step and the conversions are plain functions on a text; the edit passes them its
 * current text and writes the result back. Arrow keys and the spin button meet in step(), while
 * typed characters go through FilterKey. GetTime reads the text, and m_time keeps just the last
 * value given to SetTime. setText moves the caret to the end, so it is put back after a change in
 * place.
 */
#include "timeedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace TimeEditModel {

// Judges a key by the caret position, not by the neighbouring characters: on a 24-hour clock "2"
// and then "9" are both accepted as hours, and ParseTime finds no valid time in such a text.
KeyResult FilterKey(const QString &text, int caret, QChar key, TTimeFormat format)
{
    KeyResult r;
    const ushort c = key.unicode();
    const bool digit = c >= '0' && c <= '9';
    QChar written = key;
    bool allowed = true;
    switch (caret) {
    case 0:
        // The tens of the hours: up to 2, and only up to 1 on a 12-hour clock.
        allowed = c >= '0' && c <= (format == HOUR_12 ? '1' : '2');
        break;
    case 1:
    case 4:
    case 7:
        allowed = digit;
        break;
    case 2:
    case 5:
        // Any key typed on a separator writes the separator, so the caret moves past it and the
        // key itself is not kept.
        written = QLatin1Char(':');
        break;
    case 3:
    case 6:
        allowed = c >= '0' && c <= '5';
        break;
    case 8:
        written = QLatin1Char(' ');
        break;
    case 9:
        if (c == 'a' || c == 'A')
            written = QLatin1Char('A');
        else if (c == 'p' || c == 'P')
            written = QLatin1Char('P');
        else
            allowed = false;
        break;
    case 10:
        if (c == 'm' || c == 'M')
            written = QLatin1Char('M');
        else
            allowed = false;
        break;
    default:
        break;
    }
    if (!allowed)
        return r;
    r.key = written;
    if (caret < text.size()) {
        r.action = KeyResult::Replace; // the text never grows in the middle
        return r;
    }
    // The caret is at the end here. "hh:mm:ss AM" has 11 characters, so a text of that length is
    // full.
    r.action = text.size() > 10 ? KeyResult::Refuse : KeyResult::Insert;
    return r;
}

namespace {

QChar shifted(QChar c, int by)
{
    return QChar(ushort(c.unicode() + by));
}

// Minutes and seconds, and the hours of a 24-hour clock: wrap from `top` to "00" and back.
QString stepTwoDigits(const QString &field, bool up, const QString &top)
{
    QString f = field;
    if (up) {
        if (f == top)
            return QStringLiteral("00");
        // Carry into the tens: "19" becomes "20". The borrow further down turns "20" back into
        // "19".
        if (f.at(1) == QLatin1Char('9')) {
            f[1] = QLatin1Char('0');
            f[0] = shifted(f.at(0), 1);
        } else {
            f[1] = shifted(f.at(1), 1);
        }
    } else {
        if (f == QLatin1String("00"))
            return top;
        if (f.at(1) == QLatin1Char('0')) {
            f[1] = QLatin1Char('9');
            f[0] = shifted(f.at(0), -1);
        } else {
            f[1] = shifted(f.at(1), -1);
        }
    }
    return f;
}

} // namespace

// Picks the field from the caret: 0 and 1 are the hours, 3 and 4 the minutes, 6 and 7 the seconds.
// On a separator, in the AM/PM part or at the end of the text nothing changes and `changed` stays
// false.
StepResult Step(const QString &text, int caret, bool up, TTimeFormat format)
{
    StepResult r { text, caret, false };
    if (text.isEmpty() || caret >= text.size())
        return r;
    int start;
    if (caret == 0 || caret == 1)
        start = 0;
    else if (caret == 3 || caret == 4)
        start = 3;
    else if (caret == 6 || caret == 7)
        start = 6;
    else
        return r;
    // A half-typed field, as in "12:3", has no second digit to step.
    if (text.size() < start + 2)
        return r;
    const QString field = text.mid(start, 2);
    QString next;
    bool toggle = false;
    // Minutes and seconds wrap by themselves: 59 goes to 00 without touching the field before. The
    // caret lands on the field's second digit; for the hours it stays where it was.
    if (start > 0) {
        next = stepTwoDigits(field, up, QStringLiteral("59"));
        r.caret = start + 1;
    } else if (format == HOUR_12) {
        // The half of the day changes between 11 and 12: 11 AM steps up to 12 PM (noon) and
        // 12 PM steps down to 11 AM; 12 and 01 follow each other within the same half.
        if (up) {
            if (field == QLatin1String("12"))
                next = QStringLiteral("01");
            else if (field == QLatin1String("11")) {
                next = QStringLiteral("12");
                toggle = true;
            } else if (field == QLatin1String("09"))
                next = QStringLiteral("10");
            else
                next = QString(field.at(0)) + shifted(field.at(1), 1);
        } else {
            if (field == QLatin1String("01"))
                next = QStringLiteral("12");
            else if (field == QLatin1String("12")) {
                next = QStringLiteral("11");
                toggle = true;
            } else if (field == QLatin1String("10"))
                next = QStringLiteral("09");
            else
                next = QString(field.at(0)) + shifted(field.at(1), -1);
        }
    } else {
        next = stepTwoDigits(field, up, QStringLiteral("23"));
    }
    r.text.replace(start, 2, next);
    // "11:59:30 AM" going up becomes "12:59:30 PM". In a text too short to have position 9 only
    // the hour changes.
    if (toggle && r.text.size() > 9) {
        if (r.text.at(9) == QLatin1Char('A'))
            r.text[9] = QLatin1Char('P');
        else if (r.text.at(9) == QLatin1Char('P'))
            r.text[9] = QLatin1Char('A');
    }
    r.changed = true;
    return r;
}

QString FormatTime(const QTime &time, TTimeFormat format)
{
    // With "AP" in the pattern "hh" means the 12-hour clock. Both patterns write two digits per
    // field, which keeps the positions that FilterKey and Step rely on.
    return time.toString(format == HOUR_12 ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("hh:mm:ss"));
}

// Needs no format: setTimeFormat relies on this to read the text still written in the old one. The
// first pattern that gives a valid time wins.
QTime ParseTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *pattern : { "hh:mm:ss AP", "h:mm:ss AP", "hh:mm:ss", "h:mm:ss", "hh:mm AP", "hh:mm" }) {
        const QTime time = QTime::fromString(t, QLatin1String(pattern));
        if (time.isValid())
            return time;
    }
    return QTime();
}

} // namespace TimeEditModel

// ---------------------------------------------------------------- spin button

TTimeEditSpinButton::TTimeEditSpinButton(QWidget *parent)
    : QWidget(parent)
{
    // As a child of a line edit it would otherwise show the text cursor.
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TTimeEditSpinButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int half = height() / 2;
    const QRect upper(0, 0, width(), half);
    const QRect lower(0, half, width(), height() - half);
    for (int i = 0; i < 2; ++i) {
        const QRect r = i == 0 ? upper : lower;
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.state |= (m_pressed == i + 1) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
        opt.rect = r.adjusted(2, 1, -2, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &opt, &p, this);
    }
}

void TTimeEditSpinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Splits at the same height as paintEvent. The step happens on the press; the release only
    // redraws the button as raised.
    m_pressed = event->position().y() < height() / 2 ? 1 : 2;
    update();
    if (m_pressed == 1)
        Q_EMIT upClicked();
    else
        Q_EMIT downClicked();
}

void TTimeEditSpinButton::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = 0;
    update();
}

// ---------------------------------------------------------------- the edit

TTimeEdit::TTimeEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_spin = new TTimeEditSpinButton(this);
    m_spin->resize(15, height());
    m_spin->show();
    connect(m_spin, &TTimeEditSpinButton::upClicked, this, &TTimeEdit::UpClick);
    connect(m_spin, &TTimeEditSpinButton::downClicked, this, &TTimeEdit::DownClick);
    m_format = HOUR_24;
    SetTime(QDateTime::currentDateTime());
    setTimeFormat(HOUR_24);
    placeSpinButton();
}

TTimeEdit::~TTimeEdit() = default;

QTime TTimeEdit::GetTime() const
{
    const QTime t = TimeEditModel::ParseTime(text());
    return t.isValid() ? t : QTime(0, 0, 0);
}

void TTimeEdit::SetTime(const QDateTime &time)
{
    if (time != m_time)
        m_time = time;
    // Written even when the time equals m_time, because typing and stepping change the text
    // without changing m_time.
    setText(m_time.isValid() ? TimeEditModel::FormatTime(m_time.time(), m_format) : QString());
}

void TTimeEdit::setTimeFormat(TTimeFormat format)
{
    m_format = format;
    // GetTime gives midnight for an empty or invalid text, so a format change then shows
    // "00:00:00" or "12:00:00 AM".
    setText(TimeEditModel::FormatTime(GetTime(), format));
}

void TTimeEdit::step(bool up)
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    const TimeEditModel::StepResult r = TimeEditModel::Step(text(), cursorPosition(), up, m_format);
    if (!r.changed)
        return;
    setText(r.text);
    setCursorPosition(r.caret);
}

void TTimeEdit::UpClick()
{
    step(true);
}

void TTimeEdit::DownClick()
{
    step(false);
}

void TTimeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up) {
        UpClick();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Down) {
        DownClick();
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Ctrl and Alt combinations go to QLineEdit, which keeps its shortcuts working. Backspace is
    // not printable, so it is recognised by its key.
    const bool isCharacter = typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        (typed.at(0).isPrint() || event->key() == Qt::Key_Backspace);
    if (!isCharacter || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar key = event->key() == Qt::Key_Backspace ? QChar(8) : typed.at(0);
    const int caret = cursorPosition();
    const TimeEditModel::KeyResult r = TimeEditModel::FilterKey(text(), caret, key, m_format);
    switch (r.action) {
    case TimeEditModel::KeyResult::Refuse:
        event->accept();
        return;
    // Typing 5 at caret 3 of "12:34:56" gives "12:54:56" with the caret at 4.
    case TimeEditModel::KeyResult::Replace: {
        QString t = text();
        t[caret] = r.key;
        setText(t);
        setCursorPosition(caret + 1);
        event->accept();
        return;
    }
    case TimeEditModel::KeyResult::Insert:
        if (r.key == QChar(8)) {
            QLineEdit::keyPressEvent(event);
        } else {
            insert(QString(r.key));
            event->accept();
        }
        return;
    }
}

int TTimeEdit::MinimumHeightForFont() const
{
    const int fontHeight = fontMetrics().height();
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    // Two fonts of height 16 give 4 + 16 + 4 + 2 = 26. The smaller height sets the extra quarter,
    // so an edit font larger than the system font does not raise that part.
    return 4 * 1 + fontHeight + qMin(systemHeight, fontHeight) / 4 + 2;
}

void TTimeEdit::placeSpinButton()
{
    if (!m_spin)
        return;
    const int bw = m_spin->width();
    // A width of 100 puts the 15-pixel button at 80, 5 short of the edge. The text margin of 17
    // then keeps the digits from running under it.
    m_spin->setGeometry(width() - bw - 5, 0, bw, qMax(0, height() - 5));
    setTextMargins(0, 0, bw + 2, 0);
}

void TTimeEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    if (m_resizing)
        return;
    const int minHeight = MinimumHeightForFont();
    if (height() < minHeight) {
        m_resizing = true;
        resize(width(), minHeight);
        m_resizing = false;
        return;
    }
    placeSpinButton();
}
