/*
 * Captures part of a monitor from a frozen picture of it and holds the dialog that chooses the box
 * size. Both capture windows go through coverScreen() in their constructors, which grabs the
 * monitor before the window is shown, so the window is not in its own picture. Mouse positions are
 * in window coordinates; pictureUnder() turns the chosen rectangle into picture pixels, using the
 * ratio measured at the start. The outcome is left in Result and the dialog's return code.
 * BoxWidth and BoxHeight start at 0 and are not set here, so whoever creates the fixed-size window
 * sets them before the user clicks.
 */
#include "capturewindows.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace CaptureRules {

int NextAntsPhase(int phase)
{
    // 128 >> 2 is 32, then 8, then 2; anything below 4 starts over, so the phase cannot get stuck
    // at 0.
    return phase < 4 ? 128 : phase >> 2;
}

QVector<bool> AntsColours(int phase, int count)
{
    QVector<bool> red;
    red.reserve(std::max(0, count));
    int pattern = phase & 0xFF;
    for (int i = 0; i < count; ++i) {
        // The shift comes before the test, so phase 128 overflows to 0, becomes 1 and starts with
        // the five white pixels 1, 2, 4, 8 and 16, followed by three red ones. Phase 32 starts
        // with 64 and 128, two red pixels, and then turns white. Each tick thus moves the red runs
        // two pixels along the outline, and four ticks make up the full period of eight.
        pattern = (pattern << 1) & 0xFF;
        if (pattern == 0)
            pattern = 1;
        red << ((pattern & (32 | 64 | 128)) != 0);
    }
    return red;
}

QVector<QPoint> AntsOutline(const QPoint &topLeft, const QPoint &bottomRight)
{
    QVector<QPoint> points;
    const int l = std::min(topLeft.x(), bottomRight.x());
    const int r = std::max(topLeft.x(), bottomRight.x());
    const int t = std::min(topLeft.y(), bottomRight.y());
    const int b = std::max(topLeft.y(), bottomRight.y());
    points.reserve(2 * (r - l) + 2 * (b - t));
    // Each loop stops short of its last point because the next edge begins there, so no corner is
    // walked twice. Corners (0,0) and (3,2) give 3 + 2 + 3 + 2 = 10 points; two equal corners give
    // none.
    for (int x = l; x < r; ++x)
        points << QPoint(x, t);
    for (int y = t; y < b; ++y)
        points << QPoint(r, y);
    for (int x = r; x > l; --x)
        points << QPoint(x, b);
    for (int y = b; y > t; --y)
        points << QPoint(l, y);
    return points;
}

int CaptureMonitor(int requested, int count, int underPointer)
{
    return requested >= 0 && requested < count ? requested : underPointer;
}

const QVector<TCapturePreset> &CapturePresets()
{
    // The order matters: the dialog uses the position as the button's id, starts with the sizes of
    // the first entry and takes the last entry to be the user-defined one.
    static const QVector<TCapturePreset> presets = {
        { "Corval Slideshow  (140w x 88h)", 140, 88 },
        { "MySpace Headshot Tall  (160w x 240h)", 160, 240 },
        { "MySpace Bodyshot Tall  (160w x 400h)", 160, 400 },
        { "16 x 16", 16, 16 },
        { "32 x 32", 32, 32 },
        { "100 x 100", 100, 100 },
        { "300 x 300", 300, 300 },
        { "500 x 500", 500, 500 },
        { "1024w x 768h", 1024, 768 },
        { "768w x 1024h", 768, 1024 },
        { "User-defined", 0, 0 },
    };
    return presets;
}

} // namespace CaptureRules

QScreen *ScreenUnderPointer()
{
    // No screen is found when the pointer lies in a gap between monitors of different sizes.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

QPoint OutsideEveryScreen()
{
    QRect all;
    for (const QScreen *screen : QGuiApplication::screens())
        all |= screen->virtualGeometry();
    return all.bottomRight() + QPoint(100, 100);
}

QImage CaptureScreenArea(QScreen *screen, const QRect &area)
{
    if (!screen)
        return {};
    // The whole monitor first: its picture has the monitor's own size, whatever the other
    // monitors measure.
    QImage picture = screen->grabWindow(0).toImage();
    if (picture.isNull())
        return {};
    picture = picture.convertToFormat(QImage::Format_RGB32);
    // With the ratio at 1, drawing measures the picture by its own pixels, and the windows apply
    // their own ratio instead.
    picture.setDevicePixelRatio(1.0);
    // The default argument is a null rectangle and means the whole monitor.
    if (area.isNull())
        return picture;
    // Parts of the area beyond the monitor come back black.
    return picture.copy(area);
}

namespace {

// The monitor a capture window covers: the requested one, else the one under the pointer.
QScreen *monitorFor(int requested)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // A screen missing from the list gives -1, which becomes index 0.
    const int under = std::max<int>(0, static_cast<int>(screens.indexOf(ScreenUnderPointer())));
    const int index = CaptureRules::CaptureMonitor(requested, static_cast<int>(screens.size()), under);
    // With an empty list the primary screen is used, which may be null; coverScreen() copes with
    // that by assuming 640 x 480.
    return screens.value(index, QGuiApplication::primaryScreen());
}

// A window covering `screen` with a frozen picture of it; `ratio` is the picture's pixels per
// window pixel.
void coverScreen(QDialog *window, QScreen *screen, QImage *snapshot, QRect *monitor, qreal *ratio)
{
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_OpaquePaintEvent); // the frozen picture is never erased first
    // Without tracking, moves would arrive only while a button is down, and the box could not
    // follow a free pointer.
    window->setMouseTracking(true);
    window->setCursor(Qt::SizeAllCursor);
    *monitor = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    *snapshot = CaptureScreenArea(screen);
    if (snapshot->isNull()) {
        *snapshot = QImage(monitor->size(), QImage::Format_RGB32);
        // An unreadable monitor is replaced by a black picture of the same size, so painting and
        // cutting need no null check.
        snapshot->fill(Qt::black);
    }
    *ratio = monitor->width() > 0 ? qreal(snapshot->width()) / monitor->width() : 1.0;
    window->setGeometry(*monitor);
}

// The part of the frozen picture under `r` (window coordinates).
QImage pictureUnder(const QImage &snapshot, const QRect &r, qreal ratio)
{
    // This must come before the copy: QImage::copy() takes a null rectangle to mean the whole
    // image, so a mere click would otherwise capture the full monitor.
    if (r.isEmpty())
        return {};
    // At a ratio of 1.5, a box of 100 x 60 at (10, 20) is cut from (15, 30) with 150 x 90 pixels,
    // so the result can be larger than the box measured in the window.
    const QRect pixels(int(std::lround(r.left() * ratio)), int(std::lround(r.top() * ratio)),
                       int(std::lround(r.width() * ratio)), int(std::lround(r.height() * ratio)));
    return snapshot.copy(pixels);
}

} // namespace

// --- The fixed-size capture box.

TCaptureSpecificRectForm::TCaptureSpecificRectForm(int monitor, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptureSpecificRectForm"));
    coverScreen(this, monitorFor(monitor), &Snapshot, &m_monitor, &m_ratio);
    Timer1 = new QTimer(this);
    // Ten ticks a second; the ants' four phases repeat every 400 ms.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TCaptureSpecificRectForm::Timer1Timer);
    Timer1->start();
}

void TCaptureSpecificRectForm::PlaceBoxAt(const QPoint &at)
{
    const QRect old = BoxRect;
    // The two-corner constructor includes both corners, so BoxRect is one pixel wider and higher
    // than the chosen size. A BoxWidth of 140 at x = 10 puts the right edge at 150 and makes
    // width() 141.
    BoxRect = QRect(at, QPoint(at.x() + BoxWidth, at.y() + BoxHeight));
    m_boxShown = true;
    // Only the rings of the old and the new outline are drawn again.
    update(old.adjusted(-1, -1, 1, 1));
    update(BoxRect.adjusted(-1, -1, 1, 1));
}

void TCaptureSpecificRectForm::Timer1Timer()
{
    iAntsPhase = CaptureRules::NextAntsPhase(iAntsPhase);
    if (m_boxShown)
        update(BoxRect.adjusted(-1, -1, 1, 1));
}

void TCaptureSpecificRectForm::showEvent(QShowEvent *event)
{
    // The window must lie exactly over its monitor, because mouse positions are mapped to the
    // picture from the window's own corner.
    setGeometry(m_monitor);
    QDialog::showEvent(event);
}

void TCaptureSpecificRectForm::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Only the exposed part is drawn, from the matching part of the picture. It has to fill that
    // whole part, since WA_OpaquePaintEvent means nothing is erased beforehand.
    p.drawImage(event->rect(), Snapshot,
                QRectF(QPointF(event->rect().topLeft()) * m_ratio, QSizeF(event->rect().size()) * m_ratio));
    if (!m_boxShown)
        return;
    const QVector<QPoint> outline = CaptureRules::AntsOutline(BoxRect.topLeft(), BoxRect.bottomRight());
    const QVector<bool> red = CaptureRules::AntsColours(iAntsPhase, static_cast<int>(outline.size()));
    for (int i = 0; i < outline.size(); ++i) {
        p.setPen(red[i] ? Qt::red : Qt::white);
        p.drawPoint(outline[i]);
    }
}

void TCaptureSpecificRectForm::mousePressEvent(QMouseEvent *event)
{
    PlaceBoxAt(event->position().toPoint());
}

void TCaptureSpecificRectForm::mouseMoveEvent(QMouseEvent *event)
{
    PlaceBoxAt(event->position().toPoint());
}

void TCaptureSpecificRectForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The box moves to the release point first, so the cut below uses the final position even if
    // no move event came before.
    PlaceBoxAt(event->position().toPoint());
    // The box's inside, without its ants: the picture as it was frozen.
    Result = BoxWidth > 0 && BoxHeight > 0
        ? pictureUnder(Snapshot, QRect(BoxRect.topLeft(), QSize(BoxWidth, BoxHeight)), m_ratio)
        : QImage();
    Timer1->stop();
    done(1);
}

void TCaptureSpecificRectForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Handled here rather than left to QDialog's own Escape, so that the ants stop and no
        // picture remains in Result.
        Timer1->stop();
        Result = QImage();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Drag to capture.

TCaptureAreaForm::TCaptureAreaForm(int monitor, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptureAreaForm"));
    coverScreen(this, monitorFor(monitor), &Snapshot, &m_monitor, &m_ratio);
    // This has to follow coverScreen(), which sets the four-way cursor.
    setCursor(Qt::CrossCursor);
    lblSizeHint = new QLabel(this);
    lblSizeHint->setObjectName(QStringLiteral("lblSizeHint"));
    lblSizeHint->setAutoFillBackground(true);
    QPalette palette = lblSizeHint->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 225));
    palette.setColor(QPalette::WindowText, Qt::black);
    lblSizeHint->setPalette(palette);
    lblSizeHint->hide();
}

void TCaptureAreaForm::showEvent(QShowEvent *event)
{
    setGeometry(m_monitor);
    QDialog::showEvent(event);
}

void TCaptureAreaForm::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.drawImage(event->rect(), Snapshot,
                QRectF(QPointF(event->rect().topLeft()) * m_ratio, QSizeF(event->rect().size()) * m_ratio));
    // The outline shows only during a drag, and not for a selection without width or height.
    if (!m_dragging || Selection.isEmpty())
        return;
    // The lower right corner lies one pixel beyond the selection: 100 x 50 at (10, 10) covers x up
    // to 109, while the ants run along x = 110. The picture inside therefore stays uncovered on
    // the right and bottom.
    const QVector<QPoint> outline = CaptureRules::AntsOutline(
        Selection.topLeft(), Selection.topLeft() + QPoint(Selection.width(), Selection.height()));
    // The phase is fixed, as this window has no timer: the ants stand still.
    const QVector<bool> red = CaptureRules::AntsColours(128, static_cast<int>(outline.size()));
    for (int i = 0; i < outline.size(); ++i) {
        p.setPen(red[i] ? Qt::red : Qt::white);
        p.drawPoint(outline[i]);
    }
}

void TCaptureAreaForm::mousePressEvent(QMouseEvent *event)
{
    // Any other button cancels, even in the middle of a drag.
    if (event->button() != Qt::LeftButton) {
        Result = QImage();
        reject();
        return;
    }
    m_start = event->position().toPoint();
    Selection = QRect(m_start, QSize(0, 0));
    m_dragging = true;
}

void TCaptureAreaForm::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint at = event->position().toPoint();
    const QRect old = Selection;
    // The drag may go in any direction. From (100, 80) to (60, 120) the selection starts at (60,
    // 80) and measures 40 x 40.
    Selection = QRect(QPoint(std::min(at.x(), m_start.x()), std::min(at.y(), m_start.y())),
                      QSize(std::abs(at.x() - m_start.x()), std::abs(at.y() - m_start.y())));
    lblSizeHint->setText(QStringLiteral(" %1 x %2 ").arg(Selection.width()).arg(Selection.height()));
    // The label takes its new size before its place is worked out, since the tests below use its
    // width and height.
    lblSizeHint->adjustSize();
    QPoint hint = at + QPoint(16, 16);
    // Each axis flips on its own when the label would leave the window. In a window 1920 wide, a
    // label of 60 with the pointer at x = 1880 would end at 1956, so it goes to 1880 - 16 - 60 =
    // 1804.
    if (hint.x() + lblSizeHint->width() > width())
        hint.rx() = at.x() - 16 - lblSizeHint->width();
    if (hint.y() + lblSizeHint->height() > height())
        hint.ry() = at.y() - 16 - lblSizeHint->height();
    lblSizeHint->move(hint);
    lblSizeHint->show();
    // The margin is 2 on the right and bottom, against 1 on the other sides, because the ants
    // there already lie one pixel outside the selection.
    update(old.adjusted(-1, -1, 2, 2));
    update(Selection.adjusted(-1, -1, 2, 2));
}

void TCaptureAreaForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    // The release point counts as a last move. This must run while m_dragging is still true, or
    // the handler returns at once; it also shows the label again, so the label is hidden
    // afterwards.
    mouseMoveEvent(event);
    m_dragging = false;
    lblSizeHint->hide();
    Result = pictureUnder(Snapshot, Selection, m_ratio);
    // A click without a drag takes nothing.
    if (Result.isNull()) {
        reject();
        return;
    }
    done(1);
}

void TCaptureAreaForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Result = QImage();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- The capture box's size.

TSelectionDimensionsDlg::TSelectionDimensionsDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectionDimensionsDlg"));
    setWindowTitle(QStringLiteral("Screen Capture - Set Capture Dimensions"));
    resize(411, 265);
    auto *outer = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    auto *dimensions = new QGroupBox(QStringLiteral(" Capture Box Dimensions "), this);
    auto *grid = new QGridLayout(dimensions);
    auto spin = [this](const char *name, int value) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        // The lower limit of 1 keeps the dialog from ever giving an empty box.
        box->setRange(1, 10000);
        box->setSingleStep(5);
        box->setGroupSeparatorShown(false);
        box->setWrapping(false);
        box->setValue(value);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // The edit inside has a menu of its own; the step menu takes its place.
        box->findChild<QLineEdit *>()->setContextMenuPolicy(Qt::NoContextMenu);
        return box;
    };
    edWidth = spin("edWidth", 140);
    EdHeight = spin("EdHeight", 88);
    grid->addWidget(new QLabel(QStringLiteral("Width"), dimensions), 0, 0);
    grid->addWidget(edWidth, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height"), dimensions), 1, 0);
    grid->addWidget(EdHeight, 1, 1);
    grid->setRowStretch(2, 1);
    columns->addWidget(dimensions);

    auto *presets = new QGroupBox(QStringLiteral(" Preset Sizes "), this);
    auto *presetsLayout = new QVBoxLayout(presets);
    presetsLayout->setSpacing(0);
    rgPresets = new QButtonGroup(this);
    int index = 0;
    for (const CaptureRules::TCapturePreset &preset : CaptureRules::CapturePresets()) {
        auto *button = new QRadioButton(QLatin1String(preset.caption), presets);
        button->setObjectName(QStringLiteral("rgPresets%1").arg(index));
        // The id is the preset's index, which ItemIndex() and SetItemIndex() rely on.
        rgPresets->addButton(button, index++);
        presetsLayout->addWidget(button);
        PresetButtons << button;
    }
    PresetButtons.first()->setChecked(true);
    columns->addWidget(presets, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    // Cancel ends with 2, while Escape ends with QDialog's own 0, so a caller should test for 1
    // rather than for one cancel value.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });

    // The step of both up-downs.
    popupIncrement = new QMenu(this);
    QMenu *increment = popupIncrement->addMenu(QStringLiteral("Increment"));
    // An action group is exclusive by default, so choosing a step unticks the previous one. The 5
    // ticked at the start matches the spin boxes' initial step.
    auto *steps = new QActionGroup(this);
    for (int step : { 1, 5, 10, 20, 40, 50, 100 }) {
        QAction *item = increment->addAction(QString::number(step));
        item->setObjectName(QStringLiteral("N%1").arg(step));
        item->setCheckable(true);
        item->setChecked(step == 5);
        steps->addAction(item);
        connect(item, &QAction::triggered, this, [this, step] { SetIncrement(step); });
    }
    for (QSpinBox *box : { edWidth, EdHeight })
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint &at) { popupIncrement->popup(box->mapToGlobal(at)); });

    // idClicked comes from clicks and not from setChecked(), so when edWidthChange() selects a
    // button this handler does not run.
    connect(rgPresets, &QButtonGroup::idClicked, this, [this] { rgPresetsClick(); });
    for (QSpinBox *box : { edWidth, EdHeight })
        connect(box, &QSpinBox::valueChanged, this, [this] { edWidthChange(); });
}

int TSelectionDimensionsDlg::ItemIndex() const
{
    return rgPresets->checkedId();
}

void TSelectionDimensionsDlg::SetItemIndex(int index)
{
    // An index without a button leaves the selection as it is.
    if (QAbstractButton *button = rgPresets->button(index))
        button->setChecked(true);
}

void TSelectionDimensionsDlg::rgPresetsClick()
{
    const QVector<CaptureRules::TCapturePreset> &presets = CaptureRules::CapturePresets();
    const int index = ItemIndex();
    if (index < 0 || index >= presets.size())
        return;
    const CaptureRules::TCapturePreset &preset = presets[index];
    // The user-defined entry has a width of 0: the current sizes stay and the user can type at
    // once.
    if (preset.width <= 0) {
        edWidth->setFocus();
        return;
    }
    // The preset's own sizes do not count as typing.
    m_presetting = true;
    edWidth->setValue(preset.width);
    EdHeight->setValue(preset.height);
    m_presetting = false;
}

void TSelectionDimensionsDlg::edWidthChange()
{
    // setValue() emits valueChanged before it returns. Without this check, choosing 160 x 240
    // would jump straight to the user-defined button.
    if (m_presetting)
        return;
    SetItemIndex(static_cast<int>(CaptureRules::CapturePresets().size()) - 1);
}

void TSelectionDimensionsDlg::SetIncrement(int step)
{
    edWidth->setSingleStep(step);
    EdHeight->setSingleStep(step);
}
