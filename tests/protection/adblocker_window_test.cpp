// The ad blocker in a real window against the loopback server: the switch and its warning, the
// button's right-click menu, a whitelist entry added through the domain prompt (kept in
// abwlst.dat, the button's picture follows) and the confirmation of a deletion.
#include "support/browserpagefixture.h"

#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "navigation/navigationmodule.h"
#include "protection/protectionmodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Builds one answer for ModalSeam::pushAnswer. It leaves the index field at its default, so tests
// that must pick a menu entry build their answer inside a responder instead.
ModalAnswer reply(int result, bool dontWarn = false, const QString &text = QString())
{
    ModalAnswer a;
    a.result = result;
    a.checked = dontWarn;
    a.text = text;
    return a;
}

// A file that cannot be opened gives the same empty array as an empty file, so a check for
// emptiness after a deletion accepts either state.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A click on a picture button, as the mouse gives it.
void press(TImgBtn *button)
{
    // Emits the signal directly, so neither the button's enabled state nor its visibility plays a
    // part. The callers check the outcome right afterwards, which needs the connected slot to
    // finish inside the emit.
    emit button->clicked();
}

// The reference parameter tells a missing key from a stored false, which the returned bool alone
// cannot do.
bool storedBool(const char *section, const char *key, bool &exists)
{
    return UserPrefStore().File().Read1BoolFromPrefs(QLatin1String(section), QLatin1String(key), exists);
}

} // namespace

class AdBlockerWindowTest : public BrowserPageTest
{
protected:
    // The flag is the inverse of the blocker: true means ads are shown and the blocker is off.
    bool showAds() const { return browser->MasterTimer->state.bShowAds; }
};

TEST_F(AdBlockerWindowTest, SwitchingOnAsksFirst)
{
    openWindow({ QStringLiteral("gfsnfrnt1=1") });
    ASSERT_TRUE(showAds());
    struct Case
    {
        const char *what;
        int answer;
        bool dontWarn;
        bool blocking; // the blocker is on afterwards
    };
    // The order matters. No leaves the blocker off, so the Yes case starts from off as well; in
    // the reverse order the second press would switch the blocker off and bring up no warning.
    const Case cases[] = {
        { "No leaves it off", kResultNo, false, false },
        { "Yes switches it on", kResultYes, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = int(ModalSeam::shown().size());
        // Must be queued before the press, because the warning opens and takes its answer while
        // the press is still running.
        ModalSeam::pushAnswer(reply(c.answer, c.dontWarn));
        press(browser->StatusBar.btnAdsONOFF);
        ASSERT_EQ(int(ModalSeam::shown().size()), before + 1);
        EXPECT_EQ(ModalSeam::shown().last().title.contains(QStringLiteral("Warning - Advanced User Feature")), true);
        EXPECT_EQ(showAds(), !c.blocking);
        EXPECT_EQ(browser->StatusBar.lblAdsObjsKilled->isVisibleTo(browser), c.blocking);
        bool exists = false;
        // After No, a missing key passes as well as one that still reads true; after Yes the value
        // must read false, as the setting holds whether ads are shown.
        const bool stored = storedBool("prf", "gfsnfrnt1", exists);
        if (c.blocking)
            EXPECT_FALSE(stored);
        else
            EXPECT_TRUE(!exists || stored) << "a No writes no setting";
    }
    // Switching off asks nothing.
    const int before = int(ModalSeam::shown().size());
    press(browser->StatusBar.btnAdsONOFF);
    EXPECT_EQ(int(ModalSeam::shown().size()), before);
    EXPECT_TRUE(showAds());
    EXPECT_FALSE(browser->StatusBar.lblAdsObjsKilled->isVisibleTo(browser));
}

TEST_F(AdBlockerWindowTest, NoWithTheDontWarnBoxTickedStoresTheChoice)
{
    openWindow({ QStringLiteral("gfsnfrnt1=1") });
    ModalSeam::pushAnswer(reply(kResultNo, true));
    press(browser->StatusBar.btnAdsONOFF);
    EXPECT_TRUE(showAds());
    bool exists = false;
    // The tick is kept although the answer was No: ads stay shown, yet the opt-out is stored. The
    // next press therefore switches the blocker on at once, with no answer in the queue.
    EXPECT_TRUE(storedBool("wonce", "AdblkrWrn", exists));
    // The next switch-on asks no more.
    const int before = int(ModalSeam::shown().size());
    press(browser->StatusBar.btnAdsONOFF);
    EXPECT_EQ(int(ModalSeam::shown().size()), before);
    EXPECT_FALSE(showAds());
}

TEST_F(AdBlockerWindowTest, RightClickMenuOffersThePageCommands)
{
    openWindow();
    QStringList offered;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        a.index = -1;
        if (r.kind == QLatin1String("menu"))
            offered = r.options;
        return a;
    });
    emit browser->StatusBar.btnAdsONOFF->customContextMenuRequested(QPoint(2, 2));
    // The comparison covers order and text exactly, including the runs of blanks inside and after
    // the labels. A changed blank in the menu breaks this test.
    const QStringList expected {
        QStringLiteral("Show this page's ads                        (one time)"),
        QStringLiteral("Remove this page's ads                    (one time)     "),
        QStringLiteral("Remove this page's flash objects     (one time)     "),
        QStringLiteral("Allow ads (whitelist) this domain..."),
        QStringLiteral("Allow ads (whitelist) this URL/page..."),
        QStringLiteral("Ad Blocker whitelist, settings..."),
        QStringLiteral("Close this menu"),
    };
    EXPECT_EQ(offered, expected);

    // The settings entry opens the preferences on the blockers' page.
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        a.index = r.options.indexOf(QStringLiteral("Ad Blocker whitelist, settings..."));
        return a;
    });
    emit browser->StatusBar.btnAdsONOFF->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(browser->Panels.pcUserPrefs->ActivePage(), browser->Panels.tsPopups);
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->Panels.tsQuickSettings);
}

TEST_F(AdBlockerWindowTest, DomainPromptAddsToTheFileAndTheButtonFollows)
{
    serveNamedPages({ "one" });
    openWindow();
    const QString address = url(QStringLiteral("/one"));
    ASSERT_TRUE(browser->Navigation->Go(wb, address));
    // Both conditions are needed: the ready state alone could still be that of the document loaded
    // before.
    ASSERT_TRUE(waitFor([&] { return wb->LocationURL() == address && wb->ReadyState() == READYSTATE_COMPLETE; }));
    // The blocker on, its warning opted out of.
    UserPrefStore().Write(wonce::AdblkrWrn, true);
    // A press toggles, so it is sent only while ads are shown; with the blocker already on it
    // would turn it off. The stored opt-out above keeps the warning from appearing.
    if (showAds())
        press(browser->StatusBar.btnAdsONOFF);
    ASSERT_FALSE(showAds());
    TProtectionModule *protection = browser->Protection.get();
    ASSERT_EQ(browser->StatusBar.btnAdsONOFF->Tag(), 0);

    // A malformed domain is refused with a warning and the prompt comes back; the host is added.
    QList<ModalRequest> prompts;
    int warnings = 0;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        a.index = -1;
        if (r.kind == QLatin1String("menu")) {
            a.index = r.options.indexOf(QStringLiteral("Allow ads (whitelist) this domain..."));
        } else if (r.kind == QLatin1String("input")) {
            prompts << r;
            a.result = 1;
            a.text = prompts.size() == 1 ? QStringLiteral("127.0.0.1/") : r.initial;
        } else {
            ++warnings;
            a.result = kResultOK;
        }
        return a;
    });
    emit browser->StatusBar.btnAdsONOFF->customContextMenuRequested(QPoint(2, 2));
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts.first().initial, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(prompts.first().title.contains(QStringLiteral("Add Domain or Subdomain to the Ad Blocker Whitelist")));
    EXPECT_EQ(warnings, 1);
    const QString file = sUserKvdatDir + QStringLiteral("abwlst.dat");
    EXPECT_EQ(fileBytes(file), QByteArray("127.0.0.1\r\n"));
    EXPECT_TRUE(protection->AdblockWhitelistInUse());
    EXPECT_EQ(browser->FeaturePages.comboAdWhitelist->count(), 1);
    EXPECT_EQ(browser->StatusBar.btnAdsONOFF->Tag(), 1) << "the whitelisted picture";

    // Deleting: closing the box and No keep the entry; Yes removes it and the button follows.
    ModalSeam::setResponder({});
    for (int answer : { kResultCancel, kResultNo }) {
        ModalSeam::pushAnswer(reply(answer));
        press(browser->ExclusionLists.btnDeleteAdWhite);
        EXPECT_EQ(fileBytes(file), QByteArray("127.0.0.1\r\n")) << answer;
        EXPECT_EQ(protection->AdWhitelist().size(), 1) << answer;
    }
    ModalSeam::pushAnswer(reply(kResultYes));
    press(browser->ExclusionLists.btnDeleteAdWhite);
    EXPECT_TRUE(fileBytes(file).isEmpty());
    EXPECT_FALSE(protection->AdblockWhitelistInUse());
    EXPECT_FALSE(protection->IsDomainOrURLOnAdblockWhitelistFunc(url(QStringLiteral("/one"))));

    // The next start loads what the file holds.
    QFile::remove(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("example.com\r\n127.0.0.1\r\n");
    f.close();
    protection->LoadAdBlockerWhitelistFile();
    // Loading may still be running when the call returns, so the list is read after the loading
    // flag has dropped.
    ASSERT_TRUE(waitFor([&] { return !protection->AdWhitelistLoading(); }));
    EXPECT_EQ(protection->AdWhitelist(), QStringList({ QStringLiteral("example.com"), QStringLiteral("127.0.0.1") }));
    EXPECT_EQ(browser->FeaturePages.comboAdWhitelist->currentText(), QStringLiteral("example.com"));
}

TEST_F(AdBlockerWindowTest, AFailedWriteIsReportedAndChangesNothing)
{
    openWindow();
    TProtectionModule *protection = browser->Protection.get();
    // The data folder is a file: abwlst.dat cannot be written.
    const QString saved = sUserKvdatDir;
    // The new folder path ends in blocked/, while chopped(1) cuts the slash so that a plain file
    // named blocked is created there. Opening blocked/abwlst.dat then fails because its parent is
    // no directory.
    sUserKvdatDir = sUserKvdatDir + QStringLiteral("blocked/");
    {
        QFile blocker(sUserKvdatDir.chopped(1));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const int before = int(ModalSeam::shown().size());
    ModalSeam::pushAnswer(reply(kResultOK));
    EXPECT_FALSE(protection->AddAGoodStringToTheAdBlockerWhitelistAndReloadIt(QStringLiteral("example.com")));
    ASSERT_EQ(int(ModalSeam::shown().size()), before + 1);
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("could not be saved")));
    // The list, the in-use flag and the combo box must all stay empty; an entry kept in memory
    // alone would allow ads now and be gone after the next start.
    EXPECT_TRUE(protection->AdWhitelist().isEmpty());
    EXPECT_FALSE(protection->AdblockWhitelistInUse());
    EXPECT_EQ(browser->FeaturePages.comboAdWhitelist->count(), 0);
    // The folder is a global, so the old value has to be put back for whatever uses it afterwards.
    sUserKvdatDir = saved;
}

TEST_F(AdBlockerWindowTest, PreferencePageAddTakesEntriesLongerThanFourCharacters)
{
    openWindow();
    TProtectionModule *protection = browser->Protection.get();
    struct Case
    {
        int result;
        const char *typed;
        int entries; // afterwards
    };
    // The rows build on one another, and the expected number is the total so far. Blanks are
    // trimmed before the length is judged: " a.bc " is six characters as typed but four once
    // trimmed, so it is refused. Result 1 accepts the prompt, 2 cancels it.
    const Case cases[] = {
        { 1, " a.bc ", 0 }, // four characters
        { 2, "example.com", 0 }, // cancelled
        { 1, "  example.com ", 1 },
        { 1, "example.com", 2 }, // a duplicate is a second line
    };
    for (const Case &c : cases) {
        ModalSeam::pushAnswer(reply(c.result, false, QString::fromLatin1(c.typed)));
        press(browser->ExclusionLists.btnAddAdWhite);
        EXPECT_EQ(protection->AdWhitelist().size(), c.entries) << c.typed;
    }
    EXPECT_EQ(fileBytes(sUserKvdatDir + QStringLiteral("abwlst.dat")), QByteArray("example.com\r\nexample.com\r\n"));
    // Deleting one of two identical entries leaves the other in force.
    ModalSeam::pushAnswer(reply(kResultYes));
    press(browser->ExclusionLists.btnDeleteAdWhite);
    EXPECT_EQ(protection->AdWhitelist(), QStringList { QStringLiteral("example.com") });
    EXPECT_TRUE(protection->IsDomainOrURLOnAdblockWhitelistFunc(QStringLiteral("http://www.example.com/")));
}
