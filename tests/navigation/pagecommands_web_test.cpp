// The document parse, the zoom controls and the page menu in a real main window and engine: the
// feeds a page announces, the zoom steps and their limits, the text sizes and the clipboard.
#include "support/browserpagefixture.h"

#include "foundation/imgbtn.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "mainwindow/browsercontrols.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>

// GoogleTest builds a new fixture object for each test, so SetUp runs again every time and no test
// relies on a tab or zoom another one left behind.
class PageCommandsWebTest : public BrowserPageTest
{
protected:
    // The base set-up comes first, then the window, then the page. "/plain" has no link tags, so
    // it also serves as the page without feeds, and its body text is what the clipboard test looks
    // for.
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        openWindow();
        server.page("/plain", "<html><head><title>Plain</title></head><body>plain words</body></html>");
    }

    TNavigationModule &nav() { return *browser->Navigation; }
    // The label holds the bare number without a percent sign, so it is compared with texts such as
    // "150".
    QString zoomLabel() { return browser->ControlPanel.lblZoomPercent->text(); }
};

TEST_F(PageCommandsWebTest, APageWithTwoFeedLinksOffersBothInItsTabAndByTheFeedButton)
{
    // Three link tags, but only two are feeds: the stylesheet must not be counted. The second feed
    // has an empty title and a relative address, to exercise both fallbacks.
    server.page("/blog/post",
                "<html><head><title>Post</title>"
                "<link rel=\"stylesheet\" href=\"/style.css\">"
                "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"All news\" href=\"/news.xml\">"
                "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"\" href=\"comments.xml\">"
                "</head><body>post</body></html>");
    QWidget *feedButton = browser->Widgets.btnRSSAvailable;
    ASSERT_TRUE(load(QStringLiteral("/blog/post"), QStringLiteral("  Post ")));
    // The parse is polled for separately, because a loaded page need not be parsed yet. On a
    // timeout the message shows how many feeds had arrived.
    ASSERT_TRUE(waitFor([&] { return tp->Tab().bDocParsed && tp->Tab().slistNewsfeeds.size() == 2; }))
        << tp->Tab().slistNewsfeeds.size();
    const QString blanks(100, QLatin1Char(' '));
    // In page order; the relative address resolves in the page's folder.
    EXPECT_EQ(tp->Tab().slistNewsfeeds.value(0),
              QStringLiteral("All news") + blanks + url(QStringLiteral("/news.xml")));
    // The page "/blog/post" lies in "/blog/", so "comments.xml" becomes "/blog/comments.xml", and
    // the empty title is replaced by "RSS Newsfeed".
    EXPECT_EQ(tp->Tab().slistNewsfeeds.value(1),
              QStringLiteral("RSS Newsfeed") + blanks + url(QStringLiteral("/blog/comments.xml")));
    EXPECT_EQ(tp->Tab().sBaseRef, url(QStringLiteral("/blog/")));
    // State 1 is also what JudgeFeedState gives an HTML page without feeds, so the list and the
    // button are checked on their own.
    EXPECT_EQ(tp->Tab().iFeedState, 1);
    EXPECT_FALSE(feedButton->isHidden());

    // The next page without feeds takes the button away again.
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    ASSERT_TRUE(waitFor([&] { return tp->Tab().bDocParsed; }));
    EXPECT_TRUE(tp->Tab().slistNewsfeeds.isEmpty());
    EXPECT_TRUE(feedButton->isHidden());
}

TEST_F(PageCommandsWebTest, ZoomButtonsStepAlongTheirScaleWithinTheLimits)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    TImgBtn *in = browser->ControlPanel.btnZoomIn;
    TImgBtn *out = browser->ControlPanel.btnZoomOut;
    QStringList shown;
    // From 100 four clicks reach 500; the fifth shows that a click at the limit changes nothing.
    for (int i = 0; i < 5; ++i) {
        nav().btnZoomInClick(in);
        shown << zoomLabel();
    }
    // The label stops where the engine's zoom stops: it never tells a zoom the page does not have.
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("150 200 300 500 500"));
    EXPECT_EQ(tp->Tab().iZoomPct, 500);
    EXPECT_FALSE(in->isEnabled());
    // The tab's percentage is compared at once, but the engine's factor is polled until it
    // follows. 500 % is factor 5.0, with a small tolerance for floating point.
    EXPECT_TRUE(waitFor([&] { return qAbs(wb->ZoomFactor() - 5.0) < 0.01; })) << wb->ZoomFactor();
    // The 10-point command refuses from 500.
    nav().btnSpinZoomInClick(nullptr);
    EXPECT_EQ(tp->Tab().iZoomPct, 500);
    EXPECT_EQ(zoomLabel(), QStringLiteral("500"));

    shown.clear();
    // Seven clicks lead from 500 down to 25, and the eighth must stay there.
    for (int i = 0; i < 8; ++i) {
        nav().btnZoomOutClick(out);
        shown << zoomLabel();
    }
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("300 200 150 100 75 50 25 25"));
    EXPECT_FALSE(out->isEnabled());
    EXPECT_TRUE(waitFor([&] { return qAbs(wb->ZoomFactor() - 0.25) < 0.01; })) << wb->ZoomFactor();
    // At 25 the 10-point command does nothing; from there it goes up by 10.
    nav().btnSpinZoomOutClick(nullptr);
    EXPECT_EQ(tp->Tab().iZoomPct, 25);
    EXPECT_EQ(zoomLabel(), QStringLiteral("25"));
    nav().btnSpinZoomInClick(nullptr);
    // 35 is not on the buttons' scale, but it lies above 25, so the zoom-out button is enabled
    // again.
    EXPECT_EQ(tp->Tab().iZoomPct, 35);
    EXPECT_TRUE(out->isEnabled());
    EXPECT_TRUE(waitFor([&] { return qAbs(wb->ZoomFactor() - 0.35) < 0.01; })) << wb->ZoomFactor();
}

TEST_F(PageCommandsWebTest, AKeptSessionZoomOpensNewTabsAtItAndTheCancelReturnsTo100)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    nav().btnZoomInClick(browser->ControlPanel.btnZoomIn);
    ASSERT_EQ(zoomLabel(), QStringLiteral("150"));
    nav().Maintaincurrentpercentzoomthissession1Click(nullptr);
    const int n = openTab(QStringLiteral("/plain"));
    // The test has to stop here if no tab was opened, since n indexes both slot arrays below.
    ASSERT_GT(n, 0);
    TEmbeddedWB *opened = browser->TabSlots->Slot[n].EWB;
    EXPECT_EQ(browser->Slots.Tab[n].iZoomPct, 150);
    EXPECT_TRUE(waitFor([&] { return qAbs(opened->ZoomFactor() - 1.5) < 0.01; })) << opened->ZoomFactor();

    nav().Returnto100default1Click(nullptr);
    EXPECT_EQ(zoomLabel(), QStringLiteral("100"));
    EXPECT_EQ(nav().NewTabZoomPct(), 100);
}

TEST_F(PageCommandsWebTest, TextSizeItemsAndClipboardCommandsActOnTheActivePage)
{
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    TNavigationControls &c = nav().Controls;
    ASSERT_TRUE(c.TextSize1);
    QAction *larger = c.TextSize1->findChild<QAction *>(QStringLiteral("Larger1"));
    // findChild sees only the menu's own descendants. An action can be listed in a menu while
    // another object is its parent, so the menu's action list is searched as well.
    if (!larger)
        for (QAction *a : c.TextSize1->actions())
            if (a->objectName() == QLatin1String("Larger1"))
                larger = a;
    ASSERT_TRUE(larger);
    larger->trigger();
    EXPECT_EQ(wb->TextSize(), 3);
    EXPECT_EQ(nav().iTextSizeLevel, 3);
    EXPECT_EQ(browser->PrefStore.Read(prf::txzmlvl), 3);
    int checked = 0;
    for (QAction *a : c.TextSize1->actions())
        checked += a->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(larger->isChecked());

    // Without this, text left on the clipboard earlier could satisfy the last wait.
    QApplication::clipboard()->clear();
    c.SelectAll1->trigger();
    // The selection must have arrived before Copy1 is triggered, or there would be nothing to
    // copy.
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText().contains(QStringLiteral("plain words")); }));
    c.Copy1->trigger();
    EXPECT_TRUE(waitFor([&] { return QApplication::clipboard()->text().contains(QStringLiteral("plain words")); }));
}
