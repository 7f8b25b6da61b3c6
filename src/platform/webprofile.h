#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QString>
#include <QUrl>

class QWebEngineProfile;
class QWebEngineDownloadRequest;
class TWebRequestInterceptor;
class TInternalPageHandler;

// The engine profile of one user: where pages keep their storage, cookies and disk cache, the
// offline state, the program's own pages and the engine's downloads. Every browser of the
// process uses the open profile. Until a user's profile is opened, browsers use the engine's
// default profile, which keeps nothing on disk.
class TWebProfile : public QObject
{
    Q_OBJECT
public:
    // Opens the persistent profile of a user: storage in `dataFolder` + "webdata/", disk cache in
    // `dataFolder` + "webcache/" (the cache's entries then lie in "webcache/Cache/Cache_Data/").
    // Replaces a profile opened before (see close()). The engine's storage is not made to be
    // shared between processes: while a process keeps the folder's profile open it holds the
    // lock file `dataFolder` + "webdata.lock", which the system lets go of when the process ends.
    // A process that finds it held waits up to `waitMs` for the other one to end, and otherwise
    // gets a profile that keeps nothing on disk.
    static TWebProfile *openForUser(const QString &dataFolder, int waitMs = 0);
    // The open profile, or the one over the engine's default profile.
    static TWebProfile *instance();
    // Closes the user's profile. Every browser that used it must be gone before.
    static void close();

    QWebEngineProfile *engineProfile() const { return m_profile; }
    bool isPersistent() const;
    QString storagePath() const;
    QString cachePath() const;

    // The platform's offline state ("work offline"), for the whole process: while it is set, no
    // request of any page leaves the machine (http, https, ftp, ws, wss are refused); local
    // files and the program's own pages still load.
    static void SetGlobalOffline(bool offline);
    static bool IsGlobalOffline();

    // The folder of the program's own pages: "about:<name>" shows <folder>/<name>.htm (or .html).
    // An "about:" address with no such page shows its text, as the platform does.
    void setInternalPagesFolder(const QString &folder);
    QString internalPagesFolder() const;

    // Cookies of the profile: those kept from an earlier run (read from the engine's database as
    // the profile opens) and those set since, kept up to date as the engine reports changes; a
    // cookie deleted here leaves the list at once.
    QList<QNetworkCookie> cookies() const { return m_cookies; }
    void deleteCookie(const QNetworkCookie &cookie);
    void deleteAllCookies();

    // Addresses as the engine uses them and as the program shows them: "about:<name>" (other than
    // "about:blank") is served by the internal scheme and shown as "about:<name>" again.
    static QUrl toEngineUrl(const QString &address);
    static QString toDisplayUrl(const QUrl &url);

Q_SIGNALS:
    void cookiesChanged();

private:
    explicit TWebProfile(QWebEngineProfile *profile, bool owned);
    ~TWebProfile() override;
    void onDownloadRequested(QWebEngineDownloadRequest *request);

    QWebEngineProfile *m_profile = nullptr;
    bool m_owned = false;
    TWebRequestInterceptor *m_interceptor = nullptr;
    TInternalPageHandler *m_internalPages = nullptr;
    QList<QNetworkCookie> m_cookies;
    int m_lockFd = -1;
};
