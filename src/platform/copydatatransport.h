#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// Windows' WM_COPYDATA as a blocking send between processes of one user: a block of bytes with a
// data code and the sender's window goes to a window of the window directory, is handled by
// that window's handler on the receiving process's main thread, and the handler's result comes
// back to the sender.
//
// While the sender waits, its own main thread keeps handling copy-data sent to its own windows
// (as Windows does with sent messages), so two programs that send to each other at the same
// time never deadlock, and a receiver may send back to its sender before it answers.

using WindowHandle = quint64; // 0 is no window

struct CopyDataMessage
{
    WindowHandle target = 0;
    WindowHandle sender = 0; // the message's first parameter: the sender's window
    quint32 dataCode = 0;
    QByteArray data; // exactly the bytes sent; their count is the frame's byte count
    quint32 byteCount() const { return static_cast<quint32>(data.size()); }
};

// Runs on the receiving process's main thread; its result is the sender's answer.
using CopyDataHandler = std::function<qint64(const CopyDataMessage &)>;

namespace CopyDataTransport {

enum class SendStatus {
    Delivered, // the window's handler answered
    NoWindow, // the window does not exist (any more), or its process ended before answering
    TimedOut, // the receiver did not answer in time (it may still handle the message)
    // The receiver is hung, as Windows' abort-if-hung send sees it: stopped, or its main thread
    // has taken no message for 5 seconds, or it does not even answer a probe within that time.
    // The message was not handled and never will be.
    Hung,
    Refused, // the receiving end is not a process of this user
    Failed, // the message could not be built or sent from this side
};

// A receiver that is slow but alive does not hold the sender for ever: after this long the send
// gives up. A hung receiver is not waited for at all (SendStatus::Hung).
constexpr int kDefaultTimeoutMs = 30000;

// Sends and waits for the answer. The result is the handler's result when delivered; otherwise
// 0, which is what Windows answers for a window that no longer exists. `status` tells the cases
// apart for callers that need to.
qint64 send(WindowHandle target, WindowHandle sender, quint32 dataCode, const QByteArray &data,
            SendStatus *status = nullptr, int timeoutMs = kDefaultTimeoutMs);

// Sends without waiting for the answer: the message goes out from a sender thread of this
// process, messages in the order they were posted, each given up after `timeoutMs` like a send.
// The caller's thread goes on at once; a window that is slow or hung never holds it. The answer
// and the status are not reported.
void post(WindowHandle target, WindowHandle sender, quint32 dataCode, const QByteArray &data,
          int timeoutMs = kDefaultTimeoutMs);
// Blocks until every message posted so far has been sent or given up (a test's, or a program's
// last look before it ends).
void flushPosted();

// Handles every copy-data message that has arrived for this process's windows. The event loop
// does this by itself; a send that waits does it while it waits. Main thread only.
void serveIncoming();

} // namespace CopyDataTransport
