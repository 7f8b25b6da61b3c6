// The actions of the master timer's countdowns that take more than a line or two.
#include "foundation/controlhost.h"
#include "foundation/imagelistanim.h"
#include "foundation/inputhelpers.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowupdatelock.h"
#include "mastertimer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>

namespace {

// Gives null both when there is no such widget and when it is not a TAnimateImage, so callers test
// the result before use.
TAnimateImage *busyAnimation(const TControlHost &host)
{
    return qobject_cast<TAnimateImage *>(host.Widgets.AnimateImage1.data());
}

bool animationRunning(const TControlHost &host)
{
    const TAnimateImage *anim = busyAnimation(host);
    return anim && anim->Active();
}

} // namespace

bool TMasterTimer::PendingTitleBarClick()
{
    // A click that comes right after a release of the title bar is dropped; the tick goes on.
    if (cd.iTitleClickReleaseTicks > 0)
        return false;
    // The flag is good for one click: that click is used up here without reaching the job below.
    if (state.bSkipActivationClick) {
        state.bSkipActivationClick = false;
        return true;
    }
    // With Ctrl, Shift or one of the mouse buttons 1 to 3 held, the click is used up and the
    // cursor is left where it is.
    const Qt::KeyboardModifiers held = input.keyboardModifiers();
    if ((held & (Qt::ControlModifier | Qt::ShiftModifier)) || input.IsMouseButtonDown(1) ||
        input.IsMouseButtonDown(2) || input.IsMouseButtonDown(3)) {
        state.bSkipActivationClick = false;
        return true;
    }
    jobs.FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT();
    return true;
}

// --- The busy animation beside the tab row.

void TMasterTimer::BusyAnimationCheck()
{
    // Upper-casing makes the tests below ignore case. Without a status label the text is empty,
    // which matches neither word, and the ready state alone decides.
    const QString status =
        controls.StatusBar.lblStatusText ? UpperAscii(TrimLowChars(controls.StatusBar.lblStatusText->text())) : QString();
    const int readyState = jobs.ActiveBrowserReadyState();
    // Either sign is enough. With an empty status, ready state 2 counts as loading and 3 does not;
    // while bModalUIUp is set the ready state is left out and only the text counts.
    const bool loading = (status != QLatin1String("DONE") && status.contains(QLatin1String("DOWNLOADING"))) ||
        (readyState < 3 && !host.Marks.bModalUIUp);
    // A running animation is not started again, so its countdown is not put back to 30 by each
    // check.
    if (loading && jobs.ActiveBrowserBusy() && !animationRunning(host)) {
        if (host.Widgets.pnlHDTVThumb)
            host.Widgets.pnlHDTVThumb->hide();
        if (host.Widgets.AnimateImage1) {
            host.Widgets.AnimateImage1->show();
            if (TAnimateImage *anim = busyAnimation(host))
                anim->setActive(true);
        }
        cd.iBusyAnimTicks = 30;
        if (controls.ControlPanel.pnlAnimatedProgress && !bWindowUpdateLocked)
            RedrawWindowNowUnlessLocked(controls.ControlPanel.pnlAnimatedProgress);
    }
    // Shortens the rest of the wait once the page is done: 30 becomes 10, while 7 stays 7.
    if (status == QLatin1String("DONE") && cd.iBusyAnimTicks > 10)
        cd.iBusyAnimTicks = 10;
}

// Decides whether the animation goes on or ends. TRUE means the countdown was set again because
// the page still loads; FALSE means it was made idle and the logo is back.
bool TMasterTimer::BusyAnimationFired()
{
    const QString status =
        controls.StatusBar.lblStatusText ? UpperAscii(TrimLowChars(controls.StatusBar.lblStatusText->text())) : QString();
    const int readyState = jobs.ActiveBrowserReadyState();
    if ((status.contains(QLatin1String("DOWNLOADING")) || (readyState <= 2 && !host.Marks.bModalUIUp)) &&
        jobs.ActiveBrowserBusy()) {
        // Still loading: the animation goes on for another 10 ticks.
        cd.iBusyAnimTicks = 10;
        if (host.Widgets.AnimateImage1) {
            host.Widgets.AnimateImage1->show();
            // The animation may have been stopped in the meantime; it is started again only then.
            if (TAnimateImage *anim = busyAnimation(host); anim && !anim->Active())
                anim->setActive(true);
        }
        if (controls.ControlPanel.pnlAnimatedProgress && !bWindowUpdateLocked)
            RedrawWindowNowUnlessLocked(controls.ControlPanel.pnlAnimatedProgress);
        return true;
    }
    cd.iBusyAnimTicks = kCountdownIdle;
    // The logo step is left out only when all is already in its final state: animation hidden,
    // logo marked as shown and the thumb panel visible. One of these being off is enough to run
    // it.
    const bool animationVisible = ControlVisible(host.Widgets.AnimateImage1);
    const bool thumbHidden = !ControlVisible(host.Widgets.pnlHDTVThumb);
    if (animationVisible || !state.bLogoShown || thumbHidden)
        EndBusyAnimationShowLogo();
    return false;
}

// Undoes what BusyAnimationCheck did: the animation is hidden and stopped, and the panel hidden
// there comes back with the logo. The logo is put in before the panel is shown, and bLogoShown
// lets BusyAnimationFired skip the work next time.
void TMasterTimer::EndBusyAnimationShowLogo()
{
    if (host.Widgets.AnimateImage1) {
        host.Widgets.AnimateImage1->hide();
        if (TAnimateImage *anim = busyAnimation(host))
            anim->setActive(false);
    }
    thx.ShowLogoInBigThumb();
    state.bLogoShown = true;
    if (host.Widgets.pnlHDTVThumb) {
        host.Widgets.pnlHDTVThumb->show();
        // The panel is not redrawn at once during start-up or while the window's updates are
        // locked.
        if (!host.Run.bStartingUp && !bWindowUpdateLocked)
            RedrawWindowNowUnlessLocked(host.Widgets.pnlHDTVThumb);
    }
}

void TMasterTimer::BusyAnimationReset()
{
    // Here the text keeps its case: only an empty status or exactly "Done" goes on to the reset.
    const QString status = controls.StatusBar.lblStatusText ? TrimLowChars(controls.StatusBar.lblStatusText->text()) : QString();
    if (!status.isEmpty() && status != QLatin1String("Done"))
        return;
    // Goes on from ready state 3 upwards, or at any ready state while bModalUIUp is set.
    if (!(jobs.ActiveBrowserReadyState() > 2 || host.Marks.bModalUIUp))
        return;
    // 10000 counts as a full bar. Without a progress bar only a running animation can call for the
    // reset.
    const bool barNotFull = controls.Panels.ProgressBar1 && controls.Panels.ProgressBar1->value() != 10000;
    if (barNotFull || animationRunning(host))
        bracket.StopAnimationInclResetCorvalLogoAndResetProgBarProc();
}

// --- The double-click menu over a page.

bool TMasterTimer::DoubleClickMenu()
{
    // The slot is reset however the menu ends.
    struct SlotReset
    {
        int &slot;
        // The destructor runs on each return below and also when the menu throws, so no exit has
        // to reset the slot itself.
        ~SlotReset() { slot = -99; }
    } reset { args.iDblClickMenuSlot };

    // Suppresses one double click and clears itself. TRUE from this method means a check dropped
    // the click; FALSE means that the tab had changed or that the menu was shown.
    if (state.bDblClickMenuSuppressed) {
        state.bDblClickMenuSuppressed = false;
        return true;
    }
    if (jobs.ActiveSlot() != args.iDblClickMenuSlot)
        return false; // the user went to another tab meanwhile
    const bool fromBrowsePop = state.iMenuFromBrowsePop;
    if (!jobs.DblClickBrowserHasDocument(fromBrowsePop))
        return true;
    const QString tag = UpperAscii(jobs.ElementUnderMouseTag());
    // The lower-case x on both sides makes this a whole-word test, as an upper-cased tag holds
    // none: "OPTION" is found as "xOPTIONx", but "OPT" gives "xOPTx" and is not.
    if (!tag.isEmpty() &&
        QStringLiteral("xOBJECTxBUTTONxSELECTxOPTIONx").contains(QLatin1Char('x') + tag + QLatin1Char('x')))
        return true;

    TDblClickMenu menu;
    // The image address noted under the mouse counts too, so an element lying over a picture can
    // still get the picture menu.
    if (tag == QLatin1String("IMG") || UpperAscii(host.UnderMouse.sImgSrcUnderMouse).startsWith(QLatin1String("HTTP"))) {
        if (!state.bImageDblClickMenuOn)
            return true;
        menu = TDblClickMenu::Picture;
    } else {
        if (!state.bWordDblClickMenuOn)
            return true;
        QString text = jobs.NewCheck4TextSelectedIncFramesFunc();
        // This fixed text, or a text of at most one character, is taken as no usable selection
        // from the first query.
        if (text == QLatin1String("ZXZXZXZXZXZX9") || text.size() <= 1) {
            // The selection of the browser the double click was made in, read from its page. Never
            // through the clipboard: the engine's copy finishes only later, after the clipboard
            // would have been put back, and leaves the word there in place of the user's text.
            text = jobs.DblClickBrowserSelectedText(fromBrowsePop);
        }
        text = TrimLowChars(text);
        static const QRegularExpression separators(QStringLiteral("[ \r\n\t]"));
        if (text.isEmpty() || text.contains(separators))
            return true; // one word only
        jobs.SetSpellingItemVisible(true);
        // Only a word of 2 to 100 characters goes into the search box; a single letter still gets
        // the dictionary menu.
        if (jobs.MainWindowVisible() && text.size() >= 2 && text.size() <= 100) {
            static const QRegularExpression blanks(QStringLiteral("[\r\n ]+"));
            if (controls.ControlPanel.comboUSearch)
                controls.ControlPanel.comboUSearch->setEditText(TrimLowChars(QString(text).replace(blanks, QStringLiteral(" "))));
            jobs.ShowUSearchComboAndWebSearchButtons();
        }
        menu = TDblClickMenu::Dictionary;
    }
    if (menu == TDblClickMenu::Picture)
        state.ptDblClickPT = QPoint(0, 0);
    // The flag is FALSE just while the menu call runs. Both ways out set it to TRUE again, and an
    // exception still reaches the caller.
    bracket.WriteSupplementalModelessFlag(false);
    try {
        // The menu opens 4 pixels below the link point: (100, 200) gives (100, 204).
        jobs.PopupDblClickMenu(menu, state.ptLinkPoint + QPoint(0, 4));
    } catch (...) {
        bracket.WriteSupplementalModelessFlag(true);
        throw;
    }
    bracket.WriteSupplementalModelessFlag(true);
    return false;
}

void TMasterTimer::LockedPicturesCheck()
{
    // The look-up is left out without an active tab, for a tab marked bSecure and for the two
    // built-in pages tested below.
    const TTabPanel *tab = host.Slots.pGlobalActiveTP;
    if (!tab || tab->Tab().bSecure)
        return;
    if (tab->Tab().sURL == kAboutBlank || tab->Tab().sURL == QLatin1String("about:clicks"))
        return;
    jobs.GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem();
}

void TMasterTimer::TrashCloseTab()
{
    if (host.Run.bShuttingDown)
        return;
    // The start-up cursor shows while the tab closes.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Qt keeps override cursors on a stack, so each set needs one restore. The destructor does it
    // even when closing the tab throws; otherwise the busy cursor would stay for the whole
    // program.
    struct Restore
    {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    host.Closethistab2Click(this);
}

void TMasterTimer::AddressBarFocus()
{
    QWidget *edit = controls.ControlPanel.editAddress;
    if (!edit || !jobs.MainWindowVisible())
        return;
    // A hidden or disabled edit, or one that takes no focus, is left alone.
    if (edit->isVisible() && edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus)
        edit->setFocus(Qt::OtherFocusReason);
}

// Brings the playlist's selected row in line with the current media. A changed row is recorded and
// selected but still answers FALSE; the next call with the same name finds it recorded and answers
// TRUE. No media name, or no matching caption, answers FALSE and leaves the selection as it was.
bool TMasterTimer::PlaylistSelection()
{
    bool ok = false;
    const QString name = RemoveAnyDoubleAmpersandsFunc(jobs.CurrentMediaName(ok));
    if (!ok)
        return false;
    const QStringList captions = jobs.PlaylistCaptions();
    for (int row = 0; row < captions.size(); ++row) {
        // The first equal caption wins: with the same name in rows 2 and 5, row 2 is taken.
        if (captions.at(row) != name)
            continue;
        if (row == state.iPlaylistSelectedIndex)
            return true;
        state.iPlaylistSelectedIndex = row;
        jobs.SelectPlaylistRow(row);
        return false;
    }
    return false;
}

void TMasterTimer::WPAutosave()
{
    // Saves only when the document has more than one item and its status text is exactly
    // "Modified".
    if (jobs.WPDocumentItemCount() > 1 && jobs.WPDocStatusText() == QLatin1String("Modified"))
        jobs.AutosaveWPDocumentToNextBackup();
}
