#pragma once

#include <QImage>
#include <QString>

// The one-click picture effects of a page picture's menu, on plain pictures.
namespace QuickEffects {

// The menu items the effects belong to.
bool IsQuickEffect(const QString &item);
// The picture with the effect of `item` applied (rotations, mirror, enlarge, reduce, sharpen,
// brighten); a null picture for an item that is no quick effect or a picture that is null.
QImage Apply(const QString &item, const QImage &picture);
// Mirrors a picture left to right (column j swaps with width - 1 - j; an odd width's middle
// column stays).
QImage MirrorHorizontal24(const QImage &picture);
// The size a page shows the edited picture at, from the size it showed the picture at: turned
// pictures swap width and height, enlarged and reduced ones scale both.
QSize ShownSizeAfter(const QString &item, const QSize &shown);

} // namespace QuickEffects
