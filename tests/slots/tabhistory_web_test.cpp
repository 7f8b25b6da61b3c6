// A tab's back and forward history in a real main window, its pages from the loopback server.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/imgbtn.h"
#include "foundation/tabpanel.h"
#include "foundation/wbpanel.h"
#include "httpserver.h"
#include "mainwindow/browsercontrols.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabhistory.h"
#include "slots/tabslotsmodule.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace TabHistory;

namespace {

QString pageLine(const QString &url, const QString &title, int trust = 3)
{
    return TabDynamicHistoryRec(trust, false, 0, QDateTime::currentDateTime(), url, title);
}

} // namespace

class TabHistoryWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three" });
        openWindow();
        slots_ = browser->TabSlots.get();
    }

    TTabSlotsModule *slots_ = nullptr;
};

TEST_F(TabHistoryWebTest, BackForwardAndCtrlClickFollowTheTabsOwnHistory)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_TRUE(load("/two", "  Page Two "));
    ASSERT_TRUE(load("/three", "  Page Three "));

    // The two pages left are on the back list, newest first; Back names the page it leads to.
    ASSERT_EQ(tp->Tab().slistBackHist.size(), 2);
    EXPECT_EQ(UrlOfLine(tp->Tab().slistBackHist[0]), url("/two"));
    EXPECT_EQ(UrlOfLine(tp->Tab().slistBackHist[1]), url("/one"));
    EXPECT_EQ(TrustLevelOfLine(tp->Tab().slistBackHist[0]), tp->Tab().iTrustLevel);
    EXPECT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));
    EXPECT_EQ(ControlHint(browser->ControlPanel.btnBack),
              "Back to Page Two     (Ctrl+Click goes to first)     Alt+Left");
    EXPECT_FALSE(browser->ControlPanel.btnFwd->isEnabled());
    // Each completed page is on the slot's page list and the session list (recorded when the
    // page is there, which the tab's caption need not wait for).
    ASSERT_TRUE(waitFor([&] {
        const QStringList &session = browser->State.slistSessionHistory;
        return !session.isEmpty() && UrlOfLine(session.last()) == url("/three");
    }));
    EXPECT_EQ(slots_->Slot[1].PnlWB->slistURLBackHist.size(), 3);

    QTest::mouseClick(browser->ControlPanel.btnBack, Qt::LeftButton);
    ASSERT_TRUE(shows(url("/two"), "  Page Two "));
    EXPECT_TRUE(waitFor([&] { return browser->ControlPanel.btnFwd->isEnabled(); }));
    EXPECT_EQ(ControlHint(browser->ControlPanel.btnFwd),
              "Forward to Page Three     (Ctrl+Click goes to last)     Alt+Right");
    ASSERT_EQ(tp->Tab().slistBackHist.size(), 1);
    ASSERT_EQ(tp->Tab().slistFwdHist.size(), 1);
    EXPECT_EQ(UrlOfLine(tp->Tab().slistFwdHist[0]), url("/three"));
    // Ctrl+click with a single back line does nothing.
    QTest::mouseClick(browser->ControlPanel.btnBack, Qt::LeftButton, Qt::ControlModifier);
    QTest::qWait(300);
    EXPECT_EQ(wb->LocationURL(), url("/two"));
    EXPECT_EQ(tp->Tab().slistBackHist.size(), 1);
    EXPECT_EQ(tp->Tab().slistFwdHist.size(), 1);

    QTest::mouseClick(browser->ControlPanel.btnFwd, Qt::LeftButton);
    ASSERT_TRUE(shows(url("/three"), "  Page Three "));
    EXPECT_EQ(tp->Tab().slistBackHist.size(), 2);
    EXPECT_TRUE(tp->Tab().slistFwdHist.isEmpty());
    EXPECT_EQ(ControlHint(browser->ControlPanel.btnBack),
              "Back to Page Two     (Ctrl+Click goes to first)     Alt+Left");

    // Ctrl+click: the first page of the tab, as a new navigation that records the page left.
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));
    QTest::mouseClick(browser->ControlPanel.btnBack, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(shows(url("/one"), "  Page One "));
    ASSERT_EQ(tp->Tab().slistBackHist.size(), 3);
    EXPECT_EQ(UrlOfLine(tp->Tab().slistBackHist[0]), url("/three"));
}

TEST_F(TabHistoryWebTest, BackTheBrowserCannotMakeLoadsTheFirstPageOfTheTab)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_TRUE(load("/two", "  Page Two "));
    ASSERT_TRUE(load("/three", "  Page Three "));
    // The browser's own travel log wiped: only the tab's lists remember the pages.
    ASSERT_TRUE(slots_->ConnectToTravelLogForThisWB(wb));
    slots_->ClearHistoryForThisWB();
    ASSERT_TRUE(waitFor([&] { return !wb->CanGoBack(); }));
    ASSERT_EQ(tp->Tab().slistBackHist.size(), 2);

    // A click without a sender reads the keys held from the platform. The offscreen platform
    // answers with the keys of the last input event, which may still be an earlier Ctrl+click:
    // no key is held.
    QTest::keyRelease(browser, Qt::Key_Control);
    ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
    slots_->btnBackClick(nullptr);
    EXPECT_TRUE(slots_->bBackFallbackNav);
    EXPECT_EQ(slots_->iBackFallbackSlot, 1);
    EXPECT_EQ(slots_->sBackFallbackURL, url("/one"));
    ASSERT_TRUE(shows(url("/one"), "  Page One "));
    // The arrival ends the fallback and disables Back; the page left heads the forward list.
    EXPECT_TRUE(waitFor([&] { return !slots_->bBackFallbackNav; }));
    EXPECT_EQ(slots_->iBackFallbackSlot, -1);
    EXPECT_EQ(slots_->sBackFallbackURL, "zZz");
    EXPECT_FALSE(browser->ControlPanel.btnBack->isEnabled());
    ASSERT_GE(tp->Tab().slistFwdHist.size(), 1);
    EXPECT_EQ(UrlOfLine(tp->Tab().slistFwdHist[0]), url("/three"));
}

TEST_F(TabHistoryWebTest, RecordingHintsAndDropDowns)
{
    browser->Slots.pGlobalActiveTP = tp;
    tp->Tab().slistBackHist.clear();
    tp->Tab().slistFwdHist.clear();

    // A blank page is never recorded.
    tp->Tab().sURL = QStringLiteral("about:blank");
    tp->TitleLabel->setCaption(QStringLiteral("  (blank) "));
    slots_->AddBackBtnHistAndUpdateBtnHint(tp);
    slots_->AddPageToTabDynamicHistoryBackOrFwd(false, tp, 3, false, QStringLiteral("about:blank"), "x", 0);
    EXPECT_TRUE(tp->Tab().slistBackHist.isEmpty());
    EXPECT_TRUE(tp->Tab().slistFwdHist.isEmpty());

    // Leaving a page with three forward lines whose second has another title: all go.
    tp->Tab().sURL = QStringLiteral("http://left.test/");
    tp->TitleLabel->setCaption(QStringLiteral("  Left | page "));
    tp->Tab().iPrevTrustLevel = 5;
    tp->Tab().slistFwdHist =
        QStringList { pageLine("http://b/", "B"), pageLine("http://c/", "C"), pageLine("http://d/", "D") };
    slots_->AddBackBtnHistAndUpdateBtnHint(tp);
    ASSERT_EQ(tp->Tab().slistBackHist.size(), 1);
    EXPECT_EQ(TrustLevelOfLine(tp->Tab().slistBackHist[0]), 5);
    EXPECT_EQ(TitleOfLine(tp->Tab().slistBackHist[0]), "Left | page");
    EXPECT_EQ(tp->Tab().iPrevTrustLevel, tp->Tab().iTrustLevel);
    EXPECT_TRUE(tp->Tab().slistFwdHist.isEmpty());
    EXPECT_EQ(ControlHint(browser->ControlPanel.btnBack),
              "Back to Left - page     (Ctrl+Click goes to first)     Alt+Left");
    EXPECT_EQ(ControlHint(browser->NavPanels.imageBack), ControlHint(browser->ControlPanel.btnBack));
    EXPECT_EQ(ControlHint(browser->ControlPanel.btnFwd), "");

    // The back drop-down: at most 25 rows high, newest first, long titles cut.
    for (int i = 0; i < 29; ++i)
        tp->Tab().slistBackHist.prepend(
            pageLine(QStringLiteral("http://p%1/").arg(i), QString(70, QLatin1Char('t')), 1));
    browser->ControlPanel.btnBack->setEnabled(true);
    QTest::mouseClick(browser->ControlPanel.btnBack, Qt::RightButton);
    QListWidget *list = browser->FeaturePages.GFXHistListBackFwd;
    ASSERT_TRUE(browser->Widgets.pnlHistSelect && browser->Widgets.pnlHistSelect->isVisible());
    ASSERT_EQ(list->count(), 30);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->item(0)->text().endsWith(" - URL: http://p28/"));
    EXPECT_TRUE(list->item(0)->text().startsWith(QString(60, QLatin1Char('t')) + "..."));
    const int row = list->sizeHintForRow(0);
    EXPECT_EQ(browser->Widgets.pnlHistSelect->height(), 25 * row + 2);
    EXPECT_TRUE(slots_->bTabHistIsBack);

    // An empty forward list shows nothing.
    browser->Widgets.pnlHistSelect->hide();
    slots_->GenericMultiUseMouseDown(browser->ControlPanel.btnFwd, Qt::RightButton);
    EXPECT_FALSE(browser->Widgets.pnlHistSelect->isVisible());

    // The slot's page list is offered from its second page on, without the page shown.
    TWBPanel *panel = slots_->Slot[1].PnlWB;
    panel->slistURLBackHist = QStringList { pageLine("http://first/", "First") };
    EXPECT_FALSE(slots_->PopulateTabBackHistMenu(nullptr, 1, false));
    panel->slistURLBackHist << pageLine("http://second/", "Second");
    ASSERT_TRUE(slots_->PopulateTabBackHistMenu(nullptr, 1, false));
    ASSERT_EQ(browser->FeaturePages.GFXHistList->count(), 1);
    EXPECT_TRUE(
        browser->FeaturePages.GFXHistList->item(0)->text().endsWith(" - (Cautious) - First - URL: http://first/"));
    browser->State.slistSessionHistory.clear();
    EXPECT_FALSE(slots_->PopulateTabBackHistMenu(nullptr, 1, true));
    browser->State.slistSessionHistory = panel->slistURLBackHist;
    ASSERT_TRUE(slots_->PopulateTabBackHistMenu(nullptr, 1, true));
    EXPECT_EQ(browser->FeaturePages.GFXHistList->count(), 2);
    EXPECT_TRUE(browser->FeaturePages.GFXHistList->item(0)->text().contains("Second"));
}

TEST_F(TabHistoryWebTest, ARowOfTheBackDropDownOpensItsPageAndTheDropDownCloses)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_TRUE(load("/two", "  Page Two "));
    ASSERT_TRUE(load("/three", "  Page Three "));
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));

    // Escape closes the drop-down without a choice.
    QTest::mouseClick(browser->ControlPanel.btnBack, Qt::RightButton);
    QListWidget *list = browser->FeaturePages.GFXHistListBackFwd;
    ASSERT_TRUE(browser->Widgets.pnlHistSelect->isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(browser->Widgets.pnlHistSelect->isVisible());
    EXPECT_EQ(wb->LocationURL(), url("/three"));

    // A click on the second row (the oldest page) opens it in the tab.
    QTest::mouseClick(browser->ControlPanel.btnBack, Qt::RightButton);
    ASSERT_TRUE(browser->Widgets.pnlHistSelect->isVisible());
    ASSERT_EQ(list->count(), 2);
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(browser->Widgets.pnlHistSelect->isVisible());
    ASSERT_TRUE(shows(url("/one"), "  Page One "));
    // The tab went back in its own history: the pages stepped over are ahead of it, nearest
    // first, and the browser can go forward to them.
    EXPECT_TRUE(tp->Tab().slistBackHist.isEmpty());
    ASSERT_EQ(tp->Tab().slistFwdHist.size(), 2);
    EXPECT_EQ(UrlOfLine(tp->Tab().slistFwdHist[0]), url("/two"));
    EXPECT_EQ(UrlOfLine(tp->Tab().slistFwdHist[1]), url("/three"));
    EXPECT_TRUE(wb->CanGoForward());

    // The second row of the forward drop-down goes on to page three.
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.btnFwd->isEnabled(); }));
    QTest::mouseClick(browser->ControlPanel.btnFwd, Qt::RightButton);
    ASSERT_TRUE(browser->Widgets.pnlHistSelect->isVisible());
    ASSERT_EQ(list->count(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(shows(url("/three"), "  Page Three "));
    EXPECT_TRUE(tp->Tab().slistFwdHist.isEmpty());
    ASSERT_EQ(tp->Tab().slistBackHist.size(), 2);
    EXPECT_EQ(UrlOfLine(tp->Tab().slistBackHist[0]), url("/two"));
    EXPECT_EQ(UrlOfLine(tp->Tab().slistBackHist[1]), url("/one"));
}

// The first tab of a fresh window shows its start page without offering the blank page it was
// made with as history: Back stays disabled until the tab has left a page of its own.
TEST_F(BrowserPageTest, FreshWindowsFirstTabHasNoBack)
{
    serveNamedPages({ "one" });
    // The window starts as a person's does: its own timer loads the start page.
    writePrefs({ QStringLiteral("AlLnChoPtn=1") });
    create();
    browser->show();
    ASSERT_TRUE(waitFor([&] { return !browser->Run.bStartingUp && browser->TabSlots->Slot[1].EWB; }));
    ensureSlotOne();
    ASSERT_TRUE(waitFor([&] {
        return wb->LocationURL().endsWith(QLatin1String("clicks.htm")) && wb->ReadyState() == READYSTATE_COMPLETE;
    })) << qPrintable(wb->LocationURL());
    QTest::qWait(200); // late command-state reports
    EXPECT_FALSE(wb->CanGoBack());
    EXPECT_FALSE(browser->ControlPanel.btnBack->isEnabled());
    EXPECT_TRUE(tp->Tab().slistBackHist.isEmpty());

    ASSERT_TRUE(load("/one", "  Page One "));
    EXPECT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));
}

TEST_F(TabHistoryWebTest, APageWhoseTitleComesLateIsListedByThatTitle)
{
    // The title is set a moment after the page completed: the slot's page list and the session
    // list show it, not the address the engine named the page by until then.
    server.page("/late",
                "<html><body><p>Late</p><script>setTimeout(function () { document.title = "
                "'Late Title'; }, 300);</script></body></html>");
    ASSERT_TRUE(load(QStringLiteral("/late"), QStringLiteral("  Late Title ")));
    ASSERT_TRUE(load(QStringLiteral("/two"), QStringLiteral("  Page Two ")));
    TWBPanel *panel = slots_->Slot[1].PnlWB;
    ASSERT_GE(panel->slistURLBackHist.size(), 2);
    const QString late = panel->slistURLBackHist.at(panel->slistURLBackHist.size() - 2);
    EXPECT_EQ(UrlOfLine(late), url(QStringLiteral("/late")));
    EXPECT_EQ(TitleOfLine(late), QStringLiteral("Late Title"));
    EXPECT_TRUE(browser->State.slistSessionHistory.contains(late));
    ASSERT_TRUE(slots_->PopulateTabBackHistMenu(nullptr, 1, false));
    EXPECT_TRUE(browser->FeaturePages.GFXHistList->item(0)->text().contains(QLatin1String(" - Late Title - URL: ")))
        << browser->FeaturePages.GFXHistList->item(0)->text().toStdString();

    // A title for another address leaves the latest line alone.
    ASSERT_TRUE(waitFor([&] { return tp->TitleLabel->Caption().contains(QLatin1String("Page Two")); }));
    slots_->RetitleLatestPanelHistory(1, QStringLiteral("http://elsewhere.test/"), QStringLiteral("Other"));
    EXPECT_EQ(TitleOfLine(panel->slistURLBackHist.last()), QStringLiteral("Page Two"));
}
