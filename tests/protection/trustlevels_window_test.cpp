// The trust levels in a real window against the loopback server: the default level's button
// and its menu, the browser control's feature switches and the page window's handlers, cleared
// below Cautious and kept at Cautious.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "platform/registry.h"
#include "platform/webpage.h"
#include "platform/webprofile.h"
#include "protection/protectionmodule.h"

#include <QAction>
#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

#include <array>
#include <map>

class TrustLevelsWindowTest : public BrowserPageTest
{
protected:
    // Runs a script in the page's own world and hands back its answer as text.
    QString pageAnswer(TEmbeddedWB *b, const QString &script)
    {
        QString answer;
        bool done = false;
        b->enginePage()->runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant &v) {
            answer = v.toString();
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return answer;
    }
};

TEST_F(TrustLevelsWindowTest, TheDefaultLevelsMenuOffersTheOtherLevelAndSetsIt)
{
    openWindow();
    TImgBtn *button = browser->ControlPanel.btnSetSecurityMode;
    ASSERT_TRUE(button);
    ASSERT_EQ(button->Tag(), 3);
    struct Case
    {
        const char *what;
        int before;
        const char *offered; // the entries shown, "|"-separated
        const char *pick; // the entry chosen (empty: the menu is closed)
        int after;
        const char *hintLevel;
    };
    const Case cases[] = {
        { "Cautious offers Jungle-safe", 3, " Set new tab security default to:  Jungle-safe mode| Close this menu",
          " Set new tab security default to:  Jungle-safe mode", 1, "Jungle-safe" },
        { "closing the menu changes nothing", 1, " Set new tab security default to:  Cautious mode| Close this menu",
          " Close this menu", 1, "Jungle-safe" },
        { "dismissing it neither", 1, " Set new tab security default to:  Cautious mode| Close this menu", "", 1,
          "Jungle-safe" },
        { "Jungle-safe offers Cautious", 1, " Set new tab security default to:  Cautious mode| Close this menu",
          " Set new tab security default to:  Cautious mode", 3, "Cautious" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(button->Tag(), c.before);
        QStringList offered;
        ModalSeam::setResponder([&](const ModalRequest &r) {
            ModalAnswer a;
            a.index = -1;
            if (r.kind == QLatin1String("menu")) {
                offered = r.options;
                a.index = r.options.indexOf(QLatin1String(c.pick));
                EXPECT_TRUE(browser->Marks.bModalUIUp) << "the menu is bracketed as modal";
            }
            return a;
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(offered.join(QLatin1Char('|')), QLatin1String(c.offered));
        EXPECT_EQ(button->Tag(), c.after);
        EXPECT_EQ(ControlHint(button),
                  QStringLiteral("(Current trust level: ") + QLatin1String(c.hintLevel) +
                      QStringLiteral(") - click to change default trust level for new tabs"));
        EXPECT_FALSE(browser->Marks.bModalUIUp);
    }
    // While the program starts nothing pops up.
    int menus = 0;
    ModalSeam::setResponder([&](const ModalRequest &) {
        ++menus;
        return ModalAnswer {};
    });
    browser->Run.bStartingUp = true;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    browser->Run.bStartingUp = false;
    EXPECT_EQ(menus, 0);
    // A value that is no level leaves the default as it is.
    browser->Protection->ChangeTrustLevelButtonAndLevelTo(0);
    EXPECT_EQ(button->Tag(), 3);
    ModalSeam::setResponder({});
}

TEST_F(TrustLevelsWindowTest, FeatureSwitchesAnswerWhatTheEngineApplies)
{
    openWindow();
    TProtectionModule &protection = *browser->Protection;
    QWebEngineSettings *settings = TWebProfile::instance()->engineProfile()->settings();
    // Every attribute of the engine as it stands after the window's first show.
    const auto engineState = [settings] {
        std::map<int, bool> state;
        for (int a = QWebEngineSettings::AutoLoadImages; a <= QWebEngineSettings::NavigateOnDropEnabled; ++a)
            state[a] = settings->testAttribute(QWebEngineSettings::WebAttribute(a));
        return state;
    };
    const std::map<int, bool> before = engineState();
    const QString key = QStringLiteral("Software\\Corvalon\\tester\\ProcessFeatures");
    constexpr HRESULT notImplemented = static_cast<HRESULT>(0x80004001);

    for (int feature = -1; feature <= 28; ++feature) {
        SCOPED_TRACE(feature);
        const bool applied = feature == 5; // FEATURE_WEBOC_POPUPMANAGEMENT
        const bool listed = feature >= 0 && feature < 28;
        for (const bool enable : { true, false }) {
            SCOPED_TRACE(enable);
            EXPECT_EQ(protection.CoInternetSetFeatureEnabled(feature, SET_FEATURE_ON_PROCESS, enable),
                      applied ? WebResult::Ok : notImplemented);
            if (!listed)
                continue;
            // The value asked for is recorded as the platform's BOOL: -1 on, 0 off.
            EXPECT_EQ(Registry::readInteger(Registry::Hive::CurrentUser, key,
                                            QLatin1String(TProtectionModule::FeatureNames()[feature]))
                          .value_or(7),
                      enable ? -1 : 0);
            EXPECT_EQ(protection.FeatureEnabled(feature), enable);
            EXPECT_EQ(protection.CoInternetIsFeatureEnabled(feature, GET_FEATURE_FROM_PROCESS),
                      applied ? (enable ? WebResult::Ok : WebResult::False) : notImplemented);
            if (applied) {
                EXPECT_EQ(settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows), !enable);
            }
        }
        EXPECT_EQ(protection.CoInternetIsFeatureEnabledForUrl(feature, GET_FEATURE_FROM_PROCESS,
                                                              QStringLiteral("http://example.org/"), nullptr),
                  notImplemented);
    }
    // The engine's setting is the process's: a narrower switch is not applied.
    const bool canOpen = settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows);
    constexpr int SET_FEATURE_ON_THREAD = 0x00000001;
    EXPECT_EQ(protection.CoInternetSetFeatureEnabled(5, SET_FEATURE_ON_THREAD, canOpen), notImplemented);
    EXPECT_EQ(settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows), canOpen);
    // All of them at once, as the window's first show sets them: each recorded and applied as a
    // call of its own sets it.
    for (const bool popupsManaged : { true, false }) {
        SCOPED_TRACE(popupsManaged);
        std::array<bool, 28> states {};
        for (int feature = 0; feature < 28; ++feature)
            states[feature] = (feature % 3 == 0) != popupsManaged;
        states[5] = popupsManaged;
        protection.CoInternetSetFeaturesEnabled(SET_FEATURE_ON_PROCESS, states);
        for (int feature = 0; feature < 28; ++feature) {
            EXPECT_EQ(Registry::readInteger(Registry::Hive::CurrentUser, key,
                                            QLatin1String(TProtectionModule::FeatureNames()[feature]))
                          .value_or(7),
                      states[feature] ? -1 : 0)
                << feature;
            EXPECT_EQ(protection.FeatureEnabled(feature), states[feature]) << feature;
        }
        EXPECT_EQ(settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows), !popupsManaged);
    }
    protection.CoInternetSetFeatureEnabled(5, SET_FEATURE_ON_PROCESS, !canOpen);
    EXPECT_EQ(protection.CoInternetIsFeatureZoneElevationEnabled(QStringLiteral("http://example.org/"),
                                                                 QStringLiteral("file:///"), nullptr, 0),
              notImplemented);
    // Switching every feature on and off again left the engine as it was: no protection of the
    // engine (credentials in addresses among them) is switched through these calls.
    EXPECT_EQ(engineState(), before);
}

TEST_F(TrustLevelsWindowTest, AJungleSafePageLosesItsWindowHandlersAfterLoadingACautiousPageKeepsThem)
{
    // The page sets its window handlers as soon as it is parsed; a slow picture keeps it loading
    // long enough for the tab to go down to Jungle-safe (without a reload) before it completes,
    // so its scripts ran and the handlers are there when the load ends.
    const QByteArray handlers = "window.onbeforeunload = function () {}; window.onunload = function () {};"
                                "window.onerror = function () {}; window.onscroll = function () {};";
    const QByteArray rest = "document.title = 'armed';"
                            "</script></head><body>page<img src='/slow?ms=5000&body=x'></body></html>";
    server.page("/armed", "<html><head><title>loading</title><script>" + handlers + rest);
    // A page whose before-unload handler refuses to be replaced.
    server.page("/stubborn",
                "<html><head><title>loading</title><script>" + handlers +
                    "Object.defineProperty(window, 'onbeforeunload', { configurable: false,"
                    " get: function () { return function () {}; }, set: function () { throw new Error('no'); } });" +
                    rest);
    openWindow();
    const QString probe =
        QStringLiteral("[!!window.onbeforeunload, !!window.onunload, !!window.onerror, !!window.onscroll].join(',')");
    struct Case
    {
        const char *what;
        const char *page;
        int levelWhileLoading;
        const char *handlers; // before unload, unload, error, scroll
    };
    const Case cases[] = {
        { "Cautious keeps them", "/armed", 3, "true,true,true,true" },
        { "Jungle-safe loses all four", "/armed", 1, "false,false,false,false" },
        { "one the page refuses to drop keeps only itself", "/stubborn", 1, "true,false,false,false" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tp->ChangeTabPanelTrustStatusTo(3, false, QString());
        const QString address = url(QLatin1String(c.page) + QStringLiteral("?") + QString::number(c.levelWhileLoading));
        ASSERT_TRUE(browser->Navigation->Go(wb, address));
        ASSERT_TRUE(waitFor([&] {
            return wb->LocationURL() == address &&
                pageAnswer(wb, QStringLiteral("document.title")) == QLatin1String("armed");
        }));
        ASSERT_NE(wb->ReadyState(), READYSTATE_COMPLETE) << "the page still loads its picture";
        tp->ChangeTabPanelTrustStatusTo(c.levelWhileLoading, false, QString());
        ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE; }));
        EXPECT_TRUE(waitFor([&] { return pageAnswer(wb, probe) == QLatin1String(c.handlers); }, 5000))
            << pageAnswer(wb, probe).toStdString();
    }
}

TEST_F(TrustLevelsWindowTest, LeavingAPageBelowCautiousDropsItsBeforeUnloadHandler)
{
    // The page's before-unload handler reports to the server when it runs.
    server.page("/reporting",
                "<html><head><title>reporting</title><script>"
                "window.onbeforeunload = function () { navigator.sendBeacon('/left'); };"
                "</script></head><body>page</body></html>");
    server.page("/left", "");
    serveNamedPages({ "next" });
    openWindow();
    struct Case
    {
        const char *what;
        int level; // the tab's level once the page has loaded (no reload)
        int popupLevel;
        int reports;
    };
    const Case cases[] = {
        { "a Cautious page keeps it", 3, 2, 1 },
        { "a Jungle-safe page loses it", 1, 2, 0 },
        { "with every popup allowed a Jungle-safe page keeps it", 1, 1, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tp->ChangeTabPanelTrustStatusTo(3, false, QString());
        ASSERT_TRUE(load(QStringLiteral("/reporting"), QStringLiteral("  reporting ")));
        ASSERT_EQ(pageAnswer(wb, QStringLiteral("typeof window.onbeforeunload")), QStringLiteral("function"));
        // Scripts keep running in the loaded page; the tab's level decides what leaving it does.
        tp->ChangeTabPanelTrustStatusTo(c.level, false, QString());
        browser->Protection->SetInternalPopupLevel(c.popupLevel);
        server.clearLog();
        ASSERT_TRUE(load(QStringLiteral("/next"), QStringLiteral("  Page Next ")));
        if (c.reports)
            EXPECT_TRUE(waitFor([&] { return server.hits("/left") == c.reports; }));
        else
            EXPECT_EQ(server.hits("/left"), 0);
        browser->Protection->SetInternalPopupLevel(2);
    }
}
