#include "picturefile.h"

#include <QFileInfo>
#include <QImageReader>

QImage ReadPictureFile(const QString &fileName, const QByteArray &format, const QSize &scaledSize)
{
    const auto read = [&scaledSize](QImageReader &reader) {
        if (scaledSize.isValid())
            reader.setScaledSize(scaledSize);
        QImage image;
        reader.read(&image);
        return image;
    };
    const QByteArray named = format.isEmpty() ? QFileInfo(fileName).suffix().toLower().toLatin1() : format.toLower();
    if (!named.isEmpty()) {
        QImageReader reader(fileName, named);
        reader.setAutoDetectImageFormat(false);
        const QImage image = read(reader);
        // A file that is not there is not looked for a second time.
        if (!image.isNull() || reader.error() == QImageReader::FileNotFoundError)
            return image;
    }
    QImageReader byContent(fileName);
    return read(byContent);
}
