// Picture files as the program reads them (the picture viewer, the editor's pictures, the
// icons of sites and buttons), by the reader of the format the name or the caller gives, else
// by their content.
//
// Input: one byte of flags (0 to 3: the format, from a list of those Qt reads, or none; 4: the
// format is handed over rather than named by the file's suffix; 5 and 6: the size the picture is
// scaled to as it is read: none, 16 x 16, 1 x 1 or 300 x 40), then the file's bytes.
// Invariants: a picture read has a size, within Qt's limit of what a reader may claim; scaled
// as it is read, it has the size asked for (an icon file gives its image nearest that size).

#include "fuzzapp.h"
#include "fuzzsupport.h"

#include "platform/picturefile.h"

#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::guiApp();
    const Fuzz::Flagged in = Fuzz::flagged(Fuzz::bytes(data, size));
    static const char *const formats[16] = { "",    "png", "jpg", "gif", "bmp",  "ico", "cur", "xpm",
                                             "xbm", "ppm", "pgm", "tga", "webp", "tif", "mng", "wbmp" };
    const QByteArray format = formats[in.flags & 15];
    const bool handedOver = in.flag(4);
    static const QSize sizes[4] = { QSize(), QSize(16, 16), QSize(1, 1), QSize(300, 40) };
    const QSize scaled = sizes[(in.flags >> 5) & 3];
    const QString name = handedOver || format.isEmpty() ? QStringLiteral("picture")
                                                        : QStringLiteral("picture.") + QString::fromLatin1(format);
    const QString path = Fuzz::scratchFile(name, in.rest);

    const QImage image = ReadPictureFile(path, handedOver ? format : QByteArray(), scaled);
    if (image.isNull())
        return 0;
    FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    FUZZ_CHECK(image.sizeInBytes() <= qint64(QImageReader::allocationLimit()) * 1024 * 1024);
    const bool icon = in.rest.startsWith(QByteArray("\0\0\1\0", 4)) || in.rest.startsWith(QByteArray("\0\0\2\0", 4));
    if (scaled.isValid() && !icon)
        FUZZ_CHECK(image.size() == scaled);
    return 0;
}
