// The recovery of the layers' sessions in a real main window, its pages from the loopback
// server: each session file opens into its own layer, blank pages stay out, and layer 1 is the
// active layer at the end.
#include "support/browserpagefixture.h"

#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "mainwindow/mastertimer.h"
#include "platform/atomicfile.h"
#include "slots/tabslotsmodule.h"

#include <QDir>

class LaunchWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three" });
        openWindow();
    }

    // Writes a session group of those addresses (header first, CR LF lines).
    void writeSession(int layer, const QStringList &urls)
    {
        QStringList lines { QStringLiteral("General||12/15/2026 09:15 am||uIco||multi_def") };
        for (const QString &address : urls) {
            QGroupFile::TPageFields page;
            page.url = address;
            page.title = QStringLiteral("stored title");
            lines << QGroupFile::BuildPageLine(page);
        }
        const QString path = QDir(sUserKvdatDir).filePath(QGroupFile::SessionGroupNameForLayer(layer) + ".tbs");
        ASSERT_TRUE(writeFileAtomically(path, QGroupFile::JoinLines(lines)));
    }

    // The addresses of a layer's tabs in position order.
    QStringList layerUrls(int layer)
    {
        QStringList urls;
        for (int pos = 0; pos < browser->iLayerTabCount[layer]; ++pos)
            if (TTabPanel *t = browser->TabSlots->pTabPanelFromTabIndex(layer, pos))
                urls << t->sURL;
        return urls;
    }
};

TEST_F(LaunchWebTest, EachSessionOpensIntoItsOwnLayerAndLayerOneEndsActive)
{
    ASSERT_EQ(browser->iActiveLayer, 1);
    ASSERT_EQ(browser->iLayerTabCount[2], 1);
    ASSERT_EQ(browser->iLayerTabCount[3], 1);
    writeSession(1, {}); // no page line
    writeSession(2, { url("/one"), QStringLiteral("about:blank"), url("/two") });
    writeSession(3, { url("/three") });
    bRecoverSessionsAtStart = true;

    browser->Groups->RecoverReloadAutosavedSessions();
    EXPECT_FALSE(bRecoverSessionsAtStart);
    EXPECT_EQ(browser->iActiveLayer, 1);
    EXPECT_TRUE(browser->bMultiLoadComplete);
    // Each layer's blank tab took its first page; the blank page opened no tab.
    ASSERT_TRUE(waitFor([&] {
        return layerUrls(2) == QStringList { url("/one"), url("/two") } &&
            layerUrls(3) == QStringList { url("/three") };
    })) << layerUrls(2).join(' ').toStdString()
        << " | " << layerUrls(3).join(' ').toStdString();
    EXPECT_EQ(browser->iLayerTabCount[1], 1);
    // The three pages load and the batch counter comes down with them.
    EXPECT_TRUE(waitFor([&] { return browser->MasterTimer->state.iMultiPageCount == 0; }));
    EXPECT_EQ(browser->iActiveLayer, 1);
}
