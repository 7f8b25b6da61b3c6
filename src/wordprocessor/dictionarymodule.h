#pragma once

#include <QString>

#include <memory>

class QObject;
class TDictionaryPort;
class TThesaurus;
class TPrefStore;
class TWWDatabase;
class TWWForm;
class TWindowHost;

// The dictionary and thesaurus: the dictionary engine over the user's dictionary file, the Word
// Tool window and the word commands of the browser and the word processor.
class TDictionaryModule
{
public:
    // The Word Tool opens modally over the main window; the port reads the page's selection and
    // runs the Word Tool's web searches.
    TDictionaryModule(TWindowHost &window, TPrefStore &prefStore, std::unique_ptr<TDictionaryPort> port);
    ~TDictionaryModule();
    TDictionaryModule(const TDictionaryModule &) = delete;
    TDictionaryModule &operator=(const TDictionaryModule &) = delete;
    TWindowHost &Window;
    TPrefStore &PrefStore;
    std::unique_ptr<TDictionaryPort> Port;

    // The Word Tool and its database: made at the first request and kept for the run.
    std::unique_ptr<TWWDatabase> Database;
    std::unique_ptr<TWWForm> WWForm;
    // Where the word of the last request came from.
    bool bWordSelFromPage = false;
    bool bWordSelFromClipboard = false;
    // The user's dictionary file ("Glsm.gm3" in the user's data folder); a user made before the
    // file was installed gets the install folder's copy at the first look-up.
    static QString DictionaryFileName();

    // The Word Tool's button (and Ctrl+D): the word selected in the page.
    void btnWordExplorer1Click(QObject *Sender);
    // The Word Tool with the definition of the word(s) selected in the page (or, with
    // `bFromWordProcessor`, in the word processor's editor).
    void GetSelectedWordDefinition(bool bFromWordProcessor);
    // Makes the Word Tool when needed, looks `text` up, shows the window modally and runs the
    // web search it hands back.
    void ShowWordToolsAndDefFor(const QString &text, bool fromWP);
    // The thesaurus for the word selected in the page: the chosen word replaces the selection,
    // keeping the blanks it began and ended with.
    void InvokeThesaurusForSelectedWord();
    // Shows the thesaurus dialog for word; the chosen replacement, empty when cancelled.
    QString RunThesaurus(const QString &word);
    // Opened at its first use.
    std::unique_ptr<TThesaurus> Thesaurus;
    // The word double-click menu's " Define Word" and " Thesaurus" (dictionarydblclick.cpp).
    void Dictionarywordtool1Click(QObject *Sender);
    void Thesaurus1Click(QObject *Sender);
};
