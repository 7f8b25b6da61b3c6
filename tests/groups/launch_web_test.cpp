// Launching QuickGroups in a real main window, its pages from the loopback server: a group
// opened from the address bar's shortcut fills the layer's blank tab and new tabs with the
// stored page settings; the recovery opens each session file into its own layer, leaves blank
// pages out and ends with layer 1 active.
#include "support/browserpagefixture.h"

#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "foundation/countdown.h"
#include "mainwindow/mastertimer.h"
#include "platform/atomicfile.h"
#include "slots/tabslotsmodule.h"

#include <QDir>
#include <QFile>

class LaunchWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two", "three" });
        // The window starts on a blank page: a new user's start page (about:clicks) would
        // arrive at a time of its own and take the blank tab the launches below fill.
        openWindow({ QStringLiteral("AlLnChoPtn=2") });
    }

    // Writes a group of those pages (header first, CR LF lines).
    static void writeGroup(const QString &name, const QList<QGroupFile::TPageFields> &pages)
    {
        QStringList lines { QStringLiteral("General||12/15/2026 09:15 am||uIco||multi_def") };
        for (const QGroupFile::TPageFields &page : pages)
            lines << QGroupFile::BuildPageLine(page);
        ASSERT_TRUE(writeFileAtomically(QDir(sUserKvdatDir).filePath(name + ".tbs"), QGroupFile::JoinLines(lines)));
    }

    static QGroupFile::TPageFields page(const QString &address)
    {
        QGroupFile::TPageFields fields;
        fields.url = address;
        fields.title = QStringLiteral("stored title");
        return fields;
    }

    void writeSession(int layer, const QStringList &urls)
    {
        QList<QGroupFile::TPageFields> pages;
        for (const QString &address : urls)
            pages << page(address);
        writeGroup(QGroupFile::SessionGroupNameForLayer(layer), pages);
    }

    // The addresses of a layer's tabs in position order.
    QStringList layerUrls(int layer)
    {
        QStringList urls;
        for (int pos = 0; pos < browser->Slots.iLayerTabCount[layer]; ++pos)
            if (TTabPanel *t = browser->TabSlots->pTabPanelFromTabIndex(layer, pos))
                urls << t->Tab().sURL;
        return urls;
    }
};

TEST_F(LaunchWebTest, EachSessionOpensIntoItsOwnLayerAndLayerOneEndsActive)
{
    ASSERT_EQ(browser->Slots.iActiveLayer, 1);
    ASSERT_EQ(browser->Slots.iLayerTabCount[2], 1);
    ASSERT_EQ(browser->Slots.iLayerTabCount[3], 1);
    writeSession(1, {}); // no page line
    writeSession(2, { url("/one"), QStringLiteral("about:blank"), url("/two") });
    writeSession(3, { url("/three") });
    bRecoverSessionsAtStart = true;

    browser->Groups->RecoverReloadAutosavedSessions();
    EXPECT_FALSE(bRecoverSessionsAtStart);
    EXPECT_EQ(browser->Slots.iActiveLayer, 1);
    EXPECT_TRUE(browser->Run.bMultiLoadComplete);
    // Each layer's blank tab took its first page; the blank page opened no tab.
    ASSERT_TRUE(waitFor([&] {
        return layerUrls(2) == QStringList { url("/one"), url("/two") } &&
            layerUrls(3) == QStringList { url("/three") };
    })) << layerUrls(2).join(' ').toStdString()
        << " | " << layerUrls(3).join(' ').toStdString();
    EXPECT_EQ(browser->Slots.iLayerTabCount[1], 1);
    // The three pages load and the batch counter comes down with them.
    EXPECT_TRUE(waitFor([&] { return browser->MasterTimer->state.iMultiPageCount == 0; }));
    EXPECT_EQ(browser->Slots.iActiveLayer, 1);
}

TEST_F(LaunchWebTest, AShortcutGroupFillsTheBlankTabAndNewTabsAsOneBatch)
{
    ASSERT_EQ(browser->Slots.iLayerTabCount[1], 1);
    ASSERT_TRUE(tp->Tab().sURL.isEmpty() || tp->Tab().sURL == QLatin1String("about:blank"))
        << tp->Tab().sURL.toStdString();
    QGroupFile::TPageFields second = page(url("/two"));
    second.trust = QStringLiteral("05");
    second.rediZevu = true;
    second.freeText = QStringLiteral("a note");
    writeGroup(QStringLiteral("Reading"), { page(url("/one")), second });

    // The browsers made ahead for the free slots have shown their blank page, so they count as
    // free.
    ASSERT_TRUE(waitFor([&] {
        for (int n = 2; n <= 30; ++n)
            if (TEmbeddedWB *w = browser->TabSlots->Slot[n].EWB; w && !browser->Slots.TP[n] && w->LocationURL().isEmpty())
                return false;
        return true;
    }));
    EXPECT_TRUE(browser->Groups->LaunchQGroupDetailRecs(QStringLiteral(" Reading "), 2));
    EXPECT_TRUE(browser->Run.bMultiLoadComplete);
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iQuickGroupAuditTicksLeft), 300);
    // The blank tab took the first page and stays the active tab.
    EXPECT_EQ(browser->Slots.pGlobalActiveTP, tp.data());
    ASSERT_TRUE(waitFor([&] {
        return layerUrls(1) == QStringList { url("/one"), url("/two") };
    })) << layerUrls(1).join(' ').toStdString();
    TTabPanel *made = browser->TabSlots->pTabPanelFromTabIndex(1, 1);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Tab().iTrustLevel, 5);
    EXPECT_TRUE(made->Tab().bRediZevu);
    EXPECT_EQ(made->Tab().sQGNote, QStringLiteral("a note"));
    EXPECT_EQ(made->Tab().iOpenerSlot, 1);
    EXPECT_TRUE(waitFor([&] { return browser->MasterTimer->state.iMultiPageCount == 0; }));
}

// The autosave right after a recovery, while pages are still on their way: each tab is saved
// with the page it reopens, even the layer's first tab, which still shows its blank page (a
// layer whose only tab were saved blank would lose its session file). A page that has arrived
// is saved with the address it reports (here the end of a redirect).
TEST_F(LaunchWebTest, TheAutosaveAfterARecoveryKeepsThePagesStillOnTheirWay)
{
    // These answers are held for as long as the test runs.
    for (const QByteArray path : { "/held1", "/held2", "/held3" }) {
        TestHttpServer::Response held;
        held.body = "<html><head><title>held</title></head><body>late</body></html>";
        held.delayMs = 3600 * 1000;
        server.route(path, held);
    }
    struct Layer
    {
        int layer;
        QStringList reopened;
        QStringList saved;
    };
    const Layer layers[] = {
        { 1, { url("/redirect?to=/one") }, { url("/one") } },
        { 2, { url("/held1"), url("/held2") }, { url("/held1"), url("/held2") } },
        { 3, { url("/held3") }, { url("/held3") } },
    };
    for (const Layer &l : layers)
        writeSession(l.layer, l.reopened);
    bRecoverSessionsAtStart = true;
    browser->Groups->RecoverReloadAutosavedSessions();
    ASSERT_TRUE(browser->Run.bMultiLoadComplete);

    // The held pages have been asked for; the redirected one has arrived.
    ASSERT_TRUE(waitFor([&] {
        return server.hits("/held1") > 0 && server.hits("/held2") > 0 && server.hits("/held3") > 0 &&
            wb->LocationURL() == url("/one") && wb->ReadyState() == READYSTATE_COMPLETE;
    }));

    // The sessions are written afresh.
    const auto sessionPath = [](int layer) {
        return QDir(sUserKvdatDir).filePath(QGroupFile::SessionGroupNameForLayer(layer) + ".tbs");
    };
    for (const Layer &l : layers) {
        ASSERT_TRUE(QFile::remove(sessionPath(l.layer)));
        browser->Groups->MarkLayerSessionForAutosave(l.layer);
    }
    browser->Groups->DoStandardQGroupAutosaveCurrentLayer(false);
    for (const Layer &l : layers) {
        SCOPED_TRACE(l.layer);
        const QStringList lines = QGroupFile::ReadGroupFileLines(sessionPath(l.layer));
        QStringList saved;
        for (qsizetype i = 1; i < lines.size(); ++i)
            saved << QGroupFile::ReadPageLine(lines.at(i)).url;
        EXPECT_EQ(saved, l.saved) << saved.join(' ').toStdString();
    }
}
