#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <vector>

class TfrmBrowser;

// The browser's keyboard shortcuts as data: each row names a key, the modifiers it needs, the
// class of non-standard shortcuts it belongs to (which the user may switch off), a condition on
// the window's state and the command it runs. The application message hook looks a key up here
// before the key reaches its widget (a page, an edit box).

// The three classes of the program's own non-standard shortcuts (preferences "Alt", "Ctrl" and
// "F key" shortcuts); None for the standard keys, which cannot be switched off.
enum class TShortcutClass { None, Alt, Ctrl, Func };

// How the modifiers held with the key must look.
enum class TModifierRule {
    Held, // every modifier of `mods` is held; those of `refused` are not; others do not matter
    Exactly, // the modifiers held are exactly `mods`, and no mouse button is held
    NotExactlyOne, // no modifier, or two or more (the function keys that refuse a single one)
};

struct TShortcutRow
{
    int key = 0; // Qt key code
    Qt::KeyboardModifiers mods;
    Qt::KeyboardModifiers refused;
    TModifierRule rule = TModifierRule::Held;
    TShortcutClass shortcutClass = TShortcutClass::None;
    // The window state the row needs (null: always). When it fails the key passes untouched.
    std::function<bool(TfrmBrowser &, int key, Qt::KeyboardModifiers)> condition;
    // The command; TRUE when the key is to be swallowed.
    std::function<bool(TfrmBrowser &, int key, Qt::KeyboardModifiers)> command;
    const char *name = "";
    // When the condition fails, the later rows are tried (the main window's keys); otherwise
    // the key passes untouched.
    bool goOn = false;
};

// Shift, Ctrl and Alt of a key event, with the keypad mark and the meta key left out.
Qt::KeyboardModifiers ShortcutModifiers(Qt::KeyboardModifiers held);
// The key a row compares: the number-row and keypad forms of plus and minus, and the key that
// carries plus on keyboards where plus needs Shift (the equals key), give one code each.
int ShortcutKey(int key);
// TRUE when exactly one of Shift, Alt and Ctrl is held.
bool ExactlyOneModifierDown(Qt::KeyboardModifiers held);
// TRUE when the row's key and modifier rule fit the key event (`buttons`: the mouse buttons
// held with it).
bool ShortcutRowFits(const TShortcutRow &row, int key, Qt::KeyboardModifiers held,
                     Qt::MouseButtons buttons = Qt::NoButton);
// The first row of `table` that fits, or null.
const TShortcutRow *FindShortcut(const std::vector<TShortcutRow> &table, int key, Qt::KeyboardModifiers held,
                                 Qt::MouseButtons buttons = Qt::NoButton);
// The row of `table` that takes the key in the window's present state: the first that fits
// whose condition holds, where a row whose condition fails hands the key on to the later rows
// only when it says so (`goOn`). Null when no row takes the key.
const TShortcutRow *FindApplyingShortcut(const std::vector<TShortcutRow> &table, TfrmBrowser &browser, int key,
                                         Qt::KeyboardModifiers held, Qt::MouseButtons buttons);

// The keys with Alt of the main window, and the keys of the main window without Alt rows' own
// (Ctrl, function keys, Esc, Backspace, ...), in the order they are tried.
const std::vector<TShortcutRow> &AltKeyShortcuts();
const std::vector<TShortcutRow> &MainWindowShortcuts();

// Enter typed into the active tab's page (a form may be submitted): without exactly one modifier
// the user's click flags are set, so that a popup that follows counts as the user's own.
bool EnterCountsAsUserClick(int key, Qt::KeyboardModifiers held);

// A key typed in a mini browser window becomes a command text sent to that window ("BP: ..."),
// or an empty text for a key the mini browser does not take. `editableFocus`: the focused
// element of the mini page is editable (Ctrl+Backspace and Backspace then stay with the page);
// `backspaceGoesBack`: the user's Backspace-goes-back preference.
QString MiniBrowserCommandForKey(int key, Qt::KeyboardModifiers held, bool editableFocus, bool backspaceGoesBack);

// The notice of a switched-off class, as the notification strip shows it.
QString ShortcutClassDisabledNotice(TShortcutClass shortcutClass);

// The word processor's editor has the focus on its showing page (the keys and the double click
// leave it its own).
bool WordProcessorEditorFocused(TfrmBrowser &browser);
