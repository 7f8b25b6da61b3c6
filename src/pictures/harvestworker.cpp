/*
 * Works through a list file of picture addresses, takes each picture from the web cache or the
 * network, and records what was stored. Execute reads the list and indexes the cache; NextLine
 * then drives the run, and each line ends in another NextLine until Finish writes the new list and
 * emits the result. One line is in hand at a time, because the target, extension and retry flag
 * are members that the next line overwrites. Downloads end through a signal, so the worker's
 * thread needs a running event loop.
 */
#include "harvestworker.h"

#include "cachetool/cacherules.h"
#include "pictures/picturerules.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

QStringList readLines(const QString &path, bool *ok)
{
    // The run's own list, written before the run; only a regular file is read, so that nothing
    // put in its place holds the run or is read without end.
    bool exists = false;
    const QByteArray bytes = readWholeFile(path, &exists, ok);
    *ok = *ok && exists;
    // A missing file counts as a failure just as an unreadable one does. An empty file is no
    // failure: it gives an empty list.
    if (!*ok)
        return {};
    QStringList lines;
    for (const QByteArray &raw : bytes.split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

TImageDLThrx::TImageDLThrx(const THarvestJob &job)
    : m_job(job)
{
    m_result.job = job;
}

// Runs once per object, since the line index and the counts are not set back. An unreadable list
// still ends in Finish, so the starter gets its signal.
void TImageDLThrx::Execute()
{
    QDir().mkpath(m_job.listFolder);
    bool ok = false;
    m_lines = readLines(m_job.listFolder + m_job.listName, &ok);
    m_result.listCount = int(m_lines.size());
    if (!ok) {
        Finish();
        return;
    }
    // The cache's entries, by the address each holds.
    for (const QString &folder : CacheDataFolders(m_job.cachePath)) {
        for (const QString &name : QDir(folder).entryList({ QStringLiteral("*_0") }, QDir::Files)) {
            TCacheEntry entry;
            // Only the path is kept. If two entries hold the same address, the one read later
            // wins.
            if (ReadCacheEntry(folder + name, entry) && !entry.url.isEmpty())
                m_cacheFiles.insert(entry.url, entry.entryFile);
        }
    }
    // Made here rather than in the constructor, so that it belongs to the thread Execute runs in.
    m_net = new QNetworkAccessManager(this);
    // Redirects are followed, but not from https to http.
    m_net->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    NextLine();
}

void TImageDLThrx::NextLine()
{
    ++m_index;
    if (m_index >= m_lines.size()) {
        Finish();
        return;
    }
    const QString address = m_lines.at(m_index).trimmed();
    const PictureRules::TLinePlan plan = PictureRules::PlanLine(address);
    QDir().mkpath(m_job.targetFolder);
    m_target = PictureRules::FreeTargetName(m_job.targetFolder, plan.name, plan.ext);
    m_ext = plan.ext;
    m_fullAddress = address;
    m_cut = plan.cut;
    m_secondTry = false;
    if (m_target.isEmpty()) {
        // Every candidate name is taken: the line is skipped rather than overwrite a file.
        ++m_result.failed;
        NextLine();
        return;
    }
    // The cache may hold the picture under the plan's address or, when that was cut, under the
    // full one.
    if (CopyFromCache(plan.downloadUrl) || (plan.cut && CopyFromCache(address))) {
        ++m_result.fromCache;
        Stored();
        return;
    }
    StartDownload(plan.downloadUrl);
}

bool TImageDLThrx::CopyFromCache(const QString &address)
{
    const auto found = m_cacheFiles.constFind(address);
    if (found == m_cacheFiles.constEnd())
        return false;
    TCacheEntry entry;
    if (!ReadCacheEntry(found.value(), entry) || entry.bodySize <= 0)
        return false;
    // Written whole under a name of its own first; the rename never replaces a file.
    const QString part = m_target + QStringLiteral(".part");
    if (QFileInfo::exists(part) || !ExtractCacheBody(entry, part))
        return false;
    if (!QFile::rename(part, m_target)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

void TImageDLThrx::StartDownload(const QString &address)
{
    const QUrl url(address);
    // An address without a scheme cannot be fetched; it counts as failed and the run goes on.
    if (!url.isValid() || url.scheme().isEmpty()) {
        ++m_result.failed;
        NextLine();
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(60000);
    QNetworkReply *reply = m_net->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { DownloadDone(reply); });
}

void TImageDLThrx::DownloadDone(QNetworkReply *reply)
{
    // The reply stays readable in this call and is deleted once control is back in the event loop.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means the reply carried no HTTP status.
    bool downloaded = reply->error() == QNetworkReply::NoError && (status == 0 || status < 400);
    if (downloaded) {
        // The target is made new: a file that appeared meanwhile under the name is never replaced.
        QFile file(m_target);
        const bool opened = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        downloaded = opened && file.write(reply->readAll()) >= 0 && file.flush();
        if (opened) {
            file.close();
            // Only a file this run made is taken back.
            if (!downloaded)
                file.remove();
        }
    }
    if (!downloaded) {
        // A cut address gets one more try in full; only if that fails too does the line count as
        // failed, and then once.
        if (m_cut && !m_secondTry) {
            m_secondTry = true;
            StartDownload(m_fullAddress);
            return;
        }
        ++m_result.failed;
        NextLine();
        return;
    }
    Stored();
}

void TImageDLThrx::Stored()
{
    // The check may hand back another path than m_target, so what follows uses check.path.
    const PictureRules::TTypeCheck check = PictureRules::VerifyFileFormatOrDeleteBadDownload(m_target, m_ext);
    if (!check.isPicture) {
        ++m_result.failed;
        NextLine();
        return;
    }
    m_result.anySaved = true;
    ++m_result.saved;
    m_result.paths << check.path;
    Q_EMIT PictureStored();
    const QFileInfo info(check.path);
    // With discardKB 5 a file of 5119 bytes goes and one of 5120 stays; with 0 no size is below
    // the limit.
    if (info.exists() && info.size() < qint64(m_job.discardKB) * 1024) {
        ++m_result.discarded;
        QFile::remove(check.path);
    }
    NextLine();
}

// Without a stored picture the ".new" file is removed, so a list left from before is not taken for
// this run's.
void TImageDLThrx::Finish()
{
    const QString newList = m_job.listFolder + m_job.listName + QStringLiteral(".new");
    if (m_result.anySaved)
        writeFileAtomically(newList, (m_result.paths.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    else
        QFile::remove(newList);
    Q_EMIT Finished(m_result);
}
