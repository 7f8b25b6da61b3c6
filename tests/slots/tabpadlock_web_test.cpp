// The window's padlock follows the active tab's page: it shows while the active tab holds a
// secure page (from the page's own load on, and again when the tab becomes active) and hides for
// a plain page, for a secure page of a background tab and while the workspace covers the window.
// The secure pages come from a loopback TLS server with a certificate made for the tests, which
// the engine of this test program is told to accept.
#include "support/browserpagefixture.h"
#include "support/tlsserver.h"

#include "mainwindow/browserwindow.h"


namespace {

// Before the engine starts: this program's engine takes any certificate.
void acceptTestCertificates()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--ignore-certificate-errors");
}
Q_CONSTRUCTOR_FUNCTION(acceptTestCertificates)

QByteArray securePageAnswer()
{
    const QByteArray page = "<html><head><title>Secure</title></head><body>secure</body></html>";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(page.size()) +
        "\r\nConnection: close\r\n\r\n" + page;
}

} // namespace

class PadlockWebTest : public BrowserPageTest
{
protected:
    bool shows(int slot, const QString &address)
    {
        return waitFor([&] {
            TEmbeddedWB *w = browser->TabSlots->Slot[slot].EWB;
            return w && w->LocationURL() == address && w->ReadyState() == READYSTATE_COMPLETE;
        });
    }
};

TEST_F(PadlockWebTest, ThePadlockFollowsTheActiveTabsPage)
{
    LoopbackTlsServer tls(securePageAnswer());
    ASSERT_TRUE(tls.start());
    serveNamedPages({ "one", "two" });
    openWindow();
    TTabSlotsModule &tabSlots = *browser->TabSlots;
    QWidget *padlock = browser->ToolsFrame.pnlSecureIcon;
    ASSERT_TRUE(padlock);
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    const int plain = openTab(QStringLiteral("/two"));
    ASSERT_NE(plain, 0);
    const auto activate = [&](int slot) { tabSlots.MakeTabActiveTabAndSetiActivePageNDX(1, slot, false); };

    struct Step
    {
        const char *what;
        std::function<void()> act;
        bool shown;
    };
    const Step steps[] = {
        { "a plain page in the active tab", [&] { activate(plain); }, false },
        { "a secure page loaded in a background tab",
          [&] {
              ASSERT_TRUE(browser->Navigation->Go(wb, tls.url(QStringLiteral("/secure"))));
              ASSERT_TRUE(shows(1, tls.url(QStringLiteral("/secure"))));
              ASSERT_TRUE(waitFor([&] { return tp->Tab().bSecure; }));
          },
          false },
        { "the secure tab becomes active", [&] { activate(1); }, true },
        { "a plain tab becomes active again", [&] { activate(plain); }, false },
        { "the active tab loads a secure page",
          [&] {
              ASSERT_TRUE(browser->Navigation->Go(browser->TabSlots->Slot[plain].EWB, tls.url(QStringLiteral("/other"))));
              ASSERT_TRUE(shows(plain, tls.url(QStringLiteral("/other"))));
          },
          true },
        { "the active tab loads a plain page",
          [&] {
              ASSERT_TRUE(browser->Navigation->Go(browser->TabSlots->Slot[plain].EWB, url(QStringLiteral("/two"))));
              ASSERT_TRUE(shows(plain, url(QStringLiteral("/two"))));
          },
          false },
        { "the secure tab becomes active while the workspace covers the window",
          [&] {
              browser->Layout->SetMaxWorkSpace(true, true);
              activate(1);
          },
          false },
        { "the workspace gives the window back", [&] { browser->Layout->SetMaxWorkSpace(false, true); }, true },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_TRUE(waitFor([&] { return !padlock->isHidden() == s.shown; })) << (s.shown ? "hidden" : "shown");
    }
}
