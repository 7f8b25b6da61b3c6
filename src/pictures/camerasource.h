#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Cameras and webcams through Qt Multimedia.
namespace CameraSource {

struct TCamera
{
    QByteArray id; // the device's id
    QString label; // its description for the user
};
// The cameras the system offers (empty when it offers none).
QList<TCamera> Cameras();
// One picture from the camera `id`; a null picture when none came (`error` says why).
QImage Acquire(const QByteArray &id, QString *error = nullptr);

} // namespace CameraSource
