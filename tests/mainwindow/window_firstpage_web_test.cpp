// The first page of a start, in a real window and engine against the loopback HTTP server: slot 1
// asks for it as soon as the show handler made the slot, and nothing replaces it afterwards.
#include "support/browserpagefixture.h"

#include "foundation/windowupdatelock.h"
#include "mainwindow/mastertimer.h"

#include <QLineEdit>

#include <gtest/gtest.h>

class FirstPageTest : public BrowserPageTest
{
};

TEST_F(FirstPageTest, CommandLinePageLoadsDuringTheFirstShowTicksAndStays)
{
    server.page("/first", "<html><head><title>First</title></head><body>first</body></html>");
    writePrefs({});
    create(url(QStringLiteral("/first")));
    browser->show();
    browser->timerMASTER().stop(); // the test counts the ticks itself
    wb = browser->TabSlots->Slot[1].EWB;
    ASSERT_NE(wb, nullptr);

    // No tick has run: the first-show countdown still holds painting, and the page loads.
    EXPECT_TRUE(waitFor([&] {
        return wb->LocationURL() == url(QStringLiteral("/first")) && wb->ReadyState() == READYSTATE_COMPLETE;
    })) << "slot 1 shows "
        << wb->LocationURL().toStdString();
    EXPECT_EQ(browser->MasterTimer->Ticks(&TCountdowns::iFirstShowTicksLeft), 10);
    EXPECT_TRUE(bWindowUpdateLocked);
    EXPECT_TRUE(waitFor([&] { return browser->windowTitle() == QStringLiteral("Corvalon - First     (tester)"); }))
        << browser->windowTitle().toStdString();

    // The rest of the start-up keeps the page: no blank page comes after it, nor a second load.
    for (int i = 0; i < 300 && browser->Run.bStartingUp; ++i)
        tick();
    EXPECT_FALSE(bWindowUpdateLocked);
    QTest::qWait(500);
    EXPECT_EQ(wb->LocationURL(), url(QStringLiteral("/first")));
    EXPECT_EQ(server.hits("/first"), 1);
    EXPECT_EQ(browser->ControlPanel.editAddress->text(), url(QStringLiteral("/first")));
}
