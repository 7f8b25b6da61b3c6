// The cache and media tool is reachable from the browser's window: Ctrl+Alt+T in a page starts
// the user's CVNCacheMediaTool, whose window opens beside the browser.
#include "support/browserpagefixture.h"

#include "platform/proccounters.h"
#include "platform/windirectory.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

class CacheToolFromWindow : public BrowserPageTest
{
};

TEST_F(CacheToolFromWindow, CtrlAltTStartsTheToolBesideTheBrowser)
{
    serveNamedPages({ "one" });
    QDir().mkpath(sExeDir);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALON_CACHETOOL_PROGRAM), sExeDir + QStringLiteral("CVNCacheMediaTool")));
    // The tool runs only where it lies beside the browser and its cleanup helper.
    WriteTestFile(sExeDir + QStringLiteral("Corvalon"), "");
    WriteTestFile(sExeDir + QStringLiteral("CorvalSweepwarden"), "");
    openWindow();
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    ASSERT_TRUE(browser->Navigation->Go(wb, url(QStringLiteral("/one"))));
    ASSERT_TRUE(waitFor([&] { return wb->ReadyState() == READYSTATE_COMPLETE; }));

    QWidget *page = browser->TabSlots->Slot[browser->TabSlots->iActivePanelNum].EWB->focusProxy();
    QTest::keyClick(page, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    qint64 tool = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
                if (w.className == QLatin1String("TfrmCacheMgr") && w.visible)
                    tool = w.processId;
            return tool != 0;
        },
        30000));
    EXPECT_TRUE(ProcCounters::killProcess(tool, QStringLiteral("CVNCacheMediaTool")));
}
