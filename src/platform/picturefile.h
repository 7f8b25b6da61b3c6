#pragma once

#include "platform/atomicfile.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The largest picture file read: a longer one is refused unread. Qt's readers refuse a picture
// of more pixels than 128 MB hold anyway (QImageReader::allocationLimit()), which every file
// format but a wasteful one stores in fewer bytes.
inline constexpr qint64 kMaxPictureFileBytes = 128 * 1024 * 1024;

// A picture file as read, and why there is no picture when there is none.
struct PictureRead
{
    QImage image;
    QByteArray format; // the format of the reader that read it, lower case ("png", "jpeg")
    qint64 fileBytes = 0; // the file's length (0 when it was not read)
    FileRead::Outcome file = FileRead::Failed; // how reading the file went
    QString problem; // why the file was not read, in words for the user (fileReadProblem), else ""
    // The file was there but is not read: no regular file, or longer than the limit.
    bool refused() const { return file == FileRead::NotRegular || file == FileRead::TooLarge; }
};

// Reads a picture file (a resource path too) with the reader of the format it names, `format` or
// else the file name's suffix; only a file that reader cannot read is handed to every reader Qt
// has, which tells the format by the file's content. Qt's own look-up asks every image format
// plug-in whether it takes a format none of them claims (PNG, BMP: Qt reads those itself), and so
// loads them all (TIFF, WebP, MNG and the libraries they need, about 1 MiB of the process) for
// the first picture it reads. A valid `scaledSize` has the reader scale the picture to it as it
// reads (an icon file gives the image nearest that size).
// The file is read as a file from outside (readOutsideFile): only a regular file of at most
// kMaxPictureFileBytes, opened without waiting; anything else is refused with its reason.
PictureRead ReadPicture(const QString &fileName, const QByteArray &format = {}, const QSize &scaledSize = {});
// The picture alone; null when there is none.
QImage ReadPictureFile(const QString &fileName, const QByteArray &format = {}, const QSize &scaledSize = {});
