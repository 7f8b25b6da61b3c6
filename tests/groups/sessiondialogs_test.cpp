// The start-up choice behind the session dialogs as plain values: the launch mode of each radio
// button, what closing either dialog writes to uprf.ini and launches, the session info read
// from the group files, and the rows the launch lists hold.
#include "foundation/memini.h"
#include "foundation/startupglobals.h"
#include "groups/qgroupfile.h"
#include "groups/sessiondialogs.h"
#include "platform/atomicfile.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace SessionLaunch;

namespace {

// A group file: header, then one page per (title, url).
void WriteGroup(const QString &dir, const QString &name, const QList<std::pair<QString, QString>> &pages)
{
    // The time in the header is the current one, so no test compares whole files. An empty page
    // list gives a file with nothing but its header, which the tests use for a group without
    // pages.
    QStringList lines { QGroupFile::BuildHeaderLine(QStringLiteral("General"), QDateTime::currentDateTime()) };
    for (const auto &[title, url] : pages) {
        QGroupFile::TPageFields fields;
        fields.title = title;
        fields.url = url;
        lines << QGroupFile::BuildPageLine(fields);
    }
    // A failed ASSERT returns from this helper alone: the calling test is marked as failed but
    // runs on with the group file absent.
    ASSERT_TRUE(writeFileAtomically(QDir(dir).filePath(name + QStringLiteral(".tbs")), QGroupFile::JoinLines(lines)));
}

// Builds launch rows from the names. `checked` may be shorter than `names`, since QList::value()
// gives false past the end: { true } checks just the first row, and {} checks none.
QList<TLaunchListRow> Rows(const QStringList &names, const QList<bool> &checked)
{
    QList<TLaunchListRow> rows;
    for (qsizetype i = 0; i < names.size(); ++i) {
        TLaunchListRow row;
        row.name = names.at(i);
        // A filler count; the close tests that use these rows expect nothing that depends on it.
        row.pages = 2;
        row.checked = checked.value(i);
        rows << row;
    }
    return rows;
}

// The [QGs2Launch] entries of a settings file as "key=value".
QStringList LaunchEntries(const TMemIniFile &ini)
{
    // The entries keep the order in which ReadSection returns the keys, so comparing the list
    // checks order as well as content. A section without keys gives an empty list.
    QStringList entries;
    for (const QString &key : ini.ReadSection(QStringLiteral("QGs2Launch")))
        entries << key + u'=' + ini.ReadString(QStringLiteral("QGs2Launch"), key, QString());
    return entries;
}

} // namespace

// Checks both directions of the mapping between the stored text and the radio button, including
// text that matches no mode.
TEST(SessionLaunchModes, RadioButtonsAndStoredModes)
{
    const struct
    {
        QString stored;
        TLaunchRadio radio;
        QString written;
    } cases[] = {
        { QStringLiteral("LnchQGs"), TLaunchRadio::LaunchGroups, QStringLiteral("LnchQGs") },
        { QStringLiteral("RestPrv"), TLaunchRadio::RestorePrevious, QStringLiteral("RestPrv") },
        { QStringLiteral("DntShwA"), TLaunchRadio::NormalSession, QStringLiteral("DntShwA") },
        { QStringLiteral("ShwLnch"), TLaunchRadio::ShowLauncher, QStringLiteral("ShwLnch") },
        // Anything else shows the launcher, and is written back as its own value.
        { QString(), TLaunchRadio::ShowLauncher, QStringLiteral("ShwLnch") },
        { QStringLiteral("restprv"), TLaunchRadio::ShowLauncher, QStringLiteral("ShwLnch") },
        { QStringLiteral("xyz"), TLaunchRadio::ShowLauncher, QStringLiteral("ShwLnch") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(RadioForLaunchMode(c.stored), c.radio);
        // The round trip shows what a stored value turns into once it is written again: "xyz"
        // selects ShowLauncher, which is written as "ShwLnch". The lower-case "restprv" goes the
        // same way, because the match is case-sensitive.
        EXPECT_EQ(LaunchModeForRadio(RadioForLaunchMode(c.stored)), c.written);
    }
}

// Closing the session dialog in each state, carried out on a settings file that already names
// a group to launch.
TEST(SessionLaunchClose, SessionDialogWritesAndLaunches)
{
    // The position in this list becomes the key in [QGs2Launch]: with Alpha and delta checked, the
    // entries are "0=Alpha" and "3=delta", and the unchecked rows leave gaps in the numbering.
    const QStringList names { QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma"),
                              QStringLiteral("delta") };
    const struct
    {
        const char *what;
        // Filled by position: the dialog kind (1 the abnormal-end question, 2 the launcher),
        // launch the checked groups, store the launch mode, store the checked list, the selected
        // radio button, the rows, and the name of a double-clicked group. The three bools are easy
        // to swap without a compile error, so keep their order when adding a case.
        TLaunchCloseState state;
        QString launchMode; // LnchMod afterwards
        // Changes just when the list is stored. Storing replaces the whole section, so "0=Old"
        // goes even when no row is checked and the section ends up empty.
        QStringList entries; // [QGs2Launch] afterwards
        // Three results are possible: the old list stays if the dialog changed nothing, the
        // checked or double-clicked names replace it on a launch, and it is emptied if something
        // was chosen but no group is to be launched. A double-click on Gamma gives just Gamma,
        // whatever rows are checked.
        QStringList launchList; // slQuickGroupsToLaunch afterwards
        // True just in the cases that leave a group to launch; asking for a launch with no row
        // checked keeps it false.
        bool launchPending;
    } cases[] = {
        { "the abnormal-end question changes nothing",
          { 1, true, true, true, TLaunchRadio::NormalSession, Rows(names, { true }), QStringLiteral("Alpha") },
          QStringLiteral("ShwLnch"),
          { QStringLiteral("0=Old") },
          { QStringLiteral("Old") },
          false },
        { "closed as it was shown",
          { 2, false, false, false, TLaunchRadio::ShowLauncher, Rows(names, { true, true }), {} },
          QStringLiteral("ShwLnch"),
          { QStringLiteral("0=Old") },
          { QStringLiteral("Old") },
          false },
        { "two groups launched and saved",
          { 2, true, false, true, TLaunchRadio::ShowLauncher, Rows(names, { true, false, false, true }), {} },
          QStringLiteral("ShwLnch"),
          { QStringLiteral("0=Alpha"), QStringLiteral("3=delta") },
          { QStringLiteral("Alpha"), QStringLiteral("delta") },
          true },
        { "launched with none checked",
          { 2, true, false, false, TLaunchRadio::ShowLauncher, Rows(names, {}), {} },
          QStringLiteral("ShwLnch"),
          { QStringLiteral("0=Old") },
          {},
          false },
        { "launched without saving the list",
          { 2, true, false, false, TLaunchRadio::ShowLauncher, Rows(names, { false, false, true }), {} },
          QStringLiteral("ShwLnch"),
          { QStringLiteral("0=Old") },
          { QStringLiteral("Gamma") },
          true },
        { "only the radio changed to restore, then a normal session",
          { 2, false, true, false, TLaunchRadio::RestorePrevious, Rows(names, { false, true }), {} },
          QStringLiteral("RestPrv"),
          { QStringLiteral("0=Old") },
          {},
          false },
        { "the list saved, nothing launched",
          { 2, false, false, true, TLaunchRadio::ShowLauncher, Rows(names, { false, true, true }), {} },
          QStringLiteral("ShwLnch"),
          { QStringLiteral("1=beta"), QStringLiteral("2=Gamma") },
          {},
          false },
        { "the list saved with none checked",
          { 2, false, false, true, TLaunchRadio::ShowLauncher, Rows(names, {}), {} },
          QStringLiteral("ShwLnch"),
          {},
          {},
          false },
        { "a double-click launches its group",
          { 2, false, false, false, TLaunchRadio::ShowLauncher, Rows(names, { true }), QStringLiteral("Gamma") },
          QStringLiteral("ShwLnch"),
          { QStringLiteral("0=Old") },
          { QStringLiteral("Gamma") },
          true },
        { "a double-click launches its group while the settings change too",
          { 2, false, true, true, TLaunchRadio::LaunchGroups, Rows(names, { false, true }), QStringLiteral("Gamma") },
          QStringLiteral("LnchQGs"),
          { QStringLiteral("1=beta") },
          { QStringLiteral("Gamma") },
          true },
    };
    // One folder serves all cases, so each round must put the file and the globals back to the
    // same start.
    TempUserTree tree;
    // The trailing slash is needed, because file names are appended to `dir` without a separator.
    const QString dir = tree.path(QStringLiteral("kvdat/"));
    QDir().mkpath(dir);
    const QString prefs = dir + QStringLiteral("uprf.ini");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The sections around the launch settings are there to show that a save leaves unrelated
        // keys alone. "Old" matches none of the rows, so an entry that survives can be told from
        // one written by the case.
        ASSERT_TRUE(writeFileAtomically(
            prefs, "[prf]\r\nbctls=1\r\n[Flags]\r\nLnchMod=ShwLnch\r\n[QGs2Launch]\r\n0=Old\r\n[Other]\r\nx=1\r\n"));
        // These globals outlive a round. They are set to agree with the file just written, so that
        // a case that changes nothing can be recognised by both still holding the old values.
        sLaunchMode = QStringLiteral("ShwLnch");
        slQuickGroupsToLaunch = QStringList { QStringLiteral("Old") };
        bLaunchQuickGroupsAtStart = false;

        // RestoreSessCloseQuery turns the dialog's state into an outcome, and ApplyLaunchOutcome
        // carries it out on uprf.ini in `dir` and on the globals. The checks below therefore cover
        // the two together.
        ApplyLaunchOutcome(dir, RestoreSessCloseQuery(c.state));

        // Read after the outcome is applied, so the checks see what reached the disk and not just
        // what the globals hold.
        const TMemIniFile ini(prefs);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Flags"), QStringLiteral("LnchMod"), QString()), c.launchMode);
        EXPECT_EQ(sLaunchMode, c.launchMode);
        EXPECT_EQ(LaunchEntries(ini), c.entries);
        EXPECT_EQ(slQuickGroupsToLaunch, c.launchList);
        EXPECT_EQ(bLaunchQuickGroupsAtStart, c.launchPending);
        // The rest of the file stays.
        EXPECT_EQ(ini.ReadString(QStringLiteral("prf"), QStringLiteral("bctls"), QString()), QStringLiteral("1"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("x"), QString()), QStringLiteral("1"));
    }
}

// Closes the Launch Settings dialog twice on the same file, first without saving and then with it.
// The first close must leave everything as it was, or the second would start from a different
// state.
TEST(SessionLaunchClose, LaunchSettingsChangeOnlyWhenSaved)
{
    const QList<TLaunchListRow> rows =
        Rows({ QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma") }, { false, true, true });
    TempUserTree tree;
    const QString dir = tree.path(QStringLiteral("kvdat/"));
    QDir().mkpath(dir);
    const QString prefs = dir + QStringLiteral("uprf.ini");
    // Kept as bytes so that the close without saving can be checked against the exact file
    // content, line ends included.
    const QByteArray before = "[Flags]\r\nLnchMod=RestPrv\r\n[QGs2Launch]\r\n0=Alpha\r\n";
    ASSERT_TRUE(writeFileAtomically(prefs, before));
    sLaunchMode = QStringLiteral("RestPrv");
    slQuickGroupsToLaunch = QStringList { QStringLiteral("Alpha") };
    bLaunchQuickGroupsAtStart = false;

    // False means the dialog was closed without saving. The radio button and the rows both differ
    // from the stored values here, so a stray write would show up in the file or the globals.
    ApplyLaunchOutcome(dir, LaunchSettingsCloseQuery(false, TLaunchRadio::NormalSession, rows));
    EXPECT_EQ(readWholeFile(prefs), before);
    EXPECT_EQ(sLaunchMode, QStringLiteral("RestPrv"));
    EXPECT_EQ(slQuickGroupsToLaunch, QStringList { QStringLiteral("Alpha") });

    // With saving, beta and Gamma are checked at positions 1 and 2, so their entries replace
    // "0=Alpha".
    ApplyLaunchOutcome(dir, LaunchSettingsCloseQuery(true, TLaunchRadio::LaunchGroups, rows));
    const TMemIniFile ini(prefs);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Flags"), QStringLiteral("LnchMod"), QString()), QStringLiteral("LnchQGs"));
    EXPECT_EQ(LaunchEntries(ini), (QStringList { QStringLiteral("1=beta"), QStringLiteral("2=Gamma") }));
    EXPECT_EQ(sLaunchMode, QStringLiteral("LnchQGs"));
    // Here the saved names also become the list in memory, unlike the session dialog, where saving
    // the list without launching leaves it empty.
    EXPECT_EQ(slQuickGroupsToLaunch, (QStringList { QStringLiteral("beta"), QStringLiteral("Gamma") }));
    // The settings are for the next start: nothing is launched now.
    EXPECT_FALSE(bLaunchQuickGroupsAtStart);
}

TEST(SessionLaunchClose, UnwritableSettingsStillCarryOutTheChoice)
{
    TempUserTree tree;
    // The settings "file" is a folder: the write fails, the launch still happens.
    const QString dir = tree.path(QStringLiteral("kvdat/"));
    // mkpath creates the missing parents too, so this one call makes both the data folder and the
    // folder that takes the place of the file.
    QDir().mkpath(dir + QStringLiteral("uprf.ini"));
    // Asks for everything at once: launch, store the mode and store the list. Both stores need the
    // file that cannot be written.
    TLaunchCloseState state {
        2, true, true, true, TLaunchRadio::LaunchGroups, Rows({ QStringLiteral("Alpha") }, { true }), {}
    };
    // Emptied first, so that the Alpha found below must come from this call.
    slQuickGroupsToLaunch.clear();
    bLaunchQuickGroupsAtStart = false;
    ApplyLaunchOutcome(dir, RestoreSessCloseQuery(state));
    EXPECT_EQ(slQuickGroupsToLaunch, QStringList { QStringLiteral("Alpha") });
    EXPECT_TRUE(bLaunchQuickGroupsAtStart);
    EXPECT_EQ(sLaunchMode, QStringLiteral("LnchQGs"));
    // The failed write must not have replaced the folder with a file.
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("uprf.ini")).isDir());
}

TEST(SessionInfo, TitlesOfAGroup)
{
    // Page lines come from the same builder that writes group files, so the cases follow the real
    // line format and not a copy of it.
    auto page = [](const QString &title, const QString &url) {
        QGroupFile::TPageFields fields;
        fields.title = title;
        fields.url = url;
        return QGroupFile::BuildPageLine(fields);
    };
    // The first line of a group is its header and gives no title, as the "header only" case shows.
    const QString header = QGroupFile::BuildHeaderLine(QStringLiteral("General"), QDateTime::currentDateTime());
    const struct
    {
        const char *what;
        QStringList lines;
        QStringList titles;
    } cases[] = {
        { "header only", { header }, {} },
        { "a titled page",
          { header, page(QStringLiteral(" News  "), QStringLiteral("http://a.example/")) },
          { QStringLiteral("        -   News") } },
        { "untitled",
          { header, page(QString(), QStringLiteral("http://a.example/")) },
          { QStringLiteral("        -   (untitled page)") } },
        { "double ampersands",
          { header, page(QStringLiteral("Q && A"), QStringLiteral("http://a.example/")) },
          { QStringLiteral("        -   Q & A") } },
        { "blank pages left out",
          { header, page(QStringLiteral("Blank"), QStringLiteral("about:blank")),
            page(QStringLiteral("Nothing"), QString()),
            page(QStringLiteral("Kept"), QStringLiteral("http://b.example/")), QString() },
          { QStringLiteral("        -   Kept") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each title is trimmed and put behind a 12-character lead of eight blanks, a dash and
        // three blanks. A doubled ampersand becomes a single one. A page counts as blank by its
        // url, empty or about:blank, even when it has a title, and an empty line is skipped as
        // well.
        EXPECT_EQ(FillStringListWithQGroupTitles(c.lines), c.titles);
    }
}

// The limit is 55 UTF-16 units, not counting the dots: 55 pass unchanged, while 56 become 55 plus
// "...", 58 in all.
TEST(SessionInfo, LongLinesAreCut)
{
    // Takes two units but must not be split. After 53 letters it ends exactly at 55 and stays;
    // after 54 it would straddle the cut, so the line ends at 54 letters before the dots.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const struct
    {
        QString line;
        QString shown;
    } cases[] = {
        { QString(55, u'a'), QString(55, u'a') },
        { QString(56, u'a'), QString(55, u'a') + QStringLiteral("...") },
        { QString(53, u'a') + emoji, QString(53, u'a') + emoji },
        { QString(53, u'a') + emoji + u'b', QString(53, u'a') + emoji + QStringLiteral("...") },
        // A pair across the cut is left out whole.
        { QString(54, u'a') + emoji, QString(54, u'a') + QStringLiteral("...") },
    };
    // The length is printed on failure because these cases carry no description, and it tells most
    // of them apart.
    for (const auto &c : cases)
        EXPECT_EQ(SessionInfoLine(c.line), c.shown) << c.line.size();
}

TEST(SessionInfo, ReadFromTheDataFolder)
{
    TempUserTree tree;
    const QString dir = tree.path(QStringLiteral("kvdat/"));
    QDir().mkpath(dir);
    // With the 12-character lead the title makes a line of 72 characters, so the cut leaves 43
    // characters of the title.
    const QString sixty = QStringLiteral("0123456789").repeated(6);
    // A layer without pages still gets its heading in the info text but adds nothing to the page
    // count.
    WriteGroup(dir, QStringLiteral("zz session - layer 1"), {});
    WriteGroup(
        dir, QStringLiteral("zz session - layer 2"),
        { { sixty, QStringLiteral("http://a.example/") }, { QStringLiteral("Short"), QStringLiteral("about:blank") } });
    WriteGroup(dir, QStringLiteral("zz session - layer 3"),
               { { QStringLiteral("Third"), QStringLiteral("http://c.example/") } });
    // The previous generation of the session must appear neither in the info text nor among the
    // rows.
    WriteGroup(dir, QStringLiteral("zz session, previous - layer 1"),
               { { QStringLiteral("Old"), QStringLiteral("http://o/") } });
    WriteGroup(dir, QStringLiteral("( Holding Tank )"), { { QStringLiteral("Held"), QStringLiteral("http://h/") } });
    // Written before Alpha, so the order expected below cannot simply be the order of creation.
    WriteGroup(dir, QStringLiteral("beta"), { { QStringLiteral("b"), QStringLiteral("http://b/") } });
    WriteGroup(dir, QStringLiteral("Alpha"),
               { { QStringLiteral("a"), QStringLiteral("http://a/") },
                 { QStringLiteral("a2"), QStringLiteral("http://a2/") } });
    WriteGroup(dir, QStringLiteral("gamma"), {});

    const TSessionDialogData data = ReadSessionDialogData(dir);
    // The 60-character title: its line (eight blanks, a dash, a blank and two more blanks
    // first) cut to 55 characters and "...".
    const QString cut = (QStringLiteral("        -   ") + sixty).left(55) + QStringLiteral("...");
    EXPECT_EQ(data.sSessionInfo,
              QStringLiteral("Previous session:") + QStringLiteral("\r\r    Autosaved on Layer 1 - \r") +
                  QStringLiteral("\r\r    Autosaved on Layer 2 - \r") + cut + QStringLiteral("\r") +
                  QStringLiteral("\r\r    Autosaved on Layer 3 - \r") + QStringLiteral("        -   Third\r"));
    // The long title on layer 2 and "Third" on layer 3; the about:blank page is not counted.
    EXPECT_EQ(data.iSessionPageCount, 2);
    // With pages to show, the message is the info text behind one more line break. A count of 0
    // replaces the text with a fixed sentence, so the bare heading is not shown.
    EXPECT_EQ(SessionInfoMessage(data.sSessionInfo, data.iSessionPageCount), u'\r' + data.sSessionInfo);
    EXPECT_EQ(SessionInfoMessage(QStringLiteral("Previous session:"), 0),
              QStringLiteral("\r\rThere were no autosaved pages/tabs in your previous session."));

    // Rows: by name whatever the letter case, without session and holding-tank groups.
    QStringList names;
    QList<int> pages;
    for (const TLaunchListRow &row : data.rows) {
        names << row.name;
        pages << row.pages;
    }
    EXPECT_EQ(names, (QStringList { QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma") }));
    // Gamma has no pages and still gets a row.
    EXPECT_EQ(pages, (QList<int> { 2, 1, 0 }));

    // The Launch Settings list: the same groups, every row with image 1.
    const QList<TLaunchListRow> settingsRows = LaunchSettingsRows(dir);
    // Stops the test on a wrong size; with an empty list the loop below would pass without
    // checking anything.
    ASSERT_EQ(settingsRows.size(), 3);
    for (const TLaunchListRow &row : settingsRows) {
        EXPECT_FALSE(IsLeftOutOfLaunchList(row.name)) << row.name.toStdString();
        EXPECT_EQ(row.imageIndex, 1);
    }

    // A further window's session is no launch row and is listed only when the rescue offers it,
    // after the primary's layers or alone.
    WriteGroup(dir, QStringLiteral("zz session - layer 2 (window 3)"),
               { { QStringLiteral("Other"), QStringLiteral("http://w3/") } });
    const TSessionDialogData plain = ReadSessionDialogData(dir);
    EXPECT_EQ(plain.sSessionInfo, data.sSessionInfo);
    EXPECT_EQ(plain.rows.size(), 3);
    const QString window3 =
        QStringLiteral("\r\r    Browser window 3, autosaved on Layer 2 - \r") + QStringLiteral("        -   Other\r");
    // The second argument says whether the primary's layers are included, and the list gives the
    // numbers of the further windows. Window 3 adds one page to the primary's two, hence 3.
    const TSessionDialogData both = ReadSessionDialogData(dir, true, { 3 });
    EXPECT_EQ(both.sSessionInfo, data.sSessionInfo + window3);
    EXPECT_EQ(both.iSessionPageCount, 3);
    const TSessionDialogData windowOnly = ReadSessionDialogData(dir, false, { 3 });
    EXPECT_EQ(windowOnly.sSessionInfo, QStringLiteral("Previous session:") + window3);
    EXPECT_EQ(windowOnly.iSessionPageCount, 1);
}

// Session names are matched whatever their letter case, and the holding tank's name, parentheses
// included, anywhere in the name. A similar start is not enough: "zz sessions" stays in the list,
// and so does "Holding Tank" without its parentheses.
TEST(SessionInfo, LaunchListsLeaveOutReservedNames)
{
    const struct
    {
        QString name;
        bool leftOut;
    } cases[] = {
        { QStringLiteral("zz session - layer 2"), true }, { QStringLiteral("zz session, previous - layer 3"), true },
        { QStringLiteral("( Holding Tank )"), true },     { QStringLiteral("My ( Holding Tank ) copy"), true },
        { QStringLiteral("ZZ Session - Layer 1"), true }, { QStringLiteral("zz sessions"), false },
        { QStringLiteral("Holding Tank"), false },        { QStringLiteral("News"), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsLeftOutOfLaunchList(c.name), c.leftOut) << c.name.toStdString();
}
