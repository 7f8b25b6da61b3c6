/*
 * Wraps one engine download request so that it is decided once, and keeps a process-wide list of
 * the downloads being saved. accept() and takeOver() hand the request to that list, while cancel()
 * only stops it. The list drops a request when it finishes or is destroyed, and signals the new
 * count. Requests are held through QPointer, so one the engine has deleted reads as null.
 */
#include "webdownload.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QWebEngineDownloadRequest>

#include <sys/stat.h>

TWebDownload::TWebDownload(QWebEngineDownloadRequest *request)
    : m_request(request)
{ }

QUrl TWebDownload::url() const
{
    return m_request ? m_request->url() : QUrl();
}

QString TWebDownload::suggestedFileName() const
{
    return m_request ? m_request->suggestedFileName() : QString();
}

QString TWebDownload::mimeType() const
{
    return m_request ? m_request->mimeType() : QString();
}

qint64 TWebDownload::totalBytes() const
{
    return m_request ? m_request->totalBytes() : -1;
}

bool TWebDownload::accept(const QString &filePath)
{
    if (m_decided || !m_request)
        return false;
    const QFileInfo fi(filePath);
    // A path ending in a slash has no file name and is refused. This return leaves m_decided
    // false, so the caller can try another path.
    if (fi.fileName().isEmpty() || !QDir().mkpath(fi.absolutePath()))
        return false;
    // The target has to be set before accept(), since the engine ignores changes to it afterwards.
    m_request->setDownloadDirectory(fi.absolutePath());
    m_request->setDownloadFileName(fi.fileName());
    m_request->accept();
    TRunningDownloads::instance().track(m_request);
    m_decided = true;
    m_accepted = true;
    return true;
}

bool TWebDownload::cancel()
{
    if (m_decided)
        return false;
    // With the request already gone there is nothing to stop, but the download still counts as
    // decided and the result is true.
    if (m_request)
        m_request->cancel();
    m_decided = true;
    return true;
}

bool TWebDownload::takeOver()
{
    if (m_decided || !m_request)
        return false;
    TRunningDownloads::instance().track(m_request);
    m_decided = true;
    m_accepted = true;
    return true;
}

QString TWebDownload::freeFileName(const QString &folder, const QString &fileName)
{
    // Both separators are cut, so "a/b\c.txt" becomes "c.txt".
    QString name = fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    static const QString forbidden = QStringLiteral("<>:\"|?*");
    QString clean;
    for (const QChar c : name)
        clean += (c.unicode() < 32 || forbidden.contains(c)) ? QLatin1Char('_') : c;
    clean = clean.trimmed();
    // A name beginning with a dot would make a file the folder hides: the dots go.
    while (clean.startsWith(QLatin1Char('.')))
        clean = clean.mid(1).trimmed();
    if (clean.isEmpty())
        clean = QStringLiteral("download");
    const QDir dir(folder);
    if (!nameTaken(dir.filePath(clean)))
        return dir.filePath(clean);
    const QFileInfo fi(clean);
    const QString base = fi.completeBaseName();
    // Only the last suffix moves behind the number: a taken "x.tar.gz" becomes "x.tar (2).gz", and
    // a name without a suffix gets no dot.
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!nameTaken(dir.filePath(candidate)))
            return dir.filePath(candidate);
    }
}

bool TWebDownload::nameTaken(const QString &path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

TRunningDownloads &TRunningDownloads::instance()
{
    static TRunningDownloads running;
    return running;
}

void TRunningDownloads::track(QWebEngineDownloadRequest *request)
{
    // A finished request would not signal its finish again, so its entry would linger until the
    // object is destroyed.
    if (!request || request->isFinished())
        return;
    m_running << request;
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, request] {
        if (request->isFinished())
            forget(request);
    });
    connect(request, &QObject::destroyed, this, [this, request] { forget(request); });
    Q_EMIT countChanged(count());
}

int TRunningDownloads::count() const
{
    int n = 0;
    for (const QPointer<QObject> &each : m_running)
        if (auto *request = qobject_cast<QWebEngineDownloadRequest *>(each.data()); request && !request->isFinished())
            ++n;
    return n;
}

void TRunningDownloads::cancelAll()
{
    // Iterates over a copy, because a cancel that finishes the request at once runs forget(),
    // which changes m_running.
    const QList<QPointer<QObject>> running = m_running;
    for (const QPointer<QObject> &each : running)
        if (auto *request = qobject_cast<QWebEngineDownloadRequest *>(each.data()); request && !request->isFinished())
            request->cancel();
}

void TRunningDownloads::forget(QWebEngineDownloadRequest *request)
{
    const qsizetype before = m_running.size();
    // When destroyed() arrives the QPointer is already null, so null entries are removed too. A
    // request that finished earlier is no longer listed and causes no second signal.
    m_running.removeIf([request](const QPointer<QObject> &each) { return !each || each.data() == request; });
    if (m_running.size() != before)
        Q_EMIT countChanged(count());
}
