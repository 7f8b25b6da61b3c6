#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reads a picture file (a resource path too) with the reader of the format it names, `format` or
// else the file name's suffix; only a file that reader cannot read is handed to every reader Qt
// has, which tells the format by the file's content. Qt's own look-up asks every image format
// plug-in whether it takes a format none of them claims (PNG, BMP: Qt reads those itself), and so
// loads them all (TIFF, WebP, MNG and the libraries they need, about 1 MiB of the process) for
// the first picture it reads. A valid `scaledSize` has the reader scale the picture to it as it
// reads (an icon file gives the image nearest that size).
QImage ReadPictureFile(const QString &fileName, const QByteArray &format = {}, const QSize &scaledSize = {});
