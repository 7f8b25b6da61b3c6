// The QuickGroups page's rules as tables: check tracking, the counts text, when the floating
// launch buttons may show, the enabled buttons and menu items, and the row selected after a
// group or a page was deleted.
#include "groups/qgpagerules.h"

#include <gtest/gtest.h>

using namespace QGPageRules;

namespace {

// One tracker runs through the six steps, so an expectation depends on the counts left by the
// steps before it. A row is remembered only when the count rises: going from 1 to 2 at row 7
// stores 7, while dropping to 1 at row 9 clears the flag and leaves 7 in place.
TEST(QGPageRules, RecountMarksJustCheckedOnlyWhenMoreRowsAreChecked)
{
    struct Step
    {
        int checked;
        int row;
        bool justChecked;
        // Differs from row whenever the count did not grow, because the older row is then kept.
        int rememberedRow;
    };
    // Checking rows 4 then 7, unchecking one, checking row 2 again, clearing all.
    const Step steps[] = { { 1, 4, true, 4 },  { 2, 7, true, 7 }, { 1, 9, false, 7 },
                           { 1, 3, false, 7 }, { 2, 2, true, 2 }, { 0, 5, false, 2 } };
    // The first step's count of 1 must already register as a rise, which relies on the tracker's
    // default state.
    TCheckTracking t;
    for (const Step &s : steps) {
        Recount(t, s.checked, s.row);
        EXPECT_EQ(t.count, s.checked);
        // The old count is overwritten by the time Recount returns, so justChecked has to be
        // worked out inside the call, before that update.
        EXPECT_EQ(t.prevCount, s.checked);
        EXPECT_EQ(t.justChecked, s.justChecked) << "checked " << s.checked << " row " << s.row;
        EXPECT_EQ(t.justCheckedRow, s.rememberedRow);
    }
}

TEST(QGPageRules, CheckedPagesFollowTheFocusedList)
{
    // Only 2 and the padded 3 are summed, giving 5. The negative cell has to be skipped as well,
    // since adding it would give 1.
    const QStringList cells { QStringLiteral("2"), QStringLiteral(" 3 "), QStringLiteral("x"), QString(),
                              QStringLiteral("-4") };
    EXPECT_EQ(CheckedPageSum(TFocusedList::Groups, cells, 9), 5); // non-numbers add nothing
    EXPECT_EQ(CheckedPageSum(TFocusedList::Pages, cells, 9), 9); // one per checked page row
    // With neither list focused the result is 0, although both the cells and the nine checked rows
    // are passed in.
    EXPECT_EQ(CheckedPageSum(TFocusedList::None, cells, 9), 0);
    EXPECT_EQ(CountsText(5, FreeTabSlots(3, 0, 2)),
              QStringLiteral("  QuickGroup pages checked: 5    Available tabs: 27"));
}

TEST(QGPageRules, FloatingButtonsNeedAnOpenPageOfUsableHeight)
{
    struct Row
    {
        TPageState state;
        bool allowed;
    };
    // The state is filled by position, with the tools height second. Height 115 passes and 114
    // fails, so the limit is inclusive. At height 300 a true first flag or a false third flag is
    // enough to block the buttons.
    const Row rows[] = {
        { { false, 115, true }, true },   { { false, 114, true }, false }, { { true, 300, true }, false },
        { { false, 300, false }, false }, { { false, 1, true }, false },
    };
    for (const Row &r : rows)
        EXPECT_EQ(FloatingButtonsAllowed(r.state), r.allowed) << r.state.toolsHeight;
    // The first two arguments count by their difference: 5 - 2 is 3 steps of 17, and the offset of
    // 20 brings the top to 71.
    EXPECT_EQ(FloatingButtonTop(5, 2, 20), 3 * 17 + 20);
}

TEST(QGPageRules, ButtonsAndMenusFollowTheSelections)
{
    // The button states are kept because the menu functions below take them as input, so a wrong
    // button state would also show up in the menu checks.
    const TButtonStates none = ButtonStates(false, false);
    EXPECT_FALSE(none.groupButtons);
    EXPECT_FALSE(none.pageNew);
    EXPECT_FALSE(none.pageButtons);
    const TButtonStates group = ButtonStates(true, false);
    EXPECT_TRUE(group.groupButtons);
    // A new page needs only a group to go into, whereas the other page buttons also wait for a
    // selected page.
    EXPECT_TRUE(group.pageNew);
    EXPECT_FALSE(group.pageButtons);
    const TButtonStates both = ButtonStates(true, true);
    EXPECT_TRUE(both.pageButtons);

    const TGroupMenuState g0 = GroupMenuState(none, false, 1, false);
    EXPECT_FALSE(g0.launchSelected || g0.launchChecked || g0.edit || g0.remove || g0.changeIcon || g0.duplicate);
    // Creating a group and filing the current tab stay possible without a selected group.
    EXPECT_TRUE(g0.newGroup && g0.addCurrentTab);
    EXPECT_FALSE(g0.addAllTabs || g0.addCheckedTabs);
    const TGroupMenuState g1 = GroupMenuState(group, true, 2, true);
    EXPECT_TRUE(g1.launchSelected && g1.launchChecked && g1.edit && g1.remove && g1.duplicate);
    EXPECT_TRUE(g1.addAllTabs && g1.addCheckedTabs);

    // The page menu's three add items are off while the page list is empty.
    const TPageMenuState p0 = PageMenuState(group, false, 0, 5, true);
    // The 5 and true passed last do not switch the add items on, because the row count of 0 comes
    // first.
    EXPECT_FALSE(p0.addCurrentTab || p0.addAllTabs || p0.addCheckedTabs);
    // The empty list does not block this item: it follows the selected group, and it is the way to
    // get a first page.
    EXPECT_TRUE(p0.newPage);
    EXPECT_FALSE(p0.launchSelected || p0.edit || p0.remove || p0.move || p0.startNew);
    const TPageMenuState p1 = PageMenuState(both, true, 3, 1, false);
    EXPECT_TRUE(p1.addCurrentTab && p1.launchChecked && p1.launchSelected && p1.remove && p1.move);
    EXPECT_FALSE(p1.addAllTabs || p1.addCheckedTabs);
}

TEST(QGPageRules, SelectionAfterDeletes)
{
    struct Row
    {
        int deleted;
        bool wasLast;
        int left;
        int group;
        int page;
    };
    // The result has to lie within the rows that are left, or be 0 for an empty list. Deleting
    // index 4 with 4 rows left gives 3, the new last index, while deleting index 2 keeps 2 because
    // the following rows moved up.
    const Row rows[] = {
        { 0, true, 0, 0, 0 }, // the only row: empty list
        { 3, false, 1, 0, 0 }, // one row left: the first
        { 0, false, 4, 0, 0 }, // the first deleted: the first
        { 4, true, 4, 3, 3 }, // the last deleted: the new last
        { 2, false, 4, 2, 2 }, // a middle row: the row now at its place
        { 9, false, 4, 3, 3 }, // an index past the end never selects a missing row
    };
    for (const Row &r : rows) {
        // Only the group function is told whether the last row went; the page function gets by
        // with the index and the remaining count.
        EXPECT_EQ(RowAfterGroupDelete(r.deleted, r.wasLast, r.left), r.group) << r.deleted << "/" << r.left;
        EXPECT_EQ(RowAfterPageDelete(r.deleted, r.left), r.page) << r.deleted << "/" << r.left;
    }
}

TEST(QGPageRules, GroupNamesAreCheckedBeforeAnyFileIsNamed)
{
    struct Row
    {
        const char16_t *name;
        TNameProblem problem;
    };
    // Surrounding blanks do not hide a bad name: " . " is judged like a single dot. Dots are
    // refused only when they make up the whole name, so "a..b" passes. The tab is not among the
    // listed forbidden characters and is reported as NotAFileName instead.
    const Row rows[] = {
        { u"Reading", TNameProblem::None },
        { u"  News and weather 2 ", TNameProblem::None },
        { u"   ", TNameProblem::Blank },
        { u"", TNameProblem::Blank },
        { u"a:b", TNameProblem::ForbiddenCharacter },
        { u"../outside", TNameProblem::ForbiddenCharacter }, // a path separator
        { u"dir\\name", TNameProblem::ForbiddenCharacter },
        { u"what?", TNameProblem::ForbiddenCharacter },
        { u"a|b", TNameProblem::ForbiddenCharacter },
        { u"..", TNameProblem::NotAFileName },
        { u" . ", TNameProblem::NotAFileName },
        { u"tab\there", TNameProblem::NotAFileName },
        { u"a..b", TNameProblem::None },
    };
    for (const Row &r : rows)
        EXPECT_EQ(CheckGroupName(QString::fromUtf16(r.name)), r.problem) << QString::fromUtf16(r.name).toStdString();
    // The same ten characters, in the same order, appear in the message checked next, so a change
    // to the set has to reach both.
    EXPECT_EQ(ForbiddenNameCharacters(), QStringLiteral("\\/:;*?\"<>|"));
    EXPECT_EQ(NameProblemText(TNameProblem::ForbiddenCharacter, true),
              QStringLiteral("\r\rThe following characters are not allowed in QuickGroup names:\r\r   \\/:;*?\"<>|"));
    // For a blank name the flag chooses between two wordings, so callers must pass the one that
    // fits their situation.
    EXPECT_EQ(NameProblemText(TNameProblem::Blank, false), QStringLiteral("\r\r    QuickGroup Name cannot be blank."));
    EXPECT_EQ(NameProblemText(TNameProblem::Blank, true),
              QStringLiteral("\r\r    Please enter a QuickGroup name to proceed."));
    // A valid name yields no text, so an empty result can stand for "nothing to report".
    EXPECT_TRUE(NameProblemText(TNameProblem::None, true).isEmpty());
}

TEST(QGPageRules, PageEditorTrustChoicesAndCaption)
{
    // Stored code -> choice shown -> code written back.
    const struct
    {
        const char *stored;
        int choice;
        const char *written;
    } rows[] = {
        { "05", 0, "05" }, { "03", 1, "03" }, { "01", 2, "01" },
        { "00", 2, "01" }, { "02", 2, "01" }, { "x9", 2, "01" },
    };
    // The round trip is not lossless: 00, 02 and x9 all show choice 2 and come back as 01, so
    // saving an untouched page can still change its stored code.
    for (const auto &r : rows) {
        EXPECT_EQ(TrustChoiceForStoredCode(QLatin1String(r.stored)), r.choice) << r.stored;
        EXPECT_EQ(TrustCodeForChoice(TrustChoiceForStoredCode(QLatin1String(r.stored))), QLatin1String(r.written));
    }
    // A tab's level taken into the editor: levels it does not offer show Cautious.
    EXPECT_EQ(TrustChoiceForTabLevel(5), 0);
    EXPECT_EQ(TrustChoiceForTabLevel(3), 1);
    EXPECT_EQ(TrustChoiceForTabLevel(1), 2);
    // This fallback is not the one used for stored codes: tab level 0 gives choice 1, while stored
    // 00 gives choice 2. The two functions therefore cannot share a default.
    EXPECT_EQ(TrustChoiceForTabLevel(0), 1);
    EXPECT_EQ(TrustChoiceForTabLevel(4), 1);
    // The title is trimmed first and then padded with two blanks in front and one behind.
    EXPECT_EQ(PageCaptionText(QStringLiteral("   My page  ")), QStringLiteral("  My page "));
    EXPECT_EQ(PresetTabChoice(true), 2);
    EXPECT_EQ(PresetTabChoice(false), 3);
}

TEST(QGPageRules, FilingNameProposalsAndLabels)
{
    const struct
    {
        const char *caption;
        const char *proposal;
    } proposals[] = {
        { "News", "News QuickGroup" },
        { "  Weather: today / tomorrow? ", "Weather today  tomorrow QuickGroup" },
        { "A forty character caption for this tab!!", "A forty character caption for QuickGroup" },
        { "   ", "(New QuickGroup)" },
        { "::", "(New QuickGroup)" },
    };
    // Forbidden characters are dropped but their neighbouring blanks stay, hence the double blank
    // in the Weather proposal. The 40-character caption is cut after "for", and a caption with
    // nothing left after cleaning, such as "::", gets the same placeholder as a blank one.
    for (const auto &p : proposals)
        EXPECT_EQ(ProposedGroupNameForTab(QLatin1String(p.caption)), QLatin1String(p.proposal)) << p.caption;
    // Characters are removed, not replaced, so the eleven letters close up without gaps.
    EXPECT_EQ(CleanGroupName(QStringLiteral("a\\b/c:d;e*f?g\"h<i>j|k")), QStringLiteral("abcdefghijk"));
    EXPECT_EQ(GroupLabel(QStringLiteral(" News ")), QStringLiteral("News QuickGroup"));
    // The suffix is left off when the name already contains the word, here in lower case and in
    // the middle.
    EXPECT_EQ(GroupLabel(QStringLiteral("My quickgroup of news")), QStringLiteral("My quickgroup of news"));
    EXPECT_EQ(GroupLabel(QStringLiteral("( Holding Tank )")), QStringLiteral("( Holding Tank ) QuickGroup"));
    const struct
    {
        const char *text, *page, *title;
    } links[] = {
        { "Read\r\n  the   news", "  Daily Paper ", "Read the news (shortcut from Daily Paper)" },
        { "\t next\tpage ", "Index", "next page (shortcut from Index)" },
        { "  ", "Index", "(shortcut from Index)" },
        { "", "", "(shortcut from )" },
    };
    // Runs of blanks, tabs and line ends shrink to one blank. Without link text the result starts
    // directly at the parenthesis, with no leading blank.
    for (const auto &l : links)
        EXPECT_EQ(LinkShortcutTitle(QLatin1String(l.text), QLatin1String(l.page)), QLatin1String(l.title)) << l.text;
}

TEST(QGPageRules, RowColoursAndSearchMarks)
{
    const struct
    {
        bool selected, checked, match, special;
        unsigned brush, font;
    } rows[] = {
        { true, true, true, true, 0xC4E4FB, 0x0000C1 }, // the selection wins
        { false, true, true, false, 0xFFFFAE, 0x000000 }, // checked before the search mark
        { false, false, true, false, 0xCAFFBB, 0x000000 },
        { false, false, false, true, 0xF4FAFF, 0x0000FF }, // sessions and the holding tank in blue
        { false, false, false, false, 0xF4FAFF, 0x000000 },
    };
    // Brush and font are decided separately: in the fourth row the special flag changes the font
    // to 0x0000FF but leaves the plain brush 0xF4FAFF.
    for (const auto &r : rows) {
        const TRowColours c = RowColours(r.selected, r.checked, r.match, r.special);
        EXPECT_EQ(c.brush, r.brush);
        EXPECT_EQ(c.font, r.font);
    }
    EXPECT_TRUE(IsSpecialGroupCaption(QStringLiteral("zz session - layer 2")));
    EXPECT_TRUE(IsSpecialGroupCaption(QStringLiteral("zz session, previous - layer 1")));
    EXPECT_TRUE(IsSpecialGroupCaption(QStringLiteral("( Holding Tank )")));
    EXPECT_FALSE(IsSpecialGroupCaption(QStringLiteral("Reading")));
    EXPECT_TRUE(SearchMarksCaption(QStringLiteral(" news "), QStringLiteral("Daily NEWS")));
    // A blank search text has to be caught after trimming, because an empty string is contained in
    // any caption and would mark them all.
    EXPECT_FALSE(SearchMarksCaption(QStringLiteral("   "), QStringLiteral("Daily NEWS")));
}

TEST(QGPageRules, DraggedPageRowsGoBeforeTheRowDroppedOn)
{
    const QStringList rows { "a", "b", "c", "d" };
    const struct
    {
        int from, to;
        QStringList result;
    } cases[] = {
        { 2, 0, { "c", "a", "b", "d" } }, // the third onto the first: first
        { 0, 2, { "b", "a", "c", "d" } }, // the first onto the third: before the former third
        { 1, 1, rows }, // onto itself: nothing
        { 3, 1, { "a", "d", "b", "c" } },
        { 1, 9, rows }, // no row under the pointer: nothing
        { -1, 0, rows },
    };
    // The target index refers to the list before the move. Going from 0 to 2, taking "a" out
    // shifts "c" to index 1, so "a" goes in at 1 and the result is b, a, c, d. Moving upwards
    // needs no such correction. An index outside the list returns it unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(MovedRows(rows, c.from, c.to), c.result) << c.from << "->" << c.to;
}

} // namespace
