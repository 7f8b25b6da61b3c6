// The bibliography's commands of the main window: the entry form (Ctrl+Alt+B), the
// bibliography window (Ctrl+Alt+S) and the question about unsaved entries at the close.
#include "wordprocessormodule.h"

#include "biblioforms.h"
#include "biblioscan.h"
#include "foundation/layoutport.h"
#include "foundation/messagedlg.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "mainwindow/windowhost.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "platform/webdocument.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr auto kMainBox = TfrmMessageDlg::Variant::MainWindow;

} // namespace

// A null Sender means the call comes from the page, not from a user's command: the same form is
// then blanked and filled from the current tab. With a Sender, the fields stay as they were.
void TWordProcessorModule::btnAddCurrentToBiblioClick(QObject *Sender)
{
    // Made on first use by whichever command comes first. Both forms are built on this object, so
    // it is later emptied rather than replaced.
    if (!Bibliography)
        Bibliography = std::make_unique<Biblio::TBibliography>();
    if (!frmAddBiblioItem) {
        // The callback counts an added entry as unsaved, which SaveBibliographyBeforeClose later
        // asks about. The bibliography window may not exist yet, hence the check.
        frmAddBiblioItem = new TfrmAddBiblioItem(*Bibliography, [this] {
            ++iUnsavedBiblioEntries;
            if (frmDBiblio)
                frmDBiblio->UpdateCount();
        });
        // Connected once, with the form's creation; connecting at each call would run the fill
        // several times per click.
        QObject::connect(frmAddBiblioItem->btnFillinUsingCurrentWebPage, &QPushButton::clicked, frmAddBiblioItem,
                         [this] { btnFillinUsingCurrentWebPageClick(); });
    }
    if (Layout && Layout->MaxWorkspaceOn())
        Layout->btnMaxWorkSpaceClick(nullptr);
    // A minimized window still counts as visible, so the test below would not bring it back.
    if (frmAddBiblioItem->isMinimized())
        frmAddBiblioItem->showNormal();
    if (!frmAddBiblioItem->isVisible()) {
        // The first showing puts the form in the middle of the main window's screen; later ones
        // keep it where the user left it.
        if (!frmAddBiblioItem->testAttribute(Qt::WA_Moved))
            frmAddBiblioItem->CentreOnScreen(Window.Window().screen());
        frmAddBiblioItem->show();
    }
    if (!Sender) {
        // From the page: a fresh entry filled from the current tab.
        frmAddBiblioItem->btnResetToBlankClick(false);
        // Must follow the reset: the fill completes later and works on whatever the fields hold by
        // then.
        btnFillinUsingCurrentWebPageClick();
        frmAddBiblioItem->btnOK->setFocus();
    }
    frmAddBiblioItem->raise();
    frmAddBiblioItem->activateWindow();
}

void TWordProcessorModule::btnFillinUsingCurrentWebPageClick()
{
    auto *wb = qobject_cast<TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
    if (!frmAddBiblioItem || !wb)
        return;
    BiblioScan::TPageFacts page;
    page.locationURL = wb->LocationURL();
    page.tabURL = Slots.pGlobalActiveTP ? Slots.pGlobalActiveTP->Tab().sURL : page.locationURL;
    // Judged from the addresses alone, before any text is requested; an unusable page leaves the
    // fields untouched.
    if (!BiblioScan::PageUsable(page))
        return;
    // The page answers later; the fields are read and filled when it does, so what the user
    // typed meanwhile stays.
    TSnapshotOptions options;
    options.parts = TSnapshotOptions::Text;
    options.includeFrames = false;
    // The form may be gone when the answer arrives. The lambda holds this guarded pointer and its
    // own copy of page, not the module.
    QPointer<TfrmAddBiblioItem> form(frmAddBiblioItem);
    wb->RequestSnapshot(options, [form, page](const TDocSnapshot &snapshot) mutable {
        if (!form)
            return;
        // Without a good snapshot the filling still runs, with just the addresses taken at the
        // click.
        if (const TDocInfo *top = snapshot.ok ? snapshot.top() : nullptr) {
            page.hasDocument = true;
            page.title = top->title;
            page.text = top->bodyText;
        }
        std::array<QString, Biblio::kFieldCount> fields;
        for (int i = 0; i < Biblio::kFieldCount; ++i)
            fields[i] = form->Edits[i]->text();
        BiblioScan::FillFromPage(fields, page, QDate::currentDate().year());
        for (int i = 0; i < Biblio::kFieldCount; ++i) {
            // Unchanged fields are not set again, so their cursor and undo history survive.
            if (form->Edits[i]->text() != fields[i])
                form->Edits[i]->setText(fields[i]);
        }
    });
}

void TWordProcessorModule::btnViewBiblioClick(QObject *)
{
    if (!Bibliography)
        Bibliography = std::make_unique<Biblio::TBibliography>();
    if (!frmDBiblio) {
        frmDBiblio = new TfrmDBiblio(*Bibliography, iUnsavedBiblioEntries, &Window.Window());
        // Open and Save bring up file dialogs.
        WatchDialogButtons(frmDBiblio, { QStringLiteral("btnLoadBiblio"), QStringLiteral("btnSaveBiblio") });
    }
    frmDBiblio->lblWPBiblioDocName->setText(QFileInfo(frmDBiblio->sCurBiblioFile).fileName());
    // Entries may have been added since the window was last shown.
    frmDBiblio->UpdateCount();
    ModalRequest r;
    r.kind = QStringLiteral("dialog");
    r.title = frmDBiblio->windowTitle();
    // Cleared for the length of the modal run and set again after it; the two calls must stay
    // paired.
    Window.WriteSupplementalModelessFlag(false);
    ModalSeam::runDialog(*frmDBiblio, r, QDialog::Rejected);
    Window.WriteSupplementalModelessFlag(true);
}

void TWordProcessorModule::PurgeBiblioEntries()
{
    // Zeroed before UpdateCount runs below, so the window does not count from the old number.
    iUnsavedBiblioEntries = 0;
    if (Bibliography)
        Bibliography->Clear();
    if (frmDBiblio) {
        frmDBiblio->sCurBiblioFile.clear();
        frmDBiblio->lblWPBiblioDocName->clear();
        frmDBiblio->UpdateCount();
    }
}

// Returns true when the close may go on. With 3 unsaved entries, Yes saves and then purges them,
// No purges them unsaved, and Cancel returns false with all 3 kept.
bool TWordProcessorModule::SaveBibliographyBeforeClose()
{
    if (iUnsavedBiblioEntries <= 0)
        return true;
    const int answer = MessageDlgCorval(QStringLiteral("Confirm Save Bibliography Entries"),
                                        QStringLiteral("\r\r   Save ") + QString::number(iUnsavedBiblioEntries) +
                                            QStringLiteral(" unsaved bibliography entries?"),
                                        kGlyphQuestion, kButtonsYesNoCancel, 0, kMainBox);
    if (answer == kResultYes) {
        // Entries can be added through the entry form without this window ever being opened, so it
        // may have to be made just to save.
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
