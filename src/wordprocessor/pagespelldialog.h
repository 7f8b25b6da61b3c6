#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The spelling dialog of the page's spell check: the word the dictionary does not know, its
// suggestions and the text to put in its place; Change, Ignore, Ignore All, Add or Cancel.
class TfrmPageSpell : public QDialog
{
public:
    explicit TfrmPageSpell(QWidget *owner);

    enum TChoice { Cancel = 0, Change = 1, Ignore = 2, IgnoreAll = 3, Add = 4 };
    // Asks about one word; `replacement` gets the text for Change.
    TChoice Ask(const QString &word, const QStringList &suggestions, QString &replacement);

    QLabel *lblWord = nullptr;
    QLineEdit *edtChangeTo = nullptr;
    QListWidget *lstSuggestions = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnIgnore = nullptr;
    QPushButton *btnIgnoreAll = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnCancel = nullptr;
};
