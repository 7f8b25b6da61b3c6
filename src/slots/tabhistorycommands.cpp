// Per-tab back and forward history: recording the pages a tab leaves and completes, the Back and
// Forward commands with their hints, Ctrl+click and fall-back navigation, the history drop-downs
// and the browser's own travel log.
#include "foundation/basiccontrols.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/userfolders.h"
#include "foundation/wbpanel.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slotpictures.h"
#include "tabhistory.h"
#include "tabslotsmodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

using namespace TabHistory;

namespace {

// The name of a dynamic property on the button itself. TClickModifierWatch writes it on a mouse
// release and commandModifiers reads and removes it, so both must use this one name.
const char *const kClickModifiersProperty = "corvalonClickModifiers";

// A tab's level for its history line: the level recorded for the page shown, else its own.
int recordedLevel(const TTabPanel *tp)
{
    // Accepts the three known levels and nothing else: a recorded 0 with an own level of 3 gives
    // 3, while a recorded 5 wins over an own level of 3. Callers read this before they set
    // iPrevTrustLevel to iTrustLevel, since the history line must carry the level of the page
    // being left.
    const int prev = tp->Tab().iPrevTrustLevel;
    return prev == 1 || prev == 3 || prev == 5 ? prev : tp->Tab().iTrustLevel;
}

// A tab without a title label gives an empty title. The caption may start with blanks (historyStep
// puts sTwoSpaces before a local path), so the recording code trims it.
QString captionOf(const TTabPanel *tp)
{
    return tp->TitleLabel ? tp->TitleLabel->Caption() : QString();
}

// Keeps the keyboard state of the last left-button release on a Back or Forward button, so the
// command knows a Ctrl+click even when the platform cannot be asked for the keyboard.
class TClickModifierWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    // An event filter runs before the watched button handles the event, so the property is already
    // set when the button's clicked signal reaches the command. Returning false lets the button go
    // on with the release; returning true would swallow the click.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            watched->setProperty(kClickModifiersProperty, int(static_cast<QMouseEvent *>(event)->modifiers().toInt()));
        return false;
    }
};

// Each row of the history drop-downs keeps its whole history line.
constexpr int kHistoryLineRole = Qt::UserRole + 1;

// The history drop-down closes when its list loses the focus or Escape is pressed; Enter
// chooses the current row as a click does.
class THistoryDropDownWatch : public QObject
{
public:
    // The parent owns the watch. BindHistoryControls passes the list as parent, so the watch lives
    // as long as the list it filters, and it hands in the same function that a row click calls.
    THistoryDropDownWatch(QWidget *panel, std::function<void(QListWidgetItem *)> choose, QObject *parent)
        : QObject(parent)
        , m_panel(panel)
        , m_choose(std::move(choose))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter acts for list widgets alone. m_panel is a guarded pointer, so it reads as
        // null once the panel has been destroyed, and events that arrive during teardown are
        // passed on untouched.
        auto *list = qobject_cast<QListWidget *>(watched);
        if (!list || !m_panel)
            return false;
        // The focus event is not consumed, because the list still has to do its own focus
        // handling.
        if (event->type() == QEvent::FocusOut) {
            m_panel->hide();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                m_panel->hide();
                // Consumed, so that the key which closed the drop-down does not also reach the
                // list or the widgets above it.
                return true;
            }
            // RevealHistoryList leaves the list without a current row, so Enter chooses nothing
            // until the arrow keys or the mouse have picked one; until then the key goes to the
            // list as usual.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list->currentItem()) {
                m_choose(list->currentItem());
                return true;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_panel;
    std::function<void(QListWidgetItem *)> m_choose;
};

// The keyboard state of a command: that of the click on its button, else the keyboard's now.
Qt::KeyboardModifiers commandModifiers(QObject *sender)
{
    // The recorded state is used once: setting an invalid QVariant removes the property. Otherwise
    // a later command with the same sender but no mouse click would still see the Ctrl of an
    // earlier click. With no sender or no recorded state the keyboard is asked directly.
    if (sender) {
        const QVariant recorded = sender->property(kClickModifiersProperty);
        if (recorded.isValid()) {
            sender->setProperty(kClickModifiersProperty, QVariant());
            return Qt::KeyboardModifiers::fromInt(recorded.toInt());
        }
    }
    return QGuiApplication::queryKeyboardModifiers();
}

// Back and Forward share one road; `back` picks the lists, buttons and texts.
void historyStep(TTabSlotsModule &module, bool back, QObject *Sender)
{
    // The steps up to the browser check run even when there is no active tab, so open panels close
    // and the address and hint state is reset in that case too.
    if (module.Run.bStartingUp)
        return;
    if (module.Controls.pnlFlagger && module.Controls.pnlFlagger->isVisible())
        module.Controls.pnlFlagger->hide();
    bOwnDialogShowing = false;
    module.iAddressEditPanelNum = 0;
    module.iHideHintTicks = 3;
    module.FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    if (module.MasterTimer)
        module.MasterTimer->state.bElementHitTestBusy = false;
    // Guarded pointers, because the confirmation dialog and the wait for loading below let other
    // events run, and those may destroy the browser or the tab. Both are tested again before the
    // part that updates the address and caption.
    QPointer<TEmbeddedWB> wb = qobject_cast<TEmbeddedWB *>(module.Slots.pGlobalActiveTabsWB.data());
    QPointer<TTabPanel> tp = module.Slots.pGlobalActiveTP;
    if (!wb || !tp)
        return;

    // A gesture on a secure page asks first.
    if (tp->Tab().bSecure && Sender && Sender == module.pGestureSender) {
        const QString text = back ? QStringLiteral("\r\rNavigate back from this secure page?\r\r   (the 'Go Back' "
                                                   "mouse gesture was sensed)\r")
                                  : QStringLiteral("\r\rNavigate forward from this secure page?\r\r   (the 'Go "
                                                   "Forward' mouse gesture was sensed)\r");
        if (MessageDlgCorval(QStringLiteral("Secure Page - Gesture Confirmation"), text, kGlyphQuestion, kButtonsYesNo,
                             0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
            return;
    }

    // Ctrl+click: the first (Back) or last (Forward) page of the tab, as a new navigation that
    // the before-navigation handler records.
    if (!(Sender && Sender == module.pShortcutSender) && commandModifiers(Sender) == Qt::ControlModifier) {
        // The head of both lists is the page nearest to the one shown, so last() is the farthest.
        // With back lines C, B, A, a Ctrl+click on Back opens A. The modifier must be Ctrl alone;
        // Ctrl+Shift takes the normal single step.
        const QStringList &list = back ? tp->Tab().slistBackHist : tp->Tab().slistFwdHist;
        // With a single line the farthest page is also the nearest, which a plain click reaches,
        // so a Ctrl+click then does nothing. The tab's lists are not changed here in either case.
        if (list.size() >= 2) {
            const QString line = list.last();
            if (module.Navigation)
                module.Navigation->NavToURLInCurrentORNextAvailTabifTRUE(false, UrlOfLine(line), TrustLevelOfLine(line),
                                                                         false, QString(), false);
        }
        return;
    }

    module.ResetSlotStateForHistoryNavigation();
    bool hadEntry = false;
    bool failed = false;
    // Override cursors are stacked, so this call needs its matching restore. The catch below keeps
    // a standard exception from skipping that restore and leaving the busy cursor on.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (module.Navigation)
        module.Navigation->ResetRecurringPageTextFindAndOrHighlightStuff();
    try {
        QString fallbackURL;
        int fallbackLevel = 0;
        // A reference to the tab's own list, not a copy: the recording call below drops this
        // list's head, and the hint worked out afterwards relies on seeing that change.
        QStringList &from = back ? tp->Tab().slistBackHist : tp->Tab().slistFwdHist;
        if (!from.isEmpty()) {
            hadEntry = true;
            // When the browser cannot make the step itself, Back goes to the first page of the
            // tab (the oldest back line) and Forward to the next page (the head of the forward
            // list); the arrival then disables the button.
            const QString &target = back ? from.last() : from.first();
            // Address and level are copied out before the page is recorded, because recording
            // drops the head of `from`. For Forward that head is the very line `target` refers to.
            fallbackURL = UrlOfLine(target);
            fallbackLevel = TrustLevelOfLine(target);
            const QString caption = captionOf(tp);
            // The page being left goes to the opposite list, hence !back. Example: page C is shown
            // with back lines B, A. Back records C at the head of the forward list and drops B
            // from the back list, which leaves A as the next back page.
            module.AddPageToTabDynamicHistoryBackOrFwd(!back, tp, recordedLevel(tp), tp->Tab().bRediZevu,
                                                       tp->Tab().sURL, caption, tp->Tab().iIconIndex);
            tp->Tab().iPrevTrustLevel = tp->Tab().iTrustLevel;
            if (back)
                module.SetForwardButtonsHint(ForwardHint(caption));
            else
                module.SetBackButtonsHint(BackHint(caption));
        }
        TImgBtn *button = back ? module.Controls.btnBack : module.Controls.btnFwd;
        // Read after the head was dropped, so this is the title of the page one step beyond the
        // one being opened. With nothing left, or a disabled button, the empty text clears the
        // hint.
        const QString nextHint = button && button->isEnabled() && !from.isEmpty()
            ? (back ? BackHint(TitleOfLine(from.first())) : ForwardHint(TitleOfLine(from.first())))
            : QString();
        if (back)
            module.SetBackButtonsHint(nextHint);
        else
            module.SetForwardButtonsHint(nextHint);

        module.Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(wb, false, false, 0);
        if (module.MasterTimer)
            module.MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
        const bool moved = back ? wb->GoBack() : wb->GoForward();
        if (!moved) {
            failed = true;
            // Without a recorded line there is no address to fall back on, so a refused step then
            // loads nothing and the code goes on to show the browser's present address.
            if (hadEntry) {
                // These notes are set before the navigation starts, so they are in place when its
                // page completes. ConsumeHistoryFallbackOnDocumentComplete compares both slot and
                // address with them and then disables the button, since the lists end at that
                // page.
                if (back) {
                    module.bBackFallbackNav = true;
                    module.iBackFallbackSlot = module.iActivePanelNum;
                    module.sBackFallbackURL = fallbackURL;
                } else {
                    module.bFwdFallbackNav = true;
                    module.iFwdFallbackSlot = module.iActivePanelNum;
                    module.sFwdFallbackURL = fallbackURL;
                }
                if (module.Navigation)
                    module.Navigation->NavToURLInCurrentORNextAvailTabifTRUE(false, fallbackURL, fallbackLevel, false,
                                                                             QString(), false);
            }
        } else {
            // Waits at most 20 times 100 ms, about two seconds, while messages are processed. The
            // browser pointer is tested on each pass because one of those messages may close the
            // tab.
            for (int i = 0; i < 20 && wb && wb->ReadyState() < READYSTATE_LOADED; ++i)
                DelayAndProcessAppMessagesForNMilliseconds(100);
        }
    } catch (const std::exception &) { }
    QApplication::restoreOverrideCursor();
    if (module.MasterTimer && module.MasterTimer->bGesturesOn())
        module.MasterTimer->ResetDrawingFlagsRedrawIfTrueParam(true);
    if (!wb || !tp)
        return;

    if (hadEntry && failed) {
        // The page comes by the program's own navigation: the button stays usable until it
        // arrives.
        TImgBtn *button = back ? module.Controls.btnBack : module.Controls.btnFwd;
        if (button)
            button->setEnabled(true);
        if (module.Navigation)
            module.Navigation->anyWBCommandStateChange(wb, back ? CSC_NAVIGATEBACK : CSC_NAVIGATEFORWARD, false);
        // Leaves before the address and caption update: the fallback page is still on its way, so
        // LocationURL could still give the page being left.
        return;
    }
    if (module.MasterTimer) {
        module.MasterTimer->state.bUserClicked = false;
        module.MasterTimer->StopAnimationInclResetCorvalLogoAndResetProgBarProc();
    }
    if (module.Navigation)
        module.Navigation->SelectAllOnNextAddressClick();
    const QString location = wb->LocationURL();
    if (IsInDDEModeFunc(location)) {
        GuardedStep([&] {
            QString text = QUrl::fromPercentEncoding(location.toUtf8()).trimmed();
            // Both sides are put in upper case, so the start page is recognised whatever the case
            // of its path, and sAboutClicks is shown in place of the file's address.
            const QString startPage = StartPageFile().toUpper();
            if (!sExeDir.isEmpty() && text.toUpper().contains(startPage))
                text = module.sAboutClicks;
            if (module.Controls.editAddress) {
                module.Controls.editAddress->setText(text);
                SetControlHint(module.Controls.editAddress, text);
            }
            const QString caption = module.sTwoSpaces + text;
            if (tp->TitleLabel) {
                tp->TitleLabel->setCaption(caption);
                SetControlHint(tp->TitleLabel, QStringLiteral("(local or network file/folder)"));
            }
            SetControlHint(tp->PageGlyph, text);
            // The tab's address becomes the displayed text, so the next history line for this page
            // carries the decoded form, or the start page's replacement text, instead of the
            // browser's raw address.
            tp->Tab().sURL = text;
            module.AssignTitleBarCaptionAndHint(caption);
            module.ShowGenericGlyphForPanelNumber(module.iActivePanelNum);
        });
    }
    // Otherwise the page's zoom follows the tab's.
    else if (module.Navigation && wb->isVisible() && module.MasterTimer &&
             (module.MasterTimer->state.iIEVersion >= 7 || tp->Tab().bZoomApplied))
        GuardedStep([&] { module.Navigation->ChangePageZoomIfNeeded(wb, tp->Tab().iZoomPct, false); });
}

} // namespace

// --- Recording.

void TTabSlotsModule::AddPageToTabDynamicHistoryBackOrFwd(bool bBackHistList, TTabPanel *TP, int iTrustLevel,
                                                          bool bRediZevu, const QString &sURL, const QString &sTitle,
                                                          int iIconIndex)
{
    // A blank page leaves both lists as they are: nothing is added, and the other list keeps its
    // head. During shutdown or relaunch the lists are left alone as well.
    if (!TP || IsBlankAddress(sURL) || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    GuardedStep([&] {
        const QString line = TabDynamicHistoryRec(iTrustLevel, bRediZevu, iIconIndex, QDateTime::currentDateTime(),
                                                  sURL, sTitle.trimmed());
        // One call changes both lists: the line goes to the head of the chosen one and the head of
        // the other is dropped. This keeps the two in step with a single move of the browser, so
        // callers must not remove that head themselves.
        RecordLine(bBackHistList, TP->Tab().slistBackHist, TP->Tab().slistFwdHist, line);
    });
}

// For a page left by a new navigation rather than by Back or Forward. Recording comes first and
// already drops one forward line; pruning then looks at what remains. Example: leaving B with
// forward lines C, D records B, which drops C; D is not B, so the rest is emptied. If the head
// that remains is B itself, that line alone goes and the lines after it stay.
void TTabSlotsModule::AddBackBtnHistAndUpdateBtnHint(TTabPanel *TP)
{
    if (!TP || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown || IsBlankAddress(TP->Tab().sURL))
        return;
    GuardedStep([&] {
        const QString caption = captionOf(TP);
        AddPageToTabDynamicHistoryBackOrFwd(true, TP, recordedLevel(TP), TP->Tab().bRediZevu, TP->Tab().sURL, caption,
                                            TP->Tab().iIconIndex);
        // Must follow the recording above, which still needs the old value through recordedLevel.
        // From here on the tab's present level counts as the recorded one.
        TP->Tab().iPrevTrustLevel = TP->Tab().iTrustLevel;
        // The Back and Forward buttons are shared by all tabs and show the active one. A tab in
        // the background changes its lists but must not touch the hints.
        const bool active = TP == Slots.pGlobalActiveTP;
        if (active)
            SetBackButtonsHint(BackHint(caption));
        switch (PruneForwardAfterLeaving(TP->Tab().slistFwdHist, caption)) {
        case TForwardPrune::Untouched:
            break;
        case TForwardPrune::Emptied:
            if (active)
                SetForwardButtonsHint(QString());
            break;
        case TForwardPrune::DroppedHead:
            if (active)
                SetForwardButtonsHint(TP->Tab().slistFwdHist.isEmpty()
                                          ? QString()
                                          : ForwardHint(TitleOfLine(TP->Tab().slistFwdHist.first())));
            break;
        }
    });
}

// Page lists grow at the end, so their newest line is the last one, the reverse of a tab's back
// and forward lists. The session list gets the line even when the slot has no panel.
void TTabSlotsModule::AddURLToWBPanelBackHistory(int iSlot, int iTrustLevel, bool bRediZevu, const QDateTime &dtWhen,
                                                 const QString &sURL, const QString &sTitle, int iIconIndex)
{
    const QString line = TabDynamicHistoryRec(iTrustLevel, bRediZevu, iIconIndex, dtWhen, sURL, sTitle);
    slistSessionHistory.append(line);
    if (TWBPanel *panel = GetWBPanelFromPanelNumFunc(iSlot))
        panel->slistURLBackHist.append(line);
}

void TTabSlotsModule::RetitleLatestPanelHistory(int iSlot, const QString &sURL, const QString &sTitle)
{
    TWBPanel *panel = GetWBPanelFromPanelNumFunc(iSlot);
    if (!panel || panel->slistURLBackHist.isEmpty())
        return;
    QString &latest = panel->slistURLBackHist.last();
    // Nothing is done unless the slot's newest line is still for this address and the title has
    // really changed; a late title for an earlier page must not rename the newer one.
    if (UrlOfLine(latest) != sURL.trimmed() || TitleOfLine(latest) == sTitle.trimmed())
        return;
    const QString retitled = LineWithTitle(latest, sTitle);
    // The session's copy is found by its full text, so this search must come before `latest` is
    // overwritten: `latest` refers to the stored line itself. Searching from the end picks the
    // newest of equal lines.
    const qsizetype inSession = slistSessionHistory.lastIndexOf(latest);
    if (inSession >= 0)
        slistSessionHistory[inSession] = retitled;
    latest = retitled;
}

// --- Hints.

void TTabSlotsModule::SetBackButtonsHint(const QString &hint)
{
    // The toolbar button, its picture and the navigator panel share one hint. An empty text clears
    // it on all three, and controls that do not exist are skipped.
    for (QWidget *w :
         std::initializer_list<QWidget *> { Controls.btnBack, Controls.imageBack, Controls.pnlBtnBackTabNav })
        if (w)
            SetControlHint(w, hint);
}

void TTabSlotsModule::SetForwardButtonsHint(const QString &hint)
{
    for (QWidget *w :
         std::initializer_list<QWidget *> { Controls.btnFwd, Controls.imageForward, Controls.pnlButtonForward })
        if (w)
            SetControlHint(w, hint);
}

// --- Commands.

void TTabSlotsModule::btnBackClick(QObject *Sender)
{
    historyStep(*this, true, Sender);
}

void TTabSlotsModule::btnFwdClick(QObject *Sender)
{
    historyStep(*this, false, Sender);
}

bool TTabSlotsModule::CloseCapturedTabOnBack() const
{
    return Controls.cbClosedCapdTabsOnBackBtn1 && Controls.cbClosedCapdTabsOnBackBtn1->isChecked();
}

void TTabSlotsModule::GoBackIfAvailElseCheckIfShouldCloseSpecialCapdTab(QObject *Sender)
{
    GuardedStep([&] {
        TTabPanel *tp = Slots.pGlobalActiveTP;
        // Back is tried even when the button is disabled, as long as the tab has back lines:
        // historyStep can then open a page from the list if the browser refuses the step. Closing
        // the tab is considered only when neither way back exists, the tab is marked as captured
        // and the option is checked.
        if ((Controls.btnBack && Controls.btnBack->isEnabled()) || (tp && !tp->Tab().slistBackHist.isEmpty())) {
            btnBackClick(Sender);
            return;
        }
        if (!tp || !tp->Tab().bCaptured || !CloseCapturedTabOnBack())
            return;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        if (MasterTimer) {
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
            MasterTimer->ShowNotifyPanel(true, 5, 5, QString());
        }
        QApplication::restoreOverrideCursor();
        Closethistab2Click(pShortcutSender);
    });
}

void TTabSlotsModule::ResetSlotStateForHistoryNavigation()
{
    GuardedStep([&] {
        auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
        // The browser's Tag is used as its slot number. Without a browser it is 0, which the range
        // test below keeps from being used as an index into Slot.
        const int n = wb ? wb->Tag : 0;
        if (Navigation)
            Navigation->StartHistoryNavigation(n);
        if (n >= 1 && n <= kSlotCount)
            if (TImage *icon = Slot[n].TabIconImage)
                icon->clearPicture();
        if (TTabPanel *tp = Slots.pGlobalActiveTP) {
            // The per-page ad state starts again with the page the step shows.
            tp->Tab().sAdPassedURL.clear();
            tp->Tab().iAdsBlockedCount = 0;
            tp->Tab().bAdsAnnounced = false;
        }
    });
}

// --- Drop-downs.

void TTabSlotsModule::ShowTabSpecificBackOrFwdHistory(QObject *Sender, bool bBackHistList)
{
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    iHideHintTicks = 3;
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(pnlHistSelect, true);
    QWidget *panel = pnlHistSelect;
    QListWidget *list = Controls.GFXHistListBackFwd;
    if (!panel || !list)
        return;
    // Hidden before the checks for a tab and for lines, so asking for an empty list also closes a
    // drop-down left open from before.
    panel->hide();
    TTabPanel *tp = Slots.pGlobalActiveTP;
    if (!tp)
        return;
    // A copy, so filling the drop-down does not depend on the tab's list staying unchanged
    // meanwhile.
    const QStringList lines = bBackHistList ? tp->Tab().slistBackHist : tp->Tab().slistFwdHist;
    if (lines.isEmpty())
        return;
    GuardedStep([&] {
        list->clear();
        const int width = 350;
        // Place: under the button pressed, in the window's coordinates.
        auto inWindow = [&](const QWidget *w) { return w->mapTo(&Window.Window(), QPoint(0, 0)); };
        int left = 0;
        int top = 0;
        QWidget *senderWidget = qobject_cast<QWidget *>(Sender);
        const bool portable = senderWidget &&
            (senderWidget == Controls.imageBack || senderWidget == Controls.pnlBtnBackTabNav ||
             senderWidget == Controls.imageForward || senderWidget == Controls.pnlButtonForward);
        if (portable && Controls.pnlPortable && Controls.pnlButtonHistBack) {
            const QPoint p = inWindow(Controls.pnlPortable);
            top = inWindow(Controls.pnlButtonHistBack).y() + Controls.pnlButtonHistBack->height() + 5;
            // Example: with the navigator panel at x = 500 and its back button at x = 30 inside
            // it, the back list starts at 300 and the forward list at 550. The next line keeps
            // either one to the right of the layer panel.
            left = bBackHistList ? p.x() - 200 : p.x() + Controls.pnlButtonHistBack->x() + 20;
            left = qMax(left, LayerPanelAdjWidthFunc() + 1);
        } else {
            QWidget *button =
                bBackHistList ? static_cast<QWidget *>(Controls.btnBack) : static_cast<QWidget *>(Controls.btnFwd);
            // A sender other than the two toolbar buttons becomes the anchor itself, so the list
            // opens below whatever control asked for it.
            if (senderWidget && senderWidget != Controls.btnBack && senderWidget != Controls.btnFwd)
                button = senderWidget;
            if (!button)
                return;
            const QPoint b = inWindow(button);
            top = b.y() + button->height() + 1;
            // The back list hangs mostly to the left of its button: for a button at x = 400 that
            // is 40 wide, 400 + 20 - 232 gives 188. The forward list starts at the button's left
            // edge.
            left = bBackHistList ? b.x() + button->width() / 2 - (width / 3) * 2 : b.x();
        }
        // Keeps the list inside the right edge: in a window 1000 wide, left is at most 646. The
        // outer qMax wins in a window narrower than the list, which then starts at 0.
        left = qMax(0, qMin(left, Window.Window().width() - width - 4));
        for (const QString &line : lines) {
            // The list's picture stands for Trusted-site (5), Cautious (3) or Jungle-safe (1).
            static constexpr int kPictureLevel[] = { 5, 3, 1 };
            // BackFwdListPicture gives 0, 1 or 2, which serves directly as the index here; a
            // further picture number would need a further entry in the table.
            const int level = kPictureLevel[BackFwdListPicture(line)];
            auto *item = new QListWidgetItem(QIcon(ControlPicture(TabPanelModel::TrustPictureName(level, true))),
                                             BackFwdListItemText(line));
            item->setData(kHistoryLineRole, line);
            list->addItem(item);
        }
        // sizeHintForRow gives -1 when it has no row to measure, so qMax keeps the height
        // positive.
        const int itemHeight = qMax(1, list->sizeHintForRow(0));
        const int rows = qMin(25, list->count());
        // The extra 2 pixels are the panel layout's top and bottom margins. Example: 30 lines of
        // 18 pixels give 25 * 18 + 2 = 452, and the other five rows are reached by scrolling.
        panel->setGeometry(left, top, width, itemHeight * rows + 2);
        RevealHistoryList(panel, list, Controls.GFXHistList);
    });
}

void TTabSlotsModule::GoToTabHistoryRow(bool bBackHistList, int iRow)
{
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    QPointer<TEmbeddedWB> wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    QPointer<TTabPanel> tp = Slots.pGlobalActiveTP;
    if (!wb || !tp || iRow < 0)
        return;
    GuardedStep([&] {
        // Row 0 is the nearest page, one step away. Example: with D shown and back lines C, B, A,
        // row 1 means two steps to B; A stays in the back list, C and D go to the forward list,
        // and the browser is asked to travel by -2.
        const int steps = iRow + 1;
        const QString caption = captionOf(tp);
        // A blank page has no line of its own, in keeping with
        // AddPageToTabDynamicHistoryBackOrFwd, which does not record one either.
        const QString current = IsBlankAddress(tp->Tab().sURL)
            ? QString()
            : TabDynamicHistoryRec(recordedLevel(tp), tp->Tab().bRediZevu, tp->Tab().iIconIndex,
                                   QDateTime::currentDateTime(), tp->Tab().sURL, caption);
        const QString target =
            StepThroughLists(bBackHistList, steps, tp->Tab().slistBackHist, tp->Tab().slistFwdHist, current);
        // The list may have become shorter since the drop-down was filled. The row then has no
        // line, and the step ends before hints, slot state or browser are touched.
        if (target.isEmpty())
            return;
        tp->Tab().iPrevTrustLevel = tp->Tab().iTrustLevel;
        // Both lists may have changed by several lines, so both hints are taken afresh from the
        // new heads.
        SetBackButtonsHint(tp->Tab().slistBackHist.isEmpty() ? QString()
                                                             : BackHint(TitleOfLine(tp->Tab().slistBackHist.first())));
        SetForwardButtonsHint(
            tp->Tab().slistFwdHist.isEmpty() ? QString() : ForwardHint(TitleOfLine(tp->Tab().slistFwdHist.first())));
        ResetSlotStateForHistoryNavigation();
        Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(wb, false, false, 0);
        if (MasterTimer)
            MasterTimer->Arm(&TCountdowns::iUserNavTicksLeft, 20);
        // The browser's own history holds the same pages; when it cannot make the jump, the page
        // comes by a navigation of its own.
        if (!wb->TravelTo(bBackHistList ? -steps : steps) && Navigation)
            Navigation->NavToURLInCurrentORNextAvailTabifTRUE(false, UrlOfLine(target), TrustLevelOfLine(target), false,
                                                              QString(), false);
        if (Navigation)
            Navigation->SelectAllOnNextAddressClick();
    });
}

void TTabSlotsModule::RevealHistoryList(QWidget *panel, QListWidget *list, QListWidget *otherList)
{
    panel->raise();
    if (otherList)
        otherList->hide();
    list->show();
    panel->show();
    // Scrolled to the entry chosen before (else the first), which is then not shown as chosen.
    list->setUpdatesEnabled(false);
    const int previous = list->currentRow();
    if (list->count() > 0) {
        list->setCurrentRow(previous >= 0 ? previous : 0);
        list->scrollToItem(list->currentItem());
        list->clearSelection();
        // Clearing the current row as well as the selection means that Enter cannot open a page
        // the user has not picked.
        list->setCurrentRow(-1);
    }
    list->setUpdatesEnabled(true);
    // The focus must be given once panel and list are shown: the drop-down closes when the list
    // loses the focus, so without it a click elsewhere would not close it.
    list->setFocus();
}

// Fills and places the page list but does not show it; true tells the caller there is something to
// reveal. On false the list box keeps its earlier rows.
bool TTabSlotsModule::PopulateTabBackHistMenu(QObject *Sender, int iSlot, bool bWholeSession)
{
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return false;
    QListWidget *list = Controls.GFXHistList;
    QWidget *panel = pnlHistSelect;
    if (!list || !panel)
        return false;
    QStringList lines;
    if (bWholeSession) {
        if (slistSessionHistory.isEmpty())
            return false;
        lines = slistSessionHistory;
    } else {
        // At least two lines are needed because the last one, the page shown now, is taken off
        // below; one line would leave an empty menu.
        const TWBPanel *slotPanel = GetWBPanelFromPanelNumFunc(iSlot);
        if (!slotPanel || slotPanel->slistURLBackHist.size() < 2)
            return false;
        lines = slotPanel->slistURLBackHist;
        lines.removeLast(); // the page shown now
    }
    list->clear();
    // Page lists are stored oldest first, so walking them backwards puts the newest page at the
    // top.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        auto *item =
            new QListWidgetItem(QIcon(QPixmap::fromImage(IconOfList(IconIndexOfLine(*it)))), PageListItemText(*it));
        item->setData(kHistoryLineRole, *it);
        list->addItem(item);
    }
    auto inWindow = [&](const QWidget *w) { return w->mapTo(&Window.Window(), QPoint(0, 0)); };
    int left = 0;
    int top = 0;
    int width = 600;
    if (bWholeSession) {
        auto *home = qobject_cast<QWidget *>(Sender);
        if (!home)
            home = Controls.btnHome;
        if (home) {
            const QPoint h = inWindow(home);
            top = h.y() + home->height() + 1;
            // Example: a home button at x = 500 puts the list at 357, and in a window 1000 wide
            // the next step makes it 1000 - 357 - 4 = 639 wide.
            left = qMax(0, h.x() - 143);
        }
        width = qMax(100, Window.Window().width() - left - 4);
    } else {
        if (Controls.pnlPortable && Controls.pnlButtonHistBack) {
            const QPoint p = inWindow(Controls.pnlButtonHistBack);
            top = p.y() + Controls.pnlButtonHistBack->height() + 5;
            left = qMax(p.x() - 143, LayerPanelAdjWidthFunc() + 1);
        }
        // 608 is the list's width of 600 plus a gap of 8 at the right edge.
        left = qMax(0, qMin(left, Window.Window().width() - 608));
    }
    panel->setGeometry(left, top, width, panel->height());
    return true;
}

// --- The browser's travel log.

bool TTabSlotsModule::ConnectToTravelLogForThisWB(TEmbeddedWB *WB)
{
    // Reset first, so that a call without a browser leaves nothing connected and a following
    // ClearHistoryForThisWB does nothing instead of clearing the browser connected before.
    pTravelLogStg = nullptr;
    if (!WB)
        return false;
    pTravelLogStg = WB;
    return true;
}

void TTabSlotsModule::ClearHistoryForThisWB()
{
    GuardedStep([&] {
        if (pTravelLogStg)
            pTravelLogStg->ClearTravelLog();
    });
}

// --- Mouse.

void TTabSlotsModule::GenericMultiUseMouseDown(QObject *Sender, Qt::MouseButton Button)
{
    if (!Sender)
        return;
    if (Button == Qt::RightButton) {
        const bool back = Sender == Controls.btnBack || Sender == Controls.imageBack;
        const bool forward = Sender == Controls.btnFwd || Sender == Controls.imageForward;
        if (back || forward) {
            iHideHintTicks = 3;
            // Remembered for the moment a row is chosen: the row handler knows just the row number
            // and uses this flag to pick the back or the forward list.
            bTabHistIsBack = back;
            ShowTabSpecificBackOrFwdHistory(Sender, back);
        }
    }
    // It also serves the Veda Vuzo panel's list (listviewFlagged) and the tools area's close
    // picture (imageClosePowerTools), which are not made yet.
}

// --- Document complete.

void TTabSlotsModule::ConsumeHistoryFallbackOnDocumentComplete(int iSlot, const QString &sURL)
{
    // Pages that complete in other slots are ignored and leave the notes standing, so the fallback
    // is still recognised when its own slot finishes.
    if (iSlot != iActivePanelNum)
        return;
    GuardedStep([&] {
        if (bBackFallbackNav && iSlot == iBackFallbackSlot && sURL == sBackFallbackURL) {
            // The page left stays in the engine's own log after the new navigation; the tab's
            // lists now start at this page, so the engine must not offer that step either, or
            // its late report of a possible back step would enable Back again.
            if (TEmbeddedWB *wb = GetWBFromPanelNumFunc(iSlot))
                wb->ClearTravelLog();
            if (Controls.btnBack)
                Controls.btnBack->setEnabled(false);
            setPicture(Controls.imageBack, QStringLiteral("imageBackDisabled"));
            iBackBtnState = 2;
            // The 3D navigator pad draws its back picture from this button's state.
        }
        if (bFwdFallbackNav && iSlot == iFwdFallbackSlot && sURL == sFwdFallbackURL) {
            if (Controls.btnFwd)
                Controls.btnFwd->setEnabled(false);
            setPicture(Controls.imageForward, QStringLiteral("imageForwardDisabled"));
            iFwdBtnState = 2;
            // The 3D navigator pad draws its forward picture from this button's state.
        }
    });
    // Both notes end with the first completion in the active slot, even if its address did not
    // match. A later ordinary visit to the same address therefore does not disable a button.
    bBackFallbackNav = false;
    iBackFallbackSlot = -1;
    sBackFallbackURL = QStringLiteral("zZz");
    bFwdFallbackNav = false;
    iFwdFallbackSlot = -1;
    sFwdFallbackURL = QStringLiteral("zZz");
}

// --- Controls.

void TTabSlotsModule::BindHistoryControls()
{
    // The drop-down panel that holds the two history list boxes.
    if (!pnlHistSelect) {
        auto *panel = new TPanel(&Window.Window());
        panel->setObjectName(QStringLiteral("pnlHistSelect"));
        panel->hide();
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        for (QListWidget *list : { Controls.GFXHistList, Controls.GFXHistListBackFwd }) {
            if (!list)
                continue;
            list->setParent(panel);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The item text hides the address behind a long run of blanks. Without eliding or a
            // horizontal scroll bar the row is simply cut at the edge; eliding would put dots at
            // the end of each such row.
            list->setTextElideMode(Qt::ElideNone);
            list->setFrameShape(QFrame::NoFrame);
            list->setWordWrap(false);
            layout->addWidget(list);
            list->hide();
            // Choosing a row opens its page in the active tab; the address-bar history code
            // takes these list boxes over with its own choices once it is built.
            const bool backFwd = list == Controls.GFXHistListBackFwd;
            // Shared by the mouse click and the Enter key. Back and forward rows are passed on by
            // number, so the order of the rows must stay that of the tab's list. Rows of the page
            // lists are opened by address from the stored line, because the item text is formatted
            // for display.
            auto choose = [this, panel, list, backFwd](QListWidgetItem *item) {
                panel->hide();
                if (backFwd) {
                    // A back or forward row steps the tab's own history, so the pages beyond it stay.
                    if (item)
                        GoToTabHistoryRow(bTabHistIsBack, list->row(item));
                    return;
                }
                const QString line = item ? item->data(kHistoryLineRole).toString() : QString();
                const QString url = UrlOfLine(line);
                if (!url.isEmpty() && Navigation)
                    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(false, url, TrustLevelOfLine(line), false,
                                                                      QString(), false);
            };
            QObject::connect(list, &QListWidget::itemClicked, panel, choose);
            // The list is the watch's parent and deletes it.
            list->installEventFilter(new THistoryDropDownWatch(panel, choose, list));
        }
        pnlHistSelect = panel;
    }
    // The panel above is built once, but this part runs on each call. Call it a single time, when
    // the buttons exist: a second set of connections would make one click step two pages.
    auto *watch = new TClickModifierWatch(&Window.Window());
    for (TImgBtn *button : { Controls.btnBack, Controls.btnFwd }) {
        if (!button)
            continue;
        button->installEventFilter(watch);
        const bool back = button == Controls.btnBack;
        // The button is passed as the sender because commandModifiers looks for the recorded click
        // state on that object.
        QObject::connect(button, &TImgBtn::clicked, &Window.Window(), [this, button, back] {
            if (back)
                btnBackClick(button);
            else
                btnFwdClick(button);
        });
        QObject::connect(button, &TImgBtn::mouseDown, &Window.Window(),
                         [this, button](Qt::MouseButton b) { GenericMultiUseMouseDown(button, b); });
    }
}
