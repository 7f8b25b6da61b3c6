#pragma once

#include "foundation/peer.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QImage;
class QComboBox;
class QDropEvent;
class QFontComboBox;
class QHBoxLayout;
class QLayout;
class QPrinter;
class QTextCharFormat;
class QTextCursor;
class TCoolTracker;
class TWPFlowLayout;
class TWPRuler;
class QCheckBox;
class QLineEdit;
class TWPSpeller;
class TfrmAddBiblioItem;
class TfrmDBiblio;
namespace Biblio {
struct TBibliography;
}
class TWPSpellHighlighter;
class QLabel;
class QColor;
class QMenu;
class QObject;
class QPoint;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TDictionaryModule;
class TLayoutPort;
class TMasterTimerPort;
class TPageControl;
class TPrefsSnapshot;
class TPrefStore;
class TTabSheet;
class TWindowHost;
struct TSlotTable;

// The word processor, the bibliography and the dictionary.
// The editor's actions the keyboard shortcuts run.
enum class TWPAction { Undo, SelectAll, FontBold, FontItalic, FontUnderline, Find, Print, Save, Open };

class TWordProcessorModule
{
public:
    // The editor lives on a page of the main window's tools area, keeps its choices in the user's
    // settings and looks words up in the dictionary; the bibliography reads the active tab's page.
    TWordProcessorModule(TWindowHost &window, TSlotTable &slotTable, TPrefsSnapshot &prf, TPrefStore &prefStore,
                         TDictionaryModule &dictionary, TPeer<TLayoutPort> layout, TPeer<TMasterTimerPort> masterTimer);
    ~TWordProcessorModule();
    TWordProcessorModule(const TWordProcessorModule &) = delete;
    TWordProcessorModule &operator=(const TWordProcessorModule &) = delete;
    TWindowHost &Window;
    TSlotTable &Slots;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TDictionaryModule &Dictionary;
    TPeer<TLayoutPort> Layout;
    TPeer<TMasterTimerPort> MasterTimer;

    // --- The page (wppage.cpp). The window gives it its place in the tools area while it builds
    // the window; the page is built when a command first needs it (its button, a document or a
    // picture handed over, the word processor's initialisation): no one sees it before. Once
    // built, its autosave notice is put where the window's timer hides it (notifierSlot).
    void PlacePage(TPageControl *pcPowerTools, TTabSheet *tsCorvalWP, QLabel **notifierSlot);
    void BuildPage();
    bool PageBuilt() const { return pnlCorvalWPtsBack != nullptr; }
    TPageControl *pcPowerTools = nullptr;
    TTabSheet *tsCorvalWP = nullptr;
    QLabel **lblWPNotifierSlot = nullptr;
    QWidget *pnlCorvalWPtsBack = nullptr;
    QTextEdit *RichViewEdit1 = nullptr;
    QLabel *lblWPDocName1 = nullptr;
    QLabel *lblWPNotifier = nullptr; // "Autosaving...", shown while an autosave is fresh
    QLabel *lblWPDocStatus = nullptr; // "Modified" from the first change until saved
    QComboBox *comboWPDocStyle = nullptr;
    QToolButton *btnNewWPDoc = nullptr;
    QToolButton *btnOpenWPDoc = nullptr; // its drop-down: the recent documents
    QToolButton *btnSaveWPDoc = nullptr;
    QToolButton *btnSaveAsWPDoc = nullptr;
    QToolButton *btnLifesaver = nullptr;
    QPushButton *btnWordCount = nullptr;
    QMenu *popupRecentDocs = nullptr;
    std::array<QAction *, 12> RecentItems {};
    QAction *mitemClearRecentDocs = nullptr;
    QMenu *popupRecoverAutosavedDoc = nullptr;
    std::array<QAction *, 3> ASDocs {};
    QAction *mitNoASDocsAvail = nullptr;

    QString sCurrentWPDocFile; // the current document's path ("untitled.cwp" while new)
    bool bNewDocRefused = false; // the last New was refused at the save-changes question
    bool bDocumentIsNew = true; // the document has no file of its own yet
    // The RTF file the document was read from, until the user agreed to save over it: the
    // reader keeps only the formatting it knows, so writing the file back loses the rest.
    QString sRtfSourceUnconfirmed;
    // Saving to `path` writes over an RTF source the user has not agreed to lose formatting of:
    // asks once (TRUE: go on and save).
    bool MaySaveOverRtfSource(const QString &path);
    int iLastAutosaveSlot = 0; // the autosave file written last in this run (1..3)
    int iWPDefaultDocStyle = 1; // the preset New documents get (uprf.ini WPUlayPrfMgn)

    // --- Documents.
    void btnNewWPDocSimpleClick(QObject *sender);
    void ResetToNewWPDocumentWithoutSave();
    // New: may the current document go (it is offered for saving)? FALSE: keep it.
    bool MayCloseDocument();
    // The save-changes question: TRUE when the caller may go on (saved, or the user said No).
    bool AskToSaveModifiedWPDocument();
    void OpenDialogClick();
    // Saves to the document's file (Save As for a new document); FALSE when not saved.
    bool SaveDocument();
    bool SaveDocumentAs();
    void AddFilenameToRecentList(const QString &fileName);
    QString RecentListFile() const;
    void popupRecentDocsPopup();
    void RecentItemClick(const QString &path);
    void ClearRecentListClick();
    void btnLifesaverClick();
    void ASDocClick(int number);
    void btnWordCountClick();
    void comboWPDocStyleChange(bool byUser);
    // The editor changed: "Modified" and the autosave countdown.
    void RichViewEdit1Change();
    // The document's file changed (new, open, save as): the name label and its hint.
    void DocumentFileChanged(const QString &fileName, bool isNew);
    // Puts `doc` into the editor as its document (the old one goes).
    void ReplaceDocument(QTextDocument *doc);

    // --- The ruler and the margin strip beside the document (wpmargins.cpp). The four page
    // margins are kept in step between the ruler (inches), the editor (pixels at 96 an inch), the
    // edits and the sliders (0..40: 0.5 to 2.5 inches in steps of 0.05).
    enum TMarginSide { mTop, mBottom, mLeft, mRight };
    void BuildMarginStrip(QWidget *parent);
    QWidget *pnlDocBackBehind = nullptr;
    QWidget *pnlDocAndRulerBackInFront = nullptr;
    TWPRuler *RVRuler1 = nullptr;
    std::array<QLineEdit *, 4> MarginEdits {}; // editTopMargin, editBottomMargin, editLeftMargin, editRightMargin
    std::array<TCoolTracker *, 4> MarginSliders {}; // sliderTopMargin, ...
    QCheckBox *cboxMirrorTopAndBottom = nullptr;
    QCheckBox *cboxMirrorLeftAndRight = nullptr;
    QPushButton *btnShowHideRuler = nullptr;
    bool bTakeMarginsFromDocument = false; // the next ruler change copies the document's margins
    void RVRuler1MarginChanged();
    void SliderMarginChangedValue(TMarginSide side, int value);
    void ResetWPDocStyleOnUserMarginDrag();
    void cboxMirrorClick(bool topAndBottom);
    void btnShowHideRulerClick();
    // Sets the ruler's four margins without its change handling, then lets the editor, the
    // edits and the sliders take them.
    void ApplyRulerMargins(double left, double top, double bottom, double right);

    // --- The formatting tool bar and the editor's actions (wptoolbar.cpp). The editing commands
    // go on the main bar, after its document commands.
    void BuildFormattingBar(QWidget *parent, QWidget *mainBar, TWPFlowLayout *mainRow);
    QWidget *ToolBarWPDoc2 = nullptr;
    QFontComboBox *cmbFont = nullptr; // made when the bar first shows
    void EnsureFontCombo();
    TWPFlowLayout *fontComboRow = nullptr;
    int fontComboIndex = 0;
    QComboBox *cmbFontSize = nullptr;
    // The font and size lists of a tool bar (the formatting bar and the reduced bar have one
    // each), put at `index` of `row`; choosing in them formats the selection.
    QFontComboBox *MakeFontNameCombo(QWidget *bar, TWPFlowLayout *row, int index, const char *name);
    QComboBox *MakeFontSizeCombo(QWidget *bar, TWPFlowLayout *row, const char *name);
    QToolButton *btnBoldWPDoc = nullptr;
    QToolButton *btnItalicWPDoc = nullptr;
    QToolButton *btnUnderlineWPDoc = nullptr;
    QToolButton *btnStrikeThruWPDoc = nullptr;
    QToolButton *btnSuperscriptWPDoc = nullptr;
    QToolButton *btnSubscriptWPDoc = nullptr;
    QToolButton *btnAlignLeftWPDoc = nullptr;
    QToolButton *btnAlignCenterWPDoc = nullptr;
    QToolButton *btnAlignRightWPDoc = nullptr;
    QToolButton *btnAlignFullWPDoc = nullptr;
    QToolButton *btnBulletsWPDoc = nullptr;
    QToolButton *btnNumberedWPDoc = nullptr;
    QToolButton *btnInsertTableWPDoc = nullptr;
    QToolButton *btnInsertPictureWPDoc = nullptr;
    QToolButton *btnFindTextWPDoc = nullptr;
    QToolButton *btnQuickPrintWPDoc = nullptr;
    bool bWPFontComboSyncing = false; // the tool bar is being set from the caret's format
    QString sLastFindText;
    // A font or size chosen in `sender` (one of the two bars' lists).
    void cmbFontClick(QComboBox *sender);
    void cmbFontSizeClick(QComboBox *sender);
    // Superscript (or subscript): a smaller size, raised (lowered), superscript in Arial.
    void btnSuperscriptWPDocClick(bool subscript);
    void RichViewEdit1CurTextStyleChanged();
    void MergeFormat(const QTextCharFormat &format);
    void SetLineSpacing(int percent);
    void InsertList(int style);
    void InsertTableClick();
    void InsertPictureClick();
    // The picture file the user chose (Insert Picture, a page background): read as a file from
    // outside (ReadPicture: a regular file within kMaxPictureFileBytes). A null image with
    // `problem` (a line of the message, "\r\r" first; empty when the bytes are no picture) when
    // it fails.
    static QImage ReadChosenPicture(const QString &path, QString *problem);
    // Puts `picture` at the caret of the document (kept in the document under a name of its own),
    // setting the word processor up first when needed; false when there is no picture or editor.
    bool InsertPictureAtCaret(const QImage &picture);
    void ChooseColour(bool background);
    // What the colour picker answered: nothing when cancelled; else the colour chosen, or an
    // invalid colour when "No Color" was chosen (offered only where a colour can be taken off).
    struct TPickedColour
    {
        bool accepted = false;
        QColor colour;
    };
    static constexpr int kNoColourResult = 2; // the picker's result code of "No Color"
    TPickedColour PickColour(const QColor &start, bool offerNoColour = false);
    // Takes the background colour off the characters of the selection (or the word at the caret)
    // and off what is typed next, in one undo step.
    void ClearCharBackground();
    // Takes the background colour off every paragraph the selection touches, in one undo step.
    void ClearParagraphBackground();
    void FindText(bool again);
    void PrintDocument();
    void PrintPreview();

    // --- The reduced tool bar (wpreducedset.cpp): one bar of the most used commands that takes
    // the place of the two full bars and leaves the document more room. Its buttons are twins of
    // the full bars' buttons and run their commands.
    void BuildReducedBar(QVBoxLayout *pageRows, int index);
    QWidget *ToolBarWPDoc1 = nullptr; // the full set's main bar (ToolBarWPDoc2 is its other bar)
    QWidget *pnlToolBarWPDocSimple = nullptr; // hidden until the reduced set is chosen
    QWidget *ToolBarWPDocSimple = nullptr;
    QFontComboBox *cmbFontSimple = nullptr; // made when the bar first shows
    QComboBox *cmbFontSizeSimple = nullptr;
    QToolButton *btnShowReducedSetWPButtons = nullptr; // on the full set
    QToolButton *btnShowAllWPButtons = nullptr; // on the reduced bar
    // Each full-set button beside its twin on the reduced bar.
    std::vector<std::pair<QToolButton *, QToolButton *>> SimpleTwins;
    // Shows the reduced bar in place of the two full bars, or the other way round, then lays
    // the document area out again.
    void btnReduceHeaderSpaceWPDocClick(QObject *sender);
    // Shows the reduced set where the full set shows.
    void ShowReducedWPButtonSet();
    // The maximised workspace gives the document the most room: the reduced bar, no ruler.
    void MaximiseWPDocumentRoom();
    // A picture the screen capture tool or the effects editor hands to the document: the first
    // use of the word processor sets it up with the reduced bar. False when nothing went in.
    bool HandOverPictureToWP(const QImage &picture);
    // Pressing one of the buttons `names` of `form` that open dialogs (any mouse button but the
    // middle one) marks the activation change the dialog brings as the program's own.
    void WatchDialogButtons(QWidget *form, const QStringList &names);
    QObject *DialogButtonPressWatch = nullptr; // the one filter all these buttons share

    // --- The thesaurus, page background, special character, page-break removal and file import
    // buttons (wpinserts.cpp), put among the main bar's buttons.
    void BuildInsertButtons(QWidget *mainBar, TWPFlowLayout *mainRow);
    QToolButton *btnRemovePageBreakWPDoc = nullptr; // enabled where the caret has a page break
    void btnThesaurusWPDocClick(); // the selection or the word at the caret, replaced by the choice
    void btnPageBackgroundWPDocClick(); // a colour, a picture repeated over the page, or none
    void btnInsertSpecialCharWPDocClick();
    void btnRemovePageBreakWPDocClick();
    void btnInsertImportFileWPDocClick();
    // Puts the document file's content at the caret; false (with `error`) when it cannot be read.
    bool InsertFileAtCaret(const QString &path, QString *error);

    // --- Replace, font size steps, toggle case, paragraph colour, the non-printing characters and
    // Paste Special (wpeditcmds.cpp).
    // Puts the tool button `name` of one of these commands on `bar`, laid out by `row`.
    QToolButton *AddEditCommand(const char *name, QWidget *bar, QLayout *row);
    QToolButton *btnParaColorWPDoc = nullptr;
    QToolButton *btnShowSpecCharsWPDoc = nullptr;
    bool bShowSpecialCharacters = false; // the editor shows spaces, tabs and paragraph ends
    QString sLastReplaceText;
    void ReplaceClick();
    void IncreaseFontClick();
    void DecreaseFontClick();
    void StepFontSize(bool grow);
    void ToggleCaseClick();
    void ParaColorClick();
    void ShowSpecCharsClick();
    static void ApplyRevealCodes(QTextDocument &doc, bool show);
    // Prints the document without the marks of the non-printing characters.
    void PrintEditorDocument(QPrinter *printer);
    void PasteSpecialClick();

    // --- The bibliography (wpbiblio.cpp): the entries in memory for the whole run, the entry
    // form and the bibliography window.
    std::unique_ptr<Biblio::TBibliography> Bibliography;
    int iUnsavedBiblioEntries = 0;
    TfrmAddBiblioItem *frmAddBiblioItem = nullptr; // made at first use, kept for the run
    TfrmDBiblio *frmDBiblio = nullptr;
    void PurgeBiblioEntries();
    // Fills the entry form's empty fields from the page in the active tab: its address, site
    // name and title, and from its text the author, the date and the publisher.
    void btnFillinUsingCurrentWebPageClick();

    // --- Spelling (wpspelling.cpp).
    std::unique_ptr<TWPSpeller> Speller; // made at the first use of the page
    TWPSpellHighlighter *SpellMarks = nullptr; // the live marks on the editor's document
    QToolButton *btnSpellWPDoc = nullptr;
    void StartLiveSpelling(); // the marks follow the editor's (new) document
    void btnSpellWPDocClick(); // the next misspelt word from the caret, with its suggestions
    // The suggestions, "Ignore All" and "Add to Dictionary" for the misspelt word at `cursor`
    // put into `menu` (nothing when the word is spelt right).
    bool AddSpellingEntries(QMenu *menu, const QTextCursor &wordCursor);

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
    // Reads a document file on a thread of its own, the window going on meanwhile and a progress
    // window with Cancel showing for a long read (wpdocread.h). Null when nothing was read:
    // `error` says why, empty when the user cancelled.
    std::unique_ptr<QTextDocument> ReadDocumentFile(const QString &path, int format, QString *error);
    bool bReadingDocument = false; // a document file is being read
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

    // --- Drops into the editor (wpdrop.cpp).
    void WatchEditorDrops();
    // A drop on the editor: text selected on the active tab's page goes in as plain text at the
    // end of the caret's paragraph, and a picture dragged from that page is fetched by the
    // picture tool and put there when it arrives (TRUE: taken here); any other drop is the
    // editor's own. Dropped text arms the master timer's view restore.
    bool RichViewEdit1OleDrop(QDropEvent *event);
    // The window: the address of the picture of the active tab's page the left button last went
    // down on, taken (empty when that press was not on a picture), and the fetch of a picture
    // that the picture tool stores and then hands to the document.
    std::function<QString()> TakePageImagePress;
    std::function<void(const QString &address)> RequestPictureForWP;

    // --- Links in the document (wplinks.cpp). The window shows the hint for a link under the
    // mouse and opens a link's address in the next free tab.
    std::function<void(const QString &hint)> ShowLinkHint;
    std::function<void(const QString &address)> OpenLinkInNextTab;
    void WatchEditorLinks();
    // Tab, Enter or Space: a web address typed just before the caret becomes a link, and typing
    // goes on in plain text after it.
    void RichViewEdit1KeyDown(int key);
    // Ctrl+Click on a link: its address opens in the next free tab.
    void RichViewEdit1Jump(const QString &target);
    // The mouse over a link: "Ctrl+Click to launch " and its address as the hint.
    void RichViewEdit1RVMouseMove(const QPoint &pos);
    QString sLastLinkUnderMouse;

    // --- Work the master timer's tick hands to this module.
    // Puts the editor's view back after a drop: the caret (unless `itemNo` is -99: paragraph
    // `itemNo`, offset `itemOffs` before the drop), the scroll position, the focus.
    void RestoreWPView(int scrollPos, int itemNo, int itemOffs);
    void DoWPDoubleClickActionForSelection();
    // The window: a picture of the document opens in the effects editor with `putBack`, which
    // puts the edited picture in the place of the one double-clicked (false when that one is no
    // longer there).
    std::function<void(const QImage &picture, std::function<bool(const QImage &)> putBack)> EditPictureInEffects;
    // Puts `picture` in the place of the picture `at` selects; `at` then selects the new one.
    // False when `at` no longer selects a picture of the editor's document.
    bool ReplacePictureAt(QTextCursor &at, const QImage &picture);
    // The editor is built, its page shows and it has the keyboard focus.
    bool WPEditorIsOpenAndFocused() const;
    // The word a look-up takes from the editor while it is open and focused: its selection, or
    // else the word at the caret, which it selects; empty when it is not focused or holds no word.
    QString WordForLookUp();
    int WPDocumentItemCount();
    QString WPDocStatusText(); // "Modified" when the document has unsaved changes
    void AutosaveWPDocumentToNextBackup();
    // Opens the tools area on the word-processor page for a paste into the document.
    void OpenWPPageForPaste();
    // First-use set-up of the word processor (sets bWPInitialized).
    void DoCorvalWPInitialization();
    // The editor RichViewEdit1 pastes what the clipboard holds at its caret.
    void PasteClipboardIntoEditor();
    // Puts a page's selection in at the caret: its markup when there is some (it comes from the
    // page: only text, structure, emphasis, tables and web links of it go in; nothing that would
    // load a file or run), else its text. False when nothing went in.
    bool PasteSelectionIntoEditor(const QString &html, const QString &text);

    // --- The editor and bibliography commands the keyboard shortcuts run.
    // Runs one of the editor's actions (rvActionUndo1, rvActionSelectAll1, ...).
    void ExecuteAction(TWPAction action);
    bool EditorHasSelection(); // the editor RichViewEdit1 holds a selection
    void btnAddCurrentToBiblioClick(QObject *Sender); // the active page into the bibliography
    void btnViewBiblioClick(QObject *Sender); // the bibliography

private:
    // What the RTF source holds that the reader did not keep ("headers and footers", ...), named
    // in the question before a save over it.
    QStringList sRtfSourceNotKept;
};
