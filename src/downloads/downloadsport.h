#pragma once

#include <QByteArray>
#include <QString>

class IDownloadManager;
class TEmbeddedWB;

// What the other modules call of the downloads and media (downloads/downloadsmodule.h, which implements it): they hold
// a peer of this interface and need no more of the module.
class TDownloadsPort
{
public:
    // Moves the link the user clicked in slot `n`'s RediZevu tab into a new background tab in
    // `freeSlot` beside it (the navigation in `Sender` is cancelled). FALSE when the link was not
    // moved: the navigation then goes on in the tab.
    virtual bool MoveLinkToNewRediZevuTab(TEmbeddedWB *Sender, int n, int freeSlot, const QString &sNavURL,
                                          const QString &sLocURL, const QByteArray &PostData, bool &Cancel) = 0;
    // The before-navigation handler's look at a navigation of slot `n` to a media or document
    // file (extension `ext`) or at a top-level navigation and its form post: a post that
    // downloads a file is noted for the download manager, which then keeps the browser's own
    // answer to that post. TRUE when that ends the handler (with Cancel set or not), FALSE when
    // the navigation goes on.
    virtual bool ExamineFileAndFormPost(TEmbeddedWB *Sender, int n, const QString &sNavURL, const QString &ext,
                                        bool topLevel, const QByteArray &PostData, const QString &Headers,
                                        bool &Cancel) = 0;
    // A browser control of slot `slot` (`browser`) asks for a download manager: the download
    // manager while it is on and the page's domain is not excluded (the window is created and
    // shown), else the dialogs that let the browser save it itself.
    virtual IDownloadManager *DownloadManagerFor(int slot, TEmbeddedWB *browser) = 0;
    // A mini browser window's page posts a form that fetches a file (found by the
    // window's before-navigation handler): while the download manager is on and the page of
    // `Sender` is not excluded from it, the post goes on with the main window's busy picture
    // running, and its answer comes to the manager as the browser's own transfer. TRUE when the
    // manager takes it (the window's handler ends there).
    virtual bool TakeMiniBrowserFormPost(TEmbeddedWB *Sender) = 0;

protected:
    TDownloadsPort() = default;
    ~TDownloadsPort() = default;
};
