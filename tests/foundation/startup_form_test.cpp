// The hidden first form and the user chooser, offscreen: the chooser's list and buttons, the
// chooser through the dialog seam, the settings load, the upgrade offer and the wake-up of a
// pre-started instance.
#include "foundation/chooseuser.h"
#include "foundation/copydatamessages.h"
#include "foundation/corvalonmain.h"
#include "foundation/handoverreceivers.h"
#include "foundation/memini.h"
#include "foundation/startupglobals.h"
#include "foundation/userfolders.h"
#include "foundation/windowsearch.h"
#include "platform/modalseam.h"
#include "platform/shellfolders.h"
#include "platform/windirectory.h"
#include "servicefakes.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Reads the caption from the window directory, not from the form. An unlisted handle gives a null
// string, so a test that compares this with an expected caption also proves that the form is
// listed.
QString captionOf(WindowHandle handle)
{
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
        if (w.handle == handle)
            return w.caption;
    return {};
}

// The start-up code keeps its state in globals that outlive a test, so SetUp sets the ones below
// before each test. Globals a test changes beyond these must be put back by the test itself.
class StartupFormTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        inst = ShellFolders::withSlash(tree->installDir());
        // The folder stands for alice's copy and must be set before DeriveUserFolders, which takes
        // it as input. CreateUserFolders comes last because it needs the derived paths.
        sExeDir = inst + QStringLiteral("alice/");
        ResolveShellFolders();
        DeriveUserFolders(sExeDir);
        CreateUserFolders();
        bIsPrimaryInstance = true;
        bLastSessionAbnormal = false;
        bQuitAtStart = false;
        // An empty list means a launch without arguments, which is not the same as the
        // std::nullopt that TearDown passes to end the override.
        SetCommandLineArguments(QStringList());
    }
    void TearDown() override
    {
        SetCommandLineArguments(std::nullopt);
        TempHomeTest::TearDown();
    }
    // Built from the global at each call, so it is valid only once SetUp has derived the user's
    // folders.
    QString settings() const { return sUserKvdatDir + QStringLiteral("uprf.ini"); }

    QString inst;
    // The main window as the hidden form sees it, and the program's start-up services (the
    // process is never ended: the fake counts the endings).
    FakeHandOverServices window;
    FakeStartupServices startup;
};

} // namespace

TEST(StartupChooser, ListSelectionDrivesTheOkButton)
{
    TfrmChooseUser form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Corvalon Users"));
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_EQ(form.size(), QSize(453, 400));
    // The second argument is the zero-based row to preselect: 1 picks bob, and that alone enables
    // the OK button.
    form.FillUsers({ QStringLiteral("alice"), QStringLiteral("bob") }, 1);
    form.FillLabels(QStringLiteral("/home/u/REPORT.CWP"));
    EXPECT_EQ(form.SelectedUser(), QStringLiteral("bob"));
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_EQ(form.lblExplainText->text(), QStringLiteral("Please select a user to open this CorvalWP file:"));
    EXPECT_EQ(form.lblFilename->toolTip(), QStringLiteral("/home/u/REPORT.CWP"));

    form.listviewUsers->clearSelection();
    // The handler is called directly because no mouse event is sent; it must disable the button
    // again when nothing is selected.
    form.listviewUsersClick();
    EXPECT_FALSE(form.btnOK->isEnabled());
    form.listviewUsersDblClick(); // nothing selected: the dialog stays
    // QDialog::Accepted is 1, so a result of 0 shows that the double click did not accept the
    // dialog.
    EXPECT_EQ(form.result(), 0);
    // No click handler runs here: the button has to follow the change of selection by itself.
    form.listviewUsers->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(form.btnOK->isEnabled());
    form.listviewUsersDblClick();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.SelectedUser(), QStringLiteral("alice"));
}

// Three calls meet two queued answers, used in order. The first names an index, the second only
// confirms, and the third finds the queue empty, so the choice names nobody.
TEST(StartupChooser, ScriptedChoiceNamesTheUserOrNobody)
{
    ScriptedDialogs scripted;
    const QStringList users = { QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol") };
    ModalAnswer pick;
    pick.result = 1;
    // Index 2 overrides the initial row 0, so the answer is carol.
    pick.index = 2;
    ModalSeam::pushAnswer(pick);
    EXPECT_EQ(ChooseUserForLaunch(users, 0, QStringLiteral("http://www.example.com/a.html")), QStringLiteral("carol"));
    // Without an index the initial row stands: row 1 gives bob.
    ModalAnswer ok;
    ok.result = 1;
    ModalSeam::pushAnswer(ok);
    EXPECT_EQ(ChooseUserForLaunch(users, 1, QStringLiteral("http://www.example.com/a.html")), QStringLiteral("bob"));
    EXPECT_TRUE(ChooseUserForLaunch(users, 1, QStringLiteral("http://www.example.com/a.html")).isEmpty());

    const QList<ModalRequest> shown = ModalSeam::shown();
    // The call that got no answer is recorded too, hence three requests.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0).title, QStringLiteral("Corvalon Users"));
    EXPECT_EQ(shown.at(0).options, users);
    EXPECT_EQ(shown.at(1).initial, QStringLiteral("bob"));
    EXPECT_EQ(shown.at(0).text,
              QStringLiteral("Please select a user to launch this web page:\rDomain:   "
                             "www.example.com\rPage:   a.html"));
}

TEST_F(StartupFormTest, FormIsListedWithTheLauncherCaptionUntilItNamesItsUser)
{
    TfrmCorvalonMain form;
    // Constructing the form is enough to publish its handle in the global and its entry in the
    // window directory; it is never shown.
    EXPECT_EQ(hCorvalonMainWnd, form.handle());
    EXPECT_EQ(captionOf(form.handle()), QStringLiteral("Corvalon Main"));
    form.SetCaption(QStringLiteral("Corvalon Main     (alice)"));
    EXPECT_EQ(captionOf(form.handle()), QStringLiteral("Corvalon Main     (alice)"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Corvalon Main     (alice)"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(StartupFormTest, SettingsLoadReadsTheStartValuesAndMarksThePrimarySessionOnce)
{
    // The group keys are out of alphabetical order on purpose: the list must keep the order of the
    // file, Second before First.
    WriteTestFile(settings(),
                  "[QGs2Launch]\r\nb=Second\r\na=First\r\n\r\n[Flags]\r\nLnchMod=RestPrv\r\n\r\n"
                  "[absesstrm]\r\nprim=1\r\n\r\n[wonce]\r\nDntShwAFrzSess=1\r\n\r\n");
    int prfLoads = 0;
    // The hook writes into the settings while they are being loaded and returns true; the value
    // must then turn up in the file.
    startup.onLoadPrfKeys = [&prfLoads](TMemIniFile &ini) {
        ++prfLoads;
        ini.WriteString(QStringLiteral("prf"), QStringLiteral("SrBoSzeWdt"), QStringLiteral("123"));
        return true;
    };
    TfrmCorvalonMain form;
    form.LoadStartupSettings();
    // The settings are written behind the start; the program waits for them as it ends.
    WaitForIniWriters();
    EXPECT_EQ(prfLoads, 1);
    EXPECT_EQ(slQuickGroupsToLaunch, (QStringList { "Second", "First" }));
    EXPECT_EQ(sLaunchMode, QStringLiteral("RestPrv"));
    EXPECT_TRUE(bLastSessionAbnormal);
    TMemIniFile after(settings());
    // The mark was 1 before the load and is 1 after it: the old value reports an abnormal end, the
    // new one belongs to the session now starting.
    EXPECT_TRUE(after.ReadBool(QStringLiteral("absesstrm"), QStringLiteral("prim"), false));
    // The default is true, so false can only come from the file: the one-time flag was written
    // back as off, not just removed.
    EXPECT_FALSE(after.ReadBool(QStringLiteral("wonce"), QStringLiteral("DntShwAFrzSess"), true));
    EXPECT_EQ(after.ReadString(QStringLiteral("prf"), QStringLiteral("SrBoSzeWdt"), QString()), QStringLiteral("123"));

    // A pre-started instance reads the session mark only when it is woken.
    WriteTestFile(settings(), "[absesstrm]\r\nprim=1\r\n\r\n");
    startup.onLoadPrfKeys = [](TMemIniFile &) { return false; };
    // The spaces around the marker check that it is still recognised when padded.
    SetCommandLineArguments(QStringList { QStringLiteral(" [sfl] ") });
    bLastSessionAbnormal = true;
    form.LoadStartupSettings();
    WaitForIniWriters();
    EXPECT_FALSE(bLastSessionAbnormal);
    // The rewritten file has no LnchMod, so the mode falls back from RestPrv to ShwLnch.
    EXPECT_EQ(sLaunchMode, QStringLiteral("ShwLnch"));
    // Comparing the whole text shows that this load changed nothing in the file.
    EXPECT_EQ(TMemIniFile(settings()).text(), QStringLiteral("[absesstrm]\r\nprim=1\r\n\r\n"));

    // A second window of the user leaves the mark to the primary one.
    SetCommandLineArguments(QStringList());
    bIsPrimaryInstance = false;
    // Preset to true so that the false below must come from the load, although the file still
    // holds prim=1.
    bLastSessionAbnormal = true;
    form.LoadStartupSettings();
    EXPECT_FALSE(bLastSessionAbnormal);
    EXPECT_EQ(startup.endings, 0);
}

TEST_F(StartupFormTest, UpgradeOfferGoesOnWhenTheUpdaterCannotRun)
{
    ScriptedDialogs scripted;
    WriteTestFile(settings(), "[prf]\r\nnVrAv4DlgTu=1\r\n\r\n");
    TfrmCorvalonMain form;

    // Nothing newer installed: no question.
    EXPECT_FALSE(form.CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption());
    EXPECT_TRUE(ModalSeam::shown().isEmpty());

    // A newer program in the install folder; the user's copy lacks it.
    WriteTestFile(inst + QStringLiteral("CVNCacheMediaTool"), "new");
    ModalAnswer no;
    // 7 is the No of a Windows message box, and 6 further down is the Yes.
    no.result = 7;
    ModalSeam::pushAnswer(no);
    EXPECT_FALSE(form.CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption());
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_EQ(ModalSeam::shown().at(0).title, QStringLiteral("Corvalon - Newer Version of Corvalon Detected"));
    TMemIniFile ini(settings());
    // The defaults here are the opposite of what is expected, so both values must have been
    // stored: declining clears the flag and records today's date.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("prf"), QStringLiteral("nVrAv4DlgTu"), true));
    EXPECT_EQ(ini.ReadDate(QStringLiteral("prf"), QStringLiteral("dLsVupCk3"), QDate()), QDate::currentDate());

    // Yes without an updater to run: the person hears of it and the browser starts as it is.
    ModalAnswer yes;
    yes.result = 6;
    ModalSeam::pushAnswer(yes);
    EXPECT_FALSE(form.CheckForNewerVersionOfUserExesInstalledAndGiveUserUpgradeNowOption());
    // One request from the No round, then the question and the failure message of this round.
    // Today's date in the settings did not hold the second question back.
    ASSERT_EQ(ModalSeam::shown().size(), 3);
    EXPECT_TRUE(ModalSeam::shown().at(2).text.contains(QStringLiteral("Could not find or could not run CVNUpdater)")));
    EXPECT_FALSE(bQuitAtStart);
    EXPECT_EQ(startup.endings, 0);
}

TEST_F(StartupFormTest, WokenInstanceNamesItselfAndShowsTheMainWindowWithItsPage)
{
    ScriptedDialogs scripted;
    SetCommandLineArguments(QStringList { QStringLiteral("[sfl]") });
    bool shown = false;
    // The callbacks refer to locals of the test, which are declared before the form and so outlive
    // it.
    window.onTfrmBrowserVisible = [&shown] { return shown; };
    window.onShowTfrmBrowser = [&shown] { shown = true; };
    TfrmCorvalonMain form;
    form.SetCaption(QStringLiteral("Corvalon Main [sfl]     (alice)"));
    form.FormShow();
    // Runs the event loop for a moment, so that a show merely postponed by FormShow would be
    // noticed.
    QTest::qWait(60);
    EXPECT_FALSE(shown); // a pre-started instance waits

    // The wake-up comes to the form's own entry in the window directory.
    EXPECT_EQ(SendCopyDataText(QStringLiteral("[sfl][http://a.example/]<]"), form.handle()), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(captionOf(form.handle()), QStringLiteral("Corvalon Main     (alice)"));
    EXPECT_TRUE(bPendingSflFirstPage);
    EXPECT_EQ(sPendingCopyDataWord, QStringLiteral("http://a.example/"));
    // SetUp does not reset these two, so a later test would find a page still pending.
    bPendingSflFirstPage = false;
    sPendingCopyDataWord.clear();
}

TEST_F(StartupFormTest, OrdinaryShowMakesTheChoicesThenShowsTheMainWindow)
{
    ScriptedDialogs scripted;
    int shows = 0;
    // Starts at -1 so that a window never shown differs from one shown before any dialog, which
    // would give 0.
    qsizetype dialogsBeforeShow = -1;
    window.onTfrmBrowserVisible = [&shows] { return shows > 0; };
    window.onShowTfrmBrowser = [&shows, &dialogsBeforeShow] {
        ++shows;
        dialogsBeforeShow = ModalSeam::shown().size();
    };
    bool newer = true;
    // The preference lives in the local variable, which the setter below changes; other keys read
    // as false.
    startup.onPrfBool = [&newer](const QString &key) { return key == QLatin1String("nVrAv4DlgTu") && newer; };
    startup.onSetPrfBool = [&newer](const QString &key, bool value) {
        if (key == QLatin1String("nVrAv4DlgTu"))
            newer = value;
    };
    ModalAnswer yes;
    yes.result = 6;
    ModalSeam::pushAnswer(yes);
    bShowUpdateCheckPage = false;
    sLaunchMode = QStringLiteral("LnchQGs");
    bLaunchQuickGroupsAtStart = false;

    TfrmCorvalonMain form;
    form.FormShow();
    // The window shows as the handler ends, with no wait, once the choices were made.
    EXPECT_EQ(shows, 1);
    // Counted at the moment of showing: 1 means the question had already been asked.
    EXPECT_EQ(dialogsBeforeShow, 1);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_EQ(ModalSeam::shown().at(0).title, QStringLiteral("Corvalon - Update Announcement"));
    EXPECT_TRUE(bShowUpdateCheckPage);
    EXPECT_FALSE(newer);
    // The flag is cleared in the settings file as well as through the preference service.
    EXPECT_FALSE(TMemIniFile(settings()).ReadBool(QStringLiteral("prf"), QStringLiteral("nVrAv4DlgTu"), true));
    EXPECT_TRUE(bLaunchQuickGroupsAtStart);
    EXPECT_FALSE(bShowSessionLauncherAtStart);
    bShowUpdateCheckPage = false;
    bLaunchQuickGroupsAtStart = false;
    sLaunchMode = QStringLiteral("ShwLnch");
}

TEST_F(StartupFormTest, CloseWaitsForTheMainWindowsCloseRequestAndSkinChangesReachTheWindow)
{
    int ticks = 5;
    int adjustments = 0;
    window.onCloseRequestTicksLeft = [&ticks] { return ticks; };
    window.onAdjustExcludedControlColorsForNewSkin = [&adjustments] { ++adjustments; };
    {
        TfrmCorvalonMain form;
        EXPECT_FALSE(form.FormCloseQuery()); // the main window's close request is counting down
        // A count of 5 refuses the close, while the negative value lets it through.
        ticks = -9;
        EXPECT_TRUE(form.FormCloseQuery());
        form.SkinData1SkinChanged();
        EXPECT_EQ(adjustments, 1);
    }
    // Without a main window nothing holds the form back.
    SetHandOverServices(nullptr);
    // Back to the count that refused the close above: a form still asking the fake would be held
    // back again.
    ticks = 5;
    TfrmCorvalonMain form;
    EXPECT_TRUE(form.FormCloseQuery());
    form.SkinData1SkinChanged();
    EXPECT_EQ(adjustments, 1);
}
