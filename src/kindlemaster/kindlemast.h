#pragma once

#include "foundation/helperclock.h"

#include "platform/copydatatransport.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

// The name and folders CorvalKindlemaster works with, fixed when it starts (folders end in "/").
struct TKindlemastFolders
{
    QString sExeDir; // the user's program folder, where the program file lies
    QString sUserName; // the last folder name of sExeDir
    QString sUserKvdatDir; // user data folder + "kvdat/"
    QString sUserThbDir; // user data folder + "kvgrf/thb/": where the pictures are written
};

// The hidden window of CorvalKindlemaster, the thumbnail helper: one runs per user, started by
// the browser when it needs page pictures. It takes the browser's thumbnail requests (copy-data
// texts sent to this window) into 33 request slots, loads each page in a hidden browser control
// that runs no code, downloads nothing and opens nothing, captures it and has a thread write the
// page picture and the tab-button image into the user's thumbnail folder. It tells the user's
// CorvalSweepwarden once a second that it is alive, and ends itself when the user has no visible
// browser window left or after 150 capture passes.
// It is handed the user's name and folders, the clock its dispatcher and heartbeat read, and the
// copy-data sender its heartbeat goes out through.
class TfrmCorvalKindlemast : public QWidget
{
public:
    // Sends a text in the frame of the programs' text messages from this helper's window.
    class TCopyDataChannel
    {
    public:
        virtual ~TCopyDataChannel() = default;
        // The receiver's answer; 0 when the window has gone.
        virtual qint64 SendTextByCopyData(const QString &text, WindowHandle target) = 0;
    };

    TfrmCorvalKindlemast(const TKindlemastFolders &folders, THelperClock &clock, TCopyDataChannel &channel,
                         QWidget *parent = nullptr);

    const TKindlemastFolders Folders;

private:
    THelperClock &Clock;
    TCopyDataChannel &Channel;
};
