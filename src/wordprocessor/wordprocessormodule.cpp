#include "wordprocessormodule.h"

#include "foundation/standin.h"
#include "mainwindow/browserwindow.h"

TWordProcessorModule::TWordProcessorModule(TfrmBrowser &browser)
    : Browser(browser)
{ }

void TWordProcessorModule::btnCorvalWPClick(QObject *) {
} // seam: built with word processor, bibliography and dictionary

bool TWordProcessorModule::OpenDocumentFile(const QString &, int)
{
    return false; // seam: built with word processor, bibliography and dictionary
}

void TWordProcessorModule::SizeWPDocAndRulerPanels() { } // seam: built with word processor, bibliography and dictionary

void TWordProcessorModule::SetSpellAndThesaurusDictionaryPaths() {
} // seam: built with word processor, bibliography and dictionary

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
    return false; // seam: built with word processor, bibliography and dictionary
}

void TWordProcessorModule::FitWPToolBars() { } // seam: built with word processor, bibliography and dictionary

void TWordProcessorModule::FocusEditor() { } // seam: built with word processor, bibliography and dictionary
