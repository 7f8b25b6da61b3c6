#pragma once

#include <QDateTime>
#include <QLineEdit>

// The clock-time edit: fixed character positions "hh:mm:ss" or "hh:mm:ss AM", typing that
// overwrites in place and is filtered by position, and a spin button (or the arrow keys) that
// steps the hours, minutes or seconds under the caret.

enum TTimeFormat { HOUR_12, HOUR_24 };

namespace TimeEditModel {

struct KeyResult
{
    enum Action { Refuse, Replace, Insert } action = Refuse;
    QChar key; // the key as written
};
// What a typed key does with the caret at `caret` (0-based, before the character).
KeyResult FilterKey(const QString &text, int caret, QChar key, TTimeFormat format);

struct StepResult
{
    QString text;
    int caret = 0;
    bool changed = false;
};
// One step up or down of the field under the caret.
StepResult Step(const QString &text, int caret, bool up, TTimeFormat format);

// The text of a time in the format, and back; an invalid text gives an invalid time.
QString FormatTime(const QTime &time, TTimeFormat format);
QTime ParseTime(const QString &text);

} // namespace TimeEditModel

// The spin button pair at the edit's right edge.
class TTimeEditSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TTimeEditSpinButton(QWidget *parent = nullptr);

Q_SIGNALS:
    void upClicked();
    void downClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_pressed = 0; // 1 upper half, 2 lower half
};

class TTimeEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TTimeEdit(QWidget *parent = nullptr);
    ~TTimeEdit() override;

    // The time in the text; midnight (the zero time) when the text is not a valid time.
    QTime GetTime() const;
    // A null date-time empties the text.
    void SetTime(const QDateTime &time);
    TTimeFormat TimeFormat() const { return m_format; }
    void setTimeFormat(TTimeFormat format);
    void UpClick();
    void DownClick();

    TTimeEditSpinButton *spinButton() const { return m_spin; }
    // The least height the control keeps for its font.
    int MinimumHeightForFont() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TTimeEditSpinButton *m_spin = nullptr;
    QDateTime m_time;
    TTimeFormat m_format = HOUR_24;
    bool m_resizing = false;

    void step(bool up);
    void placeSpinButton();
};
