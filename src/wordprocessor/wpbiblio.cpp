// The bibliography's commands of the main window: the entry form (Ctrl+Alt+B), the
// bibliography window (Ctrl+Alt+S) and the question about unsaved entries at the close.
#include "wordprocessormodule.h"

#include "biblioforms.h"
#include "foundation/layoutport.h"
#include "foundation/messagedlg.h"
#include "foundation/standin.h"
#include "mainwindow/windowhost.h"
#include "platform/modalseam.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr auto kMainBox = TfrmMessageDlg::Variant::MainWindow;

} // namespace

void TWordProcessorModule::btnAddCurrentToBiblioClick(QObject *Sender)
{
    if (!Bibliography)
        Bibliography = std::make_unique<Biblio::TBibliography>();
    if (!frmAddBiblioItem) {
        frmAddBiblioItem = new TfrmAddBiblioItem(*Bibliography, [this] {
            ++iUnsavedBiblioEntries;
            if (frmDBiblio)
                frmDBiblio->UpdateCount();
        });
        QObject::connect(frmAddBiblioItem->btnFillinUsingCurrentWebPage, &QPushButton::clicked, frmAddBiblioItem,
                         [] { CVN_STANDIN("word processor", "btnFillinUsingCurrentWebPageClick"); });
    }
    if (Layout && Layout->MaxWorkspaceOn())
        Layout->btnMaxWorkSpaceClick(nullptr);
    if (frmAddBiblioItem->isMinimized())
        frmAddBiblioItem->showNormal();
    if (!frmAddBiblioItem->isVisible())
        frmAddBiblioItem->show();
    if (!Sender) {
        // From the page: a fresh entry filled from the current tab.
        frmAddBiblioItem->btnResetToBlankClick(false);
        CVN_STANDIN("word processor", "btnFillinUsingCurrentWebPageClick");
        frmAddBiblioItem->btnOK->setFocus();
    }
    frmAddBiblioItem->raise();
    frmAddBiblioItem->activateWindow();
}

void TWordProcessorModule::btnViewBiblioClick(QObject *)
{
    if (!Bibliography)
        Bibliography = std::make_unique<Biblio::TBibliography>();
    if (!frmDBiblio)
        frmDBiblio = new TfrmDBiblio(*Bibliography, iUnsavedBiblioEntries, &Window.Window());
    frmDBiblio->lblWPBiblioDocName->setText(QFileInfo(frmDBiblio->sCurBiblioFile).fileName());
    frmDBiblio->UpdateCount();
    ModalRequest r;
    r.kind = QStringLiteral("dialog");
    r.title = frmDBiblio->windowTitle();
    Window.WriteSupplementalModelessFlag(false);
    ModalSeam::runDialog(*frmDBiblio, r, QDialog::Rejected);
    Window.WriteSupplementalModelessFlag(true);
}

void TWordProcessorModule::PurgeBiblioEntries()
{
    iUnsavedBiblioEntries = 0;
    if (Bibliography)
        Bibliography->Clear();
    if (frmDBiblio) {
        frmDBiblio->sCurBiblioFile.clear();
        frmDBiblio->lblWPBiblioDocName->clear();
        frmDBiblio->UpdateCount();
    }
}

bool TWordProcessorModule::SaveBibliographyBeforeClose()
{
    if (iUnsavedBiblioEntries <= 0)
        return true;
    const int answer = MessageDlgCorval(QStringLiteral("Confirm Save Bibliography Entries"),
                                        QStringLiteral("\r\r   Save ") + QString::number(iUnsavedBiblioEntries) +
                                            QStringLiteral(" unsaved bibliography entries?"),
                                        kGlyphQuestion, kButtonsYesNoCancel, 0, kMainBox);
    if (answer == kResultYes) {
        if (!frmDBiblio)
            frmDBiblio = new TfrmDBiblio(*Bibliography, iUnsavedBiblioEntries, &Window.Window());
        // Saved, or the window stays open with its entries.
        if (!frmDBiblio->btnSaveBiblioClick(true))
            return false;
    } else if (answer != kResultNo) {
        return false;
    }
    PurgeBiblioEntries();
    return true;
}
