// The Media Link Downloader's wait cursor over the loopback server: Ctrl+Alt+M on a tab whose
// browser goes before its page answered leaves no busy cursor over the program.
#include "support/browserpagefixture.h"

#include "downloads/downloadsmodule.h"
#include "downloads/mediaurlsform.h"
#include "slots/tabslotsmodule.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class MediaLinksCursorWebTest : public BrowserPageTest
{
};

} // namespace

TEST_F(MediaLinksCursorWebTest, ATabsBrowserGoneBeforeItsPageAnsweredTakesTheWaitCursorWithIt)
{
    server.page("/media",
                "<html><head><title>Media</title></head><body>"
                "<a href='/files/guide.pdf'>guide</a></body></html>");
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/media"), QStringLiteral("  Media ")));
    const int slot = browser->TabSlots->iActivePanelNum;
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);

    // Ctrl+Alt+M, and the tab's browser freed before its page could answer (as the window frees
    // a closed tab's browser a few ticks after it went): the question goes with the browser, and
    // the wait cursor with the question.
    QTest::keyClick(browser, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    QPointer<TEmbeddedWB> gone(browser->TabSlots->Slot[slot].EWB);
    browser->TabSlots->FreeSlotBrowser(slot);
    ASSERT_TRUE(gone.isNull());
    EXPECT_TRUE(waitFor(
        [&] {
            tick();
            return QApplication::overrideCursor() == nullptr;
        },
        10000))
        << "the wait cursor stays over the program";
    EXPECT_FALSE(browser->Downloads->MediaURLsWindow());
}
