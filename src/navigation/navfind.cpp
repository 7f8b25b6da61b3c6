// Find text and find-and-highlight of the search box: the box's page modes, the find that F3
// repeats, the highlight run with its summary table, and F4 after a summary link was followed.
// The page work is done by the page probe (platform/webbrowser.h); its answers come back
// asynchronously, and each answer first checks that its tab still shows the same page.
#include "favourites/favouritesport.h"
#include "foundation/basiccontrols.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/runstate.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "mainwindow/windowhost.h"
#include "navigationmodule.h"
#include "pagefind.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsport.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>

using namespace PageFind;

namespace {

// Background colours for the box: amber for the two find modes, green for found, pink for not
// found, blue for web search. Callers pass them as 24-bit ints: kFindModeColor.rgb() is 0xFFFFD900
// with its alpha byte, and the mask 0xFFFFFF leaves 0x00FFD900, which fits a positive int.
const QColor kFindModeColor(0xFF, 0xD9, 0x00);
const QColor kFoundColor(0xCC, 0xFF, 0xCC);
const QColor kNotFoundColor(0xFF, 0xB7, 0xB7);
const QColor kWebSearchColor(0xC1, 0xE3, 0xFF);

const QString kFindTextHint =
    QStringLiteral("Find text mode.   Ctrl+F to focus,  F3 for next,  Ctrl+E for web search mode");
const QString kHighlightHint =
    QStringLiteral("Find-and-highlight mode.   Summary table links jump to first match,  F4 for next");
const QString kWebSearchHint =
    QStringLiteral("Web search mode.   Ctrl+E to focus,  Alt+1-9 to search,  Ctrl+F for find text mode");

// Callers use this both as a null test and as a visibility test. isVisible() is also false while a
// parent of the box is hidden, so no colour or notice is spent on a box the user cannot see.
bool boxShown(const QComboBox *box)
{
    return box && box->isVisible();
}

// The box's text as a find text: the placeholder counts as none.
QString boxText(const QComboBox *box)
{
    // Only the comparison with the placeholder trims. The user's text comes back with its outer
    // spaces, so a caller that cares about them must trim or strip it itself.
    const QString text = box ? box->currentText() : QString();
    return text.trimmed() == QLatin1String(kSearchBoxPrompt) ? QString() : text;
}

void paintBox(QComboBox *box, const QColor &color)
{
    if (!box)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
    box->update();
}

// The terms each summary anchor stands for, by stamp: a followed summary link names its term.
QHash<QString, QString> &anchorTerms()
{
    // One table serves all tabs for the life of the program. highlightTerm adds an entry for each
    // term it marked, and RecordFollowedHighlightLink reads it, so a summary link from an earlier
    // run can still be resolved.
    static QHash<QString, QString> terms;
    return terms;
}

} // namespace

// --- The box's look.

void TNavigationModule::setSearchBoxColor(int rgb, int ticks)
{
    // fromRgb ignores the alpha byte, so a masked 24-bit value still paints opaque. The countdown
    // is armed anew at each call, so the latest colour gets its full number of ticks.
    paintBox(Controls.comboUSearch, QColor::fromRgb(QRgb(rgb)));
    MasterTimer->Arm(&TCountdowns::iSearchColorTicksLeft, ticks);
}

void TNavigationModule::searchNotice(const QString &text, int ticks)
{
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, ticks);
    MasterTimer->ShowNotifyPanel(true, 4, 1, text);
}

// The pointer follows the control the user will want next (it can be moved on X11 only).
static void pointerTo(const TPrefsSnapshot &prf, QWidget *control)
{
    // Leaves the pointer alone unless there is a control, the user's preference allows it and the
    // platform is X11.
    if (!control || !prf.boolValue(QStringLiteral("PtrAutoPos")) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QCursor::setPos(control->mapToGlobal(control->rect().center()));
}

void TNavigationModule::FocusUSearchWithoutSelection()
{
    QComboBox *box = Controls.comboUSearch;
    if (!box)
        return;
    // Focusing the box must not forget the find it reports on.
    bUSearchEnterDetached = true;
    // comboUSearchEnter tests the flag raised above. Without it, giving the box focus after a find
    // would wipe the match just stored, and the next F3 would have nothing to go on from.
    GuardedStep([&] {
        if (!box->hasFocus())
            box->setFocus(Qt::OtherFocusReason);
        // A selection left in the box would be replaced by the next character typed, so it is
        // dropped while the text stays.
        if (QLineEdit *line = box->lineEdit(); line && line->hasSelectedText())
            line->deselect();
    });
    bUSearchEnterDetached = false;
}

// When the user enters the box, the recurring find ends and its colour and hint go back to normal.
// Code that only hands focus back after a find raises bUSearchEnterDetached first and so skips
// this.
void TNavigationModule::comboUSearchEnter()
{
    if (!bUSearchEnterDetached)
        ResetRecurringPageTextFindAndOrHighlightStuff();
}

// --- The state of a recurring find.

bool TNavigationModule::rememberFindPage(const QString &address, int minutes)
{
    // Monotonic time keeps a change of the system clock from stretching or cutting the time limit.
    const qint64 now = MasterTimer->monotonicMs();
    // The comparison must come before the two assignments below, which overwrite the page and time
    // it reads. Each call renews the time, so the limit runs from the latest find and not the
    // first: with 11 minutes, finds at 0, 8 and 16 minutes are each measured as 8 minutes apart.
    const bool cont = dtLastFindMs != 0 && ContinueFind(address, sLastFindPageKey, now - dtLastFindMs, minutes);
    sLastFindPageKey = FindPageKey(address);
    dtLastFindMs = now;
    return cont;
}

// Drops the match position and the followed summary term, but not the page key or the time of the
// last find. Callers that want the whole find forgotten clear sLastFindPageKey as well.
void TNavigationModule::forgetFindMatch()
{
    sLastFoundDocKey.clear();
    sLastFoundDocURL.clear();
    sHighlightTermClicked.clear();
    bTagLinkClicked = false;
}

// Brings both recurring finds back to their start: no page, no match, no followed term. The colour
// countdown is set idle before the normal colour is painted directly, since that colour is meant
// to stay.
void TNavigationModule::ResetRecurringPageTextFindAndOrHighlightStuff()
{
    sLastHighlightSearchText.clear();
    sLastFindPageKey.clear();
    forgetFindMatch();
    MasterTimer->Arm(&TCountdowns::iSearchColorTicksLeft, kCountdownIdle);
    paintBox(Controls.comboUSearch, colorFromPlatformInt(MasterTimer->state.iSearchBoxColor));
    // The box keeps its first hint while the window starts.
    if (!Run.bStartingUp)
        SetControlHint(Controls.comboUSearch, MasterTimer->state.iUSearchMode == 2 ? kFindTextHint : kWebSearchHint);
}

void TNavigationModule::RecordFollowedHighlightLink(const QString &address, const QString &linkText)
{
    // Must come first, because it clears the two fields set further down. The page key and time
    // are then stored as if a find had just run here, so the next F4 can count as a continuation
    // on this page.
    forgetFindMatch();
    sLastFindPageKey = FindPageKey(address);
    dtLastFindMs = MasterTimer->monotonicMs();
    bTagLinkClicked = true;
    sHighlightTermClicked = linkText;
    if (sHighlightTermClicked.isEmpty()) {
        // The stamp is read from the key by skipping the marker's length plus one separator
        // character. A key too short for that gives an empty stamp, and an unknown stamp gives an
        // empty term, so F4 then reports that there is nothing to find.
        const QString stamp = sLastFindPageKey.mid(QString::fromLatin1(kTextTagMarker).size() + 1);
        sHighlightTermClicked = anchorTerms().value(stamp);
    }
}

// --- Mode switching.

bool TNavigationModule::SetUSearchModeAndFocusForSender(QObject *Sender)
{
    QComboBox *box = Controls.comboUSearch;
    GuardedStep([&] { Favourites->ShowUSearchComboAndWebSearchButtons(); });
    if (!box)
        return false;
    TMasterTimerState &st = MasterTimer->state;
    // This sender asks for web search mode without disturbing the user: the box gets no focus, no
    // selection and no pointer move.
    const bool quiet = Sender && Sender == pWebSearchModeSender;
    if (!quiet) {
        // The placeholder gives the selection below something to cover, so the first key typed
        // replaces it. boxText treats it as no text if a find starts meanwhile.
        if (box->currentText().isEmpty())
            box->setEditText(QLatin1String(kSearchBoxPrompt));
        GuardedStep([&] {
            Window.Window().activateWindow();
            box->setFocus(Qt::OtherFocusReason);
            if (!box->currentText().isEmpty() && box->lineEdit())
                box->lineEdit()->selectAll();
        });
    }
    // The sender alone picks the mode: the shortcut sender gives find-and-highlight, the internal
    // sender web search, the quiet sender web search without focus, and anything else, null
    // included, find text. Both find modes store iUSearchMode 2 and differ in bFindTextMode.
    if (Sender && Sender == pShortcutSender) {
        setSearchBoxColor(int(kFindModeColor.rgb() & 0xFFFFFF), 200);
        st.iUSearchMode = 2;
        st.bFindTextMode = false;
        SetControlHint(box, kHighlightHint);
        searchNotice(QStringLiteral("Find-and-highlight mode"), 175);
        pointerTo(Prf, Controls.btnFindAndHighlightText);
    } else if (Sender && Sender == pInternalSender) {
        setSearchBoxColor(int(kWebSearchColor.rgb() & 0xFFFFFF), 200);
        st.iUSearchMode = 1;
        SetControlHint(box, kWebSearchHint);
        searchNotice(QStringLiteral("Web search mode"), 175);
        pointerTo(Prf, Controls.imageWebSearch1);
    } else if (quiet) {
        st.iUSearchMode = 1;
        SetControlHint(box, kWebSearchHint);
        // The placeholder was there only to be selected, so the quiet switch takes it out. The
        // normal colour is painted at once, with no countdown.
        if (box->currentText() == QLatin1String(kSearchBoxPrompt))
            box->setEditText(QString());
        paintBox(box, colorFromPlatformInt(st.iSearchBoxColor));
        searchNotice(QStringLiteral("Web search mode"), 175);
    } else {
        setSearchBoxColor(int(kFindModeColor.rgb() & 0xFFFFFF), 200);
        st.iUSearchMode = 2;
        st.bFindTextMode = true;
        SetControlHint(box, kFindTextHint);
        searchNotice(QStringLiteral("Find text mode"), 175);
        pointerTo(Prf, Controls.btnFindText);
    }
    box->repaint();
    // The page's selection becomes the box's text: read from the engine, so the clipboard stays
    // the user's.
    TEmbeddedWB *wb = browserOf(activeSlot());
    const QString address = wb ? wb->LocationURL() : QString();
    if (!wb || address.isEmpty() || address == QLatin1String("about:blank"))
        return false;
    QString selected;
    GuardedStep([&] { selected = ReplaceCRSandLFSandMultiSpacesWithSingleSpacesFunc(wb->SelectedText().trimmed()); });
    // Counted after trimming and joining white space: 2 to 100 characters are taken over. A single
    // character or a selected passage of 101 leaves the box as it was, and the result false tells
    // the caller that no selection was used.
    if (selected.size() < 2 || selected.size() > 100)
        return false;
    box->setEditText(selected);
    if (box->lineEdit() && box->hasFocus())
        box->lineEdit()->selectAll();
    return true;
}

void TNavigationModule::PutTextIntoUSearchInFindMode(QObject *Sender, const QString &text)
{
    QComboBox *box = Controls.comboUSearch;
    GuardedStep([&] { Favourites->ShowUSearchComboAndWebSearchButtons(); });
    // An equal text ends the call before any mode, colour or hint is changed.
    if (!box || box->currentText() == text)
        return;
    TMasterTimerState &st = MasterTimer->state;
    // Texts coming from this list change the mode and the hint quietly, without the find colour
    // and the notice.
    const bool fromList = Sender && Sender->objectName() == QLatin1String("listviewFlagged");
    st.iUSearchMode = 2;
    if (Sender && Sender == pShortcutSender) {
        setSearchBoxColor(int(kFindModeColor.rgb() & 0xFFFFFF), 200);
        st.bFindTextMode = false;
        SetControlHint(box, kHighlightHint);
        box->setEditText(text.trimmed());
        box->repaint();
        searchNotice(QStringLiteral("Find-and-highlight mode"), 175);
        return;
    }
    if (!fromList)
        setSearchBoxColor(int(kFindModeColor.rgb() & 0xFFFFFF), 200);
    st.bFindTextMode = true;
    SetControlHint(box, kFindTextHint);
    // The test at the top compared the untrimmed text. With "cat" in the box and "cat " passed in,
    // that test lets the call through and this one avoids setting the same text again.
    if (box->currentText() != text.trimmed())
        box->setEditText(text.trimmed());
    if (!fromList)
        searchNotice(QStringLiteral("Find text mode"), 175);
}

// --- Find text.

void TNavigationModule::btnFindTextClick(QObject *Sender)
{
    if (Run.bStartingUp)
        return;
    GuardedStep([&] { FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true); });
    if (!browserOf(activeSlot()))
        return;
    TMasterTimerState &st = MasterTimer->state;
    st.bFindTextMode = true;
    // The shortcut sender stands for typing as well, because comboUSearchChange passes it. The
    // reload of the box's list and the mode notice are therefore left to the other senders, and
    // findPasses hands the flag on to the page probe.
    bFindNextByShortcut = Sender && Sender == pShortcutSender;
    if (!bFindNextByShortcut)
        GuardedStep([&] { Favourites->LoadOrReinitTheSearchComboAsNeeded(); });
    st.iUSearchMode = 2;
    SetControlHint(Controls.comboUSearch, kFindTextHint);
    if (!bFindNextByShortcut)
        searchNotice(QStringLiteral("Find text mode"), 175);
    FindSearchBoxTextInActivePage(Sender);
}

void TNavigationModule::btnFindTextMouseUp(QObject *, Qt::MouseButton Button)
{
    if (Button != Qt::RightButton)
        return;
    // The engine's own find: every match of the box's text marked by the engine itself.
    TEmbeddedWB *wb = browserOf(activeSlot());
    const QString text = StripFindQuotes(boxText(Controls.comboUSearch));
    // This neither reads nor changes the stored match, so a later F3 goes on from where it was.
    if (wb && !text.isEmpty())
        GuardedStep([&] { wb->FindText(text, false, false); });
}

void TNavigationModule::FindNext1Click(QObject *)
{
    // The null sender makes the find put the focus back into the box once the answer is in.
    if (!Run.bStartingUp && browserOf(activeSlot()))
        FindSearchBoxTextInActivePage(nullptr);
}

void TNavigationModule::FindText1Click(QObject *)
{
    if (Run.bStartingUp || !browserOf(activeSlot()))
        return;
    TMasterTimerState &st = MasterTimer->state;
    QComboBox *box = Controls.comboUSearch;
    // Only prepares the box and searches nothing. The mode is switched even if the box stays
    // hidden; colour, focus and pointer need it visible, which is why it is asked to show before
    // that test.
    st.bFindTextMode = true;
    st.iUSearchMode = 2;
    SetControlHint(box, kFindTextHint);
    searchNotice(QStringLiteral("Find text mode"), 175);
    if (box && box->currentText().isEmpty())
        box->setEditText(QLatin1String(kSearchBoxPrompt));
    GuardedStep([&] { Favourites->ShowUSearchComboAndWebSearchButtons(); });
    if (!boxShown(box))
        return;
    setSearchBoxColor(int(kFindModeColor.rgb() & 0xFFFFFF), 200);
    GuardedStep([&] {
        Window.Window().activateWindow();
        box->setFocus(Qt::OtherFocusReason);
        if (!box->currentText().isEmpty() && box->lineEdit())
            box->lineEdit()->selectAll();
    });
    box->repaint();
    pointerTo(Prf, Controls.btnFindText);
}

void TNavigationModule::comboUSearchChange()
{
    // The box reports an entry of its history as picked also when editing ends (Enter, or the
    // focus leaving) on a text equal to that entry: the text did not change then, and the find
    // under way must go on, not start again from the top.
    const QString text = boxText(Controls.comboUSearch);
    if (text == sUSearchChangedText)
        return;
    // Stored before the find starts, so a repeated report of the same text stops at the test
    // above. In web search mode (1) the old find is still reset, but typing starts no new one.
    sUSearchChangedText = text;
    ResetRecurringPageTextFindAndOrHighlightStuff();
    if (MasterTimer->state.iUSearchMode != 1 && !boxText(Controls.comboUSearch).trimmed().isEmpty())
        btnFindTextClick(pShortcutSender);
}

void TNavigationModule::findPasses(QPointer<TEmbeddedWB> wb, const QString &text, bool cont, int passesLeft,
                                   bool anyFound, std::function<void(bool)> done)
{
    const QString address = wb->LocationURL();
    // The answer may arrive after this object is gone. The weak pointer outlives it, so the
    // callback must test alive before it touches any member; that is why the test stands first and
    // bFindRunning is lowered only while alive.
    const std::weak_ptr<int> alive = m_alive;
    // Taken before the call, as it says whether this pass had a match to start from. A restart
    // clears the key, so the repeated pass has this false and cannot restart again: the page is
    // retried from its top once at most.
    const bool restartable = !sLastFoundDocKey.isEmpty();
    wb->FindNextMatch(text, cont, sLastFoundDocKey, bFindNextByShortcut, [=, this](const TEmbeddedWB::TFindAnswer &a) {
        if (alive.expired() || !wb || wb->LocationURL() != address || windowGoingAway()) {
            if (!alive.expired())
                bFindRunning = false;
            return;
        }
        // The document of the last match is gone: the page starts again from its top.
        if (!a.found && restartable && a.answered && !a.startSeen) {
            sLastFoundDocKey.clear();
            sLastFoundDocURL.clear();
            findPasses(wb, text, false, passesLeft, anyFound, done);
            return;
        }
        if (a.found) {
            sLastFoundDocKey = a.key;
            sLastFoundDocURL = a.url;
        }
        if (a.found && passesLeft > 1) {
            // Each further pass starts from the match just stored and carries true in anyFound. A
            // later miss therefore ends the chain but still reports found, because an earlier pass
            // had a match.
            findPasses(wb, text, cont, passesLeft - 1, true, done);
            return;
        }
        done(anyFound || a.found);
    });
}

void TNavigationModule::FindSearchBoxTextInActivePage(QObject *Sender)
{
    // A find still under way answers first; the latest request then runs (typing goes on while
    // the page answers).
    if (bFindRunning) {
        bFindPending = true;
        pFindPendingSender = Sender;
        return;
    }
    // An ordinary find cancels the extra steps that the first F4 after a summary link would take.
    bTagLinkClicked = false;
    TEmbeddedWB *wb = browserOf(activeSlot());
    const QString address = wb ? wb->LocationURL().trimmed() : QString();
    // F3 goes on from the last match for up to 11 minutes on the same page, F4 for 6. The call
    // comes before the text is checked, so the branch below has to clear the key again when there
    // is nothing to find.
    const bool cont = rememberFindPage(address, 11);
    QComboBox *box = Controls.comboUSearch;
    const QString text = StripFindQuotes(boxText(box));
    if (text.isEmpty() || !wb || wb->ReadyState() < READYSTATE_INTERACTIVE) {
        sLastFindPageKey.clear();
        forgetFindMatch();
        if (boxShown(box)) {
            setSearchBoxColor(int(kNotFoundColor.rgb() & 0xFFFFFF), 175);
            searchNotice(QStringLiteral("Nothing to find"), 175);
        }
        return;
    }
    if (!cont)
        forgetFindMatch();
    bFindRunning = true;
    // Focus stays where it is for finds started by typing, by the shortcut or from the list. Other
    // senders get the box focused, without a selection.
    const bool focusBox =
        !(Sender && (Sender == pShortcutSender || Sender->objectName() == QLatin1String("listviewFlagged")));
    findPasses(wb, text, cont, 1, false, [this, focusBox](bool found) {
        // Lowered before the queued request at the end runs; otherwise that request would only
        // queue itself again.
        bFindRunning = false;
        QComboBox *box = Controls.comboUSearch;
        if (!found) {
            // After a miss neither page nor match is remembered, so the next F3 has no position to
            // continue from.
            sLastFindPageKey.clear();
            forgetFindMatch();
        }
        if (boxShown(box)) {
            setSearchBoxColor(int((found ? kFoundColor : kNotFoundColor).rgb() & 0xFFFFFF), found ? 175 : 40);
            if (focusBox)
                FocusUSearchWithoutSelection();
            searchNotice(found ? QStringLiteral("Text found, F3 for next")
                               : QStringLiteral("Text not found (reached end)"),
                         found ? 175 : 40);
        }
        if (bFindPending) {
            // Only one request is held, and a newer one replaces its sender. The text is read when
            // it runs: if "c" is being searched while "ca" and "cat" are typed, one more find
            // runs, for "cat".
            bFindPending = false;
            FindSearchBoxTextInActivePage(pFindPendingSender);
        }
    });
}

// --- F4.

void TNavigationModule::FindNextHighlighted1Click(QObject *)
{
    if (!Run.bStartingUp && browserOf(activeSlot()))
        FindNextOccurrenceOfHighlightedTextTagClicked();
}

void TNavigationModule::FindNextOccurrenceOfHighlightedTextTagClicked()
{
    // The extra steps are used up by this press; later presses move one step.
    int passes = bTagLinkClicked ? 3 : 1;
    bTagLinkClicked = false;
    TEmbeddedWB *wb = browserOf(activeSlot());
    const QString address = wb ? wb->LocationURL().trimmed() : QString();
    const bool cont = rememberFindPage(address, 6);
    const QString text = StripFindQuotes(sHighlightTermClicked);
    QComboBox *box = Controls.comboUSearch;
    if (text.isEmpty() || !wb || wb->ReadyState() < READYSTATE_INTERACTIVE) {
        if (boxShown(box)) {
            setSearchBoxColor(int(kNotFoundColor.rgb() & 0xFFFFFF), 175);
            box->repaint();
            searchNotice(QStringLiteral("Nothing to find"), 175);
        }
        return;
    }
    // Unlike F3, a press during a running find is dropped and not queued.
    if (bFindRunning)
        return;
    // From the document of the last match one step on; from the top, three steps after a
    // summary link was followed: the link itself and the occurrence it jumped to come first.
    if (!sLastFoundDocKey.isEmpty())
        passes = 1;
    bFindRunning = true;
    // A miss keeps the followed term here, as forgetFindMatch would leave the next F4 with nothing
    // to search for.
    const auto done = [this](bool found) {
        bFindRunning = false;
        QComboBox *box = Controls.comboUSearch;
        if (!boxShown(box))
            return;
        setSearchBoxColor(int((found ? kFoundColor : kNotFoundColor).rgb() & 0xFFFFFF), found ? 175 : 40);
        box->repaint();
        searchNotice(found ? QStringLiteral("Highlighted text found, F4 for next")
                           : QStringLiteral("Text not found (reached end)"),
                     found ? 175 : 40);
        FocusUSearchWithoutSelection();
    };
    if (passes == 3) {
        // The first of the three passes starts from the top, the others continue.
        sLastFoundDocKey.clear();
        // Traced for a followed link: the first pass meets the link in the summary table, the
        // second the occurrence it jumped to, the third the next one. The last two run as one call
        // with anyFound true, so a page with no further occurrence still reports found.
        findPasses(wb, text, false, 1, false, [this, wb = QPointer<TEmbeddedWB>(wb), text, cont, done](bool found) {
            // findPasses uses the browser at once, so one closed between the passes must be caught
            // here.
            if (!found || !wb) {
                done(found);
                return;
            }
            findPasses(wb, text, cont, 2, true, done);
        });
        return;
    }
    findPasses(wb, text, cont, 1, false, done);
}

// --- Find and highlight.

void TNavigationModule::finishHighlight()
{
    bHighlightRunning = false;
    // Override cursors stack, so each run must come through here exactly once to match its
    // setOverrideCursor. The page address and colour number are kept on purpose: another run on
    // the same page goes on with the next colour.
    QApplication::restoreOverrideCursor();
    GuardedStep([&] { TabSlots->GoFocusTheCurrentWBIfConditionsPermit(); });
    sLastHighlightSearchText.clear();
    sLastFindPageKey.clear();
    forgetFindMatch();
}

void TNavigationModule::btnFindAndHighlightTextClick(QObject *Sender)
{
    // 1.
    if (Run.bStartingUp || bHighlightRunning)
        return;
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (!wb || !wb->HasEnginePage()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\r  This page cannot be searched with that feature."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // 2. The box goes to find-and-highlight mode.
    TMasterTimerState &st = MasterTimer->state;
    QComboBox *box = Controls.comboUSearch;
    bFindNextByShortcut = false;
    st.bFindTextMode = false;
    GuardedStep([&] { FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true); });
    GuardedStep([&] { Favourites->LoadOrReinitTheSearchComboAsNeeded(); });
    st.iUSearchMode = 2;
    searchNotice(QStringLiteral("Find-and-highlight mode"), 175);
    SetControlHint(box, kHighlightHint);
    if (box && box->currentText().isEmpty())
        box->setEditText(QLatin1String(kSearchBoxPrompt));
    GuardedStep([&] { Favourites->ShowUSearchComboAndWebSearchButtons(); });
    const bool shown = boxShown(box);
    if (shown) {
        setSearchBoxColor(int(kFindModeColor.rgb() & 0xFFFFFF), 200);
        if (!box->currentText().isEmpty() && box->lineEdit())
            box->lineEdit()->selectAll();
        box->repaint();
        GuardedStep([&] {
            Window.Window().activateWindow();
            // Keeps comboUSearchEnter from resetting the box while this run gives it the focus.
            bUSearchEnterDetached = true;
            box->setFocus(Qt::OtherFocusReason);
            bUSearchEnterDetached = false;
        });
        if (!(Sender && Sender == pInternalSender))
            pointerTo(Prf, Controls.btnFindAndHighlightText);
    }
    // 3.
    if (!wb->HasEnginePage() || wb->ReadyState() < READYSTATE_INTERACTIVE) {
        if (shown) {
            searchNotice(QStringLiteral("Couldn't search. (Problem with web page)"), 175);
            setSearchBoxColor(int(kNotFoundColor.rgb() & 0xFFFFFF), 175);
        }
        return;
    }
    // 4.
    const QString text = boxText(box).trimmed();
    if (text.isEmpty()) {
        // Only a press of the button itself is answered with a complaint. Other callers with an
        // empty box just leave it ready for typing in find-and-highlight mode.
        if (shown && Sender && Sender == Controls.btnFindAndHighlightText) {
            searchNotice(QStringLiteral("Search field is empty"), 175);
            setSearchBoxColor(int(kNotFoundColor.rgb() & 0xFFFFFF), 175);
        }
        return;
    }
    // 5.
    bHighlightRunning = true;
    // From here on each way out has to call finishHighlight, or the wait cursor stays and
    // bHighlightRunning blocks further runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    iHighlightTotalCount = 0;
    searchNotice(QStringLiteral("Searching..."), 500);
    if (Controls.pnlControls)
        Controls.pnlControls->repaint();
    // 6. Colours start again on another page.
    const QString address = wb->LocationURL().trimmed();
    // Following a summary link adds a tag to the address. Comparing without the tag keeps that the
    // same page, so the colours carry on and do not repeat those already on it.
    if (WithoutTextTag(sLastHighlightPageURL) != WithoutTextTag(address))
        iHighlightTermSerial = 0;
    sLastHighlightPageURL = address;
    sLastHighlightSearchText = text;
    // 7, 8.
    const TTerms terms = SplitHighlightTerms(text);
    if (terms.terms.isEmpty()) {
        if (shown) {
            setSearchBoxColor(int(kNotFoundColor.rgb() & 0xFFFFFF), 85);
            searchNotice(QStringLiteral("Nothing to find"), 85);
        }
        finishHighlight();
        return;
    }
    // 9. A page still loading (outside a secure tab) is stopped first.
    TTabPanel *tp = TabSlots->GetTabPanelFromPanelNumFunc(activeSlot());
    if (wb->Busy() && tp && !tp->Tab().bSecure)
        GuardedStep([&] { wb->Stop(); });
    // 10. Where the summary goes.
    QPointer<TEmbeddedWB> page(wb);
    const std::weak_ptr<int> alive = m_alive;
    wb->PrepareHighlight([=, this](const QJsonObject &frame) {
        if (alive.expired())
            return;
        // The page may have moved on or closed while it was answering, and a document without a
        // body has nowhere to put marks or a summary. The message is shown only if the browser
        // still exists, but the run is ended in each case.
        if (!page || page->LocationURL().trimmed() != address || windowGoingAway() ||
            !frame.value(QStringLiteral("body")).toBool()) {
            if (page && boxShown(Controls.comboUSearch)) {
                searchNotice(QStringLiteral("Couldn't search. (Problem with web page)"), 175);
                setSearchBoxColor(int(kNotFoundColor.rgb() & 0xFFFFFF), 175);
            }
            finishHighlight();
            return;
        }
        TFramesetTarget target;
        target.frameset = frame.value(QStringLiteral("frameset")).toBool();
        if (target.frameset)
            target = ChooseFramesetTarget(frame.value(QStringLiteral("rows")).toString(),
                                          frame.value(QStringLiteral("cols")).toString(),
                                          frame.value(QStringLiteral("outer")).toString());
        // 11.
        highlightTerm(page, address, terms.terms, HighlightSummaryHeader(), terms.exclusion, !target.frameset,
                      target.target, target.firstFrame, target.rowsToStarStar);
    });
}

// Handles one term per call and calls itself from the page's answer: for two terms it marks the
// first, then the second, and the third call finds the list empty and writes the summary. The
// arguments travel by value because each answer arrives after the calling function has returned.
void TNavigationModule::highlightTerm(QPointer<TEmbeddedWB> wb, const QString &address, QStringList terms,
                                      QString summary, QString exclusion, bool topDocument, QString target,
                                      bool firstFrame, bool rowsStarStar)
{
    const std::weak_ptr<int> alive = m_alive;
    const auto gone = [=, this] {
        return alive.expired() || !wb || wb->LocationURL().trimmed() != address || windowGoingAway();
    };
    if (gone()) {
        if (!alive.expired())
            finishHighlight();
        return;
    }
    // 12. Every term done: the summary, the page back at its top, and the report.
    if (terms.isEmpty()) {
        // Only a page made of frames needs a target for the summary: either its first frame or a
        // named one.
        const bool targetFound = !topDocument && (firstFrame || !target.isEmpty());
        summary += HighlightSummaryEnd(exclusion, targetFound);
        const int total = iHighlightTotalCount;
        const auto report = [=, this] {
            if (gone()) {
                if (!alive.expired())
                    finishHighlight();
                return;
            }
            QComboBox *box = Controls.comboUSearch;
            if (boxShown(box)) {
                setSearchBoxColor(int((total > 0 ? kFoundColor : kNotFoundColor).rgb() & 0xFFFFFF),
                                  total > 0 ? 300 : 85);
                searchNotice(total > 0 ? QStringLiteral("Highlighted ") + QString::number(total)
                                       : QStringLiteral("Text not found (reached end)"),
                             total > 0 ? 300 : 85);
            }
            // 13.
            finishHighlight();
        };
        // With no match the page is left as it is: no summary table and no scrolling, only the
        // report.
        if (total == 0) {
            report();
            return;
        }
        wb->InsertHighlightSummary(summary, topDocument, firstFrame, target, rowsStarStar, [=](int) {
            // report makes the same test and ends the run itself, so finishHighlight is still
            // called once.
            if (gone()) {
                report();
                return;
            }
            wb->ScrollToTop(true, [=](int) { report(); });
        });
        return;
    }
    const QString term = terms.takeFirst();
    // Numbers run from 1 to 14 and start over: after a term marked with 14 the counter is 15, and
    // the next term gets 1.
    if (iHighlightTermSerial == 0 || iHighlightTermSerial == 15)
        iHighlightTermSerial = 1;
    const QString color = HighlightColor(iHighlightTermSerial);
    // The anchors of one page never share a stamp, so each summary link jumps to its own term:
    // a term marked within the millisecond of the last one takes the next millisecond.
    const qint64 stampMs = qMax(QDateTime::currentMSecsSinceEpoch(), iLastHighlightStampMs + 1);
    // For example, with the last used stamp at 5000 ms, a clock still at 5000 gives 5001, while a
    // clock at 7200 gives 7200.
    const QString stamp = HighlightStamp(QDateTime::fromMSecsSinceEpoch(stampMs));
    // The lambda is mutable because it adds a row to its own copy of the summary before handing it
    // to the next call.
    wb->MarkTerm(term, color, stamp, false, [=, this](int count, bool) mutable {
        if (gone()) {
            if (!alive.expired())
                finishHighlight();
            return;
        }
        if (count > 0) {
            // A term without a match uses up neither stamp nor colour and gets no row in the
            // summary; the next term takes over its colour.
            iLastHighlightStampMs = stampMs;
            anchorTerms().insert(stamp, term);
            iHighlightTotalCount += count;
            summary +=
                HighlightSummaryRow(count, HighlightLinkedTerm(HighlightLinkAddress(address, stamp), color, term));
            ++iHighlightTermSerial;
        }
        highlightTerm(wb, address, terms, summary, exclusion, topDocument, target, firstFrame, rowsStarStar);
    });
}
