#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScreen;
class QSpinBox;
class QTimer;

// Plain rules of the capture windows: the marching ants of the capture box, the monitor a
// capture uses and the capture box's preset sizes.
namespace CaptureRules {

// The ants' phase after one tick of the box's timer: 128, 32, 8, 2, then 128 again.
int NextAntsPhase(int phase);
// The colours of `count` outline pixels walked from the start of the outline at `phase`: true
// for red, false for white. The pattern shifts left by one a pixel within a byte (0 becoming 1)
// and a pixel is red while it holds one of the bits 32, 64 or 128: 5 white, then 3 red.
QVector<bool> AntsColours(int phase, int count);
// The outline's pixels in the order they are walked: the top edge from left to right, the right
// edge down, the bottom edge from right to left and the left edge up, each edge without its end
// point; `topLeft` and `bottomRight` are the box's corners (both on the outline).
QVector<QPoint> AntsOutline(const QPoint &topLeft, const QPoint &bottomRight);
// The monitor a capture takes: `requested` when it is one of the `count` monitors, else the
// monitor under the pointer, `underPointer`.
int CaptureMonitor(int requested, int count, int underPointer);

// A preset of the capture box's size.
struct TCapturePreset
{
    const char *caption;
    int width; // 0 for "User-defined": the sizes stay as typed
    int height;
};
// The presets in the order the dialog lists them; the last one is "User-defined".
const QVector<TCapturePreset> &CapturePresets();

} // namespace CaptureRules

// A copy of `area` (in the screen's own coordinates) of the screen as it shows now, 32 bits a
// pixel; the copy holds what the compositor draws, translucent windows included. Null when the
// screen cannot be read.
QImage CaptureScreenArea(QScreen *screen, const QRect &area = QRect());
// The screen the pointer is on, else the primary screen.
QScreen *ScreenUnderPointer();
// A place for a window's top-left corner where no screen shows any of it: past the right and
// bottom edges of all screens together.
QPoint OutsideEveryScreen();

// The fixed-size capture box: a borderless window over one monitor showing a frozen picture of
// it, with a box of the chosen size whose outline of marching ants follows the pointer; a left
// click takes the picture inside the box (result 1). Escape ends without a picture.
class TCaptureSpecificRectForm : public QDialog
{
    Q_OBJECT
public:
    // `monitor`: the index of the monitor to capture; below 0 or beyond the last one, the
    // monitor under the pointer.
    explicit TCaptureSpecificRectForm(int monitor, QWidget *parent = nullptr);

    int BoxWidth = 0;
    int BoxHeight = 0;
    QRect BoxRect; // the box in the window's coordinates (corners: right and bottom included)
    QImage Snapshot; // the monitor as it was when the window was made
    QImage Result; // what the box held when the user clicked
    int iAntsPhase = 128;
    QTimer *Timer1 = nullptr;

    // The monitor's place on the desktop.
    QRect MonitorRect() const { return m_monitor; }
    // Moves the box's top left corner to `at` (window coordinates).
    void PlaceBoxAt(const QPoint &at);
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect m_monitor;
    qreal m_ratio = 1.0;
    bool m_boxShown = false;
};

// "Drag to Capture": a borderless window over one monitor showing a frozen picture of it; the
// user drags a rectangle (its size shows beside the pointer) and releasing the left button takes
// the picture inside it (result 1). Escape or another button ends without a picture.
class TCaptureAreaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCaptureAreaForm(int monitor, QWidget *parent = nullptr);

    QImage Snapshot;
    QImage Result;
    QRect Selection; // the dragged rectangle in the window's coordinates, normalised
    QLabel *lblSizeHint = nullptr;

    QRect MonitorRect() const { return m_monitor; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect m_monitor;
    qreal m_ratio = 1.0;
    QPoint m_start;
    bool m_dragging = false;
};

// The dialog setting the capture box's size: width and height with their up-down arrows, the
// preset sizes, and a menu on both setting the arrows' step.
class TSelectionDimensionsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectionDimensionsDlg(QWidget *parent = nullptr);

    QSpinBox *edWidth = nullptr; // the width with its up-down arrows
    QSpinBox *EdHeight = nullptr;
    QButtonGroup *rgPresets = nullptr;
    QList<QRadioButton *> PresetButtons;
    QMenu *popupIncrement = nullptr; // "Increment" with "1" ... "100"
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    int ItemIndex() const; // the preset selected
    void SetItemIndex(int index);
    // A preset chosen: its sizes go into the edits (the user-defined one focuses the width).
    void rgPresetsClick();
    // Typing in either edit selects "User-defined".
    void edWidthChange();
    // The up-downs' step; the menu ticks the step chosen.
    void SetIncrement(int step);

private:
    bool m_presetting = false;
};
