// Filing into QuickGroups from the real main window, its pages from the loopback server: the
// QuickGroups page's "Change Icon" buttons give a group and a page the icon clicked in the
// chooser; a link of the page menu goes into a picked group or the holding tank; "Convert..." of
// a favourite button's options files the button and may delete it; the page's "Include URLs in
// search" is kept at once.
#include "qgpagefixture.h"

#include "favourites/favouritesmodule.h"
#include "foundation/favib.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/undoring.h"
#include "platform/atomicfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

ModalAnswer answer(int result, int index = -1, const QString &text = {})
{
    ModalAnswer a;
    a.result = result;
    a.index = index;
    a.text = text;
    return a;
}

} // namespace

class QGFilingWebTest : public QGPageFixture
{
protected:
    void SetUp() override
    {
        QGPageFixture::SetUp();
        serveNamedPages({ "one", "two" });
        server.page("/links",
                    "<html><head><title>Link Page</title></head><body style='margin:0'>"
                    "<a href='/two?from=menu' style='position:absolute;display:block;left:0;top:0;"
                    "width:220px;height:40px'>Read\n   the  second</a></body></html>");
        const QString grf = tree->path(QStringLiteral("appdata/tester/kvgrf/"));
        sUserSiteIcoDir = grf + QStringLiteral("siteico/");
        sUserIconDir = grf + QStringLiteral("userico/");
        sUserUsedDir = grf + QStringLiteral("userico/cached/");
        for (const QString &dir : { sUserSiteIcoDir, sUserIconDir, sUserUsedDir })
            QDir().mkpath(dir);
        QImage star(16, 16, QImage::Format_ARGB32);
        star.fill(Qt::red);
        QImageWriter writer(sUserIconDir + QStringLiteral("Red Star.ico"), "ico");
        ASSERT_TRUE(writer.write(star)) << qPrintable(writer.errorString());
    }

    QPushButton *button(const char *name) { return browser->findChild<QPushButton *>(QLatin1String(name)); }

    // The chooser is open for the QuickGroups page: a click on its only icon.
    void chooseTheStar()
    {
        TFavouritesModule &fav = *browser->Favourites;
        ASSERT_TRUE(fav.pnlIconSelect->isVisible());
        auto *list = fav.pnlIconSelect->findChild<QListWidget *>(QStringLiteral("GFXIconSelect"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        EXPECT_FALSE(fav.pnlIconSelect->isVisible());
    }

    QWidget *surface() const { return wb->focusProxy() ? wb->focusProxy() : wb.data(); }

    // A right click on the link of "/links", then the menu's item.
    void chooseOnLink(const char *item)
    {
        QMenu *menu = browser->popCtx;
        if (menu->isVisible())
            menu->hide();
        ASSERT_TRUE(waitFor([&] { return !browser->Navigation->bContextMenuBuilding; }));
        QTest::mouseClick(surface(), Qt::RightButton, Qt::NoModifier, QPoint(60, 20));
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }, 10000));
        QAction *a = menu->findChild<QAction *>(QLatin1String(item));
        ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << item;
        a->trigger();
        menu->hide();
        QCoreApplication::processEvents();
    }
};

TEST_F(QGFilingWebTest, ChangeIconGivesTheGroupAndThePageTheIconClickedInTheChooser)
{
    writeGroup(QStringLiteral("Reading"), { url("/one"), url("/two") });
    openWindow();
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    QPushButton *groupIcon = button("btnChangeQGIcon");
    QPushButton *pageIcon = button("btnQGDetailIconChange");
    ASSERT_TRUE(groupIcon && pageIcon);
    ASSERT_TRUE(groupIcon->isVisible() && groupIcon->isEnabled());
    // The address bar's shortcut settings stand in the same row.
    QWidget *shortcuts = browser->findChild<QWidget *>(QStringLiteral("btnShortcutsOnQG"));
    ASSERT_TRUE(shortcuts);
    EXPECT_TRUE(shortcuts->isVisible());
    EXPECT_EQ(shortcuts->parentWidget(), groupIcon->parentWidget());

    // The group's icon: the chooser opens above the group's row, and the click goes to the header.
    groupIcon->click();
    EXPECT_EQ(browser->FavButtons.iIconSelectTarget, 3);
    ASSERT_NO_FATAL_FAILURE(chooseTheStar());
    EXPECT_EQ(QGroupFile::ReadHeaderLine(linesOf(QStringLiteral("Reading")).at(0)).icon,
              QStringLiteral("Red Star.ico"));
    ASSERT_NE(groupRow(QStringLiteral("Reading")), nullptr);
    EXPECT_EQ(groups()->currentItem(), groupRow(QStringLiteral("Reading")));

    // The second page's icon; the first page keeps its own, and the row stays selected.
    items()->setFocus();
    items()->setCurrentItem(items()->topLevelItem(1));
    ASSERT_TRUE(pageIcon->isEnabled());
    pageIcon->click();
    EXPECT_EQ(browser->FavButtons.iIconSelectTarget, 2);
    ASSERT_NO_FATAL_FAILURE(chooseTheStar());
    const QStringList after = linesOf(QStringLiteral("Reading"));
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(QGroupFile::ReadPageLine(after.at(2)).icon, QStringLiteral("Red Star.ico"));
    EXPECT_EQ(QGroupFile::ReadPageLine(after.at(2)).url, url("/two"));
    EXPECT_EQ(QGroupFile::ReadPageLine(after.at(1)).icon, QStringLiteral("def_ico"));
    EXPECT_EQ(items()->currentItem(), items()->topLevelItem(1));

    // Without a page row the page's command explains itself and opens nothing.
    items()->setCurrentItem(nullptr);
    browser->Groups->btnQGDetailIconChangeClick(nullptr);
    EXPECT_FALSE(browser->Favourites->pnlIconSelect->isVisible());
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("No detail item is selected.")));
}

TEST_F(QGFilingWebTest, ALinkOfThePageMenuGoesIntoAPickedGroupOrTheHoldingTank)
{
    writeGroup(QStringLiteral("Alpha"), { url("/one") });
    writeGroup(QStringLiteral("Reading"), { url("/one") });
    openWindow();
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    ASSERT_TRUE(load(QStringLiteral("/links"), QStringLiteral("  Link Page ")));
    QTest::qWait(200);
    const QString link = url("/two?from=menu");

    // The picker is answered with "Reading" (its second row) and the proposed title kept.
    ModalSeam::setResponder([](const ModalRequest &r) {
        if (r.kind == QLatin1String("quickGroupPicker"))
            return answer(QDialog::Accepted, int(r.options.indexOf(QStringLiteral("Reading"))), r.initial);
        return ModalAnswer {};
    });
    ASSERT_NO_FATAL_FAILURE(chooseOnLink("AddShortcuttoanExistingQuickGroup1"));
    ASSERT_TRUE(waitFor([&] { return linesOf(QStringLiteral("Reading")).size() == 3; }));
    QList<ModalRequest> shown = ModalSeam::shown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().title, QStringLiteral("Corvalon - Add Shortcut URL to Existing QuickGroup"));
    const QGroupFile::TPageLine filed = QGroupFile::ReadPageLine(linesOf(QStringLiteral("Reading")).at(1));
    EXPECT_EQ(filed.url, link);
    EXPECT_EQ(filed.title, QStringLiteral("Read the second (shortcut from Link Page)"));
    EXPECT_EQ(filed.trust(), QGroupFile::TrustCode(tp->Tab().iTrustLevel));
    EXPECT_EQ(linesOf(QStringLiteral("Alpha")).size(), 2);

    // A cancelled picker files nothing.
    ModalSeam::setResponder({});
    ASSERT_NO_FATAL_FAILURE(chooseOnLink("AddShortcuttoanExistingQuickGroup1"));
    EXPECT_EQ(linesOf(QStringLiteral("Reading")).size(), 3);

    // The holding tank is made for the first link, titled after the page it came from.
    ASSERT_FALSE(QFile::exists(tbs(QGroupFile::kHoldingTankName)));
    ASSERT_NO_FATAL_FAILURE(chooseOnLink("AddLinktoHoldingTankQuickGroup1"));
    ASSERT_TRUE(waitFor([&] { return linesOf(QGroupFile::kHoldingTankName).size() == 2; }));
    const QGroupFile::TPageLine tank = QGroupFile::ReadPageLine(linesOf(QGroupFile::kHoldingTankName).at(1));
    EXPECT_EQ(tank.url, link);
    EXPECT_EQ(tank.title, QStringLiteral("(shortcut from Link Page)"));
    EXPECT_EQ(QGroupFile::ReadHeaderLine(linesOf(QGroupFile::kHoldingTankName).at(0)).category,
              QStringLiteral("General"));
}

TEST_F(QGFilingWebTest, ConvertFilesAFavouriteButtonAndDeletesItOnlyWhenAsked)
{
    writeGroup(QStringLiteral("Reading"), { url("/two") });
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    TFavouritesModule &fav = *browser->Favourites;
    fav.imageButtonFactoryClick(fav.Controls.imageButtonFactory);
    ASSERT_TRUE(fav.FavIB[1]);
    QPointer<TFavIB> b = fav.FavIB[1].data();
    ASSERT_EQ(b->sURL, url("/one"));
    QPushButton *convert = fav.pnlFavBtnOpts->findChild<QPushButton *>(QStringLiteral("btnAssimilate"));
    ASSERT_TRUE(convert);
    const auto openOptions = [&] {
        QTest::mousePress(b->imageArrow, Qt::LeftButton, {}, QPoint(3, 3));
        return fav.pnlFavBtnOpts->isVisible();
    };

    // Into the holding tank; the user keeps the button.
    ASSERT_TRUE(openOptions());
    ModalSeam::pushAnswer(answer(0, 2)); // "Assimilate ... into the Holding Tank QuickGroup"
    ModalSeam::pushAnswer(answer(kResultNo));
    convert->click();
    ASSERT_EQ(linesOf(QGroupFile::kHoldingTankName).size(), 2);
    EXPECT_EQ(QGroupFile::ReadPageLine(linesOf(QGroupFile::kHoldingTankName).at(1)).url, url("/one"));
    EXPECT_FALSE(fav.pnlFavBtnOpts->isVisible());
    EXPECT_TRUE(ModalSeam::shown().last().title.endsWith(QStringLiteral("Favorite Button Assimilated")));
    EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("Holding Tank QuickGroup")));
    ASSERT_TRUE(b);
    EXPECT_EQ(fav.FavIB[1], b);

    // Into a picked group under the title given in the picker; again kept.
    ASSERT_TRUE(openOptions());
    ModalSeam::pushAnswer(answer(0, 0)); // "Assimilate ... into an existing QuickGroup..."
    ModalSeam::setResponder([](const ModalRequest &r) {
        if (r.kind == QLatin1String("quickGroupPicker"))
            return answer(QDialog::Accepted, int(r.options.indexOf(QStringLiteral("Reading"))),
                          QStringLiteral("  My first page "));
        return answer(kResultNo);
    });
    convert->click();
    ModalSeam::setResponder({});
    QStringList reading = linesOf(QStringLiteral("Reading"));
    ASSERT_EQ(reading.size(), 3);
    EXPECT_EQ(QGroupFile::ReadPageLine(reading.at(1)).url, url("/one"));
    EXPECT_EQ(QGroupFile::ReadPageLine(reading.at(1)).title, QStringLiteral("My first page"));
    EXPECT_TRUE(
        ModalSeam::shown().last().text.contains(QStringLiteral("(It was assimilated into the Reading QuickGroup)")));
    ASSERT_TRUE(b);

    // A new group named by the user; this time the button goes, with its undo record.
    ASSERT_TRUE(openOptions());
    ModalSeam::pushAnswer(answer(0, 1)); // "Convert ... into a new QuickGroup..."
    ModalSeam::pushAnswer(answer(1, -1, QStringLiteral("Starters")));
    ModalSeam::pushAnswer(answer(kResultYes));
    convert->click();
    const QList<ModalRequest> shown = ModalSeam::shown();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.at(shown.size() - 2).initial, QStringLiteral("Page One QuickGroup"));
    EXPECT_TRUE(shown.last().title.endsWith(QStringLiteral("Favorite Button Converted")));
    EXPECT_TRUE(shown.last().text.contains(QStringLiteral("Saved new QuickGroup as 'Starters'")));
    const QStringList starters = linesOf(QStringLiteral("Starters"));
    ASSERT_EQ(starters.size(), 2);
    EXPECT_EQ(QGroupFile::ReadPageLine(starters.at(1)).url, url("/one"));
    ASSERT_TRUE(waitFor([&] { return b.isNull(); }, 5000));
    EXPECT_TRUE(fav.FavIB[1].isNull());
    const TUndoMenu menu = browser->Groups->UndoRing().BuildMenu();
    ASSERT_TRUE(menu.items[1].visible);
    EXPECT_EQ(menu.items[1].Kind(), 1);
}

TEST_F(QGFilingWebTest, IncludeUrlsInSearchIsKeptAtOnce)
{
    writeGroup(QStringLiteral("Reading"), { url("/one") });
    openWindow();
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    QCheckBox *pref = browser->PrefPages.chkbxIncludeURLsInSearch;
    ASSERT_TRUE(pref);
    const bool was = pref->isChecked();
    pref->click();
    EXPECT_EQ(prf(QStringLiteral("URnQSch")), was ? QStringLiteral("0") : QStringLiteral("1"));
    EXPECT_EQ(browser->Groups->IncludeURLsInQGSearch(), !was);

    // The page's own box, shown while a search text is typed.
    browser->Groups->SearchBox()->setText(QStringLiteral("page"));
    QCheckBox *own = browser->Groups->IncludeURLsInSearchBox();
    ASSERT_TRUE(own && own->isVisible());
    QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(6, own->height() / 2));
    EXPECT_EQ(prf(QStringLiteral("URnQSch")), was ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(pref->isChecked(), was);

    // Both lists' menus add the page's icon to the user's icons; a blank page has none to add.
    ModalSeam::setResponder([](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("menu"))
            a.index = int(r.options.indexOf(QStringLiteral("Add current web page's icon to the custom icon list")));
        return a;
    });
    for (const bool groupList : { true, false }) {
        const qsizetype before = ModalSeam::shown().size();
        if (groupList)
            browser->Groups->popupQGTablePopup(QPoint(10, 10));
        else
            browser->Groups->PopupMenuQGItemsPopup(QPoint(10, 10));
        ASSERT_EQ(ModalSeam::shown().size(), before + 2) << groupList;
        EXPECT_TRUE(ModalSeam::shown().last().text.contains(QStringLiteral("no icon of its own"))) << groupList;
    }
}
