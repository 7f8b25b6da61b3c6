// The decisions of a browser process's start: the launch argument, the role of the process,
// the pre-started instance, the launcher's choice and chooser texts, the interface font and the
// start-up choices; and the folders, users, upgrade check and first-run files they rest on.
#include "foundation/startupdecisions.h"
#include "foundation/startupglobals.h"
#include "foundation/userfolders.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Checks start-up logic in two ways. Pure decision functions run over tables of facts and expected
// results, with hooks replaced by lambdas that record their calls, so no dialog or real process is
// needed. The fixture tests work on actual files below a test folder tree: small helpers create
// the files and set their dates, and the code under test then reads, copies or removes them. Those
// tests share global folder paths, so the user's folders must be derived before they are created,
// and created before anything is copied or swept.
void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    // Opening a QFile for writing does not create missing folders, so the parents are made first.
    // Tests can then name deep paths without preparing them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves only this helper, not the calling test. The failure is still
    // recorded, but the test goes on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Sets the modification time by hand so that tests can place files minutes or days apart without
// waiting.
void setDate(const QString &path, const QDateTime &date)
{
    QFile f(path);
    // ReadWrite does not truncate, so the content written earlier survives. The file has to be
    // open before setFileTime can work on it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
}

} // namespace

TEST(StartupArgument, CleanedArgumentIsCutBeforeTheHtmlMarkerAndGetsItsClosingQuote)
{
    // The fifth input shows both rules at once. Cutting at the marker leaves an opening quote and
    // the blank after "page.htm"; the lost closing quote is then added behind that blank. An
    // argument that is only marker and rest becomes empty, and the marker is found in upper, lower
    // or mixed case.
    const struct
    {
        QString in, out;
    } cases[] = {
        { QString(), QString() },
        { QStringLiteral("  http://a.example/  "), QStringLiteral("http://a.example/") },
        // The kept text is not trimmed again: the blank before the marker stays.
        { QStringLiteral("/tmp/page.htm CORVALHTML\\rest"), QStringLiteral("/tmp/page.htm ") },
        { QStringLiteral("/tmp/page.htm corvalhtml\\rest"), QStringLiteral("/tmp/page.htm ") },
        { QStringLiteral("\"/tmp/my page.htm CorvalHtml\\x\""), QStringLiteral("\"/tmp/my page.htm \"") },
        { QStringLiteral("\"/tmp/quoted.htm\""), QStringLiteral("\"/tmp/quoted.htm\"") },
        { QStringLiteral("CORVALHTML\\only"), QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CleanLaunchArgument(c.in), c.out) << c.in.toStdString();
}

// The rows fix an order of precedence: an unsupported platform ends the process first, then an
// open launcher window, then a valid hand-off. Only after these does the user setup beside the
// program separate the launcher from the user's browser.
TEST(StartupRole, DecisionTable)
{
    // A hand-off counts only for a name in this list. "UPGUSR:mallory" therefore falls through to
    // the ordinary rule and becomes Launcher, because its row has the setup beside the program.
    const QStringList users = { QStringLiteral("alice"), QStringLiteral("bob") };
    // The marker must open the trimmed argument, in upper case, and be followed by exactly one
    // known name. Each near miss falls back to the role that "beside" gives, so an address that
    // merely contains the marker cannot trigger a hand-off.
    const struct
    {
        const char *name;
        bool supported, launcherWindow, beside;
        QString argument;
        StartRole role;
    } cases[] = {
        { "old platform", false, false, true, QString(), StartRole::EndUnsupported },
        { "launcher choosing", true, true, true, QString(), StartRole::EndSilently },
        { "launcher choosing beats hand-off", true, true, false, QStringLiteral("UPGUSR:alice"),
          StartRole::EndSilently },
        { "hand-off", true, false, true, QStringLiteral("UPGUSR:alice"), StartRole::UpdaterHandOff },
        { "hand-off trimmed", true, false, false, QStringLiteral("  UPGUSR:bob "), StartRole::UpdaterHandOff },
        { "marker inside an address", true, false, true, QStringLiteral("http://x.example/?a=UPGUSR:alice"),
          StartRole::Launcher },
        { "marker inside an address, user copy", true, false, false, QStringLiteral("http://x/UPGUSR:bob"),
          StartRole::UserBrowser },
        { "unknown user", true, false, true, QStringLiteral("UPGUSR:mallory"), StartRole::Launcher },
        { "more after the name", true, false, true, QStringLiteral("UPGUSR:alice\" \"--x"), StartRole::Launcher },
        { "no name", true, false, false, QStringLiteral("UPGUSR:"), StartRole::UserBrowser },
        { "lower-case marker", true, false, false, QStringLiteral("upgusr:bob"), StartRole::UserBrowser },
        { "launcher", true, false, true, QStringLiteral("http://a.example/"), StartRole::Launcher },
        { "user's browser", true, false, false, QString(), StartRole::UserBrowser },
        { "pre-started", true, false, false, QStringLiteral("[sfl]"), StartRole::UserBrowser },
    };
    for (const auto &c : cases) {
        StartRoleFacts f;
        f.supportedPlatform = c.supported;
        f.launcherWindowExists = c.launcherWindow;
        f.userSetupBesideProgram = c.beside;
        f.firstArgument = c.argument;
        f.handOffUsers = users;
        EXPECT_EQ(DecideStartRole(f), c.role) << c.name;
    }
    // Returns the bare name, with the leading blank and the marker removed.
    EXPECT_EQ(UpdaterHandOffUser(QStringLiteral(" UPGUSR:bob"), users), QStringLiteral("bob"));
}

TEST(StartupRole, PlatformVersionGate)
{
    // Version 5.1 passes from Service Pack 2 on: the rows with none and with Service Pack 1 fail,
    // those with 2 and 3 pass. The last row shows that a platform can be supported without setting
    // the vista flag.
    const struct
    {
        int id, major, minor;
        const char *servicePack;
        bool supported, vista;
    } cases[] = {
        { 1, 4, 90, "", false, false }, // the consumer line
        { 2, 4, 0, "Service Pack 6", false, false },
        { 2, 5, 0, "Service Pack 4", false, false }, // Windows 2000
        { 2, 5, 1, "", false, false },
        { 2, 5, 1, "Service Pack 1", false, false },
        { 2, 5, 1, "Service Pack 2", true, false },
        { 2, 5, 1, "Service Pack 3", true, false },
        { 2, 5, 2, "Service Pack 2", true, false },
        { 2, 6, 0, "", true, true },
        { 3, 1, 0, "", true, false },
    };
    for (const auto &c : cases) {
        PlatformSystem::PlatformVersion v;
        v.platformId = c.id;
        v.major = c.major;
        v.minor = c.minor;
        v.servicePack = QLatin1String(c.servicePack);
        bool vista = false;
        EXPECT_EQ(IsSupportedWindowsVersion(v, &vista), c.supported)
            << c.major << "." << c.minor << " " << c.servicePack;
        EXPECT_EQ(vista, c.vista);
    }
    // The platform the test itself runs on must also pass the gate and set the flag, otherwise the
    // program would end at once in the test environment.
    bool vista = false;
    EXPECT_TRUE(IsSupportedWindowsVersion(PlatformSystem::platformVersion(), &vista));
    EXPECT_TRUE(vista);
}

// With no instance waiting, only the "[sfl]" argument changes the outcome, to Prestarted. With one
// waiting, an empty argument or "[sfl]" just wakes it, while an address is handed over to it.
TEST(StartupRole, PrestartedInstanceDecisions)
{
    const QString url = QStringLiteral("http://a.example/");
    // The first argument may carry blanks that the cleaned launch argument no longer has, as in
    // the " [sfl] " row. A marker in the middle of an address, with an "x" behind it, does not
    // keep the process from handing the address over.
    const struct
    {
        QString first, launch;
        bool waiting;
        InstanceStart start;
    } cases[] = {
        { QString(), QString(), false, InstanceStart::Ordinary },
        { url, url, false, InstanceStart::Ordinary },
        { QStringLiteral(" [sfl] "), QStringLiteral("[sfl]"), false, InstanceStart::Prestarted },
        { QStringLiteral("[sfl]"), QStringLiteral("[sfl]"), true, InstanceStart::WakeWaitingInstance },
        { QString(), QString(), true, InstanceStart::WakeWaitingInstance },
        // The argument goes with the wake-up rather than being lost.
        { url, url, true, InstanceStart::HandToWaitingInstance },
        // A trust level asked for is weighed by this process's own command-line reader.
        { url + ":::<<<J>>>:::", url + ":::<<<J>>>:::", true, InstanceStart::Ordinary },
        { url + "?q=:::<<<T>>>:::x", url + "?q=:::<<<T>>>:::x", true, InstanceStart::HandToWaitingInstance },
        // A window reopening another window's session is a process of its own.
        { QStringLiteral("[rsw]3"), QStringLiteral("[rsw]3"), true, InstanceStart::Ordinary },
        { QStringLiteral("[rsw]1"), QStringLiteral("[rsw]1"), true, InstanceStart::HandToWaitingInstance },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecideInstanceStart(c.first, c.launch, c.waiting), c.start) << c.first.toStdString();
}

TEST(StartupLauncher, ChoiceHandOverTextsAndCopyArguments)
{
    // With no user or one user the argument makes no difference. From two users on it decides:
    // with something to open the chooser appears, without it the user setup starts.
    EXPECT_EQ(DecideLauncherChoice(0, QStringLiteral("http://a/")), LauncherChoice::NoUsers);
    EXPECT_EQ(DecideLauncherChoice(0, QString()), LauncherChoice::NoUsers);
    EXPECT_EQ(DecideLauncherChoice(1, QString()), LauncherChoice::OnlyUser);
    EXPECT_EQ(DecideLauncherChoice(1, QStringLiteral("http://a/")), LauncherChoice::OnlyUser);
    EXPECT_EQ(DecideLauncherChoice(2, QStringLiteral("http://a/")), LauncherChoice::Chooser);
    EXPECT_EQ(DecideLauncherChoice(3, QString()), LauncherChoice::StartUserSetup);

    const QStringList users = { QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol") };
    // The named user wins over the fallback index: "carol" gives 2 although 1 was passed. A name
    // that is not found, or an empty one, gives the fallback.
    EXPECT_EQ(ChooserPreselection(users, QStringLiteral("carol"), 1), 2);
    EXPECT_EQ(ChooserPreselection(users, QStringLiteral("Carol"), 1), 1); // exact names only
    EXPECT_EQ(ChooserPreselection(users, QString(), 1), 1);

    // A marker reaches the running window or the woken instance only as part of no address.
    EXPECT_EQ(RunningBrowserLaunchText(QStringLiteral("http://a/x:::<<<T>>>:::")),
              QStringLiteral("CVNPStr: D:[http://a/x]<]"));
    // A plain file path goes into the same bracketed form as an address, with its case kept.
    EXPECT_EQ(RunningBrowserLaunchText(QStringLiteral("/home/u/REPORT.CWP")),
              QStringLiteral("CVNPStr: D:[/home/u/REPORT.CWP]<]"));
    // The waiting instance gets "[sfl]" followed by the bracketed page. Without an argument the
    // text is the bare "[sfl]" with no empty brackets, and the start-up choices rely on that
    // difference to tell a wake-up with a page from one without.
    EXPECT_EQ(WaitingInstanceLaunchText(QStringLiteral("http://a/?:::<<<C>>>:::")),
              QStringLiteral("[sfl][http://a/?]<]"));
    EXPECT_EQ(WaitingInstanceLaunchText(QString()), QStringLiteral("[sfl]"));

    // The user's copy gets the argument whole, blanks and quotes included, as one argument.
    EXPECT_EQ(UserCopyArguments(QStringLiteral("\"/tmp/a b.htm\" [sfl]")),
              QStringList { QStringLiteral("\"/tmp/a b.htm\" [sfl]") });
    // No argument must give an empty list. A list holding one empty string would hand the user's
    // copy an empty argument instead of none.
    EXPECT_TRUE(UserCopyArguments(QString()).isEmpty());
}

TEST(StartupLauncher, ChooserLabels)
{
    // 66 letters and the four of ".txt" make 70. The label keeps the last 60, which are 56 letters
    // and the extension, behind three dots, so the file type stays visible.
    const QString longName = QString(66, QLatin1Char('n')) + QStringLiteral(".txt"); // 70 characters
    // The CorvalWP wording depends on the upper-case extension: "REPORT.CWP" gets it, "report.cwp"
    // gets the general file text. Surrounding quotes are dropped before the name is taken, and a
    // carriage return separates the domain from the page in the web label.
    const struct
    {
        QString argument, explain, filename;
    } cases[] = {
        { QStringLiteral("http://www.example.com/dir/page.html"),
          QStringLiteral("Please select a user to launch this web page:"),
          QStringLiteral("Domain:   www.example.com\rPage:   page.html") },
        { QStringLiteral("/home/u/REPORT.CWP"), QStringLiteral("Please select a user to open this CorvalWP file:"),
          QStringLiteral("Filename:   REPORT.CWP") },
        { QStringLiteral("/home/u/report.cwp"), QStringLiteral("Please select a user to open this file:"),
          QStringLiteral("Filename:   report.cwp") },
        { QStringLiteral("abc"), QStringLiteral("Please select a user to open this file:"),
          QStringLiteral("Filename:   abc") },
        { QStringLiteral("\"/home/u/my notes.txt\""), QStringLiteral("Please select a user to open this file:"),
          QStringLiteral("Filename:   my notes.txt") },
        { QStringLiteral("/home/u/") + longName, QStringLiteral("Please select a user to open this file:"),
          QStringLiteral("Filename:   ...") + longName.right(60) },
    };
    for (const auto &c : cases) {
        const ChooserTexts t = ChooserLabelTexts(c.argument);
        EXPECT_EQ(t.explain, c.explain) << c.argument.toStdString();
        EXPECT_EQ(t.filename, c.filename) << c.argument.toStdString();
    }
    // Unlike the file name label, the hint holds the whole path, without quotes and with "%20"
    // turned back into a blank.
    EXPECT_EQ(ChooserLabelTexts(QStringLiteral("\"/home/u/my%20notes.txt\"")).hint,
              QStringLiteral("/home/u/my notes.txt"));

    // The limit applies to the page name alone: of 70 letters the last 60 remain. The domain line
    // stands before it, hence the check on the end of the label.
    const QString longPage = QStringLiteral("http://a.example/") + QString(70, QLatin1Char('p'));
    EXPECT_TRUE(
        ChooserLabelTexts(longPage).filename.endsWith(QStringLiteral("Page:   ...") + QString(60, QLatin1Char('p'))));
}

// Tahoma is used at once when installed. Otherwise the program's own font files are tried, but not
// while another main form exists. If none could be added, an installed MS Sans Serif is taken, and
// Arial is the last resort.
TEST(StartupFont, InterfaceFontRules)
{
    // The last row reports MS Sans Serif as not installed and still expects it: with another
    // browser running, the name is chosen without adding files or checking for the font. Its count
    // of 2 would show up as fontsAdded if the hook were called by mistake.
    const struct
    {
        const char *name;
        bool tahoma, other, msSans;
        int added;
        const char *font;
        bool fontsAdded, addTried;
    } cases[] = {
        { "Tahoma installed", true, true, true, 2, "Tahoma", false, false },
        { "own files added", false, false, false, 1, "MS Sans Serif", true, true },
        { "none added, MS Sans Serif", false, false, true, 0, "MS Sans Serif", false, true },
        { "none added, nothing", false, false, false, 0, "Arial", false, true },
        { "another browser runs", false, true, false, 2, "MS Sans Serif", false, false },
    };
    for (const auto &c : cases) {
        // Tells a hook that was not called from one that was called and added nothing; both leave
        // fontsAdded false.
        bool tried = false;
        InterfaceFontFacts f;
        f.tahomaInstalled = c.tahoma;
        f.otherMainFormExists = c.other;
        f.msSansSerifInstalled = c.msSans;
        f.addFontFiles = [&tried, &c] {
            tried = true;
            return c.added;
        };
        // Starts as true so that the function has to write false itself; a result left untouched
        // would fail the rows that add no fonts.
        bool added = true;
        EXPECT_EQ(ChooseInterfaceFontName(f, &added), QLatin1String(c.font)) << c.name;
        EXPECT_EQ(added, c.fontsAdded) << c.name;
        EXPECT_EQ(tried, c.addTried) << c.name;
    }
}

namespace {

// One start-up choice run with recording hooks.
struct ChoiceRun
{
    StartupChoices choices;
    // Counters rather than flags, so that asking or showing something twice in one start fails the
    // test as well.
    int updateAsked = 0;
    int rescueShown = 0;
    int helperChecks = 0;
    bool newerCleared = false;
    bool relaunchCleared = false;
    // Stays false when the rescue is not shown, so rows without a rescue expect false here too.
    bool rescueOfferedOwnLayers = false;
};

// Runs the decision once with canned answers. For the rescue, 1 accepts, 2 cancels and 4 asks for
// the launcher; the defaults are a cancelled rescue, a yes to the update page and no abandoned
// window pages.
ChoiceRun runChoices(const StartupChoiceFacts &facts, int tabs, int rescueResult = 2, bool updateYes = true,
                     int windowPages = 0)
{
    // The hooks keep references to this local object, so they are valid only while
    // DecideStartupChoices runs and must not be stored beyond it.
    ChoiceRun run;
    StartupChoiceHooks hooks;
    hooks.clearNewerVersionOnline = [&run] { run.newerCleared = true; };
    hooks.askShowUpdatePage = [&run, updateYes] {
        ++run.updateAsked;
        return updateYes;
    };
    hooks.clearRelaunchSameTabs = [&run] { run.relaunchCleared = true; };
    hooks.countSessionTabs = [tabs] { return tabs; };
    hooks.countAbandonedWindowPages = [windowPages] { return windowPages; };
    hooks.showSessionRescue = [&run, rescueResult](bool ownLayers) {
        ++run.rescueShown;
        run.rescueOfferedOwnLayers = ownLayers;
        return rescueResult;
    };
    hooks.ensureCleanupHelper = [&run] { ++run.helperChecks; };
    run.choices = DecideStartupChoices(facts, hooks);
    return run;
}

// The base for the other facts: the user's primary window, with everything else left at the
// struct's defaults.
StartupChoiceFacts plainStart()
{
    StartupChoiceFacts f;
    f.primary = true;
    return f;
}

// Takes the facts by value, so the caller's set stays as it was. The argument and the "no
// parameters" flag are set together because they must not contradict each other.
StartupChoiceFacts withArgument(StartupChoiceFacts f, const QString &argument)
{
    f.firstArgument = argument;
    f.noCommandLineParameters = argument.isEmpty();
    return f;
}

} // namespace

TEST(StartupChoices, DecisionTable)
{
    StartupChoiceFacts abnormal = plainStart();
    abnormal.lastSessionAbnormal = true;

    // Rows that expect no rescue still carry the answer 1. If the dialog were shown by mistake,
    // that answer would turn on session recovery and the row would fail on more than the call
    // count.
    const struct
    {
        const char *name;
        StartupChoiceFacts facts;
        int tabs, rescueResult;
        bool launcher, recover, quickGroups, rescued;
    } cases[] = {
        { "ordinary start", plainStart(), 3, 2, true, false, false, false },
        { "URL after an abnormal end: no rescue", withArgument(abnormal, QStringLiteral("http://a/")), 3, 1, true,
          false, false, false },
        { "rescue cancelled: the launch mode decides", abnormal, 3, 2, true, false, false, true },
        { "rescue accepted", abnormal, 3, 1, false, true, false, true },
        { "rescue asks for the launcher", abnormal, 3, 4, true, false, false, true },
        { "abnormal end without saved tabs", abnormal, 0, 1, true, false, false, false },
        { "pre-started instance woken without a page", withArgument(abnormal, QStringLiteral("[sfl]")), 2, 1, false,
          true, false, true },
    };
    for (const auto &c : cases) {
        StartupChoiceFacts f = c.facts;
        // The table has no column for the text, so this row is recognised by the start of its
        // name. The name has to keep that prefix.
        if (QByteArray(c.name).startsWith("pre-started"))
            f.text = QStringLiteral("[sfl]");
        const ChoiceRun run = runChoices(f, c.tabs, c.rescueResult);
        EXPECT_EQ(run.choices.showSessionLauncher, c.launcher) << c.name;
        EXPECT_EQ(run.choices.recoverSessions, c.recover) << c.name;
        EXPECT_EQ(run.choices.launchQuickGroups, c.quickGroups) << c.name;
        EXPECT_EQ(run.rescueShown, c.rescued ? 1 : 0) << c.name;
        // In this table the cleanup helper is checked exactly when the rescue is shown. The
        // relaunch case further down checks it without any rescue.
        EXPECT_EQ(run.helperChecks, c.rescued ? 1 : 0) << c.name;
    }

    // An unknown mode falls back to the launcher. "RestPrv" asks for recovery even though the runs
    // below report no saved tabs, so the mode alone decides here.
    const struct
    {
        const char *mode;
        bool launcher, recover, quickGroups;
    } modes[] = {
        { "ShwLnch", true, false, false }, { "RestPrv", false, true, false }, { "DntShwA", false, false, false },
        { "LnchQGs", false, false, true }, { "unknown", true, false, false },
    };
    for (const auto &m : modes) {
        StartupChoiceFacts f = plainStart();
        f.launchMode = QLatin1String(m.mode);
        ChoiceRun run = runChoices(f, 0);
        EXPECT_EQ(run.choices.showSessionLauncher, m.launcher) << m.mode;
        EXPECT_EQ(run.choices.recoverSessions, m.recover) << m.mode;
        EXPECT_EQ(run.choices.launchQuickGroups, m.quickGroups) << m.mode;
        // A second window of the user makes none of these decisions.
        f.primary = false;
        run = runChoices(f, 0);
        // For a further window the launcher stays chosen whatever the mode is, even with
        // "DntShwA", and neither recovery nor quick groups are started.
        EXPECT_TRUE(run.choices.showSessionLauncher) << m.mode;
        EXPECT_FALSE(run.choices.recoverSessions || run.choices.launchQuickGroups) << m.mode;
        EXPECT_EQ(run.rescueShown, 0);
    }

    // Closing with "relaunch the same tabs" restores them once, asking nothing.
    StartupChoiceFacts relaunch = abnormal;
    // Built on the abnormal facts on purpose: with five saved tabs these would normally bring up
    // the rescue, and the relaunch wish has to win over it.
    relaunch.relaunchSameTabs = true;
    const ChoiceRun run = runChoices(relaunch, 5);
    EXPECT_TRUE(run.choices.recoverSessions);
    EXPECT_FALSE(run.choices.showSessionLauncher);
    // Clearing the wish is what makes it work only once; left set, the following start would
    // restore the tabs again.
    EXPECT_TRUE(run.relaunchCleared);
    EXPECT_EQ(run.rescueShown, 0);
    EXPECT_EQ(run.helperChecks, 1);
    // Windows are recovered here although the hook counts no abandoned pages: the relaunch path
    // does not depend on that count.
    EXPECT_TRUE(run.choices.recoverWindows);
}

// Sessions that further browser windows left behind are offered by the primary window's rescue,
// also after a normal end of the primary window itself; declined, they are discarded.
TEST(StartupChoices, AbandonedWindowSessionsAreOfferedByThePrimaryRescue)
{
    StartupChoiceFacts abnormal = plainStart();
    abnormal.lastSessionAbnormal = true;
    StartupChoiceFacts secondary = abnormal;
    secondary.primary = false;

    // The window's own tabs are offered only after an abnormal end that left some. In the first
    // row three own tabs and four window pages exist, but after a normal end only the window pages
    // are offered, so accepting recovers the windows and not the own session.
    const struct
    {
        const char *name;
        StartupChoiceFacts facts;
        int ownTabs, windowPages, rescueResult;
        bool rescued, ownOffered, recoverOwn, recoverWindows, discardWindows;
    } cases[] = {
        { "normal end, a window left pages, accepted", plainStart(), 3, 4, 1, true, false, false, true, false },
        { "normal end, a window left pages, declined", plainStart(), 3, 4, 4, true, false, false, false, true },
        { "abnormal end and a window, accepted", abnormal, 3, 4, 1, true, true, true, true, false },
        { "abnormal end and a window, dialog closed", abnormal, 3, 4, 2, true, true, false, false, true },
        { "the dialog could not be shown: nothing discarded", plainStart(), 3, 4, kRescueResultNotShown, true, false,
          false, false, false },
        { "abnormal end, no window left", abnormal, 3, 0, 1, true, true, true, false, false },
        { "abnormal end without tabs, a window left", abnormal, 0, 4, 1, true, false, false, true, false },
        { "nothing left anywhere", abnormal, 0, 0, 1, false, false, false, false, false },
        { "a further window is never asked", secondary, 3, 4, 1, false, false, false, false, false },
        { "a start with an address is not asked", withArgument(plainStart(), QStringLiteral("http://a/")), 3, 4, 1,
          false, false, false, false, false },
    };
    for (const auto &c : cases) {
        // The fourth argument only repeats its default so that the page count behind it can be
        // given.
        const ChoiceRun run = runChoices(c.facts, c.ownTabs, c.rescueResult, true, c.windowPages);
        EXPECT_EQ(run.rescueShown, c.rescued ? 1 : 0) << c.name;
        EXPECT_EQ(run.rescueOfferedOwnLayers, c.ownOffered) << c.name;
        EXPECT_EQ(run.choices.recoverSessions, c.recoverOwn) << c.name;
        EXPECT_EQ(run.choices.recoverWindows, c.recoverWindows) << c.name;
        // Discarding needs an answer from the user: closing the dialog or choosing the launcher
        // discards the pages, while a dialog that could not be shown leaves them for a later
        // start.
        EXPECT_EQ(run.choices.discardWindows, c.discardWindows) << c.name;
    }
}

TEST(StartupChoices, UpdateNoticeWaitsForAStartWithoutArgument)
{
    // After a wake-up the first argument is "[sfl]" in both cases, so the text decides: with a
    // page in brackets the notice is held back, because the user is waiting for that page.
    const struct
    {
        const char *name;
        QString argument, text;
        bool asked;
    } cases[] = {
        { "no argument", QString(), QString(), true },
        { "an address", QStringLiteral("http://a/"), QString(), false },
        { "woken without a page", QStringLiteral("[sfl]"), QStringLiteral("[sfl]"), true },
        { "woken with a page", QStringLiteral("[sfl]"), QStringLiteral("[sfl][http://a/]<]"), false },
    };
    for (const auto &c : cases) {
        StartupChoiceFacts f = withArgument(plainStart(), c.argument);
        f.text = c.text;
        f.newerVersionOnline = true;
        ChoiceRun run = runChoices(f, 0);
        EXPECT_EQ(run.updateAsked, c.asked ? 1 : 0) << c.name;
        // The stored flag is cleared only when the question was put, so a start with an address
        // keeps the notice for a later one.
        EXPECT_EQ(run.newerCleared, c.asked) << c.name;
        EXPECT_EQ(run.choices.showUpdateCheckPage, c.asked) << c.name;
        // The same facts without a newer version must not ask, whatever the argument is.
        f.newerVersionOnline = false;
        run = runChoices(f, 0);
        EXPECT_EQ(run.updateAsked, 0);
    }
    StartupChoiceFacts f = plainStart();
    f.newerVersionOnline = true;
    // Answering no suppresses the page.
    EXPECT_FALSE(runChoices(f, 0, 2, false).choices.showUpdateCheckPage);
}

// Gives each test the resolved shell folders and the install folder of the test tree.
class StartupFolders : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, before the folders are resolved and the tree is asked for
        // its install folder.
        TempHomeTest::SetUp();
        ResolveShellFolders();
        inst = ShellFolders::withSlash(tree->installDir());
    }
    // Ends with a slash, so tests append file and folder names directly.
    QString inst;
};

TEST_F(StartupFolders, SessionTabsCountTheFirstLayerThatHoldsAny)
{
    const QString kvdat = tree->path(QStringLiteral("kvdat/"));
    EXPECT_EQ(CountAutosavedSessionTabs(kvdat), 0);
    // The first line is a header and does not count, and the last tab counts without a line end:
    // this file holds two. Layer 3 holds four, but the search stops at layer 2.
    writeFile(kvdat + QStringLiteral("zz session - layer 2.tbs"), "header\r\nt1\r\nt2");
    writeFile(kvdat + QStringLiteral("zz session - layer 3.tbs"), "header\r\nt1\r\nt2\r\nt3\r\nt4\r\n");
    EXPECT_EQ(CountAutosavedSessionTabs(kvdat), 2);
    // A layer with only its header holds no tabs and must not end the search, so the result still
    // comes from layer 2. The empty file written next lacks even the header and is passed over in
    // the same way.
    writeFile(kvdat + QStringLiteral("zz session - layer 1.tbs"), "header\r\n");
    EXPECT_EQ(CountAutosavedSessionTabs(kvdat), 2);
    writeFile(kvdat + QStringLiteral("zz session - layer 1.tbs"), QByteArray());
    EXPECT_EQ(CountAutosavedSessionTabs(kvdat), 2);
    // Once layer 1 holds tabs it wins, and the layers are not added up: the result is 3, not 3 and
    // 2.
    writeFile(kvdat + QStringLiteral("zz session - layer 1.tbs"), "header\r\na\r\nb\r\nc\r\n");
    EXPECT_EQ(CountAutosavedSessionTabs(kvdat), 3);
}

TEST_F(StartupFolders, UserListAndMostRecentUser)
{
    // Needs a file system that tells "KVDAT" from "kvdat". The reserved folder names are excluded
    // by exact case, so "KVDAT" counts as a user; "no.user" is left out in spite of its program
    // file, and "empty" because it has none.
    for (const char *folder : { "alice", "KVDAT", "kvdat", "abouts", "no.user", "empty" })
        QDir().mkpath(inst + QLatin1String(folder));
    for (const char *user : { "alice", "KVDAT", "kvdat", "abouts", "no.user" })
        writeFile(inst + QLatin1String(user) + QStringLiteral("/Corvalon"));
    writeFile(inst + QStringLiteral("bob/Corvalon"));
    // The order ignores case; sorting by character code would put "KVDAT" first.
    EXPECT_EQ(BuildUserList(inst), (QStringList { "alice", "bob", "KVDAT" }));

    const QStringList users = { QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol") };
    const QDateTime now = QDateTime::currentDateTime();
    // Filled beforehand so that the check below proves the name is cleared when no user qualifies.
    QString chosen = QStringLiteral("x");
    // A date 7301 days back counts no more than an invalid one, so no user is chosen. The index is
    // then 0, which is also a valid position, so callers need the empty name to tell the cases
    // apart.
    EXPECT_EQ(FindMostRecentUser(users, { QDateTime(), now.addDays(-7301), QDateTime() }, now, &chosen), 0);
    EXPECT_TRUE(chosen.isEmpty());
    // bob and carol share the newest date, and the earlier entry in the list wins.
    EXPECT_EQ(FindMostRecentUser(users, { now.addDays(-3), now.addDays(-1), now.addDays(-1) }, now, &chosen), 1);
    EXPECT_EQ(chosen, QStringLiteral("bob"));

    writeFile(UserDataFolder(QStringLiteral("bob")) + QStringLiteral("kvdat/listhistvis.dt"));
    setDate(UserDataFolder(QStringLiteral("bob")) + QStringLiteral("kvdat/listhistvis.dt"), now.addDays(-2));
    // Only the day is compared, which leaves room for file systems that store times less finely
    // than the clock.
    EXPECT_EQ(UserHistoryDate(QStringLiteral("bob")).date(), now.addDays(-2).date());
    // Without a history file the date is invalid, the value FindMostRecentUser passes over.
    EXPECT_FALSE(UserHistoryDate(QStringLiteral("alice")).isValid());
}

TEST_F(StartupFolders, UserFoldersComeFromTheProgramFolder)
{
    // The last folder of the path names the user and its parent is the install folder. The result
    // is true because the user's data folders do not exist yet; the same call returns false once
    // they have been created.
    const bool firstRun = DeriveUserFolders(inst + QStringLiteral("alice/"));
    EXPECT_TRUE(firstRun);
    EXPECT_EQ(sUserName, QStringLiteral("alice"));
    EXPECT_EQ(sInstallDir, inst);
    EXPECT_EQ(sInstallKvdatDir, inst + QStringLiteral("kvdat/"));
    EXPECT_EQ(sInstallAboutsDir, inst + QStringLiteral("abouts/"));
    // User data lies below the application data folder, not beside the user's program copy.
    const QString data = ShellFolders::applicationData() + QStringLiteral("Corvalon Web Browser/alice/");
    EXPECT_EQ(sUserDataDir, data);
    EXPECT_EQ(sUserKvdatDir, data + QStringLiteral("kvdat/"));
    EXPECT_EQ(sUserTempDir, data + QStringLiteral("kvdat/temp/"));
    EXPECT_EQ(sUserUsedDir, data + QStringLiteral("kvgrf/userico/cached/"));

    CreateUserFolders();
    for (const QString &folder : { sUserTempDir, sUserSrchDir, sUserThbDir, sUserAvatDir, sUserSiteIcoDir, sUserUsedDir,
                                   sWPAutosaveDir, sHarvestedDir, sCapturedDir })
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_FALSE(DeriveUserFolders(inst + QStringLiteral("alice/")));

    // Without an application-data folder nothing becomes relative to the current folder.
    const QString saved = sAppDataDir;
    // With an empty base, a path joined to it would start at "Corvalon Web Browser" and end up
    // wherever the process happens to run. The derived paths must be empty instead.
    sAppDataDir.clear();
    DeriveUserFolders(inst + QStringLiteral("alice/"));
    EXPECT_TRUE(sUserKvdatDir.isEmpty() && sUserDataDir.isEmpty() && sUserTempDir.isEmpty());
    // The base path is global and outlives this test, so it is put back. The check above is an
    // EXPECT, which lets this line run even when it fails.
    sAppDataDir = saved;
}

TEST_F(StartupFolders, LeftoversOfInterruptedWritesAreRemovedFromTheUsersFoldersAndTheRegistrys)
{
    // Has to succeed before the names below are built, because they start with the global folder
    // paths it sets.
    ASSERT_TRUE(DeriveUserFolders(inst + QStringLiteral("alice/")));
    CreateUserFolders();
    // The registry is kept in a file here; its folder is swept too, although it is not one of the
    // user's data folders.
    const QString registry =
        QFileInfo(Registry::hiveFile(Registry::Hive::CurrentUser)).absolutePath() + QLatin1Char('/');
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    // One leftover for each folder: the user's data, the registry and the site icons. All follow
    // the same pattern, a dot, the target's name and ".partial-" with eight characters.
    const QString stale[] = { sUserKvdatDir + ".uprf.ini.partial-0a1b2c3d", registry + ".hkcu.json.partial-0a1b2c3d",
                              sUserSiteIcoDir + ".example.com.ico.partial-0a1b2c3d" };
    for (const QString &file : stale) {
        writeFile(file);
        setDate(file, old);
    }
    const QString fresh = sUserKvdatDir + QStringLiteral(".uprf.ini.partial-9z8y7x6w");
    writeFile(fresh);
    setDate(fresh, QDateTime::currentDateTime()); // as the clock the sweep reads has it

    // Exactly the three files dated an hour back are removed. The fresh one matches the pattern as
    // well, so its age alone saves it, as a file that may still be being written.
    EXPECT_EQ(RemoveStaleWriteLeftovers(), 3);
    for (const QString &file : stale)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fresh));
}

TEST_F(StartupFolders, FirstRunCopiesTheStartFilesAndWritesTheControlValue)
{
    // These files stand for the installed templates. They must exist before the copy, and
    // "readme.md" is there to show that the data folder is copied by selection and not as a whole.
    writeFile(inst + QStringLiteral("Glsm.gm3"), "words");
    writeFile(inst + QStringLiteral("kvdat/thedoe.dat"), "HARMFUL\r\n");
    writeFile(inst + QStringLiteral("kvdat/notify.wav"), "RIFF");
    writeFile(inst + QStringLiteral("kvdat/readme.md"), "not a template");
    writeFile(inst + QStringLiteral("kvdat/srch/Web.sch"), "s");
    writeFile(inst + QStringLiteral("kvdat/srch/More.srch"), "s");
    writeFile(inst + QStringLiteral("kvgrf/globe.ico"), "i");
    writeFile(inst + QStringLiteral("kvgrf/cache/site.ico"), "i");
    // The order matters: deriving sets the target paths, creating makes the folders, and only then
    // can files be copied into them.
    ASSERT_TRUE(DeriveUserFolders(inst + QStringLiteral("alice/")));
    CreateUserFolders();
    CopyFirstRunFiles();

    // The layout changes on the way: icons from "kvgrf/cache" arrive in the user's
    // "kvgrf/userico/cached". Both search extensions, ".sch" and ".srch", are taken.
    for (const QString &file : { sUserDataDir + "Glsm.gm3", sUserKvdatDir + "thedoe.dat", sUserKvdatDir + "notify.wav",
                                 sUserSrchDir + "Web.sch", sUserSrchDir + "More.srch", sUserIconDir + "globe.ico",
                                 sUserUsedDir + "site.ico" })
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sUserKvdatDir + QStringLiteral("readme.md")));
    // Feature control values are kept per program, with the executable as the value's name; 0
    // switches the feature off for that program.
    EXPECT_EQ(Registry::readInteger(Registry::Hive::CurrentUser,
                                    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                                                   "FEATURE_BLOCK_LMZ_SCRIPT"),
                                    QStringLiteral("Corvalon.exe")),
              0);
}

TEST_F(StartupFolders, UpgradeIsOfferedForInstallCopiesMoreThan121SecondsNewer)
{
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    // Builds a pair from offsets in seconds. INT_MIN stands for a missing file and leaves that
    // date invalid.
    const auto pair = [&base](int installOffset, int userOffset) {
        UpgradeFilePair p;
        if (installOffset != INT_MIN)
            p.installDate = base.addSecs(installOffset);
        if (userOffset != INT_MIN)
            p.userDate = base.addSecs(userOffset);
        return p;
    };
    EXPECT_FALSE(NewerProgramFilesInstalled({ pair(100, 0) }));
    // One pair beyond the limit is enough: 100 seconds alone is not, but 130 in the second pair
    // makes the whole list count as newer.
    EXPECT_TRUE(NewerProgramFilesInstalled({ pair(100, 0), pair(130, 0) }));
    EXPECT_FALSE(NewerProgramFilesInstalled({ pair(120, 0) }));
    EXPECT_TRUE(NewerProgramFilesInstalled({ pair(0, INT_MIN) })); // the user's copy is missing
    // A file missing from the install folder gives nothing to upgrade from, whether or not the
    // user has a copy.
    EXPECT_FALSE(NewerProgramFilesInstalled({ pair(INT_MIN, INT_MIN) }));
    EXPECT_FALSE(NewerProgramFilesInstalled({ pair(INT_MIN, 0) }));
    EXPECT_FALSE(NewerProgramFilesInstalled({ pair(-500, 0) }));

    // The browser's pair is the running program file; the others lie in the user's folder.
    const QString user = inst + QStringLiteral("alice/");
    writeFile(inst + QStringLiteral("Corvalon"));
    writeFile(inst + QStringLiteral("CVNCacheMediaTool"));
    writeFile(user + QStringLiteral("CVNCacheMediaTool"));
    // The running program lies outside both folders, and the user's folder gets no "Corvalon" at
    // all. The results below can therefore only come from the path passed in.
    writeFile(tree->path(QStringLiteral("running")));
    setDate(inst + QStringLiteral("Corvalon"), base.addSecs(130));
    setDate(tree->path(QStringLiteral("running")), base);
    setDate(inst + QStringLiteral("CVNCacheMediaTool"), base);
    setDate(user + QStringLiteral("CVNCacheMediaTool"), base);
    QList<UpgradeFilePair> pairs = UpgradeFilePairs(inst, user, tree->path(QStringLiteral("running")));
    // The list has a fixed length. The pairs without files stay in it with invalid dates and do
    // not affect the answer.
    ASSERT_EQ(pairs.size(), 8);
    EXPECT_EQ(pairs.first().name, QStringLiteral("Corvalon"));
    // The program is 130 seconds newer than the running file while the tool's dates are equal, so
    // the first pair alone causes this result. At 100 seconds, below, it no longer does.
    EXPECT_TRUE(NewerProgramFilesInstalled(pairs));
    setDate(inst + QStringLiteral("Corvalon"), base.addSecs(100));
    EXPECT_FALSE(NewerProgramFilesInstalled(UpgradeFilePairs(inst, user, tree->path(QStringLiteral("running")))));
    // The install folder still has the tool, so its absence from the user's folder counts as newer
    // even though the program's own pair is within the limit.
    QFile::remove(user + QStringLiteral("CVNCacheMediaTool"));
    EXPECT_TRUE(NewerProgramFilesInstalled(UpgradeFilePairs(inst, user, tree->path(QStringLiteral("running")))));
}

TEST_F(StartupFolders, AnUpgradedCopyKeepsTheInstalledDateSoAnInstallDatedAheadOfTheClockIsCopiedOnce)
{
    // An install folder whose files are dated a day ahead of the clock (a package built on a
    // machine whose clock was ahead): one upgrade, then nothing newer, or every start would
    // upgrade and restart again.
    const QString user = inst + QStringLiteral("alice/");
    const QDateTime ahead = QDateTime::currentDateTime().addDays(1);
    for (const char *name : { "Corvalon", "CVNCacheMediaTool" }) {
        writeFile(inst + QLatin1String(name), "new");
        setDate(inst + QLatin1String(name), ahead);
        writeFile(user + QLatin1String(name), "old");
        setDate(user + QLatin1String(name), QDateTime::currentDateTime().addDays(-1));
    }
    QStringList replaced;
    QString error;
    ASSERT_TRUE(UpgradeUserProgramFolder(inst, user, &replaced, &error)) << error.toStdString();
    EXPECT_EQ(replaced, (QStringList { QStringLiteral("Corvalon"), QStringLiteral("CVNCacheMediaTool") }));
    // If the copy took the time of copying instead, the install file would still look a day newer,
    // far beyond the limit of about two minutes.
    EXPECT_EQ(QFileInfo(user + QStringLiteral("Corvalon")).lastModified(), QFileInfo(inst + QStringLiteral("Corvalon")).lastModified());
    EXPECT_FALSE(NewerProgramFilesInstalled(UpgradeFilePairs(inst, user, user + QStringLiteral("Corvalon"))));
    // Emptied so that the list shows only what the second run replaces.
    replaced.clear();
    ASSERT_TRUE(UpgradeUserProgramFolder(inst, user, &replaced, &error));
    EXPECT_TRUE(replaced.isEmpty()) << replaced.join(QLatin1Char(' ')).toStdString();
}

TEST_F(StartupFolders, RegistryWriterEnsuresKeysForAnEmptyKindAndLeavesEqualValues)
{
    using Registry::Hive;
    // An empty kind creates the key and writes no value, yet reports success.
    EXPECT_TRUE(WriteRegistryValueByPath(QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvalon\\Keys\\Only"),
                                         QStringLiteral("x"), QString(), 0, QString(), false));
    EXPECT_TRUE(Registry::keyExists(Hive::CurrentUser, QStringLiteral("Software\\Corvalon\\Keys\\Only")));
    EXPECT_FALSE(Registry::valueExists(Hive::CurrentUser, QStringLiteral("Software\\Corvalon\\Keys\\Only"),
                                       QStringLiteral("x")));
    // A root name without a key below it gives nothing to write to and is refused.
    EXPECT_FALSE(WriteRegistryValueByPath(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("x"),
                                          QStringLiteral("integer"), 1, QString(), false));

    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvalon\\Same");
    // "(default)" stands for the key's unnamed value, which is why it is read back with an empty
    // name.
    ASSERT_TRUE(WriteRegistryValueByPath(key, QStringLiteral("(default)"), QStringLiteral("integer"), 5, {}, false));
    EXPECT_EQ(Registry::readInteger(Hive::CurrentUser, QStringLiteral("Software\\Corvalon\\Same"), QString()), 5);
    const QString hive = Registry::hiveFile(Hive::CurrentUser);
    const QDateTime before = QFileInfo(hive).lastModified();
    // Moving the date back a minute makes a rewrite visible. Without it, a second write within the
    // file system's time resolution could leave the same date and go unnoticed.
    setDate(hive, before.addSecs(-60));
    EXPECT_TRUE(WriteRegistryValueByPath(key, QStringLiteral("(default)"), QStringLiteral("integer"), 5, {}, false));
    EXPECT_EQ(QFileInfo(hive).lastModified(), before.addSecs(-60)); // not written again
}
