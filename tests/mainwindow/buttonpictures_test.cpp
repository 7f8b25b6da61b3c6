// The image button's looks and painting, and the table of button pictures: the hot, pressed and
// disabled looks a button derives from its normal picture, the picture drawn scaled into the
// button's rectangle, and every picture of the table made at the sizes of the panel's modes.
#include "mainwindow/buttonpictures.h"
#include "foundation/imgbtn.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// The density the button pictures are drawn at on this screen.
static qreal screenDensity()
{
    return std::max(1.0, std::ceil(qApp->devicePixelRatio()));
}

namespace {

QImage solid(const QSize &size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The bounding box of the pixels that differ from the background colour.
QRect paintedBox(const QImage &image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage grabOf(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A picture of one colour with a transparent border of a quarter of its size.
QPixmap framedSquare(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(side / 4, side / 4, side / 2, side / 2), colour);
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

TEST(ImgBtnLooks, DerivedLooksChangeEveryPixelTheWayTheirNameSays)
{
    struct Case
    {
        QColor normal;
        QRgb hot;
        QRgb down; // where the shifted picture lies over the original's place
        QRgb disabled;
    };
    // Hot: a third of the way to white; down: four fifths; disabled: luminance, lightened by
    // two fifths of the rest, half the alpha.
    const Case cases[] = {
        { QColor(0, 0, 0), qRgba(85, 85, 85, 255), qRgba(0, 0, 0, 255), qRgba(102, 102, 102, 127) },
        { QColor(255, 255, 255), qRgba(255, 255, 255, 255), qRgba(204, 204, 204, 255), qRgba(255, 255, 255, 127) },
        { QColor(200, 100, 50), qRgba(218, 151, 118, 255), qRgba(160, 80, 40, 255), qRgba(176, 176, 176, 127) },
        { QColor(30, 60, 90, 128), qRgba(105, 125, 145, 128), qRgba(24, 48, 72, 128), qRgba(134, 134, 134, 64) },
    };
    for (const Case &c : cases) {
        const QImage normal = solid(QSize(8, 8), c.normal);
        SCOPED_TRACE(c.normal.name(QColor::HexArgb).toStdString());
        EXPECT_EQ(ImgBtnHotLook(normal).pixel(4, 4), c.hot);
        EXPECT_EQ(ImgBtnDownLook(normal).pixel(4, 4), c.down);
        EXPECT_EQ(ImgBtnDisabledLook(normal).pixel(4, 4), c.disabled);
    }
    EXPECT_TRUE(ImgBtnHotLook(QImage()).isNull());
    EXPECT_TRUE(ImgBtnDownLook(QImage()).isNull());
    EXPECT_TRUE(ImgBtnDisabledLook(QImage()).isNull());
}

TEST(ImgBtnLooks, PressedLookMovesOnePointRightAndDown)
{
    // At the density of one pixel per point it moves one pixel; at two, two pixels.
    for (const qreal density : { 1.0, 2.0 }) {
        QImage normal(10, 10, QImage::Format_ARGB32);
        normal.fill(Qt::transparent);
        normal.setPixel(0, 0, qRgba(100, 100, 100, 255));
        normal.setDevicePixelRatio(density);
        const QImage down = ImgBtnDownLook(normal);
        const int shift = int(density);
        EXPECT_EQ(down.devicePixelRatio(), density);
        EXPECT_EQ(qAlpha(down.pixel(0, 0)), 0);
        EXPECT_EQ(down.pixel(shift, shift), qRgba(80, 80, 80, 255)) << density;
    }
}

TEST(ImgBtnLooks, FitRectKeepsTheAspectAndCentres)
{
    struct Case
    {
        QSize picture;
        QRect into;
        QRect fitted;
    };
    const Case cases[] = {
        { QSize(56, 56), QRect(0, 0, 28, 28), QRect(0, 0, 28, 28) },
        { QSize(56, 56), QRect(0, 0, 64, 28), QRect(18, 0, 28, 28) },
        { QSize(56, 56), QRect(0, 0, 20, 40), QRect(0, 10, 20, 20) },
        { QSize(40, 24), QRect(0, 0, 20, 20), QRect(0, 4, 20, 12) },
        { QSize(16, 16), QRect(0, 0, 24, 24), QRect(0, 0, 24, 24) }, // small pictures grow
        { QSize(16, 24), QRect(2, 3, 18, 26), QRect(2, 3, 17, 26) },
        { QSize(0, 0), QRect(0, 0, 20, 20), QRect() },
        { QSize(10, 10), QRect(), QRect() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImgBtnFitRect(c.picture, c.into), c.fitted)
            << c.picture.width() << "x" << c.picture.height() << " into " << c.into.width() << "x" << c.into.height();
}

TEST(ImgBtnLooks, ButtonShowsItsOwnLooksAndDerivesTheMissingOnes)
{
    TImgBtn button;
    button.resize(28, 28);
    const QPixmap normal = QPixmap::fromImage(solid(QSize(28, 28), QColor(40, 90, 160)));
    button.setPicture(normal);

    // Derived: each differs from the normal picture.
    const QImage normalImage = normal.toImage();
    EXPECT_NE(button.HotLook().toImage(), normalImage);
    EXPECT_NE(button.DownLook().toImage(), normalImage);
    EXPECT_NE(button.DisabledLook().toImage(), normalImage);
    EXPECT_EQ(button.UpLook().toImage(), button.HotLook().toImage());
    // A new normal picture gives new derived looks.
    const QImage hotBefore = button.HotLook().toImage();
    button.setPicture(QPixmap::fromImage(solid(QSize(28, 28), QColor(200, 40, 40))));
    EXPECT_NE(button.HotLook().toImage(), hotBefore);

    // Its own pictures win over the derived ones.
    const QPixmap over = QPixmap::fromImage(solid(QSize(28, 28), Qt::yellow));
    const QPixmap down = QPixmap::fromImage(solid(QSize(28, 28), Qt::green));
    const QPixmap disabled = QPixmap::fromImage(solid(QSize(28, 28), Qt::gray));
    button.setOverPicture(over);
    button.setDownPicture(down);
    button.setDisabledPicture(disabled);
    EXPECT_EQ(button.HotLook().cacheKey(), over.cacheKey());
    EXPECT_EQ(button.DownLook().cacheKey(), down.cacheKey());
    EXPECT_EQ(button.DisabledLook().cacheKey(), disabled.cacheKey());

    // Taking a template's pictures takes its four (not the disabled one).
    TImgBtn look;
    look.setPicture(QPixmap::fromImage(solid(QSize(28, 28), Qt::cyan)));
    button.TakePicturesFrom(&look);
    EXPECT_EQ(button.Picture().cacheKey(), look.Picture().cacheKey());
    EXPECT_TRUE(button.OverPicture().isNull());
    EXPECT_EQ(button.DisabledPicture().cacheKey(), disabled.cacheKey());
}

TEST(ImgBtnLooks, ShownPictureFollowsTheMouseAndTheEnabledState)
{
    TImgBtn button;
    button.resize(28, 28);
    button.setPicture(QPixmap::fromImage(solid(QSize(28, 28), QColor(40, 90, 160))));
    button.show();
    const qint64 normal = button.Picture().cacheKey();
    EXPECT_EQ(button.ShownPicture().cacheKey(), normal);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.ShownState(), 1);
    EXPECT_EQ(button.ShownPicture().cacheKey(), button.HotLook().cacheKey());
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.ShownPicture().cacheKey(), button.DownLook().cacheKey());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.ShownPicture().cacheKey(), button.UpLook().cacheKey());
    // Neutral again, as the navigation buttons are set when the mouse moves elsewhere.
    button.ShowNormalPicture();
    EXPECT_EQ(button.ShownState(), 0);
    EXPECT_EQ(button.ShownPicture().cacheKey(), normal);

    button.setEnabled(false);
    EXPECT_EQ(button.ShownPicture().cacheKey(), button.DisabledLook().cacheKey());
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.ShownPicture().cacheKey(), button.DisabledLook().cacheKey());
}

TEST(ImgBtnLooks, PaintsItsPictureScaledToFitItsRectangle)
{
    struct Case
    {
        QSize button;
        int pictureSide;
        QRect colouredBox; // the picture's middle half, fitted and centred
    };
    const Case cases[] = {
        { QSize(20, 20), 40, QRect(5, 5, 10, 10) }, // half size
        { QSize(40, 20), 40, QRect(15, 5, 10, 10) }, // wide button: centred across
        { QSize(20, 28), 56, QRect(5, 9, 10, 10) }, // tall button: centred down
        { QSize(32, 32), 16, QRect(8, 8, 16, 16) }, // a small picture grows to fit
    };
    for (const Case &c : cases) {
        QWidget parent;
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, Qt::white);
        parent.setPalette(pal);
        parent.resize(c.button);
        auto *button = new TImgBtn(&parent);
        button->setGeometry(QRect(QPoint(0, 0), c.button));
        button->setPicture(framedSquare(c.pictureSide, Qt::red));
        const QImage shot = grabOf(parent);
        const QRect box = paintedBox(shot, qRgb(255, 255, 255));
        SCOPED_TRACE(testing::Message() << c.button.width() << "x" << c.button.height());
        // Smooth scaling may blend one pixel at the edge.
        EXPECT_LE(qAbs(box.left() - c.colouredBox.left()), 1);
        EXPECT_LE(qAbs(box.top() - c.colouredBox.top()), 1);
        EXPECT_LE(qAbs(box.right() - c.colouredBox.right()), 1);
        EXPECT_LE(qAbs(box.bottom() - c.colouredBox.bottom()), 1);
        EXPECT_EQ(shot.pixel(c.colouredBox.center()), qRgb(255, 0, 0));
    }
}

TEST(ButtonPictures, EveryPictureIsMadeAtEverySizeOfThePanelModes)
{
    using namespace ButtonPictures;
    const QStringList names = PictureNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names)
        for (int points : { kFullPoints, kMediumPoints, kLightPoints, 14 }) {
            const QPixmap picture = Picture(name, QSize(points, points));
            ASSERT_FALSE(picture.isNull()) << name.toStdString() << " at " << points;
            // Drawn at the screen's density in whole pixels per point (one on the test's screen,
            // no more: a sharper picture only costs memory), its size in points fits the square.
            EXPECT_EQ(picture.devicePixelRatio(), screenDensity());
            EXPECT_EQ(picture.size(), (picture.deviceIndependentSize() * screenDensity()).toSize());
            const QSize logical = picture.deviceIndependentSize().toSize();
            EXPECT_TRUE(logical.width() == points || logical.height() == points) << name.toStdString();
            EXPECT_LE(logical.width(), points);
            EXPECT_LE(logical.height(), points);
            // Something is drawn on it.
            EXPECT_FALSE(paintedBox(picture.toImage(), qRgba(0, 0, 0, 0)).isEmpty()) << name.toStdString();
        }
    EXPECT_TRUE(Picture(QStringLiteral("no such picture"), QSize(20, 20)).isNull());
}

TEST(ButtonPictures, KeptPicturesComeBackAsDrawnAndADamagedFileIsDrawnAgain)
{
    using namespace ButtonPictures;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("buttonpictures.cache"));
    const QList<QPair<QString, QSize>> asked = { { QStringLiteral("back"), QSize(28, 28) },
                                                 { QStringLiteral("quickgroups"), QSize(24, 24) },
                                                 { QStringLiteral("adsoff"), QSize(20, 14) } };
    const auto draw = [&] {
        QList<QImage> images;
        for (const auto &[name, size] : asked) {
            const QPixmap picture = Picture(name, size);
            EXPECT_EQ(picture.devicePixelRatio(), screenDensity()) << name.toStdString();
            images << picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        return images;
    };

    UsePictureCache(file);
    const QList<QImage> drawn = draw();
    EXPECT_TRUE(SavePictureCache());
    EXPECT_FALSE(SavePictureCache()) << "nothing new to keep";

    // The next start reads them: the same pixels, and nothing was drawn that needs keeping.
    UsePictureCache(file);
    EXPECT_EQ(draw(), drawn);
    EXPECT_FALSE(SavePictureCache());
    // Read ahead on a thread, as the start reads them: the same again.
    ReadPictureCacheAhead(file);
    UsePictureCache(file);
    EXPECT_EQ(draw(), drawn);
    EXPECT_FALSE(SavePictureCache());
    // A read ahead of another file is not taken for this one.
    ReadPictureCacheAhead(dir.filePath(QStringLiteral("other.cache")));
    UsePictureCache(file);
    EXPECT_EQ(draw(), drawn);
    EXPECT_FALSE(SavePictureCache()) << "the kept file was read, nothing drawn";

    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray whole = kept.readAll();
    kept.close();
    const QList<QPair<const char *, QByteArray>> damaged = {
        { "empty", QByteArray() },
        { "cut short", whole.left(whole.size() / 2) },
        { "another file", QByteArray(4096, 'x') },
        { "another key",
          [&] {
              QByteArray b = whole;
              b[10] = b[10] ^ 0x01; // within the key, after the marker and the key's length
              return b;
          }() },
    };
    for (const bool ahead : { false, true })
        for (const auto &[what, bytes] : damaged) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            if (ahead)
                ReadPictureCacheAhead(file);
            UsePictureCache(file);
            EXPECT_EQ(draw(), drawn) << what << (ahead ? ", read ahead" : "");
            EXPECT_TRUE(SavePictureCache()) << what << ": drawn again and kept";
        }
    UsePictureCache(QString());
}

TEST(ButtonPictures, TemplateSizesFollowTheirNames)
{
    using namespace ButtonPictures;
    const std::pair<const char *, int> cases[] = {
        { "QGFull", kFullPoints },
        { "btnTrustedImagesMedium", kMediumPoints },
        { "btnWordExplorerLight", kLightPoints },
        { "btnBack", 99 },
        { "FullScreen1", 99 }, // "Full" only as an ending counts
    };
    for (const auto &[name, points] : cases)
        EXPECT_EQ(PointsForTemplateName(QLatin1String(name), 99), points) << name;
}

TEST(ButtonPictures, OnAndOffLooksDiffer)
{
    using namespace ButtonPictures;
    const std::pair<const char *, const char *> pairs[] = {
        { "adson", "adsoff" },
        { "adsoff", "adswhitelisted" },
        { "popcatcheron", "popcatcheroff" },
        { "linkpreviewon", "linkpreviewoff" },
        { "gestureson", "gesturesoff" },
        { "zapperon", "zapperoff" },
        { "allow1", "allow1waiting" },
        { "favbaron", "favbaroff" },
        { "tableft", "tabright" },
        { "news", "newsarrived" },
        { "soundon", "soundoff" },
        { "maxup", "maxdown" },
        { "screenup", "screendown" },
        { "trusted", "cautious" },
        { "cautious", "jungle" },
        { "historytyped", "historyvisited" },
        { "historyvisited", "historychrono" },
        { "play", "pause" },
    };
    for (const auto &[a, b] : pairs) {
        const QSize size(24, 24);
        EXPECT_NE(Picture(QLatin1String(a), size).toImage(), Picture(QLatin1String(b), size).toImage())
            << a << " / " << b;
    }
}

TEST(ButtonPictures, StandardActionsComeFromTheFallbackThemeWhenInstalled)
{
    using namespace ButtonPictures;
    UseIconThemes();
    if (!QDir(QStringLiteral("/usr/share/icons/") + FallbackThemeName()).exists())
        GTEST_SKIP() << "the fallback icon theme is not installed";
    EXPECT_FALSE(QIcon::fallbackThemeName().isEmpty());
    for (const char *name :
         { "back", "forward", "refresh", "home", "stop", "print", "save", "findtext", "play", "pause", "previous",
           "next", "prefs", "document", "calendar", "soundon", "soundoff", "trash" })
        EXPECT_TRUE(PictureComesFromIconTheme(QLatin1String(name))) << name;
    // The program's own pictures never come from a theme.
    for (const char *name : { "quickgroups", "wordflagger", "vishistory", "zapperon", "layers" })
        EXPECT_FALSE(PictureComesFromIconTheme(QLatin1String(name))) << name;
}

// Other programs' application icons in the person's own folder, without an icon cache, would
// cost every look-up of a name the theme lacks a probe of each hicolor size folder there.
TEST(ButtonPictures, IconFoldersOfUncachedApplicationIconsAreNotSearched)
{
    using namespace ButtonPictures;
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const auto folder = [&](const QString &name, const QStringList &files) {
        const QString path = top.filePath(name);
        for (const QString &file : files) {
            QDir().mkpath(QFileInfo(path + QLatin1Char('/') + file).absolutePath());
            QFile f(path + QLatin1Char('/') + file);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QDir().mkpath(path);
        return path;
    };
    const QString appIcons = folder(QStringLiteral("apps"), { QStringLiteral("hicolor/48x48/apps/x.png") });
    const QString cached =
        folder(QStringLiteral("cached"),
               { QStringLiteral("hicolor/icon-theme.cache"), QStringLiteral("hicolor/48x48/apps/x.png") });
    const QString themes =
        folder(QStringLiteral("themes"),
               { QStringLiteral("hicolor/48x48/apps/x.png"), QStringLiteral("MyTheme/index.theme") });
    const QString empty = folder(QStringLiteral("empty"), {});
    const QString missing = top.filePath(QStringLiteral("missing"));
    EXPECT_EQ(IconFoldersWorthSearching({ appIcons, cached, missing, themes, empty }),
              (QStringList { cached, themes, empty }));
}

TEST(ButtonPictures, EveryTableRowNamesAKnownPicture)
{
    using namespace ButtonPictures;
    const QStringList names = PictureNames();
    for (const PictureOfControl &row : PicturesOfControls())
        EXPECT_TRUE(names.contains(QLatin1String(row.picture))) << row.control << " -> " << row.picture;
    // Each switch chooses a template by its Tag as its feature does.
    const std::tuple<const char *, int, const char *> cases[] = {
        { "btnSetSecurityMode", 5, "btnTrustedImagesFull" },
        { "btnSetSecurityMode", 3, "btnCautiousImagesFull" },
        { "btnSetSecurityMode", 1, "btnJungleImagesFull" },
        { "btnNews", 1, "btnNewsNormalFull" },
        { "btnNews", 100, "btnNewsArrivedFull" },
        { "btnFavoriteButtonsONOFF", 1, "btnFavoriteButtonsONFull" },
        { "btnFavoriteButtonsONOFF", 0, "btnFavoriteButtonsOFFFull" },
        { "btnTabDirectionAfterClose", 1, "btnTabDirectionAfterCloseLEFTFull" },
        { "btnTabDirectionAfterClose", 0, "btnTabDirectionAfterCloseRIGHTFull" },
        { "btnNext1", 1, "btnAllow1Waiting" },
        { "btnNext1", 0, "btnAllow1" },
        { "btnHistoryType", 1, "btnHistoryTypeVisited" },
        { "btnHistoryType", 2, "btnHistoryTypeTyped" },
        { "btnHistoryType", 3, "btnHistoryTypeChrono" },
        { "btnGesturesONOFF", 1, "btnGesturesOn" },
        { "btnBack", 0, "" },
    };
    for (const auto &[control, tag, look] : cases)
        EXPECT_EQ(TemplateForButton(QLatin1String(control), tag), QLatin1String(look)) << control << " " << tag;
}
