// The clean-screen command, the bottom bar's pop-up and auto-hide, and the clickless scroller:
// the master timer scrolls the page while the pointer rests over the scroller's image (the
// farther left of its neutral middle, the faster down; the farther right, the faster up), and
// collapses a popped-up bottom bar once the pointer has left it.
#include "cleanscreen.h"

#include "clicklessrules.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/ellipsislabel.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefsfile.h"
#include "foundation/prefstore.h"
#include "foundation/trackbars.h"
#include "foundation/windowupdatelock.h"
#include "platform/system.h"
#include "platform/webbrowser.h"
#include "windowhost.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QSlider>

namespace {

// Hands the status bar's and the bottom bar's mouse moves, and the scroller's and skid pad's
// context menu, to the clean screen.
class TScrollerMouseFilter : public QObject
{
public:
    TScrollerMouseFilter(TCleanScreen &browser, QObject *parent)
        : QObject(parent)
        , m_browser(browser)
    { }

protected:
    // Returning true ends the event here; false lets the control handle it as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const int x = int(static_cast<QMouseEvent *>(event)->position().x());
            // The scroller and the skid pad do nothing with their own moves: the master timer
            // reads the pointer over the scroller, the message hook handles the skid pad.
            if (watched == m_browser.StatusBar.imageClicklessScroll || watched == m_browser.StatusBar.imageSkidPad)
                return false;
            if (watched == m_browser.Panels.pnlBottomControls || watched == m_browser.StatusBar.imageBottomControls) {
                // The bar's picture lies at the bar's origin: its x is the bar's.
                m_browser.pnlBottomControlsMouseMove(x);
                // The picture's own move is taken here so that it does not travel on to the bar,
                // which is watched too and would report it a second time. A move on the bar itself
                // is passed on.
                return watched == m_browser.StatusBar.imageBottomControls;
            }
            // x is relative to the control under the pointer, which is why the receiving method
            // keeps separate limits for each sender.
            m_browser.StatusBarControlsForBottomShowMouseMove(watched, x);
        } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_browser.StatusBar.imageBottomControls &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_browser.imageBottomControlsDblClick();
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease && watched == m_browser.StatusBar.imageBottomControls) {
            // A click on the bar's picture: the left button released over it.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Qt sends the release to the control that was pressed even when the pointer has left
            // it, so the position is checked and a press dragged off the picture is no click.
            if (mouse->button() == Qt::LeftButton &&
                m_browser.StatusBar.imageBottomControls->rect().contains(mouse->position().toPoint()))
                m_browser.imageBottomControlsClick();
        } else if (event->type() == QEvent::ContextMenu &&
                   (watched == m_browser.StatusBar.imageClicklessScroll || watched == m_browser.StatusBar.imageSkidPad)) {
            m_browser.StatusBar.popupClickless->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    TCleanScreen &m_browser;
};

} // namespace

// Only binds and stores what it is given and touches no control. The mouse filter, the settings
// and the pictures wait for BuildClicklessScroller.
TCleanScreen::TCleanScreen(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TPrefsSnapshot &prf,
                           TPrefStore &prefStore, QMenu *&popupTools, TPeer<TFavouritesModule> favourites,
                           TPeer<TLayoutPort> layout, TPeer<TFloatingPanelsPort> floatingPanels)
    : Panels(controls.Panels)
    , StatusBar(controls.StatusBar)
    , Host(window)
    , Shared(host)
    , ControlPanel(controls.ControlPanel)
    , FeaturePages(controls.FeaturePages)
    , Prf(prf)
    , PrefStore(prefStore)
    , popupTools(popupTools)
    , Favourites(std::move(favourites))
    , Layout(std::move(layout))
    , FloatingPanels(std::move(floatingPanels))
    , Run(host.Run)
    , Slots(host.Slots)
    , btnUndoBanger(host.Widgets.btnUndoBanger)
    , iBottomControlsHideTicks(host.Marks.iBottomControlsHideTicks)
    , iFavButtonsHoverTicks(host.FavButtons.iFavButtonsHoverTicks)
{ }

// Needs the status bar's controls to exist already. It installs the mouse filter, reads the saved
// settings, draws the pictures and adds the menu entry.
void TCleanScreen::BuildClicklessScroller()
{
    // The filter is a child of m_context and is deleted along with it; the menu entry's connection
    // below ends with the same object.
    auto *filter = new TScrollerMouseFilter(*this, &m_context);
    for (QWidget *w : { static_cast<QWidget *>(Panels.pnlStatus), static_cast<QWidget *>(Panels.pnlStatus1),
                        static_cast<QWidget *>(StatusBar.lblStatus1Text), Host.Window().findChild<QWidget *>(QStringLiteral("pnlNotify")),
                        static_cast<QWidget *>(Panels.pnlBottomControls), static_cast<QWidget *>(StatusBar.imageBottomControls),
                        static_cast<QWidget *>(StatusBar.imageClicklessScroll), static_cast<QWidget *>(StatusBar.imageSkidPad) }) {
        // The notification panel is looked up by its object name and may not be found; a missing
        // control is passed over.
        if (!w)
            continue;
        // Without tracking, Qt reports moves only while a button is held down, and the pop-up
        // relies on plain hovering.
        w->setMouseTracking(true);
        w->installEventFilter(filter);
    }
    TClickRelay::OnClick(StatusBar.imageClicklessScroll, [this] { imageClicklessScrollClick(); });
    // Only 4 and 2 are accepted as speeds: a stored 3 or 0 becomes 2.
    iClicklessScrollSpeed = Prf.intValue(QStringLiteral("clscrsp")) == 4 ? 4 : 2;
    const int range = Prf.intValue(QStringLiteral("clskdprg"));
    // A stored range outside 2 to 4 falls back to 2, so 7 gives 2 while 4 stays.
    iSkidPadRange = range >= 2 && range <= 4 ? range : 2;
    // The two visibility settings are only noted here; ApplyBottomBarRoomRules shows or hides the
    // controls by them once it knows there is room.
    bClicklessScrollerVisible = Prf.boolValue(QStringLiteral("visclscr"));
    bSkidPadVisible = Prf.boolValue(QStringLiteral("visskpd"));
    DrawBottomBarPictures();
    // Keeps the picture beneath its sibling controls, so that it neither covers them nor takes
    // their clicks.
    StatusBar.imageBottomControls->lower();

    // The tools menu's screen-mode entry: F11's cycle of the control panel and the bottom bar.
    FullScreen1 = new QAction(QStringLiteral("Full Screen\tF11"), &Host.Window());
    FullScreen1->setObjectName(QStringLiteral("FullScreen1"));
    // Last in the menu, with the magnifier's entry: both change how the window shows.
    if (popupTools)
        popupTools->addAction(FullScreen1);
    QObject::connect(FullScreen1, &QAction::triggered, &m_context, [this] { FullScreen1Click(FullScreen1); });
}

// The scroller's picture shows its zones: shaded dark at the fast ends, light towards the neutral
// middle, with the direction marked at each end; the skid pad's picture is a grooved pad.
void TCleanScreen::DrawBottomBarPictures()
{
    const QColor rim(0x7F, 0x9D, 0xB9);
    const QColor fast(0x5A, 0x86, 0xC5);
    const QColor calm(0xF4, 0xF8, 0xFD);
    const QSize size = StatusBar.imageClicklessScroll->size();
    QPixmap scroller(size);
    scroller.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the control.
        QPainter p(&scroller);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(0, 0, size.width(), 0);
        // Turns a pixel offset into the gradient's 0 to 1 scale: offset 75 in a picture 150 wide
        // gives 0.5. The picture must be at least 135 wide for the last offset used below to stay
        // within 1.
        const auto at = [&](int offset) { return qreal(offset) / qreal(size.width()); };
        shade.setColorAt(0, fast);
        // Full shade up to pixel 12, fading to light at 68, light until 85, then darkening again
        // to full shade at 135.
        shade.setColorAt(at(12), fast);
        shade.setColorAt(at(68), calm);
        shade.setColorAt(at(85), calm);
        shade.setColorAt(at(135), fast);
        shade.setColorAt(1, fast);
        p.setPen(rim);
        p.setBrush(shade);
        // Leaves the bottom four pixel rows empty: at height 20 the outline ends at 15.5.
        // ClicklessScrollerStep takes the same four rows off the area that reacts to the pointer.
        p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 5), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const qreal mid = (size.height() - 4) / 2.0;
        // y grows downwards, so a tip at mid + 3 points down; the triangle at the right end has
        // its tip at mid - 3 and points up.
        p.drawPolygon(QPolygonF({ QPointF(4, mid - 3), QPointF(10, mid - 3), QPointF(7, mid + 3) }));
        const qreal r = size.width() - 4;
        p.drawPolygon(QPolygonF({ QPointF(r - 6, mid + 3), QPointF(r, mid + 3), QPointF(r - 3, mid - 3) }));
    }
    StatusBar.imageClicklessScroll->setPicture(scroller);
    SetControlHint(StatusBar.imageClicklessScroll, QStringLiteral("Rest the mouse here to scroll the page: left of the "
                                                        "middle scrolls down, right of it up (right-click for "
                                                        "options)"));

    QPixmap pad(StatusBar.imageSkidPad->size());
    pad.fill(Qt::transparent);
    {
        QPainter p(&pad);
        p.setPen(rim);
        p.setBrush(calm);
        p.drawRoundedRect(QRectF(0.5, 0.5, pad.width() - 1, pad.height() - 1), 3, 3);
        p.setPen(fast);
        // Draws a groove every three pixels from 4, stopping short of the right rim: a pad 20 wide
        // gets them at 4, 7, 10, 13 and 16.
        for (int x = 4; x < pad.width() - 3; x += 3)
            p.drawLine(x, 4, x, pad.height() - 5);
    }
    StatusBar.imageSkidPad->setPicture(pad);
}

// --- The screen modes.

void TCleanScreen::ToggleNextCleanScreenState()
{
    const bool barOn = StatusBar.btnControlBottomOnOFF->Tag() == 1;
    // The next state is worked out from the panel's mode and the bar's state before either
    // changes; a tag of 1 means the bar is on. The bar is switched first if it has to be, and the
    // panel then moves on in every case.
    if (NextCleanScreenState(Layout->ControlPanelMode(), barOn).toggleBar)
        Host.btnControlBottomOnOFFClick(StatusBar.btnControlBottomOnOFF);
    Layout->btnCleanScreenToggleUpClick(nullptr);
}

void TCleanScreen::FullScreen1Click(QObject *)
{
    ToggleNextCleanScreenState();
}

// --- The bottom bar's places, its room rules and the reveal of its extra buttons.

namespace {

// The controls anchored to the bottom bar's right end, left to right: the on/off buttons that
// give way to the scroller first, then the rest.
QList<QWidget *> rightHandControls(const TBrowserControls::TStatusBar &StatusBar, const TBrowserControls::TControlPanel &ControlPanel, QWidget *btnUndoBanger)
{
    // The order sets the places, since LayOutBottomControls hands the widths to the layout in this
    // sequence. Entries may be null and have to be dropped by the caller.
    return { StatusBar.btnAdsONOFF,  StatusBar.lblAdsObjsKilled, StatusBar.btnPopCatcherONOFF, StatusBar.btnLinkPreviewONOFF,
             StatusBar.btnGesturesONOFF, StatusBar.shpGestColor, btnUndoBanger, StatusBar.btnMuteWav,
             ControlPanel.btnDownloadMgr, StatusBar.btnLayersOnOff, StatusBar.btnMaxMySpace };
}

// Set on a control the room rules hid, so that they show it again once it has room: the bar's
// other controls may be hidden for reasons of their own.
const char *const kHiddenForRoom = "cvnHiddenForRoom";

} // namespace

// Places hidden controls as well as shown ones, because ApplyBottomBarRoomRules decides from these
// positions whether a hidden control has room to come back.
void TCleanScreen::LayOutBottomControls()
{
    const int width = Panels.pnlBottomControls->width();
    StatusBar.imageBottomControls->setGeometry(0, 0, width, Panels.pnlBottomControls->height());
    QList<QWidget *> right = rightHandControls(StatusBar, ControlPanel, btnUndoBanger.data());
    // Nulls go before the widths are measured, so that the controls, their widths and the computed
    // left edges share one index.
    right.removeAll(nullptr);
    std::vector<int> widths;
    for (QWidget *w : right)
        widths.push_back(w->width());
    const TBottomBarPlaces places = BottomBarPlaces(width, widths);
    StatusBar.imageClicklessScroll->move(places.scrollerLeft, StatusBar.imageClicklessScroll->y());
    for (int i = 0; i < right.size(); ++i)
        right[i]->move(places.rightLefts[std::size_t(i)], right[i]->y());
    // Nothing lies over the scroller: each of its zones is reachable.
    StatusBar.imageClicklessScroll->raise();
}

// Works from the current positions, so the controls must have been laid out for the present width.
// The result tells whether any control was shown or hidden.
bool TCleanScreen::ApplyBottomBarRoomRules()
{
    bool changed = false;
    const auto setShown = [&changed](QWidget *w, bool on) {
        // isHidden reports the control's own setting, so the comparison holds even while the bar
        // itself is off the screen, when isVisible would be false for everything in it.
        if (w && w->isHidden() == on) {
            w->setVisible(on);
            changed = true;
        }
    };
    const int scrollerLeft = StatusBar.imageClicklessScroll->x();
    // QRect's right() is the last pixel inside, so one is added to get the edge: a left of 200 and
    // a width of 150 give 349, and then 350.
    const int scrollerRight = StatusBar.imageClicklessScroll->geometry().right() + 1;
    // The pad needs a gap of three pixels: if it ends at 100, the scroller must start at 103 or
    // later. The setting must be on as well.
    setShown(StatusBar.imageSkidPad, bSkidPadVisible && scrollerLeft >= StatusBar.imageSkidPad->geometry().right() + 1 + 3);
    // The scroller goes when it would start less than 23 pixels to the right of this button's left
    // edge.
    setShown(StatusBar.imageClicklessScroll, bClicklessScrollerVisible && scrollerLeft >= StatusBar.btnNextMP3small->x() + 23);
    for (QWidget *w : std::initializer_list<QWidget *> { StatusBar.btnAdsONOFF, StatusBar.btnLinkPreviewONOFF, StatusBar.btnGesturesONOFF,
                                                         StatusBar.btnPopCatcherONOFF, btnUndoBanger.data() })
        if (w) {
            // These controls follow the room alone and are shown whenever it is there, whatever
            // hid them. With the scroller ending at 350, one at 353 is shown and one at 352
            // hidden.
            setShown(w, w->x() >= scrollerRight + 3);
            w->setProperty(kHiddenForRoom, QVariant());
        }
    // The bar's other right-hand controls give way to the scroller the same way, and come back
    // once they have room again; the volume at the left gives way to it too.
    for (QWidget *w : std::initializer_list<QWidget *> { StatusBar.shpGestColor, StatusBar.btnMuteWav, ControlPanel.btnDownloadMgr, StatusBar.btnLayersOnOff,
                                                         StatusBar.btnMaxMySpace, FeaturePages.VolumeTrackBar }) {
        // The positions compare only within the bar, so a control that currently has another
        // parent is left alone.
        if (!w || w->parentWidget() != Panels.pnlBottomControls)
            continue;
        // The volume lies on the left, so its right edge is measured against the scroller's left;
        // the others are measured by their left edge against the scroller's right.
        const bool inTheWay = w == FeaturePages.VolumeTrackBar ? w->geometry().right() + 1 + 3 > scrollerLeft
                                                  : w->x() < scrollerRight + 3;
        // The mark is set only when this rule does the hiding. A control that was already hidden
        // gets no mark, and so the branch below does not bring it back.
        if (inTheWay && !w->isHidden()) {
            setShown(w, false);
            w->setProperty(kHiddenForRoom, true);
        } else if (!inTheWay && w->property(kHiddenForRoom).toBool()) {
            setShown(w, true);
            w->setProperty(kHiddenForRoom, QVariant());
        }
    }
    return changed;
}

// x is in the bar's own coordinates. Nothing happens during start-up or when the call does not
// stand for a mouse move.
void TCleanScreen::ShowOrHideExtraBottomPanelButtons(bool mouseMove, int x)
{
    if (bStartingUp || !mouseMove)
        return;
    bool changed = false;
    // 1. Left of the skid pad (or of the scroller when the pad is hidden): the volume.
    const int volumeLimit = !StatusBar.imageSkidPad->isHidden() ? StatusBar.imageSkidPad->x() - 10 : StatusBar.imageClicklessScroll->x() - 20;
    // The volume comes back only if it also ends at least three pixels before the scroller. With
    // the skid pad at 120 the pointer limit is 110, so 109 reveals it and 110 does not.
    if (x < volumeLimit && FeaturePages.VolumeTrackBar && FeaturePages.VolumeTrackBar->isHidden() &&
        FeaturePages.VolumeTrackBar->geometry().right() + 1 + 3 <= StatusBar.imageClicklessScroll->x()) {
        FeaturePages.VolumeTrackBar->show();
        FeaturePages.VolumeTrackBar->setProperty(kHiddenForRoom, QVariant());
        changed = true;
    }
    // 2. Right of the scroller: the on/off buttons, then the room rules.
    if (x > StatusBar.imageClicklessScroll->geometry().right() + 1 + 20) {
        // All four are shown first, and the room rules then hide again those that do not fit. That
        // counts as a change even if the end result is the same as before.
        for (QWidget *w : std::initializer_list<QWidget *> { StatusBar.btnAdsONOFF, StatusBar.btnPopCatcherONOFF, StatusBar.btnGesturesONOFF,
                                                             StatusBar.btnLinkPreviewONOFF })
            if (w->isHidden()) {
                w->show();
                changed = true;
            }
        // The call stands first in the expression so that it runs even when something has changed
        // already; the other way round it would be skipped.
        changed = ApplyBottomBarRoomRules() || changed;
    }
    // 3. Repaint what changed.
    if (changed && !bWindowUpdateLocked)
        Panels.pnlBottomControls->repaint();
}

void TCleanScreen::imageBottomControlsDblClick()
{
    StatusBar.lblPageCount->setVisible(StatusBar.lblPageCount->isHidden());
}

void TCleanScreen::imageBottomControlsClick()
{
    Host.btnGenericButtonClick(StatusBar.imageBottomControls);
}

// --- The bottom bar's pop-up from the status bar, and its collapse.

void TCleanScreen::StatusBarControlsForBottomShowMouseMove(QObject *sender, int x)
{
    // Moves over a window that is not the active one are ignored, so merely passing over it does
    // not pop the bar up.
    if (bStartingUp || Run.bShuttingDown || Run.bDestroying || !Host.Window().isActiveWindow())
        return;
    // Reacts up to 32 pixels past the button: one at 200 and 20 wide gives a limit of 252. Without
    // the button there is no limit on the right.
    const int rightLimit = StatusBar.btnNextMP3small ? StatusBar.btnNextMP3small->geometry().right() + 1 + 32 : INT_MAX;
    const QString name = sender ? sender->objectName() : QString();
    if (sender == Panels.pnlStatus1 || name == QLatin1String("pnlNotify")) {
        if (x < 9 || x > rightLimit)
            return;
    } else if (sender == StatusBar.lblStatus1Text) {
        if (x < 6 || x > rightLimit)
            return;
    } else if (sender == Panels.pnlStatus) {
        // Only the last 100 pixels of this panel react: at a width of 900, from x 800 on.
        if (x < Panels.pnlStatus->width() - 100)
            return;
    }
    RestoreCollapsedBottomControlsBar();
}

void TCleanScreen::RestoreCollapsedBottomControlsBar()
{
    // A height below 5 counts as collapsed, so a bar that is already open is not enlarged again.
    // Open power tools or a hidden status row also keep it down.
    if (Panels.pnlBottomControls->height() >= 5 || (Panels.pcPowerTools->isVisible() && Panels.pcPowerTools->height() >= 5) ||
        !Panels.pnlStatus->isVisible())
        return;
    // The lock spans both steps below, so resizing and placement happen under one update lock.
    TUpdateLockScope lock(&Host.Window(), TUpdateLockForm::MainWindow);
    GuardedStep([&] {
        Panels.pnlBottomControls->resize(Panels.pnlBottomControls->width(), 32);
        // The containing panel grows by the same 32 pixels as the bar, so the rest of its content
        // keeps its height; BottomControlsAutoHide takes the bar's height off again.
        Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), Panels.pnlBigBottom->height() + 32);
        // A made-up pointer position 100 pixels past the scroller lies beyond the 20-pixel
        // threshold, so the right-hand buttons are revealed without a real move over the bar.
        ShowOrHideExtraBottomPanelButtons(true, StatusBar.imageClicklessScroll->geometry().right() + 1 + 100);
        // Gives the popped-up bar its time before hiding; BottomControlsAutoHide sets the same 140
        // again while the pointer is on the bar.
        iBottomControlsHideTicks = 140;
        Layout->FormResize();
    });
    GuardedStep([&] { Layout->AdjustNavAndRightOfNavButtonPlacements(); });
}

void TCleanScreen::pnlBottomControlsMouseMove(int x)
{
    if (bStartingUp)
        return;
    // Noted before the time check, so every move counts as user input even when the work below is
    // skipped.
    const qint64 now = FloatingPanels->NoteUserMoveOverControls();
    // Signed monotonic milliseconds: the difference never wraps.
    if (now - dwLastBottomPanelMoveTick < 150)
        return;
    // Updated only by a move that goes through; if dropped moves counted too, steady motion would
    // hold the work off for as long as it lasted.
    dwLastBottomPanelMoveTick = now;
    ShowOrHideExtraBottomPanelButtons(true, x);
}

// Collapses the bar unless the pointer is on it, the bar is switched on for good, or the
// surrounding panels rule it out.
void TCleanScreen::BottomControlsAutoHide()
{
    // Brings the bar's rectangle into the window's coordinates, the same ones the cursor is mapped
    // to for the test below.
    QRect r = Panels.pnlBottomControls->geometry().translated(0, Panels.pnlBigBottom->y());
    r.translate(Panels.pnlBigBottom->parentWidget()->mapTo(&Host.Window(), QPoint()));
    if (r.contains(Host.Window().mapFromGlobal(QCursor::pos()))) {
        iBottomControlsHideTicks = 140;
        return;
    }
    // Set before the tests that follow, so the countdown takes this value even when one of them
    // keeps the bar open.
    iBottomControlsHideTicks = -9;
    // A tag of 1 means the user switched the bar on. A hidden status row also keeps the bar,
    // because RestoreCollapsedBottomControlsBar does nothing without that row.
    if (StatusBar.btnControlBottomOnOFF->Tag() == 1 || (Panels.pcPowerTools->isVisible() && Panels.pcPowerTools->height() >= 5) ||
        !Panels.pnlStatus->isVisible())
        return;
    TUpdateLockScope lock(&Host.Window(), TUpdateLockForm::MainWindow);
    GuardedStep([&] {
        // The height is read before the bar is resized to nothing, as it is needed to shrink the
        // panel: 90 less 32 leaves 58. The panel stops at zero rather than going negative.
        const int had = Panels.pnlBottomControls->height();
        Panels.pnlBottomControls->resize(Panels.pnlBottomControls->width(), 0);
        Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), qMax(0, Panels.pnlBigBottom->height() - had));
    });
    GuardedStep([&] { Layout->FormResize(); });
}

// --- The clickless scroller (the master timer's step before the tick's finish).

bool TCleanScreen::ClicklessScrollerStep()
{
    // Leaving the image ends the dwell and forgets the click, so both must be earned again on
    // return. The scroll cycle is not reset here.
    const auto away = [this] {
        iScrollPointerOffset = -1;
        iScrollDwellTicks = 0;
        bClicklessScrollClicked = false;
        return false;
    };
    // A control can still count as visible in Qt when its parent has been shrunk to nothing, so
    // the bar's height is tested as well.
    if (!StatusBar.imageClicklessScroll->isVisible() || Panels.pnlBottomControls->height() < 5)
        return away();
    QRect image(StatusBar.imageClicklessScroll->mapToGlobal(QPoint()), StatusBar.imageClicklessScroll->size());
    // Takes off the four rows left empty at the foot of the picture, so the pointer must be on the
    // drawn part.
    image.setBottom(image.bottom() - 4);
    const QPoint cursor = QCursor::pos();
    if (!image.contains(cursor))
        return away();
    iScrollPointerOffset = cursor.x() - image.left();
    ++iScrollDwellTicks;
    // The favourite bar's hover ends while the pointer is on the scroller.
    iFavButtonsHoverTicks[0] = -9;
    if (!Favourites->bFavButtonsPermaVis)
        Favourites->ShowHideFavButtonsChecksForOnOffFlags(false);
    // The dwell goes on counting while a click is awaited, so a click after a long rest starts
    // scrolling at the next step without a further delay.
    if (StatusBar.DontactivateclicklessspeedscrolluntilIclick1->isChecked() && !bClicklessScrollClicked)
        return false;
    // The first 20 steps over the image do nothing and the 21st may scroll, so a pointer just
    // crossing it does not move the page.
    if (iScrollDwellTicks <= 20)
        return false;
    const TClicklessZone zone = ClicklessScrollZone(iScrollPointerOffset, iClicklessScrollSpeed);
    // A zone with no interval is the neutral one, where the page stays still.
    if (zone.every == 0)
        return false;
    // The zone's interval sets the pace by letting some steps pass without scrolling. This is the
    // only path that returns true; a step that does scroll returns false.
    if (!ClicklessCycleScrolls(iScrollCycle, zone.every))
        return true;
    // The leftmost pixel has offset 0 and does not scroll, even though the dwell counts there.
    if (auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data()); wb && iScrollPointerOffset > 0) {
        // A step of at least kScrollToEnd in either direction is not a distance but a jump to the
        // end or the top. Positive steps go down the page and negative ones up.
        if (zone.step >= kScrollToEnd)
            wb->ScrollToEnd();
        else if (zone.step <= -kScrollToEnd)
            wb->ScrollToTop();
        else
            wb->ScrollBy(0, zone.step);
    }
    return false;
}

void TCleanScreen::imageClicklessScrollClick()
{
    // Holds until the pointer leaves the image or the scroller is reset, and matters only while
    // the option to wait for a click is checked.
    bClicklessScrollClicked = true;
}

// Does what leaving the image does and also sets the cycle back to its start, which leaving does
// not.
void TCleanScreen::ResetClicklessScroller()
{
    iScrollPointerOffset = -1;
    iScrollDwellTicks = 0;
    iScrollCycle = 1;
    bClicklessScrollClicked = false;
}

// --- The clickless scroller's menu.

void TCleanScreen::popupClicklessClick(QAction *item)
{
    // The snapshot is updated at all times, the store only after start-up, so applying an entry
    // while the program starts writes nothing back.
    const auto write = [this](const auto &key, auto value) {
        Prf.set(QLatin1String(key.key), value);
        if (!bStartingUp)
            PrefStore.Write(key, value);
    };
    // The entry's own text carries the state: while it reads as the hide command, leading space
    // included, the control is hidden and the text turns to the show command. Any other text shows
    // the control, so the wording here and in the menu must match exactly.
    const auto showHide = [&](QWidget *control, const QString &what, const TPrefKey<bool> &key) {
        const bool show = item->text() != QStringLiteral(" Hide clickless ") + what;
        // Takes effect at once without asking whether there is room; ApplyBottomBarRoomRules
        // applies that test the next time it runs.
        control->setVisible(show);
        item->setText((show ? QStringLiteral(" Hide clickless ") : QStringLiteral(" Show clickless ")) + what);
        write(key, show);
        return show;
    };
    if (item == StatusBar.Clicklessscrollspeedslowtoveryfast1 || item == StatusBar.Clicklessscrollspeedslowtomedium1) {
        const bool fast = item == StatusBar.Clicklessscrollspeedslowtoveryfast1;
        // Both marks are set explicitly, so exactly one is left checked even when the entry chosen
        // was already the checked one.
        StatusBar.Clicklessscrollspeedslowtoveryfast1->setChecked(fast);
        StatusBar.Clicklessscrollspeedslowtomedium1->setChecked(!fast);
        iClicklessScrollSpeed = fast ? 4 : 2;
        write(prf::clscrsp, iClicklessScrollSpeed);
    } else if (item == StatusBar.Hideclicklessscroller1) {
        // The result is kept in the flag the room rules read; otherwise they would bring a hidden
        // scroller back as soon as it had room.
        bClicklessScrollerVisible =
            showHide(StatusBar.imageClicklessScroll, QStringLiteral("speed scroller"), prf::visclscr);
    } else if (item == StatusBar.DontactivateclicklessspeedscrolluntilIclick1) {
        // ClicklessScrollerStep reads the entry's check mark directly, so only the preference has
        // to be stored here.
        write(prf::visclscrDAUC, item->isChecked());
    } else if (item == StatusBar.Hideclicklessskidpad1) {
        bSkidPadVisible = showHide(StatusBar.imageSkidPad, QStringLiteral("skidpad"), prf::visskpd);
    } else if (item == StatusBar.ClicklessSkidpadRangeLarge1 || item == StatusBar.ClicklessSkidpadRangeMedium1 ||
               item == StatusBar.ClicklessSkidpadRangeSmall1) {
        StatusBar.ClicklessSkidpadRangeLarge1->setChecked(item == StatusBar.ClicklessSkidpadRangeLarge1);
        StatusBar.ClicklessSkidpadRangeMedium1->setChecked(item == StatusBar.ClicklessSkidpadRangeMedium1);
        StatusBar.ClicklessSkidpadRangeSmall1->setChecked(item == StatusBar.ClicklessSkidpadRangeSmall1);
        // The larger the range, the smaller the number: large is 2, medium 3 and small 4, the same
        // span BuildClicklessScroller accepts when it reads the setting back.
        iSkidPadRange = item == StatusBar.ClicklessSkidpadRangeLarge1 ? 2 : (item == StatusBar.ClicklessSkidpadRangeMedium1 ? 3 : 4);
        write(prf::clskdprg, iSkidPadRange);
    }
}
