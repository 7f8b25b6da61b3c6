#include "sanecapture.h"

#include "foundation/messagedlg.h"
#include "pictures/camerasource.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <sane/sane.h>

#include <vector>

namespace SaneSource {

namespace {

// sane_init and sane_exit around one use.
struct TSaneSession
{
    bool ok = false;
    TSaneSession() { ok = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~TSaneSession()
    {
        if (ok)
            sane_exit();
    }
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
    const int index = x * channels + c;
    if (depth == 1)
        return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255; // 1 is black
    if (depth == 16)
        return line[index * 2 + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)];
    return line[index];
}

} // namespace

QList<TDevice> Devices(QString *error)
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
    for (int i = 0; list[i]; ++i) {
        const SANE_Device *d = list[i];
        found << TDevice { QString::fromLocal8Bit(d->name),
                           QStringLiteral("%1 %2 (%3)")
                               .arg(QString::fromLocal8Bit(d->vendor), QString::fromLocal8Bit(d->model),
                                    QString::fromLocal8Bit(d->type)) };
    }
    return found;
}

QImage Acquire(const QString &name, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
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
    sane_cancel(handle);
    sane_close(handle);
    if (threePass && why.isEmpty() && !rgb.empty()) {
        picture = QImage(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            memcpy(picture.scanLine(y), rgb.data() + size_t(y) * size_t(width) * 3, size_t(width) * 3);
    }
    if (!why.isEmpty())
        return fail(why);
    return picture;
}

} // namespace SaneSource

TfrmTwainCapture::TfrmTwainCapture(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTwainCapture"));
    setWindowTitle(QStringLiteral("Capture Webcam, Digital Camera, Scanner, etc."));
    resize(406, 382);
    auto *outer = new QVBoxLayout(this);
    btnSelectTwainSource = new QPushButton(QStringLiteral("Select source for image capture..."), this);
    btnSelectTwainSource->setObjectName(QStringLiteral("btnSelectTwainSource"));
    outer->addWidget(btnSelectTwainSource);
    // The picture area shows the picture at its own size; a larger one is seen from its top left.
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("pnlCapture"));
    imageCaptured = new QLabel(area);
    imageCaptured->setObjectName(QStringLiteral("imageCaptured"));
    imageCaptured->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setWidget(imageCaptured);
    area->setMinimumSize(315, 240);
    outer->addWidget(area, 1);
    auto *buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Discard"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    connect(btnSelectTwainSource, &QPushButton::clicked, this, &TfrmTwainCapture::btnSelectTwainSourceClick);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTwainCapture::btnSelectTwainSourceClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    // Scanners first, then the cameras (their names are the cameras' ids).
    QList<SaneSource::TDevice> devices = SaneSource::Devices(&error);
    const qsizetype scanners = devices.size();
    for (const CameraSource::TCamera &camera : CameraSource::Cameras())
        devices << SaneSource::TDevice { QString::fromUtf8(camera.id), camera.label };
    QApplication::restoreOverrideCursor();
    if (devices.isEmpty()) {
        SimpleCorvalWarningMessage(QStringLiteral("Can't find any capture sources"),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    int chosen = 0;
    if (devices.size() > 1) {
        QStringList labels;
        for (const SaneSource::TDevice &d : devices)
            labels << d.label;
        ModalRequest request;
        request.kind = QStringLiteral("choice");
        request.title = QStringLiteral("Select Source");
        request.options = labels;
        const ModalAnswer answer = ModalSeam::run(request, [&] {
            ModalAnswer a;
            bool ok = false;
            const QString label =
                QInputDialog::getItem(this, request.title, QStringLiteral("Source:"), labels, 0, false, &ok);
            a.result = ok ? QDialog::Accepted : QDialog::Rejected;
            a.index = ok ? int(labels.indexOf(label)) : -1;
            return a;
        });
        if (answer.index < 0 || answer.index >= devices.size())
            return;
        chosen = answer.index;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage picture = chosen < scanners ? SaneSource::Acquire(devices.at(chosen).name, &error)
                                             : CameraSource::Acquire(devices.at(chosen).name.toUtf8(), &error);
    QApplication::restoreOverrideCursor();
    if (picture.isNull()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rNo picture came from ") + devices.at(chosen).label +
                                       QStringLiteral(":\r") + error,
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    Captured = picture;
    bAcquired = true;
    imageCaptured->setPixmap(QPixmap::fromImage(picture));
    imageCaptured->resize(picture.size());
}
