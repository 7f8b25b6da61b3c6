// Mouse gestures over the page: the stroke record fed by the main window's page watch, the trail
// drawn over the page, and the nine gesture actions.
#include "mousegestures.h"

#include "foundation/basiccontrols.h"
#include "foundation/guardedstep.h"
#include "foundation/inputhelpers.h"
#include "foundation/slottable.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QStyle>

using namespace gestures;

// The trail of the stroke being drawn, painted over the page view; the mouse goes through it.
class TGestureTrailOverlay : public QWidget
{
public:
    explicit TGestureTrailOverlay(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("GestureTrailOverlay"));
        // Without this the overlay would take the mouse moves that the page view needs while the
        // stroke is drawn.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // Draws the segment from `from` to `to` (page points) in `color` over `view`.
    void addSegment(QWidget *view, const QPoint &from, const QPoint &to, const QColor &color)
    {
        if (!view)
            return;
        if (parentWidget() != view) {
            // The stored points belong to the old view's coordinates, so they are dropped.
            // Changing the parent also hides the widget, which is why the visibility test comes
            // after it.
            setParent(view);
            m_segments.clear();
        }
        // Taken anew for each segment, so the overlay follows a view that was resized in between.
        setGeometry(view->rect());
        m_color = color;
        m_segments.append(QLine(from, to));
        if (!isVisible())
            show();
        raise();
        update();
    }

    void clear()
    {
        m_segments.clear();
        hide();
    }

    const QList<QLine> &segments() const { return m_segments; }

protected:
    // Each repaint draws the whole list with the one current colour, so a colour change also
    // recolours the earlier segments.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLines(m_segments);
    }

private:
    QList<QLine> m_segments;
    QColor m_color;
};

TMouseGestures::TMouseGestures(TGestureWindow &window, TSlotTable &slotTable, TPeer<TMasterTimer> masterTimer,
                               TPeer<TTabSlotsModule> tabSlots, TPeer<TNavigationModule> navigation)
    : Window(window)
    , Slots(slotTable)
    , MasterTimer(masterTimer)
    , TabSlots(tabSlots)
    , Navigation(navigation)
{ }

// The trail goes with the page view it was last drawn over, or here.
TMouseGestures::~TMouseGestures()
{
    // Deleting null does nothing, so no test is needed when no trail was ever drawn.
    delete m_gestureOverlay.data();
}

// --- The stroke.

TGestDir TMouseGestures::ClassifyPageMouseMove(const QPoint &p)
{
    // The class is kept because GestureStrokeMove passes it to the trail's record; classify a
    // point before handing it to that method.
    iLastMoveClass = gestureMoves.Classify(p);
    return iLastMoveClass;
}

bool TMouseGestures::PointIsOnActivePage(const QPoint &p) const
{
    const QWidget *view = Slots.pGlobalActiveTabsWB;
    // The edges are outside on all sides: in a view 800 wide, x from 1 to 799 counts and 0 or 800
    // does not. Without an active view no point is on the page.
    return view && p.x() > 0 && p.y() > 0 && p.x() < view->width() && p.y() < view->height();
}

void TMouseGestures::ClearGestureTrail()
{
    if (m_gestureOverlay)
        m_gestureOverlay->clear();
}

void TMouseGestures::GestureStrokeStart(const QPoint &p)
{
    if (!MasterTimer->bracket.bGesturesOn || Window.IsModalUIUp() || !PointIsOnActivePage(p))
        return;
    MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
    MasterTimer->bracket.gestureTrail.Start(p);
    gestureMoves.ptLastMove = p;
    // The first segment drawn will start at the press point instead of at the end of an earlier
    // stroke.
    ptLastDrawn = p;
    ClearGestureTrail();
    if (MasterTimer->notify.iNotifyLevel > 0)
        MasterTimer->ShowNotifyPanel(false, 0, 0, QString());
}

void TMouseGestures::GestureStrokeMove(const QPoint &p, bool isGesture)
{
    TGestureTrail &trail = MasterTimer->bracket.gestureTrail;
    // A move off the page leaves the record and ptLastDrawn alone, so a stroke that comes back
    // continues from its last point on the page.
    if (!MasterTimer->bracket.bGesturesOn || !PointIsOnActivePage(p))
        return;
    if (bNoGestureThisDrag || !isGesture) {
        // Not a gesture (a drag that selects text or works a control has said so for the rest of
        // the drag): the record is reset and the trail goes.
        MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
        ClearGestureTrail();
        return;
    }
    // A stroke can also begin in mid-drag, for instance after a reset above. This point then
    // becomes its origin and nothing is drawn until the next move.
    if (!trail.Started() || Window.IsModalUIUp()) {
        MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
        trail.Start(p);
        ptLastDrawn = p;
        return;
    }
    const bool draw = trail.Record(p, iLastMoveClass);
    if (draw)
        GuardedStep([&] {
            // One overlay serves all tabs: it is made at the first segment, and addSegment moves
            // it to whichever view is active later.
            if (!m_gestureOverlay)
                m_gestureOverlay = new TGestureTrailOverlay(Slots.pGlobalActiveTabsWB);
            m_gestureOverlay->addSegment(Slots.pGlobalActiveTabsWB, ptLastDrawn, p, colorFromPlatformInt(Window.GestureTrailColor()));
        });
    // Advances even when nothing was drawn, so the next segment starts at the latest point and
    // skipped moves leave a gap.
    ptLastDrawn = p;
}

void TMouseGestures::LeftButtonStrokeStart(const QPoint &p, const QPoint &globalPos)
{
    auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    if (!wb || !MasterTimer->bracket.bGesturesOn || Window.IsModalUIUp())
        return;
    // The style's scroll bar width keeps a drag of a scroll bar from starting a stroke.
    const int bar = wb->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (!PointInPageExcludingScrollBars(p, wb->size(), bar) || Window.PointIsInAnyVisibleOverlayPanels(globalPos))
        return;
    GestureStrokeStart(p);
}

void TMouseGestures::LeftButtonStrokeEnd(const QPoint &p, const QPoint &globalPos)
{
    auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    const int bar = wb ? wb->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    if (!wb || !PointInPageExcludingScrollBars(p, wb->size(), bar)) {
        // A release over a scroll bar or without a page abandons the stroke without recognition.
        // The drag's veto is lifted too, or it would block gestures in the next drag.
        MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
        bNoGestureThisDrag = false;
        ClearGestureTrail();
        return;
    }
    // After a drawn stroke the master timer replays the released click away from the page.
    if (GestureStrokeEnd(p) && !Window.PointIsInAnyVisibleOverlayPanels(globalPos))
        MasterTimer->Arm(&TCountdowns::iTitleBarClickTicksLeft, 1);
}

// Returns whether a stroke with at least one direction was released on the page, even if it
// matched no gesture; the caller uses this to decide about the released click.
bool TMouseGestures::GestureStrokeEnd(const QPoint &p)
{
    bool ran = false;
    // A countdown still at 0 or above suppresses recognition, yet the clean-up below runs all the
    // same.
    if (MasterTimer->bracket.bGesturesOn && MasterTimer->Ticks(&TCountdowns::iPopUserClickTicksLeft) < 0) {
        // Stays set while the action runs. RecognizeAndRunGesture catches all exceptions, so the
        // flag is cleared again even when an action fails.
        bGestureEnding = true;
        if (PointIsOnActivePage(p))
            ran = RecognizeAndRunGesture();
        bGestureEnding = false;
    }
    MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
    bNoGestureThisDrag = false;
    ClearGestureTrail();
    return ran;
}

bool TMouseGestures::RecognizeAndRunGesture()
{
    TGestureTrail &trail = MasterTimer->bracket.gestureTrail;
    // Read before the trail is reset further down, since the return value needs it after the
    // record is gone.
    const bool drawn = trail.AnyDirection();
    try {
        // The order matters: the switches are filled by position, so a new one must go where the
        // struct declares it.
        const TGestureSwitches switches = { bGestGoBack, bGestGoFwd,   bGestGoTop,       bGestGoBottom, bGestCloseTab,
                                            bGestNewTab, bGestNextTab, bGestPreviousTab, bGestHomePage };
        const TGestureId id = RecognizeGesture(trail, switches);
        if (id == GestNone)
            return drawn;
        // Dragging across a page can select its text, so the selection is cleared before the
        // action.
        if (auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data()))
            wb->ExecWB(OLECMDID_CLEARSELECTION, OLECMDEXECOPT_DONTPROMPTUSER);
        // The action may switch or close the active tab, so it starts with an empty record.
        MasterTimer->bracket.ResetDrawingFlagsRedrawIfTrueParam(false);
        RunGestureAction(GestureAction(id));
    } catch (...) { }
    return drawn;
}

void TMouseGestures::RunGestureAction(int action)
{
    // Countdown ticks last 10 ms, so the panel with the action's name stays for about one second.
    // An unknown action number still shows the panel but does nothing else.
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 100);
    MasterTimer->ShowNotifyPanel(true, 23, 5, QLatin1String(GestureActionName(action)));
    switch (action) {
    case 1:
        PostKeystrokeEx32(Qt::Key_Home, Qt::ControlModifier, false);
        break;
    case 2:
        PostKeystrokeEx32(Qt::Key_End, Qt::ControlModifier, false);
        break;
    case 3:
        // Either an enabled Back button or a visible pnlSecureIcon leads to the ordinary Back
        // command. Otherwise the fallback may close the tab when there is nothing to go back to.
        if ((Controls.btnBack && Controls.btnBack->isEnabled()) || (Controls.pnlSecureIcon && Controls.pnlSecureIcon->isVisible()))
            TabSlots->btnBackClick(Window.GestureSender());
        else
            TabSlots->GoBackIfAvailElseCheckIfShouldCloseSpecialCapdTab(Window.ShortcutSender());
        break;
    case 4:
        if (Controls.btnFwd && Controls.btnFwd->isEnabled())
            TabSlots->btnFwdClick(Window.GestureSender());
        break;
    case 5:
        // Qt stacks override cursors, so this needs exactly one matching restore after the close.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        GuardedStep([&] { TabSlots->Closethistab2Click(Window.GestureSender()); });
        QApplication::restoreOverrideCursor();
        break;
    case 6:
        Navigation->btnBlankTabMouseDown(nullptr, Qt::LeftButton);
        // Armed after the blank tab is asked for; 30 ticks delay the address bar focus by about
        // 0.3 s.
        MasterTimer->Arm(&TCountdowns::iAddressFocusTicksLeft, 30);
        break;
    case 7:
        TabSlots->btnNextTabClick(Window.ShortcutSender());
        break;
    case 8:
        TabSlots->btnPreviousTabClick(Window.ShortcutSender());
        break;
    case 9:
        // The same handler as for a blank tab; the sender, imageNewTabHome instead of null, is
        // what tells the two apart.
        Navigation->btnBlankTabMouseDown(Controls.imageNewTabHome, Qt::LeftButton);
        break;
    default:
        break;
    }
}

void TMouseGestures::EnableGestureCheckboxes(bool enable)
{
    // Entries may be null and are skipped, so this can run before all the boxes exist.
    for (QCheckBox *box : Controls.cbxGestures)
        if (box)
            box->setEnabled(enable);
}
