#include "camerasource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>

namespace CameraSource {

QList<TCamera> Cameras()
{
    QList<TCamera> cameras;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        cameras << TCamera { device.id(), device.description() + QStringLiteral(" (camera)") };
    return cameras;
}

QImage Acquire(const QByteArray &id, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    QCameraDevice device;
    for (const QCameraDevice &d : QMediaDevices::videoInputs())
        if (d.id() == id)
            device = d;
    if (device.isNull())
        return fail(QStringLiteral("The camera is no longer connected."));

    QCamera camera(device);
    QImageCapture capture;
    QMediaCaptureSession session;
    session.setCamera(&camera);
    session.setImageCapture(&capture);
    QImage picture;
    QString failure;
    bool asked = false;
    QEventLoop wait;
    auto ask = [&] {
        if (!asked && capture.isReadyForCapture()) {
            asked = true;
            capture.capture();
        }
    };
    QObject::connect(&capture, &QImageCapture::imageCaptured, &wait, [&](int, const QImage &image) {
        picture = image;
        wait.quit();
    });
    QObject::connect(&capture, &QImageCapture::errorOccurred, &wait,
                     [&](int, QImageCapture::Error, const QString &text) {
                         failure = text;
                         wait.quit();
                     });
    QObject::connect(&camera, &QCamera::errorOccurred, &wait, [&](QCamera::Error, const QString &text) {
        failure = text;
        wait.quit();
    });
    QObject::connect(&capture, &QImageCapture::readyForCaptureChanged, &wait, [&](bool) { ask(); });
    // A camera that never gets ready or never delivers is given up on.
    QTimer::singleShot(15000, &wait, [&] {
        failure = QStringLiteral("The camera gave no picture in time.");
        wait.quit();
    });
    camera.start();
    ask();
    wait.exec();
    camera.stop();
    if (picture.isNull())
        return fail(failure.isEmpty() ? QStringLiteral("The camera gave no picture.") : failure);
    return picture;
}

} // namespace CameraSource
