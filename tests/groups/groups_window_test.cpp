// The QuickGroups of a real main window: the list loaded at the end of the start with its
// audit, the audit putting back a group another program emptied, and the start-up copy of the
// layers' sessions to their "previous" files.
#include "support/browserfixture.h"

#include "foundation/startupglobals.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "mainwindow/floatingforms.h"
#include "mainwindow/mastertimer.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QStringList pageLines(int count)
{
    QStringList lines { QStringLiteral("General||12/14/2026 10:00 am") };
    for (int i = 1; i <= count; ++i) {
        QGroupFile::TPageFields page;
        page.url = QStringLiteral("http://site%1.example/").arg(i);
        page.title = QStringLiteral("  Site %1 ").arg(i);
        lines << QGroupFile::BuildPageLine(page);
    }
    return lines;
}

} // namespace

class GroupsWindowTest : public BrowserWindowTest
{
protected:
    QString kvdat(const QString &name) const { return QDir(sUserKvdatDir).filePath(name); }
    void writeGroup(const QString &file, int pages)
    {
        ASSERT_TRUE(writeFileAtomically(kvdat(file), QGroupFile::JoinLines(pageLines(pages))));
    }
    int shownPages(const QString &name) const { return browser->Groups->ShownPagesOfGroup(name); }
};

TEST_F(GroupsWindowTest, TheAuditPutsBackAGroupThatWasEmptiedBehindTheWindowsBack)
{
    writeGroup(QStringLiteral("News.tbs"), 5);
    writeGroup(QStringLiteral("News.qgb"), 5);
    writeGroup(QStringLiteral("Shops.tbs"), 3);
    writePrefs({});
    create();
    showAndFinishStartup();
    TGroupsModule &groups = *browser->Groups;
    ASSERT_FALSE(groups.QuickGroupsLoadPending());
    EXPECT_EQ(shownPages(QStringLiteral("News")), 5);
    EXPECT_EQ(shownPages(QStringLiteral("Shops")), 3);
    EXPECT_TRUE(groups.Store().slistQGroupAudit.contains(QStringLiteral("00006News")));

    // Another program leaves the group with its header only; the list shows 0 pages.
    writeGroup(QStringLiteral("News.tbs"), 0);
    groups.LoadExistingQGroupsIntoListView(false);
    ASSERT_EQ(shownPages(QStringLiteral("News")), 0);

    groups.AuditQuickGroupsAndRestoreZeroedGroupsIfAny();
    EXPECT_EQ(QGroupFile::SplitLines(readWholeFile(kvdat(QStringLiteral("News.tbs")))).size(), 6);
    EXPECT_EQ(shownPages(QStringLiteral("News")), 5);
    // The audit waits for its next minute.
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iQuickGroupAuditTicksLeft), -9);
}

TEST_F(GroupsWindowTest, ThePrimaryBrowserCopiesTheSessionsToTheirPreviousFilesAtItsStart)
{
    writeGroup(QStringLiteral("zz session - layer 1.tbs"), 2);
    writeGroup(QStringLiteral("zz session, previous - layer 1.tbs"), 7);
    writeGroup(QStringLiteral("zz session, previous - layer 2.tbs"), 4); // layer 2 has no session
    writePrefs({});
    bIsPrimaryInstance = true;
    create();
    showAndFinishStartup();
    const auto pages = [&](const char *file) {
        return int(QGroupFile::SplitLines(readWholeFile(kvdat(QLatin1String(file)))).size()) - 1;
    };
    EXPECT_EQ(pages("zz session, previous - layer 1.tbs"), 2);
    EXPECT_EQ(pages("zz session, previous - layer 2.tbs"), 4);
    EXPECT_FALSE(QFile::exists(kvdat(QStringLiteral("zz session, previous - layer 3.tbs"))));
}

TEST_F(GroupsWindowTest, TheBatchOverlayCountsDownLoadedPagesAndGoesWhenTheBatchEnds)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    TGroupsModule &groups = *browser->Groups;
    TfrmMultiLoadOverLay *overlay = browser->FloatingPanels->MultiLoadOverlay();
    ASSERT_TRUE(overlay);
    int &count = browser->MasterTimer->state.iMultiPageCount;

    // A batch still opening: a loaded page counts down on the overlay, which stays.
    browser->Run.bMultiLoadComplete = false;
    count = 6;
    overlay->show();
    groups.GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(false);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(overlay->lblPgCount->text(), QStringLiteral("5"));
    EXPECT_TRUE(overlay->isVisible());

    // The batch has opened all its tabs: fewer than four pages to go end it.
    browser->Run.bMultiLoadComplete = true;
    count = 4;
    groups.GoDecrementMultiPageCountAndHideOverlayFormAsNeeded(false);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(overlay->isVisible());
}
