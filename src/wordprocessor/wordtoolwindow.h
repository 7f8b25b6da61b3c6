#pragma once

// The Word Tool: the dictionary and thesaurus window. It looks a word up in the dictionary
// file, shows every sense with its definition and examples, lists synonyms, related words by
// type or the alphabetically nearest words, keeps the history of looked-up words, and hands
// three web searches for the word back to the browser as its result (33, 34, 35).

#include "wordtoolrules.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTabBar;
class QTextBrowser;
class QToolButton;
class TWWDatabase;

class TWWForm : public QDialog
{
    Q_OBJECT
public:
    // The database is the creator's; the window only reads it.
    explicit TWWForm(TWWDatabase &database, QWidget *parent = nullptr);
    ~TWWForm() override;

    // Puts word into the look-up box and looks it up (errors of the look-up reach the caller).
    bool LookUp(const QString &word);
    bool LookUpTyped();
    // The word handed back with the results 33..35.
    QString SearchTerm;
    QString CurrentWord;
    int ViewType = 12; // 0..11 a relation type, 12 synonyms, 13 nearest words
    WordTool::THistory History;

    // The parts a test or the browser reads.
    QComboBox *KeyWord = nullptr;
    QTextBrowser *Defs = nullptr;
    QListWidget *Synonyms = nullptr;
    QTabBar *ViewTabs = nullptr;
    QPushButton *SearchButton = nullptr, *btnOnlineDictionary = nullptr, *btnSearchWeb = nullptr,
                *btnSearchWebImages = nullptr, *EscBut = nullptr;
    QToolButton *PreviousBut = nullptr, *CloseButton = nullptr;
    QToolButton *WordTypeButtons[4] = {};
    // The words the list shows (without the labels drawn after them).
    QStringList ListedWords() const;
    // A look-up failed: the reason shown in the definitions.
    QString LastError;

private:
    bool LookUpCurrent();
    void ShowDefinitions();
    void ShowNotFound(const QString &word);
    void FillWordList(const QList<QPair<QString, int>> &words, int selectIndex);
    void RebuildTabs();
    void ShowRelated(int type);
    void ShowNearest(const QString &word);
    void RefreshView();
    void SelectSenseNumber(int index);
    void WordTypeButClick(int section);
    void SynonymsDblClick(QListWidgetItem *item);
    void LookUpSelection();
    void PreviousButClick();
    void SearchFor(int result);
    void LookUpLater(const QString &word);
    bool eventFilter(QObject *watched, QEvent *event) override;

    TWWDatabase &Database;
    QMenu *DefPopup = nullptr;
    int SelectedSense = -1;
    bool RebuildingTabs = false;
};
