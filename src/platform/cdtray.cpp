/*
 * Probes /dev/sr0 to /dev/sr15 for drives, skipping gaps, and moves a tray by an ioctl on a
 * briefly opened device.
 */
#include "cdtray.h"

#include <QFileInfo>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

QStringList FindCdDrives(int limit)
{
    QStringList drives;
    for (int i = 0; i < 16 && drives.size() < limit; ++i) {
        const QString device = QStringLiteral("/dev/sr") + QString::number(i);
        if (QFileInfo::exists(device))
            drives << device;
    }
    return drives;
}

bool CdTrayCommand(const QString &device, bool eject)
{
    // Without O_NONBLOCK the open would fail with no disc in, as when the tray is out.
    const int fd =
        ::open(QFileInfo(device).absoluteFilePath().toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int rc = ::ioctl(fd, eject ? CDROMEJECT : CDROMCLOSETRAY, 0);
    ::close(fd);
    return rc == 0;
}
