#include "wordprocessormodule.h"

#include "biblioforms.h"
#include "dictionarymodule.h"
#include "wpdocfile.h"
#include "wpspell.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

TWordProcessorModule::TWordProcessorModule(TWindowHost &window, TSlotTable &slotTable, TPrefsSnapshot &prf,
                                           TPrefStore &prefStore, TDictionaryModule &dictionary,
                                           TPeer<TLayoutPort> layout, TPeer<TMasterTimerPort> masterTimer)
    : Window(window)
    , Slots(slotTable)
    , Prf(prf)
    , PrefStore(prefStore)
    , Dictionary(dictionary)
    , Layout(std::move(layout))
    , MasterTimer(std::move(masterTimer))
{ }

TWordProcessorModule::~TWordProcessorModule()
{
    delete frmAddBiblioItem; // a window of its own
}

void TWordProcessorModule::SetSpellAndThesaurusDictionaryPaths()
{
    // The speller finds the system's dictionaries itself; the user's word list lies in the
    // user's data folder.
    bSpellPathsSet = true;
}

// --- Work the master timer's tick hands to this module.

void TWordProcessorModule::DoWPDoubleClickActionForSelection()
{
    // A double-clicked word opens the Word Tool on it.
    if (!RichViewEdit1 || !RichViewEdit1->textCursor().hasSelection())
        return;
    const QString word = RichViewEdit1->textCursor().selectedText().trimmed();
    if (!word.isEmpty() && !word.contains(QChar::ObjectReplacementCharacter))
        Dictionary.ShowWordToolsAndDefFor(word, true);
}

bool TWordProcessorModule::WPEditorIsOpenAndFocused() const
{
    return RichViewEdit1 && RichViewEdit1->isVisible() && RichViewEdit1->hasFocus();
}

QString TWordProcessorModule::WordForLookUp()
{
    if (!WPEditorIsOpenAndFocused())
        return QString();
    QTextCursor cursor = RichViewEdit1->textCursor();
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
        RichViewEdit1->setTextCursor(cursor);
    }
    // A picture among the words is no word.
    return cursor.selectedText().remove(QChar::ObjectReplacementCharacter).trimmed();
}

void TWordProcessorModule::OpenWPPageForPaste()
{
    if (!WPPageShowing(6))
        btnCorvalWPClick(nullptr);
    if (!bWPInitialized)
        DoCorvalWPInitialization();
}

void TWordProcessorModule::PasteClipboardIntoEditor()
{
    if (!RichViewEdit1)
        return;
    if (!bWPInitialized)
        DoCorvalWPInitialization();
    RichViewEdit1->paste();
}

bool TWordProcessorModule::SaveModifiedDocumentBeforeClose()
{
    if (!bWPInitialized || WPDocStatusText() != QLatin1String("Modified"))
        return true;
    return AskToSaveModifiedWPDocument();
}

void TWordProcessorModule::SaveOpenDocumentForSessionEnd()
{
    // No one is there to answer: a document with a file of its own is saved to it, a new one
    // (or one whose RTF file the user has not agreed to write over) into the next autosave
    // file, where the lifesaver offers it at the next start.
    if (!bWPInitialized || !RichViewEdit1 || !RichViewEdit1->document()->isModified())
        return;
    if (bDocumentIsNew || !sRtfSourceUnconfirmed.isEmpty() ||
        !WPDocFile::Save(*RichViewEdit1->document(), sCurrentWPDocFile, WPDocFile::FormatForPath(sCurrentWPDocFile),
                         nullptr))
        AutosaveWPDocumentToNextBackup();
}

void TWordProcessorModule::ReleaseSpellCheckerDictionaries()
{
    // The marks stay until the text changes; the dictionary is loaded again when needed.
    if (Speller)
        Speller->Release();
}

// --- The editor and bibliography commands the keyboard shortcuts run, not built yet.

void TWordProcessorModule::ExecuteAction(TWPAction action)
{
    switch (action) {
    case TWPAction::Undo:
        if (RichViewEdit1)
            RichViewEdit1->undo();
        break;
    case TWPAction::SelectAll:
        if (RichViewEdit1)
            RichViewEdit1->selectAll();
        break;
    case TWPAction::FontBold:
        if (RichViewEdit1)
            RichViewEdit1->setFontWeight(RichViewEdit1->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        break;
    case TWPAction::FontItalic:
        if (RichViewEdit1)
            RichViewEdit1->setFontItalic(!RichViewEdit1->fontItalic());
        break;
    case TWPAction::FontUnderline:
        if (RichViewEdit1)
            RichViewEdit1->setFontUnderline(!RichViewEdit1->fontUnderline());
        break;
    case TWPAction::Find:
        if (RichViewEdit1)
            FindText(false);
        break;
    case TWPAction::Print:
        if (RichViewEdit1)
            PrintDocument();
        break;
    case TWPAction::Save:
        SaveDocument();
        break;
    case TWPAction::Open:
        OpenDialogClick();
        break;
    }
}
