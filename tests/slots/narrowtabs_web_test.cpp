// Narrow tabs in a real main window over pages of the loopback server: with 13 tabs a press
// anywhere on an inactive tab switches to it and ticks nothing, the captions keep letters where
// their width class shows them, and pointing at a tab gives its title as the hint.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"

class NarrowTabsWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one" });
        openWindow();
        ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
        for (int i = 0; i < 12; ++i)
            ASSERT_NE(openTab(QStringLiteral("/one")), 0);
        ASSERT_EQ(browser->iLayerTabCount[1], 13);
    }

    void setWindowWidth(int width)
    {
        browser->showNormal();
        browser->resize(width, 700);
        QTest::qWait(50);
        browser->TabSlots->AdjustTabSizesForActiveLayer();
        settle();
    }
    void settle()
    {
        ASSERT_TRUE(waitFor([&] { return browser->iTabMoveClickTicksLeft <= 0 && browser->bMultiLoadComplete; }, 3000));
    }

    // The tabs of the active layer in their order.
    QList<TTabPanel *> tabs() const
    {
        QList<TTabPanel *> out(browser->iLayerTabCount[1], nullptr);
        for (int n = 1; n <= 32; ++n)
            if (TTabPanel *t = browser->TP[n]; t && t->iLayer == 1 && t->iTabIndex >= 0 && t->iTabIndex < out.size())
                out[t->iTabIndex] = t;
        return out;
    }

    // Points at `at` on the tab (the move brings up the hover look), then clicks there.
    static void pointAndClick(TTabPanel *tab, QPoint at)
    {
        QWidget *under = tab->childAt(at);
        QWidget *target = under ? under : tab;
        QTest::mouseMove(target, target->mapFrom(tab, at));
        under = tab->childAt(at); // the hover look may have brought up another control there
        target = under ? under : tab;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(tab, at));
    }
};

TEST_F(NarrowTabsWebTest, AClickOnANarrowInactiveTabSwitchesAndTicksNothing)
{
    // 1280: tabs of the 70-81 class; 1000: 56-69; 820: 38-46.
    for (int width : { 1280, 1000, 820 }) {
        setWindowWidth(width);
        for (int position : { 0, 5, 11 }) {
            TTabPanel *tab = tabs().value(position);
            ASSERT_TRUE(tab);
            if (tab->bIsActiveTab)
                tab = tabs().value(position + 1);
            ASSERT_TRUE(tab && !tab->bIsActiveTab);
            const QString what = QStringLiteral("window %1, tab at %2, %3 wide").arg(width).arg(position).arg(tab->width());
            // Where the check box comes up on a hovered tab, and the tab's middle.
            const QRect box = TabPanelModel::MetricsFor(tab->width(), tab->width()).check;
            for (QPoint at : { box.center(), QPoint(tab->width() / 2, 13) }) {
                tab = tabs().value(tab->iTabIndex);
                if (tab->bIsActiveTab) {
                    // Switch away first so that the click has a tab to switch to.
                    pointAndClick(tabs().value(tab->iTabIndex == 0 ? 1 : 0), QPoint(5, 13));
                    settle();
                }
                pointAndClick(tab, at);
                settle();
                EXPECT_EQ(browser->pGlobalActiveTP, tab) << what.toStdString() << " at " << at.x();
                for (TTabPanel *t : tabs())
                    EXPECT_FALSE(t->CheckBx->bChecked) << what.toStdString() << " at " << at.x();
            }
        }
    }
}

TEST_F(NarrowTabsWebTest, NarrowCaptionsKeepLettersAndTheTitleIsTheHint)
{
    struct Case
    {
        int windowWidth;
        bool lettersShown; // the inactive tabs' width class leaves room for the caption
    };
    const Case cases[] = { { 1280, true }, { 1000, false }, { 820, false } };
    for (const Case &c : cases) {
        setWindowWidth(c.windowWidth);
        for (TTabPanel *tab : tabs()) {
            const std::string what = QStringLiteral("window %1, tab at %2, %3 wide")
                                         .arg(c.windowWidth)
                                         .arg(tab->iTabIndex)
                                         .arg(tab->width())
                                         .toStdString();
            // Pointing anywhere on the tab (the background picture has no hint of its own) gives
            // the title.
            QString hint;
            for (QWidget *w = tab->ButtonImage; w && hint.isEmpty(); w = w->parentWidget())
                hint = ControlHint(w);
            EXPECT_EQ(hint, QStringLiteral("Page One")) << what;
            if (tab->bIsActiveTab || tab->bHot)
                continue;
            const QString shown = tab->TitleLabel->elidedCaption().trimmed();
            if (c.lettersShown)
                EXPECT_TRUE(shown.startsWith(QStringLiteral("Pa"))) << what << ": \"" << shown.toStdString() << "\"";
            else
                EXPECT_TRUE(shown.isEmpty()) << what << ": \"" << shown.toStdString() << "\"";
        }
    }
}
