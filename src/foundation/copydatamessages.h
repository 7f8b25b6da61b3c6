#pragma once

#include "platform/copydatatransport.h"

#include <QByteArray>
#include <QString>

// The text messages between the programs: a copy-data frame sent to a window found in the
// window directory, waiting for the receiver's answer.

// The frame of every text message: data code 0, the byte count (length of the text + 1) and
// the text's bytes followed by one zero byte. Texts travel as UTF-8, the platform's 8-bit form.
struct CopyDataFrame
{
    quint32 dataCode = 0;
    quint32 byteCount = 0;
    QByteArray data;
};

CopyDataFrame BuildCopyDataFrame(const QString &text);

// Receivers act only on frames whose data code has 0 in its low byte.
inline bool CopyDataCodeIsText(quint32 dataCode)
{
    return (dataCode & 0xFFu) == 0;
}

// The text of a received frame: its bytes up to the first zero byte, and never beyond the
// frame's byte count (a frame without a zero byte gives all of its bytes).
QString CopyDataFrameText(const CopyDataMessage &message);

// This process's own windows: the hidden first form TfrmCorvalonMain and the main window
// TfrmBrowser. The forms set them when they register in the window directory; the senders
// give them as the sender and the window searches use them to pass over this process's own.
inline WindowHandle hCorvalonMainWnd = 0;
inline WindowHandle hBrowserMainWnd = 0;

// The start-up sender (the hidden form is the sender). Returns the receiver's result, 0 when
// the window has gone (or did not answer in time, or is hung), 9999 when the message could not
// be sent. `status` tells those cases apart for callers that need to.
int SendCopyDataText(const QString &text, WindowHandle target, CopyDataTransport::SendStatus *status = nullptr);
// The shared sender (the main window is the sender); callers do not use the reply.
qint64 SendCopyDataString(const QString &text, WindowHandle target);
// Sends a prepared frame from the main window and returns the reply.
qint64 SendCopyData(const CopyDataFrame &frame, WindowHandle target);

// Answers of a main window to a launch target.
inline constexpr int kLaunchTaken = 111;
inline constexpr int kLaunchRefused = 9999;
// A hand-over counts as taken only when the window said so: a refusal (9999), a text that was no
// launch target and a window that vanished (0) all leave the launch to the next way.
inline bool LaunchWasTaken(int reply)
{
    return reply == kLaunchTaken;
}

// The text of a cleanup-helper command code for a browser with process id `pid`:
// 1 "d1   " + pid, 2 "d+   " + pid, 3 "d-   " + pid, 11 to 15 "die" + code, 31 "dru  ",
// 32 "drd  "; empty for codes that send nothing.
QString SweepwardenCommandText(int code, qint64 pid);
