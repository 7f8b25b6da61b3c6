#include "wordprocessormodule.h"

#include "foundation/standin.h"
#include "mainwindow/browserwindow.h"

TWordProcessorModule::TWordProcessorModule(TfrmBrowser &browser)
    : Browser(browser)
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

void TWordProcessorModule::btnWordExplorer1Click(QObject *)
{
    CVN_STANDIN("word processor", "btnWordExplorer1Click");
}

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
