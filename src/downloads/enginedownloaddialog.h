#pragma once

#include "platform/websecurity.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QWebEngineDownloadRequest;
class TDownloadsModule;
class TWindowHost;

// The small window of one download that a browser saves itself (the download manager is off, or
// the page's domain is excluded from it): the file's name and folder, a progress bar with the
// bytes received, and Cancel, which becomes Close once the download has ended.
class TEngineDownloadDialog : public QWidget
{
    Q_OBJECT
public:
    TEngineDownloadDialog(QWebEngineDownloadRequest *request, const QString &filePath, QWidget *parent = nullptr);

    QLabel *lblFileName = nullptr;
    QProgressBar *progressDownload = nullptr;
    QLabel *lblDownloadStatus = nullptr;
    QPushButton *btnCancelDownload = nullptr;

    // The download is still running.
    bool Running() const;
    void btnCancelDownloadClick();

private:
    void showProgress();
    void showEnd();
    QPointer<QWebEngineDownloadRequest> m_request;
};

// What the browsers are given when the download manager does not take their downloads: each
// download asks where to save it (the default download folder proposed), then runs in the
// browser with its own small window. Cancelling the question refuses the download.
class TEngineDownloadDialogs : public IDownloadManager
{
public:
    // The dialogs open over `window`, the browser window of the download module `downloads`.
    TEngineDownloadDialogs(TWindowHost &window, TDownloadsModule &downloads);
    HRESULT Download(TEmbeddedWB *Sender, TWebDownload &download) override;

    // The windows whose download still runs.
    int RunningCount() const;
    // Every window shown, oldest first (those closed are gone).
    QList<TEngineDownloadDialog *> Dialogs() const;

private:
    TWindowHost &m_window;
    TDownloadsModule &m_downloads;
    QList<QPointer<TEngineDownloadDialog>> m_dialogs;
};
