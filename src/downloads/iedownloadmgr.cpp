#include "iedownloadmgr.h"

#include "downloads/downloadform.h"
#include "downloads/downloadhandover.h"
#include "downloads/downloadsmodule.h"

#include "foundation/guardedstep.h"
#include "navigation/navigationport.h"
#include "platform/webbrowser.h"
#include "platform/webdownload.h"

#include <QWebEngineDownloadRequest>

TIEDownloadMgr::TIEDownloadMgr(TDownloadsModule &downloads, TNavigationPort &navigation, QObject *owner)
    : QObject(owner)
    , m_downloads(downloads)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("IEDownloadMgr"));
}

HRESULT TIEDownloadMgr::Download(TEmbeddedWB *Sender, TWebDownload &download)
{
    bool handedOver = false;
    GuardedStep([&] {
        // The engine names the address it fetches from (after any redirect) as the download's own.
        const QString url = DownloadHandOverRules::DownloadAddress(QString(), download.url().toString());
        const int slot = Sender ? Sender->Tag : 0;
        TNavigationPort *nav = &m_navigation;
        const bool notedPost = nav && nav->BeforeNavPOSTBelongsTo(slot, url);

        TDownloadHandOver context;
        if (notedPost || download.isFormAnswer()) {
            // The answer to a post: only the browser's own request holds it. It stays the browser's
            // transfer, shown and steered in the window's list; the noted headers go with this one
            // download and nowhere else.
            context.BindVerb = 1;
            if (notedPost)
                context.Headers = nav->sBeforeNavPostHeaders.trimmed();
            if (nav)
                nav->ResetBeforeNavPOSTFlags();
            if (!m_downloads.MakeDownloadFormVisibleBringToFrontNormalizeCreateIfNeeded(1))
                return;
            TDownloadForm *form = m_downloads.Form();
            if (!form || !download.takeOver())
                return;
            context.EngineDownload = download.request();
            m_downloads.AllowFileActionQuestion();
            // The browser has the server's answer already: the file keeps the name the server
            // gave it.
            form->GoStartDownloadOfThisURL(url, download.suggestedFileName(), context);
            m_downloads.RestorePlainGetAfterPostStart();
            // The window sets the target and accepts the transfer as it starts it; one it left
            // undecided is refused by the engine when this returns.
            handedOver = true;
            return;
        }
        // A plain download: fetched again by the window's engine with the pages' cookies.
        if (nav)
            nav->ResetBeforeNavPOSTFlags();
        m_downloads.AllowFileActionQuestion();
        if (!m_downloads.MakeDownloadFormVisibleBringToFrontNormalizeCreateIfNeeded(0))
            return;
        TDownloadForm *form = m_downloads.Form();
        if (!form)
            return;
        m_downloads.CopyPageCookiesForHandOver();
        if (!download.cancel())
            return;
        context.BindVerb = 0;
        form->GoStartDownloadOfThisURL(url, QString(), context);
        handedOver = true;
    });
    return handedOver ? WebResult::Ok : WebResult::False;
}
