#include "wordprocessormodule.h"

#include "foundation/standin.h"

TWordProcessorModule::TWordProcessorModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore,
                                           TDictionaryModule &dictionary)
    : Window(window)
    , Prf(prf)
    , PrefStore(prefStore)
    , Dictionary(dictionary)
{ }

void TWordProcessorModule::btnCorvalWPClick(QObject *)
{
    CVN_STANDIN("word processor", "btnCorvalWPClick");
}

bool TWordProcessorModule::OpenDocumentFile(const QString &, int)
{
    CVN_STANDIN("word processor", "OpenDocumentFile");
    return false;
}

void TWordProcessorModule::SizeWPDocAndRulerPanels()
{
    CVN_STANDIN("word processor", "SizeWPDocAndRulerPanels");
}

void TWordProcessorModule::SetSpellAndThesaurusDictionaryPaths()
{
    CVN_STANDIN("word processor", "SetSpellAndThesaurusDictionaryPaths");
}

bool TWordProcessorModule::TheWPDocumentContainsActualStuff()
{
    CVN_STANDIN("word processor", "TheWPDocumentContainsActualStuff");
    return false;
}

void TWordProcessorModule::AdjustExcludedControlColorsForNewSkin()
{
    CVN_STANDIN("word processor", "AdjustExcludedControlColorsForNewSkin");
}

bool TWordProcessorModule::WPPageShowing(int)
{
    CVN_STANDIN("word processor", "WPPageShowing");
    return false;
}

void TWordProcessorModule::FitWPToolBars()
{
    CVN_STANDIN("word processor", "FitWPToolBars");
}

void TWordProcessorModule::FocusEditor()
{
    CVN_STANDIN("word processor", "FocusEditor");
}

// --- Handlers of the main window's controls for work not built yet.

// --- Work the master timer's tick hands to this module.

void TWordProcessorModule::RestoreWPView(int, int, int)
{
    CVN_STANDIN("word processor", "RestoreWPView");
}

void TWordProcessorModule::DoWPDoubleClickActionForSelection()
{
    CVN_STANDIN("word processor", "DoWPDoubleClickActionForSelection");
}

int TWordProcessorModule::WPDocumentItemCount()
{
    CVN_STANDIN("word processor", "WPDocumentItemCount");
    return 0;
}

QString TWordProcessorModule::WPDocStatusText()
{
    CVN_STANDIN("word processor", "WPDocStatusText");
    return {};
}

void TWordProcessorModule::AutosaveWPDocumentToNextBackup()
{
    CVN_STANDIN("word processor", "AutosaveWPDocumentToNextBackup");
}

void TWordProcessorModule::OpenWPPageForPaste()
{
    CVN_STANDIN("word processor", "OpenWPPageForPaste");
}

void TWordProcessorModule::DoCorvalWPInitialization()
{
    CVN_STANDIN("word processor", "DoCorvalWPInitialization");
}

void TWordProcessorModule::PasteClipboardIntoEditor()
{
    CVN_STANDIN("word processor", "PasteClipboardIntoEditor");
}

bool TWordProcessorModule::SaveModifiedDocumentBeforeClose()
{
    CVN_STANDIN("word processor", "SaveModifiedDocumentBeforeClose");
    return true;
}

bool TWordProcessorModule::SaveBibliographyBeforeClose()
{
    CVN_STANDIN("word processor", "SaveBibliographyBeforeClose");
    return true;
}

void TWordProcessorModule::SaveOpenDocumentForSessionEnd()
{
    CVN_STANDIN("word processor", "SaveOpenDocumentForSessionEnd");
}

void TWordProcessorModule::ReleaseSpellCheckerDictionaries()
{
    CVN_STANDIN("word processor", "ReleaseSpellCheckerDictionaries");
}

// --- The editor and bibliography commands the keyboard shortcuts run, not built yet.

void TWordProcessorModule::ExecuteAction(TWPAction action)
{
    switch (action) {
    case TWPAction::Undo:
        CVN_STANDIN("word processor", "rvActionUndo1");
        break;
    case TWPAction::SelectAll:
        CVN_STANDIN("word processor", "rvActionSelectAll1");
        break;
    case TWPAction::FontBold:
        CVN_STANDIN("word processor", "rvActionFontBold1");
        break;
    case TWPAction::FontItalic:
        CVN_STANDIN("word processor", "rvActionFontItalic1");
        break;
    case TWPAction::FontUnderline:
        CVN_STANDIN("word processor", "rvActionFontUnderline1");
        break;
    case TWPAction::Find:
        CVN_STANDIN("word processor", "rvActionFind1");
        break;
    case TWPAction::Print:
        CVN_STANDIN("word processor", "rvActionPrint1");
        break;
    case TWPAction::Save:
        CVN_STANDIN("word processor", "rvActionSave1");
        break;
    case TWPAction::Open:
        CVN_STANDIN("word processor", "rvActionOpen1");
        break;
    }
}

bool TWordProcessorModule::EditorHasSelection()
{
    CVN_STANDIN("word processor", "EditorHasSelection");
    return false;
}

void TWordProcessorModule::btnAddCurrentToBiblioClick(QObject *)
{
    CVN_STANDIN("word processor", "btnAddCurrentToBiblioClick");
}

void TWordProcessorModule::btnViewBiblioClick(QObject *)
{
    CVN_STANDIN("word processor", "btnViewBiblioClick");
}
