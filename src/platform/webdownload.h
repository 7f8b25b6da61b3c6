#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QWebEngineDownloadRequest;

// One download that the engine is about to make for a page (a link to a file, a response the
// engine cannot show, a form post whose answer is a file). The browser raises OnFileDownload
// with it and then hands it to the host's download manager; whoever decides calls accept() or
// cancel(). One that nobody decides is saved in the user's download folder, as the platform's
// own download would be.
class TWebDownload
{
public:
    explicit TWebDownload(QWebEngineDownloadRequest *request);

    QUrl url() const;
    QString suggestedFileName() const;
    QString mimeType() const;
    qint64 totalBytes() const;

    // Saves the download to `filePath` (its folder is created). False when already decided.
    bool accept(const QString &filePath);
    // Refuses the download; the engine stops it. False when already decided.
    bool cancel();
    // The host's download manager drives the engine's request itself (through request()): it
    // sets the target and accepts or cancels it before its Download returns. False when already
    // decided.
    bool takeOver();

    // The download answers a form the page submitted (or data the program posted): only the
    // engine's own request holds that answer, fetching the address again would not repeat it.
    bool isFormAnswer() const { return m_formAnswer; }
    void setFormAnswer(bool formAnswer) { m_formAnswer = formAnswer; }
    bool isDecided() const { return m_decided; }
    bool isAccepted() const { return m_accepted; }

    // The engine's request, for progress, pause and resume. Null once the engine dropped it.
    QWebEngineDownloadRequest *request() const { return m_request.data(); }

    // A free name in `folder` for `fileName`: "name (2).ext" and so on when it is taken. The name
    // is reduced to its last path part and stripped of characters a file name cannot hold and of
    // leading dots (a hidden file's mark).
    static QString freeFileName(const QString &folder, const QString &fileName);
    // Whether `path` names an entry of the folder of any kind: a symbolic link counts as taken
    // even when it points nowhere, so nothing is ever written through it.
    static bool nameTaken(const QString &path);

private:
    QPointer<QWebEngineDownloadRequest> m_request;
    bool m_decided = false;
    bool m_accepted = false;
    bool m_formAnswer = false;
};

// The downloads the engine is saving for this process: every accepted download from its
// acceptance until it completes, fails or is cancelled. The window's close asks for them.
class TRunningDownloads : public QObject
{
    Q_OBJECT
public:
    static TRunningDownloads &instance();

    void track(QWebEngineDownloadRequest *request);
    int count() const;
    // Stops every running download (the engine removes what it had written).
    void cancelAll();

Q_SIGNALS:
    void countChanged(int count);

private:
    void forget(QWebEngineDownloadRequest *request);
    QList<QPointer<QObject>> m_running; // the engine's requests
};
