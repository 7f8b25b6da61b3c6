#pragma once

#include "platform/websecurity.h"

#include <QObject>

class TDownloadsModule;
class TNavigationPort;

// The download manager the browser controls hand their downloads to while the download manager
// is on: every download that reaches Download goes to the download manager window, which runs
// it on its own engine. A plain download (GET) is fetched again by that engine, with the pages'
// cookies, and the browser's copy is cancelled; the answer to a form the page submitted stays the
// browser's own transfer (only the browser's request holds it) and is shown and steered in the
// window's list. One exists per process, owned by the download module of the main window.
class TIEDownloadMgr : public QObject, public IDownloadManager
{
    Q_OBJECT
public:
    // `navigation` tells which download answers a form post it noted before the navigation.
    TIEDownloadMgr(TDownloadsModule &downloads, TNavigationPort &navigation, QObject *owner = nullptr);

    // WebResult::Ok when the download was handed to the window, WebResult::False when a failure
    // interrupted the hand-over (the browser then saves it itself).
    HRESULT Download(TEmbeddedWB *Sender, TWebDownload &download) override;

private:
    // (The window's start of each download uses up a recent user click when a popup would be
    // blocked now, so a download never counts as the click that lets a popup through.)
    TDownloadsModule &m_downloads;
    TNavigationPort &m_navigation;
};
