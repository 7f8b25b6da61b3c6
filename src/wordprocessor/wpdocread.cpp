#include "wpdocread.h"

#include "platform/outsidetext.h"
#include "wpreadprogress.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// What the reading thread and the window share. The thread hands the document over (moved to
// the window's thread) unless the window has given up waiting for it; then the thread deletes it.
struct TShared
{
    TDocReadProgress progress;
    QMutex lock;
    bool abandoned = false;
    bool done = false;
    QTextDocument *doc = nullptr;
    bool ok = false;
    QString error;
};

// While the file is read the user's input to the program's windows is dropped, but for the
// progress window's and a modal box's (a message shown meanwhile must be answerable): the
// document being replaced must not change meanwhile, nor the window go away under the read.
class TInputHold : public QObject
{
public:
    explicit TInputHold(QWidget *allowed)
        : m_allowed(allowed)
    {
        qApp->installEventFilter(this);
    }
    ~TInputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            break;
        case QEvent::Close:
            // The user's close of a window (the program's own closes go ahead).
            if (!event->spontaneous())
                return false;
            break;
        default:
            return false;
        }
        if (allowed(watched))
            return false;
        // A shortcut of a held window does not fire either: the override is taken here. A
        // window the user closes stays.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        else if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }

private:
    bool allowed(QObject *watched) const
    {
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            const QWidget *top = w->window();
            return top == m_allowed || top->windowModality() != Qt::NonModal;
        }
        if (auto *window = qobject_cast<QWindow *>(watched))
            return (m_allowed && window == m_allowed->windowHandle()) || window->modality() != Qt::NonModal;
        return false;
    }

    QPointer<QWidget> m_allowed;
};

} // namespace

TDocRead ReadDocumentWithProgress(QWidget *window, const QString &path, WPDocFile::TFormat format, const QFont &font)
{
    TDocRead result;
    auto shared = std::make_shared<TShared>();
    QThread *windowThread = QThread::currentThread();
    QThread *worker = QThread::create([shared, path, format, font, windowThread] {
        auto doc = std::make_unique<TOutsideTextDocument>();
        doc->setDefaultFont(font);
        QString error;
        const bool ok = WPDocFile::Load(*doc, path, format, &error, &shared->progress);
        QMutexLocker locker(&shared->lock);
        if (shared->abandoned)
            return; // deleted here, on the thread it belongs to
        doc->moveToThread(windowThread);
        shared->doc = doc.release();
        shared->ok = ok;
        shared->error = error;
        shared->done = true;
    });
    worker->setObjectName(QStringLiteral("WPDocumentReader"));

    // The progress window, shown once the read has taken a moment.
    QDialog dialog(window);
    dialog.setObjectName(QLatin1String(kDocReadProgressName));
    dialog.setWindowTitle(QStringLiteral("Opening Document"));
    dialog.setWindowModality(Qt::WindowModal);
    auto *rows = new QVBoxLayout(&dialog);
    auto *label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setText(QStringLiteral("Reading %1 ...").arg(QFileInfo(path).fileName()));
    auto *bar = new QProgressBar(&dialog);
    bar->setObjectName(QStringLiteral("pbWPReadProgress"));
    bar->setRange(0, 1000);
    bar->setMinimumWidth(320);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("btnWPReadCancel"));
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    rows->addWidget(label);
    rows->addWidget(bar);
    rows->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    QEventLoop loop;
    bool userCancelled = false;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // A read the user gave up goes on until it sees the cue: the program does not end under it.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    QObject::connect(&dialog, &QDialog::rejected, &loop, [&] {
        userCancelled = true;
        loop.quit();
    });
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &dialog, [&dialog] { dialog.show(); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, bar, [bar, shared] { bar->setValue(shared->progress.permille.load()); });
    {
        const TInputHold hold(&dialog);
        worker->start();
        show.start(kDocReadProgressDelayMs);
        poll.start(50);
        loop.exec();
    }
    poll.stop();
    show.stop();
    dialog.hide();

    QMutexLocker locker(&shared->lock);
    if (userCancelled || !shared->done) {
        shared->abandoned = true;
        shared->progress.cancel = true;
        delete shared->doc; // handed over already: the window's thread's own
        shared->doc = nullptr;
        result.cancelled = true;
        return result;
    }
    std::unique_ptr<QTextDocument> doc(shared->doc);
    shared->doc = nullptr;
    if (shared->ok)
        result.doc = std::move(doc);
    else
        result.error = shared->error;
    return result;
}
