/*
 * Drives the user setup window without a person at it: the tests call its event handlers directly,
 * type into the name field, and then check the visible page, the user list, the dialogs and the
 * folders on disk. Answers to dialogs are queued before the click that asks for them and are used
 * in order; a dialog with no answer queued counts as closed. The dialogs shown pile up over a
 * whole test, so checks mostly look at the end of that list. A user is a subfolder of the
 * temporary install folder holding a Corvalon file, while the user's data lies under a separate
 * root.
 */
#include "foundation/messagedlg.h"
#include "platform/modalseam.h"
#include "platform/registry.h"
#include "platform/shellfolders.h"
#include "support/testenv.h"
#include "users/setuphelper.h"
#include "users/usersetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

ModalAnswer answer(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

// `install` must end in a slash, because the name is appended to it directly; the fixture's `inst`
// does. An empty Corvalon file is enough to make the folder count as a user.
void makeUser(const QString &install, const QString &name)
{
    QDir().mkpath(install + name);
    QFile f(install + name + QStringLiteral("/Corvalon"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Gives the user a history file of a chosen age, which is what the window goes by when it picks
// the most recent user.
void touchHistory(const QString &name, const QDateTime &when)
{
    const QString path = UserSetup::UserDataRoot(name) + QStringLiteral("kvdat/listhistvis.dt");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // The byte must reach the disk before the date is set. Left in the buffer, it would be written
    // on closing and move the file's date to now.
    f.flush();
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Texts of the dialogs shown so far, oldest first, so last() is the newest one.
QStringList shownTexts()
{
    QStringList texts;
    for (const ModalRequest &r : ModalSeam::shown())
        texts << r.text;
    return texts;
}

class SetupWindowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        inst = ShellFolders::withSlash(tree->installDir());
        // The scripted dialogs are in place before the window is made, so a message from
        // FormCreate() would be recorded too.
        scripted = std::make_unique<ScriptedDialogs>();
        form = std::make_unique<TfrmCorvalSetupHelper>(inst);
        ASSERT_TRUE(form->FormCreate());
    }
    void TearDown() override
    {
        // Reverse order of SetUp(): the window goes first, while the scripted dialogs and the
        // temporary folders still exist.
        form.reset();
        scripted.reset();
        TempHomeTest::TearDown();
    }
    void type(const QString &text)
    {
        // Inserting one character at a time changes the field once per character, as a keyboard
        // does. Inserting the whole string at once would act like a paste.
        for (const QChar c : text)
            form->eUsername->insert(QString(c));
    }

    QString inst;
    std::unique_ptr<ScriptedDialogs> scripted;
    std::unique_ptr<TfrmCorvalSetupHelper> form;
};

} // namespace

TEST_F(SetupWindowTest, WithoutUsersTheListAndDeleteButtonAreHiddenAndDeleteOnlyAsksForAChoice)
{
    // A subfolder of the install folder without a program in it must not be listed as a user.
    QDir().mkpath(inst + QStringLiteral("kvdat"));
    form->FormShow();
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false just
    // because the window is not on the screen.
    EXPECT_TRUE(form->listviewUsers->isHidden());
    EXPECT_TRUE(form->btnDeleteSelectedUser->isHidden());
    EXPECT_EQ(form->btnSetupNewUser->text(), QStringLiteral(" Set Up Your First Corvalon User "));
    EXPECT_TRUE(form->btnBackupUserData->isHidden());
    // The handler is called although its button is hidden: with nothing selected it may only show
    // the hint.
    form->btnDeleteSelectedUserClick();
    EXPECT_EQ(shownTexts(), QStringList { "\r\r    Please click on a username above and try again.\r\r" });
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalon User Setup"));
    EXPECT_EQ(form->size(), QSize(792, 554));
    EXPECT_FALSE(form->windowIcon().isNull());
}

TEST_F(SetupWindowTest, ListPreselectsTheMostRecentUser)
{
    for (const char *user : { "alice", "bob", "carol" })
        makeUser(inst, QLatin1String(user));
    // The histories are 3 days, 1 day and about 22 years old. Bob's is the newest, and the list is
    // alice, bob, carol, so index 1 must be selected: neither the first nor the last entry.
    touchHistory(QStringLiteral("alice"), QDateTime::currentDateTime().addDays(-3));
    touchHistory(QStringLiteral("bob"), QDateTime::currentDateTime().addDays(-1));
    touchHistory(QStringLiteral("carol"), QDateTime::currentDateTime().addDays(-8000));
    form->FormShow();
    EXPECT_EQ(form->ListedUsers(), (QStringList { "alice", "bob", "carol" }));
    EXPECT_EQ(form->SelectedIndex(), 1);
    EXPECT_FALSE(form->listviewUsers->isHidden());
    EXPECT_EQ(form->btnSetupNewUser->text(), QStringLiteral(" Set Up a New Corvalon User "));
    EXPECT_TRUE(form->timerFocusListView->isActive());
    // Calls the timer's handler directly instead of waiting for it. It must stop the timer, so
    // that the focus is set once and not again and again.
    form->timerFocusListViewTimer();
    EXPECT_FALSE(form->timerFocusListView->isActive());
}

TEST_F(SetupWindowTest, NameFieldWarnsWhileTyping)
{
    form->btnSetupNewUserClick();
    EXPECT_EQ(form->VisiblePage(), 2);

    // Two characters lead to one warning and an empty field.
    type(QStringLiteral(" a"));
    EXPECT_EQ(form->eUsername->text(), QString());
    EXPECT_EQ(shownTexts(), QStringList { "\r\r    Username cannot begin with a space.\r\r" });

    // Four letters of the reserved beginning are still allowed, so the count stays at the one
    // warning from before. The fifth completes "kvGRF", which is refused whatever its case, and
    // the field is emptied.
    type(QStringLiteral("kvGR"));
    EXPECT_EQ(ModalSeam::shown().size(), 1);
    type(QStringLiteral("F"));
    EXPECT_EQ(form->eUsername->text(), QString());
    EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("\r\rUsername cannot begin with 'kvgrf'.")));

    // Seven letters stand; the eighth completes "corvalon" and empties the field.
    type(QStringLiteral("corvalo"));
    EXPECT_EQ(form->eUsername->text(), QStringLiteral("corvalo"));
    type(QStringLiteral("n"));
    EXPECT_EQ(form->eUsername->text(), QString());

    type(QStringLiteral("abc"));
    // Unlike a forbidden beginning, a forbidden character does not empty the field: only the é is
    // taken back and "abc" stays.
    type(QString(QChar(0x00e9)));
    EXPECT_EQ(form->eUsername->text(), QStringLiteral("abc"));
    EXPECT_EQ(
        shownTexts().last(),
        QStringLiteral("\r\rUsername may contain only alphanumeric, space, hyphen, or underscore characters.\r\r"));
    EXPECT_EQ(ModalSeam::shown().last().title, QStringLiteral("Corvalon - Warning"));
    // A pasted text with a slash is taken back whole.
    form->eUsername->insert(QStringLiteral("/../x"));
    // The letter x alone would be allowed, but no part of the pasted text may stay behind.
    EXPECT_EQ(form->eUsername->text(), QStringLiteral("abc"));

    form->eUsername->clear();
    // Earlier warnings are still in the list, so the check is that the count does not grow while a
    // name with a space, a hyphen and an underscore is typed.
    const int before = int(ModalSeam::shown().size());
    type(QStringLiteral("ab cd-e_f"));
    EXPECT_EQ(form->eUsername->text(), QStringLiteral("ab cd-e_f"));
    EXPECT_EQ(ModalSeam::shown().size(), before);
}

TEST_F(SetupWindowTest, CreatingAUserAsksFirstAndLeadsToTheThirdPage)
{
    // The capital B matters: "bob" typed further down must collide with this folder even where the
    // file system tells the two names apart.
    makeUser(inst, QStringLiteral("Bob"));
    form->FormShow();
    form->btnSetupNewUserClick();

    // One character is refused only when Create is pressed; a name differing only in case is in use.
    type(QStringLiteral("a"));
    EXPECT_TRUE(ModalSeam::shown().isEmpty());
    form->btnCreateAcct2ndPanelClick();
    EXPECT_EQ(shownTexts().last(), QStringLiteral("\r\r    Username must be at least 2 characters long.\r\r"));
    form->eUsername->clear();
    type(QStringLiteral("bob"));
    form->btnCreateAcct2ndPanelClick();
    EXPECT_EQ(shownTexts().last(), QStringLiteral("\r\r    The Username 'bob' is already in use.\r\r"));

    // No keeps the page and the name; closing the box is no consent either.
    form->eUsername->clear();
    // The trailing blanks are cut off when Create is pressed, so the field, the question and the
    // folder all use "Al".
    type(QStringLiteral("Al  "));
    ModalSeam::pushAnswer(answer(kResultNo));
    form->btnCreateAcct2ndPanelClick();
    EXPECT_EQ(form->eUsername->text(), QStringLiteral("Al"));
    EXPECT_EQ(form->VisiblePage(), 2);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("\r\r    Please make corrections and try again.\r\r"));
    form->btnCreateAcct2ndPanelClick(); // no answer: the box was closed
    EXPECT_FALSE(QFileInfo::exists(inst + QStringLiteral("Al")));

    // An empty file can stand for the installed program, since the test only checks that
    // Al/Corvalon exists and does not run it.
    QFile browser(inst + QStringLiteral("Corvalon"));
    ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
    browser.close();
    // The order counts: Yes goes to the confirmation, OK to the message that the user was created.
    ModalSeam::pushAnswer(answer(kResultYes));
    ModalSeam::pushAnswer(answer(kResultOK));
    form->btnCreateAcct2ndPanelClick();
    const QList<ModalRequest> shown = ModalSeam::shown();
    // Two dialogs came from this click, so the confirmation is the last but one.
    const ModalRequest confirm = shown.at(shown.size() - 2);
    EXPECT_EQ(confirm.title, QStringLiteral("Corvalon - Confirm New User Creation"));
    EXPECT_EQ(confirm.text, QStringLiteral("\r\r  Create a new Corvalon user?\r\r     Username selected:     Al\r\r"));
    EXPECT_EQ(confirm.options, (QStringList { "Yes", "No" }));
    EXPECT_EQ(confirm.extra.value(QStringLiteral("glyph")).toInt(), kGlyphQuestion);
    EXPECT_EQ(shown.last().text,
              QStringLiteral("\rNew Corvalon User Created.\r\r  A desktop shortcut was created for "
                             "\"Al\".\r\r(The new user can start Corvalon at once: choose the user "
                             "when Corvalon starts.)\r\r"));
    EXPECT_EQ(form->VisiblePage(), 3);
    EXPECT_EQ(form->CurrentUserName(), QStringLiteral("Al"));
    EXPECT_TRUE(form->eUsername->text().isEmpty());
    EXPECT_TRUE(form->pbProgress->isHidden());
    EXPECT_TRUE(QFileInfo::exists(inst + QStringLiteral("Al/Corvalon")));

    // Going back must read the users again: "Al" was not there when the list was first filled.
    form->btnCreateAnotherAccount3rdPanelClick();
    EXPECT_EQ(form->VisiblePage(), 1);
    EXPECT_EQ(form->ListedUsers(), (QStringList { "Al", "Bob" }));
}

TEST_F(SetupWindowTest, DeletingAUserNeedsTwoYesAnswersAndKeepsItsDataFolder)
{
    makeUser(inst, QStringLiteral("bob"));
    // "bobby" begins with the name that is deleted, so a deletion that matched only the beginning
    // of a name would show up here.
    makeUser(inst, QStringLiteral("bobby"));
    QDir().mkpath(UserSetup::UserDataRoot(QStringLiteral("bob")) + QStringLiteral("kvdat"));
    form->FormShow();
    // The list is sorted, so item 0 is bob and item 1 is bobby.
    form->listviewUsers->setCurrentItem(form->listviewUsers->topLevelItem(0));
    ASSERT_EQ(form->SelectedIndex(), 0);

    // Yes to step 1 and No to step 2: the first consent alone must not delete anything.
    ModalSeam::pushAnswer(answer(kResultYes));
    ModalSeam::pushAnswer(answer(kResultNo));
    form->btnDeleteSelectedUserClick();
    EXPECT_EQ(shownTexts().last(), QStringLiteral("\r\r      No action taken.\r\r"));
    form->btnDeleteSelectedUserClick(); // the first box closed: nothing happens
    // The message must have appeared again; otherwise the step 1 box just closed would be the last
    // dialog.
    EXPECT_EQ(shownTexts().last(), QStringLiteral("\r\r      No action taken.\r\r"));
    EXPECT_TRUE(QFileInfo::exists(inst + QStringLiteral("bob")));

    ModalSeam::pushAnswer(answer(kResultYes));
    ModalSeam::pushAnswer(answer(kResultYes));
    form->btnDeleteSelectedUserClick();
    const QList<ModalRequest> shown = ModalSeam::shown();
    // A completed deletion shows three dialogs: step 1, step 2 and the result. Counted from the
    // end they are at size - 3, size - 2 and last.
    const ModalRequest step1 = shown.at(shown.size() - 3);
    const ModalRequest step2 = shown.at(shown.size() - 2);
    EXPECT_EQ(step1.title, QStringLiteral("Corvalon - Confirm User Deletion - Step 1"));
    EXPECT_EQ(step1.text,
              QStringLiteral("\r\r Warning: Deleting a Corval User cannot be undone!  \r\r     Corval User "
                             "to be deleted:     bob \r\r Are you sure you wish to delete this user?\r\r"));
    EXPECT_EQ(step1.extra.value(QStringLiteral("glyph")).toInt(), kGlyphWarning);
    EXPECT_EQ(step2.title, QStringLiteral("Corvalon - Confirm User Deletion - Step 2"));
    EXPECT_EQ(step2.text,
              QStringLiteral("\r\r Please re-confirm deletion of the following Corval User:\r\r          "
                             "bob\r\r Proceed with deletion? (cannot be undone) \r\r"));
    EXPECT_EQ(shown.last().text,
              QStringLiteral("\r\r    Corval User 'bob' has been deleted.\r\r         (user folder "
                             "was moved to the Recycle Bin)\r\r"));
    EXPECT_FALSE(QFileInfo::exists(inst + QStringLiteral("bob")));
    EXPECT_TRUE(QFileInfo::exists(inst + QStringLiteral("bobby")));
    // The data root is not inside the install folder's bob/, and only the latter is removed.
    EXPECT_TRUE(QFileInfo(UserSetup::UserDataRoot(QStringLiteral("bob")) + QStringLiteral("kvdat")).isDir());
    EXPECT_EQ(form->ListedUsers(), QStringList { "bobby" });
    EXPECT_TRUE(form->timerFocusListView->isActive());
}

TEST_F(SetupWindowTest, AnOldPlatformWebControlEndsTheProgramAtStartAndAnUnreadableVersionDoesNot)
{
    const QString key = QStringLiteral("Software\\Microsoft\\Internet Explorer");
    // An empty version and "x.1" give no major number and let the program start. The others give
    // 6, 11 and 10; the last has no dot at all, and a comparison as text would put 10 and 11 below
    // 6.
    for (const char *version : { "", "x.1", "6.0.2900", "11.0", "10" }) {
        Registry::writeString(Registry::Hive::LocalMachine, key, QStringLiteral("Version"), QLatin1String(version));
        // Each version needs a window of its own, because the fixture's window already ran
        // FormCreate() before the value was written.
        TfrmCorvalSetupHelper other(inst);
        EXPECT_TRUE(other.FormCreate()) << version;
    }
    EXPECT_TRUE(ModalSeam::shown().isEmpty());
    // The leading blank must not make the version unreadable: the major number is still 5, which
    // stops the start and is the number the message names.
    Registry::writeString(Registry::Hive::LocalMachine, key, QStringLiteral("Version"), QStringLiteral(" 5.50.4134"));
    TfrmCorvalSetupHelper other(inst);
    EXPECT_FALSE(other.FormCreate());
    // The five versions before showed no dialog, so this one message belongs to the refused start.
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_TRUE(ModalSeam::shown().first().text.contains(
        QStringLiteral("\r\rThe version currently installed on your computer is version 5\r\r")));
}
