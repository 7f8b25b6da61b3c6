/*
 * Shows a word's meanings and, for the current meaning, its synonyms, from which the replacement
 * is picked. LookUp fills Found and the list of meanings; selecting a row there leads to
 * ShowMeaning, which fills the synonyms from the same row of Found. Selecting a synonym sets the
 * replacement, and double-clicking one starts a new look-up with it.
 */
#include "thesaurusdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A synonym without the thesaurus's note after it ("glad (related term)" is "glad").
QString WordOf(const QString &synonym)
{
    // In "glad (related term)" the note is found at 4, so the first 4 characters remain. A text
    // that begins with the note is kept whole rather than cut to nothing.
    const int note = synonym.indexOf(QStringLiteral(" ("));
    return (note > 0 ? synonym.left(note) : synonym).trimmed();
}

} // namespace

TThesaurusDialog::TThesaurusDialog(TThesaurus &thesaurus, QWidget *parent)
    : QDialog(parent)
    , Thesaurus(thesaurus)
{
    setObjectName(QStringLiteral("ThesaurusDialog"));
    setWindowTitle(QStringLiteral("Thesaurus"));
    resize(520, 360);
    auto *grid = new QGridLayout(this);
    LookedUp = new QLineEdit(this);
    LookUpButton = new QPushButton(QStringLiteral("&Look up"), this);
    ReplaceWith = new QLineEdit(this);
    Meanings = new QListWidget(this);
    Synonyms = new QListWidget(this);
    ReplaceButton = new QPushButton(QStringLiteral("&Replace"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    ReplaceButton->setDefault(true);
    // Keeps Look up from taking Enter over from Replace when it has the focus.
    LookUpButton->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("Looked up:"), this), 0, 0);
    grid->addWidget(LookedUp, 0, 1);
    grid->addWidget(LookUpButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Replace with:"), this), 1, 0);
    grid->addWidget(ReplaceWith, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Meanings:"), this), 2, 0, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Synonyms:"), this), 2, 1, 1, 2);
    grid->addWidget(Meanings, 3, 0);
    grid->addWidget(Synonyms, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ReplaceButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(LookUpButton, &QPushButton::clicked, this, [this] { LookUp(LookedUp->text()); });
    connect(Meanings, &QListWidget::currentRowChanged, this, &TThesaurusDialog::ShowMeaning);
    connect(Synonyms, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        // An empty text means that no synonym is current, and it must not wipe the replacement.
        if (!text.isEmpty())
            ReplaceWith->setText(WordOf(text));
    });
    // WordOf makes its own copy of the text, which matters because LookUp clears the list and so
    // deletes the item.
    connect(Synonyms, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { LookUp(WordOf(item->text())); });
    connect(ReplaceButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TThesaurusDialog::LookUp(const QString &word)
{
    LookedUp->setText(word);
    ReplaceWith->setText(word);
    // Found has to be replaced before a row is selected, since ShowMeaning reads it by row number.
    Found = Thesaurus.Lookup(word);
    Meanings->clear();
    Synonyms->clear();
    for (const TThesaurusMeaning &m : Found)
        Meanings->addItem(m.Definition);
    // The message takes row 0 of the list while Found stays empty, so selecting it shows no
    // synonyms. In the other case, setting the row triggers ShowMeaning for the first meaning.
    if (Found.isEmpty())
        Meanings->addItem(Thesaurus.Error.isEmpty() ? QStringLiteral("(no synonyms found)") : Thesaurus.Error);
    else
        Meanings->setCurrentRow(0);
}

void TThesaurusDialog::ShowMeaning(int row)
{
    Synonyms->clear();
    // The row is -1 when nothing is current, for instance in an emptied list.
    if (row >= 0 && row < Found.size())
        Synonyms->addItems(Found[row].Synonyms);
}

QString TThesaurusDialog::Replacement() const
{
    // Gives the edit line's text even after Cancel, so the caller has to check the dialog's result
    // first.
    return ReplaceWith->text();
}

QStringList TThesaurusDialog::MeaningTexts() const
{
    QStringList texts;
    // One line per meaning, for example "(noun)|joy: delight, pleasure".
    for (const TThesaurusMeaning &m : Found)
        texts << m.Definition + QStringLiteral(": ") + m.Synonyms.join(QStringLiteral(", "));
    return texts;
}
