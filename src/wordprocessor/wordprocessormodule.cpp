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
    return false; // seam: built with word processor, bibliography and dictionary
}

void TWordProcessorModule::SizeWPDocAndRulerPanels() { } // seam: built with word processor, bibliography and dictionary

void TWordProcessorModule::SetSpellAndThesaurusDictionaryPaths() {
} // seam: built with word processor, bibliography and dictionary

bool TWordProcessorModule::TheWPDocumentContainsActualStuff()
{
    return false; // seam: built with word processor, bibliography and dictionary
}

bool TWordProcessorModule::WPPageShowing(int)
{
    return false; // seam: built with word processor, bibliography and dictionary
}

void TWordProcessorModule::FitWPToolBars() { } // seam: built with word processor, bibliography and dictionary

void TWordProcessorModule::FocusEditor() { } // seam: built with word processor, bibliography and dictionary

// --- Handlers of the main window's controls for work not built yet.

void TWordProcessorModule::btnWordExplorer1Click(QObject *)
{
    CVN_STANDIN("word processor", "btnWordExplorer1Click");
}
