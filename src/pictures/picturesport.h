#pragma once

#include <QPoint>
#include <QString>

class TEmbeddedWB;
struct TContextMenuInfo;

// What the other modules call of the pictures module (pictures/picturesmodule.h, which implements it): they hold a peer
// of this interface and need no more of the module.
class TPicturesPort
{
public:
    // Ticks left after a click that captured a page picture (60 after the click), -9 idle.
    // The picture capture that sets it is not built yet (cbClick2CapturePicClick stands in).
    int iPicCaptureClickTicks = -9;

    // Ends a link preview that is asked for or shown, and hides the notification panel when it
    // shows a preview notice.
    virtual void ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded() = 0;
    // The properties of the picture a page's context menu was opened on (at `globalPos`): asks the
    // page for what it knows of the picture, then shows the dialog and acts on its answer.
    virtual void ShowPicturePropertiesDialogThisIMGElementThisAnchorElement(TEmbeddedWB *wb,
                                                                            const TContextMenuInfo &info,
                                                                            const QPoint &globalPos) = 0;
    // The history drop-down's hover: the stored thumbnail of `address` (thumbnail name from
    // ChewUpURLandSpitOutThumbNameFunc; loaded when it differs from sLastHoverThumbName) shown in
    // pnlHDTVThumb in place of the busy animation, and handed to the big-thumbnail display.
    virtual void ShowBigThumbOfAddress(const QString &address) = 0;
    // Empties the visual history strip: its buttons lose their pictures and hide, its counters
    // go back to their start values, and the strip is hidden at one row's height.
    virtual void ResetVisHistButtonsAndVars() = 0;
    // The active tab started, committed (500 ticks) or completed (250 ticks) a navigation: for
    // that long a link to the page it went to shows no stored preview picture.
    virtual void NoteActiveTabNavigation(int ticks) = 0;

protected:
    TPicturesPort() = default;
    ~TPicturesPort() = default;
};
