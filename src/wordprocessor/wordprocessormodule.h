#pragma once

#include <QString>
#include <QStringList>

class QObject;
class TDictionaryModule;
class TPrefsSnapshot;
class TPrefStore;
class TWindowHost;

// The word processor, the bibliography and the dictionary.
// The editor's actions the keyboard shortcuts run.
enum class TWPAction { Undo, SelectAll, FontBold, FontItalic, FontUnderline, Find, Print, Save, Open };

class TWordProcessorModule
{
public:
    // The editor lives on a page of the main window's tools area, keeps its choices in the user's
    // settings and looks words up in the dictionary.
    TWordProcessorModule(TWindowHost &window, TPrefsSnapshot &prf, TPrefStore &prefStore,
                         TDictionaryModule &dictionary);
    TWordProcessorModule(const TWordProcessorModule &) = delete;
    TWordProcessorModule &operator=(const TWordProcessorModule &) = delete;
    TWindowHost &Window;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TDictionaryModule &Dictionary;

    bool bWPInitialized = false; // the word processor has been set up
    bool bSpellPathsSet = false; // the spell checkers' dictionary paths are set
    // The autosave file name and the two spellings older versions wrote.
    QStringList slistAutosaveNames;
    QString sRecoverDocumentPrefix;

    // Opens the tools area on the word-processor page, or closes it when that page shows.
    void btnCorvalWPClick(QObject *sender);
    // Releases the spell checker's dictionaries when the word processor's page is left.
    void ReleaseSpellCheckerDictionaries();
    // The window's close: a modified document is offered for saving (FALSE: the user cancelled
    // the close), and so are unsaved bibliography entries.
    bool SaveModifiedDocumentBeforeClose();
    bool SaveBibliographyBeforeClose();
    // The desktop session may end: the open document is saved without a question.
    void SaveOpenDocumentForSessionEnd();
    // Loads a document file into the editor (format 0: the program's own).
    bool OpenDocumentFile(const QString &fileName, int format);
    void SizeWPDocAndRulerPanels();
    void SetSpellAndThesaurusDictionaryPaths();
    bool TheWPDocumentContainsActualStuff();
    // The margin sliders take the colour of the page behind the document, unless the program
    // is starting, hiding or being destroyed (called when the skin changed).
    void AdjustExcludedControlColorsForNewSkin();
    // The word-processor page shows in the tools area, at least `minHeight` pixels high.
    bool WPPageShowing(int minHeight);
    // Fits the four tool bars to their panels.
    void FitWPToolBars();
    // Gives the focus to the top margin box and then to the editor, where visible.
    void FocusEditor();

    // --- Work the master timer's tick hands to this module.
    // Puts the editor's view back after a drop (scroll position, item and offset in it).
    void RestoreWPView(int scrollPos, int itemNo, int itemOffs);
    void DoWPDoubleClickActionForSelection();
    int WPDocumentItemCount();
    QString WPDocStatusText(); // "Modified" when the document has unsaved changes
    void AutosaveWPDocumentToNextBackup();
    // Opens the tools area on the word-processor page for a paste into the document.
    void OpenWPPageForPaste();
    // First-use set-up of the word processor (sets bWPInitialized).
    void DoCorvalWPInitialization();
    // The editor RichViewEdit1 pastes what the clipboard holds at its caret.
    void PasteClipboardIntoEditor();

    // --- The editor and bibliography commands the keyboard shortcuts run (not built yet: each
    // announces itself as a stand-in and does nothing more).
    // Runs one of the editor's actions (rvActionUndo1, rvActionSelectAll1, ...).
    void ExecuteAction(TWPAction action);
    bool EditorHasSelection(); // the editor RichViewEdit1 holds a selection
    void btnAddCurrentToBiblioClick(QObject *Sender); // the active page into the bibliography
    void btnViewBiblioClick(QObject *Sender); // the bibliography
};
