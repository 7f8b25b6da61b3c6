#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QBuffer;
class QFile;
class QNetworkAccessManager;
class QNetworkCookieJar;
class QWebEngineDownloadRequest;

// The download engine: fetches one URL into a file (or into memory) without the page engine's
// own download handling. It decides the target file's name from the server's answer, resumes a
// partly downloaded file with a byte range, writes the data and reports progress, elapsed time,
// speed and remaining time to its owner (the download manager window) through its events.
//
// Transport: QNetworkAccessManager (http and https). A download the page engine already runs
// (a form post whose answer is a file) is handed over as its QWebEngineDownloadRequest and
// driven through the same transfer object, so the window treats every row alike.
//
// Result codes keep the values the download list and its texts use (downloadtexts.h).
namespace DownloadResult {
constexpr quint32 Ok = 0;
constexpr quint32 Abort = 0x80004004; // E_ABORT: "Canceled"
constexpr quint32 Fail = 0x80004005; // E_FAIL
constexpr quint32 InvalidUrl = 0x800401E4; // MK_E_SYNTAX: "Error: Invalid URL syntax"
constexpr quint32 ConnectionTimeout = 0x800C000B; // INET_E_CONNECTION_TIMEOUT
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

    // The target file is open while data arrives.
    bool HasFileStream() const;
    // Closes and drops the target file: the next data block then ends the transfer.
    void DropFileStream();

    TIEDownload *Owner() const;

private:
    friend class TIEDownload;
    explicit TBSCB(TIEDownload *owner);
    TIEDownload *m_owner;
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
    // The first transfer whose URL equals `url`, or null.
    TBSCB *TransferForURL(const QString &url) const;

    // --- Events; an unassigned one is skipped.
    // Progress (status 4, 5 or 6): progress and maximum each include the resume offset; the
    // three texts are filled for status 5 once data has arrived.
    std::function<void(TBSCB *Sender, qint64 progress, qint64 progressMax, quint32 statusCode,
                       const QString &statusText, const QString &elapsed, const QString &speed,
                       const QString &estimated)>
        OnProgress;
    // End of a transfer: `stream` is null for a download into a file, the data for one into
    // memory. `result` is DownloadResult::Ok on success.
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
    QList<TBSCB *> m_transfers;
    QNetworkAccessManager *m_network = nullptr;
};
