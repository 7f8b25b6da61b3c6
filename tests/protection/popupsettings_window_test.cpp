// The popup blocker in a real window: its menu and level submenus, the level radio buttons of the
// popup page, the toggle, "allow 1 set of popups", the Pop Catcher's warning, the per-page
// submenu and the Add and Delete buttons of the permanent popup lists, with the notices
// CorvalSweepwarden receives.
#include "support/browserfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/tabpanel.h"
#include "foundation/windowsearch.h"
#include "foundation/imgbtn.h"
#include "platform/copydatatransport.h"
#include "platform/windirectory.h"
#include "protection/protectionmodule.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// An unopenable file reads as "(missing)", so a comparison can tell an absent file from an empty
// one. The delete test relies on this when it expects zero bytes.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The file is opened without text translation, so the \r\n in the test data reaches the disk
// unchanged. A failed ASSERT here marks the test failed but returns from this helper alone; the
// calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds the reply a test queues with ModalSeam::pushAnswer. The defaults suit a plain button box.
// For the Add dialogs `text` is the typed entry, and `checked` makes it an allowed entry,
// unchecked a blocked one.
ModalAnswer answer(int result, const QString &text = {}, bool checked = false)
{
    ModalAnswer a;
    a.result = result;
    a.text = text;
    a.checked = checked;
    return a;
}

} // namespace

// Each test calls open() first, which starts the window and then registers a receiver under the
// CorvalSweepwarden window class. Menu picks go through openBlockerMenu() or pickFrom(), and the
// commands the program sends as a result collect in `told`. Preferences and list files that the
// window should find at startup have to be on disk before open().
class PopupSettingsWindowTest : public BrowserWindowTest
{
protected:
    // The preferences are written before create() so that the window starts with them. The
    // receiver is registered after startup has finished, so `told` holds nothing that was sent
    // earlier.
    void open(const QStringList &prefs = {})
    {
        writePrefs(prefs);
        create();
        showAndFinishStartup();
        protection = browser->Protection.get();
        ASSERT_TRUE(protection);
        // The user's CorvalSweepwarden, logging the commands it receives.
        sweepwarden = WindowDirectory::registerWindow(QLatin1String(kClassSweepwarden),
                                                      QStringLiteral("frmCorvalAssist     (tester)"), false,
                                                      [this](const CopyDataMessage &m) {
                                                          // The level and list commands; the window's
                                                          // own commands (d1, d+, d-) are not kept.
                                                          const QString text =
                                                              QString::fromLatin1(m.data).remove(QChar(0));
                                                          // Zero characters have been stripped by now, so the
                                                          // text compares as plain strings such as "die15" or
                                                          // "dru  ". The trailing spaces are kept and the
                                                          // expectations include them.
                                                          if (text.startsWith(QLatin1String("die")) ||
                                                              text.startsWith(QLatin1String("dr")))
                                                              told << text;
                                                          return qint64(0);
                                                      });
    }
    // The registered handler captures this fixture and writes to `told`, so it is withdrawn before
    // the base class tears down. The handle is still 0 if open() stopped early, and then there is
    // nothing to unregister.
    void TearDown() override
    {
        if (sweepwarden)
            WindowDirectory::unregisterWindow(sweepwarden);
        ModalSeam::setResponder({});
        BrowserWindowTest::TearDown();
    }
    // Clicks the popup blocker button; the menu answers `pick` (empty: closed) and its shown
    // entries are kept in `offered`.
    void openBlockerMenu(const QString &pick = {})
    {
        // The lambda holds references to this call's parameter, so it must be removed again before
        // the function returns. The mouse click runs the menu to its end in between. Index -1
        // means that nothing was picked.
        ModalSeam::setResponder([&](const ModalRequest &r) {
            ModalAnswer a;
            a.index = -1;
            if (r.kind == QLatin1String("menu")) {
                offered = r.options;
                // A caption that the menu does not offer also gives -1 and so acts like closing
                // the menu. A wrong `pick` therefore shows up in the expectations that follow, not
                // here.
                a.index = r.options.indexOf(pick);
            }
            return a;
        });
        TImgBtn *button = browser->ControlPanel.btnPopZapper;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ModalSeam::setResponder({});
    }
    // Opens a submenu as a person does (its check marks and captions are set) and picks an item.
    static void pickFrom(QAction *submenu, QAction *item)
    {
        // The signal is emitted by hand, so the menu's update code runs without a menu on the
        // screen. With a null `item` this is a pure refresh, which the tests use before reading
        // captions, check marks or visibility.
        emit submenu->menu()->aboutToShow();
        if (item)
            item->trigger();
    }
    QString wonce(const QString &key) const
    {
        // A fresh TMemIniFile is built for each call, so the value comes from the saved
        // preferences file and not from the window's memory.
        return TMemIniFile(prefsPath()).ReadString(QStringLiteral("wonce"), key, QStringLiteral("(missing)"));
    }
    // The name is appended directly, so sUserKvdatDir has to end with a separator.
    QString kvdat(const char *name) const { return sUserKvdatDir + QLatin1String(name); }

    // Borrowed from the browser window, which owns the module; null until open() has run.
    TProtectionModule *protection = nullptr;
    WindowHandle sweepwarden = 0;
    // Grows through the whole test. Since the tests compare the complete list, they clear it or
    // count the earlier commands in.
    QStringList told;
    // Holds the entries of the last menu shown; each new menu replaces them.
    QStringList offered;
};

TEST_F(PopupSettingsWindowTest, LevelsFromTheMenuAndThePageAreSavedAndSent)
{
    open();
    // No levels were passed to open(), so 2 and 13 are the starting values. Internal levels run
    // from 1 to 3 and outside levels from 11 to 15.
    EXPECT_EQ(protection->IntPopZapLevel(), 2);
    EXPECT_EQ(protection->ExtIEPopLevel(), 13);
    EXPECT_TRUE(browser->PopupPage.rbInternalDisallowUnlessClick->isChecked());
    EXPECT_TRUE(browser->PopupPage.rbExternalKillAllIntrusiveWindows->isChecked());

    openBlockerMenu();
    EXPECT_TRUE(offered.contains(QStringLiteral("Allow All Popup Windows")));
    pickFrom(protection->ControlInternalPopupsItem(), nullptr);
    // The items are in level order from index 0, so internal level 2 is item 1 and level 3 is item
    // 2.
    EXPECT_TRUE(protection->InternalLevelMenuItems().at(1)->isChecked());
    EXPECT_FALSE(protection->InternalLevelMenuItems().at(2)->isChecked());

    // Block all: level 3, saved, shown in the hint and on the page.
    pickFrom(protection->ControlInternalPopupsItem(), protection->InternalLevelMenuItems().at(2));
    EXPECT_EQ(protection->IntPopZapLevel(), 3);
    EXPECT_EQ(prf(QStringLiteral("IntPopZapL")), QStringLiteral("3"));
    EXPECT_TRUE(ControlHint(browser->ControlPanel.btnPopZapper).contains(QStringLiteral("Internal Popups:  Block all")));
    EXPECT_TRUE(browser->PopupPage.rbInternalDisallowAll->isChecked());
    EXPECT_TRUE(told.isEmpty()) << "the internal level is the browser's own";

    // An outside level goes to CorvalSweepwarden.
    pickFrom(protection->ControlExternalIEPopupsItem(), protection->ExternalLevelMenuItems().at(4));
    // Outside levels start at 11, so item 4 is 11 + 4 = 15. The command is "die" followed by that
    // number.
    EXPECT_EQ(prf(QStringLiteral("ExtIEPopL")), QStringLiteral("15"));
    EXPECT_EQ(told, QStringList { QStringLiteral("die15") });
    EXPECT_TRUE(browser->PopupPage.rbExternalKillAllIEWindows->isChecked());

    // The toggle: all allowed, then all blocked again.
    told.clear();
    openBlockerMenu(QStringLiteral("Allow All Popup Windows"));
    EXPECT_EQ(protection->IntPopZapLevel(), 1);
    EXPECT_EQ(protection->ExtIEPopLevel(), 11);
    EXPECT_EQ(prf(QStringLiteral("IntPopZapL")), QStringLiteral("1"));
    EXPECT_TRUE(browser->PopupPage.rbInternalAllowAll->isChecked());
    openBlockerMenu(QStringLiteral("Block All Popup Windows"));
    EXPECT_EQ(protection->IntPopZapLevel(), 3);
    // The outside level was 15 before the toggle and comes back as 13: blocking all sets fixed
    // levels, 3 and 13, and does not restore the earlier choice.
    EXPECT_EQ(protection->ExtIEPopLevel(), 13);
    EXPECT_EQ(prf(QStringLiteral("ExtIEPopL")), QStringLiteral("13"));
    // One command for each toggle. The internal level changed both times as well, from 3 to 1 and
    // back, and added nothing.
    EXPECT_EQ(told, (QStringList { QStringLiteral("die11"), QStringLiteral("die13") }));

    // A radio button of the page.
    browser->PopupPage.rbInternalAllowAll->click();
    EXPECT_EQ(protection->IntPopZapLevel(), 1);
    EXPECT_EQ(prf(QStringLiteral("IntPopZapL")), QStringLiteral("1"));
    // The caption is read without opening the menu first. It names the action that a click would
    // take next, so with all popups allowed it offers to block them.
    EXPECT_EQ(protection->PopZaprOnOffItem()->text(), QStringLiteral("Block All Popup Windows"));

    // Other popup settings opens the preferences on the popup page.
    openBlockerMenu(QStringLiteral("Other popup settings..."));
    EXPECT_EQ(browser->Panels.pcUserPrefs->ActivePage(), browser->Panels.tsPopups);
}

TEST_F(PopupSettingsWindowTest, StoredLevelsOutOfRangeNeverLeaveTheBlockerOpen)
{
    // 7 lies above the internal range. 2 would be a valid internal level but lies below the
    // outside range, which starts at 11. The internal fallback is 3, stricter than the 2 used when
    // nothing is stored.
    open({ QStringLiteral("IntPopZapL=7"), QStringLiteral("ExtIEPopL=2") });
    EXPECT_EQ(protection->IntPopZapLevel(), 3);
    EXPECT_EQ(protection->ExtIEPopLevel(), 13);
    EXPECT_TRUE(protection->ShouldZapPop_PassTRUEifaClick(true, false));
}

TEST_F(PopupSettingsWindowTest, AllowOneSetArmsAndCancels)
{
    open();
    TImgBtn *button = browser->StatusBar.btnNext1;
    TMasterTimer &timer = *browser->MasterTimer;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(button->Tag(), 1);
    EXPECT_TRUE(timer.state.bAllow1PopupNextClick);
    // The tick is a time in the future on the monotonic clock, in milliseconds. With the clock at
    // 1000000 it must be above 1170000, that is more than 170 seconds ahead.
    EXPECT_GT(timer.state.dwAllow1PopupTick, timer.input.monotonicMs() + 170000);
    EXPECT_EQ(ControlHint(button),
              QStringLiteral("1 set of popups will be allowed on next click only  (click to disallow)     Ctrl+Alt+1"));
    // The second argument carries the one-time allowance. While it is armed the popup is let
    // through at level 2 even with the first argument false.
    EXPECT_FALSE(protection->ShouldZapPop_PassTRUEifaClick(false, timer.state.bAllow1PopupNextClick));

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(button->Tag(), 0);
    EXPECT_FALSE(timer.state.bAllow1PopupNextClick);
    // Cancelling moves the tick into the past as well as clearing the flag. With the clock at
    // 1000000 it must now be below 995000, so code that looks at the tick alone also finds the
    // allowance over.
    EXPECT_LT(timer.state.dwAllow1PopupTick, timer.input.monotonicMs() - 5000);
    EXPECT_EQ(ControlHint(button), QStringLiteral("Click to allow 1 set of popups (on next click only)     Ctrl+Alt+1"));
}

TEST_F(PopupSettingsWindowTest, PopCatcherAsksFirstAndTheRoutingSwitchesItOff)
{
    open();
    TImgBtn *button = browser->StatusBar.btnPopCatcherONOFF;
    ASSERT_EQ(button->Tag(), 0);
    // shown() is a running log of the boxes, so the test compares against the count before the
    // click and not against a fixed number.
    const int before = int(ModalSeam::shown().size());
    // The box is answered while the click is being handled, so the reply has to be queued
    // beforehand.
    ModalSeam::pushAnswer(answer(kResultNo));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_EQ(int(ModalSeam::shown().size()), before + 1);
    EXPECT_TRUE(ModalSeam::shown().last().title.contains(QStringLiteral("Warning - Advanced User Feature")));
    EXPECT_EQ(button->Tag(), 0);
    EXPECT_FALSE(protection->PopCatcherOn());

    // Yes switches the Pop Catcher on, and the ticked check box is what gets stored as PpcchWrn=1
    // in the "wonce" section.
    ModalSeam::pushAnswer(answer(kResultYes, {}, true));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(protection->PopCatcherOn());
    EXPECT_EQ(prf(QStringLiteral("ppctonof")), QStringLiteral("1"));
    EXPECT_EQ(wonce(QStringLiteral("PpcchWrn")), QStringLiteral("1"));

    // Every new window to a mini browser window: the Pop Catcher goes off, both are saved.
    browser->PrefPages.rbAllNewWindowsToMiniPops->click();
    EXPECT_TRUE(protection->AllNewWindowsToMiniPops());
    EXPECT_FALSE(protection->PopCatcherOn());
    EXPECT_EQ(prf(QStringLiteral("AlNwWn2MiniPps")), QStringLiteral("1"));
    EXPECT_EQ(prf(QStringLiteral("ppctonof")), QStringLiteral("0"));
    browser->PrefPages.rbCorvalDecideCapWinOrTabs->click();
    EXPECT_FALSE(protection->AllNewWindowsToMiniPops());
    EXPECT_EQ(prf(QStringLiteral("AlNwWn2MiniPps")), QStringLiteral("0"));
}

TEST_F(PopupSettingsWindowTest, PerPageSubmenuListsThePageAndItsDomain)
{
    open();
    // The submenu takes its page from the active tab panel, so a local panel with an address is
    // enough and no page has to be loaded.
    TTabPanel tab;
    // The blanks around the address are deliberate: the saved line, the captions and the domain
    // are all expected without them.
    tab.Tab().sURL = QStringLiteral(" http://www.site.example/page.html ");
    browser->Slots.pGlobalActiveTP = &tab;
    openBlockerMenu();
    EXPECT_TRUE(offered.contains(QStringLiteral("Allow or Block Popups for this URL or Domain")));

    QAction *perPage = protection->PermanentPagePopupSettingsItem();
    pickFrom(perPage, protection->ThisURLPermBlockItem());
    EXPECT_EQ(readFile(kvdat("PrmPpUrl.dt")), QByteArray("[popups blocked]  http://www.site.example/page.html\r\n"));
    // The command names the list that changed, "dru" for URLs and "drd" for domains, and carries
    // no entry.
    EXPECT_EQ(told, QStringList { QStringLiteral("dru  ") });
    pickFrom(perPage, protection->ThisDomainPermAllowItem());
    EXPECT_EQ(readFile(kvdat("PrmPpDom.dt")), QByteArray("[popups allowed]  www.site.example\r\n"));
    EXPECT_EQ(told, (QStringList { QStringLiteral("dru  "), QStringLiteral("drd  ") }));

    pickFrom(perPage, nullptr);
    EXPECT_EQ(protection->ThisURLPermBlockItem()->text(),
              QStringLiteral("Block all popups for this URL   [http://www.site.example/page.html]"));
    EXPECT_EQ(protection->ThisDomainPermAllowItem()->text(),
              QStringLiteral("Allow all popups this domain   (except blocked URLs)   [www.site.example]"));
    // The URL stays marked as blocked although its domain was allowed afterwards; the two lists
    // are kept apart, and the domain caption says that blocked URLs are excepted.
    EXPECT_TRUE(protection->ThisURLPermBlockItem()->isChecked());
    EXPECT_FALSE(protection->ThisURLPermAllowItem()->isChecked());
    EXPECT_FALSE(protection->InvalidURLItem()->isVisible());

    // The same page allowed: its line changes in place.
    pickFrom(perPage, protection->ThisURLPermAllowItem());
    EXPECT_EQ(readFile(kvdat("PrmPpUrl.dt")), QByteArray("[popups allowed]  http://www.site.example/page.html\r\n"));
    EXPECT_EQ(browser->PopupPage.comboURLPops->currentText(),
              QStringLiteral("[popups allowed]  http://www.site.example/page.html"));

    // A page without a usable address: after the refresh the submenu shows the invalid URL entry
    // and hides the URL choices.
    tab.Tab().sURL = QStringLiteral("about:blank");
    pickFrom(perPage, nullptr);
    EXPECT_TRUE(protection->InvalidURLItem()->isVisible());
    EXPECT_FALSE(protection->ThisURLPermAllowItem()->isVisible());
    // The panel lives on this function's stack while the window lasts until TearDown, so the
    // global pointer must be cleared before the function returns.
    browser->Slots.pGlobalActiveTP = nullptr;
}

TEST_F(PopupSettingsWindowTest, AddButtonsCheckTheEntryAndKeepAnotherProcesssLines)
{
    // Written before open() so that the window loads this one line at startup.
    writeFile(sUserKvdatDir + QStringLiteral("PrmPpUrl.dt"), "[popups allowed]  http://a.org/\r\n");
    open();
    // The files are read off the window's thread; the lists arrive through the event loop.
    ASSERT_TRUE(waitFor([&] { return !browser->Protection->PopupListsLoading(); }));
    // A count of 1 proves that the window has read the first version of the file. Without the
    // wait, the load could pick up the second version and the test would no longer show that
    // saving keeps foreign lines.
    ASSERT_EQ(browser->PopupPage.comboURLPops->count(), 1);
    // Another process of the user adds a line after this one read the file.
    writeFile(kvdat("PrmPpUrl.dt"), "[popups allowed]  http://a.org/\r\n[popups blocked]  http://other.org/*\r\n");

    // A null `urlFile` means the URL file must be the same as before the click. `domainFile` is
    // compared in each case, with "(missing)" for a file not yet created.
    struct Case
    {
        const char *what;
        // A pointer to member, because the table names a button of the page and the loop applies
        // it to the real window's PopupPage.
        TImgBtn *TBrowserControls::TPopupPage::*button;
        ModalAnswer reply;
        bool warned;
        const char *urlFile;
        const char *domainFile;
    };
    // The cases run in order on the same files, so each builds on the one before. In the first,
    // the window knows a.org alone, yet the saved file must hold a.org, other.org and then the
    // trimmed b.org entry. In the last two, site.org is added as allowed and then as blocked,
    // which must leave one line and not two.
    const Case cases[] = {
        { "a URL, blocked", &TBrowserControls::TPopupPage::btnAddPopURL, answer(QDialog::Accepted, QStringLiteral(" http://b.org/x* ")),
          false, "[popups allowed]  http://a.org/\r\n[popups blocked]  http://other.org/*\r\n[popups blocked]  http://b.org/x*\r\n",
          "(missing)" },
        { "a URL without a dot", &TBrowserControls::TPopupPage::btnAddPopURL, answer(QDialog::Accepted, QStringLiteral("http://local/")),
          true, "[popups allowed]  http://a.org/\r\n[popups blocked]  http://other.org/*\r\n[popups blocked]  http://b.org/x*\r\n",
          "(missing)" },
        { "cancelled", &TBrowserControls::TPopupPage::btnAddPopDomain, answer(QDialog::Rejected, QStringLiteral("site.org")), false,
          nullptr, "(missing)" },
        { "a five-character domain", &TBrowserControls::TPopupPage::btnAddPopDomain, answer(QDialog::Accepted, QStringLiteral("a.com")),
          true, nullptr, "(missing)" },
        { "a domain, allowed", &TBrowserControls::TPopupPage::btnAddPopDomain,
          answer(QDialog::Accepted, QStringLiteral("site.org"), true), false, nullptr, "[popups allowed]  site.org\r\n" },
        { "the same domain blocked replaces it", &TBrowserControls::TPopupPage::btnAddPopDomain,
          answer(QDialog::Accepted, QStringLiteral("site.org"), false), false, nullptr,
          "[popups blocked]  site.org\r\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray urlBefore = readFile(kvdat("PrmPpUrl.dt"));
        const int shown = int(ModalSeam::shown().size());
        ModalSeam::pushAnswer(c.reply);
        TImgBtn *button = browser->PopupPage.*c.button;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        const QList<ModalRequest> requests = ModalSeam::shown();
        // The entry dialog counts as one box and a refusal adds the warning as a second. The
        // ASSERT stops the test before last() could be read from a wrong or empty list.
        ASSERT_EQ(int(requests.size()), shown + (c.warned ? 2 : 1));
        if (c.warned) {
            EXPECT_TRUE(requests.last().text.contains(QStringLiteral("Not a valid")));
        }
        EXPECT_EQ(readFile(kvdat("PrmPpUrl.dt")), c.urlFile ? QByteArray(c.urlFile) : urlBefore);
        EXPECT_EQ(readFile(kvdat("PrmPpDom.dt")), QByteArray(c.domainFile));
        // Checked after each case, since cancelling and a refused entry leave the dialog by other
        // paths than a successful add and must reset the flag too.
        EXPECT_FALSE(bOwnDialogShowing);
    }
    // The window never read other.org at startup, so this shows that saving also took the other
    // process's line into memory. The address matches through the entry's trailing *, and 2 is the
    // status for blocked.
    EXPECT_EQ(protection->GetURLPopupsPERMAListStatusFunc(QStringLiteral("http://other.org/p")), 2);
    EXPECT_EQ(browser->PopupPage.comboDomainPops->count(), 1);
}

TEST_F(PopupSettingsWindowTest, DeleteTakesOnlyYesAndAFailedSaveIsReported)
{
    writeFile(sUserKvdatDir + QStringLiteral("PrmPpDom.dt"), "[popups allowed]  site.org\r\n");
    open();
    // The files are read off the window's thread; the lists arrive through the event loop.
    ASSERT_TRUE(waitFor([&] { return !browser->Protection->PopupListsLoading(); }));
    QComboBox *combo = browser->PopupPage.comboDomainPops;
    ASSERT_EQ(combo->count(), 1);
    TImgBtn *button = browser->PopupPage.btnDeleteFromDomainAllowedBlockedList;
    struct Case
    {
        const char *what;
        bool queued; // FALSE: the box is closed
        int reply;
        int linesLeft;
    };
    // "Yes" has to come last: the first two cases need the entry still present, and the
    // confirmation text is expected to name it each time.
    for (const Case &c : { Case { "No keeps it", true, kResultNo, 1 }, Case { "closing keeps it", false, 0, 1 },
                           Case { "Yes deletes", true, kResultYes, 0 } }) {
        SCOPED_TRACE(c.what);
        if (c.queued)
            ModalSeam::pushAnswer(answer(c.reply));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_TRUE(ModalSeam::shown().last().text.contains(
            QStringLiteral("\r   Confirm deletion of \r\r     [popups allowed]  site.org\r\r   from the domain popups")));
        EXPECT_EQ(combo->count(), c.linesLeft);
        // The combo box and the module's own list must agree after every answer.
        EXPECT_EQ(protection->PermPopupDomains().size(), c.linesLeft);
    }
    EXPECT_FALSE(protection->PermPopupDomainsInUse());
    // Deleting the last entry leaves an empty file behind. Had the file been removed, readFile()
    // would return "(missing)".
    EXPECT_EQ(readFile(kvdat("PrmPpDom.dt")), QByteArray());
    // Three clicks but one command: the two that kept the entry sent nothing.
    EXPECT_EQ(told, QStringList { QStringLiteral("drd  ") });

    // A list file that cannot be written: an error box, and no notice.
    told.clear();
    QFile::remove(kvdat("PrmPpUrl.dt"));
    // A directory now stands at the list file's path, so opening it for writing fails whatever
    // rights the user running the test has.
    ASSERT_TRUE(QDir().mkpath(kvdat("PrmPpUrl.dt")));
    TTabPanel tab;
    tab.Tab().sURL = QStringLiteral("http://site.org/a");
    browser->Slots.pGlobalActiveTP = &tab;
    const int shown = int(ModalSeam::shown().size());
    pickFrom(protection->PermanentPagePopupSettingsItem(), protection->ThisURLPermAllowItem());
    // One new box is expected, the error itself; picking a submenu entry asks for no confirmation.
    ASSERT_EQ(int(ModalSeam::shown().size()), shown + 1);
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("could not be saved")));
    EXPECT_TRUE(told.isEmpty());
    browser->Slots.pGlobalActiveTP = nullptr;
}
