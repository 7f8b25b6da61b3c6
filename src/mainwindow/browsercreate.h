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
// Loads a strip of frames (a PNG file) into an image list, every frame or only the first; FALSE
// when it cannot be read. A file read ahead is taken from that reading, once; any later load
// reads the file again.
bool LoadImageListStrip(TImageList *list, const QString &fileName, bool allFrames = true);
// Gives a busy-animation list that holds only its first frame (the strip of a control-panel
// mode the window did not start in) all the frames of its strip in the user's data folder.
void CompleteAnimationStrip(TImageList *list);
// Starts reading the window's busy-animation strips from the user's data folder on a thread of
// their own, so that the window's build finds them decoded. The first picture a process decodes
// also sets up its picture readers, which takes longer than the strips themselves.
void ReadAnimationStripsAhead(const QString &kvdatFolder);
