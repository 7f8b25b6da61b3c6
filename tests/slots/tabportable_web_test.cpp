// The floating tab-button panel in a real main window over pages of the loopback server: where
// it sits on the active tab at several window widths, and what a press and a release on each
// of its buttons do.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/imgbtn.h"
#include "slots/tabdropdownmenu.h"
#include "platform/modalseam.h"

#include <QCursor>
#include <QLabel>
#include <QListWidget>

class TabPortableWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three", "home" });
        openWindow();
        slots_ = browser->TabSlots.get();
        browser->State.sHomePageURL = url(QStringLiteral("/home"));
    }

    // Slot 1 shows "/one" then "/two" (so it can go back), a second tab shows "/three", and
    // slot 1 is active with the panel on it.
    void twoTabsWithHistory()
    {
        ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
        ASSERT_TRUE(load(QStringLiteral("/two"), QStringLiteral("  Page Two ")));
        second = openTab(QStringLiteral("/three"));
        ASSERT_NE(second, 0);
        activate(1);
        ASSERT_TRUE(browser->ControlPanel.btnBack->isEnabled());
    }

    // Makes a slot the active tab with the panel shown, and lets a switch settle.
    void activate(int slot)
    {
        slots_->MakeTabActiveTabAndSetiActivePageNDX(1, slot, true);
        slots_->AdjustTabSizesForActiveLayer();
        settle();
    }
    void settle()
    {
        ASSERT_TRUE(waitFor([&] { return browser->TabStrip.iTabMoveClickTicksLeft <= 0; }, 3000));
    }

    static void press(QWidget *w, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(w, b, {}, w->rect().center());
    }
    static void release(QWidget *w, Qt::MouseButton b = Qt::LeftButton, QPoint at = QPoint(-1, -1))
    {
        QTest::mouseRelease(w, b, {}, at == QPoint(-1, -1) ? w->rect().center() : at);
    }
    static void click(QWidget *w, Qt::MouseButton b = Qt::LeftButton)
    {
        press(w, b);
        release(w, b);
    }

    // Resizes the window and lets the layout follow.
    void setWindowWidth(int width)
    {
        browser->showNormal();
        browser->resize(width, 760);
        QTest::qWait(50);
    }

    // The panel rides on the active tab, left of its check box, clear of its close box and
    // right of where the title starts.
    void expectPanelPlacedOnActiveTab(const QString &what)
    {
        TTabPanel *tab = browser->Slots.pGlobalActiveTP;
        QWidget *portable = browser->Widgets.pnlPortable;
        ASSERT_TRUE(tab && portable) << what.toStdString();
        ASSERT_EQ(portable->parentWidget(), tab) << what.toStdString();
        const QRect panel = portable->geometry();
        EXPECT_FALSE(panel.intersects(tab->CloseBtnImage->geometry()))
            << what.toStdString() << ": panel " << panel.x() << "+" << panel.width() << ", close box at "
            << tab->CloseBtnImage->x() << " on a tab " << tab->width() << " wide";
        EXPECT_EQ(panel.right(), tab->CheckBx->x() - 2) << what.toStdString();
        EXPECT_GT(panel.left(), tab->TitleLabel->x()) << what.toStdString();
        EXPECT_EQ(panel.top(), 4) << what.toStdString();
    }

    TfrmMySpecialMenu *menu() const { return browser->SpecialMenu(); }

    TTabSlotsModule *slots_ = nullptr;
    int second = 0;
};

TEST_F(TabPortableWebTest, ThePanelStaysClearOfTheCloseBoxAtEveryWindowWidth)
{
    const int widths[] = { 1920, 800, 1280 };
    // One tab, as wide as the tab area, shrinking and growing with the window.
    for (int width : widths) {
        setWindowWidth(width);
        activate(1);
        expectPanelPlacedOnActiveTab(QStringLiteral("one tab, width %1").arg(width));
    }
    // Three tabs: the first, a middle one and the stretched last one active in turn.
    const int middle = openTab(QStringLiteral("/two"));
    const int third = openTab(QStringLiteral("/three"));
    ASSERT_NE(middle, 0);
    ASSERT_NE(third, 0);
    for (int width : widths) {
        setWindowWidth(width);
        for (int slot : { 1, middle, third }) {
            activate(slot);
            expectPanelPlacedOnActiveTab(QStringLiteral("tab %1 of three, width %2").arg(slot).arg(width));
        }
        // The panel follows a width change of its tab.
        setWindowWidth(width - 150);
        expectPanelPlacedOnActiveTab(QStringLiteral("after narrowing from %1").arg(width));
    }
}

TEST_F(TabPortableWebTest, ThePanelHidesOnceThePointerLeftTheTabRow)
{
    activate(1);
    TTabPanel *tab = browser->Slots.pGlobalActiveTP;
    QWidget *master = browser->Widgets.pnlMaster;
    ASSERT_TRUE(tab && master && browser->Widgets.pnlPortable->isVisible());
    // On the tab row, over the tab's title, it stays; below the row, or over the add-tab
    // button's end of the row, it goes.
    struct Case
    {
        const char *what;
        QPoint inTabArea;
        bool staysShown;
    };
    const Case cases[] = {
        { "on the tab row", QPoint(tab->x() + 60, 12), true },
        { "over the page", QPoint(tab->x() + 60, 80), false },
        { "at the add-tab end of the row", QPoint(master->width() - 10, 12), false },
    };
    // The master timer runs the same check each second; here the test runs it.
    browser->timerMASTER().stop();
    for (const Case &c : cases) {
        slots_->MakeTabActiveTabAndSetiActivePageNDX(1, 1, true);
        QCursor::setPos(master->mapToGlobal(c.inTabArea));
        slots_->PortablePanelCheck();
        EXPECT_EQ(browser->Widgets.pnlPortable->isVisible(), c.staysShown) << c.what;
    }
}

TEST_F(TabPortableWebTest, APressGivesTheButtonsTheirPressedLookAndTheReleaseTakesItBack)
{
    twoTabsWithHistory();
    struct Case
    {
        TPanel *panel;
        TImage *image;
        QPoint pressed;
        QPoint rest;
    };
    const Case cases[] = {
        { browser->NavPanels.pnlButtonHistBack, browser->NavPanels.imageHistBack, { 2, 3 }, { 2, 2 } },
        { browser->NavPanels.pnlBtnBackTabNav, browser->NavPanels.imageBack, { 1, 2 }, { 1, 1 } },
        { browser->NavPanels.pnlButtonRefresh, browser->NavPanels.imageRefresh, { 1, 2 }, { 1, 1 } },
        { browser->NavPanels.pnlButtonCloseExcept, browser->NavPanels.imageCloseExcept, { 1, 2 }, { 1, 1 } },
        { browser->NavPanels.pnlScrollDown, browser->NavPanels.imageScrollDown, { 1, 3 }, { 1, 2 } },
    };
    for (const Case &c : cases) {
        // Pressed on the picture, released well beside the button: nothing runs.
        press(c.image);
        EXPECT_EQ(c.image->pos(), c.pressed) << c.image->objectName().toStdString();
        EXPECT_EQ(c.panel->BevelOuter(), TPanel::TBevel::Lowered) << c.image->objectName().toStdString();
        release(c.image, Qt::LeftButton, QPoint(c.image->width() + 10, c.image->height() + 10));
        EXPECT_EQ(c.image->pos(), c.rest) << c.image->objectName().toStdString();
        EXPECT_EQ(c.panel->BevelOuter(), TPanel::TBevel::Raised) << c.image->objectName().toStdString();
    }
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/two"))) << "a release beside home or back ran it";
    EXPECT_FALSE(menu()->isVisible()) << "a release beside close-several showed its menu";
    EXPECT_FALSE(browser->Marks.bScrollDownHeld);
    // The forward button cannot step: no pressed look.
    press(browser->NavPanels.imageForward);
    EXPECT_EQ(browser->NavPanels.imageForward->pos(), QPoint(1, 1));
    release(browser->NavPanels.imageForward);
}

TEST_F(TabPortableWebTest, BackForwardRefreshAndHomeRunOnTheRelease)
{
    twoTabsWithHistory();
    click(browser->NavPanels.imageBack);
    ASSERT_TRUE(shows(url(QStringLiteral("/one")), QStringLiteral("  Page One ")));
    settle();
    click(browser->NavPanels.pnlButtonForward); // the button's panel answers as its picture does
    ASSERT_TRUE(shows(url(QStringLiteral("/two")), QStringLiteral("  Page Two ")));
    settle();
    const int served = server.hits("/two");
    click(browser->NavPanels.imageRefresh);
    EXPECT_TRUE(waitFor([&] { return server.hits("/two") == served + 1 && wb->ReadyState() == READYSTATE_COMPLETE; }));
    click(browser->NavPanels.imageHistBack);
    EXPECT_TRUE(shows(url(QStringLiteral("/home")), QStringLiteral("  Page Home ")));
}

TEST_F(TabPortableWebTest, RightReleasesDropTheListsOrOpenTheTabMenuInsideTheModalBracket)
{
    twoTabsWithHistory();
    QWidget *drop = browser->Widgets.pnlHistSelect;
    ASSERT_TRUE(drop);
    // Back: the tab's own back list.
    click(browser->NavPanels.imageBack, Qt::RightButton);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_TRUE(browser->FeaturePages.GFXHistListBackFwd->isVisible());
    ASSERT_EQ(browser->FeaturePages.GFXHistListBackFwd->count(), 1);
    EXPECT_TRUE(browser->FeaturePages.GFXHistListBackFwd->item(0)->text().contains(QLatin1String("Page One")));
    drop->hide();
    // Home/history: the slot's page list, the page shown now left out.
    click(browser->NavPanels.imageHistBack, Qt::RightButton);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_TRUE(browser->FeaturePages.GFXHistList->isVisible());
    EXPECT_FALSE(browser->FeaturePages.GFXHistListBackFwd->isVisible());
    ASSERT_EQ(browser->FeaturePages.GFXHistList->count(), 1);
    EXPECT_TRUE(browser->FeaturePages.GFXHistList->item(0)->text().contains(QLatin1String("Page One")))
        << browser->FeaturePages.GFXHistList->item(0)->text().toStdString();
    drop->hide();
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/two")));

    // Refresh, close-several and the move buttons: the tab menu, with the program marked modal
    // while it is up.
    QList<bool> modalWhileUp;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        if (request.kind == QLatin1String("menu"))
            modalWhileUp << browser->Marks.bModalUIUp;
        return ModalAnswer {};
    });
    for (QWidget *w : std::initializer_list<QWidget *> { browser->NavPanels.imageRefresh, browser->NavPanels.pnlButtonCloseExcept,
                                                         browser->NavPanels.imageMoveRight }) {
        const int before = ModalSeam::shown().size();
        click(w, Qt::RightButton);
        ASSERT_EQ(ModalSeam::shown().size(), before + 1) << w->objectName().toStdString();
        const ModalRequest &shown = ModalSeam::shown().last();
        EXPECT_EQ(shown.kind, QStringLiteral("menu"));
        EXPECT_TRUE(shown.options.contains(QStringLiteral(" Close this Tab"))) << shown.options.join('|').toStdString();
    }
    EXPECT_EQ(modalWhileUp, QList<bool>({ true, true, true }));
    EXPECT_FALSE(browser->Marks.bModalUIUp);
    EXPECT_EQ(slots_->iActivePanelNum, 1) << "a right press on a move button switched the tab";
    ModalSeam::setResponder({});
}

TEST_F(TabPortableWebTest, CloseSeveralOpensTheCloseMenuWhoseRowsClose)
{
    twoTabsWithHistory();
    ASSERT_TRUE(menu());
    click(browser->NavPanels.imageCloseExcept);
    ASSERT_TRUE(menu()->isVisible());
    // The first of two tabs, none checked: close all others, close after, close the menu.
    ASSERT_EQ(menu()->iItemCount, 3);
    EXPECT_EQ(menu()->Label[1]->text(), QStringLiteral("Close ALL tabs (except this one)"));
    EXPECT_EQ(menu()->Label[2]->text(), QStringLiteral("Close all AFTER this tab"));
    EXPECT_EQ(menu()->Label[3]->text(), QStringLiteral("Close this menu"));
    EXPECT_TRUE(menu()->Panel[3]->isVisible());
    EXPECT_FALSE(menu()->Panel[4]->isVisible());
    EXPECT_EQ(menu()->height(), 3 * TfrmMySpecialMenu::kRowHeight + 5);
    // Under the button: its left edge 10 pixels left of the button's.
    EXPECT_EQ(menu()->x(), browser->NavPanels.pnlButtonCloseExcept->mapToGlobal(QPoint(-10, 0)).x());
    // "Close this menu" only hides it.
    press(menu()->Label[3]);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 2);

    // The second tab checked: the rows for checked and unchecked tabs join in.
    browser->Slots.TP[second]->CheckBx->bChecked = true;
    click(browser->NavPanels.pnlButtonCloseExcept);
    ASSERT_TRUE(menu()->isVisible());
    ASSERT_EQ(menu()->iItemCount, 5);
    EXPECT_EQ(menu()->Label[3]->text(), QStringLiteral("Close UNCHECKED tabs (including this one)"));
    EXPECT_EQ(menu()->Label[4]->text(), QStringLiteral("Close CHECKED tabs"));
    // "Close all AFTER this tab" closes the second tab.
    press(menu()->Panel[2]);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_TRUE(waitFor([&] { return browser->Slots.iLayerTabCount[1] == 1; }, 5000));
    EXPECT_EQ(slots_->iActivePanelNum, 1);

    // A layer of one tab has nothing to close besides it: no pressed look, no menu.
    settle();
    click(browser->NavPanels.imageCloseExcept);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_EQ(browser->NavPanels.imageCloseExcept->pos(), QPoint(1, 1));
}

TEST_F(TabPortableWebTest, ScrollDownHoldsTheScrollAndMoveButtonsSwitchTabs)
{
    twoTabsWithHistory();
    // Held with the left button the page scrolls down, with the right one up, until released.
    press(browser->NavPanels.imageScrollDown);
    EXPECT_TRUE(browser->Marks.bScrollDownHeld);
    EXPECT_FALSE(browser->Marks.bScrollUpHeld);
    release(browser->NavPanels.imageScrollDown);
    EXPECT_FALSE(browser->Marks.bScrollDownHeld);
    EXPECT_TRUE(browser->Marks.bLeftButtonUp);
    press(browser->NavPanels.pnlScrollDown, Qt::RightButton);
    EXPECT_TRUE(browser->Marks.bScrollUpHeld);
    release(browser->NavPanels.pnlScrollDown, Qt::RightButton);
    EXPECT_FALSE(browser->Marks.bScrollUpHeld);
    EXPECT_FALSE(ModalSeam::shown().size() > 0 && ModalSeam::shown().last().kind == QLatin1String("menu"))
        << "a right release on scroll-down opened the tab menu";

    // Next tab on the press; the release starts the settle time again and hides the menu.
    click(browser->NavPanels.imageCloseExcept);
    ASSERT_TRUE(menu()->isVisible());
    press(browser->NavPanels.imageMoveRight);
    EXPECT_EQ(slots_->iActivePanelNum, second);
    EXPECT_EQ(browser->Widgets.pnlPortable->parentWidget(), browser->Slots.TP[second].data());
    browser->TabStrip.iTabMoveClickTicksLeft = -9;
    release(browser->NavPanels.imageMoveRight);
    EXPECT_EQ(browser->TabStrip.iTabMoveClickTicksLeft, 3);
    EXPECT_FALSE(menu()->isVisible());
    // While a switch settles the other buttons ignore the mouse.
    press(browser->NavPanels.imageRefresh);
    EXPECT_EQ(browser->NavPanels.imageRefresh->pos(), QPoint(1, 1));
    release(browser->NavPanels.imageRefresh);
    settle();
    click(browser->NavPanels.imageMoveLeft);
    EXPECT_EQ(slots_->iActivePanelNum, 1);
}
