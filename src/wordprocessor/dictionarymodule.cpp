#include "dictionarymodule.h"

#include "foundation/standin.h"

TDictionaryModule::TDictionaryModule(TWindowHost &window, TPrefStore &prefStore)
    : Window(window)
    , PrefStore(prefStore)
{
}

void TDictionaryModule::btnWordExplorer1Click(QObject *)
{
    CVN_STANDIN("dictionary", "btnWordExplorer1Click");
}

void TDictionaryModule::GetSelectedWordDefinition(bool)
{
    CVN_STANDIN("dictionary", "GetSelectedWordDefinition");
}

void TDictionaryModule::InvokeThesaurusForSelectedWord()
{
    CVN_STANDIN("dictionary", "InvokeThesaurusForSelectedWord");
}
