/*
 * Checks how preference texts become typed values and how the choice not to be warned again is
 * kept. The first half parses ini text in memory and has LoadPrfSection combine it with the key
 * table and a start context. That call can also write corrections back into the same ini, so the
 * tests look at the snapshot and at the ini afterwards. The second half works on a real file in a
 * temporary home, reached both through one lasting store and through short-lived file objects on
 * the same path, and each side must see what the other wrote.
 */
#include "foundation/memini.h"
#include "foundation/prefsfile.h"
#include "foundation/prefstore.h"
#include "foundation/prefkeys.h"
#include "foundation/warnonce.h"
#include "support/testenv.h"

#include <QFile>
#include <QSet>

#include <memory>

namespace {

// Everything except the screen width is fixed, including today's date, so defaults taken from the
// user, the clock or the folders can be compared with literal values.
PrefsStartContext context(int screenWidth)
{
    PrefsStartContext c;
    c.userName = QStringLiteral("ann");
    c.screenWidth = screenWidth;
    c.defaultPlacement = QRect(50, 50, 1024, 768);
    c.desktopFolder = QStringLiteral("/home/ann/Desktop/");
    c.picturesFolder = QStringLiteral("/home/ann/Pictures/");
    c.videosFolder = QStringLiteral("/home/ann/Videos/");
    c.documentsFolder = QStringLiteral("/home/ann/Documents/");
    c.today = QDate(2026, 12, 14);
    return c;
}

} // namespace

TEST(PrefKeysTest, TableHasUniqueKeysAndTypedDefaults)
{
    QSet<QString> seen;
    for (const PrefKeyInfo &info : PrfKeyTable()) {
        // Keys are looked up without regard to case, as the search for SRBOSZEWDT below shows, so
        // two that differ only in case would clash. Lower-casing them first catches that.
        const QString key = QString::fromLatin1(info.key).toLower();
        EXPECT_FALSE(seen.contains(key)) << info.key;
        seen.insert(key);
        // Only a fixed default is a text in the table that can be tested here; the other rules
        // work theirs out at the start. Bool defaults have to be numbers as well, since a word
        // such as "true" would fail toInt.
        if (info.rule == PrefDefault::Fixed && (info.kind == PrefKind::Bool || info.kind == PrefKind::Int)) {
            bool ok = false;
            QString::fromLatin1(info.fixedDefault).toInt(&ok);
            EXPECT_TRUE(ok) << info.key;
        }
    }
    EXPECT_GT(PrfKeyTable().size(), 110u);
    ASSERT_NE(FindPrfKey(QStringLiteral("SRBOSZEWDT")), nullptr);
    EXPECT_EQ(FindPrfKey(QStringLiteral("nosuchkey")), nullptr);
}

TEST(PrefKeysTest, EmptyFileGivesTableDefaultsAndFillsTheFolderKeys)
{
    TMemIniFile ini;
    bool changed = false;
    const TPrefsSnapshot s = LoadPrfSection(ini, context(1280), &changed);
    // The snapshot holds an entry for each key of the table even when the file is empty, so
    // readers need no defaults of their own.
    EXPECT_EQ(s.size(), int(PrfKeyTable().size()));
    EXPECT_TRUE(s.boolValue(QStringLiteral("mXdOneX")));
    EXPECT_FALSE(s.boolValue(QStringLiteral("gestops")));
    EXPECT_EQ(s.intValue(QStringLiteral("IntPopZapL")), 2);
    EXPECT_EQ(s.intValue(QStringLiteral("Tbar1Clri")), 13372160);
    EXPECT_EQ(s.intValue(QStringLiteral("iWDonExi")), 1024);
    EXPECT_EQ(s.stringValue(QStringLiteral("Unamniktistr")), QStringLiteral("ann"));
    EXPECT_EQ(s.stringValue(QStringLiteral("sRmMsgStg")), QStringLiteral("Reminder Alarm!"));
    EXPECT_EQ(s.dateValue(QStringLiteral("dLsVupCk3")), QDate(2026, 12, 14));
    EXPECT_EQ(s.stringValue(QStringLiteral("UF4CwpDcs1")), QStringLiteral("/home/ann/Documents/CorvalWP/"));
    EXPECT_EQ(s.intValue(QStringLiteral("SrBoSzeWdt")), 343);
    // Empty folder keys are filled and written back; the word-processor folder is not written.
    EXPECT_TRUE(changed);
    EXPECT_EQ(ini.ReadString(QStringLiteral("prf"), QStringLiteral("defsvfdr"), {}),
              QStringLiteral("/home/ann/Desktop/"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("prf"), QStringLiteral("UFdDlfMda"), {}),
              QStringLiteral("/home/ann/Videos/"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("prf"), QStringLiteral("UF4CwpDcs1")));
}

TEST(PrefKeysTest, SearchBoxWidthIsCorrectedByScreenWidth)
{
    struct Case
    {
        const char *stored;
        int screen;
        int expected;
        bool rewritten;
    } cases[] = {
        { "200", 1024, 123, true }, { "200", 1280, 343, true },  { "200", 0, 123, true }, { "221", 1024, 221, false },
        { "343", 800, 343, false }, { "abc", 1600, 343, false }, // unreadable: the default is used, the text stays
    };
    for (const Case &c : cases) {
        TMemIniFile ini;
        // The folder keys are all given, because an empty one would be filled in and set changed
        // too. This way the flag speaks for the search box width alone.
        ini.setText(
            QStringLiteral(
                "[prf]\nSrBoSzeWdt=%1\ndefsvfdr=/d/\nusrchspsaf=/p/\ndsspfldr1=/p/\nUFd4sMas=/v/\nUFdDlfMda=/v/\n")
                .arg(QLatin1String(c.stored)));
        bool changed = false;
        const TPrefsSnapshot s = LoadPrfSection(ini, context(c.screen), &changed);
        EXPECT_EQ(s.intValue(QStringLiteral("SrBoSzeWdt")), c.expected) << c.stored << " " << c.screen;
        EXPECT_EQ(changed, c.rewritten) << c.stored << " " << c.screen;
        EXPECT_EQ(ini.ReadString(QStringLiteral("prf"), QStringLiteral("SrBoSzeWdt"), {}),
                  c.rewritten ? QString::number(c.expected) : QString::fromLatin1(c.stored));
    }
}

TEST(PrefKeysTest, ColourTextsAndTheOneShotRelaunch)
{
    TMemIniFile ini;
    // The colour's text governs its number. An empty actbclr brings back the default text
    // $0069E210, and the stored 255 gives way to 6939152, which is the same value in decimal.
    // GGstClr has a text, so its number stays.
    ini.setText(QStringLiteral("[prf]\nactbclr=\nactbclri=255\nGGstClr=clRed\nGGstClri=255\nURRlncOCl=1\n"));
    PrefsStartContext c = context(1280);
    c.firstArgument = QStringLiteral("http://x.org/");
    const TPrefsSnapshot s = LoadPrfSection(ini, c, nullptr);
    EXPECT_EQ(s.stringValue(QStringLiteral("actbclr")), QStringLiteral("$0069E210"));
    EXPECT_EQ(s.intValue(QStringLiteral("actbclri")), 6939152);
    EXPECT_EQ(s.stringValue(QStringLiteral("GGstClr")), QStringLiteral("clRed"));
    EXPECT_EQ(s.intValue(QStringLiteral("GGstClri")), 255);
    // The value read decides this start; the file no longer asks for the next one.
    EXPECT_TRUE(s.boolValue(QStringLiteral("URRlncOCl")));
    // The fallback passed here is true, so a missing key would fail the check: the value has to be
    // in the ini as false.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("prf"), QStringLiteral("URRlncOCl"), true));

    // With this first argument the start must leave the relaunch mark alone, so that it is still
    // there for a later one. The fallback is now false, and the mark itself has to be found.
    TMemIniFile prestarted;
    prestarted.setText(QStringLiteral("[prf]\nURRlncOCl=1\n"));
    c.firstArgument = QStringLiteral(" [sfl] ");
    LoadPrfSection(prestarted, c, nullptr);
    EXPECT_TRUE(prestarted.ReadBool(QStringLiteral("prf"), QStringLiteral("URRlncOCl"), false));
}

class WarnOnceTest : public TempHomeTest
{
protected:
    TPrefsFile prefs() const { return TPrefsFile(tree->path(QStringLiteral("kvdat/uprf.ini"))); }
    TPrefStore &store()
    {
        // The store is built on the first call and then kept for the whole test, so a stale answer
        // held inside it would show up in the checks below.
        if (!m_store)
            m_store = std::make_unique<TPrefStore>(prefs().fileName());
        return *m_store;
    }

private:
    std::unique_ptr<TPrefStore> m_store;
};

TEST_F(WarnOnceTest, UnknownCodesAndMissingSectionAnswerNo)
{
    for (int code : { 0, 999, 501, 780, -1 })
        EXPECT_FALSE(UserHasOptedOutOfWarningForFunc(store(), code)) << code;
    // Asking must not create the file. 501 is a code the next test does store, so its "no" above
    // comes from the missing section and not from an unknown code.
    EXPECT_FALSE(QFile::exists(prefs().fileName()));
}

TEST_F(WarnOnceTest, StoreRuleDependsOnTheAnswerForCloseQuestions)
{
    // A ticked box with No at the close-all-tabs question is not remembered.
    EXPECT_FALSE(RecordWarnOnceChoice(store(), 501, true, false));
    EXPECT_FALSE(UserHasOptedOutOfWarningForFunc(store(), 501));
    // The two flags are the ticked box and the answer, and the result tells whether the choice was
    // stored. For 501 both have to be true; for 580 the tick is enough; for 590 an unticked box
    // stores nothing even with a yes.
    EXPECT_TRUE(RecordWarnOnceChoice(store(), 501, true, true));
    EXPECT_TRUE(UserHasOptedOutOfWarningForFunc(store(), 501));
    // The Pop Catcher warning keeps the box whatever the answer.
    EXPECT_TRUE(RecordWarnOnceChoice(store(), 580, true, false));
    EXPECT_TRUE(UserHasOptedOutOfWarningForFunc(store(), 580));
    EXPECT_FALSE(RecordWarnOnceChoice(store(), 590, false, true));
    bool exists = false;
    // Read through a separate file object, this shows that the choice for 580 reached the file
    // under its key. The section is spelled in capitals here and in small letters below, and both
    // must meet the same one.
    EXPECT_TRUE(prefs().Read1BoolFromPrefs(QStringLiteral("WONCE"), QStringLiteral("ppcchwrn"), exists));
    // Clearing the key in the opt-out dialog brings the warning back.
    prefs().Write1ToPrefs(QStringLiteral("wonce"), QStringLiteral("CloseMultTabs"), 1, false, 0, {});
    // The key was changed behind the store's back, through another object on the same file. The
    // store has to notice that instead of answering from what it recorded earlier.
    EXPECT_FALSE(UserHasOptedOutOfWarningForFunc(store(), 501));
    ASSERT_NE(WarnOnceForCode(590), nullptr);
    EXPECT_STREQ(WarnOnceForCode(590)->key, "ttLvAdUws");
}
