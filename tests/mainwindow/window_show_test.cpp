// The main window shown: placement, caption, command line, the deferred start-up driven tick by
// tick, and the hand-over actions.
#include "support/browserfixture.h"

#include "foundation/handoverseams.h"
#include "foundation/helpercontrol.h"
#include "foundation/hintwindow.h"
#include "foundation/standin.h"
#include "foundation/tabpanel.h"
#include "foundation/wbpanel.h"
#include "downloads/mediamodule.h"
#include "favourites/favouritesmodule.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "platform/registry.h"
#include "platform/webbrowser.h"
#include "platform/windirectory.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"
#include "mainwindow/handovers.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

// The address slot 1 was sent to by the show handler: its tab keeps it as its pending address.
static QString FirstPageSent(const TfrmBrowser *browser)
{
    return browser->TabSlots->Slot[1].sPendingTabURL;
}

TEST_F(BrowserWindowTest, ShowNamesTheWindowPlacesItAndStartsTheTimer)
{
    writePrefs({ QStringLiteral("mXdOneX=0"), QStringLiteral("iTPonExi=-5"), QStringLiteral("iLFonExi=-20"),
                 QStringLiteral("iWDonExi=800"), QStringLiteral("iHTonExi=600") });
    create();
    browser->show();
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Corvalon     (tester)"));
    // The window's icon, with a picture for each size the desktop may draw it at.
    EXPECT_FALSE(browser->windowIcon().isNull());
    EXPECT_TRUE(browser->windowIcon().availableSizes().contains(QSize(256, 256)));
    EXPECT_TRUE(browser->windowIcon().availableSizes().contains(QSize(16, 16)));
    EXPECT_FALSE(browser->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(browser->geometry(), QRect(0, 0, 800, 600));
    EXPECT_TRUE(browser->timerMASTER().isActive());
    EXPECT_TRUE(browser->MasterTimer->state.bMainFormShown);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iFirstShowTicksLeft), 10);
    EXPECT_EQ(browser->MasterTimer->state.iUSearchMode, 1); // the search box searches the web
    EXPECT_TRUE(browser->TabSlots->Slot[1].bStartupTab);
    EXPECT_TRUE(browser->TabSlots->Slot[31].bStartupTab);
    EXPECT_TRUE(browser->TabSlots->Slot[32].bStartupTab);
    EXPECT_EQ(FirstPageSent(browser), QStringLiteral("about:clicks")); // the default launch choice 1
    // The browser control's feature switches, recorded for the process as asked (-1 on, 0 off).
    const QString features = QStringLiteral("Software\\Corvalon\\tester\\ProcessFeatures");
    EXPECT_EQ(Registry::readInteger(Registry::Hive::CurrentUser, features, QStringLiteral("FEATURE_ZONE_ELEVATION")),
              -1); // TRUE as the platform's BOOL
    EXPECT_EQ(Registry::readInteger(Registry::Hive::CurrentUser, features, QStringLiteral("FEATURE_OBJECT_CACHING")),
              0);
    EXPECT_EQ(
        Registry::readInteger(Registry::Hive::CurrentUser, features, QStringLiteral("FEATURE_BLOCK_INPUT_PROMPTS")), 0);
    EXPECT_TRUE(browser->Protection->FeatureEnabled(24));
    EXPECT_FALSE(browser->Protection->FeatureEnabled(5));
    // The trust-level group is the favourite button panel's: the show leaves its buttons unskinned
    // (Tag 99), and no page of the window holds a second copy of it.
    ASSERT_TRUE(browser->Favourites->rgButtonTrustLevel);
    ASSERT_EQ(browser->Favourites->rgButtonTrustLevel->Buttons().size(), 3);
    for (QAbstractButton *b : browser->Favourites->rgButtonTrustLevel->Buttons())
        EXPECT_EQ(b->property("Tag").toInt(), 99) << b->text().toStdString();
    int trustedSiteChoices = 0;
    for (const QRadioButton *r : browser->findChildren<QRadioButton *>())
        trustedSiteChoices += r->text() == QLatin1String("Trusted-site");
    EXPECT_EQ(trustedSiteChoices, 1);
    // The window is found by the other programs under its class and caption.
    bool listed = false;
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::ownWindows())
        listed =
            listed || (w.className == QLatin1String("TfrmBrowser") && w.caption == browser->windowTitle() && w.visible);
    EXPECT_TRUE(listed);
}

TEST_F(BrowserWindowTest, UnreadableOrMissingPlacementMaximises)
{
    writePrefs({});
    create();
    browser->setWindowState(Qt::WindowNoState);
    browser->show();
    EXPECT_TRUE(browser->windowState() & Qt::WindowMaximized);
}

TEST_F(BrowserWindowTest, LaunchPageFollowsTheLaunchChoice)
{
    struct Case
    {
        QStringList prefs;
        bool recover;
        QString homePage;
        QString expected;
    };
    const QString welcome = QStringLiteral("(the welcome page)");
    const Case cases[] = {
        { { QStringLiteral("UDlHePae=1") },
          false,
          QStringLiteral("http://home.example/"),
          QStringLiteral("http://home.example/") },
        { { QStringLiteral("UDlHePae=1"), QStringLiteral("URRlncOCl=1") },
          false,
          QStringLiteral("http://home.example/"),
          QStringLiteral("about:blank") },
        { { QStringLiteral("AlLnChoPtn=1") }, false, QString(), QStringLiteral("about:clicks") },
        { { QStringLiteral("AlLnChoPtn=1") }, true, QString(), QStringLiteral("about:blank") },
        { { QStringLiteral("UDlHePae=1"), QStringLiteral("Onthlpdcs=1") },
          false,
          QStringLiteral("http://home.example/"),
          welcome },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefs.join(u' ').toStdString());
        writePrefs(c.prefs);
        if (!c.homePage.isEmpty())
            Registry::writeString(Registry::Hive::CurrentUser, TfrmCVN::HomePageKey(QStringLiteral("tester")),
                                  QString(), c.homePage);
        bRecoverSessionsAtStart = c.recover;
        create();
        browser->show();
        const QString expected = c.expected == welcome
            ? QUrl::fromLocalFile(sInstallKvdatDir + QStringLiteral("help/Welcome to Corval! (first time).htm"))
                  .toString()
            : c.expected;
        EXPECT_EQ(FirstPageSent(browser), expected);
        EXPECT_EQ(browser->StartRecords->iFirstPageTrustLevel, 3);
        if (c.expected == welcome) {
            EXPECT_EQ(prf(QStringLiteral("Onthlpdcs")), QStringLiteral("0")); // once only
        }
        TearDown();
        SetUp();
    }
}

// The welcome page belongs to the first start: a first start that opens an address (or a woken
// instance's page) shows that page, and the next plain start opens the launch page, not the
// welcome.
TEST_F(BrowserWindowTest, WelcomePageNeverWaitsForALaterStart)
{
    struct Case
    {
        QString parameter;
        bool woken;
        QString firstPage;
    };
    const Case cases[] = {
        { QStringLiteral("http://a.example/"), false, QStringLiteral("http://a.example/") },
        { QStringLiteral("[sfl]"), true, QStringLiteral("http://woken.example/") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        writePrefs({ QStringLiteral("UDlHePae=1"), QStringLiteral("Onthlpdcs=1") });
        Registry::writeString(Registry::Hive::CurrentUser, TfrmCVN::HomePageKey(QStringLiteral("tester")), QString(),
                              QStringLiteral("http://home.example/"));
        bPendingSflFirstPage = c.woken;
        sPendingCopyDataWord = c.woken ? QStringLiteral("http://woken.example/") : QString();
        create(c.parameter);
        browser->show();
        EXPECT_EQ(FirstPageSent(browser), c.firstPage);
        EXPECT_EQ(prf(QStringLiteral("Onthlpdcs")), QStringLiteral("0"));
        destroyWindows();

        // The second start, a plain one.
        create();
        browser->show();
        EXPECT_EQ(FirstPageSent(browser), QStringLiteral("http://home.example/"));
        TearDown();
        SetUp();
    }
}

TEST_F(BrowserWindowTest, CommandLineSetsTheFirstPage)
{
    struct Case
    {
        QString parameter;
        int warningAnswer; // 0: no warning expected
        QString firstPage;
        int level;
        int pendingAction;
    };
    const Case cases[] = {
        { QStringLiteral("http://a.example/:::<<<T>>>:::"), 6, QStringLiteral("http://a.example/"), 5, 0 },
        // Declining the Trusted-site warning opens the page at Cautious.
        { QStringLiteral("http://a.example/:::<<<T>>>:::"), 7, QStringLiteral("http://a.example/"), 3, 0 },
        { QStringLiteral("http://a.example/:::<<<J>>>:::rest"), 0, QStringLiteral("http://a.example/"), 1, 0 },
        { QStringLiteral("http://a.example/:::<<<ERROR>>>:::"), 0, QStringLiteral("http://a.example/"), 3, 0 },
        { QStringLiteral("/tmp/page.htm"), 0, QStringLiteral("about:blank"), 3, 1202 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        writePrefs({});
        if (c.warningAnswer) {
            ModalAnswer answer;
            answer.result = c.warningAnswer;
            ModalSeam::pushAnswer(answer);
        }
        create(c.parameter);
        browser->show();
        EXPECT_EQ(FirstPageSent(browser), c.firstPage);
        EXPECT_EQ(browser->StartRecords->iFirstPageTrustLevel, c.level);
        EXPECT_EQ(browser->ControlPanel.btnSetSecurityMode->Tag(), 3); // new tabs default to Cautious
        EXPECT_EQ(iPendingLaunchAction, c.pendingAction);
        EXPECT_EQ(shownTitles().contains(QStringLiteral("Corvalon - Security Warning")), c.warningAnswer != 0);
        TearDown();
        SetUp();
    }
}

TEST_F(BrowserWindowTest, WordProcessorDocumentOnTheCommandLine)
{
    writePrefs({});
    create(QStringLiteral("/home/tester/notes.cwp"));
    browser->show();
    EXPECT_EQ(browser->StartRecords->sStartupWPDocument, QStringLiteral("/home/tester/notes.cwp"));
    EXPECT_EQ(FirstPageSent(browser), QStringLiteral("about:blank"));
    // The first stage hands it to the word processor and forgets it.
    showAndFinishStartup();
    EXPECT_TRUE(browser->StartRecords->sStartupWPDocument.isEmpty());
}

TEST_F(BrowserWindowTest, WokenInstanceOpensItsPageAtCautious)
{
    writePrefs({});
    bPendingSflFirstPage = true;
    sPendingCopyDataWord = QStringLiteral("http://woken.example/:::<<<T>>>:::");
    create(QStringLiteral("[sfl]"));
    browser->show();
    EXPECT_EQ(FirstPageSent(browser), QStringLiteral("http://woken.example/"));
    EXPECT_EQ(browser->StartRecords->iFirstPageTrustLevel, 3);
    EXPECT_FALSE(bPendingSflFirstPage);
    EXPECT_TRUE(shownTitles().isEmpty());
}

// The deferred start-up, tick by tick: one skipped tick, the first page after ten more, the
// bring-to-front five later, the first stage on the next tick and the second 30 ticks after it.
TEST_F(BrowserWindowTest, DeferredStartupRunsInItsStages)
{
    writePrefs({ QStringLiteral("1xUsStaIns=1"), QStringLiteral("UDlHePae=1"), QStringLiteral("AlLnChoPtn=1") });
    ModalAnswer yes;
    yes.result = 6;
    ModalSeam::pushAnswer(yes); // the first-run question: keep about:clicks
    create();
    // A failed first-run record is made again by the first stage.
    browser->StartRecords->bFirstRunOfUser = true;
    browser->show();
    EXPECT_TRUE(browser->MasterTimer->state.bSkipFirstVisibleTick);
    tick(); // skipped
    EXPECT_FALSE(browser->MasterTimer->state.bSkipFirstVisibleTick);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iFirstShowTicksLeft), 10);
    // Slot 1 went to the first page when the show made it; painting stays held meanwhile.
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), QStringLiteral("about:clicks"));
    EXPECT_EQ(browser->TabSlots->Slot[1].sPendingTabURL, QStringLiteral("about:clicks"));
    EXPECT_TRUE(browser->StartRecords->sFirstPageURL.isEmpty());
    EXPECT_TRUE(browser->StartRecords->bFirstPageStarted);
    tick(10);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iFirstShowTicksLeft), 0);
    EXPECT_TRUE(bWindowUpdateLocked);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iBringToFrontTicksLeft), -9);
    tick(); // the first-show ticks are over
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), QStringLiteral("about:clicks"));
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iBringToFrontTicksLeft), 5);
    EXPECT_FALSE(bWindowUpdateLocked); // painting resumed
    EXPECT_TRUE(browser->Run.bStartingUp);
    tick(5);
    EXPECT_TRUE(browser->Run.bStartingUp);
    tick(); // bring to front, then the first stage
    EXPECT_FALSE(browser->Run.bStartingUp);
    EXPECT_FALSE(bStartingUp);
    EXPECT_EQ(browser->Marks.iPostStartupTicksLeft, 30);
    EXPECT_FALSE(browser->MasterTimer->state.bStartupStage1Pending);
    EXPECT_FALSE(browser->StartRecords->bFirstRunOfUser);
    EXPECT_TRUE(browser->ControlPanel.comboUSearch->isEnabled());
    EXPECT_TRUE(browser->Hints.ComboItemHint);
    // The QuickGroup dialogs are made only when the person opens one.
    EXPECT_FALSE(browser->Groups->AddTabsetMasterDialog());
    EXPECT_FALSE(browser->Groups->EditTabsetMasterDialog());
    tick(30);
    EXPECT_EQ(browser->Marks.iPostStartupTicksLeft, 0);
    EXPECT_FALSE(browser->StartRecords->bPostStartupNavReady);
    tick(); // the second stage
    EXPECT_EQ(browser->Marks.iPostStartupTicksLeft, -9);
    EXPECT_TRUE(browser->StartRecords->bPostStartupNavReady);
    EXPECT_FALSE(browser->MasterTimer->state.bPostStartupLoading);
}

TEST_F(BrowserWindowTest, NoFirstPageMeansNoBringToFrontButTheStagesRun)
{
    // A level marker with no address before it names no first page.
    writePrefs({});
    create(QLatin1String(kTrustMarkerCautious));
    browser->show();
    EXPECT_TRUE(browser->StartRecords->sFirstPageURL.isEmpty());
    EXPECT_FALSE(browser->StartRecords->bFirstPageStarted);
    EXPECT_TRUE(browser->TabSlots->Slot[1].bStartupTab); // slot 1 is there, blank
    tick(12);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iBringToFrontTicksLeft), -9);
    tick();
    EXPECT_FALSE(browser->Run.bStartingUp);
    EXPECT_EQ(browser->Marks.iPostStartupTicksLeft, 30);
}

TEST_F(BrowserWindowTest, AcceptedUpdateNoticeOpensTheUpdatePage)
{
    writePrefs({});
    bShowUpdateCheckPage = true;
    create(QStringLiteral("http://ignored.example/"));
    showAndFinishStartup();
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), QStringLiteral("https://updates.corvalon.example/Version_1.52.html"));
    EXPECT_FALSE(bShowUpdateCheckPage);
}

TEST_F(BrowserWindowTest, SessionLauncherOnlyWithoutAnArgument)
{
    for (const QString &parameter : { QString(), QStringLiteral(" [sfl] "), QStringLiteral("http://x.example/") }) {
        SCOPED_TRACE(parameter.toStdString());
        writePrefs({});
        bShowSessionLauncherAtStart = true;
        create(parameter);
        showAndFinishStartup();
        EXPECT_EQ(browser->StartRecords->bSessionLauncherShown, !parameter.contains(QLatin1String("http")));
        EXPECT_TRUE(browser->StartRecords->bSessionLauncherDecided);
        EXPECT_FALSE(bOwnDialogShowing);
        TearDown();
        SetUp();
    }
}

TEST_F(BrowserWindowTest, HandedOverTargetsOpenAtTheRightLevel)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    ModalSeam::reset();
    ModalSeam::setScripted(true);

    // A web address opens at Cautious without a question.
    auto target = browser->HandOvers->PrepareHandOverTarget(QStringLiteral(" HTTP://x.example/a%20b "));
    EXPECT_EQ(target.address, QStringLiteral(" HTTP://x.example/a%20b "));
    EXPECT_EQ(target.trustLevel, 3);
    EXPECT_TRUE(ModalSeam::shown().isEmpty());

    // A local file: the Jungle-safe question, Yes 1, No 3.
    ModalAnswer yes;
    yes.result = 6;
    ModalSeam::pushAnswer(yes);
    target = browser->HandOvers->PrepareHandOverTarget(QStringLiteral("/tmp/saved%20page.htm"));
    EXPECT_EQ(target.address, QStringLiteral("/tmp/saved page.htm"));
    EXPECT_EQ(target.trustLevel, 1);
    ASSERT_EQ(ModalSeam::shown().size(), 1);
    EXPECT_EQ(ModalSeam::shown().first().title, QStringLiteral("Corvalon - Jungle-safe Mode Recommended"));
    EXPECT_TRUE(ModalSeam::shown().first().text.startsWith(QStringLiteral("\rFilename:  /tmp/saved page.htm\r\r")));
    ModalAnswer no;
    no.result = 7;
    ModalSeam::pushAnswer(no);
    EXPECT_EQ(browser->HandOvers->PrepareHandOverTarget(QStringLiteral("/tmp/a.htm")).trustLevel, 3);

    // "FILE:/" without three slashes gets them.
    ModalSeam::pushAnswer(no);
    EXPECT_EQ(browser->HandOvers->PrepareHandOverTarget(QStringLiteral("FILE:/tmp/a.htm")).address,
              QStringLiteral("file:///tmp/a.htm"));

    // With Jungle-safe as the default for new tabs a local file opens Jungle-safe, unasked.
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    browser->Protection->ChangeTrustLevelButtonAndLevelTo(1);
    EXPECT_EQ(browser->HandOvers->PrepareHandOverTarget(QStringLiteral("/tmp/a.htm")).trustLevel, 1);
    EXPECT_TRUE(ModalSeam::shown().isEmpty());
}

TEST_F(BrowserWindowTest, HandOverActionsRunOnTheRunningWindow)
{
    writePrefs({});
    create();
    showAndFinishStartup();

    // The command word of another window reloads the QuickGroups from their files: a group
    // another window wrote meanwhile is listed.
    {
        QFile group(sUserKvdatDir + QStringLiteral("News.tbs"));
        ASSERT_TRUE(group.open(QIODevice::WriteOnly));
        group.write("General||12/14/2026 10:00 am\r\n"
                    "50000FF000MMMSSSAAAFF03FF00000000FF00000000SPL9999x9999        000000(none)||http://a/||  A "
                    "||uIco||def_ico\r\n");
    }
    bPendingCopyDataWord = true;
    sPendingCopyDataWord = QStringLiteral("updQGA");
    tick();
    EXPECT_FALSE(bPendingCopyDataWord);
    EXPECT_TRUE(sPendingCopyDataWord.isEmpty());
    EXPECT_FALSE(browser->Groups->QuickGroupsLoadPending());
    const QList<QTreeWidgetItem *> rows =
        browser->FeaturePages.ListViewQuickGroups->findItems(QStringLiteral("News"), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->text(3), QStringLiteral("1"));
    // Any other word is left alone.
    bPendingCopyDataWord = true;
    sPendingCopyDataWord = QStringLiteral("other");
    tick();
    EXPECT_TRUE(bPendingCopyDataWord);
    bPendingCopyDataWord = false;

    // A page handed over while the window is minimised: it comes back and the target is used.
    browser->showMinimized();
    iPendingLaunchAction = 1202;
    sPendingLaunchTarget = QStringLiteral("http://handed.example/");
    browser->HandOvers->RunHandOverActions();
    EXPECT_FALSE(browser->isMinimized());
    EXPECT_EQ(iPendingLaunchAction, 0);
    EXPECT_TRUE(sPendingLaunchTarget.isEmpty());
    EXPECT_FALSE(browser->MasterTimer->state.bTimerStepBusy);

    // A document: the target is used once, the painting lock released.
    iPendingLaunchAction = 1201;
    sPendingLaunchTarget = QStringLiteral("/d/notes.cwp");
    browser->HandOvers->RunHandOverActions();
    EXPECT_TRUE(sPendingLaunchTarget.isEmpty());
    EXPECT_FALSE(bWindowUpdateLocked);
    // An action without a target is dropped.
    iPendingLaunchAction = 1202;
    browser->HandOvers->RunHandOverActions();
    EXPECT_EQ(iPendingLaunchAction, 0);
}

TEST_F(BrowserWindowTest, CopyDataLaunchTargetsReachTheWindow)
{
    writePrefs({});
    create();
    CopyDataMessage message;
    message.dataCode = 0;
    const QByteArray text = "CVNPStr: D:[/d/letter.cwp]<]";
    message.data = text + '\0';
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(message), 111);
    EXPECT_EQ(iPendingLaunchAction, 1201);
    // With every slot holding a tab no slot is free: a page is refused.
    for (int slot = 1; slot <= 32; ++slot)
        browser->Slots.TP[slot] = new TTabPanel(browser, &browser->Slots.Tab[slot]);
    message.data = QByteArray("CVNPStr: D:[http://x.example/]<]") + '\0';
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(message), 9999);
}

// The shared hand-over and start-up code reaches the window only while it lives, and reaches
// the modules that own each operation.
TEST_F(BrowserWindowTest, WindowServesTheSharedCodeWhileItLives)
{
    writePrefs({});
    create();
    THandOverServices *services = HandOverServices();
    ASSERT_NE(services, nullptr);
    EXPECT_FALSE(services->TfrmBrowserVisible());
    EXPECT_EQ(services->CloseRequestTicksLeft(), -9);
    EXPECT_FALSE(services->WPInitialized());

    // The form post handed to the download manager is the navigation module's own: asking for
    // the manager with GET drops it.
    TNavigationModule &nav = *browser->Navigation;
    nav.bBeforeNavPOST = true;
    nav.sBeforeNavPostHeaders = QStringLiteral("Content-Type: x");
    nav.sBeforeNavPostData = QStringLiteral("a=1");
    EXPECT_TRUE(Check4AndCreateDLFormIfNeeded(0)); // the download manager window is made
    EXPECT_FALSE(nav.bBeforeNavPOST);
    EXPECT_TRUE(nav.sBeforeNavPostHeaders.isEmpty());
    EXPECT_TRUE(nav.sBeforeNavPostData.isEmpty());
    EXPECT_TRUE(services->DownloadFormExists());
    EXPECT_EQ(services->DownloadFormRequestMethod(), 0);
    // A POST hand-over prepares the same window's engine for POST.
    EXPECT_TRUE(Check4AndCreateDLFormIfNeeded(1));
    EXPECT_EQ(services->DownloadFormRequestMethod(), 1);

    delete browser;
    browser = nullptr;
    EXPECT_EQ(HandOverServices(), nullptr);
}

TEST_F(BrowserWindowTest, PendingTabCloseClosesTheHotTabOnce)
{
    writePrefs({});
    create();
    auto *tab = new TTabPanel(browser);
    browser->TabStrip.pHotTabPanel = tab;
    browser->HandOvers->CloseHotTab();
    EXPECT_TRUE(browser->State.bTabClosedByClick);
    EXPECT_TRUE(browser->TabStrip.pHotTabPanel.isNull());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the busy cursor did not stay
    browser->State.bTabClosedByClick = false;
    browser->HandOvers->CloseHotTab(); // no hot tab: nothing
    EXPECT_FALSE(browser->State.bTabClosedByClick);
}

TEST_F(BrowserWindowTest, MetricsOfTheOwnFrame)
{
    writePrefs({});
    create();
    browser->UpdateGlobalWindowsSystemMetrics();
    EXPECT_EQ(browser->Metrics.iTabRowHeight, 26);
    EXPECT_EQ(browser->Metrics.iSideBorderCX, 4);
    EXPECT_EQ(browser->Metrics.iTopBorderCY, 2);
    EXPECT_EQ(browser->TitleBar->iTopBorderMetric, 0);
    EXPECT_GT(browser->TitleBar->iCaptionHeightMetric, 0);
}

// The media page is made once the first page has been on its way for the first-show ticks, as
// the window first paints; a media feature asked for before builds it. From then on its controls
// are there, and its button opens it.
TEST_F(BrowserWindowTest, TheMediaPageIsMadeAsTheWindowFirstPaintsOrWhenAskedForBefore)
{
    writePrefs({});
    create();
    EXPECT_FALSE(browser->Media->PageControls().btnOpenMediaFile); // not part of the window's build
    browser->show();
    EXPECT_FALSE(FirstPageSent(browser).isEmpty());
    EXPECT_FALSE(browser->Media->PageControls().btnOpenMediaFile); // nor of the show handler
    int ticks = 0;
    for (; ticks < 30 && !browser->Media->PageControls().btnOpenMediaFile; ++ticks)
        tick();
    ASSERT_TRUE(browser->Media->PageControls().btnOpenMediaFile);
    EXPECT_LE(ticks, 12) << "the first-show ticks hold the first paint";
    for (int i = 0; i < 200 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    // The Media button of the control panel opens it.
    QTest::mouseClick(browser->ControlPanel.btnMediaPlayer, Qt::LeftButton);
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsCorvalMedia);
    EXPECT_TRUE(browser->Media->PageControls().btnOpenMediaFile->isVisible());

    // In a window held at its show (its start taken as over), the button builds it.
    recreate();
    browser->show();
    browser->timerMASTER().stop();
    browser->Run.bStartingUp = false;
    ASSERT_FALSE(browser->Media->PageControls().btnOpenMediaFile);
    QTest::mouseClick(browser->ControlPanel.btnMediaPlayer, Qt::LeftButton);
    ASSERT_TRUE(browser->Media->PageControls().btnOpenMediaFile);
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsCorvalMedia);
}

// The word processor's page is made when a command first needs it: its button opens it with its
// editor, and its autosave notice is where the window's timer hides it. A document opened before
// the show builds it then.
TEST_F(BrowserWindowTest, TheWordProcessorPageIsMadeWhenItsButtonFirstOpensIt)
{
    writePrefs({});
    create();
    TWordProcessorModule &wp = *browser->WordProcessor;
    EXPECT_FALSE(wp.PageBuilt()); // not part of the window's build
    EXPECT_EQ(wp.tsCorvalWP, browser->Panels.tsCorvalWP);
    browser->show();
    EXPECT_FALSE(FirstPageSent(browser).isEmpty());
    for (int i = 0; i < 200 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    EXPECT_FALSE(wp.PageBuilt()); // nor of the show or the start's later steps
    EXPECT_FALSE(browser->PendingPages.lblWPNotifier);
    // No other page holds margin boxes of its own meanwhile.
    EXPECT_FALSE(browser->findChild<QLineEdit *>(QStringLiteral("editTopMargin")));
    QTest::mouseClick(browser->ControlPanel.btnCorvalWP, Qt::LeftButton);
    ASSERT_TRUE(wp.PageBuilt());
    // The page's four margin boxes have rounded corners, cut to the size the box shows at.
    const QRegularExpression marginName(QStringLiteral("^edit(Top|Bottom|Left|Right)Margin$"));
    QStringList margins;
    for (const QLineEdit *edit : browser->findChildren<QLineEdit *>(marginName)) {
        margins << edit->objectName();
        EXPECT_FALSE(edit->mask().isEmpty()) << edit->objectName().toStdString();
        EXPECT_EQ(edit->mask().boundingRect(), edit->rect()) << edit->objectName().toStdString();
    }
    margins.sort();
    EXPECT_EQ(margins, QStringList({ "editBottomMargin", "editLeftMargin", "editRightMargin", "editTopMargin" }));
    EXPECT_EQ(wp.RichViewEdit1->window(), browser);
    EXPECT_EQ(browser->PendingPages.lblWPNotifier, wp.lblWPNotifier);
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->Panels.tsCorvalWP);
    EXPECT_TRUE(wp.RichViewEdit1->isVisible());
}

// The browser prepared before the window (its page process already starting) is the first tab's:
// it sits in slot 1's panel as that slot's browser; a later tab gets a browser of its own.
TEST_F(BrowserWindowTest, TheFirstTabTakesTheBrowserPreparedBeforeTheWindow)
{
    writePrefs({});
    TEmbeddedWB::PrepareFirstBrowser();
    const QPointer<TEmbeddedWB> prepared = TEmbeddedWB::PreparedBrowser();
    ASSERT_TRUE(prepared);
    ASSERT_TRUE(prepared->HasEnginePage());
    create(QStringLiteral("http://a.example/"));
    browser->show();
    EXPECT_EQ(FirstPageSent(browser), QStringLiteral("http://a.example/"));
    EXPECT_FALSE(TEmbeddedWB::PreparedBrowser());
    ASSERT_TRUE(prepared);
    EXPECT_EQ(browser->TabSlots->Slot[1].EWB.data(), prepared.data());
    EXPECT_EQ(prepared->objectName(), QStringLiteral("EWB1"));
    EXPECT_TRUE(browser->TabSlots->Slot[1].PnlWB->isAncestorOf(prepared));
    EXPECT_TRUE(browser->TabSlots->Slot[1].SecurityManager);
    EXPECT_TRUE(prepared->OnRequestBlockerPrepare); // the ad blocker's gate
    // Not taken twice: the window's next new browser is another one.
    std::unique_ptr<TEmbeddedWB> next(TEmbeddedWB::TakePreparedBrowser());
    EXPECT_NE(next.get(), prepared.data());
}

// The page's context menu, which the navigation code shows on a right click in a page, is made
// once the first page has been on its way for the first-show ticks (a right click before makes it).
TEST_F(BrowserWindowTest, ThePageMenuIsMadeAsTheWindowFirstPaints)
{
    writePrefs({});
    create();
    EXPECT_FALSE(browser->popCtx);
    EXPECT_FALSE(browser->Navigation->Controls.popCtx);
    browser->show();
    EXPECT_FALSE(FirstPageSent(browser).isEmpty());
    EXPECT_FALSE(browser->popCtx);
    int ticks = 0;
    for (; ticks < 30 && !browser->popCtx; ++ticks)
        tick();
    ASSERT_TRUE(browser->popCtx);
    EXPECT_LE(ticks, 12) << "the first-show ticks hold the first paint";
    EXPECT_EQ(browser->Navigation->Controls.popCtx, browser->popCtx);
    EXPECT_TRUE(browser->popCtx->findChild<QAction *>(QStringLiteral("ClosethisTab2")));
}

// The first tabs of layers 2 and 3 come with the show, their blank pages once the first page has
// been on its way for the first-show ticks: asked for with it, they would start alongside it. A
// held tab sent somewhere before keeps that page.
TEST_F(BrowserWindowTest, TheOtherLayersAskForTheirBlankPagesAsTheWindowFirstPaints)
{
    writePrefs({});
    create();
    browser->show();
    EXPECT_FALSE(FirstPageSent(browser).isEmpty());
    TTabSlotsModule &tabs = *browser->TabSlots;
    for (int slot : { 31, 32 }) {
        ASSERT_TRUE(tabs.Slot[slot].EWB) << slot;
        EXPECT_TRUE(tabs.Slot[slot].bStartupTab) << slot;
        EXPECT_TRUE(tabs.GetTabPanelFromPanelNumFunc(slot)) << slot;
    }
    auto *layer2 = qobject_cast<TEmbeddedWB *>(tabs.Slot[31].EWB.data());
    auto *layer3 = qobject_cast<TEmbeddedWB *>(tabs.Slot[32].EWB.data());
    QCoreApplication::processEvents();
    EXPECT_TRUE(layer2->NeverNavigated()); // nothing asked for yet
    EXPECT_TRUE(layer3->NeverNavigated());
    ASSERT_TRUE(layer3->Navigate(QStringLiteral("about:clicks")));

    int ticks = 0;
    for (; ticks < 30 && !browser->popCtx; ++ticks)
        tick();
    EXPECT_LE(ticks, 12) << "the first-show ticks";
    EXPECT_TRUE(waitFor([&] { return layer2->LocationURL() == QStringLiteral("about:blank"); }));
    EXPECT_TRUE(waitFor([&] { return layer3->LocationURL().endsWith(QStringLiteral("clicks.htm")); }));
}

// The InfoCenter's page is made when it is first opened; its status bar panels come with the
// window. Until then the reminder's controls, which the settings fill, are shown nowhere (not on
// the settings page they are made on); the page takes them, and the window the page's controls.
TEST_F(BrowserWindowTest, TheInfoCenterPageIsMadeWhenItIsFirstOpened)
{
    writePrefs({});
    create();
    TNewsModule &news = *browser->News;
    EXPECT_FALSE(news.PageControls().btnArmAlarm); // not part of the window's build
    EXPECT_FALSE(browser->PendingPages.btnArmAlarm);
    ASSERT_TRUE(news.PageControls().lblReminderIn);
    EXPECT_EQ(browser->PendingPages.lblReminderIn, news.PageControls().lblReminderIn);
    EXPECT_EQ(browser->PendingPages.btnSnooze, news.PageControls().btnSnooze);
    EXPECT_EQ(browser->PendingPages.imageAlarm, news.PageControls().imageAlarm);
    QWidget *settings = browser->Panels.tsFoldersAntifreeze;
    for (QWidget *w : std::initializer_list<QWidget *> { browser->Reminder.cbAlarmAudible, browser->Reminder.rbCountdown,
                                                         browser->Reminder.editSnooze }) {
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isVisibleTo(settings)) << w->objectName().toStdString();
    }
    browser->show();
    for (int i = 0; i < 200 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    EXPECT_FALSE(news.PageControls().btnArmAlarm); // nor of the start
    // The control panel's Info button opens it.
    QTest::mouseClick(browser->ControlPanel.btnI, Qt::LeftButton);
    ASSERT_TRUE(news.PageControls().btnArmAlarm);
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsInfoCenter);
    EXPECT_TRUE(news.PageControls().btnSetReminder->isVisible());
    EXPECT_TRUE(browser->Reminder.cbAlarmAudible->isVisible());
    EXPECT_TRUE(browser->ToolsFrame.tsInfoCenter->isAncestorOf(browser->Reminder.rbCountdown));
    EXPECT_EQ(browser->PendingPages.btnArmAlarm, static_cast<QAbstractButton *>(news.PageControls().btnArmAlarm));
    EXPECT_EQ(browser->PendingPages.lblCountdown, news.PageControls().lblCountdown);
    EXPECT_EQ(browser->PendingPages.editReminderMessage, news.PageControls().editReminderMessage);
    EXPECT_EQ(browser->PendingPages.lblReminderIn, news.PageControls().lblReminderIn); // made once
    EXPECT_EQ(browser->PendingPages.lcdClock, news.PageControls().lcdClock);
    EXPECT_EQ(browser->PendingPages.imageAlarm, news.PageControls().imageAlarm);
}

TEST_F(BrowserWindowTest, ADocumentOpenedBeforeTheShowBuildsTheWordProcessorPage)
{
    writePrefs({});
    create();
    const QString file = QDir(sUserKvdatDir).filePath(QStringLiteral("early.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("written before the window showed");
    }
    TWordProcessorModule &wp = *browser->WordProcessor;
    ASSERT_FALSE(wp.PageBuilt());
    EXPECT_TRUE(wp.OpenDocumentFile(file, 4)); // plain text
    ASSERT_TRUE(wp.PageBuilt());
    EXPECT_TRUE(wp.RichViewEdit1->toPlainText().contains(QStringLiteral("written before the window showed")));
    // The show builds nothing a second time.
    QTextEdit *editor = wp.RichViewEdit1;
    browser->show();
    EXPECT_EQ(wp.RichViewEdit1, editor);
}

// The session files of the last start move back one place when the window shows. An autosave
// asked for while the window still starts writes nothing over them: it is held until the start
// is over (its sessions rescued), runs then once, and later changes are saved again.
TEST_F(BrowserWindowTest, AnAutosaveAskedForDuringTheStartWaitsForItsEnd)
{
    const auto tbs = [](const QString &name) { return QDir(sUserKvdatDir).filePath(name + QStringLiteral(".tbs")); };
    const QString session = tbs(QGroupFile::SessionGroupNameForLayer(1));
    const QString previous = tbs(QGroupFile::PreviousSessionGroupNameForLayer(1));
    QGroupFile::TPageFields page;
    page.url = QStringLiteral("http://example.org/kept");
    page.title = QStringLiteral("kept");
    const QByteArray lastStart = QGroupFile::JoinLines(
        { QStringLiteral("General||12/15/2026 09:15 am||uIco||multi_def"), QGroupFile::BuildPageLine(page) });
    const auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(session);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lastStart);
    }
    writePrefs({});
    create();
    browser->show();
    EXPECT_EQ(read(previous), lastStart);
    ASSERT_TRUE(browser->Run.bStartingUp);

    TGroupsModule &groups = *browser->Groups;
    groups.MarkLayerSessionForAutosave(1);
    groups.GoDoDelayedAutosave();
    ASSERT_TRUE(groups.AutosaveTimerPending());
    groups.timerAutosaveEvent();
    EXPECT_EQ(read(session), lastStart);
    EXPECT_TRUE(groups.AutosaveHeldForStart());
    EXPECT_FALSE(groups.AutosaveTimerPending());

    for (int i = 0; i < 200 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    ASSERT_FALSE(browser->Run.bStartingUp);
    EXPECT_FALSE(groups.AutosaveHeldForStart());
    const QByteArray saved = read(session);
    EXPECT_NE(saved, lastStart);
    EXPECT_FALSE(saved.contains("example.org/kept")) << saved.data();
    EXPECT_EQ(read(previous), lastStart);

    groups.MarkLayerSessionForAutosave(1);
    groups.GoDoDelayedAutosave();
    EXPECT_TRUE(groups.AutosaveTimerPending());
}

// A page whose icon comes while the window still starts marks its layer's session as changed but
// asks for no save; the start's end asks for it, so the rescue of a later start finds the page.
TEST_F(BrowserWindowTest, ALayerChangedDuringTheStartIsSavedAfterItsEnd)
{
    const QString session =
        QDir(sUserKvdatDir).filePath(QGroupFile::SessionGroupNameForLayer(1) + QStringLiteral(".tbs"));
    writePrefs({});
    create();
    browser->show();
    ASSERT_TRUE(browser->Run.bStartingUp);
    TGroupsModule &groups = *browser->Groups;
    groups.MarkLayerSessionForAutosave(1);
    ASSERT_FALSE(groups.AutosaveTimerPending());
    ASSERT_FALSE(groups.AutosaveHeldForStart());
    QFile::remove(session);

    for (int i = 0; i < 200 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    ASSERT_FALSE(browser->Run.bStartingUp);
    ASSERT_TRUE(groups.AutosaveTimerPending());
    groups.timerAutosaveEvent();
    EXPECT_TRUE(QFileInfo::exists(session));
    EXPECT_FALSE(groups.AutosaveTimerPending());
}
