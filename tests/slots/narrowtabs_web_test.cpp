// Narrow tabs in a real main window over pages of the loopback server: with 13 tabs a press
// anywhere on an inactive tab switches to it and ticks nothing, the captions keep letters where
// their width class shows them, pointing at a tab gives its title as the hint, and the pointer
// jumping from one tab onto the spot of another's check box or close button gives that tab the
// hover look at once, without the tabs' enter and leave handlers re-entering one another.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"

#include <QCursor>

namespace {

// Follows how deeply the enter and leave events of the tabs it watches nest inside one another:
// it hands each such event to its tab itself. Past a cap it drops the event, so that a run-away
// nesting fails the test instead of overflowing the stack.
class TTabEnterLeaveNesting : public QObject
{
public:
    static constexpr int kCap = 8;
    int deepest = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Enter && event->type() != QEvent::Leave)
            return false;
        deepest = qMax(deepest, m_depth + 1);
        if (m_depth >= kCap)
            return true;
        ++m_depth;
        watched->event(event);
        --m_depth;
        return true;
    }

private:
    int m_depth = 0;
};

} // namespace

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
        ASSERT_EQ(browser->Slots.iLayerTabCount[1], 13);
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
        ASSERT_TRUE(waitFor([&] { return browser->TabStrip.iTabMoveClickTicksLeft <= 0 && browser->Run.bMultiLoadComplete; }, 3000));
    }

    // The tabs of the active layer in their order.
    QList<TTabPanel *> tabs() const
    {
        QList<TTabPanel *> out(browser->Slots.iLayerTabCount[1], nullptr);
        for (int n = 1; n <= 32; ++n)
            if (TTabPanel *t = browser->Slots.TP[n];
                t && t->Tab().iLayer == 1 && t->Tab().iTabIndex >= 0 && t->Tab().iTabIndex < out.size())
                out[t->Tab().iTabIndex] = t;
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
            if (tab->Tab().bIsActiveTab)
                tab = tabs().value(position + 1);
            ASSERT_TRUE(tab && !tab->Tab().bIsActiveTab);
            const QString what = QStringLiteral("window %1, tab at %2, %3 wide").arg(width).arg(position).arg(tab->width());
            // Where the check box comes up on a hovered tab, and the tab's middle.
            const QRect box = TabPanelModel::MetricsFor(tab->width(), tab->width()).check;
            for (QPoint at : { box.center(), QPoint(tab->width() / 2, 13) }) {
                tab = tabs().value(tab->Tab().iTabIndex);
                if (tab->Tab().bIsActiveTab) {
                    // Switch away first so that the click has a tab to switch to.
                    pointAndClick(tabs().value(tab->Tab().iTabIndex == 0 ? 1 : 0), QPoint(5, 13));
                    settle();
                }
                pointAndClick(tab, at);
                settle();
                EXPECT_EQ(browser->Slots.pGlobalActiveTP, tab) << what.toStdString() << " at " << at.x();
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
                                         .arg(tab->Tab().iTabIndex)
                                         .arg(tab->width())
                                         .toStdString();
            // Pointing anywhere on the tab (the background picture has no hint of its own) gives
            // the title.
            QString hint;
            for (QWidget *w = tab->ButtonImage; w && hint.isEmpty(); w = w->parentWidget())
                hint = ControlHint(w);
            EXPECT_EQ(hint, QStringLiteral("Page One")) << what;
            if (tab->Tab().bIsActiveTab || tab->Tab().bHot)
                continue;
            const QString shown = tab->TitleLabel->elidedCaption().trimmed();
            if (c.lettersShown)
                EXPECT_TRUE(shown.startsWith(QStringLiteral("Pa"))) << what << ": \"" << shown.toStdString() << "\"";
            else
                EXPECT_TRUE(shown.isEmpty()) << what << ": \"" << shown.toStdString() << "\"";
        }
    }
}

TEST_F(NarrowTabsWebTest, JumpingOntoAnotherTabsControlsGivesItTheHoverLookWithoutReentering)
{
    struct Case
    {
        int windowWidth;
        const char *spot; // where on the other tab the pointer lands
    };
    const Case cases[] = { { 1280, "check box" }, { 1280, "close button" }, { 820, "check box" },
                           { 820, "close button" } };
    for (const Case &c : cases) {
        setWindowWidth(c.windowWidth);
        TTabPanel *from = tabs().value(3);
        TTabPanel *to = tabs().value(5);
        ASSERT_TRUE(from && to && !from->Tab().bIsActiveTab && !to->Tab().bIsActiveTab);
        const std::string what = QStringLiteral("window %1, onto the %2 of a tab %3 wide")
                                     .arg(c.windowWidth)
                                     .arg(QLatin1String(c.spot))
                                     .arg(to->width())
                                     .toStdString();
        TTabEnterLeaveNesting nesting;
        for (TTabPanel *tab : tabs())
            tab->installEventFilter(&nesting);
        // On the first tab's caption, then straight onto the spot where the other tab's control
        // comes up when it is pointed at.
        QCursor::setPos(from->mapToGlobal(QPoint(from->width() / 2, 13)));
        ASSERT_TRUE(waitFor([&] { return browser->TabStrip.iHoverTabSlot == from->Tab().iSlot; }, 3000)) << what;
        const QWidget *control = QLatin1String(c.spot) == QLatin1String("check box")
            ? static_cast<QWidget *>(to->CheckBx)
            : static_cast<QWidget *>(to->CloseBtnImage);
        const QRect spot = control->geometry();
        QCursor::setPos(to->mapToGlobal(spot.center()));
        EXPECT_TRUE(waitFor([&] { return browser->TabStrip.iHoverTabSlot == to->Tab().iSlot; }, 3000)) << what;
        for (TTabPanel *tab : tabs())
            tab->removeEventFilter(&nesting);
        // A tab's handler hands Qt's own nested enter and leave (the pair a control coming up
        // under the pointer sends) no further.
        EXPECT_LE(nesting.deepest, 2) << what;
        EXPECT_TRUE(to->CloseBtnImage->isVisible()) << what;
        EXPECT_EQ(to->CheckBx->isVisible(), to->CheckBoxShownOnHover()) << what;
        EXPECT_FALSE(from->CloseBtnImage->isVisible()) << what;
        EXPECT_FALSE(from->CheckBx->isVisible()) << what;
    }
}
