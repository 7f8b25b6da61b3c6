#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG by libjpeg at the quality asked for (1-100; Qt's writer ignores the program's quality
// rules). A picture libjpeg refuses gives an empty result, never an ended program.
QByteArray EncodeJpeg(const QImage &image, int quality);
// The picture as a JPEG file at `path`, written whole or not at all (the old file stays when the
// writing fails); the folder is made when missing.
bool WriteJpegFile(const QImage &image, const QString &path, int quality);
