// The media-launch decision as the browsers ask it before a navigation, its deferred action, and
// the file-type editor of the preference page.
#include "downloadsmodule.h"

#include "downloads/fileactiondialogs.h"
#include "downloads/medialaunch.h"
#include "foundation/countdown.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/preferencepages.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "mainwindow/windowhost.h"
#include "platform/filedialogs.h"
#include "platform/modalseam.h"
#include "platform/processes.h"
#include "slots/tabslotsport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

using namespace MediaLaunch;

// The File Action Preference dialog, modal, through the modal seam (a scripted answer gives the
// action as its result and the always-box as `checked`).
AskAnswer TDownloadsModule::AskWithDialog(const AskInput &in)
{
    TfrmMediaChoice dialog(&Window.Window());
    dialog.lblWhatWouldYou->setText(in.question);
    dialog.SetFileName(in.fileName);
    dialog.SetProgram(in.program);
    QString folder;
    GetDefaultDownloadDirectory(folder);
    dialog.ShowDefaultFolder(folder);
    // Runs while the modal dialog is open, so the reference to the local dialog holds. A dismissed
    // folder picker leaves the stored folder alone; a chosen one is stored at once and stays
    // stored even if the user then cancels the dialog.
    dialog.ChooseDownloadFolder = [this, &dialog] {
        QString current;
        GetDefaultDownloadDirectory(current);
        QString chosen = FileDialogs::folderName(&dialog, QStringLiteral("Select default download folder"), current);
        if (chosen.isEmpty())
            return QString();
        chosen = FolderWithTrailingSeparator(chosen);
        // The one download folder of the program: the download window and the preference page
        // follow the stored value.
        StoreDownloadFolder(chosen);
        return chosen;
    };
    ModalRequest request;
    request.kind = QStringLiteral("fileAction");
    request.title = dialog.windowTitle();
    request.text = in.question;
    request.initial = in.fileName;
    request.extra.insert(QStringLiteral("program"), in.program);
    // The two flags enclose the modal run and are put back in reverse order right after it; a
    // return added in between would leave them switched.
    Window.WriteSupplementalModelessFlag(false);
    bOwnDialogShowing = true;
    const ModalAnswer answer = ModalSeam::runDialog(dialog, request, kCancelled, [&](ModalAnswer &a) {
        a.checked = dialog.cbxAlwaysDoThis->isChecked();
        a.text = dialog.sProgramPath;
    });
    bOwnDialogShowing = false;
    Window.WriteSupplementalModelessFlag(true);
    AskAnswer out;
    // The dialog's result is used as the action code without translation, so the dialog has to end
    // with one of the MediaLaunch codes.
    out.action = answer.result;
    out.always = answer.checked;
    // A scripted answer keeps the program shown unless it names another.
    out.program = ModalSeam::isScripted() && answer.text.isEmpty() ? in.program
        : ModalSeam::isScripted()                                  ? answer.text
                                                                   : dialog.sProgramPath;
    return out;
}

// Answers true when the navigation is to be dropped. `program` and `action` are written in either
// case, so callers must go by the result. This method just decides: it neither fills the
// sMediaAction fields nor starts the timer that carries the action out.
bool TDownloadsModule::GoSeeIfUserWantsSpecialMediaLaunchableFileHandlingThatShouldWeCancelThisNav(
    const QString &url, int slot, const QString &ext, QString &program, int &action)
{
    // Created on first use and then kept, so the store stays with the user name that was set at
    // that moment; a store already in place is used as it is.
    if (!FileActionStore)
        FileActionStore = std::make_unique<TRegistryFileActionStore>(sUserName);
    // Declared outside the guarded step so that its defaults, no cancel and no action, remain if
    // the step ends before the assignment; the browser then goes on.
    Decision d;
    GuardedStep([&] {
        // AskFileAction, when set, takes the place of the dialog.
        d = Decide(url, ext, bMayAskFileAction, *FileActionStore,
                   [this](const AskInput &in) { return AskFileAction ? AskFileAction(in) : AskWithDialog(in); });
    });
    program = d.program;
    action = d.action;
    if (d.cancel) {
        if (slot == TabSlots.iActivePanelNum)
            Window.ResetToCorvalLogoIfNotShowing(false);
        else
            MasterTimer.Arm(&TCountdowns::iBusyAnimTicks, 175);
    }
    return d.cancel;
}

void TDownloadsModule::GoTurnOnTheMediaActionTimerIfNotNilAndNotEnabled()
{
    // Made on first use as a child of the main window, which owns it from then on.
    if (!timerMediaAction) {
        timerMediaAction = new QTimer(&Window.Window());
        timerMediaAction->setObjectName(QStringLiteral("timerMediaAction"));
        timerMediaAction->setSingleShot(true);
        QObject::connect(timerMediaAction, &QTimer::timeout, timerMediaAction, [this] { timerMediaActionExecute(); });
    }
    // Every call starts the 40 ms afresh, so two calls 30 ms apart fire once, 40 ms after the
    // second, and that one run performs whatever request the fields hold by then.
    timerMediaAction->stop();
    timerMediaAction->setInterval(40);
    timerMediaAction->start();
}

void TDownloadsModule::timerMediaActionExecute()
{
    if (timerMediaAction)
        timerMediaAction->stop();
    // With the window hidden the request is neither performed nor cleared; it stays in the fields
    // for a later firing.
    if (!Window.Window().isVisible())
        return;
    GoPerformTheMostRecentlyRequestedMediaAction();
}

void TDownloadsModule::GoPerformTheMostRecentlyRequestedMediaAction()
{
    // Copied out before the fields are cleared, because the actions below can show a message box,
    // and a request arriving meanwhile would be wiped if the clearing came last.
    const QString url = sMediaActionURL;
    const int code = iMediaActionCode;
    const QString program = sMediaActionProgram;
    // The request is done with, whatever happens below.
    sMediaActionURL.clear();
    // A code without a case in the switch below, so a second run without a new request does
    // nothing.
    iMediaActionCode = kBrowserGoesOn;
    sMediaActionProgram.clear();
    GuardedStep([&] {
        switch (code) {
        case kLaunchInProgram: {
            // The address is one argument of the program: nothing in it can add others.
            const QString runnable = FileActionStore ? FileActionStore->RunnableProgram(program) : QString();
            // The program is resolved anew, as it may have gone since the decision. An empty
            // result stops the test before anything is started, and the message tells the two
            // failures apart.
            if (runnable.isEmpty() || !Processes::started(Processes::startProgram(runnable, { url }))) {
                MessageDlgCorval(
                    QStringLiteral("Message"),
                    QStringLiteral("\rWindows could not launch this file with the specified program.\r\r\r(Windows "
                                   "Error: ") +
                        (runnable.isEmpty() ? QStringLiteral("the program was not found")
                                            : QStringLiteral("the program could not be started")) +
                        QStringLiteral(")") + QStringLiteral("\r\r\r") +
                        QStringLiteral("(Please go to Corval User Preferences, 'Media File Actions' tab to change this "
                                       "action if you have set it to recur each time this file type is launched.)"),
                    kGlyphWarning, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
            }
            break;
        }
        case kPlayDocked:
            // The player and new-tab callbacks are optional; when one is unset its request ends
            // without a message.
            if (PlayInDockedPlayer)
                PlayInDockedPlayer(url);
            break;
        case kOpenInNewTab:
            if (OpenInNewTab)
                OpenInNewTab(url);
            break;
        case kDownload:
            DownloadThisURLWithCorvalDLManager(url, false, false);
            break;
        case kDownloadThenOpen:
            // The last argument is all that distinguishes this call from the plain download.
            DownloadThisURLWithCorvalDLManager(url, false, true);
            break;
        // Codes 0, 2 and 5 end here, so after a cancelled dialog nothing is opened.
        default:
            break;
        }
    });
}

void TDownloadsModule::btnEditSelectedFileTypeClick(QTreeWidget *list)
{
    // A null list is treated like an empty selection and leads to the same message. The row's
    // columns are extension, type, action text, program name and program path.
    const QList<QTreeWidgetItem *> rows = list ? list->selectedItems() : QList<QTreeWidgetItem *>();
    if (rows.size() != 1) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rPlease select a file type and try again."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    QTreeWidgetItem *row = rows.first();
    if (!FileActionStore)
        FileActionStore = std::make_unique<TRegistryFileActionStore>(sUserName);
    TfrmFiletypeEdit dialog(&Window.Window());
    bOwnDialogShowing = true;
    dialog.lblExtension->setText(row->text(0).toUpper());
    dialog.lblFiletype->setText(row->text(1));
    // An action text that matches no row selects "(not specified)".
    dialog.comboAction->setCurrentIndex(ActionRowOfText(row->text(2)));
    dialog.comboActionCloseUp();
    // Comes after comboActionCloseUp, so the row's own program replaces whatever that call left in
    // the labels; a row with neither name nor path leaves them untouched.
    if (!row->text(3).isEmpty() || !row->text(4).isEmpty()) {
        dialog.lblProgram->setText(row->text(3));
        dialog.lblProgramLocation->setText(row->text(4));
    }
    ModalRequest request;
    request.kind = QStringLiteral("fileTypeEdit");
    request.title = dialog.windowTitle();
    request.text = row->text(0);
    const ModalAnswer answer = ModalSeam::runDialog(
        dialog, request, QDialog::Rejected, [&](ModalAnswer &a) { a.index = dialog.comboAction->currentIndex(); });
    // Reset before the return below, so a cancelled edit does not leave the flag set.
    bOwnDialogShowing = false;
    if (answer.result != QDialog::Accepted)
        return;
    // A negative index in the answer means none was given; the combo box's own is used then.
    const int index = answer.index >= 0 ? answer.index : dialog.comboAction->currentIndex();
    const int code = ActionCodeOfRow(index);
    const bool program = UsesProgram(code);
    // This text stands in the label while no program is chosen and must match the dialog's wording
    // exactly, or it would be stored as a path.
    const bool placeholder = dialog.lblProgramLocation->text() == QLatin1String("(program location)");
    // Actions that start no program lose name and path: changing a row from "Play/Open URL in
    // selected program" to the plain download empties both columns. Decide tests any stored
    // program, so a leftover one that cannot be started would void the download choice.
    const QString path = program && !placeholder ? dialog.lblProgramLocation->text() : QString();
    const QString name = program && !placeholder ? dialog.lblProgram->text() : QString();
    // The text has to equal one of the ActionRows texts, because the next edit finds its combo row
    // by it.
    row->setText(2, FileActionText(code));
    row->setText(3, name);
    row->setText(4, path);
    // Code 0 makes the registry store delete the entry instead of writing it.
    FileActionStore->Write(QLatin1Char('.') + row->text(0).toLower(), code, path);
}
