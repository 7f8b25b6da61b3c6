#include "picturesmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/prefsfile.h"
#include "foundation/standin.h"
#include "mainwindow/browserwindow.h"
#include "mainwindow/cvnform.h"
#include "mainwindow/imgbtn.h"

TPicturesModule::TPicturesModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

void TPicturesModule::btnLinkPreviewONOFFClick(QObject *)
{
    TImgBtn *button = Browser.btnLinkPreviewONOFF;
    if (!button)
        return;
    const bool turnOn = button->Tag() != 1;
    const TImgBtn *look = turnOn ? Browser.btnLinkPreviewON : Browser.btnLinkPreviewOff;
    button->TakePicturesFrom(look);
    if (look)
        SetControlHint(button, ControlHint(look));
    button->setTag(turnOn ? 1 : 0);
    bLinkPreviewOn = turnOn;
    if (Browser.bStartingUp)
        return;
    // seam: built with pictures, capture and special effects (the thumbnail helper and notices)
    frmCVN->Write1ToPrefs(QStringLiteral("prf"), QStringLiteral("lkprvonof"), TPrefsFile::KindBool, turnOn, 0, {});
}

void TPicturesModule::ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded() {
} // seam: built with pictures, capture and special effects (link previews)

// ---- operations the shared controls reach through the main window ------------------------------

QString TPicturesModule::ChewUpURLandSpitOutThumbNameFunc(const QString &) const
{
    CVN_STANDIN("pictures", "ChewUpURLandSpitOutThumbNameFunc");
    return QString(); // no thumbnail: the tab button arms no thumbnail countdown
}

bool TPicturesModule::PictureCaptureOnHover() const
{
    CVN_STANDIN("pictures", "PictureCaptureOnHover");
    return false;
}
