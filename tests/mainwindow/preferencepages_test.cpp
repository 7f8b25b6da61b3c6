// The preference pages' plain-value rules: the spin buttons' steps, the Antifreeze combo boxes'
// milliseconds both ways, the folder separator and the file-action rows.
#include "foundation/preferencepages.h"

#include <gtest/gtest.h>

TEST(PreferencePageRules, SpinStepsWrapAndTextThatIsNoNumberCountsAsTheDefault)
{
    const struct
    {
        const char *text;
        int defaultValue;
        bool up;
        // The range is 1 to 99 and wraps at both ends: 99 up gives 1, and 1 down gives 99. A
        // stored 150 also goes up to 1. Text that is no number is replaced by the default before
        // the step, so "abc" with 40 gives 41, and blanks around a number are ignored.
        int result;
    } cases[] = {
        { "99", 40, true, 1 },   { "1", 40, false, 99 }, { "40", 40, true, 41 }, { "2", 10, false, 1 },
        { "abc", 40, true, 41 }, { "", 10, false, 9 },   { " 7 ", 10, true, 8 }, { "150", 40, true, 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(StepSpinValue(QLatin1String(c.text), c.defaultValue, c.up), c.result) << c.text << " " << c.up;
}

TEST(PreferencePageRules, AntifreezeCombosMapIndexesAndMilliseconds)
{
    using C = TAntifreezeCombo;
    const struct
    {
        C combo;
        int index, ms;
    } listed[] = {
        { C::InitialMinutes, 0, 30000 },        { C::InitialMinutes, 1, 60000 },
        { C::InitialMinutes, 5, 180000 },       { C::IgnoreAWhileMinutes, 0, 60000 },
        { C::IgnoreAWhileMinutes, 4, 300000 },  { C::IgnoreAWhileMinutes, 5, 600000 },
        { C::IgnoreAWhileMinutes, 9, 3600000 },
    };
    // Each pair is checked in both directions, so a saved time must select the same row again. The
    // second list has uneven steps: index 4 is 5 minutes but index 5 is 10, so its times cannot be
    // computed from the index by one factor.
    for (const auto &c : listed) {
        EXPECT_EQ(AntifreezeComboMilliseconds(c.combo, c.index), c.ms) << c.index;
        EXPECT_EQ(AntifreezeComboIndex(c.combo, c.ms), c.index) << c.ms;
    }
    // Outside the lists.
    EXPECT_EQ(AntifreezeComboMilliseconds(C::InitialMinutes, -1), 60000);
    // An index outside the list gives the time of a middle row and not that of the nearest one:
    // 60000 here, which is index 1, and 300000 for the other list, which is index 4.
    EXPECT_EQ(AntifreezeComboMilliseconds(C::InitialMinutes, 6), 60000);
    EXPECT_EQ(AntifreezeComboMilliseconds(C::IgnoreAWhileMinutes, 10), 300000);
    // 45000 lies between two rows and is not rounded to either; like any unlisted time here it
    // selects the default row. The check goes through the item's text, so it also ties the
    // captions to the indexes.
    EXPECT_EQ(AntifreezeComboItems(C::InitialMinutes).at(AntifreezeComboIndex(C::InitialMinutes, 45000)),
              QStringLiteral("1.0"));
    EXPECT_EQ(AntifreezeComboItems(C::IgnoreAWhileMinutes).at(AntifreezeComboIndex(C::IgnoreAWhileMinutes, 5000)),
              QStringLiteral("5"));
    EXPECT_EQ(AntifreezeComboItems(C::InitialMinutes).size(), 6);
    EXPECT_EQ(AntifreezeComboItems(C::IgnoreAWhileMinutes).size(), 10);
}

TEST(PreferencePageRules, FoldersAndFileActions)
{
    // The separator is added only when it is missing, so the call can be repeated on its own
    // result.
    EXPECT_EQ(FolderWithTrailingSeparator(QStringLiteral("/home/ann/Pics")), QStringLiteral("/home/ann/Pics/"));
    EXPECT_EQ(FolderWithTrailingSeparator(QStringLiteral("/home/ann/Pics/")), QStringLiteral("/home/ann/Pics/"));
    EXPECT_STREQ(FileActionTypes().front().extension, "AIF");
    EXPECT_STREQ(FileActionTypes().back().extension, "OGG");
    const struct
    {
        int action;
        const char *text;
        bool program;
    } actions[] = {
        { 100, "Play/Open URL in selected program", true },
        { 110, "Play URL in Corval's Media Window", false },
        { 150, "Try to open it in a new tab", false },
        { 200, "Download using Download Manager", false },
        { 210, "Download then play/open in selected program", true },
        { 0, "(not specified)", false },
        { 5, "(not specified)", false },
    };
    // Codes without an action, such as 0 and 5, still get a readable text and never show a
    // program. Of the codes listed, just 100 and 210 hand the file to a selected program.
    for (const auto &a : actions) {
        EXPECT_EQ(FileActionText(a.action), QLatin1String(a.text));
        EXPECT_EQ(FileActionShowsProgram(a.action), a.program) << a.action;
    }
}
