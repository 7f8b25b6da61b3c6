// The address bar's history drop-down, its popup, the session history under Home and the
// history button's menu in a real main window, the pages from the loopback server.
#include "support/browserpagefixture.h"

#include "favourites/favouritesmodule.h"
#include "favourites/historydropdown.h"
#include "favourites/historylists.h"
#include "foundation/basiccontrols.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "httpserver.h"
#include "mainwindow/browsercontrols.h"
#include "foundation/imgbtn.h"
#include "navigation/navigationmodule.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {

ModalAnswer choose(int index, int result = 0)
{
    ModalAnswer a;
    a.index = index;
    a.result = result;
    return a;
}

} // namespace

class HistoryDropDownWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three" });
        openWindow();
    }

    // The address of a served page as a history line records it.
    QString recorded(const QString &path) const { return HistoryLists::AddressPart(url(path)); }
};

TEST_F(HistoryDropDownWebTest, TheDropDownSwitchesListsAndOpensAChosenLine)
{
    ASSERT_TRUE(load("/two", "  Page Two "));
    // The lists as loaded from their files (the recording of completed pages is tested with the
    // site icons that it waits for).
    const auto findIn = [&](QListWidget *list, const QString &address, int kind) {
        for (int i = 0; i < list->count(); ++i)
            if (HistoryLists::LineAddress(list->item(i)->text(), kind) == address)
                return i;
        return -1;
    };
    browser->FeaturePages.GFXListBoxVisited->clear();
    browser->FeaturePages.GFXListBoxVisited->addItems({ recorded("/one") + "     (Page One)     [02/09/2010 10:00 am]",
                                           recorded("/two") + "     (Page Two)     [02/09/2010 10:00 am]" });
    browser->FeaturePages.GFXListBoxChrono->clear();
    browser->FeaturePages.GFXListBoxChrono->addItems({ "[Tue 02/09/2010 10:00 am]   " + recorded("/two") + "     (Page Two)",
                                          "[Tue 02/09/2010 09:00 am]   " + recorded("/one") + "     (Page One)" });

    // The open button shows the typed list first; the list-type button cycles visited, typed,
    // chronological; an empty list hides the drop-down.
    EXPECT_EQ(browser->ControlPanel.btnHistoryType->Tag(), HistoryLists::Typed);
    browser->FeaturePages.GFXListBoxTyped->clear();
    QTest::mouseClick(browser->ControlPanel.btnOpenURLList, Qt::LeftButton);
    EXPECT_FALSE(browser->ToolsFrame.pnlURLSearch->isVisible());
    QTest::mouseClick(browser->ControlPanel.btnHistoryType, Qt::LeftButton);
    EXPECT_EQ(browser->ControlPanel.btnHistoryType->Tag(), HistoryLists::Chrono);
    ASSERT_TRUE(browser->ToolsFrame.pnlURLSearch->isVisible());
    EXPECT_TRUE(browser->FeaturePages.GFXListBoxChrono->isVisible());
    EXPECT_FALSE(browser->FeaturePages.GFXListBoxVisited->isVisible());
    EXPECT_EQ(browser->FeaturePages.GFXListBoxChrono->currentRow(), 0);
    QTest::mouseClick(browser->ControlPanel.btnHistoryType, Qt::LeftButton);
    EXPECT_EQ(browser->ControlPanel.btnHistoryType->Tag(), HistoryLists::Visited);
    ASSERT_TRUE(browser->FeaturePages.GFXListBoxVisited->isVisible());

    // Hovering selects the line under the mouse and shows its title; a move of at most 4 pixels
    // sideways and 2 up or down is ignored.
    {
        QListWidget *list = browser->FeaturePages.GFXListBoxVisited;
        const QPoint first = list->visualItemRect(list->item(0)).center();
        const QPoint second = list->visualItemRect(list->item(1)).center();
        QTest::mouseMove(list->viewport(), first);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(browser->StatusBar.lblStatusText->text(), " Page One");
        EXPECT_EQ(list->toolTip(), "http://" + recorded("/one")); // the hint names the scheme
        list->setCurrentRow(1);
        QTest::mouseMove(list->viewport(), first + QPoint(4, 2));
        EXPECT_EQ(list->currentRow(), 1);
        QTest::mouseMove(list->viewport(), first + QPoint(5, 0));
        EXPECT_EQ(list->currentRow(), 0);
        QTest::mouseMove(list->viewport(), second);
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(browser->StatusBar.lblStatusText->text(), " Page Two");
    }

    // A left click on the visited line of page one opens it in the active tab.
    QListWidget *visited = browser->FeaturePages.GFXListBoxVisited;
    const int row = findIn(visited, recorded("/one"), HistoryLists::Visited);
    ASSERT_GE(row, 0);
    QTest::mouseClick(visited->viewport(), Qt::LeftButton, {}, visited->visualItemRect(visited->item(row)).center());
    EXPECT_FALSE(browser->ToolsFrame.pnlURLSearch->isVisible());
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), recorded("/one"));
    ASSERT_TRUE(shows(url("/one"), "  Page One "));

    // The open button toggles the drop-down.
    QTest::mouseClick(browser->ControlPanel.btnOpenURLList, Qt::LeftButton);
    EXPECT_TRUE(browser->ToolsFrame.pnlURLSearch->isVisible());
    QTest::mouseClick(browser->ControlPanel.btnOpenURLList, Qt::LeftButton);
    EXPECT_FALSE(browser->ToolsFrame.pnlURLSearch->isVisible());
}

TEST_F(HistoryDropDownWebTest, PopupDeletesClearsAndLaunches)
{
    QListWidget *typed = browser->FeaturePages.GFXListBoxTyped;
    typed->clear();
    typed->addItems({ recorded("/one") + "     (web page)     [02/09/2010 10:00 am]",
                      recorded("/two") + "     (web page)     [02/09/2010 10:00 am]" });
    QTest::mouseClick(browser->ControlPanel.btnOpenURLList, Qt::LeftButton);
    ASSERT_TRUE(browser->ToolsFrame.pnlURLSearch->isVisible());

    // Right-clicking below the last line opens no popup.
    const int shownBefore = ModalSeam::shown().size();
    browser->ToolsFrame.pnlURLSearch->resize(browser->ToolsFrame.pnlURLSearch->width(), 300);
    QTest::qWait(50);
    QTest::mouseClick(typed->viewport(), Qt::RightButton, {}, QPoint(5, typed->viewport()->height() - 5));
    EXPECT_EQ(ModalSeam::shown().size(), shownBefore);

    // "Delete highlighted history item" (the fifth entry shown) on the first line.
    ModalSeam::pushAnswer(choose(4));
    QTest::mouseClick(typed->viewport(), Qt::RightButton, {}, typed->visualItemRect(typed->item(0)).center());
    ASSERT_GT(ModalSeam::shown().size(), shownBefore);
    const ModalRequest menu = ModalSeam::shown().last();
    EXPECT_EQ(menu.kind, "menu");
    EXPECT_TRUE(menu.options.contains("Add a URL to the Typed History...")); // the typed list only
    ASSERT_EQ(typed->count(), 1);
    EXPECT_EQ(HistoryLists::LineAddress(typed->item(0)->text(), HistoryLists::Typed), recorded("/two"));

    // "Clear this history list" asks, and on Yes empties the list and deletes its file.
    const QString file = sUserKvdatDir + "listhisttyp.dt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ModalSeam::pushAnswer(choose(5));
    ModalSeam::pushAnswer(choose(-1, 6)); // Yes
    QTest::mouseClick(typed->viewport(), Qt::RightButton, {}, typed->visualItemRect(typed->item(0)).center());
    EXPECT_EQ(typed->count(), 0);
    EXPECT_FALSE(QFile::exists(file));

    // Launch in a new tab at the Jungle-safe level.
    QListWidget *visited = browser->FeaturePages.GFXListBoxVisited;
    visited->clear();
    visited->addItem(recorded("/three") + "     (Three)     [02/09/2010 10:00 am]");
    browser->Favourites->History->ChangeDropdownHistoryWithoutShowingTo(HistoryLists::Visited);
    browser->Favourites->History->ShowURLSearchListForHistoryType(false, visited, HistoryLists::Visited, false);
    ModalSeam::pushAnswer(choose(1));
    QTest::mouseClick(visited->viewport(), Qt::RightButton, {}, visited->visualItemRect(visited->item(0)).center());
    ASSERT_EQ(ModalSeam::shown().last().options.value(1), "Launch URL in new tab  (Jungle-safe mode)");
    TTabSlotsModule &tabSlots = *browser->TabSlots;
    // (The window's blank first tab counts as free.)
    const bool opened = waitFor([&] {
        for (int n = 1; n <= TTabSlotsModule::kSlotCount; ++n)
            if (tabSlots.Slot[n].EWB && tabSlots.Slot[n].EWB->LocationURL() == url("/three"))
                return browser->Slots.TP[n] && browser->Slots.Tab[n].iTrustLevel == 1;
        return false;
    });
    QString seen;
    for (int n = 1; n <= TTabSlotsModule::kSlotCount; ++n)
        if (tabSlots.Slot[n].EWB)
            seen += QString("%1 %2 %3; ")
                        .arg(n)
                        .arg(tabSlots.Slot[n].EWB->LocationURL())
                        .arg(browser->Slots.TP[n] ? browser->Slots.Tab[n].iTrustLevel : -1);
    ASSERT_TRUE(opened) << seen.toStdString();
}

TEST_F(HistoryDropDownWebTest, RightClickOnHomeShowsTheSessionAndTheHistoryButtonItsMenu)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_TRUE(load("/two", "  Page Two "));
    ASSERT_TRUE(waitFor([&] { return browser->State.slistSessionHistory.size() >= 2; }));
    QTest::mouseClick(browser->ControlPanel.btnHome, Qt::RightButton);
    ASSERT_TRUE(browser->Widgets.pnlHistSelect->isVisible());
    EXPECT_TRUE(browser->FeaturePages.GFXHistList->isVisible());
    EXPECT_FALSE(browser->FeaturePages.GFXHistListBackFwd->isVisible());
    EXPECT_EQ(browser->FeaturePages.GFXHistList->count(), browser->State.slistSessionHistory.size());
    EXPECT_TRUE(browser->FeaturePages.GFXHistList->selectedItems().isEmpty());
    EXPECT_LE(browser->Widgets.pnlHistSelect->height(), browser->FeaturePages.GFXHistList->sizeHintForRow(0) * 24 + 2);
    QTest::keyClick(browser->FeaturePages.GFXHistList, Qt::Key_Escape);
    EXPECT_FALSE(browser->Widgets.pnlHistSelect->isVisible());

    // The history button's menu: day, site, page from the chronological list; the page opens in
    // a new tab at the toolbar's trust level.
    browser->FeaturePages.GFXListBoxChrono->clear();
    browser->FeaturePages.GFXListBoxChrono->addItem("[Wed 02/10/2010 09:00 pm]   " + recorded("/three") + "     (Three)");
    ModalSeam::pushAnswer(choose(0)); // the day
    ModalSeam::pushAnswer(choose(0)); // the site
    ModalSeam::pushAnswer(choose(0)); // the page
    QTest::mouseClick(browser->ControlPanel.btnHistory, Qt::LeftButton);
    const int level = browser->ControlPanel.btnSetSecurityMode->Tag();
    TTabSlotsModule &tabSlots = *browser->TabSlots;
    ASSERT_TRUE(waitFor([&] {
        for (int n = 2; n <= TTabSlotsModule::kSlotCount; ++n)
            if (tabSlots.Slot[n].EWB && tabSlots.Slot[n].EWB->LocationURL() == url("/three"))
                return browser->Slots.TP[n] && browser->Slots.Tab[n].iTrustLevel == level;
        return false;
    }));
    // An empty chronological list gives one disabled " (Empty) " entry.
    browser->FeaturePages.GFXListBoxChrono->clear();
    QMenu *menu = browser->Favourites->History->RebuildHistoryMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), " (Empty) ");
    EXPECT_FALSE(menu->actions().first()->isEnabled());
}

// The visited and typed lists in their order: sorted without regard to case at start-up, and a
// page recorded later put where that sort puts it.
class HistoryOrderWebTest : public BrowserPageTest
{
protected:
    static QStringList texts(const QListWidget *list)
    {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    static QString line(const QString &address) { return address + "     (web page)     [02/09/2010 10:00 am]"; }
};

TEST_F(HistoryOrderWebTest, StartUpSortsWithoutRegardToCaseAndNewLinesGoInPlace)
{
    const QString h = server.host();
    const QStringList saved = { line(h + "/beta"),     line("Zeta.example"), line(h + "/Apple"),
                                line("alpha.example"), line(h + "/Zoo"),     line("Beta.example") };
    for (const char *file : { "listhistvis.dt", "listhisttyp.dt" }) {
        QFile f(sUserKvdatDir + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((saved.join("\r\n") + "\r\n").toUtf8());
    }
    serveNamedPages({ "one" });
    // A completed page is recorded once its site icon is fetched into the icon folders.
    sUserKvgrfDir = tree->path(QStringLiteral("data/kvgrf/"));
    sUserThbDir = sUserKvgrfDir + QStringLiteral("thb/");
    sUserSiteIcoDir = sUserKvgrfDir + QStringLiteral("siteico/");
    for (const QString &dir : { sUserThbDir, sUserSiteIcoDir })
        QDir().mkpath(dir);
    openWindow();
    // The files are read off the window's thread once the start is over (its second stage); the
    // lists arrive through the event loop.
    for (int i = 0; i < 300 && browser->Marks.iPostStartupTicksLeft != -9; ++i)
        tick();
    ASSERT_TRUE(waitFor([&] { return !browser->Favourites->HistoryLoad.Pending(); }));
    QStringList sorted = { line(h + "/Apple"),    line(h + "/beta"),    line(h + "/Zoo"),
                           line("alpha.example"), line("Beta.example"), line("Zeta.example") };
    EXPECT_EQ(texts(browser->FeaturePages.GFXListBoxVisited), sorted);
    EXPECT_EQ(texts(browser->FeaturePages.GFXListBoxTyped), sorted);

    // A typed address of the server, ".../one", goes between ".../beta" and ".../Zoo".
    browser->ControlPanel.editAddress->setFocus();
    browser->ControlPanel.editAddress->setText(url("/one"));
    QTest::keyClick(browser->ControlPanel.editAddress, Qt::Key_Return);
    ASSERT_TRUE(shows(url("/one"), "  Page One "));
    QStringList expected;
    for (const QString &text : sorted)
        expected << HistoryLists::LineAddress(text, HistoryLists::Visited);
    expected.insert(2, HistoryLists::AddressPart(url("/one")));
    for (QListWidget *list : { browser->FeaturePages.GFXListBoxVisited, browser->FeaturePages.GFXListBoxTyped }) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_TRUE(waitFor([&] { return list->count() == 7; }));
        QStringList addresses;
        for (const QString &text : texts(list))
            addresses << HistoryLists::LineAddress(text, HistoryLists::Visited);
        EXPECT_EQ(addresses.join(" | "), expected.join(" | "));
    }
}
