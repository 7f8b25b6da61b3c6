/*
 * Turns a key press and its held modifiers into a browser command by searching an ordered table of
 * rows. A lookup maps the key with ShortcutKey() and tests the rows from the top against their
 * modifier rule and, in FindApplyingShortcut(), their condition; the first row that passes wins,
 * so a special combination has to stand before a general one that fits it too. The row's command
 * then works on the window it is given, and returns true to swallow the key or false to leave it
 * to the focused widget. Both tables are built at their first use and live until the program ends,
 * so a found row can be kept as a pointer. Mini browser windows use no table: a pair of switches
 * gives them a command text, empty for no command.
 */
#include "shortcuttable.h"

#include "browserwindow.h"
#include "browserhost.h"
#include "keycommands.h"
#include "navigatorpad.h"
#include "downloads/downloadsmodule.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/helpercontrol.h"
#include "foundation/inputhelpers.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/dictionarymodule.h"
#include "wordprocessor/wordprocessormodule.h"
#include "zoomer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// kNone is a flag set while the other three are single enumerators. Joined with | they become a
// flag set by themselves; a lone one needs an explicit conversion where a list wants one type, as
// in the loop that makes the Tab rows.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier kAlt = Qt::AltModifier;

using TCommand = std::function<bool(TfrmBrowser &, int, Qt::KeyboardModifiers)>;

// A row with the usual modifier rule.
TShortcutRow row(const char *name, int key, Qt::KeyboardModifiers mods, Qt::KeyboardModifiers refused, TShortcutClass c,
                 TCommand command, TCommand condition = {})
{
    // The rule is not set here, so the row keeps the default of its type; exactly() and
    // notExactlyOne() overwrite it afterwards. An empty condition means that the row applies
    // whenever key and modifiers fit.
    TShortcutRow r;
    r.name = name;
    r.key = key;
    r.mods = mods;
    r.refused = refused;
    r.shortcutClass = c;
    r.command = std::move(command);
    r.condition = std::move(condition);
    return r;
}

// For combinations where an extra modifier means another command: Shift, Ctrl and Alt together
// must equal `mods`, and no mouse button may be down. With Ctrl+Shift+Tab the Ctrl+Tab row
// therefore fails and the Ctrl+Shift+Tab row fits. `refused` stays empty because the equality
// already shuts out every other modifier.
TShortcutRow exactly(const char *name, int key, Qt::KeyboardModifiers mods, TCommand command)
{
    TShortcutRow r = row(name, key, mods, kNone, TShortcutClass::None, std::move(command));
    r.rule = TModifierRule::Exactly;
    return r;
}

// Such a row fits with no modifier, with two or with three, but not with a single one: F9 and
// Ctrl+Alt+F9 fit, Ctrl+F9 does not. `mods` and `refused` have no say under this rule, so a
// combination that must be kept out needs an earlier row or a condition.
TShortcutRow notExactlyOne(const char *name, int key, TShortcutClass c, TCommand command)
{
    TShortcutRow r = row(name, key, kNone, kNone, c, std::move(command));
    r.rule = TModifierRule::NotExactlyOne;
    return r;
}

// Runs a command and swallows the key, resp. leaves it to its widget.
template<typename F>
TCommand swallow(F f)
{
    return [f](TfrmBrowser &b, int, Qt::KeyboardModifiers) {
        f(b);
        return true;
    };
}
// The false result says where the key goes, not that nothing happened: the command has run by
// then. A caller must not take it as a reason to try another row, or one press could run two
// commands.
template<typename F>
TCommand pass(F f)
{
    return [f](TfrmBrowser &b, int, Qt::KeyboardModifiers) {
        f(b);
        return false;
    };
}

// Before a keyboard tab switch: 10 ticks later the new tab's page gets the focus.
void tabSwitchFlags(TfrmBrowser &b)
{
    // The flag and the countdown belong together and are set before the click handler changes the
    // tab, so both are in place when the new tab becomes active.
    b.MasterTimer->state.bFocusDocPending = true;
    b.MasterTimer->Arm(&TCountdowns::iFocusDocTicksLeft, 10);
}
void nextTab(TfrmBrowser &b)
{
    tabSwitchFlags(b);
    b.TabSlots->btnNextTabClick(b.State.pShortcutSender);
}
void previousTab(TfrmBrowser &b)
{
    tabSwitchFlags(b);
    b.TabSlots->btnPreviousTabClick(b.State.pShortcutSender);
}
void goBack(TfrmBrowser &b)
{
    b.TabSlots->GoBackIfAvailElseCheckIfShouldCloseSpecialCapdTab(b.State.pShortcutSender);
}
void goForward(TfrmBrowser &b)
{
    // A missing or disabled button makes this a no-op. The Alt+Right row swallows the key all the
    // same, so the press does not reach the page. goBack() has no such test, because the function
    // it calls decides between going back and closing the tab.
    if (b.ControlPanel.btnFwd && b.ControlPanel.btnFwd->isEnabled())
        b.TabSlots->btnFwdClick(b.State.pShortcutSender);
}
void leaveMaxWorkspace(TfrmBrowser &b)
{
    // The same handler serves F7. It is called here just while the workspace is maximised, so the
    // commands that want the normal layout can call this function without asking first.
    if (b.Layout->MaxWorkspaceOn())
        b.Layout->btnMaxWorkSpaceClick(nullptr);
}
TEmbeddedWB *activeView(TfrmBrowser &b)
{
    // Null when there is no active view or when the active one is of another class, so callers
    // have to test the result.
    return qobject_cast<TEmbeddedWB *>(b.Slots.pGlobalActiveTabsWB.data());
}

// Esc: stops the page and closes the drop-down panels; with the address or history drop-down
// open the key is left to it, so that it closes itself.
bool escape(TfrmBrowser &b, int, Qt::KeyboardModifiers)
{
    b.Media->EscPressed();
    // A page that is still loading is stopped through the stop button's handler, an idle one
    // directly at the view. Without an active view the panels below are still closed.
    if (TEmbeddedWB *wb = activeView(b)) {
        if (wb->Busy())
            b.Navigation->btnStopClick();
        else
            wb->Stop();
    }
    // Tested after the page was stopped: Esc stops the page even when the key is then left to an
    // open drop-down, and the other panels stay open for this press.
    if (WidgetShown(b.ToolsFrame.pnlURLSearch) || WidgetShown(b.Widgets.pnlHistSelect))
        return false;
    // Becomes true when at least one panel was hidden, and is the result. With nothing to close,
    // Esc goes on to the focused widget although the page was already stopped.
    bool hid = false;
    const auto hide = [&hid](QWidget *w) {
        if (WidgetShown(w)) {
            w->hide();
            hid = true;
        }
    };
    hide(b.FloatingPanels->pnlSearchSelect);
    hide(b.Widgets.pnlFlagger);
    hide(b.TabArea.pnlVisualHistory);
    QWidget *iconSelect = b.findChild<QWidget *>(QStringLiteral("pnlIconSelect"));
    // With both panels open, one press closes only the icon selection and the next one closes the
    // button options. In the other branch at most one of the two shows, and `hide` skips the one
    // that does not.
    if (WidgetShown(b.Widgets.pnlFavBtnOpts) && WidgetShown(iconSelect)) {
        hide(iconSelect);
    } else {
        hide(b.Widgets.pnlFavBtnOpts);
        hide(iconSelect);
    }
    return hid;
}

// Ctrl+1 .. Ctrl+9: the n-th tab of the active layer (Ctrl+9: the last one).
bool tabByNumberFits(TfrmBrowser &b, int key, Qt::KeyboardModifiers)
{
    // With five tabs, Ctrl+3 gives 3 and Ctrl+9 gives 5, and both fit; Ctrl+7 gives 7, which is
    // above 5, so the row does not apply and the key stays with the page. With a single tab no
    // digit fits, Ctrl+9 included.
    const int count = b.Slots.iLayerTabCount[b.Slots.iActiveLayer];
    const int n = key == Qt::Key_9 ? count : key - Qt::Key_0;
    return count >= 2 && n <= count;
}
bool tabByNumber(TfrmBrowser &b, int key, Qt::KeyboardModifiers)
{
    // Repeats the calculation of tabByNumberFits() without its range test. It must therefore run
    // only after that condition held, or it could ask for a position beyond the last tab.
    // Positions count from 1.
    const int count = b.Slots.iLayerTabCount[b.Slots.iActiveLayer];
    b.KeyCommands->ActivateTabAtPositionByKey(key == Qt::Key_9 ? count : key - Qt::Key_0);
    return true;
}

// Backspace and Ctrl+Backspace: the hook decides once the page told whether its focused
// element is editable (the key goes to the page then).
bool backspace(TfrmBrowser &b, int key, Qt::KeyboardModifiers held)
{
    return b.KeyCommands->BackspaceBackOrForward(key, held);
}

// Ctrl+C and Ctrl+S take the magnified image while the magnifier shows one.
bool magnifierShowing(TfrmBrowser &b)
{
    // The magnifier window may not exist yet, hence the null test. Callers that got true use
    // Zoomer() without testing it again.
    TfrmZoomer *z = b.Magnifier->Zoomer();
    return z && z->isVisible() && z->bZoomerShown;
}

// The focus is on `w` or inside it.
bool focusIn(QWidget *w)
{
    // A null `w` counts as not focused, so the result of named() can be passed straight in even
    // when the window has no such widget.
    return w && WidgetIsInside(QApplication::focusWidget(), w);
}
QWidget *named(TfrmBrowser &b, const char *name)
{
    return b.findChild<QWidget *>(QLatin1String(name));
}
// The tools area is open higher than `height` pixels (on any page).
bool toolsTallerThan(TfrmBrowser &b, int height)
{
    // The comparison is strict: an area exactly 170 pixels high is not taller than 170.
    return WidgetShown(b.Panels.pcPowerTools) && b.Panels.pcPowerTools->height() > height;
}
// The tools area shows `page` and is higher than `height` pixels.
bool toolsPageTallerThan(TfrmBrowser &b, TTabSheet *page, int height)
{
    // The test of `page` matters: without it a missing page would equal a missing active page, and
    // the row would apply with nothing to work on.
    return page && toolsTallerThan(b, height) && b.Panels.pcPowerTools->ActivePage() == page;
}

// The word processor's page shows when the tools area shows it at least 170 pixels high or
// the maximised workspace is on; its editor counts as focused when RichViewEdit1 has the focus
// as well.
bool wpPageShowing(TfrmBrowser &b)
{
    return b.Layout->IsPowerToolsPageShowingFunc(QStringLiteral("tsCorvalWP"), 170);
}
bool wpEditorFocused(TfrmBrowser &b)
{
    return wpPageShowing(b) && focusIn(named(b, "RichViewEdit1"));
}
bool wpModified(TfrmBrowser &b)
{
    // The state is read from the displayed status text, letter for letter. Changing or translating
    // that text would make this false for good, and Ctrl+S and Ctrl+Z would then need the focus in
    // the editor to reach the document.
    return b.WordProcessor->WPDocStatusText() == QLatin1String("Modified");
}
bool wpSelection(TfrmBrowser &b)
{
    // The focus is not asked for: a selection on the showing page is enough for bold, italic and
    // underline, so they still work after a click elsewhere in the window.
    return wpPageShowing(b) && b.WordProcessor->EditorHasSelection();
}
// Runs the word processor's action and swallows the key when `when` holds.
bool wpActionIf(TfrmBrowser &b, bool when, TWPAction action)
{
    // The result is `when` itself and says nothing of the action's success. Callers use it to fall
    // through to the browser's own command when the word processor is not concerned.
    if (when)
        b.WordProcessor->ExecuteAction(action);
    return when;
}

// The search box's text when it shows, else a null text.
QString searchBoxText(TfrmBrowser &b)
{
    return WidgetShown(b.ControlPanel.comboUSearch) ? b.ControlPanel.comboUSearch->currentText() : QString();
}
// The box holds this prompt as its ordinary text, so it has to be told apart from a real search.
// It must stay equal to the prompt put into the box, or F3 and Ctrl+H would search for the prompt.
const QLatin1String kSearchBoxPrompt("(enter text to find)");

// F3: the next match of the search box's text, or the find-text mode with the page's selection.
bool findNext(TfrmBrowser &b, int, Qt::KeyboardModifiers)
{
    // A showing box that is empty or holds the prompt starts no search, but the key is swallowed
    // like in the other cases. With the box hidden, the search starts only if setting the mode
    // succeeded.
    if (WidgetShown(b.ControlPanel.comboUSearch)) {
        const QString text = searchBoxText(b);
        if (!text.isEmpty() && text != kSearchBoxPrompt)
            b.Navigation->FindNext1Click(b.State.pShortcutSender);
    } else if (b.Navigation->SetUSearchModeAndFocusForSender(nullptr)) {
        b.Navigation->FindText1Click(b.State.pShortcutSender);
    }
    return true;
}

// Ctrl+H: highlights the search box's text in the page, or sets the find-and-highlight mode
// (with the page's selection as the text, which is highlighted at once).
void findAndHighlight(TfrmBrowser &b)
{
    if (!WidgetShown(b.ControlPanel.comboUSearch)) {
        b.Navigation->SetUSearchModeAndFocusForSender(b.State.pShortcutSender);
        return;
    }
    // Trimmed, unlike in findNext(): a text of blanks counts as empty here and leads to setting
    // the mode, while F3 would search for the blanks.
    const QString text = searchBoxText(b).trimmed();
    if (!text.isEmpty() && text != kSearchBoxPrompt)
        b.Navigation->btnFindAndHighlightTextClick(b.State.pInternalSender);
    else if (b.Navigation->SetUSearchModeAndFocusForSender(b.State.pShortcutSender))
        b.Navigation->btnFindAndHighlightTextClick(b.State.pInternalSender);
}

// Tab and Shift+Tab on the QuickGroups page move between the group list, the list of the
// group's pages and the QuickGroups search box.
bool highlightFirstRow(QTreeWidget *list)
{
    // Returns true as soon as the list exists, even when it is empty: the focus has moved then,
    // and the Tab key must not move it a second time. Without a list the key is left to the usual
    // focus change.
    if (!list)
        return false;
    list->setFocus(Qt::TabFocusReason);
    if (QTreeWidgetItem *first = list->topLevelItem(0)) {
        list->setCurrentItem(first);
        first->setSelected(true);
    }
    return true;
}
bool quickGroupsTab(TfrmBrowser &b, int, Qt::KeyboardModifiers held)
{
    // Tab goes from the group list to the page list and on to the search box; Shift+Tab goes from
    // the page list to the group list and from there to the search box. With the focus anywhere
    // else, the search box included, the result is false and the usual focus order applies.
    const bool back = held & kShift;
    if (focusIn(b.FeaturePages.ListViewQuickGroups))
        return back ? b.Groups->FocusEditSearchQG() : highlightFirstRow(b.FeaturePages.ListViewItems);
    if (focusIn(b.FeaturePages.ListViewItems))
        return back ? highlightFirstRow(b.FeaturePages.ListViewQuickGroups) : b.Groups->FocusEditSearchQG();
    return false;
}
bool quickGroupsPageTallerThan(TfrmBrowser &b, int height)
{
    return toolsPageTallerThan(b, b.ToolsFrame.tsQuickGroups, height);
}
bool hasSelection(QTreeWidget *list)
{
    return list && !list->selectedItems().isEmpty();
}

// Delete in a tall tools area: the focused list's selected entries.
bool deleteInTools(TfrmBrowser &b, int, Qt::KeyboardModifiers)
{
    // The focus picks the list and the active page guards it, so a list on a hidden page is left
    // alone. The two QuickGroups lists also need a selection; the two newsfeed lists are handed to
    // their handlers without that test.
    const bool groups = toolsPageTallerThan(b, b.ToolsFrame.tsQuickGroups, 170);
    const bool news = toolsPageTallerThan(b, b.ToolsFrame.tsNewsfeeds, 170);
    if (groups && focusIn(b.FeaturePages.ListViewItems) && hasSelection(b.FeaturePages.ListViewItems))
        b.Groups->btnDeleteQGItemClick(b.State.pShortcutSender);
    else if (news && focusIn(named(b, "ListViewHeadlines")))
        b.News->btnClear1Click(named(b, "btnClear1"));
    else if (groups && focusIn(b.FeaturePages.ListViewQuickGroups) && hasSelection(b.FeaturePages.ListViewQuickGroups))
        b.Groups->btnDeletedHighlightedQGClick(b.State.pShortcutSender);
    else if (news && focusIn(named(b, "ListViewFeedManager")))
        b.News->btnDeleteFeedClick(nullptr);
    // False in every case, also after a deletion: with the tools area open, Delete must still
    // reach an edit field or the web page that has the focus.
    return false;
}

// Alt+1 .. Alt+9: the search box's text with engine n (Alt+9: all engines, each in a new tab).
bool searchWithEngine(TfrmBrowser &b, int key, Qt::KeyboardModifiers)
{
    // Expects the key as ShortcutKey() gives it. Alt+3 gives n = 3 and the image at index 2; Alt+8
    // gives the last single engine, index 7; Alt+9 takes the other branch. A raw shifted key such
    // as the exclamation mark would give a negative index.
    const int n = key - Qt::Key_0;
    // The countdown and the mode are set before the handlers below run, so that these find them in
    // place.
    b.MasterTimer->Arm(&TCountdowns::iSearchClickTicks, n, 100);
    b.MasterTimer->state.iUSearchMode = 1;
    if (n <= 8)
        b.Favourites->comboUSearchKeyUp(b.ToolsFrame.imageWebSearch[n - 1], Qt::Key_Return);
    else
        b.Favourites->imageWebSearchMouseUp(b.ToolsFrame.imageSearchAll, Qt::LeftButton);
    // Swallowed: an edit field would otherwise take Alt+digit as the digit, typed into the
    // search text just sent.
    return true;
}

// Ctrl+P: the word processor's print where it is at work, else the quick print of the page.
bool print(TfrmBrowser &b, int, Qt::KeyboardModifiers held)
{
    // Alt is tested first because the Ctrl+P row refuses only Shift, so Ctrl+Alt+P arrives here
    // too and has its own command.
    if (held & kAlt) {
        b.Protection->popitemPopZaprOnOffClick(b.State.pShortcutSender);
        return true;
    }
    // With the focus in the editor and something in the document the wish is clear, so nothing is
    // asked. An empty document goes on to the next tests.
    if (wpEditorFocused(b) && b.WordProcessor->TheWPDocumentContainsActualStuff()) {
        b.WordProcessor->ExecuteAction(TWPAction::Print);
        return true;
    }
    // The page shows but it is open which of the two is meant, so the user chooses. An empty
    // document raises the question only in the maximised workspace; otherwise the web page is
    // printed at once. Cancel prints nothing and the key is still swallowed.
    if (wpPageShowing(b) && (b.Layout->MaxWorkspaceOn() || b.WordProcessor->TheWPDocumentContainsActualStuff())) {
        const int answer = MessageDlgCorval(
            QStringLiteral("Select Item to Print"),
            QStringLiteral("\rThe Corval Word Processor is open.\r\rPress Yes for the word processor print "
                           "dialog.\r\rPress No to quick print the current tab's web page.\r"),
            kGlyphQuestion, kButtonsYesNoCancel, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer == kResultYes)
            b.WordProcessor->ExecuteAction(TWPAction::Print);
        else if (answer == kResultNo)
            b.Navigation->Quickprintofcurrentpage1Click(b.State.pShortcutSender);
        return true;
    }
    // Reached with the maximised workspace on only when the word processor's page is not showing,
    // as the branch above has returned otherwise. The web page is then not printed and the key is
    // left to its widget.
    if (b.Layout->MaxWorkspaceOn())
        return false;
    b.Navigation->Quickprintofcurrentpage1Click(b.State.pShortcutSender);
    return true;
}

// Ctrl+S: the magnified image, the bibliography (with Alt), the word processor's document where
// it is at work, else the active page.
bool save(TfrmBrowser &b, int, Qt::KeyboardModifiers held)
{
    // The order decides: a showing magnifier takes Ctrl+S even with Alt held. The document is
    // saved when its editor has the focus or it has changes; when it is unchanged and the focus is
    // elsewhere, the web page is saved.
    if (magnifierShowing(b))
        b.Magnifier->Zoomer()->QuickSaveZoomedImage();
    else if (held & kAlt)
        b.WordProcessor->btnViewBiblioClick(named(b, "btnViewBiblio"));
    else if (wpPageShowing(b) && (wpEditorFocused(b) || wpModified(b)))
        b.WordProcessor->ExecuteAction(TWPAction::Save);
    else
        b.Navigation->Savecurrenttabsdocument1Click(b.State.pShortcutSender);
    return true;
}

} // namespace

// Drops the other bits Qt can report, such as the keypad flag. Without this, Ctrl with the
// keypad's digits or operators would fail the comparisons that ask for an exact set.
Qt::KeyboardModifiers ShortcutModifiers(Qt::KeyboardModifiers held)
{
    return held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// Brings keys that Shift changes back to the key the tables name. Ctrl with the equals key thus
// counts as Ctrl+plus, and Shift+Tab, which Qt reports as Backtab, as Tab. Table rows must use the
// mapped key: a row for Key_Equal could not fit. No result is itself mapped further, so applying
// the function twice does no harm.
int ShortcutKey(int key)
{
    switch (key) {
    case Qt::Key_Equal:
        return Qt::Key_Plus;
    case Qt::Key_Underscore:
        return Qt::Key_Minus;
    case Qt::Key_Backtab:
        return Qt::Key_Tab;
    case Qt::Key_Greater:
        return Qt::Key_Period;
    case Qt::Key_Less:
        return Qt::Key_Comma;
    // The digits as Shift gives them on the usual keyboard (Ctrl+Shift+digit, Alt+Shift+digit).
    case Qt::Key_Exclam:
        return Qt::Key_1;
    case Qt::Key_At:
        return Qt::Key_2;
    case Qt::Key_NumberSign:
        return Qt::Key_3;
    case Qt::Key_Dollar:
        return Qt::Key_4;
    case Qt::Key_Percent:
        return Qt::Key_5;
    case Qt::Key_AsciiCircum:
        return Qt::Key_6;
    case Qt::Key_Ampersand:
        return Qt::Key_7;
    case Qt::Key_Asterisk:
        return Qt::Key_8;
    case Qt::Key_ParenLeft:
        return Qt::Key_9;
    case Qt::Key_ParenRight:
        return Qt::Key_0;
    default:
        return key;
    }
}

bool ExactlyOneModifierDown(Qt::KeyboardModifiers held)
{
    // Masked first, so that a keypad flag beside Ctrl does not make the comparison fail. No
    // modifier gives false, and so do two or three.
    const Qt::KeyboardModifiers m = ShortcutModifiers(held);
    return m == Qt::ShiftModifier || m == Qt::ControlModifier || m == Qt::AltModifier;
}

bool ShortcutRowFits(const TShortcutRow &r, int key, Qt::KeyboardModifiers held, Qt::MouseButtons buttons)
{
    // Only the pressed key is mapped; the row's key is compared as it stands.
    if (ShortcutKey(key) != r.key)
        return false;
    const Qt::KeyboardModifiers m = ShortcutModifiers(held);
    switch (r.rule) {
    case TModifierRule::Exactly:
        // The mouse buttons count for this rule alone; the other two ignore them.
        return m == r.mods && buttons == Qt::NoButton;
    case TModifierRule::NotExactlyOne:
        return !ExactlyOneModifierDown(m);
    case TModifierRule::Held:
        break;
    }
    // A modifier neither required nor refused is ignored. The Ctrl+A row requires Ctrl and refuses
    // Shift: Ctrl+Alt+A fits it, and its command then looks for Alt itself, while Ctrl+Shift+A
    // does not fit.
    return (m & r.mods) == r.mods && !(m & r.refused);
}

// Looks at keys and modifiers alone and leaves the row's condition untested, so a caller must not
// run the command on the strength of this result. Commands may count on their condition, as Alt+C
// does for its check box. Null when no row fits.
const TShortcutRow *FindShortcut(const std::vector<TShortcutRow> &table, int key, Qt::KeyboardModifiers held,
                                 Qt::MouseButtons buttons)
{
    for (const TShortcutRow &r : table)
        if (ShortcutRowFits(r, key, held, buttons))
            return &r;
    return nullptr;
}

const TShortcutRow *FindApplyingShortcut(const std::vector<TShortcutRow> &table, TfrmBrowser &browser, int key,
                                         Qt::KeyboardModifiers held, Qt::MouseButtons buttons)
{
    for (const TShortcutRow &r : table) {
        if (!ShortcutRowFits(r, key, held, buttons))
            continue;
        // The condition gets the mapped key but the modifiers as they were held. A command that
        // reckons with the key, such as the one for the digits, needs the mapped key as well.
        if (!r.condition || r.condition(browser, ShortcutKey(key), held))
            return &r;
        // A row that fits but does not apply ends the search unless it has goOn: the key then has
        // no shortcut, even if a later row would fit.
        if (!r.goOn)
            return nullptr;
    }
    return nullptr;
}

bool EnterCountsAsUserClick(int key, Qt::KeyboardModifiers held)
{
    // Return is the main key and Enter the one on the keypad. Plain Enter and Ctrl+Shift+Enter
    // count, Ctrl+Enter does not.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !ExactlyOneModifierDown(held);
}

QString ShortcutClassDisabledNotice(TShortcutClass c)
{
    // There is no default branch, so a compiler can warn when a new class gets no text. None ends
    // in the empty text below, as rows of that class cannot be switched off.
    switch (c) {
    case TShortcutClass::Alt:
        return QStringLiteral("(User disabled non-standard Alt-key shortcuts)");
    case TShortcutClass::Ctrl:
        return QStringLiteral("(User disabled non-standard Ctrl-key shortcuts)");
    case TShortcutClass::Func:
        return QStringLiteral("(User disabled non-standard F key shortcuts)");
    case TShortcutClass::None:
        break;
    }
    return QString();
}

const std::vector<TShortcutRow> &AltKeyShortcuts()
{
    using C = TShortcutClass;
    // Refused by the F key rows, which leaves Ctrl+Alt+F5 to the main table. The arrow rows refuse
    // nothing and so fit Ctrl+Alt+Left and Ctrl+Alt+Right too, which the main table also lists;
    // for these it matters which table is searched first.
    const Qt::KeyboardModifiers noCtrlShift = kCtrl | kShift;
    static const std::vector<TShortcutRow> table = {
        row("Alt+F1", Qt::Key_F1, kAlt, noCtrlShift, C::Alt, swallow([](TfrmBrowser &b) {
                leaveMaxWorkspace(b);
                b.TabSlots->NavToClicksPageInNewOrCurrentTab(true);
            })),
        row("Alt+F5", Qt::Key_F5, kAlt, noCtrlShift, C::Alt, swallow([](TfrmBrowser &b) {
                leaveMaxWorkspace(b);
                b.Protection->miRemoveAdsOnThisPageOneTimeClick(b.State.pShortcutSender);
            })),
        row("Alt+F6", Qt::Key_F6, kAlt, noCtrlShift, C::Alt, swallow([](TfrmBrowser &b) {
                leaveMaxWorkspace(b);
                b.Protection->Removealltheflashobjectsonthispagethisonce1Click(b.State.pShortcutSender);
            })),
        row("Alt+Right", Qt::Key_Right, kAlt, kNone, C::None, swallow(goForward)),
        row("Alt+Left", Qt::Key_Left, kAlt, kNone, C::None, swallow(goBack)),
        row("Alt+Home", Qt::Key_Home, kAlt, kNone, C::None,
            pass([](TfrmBrowser &b) { b.btnHomeClick(b.State.pShortcutSender); })),
        row("Alt+digit", Qt::Key_1, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+digit", Qt::Key_2, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+digit", Qt::Key_3, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+digit", Qt::Key_4, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+digit", Qt::Key_5, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+digit", Qt::Key_6, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+digit", Qt::Key_7, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+digit", Qt::Key_8, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+digit", Qt::Key_9, kAlt, kNone, C::Alt, searchWithEngine),
        row("Alt+A", Qt::Key_A, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Groups->btnAddToHoldingTankClick(b.State.pShortcutSender); })),
        row("Alt+B", Qt::Key_B, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.btnControlBottomOnOFFClick(nullptr); })),
        row("Alt+C", Qt::Key_C, kAlt, kNone, C::Alt, swallow([](TfrmBrowser &b) {
                // The check box is used without a null test, because the condition below has made
                // sure that it exists.
                b.PrefPages.cbClick2CapturePic->setChecked(!b.PrefPages.cbClick2CapturePic->isChecked());
            }),
            [](TfrmBrowser &b, int, Qt::KeyboardModifiers) {
                return b.PrefPages.cbClick2CapturePic && toolsPageTallerThan(b, b.ToolsFrame.tsPictureStore, 1);
            }),
        // The key's own character never reaches the address it just selected (an edit field
        // takes Alt+letter as text here).
        row("Alt+D", Qt::Key_D, kAlt, kNone, C::None, swallow([](TfrmBrowser &b) {
                if (b.ControlPanel.editAddress) {
                    // The key-up of this very key must not count as typing in the field.
                    b.Favourites->bAddressFocusKeyPending = true;
                    // The flag above has to be set before this call, since setFocus() can deliver
                    // the focus event at once. Selecting the whole address afterwards lets the
                    // next typed character replace it.
                    b.ControlPanel.editAddress->setFocus(Qt::ShortcutFocusReason);
                    b.ControlPanel.editAddress->selectAll();
                }
            })),
        row("Alt+E", Qt::Key_E, kAlt, kNone, C::Alt,
            [](TfrmBrowser &b, int, Qt::KeyboardModifiers) { return b.Host->GoFocusTheCurrentWBIfConditionsPermit(); }),
        row("Alt+F", Qt::Key_F, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Favourites->btnFavoriteButtonsONOFFClick(b.State.pShortcutSender); })),
        row("Alt+G", Qt::Key_G, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Downloads->btnDownloadMgrClick(b.State.pShortcutSender); })),
        row("Alt+H", Qt::Key_H, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.FloatingPanels->ShowCorvalHelpPage(nullptr); })),
        row("Alt+I", Qt::Key_I, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.News->btnInfoCenterClick(b.State.pShortcutSender); })),
        row("Alt+L", Qt::Key_L, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Media->btnPlaylistShowHideClick(b.State.pShortcutSender); })),
        row("Alt+M", Qt::Key_M, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Media->btnMediaPlayerClick(b.State.pShortcutSender); })),
        row("Alt+N", Qt::Key_N, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.News->btnNewsfeedsClick(b.State.pShortcutSender); })),
        row("Alt+O", Qt::Key_O, kAlt, kNone, C::Alt, pass([](TfrmBrowser &b) { b.Media->PlacePlaylistForShortcut(); })),
        row("Alt+P", Qt::Key_P, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Pictures->btnPicStoreClick(b.State.pShortcutSender); })),
        row("Alt+Q", Qt::Key_Q, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Groups->btnOpenQGClick(b.State.pShortcutSender); })),
        row("Alt+T", Qt::Key_T, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Layout->btnCleanScreenToggleUpClick(b.State.pShortcutSender); })),
        row("Alt+U", Qt::Key_U, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.btnUserPrefsClick(b.State.pShortcutSender); })),
        row("Alt+V", Qt::Key_V, kAlt, kNone, C::Alt, pass([](TfrmBrowser &b) { b.Navigation->ViewSource1Click(); })),
        row("Alt+W", Qt::Key_W, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.WordProcessor->btnCorvalWPClick(b.State.pShortcutSender); })),
        row("Alt+X", Qt::Key_X, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Layout->GenericPowerToolsCloseClick(); })),
        row("Alt+Z", Qt::Key_Z, kAlt, kNone, C::Alt, pass([](TfrmBrowser &b) {
                // Needs both a tab and a web view in it; otherwise nothing changes. The new value
                // is the opposite of the tab's present one, so each press toggles it.
                if (TTabPanel *tab = b.Slots.pGlobalActiveTP; tab && activeView(b))
                    tab->ChangeRediZevUtatusTo(nullptr, !tab->Tab().bRediZevu);
            })),
    };
    return table;
}

const std::vector<TShortcutRow> &MainWindowShortcuts()
{
    using C = TShortcutClass;
    const auto ctrlAlt = kCtrl | kAlt;
    const auto ctrlShift = kCtrl | kShift;
    // The lambda runs once, at the first call, because the loops below cannot stand in a braced
    // list. Its order is part of the meaning: Ctrl+W refuses only Shift and would also fit
    // Ctrl+Alt+W, so the Ctrl+Alt+W row has to come first. The same holds for F4 with Ctrl+Alt.
    static const std::vector<TShortcutRow> table = [&] {
        std::vector<TShortcutRow> t = {
            exactly("Ctrl+Shift+Tab", Qt::Key_Tab, ctrlShift, swallow(previousTab)),
            exactly("Ctrl+Tab", Qt::Key_Tab, kCtrl, swallow(nextTab)),
        };
        for (const Qt::KeyboardModifiers mods : { Qt::KeyboardModifiers(kShift), kNone }) {
            TShortcutRow r = exactly(mods == kNone ? "Tab" : "Shift+Tab", Qt::Key_Tab, mods, quickGroupsTab);
            // Set afterwards, as exactly() takes no condition. In a lower tools area the row does
            // not apply and Tab moves the focus as usual.
            r.condition = [](TfrmBrowser &b, int, Qt::KeyboardModifiers) { return quickGroupsPageTallerThan(b, 120); };
            t.push_back(r);
        }
        // Ctrl+Shift with a letter or digit: the user's one-letter address-bar shortcuts.
        const auto addressShortcut = [](TfrmBrowser &b, int key, Qt::KeyboardModifiers) {
            // For digits and capital letters Qt's key code equals the character code, so Key_A
            // becomes the character A. The letter is a capital in each case. The result decides
            // whether the key is swallowed.
            return b.Favourites->GoIfAddressIsSingleCharShortcut(QChar(key));
        };
        // These rows have no condition and stand before the other letter rows, so they take
        // Ctrl+Shift with a letter or digit first, also with Alt held. A later row for such a
        // combination would not be reached.
        for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
            t.push_back(row("Ctrl+Shift+character", k, ctrlShift, kNone, C::None, addressShortcut));
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            t.push_back(row("Ctrl+Shift+character", k, ctrlShift, kNone, C::None, addressShortcut));
        const std::vector<TShortcutRow> rest = {
            row("Esc", Qt::Key_Escape, kNone, kNone, C::None, escape),
            // Ctrl+Z: the magnifier with Alt, else the word processor's undo where it is at work.
            row("Ctrl+Z", Qt::Key_Z, kCtrl, kNone, C::None,
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers held) {
                    if (held & kShift)
                        return false;
                    // Alt is looked at inside the command, because the row requires only Ctrl.
                    // Without it, undo goes to the word processor when its page shows and is
                    // focused or changed; otherwise the result is false and the page or edit field
                    // can undo by itself.
                    if (held & kAlt) {
                        b.Magnifier->ShowZoomer1Click(nullptr);
                        return true;
                    }
                    return wpActionIf(b, wpPageShowing(b) && (wpEditorFocused(b) || wpModified(b)), TWPAction::Undo);
                }),
            row("Ctrl+Alt+Home", Qt::Key_Home, ctrlAlt, kShift, C::None, swallow([](TfrmBrowser &b) {
                    b.Navigation->btnBlankTabMouseDown(b.TabArea.imageNewTabHome, Qt::LeftButton);
                })),
            exactly("Ctrl+Shift+period", Qt::Key_Period, ctrlShift,
                    swallow([](TfrmBrowser &b) { b.Media->btnMP3smallClick(b.StatusBar.btnPlayMP3small); })),
            exactly("Ctrl+Alt+Right", Qt::Key_Right, ctrlAlt, swallow(nextTab)),
            exactly("Ctrl+period", Qt::Key_Period, kCtrl, swallow(nextTab)),
            exactly("Ctrl+Shift+comma", Qt::Key_Comma, ctrlShift,
                    swallow([](TfrmBrowser &b) { b.Media->btnMP3smallClick(b.StatusBar.btnStopMP3small); })),
            exactly("Ctrl+Alt+Left", Qt::Key_Left, ctrlAlt, swallow(previousTab)),
            exactly("Ctrl+comma", Qt::Key_Comma, kCtrl, swallow(previousTab)),
            row("Ctrl+Alt+W", Qt::Key_W, ctrlAlt, kShift, C::None, swallow([](TfrmBrowser &b) {
                    if (WidgetShown(b.Widgets.pnlFlagger))
                        b.Widgets.pnlFlagger->hide();
                    else
                        b.Navigation->btnWordFlaggerClick(b.State.pShortcutSender);
                })),
            row("Ctrl+W", Qt::Key_W, kCtrl, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.TabSlots->Closethistab1Click(b.State.pShortcutSender); })),
            row("Ctrl+Delete", Qt::Key_Delete, kCtrl, kShift | kAlt, C::None,
                swallow([](TfrmBrowser &b) { b.TabSlots->Closethistab1Click(b.State.pShortcutSender); })),
            exactly("Ctrl+Shift+Up", Qt::Key_Up, ctrlShift,
                    swallow([](TfrmBrowser &b) { b.Media->btnMP3smallClick(b.StatusBar.btnPrevMP3small); })),
            exactly("Ctrl+Shift+Down", Qt::Key_Down, ctrlShift,
                    swallow([](TfrmBrowser &b) { b.Media->btnMP3smallClick(b.StatusBar.btnNextMP3small); })),
            [] {
                // Built in a lambda because notExactlyOne() takes no condition. The height tested
                // here holds for whatever page is open; deleteInTools() then finds out which page
                // and list are meant.
                TShortcutRow r = notExactlyOne("Delete", Qt::Key_Delete, C::None, deleteInTools);
                r.condition = [](TfrmBrowser &b, int, Qt::KeyboardModifiers) { return toolsTallerThan(b, 170); };
                return r;
            }(),
            row("F1", Qt::Key_F1, kNone, kCtrl | kAlt | kShift, C::None, pass([](TfrmBrowser &b) {
                    leaveMaxWorkspace(b);
                    b.FloatingPanels->ShowCorvalHelpPage(nullptr);
                })),
            notExactlyOne("F2", Qt::Key_F2, C::Func,
                          swallow([](TfrmBrowser &b) { b.NavPad->Invoke3DNavigatorAtCursor(); })),
            row("Ctrl+F3", Qt::Key_F3, kCtrl, kNone, C::None,
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers held) {
                    // Returning false here ends the matter, as the row was already chosen: the F3
                    // row below is not tried. With all three modifiers the key goes to its widget.
                    if ((held & (kAlt | kShift)) == (kAlt | kShift))
                        return false;
                    // While the tabs are still loading the layer stays as it is, but the key is
                    // swallowed so that the page does not act on it.
                    if (b.Run.bMultiLoadComplete)
                        b.TabSlots->CycleToNextLayerByKey();
                    return true;
                }),
            [] {
                TShortcutRow r = notExactlyOne("F3", Qt::Key_F3, C::None, findNext);
                // The rule lets pairs of modifiers through. Those with Ctrl are taken by the
                // Ctrl+F3 row above and Alt+Shift is shut out here, so plain F3 is what remains.
                r.condition = [](TfrmBrowser &, int, Qt::KeyboardModifiers held) {
                    return (held & (kAlt | kShift)) != (kAlt | kShift);
                };
                return r;
            }(),
            row("Ctrl+Alt+F4", Qt::Key_F4, ctrlAlt, kShift, C::None, swallow([](TfrmBrowser &b) {
                    b.TabSlots->GenerMenuItemCloseAllTabs_MouseDown(nullptr, Qt::LeftButton);
                })),
            row("Ctrl+F4", Qt::Key_F4, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.TabSlots->btnKillAllTClick(b.State.pShortcutSender); })),
            [] {
                TShortcutRow r = notExactlyOne("F4", Qt::Key_F4, C::Func, swallow([](TfrmBrowser &b) {
                                                   b.Navigation->FindNextHighlighted1Click(b.State.pShortcutSender);
                                               }));
                // Shuts out the pairs with Shift. Ctrl+Alt, the remaining pair, is taken by the
                // Ctrl+Alt+F4 row above, so this row serves plain F4.
                r.condition = [](TfrmBrowser &, int, Qt::KeyboardModifiers held) { return !(held & kShift); };
                return r;
            }(),
            row("Ctrl+Alt+F5", Qt::Key_F5, ctrlAlt, kNone, C::None, swallow([](TfrmBrowser &b) {
                    leaveMaxWorkspace(b);
                    b.Protection->miShowAdsThisPageOneTimeClick(b.State.pShortcutSender);
                })),
            row("F5", Qt::Key_F5, kNone, kCtrl, C::None,
                swallow([](TfrmBrowser &b) { b.Navigation->btnRefreshClick(); })),
            row("Ctrl+Alt+F7", Qt::Key_F7, ctrlAlt, kNone, C::None, swallow([](TfrmBrowser &b) {
                    leaveMaxWorkspace(b);
                    b.TabSlots->Closealltabsonalllayers1Click(b.State.pShortcutSender);
                })),
            notExactlyOne("F7", Qt::Key_F7, C::Func,
                          swallow([](TfrmBrowser &b) { b.Layout->btnMaxWorkSpaceClick(b.State.pShortcutSender); })),
            notExactlyOne("F8", Qt::Key_F8, C::Func, swallow([](TfrmBrowser &b) {
                              // F8 and F9 call the same handler; they differ in the sender, which
                              // is this menu item here and null for F9.
                              b.TabSlots->Insertanewblanktab1Click(b.TabSlots->Insertanewblanktabbeforethistab1);
                          })),
            notExactlyOne("F9", Qt::Key_F9, C::Func,
                          swallow([](TfrmBrowser &b) { b.TabSlots->Insertanewblanktab1Click(nullptr); })),
            notExactlyOne("F11", Qt::Key_F11, C::None,
                          swallow([](TfrmBrowser &b) { b.CleanScreen->ToggleNextCleanScreenState(); })),
            row("Ctrl+F12", Qt::Key_F12, kCtrl, kNone, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.Layout->btnCleanScreenToggleUpClick(b.State.pShortcutSender); }),
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers) { return b.Layout->iControlPanelMode == 3; }),
            notExactlyOne("F12", Qt::Key_F12, C::Func,
                          swallow([](TfrmBrowser &b) { b.TabSlots->Closethistab1Click(b.State.pShortcutSender); })),
            row("Ctrl+Backspace", Qt::Key_Backspace, kCtrl, kNone, C::None, backspace),
            row("Backspace", Qt::Key_Backspace, kNone, kShift | kAlt, C::None, backspace),
            row("Ctrl+Space", Qt::Key_Space, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.TabSlots->btnTabDirectionAfterCloseClick(b.State.pShortcutSender); })),
            row("Ctrl+plus", Qt::Key_Plus, kCtrl, kNone, C::None,
                swallow([](TfrmBrowser &b) { b.Navigation->btnSpinZoomInClick(b.State.pShortcutSender); })),
            row("Ctrl+minus", Qt::Key_Minus, kCtrl, kNone, C::None,
                swallow([](TfrmBrowser &b) { b.Navigation->btnSpinZoomOutClick(b.State.pShortcutSender); })),
            row("Ctrl+0", Qt::Key_0, kCtrl, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.FloatingPanels->GenericDblClick(b.ControlPanel.lblZoomPercent); })),
            row("Ctrl+Alt+1", Qt::Key_1, ctrlAlt, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.Protection->Allow1PopupNextClickClick(b.StatusBar.btnNext1); })),
        };
        // The digit rows follow as a loop. They refuse Alt, so Ctrl+Alt+1 stays with its own row
        // above.
        t.insert(t.end(), rest.begin(), rest.end());
        // Ctrl+1 .. Ctrl+9.
        for (int k = Qt::Key_1; k <= Qt::Key_9; ++k)
            t.push_back(row("Ctrl+digit", k, kCtrl, kShift | kAlt, C::None, tabByNumber, tabByNumberFits));
        const std::vector<TShortcutRow> letters = {
            row("Ctrl+A", Qt::Key_A, kCtrl, kShift, C::None,
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers held) {
                    // Alt picks the QuickGroup command. Otherwise Ctrl+A is taken only with the
                    // focus in the editor, so selecting all still works in web pages and edit
                    // fields.
                    if (held & kAlt) {
                        b.Groups->FileallcheckedtabsintoanexistingQuickGroup1Click(b.State.pShortcutSender);
                        return true;
                    }
                    return wpActionIf(b, wpEditorFocused(b), TWPAction::SelectAll);
                }),
            // Ctrl+B: bold in the word processor, else a favourite button from the page (a
            // switched-off Ctrl class shows its notice and leaves the key to the page).
            row("Ctrl+B", Qt::Key_B, kCtrl, kShift, C::None,
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers held) {
                    if (held & kAlt) {
                        b.WordProcessor->btnAddCurrentToBiblioClick(nullptr);
                        return false;
                    }
                    if (wpActionIf(b, wpSelection(b), TWPAction::FontBold))
                        return true;
                    // Asked here and not through the row's class, which is None: bold must keep
                    // working when the user has switched the Ctrl shortcuts off, and only the
                    // favourite button depends on that choice.
                    if (!b.KeyCommands->ShortcutClassAllowed(TShortcutClass::Ctrl))
                        return false;
                    b.Favourites->imageButtonFactoryClick(b.State.pShortcutSender);
                    return true;
                }),
            row("Ctrl+C", Qt::Key_C, kCtrl, kShift, C::None,
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers held) {
                    // Tested before Alt, so a showing magnifier also takes Ctrl+Alt+C. Plain
                    // Ctrl+C is otherwise left to the focused widget, which does the ordinary
                    // copying.
                    if (magnifierShowing(b)) {
                        b.Magnifier->Zoomer()->CopyZoomedImageToClipBoard();
                        return true;
                    }
                    if (!(held & kAlt))
                        return false;
                    b.Pictures->ScreenCaptureTool1Click(b.State.pShortcutSender);
                    return true;
                }),
            row("Ctrl+D", Qt::Key_D, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.Dictionary->btnWordExplorer1Click(b.State.pShortcutSender); })),
            row("Ctrl+E", Qt::Key_E, kCtrl, kShift, C::Ctrl, swallow([](TfrmBrowser &b) {
                    b.Navigation->SetUSearchModeAndFocusForSender(b.State.pInternalSender);
                })),
        };
        t.insert(t.end(), letters.begin(), letters.end());
        // Ctrl+F and Ctrl+K: find in the word processor, the QuickGroups search box, or the page.
        for (const int k : { Qt::Key_F, Qt::Key_K })
            t.push_back(row(k == Qt::Key_F ? "Ctrl+F" : "Ctrl+K", k, kCtrl, kShift, C::None,
                            [](TfrmBrowser &b, int, Qt::KeyboardModifiers held) {
                                if (held & kAlt) {
                                    b.Favourites->AddthistabtoyourIEFavorites1Click(b.State.pShortcutSender);
                                    return true;
                                }
                                if (wpActionIf(b, wpEditorFocused(b), TWPAction::Find))
                                    return true;
                                // The search box is focused as the last part of the test, since
                                // that call has an effect and can fail. If it fails, the key goes
                                // on to the search in the page. The focus has to be in one of the
                                // two lists or on the search button.
                                if (quickGroupsPageTallerThan(b, 100) &&
                                    (focusIn(b.FeaturePages.ListViewQuickGroups) || focusIn(named(b, "btnGoSearchQG")) ||
                                     focusIn(b.FeaturePages.ListViewItems)) &&
                                    b.Groups->FocusEditSearchQG())
                                    return true;
                                b.Navigation->SetUSearchModeAndFocusForSender(nullptr);
                                b.Navigation->FindText1Click(b.State.pShortcutSender);
                                return true;
                            }));
        const std::vector<TShortcutRow> more = {
            row("Ctrl+G", Qt::Key_G, kCtrl, kShift, C::None, swallow([](TfrmBrowser &b) {
                    // The two tests are independent: with checked groups and checked pages, one
                    // press opens both, the groups first. Each needs its button to show, so
                    // nothing opens that the user could not have opened by a click.
                    if (b.Groups->CheckedQGroupsCount() > 0 && WidgetShown(named(b, "btnLaunchCheckQGs")))
                        b.Groups->btnLoadCheckedQuickGroupsClick(named(b, "btnLaunchCheckQGs"));
                    if (b.Groups->CheckedQGItemsCount() > 0 && WidgetShown(named(b, "btnLaunchCheckQGDetailItems")))
                        b.Groups->btnLaunchQGItemsCheckedClick(named(b, "btnLaunchCheckQGDetailItems"));
                }),
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers) { return quickGroupsPageTallerThan(b, 50); }),
            row("Ctrl+H", Qt::Key_H, kCtrl, kShift, C::Ctrl, swallow(findAndHighlight)),
            row("Ctrl+I", Qt::Key_I, kCtrl, kShift, C::None,
                swallow([](TfrmBrowser &b) { wpActionIf(b, wpSelection(b), TWPAction::FontItalic); })),
            row("Ctrl+L", Qt::Key_L, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.TabSlots->btnLayersOnOffClick(b.StatusBar.btnLayersOnOff); })),
            row("Ctrl+Alt+N", Qt::Key_N, ctrlAlt, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.TabSlots->Openduplicateofthispageinanewtab1Click(b.State.pShortcutSender); })),
            // Ctrl+N: the active tab's page in a new browser process at the tab's trust level.
            row("Ctrl+N", Qt::Key_N, kCtrl, kShift | kAlt, C::None, swallow([](TfrmBrowser &b) {
                    // Without an active tab nothing opens, and the key is swallowed all the same.
                    if (TTabPanel *tab = b.Slots.pGlobalActiveTP)
                        OpenThisURLInANewBrowserSameTrustLevelAsActiveTab(tab->Tab().sURL);
                })),
            row("Ctrl+Alt+M", Qt::Key_M, ctrlAlt, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.Downloads->MediaLinkDownloader1Click(b.State.pShortcutSender); })),
            row("Ctrl+M", Qt::Key_M, kCtrl, kShift | kAlt, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.Media->btnMuteWavClick(b.State.pShortcutSender); })),
            row("Ctrl+O", Qt::Key_O, kCtrl, kShift, C::None, swallow([](TfrmBrowser &b) {
                    // The showing page is enough here; the editor needs no focus. The browser's
                    // own open command runs only when the word processor did not take the key.
                    if (!wpActionIf(b, wpPageShowing(b), TWPAction::Open))
                        b.Navigation->Opendocumentincurrenttab1Click(b.State.pShortcutSender);
                })),
            row("Ctrl+P", Qt::Key_P, kCtrl, kShift, C::None, print),
            row("Ctrl+Alt+Q", Qt::Key_Q, ctrlAlt, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.Groups->CreateanewTabsetusingthistab1Click(b.State.pShortcutSender); })),
            row("Ctrl+Q", Qt::Key_Q, kCtrl, kShift | kAlt, C::Ctrl, swallow([](TfrmBrowser &b) {
                    b.Groups->FilethistabintoanexistingQuickGroup1Click(b.State.pShortcutSender);
                })),
            row("Ctrl+S", Qt::Key_S, kCtrl, kShift, C::None, save),
            row("Ctrl+Alt+T", Qt::Key_T, ctrlAlt, kShift, C::None,
                swallow([](TfrmBrowser &) { LaunchStashprobeMediaTool(); })),
            row("Ctrl+T", Qt::Key_T, kCtrl, kShift | kAlt, C::None,
                swallow([](TfrmBrowser &b) { b.Navigation->btnBlankTabMouseDown(nullptr, Qt::LeftButton); })),
            row("Ctrl+U", Qt::Key_U, kCtrl, kShift, C::None,
                swallow([](TfrmBrowser &b) { wpActionIf(b, wpSelection(b), TWPAction::FontUnderline); })),
        };
        // The flag set next has an effect only for rows with a condition. Take Ctrl+Alt+F12 while
        // the control panel is not in mode 3: the Ctrl+F12 row fits but does not apply, the search
        // goes on, and the F12 row takes the key because two modifiers are held.
        t.insert(t.end(), more.begin(), more.end());
        // A row whose condition fails hands the key on to the later rows.
        for (TShortcutRow &r : t)
            r.goOn = true;
        return t;
    }();
    return table;
}

// Gives the command text for a key pressed in a mini browser window, or an empty text when the key
// is none of its shortcuts and should be left alone. The texts are compared elsewhere as they
// stand, so their spelling must not change on one side alone.
QString MiniBrowserCommandForKey(int key, Qt::KeyboardModifiers held, bool editableFocus, bool backspaceGoesBack)
{
    const Qt::KeyboardModifiers m = ShortcutModifiers(held);
    const bool ctrl = m & kCtrl, alt = m & kAlt, shift = m & kShift;
    switch (ShortcutKey(key)) {
    case Qt::Key_F5:
        return m == kNone ? QStringLiteral("BP: Refr") : QString();
    case Qt::Key_F11:
        return m == kNone ? QStringLiteral("BP: TgCp") : QString();
    case Qt::Key_Escape:
        return m == kNone ? QStringLiteral("BP: Stp") : QString();
    case Qt::Key_Backspace:
        // With Ctrl the setting `backspaceGoesBack` is not asked: Ctrl+Backspace gives the same
        // command as Alt+Left, and with Shift the same as Alt+Right. Without Ctrl the setting must
        // be on and neither Shift nor Alt held. An editable element keeps the key in both cases,
        // so that text can be deleted.
        if (ctrl)
            return editableFocus ? QString() : shift ? QStringLiteral("BP: Fd") : QStringLiteral("BP: Bc");
        return backspaceGoesBack && !shift && !alt && !editableFocus ? QStringLiteral("BP: Bz") : QString();
    case Qt::Key_Right:
        return alt && !ctrl ? QStringLiteral("BP: Fd") : QString();
    case Qt::Key_Left:
        return alt && !ctrl ? QStringLiteral("BP: Bc") : QString();
    default:
        break;
    }
    // All the keys below need Ctrl. Leaving here keeps plain typing, and Alt with a letter, from
    // becoming a command.
    if (!ctrl)
        return QString();
    // The zoom keys and D, M and O accept Alt and Shift as well. For plus this is needed: on many
    // keyboards it is typed with Shift, and the unshifted equals key is mapped to it.
    switch (ShortcutKey(key)) {
    case Qt::Key_Plus:
        return QStringLiteral("BP: ZIn");
    case Qt::Key_Minus:
        return QStringLiteral("BP: Zot");
    case Qt::Key_0:
        return QStringLiteral("BP: Z10");
    case Qt::Key_1:
        return alt && !shift ? QStringLiteral("BP: Al1") : QString();
    case Qt::Key_D:
        return QStringLiteral("BP: WTl");
    case Qt::Key_M:
        return QStringLiteral("BP: Mu");
    case Qt::Key_O:
        return QStringLiteral("BP: ODc");
    case Qt::Key_P:
        // Shift is tested first, so Ctrl+Shift+P and Ctrl+Alt+Shift+P give nothing; then Alt
        // chooses between the two commands.
        return shift ? QString() : alt ? QStringLiteral("BP: AlPopOnOf") : QStringLiteral("BP: QP");
    case Qt::Key_Q:
        return alt || shift ? QString() : QStringLiteral("BP: 2QG");
    case Qt::Key_S:
        return alt || shift ? QString() : QStringLiteral("BP: SDc");
    case Qt::Key_F:
        // Only with Alt: plain Ctrl+F gives no command and stays with the window.
        return alt ? QStringLiteral("BP: Ad2Fav") : QString();
    default:
        return QString();
    }
}

// Makes the test of this table available outside, so that other code judges the editor's focus by
// the same rule as the shortcuts: the page must show and the focus must be in the editor.
bool WordProcessorEditorFocused(TfrmBrowser &browser)
{
    return wpEditorFocused(browser);
}
