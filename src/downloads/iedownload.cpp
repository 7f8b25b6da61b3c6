#include "iedownload.h"

#include "downloads/downloadnames.h"
#include "downloads/downloadrules.h"
#include "downloads/downloadtexts.h"
#include "foundation/errorlog.h"
#include "platform/webdownload.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineDownloadRequest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>

namespace {

const QString kDefaultHeaderLine = QStringLiteral("Content-Type: application/x-www-form-urlencoded");

// Data is read as it arrives; a reply keeps at most this much unread (it stops reading from the
// network meanwhile, e.g. while a save dialog is open).
constexpr qint64 kReadBufferSize = 4 * 1024 * 1024;

// Request headers the transport sets itself; an extra header line never replaces them.
bool isTransportHeader(const QByteArray &name)
{
    static const QByteArray kNames[] = { "host", "content-length", "range", "accept-encoding", "connection",
                                         "transfer-encoding" };
    const QByteArray lower = name.toLower();
    for (const QByteArray &n : kNames)
        if (lower == n)
            return true;
    return false;
}

// The part of a path after its last "/" or "\".
QString lastPathPart(const QString &path)
{
    return path.mid(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

// The folder of a path, ending in "/"; empty when it has none.
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The extension at the end of a name or URL: the trimmed text after a "." within its last five
// characters; empty when there is none or the text ends with the separator.
QString extensionWithinLastFive(const QString &text, QChar separator)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.endsWith(separator))
        return QString();
    const QString tail = t.right(5);
    const qsizetype dot = tail.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : tail.mid(dot + 1).trimmed();
}

// The response's headers as text, one "Name: value" line each, ended by CR LF.
QString headersText(const QNetworkReply *reply)
{
    QByteArray text;
    for (const auto &pair : reply->rawHeaderPairs())
        text += pair.first + ": " + pair.second + "\r\n";
    return QString::fromLatin1(text);
}

quint32 resultForInterrupt(QWebEngineDownloadRequest::DownloadInterruptReason reason)
{
    using R = QWebEngineDownloadRequest::DownloadInterruptReason;
    switch (reason) {
    case R::NoReason:
        return DownloadResult::Ok;
    case R::FileFailed:
    case R::FileAccessDenied:
    case R::FileNoSpace:
    case R::FileNameTooLong:
    case R::FileTooLarge:
    case R::FileTransientError:
    case R::FileBlocked:
        return DownloadResult::WriteFailed;
    case R::FileVirusInfected:
    case R::FileSecurityCheckFailed:
        return DownloadResult::SecurityProblem;
    case R::NetworkTimeout:
        return DownloadResult::ConnectionTimeout;
    case R::NetworkFailed:
    case R::NetworkDisconnected:
        return DownloadResult::ConnectionInterrupted;
    case R::NetworkServerDown:
        return DownloadResult::CannotConnect;
    case R::NetworkInvalidRequest:
        return DownloadResult::InvalidUrl;
    case R::UserCanceled:
        return DownloadResult::Abort;
    default:
        return DownloadResult::CannotRetrieve;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TBSCB: one transfer

TBSCB::TBSCB(TIEDownload *owner)
    : QObject(owner)
    , m_owner(owner)
{ }

TBSCB::~TBSCB()
{
    detachReply();
    if (m_engineDownload) {
        disconnect(m_engineDownload.data(), nullptr, this, nullptr);
        // A page-engine transfer held paused here has nobody left to resume it.
        if (m_engineDownload->isPaused())
            m_engineDownload->cancel();
    }
}

TIEDownload *TBSCB::Owner() const
{
    return m_owner;
}

bool TBSCB::HasFileStream() const
{
    if (m_file)
        return true;
    return m_engineDownload && !m_ended && !m_engineDownload->isPaused() &&
        m_engineDownload->state() == QWebEngineDownloadRequest::DownloadInProgress;
}

void TBSCB::DropFileStream()
{
    if (m_file) {
        m_file->close();
        delete m_file;
        m_file = nullptr;
    }
    // The transfer stops now, not only when its next block arrives.
    QTimer::singleShot(0, this, [this] { stopIfAborted(); });
}

void TBSCB::DiscardTarget()
{
    DropFileStream();
    if (m_engineDownload && !m_engineDownload->isFinished())
        m_engineDownload->cancel();
    if (m_targetOpened && !m_completed && !FileName.isEmpty())
        QFile::remove(FileName);
}

void TBSCB::stopIfAborted()
{
    if (m_ended)
        return;
    if (m_engineDownload) {
        onEngineDownloadChanged();
        return;
    }
    if (!bAborted && (m_file || FileName.isEmpty() || !m_responseJudged))
        return;
    // Aborted, or a file download whose file is gone while data is due.
    bAborted = true;
    if (m_inResponseStage)
        return; // the response stage ends it when its handler returns
    detachReply();
    end(DownloadResult::Abort);
}

// The request stage: decides what happens to an existing target, then sends the request.
void TBSCB::begin()
{
    if (m_ended)
        return;
    if (bAborted) {
        end(DownloadResult::Abort);
        return;
    }
    if (!FileName.isEmpty()) {
        RangeBegin = 0;
        RangeEnd = 0;
        if (TWebDownload::nameTaken(FileName)) {
            bool cancelled = false;
            const QString asked = FileName;
            const bool link = QFileInfo(asked).isSymLink();
            const qint64 size = QFileInfo(asked).size();
            if (!decideExistingTarget(asked, cancelled) || cancelled || m_ended) {
                if (!m_ended)
                    end(DownloadResult::Abort);
                return;
            }
            if (FileName == asked && !m_overwrite) {
                if (link) {
                    // A link is no file to continue: the link stays as it is and this download
                    // gets a free name beside it.
                    FileName = TWebDownload::freeFileName(folderOf(asked), lastPathPart(asked));
                    m_linkPassed = asked;
                } else if (Validator && Validator->isEmpty()) {
                    // The server gave nothing to tell whether its file is still the one begun:
                    // the file is fetched anew rather than continued with another file's bytes.
                    m_refetch = true;
                } else {
                    RangeBegin = size;
                }
            }
        }
    }
    if (bAborted) {
        end(DownloadResult::Abort);
        return;
    }
    sendRequest(QUrl(URL));
}

// Asks what to do with the existing file `path` (the owner's OnResume; the marker "Resume"
// continues without asking). Afterwards: `cancelled`, or m_overwrite for a write from byte 0, or
// FileName changed to the save-as name, or neither: continue from the file's end. False when the
// answer cannot be carried out.
bool TBSCB::decideExistingTarget(const QString &path, bool &cancelled)
{
    m_overwrite = false;
    RangeEnd = 0;
    quint32 action = 0;
    if (ResumeMarker != QLatin1String("Resume") && m_owner->OnResume)
        m_owner->OnResume(this, path, action);
    switch (action) {
    case 1:
        m_overwrite = true;
        return true;
    case 2:
        cancelled = true;
        return true;
    case 3:
        if (SaveAsName.trimmed().isEmpty())
            return false; // no name to write to
        FileName = SaveAsName;
        m_overwrite = true;
        return true;
    default:
        return true;
    }
}

void TBSCB::sendRequest(const QUrl &url)
{
    m_responseJudged = false;
    m_finishPending = false;
    m_expected = -1;
    m_bytesRead = 0;
    m_startMs = -1;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    // The file's own bytes, never a compressed form: a resume offset and the progress count bytes
    // of the file, and a ".gz" the server holds stays as it is.
    request.setRawHeader("Accept-Encoding", "identity");
    if (RangeBegin != 0 || RangeEnd != 0) {
        QByteArray range = "bytes=" + QByteArray::number(RangeBegin) + '-';
        if (RangeEnd != 0)
            range += QByteArray::number(RangeEnd);
        request.setRawHeader("Range", range);
        // The rest only of the same file: a server whose file has changed since the part was
        // written answers with the whole new file instead.
        if (!FileName.isEmpty() && RangeBegin > 0 && Validator && !Validator->isEmpty())
            request.setRawHeader("If-Range", Validator->toLatin1());
    }
    // The extra header lines go to the host they were given for, never to another one a redirect
    // names. A line may hold several headers separated by line breaks.
    if (UrlOrigin(url) == m_origin && !m_headerLines.isEmpty() && !m_headerLines.first().isEmpty()) {
        for (const QString &line : std::as_const(m_headerLines)) {
            for (const QString &part : line.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
                const qsizetype colon = part.indexOf(QLatin1Char(':'));
                if (colon <= 0)
                    continue;
                const QByteArray name = part.left(colon).trimmed().toLatin1();
                if (name.isEmpty() || isTransportHeader(name))
                    continue;
                request.setRawHeader(name, part.mid(colon + 1).trimmed().toUtf8());
            }
        }
    }
    QNetworkAccessManager *network = m_owner->network();
    QNetworkReply *reply = nullptr;
    const bool withBody = !m_redirected && (m_verb == TBindVerbOption::Post || m_verb == TBindVerbOption::Put);
    if (withBody && !request.hasRawHeader("Content-Type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    if (withBody && m_verb == TBindVerbOption::Post)
        reply = network->post(request, m_postData);
    else if (withBody)
        reply = network->put(request, m_postData);
    else
        reply = network->get(request);
    reply->setParent(this);
    reply->setReadBufferSize(kReadBufferSize);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &TBSCB::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &TBSCB::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &TBSCB::onReplyFinished);
    // TLS errors are never ignored: the reply then ends with a handshake failure.
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            LogTheErrorProc(QStringLiteral("TBSCB.sslErrors"), URL, e.errorString(), QStringLiteral("(ours)"));
    });
    // The inactivity watchdog: armed with the request, restarted by every block of data.
    if (m_timeOut > 0) {
        if (!m_watchdog) {
            m_watchdog = new QTimer(this);
            m_watchdog->setSingleShot(true);
            connect(m_watchdog, &QTimer::timeout, this, [this] {
                if (m_ended)
                    return;
                m_timedOut = true;
                detachReply();
                end(DownloadResult::ConnectionTimeout);
            });
        }
        m_watchdog->start(m_timeOut);
    }
}

// Lets go of the current reply: it is stopped and its signals reach this transfer no more.
void TBSCB::detachReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

void TBSCB::onMetaData()
{
    if (m_responseJudged || m_ended || !m_reply)
        return;
    m_responseJudged = true;
    QNetworkReply *reply = m_reply;
    if (m_watchdog)
        m_watchdog->stop(); // a question may be open: the user's time is no inactivity
    m_inResponseStage = true;
    const bool goOn = responseStage();
    m_inResponseStage = false;
    if (!goOn || m_ended || m_reply != reply)
        return;
    if (bAborted) {
        detachReply();
        end(DownloadResult::Abort);
        return;
    }
    if (m_watchdog)
        m_watchdog->start(m_timeOut);
    readAvailable();
    if (m_finishPending && !m_ended && m_reply == reply)
        onReplyFinished();
}

// The response stage: judges the status and names, creates or reopens the target. True when the
// body is to be read.
bool TBSCB::responseStage()
{
    QNetworkReply *reply = m_reply;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (status == 0 && reply->error() != QNetworkReply::NoError) {
        // No answer at all (refused, no such host, a TLS failure): the error ends the transfer.
        const quint32 result = ResultForNetworkError(reply->error());
        detachReply();
        end(result);
        return false;
    }
    StatusCode = status;
    if (bAborted) {
        detachReply();
        end(DownloadResult::Abort);
        return false;
    }
    const QByteArray location = reply->rawHeader("Location");
    const TResponseDecision decision =
        DecideResponse(status, RangeBegin, reply->rawHeader("Content-Range"), !location.isEmpty());
    switch (decision.plan) {
    case TResponsePlan::Redirect:
        return redirect(reply->url().resolved(QUrl::fromEncoded(location.trimmed())));
    case TResponsePlan::Fail:
        // The existing file is left as it was; no error page becomes the file.
        detachReply();
        end(decision.result);
        return false;
    case TResponsePlan::AlreadyComplete:
        detachReply();
        DisplayName = DecodeCommonUrlEscapesFunc(lastPathPart(FileName));
        reportProgress(DownloadStatus::EndDownloadData, 0, 0);
        end(DownloadResult::Ok);
        return false;
    case TResponsePlan::Write:
    case TResponsePlan::Append:
        break;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    m_expected = length.isValid() ? length.toLongLong() : -1;
    if (FileName.isEmpty()) {
        if (decision.plan == TResponsePlan::Write)
            RangeBegin = 0;
        m_memory = new QBuffer(this);
        m_memory->open(QIODevice::WriteOnly);
        return true;
    }
    if (decision.plan == TResponsePlan::Append) {
        DisplayName = DecodeCommonUrlEscapesFunc(lastPathPart(FileName));
        return openTarget(FileName, true);
    }
    // The file is written from byte 0 with this answer's content: its validator is this answer's,
    // unless the server shows that it cannot send the rest of it later.
    Validator = WholeFileValidatorOf(reply->rawHeader("ETag"), reply->rawHeader("Last-Modified"),
                                     reply->rawHeader("Accept-Ranges"), RangeBegin > 0 && !m_refetch, Validator);
    if (RangeBegin != 0 || m_refetch) {
        // The server sends the whole file (it ignored the range, or its file has changed since the
        // part was written), or the part cannot be continued: the file is written anew.
        RangeBegin = 0;
        DisplayName = DecodeCommonUrlEscapesFunc(lastPathPart(FileName));
        return openTarget(FileName, false);
    }
    return nameNewTarget();
}

// A redirect: reported as status 3 and followed as a GET without body. False: this reply is done.
bool TBSCB::redirect(const QUrl &target)
{
    const QUrl from = m_reply->url();
    detachReply();
    if (--m_redirectsLeft < 0 || !RedirectAllowed(from, target)) {
        end(DownloadResult::RedirectFailed);
        return false;
    }
    m_redirected = true;
    reportProgress(DownloadStatus::Redirecting, 0, 0);
    if (m_ended)
        return false;
    sendRequest(target);
    return false;
}

// A new download into a file: its name from the response, the save dialog, an existing file.
bool TBSCB::nameNewTarget()
{
    TDownloadShared &shared = m_owner->Shared;
    const QString lastPart = lastPathPart(FileName);
    if (!SaveAsName.isEmpty()) {
        DisplayName = DecodeCommonUrlEscapesFunc(lastPart);
        const QString target = folderOf(SaveAsName) + lastPart;
        FileName = target;
        Folder = folderOf(target);
        return openTarget(target, false);
    }
    const QString headerName =
        SafeDownloadFileName(DecodeCommonUrlEscapesFunc(FileNameFromResponseHeadersFunc(headersText(m_reply))));
    DisplayName = headerName;
    if ((shared.bDLAlwaysShowSaveAs || shared.bSaveAsRequested) && shared.iOverwriteConfirmedTicks < 0) {
        const QString proposal =
            DisplayName.isEmpty() ? SafeDownloadFileName(DecodeCommonUrlEscapesFunc(lastPart)) : DisplayName;
        QString defaultExt;
        if (proposal == QLatin1String("(awaiting response)")) {
            defaultExt = extensionWithinLastFive(URL, QLatin1Char('/'));
            if (defaultExt.isEmpty())
                defaultExt = extensionWithinLastFive(lastPart, QLatin1Char('/'));
        } else {
            defaultExt = extensionWithinLastFive(proposal, QLatin1Char('/'));
            if (defaultExt.isEmpty())
                defaultExt = extensionWithinLastFive(URL, QLatin1Char('/'));
        }
        QString chosen;
        const bool accepted = m_owner->OnSaveDialog && m_owner->OnSaveDialog(this, proposal, defaultExt, chosen);
        shared.bSaveAsRequested = false;
        if (m_ended || !m_reply)
            return false;
        if (!accepted || chosen.trimmed().isEmpty()) {
            SaveAsName.clear();
            bAborted = true;
            detachReply();
            end(DownloadResult::Abort);
            return false;
        }
        SaveAsName = chosen;
        FileName = chosen;
        DisplayName = lastPathPart(chosen);
        Folder = folderOf(chosen);
        return openTarget(chosen, false);
    }

    QString name = headerName.isEmpty() ? SafeDownloadFileName(DecodeCommonUrlEscapesFunc(lastPart)) : headerName;
    if (name.isEmpty())
        name = QStringLiteral("download");
    DisplayName = name;
    const QString folder = folderOf(FileName).isEmpty() ? GetDefaultDownloadFolderFunc(shared) : folderOf(FileName);
    QString target = folder + name;
    if (target == m_linkPassed)
        target = FileName; // the server names the link already answered for
    if (target != FileName && TWebDownload::nameTaken(target)) {
        // The server named a file that exists: the owner decides, as for the file asked for.
        const bool link = QFileInfo(target).isSymLink();
        const qint64 size = link ? 0 : QFileInfo(target).size();
        bool cancelled = false;
        FileName = target;
        if (!decideExistingTarget(target, cancelled) || cancelled || m_ended || bAborted || !m_reply) {
            if (!m_ended) {
                detachReply();
                end(DownloadResult::Abort);
            }
            return false;
        }
        if (FileName != target) {
            target = FileName; // the save-as name, from byte 0
        } else if (!m_overwrite && (link || size > 0)) {
            if (link || (!m_redirected && m_verb != TBindVerbOption::Get)) {
                // A form's answer cannot be asked for again from an offset, and a link is no file
                // to continue: the existing entry stays and this one gets a free name beside it.
                target = folder + lastPathPart(TWebDownload::freeFileName(folder, name));
                FileName = target;
                DisplayName = lastPathPart(target);
            } else {
                // Continue the existing file: ask again for the bytes from its end.
                const QUrl current = m_reply->url();
                RangeBegin = size;
                detachReply();
                sendRequest(current);
                return false;
            }
        }
    }
    FileName = target;
    Folder = folderOf(target);
    return openTarget(target, false);
}

bool TBSCB::openTarget(const QString &path, bool append)
{
    QDir().mkpath(folderOf(path));
    // The file is never opened through a symbolic link, which could lead out of the download
    // folder: a file written anew replaces a link that holds its name, a new name is created
    // exclusively, and continuing refuses a link.
    if (!append && QFileInfo(path).isSymLink())
        QFile::remove(path);
    int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_CREAT;
    if (append)
        flags |= O_APPEND;
    else if (TWebDownload::nameTaken(path))
        flags |= O_TRUNC;
    else
        flags |= O_EXCL;
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags, 0666);
    auto *file = new QFile(path, this);
    // Unbuffered: every block is on the disk when it has been reported, so the partial file of a
    // paused or broken-off download holds what the progress showed. O_APPEND puts every write at
    // the end of a continued file.
    if (descriptor < 0 || !file->open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                      QFileDevice::AutoCloseHandle)) {
        const QString reason = descriptor < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file->errorString();
        LogTheErrorProc(QStringLiteral("TBSCB.openTarget"), path, reason, QStringLiteral("(ours)"));
        delete file;
        detachReply();
        end(DownloadResult::CannotCreate);
        return false;
    }
    m_file = file;
    m_targetOpened = true;
    return true;
}

void TBSCB::onReadyRead()
{
    if (!m_responseJudged)
        onMetaData();
    if (m_inResponseStage || m_ended || !m_responseJudged)
        return;
    readAvailable();
}

// The data stage: every block that arrived goes to the file (or memory), then one progress report.
void TBSCB::readAvailable()
{
    if (m_ended || !m_reply)
        return;
    if (bAborted || (!FileName.isEmpty() && !m_file)) {
        stopIfAborted();
        return;
    }
    if (m_reply->bytesAvailable() <= 0)
        return;
    if (m_watchdog)
        m_watchdog->start(m_timeOut);
    const qint64 max = qMax<qint64>(m_expected, 0);
    if (m_startMs < 0) {
        m_startMs = m_owner->clockMs();
        reportProgress(DownloadStatus::BeginDownloadData, 0, max);
        if (m_ended || !m_reply)
            return;
    }
    while (m_reply && m_reply->bytesAvailable() > 0) {
        QByteArray block = m_reply->read(m_reply->bytesAvailable());
        const qint64 count = block.size();
        if (m_owner->OnData)
            m_owner->OnData(this, block);
        if (m_ended || !m_reply)
            return;
        if (FileName.isEmpty()) {
            m_memory->write(block);
        } else if (!m_file || bAborted) {
            stopIfAborted();
            return;
        } else if (m_file->write(block) != block.size()) {
            LogTheErrorProc(QStringLiteral("TBSCB.readAvailable"), FileName, m_file->errorString(),
                            QStringLiteral("(ours)"));
            detachReply();
            end(DownloadResult::WriteFailed);
            return;
        }
        m_bytesRead += count;
    }
    reportProgress(DownloadStatus::DownloadingData, m_bytesRead, max);
}

void TBSCB::onReplyFinished()
{
    QNetworkReply *reply = m_reply;
    if (m_ended || !reply)
        return;
    if (!m_responseJudged)
        onMetaData();
    if (m_ended || m_reply != reply)
        return;
    if (m_inResponseStage) {
        m_finishPending = true;
        return;
    }
    readAvailable();
    if (m_ended || m_reply != reply)
        return;
    quint32 result = ResultForNetworkError(reply->error());
    if (result == DownloadResult::Ok && m_expected >= 0 && m_bytesRead < m_expected)
        result = DownloadResult::ConnectionInterrupted;
    detachReply();
    if (result == DownloadResult::Ok && m_file) {
        const bool flushed = m_file->flush();
        m_file->close();
        if (!flushed || m_file->error() != QFileDevice::NoError)
            result = DownloadResult::WriteFailed;
    }
    if (result == DownloadResult::Ok) {
        reportProgress(DownloadStatus::EndDownloadData, m_bytesRead, m_bytesRead);
        if (m_ended)
            return;
    }
    end(result);
}

void TBSCB::reportProgress(quint32 status, qint64 progress, qint64 progressMax)
{
    if (!m_owner->OnProgress)
        return;
    QString elapsed, speed, estimated;
    if (status == DownloadStatus::DownloadingData && m_startMs >= 0) {
        const TProgressTexts texts = DownloadProgressTexts(progress, progressMax, m_owner->clockMs() - m_startMs);
        elapsed = texts.elapsed;
        speed = texts.speed;
        estimated = texts.estimated;
    }
    // Both figures count from the start of the file; an unknown total stays 0.
    const qint64 offset = RangeBegin;
    m_owner->OnProgress(this, progress + offset, progressMax > 0 ? progressMax + offset : 0, status,
                        GetBindStatusTextFunc(status), elapsed, speed, estimated);
}

// The end stage: the file is closed, OnComplete reports the result (unless the owner suppressed
// it), and the transfer's per-download objects go. The transfer itself stays in the list.
void TBSCB::end(quint32 result)
{
    if (m_ended)
        return;
    m_ended = true;
    detachReply();
    if (m_watchdog)
        m_watchdog->stop();
    if (m_timedOut)
        result = DownloadResult::ConnectionTimeout;
    m_completed = result == DownloadResult::Ok;
    if (m_file) {
        m_file->close();
        delete m_file;
        m_file = nullptr;
    }
    QBuffer *stream = nullptr;
    if (m_memory) {
        m_memory->close();
        m_memory->open(QIODevice::ReadOnly);
        stream = m_memory;
    }
    if (!bCompletionSuppressed && m_owner->OnComplete)
        m_owner->OnComplete(this, stream, result);
    delete m_memory;
    m_memory = nullptr;
    if (m_watchdog) {
        m_watchdog->deleteLater(); // this may run from the watchdog's own signal
        m_watchdog = nullptr;
    }
}

// --- A page engine's own transfer, shown and steered through this one.

void TBSCB::followEngineDownload()
{
    QWebEngineDownloadRequest *download = m_engineDownload.data();
    if (!download) {
        end(DownloadResult::CannotRetrieve);
        return;
    }
    if (download->state() == QWebEngineDownloadRequest::DownloadRequested) {
        // Not accepted yet: it is saved to the file named at the start.
        QString target = FileName;
        if (target.isEmpty() || target.endsWith(QLatin1Char('/')))
            target = GetDefaultDownloadFolderFunc(m_owner->Shared) + SafeDownloadFileName(download->suggestedFileName());
        if (TWebDownload::nameTaken(target)) {
            bool cancelled = false;
            FileName = target;
            if (!decideExistingTarget(target, cancelled) || cancelled) {
                download->cancel();
                end(DownloadResult::Abort);
                return;
            }
            if (FileName != target) {
                target = FileName;
                QFile::remove(target);
            } else if (m_overwrite) {
                QFile::remove(target);
            } else {
                // The page engine cannot continue an existing file: the existing one stays.
                target = TWebDownload::freeFileName(folderOf(target), lastPathPart(target));
            }
        }
        QDir().mkpath(folderOf(target));
        download->setDownloadDirectory(folderOf(target));
        download->setDownloadFileName(lastPathPart(target));
        download->accept();
        m_targetOpened = true;
    }
    FileName = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    Folder = folderOf(FileName);
    DisplayName = lastPathPart(FileName);
    StatusCode = 200;
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, &TBSCB::onEngineDownloadChanged);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this, &TBSCB::onEngineDownloadChanged);
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, &TBSCB::onEngineDownloadChanged);
    connect(download, &QWebEngineDownloadRequest::isPausedChanged, this, &TBSCB::onEngineDownloadChanged);
    connect(download, &QObject::destroyed, this, [this] {
        if (!m_ended)
            end(bAborted ? DownloadResult::Abort : DownloadResult::CannotRetrieve);
    });
    onEngineDownloadChanged();
}

void TBSCB::onEngineDownloadChanged()
{
    QWebEngineDownloadRequest *download = m_engineDownload.data();
    if (!download || m_ended)
        return;
    switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadRequested:
        return;
    case QWebEngineDownloadRequest::DownloadInProgress: {
        if (bAborted) {
            // Paused or cancelled in the window: the page engine's transfer pauses, so that a
            // later resume continues it.
            if (!download->isPaused())
                download->pause();
            return;
        }
        if (download->isPaused())
            return;
        const qint64 received = download->receivedBytes();
        const qint64 total = qMax<qint64>(download->totalBytes(), 0);
        if (m_startMs < 0) {
            if (received <= 0)
                return;
            m_startMs = m_owner->clockMs();
            reportProgress(DownloadStatus::BeginDownloadData, 0, total);
            if (m_ended)
                return;
        }
        if (received != m_bytesRead) {
            m_bytesRead = received;
            reportProgress(DownloadStatus::DownloadingData, received, total);
        }
        return;
    }
    case QWebEngineDownloadRequest::DownloadCompleted:
        m_bytesRead = download->receivedBytes();
        reportProgress(DownloadStatus::EndDownloadData, m_bytesRead, m_bytesRead);
        end(DownloadResult::Ok);
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        end(DownloadResult::Abort);
        return;
    case QWebEngineDownloadRequest::DownloadInterrupted: {
        const quint32 result = resultForInterrupt(download->interruptReason());
        end(result == DownloadResult::Ok ? DownloadResult::CannotRetrieve : result);
        return;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// TIEDownload: the engine

TIEDownload::TIEDownload(TDownloadShared &shared, QObject *owner)
    : QObject(owner)
    , Shared(shared)
    , m_network(new QNetworkAccessManager(this))
    , m_clock(new QElapsedTimer)
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_clock->start();
}

TIEDownload::~TIEDownload()
{
    // The transfers go first: their replies stop without reporting anything.
    const QList<TBSCB *> transfers = m_transfers;
    m_transfers.clear();
    for (TBSCB *t : transfers) {
        t->bCompletionSuppressed = true;
        delete t;
    }
    delete m_clock;
}

void TIEDownload::setCookieJar(QNetworkCookieJar *jar)
{
    // The network access takes the jar as its child; it stays its owner's.
    QObject *parent = jar ? jar->parent() : nullptr;
    m_network->setCookieJar(jar);
    if (jar)
        jar->setParent(parent);
}

QNetworkAccessManager *TIEDownload::network() const
{
    return m_network;
}

qint64 TIEDownload::clockMs() const
{
    return m_clock->elapsed();
}

TBSCB *TIEDownload::TransferForURL(const QString &url) const
{
    for (qsizetype i = m_transfers.size() - 1; i >= 0; --i)
        if (m_transfers.at(i)->URL == url)
            return m_transfers.at(i);
    return nullptr;
}

TBSCB *TIEDownload::startTransfer(const QString &url, const QString &fileName, const QString &resumeMarker)
{
    auto *t = new TBSCB(this);
    t->URL = url;
    t->FileName = fileName;
    t->ResumeMarker = resumeMarker == QLatin1String("Resume") ? resumeMarker : QString();
    t->Folder = fileName.isEmpty() ? GetDefaultDownloadFolderFunc(Shared) : folderOf(fileName);
    if (t->Folder.isEmpty())
        t->Folder = GetDefaultDownloadFolderFunc(Shared);
    t->m_timeOut = TimeOut;
    t->m_verb = Method;
    t->m_userAgent = UserAgent;
    t->m_headerLines = AdditionalHeader;
    t->m_postData = PostData;
    t->m_origin = UrlOrigin(QUrl(url));
    t->Validator = ResumeValidator;
    ResumeValidator.reset();
    if (fileName.isEmpty()) {
        t->RangeBegin = RangeBegin;
        t->RangeEnd = RangeEnd;
    }
    // The extra headers and the body were given for this download only: the next one starts
    // with the one default line and no body.
    AdditionalHeader = QStringList { kDefaultHeaderLine };
    PostData.clear();
    m_transfers.append(t);
    return t;
}

void TIEDownload::Download(const QString &url, const QString &fileName, const QString &resumeMarker)
{
    // A paused page-engine transfer of this URL continues where it stopped.
    TBSCB *last = TransferForURL(url);
    if (last && last->m_engineDownload && !last->m_ended && last->m_engineDownload->isPaused()) {
        ResumeValidator.reset();
        last->bAborted = false;
        last->bCompletionSuppressed = false;
        last->ResumeMarker = resumeMarker == QLatin1String("Resume") ? resumeMarker : QString();
        last->m_engineDownload->resume();
        return;
    }
    TBSCB *t = startTransfer(url, fileName, resumeMarker);
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("ftp")) {
        t->end(DownloadResult::FtpNotSupported);
        return;
    }
    if (!address.isValid() || scheme.isEmpty() ||
        ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && address.host().isEmpty())) {
        t->end(DownloadResult::InvalidUrl);
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("file")) {
        t->end(DownloadResult::UnknownProtocol);
        return;
    }
    // The request stage runs from the event loop, after this start has returned.
    QTimer::singleShot(0, t, [t] { t->begin(); });
}

void TIEDownload::DownloadHandedOver(const QString &url, const QString &fileName, const QString &resumeMarker,
                                     const TDownloadHandOver &context)
{
    if (!context.EngineDownload) {
        Download(url, fileName, resumeMarker);
        return;
    }
    // The page engine's own transfer: it must be accepted before its signal returns, so it is
    // taken over at once.
    TBSCB *t = startTransfer(url, fileName, resumeMarker);
    t->m_engineDownload = context.EngineDownload;
    t->followEngineDownload();
}
