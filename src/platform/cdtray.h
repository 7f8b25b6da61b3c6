#pragma once

// The computer's CD drives (/dev/sr0, /dev/sr1, ...) and their trays.
#include <QString>
#include <QStringList>

// The device paths of the first `limit` CD drives, in order.
QStringList FindCdDrives(int limit = 2);
// Opens (`eject`) or closes the tray of `device`; FALSE when the drive cannot be opened or
// refuses the command.
bool CdTrayCommand(const QString &device, bool eject);
