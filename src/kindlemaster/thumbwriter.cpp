/*
 * Turns one captured page into up to two picture files in the user's thumbnail folder.
 * WriteThumbnailFiles steers the work: for a browser slot the capture is cropped and framed,
 * shrunk by SmoothResample, given the site icon and written as BMP, while the page picture is
 * framed at its full size and written as JPEG. Both start from the same unchanged capture, and a
 * failure of the first does not stop the second.
 */
#include "thumbwriter.h"

#include "foundation/thumbnails.h"
#include "platform/atomicfile.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

namespace {

// A white picture of the given size with the capture drawn at (1,1): its top row and left column
// stay white.
QImage framedCopy(const QImage &capture, int width, int height)
{
    QImage out(width, height, QImage::Format_RGB888);
    out.fill(Qt::white);
    QPainter p(&out);
    // Nothing is scaled here: the painter clips what does not fit, so a 684 x 384 picture keeps
    // the top left 683 x 383 pixels of the capture.
    p.drawImage(1, 1, capture);
    return out;
}

void drawSiteIcon(QImage &button, const QString &iconPath)
{
    QImage icon(iconPath);
    // Without a readable icon the button picture goes out plain, and that does not count as a
    // failure.
    if (icon.isNull())
        return;
    QPainter p(&button);
    // A black frame, a white box, and the 16 x 16 icon inside it.
    p.fillRect(QRect(QPoint(37, 12), QPoint(56, 32)), Qt::black);
    // QRect takes both corners as inside, so this box is 18 x 18 and leaves the icon a white
    // margin of one pixel.
    p.fillRect(QRect(QPoint(38, 13), QPoint(55, 30)), Qt::white);
    p.drawImage(QRect(39, 14, 16, 16), icon);
}

} // namespace

QImage SmoothResample(const QImage &sourceIn, int width, int height)
{
    const QImage source = sourceIn.convertToFormat(QImage::Format_RGB888);
    if (source.width() == width && source.height() == height)
        return source.copy();
    QImage target(width, height, QImage::Format_RGB888);
    if (source.isNull() || width <= 0 || height <= 0)
        return QImage();
    // The step is in 1/65536 of a source pixel: 228 to 57 columns gives 260994, about 3.98, so
    // target column 1 blends source columns 3 and 4.
    const qint64 xStep = (qint64(source.width() - 1) * 65536 + width / 2) / width;
    const qint64 yStep = (qint64(source.height() - 1) * 65536 + height / 2) / height;
    const int lastRow = source.height() - 1;
    const int lastCol = source.width() - 1;
    for (int y = 0; y < height; ++y) {
        const qint64 sy = y * yStep;
        const int r = int(sy >> 16);
        const uchar *upper = source.constScanLine(qMin(r, lastRow));
        const uchar *lower = source.constScanLine(qMin(r + 1, lastRow));
        const qint64 fy = sy & 65535;
        const qint64 wTop = 65536 - fy;
        const qint64 wBottom = fy + 1;
        uchar *out = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const qint64 sx = x * xStep;
            const int c = qMin(int(sx >> 16), lastCol);
            const int c1 = qMin(c + 1, lastCol);
            const qint64 fx = sx & 65535;
            const qint64 topRight = (fx * wTop + 32768) / 65536;
            // Taken as the remainder, so rounding cannot make the pair add up to anything but
            // wTop.
            const qint64 topLeft = wTop - topRight;
            const qint64 bottomRight = (fx * wBottom + 32768) / 65536;
            const qint64 bottomLeft = wBottom - bottomRight;
            for (int k = 0; k < 3; ++k) {
                const qint64 v = (topLeft * upper[c * 3 + k] + topRight * upper[c1 * 3 + k] +
                                  bottomLeft * lower[c * 3 + k] + bottomRight * lower[c1 * 3 + k]) >>
                    16;
                out[x * 3 + k] = uchar(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
        }
    }
    return target;
}

bool WriteThumbnailFiles(const TThumbJob &job)
{
    bool ok = true;
    if (job.slot >= 1 && job.slot <= 32) {
        const QImage small = framedCopy(job.capture, kPreviewWidth / 3, kPreviewHeight / 3);
        QImage button = SmoothResample(small, kButtonThumbWidth, kButtonThumbHeight);
        drawSiteIcon(button, job.thumbDir + QStringLiteral("recentfav%1.ico").arg(job.slot));
        QByteArray bmp;
        QBuffer out(&bmp);
        out.open(QIODevice::WriteOnly);
        ok = button.save(&out, "BMP") &&
            writeFileAtomically(job.thumbDir + TempThumbFileName(job.slot), bmp, LinkAtTarget::ReplaceLink);
    }
    if (!job.previewCurrent) {
        const QImage preview = framedCopy(job.capture, kPreviewWidth, kPreviewHeight);
        const QByteArray jpeg = EncodeJpeg(preview, 70);
        // The old result stands last so that a failed button picture does not stop this write, yet
        // still makes the answer false.
        ok = !jpeg.isEmpty() &&
            writeFileAtomically(ThumbPicturePath(job.thumbDir, job.url), jpeg, LinkAtTarget::ReplaceLink) && ok;
    }
    return ok;
}
