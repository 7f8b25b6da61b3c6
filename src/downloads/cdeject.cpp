/*
 * Looks up at most two CD drives and remembers a flag for each tray, from which a click decides
 * whether to open or close; FindCDDrives has to run before Toggle has a drive to act on.
 */
#include "cdeject.h"

#include "platform/cdtray.h"

#include <algorithm>

TCdEject::TCdEject()
    : FindDrives([] { return FindCdDrives(2); })
    , TrayCommand(CdTrayCommand)
{ }

void TCdEject::FindCDDrives()
{
    if (bCDDrivesSought)
        return;
    const QStringList drives = FindDrives ? FindDrives() : QStringList();
    iCDDriveCount = static_cast<int>(std::min<qsizetype>(drives.size(), 2));
    sCDDrive1 = iCDDriveCount > 0 ? drives[0] : QString();
    sCDDrive2 = iCDDriveCount > 1 ? drives[1] : QString();
    bCDDrivesSought = true;
}

bool TCdEject::EjectOrLoadMediaInDrive(const QString &device, bool eject, int drive)
{
    bool &open = drive == 1 ? bCDTray1Open : bCDTray2Open;
    const bool ok = TrayCommand && TrayCommand(device, eject);
    // A failed open clears the flag, while a failed close leaves it as it was.
    if (eject)
        open = ok;
    else if (ok)
        open = false;
    return ok;
}

void TCdEject::Toggle(int drive)
{
    if ((drive == 1 && iCDDriveCount < 1) || (drive != 1 && iCDDriveCount < 2))
        return;
    const QString device = drive == 1 ? sCDDrive1 : sCDDrive2;
    const bool eject = !(drive == 1 ? bCDTray1Open : bCDTray2Open);
    if (!EjectOrLoadMediaInDrive(device, eject, drive))
        EjectOrLoadMediaInDrive(device, !eject, drive);
}
