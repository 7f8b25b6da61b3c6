#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The pictures the shared controls show (tab backgrounds, close image, check boxes, trust and
// RediZevu indicators, favourite-button handles, the default page icon), by the name of the
// main window's picture holder that carries them: "imageTabClose11x11", "ImageJUNGLEBitmap"...
// They are PNG files built into the program as resources. An unknown name gives a null pixmap.
QPixmap ControlPicture(const QString &name);

// Every picture name there is, for the gallery and for tests.
QStringList ControlPictureNames();
