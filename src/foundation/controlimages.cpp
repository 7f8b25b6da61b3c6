/*
 * Serves pictures by name from PNG resources, decoding each name once and answering later calls
 * from a cache held for the program's life.
 */
#include "controlimages.h"

#include "platform/picturefile.h"

#include <QDir>
#include <QHash>

static void initControlImagesResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(controlimages);
        return true;
    }();
    Q_UNUSED(done);
}

QPixmap ControlPicture(const QString &name)
{
    initControlImagesResource();
    static QHash<QString, QPixmap> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    const QPixmap pixmap = QPixmap::fromImage(ReadPictureFile(QStringLiteral(":/controls/%1.png").arg(name)));
    // A null pixmap is cached too, so an unknown name is looked up only once.
    cache.insert(name, pixmap);
    return pixmap;
}

QStringList ControlPictureNames()
{
    initControlImagesResource();
    QStringList names;
    const QStringList files =
        QDir(QStringLiteral(":/controls")).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
    // Cuts the four characters of ".png".
    for (const QString &f : files)
        names << f.left(f.size() - 4);
    return names;
}
