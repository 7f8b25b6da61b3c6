// The word double-click menu's dictionary and thesaurus items.
#include "dictionarymodule.h"

#include "dictionaryport.h"

void TDictionaryModule::Dictionarywordtool1Click(QObject *)
{
    if (Port->StartingUp())
        return;
    // The double-click point stays: the click is replayed once the Word Tool closes.
    GetSelectedWordDefinition(true);
}

void TDictionaryModule::Thesaurus1Click(QObject *)
{
    InvokeThesaurusForSelectedWord();
}
