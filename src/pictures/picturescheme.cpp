/*
 * Answers requests for stored picture copies with JPEG data read from the temporary folder. Each
 * request is turned into a file path, checked for the form of a copy's name, and compared by page
 * key with the site that asks; only then is the file opened and handed to the engine. A request
 * that fails a step is ended with an error and goes no further.
 */
#include "picturescheme.h"

#include "foundation/startupglobals.h"
#include "pictures/pagepictures.h"
#include "platform/webengineenv.h"
#include "platform/webprofile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

namespace {

// "HOST[-]TLD[-]" of a page key: the part of it that names the site.
QString sitePart(const QString &key)
{
    // For "example[-]com[-]news" this gives "example[-]com[-]". The closing mark is kept so that a
    // prefix test cannot take "com" for the start of a longer part. With fewer than two marks the
    // result is empty, which the caller refuses.
    const qsizetype first = key.indexOf(QLatin1String("[-]"));
    const qsizetype second = first < 0 ? -1 : key.indexOf(QLatin1String("[-]"), first + 3);
    return second < 0 ? QString() : key.left(second + 3);
}

class TPictureSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = PagePictures::PathOfTempPictureUrl(sUserTempDir, job->requestUrl().toString());
        const QString name = QFileInfo(path).fileName();
        if (path.isEmpty() || !name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
            !name.contains(QLatin1String("]-")) || !QFileInfo(path).isFile()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The copy's page key: its folder's name (locked) or its name up to "]-" (edited).
        const QString root = QDir::cleanPath(QFileInfo(sUserTempDir).absoluteFilePath()) + QLatin1Char('/');
        // A "/" in the rest of the path means a copy inside a key folder, whose first section is
        // the key. Otherwise the key is cut from the file name, where the check above has made
        // sure "]-" occurs.
        const QString relative = path.mid(root.size());
        const QString key = relative.contains(QLatin1Char('/')) ? relative.section(QLatin1Char('/'), 0, 0)
                                                                : name.left(name.indexOf(QLatin1String("]-")));
        // A page asks only for its own site's copies; the user's own navigation has no initiator.
        const QUrl initiator = job->initiator();
        // Pages of the picture scheme itself skip the site test, as do requests without an
        // initiator.
        if (initiator.isValid() && !initiator.isEmpty() && initiator.scheme() != WebEngineEnv::picturesScheme()) {
            // An initiator is an origin and has no path, so "/x" is added to give PageKey an
            // address with a page in it.
            const QString site = sitePart(PagePictures::PageKey(initiator.toString() + QStringLiteral("/x")));
            if (site.isEmpty() || !key.startsWith(site)) {
                job->fail(QWebEngineUrlRequestJob::RequestDenied);
                return;
            }
        }
        // The engine reads the file after this method has returned, so it is made a child of the
        // job and lives as long as the job does.
        auto *file = new QFile(path, job);
        if (!file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        job->reply(QByteArrayLiteral("image/jpeg"), file);
    }
};

} // namespace

void EnsurePictureScheme()
{
    TWebProfile *web = TWebProfile::instance();
    QWebEngineProfile *profile = web ? web->engineProfile() : nullptr;
    const QByteArray scheme = WebEngineEnv::picturesScheme().toLatin1();
    // Later calls find the handler in place and change nothing.
    if (!profile || profile->urlSchemeHandler(scheme))
        return;
    profile->installUrlSchemeHandler(scheme, new TPictureSchemeHandler(profile));
}
