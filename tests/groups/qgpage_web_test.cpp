// The QuickGroups page in a real main window, its pages from the loopback server: Alt+Q opens
// the page on the stored groups, the selected group's pages are listed, checking two pages and
// pressing the floating launch button opens just those two as tabs; checked groups and checked
// pages never stay checked together.
#include "support/browserpagefixture.h"

#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/undorestore.h"
#include "groups/undoring.h"
#include "platform/atomicfile.h"
#include "slots/tabslotsmodule.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QTreeWidget>
#include <QtTest/QTest>

class QGPageWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three" });
        openWindow({ QStringLiteral("AlLnChoPtn=2") });
    }

    static void writeGroup(const QString &name, const QStringList &urls)
    {
        QStringList lines { QStringLiteral("General||12/15/2026 09:15 am||uIco||multi_def") };
        int n = 0;
        for (const QString &address : urls) {
            QGroupFile::TPageFields fields;
            fields.url = address;
            fields.title = QStringLiteral("page %1").arg(++n);
            lines << QGroupFile::BuildPageLine(fields);
        }
        ASSERT_TRUE(writeFileAtomically(QDir(sUserKvdatDir).filePath(name + ".tbs"), QGroupFile::JoinLines(lines)));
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

    QTreeWidget *groups() { return browser->FeaturePages.ListViewQuickGroups; }
    QTreeWidget *items() { return browser->FeaturePages.ListViewItems; }

    QTreeWidgetItem *groupRow(const QString &name)
    {
        const auto found = groups()->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Opens the page by the QuickGroups button and selects the group.
    void openOn(const QString &name)
    {
        // The groups written by the test are read when the page opens.
        browser->Groups->bQuickGroupsLoadPending = true;
        browser->Groups->btnToggleQGsClick(nullptr);
        ASSERT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsQuickGroups);
        ASSERT_TRUE(waitFor([&] { return browser->Panels.pcPowerTools->height() >= 115 && groups()->isVisible(); }))
            << browser->Run.bStartingUp << " " << browser->Panels.pnlBigBottom->height() << " "
            << browser->Panels.pcPowerTools->height() << " " << browser->Panels.pcPowerTools->isVisible() << " "
            << groups()->isVisible() << " "
            << (groups()->parentWidget() ? qPrintable(groups()->parentWidget()->objectName()) : "-") << " "
            << groups()->geometry().width() << "x" << groups()->geometry().height();
        QTreeWidgetItem *row = groupRow(name);
        ASSERT_NE(row, nullptr);
        groups()->setFocus();
        groups()->setCurrentItem(row);
    }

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
    EXPECT_EQ(browser->Groups->iCheckedQGItemsCount, 2);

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
    const QString tbs = QDir(sUserKvdatDir).filePath(QStringLiteral("Reading.tbs"));
    QStringList lines = QGroupFile::ReadGroupFileLines(tbs);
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
    lines = QGroupFile::ReadGroupFileLines(tbs);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.join('\n').contains(url("/two")));
}
