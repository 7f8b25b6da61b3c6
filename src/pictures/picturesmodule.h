#pragma once

#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "pictures/picturescontrols.h"
#include "pictures/picturesport.h"
#include "pictures/previewhost.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

class QObject;
class QPoint;
class QWidget;
class TEmbeddedWB;
class TNavigationPort;
class TPrefStore;
class TWindowHost;
struct TRunState;
struct TSlotTable;
struct TContextMenuInfo;
struct TPictureProperties;

// Pictures, capture and special effects: the picture store, link previews and the visual
// history strip, the screen capture and the picture editor.
class TPicturesModule : public TPicturesPort
{
public:
    TPicturesModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefStore &prefStore, TPeer<TNavigationPort> navigation,
                    TPeer<TLayoutPort> layout);

    // --- What the module works through.
    TWindowHost &Window;
    TRunState &Run;
    TSlotTable &Slots;
    TPrefStore &PrefStore; // the user's settings file
    TPeer<TNavigationPort> Navigation;
    TPeer<TLayoutPort> Layout;
    // The window's controls, filled by the window once it has built them.
    TPicturesControls Controls;

    // The picture tool's shell views are being made: the tools area refuses a page change.
    bool bCreatingPicStoreShellControls = false;

    bool bLinkPreviewOn = false; // [prf] lkprvonof
    // What the link previews see of the window; set by the window once it is built.
    TPreviewHost *PreviewHost = nullptr;
    // The link watched, its rest and the looks made for its picture.
    TLinkPreviewRules LinkRules;
    // A request the thumbnail helper has not taken yet (its window was not there); sent again
    // on the next look.
    QString sThumbHelperRequestPending;
    // When the last request went out (monotonic ms): an older picture on disk is not this one's.
    qint64 dwLinkPreviewRequestTick = 0;
    // --- Link previews held back after a click in the page: the page's trimmed address at that
    // click; the hold ends once the page loads on or another page shows. The rest stamp is when
    // the pointer came to rest on the current link (monotonic ms; ahead of now while held).
    bool bLinkPreviewSuppressed = false;
    QString sPageURLAtClick;
    qint64 dwLinkPreviewHoverTick = 0;
    int iPicStoreDiscardCount = 10; // from the caption of lblEditDiscard
    bool bPicStoreShellControlsPending = true;
    bool bVisHistStripFlag1 = true; // two flags of the visual history strip that start on
    bool bVisHistStripFlag2 = true;
    int iThumbHoverValue = 20;
    int iThumbPostingHoldMs = 60000;
    int iVisHistStripHeight = 44;
    int iVisHistStripStep = 12;

    // Tag 1: link previews go off, otherwise on; the button takes the matching look.
    void btnLinkPreviewONOFFClick(QObject *sender);
    // Ends a link preview that is asked for or shown, and hides the notification panel when it
    // shows a preview notice.
    void ResetAndHideAnyThumbPreviewAndHideNotifyPanelIfNeeded() override;

    // --- Handlers of the main window's controls for work not built yet: each announces itself
    // as a stand-in (foundation/standin.h) and does nothing more.
    void btnPicStoreClick(QObject *Sender); // the picture store
    void cbClick2CapturePicClick(QObject *Sender); // click a picture to capture it
    void cbSuppressNav4PicDLClick(QObject *Sender); // no navigation while pictures are captured
    // Click-to-capture: a click on a picture of the page (`imageSrc`, linking to `linkedAddress`
    // or to nothing) while the picture tool shows with click-to-capture ticked stores the
    // picture, or the picture it links to, in the user's pictures.
    void CaptureClickedPicture(const QString &linkedAddress, const QString &imageSrc);
    // --- Work the master timer's tick hands to this module.
    void HideApplyHueButton();
    // Loads the pictures the user locked for the active page.
    void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem();
    // The picture store's paste into the word processor.
    void btnPasteIntoWPClick();
    // The enlarged thumbnail of the tab under the mouse.
    void ShowHoveredTabThumbnail();
    // Link previews: the hover over a link and the poll of a preview under way.
    void LinkPreviewHover();
    void LinkPreviewPoll();
    // Shows the stored picture of the link when it is fresh, else asks the thumbnail helper for one.
    void GoSendRequestForTheThisLinksThumbnail(const QString &url);
    // One look for the requested picture: TRUE when looking stops (shown, blank or dropped).
    bool CheckForPreviewThumbFunc();
    // Sends a request text to the user's thumbnail helper, waiting briefly: TRUE when it took it;
    // `windowFound` tells whether its window was there at all.
    static bool SendThumbHelperRequest(const QString &text, bool *windowFound = nullptr);
    // --- The visual history strip (vishistory.cpp): the pages the tabs completed, as pictures.
    TVisHistStrip VisHist;
    std::array<TVisHistSlotPoll, 33> VisHistPolls; // per browser slot 1..32
    QList<QToolButton *> VisHistButtons; // SpeedButton1..48, made with the strip
    // Asks the helper for a completed page's pictures and starts looking for them.
    void SaveNextVisHistButton(const QString &url, const QString &title, int slot);
    // Puts the slot's page into the strip once both its pictures have come: TRUE when put.
    bool Check2PostNewThumbnail(int slot);
    // Opens or closes the strip below btnShowVisHist.
    void btnShowVisHistClick(QObject *Sender);
    // Shows the strip's model on its buttons.
    void ShowVisHistButtons();
    // The visual-history queue; `nextThumbDue` when 100 ms have passed since the last save.
    void VisualHistoryThumbs(bool nextThumbDue);
    // --- Operations the shared controls reach through the main window.
    // The thumbnail file name of an address (empty: no thumbnail to show).
    QString ChewUpURLandSpitOutThumbNameFunc(const QString &url) const;
    // The history drop-down's hover: the stored thumbnail of `address` (thumbnail name from
    // ChewUpURLandSpitOutThumbNameFunc; loaded when it differs from sLastHoverThumbName) shown in
    // pnlHDTVThumb in place of the busy animation, and handed to the big-thumbnail display.
    void ShowBigThumbOfAddress(const QString &address) override;
    // The tools area is open on the picture store with click-to-capture ticked, and the
    // maximised workspace is off.
    bool PictureCaptureOnHover() const;

    // --- The special-effects editor's eyedropper (the main window runs the pick for it).
    // Shows the colour under the dropper in the editor's outline-colour or colour sample.
    void ShowSpecialFXDropperSample(const QColor &color);
    // Takes the picked colour into the editor and enables its dropper button again.
    void UpdateColorFromDropperAndEnableButton(const QColor &color);
    // --- The main window's shared handlers (double clicks, hints) reach these.
    // A double click on the picture store's picture opens it in the special-effects editor.
    void OpenSpecialEffectsEditor();
    // The screen-capture tool is open (its one-line " X " hint then shows at the screen's top left).
    bool ScreenCaptureToolExists();

    // --- The picture store's preview and the picture properties dialog (pictureproperties.cpp).
    // Loads a picture file (its name and full path) into the picture tool's preview.
    void ReinitThePicStoreImageWithThisExtAndThisFullpathFilename(const QString &fileName, const QString &fullPath);
    // The properties of the picture a page's context menu was opened on (at `globalPos`): asks the
    // page for what it knows of the picture, then shows the dialog and acts on its answer.
    void ShowPicturePropertiesDialogThisIMGElementThisAnchorElement(TEmbeddedWB *wb, const TContextMenuInfo &info,
                                                                    const QPoint &globalPos) override;
    // Shows the dialog filled with `picture` near `cursor`, acts on the answer and returns it.
    int ShowPicturePropertiesDialog(TEmbeddedWB *wb, const TPictureProperties &picture, const QPoint &cursor);
    // The picture at `address` saved to a file the user names, or to the picture tool.
    void SaveThisPictureAs(const QString &address);
    void StorethisimagetoYourPictures1Click(const QString &address);
    // The quick effects and the special-effects editor of the page menu (`item` the menu item's
    // name) on the picture at `address` (picturefx.cpp).
    void RunPagePictureEffect(const QString &item, const QString &address);
    // The folder of the last picture saved through a save dialog in this session; empty at first.
    QString sLastPictureSaveDir;
    // Asks for the file a picture at `address` is saved under, offering a name made from the
    // address in the last folder used (else the picture save folder); empty when cancelled.
    QString AskPictureSaveName(const QString &address, QWidget *owner);

    // --- The command the keyboard shortcuts run (not built yet: a stand-in).
    void ScreenCaptureTool1Click(QObject *Sender); // the screen-capture tool
};
