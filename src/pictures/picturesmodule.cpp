/*
 * Ties the picture tool, the special-effects editor and the screen capture tool to the main
 * window. The ways into the editor gather in RunSpecialFX, which switches click-to-capture off,
 * marks the program modal, runs the editor and puts both back; the screen capture tool follows the
 * same pattern by itself. Controls may be missing, so pointers are tested before use, and the
 * hooks into the word processor are optional function objects. Picture runs use the module's run
 * context as receiver and must be stopped before the picture tool goes.
 */
#include "picturesmodule.h"

#include "effects/fxeditor.h"
#include "foundation/basiccontrols.h"
#include "foundation/countdown.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefsfile.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "mainwindow/windowhost.h"
#include "pictures/picturescheme.h"
#include "pictures/picturetoolpage.h"
#include "pictures/screencapture.h"
#include "platform/modalseam.h"
#include "platform/shellfolders.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalBlocker>

TPicturesModule::TPicturesModule(TWindowHost &window, TRunState &run, TSlotTable &slotTable, TPrefStore &prefStore,
                                 TPeer<TNavigationPort> navigation, TPeer<TLayoutPort> layout,
                                 TPeer<TMasterTimerPort> masterTimer)
    : Window(window)
    , Run(run)
    , Slots(slotTable)
    , PrefStore(prefStore)
    , Navigation(navigation)
    , Layout(layout)
    , MasterTimer(masterTimer)
    , m_runContext(std::make_unique<QObject>())
{
    // Pages take the scheme of the program's picture copies from the time they load: it is there
    // before the first page.
    EnsurePictureScheme();
}

TPicturesModule::~TPicturesModule()
{
    // The run threads are waited for first, while the module's members still exist; the picture
    // tool is deleted after that.
    StopPictureRuns();
    delete PicStore;
}

void TPicturesModule::btnLinkPreviewONOFFClick(QObject *)
{
    TImgBtn *button = Controls.btnLinkPreviewONOFF;
    if (!button)
        return;
    // The button's tag holds the state, 1 for on. Any other value counts as off, so the first
    // click on an untouched button with tag 0 turns previews on.
    const bool turnOn = button->Tag() != 1;
    const TImgBtn *look = turnOn ? Controls.btnLinkPreviewON : Controls.btnLinkPreviewOff;
    button->TakePicturesFrom(look);
    if (look)
        SetControlHint(button, ControlHint(look));
    button->setTag(turnOn ? 1 : 0);
    bLinkPreviewOn = turnOn;
    // While the program starts, the click only brings the look, the tag and the flag into line: no
    // helper is launched and the preference is not written back.
    if (Run.bStartingUp)
        return;
    // Previews come from the thumbnail helper: it is started when it does not run.
    if (turnOn)
        GuardedStep([] { LaunchCorvalKindlemasterForThisUserIfNotInMemory(); });
    PrefStore.Write(prf::lkprvonof, turnOn);
}

// --- Work the master timer's tick hands to this module.

void TPicturesModule::HideApplyHueButton()
{
    if (TfrmSpecialFX *fx = OpenSpecialFX())
        fx->HideApplyHueButton();
}

// A picture up to kWPPictureMaxWidth wide is inserted as it is. A wider one is offered to the
// special-effects editor, which is opened with the request to resize and paste.
void TPicturesModule::btnPasteIntoWPClick()
{
    if (!PicStore || !PicStore->imagePicStore->hasPicture()) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThere is no picture in the Picture Tool to insert."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    const QImage picture = PicStore->imagePicStore->Picture().toImage();
    if (picture.width() <= kWPPictureMaxWidth) {
        // A hook that is not set counts as a failed insert, so the user is told in both cases.
        if (!InsertPictureIntoWP || !InsertPictureIntoWP(picture)) {
            SimpleCorvalWarningMessage(QStringLiteral("\r\rThe picture could not be inserted into the word processor."),
                                       TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        if (MasterTimer) {
            MasterTimer->ShowNotifyPanel(true, 15, 5, QStringLiteral("Image copied into CorvalWP (and Picture Tool)"));
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        }
        return;
    }
    const int answer = MessageDlgCorval(
        QStringLiteral("Confirm"),
        QStringLiteral("\rThis image must be resized to 600 pixels wide to fit the word processor.\r\rIf you would "
                       "like Corval Special FX to automatically resize this image press Yes.  (the original image in "
                       "your pictures folder will not be affected)\r"),
        kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    if (answer == kResultNo)
        return;
    RunSpecialFX(picture, TFxOpener::PictureTool, nullptr, true);
}

// ---- operations the shared controls reach through the main window ------------------------------

bool TPicturesModule::PictureCaptureOnHover() const
{
    // Each condition must hold: the tools area is open (a height of 1 or less counts as closed),
    // the picture tool is its active page, the capture box is ticked and the workspace is not
    // maximised. The tests for null come before the uses they guard.
    const TPicturesControls &c = Controls;
    return c.pcPowerTools && c.pcPowerTools->height() > 1 && c.tsPictureStore &&
        c.pcPowerTools->ActivePage() == c.tsPictureStore && c.cbClick2CapturePic && c.cbClick2CapturePic->isChecked() &&
        !Layout->MaxWorkspaceOn();
}

// --- The special-effects editor's eyedropper.

void TPicturesModule::ShowSpecialFXDropperSample(const QColor &color)
{
    if (TfrmSpecialFX *fx = OpenSpecialFX())
        fx->ShowDropperSample(color);
}

void TPicturesModule::UpdateColorFromDropperAndEnableButton(const QColor &color)
{
    if (TfrmSpecialFX *fx = OpenSpecialFX())
        fx->UpdateColorFromDropperAndEnableButton(color);
}

void TPicturesModule::OpenSpecialEffectsEditor()
{
    // The editor works on a copy of the picture tool's picture (none: a blank picture).
    QImage picture;
    if (Controls.imagePicStore && Controls.imagePicStore->hasPicture())
        picture = Controls.imagePicStore->Picture().toImage();
    RunSpecialFX(picture, TFxOpener::PictureTool, nullptr);
}

bool TPicturesModule::EditPagePictureInSpecialFX(const QImage &picture, QImage *edited)
{
    // True only when the editor was left by sending the picture back to the page; the caller
    // should use `edited` only then.
    return RunSpecialFX(picture, TFxOpener::PagePicture, edited) == kFxResultBackToPage;
}

void TPicturesModule::ShowSpecialFXForPicStoreImage(const QImage &picture, std::function<bool(const QImage &)> putBack)
{
    // The preview is cleared even when no picture came, so an older one does not stay on show
    // beside the warning.
    if (Controls.imagePicStore) {
        Controls.imagePicStore->clearPicture();
        if (!picture.isNull())
            Controls.imagePicStore->setPicture(QPixmap::fromImage(picture));
    }
    if (picture.isNull()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rNo image selected (or image load error)."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    RunSpecialFX(picture, TFxOpener::WordProcessor, nullptr, false, std::move(putBack));
}

// Runs the editor and returns its answer once it has closed. What is switched off before
// ExecuteSpecialFX is switched back after it, so a new early return in between would leave the
// capture box unticked and the program marked modal. `result` may be null when the caller does not
// want the picture back.
int TPicturesModule::RunSpecialFX(const QImage &picture, TFxOpener opener, QImage *result, bool pasteToWPOnOpen,
                                  std::function<bool(const QImage &)> insertIntoWP)
{
    QWidget *owner = &Window.Window();
    // Click-to-capture is off while the editor is open, and the program is marked modal.
    QCheckBox *capture = Controls.cbClick2CapturePic;
    const bool captureWasOn = capture && capture->isChecked();
    if (captureWasOn) {
        // The signals are blocked, so the box changes its look without running what is connected
        // to it. The same goes for the tick put back after the editor has closed.
        const QSignalBlocker quiet(capture);
        capture->setChecked(false);
    }
    GuardedStep([this] { Window.WriteSupplementalModelessFlag(false); });
    bOwnDialogShowing = true;
    TSpecialFXContext context;
    context.opener = opener;
    context.pictureSaveDir = PrefStore.Read(prf::usrchspsaf).trimmed();
    if (context.pictureSaveDir.isEmpty())
        context.pictureSaveDir = ShellFolders::pictures();
    // The caller's own insert function comes first, then HandOverPictureToWP, then
    // InsertPictureIntoWP. When none is set the context keeps its default.
    if (insertIntoWP)
        context.insertIntoWordProcessor = std::move(insertIntoWP);
    else if (HandOverPictureToWP || InsertPictureIntoWP)
        context.insertIntoWordProcessor = HandOverPictureToWP ? HandOverPictureToWP : InsertPictureIntoWP;
    context.showWordProcessor = ShowWordProcessor;
    context.pasteToWPOnOpen = pasteToWPOnOpen;
    const int answer = ExecuteSpecialFX(picture, context, owner, result);
    bOwnDialogShowing = false;
    GuardedStep([this] { Window.WriteSupplementalModelessFlag(true); });
    if (captureWasOn) {
        const QSignalBlocker quiet(capture);
        capture->setChecked(true);
    }
    return answer;
}

bool TPicturesModule::ScreenCaptureToolExists()
{
    return !frmScreenCapMain.isNull();
}

// --- The screen capture tool, run modally; click-to-capture is off while it runs.

void TPicturesModule::ScreenCaptureTool1Click(QObject *Sender)
{
    // The pointer is set while a capture tool runs, so a second call by menu, key or button does
    // nothing.
    if (frmScreenCapMain)
        return;
    // The menu entry and its key put the drop-down panels away; the tool's button sits on a
    // page of its own.
    if (HideUtilityPanels && !(PicStore && Sender == PicStore->btnCaptureFromScreen))
        GuardedStep([this] { HideUtilityPanels(); });
    QCheckBox *clickToCapture = Controls.cbClick2CapturePic;
    // Unlike in RunSpecialFX the box's signals are not blocked here, so its handlers run when it
    // is unticked and again when it is ticked.
    const bool captureWasOn = clickToCapture && clickToCapture->isChecked();
    if (captureWasOn)
        clickToCapture->setChecked(false);
    QString folder = sMyPicturesDir.isEmpty() ? ShellFolders::pictures() : sMyPicturesDir;
    // The tool lives on the stack of this call and is gone when it returns. Its callback takes the
    // path of a captured picture, shows the notice and loads the picture into the picture tool.
    TfrmScreenCapMain tool(folder, [this](const QString &path) {
        if (MasterTimer) {
            MasterTimer->ShowNotifyPanel(true, 8, 5, QStringLiteral("Image saved to the Picture Tool"));
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 100);
        }
        ReinitThePicStoreImageWithThisExtAndThisFullpathFilename(QFileInfo(path).fileName(), path);
    });
    tool.MainWindow = &Window.Window();
    // The tool gets the address of the module's own member, which outlives it.
    tool.pLastPictureSaveDir = &sLastPictureSaveDir;
    tool.sPictureSaveDir = PrefStore.Read(prf::usrchspsaf).trimmed();
    if (tool.sPictureSaveDir.isEmpty())
        tool.sPictureSaveDir = ShellFolders::pictures();
    tool.sFolderValue = QDir(folder).filePath(QStringLiteral("Corval Captured/"));
    // Settings are read only when the user's data folder is known, and the file name must be set
    // before ReadSettings. The name is joined without a slash, so the folder has to end in one.
    if (!sUserKvdatDir.isEmpty()) {
        tool.SettingsFile = sUserKvdatDir + QStringLiteral("scrncapt.ini");
        tool.ReadSettings();
    }
    tool.InsertIntoWP = HandOverPictureToWP ? HandOverPictureToWP : InsertPictureIntoWP;
    tool.ShowWP = ShowWordProcessor;
    // Without a layout peer the three hooks stay unset. With one, the tool can read and change the
    // height of the tools area while it runs.
    if (Layout) {
        tool.ToolsAreaHeight = [this] { return Layout->PowerToolsAreaHeight(); };
        tool.ResizeToolsArea = [this](int height) {
            Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(height, true, nullptr, false);
        };
        tool.MaxWorkspaceOn = [this] { return Layout->MaxWorkspaceOn(); };
    }
    frmScreenCapMain = &tool;
    ModalRequest request;
    request.kind = QStringLiteral("screenCapture");
    request.title = tool.windowTitle();
    // The program's own window is up: the hook leaves its messages alone meanwhile.
    bOwnDialogShowing = true;
    Window.WriteSupplementalModelessFlag(false);
    ModalSeam::runDialog(tool, request, QDialog::Rejected);
    bOwnDialogShowing = false;
    Window.WriteSupplementalModelessFlag(true);
    // Cleared before the box is ticked again: its handlers run at that point, and
    // ScreenCaptureToolExists must answer false by then although the tool object is still on the
    // stack.
    frmScreenCapMain = nullptr;
    if (captureWasOn && clickToCapture)
        clickToCapture->setChecked(true);
}
