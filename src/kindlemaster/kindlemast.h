#pragma once

#include "foundation/helperclock.h"

#include "platform/copydatatransport.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>

class QTimer;
class QWebEngineProfile;
class QWebEngineView;
class TThumbPage;

// The name and folders CorvalKindlemaster works with, fixed when it starts (folders end in "/").
struct TKindlemastFolders
{
    QString sExeDir; // the user's program folder, where the program file lies
    QString sUserName; // the last folder name of sExeDir
    QString sUserKvdatDir; // user data folder + "kvdat/"
    QString sUserThbDir; // user data folder + "kvgrf/thb/": where the pictures are written
};

// The folders of the helper whose program file lies in `exeDir`, for the user data folder
// `userDataDir` (both ending in "/"): the user is the last folder name of exeDir.
TKindlemastFolders KindlemastFoldersFor(const QString &exeDir, const QString &userDataDir);

// The hidden window of CorvalKindlemaster, the thumbnail helper: one runs per user, started by
// the browser when it needs page pictures. It takes the browser's thumbnail requests (copy-data
// texts sent to this window) into 33 request slots, loads each page in a page view that is
// never put on screen, on an off-the-record profile that keeps no cookies, runs no scripts,
// opens no windows and downloads nothing, captures the painted page and has a thread write the
// page picture and the tab-button picture into the user's thumbnail folder. It tells the user's
// CorvalSweepwarden once a second that it is alive, and ends itself when the user has no visible
// browser window left or after 150 capture passes.
// It is handed the user's name and folders, the clock its dispatcher and heartbeat read, and the
// copy-data sender its heartbeat goes out through.
class TfrmCorvalKindlemast : public QWidget
{
public:
    // Sends a text in the frame of the programs' text messages from this helper's window.
    class TCopyDataChannel
    {
    public:
        virtual ~TCopyDataChannel() = default;
        // The receiver's answer; 0 when the window has gone.
        virtual qint64 SendTextByCopyData(const QString &text, WindowHandle target) = 0;
    };

    TfrmCorvalKindlemast(const TKindlemastFolders &folders, THelperClock &clock, TCopyDataChannel &channel,
                         QWidget *parent = nullptr);
    ~TfrmCorvalKindlemast() override;

    const TKindlemastFolders Folders;

    // Start: FALSE when another helper of the same user runs (this one then ends). Otherwise the
    // window is listed under its class and caption, and with `withPageView` the page view is
    // made and the dispatcher started.
    bool FormCreate(bool withPageView = true);

    // --- The request table: slot 0 the link preview, 1..32 the browser slots.
    struct TRequestSlot
    {
        bool bRequestPending = false;
        int iRequestTicks = -9;
        QString sRequestURL;
        bool bRequestFlag = false;
        QString sRenderURL;
        bool bRenderFlag = false;
    };
    static constexpr int kSlots = 33;
    TRequestSlot Requests[kSlots];
    bool bRequestSeen = false;
    bool bTerminating = false;

    // A copy-data message for the window: requests are taken, anything else ignored. Answers 0.
    qint64 WMCopyData(const CopyDataMessage &message);
    // Takes a request text into its slot (the last request for a slot wins; any accepted request
    // withdraws a waiting link preview first).
    void ParseThumbnailRequest(const QString &text);

    // --- The schedule (on the handed clock).
    // Sends "b1   " + process id to the user's CorvalSweepwarden, at most once a second.
    void SendHeartbeatIfDue();
    // The user has a visible browser window that is not waiting to close.
    bool UserBrowserPresent() const;
    // One dispatcher tick (every 200 ms).
    void timerLoadSpreaderTimer();
    // One look at the loading page (every 250 ms).
    void timerCheckUntilCompleteTimer();
    int CapturePasses() const { return iCapturePasses; }
    bool Capturing() const { return bCapturing; }

    // What ends the helper (the application quits); a test may catch it.
    std::function<void()> OnTerminate;
    void TerminateThisApplication();

    // The capture of the loaded page as the thread is handed it: 800 x 580, starting 30 pixels
    // right of the page's left edge and 1 pixel above its top, white where the page does not
    // reach. The preview picture is its top-left corner: the top of the page.
    static QImage CaptureFromPage(const QImage &page);
    static constexpr int kViewWidth = 1020;
    static constexpr int kViewHeight = 588;

private:
    THelperClock &Clock;
    TCopyDataChannel &Channel;
    WindowHandle hOwnWindow = 0;

    quint32 iLastBrowserCheckTick = 0;
    quint32 iNextDispatchTick = 0;
    quint32 iLastHeartbeatTick = 0;
    int iCapturePasses = 0;
    int iLoadWaitMs = 0;
    bool bSettled = false;
    bool bCapturing = false;
    int iRenderSlot = 0;
    bool bPageLoaded = false;

    QWebEngineProfile *Profile = nullptr;
    TThumbPage *Page = nullptr;
    QWebEngineView *View = nullptr;
    QTimer *timerLoadSpreader = nullptr;
    QTimer *timerCheckUntilComplete = nullptr;

    void MakePageView();
    void SaveNextVisHistButton(const QString &url, int slot, bool flag);
    void CapturePage();
    void EndOfPass();
    void NavigationCancelled();
    friend class TThumbPage;
};
