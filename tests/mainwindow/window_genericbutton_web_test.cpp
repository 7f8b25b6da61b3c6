// The window's shared button handler and its senders in a real window over pages of the loopback
// server: the bottom bar's picture, the back and forward drop-down buttons, the control panel's
// thumbnail entry, the page icon's entry of the tab menu; and the search shelf's hide button.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/notifypanel.h"
#include "mainwindow/windowlayout.h"
#include "platform/modalseam.h"
#include "slots/tabhistory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

using namespace TabHistory;

class GenericButtonWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three" });
    }

    // A right click on `target` at `at`: the context-menu request it makes, which goes on to the
    // parents while the control has no menu of its own.
    static void rightClick(QWidget *target, const QPoint &at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }

    // A point of the control panel's bare background and the widget there (the panel itself, or a
    // picture that only draws the background).
    bool controlPanelBackground(QWidget *&target, QPoint &at) const
    {
        QWidget *panel = browser->Panels.pnlControls;
        for (int y = 2; y < panel->height(); y += 3)
            for (int x = 2; x < panel->width(); x += 3) {
                QWidget *w = panel->childAt(x, y);
                if (!w ||
                    (qobject_cast<TImage *>(w) && !TClickRelay::IsWired(w) &&
                     w->contextMenuPolicy() == Qt::DefaultContextMenu)) {
                    target = w ? w : panel;
                    at = target->mapFrom(panel, QPoint(x, y));
                    return true;
                }
            }
        return false;
    }

    QString notice() const { return browser->MasterTimer->notify.pnlNotify->Caption(); }
};

TEST_F(GenericButtonWebTest, TheBottomBarsPictureClearsTheSearchBoxSelection)
{
    openWindow();
    QComboBox *search = browser->ControlPanel.comboUSearch;
    ASSERT_TRUE(search && search->lineEdit());
    search->setEditText(QStringLiteral("words to find"));
    search->lineEdit()->selectAll();
    ASSERT_TRUE(search->lineEdit()->hasSelectedText());
    QTest::mouseClick(browser->StatusBar.imageBottomControls, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_FALSE(search->lineEdit()->hasSelectedText());
    EXPECT_EQ(search->currentText(), QStringLiteral("words to find"));
}

// The forward drop-down button drops the forward list, and a row chosen in it goes forward, also
// after the back list was the last one shown.
TEST_F(GenericButtonWebTest, TheDropDownButtonsRowsStepTheirListsWay)
{
    openWindow();
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_TRUE(load("/two", "  Page Two "));
    ASSERT_TRUE(load("/three", "  Page Three "));
    ASSERT_TRUE(waitFor([&] { return browser->ControlPanel.btnBack->isEnabled(); }));
    QListWidget *list = browser->FeaturePages.GFXHistListBackFwd;

    // The back list's drop-down button: its second row is the oldest page.
    QTest::mouseClick(browser->ToolsFrame.btnBackHistory, Qt::LeftButton);
    ASSERT_TRUE(browser->Widgets.pnlHistSelect->isVisible());
    ASSERT_EQ(list->count(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(shows(url("/one"), "  Page One "));

    // The forward list's: its second row is page three.
    ASSERT_TRUE(waitFor([&] { return tp->Tab().slistFwdHist.size() == 2; }));
    QTest::mouseClick(browser->ToolsFrame.btnFwdHistory, Qt::LeftButton);
    ASSERT_TRUE(browser->Widgets.pnlHistSelect->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(1)->text().contains(QLatin1String("Page Three")));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(shows(url("/three"), "  Page Three "));
    ASSERT_EQ(tp->Tab().slistBackHist.size(), 2);
    EXPECT_EQ(UrlOfLine(tp->Tab().slistBackHist[0]), url("/two"));
}

// A right click on the control panel's background offers the visited pages' thumbnails, on or
// off as they are; the entry sets them as the preference box does. A right click on one of the
// panel's buttons does not offer it.
TEST_F(GenericButtonWebTest, TheControlPanelsMenuSwitchesThePageThumbnails)
{
    openWindow({ QStringLiteral("GnPgThbs=0") });
    QCheckBox *box = browser->PrefPages.cbGenerateThumbs;
    ASSERT_FALSE(box->isChecked());
    QString offered;
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("menu") && !r.options.isEmpty()) {
            offered = r.options.first();
            a.index = 0;
        }
        return a;
    });
    QWidget *target = nullptr;
    QPoint at;
    ASSERT_TRUE(controlPanelBackground(target, at));

    rightClick(target, at);
    EXPECT_EQ(offered, QStringLiteral("Turn on thumbnails for visited pages (shows Visual History button)"));
    EXPECT_TRUE(browser->TabStrip.bGenerateThumbs);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(prf(QStringLiteral("GnPgThbs")), QStringLiteral("1"));
    EXPECT_FALSE(browser->ControlPanel.btnShowVisHist->isHidden());

    // Off again: the visual history strip goes with them.
    browser->TabArea.pnlVisualHistory->show();
    rightClick(target, at);
    EXPECT_EQ(offered, QStringLiteral("Turn off thumbnails for visited pages (hides Visual History button)"));
    EXPECT_FALSE(browser->TabStrip.bGenerateThumbs);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(prf(QStringLiteral("GnPgThbs")), QStringLiteral("0"));
    EXPECT_TRUE(browser->ControlPanel.btnShowVisHist->isHidden());
    EXPECT_FALSE(browser->TabArea.pnlVisualHistory->isVisible());

    offered.clear();
    rightClick(browser->ControlPanel.btnHome, browser->ControlPanel.btnHome->rect().center());
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(browser->TabStrip.bGenerateThumbs);
}

// The tab menu's page-icon entry: the page's site icon joins the custom icon list with a notice;
// a second time it asks before it overwrites the icon of that name.
TEST_F(GenericButtonWebTest, ThePageIconJoinsTheCustomIconList)
{
    const QString grf = tree->path(QStringLiteral("data/kvgrf/"));
    sUserKvgrfDir = grf;
    sUserThbDir = grf + QStringLiteral("thb/");
    sUserSiteIcoDir = grf + QStringLiteral("siteico/");
    sUserIconDir = grf + QStringLiteral("userico/");
    sUserUsedDir = grf + QStringLiteral("userico/cached/");
    for (const QString &dir : { sUserThbDir, sUserSiteIcoDir, sUserIconDir, sUserUsedDir })
        QDir().mkpath(dir);
    openWindow();
    ASSERT_TRUE(load("/one", "  Page One "));
    ASSERT_TRUE(waitFor([&] { return tp->Tab().iIconIndex > 0; })) << "the page got no site icon";
    const QString icon = browser->TabSlots->IconFileOfList(tp->Tab().iIconIndex);
    const QString copy = sUserIconDir + QStringLiteral("a-") + icon;
    QAction *entry = browser->TabSlots->AddTabIconToCustomList1;
    ASSERT_TRUE(entry);

    const qsizetype before = ModalSeam::shown().size();
    entry->trigger();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(ModalSeam::shown().size(), before);
    EXPECT_EQ(notice().trimmed(), QStringLiteral("Page's icon saved to the custom list"));

    // Again: the name is taken. Anything but Yes keeps the icon that is there.
    ASSERT_TRUE(QFile(copy).resize(1));
    browser->MasterTimer->ShowNotifyPanel(false, 0, 0, QString());
    entry->trigger();
    ASSERT_EQ(ModalSeam::shown().size(), before + 1);
    const ModalRequest asked = ModalSeam::shown().last();
    EXPECT_EQ(asked.title, QStringLiteral("Corvalon - Icon Filename Already in Use"));
    // (The message box ends every text with a line break of its own.)
    EXPECT_EQ(asked.text.toStdString(),
              (QStringLiteral("\r  An icon with the same name is already on the custom list:\r\r         \"a-") + icon +
               QStringLiteral("\"\r\r  Overwrite it with the icon from the current page?\r"))
                  .toStdString());
    EXPECT_EQ(QFileInfo(copy).size(), 1);
    ModalSeam::setResponder([](const ModalRequest &) {
        ModalAnswer a;
        a.result = 6; // Yes
        return a;
    });
    entry->trigger();
    EXPECT_EQ(QFileInfo(copy).size(), QFileInfo(sUserSiteIcoDir + icon).size());
    EXPECT_EQ(notice().trimmed(), QStringLiteral("Page's icon saved to the custom list"));
}

// Veda Vuzo's setup entry of its button's menu opens the tools area on the preferences at the
// Veda Vuzo page; over another tools page the preferences take its place.
TEST_F(GenericButtonWebTest, VedaVuzosSetupOpensItsPreferencePage)
{
    openWindow();
    ModalSeam::setResponder([](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("menu"))
            a.index = int(r.options.indexOf(QStringLiteral("Veda Vuzo Setup...")));
        return a;
    });
    TPageControl *tools = browser->Panels.pcPowerTools;
    const auto onTheVedaVuzoPage = [&] {
        return tools->isVisible() && tools->height() >= 2 && tools->ActivePage() == browser->Panels.tsQuickSettings &&
            browser->Panels.pcUserPrefs->ActivePage() == browser->Panels.tsFlaggerGestures;
    };
    ASSERT_FALSE(onTheVedaVuzoPage());
    QTest::mousePress(browser->ControlPanel.btnWordFlagger, Qt::RightButton);
    QTest::mouseRelease(browser->ControlPanel.btnWordFlagger, Qt::RightButton);
    EXPECT_TRUE(onTheVedaVuzoPage());

    browser->Layout->ShowPowerToolsPage(browser->ToolsFrame.tsPictureStore);
    ASSERT_EQ(tools->ActivePage(), browser->ToolsFrame.tsPictureStore);
    QTest::mousePress(browser->ControlPanel.btnWordFlagger, Qt::RightButton);
    QTest::mouseRelease(browser->ControlPanel.btnWordFlagger, Qt::RightButton);
    EXPECT_TRUE(onTheVedaVuzoPage());
}

// The search shelf's hide button: a left click cycles the control panel's size mode (full,
// medium, small), through no stand-in; another button's release does nothing.
TEST_F(GenericButtonWebTest, TheSearchShelfsHideButtonCyclesThePanelMode)
{
    openWindow({ QStringLiteral("lgtpctp=3") });
    ASSERT_EQ(browser->Layout->iControlPanelMode, 3);
    TImgBtn *hide = browser->ControlPanel.btnHideSearchShelf;
    const QStringList standIns = StandIn::Announced();
    QTest::mouseClick(hide, Qt::LeftButton, {}, hide->rect().center());
    EXPECT_EQ(browser->Layout->iControlPanelMode, 2);
    EXPECT_EQ(prf(QStringLiteral("lgtpctp")), QStringLiteral("2"));
    QTest::mouseClick(hide, Qt::RightButton, {}, hide->rect().center());
    EXPECT_EQ(browser->Layout->iControlPanelMode, 2);
    EXPECT_EQ(StandIn::Announced(), standIns);
}
