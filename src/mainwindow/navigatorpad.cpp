// The 3D navigator pad and the main window's operations on it: turning it on and off, placing it
// at the pointer, keeping its corner in bopt.ini [ThreeDeeNav] and restoring it at the next start,
// showing and hiding it with the application's state.
#include "navigatorpad.h"

#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/memini.h"
#include "foundation/prefkeys.h"
#include "foundation/prefsfile.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "foundation/trackbars.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"
#include "startrecords.h"
#include "windowhost.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Saving, erasing and restoring all go through this one name, so a position that was written is
// the one later read back or removed.
const QString kNavSection = QStringLiteral("ThreeDeeNav");

// The file name is appended with no separator, so sUserKvdatDir has to end in one already.
QString PadIniPath()
{
    return sUserKvdatDir + QStringLiteral("bopt.ini");
}

} // namespace

// --- The pad.

Tfrm3DNavigator::Tfrm3DNavigator(TNavigatorPad &navPad)
    : QWidget(&navPad.Window.Window())
    , m_navPad(navPad)
{
    setObjectName(QStringLiteral("frm3DNavigator"));
    setWindowTitle(QStringLiteral("frm3DNavigator"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt reports moves only while a button is held, and neither the hot parts
    // nor the hover delay would react to a passing pointer.
    setMouseTracking(true);
    resize(90, kClosedHeight);
    setToolTip(QString());
    // A bare object with no picture of its own: it serves as the sender that PartRelease gives the
    // tab clicks, and NavigatorPadCross hands out the same object so that a receiver can recognise
    // it.
    image3DNavMain = new QObject(this);
    image3DNavMain->setObjectName(QStringLiteral("image3DNavMain"));
    // While this is set, the slider handlers neither change the stored alphas nor write
    // preferences, so building the controls cannot overwrite what the user chose.
    bLoadingSettings = true;
    BuildOptions();
    bLoadingSettings = false;
    // An explicitly hidden child stays hidden when its parent is shown, so the pad appears only
    // when one of the show paths asks for it.
    hide();
}

// The rectangles tile an area of 90 by 73 without overlapping: a top row 17 high, three columns of
// 19, 42 and 19 below it, and the drag bar down the right side. The right column adds up as 15 +
// 26 + 15 = 56, the height of the other two. The four arms share one rectangle, and None gives an
// empty one that contains no point.
QRect Tfrm3DNavigator::PartRect(Part part)
{
    switch (part) {
    case Refresh:
        return QRect(0, 0, 19, 17);
    case Back:
        return QRect(19, 0, 21, 17);
    case Forward:
        return QRect(40, 0, 21, 17);
    case CloseTab:
        return QRect(61, 0, 19, 17);
    case SkidPad:
        return QRect(0, 17, 19, 56);
    case CrossLeft:
    case CrossUp:
    case CrossRight:
    case CrossDown:
        return QRect(19, 17, 42, 56);
    case ScrollUp:
        return QRect(61, 17, 19, 15);
    case ScrollDown:
        return QRect(61, 32, 19, 26);
    case TopOfPage:
        return QRect(61, 58, 19, 15);
    case DragBar:
        return QRect(80, 0, 10, 73);
    case None:
        break;
    }
    return {};
}

// Plain parts are found by rectangle; the cross needs a second step, because its arms share a
// rectangle. The point (70, 40) falls in x 61..79 and y 32..57 and gives ScrollDown, while (25,
// 30) lies in the cross and is passed on as (6, 13).
Tfrm3DNavigator::Part Tfrm3DNavigator::PartAt(const QPoint &pos)
{
    for (Part p : { Refresh, Back, Forward, CloseTab, SkidPad, ScrollUp, ScrollDown, TopOfPage, DragBar })
        if (PartRect(p).contains(pos))
            return p;
    const QRect cross = PartRect(CrossLeft);
    // PadCrossArm expects a point relative to the cross. Its result is cast straight to Part, so
    // its return values must keep matching the numbering of that enum.
    if (cross.contains(pos))
        return Part(PadCrossArm(pos.x() - cross.left(), pos.y() - cross.top()));
    return None;
}

// Values outside 0..255 are pulled to the nearest end, so 300 becomes 255. An unchanged value
// returns early and costs no repaint.
void Tfrm3DNavigator::SetAlpha(int alpha)
{
    alpha = qBound(0, alpha, 255);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    update();
}

// Passing None drops whatever highlight there is; passing the part that is already hot leaves it
// alone. The repaint is requested only when something changed.
void Tfrm3DNavigator::ClearHot3DNavImagesExcept(int part)
{
    if (m_hot != None && m_hot != part) {
        m_hot = None;
        update();
    }
}

// Takes its starting values from the master timer's state and from i3DNavHoverDelay, so
// BuildNavigatorPad must have loaded the preferences before a pad is constructed.
void Tfrm3DNavigator::BuildOptions()
{
    // The options lie below the closed height: they show while the pad is 152 high.
    // The two transparency sliders: the value as the pad's alpha, from Minimum (most
    // transparent) to 255 (opaque).
    const auto slider = [this](const char *name, int top, int min, int value, const QString &hint) {
        auto *s = new TCoolTracker(this);
        s->setObjectName(QLatin1String(name));
        s->setGeometry(4, kClosedHeight + top, 75, 16);
        s->setMinimum(min);
        s->setMaximum(255);
        // A stored value below the slider's minimum is raised to it: an idle alpha of 0 shows as
        // 20, which keeps the resting pad from fading out completely.
        s->setiPosValue(qBound(min, value, 255));
        s->setToolTip(hint);
        return s;
    };
    tbarTransparency = slider("tbarTransparency", 2, 20, m_navPad.MasterTimer->state.i3DNavIdleAlpha,
                              QStringLiteral("Resting transparency level"));
    tbarMouseoverTransparency =
        slider("tbarMouseoverTransparency", 17, 50, m_navPad.MasterTimer->state.i3DNavHoverAlpha,
               QStringLiteral("Mouseover transparency level"));
    auto *label = new QLabel(QStringLiteral("Delay:"), this);
    label->setGeometry(11, kClosedHeight + 40, 36, 14);
    label->setToolTip(QStringLiteral("Delay for mouseover transparency level  (100ths of a second)"));
    lblMouseoverDelay = new QLabel(QString::number(m_navPad.i3DNavHoverDelay), this);
    lblMouseoverDelay->setObjectName(QStringLiteral("lblMouseoverDelay"));
    lblMouseoverDelay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMouseoverDelay->setGeometry(40, kClosedHeight + 39, 18, 14);
    const QString spinHint = QStringLiteral("Set delay for mouseover transparency level  (100ths of a second)");
    // The label's text is the working value, and text that is not a number counts as 0. The value
    // wraps at both ends: up from 99 gives 0, down from 0 gives 99. A new delay is used the next
    // time Start3DNavigatorHoverDelay arms the countdown.
    auto step = [this](bool up) {
        bool ok = false;
        int v = lblMouseoverDelay->text().trimmed().toInt(&ok);
        if (!ok)
            v = 0;
        v = up ? (v < 99 ? v + 1 : 0) : (v > 0 ? v - 1 : 99);
        lblMouseoverDelay->setText(QString::number(v));
        m_navPad.i3DNavHoverDelay = v;
        m_navPad.PrefStore.Write(prf::_3DtrspDLay100, v);
    };
    for (bool up : { true, false }) {
        auto *b = new QToolButton(this);
        b->setObjectName(up ? QStringLiteral("spinTransDelayUp") : QStringLiteral("spinTransDelayDown"));
        b->setText(up ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"));
        b->setGeometry(61, kClosedHeight + (up ? 36 : 46), 15, 10);
        b->setToolTip(spinHint);
        // The step lambda is captured by copy because the local one is gone once BuildOptions
        // returns; the copy holds only the pad's pointer, and the connection ends with the pad.
        connect(b, &QToolButton::clicked, this, [step, up] { step(up); });
    }
    rbFast = new QRadioButton(QStringLiteral("Fast"), this);
    rbFast->setGeometry(2, kClosedHeight + 61, 40, 16);
    rbFaster = new QRadioButton(QStringLiteral("Fast!"), this);
    rbFaster->setGeometry(43, kClosedHeight + 61, 44, 16);
    for (QRadioButton *rb : { rbFast, rbFaster }) {
        rb->setToolTip(QStringLiteral("Select speed of 3D Navigator scrolling"));
        // The pad is 90 pixels wide: a caption that does not fit its place beside the other
        // choice takes a smaller font.
        const int indicator = rb->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, rb) +
            rb->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, rb);
        QFont f = rb->font();
        // Shrinks the caption one pixel at a time until it fits or reaches 7 pixels. If the
        // indicator and its spacing take 20 of the 40 pixels of the first button, the text has 19
        // left. The size is read through QFontInfo because a font set in points has no pixel size
        // of its own.
        while (QFontMetrics(f).horizontalAdvance(rb->text()) > rb->width() - indicator - 1 &&
               QFontInfo(f).pixelSize() > 7)
            f.setPixelSize(QFontInfo(f).pixelSize() - 1);
        rb->setFont(f);
    }
    (m_navPad.MasterTimer->thx.iNavScrollSpeed == 100 ? rbFaster : rbFast)->setChecked(true);
    // One handler serves both buttons: they exclude each other as siblings, and the checked state
    // is already up to date when clicked arrives. The setChecked call above emits no clicked
    // signal, so building the pad writes no preference.
    auto speedClick = [this] {
        const int speed = rbFast->isChecked() ? 50 : 100;
        m_navPad.MasterTimer->thx.iNavScrollSpeed = speed;
        m_navPad.PrefStore.Write(prf::_3dnscrlspd, speed);
    };
    connect(rbFast, &QRadioButton::clicked, this, speedClick);
    connect(rbFaster, &QRadioButton::clicked, this, speedClick);
    // The new level is applied before the loading check, so the pad shows it at once; only the
    // storing is skipped during loading.
    connect(tbarTransparency, &TCoolTracker::onChangedValue, this, [this](int v) {
        SetAlpha(v);
        if (bLoadingSettings)
            return;
        m_navPad.MasterTimer->state.i3DNavIdleAlpha = v;
        m_navPad.PrefStore.Write(prf::_3dalphblndv, v);
    });
    // Showing the hover level while its slider moves lets the user judge it directly; the resting
    // level in the master timer's state is left as it was.
    connect(tbarMouseoverTransparency, &TCoolTracker::onChangedValue, this, [this](int v) {
        if (bLoadingSettings)
            return;
        m_navPad.MasterTimer->state.i3DNavHoverAlpha = v;
        SetAlpha(v);
        m_navPad.PrefStore.Write(prf::_3dmouvertrsplv, v);
    });
    auto *closeOptions = new QToolButton(this);
    closeOptions->setObjectName(QStringLiteral("imageCloseTransp"));
    closeOptions->setText(QStringLiteral("x"));
    closeOptions->setGeometry(80, kClosedHeight + 4, 9, 10);
    closeOptions->setToolTip(QStringLiteral("Close 3D Navigator options panel"));
    // Only the height changes. The option controls stay alive below the lower edge, where the
    // closed pad clips them, and keep their values for the next opening.
    connect(closeOptions, &QToolButton::clicked, this, [this] { resize(width(), kClosedHeight); });
    // Taken from the slider and not from the stored preference, so the first paint uses the value
    // already limited to the slider's range.
    m_alpha = tbarTransparency->iPosValue();
}

// The opacity set here covers only what this function draws. The option controls are child widgets
// that paint themselves, so they do not fade with the pad.
void Tfrm3DNavigator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(m_alpha / 255.0);
    p.fillRect(rect(), QColor(0xF5, 0xF5, 0xF5));
    p.fillRect(QRect(0, 0, 90, kClosedHeight), Qt::white);
    if (OptionsOpen())
        p.fillRect(QRect(0, kClosedHeight, 90, height() - kClosedHeight), QColor(0xE4, 0xE4, 0xE4));
    const auto glyph = [&](Part part, const QString &text) {
        const QRect r = PartRect(part);
        const bool hot = m_hot == part;
        bool enabled = true;
        // Only Back and Forward can look disabled; they follow the window's own buttons, and a
        // button that does not exist yet counts as disabled.
        if (part == Back)
            enabled = m_navPad.ControlPanel.btnBack && m_navPad.ControlPanel.btnBack->isEnabled();
        else if (part == Forward)
            enabled = m_navPad.ControlPanel.btnFwd && m_navPad.ControlPanel.btnFwd->isEnabled();
        p.fillRect(r.adjusted(1, 1, -1, -1), hot ? QColor(0xCC, 0xE4, 0xFF) : QColor(0xEE, 0xF3, 0xFA));
        p.setPen(enabled ? QColor(0x20, 0x40, 0x70) : QColor(0xA0, 0xA0, 0xA0));
        p.drawText(r.translated(0, m_pressed == part ? 1 : 0), Qt::AlignCenter, text);
    };
    glyph(Refresh, QStringLiteral("\u21BB"));
    glyph(Back, QStringLiteral("\u25C0"));
    glyph(Forward, QStringLiteral("\u25B6"));
    glyph(CloseTab, QStringLiteral("x"));
    glyph(ScrollUp, QStringLiteral("\u25B4"));
    glyph(ScrollDown, QStringLiteral("\u25BE"));
    glyph(TopOfPage, QStringLiteral("\u2912"));
    // The skid pad, the cross with its hot arm, the drag bar with its x, thumb and arrow.
    p.fillRect(PartRect(SkidPad).adjusted(2, 2, -2, -2), QColor(0xD8, 0xE4, 0xF0));
    const QRect cross = PartRect(CrossLeft);
    p.fillRect(cross.adjusted(1, 1, -1, -1), QColor(0xEE, 0xF3, 0xFA));
    const QPoint c = cross.topLeft();
    // These rectangles only place the arrows. Which arm a click belongs to is decided by
    // PadCrossArm, so moving an arrow here does not move its sensitive area.
    const struct
    {
        Part part;
        QRect at;
        QString text;
    } arms[] = { { CrossLeft, QRect(c.x(), c.y() + 18, 14, 20), QStringLiteral("\u25C0") },
                 { CrossUp, QRect(c.x() + 11, c.y(), 20, 16), QStringLiteral("\u25B2") },
                 { CrossRight, QRect(c.x() + 28, c.y() + 18, 14, 20), QStringLiteral("\u25B6") },
                 { CrossDown, QRect(c.x() + 11, c.y() + 38, 20, 18), QStringLiteral("\u25BC") } };
    for (const auto &arm : arms) {
        p.setPen(m_hot == arm.part ? QColor(0x00, 0x66, 0xCC) : QColor(0x20, 0x40, 0x70));
        p.drawText(arm.at, Qt::AlignCenter, arm.text);
    }
    const QRect bar = PartRect(DragBar);
    p.fillRect(bar, QColor(0xC8, 0xD4, 0xE4));
    p.setPen(QColor(0x40, 0x40, 0x40));
    // The x, the two thumb lines and the arrow must stay within the zones that
    // image3DNavDragBarMouseDown tests: above 10 closes the pad, 10 to 62 drags it, and below that
    // the options open or close.
    p.drawText(QRect(bar.left(), 0, bar.width(), 10), Qt::AlignCenter, QStringLiteral("x"));
    p.drawLine(bar.left() + 3, 14, bar.left() + 3, 58);
    p.drawLine(bar.left() + 6, 14, bar.left() + 6, 58);
    p.drawText(QRect(bar.left(), 63, bar.width(), 10), Qt::AlignCenter, QStringLiteral("\u25BE"));
}

void Tfrm3DNavigator::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        // The pointer is taken from the screen position because the pad's own coordinates shift as
        // it moves. Subtracting the grip point keeps the same spot under the pointer. Gripped at
        // (85, 30) with the pointer at (60, 50) in the window, the result is (-25, 20), and the
        // left edge stops at 0.
        const QPoint to = parentWidget()->mapFromGlobal(event->globalPosition().toPoint()) - m_dragOffset;
        move(qMax(0, to.x()), qMax(0, to.y()));
        return;
    }
    m_navPad.Start3DNavigatorHoverDelay();
    const Part part = PartAt(pos);
    // These areas have no highlight of their own, so entering one puts out the part that was hot
    // before.
    if (part == SkidPad || part == DragBar || part == None) {
        ClearHot3DNavImagesExcept(None);
        return;
    }
    if ((part == Back && !m_navPad.ControlPanel.btnBack->isEnabled()) || (part == Forward && !m_navPad.ControlPanel.btnFwd->isEnabled()))
        return;
    if (m_hot != part) {
        m_hot = part;
        update();
    }
}

void Tfrm3DNavigator::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    if (button == Qt::MiddleButton)
        return;
    // The part is remembered so that the release can check whether it ends on the same one.
    m_pressed = PartAt(pos);
    m_pressButton = button;
    if (m_pressed == DragBar) {
        m_navPad.image3DNavDragBarMouseDown(button, pos.y());
        // The same range as the middle zone in image3DNavDragBarMouseDown. The two must change
        // together, since that function clears the left-button mark and the drag's release sets it
        // again.
        if (pos.y() >= 10 && pos.y() <= 62) {
            m_dragging = true;
            m_dragOffset = pos;
        }
        // The drag bar has done its work on the press. With no part remembered, a release that
        // ends no drag returns early in mouseReleaseEvent.
        m_pressed = None;
        return;
    }
    if ((m_pressed == ScrollUp || m_pressed == ScrollDown) && !m_navPad.Is3DNavigatorBlockedFunc()) {
        // The lower scroll part works both ways: a left press marks scrolling down, a right press
        // marks scrolling up. The upper part takes the left button only. The press sets just the
        // marks and starts the timer; nothing is scrolled here.
        const bool down = m_pressed == ScrollDown && button == Qt::LeftButton;
        if (m_pressed == ScrollUp && button != Qt::LeftButton)
            return;
        m_navPad.Host.Marks.bScrollDownHeld = down;
        m_navPad.Host.Marks.bScrollUpHeld = !down;
        if (button == Qt::RightButton)
            m_navPad.Host.Marks.bLeftButtonUp = false;
        if (!m_navPad.MasterTimer->thx.Enabled())
            m_navPad.Host.EnableTimerTHXIfTrue(true);
    }
    update();
}

void Tfrm3DNavigator::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The end of a drag is handled before the parts, since the press left no part remembered. The
    // position is written once here and not on each move.
    if (m_dragging) {
        m_dragging = false;
        m_navPad.Host.Marks.bLeftButtonUp = true;
        m_navPad.Save3DNavigatorPosition();
        return;
    }
    const Part part = m_pressed;
    m_pressed = None;
    update();
    if (part == None)
        return;
    // While this count is above zero btnInvoke3DNavClick refuses to act, so a click on the pad
    // cannot also toggle it.
    m_navPad.TabSlots->iTabCycleHoldTicks = 10;
    m_navPad.Host.Marks.bLeftButtonUp = true;
    // Scrolling stops wherever the button comes up, because this runs before the check that the
    // release is still on the part. Otherwise, sliding off the part would leave the scroll
    // running.
    if (part == ScrollUp || part == ScrollDown) {
        m_navPad.Host.Marks.bScrollUpHeld = false;
        m_navPad.Host.Marks.bScrollDownHeld = false;
        if (m_navPad.MasterTimer->thx.Enabled())
            m_navPad.Host.EnableTimerTHXIfTrue(false);
    }
    // A release off the part it was pressed on does nothing but put the part back.
    if (PartAt(pos) != part && !(part >= CrossLeft && part <= CrossDown && PartRect(part).contains(pos)))
        return;
    PartRelease(part, event->button(), pos);
}

// Carries out a part's action on release; the scroll parts fall to the default, as their work is
// done by press and release. Paths that leave the switch by break go on to return the focus to the
// page.
void Tfrm3DNavigator::PartRelease(Part part, Qt::MouseButton button, const QPoint &pos)
{
    TNavigatorPad &b = m_navPad;
    QObject *sender = this;
    switch (part) {
    case CrossLeft:
    case CrossUp:
    case CrossRight:
    case CrossDown: {
        if (button != Qt::LeftButton)
            return;
        const QRect cross = PartRect(CrossLeft);
        // The arm is worked out again from the release point, so the arm under the pointer at the
        // end counts: pressed on the left arm and released on the right one, the pad goes to the
        // next tab.
        const int arm = PadCrossArm(pos.x() - cross.left(), pos.y() - cross.top());
        b.TabSlots->bTabCycleHold = true;
        if (arm == CrossLeft)
            b.TabSlots->btnPreviousTabClick(image3DNavMain);
        else if (arm == CrossRight)
            b.TabSlots->btnNextTabClick(image3DNavMain);
        else if (arm == CrossUp)
            b.Go3DNavLayerUp();
        else if (arm == CrossDown)
            b.Go3DNavLayerDown();
        break;
    }
    case TopOfPage:
        // With no active tab, or a view of another type, the cast gives null and the click has no
        // effect. The left button goes to the top of the page, the right one to its end.
        if (auto *wb = qobject_cast<TEmbeddedWB *>(b.Host.Slots.pGlobalActiveTabsWB.data())) {
            if (button == Qt::LeftButton)
                wb->ScrollToTop();
            else if (button == Qt::RightButton)
                wb->ScrollToEnd();
        }
        break;
    case Refresh:
        if (button == Qt::LeftButton)
            b.Navigation->btnRefreshClick();
        break;
    case Back:
        if (button == Qt::LeftButton && b.ControlPanel.btnBack->isEnabled())
            b.TabSlots->btnBackClick(sender);
        break;
    case Forward:
        if (button == Qt::LeftButton && b.ControlPanel.btnFwd->isEnabled())
            b.TabSlots->btnFwdClick(sender);
        break;
    case CloseTab:
        // The right button opens a blank tab instead of closing one, by passing a left press to
        // the blank-tab handler and then arming the countdown for the address focus.
        if (button == Qt::RightButton) {
            GuardedStep([&] {
                b.Navigation->bNewTabForNavigation = false;
                b.Navigation->btnBlankTabMouseDown(nullptr, Qt::LeftButton);
                b.MasterTimer->Arm(&TCountdowns::iAddressFocusTicksLeft, 30);
            });
        } else if (button == Qt::LeftButton && !b.Host.TabStrip.bTabCloseBusy) {
            // Held for the length of the close, so a second close requested before this one
            // returns is ignored.
            b.Host.TabStrip.bTabCloseBusy = true;
            GuardedStep([&] { b.Host.Closethistab2Click(sender); });
            b.Host.TabStrip.bTabCloseBusy = false;
        }
        break;
    default:
        break;
    }
    // The pad is part of the window: the keyboard focus goes back to the page.
    if (QWidget *wb = b.Host.Slots.pGlobalActiveTabsWB.data(); wb && wb->isVisible())
        wb->setFocus();
}

// --- The window's navigator-pad feature.

TNavigatorPad::TNavigatorPad(TWindowHost &window, TControlHost &host, TPrefsSnapshot &prf, TPrefStore &prefStore,
                             TStartRecords &startRecords, TBrowserControls::TPanelStack &panels,
                             TBrowserControls::TControlPanel &controlPanel, TBrowserControls::TTabArea &tabArea,
                             TBrowserControls::TStatusBar &statusBar, TPeer<TMasterTimer> masterTimer,
                             TPeer<TTabSlotsModule> tabSlots, TPeer<TNavigationModule> navigation)
    : Window(window)
    , Host(host)
    , Prf(prf)
    , PrefStore(prefStore)
    , StartRecords(startRecords)
    , Panels(panels)
    , ControlPanel(controlPanel)
    , TabArea(tabArea)
    , StatusBar(statusBar)
    , MasterTimer(std::move(masterTimer))
    , TabSlots(std::move(tabSlots))
    , Navigation(std::move(navigation))
{ }

// Null while there is no pad, so callers that compare a sender with it must allow for that.
QObject *TNavigatorPad::NavigatorPadCross() const
{
    return m_pad ? m_pad->image3DNavMain : nullptr;
}

// Creates no pad; it only loads the settings that a pad reads when it is constructed.
void TNavigatorPad::BuildNavigatorPad()
{
    MasterTimer->state.i3DNavIdleAlpha = Prf.intValue(QStringLiteral("3dalphblndv"));
    MasterTimer->state.i3DNavHoverAlpha = Prf.intValue(QStringLiteral("3dmouvertrsplv"));
    i3DNavHoverDelay = Prf.intValue(QStringLiteral("3DtrspDLay100"));
    // Only the two speeds of the radio buttons are let through: 100 stays 100, and any other
    // stored number, such as 70, becomes 50.
    MasterTimer->thx.iNavScrollSpeed = Prf.intValue(QStringLiteral("3dnscrlspd")) == 100 ? 100 : 50;
}

// Arms the countdown only when none is running. Each mouse move calls this, and arming it afresh
// every time would put off the hover level for as long as the pointer kept moving.
void TNavigatorPad::Start3DNavigatorHoverDelay()
{
    if (MasterTimer->Ticks(&TCountdowns::i3DNavHoverTicks) < 0)
        MasterTimer->Arm(&TCountdowns::i3DNavHoverTicks, i3DNavHoverDelay);
}

// TRUE means the pad must not scroll: during startup, shutdown or the closing of all tabs, before
// the tabs have finished loading, or when no window of the program is active or the title bar is
// not marked active.
bool TNavigatorPad::Is3DNavigatorBlockedFunc()
{
    if (bStartingUp || Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bClosingAllTabs || !Host.Run.bMultiLoadComplete)
        return true;
    return !(QApplication::activeWindow() && Host.Marks.bTitleBarActive);
}

// The three layers form a ring: up from 1 leads to 3, and Go3DNavLayerDown leads from 3 back to 1.
void TNavigatorPad::Go3DNavLayerUp()
{
    Go3DNavLayer(Host.Slots.iActiveLayer == 1 ? 3 : Host.Slots.iActiveLayer - 1);
}

void TNavigatorPad::Go3DNavLayerDown()
{
    Go3DNavLayer(Host.Slots.iActiveLayer == 3 ? 1 : Host.Slots.iActiveLayer + 1);
}

// The range is checked on the current layer, not on the target. A current layer of 0 would make
// Down ask for layer 1, and the check stops that.
void TNavigatorPad::Go3DNavLayer(int layer)
{
    if (!Host.Run.bMultiLoadComplete || Host.Slots.iActiveLayer < 1 || Host.Slots.iActiveLayer > 3)
        return;
    // A tag of 0 is taken to mean that the layers are off, so they are switched on before one is
    // chosen.
    if (StatusBar.btnLayersOnOff->Tag() == 0)
        TabSlots->btnLayersOnOffClick(nullptr);
    TImgBtn *target = layer == 1 ? TabArea.btnMasterPanel1 : (layer == 2 ? TabArea.btnMasterPanel2 : TabArea.btnMasterPanelBottom);
    TabSlots->LayerButtonMouseDown(target, Qt::LeftButton);
}

void TNavigatorPad::btnInvoke3DNavClick(QObject *)
{
    if (TabSlots->iTabCycleHoldTicks > 0 || bStartingUp || Host.Run.bShuttingDown || Host.Run.bDestroying || Host.Run.bCloseOrRelaunchBtnDown)
        return;
    // Works as a toggle. A visible pad is removed and the call ends there; a hidden one is removed
    // too, but a new pad then takes its place at the default spot. The stored position goes in
    // both cases, so the old pad is not restored at the next start.
    if (m_pad) {
        const bool wasVisible = m_pad->isVisible();
        EraseStoredPositionOf3DNavigator();
        GuardedStep([&] { delete m_pad.data(); });
        m_pad.clear();
        if (wasVisible)
            return;
    }
    // Tested after the removal, so an existing pad can be closed at any time, but no new one is
    // made until startup is done.
    if (!StartRecords.bPostStartupNavReady)
        return;
    m_pad = new Tfrm3DNavigator(*this);
    const QPoint at(TabSlots->LayerPanelAdjWidthFunc() + Host.Metrics.iSideBorderCX + 1,
                    Panels.pnlControls->height() + Panels.pnlFeuxTop->height() + Host.Metrics.iTabRowHeight + Host.Metrics.iTopBorderCY + 4);
    m_pad->move(at);
    // The corner is set to match the move, so a later Place3DNavigatorByCorner has valid
    // distances. It stays in memory: the ini file is written only after a drag or a move to the
    // pointer.
    m_pad->corner = TPadCorner { 1, at.x(), at.y() };
    m_pad->bUserHasMoved = true;
    Window.MainWindowHoldsTheActivationAgain();
    m_pad->show();
    m_pad->raise();
}

// Since the click toggles, calling this with a visible pad removes it, and there is then nothing
// left to move.
void TNavigatorPad::Invoke3DNavigatorAtCursor()
{
    btnInvoke3DNavClick(nullptr);
    if (m_pad)
        Move3DNavigatorToCursorAndSavePosition();
}

// Unlike Invoke3DNavigatorAtCursor this never removes a pad: an existing one is simply moved to
// the pointer.
void TNavigatorPad::Menu3DNavigatorAtCursor()
{
    if (!m_pad)
        btnInvoke3DNavClick(nullptr);
    if (m_pad)
        Move3DNavigatorToCursorAndSavePosition();
}

void TNavigatorPad::Move3DNavigatorToCursorAndSavePosition()
{
    if (!m_pad)
        return;
    // The pad is a child of the main window, so the screen position of the pointer is first turned
    // into window coordinates.
    m_pad->move(PadTopLeftAtPointer(Window.Window().mapFromGlobal(QCursor::pos()), m_pad->size()));
    m_pad->bUserHasMoved = true;
    Save3DNavigatorPosition();
}

// Stores the place as a corner with distances, not as a bare position, so that it can be worked
// out again for another window size. The pad's own corner is updated first, so memory and file
// agree.
void TNavigatorPad::Save3DNavigatorPosition()
{
    if (!m_pad)
        return;
    m_pad->corner = PadCornerFor(m_pad->pos(), Window.Window().rect());
    const TPadCorner c = m_pad->corner;
    const bool moved = m_pad->bUserHasMoved;
    ChangeIniFileLocked(PadIniPath(), [&](TMemIniFile &ini) {
        ini.WriteInteger(kNavSection, QStringLiteral("Quad"), c.quad);
        ini.WriteInteger(kNavSection, QStringLiteral("Left"), c.left);
        ini.WriteInteger(kNavSection, QStringLiteral("Top"), c.top);
        // Restore3DNavigatorFromSavedPosition looks at this key first; if it is missing or false,
        // the other three are not read.
        ini.WriteBool(kNavSection, QStringLiteral("UserHasMoved3DNav"), moved);
        return true;
    });
}

// Removing the whole section also removes the moved mark, so the next start brings back no pad. If
// the section is absent, the callback returns false and changes nothing.
void TNavigatorPad::EraseStoredPositionOf3DNavigator()
{
    GuardedStep([&] {
        ChangeIniFileLocked(PadIniPath(), [](TMemIniFile &ini) {
            if (!ini.SectionExists(kNavSection))
                return false;
            ini.EraseSection(kNavSection);
            return true;
        });
    });
}

// Recreates the pad only if a moved position was saved, and leaves showing it to
// ShowOrHide3DNavigatorForAppState.
void TNavigatorPad::Restore3DNavigatorFromSavedPosition()
{
    const TMemIniFile ini(PadIniPath());
    if (!ini.ReadBool(kNavSection, QStringLiteral("UserHasMoved3DNav"), false))
        return;
    if (!m_pad)
        m_pad = new Tfrm3DNavigator(*this);
    m_pad->bUserHasMoved = true;
    // A section without Left or Top takes the pad's default place as its distances.
    const int defLeft = TabSlots->LayerPanelAdjWidthFunc() + Host.Metrics.iSideBorderCX + 1;
    const int defTop = Panels.pnlControls->height() + Panels.pnlFeuxTop->height() + Host.Metrics.iTabRowHeight + Host.Metrics.iTopBorderCY + 3;
    m_pad->corner = TPadCorner { ini.ReadInteger(kNavSection, QStringLiteral("Quad"), 1),
                                 ini.ReadInteger(kNavSection, QStringLiteral("Left"), defLeft),
                                 ini.ReadInteger(kNavSection, QStringLiteral("Top"), defTop) };
    Place3DNavigatorByCorner();
    // ShowOrHide3DNavigatorForAppState does not show the pad until this countdown has dropped
    // below zero, so a restored pad appears with a delay.
    MasterTimer->Arm(&TCountdowns::i3DNavHideTicks, 25);
}

// Computes the position from the window's current size, so calling it again after a resize keeps
// the pad at its distances from the corner.
void TNavigatorPad::Place3DNavigatorByCorner()
{
    if (m_pad)
        m_pad->move(PadTopLeftFromCorner(m_pad->corner, Window.Window().rect()));
}

// Hiding takes effect at once when the program is inactive, minimised or under a modal dialog.
// Showing is stricter and waits until all the conditions hold together.
void TNavigatorPad::ShowOrHide3DNavigatorForAppState(bool refocus)
{
    GuardedStep([&] {
        if (!m_pad)
            return;
        const bool appUp = QApplication::activeWindow() && Window.Window().isVisible() && !Window.Window().isMinimized();
        if (!appUp || Host.Marks.bModalUIUp) {
            if (m_pad->isVisible())
                m_pad->hide();
            return;
        }
        if (m_pad->isVisible())
            return;
        // The first two counters must be more than five ticks below zero: -5 still holds the pad
        // back, -6 lets it through. The hide countdown need only be negative.
        if (MasterTimer->Ticks(&TCountdowns::i3DNavShowTicksLeft) < -5 &&
            MasterTimer->Ticks(&TCountdowns::iDeactivatedTicksLeft) < -5 && Host.Marks.bLeftButtonUp && Host.Marks.bTitleBarActive &&
            MasterTimer->Ticks(&TCountdowns::i3DNavHideTicks) < 0 && !MasterTimer->state.bDialogOverMain &&
            !Window.BrowsePopDeactivated())
            Show3DNavigatorPad(refocus);
    });
}

void TNavigatorPad::Show3DNavigatorPad(bool refocus)
{
    GuardedStep([&] {
        m_pad->show();
        m_pad->raise();
        m_pad->update();
        // The focus is moved only on request and only to a visible page.
        if (refocus)
            if (QWidget *wb = Host.Slots.pGlobalActiveTabsWB.data(); wb && wb->isVisible())
                wb->setFocus();
    });
}

// Splits the drag bar by height: y 9 closes the pad, 10 and 62 both start a drag, and 63 opens or
// closes the options.
void TNavigatorPad::image3DNavDragBarMouseDown(Qt::MouseButton button, int y)
{
    if (button == Qt::MiddleButton || !m_pad || bStartingUp)
        return;
    if (y < 10) {
        EraseStoredPositionOf3DNavigator();
        // This runs inside the pad's own mouse press handler, which still uses its members after
        // the call. Deleting the pad later lets that handler finish, while clearing the pointer
        // makes the pad count as gone at once.
        m_pad->deleteLater();
        m_pad.clear();
        return;
    }
    if (y <= 62) {
        // Marks the button as held until the pad's release handler sets it back;
        // ShowOrHide3DNavigatorForAppState shows no pad in the meantime.
        Host.Marks.bLeftButtonUp = false;
        m_pad->bUserHasMoved = true;
        return;
    }
    m_pad->resize(m_pad->width(),
                  m_pad->height() == Tfrm3DNavigator::kClosedHeight ? Tfrm3DNavigator::kOpenHeight
                                                                    : Tfrm3DNavigator::kClosedHeight);
}
