// The pictures of a created main window's image buttons: every button of the control panel, the
// tab area's layer buttons, the bottom and status bars and the preference pages' eyedroppers
// shows a picture, the hidden templates hold pictures of their mode's size, and the switches
// show their templates' pictures.
#include "support/browserfixture.h"

#include "mainwindow/browsercreate.h"
#include "mainwindow/buttonpictures.h"
#include "mainwindow/preferencepages.h"
#include "foundation/imgbtn.h"
#include "protection/protectionmodule.h"

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The buttons a person sees on the control panel and the bottom bar of a new window.
const char *const kShownButtons[] = {
    "btnSaveFile",
    "btnPrint",
    "btnTools",
    "btnGo",
    "btnFavs",
    "btnHistory",
    "btnHistoryType",
    "btnOpenURLList",
    "btnFindStuff",
    "btnSetSecurityMode",
    "btnToggleQGs",
    "btnNewQGroup",
    "btnMediaPlayer",
    "btnCorvalWP",
    "btnPicStore",
    "btnNews",
    "btnCalendarClock",
    "btnUserPrefs",
    "btnFavoriteButtonsONOFF",
    "btnWordExplorer1",
    "btnWordFlagger",
    "btnShowVisHist",
    "btnTabDirectionAfterClose",
    "btnPopZapper",
    "btnBack",
    "btnFwd",
    "btnRefresh",
    "btnHome",
    "btnStop",
    "btnZoomIn",
    "btnZoomOut",
    "btnMasterPanel1",
    "btnMasterPanel2",
    "btnMasterPanelBottom",
    "btnAdsONOFF",
    "btnPopCatcherONOFF",
    "btnNext1",
    "btnLinkPreviewONOFF",
    "btnGesturesONOFF",
    "btnMuteWav",
    "btnDownloadMgr",
    "btnUndoBanger",
    "btnLayersOnOff",
    "btnMaxMySpace",
    "btnCleanScreenToggleUp",
    "btnCleanScreenToggleDown",
    "btnPlayMP3small",
    "btnStopMP3small",
    "btnPrevMP3small",
    "btnNextMP3small",
    "btnPlaylistShowHide",
    "btnControlBottomOnOFF",
};

bool inside(const QWidget *w, const QWidget *area)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p == area)
            return true;
    return false;
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace

TEST_F(BrowserWindowTest, EveryButtonOfThePanelsShowsAPicture)
{
    writePrefs({});
    create();
    for (const char *name : kShownButtons) {
        auto *button = browser->findChild<TImgBtn *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->Picture().isNull()) << name;
        EXPECT_FALSE(ControlHint(button).isEmpty()) << name << " has no hint";
    }
    // Every image button of those areas, also those added later, has one; each one shown
    // paints more than a plain face.
    for (QWidget *area : { static_cast<QWidget *>(browser->Panels.pnlControls), static_cast<QWidget *>(browser->Panels.pnlFeuxTop),
                           static_cast<QWidget *>(browser->Panels.pnlLayerPanel),
                           static_cast<QWidget *>(browser->Panels.pnlBottomControls),
                           static_cast<QWidget *>(browser->Panels.pnlStatus) }) {
        for (TImgBtn *button : browser->findChildren<TImgBtn *>()) {
            if (!inside(button, area))
                continue;
            EXPECT_FALSE(button->Picture().isNull()) << button->objectName().toStdString();
            if (button->isVisibleTo(browser) && button->width() > 4 && button->height() > 4) {
                EXPECT_GT(distinctColours(button->grab().toImage()), 4) << button->objectName().toStdString();
            }
        }
    }
}

// The small buttons of the preference pages show a picture, not a sign the interface font may
// not have: each paints more than a plain face and carries no caption.
TEST_F(BrowserWindowTest, PreferencePageEyedroppersShowAPicture)
{
    writePrefs({});
    create();
    const char *const eyedroppers[] = { "btnEyedrop1", "btnEyedrop2", "btnEyedropFontColor", "btnEyedropBorderColor",
                                        "btnEyedropGestureColor" };
    for (const char *name : eyedroppers) {
        auto *button = browser->findChild<TImgBtn *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->Picture().isNull()) << name;
        EXPECT_TRUE(button->Caption().trimmed().isEmpty()) << name;
        EXPECT_FALSE(ControlHint(button).isEmpty()) << name;
        button->resize(20, 20);
        EXPECT_GT(distinctColours(button->grab().toImage()), 4) << name;
    }
}

TEST_F(BrowserWindowTest, TemplatesHoldPicturesOfTheirModesSize)
{
    writePrefs({});
    create();
    for (const QString &name : SamePictureButtonNames()) {
        auto *look = browser->findChild<TImgBtn *>(name);
        ASSERT_NE(look, nullptr) << name.toStdString();
        ASSERT_FALSE(look->Picture().isNull()) << name.toStdString();
        const int points = ButtonPictures::PointsForTemplateName(name, 0);
        if (points == 0)
            continue;
        const QSize size = look->Picture().deviceIndependentSize().toSize();
        EXPECT_EQ(qMax(size.width(), size.height()), points) << name.toStdString();
    }
    // The same-pictures treatment made the templates' hover pictures their normal ones, while
    // the navigation buttons, outside that list, light up under the mouse.
    auto *qg = browser->findChild<TImgBtn *>(QStringLiteral("QGFull"));
    EXPECT_EQ(qg->HotLook().toImage(), qg->Picture().toImage());
    EXPECT_NE(browser->ControlPanel.btnBack->HotLook().toImage(), browser->ControlPanel.btnBack->Picture().toImage());
    EXPECT_NE(browser->ControlPanel.btnBack->DownLook().toImage(), browser->ControlPanel.btnBack->Picture().toImage());
    EXPECT_NE(browser->ControlPanel.btnBack->DisabledLook().toImage(), browser->ControlPanel.btnBack->Picture().toImage());
}

TEST_F(BrowserWindowTest, SwitchesShowThePicturesOfTheirLooks)
{
    writePrefs({});
    create();
    auto picture = [&](const char *name) {
        auto *b = browser->findChild<TImgBtn *>(QLatin1String(name));
        return b ? b->Picture().toImage() : QImage();
    };
    const QString suffix = browser->Layout->iControlPanelMode == 3 ? QStringLiteral("Full")
        : browser->Layout->iControlPanelMode == 2                   ? QStringLiteral("Medium")
                                                            : QStringLiteral("Light");
    const std::pair<int, const char *> levels[] = { { 5, "btnTrustedImages" },
                                                    { 3, "btnCautiousImages" },
                                                    { 1, "btnJungleImages" } };
    for (const auto &[level, kind] : levels) {
        browser->Protection->ChangeTrustLevelButtonAndLevelTo(level);
        EXPECT_EQ(browser->ControlPanel.btnSetSecurityMode->Picture().toImage(),
                  picture(QString(QLatin1String(kind) + suffix).toLatin1().constData()))
            << level;
    }
    EXPECT_NE(picture("btnTrustedImagesFull"), picture("btnJungleImagesFull"));

    // The ad blocker's look follows its state.
    browser->PreferencePages->ApplyAdBlockerButtonLook();
    const QImage shown = browser->StatusBar.btnAdsONOFF->Picture().toImage();
    EXPECT_TRUE(shown == picture("btnAdsON") || shown == picture("btnAdsOFF"));
    EXPECT_NE(picture("btnAdsON"), picture("btnAdsOFF"));
}

TEST_F(BrowserWindowTest, ShownWindowScreenshot)
{
    writePrefs({});
    create();
    browser->resize(1024, 768);
    showAndFinishStartup();
    const QImage shot = browser->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Kept for a person to look at when a folder is named, else in the test's own home.
    QString folder = qEnvironmentVariable("CORVALON_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = tree->path(QStringLiteral("shots"));
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/mainwindow-buttons.png")));
    // The control panel shows pictures: its strip is far from one flat colour.
    const QRect panel(browser->Panels.pnlControls->mapTo(browser, QPoint(0, 0)), browser->Panels.pnlControls->size());
    EXPECT_GT(distinctColours(shot.copy(panel)), 200);
}
