#pragma once

// The thesaurus dialog: the meanings of a word, the synonyms of the chosen meaning, and the word
// that replaces the selection ("Replace"), or nothing ("Cancel").

#include "thesaurus.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TThesaurusDialog : public QDialog
{
    Q_OBJECT
public:
    TThesaurusDialog(TThesaurus &thesaurus, QWidget *parent = nullptr);
    // Shows the meanings of word (the dialog is then shown by the caller).
    void LookUp(const QString &word);
    QString Replacement() const;
    QStringList MeaningTexts() const;

    QLineEdit *LookedUp = nullptr;
    QLineEdit *ReplaceWith = nullptr;
    QListWidget *Meanings = nullptr;
    QListWidget *Synonyms = nullptr;
    QPushButton *LookUpButton = nullptr, *ReplaceButton = nullptr, *CancelButton = nullptr;

private:
    void ShowMeaning(int row);
    TThesaurus &Thesaurus;
    QList<TThesaurusMeaning> Found;
};
