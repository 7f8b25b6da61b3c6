// The session dialogs reached from a real main window: the Session Launcher through the
// QuickGroups module and through the end of the start-up, answered by the scripted modal seam.
#include "support/browserfixture.h"

#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/sessiondialogs.h"
#include "platform/atomicfile.h"

using namespace SessionLaunch;

namespace {

// Gives each test a data folder with five one-page groups, written before the test creates its
// window. The tests call writePrefs, then setLaunchChoice, then create(), so the launch choice is
// on disk by the time the browser exists.
class SessionDialogWindowTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        // Three groups belong in the launch lists, where they sort as alpha, News, Work at
        // positions 0, 1 and 2. The last two names are reserved and must be left out.
        for (const QString &name : { QStringLiteral("News"), QStringLiteral("alpha"), QStringLiteral("Work"),
                                     QStringLiteral("zz session - layer 1"), QStringLiteral("( Holding Tank )") }) {
            QGroupFile::TPageFields fields;
            fields.title = name;
            fields.url = QStringLiteral("http://a.example/");
            const QStringList lines { QGroupFile::BuildHeaderLine(QStringLiteral("General"),
                                                                  QDateTime::currentDateTime()),
                                      QGroupFile::BuildPageLine(fields) };
            ASSERT_TRUE(
                writeFileAtomically(sUserKvdatDir + name + QStringLiteral(".tbs"), QGroupFile::JoinLines(lines)));
        }
    }

    // Each entry is "key=value", split at the first equals sign: "2=Work" stores Work under key 2.
    // Keys already in the section are not removed.
    void setLaunchChoice(const QString &mode, const QStringList &entries)
    {
        ChangeIniFileLocked(prefsPath(), [&](TMemIniFile &ini) {
            ini.WriteString(QStringLiteral("Flags"), QStringLiteral("LnchMod"), mode);
            for (const QString &entry : entries)
                ini.WriteString(QStringLiteral("QGs2Launch"), entry.section(u'=', 0, 0), entry.section(u'=', 1));
            return true;
        });
    }

    // Opens the file anew on each call, so it shows what is stored at that moment.
    QStringList launchEntries() const
    {
        const TMemIniFile ini(prefsPath());
        QStringList entries;
        for (const QString &key : ini.ReadSection(QStringLiteral("QGs2Launch")))
            entries << key + u'=' + ini.ReadString(QStringLiteral("QGs2Launch"), key, QString());
        return entries;
    }
};

// Sets the result alone; a test fills in the paths, the index or the check mark where the dialog
// needs them.
ModalAnswer Answer(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

} // namespace

TEST_F(SessionDialogWindowTest, LauncherThroughTheModuleReturnsItsResultAndSetsTheLaunch)
{
    writePrefs({});
    // Work starts out checked, which is why the launch below yields alpha and Work although the
    // answer names just alpha.
    setLaunchChoice(QStringLiteral("ShwLnch"), { QStringLiteral("2=Work") });
    create();
    const QString caption = QStringLiteral("Corvalon Session Launcher   (tester)");

    // An answer must be queued before the call that shows the dialog, as the call returns with the
    // dialog already answered.
    ModalSeam::pushAnswer(Answer(kSessDlgOK));
    EXPECT_EQ(browser->Groups->ShowRestoreSessionDialog(caption, 2), kSessDlgOK);
    EXPECT_EQ(ModalSeam::shown().last().title, caption);
    // The launcher lists no session or holding-tank group, by name.
    EXPECT_EQ(ModalSeam::shown().last().options,
              (QStringList { QStringLiteral("alpha"), QStringLiteral("News"), QStringLiteral("Work") }));
    EXPECT_FALSE(bLaunchQuickGroupsAtStart);

    ModalAnswer launch = Answer(kSessDlgYes);
    launch.paths = { QStringLiteral("alpha") };
    // Stands for saving the list: the launch also writes both checked groups to [QGs2Launch],
    // under their row positions 0 and 2.
    launch.checked = true;
    ModalSeam::pushAnswer(launch);
    EXPECT_EQ(browser->Groups->ShowRestoreSessionDialog(caption, 2), kSessDlgYes);
    EXPECT_EQ(slQuickGroupsToLaunch, (QStringList { QStringLiteral("alpha"), QStringLiteral("Work") }));
    EXPECT_TRUE(bLaunchQuickGroupsAtStart);
    EXPECT_EQ(launchEntries(), (QStringList { QStringLiteral("0=alpha"), QStringLiteral("2=Work") }));

    // The question after an abnormal end answers " &Normal start-up " with its own result.
    ModalSeam::pushAnswer(Answer(kSessDlgRetry));
    EXPECT_EQ(browser->Groups->ShowRestoreSessionDialog(QStringLiteral("Corvalon Session Rescue   (tester)"), 1),
              kSessDlgRetry);
}

TEST_F(SessionDialogWindowTest, StartUpShowsTheLauncherAndKeepsItsSettings)
{
    writePrefs({});
    setLaunchChoice(QStringLiteral("ShwLnch"), {});
    bShowSessionLauncherAtStart = true;
    create();
    ModalAnswer choice = Answer(kSessDlgCancel);
    // Cancel launches nothing, yet the changed radio button is still stored, as "DntShwA".
    choice.index = int(TLaunchRadio::NormalSession);
    // Queued before the start-up is finished, because the launcher appears during that step.
    ModalSeam::pushAnswer(choice);
    showAndFinishStartup();
    EXPECT_TRUE(browser->StartRecords->bSessionLauncherShown);
    EXPECT_TRUE(shownTitles().contains(QStringLiteral("Corvalon Session Launcher   (tester)")));
    EXPECT_EQ(TMemIniFile(prefsPath()).ReadString(QStringLiteral("Flags"), QStringLiteral("LnchMod"), QString()),
              QStringLiteral("DntShwA"));
    EXPECT_FALSE(bRecoverSessionsAtStart);
    EXPECT_FALSE(bLaunchQuickGroupsAtStart);
    EXPECT_FALSE(bOwnDialogShowing);
}

TEST_F(SessionDialogWindowTest, LaunchSettingsThroughTheModule)
{
    writePrefs({});
    setLaunchChoice(QStringLiteral("ShwLnch"), { QStringLiteral("1=News") });
    create();
    showAndFinishStartup();
    // Clears what the start-up left in the seam. Scripting is then switched on again before the
    // new answer is queued.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    ModalAnswer save = Answer(kSessDlgOK);
    // The named rows are toggled, not set: News was checked through "1=News" and becomes
    // unchecked, while Work becomes checked. That leaves "2=Work" as the one entry.
    save.paths = { QStringLiteral("News"), QStringLiteral("Work") };
    save.index = int(TLaunchRadio::LaunchGroups);
    ModalSeam::pushAnswer(save);
    EXPECT_EQ(browser->Groups->ShowLaunchSettingsDialog(), kSessDlgOK);
    EXPECT_EQ(ModalSeam::shown().last().title, QStringLiteral("Corvalon Launch Settings"));
    EXPECT_EQ(launchEntries(), QStringList { QStringLiteral("2=Work") });
    EXPECT_EQ(sLaunchMode, QStringLiteral("LnchQGs"));
}
