/*
 * Looks up a word in the dictionary or the thesaurus and shows the result in a modal window. The
 * word comes from the word processor or from the page's selection, both reached through Port, and
 * a dictionary request ends in ShowWordToolsAndDefFor, a thesaurus request in RunThesaurus. The
 * dictionary database, its window and the thesaurus are created on first use and kept for later
 * requests. Requests that did not take their word from the editor finish by replaying the
 * double-click through Port, on the error paths too.
 */
#include "dictionarymodule.h"

#include "dictionaryport.h"
#include "thesaurus.h"
#include "thesaurusdialog.h"
#include "wordtoolrules.h"
#include "wordtoolwindow.h"
#include "wwengine/wwdata.h"

#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "mainwindow/windowhost.h"
#include "navigation/selectionedit.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QTextBrowser>

namespace {

// The spelling of the user's locale: British unless the language is US English (the only
// English whose default sublanguage is 1) or not English at all.
bool BritishLocale()
{
    // en_GB and en_AU give true; en_US and de_DE give false.
    const QLocale l = QLocale::system();
    return l.language() == QLocale::English && l.territory() != QLocale::UnitedStates;
}

} // namespace

TDictionaryModule::TDictionaryModule(TWindowHost &window, TPrefStore &prefStore, std::unique_ptr<TDictionaryPort> port)
    : Window(window)
    , PrefStore(prefStore)
    , Port(std::move(port))
{ }

// The window goes before the database it reads.
TDictionaryModule::~TDictionaryModule()
{
    Thesaurus.reset();
    WWForm.reset();
    Database.reset();
}

// The user's own copy is the one used. It is made from the installed file the first time it is
// found missing, and an existing copy is never overwritten. The path is returned even when nothing
// could be copied, so a missing file shows up later, when the database is read.
QString TDictionaryModule::DictionaryFileName()
{
    const QString file = sUserDataDir + QStringLiteral("Glsm.gm3");
    if (!sUserDataDir.isEmpty() && !QFile::exists(file) && !sInstallDir.isEmpty()) {
        const QString shipped = QDir(sInstallDir).filePath(QStringLiteral("Glsm.gm3"));
        if (QFile::exists(shipped))
            QFile::copy(shipped, file);
    }
    return file;
}

void TDictionaryModule::btnWordExplorer1Click(QObject *)
{
    if (Port->StartingUp())
        return;
    Port->PrepareButtonRequest();
    GetSelectedWordDefinition(true);
}

// Here fromWP only means that the editor is tried first. When it gives no word, or throws, the
// request goes on as a page request.
void TDictionaryModule::GetSelectedWordDefinition(bool fromWP)
{
    bWordSelFromPage = false;
    bWordSelFromClipboard = false;
    // The word processor's editor, open and focused, gives its selection or the word at its
    // caret; with nothing there the page's selection is looked at.
    if (fromWP) {
        QString word;
        try {
            word = Port->WordProcessorWord().trimmed();
        } catch (...) {
            word.clear();
        }
        if (!word.isEmpty()) {
            try {
                ShowWordToolsAndDefFor(word, true);
            } catch (...) {
                // A failed request shows nothing more than it has already said.
            }
            return;
        }
    }
    // The page's selection (every frame's, as the engine reads it).
    QString selected;
    if (TEmbeddedWB *page = Port->SelectionBrowser()) {
        try {
            selected = WordTool::MarkLargeSelection(page->SelectedText().trimmed());
        } catch (...) {
            selected.clear();
        }
    }
    // The marker for an oversized selection can come through here as the word. It is still passed
    // on to the Word Tool, but does not count as a word selected from the page.
    const QString word = WordTool::WordFromPageSelection(selected);
    bWordSelFromPage = !word.isEmpty() && word != QLatin1String(WordTool::kSelectionTooLarge);
    try {
        // False even if the caller asked for the editor first: the word is not from there, so the
        // double-click must be replayed.
        ShowWordToolsAndDefFor(word, false);
    } catch (...) {
        // A failed request shows nothing more than it has already said.
    }
}

// Here fromWP means that the word really came from the editor, and then no double-click is
// replayed. During start-up the window is skipped, but the replay at the end still happens.
void TDictionaryModule::ShowWordToolsAndDefFor(const QString &text, bool fromWP)
{
    bool replayed = false;
    if (!Port->StartingUp()) {
        if (!WWForm) {
            // The database comes first because the window is built on a reference to it. The
            // spelling locale is set only here, once for the pair.
            Database = std::make_unique<TWWDatabase>();
            Database->BritishSpellingLocale = BritishLocale();
            WWForm = std::make_unique<TWWForm>(*Database);
        }
        const QString file = DictionaryFileName();
        if (Database->FileName() != file.toStdString())
            Database->SetFileName(file.toStdString());
        try {
            WWForm->LookUp(text);
            // Blank text still opens the window, without a word in its title. The index load stays
            // inside the try so that its failure is reported like that of a lookup.
            if (text.trimmed().isEmpty())
                Database->LoadIndex();
        } catch (const std::exception &e) {
            // A missing or damaged dictionary is reported; the program goes on without it.
            const QString reason = QString::fromLocal8Bit(e.what());
            ModalRequest message;
            message.kind = QStringLiteral("message");
            message.title = QStringLiteral("Corval Word Tool");
            message.text = QStringLiteral("The dictionary cannot be used.\n\n") + reason;
            message.options = QStringList { QStringLiteral("OK") };
            ModalSeam::run(message, [&] {
                QMessageBox::warning(&Window.Window(), message.title, message.text);
                ModalAnswer ok;
                ok.result = QMessageBox::Ok;
                return ok;
            });
            // This return bypasses the replay at the end of the method, so it needs its own.
            if (!fromWP)
                Port->ReplayDoubleClick();
            return;
        }
        Window.WriteSupplementalModelessFlag(false);
        const QString trimmed = text.trimmed();
        WWForm->setWindowTitle(trimmed.isEmpty() ? QStringLiteral("Corval Word Tool")
                                                 : QStringLiteral("Corval Word Tool - Selected Text: ") + trimmed);
        // The window is reused, so a term left from an earlier request must go before it is shown
        // again. If it is still empty afterwards, a search uses the word in the KeyWord box.
        WWForm->SearchTerm.clear();
        ModalRequest request;
        request.kind = QStringLiteral("wordtool");
        request.title = WWForm->windowTitle();
        request.text = WWForm->Defs->toPlainText();
        request.extra.insert(QStringLiteral("list"), WWForm->ListedWords());
        request.extra.insert(QStringLiteral("word"), WWForm->KeyWord->currentText());
        const ModalAnswer answer = ModalSeam::runDialog(*WWForm, request, QDialog::Rejected);
        Window.WriteSupplementalModelessFlag(true);
        const int result = answer.result;
        if (result == WordTool::kOnlineDictionary || result == WordTool::kWebSearch ||
            result == WordTool::kImageSearch) {
            if (WWForm->SearchTerm.isEmpty())
                WWForm->SearchTerm = WWForm->KeyWord->currentText();
            if (!fromWP) {
                // The replay comes before the search is started, and the flag keeps the end of the
                // method from replaying a second time.
                Port->ReplayDoubleClick();
                replayed = true;
            }
            Port->RunWordToolSearch(result, WWForm->SearchTerm);
        }
    }
    if (!replayed && !fromWP)
        Port->ReplayDoubleClick();
}

// Returns the chosen replacement, or an empty string when the dialog is not accepted, which the
// caller takes as nothing to paste.
QString TDictionaryModule::RunThesaurus(const QString &word)
{
    if (!Thesaurus)
        Thesaurus = std::make_unique<TThesaurus>();
    TThesaurusDialog dialog(*Thesaurus, &Window.Window());
    dialog.LookUp(word);
    ModalRequest request;
    request.kind = QStringLiteral("thesaurus");
    request.title = dialog.windowTitle();
    request.text = word;
    request.options = dialog.MeaningTexts();
    Window.WriteSupplementalModelessFlag(false);
    // The callback copies the dialog's replacement into the answer, from where it is read once the
    // dialog has closed.
    const ModalAnswer answer = ModalSeam::runDialog(dialog, request, QDialog::Rejected,
                                                    [&dialog](ModalAnswer &a) { a.text = dialog.Replacement(); });
    Window.WriteSupplementalModelessFlag(true);
    return answer.result == QDialog::Accepted ? answer.text : QString();
}

void TDictionaryModule::InvokeThesaurusForSelectedWord()
{
    TEmbeddedWB *page = Port->SelectionBrowser();
    if (!page) {
        MessageDlgCorval(QStringLiteral("Message (Corval Thesaurus)"),
                         QStringLiteral("\r\rPlease select (highlight) a word and try again.\r\r"
                                        "(This feature may not work on some web pages)\r"),
                         kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        Port->ReplayDoubleClick();
        return;
    }
    QString selection;
    try {
        selection = page->SelectedText();
    } catch (...) {
        selection.clear();
    }
    // At least two characters must remain after trimming, so "a" goes to the error branch. The
    // lookup gets the trimmed word, while ThesaurusReplacement also gets the selection with its
    // outer blanks.
    if (selection.trimmed().size() > 1) {
        const QString replacement = WordTool::ThesaurusReplacement(selection, RunThesaurus(selection.trimmed()));
        // Escaping has to come first, or the ampersand of each &nbsp; would itself be escaped.
        // "salt & pepper" becomes "salt&nbsp;&amp;&nbsp;pepper".
        if (!replacement.isEmpty()) {
            // Text, not mark-up: the blanks it keeps show as blanks.
            const QString html = replacement.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
            SelectionEdit::PasteThisHTMLBeforeThisRangeIfTrueAfterIfFalse(page, html, 0);
        }
    } else {
        // The dialog opens on this fixed text, and its result is dropped, so the page stays
        // unchanged.
        RunThesaurus(QStringLiteral("(word select error)"));
    }
    Port->ReplayDoubleClick();
}
