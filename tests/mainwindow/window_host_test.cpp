// The main window's host of the shared controls: it implements every operation, answers the
// controls from the window's modules (its slots, its modal bracket, its real-domain label) and leaves
// when it goes; a tab button's trust menu reloads the tab at the chosen level. A real window
// against the loopback server.
#include "support/browserpagefixture.h"

#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/wbpanel.h"
#include "mainwindow/browserhost.h"
#include "mainwindow/mastertimer.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QAction>
#include <QMenu>

#include <type_traits>

// The host has no default for any operation: a window that forgets one does not build.
static_assert(std::is_abstract_v<TControlHost>, "every operation of the controls' host is the window's to implement");
static_assert(!std::is_abstract_v<TBrowserHost>, "the main window's host implements every operation of the controls' host");

class BrowserHostTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two" });
        // A page whose script renames it: the title tells whether scripts ran.
        server.page("/scripted",
                    "<html><head><title>static</title></head>"
                    "<body><script>document.title = 'scripted';</script></body></html>");
        openWindow();
    }
};

TEST_F(BrowserHostTest, TheWindowIsTheHostAndAnswersFromItsModules)
{
    ASSERT_TRUE(HasControlHost());
    TControlHost &host = ControlHost();
    EXPECT_EQ(&host, static_cast<TControlHost *>(browser->Host.get()));
    ASSERT_TRUE(load("/one", QStringLiteral("  Page One ")));
    const int second = openTab("/two");
    ASSERT_GT(second, 1);
    TTabSlotsModule &tabSlots = *browser->TabSlots;

    // The slot table answers the controls: the tab, the browser, its place on the layer.
    for (const int slot : { 1, second }) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(tabSlots.Slot[slot].EWB);
        EXPECT_EQ(host.GetWBFromPanelNumFunc(slot), tabSlots.Slot[slot].EWB.data());
        EXPECT_EQ(host.GetTabPanelFromPanelNumFunc(slot), browser->Slots.TP[slot].data());
        EXPECT_EQ(host.GetNumberOfTabPanelAtActivePageIndexFunc(browser->Slots.iActiveLayer, position(slot)), slot);
    }
    for (const int outside : { 0, 33 }) {
        EXPECT_EQ(host.GetWBFromPanelNumFunc(outside), nullptr);
        EXPECT_EQ(host.GetTabPanelFromPanelNumFunc(outside), nullptr);
    }
    QWidget *secondBrowser = host.GetWBFromPanelNumFunc(second);
    EXPECT_EQ(host.WBLocationURL(secondBrowser), url("/two"));
    EXPECT_EQ(host.WBReadyState(secondBrowser), READYSTATE_COMPLETE);
    EXPECT_TRUE(host.WBHasDocument(secondBrowser));
    EXPECT_EQ(host.WBReadyState(nullptr), 0);

    // The modal bracket is the master timer's, for the controls and for the message boxes.
    EXPECT_EQ(InstalledModalUIBracket(), &browser->MasterTimer->bracket);
    host.WriteSupplementalModelessFlag(false);
    EXPECT_TRUE(browser->Marks.bModalUIUp);
    EXPECT_TRUE(browser->MasterTimer->bracket.bOwnModalUp);
    host.WriteSupplementalModelessFlag(true);
    EXPECT_FALSE(browser->Marks.bModalUIUp);
    EXPECT_FALSE(browser->MasterTimer->bracket.bOwnModalUp);

    // One real-domain label: the one the status bar shows is the one the browser panel clears.
    ASSERT_TRUE(browser->Widgets.lblVidoZidire);
    EXPECT_EQ(browser->Widgets.lblVidoZidire->parentWidget(), browser->Panels.pnlNxFx);
    browser->Widgets.lblVidoZidire->setCaption(QStringLiteral("example.org"));
    ASSERT_TRUE(tabSlots.Slot[1].PnlWB);
    tabSlots.Slot[1].PnlWB->MouseLeave();
    EXPECT_TRUE(browser->Widgets.lblVidoZidire->Caption().isEmpty());

    // One start-up flag: the window's name and the process's are the same variable.
    EXPECT_EQ(&browser->Run.bStartingUp, &bStartingUp);

    // The window leaves as the host and as the boxes' bracket when it goes.
    delete browser;
    browser = nullptr;
    EXPECT_FALSE(HasControlHost());
    EXPECT_EQ(InstalledModalUIBracket(), nullptr);
}

TEST_F(BrowserHostTest, TrustMenuOfATabButtonReloadsTheTabAtTheChosenLevel)
{
    ASSERT_TRUE(load("/scripted", QStringLiteral("  scripted ")));
    ASSERT_EQ(tp->Tab().iTrustLevel, 3);
    struct Case
    {
        const char *what;
        const char *entry; // the menu entry's caption ends so
        int warningAnswer; // the Trusted-site warning's answer (0: no warning expected)
        int level; // the tab's level afterwards
        bool reloads;
        bool scriptsRun;
    };
    const Case cases[] = {
        { "to Jungle-safe", "Jungle-safe mode", 0, 1, true, false },
        { "to Trusted, declined", "Trusted-site mode", kResultNo, 1, false, false },
        { "to Trusted, agreed", "Trusted-site mode", kResultYes, 5, true, true },
        { "to Cautious", "Cautious mode", 0, 3, true, true },
    };
    // The menu opens just below the tab button's left edge, wherever the layer panel leaves the
    // tab row.
    ASSERT_GT(browser->Host->LayerPanelAdjWidthFunc(), 0);
    const QPoint below = tp->mapToGlobal(QPoint(0, tp->height())) + QPoint(-3, -8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList shown;
        ModalSeam::setResponder([&](const ModalRequest &r) {
            ModalAnswer a;
            if (r.kind == QLatin1String("menu")) {
                shown << QStringLiteral("menu");
                EXPECT_EQ(QPoint(r.extra.value(QStringLiteral("x")).toInt(), r.extra.value(QStringLiteral("y")).toInt()),
                          below);
                for (int i = 0; i < r.options.size(); ++i)
                    if (r.options.at(i).endsWith(QLatin1String(c.entry)))
                        a.index = i;
            } else {
                shown << r.title;
                a.result = c.warningAnswer;
            }
            return a;
        });
        server.clearLog();
        // A left press on the tab's trust indicator pops its menu up; the entry is chosen there.
        tp->TrustIndMouseDown(Qt::LeftButton);
        EXPECT_EQ(shown.value(0), QStringLiteral("menu"));
        EXPECT_EQ(shown.size(), c.warningAnswer ? 2 : 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(tp->Tab().iTrustLevel, c.level);
        if (c.reloads) {
            EXPECT_TRUE(waitFor([&] {
                return server.hits("/scripted") == 1 && wb->ReadyState() == READYSTATE_COMPLETE &&
                    wb->LocationURL() == url("/scripted");
            })) << "the page reloads at the new level";
            EXPECT_EQ(wb->AppliedPolicy().scripts, c.scriptsRun);
        } else {
            QTest::qWait(200);
            EXPECT_EQ(server.hits("/scripted"), 0);
        }
        EXPECT_FALSE(browser->Marks.bModalUIUp) << "the menu's modal bracket closed";
    }
    ModalSeam::setResponder({});
}
