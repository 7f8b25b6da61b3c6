// Open, save, print and local-folder commands of the active tab: the page menu's first items,
// the print menu, and the keys that run them.
#include "favourites/favouritesport.h"
#include "filecommandrules.h"
#include "foundation/controlhost.h"
#include "foundation/filehelpers.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/imgbtn.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/windowhost.h"
#include "navigationmodule.h"
#include "platform/filedialogs.h"
#include "platform/webbrowser.h"
#include "protection/protectionport.h"
#include "slots/tabslotsport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// The folder the open dialog starts in; it follows the last file opened.
QString &openDialogFolder()
{
    static QString folder;
    return folder;
}

// Runs a browser command whose dialog the program shows as its own, inside the modal marks.
// True when it ran; nothing happens without a browser.
bool runMarkedAsModal(TWindowHost &window, TEmbeddedWB *wb, int command, int option)
{
    if (!wb)
        return true;
    window.WriteSupplementalModelessFlag(false);
    const bool ran = wb->ExecWB(command, option);
    window.WriteSupplementalModelessFlag(true);
    return ran;
}

} // namespace

void TNavigationModule::btnPrintClick(QObject *)
{
    if (bStartingUp || !Controls.popupPrint)
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    bSelectAllOnAddressClick = true;
    if (!browserOf(activeSlot()))
        return;
    // Just below the print button, or the tools button while the print button is hidden.
    QWidget *under = Controls.btnPrint && Controls.btnPrint->isVisible() ? static_cast<QWidget *>(Controls.btnPrint)
                                                                         : Controls.btnTools;
    const QPoint at = under ? under->mapToGlobal(QPoint(0, under->height())) : QCursor::pos();
    Window.WriteSupplementalModelessFlag(false);
    PopupMenuThroughSeam(Controls.popupPrint, at);
    Window.WriteSupplementalModelessFlag(true);
}

void TNavigationModule::Opendocumentincurrenttab1Click(QObject *)
{
    if (bStartingUp)
        return;
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    bSelectAllOnAddressClick = true;
    if (!browserOf(activeSlot()))
        return;
    QString &folder = openDialogFolder();
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        folder = sMyDocumentsDir;
    // The new tab opens Cautious; a user whose new tabs open Jungle-safe gets Jungle-safe here
    // too (the Jungle-safe question is skipped for that user, so it must not open with scripts).
    const int defaultLevel = Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3;
    int trustLevel = defaultLevel == 1 ? 1 : 3;

    Window.WriteSupplementalModelessFlag(false);
    const QString name = FileDialogs::openAnyName(
        &Window.Window(), QStringLiteral("Corvalon - Open a File or URL"), folder,
        FileDialogFilterFromPipes(QStringLiteral("HTML files (*.htm, *.html)|*.htm;*.html|Any file (*.*)|*.*")));
    const FileCommands::TOpenName open =
        FileCommands::ClassifyOpenName(name, [](const QString &path) { return QFileInfo(path).isFile(); });
    bool go = !name.isEmpty();
    if (go && open.isFile) {
        folder = QFileInfo(name).absolutePath();
        if (trustLevel != 1 &&
            MessageDlgCorval(QStringLiteral("Jungle-safe Mode Recommended"), FileCommands::JungleSafeRecommendedText(),
                             kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) == kResultYes)
            trustLevel = 1;
    } else if (go && !open.looksLikeAddress) {
        go = MessageDlgCorval(QStringLiteral("File not found"), FileCommands::FileNotFoundText(open.address),
                              kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) == kResultYes;
    }
    if (go) {
        RedrawWindowNowUnlessLocked(&Window.Window());
        NavToURLInCurrentORNextAvailTabifTRUE(true, open.address, trustLevel, false, QString(), false);
    }
    Window.WriteSupplementalModelessFlag(true);
}

void TNavigationModule::Savecurrenttabsdocument1Click(QObject *)
{
    Window.WriteSupplementalModelessFlag(false);
    if (!bStartingUp) {
        if (FloatingPanels)
            FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
        bSelectAllOnAddressClick = true;
        TEmbeddedWB *wb = browserOf(activeSlot());
        if (wb && wb->HasEnginePage()) {
            // The save dialog shows; the page replaces an existing file only once fully written.
            wb->ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT);
            RedrawWindowNowUnlessLocked(&Window.Window());
        }
    }
    Window.WriteSupplementalModelessFlag(true);
}

void TNavigationModule::Browsealocalfolder1Click(QObject *)
{
    const QString path = ShowBrowseFolderDialogReturnBlankIfNoValid(
        QStringLiteral("Select Folder to Browse"), 1, &Window.Window(),
        [this](bool modeless) { Window.WriteSupplementalModelessFlag(modeless); });
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (path.isEmpty() || !wb)
        return;
    const int slot = activeSlot();
    showLocalPathInTab(Slots.pGlobalActiveTP, path, true);
    if (TabSlots)
        TabSlots->SetGlyphsForPassedTabPanel(slot, 0);
    if (Protection)
        Protection->NeutralizeSelectedWindowAndDocumentEventHandlers(wb, false, false, 0);
    if (Controls.btnRSSAvailable) {
        Controls.btnRSSAvailable->hide();
        if (Favourites)
            Favourites->ChangeEditAddressWidthProcPerbtnRSSVisibility(
                Controls.ImageURLBackMiddle ? Controls.ImageURLBackMiddle->width() : 0, false);
    }
    // Straight to the folder: the engine lists it. None of the navigation entry's preparations.
    wb->Navigate(path, QVariant(), QString(), QByteArray(), QString());
}

// ---- printing -----------------------------------------------------------------------------------

void TNavigationModule::Quickprintofcurrentpage1Click(QObject *Sender)
{
    TEmbeddedWB *wb = browserOf(activeSlot());
    if (!wb)
        return;
    // From the menu it prints at once; a key press could be a slip, so the shortcut asks first.
    if (Sender && Sender == pShortcutSender &&
        MessageDlgCorval(QStringLiteral("Confirm"), FileCommands::QuickPrintConfirmText(), kGlyphQuestion,
                         kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
        return;
    wb->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER);
}

void TNavigationModule::Print1Click(QObject *)
{
    if (!runMarkedAsModal(Window, browserOf(activeSlot()), OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER))
        SimpleCorvalWarningMessage(QStringLiteral("\r\rPrinting error. There is no page to print."),
                                   TfrmMessageDlg::Variant::MainWindow);
}

void TNavigationModule::PreviewPrint1Click(QObject *)
{
    if (TEmbeddedWB *wb = browserOf(activeSlot()))
        wb->ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DONTPROMPTUSER);
}

void TNavigationModule::PageSetup1Click(QObject *)
{
    runMarkedAsModal(Window, browserOf(activeSlot()), OLECMDID_PAGESETUP, OLECMDEXECOPT_DONTPROMPTUSER);
}
