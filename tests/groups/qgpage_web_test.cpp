// The QuickGroups page in a real main window, its pages from the loopback server: Alt+Q opens
// the page on the stored groups, the selected group's pages are listed, checking two pages and
// pressing the floating launch button opens just those two as tabs; checked groups and checked
// pages never stay checked together; a group or page row let go on a layer button or "+" opens
// there; a page row let go on a tab opens in a new tab beside it, on a tab's page icon or browser
// it loads into that tab; in a narrow window the button rows wrap rather than cut their captions,
// the shortcut settings button among them.
#include "qgpagefixture.h"

#include "foundation/imgbtn.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/undorestore.h"
#include "groups/undoring.h"
#include "platform/atomicfile.h"
#include "platform/modalseam.h"
#include "slots/tabslotsmodule.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

class QGPageWebTest : public QGPageFixture
{
protected:
    void SetUp() override
    {
        QGPageFixture::SetUp();
        serveNamedPages({ "one", "two", "three" });
        openWindow({ QStringLiteral("AlLnChoPtn=2") });
    }

    QStringList layerUrls(int layer)
    {
        QStringList urls;
        for (int pos = 0; pos < browser->Slots.iLayerTabCount[layer]; ++pos)
            if (TTabPanel *t = browser->TabSlots->pTabPanelFromTabIndex(layer, pos))
                urls << t->Tab().sURL;
        return urls;
    }

    // The browsers made ahead for the free slots have shown their blank page, so they count as
    // free.
    void waitForFreeSlots()
    {
        ASSERT_TRUE(waitFor([&] {
            for (int n = 2; n <= 30; ++n)
                if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB;
                    w && !browser->Slots.TP[n] && w->LocationURL().isEmpty())
                    return false;
            return true;
        }));
    }

    QWidget *page() { return browser->TabSlots->Slot[browser->TabSlots->iActivePanelNum].EWB->focusProxy(); }

    QWidget *button(const char *name) { return browser->findChild<QWidget *>(QLatin1String(name)); }
};

TEST_F(QGPageWebTest, AltQListsTheGroupsPagesAndTwoCheckedPagesOpenAsTabs)
{
    writeGroup(QStringLiteral("Reading"), { url("/one"), url("/two"), url("/three") });
    writeGroup(QStringLiteral("Alpha"), { url("/one") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));

    // The group's pages, in file order, with their titles and addresses.
    ASSERT_EQ(items()->topLevelItemCount(), 3);
    EXPECT_EQ(items()->topLevelItem(0)->text(0).trimmed(), QStringLiteral("page 1"));
    EXPECT_EQ(items()->topLevelItem(2)->text(3), url("/three"));
    EXPECT_EQ(groupRow(QStringLiteral("Reading"))->text(3), QStringLiteral("3"));
    QWidget *launchPages = button("btnLaunchCheckQGDetailItems");
    QWidget *launchGroups = button("btnLaunchCheckQGs");
    ASSERT_TRUE(launchPages && launchGroups);
    EXPECT_FALSE(launchPages->isVisible());

    // A checked group is unchecked by checking a page, and the reverse.
    groupRow(QStringLiteral("Alpha"))->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(launchGroups->isVisible());
    items()->setFocus();
    items()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    items()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(groupRow(QStringLiteral("Alpha"))->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(launchGroups->isVisible());
    EXPECT_TRUE(launchPages->isVisible());
    EXPECT_EQ(browser->Groups->CheckedQGItemsCount(), 2);

    // The floating button opens the two checked pages only.
    ASSERT_NO_FATAL_FAILURE(waitForFreeSlots());
    const int before = browser->Slots.iLayerTabCount[1];
    qobject_cast<QAbstractButton *>(launchPages)->click();
    ASSERT_TRUE(waitFor([&] {
        const QStringList urls = layerUrls(1);
        return urls.contains(url("/one")) && urls.contains(url("/three"));
    })) << layerUrls(1).join(' ').toStdString();
    EXPECT_FALSE(layerUrls(1).contains(url("/two")));
    EXPECT_LE(browser->Slots.iLayerTabCount[1], before + 2);
}

TEST_F(QGPageWebTest, CheckedGroupsOpenTogetherAndLoseTheirChecks)
{
    writeGroup(QStringLiteral("Reading"), { url("/one"), url("/two") });
    writeGroup(QStringLiteral("Alpha"), { url("/three") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    // The panel stays open so that the rows can be looked at afterwards.
    browser->PrefPages.cbCloseQuickGroupManagerOnLaunch->setChecked(false);
    groups()->setFocus();
    groupRow(QStringLiteral("Reading"))->setCheckState(0, Qt::Checked);
    groupRow(QStringLiteral("Alpha"))->setCheckState(0, Qt::Checked);
    QWidget *launchGroups = button("btnLaunchCheckQGs");
    ASSERT_TRUE(launchGroups && launchGroups->isVisible());
    ASSERT_NO_FATAL_FAILURE(waitForFreeSlots());
    qobject_cast<QAbstractButton *>(launchGroups)->click();
    ASSERT_TRUE(waitFor([&] {
        const QStringList urls = layerUrls(1);
        return urls.contains(url("/one")) && urls.contains(url("/two")) && urls.contains(url("/three"));
    })) << layerUrls(1).join(' ').toStdString();
    EXPECT_EQ(groupRow(QStringLiteral("Reading"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(groupRow(QStringLiteral("Alpha"))->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(launchGroups->isVisible());
}

TEST_F(QGPageWebTest, ADeletedPageLeavesItsGroupAndComesBackFromTheUndoList)
{
    writeGroup(QStringLiteral("Reading"), { url("/one"), url("/two"), url("/three") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    ASSERT_EQ(items()->topLevelItemCount(), 3);
    items()->setFocus();
    items()->setCurrentItem(items()->topLevelItem(1));
    QWidget *remove = button("btnDeleteQGItem");
    ASSERT_TRUE(remove && remove->isEnabled());
    qobject_cast<QAbstractButton *>(remove)->click();

    // The page is gone from the file and the list; the row now in its place is selected.
    QStringList lines = linesOf(QStringLiteral("Reading"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines.join('\n').contains(url("/two")));
    ASSERT_EQ(items()->topLevelItemCount(), 2);
    EXPECT_EQ(items()->currentItem(), items()->topLevelItem(1));
    EXPECT_EQ(items()->topLevelItem(1)->text(3), url("/three"));
    EXPECT_EQ(groupRow(QStringLiteral("Reading"))->text(3), QStringLiteral("2"));

    // The undo list's newest entry is the page, and restoring it puts it back into its group.
    const TUndoMenu menu = browser->Groups->UndoRing().BuildMenu();
    ASSERT_TRUE(menu.items[1].visible);
    EXPECT_EQ(menu.items[1].Kind(), 5);
    EXPECT_EQ(browser->Groups->UndoRing().sUndoKey[menu.items[1].Slot()], url("/two"));
    EXPECT_TRUE(browser->Groups->Restorers().RestoreDeletedDetailRec(url("/two")));
    lines = linesOf(QStringLiteral("Reading"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.join('\n').contains(url("/two")));
}

TEST_F(QGPageWebTest, RowsLetGoOnALayerButtonOrPlusOpenThere)
{
    writeGroup(QStringLiteral("Reading"), { url("/one"), url("/two") });
    writeGroup(QStringLiteral("Alpha"), { url("/three") });
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    browser->PrefPages.cbCloseQuickGroupManagerOnLaunch->setChecked(false);
    ASSERT_NO_FATAL_FAILURE(waitForFreeSlots());
    // A press on a row's caption and its release over a control of the window.
    const auto drag = [&](QTreeWidget *list, QTreeWidgetItem *row, const char *onto) {
        QWidget *target = button(onto);
        ASSERT_TRUE(target && target->isVisible()) << onto;
        const QRect r = list->visualItemRect(row);
        QWidget *view = list->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
        QTest::mouseRelease(view, Qt::LeftButton, {},
                            view->mapFromGlobal(target->mapToGlobal(target->rect().center())));
    };
    struct Case
    {
        bool groupRow;
        const char *group;
        int pageRow;
        const char *onto;
        int layer; // where it opens
        const char *opened;
    };
    const Case cases[] = {
        { true, "Alpha", -1, "btnMasterPanel2", 2, "/three" }, // a group onto layer 2
        { false, "Reading", 1, "pnlAddTab", 2, "/two" }, // a page onto "+": the active layer
        { false, "Reading", 0, "btnMasterPanel1", 1, "/one" }, // a page onto layer 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onto);
        ASSERT_NO_FATAL_FAILURE(select(QString::fromLatin1(c.group)));
        if (c.groupRow) {
            ASSERT_NO_FATAL_FAILURE(drag(groups(), groupRow(QString::fromLatin1(c.group)), c.onto));
        } else {
            ASSERT_GT(items()->topLevelItemCount(), c.pageRow);
            ASSERT_NO_FATAL_FAILURE(drag(items(), items()->topLevelItem(c.pageRow), c.onto));
        }
        EXPECT_EQ(browser->Slots.iActiveLayer, c.layer);
        EXPECT_TRUE(waitFor([&] { return layerUrls(c.layer).contains(url(c.opened)); }))
            << layerUrls(c.layer).join(' ').toStdString();
    }
    // Nothing was written into the groups.
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")), QStringList({ url("/one"), url("/two") }));
    EXPECT_EQ(urlsOf(QStringLiteral("Alpha")), QStringList({ url("/three") }));
}

TEST_F(QGPageWebTest, PageRowsLetGoOnATabOpenBesideItOrLoadIntoIt)
{
    serveNamedPages({ "four", "five" });
    // The second page is kept at trust level 1 with Redizevu on: the tab made for it takes both.
    QStringList lines { QStringLiteral("General||12/15/2026 09:15 am||uIco||multi_def") };
    for (const char *path : { "/three", "/four", "/five" }) {
        QGroupFile::TPageFields fields;
        fields.url = url(QLatin1String(path));
        fields.title = QLatin1String(path).mid(1);
        if (fields.title == QLatin1String("four")) {
            fields.trust = QStringLiteral("01");
            fields.rediZevu = true;
        }
        lines << QGroupFile::BuildPageLine(fields);
    }
    ASSERT_TRUE(writeFileAtomically(tbs(QStringLiteral("Reading")), QGroupFile::JoinLines(lines)));
    // Two tabs: "/one", then "/two" in front.
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    ASSERT_GT(openTab(QStringLiteral("/two")), 0);
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    ASSERT_NO_FATAL_FAILURE(waitForFreeSlots());

    enum Where { LeftHalf, RightHalf, Glyph, Browser };
    // Presses on the page row, moves the mouse onto the tab now at `position` (or its browser)
    // in steps and lets go there.
    const auto drag = [&](int pageRow, int position, Where where) {
        TTabPanel *tab = browser->TabSlots->pTabPanelFromTabIndex(1, position);
        ASSERT_TRUE(tab && tab->isVisible());
        QWidget *target = tab;
        QPoint at;
        const QRect glyph = tab->PageGlyph->geometry();
        switch (where) {
        case LeftHalf:
            at = QPoint((glyph.right() + tab->width() / 2) / 2, tab->height() / 2);
            ASSERT_FALSE(glyph.contains(at));
            ASSERT_LT(at.x(), tab->width() / 2);
            break;
        case RightHalf:
            at = QPoint(tab->width() * 3 / 4, tab->height() / 2);
            break;
        case Glyph:
            target = tab->PageGlyph;
            at = target->rect().center();
            break;
        case Browser:
            target = browser->TabSlots->Slot[tab->Tab().iSlot].EWB;
            at = target->rect().center();
            break;
        }
        ASSERT_TRUE(target->isVisible());
        QTreeWidgetItem *row = items()->topLevelItem(pageRow);
        ASSERT_TRUE(row);
        QWidget *view = items()->viewport();
        const QPoint start = items()->visualItemRect(row).center();
        const QPoint end = view->mapFromGlobal(target->mapToGlobal(at));
        QTest::mousePress(view, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(view, start + (end - start) * step / 4);
        QTest::mouseRelease(view, Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
    };
    struct Case
    {
        const char *what;
        int pageRow;
        int position; // of the tab let go on
        Where where;
        const char *tabs; // the layer's pages afterwards, in order
        int active; // the position of the tab in front afterwards
    };
    const Case cases[] = {
        // A new tab right before the tab let go on (left half), or right after it (right half).
        { "left half of the second tab", 0, 1, LeftHalf, "one three two", 1 },
        { "right half of the first tab", 1, 0, RightHalf, "one four three two", 1 },
        // The page icon or the browser: the page loads into that tab, which comes to the front.
        { "page icon of the last tab", 2, 3, Glyph, "one four three five", 3 },
        { "browser of the first tab", 2, 0, Browser, "five four three five", 0 },
    };
    // The undo button, which takes rows, shows once a row is dragged.
    QWidget *undo = browser->Groups->WindowControls().btnUndoBanger;
    ASSERT_TRUE(undo);
    undo->hide();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.where == Browser) {
            // Only the tab in front shows its browser.
            TTabPanel *tab = browser->TabSlots->pTabPanelFromTabIndex(1, c.position);
            ASSERT_TRUE(tab);
            browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, tab->Tab().iSlot, false);
        }
        ASSERT_NO_FATAL_FAILURE(drag(c.pageRow, c.position, c.where));
        EXPECT_TRUE(undo->isVisible());
        QStringList expected;
        for (const QString &name : QString::fromLatin1(c.tabs).split(' '))
            expected << url(u'/' + name);
        EXPECT_TRUE(waitFor([&] { return layerUrls(1) == expected; })) << layerUrls(1).join(' ').toStdString();
        EXPECT_EQ(browser->TabSlots->iActivePageNDX[1], c.active);
        TTabPanel *front = browser->Slots.pGlobalActiveTP;
        ASSERT_TRUE(front);
        EXPECT_EQ(front->Tab().iTabIndex, c.active);
    }
    // The page kept at level 1 with Redizevu opened so.
    TTabPanel *four = browser->TabSlots->pTabPanelFromTabIndex(1, 1);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->Tab().iTrustLevel, 1);
    EXPECT_TRUE(four->Tab().bRediZevu);
    // Nothing was written into the group.
    EXPECT_EQ(urlsOf(QStringLiteral("Reading")), QStringList({ url("/three"), url("/four"), url("/five") }));
}

TEST_F(QGPageWebTest, InANarrowWindowTheButtonRowsWrapAndKeepTheirCaptionsWhole)
{
    writeGroup(QStringLiteral("Reading"), { url("/one") });
    browser->resize(800, 600);
    ASSERT_NO_FATAL_FAILURE(openOn(QStringLiteral("Reading")));
    ASSERT_TRUE(waitFor([&] { return browser->width() <= 800; })) << browser->width();
    QCoreApplication::processEvents();
    for (const char *panel : { "pnlQGsBack", "pnlQGItems" }) {
        QWidget *back = button(panel);
        ASSERT_TRUE(back && back->isVisible()) << panel;
        const QTreeWidget *list = back->findChild<QTreeWidget *>();
        ASSERT_TRUE(list);
        int shown = 0;
        for (const QPushButton *b : back->findChildren<QPushButton *>()) {
            if (!b->isVisible())
                continue;
            ++shown;
            SCOPED_TRACE(b->objectName().toStdString());
            // The whole caption, the whole button inside its panel, and below the list.
            EXPECT_GE(b->width(), b->sizeHint().width());
            EXPECT_TRUE(back->rect().contains(b->geometry())) << b->x() << "," << b->y() << " in " << back->width();
            EXPECT_GE(b->y(), list->geometry().bottom());
        }
        EXPECT_GE(shown, 5) << panel;
    }

    // The address bar's shortcut settings stand whole in the group buttons' rows, and a click
    // there opens them.
    auto *shortcuts = qobject_cast<TImgBtn *>(button("btnShortcutsOnQG"));
    QWidget *back = button("pnlQGsBack");
    ASSERT_TRUE(shortcuts && back);
    ASSERT_TRUE(shortcuts->isVisible());
    EXPECT_EQ(shortcuts->parentWidget(), back);
    EXPECT_GE(shortcuts->width(), shortcuts->fontMetrics().horizontalAdvance(shortcuts->Caption()));
    EXPECT_GE(shortcuts->height(), button("btnAddNewQG")->height());
    EXPECT_TRUE(back->rect().contains(shortcuts->geometry()));
    EXPECT_GE(shortcuts->y(), groups()->geometry().bottom());
    ModalSeam::reset();
    ModalSeam::setScripted(true);
    QTest::mouseClick(shortcuts, Qt::LeftButton, {}, shortcuts->rect().center());
    const QList<ModalRequest> shown = ModalSeam::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title, QStringLiteral("Single Character Shortcuts for Web Pages and QuickGroups"));
    ModalSeam::reset();
}
