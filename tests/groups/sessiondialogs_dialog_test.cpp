// The session dialog and the Launch Settings dialog as windows: what they show from the group
// files and uprf.ini, their handlers, and a scripted showing from start to end with its choices
// carried out. Every dialog goes through the scripted modal seam.
#include "foundation/memini.h"
#include "foundation/startupglobals.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "groups/sessiondialogs.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace SessionLaunch;

namespace {

// Host for the store in the one test that passes one: notices and broadcasts are dropped, and it
// reports a start-up in progress with the main window visible. The other scripted tests pass a
// null store instead.
class NoHost : public IQGroupHost
{
public:
    bool MainWindowVisible() const override { return true; }
    bool ShuttingDown() const override { return false; }
    bool StartingUp() const override { return true; }
    void ShowNotice(int, int, int, const QString &) override { }
    void BroadcastQuickGroupsChanged() override { }
};

// Sets the result alone and leaves every other field at its default, so a test adds just the
// paths, index or check it wants the script to carry.
ModalAnswer Answer(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

// Gives each test a fresh folder of group files, a uprf.ini and known globals. The launch globals
// outlive a test, and several tests change them, so SetUp has to assign them all again.
class SessionDialogTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        // The trailing slash matters: file names are appended straight to dir throughout.
        dir = tree->path(QStringLiteral("kvdat/"));
        QDir().mkpath(dir);
        // Written out of order and in mixed case, so the sorted lists expected below prove a sort
        // that ignores case. The page counts all differ, which lets a page total show which groups
        // were counted.
        group(QStringLiteral("Delta"), 4);
        group(QStringLiteral("alpha"), 1);
        group(QStringLiteral("Charlie"), 3);
        group(QStringLiteral("bravo"), 2);
        // These three names must stay out of the launch lists. The two session files also have
        // different page counts, 2 and 1, so a test can tell which one was read.
        group(QStringLiteral("zz session - layer 1"), 2);
        group(QStringLiteral("zz session, previous - layer 1"), 1);
        group(QStringLiteral("( Holding Tank )"), 1);
        // The stored name is in capitals while the file is called bravo; the tests expect the row
        // to be found all the same and reported in the file's spelling.
        prefs("[Flags]\r\nLnchMod=RestPrv\r\n[QGs2Launch]\r\n0=BRAVO\r\n");
        sLaunchMode = QStringLiteral("RestPrv");
        slQuickGroupsToLaunch = QStringList { QStringLiteral("bravo") };
        bLaunchQuickGroupsAtStart = false;
        bOwnDialogShowing = false;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, while the base fixture still stands.
        dialogs.reset();
        TempHomeTest::TearDown();
    }

    // Writes a header line and then one line per page. Titles are the name with the page number
    // directly behind it, so page 1 of "zz session - layer 1" is titled "zz session - layer 11".
    // The return type must stay void because ASSERT_TRUE returns from the function.
    void group(const QString &name, int pages)
    {
        QStringList lines { QGroupFile::BuildHeaderLine(QStringLiteral("General"), QDateTime::currentDateTime()) };
        for (int i = 0; i < pages; ++i) {
            QGroupFile::TPageFields fields;
            fields.title = name + QString::number(i);
            fields.url = QStringLiteral("http://p%1.example/").arg(i);
            lines << QGroupFile::BuildPageLine(fields);
        }
        ASSERT_TRUE(writeFileAtomically(dir + name + QStringLiteral(".tbs"), QGroupFile::JoinLines(lines)));
    }
    // Replaces the whole file, so a section left out of the text is gone afterwards.
    void prefs(const QByteArray &text) { ASSERT_TRUE(writeFileAtomically(dir + QStringLiteral("uprf.ini"), text)); }
    // Opens the file anew on each call and so sees what a dialog has just written. The default
    // text tells an absent key from an empty one.
    QString value(const QString &section, const QString &key) const
    {
        const TMemIniFile ini(dir + QStringLiteral("uprf.ini"));
        return ini.ReadString(section, key, QStringLiteral("(missing)"));
    }
    // Keeps the keys in the result, since the tests check the row numbers used as keys as well as
    // the names.
    QStringList launchEntries() const
    {
        const TMemIniFile ini(dir + QStringLiteral("uprf.ini"));
        QStringList entries;
        for (const QString &key : ini.ReadSection(QStringLiteral("QGs2Launch")))
            entries << key + u'=' + ini.ReadString(QStringLiteral("QGs2Launch"), key, QString());
        return entries;
    }
    static QStringList names(const QList<TLaunchListRow> &rows)
    {
        QStringList list;
        for (const TLaunchListRow &row : rows)
            list << row.name;
        return list;
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    QString dir;
};

} // namespace

TEST_F(SessionDialogTest, LauncherShowsTheGroupsAndTheStoredChoice)
{
    // The first argument picks the panel: 2 for the launcher, 1 for the question after an abnormal
    // end. The stored checks and radio choice come in separately through ShowLaunchSettings.
    TfrmRestoreSess form(2, ReadSessionDialogData(dir), {});
    form.ShowLaunchSettings(ReadLaunchSettings(dir));
    // isHidden looks at the widget's own state, so it works without the form being on screen;
    // isVisible would be false for both panels there.
    EXPECT_TRUE(form.pnlAbnormal->isHidden());
    EXPECT_FALSE(form.pnlNormal->isHidden());
    EXPECT_EQ(form.size(), form.pnlNormal->size());
    const QList<TLaunchListRow> rows = form.listviewQGroupsToLaunch->Rows();
    EXPECT_EQ(names(rows),
              (QStringList { QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("Charlie"),
                             QStringLiteral("Delta") }));
    // [QGs2Launch] names its group in another letter case.
    ASSERT_EQ(rows.size(), 4);
    // Row 1 is bravo after sorting. The size assertion has to come first, as at(1) needs at least
    // two rows.
    EXPECT_TRUE(rows.at(1).checked);
    EXPECT_EQ(form.lblGroupCount->text(), QStringLiteral("Groups checked: 1"));
    EXPECT_EQ(form.lblPageCount->text(), QStringLiteral("Total pages checked: 2"));
    EXPECT_TRUE(form.rbRestorePrevious->isChecked());
    EXPECT_TRUE(form.rbRestorePrevious->font().bold());
    EXPECT_FALSE(form.rbShowLauncher->font().bold());
    // Filling in the stored choice must not count as a change; the click further down does.
    EXPECT_FALSE(form.bLaunchModeChanged);
    EXPECT_EQ(form.listviewQGroupsToLaunch->headerItem()->text(0), QStringLiteral("QuickGroup Name"));
    EXPECT_EQ(form.listviewQGroupsToLaunch->columnWidth(0), 270);
    EXPECT_EQ(form.listviewQGroupsToLaunch->columnWidth(1), 55);

    // Checking a row and releasing the space bar recounts.
    form.listviewQGroupsToLaunch->ItemNamed(QStringLiteral("delta"))->setCheckState(0, Qt::Checked);
    form.listviewQGroupsToLaunch->setCurrentItem(form.listviewQGroupsToLaunch->ItemNamed(QStringLiteral("delta")));
    // Only the release is sent, because a press could toggle the check box again. The counts are
    // expected to follow this event.
    QTest::keyRelease(form.listviewQGroupsToLaunch, Qt::Key_Space);
    EXPECT_EQ(form.lblGroupCount->text(), QStringLiteral("Groups checked: 2"));
    // bravo's 2 pages plus Delta's 4.
    EXPECT_EQ(form.lblPageCount->text(), QStringLiteral("Total pages checked: 6"));

    // A radio button click moves the highlight and marks the choice as changed.
    form.rbNormalSession->click();
    EXPECT_TRUE(form.bLaunchModeChanged);
    EXPECT_TRUE(form.rbNormalSession->font().bold());
    EXPECT_FALSE(form.rbRestorePrevious->font().bold());
    // The outcome can be read without closing the form; it follows the radio button now checked.
    EXPECT_EQ(form.CloseOutcome().launchMode, QStringLiteral("DntShwA"));
}

TEST_F(SessionDialogTest, LauncherOffersToRestoreOnlyAnAutosavedSession)
{
    EXPECT_TRUE(TfrmRestoreSess(2, ReadSessionDialogData(dir), {}).btnRestorePrevious->isEnabled());
    // The first start: no session file yet.
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("zz session - layer 1.tbs")));
    // Both files go, so neither the current nor the previous session is left to restore.
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("zz session, previous - layer 1.tbs")));
    TfrmRestoreSess first(2, ReadSessionDialogData(dir), {});
    EXPECT_FALSE(first.btnRestorePrevious->isEnabled());
    EXPECT_TRUE(first.btnNormalSession->isEnabled());
}

TEST_F(SessionDialogTest, AbnormalEndQuestionShowsItsPanelAndSessionInfo)
{
    TfrmRestoreSess form(1, ReadSessionDialogData(dir), {});
    EXPECT_FALSE(form.pnlAbnormal->isHidden());
    EXPECT_TRUE(form.pnlNormal->isHidden());
    EXPECT_EQ(form.size(), form.pnlAbnormal->size());
    // Two pages is the count of the current session file; the previous one has a single page.
    EXPECT_EQ(form.iSessionPageCount, 2);
    // The info link shows the session's pages in an information message.
    form.SessionInfoClick();
    // Must stop the test here if nothing was shown, because last() may not be called on an empty
    // list.
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    const QString text = ModalSeam::shown().last().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Autosaved on Layer 1 - "))) << text.toStdString();
    // The last digit is the page number: the layer's name ends in 1 and this is its page 1.
    EXPECT_TRUE(text.contains(QStringLiteral("        -   zz session - layer 11"))) << text.toStdString();
    // Both flags have to be off again once the message has closed.
    EXPECT_FALSE(bOwnDialogShowing);
    EXPECT_FALSE(bOwnWindowOpening);
}

TEST_F(SessionDialogTest, DoubleClickLaunchesItsRow)
{
    TfrmRestoreSess form(2, ReadSessionDialogData(dir), {});
    form.ShowLaunchSettings(ReadLaunchSettings(dir));
    // With saving switched on, the test can tell the launch list from the list to be written: the
    // double-clicked row is launched but does not join the saved groups.
    form.cboxSaveQGroupListChanges->setChecked(true);
    form.ListDoubleClick(form.listviewQGroupsToLaunch->ItemNamed(QStringLiteral("Charlie")));
    EXPECT_EQ(form.result(), kSessDlgYes);
    const TLaunchCloseOutcome outcome = form.CloseOutcome();
    EXPECT_EQ(outcome.launchList, QStringList { QStringLiteral("Charlie") });
    EXPECT_TRUE(outcome.rewriteGroups);
    ASSERT_EQ(outcome.groups.size(), 1);
    // The key is the row number in the sorted list, counted from 0. alpha is row 0 and bravo row
    // 1, so the entry stored as 0=BRAVO comes back as 1=bravo.
    EXPECT_EQ(outcome.groups.front(), std::make_pair(QStringLiteral("1"), QStringLiteral("bravo")));
}

// Scripted showings through the same entry the main window uses, from the folder's files to the
// globals and uprf.ini.
TEST_F(SessionDialogTest, ScriptedLauncherCarriesOutItsChoices)
{
    const QString caption = QStringLiteral("Corvalon Session Launcher   (tester)");
    NoHost host;
    TQuickGroupStore store(dir, dir + QStringLiteral("used/"), dir + QStringLiteral("icons/"),
                           dir + QStringLiteral("site/"), host);

    // Closed unanswered: a normal new session, nothing changes.
    const QByteArray before = readWholeFile(dir + QStringLiteral("uprf.ini"));
    // No answer has been queued, and the showing then ends as cancelled.
    EXPECT_EQ(RunRestoreSessionDialog(caption, 2, dir, &store), kSessDlgCancel);
    EXPECT_EQ(readWholeFile(dir + QStringLiteral("uprf.ini")), before);
    EXPECT_EQ(slQuickGroupsToLaunch, QStringList { QStringLiteral("bravo") });
    const ModalRequest request = ModalSeam::shown().last();
    EXPECT_EQ(request.title, caption);
    EXPECT_EQ(request.options,
              (QStringList { QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("Charlie"),
                             QStringLiteral("Delta") }));

    // Restore my previous session.
    ModalSeam::pushAnswer(Answer(kSessDlgOK));
    EXPECT_EQ(RunRestoreSessionDialog(caption, 2, dir, &store), kSessDlgOK);
    EXPECT_FALSE(bLaunchQuickGroupsAtStart);

    // Two more groups checked, the list saved, the checked groups launched.
    ModalAnswer launch = Answer(kSessDlgYes);
    // The paths toggle rows. bravo is checked from uprf.ini and not named here, so it stays on and
    // three groups are launched.
    launch.paths = { QStringLiteral("alpha"), QStringLiteral("Delta") };
    // Stands for the box that saves the changed list.
    launch.checked = true;
    ModalSeam::pushAnswer(launch);
    EXPECT_EQ(RunRestoreSessionDialog(caption, 2, dir, &store), kSessDlgYes);
    EXPECT_EQ(slQuickGroupsToLaunch,
              (QStringList { QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("Delta") }));
    EXPECT_TRUE(bLaunchQuickGroupsAtStart);
    // Charlie is row 2 and unchecked, so its number is skipped and Delta keeps key 3.
    EXPECT_EQ(launchEntries(),
              (QStringList { QStringLiteral("0=alpha"), QStringLiteral("1=bravo"), QStringLiteral("3=Delta") }));
    // No radio button was touched, so the stored mode stays as it was.
    EXPECT_EQ(value(QStringLiteral("Flags"), QStringLiteral("LnchMod")), QStringLiteral("RestPrv"));

    // Only the radio button changed to the restore choice, then " Normal new session ".
    prefs("[Flags]\r\nLnchMod=ShwLnch\r\n");
    ModalAnswer radio = Answer(kSessDlgCancel);
    radio.index = int(TLaunchRadio::RestorePrevious);
    ModalSeam::pushAnswer(radio);
    EXPECT_EQ(RunRestoreSessionDialog(caption, 2, dir, &store), kSessDlgCancel);
    // The changed mode is written even though the result is a cancel; the Launch Settings dialog,
    // by contrast, drops everything on cancel.
    EXPECT_EQ(value(QStringLiteral("Flags"), QStringLiteral("LnchMod")), QStringLiteral("RestPrv"));
    EXPECT_EQ(sLaunchMode, QStringLiteral("RestPrv"));
    // The new uprf.ini has no [QGs2Launch] section, so the list left by the previous showing is
    // emptied, and the launch flag set then is cleared too.
    EXPECT_TRUE(slQuickGroupsToLaunch.isEmpty());
    EXPECT_FALSE(bLaunchQuickGroupsAtStart);

    // A double-click on a row.
    ModalAnswer doubleClick;
    // Naming a row in the text is enough: no result is set, yet the showing ends with kSessDlgYes
    // and the group in its file's spelling.
    doubleClick.text = QStringLiteral("charlie");
    ModalSeam::pushAnswer(doubleClick);
    EXPECT_EQ(RunRestoreSessionDialog(caption, 2, dir, &store), kSessDlgYes);
    EXPECT_EQ(slQuickGroupsToLaunch, QStringList { QStringLiteral("Charlie") });
    EXPECT_TRUE(bLaunchQuickGroupsAtStart);
}

TEST_F(SessionDialogTest, ScriptedAbnormalEndQuestionOnlyAnswers)
{
    const QByteArray before = readWholeFile(dir + QStringLiteral("uprf.ini"));
    // Each answer must come back unchanged and leave file and globals alone, so one copy of the
    // file taken beforehand serves all three rounds. The store can be null here.
    for (int result : { kSessDlgOK, kSessDlgRetry, kSessDlgCancel }) {
        ModalSeam::pushAnswer(Answer(result));
        EXPECT_EQ(RunRestoreSessionDialog(QStringLiteral("Corvalon Session Rescue   (tester)"), 1, dir, nullptr),
                  result);
        EXPECT_EQ(readWholeFile(dir + QStringLiteral("uprf.ini")), before);
        EXPECT_EQ(slQuickGroupsToLaunch, QStringList { QStringLiteral("bravo") });
        EXPECT_FALSE(bLaunchQuickGroupsAtStart);
    }
}

TEST_F(SessionDialogTest, ScriptedLaunchSettingsSaveOrCancel)
{
    const QByteArray before = readWholeFile(dir + QStringLiteral("uprf.ini"));
    ModalAnswer cancel = Answer(kSessDlgCancel);
    // The cancelled answer carries a toggled row and another radio choice, so an unchanged file
    // proves that both were discarded.
    cancel.paths = { QStringLiteral("alpha") };
    cancel.index = int(TLaunchRadio::NormalSession);
    ModalSeam::pushAnswer(cancel);
    EXPECT_EQ(RunLaunchSettingsDialog(dir, nullptr), kSessDlgCancel);
    EXPECT_EQ(readWholeFile(dir + QStringLiteral("uprf.ini")), before);
    const ModalRequest request = ModalSeam::shown().last();
    EXPECT_EQ(request.title, QStringLiteral("Corvalon Launch Settings"));
    // No session, previous-session or holding-tank row.
    EXPECT_EQ(request.options,
              (QStringList { QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("Charlie"),
                             QStringLiteral("Delta") }));

    ModalAnswer save = Answer(kSessDlgOK);
    save.paths = { QStringLiteral("alpha"), QStringLiteral("bravo") }; // bravo was checked: off now
    save.index = int(TLaunchRadio::LaunchGroups);
    ModalSeam::pushAnswer(save);
    EXPECT_EQ(RunLaunchSettingsDialog(dir, nullptr), kSessDlgOK);
    // The section is replaced as a whole: alpha takes key 0, which held BRAVO before.
    EXPECT_EQ(launchEntries(), QStringList { QStringLiteral("0=alpha") });
    EXPECT_EQ(value(QStringLiteral("Flags"), QStringLiteral("LnchMod")), QStringLiteral("LnchQGs"));
    EXPECT_EQ(sLaunchMode, QStringLiteral("LnchQGs"));
    EXPECT_EQ(slQuickGroupsToLaunch, QStringList { QStringLiteral("alpha") });
    // Saving the settings updates the mode and the list but launches nothing in this session.
    EXPECT_FALSE(bLaunchQuickGroupsAtStart);
}

TEST_F(SessionDialogTest, LaunchSettingsShowTheStoredChoice)
{
    TfrmLaunchSettings form(LaunchSettingsRows(dir), {});
    form.ShowLaunchSettings(ReadLaunchSettings(dir));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Corvalon Launch Settings"));
    EXPECT_TRUE(form.rbRestorePrevious->isChecked());
    EXPECT_EQ(form.lblGroupCount->text(), QStringLiteral("Groups selected: 1"));
    EXPECT_EQ(form.lblPageCount->text(), QStringLiteral("Pages selected: 2"));
    form.btnCancel->click();
    // The same form is cancelled and then saved: the outcome is worked out at each call from the
    // form's current state.
    EXPECT_FALSE(form.CloseOutcome().writeLaunchMode);
    form.btnSave->click();
    EXPECT_TRUE(form.bSaveClicked);
    // The radio buttons were never clicked, so saving reports the mode that was loaded.
    EXPECT_EQ(form.CloseOutcome().launchMode, QStringLiteral("RestPrv"));
}
