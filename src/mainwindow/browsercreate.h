#pragma once

#include <QRect>
#include <QStringList>

class QString;
class TImageList;
class TImgBtn;

// The helpers of the window's creation and show (browsercreate.cpp), on plain values and single
// controls.

// The same-pictures routine: the button's pictures made again from its current look.
void MakeSamePictures(TImgBtn *button);
// The names of the image buttons that get the same-pictures treatment, in order.
const QStringList &SamePictureButtonNames();
// Default place and size on a screen of that size with that task-bar allowance (-1 when it could
// not be read).
QRect DefaultWindowGeometry(int screenWidth, int screenHeight, int taskbarAllowance);
// Loads a strip of frames (a PNG file) into an image list; FALSE when it cannot be read.
bool LoadImageListStrip(TImageList *list, const QString &fileName);
