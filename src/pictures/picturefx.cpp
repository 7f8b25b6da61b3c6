// The page menu's picture effects and the picture save dialog.
#include "picturesmodule.h"

#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "navigation/navigationport.h"
#include "pictures/pagepictures.h"
#include "pictures/picturescheme.h"
#include "pictures/quickeffects.h"
#include "platform/atomicfile.h"
#include "platform/filedialogs.h"
#include "platform/picturefile.h"
#include "platform/shellfolders.h"
#include "platform/webbrowser.h"
#include "platform/webdocument.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QWebEnginePage>
#include <QWebEngineScript>

// Works out where the edited copy will be stored, then gets the picture's bytes from disk or over
// HTTP and hands them to finish. A source that cannot be fetched reaches finish as an empty byte
// array, so both ways of loading share one path from there on.
void TPicturesModule::RunPagePictureEffect(const QString &item, const QString &address, TEmbeddedWB *wb)
{
    const bool quick = QuickEffects::IsQuickEffect(item);
    if (!wb || (!quick && item != QLatin1String("PictureFXEditinSpecialFX1")))
        return;
    EnsurePictureScheme();
    const QString pageUrl = wb->LocationURL();
    // When the tab shows the picture itself rather than a page holding it, there is no element to
    // swap, so the result is opened by navigating instead.
    const bool openInTab = address == pageUrl;
    // A picture that is an edited copy already is edited again under its own name.
    QString target = PagePictures::PathOfTempPictureUrl(sUserTempDir, address);
    // The address can still name a temp copy whose file has since been removed; a new copy path is
    // then derived from the picture and page addresses.
    if (target.isEmpty() || !QFileInfo(target).isFile())
        target = PagePictures::EditedCopyPath(sUserTempDir, address, pageUrl);
    if (target.isEmpty()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThis picture cannot be edited here: its address gives no file "
                                                  "name, or the page's address no site."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // A download or the editor can outlast the tab. The guarded pointer then turns null, and the
    // result is still saved but no longer shown.
    QPointer<TEmbeddedWB> browser(wb);
    // The captures are by value because the HTTP path returns from this method before finish is
    // called.
    auto finish = [this, item, quick, openInTab, target, browser, address](const QByteArray &bytes) {
        QImage picture;
        picture.loadFromData(bytes);
        if (quick) {
            SaveTheResultAsAJPEGIfSuccessful(QuickEffects::Apply(item, picture), item, openInTab, target,
                                             browser.data(), address);
            return;
        }
        // The editor is not opened for a picture that did not decode; the null picture is passed
        // on only to reach the warning in the save method.
        if (picture.isNull()) {
            SaveTheResultAsAJPEGIfSuccessful(picture, item, openInTab, target, browser.data(), address);
            return;
        }
        // The special-effects editor on the picture: what the user hands back to the page
        // replaces it there, as a quick effect's result does.
        QImage edited;
        // If the editor returns false, neither the stored copy nor the page changes.
        if (EditPagePictureInSpecialFX(picture, &edited))
            SaveTheResultAsAJPEGIfSuccessful(edited, item, openInTab, target, browser.data(), address);
    };
    const QString local = PagePictures::PathOfFileUrl(address);
    if (!local.isEmpty()) {
        // A page's file: address may name a named pipe, a device or a huge file: refused unread.
        const FileRead file = readOutsideFile(local, kMaxPictureFileBytes);
        // These two outcomes get a message naming the cause. The others go on to finish with the
        // bytes that were read.
        if (file.outcome == FileRead::NotRegular || file.outcome == FileRead::TooLarge) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rThe picture could not be read, so the effect was not "
                                                      "applied.\r\r(") +
                                           fileReadProblem(file, kMaxPictureFileBytes) + QLatin1Char(')'),
                                       TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        finish(file.bytes);
        return;
    }
    const QUrl url(address);
    // Only http and https are fetched. Other schemes continue with empty bytes, exactly like a
    // failed download.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        finish(QByteArray());
        return;
    }
    // Created at the first download and reused afterwards; m_runContext owns it. The redirect
    // policy does not follow a redirect from https to http.
    if (!m_fxNet) {
        m_fxNet = new QNetworkAccessManager(m_runContext.get());
        m_fxNet->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    // Qt keeps override cursors on a stack, so this push needs exactly one restore, done in the
    // finished handler. With two downloads running, the wait cursor stays until both are done.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QNetworkRequest request(url);
    // The limit of 60000 ms applies to a stalled transfer. The abort also emits finished, so the
    // cursor is restored in that case too.
    request.setTransferTimeout(60000);
    QNetworkReply *reply = m_fxNet->get(request);
    // With m_runContext as the context object, the handler no longer runs once that object is
    // destroyed.
    QObject::connect(reply, &QNetworkReply::finished, m_runContext.get(), [reply, finish] {
        reply->deleteLater();
        QApplication::restoreOverrideCursor();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply without a status code converts to 0 and passes the test; the network error
        // decides then.
        finish(reply->error() == QNetworkReply::NoError && status < 400 ? reply->readAll() : QByteArray());
    });
}

// Stores the picture as a JPEG at quality 95, whichever format it came from, and then shows it,
// either by navigating the tab or by changing the page's image elements through a script.
void TPicturesModule::SaveTheResultAsAJPEGIfSuccessful(const QImage &picture, const QString &item, bool openInTab,
                                                       const QString &target, TEmbeddedWB *wb, const QString &address)
{
    if (picture.isNull()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe picture could not be read, so the effect was not applied."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // QSaveFile writes to a temporary file that replaces the target only on commit, so an earlier
    // copy survives a failure at any step. The folder has to be made first, as open cannot create
    // it.
    QSaveFile file(target);
    const bool saved = QDir().mkpath(QFileInfo(target).absolutePath()) && file.open(QIODevice::WriteOnly) &&
        picture.save(&file, "JPEG", 95) && file.commit();
    if (!saved) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe edited picture could not be saved as:\r") + target,
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (!wb)
        return;
    // Each edit gets an address of its own, so the page does not show the copy it kept.
    const QString shown =
        PagePictures::TempPictureUrl(sUserTempDir, target) + QStringLiteral("?v=") + QString::number(++m_fxRuns);
    if (openInTab) {
        Navigation->Go(wb, shown);
        return;
    }
    if (!wb->page())
        return;
    // The picture's element shows the copy; a turned picture swaps its width and height, an
    // enlarged or reduced one scales both (the element's own attributes are set).
    const QSize unit = QuickEffects::ShownSizeAfter(item, QSize(1000, 1000));
    // The square probe gives the scale: a result 500 wide means 0.5, and an element 301 wide
    // becomes 151. A quarter turn leaves a square unchanged, so a second probe of 1 x 2 is needed,
    // which must come back as 2 x 1.
    const bool turn = unit == QSize(1000, 1000) && QuickEffects::ShownSizeAfter(item, QSize(1, 2)) == QSize(2, 1);
    // Passing the values as JSON escapes quotes and backslashes in the addresses, which would
    // otherwise end the script's strings early.
    const QJsonObject args { { QStringLiteral("from"), address },
                             { QStringLiteral("to"), shown },
                             { QStringLiteral("turn"), turn },
                             { QStringLiteral("scale"), unit.width() / 1000.0 } };
    // The script reads the element's size before it changes the source, since the new picture
    // could alter it. There is no break, so each element showing the same address is updated.
    wb->page()->runJavaScript(
        QStringLiteral("(function(a){for(const i of document.images){if(i.src!==a.from)continue;"
                       "let w=i.width,h=i.height;if(a.turn){const t=w;w=h;h=t;}else{w=Math.round(w*a.scale);"
                       "h=Math.round(h*a.scale);}i.src='';i.src=a.to;if(w>0&&h>0){i.width=w;i.height=h;}}})(%1)")
            .arg(QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))),
        QWebEngineScript::ApplicationWorld);
}

// Uses the browser of the active tab. The cast gives null for any other kind of object, and the
// overload returns on null.
void TPicturesModule::GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem()
{
    GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem(
        qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data()));
}

// Looks in the page's own folder under the temp directory for stored copies, matches them by name
// against the images in a snapshot of the page, and swaps the sources with one script.
void TPicturesModule::GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem(TEmbeddedWB *wb)
{
    if (!wb)
        return;
    const QString key = PagePictures::PageKey(wb->LocationURL());
    // Without this test, an empty temp directory would make the folder relative to the process's
    // working directory.
    if (key.isEmpty() || sUserTempDir.isEmpty())
        return;
    const QDir folder(QDir(sUserTempDir).filePath(key));
    if (!folder.exists())
        return;
    // One stored copy: the picture name it stands for, the address that serves it, and its size.
    // An unreadable size is invalid, and the script then leaves the element's dimensions alone.
    struct TLocked
    {
        QString source;
        QString url;
        QSize size;
    };
    QList<TLocked> locked;
    // Sorting by name fixes which copy counts as the later one when several stand for the same
    // picture.
    for (const QString &name :
         folder.entryList({ QStringLiteral("*.jpg") }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString path = folder.filePath(name);
        const QString source = PagePictures::LockedSourceName(name);
        const QString url = PagePictures::TempPictureUrl(sUserTempDir, path);
        if (!source.isEmpty() && !url.isEmpty())
            locked << TLocked { source, url, QImageReader(path).size() };
    }
    if (locked.isEmpty())
        return;
    EnsurePictureScheme();
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Images;
    // The script walks only the top document's images, so pictures inside frames could not be
    // replaced anyway.
    options.includeFrames = false;
    QPointer<TEmbeddedWB> browser(wb);
    // The snapshot arrives later, so the list is copied into the callback and the browser is
    // checked again there.
    wb->RequestSnapshot(options, [browser, locked](const TDocSnapshot &snapshot) {
        if (!browser || !browser->page() || !snapshot.top())
            return;
        // Each picture of the page whose name a locked copy stands for shows that copy; a later
        // copy of the same name wins.
        QJsonObject map;
        // The map is keyed by the full image address because the script looks entries up by i.src.
        // Inserting an existing key overwrites it, which is how the later copy wins.
        for (const TImageInfo &image : snapshot.top()->images) {
            const QString name = PagePictures::PictureName(image.src);
            for (const TLocked &copy : locked) {
                if (name.compare(copy.source, Qt::CaseInsensitive) != 0)
                    continue;
                map.insert(image.src,
                           QJsonObject { { QStringLiteral("to"), copy.url },
                                         { QStringLiteral("w"), copy.size.width() },
                                         { QStringLiteral("h"), copy.size.height() } });
            }
        }
        if (map.isEmpty())
            return;
        browser->page()->runJavaScript(
            QStringLiteral("(function(m){for(const i of document.images){const c=m[i.src];if(!c)continue;"
                           "i.src='';i.src=c.to;if(c.w>0&&c.h>0){i.width=c.w;i.height=c.h;}}})(%1)")
                .arg(QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact))),
            QWebEngineScript::ApplicationWorld);
    });
}

// Starts in the folder of the last save, else in the preferred folder, else in the user's pictures
// folder. Returns an empty string when the dialog is cancelled, and then leaves the remembered
// folder as it was.
QString TPicturesModule::AskPictureSaveName(const QString &address, QWidget *owner)
{
    const PagePictures::TSaveName proposal = PagePictures::ProposedSaveName(address);
    QString folder = sLastPictureSaveDir;
    if (folder.isEmpty()) {
        folder = PrefStore.Read(prf::usrchspsaf).trimmed();
        if (folder.isEmpty())
            folder = ShellFolders::pictures();
        // Only a folder from the preference or the default is created here; a remembered one
        // existed when it was stored.
        QDir().mkpath(folder);
    }
    // The dialog takes the default extension without its dot, so ".jpg" is passed as "jpg".
    const QString chosen = FileDialogs::saveFileName(
        owner, QStringLiteral("Save Picture As"), QDir(folder).filePath(proposal.name),
        QStringLiteral("Picture Files (*.jpg *.jpeg *.bmp *.gif *.png *.ico *.psd *.pdd *.psp *.tif *.tiff *.dib "
                       "*.jpe *.jfif);;All Files (*)"),
        proposal.defaultExt.mid(1));
    if (chosen.isEmpty())
        return {};
    const QString chosenFolder = QFileInfo(chosen).absolutePath();
    if (QFileInfo(chosenFolder).isDir())
        sLastPictureSaveDir = chosenFolder;
    return chosen;
}
