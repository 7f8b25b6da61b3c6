#pragma once

#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "pictures/picturescontrols.h"
#include "pictures/picturesport.h"
#include "pictures/previewhost.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QObject;
class QPoint;
class QWidget;
class QImage;
class QPixmap;
enum class TFxOpener;
class QNetworkAccessManager;
class QThread;
class TEmbeddedWB;
class TMasterTimerPort;
class TNavigationPort;
struct TPictureToolPage;
class TfrmScreenCapMain;
class TfrmTwainCapture;
struct THarvestResult;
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
    TPicturesModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefStore &prefStore,
                    TPeer<TNavigationPort> navigation, TPeer<TLayoutPort> layout, TPeer<TMasterTimerPort> masterTimer);
    ~TPicturesModule();
    TPicturesModule(const TPicturesModule &) = delete;
    TPicturesModule &operator=(const TPicturesModule &) = delete;

    // --- What the module works through.
    TWindowHost &Window;
    TRunState &Run;
    TSlotTable &Slots;
    TPrefStore &PrefStore; // the user's settings file
    TPeer<TNavigationPort> Navigation;
    TPeer<TLayoutPort> Layout;
    TPeer<TMasterTimerPort> MasterTimer;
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

    // --- The Picture Tool page (picturestore.cpp).
    // Its controls, made the first time the page shows or a picture is stored; null before.
    TPictureToolPage *PicStore = nullptr;
    // The mouse has moved over the file list since its last refresh from code: only then does a
    // selection in the list load the picture into the preview.
    bool bPicListUserSelecting = false;
    // Opens the page, or closes the tools area when the page already shows.
    void btnPicStoreClick(QObject *Sender);
    // Makes the page's folder views once.
    void CreatePicStoreShellControlsIfNotAlreadyCreated();
    // The explorer buttons above the folder views.
    void GenericPicStoreBtnsClick(QObject *Sender);
    // Roots the views at the picture store folder (made if missing) and refreshes the list.
    void RefreshPictureToolView();
    // Loads a picture file into the preview with its type, size and dimensions caption; false
    // (caption "not a valid image") when it holds no picture.
    bool GoLoadThisPictureFileIntoThePictureStoreImageAndUpdateItsStatusCaptions(const QString &path);
    // Shows `folder` in the file list (and roots the tree there unless the tree chose it);
    // `remember` puts the folder shown before on the back list.
    void ShowPictureFolder(const QString &folder, bool remember, bool rootTree = true);
    // Selects in the folder box the entry of the folder the views show (`path`, cleaned).
    void ShowFolderInFolderBox(const QString &path);
    void btnCopyImageToClipClick();
    void btnClearPicClick();
    void cbDiscardFilesClick();

    // --- Picture runs (picturerun.cpp): one picture or a page's harvest downloaded by a worker
    // thread into the picture store.
    int iHarvestTotal = 0;
    int iHarvestRemaining = 0;
    int iHarvestRemainingShown = 0;
    int iDiscardKB = 0; // the threshold of the last run started, in KB
    // Harvests every picture (btnAllPagePicstoPicstore) or every link (the links button) of the
    // active page into the harvest folder, after asking.
    void btnAllPagePicstoPicstoreClick(QObject *Sender);
    // Starts a worker on the list file `listName` in the picture store folder.
    void ExecuteTheMultiImageDownloadThread(bool bHarvest, const QString &listName);
    // The end of a run, on the main thread: the preview, the views and the report.
    void UpdateImageStoreFromImageThreadOrCacheGrab(const THarvestResult &result);
    // Waits for every running worker to end (the window closes).
    void StopPictureRuns();

    // --- Click-to-capture (picturecapture.cpp).
    bool bClick2CaptureOn = true; // [prf] UpCl2C
    bool bSuppressNav4PicDL = true; // [prf] SupNvNPC
    // The picture last taken by a click and when (monotonic ms): the same picture clicked again
    // right away is not taken twice.
    QString sLastCapturedImageSrc;
    qint64 dwLastCaptureTick = 0;
    // Either box of the switch changed: the target choice and the companion box show only while
    // click-to-capture is on, and both settings are stored (not while the program starts up).
    void cbClick2CapturePicClick(QObject *Sender);
    void cbSuppressNav4PicDLClick(QObject *Sender);
    // Click-to-capture: a click on a picture of the page (`imageSrc`, linking to `linkedAddress`
    // or to nothing) while the picture tool shows with click-to-capture ticked stores the
    // picture, or the picture it links to, in the user's pictures.
    void CaptureClickedPicture(const QString &linkedAddress, const QString &imageSrc);
    // --- Work the master timer's tick hands to this module.
    void HideApplyHueButton();
    // Puts the pictures the user locked for the active page's address into the page.
    void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem();
    void GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem(TEmbeddedWB *wb);
    // The picture store's paste into the word processor: a picture up to 600 pixels wide goes in
    // at once; a wider one, after the user agrees, through the effects editor, which reduces it.
    void btnPasteIntoWPClick();
    // Puts a picture at the caret of the word processor's document, setting the word processor
    // up first when needed; false when it could not. Handed in by the window.
    std::function<bool(const QImage &picture)> InsertPictureIntoWP;
    // The same for the screen capture tool's and the effects editor's hand-over, which set a
    // word processor used for the first time up with its reduced tool bar.
    std::function<bool(const QImage &picture)> HandOverPictureToWP;
    // Shows the word processor's page with its document focused. Handed in by the window.
    std::function<void()> ShowWordProcessor;
    // The picture of the tab the mouse rests on: in the enlarged-thumbnail form when larger
    // floating previews are chosen or the control panel is at its smallest, else docked in the
    // control panel.
    void ShowHoveredTabThumbnail();
    // The enlarged-thumbnail form below the tab row with the picture of thumbnail `name`, or the
    // notice "(Thumbnail not available)" when there is none.
    void ShowFloatingTabThumbnail(const QString &name);
    QString sLastFloatingThumbName; // the thumbnail the form last showed for a tab
    // The stored page picture of thumbnail `name` (null when missing or unreadable).
    QPixmap ReadThumbPicture(const QString &name) const;
    // Link previews: the hover over a link and the poll of a preview under way.
    // The hover step; FALSE when it was skipped (previews off, the pointer off the page, ...).
    bool LinkPreviewHover();
    void LinkPreviewPoll();
    // Shows the stored picture of the link when it is fresh, else asks the thumbnail helper for one.
    void GoSendRequestForTheThisLinksThumbnail(const QString &url);
    // One look for the requested picture: TRUE when looking stops (shown, blank or dropped).
    bool CheckForPreviewThumbFunc();
    // Sends a request text to the user's thumbnail helper without waiting for it: TRUE when its
    // window was there to send it to (also told by `windowFound`).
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
    // The pointer moved over a strip picture: its page's picture shows large beside the strip
    // (or "(Thumbnail not available)"), unless the pointer has just crossed the strip's
    // background or the page, or a picture was just clicked.
    void ThumbButtonsMouseMove(QToolButton *button);
    // The pointer moved over the strip's background: a strip picture shown large goes.
    void pnlVisualHistoryMouseMove();
    // The visual-history queue; `nextThumbDue` when 100 ms have passed since the last save.
    void VisualHistoryThumbs(bool nextThumbDue);
    // --- Operations the shared controls reach through the main window.
    // The thumbnail file name of an address (empty: no thumbnail to show).
    QString ChewUpURLandSpitOutThumbNameFunc(const QString &url) const;
    // The history drop-down's hover: the stored thumbnail of `address` (thumbnail name from
    // ChewUpURLandSpitOutThumbNameFunc; loaded when it differs from sLastHoverThumbName) shown in
    // pnlHDTVThumb in place of the busy animation, and handed to the big-thumbnail display.
    void ShowBigThumbOfAddress(const QString &address) override;
    void ResetVisHistButtonsAndVars() override;
    void NoteActiveTabNavigation(int ticks) override;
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
    // The editor on a page's picture: TRUE with the picture the user handed back to the page.
    bool EditPagePictureInSpecialFX(const QImage &picture, QImage *edited);
    // The editor on a picture of the word processor's document, which the picture tool's
    // preview shows too: its button " Update edited image in your document " hands the edited
    // picture to `putBack`, which puts it in the place of the one the user double-clicked.
    void ShowSpecialFXForPicStoreImage(const QImage &picture, std::function<bool(const QImage &)> putBack);
    // The screen-capture tool is open (its one-line " X " hint then shows at the screen's top left).
    bool ScreenCaptureToolExists();
    // The screen capture tool while it runs.
    QPointer<TfrmScreenCapMain> frmScreenCapMain;
    // "Capture from...": a picture from a scanner (SANE) into the picture tool and the folder
    // "Corval Captured"; the capture window while it runs.
    void btnCaptureFromTwainClick();
    QPointer<TfrmTwainCapture> frmTwainCapture;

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
    // The page menu's Save Picture As on the picture at `address` of the page the menu was
    // opened on; handed in by the window.
    std::function<void(const QString &address)> SavePagePictureAs;
    void StorethisimagetoYourPictures1Click(const QString &address);
    // The quick effects and the special-effects editor of the page menu (`item` the menu item's
    // name) on the picture at `address` (picturefx.cpp).
    // `wb` is the page the menu was opened on. A quick effect writes the edited copy (JPEG,
    // quality 95) and shows it in the page, or in the tab when the picture is the page itself.
    void RunPagePictureEffect(const QString &item, const QString &address, TEmbeddedWB *wb);
    // The end of a quick effect: `picture` (null when the effect failed) saved to `target` and
    // shown in place of the picture at `address`.
    void SaveTheResultAsAJPEGIfSuccessful(const QImage &picture, const QString &item, bool openInTab,
                                          const QString &target, TEmbeddedWB *wb, const QString &address);
    // The folder of the last picture saved through a save dialog in this session; empty at first.
    QString sLastPictureSaveDir;
    // Asks for the file a picture at `address` is saved under, offering a name made from the
    // address in the last folder used (else the picture save folder); empty when cancelled.
    QString AskPictureSaveName(const QString &address, QWidget *owner);

    // --- The screen capture tool (Ctrl+Alt+C, the page menu and the picture tool's button);
    // the menu and key first hide the drop-down panels (handed in by the window).
    void ScreenCaptureTool1Click(QObject *Sender);
    std::function<void()> HideUtilityPanels;

private:
    // The special-effects editor shown modally, with click-to-capture off and the program marked
    // modal meanwhile; its modal result.
    // `insertIntoWP` (when given) takes the picture the editor hands to the word processor.
    int RunSpecialFX(const QImage &picture, TFxOpener opener, QImage *result, bool pasteToWPOnOpen = false,
                     std::function<bool(const QImage &)> insertIntoWP = {});
    void BuildPictureToolPage();
    // Writes a run's one-address-a-line list file into the picture store folder and returns its
    // name (without folder); empty when it could not be written.
    QString WritePictureRunList(const QString &prefix, const QStringList &addresses);
    QList<QPointer<QThread>> m_runThreads;
    // The receiver of the workers' reports: it goes with the module, and with it any report
    // still queued.
    std::unique_ptr<QObject> m_runContext;
    QNetworkAccessManager *m_fxNet = nullptr; // fetches a page picture for a quick effect
    int m_fxRuns = 0; // tells apart the addresses of successive edits of one copy
    int m_captureClicks = 0; // tells apart successive captures ending the navigation hold
};
