#include "platform/picturefile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

QImage sample()
{
    QImage image(24, 12, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200));
    image.setPixelColor(3, 4, QColor(250, 20, 30));
    return image;
}

// The sample as a PNG file's bytes, written without Qt's image writer, which would load the image
// format plug-ins itself.
const QByteArray kSamplePng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAABgAAAAMCAYAAAB4MH11AAAAH0lEQVR42mPgqjjxn5aYYdQCkiz4JSI3GkSjFoxECwButJIh7wOIqQAAAABJRU5ErkJggg==");

bool writeSample(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(kSamplePng) == kSamplePng.size();
}

bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

// Each case is its own process (ctest runs the tests one by one), so the check of the loaded
// plug-ins sees only what this case read.
TEST(PictureFile, APngReadByItsNameLoadsNoImageFormatPlugin)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("strip.png"));
    const QString dat = dir.filePath(QStringLiteral("strip.dat"));
    ASSERT_TRUE(writeSample(png));
    ASSERT_TRUE(writeSample(dat));
    EXPECT_EQ(ReadPictureFile(png).convertToFormat(QImage::Format_ARGB32), sample());
    EXPECT_EQ(ReadPictureFile(dat, "PNG").convertToFormat(QImage::Format_ARGB32), sample());
    EXPECT_FALSE(imagePluginLoaded());
}

TEST(PictureFile, AFileWhoseNameGivesTheWrongFormatIsReadByItsContent)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray format;
    } cases[] = { { "picture.ico", {} }, { "picture.bmp", {} }, { "picture.dat", "ico" }, { "picture", {} } };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(writeSample(path)) << c.name;
        EXPECT_EQ(ReadPictureFile(path, c.format).convertToFormat(QImage::Format_ARGB32), sample()) << c.name;
    }
}

TEST(PictureFile, TheScaledSizeAndAMissingOrDamagedFile)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(writeSample(png));
    EXPECT_EQ(ReadPictureFile(png, {}, QSize(12, 6)).size(), QSize(12, 6));

    EXPECT_TRUE(ReadPictureFile(dir.filePath(QStringLiteral("none.png"))).isNull());
    const QString damaged = dir.filePath(QStringLiteral("damaged.png"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not a picture");
    file.close();
    EXPECT_TRUE(ReadPictureFile(damaged).isNull());
}

// A file whose header promises more than it holds is no picture: a reader that fails part of the
// way left the picture it had begun, with rows of whatever the memory held, and that was shown.
TEST(PictureFile, APictureCutShortIsNoPicture)
{
    QTemporaryDir dir;
    const QByteArray cutPpm = "P6\n40 40\n255\n" + QByteArray(100, '\x7f');
    const QByteArray cutPgm = "P5\n2 2\n65535\n\x01\x02\x03";
    const struct
    {
        const char *name;
        QByteArray format;
        QByteArray bytes;
        QSize scaled;
    } cases[] = {
        { "cut.ppm", {}, cutPpm, {} },
        { "cut.dat", "ppm", cutPpm, {} },
        { "cut", {}, cutPpm, {} },
        { "cut.pgm", {}, cutPgm, QSize(16, 16) },
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.bytes) == c.bytes.size()) << c.name;
        file.close();
        EXPECT_TRUE(ReadPictureFile(path, c.format, c.scaled).isNull()) << c.name;
    }
}
