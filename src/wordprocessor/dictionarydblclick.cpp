// The word double-click menu's dictionary and thesaurus items: they look the word up in the
// Word Tool, which is not built yet.
#include "dictionarymodule.h"

#include "foundation/standin.h"

void TDictionaryModule::Dictionarywordtool1Click(QObject *)
{
    CVN_STANDIN("dictionary", "Dictionarywordtool1Click (define the double-clicked word)");
}

void TDictionaryModule::Thesaurus1Click(QObject *)
{
    CVN_STANDIN("dictionary", "Thesaurus1Click (thesaurus of the double-clicked word)");
}
