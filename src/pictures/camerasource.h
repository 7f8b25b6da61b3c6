#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Cameras and webcams through Qt Multimedia (the module "multimedia", loaded on first use).
namespace CameraSource {

struct TCamera
{
    QByteArray id; // the device's id
    QString label; // its description for the user
};
// The cameras the system offers (empty when it offers none, or with *error set when Qt
// Multimedia cannot be loaded).
QList<TCamera> Cameras(QString *error = nullptr);
// One picture from the camera `id`; a null picture when none came (`error` says why).
QImage Acquire(const QByteArray &id, QString *error = nullptr);

} // namespace CameraSource
