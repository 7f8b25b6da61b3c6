/*
 * Encodes a picture to JPEG in memory with libjpeg and, for a file, passes the finished bytes on
 * to be written. An empty array stands for a failed encoding, and WriteJpegFile stops on it before
 * the target is touched.
 */
#include "jpegfile.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFileInfo>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg's own error exit ends the program: ours jumps back to the encoder instead.
struct ErrorManager
{
    // Must stay the first member: the error exit gets a pointer to base and casts it back to
    // ErrorManager to reach jump.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

} // namespace

QByteArray EncodeJpeg(const QImage &imageIn, int quality)
{
    if (imageIn.isNull())
        return {};
    // Three bytes per pixel in the order R, G, B, as input_components and JCS_RGB declare below.
    const QImage image = imageIn.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<ErrorManager *>(c->err)->jump, 1); };
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // QImage pads rows to four bytes (5 pixels take 16 bytes, not 15), so each row's start is
        // asked for. jpeg_write_scanlines advances next_scanline.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

bool WriteJpegFile(const QImage &image, const QString &path, int quality)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray bytes = EncodeJpeg(image, quality);
    return !bytes.isEmpty() && writeFileAtomically(path, bytes);
}
