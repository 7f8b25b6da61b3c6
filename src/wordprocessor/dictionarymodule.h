#pragma once

class QObject;
class TPrefStore;
class TWindowHost;

// The dictionary and thesaurus: the dictionary engine over the user's dictionary file, the Word
// Tool window and the word commands of the browser and the word processor.
class TDictionaryModule
{
public:
    // The Word Tool opens modally over the main window; the module keeps its choices in the
    // user's settings.
    TDictionaryModule(TWindowHost &window, TPrefStore &prefStore);
    TDictionaryModule(const TDictionaryModule &) = delete;
    TDictionaryModule &operator=(const TDictionaryModule &) = delete;
    TWindowHost &Window;
    TPrefStore &PrefStore;

    // --- Handlers of the main window's controls for work not built yet: each announces itself
    // as a stand-in (foundation/standin.h) and does nothing more.
    void btnWordExplorer1Click(QObject *Sender); // the Word Tool (dictionary and thesaurus)
    // The Word Tool with the definition of the word(s) selected in the page (or, with
    // `bFromWordProcessor`, in the word processor's editor).
    void GetSelectedWordDefinition(bool bFromWordProcessor);
    // The thesaurus for the word selected in the page.
    void InvokeThesaurusForSelectedWord();
    // The word double-click menu's " Define Word" and " Thesaurus" (dictionarydblclick.cpp).
    void Dictionarywordtool1Click(QObject *Sender);
    void Thesaurus1Click(QObject *Sender);
};
