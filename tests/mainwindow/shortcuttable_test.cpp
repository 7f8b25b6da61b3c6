// The shortcut table's key and modifier rules, the mini browser's key translations and the zoom
// and scroll-bar arithmetic, on plain values.
#include "mainwindow/browserwindow.h"
#include "mainwindow/keycommands.h"
#include "mainwindow/shortcuttable.h"

#include <gtest/gtest.h>

namespace {

// This one is a flag set while the three below are single enumerators. Qt's operator for these
// flags joins two of them into a set, so the tables can write kCtrl | kShift or one name alone.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier kAlt = Qt::AltModifier;

// Turns a lookup into text, with "-" for no fitting row, so that hits and misses can stand in one
// table and a failure shows the name of the row that was wrongly found.
QString found(const std::vector<TShortcutRow> &table, int key, Qt::KeyboardModifiers mods)
{
    // No mouse button is passed here, so the lookup runs with its default; the button rule has a
    // test of its own further down.
    const TShortcutRow *row = FindShortcut(table, key, mods);
    return row ? QString::fromLatin1(row->name) : QStringLiteral("-");
}

} // namespace

// Only the name of the found row is compared, not what its command does. Where several rows could
// fit a key, the expected name also fixes which of them must win: Ctrl+Shift+F12 would suit the
// F12 row, which accepts two modifiers, yet Ctrl+F12 has to come first. Reordering the table can
// therefore break cases whose own rows were not touched.
TEST(ShortcutTable, KeysAndModifiersFindTheirRows)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        // Name of the row that must be found, or "-" when the key must find none.
        const char *row;
    };
    // Qt reports some shifted keys under another code, such as Key_Backtab for Shift+Tab, or
    // Key_Greater for Shift+period on a US keyboard. Both codes are listed where a row has to
    // accept either. The keypad flag must not count as a modifier: Ctrl with the keypad's plus
    // finds the same row as Ctrl with the equals key.
    const Case cases[] = {
        // The function keys that refuse exactly one modifier act with none or two.
        { Qt::Key_F8, kNone, "F8" },
        { Qt::Key_F8, kCtrl, "-" },
        { Qt::Key_F8, kShift, "-" },
        { Qt::Key_F8, kCtrl | kShift, "F8" },
        { Qt::Key_F12, kNone, "F12" },
        { Qt::Key_F12, kAlt, "-" },
        { Qt::Key_F9, kCtrl | kAlt, "F9" },
        { Qt::Key_F7, kCtrl | kAlt, "Ctrl+Alt+F7" },
        // Exact modifier sets: a further modifier defeats them.
        { Qt::Key_Tab, kCtrl, "Ctrl+Tab" },
        { Qt::Key_Backtab, kCtrl | kShift, "Ctrl+Shift+Tab" },
        { Qt::Key_Tab, kCtrl | kAlt, "-" },
        { Qt::Key_Period, kCtrl, "Ctrl+period" },
        { Qt::Key_Right, kCtrl | kAlt, "Ctrl+Alt+Right" },
        // Refused modifiers.
        { Qt::Key_W, kCtrl, "Ctrl+W" },
        { Qt::Key_W, kCtrl | kShift, "Ctrl+Shift+character" }, // a one-letter address shortcut
        { Qt::Key_W, kCtrl | kAlt, "Ctrl+Alt+W" },
        { Qt::Key_F4, kCtrl, "Ctrl+F4" },
        { Qt::Key_F4, kCtrl | kAlt, "Ctrl+Alt+F4" },
        { Qt::Key_5, kCtrl, "Ctrl+digit" },
        { Qt::Key_5, kCtrl | kShift, "Ctrl+Shift+character" },
        { Qt::Key_T, kCtrl, "Ctrl+T" },
        { Qt::Key_T, kNone, "-" },
        // Plus on the number row, with the equals key, and on the keypad.
        { Qt::Key_Equal, kCtrl, "Ctrl+plus" },
        { Qt::Key_Plus, kCtrl | Qt::KeypadModifier, "Ctrl+plus" },
        { Qt::Key_Minus, kCtrl, "Ctrl+minus" },
        { Qt::Key_Backspace, kNone, "Backspace" },
        { Qt::Key_Backspace, kShift, "-" },
        { Qt::Key_Backspace, kCtrl | kShift, "Ctrl+Backspace" },
        // F3 and F4 refuse exactly one modifier; with Ctrl they are rows of their own.
        { Qt::Key_F3, kNone, "F3" },
        { Qt::Key_F3, kShift, "-" },
        { Qt::Key_F3, kCtrl, "Ctrl+F3" },
        { Qt::Key_F3, kAlt | kShift, "F3" }, // refused by its condition
        { Qt::Key_F4, kNone, "F4" },
        { Qt::Key_F4, kAlt, "-" },
        { Qt::Key_F5, kCtrl | kAlt, "Ctrl+Alt+F5" },
        { Qt::Key_F12, kCtrl, "Ctrl+F12" },
        { Qt::Key_F12, kCtrl | kShift, "Ctrl+F12" }, // the F12 row follows when its condition fails
        // Tab alone and Shift+Tab on the QuickGroups page; Ctrl+Shift with a character.
        { Qt::Key_Tab, kNone, "Tab" },
        { Qt::Key_Backtab, kShift, "Shift+Tab" },
        { Qt::Key_Tab, kShift | kAlt, "-" },
        { Qt::Key_K, kCtrl | kShift, "Ctrl+Shift+character" },
        { Qt::Key_At, kCtrl | kShift, "Ctrl+Shift+character" },
        { Qt::Key_0, kCtrl | kShift | kAlt, "Ctrl+Shift+character" },
        // The media keys need exactly Ctrl+Shift.
        { Qt::Key_Period, kCtrl | kShift, "Ctrl+Shift+period" },
        { Qt::Key_Greater, kCtrl | kShift, "Ctrl+Shift+period" },
        { Qt::Key_Less, kCtrl | kShift, "Ctrl+Shift+comma" },
        { Qt::Key_Up, kCtrl | kShift, "Ctrl+Shift+Up" },
        { Qt::Key_Down, kCtrl | kShift, "Ctrl+Shift+Down" },
        { Qt::Key_Up, kCtrl | kShift | kAlt, "-" },
        { Qt::Key_Up, kCtrl, "-" },
        // Delete in the tools area refuses one modifier; Ctrl+Delete closes the tab.
        { Qt::Key_Delete, kNone, "Delete" },
        { Qt::Key_Delete, kShift, "-" },
        { Qt::Key_Delete, kCtrl, "Ctrl+Delete" },
        { Qt::Key_Delete, kCtrl | kShift, "Delete" },
        // Letters with Ctrl, and their Alt forms.
        { Qt::Key_1, kCtrl | kAlt, "Ctrl+Alt+1" },
        { Qt::Key_Exclam, kCtrl | kAlt | kShift, "Ctrl+Shift+character" },
        { Qt::Key_Z, kCtrl | kAlt, "Ctrl+Z" },
        { Qt::Key_Z, kCtrl, "Ctrl+Z" },
        { Qt::Key_A, kCtrl | kAlt, "Ctrl+A" },
        { Qt::Key_K, kCtrl, "Ctrl+K" },
        { Qt::Key_F, kCtrl | kAlt, "Ctrl+F" },
        { Qt::Key_G, kCtrl, "Ctrl+G" },
        { Qt::Key_N, kCtrl, "Ctrl+N" },
        { Qt::Key_N, kCtrl | kAlt, "Ctrl+Alt+N" },
        { Qt::Key_M, kCtrl | kAlt, "Ctrl+Alt+M" },
        { Qt::Key_Q, kCtrl | kAlt, "Ctrl+Alt+Q" },
        { Qt::Key_Q, kCtrl, "Ctrl+Q" },
        { Qt::Key_T, kCtrl | kAlt, "Ctrl+Alt+T" },
        { Qt::Key_U, kCtrl, "Ctrl+U" },
        { Qt::Key_I, kCtrl | kShift, "Ctrl+Shift+character" },
    };
    // The modifiers are printed as a number since a flag set has no text form for the stream.
    // Several cases share a key, so key and modifiers are both needed to identify the failing one.
    for (const Case &c : cases)
        EXPECT_EQ(found(MainWindowShortcuts(), c.key, c.mods), QString::fromLatin1(c.row))
            << c.key << " " << int(c.mods);

    // The Alt keys live in a table of their own, searched by the same function. Its rows differ in
    // strictness: Alt+Right still fits with Shift held, while Alt+F1 and Alt+F6 do not. The digit
    // row covers 1 to 9 but not 0, and accepts the opening bracket, which is what a US keyboard
    // sends for Shift+9.
    const Case altCases[] = {
        { Qt::Key_Left, kAlt, "Alt+Left" }, { Qt::Key_Right, kAlt | kShift, "Alt+Right" },
        { Qt::Key_F1, kAlt, "Alt+F1" },     { Qt::Key_F1, kAlt | kShift, "-" },
        { Qt::Key_D, kAlt, "Alt+D" },       { Qt::Key_Y, kAlt, "-" },
        { Qt::Key_F5, kAlt, "Alt+F5" },     { Qt::Key_F6, kAlt, "Alt+F6" },
        { Qt::Key_F6, kAlt | kShift, "-" }, { Qt::Key_1, kAlt, "Alt+digit" },
        { Qt::Key_9, kAlt, "Alt+digit" },   { Qt::Key_ParenLeft, kAlt | kShift, "Alt+digit" },
        { Qt::Key_0, kAlt, "-" },           { Qt::Key_A, kAlt, "Alt+A" },
        { Qt::Key_C, kAlt, "Alt+C" },       { Qt::Key_I, kAlt, "Alt+I" },
        { Qt::Key_O, kAlt, "Alt+O" },       { Qt::Key_Q, kAlt, "Alt+Q" },
    };
    for (const Case &c : altCases)
        EXPECT_EQ(found(AltKeyShortcuts(), c.key, c.mods), QString::fromLatin1(c.row)) << c.key;
}

// Rows that demand an exact modifier set also demand that no mouse button is down, so a chord
// pressed in the middle of a drag does not trigger them.
TEST(ShortcutTable, AHeldMouseButtonDefeatsTheExactModifierRows)
{
    // Same lookup as the helper above, but with the left button reported as held.
    const auto fitsWithButton = [](int key, Qt::KeyboardModifiers mods) {
        const TShortcutRow *row = FindShortcut(MainWindowShortcuts(), key, mods, Qt::LeftButton);
        return row ? QString::fromLatin1(row->name) : QStringLiteral("-");
    };
    EXPECT_EQ(fitsWithButton(Qt::Key_Up, kCtrl | kShift), QStringLiteral("-"));
    EXPECT_EQ(fitsWithButton(Qt::Key_Tab, kCtrl), QStringLiteral("-"));
    // The counter-check: the same key and modifiers do find their row without the button, so the
    // misses above come from the button alone.
    EXPECT_EQ(found(MainWindowShortcuts(), Qt::Key_Up, kCtrl | kShift), QStringLiteral("Ctrl+Shift+Up"));
    // Rows that test one modifier each do not mind the button.
    EXPECT_EQ(fitsWithButton(Qt::Key_T, kCtrl), QStringLiteral("Ctrl+T"));
    // F8 refuses exactly one modifier, and a held button does not count as one.
    EXPECT_EQ(fitsWithButton(Qt::Key_F8, kNone), QStringLiteral("F8"));
}

// A row's class decides which user setting can switch it off; class None means that no setting
// applies. The common browser keys checked here, Alt+D, Alt+Left and Ctrl+T, carry None and so
// stay available.
TEST(ShortcutTable, OnlyTheProgramsOwnShortcutsCanBeSwitchedOff)
{
    const auto classOf = [](const std::vector<TShortcutRow> &table, int key, Qt::KeyboardModifiers mods) {
        const TShortcutRow *row = FindShortcut(table, key, mods);
        // A key without a row gives None as well, so this result alone does not show that a row
        // exists. For Alt+D, Alt+Left and Ctrl+T the first test of this group proves that.
        return row ? row->shortcutClass : TShortcutClass::None;
    };
    EXPECT_EQ(classOf(AltKeyShortcuts(), Qt::Key_B, kAlt), TShortcutClass::Alt);
    EXPECT_EQ(classOf(AltKeyShortcuts(), Qt::Key_D, kAlt), TShortcutClass::None);
    EXPECT_EQ(classOf(AltKeyShortcuts(), Qt::Key_Left, kAlt), TShortcutClass::None);
    EXPECT_EQ(classOf(MainWindowShortcuts(), Qt::Key_F8, kNone), TShortcutClass::Func);
    EXPECT_EQ(classOf(MainWindowShortcuts(), Qt::Key_L, kCtrl), TShortcutClass::Ctrl);
    EXPECT_EQ(classOf(MainWindowShortcuts(), Qt::Key_T, kCtrl), TShortcutClass::None);
    // One row serves the digits, so its class holds for them together.
    EXPECT_EQ(classOf(AltKeyShortcuts(), Qt::Key_5, kAlt), TShortcutClass::Alt);
    EXPECT_EQ(classOf(MainWindowShortcuts(), Qt::Key_F4, kNone), TShortcutClass::Func);
    // The class belongs to the row and not to the key: F12 with Ctrl is of class Ctrl, although it
    // is a function key.
    EXPECT_EQ(classOf(MainWindowShortcuts(), Qt::Key_F12, kCtrl), TShortcutClass::Ctrl);
    // Ctrl+B tests its class itself: bold in the word processor is never switched off.
    EXPECT_EQ(classOf(MainWindowShortcuts(), Qt::Key_B, kCtrl), TShortcutClass::None);
    // The notices are compared word for word, brackets included, so a change to their wording has
    // to be made here too.
    EXPECT_EQ(ShortcutClassDisabledNotice(TShortcutClass::Alt),
              QStringLiteral("(User disabled non-standard Alt-key shortcuts)"));
    EXPECT_EQ(ShortcutClassDisabledNotice(TShortcutClass::Func),
              QStringLiteral("(User disabled non-standard F key shortcuts)"));
}

// The modifiers are counted, not looked at one by one: none or two of them pass, a single one
// fails.
TEST(ShortcutTable, EnterWithoutExactlyOneModifierCountsAsTheUsersClick)
{
    EXPECT_TRUE(EnterCountsAsUserClick(Qt::Key_Return, kNone));
    // The keypad's Enter comes with Qt's keypad flag set. That flag must stay out of the count, or
    // this key would look like Enter with one modifier and be refused.
    EXPECT_TRUE(EnterCountsAsUserClick(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_TRUE(EnterCountsAsUserClick(Qt::Key_Return, kShift | kAlt));
    EXPECT_FALSE(EnterCountsAsUserClick(Qt::Key_Return, kShift));
    EXPECT_FALSE(EnterCountsAsUserClick(Qt::Key_Return, kCtrl));
    // Other keys fail even without a modifier.
    EXPECT_FALSE(EnterCountsAsUserClick(Qt::Key_Space, kNone));
}

// Each key press becomes a short command text, and an empty text means that the key has no command
// here. The texts are compared exactly, so a changed one fails.
TEST(ShortcutTable, MiniBrowserKeysBecomeCommandTexts)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        // When true, the Backspace cases give no command, with or without Ctrl.
        bool editable;
        // Lets a plain Backspace give a command; the forms with Ctrl work without it.
        bool backspaceBack;
        const char *text;
    };
    // Backspace shows how the inputs combine. Alone it gives "BP: Bz" only with backspaceBack set
    // and editable clear; with Ctrl it gives the same text as Alt+Left, and with Ctrl+Shift the
    // same as Alt+Right. Further modifiers can also change or cancel a command: Ctrl+P and
    // Ctrl+Alt+P differ, and Ctrl+Shift+S gives nothing.
    const Case cases[] = {
        { Qt::Key_F5, kNone, false, false, "BP: Refr" },
        { Qt::Key_F5, kCtrl, false, false, "" },
        { Qt::Key_F11, kNone, false, false, "BP: TgCp" },
        { Qt::Key_Left, kAlt, false, false, "BP: Bc" },
        { Qt::Key_Right, kAlt, false, false, "BP: Fd" },
        { Qt::Key_Backspace, kCtrl, false, false, "BP: Bc" },
        { Qt::Key_Backspace, kCtrl | kShift, false, false, "BP: Fd" },
        { Qt::Key_Backspace, kCtrl, true, false, "" },
        { Qt::Key_Backspace, kNone, false, true, "BP: Bz" },
        { Qt::Key_Backspace, kNone, false, false, "" },
        { Qt::Key_Backspace, kNone, true, true, "" },
        { Qt::Key_Equal, kCtrl, false, false, "BP: ZIn" },
        { Qt::Key_Minus, kCtrl, false, false, "BP: Zot" },
        { Qt::Key_0, kCtrl, false, false, "BP: Z10" },
        { Qt::Key_1, kCtrl | kAlt, false, false, "BP: Al1" },
        { Qt::Key_P, kCtrl, false, false, "BP: QP" },
        { Qt::Key_P, kCtrl | kAlt, false, false, "BP: AlPopOnOf" },
        { Qt::Key_S, kCtrl, false, false, "BP: SDc" },
        { Qt::Key_S, kCtrl | kShift, false, false, "" },
        { Qt::Key_F, kCtrl | kAlt, false, false, "BP: Ad2Fav" },
        { Qt::Key_Escape, kNone, false, false, "BP: Stp" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(MiniBrowserCommandForKey(c.key, c.mods, c.editable, c.backspaceBack), QString::fromLatin1(c.text))
            << c.key << " " << int(c.mods);
}

TEST(ShortcutTable, TheScrollBarsOfThePage)
{
    // With bars 15 pixels thick, 400 - 15 leaves 385 columns and 300 - 15 leaves 285 rows. Counted
    // from 0, the point (384, 284) is thus the last one clear of both bars.
    const QSize page(400, 300);
    EXPECT_TRUE(gestures::PointInPageExcludingScrollBars(QPoint(10, 10), page, 15));
    EXPECT_TRUE(gestures::PointInPageExcludingScrollBars(QPoint(384, 284), page, 15));
    // Each of the two misses lies in one bar only, so both directions are tested separately.
    EXPECT_FALSE(gestures::PointInPageExcludingScrollBars(QPoint(390, 10), page, 15)); // vertical bar
    EXPECT_FALSE(gestures::PointInPageExcludingScrollBars(QPoint(10, 290), page, 15)); // horizontal bar
}
