// Security zones in a real window against the loopback server: the zone icon's picture and hint
// for each kind of address, the level each zone implies, the icon loaded once per zone, the zone
// level of a Jungle-safe tab, the icon's clicks switching the VidoZidire assistant, and the
// internet options adding and removing sites of the trusted and restricted lists.
#include "support/browserpagefixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/ellipsislabel.h"
#include "foundation/tabpanel.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "platform/zonemap.h"
#include "protection/protectionmodule.h"
#include "protection/zonerules.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString picture(int index)
{
    return QStringLiteral("ilistCorvalAndSessionICONS_%1").arg(index);
}

QStringList listed(QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

class ZonesWindowTest : public BrowserPageTest
{
protected:
    TImage *icon() const { return browser->StatusBar.imageNetSecurityZoneIcon; }
    QString hint() const { return ControlHint(browser->StatusBar.imageNetSecurityZoneIcon); }
    int zoneLevel(const QString &url, bool showIcon = true)
    {
        return browser->Protection->ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(showIcon, url);
    }
};

TEST_F(ZonesWindowTest, EachAddressShowsItsZoneWithTheActiveTabsSslStatus)
{
    ASSERT_TRUE(ZoneMap::AddSite(ZoneMap::Trusted, QStringLiteral("trusted.example")));
    ASSERT_TRUE(ZoneMap::AddSite(ZoneMap::Untrusted, QStringLiteral("*.bad.example")));
    openWindow();
    const QString suffix = ZoneRules::kZoneHintActivateSuffix;
    const QString noSsl = QStringLiteral("\r SSL Status:  SSL is not enabled on this page. ");
    const struct
    {
        const char *url;
        int level;
        int picture;
        QString hint;
    } cases[] = {
        { "http://trusted.example/x", 5, 10, " Current page security zone:  Trusted sites " + noSsl + suffix },
        { "https://www.bad.example/", 1, 11, " Current page security zone:  Restricted sites " + noSsl + suffix },
        { "http://plain.example/", 3, 9, " Current page security zone:  Internet " + noSsl + suffix },
        { "about:clicks", 3, 8, " Current page security zone:  My Computer " + noSsl + suffix },
        { "file:///tmp/page.html", 3, 8, " Current page security zone:  My Computer " + noSsl + suffix },
        { "http://printer/", 3, 7, " Current page security zone:  Local intranet " + noSsl + suffix },
        { "about:blank", 3, 7, ZoneRules::kZoneHintBlank + suffix },
        { "nil", 3, 7, ZoneRules::kZoneHintUnknown + suffix },
        { "", 3, 7, ZoneRules::kZoneHintUnknown + suffix },
        { "no address", 3, 7, ZoneRules::kZoneHintPageError + suffix },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(zoneLevel(QString::fromUtf8(c.url)), c.level);
        EXPECT_EQ(icon()->pictureName(), picture(c.picture));
        EXPECT_FALSE(icon()->Picture().isNull());
        EXPECT_EQ(hint(), c.hint);
    }

    // A background tab's zone gives its level and leaves the icon and hint alone.
    EXPECT_EQ(zoneLevel(QStringLiteral("http://trusted.example/"), false), 5);
    EXPECT_EQ(zoneLevel(QStringLiteral("http://a.bad.example/"), false), 1);
    EXPECT_EQ(icon()->pictureName(), picture(7));
    EXPECT_EQ(hint(), ZoneRules::kZoneHintPageError + suffix);

    // Without an active browser the SSL status cannot be told.
    browser->Slots.pGlobalActiveTabsWB = nullptr;
    zoneLevel(QStringLiteral("http://plain.example/"));
    EXPECT_EQ(hint(),
              " Current page security zone:  Internet \r SSL Status:  Could not retrieve this page's SSL "
              "security status. " +
                  suffix);
    browser->Slots.pGlobalActiveTabsWB = wb;

    // Two pages of one zone load the icon's picture once; a special state makes the next zone
    // load again.
    zoneLevel(QStringLiteral("http://one.example/"));
    const int loads = browser->Protection->ZoneIconLoads();
    zoneLevel(QStringLiteral("http://two.example/"));
    EXPECT_EQ(browser->Protection->ZoneIconLoads(), loads);
    zoneLevel(QStringLiteral("http://trusted.example/"));
    EXPECT_EQ(browser->Protection->ZoneIconLoads(), loads + 1);
    zoneLevel(QStringLiteral("about:blank"));
    EXPECT_EQ(browser->Protection->LastZoneIconFile(), ZoneRules::kZoneIconBlankMarkers.file);
    zoneLevel(QStringLiteral("http://trusted.example/y"));
    EXPECT_EQ(browser->Protection->ZoneIconLoads(), loads + 2);
    EXPECT_EQ(icon()->pictureName(), picture(10));
}

TEST_F(ZonesWindowTest, AJungleSafeTabTakesATrustedSitesLevelButKeepsItsOwnOnTheInternet)
{
    server.page("/page", "<html><head><title>Zoned</title></head><body>zoned</body></html>");
    openWindow();
    tp->Tab().iTrustLevel = 1;
    ASSERT_TRUE(load(QStringLiteral("/page"), QStringLiteral("  Zoned ")));
    EXPECT_EQ(tp->Tab().iZoneTrustLevel, 1);
    EXPECT_EQ(icon()->pictureName(), picture(9));

    ASSERT_TRUE(ZoneMap::AddSite(ZoneMap::Trusted, server.url(QStringLiteral("/")).host()));
    tp->Tab().iTrustLevel = 1;
    ASSERT_TRUE(browser->Navigation->Go(wb, url(QStringLiteral("/page?again"))));
    ASSERT_TRUE(shows(url(QStringLiteral("/page?again")), QStringLiteral("  Zoned ")));
    EXPECT_EQ(tp->Tab().iZoneTrustLevel, 5);
    EXPECT_EQ(icon()->pictureName(), picture(10));
    EXPECT_TRUE(hint().startsWith(QStringLiteral(" Current page security zone:  Trusted sites ")));
}

TEST_F(ZonesWindowTest, TheZoneIconsClicksShowAndHideTheAssistant)
{
    openWindow();
    TPanel *strip = browser->Panels.pnlNxFx;
    TPanel *secMode = browser->Panels.pnlSecMode;
    ASSERT_FALSE(strip->isVisible());
    // The assistant's captions lie in its strip.
    EXPECT_EQ(browser->StatusBar.lblRDAssist->parentWidget(), strip);
    EXPECT_EQ(browser->StatusBar.lblRDAssist->text(), QStringLiteral("VidoZidire"));
    EXPECT_EQ(browser->StatusBar.lxSpecialMsg->parentWidget(), strip);
    // Laid out in the interface font when the strip first shows: the hint may end in an ellipsis
    // and stops before the real-domain label.
    const auto captionsFit = [this] {
        EXPECT_TRUE(QStringLiteral("Hover over a link to see actual domain -->")
                        .startsWith(browser->StatusBar.lxSpecialMsg->text().remove(QChar(0x2026))))
            << browser->StatusBar.lxSpecialMsg->text().toStdString();
        EXPECT_LE(browser->StatusBar.lxSpecialMsg->geometry().right(), browser->Widgets.lblVidoZidire->x());
        EXPECT_LT(browser->StatusBar.lblRDAssist->geometry().right(), browser->StatusBar.lxSpecialMsg->x());
        EXPECT_TRUE(browser->StatusBar.lblRDAssist->font().bold());
    };
    const QPoint middle(8, 8);
    const int top = secMode->y();

    // A press pushes the panel down a pixel; the release lifts it and shows the assistant.
    QTest::mousePress(icon(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(secMode->y(), top + 1);
    QTest::mouseRelease(icon(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(secMode->y(), top);
    EXPECT_TRUE(strip->isVisible());
    captionsFit();
    EXPECT_EQ(browser->Protection->ZoneHintSuffix(), ZoneRules::kZoneHintHideSuffix);
    // The hint takes the sentence at its next update.
    browser->Protection->RefreshActiveTabZoneIcon();
    EXPECT_TRUE(hint().endsWith(ZoneRules::kZoneHintHideSuffix));

    // A release just beside the icon (within 2 pixels) still counts; one farther off does not.
    QTest::mousePress(icon(), Qt::LeftButton, {}, middle);
    QTest::mouseRelease(icon(), Qt::LeftButton, {}, QPoint(icon()->width() + 1, 8));
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(browser->Protection->ZoneHintSuffix(), ZoneRules::kZoneHintActivateAgainSuffix);
    QTest::mousePress(icon(), Qt::LeftButton, {}, middle);
    QTest::mouseRelease(icon(), Qt::LeftButton, {}, QPoint(icon()->width() + 6, 8));
    EXPECT_EQ(secMode->y(), top);
    EXPECT_FALSE(strip->isVisible());

    // The right button does nothing.
    QTest::mouseClick(icon(), Qt::RightButton, {}, middle);
    EXPECT_EQ(secMode->y(), top);
    EXPECT_FALSE(strip->isVisible());

    // A click on the strip or one of its captions hides it; the sentence stays.
    for (QWidget *part :
         { static_cast<QWidget *>(strip), static_cast<QWidget *>(browser->StatusBar.lblRDAssist),
           static_cast<QWidget *>(browser->StatusBar.lxSpecialMsg), static_cast<QWidget *>(browser->Widgets.lblVidoZidire.data()) }) {
        SCOPED_TRACE(part->objectName().toStdString());
        QTest::mouseClick(icon(), Qt::LeftButton, {}, middle);
        ASSERT_TRUE(strip->isVisible());
        QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_FALSE(strip->isVisible());
        EXPECT_EQ(browser->Protection->ZoneHintSuffix(), ZoneRules::kZoneHintHideSuffix);
    }
}

TEST_F(ZonesWindowTest, TheInternetOptionsEditTheSiteListsAndTheIconFollows)
{
    serveNamedPages({ "one" });
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/one"), QStringLiteral("  Page One ")));
    EXPECT_EQ(icon()->pictureName(), picture(9));
    const QString host = server.url(QStringLiteral("/")).host();

    QStringList trustedShown;
    QStringList restrictedShown;
    QStringList messages;
    std::function<void(QDialog &)> script;
    int closeWith = 1; // OK
    ModalSeam::setResponder([&](const ModalRequest &r) {
        ModalAnswer a;
        if (r.kind == QLatin1String("message")) {
            messages << r.text;
            a.result = 1;
            return a;
        }
        auto *dialog = browser->findChild<QDialog *>(QStringLiteral("frmInternetOptions"));
        if (!dialog || !script)
            return a;
        script(*dialog);
        a.result = closeWith;
        a.index = 3;
        return a;
    });
    auto typeAndAdd = [](QDialog &d, const char *list, const QString &entry) {
        d.findChild<QLineEdit *>(QStringLiteral("edit%1Site").arg(QLatin1String(list)))->setText(entry);
        d.findChild<QPushButton *>(QStringLiteral("btnAdd%1Site").arg(QLatin1String(list)))->click();
    };

    // A refused entry is told and listed nowhere; a site added to one list leaves the other.
    script = [&](QDialog &d) {
        // New tabs can be Cautious or Jungle-safe, never Trusted-site.
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("rbDefaultLevel3")));
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("rbDefaultLevel1")));
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("rbDefaultLevel5")));
        typeAndAdd(d, "Trusted", QStringLiteral("bad host.example"));
        typeAndAdd(d, "Restricted", QStringLiteral("ads.example"));
        typeAndAdd(d, "Trusted", QStringLiteral("ADS.example"));
        typeAndAdd(d, "Trusted", QStringLiteral("http://") + host + QStringLiteral("/one"));
        trustedShown = listed(d.findChild<QListWidget *>(QStringLiteral("listTrustedSites")));
        restrictedShown = listed(d.findChild<QListWidget *>(QStringLiteral("listRestrictedSites")));
    };
    browser->PrefPages.InternetOptions1->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("bad host.example"))) << messages.first().toStdString();
    EXPECT_EQ(trustedShown, QStringList({ QStringLiteral("ads.example"), QStringLiteral("http://") + host }));
    EXPECT_TRUE(restrictedShown.isEmpty());
    EXPECT_EQ(ZoneMap::Sites(ZoneMap::Trusted), trustedShown);
    // The active tab's page is now on a trusted site.
    EXPECT_EQ(icon()->pictureName(), picture(10));
    EXPECT_TRUE(hint().startsWith(QStringLiteral(" Current page security zone:  Trusted sites ")));

    // Removing the site puts the page back on the Internet, also when the dialog is cancelled.
    script = [&](QDialog &d) {
        auto *list = d.findChild<QListWidget *>(QStringLiteral("listTrustedSites"));
        auto *remove = d.findChild<QPushButton *>(QStringLiteral("btnRemoveTrustedSite"));
        EXPECT_FALSE(remove->isEnabled());
        list->setCurrentRow(int(listed(list).indexOf(QStringLiteral("http://") + host)));
        ASSERT_TRUE(remove->isEnabled());
        remove->click();
        trustedShown = listed(list);
    };
    closeWith = 2; // Cancel
    browser->PrefPages.InternetOptions1->trigger();
    EXPECT_EQ(trustedShown, QStringList({ QStringLiteral("ads.example") }));
    EXPECT_EQ(ZoneMap::Sites(ZoneMap::Trusted), trustedShown);
    EXPECT_EQ(icon()->pictureName(), picture(9));
    ModalSeam::setResponder({});
}
