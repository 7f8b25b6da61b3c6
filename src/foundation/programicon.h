#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

// The programs' own icon, the globe of the browser's page pictures, drawn as a picture at each
// size a desktop asks for (never a small picture scaled up) and written as a scalable drawing.
namespace ProgramIcon {

// The sizes of square pictures the desktop's launchers, docks, task bars and window switchers
// look for in an icon theme: 16, 22, 24, 32, 48, 64, 128 and 256 pixels.
QList<int> Sizes();
// The icon drawn at `size` x `size` pixels, transparent around the globe.
QImage Picture(int size);
// The same drawing as an SVG document (scalable; 16 x 16 user units, shown at 256 pixels).
QByteArray Svg();
// An icon holding the picture of every size, for windows and the application.
QIcon Icon();

} // namespace ProgramIcon
