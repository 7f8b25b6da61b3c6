// The picture properties of a page's picture, and the picture tool's preview as other features
// hand it pictures.
#include "picturesmodule.h"

#include "foundation/messagedlg.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "pictures/ctrlprops.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "platform/webdocument.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWebEnginePage>

// Hands the trimmed address to the SavePagePictureAs callback. A blank address brings a warning,
// while an unset callback means that nothing happens.
void TPicturesModule::SaveThisPictureAs(const QString &address)
{
    if (address.trimmed().isEmpty()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rCouldn't save the picture."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (SavePagePictureAs)
        SavePagePictureAs(address.trimmed());
}

// Starts with the two addresses the context menu knows and asks the page for the rest. The dialog
// therefore opens from the snapshot callback, after this method has returned.
void TPicturesModule::ShowPicturePropertiesDialogThisIMGElementThisAnchorElement(TEmbeddedWB *wb,
                                                                                 const TContextMenuInfo &info,
                                                                                 const QPoint &globalPos)
{
    if (!wb)
        return;
    TPictureProperties picture;
    picture.address = info.mediaUrl;
    picture.linkAddress = info.linkUrl;
    // The page tells the picture's alternate text, long description and shown size; the first
    // picture of that address counts.
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Images;
    QPointer<TEmbeddedWB> browser(wb);
    // The lambda is mutable because it completes its own copy of the properties. If the browser
    // has gone by then, no dialog opens.
    wb->RequestSnapshot(options, [this, browser, picture, globalPos](const TDocSnapshot &snapshot) mutable {
        if (!browser)
            return;
        for (const TImageInfo &image : snapshot.allImages()) {
            if (image.src != picture.address)
                continue;
            picture.altText = image.alt;
            picture.longDesc = image.longDesc;
            picture.width = image.width;
            picture.height = image.height;
            // A link reported by the context menu takes precedence; the image's enclosing link
            // only fills a gap.
            if (picture.linkAddress.isEmpty())
                picture.linkAddress = image.enclosingHref;
            break;
        }
        // Reached even when no image matched, in which case the dialog shows just what the menu
        // supplied.
        ShowPicturePropertiesDialog(browser, picture, globalPos);
    });
}

// Runs the dialog modally and then carries out the action its result code stands for. The code is
// returned as well, so a caller can tell which button closed the dialog.
int TPicturesModule::ShowPicturePropertiesDialog(TEmbeddedWB *wb, const TPictureProperties &picture,
                                                 const QPoint &cursor)
{
    TfrmCtrlProps form(&Window.Window());
    form.FillFromPicture(picture);
    const QScreen *screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The size of 1024 x 768 is used only if Qt reports no screen at all, so that a position can
    // still be calculated.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    form.move(PicturePropertiesPosition(cursor, form.size(), screenSize));

    // Describes the dialog as plain data for ModalSeam. The texts are read from the form's own
    // fields, so they match what FillFromPicture put there.
    ModalRequest request;
    request.kind = QStringLiteral("pictureProperties");
    request.title = form.windowTitle();
    request.text = picture.address;
    request.options = QStringList { picture.linkAddress };
    request.extra = QVariantMap { { QStringLiteral("altText"), form.edAltText->text() },
                                  { QStringLiteral("width"), form.lblWidth->text() },
                                  { QStringLiteral("height"), form.lblHeight->text() } };
    const int result = ModalSeam::runDialog(form, request, TfrmCtrlProps::ResultOK).result;
    Window.Window().repaint();

    QPointer<TEmbeddedWB> browser(wb);
    // The link actions use the trimmed form, so a link of blanks counts as none when it is to be
    // opened.
    const QString link = picture.linkAddress.trimmed();
    switch (result) {
    case TfrmCtrlProps::ResultShortcutProps:
        Navigation->ShowDocumentPropertiesOfLink(link);
        break;
    case TfrmCtrlProps::ResultSaveAs:
        SaveThisPictureAs(picture.address);
        break;
    case TfrmCtrlProps::ResultCopy:
        // The engine copies the picture the page's context menu was opened on.
        if (browser)
            browser->triggerPageAction(QWebEnginePage::CopyImageToClipboard);
        break;
    case TfrmCtrlProps::ResultSaveToTool:
        StorethisimagetoYourPictures1Click(picture.address);
        break;
    case TfrmCtrlProps::ResultOpenShortcut:
        if (!link.isEmpty()) {
            // The link is opened with the trust level of the active tab, or with 3 when there is
            // no active tab.
            const int level = Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().iTrustLevel : 3;
            Navigation->NavToURLInCurrentORNextAvailTabifTRUE(true, link, level, false, QString(), false);
        }
        break;
    // Results without an action of their own, such as a plain OK, only close the dialog.
    default:
        break;
    }
    return result;
}
