#pragma once

#include <QPixmap>
#include <QString>

class TImage;

// The pictures of the layer buttons (layer pictures and the edges between the buttons, full
// size and "Reduced") and of the floating tab-button panel (dormant, hot and disabled looks of
// its buttons, the move buttons, the padlock glyph), by the name of the picture holder that
// carries them on the main window ("imageActiveLayer", "imageBackHot", ...). They are drawn
// once, on first use. An unknown name gives a null pixmap.
QPixmap SlotPicture(const QString &name);

// Shows the picture of that name in a picture holder and records the name there (nothing for
// no holder).
void setPicture(TImage *image, const QString &name);
