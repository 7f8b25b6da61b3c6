// The undo ring in a real main window, its pages from the loopback server: closed tabs reach
// the ring after the session autosave, the undo button's menu and its quick-undo spot bring
// them back, a group of tabs closed together comes back in the background, and clearing the
// list needs a Yes.
#include "support/browserpagefixture.h"

#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/undoring.h"
#include "foundation/imgbtn.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

ModalAnswer pick(int index)
{
    ModalAnswer a;
    a.index = index;
    return a;
}

ModalAnswer reply(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

} // namespace

class UndoWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three", "four" });
        openWindow();
        groups = browser->Groups.get();
        undo = qobject_cast<TImgBtn *>(browser->Widgets.btnUndoBanger.data());
        ASSERT_TRUE(undo);
    }

    QString kvdat(const QString &name) const { return QDir(sUserKvdatDir).filePath(name); }

    // The URLs of the active layer's tabs in position order.
    QStringList layerUrls()
    {
        QStringList urls;
        for (int pos = 0; pos < browser->Slots.iLayerTabCount[browser->Slots.iActiveLayer]; ++pos)
            if (TTabPanel *t = browser->TabSlots->pTabPanelFromTabIndex(browser->Slots.iActiveLayer, pos))
                urls << t->Tab().sURL;
        return urls;
    }

    // Presses the undo button outside (or inside) its quick-undo spot and releases it.
    void pressUndo(bool quickSpot)
    {
        const QPoint at = quickSpot ? QPoint(20, 10) : QPoint(3, 22);
        QTest::mouseClick(undo, Qt::LeftButton, {}, at);
    }

    // The menu the last press showed: its visible entries.
    QStringList lastMenu()
    {
        const QList<ModalRequest> shown = ModalSeam::shown();
        for (qsizetype i = shown.size() - 1; i >= 0; --i)
            if (shown[i].kind == QLatin1String("menu"))
                return shown[i].options;
        return {};
    }

    TGroupsModule *groups = nullptr;
    TImgBtn *undo = nullptr;
};

TEST_F(UndoWebTest, AClosedTabReachesTheRingAfterTheAutosaveAndComesBackFromTheMenu)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/two");
    const int third = openTab("/three");
    ASSERT_NE(third, 0);
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, second, false);
    // The saves the loads asked for come first (on a loaded machine the last titles come late),
    // so that the one below is the close's.
    ASSERT_TRUE(waitFor([&] { return !groups->AutosaveTimerPending(); }));

    QTest::mouseClick(browser->Slots.TP[second]->CloseBtnImage, Qt::LeftButton);
    ASSERT_FALSE(browser->Slots.TP[second]);
    // The page waits in memory until the delayed autosave has written the session.
    EXPECT_TRUE(groups->AutosaveTimerPending());
    EXPECT_FALSE(QFile::exists(kvdat(QStringLiteral("ndo.ini"))));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(kvdat(QStringLiteral("ndo.ini"))); }));
    EXPECT_FALSE(groups->AutosaveTimerPending());
    const QStringList session =
        QGroupFile::SplitLines(readWholeFile(kvdat(QStringLiteral("zz session - layer 1.tbs"))));
    ASSERT_EQ(session.size(), 3); // header + the two tabs left
    EXPECT_TRUE(session[1].contains(url("/one")));
    EXPECT_TRUE(session[2].contains(url("/three")));
    TMemIniFile pages(kvdat(QStringLiteral("dpages.ini")));
    EXPECT_EQ(pages.ReadString(url("/two"), QStringLiteral("Title"), {}), QStringLiteral("Page Two"));

    // The menu lists it newest first; choosing it opens the page in a new active tab.
    ModalSeam::pushAnswer(pick(1));
    pressUndo(false);
    const QStringList menu = lastMenu();
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(menu[0], QStringLiteral("Clear the Undo List"));
    EXPECT_TRUE(menu[1].startsWith(QStringLiteral("   <newest>   ["))) << menu[1].toStdString();
    EXPECT_TRUE(menu[1].endsWith(QStringLiteral("   Restore deleted Webpage/Tab - ") + url("/two")));
    EXPECT_EQ(menu.last(), QStringLiteral("Hide the Undo List"));
    ASSERT_TRUE(waitFor([&] { return layerUrls().size() == 3 && layerUrls().last() == url("/two"); }));
    EXPECT_EQ(browser->Slots.pGlobalActiveTP->Tab().sURL, url("/two"));
    // Its entry and detail record are gone.
    TMemIniFile ring(kvdat(QStringLiteral("ndo.ini")));
    for (int slot = 1; slot <= 30; ++slot)
        EXPECT_FALSE(ring.SectionExists(QString::number(slot))) << slot;
    EXPECT_FALSE(TMemIniFile(kvdat(QStringLiteral("dpages.ini"))).SectionExists(url("/two")));

    // With the ring empty, the quick-undo spot only tells so.
    const int menusBefore = int(lastMenu().size());
    pressUndo(true);
    EXPECT_EQ(int(lastMenu().size()), menusBefore);
    ASSERT_TRUE(browser->MasterTimer->notify.pnlNotify);
    EXPECT_EQ(browser->MasterTimer->notify.pnlNotify->Caption(), QStringLiteral("The Undo List is empty"));
}

TEST_F(UndoWebTest, TheQuickUndoSpotBringsBackTheNewestAtOnce)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/two");
    const int third = openTab("/three");
    ASSERT_NE(third, 0);
    // Two tabs closed one after the other; the later one is the newest.
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, second, false);
    browser->TabSlots->Closethistab2Click(nullptr);
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, third, false);
    browser->TabSlots->Closethistab2Click(nullptr);
    groups->timerAutosaveEvent(); // the delay ends now
    ASSERT_TRUE(QFile::exists(kvdat(QStringLiteral("ndo.ini"))));

    const int shownBefore = int(ModalSeam::shown().size());
    pressUndo(true);
    EXPECT_EQ(int(ModalSeam::shown().size()), shownBefore); // no menu
    ASSERT_TRUE(waitFor([&] { return layerUrls().contains(url("/three")); }));
    EXPECT_FALSE(layerUrls().contains(url("/two")));
    pressUndo(true);
    ASSERT_TRUE(waitFor([&] { return layerUrls().contains(url("/two")); }));
}

TEST_F(UndoWebTest, AGroupOfClosedTabsComesBackInTheBackground)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    const int second = openTab("/two");
    const int third = openTab("/three");
    ASSERT_NE(third, 0);
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, second, false);
    browser->TabSlots->CloseAllTabsExcept1Click(nullptr);
    ASSERT_EQ(layerUrls(), QStringList { url("/two") });

    ModalSeam::pushAnswer(pick(1));
    pressUndo(false);
    EXPECT_TRUE(lastMenu().value(1).endsWith(QStringLiteral("   Restore deleted Group of 2 Web Pages/Tabs")))
        << lastMenu().value(1).toStdString();
    ASSERT_TRUE(waitFor([&] { return layerUrls().size() == 3; }));
    EXPECT_EQ(layerUrls(), (QStringList { url("/two"), url("/one"), url("/three") }));
    // The tab that was active stays active; the batch is over.
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, browser->Slots.TP[second]);
    EXPECT_TRUE(browser->Run.bMultiLoadComplete);
    EXPECT_TRUE(TMemIniFile(kvdat(QStringLiteral("dgroups.ini"))).ReadSections().isEmpty());
}

TEST_F(UndoWebTest, ClearingTheListNeedsYes)
{
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_NE(openTab("/two"), 0);
    browser->TabSlots->Closethistab2Click(nullptr);
    groups->timerAutosaveEvent();
    TMemIniFile before(kvdat(QStringLiteral("ndo.ini")));
    ASSERT_TRUE(before.SectionExists(QStringLiteral("1")));
    const QString next = before.ReadString(QStringLiteral("Next"), QStringLiteral("N"), {});

    struct Case
    {
        const char *what;
        std::optional<int> answer; // none: the box is closed without an answer
        bool cleared;
    };
    const Case cases[] = {
        { "No", kResultNo, false },
        { "box closed", std::nullopt, false },
        { "Yes", kResultYes, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ModalSeam::pushAnswer(pick(0)); // "Clear the Undo List"
        if (c.answer)
            ModalSeam::pushAnswer(reply(*c.answer));
        pressUndo(false);
        TMemIniFile ring(kvdat(QStringLiteral("ndo.ini")));
        EXPECT_EQ(ring.SectionExists(QStringLiteral("1")), !c.cleared);
        EXPECT_EQ(QFile::exists(kvdat(QStringLiteral("dpages.ini"))), !c.cleared);
        // Clearing keeps the numbering.
        EXPECT_EQ(ring.ReadString(QStringLiteral("Next"), QStringLiteral("N"), {}), next);
    }
}
