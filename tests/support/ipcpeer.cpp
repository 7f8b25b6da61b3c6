// A small program for the multi-process tests of the window directory and the copy-data
// messages. It registers windows and answers or sends copy-data as its arguments say:
//
//   --window <class> <caption> <visible 0|1> <reply>   register a window that answers <reply>
//   --log <file>       append one line per message received: "<target> <sender> <code> <count> <hex>"
//   --delay <ms>       block the main thread that long in every message before handling it
//   --ready <file>     once the windows exist, write "<pid>" and one handle per line (in order)
//   --flood <class> <count> <file>   as soon as another process shows a window of <class>, send
//                      it <count> texts one after the other; then write "<delivered> <sum>"
//   --quit-after <ms>  end after that long (default 120000), so that no peer outlives its test
//
// Texts a window understands besides its fixed reply:
//   "caption:<text>"  take that caption (answers 1)     "visible:<0|1>"  show or hide (answers 1)
//   "unregister"      leave the directory (answers 1)   "hang"  block the main thread (60 s, then end)
//   "slow:<ms>"       block the main thread that long, then answer the fixed reply
//   "echo:<text>"     send "back:<text>" to the sender and answer its reply + 1
//   "killself"        end the process at once through KillOwnProcess
#include "foundation/helpercontrol.h"
#include "platform/copydatatransport.h"
#include "platform/windirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace {

QString logFile;
unsigned long delayMs = 0;

QString textOf(const CopyDataMessage &m)
{
    const qsizetype zero = m.data.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? m.data.left(zero) : m.data);
}

QByteArray zeroTerminated(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return bytes;
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    QFile out(path + QLatin1String(".tmp"));
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(bytes);
    out.close();
    QFile::remove(path);
    QFile::rename(path + QLatin1String(".tmp"), path);
}

qint64 handle(WindowHandle self, qint64 reply, const CopyDataMessage &m)
{
    if (delayMs)
        QThread::msleep(delayMs);
    if (!logFile.isEmpty()) {
        QFile log(logFile);
        if (log.open(QIODevice::Append)) {
            log.write(QByteArray::number(m.target) + ' ' + QByteArray::number(m.sender) + ' ' +
                      QByteArray::number(m.dataCode) + ' ' + QByteArray::number(m.byteCount()) + ' ' + m.data.toHex() +
                      '\n');
        }
    }
    const QString text = textOf(m);
    if (text.startsWith(QLatin1String("caption:"))) {
        WindowDirectory::setCaption(self, text.mid(8));
        return 1;
    }
    if (text.startsWith(QLatin1String("visible:"))) {
        WindowDirectory::setVisible(self, text.mid(8) == QLatin1String("1"));
        return 1;
    }
    if (text == QLatin1String("unregister")) {
        WindowDirectory::unregisterWindow(self);
        return 1;
    }
    if (text == QLatin1String("hang")) {
        QThread::sleep(60); // long enough for any test; a forgotten peer still ends
        ::_exit(0);
    }
    if (text.startsWith(QLatin1String("slow:"))) {
        QThread::msleep(text.mid(5).toULong());
        return reply;
    }
    if (text.startsWith(QLatin1String("echo:")))
        return CopyDataTransport::send(m.sender, self, 0, zeroTerminated(QLatin1String("back:") + text.mid(5))) + 1;
    if (text == QLatin1String("killself"))
        KillOwnProcess();
    return reply;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    QString readyFile;
    QString floodClass;
    QString floodFile;
    int floodCount = 0;
    int quitAfter = 120000;
    QList<WindowHandle> handles;
    for (int i = 1; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--window") && i + 4 < a.size()) {
            const qint64 reply = a.at(i + 4).toLongLong();
            auto self = std::make_shared<WindowHandle>(0);
            *self = WindowDirectory::registerWindow(
                a.at(i + 1), a.at(i + 2), a.at(i + 3) == QLatin1String("1"),
                [self, reply](const CopyDataMessage &m) { return handle(*self, reply, m); });
            handles << *self;
            i += 4;
        } else if (a.at(i) == QLatin1String("--log") && i + 1 < a.size()) {
            logFile = a.at(++i);
        } else if (a.at(i) == QLatin1String("--delay") && i + 1 < a.size()) {
            delayMs = a.at(++i).toULong();
        } else if (a.at(i) == QLatin1String("--ready") && i + 1 < a.size()) {
            readyFile = a.at(++i);
        } else if (a.at(i) == QLatin1String("--flood") && i + 3 < a.size()) {
            floodClass = a.at(i + 1);
            floodCount = a.at(i + 2).toInt();
            floodFile = a.at(i + 3);
            i += 3;
        } else if (a.at(i) == QLatin1String("--quit-after") && i + 1 < a.size()) {
            quitAfter = a.at(++i).toInt();
        } else {
            return 2;
        }
    }
    QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);
    QTimer::singleShot(0, &app, [readyFile, handles] {
        if (readyFile.isEmpty())
            return;
        QByteArray text = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
        for (WindowHandle h : handles)
            text += QByteArray::number(h) + '\n';
        writeAtomically(readyFile, text);
    });
    if (!floodClass.isEmpty()) {
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [=] {
            WindowHandle target = 0;
            for (const auto &w : WindowDirectory::windows())
                if (w.className == floodClass && w.processId != static_cast<qint64>(::getpid()))
                    target = w.handle;
            if (!target)
                return;
            poll->stop();
            const WindowHandle from = handles.isEmpty() ? 0 : handles.first();
            qint64 delivered = 0;
            qint64 sum = 0;
            for (int n = 0; n < floodCount; ++n) {
                CopyDataTransport::SendStatus status;
                sum += CopyDataTransport::send(target, from, 0, zeroTerminated(QStringLiteral("flood:%1").arg(n)),
                                               &status);
                if (status == CopyDataTransport::SendStatus::Delivered)
                    ++delivered;
            }
            writeAtomically(floodFile, QByteArray::number(delivered) + ' ' + QByteArray::number(sum));
        });
        poll->start(20);
    }
    return app.exec();
}
