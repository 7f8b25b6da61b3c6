// The cookie manager and the quick privacy cleanup, opened from the tools menu of a real window
// over pages of a loopback server.
#include "support/browserpagefixture.h"
#include "support/waitfor.h"

#include "foundation/startupglobals.h"
#include "platform/webcookiefile.h"
#include "platform/webprofile.h"
#include "platform/windirectory.h"
#include "protection/cookiemanager.h"
#include "protection/privacymodule.h"
#include "protection/quickclean.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QStringList captions(const QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(TfrmCookieMgr::ColDomain);
    return rows;
}

QStringList cookieNames()
{
    QStringList names;
    for (const QNetworkCookie &c : TWebProfile::instance()->cookies())
        names << QString::fromUtf8(c.name());
    names.sort();
    return names;
}

} // namespace

class PrivacyWindowTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        sUserTempDir = sUserKvdatDir + QStringLiteral("temp/");
        sUserSiteIcoDir = tree->path(QStringLiteral("appdata/tester/kvgrf/siteico/"));
        sUserThbDir = tree->path(QStringLiteral("appdata/tester/kvgrf/thb/"));
        TWebProfile::instance()->deleteAllCookies();
    }
    void TearDown() override
    {
        ModalSeam::setResponder({});
        if (otherWindow)
            WindowDirectory::unregisterWindow(otherWindow);
        BrowserPageTest::TearDown();
    }

    // Picks an entry of the window's tools menu, as the user does; `form` drives the dialog
    // it opens, the message boxes answer Yes.
    template<class Form>
    void fromToolsMenu(const char *entry, const std::function<void(Form &)> &form)
    {
        ModalSeam::setResponder([&, this](const ModalRequest &r) {
            ModalAnswer a;
            shown << r.title + QLatin1Char('|') + r.text;
            if (r.kind == QLatin1String("form")) {
                Form *f = nullptr;
                for (Form *candidate : browser->findChildren<Form *>())
                    f = candidate; // the newest
                if (f)
                    form(*f);
                a.result = QDialog::Rejected;
            } else {
                a.result = r.title.endsWith(QLatin1String("Confirm")) ? 6 : 1;
            }
            return a;
        });
        QAction *action = browser->popupTools->findChild<QAction *>(QLatin1String(entry));
        ASSERT_TRUE(action) << entry;
        ASSERT_TRUE(browser->popupTools->actions().contains(action));
        action->trigger();
        ModalSeam::setResponder({});
    }

    QString kvdat(const QString &name) const { return sUserKvdatDir + name; }

    // Opens a served page in slot 1 at the Cautious level (its scripts run) and waits for its
    // caption.
    bool openCautious(const QString &path, const char *caption)
    {
        tp->ChangeTabPanelTrustStatusTo(3, false, QString());
        const QString address = url(path);
        browser->Navigation->Go(wb, address, QString(), QString(), QString());
        const QString expected = QStringLiteral("  ") + QLatin1String(caption) + QStringLiteral(" ");
        const bool shown = waitFor([&] {
            return wb->ReadyState() == READYSTATE_COMPLETE && wb->LocationURL() == address &&
                tp->TitleLabel->Caption() == expected;
        });
        if (!shown)
            ADD_FAILURE() << "caption " << qPrintable(tp->TitleLabel->Caption()) << " for " << qPrintable(address);
        return shown;
    }

    WindowHandle otherWindow = 0;
    QStringList shown;
};

TEST_F(PrivacyWindowTest, CookieManagerListsAndRemovesWithExemptions)
{
    server.page("/set",
                "<html><head><title>Set</title><script>"
                "document.cookie='a=1; path=/; max-age=86400';"
                "document.cookie='k=3; path=/keep; max-age=86400';"
                "document.cookie='s=2; path=/shop; max-age=86400';"
                "</script></head><body>set</body></html>");
    server.page("/keep/check",
                "<html><head><title>none</title><script>"
                "setInterval(function(){document.title='['+document.cookie+']';},100);"
                "</script></head><body>check</body></html>");
    openWindow();
    ASSERT_TRUE(openCautious(QStringLiteral("/set"), "Set"));
    ASSERT_TRUE(waitFor([] {
        return cookieNames() == QStringList({ "a", "k", "s" });
    })) << cookieNames().join(',').toStdString();

    QStringList listed, afterSelected, afterExempted;
    bool saveOffAtOpen = false, saveOnAfterTyping = false;
    fromToolsMenu<TfrmCookieMgr>("CookieManager1", [&](TfrmCookieMgr &f) {
        listed = captions(f.CookieListView);
        listed.sort();
        saveOffAtOpen = !f.btnSaveList->isEnabled();
        // Remove Selected: the /shop entry only.
        f.CookieListView->clearSelection();
        for (int i = 0; i < f.CookieListView->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = f.CookieListView->topLevelItem(i);
            row->setSelected(row->text(TfrmCookieMgr::ColDomain) == QLatin1String("127.0.0.1/shop"));
        }
        f.btnRemoveSelected->click();
        afterSelected = captions(f.CookieListView);
        afterSelected.sort();
        // The exempted list as typed, unsaved, spares its entry.
        f.memoExemptedCookieList->setPlainText(QStringLiteral("  127.0.0.1/KEEP \n127.0.0.1/nothing"));
        saveOnAfterTyping = f.btnSaveList->isEnabled();
        f.btnRemoveAllExceptExempted->click();
        afterExempted = captions(f.CookieListView);
        f.btnSaveList->click();
    });
    EXPECT_EQ(listed, QStringList({ "127.0.0.1", "127.0.0.1/keep", "127.0.0.1/shop" }));
    EXPECT_TRUE(saveOffAtOpen);
    EXPECT_TRUE(saveOnAfterTyping);
    EXPECT_EQ(afterSelected, QStringList({ "127.0.0.1", "127.0.0.1/keep" }));
    EXPECT_EQ(afterExempted, QStringList({ "127.0.0.1/keep" }));
    QFile saved(kvdat(QStringLiteral("exmptdck.dat")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("  127.0.0.1/KEEP \r\n127.0.0.1/nothing\r\n"));

    // The engine itself no longer sends the removed cookies: a page below /keep sees only its own.
    tp->ChangeTabPanelTrustStatusTo(3, false, QString());
    ASSERT_TRUE(browser->Navigation->Go(wb, url(QStringLiteral("/keep/check")), QString(), QString(), QString()));
    EXPECT_TRUE(waitFor([&] { return wb->LocationName() == QLatin1String("[k=3]"); }))
        << wb->LocationName().toStdString();

    // Opened again, the manager lists what is left and its saved exempted list; the list refuses
    // a drag from anywhere else and a row dragged in adds its host.
    QString memo;
    bool refusesOther = false;
    fromToolsMenu<TfrmCookieMgr>("CookieManager1", [&](TfrmCookieMgr &f) {
        listed = captions(f.CookieListView);
        refusesOther = !f.memoExemptedCookieListDragOver(f.btnDone);
        f.memoExemptedCookieListDragDrop(f.CookieListView);
        memo = f.memoExemptedCookieList->toPlainText();
    });
    EXPECT_EQ(listed, QStringList({ "127.0.0.1/keep" }));
    EXPECT_TRUE(refusesOther);
    EXPECT_EQ(memo, QStringLiteral("127.0.0.1\n  127.0.0.1/KEEP \n127.0.0.1/nothing"));
}

// A user's persistent profile over more than one run of the browser in this process: each run
// opens the profile and a window, and a restart closes both and opens them again.
class KeptCookiesTest : public PrivacyWindowTest
{
protected:
    void SetUp() override
    {
        PrivacyWindowTest::SetUp();
        folder = programFolder(QStringLiteral("kept-cookies"));
        ASSERT_TRUE(TWebProfile::openForUser(folder)->isPersistent());
    }
    void TearDown() override
    {
        closeRun();
        PrivacyWindowTest::TearDown();
    }
    void closeRun()
    {
        destroyWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TWebProfile::close();
    }
    // The names of the cookies the engine's database holds for the next run (session cookies,
    // which it keeps there too, it drops as it opens).
    QStringList storedNames() const
    {
        QStringList names;
        const QString db = WebCookieFile::DatabasePath(folder + QStringLiteral("webdata"));
        for (const QNetworkCookie &c : WebCookieFile::ReadCookies(db, false, QDateTime::currentDateTimeUtc()))
            names << QString::fromUtf8(c.name());
        names.sort();
        return names;
    }
    // Ends the run and starts the next one. The engine writes its cookies out as the profile
    // closes, on a thread of its own; a new process would start after that, so the next run
    // here waits until the database holds `stored`.
    void restart(const QStringList &stored)
    {
        closeRun();
        ASSERT_TRUE(waitFor([&] { return storedNames() == stored; })) << storedNames().join(',').toStdString();
        ASSERT_TRUE(TWebProfile::openForUser(folder)->isPersistent());
        ModalSeam::reset();
        ModalSeam::setScripted(true);
        openWindow();
    }
    // The Cookie header of the last request for `path`.
    QByteArray cookieSentFor(const QByteArray &path) const
    {
        QByteArray sent = "(not asked)";
        for (const TestHttpServer::Request &r : server.requests())
            if (r.path == path)
                sent = r.header("Cookie");
        return sent;
    }

    QString folder;
};

// The manager lists the cookies the profile kept from an earlier run, not only those set in this
// one, and its removal reaches the engine's store: the cookie is gone after the next restart too.
TEST_F(KeptCookiesTest, ManagerListsAndRemovesCookiesKeptFromAnEarlierRun)
{
    TestHttpServer::Response login;
    login.body = "<html><head><title>Login</title></head><body>in</body></html>";
    login.headers = { { "Set-Cookie", "login=kept; Max-Age=86400; Path=/" }, { "Set-Cookie", "visit=1; Path=/visit" } };
    server.route("/login", login);
    server.page("/home", "<html><head><title>Home</title></head><body>home</body></html>");
    server.page("/after", "<html><head><title>After</title></head><body>after</body></html>");
    openWindow();
    ASSERT_TRUE(openCautious(QStringLiteral("/login"), "Login"));
    ASSERT_TRUE(waitFor([] {
        return cookieNames() == QStringList({ "login", "visit" });
    })) << cookieNames().join(',').toStdString();

    // The next run: the site is still logged in, the session cookie is gone.
    ASSERT_NO_FATAL_FAILURE(restart({ "login" }));
    ASSERT_TRUE(openCautious(QStringLiteral("/home"), "Home"));
    EXPECT_EQ(cookieSentFor("/home"), QByteArray("login=kept"));
    QStringList listed;
    QString found;
    QDateTime expires;
    fromToolsMenu<TfrmCookieMgr>("CookieManager1", [&](TfrmCookieMgr &f) {
        listed = captions(f.CookieListView);
        found = f.lblNumCookies->text();
        if (QTreeWidgetItem *row = f.CookieListView->topLevelItem(0)) {
            expires = row->data(TfrmCookieMgr::ColExpires, Qt::UserRole + 1).toDateTime();
            f.CookieListView->clearSelection();
            row->setSelected(true);
        }
        f.btnRemoveSelected->click();
    });
    EXPECT_EQ(listed, QStringList({ "127.0.0.1" }));
    EXPECT_EQ(found, QStringLiteral("1"));
    // The expiry the page gave, a day from the time it was set.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(expires > now.addSecs(86400 - 3600) && expires <= now.addSecs(86400))
        << expires.toString().toStdString();
    // The engine no longer sends the removed cookie ...
    ASSERT_TRUE(openCautious(QStringLiteral("/after"), "After"));
    EXPECT_EQ(cookieSentFor("/after"), QByteArray());

    // ... and it stays gone in the run after.
    ASSERT_NO_FATAL_FAILURE(restart({}));
    server.clearLog();
    ASSERT_TRUE(openCautious(QStringLiteral("/home"), "Home"));
    EXPECT_EQ(cookieSentFor("/home"), QByteArray());
    fromToolsMenu<TfrmCookieMgr>("CookieManager1", [&](TfrmCookieMgr &f) {
        listed = captions(f.CookieListView);
        found = f.lblNumCookies->text();
    });
    EXPECT_TRUE(listed.isEmpty()) << listed.join(',').toStdString();
    EXPECT_EQ(found, QStringLiteral("0"));
}

TEST_F(PrivacyWindowTest, CleanupStartsTheHelperAndDeletesTheCheckedFiles)
{
    // An outside cleanup program in the user's program folder that records its arguments.
    const QString record = tree->path(QStringLiteral("helper-args.txt"));
    const QString helper = sExeDir + QStringLiteral("CVNPrivacyCleanup");
    WriteTestFile(helper, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() + "'\n");
    QFile::setPermissions(helper, QFile::permissions(helper) | QFileDevice::ExeOwner);
    for (const char *f : { "listhistvis.dt", "listhisttyp.dt", "error.log", "temp/one.tmp", "uprf.ini.keep" })
        WriteTestFile(kvdat(QLatin1String(f)), "x");
    WriteTestFile(sUserThbDir + QStringLiteral("t.jpg"), "x");
    openWindow();

    fromToolsMenu<TfrmQuickClean>("QuickPrivacyCleanup1", [&](TfrmQuickClean &f) {
        f.btnUncheckAll->click();
        f.cbxClearIECacheFiles->setChecked(true);
        f.cbxClearIEHistory->setChecked(true);
        f.rbuttClearAllCookies->setChecked(true);
        f.cbxClearCVNVisited->setChecked(true);
        f.btnCleanCheckedOnly->click();
    });
    ASSERT_TRUE(waitFor([&] { return QFile::exists(record); }, 10000)) << shown.join(QLatin1Char('\n')).toStdString();
    QFile args(record);
    ASSERT_TRUE(waitFor([&] { return QFileInfo(record).size() > 0; }, 10000));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("PC_CHxxCxx\n"));
    EXPECT_FALSE(QFile::exists(kvdat(QStringLiteral("listhistvis.dt"))));
    EXPECT_TRUE(QFile::exists(kvdat(QStringLiteral("listhisttyp.dt")))); // not ticked
    EXPECT_TRUE(QFile::exists(sUserThbDir + QStringLiteral("t.jpg"))); // not ticked
    EXPECT_TRUE(QFile::exists(kvdat(QStringLiteral("uprf.ini.keep"))));
    // The items every cleanup deletes.
    EXPECT_FALSE(QFile::exists(kvdat(QStringLiteral("error.log"))));
    EXPECT_FALSE(QFile::exists(kvdat(QStringLiteral("temp/one.tmp"))));
    EXPECT_TRUE(shown.filter(QStringLiteral("All requested cleanup tasks have been initiated")).size() == 1);
}

TEST_F(PrivacyWindowTest, CleanupRefusesProgramItemsWhileAnotherWindowOfTheUserIsOpen)
{
    WriteTestFile(kvdat(QStringLiteral("listhistvis.dt")), "x");
    WriteTestFile(kvdat(QStringLiteral("error.log")), "x");
    server.page("/set",
                "<html><head><title>Set</title><script>"
                "document.cookie='a=1; path=/; max-age=86400';"
                "document.cookie='k=3; path=/keep; max-age=86400';"
                "</script></head><body>set</body></html>");
    openWindow();
    ASSERT_TRUE(openCautious(QStringLiteral("/set"), "Set"));
    ASSERT_TRUE(waitFor([] { return cookieNames().size() == 2; }));
    otherWindow =
        WindowDirectory::registerWindow(QStringLiteral("TfrmBrowsePop"), QStringLiteral("Mini (tester)"), true);

    // A program item ticked: refused, nothing deleted.
    fromToolsMenu<TfrmQuickClean>("QuickPrivacyCleanup1", [&](TfrmQuickClean &f) { f.btnCleanCheckedOnly->click(); });
    EXPECT_EQ(shown.filter(QStringLiteral("Please close all other Corvalon windows")).size(), 1);
    EXPECT_TRUE(QFile::exists(kvdat(QStringLiteral("listhistvis.dt"))));
    EXPECT_TRUE(QFile::exists(kvdat(QStringLiteral("error.log"))));

    // Only the cookies but the exempted ones: runs, in the window, and spares the exempted entry.
    WriteTestFile(kvdat(QStringLiteral("exmptdck.dat")), "127.0.0.1/keep\r\n");
    shown.clear();
    fromToolsMenu<TfrmQuickClean>("QuickPrivacyCleanup1", [&](TfrmQuickClean &f) {
        f.btnUncheckAll->click();
        f.rbuttClearAllButExemptedCookies->setChecked(true);
        f.btnCleanCheckedOnly->click();
    });
    EXPECT_TRUE(shown.filter(QStringLiteral("Please close all other Corvalon windows")).isEmpty());
    EXPECT_EQ(cookieNames(), QStringList({ "k" }));
    EXPECT_TRUE(QFile::exists(kvdat(QStringLiteral("listhistvis.dt"))));
}
