#pragma once

#include "downloads/iedownload.h"

#include <QString>
#include <QWidget>

class QObject;
class TfrmBrowser;

// The download manager window: the browser's own download list. It owns the process's one
// download engine, starts every download the browser hands to it, shows each transfer as a row
// (status, progress bar, size, percentage, times, speed), reacts to the engine's events and
// offers to open or play a file when it is done. One exists per browser process; it is hidden,
// never freed, when the user closes it.
class TDownloadForm : public QWidget
{
    Q_OBJECT
public:
    TDownloadForm(TfrmBrowser &browser, TDownloadShared &shared);
    ~TDownloadForm() override;

    TfrmBrowser &Browser;
    TDownloadShared &Shared;

    // The engine, owned by the window.
    TIEDownload *IEDownload1() const { return m_engine; }

    // --- One-shot and shared values the hand-over sets before it starts a download.
    bool bForceOpenAfterDownload = false; // the next started download opens when done
    bool bAskOpenAfterDownload = true;
    bool bSilentDownloadCleanup = false;
    bool bCloseRefused = false;
    QString sDLMgrHandOverURL; // the URL btnAddURLClick takes when called without a sender

    // Starts one download. `fileName` may be empty (the name comes from the URL or the server).
    // Callers without a browser context pass a default TDownloadHandOver (GET) or one with
    // BindVerb 1 after setting the engine's Method, AdditionalHeader and PostData for a POST.
    void GoStartDownloadOfThisURL(const QString &url, const QString &fileName, const TDownloadHandOver &context);
    // With a sender, asks the user for a URL; without (null), takes sDLMgrHandOverURL.
    void btnAddURLClick(QObject *Sender);
    // Adds the row of a new download; false when the URL is already listed.
    bool PutUpInitialRequestSentVerbiage(const QString &fileName, const QString &url, bool forceOpen,
                                         const QString &folder, const QString &fullPath);

    // The window's close cleanup and the quick privacy cleanup's (Sender null: from closing).
    void btnCleanupClick(QObject *Sender);
    // Rows whose download has not ended ("Downloading", "Paused", "Request sent").
    int IncompleteRowCount() const;
    // Any row at all.
    int RowCount() const;

private:
    TIEDownload *m_engine = nullptr;
};
