// The scanner module: the calls into SANE behind ScannerTable.
#include "pictures/scannertable.h"

#include "platform/loadablemodule.h"

#include <QSysInfo>

#include <sane/sane.h>

#include <cstring>
#include <vector>

namespace SaneSource {

namespace {

// sane_init and sane_exit around one use.
struct TSaneSession
{
    // Stays false when sane_init fails; the destructor then leaves sane_exit out.
    bool ok = false;
    TSaneSession() { ok = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~TSaneSession()
    {
        if (ok)
            sane_exit();
    }
    // A copy would call sane_exit a second time for one sane_init.
    TSaneSession(const TSaneSession &) = delete;
    TSaneSession &operator=(const TSaneSession &) = delete;
};

QString statusText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// Reads one frame whole.
bool readFrame(SANE_Handle handle, std::vector<unsigned char> &bytes, SANE_Status *last)
{
    unsigned char buffer[32768];
    for (;;) {
        SANE_Int got = 0;
        // A read may deliver fewer bytes than the buffer holds, so got says how much to append.
        // SANE_STATUS_EOF marks the end of the frame and is the success exit; last is written on
        // the failure exit alone.
        const SANE_Status status = sane_read(handle, buffer, sizeof buffer, &got);
        if (status == SANE_STATUS_EOF)
            return true;
        if (status != SANE_STATUS_GOOD) {
            *last = status;
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

// The sample of channel `c` of pixel `x` in a line of `depth` bits per sample and `channels`
// samples per pixel, as 0..255.
int sample(const unsigned char *line, int x, int c, int channels, int depth)
{
    // The index counts samples, not bytes. At one bit, index 10 lies in byte 1 under the mask 0x80
    // >> 2 = 0x20. At 16 bits, index 5 takes bytes 10 and 11 in the machine's byte order, and the
    // high one is kept: byte 11 on a little-endian machine, otherwise byte 10.
    const int index = x * channels + c;
    if (depth == 1)
        return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255; // 1 is black
    if (depth == 16)
        return line[index * 2 + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)];
    return line[index];
}

} // namespace

QList<TDevice> devices(QString *error)
{
    QList<TDevice> found;
    TSaneSession session;
    if (!session.ok) {
        if (error)
            *error = QStringLiteral("SANE could not start");
        return found;
    }
    const SANE_Device **list = nullptr;
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD || !list) {
        if (error)
            *error = statusText(status);
        return found;
    }
    // The list ends in a null pointer and belongs to SANE, so the strings are converted to
    // QStrings while the session is open. With no device the result is empty and error stays
    // untouched.
    for (int i = 0; list[i]; ++i) {
        const SANE_Device *d = list[i];
        found << TDevice { QString::fromLocal8Bit(d->name),
                           QStringLiteral("%1 %2 (%3)")
                               .arg(QString::fromLocal8Bit(d->vendor), QString::fromLocal8Bit(d->model),
                                    QString::fromLocal8Bit(d->type)) };
    }
    return found;
}

QImage acquire(const QString &name, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    // Must outlive the handle: sane_close has to run before this object's destructor calls
    // sane_exit.
    TSaneSession session;
    if (!session.ok)
        return fail(QStringLiteral("SANE could not start"));
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(name.toLocal8Bit().constData(), &handle);
    if (status != SANE_STATUS_GOOD)
        return fail(statusText(status));
    QImage picture;
    QString why;
    std::vector<unsigned char> rgb; // three-pass sources fill one channel a frame
    int width = 0;
    int height = 0;
    bool threePass = false;
    // Each pass reads one frame. Failures set why and break instead of returning, so that
    // sane_cancel and sane_close still run for the open handle.
    for (;;) {
        status = sane_start(handle);
        if (status != SANE_STATUS_GOOD) {
            why = statusText(status);
            break;
        }
        SANE_Parameters p {};
        status = sane_get_parameters(handle, &p);
        if (status != SANE_STATUS_GOOD) {
            why = statusText(status);
            break;
        }
        std::vector<unsigned char> bytes;
        SANE_Status readStatus = SANE_STATUS_GOOD;
        if (!readFrame(handle, bytes, &readStatus)) {
            why = statusText(readStatus);
            break;
        }
        const int lineBytes = p.bytes_per_line;
        // Without a line count from the source, the height follows from the data: 1000 bytes at
        // 100 a line make 10 lines, and an incomplete last line is dropped.
        const int lines = p.lines > 0 ? p.lines : (lineBytes > 0 ? int(bytes.size() / size_t(lineBytes)) : 0);
        if (lineBytes <= 0 || lines <= 0 || p.pixels_per_line <= 0 ||
            bytes.size() < size_t(lineBytes) * size_t(lines)) {
            why = QStringLiteral("the source sent no picture");
            break;
        }
        width = p.pixels_per_line;
        height = lines;
        if (p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB) {
            const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
            picture = QImage(width, height, QImage::Format_RGB888);
            for (int y = 0; y < height; ++y) {
                const unsigned char *line = bytes.data() + size_t(y) * size_t(lineBytes);
                uchar *out = picture.scanLine(y);
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        out[x * 3 + c] = uchar(sample(line, x, channels == 3 ? c : 0, channels, p.depth));
            }
        } else {
            // One colour a frame: red, green, blue.
            threePass = true;
            const int c = p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2;
            // Allocated at the first colour frame only, because each later frame adds its channel
            // to what is already there.
            if (rgb.empty())
                rgb.assign(size_t(width) * size_t(height) * 3, 0);
            for (int y = 0; y < height; ++y) {
                const unsigned char *line = bytes.data() + size_t(y) * size_t(lineBytes);
                for (int x = 0; x < width; ++x)
                    rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] =
                        uchar(sample(line, x, 0, 1, p.depth));
            }
        }
        if (p.last_frame)
            break;
    }
    // Runs after a complete picture as well as after a failure; SANE ends a scan with sane_cancel.
    sane_cancel(handle);
    sane_close(handle);
    if (threePass && why.isEmpty() && !rgb.empty()) {
        picture = QImage(width, height, QImage::Format_RGB888);
        // Copied line by line because rgb is packed while QImage pads its lines to four bytes: a
        // width of 5 takes 15 bytes in rgb and 16 in the picture.
        for (int y = 0; y < height; ++y)
            memcpy(picture.scanLine(y), rgb.data() + size_t(y) * size_t(width) * 3, size_t(width) * 3);
    }
    // A failure in a later frame also discards what earlier frames delivered.
    if (!why.isEmpty())
        return fail(why);
    return picture;
}

const ScannerTable table { sizeof(ScannerTable), &devices, &acquire };

} // namespace SaneSource

CORVALON_MODULE_TABLE(SaneSource::table)
