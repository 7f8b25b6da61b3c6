#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QBuffer;
class QFile;
class QNetworkAccessManager;
class QElapsedTimer;
class QNetworkCookieJar;
class QNetworkReply;
class QTimer;
class QWebEngineDownloadRequest;

// The download engine: fetches one URL into a file (or into memory) without the page engine's
// own download handling. It decides the target file's name from the server's answer, resumes a
// partly downloaded file with a byte range, writes the data and reports progress, elapsed time,
// speed and remaining time to its owner (the download manager window) through its events.
//
// Transport: QNetworkAccessManager (http and https). A download the page engine already runs
// (a form post whose answer is a file) is handed over as its QWebEngineDownloadRequest and
// driven through the same transfer object, so the window treats every row alike. An ftp URL ends
// at once with DownloadResult::FtpNotSupported: the engine speaks http and https (and reads local
// files).
//
// Result codes keep the values the download list and its texts use (downloadtexts.h).
namespace DownloadResult {
constexpr quint32 Ok = 0;
constexpr quint32 Abort = 0x80004004; // E_ABORT: "Canceled"
constexpr quint32 Fail = 0x80004005; // E_FAIL
constexpr quint32 InvalidUrl = 0x800401E4; // MK_E_SYNTAX: "Error: Invalid URL syntax"
constexpr quint32 ConnectionTimeout = 0x800C000B; // INET_E_CONNECTION_TIMEOUT

// --- Further results of the engine's transport (texts in downloadtexts.cpp).
constexpr quint32 CannotConnect = 0x800C0004; // "Error: Can't connect"
constexpr quint32 ServerNotFound = 0x800C0005; // "Error: Server not found"
constexpr quint32 ObjectNotFound = 0x800C0006; // "Error: Object not found"
constexpr quint32 CannotRetrieve = 0x800C0007; // "Error: Can't retrieve"
constexpr quint32 ConnectionInterrupted = 0x800C0008; // "Error: Connection interrupted"
constexpr quint32 AuthenticationRequired = 0x800C0009; // "Error: Authentication required"
constexpr quint32 UnknownProtocol = 0x800C000D; // "Error: Unknown protocol"
constexpr quint32 SecurityProblem = 0x800C000E; // "Error: Security problem" (TLS errors stop a download)
constexpr quint32 CannotCreate = 0x800C0010; // "Error: Can't create": the target file
constexpr quint32 RedirectFailed = 0x800C0015; // "Error: Request redirected": loop, or https to http
// The engine's own results (customer codes).
constexpr quint32 FtpNotSupported = 0xA0040001; // an ftp URL: the engine speaks http and https only
constexpr quint32 RangeMismatch = 0xA0040002; // a resume answered with another part of the file
constexpr quint32 WriteFailed = 0xA0040003; // the target file could not be written (disk full...)
// An HTTP error status (400 to 599, or a redirect without a target) as a result: 0x8019xxxx with
// the status in the low word; its text names the status.
constexpr quint32 HttpStatusBase = 0x80190000;
constexpr quint32 HttpStatus(int status) { return HttpStatusBase | quint32(status & 0xFFFF); }
constexpr bool IsHttpStatus(quint32 result) { return (result & 0xFFFF0000u) == HttpStatusBase; }
constexpr int HttpStatusOf(quint32 result) { return int(result & 0xFFFFu); }
} // namespace DownloadResult

// Binding status codes of the progress reports the window handles.
namespace DownloadStatus {
constexpr quint32 Redirecting = 3;
constexpr quint32 BeginDownloadData = 4;
constexpr quint32 DownloadingData = 5;
constexpr quint32 EndDownloadData = 6;
} // namespace DownloadStatus

enum class TBindVerbOption { Get, Post, Put, Custom };

class TIEDownload;

// Values the engine shares with the download manager window and the main window.
struct TDownloadShared
{
    QString sDownloadFolder; // the chosen download folder ([prf] "defsvfdr"), ending in "/"; empty: none
    QString sDesktopDir; // the user's desktop folder, ending in "/": the folder when none is chosen
    bool bDLAlwaysShowSaveAs = true; // [prf] "dalshsa": ask for the target file of every download
    bool bSaveAsRequested = false; // ask once, for the next download
    int iOverwriteConfirmedTicks = -9; // master-timer countdown; 0 or more: no save dialog
};

// The browser's context of a handed-over download. A GET is fetched anew by the engine from the
// URL; a download the page engine runs itself (EngineDownload set) stays the page engine's
// transfer and is only shown and steered through ours.
struct TDownloadHandOver
{
    quint32 BindVerb = 0; // 0 GET, 1 POST
    QString Headers; // the request's headers
    QString RedirectURL;
    // The page engine's transfer, accepted already or still requested: a requested one is accepted
    // by the engine, to the file named at the start, before DownloadHandedOver returns.
    QPointer<QWebEngineDownloadRequest> EngineDownload;
};

// One started download (the engine's per-download transfer object). The window reads URL,
// DisplayName, Folder, StatusCode and SaveAsName, sets SaveAsName from its OnResume handler, and
// stops a transfer by setting bAborted and bCompletionSuppressed, clearing ResumeMarker and
// dropping the file (DropFileStream).
class TBSCB : public QObject
{
    Q_OBJECT
public:
    QString URL; // the list row's identity
    QString FileName; // the target file; empty = download into memory
    QString DisplayName; // the file name shown for the download (decoded)
    QString Folder; // folder of the target file, ending in "/"
    QString SaveAsName; // full path chosen in a save dialog or given by an OnResume handler
    QString ResumeMarker; // "Resume" when the start asked to continue an existing file
    int StatusCode = 0; // HTTP status of the response
    bool bAborted = false;
    bool bCompletionSuppressed = false;
    qint64 RangeBegin = 0; // doubles as the resume offset
    qint64 RangeEnd = 0;
    // The validator of the target file's content (ResumeValidatorOf of the answer that began the
    // file): a resume sends it as If-Range, so that a server whose file has changed answers with
    // the whole new file. Empty: that answer had none, and a resume fetches the file anew. Unset:
    // the file's beginning is not known (a file found on the disk, a list line of an older
    // version), and a resume asks for the rest without a condition.
    std::optional<QString> Validator;

    // The target file is open while data arrives.
    bool HasFileStream() const;
    // Closes and drops the target file: the next data block then ends the transfer.
    void DropFileStream();
    // The download is given up: a page engine's transfer is cancelled, and the target file this
    // transfer opened is removed unless the download finished.
    void DiscardTarget();

    TIEDownload *Owner() const;
    ~TBSCB() override;

private:
    friend class TIEDownload;
    explicit TBSCB(TIEDownload *owner);
    TIEDownload *m_owner;

    // --- The transfer's own work and state (iedownload.cpp): the stages of one download.
    void begin(); // request stage, then the request
    bool decideExistingTarget(const QString &path, bool &cancelled);
    void sendRequest(const QUrl &url);
    void detachReply();
    void onMetaData();
    bool responseStage();
    bool redirect(const QUrl &target);
    bool nameNewTarget();
    bool openTarget(const QString &path, bool append);
    void onReadyRead();
    void readAvailable();
    void onReplyFinished();
    void reportProgress(quint32 status, qint64 progress, qint64 progressMax);
    void end(quint32 result);
    void stopIfAborted();
    void followEngineDownload();
    void onEngineDownloadChanged();

    // The request as its start took it from the engine's settings: it belongs to this download.
    QStringList m_headerLines;
    QByteArray m_postData;
    TBindVerbOption m_verb = TBindVerbOption::Get;
    QString m_userAgent;
    int m_timeOut = 0;
    QString m_origin; // scheme, host and port of the URL first asked: the extra headers go only there
    int m_redirectsLeft = 20;
    bool m_redirected = false; // a redirect was followed: the request is a GET without body since
    bool m_timedOut = false;
    bool m_ended = false; // the end stage ran
    bool m_responseJudged = false; // the response stage ran for the current reply
    bool m_inResponseStage = false; // the response stage waits for a handler (a dialog may be open)
    bool m_finishPending = false; // the reply finished while the response stage waited
    bool m_overwrite = false; // the existing target is written from byte 0
    bool m_refetch = false; // an existing target that cannot be continued safely is written anew
    QString m_linkPassed; // a link that held the asked name; the download went to a free name
    bool m_targetOpened = false; // this transfer created or opened FileName to write it
    bool m_completed = false; // the transfer ended with every byte written
    qint64 m_expected = -1; // the current reply's Content-Length; -1 unknown
    qint64 m_bytesRead = 0; // data of the current reply, without the resume offset
    qint64 m_startMs = -1; // engine clock at the first data; -1 none yet
    QNetworkReply *m_reply = nullptr;
    QFile *m_file = nullptr;
    QBuffer *m_memory = nullptr;
    QTimer *m_watchdog = nullptr;
    QPointer<QWebEngineDownloadRequest> m_engineDownload; // a page engine's transfer followed
};

class TIEDownload : public QObject
{
    Q_OBJECT
public:
    TIEDownload(TDownloadShared &shared, QObject *owner = nullptr);
    ~TIEDownload() override;

    TDownloadShared &Shared;

    // --- Settings, copied into each download when it starts.
    int TimeOut = 0; // inactivity watchdog, milliseconds; 0 = none
    TBindVerbOption Method = TBindVerbOption::Get;
    // Lines added to the requests of the next download started (its own copy is kept).
    QStringList AdditionalHeader { QStringLiteral("Content-Type: application/x-www-form-urlencoded") };
    QByteArray PostData;
    QString UserAgent; // empty: the transport's own
    qint64 RangeBegin = 0; // used only by downloads into memory
    qint64 RangeEnd = 0;
    // The validator kept for the partial file the next download continues (TBSCB::Validator);
    // used by that download only.
    std::optional<QString> ResumeValidator;

    // Cookies sent with the engine's requests (the pages' cookies for hand-overs). Not owned.
    void setCookieJar(QNetworkCookieJar *jar);
    QNetworkAccessManager *network() const;

    // Starts one download of `url` into `fileName` (empty = into memory). `resumeMarker`
    // "Resume" continues an existing file without asking; any other text counts as empty. Every
    // outcome arrives through the events.
    void Download(const QString &url, const QString &fileName, const QString &resumeMarker);
    // The same start for a download that a browser handed over.
    void DownloadHandedOver(const QString &url, const QString &fileName, const QString &resumeMarker,
                            const TDownloadHandOver &context);

    // The transfers started, in the order started; they stay until the engine goes.
    const QList<TBSCB *> &Transfers() const { return m_transfers; }
    // The transfer of `url`: the one started last for that URL (a paused and resumed download has
    // its earlier, stopped transfer ahead of the running one in the list), or null.
    TBSCB *TransferForURL(const QString &url) const;

    // --- Events; an unassigned one is skipped.
    // Progress (status 4, 5 or 6): progress and maximum each include the resume offset; the
    // three texts are filled for status 5 once data has arrived.
    std::function<void(TBSCB *Sender, qint64 progress, qint64 progressMax, quint32 statusCode,
                       const QString &statusText, const QString &elapsed, const QString &speed,
                       const QString &estimated)>
        OnProgress;
    // End of a transfer: `stream` is null for a download into a file, the data for one into
    // memory (open for reading, valid during the call). `result` is DownloadResult::Ok on success.
    std::function<void(TBSCB *Sender, QBuffer *stream, quint32 result)> OnComplete;
    // The target of a new download exists: Action 0 continue it from its end, 1 overwrite,
    // 2 cancel, 3 write to Sender->SaveAsName; anything else counts as 0.
    std::function<void(TBSCB *Sender, const QString &fileName, quint32 &action)> OnResume;
    // Each block before it is written; the handler may replace it.
    std::function<void(TBSCB *Sender, QByteArray &block)> OnData;
    // The save dialog of a download: proposes `proposal` with `defaultExt`; true with the chosen
    // full path in `chosen`. Unassigned: refused.
    std::function<bool(TBSCB *Sender, const QString &proposal, const QString &defaultExt, QString &chosen)>
        OnSaveDialog;

private:
    friend class TBSCB;
    TBSCB *startTransfer(const QString &url, const QString &fileName, const QString &resumeMarker);
    qint64 clockMs() const;

    QList<TBSCB *> m_transfers;
    QNetworkAccessManager *m_network = nullptr;
    QElapsedTimer *m_clock = nullptr;
};
