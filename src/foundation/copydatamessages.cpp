/*
 * Turns text into zero-terminated frames, sends them to another window and reads such frames back.
 * The two text senders share one frame builder but give different windows as the sender. They also
 * report failure differently: the start-up one with 9999 and a status, the other with a plain 0.
 */
#include "copydatamessages.h"

#include <exception>

CopyDataFrame BuildCopyDataFrame(const QString &text)
{
    CopyDataFrame frame;
    frame.dataCode = 0;
    frame.data = text.toUtf8();
    frame.data.append('\0');
    // Taken after the zero is appended, so that byte is counted: "abc" gives 4, an empty text 1.
    frame.byteCount = static_cast<quint32>(frame.data.size());
    return frame;
}

QString CopyDataFrameText(const CopyDataMessage &message)
{
    const QByteArray &bytes = message.data; // holds exactly byteCount bytes
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes);
}

int SendCopyDataText(const QString &text, WindowHandle target, CopyDataTransport::SendStatus *statusOut)
{
    int result = 9999;
    CopyDataTransport::SendStatus status = CopyDataTransport::SendStatus::Failed;
    try {
        const CopyDataFrame frame = BuildCopyDataFrame(text);
        const qint64 reply = CopyDataTransport::send(target, hCorvalonMainWnd, frame.dataCode, frame.data, &status);
        // Any status other than Failed lets the reply replace 9999, even a reply of 0.
        if (status != CopyDataTransport::SendStatus::Failed)
            result = static_cast<int>(reply);
    } catch (const std::exception &) {
        // the result stays 9999
        status = CopyDataTransport::SendStatus::Failed;
    }
    if (statusOut)
        *statusOut = status;
    return result;
}

qint64 SendCopyData(const CopyDataFrame &frame, WindowHandle target)
{
    try {
        return CopyDataTransport::send(target, hBrowserMainWnd, frame.dataCode, frame.data);
    } catch (const std::exception &) {
        // The same value as a reply of 0, so a caller cannot tell the two apart.
        return 0;
    }
}

qint64 SendCopyDataString(const QString &text, WindowHandle target)
{
    return SendCopyData(BuildCopyDataFrame(text), target);
}

QString SweepwardenCommandText(int code, qint64 pid)
{
    const QString id = QString::number(pid);
    switch (code) {
    case 1:
        // Three spaces pad the command to five characters, the length "die12" has as well; pid 42
        // gives "d1   42".
        return QStringLiteral("d1   ") + id;
    case 2:
        return QStringLiteral("d+   ") + id;
    case 3:
        return QStringLiteral("d-   ") + id;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return QStringLiteral("die") + QString::number(code);
    case 31:
        return QStringLiteral("dru  ");
    case 32:
        return QStringLiteral("drd  ");
    default:
        return {};
    }
}
