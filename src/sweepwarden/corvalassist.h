#pragma once

#include "foundation/helperclock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class TPrefStore;

// The name and folders CorvalSweepwarden works with, fixed when it starts (folders end in "/").
struct TAssistFolders
{
    QString sExeDir; // the user's program folder, where the program file lies
    QString sUserName; // the last folder name of sExeDir
    QString sInstallDir; // sExeDir without the user's folder: the install folder
    QString sUserKvdatDir; // user data folder + "kvdat/": holds uprf.ini
    QString sUserThbDir; // user data folder + "kvgrf/thb/": the page thumbnails it prunes
    QString sUserSiteIcoDir; // user data folder + "kvgrf/siteico/": the site icons it prunes
};

// The hidden main form of CorvalSweepwarden, the cleanup and rescue helper: one runs per user,
// started by the browser. A 25 ms schedule watches the user's browser processes (the heartbeats
// and modal marks they send to this window as copy-data commands, and their processor load),
// offers to close or restart a frozen browser, ends a thumbnail helper whose heartbeat stays
// away, closes outside browser popups, prunes old thumbnails and site icons, and ends the
// program after 30 minutes or when the user has no browser window left.
// It is handed the user's name and folders, the store of the user's settings (uprf.ini), the
// clock its schedule reads and the processor counters of the running programs.
class TfrmCorvalAssist : public QWidget
{
public:
    // The raw counters of one running process, as the load and age of a process are worked out
    // from them.
    struct TProcessCounters
    {
        qint64 IDProcess = 0;
        double PercentProcessorTime = 0; // processor time used so far
        double Timestamp_Sys100NS = 0; // when the counters were read
        double ElapsedTime = 0; // when the process started
        double Frequency_Object = 0; // units of ElapsedTime and Timestamp_Sys100NS per second
    };
    // The processes of one program and their counters.
    class TProcessList
    {
    public:
        virtual ~TProcessList() = default;
        // The processes of the program `programName` ("Corvalon", "CorvalKindlemaster"); false
        // when the counters cannot be read.
        virtual bool ReadProcessCounters(const QString &programName, QList<TProcessCounters> &processes) = 0;
    };

    TfrmCorvalAssist(const TAssistFolders &folders, TPrefStore &prefs, THelperClock &clock, TProcessList &processes,
                     QWidget *parent = nullptr);

    const TAssistFolders Folders;

private:
    TPrefStore &Prefs;
    THelperClock &Clock;
    TProcessList &ProcessList;
};
