// The clean-screen command, the bottom bar's pop-up and auto-hide, and the clickless scroller:
// the master timer scrolls the page while the pointer rests over the scroller's image (the
// farther left of its neutral middle, the faster down; the farther right, the faster up), and
// collapses a popped-up bottom bar once the pointer has left it.
#include "browserwindow.h"

#include "clicklessrules.h"
#include "cvnform.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/ellipsislabel.h"
#include "foundation/guardedstep.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefsfile.h"
#include "foundation/windowupdatelock.h"
#include "imgbtn.h"
#include "mastertimer.h"
#include "platform/system.h"
#include "platform/webbrowser.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Hands the status bar's and the bottom bar's mouse moves, and the scroller's and skid pad's
// context menu, to the window.
class TScrollerMouseFilter : public QObject
{
public:
    TScrollerMouseFilter(TfrmBrowser &browser, QObject *parent)
        : QObject(parent)
        , m_browser(browser)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const int x = int(static_cast<QMouseEvent *>(event)->position().x());
            if (watched == m_browser.pnlBottomControls)
                m_browser.pnlBottomControlsMouseMove(x);
            else
                m_browser.StatusBarControlsForBottomShowMouseMove(watched, x);
        } else if (event->type() == QEvent::ContextMenu &&
                   (watched == m_browser.imageClicklessScroll || watched == m_browser.imageSkidPad)) {
            m_browser.popupClickless->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    TfrmBrowser &m_browser;
};

const QString kPrfSection = QStringLiteral("prf");

} // namespace

void TfrmBrowser::BuildClicklessScroller()
{
    auto *filter = new TScrollerMouseFilter(*this, this);
    for (QWidget *w : { static_cast<QWidget *>(pnlStatus), static_cast<QWidget *>(pnlStatus1),
                        static_cast<QWidget *>(lblStatus1Text), findChild<QWidget *>(QStringLiteral("pnlNotify")),
                        static_cast<QWidget *>(pnlBottomControls), static_cast<QWidget *>(imageClicklessScroll),
                        static_cast<QWidget *>(imageSkidPad) }) {
        if (!w)
            continue;
        w->setMouseTracking(true);
        w->installEventFilter(filter);
    }
    TClickRelay::OnClick(imageClicklessScroll, [this] { imageClicklessScrollClick(); });
    iClicklessScrollSpeed = Prf.intValue(QStringLiteral("clscrsp")) == 4 ? 4 : 2;
    const int range = Prf.intValue(QStringLiteral("clskdprg"));
    iSkidPadRange = range >= 2 && range <= 4 ? range : 2;
    bClicklessScrollerVisible = Prf.boolValue(QStringLiteral("visclscr"));
    bSkidPadVisible = Prf.boolValue(QStringLiteral("visskpd"));
}

// --- The screen modes.

void TfrmBrowser::ToggleNextCleanScreenState()
{
    const bool barOn = btnControlBottomOnOFF->Tag() == 1;
    if (NextCleanScreenState(iControlPanelMode, barOn).toggleBar)
        btnControlBottomOnOFFClick(btnControlBottomOnOFF);
    btnCleanScreenToggleUpClick(nullptr);
}

// --- The bottom bar's pop-up from the status bar, and its collapse.

void TfrmBrowser::StatusBarControlsForBottomShowMouseMove(QObject *sender, int x)
{
    if (bStartingUp || bShuttingDown || bDestroying || !isActiveWindow())
        return;
    const int rightLimit = btnNextMP3small ? btnNextMP3small->geometry().right() + 1 + 32 : INT_MAX;
    const QString name = sender ? sender->objectName() : QString();
    if (sender == pnlStatus1 || name == QLatin1String("pnlNotify")) {
        if (x < 9 || x > rightLimit)
            return;
    } else if (sender == lblStatus1Text) {
        if (x < 6 || x > rightLimit)
            return;
    } else if (sender == pnlStatus) {
        if (x < pnlStatus->width() - 100)
            return;
    }
    RestoreCollapsedBottomControlsBar();
}

void TfrmBrowser::RestoreCollapsedBottomControlsBar()
{
    if (pnlBottomControls->height() >= 5 || (pcPowerTools->isVisible() && pcPowerTools->height() >= 5) ||
        !pnlStatus->isVisible())
        return;
    TUpdateLockScope lock(this, TUpdateLockForm::MainWindow);
    GuardedStep([&] {
        pnlBottomControls->resize(pnlBottomControls->width(), 32);
        pnlBigBottom->resize(pnlBigBottom->width(), pnlBigBottom->height() + 32);
        ShowOrHideExtraBottomPanelButtons(true, imageClicklessScroll->geometry().right() + 1 + 100);
        iBottomControlsHideTicks = 140;
        FormResize();
    });
    GuardedStep([&] { AdjustNavAndRightOfNavButtonPlacements(); });
}

void TfrmBrowser::pnlBottomControlsMouseMove(int x)
{
    if (bStartingUp)
        return;
    const qint64 now = NoteUserMoveOverControls();
    // Signed monotonic milliseconds: the difference never wraps.
    if (now - dwLastBottomPanelMoveTick < 150)
        return;
    dwLastBottomPanelMoveTick = now;
    ShowOrHideExtraBottomPanelButtons(true, x);
}

void TfrmBrowser::BottomControlsAutoHide()
{
    QRect r = pnlBottomControls->geometry().translated(0, pnlBigBottom->y());
    r.translate(pnlBigBottom->parentWidget()->mapTo(this, QPoint()));
    if (r.contains(mapFromGlobal(QCursor::pos()))) {
        iBottomControlsHideTicks = 140;
        return;
    }
    iBottomControlsHideTicks = -9;
    if (btnControlBottomOnOFF->Tag() == 1 || (pcPowerTools->isVisible() && pcPowerTools->height() >= 5) ||
        !pnlStatus->isVisible())
        return;
    TUpdateLockScope lock(this, TUpdateLockForm::MainWindow);
    GuardedStep([&] {
        const int had = pnlBottomControls->height();
        pnlBottomControls->resize(pnlBottomControls->width(), 0);
        pnlBigBottom->resize(pnlBigBottom->width(), qMax(0, pnlBigBottom->height() - had));
    });
    GuardedStep([&] { FormResize(); });
}

// --- The clickless scroller (the master timer's step before the tick's finish).

bool TfrmBrowser::ClicklessScrollerStep()
{
    const auto away = [this] {
        iScrollPointerOffset = -1;
        iScrollDwellTicks = 0;
        bClicklessScrollClicked = false;
        return false;
    };
    if (!imageClicklessScroll->isVisible() || pnlBottomControls->height() < 5)
        return away();
    QRect image(imageClicklessScroll->mapToGlobal(QPoint()), imageClicklessScroll->size());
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
    if (DontactivateclicklessspeedscrolluntilIclick1->isChecked() && !bClicklessScrollClicked)
        return false;
    if (iScrollDwellTicks <= 20)
        return false;
    const TClicklessZone zone = ClicklessScrollZone(iScrollPointerOffset, iClicklessScrollSpeed);
    if (zone.every == 0)
        return false;
    if (!ClicklessCycleScrolls(iScrollCycle, zone.every))
        return true;
    if (auto *wb = qobject_cast<TEmbeddedWB *>(pGlobalActiveTabsWB.data()); wb && iScrollPointerOffset > 0) {
        if (zone.step >= kScrollToEnd)
            wb->ScrollToEnd();
        else if (zone.step <= -kScrollToEnd)
            wb->ScrollToTop();
        else
            wb->ScrollBy(0, zone.step);
    }
    return false;
}

void TfrmBrowser::imageClicklessScrollClick()
{
    bClicklessScrollClicked = true;
}

void TfrmBrowser::ResetClicklessScroller()
{
    iScrollPointerOffset = -1;
    iScrollDwellTicks = 0;
    iScrollCycle = 1;
    bClicklessScrollClicked = false;
}

// --- The clickless scroller's menu.

void TfrmBrowser::popupClicklessClick(QAction *item)
{
    const auto write = [this](const QString &key, int kind, bool b, int i) {
        Prf.set(key, kind == TPrefsFile::KindBool ? QVariant(b) : QVariant(i));
        if (!bStartingUp)
            frmCVN->Write1ToPrefs(kPrfSection, key, kind, b, i, {});
    };
    const auto showHide = [&](QWidget *control, const QString &what, const QString &key) {
        const bool show = item->text() != QStringLiteral(" Hide clickless ") + what;
        control->setVisible(show);
        item->setText((show ? QStringLiteral(" Hide clickless ") : QStringLiteral(" Show clickless ")) + what);
        write(key, TPrefsFile::KindBool, show, 0);
        return show;
    };
    if (item == Clicklessscrollspeedslowtoveryfast1 || item == Clicklessscrollspeedslowtomedium1) {
        const bool fast = item == Clicklessscrollspeedslowtoveryfast1;
        Clicklessscrollspeedslowtoveryfast1->setChecked(fast);
        Clicklessscrollspeedslowtomedium1->setChecked(!fast);
        iClicklessScrollSpeed = fast ? 4 : 2;
        write(QStringLiteral("clscrsp"), TPrefsFile::KindInt, false, iClicklessScrollSpeed);
    } else if (item == Hideclicklessscroller1) {
        bClicklessScrollerVisible =
            showHide(imageClicklessScroll, QStringLiteral("speed scroller"), QStringLiteral("visclscr"));
    } else if (item == DontactivateclicklessspeedscrolluntilIclick1) {
        write(QStringLiteral("visclscrDAUC"), TPrefsFile::KindBool, item->isChecked(), 0);
    } else if (item == Hideclicklessskidpad1) {
        bSkidPadVisible = showHide(imageSkidPad, QStringLiteral("skidpad"), QStringLiteral("visskpd"));
    } else if (item == ClicklessSkidpadRangeLarge1 || item == ClicklessSkidpadRangeMedium1 ||
               item == ClicklessSkidpadRangeSmall1) {
        ClicklessSkidpadRangeLarge1->setChecked(item == ClicklessSkidpadRangeLarge1);
        ClicklessSkidpadRangeMedium1->setChecked(item == ClicklessSkidpadRangeMedium1);
        ClicklessSkidpadRangeSmall1->setChecked(item == ClicklessSkidpadRangeSmall1);
        iSkidPadRange = item == ClicklessSkidpadRangeLarge1 ? 2 : (item == ClicklessSkidpadRangeMedium1 ? 3 : 4);
        write(QStringLiteral("clskdprg"), TPrefsFile::KindInt, false, iSkidPadRange);
    }
}
