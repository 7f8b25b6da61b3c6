#include "kindlemast.h"

#include "thumbwriter.h"

#include "foundation/copydatamessages.h"
#include "foundation/thumbnails.h"
#include "foundation/windowsearch.h"
#include "platform/processes.h"
#include "platform/windirectory.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

// The page the helper loads: only web addresses, never a file type that is no page, nothing
// before the first request.
class TThumbPage : public QWebEnginePage
{
public:
    TThumbPage(QWebEngineProfile *profile, TfrmCorvalKindlemast &form)
        : QWebEnginePage(profile, &form)
        , Form(form)
    { }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (!Form.bRequestSeen)
            return false;
        const QString text = url.toString();
        if (text == QLatin1String("about:blank"))
            return true;
        const bool web = IsPreviewableAddress(text);
        if (web && !IsFileTypeNavigation(QUrl::fromPercentEncoding(text.toUtf8())))
            return true;
        if (isMainFrame)
            Form.NavigationCancelled();
        return false;
    }
    // No page can open a window, show a dialog or learn that it runs in a helper.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl &, const QString &) override { }
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }

private:
    TfrmCorvalKindlemast &Form;
};

TKindlemastFolders KindlemastFoldersFor(const QString &exeDir, const QString &userDataDir)
{
    TKindlemastFolders f;
    f.sExeDir = exeDir;
    QString dir = exeDir.trimmed();
    dir.chop(1);
    f.sUserName = dir.mid(dir.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    f.sUserKvdatDir = userDataDir + QStringLiteral("kvdat/");
    f.sUserThbDir = userDataDir + QStringLiteral("kvgrf/thb/");
    return f;
}

TfrmCorvalKindlemast::TfrmCorvalKindlemast(const TKindlemastFolders &folders, THelperClock &clock,
                                           TCopyDataChannel &channel, QWidget *parent)
    : QWidget(parent)
    , Folders(folders)
    , Clock(clock)
    , Channel(channel)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DontShowOnScreen);
    resize(1, 1);
}

TfrmCorvalKindlemast::~TfrmCorvalKindlemast()
{
    // The engine wants its pages gone before their profile.
    delete View;
    delete Page;
    delete Profile;
    if (hOwnWindow)
        WindowDirectory::unregisterWindow(hOwnWindow);
}

bool TfrmCorvalKindlemast::FormCreate(bool withPageView)
{
    // One helper per user: a second one ends before it is listed under the user's caption.
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
        if (w.className == QLatin1String(kClassKindlemaster) && CaptionHasUserSuffix(w.caption, Folders.sUserName)) {
            bTerminating = true;
            return false;
        }
    const QString caption = QStringLiteral("Corval Kindle Master     (") + Folders.sUserName + QLatin1Char(')');
    setWindowTitle(caption);
    hOwnWindow = WindowDirectory::registerWindow(QLatin1String(kClassKindlemaster), caption, false,
                                                 [this](const CopyDataMessage &m) { return WMCopyData(m); });
    const quint32 now = Clock.GetTickCount();
    iLastBrowserCheckTick = now - 2000;
    iNextDispatchTick = now;
    iLastHeartbeatTick = now;
    if (withPageView) {
        MakePageView();
        timerLoadSpreader = new QTimer(this);
        timerLoadSpreader->setInterval(200);
        connect(timerLoadSpreader, &QTimer::timeout, this, [this] { timerLoadSpreaderTimer(); });
        timerLoadSpreader->start();
        timerCheckUntilComplete = new QTimer(this);
        timerCheckUntilComplete->setInterval(250);
        connect(timerCheckUntilComplete, &QTimer::timeout, this, [this] { timerCheckUntilCompleteTimer(); });
    }
    return true;
}

void TfrmCorvalKindlemast::MakePageView()
{
    // Off the record: nothing the pages set (cookies, storage, cache) reaches the disk, and
    // cookies are refused outright, so a preview never logs in or tracks.
    Profile = new QWebEngineProfile(this);
    Profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    Profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    Profile->cookieStore()->setCookieFilter([](const QWebEngineCookieStore::FilterRequest &) { return false; });
    // Whatever a page offers for download is dropped: no file is written.
    connect(Profile, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest *d) { d->cancel(); });
    QWebEngineSettings *s = Profile->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);

    View = new QWebEngineView();
    Page = new TThumbPage(Profile, *this);
    View->setPage(Page);
    // A view that is never shown paints nothing, under the offscreen platform as under X. Shown
    // with WA_DontShowOnScreen it is laid out and painted at full size but never mapped on a
    // screen, and grab() then gives the page's real pixels.
    View->setAttribute(Qt::WA_DontShowOnScreen);
    View->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    View->resize(kViewWidth, kViewHeight);
    View->show();
    connect(Page, &QWebEnginePage::loadFinished, this, [this](bool) { bPageLoaded = true; });
    connect(Page, &QWebEnginePage::loadStarted, this, [this] { bPageLoaded = false; });
}

qint64 TfrmCorvalKindlemast::WMCopyData(const CopyDataMessage &message)
{
    if (!CopyDataCodeIsText(message.dataCode))
        return 0;
    ParseThumbnailRequest(CopyDataFrameText(message));
    SendHeartbeatIfDue();
    return 0;
}

void TfrmCorvalKindlemast::ParseThumbnailRequest(const QString &text)
{
    const std::optional<TThumbRequest> request = ParseThumbRequestText(text);
    if (!request)
        return;
    bRequestSeen = true;
    // Only the latest link preview is wanted: any new request withdraws a waiting one.
    Requests[0].bRequestPending = false;
    if (request->slot < 0 || request->slot >= kSlots)
        return;
    TRequestSlot &slot = Requests[request->slot];
    slot.bRequestPending = true;
    slot.iRequestTicks = 1;
    slot.sRequestURL = request->url;
    slot.bRequestFlag = request->slot != 0 && request->previewCurrent;
}

void TfrmCorvalKindlemast::SendHeartbeatIfDue()
{
    const quint32 now = Clock.GetTickCount();
    if (quint32(now - iLastHeartbeatTick) <= 1000)
        return;
    iLastHeartbeatTick = now;
    const QString text = QStringLiteral("b1   ") + QString::number(Processes::currentProcessId());
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
        if (w.className == QLatin1String(kClassSweepwarden) && CaptionHasUserSuffix(w.caption, Folders.sUserName))
            Channel.SendTextByCopyData(text, w.handle);
}

bool TfrmCorvalKindlemast::UserBrowserPresent() const
{
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows())
        if (w.className == QLatin1String(kClassBrowser) && w.visible && !CaptionHasWaitingMark(w.caption) &&
            CaptionHasUserSuffix(w.caption, Folders.sUserName))
            return true;
    return false;
}

void TfrmCorvalKindlemast::TerminateThisApplication()
{
    bTerminating = true;
    if (timerLoadSpreader)
        timerLoadSpreader->stop();
    if (timerCheckUntilComplete)
        timerCheckUntilComplete->stop();
    if (OnTerminate)
        OnTerminate();
    else
        QCoreApplication::exit(0);
}

void TfrmCorvalKindlemast::timerLoadSpreaderTimer()
{
    SendHeartbeatIfDue();
    if (bTerminating)
        return;
    if (iCapturePasses >= 150) {
        // A fresh helper after about 75 pages: the engine's memory goes with the process, and
        // the browser starts a new one when it next needs pictures.
        Processes::trimWorkingSet();
        TerminateThisApplication();
        return;
    }
    const quint32 now = Clock.GetTickCount();
    if (qint32(now - iNextDispatchTick) < 0 || bCapturing)
        return;
    if (quint32(now - iLastBrowserCheckTick) >= 2000) {
        iLastBrowserCheckTick = now;
        if (!UserBrowserPresent())
            TerminateThisApplication();
        return;
    }
    for (int n = 0; n < kSlots; ++n) {
        TRequestSlot &slot = Requests[n];
        if (!slot.bRequestPending)
            continue;
        if (--slot.iRequestTicks > 0)
            return;
        slot.bRequestPending = false;
        slot.iRequestTicks = -9999999;
        SaveNextVisHistButton(slot.sRequestURL, n, n == 0 ? false : slot.bRequestFlag);
        return;
    }
}

void TfrmCorvalKindlemast::SaveNextVisHistButton(const QString &url, int slot, bool flag)
{
    bCapturing = true;
    iLoadWaitMs = 0;
    iRenderSlot = slot;
    bSettled = false;
    Requests[slot].sRenderURL = url;
    Requests[slot].bRenderFlag = slot == 0 ? false : flag;
    if (slot == 0)
        Requests[0].bRequestPending = false;
    if (!Page) {
        bCapturing = false;
        return;
    }
    bPageLoaded = false;
    Page->setUrl(QUrl(url));
    if (timerCheckUntilComplete)
        timerCheckUntilComplete->start();
}

void TfrmCorvalKindlemast::NavigationCancelled()
{
    // The request's page is a file or no web page: it is given up, no picture is written.
    Requests[0].bRequestPending = false;
    bCapturing = false;
    bSettled = false;
    if (timerCheckUntilComplete)
        timerCheckUntilComplete->stop();
    iNextDispatchTick = Clock.GetTickCount() + 500;
    if (Page)
        QTimer::singleShot(0, Page, [page = Page] { page->triggerAction(QWebEnginePage::Stop); });
}

void TfrmCorvalKindlemast::timerCheckUntilCompleteTimer()
{
    if (!bRequestSeen || !bCapturing) {
        timerCheckUntilComplete->stop();
        return;
    }
    // The ticks at the blank page count too: an address the engine never leaves it for would
    // hold every later request back for good. Such a request ends without a picture.
    iLoadWaitMs += 250;
    const QUrl shown = Page->url();
    if (shown.isEmpty() || !shown.isValid() || shown.toString() == QLatin1String("about:blank")) {
        if (iLoadWaitMs <= 8000)
            return;
        timerCheckUntilComplete->stop();
        Page->triggerAction(QWebEnginePage::Stop);
        bSettled = false;
        EndOfPass();
        return;
    }
    if (iLoadWaitMs > 8000) {
        Page->triggerAction(QWebEnginePage::Stop);
    } else if (!bPageLoaded) {
        return;
    }
    if (!bSettled) {
        // One more look once the page is complete, so what it paints last is in the picture.
        bSettled = true;
        iLoadWaitMs = 6000;
        ++iCapturePasses;
        return;
    }
    timerCheckUntilComplete->stop();
    bSettled = false;
    CapturePage();
    EndOfPass();
}

QImage TfrmCorvalKindlemast::CaptureFromPage(const QImage &page)
{
    QImage capture(800, 580, QImage::Format_RGB888);
    capture.fill(Qt::white);
    QPainter p(&capture);
    // From the page's top for every address: a capture that began 140 pixels down showed a
    // band from the middle of the page, without its heading.
    p.drawImage(-30, 1, page);
    return capture;
}

void TfrmCorvalKindlemast::CapturePage()
{
    const QImage page = View->grab().toImage();
    if (page.isNull())
        return;
    TThumbJob job;
    job.slot = iRenderSlot;
    job.previewCurrent = Requests[iRenderSlot].bRenderFlag;
    job.url = Requests[iRenderSlot].sRenderURL;
    job.thumbDir = Folders.sUserThbDir;
    job.capture = CaptureFromPage(page);
    // The files are written at the lowest priority; the thread owns its copy of the capture.
    QThread *thread = QThread::create([job] { WriteThumbnailFiles(job); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowestPriority);
    Page->setUrl(QUrl(QStringLiteral("about:blank")));
}

void TfrmCorvalKindlemast::EndOfPass()
{
    ++iCapturePasses;
    bCapturing = false;
    iNextDispatchTick = Clock.GetTickCount() + 1000;
}
