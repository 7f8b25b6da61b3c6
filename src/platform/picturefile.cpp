#include "picturefile.h"

#include <QFileInfo>
#include <QImageReader>

QImage ReadPictureFile(const QString &fileName, const QByteArray &format, const QSize &scaledSize)
{
    const QByteArray named = format.isEmpty() ? QFileInfo(fileName).suffix().toLower().toLatin1() : format.toLower();
    QImage image;
    if (!named.isEmpty()) {
        QImageReader reader(fileName, named);
        reader.setAutoDetectImageFormat(false);
        if (scaledSize.isValid())
            reader.setScaledSize(scaledSize);
        if (reader.read(&image))
            return image;
    }
    QImageReader byContent(fileName);
    if (scaledSize.isValid())
        byContent.setScaledSize(scaledSize);
    byContent.read(&image);
    return image;
}
