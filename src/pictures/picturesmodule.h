#pragma once

#include <QString>

class QObject;
class TfrmBrowser;

// Pictures, capture and special effects: the picture store, link previews and the visual
// history strip, the screen capture and the picture editor.
class TPicturesModule
{
public:
    explicit TPicturesModule(TfrmBrowser &browser);
    TfrmBrowser &Browser;

    bool bLinkPreviewOn = false; // [prf] lkprvonof
    int iPicStoreDiscardCount = 10; // from the caption of lblEditDiscard
    bool bPicStoreShellControlsPending = true;
    bool bVisHistStripFlag1 = true; // two flags of the visual history strip that start on
    bool bVisHistStripFlag2 = true;
    int iThumbHoverValue = 20;
    int iThumbPostingHoldMs = 60000;
    int iVisHistStripHeight = 44;
    int iVisHistStripStep = 12;
    // Ticks left after a click that captured a page picture (60 after the click), -9 idle.
    int iPicCaptureClickTicks = -9; // seam: built with pictures, capture and special effects (set by the capture click)

    // Tag 1: link previews go off, otherwise on; the button takes the matching look.
    void btnLinkPreviewONOFFClick(QObject *sender);
    // Ends a link preview that is asked for or shown, and hides the notification panel when it
    // shows a preview notice.
    void ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded();

    // --- Operations the shared controls reach through the main window.
    // The thumbnail file name of an address (empty: no thumbnail to show).
    QString ChewUpURLandSpitOutThumbNameFunc(const QString &url) const;
    // The tools area is open on the picture store with click-to-capture ticked, and the
    // maximised workspace is off.
    bool PictureCaptureOnHover() const;
};
