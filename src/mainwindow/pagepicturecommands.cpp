// The picture commands of the page menu (save, wallpaper, print, copy, lock and unlock of an
// edited picture, the effects), its web look-ups of the selection and its background items.
#include "browserwindow.h"

#include "desktopwallpaper.h"
#include "foundation/filehelpers.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/urlhelpers.h"
#include "foundation/warnonce.h"
#include "mainwindow/mastertimer.h"
#include "navigation/navigationmodule.h"
#include "pictures/pagepictures.h"
#include "pictures/picturesmodule.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

constexpr auto kMainBox = TfrmMessageDlg::Variant::MainWindow;

// Copies `from` over `to` through a temporary file beside `to`: the user's file is replaced only
// by a whole copy.
bool copyReplacing(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The copy goes in chunks of 64 KiB, so a large picture is not held in memory whole.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk alone does not tell a failed read from the end of the file, so the error
        // state decides. Cancelling discards the temporary file and leaves `to` as it was.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    // Only the commit puts the new file in the place of `to`; it returns false when that fails,
    // and the old file then stays.
    return out.commit();
}

// The extension serves to name temporary files and to word the retry question. An address without
// one counts as "jpg", so that the temporary file still gets an extension.
QString pictureExt(const QString &src)
{
    const QString ext = ReturnTheURLExtFunc(src).toLower();
    return ext.isEmpty() ? QStringLiteral("jpg") : ext;
}

} // namespace

// Matches the menu item's name against the picture, look-up and background commands and runs the
// one that fits. TRUE means that the item was recognised, not that its work succeeded: several
// commands finish later in a callback or end early after a question. FALSE leaves the item to the
// caller.
bool TfrmBrowser::PagePictureOrLookupCommand(const QString &item, QObject *Sender)
{
    TNavigationModule &nav = *Navigation;
    // The address is copied here and carried by value into the lambdas below, because they may run
    // after the menu's context has changed.
    const QString src = nav.Ctx.sImgSrcUnderMouse;
    auto is = [&item](const char *name) { return item == QLatin1String(name); };
    if (is("WebActionDoaWebPictureSearchforSelected1")) {
        Webpicturesearch1Click(Sender);
    } else if (is("WebActionDoaWebEncyclopediaSearchforSelected1")) {
        Webencyclopedialookupinnewtab1Click(Sender);
    } else if (is("WebActionDoaMapSearchforSelected1")) {
        WebMapLookupinnewtab1Click(Sender);
    } else if (is("SaveImageAs1")) {
        askTinyPictureThen(src, [this, src] { savePictureAs(src, false); });
    } else if (is("MakethisPictureMyDesktopWallpaper1")) {
        askTinyPictureThen(src, [this, src] { savePictureAs(src, true); });
    } else if (is("SavethisImagetoPictureTool1")) {
        // This command and the next make the same call to store the picture. They differ in the
        // countdown set beforehand: idle here, 850 ticks for the next one.
        MasterTimer->Arm(&TCountdowns::iImageToWPTicksLeft, kCountdownIdle);
        Pictures->StorethisimagetoYourPictures1Click(src);
    } else if (is("InsertthisImageintoCorvalWP1")) {
        MasterTimer->Arm(&TCountdowns::iImageToWPTicksLeft, 850);
        Pictures->StorethisimagetoYourPictures1Click(src);
    } else if (is("ViewthisImageinaNewTab2")) {
        GoViewThePictureInANewTab(src);
    } else if (is("PrintPicture1")) {
        printPicture(src);
    } else if (item.startsWith(QLatin1String("PictureFX")) || item.startsWith(QLatin1String("RotatePicture"))) {
        // Effects are matched by the start of their name, and the full name is passed on so that
        // the pictures module can tell them apart. The browser is read when the effect runs, after
        // the question, not when the item was chosen.
        askTinyPictureThen(
            src, [this, item, src] { Pictures->RunPagePictureEffect(item, src, Navigation->Ctx.browser.data()); });
    } else if (is("LockMyModifiedImageonthisPage1")) {
        const auto *action = qobject_cast<QAction *>(Sender);
        // One menu item serves both directions: the action's data is 1 for unlock. Any other
        // value, or a sender that is not an action, means lock.
        lockOrUnlockPicture(action && action->data().toInt() == 1);
    } else if (is("CopyPerContext") && nav.Ctx.iCopyTag == 2) {
        // The copy item belongs here only while the context's copy tag is 2. With another tag it
        // matches no branch and the function returns FALSE, so the caller can handle it.
        copyPicture();
    } else if (is("SaveBackgroundAs1")) {
        saveOrCopyBackground(false);
    } else if (is("CopyBackground1")) {
        saveOrCopyBackground(true);
    } else {
        return false;
    }
    return true;
}

// --- The tiny-picture question.

void TfrmBrowser::askTinyPictureThen(const QString &src, std::function<void()> go)
{
    // Runs `go` directly or after a look at the picture's size in a page snapshot. Without a
    // browser or an address there is nothing to measure, so `go` runs at once and has to deal with
    // those cases itself.
    TEmbeddedWB *wb = Navigation->Ctx.browser.data();
    if (!wb || src.isEmpty()) {
        go();
        return;
    }
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Images;
    // The element's reference is taken now, since the snapshot is delivered to a callback and the
    // context may name another element by then.
    const TElementRef ref = Navigation->Ctx.element.ref;
    QPointer<TfrmBrowser> self(this);
    wb->RequestSnapshot(options, [self, src, ref, go](const TDocSnapshot &snapshot) {
        // The window may be gone or closing when the snapshot arrives; the command is then dropped
        // without running `go`.
        if (!self || self->Run.bShuttingDown || self->Run.bDestroying)
            return;
        const TImageInfo *picture = nullptr;
        for (const TDocInfo &doc : snapshot.docs) {
            for (const TImageInfo &image : doc.images) {
                // The element the menu was opened on beats a mere match of the address. If a page
                // shows one picture both as a small icon and at full size, the reference picks the
                // copy that was clicked. The break leaves only this document's images.
                if (!ref.isNull() && image.ref == ref) {
                    picture = &image;
                    break;
                }
                // The first picture with the same address is kept as a fallback, and a later match
                // by reference can still replace it.
                if (!picture && image.src == src)
                    picture = &image;
            }
        }
        // A picture that is not found in the snapshot raises no question, and the command goes
        // ahead.
        if (picture && PagePictures::IsTinyPicture(picture->width, picture->height)) {
            const int answer = MessageDlgCorval(QStringLiteral("Tiny Picture Warning"),
                                                PagePictures::TinyPictureQuestion(GetFilenameFromUrl(src)),
                                                kGlyphQuestion, kButtonsYesNo, 0, kMainBox);
            // Any answer but Yes drops the command, so `go` is not called.
            if (answer != kResultYes)
                return;
        }
        go();
    });
}

// --- Save as and wallpaper.

namespace {

// Decodes the picture, writes it as a PNG and hands that file to the desktop. The name is fixed,
// so each new wallpaper replaces the file of the one before.
void applyWallpaper(const QString &picture)
{
    // The desktop gets a copy of its own in the user's data folder, which the picture's source
    // (a temporary file, a page's picture) does not outlive.
    const QImage image(picture);
    const QString folder = sUserDataDir.isEmpty() ? sUserTempDir : sUserDataDir;
    const QString wallpaper = QDir(folder).filePath(QStringLiteral("Wallpaper1.png"));
    QSaveFile out(wallpaper);
    // The order matters: the image must be decoded, the file opened and the PNG written before the
    // commit. A failure at an earlier step skips the commit, so the previous wallpaper file stays
    // whole.
    const bool written = !image.isNull() && out.open(QIODevice::WriteOnly) && image.save(&out, "PNG") && out.commit();
    if (!written) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThere was an error preparing your desktop wallpaper."),
                                   kMainBox);
        return;
    }
    switch (DesktopWallpaper::Set(wallpaper, false)) {
    case DesktopWallpaper::TResult::Set:
        SimpleCorvalInfoMessage(QStringLiteral("\r\rCheck out your desktop wallpaper."), kMainBox);
        break;
    // The PNG is already written at this point, so the message can give its path for the user to
    // set by hand.
    case DesktopWallpaper::TResult::NoDesktopSetting:
        SimpleCorvalWarningMessage(QStringLiteral("\r\rYour desktop offers no wallpaper setting the browser can change."
                                                  "\r\rThe picture is saved as:\r") +
                                       wallpaper,
                                   kMainBox);
        break;
    case DesktopWallpaper::TResult::Failed:
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThere was an error preparing your desktop wallpaper."),
                                   kMainBox);
        break;
    }
}

} // namespace

// Saves the picture or makes it the wallpaper, by the first route that fits: an address with "#"
// goes to the engine or is refused, a local file is copied directly, and anything else is
// downloaded. Both uses share the checks, and `wallpaper` picks the ending.
void TfrmBrowser::savePictureAs(const QString &src, bool wallpaper)
{
    // A guarded pointer, because `engineSave` is copied into a download callback that can run
    // after the tab has closed; it then does nothing.
    QPointer<TEmbeddedWB> wb = Navigation->Ctx.browser;
    const QString ext = pictureExt(src);
    // The engine's own save of the picture the menu was opened on.
    auto engineSave = [wb] {
        if (wb)
            wb->triggerPageAction(QWebEnginePage::DownloadImageToDisk);
    };
    // This test comes before the one for local files, so a file address with "#" in it is also
    // left to the engine when saving.
    if (src.contains(QLatin1Char('#'))) {
        if (wallpaper)
            SimpleCorvalWarningMessage(QStringLiteral("\r\rPlease open this picture in a new tab by itself and try "
                                                      "again.\r\r(picture URL contains control characters)"),
                                       kMainBox);
        else
            engineSave();
        return;
    }
    const QString local = PagePictures::PathOfFileUrl(src);
    if (!local.isEmpty() && QFileInfo(local).isFile()) {
        if (wallpaper) {
            applyWallpaper(local);
            return;
        }
        const QString name = Pictures->AskPictureSaveName(src, this);
        // No name, or a name in a folder that does not exist, ends the command without a message.
        if (name.isEmpty() || !QFileInfo(QFileInfo(name).absolutePath()).isDir())
            return;
        // When the direct copy fails, the engine's own save takes over instead of an error
        // message.
        if (!copyReplacing(local, name))
            engineSave();
        return;
    }
    if (!wb || !QUrl(src).isValid() || src.isEmpty()) {
        SimpleCorvalWarningMessage(wallpaper ? QStringLiteral("\r\r  Error retrieving picture for wallpaper.")
                                             : QStringLiteral("\r\rCouldn't save the picture."),
                                   kMainBox);
        return;
    }
    if (wallpaper) {
        const QString temp = GetATemporaryFilenameWithThisExtension(ext, sUserTempDir);
        // The temporary file must last until the wallpaper has been made from it, so the callback
        // removes it only after `applyWallpaper` has returned. That function writes its own copy,
        // which is why the desktop does not depend on this file.
        const bool started = !temp.isEmpty() && wb->DownloadToFile(QUrl(src), temp, [temp](bool ok) {
            if (ok)
                applyWallpaper(temp);
            else
                SimpleCorvalWarningMessage(QStringLiteral("\r\r  Error retrieving picture for wallpaper."), kMainBox);
            QFile::remove(temp);
        });
        // Reached when there was no temporary name or the download was refused at the start.
        if (!started) {
            QFile::remove(temp);
            SimpleCorvalWarningMessage(QStringLiteral("\r\r  Error retrieving picture for wallpaper."), kMainBox);
        }
        return;
    }
    const QString name = Pictures->AskPictureSaveName(src, this);
    if (name.isEmpty() || !QFileInfo(QFileInfo(name).absolutePath()).isDir())
        return;
    // Held by value throughout, since it may run long after this function has returned. Yes hands
    // the picture to the engine's save; another answer gives up.
    auto failed = [ext, engineSave] {
        const int answer = MessageDlgCorval(
            QStringLiteral("Retry Save Picture As"),
            QStringLiteral(
                "\r\rCouldn't save the picture.\r\r(Image might not be retrievable in its original format: ") +
                ext + QStringLiteral(")\r\rPress Yes to retry saving this picture in bitmap (bmp) format."),
            kGlyphQuestion, kButtonsYesNo, 0, kMainBox);
        if (answer == kResultYes)
            engineSave();
    };
    // A download that fails later and one that cannot start both lead to the same retry question.
    if (!wb->DownloadToFile(QUrl(src), name, [failed](bool ok) {
            if (!ok)
                failed();
        }))
        failed();
}

// --- Print.

void TfrmBrowser::printPicture(const QString &src)
{
    // Downloads the picture to a temporary file first and prints from there; the print dialog
    // opens only once the picture has been loaded.
    TEmbeddedWB *wb = Navigation->Ctx.browser.data();
    if (!wb || src.isEmpty())
        return;
    const QString temp = GetATemporaryFilenameWithThisExtension(pictureExt(src), sUserTempDir);
    QPointer<TfrmBrowser> self(this);
    auto print = [self, temp](bool ok) {
        // The image is read fully into memory, so the file can be removed at once. That happens
        // before the window is checked, so nothing is left behind when the window has closed
        // during the download.
        const QImage image = ok ? QImage(temp) : QImage();
        QFile::remove(temp);
        if (!self)
            return;
        // A null image covers both a failed download and a file that Qt cannot decode.
        if (image.isNull()) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rCouldn't print the picture."), kMainBox);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        ModalRequest r;
        r.kind = QStringLiteral("print");
        r.title = QStringLiteral("Print Picture");
        // The dialog runs inside the modal seam, which passes back its answer; 1 stands for
        // accepted.
        const ModalAnswer a = ModalSeam::run(r, [&] {
            QPrintDialog dialog(&printer, self);
            ModalAnswer answer;
            answer.result = dialog.exec() == QDialog::Accepted ? 1 : 0;
            return answer;
        });
        if (a.result != 1)
            return;
        // The picture alone, at its own size or made smaller to fit the page.
        QPainter painter;
        if (!painter.begin(&printer))
            return;
        const QRect page = painter.viewport();
        QSize size = image.size();
        // A picture pixel counts as 1/96 inch, so the size on paper does not shrink as the
        // printer's resolution grows. At 600 dpi the factor is 6.25, and a picture of 800 x 400
        // becomes 5000 x 2500 printer dots.
        const double dpiScale = printer.resolution() / 96.0;
        size = QSize(int(size.width() * dpiScale), int(size.height() * dpiScale));
        // Only a picture that is too large is scaled, with its proportions kept: 5000 x 2500 on a
        // page of 4800 x 6600 becomes 4800 x 2400. Smaller ones keep their size and sit at the top
        // left.
        if (size.width() > page.width() || size.height() > page.height())
            size.scale(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), size), image);
        painter.end();
    };
    // An empty temporary name stops the test before a download is asked for.
    if (temp.isEmpty() || !wb->DownloadToFile(QUrl(src), temp, print)) {
        QFile::remove(temp);
        SimpleCorvalWarningMessage(QStringLiteral("\r\rCouldn't print the picture."), kMainBox);
    }
}

// --- Copy.

void TfrmBrowser::copyPicture()
{
    TEmbeddedWB *wb = Navigation->Ctx.browser.data();
    if (!wb)
        return;
    // The engine copies the picture its own context menu request was made on, so no address is
    // passed.
    wb->triggerPageAction(QWebEnginePage::CopyImageToClipboard);
    MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
    MasterTimer->ShowNotifyPanel(true, 26, 5, QStringLiteral("Picture copied to the clipboard"));
}

// --- Lock and unlock of an edited picture.

void TfrmBrowser::lockOrUnlockPicture(bool unlock)
{
    // Locking moves an edited picture to a place that depends on the page's address; unlocking
    // removes it from there. Only pictures with a local file address qualify, and others are left
    // alone without a message.
    TEmbeddedWB *wb = Navigation->Ctx.browser.data();
    const QString src = Navigation->Ctx.sImgSrcUnderMouse;
    if (!wb || PagePictures::PathOfFileUrl(src).isEmpty())
        return;
    // The place holds the file to move, its target and the target's folder for the chosen
    // direction; `ok` has to be checked before the paths are used.
    const PagePictures::TLockPlace place = PagePictures::LockPlace(sUserTempDir, src, wb->LocationURL(), unlock);
    if (!unlock) {
        if (!place.ok) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\r    There was a problem locking the picture."), kMainBox);
            return;
        }
        if (!QFileInfo(place.file).isFile() || QFileInfo::exists(place.target))
            return; // locked already
        // The edited file is removed only after a whole copy stands at the target, so a failed
        // copy does not lose the user's work.
        if (!QDir().mkpath(place.folder) || !copyReplacing(place.file, place.target) || !QFile::remove(place.file)) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\r    There was a problem locking the picture."), kMainBox);
            return;
        }
        // Wrapping each address in a JSON object escapes its quotes and backslashes, so the text
        // can be pasted into the script as a literal.
        const QString from = QJsonDocument(QJsonObject { { QStringLiteral("s"), src } }).toJson(QJsonDocument::Compact);
        const QString to = QJsonDocument(QJsonObject { { QStringLiteral("s"),
                                                         PagePictures::TempPictureUrl(sUserTempDir, place.target) } })
                               .toJson(QJsonDocument::Compact);
        // The page still shows the old address, whose file has just been removed, so every image
        // using it is pointed at the locked copy. Both texts go into a single `arg` call, which
        // fills the markers in one pass: a percent escape within an address is not taken for a
        // marker.
        if (wb->page())
            wb->page()->runJavaScript(QStringLiteral("(function(a,b){for(const i of document.images)"
                                                     "if(i.src===a.s){i.src='';i.src=b.s;}})(%1,%2)")
                                          .arg(from, to),
                                      QWebEngineScript::ApplicationWorld);
        MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        MasterTimer->ShowNotifyPanel(true, 27, 5, QStringLiteral("Edited picture has been locked"));
        // The number 560 ties together the opt-out test, the message and the recorded choice; all
        // three must use the same one.
        if (!UserHasOptedOutOfWarningForFunc(PrefStore, 560)) {
            MessageDlgCorval(
                QStringLiteral("Message"),
                QStringLiteral("\rImportant notes about locking pictures:\r\r1.  Locking a picture only locks it for "
                               "this exact web page URL.  For example, a picture locked on "
                               "http://www.example.com/news/today.html will not show on "
                               "http://www.example.com/news/today.html?page=2 or on "
                               "http://www.example.com/sports/today.html.\r\rIn other words, you'll need to lock a new "
                               "picture for each variation of a web page's URL if you always want it to show.\r\r2.  "
                               "You can unlock a picture by right-clicking on it and selecting \"Unlock this Edited "
                               "Picture\" from the menu."),
                kGlyphInformation, kButtonsOK, 560, kMainBox);
            // The tick box is read from the message window after it has closed, hence the test of
            // both pointers.
            if (frmMessageDlg && frmMessageDlg->chkBoxDontShow)
                RecordWarnOnceChoice(PrefStore, 560, frmMessageDlg->chkBoxDontShow->isChecked(), true);
        }
        return;
    }
    if (!place.ok || !QFileInfo(place.folder).isDir() || !QFileInfo(place.target).isFile())
        return;
    // If the locked copy cannot be removed, the picture is still locked, so neither the clean-up
    // nor the message follows.
    if (!QFile::remove(place.target))
        return;
    QDir folder(place.folder);
    // The folder can hold other locked pictures of the page. It is cleared only when no JPEG is
    // left in it.
    if (folder.entryList({ QStringLiteral("*.jpg") }, QDir::Files | QDir::Hidden | QDir::System).isEmpty()) {
        // `rmdir` removes only an empty folder, so the remaining files go first, hidden and system
        // files included.
        for (const QString &f : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            folder.remove(f);
        QDir().rmdir(place.folder);
    }
    const int answer = MessageDlgCorval(
        QStringLiteral("Picture Unlocked"),
        QStringLiteral("\rThe picture has been unlocked.  The normal picture should appear the next time you load the "
                       "page or you can press 'Refresh' to reload the normal picture.\r\r(you won't be able to edit "
                       "this picture again until the page is refreshed)\r\rWould you like to refresh the page now?"),
        kGlyphQuestion, kButtonsYesNo, 0, kMainBox);
    // Any answer but No refreshes the page, whereas the questions about tiny pictures and retrying
    // go on only with Yes.
    if (answer != kResultNo)
        Navigation->btnRefreshClick();
}

// --- The page's background picture.

void TfrmBrowser::saveOrCopyBackground(bool copy)
{
    TEmbeddedWB *wb = Navigation->Ctx.browser.data();
    if (!wb || !wb->page())
        return;
    // The background picture of the element under the menu's point, or of the nearest element
    // around it that has one.
    const QPointF at = QPointF(Navigation->Ctx.info.pos) / qMax(0.01, wb->ZoomFactor());
    // The script wants page coordinates, so the menu's point was divided by the zoom: (300, 150)
    // at 1.5 becomes (200, 100). It climbs from the element there through its parents to the first
    // background with a url(), and reads the body separately in case the climb did not pass it.
    // Relative addresses are made absolute against the page's base, and an empty string means that
    // nothing was found.
    const QString script =
        QStringLiteral("(function(x,y){let e=document.elementFromPoint(x,y);"
                       "for(;e;e=e.parentElement){const m=/url\\([\"']?([^\"')]+)[\"']?\\)/.exec("
                       "getComputedStyle(e).backgroundImage);if(m)return new URL(m[1],document.baseURI).href;}"
                       "const b=document.body&&/url\\([\"']?([^\"')]+)[\"']?\\)/.exec(getComputedStyle(document.body)"
                       ".backgroundImage);return b?new URL(b[1],document.baseURI).href:'';})(%1,%2)")
            .arg(at.x())
            .arg(at.y());
    QPointer<TfrmBrowser> self(this);
    QPointer<TEmbeddedWB> browser(wb);
    // The script answers later and runs in a world apart from the page's own scripts. The window
    // and the browser are both guarded, as either may have closed in the meantime.
    wb->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, browser, copy](const QVariant &v) {
        if (!self || !browser)
            return;
        const QString address = v.toString();
        if (address.isEmpty()) {
            SimpleCorvalInfoMessage(QStringLiteral("\r\r  No background picture found here."), kMainBox);
            return;
        }
        if (!copy) {
            const QString name = self->Pictures->AskPictureSaveName(address, self);
            if (name.isEmpty())
                return;
            // The message appears from the callback when the download fails later, and directly
            // when it cannot start.
            if (!browser->DownloadToFile(QUrl(address), name, [](bool ok) {
                    if (!ok)
                        SimpleCorvalWarningMessage(QStringLiteral("\r\rCouldn't save the picture."), kMainBox);
                }))
                SimpleCorvalWarningMessage(QStringLiteral("\r\rCouldn't save the picture."), kMainBox);
            return;
        }
        const QString temp = GetATemporaryFilenameWithThisExtension(pictureExt(address), sUserTempDir);
        // The clipboard needs decoded pixels rather than a file, so the download is only a
        // stopover: the file is loaded, then removed before anything else is decided.
        auto put = [self, temp](bool ok) {
            const QImage image = ok ? QImage(temp) : QImage();
            QFile::remove(temp);
            if (!self)
                return;
            if (image.isNull()) {
                SimpleCorvalWarningMessage(QStringLiteral("\r\rCouldn't copy the picture.\r\rPlease open this picture "
                                                          "in a new tab by itself and try again."),
                                           kMainBox);
                return;
            }
            QGuiApplication::clipboard()->setImage(image);
            self->MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
            self->MasterTimer->ShowNotifyPanel(true, 26, 5, QStringLiteral("Picture copied to the clipboard"));
        };
        if (temp.isEmpty() || !browser->DownloadToFile(QUrl(address), temp, put)) {
            QFile::remove(temp);
            // Calling `put` by hand gives a download that could not start the same message as one
            // that failed on the way.
            put(false);
        }
    });
}
