#pragma once

#include "scannertable.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

// Scanners and other image sources through SANE, in the scanner module.
namespace SaneSource {

// Whether the scanner module can be loaded (it is, at the first call); false with `error` set.
bool Available(QString *error = nullptr);
// The sources SANE finds (empty when it finds none, cannot start or the scanner module cannot be
// loaded; `error` then says why).
QList<TDevice> Devices(QString *error = nullptr);
// One page from the source `name`; a null picture when nothing came (`error` says why).
QImage Acquire(const QString &name, QString *error = nullptr);

} // namespace SaneSource

// The capture window: acquires one picture from a source the user picks and shows it; Save
// closes it with the picture kept (Accepted), Discard with nothing.
class TfrmTwainCapture : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTwainCapture(QWidget *parent = nullptr);

    QPushButton *btnSelectTwainSource = nullptr;
    QLabel *imageCaptured = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;

    bool bAcquired = false;
    QImage Captured;

    void btnSelectTwainSourceClick();
};
