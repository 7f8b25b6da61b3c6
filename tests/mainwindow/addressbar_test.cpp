// The address bar's rules on plain values: what typed text asks for, the shortcut table and its
// storage, history-entry addresses, autocomplete, the click rule and the edit's width.
#include "favourites/addressbar.h"
#include "foundation/memini.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace AddressBar;

namespace {

// Gives the tests one row of each sort: G is a web address with a prefix and suffix, J a script, Q
// a quick group whose target is the group's name, and 1 a target too short to count.
TShortcutTable tableWithG()
{
    TShortcutTable t;
    // The row is taken by reference, so the assignments below fill the table itself and not a
    // copy.
    TShortcutRow &g = t.rows[RowOfKey(u'G')];
    g.target = QStringLiteral("https://search.example/find");
    g.prefix = QStringLiteral("?q=");
    g.suffix = QStringLiteral("&lang=en");
    t.rows[RowOfKey(u'J')].target = QStringLiteral("javascript:alert(1)");
    t.rows[RowOfKey(u'Q')] = { QStringLiteral("News"), {}, {}, true };
    t.rows[RowOfKey(u'1')].target = QStringLiteral("x"); // a single character is no shortcut
    return t;
}

} // namespace

TEST(AddressBarTest, TypedTextGivesTheAddressOrShortcutAndNothingElse)
{
    const TShortcutTable table = tableWithG();
    const QString word64(64, u'a');
    struct Case
    {
        QString typed;
        bool alt;
        TTypedPlan::Kind kind;
        QString address;
        // The default lets the rows that expect no search leave this field out.
        bool search = false; // the address is a term for the search box's engine
    };
    // Alt changes the tab the plan asks for and leaves the address alone. Blanks at the ends are
    // dropped, yet a tab inside the text stays. "x y" has the form of a shortcut with words, but
    // row X is empty, so it is searched. "g foo bar" becomes target, "?q=", "foo%20bar" and
    // "&lang=en" in that order.
    const Case cases[] = {
        { QStringLiteral("corvalon"), false, TTypedPlan::ActiveTab, QStringLiteral("http://corvalon.com") },
        { QStringLiteral("corvalon"), true, TTypedPlan::NextFreeTab, QStringLiteral("http://corvalon.com") },
        { word64, false, TTypedPlan::ActiveTab, word64 },
        { QStringLiteral("-x"), false, TTypedPlan::ActiveTab, QStringLiteral("-x") },
        { QStringLiteral("a-b-"), false, TTypedPlan::ActiveTab, QStringLiteral("http://a-b-.com") },
        // Text with blanks that is no address, path or shortcut is searched.
        { QStringLiteral("two words"), false, TTypedPlan::ActiveTab, QStringLiteral("two words"), true },
        { QStringLiteral(" hello world "), false, TTypedPlan::ActiveTab, QStringLiteral("hello world"), true },
        { QStringLiteral("hello world"), true, TTypedPlan::NextFreeTab, QStringLiteral("hello world"), true },
        { QStringLiteral("what is\tthis"), false, TTypedPlan::ActiveTab, QStringLiteral("what is\tthis"), true },
        { QStringLiteral("x y"), false, TTypedPlan::ActiveTab, QStringLiteral("x y"), true },
        { QStringLiteral("/home/me/my file.html"), false, TTypedPlan::ActiveTab,
          QStringLiteral("/home/me/my file.html") },
        { QStringLiteral("~/my file.html"), false, TTypedPlan::ActiveTab, QStringLiteral("~/my file.html") },
        { QStringLiteral("c:\\my file.htm"), false, TTypedPlan::ActiveTab, QStringLiteral("c:\\my file.htm") },
        { QStringLiteral("FILE:///tmp/a b.html"), false, TTypedPlan::ActiveTab,
          QStringLiteral("FILE:///tmp/a b.html") },
        { QStringLiteral("javascript:alert('a b')"), false, TTypedPlan::ActiveTab,
          QStringLiteral("javascript:alert('a b')") },
        { QStringLiteral("ftp://127.0.0.1/"), false, TTypedPlan::ActiveTab, QStringLiteral("ftp://127.0.0.1/") },
        { QStringLiteral("https://example.org/a b"), false, TTypedPlan::ActiveTab,
          QStringLiteral("https://example.org/a b") },
        { QStringLiteral("  about:blank "), false, TTypedPlan::ActiveTab, QStringLiteral("about:blank") },
        { QStringLiteral("   "), false, TTypedPlan::Nothing, QString() },
        // The shortcut G: alone its target, with words target + prefix + words + suffix.
        { QStringLiteral("g"), false, TTypedPlan::ActiveTab, QStringLiteral("https://search.example/find") },
        { QStringLiteral("g foo bar"), false, TTypedPlan::ActiveTab,
          QStringLiteral("https://search.example/find?q=foo%20bar&lang=en") },
        { QStringLiteral("G  foo "), true, TTypedPlan::NextFreeTab,
          QStringLiteral("https://search.example/find?q=foo&lang=en") },
        // No shortcut for k: navigated as typed; "gx" is no shortcut form.
        { QStringLiteral("k"), false, TTypedPlan::ActiveTab, QStringLiteral("k") },
        { QStringLiteral("1"), false, TTypedPlan::ActiveTab, QStringLiteral("1") },
        { QStringLiteral("gx"), false, TTypedPlan::ActiveTab, QStringLiteral("http://gx.com") },
        { QStringLiteral("j"), false, TTypedPlan::Script, QStringLiteral("javascript:alert(1)") },
        { QStringLiteral("q some words"), false, TTypedPlan::QuickGroup, QString() },
    };
    // The typed text is added to each message, because the three checks are shared by all rows.
    for (const Case &c : cases) {
        const TTypedPlan plan = PlanTypedAddress(c.typed, table, c.alt);
        EXPECT_EQ(plan.kind, c.kind) << qPrintable(c.typed);
        EXPECT_EQ(plan.address, c.address) << qPrintable(c.typed);
        EXPECT_EQ(plan.search, c.search) << qPrintable(c.typed);
    }
    // The plan names the shortcut by its capital even when the small letter was typed. The table
    // above does not compare this field.
    EXPECT_EQ(PlanTypedAddress(QStringLiteral("q"), table, false).key, QChar(u'Q'));
}

TEST(AddressBarTest, SearchWordsArriveAsTyped)
{
    struct Case
    {
        const char *words;
        const char *encoded;
    };
    // Letters, digits and "-._~" pass unchanged, and the other characters here become percent
    // codes of their UTF-8 bytes. A blank turns into "%20" and not "+", while a typed "+" turns
    // into "%2B", so the two stay distinct.
    const Case cases[] = {
        { "a&b=c", "a%26b%3Dc" },       { "#top", "%23top" },
        { "100%", "100%25" },           { "c++", "c%2B%2B" },
        { "two words", "two%20words" }, { "Zürich 東京", "Z%C3%BCrich%20%E6%9D%B1%E4%BA%AC" },
        { "safe-._~", "safe-._~" },
    };
    // The words are decoded as UTF-8 since one row goes beyond ASCII. The encoded side is plain
    // ASCII, for which QLatin1String is enough.
    for (const Case &c : cases)
        EXPECT_EQ(EncodeSearchWords(QString::fromUtf8(c.words)), QLatin1String(c.encoded)) << c.words;
    // Through a shortcut: the words cannot add parameters of their own.
    const TShortcutTable table = tableWithG();
    // Unencoded, the "&" would start a second parameter and the "#" would cut off the suffix.
    // Encoded, both stay inside the value of q and "&lang=en" still follows.
    EXPECT_EQ(PlanTypedAddress(QStringLiteral("g a&admin=1#x"), table, false).address,
              QStringLiteral("https://search.example/find?q=a%26admin%3D1%23x&lang=en"));
}

TEST(AddressBarTest, ShortcutTableLookupAndStorage)
{
    // Keys, rows and the stored names: H's target is "th", its other keys keep the capital.
    EXPECT_EQ(RowOfKey(u'a'), 0);
    // Letters take rows 0 to 25 and digits follow in keyboard order, 1 first and 0 last, so 0 is
    // row 35 of 36. A character with no row gives -1, which must not be used as an index.
    EXPECT_EQ(RowOfKey(u'1'), 26);
    EXPECT_EQ(RowOfKey(u'0'), 35);
    EXPECT_EQ(RowOfKey(u'!'), -1);
    EXPECT_EQ(RowKey(35), QChar(u'0'));
    EXPECT_EQ(TargetKeyName(7), QStringLiteral("th"));
    EXPECT_EQ(TargetKeyName(6), QStringLiteral("tG"));
    EXPECT_EQ(PrefixKeyName(7), QStringLiteral("tpreH"));
    EXPECT_EQ(SuffixKeyName(7), QStringLiteral("tsufH"));
    EXPECT_EQ(QuickGroupKeyName(7), QStringLiteral("kH"));

    TShortcutTable table = tableWithG();
    // H is filled because its target is stored under the irregular name "th", and the round trip
    // below must find it again. Row 0 tests the last row in the same way.
    table.rows[RowOfKey(u'H')] = { QStringLiteral("https://h.example/"), QStringLiteral("p"), QStringLiteral("s"),
                                   false };
    table.rows[RowOfKey(u'0')] = { QStringLiteral("Zero group"), {}, {}, true };
    TMemIniFile ini;
    table.SaveTo(ini);
    const QStringList keys = ini.ReadSection(QStringLiteral("ABSCts"));
    // 36 rows with 4 values each make 144 keys, so rows that were left empty are written too. The
    // keys are grouped by value: targets from 0, prefixes from 36, suffixes from 72 and group
    // flags from 108.
    ASSERT_EQ(keys.size(), 144);
    EXPECT_EQ(keys.at(0), QStringLiteral("tA"));
    EXPECT_EQ(keys.at(7), QStringLiteral("th"));
    EXPECT_EQ(keys.at(35), QStringLiteral("t0"));
    EXPECT_EQ(keys.at(36), QStringLiteral("tpreA"));
    EXPECT_EQ(keys.at(72), QStringLiteral("tsufA"));
    EXPECT_EQ(keys.at(108), QStringLiteral("kA"));
    // The line ends on both sides show that the entry stands on a line of its own and that the
    // text uses CR LF.
    EXPECT_TRUE(ini.text().contains(QStringLiteral("\r\nth=https://h.example/\r\n")));
    TShortcutTable back;
    // Loading into a fresh table and comparing whole tables covers the empty rows and flags as
    // well as the filled ones.
    back.LoadFrom(ini);
    EXPECT_EQ(back, table);

    // The box reads any whole number other than 0 as checked; anything else as not.
    for (const auto &[text, checked] : std::initializer_list<std::pair<const char *, bool>> {
             { "1", true }, { "-3", true }, { "0", false }, { "", false }, { "yes", false }, { "1.5", false } })
        EXPECT_EQ(QuickGroupFlagFromText(QLatin1String(text)), checked) << text;

    // Lookup: lower case as capitals; a one-character target is none and leaves the strings.
    QString target = QStringLiteral("kept"), prefix, suffix;
    // Starts as true so that the failed lookup below can be seen to clear it, although that lookup
    // leaves the target string alone.
    bool quickGroup = true;
    EXPECT_FALSE(table.TestedCharIsValidShortcut(u'1', target, prefix, suffix, quickGroup));
    EXPECT_EQ(target, QStringLiteral("kept"));
    EXPECT_FALSE(quickGroup);
    EXPECT_TRUE(table.TestedCharIsValidShortcut(u'g', target, prefix, suffix, quickGroup));
    // The parts come back separately and unencoded, and joining them without words leaves q empty.
    EXPECT_EQ(target + prefix + suffix, QStringLiteral("https://search.example/find?q=&lang=en"));
    EXPECT_TRUE(table.TestedCharIsValidShortcut(u'0', target, prefix, suffix, quickGroup));
    EXPECT_TRUE(quickGroup);

    // The hotkey's launch: a web row in a new tab, a script in the active tab, a group.
    EXPECT_EQ(ShortcutLaunchFor(u'g', table).kind, TShortcutLaunch::NewTab);
    // The launch text is the bare target. Prefix and suffix belong to a search with words, and a
    // hotkey has none.
    EXPECT_EQ(ShortcutLaunchFor(u'g', table).text, QStringLiteral("https://search.example/find"));
    EXPECT_EQ(ShortcutLaunchFor(u'J', table).kind, TShortcutLaunch::Script);
    EXPECT_EQ(ShortcutLaunchFor(u'0', table).kind, TShortcutLaunch::QuickGroup);
    EXPECT_EQ(ShortcutLaunchFor(u'0', table).text, QStringLiteral("Zero group"));
    // Z has a row with nothing in it and "#" has no row at all, and both must end in None.
    EXPECT_EQ(ShortcutLaunchFor(u'Z', table).kind, TShortcutLaunch::None);
    EXPECT_EQ(ShortcutLaunchFor(u'#', table).kind, TShortcutLaunch::None);
}

TEST(AddressBarTest, EntryAddressesAndAutocomplete)
{
    const QString stamp = QStringLiteral("[Tue 12/15/2026 06:30 am]   ");
    // The address in a chronological line is expected at index 28: 25 characters from bracket to
    // bracket, then three blanks. If the stamp had another length, the expectations below would
    // fail for the wrong reason, so the test stops here.
    ASSERT_EQ(stamp.size(), 28);
    EXPECT_EQ(EntryAddress(QStringLiteral("www.example.com     (Example)"), false), QStringLiteral("www.example.com"));
    // A line without a title is taken whole as the address.
    EXPECT_EQ(EntryAddress(QStringLiteral("https://a.example/x"), false), QStringLiteral("https://a.example/x"));
    EXPECT_EQ(EntryAddress(stamp + QStringLiteral("https://b.example/     (web page)"), true),
              QStringLiteral("https://b.example/"));

    // Both corvalon entries would match "corv" after their first label, and the expected 1 shows
    // that the earliest row wins. "shop" and "abcd" are labels of four characters, "www" is one of
    // three.
    const QStringList visited = {
        QStringLiteral("news.example.org     (News)"),
        QStringLiteral("www.corvalon.com     (Corvalon)"),
        QStringLiteral("shop.corvalon.com     (Shop)"),
        QStringLiteral("abcd.coral.net     (Coral)"),
    };
    struct Case
    {
        const char *typed;
        int match;
    };
    const Case cases[] = {
        { "www.corv", 1 }, // the address's start
        { "corv", 1 }, // after "www."
        { "CORVALON", 1 },
        { "coral", 3 }, // after a 4-character first label
        { "shop", 2 },
        { "news", 0 },
        { "valon", -1 }, // inside, but not after a first label
        { "c", -1 }, // too short
        { "corvalon.com", -1 }, // a finished address closes the list
        { "corvalon.com/", -1 },
        { "missing", -1 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AutocompleteMatch(visited, QLatin1String(c.typed), false), c.match) << c.typed;
    // The chronological list: the address starts at position 29.
    const QStringList chrono = { stamp + QStringLiteral("www.corvalon.com     (Corvalon)"),
                                 stamp + QStringLiteral("example.net     (Ex)") };
    EXPECT_EQ(AutocompleteMatch(chrono, QStringLiteral("corv"), true), 0);
    EXPECT_EQ(AutocompleteMatch(chrono, QStringLiteral("exam"), true), 1);
    // "Tue" does occur in each line, but at index 1 inside the stamp, where no address starts.
    EXPECT_EQ(AutocompleteMatch(chrono, QStringLiteral("tue"), true), -1);

    // 25 rows are cut to 20 of 18 pixels, plus 2, which makes 362.
    EXPECT_EQ(DropDownHeight(25, 18), 20 * 18 + 2);
    EXPECT_EQ(DropDownHeight(3, 18), 3 * 18 + 2);
    // An empty list has height 0 here, while the function of the same name in HistoryLists gives 2
    // for no rows.
    EXPECT_EQ(DropDownHeight(0, 18), 0);
}

// The texts autocomplete reads are kept between keystrokes; every change of the list shows in them.
TEST(AddressBarTest, AutocompleteTextsFollowTheList)
{
    QListWidget list;
    list.addItems({ QStringLiteral("one.example     (One)"), QStringLiteral("two.example     (Two)") });
    // The texts are kept in upper case, so that a keystroke need not convert the whole list again
    // before AutocompleteMatchUpper searches it.
    EXPECT_EQ(AddressBar::AutocompleteTexts(&list),
              (QStringList { QStringLiteral("ONE.EXAMPLE     (ONE)"), QStringLiteral("TWO.EXAMPLE     (TWO)") }));
    // The list side must already be in upper case, but the typed text may be in either case.
    EXPECT_EQ(AddressBar::AutocompleteMatchUpper(AddressBar::AutocompleteTexts(&list), QStringLiteral("tw"), false), 1);

    list.addItem(QStringLiteral("three.example     (Three)"));
    EXPECT_EQ(AddressBar::AutocompleteMatchUpper(AddressBar::AutocompleteTexts(&list), QStringLiteral("th"), false), 2);
    list.item(0)->setText(QStringLiteral("www.first.example     (First)"));
    EXPECT_EQ(AddressBar::AutocompleteMatchUpper(AddressBar::AutocompleteTexts(&list), QStringLiteral("fi"), false), 0);
    list.sortItems();
    EXPECT_EQ(AddressBar::AutocompleteTexts(&list).first(), QStringLiteral("THREE.EXAMPLE     (THREE)"));
    // takeItem hands the item over to the caller, who must delete it.
    delete list.takeItem(0);
    EXPECT_EQ(AddressBar::AutocompleteTexts(&list).size(), 2);
    list.clear();
    EXPECT_TRUE(AddressBar::AutocompleteTexts(&list).isEmpty());

    // Lines added, inserted and removed one by one (as visits change the lists) keep the copy in
    // step with the list, row for row.
    const auto inStep = [&] {
        QStringList upper;
        for (int i = 0; i < list.count(); ++i)
            upper << list.item(i)->text().toUpper();
        return AddressBar::AutocompleteTexts(&list) == upper;
    };
    list.addItems({ QStringLiteral("a.example"), QStringLiteral("b.example"), QStringLiteral("c.example") });
    EXPECT_TRUE(inStep());
    // Inserting at the front moves all the other rows down by one, which a copy that merely
    // appended would get wrong.
    list.insertItem(0, QStringLiteral("new.example     (New)"));
    EXPECT_TRUE(inStep());
    // Two rows arrive in one call, so the copy must take in a range: new, a, mid1, mid2, b, c.
    list.insertItems(2, { QStringLiteral("mid1.example"), QStringLiteral("mid2.example") });
    EXPECT_TRUE(inStep());
    // Row 3 is mid2, the second of the two rows just inserted, so the removal falls in the middle
    // of the list.
    delete list.takeItem(3);
    EXPECT_TRUE(inStep());
    list.item(list.count() - 1)->setText(QStringLiteral("last.example"));
    EXPECT_TRUE(inStep());
    // After all the changes a search must still return the list's own row, here the line inserted
    // at the front.
    EXPECT_EQ(AddressBar::AutocompleteMatchUpper(AddressBar::AutocompleteTexts(&list), QStringLiteral("ne"), false), 0);
}

TEST(AddressBarTest, EditWidthTypingKeysAndClickRule)
{
    // With true the edit gives up 18 pixels more than with false, 126 against 108. A last argument
    // of 2 or 3 costs one pixel more than 1, and not one more for each step.
    EXPECT_EQ(EditWidthFor(536, true, 1), 536 - 126);
    EXPECT_EQ(EditWidthFor(536, true, 2), 536 - 127);
    EXPECT_EQ(EditWidthFor(536, false, 1), 536 - 108);
    EXPECT_EQ(EditWidthFor(536, false, 3), 536 - 109);

    struct Key
    {
        int key;
        Qt::KeyboardModifiers mods;
        bool typing;
    };
    // Home counts as typing while End does not. A letter with Shift and a digit from the keypad do
    // not count either, so the modifiers matter as much as the key.
    const Key keys[] = {
        { Qt::Key_A, Qt::NoModifier, true },         { Qt::Key_5, Qt::NoModifier, true },
        { Qt::Key_Backspace, Qt::NoModifier, true }, { Qt::Key_Left, Qt::NoModifier, true },
        { Qt::Key_Home, Qt::NoModifier, true },      { Qt::Key_End, Qt::NoModifier, false },
        { Qt::Key_A, Qt::ShiftModifier, false },     { Qt::Key_5, Qt::KeypadModifier, false },
        { Qt::Key_Period, Qt::NoModifier, false },   { Qt::Key_Space, Qt::NoModifier, true },
    };
    for (const Key &k : keys)
        EXPECT_EQ(KeyStartsTyping(k.key, k.mods), k.typing) << k.key;

    // After a navigation the first click selects all; a click inside a partial selection does
    // nothing; the click after a select-all of the same text is let through once.
    TClickState s;
    s.selectAllOnClick = true;
    // The numbers are the length of the text and of the selection. The flag set above makes this
    // click select everything, and the click uses the flag up and remembers the length 20.
    EXPECT_EQ(AddressClick(s, 20, 0), TClickAction::SelectAll);
    EXPECT_EQ(s.lastSelectAllLength, 20);
    EXPECT_FALSE(s.selectAllOnClick);
    EXPECT_EQ(AddressClick(s, 20, 5), TClickAction::Nothing);
    // The length equals the remembered 20, so the text is not selected a second time. The click
    // arms the state instead, and the next click disarms it again.
    EXPECT_EQ(AddressClick(s, 20, 0), TClickAction::Nothing);
    EXPECT_TRUE(s.clickArmed);
    EXPECT_EQ(AddressClick(s, 20, 0), TClickAction::Nothing);
    EXPECT_FALSE(s.clickArmed);
    // A further click on the same text still does not select it all, since neither the flag nor
    // the length has changed.
    EXPECT_EQ(AddressClick(s, 20, 0), TClickAction::Nothing);
}

// The match tests each entry where the typed text must stand, as the rule's first-occurrence
// searches from the entry's start would decide: random entries and typed texts, both lists.
TEST(AddressBarTest, AutocompleteDecidesAsTheFirstOccurrenceSearches)
{
    // A slow, plain statement of the rule, used to judge the real function. It shares
    // LooksFinished with the code under test, so a mistake in that helper would not show here.
    const auto reference = [](const QStringList &entries, const QString &typed, bool chronological) {
        if (LooksFinished(typed) || typed.trimmed().size() < 2)
            return -1;
        const QString t = typed.toUpper();
        const QString dotted = QLatin1Char('.') + t;
        // The first 28 characters of a chronological entry are its stamp, so the address starts at
        // index 28 there and at 0 in the other lists.
        const qsizetype at = chronological ? 28 : 0;
        for (int i = 0; i < entries.size(); ++i) {
            const QString e = entries.at(i).toUpper();
            // Just the first occurrence counts. For "ab" in "a.ab.ab" the first ".AB" is at 1, so
            // the one at 4 is not considered and the entry does not match. A search that finds
            // nothing gives -1, which equals none of the allowed places.
            const qsizetype d = e.indexOf(dotted);
            // The dot at 3 or 4 places after the address's start means a first label of that many
            // characters, such as "www" or "shop".
            if (e.indexOf(t) == at || d == at + 3 || d == at + 4)
                return int(i);
        }
        return -1;
    };
    // The pieces are short and overlap, such as "w" with "ww" or "a" with "ab", so typed texts
    // often occur several times in an entry and the first-occurrence rule is really put to work.
    const QStringList pieces = { "w", "ww", ".", "a", "b", "ab", "ba", ".ab", "[", "]", " ", "1", "/" };
    quint32 seed = 7;
    auto next = [&seed] {
        // The unsigned product wraps at 32 bits by definition, so the sequence is the same on all
        // platforms.
        seed = seed * 1103515245u + 12345u;
        // The mask leaves 0 to 32767, so the result is not negative and its remainder can serve as
        // an index.
        return int((seed >> 16) & 0x7fff);
    };
    auto piece = [&] { return pieces.at(next() % pieces.size()); };
    for (int round = 0; round < 3000; ++round) {
        QStringList entries;
        for (int e = 0; e < 4; ++e) {
            QString entry;
            // An entry has 0 to 39 pieces, so some are empty and others run well past index 28,
            // which the chronological case needs. The count is drawn once, when the loop starts.
            for (int k = next() % 40; k > 0; --k)
                entry += piece();
            entries << entry;
        }
        QString typed;
        // One to four pieces, so the typed text is not empty but may be too short, blank or
        // finished. Both sides must then agree on -1.
        for (int k = 1 + next() % 4; k > 0; --k)
            typed += piece();
        // The same entries are judged under both rules, which gives 6,000 comparisons over the
        // 3,000 rounds.
        for (const bool chronological : { false, true }) {
            // The function under test expects entries already in upper case, whereas the reference
            // converts them itself and gets the originals.
            const QStringList upper = [&] {
                QStringList u;
                for (const QString &e : entries)
                    u << e.toUpper();
                return u;
            }();
            // Stops at the first disagreement and prints the typed text with its four entries,
            // which is enough to replay the case by hand.
            ASSERT_EQ(AutocompleteMatchUpper(upper, typed, chronological), reference(entries, typed, chronological))
                << typed.toStdString() << " in " << entries.join(QLatin1Char('|')).toStdString();
        }
    }
}
