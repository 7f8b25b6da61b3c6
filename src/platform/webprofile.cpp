#include "webprofile.h"

#include "shellfolders.h"
#include "webbrowser.h"
#include "webcookiefile.h"
#include "webdocument.h"
#include "webengineenv.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include <QThread>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_offline { false };
TWebProfile *g_user = nullptr;
TWebProfile *g_default = nullptr;

// The lock of a profile folder, or -1 when another process holds it past `waitMs`. The file stays
// out of the programs this process starts.
int lockProfileFolder(const QString &lockFile, int waitMs)
{
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    for (int waited = 0;; waited += 50) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (waited >= waitMs)
            break;
        QThread::msleep(50);
    }
    ::close(fd);
    return -1;
}

bool leavesTheMachine(const QUrl &url)
{
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                       QStringLiteral("ws"), QStringLiteral("wss") };
    return schemes.contains(url.scheme().toLower());
}

} // namespace

// Refuses every request that would leave the machine while the process is offline.
class TWebRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (g_offline.load() && leavesTheMachine(info.requestUrl()))
            info.block(true);
    }
};

// Serves the program's own pages under the internal scheme.
class TInternalPageHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    QString folder;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString name = job->requestUrl().path(QUrl::FullyDecoded);
        const QString file = pageFile(name);
        if (!file.isEmpty()) {
            auto *f = new QFile(file, job);
            if (f->open(QIODevice::ReadOnly)) {
                const QByteArray mime = QMimeDatabase().mimeTypeForFile(file).name().toLatin1();
                job->reply(mime.isEmpty() ? QByteArrayLiteral("application/octet-stream") : mime, f);
                return;
            }
        }
        // No page of that name: show the address's text, as the platform does for "about:" text.
        const QString text = WebDocument::escapeHtml(name);
        const QByteArray html =
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>about:%1</title>"
                           "</head><body>%1</body></html>")
                .arg(text)
                .toUtf8();
        auto *buffer = new QBuffer(job);
        buffer->setData(html);
        buffer->open(QIODevice::ReadOnly);
        job->reply(QByteArrayLiteral("text/html"), buffer);
    }

private:
    // The file for a page name, only inside the folder.
    QString pageFile(const QString &name) const
    {
        if (folder.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('\\')))
            return QString();
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty())
            return QString();
        QStringList candidates { name };
        if (QFileInfo(name).suffix().isEmpty())
            candidates = { name + QLatin1String(".htm"), name + QLatin1String(".html") };
        for (const QString &c : candidates) {
            const QString path = QFileInfo(QDir(root).filePath(c)).canonicalFilePath();
            if (!path.isEmpty() && path.startsWith(root + QLatin1Char('/')) && QFileInfo(path).isFile())
                return path;
        }
        return QString();
    }
};

TWebProfile::TWebProfile(QWebEngineProfile *profile, bool owned)
    : m_profile(profile)
    , m_owned(owned)
{
    m_interceptor = new TWebRequestInterceptor(this);
    m_profile->setUrlRequestInterceptor(m_interceptor);
    m_internalPages = new TInternalPageHandler(this);
    if (WebEngineEnv::isPrepared())
        m_profile->installUrlSchemeHandler(WebEngineEnv::internalScheme().toLatin1(), m_internalPages);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this, &TWebProfile::onDownloadRequested);

    // The engine reports the cookies that change from now on, but not the ones it loads from its
    // database (loadAllCookies() reports none of them either): those kept from an earlier run are
    // read from the file itself, before any page can change it.
    const QWebEngineProfile::PersistentCookiesPolicy policy = m_profile->persistentCookiesPolicy();
    if (isPersistent() && policy != QWebEngineProfile::NoPersistentCookies) {
        m_cookies = WebCookieFile::ReadCookies(WebCookieFile::DatabasePath(m_profile->persistentStoragePath()),
                                               policy == QWebEngineProfile::ForcePersistentCookies,
                                               QDateTime::currentDateTimeUtc());
    }
    QWebEngineCookieStore *store = m_profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie &c) {
        for (QNetworkCookie &known : m_cookies) {
            if (known.hasSameIdentifier(c)) {
                known = c;
                Q_EMIT cookiesChanged();
                return;
            }
        }
        m_cookies << c;
        Q_EMIT cookiesChanged();
    });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie &c) {
        const auto removed = m_cookies.removeIf([&](const QNetworkCookie &k) { return k.hasSameIdentifier(c); });
        if (removed)
            Q_EMIT cookiesChanged();
    });
    // The engine loads its database now rather than at the first page; an engine that reports
    // the loaded cookies too only refreshes the entries read above.
    store->loadAllCookies();
}

TWebProfile::~TWebProfile()
{
    if (m_profile) {
        m_profile->setUrlRequestInterceptor(nullptr);
        m_profile->removeUrlSchemeHandler(m_internalPages);
        m_profile->disconnect(this);
        if (m_owned)
            delete m_profile;
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

TWebProfile *TWebProfile::openForUser(const QString &dataFolder, int waitMs)
{
    close();
    const QString folder = QDir(dataFolder).absolutePath() + QLatin1Char('/');
    QDir().mkpath(folder);
    const int lockFd = lockProfileFolder(folder + QLatin1String("webdata.lock"), waitMs);
    if (lockFd < 0) {
        // Another process keeps the user's profile: this one keeps nothing on disk rather than
        // share the engine's files with it.
        auto *offTheRecord = new QWebEngineProfile();
        offTheRecord->setDownloadPath(ShellFolders::downloads());
        g_user = new TWebProfile(offTheRecord, true);
        return g_user;
    }
    // Each folder gets a storage name of its own, so two users' profiles never share state.
    const QString storageName = QStringLiteral("corvalon-") +
        QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    auto *profile = new QWebEngineProfile(storageName);
    QDir().mkpath(folder + QLatin1String("webdata"));
    QDir().mkpath(folder + QLatin1String("webcache"));
    profile->setPersistentStoragePath(folder + QLatin1String("webdata"));
    profile->setCachePath(folder + QLatin1String("webcache"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    profile->setDownloadPath(ShellFolders::downloads());
    g_user = new TWebProfile(profile, true);
    g_user->m_lockFd = lockFd;
    return g_user;
}

TWebProfile *TWebProfile::instance()
{
    if (g_user)
        return g_user;
    if (!g_default)
        g_default = new TWebProfile(QWebEngineProfile::defaultProfile(), false);
    return g_default;
}

void TWebProfile::close()
{
    delete g_user;
    g_user = nullptr;
}

bool TWebProfile::isPersistent() const
{
    return !m_profile->isOffTheRecord();
}

QString TWebProfile::storagePath() const
{
    return isPersistent() ? m_profile->persistentStoragePath() : QString();
}

QString TWebProfile::cachePath() const
{
    return isPersistent() ? m_profile->cachePath() : QString();
}

void TWebProfile::SetGlobalOffline(bool offline)
{
    g_offline.store(offline);
}

bool TWebProfile::IsGlobalOffline()
{
    return g_offline.load();
}

void TWebProfile::setInternalPagesFolder(const QString &folder)
{
    m_internalPages->folder = folder;
}

QString TWebProfile::internalPagesFolder() const
{
    return m_internalPages->folder;
}

void TWebProfile::deleteCookie(const QNetworkCookie &cookie)
{
    m_profile->cookieStore()->deleteCookie(cookie);
    // The engine confirms the removal later; the list leaves the cookie out at once, so a list
    // read right after the removal no longer shows it.
    if (m_cookies.removeIf([&](const QNetworkCookie &k) { return k.hasSameIdentifier(cookie); }))
        Q_EMIT cookiesChanged();
}

void TWebProfile::deleteAllCookies()
{
    m_profile->cookieStore()->deleteAllCookies();
    if (!m_cookies.isEmpty()) {
        m_cookies.clear();
        Q_EMIT cookiesChanged();
    }
}

QUrl TWebProfile::toEngineUrl(const QString &address)
{
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("about:"), Qt::CaseInsensitive) &&
        a.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) != 0) {
        QUrl url;
        url.setScheme(WebEngineEnv::internalScheme());
        url.setPath(a.mid(6), QUrl::DecodedMode);
        return url;
    }
    return QUrl::fromUserInput(a);
}

QString TWebProfile::toDisplayUrl(const QUrl &url)
{
    if (url.isEmpty())
        return QString();
    if (url.scheme() == WebEngineEnv::internalScheme())
        return QLatin1String("about:") + url.path(QUrl::FullyDecoded);
    return url.toString();
}

void TWebProfile::onDownloadRequested(QWebEngineDownloadRequest *request)
{
    if (TEmbeddedWB *browser = TEmbeddedWB::fromPage(request->page())) {
        browser->handleEngineDownload(request);
        return;
    }
    // A download of no browser of ours (a page already gone): nobody can answer for it.
    request->cancel();
}
