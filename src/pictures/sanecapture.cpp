/*
 * Lets the user take one picture from a scanner or a camera. The SaneSource functions fetch the
 * scanner module's function table on each call and pass the work on to it, or report why there is
 * none. The dialog joins scanners and cameras into one list, asks the user when there are several,
 * and uses the position in that list to decide which side acquires the picture. The result stays
 * in Captured, with bAcquired set, for the dialog's owner to read.
 */
#include "sanecapture.h"

#include "foundation/messagedlg.h"
#include "pictures/camerasource.h"
#include "platform/loadablemodule.h"
#include "platform/modalseam.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace SaneSource {

namespace {

// Null when the module gives no table; the reason is then in `error`. The three functions below go
// through here, so each of them copes with a missing module by itself.
const ScannerTable *module(QString *error)
{
    return PlatformModules::table<ScannerTable>("scanner", error);
}

} // namespace

bool Available(QString *error)
{
    // The reason is gathered in a local string first, so a caller may pass no `error`, and the
    // caller's text is changed only on failure.
    QString why;
    if (module(&why))
        return true;
    if (error)
        *error = QStringLiteral("Scanning is not available: ") + why;
    return false;
}

QList<TDevice> Devices(QString *error)
{
    QString why;
    const ScannerTable *t = module(&why);
    if (!t) {
        if (error)
            *error = QStringLiteral("Scanning is not available: ") + why;
        return {};
    }
    return t->devices(error);
}

QImage Acquire(const QString &name, QString *error)
{
    QString why;
    const ScannerTable *t = module(&why);
    if (!t) {
        if (error)
            *error = QStringLiteral("Scanning is not available: ") + why;
        return {};
    }
    return t->acquire(name, error);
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
    // The scroll area does not resize its widget unless told to, so the label keeps the size it is
    // given; a new picture needs a resize of the label to be seen whole.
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
    // Both buttons just end the dialog with a result; a picture that was taken already sits in
    // Captured by then.
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTwainCapture::btnSelectTwainSourceClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    // Scanners first, then the cameras (their names are the cameras' ids). Without the scanner
    // module the cameras can still be used, and the other way round; the user is told why no
    // scanner or no camera is listed.
    QString noScanning;
    QList<SaneSource::TDevice> devices;
    if (SaneSource::Available(&noScanning))
        devices = SaneSource::Devices(&error);
    // The border between the two kinds in the joined list. With two scanners and one camera,
    // positions 0 and 1 go to SaneSource and position 2 to CameraSource.
    const qsizetype scanners = devices.size();
    QString noCameras;
    for (const CameraSource::TCamera &camera : CameraSource::Cameras(&noCameras))
        devices << SaneSource::TDevice { QString::fromUtf8(camera.id), camera.label };
    if (!noCameras.isEmpty())
        noCameras.prepend(QStringLiteral("Cameras are not available: "));
    // Empty reasons are dropped before joining, so a single failure is shown without a stray
    // separator and none at all leaves `why` empty.
    QStringList reasons { noScanning, noCameras };
    reasons.removeAll(QString());
    const QString why = reasons.join(QStringLiteral("\r\r"));
    // Override cursors stack up, so each one set needs its own restore; this one goes before a
    // message box can open.
    QApplication::restoreOverrideCursor();
    // With no device at all the reasons explain the failure and the method ends. With at least
    // one, they are just a warning and the choice goes on.
    if (devices.isEmpty()) {
        SimpleCorvalWarningMessage(QStringLiteral("Can't find any capture sources") +
                                       (why.isEmpty() ? QString() : QStringLiteral("\r\r") + why),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (!why.isEmpty())
        SimpleCorvalWarningMessage(QStringLiteral("\r\r") + why, TfrmMessageDlg::Variant::MainWindow);
    int chosen = 0;
    if (devices.size() > 1) {
        QStringList labels;
        for (const SaneSource::TDevice &d : devices)
            labels << d.label;
        ModalRequest request;
        request.kind = QStringLiteral("choice");
        request.title = QStringLiteral("Select Source");
        request.options = labels;
        // The request describes the question, and the function passed along asks it with a real
        // dialog. An index of -1 stands for a cancelled choice.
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
    // A failed attempt returns before the fields are touched, so a picture taken earlier in this
    // dialog stays in place.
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
