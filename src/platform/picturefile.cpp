/*
 * Fetches a picture's bytes, then decodes them, and records both steps in one PictureRead.
 * Resource paths are opened directly; other paths pass through readOutsideFile and its size limit.
 * A file that cannot be read is reported in `file` and `problem`, while bytes that do not decode
 * leave `file` at Read and `image` null.
 */
#include "picturefile.h"

#include "platform/atomicfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

bool IsResource(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char(':'));
}

} // namespace

PictureRead ReadPicture(const QString &fileName, const QByteArray &format, const QSize &scaledSize)
{
    PictureRead result;
    QByteArray bytes;
    if (IsResource(fileName)) {
        // The program's own pictures, compiled into it.
        QFile resource(fileName);
        if (!resource.open(QIODevice::ReadOnly)) {
            result.file = FileRead::Missing;
            result.problem = fileReadProblem({ result.file, {} }, kMaxPictureFileBytes);
            return result;
        }
        bytes = resource.readAll();
    } else {
        FileRead file = readOutsideFile(fileName, kMaxPictureFileBytes);
        result.file = file.outcome;
        if (!file.ok()) {
            result.problem = fileReadProblem(file, kMaxPictureFileBytes);
            return result;
        }
        bytes = std::move(file.bytes);
    }
    result.file = FileRead::Read;
    result.fileBytes = bytes.size();

    // Each attempt sets up its own buffer and reader over the same bytes, so the second starts at
    // the first byte whatever the first consumed.
    const auto read = [&](const QByteArray &named) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, named);
        if (!named.isEmpty())
            reader.setAutoDetectImageFormat(false);
        if (scaledSize.isValid())
            reader.setScaledSize(scaledSize);
        // A reader that fails part of the way may leave the picture it began, its rows not read
        // yet holding whatever the memory held: no picture then.
        QImage image;
        if (reader.read(&image)) {
            result.image = image;
            result.format = reader.format().toLower();
        }
        return !result.image.isNull();
    };
    // "photo.JPG" gives "jpg". Without a format or suffix the content alone decides.
    const QByteArray named = format.isEmpty() ? QFileInfo(fileName).suffix().toLower().toLatin1() : format.toLower();
    if (!named.isEmpty() && read(named))
        return result;
    // The outcome needs no test: on failure the image simply stays null.
    read({});
    return result;
}

QImage ReadPictureFile(const QString &fileName, const QByteArray &format, const QSize &scaledSize)
{
    return ReadPicture(fileName, format, scaledSize).image;
}
