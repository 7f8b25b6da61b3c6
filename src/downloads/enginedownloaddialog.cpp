/*
 * Lets the web engine save a file itself and shows a small window while it does. Download asks the
 * user for a path, hands it to the engine's download object and then opens a window on the request
 * behind it. From there the request's signals drive the window: byte counts refresh the bar, and
 * the end of the transfer sets the final text and turns Cancel into Close. The windows delete
 * themselves when closed, so the list of them holds guarded pointers that must be checked before
 * use.
 */
#include "enginedownloaddialog.h"

#include "downloads/downloadsmodule.h"

#include "mainwindow/windowhost.h"
#include "platform/filedialogs.h"
#include "platform/webdownload.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>

#include <algorithm>

// Builds the window, connects it to the request and then shows the request's present state at
// once. A null request is accepted: nothing is connected and the window comes up as "Canceled"
// with a Close button.
TEngineDownloadDialog::TEngineDownloadDialog(QWebEngineDownloadRequest *request, const QString &filePath,
                                             QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_request(request)
{
    setObjectName(QStringLiteral("frmEngineDownload"));
    // close() therefore destroys the window, and the QPointer entries in m_dialogs turn null by
    // themselves.
    setAttribute(Qt::WA_DeleteOnClose);
    const QFileInfo file(filePath);
    setWindowTitle(QStringLiteral("Downloading ") + file.fileName());
    auto *layout = new QVBoxLayout(this);
    lblFileName = new QLabel(file.fileName() + QStringLiteral("\nto ") + QDir::toNativeSeparators(file.absolutePath()),
                             this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    progressDownload = new QProgressBar(this);
    progressDownload->setObjectName(QStringLiteral("progressDownload"));
    // A range of 0 to 0 makes the bar show a busy animation; it stays so until showProgress learns
    // a total size or the download completes.
    progressDownload->setRange(0, 0);
    lblDownloadStatus = new QLabel(QStringLiteral("Starting..."), this);
    lblDownloadStatus->setObjectName(QStringLiteral("lblDownloadStatus"));
    btnCancelDownload = new QPushButton(QStringLiteral(" Cancel "), this);
    btnCancelDownload->setObjectName(QStringLiteral("btnCancelDownload"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancelDownload);
    layout->addWidget(lblFileName);
    layout->addWidget(progressDownload);
    layout->addWidget(lblDownloadStatus);
    layout->addLayout(buttons);
    resize(420, 140);
    connect(btnCancelDownload, &QPushButton::clicked, this, &TEngineDownloadDialog::btnCancelDownloadClick);
    if (request) {
        connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &TEngineDownloadDialog::showProgress);
        connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &TEngineDownloadDialog::showProgress);
        connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, &TEngineDownloadDialog::showEnd);
    }
    // Signals sent before the connections were made are lost, so both are called by hand. showEnd
    // comes second so that the final text of a request that has already finished replaces the byte
    // count.
    showProgress();
    showEnd();
}

// m_request is a QPointer, so a request that the engine has destroyed counts as not running.
bool TEngineDownloadDialog::Running() const
{
    return m_request && !m_request->isFinished();
}

void TEngineDownloadDialog::btnCancelDownloadClick()
{
    // The first click only cancels and leaves the window open; the finished signal then leads to
    // showEnd, which relabels the button. The next click finds nothing running and closes.
    if (Running()) {
        m_request->cancel();
        return;
    }
    close();
}

void TEngineDownloadDialog::showProgress()
{
    if (!m_request)
        return;
    const qint64 received = m_request->receivedBytes();
    const qint64 total = m_request->totalBytes();
    const QLocale locale = QLocale::c();
    // The total is zero or less while the size is not known; this test also keeps the division
    // below from dividing by zero.
    if (total > 0) {
        progressDownload->setRange(0, 1000);
        // Scaled to thousandths because QProgressBar counts in int, which large byte counts would
        // overflow: 5,000,000 of 20,000,000 bytes gives 250. The clamp covers a total that turns
        // out smaller than what was received.
        progressDownload->setValue(int(std::clamp<qint64>(received * 1000 / total, 0, 1000)));
        lblDownloadStatus->setText(locale.formattedDataSize(received) + QStringLiteral(" of ") +
                                   locale.formattedDataSize(total));
    } else {
        lblDownloadStatus->setText(locale.formattedDataSize(received));
    }
}

// Runs from the constructor as well as from the finished signal, so it has to cope with a request
// that is missing or still running.
void TEngineDownloadDialog::showEnd()
{
    if (!m_request) {
        lblDownloadStatus->setText(QStringLiteral("Canceled"));
    } else if (!m_request->isFinished()) {
        // Still running: leaves before the last line, so the button keeps saying Cancel.
        return;
    } else if (m_request->state() == QWebEngineDownloadRequest::DownloadCompleted) {
        // The range is set again because a download of unknown size still has the busy range, in
        // which 1000 would not show as full.
        progressDownload->setRange(0, 1000);
        progressDownload->setValue(1000);
        lblDownloadStatus->setText(QStringLiteral("Done"));
    } else if (m_request->state() == QWebEngineDownloadRequest::DownloadCancelled) {
        lblDownloadStatus->setText(QStringLiteral("Canceled"));
    } else {
        lblDownloadStatus->setText(QStringLiteral("Error: ") + m_request->interruptReasonString());
    }
    btnCancelDownload->setText(QStringLiteral(" Close "));
}

TEngineDownloadDialogs::TEngineDownloadDialogs(TWindowHost &window, TDownloadsModule &downloads)
    : m_window(window)
    , m_downloads(downloads)
{ }

// Asks for the path first and opens a window only once the download has been accepted.
HRESULT TEngineDownloadDialogs::Download(TEmbeddedWB *, TWebDownload &download)
{
    QString folder;
    if (!m_downloads.GetDefaultDownloadDirectory(folder))
        folder = QDir::homePath();
    // The suggested name is preferred; the request's own file name is used only when the
    // suggestion is empty and there is a request to ask.
    const QString name = download.suggestedFileName().isEmpty() && download.request()
        ? download.request()->downloadFileName()
        : download.suggestedFileName();
    const QString proposal = TWebDownload::freeFileName(folder, name);
    const QString path = FileDialogs::saveFileName(&m_window.Window(), QStringLiteral("Save As"), proposal,
                                                   QStringLiteral("All files (*)"));
    // No path means the user backed out of the question. The download is refused, yet the answer
    // is Ok because the matter has been dealt with.
    if (path.isEmpty()) {
        download.cancel();
        return WebResult::Ok;
    }
    if (!download.accept(path))
        return WebResult::False;
    auto *dialog = new TEngineDownloadDialog(download.request(), path, &m_window.Window());
    // Drops the entries of closed windows before adding the new one, so the list does not grow
    // with each download. Appending keeps it oldest first.
    m_dialogs.removeIf([](const QPointer<TEngineDownloadDialog> &d) { return !d; });
    m_dialogs << dialog;
    // Over the middle of the browser window that started it, not at the screen's corner.
    QWidget &main = m_window.Window();
    // Without this the width and height used for centring could be those from before the layout
    // was worked out.
    dialog->layout()->activate(); // its final size
    // Half the window's size is taken off the centre: with the centre at (800, 500) and a window
    // of 420 by 140, the top left corner lands at (590, 430).
    dialog->move(main.frameGeometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    dialog->show();
    return WebResult::Ok;
}

int TEngineDownloadDialogs::RunningCount() const
{
    int n = 0;
    for (const QPointer<TEngineDownloadDialog> &d : m_dialogs)
        if (d && d->Running())
            ++n;
    return n;
}

// The plain pointers are good only until their windows close, so callers should not keep them.
QList<TEngineDownloadDialog *> TEngineDownloadDialogs::Dialogs() const
{
    QList<TEngineDownloadDialog *> out;
    for (const QPointer<TEngineDownloadDialog> &d : m_dialogs)
        if (d)
            out << d.data();
    return out;
}
