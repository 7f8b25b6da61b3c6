#pragma once

#include "platform/jpegfile.h"

#include <QImage>
#include <QString>

// The pictures CorvalKindlemaster makes of one captured page, written where the browser looks
// for them: the page picture (thumbnail stem + ".jpg", 684 x 384, JPEG quality 70) unless the
// browser said its picture is current, and for a browser slot 1..32 the 57 x 32 tab-button
// picture "tempthumb" + slot + ".bmp" with the slot's site icon set in. Each file is written
// to a temporary name and renamed over the old one, so the browser never reads half a picture.
struct TThumbJob
{
    int slot = 0; // 0: a link preview (page picture only)
    bool previewCurrent = false; // no page picture wanted
    QString url;
    QString thumbDir; // the user's thumbnail folder, ending in "/"
    QImage capture; // the captured page, 800 x 580 (white where the page did not reach)
};

// Writes the job's files; TRUE when every file wanted was written.
bool WriteThumbnailFiles(const TThumbJob &job);

// Bilinear resampling in 16.16 fixed point of a 24-bit picture to `width` x `height` (the same
// size gives a copy).
QImage SmoothResample(const QImage &source, int width, int height);
