// The permanent popup lists and the wording test of page boxes in a real window: the lists load
// at the end of the start, answer for the active tab, follow a rewrite by another process, and a
// "No" to a suspicious page box keeps the box away without ending the program.
#include "support/browserfixture.h"

#include "foundation/messagedlg.h"
#include "foundation/tabpanel.h"
#include "protection/protectionmodule.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

ModalAnswer answer(int result)
{
    ModalAnswer a;
    a.result = result;
    return a;
}

} // namespace

class PopupListsWindowTest : public BrowserWindowTest
{
};

TEST_F(PopupListsWindowTest, ListsLoadAtStartAndFollowAnotherWriter)
{
    writeFile(sUserKvdatDir + QStringLiteral("PrmPpUrl.dt"),
              "[popups blocked]  http://site.com/bad\r\n[popups allowed]  http://bank.com\r\n");
    writeFile(sUserKvdatDir + QStringLiteral("PrmPpDom.dt"), "[popups allowed]  site.com\r\n");
    writePrefs({});
    create();
    showAndFinishStartup();
    TProtectionModule *protection = browser->Protection.get();
    ASSERT_TRUE(protection);
    // The files are read off the window's thread; the lists arrive through the event loop.
    ASSERT_TRUE(waitFor([&] { return !protection->PopupListsLoading(); }));
    EXPECT_TRUE(protection->PermPopupURLsInUse());
    EXPECT_TRUE(protection->PermPopupDomainsInUse());
    EXPECT_EQ(protection->PermPopupURLs().size(), 2);

    TTabPanel tab;
    browser->Slots.pGlobalActiveTP = &tab;
    struct Case
    {
        const char *url;
        bool secure;
        int answer;
    };
    const Case cases[] = {
        { "http://site.com/bad", false, 2 }, // the URL rule before the domain rule
        { "http://site.com/other", false, 1 }, { "http://www.site.com/other", false, 1 },
        { "http://bank.com", false, 1 },       { "http://bank.com.evil.net/", false, 3 },
        { "http://site.com/bad", true, 1 }, // a secure tab's popups are never blocked
        { "about:blank", false, 3 },           { "   ", true, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        tab.Tab().bSecure = c.secure;
        EXPECT_EQ(protection->WeShouldAllowPopupsThisURLorDomainFunc(nullptr, QString::fromLatin1(c.url)), c.answer);
    }
    tab.Tab().bSecure = false;

    // Another process of the user rewrites the domain list and empties the URL list.
    writeFile(sUserKvdatDir + QStringLiteral("PrmPpDom.dt"),
              "[popups blocked]  site.com\r\n[popups allowed]  more.org\r\n[popups allowed]  x.net\r\n");
    writeFile(sUserKvdatDir + QStringLiteral("PrmPpUrl.dt"), "");
    EXPECT_EQ(protection->WeShouldAllowPopupsThisURLorDomainFunc(nullptr, QStringLiteral("http://site.com/bad")), 2);
    EXPECT_EQ(protection->WeShouldAllowPopupsThisURLorDomainFunc(nullptr, QStringLiteral("http://more.org/")), 1);
    EXPECT_FALSE(protection->PermPopupURLsInUse());
    EXPECT_EQ(protection->PermPopupDomains().size(), 3);
    browser->Slots.pGlobalActiveTP = nullptr;
}

TEST_F(PopupListsWindowTest, SuspiciousPageBoxAsksAndNoNeverEndsTheProgram)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    TProtectionModule *protection = browser->Protection.get();
    ASSERT_TRUE(protection);
    ASSERT_TRUE(browser->PrefPages.cbEvilInstallIntercept);
    struct Case
    {
        const char *what;
        bool option;
        const char *text;
        int reply; // 0: no question expected
        bool suppressed;
    };
    const Case cases[] = {
        { "No keeps the box away", true, "Setup - please\r\nrun setup", kResultNo, true },
        { "Yes lets it show", true, "Antivirus 2009 - scan now", kResultYes, false },
        { "an ordinary box is not asked about", true, "Shop - Enter the prefix of your code", 0, false },
        { "option off", false, "WinAntiVirus - install now", 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        browser->PrefPages.cbEvilInstallIntercept->setChecked(c.option);
        const int before = int(ModalSeam::shown().size());
        if (c.reply)
            ModalSeam::pushAnswer(answer(c.reply));
        EXPECT_EQ(protection->TestForMalWareDialogVerbg(QString::fromLatin1(c.text)), c.suppressed);
        const QList<ModalRequest> shown = ModalSeam::shown();
        ASSERT_EQ(int(shown.size()), before + (c.reply ? 1 : 0));
        if (c.reply) {
            EXPECT_TRUE(shown.last().title.endsWith(QStringLiteral("Suspicious Dialog Verbiage Warning")));
            EXPECT_TRUE(shown.last().text.contains(QStringLiteral("\"Setup - please run setup\"")) ||
                        shown.last().text.contains(QStringLiteral("\"Antivirus 2009 - scan now\"")));
            // "No" only keeps the box away: the question promises nothing else.
            EXPECT_FALSE(shown.last().text.contains(QStringLiteral("shut"), Qt::CaseInsensitive));
            EXPECT_TRUE(shown.last().text.contains(QStringLiteral("keep")));
        }
    }
    EXPECT_EQ(startupServices.endings, 0);
    EXPECT_EQ(startupServices.quits, 0);
}
