#pragma once

// The Eject 1 and Eject 2 commands: the trays of the first two CD drives, opened and closed by
// turns.
#include <QString>
#include <QStringList>

#include <functional>

class TCdEject
{
public:
    TCdEject();
    // The drives and the tray command; tests hand in their own.
    std::function<QStringList()> FindDrives;
    std::function<bool(const QString &device, bool eject)> TrayCommand;

    bool bCDDrivesSought = false;
    int iCDDriveCount = 0;
    QString sCDDrive1;
    QString sCDDrive2;
    bool bCDTray1Open = false; // the tray was opened by our own command
    bool bCDTray2Open = false;

    // Finds the drives once.
    void FindCDDrives();
    // Opens or closes the tray of `drive` (1 or 2) and keeps its tray flag; TRUE on success.
    bool EjectOrLoadMediaInDrive(const QString &device, bool eject, int drive);
    // A click of Eject `drive`: opens a closed tray, closes an open one; when that fails the
    // opposite command is tried once.
    void Toggle(int drive);
};
