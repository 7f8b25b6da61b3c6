#pragma once

#include "foundation/helperclock.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

class TPrefStore;

// The name and folders the cache and media tool works with, fixed when it starts (folders end
// in "/"; a desktop folder the desktop does not name stays empty).
struct TCacheMgrFolders
{
    QString sExeDir; // the application folder: the user's program folder, beside the browser
    QString sUserName; // the last folder name of sExeDir
    QString sUserDataDir; // application data + "Corvalon Web Browser/" + sUserName + "/"
    QString sUserKvdatDir; // sUserDataDir + "kvdat/": holds uprf.ini and notify.wav
    QString sPicturesDir; // the user's pictures folder
    QString sVideosDir; // the user's videos folder
    QString sMusicDir; // the user's music folder
    QString sDocumentsDir; // the user's documents folder
};

// The one window of CVNCacheMediaTool, the cache and media tool, started by hand or from the
// browser: it lists the entries of the web cache by type and size, copies, saves, opens and
// deletes them, previews pictures, movies and sounds, shows any file's bytes, and can refresh
// the list by itself at an interval. It exchanges no messages with the browser; it shares the
// user's folders and settings file.
// It is handed the user's name and folders, the store of the user's settings (uprf.ini, where
// it reads the picture and target folders and writes the target folder) and the clock its
// automatic refresh reads.
class TfrmCacheMgr : public QWidget
{
public:
    TfrmCacheMgr(const TCacheMgrFolders &folders, TPrefStore &prefs, THelperClock &clock, QWidget *parent = nullptr);

    const TCacheMgrFolders Folders;

private:
    TPrefStore &Prefs;
    THelperClock &Clock;
};
