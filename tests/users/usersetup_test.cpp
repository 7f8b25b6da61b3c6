/*
 * Checks the user set-up functions by calling them directly, without the program or its dialogs.
 * Rules that need no disk, such as typed names, the choice of a user and the reading of a window
 * caption, are plain tables of input and expected result. The other tests use a temporary home and
 * install folder, fill it with small files, call one step such as creating a user or stopping its
 * processes, and then look at the files, registry values and processes left behind. Several of
 * them feed the result of one step to ListUsers, so the steps are also checked against each other.
 */
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"
#include "support/testenv.h"
#include "users/usersetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

using namespace UserSetup;

namespace {

// Makes the parent folders first, so tests can name deep paths at once. A failed open ends just
// this helper with a recorded failure; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file and an empty one both give an empty array, so the tests compare against content
// that is not empty or check existence separately.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString install(const TempUserTree &tree)
{
    return ShellFolders::withSlash(tree.installDir());
}

// Waits until a started helper has written its argument file.
bool waitForFile(const QString &path)
{
    // Waits at most 500 times 20 ms, about ten seconds. The check is repeated after the loop,
    // because the loop also ends when the tries run out.
    for (int i = 0; i < 500 && !QFileInfo::exists(path); ++i)
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

} // namespace

// Each row has a single expected answer, so text that breaks two rules shows which one is tested
// first.
TEST(UserNameRulesTest, TypingRulesDecideInOrder)
{
    struct Case
    {
        // UTF-16 literals let a row hold control characters and the accented letter by code,
        // independent of the encoding of the source.
        const char16_t *text;
        NameProblem problem;
    };
    // The leading blank beats the reserved word (" kvdat"), and the reserved word beats the bad
    // character ("kvdat/../x"). Reserved words match as prefixes in either case: "KVDATx" is
    // refused, while "kvGR", one letter short, passes. Text made of blanks alone is accepted at
    // this stage, as is the empty text.
    const Case cases[] = {
        { u"", NameProblem::None },
        { u"   ", NameProblem::None },
        { u" ", NameProblem::None },
        { u" a", NameProblem::LeadingBlank },
        { u" kvdat", NameProblem::LeadingBlank },
        { u"kvGR", NameProblem::None },
        { u"kvGRF", NameProblem::ReservedKvgrf },
        { u"KVDATx", NameProblem::ReservedKvdat },
        { u"abouts1", NameProblem::ReservedAbouts },
        { u"Corvalo", NameProblem::None },
        { u"corvalon", NameProblem::ReservedCorvalon },
        { u"kvdat/../x", NameProblem::ReservedKvdat },
        { u"ab cd-e_f", NameProblem::None },
        { u"Bob99", NameProblem::None },
        { u"abc\u00e9", NameProblem::BadCharacter },
        { u"a/b", NameProblem::BadCharacter },
        { u"..", NameProblem::BadCharacter },
        { u"a.b", NameProblem::BadCharacter },
        { u"a\tb", NameProblem::BadCharacter },
        { u"a\\b", NameProblem::BadCharacter },
        { u"ab\u0001", NameProblem::None }, // trimmed while typing; refused at creation
        { u"ab  ", NameProblem::None },
    };
    // The name is printed on failure, as all rows share this one check.
    for (const Case &c : cases)
        EXPECT_EQ(CheckTypedUserName(QString::fromUtf16(c.text)), c.problem)
            << QString::fromUtf16(c.text).toStdString();
}

// Adds nothing to the base fixture; it gives the tests that need the temporary home a suite name
// of their own.
class UserSetupTest : public TempHomeTest
{
};

TEST_F(UserSetupTest, NewNamesNeverReachOutsideTheirFoldersNorTakeAnInstallFolderName)
{
    const QString inst = install(*tree);
    // A folder or a plain file in the install folder is enough to take a name, and case is
    // ignored: "BOB" meets Bob and "readme" meets README.
    QDir().mkpath(inst + QStringLiteral("Bob"));
    QDir().mkpath(inst + QStringLiteral("lib"));
    writeFile(inst + QStringLiteral("README"));
    writeFile(inst + QStringLiteral("CorvalUsers"));
    struct Case
    {
        const char16_t *name;
        NameProblem problem;
    };
    // The length limits are 2 and 16: "al" and the 16 letters up to p pass, "a" and the 17 letters
    // up to q do not. This check is stricter than the typing rules: "ab " and "ab" followed by a
    // control character pass there and are refused here. "CVNUpdater" counts as in use although
    // this test makes no such file, and the 18 letters of "CorvalKindlemaster" are stopped by the
    // length first.
    const Case cases[] = {
        { u"a", NameProblem::TooShort },
        { u"", NameProblem::TooShort },
        { u"al", NameProblem::None },
        { u"abcdefghijklmnop", NameProblem::None },
        { u"abcdefghijklmnopq", NameProblem::TooLong },
        { u"bob", NameProblem::InUse },
        { u"BOB", NameProblem::InUse },
        { u"Lib", NameProblem::InUse },
        { u"readme", NameProblem::InUse },
        { u"corvalusers", NameProblem::InUse },
        { u"CVNUpdater", NameProblem::InUse },
        { u"CorvalKindlemaster", NameProblem::TooLong },
        { u"kvgrf", NameProblem::ReservedKvgrf },
        { u"Corvalon2", NameProblem::ReservedCorvalon },
        { u"..", NameProblem::BadCharacter },
        { u"../etc", NameProblem::BadCharacter },
        { u"a/b", NameProblem::BadCharacter },
        { u"ab\u0001", NameProblem::BadCharacter },
        { u"\u0001ab", NameProblem::BadCharacter },
        { u"ab\n", NameProblem::BadCharacter },
        { u" ab", NameProblem::LeadingBlank },
        { u"ab ", NameProblem::BadCharacter },
        { u"a b", NameProblem::None },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckNewUserName(QString::fromUtf16(c.name), inst), c.problem)
            << QString::fromUtf16(c.name).toStdString();
    EXPECT_EQ(NameProblemText(NameProblem::InUse, QStringLiteral("bob")),
              QStringLiteral("\r\r    The Username 'bob' is already in use."));
    // Trimming takes tabs, blanks and control characters from both ends.
    EXPECT_EQ(TrimmedName(QStringLiteral("\t  Al \u0001")), QStringLiteral("Al"));
}

TEST_F(UserSetupTest, UserListSkipsReservedAndDottedFoldersAndNeedsTheBrowserProgram)
{
    const QString inst = install(*tree);
    // Every one of these folders gets a browser program, so the ones absent from the list are left
    // out for their name alone.
    for (const char *user : { "bob", "kvdat", "kvdat2", "x.y", "Kvgrf", "abouts", "Alice" })
        writeFile(inst + QLatin1String(user) + QStringLiteral("/Corvalon"));
    QDir().mkpath(inst + QStringLiteral("carol")); // no browser program
    writeFile(inst + QStringLiteral("dave/Corvalon/inner")); // a folder of that name is no program
    // The reserved names are compared whole and with case here, so "kvdat2" and "Kvgrf" are listed
    // although the rules for new names refuse them. The order ignores case; a plain comparison of
    // codes would put "Kvgrf" before "bob".
    EXPECT_EQ(ListUsers(inst), (QStringList { "Alice", "bob", "kvdat2", "Kvgrf" }));
    // An install folder that does not exist gives an empty list.
    EXPECT_TRUE(ListUsers(tree->path(QStringLiteral("missing"))).isEmpty());
}

TEST(UserChoiceTest, NewestHistoryWithinTwentyYearsWinsUnlessABrowserRuns)
{
    // A fixed time keeps the age limit independent of the day the test runs.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    const QStringList users { "alice", "bob", "carol" };
    // 7301 days is one more than 20 times 365. Twenty calendar years back from this date would be
    // 7305 days, so this row also shows that the limit is shorter than that.
    const QDateTime old = now.addDays(-7301);
    const QDateTime recent = now.addDays(-1);
    struct Case
    {
        // Matched to the users by position; an invalid date stands for a user without history.
        QList<QDateTime> dates;
        QString running;
        int chosen;
    };
    // With no usable date the first user is chosen. Equal dates go to the earlier user, and a date
    // equal to now still counts. A running browser's user wins over a newer date, bob at index 1
    // over carol at 2, but the name must match in case and be in the list; "Bob" and "dave" fall
    // back to the newest date.
    const Case cases[] = {
        { { QDateTime(), QDateTime(), QDateTime() }, {}, 0 },
        { { old, old.addDays(-1), QDateTime() }, {}, 0 },
        { { QDateTime(), recent, now.addDays(-2) }, {}, 1 },
        { { recent, recent, QDateTime() }, {}, 0 },
        { { QDateTime(), recent, now }, {}, 2 },
        { { QDateTime(), recent, now }, QStringLiteral("bob"), 1 },
        { { QDateTime(), recent, now }, QStringLiteral("Bob"), 2 },
        { { QDateTime(), recent, now }, QStringLiteral("dave"), 2 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseUserIndex(users, c.dates, now, c.running), c.chosen);
}

TEST(RunningBrowserUserTest, CaptionRuleTakesTheTextInTheLastBrackets)
{
    struct Case
    {
        const char *caption;
        const char *user; // starting from "x"
    };
    // Three outcomes are told apart. A fitting caption gives the text after the last opening
    // bracket, so "(a(b)" yields "b", with its case kept and blanks around the caption ignored.
    // Empty or blank brackets leave the earlier value alone. A caption of another form clears it,
    // as when the bracket follows the title without a gap.
    const Case cases[] = {
        { "Corvalon Main     (bob)", "bob" },
        { "Corvalon Main [sfl]     (bob)", "bob" },
        { "  Corvalon Main     (Bob)  ", "Bob" },
        { "Corvalon Main     (a(b)", "b" },
        { "Corvalon Main     ()", "x" },
        { "Corvalon Main     (  )", "x" },
        { "(bob)", "" },
        { "Corvalon Main", "" },
        { "Corvalon Main(bob)", "" },
        { "Corvalon Main     (bob", "" },
    };
    for (const Case &c : cases) {
        // Set again for each row, so that a value left alone ("x") can be told from one that was
        // cleared.
        QString user = QStringLiteral("x");
        EnumRunningBrowserUserProc(QLatin1String(c.caption), user);
        EXPECT_EQ(user, QLatin1String(c.user)) << c.caption;
    }
}

TEST_F(UserSetupTest, RunningBrowserUserComesFromTheBrowsersHiddenFormsInTheWindowDirectory)
{
    // Without a browser the answer is empty, which also shows that no other window is picked up
    // before the peer starts.
    EXPECT_EQ(FindRunningBrowserUser(), QString());
    const QString ready = tree->path(QStringLiteral("peer.ready"));
    QProcess peer;
    // The peer shows two windows with different users in their captions. The expected answer is
    // bob, from the TfrmCorvalonMain window, although the TfrmBrowser window naming carol is given
    // first.
    peer.start(QStringLiteral(CORVALON_IPCPEER),
               { QStringLiteral("--window"), QStringLiteral("TfrmBrowser"), QStringLiteral("Corvalon - x     (carol)"),
                 QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("--window"),
                 QStringLiteral("TfrmCorvalonMain"), QStringLiteral("Corvalon Main     (bob)"), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("--ready"), ready, QStringLiteral("--quit-after"),
                 QStringLiteral("30000") });
    // Looking before the peer is ready could find no window yet.
    ASSERT_TRUE(waitForFile(ready));
    EXPECT_EQ(FindRunningBrowserUser(), QStringLiteral("bob"));
    peer.kill();
    peer.waitForFinished();
}

// Follows one creation from a full install folder. Nearly every source file has its own content,
// so a check of the bytes shows which file arrived, and a few files are there to prove that they
// are not copied.
TEST_F(UserSetupTest, CreationMakesFoldersCopiesShortcutsAndRegistryValuesWithoutReplacingFiles)
{
    const QString inst = install(*tree);
    writeFile(inst + QStringLiteral("Corvalon"), "browser");
    // A file written through QFile is not executable by default, so the bits are set here; the
    // check on the user's copy relies on them being carried over.
    QFile::setPermissions(inst + QStringLiteral("Corvalon"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    writeFile(inst + QStringLiteral("CorvalSweepwarden"), "helper");
    writeFile(inst + QStringLiteral("american.adm"), "dictionary");
    writeFile(inst + QStringLiteral("kvdat/thedoe.dat"), "LIST\r\n");
    writeFile(inst + QStringLiteral("kvdat/Welcome.TBS"), "group");
    writeFile(inst + QStringLiteral("kvdat/.hidden.ini"), "[x]\r\n");
    writeFile(inst + QStringLiteral("kvdat/notify.wav"), "RIFF");
    writeFile(inst + QStringLiteral("kvdat/notes.md"), "not a template");
    // Makes a folder called inner.dat, whose ending matches that of a template file.
    writeFile(inst + QStringLiteral("kvdat/inner.dat/file"), "a folder is never copied");
    writeFile(inst + QStringLiteral("kvdat/srch/Web.sch"), "https://search.example/?q=\r\n\r\nPL\r\n");
    writeFile(inst + QStringLiteral("kvdat/srch/Web.srch"), "icon");
    writeFile(inst + QStringLiteral("kvgrf/star.ico"), "icon");
    writeFile(inst + QStringLiteral("kvgrf/cache/site.ico"), "icon");
    // A data folder left by an earlier user of this name keeps its files.
    const QString dataRoot = UserDataRoot(QStringLiteral("Al"));
    writeFile(dataRoot + QStringLiteral("kvdat/Welcome.TBS"), "mine");

    QList<int> progress;
    // The callback collects each reported percentage. The exact list is compared below, so a step
    // added, dropped or moved in CreateUser shows up there.
    const CreateResult r = CreateUser(QStringLiteral("Al"), inst, [&](int p) { progress << p; });
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(r.shortcutMade);
    EXPECT_EQ(progress, (QList<int> { 5, 15, 20, 25, 30, 35, 45, 55, 67, 70, 75, 90, 100 }));

    const QString program = inst + QStringLiteral("Al/");
    EXPECT_EQ(fileBytes(program + QStringLiteral("Corvalon")), QByteArray("browser"));
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("Corvalon")).isExecutable());
    EXPECT_EQ(fileBytes(program + QStringLiteral("CorvalSweepwarden")), QByteArray("helper"));
    // The install folder has no such program, and its absence does not stop the creation.
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("CorvalKindlemaster")));
    EXPECT_EQ(ListUsers(inst), QStringList { "Al" });

    for (const char *folder : { "kvdat/srch", "kvgrf/thb", "kvgrf/avat", "kvgrf/siteico", "kvgrf/userico/cached" })
        EXPECT_TRUE(QFileInfo(dataRoot + QLatin1String(folder)).isDir()) << folder;
    // These folders have no user name in their path, unlike those under the data root.
    for (const QString &folder : { ShellFolders::documents() + QStringLiteral("CorvalWP/Autosaved"),
                                   ShellFolders::pictures() + QStringLiteral("Corval Harvested"),
                                   ShellFolders::pictures() + QStringLiteral("Corval Captured"), ShellFolders::music(),
                                   ShellFolders::videos() })
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // The dictionary goes from the install folder to the data root itself, not into kvdat.
    EXPECT_EQ(fileBytes(dataRoot + QStringLiteral("american.adm")), QByteArray("dictionary"));
    EXPECT_EQ(fileBytes(dataRoot + QStringLiteral("kvdat/thedoe.dat")), QByteArray("LIST\r\n"));
    // The install folder holds "group" under this name, so "mine" proves that the existing file
    // was not replaced.
    EXPECT_EQ(fileBytes(dataRoot + QStringLiteral("kvdat/Welcome.TBS")), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo::exists(dataRoot + QStringLiteral("kvdat/.hidden.ini")));
    EXPECT_TRUE(QFileInfo::exists(dataRoot + QStringLiteral("kvdat/notify.wav")));
    EXPECT_FALSE(QFileInfo::exists(dataRoot + QStringLiteral("kvdat/notes.md")));
    EXPECT_FALSE(QFileInfo::exists(dataRoot + QStringLiteral("kvdat/inner.dat")));
    EXPECT_TRUE(QFileInfo::exists(dataRoot + QStringLiteral("kvdat/srch/Web.sch")));
    EXPECT_TRUE(QFileInfo::exists(dataRoot + QStringLiteral("kvdat/srch/Web.srch")));
    // Icons change folder on the way: those in kvgrf go to kvgrf/userico, those in kvgrf/cache to
    // kvgrf/userico/cached.
    EXPECT_TRUE(QFileInfo::exists(dataRoot + QStringLiteral("kvgrf/userico/star.ico")));
    EXPECT_TRUE(QFileInfo::exists(dataRoot + QStringLiteral("kvgrf/userico/cached/site.ico")));

    const QString desktopEntry = ShellFolders::desktop() + QStringLiteral("Al's Corval.desktop");
    // Compared with the text function, so this checks the place and the folder passed in; the
    // quoting has a test of its own.
    EXPECT_EQ(fileBytes(desktopEntry), DesktopEntryText(QStringLiteral("Al"), program).toUtf8());
    EXPECT_TRUE(QFileInfo(desktopEntry).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(ShellFolders::applicationData() +
                                  QStringLiteral("applications/Corvalon Web Browser/Al's Corval.desktop")));

    using Registry::Hive;
    // The part of the key shared by both hives; the checks below put the software key of each hive
    // in front.
    const QString lmz = QStringLiteral("Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BLOCK_LMZ_SCRIPT");
    EXPECT_EQ(
        Registry::readInteger(Hive::CurrentUser, QStringLiteral("Software\\") + lmz, QStringLiteral("Corvalon.exe")),
        0);
    EXPECT_EQ(
        Registry::readInteger(Hive::LocalMachine, QStringLiteral("SOFTWARE\\") + lmz, QStringLiteral("Corvalon.exe")),
        0);
    const QString desktop = QStringLiteral("Control Panel\\Desktop");
    // The kind is checked as well as the value, because this setting is stored as text while the
    // two FontSmoothing values after it are read as integers.
    EXPECT_EQ(Registry::valueKind(Hive::CurrentUser, desktop, QStringLiteral("FontSmoothing")),
              Registry::ValueKind::String);
    EXPECT_EQ(Registry::readString(Hive::CurrentUser, desktop, QStringLiteral("FontSmoothing")), QStringLiteral("2"));
    EXPECT_EQ(Registry::readInteger(Hive::CurrentUser, desktop, QStringLiteral("FontSmoothingOrientation")), 1);
    EXPECT_EQ(Registry::readInteger(Hive::CurrentUser, desktop, QStringLiteral("FontSmoothingType")), 1);
    EXPECT_EQ(Registry::readString(Hive::CurrentUser, desktop, QStringLiteral("HungAppTimeout")),
              QStringLiteral("19000"));
    EXPECT_EQ(Registry::readString(Hive::CurrentUser, desktop, QStringLiteral("MenuShowDelay")), QStringLiteral("100"));
}

TEST_F(UserSetupTest, CreationWithABareInstallFolderStillMakesTheUserAndAFolderFailureStopsIt)
{
    const QString inst = install(*tree);
    writeFile(inst + QStringLiteral("Corvalon"));
    // Called without a progress callback and with just the browser in place, so the other source
    // files are optional.
    EXPECT_TRUE(CreateUser(QStringLiteral("bare"), inst).completed);
    EXPECT_TRUE(QFileInfo(UserDataRoot(QStringLiteral("bare")) + QStringLiteral("kvdat/srch")).isDir());

    // The program folder cannot be made: nothing further happens and no shortcut is claimed.
    writeFile(inst + QStringLiteral("blocked"));
    const CreateResult r = CreateUser(QStringLiteral("blocked"), inst);
    EXPECT_FALSE(r.completed);
    // Tells a creation that broke off early from one whose shortcut failed.
    EXPECT_FALSE(r.shortcutStepReached);
    // The data folder is absent too, so the program folder has to be made before it.
    EXPECT_FALSE(QFileInfo::exists(UserDataRoot(QStringLiteral("blocked"))));
}

TEST_F(UserSetupTest, DesktopEntryQuotesTheProgramPathAndReportsAFailedDesktop)
{
    // Holds the characters that need care in an Exec line: double quotes, a dollar sign, a percent
    // sign and blanks.
    const QString folder = QStringLiteral("/opt/My \"Apps\" $x 100%/Al/");
    const QString text = DesktopEntryText(QStringLiteral("Al"), folder);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Al's Corval\n")));
    // The file itself holds \\"Apps\\" and \\$x. Two backslashes are needed because a desktop
    // entry is unescaped twice, first as a string value and then as a quoted argument: \\$ becomes
    // \$ and then $. The percent sign is doubled since a single one starts a field code.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/My \\\\\"Apps\\\\\" \\\\$x 100%%/Al/Corvalon\"\n")))
        << text.toStdString();
    // Path is a plain string value and not a command, so quotes, dollar and percent stay as they
    // are.
    EXPECT_TRUE(text.contains(QStringLiteral("\nPath=/opt/My \"Apps\" $x 100%/Al/\n")));

    // A desktop folder that cannot hold the entry: the shortcut is reported as not made.
    writeFile(ShellFolders::desktop().chopped(1)); // a file where the desktop folder should be
    // The shortcut step is called on its own here, so its result does not depend on the earlier
    // steps of a creation.
    EXPECT_FALSE(CreateUserShortcuts(QStringLiteral("Al"), QStringLiteral("/x/Al/")));
}

TEST_F(UserSetupTest, RegistryWriterCreatesKeysRefusesBadRootsKindsAndDepth)
{
    using Registry::Hive;
    QStringList deep;
    // Nineteen keys, k1 to k19. With Software in front of them the path is twenty keys deep below
    // its root, which is the deepest one accepted; adding k20 makes it twenty-one.
    for (int i = 1; i <= 19; ++i)
        deep << QStringLiteral("k%1").arg(i);
    const QString twenty = QStringLiteral("HKEY_CURRENT_USER\\Software\\") + deep.join(QLatin1Char('\\'));
    struct Case
    {
        QString key;
        QString kind;
        bool ok;
    };
    // The root has to be written in full, so HKCU is refused, and HKEY_USERS is not among the
    // accepted roots. An unknown kind is refused even under a good key.
    const Case cases[] = {
        { QStringLiteral("HKEY_CURRENT_USER\\Software\\A\\B"), QStringLiteral("integer"), true },
        { QStringLiteral("HKEY_CURRENT_USER\\Software\\A\\B"), QStringLiteral("string"), true },
        { QStringLiteral("HKEY_CURRENT_USER\\Software\\A\\B"), QStringLiteral("boolean"), true },
        { QStringLiteral("HKEY_CURRENT_USER\\Software\\A\\B"), QStringLiteral("dword"), false },
        { QStringLiteral("HKCU\\Software\\A"), QStringLiteral("integer"), false },
        { QStringLiteral("HKEY_USERS\\Software\\A"), QStringLiteral("integer"), false },
        { twenty, QStringLiteral("integer"), true },
        { twenty + QStringLiteral("\\k20"), QStringLiteral("integer"), false },
    };
    // Every call passes all three contents, 7, "seven" and true, and the kind picks the one
    // stored. The value name includes the kind, so the rows sharing a key do not overwrite each
    // other.
    for (const Case &c : cases)
        EXPECT_EQ(
            WriteRegistryValueByPath(c.key, QStringLiteral("V") + c.kind, c.kind, 7, QStringLiteral("seven"), true),
            c.ok)
            << c.key.toStdString() << " " << c.kind.toStdString();
    EXPECT_EQ(Registry::readInteger(Hive::CurrentUser, QStringLiteral("Software\\A\\B"), QStringLiteral("Vinteger")),
              7);
    EXPECT_EQ(Registry::readString(Hive::CurrentUser, QStringLiteral("Software\\A\\B"), QStringLiteral("Vstring")),
              QStringLiteral("seven"));
    EXPECT_EQ(Registry::readBool(Hive::CurrentUser, QStringLiteral("Software\\A\\B"), QStringLiteral("Vboolean")),
              true);
    // A refused kind must leave no value behind, not even an empty one.
    EXPECT_FALSE(Registry::valueExists(Hive::CurrentUser, QStringLiteral("Software\\A\\B"), QStringLiteral("Vdword")));

    // A value of the same kind and content is left alone; another kind is replaced.
    EXPECT_TRUE(WriteRegistryValueByPath(QStringLiteral("HKEY_CURRENT_USER\\Software\\A\\B"),
                                         QStringLiteral("Vinteger"), QStringLiteral("string"), 0, QStringLiteral("7"),
                                         false));
    // Vinteger held the number 7 and was written again as the text "7", so it is the change of
    // kind that shows here.
    EXPECT_EQ(Registry::valueKind(Hive::CurrentUser, QStringLiteral("Software\\A\\B"), QStringLiteral("Vinteger")),
              Registry::ValueKind::String);
}

TEST_F(UserSetupTest, UserProcessesAreThoseRunFromTheProgramFolderAndTrashTakesTheFolder)
{
    const QString inst = install(*tree);
    // One name is the start of the other on purpose: matching process paths against "bob" without
    // the closing slash would also catch bobby's browser.
    for (const char *user : { "bob", "bobby" }) {
        QDir().mkpath(inst + QLatin1String(user));
        ASSERT_TRUE(QFile::copy(testHelperProgram(), inst + QLatin1String(user) + QStringLiteral("/Corvalon")));
    }
    qint64 bob = 0;
    qint64 bobby = 0;
    ASSERT_TRUE(Processes::started(
        Processes::startProgram(inst + QStringLiteral("bob/Corvalon"),
                                { QStringLiteral("args"), tree->path(QStringLiteral("bob.json")) }, {}, &bob)));
    ASSERT_TRUE(Processes::started(
        Processes::startProgram(inst + QStringLiteral("bobby/Corvalon"),
                                { QStringLiteral("args"), tree->path(QStringLiteral("bobby.json")) }, {}, &bobby)));
    // Both helpers must be up before the processes are listed, or the lists could miss them.
    ASSERT_TRUE(waitForFile(tree->path(QStringLiteral("bob.json"))));
    ASSERT_TRUE(waitForFile(tree->path(QStringLiteral("bobby.json"))));

    EXPECT_EQ(UserProcesses(inst + QStringLiteral("bob/")), QList<qint64> { bob });
    // The result is the number of processes stopped, here bob's one.
    EXPECT_EQ(StopUserProcesses(inst + QStringLiteral("bob/")), 1);
    // Gives the process up to 250 times 20 ms, five seconds, to disappear.
    for (int i = 0; i < 250 && Processes::processAlive(bob); ++i)
        QThread::msleep(20);
    EXPECT_FALSE(Processes::processAlive(bob));
    EXPECT_TRUE(Processes::processAlive(bobby));

    EXPECT_TRUE(MoveFolderToRecycleBin(inst + QStringLiteral("bob/")));
    EXPECT_FALSE(QFileInfo::exists(inst + QStringLiteral("bob")));
    EXPECT_EQ(ListUsers(inst), QStringList { "bobby" });
    // The folder is already gone, so a second move reports failure.
    EXPECT_FALSE(MoveFolderToRecycleBin(inst + QStringLiteral("bob/")));

    // Bobby's helper was left alone by the steps above and has to be ended here.
    Processes::terminateProcess(bobby, 0);
}
