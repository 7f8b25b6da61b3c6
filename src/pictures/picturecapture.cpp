// Click-to-capture: the switch on the Picture Tool page and the capture of a clicked page picture.
#include "picturesmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/countdown.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "pictures/picturerules.h"
#include "pictures/picturetoolpage.h"
#include "platform/shellfolders.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

// How long (ms) after a capturing click the page's navigation is held back and the same picture
// is not taken again.
constexpr int kCaptureHoldMs = 600;

} // namespace

void TPicturesModule::cbClick2CapturePicClick(QObject *)
{
    QCheckBox *capture = Controls.cbClick2CapturePic;
    QCheckBox *suppress = Controls.cbSuppressNav4PicDL;
    if (!capture)
        return;
    const bool on = capture->isChecked();
    if (PicStore) {
        for (QWidget *w : std::initializer_list<QWidget *> {
                 PicStore->lblSpecifyCapTarget, PicStore->radioPicOnCurrentPage, PicStore->radioHyperlinkedPic })
            if (w)
                w->setVisible(on);
        // The companion box shows with the target choice once the page holds it.
        if (suppress && suppress->parentWidget() == PicStore->lblSpecifyCapTarget->parentWidget())
            suppress->setVisible(on);
    }
    bClick2CaptureOn = on;
    if (!Run.bStartingUp)
        PrefStore.Write(prf::UpCl2C, on);
    if (suppress) {
        bSuppressNav4PicDL = suppress->isChecked();
        if (!Run.bStartingUp)
            PrefStore.Write(prf::SupNvNPC, bSuppressNav4PicDL);
    }
}

void TPicturesModule::cbSuppressNav4PicDLClick(QObject *Sender)
{
    // One handler serves both boxes.
    cbClick2CapturePicClick(Sender);
}

void TPicturesModule::CaptureClickedPicture(const QString &linkedAddress, const QString &imageSrc)
{
    CreatePicStoreShellControlsIfNotAlreadyCreated();
    const bool linkedFirst = PicStore && PicStore->radioHyperlinkedPic && PicStore->radioHyperlinkedPic->isChecked();
    const QString address = PictureRules::ClickCaptureTarget(linkedFirst, linkedAddress, imageSrc);
    if (address.isEmpty())
        return;
    const qint64 now = MasterTimer ? MasterTimer->monotonicMs() : 0;
    if (address == sLastCapturedImageSrc && now - dwLastCaptureTick < kCaptureHoldMs)
        return;
    sLastCapturedImageSrc = address;
    dwLastCaptureTick = now;

    // The click's own navigation (a linked picture) is held back for a moment when the user asks
    // for that; a later click starts its own hold.
    iPicCaptureClickTicks = 60;
    const int click = ++m_captureClicks;
    QTimer::singleShot(kCaptureHoldMs, m_runContext.get(), [this, click] {
        if (click == m_captureClicks)
            iPicCaptureClickTicks = -9;
    });

    const QString list = WritePictureRunList(QStringLiteral("dllist"), { address });
    if (list.isEmpty()) {
        const QString folder = sMyPicturesDir.isEmpty() ? ShellFolders::pictures() : sMyPicturesDir;
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe picture could not be captured: the folder '") + folder +
                                       QStringLiteral("' cannot be written."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    iHarvestTotal = iHarvestRemaining = iHarvestRemainingShown = 0;
    ExecuteTheMultiImageDownloadThread(false, list);

    if (Controls.cbSuppressNav4PicDL && Controls.cbSuppressNav4PicDL->isChecked()) {
        if (Controls.cbClick2CapturePic)
            Controls.cbClick2CapturePic->hide();
        if (Controls.pnlSuppressNav) {
            Controls.pnlSuppressNav->show();
            Controls.pnlSuppressNav->raise();
        }
        if (MasterTimer) {
            MasterTimer->Arm(&TCountdowns::iSuppressNavTicksLeft, 60);
            MasterTimer->ShowNotifyPanel(true, 10, 5, QStringLiteral("Requesting image..."));
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        }
    }
}
