// The main window and the desktop: the home page imported from the platform start page, the
// default-browser offer of the hide with the document types registered after it, and the
// platform settings of a session (menu effects, the default trust level, the restore).
#include "support/browserfixture.h"
#include "support/desktopenv.h"
#include "support/waitfor.h"

#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/userfolders.h"
#include "foundation/windowsearch.h"
#include "mainwindow/desktopintegration.h"
#include "mainwindow/sessionsettings.h"
#include "foundation/imgbtn.h"
#include "platform/registry.h"
#include "platform/windirectory.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

namespace DI = DesktopIntegration;

namespace {

// The message box puts the program's name before the title, and a line end after the text.
const QString kQuestionTitle = QStringLiteral("Corvalon - Default Browser Confirmation");

class DesktopWindowTest : public BrowserWindowTest
{
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        desktop = std::make_unique<DesktopEnvGuard>(*tree);
        // The install folder with the launcher the desktop entry names and the updater that
        // registers it.
        sInstallDir = tree->installDir() + QStringLiteral("/");
        WriteTestFile(sInstallDir + QStringLiteral("Corvalon"), "#!/bin/sh\n");
        QFile::setPermissions(sInstallDir + QStringLiteral("Corvalon"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(CORVALON_UPDATER_PROGRAM), sInstallDir + QStringLiteral("CVNUpdater"));
    }
    void TearDown() override
    {
        for (WindowHandle w : otherWindows)
            WindowDirectory::unregisterWindow(w);
        otherWindows.clear();
        BrowserWindowTest::TearDown();
        desktop.reset();
        sInstallDir.clear();
    }
    bool haveXdgTools() const
    {
        return !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty() &&
            !QStandardPaths::findExecutable(QStringLiteral("xdg-settings")).isEmpty();
    }
    // Another top-level window, as another browser process would register it.
    void addWindow(const char *className, const QString &caption)
    {
        otherWindows << WindowDirectory::registerWindow(QLatin1String(className), caption, true);
    }
    void appendToPrefs(const QByteArray &text)
    {
        QFile f(prefsPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(text);
    }
    QString warnOnce(const QString &key) const
    {
        TMemIniFile ini(prefsPath());
        return ini.ReadString(QStringLiteral("wonce"), key, QStringLiteral("(missing)"));
    }
    // The updater runs on its own: the desktop names our entry once it has done its work.
    static bool becomesTheDefault()
    {
        return ::waitFor([] { return DI::DefaultWebBrowser() == QLatin1String(DI::kDesktopFileId); }, 30000, 200);
    }
    QString defaultFor(const QString &mimeType) const
    {
        QString answer;
        DI::RunTool(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), mimeType },
                    &answer);
        return answer;
    }
    std::unique_ptr<DesktopEnvGuard> desktop;
    QList<WindowHandle> otherWindows;
};

} // namespace

TEST_F(DesktopWindowTest, ImportTakesThePlatformStartPageWhenItIsAnAddress)
{
    const struct
    {
        const char *startPage; // nullptr: none stored
        const char *edit;
        const char *homePage; // nullptr: no home page written
    } cases[] = {
        { "  http://start.example/ ", "http://start.example/", "http://start.example/" },
        { "about:blank", "about:blank", "about:blank" },
        { nullptr, "", nullptr },
        { "intranet", "intranet", nullptr }, // left in the edit for the user
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.startPage ? c.startPage : "(none)");
        writePrefs({});
        if (c.startPage)
            Registry::writeString(Registry::Hive::CurrentUser,
                                  QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main"),
                                  QStringLiteral("Start Page"), QLatin1String(c.startPage));
        create();
        bStartingUp = false;
        const qsizetype dialogsBefore = ModalSeam::shown().size();
        ASSERT_NE(browser->Desktop->btnIHP, nullptr);
        EXPECT_EQ(browser->Desktop->btnIHP->parentWidget(), static_cast<QWidget *>(browser->Panels.tsGeneralPrefs));
        Q_EMIT browser->Desktop->btnIHP->clicked(); // as a click on it does
        EXPECT_EQ(browser->PrefPages.lstf27->text(), QLatin1String(c.edit));
        const std::optional<QString> stored = Registry::readString(
            Registry::Hive::CurrentUser, TfrmCVN::HomePageKey(QStringLiteral("tester")), QString());
        if (c.homePage) {
            EXPECT_EQ(stored, QLatin1String(c.homePage));
            EXPECT_EQ(browser->State.sHomePageURL, QLatin1String(c.homePage));
            EXPECT_EQ(prf(QStringLiteral("UDlHePae")), QStringLiteral("1"));
        } else {
            EXPECT_FALSE(stored.has_value());
            EXPECT_EQ(prf(QStringLiteral("UDlHePae")), QStringLiteral("0"));
        }
        EXPECT_EQ(ModalSeam::shown().size(), dialogsBefore); // no warning: a non-address waits in the edit
        TearDown();
        SetUp();
    }
}

TEST_F(DesktopWindowTest, DefaultBrowserQuestionComesOnlyWhenAllowed)
{
    if (!haveXdgTools())
        GTEST_SKIP() << "xdg-mime and xdg-settings are not installed (package xdg-utils)";
    const struct
    {
        const char *name;
        const char *otherWindowCaption; // another visible main window, or nullptr
        bool alreadyDefault;
        bool optedOut;
        bool primary;
        bool asked;
    } cases[] = {
        { "last window, another browser is the default", nullptr, false, false, true, true },
        { "second visible window of the same user", "Corvalon     (tester)", false, false, true, false },
        { "a waiting window of the same user does not count", "Corvalon   CVN Waiting...  (tester)", false, false, true,
          true },
        { "a window of another user does not count", "Corvalon     (other)", false, false, true, true },
        { "already the default", nullptr, true, false, true, false },
        { "opted out", nullptr, false, true, true, false },
        { "not the primary instance", nullptr, false, false, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writePrefs({});
        if (c.optedOut)
            appendToPrefs("[wonce]\r\nAskAbtDefBrowser=1\r\n");
        if (c.alreadyDefault)
            ASSERT_TRUE(DI::MakeDefaultWebBrowser(DI::BrowserProgramPath()));
        else
            desktop->installOtherBrowserAsDefault();
        create();
        bIsPrimaryInstance = c.primary;
        if (c.otherWindowCaption)
            addWindow("TfrmBrowser", QString::fromUtf8(c.otherWindowCaption));
        browser->Desktop->OfferDefaultBrowserAndRegisterDocumentTypes();
        EXPECT_EQ(shownTitles().contains(kQuestionTitle), c.asked);
        if (c.asked) {
            const ModalRequest &question = ModalSeam::shown().last();
            EXPECT_EQ(
                question.text,
                QStringLiteral("\r\r     Make Corvalon your default web browser?\r\r(You may also designate Corval "
                               "as your default web browser inside Corval User Preferences, at any time)\r"));
            EXPECT_EQ(question.extra.value(QStringLiteral("dontShowCaption")).toString(),
                      QStringLiteral(" Don't ask me about this again"));
        }
        // The unanswered question changes nothing of the desktop's choice.
        if (!c.alreadyDefault) {
            EXPECT_EQ(defaultFor(QStringLiteral("x-scheme-handler/http")), QStringLiteral("other-browser.desktop"));
        }
        // Whatever the question, the document types open with the browser.
        EXPECT_EQ(defaultFor(QStringLiteral("application/x-corvalon-cwp")), QLatin1String(DI::kDesktopFileId));
        EXPECT_EQ(defaultFor(QStringLiteral("application/x-corvalon-cwpe")), QLatin1String(DI::kDesktopFileId));
        TearDown();
        SetUp();
    }
}

TEST_F(DesktopWindowTest, AnswersToTheQuestionAreKept)
{
    if (!haveXdgTools())
        GTEST_SKIP() << "xdg-mime and xdg-settings are not installed (package xdg-utils)";
    writePrefs({});
    desktop->installOtherBrowserAsDefault();
    create();
    // No with the box ticked: the desktop keeps its browser, and the question is not asked
    // again.
    ModalAnswer no;
    no.result = kResultNo;
    no.checked = true;
    ModalSeam::pushAnswer(no);
    browser->Desktop->OfferDefaultBrowserAndRegisterDocumentTypes();
    EXPECT_EQ(shownTitles().count(kQuestionTitle), 1);
    EXPECT_EQ(defaultFor(QStringLiteral("x-scheme-handler/http")), QStringLiteral("other-browser.desktop"));
    EXPECT_EQ(warnOnce(QStringLiteral("AskAbtDefBrowser")), QStringLiteral("1"));
    browser->Desktop->OfferDefaultBrowserAndRegisterDocumentTypes();
    EXPECT_EQ(shownTitles().count(kQuestionTitle), 1);

    // Yes without the box: the browser becomes the default, and there is no question after.
    TearDown();
    SetUp();
    writePrefs({});
    desktop->installOtherBrowserAsDefault();
    create();
    ModalAnswer yes;
    yes.result = kResultYes;
    ModalSeam::pushAnswer(yes);
    browser->Desktop->OfferDefaultBrowserAndRegisterDocumentTypes();
    EXPECT_EQ(shownTitles().count(kQuestionTitle), 1);
    EXPECT_TRUE(becomesTheDefault());
    EXPECT_EQ(warnOnce(QStringLiteral("AskAbtDefBrowser")), QStringLiteral("(missing)"));
    browser->Desktop->OfferDefaultBrowserAndRegisterDocumentTypes();
    EXPECT_EQ(shownTitles().count(kQuestionTitle), 1);
}

TEST_F(DesktopWindowTest, MakeDefaultButtonMakesTheBrowserTheDefault)
{
    if (!haveXdgTools())
        GTEST_SKIP() << "xdg-mime and xdg-settings are not installed (package xdg-utils)";
    writePrefs({});
    desktop->installOtherBrowserAsDefault();
    create();
    ASSERT_NE(browser->Desktop->btnMakeDefaultWB, nullptr);
    EXPECT_EQ(browser->Desktop->btnMakeDefaultWB->parentWidget(), static_cast<QWidget *>(browser->Panels.tsGeneralPrefs));
    // Both buttons lie clear of the page's other controls.
    for (QWidget *button :
         { static_cast<QWidget *>(browser->Desktop->btnIHP), static_cast<QWidget *>(browser->Desktop->btnMakeDefaultWB) }) {
        for (QWidget *other : browser->Panels.tsGeneralPrefs->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != button && !other->isHidden()) {
                EXPECT_FALSE(button->geometry().intersects(other->geometry()))
                    << button->objectName().toStdString() << " covers " << other->objectName().toStdString();
            }
        }
    }
    // Without the updater the button says it could not run it, and nothing changes.
    ASSERT_TRUE(QFile::rename(sInstallDir + QStringLiteral("CVNUpdater"), sInstallDir + QStringLiteral("elsewhere")));
    const qsizetype shownBefore = ModalSeam::shown().size();
    Q_EMIT browser->Desktop->btnMakeDefaultWB->clicked();
    ASSERT_EQ(ModalSeam::shown().size(), shownBefore + 1);
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QLatin1String("Could not find or could not run CVNUpdater")));
    EXPECT_EQ(defaultFor(QStringLiteral("x-scheme-handler/http")), QStringLiteral("other-browser.desktop"));

    // With it the desktop's default web browser becomes this one's entry.
    ASSERT_TRUE(QFile::rename(sInstallDir + QStringLiteral("elsewhere"), sInstallDir + QStringLiteral("CVNUpdater")));
    Q_EMIT browser->Desktop->btnMakeDefaultWB->clicked();
    EXPECT_EQ(ModalSeam::shown().size(), shownBefore + 1);
    EXPECT_TRUE(becomesTheDefault());
    EXPECT_EQ(defaultFor(QStringLiteral("x-scheme-handler/https")), QLatin1String(DI::kDesktopFileId));
    EXPECT_EQ(defaultFor(QStringLiteral("text/html")), QLatin1String(DI::kDesktopFileId));
}

TEST_F(DesktopWindowTest, SessionSettingsStayInTheProcessAndComeBackWithTheLastWindow)
{
    writePrefs({});
    QApplication::setEffectEnabled(Qt::UI_General, true);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, true);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    create();
    // The creation: new tabs default to the Cautious level.
    EXPECT_EQ(browser->ControlPanel.btnSetSecurityMode->Tag(), 3);
    // The show's settings: menus open without animation; the engine's version and the system
    // are known. A second run does not take its own setting for the original one.
    browser->SessionSettings->ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings();
    browser->SessionSettings->ReinitPrimarySessionSuppressYuckySoundsPlusOtherUserRegSettings();
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));
    EXPECT_GT(browser->SessionSettings->iBrowserVersion, 0);
    EXPECT_TRUE(browser->SessionSettings->sBrowserVersion.startsWith(QString::number(browser->SessionSettings->iBrowserVersion) + QLatin1Char('.')));
    EXPECT_FALSE(browser->SessionSettings->sPlatformProductName.isEmpty());
    // Nothing of the desktop's settings was touched: no remembered values, no platform keys.
    EXPECT_FALSE(QFile::exists(sUserKvdatDir + QStringLiteral("bopt.ini")));
    EXPECT_FALSE(Registry::keyExists(Registry::Hive::CurrentUser, QStringLiteral("Software\\Microsoft")));

    // A mini browser of another user still shows: nothing comes back.
    addWindow("TfrmBrowsePop", QStringLiteral("Mini browser (other)"));
    browser->SessionSettings->RestoModRegistryFlagsOnCLOSEIfNoVisibleCorvalsInOceanAnyUser();
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    // The last window gone: the effects are as they were before.
    WindowDirectory::unregisterWindow(otherWindows.takeLast());
    browser->SessionSettings->RestoModRegistryFlagsOnCLOSEIfNoVisibleCorvalsInOceanAnyUser();
    EXPECT_TRUE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_FadeMenu));

    // The show switches them off again, and while this window shows they stay off.
    browser->show();
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    browser->SessionSettings->RestoModRegistryFlagsOnCLOSEIfNoVisibleCorvalsInOceanAnyUser();
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
}

// The updater makes the browser the default while the window registers its document types (the
// answer Yes is followed at once by the registration): both rewrite the desktop's one file of
// default applications, and neither may lose what the other wrote.
TEST_F(DesktopWindowTest, TheUpdaterAndTheWindowWritingTheDefaultsAtOnceLoseNothing)
{
    if (!haveXdgTools())
        GTEST_SKIP() << "xdg-mime and xdg-settings are not installed (package xdg-utils)";
    writePrefs({});
    create();
    const QString program = DI::BrowserProgramPath();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        desktop->installOtherBrowserAsDefault();
        QProcess updater;
        updater.start(sInstallDir + QStringLiteral("CVNUpdater"), { QLatin1String(kMakeDefaultBrowserParameter) });
        ASSERT_TRUE(updater.waitForStarted());
        // The window registers its types again and again while the updater runs, with a pause
        // between two passes as the window's own registrations have.
        do {
            for (const QString &extension : DI::DocumentExtensions())
                DI::WriteDocumentType(extension, program);
        } while (!updater.waitForFinished(10));
        EXPECT_EQ(updater.exitCode(), 0) << updater.readAllStandardError().toStdString();
        for (const char *type : { "text/html", "x-scheme-handler/http", "x-scheme-handler/https",
                                  "application/x-corvalon-cwp", "application/x-corvalon-cwpe" })
            EXPECT_EQ(defaultFor(QLatin1String(type)), QLatin1String(DI::kDesktopFileId)) << type;
    }
}
