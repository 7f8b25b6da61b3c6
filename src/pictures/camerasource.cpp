/*
 * Lists cameras and takes single pictures through a table of functions from a module loaded on
 * demand; both calls fetch the table first and return an empty result without it.
 */
#include "camerasource.h"

#include "platform/loadablemodule.h"
#include "platform/multimedia/multimediatable.h"

#include <QtGlobal>

namespace CameraSource {

namespace {

// Qt Multimedia, loaded the first time cameras are asked for.
const MultimediaModule::Table *Module(QString *error)
{
    return PlatformModules::table<MultimediaModule::Table>(MultimediaModule::kName, error);
}

} // namespace

QList<TCamera> Cameras(QString *error)
{
    // The reason goes into a local string so that the warning can print it even when the caller
    // passes no `error`.
    QString why;
    const auto *module = Module(&why);
    if (!module) {
        qWarning("Cameras cannot be listed: %s", qPrintable(why));
        if (error)
            *error = why;
        return {};
    }
    QList<TCamera> cameras;
    for (const MultimediaModule::Camera &camera : module->cameras())
        cameras << TCamera { camera.id, camera.description + QStringLiteral(" (camera)") };
    return cameras;
}

QImage Acquire(const QByteArray &id, QString *error)
{
    const auto *module = Module(error);
    if (!module)
        return QImage();
    return module->capture(id, error);
}

} // namespace CameraSource
