// The main window laid out at widths from 600 to 2560 pixels in each size mode of its control
// panel: no two visible controls overlap, none sticks out of its panel, the panel stack fills
// the client area from the title bar to the bottom bar, and the tools area opens, closes and
// takes the maximised workspace.
#include "support/browserfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/pagecontrol.h"
#include "foundation/windowupdatelock.h"
#include "foundation/imgbtn.h"
#include "mainwindow/browserbuttons.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/splitterbar.h"
#include "navigation/navigationmodule.h"
#include "news/feedstore.h"
#include "news/newsmodule.h"
#include "news/newsrules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

namespace {

// Pictures that other controls stand on: the backgrounds and the images of the address and
// search fields (their own controls lie on them), and the padlock over the animation's corner.
bool isBackground(const QString &name)
{
    static const QStringList names = { "imageMnGrad",           "imageBevelBack",   "imageNavBk",
                                       "imageNavTopBackground", "imageURLBack",     "ImageURLBackMiddle",
                                       "imageURLBackRight",     "imageUSearchBack", "imageUSearchBackMiddle",
                                       "imageUSearchBackRight", "gradTBar" };
    return names.contains(name);
}

struct Overlap
{
    QString a, b;
};

// The visible controls directly on `panel` (not its backgrounds) that overlap, and those that
// stick out of it.
QList<Overlap> overlaps(QWidget *panel, QStringList *outside)
{
    QList<QWidget *> controls;
    for (QObject *o : panel->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isHidden() || w->objectName().isEmpty() || isBackground(w->objectName()))
            continue;
        if (!w->geometry().intersects(panel->rect()))
            continue; // below the small panel's single row: not on screen
        if (!panel->rect().contains(w->geometry()))
            *outside << w->objectName();
        controls << w;
    }
    QList<Overlap> found;
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                found << Overlap { controls[i]->objectName(), controls[j]->objectName() };
    return found;
}

class LayoutWindowTest : public BrowserWindowTest
{
protected:
    void layOut(int mode, int width, int height = 800)
    {
        browser->resize(width, height);
        QCoreApplication::processEvents();
        browser->Layout->SetControlPanelControlMetrics(mode, false);
        browser->Layout->ResizeMasterPanels();
        browser->Layout->AdjustNavAndRightOfNavButtonPlacements();
    }
};

} // namespace

TEST_F(LayoutWindowTest, NoControlsOverlapOrStickOutAtAnyWidthInAnyMode)
{
    create();
    showAndFinishStartup();
    for (int mode : { 3, 2, 1 }) {
        for (int width : { 600, 700, 775, 814, 859, 990, 1024, 1152, 1280, 1440, 1600, 1920, 2560 }) {
            layOut(mode, width);
            SCOPED_TRACE(QStringLiteral("mode %1, width %2").arg(mode).arg(width).toStdString());
            QStringList outside;
            for (const Overlap &o : overlaps(browser->Panels.pnlControls, &outside))
                ADD_FAILURE() << "control panel: " << o.a.toStdString() << " overlaps " << o.b.toStdString();
            for (const Overlap &o : overlaps(browser->Panels.pnlFeuxTop, &outside))
                ADD_FAILURE() << "title bar: " << o.a.toStdString() << " overlaps " << o.b.toStdString();
            EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char(' ')).toStdString();
            // The control panel keeps its height of the mode; the navigation buttons show in the
            // two larger modes, the compact ones in the small mode.
            EXPECT_EQ(browser->Panels.pnlControls->height(), mode == 3 ? 99 : (mode == 2 ? 76 : 32));
            EXPECT_EQ(browser->ControlPanel.btnHome->isVisibleTo(browser) && browser->ControlPanel.btnHome->y() < browser->Panels.pnlControls->height(),
                      mode != 1);
            EXPECT_EQ(browser->ToolsFrame.btnHome2->isVisibleTo(browser), mode == 1);
            // The status text ends before the status bar's clock.
            const QRect text(browser->StatusBar.lblStatusText->mapTo(browser->Panels.pnlStatus, QPoint(0, 0)),
                             browser->StatusBar.lblStatusText->size());
            if (browser->StatusBar.lblDateTime->isVisibleTo(browser)) {
                EXPECT_FALSE(text.intersects(browser->StatusBar.lblDateTime->geometry()));
            }
            // The panel's picture lies under the cluster's background, which lies under its buttons.
            const QObjectList order = browser->Panels.pnlControls->children();
            EXPECT_LT(order.indexOf(browser->ToolsFrame.imageMnGrad), order.indexOf(browser->ToolsFrame.imageNavBk));
            EXPECT_LT(order.indexOf(browser->ToolsFrame.imageNavBk), order.indexOf(browser->ControlPanel.btnHome));
            EXPECT_TRUE(browser->ControlPanel.editAddress->isVisibleTo(browser));
            EXPECT_GE(browser->ControlPanel.editAddress->width(), 60);
        }
    }
}

TEST_F(LayoutWindowTest, PanelStackFillsTheClientAreaFromTitleBarToBottomBar)
{
    create();
    showAndFinishStartup();
    for (int width : { 600, 1024, 1920 }) {
        layOut(3, width, 700);
        SCOPED_TRACE(width);
        QWidget *client = browser->Panels.pnlClient;
        EXPECT_EQ(browser->Panels.pnlFeuxTop->geometry(), QRect(0, 0, client->width(), browser->Panels.pnlFeuxTop->height()));
        EXPECT_EQ(browser->Panels.pnlControls->y(), browser->Panels.pnlFeuxTop->height());
        const QRect bottom = browser->Panels.pnlBigBottom->geometry();
        EXPECT_EQ(bottom.bottom(), client->height() - 1);
        EXPECT_EQ(bottom.width(), client->width());
        EXPECT_TRUE(browser->Panels.pnlBigBottom->isVisibleTo(browser));
        EXPECT_EQ(browser->ToolsFrame.splitterPrimary->geometry().bottom() + 1, bottom.top());
        const QRect master = browser->Widgets.pnlMaster->geometry();
        EXPECT_EQ(master.top(), browser->Panels.pnlControls->geometry().bottom() + 1);
        EXPECT_EQ(master.bottom() + 1, browser->ToolsFrame.splitterPrimary->y());
        EXPECT_EQ(master.right(), client->width() - 1);
        EXPECT_EQ(master.left(), browser->Panels.pnlLayerPanel->width());
        // The status bar at the top of the bottom area, the bottom bar at its bottom.
        EXPECT_EQ(browser->Panels.pnlStatus->y(), 0);
        EXPECT_EQ(browser->Panels.pnlBottomControls->geometry().bottom(), bottom.height() - 1);
    }
}

TEST_F(LayoutWindowTest, ToolsAreaOpensClosesAndTakesTheMaximisedWorkspace)
{
    create();
    showAndFinishStartup();
    layOut(3, 1024, 1000);
    const int bars = browser->Panels.pnlStatus->height() + browser->Panels.pnlBottomControls->height();
    EXPECT_FALSE(browser->Layout->PowerToolsOpen());

    // The preference button opens the tools area on its page, 460 pixels high; again closes it.
    browser->btnUserPrefsClick(browser->ControlPanel.btnUserPrefs);
    EXPECT_TRUE(browser->Layout->PowerToolsOpen());
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->Panels.tsQuickSettings);
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), bars + 460);
    EXPECT_TRUE(browser->Layout->IsPowerToolsPageShowingFunc(QStringLiteral("tsQuickSettings"), 225));
    EXPECT_EQ(browser->Panels.pcPowerTools->TabHeight(), 26);

    // The maximised workspace fills the window under the title bar and hides the browser's
    // panels; switching it off gives back the exact height the bottom area had.
    const int before = browser->Panels.pnlBigBottom->height();
    browser->Layout->btnMaxWorkSpaceClick(browser->StatusBar.btnMaxMySpace);
    EXPECT_TRUE(browser->Layout->MaxWorkspaceOn());
    EXPECT_TRUE(browser->Panels.pnlControls->isHidden());
    EXPECT_TRUE(browser->Panels.pnlStatus->isHidden());
    EXPECT_EQ(browser->Panels.pcPowerTools->TabHeight(), 1);
    EXPECT_EQ(browser->Panels.pnlBigBottom->y(), browser->Panels.pnlFeuxTop->height());
    EXPECT_TRUE(browser->ControlPanel.btnReturntoBrowserMode->isVisibleTo(browser));
    browser->Layout->btnReturntoBrowserModeClick(browser->ControlPanel.btnReturntoBrowserMode);
    EXPECT_FALSE(browser->Layout->MaxWorkspaceOn());
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), before);
    EXPECT_FALSE(browser->Panels.pnlControls->isHidden());
    EXPECT_FALSE(browser->ControlPanel.btnReturntoBrowserMode->isVisibleTo(browser));

    // Closing while the workspace is maximised returns to the browser first, then closes.
    browser->Layout->btnMaxWorkSpaceClick(browser->StatusBar.btnMaxMySpace);
    browser->Layout->GenericPowerToolsCloseClick();
    EXPECT_FALSE(browser->Layout->MaxWorkspaceOn());
    EXPECT_FALSE(browser->Layout->PowerToolsOpen());
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), bars);
}

TEST_F(LayoutWindowTest, SplitterDragOpensAboveNinetyPixelsAndClosesAtNinetyOrLess)
{
    create();
    showAndFinishStartup();
    layOut(3, 1024, 900);
    const int bars = browser->Panels.pnlStatus->height() + browser->Panels.pnlBottomControls->height();
    const int bottomEdge = browser->Panels.pnlBigBottom->geometry().bottom() + 1;
    TSplitterBar *splitter = browser->ToolsFrame.splitterPrimary;
    // The bar's drop leaves the bottom area from the bar's bottom to the window's bottom.
    splitter->DropAt(bottomEdge - bars - 91 - splitter->height());
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), bars + 91);
    EXPECT_TRUE(browser->Layout->PowerToolsOpen());
    EXPECT_TRUE(browser->Layout->bUserSizedPowerTools);
    // The splitter is quiet for ten ticks after a move.
    EXPECT_FALSE(browser->Layout->splitterPrimaryCanResize());
    tick(11);
    EXPECT_TRUE(browser->Layout->splitterPrimaryCanResize());
    splitter->DropAt(browser->Panels.pnlBigBottom->geometry().bottom() + 1 - bars - 90 - splitter->height());
    EXPECT_FALSE(browser->Layout->PowerToolsOpen());
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), bars);
}

TEST_F(LayoutWindowTest, ToolsAreaTabsSwitchPagesAndADragReordersThem)
{
    create();
    showAndFinishStartup();
    layOut(3, 1280, 900);
    browser->btnUserPrefsClick(browser->ControlPanel.btnUserPrefs);
    TPageControl *pages = browser->Panels.pcPowerTools;
    ASSERT_EQ(pages->PageCount(), 7);
    const QStringList captions = { "   QuickGroups   ", " Media Player  ", "   Word Processor   ", " Picture Tool  ",
                                   "Newsfeeds",         " InfoCenter",     " User Prefs  " };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(qobject_cast<TTabSheet *>(pages->widget(i))->Caption, captions[i]);
    // Tabs share the width: (width - 20) / 7 - 1.
    EXPECT_EQ(pages->TabWidth(), (pages->width() - 20) / 7 - 1);
    // A click on the Newsfeeds tab shows its page, made then, in reader mode with the user's feeds.
    TNewsModule &news = *browser->News;
    ASSERT_FALSE(news.PageControls().ListViewHeadlines);
    TFeedRecord feed;
    feed.url = QStringLiteral("http://127.0.0.1:9/feed");
    feed.name = QStringLiteral("Loop Feed");
    feed.feedLine = NewsRules::ComposeFeedLine(feed.name, feed.url);
    feed.updFreq = QStringLiteral("1 hour");
    ASSERT_TRUE(TFeedStore(sUserKvdatDir).Subscribe(feed, true));
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(4).center());
    QCoreApplication::processEvents(); // the page's new controls show as the loop runs
    EXPECT_EQ(pages->ActivePage(), browser->ToolsFrame.tsNewsfeeds);
    ASSERT_TRUE(news.PageControls().ListViewHeadlines);
    EXPECT_TRUE(news.PageControls().ListViewHeadlines->isVisible());
    EXPECT_EQ(news.NewsMode(), 1);
    EXPECT_EQ(news.PageControls().lblModeTitle->text(), QStringLiteral("News Reader"));
    ASSERT_EQ(news.PageControls().ListViewFeedManager->topLevelItemCount(), 1);
    EXPECT_EQ(news.PageControls().ListViewFeedManager->topLevelItem(0)->text(0), feed.name);
    // Its story filter drops its list down with the item hints, as the search box does.
    ASSERT_TRUE(news.PageControls().comboFilter);
    EXPECT_FALSE(browser->Hints.bComboDroppedDown);
    news.PageControls().comboFilter->showPopup();
    QCoreApplication::processEvents();
    EXPECT_TRUE(browser->Hints.bComboDroppedDown);
    news.PageControls().comboFilter->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_FALSE(browser->Hints.bComboDroppedDown);
    // A click on the InfoCenter's tab shows it, its controls made then.
    ASSERT_FALSE(news.PageControls().btnArmAlarm);
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(5).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->ActivePage(), browser->ToolsFrame.tsInfoCenter);
    ASSERT_TRUE(news.PageControls().btnArmAlarm);
    EXPECT_TRUE(news.PageControls().btnArmAlarm->isVisible());
    EXPECT_EQ(browser->PendingPages.btnArmAlarm, static_cast<QAbstractButton *>(news.PageControls().btnArmAlarm));
    // Dragging it onto the first tab moves it there; dropping a tab on itself changes nothing.
    QTest::mousePress(pages, Qt::LeftButton, {}, pages->TabRect(5).center());
    QTest::mouseRelease(pages, Qt::LeftButton, {}, pages->TabRect(0).center());
    EXPECT_EQ(pages->widget(0), browser->ToolsFrame.tsInfoCenter);
    EXPECT_EQ(pages->ActivePage(), browser->ToolsFrame.tsInfoCenter);
    QTest::mousePress(pages, Qt::LeftButton, {}, pages->TabRect(0).center());
    QTest::mouseRelease(pages, Qt::LeftButton, {}, pages->TabRect(0).center());
    EXPECT_EQ(pages->widget(0), browser->ToolsFrame.tsInfoCenter);
    EXPECT_EQ(pages->widget(1), browser->ToolsFrame.tsQuickGroups);
}

// A click on a tab of the tools area shows its page in the area as it is: the area keeps its
// height and the tab row stays under the pointer, whatever room the page would ask for when
// opened by its button.
TEST_F(LayoutWindowTest, ToolsAreaTabClickKeepsTheAreaHeight)
{
    create();
    showAndFinishStartup();
    layOut(3, 1280, 900);
    browser->btnUserPrefsClick(browser->ControlPanel.btnUserPrefs);
    TPageControl *pages = browser->Panels.pcPowerTools;
    const int heights[] = { 200, 300, 560 };
    for (int height : heights) {
        browser->Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(height, false, nullptr, false);
        const int bottom = browser->Panels.pnlBigBottom->height();
        for (int i : { 3, 0, 2, 6, 1, 4, 5, 6 }) {
            const QPoint tabOnScreen = pages->mapToGlobal(pages->TabRect(i).topLeft());
            QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(i).center());
            const QString name = pages->widget(i)->objectName();
            ASSERT_EQ(pages->currentIndex(), i) << height << " " << name.toStdString();
            EXPECT_EQ(browser->Panels.pnlBigBottom->height(), bottom) << height << " " << name.toStdString();
            EXPECT_EQ(pages->mapToGlobal(pages->TabRect(i).topLeft()), tabOnScreen)
                << height << " " << name.toStdString();
        }
    }
    // Opened by its button, a page still gets its room.
    browser->Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(200, false, nullptr, false);
    const int bars = browser->Panels.pnlBigBottom->height() - 200;
    browser->Layout->ShowPowerToolsPage(browser->ToolsFrame.tsPictureStore);
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), bars + 463);
}

TEST_F(LayoutWindowTest, ModeTogglesAndTheFindButtonCycleTheControlPanelSizes)
{
    create();
    showAndFinishStartup();
    layOut(1, 1280, 900);
    // The down toggle goes 1, 2, 3, 1; the up toggle 1, 3, 2, 1. Each choice is remembered.
    const QList<std::pair<TImgBtn *, int>> steps = {
        { browser->StatusBar.btnCleanScreenToggleDown, 2 }, { browser->StatusBar.btnCleanScreenToggleDown, 3 },
        { browser->StatusBar.btnCleanScreenToggleDown, 1 }, { browser->StatusBar.btnCleanScreenToggleUp, 3 },
        { browser->StatusBar.btnCleanScreenToggleUp, 2 },   { browser->StatusBar.btnCleanScreenToggleUp, 1 }
    };
    for (const auto &[toggle, mode] : steps) {
        browser->Layout->btnCleanScreenToggleUpClick(toggle);
        EXPECT_EQ(browser->Layout->iControlPanelMode, mode);
        EXPECT_EQ(browser->Panels.pnlControls->height(), mode == 3 ? 99 : (mode == 2 ? 76 : 32));
        EXPECT_EQ(prf(QStringLiteral("lgtpctp")), QString::number(mode));
        // The page area follows the panel's height.
        EXPECT_EQ(browser->Widgets.pnlMaster->y(), browser->Panels.pnlFeuxTop->height() + browser->Panels.pnlControls->height());
    }
    // The find button grows the medium panel to the full one and cycles from there.
    browser->Layout->btnCleanScreenToggleUpClick(browser->StatusBar.btnCleanScreenToggleDown); // 1 -> 2
    ASSERT_EQ(browser->Layout->iControlPanelMode, 2);
    browser->Navigation->btnFindStuffClick(browser->ControlPanel.btnFindStuff);
    EXPECT_EQ(browser->Layout->iControlPanelMode, 3);
    EXPECT_EQ(prf(QStringLiteral("lgtpctp")), QStringLiteral("3"));
    browser->Navigation->btnFindStuffClick(browser->ControlPanel.btnFindStuff);
    EXPECT_EQ(browser->Layout->iControlPanelMode, 2);
}

TEST_F(LayoutWindowTest, LayoutPassesLeaveNoUpdateLockBehindAndTheWindowStillMaximises)
{
    create();
    showAndFinishStartup();
    browser->showNormal();
    layOut(3, 1000, 700);
    browser->btnUserPrefsClick(browser->ControlPanel.btnUserPrefs);
    browser->Layout->btnCleanScreenToggleUpClick(browser->StatusBar.btnCleanScreenToggleDown);
    browser->Layout->FormResize();
    tick(20);
    EXPECT_FALSE(bWindowUpdateLocked);
    EXPECT_EQ(browser->Marks.iPostStartupTicksLeft, -9);
    EXPECT_LE(browser->MasterTimer->Ticks(&TCountdowns::iFocusDocTicksLeft), 0);
    browser->Buttons->MaximizeRestoreToggle();
    EXPECT_TRUE(browser->isMaximized());
}
