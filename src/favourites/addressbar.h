#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include <array>

class QListWidget;
class TMemIniFile;

// The address bar's rules as plain functions over plain values: the one-character shortcut
// table and its storage, what a typed text asks for, the address of a history-list entry, the
// autocomplete match and the edit's width. The favourites module's address-bar handlers
// (addressbarhandlers.cpp) and the shortcut dialog use them.
namespace AddressBar {

// --- The shortcut table: one row per key, in the order A..Z, 1..9, 0.
inline constexpr int kShortcutRows = 36;
// The keys a shortcut may have, in the order the launcher tests them.
inline constexpr char kShortcutKeys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

struct TShortcutRow
{
    QString target; // a web address, or a QuickGroup's name on a QuickGroup row
    QString prefix; // search prefix and suffix put around the words typed after the key
    QString suffix;
    bool quickGroup = false;
    bool operator==(const TShortcutRow &) const = default;
};

// The row's key as written in the row order ('A'..'Z', '1'..'9', '0').
QChar RowKey(int row);
// The row of a key (either case); -1 for a character that has no row.
int RowOfKey(QChar key);
// The four settings keys of a row: the target key of row H is "th" (lower-case h).
QString TargetKeyName(int row);
QString PrefixKeyName(int row);
QString SuffixKeyName(int row);
QString QuickGroupKeyName(int row);
// The QuickGroup box as stored: any whole number other than 0 means checked.
bool QuickGroupFlagFromText(const QString &text);

class TShortcutTable
{
public:
    std::array<TShortcutRow, kShortcutRows> rows {};

    // Section [ABSCts] of the user's settings; a missing section reads as an empty table.
    void LoadFrom(const TMemIniFile &ini);
    // Writes all 144 values: the 36 targets, then the prefixes, the suffixes, the boxes.
    void SaveTo(TMemIniFile &ini) const;

    // The lookup: TRUE when the key (either case) has a target of at least 2 characters; then
    // target, prefix and suffix are the row's values, trimmed, and `quickGroup` its box.
    // Otherwise the strings are left as they were and `quickGroup` is FALSE.
    bool TestedCharIsValidShortcut(QChar key, QString &target, QString &prefix, QString &suffix,
                                   bool &quickGroup) const;
    bool operator==(const TShortcutTable &) const = default;
};

// Search words put into a shortcut's address: encoded as a query value (UTF-8, every
// character outside the unreserved set percent-encoded), so "&", "#", "%", "+", "=" and
// blanks arrive as typed and cannot add parameters of their own.
QString EncodeSearchWords(const QString &words);

// What a typed text asks of the shortcut table (Enter or Go in the address bar).
struct TShortcutUse
{
    enum Kind {
        None, // no shortcut: the text is navigated as typed
        QuickGroup, // launch the group of the key `key`
        Script, // run the script address `text` in the active tab
        Address, // the address bar's text becomes `text`, which is then navigated
    };
    Kind kind = None;
    QChar key;
    QString text;
};
// A single character, or at least 3 characters with a blank second: the key is the first
// character, the words the rest from the third character, trimmed.
TShortcutUse ApplyShortcut(const QString &typed, const TShortcutTable &table);

// The one-character shortcut launched with Shift+Ctrl+key (or a QuickGroup key from the
// address bar).
struct TShortcutLaunch
{
    enum Kind { None, Script, NewTab, QuickGroup };
    Kind kind = None;
    QString text; // the script, the address or the group's name (trimmed)
};
TShortcutLaunch ShortcutLaunchFor(QChar key, const TShortcutTable &table);

// A single word of 2 to 63 letters, digits, "-" and "_" whose first "-" is neither its first
// nor its last character becomes "http://" + word + ".com"; anything else is returned
// unchanged.
QString ExpandSingleWordToDotComURL(const QString &text);

// The text ExpandSingleWordToDotComURL makes of the address bar's text, unless the text is
// empty or "about:blank".
QString ExpandTypedText(const QString &text);

// TRUE when the typed text cannot be an address and is searched instead: trimmed, it holds a
// blank or a tab, and it is neither a path (starting with "/", "~", "." or a drive letter and
// ":/" or ":\\") nor begins with a scheme the browser opens ("http:", "https:", "ftp:", "file:",
// "about:", "javascript:", "data:", "view-source:", "mailto:").
bool IsSearchText(const QString &text);

// What Enter (drop-down hidden), Alt+Enter or Go does with the address bar's text.
struct TTypedPlan
{
    enum Kind {
        Nothing, // empty text: no navigation
        ActiveTab, // `address` opens in the active tab
        NextFreeTab, // `address` opens in the next free tab at the toolbar's trust level
        QuickGroup, // the group of shortcut `key` is launched
        Script, // the shortcut's script `address` runs in the active tab
    };
    Kind kind = Nothing;
    QString address;
    QChar key;
    QString shownText; // the address bar's text afterwards
    bool search = false; // ActiveTab, NextFreeTab: `address` is a term for the search box's engine
};
TTypedPlan PlanTypedAddress(const QString &text, const TShortcutTable &table, bool altEnter);

// --- History-list entries.
// The address of an entry: the text before the first "     (" in the visited and typed
// lists; in the chronological list from 4 characters after the first "]" up to the first
// "     (".
QString EntryAddress(const QString &entry, bool chronological);
// TRUE when the text (upper-cased, trimmed) ends as a finished address (".COM", ".ORG", "/"
// ...): autocomplete then closes the drop-down.
bool LooksFinished(const QString &text);
// The first entry the typed text selects, -1 for none: the text (upper-cased, not trimmed)
// stands at the address's start, or follows a dot after the address's first 3 or 4
// characters (a first host label such as "www"); each test looks at the first occurrence
// only. A text shorter than 2 characters or looking finished selects nothing.
int AutocompleteMatch(const QStringList &entries, const QString &typed, bool chronological);
// The same over entries already upper-cased, as AutocompleteTexts keeps them.
int AutocompleteMatchUpper(const QStringList &upperEntries, const QString &typed, bool chronological);
// The upper-cased texts of a history list box, kept in step with the list (rows added, removed,
// changed, sorted or cleared): a keystroke then reads none of the list's items.
const QStringList &AutocompleteTexts(QListWidget *list);
// The drop-down's height: min(count, 20) rows + 2 pixels; 0 for an empty list.
int DropDownHeight(int count, int itemHeight);

// --- The edit.
// The address edit's width for the width of the middle of its frame, the feed button's
// visibility and the control-panel mode.
int EditWidthFor(int middleWidth, bool feedButtonShown, int controlPanelMode);
// A key pressed with no Shift, Alt or Ctrl that starts typing: Backspace, Delete, letters,
// digits, the blank, and the moving keys (arrows, Home, Page Up/Down, Insert, Print) - the
// keys that the system's virtual-key test lets through. End, the keypad and the punctuation
// keys do not count.
bool KeyStartsTyping(int key, Qt::KeyboardModifiers modifiers);

// The click rule of the address bar (a left button released in it).
struct TClickState
{
    bool selectAllOnClick = false; // bSelectAllOnAddressClick
    bool clickArmed = false; // bAddressClickArmed
    int lastSelectAllLength = 0; // iLastSelectAllLength
};
enum class TClickAction { Nothing, SelectAll };
TClickAction AddressClick(TClickState &state, int textLength, int selectionLength);

} // namespace AddressBar
